// Undoable edits of the group's invoices: the invoice list makes its edits through
// an action, which journals each one with a whole copy of the invoice, so that one
// undo (command 11) puts every invoice back as it was, lines included, and a redo
// replays the edits.
#pragma once

#include "core/CPCommandHandler.h"
#include "records/Facture.h"

#include <vector>

class VUVUserPreferences;

// One journalled edit (in memory only).
struct VUVUserActionItem {
    enum : int16_t { kAdded = 1, kModified = 2, kDeleted = 3 };
    int16_t kind = 0;
    // The invoice's key; rewritten when the invoice is added again.
    int32_t key = 0;
    // Added: the invoice as added; modified: the other version; deleted: the invoice
    // as it was.
    Facture snapshot;
};

using UserDataType = uint8_t;
enum : UserDataType { kUserDataFacture = 1 };

// What an action may carry besides its journal (the invoices selected when it was made).
struct VUVUserActionData {
    UserDataType type = kUserDataFacture;
    int32_t id = 0;
};

class VUVUserAction : public CPAction {
public:
    VUVUserAction(VUVUserPreferences& group, short undoListId, short undoIndex, short redoListId,
                  short redoIndex);
    ~VUVUserAction() override = default;

    // Replay the journal backwards (undo) or forwards (redo) as one bulk change of the
    // group. Re-added invoices keep their header id, so the operations and journals
    // that name them still find them.
    bool UndoAction() override;
    bool RedoAction() override;

    // The edits themselves, journalled. An add the storage answers with key 0 is not
    // journalled.
    virtual void AddFacture(Facture& facture, int32_t* key);
    virtual void ModifyFacture(int32_t key, Facture& facture);
    virtual void DeleteFacture(int32_t key);

    const std::vector<VUVUserActionItem>& GetItems() const { return mItems; }

protected:
    void Replay(VUVUserActionItem& item, bool undo);

    VUVUserPreferences& mGroup;
    std::vector<VUVUserActionItem> mItems;
};

class VUVUserDataAction : public VUVUserAction {
public:
    using VUVUserAction::VUVUserAction;

    virtual void AddData(const VUVUserActionData* data);
    virtual int16_t GetDataNbr() const;
    // Copies item n (from 1) and answers its type; 0 beyond the last.
    virtual UserDataType GetNthData(int16_t n, VUVUserActionData* data) const;

protected:
    std::vector<VUVUserActionData> mData;
};

// One group of invoice lines of the same category and VAT rate (in memory only).
struct FactureOp {
    CPResID categorie = 0;
    CPResID tauxTVA = 0;
    double HT = 0;
    double TVA = 0;
};

// The item whose (categorie, tauxTVA) pair is the key's.
bool sSearchItems(const void* key, const FactureOp& item, uint32_t, void*);
// Decreasing amounts without VAT; less than one unit apart compares equal.
int32_t sCompareItems(const void* key, const FactureOp& item, uint32_t, void*);
