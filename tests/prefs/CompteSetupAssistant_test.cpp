// The account setup assistant's pages act at once: the account's settings typed on the
// settings page (scrolled to the item in hand, Tab staying in them until their end) and
// saved by "Suite", the reconciled carry-over adjusted to a typed balance, the group's table copied by name (a second copy adds nothing),
// and a payment mode linked to a cheque book and unlinked again.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "group/VUVUserPreferences.h"
#include "prefs/VUVCompteSetupAssistant.h"
#include "prefs/VUVComptePrefsPanes.h"
#include "prefs/VUVComptePrefsForms.h"
#include "platform/StoreCounters.h"
#include "prefs/VUVModelFiles.h"
#include "records/Mode.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/TestStrings.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformScrollView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

// The first pane of the kind under the pane, depth first.
template <class T> T* Find(CPPaneContainer& under) {
    for (long n = 1; n <= under.CountSubPanes(); ++n) {
        CPPane* pane = nullptr;
        if (!under.GetNthSubPane(n, &pane) || !pane) continue;
        if (auto* found = dynamic_cast<T*>(pane)) return found;
        if (T* found = Find<T>(*pane)) return found;
    }
    return nullptr;
}

// Whole inside; or, for an item wider than the area, its whole height and its start.
bool Shows(const PlatformFRect& r, const PlatformFRect& in) {
    return r.origin.y >= in.origin.y && r.origin.y + r.size.height <= in.origin.y + in.size.height &&
           r.origin.x >= in.origin.x &&
           (r.origin.x + r.size.width <= in.origin.x + in.size.width || r.size.width > in.size.width / 2);
}

bool Inside(const PlatformFRect& r, const PlatformFRect& in) {
    return r.origin.x >= in.origin.x && r.origin.y >= in.origin.y &&
           r.origin.x + r.size.width <= in.origin.x + in.size.width &&
           r.origin.y + r.size.height <= in.origin.y + in.size.height;
}

bool Holds(const PlatformView* outer, const PlatformView* view) {
    for (const PlatformView* v = view; v; v = v->Superview())
        if (v == outer) return true;
    return false;
}

// Which record lists were shown, by title and set.
struct ShownLists : CPQuestions {
    void ShowRecords(const unsigned char* title, CPResourceSet& set, PlatformPoint&) override {
        shown.emplace_back(Text(title), &set);
    }
    std::vector<std::pair<std::string, CPResourceSet*>> shown;
};

class CompteSetup : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        form = new VUVCompteSetupAssistantForm(*app, *compte);
        form->Start(false);
    }
    void TearDown() override {
        if (form) form->DoQuit(false);
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    void GoTo(short panel) {
        while (form->GetCurrentPanelNumber() < panel)
            form->GetNextButtonItem()->HandleClick();
    }
    void Press(uint32_t id) {
        auto* button = dynamic_cast<CPAssistantFormButton*>(form->GetCurrentPanel()->GetItemByID(id));
        ASSERT_NE(button, nullptr);
        button->HandleClick();
    }
    VUVCompte* compte = nullptr;
    VUVCompteSetupAssistantForm* form = nullptr;
};

