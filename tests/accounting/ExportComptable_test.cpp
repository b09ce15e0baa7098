// Operations of an account turned into accounting entries: a table of operations with
// the entries and report lines each gives, the receipts-and-expenses book, and random
// books whose entries must balance.
#include "accounting/VUVExportComptable.h"
#include "accounting/CPComptaExport.h"
#include "accounting/CPComptaImport.h"
#include "accounting/VUVExportComptableFile.h"
#include "account/VUVCompte.h"
#include "core/CPDevise.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPNumbers.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "records/VUVExportComptableInfos.h"
#include "register/VUVCompteList.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDay = 86400;
constexpr uint32_t kDate = 3900000000u;
constexpr uint32_t kPointe = kDate + 3 * kDay;

enum : short { kAchats = 60, kVentes = 70, kAutres = 71, kSansNo = 72, kSansTiers = 73 };
enum : short { kDupont = 4, kClientA = 5, kClientB = 6, kAnonyme = 7 };
enum : short { kNormal = 1, kIntra = 2, kSansCompte = 3 };

void SetText(unsigned char* dst, const char* text) {
    CPStrCopy(Pascal(text), dst);
}

struct Book {
    Book() {
        compte.Open();
        compte.SetCompteDevise(kCPDeviseEuro);
        AddCategorie(kAchats, "Achats", 1, "607000");
        AddCategorie(kVentes, "Ventes", 2, "706000");
        AddCategorie(kAutres, "Services", 2, "708000");
        AddCategorie(kSansNo, "Divers", 1, "");
        AddCategorie(kSansTiers, "Frais", 1, "627000", true);
        AddTiers(kDupont, "Dupont", 2, "401DUP");
        AddTiers(kClientA, "Alpha", 1, "411A");
        AddTiers(kClientB, "Beta", 1, "411B");
        AddTiers(kAnonyme, "Anonyme", 1, "");
        AddTaux(kNormal, "Normal", 19.6, 1, "445660");
        AddTaux(kIntra, "Intra", 19.6, 5, "445200");
        AddTaux(kSansCompte, "Réduit", 5.5, 1, "");
    }
    void AddCategorie(short id, const char* name, uint8_t type, const char* no, bool dontExportTiers = false) {
        Categorie c;
        c.type = type;
        SetText(c.noCompte, no);
        c.dontExportTiers = dontExportTiers;
        compte.GetCategories()->AddResource(id, Pascal(name), c, nullptr);
    }
    void AddTiers(short id, const char* name, uint8_t type, const char* no) {
        UserTiers t;
        t.type = type;
        SetText(t.noCompte, no);
        compte.GetTiers()->AddResource(id, Pascal(name), t, nullptr);
    }
    void AddTaux(short id, const char* name, double taux, uint8_t affectation, const char* no) {
        TauxTVA t;
        t.taux = taux;
        t.affectation = affectation;
        SetText(t.noCompte, no);
        compte.GetTVAs()->AddResource(id, Pascal(name), t, nullptr);
    }
    struct Split {
        double montant, tva;
        short categorie, tiers, taux;
        const char* libelle;
    };
    int32_t Add(double montant, double tva, short categorie, short tiers, short taux, bool pointe,
                std::vector<Split> splits = {}, bool fictive = false) {
        Operation op;
        SetText(op.libelle, "Facture");
        op.date = kDate;
        op.datePointe = kPointe;
        op.montant = montant;
        op.montantTva = tva;
        op.categorie = categorie;
        op.tiers = tiers;
        op.tva = taux;
        op.fictive = fictive;
        op.status = pointe ? kOpPointe : kOpPrevu;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        const int32_t number = int32_t(op.header.dataID);
        for (const Split& s : splits) {
            compte.GetOperation(id, &op);
            SousOperation line(op);
            line.montant = s.montant;
            line.montantTva = s.tva;
            line.categorie = s.categorie;
            line.tiers = s.tiers;
            line.tva = s.taux;
            SetText(line.libelle, s.libelle);
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
        return number; // the record number, which movement numbers are made of
    }
    MemoryCompte compte;
};

VUVExportComptableInfos Settings(bool achatVente, bool banque, uint8_t layout = 1) {
    VUVExportComptableInfos infos(true);
    infos.formatEcritures = layout;
    infos.exportSelection = 0;
    infos.exportFrom = kDate - 10 * kDay;
    infos.exportUpto = kDate + 30 * kDay;
    infos.exportAchatVente = achatVente;
    infos.exportBanque = banque;
    SetText(infos.journalAchat, "ACH");
    SetText(infos.journalVente, "VTE");
    SetText(infos.journalANBanque, "BQ");
    SetText(infos.journalOD, "OD");
    infos.compteClient = CPComptaCompte(Pascal("411000"), Pascal("Clients"));
    infos.compteFournisseur = CPComptaCompte(Pascal("401000"), Pascal("Fournisseurs"));
    infos.compteBanque = CPComptaCompte(Pascal("512000"), Pascal("Banque"));
    infos.compteCharges = CPComptaCompte(Pascal("600000"), Pascal("Charges"));
    infos.compteProduits = CPComptaCompte(Pascal("700000"), Pascal("Produits"));
    infos.compteTvaDeductible = CPComptaCompte(Pascal("445600"), Pascal("TVA déductible"));
    infos.compteTvaRecuperee = CPComptaCompte(Pascal("445700"), Pascal("TVA collectée"));
    return infos;
}

// One entry as "journal account central/auxiliary D|C amount @day +movement-parity label".
std::string Describe(const CPComptaEcriture& e, int32_t opId) {
    std::ostringstream s;
    const bool debit = e.debit > 0;
    s << Text(e.journal) << ' ' << Text(e.compte.numero) << ' ' << Text(e.compteCentralisateur.numero) << '/'
      << Text(e.compteAuxiliaire.numero) << ' ' << (debit ? 'D' : 'C') << ' ' << (debit ? e.debit : e.credit)
      << (e.date == kPointe ? " @pointe" : "") << (e.mouvement == 2 * opId + 1 ? " +1" : "")
      << (e.mouvement == 2 * opId || e.mouvement == 2 * opId + 1 ? "" : " ?mvt") << ' ' << Text(e.libelle);
    return s.str();
}

struct Result {
    bool ok;
    std::vector<std::string> entries;
    std::vector<std::vector<std::string>> report;
};

std::vector<std::vector<std::string>> Lines(CPHandleStream& stream) {
    std::string text(size_t(stream.GetLength()), '\0');
    stream.SetMarker(0, kCPFromStart);
    int32_t n = int32_t(text.size());
    stream.ReadData(text.data(), &n);
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\r')) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, '\t')) fields.push_back(PlatformMacRomanToUTF8(field));
        lines.push_back(fields);
    }
    return lines;
}

