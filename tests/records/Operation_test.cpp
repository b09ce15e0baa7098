// The account's data-area records: their exact big-endian bytes, their defaults,
// and the operations and split lines built for entry.
#include "records/CompteInfos.h"
#include "records/Operation.h"

#include "core/CPException.h"
#include "platform/Clock.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Builds expected bytes from hand-written hex pieces.
struct Hex {
    Bytes b;
    Hex& operator()(const char* hex) {
        std::istringstream in(hex);
        unsigned v;
        while (in >> std::hex >> v)
            b.push_back(uint8_t(v));
        return *this;
    }
    Hex& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

template <class T> Bytes BytesOf(const T& r) {
    Bytes b(sizeof r);
    std::memcpy(b.data(), static_cast<const void*>(&r), sizeof r);
    return b;
}

template <class T> T FromBytes(const Bytes& b) {
    T r;
    std::memcpy(static_cast<void*>(&r), b.data(), sizeof r);
    return r;
}

uint32_t Seconds(int16_t year, int16_t month, int16_t day) {
    PlatformDateTime d{year, month, day, 10, 30, 0, 0};
    return PlatformDateToSeconds(d);
}

class RecordsWithClock : public ::testing::Test {
protected:
    void SetClock(uint32_t s) {
        now = s;
        PlatformSetTestClock(s);
    }
    void SetUp() override { SetClock(Seconds(2024, 6, 15)); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
    uint32_t now = 0;
};

void SetHeader(CPRecordDataHeader& h, DataID id) {
    h.creation = 0xDE0A1B2C;
    h.modification = 0xDE0A1B2D;
    h.dataID = id;
}

TEST(AccountRecordBytes, OperationInTheBigEndianFile) {
    Operation op;
    SetHeader(op.header, 0x0102);
    op.date = 0xDE0B0001;
    CPRecordSetText(op.libelle, sizeof op.libelle, "Loyer \x8E");
    op.fictive = 1;
    op.montant = -1234.5;
    op.tva = 3;
    op.montantTva = -206.25;
    op.sousOpsNbr = 2;
    op.montantSousOp = 0.5;
    op.mode = 4;
    CPRecordSetText(op.noCheque, sizeof op.noCheque, "1234567");
    op.categorie = 0x0105;
    op.mois = 11;
    op.status = kOpPointe;
    op.datePointe = 0xDE0C0002;
    CPRecordSetText(op.releve, sizeof op.releve, "R12");
    op.isATitre = 1;
    op.titre = 6;
    op.quantity = 2.0;
    op.virementId = 7;
    op.virementKey = 0x01020304;
    op.virementTargetKey = 0x05060708;
    op.note = 8;
    op.pj = 9;
    op.montantTvaSousOp = 1.25;
    op.tiers = 10;
    op.affaire = 11;
    op.deviseOrigine = CPFourCC("EUR ");
    op.montantOrigine = 100.0;
    op.facture = 0x0A0B0C0D;
    op.affectation = 0x0C01;
    op.automatique = 0x0D02;
    CPRecordSetText(op.noPiece, sizeof op.noPiece, "P-0001");
    op.pourcentagePerso = 50;

    const Bytes want = Hex{}("A5 B1 C9 1D 02 00 DE 0A 1B 2C DE 0A 1B 2D 00 00 01 02") // header
                       ("DE 0B 00 01")                                                // date
                       ("07 4C 6F 79 65 72 20 8E")
                           .zeros(92)                    // libelle
                       ("01 00")                         // fictive, pad
                       ("C0 93 4A 00 00 00 00 00")       // montant
                       ("00 03")                         // tva
                       ("C0 69 C8 00 00 00 00 00")       // montantTva
                       ("00 02")                         // sousOpsNbr
                       ("3F E0 00 00 00 00 00 00")       // montantSousOp
                       ("00 04")                         // mode
                       ("07 31 32 33 34 35 36 37")       // noCheque
                       ("01 05 00 0B 02 00")             // categorie, mois, status, pad
                       ("DE 0C 00 02")                   // datePointe
                       ("03 52 31 32 00 00")             // releve
                       ("01 00 00 06")                   // isATitre, pad, titre
                       ("40 00 00 00 00 00 00 00")       // quantity
                       ("00 07 01 02 03 04 05 06 07 08") // virementId, virementKey, virementTargetKey
                       ("00 08 00 09")                   // note, pj
                       ("3F F4 00 00 00 00 00 00")       // montantTvaSousOp
                       ("00 0A 00 0B")                   // tiers, affaire
                       ("20 52 55 45")                   // deviseOrigine, as an Intel machine lays it out
                       ("40 59 00 00 00 00 00 00")       // montantOrigine
                       ("0A 0B 0C 0D 0C 01 0D 02")       // facture, affectation, automatique
                       ("06 50 2D 30 30 30 31 00 00 00 00 00 00 00") // noPiece, pad
                       ("00 32")                                     // pourcentagePerso
                           .b;
    ASSERT_EQ(want.size(), sizeof(Operation));

    Operation encoded = op;
    encoded.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(encoded), want);

