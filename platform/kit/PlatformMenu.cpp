#include "platform/kit/PlatformMenu.h"

#include "platform/event/PlatformKeys.h"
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

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// A key that has a case: shift makes another key of it. Others (digits, punctuation)
// are typed with or without shift depending on the keyboard, so shift is left out
// when they are compared.
bool HasCase(const std::string& key) {
    return Lower(key) != Upper(key);
}

// The first character of a UTF-8 key.
char32_t FirstChar(const std::string& key) {
    const std::u32string chars = PlatformTextBuffer::Decode(key);
    return chars.empty() ? 0 : chars.front();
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

std::string PlatformMenuItem::ShortcutLabel() const {
    if (fKey.empty() || fSeparator) return {};
    const bool super = PlatformMenuBar::Shared().CommandKey() == PlatformCommandKey::Super;
    const bool cmd = fModifiers & kPlatformCmdKey, control = fModifiers & kPlatformControlKey;
    const bool shift = (fModifiers & kPlatformShiftKey) || IsUpper(fKey);
    // The desktop's order and French names: Maj, Ctrl, Alt, Super.
    std::string label;
    if (shift && HasCase(fKey)) label += "Maj+";
    if ((cmd && !super) || (control && super)) label += "Ctrl+";
    if (fModifiers & kPlatformOptionKey) label += "Alt+";
    if ((cmd && super) || (control && !super)) label += "Super+";
    const PlatformKeyName* named = PlatformFindKeyOfChar(FirstChar(fKey));
    if (named && FirstChar(fKey) >= 0xF700) return label + named->name;
    return label + Upper(fKey);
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

bool PlatformMenu::HasEnabledItem() const {
    for (const auto& item : fItems) {
        if (item->fSeparator || !item->fEnabled) continue;
        if (!item->fSubmenu || item->fSubmenu->HasEnabledItem()) return true;
    }
    return false;
}

void PlatformMenu::Update() {
    // The hook may remake the items (none is held across it).
    if (fUpdateHook) fUpdateHook(*this);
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
        const uint16_t compared = HasCase(item->fKey) ? kKeyModifierMask : uint16_t(kKeyModifierMask & ~kPlatformShiftKey);
        if ((wanted & compared) != (mods & compared)) continue;
        // A disabled item leaves the key to the views.
        if (item->Validate()) return item->Perform();
        return false;
    }
    return false;
}

// The windows menu: its items talk to this target alone.
class PlatformMenuBar::WindowsMenuTarget : public PlatformResponder {
public:
    // The windows a person moves between: shown or reduced document windows with a title.
    static bool Listed(const PlatformWindow& w) {
        return w.Kind() == PlatformWindowKind::Document && !w.Title().empty() && (w.IsVisible() || w.IsMiniaturized());
    }

    static PlatformWindow* WindowOf(const PlatformMenuItem& item) {
        if (item.Tag() <= kPlatformWindowItemTagBase) return nullptr;
        return PlatformWindowServer::Shared().FindById(uint32_t(item.Tag() - kPlatformWindowItemTagBase));
    }

    void Fill(PlatformMenu& menu) {
        menu.RemoveAllItems();
        menu.AddItem(std::make_unique<PlatformMenuItem>("Fermer la fenêtre", kPlatformCloseWindowTag, "w",
                                                        kPlatformCmdKey))
            ->SetTarget(this);
        menu.AddItem(std::make_unique<PlatformMenuItem>("Réduire", kPlatformMiniaturizeTag, "m", kPlatformCmdKey))
            ->SetTarget(this);
        menu.AddItem(std::make_unique<PlatformMenuItem>("Tout ramener au premier plan", kPlatformArrangeInFrontTag))
            ->SetTarget(this);
        bool first = true;
        for (PlatformWindow* w : PlatformWindowServer::Shared().Windows()) {
            if (!Listed(*w)) continue;
            if (first) menu.AddItem(PlatformMenuItem::Separator());
            first = false;
            menu.AddItem(std::make_unique<PlatformMenuItem>(w->Title(), kPlatformWindowItemTagBase + int32_t(w->Id())))
                ->SetTarget(this);
        }
    }

    std::optional<bool> Validate(PlatformMenuItem& item) override {
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        PlatformWindow* main = server.MainWindow();
        switch (item.Tag()) {
            case kPlatformCloseWindowTag: return main && Listed(*main) && main->IsVisible();
            case kPlatformMiniaturizeTag: return main && main->IsMiniaturizable() && !main->IsMiniaturized();
            case kPlatformArrangeInFrontTag: return std::any_of(server.Windows().begin(), server.Windows().end(),
                                                                [](PlatformWindow* w) { return Listed(*w); });
            default: {
                PlatformWindow* w = WindowOf(item);
                item.SetState(w && w == main ? 1 : 0);
                return w && Listed(*w);
            }
        }
    }

    bool MenuAction(PlatformMenuItem& item) override {
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        switch (item.Tag()) {
            case kPlatformCloseWindowTag: {
                // As its close box: the window's owner may ask first, refuse, or close it
                // itself (the window may be gone here); the key is taken either way.
                PlatformWindow* main = server.MainWindow();
                if (!main || !Listed(*main)) return false;
                main->PerformClose();
                return true;
            }
            case kPlatformMiniaturizeTag: {
                PlatformWindow* main = server.MainWindow();
                return main && main->Miniaturize();
            }
            case kPlatformArrangeInFrontTag: {
                // Back to front, so that the order stays and the front one ends key.
                std::vector<PlatformWindow*> listed;
                for (PlatformWindow* w : server.Windows())
                    if (Listed(*w) && w->IsVisible()) listed.push_back(w);
                for (auto it = listed.rbegin(); it != listed.rend(); ++it) (*it)->OrderFront();
                return true;
            }
            default: {
                PlatformWindow* w = WindowOf(item);
                if (!w || !Listed(*w)) return false;
                if (w->IsMiniaturized()) w->Deminiaturize();
                else w->OrderFront();
                return true;
            }
        }
    }
};

// The bar

PlatformMenuBar& PlatformMenuBar::Shared() {
    static PlatformMenuBar bar;
    return bar;
}

PlatformMenuBar::PlatformMenuBar() : fWindowsTarget(std::make_unique<WindowsMenuTarget>()) {}

PlatformMenuBar::~PlatformMenuBar() = default;

void PlatformMenuBar::SetWindowsMenu(PlatformMenu* menu) {
    if (fWindowsMenu) fWindowsMenu->SetUpdateHook(nullptr);
    fWindowsMenu = menu;
    if (!menu) return;
    menu->SetAutoenablesItems(true);
    menu->SetUpdateHook([this](PlatformMenu& m) { fWindowsTarget->Fill(m); });
    // Filled at once: the key equivalents work before the menu is first shown.
    fWindowsTarget->Fill(*menu);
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
    // The windows menu goes with the bar.
    fWindowsMenu = nullptr;
    fCommandKey = PlatformCommandKey::Ctrl;
    fMain.RemoveAllItems();
    ++fGeneration;
    PlatformWindowServer::Shared().SetKeyEquivalentHandler(nullptr);
}
