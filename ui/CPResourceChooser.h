// The record chooser of the record sets. Until the windowing layer exists it asks,
// through the platform's user interaction, for the name of a record of the set
// (the title as prompt, the current record's name as initial text).
#pragma once

#include "platform/GrafPort.h"

class CPResourceSet;

// The saved position of the chooser window, shared by every set.
extern PlatformPoint gResourceSetDialogPos;

// true with the chosen id; false when cancelled or when no record has the name given.
bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool flag,
                      PlatformPoint& position);
// The chooser with editing; here the same question as CPChooseResource.
bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool flag,
                             PlatformPoint& position);
