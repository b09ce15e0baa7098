#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstring>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CATE");

#pragma pack(push, 2)
struct Cat {
    int16_t kind = 1; // 1 expense, 2 income
    int32_t rank = 50;
    void Swap() {
        kind = int16_t(__builtin_bswap16(uint16_t(kind)));
        rank = int32_t(__builtin_bswap32(uint32_t(rank)));
    }
};
#pragma pack(pop)

class CatSet : public CPSortableResourceSet_T<Cat> {
public:
    CatSet(CPResourceStorage& storage, CPResourceSet& indexSet)
        : CPSortableResourceSet_T<Cat>(storage, kType, indexSet, 300) {}
    using CPResourceSet_T<Cat>::EncodeResource;
    using CPResourceSet_T<Cat>::DecodeResource;
    using CPResourceSet_T<Cat>::EditResource;
    using CPResourceSet_T<Cat>::CompareResources;
    void EncodeResource(short, Cat* c, const CPDataEncoding& e) override {
        if (CPNeedByteSwapping(e)) c->Swap();
    }
    void DecodeResource(short, Cat* c, const CPDataEncoding& e) override {
        if (CPNeedByteSwapping(e)) c->Swap();
    }
    bool EditResource(unsigned char*, Cat*) override { return acceptEdits; }
    int32_t CompareResources(const unsigned char*, const Cat& a, const unsigned char*,
                             const Cat& b) override {
        return (a.rank > b.rank) - (a.rank < b.rank);
    }
    bool acceptEdits = true;
};

class Income : public CPSubResourceSet_T<Cat> {
public:
    using CPSubResourceSet_T<Cat>::CPSubResourceSet_T;
    using CPSubResourceSet_T<Cat>::IsConcerned;
    bool IsConcerned(const unsigned char*, Cat& c) override { return c.kind == 2; }
};

struct Message {
    uint32_t code;
    short data;
    bool operator==(const Message&) const = default;
};

struct Recorder : CPListener {
    std::vector<Message> got;
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t code, void* data) override {
        got.push_back({code, data ? *static_cast<short*>(data) : short(0)});
    }
};

short AddCat(CPResourceSet_T<Cat>& set, const char* name, int16_t kind, int32_t rank) {
    Cat c;
    c.kind = kind;
    c.rank = rank;
    const short id = set.GetUniqueID();
    CPString n(name);
    set.AddResource(id, n, c, nullptr);
    return id;
}

} // namespace

TEST(CPResourceSet_T, TypedRecordsMoveExactlyTheirSizeAndStartFromDefaults) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    CPResourceSet indexSet(store, CPFourCC("HIER"), kCPVariableResourceSize);
    CatSet set(store, indexSet);

    char larger[16] = {0, 2, 0, 0, 0, 9, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    CPString name("Gros");
    const short big = set.GetUniqueID();
    CPResourceSet& untyped = set;
    untyped.AddResource(big, name, larger, sizeof larger, nullptr); // too large
    EXPECT_EQ(store.Bytes(kType, big).size(), sizeof(Cat));

    short id = 0;
    CPString fresh("Nouvelle");
    ASSERT_TRUE(set.AddNewResource(&id, fresh, nullptr));
    EXPECT_EQ(store.Bytes(kType, id), std::string("\x00\x01\x00\x00\x00\x32", 6)); // defaults, big-endian
    Cat back;
    ASSERT_TRUE(set.ReadResource(id, &back));
    EXPECT_EQ(+back.kind, 1);
    EXPECT_EQ(+back.rank, 50);

    set.acceptEdits = false;
    CPString refused("Refus");
    EXPECT_FALSE(set.AddNewResource(&id, refused, nullptr));
    EXPECT_EQ(set.GetResourcesCount(), 2);

    // Sorting orders by the typed comparison (rank), not by name.
    AddCat(set, "Aaa", 1, 99);
    AddCat(set, "Zzz", 1, 1);
    set.SortResources();
    Cat first;
    set.GetResource(set.GetNthResource(1, true), &first);
    EXPECT_EQ(+first.rank, 1);
    EXPECT_TRUE(set.IsSorted());
}

