#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("CMPT");

#pragma pack(push, 2)
// Defaults that are not zero, so that a zeroed record shows.
struct Compte {
    int16_t kind = 5;
    int32_t limit = 1000;
    unsigned char code[8] = {};
    double rate = 2.5;
};
#pragma pack(pop)
static_assert(sizeof(Compte) == 22);

Compte MakeCompte(int16_t kind, int32_t limit, const char* code, double rate = 2.5) {
    Compte c;
    c.rate = rate;
    c.kind = kind;
    c.limit = limit;
    c.code[0] = uint8_t(std::strlen(code));
    std::memcpy(c.code + 1, code, c.code[0]);
    return c;
}

class CompteSet : public CPResourceSet_T<Compte> {
public:
    using CPResourceSet_T<Compte>::CPResourceSet_T;
    using CPResourceSet_T<Compte>::EncodeResource;
    using CPResourceSet_T<Compte>::DecodeResource;
    void EncodeResource(short, Compte* c, const CPDataEncoding& encoding) override { Swap(c, encoding); }
    void DecodeResource(short, Compte* c, const CPDataEncoding& encoding) override { Swap(c, encoding); }

private:
    static void Swap(Compte* c, const CPDataEncoding& encoding) {
        if (!CPNeedByteSwapping(encoding)) return;
        c->kind = int16_t(__builtin_bswap16(uint16_t(c->kind)));
        c->limit = int32_t(__builtin_bswap32(uint32_t(c->limit)));
        c->rate = EndianNum_Swap(c->rate);
    }
};

// Matches lines to records by position.
class PositionSet : public CompteSet {
public:
    using CompteSet::CompteSet;
    short GetResourceImportMode() override { return 1; }
};

class CompteStructure : public CPResourceStructure {
public:
    explicit CompteStructure(CPResourceSet* set) : CPResourceStructure(5, set) {}
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        const char* names[] = {"Genre", "Plafond", "Code", "Taux"};
        if (index < 2 || index > 5) return CPResourceStructure::GetPropertyName(index, name);
        return CPStrCopy(CPString(names[index - 2]), name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        switch (index) {
        case 2:
            code = CPFourCC("genr"), type = kCPShortProperty, offset = 0, size = 2;
            break;
        case 3:
            code = CPFourCC("plaf"), type = kCPLongProperty, offset = 2, size = 4;
            break;
        case 4:
            code = CPFourCC("code"), type = kCPPStrProperty, offset = 6, size = 8;
            break;
        case 5:
            code = CPFourCC("taux"), type = kCPNumProperty, offset = 14, size = 8;
            break;
        default:
            CPResourceStructure::GetPropertyInfos(index, code, type, offset, size);
        }
    }
};

struct Recorder : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t code, void*) override { codes.push_back(code); }
};

// A record as the tests compare it: id, name and the fields.
struct Row {
    short id;
    std::string name;
    int16_t kind;
    int32_t limit;
    std::string code;
    double rate = 2.5;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.id << ' ' << r.name << ' ' << r.kind << ' ' << r.limit << ' ' << r.code << ' ' << r.rate;
}

std::vector<Row> Rows(CompteSet& set) {
    std::vector<Row> rows;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        const short id = set.GetNthResource(n, true);
        Compte c;
        set.GetResource(id, &c);
        Str255 name = {};
        set.GetResourceName(id, name);
        rows.push_back({id, Text(name), c.kind, c.limit, Text(c.code), c.rate});
    }
    return rows;
}

void Add(CompteSet& set, short id, const char* name, const Compte& c) {
    Pascal n(name);
    set.AddResource(id, n, c, nullptr);
}

void FillSample(CompteSet& set) {
    Add(set, 130, "Caisse", MakeCompte(1, 500, "CA"));
    Add(set, 128, "Banque \x8E", MakeCompte(-2, -70000, "BQ", -0.25));
    Add(set, 131, "", MakeCompte(0, 0, ""));
}

