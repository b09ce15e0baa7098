// The register follows its account: every added, changed or deleted operation or
// split moves, adds or removes its lines in place, keeping the group headers right
// around the change, so that the lines stay those a fresh load would lay out.
#include "register/VUVCompteList.h"

#include <algorithm>

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "register/VUVCompteListView.h"

#include <unordered_set>

namespace {

bool IsSplitLine(ListDataType type) {
    return type == kVUVListSousOperationItem || type == kVUVListRemainderItem;
}

} // namespace

void VUVCompteList::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Any account's bulk change: the register listens to no other.
    if (broadcastClass == kVUVCompteMessage && code == kVUVCompteLoadStart) {
        if (mBulkDepth++ == 0) {
            mLines.StartLoading();
            mBulkLoading = true;
            mSavedShowGroups = ShowGroups(false);
        }
        return;
    }
    if (broadcastClass == kVUVCompteMessage && code == kVUVCompteLoadEnd) {
        if (mBulkDepth > 0 && --mBulkDepth == 0) {
            mBulkLoading = false;
            PlacePendingOperations();
            ShowGroups(mSavedShowGroups);
            mLines.EndLoading();
        }
        return;
    }
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVCompteList::HiddenHas(OpRefnum number) const {
    for (uint32_t n = 1; n <= mHiddenLines.GetNumItems(); ++n) {
        ListDataItem item;
        mHiddenLines.GetArrayItem(n, item);
        if (item.type == kVUVListOperationItem && item.data.op.op == number) return true;
    }
    return false;
}

bool VUVCompteList::RemoveOperationLines(uint32_t line) {
    ListDataItem item;
    GetListItem(line, &item);
    uint32_t last = line;
    while (last + 1 <= mLines.GetNumItems() && IsSplitLine(GetListItemType(last + 1)))
        ++last;
    SpliceLines(line, last - line + 1, {});
    return item.data.op.extended != 0;
}

void VUVCompteList::InsertOperationLine(OpRefnum number, bool extended) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = number;
    OperationCompareData context = CompareData();
    uint32_t at = 0;
    mLines.InsertSortedItem(&item, &context, &VUVCompteList::sCompareItems, &at);
    if (extended) ExtendOperation(at, true);
}

bool VUVCompteList::RemoveGroupedOperation(OpRefnum number, bool* found, bool* extended) {
    uint32_t line = 0;
    *found = false;
    if (!FindOperation(number, &line)) return !HiddenHas(number);
    uint32_t last = line;
    while (last + 1 <= mLines.GetNumItems() && IsSplitLine(GetListItemType(last + 1)))
        ++last;
    ListDataItem item, above, next;
    GetListItem(line, &item);
    const bool first = GetListItem(line - 1, &above) && above.type == kVUVListGroupItem;
    const bool hasNext = GetListItem(last + 1, &next);
    if (first && hasNext && next.type == kVUVListOperationItem) {
        // The next operation of the group becomes its first: the header names it,
        // unless its state would then differ.
        Operation op;
        if (!GetLineOperation(next.data.op.op, &op) || GroupExtended(op) != (above.data.group.extended != 0))
            return false;
        above.data.group.op = next.data.op.op;
        mLines.SetArrayItem(line - 1, &above);
    } else if (first) {
        // The group empties: its header goes, and the groups either side must stay apart.
        ListDataItem before;
        if (hasNext && GetListItem(line - 2, &before)) {
            Operation previous, following;
            if (before.type == kVUVListGroupItem || !GetLineOperation(LineOperation(before), &previous) ||
                !GetLineOperation(next.data.group.op, &following) || SameGroup(previous, following))
                return false;
        }
        --line;
    }
    *found = true;
    *extended = item.data.op.extended != 0;
    SpliceLines(line, last - line + 1, {});
    return true;
}

