// The trial balance, general ledger and journals of a group: the opening balances
// (carried-forward balances, earlier income and expense on the counterpart, the
// opening-balances file), the block pagination, random books whose three printables
// must agree, and the pages printed through the preview.
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVUserLedgers.h"
#include "accounting/VUVExportComptableFile.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserLedgerMakers.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "records/Categorie.h"
#include "records/VUVExportComptableInfos.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum : short { kAchats = 60, kVentes = 70, kClasseSeule = 61 };
enum : short { kDupont = 4, kAlpha = 5 };

std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetText(unsigned char* dst, const char* text) { CPStrCopy(Pascal(text), dst); }

uint32_t Date(int day, int month, int year) { return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year)); }

struct Ledgers : ::testing::Test {
    Ledgers() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
    }

    void AddGroupCategorie(short id, const char* no) {
        Categorie c;
        SetText(c.noCompte, no);
        group->GetCategories()->AddResource(id, Pascal(std::to_string(id)).b, &c, sizeof c, nullptr);
    }

    // The account's categories and third parties are those of the group it is open in.
    MemoryCompte& AddCompte(const std::string& name, const char* banque, bool withTables = true) {
        folder.Write(name, "c");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<MemoryCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        comptes.push_back(std::move(compte));
        if (!withTables) return *comptes.back();
        MemoryCompte* c = comptes.back().get();
        auto categorie = [&](short id, uint8_t type, const char* no, const char* name) {
            Categorie cat;
            cat.type = type;
            SetText(cat.noCompte, no);
            c->GetCategories()->AddResource(id, Pascal(name), cat, nullptr);
        };
        categorie(kAchats, 1, "607000", "Achats");
        categorie(kVentes, 2, "706000", "Ventes");
        categorie(kClasseSeule, 1, "6", "Divers");
        auto tiers = [&](short id, uint8_t type, const char* no, const char* name) {
            UserTiers t;
            t.type = type;
            SetText(t.noCompte, no);
            c->GetTiers()->AddResource(id, Pascal(name), t, nullptr);
        };
        tiers(kDupont, 2, "401DUP", "Dupont");
        tiers(kAlpha, 1, "411A", "Alpha");
        VUVExportComptableInfos own(true);
        own.compteBanque = CPComptaCompte(Pascal(banque), Pascal("Banque"));
        SetText(own.journalANBanque, "BQ");
        c->SetPrefs(own);
        return *c;
    }

    static void Add(MemoryCompte& compte, double montant, uint32_t date, bool pointe, short categorie = 0,
                    short tiers = 0) {
        Operation op;
        SetText(op.libelle, "Facture");
        op.date = date;
        op.datePointe = date;
        op.montant = montant;
        op.categorie = categorie ? categorie : short(montant < 0 ? kAchats : kVentes);
        op.tiers = tiers ? tiers : short(montant < 0 ? kDupont : kAlpha);
        op.status = pointe ? kOpPointe : kOpPrevu;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }

    static VUVExportComptableInfos Settings(uint32_t from = Date(1, 1, 2024), uint32_t upto = Date(31, 12, 2024)) {
        VUVExportComptableInfos s(true);
        s.whichComptes = 0;
        s.exportSelection = 0;
        s.exportFrom = from;
        s.exportUpto = upto;
        SetText(s.journalAchat, "ACH");
        SetText(s.journalVente, "VTE");
        SetText(s.journalANBanque, "AN");
        SetText(s.journalOD, "OD");
        s.compteClient = CPComptaCompte(Pascal("411000"), Pascal("Clients"));
        s.compteFournisseur = CPComptaCompte(Pascal("401000"), Pascal("Fournisseurs"));
        return s;
    }

    void WriteANouveaux(uint32_t start, const std::string& bytes) {
        FSSpec file;
        ASSERT_TRUE(group->GetANouveauxFile(start, &file));
        std::ofstream(PlatformSpecPath(file), std::ios::binary) << bytes;
    }

    std::map<std::string, VUVBalanceItem> Balance(const VUVExportComptableInfos& s) {
        CPPrintFormat format;
        VUVUserBalance balance(*group, s, format);
        short across = 0, down = 0;
        balance.Paginate(format.GetDrawingRect(), &across, &down, nullptr);
        std::map<std::string, VUVBalanceItem> items;
        for (const VUVBalanceItem& item : balance.GetItems()) items[Str(item.compte.numero)] = item;
        return items;
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::vector<std::unique_ptr<MemoryCompte>> comptes;
};