std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(char(b));
    return s;
}

// A stream over a copy of the bytes.
struct Input {
    explicit Input(const std::string& bytes)
        : data(bytes.begin(), bytes.end()), stream(data.data(), uint32_t(data.size())) {}
    std::vector<char> data;
    CPPtrStream stream;
};

} // namespace

TEST(CPResourceSetStream, EmptySetIsTenBytesInEachByteOrder) {
    struct Case {
        CPDataEncoding encoding;
        std::string bytes;
    };
    const Case cases[] = {
        {CPMacPowerPCEncoding(), Bytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 22})},
        {CPMacIntelEncoding(), Bytes({1, 0, 0, 0, 0, 0, 22, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        MemoryResourceStorage storage;
        CompteSet set(storage, kType);
        CPHandleStream out;
        set.PutTo(out, c.encoding);
        EXPECT_EQ(Contents(out), c.bytes);
        EXPECT_TRUE(set.IsDirty());
    }
    // A set of variable size writes a default size of 0.
    MemoryResourceStorage storage;
    CPResourceSet variable(storage, kType, kCPVariableResourceSize);
    CPHandleStream out;
    variable.PutTo(out, CPMacPowerPCEncoding());
    EXPECT_EQ(Contents(out), Bytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(CPResourceSetStream, RecordEntryLayoutInBigEndian) {
    MemoryResourceStorage storage;
    CompteSet set(storage, kType);
    Add(set, 130, "Caisse", MakeCompte(1, 500, "CA"));
    CPHandleStream out;
    set.PutTo(out, CPMacPowerPCEncoding());
    const std::string expected =
        Bytes({0,    0,    0, 1,  0, 1,    0, 0,   0,   22,                    // header
               0,    0,    0, 22, 0, 130,  6, 'C', 'a', 'i', 's', 's', 'e',    // size, id, name
               0,    1,    0, 0,  1, 0xF4, 2, 'C', 'A', 0,   0,   0,   0,   0, // data
               0x40, 0x04, 0, 0,  0, 0,    0, 0});
    EXPECT_EQ(Contents(out), expected);
}

TEST(CPResourceSetStream, RoundTripsUnderEachEncoding) {
    const CPDataEncoding encodings[] = {CPMacPowerPCEncoding(), CPMacIntelEncoding(), CPWindowsEncoding()};
    for (const CPDataEncoding& encoding : encodings) {
        MemoryResourceStorage source{CPMacPowerPCEncoding()}, target;
        CompteSet from(source, kType), to(target, kType);
        FillSample(from);
        CPHandleStream stream;
        from.PutTo(stream, encoding);
        stream.SetMarker(0, kCPFromStart);
        Recorder recorder;
        to.AddListener(&recorder, true);
        to.GetFrom(stream, encoding);
        EXPECT_EQ(Rows(to), Rows(from));
        EXPECT_EQ(recorder.codes.front(), kCPStartLoading);
        EXPECT_EQ(recorder.codes.back(), kCPEndLoading);
        EXPECT_EQ(stream.GetRemaining(), 0);
    }
    // Windows texts on the way: the Mac e-acute is written as the Windows one.
    MemoryResourceStorage storage;
    CompteSet set(storage, kType);
    Add(set, 128, "\x8E", MakeCompte(0, 0, ""));
    CPHandleStream out;
    set.PutTo(out, CPWindowsEncoding());
    EXPECT_EQ(Contents(out).substr(16, 2), Bytes({1, 0xE9}));
}

TEST(CPResourceSetStream, ReadingReplacesSameIdsAndKeepsOthers) {
    MemoryResourceStorage source, target;
    CompteSet from(source, kType), to(target, kType);
    Add(from, 130, "Caisse", MakeCompte(1, 500, "CA"));
    Add(to, 130, "Ancienne caisse", MakeCompte(9, 9, "ZZ"));
    Add(to, 140, "Autre", MakeCompte(2, 2, "AU"));
    CPHandleStream stream;
    from.PutTo(stream, CPMacPowerPCEncoding());
    stream.SetMarker(0, kCPFromStart);
    to.GetFrom(stream, CPMacPowerPCEncoding());
    const std::vector<Row> expected = {{130, "Caisse", 1, 500, "CA"}, {140, "Autre", 2, 2, "AU"}};
    EXPECT_EQ(Rows(to), expected);
}

TEST(CPResourceSetStream, LaterVersionThrowsSixBeforeLoading) {
    for (const auto& encoding :
         {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPMacIntelEncoding())}) {
        MemoryResourceStorage storage;
        CompteSet set(storage, kType);
        Recorder recorder;
        set.AddListener(&recorder, true);
        const bool big = CPNeedByteSwapping(encoding);
        Input in(big ? Bytes({0, 0, 0, 2, 0, 0, 0, 0, 0, 0}) : Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        try {
            set.GetFrom(in.stream, encoding);
            ADD_FAILURE() << "no throw";
        } catch (short code) {
            EXPECT_EQ(code, 6);
        }
        EXPECT_TRUE(recorder.codes.empty());
    }
}

TEST(CPResourceSetStream, DamagedStreamsAreReportedWithLoadingClosed) {
    const std::string good = Bytes(
        {0, 0, 0, 22, 0, 130, 1, 'A', 0, 1, 0, 0, 1, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        std::string bytes;
        size_t recordsKept;
    };
    const Case cases[] = {
        {"count beyond the data", Bytes({0, 0, 0, 1, 0x75, 0x30, 0, 0, 0, 14}), 0},
        {"no header", Bytes({0, 0, 0, 1, 0, 1}), 0},
        {"size beyond the data", Bytes({0, 0, 0, 1, 0, 1, 0, 0, 0, 14, 0x7F, 0xFF, 0xFF, 0xFF, 0, 130, 0}),
         0},
        {"size of -1", Bytes({0, 0, 0, 1, 0, 1, 0, 0, 0, 14, 0xFF, 0xFF, 0xFF, 0xFF, 0, 130, 0}), 0},
        {"name cut", Bytes({0, 0, 0, 1, 0, 1, 0, 0, 0, 14, 0, 0, 0, 0, 0, 130, 200, 'A', 'B'}), 0},
        {"second entry cut", Bytes({0, 0, 0, 1, 0, 2, 0, 0, 0, 14}) + good + good.substr(0, 12), 1},
    };
    for (const Case& c : cases) {
        MemoryResourceStorage storage;
        CompteSet set(storage, kType);
        Recorder recorder;
        set.AddListener(&recorder, true);
        Input in(c.bytes);
        try {
            set.GetFrom(in.stream, CPMacPowerPCEncoding());
            ADD_FAILURE() << c.what << ": no throw";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kEofErr) << c.what;
        }
        EXPECT_EQ(size_t(set.GetResourcesCount()), c.recordsKept) << c.what;
        ASSERT_FALSE(recorder.codes.empty()) << c.what;
        EXPECT_EQ(recorder.codes.front(), kCPStartLoading) << c.what;
        EXPECT_EQ(recorder.codes.back(), kCPEndLoading) << c.what;
    }
}

TEST(CPResourceSetStream, WriteFailuresAreReported) {
    MemoryResourceStorage storage;
    CompteSet set(storage, kType);
    FillSample(set);
    set.SetDirty(false);
    std::vector<char> room(30);
    CPPtrStream small(room.data(), uint32_t(room.size()));
    try {
        set.PutTo(small, CPMacPowerPCEncoding());
        ADD_FAILURE() << "no throw";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kDskFulErr);
    }
    EXPECT_TRUE(set.IsDirty());
}

TEST(CPResourceSetStream, CopyByStreamKeepsIdsAndTargetOthers) {
    MemoryResourceStorage source{CPMacPowerPCEncoding()}, target{CPMacPowerPCEncoding()};
    CompteSet from(source, kType), to(target, kType);
    FillSample(from);
    Add(to, 128, "Vieux nom", MakeCompte(7, 7, "VN"));
    Add(to, 200, "Reste", MakeCompte(3, 3, "RE"));
    Recorder recorder;
    to.AddListener(&recorder, true);
    from.CopyResources(to);
    std::map<short, Row> got;
    for (const Row& r : Rows(to))
        got[r.id] = r;
    for (const Row& r : Rows(from))
        EXPECT_EQ(got[r.id], r);
    EXPECT_EQ(got[200], (Row{200, "Reste", 3, 3, "RE"}));
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(recorder.codes.front(), kCPStartLoading);
    EXPECT_EQ(recorder.codes.back(), kCPEndLoading);
}

TEST(CPResourceSetStream, CopyByNameFollowsTheFlags) {
    struct Case {
        bool duplicate, replace;
        std::vector<std::pair<std::string, int32_t>> expected; // name, limit, in store order
    };
    const Case cases[] = {
        {true, false, {{"Loyer", 1}, {"Loyer 1", 2}, {"Eau", 3}}},
        {true, true, {{"Loyer", 1}, {"Loyer 1", 2}, {"Eau", 3}}},
        {false, true, {{"Loyer", 2}, {"Eau", 3}}},
        {false, false, {{"Loyer", 1}, {"Eau", 3}}},
    };
    for (const Case& c : cases) {
        MemoryResourceStorage source, target;
        CompteSet from(source, kType), to(target, kType);
        Add(to, 300, "Loyer", MakeCompte(0, 1, ""));
        Add(from, 300, "Loyer", MakeCompte(0, 2, ""));
        Add(from, 301, "Eau", MakeCompte(0, 3, ""));
        from.CopyResourcesByName(to, c.duplicate, c.replace);
        std::vector<std::pair<std::string, int32_t>> got;
        for (const Row& r : Rows(to)) {
            got.emplace_back(r.name, r.limit);
            // Ids of the source are never carried over.
            if (r.name != "Loyer") {
                EXPECT_NE(r.id, 301);
            }
        }
        EXPECT_EQ(got, c.expected) << c.duplicate << c.replace;
    }
}

TEST(CPResourceSetStream, CopyByNameLetsTargetFailuresThrough) {
    MemoryResourceStorage source, store;
    FailingResourceStorage target(store);
    CompteSet from(source, kType), to(target, kType);
    Add(from, 128, "A", MakeCompte(0, 1, ""));
    Add(from, 129, "B", MakeCompte(0, 2, ""));
    Add(to, 128, "A", MakeCompte(0, 9, ""));
    target.failWrites = true;
    EXPECT_THROW(from.CopyResourcesByName(to, false, true), CPException);
    EXPECT_THROW(from.CopyResourcesByName(to, false, false), CPException); // "B" is new
    EXPECT_EQ(Rows(to), (std::vector<Row>{{128, "A", 0, 9, ""}}));
}

namespace {

struct TextFixture {
    MemoryResourceStorage storage;
    CompteSet set{storage, kType};
    CompteStructure structure{&set};
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope{ui};
};

// Columns: name, code, kind, an empty column, limit.
CPImExStructure FullLayout(const CPDataStructure& d, bool names) {
    return CPImExStructure(&d, {1, 4, 2, 0, 3, 5}, names);
}

std::string Export(CompteSet& set, const CPDataStructure& d, const CPImExStructure& layout, bool csv) {
    CPHandleStream out;
    if (csv) {
        CPCSVStream fields(out, ';', true);
        set.ExportResources(fields, d, layout);
    } else {
        CPTabCrStream fields(out);
        set.ExportResources(fields, d, layout);
    }
    return Contents(out);
}

void Import(CompteSet& set, const CPDataStructure& d, const CPImExStructure& layout, const std::string& text,
            bool csv, bool replace = true, bool ask = false) {
    CPHandleStream in;
    in.WriteData(text.data(), int32_t(text.size()));
    if (csv) {
        CPCSVStream fields(in, ';', true);
        set.ImportResources(fields, d, layout, replace, ask);
    } else {
        CPTabCrStream fields(in);
        set.ImportResources(fields, d, layout, replace, ask);
    }
}

} // namespace

TEST(CPResourceSetText, ExportWritesHeaderAndOneLinePerRecord) {
    TextFixture f;
    Add(f.set, 130, "Caisse", MakeCompte(1, 500, "CA"));
    Add(f.set, 128, "Banque", MakeCompte(-2, 7, "B;Q"));
    const CPImExStructure layout = FullLayout(f.structure, true);
    EXPECT_EQ(Export(f.set, f.structure, layout, false), "Nom\tCode\tGenre\t\tPlafond\tTaux\r\n"
                                                         "Caisse\tCA\t1\t\t500\t2,50\r\n"
                                                         "Banque\tB;Q\t-2\t\t7\t2,50\r\n");
    EXPECT_EQ(Export(f.set, f.structure, layout, true),
              "\"Nom\";\"Code\";\"Genre\";\"\";\"Plafond\";\"Taux\"\r\n"
              "\"Caisse\";\"CA\";\"1\";\"\";\"500\";\"2,50\"\r\n"
              "\"Banque\";\"B;Q\";\"-2\";\"\";\"7\";\"2,50\"\r\n");
    const auto titles = f.ui.Of(PlatformRequestKind::ProgressBegin);
    ASSERT_EQ(titles.size(), 2u);
    CPString title{269, 1};
    Str255 setName = {};
    CPStrInsertVar(title, 1, f.set.GetResourceSetName(setName));
    EXPECT_EQ(titles[0].message.text, Text(title));
    EXPECT_NE(titles[0].message.text.find("Exportation"), std::string::npos);
    const auto values = f.ui.Of(PlatformRequestKind::ProgressValue);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back().value, 100);
}

TEST(CPResourceSetText, ExportThenImportRoundTripsByName) {
    for (bool csv : {false, true}) {
        for (bool names : {false, true}) {
            TextFixture f;
            FillSample(f.set);
            const CPImExStructure layout = FullLayout(f.structure, names);
            const std::string text = Export(f.set, f.structure, layout, csv);

            MemoryResourceStorage storage{CPMacPowerPCEncoding()};
            CompteSet target(storage, kType);
            CompteStructure structure(&target);
            const CPImExStructure targetLayout = FullLayout(structure, names);
            Import(target, structure, targetLayout, text, csv);
            std::vector<Row> want = Rows(f.set), got = Rows(target);
            ASSERT_EQ(got.size(), want.size()) << csv << names << "\n" << text;
            for (size_t i = 0; i < got.size(); ++i) {
                got[i].id = want[i].id; // new ids in the target
                EXPECT_EQ(got[i], want[i]) << csv << names;
            }
            EXPECT_TRUE(f.ui.Of(PlatformRequestKind::Alert).empty());
        }
    }
}

TEST(CPResourceSetText, NewLinesAddZeroedRecordsAndExistingOnesNeedReplace) {
    TextFixture f;
    Add(f.set, 130, "Caisse", MakeCompte(1, 500, "CA"));
    // Only the name and code columns: the other fields of a new record are zero.
    const CPImExStructure layout(&f.structure, {4, 1}, true);
    const std::string text = "Code\tNom\r\nXX\tCaisse\r\nNV\tNouveau\r\n";
    Import(f.set, f.structure, layout, text, false, /*replace*/ false);
    std::vector<Row> rows = Rows(f.set);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{130, "Caisse", 1, 500, "CA"}));
    EXPECT_EQ(rows[1].name, "Nouveau");
    EXPECT_EQ(rows[1].code, "NV");
    EXPECT_EQ(rows[1].kind, 0);
    EXPECT_EQ(rows[1].limit, 0);
    EXPECT_EQ(rows[1].rate, 0.0);

    Import(f.set, f.structure, layout, text, false, /*replace*/ true);
    rows = Rows(f.set);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, "XX");
    EXPECT_TRUE(f.ui.Of(PlatformRequestKind::YesNo).empty());
}

