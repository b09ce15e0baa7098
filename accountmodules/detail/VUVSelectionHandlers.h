// What the criteria editor asks of the document it edits a selection for: the record
// sets its rows name records of, the variables of the label row and the saved
// selections. The account's handler answers with the account's tables, the group's
// with the group's. Nothing is cached: the editor always sees the document's current
// sets.
#pragma once

#include "account/VUVCompteVariables.h"

class CPResourceSet;
class CPVariablesProvider;
class VUVCompte;
class VUVUserPreferences;

class VUVSelectionHandler {
public:
    virtual ~VUVSelectionHandler() = default;
    virtual CPResourceSet* GetModes() = 0;
    virtual CPResourceSet* GetCategories() = 0;
    virtual CPResourceSet* GetAffectations() = 0;
    virtual CPResourceSet* GetDico() = 0;
    virtual CPVariablesProvider* GetVariables() = 0;
    virtual CPResourceSet* GetTiers() = 0;
    virtual CPResourceSet* GetAffaires() = 0;
    virtual CPResourceSet* GetTauxTva() = 0;
    // The saved selections ('SEL ').
    virtual CPResourceSet* GetSelections() = 0;
};

// The handler of one record type of selections.
template <class T> class VUVSelectionHandler_T : public VUVSelectionHandler {
public:
    using Record = T;
};

struct VUVSelectionMask;

class VUVCompteSelectionHandler : public VUVSelectionHandler_T<VUVSelectionMask> {
public:
    explicit VUVCompteSelectionHandler(VUVCompte& compte);
    CPResourceSet* GetModes() override;
    CPResourceSet* GetCategories() override;
    CPResourceSet* GetAffectations() override;
    CPResourceSet* GetDico() override;
    // The account's dictionary names, then the account's own variables.
    CPVariablesProvider* GetVariables() override { return &mVariables; }
    CPResourceSet* GetTiers() override;
    CPResourceSet* GetAffaires() override;
    CPResourceSet* GetTauxTva() override;
    CPResourceSet* GetSelections() override;

private:
    VUVCompte& mCompte;
    VUVDicoVariables mVariables;
};

// Without a group every getter answers null.
class VUVUserSelectionHandler : public VUVSelectionHandler_T<VUVSelectionMask> {
public:
    explicit VUVUserSelectionHandler(VUVUserPreferences* group) : mGroup(group) {}
    CPResourceSet* GetModes() override;
    CPResourceSet* GetCategories() override;
    CPResourceSet* GetAffectations() override;
    CPResourceSet* GetDico() override;
    CPVariablesProvider* GetVariables() override;
    CPResourceSet* GetTiers() override;
    CPResourceSet* GetAffaires() override;
    CPResourceSet* GetTauxTva() override;
    CPResourceSet* GetSelections() override;

private:
    VUVUserPreferences* mGroup;
};
