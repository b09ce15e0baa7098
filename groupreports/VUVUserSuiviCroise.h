// The group's cross-tracking tables: the operation lines of the accounts ticked for the
// balances, totalled over a period of months by one kind of group record on the rows
// and another on the columns (categories, allocations, third parties, deals). A record
// handler stands for each kind: it gives an operation line's group record (by name)
// and runs the kind's edit, rename, merge, delete and sort. Each cell shows one to three
// lines by display mode, the same months one and two years earlier included; a cell, a
// row or column total or the grand total opens the lines behind it.
#pragma once

#include "account/VUVDetailFilterAddOn.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserResourceHandler.h"
#include "groupreports/VUVUserOperationTotalizer.h"
#include "groupreports/VUVUserLinesTable.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <unordered_map>
#include <vector>

class VUVTableView;
class VUVUserSuiviCroise;

// The module kind of the cross tables; it counts the accounts ticked for the balances.
constexpr ModuleGlobal kModuleSuiviCroise = 24;

enum : uint32_t {
    kVUVCroiseDeleteCommand = 15,
    kVUVCroiseHTCommand = 2107,
    kVUVCroiseTTCCommand = 2108,
    kVUVCroiseEditCommand = 4600,
    kVUVCroiseRenameCommand = 4601,
    kVUVCroiseMergeCommand = 4602,
    kVUVCroiseRecords1Command = 4610,
    kVUVCroiseSort1Command = 4611,
    kVUVCroiseRecords2Command = 4612,
    kVUVCroiseSort2Command = 4613,
    kVUVCroiseMode1Command = 9100, // to 9104
    kVUVCroiseTargetsCommand = 9107,
};

enum : short {
    kVUVCroiseMenuID = 9083,
    kVUVCroiseDetailFilterKind = 26,
    kVUVCroiseVATStrings = 375,
    kVUVCroiseHTIndex = 48,
    kVUVCroiseTTCIndex = 50,
    kVUVCroiseStrings = 5833, // the undefined lines' names
};

// One kind of record of a table: its handler, and the view of the group's set the
// handler works on (none for a whole set). Shared by the table and the detail windows
// it opens, which may outlive it.
struct VUVCroiseSide {
    std::shared_ptr<CPResourceSet> view;
    std::shared_ptr<VUVUserResourceHandler> handler;
    VUVUserResourceHandler& operator*() const { return *handler; }
};

// Totals by (row record, column record) over one period, keyed by the two handlers.
// Loads nothing until its period is given (Start).
class VUVUserSuiviCroiseTotaux : public VUVUserModuleOperationTotalizer_T<VUVOperation2ResTotalizer> {
public:
    VUVUserSuiviCroiseTotaux(VUVUserPreferences& group, VUVUserResourceHandler& rows,
                             VUVUserResourceHandler& columns);
    // The period (and with it the first load) and the VAT choice.
    void Start(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear, bool ttc);

    short GetResourceID1(VUVCompteServices& compte, Operation& op) override;
    short GetResourceID2(VUVCompteServices& compte, Operation& op) override;
    short GetResourceID1(VUVCompteServices& compte, Operation& op, SousOperation& line) override;
    short GetResourceID2(VUVCompteServices& compte, Operation& op, SousOperation& line) override;

    void Preload() override;
    void AddCompte(VUVUserCompteServices& compte, bool bulk) override;
    void RemoveCompte(VUVUserCompteServices& compte, bool bulk) override;

private:
    // The account's ids mapped to the group's, kept during one walk of an account.
    using Cache = std::unordered_map<short, short>;
    short GroupID(VUVUserResourceHandler& handler, Cache& cache, VUVCompteServices& compte, short id);
    template <class Walk> void Walking(Walk walk);

    VUVUserResourceHandler& mRows;
    VUVUserResourceHandler& mColumns;
    bool mStarted = false;
    bool mCaching = false;
    Cache mRowIDs, mColumnIDs;
};

// A header over a handler's set: its records, then the undefined line when shown, then
// the total.
class VUVUserSuiviCroiseHeader : public CPResourceTableHeader {
public:
    VUVUserSuiviCroiseHeader(CPTable& table, VUVUserResourceHandler& handler, bool first, bool undefined);
    bool HasUndefinedHeader() override { return mUndefined; }
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return false; }
    // The undefined line is named after the kind ("Sans catégorie"...).
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPResourceTableHeader::GetHeaderName;

private:
    bool mUndefined;
    short mUndefinedIndex;
};
using VUVUserSuiviCroiseRows = VUVUserSuiviCroiseHeader;
using VUVUserSuiviCroiseColumns = VUVUserSuiviCroiseHeader;