bool VUVCompteList::InsertGroupedOperation(OpRefnum number, bool extended) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = number;
    Operation op;
    if (!GetLineOperation(number, &op)) return true;
    OperationCompareData context = CompareData();
    uint32_t at = 0;
    bool exact = false;
    if (!mLines.FindSortedItem(&item, &context, &VUVCompteList::sCompareItems, &at, &exact))
        at = mLines.GetNumItems() + 1;
    ListDataItem before, after;
    Operation previous, following;
    bool hasPrevious = false, hasFollowing = false, atHeader = false;
    if (GetListItem(at - 1, &before)) {
        // Just below a header: inside a collapsed group, whose lines are hidden.
        if (before.type == kVUVListGroupItem || !GetLineOperation(LineOperation(before), &previous)) return false;
        hasPrevious = true;
    }
    if (GetListItem(at, &after)) {
        if (IsSplitLine(after.type)) return false;
        atHeader = after.type == kVUVListGroupItem;
        if (!GetLineOperation(LineOperation(after), &following)) return false;
        hasFollowing = true;
    }
    Items with;
    uint32_t line = at;
    if (hasPrevious && SameGroup(previous, op)) {
        with.push_back(item);
    } else if (hasFollowing && SameGroup(op, following)) {
        // The operation becomes the first of the group below.
        if (!atHeader || !after.data.group.extended || !GroupExtended(op)) return false;
        after.data.group.op = number;
        mLines.SetArrayItem(at, &after);
        with.push_back(item);
        line = ++at;
    } else {
        // A group of its own, which cuts the group above in two when it lands inside it.
        if (!GroupExtended(op)) return false;
        ListDataItem header;
        header.type = kVUVListGroupItem;
        header.data.group.op = number;
        header.data.group.extended = 1;
        with = {header, item};
        line = at + 1;
        if (hasFollowing && !atHeader) {
            if (!GroupExtended(following)) return false;
            header.data.group.op = following.header.dataID;
            with.push_back(header);
        }
    }
    SpliceLines(at, 0, with);
    if (extended) ExtendOperation(line, true);
    return true;
}

bool VUVCompteList::StaysInPlace(OpRefnum number, const Operation& oldOp, const Operation& newOp) {
    if (GroupsShown() && KeyHasGroups() && !SameGroup(oldOp, newOp)) return false;
    mRecords.Put(number, oldOp);
    uint32_t line = 0;
    if (!FindOperation(number, &line)) return false;
    mRecords.Put(number, newOp);
    OperationCompareData context = CompareData();
    ListDataItem item, other;
    mLines.GetArrayItem(line, &item);
    bool stays = item.type == kVUVListOperationItem && !item.data.op.extended;
    if (stays && line > 1) {
        mLines.GetArrayItem(line - 1, &other);
        stays = sCompareItems(&other, &item, 0, &context) < 0;
    }
    // The first line after the operation's own split and remainder lines.
    uint32_t next = line + 1;
    for (; stays && next <= mLines.GetNumItems(); ++next) {
        mLines.GetArrayItem(next, &other);
        if (other.type == kVUVListOperationItem || other.type == kVUVListGroupItem || LineOperation(other) != number) {
            stays = sCompareItems(&item, &other, 0, &context) < 0;
            break;
        }
    }
    if (!stays) mRecords.Put(number, oldOp);
    return stays;
}

void VUVCompteList::PlaceOperation(OpRefnum number, const Operation* oldOp, const Operation* newOp, bool always,
                                   bool open) {
    CPStackArrayLoad hold(mLines);
    // A line waiting for the end of a bulk change is sorted under the record it had.
    Operation sorted;
    if (const auto pending = mPendingRecords.find(number); pending != mPendingRecords.end()) {
        // Its line is closed: only its record waits, unless it is to be opened.
        if (newOp && !open) {
            pending->second = *newOp;
            return;
        }
        mPendingRecords.erase(pending);
        if (const Operation* kept = mRecords.Find(number)) {
            sorted = *kept;
            oldOp = &sorted;
        }
    }
    if (mBulkLoading && (mDeferredLines.count(number) || !oldOp || !newOp || open)) {
        DeferLine(number, oldOp, newOp, always, open);
        return;
    }
    // Most changes (a reconciliation, a label) move nothing: with many lines, taking
    // the line out and back in would shift every line after it twice. A line opened on
    // its splits, or to be opened, is laid out again, never held back.
    if (oldOp && newOp && !open && StaysInPlace(number, *oldOp, *newOp)) return;
    uint32_t closed = 0;
    ListDataItem shown;
    if (mBulkLoading && oldOp && newOp && !open && FindOperation(number, &closed) && GetListItem(closed, &shown) &&
        shown.type == kVUVListOperationItem && !shown.data.op.extended) {
        mPendingRecords[number] = *newOp;
        return;
    }
    if (mBulkLoading) {
        DeferLine(number, oldOp, newOp, always, open);
        return;
    }
    const bool grouped = GroupsShown() && KeyHasGroups();
    bool found = false, extended = false;
    bool removed = oldOp == nullptr, inserted = newOp == nullptr;
    if (oldOp) mRecords.Put(number, *oldOp);
    if (!removed && grouped) removed = RemoveGroupedOperation(number, &found, &extended);
    if (removed && !inserted) {
        if (newOp) mRecords.Put(number, *newOp);
        if (!found && !always) return;
        if (grouped) inserted = InsertGroupedOperation(number, extended || open);
    }
    if (removed && inserted) {
        if (!newOp) mRecords.Erase(number);
        return;
    }
    // Only a walk over every line keeps the headers right: out and back in.
    VUVStackShowGroups noGroups(*this);
    if (!removed) {
        uint32_t line = 0;
        if (FindOperation(number, &line)) {
            found = true;
            extended = RemoveOperationLines(line);
        }
    }
    if (newOp) {
        mRecords.Put(number, *newOp);
        if (found || always) InsertOperationLine(number, extended || open);
    } else {
        mRecords.Erase(number);
    }
}

