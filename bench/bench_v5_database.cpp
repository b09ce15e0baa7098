// The record database against SQLite (one table, an integer key and a blob; WAL,
// synchronous=FULL) on the same records of 200 bytes, in the same run: insert all in one
// fast add (one transaction), reopen, read each by id, modify 10 % with growth and delete
// 10 % (one durable change each), iterate one of the two record types, compact (VACUUM).
// The record count is the argument (100,000 by default; KAMBRIO_V5_RECORDS changes it).
#include "database/CPSimpleDBFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kTypeA = CPFourCC("OPER");
constexpr uint32_t kTypeB = CPFourCC("SOPE");

int Records() {
    const char* text = std::getenv("KAMBRIO_V5_RECORDS");
    return text ? std::max(100, std::atoi(text)) : 100000;
}

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The process's CPU time in milliseconds: the machine may be shared, the wall time alone
// then says little.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Each step's wall time, and its CPU time as "<step> cpu".
struct Step {
    Clock::time_point wall = Clock::now();
    double cpu = CpuMs();
};
Step gStep;

void Report(benchmark::State& state, const char* step, double ms) {
    state.counters[step] = ms;
    state.counters[std::string(step) + " cpu"] = CpuMs() - gStep.cpu;
    gStep = Step();
}

void BM_V5Database(benchmark::State& state) {
    const int count = Records();
    for (auto _ : state) {
        Scratch scratch;
        FSSpec spec;
        PlatformPathToSpec(scratch.path + "/Compte.db", &spec);
        const std::string record(200, 'r'), grown(300, 'g');
        std::vector<uint32_t> ids;
        auto t = Clock::now();
        gStep = Step();
        {
            CPSimpleDBFile file(spec);
            file.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
            CPSimpleDBSession session(file);
            CPSimpleDBFastAdd add(session, kCPSimpleDBFastAddOneChange);
            for (int i = 0; i < count; ++i) {
                CPSimpleDBDataInfo info(i % 2 ? kTypeB : kTypeA, kCPSimpleDBBinaryFormat, 0);
                uint32_t refnum = 0;
                add.AddData(&info, CPMacIntelEncoding(), record.data(), 200, &refnum);
                ids.push_back(info.dataID);
            }
            add.Close();
        }
        Report(state, "insert", Ms(t));
        t = Clock::now();
        gStep = Step();
        auto file = std::make_unique<CPSimpleDBFile>(spec);
        file->Open(1, false, false);
        Report(state, "reopen", Ms(t));
        CPSimpleDBSession session(*file);
        t = Clock::now();
        gStep = Step();
        std::vector<char> buffer(400);
        for (uint32_t id : ids) {
            uint32_t refnum = 0;
            CPSimpleDBDataInfo info;
            session.GetDataRefnum(id, &info, &refnum);
            session.GetData(refnum, &info, nullptr, buffer.data(), session.GetDataSize(refnum));
        }
        Report(state, "read", Ms(t));
        t = Clock::now();
        gStep = Step();
        for (int i = 0; i < count; i += 10) {
            uint32_t refnum = 0;
            CPSimpleDBDataInfo info;
            session.GetDataRefnum(ids[size_t(i)], &info, &refnum);
            session.ModifyData(refnum, &info, CPMacIntelEncoding(), grown.data(), 300, &refnum);
        }
        Report(state, "modify", Ms(t));
        t = Clock::now();
        gStep = Step();
        for (int i = 5; i < count; i += 10) {
            uint32_t refnum = 0;
            CPSimpleDBDataInfo info;
            session.GetDataRefnum(ids[size_t(i)], &info, &refnum);
            session.DeleteData(refnum, info);
        }
        Report(state, "delete", Ms(t));
        t = Clock::now();
        gStep = Step();
        int seen = 0;
        {
            CPSimpleDBDataIterator it(session, kTypeA);
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            while (it.Next(&info, &refnum)) ++seen;
        }
        Report(state, "iterate", Ms(t));
        t = Clock::now();
        gStep = Step();
        file->Compact(session);
        Report(state, "compact", Ms(t));
        benchmark::DoNotOptimize(seen);
    }
}

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void BM_Sqlite(benchmark::State& state) {
    const int count = Records();
    for (auto _ : state) {
        Scratch scratch;
        const std::string path = scratch.path + "/compte.db";
        const std::string record(200, 'r'), grown(300, 'g');
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        auto t = Clock::now();
        gStep = Step();
        sqlite3_open(path.c_str(), &db);
        Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE r (id INTEGER PRIMARY KEY, type INTEGER, data BLOB); CREATE INDEX t ON r(type);");
        Exec(db, "BEGIN");
        sqlite3_prepare_v2(db, "INSERT INTO r VALUES (?, ?, ?)", -1, &statement, nullptr);
        for (int i = 0; i < count; ++i) {
            sqlite3_bind_int(statement, 1, i + 1);
            sqlite3_bind_int(statement, 2, i % 2);
            sqlite3_bind_blob(statement, 3, record.data(), 200, SQLITE_STATIC);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        Report(state, "insert", Ms(t));
        t = Clock::now();
        gStep = Step();
        sqlite3_open(path.c_str(), &db);
        Exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM r WHERE id = 1");
        Report(state, "reopen", Ms(t));
        t = Clock::now();
        gStep = Step();
        sqlite3_prepare_v2(db, "SELECT data FROM r WHERE id = ?", -1, &statement, nullptr);
        for (int i = 0; i < count; ++i) {
            sqlite3_bind_int(statement, 1, i + 1);
            sqlite3_step(statement);
            benchmark::DoNotOptimize(sqlite3_column_blob(statement, 0));
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Report(state, "read", Ms(t));
        t = Clock::now();
        gStep = Step();
        sqlite3_prepare_v2(db, "UPDATE r SET data = ? WHERE id = ?", -1, &statement, nullptr);
        for (int i = 0; i < count; i += 10) {
            sqlite3_bind_blob(statement, 1, grown.data(), 300, SQLITE_STATIC);
            sqlite3_bind_int(statement, 2, i + 1);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Report(state, "modify", Ms(t));
        t = Clock::now();
        gStep = Step();
        sqlite3_prepare_v2(db, "DELETE FROM r WHERE id = ?", -1, &statement, nullptr);
        for (int i = 5; i < count; i += 10) {
            sqlite3_bind_int(statement, 1, i + 1);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Report(state, "delete", Ms(t));
        t = Clock::now();
        gStep = Step();
        int seen = 0;
        sqlite3_prepare_v2(db, "SELECT id FROM r WHERE type = 0", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) ++seen;
        sqlite3_finalize(statement);
        Report(state, "iterate", Ms(t));
        t = Clock::now();
        gStep = Step();
        Exec(db, "VACUUM");
        Report(state, "compact", Ms(t));
        sqlite3_close(db);
        benchmark::DoNotOptimize(seen);
    }
}

} // namespace

BENCHMARK(BM_V5Database)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
