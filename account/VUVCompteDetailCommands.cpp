// The account's detail windows of a search or of a saved selection, opened through the
// window floor's table (account/VUVDetailWindows.h).
#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/VUVFilterSets.h"

namespace {

constexpr uint16_t kOptionKey = 0x0800;
enum : short { kActionStrings = 408, kSearchTitleIndex = 12 };

} // namespace

bool VUVCompte::DoUserShowDetail() {
    VUVSelectionMask mask;
    return DoUserShowDetail(mask);
}

bool VUVCompte::DoUserShowDetail(VUVSelectionMask& mask) {
    if (CPGetKeyModifiers() & kOptionKey) {
        short id = 0;
        return VUVChooseSelection(GetSelections(), id) && OpenDetail(id);
    }
    CPString title(kActionStrings, kSearchTitleIndex);
    if (!VUVCompteSelectionDialog(this, title, mask, false, false, true, false)) return false;
    return OpenDetail(mask, CPString(kVUVDetailStrings, kVUVDetailSearchNameIndex));
}

bool VUVCompte::OpenDetail(short selection) {
    VUVCompteSelectionsSet* selections = GetSelections();
    VUVSelectionMask mask;
    if (!selections || !selections->ResourceExists(selection) || !selections->ReadResource(selection, &mask))
        return false;
    Str255 name;
    selections->GetResourceName(selection, name);
    return OpenDetail(mask, name);
}

bool VUVCompte::OpenDetail(VUVSelectionMask& mask, const unsigned char* title) {
    CPDataEncoding encoding;
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mask, criteria, encoding, this)) return false;
    auto* filter = new VUVCompteSelectionDetailFilter(*this, false, 7, 2, &criteria, encoding, title);
    return VUVOpenCompteDetail(*this, filter, 0, GetWindowPos(), GetPageSetup(), true);
}
