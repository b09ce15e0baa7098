// The version-3 account over real files: the bytes of the data fork, reopening,
#include "platform/StoreCounters.h"
// the numbering limit, damaged files and an interrupted writer.
#include "account/VUV3Compte.h"
#include "app/VUVDocumentCheck.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteTotaux.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u; // a fixed clock, seconds since 1904
const uint32_t kEUR = CPFourCC('E', 'U', 'R', ' ');

template <class T> T Val(T v) {
    return v;
}

Operation MakeOp(const char* label, double montant, OpStatus status) {
    Operation op;
    op.libelle[0] = uint8_t(std::strlen(label));
    std::memcpy(op.libelle + 1, label, op.libelle[0]);
    op.montant = montant;
    op.status = status;
    op.date = kNow - 86400;
    return op;
}

// Big-endian writes into an expected image, independent of the record structs.
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = char(v >> (24 - 8 * i));
}
void PutDouble(std::string& b, size_t at, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i)
        b[at + size_t(i)] = char(v >> (56 - 8 * i));
}
uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}
uint16_t Get16(const std::string& b, size_t at) {
    return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}
double GetDouble(const std::string& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint8_t(b[at + size_t(i)]);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

struct V3CompteTest : ::testing::Test {
    V3CompteTest() : scoped(ui) {
        PlatformSetTestClock(kNow);
        spec = folder.Spec("Compte courant");
    }
    ~V3CompteTest() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<VUV3Compte> Create(const VUV3CompteOptions& options = {}) {
        auto compte = std::make_unique<VUV3Compte>(spec, options);
        compte->ICompte(true, false, true);
        return compte;
    }
    std::unique_ptr<VUV3Compte> Open(bool useStream = true) {
        auto compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(false, useStream, true);
        return compte;
    }
    // The code an opening throws (kNothingThrown when it opens).
    short OpenCode() {
        return ThrownCode([&] { Open(); });
    }
    std::string DataFork() { return folder.Read("Compte courant"); }
    void WriteDataFork(const std::string& bytes) { folder.Write("Compte courant", bytes); }

    static int32_t Add(VUV3Compte& compte, Operation op, bool keep = false) {
        int32_t id = 0;
        compte.AddOperation(op, &id, keep);
        return id;
    }

    TempFolder folder;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

// The 512-byte header of a new account, field by field from the stored layout.
std::string ExpectedNewHeader(uint32_t devise) {
    std::string b(512, '\0');
    Put32(b, 0, 0xA5B1C91D);
    b[4] = 1;
    Put32(b, 6, kNow);
    Put32(b, 10, kNow);
    b[19] = 9;
    b[20] = 9;
    b[21] = 1;
    unsigned char password[256] = {};
    const unsigned char empty[1] = {0};
    CPCryptString(empty, kCPCryptV1, password);
    std::memcpy(&b[22], password, password[0] + 1u);
    b[346] = 1; // automatic scheduled operations
    b[350] = 1; // VAT
    std::memcpy(&b[360], &devise, 4); // the writing machine's order
    Put32(b, 366, kNow);              // last full check
    b[380] = 1;                       // piece numbers
    return b;
}

TEST_F(V3CompteTest, NewFileIsTheHeaderAloneByteForByte) {
    {
        auto compte = Create();
        EXPECT_EQ(DataFork(), ExpectedNewHeader(0));
        compte->SetCompteDevise(kEUR);
        const std::string bytes = DataFork();
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(bytes, ExpectedNewHeader(kEUR));
        EXPECT_EQ(bytes.substr(360, 4), std::string("\x20\x52\x55\x45", 4));
    }
    EXPECT_TRUE(folder.Has("._Compte courant")) << "the resource fork's sidecar";
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(spec, &info), kNoErr);
    EXPECT_EQ(info.fdType, kVUV3CompteType);
    EXPECT_EQ(info.fdCreator, kVUV3CompteCreator);
}

TEST_F(V3CompteTest, ThreeOperationsAndASplitByteForByteThenReopened) {
    int32_t ids[3], lineId = 0;
    {
        auto compte = Create();
        compte->SetCompteDevise(kEUR);
        ids[0] = Add(*compte, MakeOp("Salaire", 2500.0, kOpPointe));
        Operation courses = MakeOp("Courses", -120.5, kOpEngage);
        courses.deviseOrigine = CPFourCC('F', 'R', 'F', ' ');
        courses.noCheque[0] = 9;
        std::memcpy(courses.noCheque + 1, "123456789", 7); // longer than the field holds
        ids[1] = Add(*compte, courses);
        ids[2] = Add(*compte, MakeOp("Loyer", -800.0, kOpPrevu));
        Operation op;
        compte->GetOperation(ids[1], &op);
        SousOperation line(op);
        line.montant = -20.5;
        line.montantTva = -3.42;
        compte->AddSousOperation(ids[1], line, &lineId);
        compte->SetHasTitres(true);
        compte->SetLockDate(kNow - 365 * 86400);
        compte->SetReportValues(MontantSet(0, 0, 100.0));
        VUVCompteDefaultValues defaults;
        compte->GetDefaultValues(&defaults);
        defaults.mode = 7;
        compte->SetDefaultValues(defaults);
    }
    EXPECT_EQ(ids[0], 512);
    EXPECT_EQ(ids[1], 768);
    EXPECT_EQ(ids[2], 1024);
    EXPECT_EQ(lineId, 1280);

    const std::string b = DataFork();
    ASSERT_GE(b.size(), 512u + 4 * 256);
    // Header: counter, count, sums per status, report, titles, lock date.
    EXPECT_EQ(Get16(b, 342), 6);
    EXPECT_EQ(Get16(b, 344), 3);
    EXPECT_EQ(GetDouble(b, 302), -800.0);
    EXPECT_EQ(GetDouble(b, 310), -120.5);
    EXPECT_EQ(GetDouble(b, 318), 2500.0);
    EXPECT_EQ(GetDouble(b, 294), 100.0);
    EXPECT_EQ(b[351], 1);
    EXPECT_EQ(Get32(b, 376), kNow - 365 * 86400);
    for (int i = 0; i < 3; ++i) {
        const size_t at = size_t(ids[i]);
        EXPECT_EQ(Get32(b, at), 0xA5B1C91Du);
        EXPECT_EQ(b[at + 4], 2);
        EXPECT_EQ(Get32(b, at + 14), uint32_t(1 + 2 * i)) << "numbers 1, 3, 5";
        EXPECT_EQ(Get32(b, at + 18), kNow - 86400);
        EXPECT_EQ(b.substr(at + 252, 4), std::string(4, '\0'));
    }
    EXPECT_EQ(b.substr(512 + 22, 8), std::string("\x07Salaire", 8));
    EXPECT_EQ(GetDouble(b, 768 + 124), -120.5);
    EXPECT_EQ(b.substr(768 + 154, 8), std::string("\x07" "1234567", 8));
    EXPECT_EQ(b.substr(768 + 216, 4), std::string("\x20\x46\x52\x46", 4));
    EXPECT_EQ(Get16(b, 768 + 142), 1);            // one live split
    EXPECT_EQ(GetDouble(b, 768 + 144), -20.5);    // their sum
    EXPECT_EQ(GetDouble(b, 768 + 204), -3.42);    // their VAT
    EXPECT_EQ(b[1280 + 4], 3);
    EXPECT_EQ(Get32(b, 1280 + 14), 1u);
    EXPECT_EQ(Get16(b, 1280 + 18), 3);
    EXPECT_EQ(GetDouble(b, 1280 + 120), -20.5);
    EXPECT_EQ(b.substr(1280 + 168, 88), std::string(88, '\0'));

    auto compte = Open();
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty()) << "the stored sums agree";
    EXPECT_EQ(compte->GetNbOfOperations(), 3);
    MontantSet sums, report;
    compte->GetSumsValues(&sums);
    compte->GetReportValues(&report);
    EXPECT_EQ(sums.pointe, 2500.0);
    EXPECT_EQ(report.pointe, 100.0);
    EXPECT_TRUE(compte->HasTitres());
    EXPECT_EQ(compte->GetLockDate(), kNow - 365 * 86400);
    EXPECT_EQ(compte->GetCompteDevise(), kEUR);
    VUVCompteDefaultValues defaults;
    compte->GetDefaultValues(&defaults);
    EXPECT_EQ(Val(defaults.mode), 7);
    Operation op;
    compte->GetOperation(ids[1], &op);
    EXPECT_EQ(Text(op.libelle), "Courses");
    EXPECT_EQ(Text(op.noCheque), "1234567");
    EXPECT_EQ(Val(op.header.dataID), 3u);
    SousOperation line;
    int32_t found = 0;
    ASSERT_TRUE(compte->GetFirstSousOperation(op, &line, &found));
    EXPECT_EQ(found, lineId);
    EXPECT_EQ(Val(line.montant), -20.5);
    EXPECT_FALSE(compte->GetNextSousOperation(op, &line, &found));
    // The next number follows the stored counter.
    EXPECT_EQ(Val(op.header.dataID), 3u);
    Add(*compte, MakeOp("Après", 1.0, kOpEngage));
    Operation last;
    int32_t lastId = 0;
    ASSERT_TRUE(compte->GetNthOperation(4, &last, &lastId));
    EXPECT_EQ(Val(last.header.dataID), 7u);
    EXPECT_EQ(lastId, 1536);
}

