#include "ui/CPPrefsDialog.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPResourceSetPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDown = 0xF701;

TEST(CPPrefsItemArray, FindsEntriesByIdAndIndexAndSortsTheFrenchWay) {
    CPPrefsItemArray entries;
    // Mac Roman: \x83 is É, \x8F è.
    entries.AddItem(CPPrefsItem(7, Pascal("\x83" "critures")));
    entries.AddItem(CPPrefsItem(3, Pascal("banque")));
    entries.AddItem(CPPrefsItem(7, Pascal("Z\x8F" "bre")));
    entries.AddItem(CPPrefsItem(5, Pascal("Cat\x8Egories")));
    struct Case {
        short index, id;
    };
    for (const Case c : {Case{0, 0}, Case{1, 7}, Case{2, 3}, Case{4, 5}, Case{5, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(entries.PaneIndexToID(c.index), c.id);
    }
    // Two entries of one id: the first.
    EXPECT_EQ(entries.PaneIDtoIndex(7), 1);
    EXPECT_EQ(entries.PaneIDtoIndex(5), 4);
    EXPECT_EQ(entries.PaneIDtoIndex(9), 0);

    entries.SortByName();
    std::vector<std::string> names;
    for (uint32_t n = 1; n <= entries.GetNumItems(); ++n) {
        CPPrefsItem item;
        entries.GetArrayItem(n, item);
        names.push_back(Text(item.name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"banque", "Cat\x8Egories", "\x83" "critures", "Z\x8F" "bre"}));
}

// A pane of the record-set pane's items that runs the dialog's own handling and says
// what happened to it.
class RecordingPane : public CPPrefsPane {
public:
    RecordingPane(CPPrefsDialog* dialog, short id, const char* name, std::vector<std::string>& log)
        : CPPrefsPane(dialog, id, Pascal(name), kCPResourceSetPaneId, 0, Pascal(std::string("Volet ") + name)),
          mLog(log) {}
    short Process(short first, void* request) override {
        mLog.push_back("montre " + Text(GetName()) + " courant=" + std::to_string(mDialog->GetCurrentPane()) +
                       " premier=" + std::to_string(first) + (request ? " demande" : ""));
        if (throwInProcess) throw CPException(-108);
        return CPPrefsPane::Process(first, request);
    }
    void SaveSettings() override {
        mLog.push_back("enregistre " + Text(GetName()));
        if (throwOnSave) throw CPException(-36);
    }
    bool throwOnSave = false;
    bool throwInProcess = false;

private:
    std::vector<std::string>& mLog;
};

class PrefsDialogTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
        dialog = std::make_unique<CPPrefsDialog>(kCPPrefsDialogId, Pascal("Pr\x8E" "f\x8Erences"), 1, true);
        // Added out of order: the dialog sorts them.
        modes = std::make_unique<RecordingPane>(dialog.get(), 20, "Modes", log);
        categories = std::make_unique<RecordingPane>(dialog.get(), 10, "Cat\x8Egories", log);
    }
    void TearDown() override {
        categories.reset();
        modes.reset();
        dialog.reset();
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    void ClickAt(short item, short v) {
        Rect r;
        dialog->GetItemRect(item, &r);
        const uint32_t w = dialog->GetWindow()->Id();
        const float x = float(r.left + 20), y = float(r.top + v);
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, x, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, x, y));
    }
    // Row r of the pane list (12 pixels a row).
    void ClickPaneRow(short row) { ClickAt(kCPPrefsPaneList, short(row * 12 + 6)); }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    std::unique_ptr<CPPrefsDialog> dialog;
    std::unique_ptr<RecordingPane> modes, categories;
    std::vector<std::string> log;
};

// An unknown id shows the first pane (after sorting); a click on the other row
// switches to it; Cancel saves nothing, not even a changed pane, and the caller learns
// which pane was shown last.
TEST_F(PrefsDialogTest, UnknownIdShowsTheFirstPaneAndCancelSavesNothing) {
    modes->SetDirty(true);
    categories->SetDirty(true);
    int request = 0;
    short id = 99;
    ClickPaneRow(1);
    input.push_back(Key(0, 0x1B, 0));
    EXPECT_EQ(dialog->Display(id, &request), 20);
    EXPECT_EQ(id, 20);
    EXPECT_FALSE(dialog->Confirmed());
    EXPECT_EQ(log, (std::vector<std::string>{"montre Cat\x8Egories courant=1 premier=7 demande",
                                             "montre Modes courant=2 premier=7"}));
    // The pane's items went with it.
    EXPECT_EQ(dialog->GetNbOfItems(), 7);
    EXPECT_EQ(dialog->GetCurrentPane(), -1);
}

