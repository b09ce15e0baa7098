#include "cocoa/CocoaWindowController.h"

#include "cocoa/CocoaControls.h"
#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

namespace {

PlatformWindowKind KindFor(short kind) {
    switch (kind) {
        case 2: return PlatformWindowKind::Panel;
        case 3: return PlatformWindowKind::ModalPanel;
        case 4: return PlatformWindowKind::UtilityPanel;
        default: return PlatformWindowKind::Document;
    }
}

uint32_t StyleFor(short kind, long attributes) {
    if (kind == 2 || kind == 3) return kCocoaTitled | kCocoaMiniaturizable | kCocoaUnifiedTitleAndToolbar;
    if (kind == 4) {
        uint32_t style = kCocoaTitled | kCocoaClosable | kCocoaUtility;
        if (attributes & kCPWindowResizable) style |= kCocoaResizable;
        if (attributes & kCPWindowMiniaturizable) style |= kCocoaMiniaturizable;
        return style;
    }
    uint32_t style = kCocoaTitled | kCocoaMiniaturizable | kCocoaUnifiedTitleAndToolbar;
    if (attributes & kCPWindowResizable) style |= kCocoaResizable;
    if (attributes & kCPWindowClosable) style |= kCocoaClosable;
    return style;
}

}  // namespace

CocoaWindowController_::CocoaWindowController_(CPWindow* window, short kind, long attributes)
    : _cp_window(window),
      _window(std::make_unique<PlatformWindow>(KindFor(kind), PlatformMakeRect(0, 0, 800, 500), std::string())),
      _mainview(nullptr, nullptr, PlatformMakeRect(0, 0, 800, 500)),
      _styleMask(StyleFor(kind, attributes)) {
    _window->SetDelegate(this);
    _window->SetMiniaturizable(_styleMask & kCocoaMiniaturizable);
    _mainview.setHandleMouseMoved(true);
    _mainview.SetAutoresizingMask(18);
    _window->SetContentView(&_mainview);
}

CocoaWindowController_::~CocoaWindowController_() {
    if (_modalTimer) _modalTimer->Invalidate();
    // The toolbar goes while its window is still there.
    if (_toolbar) _toolbar->SetDelegate(nullptr);
    if (_window && _toolbar) _window->SetToolbarView(nullptr);
    _toolbar.reset();
    if (_window) _window->SetDelegate(nullptr);
    // The content view goes with the controller: take it out of the window first.
    if (_window) _window->SetContentView(nullptr);
}

bool CocoaWindowController_::performZoom() {
    // The zoom button belongs to resizable windows.
    if (!_window || !(_styleMask & kCocoaResizable)) {
        PlatformBeep();
        return false;
    }
    _window->Zoom();
    return true;
}

bool CocoaWindowController_::performMiniaturize() {
    if (_window && _window->Miniaturize()) return true;
    PlatformBeep();
    return false;
}

void CocoaWindowController_::makeWindowModal() {
    if (_modalTimer) _modalTimer->Invalidate();
    _modalTimer = PlatformTimer::Schedule(0.1, false, {PlatformRunLoopMode::Default}, [this] {
        _modalTimer = nullptr;
        startModal();
    });
}

void CocoaWindowController_::startModal() {
    if (!_window || _killed) return;
    _modalRunning = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{_modalRunning};
    _window->RunModal();
}

void CocoaWindowController_::stopModal() {
    if (_modalTimer) {
        _modalTimer->Invalidate();
        _modalTimer = nullptr;
    }
    if (_modalRunning && PlatformWindowServer::Shared().ModalWindow() == _window.get())
        PlatformEventPump::Shared().StopModal(0);
}

void CocoaWindowController_::killed() {
    _killed = true;
    _cp_window = nullptr;
    if (_window) _window->SetDelegate(nullptr);
}

bool CocoaWindowController_::ShouldClose(PlatformWindow&) {
    // A detached window closes as the platform wants.
    return _cp_window ? _cp_window->WindowShouldClose() : true;
}

