// The operation dialog over an in-memory account of 20,000 operations carrying 5,000
// labels: opened on a new operation with its proposals (cheque number of the mode's
// book, value date, month) and closed (goal 100 ms), and the label completing one typed
// key from the account's operations (goal 2 ms).
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Mode.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVOperationDialog.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kOperations = 20000;
constexpr int kLabels = 5000;

unsigned char* Pascal(const std::string& s, unsigned char* out) {
    out[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
    return out;
}

struct Account {
    BenchCompte compte;

    Account() {
        PlatformSetTestClock(CPGetDate(15, 6, 2025) + 12 * 3600);
        compte.Open();
        unsigned char name[256];
        Chequier book;
        book.first = 1000000;
        book.number = 5000;
        compte.GetChequiers()->AddResource(1, Pascal("Carnet", name), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = 1;
        compte.GetModes()->AddResource(1, Pascal("Ch\x8Fque", name), &cheque, sizeof cheque, nullptr);
        VUVCompteDefaultValues defaults;
        compte.GetDefaultValues(&defaults);
        defaults.mode = 1;
        compte.SetDefaultValues(defaults);
        // Labels spread over the alphabet, some sharing their first letters.
        static const char* const kWords[] = {"Loyer", "Courses", "Essence", "Pharmacie", "Restaurant",
                                             "Assurance", "Librairie", "Boulangerie", "Cotisation", "Virement"};
        std::mt19937 rng(46);
        for (int n = 0; n < kOperations; ++n) {
            Operation op;
            const int label = int(rng() % kLabels);
            const std::string text = std::string(kWords[label % 10]) + " " + std::to_string(label);
            Pascal(text, op.libelle);
            op.date = CPGetDate(uint16_t(1 + n % 28), uint16_t(1 + (n / 28) % 12), uint16_t(2015 + n / 2000));
            op.montant = -double(rng() % 100000) / 100.0;
            op.mode = 1;
            // Numbers of earlier books: each proposal looks through them all.
            const std::string number = std::to_string(900000 + n % 3000);
            Pascal(number, op.noCheque);
            compte.Append(op, {});
        }
    }
    ~Account() { PlatformSetTestClock(std::nullopt); }
};

Account& Shared() {
    static Account account;
    return account;
}

// A headless window server whose input is one Escape for each dialog run.
struct Screen {
    Screen() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        backend->SetInputSource([this](uint32_t) {
            if (!pending) return false;
            pending = false;
            PlatformEvent e;
            e.kind = PlatformEventKind::KeyDown;
            e.ch = 27;
            PlatformEventPump::Shared().Post(e);
            return true;
        });
    }
    ~Screen() {
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }
    std::unique_ptr<PlatformHeadlessBackend> backend;
    bool pending = false;
};

void OpenTheDialog(benchmark::State& state) {
    Account& account = Shared();
    Screen screen;
    Point place{-1, -1};
    for (auto _ : state) {
        VUVCompteOperationDialog dialog(&account.compte, &place);
        Operation op(&account.compte, false);
        VUVOperationDialogMode mode;
        mode.add = true;
        VUVOperationDialogResult result;
        screen.pending = true;
        if (dialog.EditOperation(mode, 0, 0, op, result)) state.SkipWithError("the dialog was not cancelled");
    }
}
BENCHMARK(OpenTheDialog)->Unit(benchmark::kMillisecond);

void CompleteOneKey(benchmark::State& state) {
    Account& account = Shared();
    Screen screen;
    Point place{-1, -1};
    VUVCompteOperationDialog dialog(&account.compte, &place);
    VUVOpLibelleTextItem& label = dialog.GetLabelItem();
    unsigned char prefix[256];
    Pascal("Pha", prefix);
    size_t found = 0;
    for (auto _ : state) {
        label.SetModeAuto(true, Operation(), false);
        if (label.SetFilter(prefix)) label.DisplayNthItem(1);
        found = label.GetItems().size();
    }
    if (found == 0) state.SkipWithError(("candidates: " + std::to_string(found)).c_str());
}
BENCHMARK(CompleteOneKey)->Unit(benchmark::kMillisecond);

}  // namespace
