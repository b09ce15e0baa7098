#include "cocoa/CocoaWindowController.h"
#include "platform/Files.h"
#include "core/CPString.h"
#include "platform/Preferences.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Owner : public CPWindowOwner {
public:
    using CPWindowOwner::CPWindowOwner;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == 31) throw std::runtime_error("state unknown");
        if (command < 10 || command > 13) return CPWindowOwner::GetCommandState(command, enabled, checked);
        *enabled = command != 12;
        *checked = false;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        done.push_back(command);
        return true;
    }
    std::vector<uint32_t> done;
};

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class ToolbarTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, folder.path);
        PlatformPreferences::ResetShared();
    }
    void TearDown() override {
        PlatformPreferences::ResetShared();
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
        HeadlessFixture::TearDown();
    }
    // A window as the program sets it up each time it starts.
    std::unique_ptr<CPWindow> Open(Owner& owner, const char* title = "Registre") {
        auto window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, CPString(title), 0, nullptr);
        window->EnableToolbar(nullptr);  // keyed by the window's title
        window->AddToolbarButton(10, CPString("Nouvelle"), CPString("Nouvelle op\x8Eration"), CPString("vtb_add.tiff"),
                                 10, true);
        window->AddToolbarButton(11, CPString("Pointer"), CPString(""), CPString("vtb_mark.tiff"), 11, true);
        window->AddToolbarSpace(true);
        window->AddToolbarButton(12, CPString("Supprimer"), CPString(""), CPString("vtb_del.tiff"), 12, true);
        window->AddToolbarButton(13, CPString("Imprimer"), CPString(""), CPString("vtb_print.tiff"), 13,
                                 false);  // palette only
        window->AddToolbarButton(31, CPString("Relev\x8E"), CPString(""), CPString("vtb_stmt.tiff"), 31, true);
        window->SetToolbar();
        window->GetCocoaWindow()->OrderFront();
        return window;
    }
    static std::string Items(PlatformToolbar& t) { return t.DumpValue(); }

    TempFolder folder;
    Supervisor supervisor;
};

}  // namespace

TEST_F(ToolbarTest, ItemsRunAndValidateThroughTheOwner) {
    Owner owner(supervisor);
    auto window = Open(owner);
    PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
    // The owner's state enables the items; a validation that throws disables its item.
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,11,FlexibleSpace,12(off),31(off)");
    const auto palette = toolbar.PaletteItems();
    ASSERT_EQ(palette.size(), 6u);
    EXPECT_EQ(palette[4]->label, "Imprimer");
    EXPECT_EQ(palette[5]->label, "Relevé");
    EXPECT_EQ(toolbar.ToolbarIdentifier(), "Registre");

    // The strip sits above the content, which keeps its size; a click on an item runs it.
    PlatformWindow& platform = *window->GetCocoaWindow();
    EXPECT_EQ(window->GetCocoaView()->Frame().origin.y, toolbar.Frame().size.height);
    EXPECT_EQ(platform.Frame().size.height, 500 + toolbar.Frame().size.height);
    PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseDown, platform.Id(), 30, 20));
    PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseUp, platform.Id(), 30, 20));
    EXPECT_TRUE(toolbar.PerformItem(*toolbar.ItemWithTag(11)));
    EXPECT_FALSE(toolbar.PerformItem(*toolbar.ItemWithTag(12)));
    EXPECT_EQ(owner.done, (std::vector<uint32_t>{10, 11}));

    window->GetCocoaController()->showToolbar(false);
    EXPECT_EQ(platform.Frame().size.height, 500);
    EXPECT_EQ(window->GetCocoaView()->Frame().origin.y, 0);
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

