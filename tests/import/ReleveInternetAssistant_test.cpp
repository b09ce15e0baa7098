// The statement-download assistant of the bank data: walked forward, back and forward
// again keeping what was typed and picked, finished with a file (settings stored, the
// file read with its dates as picked), quit or cancelled with nothing stored, a format
// to pick on an account that has none, reached from the bank data's command, and what
// its first page looks like.
#include "import/VUVReleveInternetAssistantForm.h"

#include "import/VUVCompteTel.h"

#include "core/CPQuestions.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteListPrefs.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <optional>

namespace {

uint32_t Date(int year, int month, int day) {
    PlatformDateTime f{int16_t(year), int16_t(month), int16_t(day), 0, 0, 0, 0};
    return PlatformDateToSeconds(f);
}

// Files chosen from a queue (none: cancelled); every file request counted.
struct Files : CPQuestions {
    std::deque<std::optional<FSSpec>> chosen;
    int asked = 0;
    bool anyType = false;
    bool OpenFile(const PlatformFileRequest& request, FSSpec& file) override {
        ++asked;
        anyType = request.allTypes;
        if (chosen.empty() || !chosen.front()) {
            if (!chosen.empty()) chosen.pop_front();
            return false;
        }
        file = *chosen.front();
        chosen.pop_front();
        return true;
    }
};

struct ReleveInternetAssistant : HeadlessFixture {
    TempFolder folder;
    RecordingLauncher launcher;
    PlatformScopedDesktop desktop{launcher};
    Files files;
    CPScopedQuestions scoped{&files};
    MemoryCompte compte;
    VUVCompteTel* module = nullptr;
    VUVReleveInternetAssistantForm* form = nullptr;

    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Date(2026, 3, 20) + 36000);
        compte.Open();
        VUVComptePointagePrefs prefs;
        compte.GetPrefs(prefs);
        CPStrCopy(Pascal("https://ancienne.test"), prefs.url);
        CPStrCopy(Pascal("script de la banque"), prefs.script);
        compte.SetPrefs(prefs);
        module = new VUVCompteTel(compte);
        module->ICompteModule();
        FSSpec data;
        PlatformPathToSpec(folder.path + "/data", &data);
        module->SetDataFile(data);
        module->ReadData();
        module->LoadData();
        // A statement whose dates read March 5 month first, May 3 day first.
        std::ofstream(folder.path + "/releve.qif", std::ios::binary)
            << "!Type:Bank\r\nD03/05/2026\r\nT-42.00\r\nPBOULANGERIE\r\n^\r\n";
    }
    void TearDown() override {
        PlatformEventPump::Shared().RunMain();  // an assistant that quit goes
        delete module;
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    FSSpec Statement() const { return folder.Spec("releve.qif"); }
    VUVComptePointagePrefs Prefs() {
        VUVComptePointagePrefs prefs;
        compte.GetPrefs(prefs);
        return prefs;
    }
    void Start() {
        form = new VUVReleveInternetAssistantForm(*module);
        form->Start(false);
        ASSERT_EQ(form->GetCurrentPanelNumber(), kVUVReleveInternetWelcomePanel);
    }
    CPFormViewItem* Item(uint32_t id) { return form->GetCurrentPanel()->GetItemByID(id); }
    CPTextField* Field(uint32_t id) { return dynamic_cast<CPTextField*>(Item(id)); }
    std::string FieldText(uint32_t id) {
        Str255 text = {};
        Field(id)->GetText(text, 255);
        return Text(text);
    }
    void Type(uint32_t id, const char* text) { Field(id)->SetText(Pascal(text), 255, false); }
    // A click on a button or a radio button, as the user makes it.
    void Click(uint32_t id) {
        if (auto* radio = dynamic_cast<CPRadioButton*>(Item(id))) radio->GetPlatformRadioButton()->PerformClick();
        else dynamic_cast<CPButton*>(Item(id))->HandleClick();
    }
    // The assistant's window, made by the command and modal (not yet shown).
    static PlatformWindow* Assistant() {
        for (PlatformWindow* w : PlatformWindowServer::Shared().Windows())
            if (w->Title() == "T\xC3\xA9l\xC3\xA9" "chargement d'un relev\xC3\xA9") return w;
        return nullptr;
    }
    bool On(uint32_t id) { return dynamic_cast<CPControl*>(Item(id))->GetValue() != 0; }
};

// Panel items: the address 31, the login 32, the site's button 43; the formats 50 and 51.
enum : uint32_t { kURL = 31, kLogin = 32, kOpenSite = 43, kDayFirst = 50, kMonthFirst = 51 };