// OK saves the changed panes in order; one failing beeps and the next still saves.
TEST_F(PrefsDialogTest, OkSavesEveryChangedPaneEvenAfterOneFails) {
    categories->SetDirty(true);
    categories->throwOnSave = true;
    modes->SetDirty(true);
    const uint32_t beeps = PlatformBeepCount();
    short id = 20;
    input.push_back(Key(0, '\r', 0));
    dialog->Display(id, nullptr);
    EXPECT_TRUE(dialog->Confirmed());
    EXPECT_EQ(log, (std::vector<std::string>{"montre Modes courant=2 premier=7", "enregistre Cat\x8Egories",
                                             "enregistre Modes"}));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

// A click below the rows leaves the shown pane selected, with a beep; the defaults and
// revert buttons stay off for a pane that has neither.
TEST_F(PrefsDialogTest, ClickInTheEmptyListKeepsThePaneAndBeeps) {
    short id = 10;
    const uint32_t beeps = PlatformBeepCount();
    ClickAt(kCPPrefsPaneList, 200);
    input.push_back(Key(0, '\r', 0));
    dialog->Display(id, nullptr);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"montre Cat\x8Egories courant=1 premier=7"}));
    short row = -1;
    EXPECT_TRUE(dialog->GetPaneList().GetFirstSelectedRow(&row));
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(dialog->GetButtonState(kCPPrefsDefaults));
    EXPECT_FALSE(dialog->GetButtonState(kCPPrefsRevert));
    // A screen reader hears the pane list as a table whose value is the pane shown.
    const PlatformAccessibleInfo info = PlatformGetDialogItemView(dialog->GetDialog(), kCPPrefsPaneList)->AccessibleInfo();
    EXPECT_EQ(info.role, PlatformAccessibleRole::Table);
    EXPECT_EQ(info.value, "Cat\xC3\xA9gories");
    EXPECT_TRUE(info.focusable);
}

// From the keyboard: with the pane list focused, the down arrow shows the next pane.
TEST_F(PrefsDialogTest, ArrowInThePaneListSwitchesPanes) {
    short id = 10;
    dialog->SetNextFocusItem(kCPPrefsPaneList);
    input.push_back(Key(0, kDown, 0));
    input.push_back(Key(0, '\r', 0));
    dialog->Display(id, nullptr);
    EXPECT_EQ(id, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"montre Cat\x8Egories courant=1 premier=7",
                                             "montre Modes courant=2 premier=7"}));
}

// A pane that fails while shown stops the dialog with a beep: its items are taken off
// and the caller's id is left as it was.
TEST_F(PrefsDialogTest, PaneFailingWhileShownStopsTheDialog) {
    categories->throwInProcess = true;
    categories->SetDirty(true);
    const uint32_t beeps = PlatformBeepCount();
    short id = 10;
    dialog->Display(id, nullptr);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(id, 10);
    EXPECT_FALSE(dialog->Confirmed());
    EXPECT_EQ(dialog->GetNbOfItems(), 7);
    EXPECT_EQ(log.size(), 1u);
}

// A pane deleted before the dialog leaves no entry pointing at it, and one deleted
// after it no longer reaches it.
TEST(CPPrefsDialog, PanesAndDialogMayGoInEitherOrder) {
    std::vector<std::string> log;
    auto dialog = std::make_unique<CPPrefsDialog>(kCPPrefsDialogId, nullptr, 1, false);
    auto first = std::make_unique<RecordingPane>(dialog.get(), 1, "Un", log);
    auto second = std::make_unique<RecordingPane>(dialog.get(), 2, "Deux", log);
    first.reset();
    EXPECT_EQ(dialog->GetPane(1), nullptr);
    EXPECT_EQ(dialog->GetPane(2), second.get());
    EXPECT_EQ(dialog->GetPane(3), nullptr);
    dialog.reset();
    EXPECT_EQ(second->GetDialog(), nullptr);
}

}  // namespace
