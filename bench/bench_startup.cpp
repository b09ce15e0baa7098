// The program's start-up as a person meets it, measured from outside on whole processes
// (fork and exec, the child's peak memory as wait4 reports it, the wall time to its end),
// the median of five runs each: `kambrio --help` and a headless run of an empty script
// each under 0.03 s and 30 MiB (the large libraries of the desktop, the web engine, the
// off-screen GL and the network are loaded at their first use, not at start); and, where
// a display is there (DISPLAY, with xdotool), the time to the first window shown on the
// desktop, under 0.3 s. Each case reports its medians (with the child's processor time,
// steadier than the wall time on a loaded machine), its goals and whether they are met.
// KAMBRIO_BENCH_PROGRAM names another build of the program to measure (an older one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr double kStartSeconds = 0.03;
constexpr double kStartMiB = 30;
constexpr double kWindowSeconds = 0.3;

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::filesystem::create_directories(path + "/config");
        std::ofstream(path + "/empty.kscript");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

Scratch& Work() {
    static Scratch scratch;
    return scratch;
}

// The child's settings under the scratch folder, and a web site that answers nobody.
void SetChildEnvironment() {
    const std::string config = Work().path + "/config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", config.c_str(), 1);
    setenv("KAMBRIO_WEBSITE", "http://127.0.0.1:1/", 1);
}

const char* Program() {
    const char* other = std::getenv("KAMBRIO_BENCH_PROGRAM");
    return other && *other ? other : KAMBRIO_PROGRAM;
}

pid_t Start(const std::vector<std::string>& args, bool keepDisplay) {
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        SetChildEnvironment();
        if (!keepDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        std::vector<char*> argv{const_cast<char*>(Program())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(Program(), argv.data());
        _exit(127);
    }
    return child;
}

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    double cpuSeconds = 0;
};

double CpuSeconds(const rusage& usage) {
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(benchmark::State& state, const std::vector<Run>& runs, double goalSeconds, double goalMiB) {
    std::vector<double> seconds, peaks, cpu;
    for (const Run& r : runs) {
        seconds.push_back(r.seconds);
        peaks.push_back(r.peakMiB);
        cpu.push_back(r.cpuSeconds);
    }
    const double s = Median(seconds), mib = Median(peaks);
    state.SetIterationTime(s);
    state.counters["median_s"] = s;
    state.counters["cpu_s"] = Median(cpu);
    state.counters["goal_s"] = goalSeconds;
    state.counters["maxrss_MiB"] = mib;
    if (goalMiB > 0) state.counters["goal_MiB"] = goalMiB;
    state.counters["goal_met"] = s < goalSeconds && (goalMiB <= 0 || mib < goalMiB) ? 1 : 0;
}

// The program run to its end with the arguments, five times.
void RunToEnd(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        std::vector<Run> runs;
        for (int i = 0; i < kRuns; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = Start(args, false);
            int status = 0;
            rusage usage{};
            if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("the program failed");
                return;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            runs.push_back({took.count(), double(usage.ru_maxrss) / 1024.0, CpuSeconds(usage)});
        }
        Report(state, runs, kStartSeconds, kStartMiB);
    }
}

void BM_Help(benchmark::State& state) {
    RunToEnd(state, {"--help"});
}
BENCHMARK(BM_Help)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessEmptyScript(benchmark::State& state) {
    RunToEnd(state, {"--headless", "--script", Work().path + "/empty.kscript", "--out", Work().path});
}
BENCHMARK(BM_HeadlessEmptyScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Whether xdotool finds a shown window of the process (it waits for none).
bool WindowShown(pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// On the desktop: from the start to the first window shown, looked for every few
// milliseconds (every 10); the program is then ended. Its peak is that of the whole run so far.
void BM_DesktopFirstWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        state.SkipWithError("no display (DISPLAY) or no xdotool: the desktop's first window is not measured");
        return;
    }
    for (auto _ : state) {
        std::vector<Run> runs;
        for (int i = 0; i < kRuns; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = Start({}, true);
            bool shown = false;
            while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
                shown = WindowShown(child);
                if (!shown) usleep(10000);
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            kill(child, SIGTERM);
            int status = 0;
            rusage usage{};
            wait4(child, &status, 0, &usage);
            if (!shown) {
                state.SkipWithError("no window was shown");
                return;
            }
            runs.push_back({took.count(), double(usage.ru_maxrss) / 1024.0, CpuSeconds(usage)});
        }
        Report(state, runs, kWindowSeconds, 0);
    }
}
BENCHMARK(BM_DesktopFirstWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
