#include "records/VUVSharedDataStructures.h"

#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPSQLForm.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "core/CPXMLWriter.h"
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "records/UserCompte.h"
#include "tests/support/FakeUserPreferences.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>

namespace {

constexpr uint32_t C(const char (&s)[5]) {
    return CPFourCC(s);
}

std::string Code(uint32_t code) {
    return Text(CPDataTypeString(code));
}

// ---- Every row against the record layouts.

struct Field {
    size_t offset;
    size_t width;
};
#define F(T, m)                                                                                              \
    Field {                                                                                                  \
        offsetof(T, m), sizeof(std::declval<T&>().m)                                                         \
    }
constexpr Field kNoField{0, 0};

struct Row {
    int16_t index;
    const char* code;
    const char* type;
    int32_t offset;
    int32_t size;
    Field field; // the record field behind the row (stored rows: exactly the row)
    bool computed;
};

struct TableCase {
    const char* name;
    std::function<std::unique_ptr<VUVResourceDataStructure>(CPResourceSet*)> make;
    int16_t count;
    short nameList;
    size_t recordSize;
    std::vector<Row> rows; // every defined index; the others must be '????'
};

const Row kName{1, "name", "pstr", 65535, 256, kNoField, true};

std::vector<TableCase> Tables() {
    std::vector<TableCase> t;
    t.push_back({"categories",
                 [](CPResourceSet* s) { return std::make_unique<VUVCategorieDataStructure>(s); },
                 9,
                 384,
                 sizeof(Categorie),
                 {kName,
                  {2, "dep ", "enum", 0, 1, F(Categorie, type), false},
                  {3, "post", "pstr", 0, 256, kNoField, true},
                  {4, "objt", "num ", 10, 8, F(Categorie, objectif), false},
                  {5, "colr", "shrt", 18, 2, F(Categorie, colorID), false},
                  {6, "ncpt", "pstr", 20, 15, F(Categorie, noCompte), false},
                  {7, "fami", "pstr", 0, 256, kNoField, true},
                  {8, "noex", "bool", 36, 1, F(Categorie, dontExportAchatVente), false},
                  {9, "noti", "bool", 35, 1, F(Categorie, dontExportTiers), false}}});
    t.push_back({"allocations",
                 [](CPResourceSet* s) { return std::make_unique<VUVAffectationDataStructure>(s); },
                 3,
                 385,
                 sizeof(Affectation),
                 {kName,
                  {2, "objt", "num ", 0, 8, F(Affectation, objectif), false},
                  {3, "colr", "shrt", 8, 2, F(Affectation, colorID), false}}});
    const std::vector<Row> modeRows = {
        kName,
        {2, "type", "enum", 22, 1, F(Mode, type), false},
        {3, "chq ", "pstr", 2, 256, F(Mode, chequierID), true},
        {4, "vir ", "pstr", 6, 256, F(Mode, virementID), true},
        {5, "deb ", "enum", 11, 1, F(Mode, debitModeType.ModeType), true},
        {6, "deb1", "shrt", 12, 2, F(Mode, debitModeType.Types.Differed.MonthDay), false},
        {7, "deb2", "shrt", 14, 2, F(Mode, debitModeType.Types.Differed.StopDay), false},
        {8, "crd ", "enum", 17, 1, F(Mode, creditModeType.ModeType), true},
        {9, "crd1", "shrt", 18, 2, F(Mode, creditModeType.Types.Differed.MonthDay), false},
        {10, "crd2", "shrt", 20, 2, F(Mode, creditModeType.Types.Differed.StopDay), false},
        {11, "ncrt", "pstr", 24, 21, F(Mode, noCarte), false},
        {12, "ecrt", "date", 46, 4, F(Mode, expirationCarte), false},
        {13, "tcrt", "pstr", 50, 31, F(Mode, titulaireCarte), false},
        {14, "acrt", "pstr", 82, 15, F(Mode, noAppelCarte), false},
        {15, "rsep", "bool", 23, 1, F(Mode, releveSepare), false},
        {16, "colr", "shrt", 8, 2, F(Mode, colorID), false}};
    t.push_back({"account modes",
                 [](CPResourceSet* s) { return std::make_unique<VUVModeDataStructure>(s, nullptr); }, 16, 386,
                 sizeof(Mode), modeRows});
    std::vector<Row> userModeRows;
    for (const Row& r : modeRows)
        if (r.index < 11 || r.index > 14) userModeRows.push_back(r);
    t.push_back({"group modes",
                 [](CPResourceSet* s) { return std::make_unique<VUVUserModeDataStructure>(s); }, 16, 386,
                 sizeof(Mode), userModeRows});
    t.push_back({"cheque books",
                 [](CPResourceSet* s) { return std::make_unique<VUVChequierDataStructure>(s); },
                 5,
                 392,
                 sizeof(Chequier),
                 {kName,
                  {2, "pref", "pstr", 0, 7, F(Chequier, prefix), false},
                  {3, "frst", "long", 8, 4, F(Chequier, first), false},
                  {4, "next", "long", 14, 4, F(Chequier, next), true},
                  {5, "nbr ", "shrt", 12, 2, F(Chequier, number), false}}});
    const std::vector<Row> titreRows = {kName,
                                        {2, "isin", "pstr", 56, 13, F(Titre, codeISIN), false},
                                        {3, "sico", "pstr", 0, 11, F(Titre, codeSICOVAM), false},
                                        {4, "iqty", "num ", 12, 8, F(Titre, initialQuantity), false},
                                        {5, "isol", "num ", 20, 8, F(Titre, initialSolde), false},
                                        {6, "ipmp", "num ", 28, 8, F(Titre, initialPAMP), false},
                                        {7, "acha", "num ", 36, 8, F(Titre, coursAchat), false},
                                        {8, "vent", "num ", 44, 8, F(Titre, coursVente), false},
                                        {9, "updt", "date", 52, 4, F(Titre, dateMAJ), false},
                                        {10, "spli", "pstr", 72, 256, F(Titre, splits), true}};
    t.push_back({"securities", [](CPResourceSet* s) { return std::make_unique<VUVTitreDataStructure>(s); },
                 10, 391, sizeof(Titre), titreRows});
    t.push_back({"securities without splits",
                 [](CPResourceSet* s) { return std::make_unique<VUVTitreDataStructure>(s, true); }, 9, 391,
                 sizeof(Titre), std::vector<Row>(titreRows.begin(), titreRows.end() - 1)});
    t.push_back({"currencies",
                 [](CPResourceSet* s) { return std::make_unique<VUVDeviseDataStructure>(s); },
                 5,
                 381,
                 sizeof(Devise),
                 {kName,
                  {2, "taux", "num ", 0, 8, F(Devise, taux), false},
                  {3, "base", "num ", 8, 8, F(Devise, base), false},
                  {4, "monn", "pstr", 16, 32, F(Devise, monnaie), false},
                  {5, "symb", "pstr", 48, 5, F(Devise, symbol), false}}});
    t.push_back({"budget posts",
                 [](CPResourceSet* s) { return std::make_unique<VUVPosteDataStructure>(s); },
                 2,
                 383,
                 sizeof(Poste),
                 {kName, {2, "colr", "shrt", 0, 2, F(Poste, colorID), false}}});
    t.push_back({"colours",
                 [](CPResourceSet* s) { return std::make_unique<VUVColorDataStructure>(s); },
                 4,
                 380,
                 sizeof(CPRGBColor),
                 {kName,
                  {2, "red ", "shrt", 0, 2, F(CPRGBColor, red), false},
                  {3, "gren", "shrt", 2, 2, F(CPRGBColor, green), false},
                  {4, "blue", "shrt", 4, 2, F(CPRGBColor, blue), false}}});
    t.push_back({"accounts",
                 [](CPResourceSet* s) { return std::make_unique<VUVUserCompteDataStructure>(s); },
                 12,
                 382,
                 sizeof(UserCompte),
                 {kName,
                  {5, "gSol", "bool", 7, 1, F(UserCompte, solde), false},
                  {6, "gTre", "bool", 11, 1, F(UserCompte, tresor), false},
                  {7, "gBil", "bool", 8, 1, F(UserCompte, bilan), false},
                  {8, "gFil", "bool", 9, 1, F(UserCompte, filters), false},
                  {9, "gPor", "bool", 12, 1, F(UserCompte, titres), false},
                  {10, "gBud", "bool", 10, 1, F(UserCompte, budget), false},
                  {11, "gEch", "bool", 354, 1, F(UserCompte, echeancier), false},
                  {12, "gPro", "bool", 13, 1, F(UserCompte, pro), false}}});
    t.push_back({"dictionary",
                 [](CPResourceSet* s) { return std::make_unique<VUVDicoDataStructure>(s); },
                 1,
                 387,
                 0,
                 {kName}});
    t.push_back({"transfer targets",
                 [](CPResourceSet* s) { return std::make_unique<VUVDestinationDataStructure>(s); },
                 1,
                 388,
                 sizeof(CompteTarget),
                 {kName}});
    return t;
}

int32_t TypeWidth(const std::string& type) {
    if (type == "num ") return 8;
    if (type == "long" || type == "date") return 4;
    if (type == "shrt") return 2;
    if (type == "bool" || type == "enum") return 1;
    return 0; // texts: the field's bytes
}

} // namespace

