// What the user interface fills in of the floors below it at start-up: the menu items
// that carry commands. The program and the test programs call it (through the installer
// of the floor on top) before they open anything.
#pragma once

void CPInstallUserInterface();
