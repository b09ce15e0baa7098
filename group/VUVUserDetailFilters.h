// The detail filters over the group: what a detail window of the group lists.
#pragma once

#include "accountmodules/detail/VUVCompteDetailFilters.h"

// The whole group: names itself after the group and shows the account column.
class VUVUserDetailFilter : public VUVDetailFilter {
public:
    VUVUserDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool sousOps, short statusMask,
                        MontantType montantType, TvaFilter tvaFilter);
    ~VUVUserDetailFilter() override;
    unsigned char* GetOwnerName(unsigned char* name) override;
    VUVUserPreferences& GetGroup() const { return *mGroup; }

protected:
    VUVUserPreferences* mGroup;
};

// The open accounts ticked for one group module, amounts in the group's currency; an
// account opened is loaded, one closed takes its lines with it. Opens no account.
class VUVUserModuleDetailFilter : public VUVUserDetailFilter {
public:
    VUVUserModuleDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, bool sousOps,
                              short statusMask, MontantType montantType, TvaFilter tvaFilter);
    ~VUVUserModuleDetailFilter() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Preload() override;
    void PreloadCompte(VUVCompte& compte) override;
    uint32_t GetDevise(VUVCompte& compte) override;
    virtual void UnLoadCompte(VUVCompte& compte);
    virtual bool CompteIsConcerned(VUVCompte& compte);
    ModuleGlobal GetModule() const { return mModule; }

    void AddOperation(VUVCompte& compte, int32_t id, Operation& op, bool quiet) override;
    void ModifyOperation(VUVCompte& compte, int32_t id, Operation& before, Operation& after) override;
    void DeleteOperation(VUVCompte& compte, int32_t id, Operation& op) override;
    void AddSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId, SousOperation& sousOp,
                          bool quiet) override;
    void ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                             SousOperation& before, SousOperation& after) override;
    void DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                             SousOperation& sousOp) override;

protected:
    void SetCurrentCompte(VUVCompte& compte);
    Operation ToGroupDevise(const Operation& op) const;
    SousOperation ToGroupDevise(const SousOperation& sousOp) const;
    bool MustConvert() const;

    ModuleGlobal mModule;
    uint32_t mCompteDevise = 0;
    short mCompteDeviseID = 0;
};

// Saved criteria over the accounts of a group module.
class VUVUserSelectionDetailFilter : public VUVUserModuleDetailFilter {
public:
    VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, short statusMask,
                                 MontantType montantType, Handle* criteria, const CPDataEncoding& encoding,
                                 const unsigned char* name);
    ~VUVUserSelectionDetailFilter() override;

protected:
    // The two forms of the group's open-detail operation fix the split-line mode.
    VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool sousOps, Handle* criteria,
                                 const CPDataEncoding& encoding, const unsigned char* name);
    VUVSelectionFilterAddOn* mSelection;
};

// A search over the group: whole operations only.
class VUVUserFindDetailFilter : public VUVUserSelectionDetailFilter {
public:
    VUVUserFindDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                            const CPDataEncoding& encoding, const unsigned char* name);
};

// A detail of the group: split lines listed on their own.
class VUVUserDetailDetailFilter : public VUVUserSelectionDetailFilter {
public:
    VUVUserDetailDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                              const CPDataEncoding& encoding, const unsigned char* name);
};
