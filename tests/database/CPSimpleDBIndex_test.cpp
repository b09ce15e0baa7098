// Indexes of one record type: the four key kinds and the record-ordered kind, equal keys,
// exact and nearest finds, following changes, and the saved index record.
#include "core/CPCharset.h"
#include "core/CPString.h"
#include "database/CPSimpleDBIndex.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

constexpr uint32_t kPerson = CPFourCC("PERS");
constexpr uint32_t kByText = CPFourCC("text"); // ordered by the records

#pragma pack(push, 1)
struct Person {
    int32_t number = 0;
    double weight = 0;
    char name[16] = {0};
};
#pragma pack(pop)

Person MakePerson(int32_t number, double weight, const std::string& name) {
    Person p;
    p.number = number;
    p.weight = weight;
    std::memcpy(p.name, name.data(), std::min<size_t>(name.size(), 15));
    return p;
}

// Keys from the record's fields by key type; the record kind orders by the whole name.
class PersonIndex : public CPSimpleDBIndex {
public:
    PersonIndex(CPSimpleDBDataHandler& handler, uint32_t keyType, uint32_t keySize, bool load = true,
                bool save = false)
        : CPSimpleDBIndex(handler, CPFourCC("def "), keyType, keySize, load, save) {}
    CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo&, const void* data, uint32_t size) override {
        if (size < sizeof(Person)) return {};
        Person p;
        std::memcpy(&p, data, sizeof(p));
        switch (GetKeyType()) {
        case kCPSimpleDBLongKey:
            return CPSimpleDBIndexKeyValue::FromLong(p.number);
        case kCPSimpleDBRealKey:
            return CPSimpleDBIndexKeyValue::FromNum(p.weight);
        case kCPSimpleDBCharKey:
            return CPSimpleDBIndexKeyValue::FromChars(p.name, strnlen(p.name, sizeof(p.name)));
        case kCPSimpleDBCustomKey: {
            // The number's bytes, big-endian, so that byte order is number order (unsigned).
            const uint32_t big = CPSimpleDBSwap32(uint32_t(p.number));
            return CPSimpleDBIndexKeyValue::FromChars(reinterpret_cast<const char*>(&big), 4);
        }
        default:
            return {};
        }
    }
    int32_t CompareKeys(const CPSimpleDBIndexKeyValue& a, const CPSimpleDBIndexKeyValue& b) override {
        return std::memcmp(a.Bytes(), b.Bytes(), GetKeySize());
    }
    int32_t CompareData(CPSimpleDBDataID, const void* a, uint32_t, CPSimpleDBDataID, const void* b,
                        uint32_t) override {
        return std::strncmp(static_cast<const Person*>(a)->name, static_cast<const Person*>(b)->name, 16);
    }
    int32_t SearchData(const void* probe, uint32_t, const void* b, uint32_t) override {
        return CompareData(0, probe, 0, 0, b, 0);
    }
};

struct IndexDB : SimpleDB {
    std::unique_ptr<CPSimpleDBDataHandler> handler;
    void Make() {
        Create();
        handler = std::make_unique<CPSimpleDBDataHandler>(*file, kPerson, kCPSimpleDBBinaryFormat, 0);
    }
    void Reopen() {
        handler.reset();
        Open();
        handler = std::make_unique<CPSimpleDBDataHandler>(*file, kPerson, kCPSimpleDBBinaryFormat, 0);
    }
    uint32_t AddPerson(const Person& p, CPSimpleDBDataID id = 0) {
        CPSimpleDBDataInfo info(kPerson, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        handler->AddData(&info, CPMacIntelEncoding(), &p, sizeof(p), &refnum, id);
        return info.dataID;
    }
    void ModifyPerson(uint32_t id, const Person& p) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(handler->GetDataRefnum(id, &info, &refnum));
        handler->ModifyData(refnum, &info, CPMacIntelEncoding(), &p, sizeof(p), &refnum);
    }
    void DeletePerson(uint32_t id) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(handler->GetDataRefnum(id, &info, &refnum));
        handler->DeleteData(refnum, info);
    }
};

std::vector<uint32_t> Ids(CPSimpleDBIndex& index) {
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < index.GetCount(); ++i) ids.push_back(index.GetItem(i).dataID);
    return ids;
}

struct Found {
    bool found;
    uint32_t id;
    bool exact;
};

Found FindPerson(CPSimpleDBIndex& index, const Person& probe) {
    Found f{false, 0, false};
    f.found = index.Find(&probe, sizeof(probe), &f.id, &f.exact);
    return f;
}

