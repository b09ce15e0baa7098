// Operations brought into the register: QIF files (splits, transfers, opening balance,
// bad records), text pasted or dropped in the register's layout, a tab-separated file
// mapped in the column dialog, another account file in another currency, an XMD file,
// and a folder of QIF files made into accounts of a group. Each import is one undo;
// lines that cannot be taken are named in one message and the others imported.
#include "account/VUV3Compte.h"
#include "account/VUVCompteRoom.h"
#include "core/CPClipboard.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVOpDataStructure.h"
#include "register/VUVCompteListImport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kText = CPFourCC("TEXT");

// The register as the displays make it, importing for real.
class ImportingList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
};

std::string Name(CPResourceSet* set, short id) {
    Str255 name = {};
    if (id && set->ResourceExists(id)) set->GetResourceName(id, name);
    return Text(name);
}

std::string Amount(double v) {
    std::ostringstream s;
    s << std::round(v * 100) / 100;
    return s.str();
}

// Every operation: "label amount [category] tiers" and its splits "(label amount [category])".
std::vector<std::string> Operations(VUVCompte& compte) {
    std::vector<std::string> out;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        Str255 label;
        CPGetFieldText(op.libelle, sizeof op.libelle, label);
        std::string line =
            Text(label) + " " + Amount(op.montant) + " [" + Name(compte.GetCategories(), op.categorie) + "]";
        if (op.tiers) line += " " + Name(compte.GetTiers(), op.tiers);
        SousOperation s;
        int32_t sid = 0;
        for (bool split = compte.GetFirstSousOperation(op, &s, &sid); split;
             split = compte.GetNextSousOperation(op, &s, &sid)) {
            CPGetFieldText(s.libelle, sizeof s.libelle, label);
            line += " (" + Text(label) + " " + Amount(s.montant) + " [" +
                    Name(compte.GetCategories(), s.categorie) + "])";
        }
        out.push_back(line);
    }
    return out;
}

FSSpec FixtureSpec(const std::string& name) {
    FSSpec spec;
    EXPECT_EQ(PlatformPathToSpec(std::string(KAMBRIO_FIXTURES_DIR) + "/import/" + name, &spec), kNoErr);
    return spec;
}

CPHandleStream* Stream(const std::string& text) {
    auto* stream = new CPHandleStream();
    int32_t n = int32_t(text.size());
    stream->WriteData(text.data(), &n);
    stream->SetMarker(0, kCPFromStart);
    return stream;
}

struct Import : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
        compte.Open();
        compte.GetCategories()->AddResource(1, Pascal("Alimentation"), Categorie(), nullptr);
        list = std::make_unique<ImportingList>(compte);
        list->ICompteModule();
        list->Preload();
    }
    void TearDown() override {
        list.reset();
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    std::vector<PlatformScriptedInteraction::Request> Warnings() const {
        return ui.Of(PlatformRequestKind::Warning);
    }
    bool Undo() { return list->GetActionHandler().UndoLastAction(); }
    void Keys(std::initializer_list<char32_t> keys) {
        for (char32_t k : keys)
            input.push_back(Key(0, k, 0));
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    MemoryUserPreferences group;
    MemoryCompte compte;
    std::unique_ptr<ImportingList> list;
};

TEST_F(Import, AQifFileBringsItsOperationsSplitsAndOpeningBalanceAndNamesTheRecordsRefused) {
    ASSERT_TRUE(list->DoUserImport(FixtureSpec("courant.qif"), false));
    uint32_t operationLines = 0;
    for (uint32_t line = 1; line <= list->GetNumLines(); ++line)
        operationLines += list->GetListItemType(line) == kVUVListOperationItem;
    EXPECT_EQ(operationLines, 5u) << "the register follows the import";
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{
                                      "Pain et g\x89teaux -45.9 [Alimentation] Boulangerie",
                                      " -1234.56 [Logement] Loyer",
                                      " -200 [[Livret]] Virement \x8Epargne",
                                      " -120 [Alimentation] Hypermarch\x8E (Provisions -80 [Alimentation]) "
                                      "(Droguerie -30 [Alimentation]) ( -5 [Maison])",
                                      " 2500 [Salaires] Salaire",
                                  }));
    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, id));
    EXPECT_EQ(+op.status, kOpPointe);
    EXPECT_EQ(+op.datePointe, +op.date);
    EXPECT_EQ(+op.date, D(2024, 1, 5));
    EXPECT_EQ(+op.mois, 1);
    EXPECT_EQ(Text(op.noCheque), "0012345");
    // The opening balance is no operation: it is the reconciled opening value.
    MontantSet report;
    compte.GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, 1000.0);
    // The bad date, the missing date and the record under an unknown type, in one message.
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.text.find("3 fiche(s)"), std::string::npos) << warnings[0].message.text;
    EXPECT_NE(warnings[0].message.text.find("date ne peut pas"), std::string::npos);

    // One undo takes every operation and split away, and the opening value back.
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());
    EXPECT_EQ(list->GetNumLines(), 0u);
    compte.GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, 0.0);
}