TEST(SharedPropertyTables, EveryRowMatchesItsRecordLayoutAndNameList) {
    for (const TableCase& tc : Tables()) {
        SCOPED_TRACE(tc.name);
        const auto table = tc.make(nullptr);
        ASSERT_EQ(table->GetNbOfProperties(), tc.count);
        std::vector<const Row*> byIndex(size_t(tc.count) + 1, nullptr);
        for (const Row& r : tc.rows)
            byIndex[size_t(r.index)] = &r;
        for (int16_t i = 1; i <= tc.count; ++i) {
            SCOPED_TRACE(i);
            uint32_t code = 0, type = 0;
            int32_t offset = -7, size = -7;
            table->GetPropertyInfos(i, code, type, offset, size);
            Str255 name;
            table->GetPropertyName(i, name);
            const Row* r = byIndex[size_t(i)];
            if (!r) {
                EXPECT_EQ(Code(code), "????");
                EXPECT_EQ(Code(type), "????");
                EXPECT_EQ(offset, 0);
                EXPECT_EQ(size, 0);
                continue;
            }
            EXPECT_EQ(Code(code), r->code);
            EXPECT_EQ(Code(type), r->type);
            EXPECT_EQ(offset, r->offset);
            EXPECT_EQ(size, r->size);
            EXPECT_FALSE(Text(name).empty());
            EXPECT_EQ(Text(name), Text(CPString{tc.nameList, i}));
            int16_t found = 0;
            EXPECT_TRUE(table->FindProperty(code, found));
            EXPECT_EQ(found, i);
            if (r->computed) {
                // A computed row's backing field lies inside the record.
                EXPECT_LE(r->field.offset + r->field.width, tc.recordSize);
                continue;
            }
            // Stored: exactly the field, inside the record, of the type's width.
            EXPECT_EQ(size_t(offset), r->field.offset);
            EXPECT_EQ(size_t(size), r->field.width);
            EXPECT_LE(size_t(offset + size), tc.recordSize);
            if (TypeWidth(r->type)) {
                EXPECT_EQ(size, TypeWidth(r->type));
            }
        }
        // Indexes past the count are undefined too.
        uint32_t code = 0, type = 0;
        int32_t offset = -1, size = -1;
        table->GetPropertyInfos(int16_t(tc.count + 1), code, type, offset, size);
        EXPECT_EQ(Code(code), "????");
    }
}

