#include "core/CPException.h"
#include "core/CPModelObject.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPResourceChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CATE");
constexpr uint32_t kIndexType = CPFourCC("HIER");

struct Message {
    uint32_t code;
    std::vector<short> data;
    bool operator==(const Message&) const = default;
};

struct Recorder : CPListener {
    std::vector<Message> got;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        EXPECT_EQ(broadcastClass, kCPResourceSetMessage);
        Message m{code, {}};
        if (data) {
            m.data.push_back(static_cast<short*>(data)[0]);
            if (code == kCPResourceMoved) m.data.push_back(static_cast<short*>(data)[1]);
        }
        got.push_back(m);
    }
};

std::string Name(CPResourceSet& set, short id) {
    Str255 name = {};
    set.GetResourceName(id, name);
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

std::vector<std::string> Order(CPResourceSet& set) {
    std::vector<std::string> names;
    for (short n = 1; n <= set.GetResourcesCount(); ++n)
        names.push_back(Name(set, set.GetNthResource(n, true)));
    return names;
}

short Add(CPResourceSet& set, const char* name, int32_t value = 0, short* position = nullptr) {
    short id = set.GetUniqueID();
    CPString n(name);
    set.AddResource(id, n, &value, sizeof value, position);
    return id;
}

} // namespace

TEST(CPResourceSet, NamesStayUniqueWithCountersAndCuts) {
    MemoryResourceStorage store;
    CPResourceSet set(store, kType, 4);
    short a = Add(set, "Loyer"), b = Add(set, "Loyer"), c = Add(set, "Loyer");
    EXPECT_EQ(Name(set, a), "Loyer");
    EXPECT_EQ(Name(set, b), "Loyer 1");
    EXPECT_EQ(Name(set, c), "Loyer 2");
    // Counters past 9 take a tens character.
    for (int i = 3; i <= 10; ++i)
        Add(set, "Loyer");
    EXPECT_TRUE(set.ResourceExists(CPString("Loyer 10")));

    std::string longName(255, 'x');
    Add(set, longName.c_str());
    short cut = Add(set, longName.c_str());
    EXPECT_EQ(Name(set, cut), std::string(250, 'x') + " 1");

    // Renaming to its own name adds no suffix; to another's name it does.
    set.SetResourceName(a, CPString("Loyer"));
    EXPECT_EQ(Name(set, a), "Loyer");
    set.SetResourceName(a, CPString("Loyer 1"));
    EXPECT_EQ(Name(set, a), "Loyer 1 1");
}

TEST(CPResourceSet, BroadcastsEveryChangeWithItsData) {
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
    CPSortableResourceSet set(store, kType, indexSet, 300, 4);
    Recorder recorder;
    set.AddListener(&recorder, true);

    short position = 0;
    short a = Add(set, "A", 1, &position);
    EXPECT_EQ(position, 1);
    short b = Add(set, "B", 2, &position);
    EXPECT_EQ(position, 2);
    int32_t v = 7;
    set.SetResource(a, &v, sizeof v);
    set.SetResourceName(b, CPString("Bis"));
    set.StartLoading();
    set.EndLoading();
    set.StartMovingResources();
    set.MoveResourceTo(2, 1);
    set.EndMovingResources();
    set.SortResources();
    set.RemoveResource(b); // first again after the sort

    const std::vector<Message> expected = {
        {kCPResourceAdded, {a}},   {kCPResourceAdded, {b}},    {kCPResourceChanged, {a}},
        {kCPResourceRenamed, {b}}, {kCPStartLoading, {}},      {kCPEndLoading, {}},
        {kCPStartMoving, {}},      {kCPResourceMoved, {2, 1}}, {kCPEndMoving, {}},
        {kCPResourcesSorted, {}},  {kCPResourceRemoved, {2}},
    };
    EXPECT_EQ(recorder.got, expected);
    EXPECT_TRUE(set.IsDirty());
}

