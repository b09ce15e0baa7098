// Stations that keep copies of one group in step through journals in a shared folder:
// each station is a group file of its own in its own folder, with a synchroniser.
#include "account/VUVDocumentHooks.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPCharset.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserSynchroHooks.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/journal/VUVProUserSynchronizer.h"
#include "sync/journal/VUVSyncFiles.h"
#include "sync/journal/VUVSyncJournal.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A name as the sets keep it (Mac Roman), from UTF-8.
Pascal Mac(const std::string& utf8) {
    Pascal p(utf8);
    CPUTF8ToMac(p.b);
    return p;
}

std::string Utf8(const std::string& mac) {
    std::string out;
    for (unsigned char c : mac) {
        unsigned char b[4] = {};
        CPMacToUTF8(c, b);
        for (int k = 0; k < 4 && b[k]; ++k)
            out.push_back(char(b[k]));
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

VUVProSynchroChannelInfos Channel(int32_t numero, const std::string& dossier, bool lecture = false,
                                  int32_t methode = 1) {
    VUVProSynchroChannelInfos c;
    CPStrCopy(Pascal("Poste " + std::to_string(numero)), c.nom);
    c.numero = numero;
    c.lecture = lecture;
    c.methode = methode;
    CPStrCopy(Pascal(dossier), c.dossier);
    return c;
}

// The key every station's copy of the group holds.
const std::string kGroupKey = "0123456789abcdef0123456789ABCDEF";

void GiveKey(VUVUserPreferences& group, const std::string& key) {
    ASSERT_TRUE(group.GetPreferences()->WriteResource(kVUVUserPrefSynchroKey, Pascal("Cl\xe9"), key.data(),
                                                      uint32_t(key.size())));
}

// One station: its group file in its own folder.
struct Station {
    Station(const std::string& root, int32_t numero, const std::vector<VUVProSynchroChannelInfos>& channels)
        : folder(root + "/poste" + std::to_string(numero)), numero(numero) {
        fs::create_directories(folder);
        FSSpec spec;
        PlatformPathToSpec(folder + "/Groupe", &spec);
        group = std::make_unique<VUV3UserPreferences>(spec);
        group->IUserPreferences(true, true, false, false);
        GiveKey(*group, kGroupKey);
        CPArray_T<VUVProSynchroChannelInfos> list;
        for (auto& c : channels)
            list.AddItem(c);
        Str255 err = {};
        EXPECT_TRUE(group->SaveSynchronisationSetup(true, numero, 1, list, err));
    }
    ~Station() { Stop(); }

    void Start() {
        VUVUserSynchroPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.on = 1;
        group->SetPrefs(prefs);
        ASSERT_TRUE(group->IsSynchronisationActive());
    }
    void Stop() {
        if (group) group->StopSynchronisation();
    }
    void Pass() { group->Synchronize(); }
    VUVProUserSynchronizer& Sync() { return *dynamic_cast<VUVProUserSynchronizer*>(Synchronizer()); }
    VUVUserSynchronizerBase* Synchronizer();

    std::string Path(const std::string& relative) const { return folder + "/Synchronisation/" + relative; }
    std::string Log() const {
        std::string all;
        for (auto& name : Files(Path("Log")))
            all += ReadFile(Path("Log/" + name));
        return Utf8(all);
    }
    std::string Journal() const { return ReadFile(Path("Émission/Journal.xmd")); }

    template <class T> short Add(CPResourceSet* set, const std::string& name, const T& record) {
        const short id = set->GetUniqueID();
        set->AddResource(id, Mac(name), &record, sizeof record, nullptr);
        return id;
    }
    bool Has(CPResourceSet* set, const std::string& name) { return set->ResourceExists(Mac(name)); }
    std::vector<Facture> Factures() {
        std::vector<Facture> all;
        FactureHeader h;
        int32_t key = 0;
        for (bool more = group->GetFirstFacture(&h, &key); more; more = group->GetNextFacture(&h, &key)) {
            Facture f(group.get());
            group->GetFacture(key, &f);
            all.push_back(f);
        }
        return all;
    }
    int32_t AddFacture(const std::string& numero, short client, short article) {
        Facture f(group.get());
        f.header.etat = 3;
        f.header.client = client;
        CPStrCopy(Pascal(numero), f.header.numero);
        CPStrCopy(Pascal("Prestations"), f.header.libelle);
        LigneFacture l;
        l.article = article;
        l.pu = 100;
        l.quantity = 1;
        f.lignes.AddItem(l);
        f.lignes.AddItem(l);
        int32_t key = 0;
        group->AddFacture(f, &key, false);
        return key;
    }

    std::string folder;
    int32_t numero;
    std::unique_ptr<VUV3UserPreferences> group;
};

class SyncJournal : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestClock(3900000000u); // a fixed day: names and dates in journals
        PlatformSetUI(&ui);
        VUVInstallSyncJournal();
        shared = root.path + "/partage";
        fs::create_directories(shared);
    }
    void TearDown() override {
        stations.clear();
        gDocumentHooks.userSynchro = nullptr;
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }
    // Stations 1 to n, each with a channel to every other through the shared folder.
    void MakeStations(int n) {
        for (int s = 1; s <= n; ++s) {
            std::vector<VUVProSynchroChannelInfos> channels;
            for (int o = 1; o <= n; ++o)
                if (o != s) channels.push_back(Channel(o, shared));
            stations.push_back(std::make_unique<Station>(root.path, s, channels));
        }
        for (auto& s : stations)
            s->Start();
    }
    Station& S(int n) { return *stations.at(size_t(n - 1)); }

    TempFolder root;
    std::string shared;
    PlatformScriptedInteraction ui;
    FakeContainer container;
    std::vector<std::unique_ptr<Station>> stations;
};

} // namespace

VUVUserSynchronizerBase* Station::Synchronizer() {
    return group->GetSynchronizer();
}

// ---- names

// The shared folder may hold anything under the temporary name: a link planted there is
// neither followed nor written through, a temporary left by a stopped run is replaced.
TEST(SyncFolderWrites, TheTemporaryNameIsMadeAfreshAndNeverFollowed) {
    TempFolder shared, elsewhere;
    elsewhere.Write("cible", "intact");
    std::filesystem::create_symlink(elsewhere.Path("cible"), shared.Path(".etat"));
    vuvsync::WriteDurably(shared.path, "etat", "nouveau");
    EXPECT_EQ(elsewhere.Read("cible"), "intact");

    std::filesystem::remove(shared.Path(".etat"));
    shared.Write(".etat", "reste d'une écriture arrêtée");
    ASSERT_TRUE(vuvsync::WriteDurably(shared.path, "etat", "nouveau"));
    EXPECT_EQ(shared.Read("etat"), "nouveau");
    EXPECT_FALSE(shared.Has(".etat"));
}

// An event copied from the bytes of its journal comes out as the tagged-text reader and
// writer copy it, whatever its lines hold, and leaves the reading at the same place.
TEST(SyncJournalCopy, CopyFromTheBytesMatchesTheReaderLineByLine) {
    const std::string longValue(300, 'x');
    const std::string events[] = {
        "\t<DATA>\r\t\t<Nom>Client 1</Nom>\r\t\t<Vide></Vide>\r\t</DATA>\r</ADD_TIERS>\rreste",
        // escapes, a tab and a line feed in values, a value with '>' and '<' in it
        "<A>x<CR>y</A>\r<B>a\tb</B>\r<C>a\nb</C>\r<D>1>2</D>\r<E>x</E>y</E>\r<F><LT>CR></F>\r</ADD_TIERS>\r",
        // a line beyond the reader's window, indentation and a leading line feed
        "<L>" + longValue + "</L>\r\n\t\t\t<M>m</M>\r</ADD_TIERS>\r",
        // no closing: the data ends; a closing too many; an empty tag; a line without '<'
        "<A>a</A>\r<S>\r</S>\r",
        "</S>\r</ADD_TIERS>\r",
        "<>v</>\r</ADD_TIERS>\r",
        "texte\r</ADD_TIERS>\r",
    };
    const auto tag = Pascal("ADD_TIERS");
    for (const std::string& event : events) {
        for (CPPlatform platform : {kCPMacPlatform, kCPWindowsPlatform}) {
            SCOPED_TRACE(event);
            std::string results[2];
            bool answers[2];
            int32_t markers[2];
            for (int fast = 0; fast < 2; ++fast) {
                std::string bytes = "<ORIGIN>\r" + event;
                CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
                in.SetMarker(9, kCPFromStart);
                vuvsync::StringStream out;
                const vuvsync::Logger log = [](const char*, const std::string&, const std::string&,
                                               const std::string&) {};
                answers[fast] = vuvsync::CopyEventTo(in, platform, out, platform, 1, tag, "test", log,
                                                     fast ? std::string_view(bytes) : std::string_view());
                results[fast] = out.Bytes();
                markers[fast] = in.GetMarker();
            }
            EXPECT_EQ(results[1], results[0]);
            EXPECT_EQ(answers[1], answers[0]);
            EXPECT_EQ(markers[1], markers[0]);
        }
    }
}

