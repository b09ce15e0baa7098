// Accounting exchange over 100,000 entries: each entry layout writing them, and the
// tab-separated entry import reading them back (aim: 150 ms a layout, 200 ms the read).
//
// Release, loaded at 34 to 41 on 8 processors, CPU medians: 110 to 215 ms a layout, the
// read 219 to 292 ms (787 to 835 ms before it read each line once). The read's floor is
// its list: 100,000 entries of 1,144 bytes, 115 MB the system clears and the reader fills.
// Layouts 14 and 15, loaded at 27 to 80, old and new binaries run in turn: 14 from
// 218 to 605 ms (median about 300) to 146 to 237 ms (about 165), 15 from 227 to 568 ms
// (about 300) to 162 to 259 ms (about 190), since each column's name and property are
// found once per export. What bounds them now is reading the entries themselves: each
// spreads its fields over 1,144 bytes, so most columns miss the cache.
// Then, old and new binaries in turn (three to four runs each, load 20 to 75), CPU
// medians: each layout makes only the texts it writes, an entry's bytes gather on the
// stack, fixed-point and date texts skip printf and the heap. Layout 6 from 127 to 210
// ms to 82 to 101; 14 from 137 to 213 to 107 to 136; 15 from 155 to 227 to 128 to 155;
// layouts 1 to 11 now 48 to 98 ms. The column import from 386 to 248 ms, each column's
// property found once per file.
#include "accounting/CPComptaExport.h"
#include "accounting/CPComptaImport.h"
#include "core/CPImExStructure.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;

void PutText(unsigned char* field, size_t size, const char* text) {
    unsigned char s[256];
    s[0] = uint8_t(std::strlen(text));
    std::memcpy(s + 1, text, s[0]);
    CPSetFieldText(field, size, s);
}

const std::vector<CPComptaEcriture>& Entries() {
    static const std::vector<CPComptaEcriture> entries = [] {
        std::vector<CPComptaEcriture> all(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            CPComptaEcriture& e = all[size_t(i)];
            e.mouvement = i;
            PutText(e.journal, sizeof e.journal, i % 2 ? "ACH" : "BQ");
            PutText(e.compte.numero, sizeof e.compte.numero, i % 3 ? "60610000" : "41100000");
            PutText(e.compte.intitule, sizeof e.compte.intitule, "Fournitures de bureau");
            PutText(e.libelle, sizeof e.libelle, "Papeterie \"Bureau\" caf\x8E; ramettes, stylos");
            PutText(e.noPiece, sizeof e.noPiece, "F2004-0042");
            PutText(e.devise, sizeof e.devise, "EUR");
            (i % 2 ? e.debit : e.credit) = 1234.56 + i;
        }
        return all;
    }();
    return entries;
}

void BM_WriteLayout(benchmark::State& state) {
    const CPExportComptaFormat format = CPExportComptaFormat(state.range(0));
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, true);
    Entries();
    for (auto _ : state) {
        CPHandleStream stream;
        CPComptaExportEcrituresWriteHeader(format, stream, &columns);
        for (const CPComptaEcriture& e : Entries())
            CPComptaExportEcrituresWriteEcriture(e, format, stream, &columns);
        benchmark::DoNotOptimize(stream.GetLength());
    }
}
BENCHMARK(BM_WriteLayout)->DenseRange(1, 11)->Arg(14)->Arg(15)->Unit(benchmark::kMillisecond);

// The column writer the data viewer's and the registers' text exports share, over the
// same entries and all 13 columns: each column's name and property are looked up once
// for the export (before, once per column and record, each lookup reading every
// property's name from its list).
void BM_WriteColumnsShared(benchmark::State& state) {
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, true);
    Entries();
    for (auto _ : state) {
        CPHandleStream stream;
        CPTabCrStream fields(stream, true);
        for (const CPComptaEcriture& e : Entries())
            CPWriteColumns(table, &e, columns, fields, 0, false);
        benchmark::DoNotOptimize(stream.GetLength());
    }
}
BENCHMARK(BM_WriteColumnsShared)->Unit(benchmark::kMillisecond);

// The entries written through the user's columns, then read back by the given import
// layout on each pass (with the columns when it reads by them).
void ReadBack(benchmark::State& state, const std::vector<int16_t>& used, CPImportComptaFormat layout,
              bool byColumns) {
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, used, false);
    CPHandleStream written;
    for (const CPComptaEcriture& e : Entries())
        CPComptaExportEcrituresWriteEcriture(e, 14, written, &columns);
    for (auto _ : state) {
        written.SetMarker(0, kCPFromStart);
        std::vector<CPComptaEcriture> read;
        CPString message;
        if (!CPComptaImportEcritures(layout, written, byColumns ? &columns : nullptr, read, message))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(read.size());
    }
}

void BM_ReadTabLayout(benchmark::State& state) {
    // Lines of the 14 fields the tab import reads, written through the user's columns:
    // date, account, its label, debit, credit, label, journal, two empty, piece, four empty.
    ReadBack(state, {1, 3, 4, 6, 7, 5, 2, 0, 0, 10, 0, 0, 0, 0}, kCPImportComptaTab, false);
}
BENCHMARK(BM_ReadTabLayout)->Unit(benchmark::kMillisecond);

// The user's columns read back: each column's property found once per file (before,
// once per field of every line, each search reading the properties' names).
void BM_ReadColumnsLayout(benchmark::State& state) {
    ReadBack(state, {1, 3, 4, 6, 7, 5, 2, 10}, kCPImportComptaColumns, true);
}
BENCHMARK(BM_ReadColumnsLayout)->Unit(benchmark::kMillisecond);

} // namespace
