// The record-list controller over a small provider of people: order by one and two
// columns with typed values, quick search, edits by reference and the selection they
// leave, refused edits, keys, the status strip, the display menu, printing.
#include "cocoa/CocoaListViewController.h"
#include "core/CPDataStructure.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/UserInteraction.h"
#include "tests/support/DataViewerRows.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewer.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

struct Person {
    std::string name, town, amount;
    long ref = 0;
};

// People as lines: name, town and an amount ('num '), and with custom order on the
// zero-padded position. Refs named in refused are neither renamed nor deleted.
class People : public CPDataViewerDataProvider {
public:
    explicit People(std::vector<Person> people, bool customOrder = false) : fCustom(customOrder) {
        for (Person& p : people) Append(p);
    }
    void Append(Person p) {
        p.ref = fNext++;
        fRows.push_back(p);
    }
    // A change made elsewhere: the provider tells its viewer.
    void InsertElsewhere(size_t at, Person p) {
        p.ref = fNext++;
        fRows.insert(fRows.begin() + long(at - 1), p);
        Tell(kCPDataLineAdded, at);
    }
    void RemoveElsewhere(size_t at) {
        fRows.erase(fRows.begin() + long(at - 1));
        Tell(kCPDataLineRemoved, at);
    }

    unsigned short GetNbOfHeaders() override { return fCustom ? 4 : 3; }
    short GetNthHeader(unsigned short i) override { return i <= 3 ? short(i) : kCPCustomOrderHeaderID; }
    bool GetHeader(short id, bool* always, bool* initially, short* width, short* minWidth, short* maxWidth,
                   unsigned char* title, uint16_t* style, short* after) override {
        CPDataViewerDataProvider::GetHeader(id, always, initially, width, minWidth, maxWidth, title, style, after);
        const char* titles[] = {"Nom", "Ville", "Montant"};
        const std::string t = id == kCPCustomOrderHeaderID ? "N\xBF" : titles[id - 1];
        title[0] = uint8_t(t.size());
        std::copy(t.begin(), t.end(), title + 1);
        *width = id == 1 ? 140 : 100;
        if (id == 3) *style = 1;
        return true;
    }
    unsigned long GetNbOfLines() override { return fRows.size(); }
    long DataIndexToDataRef(unsigned long index) override {
        return index >= 1 && index <= fRows.size() ? fRows[index - 1].ref : 0;
    }
    unsigned long DataRefToDataIndex(long ref) override {
        for (size_t i = 0; i < fRows.size(); ++i)
            if (fRows[i].ref == ref) return i + 1;
        return 0;
    }
    void GetNthLine(unsigned long index, short id, unsigned char* text) override {
        ++cellsRead;
        text[0] = 0;
        if (index < 1 || index > fRows.size()) return;
        const Person& p = fRows[index - 1];
        std::string s;
        if (id == 1) s = p.name;
        if (id == 2) s = p.town;
        if (id == 3) s = p.amount;
        if (id == kCPCustomOrderHeaderID) {
            s = std::to_string(index);
            s.insert(0, 5 - s.size(), '0');
        }
        text[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    bool CanAddData() override { return true; }
    unsigned long AddData() override {
        Append({"Nouveau", "", "0"});
        Tell(kCPDataLineAdded, fRows.size());
        return fRows.size();
    }
    bool CanModifyData() override { return true; }
    bool ModifyData(unsigned long index) override {
        modified.push_back(fRows[index - 1].name);
        return true;
    }
    bool CanDeleteData() override { return true; }
    bool DeleteData(unsigned long index) override {
        if (index < 1 || index > fRows.size() || refused.count(fRows[index - 1].ref)) return false;
        RemoveElsewhere(index);
        return true;
    }
    bool CanRenameData() override { return true; }
    bool RenameData(unsigned long index, const unsigned char*) override {
        if (index < 1 || index > fRows.size() || refused.count(fRows[index - 1].ref)) return false;
        fRows[index - 1].name += " (renomm\x8E)";
        Tell(kCPDataLineChanged, index);
        return true;
    }
    bool CanMoveData() override { return true; }
    void MoveData(short from, short to) override {
        const Person p = fRows[size_t(from)];
        fRows.erase(fRows.begin() + from);
        fRows.insert(fRows.begin() + to, p);
        moves.push_back(std::to_string(from) + ">" + std::to_string(to));
    }

    std::set<long> refused;
    std::vector<std::string> modified;
    std::vector<std::string> moves;
    long cellsRead = 0;

private:
    void Tell(uint32_t code, size_t index) {
        uint32_t data = uint32_t(index);
        BroadcastMessage(kCPDataProviderMessage, code, &data);
    }
    std::vector<Person> fRows;
    long fNext = 100;
    bool fCustom;
};

// Column 3 holds amounts; the others texts.
class PeopleDescription : public CPDataStructure {
public:
    PeopleDescription() : CPDataStructure(3) {}
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset, int32_t& size) const override {
        code = CPFourCC("prop");
        type = index == 3 ? CPFourCC("num ") : CPFourCC("pstr");
        offset = 0;
        size = 0;
    }
};

std::vector<Person> Town() {
    return {{"Dupont", "Lyon", "12"},   {"Martin", "Paris", "250"}, {"Bernard", "Lyon", "0,5"},
            {"Durand", "Marseille", "0,7"}, {"Petit", "Paris", "12"},  {"Mallet", "Mantes", "40"}};
}

class DataViewer : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
    }
    void TearDown() override {
        rows.reset();
        bottom.reset();
        display.reset();
        list.reset();
        viewer.reset();
        window.reset();
        people.reset();
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    void Open(std::vector<Person> rows, bool customOrder = false, bool shown = false) {
        people = std::make_unique<People>(std::move(rows), customOrder);
        CPWindowPos pos{Rect{80, 60, 400, 476}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Personnes").data, kCPWindowClosable,
                                            shown ? &pos : nullptr);
        viewer = std::make_unique<CPDataViewer>(supervisor);
        list = std::make_unique<CPDataViewerListView>(viewer.get(), window.get(), nullptr, 1, 0, 0, 400, 300, 0,
                                                      viewer->GetListHeader());
        display = std::make_unique<CPDataViewerDisplayView>(viewer.get(), window.get(), nullptr, 2, 400, 0, 16, 16, 0);
        bottom = std::make_unique<CPDataViewerBottomView>(viewer.get(), window.get(), nullptr, 3, 0, 300, 400, 20, 0);
        viewer->SetDataStructure(&description, false);
        viewer->SetDataProvider(people.get(), false);
        viewer->IDataViewer(window.get());
        if (!shown) return;
        list->GetListController()->tableView()->SetIdentifier("people");
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
    }
    // The names shown, in order.
    std::string Shown() {
        std::string s;
        for (unsigned long p = 1; p <= viewer->GetNbOfShownLines(); ++p) {
            unsigned char text[256] = {0};
            viewer->GetLineString(p, 1, text);
            s += (s.empty() ? "" : ",") + Text(text);
        }
        return s;
    }
    std::string Selected() {
        std::string s;
        std::vector<short> lines;
        list->GetSelection(lines);
        for (short l : lines) {
            unsigned char text[256] = {0};
            viewer->GetLineString(unsigned(l + 1), 1, text);
            s += (s.empty() ? "" : ",") + Text(text);
        }
        return s;
    }
    void Select(std::initializer_list<short> lines) { list->SetSelection(std::vector<short>(lines)); }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        viewer->GetCommandState(command, &enabled, &checked);
        return enabled;
    }

    PlatformScriptedInteraction ui;
    Supervisor supervisor;
    PeopleDescription description;
    std::unique_ptr<People> people;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<CPDataViewer> viewer;
    std::unique_ptr<CPDataViewerListView> list;
    std::unique_ptr<CPDataViewerDisplayView> display;
    std::unique_ptr<CPDataViewerBottomView> bottom;
    std::unique_ptr<DataViewerRowsView> rows;
};

