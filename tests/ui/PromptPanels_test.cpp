#include "core/CPString.h"
#include "platform/System.h"
#include "platform/kit/PlatformPromptPanel.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformPasteboard.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class PromptPanels : public HeadlessFixture {
protected:
    void Type(const std::u32string& text, uint16_t mods = 0) {
        for (char32_t ch : text) input.push_back(Key(0, ch, 0, mods));
    }
    // The dump of the windows as they are when `left` keys remain to be read.
    void SnapshotWhenLeft(size_t left) {
        backend->SetInputSource([this, left](uint32_t) {
            if (input.empty()) return false;
            if (dump.empty() && input.size() == left) dump = PlatformDumpJson();
            PlatformEventPump::Shared().Post(input.front());
            input.pop_front();
            return true;
        });
    }
    CPAlertPanelInteraction panels;
    std::string dump;
};

::testing::AssertionResult MatchesGolden(const PlatformImage& image, const std::string& name) {
    std::string message;
    if (PlatformCheckGolden(image, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/" + name + ".png",
                            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/" + name + "-", {}, message))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << message;
}

}  // namespace

TEST_F(PromptPanels, TextIsTypedAndAnsweredByReturnOrEscape) {
    PlatformScopedUI scope(panels);
    CPString text("Courant");
    // The starting text is selected: typing replaces it; Return is OK.
    Type(U"\u00c9pargne\r");
    EXPECT_TRUE(CPAskDialog(CPString("Nom du compte :"), text));
    EXPECT_EQ(std::string(text.Chars(), text.GetLength()), "\x83pargne");  // Mac Roman
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(PlatformWindowServer::Shared().KeyWindow(), nullptr);

    // Typed then cancelled with Escape: the caller's text stays.
    Type(U"Autre\x1b");
    EXPECT_FALSE(CPAskDialog(CPString("Nom du compte :"), text));
    EXPECT_EQ(std::string(text.Chars(), text.GetLength()), "\x83pargne");
    EXPECT_TRUE(input.empty());

    // A character the program cannot keep is refused as it is typed.
    Type(U"a\u4e00b\r");
    EXPECT_TRUE(CPAskDialog(CPString("Nom du compte :"), text));
    EXPECT_EQ(std::string(text.Chars(), text.GetLength()), "ab");
}

TEST_F(PromptPanels, PromptIsBrokenAt44CharactersAndAButtonClickAnswers) {
    PlatformScopedUI scope(panels);
    CPString text;
    Type(U"x\x1b");
    SnapshotWhenLeft(2);
    EXPECT_FALSE(CPAskDialog(CPString("Entrez le nom du nouveau mod\x8Fle de colonnes que vous voulez garder :"),
                             text));
    // Broken at the last space before the 44th character; the caller's prompt is not changed.
    EXPECT_NE(dump.find("Entrez le nom du nouveau mod\xC3\xA8le de colonnes\\nque vous"), std::string::npos) << dump;
    EXPECT_EQ(text.GetLength(), 0);
}

TEST_F(PromptPanels, PasswordNeverLeavesTheField) {
    PlatformScopedUI scope(panels);
    PlatformPasteboard::General().ClearContents();
    PlatformPasteboard::General().SetString("avant");
    unsigned char password[256] = {3, 'o', 'l', 'd'};
    Type(U"s3cr\u00e8t");
    Type(U"ac", kPlatformCmdKey);  // select all, copy: nothing goes out
    Type(U"x", kPlatformCmdKey);   // cut: nothing either
    Type(U"\r");
    SnapshotWhenLeft(1);  // the panel as it is before Return
    EXPECT_TRUE(CPAskPasswordDialog(CPString("Mot de passe du compte :"), password));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "s3cr\x8Ft");
    EXPECT_EQ(PlatformPasteboard::General().String().value_or(""), "avant");
    // The dump shows one bullet a character, never the text nor the caller's old password.
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump.find("s3cr"), std::string::npos);
    EXPECT_EQ(dump.find("old"), std::string::npos);
    std::string bullets;
    for (int i = 0; i < 6; ++i) bullets += "\xE2\x80\xA2";
    EXPECT_NE(dump.find("\"" + bullets + " [sel=0,6"), std::string::npos) << dump;

    // The panel forgets the secret when asked.
    PlatformPromptPanel panel(PlatformPromptKind::Secure);
    panel.SetValue("abc");
    EXPECT_EQ(panel.Value(), "abc");
    panel.ClearValue();
    EXPECT_EQ(panel.Value(), "");
}

