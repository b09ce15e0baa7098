#include "group/VUVUserDetailFilters.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVDetailFilterAddOn.h"
#include "app/VUVContainer.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVDetail.h"
#include "records/Operation.h"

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
    return mGroup->ModuleIsChecked(compte, mModule);
}

void VUVUserModuleDetailFilter::SetCurrentCompte(VUVCompte& compte) {
    mCompteDevise = compte.GetCompteDevise();
    mCompteDeviseID = mCompteDevise ? mGroup->DeviseCodeToId(mCompteDevise) : 0;
}

uint32_t VUVUserModuleDetailFilter::GetDevise(VUVCompte& compte) { return compte.GetCompteDevise(); }

void VUVUserModuleDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                         void* data) {
    if (broadcastClass == kVUVCompteMessage && code >= kVUVCompteOperationAdded &&
        code <= kVUVCompteSousOperationDeleted && data) {
        auto* compte = dynamic_cast<VUVCompte*>(sender);
        if (!compte || compte->IsBeingClosed() || !CompteIsConcerned(*compte)) return;
        SetCurrentCompte(*compte);
        FollowCompte(*compte, code, data);
    } else if (broadcastClass == kVUVContainerMessage && code == kVUVContainerGroupOpened && data) {
        mGroup = static_cast<VUVUserPreferences*>(data);
        mGroup->AddListener(this, true);
    } else if (broadcastClass == kVUVUserMessage) {
        auto* compte = dynamic_cast<VUVCompte*>(static_cast<VUVUserCompteServices*>(data));
        if (code == kVUVUserClosing) MustDie();
        else if (code == kVUVUserCompteOpened && compte && CompteIsConcerned(*compte)) PreloadCompte(*compte);
        else if (code == kVUVUserCompteClosing && compte && CompteIsConcerned(*compte)) UnLoadCompte(*compte);
    } else if (broadcastClass == kCPResourceSetMessage && sender == static_cast<CPBroadcaster*>(mGroup->GetDevises()) &&
               (code == kCPResourceChanged || code == kCPResourceRenamed || code == kCPResourceRemoved)) {
        if (mDetail) mDetail->Reset(), mDetail->Preload();
    }
}

void VUVUserModuleDetailFilter::Preload() {
    for (short i = 1, count = mGroup->GetNbOfComptes(mModule); i <= count; ++i) {
        short position = 0;
        if (!mGroup->GetNthCompte(i, mModule, &position)) continue;
        VUVUserCompteServices* open = nullptr;
        if (!mGroup->GetNthCompte(position, &open, false) || !open) continue;
        auto* compte = dynamic_cast<VUVCompte*>(open);
        if (compte && !compte->IsBeingClosed()) PreloadCompte(*compte);
    }
}

void VUVUserModuleDetailFilter::PreloadCompte(VUVCompte& compte) {
    SetCurrentCompte(compte);
    VUVDetailFilter::PreloadCompte(compte);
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
    copy.montant = mGroup->DeviseToMontant(mCompteDevise, op.montant);
    copy.montantTva = mGroup->DeviseToMontant(mCompteDevise, op.montantTva);
    copy.montantSousOp = mGroup->DeviseToMontant(mCompteDevise, op.montantSousOp);
    copy.montantTvaSousOp = mGroup->DeviseToMontant(mCompteDevise, op.montantTvaSousOp);
    return copy;
}

SousOperation VUVUserModuleDetailFilter::ToGroupDevise(const SousOperation& sousOp) const {
    SousOperation copy = sousOp;
    if (!MustConvert()) return copy;
    copy.montant = mGroup->DeviseToMontant(mCompteDevise, sousOp.montant);
    copy.montantTva = mGroup->DeviseToMontant(mCompteDevise, sousOp.montantTva);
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
    : VUVUserModuleDetailFilter(group, module, tvaSplit, false, statusMask, montantType, 2),
      mSelection(VUVMakeSelectionAddOn(criteria, encoding, name)) {
    mKind = kDetailFilterUserSelection;
    mSousOps = mSelection->HasSousOperations();
    SetFilterAddOn(*mSelection);
}

VUVUserSelectionDetailFilter::VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                           bool sousOps, Handle* criteria,
                                                           const CPDataEncoding& encoding, const unsigned char* name)
    : VUVUserModuleDetailFilter(group, module, false, sousOps, 7, 2, 2),
      mSelection(VUVMakeSelectionAddOn(criteria, encoding, name)) {
    mKind = kDetailFilterUserSelection;
    SetFilterAddOn(*mSelection);
}

VUVUserSelectionDetailFilter::~VUVUserSelectionDetailFilter() { delete mSelection; }

VUVUserFindDetailFilter::VUVUserFindDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                                                 const CPDataEncoding& encoding, const unsigned char* name)
    : VUVUserSelectionDetailFilter(group, module, false, criteria, encoding, name) {}

VUVUserDetailDetailFilter::VUVUserDetailDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                     Handle* criteria, const CPDataEncoding& encoding,
                                                     const unsigned char* name)
    : VUVUserSelectionDetailFilter(group, module, true, criteria, encoding, name) {}
