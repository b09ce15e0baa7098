#include "core/CPDataStructure.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "platform/Clock.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

#pragma pack(push, 2)
struct PosteRecord {
    int16_t kind;
    unsigned char code[8];
    double budget;
};
#pragma pack(pop)
static_assert(sizeof(PosteRecord) == 18);

constexpr uint32_t kPosteType = CPFourCC("POST");

// Property 1 is the name; the others are fields of the record in the set.
class PosteStructure : public CPResourceStructure {
public:
    explicit PosteStructure(CPResourceSet* set) : CPResourceStructure(4, set) {}

    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        const char* names[] = {"Genre", "Code", "Budget"};
        if (index < 2 || index > 4) return CPResourceStructure::GetPropertyName(index, name);
        return CPStrCopy(CPString(names[index - 2]), name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        switch (index) {
        case 2:
            code = CPFourCC("genr"), type = kCPShortProperty, offset = 0, size = 2;
            break;
        case 3:
            code = CPFourCC("code"), type = kCPPStrProperty, offset = 2, size = 8;
            break;
        case 4:
            code = CPFourCC("budg"), type = kCPNumProperty, offset = 10, size = 8;
            break;
        default:
            CPResourceStructure::GetPropertyInfos(index, code, type, offset, size);
        }
    }
};

PosteRecord MakePoste(int16_t kind, const char* code, double budget) {
    PosteRecord p{};
    p.kind = kind;
    p.code[0] = uint8_t(std::strlen(code));
    std::memcpy(p.code + 1, code, p.code[0]);
    p.budget = budget;
    return p;
}

struct Fixture {
    MemoryResourceStorage storage{CPMacPowerPCEncoding()};
    CPResourceSet set{storage, kPosteType, sizeof(PosteRecord)};
    PosteStructure structure{&set};

    void Add(short id, const char* name, const PosteRecord& p) {
        Pascal n(name);
        set.AddResource(id, n, &p, sizeof p, nullptr);
    }
    PosteRecord Get(short id) {
        PosteRecord p{};
        set.GetResource(id, &p, sizeof p);
        return p;
    }
    std::string Name(short id) {
        Str255 n;
        return Text(set.GetResourceName(id, n));
    }
};

std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

std::string FixtureFile(const std::string& name) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExportSet(Fixture& f, CPPlatform platform) {
    CPHandleStream out;
    CPXMD_ExportHeader(out, Pascal("KMBR"), Pascal("POSTES"), Pascal("1"), platform);
    int16_t depth = 1;
    CPXMD_ExportResourceSet(out, &depth, kPosteType, f.structure, platform);
    CPXMD_ExportFooter(out, platform);
    EXPECT_EQ(depth, 1);
    return Contents(out);
}

void FillSample(Fixture& f) {
    f.Add(7, "Loyer", MakePoste(2, "LOY", 850.0));
    f.Add(3, "Caf\x8E \"<TAB>\"", MakePoste(-1, "A\tB", 12.345));
    f.Add(12, "Imp\x99ts\r2026", MakePoste(0, "", -0.5));
}

class CPResourceStructureTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(CPGetDate(13, 12, 2026)); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
};

} // namespace

TEST_F(CPResourceStructureTest, PropertiesGoThroughTheSet) {
    Fixture f;
    FillSample(f);
    uint32_t code, type;
    int32_t offset, size;
    f.structure.GetPropertyInfos(1, code, type, offset, size);
    EXPECT_EQ(code, kCPNameProperty);
    EXPECT_EQ(type, kCPPStrProperty);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(size, 256);
    Str255 name;
    EXPECT_EQ(Text(f.structure.GetPropertyName(1, name)), "Nom");

    short id = 7;
    CPString text;
    f.structure.GetProperty(&id, 1, text);
    EXPECT_EQ(Text(text), "Loyer");
    f.structure.GetProperty(&id, 4, text);
    EXPECT_EQ(Text(text), "850,00");
    text = CPString("Loyer et charges");
    f.structure.SetProperty(&id, 1, text);
    text = CPString("900");
    f.structure.SetProperty(&id, 4, text);
    text = CPString("LOYERS ET CHARGES");
    f.structure.SetProperty(&id, 3, text);
    EXPECT_EQ(Text(text), "LOYERS "); // the field holds 7 characters
    EXPECT_EQ(f.Name(7), "Loyer et charges");
    EXPECT_EQ(+f.Get(7).budget, 900.0);
    EXPECT_EQ(+f.Get(7).kind, 2);

    short missing = 99;
    f.structure.GetProperty(&missing, 1, text);
    EXPECT_EQ(Text(text), "");
    f.structure.SetProperty(&missing, 4, text); // nothing to write into
    EXPECT_FALSE(f.set.ResourceExists(short(99)));
}