// ---- opening balances

TEST_F(Ledgers, CarriedForwardReconciledBalanceOpensTheBankAndTheCounterpart) {
    MemoryCompte& courant = AddCompte("Courant", "512001");
    for (double carried : {-100.0, 100.0}) {
        SCOPED_TRACE(carried);
        courant.SetReportValues(MontantSet(0, 0, carried));
        const auto items = Balance(Settings());
        ASSERT_EQ(items.size(), 2u);
        // The counterpart's number is as long as the categories' numbers on average:
        // (6 + 6 + 1) / 3.
        ASSERT_TRUE(items.count("512001") && items.count("8900"));
        const VUVBalanceItem& bank = items.at("512001");
        const VUVBalanceItem& counterpart = items.at("8900");
        EXPECT_EQ(Str(bank.compte.intitule), "Courant");
        EXPECT_DOUBLE_EQ(bank.anDebit, carried > 0 ? 100 : 0);
        EXPECT_DOUBLE_EQ(bank.anCredit, carried > 0 ? 0 : 100);
        EXPECT_DOUBLE_EQ(counterpart.anDebit, bank.anCredit);
        EXPECT_DOUBLE_EQ(counterpart.anCredit, bank.anDebit);
    }
}

TEST_F(Ledgers, CounterpartNumberWithoutCategoriesIsTheWholeText) {
    AddCompte("Courant", "512001", false).SetReportValues(MontantSet(0, 0, 50));
    CPPrintFormat format;
    VUVUserBalance balance(*group, Settings(), format);
    balance.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
    EXPECT_EQ(Str(balance.GetContrepartie().numero), "89000000000000");
}

// Earlier expense and income land on the counterpart; a one-character "6" stays on its
// own account; third parties and the bank keep theirs, netted.
TEST_F(Ledgers, EarlierIncomeAndExpenseGoToTheCounterpart) {
    MemoryCompte& courant = AddCompte("Courant", "512001");
    Add(courant, -120, Date(10, 6, 2023), true);
    Add(courant, 200, Date(11, 6, 2023), false);
    Add(courant, -30, Date(12, 6, 2023), true, kClasseSeule);
    Add(courant, -45, Date(3, 3, 2024), true);
    const auto items = Balance(Settings());
    const VUVBalanceItem& counterpart = items.at("8900");
    EXPECT_DOUBLE_EQ(counterpart.anDebit, 0);
    EXPECT_DOUBLE_EQ(counterpart.anCredit, 80); // 200 of income less 120 of expense
    EXPECT_EQ(items.count("607000"), 1u);       // only through the period's movement
    EXPECT_DOUBLE_EQ(items.at("607000").anDebit, 0);
    EXPECT_DOUBLE_EQ(items.at("607000").periodDebit, 45);
    EXPECT_DOUBLE_EQ(items.at("6").anDebit, 30);
    // 120 + 30 paid from the bank; the unreconciled income is still owed by the customer.
    EXPECT_DOUBLE_EQ(items.at("512001").anCredit, 150);
    EXPECT_DOUBLE_EQ(items.at("411A").anDebit, 200);
    EXPECT_EQ(items.count("401DUP"), 1u); // nets to nothing before, moves in the period
    EXPECT_DOUBLE_EQ(items.at("401DUP").anDebit + items.at("401DUP").anCredit, 0);
}

// With no period start nothing lies before the period: the day before 0 would wrap to
// the far future and count every operation a second time as an opening.
TEST_F(Ledgers, NoPeriodStartCountsEveryOperationOnce) {
    MemoryCompte& courant = AddCompte("Courant", "512001");
    Add(courant, -120, Date(10, 6, 2023), true);
    const auto items = Balance(Settings(0, Date(31, 12, 2024)));
    ASSERT_EQ(items.count("607000"), 1u);
    EXPECT_DOUBLE_EQ(items.at("607000").periodDebit, 120);
    for (const auto& [numero, item] : items) {
        SCOPED_TRACE(numero);
        EXPECT_DOUBLE_EQ(item.anDebit + item.anCredit, 0);
    }
}

