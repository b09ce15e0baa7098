// A child process changes a database in a loop and is killed at random moments; each
// reopening must find a sound file holding every change the child saw return.
#include "database/CPSimpleDBFile.h"

#include "platform/StoreCounters.h"
#include "tests/database/SimpleDBFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child reports: "B <op> <id> <size> <fill>" before a call, "E" once it returned.
void Report(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != ssize_t(text.size())) _exit(3);
}

[[noreturn]] void Child(const FSSpec& spec, int fd, uint32_t seed) {
    // A killed process loses nothing the system already has: no syncs are needed here.
    PlatformSetStoreSyncs(false);
    std::mt19937 random(seed);
    try {
        CPSimpleDBFile file(spec);
        file.Open(1, false, false);
        CPSimpleDBSession session(file);
        std::vector<uint32_t> ids;
        {
            CPSimpleDBDataIterator it(session, kTypeA);
            CPSimpleDBDataInfo info;
            uint32_t refnum;
            while (it.Next(&info, &refnum)) ids.push_back(info.dataID);
        }
        for (;;) {
            const int roll = int(random() % 100);
            const uint32_t size = random() % 400;
            const uint8_t fill = uint8_t(random());
            const std::vector<uint8_t> bytes = SimpleDB::Bytes(size, fill);
            if (roll < 50 || ids.empty()) {
                const bool fast = roll < 10;
                std::unique_ptr<CPSimpleDBFastAdd> fastAdd;
                if (fast) fastAdd = std::make_unique<CPSimpleDBFastAdd>(session);
                for (int n = fast ? 5 : 1; n > 0; --n) {
                    // The id the add will take is not known before: it is the next one.
                    Report(fd, "B A 0 " + std::to_string(size) + " " + std::to_string(fill));
                    CPSimpleDBDataInfo info(kTypeA, kCPSimpleDBBinaryFormat, 0);
                    uint32_t refnum = 0;
                    if (fastAdd)
                        fastAdd->AddData(&info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
                    else
                        session.AddData(&info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
                    ids.push_back(info.dataID);
                    Report(fd, "E " + std::to_string(info.dataID));
                }
            } else if (roll < 80) {
                const uint32_t id = ids[random() % ids.size()];
                Report(fd, "B M " + std::to_string(id) + " " + std::to_string(size) + " " + std::to_string(fill));
                CPSimpleDBDataInfo info;
                uint32_t refnum = 0;
                session.GetDataRefnum(id, &info, &refnum);
                session.ModifyData(refnum, &info, CPMacIntelEncoding(), bytes.data(), size, &refnum);
                Report(fd, "E " + std::to_string(id));
            } else if (roll < 97) {
                const size_t at = random() % ids.size();
                const uint32_t id = ids[at];
                Report(fd, "B D " + std::to_string(id) + " 0 0");
                CPSimpleDBDataInfo info;
                uint32_t refnum = 0;
                session.GetDataRefnum(id, &info, &refnum);
                session.DeleteData(refnum, info);
                ids.erase(ids.begin() + long(at));
                Report(fd, "E " + std::to_string(id));
            } else {
                Report(fd, "B C 0 0 0");
                file.Compact(session);
                Report(fd, "E 0");
            }
        }
    } catch (...) {
        _exit(2);
    }
}

struct Record {
    uint32_t size;
    uint8_t fill;
};

TEST(CPSimpleDBCrash, KilledAtRandomEveryReportedChangeIsThere) {
    SimpleDB db;
    db.Create();
    db.Close();
    std::map<uint32_t, Record> model;
    std::mt19937 random(20261215);
    int recoveries = 0, rebuilt = 0;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipes[0]);
            Child(db.Spec(), pipes[1], uint32_t(random()) + uint32_t(run));
        }
        close(pipes[1]);
        // The delay runs from the child's first change returned, however slowly the
        // machine started it: a kill before it would test nothing.
        std::string reports;
        char buffer[4096];
        // Every report of a change returned follows the one of its call ("B ...").
        while (reports.find("\nE ") == std::string::npos) {
            const ssize_t n = read(pipes[0], buffer, sizeof buffer);
            if (n <= 0) break;
            reports.append(buffer, size_t(n));
        }
        usleep(useconds_t(20000 + random() % 150000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);
        for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, size_t(n));
        close(pipes[0]);
        ASSERT_NE(reports.find("\nE "), std::string::npos) << "the child was killed before its first change";

        // Apply what returned; the call cut short may or may not have happened.
        std::istringstream lines(reports);
        std::string line;
        char op = 0;
        uint32_t id = 0, size = 0, fill = 0;
        bool open = false;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string kind;
            in >> kind;
            if (kind == "B") {
                std::string o;
                in >> o >> id >> size >> fill;
                op = o[0];
                open = true;
            } else if (kind == "E") {
                uint32_t done = 0;
                in >> done;
                if (op == 'A' || op == 'M') model[done] = Record{size, uint8_t(fill)};
                if (op == 'D') model.erase(done);
                open = false;
            }
        }

        const std::string before = db.folder.Read(db.name);
        uint32_t eventID = 0, indexEventID = 0;
        std::memcpy(&eventID, before.data() + 48, 4);
        std::memcpy(&indexEventID, before.data() + 64, 4);
        ASSERT_NO_THROW(db.Open());
        recoveries += db.file->Recovered();
        if (indexEventID != eventID) {
            ++rebuilt;
            // The index was walked, not loaded: it lists exactly the records of the file.
            std::vector<CPSimpleDBFileIndexItem> walked = db.file->GetFileIndex();
            db.file->BuildIndex();
            ASSERT_EQ(walked.size(), db.file->GetFileIndex().size());
        }
        std::set<uint32_t> seen;
        std::map<uint32_t, Record> found;
        uint32_t blockOrder = 0;
        {
        CPSimpleDBDataIterator it(*db.session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            ASSERT_TRUE(seen.insert(info.dataID).second) << "id " << info.dataID << " twice";
            std::vector<uint8_t> bytes(db.session->GetDataSize(refnum));
            ASSERT_NO_THROW(db.session->GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size())));
            found[info.dataID] = Record{uint32_t(bytes.size()), bytes.empty() ? uint8_t(0) : bytes[0]};
            ++blockOrder;
        }
        }
        ASSERT_EQ(db.session->GetNbOfData(), blockOrder);
        // Every reported change is there; only the call cut short may differ.
        for (const auto& [rid, rec] : model) {
            if (open && rid == id && op != 'A') continue;
            ASSERT_TRUE(found.count(rid)) << "record " << rid << " lost";
            EXPECT_EQ(found[rid].size, rec.size) << rid;
            if (rec.size) {
                EXPECT_EQ(found[rid].fill, rec.fill) << rid;
            }
        }
        size_t extra = 0;
        for (const auto& [fid, rec] : found)
            if (!model.count(fid)) ++extra;
        EXPECT_LE(extra, open && op == 'A' ? 1u : 0u) << "only an add cut short may have left a record";
        model = found;
        db.Close();
        if (HasFatalFailure()) return;
    }
    // The runs did meet the cases they are for.
    EXPECT_GT(rebuilt, 0);
    RecordProperty("recoveries", recoveries);
}

} // namespace