TEST_F(Import, QifReadsTheSameWhateverItsLineEndsAndDecimalMarks) {
    const std::string lines[] = {"!Type:Bank",  "D03/04/2024", "T-1.234,50", "PA", "^",
                                 "D04/04/2024", "T1,234.5",    "PB",         "^",  "D05/04/2024",
                                 "T-7",         "PC",          "^"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end[1] ? "CR LF" : end[0] == '\n' ? "LF" : "CR");
        std::string text;
        for (const std::string& l : lines)
            text += l + end;
        std::unique_ptr<CPHandleStream> stream(Stream(text));
        CPTabCrStream fields(*stream, true);
        VUVCompteListImportFileAction action(*list, FSSpec(), false);
        ASSERT_TRUE(action.ImportQifStream(&fields, false));
        EXPECT_EQ(Operations(compte),
                  (std::vector<std::string>{" -1234.5 [] A", " 1234.5 [] B", " -7 [] C"}));
        ASSERT_TRUE(action.UndoAction());
        EXPECT_TRUE(Operations(compte).empty());
    }
    // A last transaction that no "^" closes is still imported.
    {
        std::unique_ptr<CPHandleStream> stream(
            Stream("!Type:Bank\nD03/04/2024\nT-4\nPA\n^\nD04/04/2024\nT-5\nPB\n"));
        CPTabCrStream fields(*stream, true);
        VUVCompteListImportFileAction action(*list, FSSpec(), false);
        ASSERT_TRUE(action.ImportQifStream(&fields, false));
        EXPECT_EQ(Operations(compte), (std::vector<std::string>{" -4 [] A", " -5 [] B"}));
        ASSERT_TRUE(action.UndoAction());
    }
    // Without a "!Type:" header nothing is a transaction; a text without "!" is no QIF.
    for (const char* text :
         {"!Option:AutoSwitch\r\nD01/01/2024\r\nT-1\r\n^\r\n", "D01/01/2024\r\nT-1\r\n^\r\n"}) {
        std::unique_ptr<CPHandleStream> stream(Stream(text));
        CPTabCrStream fields(*stream, true);
        VUVCompteListImportFileAction action(*list, FSSpec(), false);
        EXPECT_FALSE(action.ImportQifStream(&fields, false));
    }
    EXPECT_TRUE(Operations(compte).empty());
}

TEST_F(Import, AnOperationOfTheLockedPeriodIsPassedOverAndTheImportStaysOneUndo) {
    // Refused in the middle of the file, the locked operation is named; the others
    // stay and one undo still removes them all.
    compte.SetLockDate(D(2024, 3, 31));
    const std::string text = "!Type:Bank\r\nD10/04/2024\r\nT-1\r\nMAvant\r\n^\r\n"
                             "D15/03/2024\r\nT-2\r\nMVerrouill\xE9\r\n^\r\n"
                             "D11/04/2024\r\nT-3\r\nMApr\xE8s\r\n^\r\n";
    std::unique_ptr<CPHandleStream> stream(Stream(text));
    CPTabCrStream fields(*stream, true);
    auto* action = new VUVCompteListImportFileAction(*list, FSSpec(), false);
    ASSERT_TRUE(action->ImportQifStream(&fields, false));
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{"Avant -1 []", "Apr\x8Fs -3 []"}));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.text.find("1 fiche(s)"), std::string::npos) << warnings[0].message.text;
    EXPECT_NE(warnings[0].message.text.find("Verrouill\x8E"), std::string::npos) << warnings[0].message.text;
    list->GetActionHandler().PostDoneAction(action);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());
    bool enabled = false, checked = true;
    ASSERT_TRUE(list->GetCommandState(500, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
}

// The register's copy layout: every property of the operation table, splits after their operation.
std::string CopyText(VUVCompte& from) {
    CPHandleStream bytes;
    CPTabCrStream fields(bytes, true);
    VUVOpDataStructure table(&from);
    std::vector<int16_t> columns(size_t(table.GetNbOfProperties()));
    std::iota(columns.begin(), columns.end(), int16_t(1));
    CPImExStructure layout(&table, columns, false);
    Operation op;
    int32_t id = 0;
    for (bool more = from.GetFirstOperation(op, id); more; more = from.GetNextOperation(op, id)) {
        if (!from.WriteOperation(op, layout, fields)) continue;
        SousOperation s;
        int32_t sid = 0;
        for (bool split = from.GetFirstSousOperation(op, &s, &sid); split;
             split = from.GetNextSousOperation(op, &s, &sid))
            from.WriteSousOperation(s, layout, fields);
    }
    std::string text(size_t(bytes.GetLength()), '\0');
    bytes.SetMarker(0, kCPFromStart);
    int32_t n = int32_t(text.size());
    bytes.ReadData(text.data(), &n);
    return text;
}

void AddWithSplits(VUVCompte& c, const char* label, double montant, std::vector<double> splits) {
    Operation op(&c, false);
    CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(label));
    op.montant = montant;
    op.date = D(2024, 5, 2);
    op.categorie = 1;
    int32_t id = 0;
    c.AddOperation(op, &id, false);
    for (double m : splits) {
        Operation live;
        c.GetOperation(id, &live);
        SousOperation s(live);
        s.montant = m;
        int32_t sid = 0;
        c.AddSousOperation(id, s, &sid);
    }
}