// A screen reader finds each item by its name: the buttons the strip draws as items of
// a named group, pressed as a click is; the controls named by their items' labels, and
// picture segments by the names they were given.
TEST_F(ToolbarTest, ScreenReadersFindEveryItemByItsName) {
    Owner owner(supervisor);
    auto window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, CPString("Comptes"), 0, nullptr);
    window->EnableToolbar(nullptr);
    window->AddToolbarButton(10, CPString("Nouvelle"), CPString(""), CPString("vtb_add.tiff"), 10, true);
    window->AddToolbarButton(11, CPString(""), CPString("Pointer l'op\x8Eration"), CPString("vtb_mark.tiff"), 11, true);
    window->AddToolbarSpace(true);
    window->AddToolbarButton(12, CPString("Supprimer"), CPString(""), CPString("vtb_del.tiff"), 12, true);
    window->AddToolbarSearch(21, CPString("Recherche"), CPString(""), 0, true);
    window->AddToolbarSegmentedControl(22, CPString("Vue"), CPString(""), 2, 1, 80, true);
    window->AddImageToSegmentedControl(22, CPString("vtb_graph_histo.tiff"), 50);
    window->AddImageToSegmentedControl(22, CPString("vtb_graph_lines.tiff"), 51);
    window->GetToolbarSegmentedControl(22)->SetSegmentAccessibleName(0, "Histogramme");
    window->AddToolbarButton(31, CPString("Relev\x8E"), CPString(""), CPString("vtb_stmt.tiff"), 31, true);
    window->SetToolbar();
    window->GetCocoaWindow()->OrderFront();
    PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
    EXPECT_EQ(toolbar.AccessibleInfo().name, "Barre d'outils");

    // The buttons, in order; the space and the controls are not among them.
    std::vector<std::string> names;
    for (int i = 0; i < toolbar.AccessibleItemCount(); ++i) {
        const PlatformAccessibleInfo item = toolbar.AccessibleItem(i);
        EXPECT_EQ(item.role, PlatformAccessibleRole::PushButton);
        names.push_back(item.name + (item.enabled ? "" : "(off)"));
    }
    // A button without a label is called by its help.
    EXPECT_EQ(names, (std::vector<std::string>{"Nouvelle", "Pointer l'opération", "Supprimer(off)", "Relevé(off)"}));
    EXPECT_TRUE(toolbar.AccessibleItemAction(1, "press"));
    EXPECT_FALSE(toolbar.AccessibleItemAction(2, "press"));  // disabled
    EXPECT_FALSE(toolbar.AccessibleItemAction(0, "select"));
    EXPECT_FALSE(toolbar.AccessibleItemAction(9, "press"));
    EXPECT_EQ(owner.done, (std::vector<uint32_t>{11}));
    EXPECT_EQ(toolbar.AccessibleItem(9).name, "");

    PlatformSearchField* search = window->GetCocoaController()->searchControl();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->AccessibleInfo().name, "Recherche");
    PlatformSegmentedControl* segments = window->GetToolbarSegmentedControl(22);
    EXPECT_EQ(segments->AccessibleInfo().name, "Vue");
    EXPECT_EQ(segments->AccessibleItem(0).name, "Histogramme");
    EXPECT_EQ(segments->AccessibleItem(1).name, "");  // no name given
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

// A first run without a preferences folder reads nothing and makes no folder; the
// folder comes with the first change saved.
TEST_F(ToolbarTest, AMissingPreferencesFolderIsMadeOnlyWhenAChangeIsSaved) {
    const std::string config = folder.Path("config");
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, config);
    PlatformPreferences::ResetShared();
    Owner owner(supervisor);
    auto window = Open(owner);
    PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,11,FlexibleSpace,12(off),31(off)");
    EXPECT_FALSE(std::filesystem::exists(config));
    toolbar.SetDisplayMode(PlatformToolbarDisplayMode::LabelOnly);
    EXPECT_TRUE(std::filesystem::is_regular_file(config + "/Kambrio/Kambrio.plist"));
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

TEST_F(ToolbarTest, SavedConfigurationComesBackAfterARestart) {
    {
        Owner owner(supervisor);
        auto window = Open(owner);
        PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
        ASSERT_TRUE(toolbar.RemoveItemAt(0));
        ASSERT_TRUE(toolbar.InsertItemWithIdentifier("13", 1));
        EXPECT_FALSE(toolbar.InsertItemWithIdentifier("99", 0));  // not allowed
        ASSERT_TRUE(toolbar.MoveItem(0, 3));
        toolbar.SetDisplayMode(PlatformToolbarDisplayMode::LabelOnly);
        window->GetCocoaController()->showToolbar(false);
        EXPECT_EQ(Items(toolbar), "mode=3 items=13,FlexibleSpace,12(off),11,31(off)");
        window->SetWindowOwner(nullptr);
        owner.SetWindow(nullptr);
    }
    // A new run reads the preferences file again.
    PlatformPreferences::ResetShared();
    Owner owner(supervisor);
    auto window = Open(owner);
    PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
    EXPECT_EQ(Items(toolbar), "mode=3 items=13,FlexibleSpace,12(off),11,31(off)");
    EXPECT_FALSE(toolbar.IsVisible());
    EXPECT_EQ(window->GetCocoaWindow()->Frame().size.height, 500);
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);

    // Saved under that window's name: another window keeps its own toolbar.
    EXPECT_EQ(PlatformPreferences::Shared().Integer("Toolbar Registre Display Mode"), std::optional<int64_t>(3));
    Owner other(supervisor);
    auto budget = Open(other, "Budget");
    EXPECT_EQ(Items(*budget->GetCocoaController()->toolbar()), "mode=1 items=10,11,FlexibleSpace,12(off),31(off)");
    budget->SetWindowOwner(nullptr);
    other.SetWindow(nullptr);
}