TEST(CPSimpleDBIndex, KeySizesKept) {
    IndexDB db;
    db.Make();
    struct Case {
        uint32_t keyType;
        uint32_t asked;
        uint32_t kept;
    };
    const Case cases[] = {{kCPSimpleDBCharKey, 0, 8}, {kCPSimpleDBCharKey, 9, 8}, {kCPSimpleDBCharKey, 5, 5},
                          {kCPSimpleDBCustomKey, 0, 8}, {kCPSimpleDBCustomKey, 3, 3}, {kCPSimpleDBLongKey, 2, 4},
                          {kCPSimpleDBRealKey, 3, 8}, {kByText, 1, 8}};
    for (const Case& c : cases) {
        PersonIndex index(*db.handler, c.keyType, c.asked);
        EXPECT_EQ(index.GetKeySize(), c.kept) << CPDataTypeString(c.keyType).Chars() << " " << c.asked;
        EXPECT_EQ(index.GetType(), kPerson);
    }
}

// Each kind orders the same records its own way; equal keys go by data id.
TEST(CPSimpleDBIndex, EachKeyKindOrdersTheRecords) {
    IndexDB db;
    db.Make();
    const uint32_t a = db.AddPerson(MakePerson(2000000000, 80.5, "Martin"));
    const uint32_t b = db.AddPerson(MakePerson(-2000000000, 61.0, "Marti"));
    const uint32_t c = db.AddPerson(MakePerson(7, -3.25, "\x83mile")); // É in Mac Roman
    const uint32_t d = db.AddPerson(MakePerson(7, 80.5, "adam"));
    struct Case {
        uint32_t keyType;
        uint32_t keySize;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {kCPSimpleDBLongKey, 4, {b, c, d, a}},
        {kCPSimpleDBRealKey, 8, {c, b, a, d}},
        // Five characters kept: "Martin" and "Marti" are equal, and go by id.
        {kCPSimpleDBCharKey, 5, {d, c, a, b}},
        {kCPSimpleDBCharKey, 8, {d, c, b, a}},
        // Unsigned big-endian bytes: the negative number last.
        {kCPSimpleDBCustomKey, 4, {c, d, a, b}},
        // Bytes as unsigned: the Mac Roman capital after every ASCII letter.
        {kByText, 8, {b, a, d, c}},
    };
    for (const Case& k : cases) {
        PersonIndex index(*db.handler, k.keyType, k.keySize);
        EXPECT_EQ(Ids(index), k.order) << CPDataTypeString(k.keyType).Chars() << " " << k.keySize;
    }
}

TEST(CPSimpleDBIndex, FindsExactAndNearest) {
    IndexDB db;
    db.Make();
    PersonIndex empty(*db.handler, kCPSimpleDBLongKey, 4);
    EXPECT_FALSE(FindPerson(empty, MakePerson(1, 0, "")).found);

    const uint32_t ten = db.AddPerson(MakePerson(10, 0, "Dupont"));
    const uint32_t twenty = db.AddPerson(MakePerson(20, 0, "Durand"));
    const uint32_t twentyToo = db.AddPerson(MakePerson(20, 0, "Durand"));
    struct Case {
        uint32_t keyType;
        Person probe;
        Found expected;
    };
    const Case cases[] = {
        {kCPSimpleDBLongKey, MakePerson(5, 0, ""), {true, ten, false}},
        {kCPSimpleDBLongKey, MakePerson(10, 0, ""), {true, ten, true}},
        {kCPSimpleDBLongKey, MakePerson(15, 0, ""), {true, twenty, false}},
        // The first of equal keys.
        {kCPSimpleDBLongKey, MakePerson(20, 0, ""), {true, twenty, true}},
        {kCPSimpleDBLongKey, MakePerson(21, 0, ""), {false, 0, false}},
        {kCPSimpleDBCharKey, MakePerson(0, 0, "Dur"), {true, twenty, false}},
        {kCPSimpleDBCharKey, MakePerson(0, 0, "durand"), {true, twenty, false}},
        {kCPSimpleDBCharKey, MakePerson(0, 0, "Durand"), {true, twenty, true}},
        {kCPSimpleDBCharKey, MakePerson(0, 0, "E"), {false, 0, false}},
        {kByText, MakePerson(0, 0, "Dupont"), {true, ten, true}},
        {kByText, MakePerson(0, 0, "Dupond"), {true, ten, false}},
        {kByText, MakePerson(0, 0, "Zola"), {false, 0, false}},
    };
    for (const Case& c : cases) {
        PersonIndex index(*db.handler, c.keyType, 8);
        const Found f = FindPerson(index, c.probe);
        EXPECT_EQ(f.found, c.expected.found) << c.probe.name << c.probe.number;
        if (!c.expected.found) continue;
        EXPECT_EQ(f.id, c.expected.id) << c.probe.name << c.probe.number;
        EXPECT_EQ(f.exact, c.expected.exact) << c.probe.name << c.probe.number;
    }
    (void)twentyToo;
}

