// The interchange statement formats: a file of 50,000 transactions in each, read and
// loaded into an account's data file (goals: OFX under 1 s, also when its body is one
// line; QIF with splits under 700 ms; the ';' layout under 500 ms), and an OFX loaded
// beside 100,000 operations up to the first line to handle shown beside its operation
// (goal: under 1.2 s).
//
// Release, on a machine loaded at 23 to 28 on 8 processors, processor time, medians of
// 3: OFX 290 ms (8.6 MB), QIF with a split in every fourth transaction 210 ms, the ';'
// layout 260 ms, the OFX beside 100,000 operations up to the first line shown with its
// operation 370 ms. The same OFX body as one line (7.8 MB) took 1.1 s: its lines, some
// 800 bytes each, were copied as their list grew, since a file of few lines gives no
// count to make room by; the OFX reader now counts the transactions first. At load 30
// to 40 the one-line body takes 1.1 to 1.3 times the many-line one (1.9 times before).
//
// An OFX of 80,000, 160,000 and 320,000 lines loaded into an empty data file: the time
// and the peak memory of the load should grow with the lines. The lines were held at
// some 800 bytes each (three full strings) beside two copies of the file; they are now
// packed at their texts' length (about 90 bytes here, the data file taking 74 a line),
// and the OFX reader keeps one copy of the file. Debug build with the sanitizers, the
// machine loaded at 33 on 8 processors, processor time: before 7.6 s and 13.4 s for
// 80,000 and 160,000 lines; after 7.9 s, 15.0 s and 32.1 s for 80,000, 160,000 and
// 320,000 (the sanitizers' own memory hides the load's there). The module then kept
// every line twice at 184 bytes; it now keeps them once, packed (about 75 bytes, the
// shown ones by their places, 4 bytes), and a file's statements of other accounts go
// in place. Release, load 20 to 30 on 8 processors, processor time, medians of 3:
// 80,000 lines 0.69 s and 44 MiB, 160,000 1.65 s and 90 MiB, 320,000 2.8 s and 173 MiB
// (before: 160,000 11.9 s and 225 MB, 320,000 29.8 s and 392 MB); the peak, 566 bytes
// a line, holds the OFX file's own text (172 bytes a line) beside the lines.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "import/VUVCompteTel.h"
#include "platform/Clock.h"
#include "records/Operation.h"
#include "tests/support/TempFolder.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kLines = 50000;
constexpr int kOperations = 100000;

enum Kind { kOfx, kOfxOneLine, kQif, kCfonb };

struct Sample {
    const char* name;
    Kind kind;
};

const Sample kSamples[] = {
    {"releve.ofx", kOfx}, {"une-ligne.ofx", kOfxOneLine}, {"compte.qif", kQif}, {"releve.csv", kCfonb}};

// The n-th transaction's day, month and year, and its amount in cents.
struct Entry {
    int day, month, year, cents;
};
Entry At(int n) {
    return {1 + n % 28, 1 + (n / 28) % 12, 2025, -(100 + int(int64_t(n) * 7919 % 250000))};
}

std::string Ofx(bool oneLine, int lines = kLines) {
    const char* end = oneLine ? "" : "\r\n";
    std::string out = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n";
    auto add = [&](const std::string& s) {
        out += s;
        out += end;
    };
    for (const char* s : {"<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>", "<DTSERVER>20260615", "</SONRS>", "</SIGNONMSGSRSV1>",
                          "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STMTRS>", "<CURDEF>EUR", "<BANKACCTFROM>",
                          "<BANKID>30004", "<ACCTID>00012345678", "<ACCTTYPE>CHECKING", "</BANKACCTFROM>",
                          "<BANKTRANLIST>"})
        add(s);
    char text[512];
    for (int n = 0; n < lines; ++n) {
        const Entry e = At(n);
        std::snprintf(text, sizeof text,
                      "<STMTTRN>%s<TRNTYPE>DEBIT%s<DTPOSTED>%04d%02d%02d120000[+1:CET]%s<TRNAMT>-%d.%02d%s"
                      "<FITID>F%08d%s<NAME>PAIEMENT CB MAGASIN %d%s<MEMO>CARTE 4970 XXXX XXXX 1234%s</STMTTRN>",
                      end, end, e.year, e.month, e.day, end, -e.cents / 100, -e.cents % 100, end, n, end, n % 500,
                      end, end);
        add(text);
    }
    for (const char* s : {"</BANKTRANLIST>", "<LEDGERBAL>", "<BALAMT>1523.40", "<DTASOF>20260615", "</LEDGERBAL>",
                          "</STMTRS>", "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"})
        add(s);
    return out;
}

std::string Qif() {
    std::string out = "!Account\r\nN00012345678\r\nTBank\r\n$1 523,40\r\n^\r\n!Type:Bank\r\n";
    char text[512];
    for (int n = 0; n < kLines; ++n) {
        const Entry e = At(n);
        const int cents = -e.cents;
        std::snprintf(text, sizeof text, "D%02d/%02d/%04d\r\nT-%d,%02d\r\nPMagasin %d\r\nMCourses\r\nLAlimentation\r\n",
                      e.day == 1 ? 25 : e.day, e.month, e.year, cents / 100, cents % 100, n % 500);
        out += text;
        // One in four split in two.
        if (n % 4 == 0) {
            std::snprintf(text, sizeof text, "SAlimentation\r\nEProvisions\r\n$-%d,%02d\r\nSMaison\r\n$-0,00\r\n",
                          cents / 100, cents % 100);
            out += text;
        }
        out += "^\r\n";
    }
    return out;
}

