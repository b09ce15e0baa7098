#include "ui/CPHierarchicView.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "ui/CPWindow.h"

#include <cstring>

CPHierarchicViewItem::CPHierarchicViewItem(int32_t itemId, const unsigned char* itemName, short itemIcon,
                                           bool itemSelectable)
    : id(itemId), icon(itemIcon), selectable(itemSelectable) {
    if (itemName) std::memcpy(name, itemName, size_t(itemName[0]) + 1);
}

void CPHierViewItemState::ByteSwap() { id = int32_t(__builtin_bswap32(uint32_t(id))); }

void CPHierViewItemState::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPHierViewItemState::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPHierarchicView::CPHierarchicView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                   long height, long resizing) {
    AttachController(new CocoaHierarchicViewController(
        this, PlatformMakeRect(float(left), float(top), float(width), float(height))));
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPHierarchicView::~CPHierarchicView() { DetachController(); }

CocoaHierarchicViewController* CPHierarchicView::Controller() {
    return static_cast<CocoaHierarchicViewController*>(fController);
}

// Appearance.

void CPHierarchicView::SetBackGroundColor(const PlatformRGBColor& c) {
    if (Controller())
        Controller()->setBackgroundColor(
            PlatformRGBA{float(c.red) / 65536.0f, float(c.green) / 65536.0f, float(c.blue) / 65536.0f, 1});
}

void CPHierarchicView::SetLineHeight(short height) {
    if (Controller()) Controller()->setLineHeight(height);
}

void CPHierarchicView::SetIconHeight(short height) {
    if (Controller()) Controller()->setIconHeight(height);
}

void CPHierarchicView::SetHeaderName(const unsigned char* title, CPHJustif justification) {
    if (Controller()) Controller()->setTitle(title, justification);
}

void CPHierarchicView::SetIconesList(const CPHierViewIconListItem* list, short count) {
    if (Controller()) Controller()->setIconList(list, count);
}

void CPHierarchicView::SetTextFont(short) {}

void CPHierarchicView::SetTextSize(short size) {
    if (Controller()) Controller()->setFontSize(size);
}

// Building the tree.

bool CPHierarchicView::AddGroup(int32_t groupRef, const CPHierarchicViewItem& item, int32_t* ref) {
    return InsertGroup(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertGroup(int32_t groupRef, long index, const CPHierarchicViewItem& item, int32_t* ref) {
    return Controller() && Controller()->insertGroup(item, index, groupRef, ref);
}

bool CPHierarchicView::AddItem(int32_t groupRef, const CPHierarchicViewItem& item, int32_t* ref) {
    return InsertItem(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertItem(int32_t groupRef, long index, const CPHierarchicViewItem& item, int32_t* ref) {
    return Controller() && Controller()->insertItem(item, index, groupRef, ref);
}

bool CPHierarchicView::AddSpace(int32_t groupRef, short height, int32_t* ref) {
    return InsertSpace(groupRef, 0, height, ref);
}

bool CPHierarchicView::InsertSpace(int32_t groupRef, long index, short height, int32_t* ref) {
    return Controller() && Controller()->insertSpace(height, index, groupRef, ref);
}

bool CPHierarchicView::DeleteItem(int32_t ref) { return Controller() && Controller()->removeItem(ref); }

bool CPHierarchicView::SetItem(int32_t ref, const CPHierarchicViewItem& item) {
    // Renames only; the answer has always been false.
    if (Controller()) Controller()->setItemName(item.name, ref);
    return false;
}

bool CPHierarchicView::GetItem(int32_t ref, CPHierarchicViewItem* item, bool*, short*) {
    return Controller() && Controller()->itemForRef(ref, item);
}

// Reading the tree.

long CPHierarchicView::GetNbOfItems() { return Controller() ? Controller()->nbOfItems() : 0; }

bool CPHierarchicView::GetNthItem(long line, CPHierarchicViewItem* item, short* level, bool* expanded, int32_t* ref) {
    return Controller() && Controller()->getNthItem(line, item, level, expanded, ref);
}

long CPHierarchicView::GetNbOfChildItems(int32_t groupRef) {
    return Controller() ? Controller()->nbOfChildItemsForGroup(groupRef) : 0;
}

bool CPHierarchicView::GetNthChildItem(int32_t groupRef, long n, CPHierarchicViewItem* item, bool* expanded,
                                       int32_t* ref) {
    return Controller() && Controller()->getNthChildItemForGroup(groupRef, n, item, expanded, ref);
}

bool CPHierarchicView::GetChildIndexByRef(int32_t groupRef, int32_t ref, long* n, CPHierarchicViewItem* item,
                                          bool* expanded) {
    const long count = GetNbOfChildItems(groupRef);
    for (long i = 1; i <= count; ++i) {
        CPHierarchicViewItem child;
        bool open = false;
        int32_t childRef = 0;
        if (!GetNthChildItem(groupRef, i, &child, &open, &childRef) || childRef != ref) continue;
        if (n) *n = i;
        if (item) *item = child;
        if (expanded) *expanded = open;
        return true;
    }
    return false;
}

bool CPHierarchicView::GetChildIndexByID(int32_t groupRef, int32_t id, long* n, CPHierarchicViewItem* item,
                                         bool* expanded, int32_t* ref) {
    const long count = GetNbOfChildItems(groupRef);
    for (long i = 1; i <= count; ++i) {
        CPHierarchicViewItem child;
        bool open = false;
        int32_t childRef = 0;
        if (!GetNthChildItem(groupRef, i, &child, &open, &childRef) || child.id != id) continue;
        if (n) *n = i;
        if (item) *item = child;
        if (expanded) *expanded = open;
        if (ref) *ref = childRef;
        return true;
    }
    return false;
}

bool CPHierarchicView::IsExpanded(int32_t ref) { return Controller() && Controller()->itemIsExpanded(ref); }

bool CPHierarchicView::ExpandItem(int32_t ref, bool expand) {
    if (!Controller()) return false;
    return expand ? Controller()->expandItem(ref) : Controller()->collapseItem(ref);
}

bool CPHierarchicView::ExpandAllItems(int32_t ref, bool expand) {
    if (!Controller()) return false;
    return expand ? Controller()->expandAllItems(ref) : Controller()->collapseAllItems(ref);
}

bool CPHierarchicView::FindItemByRef(int32_t ref, long* value) {
    long line = 0;
    if (!Controller() || !Controller()->findByRef(ref, &line)) return false;
    if (value) *value = line + 1;
    return true;
}

bool CPHierarchicView::FindItemByID(int32_t id, int32_t* ref, long* line) {
    return Controller() && Controller()->findByID(id, ref, line);
}

bool CPHierarchicView::FindItemByName(const unsigned char* name, int32_t* ref, long* line) {
    return Controller() && Controller()->findByName(name, ref, line);
}

// Selection.

bool CPHierarchicView::SelectItemByIndex(long line) {
    if (!Controller() || line < 1 || line > Controller()->nbOfItems()) return false;
    Controller()->selectLine(line, true);
    return true;
}

bool CPHierarchicView::SelectItemByID(int32_t id) {
    int32_t ref = 0;
    long line = 0;
    if (!FindItemByID(id, &ref, &line)) return false;
    Controller()->selectLine(line, true);
    return true;
}

bool CPHierarchicView::SelectItemByRef(int32_t ref) {
    long value = 0;
    if (!FindItemByRef(ref, &value)) return false;
    Controller()->selectLine(value - 1, true);
    return true;
}

bool CPHierarchicView::SelectChildItem(int32_t, long) { return false; }

bool CPHierarchicView::GetSelectedItemRef(int32_t* ref, long* line) {
    const long selected = Controller() ? Controller()->selectedLine() : 0;
    if (selected <= 0) return false;
    if (ref) *ref = Controller()->getNthItemRef(selected);
    if (line) *line = selected;
    return true;
}

bool CPHierarchicView::GetSelectedItemID(int32_t* id, long* line) {
    const long selected = Controller() ? Controller()->selectedLine() : 0;
    if (selected <= 0) return false;
    if (id) *id = Controller()->getNthItemID(selected);
    if (line) *line = selected;
    return true;
}

void CPHierarchicView::ClearSelection() {
    if (Controller()) Controller()->clearSelection();
}

void CPHierarchicView::ShowSelection() {
    if (Controller()) Controller()->showSelection();
}

// Told by the controller.

void CPHierarchicView::ClickInItem(int32_t, bool, short) {}
void CPHierarchicView::LongClickInItem(int32_t, Point, short) {}
void CPHierarchicView::ItemExtended(int32_t, bool) {}
bool CPHierarchicView::GetHelp(int32_t, unsigned char*) { return false; }
void CPHierarchicView::EditItem(int32_t) {}
void CPHierarchicView::ItemRenamed(int32_t, const unsigned char*) {}

// The saved open state.

void CPHierarchicView::GetState(CPHierViewState& state) {
    state.Clear();
    GetState(0, state);
}

void CPHierarchicView::GetState(int32_t groupRef, CPHierViewState& state) {
    const long count = GetNbOfChildItems(groupRef);
    for (long i = 1; i <= count; ++i) {
        CPHierarchicViewItem child;
        bool open = false;
        int32_t ref = 0;
        if (!GetNthChildItem(groupRef, i, &child, &open, &ref)) continue;
        // Closed groups are not walked into; entries without an id are not recorded.
        if (child.id == 0 || !open) continue;
        CPHierViewItemState element;
        element.id = child.id;
        state.AddItem(element);
        GetState(ref, state);
    }
}

void CPHierarchicView::SetState(const CPHierViewState& state) {
    ExpandAllItems(0, false);
    for (uint32_t i = 1; i <= state.GetNumItems(); ++i) {
        CPHierViewItemState element;
        state.GetArrayItem(i, element);
        int32_t ref = 0;
        if (element.id == 0 || !FindItemByID(element.id, &ref, nullptr)) continue;
        ExpandItem(ref, element.expanded != 0);
    }
}