    Operation read = FromBytes<Operation>(want);
    read.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(read), BytesOf(op));
}

TEST(AccountRecordBytes, SplitLineInTheBigEndianFile) {
    SousOperation line;
    SetHeader(line.header, 1);
    line.operation = 0x0102;
    CPRecordSetText(line.libelle, sizeof line.libelle, "Part A");
    line.montant = -3.75;
    line.tva = 3;
    line.montantTva = 12.5;
    line.categorie = 0x0105;
    line.mois = 11;
    line.pieceJointe = 1;
    line.tiers = 10;
    line.affaire = 11;
    line.deviseOrigine = CPFourCC("USD ");
    line.montantOrigine = 1000.0;
    line.affectation = 0x0C01;
    line.note = 8;
    line.pj = 9;
    line.pourcentagePerso = 25;

    const Bytes want = Hex{}("A5 B1 C9 1D 03 00 DE 0A 1B 2C DE 0A 1B 2D 00 00 00 01") // header
                       ("01 02")                                                      // operation
                       ("06 50 61 72 74 20 41")
                           .zeros(93)              // libelle
                       ("C0 0E 00 00 00 00 00 00") // montant
                       ("00 03")                   // tva
                       ("40 29 00 00 00 00 00 00") // montantTva
                       ("01 05 00 0B 01 00")       // categorie, mois, pieceJointe, pad
                       ("00 0A 00 0B")             // tiers, affaire
                       ("20 44 53 55")             // deviseOrigine, Intel order
                       ("40 8F 40 00 00 00 00 00") // montantOrigine
                       ("0C 01 00 08 00 09 00 19") // affectation, note, pj, pourcentagePerso
                           .b;
    ASSERT_EQ(want.size(), sizeof(SousOperation));

    SousOperation encoded = line;
    encoded.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(encoded), want);

    SousOperation read = FromBytes<SousOperation>(want);
    read.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(read), BytesOf(line));
}

TEST(AccountRecordBytes, AccountInformationInTheBigEndianFile) {
    CompteInfos infos;
    SetHeader(infos.header, 0);
    infos.fileVersion = 3;
    infos.modificationAppVersion = 10;
    CPRecordSetText(infos.passWord, sizeof infos.passWord, "abc");
    infos.report = MontantSet(100.0, 0.5, -3.75);
    infos.total = MontantSet(1000.0, 2.0, 12.5);
    infos.tvaTotaux = TvaMontant(250.75, 19.6);
    infos.autoIncrement = 0x0203;
    infos.nbOfOperations = 0x0102;
    infos.linkID = 5;
    infos.compteTitres = 1;
    infos.historiqueDate = 0xDE000001;
    infos.historiqueOffset = 0x1200;
    infos.devise = CPFourCC("EUR ");
    infos.reload = 1;
    infos.lastReloadDate = 0xDE0D0003;
    infos.typeOfCompte = 2;
    infos.lockDate = 0xDE0E0004;

    const Bytes want =
        Hex{}("A5 B1 C9 1D 01 00 DE 0A 1B 2C DE 0A 1B 2D 00 00 00 00") // header
        ("03 09 0A 01") // fileVersion, creatorAppVersion, modificationAppVersion, crypt
        ("03 61 62 63")
            .zeros(252)                                                                // passWord
        ("40 59 00 00 00 00 00 00 3F E0 00 00 00 00 00 00")                            // report
        ("C0 0E 00 00 00 00 00 00")("40 8F 40 00 00 00 00 00 40 00 00 00 00 00 00 00") // total
        ("40 29 00 00 00 00 00 00")("40 6F 58 00 00 00 00 00 40 33 99 99 99 99 99 9A") // tvaTotaux
        ("02 03 01 02")       // autoIncrement, nbOfOperations
        ("01 00 00 05 01 01") // autoGenerate, linked, linkID, compteTVA, compteTitres
        ("DE 00 00 01")       // historiqueDate
        ("00 00 12 00")       // historiqueOffset
        ("20 52 55 45")       // devise, Intel order
        ("01 00 DE 0D 00 03") // reload, pad, lastReloadDate
        ("00 00 00 00")       // reserved
        ("00 02 DE 0E 00 04") // converted, typeOfCompte, lockDate
        ("01 00")             // compteNoPiece, pad
            .b;
    ASSERT_EQ(want.size(), sizeof(CompteInfos));

    CompteInfos encoded = infos;
    encoded.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(encoded), want);

    CompteInfos read = FromBytes<CompteInfos>(want);
    read.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(BytesOf(read), BytesOf(infos));
}

