// What the user interface fills in of the floors below it at start-up: the menu items
// that carry commands. VUVInstallWindows (program/) calls it at start-up, before anything
// opens.
#pragma once

void CPInstallUserInterface();
