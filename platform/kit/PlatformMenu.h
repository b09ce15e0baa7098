// Menus of the object kit: items with a title, a tag (the program's command number),
// a key equivalent with its modifiers, a check state, an enabled state and an optional
// sub-menu. Items without a target send their action along the responder chain and
// are validated there; items with a target talk to it alone. The menu bar holds the
// application's menus and takes key equivalents before any view.
#pragma once

#include "platform/wm/PlatformResponder.h"

#include <cstdint>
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

    // Validates every item (when autoenabling), as before the menu is shown.
    void Update();
    // A key with modifiers: the enabled item (sub-menus searched) that has it as
    // equivalent is performed; true when one was.
    bool PerformKeyEquivalent(const PlatformEvent& e);

private:
    friend class PlatformMenuItem;
    std::string fTitle;
    bool fAutoenables = true;
    std::vector<std::unique_ptr<PlatformMenuItem>> fItems;
    PlatformMenuItem* fSupermenuItem = nullptr;
};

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

private:
    PlatformMenuBar() = default;
    PlatformMenu fMain;
    uint64_t fGeneration = 1;
};
