// A power cut after each change: the disk keeps what was synced, nothing more. The
// database works on a memory volume that remembers each file as of its last sync; after
// every call that returned, those bytes are copied to a real folder and opened there.
// Every change reported done must be in that file, alone or shared with the event log,
// and a journal written over at each new epoch must never play an older change again.
#include "tests/database/SimpleDBFixture.h"

#include "platform/FileCalls.h"
#include "platform/MemoryVolume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <unistd.h>

namespace {

using Model = std::map<uint32_t, std::vector<uint8_t>>;

class MemoryFolder {
public:
    MemoryFolder() : root("/tmp/kambrio-powercut-" + std::to_string(getpid())) {
        mounted = PlatformMountMemoryVolume(root);
    }
    ~MemoryFolder() {
        if (mounted) PlatformUnmountMemoryVolume(root);
    }
    FSSpec Spec(const std::string& name) const {
        FSSpec spec;
        PlatformPathToSpec(root + "/" + name, &spec);
        return spec;
    }
    // The folder as a power cut would leave it, in a real folder.
    void CutInto(TempFolder& into) const {
        std::vector<PlatformSysEntry> entries;
        PlatformSysListFolder(root.c_str(), &entries);
        for (const PlatformSysEntry& entry : entries) {
            std::string bytes;
            if (PlatformMemoryVolumeSyncedBytes(root + "/" + entry.name, &bytes)) into.Write(entry.name, bytes);
        }
    }
    // The folder as a stopped process leaves it: every byte written, synced or not.
    void KillInto(TempFolder& into) const {
        std::vector<PlatformSysEntry> entries;
        PlatformSysListFolder(root.c_str(), &entries);
        for (const PlatformSysEntry& entry : entries) {
            CPFileStream file(Spec(entry.name));
            file.Open(kCPReadAccess);
            std::string bytes(size_t(file.GetLength()), '\0');
            if (!bytes.empty()) file.ReadData(bytes.data(), int32_t(bytes.size()));
            file.Close();
            into.Write(entry.name, bytes);
        }
    }
    std::string root;
    bool mounted = false;
};

// The records of the database in a folder: those of the model, or a failure to open it.
::testing::AssertionResult OpensWith(const TempFolder& cut, const std::string& name, const Model& model) {
    Model found;
    try {
        CPSimpleDBFile file(cut.Spec(name));
        file.Open(1, false, false);
        CPSimpleDBSession session(file);
        CPSimpleDBDataIterator it(session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            std::vector<uint8_t> bytes(session.GetDataSize(refnum));
            session.GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
            found[info.dataID] = std::move(bytes);
        }
    } catch (const CPException& e) {
        return ::testing::AssertionFailure() << "the file left does not open: " << e.GetError();
    } catch (short code) {
        return ::testing::AssertionFailure() << "the file left does not open: " << code;
    }
    if (found.size() != model.size())
        return ::testing::AssertionFailure() << found.size() << " records left, " << model.size() << " reported";
    for (const auto& [id, bytes] : model) {
        auto it = found.find(id);
        if (it == found.end()) return ::testing::AssertionFailure() << "record " << id << " lost";
        if (it->second != bytes) return ::testing::AssertionFailure() << "record " << id << " is not as written";
    }
    return ::testing::AssertionSuccess();
}

// The records of the database a power cut leaves now, or a failure to open it.
::testing::AssertionResult SurvivesPowerCut(const MemoryFolder& memory, const std::string& name, const Model& model) {
    TempFolder cut;
    memory.CutInto(cut);
    return OpensWith(cut, name, model);
}

// A file's bytes as the process sees them now, synced or not.
std::string CurrentBytes(const FSSpec& spec) {
    CPFileStream file(spec);
    file.Open(kCPReadAccess);
    std::string bytes(size_t(file.GetLength()), '\0');
    if (!bytes.empty()) file.ReadData(bytes.data(), int32_t(bytes.size()));
    file.Close();
    return bytes;
}

// Random changes through the sessions in turn; each returned change goes into the model.
// Some records are large, so that the journal passes its checkpoint and starts new
// epochs over its old entries.
void ChangeAtRandom(std::vector<CPSimpleDBSession*> sessions, CPSimpleDBFile& compacted, Model& model,
                    std::mt19937& random) {
    CPSimpleDBSession& session = *sessions[random() % sessions.size()];
    const int roll = int(random() % 100);
    const uint32_t size = roll % 11 == 0 ? 250000 + random() % 250000 : random() % 3000;
    const std::vector<uint8_t> bytes = SimpleDB::Bytes(size, uint8_t(random()));
    if (roll < 45 || model.empty()) {
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
        model[info.dataID] = bytes;
    } else if (roll < 52) {
        CPSimpleDBFastAdd add(session);
        for (int n = 0; n < 4; ++n) {
            CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), size / 4, &refnum);
            model[info.dataID].assign(bytes.begin(), bytes.begin() + size / 4);
        }
    } else if (roll < 80) {
        auto it = std::next(model.begin(), long(random() % model.size()));
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session.GetDataRefnum(it->first, &info, &refnum));
        session.ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
        it->second = bytes;
    } else if (roll < 97) {
        auto it = std::next(model.begin(), long(random() % model.size()));
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session.GetDataRefnum(it->first, &info, &refnum));
        session.DeleteData(refnum, info);
        model.erase(it);
    } else {
        CPSimpleDBSession own(compacted);
        compacted.Compact(own);
    }
}

