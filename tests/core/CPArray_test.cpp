#include "core/CPArray.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(Handle h) {
    size_t n = CPGetHandleSize(h);
    return n ? Bytes(*h, *h + n) : Bytes();
}

Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// A 10-byte stored record that converts itself: an id, a date and an amount.
#pragma pack(push, 2)
struct Rec {
    uint16_t id;
    uint32_t date;
    uint32_t amount;

    void Encode(const CPDataEncoding& e) {
        date = CPEncodeDate(date, e);
        if (CPNeedByteSwapping(e)) Swap();
    }
    void Decode(const CPDataEncoding& e) {
        if (CPNeedByteSwapping(e)) Swap();
        date = CPDecodeDate(date, e);
    }
    void Swap() {
        id = __builtin_bswap16(id);
        date = __builtin_bswap32(date);
        amount = __builtin_bswap32(amount);
    }
    bool operator==(const Rec&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(Rec) == 10);

// 2 January 1970 and 1 January 1971, on the 1904 base.
const Rec kRecs[3] = {{1, 0, 0x11223344}, {2, 0x7C270200, 5}, {3, 0x7E06E400, 0}};

// Lets tests see the storage.
class Probe : public CPArray {
public:
    using CPArray::CPArray;
    uint32_t Capacity() const { return mCapacity; }
    size_t StorageBytes() const { return CPGetHandleSize(mItems); }
    bool HasStorage() const { return mItems != nullptr; }
    const void* Item(uint32_t n) const { return ItemPtr(n); }
};

std::vector<int32_t> Ints(const CPArray& a) {
    std::vector<int32_t> v(a.GetNumItems());
    if (!v.empty()) a.SaveItems(v.data());
    return v;
}

void Fill(CPArray& a, const std::vector<int32_t>& values) {
    for (int32_t v : values)
        a.AddItem(&v);
}

int32_t CompareInts(const void* key, const void* item, uint32_t, void*) {
    int32_t k, i;
    std::memcpy(&k, key, 4);
    std::memcpy(&i, item, 4);
    return k < i ? -1 : k > i ? 1 : 0;
}

TEST(CPArray, StreamFormInEveryEncoding) {
    struct Case {
        const char* name;
        CPDataEncoding encoding;
        const char* bytes;
    };
    const Case cases[] = {
        {"native", CPMacIntelEncoding(),
         "03000000 0A000000 0100 00000000 44332211 0200 0002277C 05000000 0300 00E4067E 00000000"},
        {"big-endian", CPMacPowerPCEncoding(),
         "00000003 0000000A 0001 00000000 11223344 0002 7C270200 00000005 0003 7E06E400 00000000"},
        {"windows", CPWindowsEncoding(),
         "03000000 0A000000 0100 00000000 44332211 0200 80510100 05000000 0300 8033E101 00000000"},
    };
    for (const Case& c : cases) {
        CPEncodableArray_T<Rec> array;
        for (const Rec& r : kRecs)
            array.AddItem(r);
        EXPECT_EQ(array.GetPutSize(), 38u);
        CPHandleStream stream;
        array.PutTo(stream, c.encoding);
        EXPECT_EQ(Contents(stream), Hex(c.bytes)) << c.name;

        // The items in memory are left as they were, and read back the same.
        Rec first;
        array.GetArrayItem(1, first);
        EXPECT_EQ(first, kRecs[0]);
        CPEncodableArray_T<Rec> back;
        stream.SetMarker(0, kCPFromStart);
        back.GetFrom(stream, c.encoding);
        ASSERT_EQ(back.GetNumItems(), 3u) << c.name;
        for (uint32_t i = 1; i <= 3; ++i) {
            Rec r;
            back.GetArrayItem(i, r);
            EXPECT_EQ(r, kRecs[i - 1]) << c.name << " item " << i;
        }
        EXPECT_EQ(stream.GetMarker(), 38);
    }

    // A plain array converts only its header.
    CPArray_T<Rec> plain;
    plain.AddItem(kRecs[0]);
    CPHandleStream stream;
    plain.PutTo(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(Contents(stream), Hex("00000001 0000000A 0100 00000000 44332211"));
    // An empty array writes the header alone.
    CPArray_T<Rec> empty;
    CPHandleStream header;
    empty.PutTo(header, CPMacPowerPCEncoding());
    EXPECT_EQ(Contents(header), Hex("00000000 0000000A"));
}

TEST(CPArray, GetFromRefusesWhatTheStreamCannotHold) {
    // Another item size: the array stays empty and the items are not read.
    Bytes twelve = Hex("00000001 0000000C 000000000000000000000000");
    CPPtrStream s1(twelve.data(), uint32_t(twelve.size()));
    Probe sixteen(16);
    int32_t v = 1;
    Probe filled(4);
    filled.AddItem(&v);
    sixteen.GetFrom(s1, CPMacPowerPCEncoding());
    EXPECT_EQ(sixteen.GetNumItems(), 0u);
    EXPECT_EQ(s1.GetMarker(), 8);

    // 2^31 items of 4 bytes in a 40-byte stream: an error, not an allocation.
    Bytes huge = Hex("80000000 00000004");
    huge.resize(40, 0);
    CPPtrStream s2(huge.data(), uint32_t(huge.size()));
    EXPECT_EQ(ThrownCode([&] { filled.GetFrom(s2, CPMacPowerPCEncoding()); }), kEofErr);
    EXPECT_EQ(filled.GetNumItems(), 0u);
    EXPECT_LE(filled.StorageBytes(), 5u * 4);

    // One item short.
    Bytes shortStream = Hex("00000003 00000004 00000001 00000002");
    CPPtrStream s3(shortStream.data(), uint32_t(shortStream.size()));
    EXPECT_EQ(ThrownCode([&] { filled.GetFrom(s3, CPMacPowerPCEncoding()); }), kEofErr);
    EXPECT_EQ(filled.GetNumItems(), 0u);

    // A sound stream sizes the storage to exactly the count.
    Bytes two = Hex("02000000 04000000 07000000 08000000");
    CPPtrStream s4(two.data(), uint32_t(two.size()));
    filled.GetFrom(s4, CPMacIntelEncoding());
    EXPECT_EQ(Ints(filled), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(filled.Capacity(), 2u);
}

TEST(CPArray, StorageGrowsByTheStepThenByHalfTheCount) {
    Probe a(4);
    EXPECT_FALSE(a.HasStorage());
    Fill(a, {1});
    EXPECT_EQ(a.Capacity(), 5u);
    Fill(a, {2, 3, 4, 5});
    EXPECT_EQ(a.Capacity(), 5u);
    Fill(a, {6});
    EXPECT_EQ(a.Capacity(), 10u);
    Fill(a, {7, 8, 9, 10, 11});
    EXPECT_EQ(a.Capacity(), 15u);
    Fill(a, {12, 13, 14, 15, 16});
    EXPECT_EQ(a.Capacity(), 22u); // 15 + 15 / 2
    // Shrinks once the free room is over twice what growing would leave.
    for (int i = 0; i < 4; ++i)
        a.DeleteItem(1);
    EXPECT_EQ(a.Capacity(), 22u);
    a.DeleteItem(1);
    EXPECT_EQ(a.Capacity(), 16u); // 11 + 2 × 5 is under 22: 11 + 5
    for (int i = 0; i < 5; ++i)
        a.DeleteItem(1);
    EXPECT_EQ(a.Capacity(), 16u);
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{11, 12, 13, 14, 15, 16}));
    // A first load takes exactly its items; a later one grows as appends do.
    Probe loaded(4);
    std::vector<int32_t> more(12, 1);
    loaded.LoadItems(uint32_t(more.size()), more.data());
    EXPECT_EQ(loaded.Capacity(), 12u);
    loaded.LoadItems(1, more.data());
    EXPECT_EQ(loaded.Capacity(), 18u);
    a.Clear();
    EXPECT_EQ(a.GetNumItems(), 0u);
    EXPECT_EQ(a.StorageBytes(), 20u);
    Probe fresh(4);
    fresh.Clear();
    EXPECT_EQ(fresh.Capacity(), 5u);
}

// Filling or emptying an array one item at a time resizes its storage a number of times
// that grows with the logarithm of the count, not the count: each item is copied a
// bounded number of times.
TEST(CPArray, FillingAndEmptyingOneAtATimeResizesLogarithmically) {
    Probe a(4);
    int resizes = 0;
    uint32_t capacity = a.Capacity();
    const int32_t n = 100000;
    for (int32_t i = 0; i < n; ++i) {
        a.AddItem(&i);
        if (a.Capacity() != capacity) ++resizes, capacity = a.Capacity();
    }
    EXPECT_LT(resizes, 40);
    resizes = 0;
    while (a.GetNumItems() > 0) {
        a.DeleteItem(a.GetNumItems());
        if (a.Capacity() != capacity) ++resizes, capacity = a.Capacity();
    }
    EXPECT_LT(resizes, 60);
    EXPECT_LE(a.Capacity(), 10u);
}

TEST(CPArray, IndexErrorsLeaveTheArrayAsItWas) {
    Probe a(4);
    Fill(a, {10, 20, 30});
    int32_t v = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"get 0", [&] { a.GetArrayItem(0, &v); }},
        {"get 4", [&] { a.GetArrayItem(4, &v); }},
        {"set 4", [&] { a.SetArrayItem(4, &v); }},
        {"insert 0", [&] { a.InsertItem(0, &v); }},
        {"delete 0", [&] { a.DeleteItem(0); }},
        {"delete 4", [&] { a.DeleteItem(4); }},
        {"swap 1 4", [&] { a.SwapItems(1, 4); }},
        {"move 0 1", [&] { a.MoveItemToIndex(0, 1); }},
        {"walk from 0", [&] { a.DoForEachItem(nullptr, 0, 2, [](void*, uint32_t, void*, bool*) {}); }},
    };
    for (const auto& [name, f] : bad) {
        EXPECT_EQ(ThrownCode(f), CPArray::kIndexError) << name;
        EXPECT_EQ(Ints(a), (std::vector<int32_t>{10, 20, 30})) << name;
    }
    // Beyond the count an insertion appends.
    v = 40;
    a.InsertItem(a.GetNumItems() + 7, &v);
    v = 5;
    a.InsertItem(1, &v);
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{5, 10, 20, 30, 40}));

    // Running out of memory: count and items are kept.
    Probe full(4);
    Fill(full, {1, 2, 3, 4, 5});
    PlatformSetAllocationFailure(true);
    EXPECT_EQ(ThrownCode([&] { Fill(full, {6}); }), kMemFullErr);
    PlatformSetAllocationFailure(false);
    EXPECT_EQ(Ints(full), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(CPArray, MovesSwapsAndCopies) {
    Probe a(4);
    Fill(a, {1, 2, 3, 4, 5}); // full: the move needs one more slot
    a.MoveItemToIndex(4, 1);
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{4, 1, 2, 3, 5}));
    a.MoveItemToIndex(1, 5);
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{1, 2, 3, 5, 4}));
    a.MoveItemToIndex(2, 2);
    a.SwapItems(1, 5);
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{4, 2, 3, 5, 1}));

    // Adding or inserting an item of the array itself while the block moves.
    a.AddItem(a.Item(5));
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{4, 2, 3, 5, 1, 1}));
    a.DeleteItem(6);
    a.DeleteItem(5);
    a.InsertItem(1, a.Item(4));
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{5, 4, 2, 3, 5}));

    // Copies own their items.
    Probe copy(a);
    int32_t v = 99;
    copy.SetArrayItem(1, &v);
    EXPECT_EQ(Ints(a)[0], 5);
    std::unique_ptr<CPArray> clone(a.Clone());
    EXPECT_EQ(Ints(*clone), Ints(a));
    copy = a;
    EXPECT_EQ(Ints(copy), Ints(a));

    // LoadArray appends another array of the same item size, itself included.
    Probe other(4), wide(8);
    Fill(other, {7});
    EXPECT_FALSE(other.LoadArray(wide));
    EXPECT_FALSE(other.LoadArray(Probe(4)));
    EXPECT_TRUE(other.LoadArray(a));
    EXPECT_TRUE(other.LoadArray(other));
    EXPECT_EQ(Ints(other), (std::vector<int32_t>{7, 5, 4, 2, 3, 5, 7, 5, 4, 2, 3, 5}));
}

