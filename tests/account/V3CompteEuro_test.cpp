// An account reopened with the euro conversion: amounts of origin recorded from the
// old currency, and the amounts kept outside the operations converted.
#include "account/VUV3Compte.h"
#include "core/CPDevise.h"
#include "core/CPException.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/OperationAuto.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kNow = 3900000000u;
const uint32_t kFRF = CPFourCC("FRF ");

struct V3CompteEuro : ::testing::Test {
    V3CompteEuro() : scoped(ui) {
        PlatformSetTestClock(kNow);
        spec = folder.Spec("Compte courant");
    }
    ~V3CompteEuro() override { PlatformSetTestClock(std::nullopt); }

    // An account in euros with one operation, a split, a category target and a
    // simulation written in francs.
    void MakeAccount() {
        VUV3Compte compte(spec);
        compte.ICompte(true, false, true);
        Operation op;
        op.montant = -15.24;
        op.date = kNow - 86400;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        SousOperation line(op);
        line.montant = -15.24;
        int32_t lineId = 0;
        compte.AddSousOperation(id, line, &lineId);
        // Already recorded: left alone.
        Operation kept = op;
        kept.montant = -1;
        kept.deviseOrigine = CPFourCC("USD ");
        kept.montantOrigine = -1.1;
        compte.AddOperation(kept, &id, false);
        Categorie loyer;
        loyer.objectif = 1000;
        compte.GetCategories()->AddResource(3, Pascal("Loyer"), loyer, nullptr);
        Simulation s;
        const std::string formula = "100+5";
        s.montant[0] = uint8_t(formula.size());
        std::memcpy(s.montant + 1, formula.data(), formula.size());
        compte.GetSimulations()->AddResource(4, Pascal("Salaire"), s, nullptr);
    }
    std::unique_ptr<VUV3Compte> Reopen(VUV3CompteOptions options) {
        auto compte = std::make_unique<VUV3Compte>(spec, options);
        compte->ICompte(false, false, true);
        return compte;
    }

    TempFolder folder;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

TEST_F(V3CompteEuro, WithoutAGroupTheConversionIsRefused) {
    MakeAccount();
    VUV3CompteOptions options;
    options.recordOrigine = true;
    options.deviseOrigine = kFRF;
    EXPECT_EQ(ThrownCode([&] { Reopen(options); }), kParamErr);
}

TEST_F(V3CompteEuro, RecordsOriginAmountsAndConvertsTheAccountAndTheGroup) {
    MemoryUserPreferences group;
    group.GetDevises()->AddResource(1, Pascal("EUR "), Devise(), nullptr);
    Categorie courses;
    courses.objectif = 655.957;
    group.GetCategories()->AddResource(5, Pascal("Courses"), &courses, sizeof courses, nullptr);
    MakeAccount();

    VUV3CompteOptions options;
    options.recordOrigine = true;
    options.convertGroup = true;
    options.deviseOrigine = kFRF;
    auto compte = Reopen(options);

    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(compte->GetFirstOperation(op, id));
    EXPECT_EQ(op.deviseOrigine, kFRF);
    EXPECT_DOUBLE_EQ(op.montantOrigine, -100); // the roundest franc amount for 15.24 EUR
    SousOperation line;
    int32_t lineId = 0;
    ASSERT_TRUE(compte->GetFirstSousOperation(op, &line, &lineId));
    EXPECT_EQ(line.deviseOrigine, kFRF);
    EXPECT_DOUBLE_EQ(line.montantOrigine, -100);
    ASSERT_TRUE(compte->GetNextOperation(op, id));
    EXPECT_EQ(op.deviseOrigine, CPFourCC("USD "));
    EXPECT_DOUBLE_EQ(op.montantOrigine, -1.1);

    Categorie loyer;
    compte->GetCategories()->GetResource(3, &loyer, sizeof loyer);
    EXPECT_DOUBLE_EQ(loyer.objectif, 152.45);
    Simulation s;
    compte->GetSimulations()->GetResource(4, &s, sizeof s);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.montant + 1), s.montant[0]), "(100+5)*0.15245");

    Categorie read;
    group.GetCategories()->GetResource(5, &read, sizeof read);
    EXPECT_DOUBLE_EQ(read.objectif, 100);
}

} // namespace
