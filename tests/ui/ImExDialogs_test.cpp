// The column-mapping dialogs: their keyboard, the format text and its files, the
// import dialog's links, and records going out and back in through chosen columns.
#include "ui/CPImExDialogs.h"

#include "core/CPClipboard.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "graphics/CPPrintable.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewerProviders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kText = CPFourCC("TEXT");
constexpr char32_t kDown = 0xF701;

std::string Rows(CPDialogTextListItem* list) {
    std::string out;
    for (short r = 0; r < list->GetNbOfRows(); ++r) {
        unsigned char s[256];
        list->GetStringRow(r, s);
        out += (r ? "," : "") + Text(s);
    }
    return out;
}

// The columns a dialog hands to writers: name (or "-") and whether used.
std::string Columns(CPImExDialog& d) {
    CPImExDlgStructure columns(&d);
    std::string out;
    for (int16_t c = 1; c <= columns.GetNbOfRubriques(); ++c) {
        Str255 name = {};
        bool used = false;
        columns.GetRubrique(c, name, used);
        out += (c > 1 ? "," : "") + (name[0] ? Text(name) : std::string("-")) + (used ? "" : "?");
    }
    return out;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An export dialog that writes down which item has the keyboard at each key.
class WatchedExport : public CPExportDialog {
public:
    using CPExportDialog::CPExportDialog;
    bool FilterProc(EventRecord* event, short* itemHit) override {
        if (event->what == kPlatformKeyDownEvent) focus.push_back(FocusedItem());
        return CPExportDialog::FilterProc(event, itemHit);
    }
    // The item whose control has the keyboard, buttons included.
    std::string FocusedItem() {
        if (auto* b = dynamic_cast<PlatformButton*>(GetWindow()->FirstResponder())) return b->Title();
        return std::to_string(GetFocusItem());
    }
    std::vector<std::string> focus;
};

class ImExDialogs : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
    }
    void TearDown() override {
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    void Fields(CPExportDialog& d, std::initializer_list<const char*> names) {
        for (const char* n : names) d.GetUsedList()->AddStringRow(Pascal(n), false);
    }
    void Keys(std::initializer_list<char32_t> keys, uint16_t mods = 0) {
        for (char32_t k : keys) input.push_back(Key(0, k, 0, mods));
    }
    // A click (or double click) in row `row` of a dialog list.
    // Window 0 sends to the dialog in front.
    void ClickRow(CPDialog& d, CPDialogListItem* list, short row, int16_t clicks, int window = -1) {
        const Rect v = list->GetListRect();
        const float y = float(v.top + (row - list->GetScroll()) * list->GetCellHeight() + list->GetCellHeight() / 2);
        const float x = float((v.left + v.right) / 2);
        const uint32_t w = window < 0 ? d.GetWindow()->Id() : uint32_t(window);
        for (int16_t c = 1; c <= clicks; ++c) {
            input.push_back(Mouse(PlatformEventKind::MouseDown, w, x, y, c));
            input.push_back(Mouse(PlatformEventKind::MouseUp, w, x, y, c));
        }
    }
    void Press(CPDialog& d, short item, int window = -1) {
        Rect r;
        d.GetItemRect(item, &r);
        const uint32_t w = window < 0 ? d.GetWindow()->Id() : uint32_t(window);
        const float x = float((r.left + r.right) / 2), y = float((r.top + r.bottom) / 2);
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, x, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, x, y));
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
};

TEST_F(ImExDialogs, TheExportDialogWorksFromTheKeyboard) {
    {
        // Tab walks the lists and the enabled buttons in their order; Return confirms.
        WatchedExport d(Pascal("Exporter les postes"));
        Fields(d, {"Nom", "Couleur"});
        Keys({'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\r'});
        ASSERT_TRUE(d.Process());
        EXPECT_EQ(d.focus, (std::vector<std::string>{"10", "Charger un format…", "Enregistrer le format…",
                                                     "Écrire le nom des colonnes en première ligne", "Exporter",
                                                     "Annuler", "4", "<< Tout retirer", "Ajouter >", "10",
                                                     "Charger un format…", "Enregistrer le format…"}));
        EXPECT_EQ(Columns(d), "Nom,Couleur");
        EXPECT_TRUE(d.ExportColumnNames());
        EXPECT_EQ(d.GetWindow()->Title(), "Exporter les postes");
    }
    {
        // Space on "Tout retirer" hands the keyboard to the unused list, where Down
        // twice chooses "Couleur"; Space on "Ajouter >" (Shift-Tab twice) adds it and
        // Return confirms.
        WatchedExport d(Pascal("Exporter"));
        Fields(d, {"Nom", "Couleur"});
        Keys({'\t', '\t', '\t', '\t', '\t', '\t', '\t', ' '});
        Keys({kDown, kDown});
        Keys({'\t'}, kPlatformShiftKey);
        Keys({'\t'}, kPlatformShiftKey);
        Keys({' ', '\r'});
        ASSERT_TRUE(d.Process());
        EXPECT_EQ(Columns(d), "Couleur");
        EXPECT_EQ(Rows(d.GetUnusedList()), "(colonne vide),Nom");
    }
    {
        // Escape throws the choice away.
        CPExportDialog d(Pascal("Exporter"));
        Fields(d, {"Nom"});
        Keys({'\t', '\t', '\t', '\t', '\t', '\t', '\t', ' ', 27});
        EXPECT_FALSE(d.Process());
        EXPECT_TRUE(input.empty());
    }
}

