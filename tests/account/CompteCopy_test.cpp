// Copies of an account over real files: converted into another currency (amounts,
// origin currencies, amount formulas, opening values), copies of copies holding a
// security, the converted copy's name, euro amounts and the selective import.
#include "account/VUV3Compte.h"
#include "account/VUV3CompteReader.h"
#include "account/VUVCompteCopyMaker.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;
const uint32_t kEUR = CPFourCC("EUR ");
const uint32_t kFRF = CPFourCC("FRF ");
const uint32_t kUSD = CPFourCC("USD ");

template <class T> T Val(T v) {
    return v;
}

Operation MakeOp(const char* label, double montant, uint32_t date) {
    Operation op;
    op.libelle[0] = uint8_t(std::strlen(label));
    std::memcpy(op.libelle + 1, label, op.libelle[0]);
    op.montant = montant;
    op.status = kOpEngage;
    op.date = date;
    return op;
}

struct CompteCopy : ::testing::Test {
    CompteCopy() : scoped(ui) {
        PlatformSetTestClock(kNow);
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        group->GetDevises()->AddResource(1, Pascal("EUR"), Devise(), nullptr);
        Devise usd;
        usd.taux = 0.9; // one dollar is worth 0.90 euro
        group->GetDevises()->AddResource(2, Pascal("USD"), usd, nullptr);
        group->GetDevises()->AddResource(3, Pascal("FRF"), Devise(), nullptr);
    }
    ~CompteCopy() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<VUV3Compte> Create(const char* name) {
        auto compte = std::make_unique<VUV3Compte>(folder.Spec(name));
        compte->ICompte(true, false, true);
        return compte;
    }
    std::unique_ptr<VUV3Compte> Open(const char* name) {
        auto compte = std::make_unique<VUV3Compte>(folder.Spec(name));
        compte->ICompte(false, true, true);
        return compte;
    }
    static int32_t Add(VUVCompte& compte, Operation op) {
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    static std::vector<Operation> Operations(VUVCompte& compte) {
        std::vector<Operation> all;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            all.push_back(op);
        return all;
    }
    static std::vector<SousOperation> Lines(VUVCompte& compte, const Operation& op) {
        std::vector<SousOperation> all;
        SousOperation line;
        int32_t id = 0;
        for (bool more = compte.GetFirstSousOperation(op, &line, &id); more;
             more = compte.GetNextSousOperation(op, &line, &id))
            all.push_back(line);
        return all;
    }

    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
};

TEST_F(CompteCopy, AccountConvertedToEurosKeepsItsOperationsOriginCurrencies) {
    const uint32_t day = kNow - 86400;
    std::string before;
    {
        auto compte = Create("Compte [FRF]");
        compte->SetCompteDevise(kFRF);
        compte->SetReportValues(MontantSet(0, 0, 655.957));
        // Bought in dollars, paid in francs: the origin stays the dollar amount.
        Operation dollars = MakeOp("Livres", -65.60, day);
        dollars.deviseOrigine = kUSD;
        dollars.montantOrigine = -11.11;
        Add(*compte, dollars);
        // Entered in euros: converted back into euros it needs no origin.
        Operation euros = MakeOp("Péage", -100.0, day);
        euros.deviseOrigine = kEUR;
        euros.montantOrigine = -15.24;
        Add(*compte, euros);
        // A plain franc operation with two split lines, added before a later one of
        // the same date so that the lines must find their own operation.
        const int32_t split = Add(*compte, MakeOp("Courses", -300.0, day - 86400));
        for (double montant : {-200.0, -100.0}) {
            SousOperation line;
            line.montant = montant;
            int32_t lineId = 0;
            compte->AddSousOperation(split, line, &lineId);
        }
        Add(*compte, MakeOp("Salaire", 6559.57, day - 86400));
        compte.reset();
        before = folder.Read("Compte [FRF]");

        auto again = Open("Compte [FRF]");
        again->DoUserConvertToDevise(kEUR, false, false);
    }
    EXPECT_EQ(folder.Read("Compte [FRF]"), before) << "the account's own file is never modified";

    auto copy = Open("Compte[EUR]");
    EXPECT_EQ(copy->GetCompteDevise(), kEUR);
    MontantSet report;
    copy->GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, 100.0);

