// Fills in what the floors below reach of the register and of the windows under it: the
// entry dialogs of the tables' records, the account's choosers and assistants, the
// container's note windows, calculator, about screen and scripted page, and the menu
// items that carry commands.
// The program calls it when it starts, the test programs before their tests.
#pragma once

void VUVInstallRegister();
