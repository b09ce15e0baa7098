#include "group/VUVUserDetailFilters.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailFilterAddOn.h"
#include "account/VUVDetailWindows.h"
#include "app/VUVContainer.h"
#include "core/CPElision.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVDeviseCoeff.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordFilters.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTauxTVAFilters.h"
#include "records/Operation.h"
#include "records/VUVCompteDisplaySets.h"

#include <memory>

// ---------------------------------------------------------------- the group

VUVUserDetailFilter::VUVUserDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool sousOps, short statusMask,
                                         MontantType montantType, TvaFilter tvaFilter)
    : VUVDetailFilter(tvaSplit, sousOps, statusMask, montantType, tvaFilter), mGroup(&group) {
    mKind = kDetailFilterUser;
    mShowComptes = true;
    if (gContainer) gContainer->AddListener(this, true);
    group.AddListener(this, true);
    if (CPResourceSet* devises = group.GetDevises()) devises->AddListener(this, true);
}

VUVUserDetailFilter::~VUVUserDetailFilter() = default;

unsigned char* VUVUserDetailFilter::GetOwnerName(unsigned char* name) { return mGroup->GetName(name); }

VUVUserModuleDetailFilter::VUVUserModuleDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit,
                                                     bool sousOps, short statusMask, MontantType montantType,
                                                     TvaFilter tvaFilter)
    : VUVUserDetailFilter(group, tvaSplit, sousOps, statusMask, montantType, tvaFilter), mModule(module) {}

VUVUserModuleDetailFilter::~VUVUserModuleDetailFilter() = default;

bool VUVUserModuleDetailFilter::CompteIsConcerned(VUVCompte& compte) {
    if (&compte == mPreloading) return mPreloadingConcerned;
    return mGroup->ModuleIsChecked(compte, mModule);
}

void VUVUserModuleDetailFilter::SetCurrentCompte(VUVCompte& compte) {
    mCompteDevise = compte.GetCompteDevise();
    mCompteDeviseID = mCompteDevise ? mGroup->DeviseCodeToId(mCompteDevise) : 0;
    mDeviseCoeff = MustConvert() ? mGroup->GetDeviseCoeff(mCompteDevise) : 1.0;
    mDecimals = mGroup->GetDecimals();
}

double VUVUserModuleDetailFilter::InGroupDevise(double amount) const {
    return VUVApplyDeviseCoeff(amount, mDeviseCoeff, mDecimals);
}

uint32_t VUVUserModuleDetailFilter::GetDevise(VUVCompte& compte) { return compte.GetCompteDevise(); }

VUVCompte* VUVUserModuleDetailFilter::ListedCompte(CPBroadcaster* sender) {
    auto* compte = dynamic_cast<VUVCompte*>(sender);
    if (!compte || compte->IsBeingClosed() || !CompteIsConcerned(*compte)) return nullptr;
    SetCurrentCompte(*compte);
    return compte;
}

void VUVUserModuleDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                         void* data) {
    if (broadcastClass == kVUVCompteMessage && code >= kVUVCompteOperationAdded &&
        code <= kVUVCompteSousOperationDeleted && data) {
        auto* compte = dynamic_cast<VUVCompte*>(sender);
        if (!compte || compte->IsBeingClosed() || !CompteIsConcerned(*compte)) return;
        SetCurrentCompte(*compte);
        FollowCompte(*compte, code, data);
        VUVFollowSousOperationOwner(*this, *compte, code, data);
    } else if (broadcastClass == kVUVContainerMessage && code == kVUVContainerGroupOpened && data) {
        mGroup = static_cast<VUVUserPreferences*>(data);
        mGroup->AddListener(this, true);
    } else if (broadcastClass == kVUVUserMessage) {
        if (code == kVUVUserClosing) {
            MustDie();
            return;
        }
        // Only these two codes carry an account: the group's other messages carry other data.
        if ((code != kVUVUserCompteOpened && code != kVUVUserCompteClosing) || !data) return;
        auto* compte = dynamic_cast<VUVCompte*>(static_cast<VUVUserCompteServices*>(data));
        if (!compte || !CompteIsConcerned(*compte)) return;
        if (code == kVUVUserCompteOpened) PreloadCompte(*compte);
        else UnLoadCompte(*compte);
    } else if (broadcastClass == kCPResourceSetMessage && sender == static_cast<CPBroadcaster*>(mGroup->GetDevises()) &&
               (code == kCPResourceChanged || code == kCPResourceRenamed || code == kCPResourceRemoved)) {
        if (mDetail) mDetail->Reset(), mDetail->Preload();
    }
}

