// Printing: a printable divides itself into a grid of pages for a drawing rectangle
// and draws one page at a time into a drawing environment. A print handler runs a job
// for one printable and one page format; scoped session objects make sure that each
// level of the job that was started (session, document, page) is ended, innermost
// first, also when an error passes through. The print preview uses the same objects
// without a job.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/MemoryHandle.h"
#include "platform/UserInteraction.h"
#include "platform/toolbox/PlatformPrinting.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CPPrintFormat;
class CPPrintHandler;
class CPPrintSession;
class CPPrintDocSession;
class CPPrintPageSession;

// The document being printed: its grid of pages and the pages chosen.
class CPPrintDoc {
public:
    CPPrintDoc(CPPrintSession& session, CPPrintFormat& format, short pagesAcross, short pagesDown,
               short firstPage, short lastPage);
    // A document drawn without a job (a pane drawing its pages into an environment).
    CPPrintDoc(short pagesAcross, short pagesDown, short firstPage, short lastPage)
        : fAcross(pagesAcross), fDown(pagesDown), fFirst(firstPage), fLast(lastPage) {}
    virtual ~CPPrintDoc() = default;
    virtual CPPrintSession* GetSession() { return fSession; }
    virtual CPPrintFormat* GetFormat() { return fFormat; }
    virtual short GetNbOfPages() { return short(fAcross * fDown); }
    virtual short GetNbOfHPages() { return fAcross; }
    virtual short GetNbOfVPages() { return fDown; }
    virtual short GetFirstPrintedPage() { return fFirst; }
    virtual short GetLastPrintedPage() { return fLast; }
    // Begins the job's document; throws CPException with the service's code.
    virtual bool StartPrinting();
    // Ends it: delivered unless aborted. Throws CPException when delivery fails.
    virtual void EndPrinting(bool aborted);

private:
    CPPrintSession* fSession = nullptr;
    CPPrintFormat* fFormat = nullptr;
    short fAcross, fDown, fFirst, fLast;
};

// A page being drawn: its number (from 1, in document order), its place in the grid,
// its printing area and the environment it is drawn into: owned from StartPrinting to
// EndPrinting for a job's page, lent by the caller for a page drawn without a job.
class CPPrintPage {
public:
    CPPrintPage(CPPrintSession& session, CPPrintDoc& doc, CPPrintFormat& format, short page, short column,
                short row);
    CPPrintPage(CPPrintDoc& doc, short page, short column, short row, Rect area, CPGraphicEnv* env)
        : fDoc(doc), fArea(area), fPage(page), fColumn(column), fRow(row), fEnv(env) {}
    virtual ~CPPrintPage();
    CPPrintPage(const CPPrintPage&) = delete;
    CPPrintPage& operator=(const CPPrintPage&) = delete;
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
    // Begins the job's page and makes its environment; throws CPException.
    virtual bool StartPrinting();
    virtual void EndPrinting();
    virtual CPGraphicEnv* GetGraphicContext() { return fEnv; }
    virtual bool IsColorPage() { return CPImpCanUseColors(fEnv); }
    // A preview draws its pages into an environment of its own.
    void SetGraphicContext(CPGraphicEnv* env) { fEnv = env; }

private:
    CPPrintSession* fSession = nullptr;
    CPPrintDoc& fDoc;
    CPPrintFormat* fFormat = nullptr;
    Rect fArea;
    short fPage, fColumn, fRow;
    CPGraphicEnv* fEnv;
    std::unique_ptr<CPGraphicEnv> fOwnEnv;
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

class CPPlatformPrintFormat {
public:
    virtual ~CPPlatformPrintFormat() = default;
};

// A page format (paper, orientation) and print settings (pages, copies, destination).
class CPPrintFormat : public CPPlatformPrintFormat {
public:
    // A4 portrait, every page, one copy.
    CPPrintFormat();
    CPPrintFormat(const CPPrintFormat&) = default;
    CPPrintFormat& operator=(const CPPrintFormat&) = default;
    ~CPPrintFormat() override = default;

    PlatformPageFormat* GetPageFormat() { return fPageFormat ? &*fPageFormat : nullptr; }
    PlatformPrintSettings* GetPrintSettings() { return fSettings ? &*fSettings : nullptr; }
    bool FormatAvailable() const { return fPageFormat.has_value(); }
    bool Paysage() const { return fPageFormat && fPageFormat->Landscape(); }
    // The turned sheet from (0, 0); (0, 0, 400, 600) without a page format.
    Rect GetPaperRect() const;
    // The printable area on that sheet; (20, 20, 380, 580) without a page format.
    Rect GetDrawingRect() const;
    // The page-setup dialog on this format; true when the user accepted.
    bool PageSetup();
    // The same with the dialog asked by ask (the program's own window, a script).
    bool PageSetup(const std::function<bool(PlatformPageSetupChoice&)>& ask);
    // Takes the stored form in the handle (which stays the caller's); bytes that are not
    // a sound stored form give A4 portrait.
    Handle SetFormatHandle(Handle h);
    // A new handle, the caller's, holding the stored form; null without a page format.
    Handle GetFormatHandle() const;
    Handle ValidateFormat(Handle h) { return h; }

private:
    std::optional<PlatformPageFormat> fPageFormat;
    std::optional<PlatformPrintSettings> fSettings;
};

// The job's session: what the service knows between the print dialog and the end.
class CPPrintSession {
public:
    CPPrintSession(CPPrintHandler& handler, CPPrintFormat& format);
    virtual ~CPPrintSession();
    CPPrintSession(const CPPrintSession&) = delete;
    CPPrintSession& operator=(const CPPrintSession&) = delete;
    virtual bool StartPrintingSession();
    virtual void EndPrintingSession();
    virtual bool PrintingAvailable() { return true; }
    virtual void SetPrintRange(unsigned short first, unsigned short last);
    virtual void SetNbOfCopies(unsigned short copies);
    virtual bool DefaultSetup() { return true; }
    // The print dialog on the format's settings; true when the user accepted.
    virtual bool PrintSetup();
    virtual short GetFirstPageToPrint();
    virtual short GetLastPageToPrint();
    virtual short GetNbOfCopiesToPrint() { return 1; }
    Rect GetPaperRect() { return fFormat.GetPaperRect(); }
    Rect GetDrawingRect() { return fFormat.GetDrawingRect(); }
    // The job begun by the document; null before and after.
    PlatformPrintJob* GetPrintSession() { return fJob.get(); }
    bool IsOpen() const { return fOpen; }

