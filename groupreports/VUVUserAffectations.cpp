#include "groupreports/VUVUserAffectations.h"

#include "core/CPElision.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "core/CPString.h"
#include "business/VUVUserTiersHandler.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "group/VUVUserRecordFilters.h"
#include "records/Categorie.h"
#include "ui/CPWindow.h"

namespace {

// The group's parameters pane of its deals.
constexpr short kAffairesPrefsPane = 17;

// The cells' filters, made by the filter's class.
template <class F>
CPCellViewer* RecordMonth(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, short id,
                          uint16_t month, uint16_t year) {
    return new VUVReportCellFilter<F>(group, net, mask, kind, tva, id, month, year);
}
template <class F>
CPCellViewer* RecordMonths(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, short id,
                           uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1) {
    return new VUVReportCellFilter<F>(group, net, mask, kind, tva, id, m0, y0, m1, y1);
}
template <class F>
CPCellViewer* AllMonth(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva,
                       uint16_t month, uint16_t year) {
    return new VUVReportCellFilter<F>(group, net, mask, kind, tva, false, month, year);
}
template <class F>
CPCellViewer* AllMonths(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, uint16_t m0,
                        uint16_t y0, uint16_t m1, uint16_t y1) {
    return new VUVReportCellFilter<F>(group, net, mask, kind, tva, false, m0, y0, m1, y1);
}

template <class Prefs> VUVPeriodModuleTTCPrefs Read(VUVUserPreferences& group) {
    Prefs prefs;
    group.GetPrefs(&prefs);
    return prefs;
}
template <class Prefs> void Write(VUVUserPreferences& group, const VUVPeriodModuleTTCPrefs& settings) {
    Prefs prefs;
    static_cast<VUVPeriodModuleTTCPrefs&>(prefs) = settings;
    group.SetPrefs(prefs);
}

} // namespace

const VUVUserSharedReportKind kVUVUserAffectationsKind{
    kVUVUserAffectationField,
    kVUVAffectationsModuleID,
    kVUVUserAffectationsModule,
    kVUVAffectationsTitleIndex,
    {kVUVAffectationsStrings, kVUVAffectationsPrefsPane, &VUVUserPreferences::AffectationIsUsed,
     &VUVUserPreferences::RenameAffectation, &VUVUserPreferences::ChangeAffectation},
    &Read<VUVCompteAffectationsPrefs>,
    &Write<VUVCompteAffectationsPrefs>,
    &RecordMonth<VUVUserAffectationsAffectationMonthDetailFilter>,
    &RecordMonths<VUVUserAffectationsAffectationMonthsDetailFilter>,
    &AllMonth<VUVUserAffectationsMonthDetailFilter>,
    &AllMonths<VUVUserAffectationsMonthsDetailFilter>,
    &VUVRecordTarget<Affectation>,
    &VUVSetRecordTarget<Affectation>,
};

// The deals keep their table's settings in the group's record of its deals module.
const VUVUserSharedReportKind kVUVUserAffairesKind{
    kVUVUserAffaireField,
    kVUVUserAffairesModuleID,
    kVUVUserAffairesModule,
    kVUVAffairesTitleIndex,
    {kVUVUserAffairesStrings, kAffairesPrefsPane, &VUVUserPreferences::AffaireIsUsed,
     &VUVUserPreferences::RenameAffaire, &VUVUserPreferences::ChangeAffaire},
    &Read<VUVUserAffairesPrefs>,
    &Write<VUVUserAffairesPrefs>,
    &RecordMonth<VUVUserAffairesAffaireMonthDetailFilter>,
    &RecordMonths<VUVUserAffairesAffaireMonthsDetailFilter>,
    &AllMonth<VUVUserAffairesMonthDetailFilter>,
    &AllMonths<VUVUserAffairesMonthsDetailFilter>,
    &VUVRecordTarget<UserAffaire>,
    &VUVSetRecordTarget<UserAffaire>,
};

// ---------------------------------------------------------------- table

VUVUserAffectationsTable::VUVUserAffectationsTable(VUVUserPreferences& group, VUVUserAffectations& module)
    : VUVUserMonthsReportTable(group, module, module.GetRecords()), mAffectations(module),
      mTotalizer(module.GetTotaux()) {
    mTotalizer.AddListener(this, true);
}

VUVUserAffectationsTable::~VUVUserAffectationsTable() {
    mTotalizer.RemoveListener(this);
}

void VUVUserAffectationsTable::LoadRow(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                       uint16_t toYear, std::vector<ExtMontantSet>& months, ExtMontantSet& total) {
    mTotalizer.TotauxToArray(id, fromMonth, fromYear, toMonth, toYear, mItems, &total);
    VUVItemsToMonths(mItems, months);
}

double VUVUserAffectationsTable::GetTarget(short id) {
    return mAffectations.GetKind().target(mRecords, id);
}

void VUVUserAffectationsTable::SetTarget(short id, double target) {
    mAffectations.GetKind().setTarget(mRecords, id, target);
    CellsChanged();
}

