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

// The shown view named so, or null.
PlatformView* Named(PlatformView* view, const std::string& name) {
    if (!view || view->IsHidden()) return nullptr;
    if (view->AccessibleInfo().name == name) return view;
    for (PlatformView* sub : view->Subviews())
        if (PlatformView* found = Named(sub, name)) return found;
    return nullptr;
}

TEST_F(MainWindowAccessibility, TheMessageBarsButtonAndCloseBoxKeepToItsRightEdgeAsTheWindowResizes) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    window->ShowMessage(3, Pascal("Mise \x88 jour disponible").b, Pascal("Installer").b, nullptr, 0);
    PlatformView* content = window->GetWindow()->GetCocoaWindow()->ContentView();
    const auto gaps = [&] {
        PlatformView* bar = Named(content, "Barre des messages");
        PlatformView* close = Named(bar, "Fermer la barre des messages");
        PlatformView* button = Named(bar, "Installer");
        EXPECT_TRUE(bar && close && button);
        if (!bar || !close || !button) return std::pair<float, float>{};
        const float width = bar->Frame().size.width;
        return std::pair<float, float>{width - (close->Frame().origin.x + close->Frame().size.width),
                                       width - (button->Frame().origin.x + button->Frame().size.width)};
    };
    // The bar was made when the window opened, before it took its width.
    const std::pair<float, float> kGaps{6, 30};
    EXPECT_EQ(gaps(), kGaps);
    Rect r;
    window->GetWindow()->GetPosition(&r);
    r.right -= 300;
    window->GetWindow()->SetPosition(r);
    EXPECT_EQ(gaps(), kGaps);
    r.right += 200;
    window->GetWindow()->SetPosition(r);
    EXPECT_EQ(gaps(), kGaps);
}

TEST_F(MainWindowAccessibility, TheOutlinesAreNamedByTheirTitlesAndReadTheirEntries) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    int headers = 0;
    for (const auto& [className, info] : Tree()) {
        if (info.role == PlatformAccessibleRole::Table) {
            EXPECT_FALSE(info.name.empty()) << className;
        }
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

// The toolbar reads as a named group: every button by its label, every control by its
// item's label, and each picture segment by what it does.
TEST_F(MainWindowAccessibility, EveryToolbarItemHasItsFrenchName) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    PlatformView* toolbar = window->GetWindow()->GetCocoaWindow()->ToolbarView();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->AccessibleInfo().name, "Barre d'outils");
    std::vector<std::string> buttons;
    for (int i = 0; i < toolbar->AccessibleItemCount(); ++i) {
        EXPECT_EQ(toolbar->AccessibleItem(i).role, PlatformAccessibleRole::PushButton);
        buttons.push_back(toolbar->AccessibleItem(i).name);
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Accueil", "Couper", "Copier", "Coller", "Factures", "Liste", "Web",
                                                 "Trésorerie", "Synchronisation", "Calculette", "Aide"}));
    std::vector<std::string> controls;
    std::vector<PlatformView*> views(toolbar->Subviews().begin(), toolbar->Subviews().end());
    for (size_t i = 0; i < views.size(); ++i) {
        for (PlatformView* sub : views[i]->Subviews()) views.push_back(sub);
        const PlatformAccessibleInfo info = views[i]->AccessibleInfo();
        if (info.role == PlatformAccessibleRole::Group && info.name.empty()) continue;  // an item's frame
        controls.push_back(info.name);
        for (int s = 0; s < views[i]->AccessibleItemCount(); ++s) controls.push_back(views[i]->AccessibleItem(s).name);
    }
    // The "»" of the items that do not fit comes first among the strip's own views.
    EXPECT_EQ(controls, (std::vector<std::string>{"Autres outils", "Précédent/Suivant", "Précédent", "Suivant", "Volet latéral",
                                                  "Afficher le volet latéral", "Masquer le volet latéral", "Affichage",
                                                  "Un seul affichage", "Deux affichages", "Recherche"}));
}

// Tab stops only where a reader can say what it reached: whatever takes the focus in
// the main window, the page it shows included, has a name.
TEST_F(MainWindowAccessibility, NothingThatTakesTheFocusGoesUnnamed) {
    window = new VUVMainWindow(*app, *app);
    window->SetContext();
    int focusable = 0;
    for (const auto& [className, info] : Tree()) {
        if (!info.focusable) continue;
        ++focusable;
        EXPECT_FALSE(info.name.empty()) << className;
    }
    EXPECT_GT(focusable, 0);
}
