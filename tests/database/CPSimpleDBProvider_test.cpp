#include "database/CPSimpleDBProvider.h"

#include "core/CPStream.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Records what it is told.
struct Listener : CPSimpleDBSession {
    Listener(CPSimpleDBDataProvider& p, std::string& log, std::string tag, uint32_t type = 0)
        : CPSimpleDBSession(p), log(log), tag(std::move(tag)), type(type) {}
    bool IsConcerned(const CPSimpleDBDataInfo& info) override { return type == 0 || info.type == type; }
    void DataAdded(const CPSimpleDBDataInfo& info, uint32_t, const void*, uint32_t, bool local) override {
        log += tag + "+" + std::to_string(info.dataID) + (local ? "" : "r") + " ";
        if (closeOnAdd) CloseSession();
    }
    void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t, const void*, uint32_t, bool) override {
        log += tag + "-" + std::to_string(info.dataID) + " ";
    }
    std::string& log;
    std::string tag;
    uint32_t type;
    bool closeOnAdd = false;
};

TEST(CPSimpleDBProvider, ChangesReachTheConcernedSessionsInOrder) {
    SimpleDB db;
    db.Create();
    std::string log;
    Listener all(*db.file, log, "all");
    Listener onlyB(*db.file, log, "B", kTypeB);
    Listener last(*db.file, log, "last");
    all.closeOnAdd = true; // leaves during the first notification: the others are still told
    db.Add(kTypeA, 1, 1);
    uint32_t refnum = 0;
    const CPSimpleDBDataInfo b = db.Add(kTypeB, 1, 1, &refnum);
    db.session->DeleteData(refnum, b);
    EXPECT_EQ(log, "all+1 last+1 B+2 last+2 B-2 last-2 ");
}

TEST(CPSimpleDBProvider, StationNumberOfASession) {
    SimpleDB db;
    db.Create();
    db.file->SetNoBase(4);
    EXPECT_EQ(CPSimpleDBSession(*db.file).GetNoBase(), 4u);
    EXPECT_EQ(CPSimpleDBSession(*db.file, 7).GetNoBase(), 7u);
    {
        CPSimpleDBSession never(*db.file, 0, false);
        EXPECT_EQ(db.file->GetSessions().size(), 1u);
    }
    EXPECT_EQ(db.file->GetSessions().size(), 1u);
}

TEST(CPSimpleDBProvider, FastAddsNestAndCloseInReverseOrder) {
    SimpleDB db;
    db.Create();
    CPSimpleDBFastAdd outer(*db.session);
    {
        CPSimpleDBFastAdd inner(*db.session);
        EXPECT_EQ(ThrownCode([&] { db.session->CloseFastAdd(1); }), kCPSimpleDBFastAddErr);
        EXPECT_TRUE(db.file->FastAdd());
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        inner.AddData(&info, CPMacIntelEncoding(), "abc", 3, &refnum);
        EXPECT_EQ(refnum, 1u);
    }
    EXPECT_TRUE(db.file->FastAdd());
    EXPECT_EQ(ThrownCode([&] { CPSimpleDBDataIterator it(*db.session, 0); db.file->CloseFastScan(*db.session, 5); }),
              kCPSimpleDBFastScanErr);
}

// Refuses deletions of records of access domain 7.
struct GuardedFile : CPSimpleDBFile {
    using CPSimpleDBFile::CPSimpleDBFile;
    bool ActionAllowed(CPSimpleDBSession&, uint32_t, uint32_t access, uint32_t action, void*, void*) override {
        actions += std::to_string(action) + " ";
        return !(access == 7 && action == kCPSimpleDBActionDelete);
    }
    std::string actions;
};

TEST(CPSimpleDBProvider, PermissionHookGuardsEveryAccess) {
    TempFolder folder;
    GuardedFile file(folder.Spec("g.db"));
    file.Create(kTestCreator, kTestFileType, "test", 1, false);
    CPSimpleDBSession session(file);
    CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
    info.access = 7;
    uint32_t refnum = 0;
    session.AddData(&info, CPMacIntelEncoding(), "abc", 3, &refnum);
    char bytes[3];
    session.GetData(refnum, &info, nullptr, bytes, 3);
    session.ModifyData(refnum, &info, CPMacIntelEncoding(), "xyz", 3, &refnum);
    EXPECT_EQ(ThrownCode([&] { session.DeleteData(refnum, info); }), kCPSimpleDBRefusedErr);
    EXPECT_EQ(file.actions, "1801 " + std::to_string(kCPSimpleDBActionGet) + " 1802 1803 ");
    EXPECT_EQ(session.GetNbOfData(), 1u);
}

