// A practice's year in another accounting program's 2035 export (written by
// tests/fixtures/import/abc2035/make_2035.py): read into its lists, imported into a new
// group with either answer to the bordereaux question and compared with the expected
// group tables and accounts; damaged copies refused with their line before anything
// is made; account names that would leave the folder or take a file's place.
#include "import/VUVABC2035File.h"
#include "import/VUVABC2035Import.h"

#include "account/VUVCompte.h"
#include "core/CPCharset.h"
#include "core/CPFieldStream.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTiersSets.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const std::string& name) {
    return std::string(KAMBRIO_FIXTURES_DIR) + "/import/abc2035/" + name;
}

// Mac Roman as UTF-8.
std::string Utf8(const std::string& mac) {
    std::string out;
    for (const char c : mac) {
        unsigned char bytes[4] = {};
        CPMacToUTF8(static_cast<unsigned char>(c), bytes);
        for (int k = 0; k < 4 && bytes[k]; ++k)
            out += char(bytes[k]);
    }
    return out;
}

std::string U(const unsigned char* s) {
    return Utf8(Text(s));
}

std::string Mac(const std::string& utf8) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        short used = 1;
        const unsigned char c2 = i + 1 < utf8.size() ? bytes[i + 1] : 0,
                            c3 = i + 2 < utf8.size() ? bytes[i + 2] : 0;
        out += char(CPUTF8ToMac(bytes[i], c2, c3, used));
        i += size_t(std::max<short>(used, 1));
    }
    return out;
}

std::string Day(uint32_t date) {
    if (date == 0) return "-";
    PlatformDateTime f{};
    PlatformSecondsToDate(date, f);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
    return text;
}

std::string Amount(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out = text;
    for (char& c : out)
        if (c == ',') c = '.';
    return out == "-0.00" ? "0.00" : out;
}

std::string Name(CPResourceSet* set, short id) {
    if (id == 0 || !set || !set->ResourceExists(id)) return "-";
    Str255 name = {};
    set->GetResourceName(id, name);
    return U(name);
}

template <class T> std::vector<std::pair<std::string, T>> Records(CPResourceSet* set) {
    std::vector<std::pair<std::string, T>> out;
    for (short n = 1; n <= set->GetResourcesCount(); ++n) {
        const short id = set->GetNthResource(n, true);
        T record;
        set->ReadResource(id, &record, sizeof record);
        out.emplace_back(Name(set, id), record);
    }
    return out;
}

