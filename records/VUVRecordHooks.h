// What the records ask of the window floors above them: the entry dialogs of their
// tables and the editor of selection criteria. Every hook the floor reads is a member of
// this one registry; the installers of the window floors fill it at start-up
// (program/VUVInstallWindows.h), the application the selection's (VUVInstallApplication there).
// An empty member edits nothing: its call answers false, as a cancelled dialog does.
#pragma once

#include "records/VUVEntryEditors.h"
#include "records/VUVSelectionMask.h"

struct VUVRecordHooks {
    // The entry dialog of each kind of record of the account's and the group's tables (register/, business/).
    VUVEntryEditors entryEditors;
    // The dialog that edits a mask of selection criteria (accountmodules/).
    VUVSelectionEditor selectionEditor = nullptr;
    // The module that converts, edits and evaluates selection criteria (not owned).
    VUVSelectionModule* selectionModule = nullptr;
};

inline VUVRecordHooks gRecordHooks;

// Opens the kind's editor: true when the user confirmed; false, record untouched, when
// the user cancelled or no editor of that kind is installed.
template <class Editor, class... Args> bool VUVEditEntry(Editor VUVEntryEditors::*kind, Args&&... args) {
    const Editor editor = gRecordHooks.entryEditors.*kind;
    return editor && editor(static_cast<Args&&>(args)...);
}
