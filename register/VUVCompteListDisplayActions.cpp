#include "register/VUVCompteListDisplayActions.h"

#include "account/VUVCompte.h"
#include "core/CPFiles.h"
#include "core/CPProgramFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "mainwindow/VUVWindowCommands.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/Files.h"
#include "platform/event/PlatformEvent.h"
#include "records/SortComparators.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListDocuments.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"
#include "register/VUVCompteListCommandIds.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum : short {
    kSelectionActions = 409,
    kPrompts = 353,
    kEnclosureMissingIndex = 96, // "^1": the line's label
    kChooseEnclosureIndex = 98,
};

// The line the register shows now for a remembered operation or group line; a header
// and its group's first operation sort side by side, so both places are looked at.
bool FindItem(VUVCompteList& list, const ListDataItem& item, uint32_t* line) {
    uint32_t at = 0;
    bool found = false;
    if (item.type == kVUVListOperationItem)
        found = list.FindOperation(item.data.op.op, &at);
    else if (item.type == kVUVListGroupItem)
        found = list.FindGroup(item.data.group.op, &at);
    if (!found) return false;
    for (uint32_t n : {at, at + 1, at - 1}) {
        ListDataItem other;
        if (n >= 1 && list.GetListItem(n, &other) && VUVGroupEquality::sEqualItems(&item, &other)) {
            *line = n;
            return true;
        }
    }
    return false;
}

template <class F> void ForEachItem(const CPArray_T<ListDataItem>& items, F f) {
    for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
        ListDataItem item;
        items.GetArrayItem(n, item);
        f(item);
    }
}

// Each found line of the kind, top to bottom as remembered, found again just before
// it is handled (opening a line moves the ones below it).
template <class F> bool ForEachFound(VUVCompteList& list, const CPArray_T<ListDataItem>& items, ListDataType type,
                                     F f) {
    bool any = false;
    ForEachItem(items, [&](const ListDataItem& item) {
        uint32_t line = 0;
        if (item.type != type || !FindItem(list, item, &line)) return;
        any = true;
        f(line);
    });
    return any;
}

void Select(VUVCompteList& list, const CPArray_T<ListDataItem>& items) {
    if (VUVCompteListView* view = list.GetListView()) view->SetUserSelection(items);
}

// The group headers in their current state, top to bottom; what to do with one
// answers whether it changed.
template <class F> void ForEachGroup(VUVCompteList& list, F f) {
    for (uint32_t n = 1; n <= list.GetNumLines(); ++n) {
        ListDataItem item;
        list.GetListItem(n, &item);
        if (item.type == kVUVListGroupItem) f(n, item);
    }
}

} // namespace

// ---------------------------------------------------------------- hiding

VUVCompteListMasquerSelectionAction::VUVCompteListMasquerSelectionAction(VUVCompteList& list)
    : VUVCompteListMasquerSelectionAction(9, 8, list, false) {}

VUVCompteListMasquerSelectionAction::VUVCompteListMasquerSelectionAction(short undoIndex, short redoIndex,
                                                                         VUVCompteList& list, bool inverted)
    : VUVCompteListAction(kSelectionActions, undoIndex, kSelectionActions, redoIndex, list, inverted) {}

bool VUVCompteListMasquerSelectionAction::DoAction() {
    CPStackArrayLoad hold(mList.GetLines());
    VUVStackShowGroups groups(mList);
    bool hidden = false;
    // From the bottom up: a line taken out moves only the lines left below it.
    for (uint32_t n = mSelection.GetNumItems(); n >= 1; --n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, item);
        if (item.type != kVUVListOperationItem || !mList.FindOperation(item.data.op.op)) continue;
        mList.Hide(item.data.op.op);
        hidden = true;
    }
    return hidden;
}

bool VUVCompteListMasquerSelectionAction::UndoAction() {
    bool shown = false;
    {
        CPStackArrayLoad hold(mList.GetLines());
        VUVStackShowGroups groups(mList);
        // From the top down, for the same reason; an operation already shown is left.
        const uint32_t before = mList.GetNumLines();
        ForEachItem(mSelection, [&](const ListDataItem& item) {
            if (item.type == kVUVListOperationItem) mList.Show(item.data.op.op, false);
        });
        shown = mList.GetNumLines() > before;
    }
    VUVCompteAction::UndoAction();
    Reselect();
    return shown;
}