TEST_F(ImExDialogs, ChosenColumnsPlaceholdersAndTheFirstLineOption) {
    CPExportDialog d(Pascal("Exporter"));
    Fields(d, {"Nom", "Couleur"});
    // Double clicks: "Nom" back to the unused list, the placeholder three times, then
    // "Nom" again at the end; the placeholder never leaves the unused list.
    ClickRow(d, d.GetUsedList(), 0, 2);
    ClickRow(d, d.GetUnusedList(), 0, 2);
    ClickRow(d, d.GetUnusedList(), 0, 2);
    ClickRow(d, d.GetUnusedList(), 0, 2);
    ClickRow(d, d.GetUnusedList(), 1, 2);
    // The first-line check box switched off, then OK.
    Press(d, 13);
    Press(d, 1);
    ASSERT_TRUE(d.Process());
    EXPECT_EQ(Rows(d.GetUsedList()), "Couleur,(colonne vide),(colonne vide),(colonne vide),Nom");
    EXPECT_EQ(Rows(d.GetUnusedList()), "(colonne vide)");
    EXPECT_EQ(Columns(d), "Couleur,-,-,-,Nom");
    EXPECT_FALSE(d.ExportColumnNames());
    EXPECT_EQ(d.GetFormatText(), "Column\tCouleur\tY\rColumn\rColumn\rColumn\rColumn\tNom\tY\r");
    // Removing an empty column makes it vanish.
    d.RemoveRubrique(2);
    EXPECT_EQ(Rows(d.GetUnusedList()), "(colonne vide)");
    EXPECT_EQ(d.GetNbOfRubriques(), 4);
    // Add all leaves the placeholder alone; the print dialog empties its unused list.
    d.RemoveAll();
    d.AddAll();
    EXPECT_EQ(Rows(d.GetUnusedList()), "(colonne vide)");
    CPPrintFormat format;
    CPImExPrintDialog print(format);
    print.GetUnusedList()->AddStringRow(Pascal("Nom"), false);
    print.GetUnusedList()->AddStringRow(Pascal("Couleur"), false);
    print.AddAll();
    EXPECT_EQ(Rows(print.GetUnusedList()), "");
    EXPECT_EQ(Columns(print), "Nom,Couleur");

    // A forced first line cannot be switched.
    CPExportDialog copy(Pascal("Copier"));
    Fields(copy, {"Nom"});
    copy.ForceFirstLineState(false);
    Press(copy, 13);
    Keys({'\r'});
    ASSERT_TRUE(copy.Process());
    EXPECT_FALSE(copy.ExportColumnNames());
}