TEST(CPSimpleDBPowerCut, EveryReturnedChangeOutlivesAPowerCut) {
    MemoryFolder memory;
    ASSERT_TRUE(memory.mounted);
    const std::string name = "Compte.cpt";
    std::mt19937 random(20261216);
    Model model;
    auto file = std::make_unique<CPSimpleDBFile>(memory.Spec(name));
    file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
    auto session = std::make_unique<CPSimpleDBSession>(*file);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ChangeAtRandom({session.get()}, *file, model, random);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SurvivesPowerCut(memory, name, model));
        if (step == 45) {
            // One change past the journal's checkpoint: the file is synced and a new
            // epoch starts over the entries.
            CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(1200000, 7);
            uint32_t refnum = 0;
            session->AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
            model[info.dataID] = bytes;
            ASSERT_TRUE(SurvivesPowerCut(memory, name, model));
        }
        if (step == 30) {
            // Reopened: the journal, removed at closing, is made again.
            session.reset();
            file = std::make_unique<CPSimpleDBFile>(memory.Spec(name));
            file->Open(1, false, false);
            session = std::make_unique<CPSimpleDBSession>(*file);
        }
    }
    // The checkpoint did start a new epoch over the journal's entries: the head says so.
    std::string journal;
    ASSERT_TRUE(PlatformMemoryVolumeSyncedBytes(memory.root + "/Compte.jnl", &journal));
    ASSERT_GE(journal.size(), 32u);
    uint32_t epoch = 0;
    std::memcpy(&epoch, journal.data() + 8, 4);
    EXPECT_GE(epoch, 2u);
}

// Two sharers changing in turn under the share lock, the event log kept: each change is
// in the data file and the log a power cut leaves, though the data file itself is synced
// only at the journal's checkpoints.
TEST(CPSimpleDBPowerCut, SharedChangesInTurnOutliveAPowerCut) {
    MemoryFolder memory;
    ASSERT_TRUE(memory.mounted);
    const std::string name = "Compte.cpt";
    {
        CPSimpleDBFile made(memory.Spec(name));
        made.Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
    }
    CPSimpleDBFile a(memory.Spec(name)), b(memory.Spec(name));
    a.Open(1, true, false);
    b.Open(1, true, false);
    CPSimpleDBSession sa(a), sb(b);
    std::mt19937 random(20261217);
    Model model;
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ChangeAtRandom({&sa, &sb}, step % 2 ? b : a, model, random);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SurvivesPowerCut(memory, name, model));
    }
}

