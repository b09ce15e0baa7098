// The record-list window over the group's categories, driven by an event script: sorted
// by two columns, searched, a category renamed and another deleted in place, the list
// following a category added elsewhere; its sort kept in the group's settings.
#include "mainwindow/VUVDataViewer.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPResourceSet.h"
#include "platform/testkit/PlatformScript.h"
#include "records/Categorie.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/DataViewerRows.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "core/CPClipboard.h"
#include "core/CPException.h"
#include "mainwindow/VUVPrint.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"
#include "core/CPFileStream.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/kit/PlatformTableView.h"
#include "platform/event/PlatformKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

constexpr short kPrefsID = 1046;
constexpr short kColumnsID = 1047;
constexpr short kWindowID = 1200;
constexpr char32_t kDownKey = 0xF701;

class DataViewerWindow : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        group = std::make_unique<MemoryUserPreferences>();
        categories = group->GetCategories();
        for (auto [name, type] : {std::pair{"Loyer", 1}, {"Salaire", 2}, {"Courses", 1}, {"Essence", 1},
                                  {"Prime", 2}, {"Livret", 3}})
            Add(name, uint8_t(type));
        description = std::make_unique<VUVCategorieDataStructure>(categories);
    }
    void TearDown() override {
        Close();
        description.reset();
        group.reset();
        HeadlessFixture::TearDown();
    }
    void Add(const char* name, uint8_t type) {
        Categorie record;
        record.type = type;
        CPDataEncoding encoding;
        categories->GetDefaultEncoding(encoding);
        record.Encode(encoding);
        categories->AddResource(categories->GetUniqueID(), Pascal(name), &record, sizeof record, nullptr);
    }
    void Open() {
        CPWindowPos pos{Rect{80, 60, 330, 460}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Cat\x8Egories").data, kCPWindowClosable,
                                            &pos);
        viewer = make ? make() : std::make_unique<VUVDataViewer>(supervisor, *categories, false, Settings(),
                                                                 description.get());
        list = std::make_unique<CPDataViewerListView>(viewer.get(), window.get(), nullptr, 1, 0, 0, -1, 230, 2 | 16,
                                                      viewer->GetListHeader());
        list->GetListController()->tableView()->SetIdentifier("categories");
        bottom = std::make_unique<CPDataViewerBottomView>(viewer.get(), window.get(), nullptr, 2, 0, 230, -1, 20, 2 | 4);
        rows = std::make_unique<DataViewerRowsView>(*viewer, 1, 2);
        list->GetCocoaView()->AddSubview(rows.get());
        viewer->IDataViewer(window.get());
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
    }
    void Close() {
        rows.reset();
        bottom.reset();
        list.reset();
        viewer.reset();
        window.reset();
    }

    VUVDataViewerSettings Settings() {
        return {group->GetPreferences(), kPrefsID, kColumnsID, dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()),
                kWindowID};
    }
    // The shown lines' first column, in order.
    std::string Rows() { return rows->DumpValue(); }

    Supervisor supervisor;
    std::function<std::unique_ptr<VUVDataViewer>()> make;
    std::unique_ptr<MemoryUserPreferences> group;
    CPResourceSet* categories = nullptr;
    std::unique_ptr<VUVCategorieDataStructure> description;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVDataViewer> viewer;
    std::unique_ptr<CPDataViewerListView> list;
    std::unique_ptr<CPDataViewerBottomView> bottom;
    std::unique_ptr<DataViewerRowsView> rows;
};

