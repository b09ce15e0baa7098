// The event log, the share lock between processes and the rebuild from a log.
#include "core/CPException.h"
#include "database/CPSimpleDBErrors.h"
#include "database/CPSimpleDBEventFile.h"
#include "platform/MacRoman.h"
#include "platform/StoreCounters.h"
#include "platform/UserInteraction.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <csignal>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every record as id -> bytes.
std::map<uint32_t, std::vector<uint8_t>> Contents(CPSimpleDBSession& session) {
    std::map<uint32_t, std::vector<uint8_t>> out;
    CPSimpleDBDataIterator it(session, 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        std::vector<uint8_t> bytes(session.GetDataSize(refnum));
        session.GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
        out[info.dataID] = bytes;
    }
    return out;
}

void Modify(CPSimpleDBSession& session, uint32_t id, const std::vector<uint8_t>& bytes) {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    ASSERT_TRUE(session.GetDataRefnum(id, &info, &refnum));
    session.ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), uint32_t(bytes.size()), &refnum);
}

void Delete(CPSimpleDBSession& session, uint32_t id) {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    ASSERT_TRUE(session.GetDataRefnum(id, &info, &refnum));
    session.DeleteData(refnum, info);
}

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

uint32_t AddText(CPSimpleDBSession& session, const std::string& text) {
    CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
    uint32_t refnum = 0;
    session.AddData(&info, CPMacIntelEncoding(), text.data(), uint32_t(text.size()), &refnum);
    return info.dataID;
}

struct Shared {
    std::unique_ptr<CPSimpleDBFile> file;
    std::unique_ptr<CPSimpleDBSession> session;
    explicit Shared(const FSSpec& spec) : file(std::make_unique<CPSimpleDBFile>(spec)) {
        file->Open(1, true, false);
        session = std::make_unique<CPSimpleDBSession>(*file);
    }
};

TEST(CPSimpleDBEventLog, StartedLogHoldsSnapshotAndIsReattached) {
    SimpleDB db;
    db.Create();
    for (uint8_t i = 0; i < 3; ++i) db.Add(kTypeA, 10, i);
    const CPSimpleDBEventID before = db.file->GetEventID();
    db.file->StartEventLog();
    CPSimpleDBEventFile& log = *db.file->GetEventFile();
    EXPECT_EQ(uint32_t(log.GetLength()), 64u + 3 * (88 + 10));
    EXPECT_EQ(db.file->GetEventID(), before);
    EXPECT_TRUE(db.file->GetHeader().flags & kCPSimpleDBEventLogFlag);
    // The snapshot names the event id the log starts at: the next opening accepts it.
    EXPECT_EQ(log.GetLastEventID(), before);
    db.Open();
    ASSERT_TRUE(db.file->EventLogRunning());

    const CPSimpleDBDataInfo added = db.Add(kTypeB, 20, 7);
    CPSimpleDBEventFile& reopened = *db.file->GetEventFile();
    const uint32_t last = reopened.LastEntryPosition();
    const CPSimpleDBEventFile::Entry entry = reopened.ReadEntry(last, true);
    EXPECT_EQ(entry.begin.eventID, db.file->GetEventID());
    EXPECT_EQ(entry.begin.next, uint32_t(reopened.GetLength()));
    EXPECT_EQ(entry.info.dataID, added.dataID);
    EXPECT_EQ(entry.newData, SimpleDB::Bytes(20, 7));

    // A record not to be logged leaves the log and the count alone.
    const CPSimpleDBEventID counted = db.file->GetEventID();
    const int32_t length = reopened.GetLength();
    CPSimpleDBDataInfo quiet(kTypeA, kCPSimpleDBBinaryFormat, 0);
    quiet.flags |= kCPSimpleDBNotLoggedBit;
    uint32_t refnum = 0;
    db.session->AddData(&quiet, CPMacIntelEncoding(), "x", 1, &refnum);
    EXPECT_EQ(reopened.GetLength(), length);
    EXPECT_EQ(db.file->GetEventID(), counted);

    // The newest changes read back, oldest first.
    Modify(*db.session, added.dataID, Text("second"));
    Delete(*db.session, added.dataID);
    std::vector<CPSimpleDBSynchroEvent> events;
    CPSimpleDBEventID newest = 0;
    reopened.GetLastEvents(0, events, &newest);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(newest, db.file->GetEventID());
    EXPECT_EQ(events[0].action, kCPSimpleDBAdded);
    EXPECT_EQ(events[1].action, kCPSimpleDBModified);
    EXPECT_EQ(events[2].action, kCPSimpleDBDeleted);
    std::vector<uint8_t> bytes(6);
    reopened.GetEventData(events[1].logOffset, bytes.data(), 6);
    EXPECT_EQ(bytes, Text("second"));
    reopened.GetEventData(events[2].logOffset, nullptr, 0);
    try {
        reopened.GetEventData(events[1].logOffset, bytes.data(), 5);
        ADD_FAILURE() << "a wrong size was read";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kCPSimpleDBLogSizeErr);
    }
}