void CocoaWindowController_::WillClose(PlatformWindow&) {
    CPWindow* window = _cp_window;
    _cp_window = nullptr;
    // The window may delete itself, and this controller with it.
    if (window) window->WindowWillClose();
}

void CocoaWindowController_::BecameKey(PlatformWindow&) {
    if (_cp_window) _cp_window->MovedToFront();
}

void CocoaWindowController_::ResignedKey(PlatformWindow&) {
    if (_cp_window) _cp_window->MovedToBack();
}

bool CocoaWindowController_::KeyDown(PlatformWindow&, const PlatformEvent& e) {
    // The window has offered the key to its controls' equivalents already (Return the
    // default button, Escape the cancel button).
    CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr;
    if (!owner || e.ch == 0) return false;
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    // The platform's delete character reaches owners as the classic backspace.
    if (e.ch == 0x7F) return owner->HandleKeyDown(8, modifiers);
    // Arrows, Home, End and the page keys reach owners by their classic codes (a print
    // preview turns its pages with them); other function keys do not.
    if (e.ch >= 0xF700) {
        const unsigned char code = CocoaClassicKeyCode(e.ch);
        return code && owner->HandleKeyDown(code, modifiers);
    }
    unsigned char text[256];
    std::string utf8;
    const char32_t c = e.ch;
    if (c < 0x80) utf8 += char(c);
    else if (c < 0x800) utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    stringToPString(utf8, text);
    return text[0] > 0 && owner->HandleKeyDown(text[1], modifiers);
}

void CocoaWindowController_::handleMenuAction(uint32_t command) {
    if (CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr) owner->DoCommand(command);
}

std::optional<bool> CocoaWindowController_::validateMenuItem(uint32_t command, bool* checked) {
    CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr;
    bool enabled = false, mark = false;
    if (!owner || !owner->GetCommandState(command, &enabled, &mark)) return std::nullopt;
    if (checked) *checked = mark;
    return enabled;
}

bool CocoaWindowController_::MenuAction(PlatformWindow&, PlatformMenuItem& item) {
    // Only an owner that knows the command takes it; others leave it to the application.
    if (!validateMenuItem(uint32_t(item.Tag()), nullptr)) return false;
    handleMenuAction(uint32_t(item.Tag()));
    return true;
}

std::optional<bool> CocoaWindowController_::Validate(PlatformWindow&, PlatformMenuItem& item) {
    bool checked = false;
    const std::optional<bool> enabled = validateMenuItem(uint32_t(item.Tag()), &checked);
    if (enabled) item.SetState(checked ? 1 : 0);
    return enabled;
}

// Toolbar

void CocoaWindowController_::prepareToolbar(const std::string& identifier) {
    if (_toolbar && _window) _window->SetToolbarView(nullptr);
    _toolbar = std::make_unique<PlatformToolbar>(identifier.empty() && _window ? _window->Title() : identifier);
    _toolbarItems.clear();
    _toolbarItemControls.clear();
    _toolbarItemViews.clear();
    _searchControl = nullptr;
    _searchString.clear();
    _defaultToolbarItems.clear();
    _allowedToolbarItems.clear();
}

void CocoaWindowController_::setToolbar() {
    if (!_toolbar || !_window) return;
    _toolbar->SetDelegate(this);
    _toolbar->SetDisplayMode(PlatformToolbarDisplayMode::IconAndLabel);
    _toolbar->SetAllowsUserCustomization(true);
    _toolbar->SetAutosavesConfiguration(true);
    _toolbar->InstallInWindow(_window.get());
    _toolbar->ValidateVisibleItems();
}

void CocoaWindowController_::showToolbar(bool flag) {
    if (_toolbar) _toolbar->SetVisible(flag);
}

void CocoaWindowController_::validateToolbar() {
    if (_toolbar) _toolbar->ValidateVisibleItems();
}

bool CocoaWindowController_::customizeToolbar() { return _toolbar && _toolbar->RunCustomizationPalette(); }