TEST_F(V3CompteTest, TotalsComeBackFromTheSavedStreamAsFromTheOperations) {
    const uint32_t date = kNow - 86400;
    const uint16_t month = uint16_t(CPGetMonth(date)), year = uint16_t(CPGetYear(date));
    {
        auto compte = Create();
        // Totals of categories the account no longer has are dropped when read back.
        Str255 name = "\x07" "Revenus";
        compte->GetCategories()->AddResource(3, name, Categorie(), nullptr);
        Operation salaire = MakeOp("Salaire", 2500.0, kOpPointe);
        salaire.categorie = 3;
        salaire.mois = int16_t(month);
        Operation courses = MakeOp("Courses", -120.5, kOpEngage);
        courses.categorie = 3;
        courses.mois = int16_t(month);
        Add(*compte, salaire);
        Add(*compte, courses);
        ExtMontantSet totals;
        compte->GetTotaux()->GetCategorieTotaux(3, month, year, totals);
        ASSERT_EQ(double(totals), 2379.5);
    }
    ASSERT_GT(DataFork().size(), 512u + 2 * 256) << "closing appends the totals stream";
    for (bool useStream : {true, false}) {
        auto compte = Open(useStream);
        ExtMontantSet totals;
        compte->GetTotaux()->GetCategorieTotaux(3, month, year, totals);
        EXPECT_EQ(totals.Pointe(), 2500.0) << useStream;
        EXPECT_EQ(totals.Engage(), -120.5) << useStream;
    }
}