TEST(CPSimpleDBEventLog, SharedObjectsReplayEachOthersChangesAndLockInTurn) {
    SimpleDB db;
    db.file = std::make_unique<CPSimpleDBFile>(db.Spec());
    db.file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
    db.file.reset();
    Shared a(db.Spec()), b(db.Spec());
    const uint32_t fromA = AddText(*a.session, "from A");
    const uint32_t fromB = AddText(*b.session, "from B");
    EXPECT_NE(fromA, fromB);
    // B replayed A's add before its own: its index holds A's record, its counters are A's.
    EXPECT_EQ(b.file->GetEventID(), 2u);
    EXPECT_EQ(Contents(*b.session)[fromA], Text("from A"));
    Modify(*a.session, fromB, Text("B, changed by A"));
    EXPECT_EQ(Contents(*a.session).size(), 2u);
    b.file->UpdateSharedData();
    EXPECT_EQ(Contents(*b.session)[fromB], Text("B, changed by A"));

    // The lock: nested numbers, a wrong one refused, the other object kept out meanwhile.
    uint32_t key1 = 99, key2 = 99;
    const uint32_t outer = a.file->LockAccess(&key1);
    const uint32_t inner = a.file->LockAccess(&key2);
    EXPECT_NE(outer, 0u);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(key1, 0u);
    EXPECT_EQ(key2, outer);
    uint32_t other = 0;
    EXPECT_EQ(b.file->LockAccess(&other), 0u);
    EXPECT_THROW(a.file->UnLockAccess(outer, key1), short);
    a.file->UnLockAccess(inner, key2);
    EXPECT_EQ(b.file->LockAccess(&other), 0u);
    a.file->UnLockAccess(outer, key1);
    const uint32_t got = b.file->LockAccess(&other);
    EXPECT_NE(got, 0u);
    b.file->UnLockAccess(got, other);

    // Sharers keep out an opening for exclusive writing.
    CPSimpleDBFile exclusive(db.Spec());
    EXPECT_THROW(exclusive.Open(1, false, false), CPException);

    // A file not shared grants at once.
    SimpleDB alone;
    alone.Create();
    uint32_t key = 0;
    EXPECT_EQ(alone.file->LockAccess(&key), 1u);
}