TEST(CPResourceSet, PlainSetUsesStoreOrderAndReads) {
    MemoryResourceStorage store;
    CPResourceSet set(store, kType, 4);
    EXPECT_TRUE(set.IsSorted());
    short position = 0;
    Add(set, "Zèbre", 1, &position);
    Add(set, "abricot", 2, &position);
    EXPECT_EQ(position, 2); // the store's place: last
    EXPECT_FALSE(set.IsSorted());
    EXPECT_EQ(set.GetResourceIndex(set.GetNthResource(2, true)), 2);
    EXPECT_THROW(set.GetResourceIndex(999), short);

    // A longer stored record is read only up to the record size.
    const short id = set.GetNthResource(1, false);
    const char longer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    store.SetResource(kType, id, CPMacIntelEncoding(), longer, 8);
    char buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    set.GetResource(id, buffer, kCPVariableResourceSize);
    EXPECT_EQ(std::string(buffer, 8), std::string("\x01\x02\x03\x04\x09\x09\x09\x09", 8));

    Recorder recorder;
    set.AddListener(&recorder, true);
    Str255 name = {};
    EXPECT_FALSE(set.ModifyResource(999, name, nullptr));
    EXPECT_FALSE(set.ReadResource(short(0), buffer, 4));
    EXPECT_FALSE(set.WriteResource(0, CPString("x"), buffer, 4));
    EXPECT_TRUE(recorder.got.empty());
}

// The places a set without an index answers stay the store's through additions,
// removals from anywhere (the places after renumbered), and changes made to the store
// behind the set's back; each answer costs a read or two, not a walk.
TEST(CPResourceSet, PlacesFollowEveryChangeWithoutWalking) {
    struct CountingStore : CPResourceStoragePatcher {
        using CPResourceStoragePatcher::CPResourceStoragePatcher;
        short GetNthResource(uint32_t session, short n) override {
            ++reads;
            return CPResourceStoragePatcher::GetNthResource(session, n);
        }
        long reads = 0;
    };
    MemoryResourceStorage memory;
    CountingStore store(memory);
    CPResourceSet set(store, kType, 4);
    std::mt19937 random(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto walked = [&](short id) {
        for (short n = 1; n <= memory.GetResourcesCount(kType); ++n)
            if (memory.GetNthResource(kType, n) == id) return n;
        return short(0);
    };
    auto checkAll = [&] {
        for (short n = 1; n <= memory.GetResourcesCount(kType); ++n) {
            const short id = memory.GetNthResource(kType, n);
            ASSERT_EQ(set.GetResourceIndex(id), n) << "id " << id;
        }
    };
    for (int i = 0; i < 300; ++i) Add(set, ("R" + std::to_string(i)).c_str(), i);
    checkAll();

    long lookups = 0, cheap = 0;
    for (int step = 0; step < 3000; ++step) {
        const short count = memory.GetResourcesCount(kType);
        const int what = pick(20);
        if (what < 8 || count < 10) {
            Add(set, ("A" + std::to_string(step)).c_str(), step);
        } else if (what < 17) {
            // From anywhere: the first, the last or one between.
            const short n = what == 9 ? short(1) : what == 10 ? count : short(1 + pick(count));
            set.RemoveResource(memory.GetNthResource(kType, n));
        } else {
            // Behind the set's back: a record removed, one added, or both (same count).
            const short gone = memory.GetNthResource(kType, short(1 + pick(count)));
            if (what != 18) memory.RemoveResource(kType, gone);
            if (what != 17) {
                const short id = memory.GetUniqueID(kType);
                const int32_t value = step;
                memory.AddResource(kType, id, CPMacIntelEncoding(), CPString(("B" + std::to_string(step)).c_str()),
                                   &value, sizeof value, nullptr);
            }
            checkAll();
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const short id = memory.GetNthResource(kType, short(1 + pick(memory.GetResourcesCount(kType))));
            const long before = store.reads;
            ASSERT_EQ(set.GetResourceIndex(id), walked(id)) << "step " << step;
            ++lookups;
            cheap += store.reads - before <= 2 ? 1 : 0;
        }
    }
    checkAll();
    EXPECT_THROW(set.GetResourceIndex(999), short);
    // Every record is read again only after a change behind the set's back (checkAll).
    EXPECT_EQ(cheap, lookups);
}

TEST(CPResourceSet, SafeWritesAddOrReplaceAndArraysRoundTrip) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    CPResourceSet set(store, kType, kCPVariableResourceSize);
    EXPECT_TRUE(set.WriteResource(10, CPString("Dix"), "abc", 3));
    EXPECT_TRUE(set.WriteResource(10, CPString("DIX"), "abcd", 4)); // same name ignoring case: kept
    EXPECT_EQ(Name(set, 10), "Dix");
    EXPECT_TRUE(set.WriteResource(10, CPString("Onze"), "z", 1));
    EXPECT_EQ(Name(set, 10), "Onze");
    Handle h = nullptr;
    ASSERT_TRUE(set.ReadResource(10, h));
    EXPECT_EQ(PlatformGetHandleSize(h), 1u);
    PlatformDisposeHandle(h);

    // A read that fails disposes of the handle it made and gives none back; a handle
    // the caller passed stays the caller's.
    struct UndecodableSet : CPResourceSet {
        using CPResourceSet::CPResourceSet;
        void DecodeResource(short, void*, uint32_t, const CPDataEncoding&) override { throw short(8); }
    } undecodable(store, kType, kCPVariableResourceSize);
    h = nullptr;
    EXPECT_FALSE(undecodable.ReadResource(10, h));
    EXPECT_EQ(h, nullptr);
    h = PlatformNewHandle(2);
    EXPECT_FALSE(undecodable.ReadResource(10, h));
    EXPECT_NE(h, nullptr);
    PlatformDisposeHandle(h);

    CPArray_T<int16_t> array;
    array.AddItem(int16_t(0x0102));
    array.AddItem(int16_t(-2));
    ASSERT_TRUE(set.SaveArray(20, CPString("Liste"), array));
    EXPECT_EQ(store.Bytes(kType, 20),
              std::string("\x00\x02\x02\x01\xFE\xFF", 6)); // count big-endian; plain items as they are
    CPArray_T<int16_t> back;
    ASSERT_TRUE(set.LoadArray(20, back));
    int16_t item = 0;
    back.GetArrayItem(2, item);
    EXPECT_EQ(back.GetNumItems(), 2u);
    EXPECT_EQ(item, -2);
    EXPECT_FALSE(set.LoadArray(21, back));
}

