// Menus of the object kit: items with a title, a tag (the program's command number),
// a key equivalent with its modifiers, a check state, an enabled state and an optional
// sub-menu. Items without a target send their action along the responder chain and
// are validated there; items with a target talk to it alone. The menu bar holds the
// application's menus and takes key equivalents before any view.
#pragma once

#include "platform/PlatformTypes.h"
#include "platform/wm/PlatformResponder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlatformMenu;

class PlatformMenuItem {
public:
    // A separator has no title, tag or action.
    static std::unique_ptr<PlatformMenuItem> Separator();
    explicit PlatformMenuItem(std::string title = {}, int32_t tag = 0, std::string keyEquivalent = {},
                              uint16_t keyModifiers = 0);
    ~PlatformMenuItem();
    PlatformMenuItem(const PlatformMenuItem&) = delete;
    PlatformMenuItem& operator=(const PlatformMenuItem&) = delete;

    bool IsSeparator() const { return fSeparator; }
    const std::string& Title() const { return fTitle; }
    void SetTitle(std::string title) { fTitle = std::move(title); }
    int32_t Tag() const { return fTag; }
    void SetTag(int32_t tag) { fTag = tag; }
    // One character (UTF-8) or empty; compared without case, so shift comes only from
    // the modifiers.
    const std::string& KeyEquivalent() const { return fKey; }
    void SetKeyEquivalent(std::string key) { fKey = std::move(key); }
    // Classic bits: command 0x100, shift 0x200, option 0x800, control 0x1000.
    uint16_t KeyModifiers() const { return fModifiers; }
    void SetKeyModifiers(uint16_t modifiers);
    // The key equivalent as the desktop names it ("Ctrl+N", "Maj+Ctrl+N"), after the
    // menu bar's command key; empty without one.
    std::string ShortcutLabel() const;
    // 0 off, 1 on, -1 mixed.
    int State() const { return fState; }
    void SetState(int state) { fState = state; }
    bool IsEnabled() const { return fEnabled; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }
    // Not owned; null sends along the responder chain.
    PlatformResponder* Target() const { return fTarget; }
    void SetTarget(PlatformResponder* target) { fTarget = target; }

    void SetSubmenu(std::unique_ptr<PlatformMenu> submenu);
    PlatformMenu* Submenu() const { return fSubmenu.get(); }
    PlatformMenu* Menu() const { return fMenu; }
    // Index in its menu (from 0), or -1.
    int Index() const;

    // Validation as the menu would do it (see PlatformMenu::Update): sets and answers
    // the enabled state.
    bool Validate();
    // Chooses the item: validated first, then sent to its target or along the chain.
    // false when disabled, a separator, or nobody took it.
    bool Perform();

private:
    friend class PlatformMenu;
    std::string fTitle;
    int32_t fTag = 0;
    std::string fKey;
    uint16_t fModifiers = 0;
    int fState = 0;
    bool fEnabled = true;
    bool fSeparator = false;
    PlatformResponder* fTarget = nullptr;
    std::unique_ptr<PlatformMenu> fSubmenu;
    PlatformMenu* fMenu = nullptr;
};

class PlatformMenu {
public:
    explicit PlatformMenu(std::string title = {});
    ~PlatformMenu();
    PlatformMenu(const PlatformMenu&) = delete;
    PlatformMenu& operator=(const PlatformMenu&) = delete;

    const std::string& Title() const { return fTitle; }
    void SetTitle(std::string title) { fTitle = std::move(title); }
    // On: Update() validates every item; off: items keep the state the program gives.
    void SetAutoenablesItems(bool flag) { fAutoenables = flag; }
    bool AutoenablesItems() const { return fAutoenables; }

