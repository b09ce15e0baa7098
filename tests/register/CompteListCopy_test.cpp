// The register's operations as text: the selected ones copied in the columns asked
// for (split lines after their operation, foreign amounts as entered), every shown one
// exported in the register's order, and an export that fails half-way leaving the
// user's file as it was.
#include "core/CPClipboard.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/UTF8.h"
#include "platform/System.h"
#include "records/SortComparators.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Columns named as the export dialog names them (a name the operation table lacks
// stays a column of its own).
class NamedColumns : public CPImExStructure {
public:
    NamedColumns(std::vector<std::string> names, bool titles)
        : CPImExStructure(nullptr, {}, titles), mNames(std::move(names)), mTitles(titles) {}
    int16_t GetNbOfRubriques() const override { return int16_t(mNames.size()); }
    bool ExportColumnNames() const override { return mTitles; }
    unsigned char* GetRubrique(int16_t column, unsigned char* name, bool& used) const override {
        const std::string& text = mNames[size_t(column - 1)];
        name[0] = uint8_t(text.size());
        std::memcpy(name + 1, text.data(), text.size());
        used = true;
        return name;
    }
    int16_t GetRubrique(const unsigned char*) const override { return 0; }

private:
    std::vector<std::string> mNames;
    bool mTitles;
};

// An account whose text lines fail at one operation, as a full disk would.
class FailingCompte : public MemoryCompte {
public:
    using MemoryCompte::MemoryCompte;
    bool WriteOperation(const Operation& op, const CPImExStructure& columns, CPFormattedStream& stream) override {
        if (op.header.dataID == failAt) throw CPException(-34);
        return MemoryCompte::WriteOperation(op, columns, stream);
    }
    void ExportXMD(CPStream& stream, int16_t indent, CPPlatform platform, bool older) override {
        if (failExports) throw CPException(-34);
        MemoryCompte::ExportXMD(stream, indent, platform, older);
    }
    bool ExportSQL(CPStream& stream, bool withOptions) override {
        if (failExports) throw CPException(-34);
        return MemoryCompte::ExportSQL(stream, withOptions);
    }
    using MemoryCompte::ExportSQL;
    using MemoryCompte::ExportXMD;
    DataID failAt = 0;
    bool failExports = false;
};

std::string Text(CPHandleStream& stream) {
    const Handle h = stream;
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CompteListCopy : HeadlessFixture {
    enum : short { kAlimentation = 1, kLoyer = 2 };

    CompteListCopy() {
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte.Open();
        AddNamed(*compte.GetCategories(), kAlimentation, "Alimentation");
        AddNamed(*compte.GetCategories(), kLoyer, "Loyer");
        // Numbers 1, 3, 5 and 7 in date order.
        Add(D(2010, 2, 5), -12.5, kAlimentation, "Courses", nullptr);
        divers = Add(D(2010, 3, 1), -100, 0, "Divers", nullptr);
        Split(divers, -60, kAlimentation, "pain");
        Split(divers, -40, kLoyer, "charges");
        Add(D(2010, 4, 2), -700, kLoyer, "Loyer; avril", nullptr);
        Add(D(2010, 5, 20), -45.3, kAlimentation, "Hotel New York", [](Operation& op) {
            op.montantOrigine = -50;
            op.deviseOrigine = CPFourCC("USD ");
        });
        list = std::make_unique<TestCompteList>(compte);
        list->ICompteModule();
        list->GetPrefs()->displayGroups = 0;
        list->SetClassement(kClassementDate, true, kClassementDate, true);
        list->Preload();
        list->SetLineSelection(&selection);
    }
    ~CompteListCopy() override {
        list.reset();
        PlatformSetModifierKeys(0);
        PlatformSetTestClock(std::nullopt);
    }
    static void AddNamed(CPResourceSet& set, short id, const char* name) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        set.GetDefaultResource(id, data.data());
        set.AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
    }
    int32_t Add(CPDate date, double montant, CPResID categorie, const char* libelle, void (*more)(Operation&)) {
        Operation op;
        op.date = date;
        op.montant = montant;
        op.categorie = categorie;
        op.mois = CPMonth(CPGetMonth(date));
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(libelle));
        if (more) more(op);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    void Split(int32_t op, double montant, CPResID categorie, const char* libelle) {
        SousOperation line;
        line.montant = montant;
        line.categorie = categorie;
        CPSetFieldText(line.libelle, sizeof line.libelle, Pascal(libelle));
        int32_t id = 0;
        compte.AddSousOperation(op, line, &id);
    }
    uint32_t LineOf(const std::string& word) {
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
            ListDataItem item;
            list->GetListItem(n, &item);
            if (Word(item) == word) return n;
        }
        ADD_FAILURE() << "no line " << word;
        return 0;
    }
    OpRefnum LineOperation(const std::string& word) {
        ListDataItem item;
        list->GetListItem(LineOf(word), &item);
        return item.data.op.op;
    }
    void Select(std::initializer_list<const char*> words) {
        selection.lines.clear();
        for (const char* w : words) selection.lines.push_back(LineOf(w));
    }
    std::string Copied(const CPImExStructure& columns) {
        CPHandleStream text;
        CPTabCrStream fields(text, true);
        fields.SetMarker(0, kCPFromStart);
        list->SelectionToStream(columns, fields);
        return Text(text);
    }
    std::string Exported(const CPImExStructure& columns) {
        CPHandleStream text;
        CPTabCrStream fields(text, true);
        fields.SetMarker(0, kCPFromStart);
        list->DoEventExportText(columns, fields);
        return Text(text);
    }
    static std::string Clipboard() {
        std::string text;
        CPGetClipboard().Get(CPFourCC("TEXT"), text);
        return text;
    }

    FailingCompte compte;
    int32_t divers = 0;
    TestLineSelection selection;
    std::unique_ptr<TestCompteList> list;
};