class VUVUserSuiviCroiseTable : public VUVUserLinesTable {
public:
    VUVUserSuiviCroiseTable(VUVUserPreferences& group, VUVUserSuiviCroise& module);
    ~VUVUserSuiviCroiseTable() override;

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    void GetNumContext(short* decimals, bool* thousands) override;
    using VUVUserModuleTable::GetNumContext;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // Row and column positions of two record ids (0: the undefined line); false when
    // the table shows no such line.
    bool DataToCell(short rowID, short columnID, short* row, short* column);
    // The record ids of a cell: 0 past the records.
    bool CellToData(short row, short column, short* rowID, short* columnID);

    VUVUserSuiviCroiseRows& GetRows() { return mRows; }
    VUVUserSuiviCroiseColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    short GetNbOfRowRecords() { return mRows.CPResourceTableHeader::GetNbOfDataHeaders() - (mUndefinedRow ? 1 : 0); }
    short GetNbOfColumnRecords() {
        return mColumns.CPResourceTableHeader::GetNbOfDataHeaders() - (mUndefinedColumn ? 1 : 0);
    }

protected:
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    // The columns after the records (and the undefined one) are totals.
    bool BoldCell(short, short column) override { return column > GetNbOfColumnRecords() + (mUndefinedColumn ? 1 : 0); }
    // No running total.
    short MonthColumns() override { return 0; }

private:
    VUVUserSuiviCroise& mCroise;
    bool mUndefinedRow, mUndefinedColumn;
    VUVUserSuiviCroiseColumns mColumns;
    VUVUserSuiviCroiseRows mRows;
    CPTableTopLeft mTopLeft{*this};
    // The row being evaluated: its items per column id and its total, years N to N-2.
    CPArray_T<short> mColumnIDs;
    CPArray_T<VUV2ResTotalItem> mItems[3];
    ExtMontantSet mTotals[3];
};

// What a detail window opened from a cell is about: the months, statuses, side and VAT.
struct VUVCroiseDetail {
    uint16_t fromMonth = 1, fromYear = 1904, toMonth = 1, toYear = 1904;
    short mask = 0;
    MontantType kind = 2;
    TvaFilter tva = 0;
    bool net = true;
};

class VUVUserSuiviCroise : public VUVUserSettingsModule_T<VUVCompteBilanCroisePrefs> {
public:
    // rows and columns: the two kinds; the undefined lines shown or not; the title's
    // index in list 360; the module id keys the print format.
    VUVUserSuiviCroise(VUVUserPreferences& group, VUVCroiseSide rows, bool undefinedRow, VUVCroiseSide columns,
                       bool undefinedColumn, short titleIndex, short moduleID, short slot, bool registered);
    ~VUVUserSuiviCroise() override;

