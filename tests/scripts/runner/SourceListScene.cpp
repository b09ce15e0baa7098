// A source list: two groups that open and close on a click of their row (they cannot be
// selected themselves), accounts and displays inside them with icons, a space between.
// The last display names an icon past the end of the list and shows none. Escape in
// the list gives the focus away, so the selection is drawn inactive.
#include "Scenes.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "tests/support/TestStrings.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

class SourceList : public CPHierarchicView {
public:
    using CPHierarchicView::CPHierarchicView;
    bool HandleKeyDown(unsigned char c, short) override {
        if (c != 27) return false;
        Controller()->outlineView()->Window()->MakeFirstResponder(nullptr);
        return true;
    }
};

struct SourceListScene : ScriptScene {
    SourceListScene() {
        // The application's own pictures, from its resources.
        std::strcpy(icons[0].imageName, "docView_compte.png");
        std::strcpy(icons[1].imageName, "displayView_budget.png");
        PStr title("Sources");
        CPWindowPos pos{Rect{100, 100, 300, 320}};
        window = new CPWindow(nullptr, kCPDocumentWindow, title.data, kCPWindowClosable, &pos);
        tree = std::make_unique<SourceList>(window, nullptr, 1, 0, 0, 220, 200, 16 | 32);
        tree->Controller()->outlineView()->SetIdentifier("sources");
        tree->SetIconesList(icons, 2);
        tree->SetHeaderName(PStr("Documents").data, kCPHJustifLeft);
        int32_t comptes = 0, affichages = 0, ref = 0;
        tree->AddGroup(0, CPHierarchicViewItem(1, PStr("Comptes").data, 0, false), &comptes);
        tree->AddItem(comptes, CPHierarchicViewItem(10, PStr("Compte courant").data, 1, true), &ref);
        tree->AddItem(comptes, CPHierarchicViewItem(11, PStr("Livret A").data, 1, true), &ref);
        tree->AddSpace(0, 6, &ref);
        tree->AddGroup(0, CPHierarchicViewItem(2, PStr("Affichages").data, 0, false), &affichages);
        tree->AddItem(affichages, CPHierarchicViewItem(20, PStr("Budget").data, 2, true), &ref);
        tree->AddItem(affichages, CPHierarchicViewItem(21, PStr("\x83" "ch\x8E" "ancier").data, 3, true), &ref);
        window->Show();
    }
    ~SourceListScene() override {
        tree->DetachFromParent();
        tree.reset();
        delete window;
    }
    CPHierViewIconListItem icons[2];
    CPWindow* window;
    std::unique_ptr<SourceList> tree;
};

SceneRegistration sSources("sources", [] { return std::make_unique<SourceListScene>(); });

}  // namespace
