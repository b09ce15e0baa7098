// The group's accounts in the main window: what the group opens on, the strip by the
// group's shop settings, the summary below with the segment of the display's id, the
// split kept in the group's file, the list's place kept in the window's state, an
// account opened from the list shown in the main window, the currencies followed.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeComptesDisplay.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVProUserSyntheseView.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <string>
#include <vector>

namespace {

class GroupComptesDisplay : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        for (const char* name : {"Courant", "Livret", "Epargne"}) {
            VUVUserCompteServices* made = nullptr;
            ASSERT_TRUE(app->CreateCompte(dir.Spec(name), &made));
            ASSERT_GE(Group().AddCompte(dir.Spec(name)), 1);
        }
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    VUVMainWindowGroupeComptesDisplay* Shown() {
        return dynamic_cast<VUVMainWindowGroupeComptesDisplay*>(window->GetDisplay());
    }
    // The first line of an account, from 0.
    short LineOfAnAccount(VUVMainWindowGroupeComptesDisplay& display) {
        for (uint32_t n = 1; n <= display.GetItems().GetNumItems(); ++n) {
            VUVUserComptesItem item;
            display.GetItems().GetArrayItem(n, &item);
            if (item.compteID != 0) return short(n - 1);
        }
        ADD_FAILURE() << "no account line";
        return 0;
    }
    void WriteLayout(const std::vector<unsigned char>& bytes) {
        CPResourceSet& layouts = *Group().GetModuleDisplayPrefs();
        CPDataEncoding encoding;
        layouts.GetDefaultEncoding(encoding);
        unsigned char empty[256] = {0};
        if (layouts.ResourceExists(kVUVUserComptesModuleID))
            layouts.SetResource(kVUVUserComptesModuleID, encoding, bytes.data(), uint32_t(bytes.size()));
        else
            layouts.AddResource(kVUVUserComptesModuleID, encoding, empty, bytes.data(), uint32_t(bytes.size()),
                                nullptr);
    }

    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// The group opens on its accounts: the list in the upper third under its strip, the
// summary page below under the segments, "Liste" chosen; each display id chooses its
// segment; the strip has the shop's button only while the shop's invoices come by hand.
TEST_F(GroupComptesDisplay, TheGroupOpensOnItsAccountsOverTheSummary) {
    // Closed, the accounts are opened for the summary's figures, the group staying shown.
    app->CloseAllComptes();
    VUVMainWindow& w = Open();
    VUVMainWindowGroupeComptesDisplay* display = Shown();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeComptesDisplay);
    EXPECT_EQ(display->GetList()->GetNbOfLines(), short(display->GetItems().GetNumItems()));
    EXPECT_GE(display->GetItems().GetNumItems(), 4u); // three accounts and the global line
    VUVMainWindowSplitView& split = *display->GetSplitView();
    EXPECT_NEAR(split.GetDividerPosition(), split.GetHeight() / 3, 12);
    auto* summary = dynamic_cast<VUVMainWindowSyntheseDisplay*>(display->GetSubDisplay());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetDisplayID(), 0);
    ASSERT_NE(summary->GetView(), nullptr);
    ASSERT_NE(display->GetSegments(), nullptr);
    EXPECT_EQ(display->GetSegments()->GetNbOfSegments(), 3);
    EXPECT_EQ(display->GetSegments()->GetSelectedSegment(), 1);
    EXPECT_EQ(summary->GetStrip()->GetItems().size(), 1u);
    // Drawn, the page works its figures out over the group's accounts.
    w.GetWindow()->GetCocoaWindow()->Display();
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    ASSERT_EQ(Shown(), display);

    const struct {
        short id;
        short segment;
    } ids[] = {{kVUVGroupeComptesWebDisplay, 2}, {kVUVGroupeComptesTresorerieDisplay, 3}};
    for (const auto& c : ids) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(c.id, false);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->GetSegments()->GetSelectedSegment(), c.segment);
        // Another segment leaves the summary below and the display's own segment chosen.
        EXPECT_TRUE(w.DoCommand(kVUVGroupeComptesListeSegment));
        EXPECT_EQ(Shown()->GetSegments()->GetSelectedSegment(), c.segment);
        EXPECT_NE(dynamic_cast<VUVMainWindowSyntheseDisplay*>(Shown()->GetSubDisplay()), nullptr);
    }

    const struct {
        uint8_t shop, automatic;
        size_t controls;
    } shops[] = {{0, 0, 7}, {1, 0, 8}, {1, 1, 7}};
    for (const auto& c : shops) {
        SCOPED_TRACE(int(c.shop) * 10 + c.automatic);
        VUVUserSiteMarchandPrefs prefs;
        Group().GetPrefs(&prefs);
        prefs.pimbrel = c.shop;
        prefs.pimbrelFactures = c.automatic;
        Group().SetPrefs(prefs);
        w.SelectDisplay(kVUVGroupeComptesTresorerieDisplay, false);
        w.SelectDisplay(kVUVGroupeComptesDisplay, false);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->GetStrip()->GetItems().size(), c.controls);
    }
}