// ---- Behaviour on records of a set.

namespace {

class SharedTables : public ::testing::Test {
protected:
    template <class T> short Add(CPResourceSet& set, const char* name, const T& record) {
        const short id = set.GetUniqueID();
        Pascal n(name);
        set.AddResource(id, n, &record, sizeof record, nullptr);
        return id;
    }
    template <class T> T Get(CPResourceSet& set, short id) {
        T record{};
        set.GetResource(id, &record, sizeof record);
        return record;
    }
    static std::string GetText(const CPDataStructure& ds, short id, int16_t index) {
        CPString text;
        ds.GetProperty(&id, index, text);
        return Text(text);
    }
    static void SetText(const CPDataStructure& ds, short id, int16_t index, const std::string& value) {
        CPString text(Pascal(value).b);
        ds.SetProperty(&id, index, text);
    }

    MemoryResourceStorage store;
    CPResourceSet categories{store, C("CATE"), sizeof(Categorie)};
    CPResourceSet postes{store, C("POST"), sizeof(Poste)};
    CPResourceSet families{store, C("FAMI"), 0};
    CPResourceSet modes{store, C("MODE"), sizeof(Mode)};
    CPResourceSet chequiers{store, C("CHQR"), sizeof(Chequier)};
    CPResourceSet titres{store, C("TITR"), sizeof(Titre)};
    CPResourceSet devises{store, C("DEVI"), sizeof(Devise)};
    CPResourceSet comptes{store, C("CPTS"), sizeof(UserCompte)};
};

} // namespace