// Keeps a record of two 32-bit numbers, stored big-endian and, in the stream form, with
// a length before them.
struct PairHandler : CPSimpleDBDataHandler {
    PairHandler(CPSimpleDBDataProvider& p, uint32_t format) : CPSimpleDBDataHandler(p, kTypeB, format, 1) {}
    void EncodeData(const CPSimpleDBDataInfo&, void* data, uint32_t size, const CPDataEncoding& e) override {
        Swap(data, size, e);
    }
    void DecodeData(const CPSimpleDBDataInfo&, void* data, uint32_t size, const CPDataEncoding& e) override {
        Swap(data, size, e);
    }
    void DataToStream(const CPSimpleDBDataInfo& info, const void* data, uint32_t size, const CPDataEncoding& e,
                      CPStream& stream) override {
        stream.WriteLong(size);
        CPSimpleDBDataHandler::DataToStream(info, data, size, e, stream);
    }
    void StreamToData(const CPSimpleDBDataInfo& info, CPStream& stream, const CPDataEncoding& e, Handle h) override {
        uint32_t size = 0;
        stream.ReadLong(size);
        CPSimpleDBDataHandler::StreamToData(info, stream, e, h);
    }
    void DataAdded(const CPSimpleDBDataInfo& info, uint32_t, const void* data, uint32_t size, bool local) override {
        seen = HostForm(info, data, size, local);
    }
    static void Swap(void* data, uint32_t size, const CPDataEncoding& e) {
        if (!CPNeedByteSwapping(e)) return;
        for (uint32_t i = 0; i + 4 <= size; i += 4) {
            uint32_t v;
            std::memcpy(&v, static_cast<char*>(data) + i, 4);
            v = __builtin_bswap32(v);
            std::memcpy(static_cast<char*>(data) + i, &v, 4);
        }
    }
    std::vector<uint8_t> seen;
};

TEST(CPSimpleDBProvider, DataHandlersStoreInTheirFormAndGiveHostFormBack) {
    for (uint32_t format : {kCPSimpleDBBinaryFormat, kCPSimpleDBStreamFormat}) {
        SCOPED_TRACE(format == kCPSimpleDBStreamFormat ? "stream" : "binary");
        SimpleDB db;
        db.Create();
        PairHandler handler(*db.file, format);
        const uint32_t pair[2] = {0x01020304, 5};
        CPSimpleDBDataInfo info(handler);
        EXPECT_EQ(info.GetVersion(), 1u);
        uint32_t refnum = 0;
        handler.AddData(&info, CPMacPowerPCEncoding(), pair, 8, &refnum);
        EXPECT_EQ(pair[0], 0x01020304u) << "the caller's record is not touched";
        // Stored: big-endian, after a length in the stream form.
        std::vector<uint8_t> stored(db.session->GetDataSize(refnum));
        db.session->GetData(refnum, &info, nullptr, stored.data(), uint32_t(stored.size()));
        const size_t at = format == kCPSimpleDBStreamFormat ? 4 : 0;
        EXPECT_EQ(stored.size(), at + 8);
        EXPECT_EQ(stored[at], 0x01);
        uint32_t back[2] = {};
        CPDataEncoding encoding;
        EXPECT_EQ(handler.GetDataSize(refnum), format == kCPSimpleDBStreamFormat ? 8u : 8u);
        handler.GetData(refnum, &info, &encoding, back, 8);
        EXPECT_EQ(back[0], 0x01020304u);
        EXPECT_EQ(back[1], 5u);
        EXPECT_EQ(encoding.integerEncoding, kCPBigEndianEncoding);
        ASSERT_EQ(handler.seen.size(), format == kCPSimpleDBStreamFormat ? 12u : 8u)
            << "local changes are not read from the stream again";
        CPSimpleDBDataInfo first;
        EXPECT_TRUE(handler.GetFirstData(&first, &refnum));
        EXPECT_EQ(first.type, kTypeB);
    }
}