TEST_F(DataViewer, SortsByOneAndTwoColumnsWithTypedAmounts) {
    Open(Town());
    EXPECT_EQ(viewer->GetListHeader()->GetNbOfColumns(), 3);
    EXPECT_EQ(list->GetNbOfLines(), 6);
    struct Case {
        const char* name;
        unsigned short column;
        bool ascending;
        unsigned short second;
        bool secondAscending;
        const char* shown;
    } cases[] = {
        {"provider order reversed", 0, false, 0, true, "Mallet,Petit,Durand,Bernard,Martin,Dupont"},
        {"names", 1, true, 0, true, "Bernard,Dupont,Durand,Mallet,Martin,Petit"},
        // Equal towns keep the provider's order, whichever the direction.
        {"towns down", 2, false, 0, true, "Martin,Petit,Durand,Mallet,Dupont,Bernard"},
        // Amounts: the larger first when ascending; 0,5 and 0,7 differ by less than
        // one and fall back to their texts.
        {"amounts", 3, true, 0, true, "Martin,Mallet,Dupont,Petit,Bernard,Durand"},
        // The second column breaks the ties of the first.
        {"towns then names down", 2, true, 1, false, "Dupont,Bernard,Mallet,Durand,Petit,Martin"},
        {"amounts then towns", 3, true, 2, false, "Martin,Mallet,Petit,Dupont,Bernard,Durand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->SetSortColumn(c.column, c.ascending, c.second, c.secondAscending);
        EXPECT_EQ(Shown(), c.shown);
        // Single comparisons agree with the sorted order.
        for (unsigned long p = 1; p < viewer->GetNbOfShownLines(); ++p)
            EXPECT_LT(viewer->CompareLines(viewer->ListToDataIndex(p), viewer->ListToDataIndex(p + 1), nullptr), 0);
    }
}

TEST_F(DataViewer, SortingKeepsTheSelectedRecordsAndTheHeaderClickSortsTwoLevels) {
    Open(Town());
    Select({1, 4});  // Martin, Petit
    viewer->SetSortColumn(1, true, 0, true);
    EXPECT_EQ(Selected(), "Martin,Petit");
    // A title click: the clicked column becomes the first key, the former the second.
    viewer->GetListHeader()->SetSortColumn(short(2));
    unsigned short column = 0, second = 0;
    bool ascending = false, secondAscending = false;
    viewer->GetSortColumn(&column, &ascending, &second, &secondAscending);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Shown(), "Bernard,Dupont,Mallet,Durand,Martin,Petit");
    EXPECT_EQ(Selected(), "Martin,Petit");
}