TEST_F(ImExDialogs, FormatsAreReadLineByLine) {
    struct Case {
        const char* name;
        std::string format;
        bool result;
        std::string columns;
        bool firstLine;
    };
    const std::vector<Case> cases = {
        {"names line and two columns", "Column names in first line\rColumn\tCouleur\tY\rColumn\tNom\tx\r", true,
         "Couleur,Nom", true},
        {"no names line", "Column\tNom\tY\r", true, "Nom", false},
        {"a bare Column word", "Column\rColumn\tNom\tY\r", true, "-,Nom", false},
        {"no, empty and N are unused", "Column\tNom\tno\rColumn\tCouleur\t\r", true, "-,-", false},
        {"an unknown field stops there", "Column\tNom\tY\rColumn\tTeinte\tY\rColumn\tCouleur\tY\r", false, "Nom",
         false},
        {"an unknown unused field stops there too", "Column\tNom\tY\rColumn\tTeinte\tN\rColumn\tCouleur\tY\r", false,
         "Nom", false},
        {"other lines are ignored, case counts", "column\tNom\tY\rcolumn names in first line\rColumn\tNom\tY\r",
         true, "Nom", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPExportDialog d(Pascal("Exporter"));
        Fields(d, {"Nom", "Couleur"});
        EXPECT_EQ(d.SetFormat(c.format.data(), long(c.format.size())), c.result);
        EXPECT_EQ(Columns(d), c.columns);
        EXPECT_EQ(d.ExportColumnNames(), c.firstLine);
    }
}

TEST_F(ImExDialogs, ASavedFormatLoadsAgainInTheImportDialog) {
    TempFolder folder;
    // The file's columns: the third names a property, the others do not.
    CPImportDialog d;
    for (const char* f : {"Alpha", "(colonne vide)", "Couleur"}) d.AddData(Pascal(f));
    d.ClearRubriques(2);
    for (bool link : {true, false})
        for (const char* p : {"Nom", "Couleur"}) d.SetRubrique(Pascal(p), link);
    d.Calibrate();
    // "Couleur" is linked to the column of that name and the names line is on.
    EXPECT_EQ(Rows(d.GetRubList()), "Nom,,Couleur");
    EXPECT_EQ(Columns(d), "Nom?,-?,Couleur");
    EXPECT_TRUE(d.ExportColumnNames());
    // Linking an empty field beeps and changes nothing; "Nom" linked to column 1.
    const uint32_t beeps = PlatformBeepCount();
    d.ToggleLink(2);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    d.ToggleLink(1);
    EXPECT_EQ(Columns(d), "Nom,-?,Couleur");

    ui.saveFileAnswers.push_back(folder.Spec("postes.format"));
    d.SaveFormat();
    EXPECT_EQ(Slurp(folder.Path("postes.format")),
              "Column names in first line\rColumn\tNom\tY\rColumn\rColumn\tCouleur\tY\r");
    EXPECT_EQ(d.GetWindow()->Title(), "postes.format");

    // Another dialog, its fields in another order and unlinked, takes the format.
    CPImportDialog again;
    for (const char* f : {"Alpha", "(colonne vide)", "Couleur"}) again.AddData(Pascal(f));
    again.ClearRubriques(3);
    for (const char* p : {"Couleur", "Nom"}) again.SetRubrique(Pascal(p), false);
    again.Calibrate();
    EXPECT_EQ(Rows(again.GetRubList()), "Couleur,Nom,");
    ui.chooseFileAnswers.push_back(folder.Spec("postes.format"));
    EXPECT_TRUE(again.LoadFormat());
    EXPECT_EQ(Rows(again.GetRubList()), "Nom,,Couleur");
    EXPECT_EQ(Columns(again), "Nom,-?,Couleur");
    EXPECT_TRUE(again.ExportColumnNames());
    // A cancelled choice of file loads nothing and is no failure.
    ui.chooseFileAnswers.push_back(std::nullopt);
    EXPECT_TRUE(again.LoadFormat());
}

TEST_F(ImExDialogs, TheImportDialogMovesBetweenLinesAndForcesTheFirstLine) {
    const std::string text = "Alpha\t1\rBeta\t\rGamma\t3\r";
    CPHandleStream bytes;
    int32_t n = int32_t(text.size());
    bytes.WriteData(text.data(), &n);
    CPTabCrStream stream(bytes, true);
    CPImportDialog d(Pascal("Importer les postes"));
    d.DefaultImportProc(1, stream);
    d.ClearRubriques(2);
    d.Calibrate();
    d.ForceFirstLineState(false);
    // Previous and first are off on line 1: pressed, they do nothing. Next twice, last
    // is then off; previous once; the check box does not move. Escape cancels.
    Press(d, 12);
    Press(d, 13);
    Press(d, 13);
    Press(d, 14);
    Press(d, 12);
    Press(d, 9);
    Keys({27});
    EXPECT_FALSE(d.Process(3, stream));
    EXPECT_EQ(d.GetCurrentLine(), 2);
    EXPECT_EQ(Rows(d.GetDataList()), "Beta,(colonne vide)");
    EXPECT_FALSE(d.ExportColumnNames());
    EXPECT_EQ(d.GetWindow()->Title(), "Importer les postes");
}

// Records out through chosen columns and back in through a mapping.
struct Viewer : ImExDialogs {
    MemoryResourceStorage store;
    CPSortedResourceSet from{store, CPFourCC("POST"), 2};
    CPSortedResourceSet into{store, CPFourCC("PST2"), 2};
    VUVPosteDataStructure fromDescription{&from};
    VUVPosteDataStructure intoDescription{&into};
    CPDataViewerResourceProvider source{from, fromDescription};
    CPDataViewerResourceProvider target{into, intoDescription};

    static std::vector<std::string> Records(CPDataViewerResourceProvider& p) {
        std::vector<std::string> rows;
        for (unsigned long i = 1; i <= p.GetNbOfLines(); ++i) {
            Str255 a = {}, b = {};
            p.GetNthLine(i, 1, a);
            p.GetNthLine(i, 2, b);
            rows.push_back(Text(a) + "|" + Text(b));
        }
        return rows;
    }
    CPArray_T<unsigned long> All(CPDataViewerDataProvider& p) {
        CPArray_T<unsigned long> lines;
        for (unsigned long i = 1; i <= p.GetNbOfLines(); ++i) lines.AddItem(i);
        return lines;
    }
    void Paste(CPDataViewerResourceProvider& p, const std::string& text) {
        CPPutToScrap(kText, text.data(), uint32_t(text.size()));
        p.PasteData();
    }
};

TEST_F(Viewer, ChosenColumnsGoOutAndComeBackThroughTheMapping) {
    TempFolder folder;
    Paste(source, "Alpha\t1\rBeta\t2\rGamma\t3\r");
    ASSERT_EQ(Records(source).size(), 3u);
    {
        // The export dialog's rows are where a dialog of the same resource has them:
        // remove all, then "Couleur", the placeholder and "Nom" by double clicks, sent
        // to whichever dialog is in front.
        CPExportDialog layout(Pascal("x"));
        for (const char* f : {"Nom", "Couleur"}) layout.GetUsedList()->AddStringRow(Pascal(f), false);
        Press(layout, 6, 0);
        ClickRow(layout, layout.GetUnusedList(), 2, 2, 0);
        ClickRow(layout, layout.GetUnusedList(), 0, 2, 0);
        ClickRow(layout, layout.GetUnusedList(), 1, 2, 0);
    }
    Keys({'\r'});
    ui.saveFileAnswers.push_back(folder.Spec("postes.txt"));
    auto lines = All(source);
    source.ExportData(lines);
    ASSERT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 1u);
    EXPECT_EQ(Slurp(folder.Path("postes.txt")), "Couleur\t\tNom\r1\t\tAlpha\r2\t\tBeta\r3\t\tGamma\r");
    EXPECT_TRUE(input.empty());

    // Three columns for two fields opens the mapping, where the named columns are
    // linked at once and the names line recognised; Return imports.
    Keys({'\r'});
    FSSpec file = folder.Spec("postes.txt");
    target.ImportData(file);
    EXPECT_EQ(Records(target), Records(source));
    EXPECT_TRUE(input.empty());
}

