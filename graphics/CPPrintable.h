// Printing as panes see it: a printable divides itself into a grid of pages for a
// drawing rectangle and draws one page at a time into a drawing environment. The
// document and the page carry what a page being drawn needs to know; the print job
// that makes them (sessions, page formats, the platform's dialogs) is not here yet.
#pragma once

#include "graphics/CPGraphicEnv.h"

// The document being printed: its grid of pages and the pages chosen.
class CPPrintDoc {
public:
    CPPrintDoc(short pagesAcross, short pagesDown, short firstPage, short lastPage)
        : fAcross(pagesAcross), fDown(pagesDown), fFirst(firstPage), fLast(lastPage) {}
    virtual ~CPPrintDoc() = default;
    virtual short GetNbOfPages() { return short(fAcross * fDown); }
    virtual short GetNbOfHPages() { return fAcross; }
    virtual short GetNbOfVPages() { return fDown; }
    virtual short GetFirstPrintedPage() { return fFirst; }
    virtual short GetLastPrintedPage() { return fLast; }

private:
    short fAcross, fDown, fFirst, fLast;
};

// A page being drawn: its number (from 1, in document order), its place in the grid,
// its printing area and the environment it is drawn into (not owned here).
class CPPrintPage {
public:
    CPPrintPage(CPPrintDoc& doc, short page, short column, short row, Rect area, CPGraphicEnv* env)
        : fDoc(doc), fArea(area), fPage(page), fColumn(column), fRow(row), fEnv(env) {}
    virtual ~CPPrintPage() = default;
    virtual CPPrintDoc& GetPrintDoc() { return fDoc; }
    virtual void SetPrintingArea(Rect area) { fArea = area; }
    virtual short GetWidth() { return short(fArea.right - fArea.left); }
    virtual short GetHeight() { return short(fArea.bottom - fArea.top); }
    virtual void SetPageNbr(short page, short column, short row) {
        fPage = page;
        fColumn = column;
        fRow = row;
    }
    virtual short GetPageNbr() { return fPage; }
    virtual short GetHPageNbr() { return fColumn; }
    virtual short GetVPageNbr() { return fRow; }
    virtual CPGraphicEnv* GetGraphicContext() { return fEnv; }
    virtual bool IsColorPage() { return CPImpCanUseColors(fEnv); }

private:
    CPPrintDoc& fDoc;
    Rect fArea;
    short fPage, fColumn, fRow;
    CPGraphicEnv* fEnv;
};

class CPPrintable {
public:
    virtual ~CPPrintable() = default;
    // Pages across, pages down and whether they are numbered along rows first.
    virtual void Paginate(Rect, short* across, short* down, bool* acrossFirst) {
        if (across) *across = 1;
        if (down) *down = 1;
        if (acrossFirst) *acrossFirst = false;
    }
    virtual void PreparePrinting(CPPrintDoc&, CPPrintPage&) {}
    virtual void PrintingDone(CPPrintDoc&) {}
    virtual void Print(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
        PreparePrinting(doc, page);
        PrintContents(doc, page, env, r);
        PrintingDone(doc);
    }
    virtual void PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv*, Rect) {}
};