TEST(CPResourceSetText, AskingOnceDecidesForTheWholeImport) {
    for (bool answer : {false, true}) {
        TextFixture f;
        Add(f.set, 130, "A", MakeCompte(1, 1, "a"));
        Add(f.set, 131, "B", MakeCompte(2, 2, "b"));
        f.ui.yesNoAnswers = {answer};
        const CPImExStructure layout(&f.structure, {1, 4}, false);
        Import(f.set, f.structure, layout, "A\tx\r\nB\ty\r\nC\tz\r\n", false, true, /*ask*/ true);
        const auto asked = f.ui.Of(PlatformRequestKind::YesNo);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message.listId, 269);
        EXPECT_EQ(asked[0].message.index, 4);
        const std::vector<Row> rows = Rows(f.set);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].code, answer ? "x" : "a");
        EXPECT_EQ(rows[1].code, answer ? "y" : "b");
        EXPECT_EQ(rows[2].code, "z");
    }
}

TEST(CPResourceSetText, BadFieldAlertsAndTheRestOfTheLineIsRead) {
    TextFixture f;
    const CPImExStructure layout(&f.structure, {1, 5, 4}, false);
    Import(f.set, f.structure, layout, "Caisse\tbeaucoup\tCA\r\n", false);
    const std::vector<Row> rows = Rows(f.set);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].code, "CA");
    EXPECT_EQ(rows[0].rate, 0.0);
    const auto alerts = f.ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 258);
    EXPECT_EQ(alerts[0].message.index, 7);
    EXPECT_NE(alerts[0].message.text.find("beaucoup"), std::string::npos);
    EXPECT_NE(alerts[0].message.text.find("Taux"), std::string::npos);
}

