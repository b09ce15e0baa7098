// The new accounts assistant over a temporary home: the steps it shows for the optional
// accounts, the answers kept between runs, the folder name that must stay one name
// inside the chosen place, and a whole run that makes a folder with its group and the
// cheque, cash, securities and card accounts, found again from disk with their opening
// balances.
#include "tests/app/ContainerTestSupport.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "prefs/VUVNewComptesAssistant.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewFields.h"

#include <filesystem>

namespace {

CPString Mac(const char* utf8) {
    return CPStringFromUTF8(utf8);
}

using Form = VUVUserNewComptesAssistantForm;

class NewComptes : public HeadlessContainerFixture {
protected:
    void TearDown() override {
        if (form) form->DoQuit(false);
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    // The general model set: a group model and the four account models.
    void MakeModels() {
        const std::string models = dir.Path("app/Modèles/Groupe standard");
        std::filesystem::create_directories(models);
        auto in = [&](const char* name) {
            FSSpec s;
            PlatformMakeSpec(models, Mac(name), &s);
            return s;
        };
        ASSERT_TRUE(app->SwitchUserPreferences(in("Groupe modèle"), false));
        for (const char* name : {"Compte courant", "Caisse", "Compte titres", "Carte bancaire"})
            ASSERT_TRUE(app->CreateCompte(in(name)));
        app->CloseAllComptes();
        app->CloseUserPreferences(&gUserPrefs);
    }
    void Start() {
        form = new Form(*app);
        form->Start(false);
    }
    CPAssistantFormPanel* Panel() { return form->GetCurrentPanel(); }
    template <class T> T* Item(uint32_t id) { return dynamic_cast<T*>(Panel()->GetItemByID(id)); }
    void Event(uint32_t id) { Panel()->HandleItemEvent(Panel(), Panel()->GetItemByID(id), kCPFormValueChanged); }
    void Next() {
        auto* next = form->GetNextButtonItem();
        ASSERT_TRUE(next->IsEnabled());
        next->HandleClick();
        if (form->IsQuitting()) form = nullptr;
    }
    void Back() { form->GetBackButtonItem()->HandleClick(); }
    void TypeName(uint32_t id, const char* utf8) {
        Item<CPFormViewTextField>(id)->SetText(Mac(utf8), -1, false);
        Event(id);
    }
    short Step() const { return form->GetCurrentPanelNumber(); }
    std::string Documents() const { return dir.Path("home/Documents/Comptes professionnels"); }

    Form* form = nullptr;
};

TEST_F(NewComptes, TheStepsFollowTheOptionalAccounts) {
    struct Case {
        bool caisse, titres;
        std::vector<short> forward, back;
    } cases[] = {{false, false, {1, 2, 5}, {5, 2, 1}},
                 {false, true, {1, 2, 4, 5}, {5, 4, 2, 1}},
                 {true, true, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caisse) + std::to_string(c.titres));
        Start();
        Item<CPAssistantFormCheckBox>(65)->SetChecked(c.caisse);
        Item<CPAssistantFormCheckBox>(66)->SetChecked(c.titres);
        std::vector<short> seen{Step()};
        while (Step() != 5) {
            Next();
            seen.push_back(Step());
        }
        EXPECT_EQ(seen, c.forward);
        std::vector<short> back{Step()};
        while (Step() != 1) {
            Back();
            back.push_back(Step());
        }
        EXPECT_EQ(back, c.back);
        form->DoQuit(false);
        form = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
}

TEST_F(NewComptes, AnAccountStepShowsItsDefaultNameAndNeedsOne) {
    Start();
    Next();
    Str255 name = {};
    Item<CPFormViewTextField>(31)->GetText(name, 255);
    EXPECT_EQ(Text(name), Text(CPString(424, 2)));
    for (const char* bad : {"", "a/b", "..", ".", "x:y"}) {
        SCOPED_TRACE(bad);
        TypeName(31, bad);
        EXPECT_FALSE(form->GetNextButtonItem()->IsEnabled());
    }
    TypeName(31, "Courant");
    EXPECT_TRUE(form->GetNextButtonItem()->IsEnabled());
}

// The typed folder name is refused when it would leave the chosen place, and a name
// already taken keeps the user on the step with its alert.
TEST_F(NewComptes, TheFolderNameStaysOneNameInsideTheChosenPlace) {
    Start();
    Next();
    Next();
    ASSERT_EQ(Step(), 5);
    EXPECT_FALSE(form->GetNextButtonItem()->IsEnabled()); // empty name
    for (const char* bad : {"../Ailleurs", "..", ".", "a/b", "/tmp/x"}) {
        SCOPED_TRACE(bad);
        TypeName(31, bad);
        EXPECT_FALSE(form->GetNextButtonItem()->IsEnabled());
        // Even pressed anyway, no folder is made and the step stays.
        Panel()->HandleItemEvent(Panel(), Panel()->GetItemByID(kCPAssistantNextButton), kCPFormValueChanged);
        EXPECT_EQ(Step(), 5);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path("home/Documents/Ailleurs")));
    std::filesystem::create_directories(Documents() + "/Pris");
    TypeName(31, "Pris");
    Next();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Step(), 5);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_NE(ui.requests.back().message.text.find("Pris"), std::string::npos);
    // Another place, chosen and then cancelled, brings the Documents choice back.
    ui.saveFileAnswers.push_back(std::nullopt);
    Item<CPAssistantFormRadioBtn>(51)->SetOn(true);
    Event(51);
    EXPECT_TRUE(Item<CPAssistantFormRadioBtn>(50)->IsOn());
}