TEST(CPSimpleDBProvider, ResourceRecords) {
    SimpleDB db;
    db.Create();
    const unsigned char name[] = {4, 0x8E, 't', 'e', 's'}; // "étes" in Mac Roman
    for (int16_t id : {int16_t(128), int16_t(-5)}) {
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBResourceFormat, 0);
        info.belongsTo = 9;
        CPSimpleDBDataResInfo res(9, id, id == 128 ? name : nullptr);
        uint32_t refnum = 0;
        db.session->AddResource(&info, &res, CPWindowsEncoding(), "payload", 7, &refnum);
    }
    uint32_t refnum = 0;
    CPSimpleDBDataResInfo found;
    EXPECT_TRUE(db.file->ResourceIDExists(*db.session, 9, kTypeA, int16_t(-5), &refnum, &found));
    EXPECT_FALSE(db.file->ResourceIDExists(*db.session, 8, kTypeA, int16_t(-5), &refnum, &found));
    const unsigned char plain[] = {4, 'E', 'T', 'E', 'S'};
    ASSERT_TRUE(db.file->ResourceIDExists(*db.session, 9, kTypeA, plain, &refnum, &found))
        << "case and accents are ignored";
    EXPECT_EQ(found.resID, 128);
    EXPECT_EQ(found.name[1], 0x8E) << "the name comes back in Mac Roman";
    char data[16] = {};
    uint32_t size = 0;
    db.session->GetResourceInfos(refnum, nullptr, &found, nullptr, &size);
    EXPECT_EQ(size, 7u);
    db.session->GetResource(refnum, nullptr, &found, nullptr, data, sizeof data);
    EXPECT_STREQ(data, "payload");
    const int16_t fresh = db.file->GetNewResourceID(*db.session, 9, kTypeA);
    EXPECT_NE(fresh, 0);
    EXPECT_FALSE(db.file->ResourceIDExists(*db.session, 9, kTypeA, fresh, nullptr, nullptr));
    uint32_t plainRefnum = 0;
    db.Add(kTypeA, 3, 1, &plainRefnum);
    EXPECT_EQ(ThrownCode([&] { db.session->GetResourceInfos(plainRefnum, nullptr, &found, nullptr, &size); }),
              kCPSimpleDBNotResourceErr);
}

TEST(CPSimpleDBProvider, IndexRecords) {
    SimpleDB db;
    db.Create();
    const uint8_t items[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CPSimpleDBDataInfo info(kCPSimpleDBIndexType, kCPSimpleDBIndexFormat, 0);
    uint32_t refnum = 0;
    db.session->AddIndex(&info, CPSimpleDBDataIndexInfo(kTypeA, CPFourCC("date"), CPFourCC("long"), 4, 3),
                         CPMacPowerPCEncoding(), items, 12, &refnum);
    EXPECT_EQ(info.flags & (kCPSimpleDBNotLoggedBit | kCPSimpleDBIndexBit), 0x30u);
    CPSimpleDBDataIndexInfo wanted(kTypeA, CPFourCC("date"), CPFourCC("real"), 8, 0);
    CPSimpleDBDataID id = 0;
    uint32_t at = 0;
    ASSERT_TRUE(db.session->FindIndex(&wanted, &id, &at)) << "key type and size are not compared";
    EXPECT_EQ(wanted.keySize, 4u);
    EXPECT_EQ(wanted.eventID, 3u);
    uint8_t back[13];
    EXPECT_EQ(ThrownCode([&] { db.session->GetIndex(at, &info, &wanted, nullptr, back, 12); }), kNothingThrown);
    EXPECT_EQ(back[11], 12);
    EXPECT_EQ(ThrownCode([&] { db.session->GetIndex(at, &info, &wanted, nullptr, back, 13); }),
              kCPSimpleDBTooMuchAskedErr);
    uint32_t plain = 0;
    db.Add(kTypeA, 30, 1, &plain);
    EXPECT_EQ(ThrownCode([&] { db.session->GetIndexInfos(plain, &wanted, nullptr, nullptr); }), kCPSimpleDBNotIndexErr);
    const CPSimpleDBEventID before = db.file->GetEventID();
    db.session->SetIndexInfos(at, CPSimpleDBDataIndexInfo(kTypeA, CPFourCC("date"), CPFourCC("long"), 4, 9), &info);
    EXPECT_EQ(db.file->GetEventID(), before) << "index records are not counted as changes";
    ASSERT_TRUE(db.session->FindIndex(&wanted, &id, &at));
    EXPECT_EQ(wanted.eventID, 9u);
}

} // namespace
