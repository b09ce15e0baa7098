#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFileDialogs.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kAccount = CPFourCC("CPT3"), kText = CPFourCC("TEXT");

// A folder holding two accounts, a text and a sub-folder.
struct Files {
    Files() {
        PlatformCreate(t.Spec("Courant"), CPFourCC("VUV3"), kAccount);
        PlatformCreate(t.Spec("Epargne"), CPFourCC("VUV3"), kAccount);
        PlatformCreate(t.Spec("Notes"), CPFourCC("ttxt"), kText);
        PlatformDirCreate(t.Spec("Archives"));
        t.Write("Sans type", "relevé de la banque");
    }
    TempFolder t;
};

} // namespace

TEST(CPFileDialogs, TitlesLoseOneColonThenOneSpace) {
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {{"Enregistrer sous :", "Enregistrer sous"},
                 {"Ouvrir:", "Ouvrir"},
                 {"Choisir ", "Choisir"},
                 {"Choisir : ", "Choisir :"},
                 {"Dossier  :", "Dossier "},
                 {":", ""},
                 {"", ""},
                 {"Sans fin", "Sans fin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CPFileDialogTitle(Pascal(c.given)), c.shown);
    }
    EXPECT_EQ(CPFileDialogTitle(nullptr), "");
}

// The dialog lists only files of the types asked for, not the open ones when asked,
// never the excluded one: an answer it would not list is no answer.
TEST(CPFileDialogs, ListsOnlyWhatTheCallerAllows) {
    Files f;
    const FSSpec courant = f.t.Spec("Courant"), epargne = f.t.Spec("Epargne"), notes = f.t.Spec("Notes");
    int16_t refNum = 0;
    ASSERT_EQ(PlatformOpenDF(epargne, kPlatformRdWrPerm, &refNum), kNoErr); // open here, for writing

    const struct {
        const char* name;
        FSSpec answer;
        short typeCount;
        bool hideOpen;
        const FSSpec* excluded;
        bool chosen;
    } cases[] = {
        {"an account among accounts", courant, 1, false, nullptr, true},
        {"a text among accounts", notes, 1, false, nullptr, false},
        {"a text among every type", notes, -1, false, nullptr, true},
        {"no type at all", courant, 0, false, nullptr, false},
        {"a file without a type among accounts", f.t.Spec("Sans type"), 1, false, nullptr, true},
        {"a folder is always listed", f.t.Spec("Archives"), 1, false, nullptr, true},
        {"an open account, shown", epargne, 1, false, nullptr, true},
        {"an open account, hidden", epargne, 1, true, nullptr, false},
        {"a closed account while open ones are hidden", courant, 1, true, nullptr, true},
        {"the excluded account", courant, -1, false, &courant, false},
        {"another than the excluded one", epargne, 1, false, &courant, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.chooseFileAnswers = {c.answer};
        FSSpec chosen = notes;
        EXPECT_EQ(CPStandardChooseFile(Pascal("Compte :"), nullptr, &kAccount, c.typeCount, c.hideOpen,
                                       c.excluded, &chosen),
                  c.chosen);
        // Refused or cancelled, the caller's file is left as it was.
        EXPECT_TRUE(PlatformEqualSpecs(chosen, c.chosen ? c.answer : notes));
    }
    PlatformFSClose(refNum);
}

TEST(CPFileDialogs, OpensWhereAskedWithTheTypesGiven) {
    Files f;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    const uint32_t types[] = {kAccount, kText};
    ui.chooseFileAnswers = {f.t.Spec("Notes"), std::nullopt};
    const FSSpec start = f.t.Spec("Archives/x");
    FSSpec chosen;
    ASSERT_TRUE(CPStandardOpenFile(Pascal("Ouvrir :"), &start, types, 2, false, nullptr, &chosen));
    EXPECT_EQ(ui.lastStartFolder, f.t.Path("Archives"));
    EXPECT_EQ(ui.lastFileTypes, (std::vector<uint32_t>{kAccount, kText}));
    EXPECT_EQ(ui.Of(PlatformRequestKind::ChooseFile).at(0).message.text, "Ouvrir");
    // Cancel.
    chosen = f.t.Spec("Courant");
    EXPECT_FALSE(CPStandardOpenFile(Pascal("Ouvrir"), nullptr, types, 2, false, nullptr, &chosen));
    EXPECT_TRUE(PlatformEqualSpecs(chosen, f.t.Spec("Courant")));
}

TEST(CPFileDialogs, FoldersAndSaves) {
    Files f;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.chooseFolderAnswers = {f.t.Spec("Archives"), f.t.Spec("Notes"), std::nullopt};
    ui.saveFileAnswers = {f.t.Spec("Notes"), f.t.Spec("Nouveau")};
    FSSpec folder;
    ASSERT_TRUE(CPStandardChooseFolder(Pascal("Dossier de sauvegarde :"), &folder));
    EXPECT_EQ(PlatformSpecPath(folder), f.t.Path("Archives"));
    EXPECT_EQ(ui.Of(PlatformRequestKind::ChooseFolder).at(0).message.text, "Dossier de sauvegarde");
    EXPECT_FALSE(CPStandardChooseFolder(Pascal("Dossier"), &folder)); // a file is no folder
    EXPECT_FALSE(CPStandardChooseFolder(Pascal("Dossier"), &folder)); // cancelled
    EXPECT_EQ(PlatformSpecPath(folder), f.t.Path("Archives"));

    bool replacing = false;
    FSSpec chosen;
    ASSERT_TRUE(
        CPStandardSaveFile(Pascal("Enregistrer sous :"), Pascal("Notes"), nullptr, 0, &chosen, &replacing));
    EXPECT_TRUE(replacing);
    ASSERT_TRUE(
        CPStandardSaveFile(Pascal("Enregistrer sous :"), Pascal("Notes"), nullptr, 0, &chosen, &replacing));
    EXPECT_FALSE(replacing);
    EXPECT_EQ(PlatformSpecPath(chosen), f.t.Path("Nouveau"));
    EXPECT_EQ(ui.Of(PlatformRequestKind::SaveFile).at(0).message.text, "Enregistrer sous");
    EXPECT_FALSE(CPStandardSaveFile(Pascal("Enregistrer"), Pascal("x"), nullptr, 0, &chosen, &replacing));
}

TEST(CPFileDialogs, HeadlessCancels) {
    FSSpec chosen;
    bool replacing = false;
    EXPECT_FALSE(CPStandardChooseFile(Pascal("Choisir"), nullptr, nullptr, -1, false, nullptr, &chosen));
    EXPECT_FALSE(CPStandardChooseFolder(Pascal("Choisir"), &chosen));
    EXPECT_FALSE(CPStandardSaveFile(Pascal("Enregistrer"), Pascal("x"), nullptr, 0, &chosen, &replacing));
}

// An event script answers the dialogs a command opens, names taken from its folder.
TEST(CPFileDialogs, AnsweredByAnEventScript) {
    Files f;
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    PlatformScriptOptions options;
    options.baseDir = f.t.path;
    std::vector<std::string> got;
    options.open = [&](const std::string&) {
        FSSpec file, folder, saved;
        bool replacing = false;
        got.push_back(CPStandardChooseFile(Pascal("Compte :"), nullptr, &kAccount, 1, false, nullptr, &file)
                          ? PlatformSpecPath(file)
                          : "annulé");
        got.push_back(CPStandardChooseFile(Pascal("Compte :"), nullptr, &kAccount, 1, false, nullptr, &file)
                          ? PlatformSpecPath(file)
                          : "annulé");
        got.push_back(CPStandardChooseFolder(Pascal("Dossier :"), &folder) ? PlatformSpecPath(folder)
                                                                           : "annulé");
        got.push_back(CPStandardSaveFile(Pascal("Enregistrer :"), Pascal("x"), nullptr, 0, &saved, &replacing)
                          ? PlatformSpecPath(saved) + (replacing ? " remplacé" : "")
                          : "annulé");
        return true;
    };
    PlatformScriptRunner runner(backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
answer open "Courant"
answer open "Notes"
answer folder "Archives"
answer save "Epargne"
open "dialogues"
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }));
    EXPECT_EQ(got, (std::vector<std::string>{f.t.Path("Courant"), "annulé", f.t.Path("Archives"),
                                             f.t.Path("Epargne") + " remplacé"}));
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
}