TEST_F(DataViewerWindow, SortedSearchedRenamedAndDeletedByScript) {
    Open();
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/dataviewer";
    // What the script asks of the program itself: a sort, a search, and a category
    // added to the group by someone else.
    options.command = [&](const PlatformScriptCommand& c, std::string& why) {
        const auto word = [&](size_t i) { return i < c.words.size() ? c.words[i] : std::string(); };
        if (c.verb == "quit") return true;
        if (c.verb == "menu" && c.options.count("cmd")) {
            viewer->ExecuteCommand(uint32_t(std::stoul(c.options.at("cmd"))));
            return true;
        }
        if (word(0) == "sort") {
            viewer->SetSortColumn((unsigned short)std::stoi(word(1)), word(2) == "+", (unsigned short)std::stoi(word(3)),
                                  word(4) == "+");
            return true;
        }
        if (word(0) == "search") {
            viewer->SetQuickSearch(Pascal(word(1)));
            return true;
        }
        if (word(0) == "elsewhere") {
            Add(word(1).c_str(), uint8_t(std::stoi(word(2))));
            return true;
        }
        why = "unknown action " + word(0);
        return false;
    };
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    // Rows are 22 high under the titles: rows 0 and 2 lie under y = 27 and 78.
    ASSERT_TRUE(runner.Load(R"(
screen 1440x900
window "Catégories"
assert view "rows" value="Loyer/1,Salaire/2,Courses/1,Essence/1,Prime/2,Livret/3"
# By type, then by name from Z to A.
do sort 2 + 1 -
assert view "rows" value="Loyer/1,Essence/1,Courses/1,Salaire/2,Prime/2,Livret/3"
do search "l"
assert view "rows" value="Loyer/1,Livret/3"
do search ""
# Loyer renamed in place: it keeps its line.
click 60,27
answer text "Bail"
menu cmd=954
assert view "rows" value="Bail/1,Essence/1,Courses/1,Salaire/2,Prime/2,Livret/3"
# Courses deleted from the keyboard, after the question.
click 60,78
answer alert button=1
key Delete
assert view "rows" value="Bail/1,Essence/1,Salaire/2,Prime/2,Livret/3"
# A category added to the group elsewhere takes its sorted place.
do elsewhere "Gaz" 1
assert view "rows" value="Gaz/1,Bail/1,Essence/1,Salaire/2,Prime/2,Livret/3"
snapshot "dataviewer-categories"
dump "dataviewer-categories.json"
quit
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());

    // The sort stays with the group: a new window opens sorted the same way.
    VUVDataViewerPrefs prefs;
    ASSERT_TRUE(group->GetPreferences()->ReadResource(kPrefsID, &prefs, sizeof prefs));
    Close();
    Open();
    unsigned short column = 0, second = 0;
    bool ascending = false, secondAscending = false;
    viewer->GetSortColumn(&column, &ascending, &second, &secondAscending);
    EXPECT_EQ(column, 2);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(second, 0);  // the second key is not kept
}

// Opens each record's detail by writing down its name; told to, the opening takes the
// record out of the set, as a detail window may change the list.
class DetailViewer : public VUVDataViewer {
public:
    using VUVDataViewer::VUVDataViewer;
    using VUVDataViewer::DoOpenDetail;
    void DoOpenDetail(unsigned long index) override {
        unsigned char name[256] = {0};
        GetDataProvider()->GetNthLine(index, 1, name);
        if (throwOnOpen) throw CPException(kParamErr);
        opened.push_back(Text(name));
        if (removeOnOpen) GetResourceSet().RemoveResource(short(GetDataProvider()->DataIndexToDataRef(index)));
    }
    std::vector<std::string> opened;
    bool removeOnOpen = false;
    bool throwOnOpen = false;
};

// The fixture's window over a DetailViewer.
class DetailViewerWindow : public DataViewerWindow {
protected:
    DetailViewer* OpenDetailViewer() {
        DetailViewer* detail = nullptr;
        make = [&] {
            auto made = std::make_unique<DetailViewer>(supervisor, *categories, false, Settings(), description.get());
            detail = made.get();
            return made;
        };
        Open();
        return detail;
    }
};

CPArray_T<unsigned long> Indexes(std::initializer_list<unsigned long> indexes) {
    CPArray_T<unsigned long> array;
    for (unsigned long index : indexes) array.AddItem(index);
    return array;
}

TEST_F(DataViewerWindow, ColumnsFontSortAndPageSetupComeBackWithTheGroup) {
    auto* pageSetups = dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup());
    ASSERT_NE(pageSetups, nullptr);
    // A landscape page setup kept for the window.
    const auto stored = [&](CPPrintFormat& format) {
        Handle h = format.GetFormatHandle();
        std::string bytes(*h, size_t(PlatformGetHandleSize(h)));
        PlatformDisposeHandle(h);
        return bytes;
    };
    CPPrintFormat landscape, portrait;
    ASSERT_TRUE(landscape.PageSetup([](PlatformPageSetupChoice& c) {
        c.orientation = 2;
        return true;
    }));
    Handle h = landscape.GetFormatHandle();
    ASSERT_TRUE(pageSetups->WriteResource(kWindowID, Pascal(""), h));
    PlatformDisposeHandle(h);

    Open();
    EXPECT_TRUE(viewer->Paysage());
    const short courier = CPImpGetTextFont(Pascal("Courier"));
    viewer->SetTextFont(courier);
    viewer->SetTextSize(14);
    viewer->GetListHeader()->MoveColumn(viewer->GetListHeader()->IdToColumn(2), 1);
    viewer->GetListHeader()->ShowColumn(1, false);
    viewer->SetSortColumn(2, false, 1, true);
    h = portrait.GetFormatHandle();
    viewer->SetFormatHandle(h);
    PlatformDisposeHandle(h);
    Close();

    Open();
    EXPECT_EQ(viewer->GetTextFont(), courier);
    EXPECT_EQ(viewer->GetTextSize(), 14);
    std::vector<short> ids;
    for (const CPListHeaderItem& column : viewer->GetListHeader()->GetColumns()) ids.push_back(column.columnId);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 2);  // moved first, and hidden
    EXPECT_EQ(ids[1], kCPCustomOrderHeaderID);
    EXPECT_FALSE(viewer->GetListHeader()->ColumnIsVisible(1));
    unsigned short column = 0, second = 9;
    bool ascending = true;
    viewer->GetSortColumn(&column, &ascending, &second, nullptr);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(viewer->Paysage());
    // The settings record bears the list's name.
    unsigned char name[256];
    EXPECT_EQ(Text(group->GetPreferences()->GetResourceName(kPrefsID, name)), Text(viewer->GetName()));
    Close();
    Handle kept = nullptr;
    ASSERT_TRUE(pageSetups->ReadResource(kWindowID, kept));
    EXPECT_EQ(std::string(*kept, size_t(PlatformGetHandleSize(kept))), stored(portrait));
    PlatformDisposeHandle(kept);
}