TEST_F(Import, PastedOperationsComeWithTheirSplitsAndGoWithOneUndo) {
    MemoryCompte source("Source", "/autres");
    source.Open();
    source.GetCategories()->AddResource(1, Pascal("Loisirs"), Categorie(), nullptr);
    AddWithSplits(source, "Vacances", -300, {-200, -100});
    AddWithSplits(source, "Cadeaux", -50, {-20, -10, -20});
    const std::string text = CopyText(source);
    ASSERT_EQ(CPPutToScrap(kText, text.data(), uint32_t(text.size())), 0);

    bool enabled = false, checked = true;
    ASSERT_TRUE(list->GetCommandState(14, &enabled, &checked));
    EXPECT_TRUE(enabled);
    // Declined, nothing is pasted; confirmed, both operations come with their splits.
    ui.yesNoAnswers = {false, true};
    EXPECT_FALSE(list->DoUserPasteOperations());
    EXPECT_TRUE(Operations(compte).empty());
    ASSERT_TRUE(list->DoCommand(14));
    EXPECT_EQ(Operations(compte), Operations(source));
    EXPECT_EQ(Operations(compte).size(), 2u);
    EXPECT_TRUE(compte.GetCategories()->ResourceExists(Pascal("Loisirs")))
        << "the category missing here is made";
    EXPECT_TRUE(Warnings().empty());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());
}

TEST_F(Import, AnOptionPasteIsMappedAndNeverSkipsItsFirstLine) {
    // The named columns are linked; the names line is imported as an operation, its
    // date and amount named as fields their columns cannot take. Return confirms.
    const std::string text = "Date\tLibell\x8E\tMontant\r01/02/2024\tPain\t-2\r";
    ASSERT_EQ(CPPutToScrap(kText, text.data(), uint32_t(text.size())), 0);
    PlatformSetModifierKeys(0x0800);
    Keys({'\r'});
    const bool pasted = list->DoUserPasteOperations();
    PlatformSetModifierKeys(0);
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{"Libell\x8E 0 []", "Pain -2 []"}));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.text.find("1 fiche(s)"), std::string::npos) << warnings[0].message.text;
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty()) << "the dialog is the confirmation";
    // Escape cancels: nothing more is pasted.
    PlatformSetModifierKeys(0x0800);
    Keys({27});
    EXPECT_FALSE(list->DoUserPasteOperations());
    PlatformSetModifierKeys(0);
    EXPECT_EQ(Operations(compte).size(), 2u);
}

