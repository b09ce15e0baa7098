// The new-account assistant's final work: a new account taking chosen tables of
// another holds the source's records of those tables and not of the others; a failed
// copy leaves neither the file nor a line in the group's list.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "prefs/VUVModelFiles.h"
#include "prefs/VUVNewCompteAssistant.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/TestStrings.h"
#include "platform/MacRoman.h"
#include "ui/CPAssistantForm.h"

#include <map>
#include <set>

namespace {

std::set<std::string> Names(CPResourceSet& set) {
    std::set<std::string> names;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        Str255 name = {};
        set.GetNthResource(n, name);
        names.insert(Text(name));
    }
    return names;
}

// Each record's bytes by its name.
std::map<std::string, std::string> Records(CPResourceSet& set) {
    std::map<std::string, std::string> records;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        const short id = set.GetNthResource(n, true);
        Str255 name = {};
        set.GetResourceName(id, name);
        std::string bytes(set.GetResourceSize(id), '\0');
        if (!bytes.empty()) set.GetResource(id, bytes.data(), uint32_t(bytes.size()));
        records[Text(name)] = bytes;
    }
    return records;
}

class NewCompte : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Source"), &made));
        source = dynamic_cast<VUVCompte*>(made);
        VUVGetUserPreferences()->AddCompte(dir.Spec("Source"));
        VUVCategorieDataStructure categories(source->GetCategories());
        VUVReadModelTable("Nom\tType\nLoyer\t1\nSalaire\t2\nCantine\t1\n", *source->GetCategories(), categories);
        VUVModeDataStructure modes(source->GetModes(), source->GetChequiers());
        VUVReadModelTable("Nom\nMonnaie locale\n", *source->GetModes(), modes);
    }
    VUVCompte* source = nullptr;
};

TEST_F(NewCompte, TheChosenTablesOfTheSourceAreTaken) {
    VUVCopyCompteOptions copy;
    copy.source = dir.Spec("Source");
    copy.copyModes = false;
    copy.copySelections = copy.copyFilters = false;
    VUVCompte* account = nullptr;
    ASSERT_TRUE(VUVCallNewCompteAssistant(4, dir.Spec("Copie"), FSSpec(), copy, true, &account));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Names(*account->GetCategories()), Names(*source->GetCategories()));
    EXPECT_EQ(Records(*account->GetCategories()), Records(*source->GetCategories()));
    EXPECT_EQ(Names(*account->GetModes()).count("Monnaie locale"), 0u);
    EXPECT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 2);
}

// Without account models "from a model" is not offered (a missing folder is said), and
// the way taken is one that makes an account; a model in the folder offers it again.
TEST_F(NewCompte, WithoutModelsTheModelWayIsNotOffered) {
    for (const bool models : {false, true}) {
        SCOPED_TRACE(models ? "a model" : "no models folder");
        if (models) {
            std::filesystem::create_directories(dir.Path("app/Modèles/Comptes"));
            VUVUserCompteServices* made = nullptr;
            ASSERT_TRUE(app->CreateCompte(dir.Spec("app/Modèles/Comptes/Modèle"), &made));
        }
        auto* form = new VUVNewCompteAssistantForm(*app, *VUVGetUserPreferences());
        form->fWay = 3;
        form->Start(false);
        form->GetNextButtonItem()->HandleClick();
        ASSERT_EQ(form->GetCurrentPanelNumber(), 2);
        CPAssistantFormPanel* panel = form->GetCurrentPanel();
        std::vector<CPAssistantFormRadioBtn*> radios;
        int said = 0;
        for (long n = 1; n <= panel->CountItems(); ++n) {
            CPFormViewItem* item = panel->GetNthItem(n);
            if (auto* radio = dynamic_cast<CPAssistantFormRadioBtn*>(item)) radios.push_back(radio);
            if (auto* text = dynamic_cast<CPAssistantFormStaticText*>(item)) {
                Str255 title = {};
                text->GetTitle(title);
                said += PlatformMacRomanToUTF8(Text(title)) ==
                        "Le dossier des modèles « Comptes » est introuvable : aucun modèle n’est proposé.";
            }
        }
        ASSERT_EQ(radios.size(), 4u);
        EXPECT_EQ(radios[2]->IsEnabled(), models);
        EXPECT_EQ(radios[2]->IsOn(), models);
        EXPECT_EQ(said, models ? 0 : 1);
        form->GetNextButtonItem()->HandleClick();
        EXPECT_EQ(form->GetCurrentPanelNumber(), models ? 5 : 4);
        form->DoQuit(false);
        PlatformEventPump::Shared().RunMain();
    }
}

TEST_F(NewCompte, AFailedCopyLeavesNoFileAndNoLine) {
    VUVCopyCompteOptions copy;
    copy.source = dir.Spec("Absent");
    VUVCompte* account = nullptr;
    EXPECT_FALSE(VUVCallNewCompteAssistant(4, dir.Spec("Copie"), FSSpec(), copy, true, &account));
    EXPECT_EQ(account, nullptr);
    EXPECT_FALSE(dir.Has("Copie"));
    EXPECT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 1);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_EQ(ui.requests.back().message.listId, 351);
}

} // namespace
