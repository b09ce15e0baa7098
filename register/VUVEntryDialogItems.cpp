#include "register/VUVEntryDialogItems.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "platform/Collation.h"
#include "platform/TextUtils.h"
#include "register/VUVChooseVariableDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
enum : short { kCompteAlerts = 351, kNotAnAmountIndex = 86 };

// The label cut to the 99 characters a candidate keeps.
void CopyLabel(const unsigned char* from, unsigned char* to) {
    const unsigned char n = std::min<unsigned char>(from[0], 99);
    to[0] = n;
    std::memcpy(to + 1, from + 1, n);
}

// The label begins with the prefix, case ignored, accents heeded.
bool BeginsWith(const unsigned char* label, const unsigned char* prefix) {
    return label[0] >= prefix[0] && PlatformEqualText(label + 1, prefix[0], prefix + 1, prefix[0], false, true);
}

std::string Key(const unsigned char* label) { return std::string(reinterpret_cast<const char*>(label + 1), label[0]); }

// Same labels make one candidate: one more operation carries it, and the latest date
// (the later record on equal dates) names the record it refers to.
template <class Item>
void Gather(std::vector<Item>& items, std::unordered_map<std::string, size_t>& seen, const Item& found) {
    const auto [at, added] = seen.try_emplace(Key(found.label), items.size());
    if (added) {
        items.push_back(found);
        return;
    }
    Item& item = items[at->second];
    ++item.count;
    if (found.date >= item.date) {
        item.date = found.date;
        item.operation = found.operation;
        if constexpr (requires { item.sousOperation; }) item.sousOperation = found.sousOperation;
    }
}

template <class Item>
bool LabelBefore(const Item& a, const Item& b) {
    return PlatformCompareText(a.label, b.label) < 0;
}

// The label of candidate n (from 1), as its record carries it; empty past the ends.
template <class Item>
void NthLabel(const std::vector<Item>& items, short n, unsigned char* text) {
    if (n < 1 || size_t(n) > items.size()) {
        text[0] = 0;
        return;
    }
    CopyLabel(items[size_t(n - 1)].label, text);
}

// The candidates operation op (id) gives: its own label.
void Collect(VUVCompte&, const Operation& op, int32_t id, const unsigned char* prefix,
             std::vector<VUVOpLibItem>& items, std::unordered_map<std::string, size_t>& seen) {
    if (!BeginsWith(op.libelle, prefix)) return;
    VUVOpLibItem found;
    CopyLabel(op.libelle, found.label);
    found.date = op.date;
    found.operation = id;
    Gather(items, seen, found);
}

// The candidates operation op (id) gives: its splits' labels.
void Collect(VUVCompte& compte, const Operation& op, int32_t id, const unsigned char* prefix,
             std::vector<VUVSousOpLibItem>& items, std::unordered_map<std::string, size_t>& seen) {
    if (op.sousOpsNbr <= 0) return;
    SousOperation sousOp;
    int32_t sousId = 0;
    for (bool line = compte.GetFirstSousOperation(op.header.dataID, &sousOp, &sousId); line;
         line = compte.GetNextSousOperation(op.header.dataID, &sousOp, &sousId)) {
        if (!BeginsWith(sousOp.libelle, prefix)) continue;
        VUVSousOpLibItem found;
        CopyLabel(sousOp.libelle, found.label);
        found.date = op.date;
        found.operation = id;
        found.sousOperation = sousId;
        Gather(items, seen, found);
    }
}

// Operations: latest day first; on one day the most used label first, then by name.
bool Before(const VUVOpLibItem& a, const VUVOpLibItem& b) {
    const uint32_t dayA = a.date / kSecondsPerDay, dayB = b.date / kSecondsPerDay;
    if (dayA != dayB) return dayA > dayB;
    if (a.count != b.count) return a.count > b.count;
    return LabelBefore(a, b);
}

// Splits: the most used label first, whatever its date; then the latest.
bool Before(const VUVSousOpLibItem& a, const VUVSousOpLibItem& b) {
    if (a.count != b.count) return a.count > b.count;
    if (a.date != b.date) return a.date > b.date;
    return LabelBefore(a, b);
}

void ClearTransferAndStatement(Operation& op) {
    op.status = kOpEngage;
    op.datePointe = 0;
    std::memset(op.releve, 0, sizeof op.releve);
    op.virementId = 0;
    op.virementKey = 0;
    std::memset(op.noCheque, 0, sizeof op.noCheque);
}

}  // namespace

template <class Entry, class Item>
void VUVLibelleTextItem_T<Entry, Item>::GetNthItem(short n, unsigned char* text) {
    NthLabel(mItems, n, text);
}

