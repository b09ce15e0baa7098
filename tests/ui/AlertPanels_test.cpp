#include "core/CPString.h"
#include "platform/kit/PlatformAlert.h"
#include "platform/kit/PlatformPromptPanel.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPDialogs.h"

#include <gtest/gtest.h>

#include <string>

using AlertPanels = HeadlessFixture;

TEST_F(AlertPanels, ReturnAndEscapeAnswerTheQuestions) {
    CPAlertPanelInteraction panels;
    PlatformScopedUI scope(panels);
    const struct {
        bool (*ask)(const unsigned char*);
        char32_t key;
        bool answer;
    } cases[] = {
        {CPConfirmDialog, '\r', true},
        {CPConfirmDialog, 27, false},
        {CPYesOrNotDialog, 3, true},  // Enter of the keypad
        {CPYesOrNotDialog, 27, false},
    };
    for (const auto& c : cases) {
        input.push_back(Key(0, 'x', 7));  // not a button's key: the panel stays
        input.push_back(Key(0, c.key, 0));
        EXPECT_EQ(c.ask(CPString("Supprimer l'op\x8Eration ?")), c.answer) << int(c.key);
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(PlatformWindowServer::Shared().KeyWindow(), nullptr);  // the panel is gone
    }
}

TEST_F(AlertPanels, ButtonsAreClickedAndLaidOutRightToLeft) {
    PlatformAlert alert;
    alert.SetMessageText("Le fichier est verrouillé.");
    alert.SetInformativeText("Fermez-le dans l'autre application puis réessayez, ou ouvrez une copie.");
    EXPECT_EQ(alert.AddButton("Réessayer"), 0);
    EXPECT_EQ(alert.AddButton("Annuler"), 1);
    EXPECT_EQ(alert.AddButton("Ouvrir une copie"), 2);
    alert.SetButtonKeyEquivalent(1, "\x1b");
    alert.Layout();
    PlatformWindow* w = alert.Window();
    ASSERT_NE(w, nullptr);
    const auto& buttons = w->ContentView()->Subviews();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_GT(buttons[0]->Frame().MinX(), buttons[1]->Frame().MaxX());
    EXPECT_GT(buttons[1]->Frame().MinX(), buttons[2]->Frame().MaxX());
    EXPECT_EQ(buttons[1]->DumpValue(), "Annuler [Escape]");
    EXPECT_EQ(buttons[0]->DumpValue(), "Réessayer [Return]");

    // A press that leaves the button before the release chooses nothing.
    const PlatformFRect third = buttons[2]->Frame();
    const float x = third.MinX() + third.size.width / 2, y = third.MinY() + third.size.height / 2;
    input.push_back(Mouse(PlatformEventKind::MouseDown, w->Id(), x, y));
    input.push_back(Mouse(PlatformEventKind::MouseDragged, w->Id(), x, y - 60));
    input.push_back(Mouse(PlatformEventKind::MouseUp, w->Id(), x, y - 60));
    input.push_back(Mouse(PlatformEventKind::MouseDown, w->Id(), x, y));
    input.push_back(Mouse(PlatformEventKind::MouseUp, w->Id(), x, y));
    EXPECT_EQ(alert.RunModal(), kPlatformAlertFirstButtonReturn + 2);
    EXPECT_EQ(alert.Window(), nullptr);
}

// A screen reader finds each panel by its title, reads its text, and its press on a
// button answers as a click does; a prompt's field is called by its prompt.
TEST_F(AlertPanels, ReadersFindTheTitleTextAndButtonsAndPressToAnswer) {
    CPAlertPanelInteraction panels;
    PlatformScopedUI scope(panels);
    const std::string question = "Supprimer les lignes s\x8E" "lectionn\x8E" "es ?";
    const struct {
        const char* button;
        bool answer;
    } cases[] = {{"Oui", true}, {"Non", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> read;
        backend->SetInputSource([&](uint32_t) {
            PlatformWindow* w = PlatformWindowServer::Shared().KeyWindow();
            if (!w || !read.empty()) return false;
            PlatformView* content = w->ContentView();
            read.push_back(w->Title());
            const PlatformAccessibleInfo alert = content->AccessibleInfo();
            EXPECT_EQ(alert.role, PlatformAccessibleRole::Alert);
            read.push_back(alert.name);
            for (int i = 0; i < content->AccessibleItemCount(); ++i) read.push_back(content->AccessibleItem(i).name);
            for (PlatformView* b : content->Subviews()) {
                EXPECT_EQ(b->AccessibleInfo().role, PlatformAccessibleRole::PushButton);
                read.push_back(b->AccessibleInfo().name);
                if (b->AccessibleInfo().name == c.button) EXPECT_TRUE(b->AccessibleAction("press"));
            }
            return true;
        });
        EXPECT_EQ(CPYesOrNotDialog(CPString(question.c_str())), c.answer);
        EXPECT_EQ(read, (std::vector<std::string>{"Question", "Supprimer les lignes sélectionnées ?",
                                                  "Supprimer les lignes sélectionnées ?", "Oui", "Non"}));
    }
    PlatformPromptPanel prompt(PlatformPromptKind::Text);
    prompt.SetPrompt("Nom du compte :");
    prompt.Layout();
    EXPECT_EQ(prompt.Window()->Title(), "Question");
    EXPECT_EQ(prompt.Field().AccessibleInfo().name, "Nom du compte :");
    PlatformAlert warning;
    warning.Layout();
    EXPECT_EQ(warning.Window()->Title(), "Attention");
}
