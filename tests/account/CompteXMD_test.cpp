// The account as XMD: the file a small account gives (golden), the round trip
// through an empty account, damaged files, merging into an account whose records
// carry other names, and the numbering limit.
#include "account/VUV3Compte.h"
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMDPieces.h"
#include "core/CPXMDStream.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef KAMBRIO_SOURCE_DIR
#define KAMBRIO_SOURCE_DIR "."
#endif
#ifndef KAMBRIO_BINARY_DIR
#define KAMBRIO_BINARY_DIR "."
#endif

namespace {

std::string Bytes(CPHandleStream& stream) {
    Handle h = stream;
    return h ? std::string(*h, size_t(stream.GetLength())) : std::string();
}

std::string Export(VUVCompte& compte, CPPlatform platform = kCPMacPlatform) {
    CPHandleStream stream;
    CPXMD_ExportHeader(stream, CPString("VUV3"), CPString("COMPTE"), CPString("3"), platform);
    compte.ExportXMD(stream, 1, platform, false);
    CPXMD_ExportFooter(stream, platform);
    return Bytes(stream);
}

// Reads the account section of a whole file (header included) into the account.
bool Import(VUVCompte& compte, const std::string& file) {
    CPHandleStream stream;
    if (!file.empty()) stream.WriteData(file.data(), int32_t(file.size()));
    stream.SetMarker(0, kCPFromStart);
    Str255 creator, content, version;
    CPPlatform platform = kCPMacPlatform;
    uint32_t date = 0;
    if (!CPXMD_ImportHeader(stream, creator, content, version, &platform, &date)) return false;
    return compte.ImportXMD(stream, platform, false);
}

void SetNote(VUVCompte& compte, int32_t opId, int32_t lineId, const std::string& text) {
    CPText note;
    note.text = CPNewHandle(text.data(), text.size());
    VUVSmallNoteInfos infos;
    compte.SetNote(CPFourCC("repo"), opId, lineId, note, infos);
}

std::string CategoryName(VUVCompte& compte, short id) {
    Str255 name = {};
    compte.GetCategories()->GetResourceName(id, name);
    return Text(name);
}

struct CompteXMD : ::testing::Test {
    CompteXMD() {
        PlatformSetTestClock(CPGetDate(14, 3, 2024) + 9 * 3600);
        compte.Open();
    }
    ~CompteXMD() override { PlatformSetTestClock(std::nullopt); }

