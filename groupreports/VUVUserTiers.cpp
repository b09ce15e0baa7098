#include "groupreports/VUVUserTiers.h"

#include "business/VUVUserTiersDetailFilters.h"
#include "business/VUVUserTiersHandler.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPException.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"

namespace {

// The cells' filters: one third party in a month or a range of months, every third
// party of the kind in a month or a range.
CPCellViewer* TiersMonth(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, short id,
                         uint16_t month, uint16_t year) {
    return new VUVReportCellFilter<VUVUserTiersTiersMonthDetailFilter>(group, net, mask, kind, tva, id, month, year);
}
CPCellViewer* TiersMonths(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, short id,
                          uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1) {
    return new VUVReportCellFilter<VUVUserTiersTiersMonthsDetailFilter>(group, net, mask, kind, tva, id, m0, y0, m1,
                                                                        y1);
}
template <TypeOfTiers K>
CPCellViewer* AllMonth(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva,
                       uint16_t month, uint16_t year) {
    return new VUVReportCellFilter<VUVUserTiersAllTiersMonthDetailFilter>(group, net, mask, kind, tva, K, month,
                                                                          year);
}
template <TypeOfTiers K>
CPCellViewer* AllMonths(VUVUserPreferences& group, bool net, short mask, MontantType kind, TvaFilter tva, uint16_t m0,
                        uint16_t y0, uint16_t m1, uint16_t y1) {
    return new VUVReportCellFilter<VUVUserTiersAllTiersMonthsDetailFilter>(group, net, mask, kind, tva, m0, y0, m1,
                                                                           y1, K);
}

// The four kinds keep one settings record.
VUVPeriodModuleTTCPrefs Read(VUVUserPreferences& group) {
    VUVUserTiersPrefs prefs;
    group.GetPrefs(&prefs);
    return prefs;
}
void Write(VUVUserPreferences& group, const VUVPeriodModuleTTCPrefs& settings) {
    VUVUserTiersPrefs prefs;
    static_cast<VUVPeriodModuleTTCPrefs&>(prefs) = settings;
    group.SetPrefs(prefs);
}

template <TypeOfTiers K> VUVUserSharedReportKind Kind() {
    return VUVUserSharedReportKind{
        kVUVUserTiersField,
        kVUVUserTiersModuleID,
        short(kVUVUserTiersModule + K),
        short(kVUVUserClientsTitleIndex + K - 1),
        {kVUVUserTiersStrings, kVUVUserTiersPrefsPane, &VUVUserPreferences::TiersIsUsed,
         &VUVUserPreferences::RenameTiers, &VUVUserPreferences::ChangeTiers},
        &Read,
        &Write,
        &TiersMonth,
        &TiersMonths,
        &AllMonth<K>,
        &AllMonths<K>,
        &VUVRecordTarget<UserTiers>,
        &VUVSetRecordTarget<UserTiers>,
    };
}

const VUVUserSharedReportKind kClients = Kind<kTiersClient>();
const VUVUserSharedReportKind kFournisseurs = Kind<kTiersFournisseur>();
const VUVUserSharedReportKind kEmployes = Kind<kTiersSalarie>();
const VUVUserSharedReportKind kAutres = Kind<kTiersAutre>();

// The partners have no table by month.
const VUVUserSharedReportKind& KindOf(TypeOfTiers kind) {
    const VUVUserSharedReportKind* found = VUVUserTiersReportKind(kind);
    if (!found) throw CPException(kParamErr);
    return *found;
}

} // namespace

const VUVUserSharedReportKind* VUVUserTiersReportKind(TypeOfTiers kind) {
    switch (kind) {
    case kTiersClient: return &kClients;
    case kTiersFournisseur: return &kFournisseurs;
    case kTiersSalarie: return &kEmployes;
    case kTiersAutre: return &kAutres;
    default: return nullptr;
    }
}

VUVUserTiersRows::VUVUserTiersRows(VUVUserPreferences& group, TypeOfTiers kind) {
    CPResourceSet* tiers = group.GetTiers();
    // A group without third parties has no table of them.
    if (!tiers) throw CPException(kParamErr);
    mKindSet = std::make_unique<VUVUserTiersKindSet>(*tiers, kind);
}

VUVUserTiersRows::~VUVUserTiersRows() = default;

CPResourceSet* VUVUserTiersRows::RowsSet() const { return mKindSet.get(); }

VUVUserTiers::VUVUserTiers(VUVUserPreferences& group, bool registered, TypeOfTiers kind)
    : VUVUserTiersRows(group, kind), VUVUserAffectations(group, registered, KindOf(kind), RowsSet()),
      mTiersKind(kind) {}

bool VUVUserTiers::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVAffectationsShowCommand) return false;
    return VUVUserAffectations::GetCommandState(command, enabled, checked);
}

VUVUserClients::VUVUserClients(VUVUserPreferences& group, bool registered)
    : VUVUserSubTiers(group, registered, kTiersClient) {}

VUVUserFournisseurs::VUVUserFournisseurs(VUVUserPreferences& group, bool registered)
    : VUVUserSubTiers(group, registered, kTiersFournisseur) {}

VUVUserEmployes::VUVUserEmployes(VUVUserPreferences& group, bool registered)
    : VUVUserSubTiers(group, registered, kTiersSalarie) {}

VUVUserAutresTiers::VUVUserAutresTiers(VUVUserPreferences& group, bool registered)
    : VUVUserSubTiers(group, registered, kTiersAutre) {}
