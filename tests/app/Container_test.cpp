#include "tests/app/ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "platform/AppleDouble.h"
#include "platform/MacRoman.h"

#include <filesystem>
#include <functional>

namespace {

using Codes = std::vector<uint32_t>;

TEST_F(ContainerFixture, OpensAGroupAndFindsTheOpenOneAgain) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_EQ(OpenGroupName(), "Famille");
    EXPECT_EQ(recorder.codes, Codes({1}));
    // The open group's own file: brought to front, nothing announced.
    EXPECT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_EQ(recorder.codes, Codes({1}));
    // Remembered as the last group for the next run.
    FSSpec last;
    ASSERT_TRUE(gGlobalPrefs->GetLastUserFileSpec(&last));
    EXPECT_TRUE(PlatformEqualSpecs(last, dir.Spec("Famille")));
}

// Whatever step of a switch fails, the previous group is open and announced at the end.
TEST_F(ContainerFixture, FailedSwitchKeepsThePreviousGroup) {
    struct Case {
        const char* what;
        bool failMake, failInit;
        Codes codes; // after the first opening
    } cases[] = {
        {"the new document cannot be made", true, false, {}},
        {"the new group does not initialise", false, true, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        if (c.failMake) app->failMake.insert("Autre");
        if (c.failInit) app->failInit.insert("Autre");
        recorder.codes.clear();
        ui.requests.clear();
        EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
        EXPECT_EQ(OpenGroupName(), "Famille");
        EXPECT_EQ(recorder.codes, c.codes);
        ASSERT_FALSE(ui.requests.empty()); // the failure was told
        app->failMake.clear();
        app->failInit.clear();
        app->CloseUserPreferences(&gUserPrefs);
        recorder.codes.clear();
    }
}

// A file that cannot be opened as a group is said in words, never as an error number:
// a stranger's file, an account, a group whose resources are lost or damaged.
TEST_F(ContainerFixture, AGroupThatCannotOpenIsToldInWords) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant")));
    app->CloseAllComptes();
    app->CloseUserPreferences(&gUserPrefs);
    const std::string sidecar = dir.Read("._Famille");
    auto damaged = [&](const char* name, const std::function<void(PlatformAppleDouble&)>& change) {
        PlatformAppleDouble parsed;
        int16_t error = 0;
        ASSERT_TRUE(PlatformAppleDouble::Parse(sidecar, parsed, error));
        change(parsed);
        dir.Write(name, dir.Read("Famille"));
        dir.Write(std::string("._") + name, parsed.Serialize());
    };
    damaged("Sans ressources", [](PlatformAppleDouble& d) { d.SetResourceFork(""); });
    damaged("Carte abimee", [](PlatformAppleDouble& d) {
        std::string fork(d.ResourceFork());
        fork[4] = fork[5] = fork[6] = fork[7] = '\x7F'; // the map's offset points past the fork
        d.SetResourceFork(fork);
    });
    dir.Write("Texte", "bonjour");
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"Texte", "Ce n’est pas un document de Kambrio"},
        {"Courant", "Ce document n’est pas un groupe"},
        {"Sans ressources", "il n’a pas de ressources"},
        {"Carte abimee", "leur carte est illisible"},
    };
    for (bool switching : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (switching ? " over an open group" : ""));
            if (switching) {
                ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
            }
            ui.requests.clear();
            EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec(c.name), true));
            EXPECT_EQ(OpenGroupName(), switching ? "Famille" : "");
            const auto alerts = ui.Of(PlatformRequestKind::Alert);
            ASSERT_EQ(alerts.size(), 1u);
            const std::string text = PlatformMacRomanToUTF8(alerts[0].message.text);
            EXPECT_NE(text.find(c.words), std::string::npos) << text;
            EXPECT_EQ(text.find("Erreur"), std::string::npos) << text;
            if (gUserPrefs) app->CloseUserPreferences(&gUserPrefs);
        }
    }
}

TEST_F(ContainerFixture, RefusedOldGroupConversionKeepsTheOpenGroup) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    dir.Write("Ancien", std::string(2048, '\0'));
    PlatformFInfo info;
    info.fdType = kVUVOldGroupFileType;
    info.fdCreator = kVUVFileCreator;
    ASSERT_EQ(PlatformSetFInfo(dir.Spec("Ancien"), info), 0);
    recorder.codes.clear();
    ui.yesNoAnswers.push_back(false);
    EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec("Ancien"), true));
    EXPECT_EQ(OpenGroupName(), "Famille");
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(ContainerFixture, WhenThePreviousGroupCannotComeBackNoGroupIsOpen) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    app->failInit = {"Autre", "Famille"};
    recorder.codes.clear();
    EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    EXPECT_EQ(gUserPrefs, nullptr);
    EXPECT_EQ(recorder.codes, Codes({2, 3}));
}

TEST_F(ContainerFixture, AFailingFirstGroupLeavesNoGroup) {
    app->failInit.insert("Famille");
    EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_EQ(gUserPrefs, nullptr);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(ContainerFixture, CommandStatesFollowTheOpenDocuments) {
    struct Case {
        uint32_t command;
        bool handled, withoutGroup, withGroup;
    } cases[] = {
        {1, true, true, true},      {2, true, false, true},      {3, true, false, true},
        {4, false, false, false},   {5, true, false, false},     {18, true, false, false},
        {1024, true, true, true},   {1025, true, true, true},    {1026, true, false, true},
        {1035, true, false, false}, {2900, true, true, true},    {9310, true, false, true},
        {9500, true, false, false}, {9604, false, false, false}, {99999, true, true, true},
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            bool enabled = false, checked = false;
            EXPECT_EQ(app->GetCommandState(c.command, &enabled, &checked), c.handled);
            if (c.handled) {
                EXPECT_EQ(enabled, pass ? c.withGroup : c.withoutGroup);
            }
        }
    }
    // Loading the last group runs and still answers false.
    app->CloseUserPreferences(&gUserPrefs);
    EXPECT_FALSE(app->DoCommand(2900));
    EXPECT_EQ(OpenGroupName(), "Famille");
}