TEST_F(DetailViewerWindow, QuickSearchAndOpenDetailCommands) {
    // Without a provider the viewer leaves its commands to the base.
    {
        VUVDataViewer bare(supervisor, false, nullptr, 0, nullptr, 0, 0);
        for (uint32_t command : {kVUVOpenDetailCommand, kVUVQuickSearchCommand, kVUVQuickSearchReturnCommand}) {
            SCOPED_TRACE(command);
            bool enabled = true;
            EXPECT_FALSE(bare.GetCommandState(command, &enabled, nullptr));
        }
    }
    DetailViewer* detail = OpenDetailViewer();
    window->EnableToolbar(nullptr);
    window->AddToolbarSearch(1, Pascal("Rechercher"), Pascal(""), kVUVQuickSearchCommand, true);
    window->SetToolbar();
    for (auto [text, shown] : {std::pair{"li", "Livret/3"}, {"", "Loyer/1,Salaire/2,Courses/1,Essence/1,Prime/2,Livret/3"}}) {
        SCOPED_TRACE(text);
        window->SetToolbarSearchString(Pascal(text));
        EXPECT_TRUE(viewer->ExecuteCommand(kVUVQuickSearchReturnCommand));
        EXPECT_EQ(Rows(), shown);
    }

    bool enabled = true;
    ASSERT_TRUE(viewer->GetCommandState(kVUVOpenDetailCommand, &enabled, nullptr));
    EXPECT_FALSE(enabled);  // nothing selected
    viewer->SetUserSelection(Indexes({2, 4}));
    ASSERT_TRUE(viewer->GetCommandState(kVUVOpenDetailCommand, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    // The command opens the first selected line only; DoOpenDetail all of them, each
    // found again after the one before left the list.
    EXPECT_TRUE(viewer->ExecuteCommand(kVUVOpenDetailCommand));
    EXPECT_EQ(detail->opened, std::vector<std::string>{"Salaire"});
    detail->opened.clear();
    detail->removeOnOpen = true;
    detail->DoOpenDetail();
    EXPECT_EQ(detail->opened, (std::vector<std::string>{"Salaire", "Essence"}));
    EXPECT_EQ(Rows(), "Loyer/1,Courses/1,Prime/2,Livret/3");
}

TEST_F(DetailViewerWindow, ContextMenuRunsTheChosenLineCommand) {
    DetailViewer* detail = OpenDetailViewer();
    const auto key = [&](char32_t ch) { return Key(0, ch, 0); };
    // Copy; modify, rename, duplicate, delete; open detail; deselect: separators skipped.
    struct Case {
        int downs;
        std::string opened;
        uint32_t selected;
    };
    for (const Case& c : {Case{6, "Courses", 1u}, Case{7, "", 0u}}) {
        SCOPED_TRACE(c.downs);
        detail->opened.clear();
        viewer->SetUserSelection(Indexes({3}));
        input.clear();
        for (int n = 0; n < c.downs; ++n) input.push_back(key(kDownKey));
        input.push_back(key(U'\r'));
        EXPECT_TRUE(viewer->LongClickInLine(3, Point{60, 30}));
        EXPECT_EQ(detail->opened.empty() ? "" : detail->opened.front(), c.opened);
        CPArray_T<unsigned long> selected;
        viewer->GetUserSelection(selected);
        EXPECT_EQ(selected.GetNumItems(), c.selected);
    }
    // A failure of the chosen command is told, not thrown out of the menu.
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    detail->throwOnOpen = true;
    viewer->SetUserSelection(Indexes({3}));
    input.clear();
    for (int n = 0; n < 6; ++n) input.push_back(key(kDownKey));
    input.push_back(key(U'\r'));
    EXPECT_TRUE(viewer->LongClickInLine(3, Point{60, 30}));
    EXPECT_EQ(ui.requests.size(), 1u);
    detail->throwOnOpen = false;
    // Dismissed: nothing runs.
    input = {key(0x1B)};
    detail->opened.clear();
    viewer->SetUserSelection(Indexes({3}));
    EXPECT_TRUE(viewer->LongClickInLine(3, Point{60, 30}));
    EXPECT_TRUE(detail->opened.empty());
}

TEST_F(DetailViewerWindow, ShiftF10OpensTheLineMenuUnderTheFirstSelectedLine) {
    OpenDetailViewer();
    viewer->SetUserSelection(Indexes({3}));
    PlatformWindow& w = *window->GetCocoaWindow();
    const CocoaNSTableView* table = list->GetListController()->tableView();
    // The menu's frame read while it is open, then Escape.
    PlatformFRect frame{};
    bool seen = false;
    backend->SetInputSource([&](uint32_t) {
        if (seen) return false;
        for (PlatformWindow* p : PlatformWindowServer::Shared().Windows())
            if (p->IsVisible() && p->Kind() == PlatformWindowKind::Popup) frame = p->Frame(), seen = true;
        PlatformEventPump::Shared().Post(Key(0, 0x1B, 0x35));
        return true;
    });
    const PlatformKeyName* f10 = PlatformFindKeyName("F10");
    PlatformWindowServer::Shared().Route(Key(w.Id(), f10->ch, f10->code, kPlatformShiftKey));
    ASSERT_TRUE(seen);
    const int row = table->SelectedRowIndexes().First();
    ASSERT_GE(row, 0);
    // A contextual menu's corner lies 2 points past the place it opens at.
    const PlatformFPoint bottom = table->ConvertToWindow({9, table->RectOfRow(row).MaxY()});
    EXPECT_NEAR(frame.origin.y, w.Frame().origin.y + bottom.y + 2, 1);
    EXPECT_NEAR(frame.origin.x, w.Frame().origin.x + bottom.x + 2, 1);
}

TEST_F(DataViewerWindow, SelectedLinesCopiedAndExported) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    TempFolder folder;
    Open();
    viewer->SetUserSelection(Indexes({1, 3}));
    VUVListWithHeaderCopyAction copy(*list);
    EXPECT_FALSE(copy.DoAction());  // nothing to undo
    Handle h = nullptr;
    ASSERT_TRUE(CPGetScrapData(CPFourCC("TEXT"), &h));
    const std::string copied(*h, size_t(PlatformGetHandleSize(h)));
    PlatformDisposeHandle(h);
    // The visible columns: custom order, name, type, ...
    EXPECT_EQ(copied.substr(0, 10), "001\tLoyer\t");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\r'), 2);
    EXPECT_NE(copied.find("\r003\tCourses\t"), std::string::npos) << copied;

    // Nothing selected: every line goes, and the list is left with nothing selected.
    viewer->SetUserSelection(Indexes({}));
    folder.Write("Cat\xC3\xA9gories.txt", "ancien");
    ui.saveFileAnswers = {std::nullopt, folder.Spec("Cat\xC3\xA9gories.txt")};
    VUVListWithHeaderExportAction exportAction(*list, CPString("Cat\x8Egories.txt"));
    EXPECT_FALSE(exportAction.DoAction());  // cancelled
    EXPECT_EQ(folder.Read("Cat\xC3\xA9gories.txt"), "ancien");
    EXPECT_FALSE(exportAction.DoAction());
    const std::string written = folder.Read("Cat\xC3\xA9gories.txt");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 6) << written;
    EXPECT_EQ(written.substr(0, 10), "001\tLoyer\t");
    CPArray_T<unsigned long> selected;
    viewer->GetUserSelection(selected);
    EXPECT_EQ(selected.GetNumItems(), 0u);
    const auto asked = ui.Of(PlatformRequestKind::SaveFile);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].message.text, "Exporter les lignes sous");
}

