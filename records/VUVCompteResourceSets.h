// The record sets of an opened account file, created in one fixed order over the
// file's store and deleted in the reverse order, the index set last so that every
// sortable set has saved its order into it before it goes. The account owns one of
// these and hands each set out through its getter.
#pragma once

#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVCompteTiersSets.h"
#include "records/VUVFilterSets.h"
#include "records/VUVOperationAutoSets.h"

#include <array>

class VUVCompteResourceSets {
public:
    static constexpr short kSetsCount = 35;

    VUVCompteResourceSets() = default;
    ~VUVCompteResourceSets();
    VUVCompteResourceSets(const VUVCompteResourceSets&) = delete;
    VUVCompteResourceSets& operator=(const VUVCompteResourceSets&) = delete;

    // Creates every set in turn, each stored before the next is made. The account's
    // GetResourcesIndexes must answer GetResourcesIndexes() of this list. When one
    // set cannot be made, those made are deleted and the failure goes on.
    void Open(VUVCompteServices& account, CPResourceStorage& storage);
    // Deletes the sets, the index set last.
    void Close();

    // The n-th set in creation order (1 to kSetsCount); null when not open.
    CPResourceSet* GetNthSet(short n) const;

    VUVCompteResIndexesSet* GetResourcesIndexes() const { return m.mIndexes; }
    VUVComptePreferencesSet* GetPreferences() const { return m.mPreferences; }
    VUVCompteCategoriesSet* GetCategories() const { return m.mCategories; }
    VUVCompteAffectationsSet* GetAffectations() const { return m.mAffectations; }
    VUVCompteTargetsSet* GetTargets() const { return m.mTargets; }
    VUVCompteTauxTVASet* GetTVAs() const { return m.mTVAs; }
    VUVCompteModesSet* GetModes() const { return m.mModes; }
    VUVCompteChequiersSet* GetChequiers() const { return m.mChequiers; }
    VUVCompteAutosSsOpsSet* GetOpAutoSousOps() const { return m.mOpAutoSousOps; }
    VUVCompteOpAutosSet* GetOpAutomatiques() const { return m.mOpAutomatiques; }
    VUVCompteOpGeneratesSet* GetOpAutoGenerates() const { return m.mOpAutoGenerates; }
    VUVComptePredSsOpsSet* GetOpPredSousOps() const { return m.mOpPredSousOps; }
    VUVCompteOpPredsSet* GetOpPredefinies() const { return m.mOpPredefinies; }
    VUVCompteSsOpPredsSet* GetSousOpPredefinies() const { return m.mSousOpPredefinies; }
    VUVCompteDicoSet* GetDico() const { return m.mDico; }
    VUVCompteTitresSet* GetTitres() const { return m.mTitres; }
    VUVCompteLibellesSet* GetLibelles() const { return m.mLibelles; }
    VUVCompteFiltersSet* GetFilters() const { return m.mFilters; }
    VUVCompteFiltersSetsSet* GetFiltersSets() const { return m.mFiltersSets; }
    VUVCompteSelectionsSet* GetSelections() const { return m.mSelections; }
    VUVCompteEventsSet* GetVirementEvts() const { return m.mVirementEvts; }
    VUVCompteSimulationsSet* GetSimulations() const { return m.mSimulations; }
    VUVPlacementEmpruntSet* GetPlacementEmprunts() const { return m.mPlacementEmprunts; }
    VUVCompteListColumnsSet* GetListColumns() const { return m.mListColumns; }
    VUVModuleDisplayPrefsSet* GetModuleDisplayPrefs() const { return m.mModuleDisplayPrefs; }
    VUVTablePrefsSet* GetTablePrefs() const { return m.mTablePrefs; }
    VUVWindowPosSet* GetWindowPos() const { return m.mWindowPos; }
    VUVPageSetupSet* GetPageSetup() const { return m.mPageSetup; }
    VUVCompteTiersSet* GetTiers() const { return m.mTiers; }
    VUVCompteAffairesSet* GetAffaires() const { return m.mAffaires; }
    VUVCompteNotesTextSet* GetCompteNotesText() const { return m.mCompteNotesText; }
    VUVCompteNotesStyleSet* GetCompteNotesStyle() const { return m.mCompteNotesStyle; }
    VUVSmallNotesTextSet* GetSmallNotesText() const { return m.mSmallNotesText; }
    VUVSmallNotesStyleSet* GetSmallNotesStyle() const { return m.mSmallNotesStyle; }
    VUVSmallNotesInfosSet* GetSmallNotesInfos() const { return m.mSmallNotesInfos; }

private:
    // Stores the set in creation order and answers it.
    template <class S> S* Keep(S* set) {
        mSets[mMade++] = set;
        return set;
    }

    std::array<CPResourceSet*, kSetsCount> mSets{};
    short mMade = 0;

    // The same sets by kind, forgotten together when the list closes.
    struct Typed {
        VUVCompteResIndexesSet* mIndexes = nullptr;
        VUVComptePreferencesSet* mPreferences = nullptr;
        VUVCompteCategoriesSet* mCategories = nullptr;
        VUVCompteAffectationsSet* mAffectations = nullptr;
        VUVCompteTargetsSet* mTargets = nullptr;
        VUVCompteTauxTVASet* mTVAs = nullptr;
        VUVCompteModesSet* mModes = nullptr;
        VUVCompteChequiersSet* mChequiers = nullptr;
        VUVCompteAutosSsOpsSet* mOpAutoSousOps = nullptr;
        VUVCompteOpAutosSet* mOpAutomatiques = nullptr;
        VUVCompteOpGeneratesSet* mOpAutoGenerates = nullptr;
        VUVComptePredSsOpsSet* mOpPredSousOps = nullptr;
        VUVCompteOpPredsSet* mOpPredefinies = nullptr;
        VUVCompteSsOpPredsSet* mSousOpPredefinies = nullptr;
        VUVCompteDicoSet* mDico = nullptr;
        VUVCompteTitresSet* mTitres = nullptr;
        VUVCompteLibellesSet* mLibelles = nullptr;
        VUVCompteFiltersSet* mFilters = nullptr;
        VUVCompteFiltersSetsSet* mFiltersSets = nullptr;
        VUVCompteSelectionsSet* mSelections = nullptr;
        VUVCompteEventsSet* mVirementEvts = nullptr;
        VUVCompteSimulationsSet* mSimulations = nullptr;
        VUVPlacementEmpruntSet* mPlacementEmprunts = nullptr;
        VUVCompteListColumnsSet* mListColumns = nullptr;
        VUVModuleDisplayPrefsSet* mModuleDisplayPrefs = nullptr;
        VUVTablePrefsSet* mTablePrefs = nullptr;
        VUVWindowPosSet* mWindowPos = nullptr;
        VUVPageSetupSet* mPageSetup = nullptr;
        VUVCompteTiersSet* mTiers = nullptr;
        VUVCompteAffairesSet* mAffaires = nullptr;
        VUVCompteNotesTextSet* mCompteNotesText = nullptr;
        VUVCompteNotesStyleSet* mCompteNotesStyle = nullptr;
        VUVSmallNotesTextSet* mSmallNotesText = nullptr;
        VUVSmallNotesStyleSet* mSmallNotesStyle = nullptr;
        VUVSmallNotesInfosSet* mSmallNotesInfos = nullptr;
    } m;
};