Result Convert(Book& book, VUVExportComptableInfos infos, int32_t opId) {
    CPArray_T<CPComptaEcriture> out;
    CPHandleStream memory;
    CPTabCrStream report(memory, true);
    Result r;
    r.ok = VUVExportComptableEcritures(book.compte, nullptr, infos, out, report);
    for (uint32_t i = 1; i <= out.GetNumItems(); ++i) {
        CPComptaEcriture e;
        out.GetArrayItem(i, e);
        r.entries.push_back(Describe(e, opId));
    }
    r.report = Lines(memory);
    return r;
}

std::vector<std::string> Messages(const Result& r) {
    std::vector<std::string> m;
    for (const auto& line : r.report) m.push_back(line.size() > 1 ? line[1] : "?");
    return m;
}

struct Case {
    const char* name;
    std::function<int32_t(Book&)> build;
    VUVExportComptableInfos infos;
    std::vector<std::string> entries;
    std::vector<std::string> messages;
};

TEST(ExportComptable, OperationsIntoEntries) {
    const char* partial = "Opération que partiellement exportée";
    const char* unbalanced = "Ecritures non équilibrées";
    const std::vector<Case> cases = {
        {"expense with VAT and supplier, purchases pass",
         [](Book& b) { return b.Add(-120, -20, kAchats, kDupont, kNormal, false); },
         Settings(true, false),
         {"ACH 401DUP 401000/401DUP C 120 Facture", "ACH 445660 445660/ D 20 Facture",
          "ACH 607000 607000/ D 100 Facture"},
         {}},
        {"the same reconciled, bank pass: third party then bank",
         [](Book& b) { return b.Add(-120, -20, kAchats, kDupont, kNormal, true); },
         Settings(false, true),
         {"BQ 401DUP 401000/401DUP D 120 @pointe +1 Facture", "BQ 512000 512000/ C 120 @pointe +1 Facture"},
         {}},
        {"layout 11 puts the bank entry first",
         [](Book& b) { return b.Add(-120, -20, kAchats, kDupont, kNormal, true); },
         Settings(false, true, 11),
         {"BQ 512000 512000/ C 120 @pointe +1 Facture", "BQ 401DUP 401000/401DUP D 120 @pointe +1 Facture"},
         {}},
        {"no third party entry for a category that refuses it, both passes",
         [](Book& b) { return b.Add(-120, -20, kSansTiers, kDupont, kNormal, true); },
         Settings(true, true),
         {"ACH 445660 445660/ D 20 Facture", "ACH 627000 627000/ D 100 Facture",
          "BQ 512000 512000/ C 120 @pointe +1 Facture"},
         {unbalanced, unbalanced, partial}},
        {"splits to two income categories and two clients",
         [](Book& b) {
             return b.Add(100, 0, kVentes, kClientA, 0, false,
                          {{60, 0, kVentes, kClientA, 0, "a"}, {40, 0, kAutres, kClientB, 0, "b"}});
         },
         Settings(true, false),
         {"VTE 411A 411000/411A D 60 Facture/a", "VTE 706000 706000/ C 60 Facture/a",
          "VTE 411B 411000/411B D 40 Facture/b", "VTE 708000 708000/ C 40 Facture/b"},
         {}},
        {"self-assessed intra-Community VAT twice, sides exchanged",
         [](Book& b) { return b.Add(-100, 0, kAchats, kDupont, kIntra, false); },
         Settings(true, false),
         {"ACH 401DUP 401000/401DUP C 100 Facture", "ACH 445200 445200/ D 19.6 Facture",
          "ACH 445200 445200/ C 19.6 Facture", "ACH 607000 607000/ D 100 Facture"},
         {}},
        {"unreconciled operation in the bank pass",
         [](Book& b) { return b.Add(-120, -20, kAchats, kDupont, kNormal, false); },
         Settings(false, true),
         {},
         {"Le pointage n'est pas à jour au " + std::string(Text(CPDateToStr(kDate + 30 * kDay, Pascal("").b))) + ".",
          partial}},
        {"fictive reconciled operation in the bank pass",
         [](Book& b) { return b.Add(-50, 0, kAchats, kDupont, 0, true, {}, true); },
         Settings(false, true),
         {},
         {partial}},
        {"an amount below the smallest one gives nothing",
         [](Book& b) { return b.Add(0.00005, 0, kAchats, kDupont, 0, true); },
         Settings(true, true),
         {},
         {}},
        {"transfer between third parties by a fictive operation's splits",
         [](Book& b) { return b.Add(40, 0, 0, kClientA, 0, false, {{40, 0, 0, kClientB, 0, "b"}}, true); },
         Settings(true, false),
         {"OD 411B 411000/411B C 40 @pointe +1 Facture/b", "OD 411A 411000/411A D 40 @pointe +1 Facture/b"},
         {}},
        {"records without account numbers are reported, defaults used",
         [](Book& b) { return b.Add(-110, -10, kSansNo, kAnonyme, kSansCompte, false); },
         Settings(true, false),
         {"ACH  411000/ C 110 Facture", "ACH 445600 445600/ D 10 Facture", "ACH 600000 600000/ D 100 Facture"},
         {"Catégorie sans no de compte", "Tiers sans no de compte", "Taux de TVA sans no de compte"}},
        {"layout 2 keeps the operation's journal on its splits",
         [](Book& b) {
             return b.Add(100, 0, kAchats, kDupont, 0, false, {{100, 0, kVentes, kClientA, 0, "v"}});
         },
         Settings(true, false, 2),
         {"ACH 411A 411000/411A D 100 Facture/v", "ACH 706000 706000/ C 100 Facture/v"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        const int32_t id = c.build(book);
        const Result r = Convert(book, c.infos, id);
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(Messages(r), c.messages);
        EXPECT_EQ(r.ok, c.messages.empty());
    }
}

TEST(ExportComptable, ReportLinesCarryAccountJournalDateLabelAndAmount) {
    Book book;
    book.Add(-120, -20, kSansTiers, kDupont, kNormal, true);
    const Result r = Convert(book, Settings(true, true), 0);
    ASSERT_EQ(r.report.size(), 3u);
    unsigned char date[256], amount[256];
    EXPECT_EQ(r.report[0], (std::vector<std::string>{"Compte courant", "Ecritures non équilibrées", "ACH",
                                                      Text(CPDateToStr(kDate, date)), "Facture", Text(MacNumToStr(-120, amount, 2, false))}));
}

TEST(ExportComptable, ReceiptsAndExpensesBook) {
    Book book;
    const int32_t number = book.Add(-120, -20, kAchats, kDupont, kNormal, true);
    CPHandleStream memory;
    CPTabCrStream report(memory, true);

    VUVExportComptableInfos off = Settings(false, true);
    CPArray_T<CPComptaDepenseRecette> lignes;
    EXPECT_TRUE(VUVExportComptableDepensesRecettes(book.compte, nullptr, off, lignes, report));
    EXPECT_EQ(lignes.GetNumItems(), 0u);

    VUVExportComptableInfos on = Settings(true, false);
    ASSERT_TRUE(VUVExportComptableDepensesRecettes(book.compte, nullptr, on, lignes, report));
    ASSERT_EQ(lignes.GetNumItems(), 1u);
    CPComptaDepenseRecette l;
    lignes.GetArrayItem(1, l);
    EXPECT_EQ(l.mouvement, number);
    EXPECT_EQ(Text(l.journal), "ACH");
    EXPECT_EQ(Text(l.compte.numero), "607000");
    EXPECT_EQ(Text(l.compteTiers.numero), "401DUP");
    EXPECT_EQ(Text(l.compteBanque.numero), "512000");

    CPArray_T<CPComptaDepRecEcriture> parts;
    ASSERT_TRUE(VUVExportComptableDepensesRecettes(book.compte, nullptr, on, parts, report));
    ASSERT_EQ(parts.GetNumItems(), 3u);
    std::vector<std::string> accounts;
    for (uint32_t i = 1; i <= 3; ++i) {
        CPComptaDepRecEcriture p;
        parts.GetArrayItem(i, p);
        accounts.push_back(Text(p.compte.numero));
        EXPECT_EQ(p.mouvement, number);
        EXPECT_EQ(p.montant != 0, i == 1);
    }
    EXPECT_EQ(accounts, (std::vector<std::string>{"512000", "401DUP", "607000"}));
    EXPECT_EQ(memory.GetLength(), 0);

    // A missing number fails the book and leaves the split array as it was.
    book.Add(-10, 0, kSansNo, 0, 0, false);
    EXPECT_FALSE(VUVExportComptableDepensesRecettes(book.compte, nullptr, on, parts, report));
    EXPECT_EQ(parts.GetNumItems(), 3u);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A random book of count operations whose records all carry numbers: purchases and
// sales, at the normal or intra-EU rate or none, a third of them split over two
// categories. With some unreconciled, about one in four is left unreconciled; their
// number is returned.
int RandomBook(std::mt19937& rng, Book& book, int count, bool someUnreconciled) {
    const short categories[] = {kAchats, kVentes, kAutres};
    const short tiers[] = {0, kDupont, kClientA, kClientB};
    const short taux[] = {0, kNormal, kIntra};
    int unreconciled = 0;
    for (int i = 0; i < count; ++i) {
        auto pick = [&](const auto& a) { return a[rng() % (sizeof a / sizeof a[0])]; };
        const short cat = pick(categories);
        const double sign = cat == kAchats ? -1 : 1;
        const double base = double(1 + rng() % 50000) / 100;
        const short t = pick(taux);
        const double vat = t == kNormal ? std::round(base * 19.6) / 100 : 0;
        std::vector<Book::Split> splits;
        double montant = sign * (base + vat), montantTva = sign * vat;
        if (rng() % 3 == 0) {
            const short c2 = pick(categories);
            const double s2 = c2 == kAchats ? -1 : 1;
            splits.push_back({montant, montantTva, cat, pick(tiers), t, "x"});
            splits.push_back({s2 * 10, 0, c2, pick(tiers), 0, "y"});
            montant += s2 * 10;
        }
        const bool pointe = !someUnreconciled || rng() % 4 != 0;
        if (!pointe) ++unreconciled;
        book.Add(montant, montantTva, cat, pick(tiers), t, pointe, splits);
    }
    return unreconciled;
}

// Random books whose records all carry numbers: every operation's entries balance and
// the whole export balances, in both passes, with no report line.
TEST(ExportComptable, RandomBooksBalance) {
    std::mt19937 rng(85);
    for (int round = 0; round < 5; ++round) {
        Book book;
        RandomBook(rng, book, 30, false);
        CPArray_T<CPComptaEcriture> out;
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        VUVExportComptableInfos infos = Settings(true, true, uint8_t(round == 0 ? 11 : 1));
        EXPECT_TRUE(VUVExportComptableEcritures(book.compte, nullptr, infos, out, report));
        EXPECT_EQ(memory.GetLength(), 0) << Lines(memory).front()[1];
        std::map<int32_t, double> perMovement;
        double debit = 0, credit = 0;
        for (uint32_t i = 1; i <= out.GetNumItems(); ++i) {
            CPComptaEcriture e;
            out.GetArrayItem(i, e);
            perMovement[e.mouvement] += e.debit - e.credit;
            debit += e.debit;
            credit += e.credit;
        }
        EXPECT_GT(out.GetNumItems(), 60u);
        EXPECT_NEAR(debit, credit, 0.0001);
        for (const auto& [mouvement, balance] : perMovement) EXPECT_NEAR(balance, 0, 0.0001) << mouvement;
    }
}

// Random books with operations left unreconciled: each operation's entries still
// balance, and the report holds exactly one line per unreconciled operation (its bank
// side is missing) and the account's one line: an operation left unreconciled within
// the last reconciliation's dates.
TEST(ExportComptable, RandomBooksReportEachUnreconciledOperationOnce) {
    std::mt19937 rng(8585);
    for (int round = 0; round < 5; ++round) {
        Book book;
        const int unreconciled = RandomBook(rng, book, 40, true);
        ASSERT_GT(unreconciled, 0);
        CPArray_T<CPComptaEcriture> out;
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        VUVExportComptableInfos infos = Settings(true, true);
        EXPECT_FALSE(VUVExportComptableEcritures(book.compte, nullptr, infos, out, report));
        std::map<int32_t, double> perMovement;
        for (uint32_t i = 1; i <= out.GetNumItems(); ++i) {
            CPComptaEcriture e;
            out.GetArrayItem(i, e);
            perMovement[e.mouvement] += e.debit - e.credit;
        }
        for (const auto& [mouvement, balance] : perMovement) EXPECT_NEAR(balance, 0, 0.0001) << mouvement;
        int partly = 0, behind = 0;
        std::vector<std::string> other;
        for (const auto& line : Lines(memory)) {
            const std::string message = line.size() > 1 ? line[1] : "";
            if (message == "Opération que partiellement exportée" && line.size() == 6 && line[2] == "BQ")
                ++partly;
            else if (message == "Les dates de pointage du compte ne sont pas ajustées." && line.size() == 2)
                ++behind;
            else
                other.push_back(message);
        }
        EXPECT_EQ(partly, unreconciled);
        EXPECT_EQ(behind, 1);
        EXPECT_EQ(other, std::vector<std::string>{});
    }
}

// Random books with operations planted among their own, each kind reported exactly:
// a category whose number was removed once in each pass, a fictive operation once as
// partly exported, a category kept out of the purchases-and-sales pass never, and
// giving only its bank side.
TEST(ExportComptable, PlantedProblemsGiveExactlyTheirReport) {
    constexpr short kNonExporte = 74;
    std::mt19937 rng(1885);
    for (int round = 0; round < 4; ++round) {
        Book book;
        Categorie kept;
        kept.type = 1;
        SetText(kept.noCompte, "606000");
        kept.dontExportAchatVente = true;
        book.compte.GetCategories()->AddResource(kNonExporte, Pascal("Hors achats"), kept, nullptr);
        int sansNo = 0, fictives = 0;
        std::vector<int32_t> horsAchats;
        for (int part = 0; part < 6; ++part) {
            RandomBook(rng, book, 5, false);
            const double amount = -double(1 + rng() % 9000) / 100;
            switch (rng() % 3) {
            case 0: book.Add(amount, 0, kSansNo, kDupont, 0, true), ++sansNo; break;
            case 1: book.Add(amount, 0, kAchats, kDupont, 0, true, {}, true), ++fictives; break;
            default: horsAchats.push_back(book.Add(amount, 0, kNonExporte, kDupont, 0, true)); break;
            }
        }
        VUVExportComptableInfos infos = Settings(true, true);
        const Result r = Convert(book, infos, 0);
        std::multiset<std::string> expected;
        for (int i = 0; i < sansNo; ++i) expected.insert({"Catégorie sans no de compte", "Catégorie sans no de compte"});
        for (int i = 0; i < fictives; ++i) expected.insert("Opération que partiellement exportée");
        const std::vector<std::string> messages = Messages(r);
        EXPECT_EQ(std::multiset<std::string>(messages.begin(), messages.end()), expected);
        EXPECT_EQ(r.ok, expected.empty());

        CPArray_T<CPComptaEcriture> out;
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        VUVExportComptableEcritures(book.compte, nullptr, infos, out, report);
        std::map<int32_t, double> perMovement;
        std::set<int32_t> movements;
        for (uint32_t i = 1; i <= out.GetNumItems(); ++i) {
            CPComptaEcriture e;
            out.GetArrayItem(i, e);
            perMovement[e.mouvement] += e.debit - e.credit;
            movements.insert(e.mouvement);
        }
        for (const auto& [mouvement, balance] : perMovement) EXPECT_NEAR(balance, 0, 0.0001) << mouvement;
        for (const int32_t number : horsAchats) {
            EXPECT_EQ(movements.count(2 * number), 0u) << number;
            EXPECT_EQ(movements.count(2 * number + 1), 1u) << number;
        }
    }
}

// Two random books exported to a file in each layout the exchange reads back: the
// file holds exactly the layout's writing of the entries the conversion gives, and
// read by the layout's reader its entries are those entries, debits equal to credits.
TEST(ExportComptable, EachLayoutsFileReadsBackBalanced) {
    std::mt19937 rng(185);
    Book first, second;
    RandomBook(rng, first, 25, false);
    RandomBook(rng, second, 300, false); // a file of several blocks (64 KB each)
    const std::vector<VUVCompte*> comptes = {&first.compte, &second.compte};
    static const CPComptaEcritureStructure table;
    // Date, journal, account number, label, debit, credit, piece.
    const CPImExStructure columns(&table, std::vector<int16_t>{1, 2, 3, 5, 6, 7, 10}, false);
    const struct {
        CPExportComptaFormat written;
        CPImportComptaFormat read;
    } layouts[] = {{2, 2}, {7, 3}, {9, 4}, {14, 5}};
    TempFolder folder;
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Export"), &file), 0);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(int(layout.written));
        VUVExportComptableInfos infos = Settings(true, true, layout.written);
        const CPImExStructure* used = layout.written == 14 ? &columns : nullptr;
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        ASSERT_TRUE(VUVExportComptableToFile(comptes, nullptr, infos, used, file, report));
        EXPECT_EQ(memory.GetLength(), 0);

        CPArray_T<CPComptaEcriture> entries;
        for (VUVCompte* compte : comptes) VUVExportComptableEcritures(*compte, nullptr, infos, entries, report);
        CPHandleStream expected;
        CPComptaExportEcrituresWriteHeader(layout.written, expected, used);
        for (uint32_t i = 1; i <= entries.GetNumItems(); ++i) {
            CPComptaEcriture e;
            entries.GetArrayItem(i, e);
            CPComptaExportEcrituresWriteEcriture(e, layout.written, expected, used);
        }
        std::string bytes(size_t(expected.GetLength()), '\0');
        expected.SetMarker(0, kCPFromStart);
        expected.ReadData(bytes.data(), int32_t(bytes.size()));
        const std::string written = FileText(folder.Path("Export"));
        EXPECT_EQ(written, bytes);

        CPHandleStream stream;
        stream.WriteData(written.data(), int32_t(written.size()));
        stream.SetMarker(0, kCPFromStart);
        std::vector<CPComptaEcriture> read;
        CPString message;
        ASSERT_TRUE(CPComptaImportEcritures(layout.read, stream, used, read, message)) << message.Chars();
        ASSERT_EQ(read.size(), size_t(entries.GetNumItems()));
        double debit = 0, credit = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            CPComptaEcriture e;
            entries.GetArrayItem(uint32_t(i + 1), e);
            // The files carry cents.
            EXPECT_NEAR(read[i].debit, std::round(e.debit * 100) / 100, 0.001) << i;
            EXPECT_NEAR(read[i].credit, std::round(e.credit * 100) / 100, 0.001) << i;
            // Layout 9 fills a number to eight places with zeros.
            std::string numero = Text(read[i].compte.numero);
            while (numero.size() > Text(e.compte.numero).size() && numero.back() == '0') numero.pop_back();
            EXPECT_EQ(numero, Text(e.compte.numero)) << i;
            debit += read[i].debit;
            credit += read[i].credit;
        }
        EXPECT_GT(debit, 0);
        EXPECT_NEAR(debit, credit, 0.001);
    }
}

// Two accounts into one file, read back by the layout's reader; a failed conversion
// leaves an earlier file whole; the lock date reaches every account.
TEST(ExportComptable, FileWrittenWholeOrNotAtAll) {
    Book first, second;
    first.Add(-120, -20, kAchats, kDupont, kNormal, true);
    second.Add(300, 0, kVentes, kClientA, 0, true);
    TempFolder folder;
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Export"), &file), 0);
    std::ofstream(folder.Path("Export"), std::ios::binary) << "earlier";
    const std::vector<VUVCompte*> comptes = {&first.compte, &second.compte};

    VUVExportComptableInfos infos = Settings(true, true, 2);
    CPHandleStream memory;
    CPTabCrStream report(memory, true);
    ASSERT_TRUE(VUVExportComptableToFile(comptes, nullptr, infos, nullptr, file, report));
    EXPECT_EQ(memory.GetLength(), 0);
    const std::string written = FileText(folder.Path("Export"));
    CPHandleStream stream;
    stream.WriteData(written.data(), int32_t(written.size()));
    stream.SetMarker(0, kCPFromStart);
    std::vector<CPComptaEcriture> read;
    CPString message;
    ASSERT_TRUE(CPComptaImportEcritures(kCPImportComptaFixed138, stream, nullptr, read, message));
    ASSERT_EQ(read.size(), 3u + 2u + 2u + 2u); // purchase 3, its bank 2, sale 2, its bank 2
    double debit = 0, credit = 0;
    for (const CPComptaEcriture& e : read) {
        debit += e.debit;
        credit += e.credit;
    }
    EXPECT_NEAR(debit, credit, 0.001);
    EXPECT_NEAR(debit, 120 + 120 + 300 + 300, 0.001);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("~Export")));

    // A category without a number in the second account: nothing is written.
    second.Add(-10, 0, kSansNo, 0, 0, true);
    EXPECT_FALSE(VUVExportComptableToFile(comptes, nullptr, infos, nullptr, file, report));
    EXPECT_EQ(FileText(folder.Path("Export")), written);
    EXPECT_EQ(Lines(memory).size(), 2u); // once in each pass
    EXPECT_FALSE(std::filesystem::exists(folder.Path("~Export")));

    const uint32_t upto = infos.exportUpto;
    VUVExportComptableLock(comptes, upto);
    EXPECT_EQ(first.compte.GetLockDate(), upto);
    EXPECT_EQ(second.compte.GetLockDate(), upto);
}