TEST_F(SharedTables, CategoryPostAndFamilyGoThroughTheGroup) {
    Categorie c;
    const short courses = Add(categories, "Courses", c);
    const short loyer = Add(categories, "Loyer", c);
    const VUVCategorieDataStructure table(&categories);

    // No open group: nothing to read, nothing moved.
    EXPECT_EQ(GetText(table, courses, 3), "");
    SetText(table, courses, 3, "Maison");

    FakeUserPreferences group;
    group.posteSet = &postes;
    group.familySet = &families;
    const short maison = Add(postes, "Maison", Poste{});
    const char none = 0;
    Pascal famName("Vie courante");
    const short vie = families.GetUniqueID();
    families.AddResource(vie, famName, &none, 0, nullptr);
    group.postes["Courses"] = maison;
    group.families["Courses"] = vie;
    group.postes["Loyer"] = 999; // a post that no longer exists

    EXPECT_EQ(GetText(table, courses, 3), "Maison");
    EXPECT_EQ(GetText(table, courses, 7), "Vie courante");
    EXPECT_EQ(GetText(table, loyer, 3), "");
    EXPECT_EQ(GetText(table, loyer, 7), "");

    const std::string before = store.Bytes(C("CATE"), courses);
    SetText(table, courses, 3, "Alimentation");
    SetText(table, courses, 7, "Famille");
    ASSERT_EQ(group.moves.size(), 2u);
    EXPECT_EQ(group.moves[0], std::make_tuple(std::string("post"), std::string("Courses"),
                                              std::string("Alimentation"), true));
    EXPECT_EQ(group.moves[1],
              std::make_tuple(std::string("fami"), std::string("Courses"), std::string("Famille"), true));
    EXPECT_EQ(store.Bytes(C("CATE"), courses), before); // the link lives in the group
}

// The same over the group document: its categories under its posts and families.
TEST_F(SharedTables, CategoryPostAndFamilyGoThroughTheGroupDocument) {
    MemoryUserPreferences group;
    CPResourceSet& own = *group.GetCategories();
    Categorie c;
    const short courses = Add(own, "Courses", c);
    const short loyer = Add(own, "Loyer", c);
    const VUVCategorieDataStructure table(&own);
    const short maison = Add(*group.GetPostes(), "Maison", Poste{});
    ASSERT_TRUE(group.GetPostes()->SetSupResourceID(courses, maison));

    EXPECT_EQ(GetText(table, courses, 3), "Maison");
    EXPECT_EQ(GetText(table, loyer, 3), "");
    EXPECT_EQ(GetText(table, courses, 7), "");

    // A post or family of a new name is made on the way.
    SetText(table, courses, 3, "Alimentation");
    SetText(table, loyer, 7, "Vie courante");
    EXPECT_EQ(GetText(table, courses, 3), "Alimentation");
    EXPECT_EQ(GetText(table, loyer, 7), "Vie courante");
    EXPECT_TRUE(group.GetPostes()->ResourceExists(Pascal("Alimentation")));
    // An empty name takes the category out of its post.
    SetText(table, courses, 3, "");
    EXPECT_EQ(GetText(table, courses, 3), "");
}

