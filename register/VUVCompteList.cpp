#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "records/Schedules.h"
#include "records/SortComparators.h"
#include "records/VUVCompteTotaux.h"
#include "register/VUVCompteListHeader.h"
#include "ui/CPPane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

namespace {

template <class T> int32_t Order(T a, T b) {
    return (a > b) - (a < b);
}

bool IsLineType(ListDataType type) {
    return type >= kVUVListOperationItem && type <= kVUVListGroupItem;
}

// The field of the keys that compare one record id by the record's name.
template <class Op> auto* NameField(Op& op, Classement key) {
    using Field = decltype(&op.categorie);
    switch (key) {
    case kClassementCategorie:
        return Field(&op.categorie);
    case kClassementMode:
        return &op.mode;
    case kClassementTauxTVA:
        return &op.tva;
    case kClassementVirement:
        return &op.virementId;
    case kClassementTiers:
        return &op.tiers;
    case kClassementAffaire:
        return &op.affaire;
    case kClassementAffectation:
        return &op.affectation;
    case kClassementTitre:
        return &op.titre;
    default:
        return Field(nullptr);
    }
}

// One key of one operation as numbers that order as the key's comparison of two
// operations does, so that a whole sort compares small values in one block of
// memory instead of records scattered over it. Keys compared as texts (and a few
// flags) have none: those compare the records.
struct KeyValue {
    int64_t major = 0;
    double minor = 0;
};

int32_t CompareValues(const KeyValue& a, const KeyValue& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    return Order(a.minor, b.minor);
}

// The register orders amounts by their signed value, as a person reading a column
// of numbers expects: -100,00 before -4,20 before 0,00.
KeyValue AmountValue(double montant) { return KeyValue{0, montant}; }

// The amount of an amount key, for the signed order; false for other keys.
bool AmountOfKey(const Operation& op, Classement key, double* value) {
    switch (key) {
    case kClassementMontant:
    case kClassementMontantOperation: *value = op.montant; return true;
    case kClassementMontantTva: *value = op.montantTva; return true;
    case kClassementMontantHT: *value = op.montant - op.montantTva; return true;
    case kClassementQuantite: *value = op.isATitre ? op.quantity : 0; return true;
    default: return false;
    }
}

// One key of two operations as the register orders them.
int32_t CompareKey(VUVCompte& compte, const Operation& a, const Operation& b, Classement key) {
    double x = 0, y = 0;
    if (AmountOfKey(a, key, &x) && AmountOfKey(b, key, &y)) return Order(x, y);
    return OperationSort::sCompare(&compte, a, &compte, b, key);
}

bool HasKeyValues(Classement key) {
    switch (key) {
    case kClassementNoCheque:
    case kClassementLibelle:
    case kClassementReleve:
    case kClassementNote:
    case kClassementPieceJointe:
    case kClassementNoPiece:
    case kClassementPourcentageTVA:
        return false;
    default:
        return true;
    }
}

std::vector<KeyValue> KeyValues(VUVCompte& compte, const std::vector<const Operation*>& ops, Classement key) {
    std::vector<KeyValue> values(ops.size());
    if (Operation probe; NameField(probe, key)) {
        // The distinct ids ranked by the key's own comparison of two operations that
        // differ only by the id; equal names share a rank.
        std::map<CPResID, int64_t> rankOf;
        for (const Operation* op : ops)
            rankOf.emplace(*NameField(*op, key), 0);
        std::vector<CPResID> ids;
        ids.reserve(rankOf.size());
        for (const auto& entry : rankOf)
            ids.push_back(entry.first);
        Operation a, b;
        auto compare = [&](CPResID x, CPResID y) {
            *NameField(a, key) = x;
            *NameField(b, key) = y;
            return OperationSort::sCompare(&compte, a, &compte, b, key);
        };
        std::stable_sort(ids.begin(), ids.end(), [&](CPResID x, CPResID y) { return compare(x, y) < 0; });
        int64_t rank = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i > 0 && compare(ids[i - 1], ids[i]) != 0) ++rank;
            rankOf[ids[i]] = rank;
        }
        for (size_t i = 0; i < ops.size(); ++i)
            values[i].major = rankOf[*NameField(*ops[i], key)];
        return values;
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        const Operation& op = *ops[i];
        KeyValue& v = values[i];
        switch (key) {
        case kClassementDate:
            v.major = op.date;
            break;
        case kClassementDatePointe:
            v.major = op.GetDatePointe();
            break;
        case kClassementCreation:
            v.major = op.header.creation;
            break;
        case kClassementModification:
            v.major = op.header.modification;
            break;
        case kClassementMois: // year first, then month
            v.major = int64_t(MonthDateToYear(uint16_t(op.mois), op.date)) * 65536 + int64_t(op.mois) + 32768;
            break;
        case kClassementMontant:
        case kClassementMontantOperation:
            v = AmountValue(op.montant);
            break;
        case kClassementMontantTva:
            v = AmountValue(op.montantTva);
            break;
        case kClassementMontantHT:
            v = AmountValue(op.montant - op.montantTva);
            break;
        case kClassementQuantite:
            v = AmountValue(op.isATitre ? op.quantity : 0);
            break;
        case kClassementStatus: // reconciled first
            v.major = -int64_t(op.status);
            break;
        default: // one account's name, or a key that leaves the order alone
            break;
        }
    }
    return values;
}

