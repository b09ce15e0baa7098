// Changes carried between databases: a master and its replica both ways, and a
// broadcaster's update stream into mirrors.
#include "core/CPStream.h"
#include "database/CPSimpleDBFormat.h"
#include "database/CPSimpleDBSynchronizer.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <random>

namespace {

using Records = std::map<uint32_t, std::vector<uint8_t>>;

// One database of the folder, its log running.
struct Base {
    const TempFolder& folder;
    std::string name;
    std::unique_ptr<CPSimpleDBFile> file;
    std::unique_ptr<CPSimpleDBSession> session;

    Base(const TempFolder& folder, std::string name) : folder(folder), name(std::move(name)) {}
    FSSpec Spec() const { return folder.Spec(name); }
    void Create() {
        file = std::make_unique<CPSimpleDBFile>(Spec());
        file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
        file->StartEventLog();
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Open() {
        Close();
        file = std::make_unique<CPSimpleDBFile>(Spec());
        file->Open(1, false, false);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
    void Close() {
        session.reset();
        file.reset();
    }
    std::string LogName() const {
        FSSpec log;
        CPSimpleDBFile::GetEventLogFileSpec(Spec(), &log);
        return std::string(reinterpret_cast<const char*>(log.name + 1), log.name[0]);
    }
    // A copy of this database and its log under another name, opened.
    std::unique_ptr<Base> CopyAs(const std::string& other) {
        Close();
        auto copy = std::make_unique<Base>(folder, other);
        folder.Write(other, folder.Read(name));
        folder.Write(copy->LogName(), folder.Read(LogName()));
        Open();
        copy->Open();
        return copy;
    }
    uint32_t Add(const std::string& text, uint32_t type = kTypeA) {
        CPSimpleDBDataInfo info(type, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session->AddData(&info, CPMacIntelEncoding(), text.data(), uint32_t(text.size()), &refnum);
        return info.dataID;
    }
    void Modify(uint32_t id, const std::string& text) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session->GetDataRefnum(id, &info, &refnum));
        session->ModifyData(refnum, &info, CPMacIntelEncoding(), text.data(), uint32_t(text.size()), &refnum);
    }
    void Delete(uint32_t id) {
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session->GetDataRefnum(id, &info, &refnum));
        session->DeleteData(refnum, info);
    }
    Records Contents() {
        Records out;
        CPSimpleDBDataIterator it(*session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            std::vector<uint8_t> bytes(session->GetDataSize(refnum));
            session->GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
            out[info.dataID] = bytes;
        }
        return out;
    }
    std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (const auto& [id, bytes] : Contents()) ids.push_back(id);
        return ids;
    }
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct Pair {
    TempFolder folder;
    Base master{folder, "Maitre.cpt"};
    std::unique_ptr<Base> replica;
    Pair() {
        master.Create();
        for (int i = 0; i < 5; ++i) master.Add("depart " + std::to_string(i));
        replica = master.CopyAs("Replique.cpt");
        replica->file->SetNoBase(2);
        // A session takes its station number when it is made.
        replica->session = std::make_unique<CPSimpleDBSession>(*replica->file);
        replica->file->InitiateSynchronisation(master.file->GetNoBase());
    }
    void Synchronize() {
        CPSimpleDBSynchronizer sync(*master.file, *replica->file);
        sync.Synchronize();
    }
};

TEST(CPSimpleDBSynchronizer, GeneratedEditsOnBothSidesEndEqual) {
    Pair pair;
    std::mt19937 random(5);
    for (int round = 0; round < 8; ++round) {
        for (Base* side : {&pair.master, pair.replica.get()}) {
            for (int edit = 0; edit < 12; ++edit) {
                const std::vector<uint32_t> ids = side->Ids();
                const unsigned what = ids.empty() ? 0 : random() % 3;
                const std::string text = "r" + std::to_string(round) + " e" + std::to_string(edit) +
                                         std::string(random() % 300, char('a' + random() % 26));
                if (what == 0)
                    side->Add(text);
                else if (what == 1)
                    side->Modify(ids[random() % ids.size()], text);
                else
                    side->Delete(ids[random() % ids.size()]);
            }
        }
        ASSERT_EQ(ThrownCode([&] { pair.Synchronize(); }), kNothingThrown) << "round " << round;
        const Records master = pair.master.Contents();
        ASSERT_TRUE(master == pair.replica->Contents()) << "round " << round;
        // Nothing new: nothing moves, and the sides stay equal.
        const CPSimpleDBEventID masterEvents = pair.master.file->GetEventID();
        pair.Synchronize();
        EXPECT_EQ(pair.master.file->GetEventID(), masterEvents);
        EXPECT_TRUE(master == pair.replica->Contents());
    }
}

TEST(CPSimpleDBSynchronizer, ConflictsKeepTheMastersVersion) {
    Pair pair;
    const std::vector<uint32_t> ids = pair.master.Ids();
    pair.master.Modify(ids[0], "master");
    pair.replica->Modify(ids[0], "replica");
    pair.master.Modify(ids[1], "master kept");
    pair.replica->Delete(ids[1]);
    pair.master.Delete(ids[2]);
    pair.replica->Modify(ids[2], "lost");
    pair.master.Delete(ids[3]);
    pair.replica->Delete(ids[3]);
    const uint32_t added = pair.replica->Add("from the replica");
    pair.Synchronize();
    const Records master = pair.master.Contents();
    EXPECT_TRUE(master == pair.replica->Contents());
    EXPECT_EQ(master.at(ids[0]), Bytes("master"));
    EXPECT_EQ(master.at(ids[1]), Bytes("master kept"));
    EXPECT_EQ(master.count(ids[2]), 0u);
    EXPECT_EQ(master.count(ids[3]), 0u);
    EXPECT_EQ(master.at(added), Bytes("from the replica"));

    // The replica records the master's newest event; a side with no new event keeps
    // its last exchanged id.
    pair.master.Add("one more");
    pair.Synchronize();
    CPSimpleDBEventID masterLast = 0, replicaLast = 0;
    pair.replica->file->GetLastSynchroEventID(1, &masterLast, &replicaLast);
    EXPECT_EQ(masterLast, pair.master.file->GetEventID());
    pair.Synchronize();
    CPSimpleDBEventID masterAfter = 0;
    pair.replica->file->GetLastSynchroEventID(1, &masterAfter, nullptr);
    EXPECT_EQ(masterAfter, masterLast);
}

TEST(CPSimpleDBSynchronizer, OtherBaseOrSameStationIsRefused) {
    Pair pair;
    TempFolder other;
    Base stranger(other, "Autre.cpt");
    stranger.Create();
    CPSimpleDBSynchronizer withStranger(*pair.master.file, *stranger.file);
    EXPECT_EQ(ThrownCode([&] { withStranger.Synchronize(); }), kCPSimpleDBSynchroOtherBaseErr);
    CPSimpleDBSynchronizer withItself(*pair.master.file, *pair.master.file);
    EXPECT_EQ(ThrownCode([&] { withItself.Synchronize(); }), kCPSimpleDBSynchroOwnBaseErr);
    // A replica of another master.
    CPSimpleDBSynchronizer reversed(*pair.replica->file, *pair.master.file);
    EXPECT_EQ(ThrownCode([&] { reversed.Synchronize(); }), kCPSimpleDBSynchroOtherMasterErr);
}

// Bases made one after the other, within the same tick, still have identities of their
// own: the refusal above rests on them.
TEST(CPSimpleDBSynchronizer, BasesMadeInOneTickAreToldApart) {
    std::set<uint32_t> ids;
    for (int i = 0; i < 64; ++i) ids.insert(CPSimpleDBHeader().baseID);
    EXPECT_EQ(ids.size(), 64u);
}

// ---- update streams

const unsigned char kName[] = {6, 'c', 'a', 'i', 's', 's', 'e'};

struct Mirrored {
    TempFolder folder;
    Base master{folder, "Maitre.cpt"};
    std::unique_ptr<Base> mirror;
    CPHandleStream stream;
    // The mirror is made before the master holds anything; its first records come in the
    // first update.
    Mirrored() {
        master.Create();
        const uint32_t key = master.file->GetBroadcastKey();
        mirror = master.CopyAs("Miroir.cpt");
        mirror->file->SetListeningKey(key);
        for (int i = 0; i < 3; ++i) master.Add("depart " + std::to_string(i));
        Broadcast();
        Listen(0);
    }
    void Broadcast() {
        CPSimpleDBUpdateBroadcaster broadcaster(*master.file, stream, kName, 7);
        stream.SetMarker(0, kCPFromEnd);
        broadcaster.BroadcastLastUpdates();
    }
    void Listen(int32_t from) {
        stream.SetMarker(from, kCPFromStart);
        CPSimpleDBUpdateListener listener(stream, *mirror->file);
        listener.ListenLastUpdates();
    }
};

TEST(CPSimpleDBUpdate, MirrorAppliesEachChangeOnce) {
    Mirrored m;
    EXPECT_TRUE(m.master.Contents() == m.mirror->Contents());
    const std::vector<uint32_t> ids = m.master.Ids();
    ASSERT_EQ(ids.size(), 3u);
    m.master.Add("nouveau");
    m.master.Modify(ids[0], "change");
    m.master.Delete(ids[1]);
    const int32_t first = m.stream.GetLength();
    m.Broadcast();
    CPSimpleDBUpdateHeader header;
    m.stream.SetMarker(first, kCPFromStart);
    m.stream.ReadData(&header, int32_t(sizeof(header)));
    EXPECT_EQ(header.count, 3u);
    EXPECT_EQ(header.index, 1u);
    EXPECT_EQ(header.kind, 7u);
    EXPECT_EQ(header.name[0], 6);
    EXPECT_EQ(header.newestEventID, m.master.file->GetEventID());

    m.Listen(first);
    EXPECT_TRUE(m.master.Contents() == m.mirror->Contents());
    // The same update again: refused by its index, nothing applied twice.
    const CPSimpleDBEventID events = m.mirror->file->GetEventID();
    EXPECT_EQ(ThrownCode([&] { m.Listen(first); }), kCPSimpleDBUpdateIndexErr);
    EXPECT_EQ(m.mirror->file->GetEventID(), events);

    // A broadcast with nothing new still counts an update; the next one follows it.
    const int32_t second = m.stream.GetLength();
    m.Broadcast();
    const int32_t third = m.stream.GetLength();
    EXPECT_EQ(third - second, int32_t(sizeof(CPSimpleDBUpdateHeader)));
    m.master.Modify(ids[2], "encore");
    m.Broadcast();
    m.Listen(second);
    m.Listen(third);
    EXPECT_TRUE(m.master.Contents() == m.mirror->Contents());
}

TEST(CPSimpleDBUpdate, WrongUpdatesAreRefusedBeforeAnyChange) {
    Mirrored m;
    m.master.Add("nouveau");
    m.master.Modify(m.master.Ids()[0], "change");
    const int32_t from = m.stream.GetLength();
    m.Broadcast();
    const Records before = m.mirror->Contents();
    uint32_t index0 = 0;
    CPSimpleDBEventID threshold0 = 0;
    m.mirror->file->GetLastListeningInfos(&index0, &threshold0);
    const std::string good(*static_cast<Handle>(m.stream) + from, size_t(m.stream.GetLength() - from));
    struct Case {
        size_t offset;
        uint32_t value;
        short code;
    };
    const Case cases[] = {
        {16, 0x12345678, kCPSimpleDBUpdateMarkerErr}, {32, 99, kCPSimpleDBUpdateBaseErr},
        {36, 9, kCPSimpleDBUpdateStationErr},          {40, 1, kCPSimpleDBUpdateKeyErr},
        {44, 0, kCPSimpleDBUpdateIndexErr},
        // The first event's data size, far past the stream.
        {60 + 12, 0x7FFFFFF0, kCPSimpleDBUpdateDamagedErr},
        // An unknown action.
        {60 + 4, 9, kCPSimpleDBUpdateDamagedErr},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        CPHandleStream stream;
        stream.WriteData(bytes.data(), int32_t(bytes.size()));
        stream.SetMarker(0, kCPFromStart);
        CPSimpleDBUpdateListener listener(stream, *m.mirror->file);
        EXPECT_EQ(ThrownCode([&] { listener.ListenLastUpdates(); }), c.code) << c.offset;
        EXPECT_TRUE(m.mirror->Contents() == before) << c.offset;
        uint32_t index = 9;
        CPSimpleDBEventID threshold = 9;
        m.mirror->file->GetLastListeningInfos(&index, &threshold);
        EXPECT_EQ(index, index0);
        EXPECT_EQ(threshold, threshold0);
    }
    // Cut short inside its last event: the events before it stay applied, and the
    // threshold names the first not applied, so that the whole update read again later
    // applies only the rest.
    CPHandleStream cut;
    cut.WriteData(good.data(), int32_t(good.size() - 3));
    cut.SetMarker(0, kCPFromStart);
    CPSimpleDBUpdateListener listener(cut, *m.mirror->file);
    EXPECT_EQ(ThrownCode([&] { listener.ListenLastUpdates(); }), kCPSimpleDBUpdateDamagedErr);
    uint32_t index = 9;
    CPSimpleDBEventID threshold = 0;
    m.mirror->file->GetLastListeningInfos(&index, &threshold);
    EXPECT_EQ(index, index0);
    EXPECT_EQ(threshold, m.master.file->GetEventID());
    m.Listen(from);
    EXPECT_TRUE(m.master.Contents() == m.mirror->Contents());
}

} // namespace