CPCellViewer* VUVUserAffectationsTable::OpenCell(short row, short column, short line, bool) {
    const CellDetail d = DetailOf(line);
    CellPlace at;
    if (!PlaceOf(row, column, d, &at)) return nullptr;
    const VUVUserSharedReportKind& kind = mAffectations.GetKind();
    const bool net = !mAffectations.GetDisplayTTC();
    const TvaFilter tva = mAffectations.GetDisplayTTC() ? 2 : 0;
    if (at.record) {
        const short id = GetRows().GetHeaderID(row);
        if (at.month) return kind.recordMonth(mGroup, net, d.mask, d.kind, tva, id, at.monthOf, at.yearOf);
        if (at.period)
            return kind.recordMonths(mGroup, net, d.mask, d.kind, tva, id, d.fromMonth, d.fromYear, d.toMonth,
                                     d.toYear);
        if (at.target && mAffectations.GetShowObjectifs()) EditTarget(id);
        return nullptr;
    }
    if (at.month && at.total) return kind.allMonth(mGroup, net, d.mask, d.kind, tva, at.monthOf, at.yearOf);
    if (at.month && at.cumul)
        return kind.allMonths(mGroup, net, d.mask, d.kind, tva, d.fromMonth, d.fromYear, at.monthOf, at.yearOf);
    if (at.total && at.period)
        return kind.allMonths(mGroup, net, d.mask, d.kind, tva, d.fromMonth, d.fromYear, d.toMonth, d.toYear);
    return nullptr;
}

void VUVUserAffectationsTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVTotauxMessage && sender == static_cast<CPBroadcaster*>(&mTotalizer)) {
        // Any moved total redraws the table once.
        if (code == kVUVTotauxReset)
            CellsCleared();
        else if (code == kVUVTotauxPreloaded || code == kVUVTotalizerCompteChanged ||
                 code == kVUVTotalizerCellChanged)
            CellsChanged();
        return;
    }
    // The group's own totals engine has nothing of the allocations.
    if (broadcastClass == kVUVTotauxMessage) return;
    VUVUserMonthsReportTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- module

VUVUserAffectations::VUVUserAffectations(VUVUserPreferences& group, bool mainWindow,
                                         const VUVUserSharedReportKind& kind, CPResourceSet* rows)
    : VUVUserMonthsReport(group, kind.field.module, kind.moduleID, kind.slot, mainWindow,
                          rows ? *rows : *kind.field.groupSet(group), kind.upkeep),
      mKind(kind), mTotaux(group, kind.read(group).display_ttc != 0, kind.field), mTable(group, *this) {
    TakeSettings(kind.read(group));
}

VUVUserAffectations::~VUVUserAffectations() {
    DropOwnView();
    SaveSettingsIfRegistered();
}

void VUVUserAffectations::GetPrefs(VUVCompteAffectationsPrefs* prefs) {
    static_cast<VUVPeriodModuleTTCPrefs&>(*prefs) = mPrefs;
}

void VUVUserAffectations::WriteSettings() {
    mKind.write(GetUserPrefs(), SettingsToWrite());
}

void VUVUserAffectations::IUserAffectations(CPWindow* window) {
    IUserMonthsReport(window, mKind.titleIndex);
    SetDisplayTTC(mPrefs.display_ttc != 0);
    UpdateWindowTitle();
}

void VUVUserAffectations::SetDisplayTTC(bool ttc) {
    mPrefs.display_ttc = ttc;
    mTotaux.SetTotalTTC(ttc);
    UpdateWindowTitle();
}

void VUVUserAffectations::UpdateWindowTitle() {
    CPWindow* window = GetWindow();
    if (!window) return;
    unsigned char title[256] = {0}, name[256] = {0}, suffix[256] = {0};
    CPString(kVUVModuleTitleStrings, mKind.titleIndex).GetString(title);
    GetUserPrefs().GetName(name);
    CPStrInsertName(title, 1, name);
    CPString(kVUVAffectationsVATStrings, GetDisplayTTC() ? kVUVAffectationsTTCIndex : kVUVAffectationsHTIndex)
        .GetString(suffix);
    CPStrConcat(title, CPString(" - "));
    CPStrConcat(title, suffix);
    window->SetName(title);
}

bool VUVUserAffectations::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVAffectationsHTCommand:
    case kVUVAffectationsTTCCommand:
        *enabled = true;
        if (checked) *checked = GetDisplayTTC() == (command == kVUVAffectationsTTCCommand);
        return true;
    case kVUVAffectationsShowCommand:
        // Checked while in front; the group still answers for it.
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    default: return VUVUserMonthsReport::GetCommandState(command, enabled, checked);
    }
}

bool VUVUserAffectations::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVAffectationsHTCommand: SetDisplayTTC(false); return true;
    case kVUVAffectationsTTCCommand: SetDisplayTTC(true); return true;
    default: return VUVUserMonthsReport::DoCommand(command);
    }
}

VUVModule* VUVShowUserAffectations(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserAffectations(), [&] { return new VUVUserAffectations(group, true); }, [](VUVUserAffectations& module) { module.IUserAffectations(nullptr); });
}

// ---------------------------------------------------------------- deals

VUVUserAffaires::VUVUserAffaires(VUVUserPreferences& group, bool registered)
    : VUVUserAffectations(group, registered, kVUVUserAffairesKind) {}

bool VUVUserAffaires::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVAffectationsShowCommand) return false;
    return VUVUserAffectations::GetCommandState(command, enabled, checked);
}
