#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFileDialogs.h"

#include <gtest/gtest.h>

TEST(CPFileDialogs, AnswersComeFromTheInteraction) {
    TempFolder t;
    t.Write("old", "x");
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.chooseFileAnswers = {t.Spec("old"), std::nullopt};
    ui.saveFileAnswers = {t.Spec("old"), t.Spec("new")};

    FSSpec chosen;
    ASSERT_TRUE(CPStandardChooseFile(Pascal("Choisissez un fichier : "), nullptr, nullptr, 0, 0, &chosen));
    EXPECT_EQ(PlatformSpecPath(chosen), t.Path("old"));
    EXPECT_FALSE(CPStandardChooseFile(Pascal("Autre :"), nullptr, nullptr, 0, 0, &chosen));
    const auto asked = ui.Of(PlatformRequestKind::ChooseFile);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message.text, "Choisissez un fichier"); // shown as a title
    EXPECT_EQ(asked[1].message.text, "Autre");

    bool replacing = false;
    ASSERT_TRUE(
        CPStandardSaveFile(Pascal("Enregistrer :"), Pascal("Archive"), nullptr, 0, &chosen, &replacing));
    EXPECT_TRUE(replacing);
    ASSERT_TRUE(
        CPStandardSaveFile(Pascal("Enregistrer :"), Pascal("Archive"), nullptr, 0, &chosen, &replacing));
    EXPECT_FALSE(replacing);
    EXPECT_EQ(PlatformSpecPath(chosen), t.Path("new"));
    EXPECT_FALSE(
        CPStandardSaveFile(Pascal("Enregistrer :"), Pascal("Archive"), nullptr, 0, &chosen, &replacing));
}

TEST(CPFileDialogs, HeadlessCancels) {
    FSSpec chosen;
    bool replacing = false;
    EXPECT_FALSE(CPStandardChooseFile(Pascal("Choisir"), nullptr, nullptr, 0, 0, &chosen));
    EXPECT_FALSE(CPStandardSaveFile(Pascal("Enregistrer"), Pascal("x"), nullptr, 0, &chosen, &replacing));
}
