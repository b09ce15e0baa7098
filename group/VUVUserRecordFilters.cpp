#include "group/VUVUserRecordFilters.h"

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "account/VUVCompte.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"

namespace {

// The accounts ticked for the allocation tables (the balances' flag of the list).
constexpr ModuleGlobal kAffectationsModule = kModuleAffectations;

void ReadName(CPResourceSet* set, short id, unsigned char* name) {
    name[0] = 0;
    if (set && id != 0 && set->ResourceExists(id)) set->GetResourceName(id, name);
}

} // namespace

const VUVUserSharedField kVUVUserAffectationField{
    [](VUVUserPreferences& group) -> CPResourceSet* { return group.GetAffectations(); },
    [](VUVCompteServices& compte) { return compte.GetAffectations(); },
    [](const Operation& op) { return short(op.affectation); },
    [](const SousOperation& line) { return short(line.affectation); },
    kAffectationsModule,
};

const VUVUserSharedField kVUVUserAffaireField{
    [](VUVUserPreferences& group) -> CPResourceSet* { return group.GetAffaires(); },
    [](VUVCompteServices& compte) { return compte.GetAffaires(); },
    [](const Operation& op) { return short(op.affaire); },
    [](const SousOperation& line) { return short(line.affaire); },
    kModuleAffaires,
};

VUVUserAffectationFilterAddOn::VUVUserAffectationFilterAddOn(VUVUserPreferences& group, short affectation,
                                                             const VUVUserSharedField& field)
    : mGroup(&group), mField(field), mAffectations(field.groupSet(group)), mAffectation(affectation) {
    ReadName(mAffectations, mAffectation, mName);
    if (mAffectations) mAffectations->AddListener(this, true);
}

VUVUserAffectationFilterAddOn::VUVUserAffectationFilterAddOn(VUVUserPreferences& group, bool sansAffectation,
                                                             const VUVUserSharedField& field)
    : mGroup(&group), mField(field), mAffectations(field.groupSet(group)), mAll(true),
      mSansAffectation(sansAffectation) {
    if (mAffectations) mAffectations->AddListener(this, true);
}

VUVUserAffectationFilterAddOn::~VUVUserAffectationFilterAddOn() {
    if (mAffectations) mAffectations->RemoveListener(this);
}

unsigned char* VUVUserAffectationFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mAll || mAffectation == 0) return title;
    return VUVAppendFilterText(title, mName);
}

void VUVUserAffectationFilterAddOn::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    // Renamed or removed: the name of the id is read again.
    if (broadcastClass != kCPResourceSetMessage || mAll || mAffectation == 0 || !mAffectations ||
        sender != static_cast<CPBroadcaster*>(mAffectations))
        return;
    ReadName(mAffectations, mAffectation, mName);
}

bool VUVUserAffectationFilterAddOn::Concerned(VUVCompte& compte, short affectation) {
    if (mAll) return mSansAffectation || affectation != 0;
    if (affectation == 0) return mAffectation == 0;
    if (mName[0] == 0) return false;
    // Each account numbers its own allocations: they meet the group's by name.
    unsigned char name[256];
    ReadName(mField.compteSet(static_cast<VUVCompteServices&>(compte)), affectation, name);
    return name[0] != 0 && CPEqualString(name, mName, false);
}

bool VUVUserAffectationFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return Concerned(compte, mField.ofOperation(op));
}

bool VUVUserAffectationFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation&, int32_t,
                                                             SousOperation& sousOp) {
    return Concerned(compte, mField.ofLine(sousOp));
}

short VUVFindUserAffectation(VUVUserPreferences& group, const unsigned char* name) {
    return VUVFindUserRecord(group.GetAffectations(), name);
}

short VUVFindUserRecord(CPResourceSet* set, const unsigned char* name) {
    if (!set || !name || name[0] == 0) return 0;
    if (set->ResourceExists(name)) return set->GetResourceID(name);
    // Only a name the group lacks as it stands is compared with each of the group's.
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Str255 own;
        set->GetResourceName(id, own);
        if (CPEqualString(own, name, false)) return id;
    }
    return 0;
}

