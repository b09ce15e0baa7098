// The version-5 group: its settings record, its tables in the file's record store,
// another process's settings, and what has no version-5 form.
#include "account/VUVDocumentHooks.h"
#include "group/KMBSDBUserPreferences.h"
#include "group/VUVUserModuleWindows.h"

#include "core/CPString.h"
#include "database/CPSimpleDBErrors.h"
#include "database/CPSimpleDBEventFile.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Facture.h"
#include "tests/support/FakeSystemStores.h"
#include "tests/support/TestStrings.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

template <class T> T Val(T v) { return v; }

struct KMBSDBGroupTest : ::testing::Test {
    KMBSDBGroupTest() : scoped(ui) {
        PlatformSetTestClock(3900000000u);
        spec = folder.Spec("Groupe5");
    }
    ~KMBSDBGroupTest() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<KMBSDBUserPreferences> Open(bool create = false) {
        auto group = std::make_unique<KMBSDBUserPreferences>(spec);
        group->IUserPreferences(create, create, false, false);
        return group;
    }
    uint32_t SettingsRecords() {
        CPSimpleDBFile file(spec);
        file.Open(1, false, true);
        CPSimpleDBSession session(file);
        CPSimpleDBDataIterator it(session, kKMBSDBUserInfosType);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0, count = 0;
        while (it.Next(&info, &refnum)) ++count;
        return count;
    }

    uint32_t FileEventID() {
        CPSimpleDBFile file(spec);
        file.Open(1, false, true);
        return file.GetEventID();
    }

    TempFolder folder;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

TEST_F(KMBSDBGroupTest, TheSettingsRecordIsWrittenOnceAndReadBack) {
    auto group = Open(true);
    EXPECT_EQ(SettingsRecords(), 0u);
    group->SavePreferences();
    EXPECT_EQ(SettingsRecords(), 1u);
    VUVProUserPrefs prefs = group->GetProUserPrefs();
    prefs.decimales = 3;
    prefs.historiqueDate = 12345;
    group->SetPreferences(prefs);
    group->GetCategories()->WriteResource(7, CPString("Voyages"), "cat", 3);
    group->SetPassword(CPString("motdepasse"));
    group.reset(); // the closing saves
    EXPECT_EQ(SettingsRecords(), 1u);
    ui.passwordAnswers = {"motdepasse"};
    group = Open();
    EXPECT_EQ(Val(group->GetProUserPrefs().decimales), 3);
    EXPECT_EQ(group->GetHistoriqueDate(), 12345u);
    char bytes[3];
    ASSERT_TRUE(group->GetCategories()->ReadResource(7, bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "cat");
    unsigned char password[256];
    ASSERT_TRUE(group->GetPassword(password));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "motdepasse");
}

// A group whose event log was cut (short of the file's changes, torn, or lost) opens for
// writing only once the log is made again from the data file, which the person is asked
// first: no opens the group read-only, says so, and leaves both files byte for byte as
// they were; yes opens the group with its data and the cut log set aside, it takes
// changes, and the next opening asks nothing.
TEST_F(KMBSDBGroupTest, ACutLogIsMadeAgainFromTheDataFileWhenThePersonSaysYes) {
    using Cut = std::function<void(const std::string& log, const std::string& early)>;
    struct Case {
        const char* name;
        Cut cut;
        short question;
    };
    const std::vector<Case> cases = {
        {"Court", [&](const std::string& log, const std::string& early) { folder.Write(log, early); },
         kCPSimpleDBLogShortQuestionIndex},
        {"Dechire",
         [&](const std::string& log, const std::string&) {
             std::filesystem::resize_file(folder.Path(log), std::filesystem::file_size(folder.Path(log)) - 7);
         },
         kCPSimpleDBLogTornQuestionIndex},
        {"Perdu", [&](const std::string& log, const std::string&) { std::filesystem::remove(folder.Path(log)); },
         kCPSimpleDBLogLostQuestionIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spec = folder.Spec(c.name);
        const std::string log = std::string(c.name) + ".evt", aside = std::string(c.name) + "-coupe.evt";
        Open(true).reset();
        const std::string early = folder.Read(log);
        Open()->GetCategories()->WriteResource(7, CPString("Voyages"), "cat", 3);
        c.cut(log, early);
        const std::string data = folder.Read(c.name), cut = folder.Has(log) ? folder.Read(log) : "";

        ui.requests.clear();
        ui.yesNoAnswers = {false};
        {
            auto group = Open();
            char bytes[3];
            ASSERT_TRUE(group->GetCategories()->ReadResource(7, bytes, 3));
            EXPECT_EQ(std::string(bytes, 3), "cat");
            bool stored = true;
            const short code =
                ThrownCode([&] { stored = group->GetCategories()->WriteResource(9, CPString("Refus"), "non", 3); });
            EXPECT_TRUE(code != kNothingThrown || !stored) << "a read-only group took a change";
        }
        const auto asked = ui.Of(PlatformRequestKind::YesNo);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message.listId, kCPSimpleDBErrorStrings);
        EXPECT_EQ(asked[0].message.index, c.question);
        EXPECT_NE(asked[0].message.text.find(c.name), std::string::npos);
        const auto told = ui.Of(PlatformRequestKind::Alert);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0].message.index, kCPSimpleDBReadOnlyNoticeIndex);
        // Compared whole, without printing files of kilobytes.
        EXPECT_TRUE(folder.Read(c.name) == data) << "the data file changed";
        EXPECT_EQ(folder.Has(log), !cut.empty());
        if (!cut.empty()) EXPECT_TRUE(folder.Read(log) == cut) << "the log changed";
        EXPECT_FALSE(folder.Has(aside));

