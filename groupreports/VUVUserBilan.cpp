#include "groupreports/VUVUserBilan.h"

#include "mainwindow/VUVCompteAnalysis.h"
#include "core/CPDates.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVUserAffectations.h"
#include "platform/Clock.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

const VUVUserReportRecords kCategoriesUpkeep{kVUVUserBilanStrings, kVUVUserBilanPrefsPane,
                                             &VUVUserPreferences::CategorieIsUsed,
                                             &VUVUserPreferences::RenameCategorie,
                                             &VUVUserPreferences::ChangeCategorie};

constexpr uint32_t kModuleTypes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
constexpr uint32_t kShowCommands[4] = {kVUVBilanResultatShowCommand, kVUVBilanDepensesShowCommand,
                                       kVUVBilanRecettesShowCommand, kVUVBilanEpargneShowCommand};

TypeOfCategorie CategorieTypeOf(TypeOfBilan kind) {
    return TypeOfCategorie(kind >= 3 ? 3 : kind);
}

} // namespace

CPResourceSet_T<Categorie>* VUVUserCategoriesOf(VUVUserPreferences& group) {
    return dynamic_cast<CPResourceSet_T<Categorie>*>(group.GetCategories());
}

// ---------------------------------------------------------------- table

VUVUserBilanTable::VUVUserBilanTable(VUVUserPreferences& group, VUVUserBilan& module,
                                     CPResourceSet_T<Categorie>& categories)
    : VUVUserMonthsReportTable(group, module, categories), mBilan(module), mCategories(categories) {}

bool VUVUserBilanTable::TotauxConcernMe(uint32_t code) {
    return code == kVUVTotauxPreloaded || code == kVUVTotauxCompteLoaded || code == kVUVTotauxCategorieChanged;
}

void VUVUserBilanTable::LoadRow(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                                std::vector<ExtMontantSet>& months, ExtMontantSet& total) {
    months.clear();
    total.Clear();
    if (!mTotaux) return;
    mTotaux->CategoriesTotauxToArray(id, fromMonth, fromYear, toMonth, toYear, mItems, &total);
    VUVItemsToMonths(mItems, months);
}

double VUVUserBilanTable::GetTarget(short id) {
    if (!mCategories.ResourceExists(id)) return 0;
    Categorie record;
    mCategories.GetResource(id, &record);
    return record.objectif;
}

void VUVUserBilanTable::SetTarget(short id, double target) {
    Categorie record;
    mCategories.GetResource(id, &record);
    record.objectif = target;
    mCategories.SetResource(id, record);
    CellsChanged();
}

CPCellViewer* VUVUserBilanTable::OpenCell(short row, short column, short line, bool) {
    const CellDetail d = DetailOf(line);
    CellPlace at;
    if (!PlaceOf(row, column, d, &at)) return nullptr;
    // Amounts net of VAT, as the totals are.
    constexpr bool net = true;
    constexpr TvaFilter tva = 0;
    if (at.record) {
        const short id = GetRows().GetHeaderID(row);
        if (at.month)
            return new VUVReportCellFilter<VUVUserBilanCatMonthDetailFilter>(mGroup, net, d.mask, d.kind, id,
                                                                             at.monthOf, at.yearOf, tva);
        if (at.period)
            return new VUVReportCellFilter<VUVUserBilanCatMonthsDetailFilter>(
                mGroup, net, d.mask, d.kind, id, d.fromMonth, d.fromYear, d.toMonth, d.toYear, tva);
        if (at.target && mBilan.GetShowObjectifs()) EditTarget(id);
        return nullptr;
    }
    const TypeOfCategorie type = CategorieTypeOf(mBilan.GetKind());
    if (at.month && at.total)
        return new VUVReportCellFilter<VUVUserBilanCatsMonthDetailFilter>(mGroup, net, d.mask, d.kind, type,
                                                                          at.monthOf, at.yearOf, tva);
    if (at.month && at.cumul)
        return new VUVReportCellFilter<VUVUserBilanCatsMonthsDetailFilter>(mGroup, net, d.mask, d.kind, d.fromMonth,
                                                                           d.fromYear, at.monthOf, at.yearOf, type,
                                                                           tva);
    if (at.total && at.period)
        return new VUVReportCellFilter<VUVUserBilanCatsMonthsDetailFilter>(
            mGroup, net, d.mask, d.kind, d.fromMonth, d.fromYear, d.toMonth, d.toYear, type, tva);
    return nullptr;
}

// ---------------------------------------------------------------- module