// The saved state stays in the file while the account is only read; the first change
// to a block cuts it first, so a crash can never pair it with blocks it does not match.
TEST_F(V3CompteTest, TheSavedStreamGoesBeforeTheFirstChange) {
    int32_t id = 0;
    {
        auto compte = Create();
        id = Add(*compte, MakeOp("Salaire", 2500.0, kOpPointe));
    }
    const size_t blocksEnd = 512 + 256;
    ASSERT_GT(DataFork().size(), blocksEnd);
    auto compte = Open();
    EXPECT_GT(DataFork().size(), blocksEnd) << "an opening alone writes no data";
    Operation op;
    compte->GetOperation(id, &op);
    op.montant = 2600.0;
    compte->ModifyOperation(id, op);
    EXPECT_EQ(DataFork().size(), blocksEnd);
}

// A look at an account whose kept totals are too old to trust (or flagged for a
// reload) rebuilds them without writing: the reload's date alone is no change. The
// next real change writes it with the rest of the header.
TEST_F(V3CompteTest, ALookAfterTheReloadDelayWritesNothing) {
    int32_t id = 0;
    {
        auto compte = Create();
        id = Add(*compte, MakeOp("Salaire", 2500.0, kOpPointe));
    }
    const std::string before = DataFork();
    const uint32_t later = kNow + kVUV3ReloadDelay + 86400;
    PlatformSetTestClock(later);
    for (bool useStream : {true, false}) {
        SCOPED_TRACE(useStream);
        auto compte = Open(useStream);
        MontantSet soldes;
        compte->GetSoldesValues(&soldes);
        EXPECT_EQ(soldes.prevu, 2500.0);
        compte.reset();
        EXPECT_EQ(DataFork(), before);
    }
    {
        auto compte = Open();
        Operation op;
        compte->GetOperation(id, &op);
        op.montant = 2600.0;
        compte->ModifyOperation(id, op);
    }
    EXPECT_EQ(Get32(DataFork(), 366), later) << "the reload's date goes with the change";
}

TEST_F(V3CompteTest, DeletingKeepsBlocksAndCounts) {
    auto compte = Create();
    const int32_t id = Add(*compte, MakeOp("Achat", -50.0, kOpEngage));
    Operation op;
    compte->GetOperation(id, &op);
    for (double amount : {-20.0, -30.0}) {
        SousOperation line(op);
        line.montant = amount;
        int32_t lineId = 0;
        compte->AddSousOperation(id, line, &lineId);
        compte->GetOperation(id, &op);
    }
    compte->DeleteOperation(id);
    compte->DeleteOperation(id); // already deleted: nothing changes
    EXPECT_EQ(compte->GetNbOfOperations(), 0);
    const std::string b = DataFork();
    ASSERT_EQ(b.size(), 512u + 3 * 256);
    for (size_t at : {512u, 768u, 1024u})
        EXPECT_EQ(b[at + 5], 1) << at;
    EXPECT_FALSE(compte->GetNthOperation(1, &op, nullptr));
}

TEST_F(V3CompteTest, NumberingStopsBeforeThe16BitCounterWraps) {
    auto compte = Create();
    Operation kept = MakeOp("Reprise", 1.0, kOpEngage);
    kept.header.dataID = 65532;
    Add(*compte, kept, true);
    EXPECT_EQ(compte->GetAutoIncrement(), 65533);
    Add(*compte, MakeOp("Dernière", 1.0, kOpEngage)); // number 65534, counter 65535
    EXPECT_EQ(compte->GetAutoIncrement(), 65535);
    const size_t length = DataFork().size();

    const CPString full{kVUV3CompteFileStrings, kVUV3NumberingFullIndex};
    struct Case {
        bool keep;
        uint32_t number;
    } cases[] = {{false, 0}, {true, 65535}, {true, 70000}};
    for (const Case& c : cases) {
        Operation op = MakeOp("De trop", 1.0, kOpEngage);
        op.header.dataID = c.number;
        try {
            Add(*compte, op, c.keep);
            ADD_FAILURE() << "added " << c.number;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), 1);
            EXPECT_EQ(Text(e.GetErrorStr()), Text(full));
        }
    }
    EXPECT_EQ(DataFork().size(), length);
    EXPECT_EQ(compte->GetNbOfOperations(), 2);
}

