// The downloaded-data file: a file of every kind of record read, rewritten with the
// lines' flags and amounts and read again; damaged and unknown records kept; card
// lines removed from the card view going once they are old; cheque numbers and dates
// found in labels; the card sets following the account's modes.
#include "import/VUVCartesResourceSet.h"
#include "import/VUVInternetData.h"

#include "core/CPNumbers.h"
#include "platform/Clock.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint32_t kDay = 86400;

uint32_t Date(int year, int month, int day) {
    PlatformDateTime f{int16_t(year), int16_t(month), int16_t(day), 0, 0, 0, 0};
    return PlatformDateToSeconds(f);
}

std::string DateText(uint32_t date) {
    Str255 s;
    CPDateToStr(date, s);
    return Text(s);
}

std::string Amount(double v) {
    Str255 s;
    MacNumToStr(v, s, 2, false);
    return Text(s);
}

const uint32_t kNow = Date(2026, 6, 15) + 12 * 3600;
const uint32_t kToday = Date(2026, 6, 15);

std::string Rec(const std::string& tag, uint32_t date, const std::string& label, double amount,
                const std::string& number, const std::string& memo) {
    return tag + "\t" + DateText(date) + "\t" + label + "\t" + Amount(amount) + "\t" + number + "\t" + memo + "\r";
}

// The lines of a reading by label.
std::map<std::string, VUVInternetDataItem> ByLabel(const VUVInternetDataContent& content) {
    std::map<std::string, VUVInternetDataItem> lines;
    for (const auto& line : content.lines) lines[Text(line.libelle)] = line;
    return lines;
}

std::string Rewrite(const std::string& bytes, const std::vector<VUVInternetDataItem>& lines,
                    std::unordered_map<uint32_t, uint32_t>* moved = nullptr) {
    return VUVRewriteInternetData(
        bytes,
        [&](uint32_t pos) -> const VUVInternetDataItem* {
            for (const auto& line : lines)
                if (line.filePos == pos) return &line;
            return nullptr;
        },
        VUVInternetDataFormat(), moved);
}