TEST_F(Import, DroppedTextPassesOverBadLinesAndNamesThemOnce) {
    MemoryCompte source("Source", "/autres");
    source.Open();
    AddWithSplits(source, "Bon", -10, {});
    AddWithSplits(source, "Ventilé", -30, {-10, -20});
    const std::string good = CopyText(source);
    const std::string first = good.substr(0, good.find('\r') + 1);
    const std::string tabs = std::to_string(std::count(first.begin(), first.end(), '\t'));
    // A record with its split count above the lines left keeps the splits there are.
    std::string split = good.substr(first.size());
    std::string text = first +                                              // 1 good
                       "03/05/2024\tCourt\r" +                              // 2 too few columns
                       first.substr(0, first.size() - 1) + "\tde trop\r" +  // 3 too many
                       std::string("\x01\x02\0\x7f", 4) + first.substr(4) + // 4 bytes that are no text
                       "\r" + // a blank line, passed over silently
                       split; // 5 to 7: an operation and its two splits
    std::unique_ptr<CPHandleStream> stream(Stream(text));
    ASSERT_TRUE(list->DoUserDropText(*stream));
    EXPECT_EQ(Operations(compte).size(), 2u);
    EXPECT_EQ(Operations(compte).back(), Operations(source).back());
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.text.find("3 fiche(s)"), std::string::npos) << warnings[0].message.text;
    EXPECT_NE(warnings[0].message.text.find(" 2) : la ligne a 2 rubrique(s) au lieu de 23"),
              std::string::npos)
        << warnings[0].message.text;
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());

    // The split count says three, two lines follow: both are imported, and the import stops.
    std::string cut = split;
    const size_t at = cut.find("\t2\r");
    ASSERT_NE(at, std::string::npos);
    cut.replace(at, 3, "\t3\r");
    std::unique_ptr<CPHandleStream> short_(Stream(cut));
    ASSERT_TRUE(list->DoUserDropText(*short_));
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{Operations(source).back()}));
}

TEST_F(Import, AFieldItsColumnCannotTakeIsSkippedAndTheRecordKept) {
    // Default columns: date, value date, label, ... amount is column 15.
    std::string fields[23];
    fields[0] = "07/05/2024";
    fields[2] = "Montant illisible";
    fields[14] = "douze";
    std::string line;
    for (int i = 0; i < 23; ++i)
        line += fields[i] + (i < 22 ? "\t" : "\r");
    std::unique_ptr<CPHandleStream> stream(Stream(line));
    ASSERT_TRUE(list->DoUserDropText(*stream));
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{"Montant illisible 0 []"}));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.text.find(" douze \xC8 ne convient pas \x88 la rubrique \xC7 Montant"),
              std::string::npos)
        << warnings[0].message.text;
}

TEST_F(Import, ASevenColumnFileIsMappedInTheDialog) {
    // The named columns are linked at once and the names line recognised; the column
    // named after no field stays out. Return imports.
    Keys({'\r'});
    ASSERT_TRUE(list->DoUserImport(FixtureSpec("releve-7-colonnes.txt"), false));
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Operations(compte), (std::vector<std::string>{"Essence -62.4 [Voiture] Station du port",
                                                            "Remboursement 25 [Sant\x8E] Mutuelle",
                                                            "Librairie -18.2 [Loisirs] Le Livre"}));
    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, id));
    EXPECT_EQ(Text(op.noCheque), "1234567");
    EXPECT_EQ(+op.date, D(2024, 2, 3));
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());
    // Cancelled, nothing is imported and nothing is kept for undo.
    Keys({27});
    EXPECT_FALSE(list->DoUserImport(FixtureSpec("releve-7-colonnes.txt"), false));
    EXPECT_TRUE(Operations(compte).empty());
}

