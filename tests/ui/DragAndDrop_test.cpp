// Drag records filled by a draggable pane and read by a droppable one.
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "ui/CPDragAndDrop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Source : public CPDraggable {
public:
    void FillDragData(CPDragRef drag, short item) override {
        filled += item;
        AddDragData(drag, item, CPFourCC("TEXT"), 5, "ligne", false);
        CPHandleStream stream;
        stream.WriteData("\1\2\3", 3);
        AddDragData(drag, item, CPFourCC("hfs "), stream, true);
        AddDragData(drag, item, CPFourCC("zero"), 0, nullptr, false);
    }
    void DrawDragItem(CPDragRef, Rect rect, short item, CPDragRegion& region, CPGraphicEnv*) override {
        region.push_back(Rect{short(rect.top + 20 * (item - 1)), rect.left, short(rect.top + 20 * item), rect.right});
        region.push_back(Rect{5, 5, 5, 9});  // empty: left out
    }
    int filled = 0;
};

}  // namespace

TEST(DragAndDrop, ItemsCarryTheirFlavoursInOrder) {
    Source source;
    PlatformDrag drag;
    for (short item = 1; item <= 2; ++item) source.FillDragData(&drag, item);
    CPDroppable target(nullptr);
    EXPECT_EQ(target.GetDropItemsCount(&drag), 2);
    EXPECT_EQ(target.GetDropItemTypesCount(&drag, 2), 3);
    EXPECT_EQ(target.GetDropItemTypesCount(&drag, 3), 0);
    uint32_t type = 0;
    EXPECT_TRUE(target.GetDropItemType(&drag, 1, 2, &type));
    EXPECT_EQ(type, CPFourCC("hfs "));
    EXPECT_FALSE(target.GetDropItemType(&drag, 1, 4, &type));
    long size = 0;
    EXPECT_TRUE(target.GetDropItemDataSize(&drag, 1, CPFourCC("TEXT"), &size));
    EXPECT_EQ(size, 5);
    char text[3] = {};
    EXPECT_TRUE(target.GetDropItemData(&drag, 1, CPFourCC("TEXT"), 3, text));  // at most the buffer
    EXPECT_EQ(std::string(text, 3), "lig");
    EXPECT_FALSE(target.GetDropItemData(&drag, 1, CPFourCC("PICT"), 3, text));
    // Into a stream: the bytes; a flavour of no bytes succeeds and writes nothing.
    CPHandleStream stream;
    EXPECT_TRUE(target.GetDropItemData(&drag, 2, CPFourCC("hfs "), stream));
    EXPECT_EQ(stream.GetLength(), 3);
    CPHandleStream empty;
    EXPECT_TRUE(target.GetDropItemData(&drag, 2, CPFourCC("zero"), empty));
    EXPECT_EQ(empty.GetLength(), 0);
    // A flavour is on an item once; item 0 does not exist.
    EXPECT_FALSE(drag.AddFlavor(1, CPFourCC("TEXT"), "x", false));
    EXPECT_FALSE(drag.AddFlavor(0, CPFourCC("TEXT"), "x", false));
    EXPECT_FALSE(target.AcceptDrop(&drag, 1));
    EXPECT_EQ(target.GetDropItemsCount(nullptr), 0);
}

TEST(DragAndDrop, DragsFillTheirItemsAndTrackNothingYet) {
    Source source;
    bool out = true;
    EXPECT_FALSE(source.Drag(Point{10, 10}, Rect{0, 0, 20, 100}, Point{10, 10}, 0, &out));
    EXPECT_EQ(source.filled, 0);
    EXPECT_FALSE(out);
    // Two items are filled and outlined; with no tracking the drop does not happen.
    out = true;
    EXPECT_FALSE(source.Drag(Point{30, 40}, Rect{0, 0, 20, 100}, Point{10, 10}, 2, &out));
    EXPECT_EQ(source.filled, 1 + 2);
    EXPECT_FALSE(out);
    EXPECT_FALSE(source.IsDragging());

    PlatformDrag drag;
    CPDragRegion region;
    source.FillDragData(&drag, 1);
    source.FillDragData(&drag, 2);
    // Items' bounds follow their outlines; empty rectangles are left out.
    struct Two : Source {
        using Source::fItems;
    } two;
    two.fItems = 2;
    two.DrawDragItems(&drag, Rect{100, 50, 120, 150}, region, nullptr);
    ASSERT_EQ(region.size(), 2u);
    EXPECT_EQ(drag.ItemBounds(2), (PlatformLongRect{120, 50, 140, 150}));
    EXPECT_EQ(drag.Outline().size(), 2u);
}