void CocoaWindowController_::addAllowedToolbarItem(const std::string& identifier) {
    _allowedToolbarItems.push_back(identifier);
}

void CocoaWindowController_::addDefaultToolbarItem(const std::string& identifier) {
    _defaultToolbarItems.push_back(identifier);
}

void CocoaWindowController_::addToolbarButton(const std::string& identifier, const std::string& name,
                                              const std::string& toolTip, const std::string& icon, uint32_t command,
                                              bool visible) {
    if (!_toolbar) return;
    addAllowedToolbarItem(identifier);
    if (visible) addDefaultToolbarItem(identifier);
    auto item = std::make_unique<PlatformToolbarItem>(identifier);
    item->label = item->paletteLabel = name;
    item->toolTip = toolTip;
    item->imageName = icon;
    item->tag = int32_t(command);
    _toolbarItems[identifier] = std::move(item);
}

void CocoaWindowController_::addToolbarSpace(bool visible) {
    if (!_toolbar) return;
    addAllowedToolbarItem(kPlatformToolbarFlexibleSpaceItemIdentifier);
    if (visible) addDefaultToolbarItem(kPlatformToolbarFlexibleSpaceItemIdentifier);
    _toolbarItems[kPlatformToolbarFlexibleSpaceItemIdentifier] =
        std::make_unique<PlatformToolbarItem>(kPlatformToolbarFlexibleSpaceItemIdentifier);
}

// View items.

namespace {

constexpr uint32_t kSearchCommand = 9201;

// The target of the search menu's "Tout montrer".
class SearchAllTarget : public PlatformResponder {
public:
    explicit SearchAllTarget(CocoaWindowController_* controller) : fController(controller) {}
    bool MenuAction(PlatformMenuItem&) override {
        fController->handleSearchAllAction();
        return true;
    }
    std::optional<bool> Validate(PlatformMenuItem&) override { return true; }

private:
    CocoaWindowController_* fController;
};

}  // namespace

void CocoaWindowController_::runOwnerCommand(uint32_t command) {
    if (CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr) owner->DoCommand(command);
}

std::string CocoaWindowController_::identifierOf(const PlatformControl& control) const {
    for (const auto& [identifier, c] : _toolbarItemControls)
        if (c == &control) return identifier;
    return {};
}

PlatformView* CocoaWindowController_::addViewItem(const std::string& identifier, const std::string& name,
                                                  uint32_t command, bool visible,
                                                  std::unique_ptr<PlatformControl> control, float width) {
    if (!_toolbar) return nullptr;
    addAllowedToolbarItem(identifier);
    if (visible) addDefaultToolbarItem(identifier);
    // A plain container of the item's size, the control filling it.
    auto container = std::make_unique<PlatformView>(PlatformMakeRect(0, 0, width, 40));
    control->SetFrame(PlatformMakeRect(0, 0, width, 40));
    control->SetAutoresizingMask(container->AutoresizingMask());
    // Screen readers call the control by the item's label.
    control->SetAccessibleName(name);
    PlatformControl* raw = control.get();
    container->AddSubview(raw);
    auto item = std::make_unique<PlatformToolbarItem>(identifier);
    item->label = item->paletteLabel = item->toolTip = name;
    item->tag = int32_t(command);
    item->view = container.get();
    _toolbarItems[identifier] = std::move(item);
    _toolbarItemControls[identifier] = raw;
    // A new item under the same identifier replaces the old one, after the toolbar lets go of it.
    _toolbarItemViews[identifier] = ViewItem{std::move(container), std::move(control)};
    return raw;
}

void CocoaWindowController_::addToolbarPopUp(const std::string& identifier, const std::string& name, uint32_t command,
                                             bool visible) {
    auto popup = std::make_unique<PlatformPopUpButton>();
    popup->Menu().SetAutoenablesItems(false);
    popup->SetAction([this](PlatformControl& sender) { handlePopUpAction(sender); });
    addViewItem(identifier, name, command, visible, std::move(popup), 100);
}

