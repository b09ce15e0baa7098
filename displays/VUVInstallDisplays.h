// Gives the main window what it reaches of the displays a floor above it: the group's
// item in the displays pane (and through it the group's displays) and the group's go-to
// commands. VUVInstallWindows (program/) calls it at start-up.
#pragma once

void VUVInstallDisplays();
