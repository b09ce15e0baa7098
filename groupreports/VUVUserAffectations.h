// The group's allocations by month: how much the operation lines of the accounts
// ticked for the balances put on each analytic allocation of the group, month by month,
// in the group's currency (or shown in another), with or without VAT.
#pragma once

#include "groupreports/VUVUserMonthsReport.h"
#include "groupreports/VUVUserOperationTotalizer.h"
#include "ui/CPTableView.h"

class VUVUserAffectations;

enum : uint32_t {
    kVUVAffectationsShowCommand = 2130,
    kVUVAffectationsHTCommand = 2107,
    kVUVAffectationsTTCCommand = 2108,
};
enum : short {
    kVUVAffectationsModuleID = 1034,
    kVUVAffectationsMenuID = 139,
    kVUVAffectationsTitleIndex = 22,
    kVUVAffectationsStrings = 355,
    kVUVAffectationsPrefsPane = 7,
    kVUVAffectationsVATStrings = 375,
    kVUVAffectationsHTIndex = 48,
    kVUVAffectationsTTCIndex = 50,
};

// A detail filter a cell opens, shown by the table's view.
template <class Filter> class VUVReportCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};

class VUVUserAffectationsTable : public VUVUserMonthsReportTable {
public:
    VUVUserAffectationsTable(VUVUserPreferences& group, VUVUserAffectations& module);
    ~VUVUserAffectationsTable() override;

    void LoadRow(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                 std::vector<ExtMontantSet>& months, ExtMontantSet& total) override;
    // The allocation detail of the cell's line; a target cell edits the target.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

protected:
    double GetTarget(short id) override;
    void SetTarget(short id, double target) override;

private:
    VUVUserAffectations& mAffectations;
    VUVUserAffectationsTotaux& mTotalizer;
    CPArray_T<VUVResTimeTotalItem> mItems;
};

class VUVUserAffectations : public VUVUserMonthsReport {
public:
    // mainWindow: the group's own table (its settings written back at the end).
    VUVUserAffectations(VUVUserPreferences& group, bool mainWindow);
    ~VUVUserAffectations() override;

    void IUserAffectations(CPWindow* window);
    VUVUserMonthsReportTable& GetReportTable() override { return mTable; }
    VUVUserAffectationsTable& GetAffectationsTable() { return mTable; }
    VUVUserAffectationsTotaux& GetTotaux() { return mTotaux; }
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    // The totals with or without VAT (a change reloads them); the title follows.
    void SetDisplayTTC(bool ttc);
    void UpdateWindowTitle();
    bool GetSelectedAffectation(short* id) { return GetSelectedRecord(id); }
    void GetPrefs(VUVCompteAffectationsPrefs* prefs);

    uint32_t GetModuleType() override { return CPFourCC("eBiA"); }
    // Its own menu, worded for allocations.
    short GetModuleMenuID() override { return kVUVAffectationsMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    void WriteSettings() override;

private:
    static VUVPeriodModuleTTCPrefs ReadSettings(VUVUserPreferences& group);

    VUVUserAffectationsTotaux mTotaux;
    VUVUserAffectationsTable mTable;
};

// Shows the group's allocation table, in its own window when none is shown yet.
VUVModule* VUVShowUserAffectations(VUVUserPreferences& group);
