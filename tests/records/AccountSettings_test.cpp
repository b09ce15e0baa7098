#include "core/CPArray.h"
#include "core/CPHandle.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

const CPMacPowerPCEncoding kPPC;
const unsigned char kName[] = "\005Prefs";

struct PrefsFixture : ::testing::Test {
    FakeCompteServices account;
    MemoryResourceStorage store{kPPC};
    VUVComptePreferencesSet prefs{account, store};
};

// A memory form with every byte set, and the stored form the record's own
// conversion makes of it.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}
template <class T> std::string Converted(const std::string& bytes, bool encode) {
    alignas(T) unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes.data(), sizeof(T));
    if (encode)
        reinterpret_cast<T*>(raw)->Encode(kPPC);
    else
        reinterpret_cast<T*>(raw)->Decode(kPPC);
    return std::string(reinterpret_cast<char*>(raw), sizeof(T));
}
template <class T> std::string Encoded(const std::string& memory) {
    return Converted<T>(memory, true);
}

struct Case {
    short id;
    size_t size;
    std::string (*convert)(const std::string&, bool);
};
template <class T> Case For(short id) {
    return {id, sizeof(T), &Converted<T>};
}

TEST_F(PrefsFixture, EachSettingsRecordIsConvertedByItsId) {
    const Case cases[] = {
        For<VUVCompteBanqueInfos>(900),         For<VUVCompteDefaultValues>(901),
        For<VUVExportComptableInfos>(902),      For<VUVImportComptableInfos>(903),
        For<VUVComptePointagePrefs>(904),       For<VUVComptePalmPrefs>(905),
        For<VUVCompteListPrefs>(1000),          For<VUVCompteBilanPrefs>(1001),
        For<VUVCompteNotesPrefs>(1002),         For<VUVCompteTresorPrefs>(1005),
        For<VUVCompteInternetPrefs>(1006),      For<VUVCompteFiltresPrefs>(1009),
        For<VUVCompteTitresPrefs>(1011),        For<VUVUserAddress>(1014),
        For<VUVCompteRelevesPrefs>(1019),       For<VUVCompteAffectationsPrefs>(1038),
        For<VUVCompteBilanCroisePrefs>(1039),   For<VUVCompteEcheancierPrefs>(1044),
        For<VUVDataViewerPrefs>(1067),          For<VUVDataViewerPrefs>(1076),
        For<VUVCompteSynchroMobilePrefs>(1078), For<VUVDataViewerPrefs>(1079),
        For<VUVDataViewerPrefs>(1081),          For<VUVDataViewerPrefs>(1084),
        For<VUVDataViewerPrefs>(1085),
    };
    const uint32_t beeps = PlatformBeepCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(VUVComptePreferencesSet::GetLayoutSize(c.id), c.size);
        const std::string memory = Pattern(c.size);
        ASSERT_TRUE(prefs.WriteResource(c.id, kName, memory.data(), uint32_t(c.size)));
        // Arbitrary bytes are not all valid fields, so the reading is compared with the
        // record's own decoding of what was stored.
        const std::string stored = store.Bytes(prefs.GetType(), c.id);
        EXPECT_TRUE(stored == c.convert(memory, true));
        std::string back(c.size, '\0');
        ASSERT_TRUE(prefs.ReadResource(c.id, back.data(), uint32_t(c.size)));
        EXPECT_TRUE(back == c.convert(stored, false));
    }
    EXPECT_EQ(PlatformBeepCount(), beeps);
    // The swap is seen on a field: the default values' category, big-endian on disk.
    VUVCompteDefaultValues values;
    values.categorie = 0x0102;
    ASSERT_TRUE(prefs.WriteResource(901, kName, &values, sizeof values));
    EXPECT_EQ(store.Bytes(prefs.GetType(), 901).substr(offsetof(VUVCompteDefaultValues, categorie), 2),
              std::string("\x01\x02", 2));
}

