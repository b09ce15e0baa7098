// Gives the accounts what they open of the analyses a floor above them: the category
// balances. Called by the displays' installer, after the register's.
#pragma once

void VUVInstallAccountModules();