// A process that adds and modifies its own records under the lock, in random order,
// then (once the other is done too) writes what it sees.
[[noreturn]] void Writer(const FSSpec& spec, const std::string& folder, int who, int fd) {
    PlatformSetStoreSyncs(false);
    try {
        std::mt19937 random(uint32_t(who) * 7919u);
        Shared s(spec);
        std::vector<uint32_t> mine;
        for (int step = 0; step < 60; ++step) {
            if (mine.empty() || random() % 2) {
                mine.push_back(AddText(*s.session, "p" + std::to_string(who) + " add " + std::to_string(step)));
            } else {
                CPSimpleDBDataInfo info;
                uint32_t refnum = 0;
                const uint32_t id = mine[random() % mine.size()];
                s.session->GetDataRefnum(id, &info, &refnum);
                const std::string text = "p" + std::to_string(who) + " mod " + std::to_string(step);
                s.session->ModifyData(refnum, &info, CPMacIntelEncoding(), text.data(), uint32_t(text.size()),
                                      &refnum);
            }
        }
        FILE* done = std::fopen((folder + "/done" + std::to_string(who)).c_str(), "w");
        std::fclose(done);
        const std::string other = folder + "/done" + std::to_string(1 - who);
        while (access(other.c_str(), F_OK) != 0) usleep(2000);
        s.file->UpdateSharedData();
        std::ostringstream out;
        for (const auto& [id, bytes] : Contents(*s.session))
            out << id << "=" << std::string(bytes.begin(), bytes.end()) << "\n";
        const std::string text = out.str();
        if (write(fd, text.data(), text.size()) != ssize_t(text.size())) _exit(3);
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, size_t(n));
    close(fd);
    return text;
}

TEST(CPSimpleDBEventLog, TwoProcessesShareOneDatabase) {
    SimpleDB db;
    db.file = std::make_unique<CPSimpleDBFile>(db.Spec());
    db.file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
    db.file.reset();
    int pipes[2][2];
    pid_t pids[2];
    for (int who = 0; who < 2; ++who) {
        ASSERT_EQ(pipe(pipes[who]), 0);
        pids[who] = fork();
        ASSERT_GE(pids[who], 0);
        if (pids[who] == 0) {
            close(pipes[who][0]);
            Writer(db.Spec(), db.folder.Path(""), who, pipes[who][1]);
        }
        close(pipes[who][1]);
    }
    std::string seen[2];
    for (int who = 0; who < 2; ++who) {
        seen[who] = ReadAll(pipes[who][0]);
        int status = 0;
        waitpid(pids[who], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << who << " failed";
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0].find("p0 "), std::string::npos);
    EXPECT_NE(seen[0].find("p1 "), std::string::npos);

    // A reader started afterwards finds the same; so does a database rebuilt from the log.
    db.Open();
    std::ostringstream after;
    for (const auto& [id, bytes] : Contents(*db.session))
        after << id << "=" << std::string(bytes.begin(), bytes.end()) << "\n";
    EXPECT_EQ(after.str(), seen[0]);
    const auto contents = Contents(*db.session);
    db.Close();
    FSSpec log;
    CPSimpleDBFile::GetEventLogFileSpec(db.Spec(), &log);
    db.name = "Copie.cpt";
    CPSimpleDBFile rebuilt(db.Spec());
    rebuilt.Rebuild(log, 0, 0, 1, false);
    CPSimpleDBSession session(rebuilt);
    EXPECT_EQ(Contents(session), contents);
}

