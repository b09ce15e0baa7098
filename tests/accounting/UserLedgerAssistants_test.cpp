// The assistants of the trial balance, the ledger and the journals: the default period,
// what the information panel stores when the user goes on, the opening-balances file
// made once with its title record and handed to the desktop, and the owner told once.
#include "accounting/VUVUserLedgerAssistants.h"

#include "accounting/VUVAssistantPanel.h"
#include "accounting/VUVUserLedgers.h"
#include "accounting/VUVUserReportAssistants.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/UserInteraction.h"
#include "platform/toolbox/PlatformPrinting.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewFields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Date(int day, int month, int year) { return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year)); }

struct Owner : CPDialogOwner_T<VUVExportComptableInfos> {
    struct Closed {
        long id;
        VUVExportComptableInfos settings;
        bool ok;
    };
    std::vector<Closed> closed;
    void DialogClosed(long id, const VUVExportComptableInfos& settings, bool ok) override {
        closed.push_back({id, settings, ok});
    }
};

template <class T> std::vector<T*> ItemsOf(CPAssistantFormPanel* panel) {
    std::vector<T*> items;
    for (long n = 1; n <= panel->CountItems(); ++n)
        if (auto* item = dynamic_cast<T*>(panel->GetNthItem(n))) items.push_back(item);
    return items;
}

class LedgerAssistants : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Date(15, 3, 2025));
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
    }
    void TearDown() override {
        group.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    CPPlateformWindowOwnerSupervisor supervisor;
};

// The panels' order: on to the next, the last finishing (-1), back to the one before;
// the first has none before it and a number out of the order goes nowhere.
TEST(AssistantPanelOrder, GoesOnAndBackInItsOrder) {
    struct Case {
        short from;
        bool next;
        bool moves;
        short to;
    };
    const Case cases[] = {{3, true, true, 7},   {7, true, true, -1}, {7, false, true, 3},
                          {3, false, false, 3}, {5, true, false, 5}, {5, false, false, 5}};
    for (const Case& c : cases) {
        short number = c.from;
        const bool moved = c.next ? VUVNextPanel({3, 7}, &number) : VUVPreviousPanel({3, 7}, &number);
        EXPECT_EQ(moved, c.moves) << c.from << (c.next ? " on" : " back");
        EXPECT_EQ(number, c.to) << c.from << (c.next ? " on" : " back");
    }
}