TEST_F(PromptPanels, NumbersRefuseOtherCharactersAndValuesOutOfBounds) {
    PlatformScopedUI scope(panels);
    int32_t value = 12;
    const uint32_t beeps = PlatformBeepCount();
    // Letters are not taken; 150 is past the bound: OK beeps and the panel stays,
    // its text selected, so 42 replaces it.
    Type(U"1a5x0\r42\r");
    EXPECT_TRUE(CPAskMinMaxLongDialog(CPString("Nombre de mois :"), value, 1, 100));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_TRUE(input.empty());

    // An empty field is no number either; Escape then leaves the value as it was.
    Type(U"\x7f\r\x1b");
    EXPECT_FALSE(CPAskLongDialog(CPString("Num\x8Ero :"), value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(PlatformBeepCount(), beeps + 2);

    // The whole range of a long, signs included; the starting value is offered.
    Type(U"-2147483648\r");
    EXPECT_TRUE(CPAskLongDialog(CPString("Num\x8Ero :"), value));
    EXPECT_EQ(value, INT32_MIN);
    Type(U"\r");
    EXPECT_TRUE(CPAskLongDialog(CPString("Num\x8Ero :"), value));
    EXPECT_EQ(value, INT32_MIN);
}

TEST_F(PromptPanels, ParsedNumbers) {
    const struct {
        const char* text;
        int32_t min, max;
        std::optional<int32_t> expected;
    } cases[] = {
        {"0", INT32_MIN, INT32_MAX, 0},          {"-17", -20, 0, -17},
        {"2147483647", INT32_MIN, INT32_MAX, INT32_MAX},
        {"2147483648", INT32_MIN, INT32_MAX, std::nullopt},
        {"99999999999", INT32_MIN, INT32_MAX, std::nullopt},
        {"", 0, 10, std::nullopt},               {"-", 0, 10, std::nullopt},
        {"1 2", 0, 100, std::nullopt},           {"11", 0, 10, std::nullopt},
        {"10", 0, 10, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformParseNumber(c.text, c.min, c.max), c.expected) << c.text;
}

TEST_F(PromptPanels, ScriptedNumberPromptsTakeTheNextAnswerWhenOneIsRefused) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    int32_t value = 5;
    ui.numberAnswers = {"abc", "500", "7"};
    EXPECT_TRUE(CPAskMinMaxLongDialog(258, 2, value, 1, 10));
    EXPECT_EQ(value, 7);
    ui.numberAnswers = {"500"};  // refused, then nothing more: cancelled
    EXPECT_FALSE(CPAskMinMaxLongDialog(258, 2, value, 1, 10));
    EXPECT_EQ(value, 7);
    ASSERT_EQ(ui.Of(PlatformRequestKind::AskNumber).size(), 2u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskNumber)[0].message.listId, 258);

    // Headless: cancelled, nothing changed.
    PlatformHeadlessInteraction headless;
    PlatformScopedUI quiet(headless);
    unsigned char password[256] = {2, 'o', 'k'};
    EXPECT_FALSE(CPAskLongDialog(CPString("Num\x8Ero :"), value));
    EXPECT_FALSE(CPAskPasswordDialog(CPString("Mot de passe :"), password));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(password[0], 2);
}

TEST_F(PromptPanels, TextAndPasswordPanelsMatchTheirGoldens) {
    PlatformPromptPanel text(PlatformPromptKind::Text);
    text.SetPrompt("Nom de la nouvelle disposition\nde colonnes :");
    text.SetButtonTitles("OK", "Annuler");
    text.SetValue("Disposition 1");
    text.Layout();
    text.Window()->Display();
    EXPECT_TRUE(MatchesGolden(text.Window()->Backing(), "prompt-text"));

    PlatformPromptPanel secret(PlatformPromptKind::Secure);
    secret.SetPrompt("Mot de passe du fichier :");
    secret.SetButtonTitles("OK", "Annuler");
    secret.Layout();
    for (char32_t ch : std::u32string(U"motdepasse")) secret.Field().KeyDown(Key(0, ch, 0));
    secret.Window()->Display();
    EXPECT_TRUE(MatchesGolden(secret.Window()->Backing(), "prompt-password"));
}