// The register's exports are UTF-8 with LF line ends, as the system's text files are;
// older ones are Mac Roman with CR: a file reads the same either way, and with the
// byte-order mark and CR LF line ends an editor may give it.
TEST_F(Import, ATextFileReadsTheSameInUTF8AndInMacRoman) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/import/releve-7-colonnes.txt", std::ios::binary);
    const std::string roman((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(roman.find('\r'), std::string::npos);
    const auto ends = [](std::string text, const char* end) {
        std::string out;
        for (char c : text)
            out += c == '\r' ? std::string(end) : std::string(1, c);
        return out;
    };
    TempFolder folder;
    const std::pair<const char*, std::string> files[] = {
        {"mac-roman.txt", roman},
        {"utf8.txt", PlatformMacRomanToUTF8(ends(roman, "\n"))},
        {"utf8-bom.txt", "\xEF\xBB\xBF" + PlatformMacRomanToUTF8(ends(roman, "\r\n"))},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        folder.Write(name, bytes);
        Keys({'\r'});
        ASSERT_TRUE(list->DoUserImport(folder.Spec(name), false));
        EXPECT_EQ(Operations(compte), (std::vector<std::string>{"Essence -62.4 [Voiture] Station du port",
                                                                "Remboursement 25 [Sant\x8E] Mutuelle",
                                                                "Librairie -18.2 [Loisirs] Le Livre"}));
        ASSERT_TRUE(Undo());
    }
}

TEST_F(Import, AnotherAccountFileInAnotherCurrencyIsConvertedAndKeepsItsAmountsAsRead) {
    constexpr uint32_t kUSD = CPFourCC("USD "), kEUR = CPFourCC("EUR ");
    Devise usd;
    usd.taux = 0.5; // one dollar is worth half a euro
    group.GetDevises()->AddResource(1, Pascal("EUR"), Devise(), nullptr);
    group.GetDevises()->AddResource(2, Pascal("USD"), usd, nullptr);
    compte.SetCompteDevise(kEUR);
    TempFolder folder;
    {
        VUV3Compte dollars(folder.Spec("Dollars"));
        dollars.ICompte(true, false, true);
        dollars.SetCompteDevise(kUSD);
        dollars.GetCategories()->AddResource(3, Pascal("Voyage"), Categorie(), nullptr);
        Operation op(&dollars, false);
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal("Hotel"));
        op.montant = -200;
        op.categorie = 3;
        op.date = D(2024, 6, 1);
        int32_t id = 0;
        dollars.AddOperation(op, &id, false);
        Operation live;
        dollars.GetOperation(id, &live);
        SousOperation s(live);
        s.montant = -200;
        int32_t sid = 0;
        dollars.AddSousOperation(id, s, &sid);
    }
    ASSERT_TRUE(list->ImportVUV3CompteFile(folder.Spec("Dollars")));
    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, id));
    EXPECT_EQ(+op.deviseOrigine, kUSD);
    EXPECT_DOUBLE_EQ(double(op.montantOrigine), -200);
    EXPECT_NEAR(double(op.montant), -100, 1e-9);
    EXPECT_EQ(Name(compte.GetCategories(), op.categorie), "Voyage");
    SousOperation s;
    int32_t sid = 0;
    ASSERT_TRUE(compte.GetFirstSousOperation(op, &s, &sid));
    EXPECT_EQ(+s.deviseOrigine, kUSD);
    EXPECT_DOUBLE_EQ(double(s.montantOrigine), -200);
    EXPECT_NEAR(double(s.montant), -100, 1e-9);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Operations(compte).empty());
}

TEST_F(Import, AnXMDFileGoesToTheAccountsOwnImportAndLeavesNothingToUndo) {
    // A file that is not an account's XMD: the failure is told, nothing is imported.
    TempFolder folder;
    folder.Write("autre.xmd", "pas du XMD");
    EXPECT_FALSE(list->DoUserImport(folder.Spec("autre.xmd"), false));
    const auto messages = ui.Of(PlatformRequestKind::Alert);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().message.index, 51);
    EXPECT_FALSE(Undo());
    // Any other file is refused, with its name and why.
    folder.Write("image.png", "\x89PNG");
    const size_t before = ui.requests.size();
    EXPECT_FALSE(list->DoUserDropFile(folder.Spec("image.png")));
    ASSERT_EQ(ui.requests.size(), before + 1);
    EXPECT_NE(ui.requests.back().message.text.find("image.png"), std::string::npos) << ui.requests.back().message.text;
    EXPECT_TRUE(Operations(compte).empty());
}

// A container that opens each new account with its register, importing for real.
class ImportContainer : public FakeContainer {
public:
    bool CreateCompte(const FSSpec& file) override {
        std::ofstream(file.folder + "/" + Text(file.name)) << "";
        auto compte = std::make_unique<MemoryCompte>(Text(file.name).c_str(), file.folder.c_str());
        compte->Open();
        lists.push_back(std::make_unique<ImportingList>(*compte));
        compte->SetModuleWindow(kVUVListeModule, lists.back().get());
        CompteOpened(*compte);
        accounts.push_back(std::move(compte));
        return true;
    }
    std::vector<std::unique_ptr<MemoryCompte>> accounts;
    std::vector<std::unique_ptr<ImportingList>> lists;
};