// Random adds, modifies and deletes, with many equal keys: the followed index is always
// the one a rebuild makes, and each change removed its own record's item.
TEST(CPSimpleDBIndex, FollowsChangesLikeARebuild) {
    IndexDB db;
    db.Make();
    PersonIndex byNumber(*db.handler, kCPSimpleDBLongKey, 4);
    PersonIndex byName(*db.handler, kCPSimpleDBCharKey, 3);
    PersonIndex byText(*db.handler, kByText, 8);
    std::mt19937 random(7);
    const char* names[] = {"Aude", "Audrey", "Bernard", "bernadette", "\x83lise", "Zo\x8E"};
    std::vector<uint32_t> ids;
    for (int step = 0; step < 400; ++step) {
        const Person p = MakePerson(int32_t(random() % 9) - 4, 0, names[random() % 6]);
        const unsigned what = ids.empty() ? 0 : random() % 3;
        if (what == 0) {
            ids.push_back(db.AddPerson(p));
        } else if (what == 1) {
            db.ModifyPerson(ids[random() % ids.size()], p);
        } else {
            const size_t at = random() % ids.size();
            db.DeletePerson(ids[at]);
            ids.erase(ids.begin() + ptrdiff_t(at));
        }
    }
    for (PersonIndex* index : {&byNumber, &byName, &byText}) {
        const std::vector<uint32_t> followed = Ids(*index);
        index->Rebuild();
        EXPECT_EQ(followed, Ids(*index)) << CPDataTypeString(index->GetKeyType()).Chars();
        std::vector<uint32_t> sorted = followed, live = ids;
        std::sort(sorted.begin(), sorted.end());
        std::sort(live.begin(), live.end());
        EXPECT_EQ(sorted, live);
    }
}

TEST(CPSimpleDBIndex, ChangeOfARecordMissingFromTheIndexRebuilds) {
    IndexDB db;
    db.Make();
    const uint32_t a = db.AddPerson(MakePerson(3, 0, "a"));
    const uint32_t b = db.AddPerson(MakePerson(1, 0, "b"));
    const uint32_t c = db.AddPerson(MakePerson(2, 0, "c"));
    PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4, false);
    EXPECT_EQ(index.GetCount(), 0u);
    db.DeletePerson(a);
    EXPECT_EQ(Ids(index), (std::vector<uint32_t>{b, c}));
}

TEST(CPSimpleDBIndex, SavedIndexIsReadOnlyWhenCurrent) {
    IndexDB db;
    db.Make();
    for (int32_t i = 0; i < 50; ++i) db.AddPerson(MakePerson((i * 37) % 50, 0, "x"));
    std::vector<uint32_t> expected;
    {
        PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4, true, true);
        EXPECT_FALSE(index.WasLoaded());
        expected = Ids(index);
    }
    db.Reopen();
    {
        PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4, true, true);
        EXPECT_TRUE(index.WasLoaded());
        EXPECT_EQ(Ids(index), expected);
        // The saved index is not a record of its type, and not a logged change.
        EXPECT_EQ(db.Ids(kPerson).size(), 50u);
    }
    // A change made without the index: the saved one is stale and is rebuilt.
    const uint32_t added = db.AddPerson(MakePerson(-1, 0, "y"));
    db.Reopen();
    PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4, true, false);
    EXPECT_FALSE(index.WasLoaded());
    ASSERT_FALSE(Ids(index).empty());
    EXPECT_EQ(Ids(index).front(), added);
}

