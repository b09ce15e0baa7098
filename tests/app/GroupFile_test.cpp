// The version-3 group file: header bytes, invoice blocks and their reuse, the
// opening checks (versions, damage, counts, password), the older 'USR3' form, and
// the group's record sets and settings kept across closing and opening.
#include "app/VUV3UserPreferences.h"
#include "group/VUVFacturesReader.h"
#include "core/CPCrypt.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVUserBackupPrefs.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kClock = 3900000000u;

uint32_t BE32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}
void PutBE(std::string& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char(v >> (8 * (bytes - 1 - i)));
}

// The text of what a call threw: list 603 items, or a marker for a bare code.
template <class F> std::string Thrown(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const CPException& e) {
        return std::to_string(e.GetError()) + ":" + Text(e.GetErrorStr());
    } catch (short code) {
        return "bare " + std::to_string(code);
    }
    return "nothing";
}
uint32_t Code(const char* c) {
    return CPFourCC(c[0], c[1], c[2], c[3]);
}
std::string GroupText(short index) {
    return "1:" + Text(CPString{kVUVGroupFileStrings, index});
}

Facture MakeFacture(const std::string& client, int lines, bool livraison = false, bool extra = false) {
    Facture f;
    CPStrCopy(Pascal(client), f.header.libelle);
    f.header.total_ttc = 120.5;
    CPStrCopy(Pascal(client), f.facturation.societe);
    if (livraison) {
        f.header.hasLivraison = 1;
        CPStrCopy(Pascal("Entrepôt"), f.livraison.ville);
    }
    if (extra) CPStrCopy(Pascal("Payable à réception"), f.extra.commentaire1);
    for (int n = 0; n < lines; ++n) {
        LigneFacture ligne;
        CPStrCopy(Pascal("Ligne " + std::to_string(n + 1)), ligne.libelle);
        ligne.quantity = n + 1;
        ligne.pu = 10.25;
        f.lignes.AddItem(ligne);
    }
    return f;
}

class GroupFile : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestClock(kClock);
        PlatformSetUI(&ui);
    }
    void TearDown() override {
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }
    std::unique_ptr<VUV3UserPreferences> Open(bool create = false) {
        auto g = std::make_unique<VUV3UserPreferences>(dir.Spec(kName));
        g->IUserPreferences(create, create, false, false);
        return g;
    }
    void Reopen() {
        group.reset();
        group = Open();
    }
    std::string Bytes() const { return dir.Read(kName); }
    void SetBytes(const std::string& b) const { dir.Write(kName, b); }

    static constexpr const char* kName = "Mon groupe";
    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
};

TEST_F(GroupFile, NewGroupHeaderBytes) {
    group = Open(true);
    group.reset();
    const std::string b = Bytes();
    ASSERT_EQ(b.size(), 2048u);

    // The header as the layout gives it, field by field; every other byte is 0.
    std::string want(2048, '\0');
    PutBE(want, 0, 0xA5B1C91D, 4);
    want[4] = 1; // kind
    PutBE(want, 6, kClock, 4);  // creation
    PutBE(want, 10, kClock, 4); // modification
    want[19] = 9;
    want[20] = 9;
    want[38] = 1; // reload
    want[48] = 1; // crypt
    unsigned char empty[1] = {0}, scrambled[256] = {};
    CPCryptString(empty, kCPCryptV1, scrambled);
    std::memcpy(want.data() + 50, scrambled, 256);
    PutBE(want, 306, 2, 2); // decimals
    want[309] = 1;          // tool bar shown
    PutBE(want, 310, 30, 2);
    PutBE(want, 312, 10, 2);
    const VUVProUserPrefs defaults;
    for (int i = 0; i < kUserColorsCount; ++i) {
        const size_t at = 314 + size_t(i) * 28;
        std::memcpy(want.data() + at, defaults.colors[i].name, sizeof(ColorName));
        PutBE(want, at + 22, defaults.colors[i].color.red, 2);
        PutBE(want, at + 24, defaults.colors[i].color.green, 2);
        PutBE(want, at + 26, defaults.colors[i].color.blue, 2);
    }
    want[1210] = 1;
    want[1211] = 1;
    PutBE(want, 1212, 5, 2);
    want[1216] = 1;
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(uint8_t(b[i]), uint8_t(want[i])) << "offset " << i;

    uint32_t type = 0, creator = 0;
    CPFileStream stream(dir.Spec(kName));
    type = stream.GetFileType();
    creator = stream.GetFileCreator();
    EXPECT_EQ(type, CPFourCC("SOC3"));
    EXPECT_EQ(creator, CPFourCC("VuvP"));
}