TEST_F(CompteListCopy, TheSelectedOperationsAreCopiedInTheColumnsAsked) {
    struct Case {
        const char* what;
        std::vector<const char*> lines;
        std::vector<std::string> columns;
        const char* text;
    } cases[] = {
        {"two columns, in the columns' order", {"O5", "O1"}, {"Montant", "Libell\x8E"},
         "-700,00\tLoyer; avril\r-12,50\tCourses\r"},
        {"the split count brings the split lines after their operation", {"O3+"},
         {"Libell\x8E", "Montant", "Ventilations"}, "Divers\t-100,00\t2\rpain\t-60,00\t\rcharges\t-40,00\t\r"},
        {"a foreign amount is written as entered beside the account's", {"O7"}, {"Montant", "Montant d'origine"},
         "-45,30\t-50,00\r"},
        {"an unknown column holds its name on operations, nothing on split lines", {"O3+"},
         {"Ventilations", "Remarque"}, "2\tRemarque\r\t\r\t\r"},
        {"no column: one empty line per operation", {"O1", "O5"}, {}, "\r\r"},
        {"a split line selected without its operation writes nothing", {"S3.1", "S3.2"}, {"Libell\x8E"}, ""},
        {"nothing selected", {}, {"Libell\x8E"}, ""},
    };
    list->ExtendOperation(LineOf("O3"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selection.lines.clear();
        for (const char* w : c.lines) selection.lines.push_back(LineOf(w));
        EXPECT_EQ(Copied(NamedColumns(c.columns, false)), c.text);
    }
}

TEST_F(CompteListCopy, TheCopyCommandPutsEveryColumnOnTheClipboard) {
    bool enabled = true, checked = true;
    selection.lines.clear();
    ASSERT_TRUE(list->GetCommandState(13, &enabled, &checked));
    EXPECT_FALSE(enabled);
    Select({"O1", "O3"});
    ASSERT_TRUE(list->GetCommandState(13, &enabled, &checked));
    EXPECT_TRUE(enabled);
    enabled = false;
    ASSERT_TRUE(list->GetCommandState(501, &enabled, &checked));
    EXPECT_TRUE(enabled);

    ASSERT_TRUE(list->DoCommand(13));
    const std::string text = Clipboard();
    // No title line; every one of the 23 columns; the split count brings the splits.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\r'), 4) << text;
    EXPECT_EQ(text.substr(0, text.find('\r')).find("Date"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.begin() + long(text.find('\r')), '\t'), 22);
    EXPECT_NE(text.find("Courses"), std::string::npos);
    EXPECT_NE(text.find("charges"), std::string::npos);

    // With the option key the user chooses the columns (every one offered, no title
    // line); cancelled, the clipboard keeps what it had.
    PlatformSetModifierKeys(0x0800);
    Select({"O5"});
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Copier les op\xC3\xA9rations\"\nkey Escape\n", "copy-cancel",
                                [&] { list->DoCommand(13); }));
    EXPECT_EQ(Clipboard(), text);
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Copier les op\xC3\xA9rations\"\nkey Return\n", "copy",
                                [&] { list->DoCommand(13); }));
    const std::string chosen = Clipboard();
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), '\r'), 1) << chosen;
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), '\t'), 22) << chosen;
    EXPECT_NE(chosen.find("Loyer; avril"), std::string::npos);
}