TEST_F(DataViewerWindow, PrintedPagesCarryTheStandardBands) {
    for (int n = 0; n < 60; ++n) Add(("Poste " + std::to_string(n)).c_str(), 1);
    Open();
    Rect page{0, 0, 800, 560};
    CPDataViewerPrintInfos infos(page, 0, 0, 0);
    viewer->UpdatePrintInfos(page, infos);
    Rect header, footer;
    VUVGetDefaultHeaderRect(page, &header);
    VUVGetDefaultFooterRect(page, &footer);
    EXPECT_EQ(infos.headerRect, header);
    EXPECT_EQ(infos.footerRect, footer);

    struct Module : CPLifeControler {} module;
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos());
    ASSERT_NE(positions, nullptr);
    CPPrintFormat format;
    auto* preview = new VUVPrintPreview(supervisor, module, viewer.get(), format, CPString("Cat\x8Egories"), *positions);
    preview->IPrintPreview(nullptr, nullptr, true);
    const short pages = preview->GetNbOfPages();
    ASSERT_GE(pages, 2);
    TempFolder folder;
    folder.Write("liste.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const std::string text = PdfText(folder.Path("liste.pdf"), p);
        EXPECT_NE(text.find("Catégories — imprimé le"), std::string::npos) << text;
        EXPECT_NE(text.find("Page " + std::to_string(p) + " sur " + std::to_string(pages)), std::string::npos)
            << text;
    }
    module.DeleteAllDependants();
}