// Two operations by the register's keys, then by date, then by number.
int32_t CompareRecords(VUVCompte& compte, const Operation& a, const Operation& b,
                       const OperationCompareData& context) {
    int32_t r = CompareKey(compte, a, b, context.classement1);
    if (r != 0) return context.ascendant1 ? r : -r;
    r = CompareKey(compte, a, b, context.classement2);
    if (r != 0) return context.ascendant2 ? r : -r;
    r = VUVSortCompareDates(a.date, b.date);
    if (r != 0) return r;
    return Order(a.header.dataID, b.header.dataID);
}

ListDataItem OperationLine(OpRefnum number, bool extended = false) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = number;
    item.data.op.extended = extended ? 1 : 0;
    return item;
}

} // namespace

VUVCompteList::VUVCompteList(VUVCompte& compte) : VUVCompteModule(compte, kVUVCompteListModuleID) {
    if (!compte.GetCompteList()) compte.SetModuleWindow(kVUVListeModule, this);
    compte.GetPrefs(mPrefs);
    compte.GetPrefs(mGroupPrefs);
    mHeader = std::make_unique<VUVCompteListHeader>(compte, *this);
}

VUVCompteList::~VUVCompteList() {
    RemoveOwnMenus();
    if (mWarnsOfBalances) WarnOfBalances();
    SavePrefs();
    if (GetCompte().GetCompteList() == this) GetCompte().SetModuleWindow(kVUVListeModule, nullptr);
    // The panes first: the line view reads the header and the lines.
    while (!mOwnPanes.empty()) mOwnPanes.pop_back();
    mHeader.reset();
}

void VUVCompteList::SetPrefs(const VUVCompteListPrefs& prefs) {
    mPrefs = prefs;
    GetCompte().SetPrefs(mPrefs);
}

void VUVCompteList::SavePrefs() {
    GetCompte().SetPrefs(mPrefs);
    GetCompte().SetPrefs(mGroupPrefs);
}

OpRefnum VUVCompteList::LineOperation(const ListDataItem& item) {
    return item.type == kVUVListSousOperationItem || item.type == kVUVListRemainderItem ? item.data.sousOp.op
                                                                                        : item.data.op.op;
}

// ---- reading operations

// ---- the records

void VUVCompteListRecords::Clear() {
    mSlots.clear();
    mSummaries.clear();
    for (std::vector<CPDate>& dates : mDates)
        dates.clear();
    mLive.clear();
    mFree.clear();
    mSlotOf.clear();
    mLarge.clear();
}

void VUVCompteListRecords::Reserve(size_t count) {
    mSlots.reserve(count);
    mSummaries.reserve(count);
    for (std::vector<CPDate>& dates : mDates)
        dates.reserve(count);
    mLive.reserve(count);
}

bool VUVCompteListRecords::SlotOf(OpRefnum number, uint32_t* slot) const {
    if (number < kDenseLimit) {
        if (number >= mSlotOf.size() || mSlotOf[number] == 0) return false;
        *slot = mSlotOf[number] - 1;
        return true;
    }
    auto found = mLarge.find(number);
    if (found == mLarge.end()) return false;
    *slot = found->second;
    return true;
}

const Operation* VUVCompteListRecords::Find(OpRefnum number) const {
    uint32_t slot = 0;
    return SlotOf(number, &slot) ? &mSlots[slot] : nullptr;
}

CPDate VUVCompteListRecords::DateOf(const Operation& op, DateKind kind) {
    switch (kind) {
    case DateKind::kDate:
        return op.date;
    case DateKind::kValueDate:
        return op.GetDatePointe();
    case DateKind::kCreation:
        return op.header.creation;
    case DateKind::kModification:
        return op.header.modification;
    default:
        return 0;
    }
}

