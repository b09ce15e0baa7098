// Gives the accounts what they reach of the import floor: the window of an account's
// bank data, and to the register the converter of multi-account exports and the
// statement files its import leaves to the bank data. The program calls it when it
// starts, after the register's installer; the test programs before their tests.
#pragma once

void VUVInstallImport();