TEST_F(NewComptes, AWholeRunMakesTheFolderWithItsAccountsAndBalances) {
    MakeModels();
    Start();
    Item<CPAssistantFormCheckBox>(65)->SetChecked(true);
    Item<CPAssistantFormCheckBox>(66)->SetChecked(true);
    Next();
    TypeName(31, "Courant");
    Item<CPFormViewNumField>(32)->SetNum(1250.40);
    Next();
    TypeName(31, "Porte-monnaie");
    Item<CPFormViewNumField>(32)->SetNum(60);
    Next();
    TypeName(31, "Bourse");
    Item<CPFormViewNumField>(32)->SetNum(8000);
    Next();
    TypeName(31, "Cabinet");
    Next();
    ASSERT_EQ(form, nullptr);
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(OpenGroupName(), "Cabinet");

    // From disk: the group in its folder, the four accounts listed and their balances.
    app->CloseAllComptes();
    app->CloseUserPreferences(&gUserPrefs);
    FSSpec groupFile;
    ASSERT_EQ(PlatformMakeSpec(Documents() + "/Cabinet", CPString("Cabinet"), &groupFile), 0);
    ASSERT_TRUE(app->SwitchUserPreferences(groupFile, false));
    auto* group = VUVGetUserPreferences();
    ASSERT_EQ(group->GetNbOfComptes(), 4);
    struct Expected {
        const char* name;
        double reconciled;
        bool titres;
    } expected[] = {{"Courant", 1250.40, false},
                    {"Porte-monnaie", 60, false},
                    {"Bourse", 8000, true},
                    {"Carte bancaire", 0, false}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        FSSpec file;
        ASSERT_EQ(PlatformMakeSpec(Documents() + "/Cabinet", Mac(e.name), &file), 0);
        VUVUserCompteServices* services = nullptr;
        ASSERT_TRUE(app->OpenCompte(file, &services, false, false));
        auto* compte = dynamic_cast<VUVCompte*>(services);
        MontantSet report;
        compte->GetReportValues(&report);
        EXPECT_NEAR(report.pointe, e.reconciled, 1e-9);
        EXPECT_EQ(compte->HasTitres(), e.titres);
        delete compte;
    }

    // A second run keeps the model set and balances, not the names nor the boxes.
    Start();
    EXPECT_FALSE(Item<CPAssistantFormCheckBox>(65)->IsChecked());
    EXPECT_FALSE(Item<CPAssistantFormCheckBox>(66)->IsChecked());
    Next();
    Str255 name = {};
    Item<CPFormViewTextField>(31)->GetText(name, 255);
    EXPECT_EQ(Text(name), Text(CPString(424, 2)));
    EXPECT_NEAR(Item<CPFormViewNumField>(32)->GetNum(), 1250.40, 1e-9);
}

// Quitter on any step makes nothing.
TEST_F(NewComptes, QuitterMakesNothing) {
    MakeModels();
    for (int steps = 0; steps < 3; ++steps) {
        Start();
        for (int s = 0; s < steps; ++s)
            Next();
        form->GetQuitButtonItem()->HandleClick();
        form = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

} // namespace

#ifdef KAMBRIO_MODELS_DIR
// The two model sets the program ships (built from their scripts beside the program):
// each makes a new folder with the group's own categories, VAT rates for the liberal
// professions only, and the four accounts empty of operations.
TEST_F(NewComptes, TheShippedModelSetsMakeAWholeFolder) {
    const struct {
        const char* folder;
        bool liberal;
        const char* category; // one of the set's categories
        bool vat;
    } cases[] = {{"Groupe standard", false, "Alimentation", false},
                 {"Groupe profession libérale", true, "Honoraires versés", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(dir.Path("app/Modèles"));
        std::filesystem::copy(std::string(KAMBRIO_MODELS_DIR) + "/" + c.folder,
                              dir.Path(std::string("app/Modèles/") + c.folder),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        VUVUserNewCompteDef def;
        const char* names[] = {"Courant", "Porte-monnaie", "Bourse", "Carte"};
        for (int e = 0; e < 4; ++e) {
            def.entries[e].create = true;
            CPStrCopy(Mac(names[e]), def.entries[e].name);
            def.entries[e].solde = 100.0 * (e + 1);
        }
        const std::string place = dir.Path(std::string("neuf-") + (c.liberal ? "liberal" : "standard"));
        FSSpec folder;
        ASSERT_EQ(PlatformPathToSpec(place, &folder), 0);
        ASSERT_TRUE(app->DoMakeNewComptes(folder, def, c.liberal));
        auto* group = VUVGetUserPreferences();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetNbOfComptes(), 4);
        CPResourceSet& categories = *group->GetCategories();
        Str255 first = {};
        if (categories.GetResourcesCount() > 0) categories.GetResourceName(categories.GetNthResource(1, true), first);
        EXPECT_TRUE(categories.ResourceExists(Mac(c.category)))
            << categories.GetResourcesCount() << " categories, the first " << Text(first);
        EXPECT_EQ(group->GetTVAs()->GetResourcesCount() > 0, c.vat);
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(names[e]);
            FSSpec file;
            ASSERT_EQ(PlatformMakeSpec(place, Mac(names[e]), &file), 0);
            VUVUserCompteServices* services = nullptr;
            ASSERT_TRUE(app->OpenCompte(file, &services, false, false));
            auto* compte = dynamic_cast<VUVCompte*>(services);
            ASSERT_NE(compte, nullptr);
            EXPECT_EQ(compte->GetNbOfOperations(), 0);
            MontantSet report;
            compte->GetReportValues(&report);
            EXPECT_NEAR(report.pointe, e < 3 ? 100.0 * (e + 1) : 0, 1e-9);
            EXPECT_EQ(compte->HasTitres(), e == 2);
            delete compte;
        }
        app->CloseAllComptes();
        app->CloseUserPreferences(&gUserPrefs);
    }
}
#endif
