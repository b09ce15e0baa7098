// Check and salvage of a damaged account file's data fork, and the new file's name.
#include "account/VUV3Compte.h"
#include "account/VUV3CompteReader.h"
#include "account/VUV3CompteRepair.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/ResourceFork.h"
#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kNow = 3900000000u;

struct V3RepairTest : ::testing::Test {
    V3RepairTest() : scoped(ui) {
        PlatformSetTestClock(kNow);
        source = folder.Spec("Compte");
        // Three operations; a history copy puts the first two in the history area.
        FSSpec plain = folder.Spec("Plain");
        {
            VUV3Compte compte(plain);
            compte.ICompte(true, false, true);
            for (int i = 1; i <= 3; ++i) {
                Operation op;
                op.libelle[0] = 1;
                op.libelle[1] = uint8_t('0' + i);
                op.montant = 10.0 * i;
                op.date = kNow - uint32_t(4 - i) * 86400 * 10;
                int32_t id = 0;
                compte.AddOperation(op, &id, false);
            }
            compte.CopyToFile(source, 0, kNow - 86400 * 10 - 1); // operations 1 and 2 before
        }
        bytes = folder.Read("Compte");
        // The blocks alone: the totals stream that closing appended is a case of its own.
        if (bytes.size() > 512u + 3 * 256) bytes.resize(512u + 3 * 256);
    }
    ~V3RepairTest() override { PlatformSetTestClock(std::nullopt); }

    std::string Salvage(const std::string& broken, bool& damaged, bool& ok) {
        folder.Write("Compte", broken);
        FSSpec made;
        EXPECT_TRUE(VUV3MakeRepairFile(source, made));
        target = made;
        unsigned char message[256] = {};
        ok = VUV3RepairCompteData(source, true, made, damaged, message);
        return Text(message);
    }