// More columns than the window holds keep their widths, and the list scrolls sideways:
// the names are not squeezed to a few letters.
TEST_F(DataViewerWindow, ColumnsKeepTheirWidthsInANarrowWindow) {
    Open();
    CPListHeader* header = viewer->GetListHeader();
    int total = 0;
    for (const CPListHeaderItem& c : header->GetColumns()) {
        if (!c.visible) continue;
        total += c.width;
        if (c.columnId == 1) {
            EXPECT_EQ(c.width, 150);
        }
    }
    EXPECT_GT(total, 400);
    bool found = false;
    PlatformTableView* table = list->GetListController()->tableView();
    for (const PlatformTableColumn& c : table->TableColumns()) {
        if (c.identifier != "1") continue;
        found = true;
        EXPECT_EQ(c.width + table->IntercellSpacing().width, 150.f);
    }
    EXPECT_TRUE(found);
}

// Lines dragged out carry the selected records as text without a names line; the list
// they came from refuses them back, another viewer's list imports them as pasted text,
// and text files dropped from the desktop are imported while other files are refused.
TEST_F(DataViewerWindow, TextDragsInAndOut) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    Open();
    PlatformTableView* table = list->GetListController()->tableView();
    // The other group's list of categories, empty.
    MemoryUserPreferences other;
    CPResourceSet* otherCategories = other.GetCategories();
    while (otherCategories->GetResourcesCount() > 0)
        otherCategories->RemoveResource(otherCategories->GetNthResource(1, true), 1);
    VUVCategorieDataStructure otherDescription(otherCategories);
    CPWindowPos pos{Rect{80, 500, 330, 900}};
    CPWindow otherWindow(nullptr, kCPDocumentWindow, PStr("Autres").data, kCPWindowClosable, &pos);
    VUVDataViewer otherViewer(supervisor, *otherCategories, false,
                              {other.GetPreferences(), kPrefsID, kColumnsID,
                               dynamic_cast<VUVPageSetupSet*>(other.GetPageSetup()), kWindowID},
                              &otherDescription);
    CPDataViewerListView otherList(&otherViewer, &otherWindow, nullptr, 1, 0, 0, -1, 230, 2 | 16,
                                   otherViewer.GetListHeader());
    otherViewer.IDataViewer(&otherWindow);
    otherWindow.Show();
    PlatformTableView* otherTable = otherList.GetListController()->tableView();
    const auto names = [](CPResourceSet* set) {
        std::string out;
        for (short n = 1; n <= set->GetResourcesCount(); ++n) {
            Str255 name = {};
            set->GetResourceName(set->GetNthResource(n, true), name);
            out += (n > 1 ? "," : "") + Text(name);
        }
        return out;
    };

    // Out: Loyer and Courses (shown lines 1 and 3), UTF-8 with LF, no names line.
    viewer->SetUserSelection(Indexes({1, 3}));
    PlatformDragSession out(table);
    ASSERT_TRUE(list->CanDragLinesOut());
    ASSERT_TRUE(list->WriteDraggedLines({0, 2}, out.Pasteboard()));
    const std::string text = out.Pasteboard().String().value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("Loyer\t", 0), 0u) << text;
    EXPECT_NE(text.find("\nCourses\t"), std::string::npos) << text;
    // Back onto the list it came from: refused.
    EXPECT_EQ(list->GetListController()->ValidateDrop(*table, out, 0), kPlatformDragOperationNone);
    EXPECT_FALSE(list->GetListController()->AcceptDrop(*table, out, 0));
    // Onto the other list: imported as pasted text.
    EXPECT_EQ(otherList.GetListController()->ValidateDrop(*otherTable, out, 0), kPlatformDragOperationCopy);
    EXPECT_TRUE(otherList.GetListController()->AcceptDrop(*otherTable, out, 0));
    EXPECT_EQ(names(otherCategories), "Loyer,Courses");
    // Again, the existing records replaced only once the user agrees, asked once.
    ui.yesNoAnswers.push_back(false);
    EXPECT_TRUE(otherList.GetListController()->AcceptDrop(*otherTable, out, 0));
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(names(otherCategories), "Loyer,Courses");

    // Files dropped from the desktop onto the other list.
    TempFolder folder;
    const std::string line = text.substr(0, text.find('\n'));
    const std::string gaz = "Gaz" + line.substr(line.find('\t')) + "\n";
    folder.Write("typee", gaz);
    {
        CPFileStream typed(folder.Spec("typee"));
        typed.SetFileType(CPFourCC("TEXT"));
    }
    folder.Write("eau.txt", "Eau" + line.substr(line.find('\t')) + "\r\n");
    folder.Write("image.png", "\x89PNG\r\n");
    struct Case {
        const char* file;
        bool taken;
        const char* names;
    };
    const Case cases[] = {
        {"typee", true, "Loyer,Courses,Gaz"},
        {"eau.txt", true, "Loyer,Courses,Gaz,Eau"},
        {"image.png", false, "Loyer,Courses,Gaz,Eau"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PlatformDropFiles(otherWindow.GetCocoaWindow()->Id(), {100, 60}, {folder.Path(c.file)}), c.taken);
        EXPECT_EQ(names(otherCategories), c.names);
    }
    // Nothing dropped on the first list changed it.
    EXPECT_EQ(Rows(), "Loyer/1,Salaire/2,Courses/1,Essence/1,Prime/2,Livret/3");
}

