// Drag records filled by a draggable pane and read by a droppable one.
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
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

TEST(DragAndDrop, DragsWithNoButtonHeldFillTheirItemsAndDropNothing) {
    Source source;
    bool out = true;
    EXPECT_FALSE(source.Drag(Point{10, 10}, Rect{0, 0, 20, 100}, Point{10, 10}, 0, &out));
    EXPECT_EQ(source.filled, 0);
    EXPECT_FALSE(out);
    // Two items are filled and outlined; with no button held nothing is tracked or dropped.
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

namespace {

uint32_t Big(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

}  // namespace

TEST(DragAndDrop, FilesTravelInThePublishedLayout) {
    TempFolder folder;
    const std::string longName(70, 'n');
    for (const std::string& name : {std::string("Relev\x8E.txt"), longName}) {
        SCOPED_TRACE(name.size());
        FSSpec file;
        ASSERT_EQ(PlatformMakeSpec(folder.path, PStr(name), &file), kNoErr);
        ASSERT_EQ(PlatformCreate(file, CPFourCC("ttxt"), CPFourCC("TEXT")), kNoErr);
        ASSERT_EQ(PlatformSetFinderFlags(file, kFinderFlagInvisible), kNoErr);

        // The file comes second, after a text: it is still found.
        PlatformDrag drag;
        Source source;
        ASSERT_TRUE(source.AddDragData(&drag, 1, CPFourCC("TEXT"), 5, "ligne", false));
        ASSERT_TRUE(source.AddDragFile(&drag, 1, file, false));
        CPDroppable target(nullptr);
        std::string bytes(kPlatformFileFlavorSize, '\0');
        long size = 0;
        ASSERT_TRUE(target.GetDropItemDataSize(&drag, 1, CPFourCC("hfs "), &size));
        ASSERT_EQ(size, 80);
        ASSERT_TRUE(target.GetDropItemData(&drag, 1, CPFourCC("hfs "), size, bytes.data()));
        int16_t volume = 0;
        int32_t parent = 0;
        ASSERT_EQ(PlatformGetVolumeRef(file, &volume), kNoErr);
        ASSERT_EQ(PlatformGetFolderDirID(folder.spec, &parent), kNoErr);
        EXPECT_EQ(Big(bytes, 0, 4), CPFourCC("TEXT"));
        EXPECT_EQ(Big(bytes, 4, 4), CPFourCC("ttxt"));
        EXPECT_EQ(Big(bytes, 8, 2), kFinderFlagInvisible);
        EXPECT_EQ(int16_t(Big(bytes, 10, 2)), volume);
        EXPECT_EQ(int32_t(Big(bytes, 12, 4)), parent);
        // A Str63: a longer name is cut in the bytes, the reference read back is whole.
        const size_t shown = std::min<size_t>(name.size(), 63);
        EXPECT_EQ(uint8_t(bytes[16]), shown);
        EXPECT_EQ(bytes.substr(17, shown), name.substr(0, shown));

        uint32_t creator = 0, type = 0;
        ASSERT_TRUE(target.GetDropFileTypes(&drag, 1, &creator, &type));
        EXPECT_EQ(type, CPFourCC("TEXT"));
        EXPECT_EQ(creator, CPFourCC("ttxt"));
        FSSpec back;
        ASSERT_TRUE(target.GetDropFile(&drag, 1, &back));
        EXPECT_TRUE(PlatformEqualSpecs(back, file));
    }
}

TEST(DragAndDrop, WhatIsNotAReadableFileAddsOrGivesNone) {
    TempFolder folder;
    Source source;
    PlatformDrag drag;
    // A missing file and a folder add nothing.
    EXPECT_FALSE(source.AddDragFile(&drag, 1, folder.Spec("absent"), false));
    EXPECT_FALSE(source.AddDragFile(&drag, 1, folder.spec, false));
    EXPECT_EQ(drag.CountItems(), 0);
    // 'hfs ' bytes of another size, or of the right size that no file was added for.
    source.FillDragData(&drag, 1);
    ASSERT_TRUE(drag.AddFlavor(2, CPFourCC("hfs "), std::string(kPlatformFileFlavorSize, 'x'), false));
    CPDroppable target(nullptr);
    FSSpec file;
    uint32_t creator = 0, type = 0;
    for (short item : {1, 2, 3}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(target.GetDropFile(&drag, item, &file));
    }
    EXPECT_FALSE(target.GetDropFileTypes(&drag, 1, &creator, &type));
    EXPECT_TRUE(target.GetDropFileTypes(&drag, 2, &creator, &type));  // the types are in the bytes
    EXPECT_FALSE(target.GetDropFile(nullptr, 1, &file));
}
