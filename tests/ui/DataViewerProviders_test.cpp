// The resource provider over real record sets: its columns with the custom-order
// column, its lines, its permissions and edits, and the set's changes as it passes
// them on to a viewer.
#include "ui/CPDataViewerProviders.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPost = CPFourCC("POST");

// A set whose permissions and failures the test sets.
struct ControlledSet : CPSortedResourceSet {
    explicit ControlledSet(CPResourceStorage& storage) : CPSortedResourceSet(storage, kPost, 2) {}
    bool canAdd = true, canChange = true, canRemove = true, canSort = true, canMove = false;
    bool CanSortResources() override { return canSort; }
    bool CanMoveResource() override { return canMove; }
    short protectedId = 0;
    bool throwOnEdit = false;
    bool CanAddResource() override { return canAdd; }
    bool CanChangeResource() override { return canChange; }
    bool CanRemoveResource() override { return canRemove; }
    bool CanRemoveResource(short id) override { return id != protectedId; }
    bool EditResource(unsigned char* name, void* data, uint32_t size) override {
        if (throwOnEdit) throw CPException(-128);
        return CPResourceSet::EditResource(name, data, size);
    }
    // Adds a resource; the index's Add (an entry alone) stays out of the tests' reach.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    void Add(short id, const std::string& name) {
        const short value = 0;
        AddResource(id, Pascal(name), &value, 2, nullptr);
    }
#pragma GCC diagnostic pop
};

struct Broadcast {
    uint32_t code;
    bool hasData;
    uint32_t index;
    bool operator==(const Broadcast&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Broadcast& b) {
    return out << "{" << b.code << ", " << b.hasData << ", " << b.index << "}";
}

struct Viewer : CPListener {
    std::vector<Broadcast> got;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        ASSERT_EQ(broadcastClass, kCPDataProviderMessage);
        got.push_back({code, data != nullptr, data && code != kCPDataLineMoved ? *static_cast<uint32_t*>(data) : 0});
    }
};

struct Header {
    bool alwaysVisible = false, initiallyVisible = false;
    short width = 0, minWidth = 0, maxWidth = 0, insertAfter = -1;
    uint16_t style = 0xFFFF;
    Str255 title = {};
    bool answer = false;
};
Header HeaderOf(CPDataViewerDataProvider& provider, short id) {
    Header h;
    h.answer = provider.GetHeader(id, &h.alwaysVisible, &h.initiallyVisible, &h.width, &h.minWidth, &h.maxWidth,
                                  h.title, &h.style, &h.insertAfter);
    return h;
}

std::string Cell(CPDataViewerDataProvider& provider, unsigned long index, short header) {
    Str255 text = {};
    provider.GetNthLine(index, header, text);
    return Text(text);
}

// The categories of an account in memory: a set with an order of its own.
struct AccountProvider : ::testing::Test {
    AccountProvider() {
        compte.Open();
        for (const char* name : {"Loyer", "Salaire", "Courses"}) {
            Str255 text = {};
            CPStrCopy(Pascal(name), text);
            Categorie record;
            set().AddResource(set().GetUniqueID(), text, record, nullptr);
        }
    }
    VUVCompteCategoriesSet& set() { return *compte.GetCategories(); }

    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
};