    struct Expected {
        const char* label;
        double montant;
        uint32_t origine;
        double montantOrigine;
    };
    // In date order, then in the source's order.
    const Expected expected[] = {
        {"Courses", -45.73, kFRF, -300.0},
        {"Salaire", 1000.0, kFRF, 6559.57},
        {"Livres", -10.0, kUSD, -11.11},
        {"Péage", -15.24, 0, 0.0},
    };
    const std::vector<Operation> ops = Operations(*copy);
    ASSERT_EQ(ops.size(), std::size(expected));
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(Text(ops[i].libelle), expected[i].label);
        EXPECT_DOUBLE_EQ(Val(ops[i].montant), expected[i].montant);
        EXPECT_EQ(Val(ops[i].deviseOrigine), expected[i].origine);
        EXPECT_DOUBLE_EQ(Val(ops[i].montantOrigine), expected[i].montantOrigine);
    }
    const std::vector<SousOperation> lines = Lines(*copy, ops[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(Val(lines[0].montant), -30.49);
    EXPECT_EQ(Val(lines[0].deviseOrigine), kFRF);
    EXPECT_DOUBLE_EQ(Val(lines[0].montantOrigine), -200.0);
    EXPECT_DOUBLE_EQ(Val(lines[1].montant), -15.24);
    EXPECT_EQ(Val(ops[0].sousOpsNbr), 2);
    EXPECT_TRUE(Lines(*copy, ops[1]).empty());
}

TEST_F(CompteCopy, PlainCopiesKeepOriginCurrencies) {
    auto compte = Create("Compte");
    Operation op = MakeOp("Hôtel", -90.0, kNow - 86400);
    op.deviseOrigine = kUSD;
    op.montantOrigine = -100.0;
    Add(*compte, op);
    compte->CopyToFile(folder.Spec("Copie"), nullptr, 0, 0);
    compte->CopyToFile(folder.Spec("Copie euro"), nullptr, kEUR, 0); // the account's own currency
    for (const char* name : {"Copie", "Copie euro"}) {
        SCOPED_TRACE(name);
        auto copy = Open(name);
        const std::vector<Operation> ops = Operations(*copy);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(Val(ops[0].deviseOrigine), kUSD);
        EXPECT_DOUBLE_EQ(Val(ops[0].montantOrigine), -100.0);
        EXPECT_DOUBLE_EQ(Val(ops[0].montant), -90.0);
    }
}

TEST_F(CompteCopy, CopyOfACopyOfAnAccountHoldingASecurityKeepsItsOpeningValues) {
    {
        auto compte = Create("Titres");
        compte->SetReportValues(MontantSet(1.0, 2.0, 3.0));
        Titre titre;
        titre.initialSolde = 100.0;
        compte->GetTitres()->AddResource(5, Pascal("Action"), titre, nullptr);
        Add(*compte, MakeOp("Achat", -50.0, kNow - 86400));
        compte.reset();
        auto source = Open("Titres");
        source->CopyToFile(folder.Spec("Copie 1"), nullptr, 0, 0);
    }
    {
        auto first = Open("Copie 1");
        first->CopyToFile(folder.Spec("Copie 2"), nullptr, 0, 0);
        // Also through the copy that converts, into dollars.
        first->CopyToFile(folder.Spec("Copie USD"), nullptr, kUSD, 0);
    }
    MontantSet reference;
    Open("Titres")->GetReportValues(&reference);
    for (const char* name : {"Copie 1", "Copie 2"}) {
        SCOPED_TRACE(name);
        auto copy = Open(name);
        MontantSet report;
        copy->GetReportValues(&report);
        EXPECT_DOUBLE_EQ(report.prevu, reference.prevu);
        EXPECT_DOUBLE_EQ(report.engage, reference.engage);
        EXPECT_DOUBLE_EQ(report.pointe, reference.pointe);
        EXPECT_EQ(copy->GetTitres()->GetResourcesCount(), 1);
    }
    auto dollars = Open("Copie USD");
    MontantSet report;
    dollars->GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, 114.44); // (3 + 100) euros at 0.90
    Titre titre;
    ASSERT_TRUE(dollars->GetTitres()->ReadResource(5, &titre));
    EXPECT_DOUBLE_EQ(Val(titre.initialSolde), 111.11);
}

