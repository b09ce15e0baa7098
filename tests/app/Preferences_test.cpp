#include "tests/app/ContainerTestSupport.h"

#include <fstream>
#include <sys/stat.h>

namespace {

class PreferencesTest : public ContainerFixture {
protected:
    std::string Plain() const { return dir.Path("config/kambrio/preferences.plist"); }
    std::string Secrets() const { return dir.Path("config/kambrio/secrets.plist"); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

} // namespace
