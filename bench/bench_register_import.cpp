// Imports into the register of an account holding 20,000 operations: a QIF file of
// 20,000 lines (2,500 transactions with a split each, goal 2 s) and a tab-separated
// text of 20,000 lines in the register's layout (10,000 operations with a split each,
// goal 1 s), each imported and then undone in one step. (An account file numbers at
// most 32,767 operations: 20,000 more would not fit.)
//
// Release build, on a shared machine (wall / CPU): before the register laid out the
// lines of a bulk change at its end, QIF 0.5-1.1 s / 0.15 s and text 0.65-0.72 s /
// 0.48-0.61 s; after, QIF 0.35-0.84 s / 0.10-0.16 s (most of the wall time is one
// durable write for each third party and category the file names) and text
// 0.48-0.52 s / 0.29-0.34 s.
//
// Release, five runs each (CPU): before the account's cash balances followed a bulk
// change once, QIF 83-110 ms (median 107) and text 261-414 ms (median 287), the
// running balances of the totals 14 % of a run's samples; after, QIF 73-113 ms
// (median 85) and text 245-362 ms (median 275), and the deferred cash bookings of the
// import and its undo under 0.5 % (what remains is filling the account beforehand).
//
// Release, three runs each on a loaded shared machine (CPU): text 823-1146 ms while each
// block an undo changed was written with a seek and a write of its own (a third of the
// samples in those system calls); 463-599 ms (median 580) once a bulk change writes the
// blocks it changes with those it appends, in one write.
#include "account/VUV3Compte.h"
#include "bench/BenchFiles.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListImport.h"
#include "tests/support/MemoryUserPreferences.h"

#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kOperations = 20000;
constexpr int kQifTransactions = 2500; // 8 lines each
constexpr int kTextOperations = 10000; // 2 lines each

class BenchList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
};

std::string Date(int n) {
    const int day = 1 + n % 28, month = 1 + (n / 28) % 12, year = 2020 + n / 336 % 6;
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string Qif() {
    std::string text = "!Type:Bank\r\n";
    for (int n = 0; n < kQifTransactions; ++n)
        text += "D" + Date(n) + "\r\nT-" + std::to_string(n % 500) + ",25\r\nPTiers " +
                std::to_string(n % 200) + "\r\nMAchat " + std::to_string(n) + "\r\nLCat\x8Egorie " +
                std::to_string(n % 60) + "\r\nSFrais\r\n$-" + std::to_string(n % 500) + ",25\r\n^\r\n";
    return text;
}

// Date, label, category, amount and split count in the register's columns (1, 3, 5,
// 15 and 23 of 23), each operation followed by its split.
std::string Tsv() {
    std::string text;
    for (int n = 0; n < kTextOperations; ++n) {
        std::string fields[23];
        fields[0] = Date(n);
        fields[2] = "Achat " + std::to_string(n);
        fields[4] = "Cat\x8Egorie " + std::to_string(n % 60);
        fields[14] = "-" + std::to_string(n % 500) + ",25";
        fields[22] = "1";
        for (int i = 0; i < 23; ++i)
            text += fields[i] + (i < 22 ? "\t" : "\r");
        fields[0] = fields[22] = "";
        fields[2] = "Part " + std::to_string(n);
        for (int i = 0; i < 23; ++i)
            text += fields[i] + (i < 22 ? "\t" : "\r");
    }
    return text;
}

// An account file of the application, as the register works on it.
struct Account {
    PlatformHeadlessInteraction ui;
    BenchScratch scratch;
    MemoryUserPreferences group;
    VUV3Compte compte{scratch.Spec("Compte")};
    std::unique_ptr<BenchList> list;
    Account() {
        PlatformSetUI(&ui);
        PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
        compte.ICompte(true, false, true);
        VUV3StackCompteBulk bulk(compte);
        for (int n = 0; n < kOperations; ++n) {
            Operation op(&compte, false);
            op.date =
                CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n / 28 % 12), uint16_t(2019 + n / 336 % 6));
            op.montant = double(n % 1000) - 500;
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
        list = std::make_unique<BenchList>(compte);
        compte.SetModuleWindow(kVUVListeModule, list.get());
        list->ICompteModule();
        list->Preload();
    }
    ~Account() {
        compte.SetModuleWindow(kVUVListeModule, nullptr);
        PlatformSetUI(nullptr);
    }
};

void Run(benchmark::State& state, const std::string& text, bool qif, int imported) {
    Account account;
    const uint32_t lines = account.list->GetNumLines();
    for (auto _ : state) {
        CPHandleStream stream;
        int32_t n = int32_t(text.size());
        stream.WriteData(text.data(), &n);
        stream.SetMarker(0, kCPFromStart);
        CPTabCrStream fields(stream, true);
        VUVCompteListDropAction action(*account.list, stream);
        const bool done =
            qif ? action.ImportQifStream(&fields, false) : action.ImportTextStream(&stream, false);
        if (!done || account.list->GetNumLines() < lines + uint32_t(imported)) {
            state.SkipWithError(
                ("the import did not bring every operation: " + std::to_string(account.list->GetNumLines()) +
                 " ops " + std::to_string(account.compte.GetNbOfOperations()) + " hidden " +
                 std::to_string(account.list->GetHiddenLines().GetNumItems()))
                    .c_str());
            break;
        }
        action.UndoAction();
        if (account.list->GetNumLines() != lines) {
            state.SkipWithError("the undo did not take every operation back");
            break;
        }
    }
}

void BM_ImportQifAndUndo(benchmark::State& state) {
    Run(state, Qif(), true, kQifTransactions);
}
BENCHMARK(BM_ImportQifAndUndo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportTextAndUndo(benchmark::State& state) {
    Run(state, Tsv(), false, kTextOperations);
}
BENCHMARK(BM_ImportTextAndUndo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
