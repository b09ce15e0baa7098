#include "business/VUVUserTiersDetailFilters.h"

#include "account/VUVCompte.h"
#include "business/VUVUserTiersSets.h"
#include "core/CPElision.h"
#include "core/CPString.h"
#include "records/Operation.h"
#include "records/UserCompte.h"

const VUVUserSharedField kVUVUserTiersField{
    [](VUVUserPreferences& group) -> CPResourceSet* { return group.GetTiers(); },
    [](VUVCompteServices& compte) -> CPResourceSet* { return compte.GetTiers(); },
    [](const Operation& op) { return short(op.tiers); },
    [](const SousOperation& line) { return short(line.tiers); },
    kVUVModuleTiers,
};

VUVUserTypeOfTiersFilterAddOn::VUVUserTypeOfTiersFilterAddOn(VUVUserPreferences& group, TypeOfTiers kind)
    : mGroup(&group), mKind(kind) {}

unsigned char* VUVUserTypeOfTiersFilterAddOn::AddToFilterName(unsigned char* title) {
    // The dashboard's row of the kind: clients, suppliers, associates, others, all.
    short index = 0;
    switch (mKind) {
    case kTiersClient: index = 6; break;
    case kTiersFournisseur: index = 7; break;
    case kTiersAssocie: index = 8; break;
    case kTiersAutre: index = 9; break;
    case 0: index = 10; break;
    default: return title;
    }
    unsigned char text[256];
    CPStrCopy(CPString{kVUVTiersKindStrings, index}, text);
    return VUVAppendFilterText(title, text);
}

TypeOfTiers VUVUserTypeOfTiersFilterAddOn::GroupKind(VUVUserPreferences& group, VUVCompte& compte, short tiers) {
    CPResourceSet* accountSet = compte.GetTiers();
    CPResourceSet* groupSet = group.GetTiers();
    if (tiers == 0 || !accountSet || !groupSet || !accountSet->ResourceExists(tiers)) return 0;
    Str255 name = {};
    accountSet->GetResourceName(tiers, name);
    const short id = name[0] == 0 ? short(0) : VUVFindUserRecord(groupSet, name);
    UserTiers record;
    if (id == 0 || !groupSet->ReadResource(id, &record, sizeof record)) return 0;
    return record.type;
}

bool VUVUserTypeOfTiersFilterAddOn::Concerned(VUVCompte& compte, short tiers) {
    if (tiers == 0) return false;
    // Every line with a third party, as the dashboard's total of them counts it.
    if (mKind == 0) return true;
    return GroupKind(*mGroup, compte, tiers) == mKind;
}

bool VUVUserTypeOfTiersFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return Concerned(compte, op.tiers);
}

bool VUVUserTypeOfTiersFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation&, int32_t,
                                                             SousOperation& sousOp) {
    return Concerned(compte, sousOp.tiers);
}

VUVUserTiersAllTiersMonthDetailFilter::VUVUserTiersAllTiersMonthDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    TypeOfTiers kind, uint16_t month, uint16_t year, ModuleGlobal module)
    : VUVAddOnDetailFilter_T(group, kind, module, tvaSplit, true, statusMask, montantType, month, year,
                             tvaFilter) {}

VUVUserTiersAllTiersMonthsDetailFilter::VUVUserTiersAllTiersMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TypeOfTiers kind,
    ModuleGlobal module)
    : VUVAddOnDetailFilter_T(group, kind, module, tvaSplit, true, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {}

namespace {

// Planned only, every amount, net and VAT, whole operations.
constexpr short kPrevuOnly = 1;
constexpr MontantType kAllAmounts = 2;
constexpr TvaFilter kNetAndTva = 2;
enum : short { kEncoursTiersKind = 32, kEncoursFournisseursKind = 34 };
enum : short { kTiersShownColumn = 24, kMontantSortColumn = 2 };
enum : short { kEncoursStrings = 627, kEncoursClientsIndex = 8, kEncoursFournisseursIndex = 9 };

} // namespace

VUVUserEncoursTiersDetailFilter::VUVUserEncoursTiersDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                                 TypeOfTiers kind)
    : VUVUserTypeOfTiersFilterAddOn(group, kind),
      VUVUserModuleDetailFilter(group, module, false, false, kPrevuOnly, kAllAmounts, kNetAndTva) {
    VUVDetailFilter::mKind = kind == kTiersFournisseur ? kEncoursFournisseursKind : kEncoursTiersKind;
    SetFilterAddOn(*this);
    SetShowColumn(kTiersShownColumn);
    SetSortColumn(kMontantSortColumn);
}

unsigned char* VUVUserEncoursTiersDetailFilter::GetName(unsigned char* name) {
    const short index = VUVUserTypeOfTiersFilterAddOn::mKind == kTiersFournisseur ? kEncoursFournisseursIndex
                                                                                  : kEncoursClientsIndex;
    Str255 owner;
    CPString(kEncoursStrings, index).GetString(name);
    CPStrInsertName(name, 1, GetOwnerName(owner));
    return name;
}

VUVUserTiersTiersDetailFilter::VUVUserTiersTiersDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                             bool tvaSplit, bool sousOps, short statusMask,
                                                             MontantType montantType, TvaFilter tvaFilter, short tiers)
    : VUVUserAffectationFilter_T(group, tiers, module, tvaSplit, sousOps, statusMask, montantType, tvaFilter) {
    mKind = kDetailFilterUserTiers;
}

VUVUserTiersTiersMonthDetailFilter::VUVUserTiersTiersMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                       short statusMask, MontantType montantType,
                                                                       TvaFilter tvaFilter, short tiers,
                                                                       uint16_t month, uint16_t year)
    : VUVUserAffectationFilter_T(group, tiers, kVUVModuleTiers, tvaSplit, true, statusMask, montantType, month, year,
                                 tvaFilter) {
    mKind = kDetailFilterUserTiers;
}

VUVUserTiersTiersMonthsDetailFilter::VUVUserTiersTiersMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short tiers, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserAffectationFilter_T(group, tiers, kVUVModuleTiers, tvaSplit, true, statusMask, montantType, firstMonth,
                                 firstYear, lastMonth, lastYear, tvaFilter) {
    mKind = kDetailFilterUserTiers;
}

namespace {

// Planned, committed and reconciled; by date.
constexpr short kAllStatus = 7;
constexpr short kDateColumn = 2;

} // namespace

VUVUserCompteCourantDetailFilter::VUVUserCompteCourantDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                                   short tiers)
    : VUVUserTiersTiersDetailFilter(group, module, false, true, kAllStatus, kAllAmounts, kNetAndTva, tiers) {
    mKind = kDetailFilterUserCompteCourant;
    SetSortColumn(kDateColumn);
}
