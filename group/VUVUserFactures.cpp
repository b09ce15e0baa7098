// The group's invoices as the rest of the program sees them: the change broadcasts
// after the file layer has written, lookups by header id, the invoices' small notes,
// and the undoable invoice edits.
#include "group/VUVUserFactures.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"

// ---- storage: the file layer fills these in

void VUVUserPreferences::AddFacture(Facture& facture, int32_t* key, bool) {
    FactureAdded(*key, facture);
}

void VUVUserPreferences::ModifyFacture(int32_t key, Facture& facture) {
    Facture stored;
    GetFacture(key, &stored);
    ModifyFacture(key, stored, facture);
}

void VUVUserPreferences::ModifyFacture(int32_t key, const Facture& old, Facture& facture) {
    FactureModified(key, old, facture);
}

void VUVUserPreferences::DeleteFacture(int32_t key) {
    Facture facture;
    GetFacture(key, &facture);
    FactureDeleted(key, facture);
}

void VUVUserPreferences::FactureAdded(int32_t key, const Facture& facture) {
    VUVFactureMessage message{key, nullptr, &facture};
    BroadcastUser(kVUVUserFactureAdded, &message);
}
void VUVUserPreferences::FactureModified(int32_t key, const Facture& old, const Facture& facture) {
    VUVFactureMessage message{key, &old, &facture};
    BroadcastUser(kVUVUserFactureModified, &message);
}
void VUVUserPreferences::FactureDeleted(int32_t key, const Facture& facture) {
    VUVFactureMessage message{key, nullptr, &facture};
    BroadcastUser(kVUVUserFactureDeleted, &message);
}

bool VUVUserPreferences::FindFacture(DataID id, int32_t* key) {
    FactureHeader header;
    int32_t at = 0;
    for (bool more = GetFirstFacture(&header, &at); more; more = GetNextFacture(&header, &at)) {
        if (header.header.dataID == id) {
            *key = at;
            return true;
        }
    }
    return false;
}

void VUVUserPreferences::GetFacture(int32_t, FactureHeader*) {
    throw CPException(kUnimpErr);
}
void VUVUserPreferences::GetFacture(int32_t, Facture*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetFirstFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetNextFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetPreviousFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetNthFacture(uint32_t, FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}

// ---- notes

bool VUVUserPreferences::HasFactureNote(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    return header.note != 0;
}

void VUVUserPreferences::KillFactureNote(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    if (header.note == 0) return;
    for (CPResourceSet* set : {GetSmallNotesText(), GetSmallNotesStyle(), GetSmallNotesInfos()}) {
        if (set && set->ResourceExists(header.note)) set->RemoveResource(header.note);
    }
}

// ---- undoable edits

VUVUserAction::VUVUserAction(VUVUserPreferences& group, short undoListId, short undoIndex, short redoListId,
                             short redoIndex)
    : CPAction(undoListId, undoIndex, redoListId, redoIndex), mGroup(group) {}

void VUVUserAction::AddFacture(Facture& facture, int32_t* key) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kAdded;
    item.snapshot = facture;
    mGroup.AddFacture(item.snapshot, key, false);
    facture.header = item.snapshot.header; // the caller sees the id it was given
    if (*key == 0) return;
    item.key = *key;
    mItems.push_back(std::move(item));
}

void VUVUserAction::ModifyFacture(int32_t key, Facture& facture) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kModified;
    item.key = key;
    mGroup.GetFacture(key, &item.snapshot);
    mGroup.ModifyFacture(key, facture);
    mItems.push_back(std::move(item));
}

void VUVUserAction::DeleteFacture(int32_t key) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kDeleted;
    item.key = key;
    mGroup.GetFacture(key, &item.snapshot);
    mGroup.DeleteFacture(key);
    mItems.push_back(std::move(item));
}

void VUVUserAction::Replay(VUVUserActionItem& item, bool undo) {
    switch (item.kind) {
    case VUVUserActionItem::kModified: {
        Facture stored;
        mGroup.GetFacture(item.key, &stored);
        mGroup.ModifyFacture(item.key, item.snapshot);
        item.snapshot = stored;
        break;
    }
    case VUVUserActionItem::kDeleted:
    case VUVUserActionItem::kAdded: {
        const bool readd = (item.kind == VUVUserActionItem::kDeleted) == undo;
        if (readd) {
            // The same header id: operations (their facture field), other journals and
            // the synchronisation events name the invoice by it.
            Facture copy = item.snapshot;
            mGroup.AddFacture(copy, &item.key, true);
        } else {
            mGroup.DeleteFacture(item.key);
        }
        break;
    }
    default:
        break;
    }
}

bool VUVUserAction::UndoAction() {
    VUVStackUserPrefsLoad load(mGroup);
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) Replay(*it, true);
    return true;
}

bool VUVUserAction::RedoAction() {
    VUVStackUserPrefsLoad load(mGroup);
    for (auto& item : mItems) Replay(item, false);
    return true;
}

void VUVUserDataAction::AddData(const VUVUserActionData* data) {
    if (data) mData.push_back(*data);
}

int16_t VUVUserDataAction::GetDataNbr() const {
    return int16_t(mData.size());
}

UserDataType VUVUserDataAction::GetNthData(int16_t n, VUVUserActionData* data) const {
    if (n < 1 || size_t(n) > mData.size()) return 0;
    if (data) *data = mData[size_t(n - 1)];
    return mData[size_t(n - 1)].type;
}