TEST(CPResourceSetText, MissingNameColumnAlertsAndChangesNothing) {
    struct Case {
        std::vector<int16_t> columns;
        std::string text;
    };
    const Case cases[] = {
        {{4, 2}, "XX\t1\r\n"},    // no name column
        {{4, 1}, "XX\r\nYY\r\n"}, // the lines stop before it
    };
    for (const Case& c : cases) {
        TextFixture f;
        Add(f.set, 130, "Caisse", MakeCompte(1, 500, "CA"));
        const CPImExStructure layout(&f.structure, c.columns, false);
        Import(f.set, f.structure, layout, c.text, false);
        EXPECT_EQ(Rows(f.set), (std::vector<Row>{{130, "Caisse", 1, 500, "CA"}}));
        const auto alerts = f.ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.index, 8);
        EXPECT_NE(alerts[0].message.text.find("Nom"), std::string::npos);
        EXPECT_TRUE(f.ui.Of(PlatformRequestKind::ProgressBegin).empty());
    }
}

TEST(CPResourceSetText, ImportByPositionUpdatesExistingRecordsOnly) {
    for (bool csv : {false, true}) {
        MemoryResourceStorage storage;
        PositionSet set(storage, kType);
        CompteStructure structure(&set);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        Add(set, 130, "A", MakeCompte(1, 1, "a"));
        Add(set, 131, "B", MakeCompte(2, 2, "b"));
        const CPImExStructure layout(&structure, {1, 4}, true);
        const std::string text =
            csv ? "\"Nom\";\"Code\"\r\n\"Un\";\"x\"\r\n\"Deux\";\"y\"\r\n\"Trois\";\"z\"\r\n"
                : "Nom\tCode\r\nUn\tx\r\nDeux\ty\r\nTrois\tz\r\n";
        Import(set, structure, layout, text, csv);
        const std::vector<Row> expected = {{130, "Un", 1, 1, "x"}, {131, "Deux", 2, 2, "y"}};
        EXPECT_EQ(Rows(set), expected) << csv;
    }
}

