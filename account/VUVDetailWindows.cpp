#include "account/VUVDetailWindows.h"

#include "account/VUVDetailFilter.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"

bool VUVOpenCompteDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                         VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (gDocumentHooks.detail.openCompte)
        return gDocumentHooks.detail.openCompte(compte, filter, mode, positions, pageSetups, ownsFilter);
    if (ownsFilter) delete filter;
    return false;
}

bool VUVOpenUserDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                       VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (gDocumentHooks.detail.openGroup)
        return gDocumentHooks.detail.openGroup(group, filter, mode, positions, pageSetups, ownsFilter);
    if (ownsFilter) delete filter;
    return false;
}

bool VUVChooseSelection(CPResourceSet* selections, short& id) {
    if (!selections) return false;
    Str255 prompt;
    selections->GetResourceSetName(prompt);
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* position = group ? group->GetEnumerationPos() : nullptr;
    id = 0;
    return CPChooseResource(prompt, selections, id, false, position ? *position : gResourceSetDialogPos);
}
