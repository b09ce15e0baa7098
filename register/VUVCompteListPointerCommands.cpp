// The register's reconciliation and deposit commands.
#include "register/VUVCompteList.h"

#include "core/CPSystemHelpers.h"
#include "platform/event/PlatformEvent.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVCompteListRemise.h"
#include "register/VUVCompteListView.h"
#include "register/VUVOrdreVirement.h"

namespace {

enum : uint32_t { kCmdRemiser = 3007, kCmdPointer = 3015 };

} // namespace

bool VUVCompteList::GetOrdersCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCmdRemiser && command != kCmdPointer) return false;
    *checked = false;
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    if (lines.empty()) return true; // left as the caller set it
    *enabled = command == kCmdPointer || GetListItemType(lines.front()) == kVUVListOperationItem;
    return true;
}

bool VUVCompteList::DoOrdersCommand(uint32_t command) {
    switch (command) {
    case kCmdPointer:
        DoUserPointer();
        return true;
    case kCmdRemiser:
        DoUserRemiser();
        return true;
    default:
        return false;
    }
}

void VUVCompteList::DoUserPointer() {
    GetActionHandler().PostToDoAction(new VUVCompteListPointerAction(*this));
}

void VUVCompteList::DoUserRemiser() {
    if (CPGetKeyModifiers() & kPlatformOptionKey)
        GetActionHandler().PostToDoAction(new VUVListOrdreVirementsAction(*this));
    else
        GetActionHandler().PostToDoAction(new VUVCompteListRemiserAction(*this));
}