TEST_F(ReleveInternetAssistant, WalkedForwardBackAndFinishedStoresTheSettingsAndReadsTheFile) {
    Start();
    EXPECT_EQ(FieldText(kURL), "https://ancienne.test");
    Type(kURL, "https://banque.test/releves");
    Type(kLogin, "jdupont");
    // The site opens on what is typed, before anything is kept.
    Click(kOpenSite);
    ASSERT_EQ(launcher.runs.size(), 1u);
    EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", "https://banque.test/releves"}));
    EXPECT_EQ(Text(Prefs().url), "https://ancienne.test");

    form->GetNextButtonItem()->HandleClick();
    ASSERT_EQ(form->GetCurrentPanelNumber(), kVUVReleveInternetFormatPanel);
    Str255 title = {};
    form->GetNextButtonItem()->GetTitle(title);
    // The last page finishes, yet its button reads "Suite" as the page's text says.
    EXPECT_EQ(Text(title), "Suite");
    EXPECT_TRUE(On(kDayFirst));
    Click(kMonthFirst);
    EXPECT_FALSE(On(kDayFirst));

    // Back shows what was typed; forward again keeps the format picked.
    form->GetBackButtonItem()->HandleClick();
    ASSERT_EQ(form->GetCurrentPanelNumber(), kVUVReleveInternetWelcomePanel);
    EXPECT_EQ(FieldText(kURL), "https://banque.test/releves");
    EXPECT_EQ(FieldText(kLogin), "jdupont");
    form->GetNextButtonItem()->HandleClick();
    EXPECT_TRUE(On(kMonthFirst));
    EXPECT_EQ(Text(Prefs().url), "https://ancienne.test") << "nothing stored before the end";

    files.chosen = {Statement()};
    form->GetNextButtonItem()->HandleClick();
    EXPECT_TRUE(files.anyType) << "a statement of any type";
    EXPECT_TRUE(form->IsQuitting());
    const VUVComptePointagePrefs prefs = Prefs();
    EXPECT_EQ(Text(prefs.url), "https://banque.test/releves");
    EXPECT_EQ(Text(prefs.login), "jdupont");
    EXPECT_EQ(prefs.type, 2);
    EXPECT_EQ(Text(prefs.script), "script de la banque") << "what the assistant does not show stays";
    ASSERT_EQ(module->GetAllData().size(), 1u);
    EXPECT_EQ(module->GetAllData()[0].date, Date(2026, 3, 5)) << "dates month first";
    EXPECT_DOUBLE_EQ(module->GetAllData()[0].montant, -42.0);
}

TEST_F(ReleveInternetAssistant, QuitOrCancelledStoresNothingNotEvenTheAddress) {
    VUVComptePointagePrefs before = Prefs();
    struct Case {
        const char* what;
        int forward;    // pages gone forward before ending
        bool viaQuit;   // "Quitter", else the file dialog cancelled
    } cases[] = {
        {"quit on the first page", 0, true},
        {"quit on the second page", 1, true},
        {"the file dialog cancelled", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Type(kURL, "https://ailleurs.test");
        Type(kLogin, "intrus");
        for (int i = 0; i < c.forward; ++i) form->GetNextButtonItem()->HandleClick();
        files.chosen = {std::nullopt};
        if (c.viaQuit) form->GetQuitButtonItem()->HandleClick();
        else form->GetNextButtonItem()->HandleClick();
        EXPECT_TRUE(form->IsQuitting());
        PlatformEventPump::Shared().RunMain();
        const VUVComptePointagePrefs after = Prefs();
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
        EXPECT_TRUE(module->GetAllData().empty());
    }
    EXPECT_EQ(files.asked, 1);
}

TEST_F(ReleveInternetAssistant, AFormatMustBePickedWhenTheAccountHasNone) {
    VUVComptePointagePrefs prefs = Prefs();
    prefs.type = 1;
    compte.SetPrefs(prefs);
    Start();
    form->GetNextButtonItem()->HandleClick();
    EXPECT_FALSE(On(kDayFirst));
    EXPECT_FALSE(On(kMonthFirst));
    form->GetCurrentPanel()->SendInitEvent();
    EXPECT_FALSE(form->GetNextButtonItem()->IsEnabled());
    Click(kDayFirst);
    EXPECT_TRUE(form->GetNextButtonItem()->IsEnabled());
    files.chosen = {Statement()};
    form->GetNextButtonItem()->HandleClick();
    EXPECT_EQ(Prefs().type, 0);
    ASSERT_EQ(module->GetAllData().size(), 1u);
    EXPECT_EQ(module->GetAllData()[0].date, Date(2026, 5, 3)) << "dates day first";
}

TEST_F(ReleveInternetAssistant, TheBankDataCommandOpensItAndOptionGoesStraightToTheFile) {
    ASSERT_TRUE(module->DoCommand(kCmdTelLoadInternet));
    PlatformWindow* w = Assistant();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(files.asked, 0);
    // The first page as it is shown, and its fields named by their labels.
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/import/assistant-releve.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/import/assistant-releve-", {},
                                    message))
        << message;
    bool named = false;
    for (PlatformView* view : w->KeyViewOrder()) {
        EXPECT_FALSE(view->AccessibleInfo().name.empty()) << view->ClassName();
        named = named || view->AccessibleInfo().name == "Adresse du site";
    }
    EXPECT_TRUE(named);
    w->PerformClose();
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(Assistant(), nullptr);

    PlatformSetModifierKeys(kPlatformOptionKey);
    files.chosen = {Statement()};
    module->DoCommand(kCmdTelLoadInternet);
    PlatformSetModifierKeys(0);
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(module->GetAllData().size(), 1u);
}

} // namespace