void VUVUserModuleDetailFilter::Preload() {
    for (const short position : mGroup->GetComptesPositions(mModule)) {
        VUVUserCompteServices* open = nullptr;
        if (!mGroup->GetNthCompte(position, &open, false) || !open) continue;
        auto* compte = dynamic_cast<VUVCompte*>(open);
        if (compte && !compte->IsBeingClosed()) PreloadCompte(*compte);
    }
}

void VUVUserModuleDetailFilter::PreloadCompte(VUVCompte& compte) {
    SetCurrentCompte(compte);
    mPreloadingConcerned = mGroup->ModuleIsChecked(compte, mModule);
    mPreloading = &compte;
    try {
        VUVDetailFilter::PreloadCompte(compte);
    } catch (...) {
        mPreloading = nullptr;
        throw;
    }
    mPreloading = nullptr;
    compte.AddListener(this, true);
}

void VUVUserModuleDetailFilter::UnLoadCompte(VUVCompte& compte) {
    compte.RemoveListener(this);
    if (!mDetail) return;
    mDetail->Reset();
    mDetail->Preload();
}

bool VUVUserModuleDetailFilter::MustConvert() const { return mCompteDevise != 0 && mCompteDeviseID != 1; }

Operation VUVUserModuleDetailFilter::ToGroupDevise(const Operation& op) const {
    Operation copy = op;
    if (!MustConvert()) return copy;
    copy.montant = InGroupDevise(op.montant);
    copy.montantTva = InGroupDevise(op.montantTva);
    copy.montantSousOp = InGroupDevise(op.montantSousOp);
    copy.montantTvaSousOp = InGroupDevise(op.montantTvaSousOp);
    return copy;
}

MontantSet VUVUserModuleDetailFilter::ToGroupDevise(const MontantSet& values) const {
    if (!MustConvert()) return values;
    return MontantSet(InGroupDevise(values.prevu),
                      InGroupDevise(values.engage),
                      InGroupDevise(values.pointe));
}

SousOperation VUVUserModuleDetailFilter::ToGroupDevise(const SousOperation& sousOp) const {
    SousOperation copy = sousOp;
    if (!MustConvert()) return copy;
    copy.montant = InGroupDevise(sousOp.montant);
    copy.montantTva = InGroupDevise(sousOp.montantTva);
    return copy;
}

void VUVUserModuleDetailFilter::AddOperation(VUVCompte& compte, int32_t id, Operation& op, bool quiet) {
    Operation copy = ToGroupDevise(op);
    VUVUserDetailFilter::AddOperation(compte, id, copy, quiet);
}
void VUVUserModuleDetailFilter::ModifyOperation(VUVCompte& compte, int32_t id, Operation& before,
                                                Operation& after) {
    Operation b = ToGroupDevise(before), a = ToGroupDevise(after);
    VUVUserDetailFilter::ModifyOperation(compte, id, b, a);
}
void VUVUserModuleDetailFilter::DeleteOperation(VUVCompte& compte, int32_t id, Operation& op) {
    Operation copy = ToGroupDevise(op);
    VUVUserDetailFilter::DeleteOperation(compte, id, copy);
}
void VUVUserModuleDetailFilter::AddSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                                 SousOperation& sousOp, bool quiet) {
    Operation o = ToGroupDevise(op);
    SousOperation s = ToGroupDevise(sousOp);
    VUVUserDetailFilter::AddSousOperation(compte, id, o, sousOpId, s, quiet);
}
void VUVUserModuleDetailFilter::ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                                    SousOperation& before, SousOperation& after) {
    Operation o = ToGroupDevise(op);
    SousOperation b = ToGroupDevise(before), a = ToGroupDevise(after);
    VUVUserDetailFilter::ModifySousOperation(compte, id, o, sousOpId, b, a);
}
void VUVUserModuleDetailFilter::DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                                    SousOperation& sousOp) {
    Operation o = ToGroupDevise(op);
    SousOperation s = ToGroupDevise(sousOp);
    VUVUserDetailFilter::DeleteSousOperation(compte, id, o, sousOpId, s);
}

// ---------------------------------------------------------------- saved criteria

VUVUserSelectionDetailFilter::VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                           bool tvaSplit, short statusMask, MontantType montantType,
                                                           Handle* criteria, const CPDataEncoding& encoding,
                                                           const unsigned char* name)
    : VUVSelectionDetailFilter_T(kDetailFilterUserSelection, criteria, encoding, name, group, module, tvaSplit, false,
                                 statusMask, montantType, TvaFilter(2)) {
    mSousOps = mSelection->HasSousOperations();
}

