// Opening an account file with repair: the container starts the repair assistant and
// opens nothing; finishing the assistant without a salvage opens the account with the
// chosen repairs.
#include "ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "core/CPString.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/support/TestStrings.h"

#include <memory>
#include <string>

namespace {

class ContainerRepair : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant")));
        app->CloseAllComptes();
    }
    void TearDown() override {
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
        ContainerFixture::TearDown();
    }
    // Asks for the repair opening, then answers the assistant with the script.
    std::string Repair(const std::string& script, std::vector<PlatformScriptedInteraction::Request>* requests) {
        PlatformScriptOptions options;
        options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/container-repair";
        PlatformScriptRunner runner(*backend, options);
        std::string error;
        if (!runner.Load(script, error)) return error;
        VUVUserCompteServices* account = nullptr;
        if (app->OpenCompte(dir.Spec("Courant"), &account, true, true) || account) return "opened without repair";
        if (app->GetNbOfComptes() != 0) return "an account is open before the assistant ends";
        runner.Run([] { PlatformEventPump::Shared().RunMain(); });
        *requests = runner.Interaction().requests;
        std::string failures;
        for (const std::string& f : runner.Failures()) failures += f + "\n";
        return failures;
    }
    std::unique_ptr<PlatformHeadlessBackend> backend;
};

}  // namespace

// Window content coordinates: the welcome page's radio buttons lie 26 px apart from
// y 122 (open normally, salvage, VAT, euro, clear, piece numbers); "Suite" answers Return.
TEST_F(ContainerRepair, FinishingWithoutSalvageOpensTheAccount) {
    // An operation keeping its piece number at the start of its label.
    VUVUserCompteServices* opened = nullptr;
    ASSERT_TRUE(app->OpenCompte(dir.Spec("Courant"), &opened, false, false));
    auto* courant = dynamic_cast<VUVCompte*>(opened);
    ASSERT_NE(courant, nullptr);
    Operation op;
    CPSetFieldText(op.libelle, sizeof op.libelle, Pascal("F2007123 - Loyer"));
    op.montant = -600;
    int32_t id = 0;
    courant->AddOperation(op, &id, false);
    app->CloseAllComptes();

    std::vector<PlatformScriptedInteraction::Request> requests;
    EXPECT_EQ(Repair(R"(
wait 10
window "Réparation d’un fichier de compte"
click 185,252
key Return
wait 2
expect no window "Réparation d’un fichier de compte"
)",
                     &requests),
              "");
    EXPECT_EQ(app->GetNbOfComptes(), 1);
    // The piece numbers were moved, and the user is told it is done.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().message.listId, 446);
    EXPECT_EQ(requests.back().message.index, 87);
    auto* compte = dynamic_cast<VUVCompte*>(app->GetNthCompte(1));
    ASSERT_NE(compte, nullptr);
    ASSERT_TRUE(compte->GetFirstOperation(op, id));
    EXPECT_EQ(Text(op.noPiece), "F2007123");
    EXPECT_EQ(Text(op.libelle), "Loyer");
}

TEST_F(ContainerRepair, EuroConversionAsksForTheCurrencyOfOrigin) {
    // The pop-up offers the group's currencies but the euro and the franc.
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    short id = 20;
    for (const char* code : {"EUR", "FRF", "DEM", "ITL"}) {
        Devise devise;
        devise.taux = 1;
        group->GetDevises()->AddResource(id++, Pascal(code), &devise, sizeof devise, nullptr);
    }
    std::vector<PlatformScriptedInteraction::Request> requests;
    EXPECT_EQ(Repair(R"(
wait 10
window "Réparation d’un fichier de compte"
click 185,200
key Return
assert view "title" value="Conversion en euros"
click 175,286
assert view "item-65" value="Convertir aussi le groupe state=1"
key Return
assert view "item-2" value="Suite disabled"
assert view "item-85" value="pop-up items=2 selected=-1"
click 277,128
click 277,168
assert view "item-85" value="pop-up items=2 selected=1 ITL"
assert view "item-2" value="Suite"
key Return
wait 2
expect no window "Réparation d’un fichier de compte"
)",
                     &requests),
              "");
    ASSERT_EQ(app->GetNbOfComptes(), 1);
    auto* compte = dynamic_cast<VUV3Compte*>(app->GetNthCompte(1));
    ASSERT_NE(compte, nullptr);
    const VUV3CompteOptions& o = compte->GetOptions();
    EXPECT_TRUE(o.recordOrigine);
    EXPECT_TRUE(o.convertGroup);
    EXPECT_EQ(o.deviseOrigine, CPFourCC("ITL "));
    EXPECT_FALSE(o.fixTVA || o.clearOrigine || o.noObjectStream);
}
