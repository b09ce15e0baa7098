// The trial balance, general ledger and journals over the group totals' book: four open
// accounts of 25,000 operations each (one in ten with split lines), every category and
// third party with its account number. Each printable converts every account twice
// (the period and what lies before it) and paginates; goal: under 800 ms each. Then a
// ledger of about fifty pages drawn into a PDF by the preview; goal: under 2 s. Last,
// the accounting export: every account converted by both passes (goal: under 400 ms;
// the layouts' writing is measured by bench_compta_export), and the whole export of
// the purchases-and-sales pass into a file in layout 6.
// The conversion hands each entry on as it is made: the export writes it to its file
// at once, the ledgers take what they need. Gathered into one list, its 204,778 entries
// of 1,144 bytes (234 MB the system cleared and the conversion filled) were most of
// the time. Release, old and new alternated, loaded at 17 to 23 on 8 processors,
// medians of five (CPU, wall): conversion 417 ms, 464 ms -> 109 ms, 279 ms; the
// export to a file 641 ms, 1,782 ms -> 124 ms, 290 ms (the file is also written a
// block at a time, where the layout's writer asked the system for each entry).
#include "accounting/CPComptaExport.h"
#include "accounting/VUVExportComptable.h"
#include "accounting/VUVExportComptableFile.h"
#include "accounting/VUVUserLedgers.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindowOwner.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kComptes = 4, kOperations = 25000;
constexpr short kCategories = 60, kTiers = 200;

std::string Name(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

void SetText(unsigned char* dst, const std::string& text) { CPStrCopy(Pascal(text).b, dst); }

struct Book {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    uint32_t Date() { return CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6))); }

    Book() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        for (int n = 0; n < kComptes; ++n) AddCompte(n);
    }
    ~Book() {
        comptes.clear();
        group.reset();
    }

    void AddCompte(int n) {
        const std::string name = Name("Compte", n);
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        if (n == 0) {
            // The tables are the group's: made once.
            for (short id = 1; id <= kCategories; ++id) {
                Categorie c;
                c.type = uint8_t(1 + id % 2);
                SetText(c.noCompte, std::to_string(c.type == 1 ? 601000 + id : 701000 + id));
                compte->GetCategories()->AddResource(id, Pascal(Name("Categorie", id)).b, c, nullptr);
            }
            for (short id = 1; id <= kTiers; ++id) {
                UserTiers t;
                t.type = uint8_t(1 + id % 2);
                SetText(t.noCompte, (t.type == 1 ? "411" : "401") + std::to_string(id));
                compte->GetTiers()->AddResource(id, Pascal(Name("Tiers", id)).b, t, nullptr);
            }
        }
        VUVExportComptableInfos own(true);
        own.compteBanque = CPComptaCompte(Pascal("51200" + std::to_string(n)).b, Pascal(name).b);
        compte->SetPrefs(own);
        compte->SetReportValues(MontantSet(0, 0, 1000.0 * n));
        for (int i = 0; i < kOperations; ++i) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = Date();
            op.datePointe = op.date;
            op.status = Pick(4) ? kOpPointe : kOpPrevu;
            op.categorie = short(1 + Pick(kCategories));
            op.tiers = short(1 + Pick(kTiers));
            std::vector<SousOperation> lines;
            if (i % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    line.categorie = short(1 + Pick(kCategories));
                    line.tiers = op.tiers;
                    lines.push_back(line);
                }
            compte->Append(op, lines);
        }
        comptes.push_back(std::move(compte));
    }

    VUVExportComptableInfos Settings(uint32_t from, uint32_t upto) const {
        VUVExportComptableInfos s(true);
        s.whichComptes = 0;
        s.exportFrom = from;
        s.exportUpto = upto;
        s.compteClient = CPComptaCompte(Pascal("411000").b, Pascal("Clients").b);
        s.compteFournisseur = CPComptaCompte(Pascal("401000").b, Pascal("Fournisseurs").b);
        return s;
    }
};