std::string Cfonb() {
    std::string out = "Code Enregistrement;Code Banque;Zone r\xE9serv\xE9" "e;Code Guichet;Code Devise;Nb D\xE9"
                      "cimales;Zone r\xE9serv\xE9" "e;Num\xE9ro de Compte;Code Op\xE9ration;Date;Code Motif Rejet;"
                      "Date de Valeur;Libell\xE9;Zone r\xE9serv\xE9" "e;Num\xE9ro \xC9" "criture;Indice Exon\xE9"
                      "ration;Indice Indisponibilit\xE9;Montant;Zone R\xE9" "f\xE9rence;Zone r\xE9serv\xE9" "e\r\n"
                      "07;30004;;00123;EUR;2;;00012345678;;15/06/2026;;15/06/2026;;;;;;1 523,40;;\r\n";
    char text[512];
    for (int n = 0; n < kLines; ++n) {
        const Entry e = At(n);
        const int cents = -e.cents;
        std::snprintf(text, sizeof text,
                      "04;30004;;00123;EUR;2;;00012345678;01;%02d/%02d/%04d;;%02d/%02d/%04d;PAIEMENT CB MAGASIN %d;;"
                      "%07d;;;-%d,%02d;;\r\n",
                      e.day, e.month, e.year, e.day, e.month, e.year, n % 500, n, cents / 100, cents % 100);
        out += text;
        if (n % 4 == 0) out += "05;30004;;00123;EUR;2;;00012345678;;;;;CARTE 4970 XXXX XXXX 1234;;;;;;;\r\n";
    }
    return out;
}

std::string File(Kind kind) {
    switch (kind) {
    case kOfx: return Ofx(false);
    case kOfxOneLine: return Ofx(true);
    case kQif: return Qif();
    case kCfonb: return Cfonb();
    }
    return {};
}

void BM_LoadFiftyThousandTransactions(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::string bytes = File(s.kind);
    state.counters["MB"] = double(bytes.size()) / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        folder->Write(s.name, bytes);
        folder->Write("data", "");
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        state.ResumeTiming();
        VUVStatementLoadError error;
        const bool ok = tel->LoadBanqueFile(folder->Spec(s.name), false, false, &error);
        state.PauseTiming();
        const bool whole = ok && tel->GetShownCount() == kLines;
        compte.reset();
        folder.reset();
        if (!whole) {
            state.SkipWithError("lines lost");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFiftyThousandTransactions)
    ->DenseRange(0, int(std::size(kSamples)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The OFX loaded into an account of 100,000 operations, then its first line to handle
// found with its operation, as the load command does.
void BM_OfxBesideHundredThousandOperations(benchmark::State& state) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::string bytes = Ofx(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        folder->Write("releve.ofx", bytes);
        folder->Write("data", "");
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        std::mt19937 rng(5);
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-250000, 250000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n % 12), uint16_t(2020 + n % 6));
            op.status = kOpEngage;
            compte->Append(op, {});
        }
        // The first transaction's operation.
        Operation first;
        first.montant = At(0).cents / 100.0;
        first.date = CPGetDate(uint16_t(At(0).day), uint16_t(At(0).month), uint16_t(At(0).year));
        first.status = kOpEngage;
        compte->Append(first, {});
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        tel->Preload();
        state.ResumeTiming();
        const bool ok = tel->LoadBanqueFile(folder->Spec("releve.ofx"), false, false);
        tel->DoUserFindFirstValidData(false);
        state.PauseTiming();
        const bool shown = ok && tel->GetShownCount() == kLines && tel->GetOpSelection().size() == 1;
        compte.reset();
        folder.reset();
        if (!shown) {
            state.SkipWithError("no first line beside its operation");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OfxBesideHundredThousandOperations)->Unit(benchmark::kMillisecond)->Iterations(2);

// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:"); 0 when unreadable.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    return 0;
}

// An OFX statement of 80,000 to 320,000 lines loaded into an empty data file: the time
// grows with the lines, and so does the memory the load takes at its peak (load_MiB,
// per line: bytes_per_line), to compare with the data file it writes (stored_per_line).
void BM_LoadGrowsWithTheLines(benchmark::State& state) {
    const int lines = int(state.range(0));
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::string bytes = Ofx(false, lines);
    double peak = 0, stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        folder->Write("releve.ofx", bytes);
        folder->Write("data", "");
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        malloc_trim(0);
        const double before = StatusMiB("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts over from here
        state.ResumeTiming();
        const bool ok = tel->LoadBanqueFile(folder->Spec("releve.ofx"), false, false);
        state.PauseTiming();
        peak = StatusMiB("VmHWM:") - before;
        stored = double(std::ifstream(folder->Path("data"), std::ios::binary | std::ios::ate).tellg());
        const bool whole = ok && tel->GetShownCount() == uint32_t(lines);
        compte.reset();
        folder.reset();
        if (!whole) {
            state.SkipWithError("lines lost");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["load_MiB"] = peak;
    state.counters["bytes_per_line"] = peak * 1048576.0 / lines;
    state.counters["stored_per_line"] = stored / lines;
}
BENCHMARK(BM_LoadGrowsWithTheLines)
    ->Arg(80000)
    ->Arg(160000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