TEST_F(DataViewer, QuickSearchMatchesTheStartOfAnyCellOnce) {
    Open(Town());
    EXPECT_FALSE(Enabled(kCPShowAllRecordsCommand));
    viewer->SetQuickSearch(PStr("ma"));
    // Martin by its name, Durand by Marseille, Mallet by its name and by Mantes
    // (listed once).
    EXPECT_EQ(Shown(), "Martin,Durand,Mallet");
    EXPECT_EQ(list->GetNbOfLines(), 3);
    EXPECT_TRUE(Enabled(kCPShowAllRecordsCommand));
    // Case and accents are ignored.
    viewer->SetQuickSearch(PStr("p\x8E"));  // "pé": Petit
    EXPECT_EQ(Shown(), "Petit");
    viewer->SetQuickSearch(PStr("zz"));
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(viewer->DoCommand(kCPShowAllRecordsCommand));
    EXPECT_EQ(list->GetNbOfLines(), 6);
    EXPECT_FALSE(Enabled(kCPShowAllRecordsCommand));

    // A record hidden by the search and removed elsewhere: the shown lines keep
    // showing the same records.
    viewer->SetQuickSearch(PStr("Pa"));
    EXPECT_EQ(Shown(), "Martin,Petit");
    people->RemoveElsewhere(1);  // Dupont, hidden
    EXPECT_EQ(Shown(), "Martin,Petit");
}

TEST_F(DataViewer, AddedLinesTakeTheirSortedPlaceAndTheSelectionFollowsTheCommand) {
    Open(Town());
    viewer->SetSortColumn(1, true, 0, true);
    Select({0});  // Bernard
    EXPECT_TRUE(viewer->DoCommand(kCPAddLineCommand));
    EXPECT_EQ(Shown(), "Bernard,Dupont,Durand,Mallet,Martin,Nouveau,Petit");
    EXPECT_EQ(Selected(), "Nouveau");
    // Added elsewhere: in its place, and the selection kept.
    people->InsertElsewhere(1, {"Arnaud", "Brest", "5"});
    EXPECT_EQ(Shown(), "Arnaud,Bernard,Dupont,Durand,Mallet,Martin,Nouveau,Petit");
    EXPECT_EQ(list->GetNbOfLines(), 8);
    EXPECT_EQ(Selected(), "Nouveau");
}