// An account filled by an import until its fork can take no more: one message says how
// full it is, the closing says nothing, and it reopens with every record it kept.
TEST_F(V3CompteTest, AnAccountFilledUntilItsForkIsFullSaysSoOnce) {
    // An XMD of the account's categories first to last.
    auto categoriesXMD = [](int first, int last) {
        std::string xmd = "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r"
                          "\t\t<CREATOR>VUV3</CREATOR>\r\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>\r"
                          "\t\t<CONTENT_VERS>3</CONTENT_VERS>\r\t</HEADER>\r\t<COMPTE>\r\t\t<CATE>\r"
                          "\t\t\t<COUNT>" + std::to_string(last - first + 1) + "</COUNT>\r";
        for (int n = first; n <= last; ++n)
            xmd += "\t\t\t<RESOURCE>\r\t\t\t\t<ID>" + std::to_string(n) + "</ID>\r\t\t\t\t<DATA>\r\t\t\t\t\t<Nom>C" +
                   std::to_string(n) + "</Nom>\r\t\t\t\t\t<Type>1</Type>\r\t\t\t\t</DATA>\r\t\t\t</RESOURCE>\r";
        return xmd + "\t\t</CATE>\r\t</COMPTE>\r</XMD>\r";
    };
    // The first category through an import, then 5,000 copies of it put straight into the
    // fork (each write through the account would wait for its own sync), then an import
    // of 10,000 more, as a user importing a large account would.
    folder.Write("Categories.xmd", categoriesXMD(1, 1));
    {
        auto compte = Create();
        ASSERT_TRUE(compte->ImportXMD(folder.Spec("Categories.xmd")));
    }
    constexpr int kCopies = 5000;
    {
        std::string bytes;
        ASSERT_EQ(PlatformReadResourceForkBytes(spec, &bytes), kNoErr);
        PlatformResourceFork fork;
        int16_t err = 0;
        ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, err));
        const PlatformResource* first = fork.Find(CPFourCC("CATE"), 1);
        ASSERT_NE(first, nullptr);
        const PlatformResource model = *first;
        // Without their saved indexes, as a new account has them, the sets ask for room
        // for them as the account closes.
        std::erase_if(fork.resources, [](const PlatformResource& r) { return r.type == CPFourCC("HIER"); });
        for (int n = 2; n <= 1 + kCopies; ++n) {
            PlatformResource copy = model;
            copy.id = int16_t(n);
            copy.name = "C" + std::to_string(n);
            fork.Put(copy);
        }
        ASSERT_EQ(PlatformWriteResourceForkBytes(spec, fork.Serialize()), kNoErr);
    }
    folder.Write("Categories.xmd", categoriesXMD(2 + kCopies, 1 + kCopies + 10000));
    {
        auto compte = Open();
        const bool done = CPTryAction([&] { compte->ImportXMD(folder.Spec("Categories.xmd")); });
        EXPECT_FALSE(done);
    }
    // One message, with the document's name, its count and its limit.
    auto alerts = [this] {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.push_back(r.message.text);
        return out;
    };
    const std::vector<std::string> said = alerts();
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.back());
    EXPECT_NE(said[0].find("Compte courant"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("est plein"), std::string::npos) << said[0];

    // The fork as the file holds it, read on its own.
    std::string bytes;
    ASSERT_EQ(PlatformReadResourceForkBytes(spec, &bytes), kNoErr);
    PlatformResourceFork fork;
    int16_t err = 0;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, err));
    std::set<uint32_t> types;
    std::set<std::string> categories;
    for (const PlatformResource& r : fork.resources) {
        types.insert(r.type);
        if (r.type == CPFourCC("CATE")) categories.insert(r.name);
    }
    const size_t limit = (0xFFFF - 28 - 2 - 8 * types.size()) / 12;
    EXPECT_NE(said[0].find(std::to_string(fork.resources.size())), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(std::to_string(limit)), std::string::npos) << said[0];
    EXPECT_GE(fork.resources.size() + 1, limit);

    ui.requests.clear();
    auto again = Open();
    EXPECT_TRUE(alerts().empty());
    const short count = again->GetCategories()->GetResourcesCount();
    EXPECT_EQ(size_t(count), categories.size());
    for (size_t n = 1; n <= categories.size(); ++n) {
        const std::string name = "C" + std::to_string(n);
        ASSERT_TRUE(categories.count(name)) << name; // the first ones of the file, in order
        EXPECT_TRUE(again->GetCategories()->ResourceExists(CPString(name.c_str()))) << name;
    }
    again.reset();
    EXPECT_TRUE(alerts().empty());
}

TEST_F(V3CompteTest, IdsOutsideTheLiveBlocksAreRefused) {
    auto compte = Create();
    const int32_t id = Add(*compte, MakeOp("Achat", -5.0, kOpEngage));
    Operation op;
    compte->GetOperation(id, &op);
    SousOperation line(op);
    int32_t lineId = 0;
    compte->AddSousOperation(id, line, &lineId);
    for (int32_t bad : {0, 511, 513, 1024, 1 << 30, -256}) {
        EXPECT_EQ(ThrownCode([&] { compte->GetOperation(bad, &op); }), kParamErr) << bad;
        EXPECT_EQ(ThrownCode([&] { compte->GetSousOperation(bad, &line); }), kParamErr) << bad;
    }
    EXPECT_EQ(ThrownCode([&] { compte->GetOperation(lineId, &op); }), kParamErr);
    EXPECT_EQ(ThrownCode([&] { compte->DeleteOperation(lineId); }), kParamErr);
}