TEST_F(Viewer, AFileWithFewerColumnsIsLinkedByHand) {
    // One column for two fields: nothing is linked until the user links the first row
    // (Space in the links list, reached by Tab); the first line is then a record.
    // Tab from the file's columns: the fields, the format buttons, the first-line box
    // (Space unticks it), then the links (Space links the selected first row).
    Keys({'\t', '\t', '\t', '\t', ' ', '\t', ' ', '\r'});
    Paste(target, "Alpha\rBeta\r");
    EXPECT_EQ(Records(target), (std::vector<std::string>{"Alpha|0", "Beta|0"}));
    EXPECT_TRUE(input.empty());
    // Cancelled, nothing is read.
    Keys({27});
    Paste(target, "Delta\rEpsilon\r");
    EXPECT_EQ(Records(target).size(), 2u);
}

TEST_F(Viewer, TheOptionCopyWritesTheChosenColumnsWithoutNames) {
    Paste(source, "Alpha\t1\rBeta\t2\r");
    PlatformSetModifierKeys(0x0800);
    auto lines = All(source);
    {
        CPExportDialog layout(Pascal("x"));
        for (const char* f : {"Nom", "Couleur"}) layout.GetUsedList()->AddStringRow(Pascal(f), false);
        ClickRow(layout, layout.GetUsedList(), 0, 2, 0);  // "Nom" out
    }
    Keys({'\r'});
    source.CopyData(lines);
    PlatformSetModifierKeys(0);
    std::string text;
    ASSERT_TRUE(CPGetClipboard().Get(kText, text));
    EXPECT_EQ(text, "1\r2\r");
    // Cancelled: the clipboard stays.
    PlatformSetModifierKeys(0x0800);
    Keys({27});
    source.CopyData(lines);
    PlatformSetModifierKeys(0);
    ASSERT_TRUE(CPGetClipboard().Get(kText, text));
    EXPECT_EQ(text, "1\r2\r");
}

}  // namespace
