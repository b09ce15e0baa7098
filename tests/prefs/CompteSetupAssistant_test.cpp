// The account setup assistant's pages act at once: the reconciled carry-over adjusted
// to a typed balance, the group's table copied by name (a second copy adds nothing),
// and a payment mode linked to a cheque book and unlinked again.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "prefs/VUVCompteSetupAssistant.h"
#include "prefs/VUVModelFiles.h"
#include "records/Mode.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/TestStrings.h"

namespace {

class CompteSetup : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        form = new VUVCompteSetupAssistantForm(*app, *compte);
        form->Start(false);
    }
    void TearDown() override {
        if (form) form->DoQuit(false);
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    void GoTo(short panel) {
        while (form->GetCurrentPanelNumber() < panel)
            form->GetNextButtonItem()->HandleClick();
    }
    void Press(uint32_t id) {
        auto* button = dynamic_cast<CPAssistantFormButton*>(form->GetCurrentPanel()->GetItemByID(id));
        ASSERT_NE(button, nullptr);
        button->HandleClick();
    }
    VUVCompte* compte = nullptr;
    VUVCompteSetupAssistantForm* form = nullptr;
};

TEST_F(CompteSetup, TheReconciledCarryOverMakesTheTypedBalance) {
    compte->SetReportValues(MontantSet(10, 20, 100));
    GoTo(3);
    ui.textAnswers.push_back("250");
    Press(45);
    MontantSet report;
    compte->GetReportValues(&report);
    EXPECT_NEAR(report.pointe, 250, 1e-9);
    EXPECT_NEAR(report.prevu, 10, 1e-9);
    EXPECT_NEAR(report.engage, 20, 1e-9);
    // Not a number: told, nothing changes.
    ui.textAnswers.push_back("beaucoup");
    Press(45);
    compte->GetReportValues(&report);
    EXPECT_NEAR(report.pointe, 250, 1e-9);
    EXPECT_EQ(ui.requests.back().message.listId, 258);
}

TEST_F(CompteSetup, TheGroupsCategoriesAreCopiedByNameOnce) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVCategorieDataStructure d(group->GetCategories());
    VUVReadModelTable("Nom\tType\nLoyer\t1\nSalaire\t2\n", *group->GetCategories(), d);
    GoTo(4);
    auto* fromGroup = dynamic_cast<CPAssistantFormRadioBtn*>(form->GetCurrentPanel()->GetItemByID(51));
    fromGroup->SetOn(true);
    form->GetCurrentPanel()->SendInitEvent();
    const short before = compte->GetCategories()->GetResourcesCount();
    Press(43);
    const short after = compte->GetCategories()->GetResourcesCount();
    EXPECT_TRUE(compte->GetCategories()->ResourceExists(Pascal("Loyer")));
    Press(43);
    EXPECT_EQ(compte->GetCategories()->GetResourcesCount(), after);
    EXPECT_GE(after, before);
}

TEST_F(CompteSetup, AModeTakesItsNumbersFromTheChosenChequeBook) {
    CPResourceSet* chequiers = compte->GetChequiers();
    std::vector<char> record(chequiers->GetDefaultSize() ? chequiers->GetDefaultSize() : 1, 0);
    const short chequierId = chequiers->GetUniqueID();
    chequiers->GetDefaultResource(chequierId, record.data());
    chequiers->AddResource(chequierId, Pascal("Carnet 1"), record.data(), uint32_t(record.size()), nullptr);
    VUVModeDataStructure d(compte->GetModes(), chequiers);
    VUVReadModelTable("Nom\nCheque\n", *compte->GetModes(), d);
    GoTo(11);
    auto* panel = form->GetCurrentPanel();
    auto* modes = dynamic_cast<CPAssistantFormList*>(panel->GetItemByID(80));
    auto* books = dynamic_cast<CPAssistantFormList*>(panel->GetItemByID(81));
    ASSERT_GT(modes->GetNbOfRows(), 0);
    modes->SelectOneRow(0);
    panel->SendInitEvent();
    EXPECT_FALSE(dynamic_cast<CPAssistantFormButton*>(panel->GetItemByID(43))->IsEnabled());
    books->SelectOneRow(0);
    panel->SendInitEvent();
    Press(43);
    const short modeId = compte->GetModes()->GetNthResource(1, true);
    ASSERT_NE(modeId, 0);
    Mode mode;
    compte->GetModes()->GetResource(modeId, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, chequierId);
    EXPECT_EQ(mode.askForChequier, 0);
    Press(44);
    compte->GetModes()->GetResource(modeId, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, 0);
    EXPECT_EQ(mode.askForChequier, 1);
}

} // namespace