TEST_F(ContainerFixture, AccountsOpenOnceAndLeaveTheListWhenClosed) {
    // No group: refused with the alert, nothing made.
    EXPECT_FALSE(app->CreateCompte(dir.Spec("Courant")));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.index, 6);

    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    recorder.codes.clear();
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant")));
    EXPECT_EQ(app->GetNbOfComptes(), 1);
    EXPECT_EQ(app->GetNthCompte(0), nullptr);
    EXPECT_EQ(app->GetNthCompte(2), nullptr);
    VUVUserCompteServices* again = nullptr;
    EXPECT_FALSE(app->OpenCompte(dir.Spec("Courant"), &again, true, false));
    EXPECT_EQ(again, app->GetNthCompte(1));
    EXPECT_EQ(app->GetNbOfComptes(), 1);
    bool enabled = false;
    EXPECT_TRUE(app->GetCommandState(1035, &enabled, nullptr) && enabled);

    app->CloseAllComptes();
    EXPECT_EQ(app->GetNbOfComptes(), 0);
    EXPECT_TRUE(app->OpenDocument(dir.Spec("Courant"))); // by its file type
    EXPECT_EQ(app->GetNbOfComptes(), 1);
    // Its block area comes from, and goes back to, this container's kept areas.
    auto* opened = dynamic_cast<VUV3Compte*>(app->GetNthCompte(1));
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(app->GetKeptAreas(), nullptr);
    EXPECT_EQ(opened->GetOptions().keptAreas, app->GetKeptAreas());
    EXPECT_EQ(recorder.codes, Codes({4, 6, 5, 4, 6})); // made, found open, closed, opened to front

    // A folder or a file of another type is not a document.
    std::filesystem::create_directories(dir.Path("Dossier"));
    dir.Write("Texte", "abc");
    EXPECT_FALSE(app->OpenDocument(dir.Spec("Dossier")));
    EXPECT_FALSE(app->OpenDocument(dir.Spec("Texte")));
}

TEST_F(ContainerFixture, ShutDownClosesTheAccountsThenTheGroup) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant")));
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Livret")));
    recorder.codes.clear();
    app.reset();
    EXPECT_EQ(recorder.codes, Codes({5, 5, 2, 3}));
    EXPECT_EQ(gUserPrefs, nullptr);
    EXPECT_EQ(gContainer, nullptr);
    EXPECT_EQ(gGlobalPrefs, nullptr);
}

TEST_F(ContainerFixture, ANewGroupNeverReplacesTheOpenGroupsFile) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    const std::string before = dir.Read("Famille");
    FSSpec place = dir.Spec("Famille");
    ui.saveFileAnswers.push_back(place);
    EXPECT_FALSE(app->DoNewUserPreferences());
    EXPECT_EQ(dir.Read("Famille"), before);
    EXPECT_EQ(OpenGroupName(), "Famille");

    // Building a group over an existing file asks first; no keeps it.
    dir.Write("Perso", "keep");
    ui.yesNoAnswers.push_back(false);
    EXPECT_FALSE(app->DoMakeNewComptes(dir.Spec("Perso"), VUVUserNewCompteDef{}, false));
    EXPECT_EQ(dir.Read("Perso"), "keep");
}

// The account-file operations answer whether they did it, and never show a message.
TEST_F(ContainerFixture, AccountFileOperationsAnswerWhetherTheySucceeded) {
    dir.Write("A", "aaa");
    dir.Write("B", "bbb");
    std::filesystem::create_directories(dir.Path("Plein/dedans"));
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool answer;
    } cases[] = {
        {"copy", [&] { return app->CopyCompteFile(dir.Spec("A"), dir.Spec("Copie")); }, true},
        {"copy of a missing file", [&] { return app->CopyCompteFile(dir.Spec("Absent"), dir.Spec("C")); }, false},
        {"copy into a missing folder",
         [&] { return app->CopyCompteFile(dir.Spec("A"), dir.Spec("Nulle/part/C")); }, false},
        {"swap", [&] { return app->SwapCompteFiles(dir.Spec("A"), dir.Spec("B")); }, true},
        {"swap with a missing file", [&] { return app->SwapCompteFiles(dir.Spec("A"), dir.Spec("Absent")); }, false},
        {"delete", [&] { return app->DeleteCompteFile(dir.Spec("Copie")); }, true},
        {"delete of a missing file", [&] { return app->DeleteCompteFile(dir.Spec("Absent")); }, false},
        {"delete of a folder that is not empty", [&] { return app->DeleteCompteFile(dir.Spec("Plein")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.answer);
    }
    EXPECT_EQ(dir.Read("A"), "bbb");
    EXPECT_EQ(dir.Read("B"), "aaa");
    EXPECT_FALSE(dir.Has("Copie"));
    EXPECT_FALSE(dir.Has("C"));
    EXPECT_TRUE(dir.Has("Plein/dedans"));
    EXPECT_TRUE(ui.requests.empty());
}

} // namespace