TEST_F(SharedTables, ModeChequeBookAndTransferTarget) {
    Chequier book;
    const short livret = Add(chequiers, "Carnet 1", book);
    Mode m;
    m.chequierID = livret;
    const short cheque = Add(modes, "Chèque", m);
    const VUVModeDataStructure table(&modes, &chequiers);
    const std::string ask = Text(CPString{kVUVModeStrings, kVUVAskChequierIndex});
    ASSERT_FALSE(ask.empty());

    EXPECT_EQ(GetText(table, cheque, 3), "Carnet 1");
    SetText(table, cheque, 3, ask);
    EXPECT_EQ(+Get<Mode>(modes, cheque).askForChequier, 1);
    EXPECT_EQ(+Get<Mode>(modes, cheque).chequierID, 0);
    EXPECT_EQ(GetText(table, cheque, 3), ask);
    SetText(table, cheque, 3, "Carnet 1");
    EXPECT_EQ(+Get<Mode>(modes, cheque).askForChequier, 0);
    EXPECT_EQ(+Get<Mode>(modes, cheque).chequierID, livret);
    SetText(table, cheque, 3, "Carnet inconnu");
    EXPECT_EQ(+Get<Mode>(modes, cheque).chequierID, 0);
    SetText(table, cheque, 3, "Carnet 1");
    SetText(table, cheque, 3, "");
    EXPECT_EQ(+Get<Mode>(modes, cheque).askForChequier, 0);
    EXPECT_EQ(+Get<Mode>(modes, cheque).chequierID, 0);
    // A chequebook id that names nothing reads as empty.
    m.chequierID = 555;
    modes.SetResource(cheque, &m, sizeof m);
    EXPECT_EQ(GetText(table, cheque, 3), "");

    // Transfer targets: the ask text, or the target's id.
    const std::string askTarget = Text(CPString{kVUVModeStrings, kVUVAskVirementIndex});
    SetText(table, cheque, 4, askTarget);
    EXPECT_EQ(+Get<Mode>(modes, cheque).askForVirement, 1);
    EXPECT_EQ(GetText(table, cheque, 4), askTarget);
    SetText(table, cheque, 4, "131");
    EXPECT_EQ(+Get<Mode>(modes, cheque).askForVirement, 0);
    EXPECT_EQ(+Get<Mode>(modes, cheque).virementID, 131);
    EXPECT_EQ(GetText(table, cheque, 4), "131");
    SetText(table, cheque, 4, "Épargne");
    EXPECT_EQ(+Get<Mode>(modes, cheque).virementID, 0);
}

TEST_F(SharedTables, GroupModesHaveNoChequeBookNorTarget) {
    Mode m;
    m.askForChequier = 1;
    m.chequierID = 7;
    m.askForVirement = 1;
    m.virementID = 9;
    const short id = Add(modes, "Carte", m);
    const VUVUserModeDataStructure table(&modes);
    EXPECT_EQ(GetText(table, id, 3), "");
    EXPECT_EQ(GetText(table, id, 4), "");
    SetText(table, id, 3, "Carnet 1");
    SetText(table, id, 4, "12");
    const Mode back = Get<Mode>(modes, id);
    EXPECT_EQ(+back.askForChequier, 0);
    EXPECT_EQ(+back.chequierID, 0);
    EXPECT_EQ(+back.askForVirement, 0);
    EXPECT_EQ(+back.virementID, 0);
    // Card rows are undefined: setting them changes nothing.
    const std::string before = store.Bytes(C("MODE"), id);
    SetText(table, id, 11, "4970 1234");
    EXPECT_EQ(store.Bytes(C("MODE"), id), before);
}

TEST_F(SharedTables, DebitAndCreditBehaviourAndDays) {
    Mode m;
    m.debitModeType.Enabled = 1;
    m.debitModeType.ModeType = 0;
    m.debitModeType.Types.Differed = {5, 25};
    m.creditModeType.Types.Differed = {3, 28};
    const short id = Add(modes, "Carte", m);
    for (bool group : {false, true}) {
        SCOPED_TRACE(group);
        std::unique_ptr<VUVModeDataStructure> table;
        if (group)
            table = std::make_unique<VUVUserModeDataStructure>(&modes);
        else
            table = std::make_unique<VUVModeDataStructure>(&modes, &chequiers);
        modes.SetResource(id, &m, sizeof m);
        EXPECT_EQ(GetText(*table, id, 5), "1");
        EXPECT_EQ(GetText(*table, id, 8), "0");
        SetText(*table, id, 8, "2");
        Mode back = Get<Mode>(modes, id);
        EXPECT_EQ(+back.creditModeType.Enabled, 1);
        EXPECT_EQ(+back.creditModeType.ModeType, 1);
        SetText(*table, id, 5, "0");
        back = Get<Mode>(modes, id);
        EXPECT_EQ(+back.debitModeType.Enabled, 0);
        EXPECT_EQ(+back.debitModeType.ModeType, 0);

        // 'crd2' is the credit stop day, never the debit one.
        EXPECT_EQ(GetText(*table, id, 10), "28");
        SetText(*table, id, 10, "20");
        back = Get<Mode>(modes, id);
        EXPECT_EQ(+back.creditModeType.Types.Differed.StopDay, 20);
        EXPECT_EQ(+back.debitModeType.Types.Differed.StopDay, 25);
        EXPECT_EQ(GetText(*table, id, 7), "25");
    }
}