// The group's tables and every account of its list, one fact a line.
std::string Describe(VUVUserPreferences& g) {
    std::ostringstream out;
    CPResourceSet* families = g.GetCatFamilies();
    for (short line = 1; line <= families->GetResourcesCount(true); ++line) {
        bool child = false;
        const short id = families->GetNthResource(line, true, &child);
        if (id == 0) continue; // the place of the categories of no family
        out << (child ? "  categorie\t" + Name(g.GetCategories(), id) : "famille\t" + Name(families, id))
            << "\n";
    }
    for (const auto& [name, c] : Records<Categorie>(g.GetCategories()))
        out << "categorie\t" << name << "\t" << int(c.type) << "\t" << U(c.noCompte) << "\n";
    for (const auto& [name, t] : Records<UserTiers>(g.GetTiers()))
        out << "tiers\t" << name << "\t" << int(t.type) << "\t" << U(t.noCompte) << "\n";
    for (const auto& [name, t] : Records<TauxTVA>(g.GetTVAs()))
        out << "tva\t" << name << "\t" << Amount(t.taux) << "\t" << U(t.noCompte) << "\n";
    for (const auto& [name, i] : Records<Immobilisation>(g.GetImmobilisations()))
        out << "immo\t" << name << "\t" << Day(i.dateAchat) << "\t" << Amount(i.montantAchat) << "\t"
            << int(i.type) << "\t" << i.duree << "\t" << Amount(i.pourcentagePro) << "\n";
    for (short position = 1; position <= g.GetNbOfComptes(); ++position) {
        short id = 0;
        g.GetNthCompte(position, &id);
        FSSpec file;
        g.GetNthCompte(position, &file, false);
        out << "compte\t" << Name(g.GetComptes(), id) << "\tfichier " << Utf8(Text(file.name)) << "\tpro "
            << g.ModuleIsChecked(position, kModulePro) << "\n";
        auto* compte = dynamic_cast<VUVCompte*>(g.OpenCompte(position, false, false));
        if (!compte) {
            out << "  (ne s'ouvre pas)\n";
            continue;
        }
        MontantSet report;
        compte->GetReportValues(&report);
        out << "  report\t" << Amount(report.prevu) << "\t" << Amount(report.engage) << "\t"
            << Amount(report.pointe) << "\n";
        VUVCompteBanqueInfos banque;
        compte->GetBanqueInfos(&banque);
        out << "  banque\t" << U(banque.banque) << "\t" << U(banque.etablissement) << "\t"
            << U(banque.guichet) << "\t" << U(banque.numeroCompte) << "\t" << U(banque.cleRIB) << "\n";
        VUVExportComptableInfos compta(true);
        compte->GetPrefs(compta);
        out << "  compta\t" << U(compta.compteBanque.numero) << "\t" << U(compta.compteBanque.intitule)
            << "\n";
        for (const auto& [name, c] : Records<Categorie>(compte->GetCategories()))
            out << "  categorie\t" << name << "\t" << int(c.type) << "\t" << U(c.noCompte) << "\n";
        for (const auto& [name, t] : Records<UserTiers>(compte->GetTiers()))
            out << "  tiers\t" << name << "\t" << int(t.type) << "\n";
        for (const auto& [name, t] : Records<TauxTVA>(compte->GetTVAs()))
            out << "  tva\t" << name << "\t" << U(t.noCompte) << "\n";
        for (const auto& [name, a] : Records<OperationAuto>(compte->GetOpAutomatiques()))
            out << "  auto\t" << name << "\t" << Day(a.next) << "\tjour " << a.nextDay << "\t" << a.periode
                << (a.periodeUnit == kTimeMonths ? " mois"
                    : a.periodeUnit == kTimeDays ? " jours"
                                                 : " ?")
                << "\tfin " << (a.hasDateLimit ? Day(a.dateLimit) : "-") << "\t"
                << (a.debCred == kMontantDebit ? "debit" : "credit") << "\t" << U(a.montant) << "\t"
                << Name(compte->GetCategories(), a.categorie) << "\t" << Name(compte->GetTiers(), a.tiers)
                << "\n";
        Operation op;
        int32_t opId = 0;
        for (bool more = compte->GetFirstOperation(op, opId); more;
             more = compte->GetNextOperation(op, opId)) {
            out << "  op\t" << Day(op.date) << "\tmois " << op.mois << "\t" << int(op.status) << "\t"
                << Day(op.datePointe) << "\t" << U(op.noCheque) << "\t" << U(op.libelle) << "\t"
                << Amount(op.montant) << "\ttva " << Name(compte->GetTVAs(), op.tva) << " "
                << Amount(op.montantTva) << "\t" << Name(compte->GetCategories(), op.categorie) << "\t"
                << Name(compte->GetTiers(), op.tiers) << "\tventilations " << op.sousOpsNbr << " "
                << Amount(op.montantSousOp) << " " << Amount(op.montantTvaSousOp) << "\n";
            SousOperation line;
            int32_t lineId = 0;
            for (bool l = compte->GetFirstSousOperation(op.header.dataID, &line, &lineId); l;
                 l = compte->GetNextSousOperation(op.header.dataID, &line, &lineId))
                out << "    ventilation\t" << U(line.libelle) << "\t" << Amount(line.montant) << "\ttva "
                    << Name(compte->GetTVAs(), line.tva) << " " << Amount(line.montantTva) << "\t"
                    << Name(compte->GetCategories(), line.categorie) << "\t"
                    << Name(compte->GetTiers(), line.tiers) << "\n";
        }
    }
    return out.str();
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

VUVABC2035Lists Read(const std::string& bytes) {
    CPHandleStream stream;
    int32_t n = int32_t(bytes.size());
    stream.WriteData(bytes.data(), &n);
    CPTabCrStream fields(stream, true);
    VUVABC2035Lists lists;
    VUVReadABC2035(fields, lists);
    return lists;
}

TEST(ABC2035File, ReadsEveryKindIntoItsListsAndAppendsThePrivateAccount) {
    const VUVABC2035Lists lists = Read(Slurp(Fixture("cabinet-2035.txt")));
    ASSERT_EQ(lists.comptes.size(), 3u);
    EXPECT_EQ(lists.prive, 3);
    EXPECT_EQ(Text(lists.comptes[2].nom), Mac("Privé"));
    EXPECT_DOUBLE_EQ(lists.comptes[0].soldeOuverture, 1500.0);
    EXPECT_EQ(Text(lists.comptes[0].nomBanque), "Banque Populaire Atlantique");
    EXPECT_EQ(lists.tvas.size(), 2u);
    EXPECT_EQ(lists.tiers.size(), 2u);
    ASSERT_EQ(lists.categories.size(), 5u); // "Immo" and four expense or income accounts; "1…" passed over
    EXPECT_TRUE(lists.categories[0].estDepense);
    EXPECT_EQ(Text(lists.categories[0].famille), "");
    EXPECT_FALSE(lists.categories[1].estDepense);
    EXPECT_EQ(Text(lists.categories[1].famille), "Recettes professionnelles - Recettes");
    EXPECT_EQ(Text(lists.categories[4].famille), Mac("Dépenses"));
    ASSERT_EQ(lists.immos.size(), 4u);
    EXPECT_FALSE(lists.immos[1].estLineaire);
    EXPECT_DOUBLE_EQ(lists.immos[1].partProfessionnelle, 80.0);
    ASSERT_EQ(lists.automatiques.size(), 3u);
    EXPECT_EQ(lists.automatiques[0].indexCompte, 1);
    EXPECT_TRUE(lists.automatiques[0].enMois);
    EXPECT_FALSE(lists.automatiques[1].enMois);
    EXPECT_EQ(lists.automatiques[1].periode, 15);
    EXPECT_EQ(lists.automatiques[2].indexCompte, 0) << "an account of no bank";
    ASSERT_EQ(lists.operations.size(), 13u);
    const ABCOperation& loyer = lists.operations[0];
    EXPECT_DOUBLE_EQ(loyer.montantTotal, -800.0);
    EXPECT_DOUBLE_EQ(loyer.ventilations[0].montantAffecte, -800.0);
    EXPECT_TRUE(loyer.estDepense && loyer.estPointe);
    EXPECT_DOUBLE_EQ(lists.operations[1].montantTotal, 119.6);
    const ABCOperation& virement = lists.operations[4];
    EXPECT_TRUE(virement.estVirement);
    EXPECT_EQ(virement.indexCompte, 1);
    EXPECT_EQ(virement.indexCompteVirement, 2);
    EXPECT_EQ(virement.ventilations[0].affectation[0], 0) << "the account's name is taken out";
    EXPECT_DOUBLE_EQ(virement.ventilations[0].montantAffecte, -500.0);
    EXPECT_TRUE(lists.operations[5].estBordereau && lists.operations[5].estPointe);
    EXPECT_TRUE(lists.operations[6].estLigneBordereau && !lists.operations[6].estPointe);
    EXPECT_EQ(lists.operations[10].indexCompte, 0);
}

TEST(ABC2035File, IsRecognisedByItsExactFirstField) {
    const struct {
        const char* bytes;
        bool recognised;
    } cases[] = {
        {"#Nom\tCabinet\r\n", true}, {"#Nom", true},       {"#nom\tCabinet\r", false},
        {"#Nom \tCabinet\r", false}, {"C\t#Nom\r", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        CPHandleStream stream;
        int32_t n = int32_t(std::strlen(c.bytes));
        if (n) stream.WriteData(c.bytes, &n);
        CPTabCrStream fields(stream, true);
        EXPECT_EQ(VUVIsABC2035Stream(fields), c.recognised);
        EXPECT_EQ(fields.GetMarker(), 0);
    }
}

TEST(ABC2035File, ATransferNamesOnlyABankReadBeforeAndNeverThePrivateShare) {
    const std::string chart = "C\t\tFinanciers\tA\t\t512\t0" + std::string(14, '\t') + "\r" +
                              "C\t\tFinanciers\tPriv\x8E\t\t513\t0" + std::string(14, '\t') + "\r";
    const VUVABC2035Lists lists =
        Read(chart + "T\t01/02/2035\t\t\tA\t10\tPriv\x8E\t10\tB\t5\tA\t5\t\t\t\t1\r" +
             "C\t\tFinanciers\tB\t\t514\t0" + std::string(14, '\t') + "\r");
    ASSERT_EQ(lists.operations.size(), 1u);
    const ABCOperation& t = lists.operations[0];
    EXPECT_EQ(Text(t.ventilations[0].affectation), "Priv\x8E") << "never taken as an account";
    EXPECT_EQ(Text(t.ventilations[1].affectation), "B") << "defined further down";
    EXPECT_EQ(t.ventilations[2].affectation[0], 0);
    EXPECT_EQ(t.indexCompteVirement, 1);
    EXPECT_TRUE(t.estPointe) << "field 16 of a transfer whose field 15 is not 1";
    EXPECT_EQ(lists.prive, 4);
}

// The group's tables and files as they are, to compare before and after.
struct Snapshot {
    std::set<std::string> files;
    short counts[6] = {};
    bool operator==(const Snapshot& o) const {
        return files == o.files && std::equal(std::begin(counts), std::end(counts), std::begin(o.counts));
    }
};

class ABC2035Import : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        std::filesystem::create_directories(dir.Path("cabinet"));
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("cabinet/Cabinet"), true));
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    Snapshot Take() {
        Snapshot s;
        s.files = Listing(dir.Path("cabinet"));
        VUVUserPreferences& g = Group();
        CPResourceSet* sets[] = {g.GetCategories(), g.GetCatFamilies(),     g.GetTiers(),
                                 g.GetTVAs(),       g.GetImmobilisations(), g.GetComptes()};
        for (int i = 0; i < 6; ++i)
            s.counts[i] = sets[i]->GetResourcesCount();
        return s;
    }
    void Import(const std::string& bytes, bool bordereaux) {
        dir.Write("export.txt", bytes);
        ui.yesNoAnswers.push_back(bordereaux);
        EXPECT_FALSE(VUVProImportABC2035File(dir.Spec("export.txt")));
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                texts.push_back(Utf8(r.message.text));
        return texts;
    }
};

