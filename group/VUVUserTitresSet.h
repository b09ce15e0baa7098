// The securities of the group's open accounts as one read-only set ('TITR'): the
// group-wide id of a security is its position, in the order of the accounts list
// and, within an account, of the account's securities. Nothing is stored: every
// read goes to the account holding the security. The set is rebuilt on demand and
// whenever a securities set it watches changes; ids may change at each rebuild.
#pragma once

#include "core/CPResourceSet_T.h"
#include "records/Titre.h"

#include <vector>

class VUVUserPreferences;
class VUVUserCompteServices;

constexpr uint32_t kVUVUserTitresType = CPFourCC("TITR");

class VUVUserTitresSet : public CPResourceStorage, public CPResourceSet_T<Titre>, public CPListener {
public:
    explicit VUVUserTitresSet(VUVUserPreferences& group);

    void Update();
    // Rebuilds when the list holds securities of an account that is going, so that no
    // id designates a closed account.
    void CompteBeingClosed(VUVUserCompteServices& compte);
    bool GetTitreID(VUVUserCompteServices& compte, short titreID, short* id) const;
    bool GetTitreInfos(short id, VUVUserCompteServices** compte, short* titreID) const;
    bool GetCompteID(short id, short* titreID) const;
    bool GetCompte(short id, VUVUserCompteServices** compte) const;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // ---- the store: holds nothing
    void GetEncoding(CPDataEncoding& encoding) override { encoding = CPMacIntelEncoding(); }
    short GetUniqueID(uint32_t) override { return 0; }
    bool ResourceExists(uint32_t, short) override { return false; }
    bool ResourceExists(uint32_t, const unsigned char*) override { return false; }
    void AddResource(uint32_t, short, const CPDataEncoding&, const unsigned char*, const void*, uint32_t,
                     short*) override {}
    void RemoveResource(uint32_t, short) override {}
    short GetResourcesCount(uint32_t) override { return 0; }
    uint32_t GetResourceSize(uint32_t, short) override { return 0; }
    void GetResource(uint32_t, short, CPDataEncoding&, void*, uint32_t) override {}
    unsigned char* GetResourceName(uint32_t, short, unsigned char* name) override { return name; }
    short GetResourceID(uint32_t, const unsigned char*) override { return 0; }
    short GetNthResource(uint32_t, short) override { return 0; }
    void SetResource(uint32_t, short, const CPDataEncoding&, const void*, uint32_t) override {}
    void SetResourceName(uint32_t, short, const unsigned char*) override {}

    // ---- the set
    short GetResourcesCount() override { return short(mItems.size()); }
    short GetUniqueID() override { return 0; }
    bool ResourceExists(short id) override;
    bool ResourceExists(const unsigned char* name) override;
    void GetResource(short id, Titre* record) override;
    unsigned char* GetResourceName(short id, unsigned char* name) override;
    short GetResourceID(const unsigned char*) override { return 0; }
    short GetNthResource(short n, bool) override { return n; }
    void EncodeResource(short, Titre* record, const CPDataEncoding& encoding) override { record->Encode(encoding); }
    void DecodeResource(short, Titre* record, const CPDataEncoding& encoding) override { record->Decode(encoding); }
    bool CanAddResource() override { return false; }
    bool CanRemoveResource() override { return false; }
    bool CanRemoveResource(short) override { return false; }
    using CPResourceSet_T<Titre>::GetResource;
    using CPResourceSet_T<Titre>::AddResource;
    using CPResourceSet_T<Titre>::RemoveResource;
    using CPResourceSet_T<Titre>::GetResourcesCount;
    using CPResourceSet_T<Titre>::GetResourceSize;
    using CPResourceSet_T<Titre>::GetNthResource;
    using CPResourceSet_T<Titre>::SetResource;
    using CPResourceSet_T<Titre>::SetResourceName;
    using CPResourceSet_T<Titre>::ResourceExists;
    using CPResourceSet_T<Titre>::GetResourceName;
    using CPResourceSet_T<Titre>::GetResourceID;
    using CPResourceSet_T<Titre>::GetUniqueID;
    using CPResourceSet_T<Titre>::EncodeResource;
    using CPResourceSet_T<Titre>::DecodeResource;

private:
    // One member: the account and the security's id in its set (the records' 6-byte
    // UserTitre has no room for a pointer of this machine).
    struct Member {
        VUVUserCompteServices* compte;
        short titreID;
    };
    const Member* Item(short id) const;
    CPResourceSet* TitresOf(const Member& item) const;

    VUVUserPreferences& mGroup;
    std::vector<Member> mItems;
};