TEST_F(CPResourceStructureTest, RecordsOfASetByIdAndByName) {
    Fixture f;
    FillSample(f);
    CPString text;
    f.structure.GetProperty(f.set, 7, text);
    EXPECT_EQ(Text(text), "Loyer");
    f.structure.GetProperty(f.set, 8, text);
    EXPECT_EQ(Text(text), "");

    short id = -1;
    f.structure.SetProperty(f.set, Pascal("Loyer"), id, true, nullptr);
    EXPECT_EQ(id, 7);
    f.structure.SetProperty(f.set, Pascal(""), id, true, nullptr);
    EXPECT_EQ(id, 0);
    f.structure.SetProperty(f.set, Pascal("Nouveau poste"), id, false, nullptr);
    EXPECT_EQ(id, 0);
    const PosteRecord data = MakePoste(5, "NV", 1.0);
    f.structure.SetProperty(f.set, Pascal("Nouveau poste"), id, true, &data);
    ASSERT_NE(id, 0);
    EXPECT_EQ(f.Name(id), "Nouveau poste");
    EXPECT_EQ(+f.Get(id).kind, 5);
    EXPECT_EQ(f.set.GetResourcesCount(), 4);
}

TEST_F(CPResourceStructureTest, SetExportMatchesGoldenFilesInBothForms) {
    Fixture f;
    FillSample(f);
    EXPECT_EQ(ExportSet(f, kCPMacPlatform), FixtureFile("xmd/set_mac.xmd"));
    EXPECT_EQ(ExportSet(f, kCPWindowsPlatform), FixtureFile("xmd/set_win.xmd"));
}

TEST_F(CPResourceStructureTest, SetComesBackWholeFromBothForms) {
    for (CPPlatform platform : {kCPMacPlatform, kCPWindowsPlatform}) {
        Fixture source;
        FillSample(source);
        const std::string text = ExportSet(source, platform);

        Fixture target;
        target.Add(7, "Ancien loyer", MakePoste(9, "OLD", 1.0)); // replaced in place
        std::string bytes = text;
        CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
        CPPlatform read = kCPMacPlatform;
        ASSERT_TRUE(CPXMD_ImportHeader(in, nullptr, nullptr, nullptr, &read, nullptr));
        ASSERT_EQ(read, platform);
        Str255 tag, value;
        bool section = false, closing = false, end = false;
        ASSERT_TRUE(CPXMD_ImportLine(in, platform, tag, &section, &closing, value, &end));
        EXPECT_EQ(Text(tag), "POST");
        EXPECT_TRUE(CPXMD_ImportResourceSet(in, target.structure, platform, &end));
        EXPECT_FALSE(end);
        ASSERT_TRUE(CPXMD_ImportLine(in, platform, tag, &section, &closing, value, &end));
        EXPECT_TRUE(section && closing && Text(tag) == "POST");

        EXPECT_EQ(target.set.GetResourcesCount(), 3);
        for (short id : {7, 3, 12}) {
            EXPECT_EQ(target.Name(id), source.Name(id)) << platform;
            const PosteRecord a = source.Get(id), b = target.Get(id);
            EXPECT_EQ(+b.kind, +a.kind);
            EXPECT_EQ(Text(b.code), Text(a.code));
            EXPECT_EQ(+b.budget, CPArrondi(+a.budget, 2)); // amounts travel with 2 decimals
        }
    }
}

TEST_F(CPResourceStructureTest, SetReadingStopsOnDamage) {
    struct Case {
        const char* text;
        bool ok;
        short count; // records in the set afterwards
    };
    const Case cases[] = {
        // The count promises more than the data holds: reading ends with the data.
        {"<COUNT>30000</COUNT>\r<RESOURCE>\r<ID>4</ID>\r<DATA>\r<Nom>A</Nom>\r</DATA>\r</RESOURCE>\r", true,
         1},
        // Lines that cannot be read before a record are passed over.
        {"<COUNT>1</COUNT>\rbruit\r<RESOURCE>\r<ID>4</ID>\r<DATA>\r</DATA>\r</RESOURCE>\r", true, 1},
        {"<COUNT>1</COUNT>\r<RESOURCE>\r<DATA>\r</DATA>\r</RESOURCE>\r", false, 0},    // no id
        {"<COUNT>1</COUNT>\r<RESOURCE>\r<ID>0</ID>\r<DATA>\r</DATA>\r", false, 0},     // id 0
        {"<COUNT>1</COUNT>\r<RESOURCE>\r<ID>70000</ID>\r<DATA>\r</DATA>\r", false, 0}, // beyond 16 bits
        {"<COUNT>1</COUNT>\r<AUTRE>\r", false, 0},
        {"<COUNT>1</COUNT>\r<RESOURCE>\r<ID>4</ID>\r<DONNEES>\r", false, 1},
        {"<NOMBRE>1</NOMBRE>\r", false, 0},
        {"<COUNT>-3</COUNT>\r", true, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::string bytes = c.text;
        CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(CPXMD_ImportResourceSet(in, f.structure, kCPMacPlatform, nullptr), c.ok) << c.text;
        EXPECT_EQ(f.set.GetResourcesCount(), c.count) << c.text;
    }
}