TEST_F(SharedTables, ChequeBookNextNumberIsComputedFromItsIndex) {
    Chequier book; // first 1000000, next 1
    const short id = Add(chequiers, "Carnet", book);
    const VUVChequierDataStructure table(&chequiers);
    EXPECT_EQ(GetText(table, id, 4), "1000000");
    SetText(table, id, 4, "1000049");
    Chequier back = Get<Chequier>(chequiers, id);
    EXPECT_EQ(+back.next, 50);
    EXPECT_EQ(+back.first, 1000000);
    EXPECT_EQ(+back.number, 50);
    // Raw form: a 32-bit number in, a 32-bit number out.
    int32_t raw = 0;
    table.GetProperty(&id, 4, &raw);
    EXPECT_EQ(raw, 1000049);
    raw = 1000009;
    short target = id;
    table.SetProperty(&target, 4, static_cast<const void*>(&raw));
    EXPECT_EQ(+Get<Chequier>(chequiers, id).next, 10);
}

// The 'next' row reports 4 bytes at 14 of a 16-byte record. Generic copies, swaps
// and text conversions through the table stay inside the record, and the record is
// exactly what its own byte swap gives.
TEST_F(SharedTables, ChequeBookGenericFormsStayInsideTheRecord) {
    Chequier book;
    std::memcpy(book.prefix,
                "\x03"
                "AB\x8E",
                4);
    book.first = 0x01020304;
    book.number = 0x0506;
    book.next = 0x0708;
    const short id = Add(chequiers, "Carnet", book);
    const VUVChequierDataStructure table(&chequiers);
    ASSERT_EQ(store.Bytes(C("CHQR"), id).size(), sizeof(Chequier));

    table.EndianSwap(const_cast<short*>(&id));
    Chequier expected = book;
    expected.ByteSwap();
    EXPECT_EQ(store.Bytes(C("CHQR"), id), std::string(reinterpret_cast<char*>(&expected), sizeof expected));
    EXPECT_EQ(store.Bytes(C("CHQR"), id).size(), sizeof(Chequier));
    table.EndianSwap(const_cast<short*>(&id));
    EXPECT_EQ(store.Bytes(C("CHQR"), id), std::string(reinterpret_cast<char*>(&book), sizeof book));

    // Mac to Windows and back: texts converted, numbers whole, index kept.
    table.MacToWin(const_cast<short*>(&id));
    table.WinToMac(const_cast<short*>(&id));
    EXPECT_EQ(store.Bytes(C("CHQR"), id), std::string(reinterpret_cast<char*>(&book), sizeof book));

    // The tagged stream carries the computed number and puts it back as the index.
    for (const CPDataEncoding e :
         {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPWindowsEncoding())}) {
        CPHandleStream stream;
        table.DataToStream(&id, stream, e);
        Chequier other;
        const short copy = Add(chequiers, "Copie", other);
        stream.SetMarker(0, kCPFromStart);
        table.StreamToData(stream, const_cast<short*>(&copy), e);
        EXPECT_EQ(store.Bytes(C("CHQR"), copy), std::string(reinterpret_cast<char*>(&book), sizeof book));
        chequiers.RemoveResource(copy);
    }
}

TEST_F(SharedTables, SecuritySplitsAsText) {
    Titre t;
    t.nbOfSplits = 2;
    auto split = [](uint32_t date, int16_t from, int16_t to) {
        TitreSplit s;
        s.date = date;
        s.from = from;
        s.to = to;
        return s;
    };
    t.splits[0] = split(CPGetDate(3, 4, 2006), 1, 2);
    t.splits[1] = split(CPGetDate(15, 11, 2010), 3, 10);
    const short id = Add(titres, "Action", t);
    const VUVTitreDataStructure table(&titres);
    Str255 d1, d2;
    CPDateToStr(t.splits[0].date, d1);
    CPDateToStr(t.splits[1].date, d2);
    const std::string two = "{" + Text(d1) + ",1,2}{" + Text(d2) + ",3,10}";
    EXPECT_EQ(GetText(table, id, 10), two);

    // Written back, the same two entries.
    Titre cleared;
    titres.SetResource(id, &cleared, sizeof cleared);
    SetText(table, id, 10, two);
    Titre back = Get<Titre>(titres, id);
    ASSERT_EQ(+back.nbOfSplits, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(+back.splits[i].date, +t.splits[i].date);
        EXPECT_EQ(+back.splits[i].from, +t.splits[i].from);
        EXPECT_EQ(+back.splits[i].to, +t.splits[i].to);
    }

    // Ten well-formed groups store eight.
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += "{" + Text(d1) + ",1," + std::to_string(i) + "}";
    SetText(table, id, 10, ten);
    back = Get<Titre>(titres, id);
    EXPECT_EQ(+back.nbOfSplits, 8);
    EXPECT_EQ(+back.splits[7].to, 8);

    // Short groups are skipped; without a second comma the from-count carries over;
    // a tail without a brace is dropped.
    SetText(table, id, 10, "{}{" + Text(d2) + ",5,6}{" + Text(d1) + ",7}{" + Text(d1) + ",9,9");
    back = Get<Titre>(titres, id);
    ASSERT_EQ(+back.nbOfSplits, 2);
    EXPECT_EQ(+back.splits[0].from, 5);
    EXPECT_EQ(+back.splits[1].from, 5);
    EXPECT_EQ(+back.splits[1].to, 7);
    SetText(table, id, 10, "rien");
    EXPECT_EQ(+Get<Titre>(titres, id).nbOfSplits, 0);

    // A damaged count never reads past the entries.
    t.nbOfSplits = 300;
    titres.SetResource(id, &t, sizeof t);
    const std::string all = GetText(table, id, 10);
    EXPECT_LE(all.size(), 255u);
    EXPECT_EQ(std::count(all.begin(), all.end(), '{'), 8);

    // Without splits the table has no 'spli'.
    const VUVTitreDataStructure nine(&titres, true);
    int16_t index = 0;
    EXPECT_FALSE(nine.FindProperty(C("spli"), index));
}

