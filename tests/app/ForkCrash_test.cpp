// A child writes records in a loop and is killed at random moments. After each kill the
// file must pass an independent check of its format, and reopen with every write that
// had returned (the child reports each one through a pipe), and nothing else but the
// one write that was under way.
#include "StoreFaults.h"
#include "StoreTestSupport.h"
#include "tests/support/RunCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Message {
    uint8_t done; // 0 about to write, 1 the write returned
    uint8_t op;   // 1 add, 2 change, 3 remove
    int16_t id;
    uint32_t length;
    uint32_t seed;
};

using Model = std::map<int16_t, std::string>;

std::string DataOf(uint32_t length, uint32_t seed) {
    std::string data(length, '\0');
    for (uint32_t i = 0; i < length; ++i)
        data[i] = char((seed * 31 + i * 7) & 0xFF);
    return data;
}

void Apply(Model& model, const Message& m) {
    if (m.op == 3)
        model.erase(m.id);
    else
        model[m.id] = DataOf(m.length, m.seed);
}

[[noreturn]] void Writer(const FSSpec& spec, int out, uint32_t seed) {
    std::mt19937 random(seed);
    CMacFileStream stream(spec);
    MacResourceStorage store(stream.OpenResources(kCPReadWriteAccess));
    const CPMacPowerPCEncoding encoding;
    for (;;) {
        Message m{0, 0, int16_t(1 + random() % 300), 100 + uint32_t(random() % 201), uint32_t(random())};
        if (random() % 40 == 0) m.length = 150000; // now and then a big one, so that folds happen too
        const bool exists = store.ResourceExists(kCATE, m.id);
        m.op = !exists ? 1 : (random() % 3 == 0 ? 3 : 2);
        if (write(out, &m, sizeof m) != sizeof m) _exit(3);
        const std::string data = DataOf(m.length, m.seed);
        const unsigned char name[] = {1, 'r'};
        if (m.op == 1)
            store.AddResource(kCATE, m.id, encoding, name, data.data(), m.length, nullptr);
        else if (m.op == 2)
            store.SetResource(kCATE, m.id, encoding, data.data(), m.length);
        else
            store.RemoveResource(kCATE, m.id);
        m.done = 1;
        if (write(out, &m, sizeof m) != sizeof m) _exit(3);
    }
}

// The seed of the writers' records and of the kill delays: KAMBRIO_CRASH_SEED replays a
// failed run's (the kill still lands where the machine's timing puts it), otherwise a
// new one each run, so that the runs cover more moments.
uint32_t CrashSeed() {
    if (const char* text = std::getenv("KAMBRIO_CRASH_SEED"); text && *text)
        return uint32_t(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

// Everything in the folder, sorted.
std::vector<std::string> Entries(const TempFolder& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.path.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kClosedDocument = {"._Compte", "Compte"};

// The independent reader's view of the sidecar: record id -> data, or false when damaged.
bool CheckWithPython(const std::string& sidecar, Model* records) {
    const std::string command = PythonCommand() + KAMBRIO_SOURCE_DIR "/tests/app/fork_check.py '" + sidecar + "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    records->clear();
    char type[8], name[600];
    int id;
    static char data[700000];
    while (fscanf(p, "%7s %d %599s %699999s", type, &id, name, data) == 4) {
        std::string bytes;
        if (std::string(data) != "-")
            for (size_t i = 0; data[i] && data[i + 1]; i += 2)
                bytes += char(std::stoi(std::string(data + i, 2), nullptr, 16));
        (*records)[int16_t(id)] = bytes;
    }
    return pclose(p) == 0;
}

TEST(ForkCrash, KilledWritersLeaveAForkThatReopensWithEveryReturnedWrite) {
    TempFolder dir;
    { OpenDocument doc(dir, "Compte"); }
    const FSSpec spec = dir.Spec("Compte");
    const std::string sidecar = dir.Path("._Compte");
    Model model;
    const uint32_t seed = CrashSeed();
    const std::string replay = "seed " + std::to_string(seed) + " (KAMBRIO_CRASH_SEED=" + std::to_string(seed) +
                               " replays it)";
    std::printf("%s\n", replay.c_str());
    SCOPED_TRACE(replay);
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) || rounds < 5) {
        ++rounds;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Writer(spec, fds[1], uint32_t(random()));
        }
        close(fds[1]);
        Message m;
        std::optional<Message> underWay;
        auto take = [&](const Message& message) {
            if (message.done) {
                Apply(model, message);
                underWay.reset();
            } else {
                underWay = message;
            }
        };
        // The kill is timed from the child's first report, so that a loaded machine
        // still lets it reach its writes; until one write has returned, from that one.
        const bool needDone = model.empty();
        while (read(fds[0], &m, sizeof m) == sizeof m) {
            take(m);
            if (!needDone || m.done) break;
        }
        usleep(useconds_t(2000 + random() % 60000));
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
        while (read(fds[0], &m, sizeof m) == sizeof m) take(m);
        close(fds[0]);

        // As the crash left it: the sidecar holds a sound (maybe older) plain fork.
        Model seen;
        ASSERT_TRUE(CheckWithPython(sidecar, &seen)) << "round " << rounds;

        // Reopened: every returned write, and at most the one under way besides.
        Model withUnderWay = model;
        if (underWay) Apply(withUnderWay, *underWay);
        {
            CMacFileStream stream(spec);
            MacResourceStorage store(stream.OpenResources(kCPReadWriteAccess));
            Model reopened;
            for (short n = 1; n <= store.GetResourcesCount(kCATE); ++n) {
                const short id = store.GetNthResource(kCATE, n);
                std::string data(store.GetResourceSize(kCATE, id), '\0');
                CPDataEncoding encoding;
                store.GetResource(kCATE, id, encoding, data.data(), uint32_t(data.size()));
                reopened[id] = data;
            }
            ASSERT_TRUE(reopened == model || reopened == withUnderWay) << "round " << rounds;
            model = reopened;
        }
        // Closed: a plain compact fork that the independent reader finds whole.
        ASSERT_TRUE(CheckWithPython(sidecar, &seen));
        ASSERT_TRUE(seen == model) << "round " << rounds;
        // No journal, and no copy of the fork that a fold under way was writing.
        ASSERT_EQ(Entries(dir), kClosedDocument) << "round " << rounds;
    }
    EXPECT_GT(model.size(), 0u);
}