TEST(SyncJournalNames, NamesAreMadeAndCheckedByTheirFixedLayout) {
    const uint32_t day = CPGetDate(5, 3, 2008);
    EXPECT_EQ(vuvsync::SynchronizeOutGetFileName(3, 7, 42, day), "VUVSync_03_07_00042_080305.xmd");
    EXPECT_EQ(vuvsync::SynchronizeOutGetFileName(3, 0, 42, day), "VUVSync_03_00_00042_080305.xmd");
    struct Case {
        std::string name;
        bool conforms;
        int32_t origin, destination, index;
    };
    const Case cases[] = {
        {"VUVSync_03_07_00042_080305.xmd", true, 3, 7, 42},
        {"VUVSync_03_07_0042_080305.xmd", false, 0, 0, 0},   // 29 characters
        {"VUVSync_03_07_000042_080305.xmd", false, 0, 0, 0}, // 31
        {"VUVSync_03_07_00042_080305.XMD", false, 0, 0, 0},
        {"VUVSync_03_07-00042_080305.xmd", false, 0, 0, 0}, // character 14
        {vuvsync::SynchronizeOutGetFileName(100, 7, 1, day), false, 0, 0, 0},
        {vuvsync::SynchronizeOutGetFileName(3, 7, 100000, day), false, 0, 0, 0},
        {"XXXXXXX_ab_07_00042_xxxxxx.xmd", true, 0, 7, 42}, // prefix and date unexamined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t o = -1, d = -1, i = -1;
        EXPECT_EQ(vuvsync::SynchronizeInGetFileInfo(c.name, &o, &d, &i), c.conforms);
        if (c.conforms)
            EXPECT_EQ(std::make_tuple(o, d, i), std::make_tuple(c.origin, c.destination, c.index));
        else
            EXPECT_EQ(std::make_tuple(o, d, i), std::make_tuple(-1, -1, -1));
    }
}

namespace {

// A hand-made journal in the station's own layout (Mac, CR line ends), for readers.
struct JournalText {
    explicit JournalText(int32_t from, bool windows = false) : eol(windows ? "\r\n" : "\r") {
        text = "<XMD>" + eol + "\t<HEADER>" + eol + "\t\t<VERSION>1</VERSION>" + eol + "\t\t<CHARSET>" +
               (windows ? "WIN" : "MAC") + "</CHARSET>" + eol + "\t\t<CREATOR>VUV5</CREATOR>" + eol +
               "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>" + eol + "\t\t<CONTENT_VERS>2</CONTENT_VERS>" + eol +
               "\t</HEADER>" + eol + "\t<FROM>" + eol + "\t\t<BASE_ID>" + std::to_string(from) +
               "</BASE_ID>" + eol + "\t</FROM>" + eol;
    }
    // An addition of a third party; eventNo 0 writes no number line.
    JournalText& AddTiers(int32_t origin, int32_t sender, int32_t eventNo, const std::string& name,
                          const std::string& tag = "ADD_TIERS") {
        text += "\t<" + tag + ">" + eol + "\t\t<ORIGIN_BASE_ID>" + std::to_string(origin) +
                "</ORIGIN_BASE_ID>" + eol + "\t\t<SENDER_BASE_ID>" + std::to_string(sender) +
                "</SENDER_BASE_ID>" + eol;
        if (eventNo) text += "\t\t<EVENT_NO>" + std::to_string(eventNo) + "</EVENT_NO>" + eol;
        text += "\t\t<ID>12</ID>" + eol + "\t\t<NAME>" + name + "</NAME>" + eol + "\t\t<DATA>" + eol +
                "\t\t</DATA>" + eol + "\t</" + tag + ">" + eol;
        return *this;
    }
    // Sealed as the group's stations send it.
    std::string End(const std::string& key = kGroupKey) const { return vuvsync::SignJournal(key, Unsealed()); }
    std::string Unsealed() const { return text + "</XMD>" + eol; }
    std::string eol, text;
};

} // namespace

// ---- recording, distribution, transport and replay across three stations

TEST_F(SyncJournal, ThreeStationsEndWithTheSameRecordsAndEachInvoiceOnce) {
    MakeStations(3);
    Station& a = S(1);
    const short martin = a.Add(a.group->GetTiers(), "Martin", UserTiers());
    const short conseil = a.Add(a.group->GetArticles(), "Conseil", Article());
    a.Add(a.group->GetCategories(), "Ventes web", Categorie());
    TauxTVA t;
    t.taux = 5.5;
    a.Add(a.group->GetTVAs(), "TVA réduite", t);
    a.AddFacture("F-0001", martin, conseil);
    // Station 2 has records of its own, so ids differ between stations.
    S(2).Add(S(2).group->GetTiers(), "Bernard", UserTiers());
    EXPECT_TRUE(a.Sync().HasEvents());
    a.Pass();
    const auto name = [](int from, int to) {
        return std::vector<std::string>{vuvsync::SynchronizeOutGetFileName(from, to, 1, CPGetDate())};
    };
    EXPECT_EQ(Files(a.Path("Émission/Archivés")), name(1, 0));
    EXPECT_EQ(Files(shared + "/2"), name(1, 2));
    EXPECT_EQ(Files(a.Path("Émission/Transmis/3")), name(1, 3));

    // Station 2 replays, relays to 3 and sends nothing of station 1's back to it.
    S(2).Pass();
    // Station 3 gets station 1's journal directly and relayed by station 2.
    S(3).Pass();
    for (int round = 0; round < 3; ++round)
        for (int s = 1; s <= 3; ++s)
            S(s).Pass();

    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        Station& st = S(s);
        EXPECT_TRUE(st.Has(st.group->GetTiers(), "Martin"));
        EXPECT_TRUE(st.Has(st.group->GetTiers(), "Bernard"));
        EXPECT_TRUE(st.Has(st.group->GetArticles(), "Conseil"));
        EXPECT_TRUE(st.Has(st.group->GetCategories(), "Ventes web"));
        EXPECT_TRUE(st.Has(st.group->GetTVAs(), "TVA réduite"));
        const std::vector<Facture> factures = st.Factures();
        ASSERT_EQ(factures.size(), 1u);
        // The customer and the articles are this station's records of those names.
        Str255 client = {};
        st.group->GetTiers()->GetResourceName(factures[0].header.client, client);
        EXPECT_EQ(Text(client), "Martin");
        EXPECT_EQ(factures[0].lignes.GetNumItems(), 2u);
        EXPECT_TRUE(Files(st.Path("Réception/À traiter")).empty());
    }
    // Station 1's copy for station 2 names station 1 as the sender of every event;
    // station 2's copy for station 1 holds none of station 1's events.
    const std::string toTwo = ReadFile(a.Path("Émission/Transmis/2/" + name(1, 2)[0]));
    EXPECT_EQ(Occurrences(toTwo, "<SENDER_BASE_ID>1<"), Occurrences(toTwo, "<ORIGIN_BASE_ID>"));
    for (auto& name : Files(S(2).Path("Émission/Transmis/1")))
        EXPECT_EQ(Occurrences(ReadFile(S(2).Path("Émission/Transmis/1/" + name)), "<ORIGIN_BASE_ID>1<"), 0u)
            << name;
    EXPECT_NE(S(3).Log().find("Fin de lecture de VUVSync_02_03_"), std::string::npos);

    // A record that arrived by a replay is known to the snapshot: renaming it is recorded.
    CPResourceSet* tiers = S(2).group->GetTiers();
    tiers->SetResourceName(tiers->GetResourceID(Pascal("Martin")), Pascal("Martin SA"));
    EXPECT_NE(S(2).Journal().find("<OLDNAME>Martin</OLDNAME>"), std::string::npos);
}

