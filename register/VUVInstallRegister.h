// Fills in what the floors below reach of the register and of the windows under it: the
// entry dialogs of the tables' records, the account's choosers, assistants, operation and
// split dialogs and register, the container's note windows, calculator, about screen and
// scripted page, and the scripting object of the documents' modules.
// VUVInstallWindows (program/) calls it at start-up.
#pragma once

void VUVInstallRegister();
