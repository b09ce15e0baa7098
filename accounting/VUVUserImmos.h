// The group's fixed assets by fiscal year: one table with a row per asset and, after
// its purchase date, amount, method and rate, the asset's net book value, depreciation
// of the year and depreciation before it for the year holding today and for every
// fiscal year from the first depreciation to the last, then the disposal's date,
// year, amount and gain or loss. The module keeps the group's fiscal-year end and the
// currency the amounts are shown in; from here assets are added, edited, renamed and
// deleted.
#pragma once

#include "mainwindow/VUVUserGridModule.h"
#include "mainwindow/VUVTableView.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPTableHeader.h"

#include <vector>

class CPResourceSet;
class VUVUserImmos;

enum : uint32_t {
    kVUVImmosShowCommand = 2112,
    kVUVImmoNewCommand = 8000,
    kVUVImmoFinExerciceCommand = 8001,
    kVUVImmoEditCommand = 8002,
    kVUVImmoRenameCommand = 8003,
    kVUVImmoDeleteCommand = 8004,
};

enum : short {
    kVUVImmosModuleID = 1112,   // the table's stored display settings
    kVUVImmosMenuID = 9182,
    kVUVImmosTitleIndex = 122,  // of list 360
    kVUVImmosStrings = 657,     // column and line titles, prompts, method names
};

// The module kind of the fixed assets.
constexpr ModuleGlobal kVUVModuleImmos = 22;

// The row being read: the asset's id and a copy of its record.
struct VUVImmoItem {
    short id = 0;
    Immobilisation immo;
};

class VUVUserImmosRows : public CPTableHeader {
public:
    VUVUserImmosRows(CPTable& table, VUVUserImmos& immos) : CPTableHeader(table, true), mImmos(immos) {}
    short GetNbOfDataHeaders() override;
    bool HasTotalHeader() override { return true; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVUserImmos& mImmos;
};

// 9 + N columns, N the fiscal years.
class VUVUserImmosColumns : public CPTableHeader {
public:
    VUVUserImmosColumns(CPTable& table, VUVUserImmos& immos) : CPTableHeader(table, false), mImmos(immos) {}
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override;

private:
    VUVUserImmos& mImmos;
};

class VUVUserImmosTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserImmosTable : public VUVUserModuleTable {
public:
    VUVUserImmosTable(VUVUserPreferences& group, VUVUserImmos& immos);

    // What the columns hold, for a table of N fiscal years.
    enum class Column {
        kDateAchat, kMontantAchat, kType, kTaux, kToday, kYear, kDateSortie, kSortie, kCession, kPlusValue, kNone
    };
    Column ColumnOf(short column) const;
    static bool HasTotal(Column kind);

    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override;
    double EvaluateNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                           CPHJustif* justif) override;
    void GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                        CPHJustif* justif) override;
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour) override;
    unsigned char GetLineSymbol(short line, RGBColor* colour) override;
    void BeforeGettingData(short row) override;
    void BeforeEvaluatingData(short row) override;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The assets or the year-end changed: nothing read before is kept.
    void Forget() {
        mLoaded = 0;
        mFigured = {};
    }

private:
    // The current row's asset into mItem; false past the last asset.
    bool Load(short row);
    // The three figures of the fiscal year holding date; false when none apply.
    bool Figures(const Immobilisation& immo, CPDate date, double* amortissement, double* cumul, double* valeur);

    VUVUserImmos& mImmos;
    VUVImmoItem mItem;
    short mLoaded = 0;
    // The last figures worked out, for the row, date, year-end and decimals they were for.
    struct Figured {
        short row = 0;
        CPDate date = 0, fin = 0;
        short decimals = 0;
        bool operator==(const Figured&) const = default;
    };
    Figured mFigured;
    bool mFiguresOk = false;
    double mFigures[3] = {};
};

// The table view of the fixed assets: Return or Enter opens the selected asset, and
// screen readers hear, on its cells, the table's name and the selected asset's row.
class VUVUserImmosTableView : public VUVTableView {
public:
    using VUVTableView::VUVTableView;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void DescribeCells(PlatformAccessibleInfo& info);

protected:
    CPTableCellsView* MakeCellsView() override;
};

class VUVUserImmos : public VUVUserGridModule_T<VUVUserImmos, VUVUserImmosPrefs, VUVUserImmosTable,
                                                VUVUserImmosTopLeft, VUVUserImmosColumns, VUVUserImmosRows> {
public:
    VUVUserImmos(VUVUserPreferences& group, bool registered);
    ~VUVUserImmos() override;

    // The frame, the year list, the set listened to; given no window, the module makes
    // its own with the table filling it.
    void IUserImmos(CPWindow* window);

    VUVUserImmosTable& GetImmosTable() { return mTable; }

    void GetPrefs(VUVUserImmosPrefs* prefs) const { *prefs = mPrefs; }
    CPDate GetFinExercice() const { return mPrefs.finExercice; }
    // A new fiscal-year end (its day and month): the year columns are rebuilt.
    void SetFinExercice(CPDate date);

    // ---- assets, in the set's index order
    CPResourceSet* GetImmobilisations();
    short GetNbOfImmos() const { return short(mItems.size()); }
    // false outside 1..count.
    bool GetNthImmo(short n, VUVImmoItem* item) const;
    // The fiscal-year end dates, ascending.
    const std::vector<CPDate>& GetFinsExercice() const { return mFins; }
    short GetNbOfExercices() const { return short(mFins.size()); }
    // The assets read again and the year list rebuilt; the table told.
    void Update();

    // The selected asset's position (the first selected row, or the row of the first
    // selected cell); false without one.
    bool GetSelectedImmoIndex(short* index);
    bool ImmoSelected();

    // ---- commands
    void DoCmdNewImmo();
    void DoCmdEditImmo();
    void DoCmdRenameImmo();
    void DoCmdDeleteImmo();
    void DoCmdFinExercice();
    // Opens the editor on the asset of that row.
    void EditImmo(short index);

    void Preload() override;
    uint32_t GetModuleType() override { return CPFourCC("eImo"); }
    short GetModuleMenuID() override { return kVUVImmosMenuID; }
    void SetTableView(CPTableView* view) override;
    void SetDeviseCode(uint32_t code) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    const unsigned char* GetPrintSubtitle() override;

private:
    void BuildYears();

    std::vector<VUVImmoItem> mItems;
    std::vector<CPDate> mFins;
    VUVUserImmosTableView* mOwnView = nullptr;
    CPResourceSet* mFollowed = nullptr;
    Str255 mSubtitle = {};
};

// Shows the group's fixed assets, brought forward or made in a window of their own.
VUVModule* VUVShowUserImmos(VUVUserPreferences& group);
// Puts the show command in place.
void VUVInstallUserImmos();
