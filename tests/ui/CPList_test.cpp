#include "core/CPBroadcastArray.h"
#include "ui/CPList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list that keeps its count and notes the line operations it receives.
class Noting : public CPList {
public:
    using CPList::CPList;
    short GetNbOfLines() override { return count; }
    short AddLines(short n, short at) override {
        log += "add " + std::to_string(n) + "@" + std::to_string(at) + "; ";
        count = short(count + n);
        return count;
    }
    short RemoveLines(short n, short at) override {
        log += "remove " + std::to_string(n) + "@" + std::to_string(at) + "; ";
        count = short(count - n);
        return count;
    }
    void LineChanged(short line) override { log += "changed " + std::to_string(line) + "; "; }
    void LinesChanged() override { log += "all; "; }
    short count = 0;
    std::string log;
};

void Fill(CPBroadcastArray& a, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t v = i;
        a.AddItem(&v);
    }
}

TEST(CPList, FollowsItsArrayLineByLine) {
    CPBroadcastArray array(4);
    Fill(array, 5);
    Noting list;
    list.DependUpon(&array);
    EXPECT_EQ(list.count, 5);
    list.log.clear();
    const int32_t six = 6;
    array.AddItem(&six);
    array.DeleteItem(1);
    array.SetArrayItem(2, &six);
    array.SwapItems(1, 2);
    EXPECT_EQ(list.log, "add 1@5; remove 1@0; changed 1; all; ");

    // Missed broadcasts during a load: its end counts the array again.
    list.log.clear();
    list.StartLoading();
    list.count = 0;
    EXPECT_TRUE(list.EndLoading());
    EXPECT_EQ(list.count, 5);
    EXPECT_FALSE(list.EndLoading());  // not loading any more

    // "About to clear" changes nothing; "cleared" empties the list.
    list.log.clear();
    array.Clear();
    EXPECT_EQ(list.log, "remove 5@0; ");
    EXPECT_EQ(list.count, 0);
}

TEST(CPList, IgnoresAnEarlierSourceAndMovesNothingWithoutOne) {
    CPBroadcastArray first(4), second(4);
    Fill(first, 2);
    Fill(second, 3);
    Noting list;
    list.DependUpon(&first);
    list.DependUpon(&second);
    list.log.clear();
    Fill(first, 1);
    EXPECT_EQ(list.log, "");
    EXPECT_EQ(list.SetNbOfLines(list.count), list.count);  // same count: no line operation
    EXPECT_EQ(list.log, "");

    Noting alone;
    alone.MoveLine(0, 1);
    EXPECT_EQ(alone.log, "");
    // Moving lines of an array source moves its items (1-based there).
    list.MoveLine(0, 2);
    int32_t v = -1;
    second.GetArrayItem(3, &v);
    EXPECT_EQ(v, 0);
}

}  // namespace

namespace {

// A set larger than a line number holds: a change to item 35,000 names no other line.
TEST(CPList, AChangePastTheLastLineNumberRefreshesTheWholeList) {
    CPBroadcastArray array(4);
    Fill(array, 40000);
    Noting list;
    list.DependUpon(&array);
    const int32_t v = -1;
    for (uint32_t item : {35000u, 32768u, 32769u}) {
        SCOPED_TRACE(item);
        list.log.clear();
        array.SetArrayItem(item, &v);
        EXPECT_EQ(list.log, item == 32768u ? "changed 32767; " : "all; ");
    }
    list.log.clear();
    array.DeleteItem(36000);
    EXPECT_EQ(list.log, "all; ");
}

}  // namespace
