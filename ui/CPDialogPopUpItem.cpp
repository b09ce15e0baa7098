#include "ui/CPDialogPopUpItem.h"

#include "core/CPException.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/wm/PlatformWindow.h"
#include "platform/toolbox/PlatformMenus.h"
#include "ui/CPChoosers.h"

#include <algorithm>
#include <cstdlib>

namespace {

const unsigned char kSeparator[] = {1, '-'};
const unsigned char kEmpty[] = {0};

bool IsPopUpControl(ControlRef c) {
    const short proc = PlatformGetControlProc(c);
    return proc == kPlatformPopupButtonProc || proc == kPlatformPopupMenuProc;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Pop-up

CPDialogPopUpItem::CPDialogPopUpItem(CPDialog* dialog, short item, short menuId, short value)
    : CPDialogCustomItem(dialog, item), mMenuId(menuId) {
    if (item >= 0 && (mType & 127) == kPlatformUserItem) {
        mUserItem = true;
    } else if (item >= 0 && (mType & kPlatformCtrlItem) && IsPopUpControl(mControl)) {
        // Menu and value live in the control, which owns its menu.
        mIsControl = true;
        mUsesControl = true;
        int32_t id = 0;
        PlatformGetControlDataValue(mControl, 0, kPlatformMenuIDTag, &id);
        mMenuId = short(id);
        mMenu = PlatformGetControlMenuHandle(mControl);
        mOwnsMenu = true;
    }
    if (mUserItem || item < 0) {
        mMenu = PlatformGetMenu(menuId);
        if (!mMenu) throw CPException(short(kResNotFound));
        mOwnsMenu = true;
        // The self-drawn pop-up is one stop of the focus loop.
        mFocusFlag = mInstalledPane;
    }
    mInitialCount = GetNbOfItems();
    if (value >= 1) SetValue(value);
}

CPDialogPopUpItem::~CPDialogPopUpItem() {
    // A shared menu is left as it was loaded.
    ClearPopUpItem();
    if (!mUsesControl && mOwnsMenu) PlatformDisposeMenu(mMenu);
}

void CPDialogPopUpItem::MenuChanged() {
    if (mUsesControl) {
        PlatformControlMenuChanged(mControl);
        PlatformSetControlMaximum(mControl, GetNbOfItems());
    } else {
        Refresh();
    }
}

void CPDialogPopUpItem::ClearPopUpItem() {
    if (!mMenu) return;
    if (mUsesControl) {
        int32_t id = 0;
        PlatformGetControlDataValue(mControl, 0, kPlatformMenuIDTag, &id);
        if (id != mMenuId) return;
        mMenu = PlatformGetControlMenuHandle(mControl);
    }
    bool changed = false;
    while (GetNbOfItems() > mInitialCount && PlatformDeleteMenuItem(mMenu, GetNbOfItems())) changed = true;
    if (changed) MenuChanged();
}

short CPDialogPopUpItem::GetNbOfItems() { return PlatformCountMenuItems(mMenu); }

void CPDialogPopUpItem::AddItem(const unsigned char* text, short* index) {
    if (!mMenu) return;
    // The text goes in as it stands: no character of it is read as a menu sign.
    PlatformAppendMenuItem(mMenu, text ? text : kSeparator);
    if (index) *index = GetNbOfItems();
    MenuChanged();
}

void CPDialogPopUpItem::InsertItem(short position, const unsigned char* text) {
    if (!mMenu) return;
    const short count = GetNbOfItems();
    if (!PlatformInsertMenuItem(mMenu, text ? text : kSeparator, short(std::clamp<short>(short(position - 1), 0, count))))
        return;
    MenuChanged();
}

void CPDialogPopUpItem::DeleteItem(short item) {
    if (PlatformDeleteMenuItem(mMenu, item)) MenuChanged();
}

void CPDialogPopUpItem::SetItem(short item, const unsigned char* text) {
    if (PlatformSetMenuItemText(mMenu, item, text)) MenuChanged();
}

void CPDialogPopUpItem::GetItem(short item, unsigned char* text) { PlatformGetMenuItemText(mMenu, item, text); }

void CPDialogPopUpItem::SetItemEnable(short item, bool enable) {
    if (PlatformEnableMenuItem(mMenu, item, enable)) MenuChanged();
}

void CPDialogPopUpItem::SetValue(short value) {
    mValue = value;
    if (mUsesControl) {
        PlatformSetControlMaximum(mControl, GetNbOfItems());
        PlatformSetControlValue(mControl, value);
    } else {
        Refresh();
    }
    mDirty = false;
}

short CPDialogPopUpItem::GetValue() { return GetEntry(); }

void CPDialogPopUpItem::GetValue(unsigned char* text) {
    text[0] = 0;
    const short value = GetEntry();
    if (value >= 1) GetItem(value, text);
}

bool CPDialogPopUpItem::IsDirty() { return mUsesControl ? mValue != PlatformGetControlValue(mControl) : mDirty; }

void CPDialogPopUpItem::SetDirty(bool dirty) {
    if (mUsesControl) mValue = PlatformGetControlValue(mControl);
    mDirty = dirty;
}

void CPDialogPopUpItem::Enable(bool enable) {
    if (enable) PlatformActivateControl(mControl);
    else PlatformDeactivateControl(mControl);
    Refresh();
}

bool CPDialogPopUpItem::IsEnabled() { return !mControl || PlatformIsControlActive(mControl); }

void CPDialogPopUpItem::DrawButton(CPGraphicEnv* env, bool withText) {
    Rect r;
    GetDrawingRect(&r);
    if (r.right <= r.left || !env) return;
    const bool active = mDialog->IsActive() && IsEnabled();
    env->EraseRect(r);
    // The look of the kit's pop-up buttons: a white rounded button with a grey border.
    env->SetForeColor(kCPWhiteColor);
    env->PaintRoundRect(r, 6);
    env->SetForeColor(active ? RGBColor{0xB8B8, 0xB8B8, 0xB8B8} : RGBColor{0xD8D8, 0xD8D8, 0xD8D8});
    env->FrameRoundRect(r, 6);
    // Narrow items get the arrows alone.
    const short arrows = r.right - r.left < 31 ? short((r.left + r.right) / 2 - 4) : short(r.right - 14);
    env->SetForeColor(active ? kCPBlackColor : RGBColor{0x8888, 0x8888, 0x8888});
    for (short i = 0; i < 4; ++i) {
        const short mid = short((r.top + r.bottom) / 2);
        env->MoveTo(short(arrows + i), short(mid - 2 - 3 + i));
        env->LineTo(short(arrows + 6 - i), short(mid - 2 - 3 + i));
        env->MoveTo(short(arrows + i), short(mid + 2 + 3 - i));
        env->LineTo(short(arrows + 6 - i), short(mid + 2 + 3 - i));
    }
    if (withText && r.right - r.left >= 31) {
        unsigned char text[256];
        GetValue(text);
        uint8_t face = 0;
        const short value = GetEntry();
        if (value >= 1) PlatformGetItemStyle(mMenu, value, &face);
        env->SetTextFace(face);
        CPImplSizeOnWidthString(env, text, short(r.right - r.left - 21), true, true);
        const short v = short((r.top + r.bottom + env->CurrentFontAscent() - env->CurrentFontDescent()) / 2);
        env->DrawLeftString(short(r.left + 3), v, text);
        env->SetTextFace(0);
    }
    env->SetForeColor(kCPBlackColor);
}

void CPDialogPopUpItem::Draw(CPGraphicEnv* env) {
    if (mUserItem || mIndex < 0) DrawButton(env, true);
}

void CPDialogPopUpItem::DrawFocus(CPGraphicEnv* env, bool show, Rect*) {
    Rect r;
    GetDrawingRect(&r);
    if (show) DrawFocusFrame(env, r);
}

void CPDialogPopUpItem::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::ComboBox;
    unsigned char text[256];
    GetValue(text);
    info.value = PlatformMacRomanToUTF8(CPDialogPString(text));
    info.enabled = IsEnabled();
}

short CPDialogPopUpItem::TrackMenu() {
    if (!mMenu || !mControl) return 0;
    Rect r;
    GetRect(&r);
    const Point origin = mDialog->GetPosition();
    const PlatformMenuFont font = PlatformGetPopUpFont();
    const PlatformGrafPort* port = PlatformGetDialogPort(mDialogRef);
    PlatformSetPopUpFont(port && port->text.font == 0 ? PlatformMenuFont{port->text.font, port->text.size}
                                                       : PlatformMenuFont{3, 9});
    const short current = GetEntry();
    uint8_t mark = 0;
    if (current >= 1) {
        PlatformGetItemMark(mMenu, current, &mark);
        PlatformSetItemMark(mMenu, current, kPlatformBulletMark);
    }
    const PlatformMenuChoice choice = PlatformPopUpMenuSelect(mMenu, short(origin.v + r.top + 1), short(origin.h + r.left + 1),
                                                              current >= 1 ? current : 1);
    if (current >= 1) PlatformSetItemMark(mMenu, current, mark);
    PlatformSetPopUpFont(font);
    return choice.menuId == mMenu->id ? choice.item : 0;
}

void CPDialogPopUpItem::HandleKeyDown(unsigned char key, short) {
    if (mUsesControl) return;
    // From the keyboard: the arrows step through the choosable entries, space opens the
    // menu (the hit then comes back through HandleMouseDown).
    const short value = GetEntry();
    short next = value;
    if (key == kPlatformUpArrowChar) {
        for (short i = short(value - 1); i >= GetFirstItem(); --i)
            if (PlatformIsMenuItemEnabled(mMenu, i) && mMenu->items[size_t(i - 1)].text != "-") {
                next = i;
                break;
            }
    } else if (key == kPlatformDownArrowChar) {
        for (short i = short(value + 1); i <= GetLastItem(); ++i)
            if (PlatformIsMenuItemEnabled(mMenu, i) && mMenu->items[size_t(i - 1)].text != "-") {
                next = i;
                break;
            }
    }
    if (next != value) {
        mValue = next;
        mDirty = true;
        Refresh();
    }
}

bool CPDialogPopUpItem::HandleMouseDown() {
    // A pop-up control was tracked by the platform.
    if (mUsesControl || !mUserItem) return false;
    // A key reaches here as the item's hit: only space opens the menu.
    const EventRecord& last = mDialog->GetLastEventRecord();
    if ((last.what == kPlatformKeyDownEvent || last.what == kPlatformAutoKeyEvent) && (last.message & 0xFF) != ' ')
        return false;
    const short old = GetEntry();
    const short chosen = TrackMenu();
    if (chosen > 0) {
        mValue = chosen;
        if (chosen != old) mDirty = true;
    }
    Refresh();
    return chosen > 0;
}

// ---------------------------------------------------------------------------------
// Fonts and sizes

CPDialogFontsPopUpItem::CPDialogFontsPopUpItem(CPDialog* dialog, short item, short menuId, short font)
    : CPDialogPopUpItem(dialog, item, menuId, 0) {
    if (!SetFont(font)) CPDialogPopUpItem::SetValue(1);
}

bool CPDialogFontsPopUpItem::SetFont(short font) {
    unsigned char name[256];
    CPImpGetTextFontName(font, name);
    short found = 0;
    if (!FindMenuItem(mMenu, 1, name, &found)) return false;
    SetValue(found);
    return true;
}

short CPDialogFontsPopUpItem::GetFont() {
    unsigned char name[256];
    GetValue(name);
    return CPImpGetTextFont(name);
}

CPDialogSizesPopUpItem::CPDialogSizesPopUpItem(CPDialog* dialog, short item, short menuId, short size)
    : CPDialogPopUpItem(dialog, item, menuId, 0) {
    if (!SetSize(size)) SetSize(9);
}

bool CPDialogSizesPopUpItem::SetSize(short size) {
    const std::string digits = std::to_string(size);
    unsigned char text[256];
    CPDialogSetPString(digits, text);
    short found = 0;
    if (!FindMenuItem(mMenu, 1, text, &found)) return false;
    SetValue(found);
    return true;
}

short CPDialogSizesPopUpItem::GetSize() {
    unsigned char text[256];
    GetValue(text);
    return short(std::atoi(CPDialogPString(text).c_str()));
}

// ---------------------------------------------------------------------------------
// Combo

MacComboPopUpItem::MacComboPopUpItem(CPDialogComboItem* combo, CPDialog* dialog, short item, short menuId,
                                     short textItem)
    : CPDialogPopUpItem(dialog, item, menuId, 0), mCombo(combo), mTextItem(textItem) {
    // The two parts join: the text loses 5 pixels on the right, the pop-up grows 4 to
    // the left and loses one at the bottom.
    dialog->GetItemRect(textItem, &mTextRect);
    GetRect(&mPopUpRect);
    Rect t = mTextRect, p = mPopUpRect;
    t.right = short(t.right - 5);
    p.left = short(p.left - 4);
    p.bottom = short(p.bottom - 1);
    dialog->SetItemRect(textItem, t);
    SetRect(p);
    // The text part is the combo's one stop of the focus loop.
    mFocusFlag = false;
}

MacComboPopUpItem::~MacComboPopUpItem() {
    mDialog->SetItemRect(mTextItem, mTextRect);
    SetRect(mPopUpRect);
}

void MacComboPopUpItem::Draw(CPGraphicEnv* env) {
    if (mUserItem || mIndex < 0) DrawButton(env, false);
}

bool MacComboPopUpItem::HandleMouseDown() {
    mCombo->HandleMouseDown();
    return false;
}

void MacComboPopUpItem::SetValue(short value) {
    if (value < 1 || value > GetNbOfItems()) return;
    unsigned char text[256];
    GetItem(value, text);
    MacComboTextItem& part = mCombo->GetTextPart();
    part.SetText(text);
    if (part.HasFocus()) part.SelectAllText();
    if (value != mValue) {
        mValue = value;
        mDirty = true;
    }
    if (mUsesControl) {
        PlatformSetControlMaximum(mControl, GetNbOfItems());
        PlatformSetControlValue(mControl, value);
    }
    Refresh();
}

MacComboTextItem::MacComboTextItem(CPDialogComboItem* combo, CPDialog* dialog, short item, bool selectAll)
    : CPDialogTextItem(dialog, item, kEmpty, selectAll, short(255)), mCombo(combo) {}

bool MacComboTextItem::CharFilter(short modifiers, unsigned char* key) {
    mCombo->CharFilter(modifiers, key);
    return false;
}

bool MacComboTextItem::HandleMouseDown() {
    SelectAllText();
    return false;
}

void MacComboTextItem::MouseWheel(Point where, bool vertical, long delta, short modifiers) {
    mCombo->MouseWheel(where, vertical, delta, modifiers);
}

CPDialogComboItem::CPDialogComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, short value,
                                     Point* chooserPosition, bool selectAll)
    : mDialog(dialog),
      mMenuId(menuId),
      mTextItem(textItem),
      mChooserPosition(chooserPosition),
      mText(this, dialog, textItem, selectAll),
      mPopUp(this, dialog, popUpItem, menuId, textItem) {
    SetValue(value);
    // What the caller set is not the user's change.
    mPopUp.SetDirty(false);
    if (selectAll) Select();
}

