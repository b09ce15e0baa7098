// The group's links to outside directories through their typed description: each
// write re-reads and re-writes the whole link, the name is the set's, the password
// never shows.
#include "core/CPClipboard.h"
#include "core/CPFileStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "group/VUVUserRecordSets.h"
#include "records/VUVBusinessDataStructures.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"
#include "ui/CPDataViewerProviders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct ExternLinks : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<MemoryUserPreferences> group;
    VUVUserExternLinksSet* links = nullptr;

    ExternLinks() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        links = static_cast<VUVUserExternLinksSet*>(group->GetExternLinks());
        VUVExternLink link;
        link.type = 2;
        link.options = 5;
        link.linkOptions = -7;
        CPStrCopy(Pascal("ldap://annuaire"), link.param1);
        CPStrCopy(Pascal("ou=clients"), link.param2);
        CPStrCopy(Pascal("compta"), link.param3);
        CPStrCopy(Pascal("motdepasse4"), link.param4); // a directory's password, in the clear
        CPStrCopy(Pascal("secret"), link.password);
        links->AddResource(3, Pascal("Annuaire"), link, nullptr);
    }
    VUVExternLink Read(short id) {
        VUVExternLink link;
        links->GetResource(id, &link);
        return link;
    }
};

std::string Value(const VUVExternLinkDataStructure& table, short id, int16_t index) {
    Str255 text = {};
    table.GetProperty(&id, index, static_cast<void*>(text));
    return Text(text);
}

} // namespace

TEST_F(ExternLinks, EachWriteChangesOneFieldOfTheWholeLink) {
    VUVExternLinkDataStructure table(links);
    ASSERT_EQ(table.GetNbOfProperties(), 9);
    short id = 3;
    EXPECT_EQ(Value(table, id, 1), "Annuaire");
    EXPECT_EQ(Value(table, id, 5), "ldap://annuaire");
    int32_t options = 0;
    table.GetProperty(&id, 4, &options);
    EXPECT_EQ(options, -7);

    table.SetProperty(&id, 1, static_cast<const void*>(Pascal("Clients")));
    unsigned char name[256];
    EXPECT_EQ(Text(links->GetResourceName(3, name)), "Clients");
    EXPECT_EQ(Text(Read(3).param1), "ldap://annuaire"); // the data as they were

    table.SetProperty(&id, 5, static_cast<const void*>(Pascal("ldap://autre")));
    const VUVExternLink after = Read(3);
    EXPECT_EQ(Text(after.param1), "ldap://autre");
    EXPECT_EQ(Text(after.param2), "ou=clients");
    EXPECT_EQ(int32_t(after.options), 5);
    EXPECT_EQ(Text(after.password), "secret");

    // A link the set lacks fails as the set's read does; nothing is added.
    short missing = 9;
    EXPECT_NE(ThrownCode([&] { table.SetProperty(&missing, 5, static_cast<const void*>(Pascal("x"))); }),
              kNothingThrown);
    EXPECT_FALSE(links->ResourceExists(short(9)));
}

TEST_F(ExternLinks, TheTaggedStreamCarriesEveryPropertyButThePassword) {
    VUVExternLinkDataStructure table(links);
    short id = 3;
    CPHandleStream out;
    table.DataToStream(&id, out, CPMacPowerPCEncoding());
    const std::string bytes(*static_cast<char**>(out), size_t(out.GetLength()));
    EXPECT_NE(bytes.find("ou=clients"), std::string::npos);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);

    VUVExternLink blank;
    links->AddResource(4, Pascal("Copie"), blank, nullptr);
    short copy = 4;
    out.SetMarker(0, kCPFromStart);
    table.StreamToData(out, &copy, CPMacPowerPCEncoding());
    const VUVExternLink read = Read(4);
    EXPECT_EQ(+read.type, 2);
    EXPECT_EQ(int32_t(read.options), 5);
    EXPECT_EQ(int32_t(read.linkOptions), -7);
    EXPECT_EQ(Text(read.param2), "ou=clients");
    EXPECT_EQ(read.password[0], 0);
}