    CPPrintFormat& GetFormat() { return fFormat; }
    // Begins the job where the settings send it; throws CPException when it has nowhere to go.
    void BeginJob();
    int16_t EndJob(bool aborted);

private:
    CPPrintHandler& fHandler;
    CPPrintFormat& fFormat;
    bool fOpen = false;
    std::unique_ptr<PlatformPrintJob> fJob;
};

class CPPrintDocSession {
public:
    CPPrintDocSession(CPPrintHandler& handler, CPPrintSession& session, CPPrintDoc& doc, CPPrintFormat&)
        : fHandler(handler), fSession(session), fDoc(doc) {}
    virtual ~CPPrintDocSession();
    CPPrintDocSession(const CPPrintDocSession&) = delete;
    CPPrintDocSession& operator=(const CPPrintDocSession&) = delete;
    virtual bool StartPrintingDoc();
    virtual void EndPrintingDoc();
    void SetPrintingAborted(bool aborted) { fAborted = aborted; }
    bool PrintingAborted() const { return fAborted; }
    bool Started() const { return fStarted; }
    CPPrintDoc& GetDoc() { return fDoc; }
    CPPrintSession& GetSession() { return fSession; }

private:
    CPPrintHandler& fHandler;
    CPPrintSession& fSession;
    CPPrintDoc& fDoc;
    bool fStarted = false;
    bool fAborted = false;
};

class CPPrintPageSession {
public:
    CPPrintPageSession(CPPrintHandler& handler, CPPrintSession&, CPPrintDoc&, CPPrintPage& page, CPPrintFormat&)
        : fHandler(handler), fPage(page) {}
    virtual ~CPPrintPageSession();
    CPPrintPageSession(const CPPrintPageSession&) = delete;
    CPPrintPageSession& operator=(const CPPrintPageSession&) = delete;
    virtual bool StartPrintingPage();
    virtual void EndPrintingPage();
    bool Started() const { return fStarted; }
    CPPrintPage& GetPage() { return fPage; }

private:
    CPPrintHandler& fHandler;
    CPPrintPage& fPage;
    bool fStarted = false;
};

struct PlatformPrintChoice;

class CPPrintHandler {
public:
    CPPrintHandler(CPPrintable& printable, CPPrintFormat& format) : fPrintable(printable), fFormat(format) {}
    virtual ~CPPrintHandler() = default;
    CPPrintHandler(const CPPrintHandler&) = delete;
    CPPrintHandler& operator=(const CPPrintHandler&) = delete;
    virtual bool PrintSetupAvailable() { return fFormat.FormatAvailable(); }
    // A page-setup dialog on a new default format, which is not kept.
    virtual bool PrintSetup(short, short);
    // The whole job; with the flag the print dialog comes first.
    virtual void PrintDocument(bool withDialog);
    virtual bool StartPrinting(CPPrintSession&) { return true; }
    virtual void EndPrinting(CPPrintSession&) {}
    virtual bool StartPrintingDoc(CPPrintDocSession& docSession);
    virtual void EndPrintingDoc(CPPrintDocSession& docSession, bool aborted);
    virtual bool StartPrintingPage(CPPrintPageSession& pageSession);
    virtual void EndPrintingPage(CPPrintPageSession& pageSession);
    virtual void PrintPage(CPPrintDoc& doc, CPPrintPage& page, Rect r);

    CPPrintable& GetPrintable() { return fPrintable; }
    CPPrintFormat& GetFormat() { return fFormat; }
    // The job's title, given to the printer.
    virtual std::string JobTitle() { return "Kambrio"; }

private:
    CPPrintable& fPrintable;
    CPPrintFormat& fFormat;
};

// The print dialog's answer applied to settings: a printer CUPS lists or a PDF file,
// the pages held within 1..total. false (settings unchanged) for an answer that names
// an unknown printer or nothing at all.
// Asks the print dialog (ask) on settings, with the printers CUPS lists, and applies
// the answer; false when cancelled or refused (settings unchanged).
// Asks the page-setup dialog (ask) on a page format; accepted with sound values, the
// format takes the paper, orientation and scale.
bool CPAskPageSetup(PlatformPageFormat& format, const std::function<bool(PlatformPageSetupChoice&)>& ask);
using CPPrintChoiceAsker = std::function<bool(int totalPages, const std::vector<std::string>& printers,
                                              PlatformPrintChoice& choice)>;
bool CPAskPrintSettings(PlatformPrintSettings& settings, const CPPrintChoiceAsker& ask);
bool CPApplyPrintChoice(const PlatformPrintChoice& choice, const PlatformPrinterList& printers,
                        int totalPages, PlatformPrintSettings& settings);