    // A small account: settings, two categories, a mode, a long account note, an
    // operation with two splits (one with a note) and one with a note holding a line break.
    void Fill(VUVCompte& c) {
        VUVUserAddress address;
        CPStrCopy(Pascal("Dupont"), address.lastName);
        CPStrCopy(Pascal("Marie"), address.firstName);
        CPStrCopy(Pascal("12 rue <des> Lilas"), address.address1);
        CPStrCopy(Pascal("Lyon"), address.town);
        c.SetUserAddress(address);
        VUVCompteBanqueInfos banque;
        CPStrCopy(Pascal("Banque du Rhone"), banque.banque);
        CPStrCopy(Pascal("Conseiller"), banque.contacts[1].Function);
        c.SetBanqueInfos(banque);
        c.SetReportValues(MontantSet(0, 12.5, 1000));
        VUVCompteEcheancierPrefs echeancier;
        echeancier.hasSeuilOpNegatif = 0;
        echeancier.seuilSoldeNegatif = 0;
        c.SetPrefs(echeancier);
        c.SetHasTVA(true);
        c.SetCompteDevise(CPFourCC("EUR "));
        c.SetLockDate(CPGetDate(31, 12, 2023));
        c.GetCategories()->AddResource(1, Pascal("Courses"), Categorie(), nullptr);
        c.GetCategories()->AddResource(2, Pascal("Salaire"), Categorie(), nullptr);

        std::string longText(450, 'a');
        longText[200] = 'b';
        c.GetCompteNotesText()->AddResource(5, Pascal("Memo"), longText.data(), uint32_t(longText.size()),
                                            nullptr);

        Operation op(&c, false);
        CPStrCopy(Pascal("Hypermarche"), op.libelle);
        op.date = CPGetDate(2, 3, 2024);
        op.montant = -84.2;
        op.categorie = 1;
        int32_t id = 0;
        c.AddOperation(op, &id, false);
        for (const char* label : {"Alimentation", "Maison"}) {
            c.GetOperation(id, &op);
            SousOperation line(op);
            CPStrCopy(Pascal(label), line.libelle);
            line.montant = -42.1;
            line.categorie = 1;
            int32_t lineId = 0;
            c.AddSousOperation(id, line, &lineId);
            if (label[0] == 'M') SetNote(c, id, lineId, "Table\tet chaises");
        }
        Operation pay(&c, false);
        CPStrCopy(Pascal("Paie de mars"), pay.libelle);
        pay.date = CPGetDate(5, 3, 2024);
        pay.montant = 2100;
        pay.categorie = 2;
        c.AddOperation(pay, &id, false);
        SetNote(c, id, 0, "Prime\rincluse");
    }

    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(CompteXMD, ASmallAccountGivesTheGoldenFile) {
    Fill(compte);
    const std::string written = Export(compte);
    const std::string golden = std::string(KAMBRIO_SOURCE_DIR) + "/tests/fixtures/xmd/compte-small.xmd";
    // What the account writes goes beside the build when it differs or when updating,
    // to be copied over the golden by hand (tests/core/xmd_form_check.py reads it too).
    const bool same = written == ReadFile(golden);
    if (!same || std::getenv("KAMBRIO_UPDATE_GOLDENS")) {
        const std::string out = std::string(KAMBRIO_BINARY_DIR) + "/golden-output/xmd";
        std::filesystem::create_directories(out);
        std::ofstream(out + "/compte-small.xmd", std::ios::binary) << written;
    }
    EXPECT_TRUE(same) << "see " KAMBRIO_BINARY_DIR "/golden-output/xmd/compte-small.xmd";
}

TEST_F(CompteXMD, ExportImportExportGivesTheSameBytes) {
    Fill(compte);
    const std::string first = Export(compte);
    MemoryCompte copy;
    copy.Open();
    ASSERT_TRUE(Import(copy, first));
    EXPECT_EQ(Export(copy), first);
    // The Windows form reads back the same way.
    MemoryCompte fromWindows;
    fromWindows.Open();
    ASSERT_TRUE(Import(fromWindows, Export(compte, kCPWindowsPlatform)));
    EXPECT_EQ(Export(fromWindows), first);
}

TEST_F(CompteXMD, ThePasswordIsAskedAgainNeverWritten) {
    compte.SetPassword(true, Pascal("secret"));
    const std::string file = Export(compte);
    EXPECT_EQ(file.find("secret"), std::string::npos);
    EXPECT_NE(file.find("<MOTDEPASSE>YES</MOTDEPASSE>"), std::string::npos);

    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.passwordAnswers.push_back(std::string("nouveau"));
    MemoryCompte copy;
    copy.Open();
    ASSERT_TRUE(Import(copy, file));
    const auto asked = ui.Of(PlatformRequestKind::Password);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].message.text.find("Compte courant"), std::string::npos);
    Str255 password = {};
    ASSERT_TRUE(copy.GetPassword(password));
    EXPECT_EQ(Text(password), "nouveau");
}

