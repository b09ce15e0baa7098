// Small-note windows: a floating yellow window holding one text, made for a document object through
// the container. Each is known by a reference; as it goes it reports to the container
// under that reference either its text and placement (to be stored) or that the user
// deleted the note (command-delete).
#pragma once

#include "platform/MemoryHandle.h"

#include <cstdint>

class CPPlateformWindowOwnerSupervisor;
class CPWindow;
struct VUVSmallNoteInfos;

// Makes and shows a note window with the title, the text (Mac Roman, may be null) and
// the placement; false when the window cannot be made.
bool VUVNewSmallNote(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title, Handle text,
                     const VUVSmallNoteInfos& infos, int32_t* reference);
// Brings the window to front; false for an unknown reference.
bool VUVSelectSmallNote(int32_t reference);
// Both report the text to the container, then delete the window; nothing for an
// unknown reference.
void VUVCloseSmallNote(int32_t reference);
void VUVKillSmallNote(int32_t reference);
// Notes can be shown here.
bool VUVSmallNotesAvailable();
// The window of a reference; null when none is open.
CPWindow* VUVGetSmallNoteWindow(int32_t reference);
