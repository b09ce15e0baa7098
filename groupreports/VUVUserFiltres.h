// The month totals of the group's saved filters: the filters of one filter set as rows,
// the months of a period, their total and on demand their average as columns, in five
// display modes (all, expenses and income, by status, beside one or two earlier years).
// The totals come from the group's engine, which follows the counted accounts.
#pragma once

#include "accountmodules/VUVFiltresMonths.h"
#include "groupreports/VUVUserLinesTable.h"
#include "records/FiltreItem.h"
#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

#include <memory>
#include <vector>

class CPPopUpButton;
class CPPullDownButton;
class VUVTableView;
class VUVUserFiltres;

enum : uint32_t {
    kVUVFiltresShowCommand = 2013,
    // The set pop-up (the chosen item says what to do) and the filter commands.
    kVUVFiltresSetPopupCommand = 3600,
    kVUVFiltresNewFilterCommand = 3601,
    kVUVFiltresEditFilterCommand = 3602,
    kVUVFiltresDuplicateFilterCommand = 3603,
    kVUVFiltresRenameFilterCommand = 3604,
    kVUVFiltresCopyFilterCommand = 3605,
    kVUVFiltresMoveFilterCommand = 3606,
    // The actions pull-down: new, edit, rename, delete.
    kVUVFiltresActionsPopupCommand = 3607,
    kVUVFiltresSetFromAffectationCommand = 3611,
    kVUVFiltresFilterUpCommand = 3613,
    kVUVFiltresFilterDownCommand = 3614,
    kVUVFiltresSetFromCategorieCommand = 3615,
    kVUVFiltresMode1Command = 9100, // to 9104
    kVUVFiltresAverageCommand = 9107,
    kVUVFiltresNewSetCommand = 3608,
    kVUVFiltresRenameSetCommand = 3609,
    kVUVFiltresDeleteSetCommand = 3610,
    kVUVFiltresDeleteFilterCommand = 3612,
    // The set chosen from a list, as the menu offers the set pop-up's choice.
    kVUVFiltresChooseSetCommand = 3616,
};

enum : short {
    kVUVFiltresModuleID = 1013,
    kVUVFiltresTitleIndex = 63,
    kVUVFiltresMenuID = 9013,
};

// The filters of the shown set, in its order, then a total and a cumul; the months, the
// bold total, then the average while it is shown.
using VUVUserFiltresRows = VUVFiltresRows;
using VUVUserFiltresColumns = VUVFiltresColumns_T<VUVUserFiltres>;

class VUVUserFiltresTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// Cells hold exact amounts: the total and running-total rows add them; texts show them
// at the result decimals.
class VUVUserFiltresTable : public VUVUserLinesTable {
public:
    VUVUserFiltresTable(VUVUserPreferences& group, VUVUserFiltres& module);

    short GetNbOfMonths() const;
    // Month, year and filter of a cell, the period moved yearsBack years (0, -1, -2);
    // false past the period's last month. The filter is 0 beyond the set's filters.
    bool CellToData(short row, short column, short yearsBack, uint16_t* month, uint16_t* year, short* filter);

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;

protected:
    bool TotauxConcernMe(uint32_t code) override;
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    bool BoldCell(short row, short column) override;
    short MonthColumns() override { return GetNbOfMonths(); }

private:
    VUVUserFiltres& mFiltres;
    VUVFiltreMonths mData;
};

class VUVUserFiltres : public VUVUserTableModule_T<VUVCompteFiltresPrefs> {
public:
    VUVUserFiltres(VUVUserPreferences& group, bool registered);
    ~VUVUserFiltres() override;

