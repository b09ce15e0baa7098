// The import accounts assistant: the file step refuses a name without the format's
// ending and stays; going back and forward asks for the file again; the format stays
// from one run to the next; and finishing makes the new folder and its group, to
// which every QIF file beside the chosen one goes (a folder named like one is no file).
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUV3Container.h"
#include "core/CPString.h"
#include "prefs/VUVImportComptesAssistant.h"
#include "records/MontantSet.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

using Form = VUVUserImportComptesAssistantForm;

class ImportComptes : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        std::filesystem::create_directories(dir.Path("home/Documents"));
        PlatformSetStandardFolder(PlatformFolderKind::Documents, dir.Path("home/Documents"));
        Form::sImportFileFormat = 1;
        Form::sImportFileSpec = FSSpec();
        form = new Form(*app);
        form->Start(false);
    }
    void TearDown() override {
        if (form) form->DoQuit(false);
        PlatformEventPump::Shared().RunMain();
        PlatformSetStandardFolder(PlatformFolderKind::Documents, std::nullopt);
        HeadlessContainerFixture::TearDown();
    }
    void Next() { form->GetNextButtonItem()->HandleClick(); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.Path("banque"));
        dir.Write("banque/" + name, text);
    }
    Form* form = nullptr;
};

TEST(ImportComptesNames, EndingsAreComparedWithoutCase) {
    const struct {
        const char* name;
        bool qif;
    } cases[] = {{"ACCOUNT.QIF", true}, {"compte.qif", true}, {"account.qif.txt", false}, {"qif", false},
                 {".qif", true}};
    for (const auto& c : cases)
        EXPECT_EQ(VUVHasNameEnding(Pascal(c.name), (const unsigned char*)"\004.qif"), c.qif) << c.name;
}

TEST_F(ImportComptes, AWrongEndingIsRefusedAndTheStepStays) {
    Write("account.qif.txt", "!Type:Bank\n^\n");
    Next();
    ASSERT_EQ(form->GetCurrentPanelNumber(), 2);
    ui.chooseFileAnswers.push_back(dir.Spec("banque/account.qif.txt"));
    Next();
    EXPECT_EQ(form->GetCurrentPanelNumber(), 2);
    EXPECT_EQ(Form::sImportFileSpec.name[0] == 0 || Text(Form::sImportFileSpec.name) != "account.qif.txt", true);
    // Cancelled: the step stays too.
    ui.chooseFileAnswers.push_back(std::nullopt);
    Next();
    EXPECT_EQ(form->GetCurrentPanelNumber(), 2);
}

TEST_F(ImportComptes, TheFormatStaysAndBackAsksForTheFileAgain) {
    auto* xmd = dynamic_cast<CPAssistantFormRadioBtn*>(form->GetCurrentPanel()->GetItemByID(51));
    ASSERT_NE(xmd, nullptr);
    xmd->SetOn(true);
    Next();
    ASSERT_EQ(form->GetCurrentPanelNumber(), 3);
    dir.Write("Famille.xmd", "");
    ui.chooseFileAnswers.push_back(dir.Spec("Famille.xmd"));
    Next();
    ASSERT_EQ(form->GetCurrentPanelNumber(), 4);
    form->GetBackButtonItem()->HandleClick();
    EXPECT_EQ(form->GetCurrentPanelNumber(), 3);
    Next(); // no answer queued: cancelled, the step stays
    EXPECT_EQ(form->GetCurrentPanelNumber(), 3);
    form->GetQuitButtonItem()->HandleClick();
    PlatformEventPump::Shared().RunMain();
    EXPECT_FALSE(std::filesystem::exists(dir.Path("home/Documents/Comptes professionnels/Mes comptes")));

    form = new Form(*app);
    form->Start(false);
    EXPECT_TRUE(dynamic_cast<CPAssistantFormRadioBtn*>(form->GetCurrentPanel()->GetItemByID(51))->IsOn());
}

TEST_F(ImportComptes, TheNewFolderIsMadeForTheQIFFilesBesideTheChosenOne) {
    Write("Courant.qif", "!Type:Bank\nD01/03/2027\nT-12.50\nPBoulangerie\n^\nD02/03/2027\nT-100.00\nPLoyer\n^\n");
    Write("Livret.qif", "!Type:Bank\nD05/03/2027\nT1500.00\nPVersement\n^\n");
    Write("Carte.qif", "!Type:Bank\nD07/03/2027\nT-40.25\nPPeage\n^\n");
    std::filesystem::create_directories(dir.Path("banque/x.qif"));
    Next();
    ui.chooseFileAnswers.push_back(dir.Spec("banque/Livret.qif"));
    Next();
    ASSERT_EQ(form->GetCurrentPanelNumber(), 4);
    EXPECT_TRUE(form->GetNextButtonItem()->IsEnabled()) << "the default name is there";
    auto* name = dynamic_cast<CPAssistantFormEditText*>(form->GetCurrentPanel()->GetItemByID(31));
    ASSERT_NE(name, nullptr);
    name->SetText(Pascal("Banque"), 255, false);
    form->GetCurrentPanel()->SendInitEvent();
    Next();
    form = nullptr;
    PlatformEventPump::Shared().RunMain();

    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    FSSpec groupFile;
    group->GetFileSpec(&groupFile);
    EXPECT_EQ(PlatformSpecPath(groupFile), dir.Path("home/Documents/Comptes professionnels/Banque/Banque"));
    // The files handed to the group: the three beside the chosen one, not the folder.
    std::set<std::string> names;
    for (const FSSpec& file : VUVCollectQIFFiles(dir.Spec("banque"))) names.insert(Text(file.name));
    EXPECT_EQ(names, (std::set<std::string>{"Carte.qif", "Courant.qif", "Livret.qif"}));
    EXPECT_GE(group->GetNbOfComptes(), 1);
}

} // namespace
