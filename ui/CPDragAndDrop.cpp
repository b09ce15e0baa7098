#include "ui/CPDragAndDrop.h"

#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "platform/Files.h"
#include "platform/kit/PlatformDragSession.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

PlatformLongRect Long(Rect r) { return {r.top, r.left, r.bottom, r.right}; }

constexpr uint32_t kFileFlavor = CPFourCC("hfs ");

uint32_t Big32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// The item's 'hfs ' flavour when it has the published size (an item holds a type once).
const PlatformDrag::Flavor* FileFlavor(CPDragRef drag, short item) {
    const PlatformDrag::Flavor* f = drag ? drag->FindFlavor(item, kFileFlavor) : nullptr;
    return f && f->data.size() == kPlatformFileFlavorSize ? f : nullptr;
}

}  // namespace

// Draggable panes.

bool CPDraggable::Drag(Point mouseDown, Rect rect, Point where, short count, bool* out) {
    fStart = where;
    fItems = count;
    if (out) *out = false;
    if (count < 1) return false;
    PlatformDrag drag;
    struct Dragging {
        bool& flag;
        ~Dragging() { flag = false; }
    } dragging{fDragging = true};
    FillDragData(&drag);
    // The outline follows the mouse from where it went down.
    const short dh = short(mouseDown.h - where.h), dv = short(mouseDown.v - where.v);
    rect = Rect{short(rect.top + dv), short(rect.left + dh), short(rect.bottom + dv), short(rect.right + dh)};
    CPDragRegion region;
    DrawDragItems(&drag, rect, region, nullptr);
    PlatformDragSession session(GetDragSourceView());
    session.SetItems(&drag);
    return session.Track();
}

void CPDraggable::FillDragData(CPDragRef drag) {
    for (short item = 1; item <= fItems; ++item) FillDragData(drag, item);
}

bool CPDraggable::AddDragData(CPDragRef drag, short item, uint32_t flavor, long size, const void* data, bool senderOnly) {
    if (!drag || size < 0 || (size > 0 && !data)) return false;
    return drag->AddFlavor(item, flavor, std::string(static_cast<const char*>(data), size_t(size)), senderOnly);
}

bool CPDraggable::AddDragData(CPDragRef drag, short item, uint32_t flavor, CPHandleStream& stream, bool senderOnly) {
    Handle h = stream;
    const size_t size = h ? CPGetHandleSize(h) : 0;
    return AddDragData(drag, item, flavor, long(size), size ? *h : nullptr, senderOnly);
}

bool CPDraggable::AddDragFile(CPDragRef drag, short item, const FSSpec& file, bool senderOnly) {
    return drag && drag->AddFile(item, file, senderOnly);
}

void CPDraggable::DrawDragItems(CPDragRef drag, Rect rect, CPDragRegion& region, CPGraphicEnv* env) {
    if (!drag) return;
    for (short item = 1; item <= fItems; ++item) {
        CPDragRegion outline;
        DrawDragItem(drag, rect, item, outline, env);
        if (outline.empty()) continue;
        Rect bounds = outline.front();
        for (const Rect& r : outline) {
            if (r.bottom <= r.top || r.right <= r.left) continue;
            // Only the frame of each rectangle is dragged about.
            region.push_back(r);
            drag->AddOutline(Long(r));
            bounds = Rect{std::min(bounds.top, r.top), std::min(bounds.left, r.left), std::max(bounds.bottom, r.bottom),
                          std::max(bounds.right, r.right)};
        }
        drag->SetItemBounds(item, Long(bounds));
    }
}

// Droppable panes.

short CPDroppable::GetDropItemsCount(CPDragRef drag) { return drag ? short(drag->CountItems()) : 0; }

short CPDroppable::GetDropItemTypesCount(CPDragRef drag, short item) { return drag ? short(drag->CountFlavors(item)) : 0; }

bool CPDroppable::GetDropItemType(CPDragRef drag, short item, short index, uint32_t* type) {
    const auto t = drag ? drag->FlavorType(item, index) : std::nullopt;
    if (!t) return false;
    if (type) *type = *t;
    return true;
}

bool CPDroppable::GetDropItemDataSize(CPDragRef drag, short item, uint32_t type, long* size) {
    const PlatformDrag::Flavor* f = drag ? drag->FindFlavor(item, type) : nullptr;
    if (!f) return false;
    if (size) *size = long(f->data.size());
    return true;
}

bool CPDroppable::GetDropItemData(CPDragRef drag, short item, uint32_t type, long size, void* buffer) {
    const PlatformDrag::Flavor* f = drag ? drag->FindFlavor(item, type) : nullptr;
    if (!f || size < 0 || (size > 0 && !buffer)) return false;
    std::memcpy(buffer, f->data.data(), std::min(size_t(size), f->data.size()));
    return true;
}

bool CPDroppable::GetDropItemData(CPDragRef drag, short item, uint32_t type, CPHandleStream& stream) {
    const PlatformDrag::Flavor* f = drag ? drag->FindFlavor(item, type) : nullptr;
    if (!f) return false;
    if (!f->data.empty()) stream.WriteData(f->data.data(), int32_t(f->data.size()));
    return true;
}

bool CPDroppable::GetDropFileTypes(CPDragRef drag, short item, uint32_t* creator, uint32_t* type) {
    const PlatformDrag::Flavor* f = FileFlavor(drag, item);
    if (!f) return false;
    if (type) *type = Big32(f->data, 0);
    if (creator) *creator = Big32(f->data, 4);
    return true;
}

bool CPDroppable::GetDropFile(CPDragRef drag, short item, FSSpec* file) {
    const PlatformDrag::Flavor* f = FileFlavor(drag, item);
    const FSSpec* spec = f ? drag->FileOf(f->data) : nullptr;
    if (!spec) return false;
    if (file) *file = *spec;
    return true;
}