TEST_F(CompteListCopy, TheExportWritesEveryShownOperationInTheRegistersOrder) {
    // A title line of the columns' names; split lines after their operation.
    EXPECT_EQ(Exported(NamedColumns({"Libell\x8E", "Montant", "Ventilations", "Remarque"}, true)),
              "Libell\x8E\tMontant\tVentilations\tRemarque\r"
              "Courses\t-12,50\t0\tRemarque\r"
              "Divers\t-100,00\t2\tRemarque\rpain\t-60,00\t\t\rcharges\t-40,00\t\t\r"
              "Loyer; avril\t-700,00\t0\tRemarque\r"
              "Hotel New York\t-45,30\t0\tRemarque\r");
    // In the register's order, not the account's; a selection shown exports only
    // what it shows; collapsed groups still export their operations.
    list->SetClassement(kClassementDate, false, kClassementDate, false);
    EXPECT_EQ(Exported(NamedColumns({"Libell\x8E"}, false)), "Hotel New York\rLoyer; avril\rDivers\rCourses\r");
    list->SetQuickSearch(Pascal("avril"));
    EXPECT_EQ(Exported(NamedColumns({"Libell\x8E"}, false)), "Loyer; avril\r");
    list->SetQuickSearch(Pascal(""));
    list->SetClassement(kClassementCategorie, true, kClassementDate, true);
    list->ShowGroups(true);
    for (uint32_t n = list->GetNumLines(); n >= 1; --n)
        if (list->GetListItemType(n) == kVUVListGroupItem) list->CollapseGroup(n, true);
    ASSERT_EQ(list->GetNumLines(), 3u) << Words(list->GetLines());
    const std::string all = Exported(NamedColumns({"Libell\x8E"}, false));
    EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 4) << all;
}

TEST_F(CompteListCopy, AnExportReplacesTheFileOnlyWithACompleteOne) {
    TempFolder folder;
    folder.Write("export.txt", "le fichier d'avant");
    const FSSpec file = folder.Spec("export.txt");
    list->DoEventExportText(file);
    const std::string first = Slurp(folder.Path("export.txt"));
    EXPECT_EQ(first.substr(0, 5), "Date\t");
    // A text file as the system's are: UTF-8, each line ended by LF.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 7); // titles, 4 operations, 2 splits
    EXPECT_EQ(first.find('\r'), std::string::npos);
    EXPECT_TRUE(PlatformIsUTF8(first));
    EXPECT_NE(first.find("\tLibell\xC3\xA9\t"), std::string::npos) << first.substr(0, 200);
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(file, &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));

    // Exporting again replaces the file; an export that fails on the way reports the
    // error and leaves the file it would have replaced.
    list->DoEventExportText(file);
    EXPECT_EQ(Slurp(folder.Path("export.txt")), first);
    compte.failAt = DataID(LineOperation("O3"));
    try {
        list->DoEventExportText(file);
        ADD_FAILURE() << "the failure was not reported";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), -34);
    }
    EXPECT_EQ(Slurp(folder.Path("export.txt")), first);
    // Nothing is left beside it but its own sidecar.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"._export.txt", "export.txt"}));
}

// The export command: the columns dialog (every column offered, a title line), then
// where to save; cancelling either writes nothing.
TEST_F(CompteListCopy, TheExportCommandAsksForTheColumnsThenTheFile) {
    TempFolder folder;
    const std::string script = "answer save \"" + folder.Path("operations.txt") +
                               "\" replace\nwindow \"Exportation des op\xC3\xA9rations\"\nkey Return\n";
    EXPECT_TRUE(RunDialogScript(*backend, script.c_str(), "export", [&] { list->DoCommand(501); }));
    const std::string text = Slurp(folder.Path("operations.txt"));
    EXPECT_EQ(text.substr(0, 5), "Date\t");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Exportation des op\xC3\xA9rations\"\nkey Escape\n",
                                "export-cancel", [&] { list->DoCommand(501); }));
    EXPECT_EQ(Slurp(folder.Path("operations.txt")), text);
}

// With the option key the export is the account's tagged text (after a question on
// its form), with option and shift its SQL tables: both also replace the file only
// with a complete one.
TEST_F(CompteListCopy, TheAccountsExportsReplaceTheFileOnlyWithACompleteOne) {
    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    struct Case {
        const char* what;
        uint16_t modifiers;
        const char* name;
        const char* holds;
        uint32_t type;
    } cases[] = {
        {"tagged text", 0x0800, "compte.xmd", "COMPTE", CPFourCC("XMDF")},
        {"SQL tables", 0x0A00, "compte.sql", "CREATE TABLE", CPFourCC("TEXT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write(c.name, "le fichier d'avant");
        PlatformSetModifierKeys(c.modifiers);
        compte.failExports = false;
        ui.yesNoAnswers = {false};
        ui.saveFileAnswers = {folder.Spec(c.name)};
        ASSERT_TRUE(list->DoCommand(501));
        const std::string written = folder.Read(c.name);
        EXPECT_NE(written, "le fichier d'avant");
        EXPECT_NE(written.find(c.holds), std::string::npos) << written.substr(0, 200);
        PlatformFInfo info;
        ASSERT_EQ(PlatformGetFInfo(folder.Spec(c.name), &info), 0);
        EXPECT_EQ(info.fdType, c.type);

        compte.failExports = true;
        ui.yesNoAnswers = {true};
        ui.saveFileAnswers = {folder.Spec(c.name)};
        EXPECT_THROW(list->DoCommand(501), CPException);
        EXPECT_EQ(folder.Read(c.name), written);
    }
    // The tagged text's question was asked each time.
    const auto questions = ui.Of(PlatformRequestKind::YesNo);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].message.listId, 353);
    EXPECT_EQ(questions[0].message.index, 24);
}

} // namespace