TEST(CPArray, CompactForms) {
    CPEncodableArray_T<Rec> recs;
    for (const Rec& r : kRecs)
        recs.AddItem(r);
    struct Case {
        const char* name;
        CPArraySavedSize width;
        bool encode;
        const char* bytes;
    };
    const Case cases[] = {
        {"32-bit raw", kCPArrayLongCount, false,
         "03000000 0100 00000000 44332211 0200 0002277C 05000000 0300 00E4067E 00000000"},
        {"16-bit raw", kCPArrayShortCount, false,
         "0300 0100 00000000 44332211 0200 0002277C 05000000 0300 00E4067E 00000000"},
        {"32-bit big-endian", kCPArrayLongCount, true,
         "00000003 0001 00000000 11223344 0002 7C270200 00000005 0003 7E06E400 00000000"},
        {"16-bit big-endian", kCPArrayShortCount, true,
         "0003 0001 00000000 11223344 0002 7C270200 00000005 0003 7E06E400 00000000"},
    };
    for (const Case& c : cases) {
        Handle h = nullptr;
        if (c.encode)
            recs.SaveToHandle(h, c.width, CPMacPowerPCEncoding());
        else
            recs.SaveToHandle(h, c.width);
        EXPECT_EQ(Contents(h), Hex(c.bytes)) << c.name;
        EXPECT_EQ(CPGetHandleSize(h), recs.GetSaveSize(c.width));

        // Loading appends to the items already there.
        CPEncodableArray_T<Rec> back;
        back.AddItem(kRecs[2]);
        if (c.encode)
            back.LoadFromHandle(h, CPMacPowerPCEncoding());
        else
            back.LoadFromHandle(h);
        ASSERT_EQ(back.GetNumItems(), 4u) << c.name;
        Rec r;
        back.GetArrayItem(3, r);
        EXPECT_EQ(r, kRecs[1]) << c.name;
        CPDisposeHandle(h);
    }
    EXPECT_EQ(recs.GetSaveSize(CPArraySavedSize(2)), 0u);

    // Sizes that fit neither count width, counts beyond the buffer, a 16-bit count
    // too small for the items: all a bare 8, nothing changed.
    std::vector<uint8_t> buffer(64);
    Bytes tooMany = Hex("0400 0100 00000000 44332211 0200 0002277C 05000000 0300 00E4067E 00000000");
    CPArray_T<uint32_t> many;
    std::vector<uint32_t> values(70000, 1);
    many.LoadItems(uint32_t(values.size()), values.data());
    std::vector<uint8_t> big(70000 * 4 + 2);
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"save 3 x size + 3", [&] { recs.SaveToPtr(buffer.data(), 33); }},
        {"save too small", [&] { recs.SaveToPtr(buffer.data(), 22); }},
        {"load 3 x size + 3", [&] { recs.LoadFromPtr(buffer.data(), 33); }},
        {"load count beyond the buffer", [&] { recs.LoadFromPtr(tooMany.data(), uint32_t(tooMany.size())); }},
        {"16-bit count overflow", [&] { many.SaveToPtr(big.data(), uint32_t(big.size())); }},
    };
    for (const auto& [name, f] : bad) {
        EXPECT_EQ(ThrownCode(f), kThrownBareCode + CPArray::kBadBufferSize) << name;
        EXPECT_EQ(recs.GetNumItems(), 3u) << name;
    }
    // Size 0 and a null handle load nothing.
    recs.LoadFromPtr(nullptr, 0);
    recs.LoadFromHandle(nullptr);
    EXPECT_EQ(recs.GetNumItems(), 3u);
}

