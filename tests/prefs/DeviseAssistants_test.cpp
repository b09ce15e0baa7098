// The archive-date and currency assistants choose, then hand their answer to the
// document once their window has gone: the account reopened on the chosen archive
// date, a converted copy of the account or of the group written beside it (and
// opened or not as asked), the original files untouched, and Quitter doing nothing.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserSets.h"
#include "prefs/VUVDeviseAssistants.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)); }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class DeviseAssistants : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant")));
        VUVGetUserPreferences()->AddCompte(dir.Spec("Courant"));
    }
    void TearDown() override {
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    VUVCompte* Compte(const char* name) {
        VUVUserCompteServices* open = nullptr;
        app->GetCompte(dir.Spec(name), &open);
        return dynamic_cast<VUVCompte*>(open);
    }
    void AddDevises() {
        VUVUserDevisesSet* devises = VUVGetUserPreferences()->GetDevises();
        Devise usd, chf;
        usd.taux = 0.8; // one dollar is worth 0.80 of the reference currency
        chf.taux = 0.5;
        devises->AddResource(devises->GetUniqueID(), Pascal("USD"), &usd, sizeof usd, nullptr);
        devises->AddResource(devises->GetUniqueID(), Pascal("CHF"), &chf, sizeof chf, nullptr);
    }
    template <typename T> T* Item(CPAssistantForm& form, uint32_t id) {
        return dynamic_cast<T*>(form.GetCurrentPanel()->GetItemByID(id));
    }
    static bool NextEnabled(CPAssistantForm& form) { return form.GetNextButtonItem()->IsEnabled(); }
    static std::string PopUpItems(CPAssistantFormPopUp* popUp) {
        std::string items;
        for (short n = 1; n <= popUp->GetNbOfItems(); ++n) {
            Str255 name = {};
            popUp->GetItem(n, name);
            items += (items.empty() ? "" : ",") + Text(name);
        }
        return items;
    }
    void Finish(CPAssistantForm& form) {
        form.GetNextButtonItem()->HandleClick();
        PlatformEventPump::Shared().RunMain();
    }
};

TEST_F(DeviseAssistants, TheArchiveDateIsChosenOrRemoved) {
    VUVCompte* compte = Compte("Courant");
    ASSERT_NE(compte, nullptr);
    for (uint32_t day : {Day(10, 1, 2027), Day(5, 6, 2027)}) {
        Operation op;
        op.date = day;
        op.montant = -10;
        op.status = kOpEngage;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    // No archive date: the date choice, an empty field, Suite disabled until a date is typed.
    auto* form = new VUVCompteHistoriqueAssistantForm(*app, *compte);
    form->Start(false);
    EXPECT_FALSE(form->HasPrevious());
    form->GetNextButtonItem()->HandleClick();
    ASSERT_EQ(form->GetCurrentPanelNumber(), 2);
    EXPECT_TRUE(Item<CPAssistantFormRadioBtn>(*form, 50)->IsOn());
    auto* date = Item<CPAssistantFormDateEditText>(*form, 31);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetDate(), 0u);
    EXPECT_FALSE(NextEnabled(*form));
    date->SetDate(Day(1, 3, 2027));
    form->GetCurrentPanel()->SendInitEvent();
    EXPECT_TRUE(NextEnabled(*form));
    // Back and forward again keeps the page's rules.
    form->GetBackButtonItem()->HandleClick();
    EXPECT_EQ(form->GetCurrentPanelNumber(), 1);
    form->GetNextButtonItem()->HandleClick();
    Item<CPAssistantFormDateEditText>(*form, 31)->SetDate(Day(1, 3, 2027));
    form->GetCurrentPanel()->SendInitEvent();
    Finish(*form);
    compte = Compte("Courant");
    ASSERT_NE(compte, nullptr) << "reopened";
    EXPECT_EQ(compte->GetHistoriqueDate(), Day(1, 3, 2027));

    // With a date: "no archive date" is chosen and the field shows the date; Suite at once removes it.
    form = new VUVCompteHistoriqueAssistantForm(*app, *compte);
    form->Start(false);
    form->GetNextButtonItem()->HandleClick();
    EXPECT_TRUE(Item<CPAssistantFormRadioBtn>(*form, 51)->IsOn());
    EXPECT_EQ(Item<CPAssistantFormDateEditText>(*form, 31)->GetDate(), Day(1, 3, 2027));
    EXPECT_TRUE(NextEnabled(*form));
    Finish(*form);
    compte = Compte("Courant");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->GetHistoriqueDate(), 0u);

    // Quitter changes nothing.
    form = new VUVCompteHistoriqueAssistantForm(*app, *compte);
    form->Start(false);
    form->GetNextButtonItem()->HandleClick();
    Item<CPAssistantFormRadioBtn>(*form, 50)->SetOn(true);
    Item<CPAssistantFormDateEditText>(*form, 31)->SetDate(Day(1, 6, 2009));
    form->GetCurrentPanel()->SendInitEvent();
    form->GetQuitButtonItem()->HandleClick();
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(Compte("Courant"), compte);
    EXPECT_EQ(compte->GetHistoriqueDate(), 0u);
}