bool VUVCompteListRecords::FindDate(OpRefnum number, DateKind kind, CPDate* date) const {
    uint32_t slot = 0;
    if (!SlotOf(number, &slot)) return false;
    *date = mDates[size_t(kind)][slot];
    return true;
}

void VUVCompteListRecords::SetSummary(uint32_t slot, const Operation& op) {
    if (slot == mSummaries.size()) {
        mSummaries.emplace_back();
        for (std::vector<CPDate>& dates : mDates)
            dates.emplace_back();
    }
    mSummaries[slot] = Summary{op.header.dataID, op.status, op.montant, op.montantTva};
    for (size_t kind = 0; kind < size_t(DateKind::kCount); ++kind)
        mDates[kind][slot] = DateOf(op, DateKind(kind));
}

const Operation* VUVCompteListRecords::Put(OpRefnum number, const Operation& op) {
    uint32_t slot = 0;
    if (SlotOf(number, &slot)) {
        mSlots[slot] = op;
        SetSummary(slot, op);
        return &mSlots[slot];
    }
    if (!mFree.empty()) {
        slot = mFree.back();
        mFree.pop_back();
        mLive[slot] = 1;
        mSlots[slot] = op;
        SetSummary(slot, op);
    } else {
        // A new slot is made as a copy: no blank operation made first and then overwritten.
        slot = uint32_t(mSlots.size());
        mSlots.push_back(op);
        SetSummary(slot, op);
        mLive.push_back(1);
    }
    if (number < kDenseLimit) {
        if (number >= mSlotOf.size()) mSlotOf.resize(std::max<size_t>(number + 1, mSlotOf.size() * 2), 0);
        mSlotOf[number] = slot + 1;
    } else {
        mLarge[number] = slot;
    }
    return &mSlots[slot];
}

void VUVCompteListRecords::Erase(OpRefnum number) {
    uint32_t slot = 0;
    if (!SlotOf(number, &slot)) return;
    mLive[slot] = 0;
    mFree.push_back(slot);
    if (number < kDenseLimit)
        mSlotOf[number] = 0;
    else
        mLarge.erase(number);
}

const Operation* VUVCompteList::FindRecord(OpRefnum number) {
    if (const Operation* record = mRecords.Find(number)) return record;
    Operation op;
    int32_t id = 0;
    if (!GetCompte().FindOperation(number, &op, &id)) return nullptr;
    return mRecords.Put(number, op);
}

bool VUVCompteList::GetLineOperation(OpRefnum number, Operation* op) {
    const Operation* record = FindRecord(number);
    if (record) *op = *record;
    return record != nullptr;
}

void VUVCompteList::LoadRecords() {
    mRecords.Clear();
    // Room for the operations added while the register is shown or away, so that
    // the first of them does not move every copy.
    const size_t count = size_t(std::max(GetCompte().GetNbOfOperations(), int32_t(0)));
    mRecords.Reserve(count + count / 16 + 16);
    Operation op;
    int32_t id = 0;
    for (bool more = GetCompte().GetFirstOperation(op, id); more; more = GetCompte().GetNextOperation(op, id))
        mRecords.Put(op.header.dataID, op);
}

OperationCompareData VUVCompteList::CompareData() {
    return OperationCompareData{this, mPrefs.classement1, mPrefs.ascendant1 != 0, mPrefs.classement2,
                                mPrefs.ascendant2 != 0};
}

int32_t VUVCompteList::sCompareItems(const void* key, const void* item, uint32_t, void* data) {
    ListDataItem a, b;
    std::memcpy(&a, key, sizeof a);
    std::memcpy(&b, item, sizeof b);
    auto& context = *static_cast<OperationCompareData*>(data);
    if (!IsLineType(a.type) || !IsLineType(b.type)) return Order(a.type, b.type);
    const OpRefnum numberA = LineOperation(a), numberB = LineOperation(b);
    if (numberA != numberB) {
        // The register's own copies when it holds both, as it does for every line.
        const Operation* heldA = context.list->mRecords.Find(numberA);
        const Operation* heldB = heldA ? context.list->mRecords.Find(numberB) : nullptr;
        if (heldA && heldB) return CompareRecords(context.list->GetCompte(), *heldA, *heldB, context);
        // Copies: reading the second may add to the records.
        Operation opA, opB;
        const bool hasA = context.list->GetLineOperation(numberA, &opA);
        const bool hasB = context.list->GetLineOperation(numberB, &opB);
        // A line whose operation is gone keeps a place by its number.
        if (!hasA || !hasB) return hasA != hasB ? (hasA ? -1 : 1) : Order(numberA, numberB);
        return CompareRecords(context.list->GetCompte(), opA, opB, context);
    }
    const bool headerA = a.type == kVUVListGroupItem, headerB = b.type == kVUVListGroupItem;
    if (headerA || headerB) return headerA == headerB ? 0 : (headerA ? -1 : 1);
    if (a.type != b.type) return Order(a.type, b.type);
    return a.type == kVUVListOperationItem ? 0 : Order(a.data.sousOp.sousOp, b.data.sousOp.sousOp);
}