// The split as the group keeps it under the module: a divider too high comes down to 50,
// a folded summary stays folded, none leaves a third; left, the split is written back to
// the group's file and read again when the group is opened anew.
TEST_F(GroupComptesDisplay, TheSplitIsKeptInTheGroupsFile) {
    const struct {
        const char* what;
        std::vector<unsigned char> record; // as the file holds it: big-endian
        bool folded;
        int where; // -1: at the third; else the position
    } cases[] = {
        {"a divider above the least", {1, 0, 0, 0, 0, 20}, false, 50},
        {"folded", {0, 0, 0, 0, 0, 120}, true, 120},
        {"too short to hold the divider", {1, 0}, false, -1},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.SelectDisplay(1907, false);
        WriteLayout(c.record);
        w.SelectDisplay(kVUVGroupeComptesDisplay, false);
        ASSERT_NE(Shown(), nullptr);
        VUVMainWindowSplitView& split = *Shown()->GetSplitView();
        EXPECT_EQ(split.IsSubViewCollapsed(2), c.folded);
        if (c.where < 0)
            EXPECT_NEAR(split.GetDividerPosition(), split.GetHeight() / 3, 12);
        else
            EXPECT_EQ(split.GetDividerPosition(), c.where);
    }

    // Moved, left, the group closed for another and opened again.
    w.SelectDisplay(kVUVGroupeComptesDisplay, false);
    Shown()->GetSplitView()->SetPosition(1, 150);
    w.SelectDisplay(1907, false);
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    w.SelectDisplay(kVUVGroupeComptesDisplay, false);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetSplitView()->GetDividerPosition(), 150);
    EXPECT_FALSE(Shown()->GetSplitView()->IsSubViewCollapsed(2));

    // Moved and the group closed while the accounts show: the same on reopening.
    Shown()->GetSplitView()->SetPosition(1, 170);
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    w.SelectDisplay(kVUVGroupeComptesDisplay, false);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetSplitView()->GetDividerPosition(), 170);
}

// The list's place comes back with the history; Return on an account line shows that
// account in the main window, on its operations; with no line selected nothing happens.
TEST_F(GroupComptesDisplay, AnAccountOpensInTheMainWindowAndTheListComesBack) {
    VUVMainWindow& w = Open();
    VUVMainWindowGroupeComptesDisplay* display = Shown();
    ASSERT_NE(display, nullptr);
    display->GetList()->SetSelection({});
    display->DoUserOpenComptes(false);
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    EXPECT_EQ(Shown(), display);

    const short line = LineOfAnAccount(*display);
    display->GetList()->SetSelection({line});
    VUVUserComptesItem item;
    display->GetItems().GetArrayItem(uint32_t(line + 1), &item);
    short row = 0;
    ASSERT_TRUE(w.FindCompteDocumentID(item.compteID, &row));
    ASSERT_TRUE(display->GetList()->HandleKeyDown(13, 0));
    EXPECT_EQ(w.GetSelectedDocumentItem(), row);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    ASSERT_NE(w.GetCompte(), nullptr);

    // Back to the group: the accounts, the same line selected.
    w.GoBackward();
    ASSERT_NE(Shown(), nullptr);
    std::vector<short> selection;
    Shown()->GetList()->GetSelection(selection);
    EXPECT_EQ(selection, std::vector<short>{line});
}

// A currency added to the group reaches the pop-up of the display shown.
TEST_F(GroupComptesDisplay, TheCurrencyPopUpFollowsTheGroupsCurrencies) {
    Open();
    VUVMainWindowGroupeComptesDisplay* display = Shown();
    ASSERT_NE(display, nullptr);
    auto* popup = dynamic_cast<CPMenu*>(display->GetDeviseMenuControl());
    ASSERT_NE(popup, nullptr);
    const short before = popup->GetNbOfItems();
    Devise devise;
    unsigned char name[256] = {};
    stringToPString("CHF", name);
    Group().GetDevises()->AddResource(Group().GetDevises()->GetUniqueID(), name, &devise, sizeof devise, nullptr);
    display->DevisesChanged();
    EXPECT_EQ(Shown(), display);
    EXPECT_EQ(popup->GetNbOfItems(), before + 1);
}
