#include "records/VUVCompteTotaux.h"

#include "records/VUVCompteMessages.h"
#include "records/VUVCompteServices.h"
#include "records/VUVFilterSets.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPQuestions.h"

namespace {

enum : uint32_t {
    kMarkerPreloadList = 0xA5C25F2Bu,
    kMarkerCategories = 0x5C9B8D2Au,
    kMarkerFiltres = 0x1F596A2Fu,
    kMarkerEnBanque = 0x6A8FA5A3u,
    kMarkerReel = 0x5E76D3A6u,
    kMarkerFinal = 0x4E194F33u,
    kMarkerTitres = 0x61E8B28Cu,
    kMarkerEnd = 0xA3AB671Fu,
};

} // namespace

void VUVTotauxWriteLong(CPStream& stream, uint32_t value, const CPDataEncoding& encoding) {
    stream.WriteLong(CPNeedByteSwapping(encoding) ? CPByteSwap(value) : value);
}

void VUVTotauxReadExactly(CPStream& stream, void* buffer, int32_t size) {
    int32_t count = size;
    stream.ReadData(buffer, &count);
    if (count != size) throw CPException(kEofErr);
}

uint32_t VUVTotauxReadLong(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t value = 0;
    VUVTotauxReadExactly(stream, &value, 4);
    return CPNeedByteSwapping(encoding) ? CPByteSwap(value) : value;
}

void VUVTotauxCheckMarker(CPStream& stream, uint32_t marker, const CPDataEncoding& encoding) {
    if (VUVTotauxReadLong(stream, encoding) != marker)
        throw CPException(kVUVCompteAlertStrings, kVUVTotauxDamagedIndex);
}

void VUVTotauxWriteSet(CPStream& stream, ExtMontantSet set, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) set.ByteSwap();
    stream.WriteData(&set, int32_t(sizeof set));
}

ExtMontantSet VUVTotauxReadSet(CPStream& stream, const CPDataEncoding& encoding) {
    ExtMontantSet set;
    VUVTotauxReadExactly(stream, &set, int32_t(sizeof set));
    if (CPNeedByteSwapping(encoding)) set.ByteSwap();
    return set;
}

VUVCompteTotaux::VUVCompteTotaux(VUVCompteServices& compte) : mCompte(compte) {
    mBilanLoaded = true;
    mFiltresLoaded = true;
    mTresorLoaded = true;
    mTitresLoaded = true;
}

VUVCompteTotaux::~VUVCompteTotaux() {
    mPreloadList.Clear();
}

void VUVCompteTotaux::ICompteTotaux() {
    mModesSet = mCompte.GetModes();
    mCategoriesSet = mCompte.GetCategories();
    mAffectationsSet = mCompte.GetAffectations();
    mFiltersSet = mCompte.GetFilters();
    mFiltersSetsSet = mCompte.GetFiltersSets();
    mTitresSet = mCompte.GetTitres();
    mTiersSet = mCompte.GetTiers();
    mAffairesSet = mCompte.GetAffaires();
    mTauxTVASet = mCompte.GetTVAs();
    ITotaux();
    mCompte.GetCompteBroadcaster().AddListener(this, true);
    for (CPResourceSet* set :
         {mCategoriesSet, mAffectationsSet, mTitresSet, mFiltersSet, mTiersSet, mAffairesSet})
        if (set) set->AddListener(this, true);
}

VUVCompteServices* VUVCompteTotaux::GetFiltersCompte() {
    return &mCompte;
}

void VUVCompteTotaux::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVCompteMessage && sender == &mCompte.GetCompteBroadcaster()) {
        if (code == kVUVCompteLoadStart) {
            BeginTresorBulkChange();
            return;
        }
        if (code == kVUVCompteLoadEnd) {
            EndTresorBulkChange();
            return;
        }
    }
    if (broadcastClass == kVUVCompteMessage && sender == &mCompte.GetCompteBroadcaster() && data) {
        switch (code) {
        case kVUVCompteOperationAdded: {
            auto* m = static_cast<VUVCompteOperationMessage*>(data);
            AddOperation(mCompte, *m->operation, true, true, true, true, true, true, true, true, false, false);
            ParkedOperationChanged(m->operation->header.dataID);
            // An operation added while no register shows the kept lines (a transfer
            // event applied at opening) joins them; the register puts it in its place.
            if (mPreloadListPresent) {
                ListDataItem item;
                item.type = kListDataOperation;
                item.data.op.op = m->operation->header.dataID;
                mPreloadList.AddItem(item);
            }
            return;
        }
        case kVUVCompteOperationModified: {
            auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
            ModifyOperation(mCompte, *m->oldOperation, *m->newOperation, true, true, true, true, true, true, true,
                            true);
            ParkedOperationChanged(m->newOperation->header.dataID);
            ParkedOperationChanged(m->oldOperation->header.dataID);
            return;
        }
        case kVUVCompteOperationDeleted: {
            auto* m = static_cast<VUVCompteOperationMessage*>(data);
            RemoveOperation(mCompte, *m->operation, true, true, true, true, true, true, true, true);
            ParkedOperationChanged(m->operation->header.dataID);
            return;
        }
        case kVUVCompteSousOperationAdded: {
            auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
            AddSousOperation(mCompte, *m->operation, *m->sousOperation, true, true, true, true, true, true, false,
                             false);
            ParkedOperationChanged(m->operation->header.dataID);
            return;
        }
        case kVUVCompteSousOperationModified: {
            auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
            ModifySousOperation(mCompte, *m->operation, *m->oldSousOperation, *m->newSousOperation, true, true,
                                true, true, true, true);
            ParkedOperationChanged(m->operation->header.dataID);
            return;
        }
        case kVUVCompteSousOperationDeleted: {
            auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
            RemoveSousOperation(mCompte, *m->operation, *m->sousOperation, true, true, true, true, true, true);
            ParkedOperationChanged(m->operation->header.dataID);
            return;
        }
        default:
            break;
        }
    }
    VUVTotaux::ListenTo(sender, broadcastClass, code, data);
}

