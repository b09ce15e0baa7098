// Durable record writes: the resource-fork store against SQLite (WAL, synchronous=FULL,
// one transaction per write) on the same disk, in the same run. Each run adds, changes
// and removes 10,000 records of 100 to 300 bytes, one write-through each, in rounds of
// 1,000 records (a classic resource map holds about 5,000 references at most).
// A second pair changes records of a fork that already holds 4,000 records, to show that
// the cost of a write does not follow the size of the fork.
#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CATE");
constexpr int kRounds = 10;
constexpr int kPerRound = 1000;

// A scratch folder on the disk of the working folder (set TMPDIR to move it).
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

std::vector<std::string> Payloads(int count) {
    std::mt19937 random(42);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(100 + random() % 201, char('a' + i % 26));
    return out;
}

struct Store {
    explicit Store(const std::string& folder) {
        PlatformPathToSpec(folder + "/Compte", &spec);
        stream = std::make_unique<CMacFileStream>(spec);
        stream->Create(CPFourCC("VuvP"), CPFourCC("CPT3"), true);
        store.SetResRefnum(stream->OpenResources(kCPReadWriteAccess));
    }
    FSSpec spec;
    std::unique_ptr<CMacFileStream> stream;
    MacResourceStorage store;
    const CPMacPowerPCEncoding encoding;
    unsigned char name[32];
    void Add(short id, const std::string& data) {
        const std::string n = "r" + std::to_string(id);
        name[0] = uint8_t(n.size());
        memcpy(name + 1, n.data(), n.size());
        store.AddResource(kType, id, encoding, name, data.data(), uint32_t(data.size()), nullptr);
    }
    void Set(short id, const std::string& data) {
        store.SetResource(kType, id, encoding, data.data(), uint32_t(data.size()));
    }
    void Remove(short id) { store.RemoveResource(kType, id); }
};

struct Sqlite {
    explicit Sqlite(const std::string& folder) {
        sqlite3_open((folder + "/compte.db").c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE r (id INTEGER PRIMARY KEY, name TEXT, data BLOB);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO r VALUES (?, ?, ?)", -1, &add, nullptr);
        sqlite3_prepare_v2(db, "UPDATE r SET data = ? WHERE id = ?", -1, &set, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM r WHERE id = ?", -1, &remove, nullptr);
    }
    ~Sqlite() {
        sqlite3_finalize(add);
        sqlite3_finalize(set);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }
    void Step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) abort();
        sqlite3_reset(s);
    }
    void Add(short id, const std::string& data) {
        const std::string n = "r" + std::to_string(id);
        sqlite3_bind_int(add, 1, id);
        sqlite3_bind_text(add, 2, n.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(add, 3, data.data(), int(data.size()), SQLITE_STATIC);
        Step(add);
    }
    void Set(short id, const std::string& data) {
        sqlite3_bind_blob(set, 1, data.data(), int(data.size()), SQLITE_STATIC);
        sqlite3_bind_int(set, 2, id);
        Step(set);
    }
    void Remove(short id) {
        sqlite3_bind_int(remove, 1, id);
        Step(remove);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt *add = nullptr, *set = nullptr, *remove = nullptr;
};

template <class Backend> void AddChangeRemove(benchmark::State& state) {
    const auto payloads = Payloads(kPerRound * 2);
    for (auto _ : state) {
        Scratch scratch;
        Backend backend(scratch.path);
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kPerRound; ++i)
                backend.Add(short(1 + i), payloads[size_t(i)]);
            for (int i = 0; i < kPerRound; ++i)
                backend.Set(short(1 + i), payloads[size_t(kPerRound + i)]);
            for (int i = 0; i < kPerRound; ++i)
                backend.Remove(short(1 + i));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRounds * kPerRound * 3);
}

template <class Backend> void ChangesInALargeTable(benchmark::State& state) {
    const int preload = int(state.range(0));
    const auto payloads = Payloads(preload + 2000);
    Scratch scratch;
    Backend backend(scratch.path);
    for (int i = 0; i < preload; ++i)
        backend.Add(short(1 + i), payloads[size_t(i)]);
    int64_t writes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i)
            backend.Set(short(1 + i % std::max(preload, 1)), payloads[size_t(preload + i)]);
        writes += 2000;
    }
    state.SetItemsProcessed(writes);
}

void BM_RecordStore_AddChangeRemove(benchmark::State& s) {
    AddChangeRemove<Store>(s);
}
void BM_Sqlite_AddChangeRemove(benchmark::State& s) {
    AddChangeRemove<Sqlite>(s);
}
void BM_RecordStore_Change(benchmark::State& s) {
    ChangesInALargeTable<Store>(s);
}
void BM_Sqlite_Change(benchmark::State& s) {
    ChangesInALargeTable<Sqlite>(s);
}

} // namespace

BENCHMARK(BM_RecordStore_AddChangeRemove)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite_AddChangeRemove)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordStore_Change)
    ->Arg(100)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sqlite_Change)->Arg(100)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
