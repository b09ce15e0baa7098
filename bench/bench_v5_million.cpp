// A version-5 account file of a million operations (the record database holds them; the
// account's own 16-bit counters stop at 65,535), one in ten with two split lines, written
// once outside the timing as one change. Each round opens it as an account's opening
// reads its file: read-only into memory, every record walked, checked and decoded, then
// opened for writing, the memory copy taken over. The figures are the medians of the
// rounds: wall, process CPU, system time and the page faults of the opening.
#include "account/KMBSDBCompte.h"
#include "bench/BenchFiles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kOperations = 1000000;
constexpr int kLinesEvery = 10;

const CPDataEncoding& Native() {
    static const CPMacIntelEncoding encoding;
    return encoding;
}

Operation MillionOperation(int i) {
    Operation op = BenchOperation(i, "Opération " + std::to_string(i));
    op.header.marker = kDataMarker;
    op.header.type = kOperationDataType;
    op.header.dataID = DataID(1 + i % 0xFFFE);
    return op;
}

// The account's records written straight through its handlers, in one fast add.
void WriteMillion(const FSSpec& spec) {
    CPSimpleDBFile file(spec);
    file.Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", kKMBSDBContentVersion, false);
    KMBSDBOperationHandler operations(file);
    KMBSDBSousOperationHandler lines(file);
    CPSimpleDBFastAdd add(operations, kCPSimpleDBFastAddOneChange);
    for (int i = 0; i < kOperations; ++i) {
        const Operation op = MillionOperation(i);
        CPSimpleDBDataInfo info(operations);
        uint32_t refnum = 0;
        operations.AddRecord(&info, Native(), op, &refnum);
        if (i % kLinesEvery == 0) {
            for (int part = 0; part < 2; ++part) {
                SousOperation line(op);
                line.montant = op.montant / 2;
                line.categorie = short(1 + (i + 7) % 40);
                CPSimpleDBDataInfo lineInfo(lines);
                uint32_t lineRefnum = 0;
                lines.AddRecord(&lineInfo, Native(), line, &lineRefnum);
            }
        }
    }
    add.Close();
}

// Wall, CPU and system time and page faults of the process from a starting point.
struct Meter {
    using Clock = std::chrono::steady_clock;
    Clock::time_point wall = Clock::now();
    rusage start = Usage();
    static rusage Usage() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage;
    }
    static double Ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }
    struct Figures {
        double wall, user, system, faults;
    };
    Figures Spent() const {
        const rusage now = Usage();
        return {std::chrono::duration<double, std::milli>(Clock::now() - wall).count(),
                Ms(now.ru_utime) - Ms(start.ru_utime), Ms(now.ru_stime) - Ms(start.ru_stime),
                double(now.ru_minflt - start.ru_minflt + now.ru_majflt - start.ru_majflt)};
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_V5MillionOpened(benchmark::State& state) {
    BenchScratch scratch;
    const FSSpec spec = scratch.Spec("Compte5");
    WriteMillion(spec);
    std::vector<double> wall, user, system, faults;
    for (auto _ : state) {
        uint32_t operations = 0, lines = 0;
        const Meter meter;
        auto checked = std::make_unique<CPSimpleDBFullMemoryFile>(spec);
        checked->Open(kKMBSDBContentVersion, false, true);
        {
            KMBSDBOperationHandler operationHandler(*checked);
            KMBSDBSousOperationHandler lineHandler(*checked);
            CPSimpleDBRawRecord<Operation> op;
            CPSimpleDBRawRecord<SousOperation> line;
            checked->WalkMemory([&](const CPSimpleDBMemoryRecord& record) {
                const CPSimpleDBDataInfo& info = record.header.info;
                if (info.type == kKMBSDBOperationType) {
                    operationHandler.RecordFromBytes(info, record.encoding, record.CheckedBytes(), record.header.size,
                                                     op.Get());
                    ++operations;
                } else if (info.type == kKMBSDBSousOperationType) {
                    lineHandler.RecordFromBytes(info, record.encoding, record.CheckedBytes(), record.header.size,
                                                line.Get());
                    ++lines;
                }
            });
        }
        auto file = std::make_unique<CPSimpleDBFullMemoryFile>(spec);
        const bool takenOver = file->OpenAfterCheck(*checked, kKMBSDBContentVersion);
        checked.reset();
        const Meter::Figures spent = meter.Spent();
        wall.push_back(spent.wall);
        user.push_back(spent.user);
        system.push_back(spent.system);
        faults.push_back(spent.faults);
        if (!takenOver) state.SkipWithError("the memory copy was read again");
        if (operations != kOperations || lines != 2 * (kOperations / kLinesEvery))
            state.SkipWithError("records missing");
        state.counters["area_mb"] = double(file->GetMemorySize()) / (1 << 20);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.counters["opened_ms"] = Median(wall);
    state.counters["opened_user_ms"] = Median(user);
    state.counters["opened_sys_ms"] = Median(system);
    state.counters["opened_faults"] = Median(faults);
}
BENCHMARK(BM_V5MillionOpened)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