    // The frame's initialisation, the record's display mode, then the record's set. A
    // module given no window makes its own with the table filling it.
    void IUserFiltres(CPWindow* window);

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    VUVUserFiltresTable& GetFiltresTable() { return mTable; }
    VUVUserFiltresRows& GetFiltresRows() { return mRows; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

    // The shown set: the record's when it still exists, else 0.
    short GetSetID();
    // Shows a set; an id the sets do not hold shows none.
    virtual void SelectFiltersSet(short id);
    short GetDisplayMode() const { return mPrefs.displayMode; }
    // 1 to 5 (anything else: 1); the view's lines follow.
    void SetDisplayMode(short mode);
    bool GetShowAverage() const { return mPrefs.showAverage != 0; }
    void SetShowAverage(bool show);
    // The filter of the first selected whole row (or column, when the view turned the
    // table); 0 when none.
    short GetSelectedFilter();
    // Asks a set's name until it is neither empty nor another set's; false on cancel.
    void DoCmdNewSet();
    void DoCmdRenameSet();
    // The shown set and every filter in it go from the group, once confirmed.
    void DoCmdDeleteSet();
    void DoCmdDeleteFilter();
    // A new filter named then edited; it heads the shown set.
    void DoCmdNewFilter();
    void DoCmdEditFilter();
    void DoCmdRenameFilter();
    // The copy follows the filter it copies, in the same set.
    void DoCmdDuplicateFilter();
    // Into a set the user chooses, at its head: a copy, or the filter itself.
    void DoCmdCopyFilter(bool move);
    // One place up (-1) or down (+1) inside the shown set; a beep at either end.
    void DoCmdMoveFilter(short by);
    // A set with one filter per allocation met with the chosen category (or per
    // category met with the chosen allocation) in the group's accounts.
    void DoCmdAutomaticSet(bool fromCategorie);
    // The group records met with the chosen one, in order of first finding: the
    // allocations of the operations and split lines carrying the category, or the
    // categories of those carrying the allocation. Closed accounts are opened; one
    // that cannot be is left out.
    static std::vector<short> FindAutomaticSetRecords(VUVUserPreferences& group, short chosen, bool fromCategorie);

    // The own window's pop-ups (null inside another window): the sets, with new,
    // delete and rename at their head, and the filter actions.
    CPPopUpButton* GetFiltersSetPopUp() { return mSetPopUp.get(); }
    CPPullDownButton* GetActionsPopUp() { return mActionsPopUp.get(); }
    // The set and actions pop-ups the module reads: its own window's, or those of the
    // window that shows it (null when there is none).
    virtual CPPopUpButton* GetFiltersSetPopUpMenu() { return mSetPopUp.get(); }
    virtual CPControl* GetActionsMenuControl();
    // A set pop-up's fixed items (new, delete, rename, then a line) and its name.
    static void InitSetPopUp(CPPopUpButton& popUp);
    // The set the pop-up shows: item 5 + n is the n-th set, anything before is none.
    short GetMenuSet();
    void SetMenuSet(short id);
    // Rebuilds the set pop-up's list after the sets changed.
    void FiltersSetsChanged();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The set's name under the group's in the printed header.
    const unsigned char* GetPrintSubtitle() override;

    short GetCellLines() override { return VUVBilanLinesOf(mPrefs.displayMode); }
    uint32_t GetModuleType() override { return CPFourCC("eFil"); }
    short GetModuleMenuID() override { return kVUVFiltresMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    void DoSetPopUp();
    void DoActionsPopUp();
    // Puts the filter first under the set; false when the sets refused.
    bool PutFirstInSet(short filter, short set);
    // Selects the filter's whole row (or column), as the view shows filters.
    void SelectFilter(short filter);

    VUVUserFiltresTable mTable;
    VUVUserFiltresTopLeft mTopLeft;
    VUVUserFiltresColumns mColumns;
    VUVUserFiltresRows mRows;
    std::unique_ptr<CPPopUpButton> mSetPopUp;
    std::unique_ptr<CPPullDownButton> mActionsPopUp;
    Str255 mSetName = {0};
};

// Shows the group's filter totals, brought forward or made in a window of their own.
VUVModule* VUVShowUserFiltres(VUVUserPreferences& group);