TEST(InternetDataFile, EveryKindOfRecordReadRewrittenAndReadAgain) {
    const std::string damaged = "OPER\t" + DateText(kToday) + "\tcut short\r";
    const std::string unknown = "XTRA\tkept\tas it is\r";
    const std::string bytes =
        "SOLD\t" + DateText(kToday) + "\t" + Amount(1234.5) + "\r" +
        "DLOS\t" + DateText(kToday) + "\t" + Amount(1) + "\r" + "SOLD\tpas une date\t1\r" +
        Rec("REPO", kToday - 3 * kDay, "(Loyer)", -500, "", "") +
        Rec("OPER", kToday - 2 * kDay, "CHEQUE 12345678", -42.1, "", "memo") +
        Rec("BCCE", kToday - 59 * kDay, "({Carrefour})", -20, "[4970]", "") +
        Rec("ECCB", kToday - 61 * kDay, "Vieux", -5, "[4970]", "") +
        Rec("ECCB", kToday + kDay, "Demain", -7, "[4970]", "") +
        Rec("OPER", kToday - kDay, "(X)", -1, "", "") +
        Rec("OPER", kToday - kDay, "Y", -2, "", "") +
        damaged + unknown + "\r" +
        Rec("OPER", kToday, "(Parenthèse) ouverte", 3, "", "");

    VUVInternetDataContent content;
    VUVReadInternetData(bytes, kNow, content);
    EXPECT_TRUE(content.hasSolde);
    EXPECT_DOUBLE_EQ(content.solde, 1234.5);
    EXPECT_EQ(content.skipped, 4u); // the damaged records, the unknown one, the empty one
    auto lines = ByLabel(content);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines["Loyer"].kind, kVUVDataOperation);
    EXPECT_TRUE(lines["Loyer"].forgotten);
    EXPECT_EQ(Text(lines["CHEQUE 12345678"].numero), "2345678");
    const auto& carrefour = lines["Carrefour"];
    EXPECT_EQ(carrefour.kind, kVUVDataCarte);
    EXPECT_TRUE(carrefour.forgotten && carrefour.added && carrefour.removedFromCard);
    EXPECT_FALSE(carrefour.deleted);
    EXPECT_EQ(Text(carrefour.numero), "4970");
    EXPECT_TRUE(lines["Vieux"].deleted);
    EXPECT_FALSE(lines["Demain"].deleted); // dated after now: not old
    EXPECT_TRUE(lines["X"].forgotten);
    EXPECT_FALSE(lines["(Parenthèse) ouverte"].forgotten);
    // All lines by date, then by place in the file.
    for (size_t i = 1; i < content.lines.size(); ++i)
        EXPECT_LT(VUVCompareData(content.lines[i - 1], content.lines[i]), 0);

    // Flags and an amount changed in memory.
    std::vector<VUVInternetDataItem> changed = content.lines.Unpacked();
    for (auto& line : changed) {
        const std::string label = Text(line.libelle);
        if (label == "Loyer") line.forgotten = false;
        if (label == "Y") line.forgotten = true;
        if (label == "Carrefour") line.added = false;
        if (label == "Demain") line.removedFromCard = false;
        if (label == "CHEQUE 12345678") line.montant = 42.1;
        if (label == "(Parenthèse) ouverte") line.forgotten = true;
    }
    std::unordered_map<uint32_t, uint32_t> moved;
    const std::string rewritten = Rewrite(bytes, changed, &moved);
    EXPECT_EQ(rewritten.find("SOLD\t" + DateText(kToday)), std::string::npos);
    EXPECT_EQ(rewritten.find("DLOS"), std::string::npos);
    EXPECT_NE(rewritten.find("SOLD\tpas une date\t1\r"), std::string::npos);
    EXPECT_EQ(rewritten.find("REPO"), std::string::npos);
    EXPECT_EQ(rewritten.find("BCCE"), std::string::npos);
    EXPECT_EQ(rewritten.find("Vieux"), std::string::npos);
    EXPECT_NE(rewritten.find(damaged), std::string::npos);
    EXPECT_NE(rewritten.find(unknown + "\r"), std::string::npos);
    EXPECT_NE(rewritten.find("\t(Carrefour)\t"), std::string::npos);
    EXPECT_NE(rewritten.find("\t\tmemo\r"), std::string::npos); // the number found stays in memory

    VUVInternetDataContent again;
    VUVReadInternetData(rewritten, kNow, again);
    EXPECT_EQ(again.skipped, 4u);
    EXPECT_FALSE(again.hasSolde);
    auto reread = ByLabel(again);
    ASSERT_EQ(reread.size(), 7u);
    EXPECT_FALSE(reread["Loyer"].forgotten);
    EXPECT_TRUE(reread["Y"].forgotten); // one character, wrapped all the same
    EXPECT_TRUE(reread["X"].forgotten);
    EXPECT_TRUE(reread["Carrefour"].forgotten);
    EXPECT_FALSE(reread["Carrefour"].added);
    EXPECT_TRUE(reread["Carrefour"].removedFromCard);
    EXPECT_FALSE(reread["Demain"].removedFromCard);
    EXPECT_DOUBLE_EQ(reread["CHEQUE 12345678"].montant, 42.1);
    EXPECT_TRUE(reread["(Parenthèse) ouverte"].forgotten);
    // Every line kept is found again at the place the rewrite gave it.
    for (const auto& line : content.lines) {
        if (line.deleted) continue;
        ASSERT_TRUE(moved.count(line.filePos));
        bool found = false;
        for (const auto& l : again.lines) found |= l.filePos == moved[line.filePos];
        EXPECT_TRUE(found) << Text(line.libelle);
    }
    // Rewriting what was just written, unchanged, gives the same bytes.
    EXPECT_EQ(Rewrite(rewritten, again.lines.Unpacked()), rewritten);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data file kept in the tree (markers, braces inside parentheses, card lines 59 and
// 61 days old and of tomorrow, one-character labels, a damaged record, Mac Roman
// text) read, changed in memory, rewritten against the golden bytes and read again.
TEST(InternetDataFile, AGoldenFileReadRewrittenAndReadAgain) {
    const std::string bytes = ReadFile(std::string(KAMBRIO_FIXTURES_DIR) + "/import/donnees/donnees.txt");
    ASSERT_FALSE(bytes.empty());
    VUVInternetDataContent content;
    VUVReadInternetData(bytes, kNow, content);
    EXPECT_TRUE(content.hasSolde);
    EXPECT_DOUBLE_EQ(content.solde, 1234.5);
    EXPECT_EQ(content.soldeDate, kToday);
    EXPECT_EQ(content.skipped, 2u); // the damaged record and the unknown one
    auto lines = ByLabel(content);
    const struct {
        const char* label;
        uint32_t kind;
        bool forgotten, added, removed, deleted;
        const char* numero;
    } read[] = {
        {"Loyer juin", kVUVDataOperation, true, false, false, false, ""},
        {"CHEQUE 12345678", kVUVDataOperation, false, false, false, false, "2345678"},
        {"{Outil} (bis)", kVUVDataOperation, true, false, false, false, "0001234"}, // braces only on cards
        {"Carrefour", kVUVDataCarte, true, true, true, false, "497012"},             // 59 days old
        {"Vieille ligne", kVUVDataCarte, false, false, true, true, "497012"},        // 61 days old
        {"Demain", kVUVDataCarte, false, false, true, false, "497012"},
        {"Fnac", kVUVDataCarte, false, true, false, false, "497012"},
        {"X", kVUVDataOperation, false, false, false, false, ""},
        {"Y", kVUVDataOperation, true, false, false, false, ""},
        {"Z", kVUVDataCarte, false, true, false, false, "497012"},
        {"Pr\x8El\x8Evement", kVUVDataOperation, false, false, false, false, ""},
    };
    ASSERT_EQ(lines.size(), std::size(read));
    for (const auto& c : read) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(lines.count(c.label));
        const auto& line = lines[c.label];
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.forgotten, c.forgotten);
        EXPECT_EQ(line.added, c.added);
        EXPECT_EQ(line.removedFromCard, c.removed);
        EXPECT_EQ(line.deleted, c.deleted);
        EXPECT_EQ(Text(line.numero), c.numero);
    }
    // Amounts with the decimal comma the program writes, or a point.
    EXPECT_DOUBLE_EQ(lines["Loyer juin"].montant, -500);
    EXPECT_DOUBLE_EQ(lines["CHEQUE 12345678"].montant, -42.1);

    // What the user did meanwhile: flags put on and taken off, one-character labels
    // included, and an amount corrected.
    std::vector<VUVInternetDataItem> changed = content.lines.Unpacked();
    for (auto& line : changed) {
        const std::string label = Text(line.libelle);
        if (label == "Loyer juin") line.forgotten = false;
        if (label == "X") line.forgotten = true;
        if (label == "Y") line.forgotten = false;
        if (label == "Z") line.added = false, line.forgotten = true;
        if (label == "Fnac") line.forgotten = true;
        if (label == "Demain") line.removedFromCard = false;
        if (label == "Pr\x8El\x8Evement") line.montant = -61.3;
    }
    const std::string rewritten = Rewrite(bytes, changed);
    const std::string golden = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/import/donnees-reecrites.txt";
    const bool same = rewritten == ReadFile(golden);
    const std::string out = std::string(KAMBRIO_BINARY_DIR) + "/golden-output/import";
    if (!same || std::getenv("KAMBRIO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(out);
        std::ofstream(out + "/donnees-reecrites.txt", std::ios::binary) << rewritten;
    }
    EXPECT_TRUE(same) << "see " << out << "/donnees-reecrites.txt";

    // Read again, every line kept has the flags and amount it had in memory.
    VUVInternetDataContent again;
    VUVReadInternetData(rewritten, kNow, again);
    EXPECT_FALSE(again.hasSolde);
    EXPECT_EQ(again.skipped, 2u);
    auto reread = ByLabel(again);
    EXPECT_EQ(reread.size(), std::size(read) - 1);
    EXPECT_FALSE(reread.count("Vieille ligne"));
    for (const auto& line : changed) {
        if (line.deleted) continue;
        const std::string label = Text(line.libelle);
        SCOPED_TRACE(label);
        ASSERT_TRUE(reread.count(label));
        const auto& now = reread[label];
        EXPECT_EQ(now.forgotten, line.forgotten);
        EXPECT_EQ(now.added, line.added);
        EXPECT_EQ(now.removedFromCard, line.removedFromCard);
        EXPECT_DOUBLE_EQ(now.montant, line.montant);
    }
    EXPECT_EQ(Rewrite(rewritten, again.lines.Unpacked()), rewritten);
}

