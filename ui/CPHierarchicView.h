// A pane showing a tree of named items: groups that open and close, leaves and blank
// separating rows, with icons, a title band and a selection. The tree itself lives in the
// pane's platform controller; the pane names entries by the references it hands out, and
// saves and restores which groups are open.
#pragma once

#include "core/CPArray.h"
#include "core/CPModelObject.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/GrafPort.h"
#include "ui/CPPane.h"

#include <cstdint>

class CPWindow;
class CocoaHierarchicViewController;

#pragma pack(push, 2)
// The record exchanged with the tree; only id, name, icon and selectable are used by it.
struct CPHierarchicViewItem {
    CPHierarchicViewItem() = default;
    CPHierarchicViewItem(int32_t id, const unsigned char* name, short icon, bool selectable);

    int32_t id = 0;
    unsigned char name[256] = {0};
    int16_t icon = 0;  // 1-based index into the icon list; 0 for none
    bool selectable = true;
    uint8_t flag = 0;
    PlatformRGBColor color{0, 0, 0};
    unsigned char text[256] = {0};
};
static_assert(sizeof(CPHierarchicViewItem) == 526);

// One entry of the icon list: the image is the application image of that name.
struct CPHierViewIconListItem {
    int16_t number = 0;
    char imageName[256] = {0};  // zero-terminated
    bool flag = false;
};

// One open group of the saved state.
struct CPHierViewItemState {
    int32_t id = 0;
    uint8_t expanded = 1;
    uint8_t reserved = 0;
    uint16_t padding = 0;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
static_assert(sizeof(CPHierViewItemState) == 8);
#pragma pack(pop)

using CPHierViewState = CPEncodableArray_T<CPHierViewItemState>;

class CPHierarchicView : public CPNullObject, public CPPane {
public:
    CPHierarchicView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                     long resizing);
    ~CPHierarchicView() override;

    CocoaHierarchicViewController* Controller();

    virtual void SetBackGroundColor(const PlatformRGBColor& colour);
    virtual void SetLineHeight(short height);
    virtual void SetIconHeight(short height);
    virtual void SetHeaderName(const unsigned char* title, CPHJustif justification);
    // The list is referenced, not copied: the caller keeps it alive while the view exists.
    virtual void SetIconesList(const CPHierViewIconListItem* list, short count);
    virtual bool AddGroup(int32_t groupRef, const CPHierarchicViewItem& item, int32_t* ref);
    virtual bool InsertGroup(int32_t groupRef, long index, const CPHierarchicViewItem& item, int32_t* ref);
    virtual bool AddItem(int32_t groupRef, const CPHierarchicViewItem& item, int32_t* ref);
    virtual bool InsertItem(int32_t groupRef, long index, const CPHierarchicViewItem& item, int32_t* ref);
    virtual bool AddSpace(int32_t groupRef, short height, int32_t* ref);
    virtual bool InsertSpace(int32_t groupRef, long index, short height, int32_t* ref);
    virtual bool DeleteItem(int32_t ref);
    virtual long GetNbOfItems();
    virtual bool GetNthItem(long line, CPHierarchicViewItem* item, short* level, bool* expanded, int32_t* ref);
    virtual long GetNbOfChildItems(int32_t groupRef);
    virtual bool GetNthChildItem(int32_t groupRef, long n, CPHierarchicViewItem* item, bool* expanded, int32_t* ref);
    virtual bool GetChildIndexByRef(int32_t groupRef, int32_t ref, long* n, CPHierarchicViewItem* item,
                                    bool* expanded);
    virtual bool GetChildIndexByID(int32_t groupRef, int32_t id, long* n, CPHierarchicViewItem* item, bool* expanded,
                                   int32_t* ref);
    virtual bool SetItem(int32_t ref, const CPHierarchicViewItem& item);
    virtual bool GetItem(int32_t ref, CPHierarchicViewItem* item, bool* expanded = nullptr, short* level = nullptr);
    virtual bool ExpandItem(int32_t ref, bool expand);
    virtual bool ExpandAllItems(int32_t ref, bool expand);
    virtual bool IsExpanded(int32_t ref);
    virtual bool FindItemByRef(int32_t ref, long* value);
    virtual bool FindItemByID(int32_t id, int32_t* ref, long* line);
    virtual bool FindItemByName(const unsigned char* name, int32_t* ref, long* line);
    virtual bool SelectItemByRef(int32_t ref);
    virtual bool SelectItemByID(int32_t id);
    virtual bool SelectItemByIndex(long line);
    virtual bool SelectChildItem(int32_t groupRef, long n);
    virtual bool GetSelectedItemRef(int32_t* ref, long* line);
    virtual bool GetSelectedItemID(int32_t* id, long* line);
    virtual void ClearSelection();
    virtual void ShowSelection();
    // Told by the controller; nothing here, kinds of source lists act on them.
    virtual void ClickInItem(int32_t ref, bool doubleClick, short modifiers);
    virtual void LongClickInItem(int32_t ref, Point where, short modifiers);
    virtual void ItemExtended(int32_t ref, bool expanded);
    using CPPane::GetHelp;
    virtual bool GetHelp(int32_t ref, unsigned char* text);
    virtual void SetTextFont(short font);
    virtual void SetTextSize(short size);
    virtual void EditItem(int32_t ref);
    virtual void ItemRenamed(int32_t ref, const unsigned char* name);
    // The open groups of the whole tree, in display order.
    virtual void GetState(CPHierViewState& state);
    virtual void SetState(const CPHierViewState& state);
    // The open groups below one group, appended.
    virtual void GetState(int32_t groupRef, CPHierViewState& state);
};
