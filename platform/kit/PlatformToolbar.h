// Window toolbars: a strip of items across the top of a window. Items are made by the
// toolbar's delegate from identifiers: the delegate says which identifiers the user
// may place and which are shown by default, and makes an item for an identifier (for
// the strip, or for the customisation palette). An item is a button (label, image
// name, tag) or carries a view (a control); the flexible space shares the room left.
// The configuration (items in order, shown or hidden, display mode) is saved in the
// preferences under the toolbar's identifier and restored when the toolbar is set up.
// Items that do not fit in a narrow window go, from the last one, into the overflow
// menu of a "»" button at the strip's right end.
#pragma once

#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kPlatformToolbarFlexibleSpaceItemIdentifier = "FlexibleSpace";

class PlatformToolbar;

class PlatformToolbarItem {
public:
    explicit PlatformToolbarItem(std::string identifier) : fIdentifier(std::move(identifier)) {}

    const std::string& Identifier() const { return fIdentifier; }
    std::string label, paletteLabel, toolTip, imageName;
    int32_t tag = 0;
    // A control shown in the item's place (not owned: items made from one template
    // share its view); null for a button.
    PlatformView* view = nullptr;
    PlatformFSize minSize, maxSize;
    bool enabled = true;
    bool IsFlexibleSpace() const { return fIdentifier == kPlatformToolbarFlexibleSpaceItemIdentifier; }

private:
    std::string fIdentifier;
};

class PlatformToolbarDelegate {
public:
    virtual ~PlatformToolbarDelegate() = default;
    virtual std::vector<std::string> AllowedItemIdentifiers(PlatformToolbar&) = 0;
    virtual std::vector<std::string> DefaultItemIdentifiers(PlatformToolbar&) = 0;
    // A new item for the identifier, or null when there is none.
    virtual std::unique_ptr<PlatformToolbarItem> ItemForIdentifier(PlatformToolbar&, const std::string& identifier,
                                                                   bool willBeInsertedIntoToolbar) = 0;
    // A button item used; and whether it is enabled now (validation).
    virtual void ItemAction(PlatformToolbar&, PlatformToolbarItem&) {}
    virtual bool ValidateItem(PlatformToolbar&, PlatformToolbarItem&) { return true; }
};

// The "»" button: a pull-down listing the items left out of the strip.
class PlatformToolbarOverflowButton : public PlatformPopUpButton {
public:
    PlatformToolbarOverflowButton() : PlatformPopUpButton({}, true) {}
    std::string ClassName() const override { return "PlatformToolbarOverflowButton"; }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
};

enum class PlatformToolbarDisplayMode { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };

class PlatformToolbar : public PlatformView {
public:
    explicit PlatformToolbar(std::string identifier);
    ~PlatformToolbar() override;
    std::string ClassName() const override { return "PlatformToolbar"; }
    std::string DumpValue() const override;

    const std::string& ToolbarIdentifier() const { return fToolbarIdentifier; }
    void SetDelegate(PlatformToolbarDelegate* delegate) { fDelegate = delegate; }
    void SetDisplayMode(PlatformToolbarDisplayMode mode);
    PlatformToolbarDisplayMode DisplayMode() const { return fMode; }
    void SetAllowsUserCustomization(bool flag) { fCustomizable = flag; }
    bool AllowsUserCustomization() const { return fCustomizable; }
    void SetAutosavesConfiguration(bool flag) { fAutosaves = flag; }
    bool AutosavesConfiguration() const { return fAutosaves; }

    // Puts the toolbar in the window (not owned; the toolbar goes first, or is taken
    // out with SetToolbarView(nullptr) before the window goes) and fills it: the saved configuration
    // when there is one (identifiers no longer allowed are dropped), else the defaults.
    void InstallInWindow(PlatformWindow* window);
    void SetVisible(bool visible);
    bool IsVisible() const { return !IsHidden(); }

    int Count() const { return int(fItems.size()); }
    PlatformToolbarItem* ItemAt(int index) const;
    // The first item with that identifier or tag, or null.
    PlatformToolbarItem* ItemWithIdentifier(const std::string& identifier) const;
    PlatformToolbarItem* ItemWithTag(int32_t tag) const;

