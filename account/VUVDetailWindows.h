// The detail windows the account and the group open over a filter of theirs. The window
// floor fills in the table at start-up (gDocumentHooks.detail); without it no
// window opens: the calls answer false and a filter handed over is deleted.
#pragma once

#include "records/VUVCompteListPrefs.h"

class CPResourceSet;
class VUVCompte;
class VUVDetailFilter;
class VUVPageSetupSet;
class VUVUserPreferences;
class VUVWindowPosSet;

struct VUVDetailWindows {
    // A window of the account's or of the group's own over the filter (taken over when
    // ownsFilter), opened and loaded; false when none opened.
    bool (*openCompte)(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                       VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) = nullptr;
    bool (*openGroup)(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                      VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) = nullptr;
};

// Through the table; without its entry an owned filter is deleted and the answer is false.
bool VUVOpenCompteDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                         VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
bool VUVOpenUserDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                       VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);

// One of the saved selections of the set, in the standard chooser titled with the
// set's name at the group's chooser position; false when cancelled.
bool VUVChooseSelection(CPResourceSet* selections, short& id);