TEST_F(CompteCopy, ConversionMultipliesAmountFormulasUnlessTheAmountIsAsked) {
    {
        auto compte = Create("Francs");
        compte->SetCompteDevise(kFRF);
        OperationAuto loyer;
        std::memcpy(loyer.montant, "\003100", 4);
        compte->GetOpAutomatiques()->AddResource(3, Pascal("Loyer"), loyer, nullptr);
        OpPredefinie asked, fixed;
        std::memcpy(asked.montant, "\00250", 3);
        std::memcpy(fixed.montant, "\00250", 3);
        fixed.askForMontant = 0;
        compte->GetOpPredefinies()->AddResource(4, Pascal("Demandé"), asked, nullptr);
        compte->GetOpPredefinies()->AddResource(5, Pascal("Fixe"), fixed, nullptr);
        Categorie categorie;
        categorie.objectif = 655.957;
        compte->GetCategories()->AddResource(6, Pascal("Loisirs"), categorie, nullptr);
        compte->CopyToFile(folder.Spec("Euros"), nullptr, kEUR, 0);
    }
    auto copy = Open("Euros");
    OperationAuto loyer;
    ASSERT_TRUE(copy->GetOpAutomatiques()->ReadResource(3, &loyer));
    // One franc is worth 1/6.55957 euro.
    EXPECT_EQ(Text(loyer.montant), "(100)*0.15245");
    OpPredefinie pred;
    ASSERT_TRUE(copy->GetOpPredefinies()->ReadResource(4, &pred));
    EXPECT_EQ(Text(pred.montant), "50");
    ASSERT_TRUE(copy->GetOpPredefinies()->ReadResource(5, &pred));
    EXPECT_EQ(Text(pred.montant), "(50)*0.15245");
    Categorie categorie;
    ASSERT_TRUE(copy->GetCategories()->ReadResource(6, &categorie));
    EXPECT_DOUBLE_EQ(Val(categorie.objectif), 100.0);
}

TEST(CompteDevise, NameOfTheConvertedCopy) {
    const struct {
        const char* name;
        uint32_t devise;
        const char* expected;
    } cases[] = {
        {"Compte [FRF]", CPFourCC("USD "), "Compte[USD]"},
        {"Compte", CPFourCC("EUR "), "Compte[EUR]"},
        {"Compte[FRF]", CPFourCC("EUR "), "Compte[EUR]"},
        {"Livret [A] 2", CPFourCC("EUR "), "Livret [A] 2[EUR]"},
        {"Caisse", CPFourCC("XX  "), "Caisse[XX]"},
    };
    for (const auto& c : cases) {
        unsigned char result[256];
        VUVCompte::MakeDeviseFileName(Pascal(c.name), c.devise, result);
        EXPECT_EQ(Text(result), c.expected) << c.name;
    }
    unsigned char result[256];
    VUVCompte::MakeDeviseFileName(Pascal(std::string(255, 'a').c_str()), CPFourCC("EUR "), result);
    EXPECT_EQ(result[0], 255) << "a long name stays a file name";
}

