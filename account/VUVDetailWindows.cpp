#include "account/VUVDetailWindows.h"

#include "account/VUVDetailFilter.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"

namespace {

// The detail window through the hook installed for that document, or none: the filter
// handed over is then deleted.
template <class Document, class Open>
bool OpenDetailThroughHook(Open open, Document& document, VUVDetailFilter* filter, ListTotauxViewMode mode,
                           VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (open) return open(document, filter, mode, positions, pageSetups, ownsFilter);
    if (ownsFilter) delete filter;
    return false;
}

} // namespace

bool VUVOpenCompteDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                         VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return OpenDetailThroughHook(gDocumentHooks.detail.openCompte, compte, filter, mode, positions,
                                 pageSetups, ownsFilter);
}

bool VUVOpenUserDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                       VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return OpenDetailThroughHook(gDocumentHooks.detail.openGroup, group, filter, mode, positions, pageSetups,
                                 ownsFilter);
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
