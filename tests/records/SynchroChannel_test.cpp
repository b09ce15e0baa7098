#include "records/VUVProSynchroChannelInfos.h"

#include "core/CPArray.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(VUVProSynchroChannelInfos, NewChannelIsEmptyAndKeepsItsFieldsInTheSetupList) {
    const VUVProSynchroChannelInfos fresh;
    EXPECT_EQ(fresh.numero, 0);
    EXPECT_EQ(fresh.nom[0], 0);
    EXPECT_EQ(fresh.lecture, 0);
    EXPECT_EQ(fresh.methode, 0);
    EXPECT_EQ(fresh.dossier[0], 0);
    FSSpec folder;
    EXPECT_FALSE(fresh.GetByFileFolder(&folder));

    // The setup holds its channels in a persistent array, in order.
    CPArray_T<VUVProSynchroChannelInfos> channels;
    for (int32_t n : {2, 3}) {
        VUVProSynchroChannelInfos c;
        c.numero = n;
        CPStrCopy(CPString(n == 2 ? "Bureau" : "Portable"), c.nom);
        c.lecture = n == 3;
        c.methode = 1;
        CPStrCopy(CPString(n == 2 ? "/partage/a" : "/partage/b"), c.dossier);
        channels.AddItem(c);
    }
    VUVProSynchroChannelInfos back;
    channels.GetArrayItem(2, back);
    EXPECT_EQ(back.numero, 3);
    EXPECT_EQ(Text(back.nom), "Portable");
    EXPECT_EQ(back.lecture, 1);
    EXPECT_EQ(Text(back.dossier), "/partage/b");
}

TEST(VUVProSynchroChannelInfos, SharedFolderFromItsFullPath) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path("Partage commun"));
    VUVProSynchroChannelInfos channel;
    channel.methode = 1;
    CPStrCopy(CPString(temp.Path("Partage commun").c_str()), channel.dossier);
    FSSpec folder;
    ASSERT_TRUE(channel.GetByFileFolder(&folder));
    EXPECT_EQ(PlatformSpecPath(folder), temp.Path("Partage commun"));

    // A folder that went away is not found.
    std::filesystem::remove(temp.Path("Partage commun"));
    EXPECT_FALSE(channel.GetByFileFolder(&folder));
}
