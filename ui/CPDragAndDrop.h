// Drag and drop between panes: a draggable pane fills the items of a drag with typed
// flavours and gives their outline; a droppable pane is asked whether it takes a drag
// and told of its moves and its drop, and reads the items' flavours.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/kit/PlatformDrag.h"

#include <cstdint>
#include <vector>

struct FSSpec;
class CPHandleStream;
class CPPane;
class PlatformView;

using CPDragRef = PlatformDrag*;
// An outline: rectangles in the pane's coordinates.
using CPDragRegion = std::vector<Rect>;

class CPDraggable {
public:
    virtual ~CPDraggable() = default;

    // Fills count items and builds their outline from rect, moved so that it stays
    // under the mouse (mouseDown, where the press was; where, where the drag starts),
    // then follows the held button across panes and windows until its release: true
    // when a pane took the drop. out is cleared. false at once for fewer than one item
    // or when no button is held.
    virtual bool Drag(Point mouseDown, Rect rect, Point where, short count, bool* out);
    // Items 1 to the count; a pane adds an item's flavours in the second form.
    virtual void FillDragData(CPDragRef drag);
    virtual void FillDragData(CPDragRef, short) {}
    virtual bool AddDragData(CPDragRef drag, short item, uint32_t flavor, long size, const void* data, bool senderOnly);
    // The whole content of the stream.
    virtual bool AddDragData(CPDragRef drag, short item, uint32_t flavor, CPHandleStream& stream, bool senderOnly);
    // An 'hfs ' flavour for the file; nothing when its Finder information cannot be read.
    virtual bool AddDragFile(CPDragRef drag, short item, const FSSpec& file, bool senderOnly);
    // Each item's outline, kept as its 1-pixel frame; the item's bounds are the frame's.
    virtual void DrawDragItems(CPDragRef drag, Rect rect, CPDragRegion& region, CPGraphicEnv* env);
    virtual void DrawDragItem(CPDragRef, Rect, short, CPDragRegion&, CPGraphicEnv*) {}

    // The view drops are compared with (a pane's own drags); null in the base.
    virtual PlatformView* GetDragSourceView() { return nullptr; }

    bool IsDragging() const { return fDragging; }
    short GetDragItemsCount() const { return fItems; }

protected:
    Point fStart{};
    short fItems = 0;
    bool fDragging = false;
};

class CPDroppable {
public:
    explicit CPDroppable(CPPane* pane) : fPane(pane) {}
    virtual ~CPDroppable() = default;

    // The base takes nothing. While a drag passes over the pane: entered (with whether
    // it takes an item of it), moves inside (only a drag it takes), left; then, when
    // released over it, Drop for each item it takes, told whether the drag came from
    // this pane, from its window, and whether the option key asks for a copy.
    virtual bool AcceptDrop(CPDragRef, short) { return false; }
    virtual bool Drop(CPDragRef, short, bool, bool, bool) { return false; }
    virtual void DropEnteredArea(CPDragRef, bool) {}
    virtual void DropLeftArea(CPDragRef) {}
    virtual void DropInArea(CPDragRef, Point) {}
    // Counts are 0, and the other answers false, for what the drag does not hold.
    virtual short GetDropItemsCount(CPDragRef drag);
    virtual short GetDropItemTypesCount(CPDragRef drag, short item);
    // index from 1.
    virtual bool GetDropItemType(CPDragRef drag, short item, short index, uint32_t* type);
    virtual bool GetDropItemDataSize(CPDragRef drag, short item, uint32_t type, long* size);
    // At most size bytes.
    virtual bool GetDropItemData(CPDragRef drag, short item, uint32_t type, long size, void* buffer);
    virtual bool GetDropItemData(CPDragRef drag, short item, uint32_t type, CPHandleStream& stream);
    // From the item's first 'hfs ' flavour that holds a file: false when there is none.
    virtual bool GetDropFileTypes(CPDragRef drag, short item, uint32_t* creator, uint32_t* type);
    virtual bool GetDropFile(CPDragRef drag, short item, FSSpec* file);

    CPPane* GetDropPane() const { return fPane; }

private:
    CPPane* fPane;
};
