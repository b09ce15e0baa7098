// The platform window of a CPWindow: built for the window's kind and attributes, with
// a bare custom view as content, and the platform's window events routed back: main
// changes, close requests, keys, key equivalents, menu commands and their validation.
#pragma once

#include "cocoa/CocoaViewController.h"

#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformToolbar.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPWindow;
class PlatformSearchField;

// Style bits of the platform window.
enum : uint32_t {
    kCocoaTitled = 1,
    kCocoaClosable = 2,
    kCocoaMiniaturizable = 4,
    kCocoaResizable = 8,
    kCocoaUtility = 0x10,
    kCocoaUnifiedTitleAndToolbar = 0x1000,
};

class CocoaWindowController_ : public PlatformWindowDelegate, public PlatformToolbarDelegate {
public:
    CocoaWindowController_(CPWindow* window, short kind, long attributes);
    ~CocoaWindowController_() override;

    PlatformView* mainView() { return &_mainview; }
    PlatformWindow* window() { return _window.get(); }
    uint32_t styleMask() const { return _styleMask; }
    // The title bar's zoom and miniaturize buttons (and their menu items): false, with
    // a beep, when the window has no such button or cannot go.
    bool performZoom();
    bool performMiniaturize();
    // Runs the window's modal loop from a one-shot 0.1 s timer, so that the caller finishes first.
    void makeWindowModal();
    void startModal();
    // Stops the modal loop of this window if it runs.
    void stopModal();
    bool modalLoopRunning() const { return _modalRunning; }
    // No later event reaches the CPWindow.
    void killed();

    bool ShouldClose(PlatformWindow&) override;
    void WillClose(PlatformWindow&) override;
    void BecameKey(PlatformWindow&) override;
    void ResignedKey(PlatformWindow&) override;
    bool KeyDown(PlatformWindow&, const PlatformEvent& e) override;
    // Menu items reaching the window through the responder chain: the owner's commands.
    bool MenuAction(PlatformWindow&, PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformWindow&, PlatformMenuItem& item) override;

    // A menu item's command: to the owner. Validation: the owner's state, or nullopt
    // when no owner knows the command (the platform validates it then).
    void handleMenuAction(uint32_t command);
    std::optional<bool> validateMenuItem(uint32_t command, bool* checked);

    // The window's toolbar. Identifiers are the window's item ids in decimal, or the
    // flexible space's; every item carries its command as tag, runs it on the window's
    // owner and is enabled by the owner's command state. The configuration is saved
    // under the toolbar's identifier.
    void prepareToolbar(const std::string& identifier);
    void setToolbar();
    void showToolbar(bool flag);
    // Asks the owner again for the items' states, after a change of its own.
    void validateToolbar();
    // Opens the customisation palette; false without a toolbar set up.
    bool customizeToolbar();
    void addToolbarButton(const std::string& identifier, const std::string& name, const std::string& toolTip,
                          const std::string& icon, uint32_t command, bool visible);
    void addToolbarSpace(bool visible);
    // View items: a pop-up (100 × 40), a search field (200 × 40, command 9201 on the
    // owner) and a segmented control (width × 40). Operations naming an identifier
    // without such a control do nothing.
    void addToolbarPopUp(const std::string& identifier, const std::string& name, uint32_t command, bool visible);
    void addToolbarPopUpItem(const std::string& identifier, const std::string& title);
    void clearToolbarPopUpItems(const std::string& identifier);
    PlatformPopUpButton* getToolbarPopUpItem(const std::string& identifier) const;
    void addToolbarSearch(const std::string& identifier, const std::string& name, uint32_t command, bool visible);
    void enableSearchMenu();
    const std::string& searchString() const { return _searchString; }
    void setSearchString(const std::string& text);
    void clearSearchString();
    PlatformSearchField* searchControl() const { return _searchControl; }
    void addToolbarSegmentedControl(const std::string& identifier, const std::string& name, short selectionMode,
                                    short width, bool visible);
    void addSegmentedControlLabel(const std::string& identifier, const std::string& label, uint32_t command);
    void addSegmentedControlImage(const std::string& identifier, const std::string& imageName, uint32_t command);
    void enableSegmentedControl(const std::string& identifier, bool enabled);
    // Segments counted from 1.
    void enableSegmentedControlSegment(const std::string& identifier, short segment, bool enabled);
    void selectSegmentedControlSegment(const std::string& identifier, short segment);
    PlatformSegmentedControl* getToolbarSegmentedControl(const std::string& identifier) const;
    // The actions of the view items and of the search menu's "Tout montrer".
    void handlePopUpAction(PlatformControl& sender);
    void handleSegmentAction(PlatformControl& sender);
    void handleSearchAction(PlatformControl& sender);
    void handleSearchAllAction();
    void addAllowedToolbarItem(const std::string& identifier);
    void addDefaultToolbarItem(const std::string& identifier);
    PlatformToolbar* toolbar() const { return _toolbar.get(); }

    std::vector<std::string> AllowedItemIdentifiers(PlatformToolbar&) override { return _allowedToolbarItems; }
    std::vector<std::string> DefaultItemIdentifiers(PlatformToolbar&) override { return _defaultToolbarItems; }
    std::unique_ptr<PlatformToolbarItem> ItemForIdentifier(PlatformToolbar&, const std::string& identifier,
                                                           bool willBeInserted) override;
    void ItemAction(PlatformToolbar&, PlatformToolbarItem& item) override;
    bool ValidateItem(PlatformToolbar&, PlatformToolbarItem& item) override;

private:
    CPWindow* _cp_window;
    std::unique_ptr<PlatformToolbar> _toolbar;
    std::map<std::string, std::unique_ptr<PlatformToolbarItem>> _toolbarItems;  // templates
    std::vector<std::string> _defaultToolbarItems;
    std::vector<std::string> _allowedToolbarItems;
    // The views of the view items (containers, each holding its control) and their controls.
    struct ViewItem {
        std::unique_ptr<PlatformView> container;
        std::unique_ptr<PlatformControl> control;
    };
    std::map<std::string, ViewItem> _toolbarItemViews;
    std::map<std::string, PlatformControl*> _toolbarItemControls;
    PlatformSearchField* _searchControl = nullptr;
    std::string _searchString;
    std::unique_ptr<PlatformResponder> _searchAllTarget;
    std::string identifierOf(const PlatformControl& control) const;
    PlatformView* addViewItem(const std::string& identifier, const std::string& name, uint32_t command, bool visible,
                              std::unique_ptr<PlatformControl> control, float width);
    void runOwnerCommand(uint32_t command);
    std::unique_ptr<PlatformWindow> _window;
    CocoaCustomView _mainview;
    uint32_t _styleMask = 0;
    PlatformTimer* _modalTimer = nullptr;
    bool _modalRunning = false;
    bool _killed = false;
};