    int Count() const { return int(fItems.size()); }
    // Null outside 0 ..< Count().
    PlatformMenuItem* ItemAt(int index) const;
    // Answers the item, owned by the menu.
    PlatformMenuItem* AddItem(std::unique_ptr<PlatformMenuItem> item);
    // An index outside 0 ... Count() appends.
    PlatformMenuItem* InsertItem(std::unique_ptr<PlatformMenuItem> item, int index);
    void RemoveItemAt(int index);
    void RemoveAllItems();
    // -1 when none.
    int IndexOfItemWithTag(int32_t tag) const;
    int IndexOfItem(const PlatformMenuItem* item) const;
    // The item whose title path ("Fichier/Ouvrir…", this menu's title excluded) leads there.
    PlatformMenuItem* ItemAtPath(const std::string& path) const;
    // The first item carrying the tag, sub-menus searched depth first.
    PlatformMenuItem* FindItemWithTag(int32_t tag) const;
    PlatformMenuItem* Supermenu() const { return fSupermenuItem; }

    // Validates every item (when autoenabling), as before the menu is shown; the hook,
    // when set, first remakes the items (a list of windows).
    void Update();
    void SetUpdateHook(std::function<void(PlatformMenu&)> hook) { fUpdateHook = std::move(hook); }
    // An enabled item, or a sub-menu holding one, after Update().
    bool HasEnabledItem() const;
    // A key with modifiers: the enabled item (sub-menus searched) that has it as
    // equivalent is performed; true when one was.
    bool PerformKeyEquivalent(const PlatformEvent& e);

private:
    friend class PlatformMenuItem;
    std::string fTitle;
    bool fAutoenables = true;
    std::vector<std::unique_ptr<PlatformMenuItem>> fItems;
    PlatformMenuItem* fSupermenuItem = nullptr;
    std::function<void(PlatformMenu&)> fUpdateHook;
};

// The desktop key that gives the command modifier; the other of Ctrl and Super gives
// the control modifier.
enum class PlatformCommandKey { Ctrl, Super };

// Tags of the items the windows menu holds, out of the program's command numbers; a
// window's item carries the base plus its window's id.
inline constexpr int32_t kPlatformCloseWindowTag = int32_t(CPFourCC("clos"));
inline constexpr int32_t kPlatformMiniaturizeTag = int32_t(CPFourCC("mini"));
inline constexpr int32_t kPlatformArrangeInFrontTag = int32_t(CPFourCC("frnt"));
inline constexpr int32_t kPlatformWindowItemTagBase = int32_t(CPFourCC('W', 0, 0, 0));

// The application's menus: one bar, taking key equivalents before any view once
// installed. Menus are the main menu's sub-menus.
class PlatformMenuBar {
public:
    static PlatformMenuBar& Shared();

    PlatformMenu& MainMenu() { return fMain; }
    // Takes key equivalents from the window server; done again after a server reset.
    void Install();
    // Validates every menu (as when the user opens them); the states are what dumps show.
    void Update();
    // Performs the item at a title path ("Fichier/Ouvrir…") or carrying a tag, after
    // validating it; false when missing, disabled or not taken.
    bool PerformPath(const std::string& path);
    bool PerformTag(int32_t tag);
    // Empties the bar (between tests); whoever keeps pointers into it compares the
    // generation, which each reset changes.
    void Reset();
    uint64_t Generation() const { return fGeneration; }

    // How shortcuts are named; Ctrl until the desktop says otherwise.
    void SetCommandKey(PlatformCommandKey key) { fCommandKey = key; }
    PlatformCommandKey CommandKey() const { return fCommandKey; }

    // The menu (one of the bar's, not owned) that the kit fills, each time it is
    // updated, with Réduire, Tout ramener au premier plan and the list of the document
    // windows, the main one checked; null stops it.
    void SetWindowsMenu(PlatformMenu* menu);

private:
    PlatformMenuBar();
    ~PlatformMenuBar();
    class WindowsMenuTarget;
    PlatformMenu fMain;
    uint64_t fGeneration = 1;
    PlatformCommandKey fCommandKey = PlatformCommandKey::Ctrl;
    PlatformMenu* fWindowsMenu = nullptr;
    std::unique_ptr<WindowsMenuTarget> fWindowsTarget;
};
