// A script of the largest size a download may have keeps the program's memory within
// bounds whatever its shape: one line of options without end, or every bound of the
// runner filled (the most options a line may hold, labels and variables up to their
// bounds). The run is measured in a process of its own, so that nothing else of the
// tests counts.
#include "script/CPScriptRunner.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t kScriptBytes = 16 << 20;
constexpr long kBudgetKiB = 200 << 10;
// The measured process stops itself well before it could hurt the computer.
constexpr long kWatchdogKiB = 600 << 10;

// A field of /proc/self/status, in KiB.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// One line of options from start to end: "A,A,A,..." (what took gigabytes).
std::string EndlessLine() {
    std::string text = "SET\t";
    while (text.size() + 2 < kScriptBytes) text += "A,";
    return text + "\r";
}

// Every bound filled: lines of the most options a line may have, labels and variables
// up to their bounds (the variable past the bound stops the run), the rest remarks.
std::string EveryBoundFilled() {
    std::string text;
    const std::string option = "A=" + std::string(60, 'o') + ",";
    for (int line = 0; line < 64; ++line) {
        text += "SET\t";
        for (int i = 1; i < CPSimpleScriptRunner::kMaxOptionsPerLine; ++i) text += option;
        text += "A=1\r";
    }
    for (int i = 0; i < CPSimpleScriptRunner::kMaxLabels; ++i) text += "LABEL\tNAME=L" + std::to_string(i) + "\r";
    const std::string value = std::string(200, 'v');
    for (int i = 0; i <= CPSimpleScriptRunner::kMaxVariables; ++i)
        text += "SET\tNAME=V" + std::to_string(i) + ",VALUE=" + value + "\r";
    while (text.size() + 256 < kScriptBytes) text += "REM\t" + std::string(250, 'r') + "\r";
    return text;
}

// Runs a script from memory; what stopped it, or "ran".
std::string RunFromMemory(const std::string& script) {
    CPHandleStream stream(true, true);
    stream.WriteData(script.data(), int32_t(script.size()));
    stream.SetMarker(0, kCPFromStart);
    CPFileContainer none;
    CPSimpleScriptRunner runner(nullptr, none);
    try {
        runner.ExecuteScript(&stream, 1);
    } catch (const CPException& e) {
        return Text(e.GetErrorStr());
    }
    return "ran";
}

} // namespace

// The measured side, started by the test below in a process of its own.
TEST(ScriptMemory, MeasuredRun) {
    if (!std::getenv("KAMBRIO_SCRIPT_MEMORY_RUN")) GTEST_SKIP() << "run by ScriptMemory.ASixteenMegabyteScript...";
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        while (!done) {
            if (StatusKiB("VmRSS:") > kWatchdogKiB) {
                std::printf("peak-growth-kib %ld\n", StatusKiB("VmRSS:"));
                std::fflush(stdout);
                _exit(3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const long before = StatusKiB("VmRSS:");
    const std::string endless = RunFromMemory(EndlessLine());
    const std::string filled = RunFromMemory(EveryBoundFilled());
    done = true;
    watchdog.join();
    std::printf("peak-growth-kib %ld\nendless %s\nfilled %s\n", StatusKiB("VmHWM:") - before, endless.c_str(),
                filled.c_str());
}

TEST(ScriptMemory, ASixteenMegabyteScriptStaysUnder200MiB) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("KAMBRIO_SCRIPT_MEMORY_RUN", "1", 1);
        // The measured run is one test of its own, whichever share of the tests this one ran in.
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        unsetenv("GTEST_SHARD_STATUS_FILE");
        // The sanitizer keeps freed memory aside for a while: not the program's use.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "quarantine_size_mb=0").c_str(), 1);
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=ScriptMemory.MeasuredRun", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const size_t at = report.find("peak-growth-kib ");
    ASSERT_NE(at, std::string::npos) << report;
    const long growth = std::atol(report.c_str() + at + 16);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    EXPECT_LT(growth, kBudgetKiB) << report;
    // Both stopped at the line that went too far, with its number.
    EXPECT_NE(report.find("endless La ligne 1 du script porte plus de 1000 options"), std::string::npos) << report;
    EXPECT_NE(report.find("filled \xCB la ligne " + std::to_string(64 + CPSimpleScriptRunner::kMaxLabels +
                                                                    CPSimpleScriptRunner::kMaxVariables + 1)),
              std::string::npos)
        << report;
    std::printf("a run over 16 MiB grew by %ld KiB\n", growth);
}
