// The names under which the group keeps documents and statements in a folder (the
// group's own files use it; not for other folders).
#pragma once

#include "platform/Files.h"

#include <string>

// The sub-folder and last name a document name designates: backslashes separate
// names, and every part is a plain name (no empty part, so no absolute path, no "." or
// "..", no ':' and no NUL). false for anything else.
bool VUVSplitDocumentName(const FSSpec& folder, const unsigned char* name, FSSpec* parent, std::string* base);
// Whether a whole file name (Mac Roman, extension included) can be given to a document
// without being cut, and found again: within 255 characters, and on disk short enough
// for its sidecar ("._" + name) too.
bool VUVDocumentNameFits(const std::string& macName);