TEST(CPArray, SortAndBinarySearch) {
    std::mt19937 random(42);
    for (int n : {0, 1, 2, 3, 7, 50, 500}) {
        std::vector<int32_t> values(static_cast<size_t>(n));
        for (auto& v : values)
            v = int32_t(random() % 40) - 20; // many equal values
        Probe a(4);
        Fill(a, values);
        EXPECT_EQ(a.SortArray(nullptr, &CompareInts), n > 0);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(Ints(a), values) << n;
    }
    // Already sorted and reversed inputs.
    for (bool reversed : {false, true}) {
        Probe a(4);
        for (int32_t i = 0; i < 2000; ++i)
            Fill(a, {reversed ? 2000 - i : i});
        a.SortArray(nullptr, &CompareInts);
        auto v = Ints(a);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }

    Probe a(4);
    Fill(a, {10, 20, 30, 40, 50});
    struct Case {
        int32_t key;
        bool found;
        uint32_t index;
        bool exact;
    };
    const Case cases[] = {
        {60, false, 0, false}, {50, true, 5, true},  {5, true, 1, false},  {10, true, 1, true},
        {30, true, 3, true},   {35, true, 4, false}, {11, true, 2, false}, {49, true, 5, false},
    };
    for (const Case& c : cases) {
        uint32_t index = 0;
        bool exact = false;
        EXPECT_EQ(a.FindSortedItem(&c.key, nullptr, &CompareInts, &index, &exact), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(exact, c.exact) << c.key;
    }
    EXPECT_FALSE(Probe(4).FindSortedItem(&cases[0].key, nullptr, &CompareInts, nullptr, nullptr));
}

TEST(CPArray, SortedInsertion) {
    // Keyed items: equal keys, told apart by a tag.
    struct Item {
        int32_t key;
        int32_t tag;
    };
    auto byKey = [](const void* k, const Item& i, uint32_t, void*) -> int32_t {
        int32_t key = static_cast<const Item*>(k)->key;
        return key < i.key ? -1 : key > i.key ? 1 : 0;
    };
    CPArray_T<Item> a;
    for (int32_t k : {10, 20, 30})
        a.AddItem(Item{k, 0});
    uint32_t index = 0;
    a.InsertSortedItem(Item{30, 1}, nullptr, byKey, &index); // equal to the last: at the end
    EXPECT_EQ(index, 4u);
    a.InsertSortedItem(Item{10, 2}, nullptr, byKey, &index); // equal to the first: position 2
    EXPECT_EQ(index, 2u);
    a.InsertSortedItem(Item{99, 3}, nullptr, byKey, &index); // beyond every item: appended
    EXPECT_EQ(index, 6u);
    a.InsertSortedItem(Item{15, 4}, nullptr, byKey, &index);
    EXPECT_EQ(index, 3u);
    std::vector<std::pair<int32_t, int32_t>> got;
    a.DoForEachItem(&got, [](Item& i, uint32_t, void* d, bool*) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(d)->push_back({i.key, i.tag});
    });
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{
                       {10, 0}, {10, 2}, {15, 4}, {20, 0}, {30, 0}, {30, 1}, {99, 3}}));

    // Many random insertions keep the order.
    std::mt19937 random(7);
    Probe sorted(4);
    for (int i = 0; i < 300; ++i) {
        int32_t v = int32_t(random() % 100);
        sorted.InsertSortedItem(&v, nullptr, &CompareInts);
    }
    auto v = Ints(sorted);
    EXPECT_EQ(v.size(), 300u);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