TEST(CPSubResourceSet, FollowsItsParentAndSendsItsOwnPositions) {
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, CPFourCC("HIER"), kCPVariableResourceSize);
    CatSet parent(store, indexSet);
    const short salaire = AddCat(parent, "Salaire", 2, 1);
    const short loyer = AddCat(parent, "Loyer", 1, 2);
    const short ventes = AddCat(parent, "Ventes", 2, 3);
    Income income(parent), other(parent);
    Recorder recorder;
    income.AddListener(&recorder, true);

    EXPECT_EQ(income.GetResourcesCount(), 2);
    EXPECT_EQ(income.GetNthResource(2, false), ventes); // parent's index order even when store order is asked
    EXPECT_EQ(income.GetResourceIndex(ventes), 2);
    EXPECT_THROW(income.GetResourceIndex(loyer), short);
    EXPECT_TRUE(income.ResourceExists(CPString("VENTES")));

    Cat c;
    parent.GetResource(salaire, &c);
    c.kind = 1;
    parent.SetResource(salaire, c); // leaves: removal at its member position
    income.GetResourcesCount();
    parent.GetResource(loyer, &c);
    c.kind = 2;
    parent.SetResource(loyer, c); // joins: addition
    income.GetResourcesCount();
    parent.RemoveResource(salaire); // not a member: nothing
    income.GetResourcesCount();
    parent.MoveResourceTo(2, 1); // a move reaches the view as a sort
    income.GetResourcesCount();
    const short viaView = AddCat(income, "Prime", 2, 4); // written to the parent
    income.GetResourcesCount();
    income.RemoveResource(viaView); // the removed record's former place among members

    const std::vector<Message> expected = {
        {kCPResourceRemoved, 1},     {kCPResourceAdded, loyer}, {kCPResourcesSorted, 0},
        {kCPResourceAdded, viaView}, {kCPResourceRemoved, 3},
    };
    EXPECT_EQ(recorder.got, expected);
    EXPECT_TRUE(parent.ResourceExists(viaView) == false);
    EXPECT_EQ(other.GetResourcesCount(), 2);
    EXPECT_EQ(other.GetNthResource(1, true), ventes);

    // A record added through the view that does not pass is stored but is no member.
    short position = 0;
    const short outsider = AddCat(income, "Essence", 1, 5);
    EXPECT_TRUE(parent.ResourceExists(outsider));
    EXPECT_FALSE(income.ResourceExists(outsider));
    (void)position;
}

// The per-record stream forms are reachable on a view and act on the parent's records.
TEST(CPSubResourceSet, PerRecordStreamFormsGoThroughTheView) {
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, CPFourCC("HIER"), kCPVariableResourceSize);
    CatSet parent(store, indexSet);
    const short ventes = AddCat(parent, "Ventes", 2, 3);
    Income income(parent);
    const CPMacPowerPCEncoding big;

    CPHandleStream viaParent, viaView;
    parent.PutTo(viaParent, ventes, big);
    income.PutTo(viaView, ventes, big);
    ASSERT_GT(viaView.GetLength(), 0);
    ASSERT_EQ(viaView.GetLength(), viaParent.GetLength());
    EXPECT_EQ(std::memcmp(*static_cast<char**>(viaView), *static_cast<char**>(viaParent),
                          size_t(viaView.GetLength())),
              0);

    // One record's data read through the view lands in the parent, converted.
    uint8_t data[] = {0, 2, 0, 0, 0, 7}; // income, rank 7, big-endian
    CPPtrStream in(data, sizeof data);
    CPString name("Primes");
    income.GetFrom(in, 40, name, sizeof data, big);
    ASSERT_TRUE(parent.ResourceExists(40));
    Cat c;
    parent.GetResource(40, &c);
    EXPECT_EQ(+c.kind, 2);
    EXPECT_EQ(+c.rank, 7);
    EXPECT_TRUE(income.ResourceExists(40));
}

// Header-and-list records keep their list when only the header changes.
namespace {
struct Header {
    int16_t flags = 3;
};
struct Line {
    int32_t amount = 0;
};
class Lists : public CPResourceSetArray_T<Header, Line> {
public:
    using CPResourceSetArray_T<Header, Line>::CPResourceSetArray_T;
    using CPResourceSetArray_T<Header, Line>::EncodeResource;
    using CPResourceSetArray_T<Header, Line>::DecodeResource;
    void EncodeResource(short, Header* h, const CPDataEncoding& e) override {
        if (CPNeedByteSwapping(e)) h->flags = int16_t(__builtin_bswap16(uint16_t(h->flags)));
    }
    void DecodeResource(short id, Header* h, const CPDataEncoding& e) override { EncodeResource(id, h, e); }
    void EncodeItem(short, Line* l, const CPDataEncoding& e) override {
        if (CPNeedByteSwapping(e)) l->amount = int32_t(__builtin_bswap32(uint32_t(l->amount)));
    }
    void DecodeItem(short id, Line* l, const CPDataEncoding& e) override { EncodeItem(id, l, e); }
};
} // namespace

TEST(CPResourceSetArray_T, HeaderChangesKeepTheList) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    Lists set(store, CPFourCC("LIST"));
    CPArray_T<Line> lines;
    lines.AddItem(Line{0x01020304});
    lines.AddItem(Line{-1});
    Header h;
    CPString name("L");
    set.AddResource(5, name, h, lines, nullptr);
    EXPECT_EQ(store.Bytes(CPFourCC("LIST"), 5),
              std::string("\x00\x03\x00\x02\x01\x02\x03\x04\xFF\xFF\xFF\xFF", 12));
    h.flags = 9;
    set.SetResource(5, h);
    Header back;
    CPArray_T<Line> backLines;
    ASSERT_TRUE(set.ReadResource(5, &back, backLines));
    EXPECT_EQ(+back.flags, 9);
    ASSERT_EQ(backLines.GetNumItems(), 2u);
    Line l;
    backLines.GetArrayItem(1, l);
    EXPECT_EQ(+l.amount, 0x01020304);

    // A record exactly as long as its header reads without a list.
    CPString bare("Nu");
    set.CPResourceSet_T<Header>::AddResource(7, bare, Header{}, nullptr);
    ASSERT_TRUE(set.ReadResource(7, &back, backLines));
    EXPECT_EQ(backLines.GetNumItems(), 0u);
}
