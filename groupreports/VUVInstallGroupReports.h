// Gives the group the show commands of the group tables built here, each module opening
// in a window of its own.
#pragma once

void VUVInstallGroupReports();
