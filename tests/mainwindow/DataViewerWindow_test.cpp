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
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

constexpr short kPrefsID = 1046;
constexpr short kColumnsID = 1047;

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
        viewer = std::make_unique<VUVDataViewer>(supervisor, *categories, false,
                                                 VUVDataViewerSettings{group->GetPreferences(), kPrefsID, kColumnsID},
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

    Supervisor supervisor;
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

}  // namespace