TEST_F(DataViewer, DeletingSelectedLinesGoesByReferenceAndStopsAtARefusal) {
    Open(Town());
    Select({1, 2, 3});  // Martin, Bernard, Durand
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(viewer->DoCommand(kCPDeleteLinesCommand));  // refused question: nothing
    EXPECT_EQ(Shown(), "Dupont,Martin,Bernard,Durand,Petit,Mallet");
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.listId, kCPDataViewerSetStrings);
    EXPECT_EQ(ui.requests[0].message.index, kCPDataViewerDeleteQuestionIndex);

    // The second is refused by the provider: the viewer beeps, the first is gone, the
    // refused line and the third stay as they were.
    people->refused = {people->DataIndexToDataRef(3)};
    const uint32_t beeps = PlatformBeepCount();
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(viewer->DoCommand(kCPDeleteLinesCommand));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(Shown(), "Dupont,Bernard,Durand,Petit,Mallet");
    EXPECT_EQ(list->GetNbOfLines(), 5);
    EXPECT_EQ(Selected(), "");

    // Without refusals, three records go one by one even though each deletion
    // renumbers the next.
    people->refused.clear();
    Select({1, 2, 4});
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(viewer->DoCommand(kCPDeleteLinesCommand));
    EXPECT_EQ(Shown(), "Dupont,Petit");
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST_F(DataViewer, ARefusedRenameBeepsAndLeavesTheLine) {
    Open(Town());
    viewer->SetSortColumn(1, true, 0, true);
    Select({4});  // Martin
    people->refused = {people->DataIndexToDataRef(2)};
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_TRUE(viewer->DoCommand(kCPRenameLinesCommand));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(Shown(), "Bernard,Dupont,Durand,Mallet,Martin,Petit");
    EXPECT_EQ(Selected(), "Martin");
    people->refused.clear();
    EXPECT_TRUE(viewer->RenameLines());
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(Shown(), "Bernard,Dupont,Durand,Mallet,Martin (renomm\x8E),Petit");
}

TEST_F(DataViewer, KeysAndDoubleClicks) {
    Open(Town());
    Select({2});
    // Return opens the selection and goes on; Delete asks first and is consumed.
    EXPECT_FALSE(viewer->HandleKeyDown(13, 0));
    EXPECT_EQ(people->modified, std::vector<std::string>{"Bernard"});
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(list->HandleKeyDown(8, 0));
    EXPECT_EQ(Shown(), "Dupont,Martin,Durand,Petit,Mallet");
    EXPECT_FALSE(list->HandleKeyDown(13, 0));
    // Arrows still move in the list.
    Select({0});
    EXPECT_TRUE(list->HandleKeyDown(31, 0));
    EXPECT_EQ(Selected(), "Martin");
    // A double click the provider does not take opens the selected records.
    list->ClickInLine(1, Point{5, 5}, true, 0);
    EXPECT_EQ(people->modified, (std::vector<std::string>{"Bernard", "Martin"}));
    // Dragging to the trash asks the same question.
    ui.yesNoAnswers = {false};
    list->SelectionDraggedToTrash();
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u);
}

TEST_F(DataViewer, CustomOrderLinesMoveOnlyWhenTheListFollowsThatOrder) {
    Open(Town(), true);
    EXPECT_EQ(viewer->GetListHeader()->GetNbOfColumns(), 4);
    viewer->SetSortColumn(1, true, 0, true);
    const uint32_t beeps = PlatformBeepCount();
    list->MoveLine(0, 2);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_TRUE(people->moves.empty());
    viewer->SetSortColumn(kCPCustomOrderHeaderID, true, 0, true);
    EXPECT_EQ(Shown(), "Dupont,Martin,Bernard,Durand,Petit,Mallet");
    list->MoveLine(0, 2);
    EXPECT_EQ(people->moves, std::vector<std::string>{"0>2"});
    EXPECT_EQ(Shown(), "Martin,Bernard,Dupont,Durand,Petit,Mallet");
    // The quick search never reads the order column (it names no property).
    viewer->SetQuickSearch(PStr("0000"));
    EXPECT_EQ(Shown(), "");
}