void CocoaWindowController_::addToolbarPopUpItem(const std::string& identifier, const std::string& title) {
    if (PlatformPopUpButton* popup = getToolbarPopUpItem(identifier)) popup->AddItem(title);
}

void CocoaWindowController_::clearToolbarPopUpItems(const std::string& identifier) {
    if (PlatformPopUpButton* popup = getToolbarPopUpItem(identifier)) popup->RemoveAllItems();
}

PlatformPopUpButton* CocoaWindowController_::getToolbarPopUpItem(const std::string& identifier) const {
    const auto it = _toolbarItemControls.find(identifier);
    return it == _toolbarItemControls.end() ? nullptr : dynamic_cast<PlatformPopUpButton*>(it->second);
}

void CocoaWindowController_::addToolbarSearch(const std::string& identifier, const std::string& name, uint32_t command,
                                              bool visible) {
    auto field = std::make_unique<PlatformSearchField>();
    PlatformSearchField* raw = field.get();
    field->SetAction([this](PlatformControl& sender) { handleSearchAction(sender); });
    if (addViewItem(identifier, name, command, visible, std::move(field), 200)) {
        _searchControl = raw;
        _searchString.clear();
    }
}

void CocoaWindowController_::enableSearchMenu() {
    if (!_searchControl) return;
    if (!_searchAllTarget) _searchAllTarget = std::make_unique<SearchAllTarget>(this);
    auto menu = std::make_unique<PlatformMenu>("Search Menu");
    menu->SetAutoenablesItems(false);
    PlatformMenuItem* all = menu->AddItem(std::make_unique<PlatformMenuItem>("Tout montrer", 1));
    all->SetTarget(_searchAllTarget.get());
    auto separator = [&] {
        PlatformMenuItem* item = menu->AddItem(PlatformMenuItem::Separator());
        item->SetTag(kPlatformSearchFieldRecentsTitleMenuItemTag);
    };
    separator();
    menu->AddItem(std::make_unique<PlatformMenuItem>("Recherches récentes", kPlatformSearchFieldRecentsTitleMenuItemTag));
    menu->AddItem(std::make_unique<PlatformMenuItem>("Recents", kPlatformSearchFieldRecentsMenuItemTag));
    separator();
    menu->AddItem(
        std::make_unique<PlatformMenuItem>("Effacer les recherches récentes", kPlatformSearchFieldClearRecentsMenuItemTag));
    _searchControl->SetSearchMenuTemplate(std::move(menu));
}

void CocoaWindowController_::setSearchString(const std::string& text) {
    if (!_searchControl) return;
    _searchControl->SetStringValue(text);
    _searchString = text;
}

void CocoaWindowController_::clearSearchString() { setSearchString({}); }

void CocoaWindowController_::addToolbarSegmentedControl(const std::string& identifier, const std::string& name,
                                                        short selectionMode, short width, bool visible) {
    auto segmented = std::make_unique<PlatformSegmentedControl>();
    if (selectionMode == 0) segmented->SetTrackingMode(PlatformSegmentTracking::Momentary);
    else if (selectionMode == 1) segmented->SetTrackingMode(PlatformSegmentTracking::SelectOne);
    else if (selectionMode == 2) segmented->SetTrackingMode(PlatformSegmentTracking::SelectAny);
    segmented->SetAction([this](PlatformControl& sender) { handleSegmentAction(sender); });
    // The command of a segmented item is its segments'; the item itself has none.
    addViewItem(identifier, name, 0, visible, std::move(segmented), std::max<short>(width, 1));
}

PlatformSegmentedControl* CocoaWindowController_::getToolbarSegmentedControl(const std::string& identifier) const {
    const auto it = _toolbarItemControls.find(identifier);
    return it == _toolbarItemControls.end() ? nullptr : dynamic_cast<PlatformSegmentedControl*>(it->second);
}