// Every write the store refuses leaves set, index and store as they were, sends nothing
// and is reported: thrown by the plain operations, false from the safe ones.
TEST(CPResourceSet, FailedStoreWritesKeepSetAndStoreConsistent) {
    MemoryResourceStorage memory;
    FailingResourceStorage store(memory);
    CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
    CPSortableResourceSet sortable(store, kType, indexSet, 300, 4);
    CPSortedResourceSet sorted(store, CPFourCC("MODE"), 4);
    for (CPResourceSet* set :
         {static_cast<CPResourceSet*>(&sortable), static_cast<CPResourceSet*>(&sorted)}) {
        SCOPED_TRACE(set == &sortable ? "sortable" : "sorted");
        const short a = Add(*set, "A");
        Recorder recorder;
        set->AddListener(&recorder, true);
        set->SetDirty(false);
        store.failWrites = true;

        const short id = set->GetUniqueID();
        int32_t v = 5;
        EXPECT_THROW(set->AddResource(id, CPString("B"), &v, 4, nullptr), CPException);
        EXPECT_EQ(set->GetResourcesCount(), 1);
        EXPECT_EQ(set->GetIndex()->GetCount(), 1); // no entry for the record never written
        EXPECT_THROW(set->GetResourceIndex(id), short);

        EXPECT_THROW(set->RemoveResource(a), CPException);
        EXPECT_EQ(set->GetResourceIndex(a), 1); // still listed: still stored

        EXPECT_THROW(set->SetResource(a, &v, 4), CPException);
        EXPECT_THROW(set->SetResourceName(a, CPString("C")), CPException);
        EXPECT_FALSE(set->WriteResource(a, CPString("A"), &v, 4));
        EXPECT_FALSE(set->WriteResource(id, CPString("B"), &v, 4));
        EXPECT_EQ(set->GetResourcesCount(), 1);
        EXPECT_TRUE(recorder.got.empty());
        EXPECT_FALSE(set->IsDirty());
        store.failWrites = false;
    }
    // Saving the order reports the failure; the destructor, which runs as a document
    // closes, says nothing (the order is rebuilt from the records at the next opening).
    store.failWrites = true;
    EXPECT_THROW(sortable.SaveIndex(), CPException);
    PlatformScriptedInteraction ui;
    {
        PlatformScopedUI scope(ui);
        auto doomed = std::make_unique<CPSortableResourceSet>(store, CPFourCC("TIER"), indexSet, 301, 4);
        doomed.reset();
    }
    EXPECT_TRUE(ui.requests.empty());
    store.failWrites = false;
}