TEST_F(CompteCopy, EuroAmountsAndTheCancelledEuroConversion) {
    auto compte = Create("Compte");
    compte->SetCompteDevise(CPFourCC("XEU "));
    EXPECT_TRUE(compte->IsCompteEuro());
    EXPECT_DOUBLE_EQ(compte->MontantToEuro(12.345), 12.345);
    compte->SetCompteDevise(kFRF);
    EXPECT_FALSE(compte->IsCompteEuro());
    EXPECT_DOUBLE_EQ(compte->MontantToEuro(100.0), 15.24);
    EXPECT_DOUBLE_EQ(compte->EuroToMontant(15.24), 99.97);

    int broadcasts = 0;
    struct Counter : CPListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void ListenTo(CPBroadcaster*, uint32_t kind, uint32_t, void*) override {
            if (kind == kVUVUserMessage) ++*count;
        }
    } counter(&broadcasts);
    group->AddListener(&counter, true);
    EXPECT_FALSE(compte->DoUserConvertToEuro()); // no answer queued: cancelled
    EXPECT_EQ(broadcasts, 0);
    EXPECT_FALSE(PlatformGetItemInfo(folder.Spec("Compte[EUR]"), nullptr) == 0);

    ui.saveFileAnswers.push_back(folder.Spec("Mes euros"));
    EXPECT_TRUE(compte->DoUserConvertToEuro());
    EXPECT_EQ(broadcasts, 2); // the bulk change starts and ends
    group->RemoveListener(&counter);
    EXPECT_EQ(Open("Mes euros")->GetCompteDevise(), kEUR);
}

TEST_F(CompteCopy, SelectiveImportMergesByIdAndDropsReferencesNotTaken) {
    auto source = Create("Modèle");
    auto compte = Create("Nouveau");
    Mode carte;
    carte.chequierID = 7;
    source->GetModes()->AddResource(2, Pascal("Carte"), carte, nullptr);
    source->GetModes()->AddResource(3, Pascal("Chèque"), carte, nullptr);
    Mode mine;
    compte->GetModes()->AddResource(3, Pascal("Espèces"), mine, nullptr);
    OperationAuto loyer;
    loyer.categorie = 4;
    loyer.mode = 2;
    source->GetOpAutomatiques()->AddResource(9, Pascal("Loyer"), loyer, nullptr);
    source->SetReportValues(MontantSet(0, 0, 10));
    Add(*source, MakeOp("Dépôt", 5.0, kNow - 86400));

    VUVCopyCompteOptions options;
    options.copyChequiers = false;
    options.copyCategories = false;
    options.copyReport = true;
    compte->CopyFromCompte(*source, options);

    Mode read;
    ASSERT_TRUE(compte->GetModes()->ReadResource(2, &read));
    EXPECT_EQ(Val(read.chequierID), 0);
    Str255 name = {};
    compte->GetModes()->GetResourceName(3, name);
    EXPECT_EQ(Text(name), "Espèces") << "an id already here is left as it is";
    OperationAuto copied;
    ASSERT_TRUE(compte->GetOpAutomatiques()->ReadResource(9, &copied));
    EXPECT_EQ(Val(copied.categorie), 0);
    EXPECT_EQ(Val(copied.mode), 2);
    MontantSet report;
    compte->GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.engage, 5.0);
    EXPECT_DOUBLE_EQ(report.pointe, 10.0);
}

} // namespace

