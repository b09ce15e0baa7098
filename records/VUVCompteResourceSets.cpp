#include "records/VUVCompteResourceSets.h"

#include "core/CPResourceIndex.h"

VUVCompteResourceSets::~VUVCompteResourceSets() {
    Close();
}

void VUVCompteResourceSets::Open(VUVCompteServices& account, CPResourceStorage& storage) {
    Close();
    try {
        m.mIndexes = Keep(new VUVCompteResIndexesSet(account, storage));
        m.mPreferences = Keep(new VUVComptePreferencesSet(account, storage));
        // Every sortable set below loads its order from the index set while it is built.
        m.mCategories = Keep(new VUVCompteCategoriesSet(account, storage));
        m.mAffectations = Keep(new VUVCompteAffectationsSet(account, storage));
        m.mTargets = Keep(new VUVCompteTargetsSet(account, storage));
        m.mTVAs = Keep(new VUVCompteTauxTVASet(account, storage));
        m.mModes = Keep(new VUVCompteModesSet(account, storage));
        m.mChequiers = Keep(new VUVCompteChequiersSet(account, storage));
        m.mOpAutoSousOps = Keep(new VUVCompteAutosSsOpsSet(account, storage));
        m.mOpAutomatiques = Keep(new VUVCompteOpAutosSet(account, storage, *m.mOpAutoSousOps));
        m.mOpAutoGenerates = Keep(new VUVCompteOpGeneratesSet(account, storage));
        m.mOpPredSousOps = Keep(new VUVComptePredSsOpsSet(account, storage));
        m.mOpPredefinies = Keep(new VUVCompteOpPredsSet(account, storage, *m.mOpPredSousOps));
        m.mSousOpPredefinies = Keep(new VUVCompteSsOpPredsSet(account, storage));
        m.mDico = Keep(new VUVCompteDicoSet(account, storage));
        m.mTitres = Keep(new VUVCompteTitresSet(account, storage));
        m.mLibelles = Keep(new VUVCompteLibellesSet(account, storage));
        m.mFilters = Keep(new VUVCompteFiltersSet(account, storage));
        m.mFiltersSets = Keep(new VUVCompteFiltersSetsSet(account, storage, *m.mFilters));
        m.mSelections = Keep(new VUVCompteSelectionsSet(account, storage));
        m.mVirementEvts = Keep(new VUVCompteEventsSet(storage));
        m.mSimulations = Keep(new VUVCompteSimulationsSet(account, storage));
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
        // Any failure: what was begun is undone, then the failure goes on.
        Close();
        throw;
    }
}

void VUVCompteResourceSets::Close() {
    // Reverse order: a set goes before the sets it uses, the index set last.
    while (mMade > 0) {
        --mMade;
        // A sortable set saves its order as it goes, named after its display name,
        // which only the whole set knows.
        if (auto* index = dynamic_cast<CPSortableResourceIndex*>(mSets[mMade]->GetIndex()))
            index->KeepSetName();
        delete mSets[mMade];
        mSets[mMade] = nullptr;
    }
    m = {};
}

CPResourceSet* VUVCompteResourceSets::GetNthSet(short n) const {
    return n >= 1 && n <= mMade ? mSets[n - 1] : nullptr;
}