void VUVCompteListMasquerSelectionAction::Reselect() { Select(mList, mSelection); }

VUVCompteListMasquerOthersAction::VUVCompteListMasquerOthersAction(VUVCompteList& list)
    : VUVCompteListMasquerSelectionAction(11, 10, list, true) {
    if (VUVCompteListView* view = list.GetListView()) view->GetUserSelection(mUserSelection);
}

void VUVCompteListMasquerOthersAction::Reselect() { Select(mList, mUserSelection); }

// ---------------------------------------------------------------- split lines

namespace {

// Opens or closes the split lines and group headers of the remembered lines; answers
// whether any was found.
bool ExtendFound(VUVCompteList& list, const CPArray_T<ListDataItem>& items, bool open) {
    const bool ops = ForEachFound(list, items, kVUVListOperationItem,
                                  [&](uint32_t line) { list.ExtendOperation(line, open); });
    const bool groups = ForEachFound(list, items, kVUVListGroupItem, [&](uint32_t line) {
        if (open)
            list.ExpandGroup(line, true);
        else
            list.CollapseGroup(line, true);
    });
    return ops || groups;
}

// Collapses the remembered group headers and answers them as they now stand.
CPArray_T<ListDataItem> CollapseFound(VUVCompteList& list, const CPArray_T<ListDataItem>& items) {
    CPArray_T<ListDataItem> headers;
    ForEachFound(list, items, kVUVListGroupItem, [&](uint32_t line) {
        list.CollapseGroup(line, true);
        ListDataItem item;
        list.GetListItem(line, &item);
        headers.AddItem(item);
    });
    return headers;
}

} // namespace

VUVCompteListTurnAction::VUVCompteListTurnAction(short undoIndex, short redoIndex, VUVCompteList& list, bool open)
    : VUVCompteListAction(kSelectionActions, undoIndex, kSelectionActions, redoIndex, list), mOpen(open) {}

bool VUVCompteListExtendSelectionAction::DoAction() {
    const bool any = ExtendFound(mList, mSelection, mOpen);
    // The lines opened below keep the selection on the same lines.
    Select(mList, mSelection);
    return any;
}

bool VUVCompteListExtendSelectionAction::UndoAction() {
    // Closing is always undone; opening answers whether anything closed again.
    const bool any = ExtendFound(mList, mSelection, !mOpen);
    VUVCompteListAction::UndoAction();
    return any || !mOpen;
}

VUVCompteListDeployerAction::VUVCompteListDeployerAction(VUVCompteList& list)
    : VUVCompteListExtendSelectionAction(13, 12, list, true) {}

VUVCompteListContracterAction::VUVCompteListContracterAction(VUVCompteList& list)
    : VUVCompteListExtendSelectionAction(17, 16, list, false) {}

bool VUVCompteListExtendAllAction::DoAction() {
    mList.ExtendOperations(mOpen);
    Select(mList, mSelection);
    return true;
}

bool VUVCompteListExtendAllAction::UndoAction() {
    mList.ExtendOperations(!mOpen);
    VUVCompteListAction::UndoAction();
    return true;
}

VUVCompteListDeployerAllAction::VUVCompteListDeployerAllAction(VUVCompteList& list)
    : VUVCompteListExtendAllAction(15, 14, list, true) {}

VUVCompteListContracterAllAction::VUVCompteListContracterAllAction(VUVCompteList& list)
    : VUVCompteListExtendAllAction(19, 18, list, false) {}

// ---------------------------------------------------------------- groups

VUVCompteListExpandGroupAction::VUVCompteListExpandGroupAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, 25, kSelectionActions, 24, list) {}

bool VUVCompteListExpandGroupAction::DoAction() {
    return ForEachFound(mList, mSelection, kVUVListGroupItem, [&](uint32_t line) { mList.ExpandGroup(line, true); });
}

bool VUVCompteListExpandGroupAction::UndoAction() {
    const CPArray_T<ListDataItem> headers = CollapseFound(mList, mSelection);
    VUVCompteAction::UndoAction();
    Select(mList, headers);
    return true;
}

VUVCompteListCollapseGroupAction::VUVCompteListCollapseGroupAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, 21, kSelectionActions, 20, list) {}

bool VUVCompteListCollapseGroupAction::DoAction() {
    const CPArray_T<ListDataItem> headers = CollapseFound(mList, mSelection);
    if (headers.GetNumItems() == 0) return false;
    Select(mList, headers);
    return true;
}