VUVCompteList::Items VUVCompteList::SortedLines(const std::vector<const Operation*>& ops,
                                                std::vector<uint32_t>* order) {
    // The order sCompareItems gives, with each key read once per operation.
    OperationCompareData context = CompareData();
    VUVCompte& compte = GetCompte();
    const bool values1 = HasKeyValues(context.classement1), values2 = HasKeyValues(context.classement2);
    std::vector<KeyValue> keys1, keys2;
    if (values1) keys1 = KeyValues(compte, ops, context.classement1);
    if (values2) keys2 = KeyValues(compte, ops, context.classement2);
    struct Row {
        CPDate date;
        OpRefnum number;
        uint32_t index;
    };
    std::vector<Row> rows(ops.size());
    for (uint32_t i = 0; i < rows.size(); ++i)
        rows[i] = Row{ops[i]->date, ops[i]->header.dataID, i};
    auto before = [&](const Row& x, const Row& y) {
        const uint32_t i = x.index, j = y.index;
        int32_t r = values1 ? CompareValues(keys1[i], keys1[j])
                            : OperationSort::sCompare(&compte, *ops[i], &compte, *ops[j], context.classement1);
        if (r != 0) return (context.ascendant1 ? r : -r) < 0;
        r = values2 ? CompareValues(keys2[i], keys2[j])
                    : OperationSort::sCompare(&compte, *ops[i], &compte, *ops[j], context.classement2);
        if (r != 0) return (context.ascendant2 ? r : -r) < 0;
        if (x.date != y.date) return x.date < y.date;
        return x.number < y.number;
    };
    // Lines kept from an earlier showing come in order, with those added meanwhile at
    // their end: the ordered head is kept, only the rest is sorted and merged into it
    // (the same order a stable sort of the whole gives).
    auto head = rows.begin();
    if (head != rows.end())
        for (++head; head != rows.end() && !before(*head, *(head - 1)); ++head) {
        }
    if (head != rows.end()) {
        std::stable_sort(head, rows.end(), before);
        std::inplace_merge(rows.begin(), head, rows.end(), before);
    }
    Items lines;
    lines.reserve(rows.size());
    if (order) order->clear();
    for (const Row& row : rows) {
        lines.push_back(OperationLine(row.number));
        if (order) order->push_back(row.index);
    }
    return lines;
}

// ---- the line array

VUVCompteList::Items VUVCompteList::Snapshot() const {
    Items items(mLines.GetNumItems());
    if (!items.empty()) mLines.SaveItems(items.data());
    return items;
}

void VUVCompteList::ReplaceLines(const Items& items) {
    CPStackArrayLoad hold(mLines);
    mLines.Clear();
    if (!items.empty()) mLines.LoadItems(uint32_t(items.size()), items.data());
}

void VUVCompteList::SpliceLines(uint32_t first, uint32_t count, const Items& with) {
    // Item by item each change moves the tail once: beyond a few lines, one rebuild.
    constexpr uint32_t kFewLines = 16;
    CPStackArrayLoad hold(mLines);
    if (count + with.size() <= kFewLines) {
        for (uint32_t n = 0; n < count; ++n)
            mLines.DeleteItem(first);
        for (size_t n = 0; n < with.size(); ++n)
            mLines.InsertItem(first + uint32_t(n), &with[n]);
        return;
    }
    Items items = Snapshot();
    const auto at = items.begin() + (first - 1);
    items.erase(at, at + count);
    items.insert(items.begin() + (first - 1), with.begin(), with.end());
    ReplaceLines(items);
}

bool VUVCompteList::GetListItem(uint32_t line, ListDataItem* item) const {
    if (line < 1 || line > mLines.GetNumItems()) return false;
    mLines.GetArrayItem(line, item);
    return true;
}

void VUVCompteList::SetListItem(uint32_t line, const ListDataItem& item) {
    mLines.SetArrayItem(line, &item);
}

ListDataType VUVCompteList::GetListItemType(uint32_t line) const {
    ListDataItem item;
    return GetListItem(line, &item) ? item.type : 0;
}