TEST(ANouveauxFile, ReadsRecordsAsTyped) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected; // "numero|intitule|debit|credit"
    };
    const std::vector<Case> cases = {
        {"title skipped, CR records", "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r512000\tBanque\t1000,5\t\r",
         {"512000|Banque|1000.5|0"}},
        {"no title: the first record is skipped as the title would be", "512000\tBanque\t10\t0\r411\tClient\t\t7\r",
         {"411|Client|0|7"}},
        {"CR LF and LF", "t\r\n512000\tBanque\t1\t2\r\n411\tClient\t3\t4\n", {"512000|Banque|1|2", "411|Client|3|4"}},
        {"repeated account: the first wins", "t\r401\tA\t1\t0\r401\tB\t9\t9\r", {"401|A|1|0"}},
        {"missing fields and amounts that are no number",
         "t\r401\r402\tB\r403\tC\tabc\t1,2,3\r", {"401||0|0", "402|B|0|0", "403|C|0|0"}},
        {"number over 14 characters cut, further fields ignored", "t\r123456789012345678\tLong\t1\t2\tx\ty\r",
         {"12345678901234|Long|1|2"}},
        {"empty lines and an empty file", "t\r\r\r", {}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        for (const VUVANouveauRecord& r : VUVReadANouveaux(c.bytes.data(), c.bytes.size())) {
            std::ostringstream s;
            s << Str(r.compte.numero) << '|' << Str(r.compte.intitule) << '|' << r.debit << '|' << r.credit;
            got.push_back(s.str());
        }
        EXPECT_EQ(got, c.expected);
    }
}

// File openings: the title skipped, each account's first record taken once, not
// rounded; nothing is computed from the carried-forward balance or earlier entries.
TEST_F(Ledgers, OpeningsReadFromTheFile) {
    MemoryCompte& courant = AddCompte("Courant", "512001");
    courant.SetReportValues(MontantSet(0, 0, 999));
    Add(courant, -120, Date(10, 6, 2023), true);
    VUVExportComptableInfos s = Settings();
    s.aNouveaux = 1;
    WriteANouveaux(s.exportFrom, VUVANouveauxTitle() + "512001\tBanque\t1000,125\t\r101000\tCapital\t\t1000,125\r"
                                                       "512001\tEncore\t5\t\r");
    const auto items = Balance(s);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_DOUBLE_EQ(items.at("512001").anDebit, 1000.125);
    EXPECT_DOUBLE_EQ(items.at("101000").anCredit, 1000.125);

    // The ledger takes the file's label only in the journals.
    CPPrintFormat format;
    VUVUserJournaux journaux(*group, s, format);
    journaux.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
    ASSERT_EQ(journaux.GetItems().size(), 2u);
    EXPECT_EQ(Str(journaux.GetItems()[0].Compte().numero), "101000");
    EXPECT_EQ(Str(journaux.GetItems()[0].Libelle()), "Capital");
    EXPECT_EQ(Str(journaux.GetItems()[0].journal), "AN");

    // No file for the period: no openings, no message.
    s.exportFrom = Date(1, 1, 2020);
    s.exportUpto = Date(31, 12, 2020);
    EXPECT_TRUE(Balance(s).empty());
}

// ---- pagination

TEST(LedgerPagination, Blocks) {
    struct Case {
        const char* name;
        short body;
        bool groupOnNewPage;
        std::vector<VUVLedgerBlock> blocks; // need, startsGroup, endsGroup
        short pages;
        std::vector<bool> pageStarts;
    };
    auto block = [](short need, bool starts, bool ends) {
        VUVLedgerBlock b;
        b.need = need;
        b.startsGroup = starts;
        b.endsGroup = ends;
        return b;
    };
    const std::vector<Case> cases = {
        {"no block: no page", 200, false, {}, 0, {}},
        {"two blocks on one page", 200, false, {block(100, true, false), block(60, false, true)}, 1, {true, false}},
        {"a sub-class moved whole", 200, false, {block(100, true, false), block(90, false, true)}, 2, {true, true}},
        // 200 - 10 - 100 - 10 leaves 80: a block of exactly 80 does not fit.
        {"a block needing all that is left moves", 200, false, {block(100, true, false), block(80, false, true)}, 2,
         {true, true}},
        {"a class starts a page when asked", 200, true, {block(30, true, true), block(30, true, true)}, 2,
         {true, true}},
        {"the same class goes on", 200, true, {block(30, true, false), block(30, false, true)}, 1, {true, false}},
        {"a block longer than a page runs over three",
         100,
         false,
         {block(250, true, false), block(20, false, true)},
         3,
         {true, false}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VUVPaginateBlocks(c.blocks, c.body, c.groupOnNewPage), c.pages);
        std::vector<bool> starts;
        for (const VUVLedgerBlock& b : c.blocks) starts.push_back(b.pageStart);
        EXPECT_EQ(starts, c.pageStarts);
    }
}

