// A date-ordered index of one account's operations, kept up to date from the
// account's broadcasts, with a stream form. It walks the operations of a date range
// in date order without scanning the account.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"

class VUVCompte;
struct Operation;

#pragma pack(push, 2)
struct CompteIndexItem {
    uint32_t date = 0; // the operation's date
    int32_t id = 0;    // the operation's id in its account
    int32_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(CompteIndexItem) == 12);

class VUVCompteIndex : public CPListener, public CPPersistent {
public:
    // Listens to the account from the start; the account is not owned.
    explicit VUVCompteIndex(VUVCompte& compte);

    void Reset() { mItems.Clear(); }
    // Indexes every live operation of the account.
    void Preload();

    void AddOperation(VUVCompte& compte, int32_t id, const Operation& op, bool flag);
    // Removes the item of the operation's date and id; nothing when there is none.
    void RemoveOperation(VUVCompte& compte, int32_t id, const Operation& op);
    void ModifyOperation(VUVCompte& compte, int32_t id, const Operation& oldOp, const Operation& newOp);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The first item at or after the date held in op on entry, when its date lies in
    // [from, to]: its id, its 1-based position, and the operation read into op.
    bool GetFirstOperation(uint32_t from, uint32_t to, Operation* op, int32_t* id, short* position);
    // The item after position, when its date lies in [from, to]; position advances.
    bool GetNextOperation(uint32_t from, uint32_t to, Operation* op, int32_t* id, short* position);

    uint32_t GetCount() const { return mItems.GetNumItems(); }

    // Version 1, then the items as they are in memory.
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    // A version of 2 or more throws the bare kCPBadResourceSetVersion, the index unchanged.
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;

private:
    static int32_t Compare(const void* key, const CompteIndexItem& item, uint32_t, void*);
    bool Take(uint32_t position, uint32_t from, uint32_t to, Operation* op, int32_t* id);

    VUVCompte& mCompte;
    CPArray_T<CompteIndexItem> mItems;
};
