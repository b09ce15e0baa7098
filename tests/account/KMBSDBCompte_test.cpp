// The version-5 account: its record handlers, numbering, a round trip of a generated
// account, the reader, the copy, two processes sharing one file, and a writer killed
// while it adds.
#include "account/KMBSDBCompte.h"
#include "account/KMBSDBCompteCopyMaker.h"
#include "account/KMBSDBCompteReader.h"

#include "core/CPCrypt.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/VUVCompteMessages.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

template <class T> T Val(T v) { return v; }

constexpr uint32_t kNow = 3900000000u;

void SetText(unsigned char* field, size_t room, const std::string& text) {
    field[0] = uint8_t(std::min(text.size(), room - 1));
    std::memcpy(field + 1, text.data(), field[0]);
}

Operation MakeOp(std::mt19937& random, int n) {
    Operation op;
    std::uniform_int_distribution<int> small(0, 300);
    SetText(op.libelle, sizeof op.libelle, n % 7 == 0 ? "" : "Op\216ration " + std::to_string(n));
    op.date = kNow - uint32_t(small(random)) * 86400;
    op.fictive = n % 5 == 0;
    op.montant = (small(random) - 150) * 1.25;
    op.tva = short(small(random) % 4);
    op.montantTva = op.montant * 0.2;
    op.mode = short(1 + n % 3);
    SetText(op.noCheque, sizeof op.noCheque, n % 2 ? "1234567" : "");
    op.categorie = short(1 + n % 4);
    op.mois = short(1 + n % 12);
    op.status = OpStatus(n % 3);
    op.datePointe = op.status == kOpPointe ? op.date + 86400 : 0;
    SetText(op.releve, sizeof op.releve, "R" + std::to_string(n % 100));
    op.isATitre = n % 11 == 0;
    op.titre = short(n % 11 == 0 ? 2 : 0);
    op.quantity = 1.0 + n;
    op.virementId = short(n % 9);
    op.virementKey = uint32_t(n * 17);
    op.virementTargetKey = uint32_t(n * 19);
    op.note = short(n % 13 == 0 ? 3 : 0);
    op.pj = 0;
    op.tiers = short(n % 6);
    op.affaire = short(n % 8);
    op.deviseOrigine = n % 4 ? 0 : CPFourCC("USD ");
    op.montantOrigine = n % 4 ? 0 : op.montant * 1.1;
    op.facture = uint32_t(n % 10);
    op.affectation = short(n % 5);
    op.automatique = short(n % 2);
    SetText(op.noPiece, sizeof op.noPiece, "P-" + std::to_string(n));
    return op;
}

SousOperation MakeLine(int n) {
    SousOperation line;
    SetText(line.libelle, sizeof line.libelle, "Ligne " + std::to_string(n));
    line.montant = -10.5 * n;
    line.tva = 1;
    line.montantTva = line.montant * 0.2;
    line.categorie = short(n % 4);
    line.mois = short(1 + n % 12);
    line.pieceJointe = n % 2;
    line.tiers = 2;
    line.affaire = 1;
    line.deviseOrigine = CPFourCC("EUR ");
    line.montantOrigine = line.montant;
    line.affectation = 3;
    line.note = 0;
    line.pj = 0;
    return line;
}