TEST_F(AccountProvider, ASetWithItsOwnOrderGetsTheSortColumnLast) {
    VUVCategorieDataStructure description(&set());
    CPDataViewerResourceProvider provider(set(), description);
    const int16_t properties = description.GetNbOfProperties();
    ASSERT_TRUE(provider.HasCustomSortColumn());
    EXPECT_EQ(provider.GetNbOfHeaders(), properties + 1);
    EXPECT_EQ(provider.GetNthHeader(1), 1);
    EXPECT_EQ(provider.GetNthHeader(properties), properties);
    EXPECT_EQ(provider.GetNthHeader(properties + 1), kCPCustomOrderHeaderID);
    EXPECT_EQ(provider.GetNthHeader(40), kCPCustomOrderHeaderID);
    unsigned short index = 0;
    EXPECT_TRUE(provider.GetHeaderIndex(kCPCustomOrderHeaderID, &index));
    EXPECT_EQ(index, properties + 1);
    EXPECT_TRUE(provider.GetHeaderIndex(3, &index));
    EXPECT_EQ(index, 3);
    Str255 name = {};
    provider.GetHeaderName(kCPCustomOrderHeaderID, name);
    EXPECT_EQ(Text(name), "Tri");

    const Header order = HeaderOf(provider, kCPCustomOrderHeaderID);
    EXPECT_TRUE(order.answer);
    EXPECT_EQ(Text(order.title), "Tri");
    EXPECT_TRUE(order.alwaysVisible);
    EXPECT_TRUE(order.initiallyVisible);
    EXPECT_EQ(order.width, 40);
    EXPECT_EQ(order.minWidth, 40);
    EXPECT_EQ(order.maxWidth, 40);
    EXPECT_EQ(order.style, 0);
    EXPECT_EQ(order.insertAfter, 1);

    // The property columns look as their types ask.
    struct Case {
        short id;
        uint16_t justification;
        short width, minWidth, maxWidth;
    };
    for (const Case& c : std::vector<Case>{{1, 0, 150, 40, 10000},   // name, text
                                           {2, 0, 40, 15, 255},      // type, enumeration
                                           {4, 1, 80, 20, 120},      // objective, number
                                           {5, 1, 40, 15, 255},      // colour, short
                                           {8, 2, 40, 15, 255}}) {   // boolean
        SCOPED_TRACE(c.id);
        const Header h = HeaderOf(provider, c.id);
        Str255 property = {};
        description.GetPropertyName(c.id, property);
        EXPECT_TRUE(h.answer);
        EXPECT_EQ(Text(h.title), Text(property));
        EXPECT_EQ(h.style & kCPColumnJustifyMask, c.justification);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.minWidth, c.minWidth);
        EXPECT_EQ(h.maxWidth, c.maxWidth);
        EXPECT_FALSE(h.alwaysVisible);
        EXPECT_TRUE(h.initiallyVisible);
        EXPECT_EQ(h.insertAfter, 0);
    }
}

TEST_F(AccountProvider, LinesAreTheRecordsInTheSetsOrder) {
    VUVCategorieDataStructure description(&set());
    CPDataViewerResourceProvider provider(set(), description);
    ASSERT_EQ(provider.GetNbOfLines(), 3u);
    for (unsigned long i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const short id = set().GetNthResource(short(i), true);
        EXPECT_EQ(provider.DataIndexToDataRef(i), id);
        EXPECT_EQ(provider.DataRefToDataIndex(id), i);
        Str255 name = {};
        set().GetResourceName(id, name);
        EXPECT_EQ(Cell(provider, i, 1), Text(name));
        EXPECT_EQ(Cell(provider, i, kCPCustomOrderHeaderID), "00" + std::to_string(i));
    }
    EXPECT_EQ(Cell(provider, 12, kCPCustomOrderHeaderID), "012");
    EXPECT_EQ(Cell(provider, 1234, kCPCustomOrderHeaderID), "1234");
    // Past the lines, past the properties, and a reference of no record: nothing.
    EXPECT_EQ(Cell(provider, 0, 1), "");
    EXPECT_EQ(Cell(provider, 4, 1), "");
    EXPECT_EQ(Cell(provider, 1, description.GetNbOfProperties() + 1), "");
    EXPECT_EQ(provider.DataRefToDataIndex(999), 0u);
    EXPECT_EQ(provider.DataIndexToDataRef(9), 0);

    Str255 name = {};
    provider.GetName(name);
    Str255 setName = {};
    set().GetResourceSetName(setName);
    EXPECT_EQ(Text(name), Text(setName));
}

