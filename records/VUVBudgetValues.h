// Several months of one budget post written at once: the post's record is read and
// written once, whatever the number of months (each item gives its month, year and
// amount). Budgets typed into many cells of a post cost one write.
#pragma once

#include "records/UserCompte.h"

#include <vector>

class VUVTotaux;

void VUVSetBudgetValues(VUVTotaux& totaux, short poste, const std::vector<BudgetItem>& values);