TEST_F(CompteXMD, RecordsWhoseIdsCarryOtherNamesAreMatchedByName) {
    Fill(compte);
    const std::string file = Export(compte);

    // Here id 1 is "Loyer", used by an operation, and "Salaire" is id 7.
    MemoryCompte other;
    other.Open();
    other.GetCategories()->AddResource(1, Pascal("Loyer"), Categorie(), nullptr);
    other.GetCategories()->AddResource(7, Pascal("Salaire"), Categorie(), nullptr);
    Operation rent(&other, false);
    rent.montant = -700;
    rent.categorie = 1;
    int32_t rentId = 0;
    other.AddOperation(rent, &rentId, false);

    ASSERT_TRUE(Import(other, file));
    EXPECT_EQ(CategoryName(other, 1), "Loyer");
    EXPECT_EQ(CategoryName(other, 7), "Salaire");
    EXPECT_EQ(other.GetCategories()->GetResourcesCount(), 3);
    const short courses = other.GetCategories()->GetResourceID(Pascal("Courses"));
    EXPECT_NE(courses, 0);
    EXPECT_NE(courses, 1);

    other.GetOperation(rentId, &rent);
    EXPECT_EQ(CategoryName(other, rent.categorie), "Loyer");
    std::vector<std::string> categories;
    Operation op;
    int32_t id = 0;
    for (bool more = other.GetFirstOperation(op, id); more; more = other.GetNextOperation(op, id))
        categories.push_back(CategoryName(other, op.categorie));
    EXPECT_EQ(categories, (std::vector<std::string>{"Loyer", "Courses", "Salaire"}));
}

TEST_F(CompteXMD, ADamagedOrCutFileFailsAndKeepsWhatWasStored) {
    Fill(compte);
    const std::string file = Export(compte);
    const size_t second = file.find("Paie de mars");
    ASSERT_NE(second, std::string::npos);
    for (size_t cut = 0; cut < file.size(); cut += 97) {
        MemoryCompte copy;
        copy.Open();
        CompteRecorder heard(copy);
        EXPECT_FALSE(Import(copy, file.substr(0, cut))) << cut;
        // A bulk change that began also ended.
        int starts = 0, ends = 0;
        for (const auto& h : heard.heard) {
            starts += h.broadcastClass == kVUVCompteMessage && h.code == kVUVCompteLoadStart;
            ends += h.broadcastClass == kVUVCompteMessage && h.code == kVUVCompteLoadEnd;
        }
        EXPECT_EQ(starts, ends) << cut;
        if (cut > second + 2000) {
            EXPECT_GE(copy.GetNbOfOperations(), 1) << cut;
        }
        // The settings records wait for the closing line.
        MontantSet report;
        copy.GetReportValues(&report);
        EXPECT_EQ(report.pointe, 0) << cut;
    }
    // Lines out of place.
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"<SOUSOP>", "<SOUSOPX>"},
                                                          {"\t\t</CATE>", "\t\t</AFFE>"},
                                                          {"<COUNT>2</COUNT>", "<COUNT>x</COUNT>"}}) {
        std::string damaged = file;
        const size_t at = damaged.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        damaged.replace(at, from.size(), to);
        MemoryCompte copy;
        copy.Open();
        EXPECT_FALSE(Import(copy, damaged)) << from;
    }
}

TEST_F(CompteXMD, AnImportPastTheNumberingLimitEndsWithItsError) {
    Fill(compte);
    const std::string file = Export(compte);
    MemoryCompte full;
    full.Open();
    // The last number the file's counter allows: the next operation's does not fit.
    Operation last(&full, false);
    last.header.dataID = SousOperation::kMaxOperationNumber - 2;
    int32_t id = 0;
    full.AddOperation(last, &id, true);
    CompteRecorder heard(full);
    EXPECT_EQ(ThrownCode([&] { Import(full, file); }), 1); // the numbering-full text
    EXPECT_EQ(full.GetNbOfOperations(), 1);
    ASSERT_FALSE(heard.heard.empty());
    EXPECT_EQ(heard.heard.back().code, kVUVCompteLoadEnd);
}