// The keys move by entries (first, last and backspace items and the chooser's answer
// are entries), never through a derived combo's values, which may be record ids or codes.
bool CPDialogComboItem::CharFilter(short modifiers, unsigned char* key) {
    const short current = CPDialogComboItem::GetValue();
    if (*key == kPlatformUpArrowChar) {
        if (GetFirstItem() < current) CPDialogComboItem::SetValue(short(current - 1));
    } else if (*key == kPlatformDownArrowChar) {
        if (GetLastItem() > current) CPDialogComboItem::SetValue(short(current + 1));
    } else if (*key == kPlatformBackspaceChar) {
        if (GetBackSpaceItem() != current) CPDialogComboItem::SetValue(GetBackSpaceItem());
    } else {
        short value = current, mods = modifiers;
        unsigned char typed = *key;
        if (ChooseItem(&value, &mods, &typed)) {
            CPDialogComboItem::SetValue(value);
            GoToNextFocusItem(mods, typed);
        }
    }
    return true;
}

short CPDialogComboItem::TrackPopUpPart(short old) {
    if (mPopUp.UsesControl()) return PlatformGetControlValue(mPopUp.GetControl());
    CPDialogPopUpItem& base = mPopUp;
    return base.CPDialogPopUpItem::HandleMouseDown() ? base.GetEntry() : old;
}