bool VUVCompteList::FindOperation(uint32_t from, ListDataItem* item, uint32_t* line) const {
    for (uint32_t n = std::min(from, mLines.GetNumItems()); n >= 1; --n) {
        ListDataItem found;
        mLines.GetArrayItem(n, &found);
        if (found.type != kVUVListOperationItem) continue;
        if (item) *item = found;
        if (line) *line = n;
        return true;
    }
    return false;
}

bool VUVCompteList::FindLine(const ListDataItem& item, uint32_t* line) {
    OperationCompareData context = CompareData();
    uint32_t at = 0;
    bool exact = false;
    if (mLines.FindSortedItem(&item, &context, &VUVCompteList::sCompareItems, &at, &exact) && exact) {
        if (line) *line = at;
        return true;
    }
    // Lines out of the sort order (kept from elsewhere) are searched one by one, only
    // when such a line is there at all.
    if (!mLines.Holds(item)) return false;
    for (uint32_t n = 1; n <= mLines.GetNumItems(); ++n) {
        ListDataItem other;
        mLines.GetArrayItem(n, &other);
        if (VUVGroupEquality::sEqualItems(&item, &other)) {
            if (line) *line = n;
            return true;
        }
    }
    return false;
}

bool VUVCompteList::FindOperation(OpRefnum number, uint32_t* line) {
    return FindLine(OperationLine(number), line);
}

bool VUVCompteList::FindGroup(OpRefnum number, uint32_t* line) {
    ListDataItem header;
    header.type = kVUVListGroupItem;
    header.data.group.op = number;
    return FindLine(header, line);
}

bool VUVCompteList::GetFirstOperation(Operation* op, int32_t* number, uint32_t* line) {
    *line = 0;
    return GetNextOperation(op, number, line);
}

bool VUVCompteList::GetNextOperation(Operation* op, int32_t* number, uint32_t* line) {
    for (uint32_t n = *line + 1; n <= mLines.GetNumItems(); ++n) {
        ListDataItem item;
        mLines.GetArrayItem(n, &item);
        if (item.type != kVUVListOperationItem) continue;
        // The account's own record and its record number, as the account's walk hands
        // them out; a line whose operation is gone from the account is stepped over.
        Operation record;
        int32_t id = 0;
        if (!GetCompte().FindOperation(item.data.op.op, &record, &id)) continue;
        if (op) *op = record;
        if (number) *number = id;
        *line = n;
        return true;
    }
    *line = mLines.GetNumItems();
    return false;
}

// ---- loading

void VUVCompteList::FinishLoad(const ExtMontantSet& totaux, const TvaMontant& tva, uint32_t count) {
    SetTotaux(totaux);
    SetTvaTotaux(tva);
    SetOperationsNbr(count);
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModulePreloaded, nullptr);
}

void VUVCompteList::Preload() {
    // The account as it stands: nothing waits for the end of a bulk change any more.
    mDeferredLines.clear();
    LoadRecords();
    // A quick search or a selection chooses the operations shown (VUVCompteListSearch.cpp).
    const std::function<bool(const Operation&)> shown = ShownOperations();
    std::vector<const Operation*> ops;
    ops.reserve(mRecords.Size());
    ExtMontantSet totaux;
    TvaMontant tva;
    mRecords.ForEach([&](const Operation& op) {
        if (shown && !shown(op)) return;
        ops.push_back(&op);
        totaux.Add(op.status, op.montant, op.montant > 0);
        tva.Add(op.montant - op.montantTva, op.montantTva);
    });
    {
        CPStackArrayLoad hold(mLines);
        mHiddenLines.Clear();
        Items lines = SortedLines(ops);
        ReplaceLines(GroupsShown() ? GroupLines(lines) : lines);
    }
    FinishLoad(totaux, tva, uint32_t(ops.size()));
}

void VUVCompteList::Reset() {
    mDeferredLines.clear();
    mLines.Clear();
    mHiddenLines.Clear();
    mRecords.Clear();
    mTvaTotaux = TvaMontant();
    VUVCompteModule::Reset();
}

void VUVCompteList::SetOperationsNbr(uint32_t count) {
    mShowAll = int64_t(count) == int64_t(GetCompte().GetNbOfOperations());
    VUVCompteModule::SetOperationsNbr(count);
}

void VUVCompteList::ShowAll() {
    mShowAll = true;
    mShown = Shown::kAll;
    Preload();
}

void VUVCompteList::SetTvaTotaux(const TvaMontant& totaux) {
    mTvaTotaux = totaux;
    TvaMontant copy = totaux;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListTvaTotauxChanged, &copy);
}

// ---- sorting

