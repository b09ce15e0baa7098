// Group headings and rows of the operations and invoices lists: the value each
// grouping key stores, and the conversions that follow the key or the row's kind.
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "records/VUVCompteListGroupPref.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Packed fields are read by value before they are compared.
template <class T> T Val(T v) {
    return v;
}

template <class T> std::string Bytes(const T& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

void SetText(unsigned char* field, const char* text) {
    field[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

uint32_t Day(int16_t year, int16_t month, int16_t day) {
    return PlatformDateToSeconds({year, month, day, 9, 0, 0, 0});
}

// Today is 15 June 2010: yesterday is date group 7, today 8, tomorrow 9, last year 2.
class ListGroupRecords : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(Day(2010, 6, 15)); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
};

// Encoding with `e` and decoding again gives the record back.
template <class T> void ExpectRoundTrip(const T& r, const CPDataEncoding& e) {
    T copy = r;
    copy.Encode(e);
    copy.Decode(e);
    EXPECT_EQ(Bytes(copy), Bytes(r));
}

TEST_F(ListGroupRecords, OperationGroupsStoreTheirKeysIdAndSwapIt) {
    Operation op;
    op.categorie = 0x0104;
    op.mode = 0x0105;
    op.tva = 0x010A;
    op.virementId = 0x010D;
    op.tiers = 0x0114;
    op.affaire = 0x0115;
    op.affectation = 0x0116;
    op.titre = 0x0118;
    const struct {
        Classement key;
        CPResID id;
    } cases[] = {{4, 0x0104},  {5, 0x0105},  {10, 0x010A}, {13, 0x010D},
                 {20, 0x0114}, {21, 0x0115}, {22, 0x0116}, {24, 0x0118}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        const VUVCompteListGroupPref group(c.key, op, false);
        EXPECT_EQ(Val(group.classement), c.key);
        EXPECT_EQ(Val(group.extended), 0);
        EXPECT_EQ(Val(group.data.id), c.id);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(group.data.bytes) + 2, 6), std::string(6, '\0'));

        VUVCompteListGroupPref stored = group;
        stored.Encode(CPMacPowerPCEncoding());
        EXPECT_EQ(Val(stored.data.id), CPByteSwap(c.id));
        stored.Decode(CPMacPowerPCEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(group));
        stored.Encode(CPWindowsEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(group));
    }
}

TEST_F(ListGroupRecords, OperationGroupsByDateHoldTheDateGroup) {
    Operation op;
    op.date = Day(2010, 6, 14);
    op.header.modification = Day(2009, 6, 10);
    EXPECT_EQ(VUVCompteListGroupPref(0, op, true).data.dateGroup, 7);
    // No reconciliation date: the operation's date.
    EXPECT_EQ(VUVCompteListGroupPref(1, op, true).data.dateGroup, 7);
    EXPECT_EQ(VUVCompteListGroupPref(15, op, true).data.dateGroup, 8);
    EXPECT_EQ(VUVCompteListGroupPref(16, op, true).data.dateGroup, 2);
    op.datePointe = Day(2010, 6, 16);
    const VUVCompteListGroupPref reconciled(1, op, true);
    EXPECT_EQ(Val(reconciled.data.dateGroup), 9);

    // One-byte values are never swapped.
    VUVCompteListGroupPref stored = reconciled;
    stored.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(Bytes(stored), Bytes(reconciled));
}

TEST_F(ListGroupRecords, OperationGroupByMonthHoldsTheMonthAndItsYear) {
    Operation op;
    op.date = Day(2008, 12, 10);
    op.mois = 1;
    const VUVCompteListGroupPref group(6, op, true);
    EXPECT_EQ(Val(group.data.month.mois), 1);
    EXPECT_EQ(Val(group.data.month.annee), 2009); // January after a December date

    VUVCompteListGroupPref stored = group;
    stored.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(Val(stored.data.month.mois), CPByteSwap(int16_t(1)));
    EXPECT_EQ(Val(stored.data.month.annee), CPByteSwap(int16_t(2009)));
    ExpectRoundTrip(group, CPMacPowerPCEncoding());
}