void VUVCompteTotaux::Reset() {
    mPreloadList.Clear();
    mPreloadListPresent = false;
    mParked.reset();
    ResetModules(VUVTotauxModules());
}

void VUVCompteTotaux::UpdateReportValues() {
    MontantSet values;
    mCompte.GetReportValues(values);
    SetReportValues(values);
}

void VUVCompteTotaux::UpdateFilterItems() {
    {
        CPString title{kCPResourceSetPromptStrings, kVUVTotauxFiltresProgressIndex};
        CPProgressDial dial(title, 0, 0);
        // Only the entries still to compute take these bookings.
        LoadCompte(mCompte, kTotauxFiltres, true);
        dial.SetValue(100);
    }
    VUVTotaux::UpdateFilterItems();
}

void VUVCompteTotaux::AddToTitreTotaux(VUVCompteServices& compte, short titre, uint32_t date, OpStatus status,
                                       bool purchase, double quantity, double amount, bool quiet) {
    VUVTotaux::AddToTitreTotaux(compte, titre, titre, date, status, purchase, quantity, amount, quiet);
}

void VUVCompteTotaux::PreloadModules(const VUVTotauxModules& modules) {
    BeforePreloadModules(modules);
    LoadCompte(mCompte, modules, true, false);
    AfterPreloadModules(modules);
}

void VUVCompteTotaux::GetTitrePeriodFisc(const CPPeriod& period, short titre, double* gain, float* percentage,
                                         double* startPrice, double* endPrice, bool prevu, bool engage,
                                         bool pointe) {
    VUVTotaux::GetTitrePeriodFisc(mCompte, period, titre, titre, gain, percentage, startPrice, endPrice, prevu,
                                  engage, pointe);
}

void VUVCompteTotaux::GetTitrePeriodTotal(const CPPeriod& period, short titre, TitreTotalValues* out) {
    VUVTotaux::GetTitrePeriodTotal(mCompte, period, titre, titre, out);
}

void VUVCompteTotaux::ParkedOperationChanged(OpRefnum number) {
    if (mParked && !mParked->OperationChanged(number)) mParked.reset();
}

bool VUVCompteTotaux::GetPreloadListArray(CPArray_T<ListDataItem>** lines, std::unique_ptr<VUVParkedListData>* parked) {
    std::unique_ptr<VUVParkedListData> beside = std::move(mParked);
    if (!mPreloadListPresent) return false;
    *lines = &mPreloadList;
    mPreloadListPresent = false;
    if (parked) *parked = std::move(beside);
    return true;
}

void VUVCompteTotaux::SetPreloadListArray(const CPArray& lines, std::unique_ptr<VUVParkedListData> parked) {
    mParked = std::move(parked);
    mPreloadList.Clear();
    if (lines.GetItemSize() == sizeof(ListDataItem))
        for (uint32_t i = 1; i <= lines.GetNumItems(); ++i) {
            ListDataItem item;
            lines.GetArrayItem(i, &item);
            mPreloadList.AddItem(item);
        }
    mPreloadListPresent = true;
}

// ---- stream form

void VUVCompteTotaux::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteVersion(kStreamVersion, encoding);
    VUVTotauxWriteSet(stream, mCategoriesTotal, encoding);
    VUVTotauxWriteLong(stream, kMarkerPreloadList, encoding);
    mPreloadList.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerCategories, encoding);
    mCategories.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerFiltres, encoding);
    mFiltres.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerEnBanque, encoding);
    mEnBanque.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerReel, encoding);
    mReel.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerFinal, encoding);
    mFinal.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerTitres, encoding);
    // A copy: the live item stays in memory form.
    TitreTotalItem all = mTitresTotal;
    all.Encode(encoding);
    stream.WriteData(&all, int32_t(sizeof all));
    mTitresPeriod.PutTo(stream, encoding);
    mTitres.PutTo(stream, encoding);
    VUVTotauxWriteLong(stream, kMarkerEnd, encoding);
}

void VUVCompteTotaux::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t version = 0;
    stream.ReadVersion(version, encoding);
    if (version != kStreamVersion) throw short(kVUVTotauxBadVersion);
    mCategoriesTotal = VUVTotauxReadSet(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerPreloadList, encoding);
    mPreloadList.GetFrom(stream, encoding);
    mPreloadListPresent = true;
    mParked.reset(); // lines read from a file: nothing of a register beside them
    VUVTotauxCheckMarker(stream, kMarkerCategories, encoding);
    mCategories.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerFiltres, encoding);
    mFiltres.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerEnBanque, encoding);
    mEnBanque.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerReel, encoding);
    mReel.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerFinal, encoding);
    mFinal.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerTitres, encoding);
    TitreTotalItem all;
    VUVTotauxReadExactly(stream, &all, int32_t(sizeof all));
    all.Decode(encoding);
    mTitresTotal = all;
    mTitresPeriod.GetFrom(stream, encoding);
    mTitres.GetFrom(stream, encoding);
    VUVTotauxCheckMarker(stream, kMarkerEnd, encoding);
    // The cash curves start again from the account's current carried-forward values.
    UpdateReportValues();
    CheckFilterItems();
    CheckCategoriesItems();
}