TEST_F(SharedTables, CurrencyRatesReadWithFiveDecimals) {
    Devise d;
    d.taux = 1.23456789;
    d.base = 100;
    const short id = Add(devises, "Dollar", d);
    const VUVDeviseDataStructure table(&devises);
    Str255 expected;
    MacNumToStr(1.23457, expected, 5, false);
    EXPECT_EQ(GetText(table, id, 2), Text(expected));
    MacNumToStr(100, expected, 5, false);
    EXPECT_EQ(GetText(table, id, 3), Text(expected));
    SetText(table, id, 5, "US$$$"); // 5 bytes: 4 characters
    EXPECT_EQ(GetText(table, id, 5), "US$$");
}

TEST_F(SharedTables, AccountEntryFlags) {
    UserCompte u;
    u.echeancier = 0;
    const short id = Add(comptes, "Courant", u);
    const VUVUserCompteDataStructure table(&comptes);
    const std::string no = Text(CPString{kCPBooleanStrings, kCPFalseIndex});
    EXPECT_EQ(GetText(table, id, 11), no);
    SetText(table, id, 12, no);
    EXPECT_EQ(+Get<UserCompte>(comptes, id).pro, 0);
    EXPECT_EQ(+Get<UserCompte>(comptes, id).echeancier, 0);
    EXPECT_EQ(GetText(table, id, 3), "");
}

// ---- The XMD, SQL and XML forms of categories through their table.

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

// Writes the output next to the fixtures' names when asked, to review a change.
void Keep(const std::string& name, const std::string& bytes) {
    if (const char* folder = std::getenv("KAMBRIO_GOLDEN_OUTPUT_DIR"))
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}

class CategoryForms : public SharedTables {
protected:
    void SetUp() override {
        PlatformSetTestClock(CPGetDate(13, 12, 2026) + 3600);
        group.posteSet = &postes;
        group.familySet = &families;
        Categorie alimentation;
        alimentation.type = 1;
        alimentation.objectif = -450.5;
        alimentation.colorID = 3;
        std::memcpy(alimentation.noCompte,
                    "\x06"
                    "606100",
                    7);
        const short a = Add(categories, "Alimentation", alimentation);
        (void)a;
        Categorie salaire;
        salaire.type = 2;
        salaire.objectif = 2100;
        std::memcpy(salaire.noCompte,
                    "\x06"
                    "641000",
                    7);
        salaire.dontExportTiers = 1;
        Add(categories, "Salaire", salaire);
        Categorie cafe;
        cafe.type = 1;
        cafe.dontExportAchatVente = 1;
        Add(categories, "Caf\x8E & th\x8E 'bio'", cafe);
        const short maison = Add(postes, "Vie quotidienne", Poste{});
        group.postes["Alimentation"] = maison;
    }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }

    FakeUserPreferences group;
};

} // namespace

