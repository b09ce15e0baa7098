// Imports into the register of an account holding 20,000 operations: a QIF file of
// 20,000 transactions (goal 2 s) and a tab-separated text of 20,000 records in the
// register's layout (goal 1 s), each imported and then undone in one step.
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListImport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kOperations = 20000;
constexpr int kImported = 20000;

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
    for (int n = 0; n < kImported; ++n)
        text += "D" + Date(n) + "\r\nT-" + std::to_string(n % 500) + ",25\r\nPTiers " + std::to_string(n % 200) +
                "\r\nMAchat " + std::to_string(n) + "\r\nLCat\x8Egorie " + std::to_string(n % 60) + "\r\n^\r\n";
    return text;
}

// Date, label, category and amount in the register's columns (1, 3, 5, 15 of 23).
std::string Tsv() {
    std::string text;
    for (int n = 0; n < kImported; ++n) {
        std::string fields[23];
        fields[0] = Date(n);
        fields[2] = "Achat " + std::to_string(n);
        fields[4] = "Cat\x8Egorie " + std::to_string(n % 60);
        fields[14] = "-" + std::to_string(n % 500) + ",25";
        for (int i = 0; i < 23; ++i) text += fields[i] + (i < 22 ? "\t" : "\r");
    }
    return text;
}

struct Account {
    PlatformHeadlessInteraction ui;
    MemoryUserPreferences group;
    MemoryCompte compte;
    std::unique_ptr<BenchList> list;
    Account() {
        PlatformSetUI(&ui);
        PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
        compte.Open();
        for (int n = 0; n < kOperations; ++n) {
            Operation op(&compte, false);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + n / 28 % 12), uint16_t(2019 + n / 336 % 6));
            op.montant = double(n % 1000) - 500;
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
        list = std::make_unique<BenchList>(compte);
        list->Preload();
    }
    ~Account() { PlatformSetUI(nullptr); }
};

void Run(benchmark::State& state, const std::string& text, bool qif) {
    Account account;
    for (auto _ : state) {
        CPHandleStream stream;
        int32_t n = int32_t(text.size());
        stream.WriteData(text.data(), &n);
        stream.SetMarker(0, kCPFromStart);
        CPTabCrStream fields(stream, true);
        VUVCompteListDropAction action(*account.list, stream);
        const bool done = qif ? action.ImportQifStream(&fields, false) : action.ImportTextStream(&stream, false);
        if (!done || account.list->GetNumLines() != uint32_t(kOperations + kImported)) {
            state.SkipWithError("the import did not bring every operation");
            break;
        }
        action.UndoAction();
        if (account.list->GetNumLines() != uint32_t(kOperations)) {
            state.SkipWithError("the undo did not take every operation back");
            break;
        }
    }
}

void BM_ImportQifAndUndo(benchmark::State& state) {
    Run(state, Qif(), true);
}
BENCHMARK(BM_ImportQifAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportTextAndUndo(benchmark::State& state) {
    Run(state, Tsv(), false);
}
BENCHMARK(BM_ImportTextAndUndo)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