TEST_F(ListGroupRecords, OperationGroupTextsAreConvertedAndCurrencyKept) {
    Operation op;
    SetText(op.noCheque, "n\x8E"
                         "12"); // Mac Roman é
    SetText(op.releve, "r\x8E"
                       "3");
    op.status = kOpPointe;
    op.deviseOrigine = VUVMakeDeviseCode("EUR ");

    VUVCompteListGroupPref cheque(2, op, true), releve(9, op, true);
    EXPECT_EQ(Text(cheque.data.noCheque), "n\x8E"
                                          "12");
    EXPECT_EQ(Text(releve.data.releve), "r\x8E"
                                        "3");
    cheque.Encode(CPWindowsEncoding());
    releve.Encode(CPWindowsEncoding());
    EXPECT_EQ(Text(cheque.data.noCheque), "n\xE9"
                                          "12");
    EXPECT_EQ(Text(releve.data.releve), "r\xE9"
                                        "3");
    ExpectRoundTrip(VUVCompteListGroupPref(2, op, true), CPWindowsEncoding());
    ExpectRoundTrip(VUVCompteListGroupPref(9, op, true), CPMacPowerPCEncoding());

    EXPECT_EQ(VUVCompteListGroupPref(8, op, true).data.status, kOpPointe);
    VUVCompteListGroupPref devise(14, op, true);
    devise.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(std::memcmp(devise.data.bytes, "EUR ", 4), 0);
}

TEST_F(ListGroupRecords, OperationKeysWithoutAValueStoreAndConvertNothing) {
    Operation op;
    op.categorie = 0x0104;
    SetText(op.noCheque, "n\x8E");
    for (int key : {3, 7, 11, 12, 17, 18, 19, 23, 25, 200}) {
        SCOPED_TRACE("key " + std::to_string(key));
        const VUVCompteListGroupPref group(Classement(key), op, true);
        EXPECT_EQ(Bytes(group).substr(2), std::string(8, '\0'));
        for (const CPDataEncoding& e :
             {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPWindowsEncoding())}) {
            VUVCompteListGroupPref stored = group;
            stored.data.id = 0x0102; // whatever lies there stays as it is
            const std::string before = Bytes(stored);
            stored.Encode(e);
            EXPECT_EQ(Bytes(stored), before);
        }
    }
    const VUVCompteListGroupPref blank;
    EXPECT_EQ(Val(blank.classement), 1);
    EXPECT_EQ(Val(blank.extended), 1);
}

TEST_F(ListGroupRecords, InvoiceGroupsStoreTheirKeysValue) {
    FactureHeader header;
    header.client = 0x0204;
    header.relances = 0x0212;
    header.mode = 0x0214;
    header.compte = 0x0215;
    header.affaire = 0x0217;
    header.affectation = 0x021E;
    const struct {
        ClassementFactures key;
        int16_t value;
    } cases[] = {{4, 0x0204}, {18, 0x0212}, {20, 0x0214}, {21, 0x0215}, {23, 0x0217}, {30, 0x021E}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        const VUVFacturesGroupPref group(c.key, header, true);
        EXPECT_EQ(group.data.words[0], c.value);
        EXPECT_EQ(group.data.words[1], 0);
        VUVFacturesGroupPref stored = group;
        stored.Encode(CPMacPowerPCEncoding());
        EXPECT_EQ(Val(stored.classement), c.key); // the key itself stays in memory order
        EXPECT_EQ(stored.data.words[0], CPByteSwap(c.value));
        EXPECT_EQ(stored.data.words[1], 0);
        stored.Decode(CPMacPowerPCEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(group));
    }

    header.mois = 11;
    VUVFacturesGroupPref month(22, header, true);
    EXPECT_EQ(Val(month.data.mois), 11);
    month.data.words[1] = 0x0102;
    month.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(month.data.words[0], CPByteSwap(int16_t(11)));
    EXPECT_EQ(month.data.words[1], 0x0201);

    header.etat = 1;
    header.etatDevis = 2;
    const VUVFacturesGroupPref etat(6, header, true);
    EXPECT_EQ(Val(etat.data.etat.etat), 1);
    EXPECT_EQ(Val(etat.data.etat.etatDevis), 2);

    header.devise = VUVMakeDeviseCode("CHF ");
    VUVFacturesGroupPref devise(26, header, true);
    devise.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(std::memcmp(devise.data.bytes, "CHF ", 4), 0);
}