    // The module's own window (when none is given) with a table view over all of it.
    void IUserSuiviCroise(CPWindow* window);
    // The currency pop-up of its own window (a display gives its own).
    CPControl* GetDeviseMenuControl() override { return mOwnContent.GetDeviseMenu(); }
    short GetCellLines() override { return VUVBilanLinesOf(mPrefs.displayMode); }
    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mTable.GetRows(); }
    CPTableHeader& GetColumnsHeader() override { return mTable.GetColumns(); }
    CPTableTopLeft& GetTopLeft() { return mTable.GetTopLeft(); }
    VUVUserSuiviCroiseTable& GetCroiseTable() { return mTable; }

    VUVUserResourceHandler& GetHandler1() { return mHandler1; }
    VUVUserResourceHandler& GetHandler2() { return mHandler2; }
    bool HasUndefinedRow() const { return mUndefinedRow; }
    bool HasUndefinedColumn() const { return mUndefinedColumn; }
    // Years back 0, 1 or 2.
    VUVUserSuiviCroiseTotaux& GetTotaux(short yearsBack = 0) { return *mTotaux[yearsBack]; }

    short GetDisplayMode() const { return mPrefs.displayMode; }
    // 1 to 5 (anything else: 1); the view's lines follow.
    void SetDisplayMode(short mode);
    virtual void DisplayModeChanged() {}
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    // The three totalizers reload with or without VAT; the title follows.
    void SetDisplayTTC(bool ttc);
    void DoCmdDisplayTTC(bool ttc) { SetDisplayTTC(ttc); }
    void GetPrefs(VUVCompteBilanCroisePrefs* prefs) const;
    // The group's shared record read again (another table wrote it since): period,
    // statuses, currency, mode and VAT choice follow it; the totals follow the period
    // when PeriodChanged comes.
    void ReadSharedSettings();
    uint32_t GetDeviseCode() override { return mPrefs.devise; }

    void PeriodChanged() override;
    // Title index of list 360, the group's name, the months, then the VAT choice; the
    // title of the module's own window (a display's window keeps its own).
    virtual void UpdateWindowTitle();
    unsigned char* GetWindowTitle(unsigned char* title);
    // The whole title, the VAT choice included.
    unsigned char* GetDescription(unsigned char* text);

    // The selected row record (whole rows, or whole columns when the view turned the
    // table), and the column record likewise; false on the undefined or total line.
    bool GetSelectedResource1(short* id);
    bool GetSelectedResource2(short* id);
    bool Resource1Selected() {
        short id = 0;
        return GetSelectedResource1(&id);
    }
    bool Resource2Selected() {
        short id = 0;
        return GetSelectedResource2(&id);
    }
    void DoCmdEdit();
    virtual void DoCmdRename();
    void DoCmdDelete();
    void DoCmdGroup();
    // The records of the rows, of the columns: their window (a display shows its list).
    virtual void DoCmdEditResource1() { mHandler1.EditResources(); }
    virtual void DoCmdEditResource2() { mHandler2.EditResources(); }
    void DoCmdSortResource1() { mHandler1.SortResources(); }
    void DoCmdSortResource2() { mHandler2.SortResources(); }

    // What a detail opened on a sub-line covers.
    VUVCroiseDetail DetailOf(short line) const;
    // The detail window of a cell, a line total or the grand total (ids 0: undefined).
    virtual CPCellViewer* MakeCellFilter(short rowID, short columnID, const VUVCroiseDetail& d);
    virtual CPCellViewer* MakeRowTotalFilter(short rowID, const VUVCroiseDetail& d);
    virtual CPCellViewer* MakeColumnTotalFilter(short columnID, const VUVCroiseDetail& d);
    virtual CPCellViewer* MakeTotalFilter(const VUVCroiseDetail& d);

    uint32_t GetModuleType() override { return CPFourCC("eBiA"); }
    short GetModuleMenuID() override { return kVUVCroiseMenuID; }
    const unsigned char* GetPrintSubtitle() override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    void WriteSettings() override;
    // The ids of the selected records along one header.
    std::vector<short> SelectedRecords(bool first);
    bool SelectedRecord(bool first, short* id);

    VUVCroiseSide mSide1, mSide2;
    VUVUserResourceHandler& mHandler1;
    VUVUserResourceHandler& mHandler2;
    bool mUndefinedRow, mUndefinedColumn;
    short mTitleIndex;
    std::unique_ptr<VUVUserSuiviCroiseTotaux> mTotaux[3];
    VUVUserSuiviCroiseTable mTable;

private:
    // The shared record into the live settings, the period, statuses and currency.
    void ReadPrefs();
    // In a window of its own: the currency pop-up's strip over the table view.
    VUVAnalysisWindowContent mOwnContent;
    unsigned char mSubtitle[256] = {0};
};

// ---------------------------------------------------------------- detail filters

// What the grand total counts: for each kind, any line when its undefined line is
// shown, else only the lines with a record of the handler's set.
class VUVUserSuiviCroiseTotalFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVUserSuiviCroiseTotalFilterAddOn(VUVCroiseSide rows, bool undefinedRow, VUVCroiseSide columns,
                                       bool undefinedColumn);
    unsigned char* AddToFilterName(unsigned char* title) override { return title; }
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

private:
    VUVCroiseSide mRows, mColumns;
    bool mUndefinedRow, mUndefinedColumn;
};

// One record of a handler's kind, by name; id 0 stands for the lines with no record of
// the set (none, one the group does not hold, or one outside the handler's view). The
// name follows renames; a deleted record admits no line.
class VUVCroiseRecordTest : public CPListener {
public:
    VUVCroiseRecordTest(VUVCroiseSide side, short id);
    ~VUVCroiseRecordTest() override;
    bool Concerned(VUVCompte& compte, short compteID);
    bool Concerned(VUVCompte& compte, Operation& op) { return Concerned(compte, mHandler.GetCompteID(compte, op)); }
    bool Concerned(VUVCompte& compte, Operation& op, SousOperation& line) {
        return Concerned(compte, mHandler.GetCompteID(compte, op, line));
    }
    const unsigned char* GetName() const { return mName; }
    short GetID() const { return mID; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVCroiseSide mSide;
    VUVUserResourceHandler& mHandler;
    CPResourceSet* mSet;
    short mID;
    unsigned char mName[256] = {0};
};

// A row total or a column total: the fixed kind's record, and the other kind's lines
// as its total counts them.
class VUVUserSuiviCroiseLineTotalFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVUserSuiviCroiseLineTotalFilterAddOn(VUVCroiseSide fixed, short id, VUVCroiseSide other, bool otherUndefined);
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

private:
    VUVCroiseRecordTest mFixed;
    VUVCroiseSide mOther;
    bool mOtherUndefined;
};