TEST(CPSimpleDBEventLog, AThirdProcessWaitingTooLongGetsTheTimeout) {
    SimpleDB db;
    db.file = std::make_unique<CPSimpleDBFile>(db.Spec());
    db.file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
    CPSimpleDBAccessLocker held(*db.file);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            Shared s(db.Spec());
            _exit(1);
        } catch (const CPException& e) {
            _exit(e.GetError() == kCPSimpleDBLockTimeoutErr ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
}

TEST(CPSimpleDBEventLog, ALockHolderKilledFreesTheLockAndKeepsItsChanges) {
    SimpleDB db;
    db.file = std::make_unique<CPSimpleDBFile>(db.Spec());
    db.file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
    db.file.reset();
    std::mt19937 random(1215);
    std::vector<uint32_t> returned;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PlatformSetStoreSyncs(false);
            try {
                Shared s(db.Spec());
                // Holds the lock from here on, adding records until it is killed.
                CPSimpleDBAccessLocker lock(*s.file);
                for (int i = 0;; ++i) {
                    const uint32_t id = AddText(*s.session, "run " + std::to_string(i));
                    const std::string line = std::to_string(id) + "\n";
                    if (write(fds[1], line.data(), line.size()) != ssize_t(line.size())) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(fds[1]);
        // The child is killed some time after its first add returned, however slowly a
        // loaded machine lets it open the database.
        std::string first;
        for (char c = 0; c != '\n' && read(fds[0], &c, 1) == 1;) first += c;
        usleep(useconds_t(30000 + random() % 100000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);
        std::istringstream lines(first + ReadAll(fds[0]));
        for (uint32_t id; lines >> id;) returned.push_back(id);

        // The lock is free at once, and every add whose call returned is in the file and the log.
        const auto start = std::chrono::steady_clock::now();
        Shared s(db.Spec());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        const auto contents = Contents(*s.session);
        std::vector<CPSimpleDBSynchroEvent> events;
        CPSimpleDBEventID newest = 0;
        s.file->GetEventFile()->GetLastEvents(0, events, &newest);
        std::set<uint32_t> logged;
        for (const CPSimpleDBSynchroEvent& e : events) logged.insert(e.dataID);
        for (uint32_t id : returned) {
            EXPECT_TRUE(contents.count(id)) << id;
            EXPECT_TRUE(logged.count(id)) << id;
        }
        EXPECT_EQ(newest, s.file->GetEventID());
        // And the database goes on: one more change is logged in its turn.
        AddText(*s.session, "after");
    }
    EXPECT_GT(returned.size(), 8u);
}

// A database with a log, changed count times (ids of its records in ids).
void Changes(CPSimpleDBSession& session, int count, std::vector<uint32_t>& ids) {
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 2)
            Modify(session, ids[size_t(i) % ids.size()], Text("changed " + std::to_string(i)));
        else
            ids.push_back(AddText(session, "record " + std::to_string(i)));
    }
}

TEST(CPSimpleDBEventLog, RebuildFromTheLog) {
    SimpleDB db;
    db.Create();
    db.file->StartEventLog();
    std::vector<uint32_t> ids;
    Changes(*db.session, 9, ids);
    db.Close();
    const std::string log9 = db.folder.Read("Compte.evt");
    db.Open();
    Changes(*db.session, 1, ids);
    ASSERT_EQ(db.file->GetEventID(), 10u);
    db.Close();
    const std::string data10 = db.folder.Read(db.name);
    db.Open();
    Modify(*db.session, ids[0], Text("eleven"));
    Delete(*db.session, ids[1]);
    const auto final = Contents(*db.session);
    db.Close();
    const std::string log12 = db.folder.Read("Compte.evt");
    FSSpec log;
    CPSimpleDBFile::GetEventLogFileSpec(db.Spec(), &log);

    // A file at event 10 and a log ending at 12: events 11 and 12 are replayed.
    db.folder.Write(db.name, data10);
    {
        CPSimpleDBFile file(db.Spec());
        file.Rebuild(log, 0, 0, 1, false);
        CPSimpleDBSession session(file);
        EXPECT_EQ(Contents(session), final);
        EXPECT_EQ(file.GetEventID(), 12u);
    }
    db.Open();
    EXPECT_EQ(Contents(*db.session), final);
    db.Close();

    // A log ending at 9 lacks what the file holds.
    db.folder.Write(db.name, data10);
    db.folder.Write("Compte.evt", log9);
    try {
        CPSimpleDBFile file(db.Spec());
        file.Rebuild(log, 0, 0, 1, false);
        ADD_FAILURE() << "a log behind the file was replayed";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kCPSimpleDBLogBehindErr);
    }

    // A missing data file is made again with the logged ids; the independent reader agrees.
    std::remove(db.Path().c_str());
    db.folder.Write("Compte.evt", log12);
    {
        CPSimpleDBFile file(db.Spec());
        file.Rebuild(log, 0, 0, 1, false);
        CPSimpleDBSession session(file);
        EXPECT_EQ(Contents(session), final);
    }
    const std::string command = "python3 " KAMBRIO_SOURCE_DIR "/tests/database/v5_reader.py '" + db.Path() + "'";
    const std::string listing = RunCommand(command);
    for (const auto& [id, bytes] : final) EXPECT_NE(listing.find(" " + std::to_string(id) + " "), std::string::npos);
    EXPECT_EQ(listing.find("fault"), std::string::npos) << listing;
}