// A journal holding events relayed from stations 2 and 3, copied for stations 2, 4 and 3
// in one pass: each copy leaves out the events its own station sent, names this
// station as the sender of the rest and carries its seal; the copy for 4 has them all.
TEST_F(SyncJournal, CopiesMadeInOnePassLeaveOutWhatEachStationSent) {
    MakeStations(1);
    const std::string journal = root.path + "/journal.xmd";
    std::ofstream(journal, std::ios::binary) << JournalText(1)
                                                    .AddTiers(1, 1, 1, "Martin")
                                                    .AddTiers(2, 2, 7, "Bernard")
                                                    .AddTiers(3, 3, 4, "Durand")
                                                    .AddTiers(2, 3, 8, "Petit")
                                                    .Unsealed();
    std::vector<VUVProUserSynchronizer::JournalCopy> copies;
    for (int32_t to : {2, 4, 3}) {
        copies.push_back({root.path + "/copies" + std::to_string(to), "copie.xmd", to});
        fs::create_directories(copies.back().folder);
    }
    ASSERT_EQ(S(1).Sync().SynchronizeOutMoveToToTransmit(journal, copies), 3u);
    struct Event {
        int32_t origin, eventNo;
        const char* name;
    };
    const auto copy = [](std::initializer_list<Event> events) {
        JournalText text(1);
        // A copy's header is written afresh, with the day (the test clock's).
        text.text.insert(text.text.find("\t</HEADER>"), "\t\t<DATE>01/08/27</DATE>\r");
        for (const Event& e : events)
            text.AddTiers(e.origin, 1, e.eventNo, e.name);
        return text.End();
    };
    const Event martin{1, 1, "Martin"}, bernard{2, 7, "Bernard"}, durand{3, 4, "Durand"}, petit{2, 8, "Petit"};
    EXPECT_EQ(ReadFile(copies[0].folder + "/copie.xmd"), copy({martin, durand, petit}));
    EXPECT_EQ(ReadFile(copies[1].folder + "/copie.xmd"), copy({martin, bernard, durand, petit}));
    EXPECT_EQ(ReadFile(copies[2].folder + "/copie.xmd"), copy({martin, bernard}));
    // A copy that cannot be written stops the pass there: the copies before it are made.
    fs::remove_all(root.path + "/copies4");
    fs::remove_all(copies[0].folder + "/copie.xmd");
    EXPECT_EQ(S(1).Sync().SynchronizeOutMoveToToTransmit(journal, copies), 1u);
    EXPECT_TRUE(fs::exists(copies[0].folder + "/copie.xmd"));
}

TEST_F(SyncJournal, RecordedEventsFollowTheSnapshots) {
    MakeStations(2);
    Station& a = S(1);
    CPResourceSet* tvas = a.group->GetTVAs();
    TauxTVA t;
    t.taux = 20;
    const short id = a.Add(tvas, "Normal", t);
    tvas->SetResourceName(id, Pascal("Normal")); // same name: nothing written
    tvas->SetResourceName(id, Pascal("Taux plein"));
    tvas->RemoveResource(id, tvas->GetResourceIndex(id));
    const std::string journal = a.Journal();
    EXPECT_EQ(Occurrences(journal, "<RENAME_TAUXTVA>"), 1u);
    EXPECT_NE(journal.find("<OLDNAME>Normal</OLDNAME>"), std::string::npos);
    // The removal names the record as the snapshot last saw it.
    const size_t del = journal.find("<DELETE_TAUXTVA>");
    ASSERT_NE(del, std::string::npos);
    EXPECT_NE(journal.find("<NAME>Taux plein</NAME>", del), std::string::npos);
    EXPECT_EQ(journal.find("<DATA>", del), std::string::npos);
    EXPECT_EQ(journal.find("<OLDNAME>", del), std::string::npos);
    // Each own event carries its running number.
    EXPECT_NE(journal.find("<EVENT_NO>3</EVENT_NO>"), std::string::npos);
    EXPECT_TRUE(a.Sync().GetSnapshot(kSyncTVAs).empty() || a.Sync().GetSnapshot(kSyncTVAs).back().id != id);
}

// ---- replaying journals of every shape

TEST_F(SyncJournal, ReceivedJournalsAreReplayedOnceOrRefusedWhole) {
    struct Case {
        const char* what;
        std::string journal;
        std::vector<std::string> present, absent;
        bool staysWaiting;
        const char* logged;
    };
    const Case cases[] = {
        {"a journal of older stations, without event numbers",
         JournalText(2).AddTiers(2, 2, 0, "Martin").End(),
         {"Martin"},
         {},
         false,
         "Fin de lecture de"},
        {"a Windows journal",
         JournalText(2, true).AddTiers(2, 2, 1, "H\xe9l\xe8ne").End(),
         {"Hélène"},
         {},
         false,
         "Fin de lecture de"},
        {"an event made here comes back",
         JournalText(2).AddTiers(1, 2, 1, "Retour").AddTiers(2, 2, 2, "Suite").End(),
         {"Suite"},
         {"Retour"},
         false,
         "identique à l'ID de la base courante 1"},
        {"a sender other than the file's",
         JournalText(2).AddTiers(2, 2, 1, "Avant").AddTiers(3, 3, 1, "Faux").End(),
         {"Avant"},
         {"Faux"},
         true,
         "ID de la base de provenance différente"},
        {"an unknown event",
         JournalText(2).AddTiers(2, 2, 1, "Avant").AddTiers(2, 2, 2, "X", "ADD_MACHIN").End(),
         {"Avant"},
         {"X"},
         true,
         "Erreur de contenu, tag ADD_MACHIN inconnu !"},
        {"a journal cut in an event",
         vuvsync::SignJournal(kGroupKey, JournalText(2)
                                             .AddTiers(2, 2, 1, "Avant")
                                             .AddTiers(2, 2, 2, "Coupé")
                                             .text.substr(0, JournalText(2).AddTiers(2, 2, 1, "Avant").text.size() + 40)),
         {"Avant"},
         {"Coupé"},
         true,
         "Impossible de synchroniser le fichier"},
        {"a journal from this very station",
         JournalText(1).AddTiers(2, 1, 1, "Moi").End(),
         {},
         {"Moi"},
         true,
         "Numéro de poste distant identique au numéro de ce poste (1) !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stations.clear();
        fs::remove_all(root.path + "/poste1");
        MakeStations(1);
        Station& a = S(1);
        const std::string name = "VUVSync_02_01_00007_080305.xmd";
        std::ofstream(a.Path("Réception/À traiter/" + name), std::ios::binary) << c.journal;
        for (int pass = 0; pass < 2; ++pass)
            a.Pass(); // a retried file applies nothing twice
        for (auto& p : c.present)
            EXPECT_TRUE(a.Has(a.group->GetTiers(), p)) << p;
        for (auto& p : c.absent)
            EXPECT_FALSE(a.Has(a.group->GetTiers(), p)) << p;
        EXPECT_EQ(fs::exists(a.Path("Réception/À traiter/" + name)), c.staysWaiting);
        EXPECT_EQ(fs::exists(a.Path("Réception/Traités/" + name)), !c.staysWaiting);
        const std::string log = a.Log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The replayed additions were relayed once into this station's journals.
        std::string sent;
        for (auto& f : Files(a.Path("Émission/Archivés")))
            sent += ReadFile(a.Path("Émission/Archivés/" + f));
        sent += a.Journal();
        for (auto& p : c.present) {
            if (p == "Martin" || p == "Avant" || p == "Suite")
                EXPECT_EQ(Occurrences(sent, "<NAME>" + p + "<"), 1u) << p;
        }
    }
}

TEST_F(SyncJournal, OnlyJournalsSealedByTheGroupAreReadAndEachOnceWhateverTheirName) {
    MakeStations(1);
    Station& a = S(1);
    // An event of an older station (no number) and a numbered one.
    const std::string good = JournalText(2).AddTiers(2, 2, 0, "Ancien").AddTiers(2, 2, 1, "Martin").End();
    std::string altered = good;
    altered.replace(altered.find("Martin"), 6, "Maurin");
    std::string badHex = JournalText(2).AddTiers(2, 2, 1, "Faux").End();
    badHex[badHex.size() - 20] = 'z';
    struct Case {
        const char* what;
        std::string journal;
        const char* logged;
    };
    const Case refused[] = {
        {"not sealed (forged, or from an older station)", JournalText(2).AddTiers(2, 2, 1, "Faux").Unsealed(),
         "n'est pas scellé"},
        {"sealed with another group's key", JournalText(2).AddTiers(2, 2, 1, "Faux").End(std::string(32, 'x')),
         "ne correspond pas"},
        {"changed after sealing", altered, "ne correspond pas"},
        {"a seal that is no digest", badHex, "ne correspond pas"},
    };
    auto name = [](int index) { return vuvsync::SynchronizeOutGetFileName(2, 1, index, CPGetDate()); };
    int index = 0;
    for (const Case& c : refused)
        std::ofstream(a.Path("Réception/À traiter/" + name(++index)), std::ios::binary) << c.journal;
    // A good journal after them is not held back by them.
    std::ofstream(a.Path("Réception/À traiter/" + name(++index)), std::ios::binary) << good;
    a.Pass();
    index = 0;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        ++index;
        EXPECT_TRUE(fs::exists(a.Path("Réception/Refusés/" + name(index))));
        EXPECT_FALSE(fs::exists(a.Path("Réception/Traités/" + name(index))));
        const std::string log = a.Log();
        const size_t line = log.find("synchro " + name(index) + " refusé");
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_LT(log.find(c.logged, line), log.find('\r', line)) << log;
    }
    EXPECT_FALSE(a.Has(a.group->GetTiers(), "Faux"));
    EXPECT_FALSE(a.Has(a.group->GetTiers(), "Maurin"));
    ASSERT_TRUE(a.Has(a.group->GetTiers(), "Martin"));
    ASSERT_TRUE(a.Has(a.group->GetTiers(), "Ancien"));
    EXPECT_TRUE(fs::exists(a.Path("Réception/Traités/" + name(index + 1))));

    // The same journal put back under a new index, after both were removed here.
    for (const char* n : {"Martin", "Ancien"})
        a.group->GetTiers()->RemoveResource(a.group->GetTiers()->GetResourceID(Mac(n)));
    std::ofstream(a.Path("Réception/À traiter/" + name(90)), std::ios::binary) << good;
    a.Pass();
    EXPECT_FALSE(a.Has(a.group->GetTiers(), "Martin"));
    EXPECT_FALSE(a.Has(a.group->GetTiers(), "Ancien"));
    EXPECT_TRUE(fs::exists(a.Path("Réception/Traités/" + name(90))));
    EXPECT_NE(a.Log().find("déjà lu sous un autre nom"), std::string::npos);
    // What was read is remembered across a restart.
    a.Stop();
    a.Start();
    std::ofstream(a.Path("Réception/À traiter/" + name(91)), std::ios::binary) << good;
    a.Pass();
    EXPECT_FALSE(a.Has(a.group->GetTiers(), "Ancien"));
}

