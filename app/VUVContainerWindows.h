// The windows the container opens itself: the small notes of the documents, the loan
// and investment calculator, the about screen and the application's scripted page; what
// it asks of the windows it lists; and the scripting object of a module the documents
// keep (they know their modules only by pointer). The main window's floor and the
// register fill in the table at start-up (gDocumentHooks.container); without it no
// note opens (a new note is refused, closing one does nothing), the calculator and the
// about screen answer false, as when cancelled, no page is made, no window counts as
// visible and a module is no scripting object.
#pragma once

#include "platform/MemoryHandle.h"
#include "records/OperationAuto.h"

#include <cstdint>

class CPModelObject;
class CPPlateformWindowOwnerSupervisor;
class CPWindow;
class VUVModule;
struct FSSpec;
struct PlacementEmprunt;
struct VUVSmallNoteInfos;

struct VUVContainerWindows {
    // A note window with the title, the text (may be null) and the placement; false when
    // it cannot be made. Each window is known by its reference.
    bool (*newSmallNote)(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title, Handle text,
                         const VUVSmallNoteInfos& infos, int32_t* reference) = nullptr;
    // Brings it to front; false for an unknown reference.
    bool (*selectSmallNote)(int32_t reference) = nullptr;
    // Each reports the text to the container, then deletes the window.
    void (*closeSmallNote)(int32_t reference) = nullptr;
    void (*killSmallNote)(int32_t reference) = nullptr;
    // Whether the window of the reference is open.
    bool (*smallNoteIsOpen)(int32_t reference) = nullptr;
    // The calculator on the record (null: nothing stored); true when closed with OK.
    bool (*empruntPlacement)(PlacementEmprunt* record, bool showCancel) = nullptr;
    // The calculator on a new record of that kind, dropped afterwards.
    bool (*newEmpruntPlacement)(PlacementEmpruntType type) = nullptr;
    // The module as a scripting object (of class 'Modu'); it stays the module's.
    CPModelObject* (*moduleObject)(VUVModule* module) = nullptr;
    // The about screen until the user dismisses it; false when it cannot be shown.
    bool (*showAbout)() = nullptr;
    // Whether one of the application's windows is on screen.
    bool (*windowIsVisible)(CPWindow* window) = nullptr;

    // The application's scripted page (mainwindow/VUVShowView.h), one at a time, owned
    // by the container: made over the page folder and started; false when there is one
    // already or it cannot be shown (none is kept then).
    bool (*openPage)(CPPlateformWindowOwnerSupervisor& supervisor, const FSSpec& folder) = nullptr;
    // Deletes the page, if any.
    void (*closePage)() = nullptr;
    // Whether there is a page the screen can show, and whether it is visible.
    bool (*pageCanShow)(bool* visible) = nullptr;
    // Shows or hides the page; false when there is none.
    bool (*showPage)(bool show) = nullptr;
};

// The module's scripting object; null for no module or without the table.
CPModelObject* VUVGetModuleObject(VUVModule* module);
