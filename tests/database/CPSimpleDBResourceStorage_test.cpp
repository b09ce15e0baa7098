// The record store kept in a record database: sets by type and storage, following each
// other's changes, names, duplicates, renames and the 0 handle.
#include "database/CPSimpleDBResourceStorage.h"

#include "core/CPString.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCate = CPFourCC("CATE");
constexpr uint32_t kMode = CPFourCC("MODE");

CPString Name(const char* text) { return CPString(text); }

void Add(CPResourceStorage& store, uint32_t set, short id, const char* name, const std::string& bytes) {
    store.AddResource(set, id, CPMacIntelEncoding(), Name(name), bytes.data(), uint32_t(bytes.size()), nullptr);
}

std::string Bytes(CPResourceStorage& store, uint32_t set, short id) {
    std::string bytes(store.GetResourceSize(set, id), '\0');
    CPDataEncoding encoding;
    store.GetResource(set, id, encoding, bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

std::string NameOf(CPResourceStorage& store, uint32_t set, short id) {
    unsigned char name[256];
    store.GetResourceName(set, id, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::vector<short> Ids(CPResourceStorage& store, uint32_t set) {
    std::vector<short> ids;
    for (short n = 1; n <= store.GetResourcesCount(set); ++n) ids.push_back(store.GetNthResource(set, n));
    return ids;
}

TEST(CPSimpleDBResourceStorage, SetsFollowEachOtherAndListOnlyTheirStorage) {
    SimpleDB db;
    db.Create();
    CPSimpleDBResourceStorage store(*db.file);
    CPSimpleDBResourceStorage other(*db.file, 7);
    const uint32_t first = store.OpenResourceSet(kCate);
    const uint32_t second = store.OpenResourceSet(kCate);
    const uint32_t modes = store.OpenResourceSet(kMode);
    const uint32_t foreign = other.OpenResourceSet(kCate);
    Add(store, first, 30, "Loyer", "abc");
    Add(store, second, -4, "Salaire", "de");
    Add(store, first, 12, "Courses", "");
    Add(other, foreign, 30, "Ailleurs", "zz");
    Add(store, modes, 1, "Chèque", "m");
    // Both sets of the type have every resource at once, in the order of addition.
    EXPECT_EQ(Ids(store, first), (std::vector<short>{30, -4, 12}));
    EXPECT_EQ(Ids(store, second), (std::vector<short>{30, -4, 12}));
    EXPECT_EQ(Ids(store, modes), (std::vector<short>{1}));
    EXPECT_EQ(Ids(other, foreign), (std::vector<short>{30}));
    EXPECT_EQ(Bytes(store, second, 30), "abc");
    EXPECT_EQ(Bytes(other, foreign, 30), "zz");
    EXPECT_EQ(Bytes(store, first, 12), "");
    // Removed through one, gone from the other.
    store.RemoveResource(second, 30);
    EXPECT_EQ(Ids(store, first), (std::vector<short>{-4, 12}));
    EXPECT_EQ(ThrownCode([&] { Bytes(store, first, 30); }), kThrownBareCode + 1);
    // A set opened on the file again finds its storage's records in storage order.
    const uint32_t later = store.OpenResourceSet(kCate);
    EXPECT_EQ(Ids(store, later), (std::vector<short>{-4, 12}));
    for (uint32_t set : {first, second, modes, later}) store.CloseResourceSet(set);
    other.CloseResourceSet(foreign);
    db.Open();
    CPSimpleDBResourceStorage reopened(*db.file);
    const uint32_t again = reopened.OpenResourceSet(kCate);
    EXPECT_EQ(Ids(reopened, again), (std::vector<short>{-4, 12}));
    EXPECT_EQ(Bytes(reopened, again, -4), "de");
    reopened.CloseResourceSet(again);
}

TEST(CPSimpleDBResourceStorage, NamesDuplicatesAndRenames) {
    SimpleDB db;
    db.Create();
    CPSimpleDBResourceStorage store(*db.file);
    const uint32_t set = store.OpenResourceSet(kCate);
    Add(store, set, 5, "\216pargne", "1234"); // é in Mac Roman
    Add(store, set, 6, "Loisirs", "5");
    // Letter case and diacritical marks are ignored.
    EXPECT_EQ(store.GetResourceID(set, Name("EPARGNE")), 5);
    EXPECT_TRUE(store.ResourceExists(set, Name("loisirs")));
    EXPECT_FALSE(store.ResourceExists(set, Name("Loisir")));
    EXPECT_EQ(ThrownCode([&] { store.GetResourceID(set, Name("Autre")); }), kThrownBareCode + 1);
    // A duplicate id is refused and the database keeps what it had.
    const uint32_t records = db.session->GetNbOfData();
    EXPECT_EQ(ThrownCode([&] { Add(store, set, 5, "Double", "x"); }), kThrownBareCode + 2);
    EXPECT_EQ(db.session->GetNbOfData(), records);
    EXPECT_EQ(Ids(store, set), (std::vector<short>{5, 6}));
    // A rename keeps the bytes and the id; new bytes keep the name.
    store.SetResourceName(set, 5, Name("Placements"));
    EXPECT_EQ(NameOf(store, set, 5), "Placements");
    EXPECT_EQ(Bytes(store, set, 5), "1234");
    const std::string longer(700, 'L');
    store.SetResource(set, 6, CPMacIntelEncoding(), longer.data(), uint32_t(longer.size()));
    EXPECT_EQ(NameOf(store, set, 6), "Loisirs");
    EXPECT_EQ(Bytes(store, set, 6), longer);
    EXPECT_EQ(Ids(store, set), (std::vector<short>{5, 6}));
    // A fresh id is one no resource of the set has.
    const short fresh = store.GetUniqueID(set);
    EXPECT_NE(fresh, 0);
    EXPECT_FALSE(store.ResourceExists(set, fresh));
    short position = 0;
    store.AddResource(set, fresh, CPMacIntelEncoding(), Name("Neuf"), "n", 1, &position);
    EXPECT_EQ(position, 3);
    store.CloseResourceSet(set);
}

TEST(CPSimpleDBResourceStorage, TheZeroHandleAnswersNothingAndTouchesNothing) {
    SimpleDB db;
    db.Create();
    CPSimpleDBResourceStorage store(*db.file);
    unsigned char name[256] = {3, 'a', 'b', 'c'};
    CPDataEncoding encoding;
    char buffer[4] = {'k', 'k', 'k', 'k'};
    EXPECT_EQ(store.GetUniqueID(0), 0);
    EXPECT_FALSE(store.ResourceExists(0, short(1)));
    EXPECT_FALSE(store.ResourceExists(0, Name("x")));
    EXPECT_EQ(store.GetResourcesCount(0), 0);
    EXPECT_EQ(store.GetResourceSize(0, 1), 0u);
    EXPECT_EQ(store.GetNthResource(0, 1), 0);
    EXPECT_EQ(store.GetResourceID(0, Name("x")), 0);
    store.GetResourceName(0, 1, name);
    EXPECT_EQ(name[0], 0);
    store.GetResource(0, 1, encoding, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "kkkk");
    store.AddResource(0, 1, CPMacIntelEncoding(), Name("x"), "x", 1, nullptr);
    store.SetResource(0, 1, CPMacIntelEncoding(), "y", 1);
    store.SetResourceName(0, 1, Name("y"));
    store.RemoveResource(0, 1);
    store.CloseResourceSet(0);
    EXPECT_EQ(db.session->GetNbOfData(), 0u);
}

TEST(CPSimpleDBResourceStorage, ARecordOfTheTypeThatIsNoResourceIsRefused) {
    SimpleDB db;
    db.Create();
    db.Add(kCate, 20, 1);
    CPSimpleDBResourceStorage store(*db.file);
    EXPECT_EQ(ThrownCode([&] { store.OpenResourceSet(kCate); }), kCPSimpleDBNotResourceErr);
}

} // namespace

// A record written again as it stands changes nothing in the file and calls nobody;
// other bytes are written, the owner told first.
TEST(CPSimpleDBResourceStorage, ARecordWrittenAgainAsItStandsChangesNothing) {
    SimpleDB db;
    db.Create();
    CPSimpleDBResourceStorage store(*db.file);
    const uint32_t set = store.OpenResourceSet(kCate);
    Add(store, set, 5, "Loyer", "abc");
    int told = 0;
    store.SetBeforeChange([&] { ++told; });
    const CPSimpleDBEventID before = db.file->GetEventID();
    store.SetResource(set, 5, CPMacIntelEncoding(), "abc", 3);
    EXPECT_EQ(db.file->GetEventID(), before);
    EXPECT_EQ(told, 0);
    store.SetResource(set, 5, CPMacIntelEncoding(), "abd", 3);
    EXPECT_NE(db.file->GetEventID(), before);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Bytes(store, set, 5), "abd");
    store.SetBeforeChange(nullptr);
    store.CloseResourceSet(set);
}