// A process rewriting the data file over and over (each time turning every line's
// forgotten flag round) is killed at random moments: the file left is always the old
// one or the new one, whole.
TEST(InternetDataFile, AWriterKilledMidRewriteLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const FSSpec file = folder.Spec("donnees");
    std::string plain;
    for (int n = 0; n < 3000; ++n)
        VUVAppendInternetRecord(plain, n % 3 ? kVUVDataOperation : kVUVDataCarte, kToday - uint32_t(n % 50) * kDay,
                                Pascal("LIGNE " + std::to_string(n)), -n / 100.0, Pascal(std::to_string(n)),
                                Pascal("memo"), VUVInternetDataFormat());
    auto turnRound = [](const std::string& bytes) {
        VUVInternetDataContent content;
        VUVReadInternetData(bytes, kNow, content);
        std::vector<VUVInternetDataItem> lines = content.lines.Unpacked();
        for (auto& line : lines) line.forgotten = !line.forgotten;
        return Rewrite(bytes, lines);
    };
    const std::string forgotten = turnRound(plain);
    ASSERT_NE(forgotten, plain);
    ASSERT_EQ(turnRound(forgotten), plain);

    // The kills fall over a few rewrites' time, whatever the build's speed.
    const auto start = std::chrono::steady_clock::now();
    VUVWriteInternetDataBytes(file, turnRound(plain));
    const auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(71);
    int seen[2] = {0, 0};
    for (int round = 0; round < 16; ++round) {
        VUVWriteInternetDataBytes(file, plain);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (;;) {
                    VUVWriteInternetDataBytes(file, turnRound(VUVReadInternetDataBytes(file, false)));
                }
            } catch (...) {
                _exit(2);
            }
        }
        usleep(useconds_t(random() % uint32_t(3 * once.count() + 1)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        const std::string left = VUVReadInternetDataBytes(file, false);
        const bool old = left == plain, fresh = left == forgotten;
        EXPECT_TRUE(old || fresh) << "round " << round << ": " << left.size() << " bytes";
        ++seen[fresh ? 1 : 0];
    }
    // Both outcomes turn up, or the kills did not fall inside the rewrites.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST(InternetDataFile, LongTextsAndSeparatorsInsideFields) {
    const std::string longLabel(80, 'L');
    std::string bytes = Rec("OPER", kToday, longLabel, -1, "", "");
    VUVInternetDataContent content;
    VUVReadInternetData(bytes, kNow, content);
    ASSERT_EQ(content.lines.size(), 1u);
    EXPECT_EQ(content.lines[0].libelle[0], kVUVDataLibelleMax);
    // The label keeps its whole text in the file.
    EXPECT_NE(Rewrite(bytes, content.lines.Unpacked()).find(longLabel), std::string::npos);

    // A text holding the separators cannot break the record it is written into.
    std::string out;
    VUVAppendInternetRecord(out, kVUVDataOperation, kToday, Pascal("A\tB\rC"), -3, Pascal("1\t2"),
                            Pascal("m\r"), VUVInternetDataFormat());
    VUVReadInternetData(out, kNow, content);
    ASSERT_EQ(content.lines.size(), 1u);
    EXPECT_EQ(Text(content.lines[0].libelle), "A B C");
    EXPECT_EQ(Text(content.lines[0].numero), "1 2");
}

