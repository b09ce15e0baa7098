#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "ui/CPDialogs.h"

#include <gtest/gtest.h>

TEST(CPDialogs, QuestionsGoThroughTheInteractionAndAreRecorded) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.yesNoAnswers = {true};
    ui.textAnswers = {std::string("Nouveau nom"), std::nullopt};

    EXPECT_TRUE(CPYesOrNotDialog(258, 1));
    EXPECT_FALSE(CPYesOrNotDialog(258, 1));  // no scripted answer left: no

    CPString name("Ancien");
    EXPECT_TRUE(CPAskDialog(258, 2, name));
    EXPECT_EQ(std::string(name.Chars(), name.GetLength()), "Nouveau nom");
    EXPECT_FALSE(CPAskDialog(258, 2, name));  // cancelled: the text stays
    EXPECT_EQ(std::string(name.Chars(), name.GetLength()), "Nouveau nom");

    auto asked = ui.Of(PlatformRequestKind::AskText);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message.listId, 258);
    EXPECT_EQ(asked[0].message.index, 2);
}

TEST(CPDialogs, ProgressRedrawsOnlyOnVisibleChanges) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    {
        CPDialDialog dial(CPString("Export"), 0, 1);
        for (short v = 0; v <= 10; ++v) dial.SetValue(v);
        dial.SetValue(150);
    }
    auto values = ui.Of(PlatformRequestKind::ProgressValue);
    ASSERT_EQ(values.size(), 6u);  // 2 4 6 8 10 100: the bar starts at 0
    EXPECT_EQ(values.back().value, 100);
    EXPECT_EQ(ui.requests.back().kind, PlatformRequestKind::ProgressEnd);
}