Book& Shared() {
    static std::unique_ptr<Book> book = std::make_unique<Book>();
    return *book;
}

template <class Printable> void BM_Paginate(benchmark::State& state) {
    Book& book = Shared();
    CPPrintFormat format;
    Printable printable(*book.group, book.Settings(CPGetDate(1, 1, 2023), CPGetDate(31, 12, 2023)), format);
    short down = 0;
    for (auto _ : state) printable.Paginate(format.GetDrawingRect(), nullptr, &down, nullptr);
    state.counters["pages"] = down;
    state.counters["lines"] = double(printable.GetItems().size());
}
BENCHMARK(BM_Paginate<VUVUserBalance>)->Name("BM_PaginateBalance")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paginate<VUVUserGrandLivre>)->Name("BM_PaginateGrandLivre")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paginate<VUVUserJournaux>)->Name("BM_PaginateJournaux")->Unit(benchmark::kMillisecond);

// A ledger of a few days: about fifty pages drawn into the preview's PDF.
void BM_LedgerPreview(benchmark::State& state) {
    Book& book = Shared();
    CPPrintFormat format;
    VUVUserGrandLivre livre(*book.group, book.Settings(CPGetDate(1, 3, 2023), CPGetDate(13, 3, 2023)), format);
    CPPlateformWindowOwnerSupervisor supervisor;
    CPPrintPreview preview(supervisor, livre, format, Pascal("Grand livre").b);
    for (auto _ : state) preview.MakePreview();
    state.counters["pages"] = preview.TotalPages();
}
BENCHMARK(BM_LedgerPreview)->Unit(benchmark::kMillisecond);

// Every operation of the six years through the purchases-and-sales and bank passes,
// each entry handed on as it is made, as the export to a file and the ledgers take them.
void BM_ConvertBothPasses(benchmark::State& state) {
    Book& book = Shared();
    VUVExportComptableInfos infos = book.Settings(CPGetDate(1, 1, 2020), CPGetDate(31, 12, 2025));
    infos.exportAchatVente = true;
    infos.exportBanque = true;
    size_t entries = 0, reported = 0;
    double debit = 0;
    for (auto _ : state) {
        entries = 0;
        debit = 0;
        const VUVEcritureSink take = [&](const CPComptaEcriture& e) {
            ++entries;
            debit += e.debit;
        };
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        for (auto& compte : book.comptes) VUVExportComptableEcritures(*compte, nullptr, infos, take, report);
        reported = size_t(memory.GetLength());
    }
    benchmark::DoNotOptimize(debit);
    state.counters["entries"] = double(entries);
    state.counters["report bytes"] = double(reported);
}
BENCHMARK(BM_ConvertBothPasses)->Unit(benchmark::kMillisecond);

// The whole export a person waits for: every account converted and written to a file
// in layout 6. Only the purchases-and-sales pass: the book's unreconciled operations
// make the bank pass report, and a reported export writes no file.
void BM_ExportToFile(benchmark::State& state) {
    Book& book = Shared();
    VUVExportComptableInfos infos = book.Settings(CPGetDate(1, 1, 2020), CPGetDate(31, 12, 2025));
    infos.exportAchatVente = true;
    infos.exportBanque = false;
    infos.formatEcritures = kCPExportComptaSemicolon17;
    std::vector<VUVCompte*> comptes;
    for (auto& compte : book.comptes) comptes.push_back(compte.get());
    const FSSpec file = book.folder.Spec("export.txt");
    bool written = false;
    for (auto _ : state) {
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        written = VUVExportComptableToFile(comptes, nullptr, infos, nullptr, file, report);
    }
    state.counters["written"] = written;
    state.counters["bytes"] = double(std::filesystem::file_size(book.folder.path + "/export.txt"));
}
BENCHMARK(BM_ExportToFile)->Unit(benchmark::kMillisecond);

} // namespace
