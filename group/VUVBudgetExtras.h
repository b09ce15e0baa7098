// Several monthly extras of one budget post written at once: the post's extras are
// read and written once, each item at its own month and year.
#pragma once

#include "records/UserCompte.h"

#include <vector>

class VUVUserPreferences;

void VUVSetBudgetExtras(VUVUserPreferences& group, short posteId, const std::vector<PosteExtraItem>& items);
