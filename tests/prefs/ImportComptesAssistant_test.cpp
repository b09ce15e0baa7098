// The import accounts assistant: the file step refuses a name without the format's
// ending and stays; going back and forward asks for the file again; the format stays
// from one run to the next; and finishing makes the new folder and its group, to
// which every QIF file beside the chosen one goes (a folder named like one is no file),
// each an account with the file's balance, kept when the group is reopened; the group
// written as XMD and imported again writes the same document; bad folders make nothing.
#include "account/VUVDocumentHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "app/VUV3Container.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "prefs/VUVImportComptesAssistant.h"
#include "records/MontantSet.h"
#include "register/VUV3CompteList.h"
#include "register/VUVCompteList.h"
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

// The whole way: the assistant, then the container and the group, each new account
// filled by its register (the register's hooks set as the program sets them, whatever
// another test left).
class ImportComptesEndToEnd : public ImportComptes {
protected:
    void SetUp() override {
        saved = gDocumentHooks.compte;
        VUVCompteWindows windows = saved;
        windows.showListe = &VUVShowVUV3CompteList;
        windows.listServices = [](VUVModule* list) -> VUVCompteListServices* {
            return dynamic_cast<VUVCompteList*>(list);
        };
        gDocumentHooks.compte = windows;
        ImportComptes::SetUp();
    }
    void TearDown() override {
        ImportComptes::TearDown();
        gDocumentHooks.compte = saved;
    }
    // The assistant run to its end: the format's file, then the folder's name.
    void Finish(int format, const FSSpec& file, const char* name) {
        if (!form) {
            form = new Form(*app);
            form->Start(false);
        }
        auto* radio = dynamic_cast<CPAssistantFormRadioBtn*>(form->GetCurrentPanel()->GetItemByID(format == 1 ? 50 : 51));
        ASSERT_NE(radio, nullptr);
        radio->SetOn(true);
        Next();
        ui.chooseFileAnswers.push_back(file);
        Next();
        ASSERT_EQ(form->GetCurrentPanelNumber(), 4);
        auto* field = dynamic_cast<CPAssistantFormEditText*>(form->GetCurrentPanel()->GetItemByID(31));
        ASSERT_NE(field, nullptr);
        field->SetText(Pascal(name), 255, false);
        form->GetCurrentPanel()->SendInitEvent();
        Next();
        form = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    // Each listed account's name and balance, every account opened from its file.
    std::map<std::string, double> Balances() {
        std::map<std::string, double> balances;
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (!group) return balances;
        for (short position = 1; position <= group->GetNbOfComptes(); ++position) {
            auto* compte = dynamic_cast<VUVCompte*>(group->OpenCompte(position, false, false));
            if (!compte) continue;
            Str255 name = {};
            compte->GetName(name);
            MontantSet totals;
            compte->GetTotauxValues(&totals);
            balances[Text(name)] = totals.Total();
        }
        return balances;
    }
    std::string Export(const std::string& path) {
        ui.saveFileAnswers.push_back(dir.Spec(path));
        EXPECT_TRUE(VUVGetUserPreferences()->ExportXMD(true, false));
        return dir.Read(path);
    }
    void WriteBank() {
        Write("Courant.qif", "!Type:Bank\nD01/03/2027\nT-12.50\nPBoulangerie\n^\nD02/03/2027\nT-100.00\nPLoyer\n^\n");
        Write("Livret.qif", "!Type:Bank\nD05/03/2027\nT1500.00\nPVersement\n^\n");
        Write("Carte.qif", "!Type:Bank\nD07/03/2027\nT-40.25\nPPeage\n^\n");
        Write("notes.txt", "pas un relevé");
        std::filesystem::create_directories(dir.Path("banque/x.qif"));
    }
    const std::string kPlace = "home/Documents/Comptes professionnels/";
    VUVCompteWindows saved;
};

// Three QIF files beside the chosen one (a text file and a folder named like a QIF file
// left aside) become three accounts whose balances are the files' own, and stay so
// once the group is reopened; the group written as XMD and imported again through
// the assistant writes the same document.
TEST_F(ImportComptesEndToEnd, AFolderOfQIFFilesBecomesAGroupAndItsXMDComesBackTheSame) {
    WriteBank();
    Finish(1, dir.Spec("banque/Livret.qif"), "Banque");
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    FSSpec groupFile;
    group->GetFileSpec(&groupFile);
    EXPECT_EQ(PlatformSpecPath(groupFile), dir.Path(kPlace + "Banque/Banque"));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());
    const std::map<std::string, double> expected = {{"Carte", -40.25}, {"Courant", -112.5}, {"Livret", 1500.0}};
    EXPECT_EQ(Balances(), expected);

    app->CloseAllComptes();
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(groupFile, true));
    EXPECT_EQ(Balances(), expected) << "reopened from the files";

    const std::string first = Export("Banque.xmd");
    app->CloseAllComptes();
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    std::filesystem::remove_all(dir.Path(kPlace + "Banque"));
    Finish(2, dir.Spec("Banque.xmd"), "Banque");
    EXPECT_EQ(OpenGroupName(), "Banque");
    EXPECT_EQ(Balances(), expected);
    EXPECT_EQ(Export("again.xmd"), first);
}

// A folder without QIF files, or with one that is not QIF, is told and makes no folder;
// a file that cannot be imported stops the import, told with the accounts made before.
TEST_F(ImportComptesEndToEnd, BadFoldersMakeNothingAndAStopSaysWhatWasMade) {
    form->DoQuit(false);
    form = nullptr;
    PlatformEventPump::Shared().RunMain();
    std::filesystem::create_directories(dir.Path("vide"));
    dir.Write("vide/notes.txt", "rien");
    std::filesystem::create_directories(dir.Path("faux"));
    dir.Write("faux/Courant.qif", "!Type:Bank\nD01/03/2027\nT-12.50\n^\n");
    dir.Write("faux/Releve.qif", "Date;Montant\n01/03/2027;-12,50\n");
    const struct {
        const char* folder;
        const char* told;
    } cases[] = {
        {"vide", "Le dossier vide ne contient aucun fichier QIF : rien n’a été créé."},
        {"faux", "Le fichier Releve.qif n’est pas un fichier QIF : aucun compte n’a été créé."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ui.requests.clear();
        EXPECT_FALSE(app->DoImportNewComptes(dir.Spec(c.folder), dir.Spec("Neuf")));
        const auto told = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(PlatformMacRomanToUTF8(told[0].message.text), c.told);
        EXPECT_FALSE(std::filesystem::exists(dir.Path("Neuf")));
        EXPECT_EQ(VUVGetUserPreferences(), nullptr);
    }

    // A QIF file with no operation: the accounts before it stay, it leaves nothing.
    std::filesystem::create_directories(dir.Path("arret"));
    dir.Write("arret/A.qif", "!Type:Bank\nD01/03/2027\nT-12.50\n^\n");
    dir.Write("arret/B.qif", "!Type:Bank\n");
    ui.requests.clear();
    EXPECT_FALSE(app->DoImportNewComptes(dir.Spec("arret"), dir.Spec("Neuf")));
    const auto told = ui.Of(PlatformRequestKind::Warning);
    ASSERT_FALSE(told.empty());
    const std::string stop = PlatformMacRomanToUTF8(told.back().message.text);
    EXPECT_NE(stop.find("arrêté à B.qif"), std::string::npos) << stop;
    EXPECT_NE(stop.find("Comptes importés : A."), std::string::npos) << stop;
    EXPECT_EQ(Balances(), (std::map<std::string, double>{{"A", -12.5}}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Neuf/B")));
}

} // namespace
