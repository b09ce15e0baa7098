// The synchronisation set-up file beside a group and the synchronise command.
#include "account/VUVDocumentHooks.h"
#include "core/CPCharset.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSynchroHooks.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

VUVProSynchroChannelInfos Channel(const char* nom, int32_t numero, bool lecture, int32_t methode,
                                  const char* dossier = "") {
    VUVProSynchroChannelInfos c;
    CPStrCopy(Pascal(nom), c.nom);
    c.numero = numero;
    c.lecture = lecture;
    c.methode = methode;
    CPStrCopy(Pascal(dossier), c.dossier);
    return c;
}

struct UserSync : ::testing::Test {
    UserSync() : group(std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"))) {}

    const std::string setup = "Synchronisation/Synchronisation.xml";
    // Reads the set-up; the error text, or "" when the reading succeeded.
    std::string Read(bool create, int32_t& numero, int32_t& index,
                     CPArray_T<VUVProSynchroChannelInfos>& list) {
        Str255 err = {};
        CPStrCopy(Pascal("inchange"), err);
        if (group->ReadSynchronisationSetup(create, &numero, &index, &list, err)) return "";
        CPMacToUTF8(err);
        return Text(err);
    }

    TempFolder folder;
    std::unique_ptr<MemoryUserPreferences> group;
};

TEST_F(UserSync, FolderAndFileAreMadeOnlyWhenAsked) {
    int32_t numero = 7, index = 9;
    CPArray_T<VUVProSynchroChannelInfos> list;
    EXPECT_EQ(Read(false, numero, index, list), "inchange");
    Str255 err = {};
    EXPECT_FALSE(group->SaveSynchronisationSetup(false, 1, 2, list, err));
    EXPECT_EQ(err[0], 0);
    EXPECT_FALSE(folder.Has("Synchronisation"));

    EXPECT_EQ(Read(true, numero, index, list), "");
    EXPECT_TRUE(folder.Has(setup));
    EXPECT_EQ(folder.Read(setup), "");
    EXPECT_EQ(numero, 7);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(list.GetNumItems(), 0u);
}

TEST_F(UserSync, ChannelsAreSavedAndReadBackInOrder) {
    // A longer earlier set-up leaves nothing behind.
    folder.Write("Synchronisation/x", "");
    CPArray_T<VUVProSynchroChannelInfos> list;
    for (int i = 0; i < 20; ++i)
        list.AddItem(Channel("ancien poste au nom assez long", i, false, 2));
    Str255 err = {};
    ASSERT_TRUE(group->SaveSynchronisationSetup(true, 1, 2, list, err));
    const size_t before = folder.Read(setup).size();

    CPArray_T<VUVProSynchroChannelInfos> saved;
    saved.AddItem(Channel("Bureau", 2, false, 2));
    saved.AddItem(Channel("Atelier <1> & co", 3, true, 1, "/srv/partage/sync"));
    saved.AddItem(Channel("Portable", 4, false, 2, "/ignoré"));
    ASSERT_TRUE(group->SaveSynchronisationSetup(true, 12, 345, saved, err));
    const std::string text = folder.Read(setup);
    EXPECT_LT(text.size(), before);
    EXPECT_EQ(text.find("ancien"), std::string::npos);
    // Only the second channel carries its folder.
    EXPECT_NE(text.find("<dossier>/srv/partage/sync</dossier>"), std::string::npos);
    EXPECT_EQ(text.find("ignor"), std::string::npos);
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string cmd = "xmllint --nonet --noout '" + folder.Path(setup) + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    int32_t numero = 0, index = 0;
    CPArray_T<VUVProSynchroChannelInfos> read;
    ASSERT_EQ(Read(false, numero, index, read), "");
    EXPECT_EQ(numero, 12);
    EXPECT_EQ(index, 345);
    ASSERT_EQ(read.GetNumItems(), 3u);
    for (uint32_t n = 1; n <= 3; ++n) {
        VUVProSynchroChannelInfos a, b;
        saved.GetArrayItem(n, a);
        read.GetArrayItem(n, b);
        EXPECT_EQ(Text(b.nom), Text(a.nom));
        EXPECT_EQ(b.numero, a.numero);
        EXPECT_EQ(b.lecture, a.lecture);
        EXPECT_EQ(b.methode, a.methode);
        EXPECT_EQ(Text(b.dossier), a.methode == 1 ? Text(a.dossier) : "");
    }
}

TEST_F(UserSync, FaultyFilesGiveTheirMessages) {
    const std::string head = "<?xml version=\"1.0\"?><synchronisation>";
    const std::string numbers = "<version>1</version><numero>5</numero><index>6</index>";
    const struct {
        std::string body;
        std::string error;
        uint32_t channelsKept;
    } cases[] = {
        {"pas du XML <", "Impossible de lire le contenu XML du fichier de réglage de synchronisation !", 0},
        {"<?xml version=\"1.0\"?><autre/>", "", 0},
        {head + "<numero>5</numero></synchronisation>", "Impossible de lire la version du fichier !", 0},
        {head + "<version>2</version><numero>5</numero><index>6</index></synchronisation>",
         "Version de fichier incorrecte !", 0},
        {head + "<version>1</version><index>6</index></synchronisation>",
         "Impossible de lire le numéro de base !", 0},
        {head + "<version>1</version><numero>5</numero></synchronisation>",
         "Impossible de lire l'index de fichiers d'update !", 0},
        {head + numbers + "<synchro><numero>3</numero></synchro></synchronisation>",
         "Impossible de lire le nom d'un canal de synchronisation !", 0},
        {head + numbers + "<synchro><nom>A</nom></synchro></synchronisation>",
         "Impossible de lire le numéro de base du canal A !", 0},
        {head + numbers +
             "<synchro><nom>A</nom><numero>3</numero><lecture>0</lecture></synchro></synchronisation>",
         "Impossible de lire la méthode de synchro du canal A !", 0},
        {head + numbers +
             "<synchro><nom>A</nom><numero>3</numero><lecture>0</lecture><methode>1</methode></synchro>"
             "</synchronisation>",
         "Impossible de lire le chemin du dossier de synchronisation du canal A !", 0},
        {head + numbers +
             "<synchro><NOM>A</NOM><numero>3</numero></synchro>"
             "<synchro><nom>B</nom><numero>4</numero><lecture>1</lecture><methode>3</methode></synchro>"
             "</synchronisation>",
         "Méthode de synchro du canal B non définie !", 1},
    };
    FSSpec made;
    ASSERT_TRUE(group->GetSynchronisationFolder(true, &made));
    for (const auto& c : cases) {
        folder.Write(setup, c.body);
        int32_t numero = 0, index = 0;
        CPArray_T<VUVProSynchroChannelInfos> list;
        list.AddItem(Channel("avant", 1, false, 2));
        EXPECT_EQ(Read(false, numero, index, list), c.error) << c.body;
        EXPECT_EQ(list.GetNumItems(), c.channelsKept) << c.body;
    }
}

TEST_F(UserSync, WithoutSynchroniserNothingIsActive) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    // Without the synchronisation module's maker, starting cannot succeed.
    const VUVUserSynchroHooks* installed = gDocumentHooks.userSynchro;
    gDocumentHooks.userSynchro = nullptr;
    EXPECT_TRUE(group->StopSynchronisation());
    EXPECT_FALSE(group->StartSynchronisation());
    EXPECT_FALSE(group->IsSynchronisationActive());

    group->DoUserSynchronize();
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 713);
    VUVUserSynchroPrefs prefs;
    prefs.on = 1;
    group->SetPrefs(prefs);
    group->DoUserSynchronize();
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    gDocumentHooks.userSynchro = installed;
}

} // namespace