template <class Entry, class Item>
bool VUVLibelleTextItem_T<Entry, Item>::SetFilter(const unsigned char* prefix) {
    mItems.clear();
    if (!GetModeAuto() || !mCompte || prefix[0] < 3) return false;
    std::unordered_map<std::string, size_t> seen;
    Operation op;
    int32_t id = 0;
    for (bool more = mCompte->GetFirstOperation(op, id); more; more = mCompte->GetNextOperation(op, id))
        Collect(*mCompte, op, id, prefix, mItems, seen);
    std::sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) { return Before(a, b); });
    return !mItems.empty();
}

template class VUVLibelleTextItem_T<VUVOperationEntry, VUVOpLibItem>;
template class VUVLibelleTextItem_T<VUVSousOperationEntry, VUVSousOpLibItem>;

// ---------------------------------------------------------------------------------
// Operation label

void VUVOpLibelleTextItem::SetModeAuto(bool on, const Operation& op, bool keepText) {
    mCopy = op;
    CPDialogAutoTextItem::SetModeAuto(on, !keepText);
}

void VUVOpLibelleTextItem::DisplayNthItem(short n) {
    if (n < 1 || size_t(n) > mItems.size()) return;
    // What belongs to that operation alone is not proposed again.
    Operation op;
    mCompte->GetOperation(mItems[size_t(n - 1)].operation, &op);
    ClearTransferAndStatement(op);
    if (mEntry) mEntry->SetOperation(op, true, false, nullptr, false);
    CPDialogAutoTextItem::DisplayNthItem(n);
}

void VUVOpLibelleTextItem::Clear() {
    if (mEntry) mEntry->SetOperation(mCopy, true, false, nullptr, false);
    CPDialogAutoTextItem::Clear();
}

// ---------------------------------------------------------------------------------
// Split label

void VUVSsOpLibelleTextItem::SetModeAuto(bool on, const Operation& op, const SousOperation& sousOp) {
    mCopy = op;
    mSousCopy = sousOp;
    CPDialogAutoTextItem::SetModeAuto(on, false);
}

void VUVSsOpLibelleTextItem::DisplayNthItem(short n) {
    if (n < 1 || size_t(n) > mItems.size()) return;
    const VUVSousOpLibItem& item = mItems[size_t(n - 1)];
    Operation op;
    SousOperation sousOp;
    mCompte->GetOperation(item.operation, &op);
    mCompte->GetSousOperation(item.sousOperation, &sousOp);
    if (mEntry) mEntry->SetSousOperation(op, sousOp, true);
    CPDialogAutoTextItem::DisplayNthItem(n);
}

void VUVSsOpLibelleTextItem::Clear() {
    if (mEntry) mEntry->SetSousOperation(mCopy, mSousCopy, true);
    CPDialogAutoTextItem::Clear();
}

// ---------------------------------------------------------------------------------
// Side and status combos

bool VUVDepRecComboItem::CharFilter(short modifiers, unsigned char* key) {
    switch (*key) {
    case '+': case 'A': case 'a': case 'R': case 'r':
        SetValue(2);
        return false;
    case '-': case 'D': case 'd': case 'V': case 'v':
        SetValue(1);
        return false;
    default:
        return CPDialogComboItem::CharFilter(modifiers, key);
    }
}

bool VUVOpStatusComboItem::CharFilter(short modifiers, unsigned char* key) {
    short entry = 0;
    switch (*key) {
    case 'P': case 'p': entry = 1; break;
    case 'E': case 'e': entry = 2; break;
    case 'T': case 't': entry = 3; break;
    default: return CPDialogComboItem::CharFilter(modifiers, key);
    }
    // A menu without the entry keeps its choice.
    if (entry <= GetNbOfItems()) SetValue(entry);
    return false;
}

// ---------------------------------------------------------------------------------
// VAT rates

VUVOpTVASetComboItem::VUVOpTVASetComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId,
                                           CPResourceSet* set, short value, bool add, bool modify, bool edit,
                                           bool sort, Point* chooserPosition, bool selectAll)
    : CPResourceSetComboItem(dialog, textItem, popUpItem, menuId, set, value, add, modify, edit, sort,
                             chooserPosition, selectAll) {
    // The base loaded its entries before this class's own were known.
    LoadResources();
    SetValue(value);
    SetDirty(false);
}

void VUVOpTVASetComboItem::LoadResources() {
    CPResourceSetComboItem::LoadResources();
    AddItem(CPString(""));
    AddItem(CPString("TVA multiples\xC9"));
}

short VUVOpTVASetComboItem::GetValue() {
    // The empty entry and "TVA multiples…" name no rate.
    if (CPDialogComboItem::GetValue() > GetNbOfItems() - 2) return 0;
    return CPResourceSetComboItem::GetValue();
}