// ---- the lines' storage

// A line keeps its entry's account and label: labels of every length fill several blocks
// of text, accounts come in pairs and one number under two labels; each distinct
// account is kept once. A second gathering in the room of the first reads its own.
TEST(LedgerLines, KeepEachEntrysAccountAndLabel) {
    VUVLedgerLines lines;
    const char* const numeros[] = {"512001", "706000", "706000", "411DUP"};
    const char* const intitules[] = {"Banque", "Ventes", "Ventes export", "Dupont"};
    const auto label = [](int i, char mark) { return std::string(size_t(i * 7 % 256), mark) + std::to_string(i); };
    const auto gather = [&](int count, char mark) {
        lines.Clear();
        std::vector<uint32_t> order;
        for (int i = 0; i < count; ++i) {
            CPComptaEcriture e;
            e.compte = CPComptaCompte(Pascal(numeros[i / 2 % 4]), Pascal(intitules[i / 2 % 4]));
            SetText(e.libelle, label(i, mark).c_str());
            SetText(e.noPiece, std::to_string(i).c_str());
            e.debit = i;
            e.mouvement = i;
            lines.Add(e);
            order.push_back(uint32_t(count - 1 - i));
        }
        lines.SetOrder(std::move(order));
    };
    const auto check = [&](int count, char mark) {
        ASSERT_EQ(lines.size(), size_t(count));
        EXPECT_EQ(lines.ComptesCount(), 4u);
        for (int k = 0; k < count; ++k) {
            const int i = count - 1 - k;
            const VUVGrandLivreItem& item = lines[size_t(k)];
            ASSERT_EQ(Str(item.Libelle()), label(i, mark).substr(0, 255)) << i;
            EXPECT_EQ(Str(item.Compte().numero), numeros[i / 2 % 4]) << i;
            EXPECT_EQ(Str(item.Compte().intitule), intitules[i / 2 % 4]) << i;
            EXPECT_EQ(Str(item.noPiece), std::to_string(i));
            EXPECT_EQ(item.mouvement, i);
            EXPECT_EQ(item.debit, double(i));
        }
    };
    gather(1500, 'a');
    check(1500, 'a');
    gather(700, 'b');
    check(700, 'b');
}

// ---- random books: the three printables agree

struct Totals {
    double debit = 0, credit = 0;
};