TEST(CPSimpleDBEventLog, RebuildStopsAtAChangeOfAMissingRecord) {
    SimpleDB db;
    db.Create();
    db.file->StartEventLog();
    const uint32_t kept = AddText(*db.session, "kept");
    const uint32_t lost = AddText(*db.session, "lost");
    db.Close();
    // A copy at event 2 with its own log, in which the record goes; its count is set back.
    db.folder.Write("Copie.cpt", db.folder.Read(db.name));
    db.folder.Write("Copie.evt", db.folder.Read("Compte.evt"));
    db.Open();
    Modify(*db.session, lost, Text("changed"));
    db.Close();
    db.name = "Copie.cpt";
    db.Open();
    Delete(*db.session, lost);
    db.file->SetEventID(2);
    db.Close();

    FSSpec log;
    CPSimpleDBFile::GetEventLogFileSpec(db.folder.Spec("Compte.cpt"), &log);
    const std::string before = db.folder.Read(db.name);
    try {
        CPSimpleDBFile file(db.Spec());
        file.Rebuild(log, 0, 0, 1, false);
        ADD_FAILURE() << "the change of a missing record was passed over";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kCPSimpleDBNoRecordErr);
        const unsigned char* text = e.GetErrorStr();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(text + 1), text[0]).find(" 3 "), std::string::npos);
    }
    (void)kept;
    // No other record was touched.
    EXPECT_EQ(db.folder.Read(db.name).substr(kCPSimpleDBHeaderAreaSize), before.substr(kCPSimpleDBHeaderAreaSize));
}

int16_t Code(const std::function<void()>& call) {
    try {
        call();
    } catch (const CPException& e) {
        return e.GetError();
    }
    return 0;
}

TEST(CPSimpleDBEventLog, SynchronisationAndStreamBookkeeping) {
    SimpleDB db;
    db.Create();
    CPSimpleDBFile& f = *db.file;
    CPSimpleDBEventID master = 0, last = 0;
    uint32_t index = 0;
    // Without a log.
    EXPECT_EQ(Code([&] { f.GetBroadcastKey(); }), kCPSimpleDBSynchroNoLogErr);
    std::vector<CPSimpleDBSynchroEvent> events;
    EXPECT_EQ(Code([&] { f.GetLastSynchroEvents(0, events, &last); }), kCPSimpleDBSynchroNoLogErr);
    f.StartEventLog();
    db.Add(kTypeA, 5, 1);
    const uint32_t own = f.GetNoBase();
    EXPECT_EQ(Code([&] { f.InitiateSynchronisation(own); }), kCPSimpleDBSynchroOwnBaseErr);
    f.InitiateSynchronisation(own + 1);
    EXPECT_EQ(Code([&] { f.GetLastSynchroEventID(own + 2, &master, &last); }), kCPSimpleDBSynchroOtherMasterErr);
    f.GetLastSynchroEventID(own + 1, &master, &last);
    EXPECT_EQ(master, f.GetEventID());
    f.SetLastSynchroEventID(own + 1, 40, 41);
    EXPECT_EQ(Code([&] { f.GetLastBroadcastInfos(&index, &last); }), kCPSimpleDBNoBroadcastKeyErr);
    const uint32_t key = f.GetBroadcastKey();
    EXPECT_EQ(f.GetBroadcastKey(), key);
    f.SetLastBroadcastInfos(3, 4);
    EXPECT_EQ(Code([&] { f.GetListeningKey(); }), kCPSimpleDBNoListeningKeyErr);
    f.SetListeningKey(77);
    EXPECT_EQ(Code([&] { f.SetListeningKey(78); }), kCPSimpleDBListeningKeySetErr);
    f.SetLastListeningInfos(5, 6);
    db.Open();
    db.file->GetLastSynchroEventID(own + 1, &master, &last);
    EXPECT_EQ(master, 40u);
    EXPECT_EQ(last, 41u);
    EXPECT_EQ(db.file->GetBroadcastKey(), key);
    db.file->GetLastBroadcastInfos(&index, &last);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(db.file->GetListeningKey(), 77u);
    db.file->GetLastListeningInfos(&index, &last);
    EXPECT_EQ(last, 6u);
}

