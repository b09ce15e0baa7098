// The record choosers of the record sets: the records in a standard choice dialog,
// optionally with a first row for no record (id 0).
#pragma once

#include "platform/GrafPort.h"

#include <vector>

class CPResourceSet;

// The saved position of the chooser window, shared by every set.
extern PlatformPoint gResourceSetDialogPos;

// One record, chosen in dialog 908; id holds the first choice and receives the answer.
// false when cancelled.
bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                      PlatformPoint& position);
// The same in dialog 910, whose buttons add, modify, duplicate and delete records.
bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                             PlatformPoint& position);
// Several records; ids holds the first choice and receives the answer, unchanged when cancelled.
bool CPChooseResources(const unsigned char* title, CPResourceSet* set, std::vector<short>& ids, bool withNone,
                       PlatformPoint& position);
// The records of the set, shown in a plain choice dialog; the answer is ignored.
void CPDisplayResources(const unsigned char* title, CPResourceSet* set, PlatformPoint& position);
