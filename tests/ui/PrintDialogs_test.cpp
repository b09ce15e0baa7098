#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "tests/support/DialogResources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintDialogs.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kCheck = kPlatformCtrlItem | kPlatformChkCtrl;

class PrintDialogsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(res.Ok());
        // Three check boxes of a caller's own.
        res.Add("DITL", 30001,
                testdlg::DITL({{kCheck, {0, 16, 20, 200}, "Notes"},
                               {kCheck, {24, 16, 44, 200}, "Totaux"},
                               {kCheck, {48, 16, 68, 200}, "Soldes"}}));
    }
    void Press(char32_t ch) { input.push_back(Key(0, ch, 0)); }
    void Click(uint32_t window, const Rect& r) {
        const float x = (r.left + r.right) / 2.0f, y = (r.top + r.bottom) / 2.0f;
        input.push_back(Mouse(PlatformEventKind::MouseDown, window, x, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, window, x, y));
    }
    testdlg::Resources res;
};

// Records what the dialog tells a caller.
class Recording : public CPPageSetupDialog {
public:
    using CPPageSetupDialog::CPPageSetupDialog;
    void HandleItemAction(short item) override {
        CPPageSetupDialog::HandleItemAction(item);
        items.push_back(DialogToCustomItem(item));
    }
    void HandleCloseAction(bool accepted) override { closed.push_back(accepted); }
    std::vector<short> items;
    std::vector<bool> closed;
};

} // namespace

// Extra items follow the dialog's own (ten in the page setup, fifteen in the print
// dialog); without their list there are none to map.
TEST_F(PrintDialogsTest, ExtraItemsFollowTheDialogsOwnAndReachTheCaller) {
    CPPrintFormat format;
    {
        Recording dialog(format, 30001);
        EXPECT_TRUE(dialog.Installed());
        EXPECT_EQ(dialog.CustomToDialogItem(1), 11);
        EXPECT_EQ(dialog.CustomToDialogItem(3), 13);
        EXPECT_EQ(dialog.DialogToCustomItem(12), 2);
        EXPECT_EQ(dialog.DialogItemCount(), 13);
        dialog.InstallCustomDialog(); // once only
        EXPECT_EQ(dialog.DialogItemCount(), 13);
        // The second check box clicked, then Escape: the caller heard the item, the
        // format is unchanged.
        Rect r;
        dialog.GetItemRect(dialog.CustomToDialogItem(2), &r);
        Click(dialog.GetWindow()->Id(), r);
        Press(0x1B);
        EXPECT_FALSE(dialog.Display());
        EXPECT_EQ(dialog.items, (std::vector<short>{2}));
        EXPECT_EQ(dialog.closed, (std::vector<bool>{false}));
        EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 842, 595}));
    }
    {
        CPPrintJobDialog dialog(format, 30002);
        EXPECT_FALSE(dialog.Installed());
        EXPECT_EQ(dialog.DialogItemCount(), 15);
        EXPECT_EQ(dialog.CustomToDialogItem(1), 0);
    }
}

// The page setup by keys: the scale field has the focus; a bad scale is refused with
// an alert and the field keeps the focus; Tab goes on to the next item; Return accepts.
TEST_F(PrintDialogsTest, PageSetupByKeysWithItsScaleChecked) {
    PlatformScriptedInteraction alerts;
    PlatformScopedUI scope(alerts);
    CPPrintFormat format;
    Recording dialog(format);
    for (char c : std::string("\x7f\x7f\x7f" "5")) Press(char32_t(uint8_t(c)));
    Press('\r');  // 5 % is refused
    for (char c : std::string("\x7f" "50")) Press(char32_t(uint8_t(c)));
    Press('\r');
    ASSERT_TRUE(dialog.Display());
    ASSERT_EQ(alerts.requests.size(), 1u);
    EXPECT_NE(PlatformMacRomanToUTF8(alerts.requests[0].message.text).find("10"), std::string::npos);
    EXPECT_EQ(format.GetPageFormat()->scale, 50);
    // At half size a page holds twice as much.
    EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 1684, 1190}));
}

// Paper and orientation chosen: the format takes them; a reversed orientation whose
// side is kept stays reversed.
TEST_F(PrintDialogsTest, PageSetupChoiceKeepsWhatWasNotChanged) {
    {
        PlatformPageSetupChoice choice{"Letter", kPlatformReverseLandscape, 80};
        Press('\r');
        EXPECT_TRUE(CPRunPageSetupDialog(choice));
        EXPECT_EQ(choice.paper, "Letter");
        EXPECT_EQ(choice.orientation, kPlatformReverseLandscape);
        EXPECT_EQ(choice.scale, 80);
    }
    {
        CPPrintFormat format;
        CPPageSetupDialog dialog(format);
        Rect r;
        dialog.GetItemRect(7, &r);  // Paysage
        Click(dialog.GetWindow()->Id(), r);
        Press('\r');
        ASSERT_TRUE(dialog.Display());
        EXPECT_TRUE(format.Paysage());
        EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 595, 842}));
    }
}

// The print dialog: the printer asked for is offered first, the copies have the focus,
// and a range typed backwards is the same pages.
TEST_F(PrintDialogsTest, PrintDialogGivesPrinterCopiesAndRange) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    CPPrintFormat format;
    PlatformPrintChoice choice;
    choice.printer = "Etage";
    CPPrintJobDialog dialog(format);
    const uint32_t window = dialog.GetWindow()->Id();
    Press('3');
    Rect from, to;
    dialog.GetItemRect(13, &from);
    dialog.GetItemRect(15, &to);
    Click(window, from);
    input.push_back(Key(0, 0x7F, 0x33));
    Press('5');
    Click(window, to);
    input.push_back(Key(0, 0x7F, 0x33));
    Press('3');
    Press('\r');
    ASSERT_TRUE(dialog.Run(9, {"Bureau", "Etage"}, choice));
    EXPECT_EQ(choice.printer, "Etage");
    EXPECT_TRUE(choice.pdfPath.empty());
    EXPECT_EQ(choice.copies, 3);
    EXPECT_EQ(choice.firstPage, 3u);
    EXPECT_EQ(choice.lastPage, 5u);
}