VUVUserSelectionDetailFilter::VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                           bool sousOps, Handle* criteria,
                                                           const CPDataEncoding& encoding, const unsigned char* name)
    : VUVSelectionDetailFilter_T(kDetailFilterUserSelection, criteria, encoding, name, group, module, false, sousOps,
                                 short(7), MontantType(2), TvaFilter(2)) {}

VUVUserFindDetailFilter::VUVUserFindDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                                                 const CPDataEncoding& encoding, const unsigned char* name)
    : VUVUserSelectionDetailFilter(group, module, false, criteria, encoding, name) {}

VUVUserDetailDetailFilter::VUVUserDetailDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                     Handle* criteria, const CPDataEncoding& encoding,
                                                     const unsigned char* name)
    : VUVUserSelectionDetailFilter(group, module, true, criteria, encoding, name) {}

// ---------------------------------------------------------------- totals and balances

VUVUserSumDetailFilter::VUVUserSumDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                               MontantType montantType)
    : VUVUserModuleDetailFilter(group, kModuleSoldes, tvaSplit, false, statusMask, montantType, 2) {
    mKind = kDetailKindUserSum;
}

VUVUserTotalDetailFilter::VUVUserTotalDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                   MontantType montantType)
    : VUVTotalFilter_T(group, tvaSplit, statusMask, montantType) {
    mKind = kDetailKindUserTotal;
}

VUVUserSoldeDetailFilter::VUVUserSoldeDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                   MontantType montantType)
    : VUVSoldeFilter_T(group, tvaSplit, statusMask, montantType) {
    mKind = kDetailKindUserSolde;
}

VUVUserTresorDetailFilter::VUVUserTresorDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool, short statusMask,
                                                     MontantType montantType, uint32_t first, uint32_t last)
    : VUVTresorFilter_T(first, last, group, tvaSplit, statusMask, montantType) {}

VUVUserTresorDetailFilter::VUVUserTresorDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool unused,
                                                     short statusMask, MontantType montantType, uint32_t date,
                                                     bool oneDay)
    : VUVUserTresorDetailFilter(group, tvaSplit, unused, statusMask, montantType, oneDay ? date : 0, date) {}

// ---------------------------------------------------------------- months

VUVUserMonthDetailFilter::VUVUserMonthDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                   bool tvaSplit, bool sousOps, short statusMask,
                                                   MontantType montantType, uint16_t month, uint16_t year,
                                                   TvaFilter tvaFilter)
    : VUVMonthFilter_T(month, year, group, module, tvaSplit, sousOps, statusMask, montantType, tvaFilter) {
    mKind = kDetailKindUserMonth;
}

VUVUserMonthsDetailFilter::VUVUserMonthsDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                     bool tvaSplit, bool sousOps, short statusMask,
                                                     MontantType montantType, uint16_t firstMonth,
                                                     uint16_t firstYear, uint16_t lastMonth,
                                                     uint16_t lastYear, TvaFilter tvaFilter)
    : VUVMonthsFilter_T(firstMonth, firstYear, lastMonth, lastYear, group, module, tvaSplit, sousOps,
                        statusMask, montantType, tvaFilter) {
    mKind = kDetailKindUserMonths;
}

VUVUserBilanMonthDetailFilter::VUVUserBilanMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                             short statusMask, MontantType montantType,
                                                             uint16_t month, uint16_t year, TvaFilter tvaFilter)
    : VUVUserMonthDetailFilter(group, kModuleBilan, tvaSplit, true, statusMask, montantType, month, year, tvaFilter) {}

VUVUserBilanMonthsDetailFilter::VUVUserBilanMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                               short statusMask, MontantType montantType,
                                                               uint16_t firstMonth, uint16_t firstYear,
                                                               uint16_t lastMonth, uint16_t lastYear,
                                                               TvaFilter tvaFilter)
    : VUVUserMonthsDetailFilter(group, kModuleBilan, tvaSplit, true, statusMask, montantType, firstMonth, firstYear,
                                lastMonth, lastYear, tvaFilter) {
    mKind = kDetailKindUserMonth;
}

VUVUserBilanCatMonthDetailFilter::VUVUserBilanCatMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                   short statusMask, MontantType montantType,
                                                                   short categorie, uint16_t month,
                                                                   uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, categorie, tvaSplit, statusMask, montantType, month, year, tvaFilter) {}

void VUVUserBilanCatMonthDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                                void* data) {
    VUVUserCategorieFilterAddOn::ListenTo(sender, broadcastClass, code, data);
    VUVUserBilanMonthDetailFilter::ListenTo(sender, broadcastClass, code, data);
}

VUVUserBilanCatMonthsDetailFilter::VUVUserBilanCatMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, short categorie,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, categorie, tvaSplit, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {}

void VUVUserBilanCatMonthsDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                                 void* data) {
    VUVUserCategorieFilterAddOn::ListenTo(sender, broadcastClass, code, data);
    VUVUserBilanMonthsDetailFilter::ListenTo(sender, broadcastClass, code, data);
}

VUVUserBilanCatsMonthDetailFilter::VUVUserBilanCatsMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                     short statusMask,
                                                                     MontantType montantType,
                                                                     TypeOfCategorie type, uint16_t month,
                                                                     uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, type, tvaSplit, statusMask, montantType, month, year, tvaFilter) {}

VUVUserBilanCatsMonthsDetailFilter::VUVUserBilanCatsMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, uint16_t firstMonth,
    uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TypeOfCategorie type, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, type, tvaSplit, statusMask, montantType, firstMonth, firstYear, lastMonth,
                             lastYear, tvaFilter) {}

VUVUserBudgetMonthDetailFilter::VUVUserBudgetMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                               short statusMask, MontantType montantType,
                                                               uint16_t month, uint16_t year, TvaFilter tvaFilter)
    : VUVUserMonthDetailFilter(group, kModuleBudget, tvaSplit, true, statusMask, montantType, month, year,
                               tvaFilter) {
    mKind = kDetailKindUserBudget;
}

VUVUserBudgetMonthsDetailFilter::VUVUserBudgetMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                 short statusMask, MontantType montantType,
                                                                 uint16_t firstMonth, uint16_t firstYear,
                                                                 uint16_t lastMonth, uint16_t lastYear,
                                                                 TvaFilter tvaFilter)
    : VUVUserMonthsDetailFilter(group, kModuleBudget, tvaSplit, true, statusMask, montantType, firstMonth, firstYear,
                                lastMonth, lastYear, tvaFilter) {
    mKind = kDetailKindUserBudget;
}

VUVUserBudgetPosteMonthDetailFilter::VUVUserBudgetPosteMonthDetailFilter(VUVUserPreferences& group,
                                                                         bool tvaSplit, short statusMask,
                                                                         MontantType montantType, short poste,
                                                                         uint16_t month, uint16_t year,
                                                                         TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, poste, tvaSplit, statusMask, montantType, month, year, tvaFilter) {}

VUVUserBudgetPosteMonthsDetailFilter::VUVUserBudgetPosteMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, short poste,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, poste, tvaSplit, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {}

VUVUserFiltresMonthDetailFilter::VUVUserFiltresMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                 bool sousOps, short statusMask,
                                                                 MontantType montantType, uint16_t month,
                                                                 uint16_t year, TvaFilter tvaFilter)
    : VUVUserMonthDetailFilter(group, kModuleFiltres, tvaSplit, sousOps, statusMask, montantType, month, year,
                               tvaFilter) {
    mKind = kDetailKindUserFiltres;
}

VUVUserFiltresMonthsDetailFilter::VUVUserFiltresMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                   bool sousOps, short statusMask,
                                                                   MontantType montantType, uint16_t firstMonth,
                                                                   uint16_t firstYear, uint16_t lastMonth,
                                                                   uint16_t lastYear, TvaFilter tvaFilter)
    : VUVUserMonthsDetailFilter(group, kModuleFiltres, tvaSplit, sousOps, statusMask, montantType, firstMonth,
                                firstYear, lastMonth, lastYear, tvaFilter) {
    mKind = kDetailKindUserFiltres;
}

VUVUserFiltresFiltreMonthDetailFilter::VUVUserFiltresFiltreMonthDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, short filtre,
    uint16_t month, uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, filtre, tvaSplit, false, statusMask, montantType, month, year,
                             tvaFilter) {
    mSousOps = HasSousOperations();
}

VUVUserFiltresFiltreMonthsDetailFilter::VUVUserFiltresFiltreMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, short filtre,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(group, filtre, tvaSplit, false, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {
    mSousOps = HasSousOperations();
}

VUVUserPosteDetailFilter::VUVUserPosteDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                   MontantType montantType, TvaFilter tvaFilter, short poste)
    : VUVAddOnDetailFilter_T(group, poste, kModuleComptes, tvaSplit, true, statusMask, montantType,
                             tvaFilter) {
    mKind = kDetailKindUserBudget;
}