TEST(CPArray, SearchAndWalks) {
    CPArray_T<int32_t> a;
    for (int32_t v : {3, 8, 5, 8})
        a.AddItem(v);
    auto equals = [](const void* key, const int32_t& item, uint32_t, void*) {
        return item == *static_cast<const int32_t*>(key);
    };
    uint32_t index = 0;
    int32_t key = 8;
    EXPECT_TRUE(a.Search(&key, nullptr, equals, &index));
    EXPECT_EQ(index, 2u);
    key = 4;
    EXPECT_FALSE(a.Search(&key, nullptr, equals, &index));
    EXPECT_FALSE(CPArray_T<int32_t>().Search(&key, nullptr, equals));

    // The walk sees items in order and may change them; the stop flag ends it.
    std::vector<uint32_t> seen;
    EXPECT_TRUE(a.DoForEachItem(&seen, [](int32_t& item, uint32_t i, void* d, bool*) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(i);
        item *= 10;
    }));
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Ints(a), (std::vector<int32_t>{30, 80, 50, 80}));
    seen.clear();
    EXPECT_FALSE(a.DoForEachItem(&seen, [](int32_t&, uint32_t i, void* d, bool* stop) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(i);
        *stop = i == 2;
    }));
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
    // Ranges are cut to the count.
    seen.clear();
    a.DoForEachItem(&seen, 3, 99, [](int32_t&, uint32_t i, void* d, bool*) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(i);
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{3, 4}));
    EXPECT_TRUE(CPArray_T<int32_t>().DoForEachItem(
        nullptr, [](int32_t&, uint32_t, void*, bool* stop) { *stop = true; }));

    // An action that deletes items: the walk never passes the count.
    seen.clear();
    struct Ctx {
        CPArray_T<int32_t>* array;
        std::vector<uint32_t>* seen;
    } ctx{&a, &seen};
    a.DoForEachItem(&ctx, [](int32_t&, uint32_t i, void* d, bool*) {
        auto* c = static_cast<Ctx*>(d);
        c->seen->push_back(i);
        c->array->DeleteItem(c->array->GetNumItems());
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
}

TEST(CPObjectArray, KeepsPointersItDoesNotOwn) {
    CPObjectArray_T<std::string> a;
    EXPECT_EQ(a.GetItemSize(), sizeof(void*));
    std::string one = "un", two = "deux";
    a.AddObject(&one);
    a.AddObject(nullptr);
    EXPECT_TRUE(a.AddUniqueObject(&two));
    EXPECT_FALSE(a.AddUniqueObject(&one));
    EXPECT_FALSE(a.AddUniqueObject(nullptr));
    EXPECT_EQ(a.GetNumItems(), 2u);
    EXPECT_EQ(a.GetObject(2), &two);
    uint32_t index = 0;
    EXPECT_TRUE(a.FindObject(&two, &index));
    EXPECT_EQ(index, 2u);

    auto startsWithD = [](const void*, std::string* s, uint32_t, void*) { return (*s)[0] == 'd'; };
    EXPECT_TRUE(a.SearchObject(nullptr, nullptr, startsWithD, &index));
    EXPECT_EQ(index, 2u);
    std::string seen;
    a.DoForEachObject(&seen, [](void* object, uint32_t, void* d, bool*) {
        *static_cast<std::string*>(d) += *static_cast<std::string*>(object);
    });
    EXPECT_EQ(seen, "undeux");

    EXPECT_TRUE(a.RemoveObject(&one));
    EXPECT_FALSE(a.RemoveObject(&one));
    a.SetObject(1, &one);
    EXPECT_EQ(a.GetObject(1), &one);
    a.RemoveObject(1u);
    EXPECT_EQ(a.GetNumItems(), 0u);
    EXPECT_EQ(one, "un"); // never deleted

    // The stream form says what it holds: 8-byte items.
    a.AddObject(&one);
    CPHandleStream stream;
    a.PutTo(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(stream.GetLength(), 16);
    EXPECT_EQ(Bytes(*static_cast<Handle>(stream), *static_cast<Handle>(stream) + 8),
              Hex("00000001 00000008"));
}

TEST(CPCollection, StreamFormIsTheCount) {
    CPArray_T<int32_t> a;
    a.AddItem(5);
    CPHandleStream stream;
    a.CPCollection::PutTo(stream, CPMacPowerPCEncoding());
    EXPECT_EQ(Contents(stream), Hex("00000001"));
}

} // namespace