using AccountRecordDefaults = RecordsWithClock;

void ExpectNewHeader(const CPRecordDataHeader& h, uint8_t kind, uint32_t now) {
    EXPECT_EQ(+h.marker, 0xA5B1C91Du);
    EXPECT_EQ(+h.type, kind);
    EXPECT_EQ(+h.deleted, 0);
    EXPECT_EQ(+h.creation, now);
    EXPECT_EQ(+h.modification, now);
    EXPECT_EQ(+h.dataID, 0u);
}

TEST_F(AccountRecordDefaults, NewOperation) {
    Operation op;
    ExpectNewHeader(op.header, kOperationDataType, now);
    EXPECT_EQ(+op.date, now);
    EXPECT_EQ(+op.mois, 1);
    EXPECT_EQ(+op.status, kOpEngage);
    EXPECT_EQ(+op.quantity, 1.0);
    // Everything else is zero or empty, pad bytes included.
    Operation expected = FromBytes<Operation>(Bytes(sizeof(Operation), 0));
    expected.header = op.header;
    expected.date = now;
    expected.mois = 1;
    expected.status = kOpEngage;
    expected.quantity = 1.0;
    EXPECT_EQ(BytesOf(op), BytesOf(expected));
}

TEST_F(AccountRecordDefaults, NewSplitLine) {
    SousOperation line;
    ExpectNewHeader(line.header, kSousOperationDataType, now);
    SousOperation expected = FromBytes<SousOperation>(Bytes(sizeof(SousOperation), 0));
    expected.header = line.header;
    expected.mois = 1;
    EXPECT_EQ(BytesOf(line), BytesOf(expected));
}

TEST_F(AccountRecordDefaults, NewAccountInformation) {
    CompteInfos infos;
    ExpectNewHeader(infos.header, kCompteInfosDataType, now);
    CompteInfos expected = FromBytes<CompteInfos>(Bytes(sizeof(CompteInfos), 0));
    expected.header = infos.header;
    expected.creatorAppVersion = 9;
    expected.modificationAppVersion = 9;
    expected.crypt = 1;
    expected.autoGenerate = 1;
    expected.compteTVA = 1;
    expected.compteNoPiece = 1;
    EXPECT_EQ(BytesOf(infos), BytesOf(expected));

    // The reserved field stays 0 in every date base.
    for (CPDataEncoding e : {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPWindowsEncoding())}) {
        CompteInfos encoded = infos;
        encoded.Encode(e);
        EXPECT_EQ(+encoded.reserved, 0u);
    }
}

using OperationForEntry = RecordsWithClock;

TEST_F(OperationForEntry, TakesTheAccountDefaults) {
    FakeCompteServices compte;
    compte.defaults.status = kOpPrevu;
    compte.defaults.mode = 4;
    compte.defaults.categorie = 12;
    compte.defaults.affectation = 7;
    compte.defaults.tvaDep = 2;
    compte.defaults.tvaRec = 5;
    compte.defaults.mois = 3;

    Operation op(&compte, true);
    EXPECT_EQ(+compte.getDefaultValuesCalls, 1);
    ExpectNewHeader(op.header, kOperationDataType, now);
    EXPECT_EQ(+op.date, now);
    EXPECT_EQ(+op.status, kOpPrevu);
    EXPECT_EQ(+op.mode, 4);
    EXPECT_EQ(+op.categorie, 12);
    EXPECT_EQ(+op.affectation, 7);
    EXPECT_EQ(+op.mois, 3);
    EXPECT_EQ(+op.isATitre, 1);
    EXPECT_EQ(+op.titre, 0);
    EXPECT_EQ(+op.quantity, 1.0);
    EXPECT_EQ(+op.tva, 2) << "expense by default: the expense VAT rate";
    EXPECT_EQ(+op.montant, 0.0);
    EXPECT_EQ(+op.libelle[0], 0);

    compte.defaults.debCred = kMontantCredit;
    EXPECT_EQ(+Operation(&compte, false).tva, 5) << "income: the income VAT rate";
    EXPECT_EQ(+Operation(&compte, false).isATitre, 0);
}