namespace {

// Counts what is read, so that a walk that starts again from the top shows.
class CountingStream : public CPHandleStream {
public:
    void ReadData(void* buffer, int32_t* count) override {
        bytesRead += *count;
        CPHandleStream::ReadData(buffer, count);
    }
    using CPHandleStream::ReadData;
    int64_t bytesRead = 0;
};

// Bytes read to import `lines` lines (after a header) into an empty set or one
// that already holds as many records, by name or by position.
int64_t BytesReadByImport(int lines, bool csv, bool byPosition) {
    MemoryResourceStorage storage;
    CompteSet byName(storage, kType);
    PositionSet positions(storage, kType);
    CompteSet& set = byPosition ? positions : byName;
    CompteStructure structure(&set);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    std::string text = csv ? "\"Nom\";\"Code\";\"Genre\"\r\n" : "Nom\tCode\tGenre\r\n";
    for (int n = 0; n < lines; ++n) {
        if (byPosition) Add(set, short(128 + n), ("P" + std::to_string(n)).c_str(), MakeCompte(0, 0, ""));
        const std::string name = "L" + std::to_string(n);
        text += csv ? "\"" + name + "\";\"c\";\"" + std::to_string(n % 7) + "\"\r\n"
                    : name + "\tc\t" + std::to_string(n % 7) + "\r\n";
    }
    CountingStream in;
    in.WriteData(text.data(), int32_t(text.size()));
    const CPImExStructure layout(&structure, {1, 4, 2}, true);
    if (csv) {
        CPCSVStream fields(in, ';', true);
        set.ImportResources(fields, structure, layout, true, false);
    } else {
        CPTabCrStream fields(in);
        set.ImportResources(fields, structure, layout, true, false);
    }
    // The import did its work: the last line is in.
    const short last = set.GetNthResource(short(lines), true);
    Str255 name = {};
    set.GetResourceName(last, name);
    EXPECT_EQ(Text(name), "L" + std::to_string(lines - 1));
    Compte c;
    set.GetResource(last, &c);
    EXPECT_EQ(c.kind, (lines - 1) % 7);
    return in.bytesRead;
}

} // namespace