void VUVCompteList::DeferLine(OpRefnum number, const Operation* oldOp, const Operation* newOp, bool always,
                              bool open) {
    auto known = mDeferredLines.find(number);
    if (known == mDeferredLines.end()) {
        // What the line is now: an added operation has none.
        DeferredLine now;
        uint32_t line = 0;
        ListDataItem item;
        if (oldOp) {
            mRecords.Put(number, *oldOp);
            if (FindOperation(number, &line) && GetListItem(line, &item)) {
                now.shown = true;
                now.extended = item.data.op.extended != 0;
            }
            now.live = true;
            now.record = *oldOp;
        }
        known = mDeferredLines.emplace(number, now).first;
    }
    // As a change outside a bulk change would leave it.
    DeferredLine& deferred = known->second;
    if (newOp) {
        deferred.extended = (deferred.shown || always) && (deferred.extended || open);
        deferred.shown = deferred.shown || always;
        deferred.live = true;
        deferred.record = *newOp;
    } else {
        deferred.shown = deferred.extended = deferred.live = false;
    }
}

void VUVCompteList::AddOperation(int32_t id, Operation& op) {
    PlaceOperation(op.header.dataID, nullptr, &op, true, false);
    mTvaTotaux.Add(op.montant - op.montantTva, op.montantTva);
    VUVCompteModule::AddOperation(id, op);
}

void VUVCompteList::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    PlaceOperation(newOp.header.dataID, &oldOp, &newOp, true, false);
    mTvaTotaux.Add(-(oldOp.montant - oldOp.montantTva), -oldOp.montantTva);
    mTvaTotaux.Add(newOp.montant - newOp.montantTva, newOp.montantTva);
    VUVCompteModule::ModifyOperation(id, oldOp, newOp);
}

void VUVCompteList::DeleteOperation(int32_t id, Operation& op) {
    Operation kept;
    // The line sits where the register's copy put it.
    if (!GetLineOperation(op.header.dataID, &kept)) kept = op;
    PlaceOperation(op.header.dataID, &kept, nullptr, false, false);
    mTvaTotaux.Add(-(op.montant - op.montantTva), -op.montantTva);
    VUVCompteModule::DeleteOperation(id, op);
}

// A split changes its operation's record (count, sums, modification date): the
// operation's line moves as the record says and its split lines are laid out
// again, so that they and the remainder line are exactly what opening it shows.
// An added split opens it. A changed split is told before the account writes it:
// its new values stand in for the stored ones.
void VUVCompteList::AddSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) {
    Operation kept;
    if (GetLineOperation(op.header.dataID, &kept)) PlaceOperation(op.header.dataID, &kept, &op, false, true);
    VUVCompteModule::AddSousOperation(opId, op, sousOpId, sousOp);
}

void VUVCompteList::ModifySousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& oldSousOp,
                                        SousOperation& newSousOp) {
    Operation kept;
    SousOperation changed = newSousOp;
    changed.header.dataID = oldSousOp.header.dataID;
    mChangingSplit = &changed;
    if (GetLineOperation(op.header.dataID, &kept)) PlaceOperation(op.header.dataID, &kept, &op, false, false);
    mChangingSplit = nullptr;
    VUVCompteModule::ModifySousOperation(opId, op, sousOpId, oldSousOp, newSousOp);
}

void VUVCompteList::DeleteSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) {
    Operation kept;
    if (GetLineOperation(op.header.dataID, &kept)) PlaceOperation(op.header.dataID, &kept, &op, false, false);
    VUVCompteModule::DeleteSousOperation(opId, op, sousOpId, sousOp);
}

void VUVCompteList::Hide(OpRefnum number) {
    Operation op;
    int32_t id = 0;
    // A line, or one waiting for the end of a bulk change.
    if (!mDeferredLines.count(number) && !mPendingRecords.count(number) && !FindOperation(number)) return;
    if (!GetCompte().FindOperation(number, &op, &id)) return;
    Hide(number, id, op);
}

void VUVCompteList::Hide(OpRefnum number, int32_t id, Operation& op) {
    const auto deferred = mDeferredLines.find(number);
    const bool shownAtEnd = deferred != mDeferredLines.end() && deferred->second.shown;
    if (!shownAtEnd && (deferred != mDeferredLines.end() || !FindOperation(number)) && !mPendingRecords.count(number))
        return;
    DeleteOperation(id, op);
    mShowAll = false;
}

