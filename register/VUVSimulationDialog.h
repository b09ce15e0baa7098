// The cash-flow simulation line dialog: a recurring income or expense, its schedule and
// limits, and the loan calculator over the line's linked loan or investment, which OK
// writes into the account's loans and investments.
#pragma once

class VUVCompteServices;
struct Simulation;

bool VUVCompteSimulationDialog(VUVCompteServices* compte, unsigned char* name, Simulation& record);
