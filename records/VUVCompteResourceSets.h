// The record sets of an opened account file, created in one fixed order over the
// file's store and deleted in the reverse order, the index set last so that every
// sortable set has saved its order into it before it goes. The account owns one of
// these and hands each set out through its getter.
#pragma once

#include "business/VUVCompteTiersSets.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/Titre.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVEncodedSet_T.h"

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
    CPSortableResourceSet_T<Categorie>* GetCategories() const { return m.mCategories; }
    CPSortableResourceSet_T<Affectation>* GetAffectations() const { return m.mAffectations; }
    CPSortableResourceSet_T<CompteTarget>* GetTargets() const { return m.mTargets; }
    CPSortableResourceSet_T<TauxTVA>* GetTVAs() const { return m.mTVAs; }
    CPSortableResourceSet_T<Mode>* GetModes() const { return m.mModes; }
    CPSortableResourceSet_T<Chequier>* GetChequiers() const { return m.mChequiers; }
    CPResourceSet* GetOpAutoSousOps() const { return m.mOpAutoSousOps; }
    CPSortableResourceSet_T<OperationAuto>* GetOpAutomatiques() const { return m.mOpAutomatiques; }
    CPSortedResourceSet_T<GenerateAuto>* GetOpAutoGenerates() const { return m.mOpAutoGenerates; }
    CPResourceSet* GetOpPredSousOps() const { return m.mOpPredSousOps; }
    CPSortableResourceSet_T<OpPredefinie>* GetOpPredefinies() const { return m.mOpPredefinies; }
    CPSortableResourceSet_T<SousOpPredefinie>* GetSousOpPredefinies() const { return m.mSousOpPredefinies; }
    CPResourceSet* GetDico() const { return m.mDico; }
    CPSortableResourceSet_T<Titre>* GetTitres() const { return m.mTitres; }
    CPSortableResourceSet_T<LibelleTelematique>* GetLibelles() const { return m.mLibelles; }
    CPResourceSet* GetFilters() const { return m.mFilters; }
    CPResourceSet* GetFiltersSets() const { return m.mFiltersSets; }
    CPResourceSet* GetSelections() const { return m.mSelections; }
    VUVCompteEventsSet* GetVirementEvts() const { return m.mVirementEvts; }
    CPSortableResourceSet_T<Simulation>* GetSimulations() const { return m.mSimulations; }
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
        CPSortableResourceSet_T<Categorie>* mCategories = nullptr;
        CPSortableResourceSet_T<Affectation>* mAffectations = nullptr;
        CPSortableResourceSet_T<CompteTarget>* mTargets = nullptr;
        CPSortableResourceSet_T<TauxTVA>* mTVAs = nullptr;
        CPSortableResourceSet_T<Mode>* mModes = nullptr;
        CPSortableResourceSet_T<Chequier>* mChequiers = nullptr;
        CPResourceSet* mOpAutoSousOps = nullptr;
        CPSortableResourceSet_T<OperationAuto>* mOpAutomatiques = nullptr;
        CPSortedResourceSet_T<GenerateAuto>* mOpAutoGenerates = nullptr;
        CPResourceSet* mOpPredSousOps = nullptr;
        CPSortableResourceSet_T<OpPredefinie>* mOpPredefinies = nullptr;
        CPSortableResourceSet_T<SousOpPredefinie>* mSousOpPredefinies = nullptr;
        CPResourceSet* mDico = nullptr;
        CPSortableResourceSet_T<Titre>* mTitres = nullptr;
        CPSortableResourceSet_T<LibelleTelematique>* mLibelles = nullptr;
        CPResourceSet* mFilters = nullptr;
        CPResourceSet* mFiltersSets = nullptr;
        CPResourceSet* mSelections = nullptr;
        VUVCompteEventsSet* mVirementEvts = nullptr;
        CPSortableResourceSet_T<Simulation>* mSimulations = nullptr;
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