// The fields the stored form carries: the header's marker, kind and deleted mark, the
// padding and pourcentagePerso are cleared before comparing.
template <class T> std::string Carried(T record) {
    record.header.marker = 0;
    record.header.type = 0;
    record.header.deleted = 0;
    record.pourcentagePerso = 0;
    if constexpr (std::is_same_v<T, Operation>) {
        record.pad1 = record.pad2 = record.pad3 = record.pad4 = 0;
    } else {
        record.pad1 = 0;
    }
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Records what a version-5 account would be told.
struct Recorder : KMBSDBCompteOwner {
    std::vector<std::string> told;
    std::vector<Operation> ops;
    void OperationAdded(int32_t, Operation& op) override {
        told.push_back("added");
        ops.push_back(op);
    }
    void OperationModified(int32_t, Operation&, int32_t, Operation&) override { told.push_back("modified"); }
    void OperationDeleted(int32_t, Operation&) override { told.push_back("deleted"); }
    void OperationMoved(int32_t, int32_t) override { told.push_back("moved"); }
    void SousOperationAdded(int32_t, SousOperation&) override { told.push_back("line added"); }
    void SousOperationModified(int32_t, SousOperation&, int32_t, SousOperation&) override {}
    void SousOperationDeleted(int32_t, SousOperation&) override {}
    void SousOperationMoved(int32_t, int32_t) override {}
    void SetInformations(const CompteInfos&) override { told.push_back("infos"); }
};

struct KMBSDBTest : ::testing::Test {
    KMBSDBTest() : scoped(ui) {
        PlatformSetTestClock(kNow);
        spec = folder.Spec("Compte5");
    }
    ~KMBSDBTest() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<KMBSDBCompte> Create(bool shared = false) {
        auto compte = std::make_unique<KMBSDBCompte>(spec, shared);
        compte->ICompte(true, false, true);
        return compte;
    }
    std::unique_ptr<KMBSDBCompte> Open(bool shared = false, const FSSpec* other = nullptr) {
        auto compte = std::make_unique<KMBSDBCompte>(other ? *other : spec, shared);
        compte->ICompte(false, false, true);
        return compte;
    }
    static int32_t Add(KMBSDBCompte& compte, Operation& op, bool keep = false) {
        int32_t id = 0;
        compte.AddOperation(op, &id, keep);
        return id;
    }
    static std::vector<std::pair<int32_t, Operation>> Operations(KMBSDBCompte& compte) {
        std::vector<std::pair<int32_t, Operation>> all;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            all.emplace_back(id, op);
        return all;
    }
    uint32_t Records(uint32_t type) {
        CPSimpleDBFile file(spec);
        file.Open(1, false, true);
        CPSimpleDBSession session(file);
        CPSimpleDBDataIterator it(session, type);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0, count = 0;
        while (it.Next(&info, &refnum)) ++count;
        return count;
    }

    TempFolder folder;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

// ---- record handlers

TEST_F(KMBSDBTest, StreamedRecordsKeepEveryFieldTheyCarryInBothByteOrders) {
    CPSimpleDBFile file(spec);
    file.Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", 1, false);
    KMBSDBOperationHandler ops(file);
    KMBSDBSousOperationHandler lines(file);
    KMBSDBCompteInfosHandler infos(file);
    std::mt19937 random(5);
    const CPDataEncoding encodings[] = {CPMacIntelEncoding(), CPMacPowerPCEncoding()};
    for (const CPDataEncoding& encoding : encodings) {
        for (int n = 0; n < 8; ++n) {
            Operation op = MakeOp(random, n);
            op.header.dataID = uint32_t(n + 1);
            op.pourcentagePerso = 77; // not carried
            CPSimpleDBDataInfo info(ops);
            uint32_t refnum = 0;
            ops.AddRecord(&info, encoding, op, &refnum);
            Operation back;
            back.header.marker = 1;
            ops.GetRecord(refnum, nullptr, &back);
            EXPECT_EQ(Carried(back), Carried(op)) << n;
            EXPECT_EQ(Val(back.header.marker), 0u);
            EXPECT_EQ(Val(back.header.type), 0);
            EXPECT_EQ(Val(back.pourcentagePerso), 0);
            // An empty label is one zero length byte, then the next field.
            if (n == 0) {
                std::vector<uint8_t> stored(file.GetDataSize(ops, refnum));
                ops.CPSimpleDBSession::GetData(refnum, nullptr, nullptr, stored.data(), uint32_t(stored.size()));
                EXPECT_EQ(stored[16], 0);
                EXPECT_EQ(stored[17], 1); // fictive
            }
            SousOperation line = MakeLine(n);
            line.operation = uint16_t(n + 1);
            CPSimpleDBDataInfo lineInfo(lines);
            lines.AddRecord(&lineInfo, encoding, line, &refnum);
            SousOperation lineBack;
            lines.GetRecord(refnum, nullptr, &lineBack);
            EXPECT_EQ(Carried(lineBack), Carried(line)) << n;
        }
        // The account information is the structure itself, byte for byte.
        CompteInfos record;
        record.devise = CPFourCC("CHF ");
        record.report.engage = 12.5;
        record.autoIncrement = 9;
        CPSimpleDBDataInfo info(infos);
        uint32_t refnum = 0;
        infos.AddRecord(&info, encoding, record, &refnum);
        CompteInfos back;
        infos.GetRecord(refnum, nullptr, &back);
        EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
    }
}

TEST_F(KMBSDBTest, RecordsOfTheWrongSizeOrDamagedAreRefused) {
    CPSimpleDBFile file(spec);
    file.Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", 1, false);
    KMBSDBOperationHandler ops(file);
    KMBSDBCompteInfosHandler infos(file);
    CPSimpleDBSession raw(file);
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t format;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longLabel(60, 0);
    longLabel[16] = 200; // a label longer than its field
    std::vector<Case> cases = {
        {"information too short", kKMBSDBCompteInfosType, kCPSimpleDBBinaryFormat, std::vector<uint8_t>(300, 1)},
        {"information too long", kKMBSDBCompteInfosType, kCPSimpleDBBinaryFormat, std::vector<uint8_t>(500, 1)},
        {"label past its field", kKMBSDBOperationType, kCPSimpleDBStreamFormat, longLabel},
        {"stream cut short", kKMBSDBOperationType, kCPSimpleDBStreamFormat, std::vector<uint8_t>(30, 0)},
    };
    for (const Case& c : cases) {
        CPSimpleDBDataInfo info(c.type, c.format, 0);
        uint32_t refnum = 0;
        raw.AddData(&info, CPMacIntelEncoding(), c.bytes.data(), uint32_t(c.bytes.size()), &refnum);
        if (c.type == kKMBSDBOperationType) {
            Operation op;
            EXPECT_EQ(ThrownCode([&] { ops.GetRecord(refnum, nullptr, &op); }), kCPSimpleDBRecordSizeErr) << c.what;
        } else {
            CompteInfos record;
            EXPECT_EQ(ThrownCode([&] { infos.GetRecord(refnum, nullptr, &record); }), kCPSimpleDBRecordSizeErr)
                << c.what;
        }
    }
    // A caller's buffer of another size is neither written nor read past.
    CPHandleStream stream;
    std::vector<uint8_t> small(10, 0);
    CPSimpleDBDataInfo info(ops);
    EXPECT_EQ(ThrownCode([&] { ops.DataToStream(info, small.data(), 10, CPMacIntelEncoding(), stream); }),
              kCPSimpleDBRecordSizeErr);
    CPSimpleDBDataInfo infoInfos(infos);
    EXPECT_EQ(ThrownCode([&] { infos.EncodeData(infoInfos, small.data(), 10, CPMacIntelEncoding()); }),
              kCPSimpleDBRecordSizeErr);
    EXPECT_EQ(ThrownCode([&] { infos.DecodeData(infoInfos, small.data(), 10, CPMacIntelEncoding()); }),
              kCPSimpleDBRecordSizeErr);
}

TEST_F(KMBSDBTest, OnlyReplayedChangesReachTheOwner) {
    CPSimpleDBFile file(spec);
    file.Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", 1, false);
    Recorder owner;
    KMBSDBOperationHandler ops(&owner, file);
    KMBSDBOperationHandler noOwner(file);
    std::mt19937 random(1);
    Operation op = MakeOp(random, 3);
    CPSimpleDBDataInfo info(ops);
    uint32_t refnum = 0;
    ops.AddRecord(&info, CPMacIntelEncoding(), op, &refnum);
    EXPECT_TRUE(owner.told.empty());
    // The same change as the log replays it.
    std::vector<uint8_t> stored(file.GetDataSize(ops, refnum));
    CPSimpleDBDataInfo storedInfo;
    ops.CPSimpleDBSession::GetData(refnum, &storedInfo, nullptr, stored.data(), uint32_t(stored.size()));
    ops.DataAdded(storedInfo, refnum, stored.data(), uint32_t(stored.size()), false);
    noOwner.DataAdded(storedInfo, refnum, stored.data(), uint32_t(stored.size()), false);
    ops.DataMoved(storedInfo, refnum, refnum + 10);
    ASSERT_EQ(owner.told, (std::vector<std::string>{"added", "moved"}));
    EXPECT_EQ(Carried(owner.ops[0]), Carried(op));
}

// ---- the account

TEST_F(KMBSDBTest, ANewAccountHoldsOneInformationRecordAndNumbersItsOperations) {
    auto compte = Create();
    EXPECT_EQ(Records(kKMBSDBCompteInfosType), 1u);
    EXPECT_EQ(Val(compte->GetInfos().reload), 0);
    EXPECT_EQ(Val(compte->GetType()), 1);
    std::mt19937 random(2);
    Operation first = MakeOp(random, 1), second = MakeOp(random, 2), kept = MakeOp(random, 3);
    const int32_t firstId = Add(*compte, first);
    Add(*compte, second);
    EXPECT_EQ(Val(first.header.dataID), 1u);
    EXPECT_EQ(Val(second.header.dataID), 3u);
    EXPECT_EQ(Val(compte->GetInfos().autoIncrement), 4);
    kept.header.dataID = 10;
    Add(*compte, kept, true);
    EXPECT_EQ(Val(kept.header.dataID), 10u);
    EXPECT_EQ(Val(compte->GetInfos().autoIncrement), 11);
    EXPECT_EQ(Val(compte->GetNbOfOperations()), 3);
    // A split line takes the parent's count + 1 and moves the parent's split sums.
    SousOperation a = MakeLine(1), b = MakeLine(2), c = MakeLine(3);
    int32_t aId = 0, bId = 0, cId = 0;
    compte->AddSousOperation(firstId, a, &aId);
    compte->AddSousOperation(firstId, b, &bId);
    compte->AddSousOperation(firstId, c, &cId);
    EXPECT_EQ(Val(c.header.dataID), 3u);
    EXPECT_EQ(Val(c.operation), 1);
    Operation parent;
    compte->GetOperation(firstId, &parent);
    EXPECT_EQ(Val(parent.sousOpsNbr), 3);
    EXPECT_DOUBLE_EQ(Val(parent.montantSousOp), a.montant + b.montant + c.montant);
    // A removed line goes, with its amounts.
    compte->DeleteSousOperation(firstId, bId);
    compte->GetOperation(firstId, &parent);
    EXPECT_EQ(Val(parent.sousOpsNbr), 2);
    EXPECT_DOUBLE_EQ(Val(parent.montantSousOp), a.montant + c.montant);
    SousOperation line;
    int32_t lineId = 0;
    std::vector<int32_t> ids;
    for (bool more = compte->GetFirstSousOperation(1, &line, &lineId); more;
         more = compte->GetNextSousOperation(1, &line, &lineId))
        ids.push_back(lineId);
    EXPECT_EQ(ids, (std::vector<int32_t>{aId, cId}));
    // The password is kept scrambled; none set gives false.
    compte->SetPassword(true, CPString("secret"));
    unsigned char password[256];
    EXPECT_TRUE(compte->GetPassword(password));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "secret");
    EXPECT_EQ(std::memcmp(compte->GetInfos().passWord + 1, "secret", 6) == 0, false);
    compte->SetPassword(false, CPString("x"));
    EXPECT_FALSE(compte->GetPassword(password));
}

TEST_F(KMBSDBTest, ANumberTheSixteenBitCountersCannotHoldIsRefusedAndNothingIsWritten) {
    auto compte = Create();
    std::mt19937 random(3);
    Operation high = MakeOp(random, 1);
    high.header.dataID = 0xFFFE;
    Add(*compte, high, true);
    EXPECT_EQ(Val(compte->GetInfos().autoIncrement), 0xFFFF);
    const uint32_t before = Records(kKMBSDBOperationType);
    Operation fresh = MakeOp(random, 2), past = MakeOp(random, 3);
    EXPECT_NE(ThrownCode([&] { Add(*compte, fresh); }), kNothingThrown);
    past.header.dataID = 70000;
    EXPECT_NE(ThrownCode([&] { Add(*compte, past, true); }), kNothingThrown);
    EXPECT_EQ(Records(kKMBSDBOperationType), before);
    EXPECT_EQ(Val(compte->GetInfos().autoIncrement), 0xFFFF);
    EXPECT_EQ(Val(compte->GetNbOfOperations()), 1);
}

TEST_F(KMBSDBTest, AGeneratedAccountReadsBackFieldByFieldAndInTheIndependentReader) {
    std::mt19937 random(11);
    std::vector<Operation> written;
    std::map<uint32_t, std::vector<SousOperation>> lines;
    MontantSet sums;
    {
        auto compte = Create();
        for (int n = 0; n < 60; ++n) {
            Operation op = MakeOp(random, n);
            const int32_t id = Add(*compte, op);
            if (n % 10 == 3) {
                for (int k = 0; k < 3; ++k) {
                    SousOperation line = MakeLine(n + k);
                    int32_t lineId = 0;
                    compte->AddSousOperation(id, line, &lineId);
                    lines[uint32_t(op.header.dataID)].push_back(line);
                }
            }
            compte->GetOperation(id, &op);
            written.push_back(op);
            sums.Add(op.status, op.montant);
        }
        Categorie category;
        category.objectif = 250;
        compte->GetCategories()->WriteResource(4, CPString("Alimentation"), &category, sizeof category);
        compte->GetModes()->WriteResource(2, CPString("Ch\217que"), "mode", 4);
        compte->GetCompteNotesText()->WriteResource(1, CPString("Notes"), "du texte", 8);
        compte->SetLockDate(kNow - 400 * 86400);
        compte->SetPassword(true, CPString("clef"));
    }
    ui.passwordAnswers = {"clef"};
    auto compte = Open();
    const auto read = Operations(*compte);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(Carried(read[i].second), Carried(written[i])) << i;
        SousOperation line;
        int32_t lineId = 0;
        std::vector<SousOperation> found;
        for (bool more = compte->GetFirstSousOperation(read[i].second, &line, &lineId); more;
             more = compte->GetNextSousOperation(read[i].second, &line, &lineId))
            found.push_back(line);
        const auto& expected = lines[uint32_t(written[i].header.dataID)];
        ASSERT_EQ(found.size(), expected.size()) << i;
        for (size_t k = 0; k < found.size(); ++k) EXPECT_EQ(Carried(found[k]), Carried(expected[k]));
    }
    MontantSet stored;
    compte->GetSumsValues(&stored);
    EXPECT_DOUBLE_EQ(Val(stored.engage), sums.engage);
    EXPECT_DOUBLE_EQ(Val(stored.pointe), sums.pointe);
    EXPECT_EQ(Val(compte->GetNbOfOperations()), 60);
    EXPECT_EQ(Val(compte->GetLockDate()), kNow - 400 * 86400);
    Categorie category;
    ASSERT_TRUE(compte->GetCategories()->ReadResource(4, &category, sizeof category));
    EXPECT_EQ(Val(category.objectif), 250);
    char mode[4];
    ASSERT_TRUE(compte->GetModes()->ReadResource(2, mode, 4));
    EXPECT_EQ(std::string(mode, 4), "mode");
    char text[8];
    ASSERT_TRUE(compte->GetCompteNotesText()->ReadResource(1, text, 8));
    EXPECT_EQ(std::string(text, 8), "du texte");
    // The independent reader lists the same records under the same ids.
    std::set<std::string> ours;
    {
        CPSimpleDBSession session(*compte->GetDatabase());
        CPSimpleDBDataIterator it(session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum)) {
            const char code[5] = {char(info.type >> 24), char(info.type >> 16), char(info.type >> 8), char(info.type),
                                  0};
            if (info.type == kKMBSDBOperationType || info.type == kKMBSDBSousOperationType ||
                info.type == kKMBSDBCompteInfosType)
                ours.insert(std::string(code) + " " + std::to_string(info.dataID));
        }
    }
    compte.reset();
    const std::string command = "python3 " KAMBRIO_SOURCE_DIR "/tests/database/v5_reader.py '" + folder.Path("Compte5") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> theirs;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        char type[8] = {};
        unsigned id = 0;
        if (std::sscanf(buffer, "%4s %u", type, &id) == 2 &&
            (std::string(type) == "CPTO" || std::string(type) == "CPTS" || std::string(type) == "CPTI"))
            theirs.insert(std::string(type) + " " + std::to_string(id));
    }
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(theirs, ours);
    EXPECT_EQ(ours.size(), 1u + 60u + 18u);
}