// ---- crashes: what an interrupted station left is mended at its next start

TEST_F(SyncJournal, ATornJournalIsCutAndAClosedOneLeavesAtTheNextStart) {
    stations.push_back(std::make_unique<Station>(root.path, 1, std::vector{Channel(2, shared)}));
    Station& a = S(1);
    fs::create_directories(a.Path("Émission"));
    const JournalText whole = JournalText(1).AddTiers(1, 1, 1, "Entier");
    std::ofstream(a.Path("Émission/Journal.xmd"), std::ios::binary)
        << whole.text + "\t<ADD_TIERS>\r\t\t<ORIG";
    a.Start();
    EXPECT_EQ(a.Journal(), whole.text);
    EXPECT_NE(a.Log().find("coupé après son dernier événement entier"), std::string::npos);
    EXPECT_TRUE(a.Sync().HasEvents());
    // The next own event follows the numbers already used.
    a.Add(a.group->GetTiers(), "Suivant", UserTiers());
    EXPECT_NE(a.Journal().find("<EVENT_NO>2</EVENT_NO>"), std::string::npos);

    // A journal closed by a pass that did not get to rename it.
    a.Stop();
    a.group->StopSynchronisation();
    std::ofstream(a.Path("Émission/Journal.xmd"), std::ios::binary)
        << JournalText(1).AddTiers(1, 1, 3, "Clos").Unsealed();
    a.Start();
    EXPECT_FALSE(fs::exists(a.Path("Émission/Journal.xmd")));
    EXPECT_EQ(Files(a.Path("Émission/Archivés")).size(), 2u);
    a.Pass();
    EXPECT_EQ(Files(shared + "/2").size(), 2u);
}

TEST_F(SyncJournal, AFileCollectedAgainIsNotReplayedAgain) {
    MakeStations(2);
    S(2).Add(S(2).group->GetTiers(), "Martin", UserTiers());
    S(2).Pass();
    const std::vector<std::string> sent = Files(shared + "/1");
    ASSERT_EQ(sent.size(), 1u);
    const std::string bytes = ReadFile(shared + "/1/" + sent[0]);
    S(1).Pass();
    S(1).group->GetTiers()->RemoveResource(S(1).group->GetTiers()->GetResourceID(Pascal("Martin")));
    // The same copy delivered a second time (its deletion interrupted at the sender).
    std::ofstream(shared + "/1/" + sent[0], std::ios::binary) << bytes;
    // A copy still being written is not taken.
    std::ofstream(shared + "/1/.VUVSync_02_01_00009_080305.xmd", std::ios::binary) << "<XMD>";
    S(1).Pass();
    EXPECT_FALSE(S(1).Has(S(1).group->GetTiers(), "Martin"));
    EXPECT_FALSE(fs::exists(shared + "/1/" + sent[0]));
    EXPECT_TRUE(fs::exists(shared + "/1/.VUVSync_02_01_00009_080305.xmd"));
    EXPECT_NE(S(1).Log().find("déjà reçu"), std::string::npos);
}

// ---- the pass moments the group drives

TEST_F(SyncJournal, TheCommandRunsAFullPassAndWithSynchronisationOffChangesNothing) {
    stations.push_back(std::make_unique<Station>(root.path, 1, std::vector{Channel(2, shared)}));
    Station& a = S(1);
    const auto before = Files(a.Path(""));
    const uint32_t silent = PlatformBeepCount();
    EXPECT_TRUE(a.group->DoCommand(2400));
    EXPECT_EQ(PlatformBeepCount(), silent);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_NE(ui.requests.back().message.text.find("onglet Synchro"), std::string::npos);
    EXPECT_FALSE(fs::exists(a.Path("Émission")));
    EXPECT_EQ(Files(a.Path("")), before);

    a.Start(); // the opening pass: incoming only
    EXPECT_NE(a.Log().find("Fin de synchronisation In"), std::string::npos);
    EXPECT_EQ(a.Log().find("Début de synchronisation Out"), std::string::npos);
    a.Add(a.group->GetTiers(), "Martin", UserTiers());
    ui.requests.clear();
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_TRUE(a.group->DoCommand(2400));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_EQ(Files(shared + "/2").size(), 1u);
    // A fresh journal takes the next changes.
    EXPECT_TRUE(fs::exists(a.Path("Émission/Journal.xmd")));
    EXPECT_FALSE(a.Sync().HasEvents());
    // Closing sends what was recorded since, without a fresh journal.
    a.Add(a.group->GetTiers(), "Durand", UserTiers());
    a.group->StopSynchronisation();
    EXPECT_EQ(Files(shared + "/2").size(), 2u);
    EXPECT_FALSE(fs::exists(a.Path("Émission/Journal.xmd")));
}

// ---- the journal's bytes

