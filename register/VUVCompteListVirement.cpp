#include "register/VUVCompteListVirement.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "platform/event/PlatformEvent.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVCompteListView.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPChoosers.h"

#include <memory>
#include <unordered_map>

namespace {

enum : short { kUndoList = 409, kUndoIndex = 5, kRedoIndex = 4 };
enum : short { kInvitesStrings = 353, kChooseTargetIndex = 29 };
enum : short { kSaisieStrings = 375, kTargetHeaderIndex = 42 };
enum : short { kButtonStrings = 257, kCancelIndex = 4 };

bool Listed(const std::vector<VUVVirementItem>& items, const FSSpec& file) {
    for (const VUVVirementItem& item : items)
        if (!item.file.folder.empty() && CPEqualFileSpec(item.file, file)) return true;
    return false;
}

// The open account of a file, or null.
VUVCompte* OpenCompte(const FSSpec& file) {
    VUVUserCompteServices* services = nullptr;
    if (!gContainer || !gContainer->GetCompte(file, &services)) return nullptr;
    return dynamic_cast<VUVCompte*>(services);
}

// The file of a target record, found without asking.
bool TargetFile(VUVCompte& compte, short targetId, FSSpec* file) {
    VUVCompteTargetsSet* targets = compte.GetTargets();
    if (targetId == 0 || !targets || !targets->ResourceExists(targetId)) return false;
    CompteTarget target;
    targets->GetResource(targetId, &target);
    Str255 name;
    targets->GetResourceName(targetId, name);
    return compte.CompteTargetToCompteId(target, name, file, false);
}

// The counterparts made by the action: undone, they go from the other account (or a
// removal waits for them there when that account is closed); redone, they come back
// under the same keys. The other account is walked once, however many there are.
class VirementCounterparts : public VUVCompteActionExtra {
public:
    VirementCounterparts(VUVCompte& compte, short targetId, bool reverse)
        : VUVCompteActionExtra(compte), mTargetId(targetId), mReverse(reverse) {}

    void Add(int32_t opId, const Operation& op) { mMade.push_back({opId, op}); }
    bool IsEmpty() const { return mMade.empty(); }

    void UndoAction() override {
        FSSpec file;
        if (!TargetFile(mCompte, mTargetId, &file)) return;
        VUVCompte* other = OpenCompte(file);
        if (!other) {
            for (auto it = mMade.rbegin(); it != mMade.rend(); ++it)
                mCompte.PostVirementKillEventToCompte(file, it->op);
            return;
        }
        const std::unordered_map<uint32_t, int32_t> there = Counterparts(*other);
        VUVStackCompteLoad bracket(*other);
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it) {
            const auto found = there.find(it->op.virementKey);
            if (found != there.end()) other->DeleteOperation(found->second);
        }
    }
    void RedoAction() override {
        FSSpec file;
        if (!TargetFile(mCompte, mTargetId, &file)) return;
        VUVCompte* other = OpenCompte(file);
        if (!other) {
            for (const Made& made : mMade)
                mCompte.PostVirementCreateEventToCompte(file, made.opId, made.op, mReverse);
            return;
        }
        const std::unordered_map<uint32_t, int32_t> there = Counterparts(*other);
        VUVStackCompteLoad bracket(*other);
        for (const Made& made : mMade) {
            if (there.count(made.op.virementKey)) continue;
            // Under its key the counterpart is made again, without a question.
            Operation copy = made.op;
            mCompte.HandleOperationVirement(made.opId, copy, mReverse, false, false, false);
        }
    }

private:
    struct Made {
        int32_t opId;
        Operation op; // with its key
    };
    // The other account's counterparts of ours, by key.
    std::unordered_map<uint32_t, int32_t> Counterparts(VUVCompte& other) const {
        std::unordered_map<uint32_t, int32_t> wanted;
        for (const Made& made : mMade)
            wanted.emplace(made.op.virementKey, 0);
        std::unordered_map<uint32_t, int32_t> found;
        Operation op;
        int32_t id = 0;
        for (bool more = other.GetFirstOperation(op, id); more; more = other.GetNextOperation(op, id))
            if (op.virementTargetKey != 0 && wanted.count(op.virementTargetKey))
                found.emplace(op.virementTargetKey, id);
        return found;
    }

    short mTargetId;
    bool mReverse;
    std::vector<Made> mMade;
};

// The options dialog: while the sign is kept, the operations are not linked.
class VirementOptions : public CPDialog {
public:
    VirementOptions(bool keepSign, bool link) : CPDialog(kVUVVirementDialogId, CPUpdateFilter) {
        if (!GetDialog()) return;
        mKeepSign = std::make_unique<CPDialogCheckBox>(this, kVirementKeepSign, keepSign);
        mLink = std::make_unique<CPDialogCheckBox>(this, kVirementLink, link && !keepSign);
        UpdateStates();
        SetFocusItem(kVirementKeepSign);
    }

    bool Run(bool* keepSign, bool* link) {
        if (!GetDialog()) return false;
        Point own{-1, -1};
        CPStackDialogPos position(this, VUVEntryDialogPlace(own));
        return VUVRunDialog(
            *this,
            [&] {
                if (!IsValidDialog()) return false;
                *keepSign = mKeepSign->GetValue();
                *link = !*keepSign && mLink->GetValue();
                return true;
            },
            [&](short item) {
                const bool ends = VUVDefaultAction(*this, item);
                UpdateStates();
                return ends;
            });
    }

private:
    void UpdateStates() {
        const bool keep = mKeepSign->GetValue();
        if (keep) mLink->SetValue(false);
        SetItemEnable(kVirementLink, !keep);
    }