TEST_F(KMBSDBTest, TheReaderSeesWhatTheAccountWrote) {
    std::mt19937 random(21);
    std::vector<std::string> fromAccount;
    {
        auto compte = Create();
        compte->SetCompteDevise(CPFourCC("GBP "));
        MontantSet report;
        report.engage = 100;
        compte->SetReportValues(report);
        for (int n = 0; n < 12; ++n) {
            Operation op = MakeOp(random, n);
            const int32_t id = Add(*compte, op);
            if (n % 4 == 0) {
                SousOperation line = MakeLine(n);
                int32_t lineId = 0;
                compte->AddSousOperation(id, line, &lineId);
            }
        }
        for (const auto& [id, op] : Operations(*compte)) {
            fromAccount.push_back(Carried(op));
            SousOperation line;
            int32_t lineId = 0;
            for (bool more = compte->GetFirstSousOperation(op.header.dataID, &line, &lineId); more;
                 more = compte->GetNextSousOperation(op.header.dataID, &line, &lineId))
                fromAccount.push_back(Carried(line));
        }
    }
    const std::string before = folder.Read("Compte5");
    {
        KMBSDBCompteReader reader(spec);
        EXPECT_EQ(Val(reader.GetDevise()), CPFourCC("GBP "));
        MontantSet report;
        reader.GetReportValues(&report);
        EXPECT_EQ(Val(report.engage), 100);
        std::vector<std::string> fromReader;
        Operation op;
        int32_t id = 0;
        for (bool more = reader.GetFirstOperation(&op, &id); more; more = reader.GetNextOperation(&op, &id)) {
            fromReader.push_back(Carried(op));
            SousOperation line;
            int32_t lineId = 0;
            for (bool lineMore = reader.GetFirstSousOperation(op.header.dataID, &line, &lineId); lineMore;
                 lineMore = reader.GetNextSousOperation(op.header.dataID, &line, &lineId))
                fromReader.push_back(Carried(line));
        }
        EXPECT_EQ(fromReader, fromAccount);
    }
    EXPECT_EQ(folder.Read("Compte5"), before) << "a reader writes nothing";
    // A file without information record: no currency, no sums.
    const FSSpec bare = folder.Spec("Vide");
    {
        CPSimpleDBFile file(bare);
        file.Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", 1, false);
    }
    KMBSDBCompteReader reader(bare);
    EXPECT_EQ(Val(reader.GetDevise()), 0u);
    MontantSet sums;
    reader.GetSumValues(&sums);
    EXPECT_EQ(Val(sums.engage), 0);
}

