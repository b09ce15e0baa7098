// Gives the group the maker of its synchroniser between stations.
#pragma once

void VUVInstallSyncJournal();
