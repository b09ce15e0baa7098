// The banks' own statement layouts: a file of 50,000 operation lines in each, read and
// loaded into an account's data file, then read again and shown (goal: under 500 ms
// each).
//
// Release, on a machine loaded at 15 to 31 on 8 processors, medians of 5: 0.27 to
// 0.41 s of processor each (0.56 to 0.78 s before the lines' list, the data file's
// list and the shown lines took their room at once, in large pages). What is left is
// mostly the lines' records (some 800 bytes each) and the module reading its data
// file again.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "import/VUVCompteTel.h"
#include "platform/Clock.h"
#include "tests/support/TempFolder.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 50000;

struct Dialect {
    const char* name;     // the file's
    const char* header;   // up to the first line
    const char* format;   // one line: day, month, year, cents' units, cents
    const char* trailer;
};

const Dialect kDialects[] = {
    {"releve.csv",
     "Releve;;;;;;\r\n00012345678;COMPTE;;;;;\r\nCTE ENTR;;;;;;\r\nSolde au;19/03/2026;;;;;\r\nSolde;1 523,40;EUR;;;;\r\n"
     ";;;;;;\r\nDate;Nature de l'op\xE9ration;D\xE9" "bit;Cr\xE9" "dit;Monnaie;Date de valeur;Libell\xE9 interbancaire\r\n",
     "%02d/%02d/%04d;PAIEMENT CB MAGASIN;-%d,%02d;;EUR;01/01/2025;CB\r\n", ""},
    {"ubs.csv", "Date;Texte comptable;Monnaie;Montant;Valeur;Solde\r\n",
     "%02d.%02d.%04d;Paiement magasin;CHF;-%d.%02d;01.01.2025;1'000.00\r\n", ""},
    {"ccp.txt",
     "Num Compte\t0123456A020\r\nType\tCompte\r\nDevise\tEUR\r\nDate\t20/03/2026\r\nSolde\t1.234,56\r\nP\tx\r\n\r\n"
     "Date\tLibelle\tMontant\tFrancs\r\n",
     "%02d/%02d/%04d\tPAIEMENT CB MAGASIN\t-%d,%02d\t0\r\n", ""},
    {"cim.txt", "CyberMUT->CMI\r\nExport\r\nComptes\r\n[CCourant\r\nC00012345678\r\nI1 000,00\r\n$EUR\r\n|\r\n",
     "D%02d/%02d/%04d\r\nLPAIEMENT CB MAGASIN\r\nM-%d,%02d\r\n|\r\n", "]\r\n"},
    {"ca.txt",
     "T\r\n\r\n12345678 Compte\r\n\r\nAncien Solde : 1,00\r\nx\r\nSolde au 20/03/2026 1 234,56 EUR\r\nx\r\n"
     "Date operation;Date de Valeur;Libelle;Montant;Devise\r\n\r\n",
     "%02d/%02d/%04d;01/01/2025;PAIEMENT CB MAGASIN;-%d,%02d;EUR\r\n", ""},
    {"csv1.csv",
     "Account name:,Current,\r\nAccount balance:,1,\r\nAvailable balance:,1,\r\nDate,Transactions,Debits,Credits,"
     "Balance\r\n\r\n",
     "%02d %02d %04d,SHOP,%d.%02d,,100.00\r\n", ""},
    {"csv2.csv", "Account;;;Customer number: 1;;\r\nx;;;;;\r\nx;;;;;\r\nx;;;;;\r\nx;;;;;\r\n",
     "%2$02d/%1$02d/%3$04d;x;'SHOP';-%4$d.%5$02d;;1\r\n", "Account balance;;;;1234.56;\r\n"},
    {"argenta.csv",
     "Num\xE9ro du compte :;BE00;Compte;\r\nDate valeur;R\xE9" "f\xE9rence de l'op\xE9ration;Description;Montant de "
     "l'op\xE9ration;Devise;Date d'op\xE9ration;Compte de contrepartie;Nom de la contrepartie :;Communication 1 :;"
     "Communication 2 :\r\n",
     "01/01/2025;1;Shop;-%4$d,%5$02d;EUR;%1$02d/%2$02d/%3$04d;BE00;Dupont;;\r\n", ""},
    {"cbc.csv",
     "Num\xE9ro de compte;Nom rubrique;Nom;Devise;Num\xE9ro extrait;Date;Description;Date valeur;Montant;Solde\r\n",
     "BE00;x;x;EUR;1;%02d/%02d/%04d;SHOP;01/01/2025;-%d,%02d;100,00\r\n", ""},
    {"ing.csv",
     "Num\xE9ro de mouvement;Date comptable;Date valeur;D\xE9tail du mouvement;Montant total du mouvement dans la "
     "devise du compte\r\n",
     "1;%02d/%02d/%04d;01/01/2025;PAIEMENT  CB   MAGASIN;-%d,%02d\r\n", ""},
    {"cbsl.txt", "Account#\tDate-Posted\tEffective-Date\tAmount\tx\tCheque#\tDescription\tBalance\r\n",
     "1\t01/01/2025\t%02d/%02d/%04d\t-%d.%02d\t\tSHOP\r\n", ""},
};

std::string Month(int n) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names[n % 12];
}

std::string File(const Dialect& d) {
    std::string out = d.header;
    char line[512];
    for (int n = 0; n < kLines; ++n) {
        const int day = 1 + n % 28, month = 1 + (n / 28) % 12, year = 2025;
        if (std::string(d.name) == "csv1.csv")
            std::snprintf(line, sizeof line, "%d %s %d,SHOP,%d.%02d,,100.00\r\n", day, Month(month - 1).c_str(),
                          year, 1 + n % 500, n % 100);
        else
            std::snprintf(line, sizeof line, d.format, day, month, year, 1 + n % 500, n % 100);
        out += line;
    }
    // The last entry of a coded export closes its account.
    if (std::string(d.trailer) == "]\r\n") out.resize(out.size() - 3);
    return out + d.trailer;
}

void BM_LoadFiftyThousandLines(benchmark::State& state) {
    const Dialect& d = kDialects[state.range(0)];
    state.SetLabel(d.name);
    PlatformSetTestClock(CPGetDate(15, 6, 2026) + 12 * 3600);
    const std::string bytes = File(d);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        folder->Write(d.name, bytes);
        folder->Write("data", "");
        auto compte = std::make_unique<BenchCompte>();
        compte->Open();
        auto* tel = new VUVCompteTel(*compte); // the account deletes it
        tel->SetDataFile(folder->Spec("data"));
        state.ResumeTiming();
        VUVStatementLoadError error;
        const bool ok = tel->LoadBanqueFile(folder->Spec(d.name), false, false, &error);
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
BENCHMARK(BM_LoadFiftyThousandLines)->DenseRange(0, int(std::size(kDialects)) - 1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