bool CPDialogComboItem::HandleMouseDown() {
    const short old = GetValue();
    const short chosen = TrackPopUpPart(old);
    if (chosen != old) SetValue(chosen);
    return false;
}

void CPDialogComboItem::ClearComboItem() {
    if (mPopUp.IsMyMenu()) mPopUp.ClearPopUpItem();
}

bool CPDialogComboItem::ChooseItem(short* value, short* modifiers, unsigned char* key) {
    MenuHandle menu = mPopUp.GetMenuHdl();
    if (!menu || !menu->enabled) return false;
    unsigned char title[256];
    CPDialogSetPString(menu->title, title);
    CPChooseItemListDialog chooser(title, nullptr, false);
    const std::vector<short> entries = ChoosableEntries();
    for (short i : entries) {
        unsigned char text[256];
        GetItem(i, text);
        chooser.AddStringRow(text);
    }
    const auto at = std::find(entries.begin(), entries.end(), *value);
    short row = at == entries.end() ? short(-1) : short(at - entries.begin());
    PlatformPoint scratch{-1, -1};
    // The key typed in the field is the list's first keystroke: its type-ahead goes to
    // the entry it begins.
    if (!chooser.ChooseOneItem(&row, key, modifiers, mChooserPosition ? mChooserPosition : &scratch)) return false;
    if (row < 0 || size_t(row) >= entries.size()) return false;
    *value = entries[size_t(row)];
    return true;
}

std::vector<short> CPDialogComboItem::ChoosableEntries() {
    std::vector<short> entries;
    MenuHandle menu = mPopUp.GetMenuHdl();
    for (short i = GetFirstItem(); i <= GetLastItem(); ++i)
        if (PlatformIsMenuItemEnabled(menu, i)) entries.push_back(i);
    return entries;
}

void CPDialogComboItem::GoToNextFocusItem(short modifiers, unsigned char key) {
    if (key != kPlatformTabChar) return;
    short item = mTextItem;
    if (mDialog->FindNextFocusItem(&item, (modifiers & kPlatformShiftKey) != 0)) mDialog->SetNextFocusItem(item);
}

void CPDialogComboItem::SetUndefined(bool undefined) {
    if (undefined == IsUndefined()) return;
    SetValue(undefined ? 0 : 1);
}

bool CPMonthsComboItem::CharFilter(short modifiers, unsigned char* key) {
    if (*key >= '2' && *key <= '9') {
        SetValue(short(*key - '0'));
        return false;
    }
    return CPDialogComboItem::CharFilter(modifiers, key);
}