TEST_F(KMBSDBTest, ACopyEndsWithTheSourcesBalance) {
    struct Case {
        const char* what;
        int operations;
        int withLines; // every n-th operation gets two split lines (0: none)
        double report;
        uint32_t devise;
        uint32_t history; // the source's history date: operations before it archived away
    };
    const Case cases[] = {
        {"plain", 20, 0, 0, 0, 0},
        {"split lines and carried-forward values", 30, 3, 1500.25, 0, 0},
        {"another currency than the group's", 15, 2, -80, CPFourCC("USD "), 0},
        {"archived operations: a history date and what they carried forward", 25, 4, 7310.5, 0,
         kNow - 200 * 86400},
    };
    int round = 0;
    for (const Case& c : cases) {
        std::mt19937 random{uint32_t(40 + round)};
        const FSSpec sourceSpec = folder.Spec("Source" + std::to_string(round));
        const FSSpec targetSpec = folder.Spec("Copie" + std::to_string(round));
        ++round;
        KMBSDBCompte source(sourceSpec);
        source.ICompte(true, false, true);
        if (c.devise) source.SetCompteDevise(c.devise);
        MontantSet report;
        report.prevu = c.report / 2;
        report.pointe = c.report;
        source.SetReportValues(report);
        if (c.history) {
            CompteInfos infos = source.GetInfos();
            infos.historiqueDate = c.history;
            source.SetInformations(infos);
            source.WriteInformations();
        }
        size_t lineCount = 0;
        for (int n = 0; n < c.operations; ++n) {
            Operation op = MakeOp(random, n);
            const int32_t id = Add(source, op);
            if (c.withLines && n % c.withLines == 0) {
                for (int k = 0; k < 2; ++k) {
                    SousOperation line = MakeLine(n + k);
                    int32_t lineId = 0;
                    source.AddSousOperation(id, line, &lineId);
                    ++lineCount;
                }
            }
        }
        MontantSet sourceTotals;
        source.GetTotauxValues(&sourceTotals);
        {
            KMBSDBCompte target(targetSpec);
            target.ICompte(true, false, true);
            source.CopyToCompte(target, nullptr, 0, c.history);
            MontantSet targetTotals, targetReport;
            target.GetTotauxValues(&targetTotals);
            // The copy holds every operation: it carries forward what the source does.
            target.GetReportValues(&targetReport);
            EXPECT_NEAR(Val(targetReport.prevu), report.prevu, 1e-6) << c.what;
            EXPECT_NEAR(Val(targetReport.engage), report.engage, 1e-6) << c.what;
            EXPECT_NEAR(Val(targetReport.pointe), report.pointe, 1e-6) << c.what;
            EXPECT_NEAR(Val(targetTotals.prevu), sourceTotals.prevu, 1e-6) << c.what;
            EXPECT_NEAR(Val(targetTotals.engage), sourceTotals.engage, 1e-6) << c.what;
            EXPECT_NEAR(Val(targetTotals.pointe), sourceTotals.pointe, 1e-6) << c.what;
            EXPECT_EQ(Val(target.GetInfos().reload), 1) << c.what;
            EXPECT_EQ(Val(target.GetCompteDevise()), source.GetCompteDevise()) << c.what;
            EXPECT_EQ(Val(source.GetInfos().converted), 0) << c.what;
        }
        // Opened again, the copy holds the same operations with their numbers and lines.
        KMBSDBCompte copy(targetSpec);
        copy.ICompte(false, false, true);
        // The copy goes in date order: operations are matched by their numbers.
        std::map<uint32_t, double> from, to;
        for (const auto& [id, op] : Operations(source)) from[uint32_t(op.header.dataID)] = op.montant;
        size_t copiedLines = 0;
        for (const auto& [id, op] : Operations(copy)) {
            to[uint32_t(op.header.dataID)] = op.montant;
            SousOperation line;
            int32_t lineId = 0;
            Operation parent = op;
            for (bool more = copy.GetFirstSousOperation(parent, &line, &lineId); more;
                 more = copy.GetNextSousOperation(parent, &line, &lineId))
                ++copiedLines;
        }
        EXPECT_EQ(to, from) << c.what;
        EXPECT_EQ(copiedLines, lineCount) << c.what;
        MontantSet reopened;
        copy.GetTotauxValues(&reopened);
        EXPECT_NEAR(Val(reopened.engage), sourceTotals.engage, 1e-6) << c.what;
        EXPECT_NEAR(Val(reopened.pointe), sourceTotals.pointe, 1e-6) << c.what;
    }
}

