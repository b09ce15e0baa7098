// The standard file dialogs: a file to open, a file in general, a folder, and the
// name and place of a file to write, through the platform's user interaction.
#pragma once

#include "platform/Files.h"
#include "platform/PlatformTypes.h"

#include <string>

// A file to open: only files whose type is one of typeCount types (every file for a
// count of -1), not an open one when hideOpenFiles, never the excluded file. The
// dialog opens in the folder of startLocation when given. A title loses one trailing
// colon, then one trailing space. false when the user cancels or the dialog fails;
// chosen is then left as it was. parentWindow is kept for callers.
bool CPStandardOpenFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                        short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                        void* parentWindow = nullptr);
// The same for a file in general.
bool CPStandardChooseFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                          short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                          void* parentWindow = nullptr);
// A folder.
bool CPStandardChooseFolder(const unsigned char* title, FSSpec* folder, void* parentWindow = nullptr);

// The folder and name of a file to write, defaultName offered, and whether it replaces
// an existing file. creator is kept for callers. false when cancelled.
bool CPStandardSaveFile(const unsigned char* title, const unsigned char* defaultName,
                        const FSSpec* startLocation, uint32_t creator, FSSpec* chosen, bool* replacing,
                        void* parentWindow = nullptr);

// The title a dialog shows for a caller's title: one trailing colon, then one trailing
// space, taken off ("Enregistrer sous :" shows "Enregistrer sous").
std::string CPFileDialogTitle(const unsigned char* title);
