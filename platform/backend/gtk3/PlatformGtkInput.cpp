#include "platform/backend/gtk3/PlatformGtkInput.h"

#include "platform/event/PlatformKeys.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace {

struct NamedKey {
    unsigned keyval;
    const char* name;
    bool numericPad;
};

// Keys that give no printable character, by the names the program knows them by.
constexpr NamedKey kNamedKeys[] = {
    {GDK_KEY_Return, "Return", false},      {GDK_KEY_ISO_Enter, "Return", false},
    {GDK_KEY_KP_Enter, "Enter", true},      {GDK_KEY_Tab, "Tab", false},
    {GDK_KEY_ISO_Left_Tab, "Tab", false},   {GDK_KEY_KP_Tab, "Tab", true},
    {GDK_KEY_Escape, "Escape", false},      {GDK_KEY_BackSpace, "Delete", false},
    {GDK_KEY_Delete, "ForwardDelete", false}, {GDK_KEY_KP_Delete, "ForwardDelete", true},
    {GDK_KEY_Left, "Left", true},           {GDK_KEY_KP_Left, "Left", true},
    {GDK_KEY_Right, "Right", true},         {GDK_KEY_KP_Right, "Right", true},
    {GDK_KEY_Up, "Up", true},               {GDK_KEY_KP_Up, "Up", true},
    {GDK_KEY_Down, "Down", true},           {GDK_KEY_KP_Down, "Down", true},
    {GDK_KEY_Home, "Home", false},          {GDK_KEY_KP_Home, "Home", true},
    {GDK_KEY_End, "End", false},            {GDK_KEY_KP_End, "End", true},
    {GDK_KEY_Page_Up, "PageUp", false},     {GDK_KEY_KP_Page_Up, "PageUp", true},
    {GDK_KEY_Page_Down, "PageDown", false}, {GDK_KEY_KP_Page_Down, "PageDown", true},
    {GDK_KEY_Help, "Help", false},          {GDK_KEY_space, "Space", false},
    {GDK_KEY_F1, "F1", false},   {GDK_KEY_F2, "F2", false},   {GDK_KEY_F3, "F3", false},   {GDK_KEY_F4, "F4", false},
    {GDK_KEY_F5, "F5", false},   {GDK_KEY_F6, "F6", false},   {GDK_KEY_F7, "F7", false},   {GDK_KEY_F8, "F8", false},
    {GDK_KEY_F9, "F9", false},   {GDK_KEY_F10, "F10", false}, {GDK_KEY_F11, "F11", false}, {GDK_KEY_F12, "F12", false},
    {GDK_KEY_Menu, "Menu", false},
};

}  // namespace

uint16_t PlatformGtkModifiers(unsigned state, PlatformGtkCommandKey command) {
    uint16_t m = 0;
    if (state & GDK_SHIFT_MASK) m |= kPlatformShiftKey;
    if (state & GDK_LOCK_MASK) m |= kPlatformAlphaLock;
    if (state & GDK_MOD1_MASK) m |= kPlatformOptionKey;
    const bool control = state & GDK_CONTROL_MASK, super = state & (GDK_SUPER_MASK | GDK_MOD4_MASK);
    if (command == PlatformGtkCommandKey::Control) {
        if (control) m |= kPlatformCmdKey;
        if (super) m |= kPlatformControlKey;
    } else {
        if (super) m |= kPlatformCmdKey;
        if (control) m |= kPlatformControlKey;
    }
    return m;
}

bool PlatformGtkKeyEvent(unsigned keyval, unsigned state, PlatformGtkCommandKey command, PlatformEvent& e) {
    e = {};
    e.kind = PlatformEventKind::KeyDown;
    e.modifiers = PlatformGtkModifiers(state, command);
    for (const NamedKey& k : kNamedKeys) {
        if (k.keyval != keyval) continue;
        const PlatformKeyName* named = PlatformFindKeyName(k.name);
        if (!named) return false;
        e.ch = named->ch;
        e.classicKey = named->code;
        e.numericPad = k.numericPad || named->numericPad;
        // Shift-Tab arrives as its own key; the program reads it as Tab with Shift.
        if (keyval == GDK_KEY_ISO_Left_Tab) e.modifiers |= kPlatformShiftKey;
        return true;
    }
    const uint32_t ch = gdk_keyval_to_unicode(keyval);
    if (ch == 0) return false;  // modifiers, dead keys, keys without a character
    e.ch = char32_t(ch);
    e.numericPad = keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9;
    const uint8_t pad = e.numericPad ? PlatformKeypadCodeOfChar(e.ch) : uint8_t(0xFF);
    e.classicKey = pad != 0xFF ? pad : PlatformKeyCodeOfChar(e.ch);
    return true;
}

unsigned PlatformGtkKeyval(const char* name) {
    const unsigned keyval = gdk_keyval_from_name(name);
    return keyval == GDK_KEY_VoidSymbol ? 0 : keyval;
}

PlatformEvent PlatformGtkCharacterEvent(char32_t ch, uint16_t modifiers) {
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.modifiers = modifiers;
    e.ch = ch;
    if (const PlatformKeyName* named = PlatformFindKeyOfChar(ch)) {
        e.classicKey = named->code;
    } else {
        e.classicKey = PlatformKeyCodeOfChar(ch);
    }
    return e;
}

PlatformLongRect PlatformGtkDamageArea(const PlatformLongRect& d, PlatformFSize size) {
    const int32_t w = int32_t(size.width), h = int32_t(size.height);
    const int32_t top = std::clamp(d.top, 0, h), left = std::clamp(d.left, 0, w);
    const int32_t bottom = std::clamp(d.bottom, top, h), right = std::clamp(d.right, left, w);
    if (bottom == top || right == left) return {};
    return {top, left, bottom, right};
}

std::optional<PlatformGtkCursorImage> PlatformGtkDecodeCursor(std::string_view curs) {
    constexpr size_t kSize = 68;
    if (curs.size() != kSize) return std::nullopt;
    const auto word = [&](size_t at) { return unsigned(uint8_t(curs[at])) << 8 | unsigned(uint8_t(curs[at + 1])); };
    const int v = int(int16_t(word(64))), h = int(int16_t(word(66)));
    if (v < 0 || v > 15 || h < 0 || h > 15) return std::nullopt;
    PlatformGtkCursorImage image;
    image.hotX = h;
    image.hotY = v;
    for (int row = 0; row < 16; ++row) {
        const unsigned bits = word(size_t(row) * 2), mask = word(32 + size_t(row) * 2);
        for (int column = 0; column < 16; ++column) {
            const unsigned bit = 0x8000u >> column;
            uint32_t& pixel = image.pixels[size_t(row * 16 + column)];
            if (bits & bit)
                pixel = 0xFF000000u;
            else if (mask & bit)
                pixel = 0xFFFFFFFFu;
        }
    }
    return image;
}