TEST_F(CompteSetup, TheSettingsPageShowsTheFocusAndSavesWhatIsTypedOnSuite) {
    GoTo(2);
    CPAssistantFormPanel* panel = form->GetCurrentPanel();
    auto* flat = Find<VUVComptePrefsFlatFormView>(*panel);
    ASSERT_NE(flat, nullptr);
    PlatformWindow* window = form->GetWindow() ? form->GetWindow()->GetCocoaWindow() : nullptr;
    ASSERT_NE(window, nullptr);
    PlatformView* area = flat->GetCocoaView();
    while (area && !dynamic_cast<PlatformScrollView*>(area)) area = area->Superview();
    ASSERT_NE(area, nullptr);
    // The page holds the scroll view, the settings do not fit in it.
    EXPECT_TRUE(Inside(area->FrameInWindow(), panel->GetCocoaView()->FrameInWindow()));
    EXPECT_GT(flat->GetHeight(), area->Frame().size.height);
    const auto shown = [&](PlatformView* v) {
        PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 12, PlatformRunLoopMode::Default);
        return Shows(v->FrameInWindow(), area->FrameInWindow());
    };

    // The first field has the focus; Tab walks every item of the settings, each scrolled
    // into sight, before it reaches the page's own buttons.
    ASSERT_TRUE(Holds(area, window->FirstResponder()));
    int visited = 0;
    while (Holds(area, window->FirstResponder()) && visited < 400) {
        EXPECT_TRUE(shown(window->FirstResponder())) << "item " << visited;
        ASSERT_TRUE(window->SelectNextKeyView());
        ++visited;
    }
    EXPECT_GT(visited, 30);
    EXPECT_EQ(window->FirstResponder(), form->GetQuitButtonItem()->GetCocoaView());

    auto* bankItem = dynamic_cast<CPFormViewSubForm*>(flat->GetBox(2)->GetNthItem(1));
    ASSERT_NE(bankItem, nullptr);
    auto* bank = dynamic_cast<VUVComptePrefsBanqueFlatFormView*>(bankItem->GetSubForm());
    ASSERT_NE(bank, nullptr);
    std::string mac;
    PlatformUTF8ToMacRoman("Crédit Municipal", mac);
    bank->GetField(0)->SetText(Pascal(mac), -1, false);
    bank->GetField(0)->HandleTextChanged(nullptr);
    form->GetNextButtonItem()->HandleClick();
    EXPECT_EQ(form->GetCurrentPanelNumber(), 3);
    VUVCompteBanqueInfos infos;
    compte->GetBanqueInfos(&infos);
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(infos.banque)), "Crédit Municipal");
}

TEST_F(CompteSetup, TheReconciledCarryOverMakesTheTypedBalance) {
    compte->SetReportValues(MontantSet(10, 20, 100));
    GoTo(3);
    ui.textAnswers.push_back("250");
    Press(45);
    MontantSet report;
    compte->GetReportValues(&report);
    EXPECT_NEAR(report.pointe, 250, 1e-9);
    EXPECT_NEAR(report.prevu, 10, 1e-9);
    EXPECT_NEAR(report.engage, 20, 1e-9);
    // Not a number: told, nothing changes.
    ui.textAnswers.push_back("beaucoup");
    Press(45);
    compte->GetReportValues(&report);
    EXPECT_NEAR(report.pointe, 250, 1e-9);
    EXPECT_EQ(ui.requests.back().message.listId, 258);
}

TEST_F(CompteSetup, TheGroupsCategoriesAreCopiedByNameOnce) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVCategorieDataStructure d(group->GetCategories());
    VUVReadModelTable("Nom\tType\nLoyer\t1\nSalaire\t2\n", *group->GetCategories(), d);
    GoTo(4);
    auto* fromGroup = dynamic_cast<CPAssistantFormRadioBtn*>(form->GetCurrentPanel()->GetItemByID(51));
    fromGroup->SetOn(true);
    form->GetCurrentPanel()->SendInitEvent();
    const short before = compte->GetCategories()->GetResourcesCount();
    PlatformResetStoreCounters();
    Press(44);
    // The copy reaches the account's file in one durable write.
    const PlatformStoreCounters written = PlatformGetStoreCounters();
    EXPECT_LE(written.syncs + written.skippedSyncs, 2u);
    const short after = compte->GetCategories()->GetResourcesCount();
    EXPECT_TRUE(compte->GetCategories()->ResourceExists(Pascal("Loyer")));
    Press(44);
    EXPECT_EQ(compte->GetCategories()->GetResourcesCount(), after);
    EXPECT_GE(after, before);
}