TEST(InternetDataFile, ChequeNumbersInTexts) {
    const struct {
        const char* text;
        const char* number; // null: none
    } cases[] = {
        {"CHQ 1234567", "1234567"},
        {"CHQ 12345678 X", "2345678"},
        {"VIR 12 REF 1234567", nullptr},
        {"ABC", nullptr},
        {"123456", nullptr},
        {"x1234567", "1234567"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Str255 number = {};
        EXPECT_EQ(VUVFindNoPiece(Pascal(c.text), number), c.number != nullptr);
        if (c.number) {
            EXPECT_EQ(Text(number), c.number);
        }
    }
}

TEST(InternetDataFile, DatesInTexts) {
    const uint32_t now = Date(2026, 3, 15) + 3600;
    const std::string twelveMarch = DateText(Date(2026, 3, 12));
    const std::string lastYear = DateText(Date(2025, 11, 2));
    const std::string tooOld = DateText(Date(2023, 1, 2));
    const std::string future = DateText(Date(2026, 3, 20));
    const struct {
        std::string text;
        uint32_t date; // 0: none
    } cases[] = {
        {"CARREFOUR " + twelveMarch, Date(2026, 3, 12)},
        {"PAIEMENT " + lastYear + " X", Date(2025, 11, 2)},
        {"CHQ 1234567", 0},
        {"OLD " + tooOld, 0},
        {"LATER " + future, 0},
        {"NO DIGITS HERE", 0},
        {"1234567 " + twelveMarch, Date(2026, 3, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t date = 0;
        EXPECT_EQ(VUVFindDate(Pascal(c.text), now, &date), c.date != 0);
        if (c.date) {
            EXPECT_EQ(date, c.date);
        }
    }
}

TEST(InternetDataFile, OrderOfTheShownLines) {
    VUVInternetDataItem a, b;
    a.date = 10, b.date = 20;
    a.montant = 5, b.montant = -5;
    a.filePos = 1, b.filePos = 2;
    EXPECT_LT(VUVCompareData(a, b, VUVInternetDataSort{1, true, 0, true}), 0);
    EXPECT_GT(VUVCompareData(a, b, VUVInternetDataSort{1, false, 0, true}), 0);
    EXPECT_GT(VUVCompareData(a, b, VUVInternetDataSort{4, true, 1, true}), 0);
    // Equal keys fall to the place in the file.
    EXPECT_LT(VUVCompareData(a, b, VUVInternetDataSort{9, true, 0, true}), 0);
}

void AddMode(MemoryCompte& compte, short id, const char* name, uint8_t type, bool separe) {
    Mode mode;
    mode.type = type;
    mode.releveSepare = separe;
    compte.GetModes()->AddResource(id, Pascal(name), mode, nullptr);
}

TEST(CartesResourceSet, TheCardSetsFollowTheModes) {
    MemoryCompte compte;
    compte.Open();
    VUVCartesResourceSet cartes(*compte.GetModes());
    VUVCartesSepareesResourceSet separees(*compte.GetModes());
    const short before = cartes.GetResourcesCount();
    AddMode(compte, 201, "Visa", 2, false);
    AddMode(compte, 202, "Amex", 3, true);
    AddMode(compte, 203, "Virement séparé", 1, true);
    EXPECT_EQ(cartes.GetResourcesCount(), before + 2);
    EXPECT_TRUE(cartes.ResourceExists(short(201)));
    EXPECT_TRUE(cartes.ResourceExists(short(202)));
    EXPECT_FALSE(cartes.ResourceExists(short(203)));
    EXPECT_TRUE(separees.ResourceExists(short(202)));
    EXPECT_FALSE(separees.ResourceExists(short(201)));
    EXPECT_FALSE(separees.ResourceExists(short(203)));

    Mode mode;
    compte.GetModes()->GetResource(201, &mode);
    mode.releveSepare = true;
    compte.GetModes()->SetResource(201, mode);
    EXPECT_TRUE(separees.ResourceExists(short(201)));
    compte.GetModes()->GetResource(202, &mode);
    mode.type = 1;
    compte.GetModes()->SetResource(202, mode);
    EXPECT_FALSE(cartes.ResourceExists(short(202)));
    EXPECT_FALSE(separees.ResourceExists(short(202)));
}

} // namespace
