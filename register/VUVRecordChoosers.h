// The choosers of the entry dialogs: a predefined operation, a predefined split or a
// security of the account, picked from the framework's record-set chooser titled with
// the set's own name. Each gives true and the chosen id, or false and 0.
#pragma once

#include "platform/GrafPort.h"

class CPResourceSet;
class VUVCompte;

// key and modifiers (may be null) start the list as if typed and tell how the chooser
// was left; where is its position on entry and its last one on return (may be null).
bool VUVCompteChooseOpPredefinieDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key = nullptr,
                                       short* modifiers = nullptr);
bool VUVCompteChooseSsOpPredefinieDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key = nullptr,
                                         short* modifiers = nullptr);
bool VUVCompteChooseTitreDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key = nullptr,
                                short* modifiers = nullptr);