// Records of no fixed size made of a typed header: a new one is the header alone, and
// making it never writes past the room the set asked for.
TEST(CPResourceSet, NewRecordsOfATypedSetWithoutFixedSizeAreWholeHeaders) {
    struct Header {
        int32_t count = 7;
        double amounts[4] = {1, 2, 3, 4};
    };
    struct HeaderSet : CPResourceSet_T<Header> {
        HeaderSet(CPResourceStorage& storage) : CPResourceSet_T<Header>(storage, CPFourCC("HEAD")) {
            SetResourceSize(kCPVariableResourceSize);
        }
        bool EditResource(unsigned char*, Header*) override { return true; }
    };
    MemoryResourceStorage storage;
    HeaderSet set(storage);
    ASSERT_EQ(set.GetDefaultSize(), 0u);
    short id = 0;
    Str255 name = "\x04" "Neuf";
    ASSERT_TRUE(set.AddNewResource(&id, name, nullptr));
    CPResourceModelObject made(nullptr, &set, nullptr, CPFourCC("HEAD"), CPResourceModelObject::New{});
    ASSERT_EQ(set.GetResourcesCount(), 2);
    for (short each : {id, set.GetNthResource(2, true)}) {
        Header header;
        header.count = 0;
        set.GetResource(each, &header);
        EXPECT_EQ(header.count, 7) << each;
        EXPECT_EQ(header.amounts[3], 4.0) << each;
    }
}

TEST(CPSortedResourceIndex, FrenchOrderAndEqualNamesInAddingOrder) {
    MemoryResourceStorage store;
    CPSortedResourceSet set(store, kType, 4);
    for (const char* name : {"\x8E"
                             "cole",
                             "Zoo", "abeille", "Ecole",
                             "\x8F"
                             "t\x8E",
                             "ete"}) // école, été
        Add(set, name);
    EXPECT_EQ(Order(set), (std::vector<std::string>{"abeille", "Ecole",
                                                    "\x8E"
                                                    "cole",
                                                    "ete",
                                                    "\x8F"
                                                    "t\x8E",
                                                    "Zoo"}));
    EXPECT_FALSE(set.CanMoveResource());
    EXPECT_FALSE(set.CanSortResources());

    struct Plain : CPSortedResourceSet {
        using CPSortedResourceSet::CPSortedResourceSet;
        bool HasUniqueNames() override { return false; }
    } dup(store, CPFourCC("DUPL"), 4);
    const short first = Add(dup, "Même"), second = Add(dup, "Même");
    Add(dup, "A");
    EXPECT_EQ(dup.GetNthResource(2, true), first);
    EXPECT_EQ(dup.GetNthResource(3, true), second);

    // Reloaded from the store, the order is the same.
    CPSortedResourceSet again(store, kType, 4);
    EXPECT_EQ(Order(again), Order(set));
}

TEST(CPSortableResourceIndex, SavedOrderReloadsWithNewRecordsLast) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
    short a, b, c;
    {
        CPSortableResourceSet set(store, kType, indexSet, 300, 4);
        a = Add(set, "A");
        c = Add(set, "C");
        EXPECT_EQ(set.GetResourceIndex(c), 2);
    }
    // Saved big-endian: count 2, then {0, A, 0} {0, C, 0}.
    const std::string saved = store.Bytes(kIndexType, 300);
    ASSERT_EQ(saved.size(), 2u + 16u);
    EXPECT_EQ(saved.substr(0, 2), std::string("\x00\x02", 2));
    EXPECT_EQ(uint8_t(saved[4]) << 8 | uint8_t(saved[5]), uint16_t(a));
    {
        CPResourceSet plain(store, kType, 4);
        b = Add(plain, "B");
    }
    {
        CPSortableResourceSet set(store, kType, indexSet, 300, 4);
        EXPECT_EQ(Order(set), (std::vector<std::string>{"A", "C", "B"}));
        set.MoveResourceTo(3, 1);
        EXPECT_EQ(Order(set), (std::vector<std::string>{"B", "A", "C"}));
    }
    {
        // The saved order lists B, A, C; A is deleted behind the set's back.
        CPResourceSet plain(store, kType, 4);
        plain.RemoveResource(a);
    }
    CPSortableResourceSet set(store, kType, indexSet, 300, 4);
    EXPECT_EQ(Order(set), (std::vector<std::string>{"B", "C"}));
    set.SortResources();
    EXPECT_EQ(Order(set), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(set.IsSorted());
    (void)b;
}

