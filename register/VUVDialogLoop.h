// The modal loop of the entry dialogs: OK closes when the dialog accepts it, Cancel
// (or anything the default handling ends the dialog with) closes without storing.
#pragma once

#include "platform/event/PlatformEvent.h"
#include "records/VUVUserServices.h"
#include "ui/CPDialog.h"

// accept(): OK was hit; true closes the dialog with true. action(item): any other
// item; true ends the dialog as cancelled (the default handling is action's to
// call). left(item): the focus has left that item. With no window server to
// answer, nothing can come: the dialog is cancelled.
template <class Accept, class Action, class Left>
bool VUVRunDialog(CPDialog& dialog, Accept accept, Action action, Left left) {
    if (!dialog.GetDialog()) return false;
    dialog.Show();
    for (;;) {
        const short before = dialog.GetFocusItem();
        const short item = dialog.WaitForAction();
        if (item == -1 && !PlatformGetBackend()) return false;
        if (before > 0 && dialog.GetFocusItem() != before) left(before);
        if (item == dialog.GetDefaultItem() && item > 0) {
            if (accept()) return true;
            continue;
        }
        if (item > 0 && item == dialog.GetCancelItem()) return false;
        if (action(item)) return false;
    }
}
template <class Accept, class Action> bool VUVRunDialog(CPDialog& dialog, Accept accept, Action action) {
    return VUVRunDialog(dialog, accept, action, [](short) {});
}

// The action of items the dialog leaves to the default handling: true when that
// handling ends the dialog.
inline bool VUVDefaultAction(CPDialog& dialog, short item) {
    return dialog.HandleDefaultAction(item) && item == dialog.GetCancelItem();
}

// The action that leaves an item to the default handling first, then hands it to
// hit(item) unless that ended the dialog.
template <class Hit> auto VUVDefaultThen(CPDialog& dialog, Hit hit) {
    return [&dialog, hit](short item) {
        if (VUVDefaultAction(dialog, item)) return true;
        hit(item);
        return false;
    };
}

// Where the entry dialogs open: the group's place for them, else the dialog's own
// (own starts at -1, -1: the place the user left it in an earlier run).
inline Point* VUVEntryDialogPlace(Point& own) {
    VUVUserServices* group = VUVGetUserServices();
    Point* place = group ? group->GetEnumerationPos() : nullptr;
    return place ? place : &own;
}

// The modal loop of an entry dialog standing at its place while it runs.
template <class Accept, class Action, class Left>
bool VUVRunEntryDialog(CPDialog& dialog, Point& own, Accept accept, Action action, Left left) {
    if (!dialog.GetDialog()) return false;
    CPStackDialogPos place(&dialog, VUVEntryDialogPlace(own));
    return VUVRunDialog(dialog, accept, action, left);
}
template <class Accept, class Action> bool VUVRunEntryDialog(CPDialog& dialog, Point& own, Accept accept, Action action) {
    return VUVRunEntryDialog(dialog, own, accept, action, [](short) {});
}