VUVUserSelectionMonthDetailFilter::VUVUserSelectionMonthDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                                     bool tvaSplit, short statusMask,
                                                                     MontantType montantType, Handle* criteria,
                                                                     const CPDataEncoding& encoding,
                                                                     const unsigned char* name, uint16_t month,
                                                                     uint16_t year)
    : VUVSelectionPeriodFilter_T(kDetailFilterUserSelection, criteria, encoding, name, group, module, tvaSplit, false,
                                 statusMask, montantType, month, year, TvaFilter(2)) {}

VUVUserSelectionMonthsDetailFilter::VUVUserSelectionMonthsDetailFilter(
    VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, short statusMask, MontantType montantType,
    Handle* criteria, const CPDataEncoding& encoding, const unsigned char* name, uint16_t firstMonth,
    uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVSelectionPeriodFilter_T(kDetailFilterUserSelection, criteria, encoding, name, group, module, tvaSplit, false,
                                 statusMask, montantType, firstMonth, firstYear, lastMonth, lastYear,
                                 TvaFilter(2)) {}

// ---------------------------------------------------------------- categories and outstanding lines

namespace {

// Names of the outstanding windows (^1 the group): expenses, income, savings.
enum : short { kEncoursStrings = 627, kEncoursDepensesIndex = 5, kEncoursRecettesIndex = 3, kEncoursEpargneIndex = 7 };
// The detail list's columns a filter may ask for.
enum : short { kMontantSortColumn = 2, kEncoursShownColumn = 8 };

} // namespace

VUVUserCategorieDetailFilter::VUVUserCategorieDetailFilter(VUVUserPreferences& group, short categorie)
    : VUVUserCategorieFilterAddOn(group, categorie), VUVUserModuleDetailFilter(group, kModulePro, false, true, 7, 2, 2) {
    mKind = kDetailFilterUserCategorie;
    SetFilterAddOn(*this);
    SetSortColumn(kMontantSortColumn);
}

void VUVUserCategorieDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                            void* data) {
    VUVUserCategorieFilterAddOn::ListenTo(sender, broadcastClass, code, data);
    VUVUserModuleDetailFilter::ListenTo(sender, broadcastClass, code, data);
}

VUVUserEncoursDetailFilter::VUVUserEncoursDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                       TypeOfCategorie type)
    : VUVUserTypeOfCategorieFilterAddOn(group, type), VUVUserModuleDetailFilter(group, module, false, true, 1, 2, 2),
      mType(type) {
    mKind = kDetailFilterEncours;
    SetFilterAddOn(*this);
    SetShowColumn(kEncoursShownColumn);
    SetSortColumn(kMontantSortColumn);
}

unsigned char* VUVUserEncoursDetailFilter::GetName(unsigned char* name) {
    const short index = mType == 1 ? kEncoursDepensesIndex : mType == 2 ? kEncoursRecettesIndex : kEncoursEpargneIndex;
    Str255 owner;
    CPString(kEncoursStrings, index).GetString(name);
    CPStrInsertName(name, 1, GetOwnerName(owner));
    return name;
}

// ---------------------------------------------------------------- a shared table's line

bool VUVOpenUserRecordDetail(VUVUserPreferences& group, CPResourceSet& set, short id) {
    if (id == 0 || !set.ResourceExists(id)) return false;
    std::unique_ptr<VUVDetailFilter> filter;
    if (&set == group.GetPostes())
        filter = std::make_unique<VUVUserPosteDetailFilter>(group, false, 7, 2, 2, id);
    else if (&set == group.GetCategories())
        filter = std::make_unique<VUVUserCategorieDetailFilter>(group, id);
    else if (&set == group.GetTVAs())
        filter = std::make_unique<VUVUserTauxTVADetailFilter>(group, false, 7, 2, 2, id);
    else if (&set == group.GetAffectations())
        filter = std::make_unique<VUVUserAffectationDetailFilter>(group, false, 7, 2, 2, id);
    else if (&set == group.GetCatFamilies())
        filter = std::make_unique<VUVUserFamilleDetailFilter>(group, false, 7, 2, 2, id);
    if (!filter) return false;
    filter->SetShowSolde(true);
    return VUVOpenUserDetail(group, filter.release(), 1, dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                             dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
}