TEST_F(GroupFile, InvoiceBlocksAreWrittenReadAndReusedFirstFree) {
    group = Open(true);
    Facture first = MakeFacture("Dupont", 1);
    int32_t position = 0;
    group->AddFacture(first, &position, false);
    EXPECT_EQ(position, 2048);
    EXPECT_EQ(group->GetNbOfFactures(), 1u);
    EXPECT_EQ(+group->GetProUserPrefs().autoIncrement, 3u);
    EXPECT_EQ(+first.header.header.dataID, 1u);

    std::string b = Bytes();
    ASSERT_EQ(b.size(), 2048u + 3 * 352);
    const size_t kinds[] = {2, 3, 6};
    for (size_t n = 0; n < 3; ++n) {
        const size_t at = 2048 + n * 352;
        EXPECT_EQ(BE32(b, at), 0xA5B1C91Du);
        EXPECT_EQ(size_t(uint8_t(b[at + 4])), kinds[n]);
        EXPECT_EQ(b[at + 5], 0);
        EXPECT_EQ(BE32(b, at + 14), n + 1); // data ids from the one counter
        if (n > 0) {
            EXPECT_EQ(BE32(b, at + 18), 1u); // the invoice they belong to
        }
    }

    Facture read;
    group->GetFacture(position, &read);
    EXPECT_EQ(Text(read.facturation.societe), "Dupont");
    ASSERT_EQ(read.lignes.GetNumItems(), 1u);
    LigneFacture ligne;
    read.lignes.GetArrayItem(1, ligne);
    EXPECT_EQ(Text(ligne.libelle), "Ligne 1");
    EXPECT_DOUBLE_EQ(ligne.pu, 10.25);
    EXPECT_DOUBLE_EQ(read.header.total_ttc, 120.5);
    EXPECT_FALSE(read.header.hasLivraison);

    group->DeleteFacture(position);
    b = Bytes();
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(b[2048 + n * 352 + 5], 1) << n;
    EXPECT_EQ(group->GetNbOfFactures(), 0u);
    FactureHeader header;
    int32_t at = 0;
    EXPECT_FALSE(group->GetFirstFacture(&header, &at));

    Facture second = MakeFacture("Martin", 1);
    group->AddFacture(second, &position, false);
    EXPECT_EQ(position, 2048);
    EXPECT_EQ(Bytes().size(), 2048u + 3 * 352);

    // Modifying keeps the position and data id; a new delivery address and extra
    // texts take the freed blocks and then grow the file.
    Facture changed = MakeFacture("Martin et fils", 2, true, true);
    changed.header.header = second.header.header;
    group->ModifyFacture(position, second, changed);
    group->GetFacture(position, &read);
    EXPECT_EQ(+read.header.header.dataID, +second.header.header.dataID);
    EXPECT_EQ(Text(read.facturation.societe), "Martin et fils");
    EXPECT_TRUE(read.header.hasLivraison);
    EXPECT_EQ(Text(read.livraison.ville), "Entrepôt");
    EXPECT_EQ(Text(read.extra.commentaire1), "Payable à réception");
    EXPECT_EQ(read.lignes.GetNumItems(), 2u);
    EXPECT_EQ(Bytes().size(), 2048u + 6 * 352);
    EXPECT_EQ(group->GetNbOfFactures(), 1u);

    // What was written is what a new opening reads.
    Reopen();
    EXPECT_EQ(group->GetNbOfFactures(), 1u);
    ASSERT_TRUE(group->GetNthFacture(1, &header, &at));
    EXPECT_EQ(at, 2048);
    EXPECT_EQ(Text(header.libelle), "Martin et fils");
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

TEST_F(GroupFile, EnumeratingInvoices) {
    group = Open(true);
    FactureHeader header;
    int32_t at = 0;
    EXPECT_FALSE(group->GetNthFacture(1, &header, &at));
    int32_t positions[3];
    for (int n = 0; n < 3; ++n) {
        Facture f = MakeFacture("Client " + std::to_string(n), 0);
        group->AddFacture(f, &positions[n], false);
    }
    group->DeleteFacture(positions[1]);
    ASSERT_TRUE(group->GetFirstFacture(&header, &at));
    EXPECT_EQ(at, positions[0]);
    ASSERT_TRUE(group->GetNextFacture(&header, &at));
    EXPECT_EQ(at, positions[2]);
    EXPECT_FALSE(group->GetNextFacture(&header, &at));
    at = positions[2];
    ASSERT_TRUE(group->GetPreviousFacture(&header, &at));
    EXPECT_EQ(at, positions[0]);
    EXPECT_FALSE(group->GetPreviousFacture(&header, &at));
    EXPECT_TRUE(group->GetNthFacture(2, &header, &at));
    EXPECT_FALSE(group->GetNthFacture(3, &header, &at));

    // Positions that name no loaded block are refused.
    for (int32_t bad : {0, 2047, 2049, 2048 + 6 * 352, -352}) {
        EXPECT_EQ(Thrown([&] { group->GetFacture(bad, &header); }), GroupText(5)) << bad;
        EXPECT_EQ(Thrown([&] { group->DeleteFacture(bad); }), GroupText(5)) << bad;
    }
    // The billing address of the first invoice is no invoice to delete or change.
    Facture f;
    EXPECT_EQ(Thrown([&] { group->DeleteFacture(positions[0] + 352); }), GroupText(5));
    EXPECT_EQ(Thrown([&] { group->ModifyFacture(positions[0] + 352, f, f); }), GroupText(5));
    EXPECT_EQ(group->GetNbOfFactures(), 2u);
}

// Every invoice read in one walk is the invoice read alone, whatever blocks its items
// took: after a deletion freed blocks, a change moved items into them and grew the file.
TEST_F(GroupFile, EveryInvoiceReadInOneWalkIsTheInvoiceReadAlone) {
    group = Open(true);
    int32_t positions[4];
    for (int n = 0; n < 4; ++n) {
        Facture f = MakeFacture("Client " + std::to_string(n), n, n == 2, n == 3);
        group->AddFacture(f, &positions[n], false);
    }
    group->DeleteFacture(positions[1]);
    Facture old;
    group->GetFacture(positions[0], &old);
    Facture changed = MakeFacture("Client 0 bis", 3, true, true);
    changed.header.header = old.header.header;
    group->ModifyFacture(positions[0], old, changed);

    std::vector<int32_t> keys;
    VUVForEachFacture(*group, [&](int32_t key, const Facture& walked) {
        SCOPED_TRACE(key);
        keys.push_back(key);
        Facture alone;
        group->GetFacture(key, &alone);
        EXPECT_EQ(std::memcmp(&walked.header, &alone.header, sizeof alone.header), 0);
        EXPECT_EQ(std::memcmp(&walked.facturation, &alone.facturation, sizeof alone.facturation), 0);
        EXPECT_EQ(std::memcmp(&walked.livraison, &alone.livraison, sizeof alone.livraison), 0);
        EXPECT_EQ(std::memcmp(&walked.extra, &alone.extra, sizeof alone.extra), 0);
        ASSERT_EQ(walked.lignes.GetNumItems(), alone.lignes.GetNumItems());
        for (uint32_t n = 1; n <= alone.lignes.GetNumItems(); ++n) {
            LigneFacture a, b;
            walked.lignes.GetArrayItem(n, a);
            alone.lignes.GetArrayItem(n, b);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << n;
        }
    });
    EXPECT_EQ(keys, (std::vector<int32_t>{positions[0], positions[2], positions[3]}));
}

TEST_F(GroupFile, ZeroDecimalsReopenWithTheSameCounters) {
    group = Open(true);
    group->SetDecimals(0);
    for (int n = 0; n < 2; ++n) {
        Facture f = MakeFacture("Client", 1);
        int32_t position;
        group->AddFacture(f, &position, false);
    }
    for (int n = 0; n < 3; ++n) {
        Reopen();
        EXPECT_EQ(group->GetDecimals(), 0);
        EXPECT_EQ(group->GetNbOfFactures(), 2u) << n;
        EXPECT_EQ(+group->GetProUserPrefs().autoIncrement, 6u) << n;
    }
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

TEST_F(GroupFile, HeaderInTheMachineFormIsReadWithoutConversion) {
    group = Open(true);
    group.reset();
    // Some versions wrote the header without converting it.
    VUVProUserPrefs prefs;
    prefs.decimales = 3;
    prefs.autoIncrement = 0;
    std::string b = Bytes();
    std::memcpy(b.data(), &prefs, 1217);
    SetBytes(b);
    group = Open();
    EXPECT_EQ(group->GetDecimals(), 3);
    group.reset();
    b = Bytes();
    EXPECT_EQ(BE32(b, 0), 0xA5B1C91Du); // written back in file form
    EXPECT_EQ(uint8_t(b[307]), 3);
}

TEST_F(GroupFile, DamagedFilesAreRefusedAndLeftAsTheyWere) {
    group = Open(true);
    for (int n = 0; n < 2; ++n) {
        Facture f = MakeFacture("Client", 1);
        int32_t position;
        group->AddFacture(f, &position, false);
    }
    group.reset();
    const std::string good = Bytes();
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        int bytes;
        std::string thrown;
    };
    const Case cases[] = {
        {"newer version", 18, 1, 1, GroupText(1)},
        {"history offset not on a block", 34, 100, 4, GroupText(3)},
        {"history offset past the end", 34, 352 * 7, 4, GroupText(3)},
        {"block without marker", 2048 + 352, 0, 4, GroupText(3)},
        {"block of kind 1", 2048 + 352 + 4, 1, 1, GroupText(3)},
        {"block of kind 0", 2048 + 4, 0, 1, GroupText(3)},
        // A damaged kind byte with invoices behind it must not cut them away.
        {"kind 9 before invoices", 2048 + 4, 9, 1, GroupText(3)},
    };
    for (const Case& c : cases) {
        std::string b = good;
        PutBE(b, c.offset, c.value, c.bytes);
        SetBytes(b);
        EXPECT_EQ(Thrown([&] { Open(); }), c.thrown) << c.what;
        EXPECT_EQ(Bytes(), b) << c.what; // nothing written by the half-open group
    }
}

TEST_F(GroupFile, EndBlockCutsTheAreaAndAPartBlockIsIgnored) {
    group = Open(true);
    Facture f = MakeFacture("Client", 1);
    int32_t position;
    group->AddFacture(f, &position, false);
    group.reset();
    std::string b = Bytes();
    std::string end(352, '\0');
    PutBE(end, 0, 0xA5B1C91D, 4);
    end[4] = 7;
    SetBytes(b + end + end + std::string(100, 'x'));
    group = Open();
    EXPECT_EQ(Bytes().size(), 2048u + 3 * 352);
    EXPECT_EQ(group->GetNbOfFactures(), 1u);

    // A part block at the end is never read; the next block is written over it.
    group.reset();
    SetBytes(Bytes() + std::string(200, '\x7f'));
    group = Open();
    Facture g = MakeFacture("Autre", 0);
    group->AddFacture(g, &position, false);
    EXPECT_EQ(position, 2048 + 3 * 352);
    FactureHeader header;
    int32_t at;
    EXPECT_TRUE(group->GetNthFacture(2, &header, &at));
}

TEST_F(GroupFile, StoredInvoiceCountIsConfirmed) {
    group = Open(true);
    Facture f = MakeFacture("Client", 0);
    int32_t position;
    group->AddFacture(f, &position, false);
    group.reset();
    std::string b = Bytes();
    PutBE(b, 26, 5, 4);
    SetBytes(b);

    ui.yesNoAnswers = {false};
    EXPECT_EQ(Thrown([&] { Open(); }), "bare 0");
    EXPECT_EQ(Bytes(), b);
    ui.yesNoAnswers = {true};
    group = Open();
    EXPECT_EQ(group->GetNbOfFactures(), 1u);
    EXPECT_EQ(BE32(Bytes(), 26), 1u);
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo)[0].message.index, 4);

    // A stored count of 0 is simply corrected.
    group.reset();
    b = Bytes();
    PutBE(b, 26, 0, 4);
    SetBytes(b);
    group = Open();
    EXPECT_EQ(group->GetNbOfFactures(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u);
}

