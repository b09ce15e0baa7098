// The accountant's file: the printed document a business hands its accountant at the
// end of a financial year. A cover page, a covering letter, a checklist of the
// documents to provide and blank forms to fill in by hand (lost invoices, invoices to
// issue and to receive, amounts due to employees, fixed assets bought and sold, four
// VAT corrections). It shows no figures of the accounts: only the group's identity,
// the year, the firm, the accountant and fixed texts (lists 650 and 651).
#pragma once

#include "graphics/CPPrintable.h"
#include "records/VUVExportComptableInfos.h"

#include <memory>
#include <vector>

class VUVUserPreferences;

enum : short { kVUVDossierStrings = 650, kVUVDossierTexts = 651 };
enum : uint32_t { kVUVDossierComptableCommand = 2189 };

// The base of the pages: the group, the settings, the frame of a form page and the
// word-wrapping text printer.
class VUVPagesDossierComptableDoc : public CPPrintable {
public:
    VUVPagesDossierComptableDoc(VUVUserPreferences& group, const VUVDossierComptableInfos& infos);

    // One page each.
    void Paginate(Rect, short* across, short* down, bool* acrossFirst) override;
    // The page numbered by the print page.
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    // The page as number within its group of pages.
    virtual void PrintPage(CPGraphicEnv* env, Rect r, short number);

protected:
    // The company's name, or the group's when it has none; then the year and today in
    // the header, the page number in the footer.
    void PrintFrame(CPGraphicEnv* env, const Rect& r, short number);
    // Continues from the pen: each word (with the space after it) goes to the next line
    // when it would pass the right edge; words below the bottom edge are left out.
    // lineHeight -1: the font's height × 1.3.
    void PrintText(CPGraphicEnv* env, const Rect& r, const unsigned char* text, short lineHeight = -1);
    void PrintText(CPGraphicEnv* env, const Rect& r, short index, short lineHeight = -1);
    void Style(CPGraphicEnv* env, short size, bool bold);
    // A title centred at top + 75, underlined.
    void PrintTitle(CPGraphicEnv* env, const Rect& r, const unsigned char* title);
    void CompanyName(unsigned char* name);

    VUVUserPreferences& mGroup;
    const VUVDossierComptableInfos& mInfos;
    short mFont = 0;
};

class VUVLettreComptableDoc : public VUVPagesDossierComptableDoc {
public:
    using VUVPagesDossierComptableDoc::VUVPagesDossierComptableDoc;
    void PrintPage(CPGraphicEnv* env, Rect r, short number) override;
};

class VUVPiecesComptablesDoc : public VUVPagesDossierComptableDoc {
public:
    using VUVPagesDossierComptableDoc::VUVPagesDossierComptableDoc;
    void PrintPage(CPGraphicEnv* env, Rect r, short number) override;
    // The y of each checklist entry, in order (the employees' one only with its option).
    std::vector<short> EntryPositions() const;

private:
    void PrintItem(CPGraphicEnv* env, short h, short v, short index);
};

// A form: title, introduction, then rows down to its limit.
class VUVFormDossierComptableDoc : public VUVPagesDossierComptableDoc {
public:
    enum class Layout { kFactures, kSalaries, kImmobilisations, kTVA };
    // first: the title's index in list 651, the introduction and labels follow it.
    VUVFormDossierComptableDoc(VUVUserPreferences& group, const VUVDossierComptableInfos& infos, Layout layout,
                               short first);
    void PrintPage(CPGraphicEnv* env, Rect r, short number) override;

protected:
    virtual void GetTitle(unsigned char* title);

    Layout mLayout;
    short mFirst;
};

class VUVFacturesPerteDoc : public VUVFormDossierComptableDoc {
public:
    VUVFacturesPerteDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kFactures, 34) {}
};
class VUVFacturesAEtablirDoc : public VUVFormDossierComptableDoc {
public:
    VUVFacturesAEtablirDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kFactures, 41) {}
};
class VUVFacturesARecevoirDoc : public VUVFormDossierComptableDoc {
public:
    VUVFacturesARecevoirDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kFactures, 48) {}
};
class VUVEncoursSalariesDoc : public VUVFormDossierComptableDoc {
public:
    VUVEncoursSalariesDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kSalaries, 55) {}
};
class VUVAchatsImmobilisesDoc : public VUVFormDossierComptableDoc {
public:
    VUVAchatsImmobilisesDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kImmobilisations, 61) {}
};
class VUVCessionsMaterielDoc : public VUVFormDossierComptableDoc {
public:
    VUVCessionsMaterielDoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i)
        : VUVFormDossierComptableDoc(g, i, Layout::kImmobilisations, 66) {}
};
class VUVModificationsTVADoc : public VUVFormDossierComptableDoc {
public:
    VUVModificationsTVADoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i, const unsigned char* title);

protected:
    void GetTitle(unsigned char* title) override;

private:
    Str255 mTitle = {};
};

class VUVDossierComptable : public CPPrintable {
public:
    // The settings record is the caller's and must outlive the document.
    VUVDossierComptable(VUVUserPreferences& group, const VUVDossierComptableInfos& infos);
    ~VUVDossierComptable() override;

    // The cover, then the enabled pages in order, on one row.
    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    void PrintFirstPage(CPGraphicEnv* env, Rect r);

    short GetNbOfPages() const;

private:
    struct Entry {
        VUVPagesDossierComptableDoc* doc;
        int group; // 0 the letter, 1 the checklist and forms, 2 the VAT forms
    };
    // The enabled pages after the cover, with each one's number within its group.
    std::vector<std::pair<Entry, short>> Enabled() const;

    VUVUserPreferences& mGroup;
    const VUVDossierComptableInfos& mInfos;
    std::vector<std::unique_ptr<VUVPagesDossierComptableDoc>> mDocs;
    std::vector<short> mCounts;
    short mFont = 0;
};

// The group's accountant's file for the group's saved settings (the current calendar
// year when no year is set) in a preview window of its own.
void VUVInstallDossierComptable();
