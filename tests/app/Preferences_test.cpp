#include "tests/app/ContainerTestSupport.h"

#include "tests/support/TempFolder.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PreferencesTest : public ContainerFixture {
protected:
    std::string Plain() const { return dir.Path("config/kambrio/preferences.plist"); }
    std::string Secrets() const { return dir.Path("config/kambrio/secrets.plist"); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Ends the run, then puts bytes in the store's folder before the next one.
    void Plant(const std::string& name, const std::string& bytes) {
        app.reset();
        CPPreferences::ReloadStore();
        std::filesystem::create_directories(dir.Path("config/kambrio"));
        dir.Write("config/kambrio/" + name, bytes);
    }
    // A new run of the program over the store as the files now are.
    void Restart() {
        app.reset();
        CPPreferences::ReloadStore();
        ui.requests.clear();
        app = std::make_unique<TestContainer>(dir.Path("app"));
        app->IContainer();
    }
    // The store's alerts about its own files.
    std::vector<PlatformScriptedInteraction::Request> StoreAlerts() const {
        std::vector<PlatformScriptedInteraction::Request> out;
        for (const auto& r : ui.requests)
            if (r.message.listId == 703) out.push_back(r);
        return out;
    }
    static std::string Nested(int depth) {
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
        for (int i = 0; i < depth; ++i)
            xml += i + 1 < depth ? "<dict><key>k</key>" : "<dict>";
        for (int i = 0; i < depth; ++i)
            xml += "</dict>";
        return xml + "</plist>";
    }
    static constexpr const char* kGood = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>VUVWelcomeSound</key><integer>0</integer></dict></plist>";
};

TEST_F(PreferencesTest, AFreshStoreGivesTheDefaults) {
    VUVGlobalPreferences& p = *gGlobalPrefs;
    EXPECT_TRUE(p.GetWelcomeSound());
    EXPECT_TRUE(p.GetCheckForNewVersion());
    EXPECT_EQ(p.GetNewVersionCheckDelay(), 7);
    EXPECT_EQ(p.GetLastNewVersionCheckDate(), 0u);
    EXPECT_EQ(p.GetLeftSplitterVPosition(), 200);
    EXPECT_EQ(p.GetLeftSplitterHPosition(), 220);
    EXPECT_TRUE(p.GetLeftViewVisible());
    EXPECT_FALSE(p.GetWebViewHasUserAgent());
    Str255 text = {};
    EXPECT_FALSE(p.GetShowViewTheme(text));
    VUVWindowPosition pos;
    EXPECT_FALSE(p.GetMainWindowPosition(&pos));
    EXPECT_EQ(pos.top, 10);
    EXPECT_EQ(pos.right, 800);
    // The browser identification is stored at its first read.
    EXPECT_FALSE(p.GetWebViewUserAgent(text));
    EXPECT_TRUE(p.GetWebViewUserAgent(text));
    EXPECT_FALSE(p.HasUserFileSpec());
}

TEST_F(PreferencesTest, ValuesComeBackInTheNextRun) {
    VUVGlobalPreferences& p = *gGlobalPrefs;
    p.SetNewVersionCheckDelay(-3);
    p.SetWelcomeSound(false);
    p.SetMainWindowPosition({-20, 5, 600, 900});
    p.SetLastNewVersionCheckDate(kClock + 84600 - (kClock % 86400) - 1800); // 23:30
    p.SetShowViewTheme(reinterpret_cast<const unsigned char*>("\x05\x8e"
                                                              "t\x8e"
                                                              "s")); // "été" + s in Mac Roman
    dir.Write("Famille", "x");
    p.SetUserFileSpec(dir.Spec("Famille"));

    app.reset();
    CPPreferences::ReloadStore();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    VUVGlobalPreferences& q = *gGlobalPrefs;
    EXPECT_EQ(q.GetNewVersionCheckDelay(), -3);
    EXPECT_FALSE(q.GetWelcomeSound());
    VUVWindowPosition pos;
    EXPECT_TRUE(q.GetMainWindowPosition(&pos));
    EXPECT_EQ(pos.top, -20);
    EXPECT_EQ(q.GetLastNewVersionCheckDate(), kClock - kClock % 86400); // the start of the day
    Str255 theme = {};
    ASSERT_TRUE(q.GetShowViewTheme(theme));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(theme + 1), theme[0]), "\x8e"
                                                                         "t\x8e"
                                                                         "s");
    EXPECT_TRUE(q.HasUserFileSpec());
    EXPECT_NE(Text(Plain()).find("été"), std::string::npos); // stored as UTF-8

    // A last group moved away reads as none at the next start.
    std::filesystem::remove(dir.Path("Famille"));
    app.reset();
    CPPreferences::ReloadStore();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    EXPECT_FALSE(gGlobalPrefs->HasUserFileSpec());
}

