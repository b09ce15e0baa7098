// What the group documents that keep their tables in record sets share: the sets,
// made when the group opens and dropped as it closes, and the getters that hand them
// out (none before the opening).
#pragma once

#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"

#include <memory>

template <class Base> class VUVUserPrefsOverSets_T : public Base {
public:
    using Base::Base;

    CPResourceSet* GetResourcesIndexes() override { return mSets ? mSets->indexes : nullptr; }
    CPResourceSet* GetPreferences() override { return mSets ? mSets->preferences : nullptr; }
    VUVUserColorsSet* GetColors() override { return mSets ? mSets->colors : nullptr; }
    VUVUserComptesSet* GetComptes() override { return mSets ? mSets->comptes : nullptr; }
    VUVUserComptesEventsSet* GetComptesEvents() override { return mSets ? mSets->comptesEvents : nullptr; }
    VUVUserDevisesSet* GetDevises() override { return mSets ? mSets->devises : nullptr; }
    CPResourceSet* GetCategories() override { return mSets ? mSets->categories : nullptr; }
    CPResourceSet* GetAffectations() override { return mSets ? mSets->affectations : nullptr; }
    CPResourceSet* GetModes() override { return mSets ? mSets->modes : nullptr; }
    CPResourceSet* GetPostes() override { return mSets ? mSets->postes : nullptr; }
    CPResourceSet* GetPostesExtra() override { return mSets ? mSets->postesExtra : nullptr; }
    CPResourceSet* GetFilters() override { return mSets ? mSets->filters : nullptr; }
    CPResourceSet* GetFiltersSets() override { return mSets ? mSets->filtersSets : nullptr; }
    CPResourceSet* GetDico() override { return mSets ? mSets->dico : nullptr; }
    CPResourceSet* GetOpSelections() override { return mSets ? mSets->opSelections : nullptr; }
    CPResourceSet* GetUserColumns() override { return mSets ? mSets->userColumns : nullptr; }
    CPResourceSet* GetListColumns() override { return mSets ? mSets->listColumns : nullptr; }
    CPResourceSet* GetModuleDisplayPrefs() override { return mSets ? mSets->moduleDisplayPrefs : nullptr; }
    CPResourceSet* GetTablePrefs() override { return mSets ? mSets->tablePrefs : nullptr; }
    CPResourceSet* GetWindowPos() override { return mSets ? mSets->windowPos : nullptr; }
    VUVDialogPosSet* GetDialogPos() override { return mSets ? mSets->dialogPos : nullptr; }
    CPResourceSet* GetPageSetup() override { return mSets ? mSets->pageSetup : nullptr; }
    CPResourceSet* GetSmallNotesText() override { return mSets ? mSets->smallNotesText : nullptr; }
    CPResourceSet* GetSmallNotesStyle() override { return mSets ? mSets->smallNotesStyle : nullptr; }
    CPResourceSet* GetSmallNotesInfos() override { return mSets ? mSets->smallNotesInfos : nullptr; }
    CPResourceSet* GetTVAs() override { return mSets ? mSets->tvas : nullptr; }
    CPResourceSet* GetDeclarationsTVA() override { return mSets ? mSets->declarationsTVA : nullptr; }
    CPResourceSet* GetTiers() override { return mSets ? mSets->tiers : nullptr; }
    CPResourceSet* GetAffaires() override { return mSets ? mSets->affaires : nullptr; }
    CPResourceSet* GetArticles() override { return mSets ? mSets->articles : nullptr; }
    CPResourceSet* GetImmobilisations() override { return mSets ? mSets->immobilisations : nullptr; }
    CPResourceSet* GetCatFamilies() override { return mSets ? mSets->catFamilies : nullptr; }
    CPResourceSet* GetFacSelections() override { return mSets ? mSets->facSelections : nullptr; }
    CPResourceSet* GetFacturesColumns() override { return mSets ? mSets->facturesColumns : nullptr; }
    CPResourceSet* GetExternLinks() override { return mSets ? mSets->externLinks : nullptr; }
    CPResourceSet* GetExternIDs() override { return mSets ? mSets->externIDs : nullptr; }
    using VUVUserPreferences::GetTiers;

protected:
    // Made and reset by the document: the sets work over its storage, so it drops them
    // before its storage closes.
    std::unique_ptr<VUVUserRecordSets> mSets;
};
