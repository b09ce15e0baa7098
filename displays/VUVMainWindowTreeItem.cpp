#include "displays/VUVMainWindowTreeItem.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum : short { kIconFiltres = 16 };
// The title of the filters row that stands for no particular filter set.
constexpr short kSetNames = 359, kNoFilterSetIndex = 50;

} // namespace

bool VUVReadDisplayListState(CPResourceSet& settings, CPHierViewState& state) {
    state.Clear();
    if (!settings.ResourceExists(kVUVDisplayListStateID)) return false;
    const uint32_t size = settings.GetResourceSize(kVUVDisplayListStateID);
    if (size < 2) return false;
    try {
        if (settings.LoadArray(kVUVDisplayListStateID, state)) return true;
    } catch (short) {
        // A damaged record: read below what it holds.
    } catch (const CPException&) {
    }
    state.Clear();
    std::vector<unsigned char> bytes(size);
    CPDataEncoding encoding;
    settings.GetResource(kVUVDisplayListStateID, encoding, bytes.data(), size);
    // The count takes 4 bytes when the rest after the items is 4, else 2.
    const uint32_t width = size % sizeof(CPHierViewItemState) == 4 ? 4 : 2;
    if (size < width) return false;
    const uint32_t room = (size - width) / sizeof(CPHierViewItemState);
    uint32_t count = 0;
    if (width == 4) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data(), 4);
        count = CPNeedByteSwapping(encoding) ? __builtin_bswap32(v) : v;
    } else {
        uint16_t v = 0;
        std::memcpy(&v, bytes.data(), 2);
        count = CPNeedByteSwapping(encoding) ? __builtin_bswap16(v) : v;
    }
    for (uint32_t n = 0; n < std::min(count, room); ++n) {
        CPHierViewItemState item;
        std::memcpy(&item, bytes.data() + width + n * sizeof item, sizeof item);
        item.Decode(encoding);
        state.AddItem(item);
    }
    return true;
}

VUVRowTitle::VUVRowTitle(const char* utf8) { stringToPString(utf8, p); }

VUVMainWindowTreeItem::AddingRows::AddingRows(CPHierarchicView& displays) : mController(displays.Controller()) {
    if (mController) mController->beginAdding();
}

VUVMainWindowTreeItem::AddingRows::~AddingRows() {
    if (mController) mController->endAdding();
}

CPHierarchicViewItem VUVMainWindowTreeItem::LeafRow(short id, const unsigned char* title, short icon) const {
    return CPHierarchicViewItem(id, title, icon, IsRowShown(id));
}

void VUVMainWindowTreeItem::AddFilterRows(int32_t parent, long index, int32_t* ref) {
    CPResourceSet* sets = GetFilterSets();
    const short count = sets ? sets->GetResourcesCount() : short(0);
    const short leafId = mFilterRows.leaf;
    if (count == 0) {
        const CPHierarchicViewItem leaf = LeafRow(leafId, VUVRowTitle("Filtres"), kIconFiltres);
        index ? mDisplays.InsertItem(parent, index, leaf, ref) : mDisplays.AddItem(parent, leaf, ref);
        return;
    }
    const CPHierarchicViewItem group(mFilterRows.group, VUVRowTitle("Filtres"), 0, false);
    if (!(index ? mDisplays.InsertGroup(parent, index, group, ref) : mDisplays.AddGroup(parent, group, ref))) return;
    int32_t child = 0;
    mDisplays.AddItem(*ref, LeafRow(leafId, CPString(kSetNames, kNoFilterSetIndex), kIconFiltres), &child);
    // Row ids follow the sets' index order, not their record ids.
    for (short i = 1; i <= count && leafId + i <= mFilterRows.lastLeaf; ++i) {
        Str255 name = {};
        sets->GetResourceName(sets->GetNthResource(i, true), name);
        mDisplays.AddItem(*ref, LeafRow(short(leafId + i), name, kIconFiltres), &child);
    }
}

void VUVMainWindowTreeItem::RebuildFilterRows(int32_t section, int32_t* filters, short row) {
    if (!section) return;
    long index = 0;
    bool groupOpen = false, leafOpen = false;
    int32_t old = 0;
    CPHierarchicViewItem item;
    const bool found =
        mDisplays.GetChildIndexByID(section, mFilterRows.group, &index, &item, &groupOpen, &old) ||
        mDisplays.GetChildIndexByID(section, mFilterRows.leaf, &index, &item, &leafOpen, &old);
    if (!found) return;
    mDisplays.DeleteItem(old);
    *filters = 0;
    AddFilterRows(section, index, filters);
    if (*filters) mDisplays.ExpandItem(*filters, row != 0 || groupOpen || leafOpen);
}

void VUVMainWindowTreeItem::LoadSectionsState(CPResourceSet* settings, std::initializer_list<short> sections) {
    if (!settings) return;
    CPHierViewState saved;
    if (!VUVReadDisplayListState(*settings, saved)) return;
    // Only the sections this tree has, each once: a damaged record names others.
    CPHierViewState state;
    std::vector<int32_t> seen;
    for (uint32_t n = 1; n <= saved.GetNumItems(); ++n) {
        CPHierViewItemState item;
        saved.GetArrayItem(n, item);
        if (std::find(sections.begin(), sections.end(), item.id) == sections.end() ||
            std::find(seen.begin(), seen.end(), item.id) != seen.end())
            continue;
        seen.push_back(item.id);
        state.AddItem(item);
    }
    // A record that names no section of this tree leaves the default opening.
    if (state.GetNumItems() == 0 && saved.GetNumItems() != 0) return;
    mDisplays.SetState(state);
}

void VUVMainWindowTreeItem::SaveSectionsState(CPResourceSet& settings) {
    CPHierViewState state;
    mDisplays.GetState(state);
    const unsigned char empty[1] = {0};
    settings.SaveArray(kVUVDisplayListStateID, empty, state);
}

void VUVMainWindowTreeItem::RemoveRows(std::initializer_list<int32_t*> refs) {
    for (int32_t* ref : refs) {
        if (*ref) mDisplays.DeleteItem(*ref);
        *ref = 0;
    }
}
