#include "mainwindow/VUVDetailActions.h"

#include "account/VUVCompte.h"
#include "core/CPFiles.h"
#include "core/CPProgramFiles.h"
#include "mainwindow/VUVDetailViews.h"
#include "ui/CPFileDialogs.h"

namespace {

uint32_t NoteKind(const DetailItem& item) {
    return item.type == kDetailSousOperation ? kVUVSousOperationNote : kVUVOperationNote;
}

bool HasNote(const DetailItem& item) {
    return item.type == kDetailSousOperation ? item.compte->HasNote(item.operation, item.sousOperation)
                                             : item.compte->HasNote(item.operation);
}

bool HasEnclosure(const DetailItem& item) {
    return item.type == kDetailSousOperation ? item.compte->HasEnclosure(item.operation, item.sousOperation)
                                             : item.compte->HasEnclosure(item.operation);
}

// The enclosed file, without asking the user to find a moved one.
bool Enclosure(const DetailItem& item, FSSpec* file) {
    return item.type == kDetailSousOperation
               ? item.compte->GetEnclosure(item.operation, item.sousOperation, file, false, nullptr, nullptr, -1)
               : item.compte->GetEnclosure(item.operation, file, false, nullptr, nullptr, -1);
}

void SetEnclosure(const DetailItem& item, const FSSpec& file) {
    if (item.type == kDetailSousOperation) item.compte->SetEnclosure(item.operation, item.sousOperation, file);
    else item.compte->SetEnclosure(item.operation, file);
}

void ClearEnclosure(const DetailItem& item) {
    if (item.type == kDetailSousOperation) item.compte->ClearEnclosure(item.operation, item.sousOperation);
    else item.compte->ClearEnclosure(item.operation);
}

} // namespace

VUVDetailAction::VUVDetailAction(short undoListId, short undoIndex, short redoListId, short redoIndex,
                                 VUVDetail& detail)
    : CPAction(undoListId, undoIndex, redoListId, redoIndex), mDetail(detail) {
    if (VUVDetailListView* list = detail.GetListView()) list->GetSelection(mLines);
    for (short line : mLines) {
        DetailItem item;
        if (detail.GetDetailItem(int32_t(line) + 1, &item)) mItems.push_back(item);
    }
}

VUVDetailAction::Kept VUVDetailAction::Capture(const DetailItem& item, bool note, bool enclosure) {
    Kept kept;
    kept.item = item;
    kept.note = std::make_unique<CPText>();
    kept.hadNote = note && HasNote(item) && item.compte->GetNote(NoteKind(item), item.operation, SousOp(item), *kept.note,
                                                         kept.infos);
    kept.hadEnclosure = enclosure && HasEnclosure(item) && Enclosure(item, &kept.enclosure);
    return kept;
}

void VUVDetailAction::PutNoteBack(const Kept& kept) {
    const DetailItem& item = kept.item;
    if (kept.hadNote) {
        VUVSmallNoteInfos infos = kept.infos;
        item.compte->SetNote(NoteKind(item), item.operation, SousOp(item), *kept.note, infos);
    } else if (HasNote(item)) {
        item.compte->ClearNote(NoteKind(item), item.operation, SousOp(item));
    }
}

void VUVDetailAction::Reselect() {
    // The account's change moves the lines in the window: the same lines stay selected.
    mDetail.SetUserSelection(mItems);
}

bool VUVDetailAction::UndoAction() {
    // What was removed or replaced comes back, then the lines are selected again.
    for (auto it = mKept.rbegin(); it != mKept.rend(); ++it) {
        const DetailItem& item = it->item;
        if (it->hadNote && !HasNote(item))
            item.compte->SetNote(NoteKind(item), item.operation, SousOp(item), *it->note, it->infos);
        if (it->hadEnclosure) SetEnclosure(item, it->enclosure);
        else if (mClearsNewEnclosures && HasEnclosure(item)) ClearEnclosure(item);
    }
    mDetail.SetUserSelection(mItems);
    return true;
}

bool VUVDetailAction::RedoAction() {
    mDetail.SetUserSelection(mItems);
    if (mKept.empty()) return true;
    Apply();
    return true;
}

bool VUVDetailShowNoteAction::DoAction() {
    for (const DetailItem& item : mItems) {
        if (!IsRecordLine(item)) continue;
        // The note as it was before the user edits it in its window.
        Keep(item, true, false);
        if (item.type == kDetailSousOperation) item.compte->EditNote(item.operation, item.sousOperation);
        else item.compte->EditNote(item.operation);
    }
    return true;
}

bool VUVDetailShowNoteAction::UndoAction() {
    mEdited.clear();
    for (const Kept& kept : mKept) mEdited.push_back(Capture(kept.item, true, false));
    for (auto it = mKept.rbegin(); it != mKept.rend(); ++it) PutNoteBack(*it);
    Reselect();
    return true;
}

void VUVDetailShowNoteAction::Apply() {
    for (const Kept& kept : mEdited) PutNoteBack(kept);
    Reselect();
}

bool VUVDetailRemoveNoteAction::DoAction() {
    for (const DetailItem& item : mItems)
        if (IsRecordLine(item) && HasNote(item)) Keep(item, true, false);
    Apply();
    return true;
}

void VUVDetailRemoveNoteAction::Apply() {
    for (const Kept& kept : mKept) kept.item.compte->ClearNote(NoteKind(kept.item), kept.item.operation, SousOp(kept.item));
    Reselect();
}

bool VUVDetailSetEnclosureAction::DoAction() {
    bool any = false;
    for (const DetailItem& item : mItems) any = any || IsRecordLine(item);
    if (!any) return false;
    // One file for every selected line; cancelling changes nothing.
    if (!CPStandardChooseFile(nullptr, nullptr, nullptr, -1, false, nullptr, &mFile)) return false;
    for (const DetailItem& item : mItems)
        if (IsRecordLine(item)) Keep(item, false, true);
    Apply();
    return true;
}

void VUVDetailSetEnclosureAction::Apply() {
    for (const Kept& kept : mKept) SetEnclosure(kept.item, mFile);
    Reselect();
}

bool VUVDetailShowEnclosureAction::DoAction() {
    for (const DetailItem& item : mItems) {
        FSSpec file;
        if (IsRecordLine(item) && Enclosure(item, &file)) CPShowFile(file);
    }
    return true;
}

bool VUVDetailOpenEnclosureAction::DoAction() {
    for (const DetailItem& item : mItems) {
        FSSpec file;
        // A program enclosed is shown in the file manager, never run.
        if (IsRecordLine(item) && Enclosure(item, &file)) CPOpenDocumentFile(file);
    }
    return true;
}

bool VUVDetailRemoveEnclosureAction::DoAction() {
    for (const DetailItem& item : mItems)
        if (IsRecordLine(item) && HasEnclosure(item)) Keep(item, false, true);
    Apply();
    return true;
}

void VUVDetailRemoveEnclosureAction::Apply() {
    for (const Kept& kept : mKept) ClearEnclosure(kept.item);
    Reselect();
}