void VUVCompteList::SetClassement(Classement classement1, bool ascendant1, Classement classement2,
                                  bool ascendant2) {
    mPrefs.classement1 = classement1;
    mPrefs.ascendant1 = ascendant1;
    mPrefs.classement2 = classement2;
    mPrefs.ascendant2 = ascendant2;
    {
        CPStackArrayLoad hold(mLines);
        VUVStackShowGroups noGroups(*this);
        // Operations move with their split lines, which keep their order below them:
        // each operation line keeps where its own lines start in the old order.
        Items lines = Snapshot();
        std::vector<const Operation*> ops;
        std::vector<uint32_t> at;
        ops.reserve(lines.size());
        at.reserve(lines.size());
        // Records read from the account first: reading one moves the others.
        for (const ListDataItem& item : lines)
            if (item.type == kVUVListOperationItem) FindRecord(item.data.op.op);
        for (uint32_t n = 0; n < lines.size(); ++n) {
            if (lines[n].type != kVUVListOperationItem) continue;
            const Operation* record = mRecords.Find(lines[n].data.op.op);
            if (!record) continue;
            ops.push_back(record);
            at.push_back(n);
        }
        std::vector<uint32_t> order;
        SortedLines(ops, &order);
        Items sorted;
        sorted.reserve(lines.size());
        for (uint32_t i : order) {
            uint32_t n = at[i];
            sorted.push_back(lines[n]);
            while (++n < lines.size() && (lines[n].type == kVUVListSousOperationItem ||
                                          lines[n].type == kVUVListRemainderItem))
                sorted.push_back(lines[n]);
        }
        ReplaceLines(sorted);
    }
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListClassementChanged, &mPrefs);
}

void VUVCompteList::GetClassement(Classement* classement1, bool* ascendant1, Classement* classement2,
                                  bool* ascendant2) const {
    *classement1 = mPrefs.classement1;
    *ascendant1 = mPrefs.ascendant1 != 0;
    *classement2 = mPrefs.classement2;
    *ascendant2 = mPrefs.ascendant2 != 0;
}

// ---- split lines

VUVCompteList::Items VUVCompteList::SplitLines(const Operation& op) {
    Items lines;
    if (op.sousOpsNbr < 1) return lines;
    double montant = 0, montantTva = 0;
    SousOperation sousOp;
    int32_t id = 0;
    for (bool more = GetCompte().GetFirstSousOperation(op, &sousOp, &id); more;
         more = GetCompte().GetNextSousOperation(op, &sousOp, &id)) {
        if (mChangingSplit && mChangingSplit->header.dataID == sousOp.header.dataID) sousOp = *mChangingSplit;
        ListDataItem item;
        item.type = kVUVListSousOperationItem;
        item.data.sousOp.sousOp = sousOp.header.dataID;
        item.data.sousOp.op = op.header.dataID;
        lines.push_back(item);
        montant += sousOp.montant;
        montantTva += sousOp.montantTva;
    }
    // The part of the operation its splits leave uncovered.
    constexpr double kCovered = 0.0001;
    if (!lines.empty() && (std::abs(montant - op.montant) >= kCovered || std::abs(montantTva - op.montantTva) >= kCovered)) {
        ListDataItem item;
        item.type = kVUVListRemainderItem;
        item.data.sousOp.sousOp = 0;
        item.data.sousOp.op = op.header.dataID;
        lines.push_back(item);
    }
    return lines;
}

bool VUVCompteList::ExtendOperation(uint32_t line, bool extend) {
    ListDataItem item;
    uint32_t at = 0;
    if (!FindOperation(line, &item, &at)) return false;
    CPStackArrayLoad hold(mLines);
    bool changed = false;
    if (item.data.op.extended) {
        uint32_t count = 0;
        while (at + count + 1 <= mLines.GetNumItems()) {
            const ListDataType type = GetListItemType(at + count + 1);
            if (type != kVUVListSousOperationItem && type != kVUVListRemainderItem) break;
            ++count;
        }
        SpliceLines(at + 1, count, {});
        item.data.op.extended = 0;
        mLines.SetArrayItem(at, &item);
        changed = true;
    }
    if (extend) {
        item.data.op.extended = 1;
        mLines.SetArrayItem(at, &item);
        Operation op;
        if (GetLineOperation(item.data.op.op, &op)) {
            Items splits = SplitLines(op);
            if (!splits.empty()) {
                SpliceLines(at + 1, 0, splits);
                changed = true;
            }
        }
    }
    return changed;
}