TEST_F(GroupFile, Password) {
    group = Open(true);
    unsigned char clear[256];
    EXPECT_FALSE(group->GetPassword(clear));
    const std::string elan = "\x83lan"; // "Élan" in Mac Roman
    group->SetPassword(Pascal(elan));
    EXPECT_TRUE(group->GetPassword(clear));
    EXPECT_EQ(Text(clear), elan);
    group.reset();
    const std::string stored = Bytes();
    EXPECT_EQ(std::string(stored, 50, 256).find("lan"), std::string::npos); // scrambled

    // Cancelled, or wrong twice: the opening ends quietly and writes nothing.
    ui.passwordAnswers = {std::nullopt};
    EXPECT_EQ(Thrown([&] { Open(); }), "bare 0");
    ui.passwordAnswers = {"elan2", "faux"};
    EXPECT_EQ(Thrown([&] { Open(); }), "bare 0");
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(Bytes(), stored);

    // Case and accents aside, at the second prompt.
    ui.passwordAnswers = {"non", "ELAN"};
    group = Open();
    const auto prompts = ui.Of(PlatformRequestKind::Password);
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0].message.listId, 378);
    EXPECT_NE(prompts[0].message.text.find(kName), std::string::npos);
    EXPECT_EQ(prompts[4].message.index, 2);
    unsigned char last[256];
    group->GetLastPassword(last);
    EXPECT_EQ(Text(last), "ELAN");

    // Removing it opens without a prompt.
    group->SetPassword(Pascal(""));
    Reopen();
    EXPECT_EQ(ui.Of(PlatformRequestKind::Password).size(), 5u);
}