// A shared database whose log was cut at each of these lengths (every other log being
// whole) opens read-only with all its records; for writing it is refused until the log is
// made again from the data file. The person is asked with the damage named: no opens it
// read-only and says why, both files as they were; yes writes the new log, keeps the cut
// one beside, and opens it for writing with the data file's records, a change made then
// kept across closing and opening again.
struct CutPoint {
    const char* name;
    // The log's length once cut, from its whole length and the start of its last entry.
    std::function<size_t(size_t whole, size_t lastEntry)> length;
    int16_t code;
    short question;
};

struct CutLogDB {
    SimpleDB db;
    std::map<uint32_t, std::vector<uint8_t>> records;
    std::string data, log;
    std::string logName = "Compte.evt", aside = "Compte-coupe.evt", fresh = "Compte-neuf.evt";
    size_t lastEntry = 0;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};

    CutLogDB() {
        db.file = std::make_unique<CPSimpleDBFile>(db.Spec());
        db.file->Create(kTestCreator, kTestFileType, "vuv_cpt1", 1, true);
        db.session = std::make_unique<CPSimpleDBSession>(*db.file);
        std::vector<uint32_t> ids;
        Changes(*db.session, 8, ids);
        Delete(*db.session, ids[1]);
        lastEntry = db.file->GetEventFile()->LastEntryPosition();
        records = Contents(*db.session);
        db.Close();
        data = db.folder.Read(db.name);
        log = db.folder.Read(logName);
    }
    void Cut(size_t length) { db.folder.Write(logName, log.substr(0, length)); }
    // The files an opening must leave as they were: the data file, the log, nothing beside.
    void ExpectUntouched(const std::string& cut) {
        EXPECT_EQ(db.folder.Read(db.name), data);
        EXPECT_EQ(db.folder.Read(logName), cut);
        EXPECT_FALSE(db.folder.Has(aside));
        EXPECT_FALSE(db.folder.Has(fresh));
    }
};