TEST_F(DeviseAssistants, TheAccountIsCopiedIntoTheChosenCurrency) {
    AddDevises();
    VUVCompte* compte = Compte("Courant");
    ASSERT_NE(compte, nullptr);
    Operation op;
    CPStrCopy(Pascal("Loyer"), op.libelle);
    op.date = Day(5, 1, 2027);
    op.montant = -100;
    int32_t id = 0;
    compte->AddOperation(op, &id, false);
    const std::string before = Bytes(dir.Path("Courant"));

    auto* form = new VUVCompteConvertDeviseAssistantForm(*app, *compte);
    form->Start(false);
    auto* popUp = Item<CPAssistantFormPopUp>(*form, 85);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(PopUpItems(popUp), "USD,CHF") << "the account's own currency is not offered";
    EXPECT_EQ(popUp->GetValue(), 1);
    EXPECT_FALSE(form->HasPrevious());
    Finish(*form);

    EXPECT_EQ(Bytes(dir.Path("Courant")), before) << "the account's own file is never modified";
    VUVCompte* copy = nullptr;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().find("USD") != std::string::npos && !copy)
            copy = Compte(entry.path().filename().string().c_str());
    ASSERT_NE(copy, nullptr) << "the copy is open";
    EXPECT_EQ(copy->GetCompteDevise(), CPFourCC("USD "));
    Operation read;
    int32_t readId = 0;
    ASSERT_TRUE(copy->GetFirstOperation(read, readId));
    EXPECT_NEAR(read.montant, -125.0, 1e-9);
    // The group's list still names the account itself.
    FSSpec listed;
    ASSERT_TRUE(VUVGetUserPreferences()->GetNthCompte(1, &listed, false));
    EXPECT_EQ(Text(listed.name), "Courant");
}

TEST_F(DeviseAssistants, TheCopyTakesTheAccountsPlaceWhenAsked) {
    AddDevises();
    auto* form = new VUVCompteConvertDeviseAssistantForm(*app, *Compte("Courant"));
    form->Start(false);
    Item<CPAssistantFormPopUp>(*form, 85)->SetValue(2);
    Item<CPAssistantFormCheckBox>(*form, 65)->SetChecked(true);
    Finish(*form);
    FSSpec listed;
    ASSERT_TRUE(VUVGetUserPreferences()->GetNthCompte(1, &listed, false));
    EXPECT_NE(Text(listed.name).find("CHF"), std::string::npos) << Text(listed.name);
    EXPECT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 1);
}

TEST_F(DeviseAssistants, WithoutAnotherCurrencyOnlyQuitIsLeft) {
    auto* form = new VUVCompteConvertDeviseAssistantForm(*app, *Compte("Courant"));
    form->Start(false);
    EXPECT_EQ(Item<CPAssistantFormPopUp>(*form, 85)->GetNbOfItems(), 0);
    EXPECT_FALSE(NextEnabled(*form));
    form->GetQuitButtonItem()->HandleClick();

    auto* group = new VUVUserConvertDeviseAssistantForm(*app, *VUVGetUserPreferences());
    group->Start(false);
    EXPECT_EQ(Item<CPAssistantFormPopUp>(*group, 85)->GetNbOfItems(), 0);
    EXPECT_FALSE(NextEnabled(*group));
    group->GetQuitButtonItem()->HandleClick();
}

TEST_F(DeviseAssistants, TheGroupIsCopiedUnderTheChosenReferenceCurrency) {
    AddDevises();
    VUVUserPreferences* group = VUVGetUserPreferences();
    // The reference currency (record 1) is never offered, wherever it stands in the table.
    {
        VUVUserDevisesSet* set = group->GetDevises();
        set->StartMovingResources();
        set->MoveResourceTo(1, set->GetResourcesCount());
        set->EndMovingResources();
    }
    const std::string before = Bytes(dir.Path("Famille"));
    auto* form = new VUVUserConvertDeviseAssistantForm(*app, *group);
    form->Start(false);
    auto* popUp = Item<CPAssistantFormPopUp>(*form, 85);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(PopUpItems(popUp), "USD,CHF");
    EXPECT_TRUE(NextEnabled(*form));
    Item<CPAssistantFormCheckBox>(*form, 65)->SetChecked(false);
    Finish(*form);
    EXPECT_EQ(VUVGetUserPreferences(), group) << "not opened: the group stays";
    bool written = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        written = written || entry.path().filename().string().find("[USD]") != std::string::npos;
    EXPECT_TRUE(written);
    EXPECT_EQ(Bytes(dir.Path("Famille")), before);
}

} // namespace