TEST_F(SyncJournal, AJournalOfEveryEventKindGivesTheGoldenFile) {
    std::vector<VUVProSynchroChannelInfos> channels{Channel(2, shared), Channel(3, shared, true),
                                                    Channel(4, shared)};
    stations.push_back(std::make_unique<Station>(root.path, 1, channels));
    Station& a = S(1);
    a.Start();
    CPResourceSet* sets[] = {a.group->GetTiers(), a.group->GetArticles(), a.group->GetCategories(),
                             a.group->GetTVAs()};
    const short martin = a.Add(sets[0], "Martin", UserTiers());
    TauxTVA t;
    t.taux = 20;
    a.Add(sets[3], "Normal", t);
    Article art;
    art.pu = 150;
    const short conseil = a.Add(sets[1], "Conseil", art);
    a.Add(sets[2], "Ventes", Categorie());
    for (CPResourceSet* set : sets) {
        const short id = set->GetNthResource(1, true);
        std::vector<unsigned char> record(set->GetResourceSize(id));
        set->GetResource(id, record.data(), uint32_t(record.size()));
        set->SetResource(id, record.data(), uint32_t(record.size()));
        Str255 name = {};
        set->GetResourceName(id, name);
        set->SetResourceName(id, Mac(Text(name) + " (nouveau)"));
    }
    const short gone = a.Add(sets[0], "Passager", UserTiers());
    sets[0]->RemoveResource(gone, sets[0]->GetResourceIndex(gone));
    // An invoice of three lines on one article: three ARTICLE sections.
    Facture f(a.group.get());
    f.header.etat = 3;
    f.header.client = martin;
    CPStrCopy(Pascal("F-0001"), f.header.numero);
    LigneFacture l;
    l.article = conseil;
    l.pu = 150;
    l.quantity = 1;
    for (int n = 0; n < 3; ++n)
        f.lignes.AddItem(l);
    int32_t key = 0;
    a.group->AddFacture(f, &key, false);
    Facture changed(a.group.get());
    a.group->GetFacture(key, &changed);
    CPStrCopy(Pascal("Acompte"), changed.header.libelle);
    a.group->ModifyFacture(key, changed);
    a.group->DeleteFacture(key);

    const std::string written = a.Journal();
    const std::string golden = std::string(KAMBRIO_SOURCE_DIR) + "/tests/fixtures/sync/journal-events.xmd";
    const bool same = written == ReadFile(golden);
    if (!same || std::getenv("KAMBRIO_UPDATE_GOLDENS")) {
        const std::string out = std::string(KAMBRIO_BINARY_DIR) + "/golden-output/sync";
        fs::create_directories(out);
        std::ofstream(out + "/journal-events.xmd", std::ios::binary) << written;
    }
    EXPECT_TRUE(same) << "see " KAMBRIO_BINARY_DIR "/golden-output/sync/journal-events.xmd";

    // One copy per station that receives, the receive-only one none, and the archive.
    a.Pass();
    EXPECT_EQ(Files(a.Path("Émission/Transmis/2")).size(), 1u);
    EXPECT_EQ(Files(a.Path("Émission/Transmis/4")).size(), 1u);
    EXPECT_TRUE(Files(a.Path("Émission/Transmis/3")).empty());
    const auto archived = Files(a.Path("Émission/Archivés"));
    ASSERT_EQ(archived.size(), 1u);
    // Every event leaves as recorded (this station made them all), footer added.
    const std::string copy =
        ReadFile(a.Path("Émission/Transmis/2/" + Files(a.Path("Émission/Transmis/2"))[0]));
    EXPECT_EQ(copy, vuvsync::SignJournal(kGroupKey, written + "</XMD>\r"));
    EXPECT_EQ(ReadFile(a.Path("Émission/Archivés/" + archived[0])), written + "</XMD>\r");
}

// ---- invoices are found by the number of the state they were in

TEST_F(SyncJournal, AChangedInvoiceIsFoundByTheNumberOfItsFormerStateAndKeepsItsLines) {
    for (uint8_t etat : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        SCOPED_TRACE(int(etat));
        stations.clear();
        fs::remove_all(root.path);
        fs::create_directories(shared);
        MakeStations(2);
        Station& a = S(1);
        // Station 2 gives its invoices other ids than station 1 does.
        S(2).group->DeleteFacture(S(2).AddFacture("L-1", 0, 0));
        Facture f(a.group.get());
        f.header.etat = etat;
        f.lignes.AddItem(LigneFacture());
        CPStrCopy(Pascal("D-1"), f.header.no_devis);
        CPStrCopy(Pascal("B-1"), f.header.no_bl);
        CPStrCopy(Pascal("F-1"), f.header.numero);
        int32_t key = 0;
        a.group->AddFacture(f, &key, false);
        a.Pass();
        S(2).Pass();
        ASSERT_EQ(S(2).Factures().size(), 1u);
        // Every number changes: only the former state's number can find it.
        Facture changed(a.group.get());
        a.group->GetFacture(key, &changed);
        CPStrCopy(Pascal("D-2"), changed.header.no_devis);
        CPStrCopy(Pascal("B-2"), changed.header.no_bl);
        CPStrCopy(Pascal("F-2"), changed.header.numero);
        a.group->ModifyFacture(key, changed);
        a.Pass();
        S(2).Pass();
        auto factures = S(2).Factures();
        ASSERT_EQ(factures.size(), 1u);
        EXPECT_EQ(Text(factures[0].header.numero), "F-2");
        // Its line replaced, not doubled.
        EXPECT_EQ(factures[0].lignes.GetNumItems(), 1u);
        a.group->DeleteFacture(key);
        a.Pass();
        S(2).Pass();
        EXPECT_TRUE(S(2).Factures().empty());
        EXPECT_EQ(S(2).Log().find("Facture non trouvée"), std::string::npos);
    }
}

TEST_F(SyncJournal, AGroupOpenedWithSynchronisationOnMakesItsSynchroniser) {
    MakeStations(2);
    S(2).Add(S(2).group->GetTiers(), "Martin", UserTiers());
    S(2).Pass();
    // Station 1 closes (its last pass) and opens again: the opening pass collects.
    Station& a = S(1);
    FSSpec spec;
    a.group->GetFileSpec(&spec);
    a.group.reset();
    a.group = std::make_unique<VUV3UserPreferences>(spec);
    a.group->IUserPreferences(false, false, false, false);
    ASSERT_TRUE(a.group->IsSynchronisationActive());
    EXPECT_TRUE(a.Has(a.group->GetTiers(), "Martin"));
    // Files saved whole: no temporary left beside them (sidecars "._" hold their types).
    for (const std::string& name : Files(a.Path("")))
        EXPECT_TRUE(name[0] != '.' || name.rfind("._", 0) == 0) << name;
}

TEST_F(SyncJournal, AJournalThatCannotBeRenamedStaysOpenForTheNextEvents) {
    stations.push_back(std::make_unique<Station>(root.path, 1, std::vector{Channel(2, shared)}));
    Station& a = S(1);
    a.Start();
    a.Add(a.group->GetTiers(), "Martin", UserTiers());
    const std::string before = a.Journal();
    // Everything may be written but "Émission" itself, where the rename happens.
    for (auto& e : fs::recursive_directory_iterator(root.path))
        fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms(0666));
    fs::permissions(root.path, fs::perms::all);
    fs::permissions(a.Path("Émission"), fs::perms(0555));
    const int16_t code = RunUnprivileged([&]() -> int16_t {
        a.Sync().Synchronize(false, true, true);
        // No footer was left behind: a later event follows the first one.
        if (a.Journal() != before) return 1;
        if (!a.Sync().HasEvents()) return 2;
        return 0;
    });
    fs::permissions(a.Path("Émission"), fs::perms::all);
    EXPECT_EQ(code, 0);
}

// ---- a station killed while a change is being written

namespace {

// Stands in the child between the group and its synchroniser: at the chosen moment it
// tells the parent and waits to be killed.
struct Stopper : CPListener, CPResourceSetWatcher, VUVUserFactureWatcher {
    enum When { kBeforeFile, kAfterFile };
    Stopper(VUVProUserSynchronizer& s, When w, int fd) : sync(s), when(w), pipe(fd) {}
    void Stop() {
        const char c = 'k';
        if (::write(pipe, &c, 1) != 1) ::_exit(4);
        for (;;)
            ::pause();
    }
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        const bool change = (broadcastClass == kCPResourceSetMessage && code >= kCPResourceAdded &&
                             code <= kCPResourceRemoved) ||
                            (broadcastClass == kVUVUserMessage && code >= kVUVUserFactureAdded &&
                             code <= kVUVUserFactureDeleted);
        if (change && when == kAfterFile) Stop();
    }
    void ResourceWillChange(CPResourceSet& set, uint32_t code, short id) override {
        sync.ResourceWillChange(set, code, id);
        if (when == kBeforeFile) Stop();
    }
    void FactureWillChange(uint32_t code, int32_t key, const Facture* old, const Facture& f) override {
        sync.FactureWillChange(code, key, old, f);
        if (when == kBeforeFile) Stop();
    }
    VUVProUserSynchronizer& sync;
    When when;
    int pipe;
};

// Opens the group of spec in a child, puts the stopper ahead of the synchroniser, makes
// the change and is killed by the parent at the stopper's moment.
void KillDuring(const FSSpec& spec, Stopper::When when,
                const std::function<void(VUV3UserPreferences&)>& change) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto group = std::make_unique<VUV3UserPreferences>(spec);
        group->IUserPreferences(false, false, false, false);
        auto* sync = dynamic_cast<VUVProUserSynchronizer*>(group->GetSynchronizer());
        if (!sync) ::_exit(5);
        Stopper stopper(*sync, when, fds[1]);
        CPBroadcaster* senders[] = {group.get(), group->GetTiers(), group->GetArticles(),
                                    group->GetCategories(), group->GetTVAs()};
        for (CPBroadcaster* b : senders) {
            b->RemoveListener(sync);
            b->AddListener(&stopper, true);
            b->AddListener(sync, true);
        }
        for (CPResourceSet* set :
             {group->GetTiers(), group->GetArticles(), group->GetCategories(), group->GetTVAs()})
            set->SetWatcher(&stopper);
        group->SetFactureWatcher(&stopper);
        change(*group);
        ::_exit(6); // the stopper never let the change end
    }
    ::close(fds[1]);
    char c = 0;
    const bool stopped = ::read(fds[0], &c, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(stopped) << "child ended with " << status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

} // namespace