TEST_F(PrefsFixture, IdsOutsideTheTableAreStoredAsTheyStand) {
    const std::string bytes = Pattern(12);
    // Unknown ids (between the viewer ranges, or none of the table): a beep for each conversion.
    for (short id : {short(1061), short(1089), short(999), short(-1000)}) {
        SCOPED_TRACE(id);
        const uint32_t beeps = PlatformBeepCount();
        ASSERT_TRUE(prefs.WriteResource(id, kName, bytes.data(), 12));
        EXPECT_EQ(store.Bytes(prefs.GetType(), id), bytes);
        std::string back(12, '\0');
        ASSERT_TRUE(prefs.ReadResource(id, back.data(), 12));
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(PlatformBeepCount(), beeps + 2);
    }
    // Converted by their owners: no beep.
    for (short id : {short(1083), short(10000), short(10004), short(10023), short(10039), short(10042)}) {
        SCOPED_TRACE(id);
        const uint32_t beeps = PlatformBeepCount();
        ASSERT_TRUE(prefs.WriteResource(id, kName, bytes.data(), 12));
        EXPECT_EQ(store.Bytes(prefs.GetType(), id), bytes);
        EXPECT_EQ(PlatformBeepCount(), beeps);
    }
}

TEST_F(PrefsFixture, TheGroupHeadingsAreStoredAsTheArrayFormBuildsThem) {
    CPArray_T<int16_t> headings;
    for (int16_t v : {int16_t(3), int16_t(0x0102), int16_t(-7)})
        headings.AddItem(v);
    ASSERT_TRUE(prefs.SaveArray(1083, (const unsigned char*)"\013Separateurs", headings));
    const uint32_t size = headings.GetSaveSize(kCPArrayShortCount);
    std::string expected(size, '\0');
    headings.SaveToPtr(expected.data(), size, kPPC);
    EXPECT_EQ(store.Bytes(prefs.GetType(), 1083), expected);
    CPArray_T<int16_t> back;
    ASSERT_TRUE(prefs.LoadArray(1083, back));
    ASSERT_EQ(back.GetNumItems(), 3u);
}

TEST_F(PrefsFixture, ARecordShorterThanItsLayoutIsRefusedNotOverrun) {
    // Stored behind the set's back, as a damaged file would hold it.
    store.AddResource(prefs.GetType(), 900, kPPC, kName, "abc", 3, nullptr);
    VUVCompteBanqueInfos banque;
    const VUVCompteBanqueInfos before = banque;
    EXPECT_FALSE(prefs.ReadResource(900, &banque, sizeof banque));
    EXPECT_EQ(std::memcmp(&banque, &before, sizeof banque), 0);
    try {
        Handle whole = nullptr;
        EXPECT_FALSE(prefs.ReadResource(900, whole));
        if (whole) CPDisposeHandle(whole);
        char buffer[3];
        prefs.GetResource(900, buffer, 3);
        ADD_FAILURE() << "no error";
    } catch (short code) {
        EXPECT_EQ(code, kVUVBadRecordSize);
    }

    // A short buffer is not written.
    const std::string shortDefaults = Pattern(10);
    EXPECT_FALSE(prefs.WriteResource(901, kName, shortDefaults.data(), 10));
    EXPECT_FALSE(prefs.ResourceExists(901));
    EXPECT_FALSE(prefs.WriteResource(1014, kName, shortDefaults.data(), 10));
}

TEST_F(PrefsFixture, OfALongerRecordOnlyTheLayoutIsConverted) {
    const std::string memory = Pattern(sizeof(VUVCompteDefaultValues));
    std::string stored = Encoded<VUVCompteDefaultValues>(memory) + "tail";
    store.AddResource(prefs.GetType(), 901, kPPC, kName, stored.data(), uint32_t(stored.size()), nullptr);

    std::string whole(stored.size(), '\0');
    prefs.GetResource(901, whole.data(), kCPVariableResourceSize);
    const std::string decoded = Converted<VUVCompteDefaultValues>(stored, false);
    EXPECT_EQ(whole, decoded + "tail");
    VUVCompteDefaultValues values;
    ASSERT_TRUE(prefs.ReadResource(901, &values, sizeof values));
    EXPECT_EQ(std::memcmp(&values, decoded.data(), sizeof values), 0);
}

// The cross tables' record (the account's 1039, the group's 1037) is read at its own
// size only: a longer one would hand its first bytes over as the settings.
TEST_F(PrefsFixture, ACrossTablesRecordOfAnotherSizeIsRefused) {
    const std::string exact = Encoded<VUVCompteBilanCroisePrefs>(Pattern(sizeof(VUVCompteBilanCroisePrefs)));
    for (short id : {short(1037), short(1039)}) {
        for (const std::string& stored : {exact + "tail", exact.substr(0, 20)}) {
            store.AddResource(prefs.GetType(), id, kPPC, kName, stored.data(), uint32_t(stored.size()), nullptr);
            VUVCompteBilanCroisePrefs read;
            EXPECT_FALSE(prefs.ReadResource(id, &read, sizeof read)) << id << " " << stored.size();
            const VUVCompteBilanCroisePrefs defaults;
            EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0);
            store.RemoveResource(prefs.GetType(), id);
        }
        store.AddResource(prefs.GetType(), id, kPPC, kName, exact.data(), uint32_t(exact.size()), nullptr);
        VUVCompteBilanCroisePrefs read;
        ASSERT_TRUE(prefs.ReadResource(id, &read, sizeof read)) << id;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&read), sizeof read),
                  Converted<VUVCompteBilanCroisePrefs>(exact, false));
    }
}