// Notes the cursor shown at each step of a copy.
struct CursorProgress : CPProgress {
    std::vector<int16_t> cursors;
    bool ShowIfTime() override { return false; }
    void NextCursor() override {}
    void SetMessage(const unsigned char*) override {}
    void SetMessage(short, short) override {}
    void SetLimits(short, short) override {}
    void SetValue(short) override { cursors.push_back(PlatformWindowServer::Shared().Cursor()); }
    short GetValue() override { return 0; }
};

// A copy converted into another currency: every amount of the operations and their
// split lines in the new currency, their origin kept (or dropped when it is that
// currency), the copy ending with the source's balance converted, under the busy
// cursor; the source is marked converted, and its next opening asks whether to keep
// the mark.
TEST_F(KMBSDBTest, ACopyConvertedIntoAnotherCurrencyEndsWithTheConvertedBalance) {
    const uint32_t kEUR = CPFourCC("EUR "), kUSD = CPFourCC("USD ");
    FakeContainer container;
    folder.Write("Groupe", "g");
    MemoryUserPreferences group(folder.Spec("Groupe"));
    group.GetDevises()->AddResource(1, Pascal("EUR"), Devise(), nullptr);
    Devise usd;
    usd.taux = 0.9; // one dollar is worth 0.90 euro
    group.GetDevises()->AddResource(2, Pascal("USD"), usd, nullptr);
    const auto dollars = [&](double euros) { return group.MontantToDevise(kUSD, euros); };
    ASSERT_DOUBLE_EQ(dollars(90), 100);

    const FSSpec sourceSpec = folder.Spec("Source"), targetSpec = folder.Spec("Copie");
    std::map<uint32_t, Operation> sourceOps; // by number
    std::map<uint32_t, std::vector<double>> sourceLines;
    MontantSet sourceTotals;
    {
        KMBSDBCompte source(sourceSpec);
        source.ICompte(true, false, true);
        source.SetCompteDevise(kEUR);
        source.SetReportValues(MontantSet(12.5, -40, 333.33));
        std::mt19937 random(77);
        for (int n = 0; n < 24; ++n) {
            Operation op = MakeOp(random, n);
            const int32_t id = Add(source, op);
            if (n % 3 == 0) {
                for (int k = 1; k <= 2; ++k) {
                    SousOperation line = MakeLine(n + k);
                    int32_t lineId = 0;
                    source.AddSousOperation(id, line, &lineId);
                    sourceLines[uint32_t(op.header.dataID)].push_back(line.montant);
                }
            }
        }
        for (const auto& [id, op] : Operations(source)) sourceOps[uint32_t(op.header.dataID)] = op;
        source.GetTotauxValues(&sourceTotals);
        KMBSDBCompte target(targetSpec);
        target.ICompte(true, false, true);
        CursorProgress progress;
        source.CopyToCompte(target, &progress, kUSD, 0);
        // The busy cursor while the copy runs, the arrow after it.
        EXPECT_EQ(progress.cursors, std::vector<int16_t>(4, kKMBSDBBusyCursor));
        EXPECT_EQ(PlatformWindowServer::Shared().Cursor(), 0);
        EXPECT_EQ(Val(source.GetInfos().converted), 1);
        EXPECT_EQ(target.GetCompteDevise(), kUSD);
        MontantSet targetTotals;
        target.GetTotauxValues(&targetTotals);
        EXPECT_NEAR(Val(targetTotals.prevu), dollars(sourceTotals.prevu), 1e-6);
        EXPECT_NEAR(Val(targetTotals.engage), dollars(sourceTotals.engage), 1e-6);
        EXPECT_NEAR(Val(targetTotals.pointe), dollars(sourceTotals.pointe), 1e-6);
    }

    // Opened again, the copy holds every operation and line converted.
    KMBSDBCompte copy(targetSpec);
    copy.ICompte(false, false, true);
    EXPECT_EQ(copy.GetCompteDevise(), kUSD);
    size_t seen = 0;
    for (const auto& [id, op] : Operations(copy)) {
        const uint32_t number = op.header.dataID;
        SCOPED_TRACE("operation " + std::to_string(number));
        ASSERT_TRUE(sourceOps.count(number));
        const Operation& from = sourceOps[number];
        ++seen;
        EXPECT_DOUBLE_EQ(Val(op.montant), dollars(from.montant));
        EXPECT_DOUBLE_EQ(Val(op.montantTva), dollars(from.montantTva));
        if (from.deviseOrigine == kUSD) {
            // Converted back into its own origin currency: no origin left.
            EXPECT_EQ(Val(op.deviseOrigine), 0u);
        } else {
            EXPECT_EQ(Val(op.deviseOrigine), kEUR);
            EXPECT_DOUBLE_EQ(Val(op.montantOrigine), from.montant);
        }
        std::vector<double> lines;
        double lineSum = 0;
        SousOperation line;
        int32_t lineId = 0;
        Operation parent = op;
        for (bool more = copy.GetFirstSousOperation(parent, &line, &lineId); more;
             more = copy.GetNextSousOperation(parent, &line, &lineId)) {
            lines.push_back(line.montant);
            lineSum += line.montant;
            EXPECT_EQ(Val(line.deviseOrigine), kEUR);
        }
        std::vector<double> expected;
        for (double montant : sourceLines[number]) expected.push_back(dollars(montant));
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected);
        EXPECT_NEAR(Val(op.montantSousOp), lineSum, 1e-9);
    }
    EXPECT_EQ(seen, sourceOps.size());
    MontantSet reopened;
    copy.GetTotauxValues(&reopened);
    EXPECT_NEAR(Val(reopened.prevu), dollars(sourceTotals.prevu), 1e-6);
    EXPECT_NEAR(Val(reopened.engage), dollars(sourceTotals.engage), 1e-6);
    EXPECT_NEAR(Val(reopened.pointe), dollars(sourceTotals.pointe), 1e-6);

    // The source's next openings ask about the mark: kept on yes, cleared on no.
    for (const bool keep : {true, false}) {
        ui.requests.clear();
        ui.yesNoAnswers = {keep};
        KMBSDBCompte source(sourceSpec);
        source.ICompte(false, false, true);
        EXPECT_EQ(Val(source.GetInfos().converted), keep ? 1 : 0) << keep;
        EXPECT_TRUE(ui.yesNoAnswers.empty()) << "the question was not asked";
    }
    ui.yesNoAnswers.clear();
    KMBSDBCompte source(sourceSpec);
    source.ICompte(false, false, true);
    EXPECT_EQ(Val(source.GetInfos().converted), 0);
}

