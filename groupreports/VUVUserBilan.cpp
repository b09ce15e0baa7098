#include "groupreports/VUVUserBilan.h"

#include "core/CPDates.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVUserAffectations.h"
#include "platform/Clock.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

enum : short { kTotalColumn = 1, kMoyenneColumn = 2, kObjectifColumn = 3 };

const VUVUserReportRecords kCategoriesUpkeep{kVUVUserBilanStrings, kVUVUserBilanPrefsPane,
                                             &VUVUserPreferences::CategorieIsUsed,
                                             &VUVUserPreferences::RenameCategorie,
                                             &VUVUserPreferences::ChangeCategorie};

constexpr uint32_t kModuleTypes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
constexpr uint32_t kShowCommands[4] = {kVUVBilanResultatShowCommand, kVUVBilanDepensesShowCommand,
                                       kVUVBilanRecettesShowCommand, kVUVBilanEpargneShowCommand};

void MonthOfColumn(short column, uint16_t m0, uint16_t y0, uint16_t* month, uint16_t* year) {
    const int32_t n = int32_t(m0) - 1 + column - 1;
    *month = uint16_t(n % 12 + 1);
    *year = uint16_t(y0 + n / 12);
}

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
    months.resize(mItems.GetNumItems());
    for (uint32_t i = 1; i <= mItems.GetNumItems(); ++i) {
        CatTotalItem item;
        mItems.GetArrayItem(i, item);
        months[i - 1] = item.montant;
    }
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
    // Amounts net of VAT, as the totals are.
    constexpr bool net = true;
    constexpr TvaFilter tva = 0;
    const short records = GetNbOfRecords(), months = GetNbOfMonths();
    const bool monthColumn = column >= 1 && column <= months;
    const bool period = column == months + kTotalColumn || column == months + kMoyenneColumn;
    if (row >= 1 && row <= records) {
        const short id = GetRows().GetHeaderID(row);
        if (monthColumn) {
            uint16_t month = 0, year = 0;
            short unused = 0;
            if (!CellToData(row, column, d.yearsBack, &month, &year, &unused)) return nullptr;
            return new VUVReportCellFilter<VUVUserBilanCatMonthDetailFilter>(mGroup, net, d.mask, d.kind, id, month,
                                                                             year, tva);
        }
        if (period)
            return new VUVReportCellFilter<VUVUserBilanCatMonthsDetailFilter>(
                mGroup, net, d.mask, d.kind, id, d.fromMonth, d.fromYear, d.toMonth, d.toYear, tva);
        if (column == months + kObjectifColumn && mBilan.GetShowObjectifs()) EditTarget(id);
        return nullptr;
    }
    const bool total = row == records + 1, cumul = row == records + 2;
    if (!total && !cumul) return nullptr;
    const TypeOfCategorie type = CategorieTypeOf(mBilan.GetKind());
    if (monthColumn) {
        uint16_t month = 0, year = 0;
        MonthOfColumn(column, d.fromMonth, d.fromYear, &month, &year);
        if (total)
            return new VUVReportCellFilter<VUVUserBilanCatsMonthDetailFilter>(mGroup, net, d.mask, d.kind, type,
                                                                              month, year, tva);
        return new VUVReportCellFilter<VUVUserBilanCatsMonthsDetailFilter>(mGroup, net, d.mask, d.kind, d.fromMonth,
                                                                           d.fromYear, month, year, type, tva);
    }
    if (total && period)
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
    PlatformDateTime now;
    PlatformSecondsToDate(CPGetDate(), now);
    // The 24 months that end with the one before the current month.
    CPMonthPeriod span(uint16_t(now.month), uint16_t(now.year - 2), uint16_t(now.month), uint16_t(now.year));
    span.SetNbOfMonths(24);
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    span.GetBeginMonthYear(m0, y0);
    span.GetEndMonthYear(m1, y1);
    std::vector<short> untyped;
    for (short n = 1, count = mCategories.GetResourcesCount(); n <= count; ++n) {
        const short id = mCategories.GetNthResource(n, true);
        Categorie record;
        mCategories.GetResource(id, &record);
        if (record.type == 0) untyped.push_back(id);
    }
    for (short id : untyped) {
        CPArray_T<CatTotalItem> items;
        ExtMontantSet total;
        totaux->CategoriesTotauxToArray(id, m0, y0, m1, y1, items, &total);
        Categorie record;
        mCategories.GetResource(id, &record);
        record.type = double(total) > 0 ? 2 : 1;
        mCategories.SetResource(id, record);
    }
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
