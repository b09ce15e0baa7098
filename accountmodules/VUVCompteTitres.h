// The securities portfolio of one account: a row per security and fourteen columns over
// a period of whole months (quantities and average prices at both ends, purchases and
// sales, the realised gain, the current rate, the value and the latent gain), with the
// commands that create and edit securities, move the period, change the currency, and
// update the rates from a rates file or over the internet. The outside quotes
// application is never present here: its commands end with the alert that says so.
#pragma once

#include "account/VUVCompte.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVPeriodCommands.h"
#include "mainwindow/VUVTableView.h"
#include "records/Titre.h"
#include "records/VUVTotaux.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>
#include <optional>
#include <vector>

class VUVCompteTitres;
class VUVDetailFilter;
class VUVTitresUpdateAssistantForm;
class CPControl;
class CPPane;

enum : uint32_t {
    kVUVTitresShowCommand = 1107,
    kVUVTitresGraphCommand = 903,
    kVUVTitresUpdateByFileCommand = 3201,
    kVUVTitresSettingsCommand = 3202,
    kVUVTitresUpdateAllOnInternetCommand = 3203,
    kVUVTitresInfosOnInternetCommand = 3204,
    kVUVTitresUpdateOnInternetCommand = 3205,
    kVUVTitresEditCommand = 3206,
    kVUVTitresListCommand = 3207,
    kVUVTitresNewCommand = 3250,
    kVUVTitresQuotesGraphCommand = 3251,
    kVUVTitresQuotesUpdateCommand = 3252,
    kVUVTitresQuotesMarketCommand = 3253,
    kVUVTitresQuotesDownloadCommand = 3254,
    kVUVTitresQuotesValuesCommand = 3255,
    kVUVTitresDeviseCommand = 9200,
    kVUVCompteTitresMenuID = 9081,
};

enum : short { kVUVTitresColumns = 14, kVUVCompteTitresNumber = 1011, kVUVTitresTopHeight = 30 };

class VUVCompteTitresRows : public CPTableHeader {
public:
    VUVCompteTitresRows(VUVCompteTitres& module, CPTable& table) : CPTableHeader(table, true), mModule(module) {}
    short GetNbOfDataHeaders() override;
    bool HasTotalHeader() override { return true; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVCompteTitres& mModule;
};

class VUVCompteTitresColumns : public CPTableHeader {
public:
    VUVCompteTitresColumns(VUVCompteTitres& module, CPTable& table) : CPTableHeader(table, false), mModule(module) {}
    short GetNbOfDataHeaders() override { return kVUVTitresColumns; }
    short GetNbOfHeaders() override { return kVUVTitresColumns; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override { return position == 3 || position == 5 || position == 9 || position == 11; }

private:
    VUVCompteTitres& mModule;
};

class VUVCompteTitresTable : public CPTable, public CPListener {
public:
    VUVCompteTitresTable(VUVCompte& compte, VUVCompteTitres& module);
    ~VUVCompteTitresTable() override;

    void GetNumContext(short row, short column, short* decimals, bool* thousands) override;
    using CPTable::GetNumContext;
    // A whole evaluation reads the account's security operations once for every row.
    void BeforeEvaluatingData() override;
    void AfterEvaluatingData() override;
    void BeforeEvaluatingData(short row) override;
    void AfterEvaluatingData(short row) override;
    double EvaluateNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                           CPHJustif* justif) override;
    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override;
    double GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override;
    void GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                        CPHJustif* justif) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // A click on a cell: the detail filter of MakeCellFilter, for the detail windows.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void Refresh();

    VUVCompteTitresRows& GetRows() { return mRows; }
    VUVCompteTitresColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

    // The detail filter a click on the cell opens; null for none.
    VUVDetailFilter* MakeCellFilter(short row, short column);

private:
    // Quantity columns lose their trailing zeros; percentages take a "%".
    void Trim(short column, unsigned char* text);
    void Colour(double value, RGBColor* colour);

    VUVCompte& mCompte;
    VUVCompteTitres& mModule;
    VUVTableBuffer mBuffer;
    VUVCompteTitresRows mRows;
    VUVCompteTitresColumns mColumns;
    CPTableTopLeft mTopLeft{*this};
    bool mEvaluating = false;
    std::optional<VUVTotaux::TitresFiscBatch> mFiscBatch;
    uint32_t mCompteDevise = 0;
    short mTitreId = 0;
    Titre mTitre;
    TitreTotalValues mTotals;
    double mStartPrice = 0, mEndPrice = 0, mGain = 0, mValue = 0, mLatent = 0;
    float mGainPercent = 0, mLatentPercent = 0;
};