// A damaged record, or totals the user declines to correct, stop the opening with
// nothing written to the file.
TEST_F(KMBSDBTest, ARefusedOpeningWritesNothing) {
    {
        auto compte = Create();
        std::mt19937 random(4);
        for (int n = 0; n < 5; ++n) {
            Operation op = MakeOp(random, n);
            Add(*compte, op);
        }
    }
    const std::string sound = folder.Read("Compte5");
    struct Case {
        const char* what;
        uint32_t type;
        size_t at;      // byte of the stored record changed
        uint8_t value;
        short expected;
    };
    const Case cases[] = {
        {"a label longer than its field", kKMBSDBOperationType, 16, 200, kCPSimpleDBRecordSizeErr},
        {"stored sums the user does not correct", kKMBSDBCompteInfosType, offsetof(CompteInfos, total) + 15, 0x41,
         short(kThrownBareCode + 0)},
    };
    for (const Case& c : cases) {
        folder.Write("Compte5", sound);
        {
            CPSimpleDBFile file(spec);
            file.Open(1, false, false);
            CPSimpleDBSession session(file);
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            ASSERT_TRUE(session.GetFirstData(c.type, &info, &refnum));
            std::vector<uint8_t> bytes(file.GetDataSize(session, refnum));
            CPDataEncoding encoding;
            session.GetData(refnum, &info, &encoding, bytes.data(), uint32_t(bytes.size()));
            bytes[c.at] = c.value;
            uint32_t moved = refnum;
            session.ModifyData(refnum, &info, encoding, bytes.data(), uint32_t(bytes.size()), &moved);
        }
        const std::string damaged = folder.Read("Compte5");
        ui.yesNoAnswers = {false};
        EXPECT_EQ(ThrownCode([&] { Open(); }), c.expected) << c.what;
        EXPECT_TRUE(folder.Read("Compte5") == damaged) << c.what;
    }
    // A plain record where the record sets keep resources (the settings' type).
    folder.Write("Compte5", sound);
    {
        CPSimpleDBFile file(spec);
        file.Open(1, false, false);
        CPSimpleDBSession session(file);
        CPSimpleDBDataInfo info(CPFourCC("PREF"), kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPDataEncoding(), "abcd", 4, &refnum);
    }
    const std::string foreign = folder.Read("Compte5");
    EXPECT_EQ(ThrownCode([&] { Open(); }), kCPSimpleDBNotResourceErr);
    EXPECT_TRUE(folder.Read("Compte5") == foreign);
}