// Without a models folder a table page offers only the group's table and says why.
TEST_F(CompteSetup, WithoutModelsOnlyTheGroupsTableIsOffered) {
    struct Page {
        std::vector<CPAssistantFormRadioBtn*> radios;
        std::vector<std::string> texts;
    };
    auto page = [this] {
        Page p;
        CPAssistantFormPanel* panel = form->GetCurrentPanel();
        for (long n = 1; n <= panel->CountItems(); ++n) {
            CPFormViewItem* item = panel->GetNthItem(n);
            if (auto* radio = dynamic_cast<CPAssistantFormRadioBtn*>(item)) p.radios.push_back(radio);
            if (auto* text = dynamic_cast<CPAssistantFormStaticText*>(item)) {
                Str255 title = {};
                text->GetTitle(title);
                p.texts.push_back(PlatformMacRomanToUTF8(Text(title)));
            }
        }
        return p;
    };
    GoTo(4);
    Page without = page();
    ASSERT_EQ(without.radios.size(), 2u);
    EXPECT_FALSE(without.radios[0]->IsEnabled());
    EXPECT_FALSE(without.radios[0]->IsOn());
    EXPECT_TRUE(without.radios[1]->IsOn());
    const std::string missing = "Le dossier des modèles « Catégories » est introuvable : aucun modèle n’est proposé.";
    EXPECT_EQ(std::count(without.texts.begin(), without.texts.end(), missing), 1) << without.texts.size();
    form->GetCurrentPanel()->SendInitEvent();
    auto* add = dynamic_cast<CPAssistantFormButton*>(form->GetCurrentPanel()->GetItemByID(44));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->IsEnabled()); // from the group
}

// "Voir…" on the table pages shows the group's table of the page, titled with its name.
TEST_F(CompteSetup, VoirShowsTheGroupsTableOfThePage) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    ShownLists lists;
    CPScopedQuestions scoped(&lists);
    struct Page {
        short number;
        CPResourceSet* set;
        const char* title; // when the table has no name of its own
    };
    const Page pages[] = {{4, group->GetCategories(), ""}, {5, group->GetAffectations(), ""},
                          {6, group->GetTiers(), "Tiers"}, {7, group->GetAffaires(), "Affaires"},
                          {8, group->GetTVAs(), "Taux de TVA"}, {10, group->GetModes(), ""}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        GoTo(page.number);
        Press(43);
        ASSERT_FALSE(lists.shown.empty());
        EXPECT_EQ(lists.shown.back().second, page.set);
        Str255 name = {};
        page.set->GetResourceSetName(name);
        EXPECT_EQ(lists.shown.back().first, name[0] ? Text(name) : std::string(page.title));
        EXPECT_FALSE(lists.shown.back().first.empty());
    }
    EXPECT_EQ(lists.shown.size(), 6u);
}

TEST_F(CompteSetup, AModeTakesItsNumbersFromTheChosenChequeBook) {
    CPResourceSet* chequiers = compte->GetChequiers();
    std::vector<char> record(chequiers->GetDefaultSize() ? chequiers->GetDefaultSize() : 1, 0);
    const short chequierId = chequiers->GetUniqueID();
    chequiers->GetDefaultResource(chequierId, record.data());
    chequiers->AddResource(chequierId, Pascal("Carnet 1"), record.data(), uint32_t(record.size()), nullptr);
    VUVModeDataStructure d(compte->GetModes(), chequiers);
    VUVReadModelTable("Nom\nCheque\n", *compte->GetModes(), d);
    GoTo(11);
    auto* panel = form->GetCurrentPanel();
    auto* modes = dynamic_cast<CPAssistantFormList*>(panel->GetItemByID(80));
    auto* books = dynamic_cast<CPAssistantFormList*>(panel->GetItemByID(81));
    ASSERT_GT(modes->GetNbOfRows(), 0);
    modes->SelectOneRow(0);
    panel->SendInitEvent();
    EXPECT_FALSE(dynamic_cast<CPAssistantFormButton*>(panel->GetItemByID(43))->IsEnabled());
    books->SelectOneRow(0);
    panel->SendInitEvent();
    Press(43);
    const short modeId = compte->GetModes()->GetNthResource(1, true);
    ASSERT_NE(modeId, 0);
    Mode mode;
    compte->GetModes()->GetResource(modeId, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, chequierId);
    EXPECT_EQ(mode.askForChequier, 0);
    Press(44);
    compte->GetModes()->GetResource(modeId, &mode, sizeof mode);
    EXPECT_EQ(mode.chequierID, 0);
    EXPECT_EQ(mode.askForChequier, 1);
}

} // namespace