// The strip over the own window's table; it holds the currency pop-up.
class VUVCompteTitresTopView : public CPWindowHeaderView {
public:
    using CPWindowHeaderView::CPWindowHeaderView;
};

class VUVCompteTitres : public VUVCompteModule, public VUVPeriodCommands {
public:
    VUVCompteTitres(VUVCompte& compte, bool registered);
    ~VUVCompteTitres() override;

    // The module, then its window: its own, with the table, when none is given.
    virtual void ICompteTitres(CPWindow* window);
    void GetPrefs(VUVCompteTitresPrefs* prefs) const { *prefs = mPrefs; }
    CPMonthPeriod& GetPeriod() { return mPeriod; }
    VUVCompteTitresTable& GetTable() { return mTable; }
    // The view whose selection the module follows (SelectionChanged); null for none.
    void SetTableView(CPTableView* view);
    CPTableView* GetFrontTableView() const { return mTableView; }
    // The security at a row of the table (sorted order), 0 past the last.
    short GetTitreAt(short row);
    bool GetSelectedTitre(short* id);

    void GoToNextPeriod() override;
    void GoToPrevPeriod() override;
    using VUVPeriodCommands::DoCmdDefinePeriodLength;
    void DoCmdDefinePeriodLength(short months) override;
    bool SetPeriodBegin(uint32_t date) override;
    void DoCmdNewTitre();
    bool EditTitre(short id);
    void DoCmdUpdateRateOnInternet();
    void DoCmdTitreInfosOnInternet();
    // What a window showing the portfolio does besides the module: told of the table's
    // selection and of the period; the selected security's page shown (its own window:
    // the default browser); the securities list shown (its own window: in a window).
    virtual void SelectionChanged() {}
    virtual void PeriodChanged();
    virtual void DisplayTitreInfos();
    virtual void DoCmdTitres();
    // The rates file: written (and linked when asked), read (and linked when asked),
    // re-read, opened, unlinked. A file that could not be written is told and never linked.
    bool DoCmdMakeRatesFile(bool link);
    bool DoCmdChooseRatesFile(bool link);
    bool DoCmdMakeRatesFile(const FSSpec& file, bool link);
    bool DoCmdChooseRatesFile(const FSSpec& file, bool link);
    void DoCmdUpdateLinkedRatesFile();
    void DoCmdOpenLinkedRatesFile();
    void DoCmdKillLinkedRatesFile();
    void DoCmdUpdateRatesByFile(short action);
    // The rates-file assistant open on this portfolio, if any; it ends when the portfolio does.
    VUVTitresUpdateAssistantForm* GetUpdateAssistant() const { return mUpdateAssistant; }
    void SetUpdateAssistant(VUVTitresUpdateAssistantForm* form) { mUpdateAssistant = form; }
    void DoCmdQuotaviaDownloadCours();
    void DoCmdQuotaviaDownloadMarche();
    void DoCmdQuotaviaUpdateTitres();
    void DoCmdQuotaviaDisplayValues();
    void DoCmdQuotaviaShowGraph();

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool ShowPrevu() const override { return mPrefs.showPrevu != 0; }
    bool ShowEngage() const override { return mPrefs.showEngage != 0; }
    bool ShowPointe() const override { return mPrefs.showPointe != 0; }
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetDeviseCode() override { return mPrefs.devise; }
    uint32_t GetModuleType() override { return CPFourCC("ePor"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Printing: the table under the standard header (the account's name) and above the
    // standard footer, in as many pages as the table needs.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    // Its own window puts the portfolio's menu in the menu bar.
    short GetModuleMenuID() override { return kVUVCompteTitresMenuID; }

    // The currency pop-up of the window showing the portfolio; null when it has none.
    virtual CPControl* GetDeviseMenuControl() { return mDeviseMenu; }
    // The currency the pop-up shows (0 without a pop-up), and the pop-up set to a currency.
    uint32_t GetMenuDevise();
    void SetMenuDevise(uint32_t code);

protected:
    const CPMonthPeriod& GetCommandsPeriod() const override { return mPeriod; }

private:
    bool Link(const FSSpec& file);

    bool mRegistered;
    VUVCompteTitresPrefs mPrefs;
    CPMonthPeriod mPeriod;
    VUVCompteTitresTable mTable;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<VUVTableView::DisplayInfosSet> mDisplayInfos;
    std::unique_ptr<VUVTableView> mOwnView;
    CPControl* mDeviseMenu = nullptr; // in the own window's strip
    std::vector<CPPane*> mOwnPanes;
    VUVTitresUpdateAssistantForm* mUpdateAssistant = nullptr;
};

// Opens the account's portfolio in its own window, or brings it to front.
void VUVShowCompteTitres(VUVCompte& compte);
