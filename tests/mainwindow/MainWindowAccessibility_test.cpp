// What a screen reader finds in the main window: its own panes named, the message bar
// among them once a message shows.
#include "tests/app/ContainerTestSupport.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <string>
#include <vector>

namespace {

// The shown views below the window's content view, depth first.
void Walk(PlatformView* view, std::vector<std::pair<std::string, PlatformAccessibleInfo>>& out) {
    if (!view || view->IsHidden()) return;
    out.push_back({view->ClassName(), view->AccessibleInfo()});
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}

class MainWindowAccessibility : public HeadlessContainerFixture {
protected:
    void TearDown() override {
        delete window;
        HeadlessContainerFixture::TearDown();
    }
    std::vector<std::pair<std::string, PlatformAccessibleInfo>> Tree() {
        std::vector<std::pair<std::string, PlatformAccessibleInfo>> out;
        for (PlatformView* view : window->GetWindow()->GetCocoaWindow()->ContentView()->Subviews()) Walk(view, out);
        return out;
    }
    VUVMainWindow* window = nullptr;
};

}  // namespace

TEST_F(MainWindowAccessibility, TheMessageBarIsNamedAndNoPaneOfItsOwnGoesUnnamed) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    window->ShowMessage(3, Pascal("Mise \x88 jour disponible").b, nullptr, nullptr, 0);
    int bars = 0;
    for (const auto& [className, info] : Tree()) {
        if (className == "CocoaCustomView") {
            EXPECT_FALSE(info.name.empty()) << "an unnamed pane";
        }
        if (info.name != "Barre des messages") continue;
        ++bars;
        EXPECT_EQ(info.role, PlatformAccessibleRole::Group);
    }
    EXPECT_EQ(bars, 1);
    window->HideMessage();
    for (const auto& [className, info] : Tree()) EXPECT_NE(info.name, "Barre des messages");
}

TEST_F(MainWindowAccessibility, TheOutlinesAreNamedByTheirTitlesAndReadTheirEntries) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    int headers = 0;
    for (const auto& [className, info] : Tree()) {
        if (info.role == PlatformAccessibleRole::Table) EXPECT_FALSE(info.name.empty()) << className;
        if (info.name.rfind("Titres des colonnes de", 0) == 0) ++headers;
    }
    EXPECT_EQ(headers, 2);
    for (CPHierarchicView* pane : {window->GetDocumentsView(), window->GetDisplaysView()}) {
        PlatformOutlineView* outline = pane->Controller()->outlineView();
        const std::string name = outline->AccessibleInfo().name;
        EXPECT_TRUE(name == "Groupes & Comptes" || name == "Affichages") << name;
        ASSERT_NE(outline->HeaderView(), nullptr);
        EXPECT_EQ(outline->HeaderView()->AccessibleInfo().name, "Titres des colonnes de « " + name + " »");
        EXPECT_EQ(outline->HeaderView()->AccessibleInfo().value, name);
    }
    // The displays' entries read as the names they show.
    PlatformOutlineView* displays = window->GetDisplaysView()->Controller()->outlineView();
    int read = 0;
    for (int row = 0; row < displays->AccessibleItemCount(); ++row)
        if (!displays->AccessibleItem(row).name.empty()) ++read;
    EXPECT_GT(read, 0);
}