TEST(CPSimpleDBEventLog, ACutLogOpensReadOnlyAndIsMadeAgainFromTheDataFileOnYes) {
    const CutPoint cuts[] = {
        {"empty", [](size_t, size_t) { return size_t(0); }, kCPSimpleDBLogMarkerErr, kCPSimpleDBLogTornQuestionIndex},
        {"inside the header", [](size_t, size_t) { return size_t(40); }, kCPSimpleDBLogMarkerErr,
         kCPSimpleDBLogTornQuestionIndex},
        {"after the first entry", [](size_t, size_t) { return size_t(64 + 88 + 8); }, kCPSimpleDBLogBehindErr,
         kCPSimpleDBLogShortQuestionIndex},
        {"before the last entry", [](size_t, size_t last) { return last; }, kCPSimpleDBLogBehindErr,
         kCPSimpleDBLogShortQuestionIndex},
        {"inside the last entry", [](size_t, size_t last) { return last + 20; }, kCPSimpleDBLogMarkerErr,
         kCPSimpleDBLogTornQuestionIndex},
        {"one byte short", [](size_t whole, size_t) { return whole - 1; }, kCPSimpleDBLogMarkerErr,
         kCPSimpleDBLogTornQuestionIndex},
    };
    for (const CutPoint& c : cuts) {
        SCOPED_TRACE(c.name);
        CutLogDB t;
        const std::string cut = t.log.substr(0, c.length(t.log.size(), t.lastEntry));
        t.Cut(cut.size());
        {
            CPSimpleDBFile file(t.db.Spec());
            file.Open(1, true, true);
            CPSimpleDBSession session(file);
            EXPECT_EQ(Contents(session), t.records);
        }
        {
            CPSimpleDBFile file(t.db.Spec());
            try {
                file.Open(1, true, false);
                ADD_FAILURE() << "a cut log was taken for writing";
            } catch (const CPException& e) {
                EXPECT_EQ(e.GetError(), c.code);
            }
        }
        t.ExpectUntouched(cut);

        // No: read-only, and why.
        t.ui.yesNoAnswers = {false};
        {
            CPSimpleDBFile file(t.db.Spec());
            EXPECT_FALSE(CPSimpleDBOpenOfferingNewLog(file, 1, true, true));
            EXPECT_TRUE(file.IsReadOnly());
            CPSimpleDBSession session(file);
            EXPECT_EQ(Contents(session), t.records);
        }
        const auto asked = t.ui.Of(PlatformRequestKind::YesNo);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message.index, c.question);
        const std::string question = PlatformMacRomanToUTF8(asked[0].message.text);
        EXPECT_NE(question.find("« Compte.cpt »"), std::string::npos) << question;
        if (c.code == kCPSimpleDBLogBehindErr) {
            EXPECT_NE(question.find("coupé à l’événement "), std::string::npos) << question;
            EXPECT_NE(question.find("(la base en est au 9)"), std::string::npos) << question;
        }
        if (c.code != kCPSimpleDBLogMissingErr) EXPECT_NE(question.find("« Compte-coupe.evt »"), std::string::npos);
        const auto told = t.ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].message.index, kCPSimpleDBReadOnlyNoticeIndex);
        EXPECT_NE(PlatformMacRomanToUTF8(told[0].message.text).find("lecture seule"), std::string::npos);
        t.ExpectUntouched(cut);
        // A caller that cannot work read-only gets the failure.
        t.ui.yesNoAnswers = {false};
        {
            CPSimpleDBFile file(t.db.Spec());
            EXPECT_EQ(ThrownCode([&] { CPSimpleDBOpenOfferingNewLog(file, 1, true, false); }), c.code);
        }
        t.ExpectUntouched(cut);

        // Yes: the new log holds the data file's records, the cut one is kept beside.
        t.ui.yesNoAnswers = {true};
        t.ui.requests.clear();
        uint32_t added = 0;
        {
            CPSimpleDBFile file(t.db.Spec());
            EXPECT_TRUE(CPSimpleDBOpenOfferingNewLog(file, 1, true, true));
            EXPECT_FALSE(file.IsReadOnly());
            ASSERT_TRUE(file.EventLogRunning());
            CPSimpleDBSession session(file);
            EXPECT_EQ(Contents(session), t.records);
            std::vector<CPSimpleDBSynchroEvent> events;
            file.GetEventFile()->GetLastEvents(CPSimpleDBEventID(-1), events, nullptr);
            EXPECT_EQ(events.size(), t.records.size());
            added = AddText(session, "after");
        }
        EXPECT_TRUE(t.ui.Of(PlatformRequestKind::Alert).empty());
        EXPECT_EQ(t.db.folder.Read(t.aside), cut);
        EXPECT_FALSE(t.db.folder.Has(t.fresh));
        t.ui.requests.clear();
        Shared again(t.db.Spec());
        EXPECT_TRUE(t.ui.requests.empty());
        auto expected = t.records;
        expected[added] = Text("after");
        EXPECT_EQ(Contents(*again.session), expected);
    }
}