TEST_F(Ledgers, RandomBooksAgree) {
    AddGroupCategorie(1, "607000");
    MemoryCompte& a = AddCompte("Courant", "512001");
    MemoryCompte& b = AddCompte("Caisse", "530000");
    std::mt19937 rng(86);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (MemoryCompte* c : {&a, &b}) {
        c->SetReportValues(MontantSet(0, 0, double(pick(100000) - 50000) / 100));
        for (int i = 0; i < 120; ++i) {
            const double montant = double(pick(200000) - 100000) / 100;
            if (std::fabs(montant) < 0.01) continue;
            Add(*c, montant, Date(1 + pick(28), 1 + pick(12), 2023 + pick(3)), pick(3) != 0);
        }
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const uint32_t from = Date(1 + pick(28), 1 + pick(12), 2023 + pick(2));
        VUVExportComptableInfos s = Settings(from, from + uint32_t(30 + pick(500)) * 86400u);
        s.aNouveaux = uint8_t(round % 3 == 2);
        if (s.aNouveaux)
            WriteANouveaux(from, VUVANouveauxTitle() + "512001\tBanque\t1234,56\t\r101000\tCapital\t\t1000\r"
                                                       "411A\tAlpha\t\t234,56\r");
        CPPrintFormat format;
        const Rect page = format.GetDrawingRect();
        VUVUserBalance balance(*group, s, format);
        VUVUserGrandLivre livre(*group, s, format);
        VUVUserJournaux journaux(*group, s, format);
        balance.Paginate(page, nullptr, nullptr, nullptr);
        livre.Paginate(page, nullptr, nullptr, nullptr);
        journaux.Paginate(page, nullptr, nullptr, nullptr);

        double an[2] = {}, period[2] = {};
        std::map<std::string, Totals> byBalance;
        for (const VUVBalanceItem& item : balance.GetItems()) {
            an[0] += item.anDebit;
            an[1] += item.anCredit;
            period[0] += item.periodDebit;
            period[1] += item.periodCredit;
            byBalance[Str(item.compte.numero)] = {item.anDebit + item.periodDebit, item.anCredit + item.periodCredit};
        }
        EXPECT_GT(balance.GetItems().size(), 3u);
        EXPECT_NEAR(an[0], an[1], 0.005);
        EXPECT_NEAR(period[0], period[1], 0.005);

        std::map<std::string, Totals> byLedger;
        Totals ledger, journals;
        for (const VUVGrandLivreItem& item : livre.GetItems()) {
            Totals& t = byLedger[Str(item.Compte().numero)];
            t.debit += item.debit;
            t.credit += item.credit;
            ledger.debit += item.debit;
            ledger.credit += item.credit;
        }
        for (const VUVJournauxItem& item : journaux.GetItems()) {
            journals.debit += item.debit;
            journals.credit += item.credit;
        }
        EXPECT_NEAR(ledger.debit, ledger.credit, 0.005);
        EXPECT_NEAR(journals.debit, ledger.debit, 0.005);
        EXPECT_NEAR(journals.credit, ledger.credit, 0.005);
        EXPECT_EQ(journaux.GetItems().size(), livre.GetItems().size());
        // Each ledger account's totals are its balance line's.
        EXPECT_EQ(byLedger.size(), byBalance.size());
        for (const auto& [numero, t] : byLedger) {
            SCOPED_TRACE(numero);
            ASSERT_EQ(byBalance.count(numero), 1u);
            EXPECT_NEAR(t.debit - t.credit, byBalance[numero].debit - byBalance[numero].credit, 0.005);
        }
    }
}

// The ledger's lines go by account, case and accents aside, its opening first, then by
// date; the journals' by month, the openings first, then journal, date, movement and
// account.
TEST_F(Ledgers, LinesComeInTheLedgersAndTheJournalsOrder) {
    MemoryCompte& courant = AddCompte("Courant", "512001");
    UserTiers bis;
    bis.type = 1;
    SetText(bis.noCompte, "411a");
    courant.GetTiers()->AddResource(6, Pascal("Alpha bis"), bis, nullptr);
    Add(courant, 100, Date(10, 6, 2023), false, 0, 6);
    Add(courant, 50, Date(5, 3, 2024), false, 0, kAlpha);
    Add(courant, 20, Date(1, 2, 2024), false, 0, 6);
    Add(courant, -30, Date(1, 2, 2024), true);
    const auto lines = [](const VUVLedgerLines& items, bool journal) {
        std::vector<std::string> out;
        for (const VUVGrandLivreItem& item : items) {
            unsigned char date[256];
            out.push_back((journal ? Str(item.journal) + " " : std::string()) + Str(item.Compte().numero) + " " +
                          Str(CPDateToStr(item.date, date)) + (item.aNouveau ? " AN" : ""));
        }
        return out;
    };
    CPPrintFormat format;
    VUVUserGrandLivre livre(*group, Settings(), format);
    livre.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
    const std::vector<std::string> ledger = lines(livre.GetItems(), false);
    EXPECT_EQ(ledger,
              (std::vector<std::string>{"401DUP 01/02/24", "401DUP 01/02/24", "411a 01/01/24 AN", "411a 01/02/24",
                                        "411A 05/03/24", "512001 01/02/24", "607000 01/02/24", "706000 01/02/24",
                                        "706000 05/03/24", "8900 01/01/24 AN"}));
    VUVUserJournaux journaux(*group, Settings(), format);
    journaux.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
    EXPECT_EQ(lines(journaux.GetItems(), true),
              (std::vector<std::string>{"AN 411a 01/01/24 AN", "AN 8900 01/01/24 AN", "ACH 401DUP 01/02/24",
                                        "ACH 607000 01/02/24", "BQ 401DUP 01/02/24", "BQ 512001 01/02/24",
                                        "VTE 411a 01/02/24", "VTE 706000 01/02/24", "VTE 411A 05/03/24",
                                        "VTE 706000 05/03/24"}));
    // A second pagination gathers the lines again in the room of the first.
    livre.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
    EXPECT_EQ(lines(livre.GetItems(), false), ledger);
}

