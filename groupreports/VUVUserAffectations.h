// The group's allocations by month: how much the operation lines of the accounts
// ticked for the balances put on each analytic allocation of the group, month by month,
// in the group's currency (or shown in another), with or without VAT. The deals by month
// are the same table over the group's deals.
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
    kVUVAffairesTitleIndex = 26,
    kVUVUserAffairesModuleID = 1023,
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

// What sets the allocations apart from the deals: the records and their field, the
// module, its title, its settings and the filters its cells open.
struct VUVUserSharedReportKind {
    const VUVUserSharedField& field;
    short moduleID;
    short slot;
    short titleIndex;
    VUVUserReportRecords upkeep;
    VUVPeriodModuleTTCPrefs (*read)(VUVUserPreferences&);
    void (*write)(VUVUserPreferences&, const VUVPeriodModuleTTCPrefs&);
    // One record in a month, in a range of months; every record in a month, in a range.
    CPCellViewer* (*recordMonth)(VUVUserPreferences&, bool net, short mask, MontantType, TvaFilter, short id,
                                 uint16_t month, uint16_t year);
    CPCellViewer* (*recordMonths)(VUVUserPreferences&, bool net, short mask, MontantType, TvaFilter, short id,
                                  uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear);
    CPCellViewer* (*allMonth)(VUVUserPreferences&, bool net, short mask, MontantType, TvaFilter, uint16_t month,
                              uint16_t year);
    CPCellViewer* (*allMonths)(VUVUserPreferences&, bool net, short mask, MontantType, TvaFilter,
                               uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear);
    // A record's monthly target, read and written in its own record's layout.
    double (*target)(CPResourceSet&, short id);
    void (*setTarget)(CPResourceSet&, short id, double target);
};
// The monthly target of a record of type R (its field objectif).
template <class R> double VUVRecordTarget(CPResourceSet& set, short id) {
    R record;
    if (!set.ResourceExists(id)) return 0;
    set.GetResource(id, &record, sizeof record);
    return record.objectif;
}
template <class R> void VUVSetRecordTarget(CPResourceSet& set, short id, double target) {
    R record;
    set.GetResource(id, &record, sizeof record);
    record.objectif = target;
    set.SetResource(id, &record, sizeof record);
}
extern const VUVUserSharedReportKind kVUVUserAffectationsKind;
extern const VUVUserSharedReportKind kVUVUserAffairesKind;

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
    // mainWindow: the group's own table (its settings written back at the end). rows:
    // the records shown, when not every record of the kind's set (a live sub-set of it,
    // alive as long as the table).
    VUVUserAffectations(VUVUserPreferences& group, bool mainWindow,
                        const VUVUserSharedReportKind& kind = kVUVUserAffectationsKind, CPResourceSet* rows = nullptr);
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
    const VUVUserSharedReportKind& GetKind() const { return mKind; }

    uint32_t GetModuleType() override { return CPFourCC("eBiA"); }
    // Its own menu, worded for allocations.
    short GetModuleMenuID() override { return kVUVAffectationsMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    void WriteSettings() override;

private:
    const VUVUserSharedReportKind& mKind;
    VUVUserAffectationsTotaux mTotaux;
    VUVUserAffectationsTable mTable;
};

// The group's deals by month; its records open the deals list (command 4110).
class VUVUserAffaires : public VUVUserAffectations {
public:
    // registered: the group's deals table (its settings written back at the end).
    VUVUserAffaires(VUVUserPreferences& group, bool registered);

    void IUserAffaires(CPWindow* window) { IUserAffectations(window); }
    uint32_t GetModuleType() override { return CPFourCC("eBiF"); }
    // The group's deals: its parameters on their pane unless a display shows them.
    virtual void DoCmdAffaires() { VUVUserAffectations::DoCmdRecords(); }
    void DoCmdRecords() override { DoCmdAffaires(); }
    // No command of its own shows it.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
};

// Shows the group's allocation table, in its own window when none is shown yet.
VUVModule* VUVShowUserAffectations(VUVUserPreferences& group);
