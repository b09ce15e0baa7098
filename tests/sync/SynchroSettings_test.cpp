// The group settings' synchronisation tab and the shared counters dialog: switching on
// writes the setup file and starts the synchroniser, channels are added, renamed,
// given a folder and deleted, the station number stays within what journal names
// hold, the enabling rules, a shared counters file made then reverted, and counters
// written by the dialog whatever the settings do next.
#include "account/VUVDocumentHooks.h"
#include "app/VUV3UserPreferences.h"
#include "app/VUVWebSite.h"
#include "core/CPString.h"
#include "script/CPWebAccess.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "group/VUVUserSynchroHooks.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/settings/VUVUserPrefsSynchroFormView.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kSynchroPage = 8;

template <class T> T V(T v) {
    return v;
}

std::string Item(CPPopUpButton& menu, short n) {
    Str255 text = {};
    menu.GetItem(n, text);
    return Text(text);
}

class SynchroSettings : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
        // The synchroniser the group starts when the tab switches synchronisation on.
        VUVInstallSyncJournal();
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Postes"));
        group->IUserPreferences(true, true, false, false);
    }
    void TearDown() override {
        if (dialog) Command(kCPFormCancelCommand);
        if (group->IsSynchronisationActive()) group->StopSynchronisation();
        group.reset();
        gDocumentHooks.userSynchro = nullptr;
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    VUVUserPrefsSynchroFormView& Open() {
        dialog = new VUVUserPrefsTabFormDialog(*group, &pane, nullptr);
        dialog->GetForm()->GetTab()->SelectTabItem(kSynchroPage);
        return *static_cast<CPFormViewSubForm_T<VUVUserPreferences, VUVUserPrefsSynchroFormView>*>(
                    dialog->GetForm()->GetPanel(kSynchroPage))
                    ->GetForm();
    }
    void Command(uint32_t command) {
        dialog->DoCommand(command);
        if (dialog->IsClosing()) {
            dialog = nullptr;
            PlatformEventPump::Shared().RunMain();
        }
    }
    static void Event(VUVUserPrefsSynchroFormView& tab, CPFormViewItem* item, CPFormViewEvent event) {
        tab.HandleItemEvent(&tab, item, event);
    }
    static void SwitchOn(VUVUserPrefsSynchroFormView& tab, CPFormViewRadioButton* method) {
        tab.GetOn()->SetValue(1);
        Event(tab, tab.GetOn(), kCPFormValueChanged);
        if (method) {
            method->SetValue(1);
            Event(tab, method, kCPFormValueChanged);
        }
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.push_back(PlatformMacRomanToUTF8(r.message.text));
        return out;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPrefsTabFormDialog* dialog = nullptr;
    short pane = 0;
};

TEST_F(SynchroSettings, SwitchedOnWithChannelsAddedRenamedAndDeleted) {
    VUVUserPrefsSynchroFormView& tab = Open();
    // Off and without a setup file: nothing said.
    EXPECT_TRUE(Alerts().empty());
    SwitchOn(tab, nullptr);
    std::filesystem::create_directory(dir.Path("Partage"));
    ui.chooseFolderAnswers.push_back(dir.Spec("Partage"));

    tab.GetAdd()->HandleClick();
    EXPECT_EQ(Item(*tab.GetChannelMenu(), 1), "Poste 2");
    tab.GetChooseFolder()->HandleClick();
    tab.GetAdd()->HandleClick();
    ASSERT_EQ(tab.GetChannels().GetNumItems(), 2u);
    EXPECT_EQ(tab.GetCurrentChannel(), 2);
    EXPECT_EQ(Item(*tab.GetChannelMenu(), 2), "Poste 3");
    VUVProSynchroChannelInfos second;
    tab.GetChannels().GetArrayItem(2, second);
    // The folder of the channel shown before.
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(second.dossier)), dir.Path("Partage"));

    // Renamed as typed: the menu and the box's title follow each keystroke.
    tab.GetName()->SetText(Pascal("Bureau"), 255, false);
    Event(tab, tab.GetName(), kCPFormTextChanged);
    EXPECT_EQ(Item(*tab.GetChannelMenu(), 2), "Bureau");
    tab.GetReceiveOnly()->SetValue(1);

    // Back to the first one, which is then deleted.
    tab.GetChannelMenu()->SetValue(1);
    Event(tab, tab.GetChannelMenu(), kCPFormValueChanged);
    Str255 shown = {};
    tab.GetName()->GetText(shown, 255);
    EXPECT_EQ(Text(shown), "Poste 2");
    tab.GetDelete()->HandleClick();
    ASSERT_EQ(tab.GetChannels().GetNumItems(), 1u);

    // Journals name the station in two digits.
    tab.GetStation()->SetLong(100);
    EXPECT_FALSE(dialog->GetForm()->IsValid());
    tab.GetStation()->SetLong(99);
    EXPECT_TRUE(dialog->GetForm()->IsValid());
    Command(kCPFormOKCommand);
    ASSERT_EQ(dialog, nullptr);

    VUVUserSynchroPrefs stored;
    group->GetPrefs(&stored);
    EXPECT_TRUE(V(stored.on));
    EXPECT_TRUE(group->IsSynchronisationActive());
    EXPECT_TRUE(dir.Has("Synchronisation/Synchronisation.xml"));
    int32_t station = 0, next = 0;
    CPArray_T<VUVProSynchroChannelInfos> channels;
    Str255 error = {};
    ASSERT_TRUE(group->ReadSynchronisationSetup(false, &station, &next, &channels, error));
    EXPECT_EQ(station, 99);
    ASSERT_EQ(channels.GetNumItems(), 1u);
    VUVProSynchroChannelInfos kept;
    channels.GetArrayItem(1, kept);
    EXPECT_EQ(Text(kept.nom), "Bureau");
    EXPECT_EQ(V(kept.numero), 3);
    EXPECT_TRUE(V(kept.lecture));
    EXPECT_EQ(V(kept.methode), 1);
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(kept.dossier)), dir.Path("Partage"));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(SynchroSettings, EnablingRules) {
    struct Row {
        const char* name;
        bool on;
        int method; // 0 local, 1 shared file, 2 online
        bool channel;
        bool methods, create, editShared, online, folder;
    };
    const Row rows[] = {
        {"off", false, 1, true, false, false, false, false, false},
        {"on, local", true, 0, false, true, false, false, false, false},
        {"on, shared file without one", true, 1, false, true, true, false, false, false},
        {"on, online", true, 2, false, true, false, false, true, false},
        {"on, with a channel", true, 0, true, true, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VUVUserPrefsSynchroFormView& tab = Open();
        CPFormViewRadioButton* methods[] = {tab.GetLocal(), tab.GetShared(), tab.GetOnline()};
        SwitchOn(tab, methods[row.method]);
        if (row.channel) tab.GetAdd()->HandleClick();
        if (!row.on) {
            tab.GetOn()->SetValue(0);
            Event(tab, tab.GetOn(), kCPFormValueChanged);
        }
        EXPECT_EQ(tab.GetShared()->IsEnabled(), row.methods);
        EXPECT_EQ(tab.GetAdd()->IsEnabled(), row.methods);
        EXPECT_EQ(tab.GetChannelMenu()->IsEnabled(), row.methods);
        EXPECT_EQ(tab.GetCreate()->IsEnabled(), row.create);
        EXPECT_EQ(tab.GetChoose()->IsEnabled(), row.create);
        EXPECT_EQ(tab.GetEditShared()->IsEnabled(), row.editShared);
        EXPECT_EQ(tab.GetNewKey()->IsEnabled(), row.online);
        EXPECT_EQ(tab.GetEditOnline()->IsEnabled(), row.online);
        EXPECT_EQ(tab.GetChooseFolder()->IsEnabled(), row.folder);
        // Never disabled.
        EXPECT_TRUE(tab.GetKey()->IsEnabled());
        EXPECT_TRUE(tab.GetStation()->IsEnabled());
        Command(kCPFormCancelCommand);
    }
}

TEST_F(SynchroSettings, ASharedFileMadeThenRevertedLeavesItsFile) {
    VUVUserPrefsSynchroFormView& tab = Open();
    SwitchOn(tab, tab.GetShared());
    ui.saveFileAnswers.push_back(dir.Spec("Compteurs.txt"));
    tab.GetCreate()->HandleClick();
    const short made = tab.GetSharedFileInUse();
    ASSERT_NE(made, 0);
    EXPECT_TRUE(group->SharedFilePiecesNoExists(made));
    EXPECT_TRUE(tab.GetEditShared()->IsEnabled());
    tab.RevertData();
    EXPECT_EQ(tab.GetSharedFileInUse(), 0);
    EXPECT_FALSE(group->SharedFilePiecesNoExists(made));
    EXPECT_TRUE(dir.Has("Compteurs.txt"));
}

TEST_F(SynchroSettings, CountersDialogWritesAtOKWhateverTheSettingsDo) {
    VUVUserPrefsSynchroFormView& tab = Open();
    SwitchOn(tab, tab.GetShared());
    ui.saveFileAnswers.push_back(dir.Spec("Compteurs.txt"));
    tab.GetCreate()->HandleClick();
    ASSERT_NE(tab.GetSharedFileInUse(), 0);

    auto* counters = new VUVCompteurPiecesDialog(VUVModuleSupervisor(), Pascal("Numéros").b, tab,
                                                 kVUVCompteurPiecesSharedFile, {12, 3, 45});
    EXPECT_EQ(counters->GetField(1)->GetLong(), 12);
    EXPECT_EQ(counters->GetField(2)->GetLong(), 3);
    EXPECT_EQ(counters->GetField(3)->GetLong(), 45);
    EXPECT_TRUE(counters->GetOK()->IsEnabled());
    // An empty field or 0 keeps OK off.
    for (const char* bad : {"", "0"}) {
        counters->GetField(2)->SetText(Pascal(bad), 255, false);
        counters->HandleItemEvent(counters->GetForm(), counters->GetField(2), kCPFormTextChanged);
        EXPECT_FALSE(counters->GetOK()->IsEnabled()) << bad;
        counters->DoCommand(kCPFormOKCommand);
        EXPECT_FALSE(counters->IsClosing());
    }
    counters->DoCommand(kCPFormDefaultCommand);
    EXPECT_EQ(counters->GetField(1)->GetLong(), 1);
    EXPECT_EQ(counters->GetField(2)->GetLong(), 1);
    EXPECT_EQ(counters->GetField(3)->GetLong(), 1);
    counters->GetField(3)->SetLong(46);
    counters->HandleItemEvent(counters->GetForm(), counters->GetField(3), kCPFormTextChanged);
    counters->DoCommand(kCPFormOKCommand);
    // Closed; deleted once the settings' own modal loop ends.
    EXPECT_TRUE(counters->IsClosing());

    const short file = tab.GetSharedFileInUse();
    Command(kCPFormCancelCommand);
    long devis = 0, bl = 0, facture = 0;
    // The reference goes with the cancelled settings; the file holds the counters.
    FSSpec spec = dir.Spec("Compteurs.txt");
    short again = 0;
    ASSERT_TRUE(group->ChooseSharedFilePiecesNo(spec, file, &again));
    ASSERT_TRUE(group->GetSharedFilePiecesNo(again, &devis, &bl, &facture));
    EXPECT_EQ(devis, 1);
    EXPECT_EQ(bl, 1);
    EXPECT_EQ(facture, 46);
}

// The online counters against a site on this computer: a new code, the counters read
// for "Éditer", and the dialog's OK written under the code typed at that moment.
TEST_F(SynchroSettings, OnlineCountersAgainstTheLocalService) {
    std::map<std::string, std::string> answers = {
        {"synchroPiecesKEY", "KEY\tk-42\r"},
        {"synchroPiecesGET", "ACK\tYES\rVALUES\t3;8;15\r"},
        {"synchroPiecesSET", "ACK\tYES\r"},
    };
    LocalHttpServer server([&](const std::string& target) {
        const size_t at = target.find("query=") + 6;
        return LocalHttpServer::Answer{200, answers[target.substr(at, target.find('&', at) - at)], ""};
    });
    CPSetInternetProbeHost("127.0.0.1");
    VUVSetWebSiteHost(server.Base());
    // The application's container asks the site.
    FakeContainer container;

    VUVUserPrefsSynchroFormView& tab = Open();
    SwitchOn(tab, tab.GetOnline());
    tab.GetNewKey()->HandleClick();
    Str255 key = {};
    tab.GetKey()->GetText(key, 255);
    EXPECT_EQ(Text(key), "k-42");
    // A refusal of the read is said and opens nothing.
    answers["synchroPiecesGET"] = "ACK\tNO\r";
    tab.GetEditOnline()->HandleClick();
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Désolé, impossible d'obtenir les compteurs en ligne !"});

    auto* counters = new VUVCompteurPiecesDialog(VUVModuleSupervisor(), CPString("Numeros"), tab,
                                                 kVUVCompteurPiecesOnline, {3, 8, 15});
    tab.GetKey()->SetText(Pascal("k-43"), 255, false);
    counters->GetField(1)->SetLong(4);
    counters->DoCommand(kCPFormOKCommand);
    EXPECT_TRUE(counters->IsClosing());
    Command(kCPFormCancelCommand);
    const std::vector<std::string> targets = server.Targets();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back().substr(targets.back().find("&key=")), "&key=k-43&values=4%3B8%3B15");
    CPSetInternetProbeHost("");
    VUVSetWebSiteHost("");
}