TEST_F(PreferencesTest, TheMailPasswordStaysOutOfThePlainFile) {
    const auto* pw = reinterpret_cast<const unsigned char*>("\x06s3cr3t");
    gGlobalPrefs->SetSMTPPreferences(reinterpret_cast<const unsigned char*>("\x0dsmtp.exemple"), 587, true,
                                     reinterpret_cast<const unsigned char*>("\x04jean"), pw);
    EXPECT_EQ(Text(Plain()).find("s3cr3t"), std::string::npos);
    EXPECT_NE(Text(Secrets()).find("s3cr3t"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(Secrets().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Str255 server = {}, login = {}, password = {};
    int32_t port = 0;
    bool auth = false;
    EXPECT_TRUE(gGlobalPrefs->GetSMTPPreferences(server, &port, &auth, login, password));
    EXPECT_EQ(port, 587);
    EXPECT_TRUE(auth);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "s3cr3t");
}

TEST_F(PreferencesTest, APasswordLeftInThePlainFileMovesToTheSecretsFile) {
    app.reset();
    CPPreferences::ReloadStore();
    std::filesystem::create_directories(dir.Path("config/kambrio"));
    std::filesystem::remove(Secrets());
    dir.Write("config/kambrio/preferences.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>KMBSMTP:Server</key><string>smtp.exemple</string>"
              "<key>KMBSMTP:HasAuthentification</key><integer>1</integer>"
              "<key>KMBSMTP:Password</key><string>ancien</string></dict></plist>");
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    Str255 server = {}, login = {}, password = {};
    int32_t port = 0;
    bool auth = false;
    gGlobalPrefs->GetSMTPPreferences(server, &port, &auth, login, password);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "ancien");
    EXPECT_EQ(Text(Plain()).find("ancien"), std::string::npos);
    EXPECT_NE(Text(Plain()).find("smtp.exemple"), std::string::npos);
    EXPECT_NE(Text(Secrets()).find("ancien"), std::string::npos);
}

// Files the store cannot use are kept aside with their bytes, the user hears of it once,
// and the run goes on from the defaults without writing over them.
TEST_F(PreferencesTest, AnUnusableFileIsKeptAsideWithOneAlert) {
    const std::string good = kGood;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string("\x01\x02pas du XML\xff", 14)},
        {"cut XML", good.substr(0, good.size() / 2)},
        {"wrong root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"nested past 64", Nested(65)},
        {"nested 20,000 deep", Nested(20000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        CPPreferences::ReloadStore();
        std::filesystem::remove_all(dir.Path("config"));
        Plant("preferences.plist", c.bytes);
        Restart();
        const auto alerts = StoreAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.index, 1);
        EXPECT_NE(alerts[0].message.text.find("preferences.plist-damaged"), std::string::npos);
        EXPECT_EQ(Text(Plain() + "-damaged"), c.bytes);
        EXPECT_TRUE(gGlobalPrefs->GetWelcomeSound()); // the default
        gGlobalPrefs->SetWelcomeSound(false);
        EXPECT_EQ(Text(Plain() + "-damaged"), c.bytes);
        EXPECT_LT(std::filesystem::file_size(Plain()), 4096u);
        Restart();
        EXPECT_TRUE(StoreAlerts().empty());
        EXPECT_FALSE(gGlobalPrefs->GetWelcomeSound());
    }
}

// A run that only looks reads the defaults over a damaged file and leaves it where it
// is, even once it writes again; the next run that writes sets it aside.
TEST_F(PreferencesTest, ALookLeavesADamagedFileWhereItIs) {
    struct Writes {
        ~Writes() { CPPreferences::KeepChangesInMemory(false); }
    } writes;
    for (const char* name : {"preferences.plist", "secrets.plist"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.Path(std::string("config/kambrio/") + name);
        app.reset();
        CPPreferences::ReloadStore();
        std::filesystem::remove_all(dir.Path("config"));
        Plant(name, "garbage");
        CPPreferences::KeepChangesInMemory(true);
        Restart();
        const auto alerts = StoreAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.index, 3);
        EXPECT_TRUE(gGlobalPrefs->GetWelcomeSound()); // the default
        gGlobalPrefs->SetWelcomeSound(false);
        CPPreferences::KeepChangesInMemory(false);
        CPPreferences::Synchronize();
        EXPECT_EQ(Text(path), "garbage");
        EXPECT_FALSE(std::filesystem::exists(path + "-damaged"));

        Restart();
        ASSERT_EQ(StoreAlerts().size(), 1u);
        EXPECT_EQ(StoreAlerts()[0].message.index, 1);
        EXPECT_EQ(Text(path + "-damaged"), "garbage");
    }
}

TEST_F(PreferencesTest, NestingUpTo64IsRead) {
    Plant("preferences.plist", Nested(64));
    Restart();
    EXPECT_TRUE(StoreAlerts().empty());
    EXPECT_FALSE(dir.Has("config/kambrio/preferences.plist-damaged"));
}

// Read failures that are not damage are no reason to start over either.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsKeptAside) {
    // Something that is no file in its place: reading it fails.
    Plant("unused", "");
    std::filesystem::remove(Plain());
    std::filesystem::create_directories(Plain());
    Restart();
    ASSERT_EQ(StoreAlerts().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(Plain() + "-damaged"));
    gGlobalPrefs->SetWelcomeSound(false);
    EXPECT_TRUE(std::filesystem::is_regular_file(Plain()));

    // A file its reader has no right to read (a step run as another user).
    app.reset();
    CPPreferences::ReloadStore();
    std::filesystem::remove_all(dir.Path("config"));
    std::filesystem::create_directories(dir.Path("config/kambrio"));
    chmod(dir.Path("config").c_str(), 0755);
    chmod(dir.Path("config/kambrio").c_str(), 0777);
    dir.Write("config/kambrio/preferences.plist", kGood);
    chmod(Plain().c_str(), 0);
    const int16_t result = RunUnprivileged([this]() -> int16_t {
        CPPreferences::ReloadStore();
        ui.requests.clear();
        CPPreferences prefs;
        bool sound = false;
        const bool found = prefs.ReadPreference("VUVWelcomeSound", true, &sound);
        if (found || !sound) return 1;
        const auto alerts = StoreAlerts();
        return alerts.size() == 1 && alerts[0].message.index == 1 ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dir.Has("config/kambrio/preferences.plist"));
    EXPECT_EQ(Text(Plain() + "-damaged"), kGood);
}

// An earlier kept copy is never replaced; when no name is left to keep it under, the
// damaged file stays as it is and nothing is written over it in this run.
TEST_F(PreferencesTest, AKeptCopyIsNeverOverwritten) {
    Plant("preferences.plist-damaged", "earlier");
    dir.Write("config/kambrio/preferences.plist", "garbage");
    Restart();
    EXPECT_EQ(Text(Plain() + "-damaged"), "earlier");
    EXPECT_EQ(Text(Plain() + "-damaged-2"), "garbage");

    for (int n = 3; n <= 100; ++n)
        dir.Write("config/kambrio/preferences.plist-damaged-" + std::to_string(n), "earlier");
    Plant("preferences.plist", "garbage again");
    Restart();
    const auto alerts = StoreAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.index, 2);
    gGlobalPrefs->SetWelcomeSound(false);
    CPPreferences::Synchronize();
    EXPECT_EQ(Text(Plain()), "garbage again");
}