void CocoaWindowController_::addSegmentedControlLabel(const std::string& identifier, const std::string& label,
                                                      uint32_t command) {
    PlatformSegmentedControl* s = getToolbarSegmentedControl(identifier);
    if (!s) return;
    const int n = s->SegmentCount();
    s->SetSegmentCount(n + 1);
    s->SetLabel(n, label);
    s->SetTag(n, int32_t(command));
}

void CocoaWindowController_::addSegmentedControlImage(const std::string& identifier, const std::string& imageName,
                                                      uint32_t command) {
    PlatformSegmentedControl* s = getToolbarSegmentedControl(identifier);
    if (!s) return;
    const int n = s->SegmentCount();
    s->SetSegmentCount(n + 1);
    s->SetImage(n, CocoaImageNamed(imageName));
    s->SetTag(n, int32_t(command));
}

void CocoaWindowController_::enableSegmentedControl(const std::string& identifier, bool enabled) {
    if (PlatformSegmentedControl* s = getToolbarSegmentedControl(identifier)) s->PlatformControl::SetEnabled(enabled);
}

void CocoaWindowController_::enableSegmentedControlSegment(const std::string& identifier, short segment, bool enabled) {
    if (PlatformSegmentedControl* s = getToolbarSegmentedControl(identifier)) s->SetEnabled(segment - 1, enabled);
}

void CocoaWindowController_::selectSegmentedControlSegment(const std::string& identifier, short segment) {
    if (PlatformSegmentedControl* s = getToolbarSegmentedControl(identifier)) s->SetSelectedSegment(segment - 1);
}

void CocoaWindowController_::handlePopUpAction(PlatformControl& sender) {
    const std::string identifier = identifierOf(sender);
    const auto it = _toolbarItems.find(identifier);
    if (identifier.empty() || it == _toolbarItems.end()) return;
    runOwnerCommand(uint32_t(it->second->tag));
}

void CocoaWindowController_::handleSegmentAction(PlatformControl& sender) {
    auto* s = dynamic_cast<PlatformSegmentedControl*>(&sender);
    if (!s || identifierOf(sender).empty() || s->SelectedSegment() < 0) return;
    runOwnerCommand(uint32_t(s->TagOf(s->SelectedSegment())));
}

void CocoaWindowController_::handleSearchAction(PlatformControl& sender) {
    if (&sender != _searchControl || identifierOf(sender).empty()) return;
    _searchString = _searchControl->StringValue();
    runOwnerCommand(kSearchCommand);
}

void CocoaWindowController_::handleSearchAllAction() {
    _searchString.clear();
    if (_searchControl) _searchControl->SetStringValue({});
    runOwnerCommand(kSearchCommand);
}

std::unique_ptr<PlatformToolbarItem> CocoaWindowController_::ItemForIdentifier(PlatformToolbar&,
                                                                               const std::string& identifier, bool) {
    const auto it = _toolbarItems.find(identifier);
    if (it == _toolbarItems.end()) return nullptr;
    const PlatformToolbarItem& t = *it->second;
    auto item = std::make_unique<PlatformToolbarItem>(identifier);
    item->label = t.label;
    item->paletteLabel = t.paletteLabel;
    item->toolTip = t.toolTip;
    item->imageName = t.imageName;
    item->tag = t.tag;
    // The template's view itself, sized to its bounds.
    item->view = t.view;
    if (t.view) item->minSize = item->maxSize = t.view->Bounds().size;
    return item;
}

void CocoaWindowController_::ItemAction(PlatformToolbar&, PlatformToolbarItem& item) { runOwnerCommand(uint32_t(item.tag)); }

bool CocoaWindowController_::ValidateItem(PlatformToolbar&, PlatformToolbarItem& item) {
    CPWindowOwner* owner = _cp_window ? _cp_window->GetWindowOwner() : nullptr;
    bool enabled = false, checked = false;
    return owner && owner->GetCommandState(uint32_t(item.tag), &enabled, &checked) && enabled;
}
