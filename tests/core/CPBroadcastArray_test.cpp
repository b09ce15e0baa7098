#include "core/CPBroadcastArray.h"

#include "core/CPStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records each 'ARAY' message as "<code>" or "<code>:<values>".
class ArrayLog : public CPListener {
public:
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        EXPECT_EQ(broadcastClass, kCPArrayBroadcast);
        EXPECT_NE(dynamic_cast<CPBroadcastArray*>(sender), nullptr);
        std::string entry = std::to_string(code);
        switch (code) {
        case kCPArrayItemAdded:
        case kCPArrayItemDeleted:
            entry += ":" + std::to_string(*static_cast<uint32_t*>(data));
            break;
        case kCPArrayItemSet:
        case kCPArrayItemInserted: {
            auto* m = static_cast<CPArrayItemMessage*>(data);
            int32_t v;
            std::memcpy(&v, m->item, 4);
            entry += ":" + std::to_string(m->index) + "=" + std::to_string(v);
            break;
        }
        case kCPArrayItemMoved:
        case kCPArrayItemsSwapped: {
            uint16_t pair[2];
            std::memcpy(pair, data, 4);
            entry += ":" + std::to_string(pair[0]) + "," + std::to_string(pair[1]);
            break;
        }
        default:
            EXPECT_EQ(data, nullptr);
        }
        log.push_back(entry);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class CPBroadcastArrayTest : public testing::Test {
protected:
    CPBroadcastArrayTest() : array(4) { array.AddListener(&listener, true); }
    void Add(int32_t v) { array.AddItem(&v); }

    CPBroadcastArray array;
    ArrayLog listener;
};

TEST_F(CPBroadcastArrayTest, EachChangeIsAnnouncedAfterItHappened) {
    Add(10);
    Add(20);
    int32_t v = 15;
    array.InsertItem(2, &v);
    v = 99;
    array.InsertItem(50, &v); // appended: the position it took is told
    v = 11;
    array.SetArrayItem(1, &v);
    array.DeleteItem(4);
    array.MoveItemToIndex(3, 1);
    array.MoveItemToIndex(2, 2); // no change, no message
    array.SwapItems(1, 3);
    EXPECT_EQ(listener.log, (Log{"6:1", "6:2", "7:2=15", "7:4=99", "5:1=11", "8:4", "9:3,1", "10:1,3"}));

    // Clear sends 1 then 2, even when the array is already empty.
    listener.log.clear();
    array.Clear();
    array.Clear();
    EXPECT_EQ(listener.log, (Log{"1", "2", "1", "2"}));
}

TEST_F(CPBroadcastArrayTest, SortingAnnouncesEveryExchange) {
    for (int32_t v : {3, 1, 2})
        Add(v);
    listener.log.clear();
    array.SortArray(nullptr, [](const void* k, const void* i, uint32_t, void*) -> int32_t {
        int32_t a, b;
        std::memcpy(&a, k, 4);
        std::memcpy(&b, i, 4);
        return a - b;
    });
    std::vector<int32_t> items(3);
    array.SaveItems(items.data());
    EXPECT_EQ(items, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_FALSE(listener.log.empty());
    EXPECT_TRUE(std::all_of(listener.log.begin(), listener.log.end(),
                            [](const std::string& e) { return e.rfind("10:", 0) == 0; }));
}

TEST_F(CPBroadcastArrayTest, LoadsAreBracketedOnce) {
    // From a stream: 3, then the clearing, then 4; the items themselves are not announced.
    CPHandleStream stream;
    {
        CPArray plain(4);
        for (int32_t v : {1, 2})
            plain.AddItem(&v);
        plain.PutTo(stream, CPMacPowerPCEncoding());
    }
    stream.SetMarker(0, kCPFromStart);
    array.GetFrom(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(array.GetNumItems(), 2u);
    EXPECT_EQ(listener.log, (Log{"3", "1", "2", "4"}));

    // Nested guards: a single 3 and a single 4.
    listener.log.clear();
    {
        CPStackArrayLoad outer(array);
        int32_t items[2] = {5, 6};
        array.LoadItems(2, items);
        CPStackArrayLoad inner(array);
        array.LoadFromPtr("\x01\x00\x00\x00\x07\x00\x00\x00", 8);
        EXPECT_EQ(listener.log, (Log{"3"}));
    }
    EXPECT_EQ(listener.log, (Log{"3", "4"}));
    EXPECT_EQ(array.GetNumItems(), 5u);

    // The encoded load is silent, and StartLoading tells whether loading was on.
    listener.log.clear();
    int32_t item = 8;
    array.LoadItems(1, &item, CPMacIntelEncoding());
    EXPECT_TRUE(listener.log.empty());
    EXPECT_FALSE(array.StartLoading());
    EXPECT_TRUE(array.StartLoading());
    EXPECT_TRUE(array.EndLoading());
    EXPECT_FALSE(array.EndLoading());
    EXPECT_EQ(listener.log, (Log{"3", "4"}));
}

} // namespace
