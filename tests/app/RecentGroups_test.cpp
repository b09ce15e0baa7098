#include "tests/app/ContainerTestSupport.h"

namespace {

std::vector<std::string> Paths(const std::vector<FSSpec>& files) {
    std::vector<std::string> paths;
    for (const auto& f : files) paths.push_back(PlatformSpecPath(f));
    return paths;
}

TEST_F(ContainerFixture, RecentGroupsListOpenedGroupFilesThatStillExist) {
    std::filesystem::create_directories(dir.Path("app/Exemples"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Vieux"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true)); // back to the front, once
    // The sample group is never listed, however it was opened.
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("app/Exemples/Exemple"), true));
    ASSERT_TRUE(app->LoadSampleUserPrefs());
    // A failed switch lists nothing.
    app->failInit.insert("Rate");
    EXPECT_FALSE(app->SwitchUserPreferences(dir.Spec("Rate"), true));
    // Files that are no group, or gone, are left out.
    dir.Write("Compte", "x");
    app->AddRecentUserPrefs(dir.Spec("Compte"));
    std::filesystem::remove(dir.Path("Vieux"));

    std::vector<FSSpec> recent = {dir.Spec("leftover")};
    app->GetRecentUserPrefs(recent);
    EXPECT_EQ(Paths(recent), (std::vector<std::string>{dir.Path("Famille"), dir.Path("Autre")}));

    // The list outlives the run.
    app.reset();
    CPPreferences::ReloadStore();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    app->GetRecentUserPrefs(recent);
    EXPECT_EQ(recent.size(), 2u);
    app->ClearRecentUserPrefs();
    app->GetRecentUserPrefs(recent);
    EXPECT_TRUE(recent.empty());
}

TEST_F(ContainerFixture, RecentDocumentsKeepTheLatestOnly) {
    for (int i = 0; i < int(VUVGlobalPreferences::kMaxRecentDocuments) + 3; ++i) {
        const std::string name = "G" + std::to_string(i);
        dir.Write(name, "x");
        gGlobalPrefs->AddRecentDocument(dir.Spec(name));
    }
    const auto recent = gGlobalPrefs->GetRecentDocuments();
    ASSERT_EQ(recent.size(), VUVGlobalPreferences::kMaxRecentDocuments);
    EXPECT_EQ(recent.front(), dir.Path("G12"));
}

std::string GroupXMD(const char* version) {
    return std::string("<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CONTENT_TYPE>GROUPE"
                       "</CONTENT_TYPE>\r\t\t<CONTENT_VERS>") +
           version + "</CONTENT_VERS>\r\t</HEADER>\r\t<GROUPE>\r\t</GROUPE>\r</XMD>\r";
}

TEST_F(ContainerFixture, ImportingAGroupAsksBeforeReplacingAndSparesTheOpenGroup) {
    dir.Write("g.xmd", GroupXMD("2"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    const std::string before = dir.Read("Famille");

    // The open group's own file is never the place of an import.
    EXPECT_FALSE(app->DoImportXMDFile(dir.Spec("g.xmd"), dir.Spec("Famille")));
    EXPECT_EQ(dir.Read("Famille"), before);
    EXPECT_EQ(OpenGroupName(), "Famille");

    // Another file there stays when the user says no.
    dir.Write("Import", "keep");
    ui.yesNoAnswers.push_back(false);
    EXPECT_FALSE(app->DoImportXMDFile(dir.Spec("g.xmd"), dir.Spec("Import")));
    EXPECT_EQ(dir.Read("Import"), "keep");
    EXPECT_EQ(OpenGroupName(), "Famille");
}

// A document refused by the new group leaves no group behind: its folder goes and the
// group open before comes back.
TEST_F(ContainerFixture, ARefusedGroupImportLeavesNoNewGroup) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    dir.Write("Import", "old");
    dir.Write("autre.xmd", GroupXMD("1")); // not a group exchange this program reads
    ui.yesNoAnswers.push_back(true);
    ui.requests.clear();
    EXPECT_FALSE(app->DoImportXMDFile(dir.Spec("autre.xmd"), dir.Spec("Import")));
    EXPECT_EQ(OpenGroupName(), "Famille");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Import")));
    // The refusal was told once, as not a group, with no second failure message.
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 426);
    EXPECT_EQ(alerts[0].message.index, 68);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Famille")));
}

} // namespace