TEST_F(AccountProvider, TheSetsChangesReachTheViewerAsDataIndexes) {
    VUVCategorieDataStructure description(&set());
    CPDataViewerResourceProvider provider(set(), description);
    Viewer viewer;
    provider.AddListener(&viewer, true);

    Categorie record;
    Str255 name = {};
    CPStrCopy(Pascal("Assurance"), name);
    const short added = set().GetUniqueID();
    set().AddResource(added, name, record, nullptr);
    const uint32_t addedAt = uint32_t(set().GetResourceIndex(added));
    set().SetResourceName(added, Pascal("Banque"));
    const uint32_t renamedAt = uint32_t(set().GetResourceIndex(added));
    set().SetResource(added, record);
    set().StartMovingResources();
    set().MoveResourceTo(1, 2);
    set().EndMovingResources();
    set().SortResources();
    const short position = set().GetResourceIndex(added);
    set().RemoveResource(added, position);
    // Another set's changes, and other classes, are not the viewer's.
    MemoryResourceStorage otherStore;
    ControlledSet other(otherStore);
    other.AddListener(&provider, true);
    other.Add(1, "Ailleurs");
    provider.ListenTo(&set(), CPFourCC("ARAY"), kCPDataLineAdded, nullptr);

    const std::vector<Broadcast> expected = {
        {kCPDataLineAdded, true, addedAt},
        {kCPDataLineChanged, true, renamedAt},
        {kCPDataLineChanged, true, renamedAt},
        {kCPDataLineMoved, true, 0},
        {kCPDataLinesMoved, false, 0},
        {kCPDataLinesSorted, false, 0},
        {kCPDataLineRemoved, true, uint32_t(position)},
    };
    EXPECT_EQ(viewer.got, expected);
}

TEST(ResourceProvider, OnlyASetThatSortsAndMovesHasTheSortColumn) {
    MemoryResourceStorage store;
    CPResourceSet plain(store, CPFourCC("PLAI"), 2);
    ControlledSet sorted(store);  // sorts, keeps no order of its own
    VUVPosteDataStructure description(&plain);
    for (CPResourceSet* set : {&plain, static_cast<CPResourceSet*>(&sorted)}) {
        CPDataViewerResourceProvider provider(*set, description);
        EXPECT_FALSE(provider.HasCustomSortColumn());
        EXPECT_EQ(provider.GetNbOfHeaders(), description.GetNbOfProperties());
        EXPECT_EQ(provider.GetNthHeader(40), 40);
        Str255 name = {};
        provider.GetHeaderName(kCPCustomOrderHeaderID, name);
        EXPECT_EQ(Text(name), "");
    }
    // No description: no columns, empty cells, no header.
    CPDataViewerResourceProvider bare(plain, nullptr, false);
    EXPECT_EQ(bare.GetNbOfHeaders(), 0);
    EXPECT_FALSE(HeaderOf(bare, 1).answer);
    EXPECT_EQ(Cell(bare, 1, 1), "");
}

TEST(ResourceProvider, ReferencesFollowASetWithoutIndexAsItChanges) {
    MemoryResourceStorage store;
    CPResourceSet set(store, CPFourCC("PLAI"), 2);
    VUVPosteDataStructure description(&set);
    CPDataViewerResourceProvider provider(set, description);
    const short value = 0;
    for (short id : {10, 20, 30, 40})
        set.AddResource(id, Pascal("R" + std::to_string(id)), &value, 2, nullptr);
    auto places = [&] {
        std::vector<unsigned long> got;
        for (short id : {10, 20, 30, 40, 50})
            got.push_back(provider.DataRefToDataIndex(id));
        return got;
    };
    EXPECT_EQ(places(), (std::vector<unsigned long>{1, 2, 3, 4, 0}));
    set.RemoveResource(20, 2);
    EXPECT_EQ(places(), (std::vector<unsigned long>{1, 0, 2, 3, 0}));
    set.AddResource(50, Pascal("R50"), &value, 2, nullptr);
    set.RemoveResource(10, 1);
    EXPECT_EQ(places(), (std::vector<unsigned long>{0, 0, 1, 2, 3}));
}

