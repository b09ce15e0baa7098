// The end of a scripted run's input met inside a loop whose caller caught it, reported
// it as its own and went on (a user action's catch-all): kept here for the harness, which
// fails the run naming the loop that waited, as when the end reaches it directly.
#pragma once

#include <string>

void PlatformNoteInputEndedWithin(const std::string& what);
// What was noted since the last take (empty when nothing), forgotten.
std::string PlatformTakeInputEndedWithin();
