#include "platform/kit/PlatformMenu.h"

#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>

namespace {

constexpr uint16_t kKeyModifierMask =
    kPlatformCmdKey | kPlatformShiftKey | kPlatformOptionKey | kPlatformControlKey;

std::string Utf8(char32_t c) {
    return PlatformTextBuffer::Encode(std::u32string_view(&c, 1));
}

bool IsUpper(const std::string& key) {
    return key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

// Items

std::unique_ptr<PlatformMenuItem> PlatformMenuItem::Separator() {
    auto item = std::make_unique<PlatformMenuItem>();
    item->fSeparator = true;
    item->fEnabled = false;
    return item;
}

PlatformMenuItem::PlatformMenuItem(std::string title, int32_t tag, std::string keyEquivalent,
                                   uint16_t keyModifiers)
    : fTitle(std::move(title)), fTag(tag), fKey(std::move(keyEquivalent)),
      fModifiers(keyModifiers & kKeyModifierMask) {}

PlatformMenuItem::~PlatformMenuItem() = default;

void PlatformMenuItem::SetKeyModifiers(uint16_t modifiers) {
    fModifiers = modifiers & kKeyModifierMask;
}

void PlatformMenuItem::SetSubmenu(std::unique_ptr<PlatformMenu> submenu) {
    if (fSubmenu) fSubmenu->fSupermenuItem = nullptr;
    fSubmenu = std::move(submenu);
    if (fSubmenu) fSubmenu->fSupermenuItem = this;
}

int PlatformMenuItem::Index() const {
    return fMenu ? fMenu->IndexOfItem(this) : -1;
}

bool PlatformMenuItem::Validate() {
    if (fSeparator) return false;
    // Menus that do not autoenable keep what the program set.
    if (fMenu && !fMenu->AutoenablesItems()) return fEnabled;
    // An item that holds a menu keeps what the program set (a disabled menu).
    if (fSubmenu) return fEnabled;
    if (fTarget) {
        std::optional<bool> answer;
        if (!PlatformGuardCallback("menu validation", [&] { answer = fTarget->Validate(*this); }))
            return fEnabled = false;
        // A target that does not validate takes every item given to it.
        return fEnabled = answer.value_or(true);
    }
    return fEnabled = PlatformWindowServer::Shared().ValidateMenuItem(*this);
}

bool PlatformMenuItem::Perform() {
    if (fSeparator || fSubmenu || !Validate()) return false;
    for (PlatformMenu* m = fMenu; m && m->Supermenu(); m = m->Supermenu()->Menu())
        if (!m->Supermenu()->IsEnabled()) return false;
    if (fTarget) {
        bool taken = false;
        if (!PlatformGuardCallback("menu action", [&] { taken = fTarget->MenuAction(*this); })) return true;
        return taken;
    }
    return PlatformWindowServer::Shared().SendMenuAction(*this);
}

// Menus

PlatformMenu::PlatformMenu(std::string title) : fTitle(std::move(title)) {}

PlatformMenu::~PlatformMenu() = default;

PlatformMenuItem* PlatformMenu::ItemAt(int index) const {
    return index >= 0 && index < Count() ? fItems[size_t(index)].get() : nullptr;
}

PlatformMenuItem* PlatformMenu::AddItem(std::unique_ptr<PlatformMenuItem> item) {
    return InsertItem(std::move(item), Count());
}

PlatformMenuItem* PlatformMenu::InsertItem(std::unique_ptr<PlatformMenuItem> item, int index) {
    if (!item) return nullptr;
    if (index < 0 || index > Count()) index = Count();
    item->fMenu = this;
    PlatformMenuItem* raw = item.get();
    fItems.insert(fItems.begin() + index, std::move(item));
    return raw;
}

void PlatformMenu::RemoveItemAt(int index) {
    if (index >= 0 && index < Count()) fItems.erase(fItems.begin() + index);
}

void PlatformMenu::RemoveAllItems() {
    fItems.clear();
}

int PlatformMenu::IndexOfItemWithTag(int32_t tag) const {
    for (int i = 0; i < Count(); ++i)
        if (!fItems[size_t(i)]->fSeparator && fItems[size_t(i)]->fTag == tag) return i;
    return -1;
}

int PlatformMenu::IndexOfItem(const PlatformMenuItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].get() == item) return i;
    return -1;
}

PlatformMenuItem* PlatformMenu::ItemAtPath(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& item : fItems) {
        if (item->fSeparator || item->fTitle != head) continue;
        if (slash == std::string::npos) return item.get();
        if (item->fSubmenu)
            if (PlatformMenuItem* found = item->fSubmenu->ItemAtPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

PlatformMenuItem* PlatformMenu::FindItemWithTag(int32_t tag) const {
    for (const auto& item : fItems) {
        if (item->fSubmenu) {
            if (PlatformMenuItem* found = item->fSubmenu->FindItemWithTag(tag)) return found;
        } else if (!item->fSeparator && item->fTag == tag) {
            return item.get();
        }
    }
    return nullptr;
}

void PlatformMenu::Update() {
    for (const auto& item : fItems) {
        item->Validate();
        if (item->fSubmenu) item->fSubmenu->Update();
    }
}

bool PlatformMenu::PerformKeyEquivalent(const PlatformEvent& e) {
    if (e.ch == 0) return false;
    const std::string typed = Lower(Utf8(e.ch));
    const uint16_t mods = e.modifiers & kKeyModifierMask;
    for (const auto& item : fItems) {
        if (item->fSubmenu) {
            // The items of a disabled menu cannot be reached, by mouse or by key.
            if (item->fEnabled && item->fSubmenu->PerformKeyEquivalent(e)) return true;
            continue;
        }
        if (item->fSeparator || item->fKey.empty() || Lower(item->fKey) != typed) continue;
        // An upper-case equivalent stands for itself with shift.
        const uint16_t wanted = item->fModifiers | (IsUpper(item->fKey) ? kPlatformShiftKey : 0);
        if (wanted != mods) continue;
        // A disabled item leaves the key to the views.
        if (item->Validate()) return item->Perform();
        return false;
    }
    return false;
}

// The bar

PlatformMenuBar& PlatformMenuBar::Shared() {
    static PlatformMenuBar bar;
    return bar;
}

void PlatformMenuBar::Install() {
    PlatformWindowServer::Shared().SetKeyEquivalentHandler(
        [this](const PlatformEvent& e) { return fMain.PerformKeyEquivalent(e); });
}

void PlatformMenuBar::Update() {
    fMain.Update();
}

bool PlatformMenuBar::PerformPath(const std::string& path) {
    PlatformMenuItem* item = fMain.ItemAtPath(path);
    return item && item->Perform();
}

bool PlatformMenuBar::PerformTag(int32_t tag) {
    PlatformMenuItem* item = fMain.FindItemWithTag(tag);
    return item && item->Perform();
}

void PlatformMenuBar::Reset() {
    fMain.RemoveAllItems();
    ++fGeneration;
    PlatformWindowServer::Shared().SetKeyEquivalentHandler(nullptr);
}
