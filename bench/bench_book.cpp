// A book of 25,000 operations per account file (one in ten with two split lines),
// one file or four: opened with the totals kept at the last closing and opened from
// files without them (the totals rebuilt from the operations and split lines, as
// every opening a month after the last full check does); every operation listed by
// position as the program's listing does; and the whole program run on the group of
// the four, its peak memory and time measured from outside. Goals: the rebuild within
// twice the kept opening, the listing of the book under 0.5 s; the program, opening
// the four with their balances and listing them, within three times the floor of
// reading the four files and summing their amounts (times_floor), its peak under
// 45 MiB. The group of the four opened for a look and every kind of its totals read,
// from the totals the group file kept against a rebuild from the operations.
#include "account/VUV3Compte.h"
#include "app/VUV3UserPreferences.h"
#include "bench/BenchFiles.h"
#include "group/VUVUserTotaux.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LoadAllTotaux.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMostFiles = 4;
constexpr int kPerFile = kBenchPerFile;

using Scratch = BenchScratch;

std::string Name(bool kept, int file) {
    return std::string(kept ? "Compte " : "Sans totaux ") + std::to_string(file);
}


// areas: where the accounts' large areas go back to and come from, owned by the bench
// as the container owns its accounts' (null: none kept).
VUV3CompteOptions Options(bool kept, std::shared_ptr<VUV3KeptAreas> areas = nullptr) {
    VUV3CompteOptions options;
    options.noObjectStream = !kept; // closing keeps no totals either
    options.keptAreas = std::move(areas);
    return options;
}

// Both books and the group of the four kept files, written by a child process so
// that what the writing leaves in this process's heap is not counted here.
Scratch& Book() {
    static Scratch scratch;
    static bool made = false;
    if (made) return scratch;
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        for (bool kept : {true, false})
            for (int f = 0; f < kMostFiles; ++f) {
                VUV3Compte compte(scratch.Spec(Name(kept, f)), Options(kept));
                compte.ICompte(true, false, true);
                BenchFillCompte(compte, f);
            }
        VUV3UserPreferences group(scratch.Spec("Groupe"));
        group.IUserPreferences(true, true, false, false);
        for (int f = 0; f < kMostFiles; ++f) group.AddCompte(scratch.Spec(Name(true, f)));
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    made = true;
    return scratch;
}

std::vector<std::unique_ptr<VUV3Compte>> OpenBook(bool kept, int files,
                                                  const std::shared_ptr<VUV3KeptAreas>& areas) {
    Scratch& book = Book();
    std::vector<std::unique_ptr<VUV3Compte>> open;
    for (int f = 0; f < files; ++f) {
        open.push_back(std::make_unique<VUV3Compte>(book.Spec(Name(kept, f)), Options(kept, areas)));
        open.back()->ICompte(false, true, true);
    }
    return open;
}