// Each record's place, asked of every record after each kind of change, is where the
// index's entries hold it; a removed record has none. The long index has changes far
// from its end (its places are found again) and near it (they are moved one by one).
TEST(CPSortableResourceIndex, PlacesFollowMovesRemovalsAdditionsAndSorting) {
    for (const int extra : {0, 200}) {
        SCOPED_TRACE(extra);
        MemoryResourceStorage store{CPMacPowerPCEncoding()};
        CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
        CPSortableResourceSet set(store, kType, indexSet, 300, 4);
        std::vector<short> ids;
        for (const char* name : {"E", "B", "D", "A", "C", "F"})
            ids.push_back(Add(set, name));
        for (int i = 0; i < extra; ++i)
            ids.push_back(Add(set, ("H" + std::to_string(1000 + i)).c_str()));
        const auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            auto* index = dynamic_cast<CPSortableResourceIndex*>(set.GetIndex());
            ASSERT_NE(index, nullptr);
            const CPHierResourceItemArray& items = index->Items();
            for (short id : ids) {
                uint32_t expected = 0;
                for (uint32_t n = 1; n <= items.GetNumItems() && !expected; ++n) {
                    CPHierResourceItem item;
                    items.GetArrayItem(n, item);
                    if (item.kind == 0 && item.id == id) expected = n;
                }
                EXPECT_EQ(index->HasEntry(id), expected != 0) << id;
                if (expected) {
                    EXPECT_EQ(set.GetResourceIndex(id), short(expected)) << id;
                }
            }
        };
        const short count = short(6 + extra);
        check("added");
        set.MoveResourceTo(6, 1);
        check("sixth moved first");
        set.MoveResourceTo(2, 5);
        check("second moved down");
        set.MoveResourceTo(count, count - 2);
        check("last moved up by two");
        set.MoveResourceTo(1, count);
        check("first moved last");
        set.RemoveResource(ids[1]);
        check("one removed near the start");
        set.RemoveResource(set.GetNthResource(set.GetResourcesCount(), true));
        check("the last one removed");
        ids.push_back(Add(set, "G"));
        check("one added");
        std::vector<std::string> sorted = Order(set);
        std::sort(sorted.begin(), sorted.end());
        set.SortResources();
        check("sorted");
        EXPECT_EQ(Order(set), sorted);
    }
}

TEST(CPSortableResourceIndex, DamagedSavedOrderIsRebuiltFromTheStore) {
    const std::vector<std::string> damaged = {
        std::string("\x00", 1),                                          // too short for a count
        std::string("\x00\x05\x00\x00\x00\x80\x00\x00\x00\x00", 10),     // count past the data
        std::string("\x00\x01\x00\x00\x00\x80\x00\x00\x00\x00\x00", 11), // trailing byte
        std::string("\x00\x02\x00\x00\x00\x81\x00\x00\x00\x00\x00\x00\x00\x81\x00\x00\x00\x00",
                    18), // repeated id
    };
    for (const std::string& bytes : damaged) {
        MemoryResourceStorage store{CPMacPowerPCEncoding()};
        CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
        CPResourceSet plain(store, kType, 4);
        Add(plain, "X"); // id 128
        Add(plain, "Y"); // id 129
        indexSet.WriteResource(300, CPString("i"), bytes.data(), uint32_t(bytes.size()));
        CPSortableResourceSet set(store, kType, indexSet, 300, 4);
        EXPECT_EQ(set.GetResourcesCount(), 2);
        EXPECT_EQ(set.GetIndex()->GetCount(), 2);
    }
}