void VUVCompteList::PlacePendingOperations() {
    // A few operations are laid out one by one, as outside a bulk change: the lines
    // around keep their selection as the list view moves it.
    constexpr size_t kFewOperations = 16;
    if (!mDeferredLines.empty() && mDeferredLines.size() <= kFewOperations) {
        std::vector<std::pair<OpRefnum, DeferredLine>> deferred(mDeferredLines.begin(), mDeferredLines.end());
        mDeferredLines.clear();
        std::sort(deferred.begin(), deferred.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        CPStackArrayLoad hold(mLines);
        for (const auto& [number, line] : deferred) {
            // Its old line is found under the record it was sorted by, kept until now.
            uint32_t at = 0;
            if (FindOperation(number, &at)) RemoveOperationLines(at);
            if (!line.live) {
                mRecords.Erase(number);
                continue;
            }
            mRecords.Put(number, line.record);
            if (line.shown) InsertOperationLine(number, line.extended);
        }
    }
    if (mPendingRecords.empty() && mDeferredLines.empty()) return;
    for (const auto& [number, op] : mPendingRecords) mRecords.Put(number, op);
    for (const auto& [number, deferred] : mDeferredLines) {
        if (deferred.live)
            mRecords.Put(number, deferred.record);
        else
            mRecords.Erase(number);
    }
    // The lines of the moved operations come out, sorted by their new records, and go
    // back in one merge with the others, which kept their order (no headers during a
    // bulk change). The lines of the added, deleted and opened operations come out
    // too, and those still shown go back in, laid out afresh, in the same merge.
    Items kept, moved, placed;
    const Items items = Snapshot();
    kept.reserve(items.size());
    for (const ListDataItem& item : items) {
        const OpRefnum number = LineOperation(item);
        if (mDeferredLines.count(number)) continue;
        (mPendingRecords.count(number) ? moved : kept).push_back(item);
    }
    // The lines rebuilt lose the selection: the lines that stayed take theirs back, as
    // they would have kept it with the lines changed one by one around them.
    CocoaListViewController* controller = GetListView() ? GetListView()->GetListController() : nullptr;
    std::unordered_set<uint64_t> selected;
    auto key = [](const ListDataItem& item) { return uint64_t(item.type) << 32 | LineOperation(item); };
    if (controller && controller->numberOfLines() == int32_t(items.size()))
        for (const uint32_t line : GetListView()->GetSelectedLines()) {
            const ListDataItem& item = items[line - 1];
            if (item.type == kVUVListOperationItem && !mDeferredLines.count(LineOperation(item)) &&
                !mPendingRecords.count(LineOperation(item)))
                selected.insert(key(item));
        }
    mPendingRecords.clear();
    OperationCompareData context = CompareData();
    auto before = [&](const ListDataItem& a, const ListDataItem& b) { return sCompareItems(&a, &b, 0, &context) < 0; };
    Items shown;
    for (const auto& [number, deferred] : mDeferredLines) {
        if (!deferred.shown || !deferred.live) continue;
        ListDataItem item;
        item.type = kVUVListOperationItem;
        item.data.op.op = number;
        item.data.op.extended = deferred.extended ? 1 : 0;
        shown.push_back(item);
    }
    std::sort(shown.begin(), shown.end(), before);
    placed.reserve(shown.size());
    for (const ListDataItem& item : shown) {
        placed.push_back(item);
        if (!item.data.op.extended) continue;
        const Operation* record = mRecords.Find(item.data.op.op);
        if (!record) continue;
        Items splits = SplitLines(*record);
        placed.insert(placed.end(), splits.begin(), splits.end());
    }
    mDeferredLines.clear();
    std::stable_sort(moved.begin(), moved.end(), before);
    Items others(moved.size() + placed.size());
    std::merge(moved.begin(), moved.end(), placed.begin(), placed.end(), others.begin(), before);
    Items merged(kept.size() + others.size());
    std::merge(kept.begin(), kept.end(), others.begin(), others.end(), merged.begin(), before);
    ReplaceLines(merged);
    if (selected.empty() || !controller || controller->numberOfLines() != int32_t(merged.size())) return;
    for (size_t n = 0; n < merged.size(); ++n)
        if (merged[n].type == kVUVListOperationItem && selected.count(key(merged[n])))
            controller->selectLine(int(n), true);
}

void VUVCompteList::Show(OpRefnum number, bool extend) {
    uint32_t line = 0;
    if (!FindOperation(number, &line)) {
        Operation op;
        int32_t id = 0;
        if (!GetCompte().FindOperation(number, &op, &id)) return;
        AddOperation(id, op);
    }
    if (extend && FindOperation(number, &line)) ExtendOperation(line, true);
}