TEST_F(CategoryForms, XMDFormMatchesGoldenFileAndReadsBack) {
    const VUVCategorieDataStructure table(&categories);
    CPHandleStream out;
    CPXMD_ExportHeader(out, Pascal("KMBR"), Pascal("CATEGORIES"), Pascal("3"), kCPMacPlatform);
    int16_t depth = 1;
    CPXMD_ExportResourceSet(out, &depth, C("CATE"), table, kCPMacPlatform);
    CPXMD_ExportFooter(out, kCPMacPlatform);
    const std::string written = Contents(out);
    Keep("categories.xmd", written);
    EXPECT_EQ(written, Fixture("proptables/categories.xmd"));

    // Read into an empty set of another store: the same records come back.
    MemoryResourceStorage other;
    CPResourceSet copy(other, C("CATE"), sizeof(Categorie));
    const VUVCategorieDataStructure copyTable(&copy);
    CPPtrStream in(const_cast<char*>(written.data()), uint32_t(written.size()));
    Str255 creator, type, version, tag, value;
    CPPlatform platform = kCPWindowsPlatform;
    uint32_t date = 0;
    ASSERT_TRUE(CPXMD_ImportHeader(in, creator, type, version, &platform, &date));
    bool section = false, closing = false;
    ASSERT_TRUE(CPXMD_ImportLine(in, platform, tag, &section, &closing, value, nullptr));
    EXPECT_EQ(Text(tag), "CATE");
    ASSERT_TRUE(CPXMD_ImportResourceSet(in, copyTable, platform, nullptr));
    ASSERT_EQ(copy.GetResourcesCount(), 3);
    for (short n = 1; n <= 3; ++n) {
        const short id = categories.GetNthResource(n, true);
        EXPECT_EQ(other.Bytes(C("CATE"), id), store.Bytes(C("CATE"), id)) << n;
    }
}

// The same categories in the group document, under the same post: the same file.
TEST_F(CategoryForms, XMDFormOverTheGroupDocument) {
    MemoryUserPreferences real;
    categories.CopyResources(*real.GetCategories());
    const short maison = Add(*real.GetPostes(), "Vie quotidienne", Poste{});
    ASSERT_TRUE(real.GetPostes()->SetSupResourceID(real.GetCategories()->GetResourceID(Pascal("Alimentation")),
                                                   maison));
    const VUVCategorieDataStructure table(real.GetCategories());
    CPHandleStream out;
    CPXMD_ExportHeader(out, Pascal("KMBR"), Pascal("CATEGORIES"), Pascal("3"), kCPMacPlatform);
    int16_t depth = 1;
    CPXMD_ExportResourceSet(out, &depth, C("CATE"), table, kCPMacPlatform);
    CPXMD_ExportFooter(out, kCPMacPlatform);
    EXPECT_EQ(Contents(out), Fixture("proptables/categories.xmd"));
}

TEST_F(CategoryForms, SQLFormMatchesGoldenFile) {
    const VUVCategorieDataStructure table(&categories);
    CPHandleStream out;
    {
        CPTextStream text(out);
        table.CreateSQLTable(Pascal("categories"), text, true, true, 1);
    }
    std::string sql = Contents(out);
    // One row per category, every column through the table.
    for (short n = 1; n <= categories.GetResourcesCount(); ++n) {
        short id = categories.GetNthResource(n, true);
        std::string columns, values;
        for (int16_t i = 1; i <= table.GetNbOfProperties(); ++i) {
            Str255 column, quoted, defaultValue;
            bool notNull = false;
            CPSQLKey key = kCPSQLNoKey;
            table.GetPropertySQLInfos(i, column, notNull, defaultValue, key);
            CPString value;
            table.GetPropertySQLData(&id, i, value);
            columns += (i > 1 ? ", " : "") + Text(CPSQLQuoteName(column, quoted));
            values += (i > 1 ? ", " : "") + Text(value);
        }
        sql += "INSERT INTO `categories` (" + columns + ") VALUES (" + values + ");\r";
    }
    Keep("categories.sql", sql);
    EXPECT_EQ(sql, Fixture("proptables/categories.sql"));
}

TEST_F(CategoryForms, XMLFormMatchesGoldenFile) {
    const VUVCategorieDataStructure table(&categories);
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, CPString("kambrio"));
        doc.WriteHeader();
        CPXMLWriterAddResourceSet(doc, C("CATE"), table, true);
        doc.WriteFooter();
    }
    const std::string written = Contents(stream);
    Keep("categories.xml", written);
    EXPECT_EQ(written, Fixture("proptables/categories.xml"));
}
