#include "records/VUVCompteResourceSets.h"

// The reference tables, the scheduled and predefined operation sets and the filter
// and selection sets have behaviour of their own; until their classes are in, they
// are built here as plain sets of the same type, record, index and sort-index id.
namespace {

template <class T>
VUVEncodedSortableSet_T<T>* Sortable(CPResourceStorage& storage, uint32_t type, CPResourceSet& indexes,
                                     short sortIndexId) {
    return new VUVEncodedSortableSet_T<T>(storage, type, indexes, sortIndexId);
}

} // namespace

VUVCompteResourceSets::~VUVCompteResourceSets() {
    Close();
}

void VUVCompteResourceSets::Open(VUVCompteServices& account, CPResourceStorage& storage) {
    Close();
    try {
        m.mIndexes = Keep(new VUVCompteResIndexesSet(account, storage));
        m.mPreferences = Keep(new VUVComptePreferencesSet(account, storage));
        CPResourceSet& indexes = VUVGetCompteIndexSet(account);
        m.mCategories = Keep(Sortable<Categorie>(storage, CPFourCC("CATE"), indexes, 1001));
        m.mAffectations = Keep(Sortable<Affectation>(storage, CPFourCC("AFFE"), indexes, 1023));
        m.mTargets = Keep(Sortable<CompteTarget>(storage, CPFourCC("DEST"), indexes, 1014));
        m.mTVAs = Keep(Sortable<TauxTVA>(storage, CPFourCC("TVA "), indexes, 1004));
        m.mModes = Keep(Sortable<Mode>(storage, CPFourCC("MODE"), indexes, 1002));
        m.mChequiers = Keep(Sortable<Chequier>(storage, CPFourCC("CHQS"), indexes, 1011));
        m.mOpAutoSousOps = Keep(new CPResourceSet(storage, CPFourCC("AUSO"), kCPVariableResourceSize));
        m.mOpAutomatiques = Keep(Sortable<OperationAuto>(storage, CPFourCC("AUTO"), indexes, 1007));
        m.mOpAutoGenerates = Keep(new VUVEncodedSortedSet_T<GenerateAuto>(storage, CPFourCC("GNRT")));
        m.mOpPredSousOps = Keep(new CPResourceSet(storage, CPFourCC("PDSO"), kCPVariableResourceSize));
        m.mOpPredefinies = Keep(Sortable<OpPredefinie>(storage, CPFourCC("PDEF"), indexes, 1008));
        m.mSousOpPredefinies = Keep(Sortable<SousOpPredefinie>(storage, CPFourCC("SPDF"), indexes, 1009));
        // Names only: each record is one zero byte.
        m.mDico = Keep(new CPSortableResourceSet(storage, CPFourCC("TIER"), indexes, 1013, 1));
        m.mTitres = Keep(Sortable<Titre>(storage, CPFourCC("TITR"), indexes, 1006));
        m.mLibelles = Keep(Sortable<LibelleTelematique>(storage, CPFourCC("LIBM"), indexes, 1010));
        m.mFilters = Keep(new CPSortedResourceSet(storage, CPFourCC("FLTR"), kCPVariableResourceSize));
        m.mFiltersSets = Keep(
            new CPHierarchicResourceSet(storage, CPFourCC("FLTS"), indexes, 1015, kCPVariableResourceSize));
        m.mFiltersSets->SetSubResources(m.mFilters);
        m.mSelections = Keep(
            new CPSortableResourceSet(storage, CPFourCC("SEL "), indexes, 1012, kCPVariableResourceSize));
        m.mVirementEvts = Keep(new VUVCompteEventsSet(storage));
        m.mSimulations = Keep(Sortable<Simulation>(storage, CPFourCC("SIMU"), indexes, 1022));
        m.mPlacementEmprunts = Keep(new VUVPlacementEmpruntSet(storage));
        m.mListColumns = Keep(new VUVCompteListColumnsSet(account, storage));
        m.mModuleDisplayPrefs = Keep(new VUVModuleDisplayPrefsSet(storage));
        m.mTablePrefs = Keep(new VUVTablePrefsSet(storage));
        m.mWindowPos = Keep(new VUVWindowPosSet(storage));
        m.mPageSetup = Keep(new VUVPageSetupSet(storage));
        m.mTiers = Keep(new VUVCompteTiersSet(account, storage));
        m.mAffaires = Keep(new VUVCompteAffairesSet(account, storage));
        m.mCompteNotesText = Keep(new VUVCompteNotesTextSet(account, storage));
        m.mCompteNotesStyle = Keep(new VUVCompteNotesStyleSet(account, storage));
        m.mSmallNotesText = Keep(new VUVSmallNotesTextSet(storage));
        m.mSmallNotesStyle = Keep(new VUVSmallNotesStyleSet(storage));
        m.mSmallNotesInfos = Keep(new VUVSmallNotesInfosSet(storage));
    } catch (...) {
        Close();
        throw;
    }
}

void VUVCompteResourceSets::Close() {
    // Reverse order: a set goes before the sets it uses, the index set last.
    while (mMade > 0) {
        --mMade;
        delete mSets[mMade];
        mSets[mMade] = nullptr;
    }
    m = {};
}

CPResourceSet* VUVCompteResourceSets::GetNthSet(short n) const {
    return n >= 1 && n <= mMade ? mSets[n - 1] : nullptr;
}
