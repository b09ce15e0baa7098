// The choice of a market and of a value of the outside quotes application, in the
// standard one-choice list, and the handling of the update notice the application
// sends when it has new quotes. The application never runs on this system, so the
// two choices end in their alerts and answer false.
#pragma once

#include "records/VUVQuotavia.h"

class VUVContainer;

// The application's markets, one line per name; false when it gives no list (alert
// 413/9) or when the choice is cancelled.
bool VUVQuotaviaChooseMarche(VUVQuotaviaMarche* marche);
// The values of a market; false when it gives no list (alert 413/11) or when cancelled.
bool VUVQuotaviaChooseValeur(const VUVQuotaviaMarche& marche, VUVQuotaviaValeur* valeur);

// The choices on lists already obtained.
bool VUVQuotaviaChooseMarcheIn(const CPArray_T<VUVQuotaviaMarche>& marches, VUVQuotaviaMarche* marche);
bool VUVQuotaviaChooseValeurIn(const CPArray_T<VUVQuotaviaValeur>& valeurs, VUVQuotaviaValeur* valeur);

// An update notice of the application (a quotes file and the code of the value
// updated, or the text that stands for every value): the open accounts of the
// container take the new rates. Nothing is told when it fails.
void VUVQuotaviaUpdate(const AEDesc& notice, VUVContainer& container);