TEST_F(ListGroupRecords, InvoiceGroupsByDateFollowTheDocumentAndItsReminders) {
    FactureHeader header;
    header.date_devis = Day(2010, 6, 14); // 7
    header.date_bl = Day(2010, 6, 15);    // 8
    header.date = Day(2010, 6, 16);       // 9
    header.echeance = Day(2009, 1, 1);    // 2
    const struct {
        EtatFacture etat;
        uint8_t group;
    } documents[] = {{1, 7}, {2, 8}, {3, 9}, {0, 9}};
    for (const auto& d : documents) {
        header.etat = d.etat;
        EXPECT_EQ(VUVFacturesGroupPref(1, header, true).data.dateGroup, d.group) << "state " << int(d.etat);
    }
    EXPECT_EQ(VUVFacturesGroupPref(7, header, true).data.dateGroup, 7);
    EXPECT_EQ(VUVFacturesGroupPref(9, header, true).data.dateGroup, 8);
    EXPECT_EQ(VUVFacturesGroupPref(11, header, true).data.dateGroup, 9);
    EXPECT_EQ(VUVFacturesGroupPref(15, header, true).data.dateGroup, 2);

    // The last reminder sent counts; with none, the value stays as constructed.
    EXPECT_EQ(Bytes(VUVFacturesGroupPref(19, header, true).data), std::string(4, '\0'));
    header.relance1 = Day(2010, 6, 14);
    EXPECT_EQ(VUVFacturesGroupPref(19, header, true).data.dateGroup, 7);
    header.relance2 = Day(2010, 6, 16);
    EXPECT_EQ(VUVFacturesGroupPref(19, header, true).data.dateGroup, 9);

    // Unknown keys store nothing.
    header.client = 0x0204;
    for (int key : {2, 3, 5, 8, 31, 400})
        EXPECT_EQ(Bytes(VUVFacturesGroupPref(ClassementFactures(key), header, true).data),
                  std::string(4, '\0'))
            << "key " << key;
}

TEST_F(ListGroupRecords, RowsSwapTheReferencesTheirKindHolds) {
    const struct {
        uint8_t type;
        bool first, second;
    } cases[] = {{1, true, false}, {4, true, false},  {2, true, true},
                 {3, true, true},  {0, false, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        ListDataItem row;
        row.type = c.type;
        row.data.refs[0] = 0x01020304;
        row.data.refs[1] = 0x05060708;
        ListDataItem stored = row;
        stored.Encode(CPMacPowerPCEncoding());
        EXPECT_EQ(Val(stored.data.refs[0]), c.first ? 0x04030201u : 0x01020304u);
        EXPECT_EQ(Val(stored.data.refs[1]), c.second ? 0x08070605u : 0x05060708u);
        stored.Decode(CPMacPowerPCEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(row));
        stored.Encode(CPWindowsEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(row));
    }
    for (uint8_t type : {0, 1, 2, 3}) {
        FacturesDataItem row;
        row.type = type;
        row.data = 0x01020304;
        row.Encode(CPMacPowerPCEncoding());
        EXPECT_EQ(Val(row.data), type == 1 || type == 2 ? 0x04030201u : 0x01020304u) << "type " << int(type);
    }
}

} // namespace
