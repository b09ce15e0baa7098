// Gives the accounts what they open of the analyses a floor above them: the category
// balances and the account's other modules. VUVInstallWindows (program/) calls it at
// start-up; the modules' tests call it again after emptying the account's table.
#pragma once

void VUVInstallAccountModules();