TEST_F(GroupFile, OldGroupFileIsConvertedOnOpening) {
    {
        CPFileStream stream(dir.Spec(kName));
        stream.Create(CPFourCC("VuvP"), CPFourCC("USR3"), false);
    }
    VUVStdUserPrefs old;
    old.decimales = 3;
    old.milliers = 1;
    old.titresQtyDecimals = 2;
    old.linesListing = 0;
    old.colors[4].color.red = 0x1234;
    old.Encode(CPMacPowerPCEncoding());
    SetBytes(std::string(reinterpret_cast<const char*>(&old), sizeof old));

    group = Open();
    EXPECT_EQ(group->GetDecimals(), 3);
    EXPECT_TRUE(group->GetThousands());
    EXPECT_EQ(group->GetTitresQtyDecimals(), 2);
    EXPECT_TRUE(group->GetLinesListing()); // not taken from the old record
    EXPECT_EQ(+group->GetProUserPrefs().colors[4].color.red, 0x1234);
    EXPECT_EQ(+group->GetProUserPrefs().reload, 1);
    group.reset();
    EXPECT_EQ(Bytes().size(), 2048u);
    CPFileStream stream(dir.Spec(kName));
    EXPECT_EQ(stream.GetFileType(), CPFourCC("SOC3"));

    // A short old record keeps the defaults for what it lacks.
    {
        CPFileStream again(dir.Spec(kName));
        again.SetFileType(CPFourCC("USR3"));
    }
    SetBytes(std::string("\x00\x04\x01", 3));
    group = Open();
    EXPECT_EQ(group->GetDecimals(), 4);
    EXPECT_TRUE(group->GetThousands());
    EXPECT_EQ(group->GetTitresQtyDecimals(), 5);
}