// A saved index record as a host of the other byte order writes it.
void AddSavedIndex(IndexDB& db, const std::vector<std::pair<uint32_t, int32_t>>& items, bool bigEndian,
                   uint32_t keySize = 4) {
    CPSimpleDBDataIndexInfo info(kPerson, CPFourCC("def "), kCPSimpleDBLongKey, keySize, db.file->GetEventID());
    std::vector<uint8_t> bytes;
    for (const auto& [id, key] : items) {
        const uint32_t storedID = bigEndian ? CPSimpleDBSwap32(id) : id;
        const uint32_t storedKey = bigEndian ? CPSimpleDBSwap32(uint32_t(key)) : uint32_t(key);
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&storedID),
                     reinterpret_cast<const uint8_t*>(&storedID) + 4);
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&storedKey),
                     reinterpret_cast<const uint8_t*>(&storedKey) + 4);
    }
    CPSimpleDBDataInfo record(kCPSimpleDBIndexType, kCPSimpleDBIndexFormat, 0);
    uint32_t refnum = 0;
    const CPDataEncoding encoding = bigEndian ? CPDataEncoding(CPMacPowerPCEncoding()) : CPMacIntelEncoding();
    db.session->AddIndex(&record, info, encoding, bytes.data(), uint32_t(bytes.size()), &refnum);
}

TEST(CPSimpleDBIndex, SavedIndexOfTheOtherByteOrderIsConverted) {
    IndexDB db;
    db.Make();
    const uint32_t a = db.AddPerson(MakePerson(-5, 0, "a"));
    const uint32_t b = db.AddPerson(MakePerson(70000, 0, "b"));
    AddSavedIndex(db, {{a, -5}, {b, 70000}}, true);
    PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4);
    ASSERT_TRUE(index.WasLoaded());
    ASSERT_EQ(index.GetCount(), 2u);
    EXPECT_EQ(index.GetItem(0).dataID, a);
    EXPECT_EQ(index.GetItem(0).GetLong(), -5);
    EXPECT_EQ(index.GetItem(1).dataID, b);
    EXPECT_EQ(index.GetItem(1).GetLong(), 70000);

    // "char" keys come from Windows-1252 back to Mac Roman.
    CPSimpleDBIndexItem item(CPSimpleDBSwap32(9), CPSimpleDBIndexKeyValue::FromChars("\xC9t\xE9", 3));
    item.Swap(kCPSimpleDBCharKey, 3, false);
    EXPECT_EQ(item.dataID, 9u);
    EXPECT_EQ(uint8_t(item.GetChar()[0]), CPWinToMac(0xC9));
    EXPECT_EQ(uint8_t(item.GetChar()[2]), CPWinToMac(0xE9));
}

TEST(CPSimpleDBIndex, DamagedSavedIndexIsRefusedAndRebuilt) {
    IndexDB db;
    db.Make();
    const uint32_t a = db.AddPerson(MakePerson(1, 0, "a"));
    const uint32_t b = db.AddPerson(MakePerson(2, 0, "b"));
    // Out of order: the binary search would go astray.
    AddSavedIndex(db, {{b, 2}, {a, 1}}, false);
    PersonIndex index(*db.handler, kCPSimpleDBLongKey, 4, false);
    CPSimpleDBDataIndexInfo info(kPerson, CPFourCC("def "), 0, 0, 0);
    uint32_t refnum = 0;
    ASSERT_TRUE(db.session->FindIndex(&info, nullptr, &refnum));
    EXPECT_EQ(ThrownCode([&] { index.Load(refnum); }), kCPSimpleDBBadIndexErr);
    index.Load();
    EXPECT_FALSE(index.WasLoaded());
    EXPECT_EQ(Ids(index), (std::vector<uint32_t>{a, b}));

    // A size that is not a whole number of items, and a record of another format.
    CPSimpleDBDataInfo record;
    db.session->GetIndexInfos(refnum, nullptr, nullptr, &record);
    CPSimpleDBDataIndexInfo stored;
    db.session->GetIndexInfos(refnum, &stored, nullptr, nullptr);
    const uint8_t seven[7] = {1, 0, 0, 0, 1, 0, 0};
    db.session->ModifyIndex(refnum, &record, stored, CPMacIntelEncoding(), seven, 7, &refnum);
    EXPECT_EQ(ThrownCode([&] { index.Load(refnum); }), kCPSimpleDBBadIndexErr);
    CPSimpleDBDataInfo other(kCPSimpleDBIndexType, kCPSimpleDBBinaryFormat, 0);
    uint32_t otherRefnum = 0;
    db.session->AddIndex(&other, stored, CPMacIntelEncoding(), seven, 0, &otherRefnum);
    EXPECT_EQ(ThrownCode([&] { index.Load(otherRefnum); }), kCPSimpleDBBadIndexErr);
}

} // namespace