// One cell: its row record and its column record.
class VUVUserSuiviCroiseCellFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVUserSuiviCroiseCellFilterAddOn(VUVCroiseSide rows, short rowID, VUVCroiseSide columns, short columnID);
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

private:
    VUVCroiseRecordTest mRow, mColumn;
};

// The months filter of the cross tables (kind 26) with an add-on of its own, shown by
// the table's view.
template <class AddOn> class VUVUserSuiviCroiseDetailFilter_T : public AddOn,
                                                                 public VUVUserMonthsDetailFilter,
                                                                 public CPCellViewer {
public:
    template <class... AddOnArgs>
    VUVUserSuiviCroiseDetailFilter_T(VUVUserPreferences& group, const VUVCroiseDetail& d, AddOnArgs&&... args)
        : AddOn(std::forward<AddOnArgs>(args)...),
          VUVUserMonthsDetailFilter(group, kModuleSuiviCroise, d.net, true, d.mask, d.kind, d.fromMonth, d.fromYear,
                                    d.toMonth, d.toYear, d.tva) {
        mKind = kVUVCroiseDetailFilterKind;
        SetFilterAddOn(*this);
    }
};
using VUVUserSuiviCroiseTotalDetailFilter = VUVUserSuiviCroiseDetailFilter_T<VUVUserSuiviCroiseTotalFilterAddOn>;
using VUVUserSuiviCroiseLineTotalDetailFilter =
    VUVUserSuiviCroiseDetailFilter_T<VUVUserSuiviCroiseLineTotalFilterAddOn>;
using VUVUserSuiviCroiseCellDetailFilter = VUVUserSuiviCroiseDetailFilter_T<VUVUserSuiviCroiseCellFilterAddOn>;

// ---------------------------------------------------------------- the tables

// The kinds of record a table crosses.
enum class VUVCroiseKind { kCategories, kDepenses, kRecettes, kAffectations, kTiers, kClients, kFournisseurs,
                           kAffaires };

// A table's make-up: rows, columns, their undefined lines, its title and print format.
struct VUVSuiviCroiseConfig {
    VUVCroiseKind rows;
    bool undefinedRow;
    VUVCroiseKind columns;
    bool undefinedColumn;
    short titleIndex;
    short moduleID;
    short slot; // from kVUVUserSuiviCroiseModules
};

// The handler of a kind over the group's set, or over its view for the kinds that are one.
VUVCroiseSide VUVMakeCroiseSide(VUVUserPreferences& group, VUVCroiseKind kind);

class VUVUserSuiviCroiseMember : public VUVUserSuiviCroise {
public:
    VUVUserSuiviCroiseMember(VUVUserPreferences& group, const VUVSuiviCroiseConfig& config, bool registered);
};

#define VUV_SUIVI_CROISE(Name)                                                                                       \
    class Name : public VUVUserSuiviCroiseMember {                                                                 \
    public:                                                                                                        \
        static const VUVSuiviCroiseConfig kConfig;                                                                 \
        Name(VUVUserPreferences& group, bool registered) : VUVUserSuiviCroiseMember(group, kConfig, registered) {} \
    }

VUV_SUIVI_CROISE(VUVUserAffectationsTiersSuiviCroise);
VUV_SUIVI_CROISE(VUVUserAffectationsAffairesSuiviCroise);
VUV_SUIVI_CROISE(VUVUserAffectationsCategoriesSuiviCroise);
VUV_SUIVI_CROISE(VUVUserCategoriesAffairesSuiviCroise);
VUV_SUIVI_CROISE(VUVUserCategoriesAffectationsSuiviCroise);
VUV_SUIVI_CROISE(VUVUserDepensesAffairesSuiviCroise);
VUV_SUIVI_CROISE(VUVUserDepensesAffectationsSuiviCroise);
VUV_SUIVI_CROISE(VUVUserDepensesFournisseursSuiviCroise);
VUV_SUIVI_CROISE(VUVUserRecettesAffairesSuiviCroise);
VUV_SUIVI_CROISE(VUVUserRecettesAffectationsSuiviCroise);
VUV_SUIVI_CROISE(VUVUserRecettesClientsSuiviCroise);

// Shows the group's table of that kind, in its own window when none is shown yet.
template <class Table> VUVModule* VUVShowUserSuiviCroise(VUVUserPreferences& group) {
    if (VUVModule* shown = group.UserModuleSlot(Table::kConfig.slot)) {
        if (shown->GetWindow()) shown->GetWindow()->MoveToFront();
        return shown;
    }
    auto* table = new Table(group, true);
    try {
        table->IUserSuiviCroise(nullptr);
    } catch (...) {
        delete table;
        throw;
    }
    return table;
}