TEST_F(ExternLinks, SwapsWorkOnALinkInMemory) {
    VUVExternLinkDataStructure table(links);
    VUVExternLink link = Read(3);
    CPDataStructure& untyped = table;
    untyped.EndianSwap(&link);
    EXPECT_EQ(int32_t(link.options), 0x05000000);
    untyped.EndianSwap(&link);
    EXPECT_EQ(int32_t(link.linkOptions), -7);
    EXPECT_EQ(int32_t(Read(3).options), 5); // the stored link is not touched
    CPStrCopy(Pascal("\x8E"), link.param3); // é in Mac Roman
    untyped.MacToWin(&link);
    EXPECT_EQ(link.param3[1], 0xE9);
    EXPECT_EQ(int32_t(link.options), 0x05000000);
    EXPECT_EQ(link.password[1], 's'); // no property: left alone
}

// The fourth parameter may hold a directory's password: what shows, prints, copies or
// exports the links never carries it, and nothing read back wipes the one kept.
TEST_F(ExternLinks, TheFourthParameterNeverLeavesTheGroupNorIsOverwritten) {
    VUVExternLinkDataStructure table(links);
    ASSERT_EQ(Text(Read(3).param4), "motdepasse4");
    EXPECT_EQ(Value(table, 3, VUVExternLinkDataStructure::kSecretProperty), "");
    EXPECT_EQ(Value(table, 3, 7), "compta"); // its neighbours still read

    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
    CPDataViewerResourceProvider provider(*links, table);
    CPArray_T<unsigned long> lines;
    lines.AddItem(1);
    // What a list shows and prints.
    Str255 cell = {};
    provider.GetNthLine(1, VUVExternLinkDataStructure::kSecretProperty, cell);
    EXPECT_EQ(cell[0], 0);
    // The clipboard, and a file with its names line: the column stays, empty.
    provider.CopyData(lines);
    std::string copied;
    ASSERT_TRUE(CPGetClipboard().Get(CPFourCC("TEXT"), copied));
    EXPECT_NE(copied.find("compta"), std::string::npos);
    EXPECT_EQ(copied.find("motdepasse4"), std::string::npos);
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\t'), 8);
    FSSpec file = folder.Spec("liens.txt");
    provider.ExportData(lines, file);
    CPFileStream exported(file);
    exported.Open(kCPReadAccess);
    std::string written(size_t(exported.GetLength()), '\0');
    int32_t n = int32_t(written.size());
    exported.ReadData(written.data(), &n);
    exported.Close();
    EXPECT_NE(written.find("compta"), std::string::npos);
    EXPECT_EQ(written.find("motdepasse4"), std::string::npos);
    // The group's own XMD.
    CPHandleStream xmd;
    group->ExportXMD(xmd, 1, kCPMacPlatform, false, false);
    const std::string xmdBytes(*static_cast<char**>(xmd), size_t(xmd.GetLength()));
    EXPECT_NE(xmdBytes.find("ldap://annuaire"), std::string::npos);
    EXPECT_EQ(xmdBytes.find("motdepasse4"), std::string::npos);

    // Pasting the copy back over the link, or a text naming another password, keeps it.
    ui.yesNoAnswers.push_back(true);
    provider.PasteData();
    const std::string other = "Annuaire\t2\t5\t-7\tldap://annuaire\tou=clients\tcompta2\tautre\t\r";
    ui.yesNoAnswers.push_back(true);
    CPPutToScrap(CPFourCC("TEXT"), other.data(), uint32_t(other.size()));
    provider.PasteData();
    EXPECT_EQ(Text(Read(3).param4), "motdepasse4");
    EXPECT_EQ(Text(Read(3).param3), "compta2"); // the rest of the line was read
}