TEST_F(CompteXMD, MissingTagsTakeTheirDefaults) {
    compte.SetLockDate(CPGetDate(1, 1, 2020));
    const std::string file =
        "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t</HEADER>\r\t<COMPTE>\r"
        "\t\t<DEVISE></DEVISE>\r\t\t<DATE_VERROUILLAGE>pas une date</DATE_VERROUILLAGE>\r"
        "\t\t<AUTRE>\r\t\t\t<ADRESSE_VILLE>Nantes</ADRESSE_VILLE>\r\t\t</AUTRE>\r"
        "\t\t<NOTES>\r\t\t\t<COUNT>1</COUNT>\r\t\t\t<RESOURCE>\r\t\t\t\t<ID>3</ID>\r"
        "\t\t\t\t<NAME>N</NAME>\r\t\t\t\t<NOTE>\r\t\t\t\t\t<COUNT>0</COUNT>\r\t\t\t\t</NOTE>\r"
        "\t\t\t</RESOURCE>\r\t\t</NOTES>\r\t</COMPTE>\r</XMD>\r";
    ASSERT_TRUE(Import(compte, file));
    EXPECT_EQ(compte.GetType(), 1);
    EXPECT_EQ(compte.GetCompteDevise(), CPFourCC("    "));
    EXPECT_EQ(compte.GetLockDate(), CPGetDate(1, 1, 2020));
    VUVUserAddress address;
    compte.GetUserAddress(&address);
    EXPECT_EQ(Text(address.town), "Nantes");
    EXPECT_TRUE(compte.GetCompteNotesText()->ResourceExists(3));
}

TEST_F(CompteXMD, TheFileFormsWriteAndCheckTheHeader) {
    Fill(compte);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    TempFolder folder;
    ui.saveFileAnswers = {std::nullopt, folder.Spec("a.xmd"), folder.Spec("b.xmd")};
    EXPECT_FALSE(compte.ExportXMD(false));
    ASSERT_TRUE(compte.ExportXMD(false));
    ASSERT_TRUE(compte.ExportXMD(true));
    const std::string current = folder.Read("a.xmd"), older = folder.Read("b.xmd");
    EXPECT_EQ(current, Export(compte));
    std::string expected = current;
    expected.replace(expected.find("<CONTENT_VERS>3<"), 16, "<CONTENT_VERS>2<");
    EXPECT_EQ(older, expected);

    MemoryCompte copy;
    copy.Open();
    ASSERT_TRUE(copy.ImportXMD(folder.Spec("b.xmd")));
    EXPECT_EQ(Export(copy), current);

    std::string group = current;
    group.replace(group.find("<CONTENT_TYPE>COMPTE<"), 21, "<CONTENT_TYPE>GROUPE<");
    folder.Write("g.xmd", group);
    MemoryCompte other;
    other.Open();
    EXPECT_FALSE(other.ImportXMD(folder.Spec("g.xmd")));
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 431);
    EXPECT_EQ(alerts[0].message.index, 49);
    EXPECT_EQ(other.GetNbOfOperations(), 0);
}

TEST_F(CompteXMD, TheRoundTripHoldsOverARealAccountFile) {
    Fill(compte);
    const std::string first = Export(compte);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    TempFolder folder;
    const FSSpec spec = folder.Spec("Compte courant");
    {
        auto file = std::make_unique<VUV3Compte>(spec, VUV3CompteOptions{});
        file->ICompte(true, false, true);
        ASSERT_TRUE(Import(*file, first));
    }
    auto reopened = std::make_unique<VUV3Compte>(spec);
    reopened->ICompte(false, true, true);
    EXPECT_EQ(Export(*reopened), first);
}

TEST(XMDPieces, NotesAreCutAfterTwoHundredCharacters) {
    const struct {
        std::string text;
        std::vector<size_t> sizes;
    } cases[] = {
        {"", {}},
        {std::string(200, 'x'), {200}},
        {std::string(201, 'x'), {200, 1}},
        {std::string(450, 'x'), {200, 200, 50}},
        {std::string(199, 'x') + "\r" + "yz", {203, 2}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> sizes;
        for (const auto& p : CPXMD_CutText(c.text.data(), c.text.size()))
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.sizes) << c.text.size();
    }
    const auto escaped = CPXMD_CutText("a<CR>b\n", 7);
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0], "a<LT>CR>b<LF>");
}

} // namespace