// ---- the export read by hledger: per account, hledger's balance of the period's entries
// in layout 10 is the trial balance's period columns.

std::map<std::string, long> HledgerBalances(const std::string& file) {
    const std::string rules = std::string(KAMBRIO_SOURCE_DIR) + "/tests/accounting/readers/layout10.rules";
    const std::string csv = RunCommand("iconv -f MACINTOSH -t UTF-8 '" + file + "' > '" + file +
                                       ".csv' && LANG=C.UTF-8 hledger -f '" + file + ".csv' --rules-file '" + rules +
                                       "' balance --flat -N -E -O csv 2>&1");
    std::map<std::string, long> balances;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // titles
    while (std::getline(lines, line)) {
        const size_t comma = line.find("\",\"");
        if (line.size() < 5 || comma == std::string::npos) {
            ADD_FAILURE() << csv;
            break;
        }
        std::string amount = line.substr(comma + 3, line.size() - comma - 4);
        std::erase(amount, '.');
        std::replace(amount.begin(), amount.end(), ',', '.');
        balances[line.substr(1, comma - 1)] = std::lround(std::stod(amount) * 100);
    }
    return balances;
}

TEST_F(Ledgers, HledgerReadsTheExportAsTheTrialBalance) {
    if (RunCommand("command -v hledger").empty()) GTEST_SKIP() << "hledger is not installed (scripts/deps.sh)";
    MemoryCompte& a = AddCompte("Courant", "512001");
    MemoryCompte& b = AddCompte("Caisse", "530000");
    std::mt19937 rng(1086);
    for (MemoryCompte* c : {&a, &b})
        for (int i = 0; i < 80; ++i) {
            const double montant = double(int(rng() % 200000) - 100000) / 100;
            if (std::fabs(montant) < 0.01) continue;
            Add(*c, montant, Date(1 + int(rng() % 28), 1 + int(rng() % 12), 2024), true);
        }
    VUVExportComptableInfos s = Settings(Date(1, 3, 2024), Date(31, 8, 2024));
    s.formatEcritures = 10;
    s.exportAchatVente = s.exportBanque = 1;
    std::map<std::string, long> expected;
    for (const auto& [numero, item] : Balance(s)) {
        const long cents = std::lround((item.periodDebit - item.periodCredit) * 100);
        if (cents != 0) expected[numero] = cents;
    }
    expected["suspens"] = 0;
    ASSERT_GT(expected.size(), 4u);

    // The accounts' own bank accounts and journals, as the trial balance takes them.
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("layout-10.txt"), &file), 0);
    CPHandleStream memory;
    CPTabCrStream report(memory, true);
    for (MemoryCompte* c : {&a, &b}) {
        VUVExportComptableInfos own(true), working = s;
        c->GetPrefs(own);
        working.compteBanque = own.compteBanque;
        std::memcpy(working.journalANBanque, own.journalANBanque, sizeof working.journalANBanque);
        FSSpec part;
        ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal(c == &a ? "a.txt" : "b.txt"), &part), 0);
        VUVExportComptableToFile({c}, nullptr, working, nullptr, part, report);
    }
    // One file of both, with one title line.
    std::string a10 = Slurp(folder.Path("a.txt")), b10 = Slurp(folder.Path("b.txt"));
    b10 = b10.substr(b10.find('\r') + 1);
    std::ofstream(folder.Path("layout-10.txt"), std::ios::binary) << a10 << b10;
    std::map<std::string, long> read = HledgerBalances(folder.Path("layout-10.txt"));
    std::erase_if(read, [](const auto& kv) { return kv.second == 0 && kv.first != "suspens"; });
    EXPECT_EQ(read, expected);
}

// ---- pages printed

class LedgerPages : public Ledgers {
protected:
    LedgerPages() { PlatformSetTestClock(Date(2, 8, 2027)); }
    ~LedgerPages() override { PlatformSetTestClock(std::nullopt); }

    // The printable's pages as the preview makes them, into a PDF file.
    std::string Preview(CPPrintable& printable, const std::string& name) {
        CPPrintFormat format;
        CPPrintPreview preview(supervisor, printable, format, Pascal("Aper\x8Du"));
        preview.MakePreview();
        folder.Write(name, std::string(preview.PdfData().begin(), preview.PdfData().end()));
        return folder.Path(name);
    }

