#include "tests/app/ContainerTestSupport.h"
#include "core/CPString.h"

#include "account/VUV3Compte.h"
#include "platform/System.h"
#include "tests/support/RecordingLauncher.h"

namespace {

// A length-prefixed Mac Roman name from UTF-8.
CPString Mac(const char* utf8) {
    return CPStringFromUTF8(utf8);
}

class ModelsTest : public ContainerFixture {
protected:
    // The models sub-folder of kind 9 (standard groups), UTF-8 on disk.
    std::string StandardModels() const { return dir.Path("app/Modèles/Groupe standard"); }
};

TEST_F(ModelsTest, ModelsFoldersByKind) {
    std::filesystem::create_directories(StandardModels());
    std::filesystem::create_directories(dir.Path("app/Modèles/Modèles de devis"));
    FSSpec folder;
    EXPECT_FALSE(app->GetModelsFolder(0, &folder));
    EXPECT_FALSE(app->GetModelsFolder(20, &folder));
    EXPECT_FALSE(app->GetModelsFolder(10, &folder)); // not installed
    ASSERT_TRUE(app->GetModelsFolder(9, &folder));
    EXPECT_EQ(PlatformSpecPath(folder), StandardModels());
    ASSERT_TRUE(app->GetModelsFolder(14, &folder)); // the second list of kinds
    EXPECT_EQ(PlatformSpecPath(folder), dir.Path("app/Modèles/Modèles de devis"));

    // Files only are offered: a sub-folder's name is no answer.
    dir.Write("app/Modèles/Groupe standard/B", "b");
    dir.Write("app/Modèles/Groupe standard/A", "a");
    std::filesystem::create_directories(StandardModels() + "/C");
    FSSpec chosen;
    ui.chooseAnswers.push_back(std::vector<int16_t>{2});
    EXPECT_FALSE(app->ChooseModelFile(9, &chosen));
    ui.chooseAnswers.push_back(std::vector<int16_t>{1});
    ASSERT_TRUE(app->ChooseModelFile(9, &chosen));
    EXPECT_EQ(PlatformSpecPath(chosen), StandardModels() + "/B");
    EXPECT_EQ(ui.choiceRequests.back().rows, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ModelsTest, ANewGroupWithItsFirstAccountsFromTheModels) {
    // The models: a group file and the four account files, made by the container itself.
    std::filesystem::create_directories(StandardModels());
    FSSpec models;
    ASSERT_EQ(PlatformPathToSpec(StandardModels(), &models), 0);
    auto inModels = [&](const char* name) {
        FSSpec s;
        PlatformMakeSpec(StandardModels(), Mac(name), &s);
        return s;
    };
    ASSERT_TRUE(app->SwitchUserPreferences(inModels("Groupe modèle"), false));
    for (const char* name : {"Compte courant", "Caisse", "Compte titres", "Carte bancaire"})
        ASSERT_TRUE(app->CreateCompte(inModels(name)));
    app->CloseAllComptes();
    app->CloseUserPreferences(&gUserPrefs);

    VUVUserNewCompteDef def;
    def.entries[0].create = true;
    CPStrCopy(CPString("Courant"), def.entries[0].name);
    def.entries[0].solde = 120.5;
    def.entries[2].create = true;
    CPStrCopy(CPString("Bourse"), def.entries[2].name);
    def.entries[2].solde = 300;
    ASSERT_TRUE(app->DoMakeNewComptes(dir.Spec("Nouveau"), def, false));

    EXPECT_EQ(OpenGroupName(), "Nouveau");
    EXPECT_EQ(app->GetNbOfComptes(), 0); // both closed again
    auto* group = VUVGetUserPreferences();
    ASSERT_EQ(group->GetNbOfComptes(), 2);
    struct Expected {
        const char* name;
        double reconciled;
        bool titres;
    } expected[] = {{"Courant", 120.5, false}, {"Bourse", 300, true}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        FSSpec file;
        ASSERT_EQ(PlatformMakeSpec(dir.Path("Nouveau"), CPString(e.name), &file), 0);
        VUVUserCompteServices* services = nullptr;
        ASSERT_TRUE(app->OpenCompte(file, &services, false, false));
        auto* compte = dynamic_cast<VUVCompte*>(services);
        MontantSet report;
        compte->GetReportValues(&report);
        EXPECT_DOUBLE_EQ(report.pointe, e.reconciled);
        EXPECT_EQ(compte->HasTitres(), e.titres);
        delete compte;
    }
}

} // namespace

namespace {

class HelpFilesTest : public ContainerFixture {
protected:
    void TearDown() override {
        PlatformSetBundleValue("CFBundleHelpBookFolder", std::nullopt);
        ContainerFixture::TearDown();
    }
};

} // namespace

TEST_F(HelpFilesTest, HelpBookFilesAndAddresses) {
    FSSpec file;
    std::string url;
    // Neither a help book nor a documentation folder.
    EXPECT_FALSE(app->GetHTMLFile(CPString("index.html"), &file));
    EXPECT_FALSE(app->GetHTMLURL(CPString("index.html"), &url));

    // The documentation's html folder, whether or not the book is named.
    std::filesystem::create_directories(dir.Path("app/Documentation/html/pages"));
    ASSERT_TRUE(app->GetHTMLFile(CPString("index.html"), &file));
    EXPECT_EQ(PlatformSpecPath(file), dir.Path("app/Documentation/html/index.html"));
    PlatformSetBundleValue("CFBundleHelpBookFolder", "Aide Kambrio");
    ASSERT_TRUE(app->GetHTMLURL(CPString("pages/a b.html"), &url));
    EXPECT_EQ(url, PlatformFileURL(dir.Path("app/Documentation/html/pages/a b.html"), false));
    EXPECT_NE(url.find("a%20b.html"), std::string::npos);

    // The book's own folder once installed: three components, each inside the one before.
    const std::string book = dir.Path("app/Aide Kambrio/Contents/Resources/French.lproj");
    std::filesystem::create_directories(book + "/guide/images");
    ASSERT_TRUE(app->GetHTMLFile(CPString("index.html"), &file));
    EXPECT_EQ(PlatformSpecPath(file), book + "/index.html");
    ASSERT_TRUE(app->GetHTMLURL(CPString("guide/images/logo.png"), &url));
    EXPECT_EQ(url, PlatformFileURL(book + "/guide/images/logo.png", false));
    ASSERT_TRUE(app->GetHTMLURL(CPString("guide"), &url));
    EXPECT_EQ(url, PlatformFileURL(book + "/guide", true));
}

// The PDF guides of the documentation folder open with the desktop's application
// (xdg-open, recorded here), each only when its file is there; the commands are
// handled either way.
TEST_F(HelpFilesTest, PdfGuidesOpenWithTheDesktopWhenPresent) {
    RecordingLauncher launcher;
    PlatformScopedDesktop scoped(launcher);
    struct Case {
        uint32_t command;
        const char* file;
    };
    const Case cases[] = {{9602, "Prise en main.pdf"},
                          {9605, "Modèles de documents.pdf"},
                          {9606, "Saisie opérations spéciales.pdf"}};
    for (const Case& c : cases) {
        bool enabled = false, checked = true;
        EXPECT_TRUE(app->GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(app->DoCommand(c.command)); // no documentation folder
    }
    std::filesystem::create_directories(dir.Path("app/Documentation"));
    for (const Case& c : cases)
        EXPECT_TRUE(app->DoCommand(c.command)); // the folder without the file
    EXPECT_TRUE(launcher.runs.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.Path(std::string("app/Documentation/") + c.file);
        dir.Write(std::string("app/Documentation/") + c.file, "%PDF-1.4\n");
        launcher.runs.clear();
        EXPECT_TRUE(app->DoCommand(c.command));
        EXPECT_EQ(launcher.runs, (std::vector<std::vector<std::string>>{{"xdg-open", path}}));
    }
}