TEST_F(V3CompteTest, CopyToFileKeepsOperationsSplitsSetsAndBalance) {
    const FSSpec copySpec = folder.Spec("Copie");
    const FSSpec historySpec = folder.Spec("Historique");
    MontantSet balance;
    int32_t splitOwner = 0;
    {
        auto compte = Create();
        Categorie loyer;
        compte->GetCategories()->AddResource(3, Pascal("Loyer"), loyer, nullptr);
        compte->SetReportValues(MontantSet(1.0, 2.0, 3.0));
        Add(*compte, MakeOp("Salaire", 2500.0, kOpPointe));
        splitOwner = Add(*compte, MakeOp("Courses", -120.5, kOpEngage));
        const int32_t gone = Add(*compte, MakeOp("Annulée", -9.0, kOpEngage));
        compte->DeleteOperation(gone);
        Operation op;
        compte->GetOperation(splitOwner, &op);
        SousOperation line(op);
        line.montant = -20.5;
        int32_t lineId = 0;
        compte->AddSousOperation(splitOwner, line, &lineId);
        compte->GetTotauxValues(&balance);
        compte->CopyToFile(copySpec, 0, 0);
        compte->CopyToFile(historySpec, 0, kNow + 86400); // later than every operation
    }
    {
        auto copy = std::make_unique<VUV3Compte>(copySpec);
        copy->ICompte(false, true, true);
        EXPECT_EQ(copy->GetNbOfOperations(), 2);
        MontantSet copied;
        copy->GetTotauxValues(&copied);
        EXPECT_EQ(copied.prevu, balance.prevu);
        EXPECT_EQ(copied.engage, balance.engage);
        EXPECT_EQ(copied.pointe, balance.pointe);
        EXPECT_TRUE(copy->GetCategories()->ResourceExists(Pascal("Loyer")));
        Operation op;
        int32_t id = 0;
        ASSERT_TRUE(copy->GetNthOperation(2, &op, &id));
        EXPECT_EQ(Text(op.libelle), "Courses");
        EXPECT_EQ(Val(op.header.dataID), 3u) << "numbers are kept";
        EXPECT_EQ(Val(op.sousOpsNbr), 1);
        SousOperation line;
        int32_t lineId = 0;
        ASSERT_TRUE(copy->GetFirstSousOperation(op, &line, &lineId));
        EXPECT_EQ(Val(line.montant), -20.5);
    }
    auto history = std::make_unique<VUV3Compte>(historySpec);
    history->ICompte(false, true, true);
    EXPECT_EQ(history->GetNbOfOperations(), 0);
    Operation op;
    int32_t id = 0;
    EXPECT_FALSE(history->GetFirstOperation(op, id));
    EXPECT_EQ(history->GetHistoriqueDate(), kNow + 86400);
    EXPECT_EQ(history->GetInfos().historiqueOffset, 3u * 256);
    MontantSet report;
    history->GetReportValues(&report);
    EXPECT_EQ(report.pointe, balance.pointe);
    EXPECT_EQ(report.engage, balance.engage);
}

// A closed account of two operations, then its bytes, for the damage below.
struct V3DamageTest : V3CompteTest {
    V3DamageTest() {
        auto compte = Create();
        Add(*compte, MakeOp("Un", 10.0, kOpEngage));
        Add(*compte, MakeOp("Deux", 20.0, kOpPointe));
        compte.reset();
        bytes = DataFork().substr(0, 512 + 2 * 256);
        WriteDataFork(bytes);
    }
    std::string bytes;
};

TEST_F(V3DamageTest, DamagedHeadersAndBlocksAreRefused) {
    // The text says what is damaged: the header, or which block.
    const CPString damaged{kVUVOpenStrings, kVUVOpenHeaderDamagedIndex};
    CPString block{kVUVOpenStrings, kVUVOpenBlockDamagedIndex};
    CPStrInsertVar(block, 1, CPString("2"));
    const CPString version{kVUVCompteAlertStrings, kVUV3BadVersionIndex};
    struct Case {
        const char* what;
        size_t at;
        std::string put;
        const CPString* text;
    } cases[] = {
        {"block marker", 768, std::string("\0\0\0\0", 4), &block},
        {"block kind", 768 + 4, std::string("\x07", 1), &block},
        {"file version", 18, std::string("\x01", 1), &version},
        {"history not whole blocks", 356, std::string("\0\0\0\x80", 4), &damaged},
        {"history past the end", 356, std::string("\0\0\x10\0", 4), &damaged},
    };
    for (const Case& c : cases) {
        std::string broken = bytes;
        broken.replace(c.at, c.put.size(), c.put);
        WriteDataFork(broken);
        try {
            Open();
            ADD_FAILURE() << c.what;
        } catch (const CPException& e) {
            EXPECT_EQ(Text(e.GetErrorStr()), Text(*c.text)) << c.what;
        }
        EXPECT_EQ(DataFork(), broken) << c.what << ": the file is left as it was";
    }
    WriteDataFork(bytes.substr(0, 200));
    EXPECT_EQ(OpenCode(), 1) << "shorter than a header";
}

TEST_F(V3DamageTest, ATornLastBlockIsDroppedAndTheNextGoesAtTheAreaEnd) {
    WriteDataFork(bytes + bytes.substr(512, 100));
    ui.yesNoAnswers = {};
    auto compte = Open();
    EXPECT_EQ(compte->GetNbOfOperations(), 2);
    // The torn bytes go before the first write, not at opening.
    EXPECT_EQ(Add(*compte, MakeOp("Trois", 1.0, kOpEngage)), 1024);
    EXPECT_EQ(DataFork().size(), bytes.size() + 256);
}

