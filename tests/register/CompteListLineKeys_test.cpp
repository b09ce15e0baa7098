// The register's line array knows which lines it holds by kind and key, through
// single changes, wholesale loads, and while a change is being broadcast.
#include "register/VUVCompteList.h"
#include "register/VUVCompteListLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ListDataItem Line(ListDataType type, OpRefnum first, OpRefnum second = 0) {
    ListDataItem item;
    item.type = type;
    item.data.refs[0] = first;
    item.data.refs[1] = second;
    return item;
}

// The address of a line for the array's calls, valid to the end of the statement.
const ListDataItem* At(const ListDataItem& item) {
    return &item;
}

const ListDataType kOp = kVUVListOperationItem, kSplit = kVUVListSousOperationItem,
                   kRemainder = kVUVListRemainderItem, kHeader = kVUVListGroupItem;

TEST(CompteListLineKeys, SingleChangesAndLoadsKeepTheKeysTrue) {
    VUVCompteListLines lines;
    EXPECT_FALSE(lines.Holds(Line(kOp, 5)));
    lines.AddItem(At(Line(kOp, 5, 0)));
    lines.AddItem(At(Line(kSplit, 2, 5)));
    lines.AddItem(At(Line(kRemainder, 0, 7)));
    lines.AddItem(At(Line(kHeader, 9, 1)));
    struct Case {
        const char* name;
        ListDataItem item;
        bool held;
    } cases[] = {
        {"an operation, opened or not", Line(kOp, 5, 1), true},
        {"a split by its number", Line(kSplit, 2, 99), true},
        {"a remainder by its operation", Line(kRemainder, 42, 7), true},
        {"a header by its first operation", Line(kHeader, 9, 0), true},
        {"another kind with the same number", Line(kSplit, 5), false},
        {"an operation not there", Line(kOp, 6), false},
        {"a kind no line is equal by", Line(0, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines.Holds(c.item), c.held);
    }

    // Once counted, the keys follow each change.
    lines.InsertItem(1, At(Line(kOp, 6)));
    lines.SetArrayItem(2, At(Line(kOp, 8))); // operation 5 replaced
    EXPECT_TRUE(lines.Holds(Line(kOp, 6)));
    EXPECT_TRUE(lines.Holds(Line(kOp, 8)));
    EXPECT_FALSE(lines.Holds(Line(kOp, 5)));
    // Two equal lines: the key stays until both are gone.
    lines.AddItem(At(Line(kOp, 6)));
    lines.DeleteItem(1);
    EXPECT_TRUE(lines.Holds(Line(kOp, 6)));
    lines.DeleteItem(lines.GetNumItems());
    EXPECT_FALSE(lines.Holds(Line(kOp, 6)));

    const std::vector<ListDataItem> loaded = {Line(kOp, 11), Line(kOp, 12)};
    lines.Clear();
    EXPECT_FALSE(lines.Holds(Line(kOp, 8)));
    lines.LoadItems(uint32_t(loaded.size()), loaded.data());
    EXPECT_TRUE(lines.Holds(Line(kOp, 12)));
    EXPECT_FALSE(lines.Holds(Line(kSplit, 2)));
    CPArray other(sizeof(ListDataItem));
    other.AddItem(At(Line(kOp, 20)));
    ASSERT_TRUE(lines.LoadArray(other));
    EXPECT_TRUE(lines.Holds(Line(kOp, 20)));
}

// What a listener asks while a line goes in or out: a line present is never missing.
class Asker : public CPListener {
public:
    Asker(VUVCompteListLines& lines, ListDataItem asked) : mLines(lines), mAsked(asked) {}
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass != kCPArrayBroadcast) return;
        answers.push_back({code, mLines.Holds(mAsked)});
    }
    std::vector<std::pair<uint32_t, bool>> answers;

private:
    VUVCompteListLines& mLines;
    ListDataItem mAsked;
};

TEST(CompteListLineKeys, ALineBeingAddedOrRemovedCountsAsHeldDuringItsBroadcast) {
    for (const bool countedBefore : {true, false}) {
        SCOPED_TRACE(countedBefore ? "keys counted before" : "keys counted during the broadcast");
        VUVCompteListLines lines;
        lines.AddItem(At(Line(kOp, 1)));
        if (countedBefore) lines.Holds(Line(kOp, 1));
        Asker asker(lines, Line(kOp, 3));
        lines.AddListener(&asker, true);
        lines.InsertItem(1, At(Line(kOp, 3)));
        ASSERT_EQ(asker.answers.size(), 1u);
        EXPECT_TRUE(asker.answers[0].second);
        EXPECT_TRUE(lines.Holds(Line(kOp, 3)));
        // Replaced by an equal line (opened): still held throughout.
        lines.SetArrayItem(1, At(Line(kOp, 3, 1)));
        EXPECT_TRUE(asker.answers.back().second);
        EXPECT_TRUE(lines.Holds(Line(kOp, 3)));
        lines.DeleteItem(1);
        EXPECT_FALSE(lines.Holds(Line(kOp, 3)));
        EXPECT_TRUE(lines.Holds(Line(kOp, 1)));
    }
}

} // namespace