// A damaged setup file: the reader's message, and saving the tab does not replace it.
TEST_F(SynchroSettings, ADamagedSetupFileIsShownAndKept) {
    VUVUserSynchroPrefs prefs;
    prefs.on = 1;
    group->SetPrefs(prefs);
    std::filesystem::create_directory(dir.Path("Synchronisation"));
    const std::string damaged = "<synchronisation><poste numero=";
    dir.Write("Synchronisation/Synchronisation.xml", damaged);
    VUVUserPrefsSynchroFormView& tab = Open();
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(tab.GetChannels().GetNumItems(), 0u);
    tab.GetKey()->SetText(Pascal("k-1"), 255, false);
    Command(kCPFormOKCommand);
    ASSERT_EQ(dialog, nullptr);
    EXPECT_EQ(dir.Read("Synchronisation/Synchronisation.xml"), damaged);
}

bool Looks(CPWindow& window, const std::string& name, std::string& message) {
    PlatformWindow* w = window.GetCocoaWindow();
    if (!w) return false;
    w->Display();
    return PlatformCheckGolden(w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/sync/" + name + ".png",
                               std::string(KAMBRIO_BINARY_DIR) + "/golden-output/sync/" + name + "-", {}, message);
}

TEST_F(SynchroSettings, FieldsAreNamedAndTheTabAndCountersLookRight) {
    VUVUserPrefsSynchroFormView& tab = Open();
    SwitchOn(tab, tab.GetOnline());
    tab.GetKey()->SetText(Pascal("AB12CD"), 255, false);
    tab.GetAdd()->HandleClick();
    EXPECT_EQ(tab.GetName()->GetPlatformTextField()->AccessibleInfo().name, "Nom du poste distant");
    EXPECT_EQ(tab.GetKey()->GetPlatformTextField()->AccessibleInfo().name, "Code du compteur en ligne");
    EXPECT_EQ(tab.GetChannelMenu()->GetPlatformPopUpButton()->AccessibleInfo().name, "Synchronisations");
    std::string message;
    EXPECT_TRUE(Looks(*dialog->GetWindow(), "synchronisation", message)) << message;

    auto* counters = new VUVCompteurPiecesDialog(VUVModuleSupervisor(), CPString("Numeros de pieces (reseau)"), tab,
                                                 kVUVCompteurPiecesOnline, {12, 3, 45});
    EXPECT_EQ(counters->GetField(1)->GetPlatformTextField()->AccessibleInfo().name, "Prochain numéro de devis");
    EXPECT_TRUE(Looks(*counters->GetWindow(), "compteurs-pieces", message)) << message;
    counters->DoCommand(kCPFormCancelCommand);
}

} // namespace