TEST(CPHierarchicResourceIndex, TreeWithMarkerChildrenAndSavedForm) {
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, kIndexType, kCPVariableResourceSize);
    CPResourceSet children(store, CPFourCC("FILT"), 4);
    const short x = Add(children, "x"), y = Add(children, "y");
    short p, q;
    {
        CPHierarchicResourceSet set(store, kType, indexSet, 400, 4);
        p = Add(set, "P");
        set.SetSubResources(&children);
        // P, marker, x, y
        EXPECT_EQ(set.GetResourcesCount(true), 4);
        EXPECT_EQ(set.GetResourcesCount(false), 1);
        short position = 0;
        q = Add(set, "Q", 0, &position);
        EXPECT_EQ(position, 2); // before the marker
        EXPECT_TRUE(set.SetSupResourceID(y, p));
        EXPECT_TRUE(set.SetSupResourceID(x, q));
        // P, y, Q, x, marker
        bool isChild = false;
        EXPECT_EQ(set.GetNthResource(2, true, &isChild), y);
        EXPECT_TRUE(isChild);
        EXPECT_EQ(set.GetNthResource(3, true, &isChild), q);
        EXPECT_FALSE(isChild);
        EXPECT_EQ(set.GetNthResource(2, false), q);
        EXPECT_EQ(set.GetSubResourcesCount(q), 1);
        short parent = 0, n = 0;
        EXPECT_TRUE(set.GetSupResourceID(x, parent));
        EXPECT_EQ(parent, q);
        EXPECT_TRUE(set.GetSubResourceIndex(p, y, n));
        EXPECT_EQ(n, 1);
        EXPECT_FALSE(set.CanSortResources());

        const uint32_t beeps = PlatformBeepCount();
        set.MoveResourceTo(2, 1); // a child cannot lead
        EXPECT_EQ(PlatformBeepCount(), beeps + 1);
        EXPECT_EQ(set.GetNthResource(2, true, &isChild), y);

        const short z = Add(children, "z");
        EXPECT_EQ(set.GetNthResource(6, true, &isChild), z); // unattached, after the marker
        EXPECT_TRUE(isChild);
        short line = 0;
        EXPECT_TRUE(set.GetSubResourceIndex(z, line));
        EXPECT_EQ(line, 6);
    }
    // Saved without the marker and the unattached child.
    const std::string saved = store.Bytes(kIndexType, 400);
    EXPECT_EQ(saved.size(), 2u + 4u * 8u);
    CPHierarchicResourceSet set(store, kType, indexSet, 400, 4);
    set.SetSubResources(&children);
    EXPECT_EQ(set.GetResourcesCount(true), 6);
    EXPECT_EQ(set.GetSubResourcesCount(p), 1);
    EXPECT_EQ(set.GetSubResourcesCount(0), 1); // z again unattached
}

TEST(CPResourceChooser, AnswersTheChosenRowOrCancels) {
    MemoryResourceStorage store;
    CPResourceSet set(store, kType, 4);
    const short a = Add(set, "Alpha"), b = Add(set, "Beta");
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.chooseAnswers = {std::vector<int16_t>{1}, std::nullopt, std::vector<int16_t>{2}};
    short id = a;
    EXPECT_TRUE(set.ChooseResource(CPString("Choisir"), id, false));
    EXPECT_EQ(id, b);
    EXPECT_FALSE(set.ChooseAndEditResource(CPString("Choisir"), id, false));
    EXPECT_FALSE(set.ChooseResource(CPString("Choisir"), id, false));  // no third row
    EXPECT_EQ(id, b);
    ASSERT_EQ(ui.choiceRequests.size(), 3u);
    EXPECT_EQ(ui.choiceRequests[0].rows, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(ui.choiceRequests[0].prompt.text, "Choisir");

    // Renaming asks 269/6 with the name as initial text.
    ui.textAnswers = {std::string("Alpha")};
    Str255 name = {};
    set.GetResourceName(a, name);
    EXPECT_TRUE(set.RenameResource(b, name));
    EXPECT_EQ(Name(set, b), "Alpha 1");
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskText).back().message.listId, 269);
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskText).back().message.index, 6);
}