// The same over the account document, whose defaults are a settings record.
TEST_F(OperationForEntry, TakesTheDefaultsOfTheAccountDocument) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    VUVCompteDefaultValues defaults;
    defaults.status = kOpPrevu;
    defaults.categorie = 12;
    defaults.debCred = kMontantCredit;
    defaults.tvaRec = 5;
    defaults.mois = 3;
    compte.SetDefaultValues(defaults);
    Operation op(&compte, false);
    EXPECT_EQ(+op.status, kOpPrevu);
    EXPECT_EQ(+op.categorie, 12);
    EXPECT_EQ(+op.tva, 5);
    EXPECT_EQ(+op.mois, 3);
    // A new account's defaults: committed, the current month.
    MemoryCompte fresh("Neuf");
    fresh.Open();
    SetClock(Seconds(2024, 6, 15));
    EXPECT_EQ(+Operation(&fresh, false).status, kOpEngage);
    EXPECT_EQ(+Operation(&fresh, false).mois, 6);
}

TEST_F(OperationForEntry, MonthFromTheDefaultMonthCode) {
    const struct {
        int16_t month; // today's month
        DefaultMonth code;
        CPMonth expected;
    } cases[] = {
        {1, kMonthPrevious, 12},
        {6, kMonthPrevious, 5},
        {12, kMonthNext, 1},
        {6, kMonthNext, 7},
        {6, kMonthCurrent, 6},
        {6, 0, 6},
        {6, 13, 6},
        {6, 5, 5},
        {12, 12, 12},
    };
    FakeCompteServices compte;
    for (const auto& c : cases) {
        SetClock(Seconds(2024, c.month, 15));
        compte.defaults.mois = c.code;
        EXPECT_EQ(+Operation(&compte, false).mois, c.expected) << "month " << c.month << ", code " << c.code;
    }
}

using SplitLineOfOperation = RecordsWithClock;

TEST_F(SplitLineOfOperation, NumberedAfterTheLinesAndCarriesTheOperationValues) {
    Operation op;
    op.header.dataID = 258;
    op.categorie = 12;
    op.mois = 9;
    op.tva = 3;
    op.tiers = 4;
    op.affaire = 5;
    op.affectation = 6;
    op.mode = 7;
    op.montant = -50;
    CPRecordSetText(op.libelle, sizeof op.libelle, "Courses");

    SousOperation first(op);
    EXPECT_EQ(+first.header.type, kSousOperationDataType);
    EXPECT_EQ(+first.header.creation, now);
    EXPECT_EQ(+first.header.modification, now);
    EXPECT_EQ(+first.header.dataID, 1u);
    EXPECT_EQ(+first.operation, 258);
    EXPECT_EQ(+first.categorie, 12);
    EXPECT_EQ(+first.mois, 9);
    EXPECT_EQ(+first.tva, 3);
    EXPECT_EQ(+first.tiers, 4);
    EXPECT_EQ(+first.affaire, 5);
    EXPECT_EQ(+first.affectation, 6);
    EXPECT_EQ(+first.libelle[0], 0);
    EXPECT_EQ(+first.montant, 0.0);

    op.sousOpsNbr = 3;
    EXPECT_EQ(+SousOperation(op).header.dataID, 4u);
}

TEST_F(SplitLineOfOperation, RefusesAnOperationNumberWiderThanItsField) {
    Operation op;
    op.header.dataID = 65535;
    EXPECT_EQ(+SousOperation(op).operation, 65535);

    // 65536 would be stored as 0: the line would belong to no operation (or to
    // another one past 65536), so it is refused.
    op.header.dataID = 65536;
    try {
        SousOperation line(op);
        FAIL() << "no error for operation 65536";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kParamErr);
    }
}

} // namespace