bool VUVCompteListCollapseGroupAction::UndoAction() {
    ForEachFound(mList, mSelection, kVUVListGroupItem, [&](uint32_t line) { mList.ExpandGroup(line, true); });
    VUVCompteListAction::UndoAction();
    return true;
}

bool VUVCompteListAllGroupsAction::DoAction() {
    mChanged.clear();
    ForEachGroup(mList, [&](uint32_t line, const ListDataItem& item) {
        if ((item.data.group.extended != 0) == mOpen) return;
        if (mOpen)
            mList.ExpandGroup(line, true);
        else
            mList.CollapseGroup(line, true);
        mChanged.push_back(OpRefnum(item.data.group.op));
    });
    return true;
}

bool VUVCompteListAllGroupsAction::UndoAction() {
    for (OpRefnum first : mChanged) {
        uint32_t line = 0;
        ListDataItem item;
        if (!mList.FindGroup(first, &line) || !mList.GetListItem(line, &item) || item.type != kVUVListGroupItem ||
            (item.data.group.extended != 0) != mOpen)
            continue;
        if (mOpen)
            mList.CollapseGroup(line, true);
        else
            mList.ExpandGroup(line, true);
    }
    VUVCompteListAction::UndoAction();
    return true;
}

VUVCompteListExpandAllGroupsAction::VUVCompteListExpandAllGroupsAction(VUVCompteList& list)
    : VUVCompteListAllGroupsAction(27, 26, list, true) {}

VUVCompteListCollapseAllGroupsAction::VUVCompteListCollapseAllGroupsAction(VUVCompteList& list)
    : VUVCompteListAllGroupsAction(23, 22, list, false) {}

// ---------------------------------------------------------------- notes and enclosures

namespace {

// What a selected line names in the account: the operation's record number, and the
// split's for a split line (0 otherwise), with the label of what the line shows.
struct LineTarget {
    int32_t opId = 0;
    int32_t sousOpId = 0;
    Str255 label = {};
};

bool TargetOf(VUVCompteList& list, const ListDataItem& item, LineTarget* target) {
    Operation op;
    if (item.type == kVUVListOperationItem) {
        if (!list.GetCompte().FindOperation(item.data.op.op, &op, &target->opId)) return false;
        target->sousOpId = 0;
        CPStrCopy(op.libelle, target->label);
        return true;
    }
    if (item.type == kVUVListSousOperationItem) {
        SousOperation sousOp;
        if (!list.GetCompte().FindOperation(item.data.sousOp.op, &op, &target->opId) ||
            !list.GetLineSousOperation(item, &sousOp, &target->sousOpId))
            return false;
        CPStrCopy(sousOp.libelle, target->label);
        return true;
    }
    return false;
}

template <class F> void ForEachTarget(VUVCompteList& list, const CPArray_T<ListDataItem>& items, F f) {
    ForEachItem(items, [&](const ListDataItem& item) {
        LineTarget target;
        if (TargetOf(list, item, &target)) f(target);
    });
}

bool ChooseEnclosure(FSSpec* file) {
    return CPStandardChooseFile(CPString(kPrompts, kChooseEnclosureIndex), nullptr, nullptr, -1, false, nullptr,
                                file);
}

void Attach(VUVCompte& compte, const LineTarget& target, const FSSpec& file) {
    if (target.sousOpId != 0)
        compte.SetEnclosure(target.opId, target.sousOpId, file);
    else
        compte.SetEnclosure(target.opId, file);
}

// 353/96 with the label.
void MissingText(const LineTarget& target, unsigned char* text) {
    CPStrCopy(CPString(kPrompts, kEnclosureMissingIndex), text);
    CPStrInsertVar(text, 1, target.label);
}

} // namespace

VUVCompteListShowNoteAction::VUVCompteListShowNoteAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListShowNoteAction::DoAction() {
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) {
        if (t.sousOpId != 0)
            mCompte.EditNote(t.opId, t.sousOpId);
        else
            mCompte.EditNote(t.opId);
    });
    return false;
}

VUVCompteListRemoveNoteAction::VUVCompteListRemoveNoteAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListRemoveNoteAction::DoAction() {
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) {
        if (t.sousOpId != 0) {
            if (mCompte.HasNote(t.opId, t.sousOpId)) mCompte.ClearNote(kVUVSousOperationNote, t.opId, t.sousOpId);
        } else if (mCompte.HasNote(t.opId)) {
            mCompte.ClearNote(kVUVOperationNote, t.opId, 0);
        }
    });
    return false;
}