    // The printable printed to a PDF file through the print dialog.
    std::string Print(CPPrintable& printable, const std::string& name) {
        CPPrintFormat format;
        CPPrintHandler handler(printable, format);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        PlatformPrintChoice toPdf;
        toPdf.pdfPath = folder.Path(name);
        ui.printAnswers = {toPdf};
        handler.PrintDocument(true);
        return folder.Path(name);
    }

    CPPlateformWindowOwnerSupervisor supervisor;
};

TEST_F(LedgerPages, PagesCountedArePagesPrinted) {
    AddGroupCategorie(1, "607000");
    MemoryCompte& courant = AddCompte("Courant", "512001");
    courant.SetReportValues(MontantSet(0, 0, 1500));
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        const double montant = double(int(rng() % 200000) - 100000) / 100;
        const short tiers = short(i % 2 ? kDupont : kAlpha);
        // Drawn one after the other (in a call's arguments their order is the compiler's),
        // month first: the goldens were made so.
        const int month = 1 + int(rng() % 6);
        const int day = 1 + int(rng() % 28);
        Add(courant, montant, Date(day, month, 2024), true, 0, tiers);
    }
    const VUVExportComptableInfos s = Settings(Date(1, 1, 2024), Date(30, 6, 2024));
    CPPrintFormat format;
    VUVUserBalance balance(*group, s, format);
    VUVUserGrandLivre livre(*group, s, format);
    VUVUserJournaux journaux(*group, s, format);
    struct Printed {
        const char* name;
        VUVUserLedger* printable;
        const char* firstPageText;
    };
    for (const Printed& p : {Printed{"balance", &balance, "Total classe 5"}, Printed{"grand-livre", &livre, "Classe 4"},
                             Printed{"journaux", &journaux, "janvier 2024"}}) {
        SCOPED_TRACE(p.name);
        const std::string first = Preview(*p.printable, std::string(p.name) + "-1.pdf");
        const std::string second = Preview(*p.printable, std::string(p.name) + "-2.pdf");
        ASSERT_GE(p.printable->GetNbOfPages(), 1);
        EXPECT_EQ(PdfPageCount(first), p.printable->GetNbOfPages());
        const std::string all = RunCommand("pdftotext '" + first + "' -");
        EXPECT_EQ(all, RunCommand("pdftotext '" + second + "' -"));
        // Printed after the two previews: the printable paginates again and prints the
        // same pages.
        const std::string printed = Print(*p.printable, std::string(p.name) + "-imprime.pdf");
        EXPECT_EQ(PdfPageCount(printed), p.printable->GetNbOfPages());
        EXPECT_EQ(RunCommand("pdftotext '" + printed + "' -"), all);
        EXPECT_NE(all.find("Total général"), std::string::npos);
        EXPECT_NE(PdfText(first, 1).find("Du 01/01/24 au 30/06/24"), std::string::npos) << PdfText(first, 1);
        auto shown = PdfPage(first, 1, 50, folder.Path(std::string(p.name) + "-page"));
        ASSERT_TRUE(shown);
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(*shown,
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accounting/" + p.name +
                                            "-page-1.png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accounting/" + p.name + "-",
                                        {}, message))
            << message;
    }
    // Every month starts a page in the journals; every class in the ledger.
    EXPECT_GE(journaux.GetNbOfPages(), 6);
}

// The group makes the three for given settings once they are installed.
TEST_F(Ledgers, TheGroupMakesThePrintables) {
    CPPrintFormat format;
    gDocumentHooks.userLedgers[size_t(VUVUserLedgerKind::kBalance)] = nullptr;
    EXPECT_EQ(group->MakeBalance(Settings(), format), nullptr);
    VUVInstallLedgers();
    std::unique_ptr<CPPrintable> made(group->MakeBalance(Settings(), format));
    EXPECT_NE(dynamic_cast<VUVUserBalance*>(made.get()), nullptr);
    made.reset(group->MakeGrandLivre(Settings(), format));
    EXPECT_NE(dynamic_cast<VUVUserGrandLivre*>(made.get()), nullptr);
    made.reset(group->MakeJournaux(Settings(), format));
    EXPECT_NE(dynamic_cast<VUVUserJournaux*>(made.get()), nullptr);
}

} // namespace