// Inside a fast add the changes are synced only when it ends, but the system may write a
// file's pages back at any moment, in any order: a page of the data file may reach the
// disk before the journal entry of its change. Here one page of a record rewritten in the
// fast add did, and the journal only as synced: every record from before must still read.
TEST(CPSimpleDBPowerCut, APageWrittenBackInsideAFastAddLeavesTheFileSound) {
    MemoryFolder memory;
    ASSERT_TRUE(memory.mounted);
    const std::string name = "Compte.cpt";
    Model model;
    CPSimpleDBFile file(memory.Spec(name));
    file.Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
    CPSimpleDBSession session(file);
    uint32_t big = 0, bigRefnum = 0;
    // The fourth record passes the journal's checkpoint and the fifth puts the new epoch
    // on disk: the entries that wrote the first ones are not played again.
    for (int n = 0; n < 5; ++n) {
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(n == 1 ? 10000 : n == 3 ? 1100000 : 500, uint8_t(n + 1));
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
        model[info.dataID] = bytes;
        if (n == 1) big = info.dataID, bigRefnum = refnum;
    }
    {
        CPSimpleDBFastAdd add(session);
        for (int n = 0; n < 8; ++n) {
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(700, uint8_t(40 + n));
            CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            add.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
        }
        // Rewritten in place, same size.
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session.GetDataRefnum(big, &info, &refnum));
        ASSERT_EQ(refnum, bigRefnum);
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(10000, 99);
        session.ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
        ASSERT_EQ(refnum, bigRefnum);

        TempFolder cut;
        memory.CutInto(cut);
        std::string torn;
        ASSERT_TRUE(PlatformMemoryVolumeSyncedBytes(memory.root + "/" + name, &torn));
        const std::string now = CurrentBytes(memory.Spec(name));
        const size_t page = (kCPSimpleDBHeaderAreaSize + size_t(bigRefnum - 1) * kCPSimpleDBBlockSize) / 4096 * 4096;
        ASSERT_LE(page + 4096, torn.size());
        ASSERT_LE(page + 4096, now.size());
        torn.replace(page, 4096, now, page, 4096);
        cut.Write(name, torn);
        EXPECT_TRUE(OpensWith(cut, name, model));
    }
    // Once the fast add has ended, its changes are all there.
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    ASSERT_TRUE(session.GetDataRefnum(big, &info, &refnum));
    model[big] = SimpleDB::Bytes(10000, 99);
    EXPECT_EQ(session.GetNbOfData(), 13u);
    TempFolder after;
    memory.CutInto(after);
    CPSimpleDBFile reopened(after.Spec(name));
    reopened.Open(1, false, false);
    CPSimpleDBSession again(reopened);
    EXPECT_EQ(again.GetNbOfData(), 13u);
    std::vector<uint8_t> bytes(10000);
    ASSERT_TRUE(again.GetDataRefnum(big, &info, &refnum));
    again.GetData(refnum, &info, nullptr, bytes.data(), 10000);
    EXPECT_EQ(bytes, model[big]);
}