TEST_F(GroupFile, RecordSetsAndSettingsOverTheFile) {
    group = Open(true);
    struct Getter {
        const char* type;
        CPResourceSet* (VUV3UserPreferences::*get)();
    };
    // The sets of the store with the record type each keeps.
    const Getter getters[] = {
        {"HIER", &VUV3UserPreferences::GetResourcesIndexes}, {"PREF", &VUV3UserPreferences::GetPreferences},
        {"MODE", &VUV3UserPreferences::GetModes},            {"CATE", &VUV3UserPreferences::GetCategories},
        {"AFFE", &VUV3UserPreferences::GetAffectations},     {"PBDG", &VUV3UserPreferences::GetPostes},
        {"PBDX", &VUV3UserPreferences::GetPostesExtra},      {"FLTR", &VUV3UserPreferences::GetFilters},
        {"FLTS", &VUV3UserPreferences::GetFiltersSets},      {"TIER", &VUV3UserPreferences::GetDico},
        {"SEL ", &VUV3UserPreferences::GetOpSelections},     {"FSEL", &VUV3UserPreferences::GetFacSelections},
        {"UCOL", &VUV3UserPreferences::GetUserColumns},      {"LCOL", &VUV3UserPreferences::GetListColumns},
        {"FCOL", &VUV3UserPreferences::GetFacturesColumns},  {"MODD", &VUV3UserPreferences::GetModuleDisplayPrefs},
        {"EXTL", &VUV3UserPreferences::GetExternLinks},      {"EXID", &VUV3UserPreferences::GetExternIDs},
        {"CALC", &VUV3UserPreferences::GetTablePrefs},       {"WPOS", &VUV3UserPreferences::GetWindowPos},
        {"FMTX", &VUV3UserPreferences::GetPageSetup},        {"NotT", &VUV3UserPreferences::GetSmallNotesText},
        {"NotS", &VUV3UserPreferences::GetSmallNotesStyle},  {"NotI", &VUV3UserPreferences::GetSmallNotesInfos},
        {"TVA ", &VUV3UserPreferences::GetTVAs},             {"DTVA", &VUV3UserPreferences::GetDeclarationsTVA},
        {"CLFO", &VUV3UserPreferences::GetTiers},            {"AFFA", &VUV3UserPreferences::GetAffaires},
        {"ARTI", &VUV3UserPreferences::GetArticles},         {"IMMO", &VUV3UserPreferences::GetImmobilisations},
        {"FCAT", &VUV3UserPreferences::GetCatFamilies},
    };
    for (const Getter& g : getters) {
        CPResourceSet* set = ((*group).*g.get)();
        ASSERT_NE(set, nullptr) << g.type;
        EXPECT_EQ(set->GetType(), Code(g.type)) << g.type;
    }
    EXPECT_EQ(group->GetComptes()->GetType(), CPFourCC("CPTE"));
    EXPECT_EQ(group->GetComptesEvents()->GetType(), CPFourCC("CEVT"));
    EXPECT_EQ(group->GetDevises()->GetType(), CPFourCC("DEVI"));
    EXPECT_EQ(group->GetDialogPos()->GetType(), CPFourCC("DPOS"));
    ASSERT_NE(group->GetColors(), nullptr);
    EXPECT_TRUE(group->GetDevises()->ResourceExists(1)); // a new group's reference currency

    Categorie salaire;
    salaire.type = 2;
    Categorie loyer;
    Categorie divers;
    divers.type = 0;
    group->GetCategories()->AddResource(10, Pascal("Loyer"), &loyer, sizeof loyer, nullptr);
    group->GetCategories()->AddResource(11, Pascal("Divers"), &divers, sizeof divers, nullptr);
    group->GetCategories()->AddResource(12, Pascal("Salaire"), &salaire, sizeof salaire, nullptr);
    group->GetModes()->AddResource(3, Pascal("Chèque"), std::string(sizeof(Mode), '\0').data(), sizeof(Mode),
                                   nullptr);
    group->SetThousands(true);
    group->GetProUserPrefs().colors[2].color.green = 0x4321;
    constexpr uint32_t kVers = CPFourCC("vers");
    group->GetResourceStorage().AddResource(kVers, 2, CPMacPowerPCEncoding(), Pascal("v"), "ab", 2, nullptr);
    group->GetResourceStorage().AddResource(kVers, 3, CPMacPowerPCEncoding(), Pascal("w"), "cd", 2, nullptr);
    group->GetCategories()->SortResources();
    // The accounts and the currencies keep the order the user gives them.
    UserCompte compte;
    group->GetComptes()->AddResource(4, Pascal("Courant"), compte, nullptr);
    group->GetComptes()->AddResource(5, Pascal("Livret"), compte, nullptr);
    group->GetComptes()->MoveResourceTo(2, 1);
    Devise devise;
    group->GetDevises()->AddResource(7, Pascal("USD"), devise, nullptr);
    group->GetDevises()->MoveResourceTo(2, 1);

    Reopen();
    const std::pair<CPResourceSet*, short> firsts[] = {{group->GetComptes(), 5}, {group->GetDevises(), 7}};
    for (auto [set, first] : firsts) {
        EXPECT_TRUE(set->CanMoveResource());
        EXPECT_EQ(set->GetNthResource(1, true), first);
    }
    CPResourceSet* categories = group->GetCategories();
    ASSERT_EQ(categories->GetResourcesCount(), 3);
    const short order[] = {12, 10, 11}; // income, expense, then no type
    for (short n = 1; n <= 3; ++n) EXPECT_EQ(categories->GetNthResource(n, true), order[n - 1]) << n;
    EXPECT_TRUE(group->GetModes()->ResourceExists(3));
    EXPECT_TRUE(group->GetThousands());
    EXPECT_EQ(+group->GetProUserPrefs().colors[2].color.green, 0x4321);
    PlatformRGBColor colour{};
    group->GetColor(2, colour, nullptr);
    EXPECT_EQ(colour.green, 0x4321);
    EXPECT_FALSE(group->GetResourceStorage().ResourceExists(kVers, 2)); // gone when settings were saved
    EXPECT_TRUE(group->GetResourceStorage().ResourceExists(kVers, 3));
}

