#include "account/VUVCompteIndex.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"

namespace {
constexpr uint32_t kIndexVersion = 1;
}

VUVCompteIndex::VUVCompteIndex(VUVCompte& compte) : mCompte(compte) {
    mCompte.AddListener(this, true);
}

// Date, then id, each compared as an unsigned difference.
int32_t VUVCompteIndex::Compare(const void* key, const CompteIndexItem& item, uint32_t, void*) {
    const auto* k = static_cast<const CompteIndexItem*>(key);
    if (k->date != item.date) return k->date < item.date ? -1 : 1;
    if (k->id != item.id) return uint32_t(k->id) < uint32_t(item.id) ? -1 : 1;
    return 0;
}

void VUVCompteIndex::Preload() {
    Operation op;
    int32_t id = 0;
    for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id))
        AddOperation(mCompte, id, op, false);
}

void VUVCompteIndex::AddOperation(VUVCompte&, int32_t id, const Operation& op, bool) {
    CompteIndexItem item;
    item.date = op.date;
    item.id = id;
    mItems.InsertSortedItem(item, nullptr, &Compare);
}

void VUVCompteIndex::RemoveOperation(VUVCompte&, int32_t id, const Operation& op) {
    CompteIndexItem key;
    key.date = op.date;
    key.id = id;
    uint32_t index = 0;
    bool exact = false;
    if (mItems.FindSortedItem(&key, nullptr, &Compare, &index, &exact) && exact) mItems.DeleteItem(index);
}

void VUVCompteIndex::ModifyOperation(VUVCompte& compte, int32_t id, const Operation& oldOp,
                                     const Operation& newOp) {
    RemoveOperation(compte, id, oldOp);
    AddOperation(compte, id, newOp, false);
}

void VUVCompteIndex::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kVUVCompteMessage || sender != static_cast<CPBroadcaster*>(&mCompte)) return;
    switch (code) {
    case kVUVCompteOperationAdded: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        AddOperation(mCompte, m->id, *m->operation, false);
        break;
    }
    case kVUVCompteOperationModified: {
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        ModifyOperation(mCompte, m->id, *m->oldOperation, *m->newOperation);
        break;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        RemoveOperation(mCompte, m->id, *m->operation);
        break;
    }
    default:
        break;
    }
}

bool VUVCompteIndex::Take(uint32_t position, uint32_t from, uint32_t to, Operation* op, int32_t* id) {
    CompteIndexItem item;
    mItems.GetArrayItem(position, item);
    if (item.date < from || item.date > to) return false;
    *id = item.id;
    mCompte.GetOperation(item.id, op);
    return true;
}

bool VUVCompteIndex::GetFirstOperation(uint32_t from, uint32_t to, Operation* op, int32_t* id,
                                       short* position) {
    CompteIndexItem key;
    key.date = op->date;
    uint32_t index = 0;
    bool exact = false;
    if (!mItems.FindSortedItem(&key, nullptr, &Compare, &index, &exact)) return false;
    if (!Take(index, from, to, op, id)) return false;
    *position = short(index);
    return true;
}

bool VUVCompteIndex::GetNextOperation(uint32_t from, uint32_t to, Operation* op, int32_t* id,
                                      short* position) {
    if (*position < 1 || uint32_t(*position) >= mItems.GetNumItems()) return false;
    if (!Take(uint32_t(*position) + 1, from, to, op, id)) return false;
    ++*position;
    return true;
}

void VUVCompteIndex::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteVersion(kIndexVersion, encoding);
    mItems.PutTo(stream, encoding);
}

void VUVCompteIndex::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t version = 0;
    stream.ReadVersion(version, encoding);
    if (version >= 2) throw short(kCPBadResourceSetVersion);
    mItems.GetFrom(stream, encoding);
}