VUVCompteListSetEnclosureAction::VUVCompteListSetEnclosureAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListSetEnclosureAction::DoAction() {
    FSSpec file;
    if (!ChooseEnclosure(&file)) return false;
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) { Attach(mCompte, t, file); });
    return false;
}

VUVCompteListShowEnclosureAction::VUVCompteListShowEnclosureAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListShowEnclosureAction::DoAction() {
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) {
        FSSpec file;
        const bool found = t.sousOpId != 0 ? mCompte.GetEnclosure(t.opId, t.sousOpId, &file, false, nullptr, nullptr, 0)
                                           : mCompte.GetEnclosure(t.opId, &file, false, nullptr, nullptr, 0);
        if (found) {
            CPShowFile(file);
            return;
        }
        Str255 question;
        MissingText(t, question);
        if (CPYesOrNotDialog(question) && ChooseEnclosure(&file)) Attach(mCompte, t, file);
    });
    return false;
}

VUVCompteListOpenEnclosureAction::VUVCompteListOpenEnclosureAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListOpenEnclosureAction::DoAction() {
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) {
        Str255 prompt;
        MissingText(t, prompt);
        FSSpec file;
        const bool found = t.sousOpId != 0 ? mCompte.GetEnclosure(t.opId, t.sousOpId, &file, true, prompt, nullptr, 0)
                                           : mCompte.GetEnclosure(t.opId, &file, true, prompt, nullptr, 0);
        // Enclosures may come with an account file from anywhere: a program or a
        // launcher is shown in the file manager, never run.
        if (found) CPOpenDocumentFile(file);
    });
    return false;
}

VUVCompteListRemoveEnclosureAction::VUVCompteListRemoveEnclosureAction(VUVCompteList& list)
    : VUVCompteListAction(0, 0, 0, 0, list) {}

bool VUVCompteListRemoveEnclosureAction::DoAction() {
    ForEachTarget(mList, mSelection, [&](const LineTarget& t) {
        if (t.sousOpId != 0) {
            if (mCompte.HasEnclosure(t.opId, t.sousOpId)) mCompte.ClearEnclosure(t.opId, t.sousOpId);
        } else if (mCompte.HasEnclosure(t.opId)) {
            mCompte.ClearEnclosure(t.opId);
        }
    });
    return false;
}

// ---------------------------------------------------------------- the register's commands

namespace {


bool OptionKey() { return (CPGetKeyModifiers() & kPlatformOptionKey) != 0; }

} // namespace

bool VUVCompteList::GetDisplayCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kCmdPredefinir:
    case kCmdAutomatiser:
    case kCmdMasquerSelection:
    case kCmdExtendOperation:
    case kCmdCollapseOperation:
    case kCmdDocument:
    case kCmdExpandGroup:
    case kCmdCollapseGroup:
    case kCmdMasquerOthers:
    case kCmdSetEnclosure:
    case kCmdShowEnclosure:
    case kCmdOpenEnclosure:
    case kCmdRemoveEnclosure:
    case kCmdShowNote:
    case kCmdRemoveNote: break;
    default: return false;
    }
    *checked = false;
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    ListDataItem first;
    const bool any = !lines.empty() && GetListItem(lines.front(), &first);
    // The pop-ups of notes and enclosures go with their controls.
    static const VUVLineCommands kLineCommands{kCmdShowNote,     kCmdRemoveNote,    0, kCmdSetEnclosure,
                                               kCmdShowEnclosure, kCmdOpenEnclosure, kCmdRemoveEnclosure, 0};
    if (VUVGetLineCommandState(kLineCommands, command, any, enabled, checked)) return true;
    const bool one = lines.size() == 1 && any;
    const bool several = lines.size() >= 2;
    const bool firstIsOperation = any && first.type == kVUVListOperationItem;
    bool on = false;
    switch (command) {
    case kCmdPredefinir: on = one; break;
    case kCmdAutomatiser: on = one && firstIsOperation; break;
    case kCmdMasquerSelection:
    case kCmdMasquerOthers: on = firstIsOperation; break;
    case kCmdExtendOperation: on = several || (one && firstIsOperation && !first.data.op.extended); break;
    case kCmdCollapseOperation: on = several || (one && firstIsOperation && first.data.op.extended); break;
    case kCmdExpandGroup:
        on = several || (one && first.type == kVUVListGroupItem && !first.data.group.extended);
        break;
    case kCmdCollapseGroup:
        on = several || (one && first.type == kVUVListGroupItem && first.data.group.extended);
        break;
    default: on = any; break;
    }
    *enabled = on;
    return true;
}