TEST(CPResourceSetText, ImportReadsTheDataOnce) {
    // Twice the lines costs about twice the reading, not four times.
    for (bool csv : {false, true}) {
        for (bool byPosition : {false, true}) {
            const int64_t small = BytesReadByImport(300, csv, byPosition);
            const int64_t large = BytesReadByImport(600, csv, byPosition);
            EXPECT_LT(large, small * 5 / 2) << csv << byPosition;
        }
    }
}

TEST(CPResourceSetText, LinesLongerOrShorterThanTheFirstImportAlike) {
    // The field count comes from the first line: longer lines are read as far as it
    // and the next line still starts where it should; shorter ones fill what they have.
    for (bool csv : {false, true}) {
        TextFixture f;
        const CPImExStructure layout(&f.structure, {1, 4, 2}, false);
        std::string longField(400, 'x');
        const std::string text =
            csv ? "\"A\";\"a\";\"1\"\r\n\"B\";\"b\";\"2\";\"extra\";\"" + longField +
                      "\"\r\n\"C\"\r\n\r\n\"D\";\"d;\r\n\";\"4\"\n\"E\";\"e\";\"5\""
                : "A\ta\t1\r\nB\tb\t2\textra\t" + longField + "\r\nC\r\n\r\nD\td\t4\nE\te\t5";
        Import(f.set, f.structure, layout, text, csv);
        std::vector<std::string> got;
        for (const Row& r : Rows(f.set))
            got.push_back(r.name + "/" + r.code + "/" + std::to_string(r.kind));
        const std::vector<std::string> want = {
            "A/a/1", "B/b/2", "C//0", "//0", csv ? "D/d;\r\n/4" : "D/d/4", "E/e/5"};
        EXPECT_EQ(got, want) << csv;
    }
}