namespace {

TEST_F(CompteCopy, ReaderGivesTheNamesOfWhatOperationsPointTo) {
    {
        auto compte = Create("Lu");
        Categorie loyer;
        compte->GetCategories()->AddResource(4, Pascal("Loyer"), loyer, nullptr);
        Mode carte;
        compte->GetModes()->AddResource(2, Pascal("Carte"), carte, nullptr);
        Operation op = MakeOp("Loyer de mai", -700.0, kNow - 86400);
        op.categorie = 4;
        op.mode = 2;
        op.affectation = 9; // no such allocation
        const int32_t id = Add(*compte, op);
        SousOperation line;
        line.categorie = 4;
        line.montant = -700.0;
        int32_t lineId = 0;
        compte->AddSousOperation(id, line, &lineId);
    }
    VUV3CompteReader reader(folder.Spec("Lu"));
    VUVCompteReader& generic = reader;
    Operation op;
    Str255 categorie, affectation, affaire, tiers, mode, titre;
    int32_t id = 0;
    ASSERT_TRUE(generic.GetFirstOperation(&op, categorie, affectation, affaire, tiers, mode, titre, &id));
    EXPECT_EQ(Text(categorie), "Loyer");
    EXPECT_EQ(Text(mode), "Carte");
    EXPECT_EQ(Text(affectation), "");
    EXPECT_EQ(Text(titre), "");
    SousOperation line;
    int32_t lineId = 0;
    ASSERT_TRUE(generic.GetFirstSousOperation(op, &line, categorie, affectation, affaire, &lineId));
    EXPECT_EQ(Text(categorie), "Loyer");
    EXPECT_FALSE(generic.GetNextSousOperation(op, &line, categorie, affectation, affaire, &lineId));
    EXPECT_FALSE(generic.GetNextOperation(&op, categorie, affectation, affaire, tiers, mode, titre, &id));
    EXPECT_EQ(Text(categorie), "") << "names are cleared when nothing more is read";
}

} // namespace

namespace {

TEST_F(CompteCopy, ACopyNeverReplacesTheAccountsOwnFile) {
    {
        auto compte = Create("Compte[EUR]");
        Add(*compte, MakeOp("Gardée", 1.0, kNow - 86400));
        // Its converted copy would take its own name.
        EXPECT_THROW(compte->DoUserConvertToDevise(kEUR, false, false), CPException);
        EXPECT_THROW(compte->CopyToFile(folder.Spec("Compte[EUR]"), nullptr, 0, 0), CPException);
    }
    EXPECT_EQ(Operations(*Open("Compte[EUR]")).size(), 1u);
}

} // namespace

namespace {

// The generic copy between accounts of any kind (here kept in memory).
TEST_F(CompteCopy, GenericCopyPutsSplitLinesUnderTheirOperationAndKeepsOpeningValues) {
    MemoryCompte source("Source", folder.path.c_str()), first("Première", folder.path.c_str()),
        second("Seconde", folder.path.c_str());
    for (MemoryCompte* compte : {&source, &first, &second})
        compte->Open();
    source.SetReportValues(MontantSet(1.0, 2.0, 3.0));
    Titre titre;
    titre.initialSolde = 100.0;
    source.GetTitres()->AddResource(5, Pascal("Action"), titre, nullptr);
    const uint32_t day = kNow - 86400;
    const int32_t split = Add(source, MakeOp("Ventilée", -60.0, day));
    Add(source, MakeOp("Même jour", -1.0, day));
    for (double montant : {-10.0, -20.0, -30.0}) {
        SousOperation line;
        line.montant = montant;
        int32_t lineId = 0;
        source.AddSousOperation(split, line, &lineId);
    }
    source.CopyToCompte(first, nullptr, 0, 0);
    first.CopyToCompte(second, nullptr, 0, 0);

    MontantSet expected, report;
    source.GetReportValues(&expected);
    second.GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, expected.pointe);
    EXPECT_DOUBLE_EQ(report.engage, expected.engage);
    const std::vector<Operation> ops = Operations(second);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(Text(ops[0].libelle), "Ventilée");
    const std::vector<SousOperation> lines = Lines(second, ops[0]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(Val(lines[2].montant), -30.0);
    EXPECT_TRUE(Lines(second, ops[1]).empty());
    MontantSet totals, sourceTotals;
    second.GetTotauxValues(&totals);
    source.GetTotauxValues(&sourceTotals);
    EXPECT_DOUBLE_EQ(totals.engage, sourceTotals.engage);
}

} // namespace