TEST_F(V3DamageTest, TotalsMismatchAsksBeforeAnythingIsCut) {
    std::string stale = bytes;
    PutDouble(stale, 318, 20.11); // reconciled total off by 0.11
    const std::string withStream = stale + std::string("\xA5\xB1\xC9\x1D\x04", 5) + std::string(40, '\0');
    WriteDataFork(withStream);
    ui.yesNoAnswers = {false};
    EXPECT_EQ(OpenCode(), kThrownBareCode + 0);
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo)[0].message.index, kVUV3CorrectTotalsIndex);
    EXPECT_EQ(DataFork(), withStream) << "declining changes nothing";

    ui.yesNoAnswers = {true};
    {
        auto compte = Open();
        MontantSet sums;
        compte->GetSumsValues(&sums);
        EXPECT_EQ(sums.pointe, 20.0);
        EXPECT_EQ(Add(*compte, MakeOp("Trois", 1.0, kOpEngage)), int32_t(bytes.size()));
        EXPECT_EQ(DataFork().size(), bytes.size() + 256) << "the stale stream is cut before the first write";
    }
    // Off by 0.1 (10.1 against 10 is just under it in doubles): nothing asked.
    std::string close = bytes;
    PutDouble(close, 310, 10.1);
    WriteDataFork(close);
    ui.requests.clear();
    Open();
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

TEST_F(V3DamageTest, APasswordIsAskedAndARefusalOpensNothing) {
    {
        ui.yesNoAnswers = {};
        auto compte = Open();
        compte->SetPassword(true, Pascal("secret"));
    }
    // The file's bytes, both forks, never hold it in clear.
    std::string fork;
    PlatformReadResourceForkBytes(spec, &fork);
    EXPECT_EQ(DataFork().find("secret"), std::string::npos);
    EXPECT_EQ(fork.find("secret"), std::string::npos);
    ui.passwordAnswers = {std::string("faux"), std::string("secret")};
    EXPECT_EQ(OpenCode(), kNothingThrown);
    const std::string before = DataFork();
    std::string forkBefore, forkAfter;
    PlatformReadResourceForkBytes(spec, &forkBefore);
    ui.passwordAnswers = {std::string("faux"), std::string("encore")};
    EXPECT_EQ(OpenCode(), kThrownBareCode + 0);
    PlatformReadResourceForkBytes(spec, &forkAfter);
    EXPECT_EQ(DataFork(), before) << "an opening stopped part-way saves nothing on closing";
    EXPECT_EQ(forkAfter, forkBefore);
    ui.passwordAnswers = {std::nullopt};
    EXPECT_EQ(OpenCode(), kThrownBareCode + 0);
    ASSERT_FALSE(ui.Of(PlatformRequestKind::Password).empty());
    EXPECT_EQ(ui.Of(PlatformRequestKind::Password)[0].message.listId, kVUV3PasswordStrings);
}

// The check of an opening without kept totals mends what it finds off in the blocks and
// leaves every other block as it was.
TEST_F(V3CompteTest, TheOpeningCheckMendsOnlyTheOperationsThatAreOff) {
    {
        auto compte = Create();
        Operation fictive = MakeOp("Fictive", 5.0, kOpEngage);
        fictive.fictive = 1;
        Add(*compte, fictive); // 512
        Operation titre = MakeOp("Titre", 7.0, kOpEngage);
        titre.isATitre = 1;
        Add(*compte, titre); // 768
        const int32_t split = Add(*compte, MakeOp("Ventilée", 30.0, kOpEngage)); // 1024
        Operation owner;
        compte->GetOperation(split, &owner);
        for (double part : {10.0, 20.0}) { // 1280, 1536
            SousOperation line(owner);
            line.montant = part;
            int32_t lineId = 0;
            compte->AddSousOperation(split, line, &lineId);
            compte->GetOperation(split, &owner);
        }
        Add(*compte, MakeOp("Juste", 3.0, kOpEngage)); // 1792
    }
    std::string bytes = DataFork().substr(0, 2048);
    PutDouble(bytes, 1024 + 144, 99.0); // the split lines' sum, stale
    WriteDataFork(bytes);
    ui.yesNoAnswers = {true, true};
    auto compte = Open(false);
    std::vector<Operation> ops;
    Operation op;
    int32_t id = 0;
    for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
        ops.push_back(op);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(Val(ops[0].montant), 0.0) << "a fictive operation counts nothing";
    EXPECT_EQ(Val(ops[1].isATitre), 0) << "no security named";
    EXPECT_EQ(Val(ops[2].montantSousOp), 30.0);
    EXPECT_EQ(Val(ops[2].sousOpsNbr), 2);
    EXPECT_EQ(Val(ops[3].montant), 3.0);
    const std::string after = DataFork();
    EXPECT_EQ(after.substr(1280, 768), bytes.substr(1280, 768)) << "the sound blocks are not rewritten";
    EXPECT_EQ(GetDouble(after, 1024 + 144), 30.0);
    EXPECT_EQ(GetDouble(after, 512 + 124), 0.0);
}