// ---------------------------------------------------------------- filters

VUVUserAffectationDetailFilter::VUVUserAffectationDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                               short statusMask, MontantType montantType,
                                                               TvaFilter tvaFilter, short affectation)
    : VUVUserAffectationFilter_T(group, affectation, kAffectationsModule, tvaSplit, true, statusMask, montantType,
                                 tvaFilter) {}

VUVUserAffectationsAffectationMonthDetailFilter::VUVUserAffectationsAffectationMonthDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affectation, uint16_t month, uint16_t year)
    : VUVUserAffectationFilter_T(group, affectation, kAffectationsModule, tvaSplit, true, statusMask, montantType,
                                 month, year, tvaFilter) {}

VUVUserAffectationsAffectationMonthsDetailFilter::VUVUserAffectationsAffectationMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affectation, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserAffectationFilter_T(group, affectation, kAffectationsModule, tvaSplit, true, statusMask, montantType,
                                 firstMonth, firstYear, lastMonth, lastYear, tvaFilter) {}

VUVUserAffectationsMonthDetailFilter::VUVUserAffectationsMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                           short statusMask,
                                                                           MontantType montantType,
                                                                           TvaFilter tvaFilter, bool sansAffectation,
                                                                           uint16_t month, uint16_t year)
    : VUVUserAffectationFilter_T(group, sansAffectation, kAffectationsModule, tvaSplit, true, statusMask,
                                 montantType, month, year, tvaFilter) {}

VUVUserAffectationsMonthsDetailFilter::VUVUserAffectationsMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    bool sansAffectation, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserAffectationFilter_T(group, sansAffectation, kAffectationsModule, tvaSplit, true, statusMask,
                                 montantType, firstMonth, firstYear, lastMonth, lastYear, tvaFilter) {}

VUVUserAffaireDetailFilter::VUVUserAffaireDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                       short statusMask, MontantType montantType,
                                                                       TvaFilter tvaFilter, short affaire)
    : VUVUserAffectationFilter_T(group, affaire, kModuleAffaires, tvaSplit, true, statusMask, montantType, tvaFilter) {}

VUVUserAffairesAffaireMonthDetailFilter::VUVUserAffairesAffaireMonthDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affaire, uint16_t month, uint16_t year)
    : VUVUserAffectationFilter_T(group, affaire, kModuleAffaires, tvaSplit, true, statusMask, montantType, month, year,
                             tvaFilter) {}

VUVUserAffairesAffaireMonthsDetailFilter::VUVUserAffairesAffaireMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affaire, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserAffectationFilter_T(group, affaire, kModuleAffaires, tvaSplit, true, statusMask, montantType, firstMonth,
                             firstYear, lastMonth, lastYear, tvaFilter) {}

VUVUserAffairesMonthDetailFilter::VUVUserAffairesMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                   short statusMask, MontantType montantType,
                                                                   TvaFilter tvaFilter, bool sansAffaire,
                                                                   uint16_t month, uint16_t year)
    : VUVUserAffectationFilter_T(group, sansAffaire, kModuleAffaires, tvaSplit, true, statusMask, montantType, month,
                             year, tvaFilter) {}

VUVUserAffairesMonthsDetailFilter::VUVUserAffairesMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    bool sansAffaire, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserAffectationFilter_T(group, sansAffaire, kModuleAffaires, tvaSplit, true, statusMask, montantType,
                             firstMonth, firstYear, lastMonth, lastYear, tvaFilter) {}

VUVUserFamilleDetailFilter::VUVUserFamilleDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                       MontantType montantType, TvaFilter tvaFilter, short famille)
    : VUVUserFamilleAddOn(group, famille),
      VUVUserModuleDetailFilter(group, kModuleComptes, tvaSplit, true, statusMask, montantType, tvaFilter) {
    mKind = kDetailFilterUserFamille;
    SetFilterAddOn(*this);
}