// The account's export with its register's selection: exactly the operations the
// register lists, whatever their date; without the selection, the period's, even when
// the register is given.
struct RegisterSelection : HeadlessFixture {};

TEST_F(RegisterSelection, TheListedOperationsOnlyWhateverTheirDate) {
    MemoryUserPreferences group;
    Book book;
    const auto relabel = [&](int32_t number, const char* label, uint32_t date) {
        Operation op;
        int32_t id = 0;
        ASSERT_TRUE(book.compte.FindOperation(DataID(number), &op, &id));
        SetText(op.libelle, label);
        op.date = date;
        book.compte.ModifyOperation(id, op);
    };
    const int32_t mars = book.Add(-120, -20, kAchats, kDupont, kNormal, false);
    relabel(mars, "Loyer mars", kDate);
    const int32_t janvier = book.Add(-60, -10, kAchats, kDupont, kNormal, false);
    relabel(janvier, "Loyer janvier", kDate - 100 * kDay);
    const int32_t vente = book.Add(100, 0, kVentes, kClientA, 0, false);

    VUVCompteList list(book.compte);
    list.ICompteModule();
    list.SetQuickSearch(Pascal("Loyer"));
    const auto exported = [&](bool selection) {
        VUVExportComptableInfos infos = Settings(true, false);
        infos.exportSelection = selection;
        CPArray_T<CPComptaEcriture> out;
        CPHandleStream memory;
        CPTabCrStream report(memory, true);
        EXPECT_TRUE(VUVExportComptableEcritures(book.compte, &list, infos, out, report));
        std::set<int32_t> operations;
        for (uint32_t i = 1; i <= out.GetNumItems(); ++i) {
            CPComptaEcriture e;
            out.GetArrayItem(i, e);
            operations.insert(e.mouvement / 2);
        }
        return operations;
    };
    EXPECT_EQ(exported(true), (std::set<int32_t>{mars, janvier}));
    EXPECT_EQ(exported(false), (std::set<int32_t>{mars, vente}));
}

} // namespace