TEST_F(SyncJournal, AStationKilledWhileWritingAChangeHasItInItsJournalOrNowhere) {
    struct Case {
        const char* label;
        std::function<void(VUV3UserPreferences&)> change;
        std::function<bool(Station&)> inFile;
        std::string event; // what the journal holds once the change is in the file
    };
    auto tiersId = [](VUV3UserPreferences& g, const char* name) {
        return g.GetTiers()->GetResourceID(Mac(name));
    };
    auto firstKey = [](VUV3UserPreferences& g) {
        FactureHeader h;
        int32_t key = 0;
        g.GetFirstFacture(&h, &key);
        return key;
    };
    const Case cases[] = {
        {"tiers ajouté",
         [](VUV3UserPreferences& g) {
             UserTiers t;
             g.GetTiers()->AddResource(g.GetTiers()->GetUniqueID(), Mac("Durand"), &t, sizeof t, nullptr);
         },
         [](Station& s) { return s.Has(s.group->GetTiers(), "Durand"); }, "<NAME>Durand</NAME>"},
        {"tiers renommé",
         [&](VUV3UserPreferences& g) {
             g.GetTiers()->SetResourceName(tiersId(g, "Martin"), Mac("Martin SA"));
         },
         [](Station& s) { return s.Has(s.group->GetTiers(), "Martin SA"); }, "<OLDNAME>Martin</OLDNAME>"},
        {"article modifié",
         [](VUV3UserPreferences& g) {
             CPResourceSet* set = g.GetArticles();
             const short id = set->GetResourceID(Mac("Conseil"));
             Article a;
             set->GetResource(id, &a, sizeof a);
             a.pu = 250;
             set->SetResource(id, &a, sizeof a);
         },
         [](Station& s) {
             CPResourceSet* set = s.group->GetArticles();
             Article a;
             set->GetResource(set->GetResourceID(Mac("Conseil")), &a, sizeof a);
             return a.pu == 250;
         },
         "<MODIFY_ARTICLE>"},
        {"catégorie supprimée",
         [](VUV3UserPreferences& g) {
             g.GetCategories()->RemoveResource(g.GetCategories()->GetResourceID(Mac("Ventes web")));
         },
         [](Station& s) { return !s.Has(s.group->GetCategories(), "Ventes web"); }, "<DELETE_CATEGORIE>"},
        {"facture ajoutée",
         [&](VUV3UserPreferences& g) {
             Facture f(&g);
             f.header.etat = 3;
             f.header.client = tiersId(g, "Martin");
             CPStrCopy(Pascal("F-0002"), f.header.numero);
             int32_t key = 0;
             g.AddFacture(f, &key, false);
         },
         [](Station& s) { return s.Factures().size() == 2; }, "<ADD_DOCUMENT>"},
        {"facture modifiée",
         [&](VUV3UserPreferences& g) {
             const int32_t key = firstKey(g);
             Facture f(&g);
             g.GetFacture(key, &f);
             CPStrCopy(Pascal("Conseil et suivi"), f.header.libelle);
             g.ModifyFacture(key, f);
         },
         [](Station& s) { return Text(s.Factures().at(0).header.libelle) == "Conseil et suivi"; },
         "<MODIFY_DOCUMENT>"},
        {"facture supprimée", [&](VUV3UserPreferences& g) { g.DeleteFacture(firstKey(g)); },
         [](Station& s) { return s.Factures().empty(); }, "<DELETE_DOCUMENT>"},
    };
    for (const Case& c : cases) {
        for (Stopper::When when : {Stopper::kBeforeFile, Stopper::kAfterFile}) {
            SCOPED_TRACE(std::string(c.label) +
                         (when == Stopper::kAfterFile ? ", tué après l'écriture" : ", tué avant"));
            stations.clear();
            fs::remove_all(root.path);
            fs::create_directories(shared);
            MakeStations(2);
            Station& a = S(1);
            const short martin = a.Add(a.group->GetTiers(), "Martin", UserTiers());
            const short conseil = a.Add(a.group->GetArticles(), "Conseil", Article());
            a.Add(a.group->GetCategories(), "Ventes web", Categorie());
            a.AddFacture("F-0001", martin, conseil);
            FSSpec spec;
            a.group->GetFileSpec(&spec);
            a.group.reset(); // its last pass sends what it recorded: the journal starts empty
            auto sent = [&] {
                std::string all = a.Journal();
                for (const std::string& name : Files(a.Path("Émission/Archivés")))
                    all += ReadFile(a.Path("Émission/Archivés/" + name));
                return Occurrences(all, c.event);
            };
            const size_t before = sent();
            KillDuring(spec, when, c.change);
            a.group = std::make_unique<VUV3UserPreferences>(spec);
            a.group->IUserPreferences(false, false, false, false);
            ASSERT_TRUE(a.group->IsSynchronisationActive());
            const bool inFile = c.inFile(a);
            const std::string journal = a.Journal();
            // Never in the file without its event; never an event for a change not made.
            EXPECT_EQ(Occurrences(journal, c.event), inFile ? 1u : 0u) << journal;
            // Closed and opened again, nothing is recorded twice.
            a.group.reset();
            a.group = std::make_unique<VUV3UserPreferences>(spec);
            a.group->IUserPreferences(false, false, false, false);
            EXPECT_EQ(sent() - before, inFile ? 1u : 0u);
        }
    }
}

TEST_F(SyncJournal, AStationKilledAtRandomMomentsKeepsItsJournalInStepWithItsFile) {
    MakeStations(2);
    Station& a = S(1);
    FSSpec spec;
    a.group->GetFileSpec(&spec);
    a.group.reset();
    std::mt19937 random(88);
    int next = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int first = next;
        next += 100000;
        const unsigned seed = random();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto group = std::make_unique<VUV3UserPreferences>(spec);
            group->IUserPreferences(false, false, false, false);
            CPResourceSet* tiers = group->GetTiers();
            if (::write(fds[1], "r", 1) != 1) ::_exit(4);
            std::mt19937 r(seed);
            const UserTiers t0;
            for (int i = first;; ++i) {
                const short count = tiers->GetResourcesCount();
                const short some =
                    count > 0 ? tiers->GetNthResource(short(1 + r() % unsigned(count)), true) : 0;
                const unsigned what = count < 3 ? 0 : 1 + r() % 3;
                if (what == 0) {
                    UserTiers t;
                    tiers->AddResource(tiers->GetUniqueID(), Mac("T" + std::to_string(i)), &t, sizeof t,
                                       nullptr);
                } else if (what == 1) {
                    tiers->AddResource(tiers->GetUniqueID(), Mac("U" + std::to_string(i)), &t0, sizeof t0,
                                       nullptr);
                } else if (what == 2) {
                    tiers->RemoveResource(some);
                } else {
                    tiers->SetResourceName(some, Mac("R" + std::to_string(i)));
                }
            }
        }
        ::close(fds[1]);
        char c = 0;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
        ::close(fds[0]);
        ::usleep(useconds_t(5000 + random() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        a.group = std::make_unique<VUV3UserPreferences>(spec);
        a.group->IUserPreferences(false, false, false, false);
        // The file's names are those the journals' events give after some of them, in
        // their order: the file holds no change its journal lacks.
        std::string all;
        for (const std::string& name : Files(a.Path("Émission/Archivés")))
            all += ReadFile(a.Path("Émission/Archivés/" + name));
        all += a.Journal();
        std::set<std::string> told;
        std::vector<std::set<std::string>> states{told};
        static const std::regex event("<(ADD|RENAME|DELETE|MODIFY)_TIERS>([\\s\\S]*?)</\\1_TIERS>");
        static const std::regex nameLine("<NAME>([^<]*)</NAME>"), oldLine("<OLDNAME>([^<]*)</OLDNAME>");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), event); it != std::sregex_iterator();
             ++it) {
            const std::string kind = (*it)[1], body = (*it)[2];
            std::smatch name, old;
            ASSERT_TRUE(std::regex_search(body, name, nameLine));
            if (kind == "ADD") told.insert(name[1]);
            if (kind == "DELETE") told.erase(name[1]);
            if (kind == "RENAME" && std::regex_search(body, old, oldLine)) {
                told.erase(old[1]);
                told.insert(name[1]);
            }
            states.push_back(told);
        }
        std::set<std::string> held;
        CPResourceSet* tiers = a.group->GetTiers();
        for (short n = 1; n <= tiers->GetResourcesCount(); ++n) {
            Str255 name = {};
            tiers->GetResourceName(tiers->GetNthResource(n, true), name);
            held.insert(Text(name));
        }
        EXPECT_TRUE(std::find(states.begin(), states.end(), held) != states.end());
        a.group.reset(); // its closing pass archives the journal
    }
}

