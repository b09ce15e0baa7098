// Files that would run a program when opened: an executable file, a desktop launcher
// or a file typed as an application. Documents from outside (enclosures, a page's
// files) open in their application; such files are only shown in the file manager.
#pragma once

#include "platform/Files.h"

bool CPIsProgramFile(const FSSpec& file);
// Opens a document in its application; a program file is shown in the file manager
// instead, never run. false when the file is missing or the desktop refused.
bool CPOpenDocumentFile(const FSSpec& file);
