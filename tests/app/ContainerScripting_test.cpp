// The application at the root of the scripting model, the folder of QIF files made
// into a new group, and help that has no viewer.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string Name(CPModelObject* node) {
    CPModelValue value;
    if (!node || !node->GetObjectProperty(kCPObjectNameProperty, value)) return "?";
    return PlatformMacRomanToUTF8(
        std::string_view(reinterpret_cast<const char*>(value.GetText() + 1), value.GetText()[0]));
}

std::string Text(const CPModelValue& value) {
    return PlatformMacRomanToUTF8(
        std::string_view(reinterpret_cast<const char*>(value.GetText() + 1), value.GetText()[0]));
}

constexpr uint32_t Folder(char a, char b, char c) {
    return CPFourCC(a, b, c, char(0xC4));
}

class ContainerScripting : public ContainerFixture {
protected:
    void Open(const char* name) {
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec(name), &made));
    }
    uint32_t Count(uint32_t classCode) {
        uint32_t count = 99;
        EXPECT_TRUE(app->GetSubModelCount(classCode, count));
        return count;
    }
    std::string At(uint32_t classCode, uint32_t position) {
        CPModelObject* node = nullptr;
        return app->GetSubModelByAbsolutePosition(classCode, position, node) ? Name(node) : "-";
    }
};

TEST_F(ContainerScripting, DocumentsAreTheGroupThenTheAccounts) {
    EXPECT_EQ(Count(kVUVDocumentClass), 0u);
    EXPECT_EQ(Count(kVUVGroupeClass), 0u);
    CPModelObject* node = nullptr;
    EXPECT_FALSE(app->GetObjectProperty(kVUVGroupeProperty, node));

    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    Open("Courant");
    Open("Livret");
    EXPECT_EQ(Count(kVUVGroupeClass), 1u);
    EXPECT_EQ(Count(kVUVCompteClass), 2u);
    EXPECT_EQ(Count(kVUVDocumentClass), 3u);
    ASSERT_TRUE(app->GetSubModelByAbsolutePosition(kVUVDocumentClass, 1, node));
    EXPECT_EQ(node, static_cast<CPModelObject*>(VUVGetUserPreferences()));
    EXPECT_EQ(At(kVUVDocumentClass, 3), "Livret");
    EXPECT_EQ(At(kVUVCompteClass, 1), "Courant");
    for (uint32_t outside : {0u, 4u})
        EXPECT_EQ(At(kVUVDocumentClass, outside), "-");
    EXPECT_EQ(At(kVUVCompteClass, 3), "-");
    EXPECT_EQ(At(kVUVGroupeClass, 2), "-");
    ASSERT_TRUE(app->GetObjectProperty(kVUVGroupeProperty, node));
    EXPECT_EQ(node, static_cast<CPModelObject*>(VUVGetUserPreferences()));
    uint32_t count = 0;
    EXPECT_FALSE(app->GetSubModelCount(CPFourCC("Oper"), count));
}

TEST_F(ContainerScripting, DocumentVariableIsANewObjectWithoutAValueHere) {
    CPModelObject* node = nullptr;
    ASSERT_TRUE(app->GetSubModelByName(kVUVDocVariableClass, CPString("CLIENT_NOM"), node));
    std::unique_ptr<CPModelObject> owned(node);
    EXPECT_EQ(node->GetObjectType(), kVUVDocVariableClass);
    EXPECT_EQ(Name(node), "CLIENT_NOM");
    // No document was opened with its companion script: nothing answers the variable.
    CPModelValue value;
    EXPECT_FALSE(node->GetObjectProperty(CPFourCC("valu"), value));
    EXPECT_FALSE(app->GetSubModelByName(kVUVCompteClass, CPString("Courant"), node));
}

TEST_F(ContainerScripting, FoldersAreGivenAsPathsWhenTheyExist) {
    const std::string models = dir.Path("app") + "/Modèles";
    std::filesystem::create_directories(models + "/Courriers");
    struct Case {
        uint32_t code;
        bool found;
        std::string path;
    } cases[] = {
        {Folder('A', 'p', 'p'), true, dir.Path("app")},
        {Folder('M', 'o', 'd'), true, models},
        {Folder('G', 'r', 'p'), true, models}, // no group open: the models folder
        {Folder('E', 'x', 'p'), false, ""},
        {Folder('H', 't', 'm'), false, ""},
        {Folder('C', 'o', 'u'), true, models + "/Courriers"},
        {Folder('R', 'I', 'B'), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CPModelValue value;
        ASSERT_EQ(app->GetObjectProperty(c.code, value), c.found);
        if (c.found) {
            EXPECT_EQ(Text(value), c.path);
        }
    }
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    CPModelValue value;
    ASSERT_TRUE(app->GetObjectProperty(Folder('G', 'r', 'p'), value));
    EXPECT_EQ(Text(value), dir.Path("Famille"));
    EXPECT_FALSE(app->GetObjectProperty(CPFourCC("what"), value));
}

TEST_F(ContainerScripting, OnlyQIFFilesOfTheFolderAreCollected) {
    const std::string bank = dir.Path("banque");
    std::filesystem::create_directories(bank + "/Sous.qif");
    for (const char* name : {"Courant.QIF", "Livret.qif", "notes.txt", "qif", "Epargne.Qïf"})
        dir.Write(std::string("banque/") + name, "!Type:Bank\n^\n");
    FSSpec folder;
    ASSERT_EQ(PlatformPathToSpec(bank, &folder), 0);
    std::vector<std::string> names;
    for (const FSSpec& f : VUVCollectQIFFiles(folder))
        names.push_back(
            PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(f.name + 1), f.name[0])));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Courant.QIF", "Epargne.Qïf", "Livret.qif"}));
}

// The new group opens with an account made, listed and filled by its register for
// the QIF file.
TEST_F(ContainerScripting, ImportedFolderMakesANewGroup) {
    std::filesystem::create_directories(dir.Path("banque"));
    dir.Write("banque/Courant.qif", "!Type:Bank\nD01/03/2027\nT-12.50\n^\n");
    FSSpec folder;
    ASSERT_EQ(PlatformPathToSpec(dir.Path("banque"), &folder), 0);
    EXPECT_TRUE(app->DoImportNewComptes(folder, dir.Spec("Import")));
    EXPECT_EQ(OpenGroupName(), "Import");
    FSSpec group;
    VUVGetUserPreferences()->GetFileSpec(&group);
    EXPECT_EQ(PlatformSpecPath(group), dir.Path("Import") + "/Import");
    ASSERT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 1);
    FSSpec account;
    ASSERT_TRUE(VUVGetUserPreferences()->GetNthCompte(1, &account, false));
    EXPECT_EQ(PlatformSpecPath(account), dir.Path("Import") + "/Courant");
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());
}

TEST_F(ContainerScripting, HelpHasNoViewer) {
    EXPECT_FALSE(app->HelpAvailable(1));
    EXPECT_FALSE(app->DisplayHelp(1));
    EXPECT_FALSE(CPDisplayApplicationHelp(nullptr, 3));
    EXPECT_FALSE(CPDisplayApplicationHelpByID(nullptr, 3));
    EXPECT_FALSE(CPDisplayApplicationHelpByKeyword(nullptr, CPString("TVA")));
}

} // namespace