TEST_F(ABC2035Import, TheSampleYearGivesTheExpectedGroupAndAccountsWithEitherAnswer) {
    for (const bool bordereaux : {true, false}) {
        SCOPED_TRACE(bordereaux ? "oui" : "non");
        const std::string folder = bordereaux ? "oui" : "non";
        std::filesystem::create_directories(dir.Path(folder));
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec(folder + "/Cabinet"), true));
        ui.requests.clear();
        Import(Slurp(Fixture("cabinet-2035.txt")), bordereaux);
        const std::string expected = Slurp(Fixture(bordereaux ? "attendu-oui.txt" : "attendu-non.txt"));
        const std::string got = Describe(Group());
        EXPECT_EQ(got, expected);
        // The one allocation nobody knows is told in its account's pass, and nothing else.
        EXPECT_EQ(Alerts(), std::vector<std::string>{"Affectation inconnue : Inconnu !"});
    }
}

TEST_F(ABC2035Import, ADamagedCopyIsRefusedWithItsLineAndFieldBeforeAnythingIsMade) {
    const std::string good = Slurp(Fixture("cabinet-2035.txt"));
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const size_t at = bytes.find(Mac(from));
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, Mac(from).size(), Mac(to));
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* where;
    } cases[] = {
        {"a date", replaced("08/01/2035", "08/13/2035"), "ligne 26, rubrique 2"},
        {"an amount", replaced("119,60\tHonoraires", "11x,60\tHonoraires"), "ligne 26, rubrique 6"},
        {"an allocation's amount", replaced("Loyer\t800,00", "Loyer\t8OO,00"), "ligne 25, rubrique 8"},
        {"a balance", replaced("1 500,00", "1 500;00"), "ligne 6, rubrique 7"},
        {"a cut line", replaced("\tPatient A\tCrédit Agricole\t200,00\tHonoraires\t200,00", "\tPatient A"),
         "ligne 31, rubrique 13"},
        {"a period", replaced("\t15\t1\t", "\t0\t1\t"), "ligne 23, rubrique 15"},
        {"a next date", replaced("05/02/2035\t\tVacation", "\t\tVacation"), "ligne 23, rubrique 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.requests.clear();
        const Snapshot before = Take();
        Import(c.bytes, true);
        const std::vector<std::string> alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(c.where), std::string::npos) << alerts[0];
        EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 0u) << "refused before the question";
        ui.yesNoAnswers.clear();
        Snapshot after = Take();
        after.files.erase("export.txt");
        Snapshot expected = before;
        expected.files.erase("export.txt");
        EXPECT_TRUE(after == expected);
    }
}