TEST_F(DataViewer, StatusStripAndDisplayMenu) {
    Open({{"Seul", "Lyon", "1"}});
    unsigned char text[256];
    bottom->GetStatusText(text);
    EXPECT_EQ(Text(text), "1 ligne, 0 s\x8E" "lectionn\x8E" "e(s)");
    people->InsertElsewhere(2, {"Autre", "Brest", "2"});
    Select({0, 1});
    bottom->GetStatusText(text);
    EXPECT_EQ(Text(text), "2 lignes, 2 s\x8E" "lectionn\x8E" "e(s)");
    // A screen reader reads the strip's text, in UTF-8.
    PlatformAccessibleInfo info;
    bottom->DescribeAccessibility(info);
    EXPECT_EQ(info.role, PlatformAccessibleRole::Label);
    EXPECT_EQ(info.name, "Lignes de la liste");
    EXPECT_EQ(info.value, "2 lignes, 2 sélectionnée(s)");

    // Items: Nom, Ville, Montant, separator, fonts, sizes, then the layout items.
    display->HandleChoice(2, 0, 0, {1, 2, 3});
    EXPECT_FALSE(viewer->GetListHeader()->ColumnIsVisible(2));
    display->HandleChoice(2, 0, 0, {1, 2, 3});
    EXPECT_TRUE(viewer->GetListHeader()->ColumnIsVisible(2));
    viewer->SetTextSize(14);
    EXPECT_EQ(list->GetLineHeight(), 19);
}

// The window driven by an event script: two sort columns, a search, a rename and a
// delete in place, and a record added elsewhere; a picture and a dump of its rows.
// The close command deletes the viewer: nothing of it is touched once it has gone.
TEST_F(DataViewer, ItsCloseCommandDeletesTheViewerAndTouchesItNoMore) {
    auto* closing = new CPDataViewer(supervisor);
    EXPECT_TRUE(closing->DoCommand(kCPCloseCommand));
}