// ---- three station processes stopped at every moment of their work

namespace {

enum SoakMoment { kRecording, kDistributing, kCarrying, kCollecting, kReplaying, kAnyMoment, kMomentCount };
const char* const kMomentNames[kMomentCount] = {"enregistrement", "distribution", "transport",
                                                "collecte",       "relecture",    "au hasard"};

// A station process: what stops it and where it stands. The moment aimed at is reached
// through the file steps of the synchroniser and the changes a replay makes.
struct SoakChild {
    std::string shared;
    VUVProUserSynchronizer* sync = nullptr;
    bool inPass = true; // the opening pass runs before the synchroniser is known
    int target = kAnyMoment;
    bool armed = false; // after a few actions: a station lives long enough to send
    int countdown = 0;
    int pipe = -1;
};
SoakChild* gSoak = nullptr;

// At the moment aimed at, tells the supervisor and waits to be killed.
void SoakReached(int moment) {
    if (!gSoak || !gSoak->armed || moment != gSoak->target || gSoak->countdown-- > 0) return;
    const char c = char(moment);
    if (::write(gSoak->pipe, &c, 1) != 1) ::_exit(4);
    for (;;)
        ::pause();
}

bool Holds(const std::string& path, const char* part) {
    return path.find(part) != std::string::npos;
}

void SoakStep(const char* step, const std::string& path) {
    if (!gSoak) return;
    const std::string what = step;
    const bool reading = !gSoak->sync || gSoak->sync->IsReading();
    int moment = -1;
    if (path.rfind(gSoak->shared + "/", 0) == 0)
        moment = what == "remove" ? kCollecting : kCarrying;
    else if (Holds(path, "/À transmettre/") || Holds(path, "/Archivés/") || Holds(path, "/Émission/VUVSync_"))
        moment = kDistributing;
    else if (Holds(path, "/Transmis/"))
        moment = kCarrying;
    else if (Holds(path, "/À traiter/"))
        moment = kCollecting;
    else if (Holds(path, "/Traités/"))
        moment = kReplaying;
    else if (Holds(path, "/Journal.xmd") && what == "append")
        moment = !gSoak->inPass ? kRecording : reading ? kReplaying : kDistributing;
    if (moment >= 0) SoakReached(moment);
}

// A change made by a replay, once it is in the group's file.
struct SoakListener : CPListener {
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        const bool change = (broadcastClass == kCPResourceSetMessage && code >= kCPResourceAdded &&
                             code <= kCPResourceRemoved) ||
                            (broadcastClass == kVUVUserMessage && code >= kVUVUserFactureAdded &&
                             code <= kVUVUserFactureDeleted);
        if (change && gSoak && gSoak->sync && gSoak->sync->IsReading()) SoakReached(kReplaying);
    }
};

// The ids of the set's records whose names begin with prefix.
std::vector<short> Named(CPResourceSet* set, const std::string& prefix) {
    std::vector<short> ids;
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Str255 name = {};
        set->GetResourceName(id, name);
        if (Text(name).rfind(prefix, 0) == 0) ids.push_back(id);
    }
    return ids;
}

std::vector<int32_t> OwnFactures(VUVUserPreferences& group, const std::string& prefix) {
    std::vector<int32_t> keys;
    FactureHeader h;
    int32_t key = 0;
    for (bool more = group.GetFirstFacture(&h, &key); more; more = group.GetNextFacture(&h, &key))
        if (Text(h.numero).rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

// One change of the station's own records or invoices (names "P<n>-…", invoices
// "F<n>-…"): the others' are never touched, so that all changes can meet.
void SoakChange(VUVUserPreferences& group, int numero, int n, std::mt19937& r) {
    const std::string own = "P" + std::to_string(numero) + "-", tag = std::to_string(n);
    auto pick = [&](const std::vector<short>& ids) { return ids.at(r() % ids.size()); };
    auto add = [&](CPResourceSet* set, const std::string& name, const void* record, uint32_t size) {
        set->AddResource(set->GetUniqueID(), Mac(name), record, size, nullptr);
    };
    CPResourceSet* tiers = group.GetTiers();
    CPResourceSet* articles = group.GetArticles();
    switch (r() % 9) {
    case 0: {
        const std::vector<short> ids = Named(tiers, own + "T");
        if (ids.size() > 4) {
            tiers->RemoveResource(pick(ids));
        } else {
            const UserTiers t;
            add(tiers, own + "T" + tag, &t, sizeof t);
        }
        break;
    }
    case 1: {
        // A third party or a category renamed (the category keeps its prefix).
        const bool categorie = r() % 2;
        CPResourceSet* set = categorie ? group.GetCategories() : tiers;
        const std::vector<short> ids = Named(set, own + (categorie ? "C" : "T"));
        if (!ids.empty()) set->SetResourceName(pick(ids), Mac(own + (categorie ? "CR" : "R") + tag));
        break;
    }
    case 2: {
        const std::vector<short> ids = Named(articles, own + "A");
        if (ids.size() > 4) {
            articles->RemoveResource(pick(ids));
        } else {
            Article a;
            a.pu = int(r() % 1000);
            add(articles, own + "A" + tag, &a, sizeof a);
        }
        break;
    }
    case 3: {
        const std::vector<short> ids = Named(articles, own + "A");
        if (ids.empty()) break;
        const short id = pick(ids);
        Article a;
        articles->GetResource(id, &a, sizeof a);
        a.pu = int(r() % 1000);
        articles->SetResource(id, &a, sizeof a);
        break;
    }
    case 4: {
        CPResourceSet* set = group.GetCategories();
        const std::vector<short> ids = Named(set, own + "C");
        if (ids.size() > 3) {
            set->RemoveResource(pick(ids));
        } else {
            const Categorie c;
            add(set, own + "C" + tag, &c, sizeof c);
        }
        break;
    }
    case 5: {
        CPResourceSet* set = group.GetTVAs();
        const std::vector<short> ids = Named(set, own + "V");
        TauxTVA t;
        t.taux = double(r() % 200) / 10;
        if (ids.size() > 2) {
            set->SetResource(pick(ids), &t, sizeof t);
        } else {
            add(set, own + "V" + tag, &t, sizeof t);
        }
        break;
    }
    default: {
        const std::string prefix = "F" + std::to_string(numero) + "-";
        const std::vector<int32_t> keys = OwnFactures(group, prefix);
        if (keys.size() < 3 || r() % 3 == 0) {
            Facture f(&group);
            f.header.etat = 3;
            f.header.client = tiers->GetResourceID(Mac(own + "Client"));
            CPStrCopy(Pascal(prefix + tag), f.header.numero);
            CPStrCopy(Pascal("Prestations"), f.header.libelle);
            LigneFacture l;
            l.article = articles->GetResourceID(Mac(own + "Produit"));
            l.pu = 100;
            l.quantity = 1;
            f.lignes.AddItem(l);
            int32_t key = 0;
            group.AddFacture(f, &key, false);
        } else if (r() % 2) {
            const int32_t key = keys.at(r() % keys.size());
            Facture f(&group);
            group.GetFacture(key, &f);
            CPStrCopy(Pascal("Suivi " + tag), f.header.libelle);
            group.ModifyFacture(key, f);
        } else {
            group.DeleteFacture(keys.at(r() % keys.size()));
        }
        break;
    }
    }
}

// A station process: opens its group (its opening pass), then changes its own records
// and runs passes until the supervisor kills it.
[[noreturn]] void RunSoakStation(const FSSpec& spec, int numero, const std::string& shared, unsigned seed,
                                 int target, int firstName, int pipe) {
    std::mt19937 r(seed);
    SoakChild child;
    child.shared = shared;
    child.target = target;
    child.countdown = int(r() % 3);
    child.pipe = pipe;
    gSoak = &child;
    vuvsync::SetStepWatcher(SoakStep);
    auto group = std::make_unique<VUV3UserPreferences>(spec);
    group->IUserPreferences(false, false, false, false);
    child.sync = dynamic_cast<VUVProUserSynchronizer*>(group->GetSynchronizer());
    if (!child.sync) ::_exit(5);
    child.inPass = false;
    SoakListener listener;
    for (CPBroadcaster* b : std::initializer_list<CPBroadcaster*>{group.get(), group->GetTiers(),
                                                                 group->GetArticles(), group->GetCategories(),
                                                                 group->GetTVAs()})
        b->AddListener(&listener, true);
    const int armAt = firstName + 2 + int(r() % 12);
    for (int n = firstName;; ++n) {
        child.armed = n >= armAt;
        if (r() % 6 == 0) {
            child.inPass = true;
            group->Synchronize();
            child.inPass = false;
        } else {
            SoakChange(*group, numero, n, r);
        }
    }
}

// What a station holds, by kind and name: prices, rates, invoices with their wording,
// customer and lines. An invoice held twice shows as a second entry.
std::map<std::string, std::string> Holdings(Station& st) {
    std::map<std::string, std::string> all;
    const std::pair<const char*, CPResourceSet*> sets[] = {{"tiers ", st.group->GetTiers()},
                                                           {"article ", st.group->GetArticles()},
                                                           {"catégorie ", st.group->GetCategories()},
                                                           {"TVA ", st.group->GetTVAs()}};
    for (const auto& [kind, set] : sets) {
        for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
            const short id = set->GetNthResource(n, true);
            Str255 name = {};
            set->GetResourceName(id, name);
            std::string value;
            if (set == st.group->GetArticles()) {
                Article a;
                set->GetResource(id, &a, sizeof a);
                value = std::to_string(double(a.pu));
            } else if (set == st.group->GetTVAs()) {
                TauxTVA t;
                set->GetResource(id, &t, sizeof t);
                value = std::to_string(t.taux);
            }
            all[kind + Utf8(Text(name))] = value;
        }
    }
    for (const Facture& f : st.Factures()) {
        Str255 client = {};
        st.group->GetTiers()->GetResourceName(f.header.client, client);
        std::string key = "facture " + Text(f.header.numero);
        while (all.count(key))
            key += " (encore)";
        all[key] = Text(f.header.libelle) + ", " + Utf8(Text(client)) + ", " +
                   std::to_string(f.lignes.GetNumItems()) + " ligne(s)";
    }
    return all;
}

// What one holding has that the other lacks or holds otherwise, a line each.
std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end())
            out += "  seulement d'un côté : " + key + "\n";
        else if (it->second != value)
            out += "  " + key + " : " + value + " / " + it->second + "\n";
    }
    for (const auto& [key, value] : b)
        if (!a.count(key)) out += "  seulement de l'autre : " + key + "\n";
    return out;
}

} // namespace