// ---------------------------------------------------------------------------------
// Month codes

VUVOpPredMonthComboItem::VUVOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId,
                                                 short monthCode, Point* chooserPosition, bool selectAll)
    : VUVOpPredMonthComboItem(dialog, textItem, popUpItem, menuId, monthCode, chooserPosition, selectAll,
                              kVUVMonthOfDateIndex) {}

VUVOpPredMonthComboItem::VUVOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId,
                                                 short monthCode, Point* chooserPosition, bool selectAll,
                                                 short sameMonthIndex)
    : CPDialogComboItem(dialog, textItem, popUpItem, menuId, 1, chooserPosition, selectAll) {
    InsertItem(1, CPString(kVUVEntryStrings, kVUVMonthAfterIndex));
    InsertItem(1, CPString(kVUVEntryStrings, sameMonthIndex));
    InsertItem(1, CPString(kVUVEntryStrings, kVUVMonthBeforeIndex));
    SetValue(monthCode);
    SetDirty(false);
}

void VUVOpPredMonthComboItem::SetValue(short monthCode) {
    CPDialogComboItem::SetValue(monthCode < 0 ? short(monthCode + 4) : short(monthCode + 3));
}

short VUVOpPredMonthComboItem::GetValue() {
    const short entry = CPDialogComboItem::GetValue();
    return entry <= 3 ? short(entry - 4) : short(entry - 3);
}

VUVSsOpPredMonthComboItem::VUVSsOpPredMonthComboItem(CPDialog* dialog, short textItem, short popUpItem,
                                                     short menuId, short monthCode, Point* chooserPosition,
                                                     bool selectAll)
    : VUVOpPredMonthComboItem(dialog, textItem, popUpItem, menuId, monthCode, chooserPosition, selectAll,
                              kVUVMonthOfOpIndex) {}

// ---------------------------------------------------------------------------------
// Cheque number

VUVCompteNoChequieTextItem::VUVCompteNoChequieTextItem(CPDialog* dialog, short item, long value, long minimum,
                                                       long maximum, bool selectAll)
    : CPDialogMinMaxLongTextItem(dialog, item, value, minimum, maximum, selectAll) {
    SetLong(value);
}

void VUVCompteNoChequieTextItem::SetLong(long value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    unsigned char text[256];
    CPDialogSetPString(digits, text);
    SetText(text);
}

// ---------------------------------------------------------------------------------
// Variables button

VUVVariablesButtonItem::VUVVariablesButtonItem(CPDialog* dialog, short item, short textItem,
                                               CPVariablesProvider* provider, CPResourceSet* dico,
                                               unsigned char* nameBuffer, Point* where)
    : CPVariablesButtonItem(dialog, item, textItem, provider, where), mDico(dico), mNameBuffer(nameBuffer) {}

bool VUVVariablesButtonItem::HandleMouseDown() {
    if (!mProvider) return false;
    VUVChooseVariableDialog chooser(CPString(kCPChooserPrompts, kCPChooseVariablePromptIndex), mProvider, mDico,
                                    mNameBuffer);
    short row = -1;
    PlatformPoint scratch{-1, -1};
    if (!chooser.ChooseOneItem(&row, mWhere ? mWhere : &scratch) || row < 0) return false;
    VariablesInfos infos{};
    mProvider->GetVariablesInfos(short(row + 1), infos);
    std::string name = CPDialogPString(infos.name);
    if (infos.variable) name = char(kCPVariableOpen) + name + char(kCPVariableClose);
    unsigned char text[256];
    CPDialogSetPString(name, text);
    CPDialogTextItem field(mDialog, mTextItem);
    field.InsertText(text);
    return false;
}

VUVTypedAmount VUVReadTypedAmount(const unsigned char* text, uint16_t decimals, double& value) {
    const unsigned char thousands = CPGetThousandSep(), point = CPGetDecimalChar();
    bool digit = false;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9') digit = true;
        else if ((c == '-' || c == '+') && i == 1) continue;
        else if (c != point && c != ' ' && c != 0xCA && !(thousands && c == thousands)) return VUVTypedAmount::kNotPlain;
    }
    if (!digit) return VUVTypedAmount::kNotPlain;
    if (MacStrToRoundedNum(text, decimals, value)) return VUVTypedAmount::kRead;
    // Read as a formula, the separators would make it another amount without a word.
    Str255 message;
    CPString(kCompteAlerts, kNotAnAmountIndex).GetString(message);
    CPStrInsertVar(message, 1, text);
    CPAlertDialog(message);
    return VUVTypedAmount::kMistyped;
}