void VUVCompteList::ExtendOperations(bool extend) {
    CPStackArrayLoad hold(mLines);
    Items lines;
    lines.reserve(mLines.GetNumItems());
    for (ListDataItem item : Snapshot()) {
        if (item.type == kVUVListSousOperationItem || item.type == kVUVListRemainderItem) continue;
        if (item.type != kVUVListOperationItem) {
            lines.push_back(item);
            continue;
        }
        item.data.op.extended = extend ? 1 : 0;
        lines.push_back(item);
        Operation op;
        if (extend && GetLineOperation(item.data.op.op, &op)) {
            Items splits = SplitLines(op);
            lines.insert(lines.end(), splits.begin(), splits.end());
        }
    }
    ReplaceLines(lines);
}

// ---- kept lines

namespace {

// The register's copies of the operations parked with its lines while it is away, and
// the keys the lines were in order by. The next showing takes them, reads again from
// the account only the operations changed meanwhile, and places only those.
class ParkedRecords : public VUVParkedListData {
public:
    // Beyond this many the account is read again whole, as at a first showing.
    static constexpr size_t kFewChanges = 64;
    bool OperationChanged(OpRefnum number) override {
        changed.insert(number);
        return changed.size() <= kFewChanges;
    }

    VUVCompteListRecords records;
    std::unordered_set<OpRefnum> changed;
    Classement classement1 = 0, classement2 = 0;
    bool ascendant1 = true, ascendant2 = true;
};

// Whether the key orders two operations by their records alone: not by a name kept
// elsewhere, which may change while the lines are parked.
bool OrdersByRecordsAlone(Classement key) {
    const Operation probe;
    bool handled = false;
    OperationSort::sCompareFields(probe, probe, key, handled);
    return handled;
}

// The parked copies taken back into records, those of the operations changed meanwhile
// read again from the account (or dropped, when the account has them no more).
void TakeParkedRecords(ParkedRecords& parked, VUVCompte& compte, VUVCompteListRecords& records) {
    records = std::move(parked.records);
    for (OpRefnum number : parked.changed) {
        Operation op;
        int32_t id = 0;
        if (compte.FindOperation(number, &op, &id))
            records.Put(number, op);
        else
            records.Erase(number);
    }
}

// Whether the kept lines stay in order, but for the operations changed: when they are
// ordered by the same keys as now and those compare the records alone.
bool KeptInOrder(const ParkedRecords* parked, const VUVCompteListPrefs& prefs) {
    return parked && parked->classement1 == prefs.classement1 && parked->classement2 == prefs.classement2 &&
           parked->ascendant1 == (prefs.ascendant1 != 0) && parked->ascendant2 == (prefs.ascendant2 != 0) &&
           OrdersByRecordsAlone(prefs.classement1) && OrdersByRecordsAlone(prefs.classement2);
}

// What the kept lines say of each operation, by number: shown, opened, changed meanwhile.
// Numbers run dense in most accounts: those below a bound in a vector, the others apart.
class KeptFlags {
public:
    enum : uint8_t { kUnseen = 0, kShown = 1, kExtended = 2, kChanged = 4 };
    uint8_t& operator[](OpRefnum number) {
        if (number >= kDenseNumbers) return mSparse[number];
        if (number >= mDense.size()) mDense.resize(std::max<size_t>(number + 1, mDense.size() * 2), kUnseen);
        return mDense[number];
    }

private:
    static constexpr OpRefnum kDenseNumbers = 1u << 22;
    std::vector<uint8_t> mDense;
    std::unordered_map<OpRefnum, uint8_t> mSparse;
};

} // namespace

void VUVCompteList::SaveListContent() {
    VUVCompteTotaux* engine = GetCompte().GetTotaux();
    if (!engine) return;
    if (GroupsShown()) ExpandGroupsBeforeSave();
    // The copies go with the lines, unless some wait for the end of a bulk change.
    std::unique_ptr<ParkedRecords> parked;
    if (!mBulkLoading && mDeferredLines.empty() && mPendingRecords.empty()) {
        parked = std::make_unique<ParkedRecords>();
        parked->records = std::move(mRecords);
        mRecords.Clear();
        parked->classement1 = mPrefs.classement1;
        parked->classement2 = mPrefs.classement2;
        parked->ascendant1 = mPrefs.ascendant1 != 0;
        parked->ascendant2 = mPrefs.ascendant2 != 0;
    }
    engine->SetPreloadListArray(mLines, std::move(parked));
}