TEST(ResourceProvider, PermissionsAreTheSets) {
    MemoryResourceStorage store;
    ControlledSet set(store);
    VUVPosteDataStructure description(&set);
    CPDataViewerResourceProvider provider(set, description);
    struct Case {
        bool add, change, remove, sort, move;
    };
    for (const Case& c : std::vector<Case>{{true, true, true, true, true}, {false, true, false, false, true},
                                           {true, false, true, true, false}, {false, false, false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.add << c.change << c.remove << c.sort << c.move);
        set.canAdd = c.add;
        set.canChange = c.change;
        set.canRemove = c.remove;
        set.canSort = c.sort;
        set.canMove = c.move;
        EXPECT_EQ(provider.CanAddData(), c.add);
        EXPECT_EQ(provider.CanModifyData(), c.change);
        EXPECT_EQ(provider.CanDeleteData(), c.remove);
        EXPECT_EQ(provider.CanPasteData(), c.add || c.change);
        EXPECT_EQ(provider.CanImportData(), c.add || c.change);
        EXPECT_TRUE(provider.CanDuplicateData());
        EXPECT_TRUE(provider.CanRenameData());
        EXPECT_TRUE(provider.CanCopyData());
        EXPECT_TRUE(provider.CanExportData());
        EXPECT_FALSE(provider.CanGroupData());
        EXPECT_EQ(provider.CanSortData(), c.sort);
        EXPECT_EQ(provider.CanMoveData(), c.move);
    }
}

TEST(ResourceProvider, EditsThatTheSetRefusesOrThrowsAnswerFalse) {
    MemoryResourceStorage store;
    ControlledSet set(store);
    set.Add(1, "Alpha");
    set.Add(2, "Beta");
    set.protectedId = 2;
    VUVPosteDataStructure description(&set);
    CPDataViewerResourceProvider provider(set, description);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);

    // A protected record stays, and the user is told its name.
    EXPECT_FALSE(provider.DeleteData(2));
    EXPECT_EQ(set.GetResourcesCount(), 2);
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, kCPErrorStrings);
    EXPECT_EQ(alerts[0].message.index, kCPCannotDeleteIndex);
    EXPECT_NE(alerts[0].message.text.find("Beta"), std::string::npos);

    // A cancelled editor, thrown or answered, changes nothing.
    set.throwOnEdit = true;
    EXPECT_EQ(provider.AddData(), 0u);
    EXPECT_FALSE(provider.ModifyData(1));
    EXPECT_FALSE(provider.DuplicateData(1));
    set.throwOnEdit = false;
    EXPECT_EQ(provider.AddData(), 0u);  // the plain editor refuses
    EXPECT_EQ(set.GetResourcesCount(), 2);

    // Renaming asks the set, which asks the user.
    ui.textAnswers.push_back(std::string("Gamma"));
    EXPECT_TRUE(provider.RenameData(1, nullptr));
    Str255 name = {};
    EXPECT_EQ(Text(set.GetResourceName(1, name)), "Gamma");
    ui.textAnswers.push_back(std::nullopt);
    EXPECT_FALSE(provider.RenameData(1, Pascal("Delta")));
    EXPECT_EQ(Text(set.GetResourceName(1, name)), "Gamma");
    // Lines that do not exist are refused.
    EXPECT_FALSE(provider.DeleteData(5));
    EXPECT_FALSE(provider.RenameData(0, nullptr));

    EXPECT_TRUE(provider.DeleteData(1));
    EXPECT_EQ(set.GetResourcesCount(), 1);
}

} // namespace
