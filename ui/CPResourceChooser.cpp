#include "ui/CPResourceChooser.h"

#include "core/CPResourceSet.h"
#include "ui/CPChoosers.h"

PlatformPoint gResourceSetDialogPos;

namespace {

bool ChooseOne(const unsigned char* title, CPResourceSet* set, short& id, bool withNone, PlatformPoint& position,
               bool editable) {
    if (!set) return false;
    CPChooseResourceSetDialog dialog(title, nullptr, set, withNone, nullptr, editable);
    short chosen = id;
    if (!dialog.ChooseOneItem(&chosen, &position)) return false;
    id = chosen;
    return true;
}

}  // namespace

bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                      PlatformPoint& position) {
    return ChooseOne(title, set, id, withNone, position, false);
}

bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                             PlatformPoint& position) {
    return ChooseOne(title, set, id, withNone, position, true);
}

bool CPChooseResources(const unsigned char* title, CPResourceSet* set, std::vector<short>& ids, bool withNone,
                       PlatformPoint& position) {
    if (!set) return false;
    CPArray_T<short> working;
    for (short id : ids) working.AddItem(id);
    CPChooseResourceSetDialog dialog(title, nullptr, set, withNone, nullptr, false);
    if (!dialog.ChooseItems(working, 0, true, &position)) return false;
    ids.clear();
    for (uint32_t n = 1; n <= working.GetNumItems(); ++n) {
        short id = 0;
        working.GetArrayItem(n, id);
        ids.push_back(id);
    }
    return true;
}

void CPDisplayResources(const unsigned char* title, CPResourceSet* set, PlatformPoint& position) {
    if (!set) return;
    CPChooseResourceSetDialog dialog(title, nullptr, set, false, nullptr, false);
    dialog.ChooseItems(0, &position);
}
