// The windows the container opens itself: the small notes of the documents and the loan
// and investment calculator; and the scripting object of a module the documents keep
// (they know their modules only by pointer). The main window's floor and the register
// fill in the table at start-up (register/VUVInstallRegister.h); without it no note opens
// (a new note is refused, closing one does nothing), the calculator answers false, as
// when cancelled, and a module is no scripting object.
#pragma once

#include "platform/MemoryHandle.h"
#include "records/OperationAuto.h"

#include <cstdint>

class CPModelObject;
class CPPlateformWindowOwnerSupervisor;
class VUVModule;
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
};

// Installs the table (copied); an empty table removes every window.
void VUVSetContainerWindows(const VUVContainerWindows& windows);
const VUVContainerWindows& VUVGetContainerWindows();

// The module's scripting object; null for no module or without the table.
CPModelObject* VUVGetModuleObject(VUVModule* module);