TEST_F(GroupFile, SettingsRecordsAreConvertedByTheirId) {
    group = Open(true);
    CPResourceSet& prefs = *group->GetPreferences();
    CPResourceStorage& store = group->GetResourceStorage();
    const uint32_t pref = CPFourCC("PREF");
    auto stored = [&](short id, size_t size) {
        std::string bytes(size, '\0');
        CPDataEncoding encoding;
        store.GetResource(pref, id, encoding, bytes.data(), uint32_t(size));
        return bytes;
    };

    VUVUserBackupPrefs backup;
    backup.nextDate = 0x01020304;
    backup.delay = 0x0A0B0C0D;
    prefs.WriteResource(1040, Pascal("Sauvegarde"), &backup, sizeof backup);
    VUVUserBackupPrefs read;
    ASSERT_TRUE(prefs.ReadResource(1040, &read, sizeof read));
    EXPECT_EQ(std::memcmp(&read, &backup, sizeof read), 0);
    EXPECT_EQ(BE32(stored(1040, sizeof backup), 6), 0x0A0B0C0Du);

    // Every list window of the group keeps its settings converted; the other ids
    // are stored as they come, with a beep for the ones nobody declared.
    for (short id : {short(1050), short(1091), short(1063)}) {
        VUVDataViewerPrefs viewer;
        viewer.sortColumn = 0x0102;
        prefs.WriteResource(id, Pascal("Liste"), &viewer, sizeof viewer);
        const std::string bytes = stored(id, sizeof viewer);
        EXPECT_EQ(uint8_t(bytes[0]), 1) << id;
        EXPECT_EQ(uint8_t(bytes[1]), 2) << id;
    }
    const uint32_t beeps = PlatformBeepCount();
    prefs.WriteResource(10010, Pascal("Colonnes"), "\x01\x02", 2);
    EXPECT_EQ(stored(10010, 2), "\x01\x02");
    EXPECT_EQ(PlatformBeepCount(), beeps);
    prefs.WriteResource(10003, Pascal("Colonnes"), "\x03\x04", 2);
    EXPECT_EQ(stored(10003, 2), "\x03\x04");
    prefs.WriteResource(10043, Pascal("Inconnu"), "\x05\x06", 2);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_TRUE(prefs.ResourceExists(10010)); // two records may share a name
    EXPECT_TRUE(prefs.ResourceExists(10003));
}