// A lost log is made again the same way, and nothing is kept beside it.
TEST(CPSimpleDBEventLog, ALostLogIsMadeAgainOnYes) {
    CutLogDB t;
    std::remove(t.db.folder.Path(t.logName).c_str());
    t.ui.yesNoAnswers = {true};
    {
        CPSimpleDBFile file(t.db.Spec());
        EXPECT_TRUE(CPSimpleDBOpenOfferingNewLog(file, 1, true, true));
        CPSimpleDBSession session(file);
        EXPECT_EQ(Contents(session), t.records);
    }
    const auto asked = t.ui.Of(PlatformRequestKind::YesNo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message.index, kCPSimpleDBLogLostQuestionIndex);
    EXPECT_TRUE(t.db.folder.Has(t.logName));
    EXPECT_FALSE(t.db.folder.Has(t.aside));
    EXPECT_FALSE(t.db.folder.Has(t.fresh));
    Shared again(t.db.Spec());
    EXPECT_EQ(Contents(*again.session), t.records);
}

// With nobody to ask (the headless answers), a cut log leaves the base read-only, and the
// reason is written out.
TEST(CPSimpleDBEventLog, WithNobodyToAskACutLogOpensReadOnlyAndSaysWhy) {
    CutLogDB t;
    const std::string cut = t.log.substr(0, t.lastEntry);
    t.Cut(cut.size());
    PlatformHeadlessInteraction headless;
    PlatformScopedUI nobody(headless);
    testing::internal::CaptureStderr();
    {
        CPSimpleDBFile file(t.db.Spec());
        EXPECT_FALSE(CPSimpleDBOpenOfferingNewLog(file, 1, true, true));
        EXPECT_TRUE(file.IsReadOnly());
        CPSimpleDBSession session(file);
        EXPECT_EQ(Contents(session), t.records);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("« Compte.cpt » est ouverte en lecture seule"), std::string::npos) << said;
    t.ExpectUntouched(cut);
}

// The new log failing to be written or to take the log's place leaves the data file and
// the cut log as they were, and the same offer stands at the next opening.
struct FailingSwap : CPSimpleDBFile {
    using CPSimpleDBFile::CPSimpleDBFile;
    int16_t PutNewEventLogInPlace(const FSSpec&, const FSSpec&, const FSSpec&) override { return kDskFulErr; }
};

TEST(CPSimpleDBEventLog, ARebuildThatFailsLeavesTheFilesAsTheyWere) {
    CutLogDB t;
    const std::string cut = t.log.substr(0, t.lastEntry);
    t.Cut(cut.size());
    {
        FailingSwap file(t.db.Spec());
        try {
            file.OpenWithNewEventLog(1, true);
            ADD_FAILURE() << "a log that did not take its place was reported made";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kDskFulErr);
        }
    }
    t.ExpectUntouched(cut);

    // The new log's name is taken by a folder that cannot go: nothing is written.
    std::filesystem::create_directories(t.db.folder.Path(t.fresh + "/dedans"));
    {
        CPSimpleDBFile file(t.db.Spec());
        EXPECT_THROW(file.OpenWithNewEventLog(1, true), CPException);
    }
    EXPECT_EQ(t.db.folder.Read(t.db.name), t.data);
    EXPECT_EQ(t.db.folder.Read(t.logName), cut);
    EXPECT_FALSE(t.db.folder.Has(t.aside));
    std::filesystem::remove_all(t.db.folder.Path(t.fresh));

    t.ui.yesNoAnswers = {true};
    CPSimpleDBFile file(t.db.Spec());
    EXPECT_TRUE(CPSimpleDBOpenOfferingNewLog(file, 1, true, true));
    CPSimpleDBSession session(file);
    EXPECT_EQ(Contents(session), t.records);
    EXPECT_EQ(t.db.folder.Read(t.aside), cut);
}

} // namespace