TEST_F(ABC2035Import, AccountNamesStayFilesOfTheFolderAndReplaceNoFile) {
    dir.Write("cabinet/Banque Populaire", "à garder");
    const std::string file = Mac("C\t\tFinanciers\tBanque Populaire\t\t512\t0") + std::string(14, '\t') +
                             "\r" + "C\t\tFinanciers\t../x\t\t513\t0" + std::string(14, '\t') + "\r" +
                             "C\t\tFinanciers\t.cach\x8E\t\t514\t0" + std::string(14, '\t') + "\r";
    Import("#Nom\tCabinet\r" + file, true);
    EXPECT_EQ(dir.Read("cabinet/Banque Populaire"), "à garder");
    const std::set<std::string> made = Listing(dir.Path("cabinet"));
    for (const char* name : {"Banque Populaire 2", "-.-x", "-caché", "Privé"})
        EXPECT_TRUE(made.count(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x")));
    EXPECT_EQ(Group().GetNbOfComptes(), 4);
    // The import again: every name is taken now, in the folder and in the group's list.
    Import("#Nom\tCabinet\r" + file, true);
    EXPECT_EQ(Group().GetNbOfComptes(), 8);
    for (const char* name : {"Banque Populaire 3", "-.-x 2", "-caché 2", "Privé 2"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path(std::string("cabinet/") + name))) << name;
    EXPECT_EQ(dir.Read("cabinet/Banque Populaire"), "à garder");
}

TEST_F(ABC2035Import, AFailureOnTheWayIsToldWithTheAccountsAlreadyMade) {
    // Every name the second bank could take is taken in the folder.
    dir.Write("cabinet/Pris", "");
    for (int n = 2; n < 1000; ++n)
        dir.Write("cabinet/Pris " + std::to_string(n), "");
    const std::string chart = "C\t\tFinanciers\tCourant\t\t512\t0" + std::string(14, '\t') + "\r" +
                              "C\t\tFinanciers\tPris\t\t513\t0" + std::string(14, '\t') + "\r";
    Import("#Nom\tCabinet\r" + chart, true);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Comptes déjà créés : Courant."), std::string::npos) << alerts[0];
    EXPECT_EQ(Group().GetNbOfComptes(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("cabinet/Courant")));
}

} // namespace