TEST(AccountPlainSets, NamesNeedNotBeUniqueInTheIndexAndEventSets) {
    FakeCompteServices account;
    MemoryResourceStorage store{kPPC};
    VUVCompteResIndexesSet indexes{account, store};
    VUVCompteEventsSet events{store};
    VUVComptePreferencesSet prefs{account, store};
    for (CPResourceSet* set : {static_cast<CPResourceSet*>(&indexes), static_cast<CPResourceSet*>(&events)}) {
        unsigned char a[] = "\004Nom1", b[] = "\004Nom1";
        set->AddResource(1, a, "x", 1, nullptr);
        set->AddResource(2, b, "y", 1, nullptr);
        Str255 name = {};
        set->GetResourceName(2, name);
        EXPECT_EQ(std::string((char*)name + 1, name[0]), "Nom1");
    }
    EXPECT_FALSE(prefs.HasUniqueNames());
    EXPECT_EQ(indexes.GetType(), CPFourCC("HIER"));
    EXPECT_EQ(events.GetType(), CPFourCC("VRMT"));
}

TEST(AccountPlainSets, ListLayoutsAreRenamedThroughTheTextDialogAlone) {
    FakeCompteServices account;
    MemoryResourceStorage store{kPPC};
    VUVCompteListColumnsSet columns{account, store};
    EXPECT_EQ(columns.GetType(), CPFourCC("LCOL"));
    EXPECT_NE(columns.GetIndex(), nullptr); // kept in name order

    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.textAnswers.push_back(std::string("Colonnes"));
    ui.textAnswers.push_back(std::nullopt);
    unsigned char name[256] = "\005Avant";
    char data[4] = {1, 2, 3, 4};
    EXPECT_TRUE(columns.EditResource(name, data, sizeof data));
    EXPECT_EQ(std::string((char*)name + 1, name[0]), "Colonnes");
    EXPECT_FALSE(columns.EditResource(name, data, sizeof data));
    EXPECT_EQ(std::memcmp(data, "\1\2\3\4", 4), 0);
    ASSERT_EQ(ui.requests.size(), 2u);
    EXPECT_EQ(ui.requests[0].kind, PlatformRequestKind::AskText);
    EXPECT_EQ(ui.requests[0].message.listId, 359);
    EXPECT_EQ(ui.requests[0].message.index, 44);
}

// The account document keeps its settings in its 'PREF' set: written converted by id
// under their names when it closes, read back when it opens.
TEST(AccountSettingsOverTheAccount, TheAccountsSettingsAreConvertedByIdAndReadBack) {
    FakeContainer container;
    MemoryCompte compte("Courant", "/comptes", kPPC);
    compte.Open();
    VUVCompteDefaultValues values;
    values.categorie = 0x0102;
    compte.SetDefaultValues(values);
    VUVCompteListPrefs list;
    list.remiseInfos.edit = 1;
    compte.SetPrefs(list);
    compte.SaveSettings();
    EXPECT_EQ(compte.Store().Bytes(CPFourCC("PREF"), 901).substr(offsetof(VUVCompteDefaultValues, categorie), 2),
              std::string("\x01\x02", 2));
    Str255 name = {};
    compte.GetPreferences()->GetResourceName(901, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Default Values");
    compte.GetPreferences()->GetResourceName(1005, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Tr\x8esorerie"); // Mac Roman

    MemoryCompte reopened("Courant", "/autres", kPPC);
    reopened.Store() = compte.Store();
    reopened.Open();
    VUVCompteDefaultValues read;
    reopened.GetDefaultValues(&read);
    EXPECT_EQ(+read.categorie, 0x0102);
    RemiseInfos remise;
    reopened.GetRemiseInfos(remise);
    EXPECT_EQ(+remise.edit, 1);
}

} // namespace
