// The items the entry dialogs share: label fields completed from the account's
// earlier operations or splits, the side and status combos with their letter keys,
// the VAT-rate combo with its several-rates entry, the month-code combos of
// predefined records, the zero-padded cheque number and the variables button that
// also edits the account's dictionary.
#pragma once

#include "records/Operation.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPFormulaChoosers.h"
#include "ui/CPResourceSetDialogItems.h"

#include <vector>

class CPResourceSet;
class CPVariablesProvider;
class VUVCompte;

// String list of the entry dialogs' own texts.
enum : short {
    kVUVEntryStrings = 375,
    kVUVMonthBeforeIndex = 1,
    kVUVMonthOfDateIndex = 2,   // predefined operations: the month of the operation's date
    kVUVMonthOfOpIndex = 3,     // predefined splits: the month of the operation
    kVUVMonthAfterIndex = 4,
};

// An amount typed in an entry field. kNotPlain: not only digits, separators and spaces
// after an optional sign (a formula, computed by the caller); kRead: a plain number,
// value rounded on its own digits at decimals; kMistyped: plain characters that read as
// no number ("0,7,25"), already told in an alert: the field keeps them to be mended.
enum class VUVTypedAmount { kNotPlain, kRead, kMistyped };
VUVTypedAmount VUVReadTypedAmount(const unsigned char* text, uint16_t decimals, double& value);

// What a completed operation label asks of the operation dialog: to fill itself from
// a record, keeping or not the record's identity (date, piece number, month).
class VUVOperationEntry {
public:
    virtual ~VUVOperationEntry() = default;
    virtual void SetOperation(const Operation& op, bool keepIdentity, bool selectPiece,
                              const unsigned char* amountText, bool severalRates) = 0;
};

// What a completed split label asks of the split dialog.
class VUVSousOperationEntry {
public:
    virtual ~VUVSousOperationEntry() = default;
    virtual void SetSousOperation(const Operation& op, const SousOperation& sousOp, bool keepMonth) = 0;
};

// One completion candidate: a label, the latest date it carries, how many further
// operations carry it and the record that gave the date.
struct VUVOpLibItem {
    unsigned char label[100] = {0};
    uint32_t date = 0;
    uint32_t count = 0;
    int32_t operation = 0;
};

struct VUVSousOpLibItem {
    unsigned char label[100] = {0};
    uint32_t date = 0;
    uint32_t count = 0;
    int32_t operation = 0;
    int32_t sousOperation = 0;
};

// A label field completed from the account's earlier records: Item is one candidate,
// Entry what a chosen candidate fills.
template <class Entry, class Item> class VUVLibelleTextItem_T : public CPDialogAutoTextItem {
public:
    VUVLibelleTextItem_T(CPDialog* dialog, Entry* entry, short item, const unsigned char* text, bool notEmpty,
                         short maxLength, VUVCompte* compte)
        : CPDialogAutoTextItem(dialog, item, text, false, notEmpty, maxLength), mEntry(entry), mCompte(compte) {}

    // The labels of the account's records that begin with the prefix (three characters
    // at least), while completion is on.
    bool SetFilter(const unsigned char* prefix) override;
    short GetNbOfItems() override { return short(mItems.size()); }
    void GetNthItem(short n, unsigned char* text) override;

    const std::vector<Item>& GetItems() const { return mItems; }

protected:
    Entry* mEntry;      // not owned
    VUVCompte* mCompte; // not owned
    std::vector<Item> mItems;
    Operation mCopy;
};

class VUVOpLibelleTextItem : public VUVLibelleTextItem_T<VUVOperationEntry, VUVOpLibItem> {
public:
    using VUVLibelleTextItem_T::VUVLibelleTextItem_T;

    // Also keeps the record the dialog shows now, put back when completion is abandoned.
    void SetModeAuto(bool on, const Operation& op, bool keepText);
    using CPDialogAutoTextItem::SetModeAuto;

    void DisplayNthItem(short n) override;
    void Clear() override;
};

class VUVSsOpLibelleTextItem : public VUVLibelleTextItem_T<VUVSousOperationEntry, VUVSousOpLibItem> {
public:
    using VUVLibelleTextItem_T::VUVLibelleTextItem_T;

    // Keeps both records and never empties the text.
    void SetModeAuto(bool on, const Operation& op, const SousOperation& sousOp);
    using CPDialogAutoTextItem::SetModeAuto;

    void DisplayNthItem(short n) override;
    void Clear() override;

private:
    SousOperation mSousCopy;
};

extern template class VUVLibelleTextItem_T<VUVOperationEntry, VUVOpLibItem>;
extern template class VUVLibelleTextItem_T<VUVSousOperationEntry, VUVSousOpLibItem>;

// Entries: 1 debit, 2 credit.
class VUVDepRecComboItem : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool CharFilter(short modifiers, unsigned char* key) override;
};

// Entries: 1 planned, 2 committed, 3 reconciled.
class VUVOpStatusComboItem : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool CharFilter(short modifiers, unsigned char* key) override;
};

// The VAT rates, then an empty entry and "TVA multiples…" (value 0, as no rate).
class VUVOpTVASetComboItem : public CPResourceSetComboItem {
public:
    VUVOpTVASetComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, CPResourceSet* set,
                         short value, bool add, bool modify, bool edit, bool sort, Point* chooserPosition,
                         bool selectAll);

    void LoadResources() override;
    short GetLastItem() override { return GetNbOfItems(); }
    short GetValue() override;
    bool IsTVAMultiples() { return CPDialogComboItem::GetValue() == GetNbOfItems(); }
    void SetTVAMultiples() { CPDialogComboItem::SetValue(GetNbOfItems()); }
};

// Month codes: -3 the month before, -2 the same month, -1 the month after, 1-12 a month.
class VUVOpPredMonthComboItem : public CPDialogComboItem {
public:
    VUVOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, short monthCode,
                            Point* chooserPosition, bool selectAll);
    void SetValue(short monthCode) override;
    short GetValue() override;

protected:
    // The derived split combo names its middle entry otherwise.
    VUVOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, short monthCode,
                            Point* chooserPosition, bool selectAll, short sameMonthIndex);
};

class VUVSsOpPredMonthComboItem : public VUVOpPredMonthComboItem {
public:
    VUVSsOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, short monthCode,
                              Point* chooserPosition, bool selectAll);
};

// Cheque numbers shown on seven digits, zeros on the left.
class VUVCompteNoChequieTextItem : public CPDialogMinMaxLongTextItem {
public:
    VUVCompteNoChequieTextItem(CPDialog* dialog, short item, long value, long minimum, long maximum,
                               bool selectAll);
    void SetLong(long value) override;
};

// The variables button of a label: its chooser also adds, modifies, duplicates and
// deletes the account's dictionary entries, a new one named after nameBuffer (the
// label's selected text, filled by the dialog just before the click).
class VUVVariablesButtonItem : public CPVariablesButtonItem {
public:
    VUVVariablesButtonItem(CPDialog* dialog, short item, short textItem, CPVariablesProvider* provider,
                           CPResourceSet* dico, unsigned char* nameBuffer, Point* where);
    bool HandleMouseDown() override;

private:
    CPResourceSet* mDico;         // not owned
    unsigned char* mNameBuffer;   // not owned
};
