// The choose-file and save-file dialogs, through the platform's user-interaction
// interface.
#pragma once

#include "platform/Files.h"
#include "platform/PlatformTypes.h"

// A file to open, of one of typeCount types (any file when typeCount is 0), starting
// in defaultLocation when given. A trailing colon and space are taken off the prompt.
// false when the user cancels or the dialog fails. flags and parentWindow are kept for
// callers; no dialog here uses them.
bool CPStandardChooseFile(const unsigned char* prompt, const FSSpec* defaultLocation, const uint32_t* types,
                          short typeCount, uint32_t flags, FSSpec* chosen, void* parentWindow = nullptr);

// The folder and name of a file to write, defaultName offered, and whether it replaces
// an existing file. creator is kept for callers. false when cancelled.
bool CPStandardSaveFile(const unsigned char* prompt, const unsigned char* defaultName,
                        const FSSpec* defaultLocation, uint32_t creator, FSSpec* chosen, bool* replacing,
                        void* parentWindow = nullptr);