    std::unique_ptr<CPDialogCheckBox> mKeepSign, mLink;
};

} // namespace

// ---- the target chooser

std::vector<VUVVirementItem> VUVGatherVirementItems(VUVCompte& compte) {
    std::vector<VUVVirementItem> items;
    // The stored targets first, each under its own id.
    if (VUVCompteTargetsSet* targets = compte.GetTargets()) {
        for (short n = 1; n <= targets->GetResourcesCount(); ++n) {
            const short id = targets->GetNthResource(n, true);
            CompteTarget target;
            Str255 name;
            if (!targets->ReadResource(id, &target, sizeof target)) continue;
            targets->GetResourceName(id, name);
            VUVVirementItem item;
            item.id = id;
            if (compte.CompteTargetToCompteId(target, name, &item.file, false)) {
                if (compte.IsTheSameCompte(item.file) || Listed(items, item.file)) continue;
            } else {
                // Not found: still offered, under the record's name.
                item.file = FSSpec();
                CPStrCopy(name, item.file.name);
            }
            items.push_back(item);
        }
    }
    auto offer = [&](const FSSpec& file) {
        if (compte.IsTheSameCompte(file) || Listed(items, file)) return;
        VUVVirementItem item;
        item.file = file;
        items.push_back(item);
    };
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        std::vector<FSSpec> files;
        group->GetComptes(files, false);
        for (const FSSpec& file : files)
            offer(file);
    }
    if (gContainer) {
        for (short n = 1, count = gContainer->GetNbOfComptes(); n <= count; ++n) {
            VUVUserCompteServices* open = gContainer->GetNthCompte(n);
            if (!open || open->IsBeingClosed() || open == static_cast<VUVUserCompteServices*>(&compte))
                continue;
            FSSpec file;
            open->GetCompteIdentifier(file);
            offer(file);
        }
    }
    return items;
}

bool VUVCompteChooseVirementDialog(VUVCompte* compte, bool prompt, short* targetId, unsigned char* name,
                                   short* index, Point* position) {
    if (!compte || !targetId) return false;
    const std::vector<VUVVirementItem> items = VUVGatherVirementItems(*compte);
    CPChooseItemListDialog chooser(
        CPString(kInvitesStrings, kChooseTargetIndex),
        prompt ? nullptr : static_cast<const unsigned char*>(CPString(kButtonStrings, kCancelIndex)), false);
    if (prompt) chooser.SetTitle(CPString(kSaisieStrings, kTargetHeaderIndex));
    for (const VUVVirementItem& item : items)
        chooser.AddStringRow(item.file.name);
    short row = index && *index >= 0 && size_t(*index) < items.size() ? *index : short(0);
    // An empty list is still shown: the user sees there is no other account.
    if (!chooser.ChooseOneItem(&row, position)) return false;
    if (row < 0 || size_t(row) >= items.size()) return false;
    const VUVVirementItem& chosen = items[size_t(row)];
    short id = chosen.id;
    // An account that is not a target yet becomes one.
    if (id == 0) {
        CompteTarget target;
        if (!compte->AddCompteTarget(chosen.file, chosen.file.name, &id, target) || id == 0) return false;
    }
    *targetId = id;
    if (name) CPStrCopy(chosen.file.name, name);
    if (index) *index = row;
    return true;
}

// ---- the options

bool VUVCompteVirementDialog(bool* keepSign, bool* link) {
    if (!keepSign || !link) return false;
    VirementOptions dialog(*keepSign, *link);
    return dialog.Run(keepSign, link);
}

// ---- the action

VUVCompteListVirementAction::VUVCompteListVirementAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVCompteListVirementAction::DoAction() {
    bool keepSign = (CPGetKeyModifiers() & kPlatformOptionKey) != 0;
    bool link = true;
    if (!VUVCompteVirementDialog(&keepSign, &link)) return false;
    short target = 0;
    if (!mCompte.GetVirementTarget(&target, 0, true) || target == 0) return false;

    const std::unordered_map<OpRefnum, int32_t> ids = VUVIndexSelectedOperations(mCompte, mSelection);
    const bool reverse = !keepSign;
    bool changed = false;
    auto made = std::make_unique<VirementCounterparts>(mCompte, target, reverse);
    VUVStackCompteLoad bracket(mCompte);
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem line;
        mSelection.GetArrayItem(n, &line);
        if (line.type != kVUVListOperationItem) continue;
        const auto found = ids.find(OpRefnum(line.data.op.op));
        if (found == ids.end()) continue;
        const int32_t id = found->second;
        Operation op;
        mCompte.GetOperation(id, &op);
        op.virementId = target;
        op.virementKey = 0;
        if (!mCompte.HandleOperationVirement(id, op, reverse, false, false, true)) continue;
        // The counterpart is the action's too, whether or not the source keeps its link.
        made->Add(id, op);
        changed = true;
        if (link) ModifyOperation(id, op, true);
    }
    // Behind the sources' changes: undone first, redone last.
    if (!made->IsEmpty()) AddExtraAction(made.release());
    return changed;
}

// ---- the command

namespace {
enum : uint32_t { kCmdVirement = 3006 };
} // namespace

bool VUVCompteList::GetVirementCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCmdVirement) return false;
    *checked = false;
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    if (lines.empty()) return true; // left as the caller set it
    *enabled = GetListItemType(lines.front()) == kVUVListOperationItem;
    return true;
}

bool VUVCompteList::DoVirementCommand(uint32_t command) {
    if (command != kCmdVirement) return false;
    DoUserVirement();
    return true;
}

void VUVCompteList::DoUserVirement() {
    GetActionHandler().PostToDoAction(new VUVCompteListVirementAction(*this));
}