TEST_F(DataViewer, ScriptedWindow) {
    Open(Town(), false, true);
    bottom->MoveTo(0, 300, false);
    rows = std::make_unique<DataViewerRowsView>(*viewer, 1, 2);
    list->GetCocoaView()->AddSubview(rows.get());
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/dataviewer";
    options.command = [&](const PlatformScriptCommand& c, std::string& why) {
        const auto word = [&](size_t i) { return i < c.words.size() ? c.words[i] : std::string(); };
        if (c.verb == "quit") return true;
        if (word(0) == "search") {
            std::string text;
            PlatformUTF8ToMacRoman(word(1), text);
            viewer->SetQuickSearch(Pascal(text));
            return true;
        }
        if (word(0) == "elsewhere") {
            people->InsertElsewhere(1, {word(1), word(2), "1"});
            return true;
        }
        if (c.verb == "menu" && c.options.count("cmd")) {
            viewer->ExecuteCommand(uint32_t(std::stoul(c.options.at("cmd"))));
            return true;
        }
        why = "unknown action " + word(0);
        return false;
    };
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    // Titles: "Nom" 0-140, "Ville" 140-240, "Montant" beyond; rows of 17 under them.
    ASSERT_TRUE(runner.Load(R"(
screen 1440x900
window "Personnes"
assert view "rows" value="Dupont/Lyon,Martin/Paris,Bernard/Lyon,Durand/Marseille,Petit/Paris,Mallet/Mantes"
# A click on "Nom", then on "Ville": by town, then by name.
click 60,8
click 180,8
assert view "rows" value="Bernard/Lyon,Dupont/Lyon,Mallet/Mantes,Durand/Marseille,Martin/Paris,Petit/Paris"
do search "ma"
assert view "rows" value="Mallet/Mantes,Durand/Marseille,Martin/Paris"
do search ""
# Bernard renamed in place, Mallet deleted from the keyboard after the question.
click 60,27
menu cmd=954
assert view "rows" value="Bernard (renommé)/Lyon,Dupont/Lyon,Mallet/Mantes,Durand/Marseille,Martin/Paris,Petit/Paris"
click 60,78
answer alert button=1
key Delete
assert view "rows" value="Bernard (renommé)/Lyon,Dupont/Lyon,Durand/Marseille,Martin/Paris,Petit/Paris"
# Added elsewhere: the list follows, in its sorted place.
do elsewhere "Arnaud" "Lille"
assert view "rows" value="Arnaud/Lille,Bernard (renommé)/Lyon,Dupont/Lyon,Durand/Marseille,Martin/Paris,Petit/Paris"
snapshot "dataviewer-window"
dump "dataviewer-window.json"
quit
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
}

// Pages of lines: bands from the list's measures, printed lines a tenth taller.
TEST_F(DataViewer, PrintBandsAndPages) {
    std::vector<Person> many;
    for (int i = 1; i <= 100; ++i) many.push_back({"Personne " + std::to_string(i), "Lyon", std::to_string(i)});
    Open(many);
    viewer->SetTextSize(12);  // screen lines of 17
    CPDataViewerPrintInfos infos(Rect{0, 0, 700, 500}, 50, 50, 0);
    EXPECT_EQ(infos.linesPerPage, 33);  // 600 points of lines of 18
    viewer->UpdatePrintInfos(Rect{0, 0, 700, 500}, infos);
    const short h = list->GetHeaderHeight();  // 19
    EXPECT_EQ(infos.lineHeight, 18);           // 17 × 1.1 = 18.7
    EXPECT_EQ(infos.listHeaderTop, 55);
    EXPECT_EQ(infos.listHeaderBottom, 55 + h);
    EXPECT_EQ(infos.listTop, 54 + h);
    EXPECT_EQ(infos.listBottom, 651);
    EXPECT_EQ(infos.linesPerPage, (651 - 54 - h - h) / 18);

    // 45 lines a page: pages 1–45, 46–90 and 91–100. Without page header and
    // footer the lines run from 4 + h down to the page's bottom + 1.
    short first = 0, last = 0;
    bool flag = true;
    viewer->Paginate(Rect{0, 0, short(45 * 18 + 3 + 2 * h + 10), 500}, &first, &last, &flag);
    ASSERT_EQ(last, 3);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(flag);
    EXPECT_EQ(viewer->GetPrintPage(1).lastLine, 45);
    EXPECT_EQ(viewer->GetPrintPage(3).firstLine, 91);
    EXPECT_EQ(viewer->GetPrintPage(3).lastLine, 100);

    // An empty list gives no page; a page too small for a line prints one a page.
    viewer->SetQuickSearch(PStr("zz"));
    viewer->Paginate(Rect{0, 0, 700, 500}, &first, &last, &flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
    viewer->SetQuickSearch(PStr("Personne 10"));  // 10 and 100
    viewer->Paginate(Rect{0, 0, 20, 500}, &first, &last, &flag);
    EXPECT_EQ(last, 2);
}

// 150 records on three pages of a PDF: every shown line once, in the shown order.
TEST_F(DataViewer, PrintsThreePagesOfAHundredAndFiftyRecords) {
    std::vector<Person> many;
    for (int i = 1; i <= 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Personne %03d", i);
        many.push_back({name, i % 2 ? "Lyon" : "Paris", std::to_string(i * 3) + ",00"});
    }
    Open(many);
    viewer->SetSortColumn(1, false, 0, true);
    // A4's 806 points of lines of 9-point text (14 on screen, 15 printed): 51 a page.
    viewer->SetTextSize(9);
    CPPrintFormat format;
    CPPrintPreview preview(supervisor, *viewer, format, PStr("Personnes"));
    preview.IPrintPreview(nullptr, nullptr, true);
    ASSERT_EQ(preview.GetNbOfPages(), 3);
    TempFolder t;
    t.Write("personnes.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string pdf = t.Path("personnes.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 3);
    int expected = 150;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const CPDataViewerPageInfos& infos = viewer->GetPrintPage(short(page));
        std::istringstream text(PdfText(pdf, page));
        std::string line;
        int persons = 0;
        bool titles = false;
        while (std::getline(text, line)) {
            if (line == "Nom") titles = true;
            if (line.rfind("Personne ", 0) != 0) continue;
            char want[32];
            std::snprintf(want, sizeof want, "Personne %03d", expected--);
            EXPECT_EQ(line, want);
            ++persons;
        }
        EXPECT_TRUE(titles);
        EXPECT_EQ(persons, infos.lastLine - infos.firstLine + 1);
    }
    EXPECT_EQ(expected, 0);
}

}  // namespace