TEST(ForkCrash, AFoldKilledHalfwayLeavesNoCopyOfTheForkBehind) {
    using Step = StoreFaults::Step;
    struct Case {
        const char* what;
        Step step;
        bool unnamedFiles; // whether the file system has O_TMPFILE
    };
    const Case cases[] = {
        {"killed while the copy is written", Step::Fsync, true},
        {"killed before the copy takes the fork's name", Step::Rename, true},
        {"killed while the copy is written, no unnamed files", Step::Fsync, false},
        {"killed before the copy takes the fork's name, no unnamed files", Step::Rename, false},
    };
    const CPMacPowerPCEncoding encoding;
    const unsigned char name[] = {1, 'r'};
    for (const Case& c : cases) {
        TempFolder dir;
        const FSSpec spec = dir.Spec("Compte");
        {
            OpenDocument doc(dir, "Compte");
            doc.store.AddResource(kCATE, 1, encoding, name, "before", 6, nullptr);
        }
        fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            StoreFaults::RefuseUnnamedFiles(!c.unnamedFiles);
            CMacFileStream stream(spec);
            MacResourceStorage store(stream.OpenResources(kCPReadWriteAccess));
            const std::string data(100000, 'd');
            store.AddResource(kCATE, 2, encoding, name, data.data(), uint32_t(data.size()), nullptr);
            StoreFaults::KillBefore(c.step);
            stream.CloseResources(); // folds the journal into the sidecar
            _exit(0);
        }
        int status;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.what;
        // Only a copy without a name yet leaves nothing; the others are swept by the next opening.
        const std::vector<std::string> left = Entries(dir);
        const bool named = !(c.unnamedFiles && c.step == Step::Fsync);
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& n) { return n.rfind("._~kambrio.", 0) == 0; }),
                  named ? 1 : 0)
            << c.what;
        {
            CMacFileStream stream(spec);
            MacResourceStorage store(stream.OpenResources(kCPReadWriteAccess));
            EXPECT_TRUE(store.ResourceExists(kCATE, short(1))) << c.what;
            EXPECT_TRUE(store.ResourceExists(kCATE, short(2))) << c.what;
        }
        EXPECT_EQ(Entries(dir), kClosedDocument) << c.what;
    }
}

// A copy being written by a live writer is not taken for one left by a crash.
TEST(ForkCrash, ASweepLeavesACopyThatIsStillBeingWritten) {
    TempFolder dir;
    const std::string temp = dir.Path("._~kambrio.inuse");
    const int fd = open(temp.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    dir.Write("._~kambrio.dead", "left by a crash");
    PlatformRemoveStaleTemporaries(dir.path);
    EXPECT_TRUE(dir.Has("._~kambrio.inuse"));
    EXPECT_FALSE(dir.Has("._~kambrio.dead"));
    close(fd);
    PlatformRemoveStaleTemporaries(dir.path);
    EXPECT_FALSE(dir.Has("._~kambrio.inuse"));
}

} // namespace