    TempFolder folder;
    FSSpec source, target;
    std::string bytes;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

std::string ReadFile(const FSSpec& spec) {
    std::ifstream in(PlatformSpecPath(spec), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Item(short index) {
    CPString text{kVUV3RepairStrings, index};
    return Text(text);
}

TEST_F(V3RepairTest, CheckNamesTheFirstFault) {
    ASSERT_EQ(bytes.size(), 512u + 3 * 256);
    struct Case {
        size_t at;
        char value;
        short item;
    } cases[] = {{18, 1, 67}, {512 + 256, 0, 69}, {512 + 4, 9, 72}};
    for (const Case& c : cases) {
        std::string broken = bytes;
        broken[c.at] = c.value;
        folder.Write("Compte", broken);
        bool damaged = false;
        unsigned char message[256] = {};
        EXPECT_FALSE(VUV3RepairCompteData(source, false, source, damaged, message)) << c.item;
        EXPECT_EQ(Text(message), Item(c.item));
    }
    folder.Write("Compte", bytes + std::string("\xA5\xB1\xC9\x1D\x04", 5));
    bool damaged = false;
    unsigned char message[256] = {};
    EXPECT_TRUE(VUV3RepairCompteData(source, false, source, damaged, message)) << "a trailing stream is no fault";
}

TEST_F(V3RepairTest, SalvageDropsDamagedBlocksAndKeepsHistoryBeforeTheLiveOnes) {
    std::string broken = bytes;
    broken[512] = 0;              // first history block
    bool damaged = false, ok = false;
    EXPECT_EQ(Salvage(broken, damaged, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(damaged);
    const std::string out = ReadFile(target);
    ASSERT_EQ(out.size(), 512u + 2 * 256);
    // H was 512; one history block went, so H is 256 and the live block stays live.
    EXPECT_EQ(uint8_t(out[356 + 2]), 1);
    EXPECT_EQ(uint8_t(out[356 + 3]), 0);
    VUV3Compte opened(target); // with the empty fork the new file was made with
    try {
        opened.ICompte(false, false, true);
    } catch (const CPException& e) {
        FAIL() << "opening the salvage: " << e.GetError() << " " << Text(e.GetErrorStr());
    }
    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(opened.GetFirstOperation(op, id));
    EXPECT_EQ(Text(op.libelle), "3");
    EXPECT_FALSE(opened.GetNextOperation(op, id));
}

TEST_F(V3RepairTest, SalvageOfAnUnknownVersionKeepsEveryBlockUnderAnEmptyHeader) {
    std::string broken = bytes;
    broken[18] = 1;
    broken[512 + 2 * 256 + 4] = 7; // and a live block of unknown kind
    bool damaged = false, ok = false;
    Salvage(broken, damaged, ok);
    EXPECT_TRUE(ok);
    const std::string out = ReadFile(target);
    ASSERT_EQ(out.size(), 512u + 2 * 256);
    EXPECT_EQ(out.substr(0, 512), std::string(512, '\0'));
    EXPECT_EQ(out.substr(512), bytes.substr(512, 512));
}

TEST_F(V3RepairTest, NewFileNameIsCutAndNeverReplacesAnEarlierSalvage) {
    const std::string suffix = Item(kVUV3RepairSuffixIndex);
    FSSpec longName = folder.Spec("Compte joint de la famille Dupont");
    FSSpec first, second;
    ASSERT_TRUE(VUV3MakeRepairFile(longName, first));
    EXPECT_EQ(Text(first.name), "Compte joint de la famil" + suffix);
    std::ofstream(PlatformSpecPath(first), std::ios::binary) << "travail de l'utilisateur";
    ASSERT_TRUE(VUV3MakeRepairFile(longName, second));
    EXPECT_EQ(Text(second.name), "Compte joint de la famil" + suffix + " 2");
    EXPECT_EQ(ReadFile(first), "travail de l'utilisateur");
}


TEST_F(V3RepairTest, ReaderReturnsHistoryAndLiveOperationsNeverTheStream) {
    folder.Write("Compte", bytes + std::string("\xA5\xB1\xC9\x1D\x04", 5) + std::string(300, '\x02'));
    VUV3CompteReader reader(source);
    std::string labels;
    Operation op;
    int32_t id = 0;
    for (bool more = reader.GetFirstOperation(&op, &id); more; more = reader.GetNextOperation(&op, &id))
        labels += Text(op.libelle);
    EXPECT_EQ(labels, "123");
    MontantSet sums;
    reader.GetSumValues(&sums);
    EXPECT_EQ(sums.engage, 30.0) << "the live operation alone";
    EXPECT_EQ(reader.GetDevise(), 0u);
}


TEST_F(V3RepairTest, DamagedResourceForkIsCheckedThenSalvaged) {
    const std::string longName = "Réglages du compte courant de la famille";
    PlatformResourceFork fork;
    fork.Put({CPFourCC('C', 'A', 'T', 'E'), 3, 0, true, "Loyer", std::string(38, '\x01')});
    fork.Put({CPFourCC('P', 'R', 'E', 'F'), 901, 0, true, longName, std::string(14, '\0')});
    fork.Put({CPFourCC('M', 'O', 'D', 'E'), 2, 0, false, "", std::string(98, '\x02')});
    const std::string sound = fork.Serialize();
    auto patched = [&](const std::function<void(std::string&)>& patch) {
        std::string b = sound;
        patch(b);
        return b;
    };
    const size_t map = size_t(uint8_t(sound[4])) << 24 | size_t(uint8_t(sound[5])) << 16 |
                       size_t(uint8_t(sound[6])) << 8 | uint8_t(sound[7]);
    const size_t names = map + (size_t(uint8_t(sound[map + 26])) << 8 | uint8_t(sound[map + 27]));
    // "Loyer" comes first in the name list, then the long name.
    const size_t longAt = names + 1 + 5;
    ASSERT_EQ(uint8_t(sound[longAt]), longName.size());
    struct Case {
        std::string bytes;
        short item;
        std::string salvagedName;
    } cases[] = {
        {patched([](std::string& b) { b[3] = char(260 - 256); }), 36, longName},
        {patched([&](std::string& b) { b[longAt] = char(200); }), 51, longName.substr(0, 32)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(PlatformWriteResourceForkBytes(source, c.bytes), kNoErr);
        bool damaged = false;
        unsigned char message[256] = {};
        EXPECT_FALSE(VUV3RepairCompteResources(source, false, source, damaged, message)) << c.item;
        EXPECT_EQ(Text(message), Item(c.item));

        FSSpec made;
        ASSERT_TRUE(VUV3MakeRepairFile(source, made));
        EXPECT_FALSE(VUV3RepairCompteResources(source, true, made, damaged, message));
        EXPECT_TRUE(damaged);
        std::string out;
        ASSERT_EQ(PlatformReadResourceForkBytes(made, &out), kNoErr);
        PlatformResourceFork salvaged;
        int16_t error = 0;
        ASSERT_TRUE(PlatformResourceFork::Parse(out, salvaged, error));
        ASSERT_EQ(salvaged.resources.size(), 3u) << c.item;
        const PlatformResource* pref = salvaged.Find(CPFourCC('P', 'R', 'E', 'F'), 901);
        ASSERT_NE(pref, nullptr);
        EXPECT_EQ(pref->name, c.salvagedName);
        EXPECT_EQ(salvaged.Find(CPFourCC('C', 'A', 'T', 'E'), 3)->data, std::string(38, '\x01'));
    }
    ASSERT_EQ(PlatformWriteResourceForkBytes(source, sound), kNoErr);
    bool damaged = true;
    unsigned char message[256] = {};
    EXPECT_TRUE(VUV3RepairCompteResources(source, false, source, damaged, message));
    EXPECT_FALSE(damaged);
}

} // namespace

