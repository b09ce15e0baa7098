#include "tests/app/ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "platform/MacRoman.h"

#include <cstdio>

namespace {

// A group whose copy fails half-way.
class CopyFailingGroup : public VUV3UserPreferences {
public:
    using VUV3UserPreferences::VUV3UserPreferences;
    void CopyToFile(const FSSpec&, CPProgress*, uint32_t, uint32_t) override { throw short(-34); }
};

class BackupTest : public ContainerFixture {
protected:
    std::string Today() const {
        PlatformDateTime d{};
        PlatformSecondsToDate(kClock, d);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d ", int(d.year), int(d.month), int(d.day));
        return text;
    }
    std::string Root() const { return dir.Path("home/Sauvegardes Kambrio"); }
    static void SwitchOn(VUVUserPreferences& group, uint32_t next) {
        VUVUserBackupPrefs prefs;
        group.GetPrefs(&prefs);
        prefs.enabled = 1;
        prefs.nextDate = next;
        prefs.delay = 7;
        group.SetPrefs(prefs);
    }
    // The last alert or warning shown.
    const PlatformMessage* LastAlert() const {
        for (auto it = ui.requests.rbegin(); it != ui.requests.rend(); ++it)
            if (it->kind == PlatformRequestKind::Alert || it->kind == PlatformRequestKind::Warning)
                return &it->message;
        return nullptr;
    }
    static VUVUserBackupPrefs Prefs(VUVUserPreferences& group) {
        VUVUserBackupPrefs prefs;
        group.GetPrefs(&prefs);
        return prefs;
    }
};

TEST_F(BackupTest, CopiesTheGroupAndTheMarkedAccountsIntoADatedFolder) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    auto* group = VUVGetUserPreferences();
    for (const char* name : {"Courant", "Epargne", "Carte"}) {
        ASSERT_TRUE(app->CreateCompte(dir.Spec(name)));
        ASSERT_GT(group->AddCompte(dir.Spec(name)), 0);
    }
    UserCompte record;
    ASSERT_TRUE(group->GetCompteInfos(3, &record));
    record.save = 0;
    ASSERT_TRUE(group->SetCompteInfos(3, record));
    // Epargne is closed: its file is copied by the container; Courant is open and copies itself.
    delete dynamic_cast<VUVCompte*>(app->GetNthCompte(2));

    SwitchOn(*group, kClock + 3600); // later the same day: due, only days count
    group->AutoBackup();

    const std::string folder = Root() + "/" + Today() + "Famille";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + Today() + "Famille"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/Courant"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/Epargne"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Carte"));
    EXPECT_EQ(LastAlert(), nullptr);
    EXPECT_EQ(Prefs(*group).enabled, 1);
    EXPECT_EQ(uint32_t(Prefs(*group).nextDate), kClock + 7 * 86400u);

    // The group's copy carries backup switched off and lists the three accounts.
    {
        FSSpec copy;
        ASSERT_EQ(PlatformPathToSpec(folder + "/" + Today() + "Famille", &copy), 0);
        VUV3UserPreferences opened(copy);
        VUVUserPreferencesServices* keep = gUserPrefs;
        opened.IUserPreferences(false, true, false, true);
        EXPECT_EQ(Prefs(opened).enabled, 0);
        EXPECT_EQ(opened.GetNbOfComptes(), 3);
        gUserPrefs = keep;
    }

    // Again the same day: the copy is there, nothing is redone and the date stays.
    SwitchOn(*group, kClock);
    ui.requests.clear();
    group->AutoBackup();
    ASSERT_NE(LastAlert(), nullptr);
    EXPECT_EQ(LastAlert()->listId, 426);
    EXPECT_EQ(LastAlert()->index, 75);
    EXPECT_EQ(uint32_t(Prefs(*group).nextDate), kClock);
}

TEST_F(BackupTest, NotDueOrSwitchedOffDoesNothing) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    auto* group = VUVGetUserPreferences();
    group->AutoBackup(); // off by default
    SwitchOn(*group, kClock + 86400);
    group->AutoBackup();
    EXPECT_FALSE(std::filesystem::exists(Root()));
    EXPECT_EQ(uint32_t(Prefs(*group).nextDate), kClock + 86400);
}

TEST_F(BackupTest, AFailingCopyLeavesBackupOnAndTheDateUnchanged) {
    CopyFailingGroup group(dir.Spec("Association des parents A")); // 25 characters
    group.IUserPreferences(true, true, false, true);
    SwitchOn(group, kClock);
    group.AutoBackup();
    EXPECT_EQ(Prefs(group).enabled, 1);
    EXPECT_EQ(uint32_t(Prefs(group).nextDate), kClock);
    ASSERT_NE(LastAlert(), nullptr);
    EXPECT_NE(LastAlert()->text.find("-34"), std::string::npos);
    // The dated folder's name is cut to 31 characters.
    const std::string dated = Today() + "Association des pare";
    ASSERT_EQ(dated.size(), 31u);
    EXPECT_TRUE(std::filesystem::is_directory(Root() + "/" + dated));
}

// A closed account whose file cannot be copied (a folder of its name is in the way)
// is named, the backup says it failed, and the date stays for the next opening.
TEST_F(BackupTest, AnAccountFileThatCannotBeCopiedFailsTheBackup) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    auto* group = VUVGetUserPreferences();
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Epargne")));
    ASSERT_GT(group->AddCompte(dir.Spec("Epargne")), 0);
    delete dynamic_cast<VUVCompte*>(app->GetNthCompte(1));
    const std::string folder = Root() + "/" + Today() + "Famille";
    std::filesystem::create_directories(folder + "/Epargne");

    SwitchOn(*group, kClock);
    group->AutoBackup();
    std::vector<std::pair<short, short>> alerts;
    std::string named;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::Alert) {
            alerts.emplace_back(r.message.listId, r.message.index);
            if (named.empty()) named = PlatformMacRomanToUTF8(r.message.text);
        }
    EXPECT_EQ(alerts, (std::vector<std::pair<short, short>>{{351, 33}, {426, 76}}));
    EXPECT_NE(named.find("« Epargne »"), std::string::npos) << named;
    EXPECT_EQ(Prefs(*group).enabled, 1);
    EXPECT_EQ(uint32_t(Prefs(*group).nextDate), kClock);
}

} // namespace