// Opening the book: range(0) kept totals or not, range(1) the number of files.
void BM_OpenBook(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const int files = int(state.range(1));
    Book();
    // Opened and closed once first, as by a container that had accounts open before:
    // every timed opening reads over areas in hand.
    const auto areas = std::make_shared<VUV3KeptAreas>();
    OpenBook(kept, files, areas).clear();
    for (auto _ : state) {
        auto open = OpenBook(kept, files, areas);
        benchmark::DoNotOptimize(open.back()->GetNbOfOperations());
        state.PauseTiming();
        open.clear();
        state.ResumeTiming();
    }
    state.counters["operations"] = double(files * kPerFile);
}
BENCHMARK(BM_OpenBook)
    ->ArgNames({"kept", "files"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 4})
    ->Args({0, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Every operation by its position, then its split lines, as a listing reads them.
void BM_ListBook(benchmark::State& state) {
    const int files = int(state.range(0));
    auto open = OpenBook(true, files, std::make_shared<VUV3KeptAreas>());
    for (auto _ : state) {
        double sum = 0;
        for (auto& compte : open) {
            Operation op;
            int32_t id = 0;
            for (int32_t n = 1; compte->GetNthOperation(n, &op, &id); ++n) {
                sum += op.montant;
                SousOperation line;
                int32_t lineId = 0;
                for (bool more = compte->GetFirstSousOperation(op, &line, &lineId); more;
                     more = compte->GetNextSousOperation(op, &line, &lineId))
                    sum += line.montant;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["operations"] = double(files * kPerFile);
}
BENCHMARK(BM_ListBook)->ArgName("files")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The group of the four, once with its totals kept at a closing that had them all
// loaded ("Groupe"), once the same file without them ("Groupe sans totaux").
struct OpenGroup {
    FakeContainer container;
    std::shared_ptr<VUV3KeptAreas> areas;
    std::unique_ptr<VUV3UserPreferences> group;
    std::vector<std::unique_ptr<VUV3Compte>> comptes;

    OpenGroup(const FSSpec& file, bool readOnly, std::shared_ptr<VUV3KeptAreas> kept = nullptr)
        : areas(std::move(kept)) {
        group = std::make_unique<VUV3UserPreferences>(file);
        group->SetReadOnly(readOnly);
        gUserPrefs = group.get();
        group->IUserPreferences(false, false, false, false);
        VUV3CompteOptions options = Options(true, areas);
        options.readOnly = readOnly;
        for (int f = 0; f < kMostFiles; ++f) {
            comptes.push_back(std::make_unique<VUV3Compte>(Book().Spec(Name(true, f)), options));
            comptes.back()->ICompte(false, true, true);
        }
    }
    ~OpenGroup() {
        // The group first: each account closing would rebuild its totals over the others.
        group.reset();
        gUserPrefs = nullptr;
        comptes.clear();
    }
    VUVUserTotaux& Totaux() { return *group->GetUserTotaux(); }
};

void KeptGroups() {
    static bool made = false;
    if (made) return;
    Scratch& book = Book();
    {
        OpenGroup open(book.Spec("Groupe"), false);
        LoadAllTotaux(open.Totaux());
    }
    namespace fs = std::filesystem;
    for (const char* prefix : {"", "._"})
        fs::copy_file(book.path + "/" + prefix + "Groupe", book.path + "/" + prefix + "Groupe sans totaux",
                      fs::copy_options::overwrite_existing);
    // The block area of a group without invoices is empty: the kept totals follow the header.
    fs::resize_file(book.path + "/Groupe sans totaux", 2048);
    made = true;
}

// range(0): kept totals or not. Opens the group and its four accounts for a look and
// reads every kind of totals over a year.
void BM_OpenGroupTotaux(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    KeptGroups();
    const FSSpec file = Book().Spec(kept ? "Groupe" : "Groupe sans totaux");
    const auto areas = std::make_shared<VUV3KeptAreas>();
    OpenGroup(file, true, areas); // areas in hand, as for BM_OpenBook
    for (auto _ : state) {
        auto open = std::make_unique<OpenGroup>(file, true, areas);
        VUVUserTotaux& totaux = open->Totaux();
        LoadAllTotaux(totaux);
        if (totaux.KeptTotauxTaken() != kept) {
            state.SkipWithError("the kept totals were not taken as expected");
            return;
        }
        CPArray_T<CatTotalItem> row;
        ExtMontantSet total;
        totaux.CategoriesTotauxToArray(0, 1, 2026, 12, 2026, row, &total);
        MontantSet values;
        totaux.GetTresorDateMontants(PlatformNow(), &values);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(values);
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["operations"] = double(kMostFiles * kPerFile);
}
BENCHMARK(BM_OpenGroupTotaux)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KAMBRIO_PROGRAM
// The floor of what the program does with the book: each of the four files read whole
// and the amounts of its live operations summed, in this process, one buffer for all.
double ReadAndSumBook(std::vector<unsigned char>& buffer) {
    double sum = 0;
    for (int f = 0; f < kMostFiles; ++f) {
        const std::string path = Book().path + "/" + Name(true, f);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        const off_t length = lseek(fd, 0, SEEK_END);
        buffer.resize(size_t(length));
        if (pread(fd, buffer.data(), buffer.size(), 0) != length) std::abort();
        close(fd);
        uint32_t history = 0;
        std::memcpy(&history, &buffer[offsetof(VUV3CompteInfos, historiqueOffset)], sizeof history);
        for (size_t at = kVUV3CompteHeaderSize + __builtin_bswap32(history); at + kVUV3CompteBlockSize <= buffer.size();
             at += kVUV3CompteBlockSize) {
            const VUV3BlockPeek block = VUV3PeekBlock(&buffer[at]);
            if (block.type == kObjectStreamDataType) break;
            if (block.type == kOperationDataType && !block.deleted) sum += VUV3PeekMontant(&buffer[at]);
        }
    }
    return sum;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program opens the group of the four and lists it, balances and every operation:
// its own peak, libraries, start-up and listing included, as the system counts it for
// the child, and its time against the floor above (medians).
void BM_ProgramListsTheBook(benchmark::State& state) {
    Scratch& book = Book();
    const std::string group = book.path + "/Groupe";
    std::vector<double> floors, runs;
    std::vector<unsigned char> buffer;
    for (int n = 0; n < 5; ++n) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadAndSumBook(buffer));
        floors.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child < 0) std::abort();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(KAMBRIO_PROGRAM, KAMBRIO_PROGRAM, "--headless", group.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, double(usage.ru_maxrss) / 1024.0);
    }
    state.counters["operations"] = double(kMostFiles * kPerFile);
    state.counters["program_maxrss_MiB"] = peak;
    state.counters["program_median_ms"] = Median(runs) * 1000;
    state.counters["floor_ms"] = Median(floors) * 1000;
    state.counters["times_floor"] = Median(runs) / Median(floors);
}
BENCHMARK(BM_ProgramListsTheBook)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
#endif

} // namespace