VUVPeriodModuleTTCPrefs VUVUserBilan::ReadSettings(VUVUserPreferences& group, TypeOfBilan kind) {
    VUVCompteBilanPrefs stored;
    group.GetPrefs(kind, &stored);
    VUVPeriodModuleTTCPrefs prefs;
    prefs.devise = stored.devise;
    prefs.showPrevu = stored.showPrevu;
    prefs.showEngage = stored.showEngage;
    prefs.showPointe = stored.showPointe;
    prefs.showCumul = stored.showCumul;
    prefs.showObjectifs = stored.showObjectifs;
    prefs.displayMode = stored.displayMode;
    prefs.period = stored.period;
    return prefs;
}

VUVUserBilan::VUVUserBilan(VUVUserPreferences& group, TypeOfBilan kind, CPResourceSet_T<Categorie>& categories,
                           bool registered)
    : VUVUserMonthsReport(group, kModuleBilan, kVUVUserBilanModuleID,
                          short(kVUVUserBilanModule + std::min<int>(kind, 3)), registered, categories,
                          kCategoriesUpkeep),
      mKind(kind), mCategories(categories), mTable(group, *this, categories) {
    TakeSettings(ReadSettings(group, kind));
}

VUVUserBilan::~VUVUserBilan() {
    DropOwnView();
    SaveSettingsIfRegistered();
}

void VUVUserBilan::GetPrefs(VUVCompteBilanPrefs* prefs) {
    const VUVPeriodModuleTTCPrefs live = mPrefs;
    prefs->devise = live.devise;
    prefs->showPrevu = live.showPrevu;
    prefs->showEngage = live.showEngage;
    prefs->showPointe = live.showPointe;
    prefs->showCumul = live.showCumul;
    prefs->showObjectifs = live.showObjectifs;
    prefs->displayMode = live.displayMode;
    prefs->period = live.period;
}

void VUVUserBilan::WriteSettings() {
    VUVCompteBilanPrefs prefs;
    const VUVPeriodModuleTTCPrefs live = SettingsToWrite();
    GetPrefs(&prefs);
    prefs.period = live.period;
    GetUserPrefs().SetPrefs(mKind, prefs);
}

void VUVUserBilan::IUserBilan(CPWindow* window) {
    if (VUVTotaux* totaux = GetUserPrefs().GetUserTotaux(); totaux && !totaux->IsBilanLoaded()) totaux->LoadBilan();
    IUserMonthsReport(window, short(kVUVUserBilanTitleIndex + std::min<int>(mKind, 3)));
    CheckCategories();
    SetDisplayMode(mPrefs.displayMode);
}

void VUVUserBilan::CheckCategories() {
    VUVTotaux* totaux = GetUserPrefs().GetUserTotaux();
    if (!totaux) return;
    std::vector<short> ids;
    for (short n = 1, count = mCategories.GetResourcesCount(); n <= count; ++n)
        ids.push_back(mCategories.GetNthResource(n, true));
    VUVTypeUntypedCategories(*totaux, mCategories, ids);
}

uint32_t VUVUserBilan::GetModuleType() {
    return kModuleTypes[std::min<int>(mKind, 3)];
}

bool VUVUserBilan::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    for (TypeOfBilan kind = 0; kind < 4; ++kind) {
        if (command != kShowCommands[kind]) continue;
        // Enabled in the report of that kind, checked while in front; the group answers on.
        const bool on = kind == std::min<int>(mKind, 3);
        *enabled = on;
        if (checked) *checked = on && GetWindow() && GetWindow()->IsInFront();
        return false;
    }
    return VUVUserMonthsReport::GetCommandState(command, enabled, checked);
}

// ---------------------------------------------------------------- kinds

VUVUserSubBilan::VUVUserSubBilan(VUVUserPreferences& group, TypeOfBilan kind, bool registered)
    : std::unique_ptr<VUVUserBilanCategories>(
          std::make_unique<VUVUserBilanCategories>(*VUVUserCategoriesOf(group), CategorieTypeOf(kind))),
      VUVUserBilan(group, kind, **static_cast<std::unique_ptr<VUVUserBilanCategories>*>(this), registered) {}

VUVModule* VUVShowUserBilan(VUVUserPreferences& group, TypeOfBilan kind) {
    if (kind > 3 || !VUVUserCategoriesOf(group)) return nullptr;
    return VUVShowUserModule(
        group.GetUserBilan(kind),
        [&]() -> VUVUserBilan* {
            return kind == 0 ? new VUVUserBilan(group, 0, *VUVUserCategoriesOf(group), true)
                             : new VUVUserSubBilan(group, kind, true);
        },
        [](VUVUserBilan& bilan) { bilan.IUserBilan(nullptr); });
}
