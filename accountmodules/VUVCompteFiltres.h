// The account's saved filters, by month: the filters of one filter set as rows, the
// months of a period, their total and on demand their average as columns, in five
// display modes (all, expenses and income, by status, beside one or two earlier
// years). The sets and their filters are made, renamed, duplicated, copied, moved,
// reordered and deleted here; a whole set can be made from one category or one
// allocation. A number opens the operations behind it.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "accountmodules/VUVCompteAnalysisModule.h"
#include "accountmodules/VUVFiltresMonths.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVTableView.h"
#include "records/FiltreItem.h"
#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <vector>

class VUVCompteFiltres;

enum : uint32_t {
    kVUVCompteFiltresShowCommand = 1105,
    kVUVCmdNewFiltre = 3601,
    kVUVCmdEditFiltre = 3602,
    kVUVCmdDuplicateFiltre = 3603,
    kVUVCmdRenameFiltre = 3604,
    kVUVCmdCopyFiltre = 3605,
    kVUVCmdMoveFiltre = 3606,
    kVUVCmdNewFiltresSet = 3608,
    kVUVCmdRenameFiltresSet = 3609,
    kVUVCmdDeleteFiltresSet = 3610,
    kVUVCmdAffectationFiltresSet = 3611,
    kVUVCmdDeleteFiltre = 3612,
    kVUVCmdFiltreUp = 3613,
    kVUVCmdFiltreDown = 3614,
    kVUVCmdCategorieFiltresSet = 3615,
    // The own window has no set pop-up: the set is chosen from a list.
    kVUVCmdChooseFiltresSet = 3616,
    kVUVCmdFiltresAverage = 9107,
};

enum : short {
    kVUVCompteFiltresNumber = 1009,
    kVUVCompteFiltresMenuID = 9079,
};

// The filters of the shown set in its order (those of no set when none is shown), then
// the total and the running total; the months, the bold total, then the average while
// it is shown.
using VUVCompteFiltresRows = VUVFiltresRows;
using VUVCompteFiltresColumns = VUVFiltresColumns_T<VUVCompteFiltres>;

class VUVCompteFiltresTable : public VUVAnalysisModuleTable<VUVCompteFiltres>, public CPListener {
public:
    VUVCompteFiltresTable(VUVCompte& compte, VUVCompteFiltres& module);
    ~VUVCompteFiltresTable() override;

    short GetNbOfMonths() const;
    // Month, year and filter of a cell, the period moved yearShift years (0, -1, -2);
    // false past the period's last month or below the running total. The filter is 0
    // on the total row.
    bool CellToData(short row, short column, short yearShift, uint16_t* month, uint16_t* year, short* filter);

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    // The detail filter of the operations behind a filter's number; null elsewhere (a
    // total row says so in the module's message area).
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    VUVCompteFiltresRows& GetRows() { return mRows; }
    VUVCompteFiltresColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

protected:
    bool BoldColumn(short column) override;
    short MonthColumns() override;

private:
    VUVTableBuffer mBuffer;
    VUVCompteFiltresColumns mColumns;
    VUVCompteFiltresRows mRows;
    CPTableTopLeft mTopLeft{*this};
    VUVFiltreMonths mData;
};

// Its settings, period, table view, statuses, display currency (with the currency pop-up
// of its own window) and paging are those of the account's analyses.
class VUVCompteFiltres : public VUVCompteAnalysisModule<VUVCompteFiltresPrefs> {
public:
    // registered: the account's filter analysis, its settings written back at the end.
    VUVCompteFiltres(VUVCompte& compte, bool registered);
    ~VUVCompteFiltres() override;

    // The account's module, then its window (its own without one: the currency strip
    // over the table view), the settings' display mode and set.
    virtual void ICompteFiltres(CPWindow* window);
    virtual void PeriodChanged() {}
    virtual void DisplayModeChanged() {}

    // The settings' set when it still exists, else 0.
    short GetSetID();
    // Shows a set; 0 or an id the sets do not hold shows the filters of no set. Every
    // choice of a set comes here, the module's own included.
    virtual void SelectFiltersSet(short id);
    // The set at position n (1-based, in the sets' order), none outside 1..count; the
    // table's selection is cleared first.
    void DoCmdSelectFiltersSet(short n);
    const unsigned char* GetSetName() const { return mSetName; }

    void SetPeriod(const CPMonthPeriod& period);
    // 1 to 5 (anything else: 1); the view's lines follow.
    void SetDisplayMode(short mode) override;
    bool GetShowAverage() const { return mPrefs.showAverage != 0; }
    void SetShowAverage(bool show);
    VUVCompteFiltresTable& GetTable() { return mTable; }

    // The filter of the first selected row or cell (column when the view turned the
    // table) among the set's members, with its position there; 0 when none.
    short GetSelectedFilter(short* position = nullptr);
    // Asks a set's name until it is neither empty nor another set's; false on cancel.
    void DoCmdNewFiltresSet();
    void DoCmdRenameFiltresSet();
    // The shown set and every filter in it go from the account, once confirmed.
    void DoCmdDeleteFiltresSet();
    void DoCmdNewFiltre();
    void DoCmdEditFiltre();
    void DoCmdRenameFiltre();
    void DoCmdDuplicateFiltre();
    void DoCmdCopyFiltre();
    void DoCmdMoveFiltre();
    void DoCmdDeleteFiltre();
    void DoCmdMoveFiltre(bool up);
    // A set of one filter per allocation (category) met with the chosen category
    // (allocation) in the operations and split lines; nothing found creates nothing.
    void DoCmdNewCategorieFiltresSet();
    void DoCmdNewAffectationFiltresSet();
    // Makes the filter the member at position (1-based) of the set (0: no set).
    void PlaceFiltre(short filter, short set, short position);
    bool DoCmdDefinePeriodLength(int32_t months);
    void GoToNextPeriod();
    void GoToPrevPeriod();

    uint32_t GetModuleType() override { return CPFourCC("eFil"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The filters' menu in the bar while their own window is in front.
    void InstallMenus() override;
    // The front table between the default header (the account, the set) and footer.
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;

private:
    void PeriodMoved(bool rowsToo);
    // A set of filters made from one category (allocation): one per allocation
    // (category) met with it.
    void GenerateSet(bool fromCategorie);

    bool mRegistered;
    VUVCompteFiltresTable mTable;
    Str255 mSetName = {0};
};

// Opens the account's filter analysis in its own window, or brings it to front.
void VUVShowCompteFiltres(VUVCompte& compte);
