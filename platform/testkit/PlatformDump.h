// The state of the window server as JSON, for scripts and tests: windows front to
// back with their views, the cursor, the tool tip shown, the beeps and the requests
// made to the user.
#pragma once

#include "platform/UserInteraction.h"

#include <string>

class PlatformView;

std::string PlatformDumpJson(const PlatformScriptedInteraction* requests = nullptr);
// A view found by a path of identifiers separated by '/', searched in the window's
// content (the first segment may name the content view itself); null when none.
PlatformView* PlatformFindView(PlatformView* root, const std::string& path);