// A child adds operations until it is killed; every addition whose call returned
// (reported through a pipe) must be there after reopening.
TEST_F(V3CompteTest, KilledWhileAddingLosesNoReturnedOperation) {
    Create().reset();
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlatformScriptedInteraction answers;
            answers.yesNoAnswers = {true};
            PlatformSetUI(&answers);
            VUV3Compte* compte = new VUV3Compte(spec);
            compte->ICompte(false, false, true);
            for (uint32_t i = 0;; ++i) {
                Operation op = MakeOp("Auto", 1.0, kOpEngage);
                int32_t id = 0;
                compte->AddOperation(op, &id, false);
                const uint32_t number = op.header.dataID;
                if (write(fds[1], &number, sizeof number) != sizeof number) _exit(2);
            }
        }
        close(fds[1]);
        // The kill is timed from the child's first returned addition, so that a loaded
        // machine still kills it while it writes.
        std::vector<uint32_t> returned;
        uint32_t number;
        if (read(fds[0], &number, sizeof number) == sizeof number) returned.push_back(number);
        usleep(useconds_t(400000 + round * 150000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &number, sizeof number) == sizeof number)
            returned.push_back(number);
        close(fds[0]);
        EXPECT_FALSE(returned.empty()) << "round " << round;

        ui.yesNoAnswers = {true};
        auto compte = Open(false);
        std::vector<bool> present(65536);
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
            present[op.header.dataID] = true;
        for (uint32_t n : returned)
            EXPECT_TRUE(present[n]) << "round " << round << ", number " << n;
        // Numbers never repeat after the interruption.
        Operation next = MakeOp("Après", 1.0, kOpEngage);
        int32_t nextId = 0;
        compte->AddOperation(next, &nextId, false);
        EXPECT_FALSE(present[next.header.dataID]);
    }
}

} // namespace

// Large areas live in their own mappings: growing, cutting and freeing them keeps
// every byte, across the huge-page boundary.
TEST(V3AreaMemory, LargeAreasKeepTheirBytesWhenTheyGrowAndShrink) {
    std::vector<unsigned char, VUV3AreaAllocator<unsigned char>> area;
    area.resize((size_t(2) << 20) + 300);
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = uint8_t(i * 7);
    const unsigned char block[256] = {1, 2, 3};
    for (int n = 0; n < 20000; ++n)
        area.insert(area.end(), block, block + 256);
    for (size_t i = 0; i < (size_t(2) << 20) + 300; i += 4093)
        ASSERT_EQ(area[i], uint8_t(i * 7));
    EXPECT_EQ(area.back(), 0);
    EXPECT_EQ(area[area.size() - 256], 1);
    area.erase(area.begin(), area.begin() + 512);
    EXPECT_EQ(area[0], uint8_t(512 * 7));
    area.resize(100);
    area.shrink_to_fit();
    EXPECT_EQ(area[99], uint8_t(611 * 7));
}

// Areas given back are taken again by the next ones, cut to their size: areas live
// together never share bytes, whatever the order they come and go in.
TEST(V3AreaMemory, AreasTakenAgainKeepTheirOwnBytes) {
    using Area = std::vector<unsigned char, VUV3AreaAllocator<unsigned char>>;
    const VUV3AreaAllocator<unsigned char> pooled(std::make_shared<VUV3KeptAreas>());
    const size_t mib = size_t(1) << 20;
    std::vector<Area> live;
    for (size_t size : {6 * mib, 3 * mib, 9 * mib + 5, 3 * mib, 2 * mib, 17 * mib}) {
        SCOPED_TRACE(size);
        if (live.size() == 3) live.erase(live.begin() + 1); // one in the middle goes
        live.emplace_back(size, pooled);
        const uint8_t mark = uint8_t(size % 251);
        std::fill(live.back().begin(), live.back().end(), mark);
        for (const Area& area : live)
            for (size_t i = 0; i < area.size(); i += 4096)
                ASSERT_EQ(area[i], uint8_t(area.size() % 251));
    }
}

// A large area goes back to the kept areas of its owner only (none: to the system), and
// that owner's next area takes it; each owner's kept areas go with it.
TEST(V3AreaMemory, AreasGoBackToTheirOwnersKeptAreasOnly) {
    using Area = std::vector<unsigned char, VUV3AreaAllocator<unsigned char>>;
    const size_t mib = size_t(1) << 20;
    auto first = std::make_shared<VUV3KeptAreas>(), second = std::make_shared<VUV3KeptAreas>();
    const VUV3AreaAllocator<unsigned char> fromFirst(first), fromSecond(second);
    { Area area(3 * mib, fromFirst); }
    EXPECT_EQ(first->KeptBytes(), 4 * mib); // whole huge pages
    EXPECT_EQ(second->KeptBytes(), 0u);
    { Area area(3 * mib, fromSecond); }
    EXPECT_EQ(first->KeptBytes(), 4 * mib);
    EXPECT_EQ(second->KeptBytes(), 4 * mib);
    { Area area(3 * mib); } // an account opened by nobody keeps nothing
    EXPECT_EQ(first->KeptBytes() + second->KeptBytes(), 8 * mib);
    {
        Area area(3 * mib, fromFirst);
        EXPECT_EQ(first->KeptBytes(), 0u);
        EXPECT_EQ(second->KeptBytes(), 4 * mib);
    }
    // Small areas are the heap's.
    { Area area(1000, fromSecond); }
    EXPECT_EQ(second->KeptBytes(), 4 * mib);
}

