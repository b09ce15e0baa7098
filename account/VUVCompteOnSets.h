// The record-set getters of an account whose sets all live in one VUVCompteResourceSets
// over its store: each getter hands out the set of that list. Base is the account class
// it stands on (VUVCompte or one of its kinds); its constructors are taken over as they
// are. The account opens mSets over its store and closes it before the store goes.
#pragma once

#include "account/VUVCompte.h"
#include "records/VUVCompteResourceSets.h"

template <class Base> class VUVCompteOnSets : public Base {
public:
    using Base::Base;

    // ---- record sets
    CPResourceSet* GetResourcesIndexes() override { return mSets.GetResourcesIndexes(); }
    VUVComptePreferencesSet* GetPreferences() override { return mSets.GetPreferences(); }
    VUVCompteCategoriesSet* GetCategories() override { return mSets.GetCategories(); }
    VUVCompteAffectationsSet* GetAffectations() override { return mSets.GetAffectations(); }
    VUVCompteChequiersSet* GetChequiers() override { return mSets.GetChequiers(); }
    VUVCompteTargetsSet* GetTargets() override { return mSets.GetTargets(); }
    VUVCompteModesSet* GetModes() override { return mSets.GetModes(); }
    VUVCompteOpAutosSet* GetOpAutomatiques() override { return mSets.GetOpAutomatiques(); }
    VUVCompteOpGeneratesSet* GetOpAutoGenerates() override { return mSets.GetOpAutoGenerates(); }
    VUVCompteAutosSsOpsSet* GetOpAutoSousOps() override { return mSets.GetOpAutoSousOps(); }
    VUVCompteOpPredsSet* GetOpPredefinies() override { return mSets.GetOpPredefinies(); }
    VUVComptePredSsOpsSet* GetOpPredSousOps() override { return mSets.GetOpPredSousOps(); }
    VUVCompteSsOpPredsSet* GetSousOpPredefinies() override { return mSets.GetSousOpPredefinies(); }
    VUVCompteDicoSet* GetDico() override { return mSets.GetDico(); }
    VUVCompteTitresSet* GetTitres() override { return mSets.GetTitres(); }
    VUVCompteLibellesSet* GetLibelles() override { return mSets.GetLibelles(); }
    VUVCompteFiltersSet* GetFilters() override { return mSets.GetFilters(); }
    VUVCompteFiltersSetsSet* GetFiltersSets() override { return mSets.GetFiltersSets(); }
    VUVCompteSelectionsSet* GetSelections() override { return mSets.GetSelections(); }
    VUVCompteEventsSet* GetVirementEvts() override { return mSets.GetVirementEvts(); }
    VUVCompteSimulationsSet* GetSimulations() override { return mSets.GetSimulations(); }
    CPResourceSet& GetPlacementEmprunts() override { return *mSets.GetPlacementEmprunts(); }
    VUVCompteListColumnsSet* GetListColumns() override { return mSets.GetListColumns(); }
    VUVModuleDisplayPrefsSet* GetModuleDisplayPrefs() override { return mSets.GetModuleDisplayPrefs(); }
    VUVCompteTauxTVASet* GetTVAs() override { return mSets.GetTVAs(); }
    VUVCompteTiersSet* GetTiers() override { return mSets.GetTiers(); }
    VUVCompteAffairesSet* GetAffaires() override { return mSets.GetAffaires(); }
    VUVTablePrefsSet* GetTablePrefs() override { return mSets.GetTablePrefs(); }
    VUVPageSetupSet* GetPageSetup() override { return mSets.GetPageSetup(); }
    VUVWindowPosSet* GetWindowPos() override { return mSets.GetWindowPos(); }
    VUVCompteNotesTextSet* GetCompteNotesText() override { return mSets.GetCompteNotesText(); }
    VUVSmallNotesTextSet* GetSmallNotesText() override { return mSets.GetSmallNotesText(); }
    VUVSmallNotesStyleSet* GetSmallNotesStyle() override { return mSets.GetSmallNotesStyle(); }
    VUVSmallNotesInfosSet* GetSmallNotesInfos() override { return mSets.GetSmallNotesInfos(); }

protected:
    VUVCompteResourceSets mSets;
};