// A fast add made as one change that appends megabytes writes them straight to the file
// after a length mark in the journal, and journals only the rest. Once it returned, a
// power cut keeps it, and so it does after later changes that the journal plays again
// over it; stopped after the appended bytes but before the entry that decides the change,
// the file opens as it was before.
TEST(CPSimpleDBPowerCut, AppendedBytesWrittenStraightToTheFileAreWholeOrAbsent) {
    MemoryFolder memory;
    ASSERT_TRUE(memory.mounted);
    const std::string name = "Compte.cpt";
    Model model;
    CPSimpleDBFile file(memory.Spec(name));
    file.Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
    CPSimpleDBSession session(file);
    const auto add = [&](CPSimpleDBSession& to, uint32_t size, uint8_t fill, Model& into) {
        const std::vector<uint8_t> bytes = SimpleDB::Bytes(size, fill);
        CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        to.AddData(&info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
        into[info.dataID] = bytes;
    };
    for (int n = 0; n < 3; ++n) add(session, 300, uint8_t(n + 1), model);
    TempFolder before;
    memory.KillInto(before);
    const Model modelBefore = model;
    const auto bulk = [&](uint8_t fill) {
        CPSimpleDBFastAdd fast(session, kCPSimpleDBFastAddOneChange);
        for (int n = 0; n < 25000; ++n) {
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(200, uint8_t(fill + n));
            CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            fast.AddData(&info, CPMacIntelEncoding(), bytes.data(), 200, &refnum);
            model[info.dataID] = bytes;
        }
        fast.Close();
    };
    bulk(10);
    ASSERT_TRUE(SurvivesPowerCut(memory, name, model));

    // Stopped before the deciding entry: the file as it was, then the appended bytes; the
    // journal up to the length mark.
    TempFolder after, stopped;
    memory.KillInto(after);
    const std::string journal = after.Read("Compte.jnl");
    const std::string mark("LBDK", 4);
    const size_t at = journal.find(mark);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(journal.find(mark, at + 1), std::string::npos);
    const std::string data = after.Read(name), old = before.Read(name);
    ASSERT_GT(data.size(), old.size() + (4u << 20));
    stopped.Write(name, old + data.substr(old.size()));
    stopped.Write("Compte.jnl", journal.substr(0, at + 32));
    EXPECT_TRUE(OpensWith(stopped, name, modelBefore));

    // Changes after it are played again over it; a second bulk starts a new epoch.
    for (int n = 0; n < 3; ++n) {
        auto it = std::next(model.begin(), long(n * 7));
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        ASSERT_TRUE(session.GetDataRefnum(it->first, &info, &refnum));
        it->second = SimpleDB::Bytes(900, uint8_t(70 + n));
        session.ModifyData(refnum, &info, CPMacIntelEncoding(), it->second.data(), 900, &refnum);
        add(session, 500, uint8_t(80 + n), model);
        ASSERT_TRUE(SurvivesPowerCut(memory, name, model));
    }
    bulk(20);
    ASSERT_TRUE(SurvivesPowerCut(memory, name, model));
    add(session, 500, 99, model);
    EXPECT_TRUE(SurvivesPowerCut(memory, name, model));
}

// The event log kept, a stop in the middle of a fast add: as a killed process leaves the
// files, and as a power cut does once the system has written the log's pages back (it may,
// at any moment). Log entries past what the data file counts are changes that never
// reached it: the file opens with every change it holds, its log agreeing (no event id
// twice when the changes go on).
TEST(CPSimpleDBPowerCut, AStopInsideAFastAddWithTheEventLogLeavesAFileThatOpens) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool killed;    // else a power cut after the log's pages were written back
        bool keepsAdds; // the fast add's adds made so far are in the file left
    };
    const Case cases[] = {
        {"killed", 0, true, true},
        {"power cut", 0, false, false},
        {"one change, killed", kCPSimpleDBFastAddOneChange, true, false},
        {"one change, power cut", kCPSimpleDBFastAddOneChange, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFolder memory;
        ASSERT_TRUE(memory.mounted);
        const std::string name = "Compte.cpt";
        Model model;
        CPSimpleDBFile file(memory.Spec(name));
        file.Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, false);
        file.StartEventLog();
        CPSimpleDBSession session(file);
        for (int n = 0; n < 3; ++n) {
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(300, uint8_t(n + 1));
            CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            session.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
            model[info.dataID] = bytes;
        }
        Model after = model;
        TempFolder cut;
        {
            CPSimpleDBFastAdd add(session, c.flags);
            for (int n = 0; n < 6; ++n) {
                const std::vector<uint8_t> bytes = SimpleDB::Bytes(500, uint8_t(40 + n));
                CPSimpleDBDataInfo info(kTypeB, kCPSimpleDBBinaryFormat, 0);
                uint32_t refnum = 0;
                add.AddData(&info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
                after[info.dataID] = bytes;
            }
            if (c.killed) {
                memory.KillInto(cut);
            } else {
                memory.CutInto(cut);
                cut.Write("Compte.evt", CurrentBytes(memory.Spec("Compte.evt")));
            }
            add.Close();
        }
        Model held = c.keepsAdds ? after : model;
        EXPECT_TRUE(OpensWith(cut, name, held));
        // The log agrees with the file: changes go on, and the log rebuilds the same file.
        {
            CPSimpleDBFile left(cut.Spec(name));
            ASSERT_NO_THROW(left.Open(1, false, false));
            CPSimpleDBSession more(left);
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(100, 9);
            CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            ASSERT_NO_THROW(more.AddData(&info, CPMacIntelEncoding(), bytes.data(), 100, &refnum));
            held[info.dataID] = bytes;
        }
        FSSpec log;
        TempFolder rebuilt;
        rebuilt.Write("Compte.evt", CurrentBytes(cut.Spec("Compte.evt")));
        CPSimpleDBFile::GetEventLogFileSpec(rebuilt.Spec(name), &log);
        {
            CPSimpleDBFile again(rebuilt.Spec(name));
            ASSERT_NO_THROW(again.Rebuild(log, 0, 0, 1, false));
        }
        EXPECT_TRUE(OpensWith(rebuilt, name, held));
        // Once the fast add has ended, all its adds are there.
        EXPECT_TRUE(SurvivesPowerCut(memory, name, after));
    }
}

} // namespace