// An account file numbers at most so many operations. A QIF file holding more than the
// account can still take is refused before any operation goes in (the numbering is
// left as it was), naming its count, the room left and the limit; one that fits goes
// in whole. Opening balances and lists are no operations.
TEST_F(Import, AQifFileTheAccountCannotNumberIsRefusedBeforeAnyOperationGoesIn) {
    const auto qif = [](int operations) {
        std::string out = "!Type:Bank\r\nD01/01/2024\r\nT100.00\r\nCX\r\nPOpening Balance\r\n^\r\n";
        char record[96];
        for (int n = 0; n < operations; ++n) {
            std::snprintf(record, sizeof record, "D%02d/%02d/2024\r\nT-%d.50\r\nPMagasin %d\r\n^\r\n", 1 + n % 28,
                          1 + n / 28 % 12, n % 300, n % 50);
            out += record;
        }
        return out + "!Type:Cat\r\nNAlimentation\r\n^\r\n";
    };
    const auto refusal = [&] {
        for (const auto& r : ui.requests)
            if (r.message.text.find("Rien n'a") != std::string::npos) return r.message.text;
        return std::string();
    };
    TempFolder folder;
    {
        // The file's first import of too many.
        VUV3Compte file(folder.Spec("Vide"));
        file.ICompte(true, false, true);
        ImportingList fileList(file);
        fileList.ICompteModule();
        folder.Write("grand.qif", qif(32768));
        EXPECT_FALSE(fileList.DoUserImport(folder.Spec("grand.qif"), false));
        EXPECT_EQ(file.GetNbOfOperations(), 0);
        EXPECT_EQ(VUVOperationsRoom(file), 32767u);
        const std::string text = refusal();
        EXPECT_NE(text.find("32768 op"), std::string::npos) << text;
        EXPECT_NE(text.find("que 32767 :"), std::string::npos) << text;
        ui.requests.clear();
    }
    VUV3Compte file(folder.Spec("Compte"));
    file.ICompte(true, false, true);
    // One operation numbered high: the counter leaves room for 267 more.
    Operation high(&file, false);
    high.montant = -1;
    high.date = D(2024, 1, 1);
    high.header.dataID = 65000;
    int32_t id = 0;
    file.AddOperation(high, &id, true);
    ASSERT_EQ(VUVOperationsRoom(file), 267u);
    ImportingList fileList(file);
    fileList.ICompteModule();
    fileList.Preload();
    folder.Write("trop.qif", qif(268));
    EXPECT_FALSE(fileList.DoUserImport(folder.Spec("trop.qif"), false));
    EXPECT_EQ(file.GetNbOfOperations(), 1);
    EXPECT_EQ(VUVOperationsRoom(file), 267u) << "no operation was numbered and taken back";
    const std::string text = refusal();
    EXPECT_NE(text.find("268 op"), std::string::npos) << text;
    EXPECT_NE(text.find("au plus 32767 op"), std::string::npos) << text;

    folder.Write("juste.qif", qif(267));
    ASSERT_TRUE(fileList.DoUserImport(folder.Spec("juste.qif"), false));
    EXPECT_EQ(file.GetNbOfOperations(), 268);
    EXPECT_EQ(VUVOperationsRoom(file), 0u);
}

TEST_F(Import, AFolderOfQifFilesBecomesAccountsHoldingTheirOperations) {
    TempFolder groupFolder;
    MemoryUserPreferences newGroup(groupFolder.Spec("Groupe"));
    ImportContainer container;
    FSSpec bank;
    ASSERT_EQ(PlatformPathToSpec(std::string(KAMBRIO_FIXTURES_DIR) + "/import/banque", &bank), kNoErr);
    std::vector<FSSpec> files;
    for (const char* name : {"Courant (caisse).qif", "Courant.qif", "Livret.qif"})
        files.push_back(FixtureSpec(std::string("banque/") + name));
    ASSERT_TRUE(newGroup.ImportQIFFiles(files));
    ASSERT_EQ(container.accounts.size(), 2u);
    // The cash companion joins its main file's account.
    EXPECT_EQ(Operations(*container.accounts[0]),
              (std::vector<std::string>{" -10 [] Caf\x8E", " -20 [] Cin\x8Ema", " -5 [] Journal"}));
    EXPECT_EQ(container.accounts[0]->GetType(), 5) << "a cash section makes a cash account";
    // The account block's balance is the reconciled balance: the opening value makes up the rest.
    EXPECT_EQ(Operations(*container.accounts[1]), (std::vector<std::string>{" 500 [] Versement"}));
    MontantSet report;
    container.accounts[1]->GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.pointe, 1000.0);
    for (auto& a : container.accounts)
        a->SetModuleWindow(kVUVListeModule, nullptr);
}

} // namespace
