// Fills every table through which the documents and the main window reach the floors above
// them: the register's dialogs and windows, the displays (and the account analyses they
// open), the address books and the mail form, the bank data and the group's tables. The
// program calls it when it starts, the test programs and the script runner before their work.
#pragma once

void VUVInstallWindows();