// The VAT returns are stored in the file's byte order like the VAT rates beside them.
TEST_F(GroupFile, VATReturnsAreStoredInTheFilesByteOrder) {
    group = Open(true);
    DeclarationTVA declaration;
    declaration.annee = 2024;
    declaration.periode = 3;
    declaration.tvaDue = 1234.5;
    CPResourceSet& returns = *group->GetDeclarationsTVA();
    returns.AddResource(7, Pascal("Mars 2024"), &declaration, sizeof declaration, nullptr);
    std::string bytes(sizeof declaration, '\0');
    CPDataEncoding encoding;
    group->GetResourceStorage().GetResource(CPFourCC("DTVA"), 7, encoding, bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(uint8_t(bytes[offsetof(DeclarationTVA, annee)]), 0x07);
    EXPECT_EQ(uint8_t(bytes[offsetof(DeclarationTVA, annee) + 1]), 0xE8);
    EXPECT_EQ(uint8_t(bytes[offsetof(DeclarationTVA, periode) + 1]), 3);

    Reopen();
    DeclarationTVA read;
    ASSERT_TRUE(group->GetDeclarationsTVA()->ReadResource(7, &read, sizeof read));
    EXPECT_EQ(read.annee, 2024);
    EXPECT_EQ(read.periode, 3);
    EXPECT_DOUBLE_EQ(double(read.tvaDue), 1234.5);
}

TEST_F(GroupFile, FixedAssetsAreStoredInTheFilesByteOrder) {
    group = Open(true);
    Immobilisation asset;
    asset.dateAchat = 0x01020304;
    asset.duree = 60;
    asset.colorID = 2;
    group->GetImmobilisations()->AddResource(5, Pascal("Presse"), &asset, sizeof asset, nullptr);
    std::string bytes(sizeof asset, '\0');
    CPDataEncoding encoding;
    group->GetResourceStorage().GetResource(CPFourCC("IMMO"), 5, encoding, bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(uint8_t(bytes[offsetof(Immobilisation, duree) + 3]), 60);
    EXPECT_EQ(uint8_t(bytes[offsetof(Immobilisation, colorID) + 1]), 2);

    Reopen();
    Immobilisation read;
    ASSERT_TRUE(group->GetImmobilisations()->ReadResource(5, &read, sizeof read));
    EXPECT_EQ(int(read.duree), 60); // a packed field: compared as a copy
    EXPECT_EQ(read.colorID, 2);
}

TEST_F(GroupFile, EntriesUsedByTheGroupsOwnInvoicesAndArticles) {
    group = Open(true);
    const char mode[sizeof(Mode)] = {};
    group->GetModes()->AddResource(4, Pascal("Virement"), mode, sizeof mode, nullptr);
    group->GetModes()->AddResource(5, Pascal("Espèces"), mode, sizeof mode, nullptr);
    TauxTVA taux;
    group->GetTVAs()->AddResource(2, Pascal("Normal"), &taux, sizeof taux, nullptr);
    group->GetTVAs()->AddResource(3, Pascal("Réduit"), &taux, sizeof taux, nullptr);
    Categorie categorie;
    group->GetCategories()->AddResource(7, Pascal("Ventes"), &categorie, sizeof categorie, nullptr);
    group->GetCategories()->AddResource(8, Pascal("Achats"), &categorie, sizeof categorie, nullptr);
    Article article;
    article.categorie = 7;
    article.tva = 3;
    group->GetArticles()->AddResource(1, Pascal("Vis"), &article, sizeof article, nullptr);

    Facture facture = MakeFacture("Client", 1);
    facture.header.mode = 4;
    LigneFacture ligne;
    facture.lignes.GetArrayItem(1, ligne);
    ligne.tauxTVA = 2;
    facture.lignes.SetArrayItem(1, &ligne);
    int32_t position;
    group->AddFacture(facture, &position, false);

    unsigned char where[256];
    EXPECT_TRUE(group->ModeIsUsed(4, where));
    EXPECT_EQ(Text(where), kName);
    EXPECT_FALSE(group->ModeIsUsed(5, where));
    EXPECT_TRUE(group->TauxTVAIsUsed(2, where)); // by an invoice line
    EXPECT_TRUE(group->TauxTVAIsUsed(3, where)); // by an article
    EXPECT_TRUE(group->CategorieIsUsed(7, where));
    EXPECT_FALSE(group->CategorieIsUsed(8, where));
    EXPECT_FALSE(group->CategorieIsUsed(99, where)); // no such entry
    EXPECT_FALSE(group->AffectationIsUsed(1, where));

    // A merge of payment modes rewrites the invoice in the file.
    group->RenameMode(4, Pascal("Espèces"));
    EXPECT_FALSE(group->GetModes()->ResourceExists(4));
    Reopen();
    FactureHeader header;
    ASSERT_TRUE(group->GetFirstFacture(&header, &position));
    EXPECT_EQ(header.mode, 5);
    EXPECT_EQ(group->GetNbOfFactures(), 1u);
    EXPECT_FALSE(group->GetNextFacture(&header, &position));
}

TEST_F(GroupFile, BudgetPostsTheirExtrasAndTheEventsCache) {
    group = Open(true);
    auto& postes = static_cast<VUVUserPostesSet&>(*group->GetPostes());
    auto& extras = static_cast<VUVUserPostesExtraSet&>(*group->GetPostesExtra());
    CPArray_T<BudgetItem> amounts;
    for (short month = 1; month <= 12; ++month) {
        BudgetItem item(month, 2026);
        item.montant = 100.0 * month;
        amounts.AddItem(item);
    }
    Poste poste;
    poste.colorID = 3;
    postes.AddResource(5, Pascal("Loisirs"), poste, amounts, nullptr);
    postes.AddResource(6, Pascal("Maison"), &poste, sizeof poste, nullptr); // header alone
    std::string raw(300, '\0');
    CPDataEncoding encoding;
    const uint32_t size = group->GetResourceStorage().GetResourceSize(CPFourCC("PBDG"), 5);
    EXPECT_EQ(size, 168u);
    group->GetResourceStorage().GetResource(CPFourCC("PBDG"), 5, encoding, raw.data(), size);
    EXPECT_EQ(raw.substr(22, 2), std::string("\x00\x0C", 2));
    EXPECT_FALSE(postes.CanRemoveResource(0));
    EXPECT_TRUE(postes.CanRemoveResource(5));
    PlatformRGBColor colour;
    EXPECT_TRUE(postes.GetResourceColor(5, colour));

    const CPArray_T<PosteExtraItem> none;
    extras.AddResource(5, Pascal("Loisirs"), PosteExtra(), none, nullptr);
    extras.AddResource(6, Pascal("maison"), PosteExtra(), none, nullptr);
    extras.AddResource(9, Pascal("Disparu"), PosteExtra(), none, nullptr);

    Reopen();
    VUVUserPostesSet& p = static_cast<VUVUserPostesSet&>(*group->GetPostes());
    VUVUserPostesExtraSet& x = static_cast<VUVUserPostesExtraSet&>(*group->GetPostesExtra());
    Poste header;
    CPArray_T<BudgetItem> read;
    ASSERT_TRUE(p.ReadResource(5, &header, read));
    ASSERT_EQ(read.GetNumItems(), 12u);
    BudgetItem december;
    read.GetArrayItem(12, december);
    EXPECT_DOUBLE_EQ(december.montant, 1200.0);
    ASSERT_TRUE(p.ReadResource(6, &header, read));
    EXPECT_EQ(read.GetNumItems(), 0u);

    x.CheckResources();
    EXPECT_FALSE(x.ResourceExists(9));
    unsigned char name[256];
    EXPECT_EQ(Text(x.GetResourceName(6, name)), "Maison");
    p.SetResourceName(5, Pascal("Sorties"));
    EXPECT_EQ(Text(x.GetResourceName(5, name)), "Sorties");
    p.RemoveResource(5);
    EXPECT_FALSE(x.ResourceExists(5));

    // The cache of an account's events goes with the account's record.
    VUVUserComptesEventsSet& events = *group->GetComptesEvents();
    UserCompte compte;
    group->GetComptes()->AddResource(3, Pascal("Courant"), compte, nullptr);
    VUVUserEcheancierHeader eh;
    events.WriteResource(3, Pascal("Courant"), eh, CPArray_T<VUVUserEcheancierItem>());
    events.WriteResource(4, Pascal("Parti"), eh, CPArray_T<VUVUserEcheancierItem>());
    group->GetComptes()->SetResourceName(3, Pascal("Compte courant"));
    EXPECT_FALSE(events.ResourceExists(4)); // its account was removed while the group was closed
    group->GetComptes()->RemoveResource(3);
    EXPECT_FALSE(events.ResourceExists(3));
}

// A damaged group file whose block area ends partway through a block: the invoice read
// from it leaves the cut block out instead of reading past the area's end.
struct AreaReader : VUV3UserPreferences {
    using VUV3UserPreferences::ReadAllFacturesIn;
    using VUV3UserPreferences::ReadFactureIn;
};

TEST(GroupFileArea, AnAreaCutPartwayThroughABlockIsReadUpToItsLastWholeBlock) {
    std::vector<unsigned char> area(kVUV3UserBlocSize + 4, 0);
    Facture read;
    AreaReader::ReadFactureIn(area, 0, 0, &read);
    EXPECT_EQ(read.lignes.GetNumItems(), 0u);
    int calls = 0;
    AreaReader::ReadAllFacturesIn(area, 0, [&](int32_t, const Facture&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

} // namespace