// A supervisor runs three station processes that change their own records and invoices
// and run passes, kills one at a moment of recording, distributing, carrying, collecting
// or replaying, or at any moment, and starts it again; then passes run until no file
// moves. Every station holds the same records and invoices, each change once.
// KAMBRIO_SYNC_SOAK_KILLS=300 makes a longer soak, by hand.
TEST_F(SyncJournal, ThreeStationsKilledAtEveryMomentEndWithTheSameDataEachChangeOnce) {
    MakeStations(3);
    for (int s = 1; s <= 3; ++s) {
        Station& st = S(s);
        st.Add(st.group->GetTiers(), "P" + std::to_string(s) + "-Client", UserTiers());
        st.Add(st.group->GetArticles(), "P" + std::to_string(s) + "-Produit", Article());
    }
    std::vector<FSSpec> specs(3);
    for (int s = 1; s <= 3; ++s) {
        S(s).group->GetFileSpec(&specs[size_t(s - 1)]);
        S(s).group.reset(); // its closing pass sends its records
    }
    const char* asked = std::getenv("KAMBRIO_SYNC_SOAK_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : kMomentCount;
    using Clock = std::chrono::steady_clock;
    struct Running {
        pid_t pid = -1;
        int fd = -1;
        int target = kAnyMoment;
        Clock::time_point deadline;
    };
    std::vector<Running> running(3);
    std::mt19937 random(88);
    int names = 0;
    std::array<int, kMomentCount> hits = {};
    auto start = [&](int s) {
        Running& run = running[size_t(s)];
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The moment least reached so far that no other station is waiting for.
        run.target = kAnyMoment;
        for (int m = 0, best = INT32_MAX; m < kMomentCount; ++m) {
            const int waiting = int(std::count_if(running.begin(), running.end(), [&](const Running& other) {
                return other.pid > 0 && other.target == m;
            }));
            if (waiting == 0 && hits[size_t(m)] < best) {
                best = hits[size_t(m)];
                run.target = m;
            }
        }
        const unsigned seed = random();
        const int first = (names += 100000);
        // A moment aimed at is waited for, within reason; any moment is soon.
        run.deadline = Clock::now() + (run.target == kAnyMoment ? std::chrono::milliseconds(20 + random() % 400)
                                                                : std::chrono::milliseconds(30000));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunSoakStation(specs[size_t(s)], s + 1, shared, seed, run.target, first, fds[1]);
        }
        ::close(fds[1]);
        run.pid = child;
        run.fd = fds[0];
    };
    auto stop = [&](int s) {
        Running& run = running[size_t(s)];
        ::kill(run.pid, SIGKILL);
        int status = 0;
        ::waitpid(run.pid, &status, 0);
        ::close(run.fd);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "station " << s + 1 << " ended by itself with status " << status;
    };
    const auto began = Clock::now();
    for (int s = 0; s < 3; ++s)
        start(s);
    int done = 0;
    auto covered = [&] { return *std::min_element(hits.begin(), hits.end()) >= kills / kMomentCount; };
    while ((done < kills || !covered()) && !HasFailure()) {
        pollfd polled[3];
        for (int s = 0; s < 3; ++s)
            polled[s] = {running[size_t(s)].fd, POLLIN, 0};
        ::poll(polled, 3, 5);
        for (int s = 0; s < 3; ++s) {
            Running& run = running[size_t(s)];
            bool reached = false;
            if (polled[s].revents & POLLIN) {
                char c = 0;
                reached = ::read(run.fd, &c, 1) == 1 && c == char(run.target);
                if (!reached) ADD_FAILURE() << "station " << s + 1 << " stopped unasked";
            }
            const bool late = Clock::now() >= run.deadline;
            if (!reached && !late && !(polled[s].revents & (POLLHUP | POLLERR))) continue;
            if (reached || run.target == kAnyMoment) ++hits[size_t(run.target)];
            stop(s);
            run.pid = -1;
            ++done;
            start(s);
        }
    }
    for (int s = 0; s < 3; ++s)
        stop(s);
    ASSERT_FALSE(HasFailure());
    std::string tally;
    for (int m = 0; m < kMomentCount; ++m)
        tally += std::string(kMomentNames[m]) + " " + std::to_string(hits[size_t(m)]) + "  ";
    RecordProperty("arrets", tally);
    std::cout << "Arrêts : " << tally << std::chrono::duration<double>(Clock::now() - began).count() << " s\n";
    for (int m = 0; m < kMomentCount; ++m)
        EXPECT_GT(hits[size_t(m)], 0) << kMomentNames[m] << " never reached";

    // Quiet passes until nothing moves.
    for (int s = 1; s <= 3; ++s) {
        FSSpec spec = specs[size_t(s - 1)];
        S(s).group = std::make_unique<VUV3UserPreferences>(spec);
        S(s).group->IUserPreferences(false, false, false, false);
    }
    auto moving = [&] {
        for (int s = 1; s <= 3; ++s) {
            if (!Files(shared + "/" + std::to_string(s)).empty() || !Files(S(s).Path("Réception/À traiter")).empty() ||
                S(s).Sync().HasEvents())
                return true;
            for (int o = 1; o <= 3; ++o)
                if (!Files(S(s).Path("Émission/À transmettre/" + std::to_string(o))).empty()) return true;
        }
        return false;
    };
    int rounds = 0;
    do {
        for (int s = 1; s <= 3; ++s)
            S(s).Pass();
    } while (moving() && ++rounds < 20);
    EXPECT_FALSE(moving());
    std::cout << rounds << " tours, " << std::chrono::duration<double>(Clock::now() - began).count() << " s\n";

    const std::map<std::string, std::string> first = Holdings(S(1));
    EXPECT_GT(first.size(), 10u);
    for (int s = 2; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const std::map<std::string, std::string> held = Holdings(S(s));
        EXPECT_EQ(Differences(first, held), "");
        for (const auto& [key, value] : held)
            EXPECT_EQ(key.find("(encore)"), std::string::npos) << key;
    }
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(Files(S(s).Path("Réception/À traiter")).empty());
}