// The pages past an area's used bytes go back to the system after an opening cut its
// tail; the used bytes stay, and the area grows into the released pages again.
TEST(V3AreaMemory, ReleasedPagesPastTheUsedBytesLeaveTheBlocksAndTakeNewOnes) {
    for (size_t used : {size_t(0), size_t(4096 * 600 + 100), size_t(2) << 20, (size_t(3) << 20) + 7}) {
        SCOPED_TRACE(used);
        std::vector<unsigned char, VUV3AreaAllocator<unsigned char>> area;
        area.resize((size_t(4) << 20) + 1000);
        for (size_t i = 0; i < area.size(); ++i)
            area[i] = uint8_t(i * 13 + 1);
        area.resize(used);
        VUV3AreaAllocatorBase::ReleaseUnused(area.data(), area.size(), area.capacity());
        for (size_t i = 0; i < used; i += 997)
            ASSERT_EQ(area[i], uint8_t(i * 13 + 1));
        if (used) {
            ASSERT_EQ(area[used - 1], uint8_t((used - 1) * 13 + 1));
        }
        const unsigned char block[256] = {9, 8, 7};
        for (int n = 0; n < 100; ++n)
            area.insert(area.end(), block, block + 256);
        EXPECT_EQ(area[used], 9);
        EXPECT_EQ(area[used + 1], 8);
        EXPECT_EQ(area[used + 99 * 256 + 2], 7);
    }
}

// Entering or changing an operation writes its block and the 512-byte header once each,
// with one sync; the header holds the new count and totals together.
TEST_F(V3CompteTest, AChangeWritesTheHeaderOnceWithItsTotals) {
    auto compte = Create();
    const int32_t first = Add(*compte, MakeOp("Salaire", 2500.0, kOpPointe));
    PlatformResetStoreCounters();
    Add(*compte, MakeOp("Loyer", -700.0, kOpPointe));
    PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.writes, 2u);
    EXPECT_EQ(c.bytesWritten, 512u + 256u);
    EXPECT_EQ(c.syncs + c.skippedSyncs, 1u);
    Operation op;
    compte->GetOperation(first, &op);
    op.montant = 2600.0;
    PlatformResetStoreCounters();
    compte->ModifyOperation(first, op);
    c = PlatformGetStoreCounters();
    EXPECT_EQ(c.writes, 2u);
    EXPECT_EQ(c.syncs + c.skippedSyncs, 1u);
    compte.reset();
    // The header's count and reconciled total (at 318) are those of the operations:
    // reopened, nothing is asked.
    EXPECT_EQ(GetDouble(DataFork(), 318), 1900.0);
    auto again = Open();
    EXPECT_EQ(again->GetNbOfOperations(), 2);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

// A bulk change (an import) writes the blocks it appends together, once, before its
// header and its one sync; a block changed within the bulk and the saved totals written
// at closing find every appended block in the file before them.
TEST_F(V3CompteTest, ABulkChangeWritesItsNewBlocksTogetherBeforeItsSync) {
    auto compte = Create();
    Add(*compte, MakeOp("Solde initial", 100.0, kOpPointe));
    const std::string before = DataFork();
    PlatformResetStoreCounters();
    std::vector<int32_t> ids;
    {
        VUV3StackCompteBulk bulk(*compte);
        for (int i = 0; i < 100; ++i) ids.push_back(Add(*compte, MakeOp("Achat", -1.0 - i, kOpEngage)));
        // Nothing reached the file yet.
        EXPECT_EQ(DataFork(), before);
    }
    PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.writes, 2u); // the new blocks, then the header
    EXPECT_EQ(c.bytesWritten, 512u + 100u * 256u);
    EXPECT_EQ(c.syncs + c.skippedSyncs, 1u);
    {
        VUV3StackCompteBulk bulk(*compte);
        Add(*compte, MakeOp("Dernier", -5.0, kOpEngage));
        Operation op;
        compte->GetOperation(ids[10], &op);
        op.montant = -50.0;
        compte->ModifyOperation(ids[10], op);
    }
    compte.reset();
    auto again = Open();
    EXPECT_EQ(again->GetNbOfOperations(), 102);
    Operation op;
    again->GetOperation(ids[10], &op);
    EXPECT_EQ(double(op.montant), -50.0); // a packed field: compared as a copy
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

// Blocks changed within a bulk change (an undo taking lines out) go out with the ones
// appended, in one write from the first one changed, and are in the file once reopened.
TEST_F(V3CompteTest, ABulkChangeWritesTheBlocksItChangesInOneWrite) {
    auto compte = Create();
    std::vector<int32_t> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(Add(*compte, MakeOp("Achat", -1.0 - i, kOpEngage)));
    PlatformResetStoreCounters();
    {
        VUV3StackCompteBulk bulk(*compte);
        for (int i = 0; i < 20; i += 2) {
            Operation op;
            compte->GetOperation(ids[size_t(i)], &op);
            op.montant = -100.0 - i;
            compte->ModifyOperation(ids[size_t(i)], op);
        }
        compte->DeleteOperation(ids[5]);
        Add(*compte, MakeOp("Dernier", -5.0, kOpEngage));
    }
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.writes, 2u); // the blocks from the first one changed, then the header
    compte.reset();
    auto again = Open();
    EXPECT_EQ(again->GetNbOfOperations(), 20);
    Operation op;
    again->GetOperation(ids[4], &op);
    EXPECT_EQ(double(op.montant), -104.0);
    again->GetOperation(ids[7], &op);
    EXPECT_EQ(double(op.montant), -8.0);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}