// A text file whose columns are not the categories' opens the import dialog, where the
// user ticks off the names line and links the first column to the name, from the
// keyboard; the snapshot shows the link.
TEST_F(DataViewerWindow, ImportDialogMapsTheFileColumnsByScript) {
    Open();
    TempFolder folder;
    folder.Write("achats.txt", "Gaz\t12\rBonus\t30\r");
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/dataviewer-import";
    options.command = [&](const PlatformScriptCommand& c, std::string& why) {
        if (c.verb == "quit") return true;
        if (!c.words.empty() && c.words[0] == "import") {
            viewer->ExecuteCommand(kCPImportCommand);
            return true;
        }
        why = "unknown action";
        return false;
    };
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
screen 1440x900
window "Catégories"
answer open ")" + folder.Path("achats.txt") + R"("
do import
window "Importer"
# From the file's columns: the fields, the two format buttons, the names line (Space
# unticks it), the links (Space links the first row to "Nom").
key Tab
key Tab
key Tab
key Tab
type " "
key Tab
type " "
snapshot "dataviewer-import-mapping"
key Return
window "Catégories"
assert view "rows" value="Loyer/1,Salaire/2,Courses/1,Essence/1,Prime/2,Livret/3,Gaz/0,Bonus/0"
quit
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
}

}  // namespace