// A record of any kind whose stored bytes no longer match their checksum (an operation,
// a split line, a record-store record, which the opening reads in one walk) stops the
// opening with 1302, the file as it was.
TEST_F(KMBSDBTest, ARecordDamagedOnDiskOfAnyKindRefusesTheOpening) {
    {
        auto compte = Create();
        std::mt19937 random(5);
        Operation op = MakeOp(random, 1);
        const int32_t id = Add(*compte, op);
        SousOperation line = MakeLine(1);
        int32_t lineId = 0;
        compte->AddSousOperation(id, line, &lineId);
        compte->GetCompteNotesText()->WriteResource(1, CPString("Notes"), "du texte", 8);
    }
    const std::string sound = folder.Read("Compte5");
    struct Place {
        const char* what;
        uint32_t refnum;
        uint32_t size;
    };
    std::vector<Place> places;
    {
        CPSimpleDBFile file(spec);
        file.Open(1, false, true);
        CPSimpleDBSession session(file);
        CPSimpleDBDataIterator it(session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        bool resource = false;
        while (it.Next(&info, &refnum)) {
            const uint32_t size = file.GetDataSize(session, refnum);
            if (info.type == kKMBSDBOperationType) places.push_back({"an operation", refnum, size});
            if (info.type == kKMBSDBSousOperationType) places.push_back({"a split line", refnum, size});
            if ((info.flags & kCPSimpleDBResourceBit) && !resource) {
                resource = true;
                places.push_back({"a record-store record", refnum, size});
            }
        }
    }
    ASSERT_EQ(places.size(), 3u);
    for (const Place& place : places) {
        std::string damaged = sound;
        const size_t at = kCPSimpleDBHeaderAreaSize + size_t(place.refnum - 1) * kCPSimpleDBBlockSize +
                          kCPSimpleDBDataHeaderSize + place.size - 1;
        damaged[at] = char(damaged[at] ^ 0x5A);
        folder.Write("Compte5", damaged);
        EXPECT_EQ(ThrownCode([&] { Open(); }), kCPSimpleDBCheckSumErr) << place.what;
        EXPECT_TRUE(folder.Read("Compte5") == damaged) << place.what;
    }
}

// Damage anywhere in a file (the fuzz target's properties over a few hundred bytes
// changed at random): the reader and the account either read it or refuse it with a
// code; the reader never writes, and a refused opening leaves the file as it was.
TEST_F(KMBSDBTest, RandomDamageIsReadOrRefusedWithoutWriting) {
    {
        auto compte = Create();
        std::mt19937 random(6);
        for (int n = 0; n < 6; ++n) {
            Operation op = MakeOp(random, n);
            const int32_t id = Add(*compte, op);
            SousOperation line = MakeLine(n);
            int32_t lineId = 0;
            if (n % 2) compte->AddSousOperation(id, line, &lineId);
        }
    }
    const std::string sound = folder.Read("Compte5");
    std::mt19937 random(77);
    for (int round = 0; round < 40; ++round) {
        std::string damaged = sound;
        std::uniform_int_distribution<size_t> place(0, damaged.size() - 1);
        for (int k = 0; k < 1 + round % 4; ++k) damaged[place(random)] = char(random() & 0xFF);
        folder.Write("Compte5", damaged);
        ThrownCode([&] {
            KMBSDBCompteReader reader(spec);
            Operation op;
            int32_t id = 0;
            for (bool more = reader.GetFirstOperation(&op, &id); more; more = reader.GetNextOperation(&op, &id)) {
                SousOperation line;
                int32_t lineId = 0;
                for (bool lines = reader.GetFirstSousOperation(op, &line, &lineId); lines;
                     lines = reader.GetNextSousOperation(op, &line, &lineId)) {
                }
            }
        });
        ASSERT_TRUE(folder.Read("Compte5") == damaged) << "the reader wrote, round " << round;
        ui.yesNoAnswers = {false};
        const short code = ThrownCode([&] { Open(); });
        if (code != kNothingThrown) {
            EXPECT_TRUE(folder.Read("Compte5") == damaged) << "round " << round;
        }
    }
}

// ---- two processes

// A child opens the shared account the parent holds open, adds an operation and leaves;
// the parent takes the change from the log through its handlers and ends with the
// child's totals and those of the file.
TEST_F(KMBSDBTest, TwoProcessesSharingAnAccountSeeEachOthersOperations) {
    auto compte = Create(true);
    std::mt19937 random(8);
    Operation mine = MakeOp(random, 1);
    Add(*compte, mine);
    int told = 0;
    struct Counter : CPListener {
        int& count;
        explicit Counter(int& c) : count(c) {}
        void ListenTo(CPBroadcaster*, uint32_t kind, uint32_t code, void*) override {
            if (kind == kVUVCompteMessage && code == kVUVCompteOperationAdded) ++count;
        }
    } counter(told);
    compte->AddListener(&counter, true);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        int code = 1;
        try {
            PlatformScriptedInteraction answers;
            answers.yesNoAnswers = {true};
            PlatformSetUI(&answers);
            KMBSDBCompte* other = new KMBSDBCompte(spec, true);
            other->ICompte(false, false, true);
            std::mt19937 childRandom(9);
            Operation theirs = MakeOp(childRandom, 2);
            theirs.montant = 42.5;
            theirs.status = kOpEngage;
            int32_t id = 0;
            other->AddOperation(theirs, &id, false);
            other->SetLockDate(kNow - 1000 * 86400);
            // The writer's own totals, for the other process to compare.
            MontantSet totals;
            other->GetTotauxValues(&totals);
            if (write(fds[1], &totals, sizeof totals) != sizeof totals) _exit(3);
            delete other;
            code = 0;
        } catch (...) {
        }
        _exit(code);
    }
    close(fds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    MontantSet theirs;
    ASSERT_EQ(read(fds[0], &theirs, sizeof theirs), ssize_t(sizeof theirs));
    close(fds[0]);
    compte->UpdateSharedData();
    EXPECT_EQ(told, 1);
    // Both documents hold the same totals.
    MontantSet ours;
    compte->GetTotauxValues(&ours);
    EXPECT_NEAR(Val(ours.prevu), theirs.prevu, 1e-9);
    EXPECT_NEAR(Val(ours.engage), theirs.engage, 1e-9);
    EXPECT_NEAR(Val(ours.pointe), theirs.pointe, 1e-9);
    // The other process's information record is taken over, its lock date with it.
    EXPECT_EQ(Val(compte->GetLockDate()), kNow - 1000 * 86400);
    compte->RemoveListener(&counter);
    ASSERT_EQ(Operations(*compte).size(), 2u);
    MontantSet here;
    compte->GetSumsValues(&here);
    compte.reset();
    auto reopened = Open(true);
    MontantSet there;
    reopened->GetSumsValues(&there);
    EXPECT_DOUBLE_EQ(Val(here.engage), there.engage);
    EXPECT_DOUBLE_EQ(Val(here.prevu), there.prevu);
    EXPECT_DOUBLE_EQ(Val(here.pointe), there.pointe);
}

// A child adds operations until it is killed; every addition whose call returned is
// there after reopening, and the counters agree with the records.
TEST_F(KMBSDBTest, KilledWhileAddingLosesNoReturnedOperation) {
    Create().reset();
    for (int round = 0; round < 2; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlatformScriptedInteraction answers;
            answers.yesNoAnswers = {true};
            PlatformSetUI(&answers);
            KMBSDBCompte* compte = new KMBSDBCompte(spec);
            compte->ICompte(false, false, true);
            std::mt19937 childRandom{uint32_t(round)};
            for (int n = 0;; ++n) {
                Operation op = MakeOp(childRandom, n);
                int32_t id = 0;
                compte->AddOperation(op, &id, false);
                const uint32_t number = op.header.dataID;
                if (write(fds[1], &number, sizeof number) != sizeof number) _exit(2);
            }
        }
        close(fds[1]);
        std::vector<uint32_t> returned;
        uint32_t number;
        if (read(fds[0], &number, sizeof number) == sizeof number) returned.push_back(number);
        usleep(useconds_t(300000 + round * 150000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &number, sizeof number) == sizeof number) returned.push_back(number);
        close(fds[0]);
        EXPECT_FALSE(returned.empty()) << round;

        ui.yesNoAnswers = {true};
        auto compte = Open();
        std::set<uint32_t> present;
        uint32_t highest = 0;
        MontantSet sums;
        for (const auto& [id, op] : Operations(*compte)) {
            EXPECT_TRUE(present.insert(uint32_t(op.header.dataID)).second) << "number " << op.header.dataID << " twice";
            highest = std::max(highest, uint32_t(op.header.dataID));
            sums.Add(op.status, op.montant);
        }
        for (uint32_t n : returned) EXPECT_TRUE(present.count(n)) << round << ", number " << n;
        EXPECT_EQ(uint32_t(compte->GetNbOfOperations()), present.size());
        EXPECT_GT(Val(compte->GetInfos().autoIncrement), highest);
        MontantSet stored;
        compte->GetSumsValues(&stored);
        EXPECT_NEAR(Val(stored.engage), sums.engage, 1e-6);
        EXPECT_NEAR(Val(stored.prevu), sums.prevu, 1e-6);
        // Numbers never repeat after the interruption.
        std::mt19937 random(99);
        Operation next = MakeOp(random, 1);
        Add(*compte, next);
        EXPECT_FALSE(present.count(uint32_t(next.header.dataID)));
    }
}

} // namespace
