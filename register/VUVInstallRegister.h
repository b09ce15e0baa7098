// Fills in what the floors below reach of the register and of the windows under it: the
// entry dialogs of the tables' records, the account's choosers, assistants, operation and
// split dialogs and register, the container's note windows, calculator, about screen and
// scripted page, the account's and the group's detail windows, the scripting object of
// the documents' modules, and the menu items that carry commands.
// The program calls it when it starts, the test programs before their tests.
#pragma once

void VUVInstallRegister();
