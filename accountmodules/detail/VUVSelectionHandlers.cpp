#include "accountmodules/detail/VUVSelectionHandlers.h"

#include "account/VUVCompte.h"
#include "group/VUVUserPreferences.h"

VUVCompteSelectionHandler::VUVCompteSelectionHandler(VUVCompte& compte)
    : mCompte(compte), mVariables(&compte, &compte) {}

CPResourceSet* VUVCompteSelectionHandler::GetModes() { return mCompte.GetModes(); }
CPResourceSet* VUVCompteSelectionHandler::GetCategories() { return mCompte.GetCategories(); }
CPResourceSet* VUVCompteSelectionHandler::GetAffectations() { return mCompte.GetAffectations(); }
CPResourceSet* VUVCompteSelectionHandler::GetDico() { return mCompte.GetDico(); }
CPResourceSet* VUVCompteSelectionHandler::GetTiers() { return mCompte.GetTiers(); }
CPResourceSet* VUVCompteSelectionHandler::GetAffaires() { return mCompte.GetAffaires(); }
CPResourceSet* VUVCompteSelectionHandler::GetTauxTva() { return mCompte.GetTVAs(); }
CPResourceSet* VUVCompteSelectionHandler::GetSelections() { return mCompte.GetSelections(); }

CPResourceSet* VUVUserSelectionHandler::GetModes() { return mGroup ? mGroup->GetModes() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetCategories() { return mGroup ? mGroup->GetCategories() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetAffectations() { return mGroup ? mGroup->GetAffectations() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetDico() { return mGroup ? mGroup->GetDico() : nullptr; }
CPVariablesProvider* VUVUserSelectionHandler::GetVariables() { return mGroup; }
CPResourceSet* VUVUserSelectionHandler::GetTiers() { return mGroup ? mGroup->GetTiers() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetAffaires() { return mGroup ? mGroup->GetAffaires() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetTauxTva() { return mGroup ? mGroup->GetTVAs() : nullptr; }
CPResourceSet* VUVUserSelectionHandler::GetSelections() { return mGroup ? mGroup->GetOpSelections() : nullptr; }