TEST_F(ToolbarTest, DamagedPreferencesAreKeptAsideAndDefaultsUsed) {
    const std::string path = folder.path + "/Kambrio/Kambrio.plist";
    std::filesystem::create_directories(folder.path + "/Kambrio");
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist><dict><key>Toolbar";
    Owner owner(supervisor);
    auto window = Open(owner);
    EXPECT_EQ(Items(*window->GetCocoaController()->toolbar()), "mode=1 items=10,11,FlexibleSpace,12(off),31(off)");
    // Read only, the damaged file stays; the first change written sets it aside.
    EXPECT_FALSE(std::filesystem::exists(path + "-damaged"));
    EXPECT_TRUE(PlatformPreferences::Shared().SetInteger("Essai", 1));
    EXPECT_TRUE(std::filesystem::exists(path + "-damaged"));
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

TEST_F(ToolbarTest, ValuesOfOtherKindsInThePreferencesAreLeftOut) {
    // A string with a NUL inside (which the plist library cannot hand out) and a value of
    // a kind the program never stores: both left out, the rest kept.
    const std::string path = folder.path + "/Kambrio/Kambrio.plist";
    std::filesystem::create_directories(folder.path + "/Kambrio");
    const std::string text = std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>Toolbar Registre Items</key><array><string>1") +
                             std::string(1, '\0') +
                             "1</string></array><key>Toolbar Registre Display Mode</key><integer>2</integer>"
                             "<key>Autre</key><date>2024-03-01T09:00:00Z</date></dict></plist>";
    std::ofstream(path, std::ios::binary) << text;
    PlatformPreferences prefs(path);
    EXPECT_EQ(prefs.StringArray("Toolbar Registre Items"), std::nullopt);
    EXPECT_EQ(prefs.Integer("Toolbar Registre Display Mode"), std::optional<int64_t>(2));
    EXPECT_EQ(prefs.String("Autre"), std::nullopt);
    EXPECT_TRUE(prefs.SetString("Nom", "Famille"));
    EXPECT_EQ(PlatformPreferences(path).String("Nom"), std::optional<std::string>("Famille"));
}

TEST_F(ToolbarTest, PopUpSearchAndSegmentedItemsRunTheirCommands) {
    Owner owner(supervisor);
    auto window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, CPString("Comptes"), 0, nullptr);
    window->EnableToolbar(nullptr);
    window->AddToolbarButton(10, CPString("Nouvelle"), CPString(""), CPString("vtb_add.tiff"), 10, true);
    window->AddToolbarPopUp(20, CPString("P\x8Eriode"), CPString(""), 40, true);
    window->AddToolbarPopUpItem(20, CPString("Mois"));
    window->AddToolbarPopUpItem(20, CPString("Ann\x8E" "e"));
    window->AddToolbarSegmentedControl(22, CPString("Vue"), CPString(""), 2, 1, 80, true);
    window->AddImageToSegmentedControl(22, CPString("vtb_graph_histo.tiff"), 50);
    window->AddImageToSegmentedControl(22, CPString("vtb_graph_lines.tiff"), 51);
    window->AddToolbarSpace(true);
    window->AddToolbarSearch(21, CPString("Rechercher"), CPString(""), 0, true);
    window->AddToolbarSegmentedControl(23, CPString("Cach\x8E"), CPString(""), 1, 0, 60, false);  // palette only
    window->AddLabelToSegmentedControl(23, CPString("Un"), 60);
    // Names of items that are not there, or not of that kind, do nothing.
    window->AddLabelToSegmentedControl(99, CPString("X"), 1);
    window->AddToolbarPopUpItem(22, CPString("X"));
    window->EnableSegmentedControlSegment(20, 1, false);
    EXPECT_EQ(window->GetToolbarPopUpItem(99), nullptr);
    EXPECT_EQ(window->GetToolbarSegmentedControl(20), nullptr);
    window->EnableRecentSearchMenu();
    window->SetToolbar();
    window->GetCocoaWindow()->OrderFront();
    CocoaWindowController_& controller = *window->GetCocoaController();
    PlatformToolbar& toolbar = *controller.toolbar();
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,20,22,FlexibleSpace,21");

    // Pop-up entries come and go; choosing one runs the item's command.
    PlatformPopUpButton* popup = window->GetToolbarPopUpItem(20);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->NumberOfItems(), 2);
    EXPECT_EQ(popup->ItemAt(1)->Title(), "Année");
    window->ClearToolbarPopUpItems(20);
    EXPECT_EQ(popup->NumberOfItems(), 0);
    window->AddToolbarPopUpItem(20, CPString("Trimestre"));
    controller.handlePopUpAction(*popup);

    // Segments count from 1; a click on one runs its own command.
    PlatformSegmentedControl* view = window->GetToolbarSegmentedControl(22);
    ASSERT_TRUE(view);
    window->SelectSegmentedControlSegment(22, 1);
    EXPECT_EQ(view->SelectedSegment(), 0);
    window->EnableSegmentedControlSegment(22, 2, true);
    // The strip places its controls when first needed: read from outside, it is asked.
    PlatformWindow& platform = *window->GetCocoaWindow();
    platform.LayoutIfNeeded();
    const PlatformFRect second = view->RectForSegment(1);
    const PlatformFPoint at = view->ConvertToWindow({second.MinX() + second.size.width / 2, second.MinY() + second.size.height / 2});
    PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseDown, platform.Id(), at.x, at.y));
    PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseUp, platform.Id(), at.x, at.y));
    EXPECT_EQ(view->SelectedSegment(), 1);
    window->EnableSegmentedControl(22, false);
    EXPECT_FALSE(view->PlatformControl::IsEnabled());

    // The search field: its text, its command 9201, and "Tout montrer" that empties it.
    unsigned char text[256];
    window->GetToolbarSearchString(text);
    EXPECT_EQ(text[0], 0);
    window->SetToolbarSearchString(CPString("loyer"));
    window->GetToolbarSearchString(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "loyer");
    PlatformSearchField* search = controller.searchControl();
    ASSERT_TRUE(search);
    search->SetStringValue("EDF");
    controller.handleSearchAction(*search);
    EXPECT_EQ(controller.searchString(), "EDF");
    PlatformMenu* menu = search->SearchMenuTemplate();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Count(), 6);
    EXPECT_EQ(menu->ItemAt(3)->Tag(), kPlatformSearchFieldRecentsMenuItemTag);
    EXPECT_TRUE(menu->ItemAt(0)->Perform());  // "Tout montrer"
    EXPECT_EQ(controller.searchString(), "");
    EXPECT_EQ(search->StringValue(), "");
    // A sender that is not one of the window's controls does nothing.
    PlatformSearchField stranger;
    controller.handleSearchAction(stranger);
    controller.handlePopUpAction(stranger);
    EXPECT_EQ(owner.done, (std::vector<uint32_t>{40, 51, 9201, 9201}));

    // Items made again (for the palette) share the template's view, at its size.
    auto again = controller.ItemForIdentifier(toolbar, "21", false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->view, toolbar.ItemWithIdentifier("21")->view);
    EXPECT_EQ(again->minSize.width, 200);
    EXPECT_EQ(again->maxSize.height, 40);

    platform.SetFrame(PlatformMakeRect(100, 100, 520, toolbar.Frame().size.height + 10));
    platform.Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(platform.Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/toolbar-view-items.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/toolbar-view-items-", {}, message))
        << message;
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

TEST_F(ToolbarTest, PaletteAddsRemovesAndRestoresItems) {
    Owner owner(supervisor);
    auto window = Open(owner);
    PlatformToolbar& toolbar = *window->GetCocoaController()->toolbar();
    window->CustomizeToolbar();
    PlatformWindow* palette = toolbar.PaletteWindow();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->ContentView()->DumpValue(), "items=10,11,FlexibleSpace,12,13,31");
    auto click = [](PlatformWindow& w, float x, float y) {
        PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseDown, w.Id(), x, y));
        PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseUp, w.Id(), x, y));
    };
    // Cells are 84 × 58 from (10, 10), six to a row.
    palette->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(palette->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/toolbar-palette.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/toolbar-palette-", {}, message))
        << message;
    click(*palette, 10 + 84 * 4 + 40, 30);  // "Imprimer" goes at the end
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,11,FlexibleSpace,12(off),31(off),13");
    click(*palette, 10 + 84 * 4 + 40, 30);  // once only
    click(*palette, 10 + 84 * 2 + 40, 30);  // spaces as often as wanted
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,11,FlexibleSpace,12(off),31(off),13,FlexibleSpace");
    // A click on the strip takes the item away instead of running it.
    PlatformWindow& platform = *window->GetCocoaWindow();
    click(platform, 30, 20);
    EXPECT_EQ(Items(toolbar), "mode=1 items=11,FlexibleSpace,12(off),31(off),13,FlexibleSpace");
    EXPECT_TRUE(owner.done.empty());
    // "Par défaut" and "Terminé", on the row of buttons under the cells.
    const float buttons = palette->ContentView()->Frame().size.height - 44 + 8 + 10;
    click(*palette, 20, buttons);
    EXPECT_EQ(Items(toolbar), "mode=1 items=10,11,FlexibleSpace,12(off),31(off)");
    click(*palette, palette->ContentView()->Frame().size.width - 50, buttons);
    PlatformEventPump::Shared().Yield(2, 0);
    EXPECT_FALSE(toolbar.IsCustomizing());
    click(platform, 30, 20);
    EXPECT_EQ(owner.done, (std::vector<uint32_t>{10}));
    window->SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}