    // Customisation: false when not allowed, not an allowed identifier, or out of range.
    // Each change is saved when autosaving.
    bool InsertItemWithIdentifier(const std::string& identifier, int index);
    bool RemoveItemAt(int index);
    bool MoveItem(int from, int to);
    // The palette of the customisation: one item per allowed identifier.
    std::vector<std::unique_ptr<PlatformToolbarItem>> PaletteItems();
    // The customisation palette, a panel beside the window: a click on one of its items
    // adds it at the end of the strip (an item is there once, spaces as often as wanted),
    // a click on an item of the strip takes it away, "Par défaut" puts the default set
    // back and "Terminé" closes the palette. False when customisation is not allowed.
    bool RunCustomizationPalette();
    bool IsCustomizing() const { return fPaletteWindow != nullptr; }
    void EndCustomization();
    PlatformWindow* PaletteWindow() const { return fPaletteWindow.get(); }
    // Puts the default items back (customisation only).
    bool RestoreDefaultItems();

    // Asks the delegate for every button item's state.
    void ValidateVisibleItems();
    // Uses the item like a click: validated first; false when disabled or not a button.
    bool PerformItem(PlatformToolbarItem& item);

    // The items that did not fit and are listed by the overflow button (none when all fit).
    std::vector<PlatformToolbarItem*> OverflowItems() const;
    // The "»" button (shown only while items overflow).
    PlatformToolbarOverflowButton& OverflowButton() {
        LayoutIfNeeded();
        return fOverflow;
    }
    // Uses an item of the overflow menu: a button acts; a control comes back on the
    // strip, in place of the items before it, and takes the keyboard focus.
    void ChooseOverflowItem(PlatformToolbarItem& item);

    // Drawing and clicks of the strip.
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    void FrameDidChange() override;
    // The items are placed (their labels measured) when first needed after a change.
    void LayoutIfNeeded() override;
    // While customising, the strip takes the clicks meant for its controls.
    PlatformView* HitTest(PlatformFPoint windowPoint) override;

    // Screen readers see the strip as a named group whose items are its buttons, in
    // order, each named by its label (else its tool tip) and pressed like a click; an
    // item that carries a control is that control, a view of the strip.
    PlatformAccessibleInfo AccessibleInfo() const override;
    int AccessibleItemCount() const override { return int(fButtons.size()); }
    PlatformAccessibleInfo AccessibleItem(int index) const override;
    bool AccessibleItemAction(int index, const std::string& action) override;

private:
    void Reload(const std::vector<std::string>& identifiers);
    void Save();
    void Layout();
    float Height() const;
    int ItemAtPoint(PlatformFPoint windowPoint) const;
    std::vector<std::string> Identifiers() const;
    void IndexButtons();

    friend class PlatformToolbarPaletteView;
    void ScheduleEndCustomization();

    std::string fToolbarIdentifier;
    std::unique_ptr<PlatformWindow> fPaletteWindow;
    std::unique_ptr<PlatformView> fPaletteView;
    PlatformTimer* fPaletteCloser = nullptr;
    PlatformToolbarDelegate* fDelegate = nullptr;
    PlatformToolbarDisplayMode fMode = PlatformToolbarDisplayMode::Default;
    bool fCustomizable = false;
    bool fAutosaves = false;
    PlatformWindow* fWindowOwner = nullptr;
    std::vector<std::unique_ptr<PlatformToolbarItem>> fItems;
    std::vector<PlatformFRect> fSlots;  // item rectangles in the strip
    std::vector<size_t> fButtons;       // the button items' places in fItems
    std::vector<bool> fOverflowed;  // by item: in the overflow menu
    std::string fBroughtBack;       // the control chosen from the overflow, kept on the strip
    PlatformToolbarOverflowButton fOverflow;
    int fPressed = -1;
    bool fPressedInside = false;
    bool fLayingOut = false;
    bool fLayoutPending = false;
};