// A link planted where the store writes never receives the preferences or the password,
// and the files stay plain files of their owner.
TEST_F(PreferencesTest, PlantedLinksReceiveNothing) {
    dir.Write("victim-plain", "intact");
    dir.Write("victim-secret", "intact");
    std::filesystem::create_directories(dir.Path("config/kambrio"));
    std::filesystem::create_symlink(dir.Path("victim-plain"), Plain() + ".tmp");
    std::filesystem::create_symlink(dir.Path("victim-secret"), Secrets() + ".tmp");
    gGlobalPrefs->SetSMTPPreferences(reinterpret_cast<const unsigned char*>("\x0dsmtp.exemple"), 587, true,
                                     reinterpret_cast<const unsigned char*>("\x04jean"),
                                     reinterpret_cast<const unsigned char*>("\x06s3cr3t"));
    EXPECT_EQ(Text(dir.Path("victim-plain")), "intact");
    EXPECT_EQ(Text(dir.Path("victim-secret")), "intact");
    for (const std::string& path : {Plain(), Secrets()}) {
        SCOPED_TRACE(path);
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_NE(Text(Secrets()).find("s3cr3t"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(Plain() + ".tmp")); // left as planted
}

TEST_F(PreferencesTest, ASecretsFileOpenToOthersIsClosedAtStart) {
    Plant("secrets.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                              "<key>KMBSMTP:Password</key><string>x</string></dict></plist>");
    chmod(Secrets().c_str(), 0644);
    Restart();
    struct stat st {};
    ASSERT_EQ(stat(Secrets().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