TEST_F(LedgerAssistants, PanelsStoreWhatTheUserGoesOnWithAndTheFileIsMadeOnce) {
    VUVExportComptableInfos saved(true);
    saved.exportFrom = saved.exportUpto = 0;
    saved.whichComptes = 2;
    group->SetPrefs(saved);
    Owner owner;
    auto* form = new VUVUserBalanceAssistantForm(group.get(), &owner, 7, supervisor);
    form->Start(false);
    // Both dates 0: the previous calendar year.
    EXPECT_EQ(uint32_t(form->GetSettings().exportFrom), Date(1, 1, 2024));
    EXPECT_EQ(uint32_t(form->GetSettings().exportUpto), Date(31, 12, 2024));
    EXPECT_EQ(form->GetSettings().whichComptes, 2);

    CPAssistantFormPanel* infos = form->GetCurrentPanel();
    ASSERT_NE(infos, nullptr);
    auto dates = ItemsOf<CPAssistantFormDateEditText>(infos);
    ASSERT_EQ(dates.size(), 2u);
    dates[0]->SetDate(Date(1, 7, 2024));
    auto fields = ItemsOf<CPAssistantFormEditText>(infos);
    ASSERT_EQ(fields.size(), 6u); // four journal codes, then the two accounts
    fields[0]->SetText(Pascal("ACHATS"), 255, false);
    fields[4]->SetText(Pascal("41100000000000999"), 255, false);
    // Nothing is stored before the user goes on.
    EXPECT_EQ(uint32_t(form->GetSettings().exportFrom), Date(1, 1, 2024));
    infos->DoCommand(kCPAssistantNextButton);
    const VUVExportComptableInfos& s = form->GetSettings();
    EXPECT_EQ(uint32_t(s.exportFrom), Date(1, 7, 2024));
    EXPECT_EQ(s.whichComptes, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.journalAchat + 1), s.journalAchat[0]), "ACHA");
    EXPECT_EQ(s.compteClient.numero[0], 14);
    ASSERT_EQ(form->GetCurrentPanelNumber(), kVUVLedgerANouveauxPanel);

    // The file buttons work once the file method is chosen: the file of the new start.
    CPAssistantFormPanel* panel = form->GetCurrentPanel();
    auto radios = ItemsOf<CPAssistantFormRadioBtn>(panel);
    auto buttons = ItemsOf<CPAssistantFormButton>(panel);
    ASSERT_EQ(radios.size(), 2u);
    ASSERT_GE(buttons.size(), 2u);
    FSSpec file;
    ASSERT_TRUE(group->GetANouveauxFile(Date(1, 7, 2024), &file));
    const std::string path = PlatformSpecPath(file);
    RecordingLauncher desktop;
    {
        PlatformScopedDesktop scoped(desktop);
        panel->HandleItemEvent(panel, buttons[0], kCPFormButtonClicked);
        EXPECT_FALSE(std::ifstream(path).good()) << "computed openings: the buttons do nothing";
        radios[1]->SetOn(true);
        radios[0]->SetOn(false);
        panel->HandleItemEvent(panel, radios[1], kCPFormValueChanged);
        panel->HandleItemEvent(panel, buttons[0], kCPFormButtonClicked);
        std::ofstream(path, std::ios::app) << "512000\tBanque\t10\t\r";
        panel->HandleItemEvent(panel, buttons[0], kCPFormButtonClicked);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, VUVANouveauxTitle() + "512000\tBanque\t10\t\r") << "made once, never rewritten";
    ASSERT_EQ(desktop.runs.size(), 2u);
    EXPECT_EQ(desktop.runs[0], (std::vector<std::string>{"xdg-open", path}));

    // Finishing hands the settings back once, after the assistant closed.
    panel->DoCommand(kCPAssistantNextButton);
    ASSERT_EQ(owner.closed.size(), 1u);
    EXPECT_EQ(owner.closed[0].id, 7);
    EXPECT_TRUE(owner.closed[0].ok);
    EXPECT_EQ(owner.closed[0].settings.aNouveaux, 1);
    EXPECT_EQ(uint32_t(owner.closed[0].settings.exportFrom), Date(1, 7, 2024));
    PlatformEventPump::Shared().RunMain();
}

// Giving up still hands the settings back, marked not confirmed, once.
TEST_F(LedgerAssistants, GivingUpTellsTheOwnerOnce) {
    Owner owner;
    auto* form = new VUVUserJournauxComptablesAssistantForm(group.get(), &owner, 3, supervisor);
    form->Start(false);
    form->GetQuitButtonItem()->HandleClick();
    PlatformEventPump::Shared().RunMain();
    ASSERT_EQ(owner.closed.size(), 1u);
    EXPECT_EQ(owner.closed[0].id, 3);
    EXPECT_FALSE(owner.closed[0].ok);
}

} // namespace

// The group's VAT report for given settings: the page setup first (cancelled, nothing is
// shown), then the report's preview in its own window.
TEST_F(LedgerAssistants, TheGroupPreviewsTheVATReportAfterItsPageSetup) {
    VUVInstallReportCommands();
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    KMBTVAReportInfos settings;
    settings.debut = Date(1, 5, 2024);
    settings.fin = Date(31, 5, 2024);
    settings.whichComptes = 1;
    ui.pageSetupAnswers = {std::nullopt};
    EXPECT_FALSE(group->DoUserTVAReport(settings));
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Aperçu de Justification de la TVA"), nullptr);
    ui.pageSetupAnswers = {PlatformPageSetupChoice{"A4", kPlatformLandscape}};
    EXPECT_TRUE(group->DoUserTVAReport(settings));
    PlatformWindow* window = PlatformWindowServer::Shared().FindByTitle("Aperçu de Justification de la TVA");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    KMBTVAReportInfos kept;
    group->GetPrefs(&kept);
    EXPECT_EQ(uint32_t(kept.debut), Date(1, 5, 2024));
    EXPECT_EQ(uint32_t(kept.fin), Date(31, 5, 2024));
}
