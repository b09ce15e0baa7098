// The file functions the rest of the program names, finds, creates, copies, moves
// and deletes files and folders with. Results are true on success; the platform's
// error codes are not passed on (except by the throwing CPMakeDirectory). Texts are
// length-prefixed Mac Roman.
#pragma once

#include "platform/Files.h"

#include <string_view>

// Standard folders, made when missing (the applications folder never is).
bool CPGetPreferencesFolder(FSSpec* folder);
bool CPGetApplicationsDataFolder(FSSpec* folder);
bool CPGetCacheFolder(FSSpec* folder);
bool CPGetDesktopFolder(FSSpec* folder);
bool CPGetDocumentsFolder(FSSpec* folder);
bool CPGetUserFolder(FSSpec* folder); // the home folder, else the documents folder
bool CPGetApplicationsFolder(FSSpec* folder);
// The folder three levels above the running executable.
bool CPGetApplicationFileSpec(FSSpec* application);

// The item's full path (at most 254 bytes, Mac Roman when it converts, else as on
// disk); the name alone when no such path can be made, and then false. The flag has
// no effect.
bool CPFileSpecToString(const FSSpec& spec, unsigned char* out, bool flag = false);
// A text starting with '/' is a path (Mac Roman, at most 1023 bytes once in UTF-8);
// any other is a colon-separated full path whose first name is a folder of the root.
bool CPFullPathToFileSpec(const unsigned char* path, FSSpec* spec);
// The item's name; without extension the text from the last '.' on is removed.
bool CPGetFileName(const FSSpec& spec, unsigned char* name, bool withExtension);
bool CPGetFolderURL(const FSSpec& spec, unsigned char* url); // at most 255 characters
bool CPGetFileURL(const FSSpec& spec, unsigned char* url);
// The item of that name inside the folder; true only when it exists. The reference
// is given whenever it can be made, so that a caller can create the item.
bool CPGetSubDirectory(const FSSpec& folder, const unsigned char* name, FSSpec* spec);
// The same with a relative path of several names separated by ':' or '\'. The last
// argument has no effect.
bool CPGetSubFile(const FSSpec& folder, const unsigned char* relativePath, FSSpec* spec, uint32_t value = 0);
bool CPEqualFileSpec(const FSSpec& a, const FSSpec& b);

// A file exists. A folder or a missing item: the file information request answers
// "not found" for both.
bool CPIsFile(const FSSpec& spec);
bool CPIsFolder(const FSSpec& spec);
bool CPFileIsVisible(const FSSpec& spec);
bool CPIsPackage(const FSSpec& spec);

bool CPMakeDirectory(const FSSpec& folder, const unsigned char* name, FSSpec* spec);
bool CPMakeDirectory(const FSSpec& spec);
// Throws CPException with the platform's code when the folder cannot be created.
bool CPMakeDirectory(const FSSpec& spec, FSSpec* folder);
bool CPMakePackage(const FSSpec& spec, bool on);
bool CPDeleteFile(const FSSpec& spec);
// Everything in the folder, then the folder; stops at the first failure.
bool CPDeleteFolder(const FSSpec& spec);
bool CPDeletePackage(const FSSpec& spec);
// A null or empty new name keeps the source's name.
bool CPCopyFile(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName);
bool CPCopyFolder(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName);
bool CPCopyPackage(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName);
bool CPSwapFiles(const FSSpec& a, const FSSpec& b);
// Writes exported text as a new file in full, renamed over any old one (a failure
// leaves the old file), typed 'TEXT' with creator 'ttxt'; throws the platform's code.
void CPWriteTextFile(const FSSpec& file, std::string_view bytes);
// The same for a file of any type and creator.
void CPWriteWholeFile(const FSSpec& file, std::string_view bytes, uint32_t creator, uint32_t type);
bool CPMoveFile(const FSSpec& spec, const FSSpec& destFolder);
bool CPGetNthDirectoryItem(const FSSpec& folder, short n, FSSpec* item, bool* isFolder);
bool CPGetDirectory(const FSSpec& spec, FSSpec* folder);
bool CPOpenFile(const FSSpec& spec, bool print);
bool CPShowFile(const FSSpec& spec);
bool CPShowFolderContent(const FSSpec& spec);
