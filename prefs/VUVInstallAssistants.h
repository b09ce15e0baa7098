// Fills in the container's table of assistants: the new group, the new folder of
// accounts, the new account and an account's setup.
#pragma once

void VUVInstallAssistants();