        ui.yesNoAnswers = {true};
        {
            auto group = Open();
            char bytes[3];
            ASSERT_TRUE(group->GetCategories()->ReadResource(7, bytes, 3));
            EXPECT_EQ(std::string(bytes, 3), "cat");
            group->GetCategories()->WriteResource(8, CPString("Loisirs"), "abc", 3);
        }
        EXPECT_EQ(folder.Has(aside), !cut.empty());
        if (!cut.empty()) EXPECT_TRUE(folder.Read(aside) == cut) << "the log set aside is not the cut one";
        ui.requests.clear();
        auto group = Open();
        EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
        char bytes[3];
        ASSERT_TRUE(group->GetCategories()->ReadResource(8, bytes, 3));
        EXPECT_EQ(std::string(bytes, 3), "abc");
        ASSERT_TRUE(group->GetCategories()->ReadResource(7, bytes, 3));
    }
}

// What the accounts list's window was asked to show.
std::vector<VUVUserPreferences*> gShownComptes;
VUVModule* RecordShownComptes(VUVUserPreferences& group) {
    gShownComptes.push_back(&group);
    return nullptr;
}

// Opening the group, new or not, ends by showing its accounts list once.
TEST_F(KMBSDBGroupTest, OpeningShowsTheAccountsList) {
    const VUVUserModuleOpener installed = VUVGetUserModuleOpener(kVUVUserShowComptesCommand);
    gDocumentHooks.userModules[kVUVUserShowComptesCommand] = &RecordShownComptes;
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create ? "new" : "existing");
        gShownComptes.clear();
        auto group = Open(create);
        EXPECT_EQ(gShownComptes, std::vector<VUVUserPreferences*>{group.get()});
    }
    gDocumentHooks.userModules[kVUVUserShowComptesCommand] = installed;
}

TEST_F(KMBSDBGroupTest, InvoicesHaveNoFormHereAndSayNone) {
    auto group = Open(true);
    FactureHeader header;
    int32_t key = 0;
    EXPECT_EQ(group->GetNbOfFactures(), 0u);
    EXPECT_FALSE(group->GetFirstFacture(&header, &key));
    EXPECT_FALSE(group->GetNthFacture(1, &header, &key));
    EXPECT_EQ(ThrownCode([&] { group->GetFacture(1, &header); }), kThrownBareCode + 1);
    Facture facture;
    EXPECT_EQ(ThrownCode([&] { group->AddFacture(facture, &key, false); }), kUnimpErr);
}

// Another process changes the settings record; this group takes it when it next looks
// at the file, and writes nothing back.
TEST_F(KMBSDBGroupTest, SettingsChangedByAnotherProcessReplaceTheOnesInMemory) {
    auto group = Open(true);
    group->SavePreferences();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            PlatformScriptedInteraction answers;
            PlatformSetUI(&answers);
            auto* other = new KMBSDBUserPreferences(spec);
            other->IUserPreferences(false, false, false, false);
            VUVProUserPrefs prefs = other->GetProUserPrefs();
            prefs.decimales = 4;
            other->SetPreferences(prefs);
            other->WriteInformations();
            code = 0;
            _exit(code);
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const uint32_t changes = FileEventID();
    EXPECT_EQ(Val(group->GetProUserPrefs().decimales), 2);
    group->UpdateSharedData();
    EXPECT_EQ(Val(group->GetProUserPrefs().decimales), 4);
    EXPECT_EQ(FileEventID(), changes) << "nothing is written back";
    EXPECT_EQ(SettingsRecords(), 1u);
}

// Closing the group sends the balances when its settings ask for it unattended, and
// keeps the new card's id, so the next closing updates that card.
TEST_F(KMBSDBGroupTest, ClosingSendsTheBalancesAsTheSettingsAsk) {
    FakeAddressBookStore book;
    {
        auto group = Open(true);
        VUVUserSendSoldesPrefs prefs;
        prefs.sendMethod = 2; // to the address book
        group->SetPrefs(prefs); // not asked for unattended
    }
    EXPECT_EQ(book.made, 0);
    {
        auto group = Open();
        VUVUserSendSoldesPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.addressUpdateAuto = 1;
        group->SetPrefs(prefs);
    }
    EXPECT_EQ(book.made, 1);
    Open().reset();
    EXPECT_EQ(book.made, 1); // the second closing updated the first card
    VUVUserSendSoldesPrefs stored;
    Open()->GetPrefs(&stored);
    EXPECT_EQ(Text(stored.addressID), "card-1");
}

} // namespace