VUVCompteList::Items VUVCompteList::PlaceChanged(const std::vector<OpRefnum>& kept, std::vector<OpRefnum> changed) {
    OperationCompareData context = CompareData();
    VUVCompte& compte = GetCompte();
    auto before = [&](OpRefnum a, OpRefnum b) {
        return CompareRecords(compte, *mRecords.Find(a), *mRecords.Find(b), context) < 0;
    };
    std::sort(changed.begin(), changed.end(), before);
    // Each changed operation is found its place among the others by halves: only the
    // records it is compared with are read.
    Items lines;
    lines.reserve(kept.size() + changed.size());
    auto from = kept.begin();
    for (OpRefnum number : changed) {
        for (const auto at = std::upper_bound(from, kept.end(), number, before); from != at; ++from)
            lines.push_back(OperationLine(*from));
        lines.push_back(OperationLine(number));
    }
    for (; from != kept.end(); ++from)
        lines.push_back(OperationLine(*from));
    return lines;
}

bool VUVCompteList::RestoreListContent() {
    VUVCompteTotaux* engine = GetCompte().GetTotaux();
    CPArray_T<ListDataItem>* kept = nullptr;
    std::unique_ptr<VUVParkedListData> beside;
    // The saved totals carry a list even when none was ever shown: an empty one is
    // no list, or an account with operations would show none.
    if (!engine || !engine->GetPreloadListArray(&kept, &beside) || kept->GetNumItems() == 0) return false;
    // The copies parked with the lines, with the operations changed meanwhile read
    // again; without them, every operation read again.
    auto* parked = dynamic_cast<ParkedRecords*>(beside.get());
    if (parked)
        TakeParkedRecords(*parked, GetCompte(), mRecords);
    else
        LoadRecords();
    const bool inOrder = KeptInOrder(parked, mPrefs);
    // What the kept lines say: which operations were shown and opened, and the state
    // of each group (remembered by its first operation). Lines of operations that
    // are gone, and items of no known type, are dropped.
    // The operations shown: those changed meanwhile apart.
    std::vector<OpRefnum> others, changed;
    others.reserve(kept->GetNumItems());
    // Each operation's line once, its opening read from the kept line: by number, as
    // the records are found.
    KeptFlags flag;
    if (parked)
        for (OpRefnum number : parked->changed)
            flag[number] = KeptFlags::kChanged;
    ListDataItem header;
    bool afterHeader = false;
    for (uint32_t n = 1; n <= kept->GetNumItems(); ++n) {
        ListDataItem item;
        kept->GetArrayItem(n, item);
        if (item.type == kVUVListGroupItem) {
            header = item;
            afterHeader = true;
            continue;
        }
        const bool groupStart = afterHeader;
        afterHeader = false;
        if (item.type != kVUVListOperationItem) continue;
        const OpRefnum number = item.data.op.op;
        // Parked copies may lack one the register read from the account on demand.
        const Operation* record = parked ? FindRecord(number) : mRecords.Find(number);
        if (!record) continue;
        uint8_t& seen = flag[number];
        if (seen & KeptFlags::kShown) continue;
        if (groupStart) RememberGroup(*record, header.data.group.extended != 0);
        seen |= item.data.op.extended != 0 ? KeptFlags::kShown | KeptFlags::kExtended : KeptFlags::kShown;
        (seen & KeptFlags::kChanged ? changed : others).push_back(number);
    }
    kept->Clear();
    mDeferredLines.clear();
    {
        CPStackArrayLoad hold(mLines);
        mHiddenLines.Clear();
        Items placed;
        if (inOrder) {
            placed = PlaceChanged(others, changed);
        } else {
            std::vector<const Operation*> ops;
            ops.reserve(others.size() + changed.size());
            for (const std::vector<OpRefnum>* numbers : {&others, &changed})
                for (OpRefnum number : *numbers)
                    ops.push_back(mRecords.Find(number));
            placed = SortedLines(ops);
        }
        Items lines;
        lines.reserve(placed.size());
        for (ListDataItem item : placed) {
            item.data.op.extended = flag[OpRefnum(item.data.op.op)] & KeptFlags::kExtended ? 1 : 0;
            lines.push_back(item);
            if (item.data.op.extended) {
                Items splits = SplitLines(*mRecords.Find(item.data.op.op));
                lines.insert(lines.end(), splits.begin(), splits.end());
            }
        }
        ReplaceLines(GroupsShown() ? GroupLines(lines) : lines);
    }
    // The totals of the operations shown, read in the records' own order as a load reads them.
    ExtMontantSet totaux;
    TvaMontant tva;
    uint32_t count = 0;
    mRecords.ForEachSummary([&](const VUVCompteListRecords::Summary& op) {
        if (!(flag[op.number] & KeptFlags::kShown)) return;
        totaux.Add(op.status, op.montant, op.montant > 0);
        tva.Add(op.montant - op.montantTva, op.montantTva);
        ++count;
    });
    FinishLoad(totaux, tva, count);
    return true;
}