bool VUVCompteList::DoDisplayCommand(uint32_t command) {
    switch (command) {
    case kCmdPredefinir: DoUserPredefinir(); return true;
    case kCmdAutomatiser: DoUserAutomatiser(); return true;
    case kCmdMasquerSelection: DoUserMasquerSelection(); return true;
    case kCmdMasquerOthers: DoUserMasquerOthers(); return true;
    case kCmdExtendOperation: DoUserDeployer(); return true;
    case kCmdCollapseOperation: DoUserContracter(); return true;
    case kCmdDocument: DoUserDocument(); return true;
    case kCmdExpandGroup: DoUserExpandGroup(); return true;
    case kCmdCollapseGroup: DoUserCollapseGroup(); return true;
    case kCmdSetEnclosure: DoUserSetEnclosure(); return true;
    case kCmdShowEnclosure: DoUserShowEnclosure(); return true;
    case kCmdOpenEnclosure: DoUserOpenEnclosure(); return true;
    case kCmdRemoveEnclosure: DoUserRemoveEnclosure(); return true;
    case kCmdShowNote: DoUserShowNote(); return true;
    case kCmdRemoveNote: DoUserRemoveNote(); return true;
    default: return false;
    }
}

void VUVCompteList::DoUserMasquerSelection() {
    GetActionHandler().PostToDoAction(new VUVCompteListMasquerSelectionAction(*this));
}
void VUVCompteList::DoUserMasquerOthers() {
    GetActionHandler().PostToDoAction(new VUVCompteListMasquerOthersAction(*this));
}
void VUVCompteList::DoUserDeployer() {
    if (OptionKey())
        GetActionHandler().PostToDoAction(new VUVCompteListDeployerAllAction(*this));
    else
        GetActionHandler().PostToDoAction(new VUVCompteListDeployerAction(*this));
}
void VUVCompteList::DoUserContracter() {
    if (OptionKey())
        GetActionHandler().PostToDoAction(new VUVCompteListContracterAllAction(*this));
    else
        GetActionHandler().PostToDoAction(new VUVCompteListContracterAction(*this));
}
void VUVCompteList::DoUserExpandGroup() {
    if (OptionKey())
        GetActionHandler().PostToDoAction(new VUVCompteListExpandAllGroupsAction(*this));
    else
        GetActionHandler().PostToDoAction(new VUVCompteListExpandGroupAction(*this));
}
void VUVCompteList::DoUserCollapseGroup() {
    if (OptionKey())
        GetActionHandler().PostToDoAction(new VUVCompteListCollapseAllGroupsAction(*this));
    else
        GetActionHandler().PostToDoAction(new VUVCompteListCollapseGroupAction(*this));
}
void VUVCompteList::DoUserShowNote() { GetActionHandler().PostToDoAction(new VUVCompteListShowNoteAction(*this)); }
void VUVCompteList::DoUserRemoveNote() {
    GetActionHandler().PostToDoAction(new VUVCompteListRemoveNoteAction(*this));
}
void VUVCompteList::DoUserSetEnclosure() {
    GetActionHandler().PostToDoAction(new VUVCompteListSetEnclosureAction(*this));
}
void VUVCompteList::DoUserShowEnclosure() {
    GetActionHandler().PostToDoAction(new VUVCompteListShowEnclosureAction(*this));
}
void VUVCompteList::DoUserOpenEnclosure() {
    GetActionHandler().PostToDoAction(new VUVCompteListOpenEnclosureAction(*this));
}
void VUVCompteList::DoUserRemoveEnclosure() {
    GetActionHandler().PostToDoAction(new VUVCompteListRemoveEnclosureAction(*this));
}
void VUVCompteList::DoUserPredefinir() {
    GetActionHandler().PostToDoAction(new VUVCompteListPredefinirAction(*this));
}
void VUVCompteList::DoUserAutomatiser() {
    GetActionHandler().PostToDoAction(new VUVCompteListAutomatiserAction(*this));
}
