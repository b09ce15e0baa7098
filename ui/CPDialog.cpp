#include "ui/CPDialog.h"

#include "core/CPException.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/Preferences.h"
#include "platform/ResourceFile.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>

CPDialog* CPDialog::sCallBackThis = nullptr;

namespace {


bool IsControlType(short type) { return (type & kPlatformCtrlItem) != 0; }

}  // namespace

bool CPUpdateFilter(DialogRef, EventRecord*, short*) { return false; }

std::string CPDialogPString(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

void CPDialogSetPString(const std::string& s, unsigned char* out) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, s.data(), n);
}

// ---------------------------------------------------------------------------------
// CPDialog

CPDialog::CPDialog(short dialogId, CPModalFilterProc filter, const unsigned char* title, short defaultItem,
                   short cancelItem, short buttonShortcuts, short font, short size)
    : mDialogId(dialogId), mUserFilter(filter) {
    try {
        mDialog = PlatformGetNewDialog(dialogId);
    } catch (const PlatformDialogResourceError& e) {
        // Without its dialog resource the dialog has no window; a dialog whose item
        // list or controls are missing or damaged is never made half.
        if (e.Code() == kResNotFound && !PlatformHasDialogResource(dialogId)) return;
        throw CPException(e.Code());
    }
    SetThis();
    ResizeItemTable();
    mFocusItem = GetFocusItem();
    mButtonShortcuts = buttonShortcuts != 0;
    if (defaultItem > 0) SetDefaultItem(defaultItem);
    if (cancelItem > 0) SetCancelItem(cancelItem);
    if (title) SetTitle(title);
    SetStyle(font, size);
    SetDefaultAppearance();
    PlatformGrafPort* port = PlatformGetDialogPort(mDialog);
    mEnv = std::make_unique<CPQuickDrawGraphicEnv>(port, port->bounds);
}

CPDialog::~CPDialog() {
    if (sCallBackThis == this) sCallBackThis = nullptr;
    mSelf = nullptr;
    mEnv.reset();
    PlatformDisposeDialog(mDialog);
}

void CPDialog::ResizeItemTable() {
    mItemCount = PlatformCountDITL(mDialog);
    mItems.resize(size_t(mItemCount), nullptr);
}

CPDialogItem* CPDialog::SetDialogItem(CPDialogItem* object, short item) {
    if (item < 1 || item > mItemCount) return nullptr;
    CPDialogItem* previous = mItems[size_t(item - 1)];
    mItems[size_t(item - 1)] = object;
    return previous;
}

CPDialogItem* CPDialog::GetDialogItem(short item) const {
    if (item < 1 || item > mItemCount) return nullptr;
    return mItems[size_t(item - 1)];
}

short CPDialog::GetItemType(short item) const {
    uint8_t type = 0;
    if (item < 0 || !PlatformGetDialogItem(mDialog, item, &type, nullptr)) return 0;
    return short(type & 127);
}

bool CPDialog::IsEditText(short item) const { return item >= 0 && (GetItemType(item) & kPlatformEditText); }

bool CPDialog::IsItemHidden(short item) const {
    Rect r;
    if (!PlatformGetDialogItem(mDialog, item, nullptr, &r)) return true;
    return r.left >= 16000 || r.left < 0 || r.top < 0 || r.top > 15999;
}

void CPDialog::SetThis() {
    mSelf = this;
    PlatformSetWRefCon(mDialog, reinterpret_cast<intptr_t>(this));
}

void CPDialog::SetDefaultAppearance() {
    PlatformGrafPort* port = PlatformGetDialogPort(mDialog);
    if (!port) return;
    port->foreColor = kCPBlackColor;
    port->backColor = kCPWhiteColor;
    PlatformResetPen(port);
    port->text.font = mFont;
    port->text.size = mSize;
}

void CPDialog::SetStyle(short font, short size) {
    mFont = font;
    mSize = size;
    if (PlatformGrafPort* port = PlatformGetDialogPort(mDialog)) {
        port->text.font = font;
        port->text.size = size;
        port->text.face = 0;
    }
}

void CPDialog::Show() { PlatformShowDialog(mDialog); }
void CPDialog::Hide() { PlatformHideDialog(mDialog); }
void CPDialog::Draw() { PlatformRedrawDialog(mDialog); }
bool CPDialog::IsActive() const { return PlatformIsDialogHilited(mDialog); }

void CPDialog::GetTitle(unsigned char* title) const {
    std::string mac;
    if (PlatformWindow* w = GetWindow()) PlatformUTF8ToMacRoman(w->Title(), mac);
    CPDialogSetPString(mac, title);
}

void CPDialog::SetTitle(const unsigned char* title) {
    if (PlatformWindow* w = GetWindow()) w->SetTitle(PlatformMacRomanToUTF8(CPDialogPString(title)));
}

void CPDialog::GetSize(short* width, short* height) const {
    const PlatformGrafPort* port = PlatformGetDialogPort(mDialog);
    if (width) *width = port ? short(port->bounds.right - port->bounds.left) : 0;
    if (height) *height = port ? short(port->bounds.bottom - port->bounds.top) : 0;
}

void CPDialog::SetSize(short width, short height) { PlatformSizeDialog(mDialog, width, height); }

void CPDialog::Resize(short dh, short dv) {
    short w = 0, h = 0;
    GetSize(&w, &h);
    SetSize(short(w + dh), short(h + dv));
}

Point CPDialog::GetPosition() const { return PlatformGetDialogPosition(mDialog); }

void CPDialog::SetPosition(Point p) {
    if (p.v == -1 && p.h == -1) return;
    short w = 0, h = 0;
    GetSize(&w, &h);
    // A window wholly off the left edge keeps 5 pixels in sight.
    if (p.h + w < 0) p.h = short(5 - w);
    PlatformMoveDialog(mDialog, p.h, p.v);
    if (PlatformWindow* win = GetWindow(); win && win->IsVisible()) win->OrderFront();
}

void CPDialog::PushButton(short item) {
    ControlRef c = nullptr;
    if (!GetItemControl(item, &c)) c = PlatformGetDialogItemAsControl(mDialog, item);
    if (!c) return;
    PlatformHiliteControl(c, 1);
    PlatformDelay(8);
    PlatformHiliteControl(c, 0);
}

void CPDialog::SetButtonState(short item, bool enabled) {
    PlatformHiliteControl(PlatformGetDialogItemAsControl(mDialog, item), enabled ? 0 : 255);
}

bool CPDialog::GetButtonState(short item) const {
    ControlRef c = PlatformGetDialogItemAsControl(mDialog, item);
    return c && PlatformGetControlHilite(c) == 0;
}

// Per-item operations go to the registered object, or to a temporary base item.
#define CP_WITH_ITEM(item, call)                   \
    do {                                           \
        if (CPDialogItem* o = GetDialogItem(item)) \
            o->call;                               \
        else {                                     \
            CPDialogItem temp(this, item);         \
            temp.call;                             \
        }                                          \
    } while (0)

void CPDialog::MoveItem(short item, short dh, short dv) { CP_WITH_ITEM(item, Move(dh, dv)); }
void CPDialog::SetItemRect(short item, const Rect& r) { CP_WITH_ITEM(item, SetRect(r)); }
void CPDialog::GetItemRect(short item, Rect* r) { CP_WITH_ITEM(item, GetRect(r)); }
void CPDialog::ShowItem(short item) { CP_WITH_ITEM(item, Show()); }
void CPDialog::HideItem(short item) { CP_WITH_ITEM(item, Hide()); }
void CPDialog::ShowHideItem(short item, bool show) { CP_WITH_ITEM(item, ShowHide(show)); }
void CPDialog::SetItemEnable(short item, bool enable) { CP_WITH_ITEM(item, Enable(enable)); }

bool CPDialog::GetItemEnable(short item) {
    if (CPDialogItem* o = GetDialogItem(item)) return o->IsEnabled();
    CPDialogItem temp(this, item);
    return temp.IsEnabled();
}

bool CPDialog::CanGetFocus(short item) {
    if (item == -1) return false;
    if (CPDialogItem* o = GetDialogItem(item); o && o->CanGetFocus()) return true;
    CPDialogItem temp(this, item);
    return temp.CanGetFocus();
}

void CPDialog::MoveItems(short first, short last, short dh, short dv) {
    for (short i = first; i <= last; ++i) MoveItem(i, dh, dv);
}
void CPDialog::ShowHideItems(short first, short last, bool show) {
    for (short i = first; i <= last; ++i) ShowHideItem(i, show);
}
void CPDialog::SetItemsEnable(short first, short last, bool enable) {
    for (short i = first; i <= last; ++i) SetItemEnable(i, enable);
}

void CPDialog::SwapItems(short a, short b) {
    Rect ra, rb;
    GetItemRect(a, &ra);
    GetItemRect(b, &rb);
    SetItemRect(a, rb);
    SetItemRect(b, ra);
}

void CPDialog::GetItemsDeltaPos(short a, short b, short* dh, short* dv) {
    Rect ra, rb;
    GetItemRect(a, &ra);
    GetItemRect(b, &rb);
    if (dh) *dh = short(rb.left - ra.left);
    if (dv) *dv = short(rb.top - ra.top);
}

void CPDialog::SetItemSize(short item, short width, short height) {
    Rect r;
    GetItemRect(item, &r);
    r.right = short(r.left + width);
    r.bottom = short(r.top + height);
    SetItemRect(item, r);
}

void CPDialog::ChangeItemSize(short item, short dWidth, short dHeight) {
    Rect r;
    GetItemRect(item, &r);
    SetItemSize(item, short(r.right - r.left + dWidth), short(r.bottom - r.top + dHeight));
}

short CPDialog::GetFocusItem() {
    ControlRef c = nullptr;
    if (PlatformGetKeyboardFocus(mDialog, &c) != kNoErr) return -1;
    short item = -1;
    return c && FindControlItem(c, &item) ? item : -1;
}

bool CPDialog::FocusItemChanged(short item) {
    if (item == mFocusItem) return false;
    if (CPDialogItem* old = GetDialogItem(mFocusItem)) old->LooseFocus();
    if (CPDialogItem* now = GetDialogItem(item)) now->GetFocus();
    mFocusItem = item;
    return true;
}

bool CPDialog::SetFocusItem(short item) {
    const short old = GetFocusItem();
    CPDialogItem* oldObject = GetDialogItem(old);
    CPDialogItem* newObject = GetDialogItem(item);
    if (item == -1) {
        if (oldObject) oldObject->LooseFocus();
        ControlRef c = nullptr;
        if (GetItemControl(old, &c)) PlatformClearKeyboardFocus(mDialog);
        mFocusItem = -1;
        return true;
    }
    if (item == old) {
        mFocusItem = item;
        return true;
    }
    ControlRef c = nullptr;
    if (!CanGetFocus(item) || !GetItemControl(item, &c)) return false;
    if (oldObject) oldObject->LooseFocus();
    if (IsEditText(item)) {
        CPDialogTextItem temp(this, item);
        temp.SelectAllText();
    } else {
        PlatformSetKeyboardFocus(mDialog, c, 1);
    }
    mFocusItem = item;
    if (newObject) newObject->GetFocus();
    return true;
}

bool CPDialog::ClearFocus() {
    if (PlatformClearKeyboardFocus(mDialog) == kNoErr) FocusItemChanged(-1);
    else SetFocusItem(-1);
    return true;
}

bool CPDialog::AdvanceFocus(short* item) {
    if (PlatformAdvanceKeyboardFocus(mDialog) == kNoErr) {
        FocusItemChanged(GetFocusItem());
        return false;
    }
    short from = mFocusItem > 0 ? mFocusItem : 0;
    if (!FindNextFocusItem(&from, false)) return false;
    SetFocusItem(from);
    if (item) *item = from;
    return true;
}

bool CPDialog::ReverseFocus(short* item) {
    if (PlatformReverseKeyboardFocus(mDialog) == kNoErr) {
        FocusItemChanged(GetFocusItem());
        return false;
    }
    short from = mFocusItem > 0 ? mFocusItem : short(mItemCount + 1);
    if (!FindNextFocusItem(&from, true)) return false;
    SetFocusItem(from);
    if (item) *item = from;
    return true;
}

bool CPDialog::FindNextFocusItem(short* item, bool backward) {
    const short current = *item;
    auto candidate = [&](short i) {
        if (i == current || IsItemHidden(i)) return false;
        CPDialogItem* o = GetDialogItem(i);
        return (o && o->CanGetFocus()) || IsEditText(i);
    };
    if (!backward) {
        for (short i = short(current + 1); i <= mItemCount; ++i)
            if (candidate(i)) return *item = i, true;
        for (short i = 1; i < current; ++i)
            if (candidate(i)) return *item = i, true;
    } else {
        for (short i = short(current - 1); i >= 1; --i)
            if (candidate(i)) return *item = i, true;
        for (short i = mItemCount; i > current; --i)
            if (candidate(i)) return *item = i, true;
    }
    return false;
}

bool CPDialog::AppendDITL(short ditlId, short method) {
    const short before = PlatformCountDITL(mDialog);
    if (!PlatformAppendDITL(mDialog, ditlId, method)) return false;
    mAppendedCount = short(PlatformCountDITL(mDialog) - before);
    ResizeItemTable();
    SetFocusItem(PlatformGetDialogKeyboardFocusItem(mDialog));
    return true;
}

void CPDialog::ShortenDITL(short count) {
    ClearFocus();
    PlatformShortenDITL(mDialog, count);
    ResizeItemTable();
    mFocusItem = GetFocusItem();
}

bool CPDialog::GetItemControl(short item, ControlRef* control) const {
    if (item < 1) return false;
    CPDialogItem* o = GetDialogItem(item);
    if (!o || !o->GetControl()) return false;
    if (control) *control = o->GetControl();
    return true;
}

bool CPDialog::FindControlItem(ControlRef control, short* item) const {
    for (short i = 1; i <= mItemCount; ++i) {
        CPDialogItem* o = mItems[size_t(i - 1)];
        if (o && o->GetControl() == control) {
            if (item) *item = i;
            return true;
        }
    }
    return false;
}

bool CPDialog::FindControlItem(ControlRef control, CPDialogItem** object) const {
    short item = 0;
    if (!FindControlItem(control, &item)) return false;
    if (object) *object = GetDialogItem(item);
    return true;
}

void CPDialog::MouseWheel(Point where, bool vertical, long delta, short modifiers) {
    const short item = short(PlatformFindDialogItem(mDialog, where) + 1);
    if (CPDialogItem* o = GetDialogItem(item)) o->MouseWheel(where, vertical, delta, modifiers);
}

void CPDialog::ActivateItems() {
    for (short i = 1; i <= mItemCount; ++i)
        if (CPDialogItem* o = GetDialogItem(i)) o->Activate(true);
}

void CPDialog::DeactivateItems() {
    for (short i = 1; i <= mItemCount; ++i)
        if (CPDialogItem* o = GetDialogItem(i)) o->Activate(false);
}

bool CPDialog::sGetThis(DialogRef dialog, CPDialog** out) {
    auto* d = reinterpret_cast<CPDialog*>(PlatformGetWRefCon(dialog));
    if (d && d->mSelf == d && d->mDialog == dialog) {
        *out = d;
        return true;
    }
    if (sCallBackThis && sCallBackThis->mSelf == sCallBackThis) {
        *out = sCallBackThis;
        return true;
    }
    return false;
}

bool CPDialog::sFilterProc(DialogRef dialog, EventRecord* event, short* itemHit) {
    CPDialog* d = nullptr;
    if (!sGetThis(dialog, &d)) return false;
    PlatformGrafPort* const port = PlatformGetPort();
    d->mLastEventRecord = *event;
    const bool handled = d->FilterProc(event, itemHit);
    PlatformSetPort(port);
    d->mLastEvent = handled ? 0 : (unsigned short)event->what;
    return handled;
}

bool CPDialog::FilterProc(EventRecord* event, short* itemHit) {
    PlatformWindow* const window = GetWindow();
    const bool own = window && (event->source.window == 0 || event->source.window == window->Id());
    bool standard = false;  // straight to the standard filter (skipping the user's)
    switch (event->what) {
    case kPlatformMouseDownEvent: standard = own; break;
    case kPlatformKeyDownEvent:
    case kPlatformAutoKeyEvent: {
        unsigned char key = (unsigned char)(event->message & 0xFF);
        const bool cmd = event->modifiers & kPlatformCmdKey, shift = event->modifiers & kPlatformShiftKey;
        if (cmd && shift) {
            if (mButtonShortcuts) {
                if (key >= 'a' && key <= 'z') key = (unsigned char)(key - 'a' + 'A');
                if (key >= 'A' && key <= 'Z') {
                    for (short i = 3; i <= mItemCount; ++i) {
                        if (!IsControlType(GetItemType(i)) || !GetButtonState(i)) continue;
                        ControlRef c = PlatformGetDialogItemAsControl(mDialog, i);
                        if (PlatformGetControlTitle(c).find(char(key)) == std::string::npos) continue;
                        PushButton(i);
                        *itemHit = i;
                        return true;
                    }
                }
            }
        } else if (cmd) {
            if (key == '.' && GetCancelItem() > 0 && IsControlType(GetItemType(GetCancelItem()))) {
                if (GetButtonState(GetCancelItem())) {
                    PushButton(GetCancelItem());
                    *itemHit = GetCancelItem();
                    return true;
                }
                event->what = kPlatformNullEvent;
                return false;
            }
        } else {
            short target = 0;
            if (key == kPlatformEnterChar || key == kPlatformReturnChar) target = GetDefaultItem();
            else if (key == kPlatformEscapeChar) target = GetCancelItem();
            if (target > 0 && IsControlType(GetItemType(target))) {
                if (GetButtonState(target)) {
                    PushButton(target);
                    *itemHit = target;
                    return true;
                }
                event->what = kPlatformNullEvent;
                return false;
            }
        }
        standard = own;
        break;
    }
    case kPlatformUpdateEvent:
    case kPlatformActivateEvent:
        if (own) {
            SetDefaultAppearance();
            if (event->what == kPlatformActivateEvent) {
                if (event->modifiers & kPlatformActiveFlag) ActivateItems();
                else DeactivateItems();
            }
            standard = true;
        }
        break;
    default: standard = own; break;
    }
    if (!standard && mUserFilter && mUserFilter(mDialog, event, itemHit)) return true;
    if (PlatformStdFilter(mDialog, *event, itemHit)) return true;
    if (event->what != kPlatformKeyDownEvent && event->what != kPlatformAutoKeyEvent) return false;

    // Keys for the item that has the focus.
    const short focus = GetFocusItem();
    unsigned char key = (unsigned char)(event->message & 0xFF);
    const bool cmd = event->modifiers & kPlatformCmdKey, shift = event->modifiers & kPlatformShiftKey;
    CPDialogItem* o = GetDialogItem(focus);
    if (focus < 1 || (cmd && shift) || !o || key == kPlatformEnterChar || key == kPlatformTabChar ||
        key == kPlatformReturnChar || key == kPlatformEscapeChar)
        return false;
    if (!cmd && !o->CharFilter(short(event->modifiers), &key)) {
        event->what = kPlatformNullEvent;
        *itemHit = focus;
        return true;
    }
    if (IsEditText(focus)) return false;
    o->HandleKeyDown(key, short(event->modifiers));
    event->what = kPlatformNullEvent;
    *itemHit = focus;
    return true;
}

short CPDialog::WaitForAction() {
    PlatformSetDialogTracksCursor(mDialog, true);
    if (mNextFocusItem != -1) {
        const short item = mNextFocusItem;
        if (item >= 0 && IsEditText(item)) {
            CPDialogTextItem temp(this, item);
            temp.SelectAllText();
        } else {
            SetFocusItem(item);
        }
        mNextFocusItem = -1;
        return item;
    }
    const short before = GetFocusItem();
    int16_t item = -1;
    DialogRef dialog = mDialog;
    PlatformModalDialog(
        [](DialogRef d, EventRecord& e, int16_t* hit) { return sFilterProc(d, &e, hit); }, &item);
    (void)dialog;
    const short after = GetFocusItem();
    if (after != before) FocusItemChanged(after);
    return item;
}

bool CPDialog::HandleDefaultAction(short item) {
    if (item == -1) return false;
    if (CPDialogItem* o = GetDialogItem(item)) return o->HandleMouseDown() ? IsValidDialog() : false;
    const short type = item < 0 ? 0 : GetItemType(item);
    if (!IsControlType(type)) return false;
    switch (type & 3) {
    case kPlatformChkCtrl: {
        CPDialogCheckBox temp(this, item);
        temp.HandleMouseDown();
        return false;
    }
    case kPlatformRadCtrl: {
        CPDialogRadioButton temp(this, item, false);
        temp.HandleMouseDown();
        return false;
    }
    case kPlatformBtnCtrl:
        if (GetDefaultItem() > 0 && item == GetDefaultItem()) return IsValidDialog();
        return GetCancelItem() > 0 && item == GetCancelItem();
    default: return false;
    }
}

bool CPDialog::IsValidDialog() { return IsValidDialog(1, mItemCount); }

bool CPDialog::IsValidDialog(short first, short last) {
    for (short i = first; i <= last; ++i) {
        CPDialogItem* o = GetDialogItem(i);
        if (!o) continue;
        unsigned char message[256] = {0};
        if (o->IsValid(message)) continue;
        CPAlertDialog(message);
        if (IsEditText(i)) {
            CPDialogTextItem temp(this, i);
            temp.SelectAllText();
        }
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Items

CPDialogItem::CPDialogItem(CPDialog* dialog, short item) : mDialog(dialog), mIndex(item) {
    mPrevious = dialog->SetDialogItem(this, item);
    mEnv = dialog->GetGraphicContext();
    mDialogRef = dialog->GetDialog();
    mType = item < 0 ? 0 : dialog->GetItemType(item);
    mControl = item > 0 ? PlatformGetDialogItemAsControl(mDialogRef, item) : nullptr;
    mFeatures = PlatformGetControlFeatures(mControl);
    mFocusFlag = (mFeatures & kPlatformControlSupportsFocus) != 0;
}

CPDialogItem::~CPDialogItem() {
    // Only a registration that is still ours is given back.
    if (mDialog->GetDialogItem(mIndex) == this) mDialog->SetDialogItem(mPrevious, mIndex);
}

void CPDialogItem::GetRect(Rect* r) {
    if (mControl) *r = PlatformGetControlBounds(mControl);
    else if (!PlatformGetDialogItem(mDialogRef, mIndex, nullptr, r)) *r = {};
}

void CPDialogItem::SetRect(const Rect& r) {
    PlatformMoveDialogItem(mDialogRef, mIndex, r.left, r.top);
    PlatformSizeDialogItem(mDialogRef, mIndex, short(r.right - r.left), short(r.bottom - r.top));
}

void CPDialogItem::Move(short dh, short dv) {
    mDialog->SetDefaultAppearance();
    Rect r;
    GetRect(&r);
    PlatformMoveDialogItem(mDialogRef, mIndex, short(r.left + dh), short(r.top + dv));
    Moved(dh, dv);
}

void CPDialogItem::Hide() {
    PlatformHideDialogItem(mDialogRef, mIndex);
    Refresh();
    Hidden();
}

void CPDialogItem::Show() {
    PlatformShowDialogItem(mDialogRef, mIndex);
    Shown();
}

void CPDialogItem::ShowHide(bool show) {
    if (show) Show();
    else Hide();
}

bool CPDialogItem::IsVisible() {
    Rect r;
    GetRect(&r);
    return (!mControl || PlatformIsControlVisible(mControl)) && r.left >= 1 && r.left <= 15999 && r.top >= 1;
}

bool CPDialogItem::IsActive() { return mDialog->IsActive(); }
bool CPDialogItem::IsEnabled() { return mControl && PlatformIsControlActive(mControl); }

void CPDialogItem::Refresh() {
    Rect r;
    GetRect(&r);
    PlatformInvalDialogRect(mDialogRef, {short(r.top - 5), short(r.left - 5), short(r.bottom + 5), short(r.right + 5)});
}

bool CPDialogItem::SetFocus() { return mDialog->GetDialogItem(mIndex) ? mDialog->SetFocusItem(mIndex) : false; }
bool CPDialogItem::HasFocus() { return mDialog->GetFocusItem() == mIndex; }
bool CPDialogItem::CharFilter(short, unsigned char*) { return true; }

void CPDialogItem::SetDefaultAppearance() {
    if (!mEnv) return;
    mEnv->SetForeColor(kCPBlackColor);
    mEnv->SetBackColor(kCPWhiteColor);
}

// Custom items

CPDialogCustomItem::CPDialogCustomItem(CPDialog* dialog, short item) : CPDialogItem(dialog, item) {
    mActive = dialog->IsActive();
    if (!mControl) return;
    PlatformUserPaneProcs procs;
    procs.draw = [this](ControlRef, int16_t part) {
        if (mIndex >= 0 && mType != 0) ControlDrawProc(mEnv, part);
        else UserItemProc(mEnv);
    };
    procs.activate = [this](ControlRef, bool active) { ControlActivateProc(active); };
    procs.focus = [this](ControlRef, int16_t part) { return ControlFocusProc(part); };
    procs.hitTest = [this](ControlRef, PlatformPoint p) { return ControlHitTestProc(p); };
    procs.tracking = [this](ControlRef, PlatformPoint p) { return ControlTrackingProc(p, nullptr); };
    procs.acceptsFocus = [this](ControlRef) { return CanGetFocus(); };
    procs.describe = [this](ControlRef, PlatformAccessibleInfo& info) { Describe(info); };
    // Only the items the program draws take the procedures: kit controls draw themselves.
    if (PlatformGetControlProc(mControl) == kPlatformUserPaneProc) {
        PlatformSetControlUserPane(mControl, std::move(procs));
        mInstalledPane = true;
    }
}

CPDialogCustomItem::~CPDialogCustomItem() {
    if (mInstalledPane) PlatformSetControlUserPane(mControl, {});
}

bool CPDialogCustomItem::HasFocus() { return CPDialogItem::HasFocus() || mHasFocus; }

void CPDialogCustomItem::DrawSteps(CPGraphicEnv* env) {
    mDialog->SetDefaultAppearance();
    Draw(env);
    if (HasFocus() && IsActive()) DrawFocus(env, true, nullptr);
    mDialog->SetDefaultAppearance();
}

void CPDialogCustomItem::DrawFocusFrame(CPGraphicEnv* env, const Rect& r) {
    if (!env) return;
    env->SetForeColor({0x3535, 0x8484, 0xE4E4});
    env->FrameRect({short(r.top - 1), short(r.left - 1), short(r.bottom + 1), short(r.right + 1)});
    env->FrameRect(r);
    env->SetForeColor(kCPBlackColor);
}

void CPDialogCustomItem::UserItemProc(CPGraphicEnv* env) { DrawSteps(env); }
void CPDialogCustomItem::ControlDrawProc(CPGraphicEnv* env, short) { DrawSteps(env); }

void CPDialogCustomItem::ControlActivateProc(bool active) {
    mActive = active;
    Activate(active);
}

short CPDialogCustomItem::ControlFocusProc(short part) {
    if (part != 0 && part != -1 && part != -2) {
        mHasFocus = true;
        mDialog->FocusItemChanged(mIndex);
        return 1;
    }
    if (!mHasFocus) {
        if (part == 0) return 0;
        mHasFocus = true;
        mDialog->FocusItemChanged(mIndex);
        return 1;
    }
    mHasFocus = false;
    if (mActive) Refresh();  // the ring goes with the next drawing
    return 0;
}

// Control items

void CPDialogControlItem::Enable(bool enable) {
    if (enable) PlatformActivateControl(mControl);
    else PlatformDeactivateControl(mControl);
}

void CPDialogControlItem::GetTitle(unsigned char* title) { CPDialogSetPString(PlatformGetControlTitle(mControl), title); }
void CPDialogControlItem::SetTitle(const unsigned char* title) { PlatformSetControlTitle(mControl, CPDialogPString(title)); }

CPDialogCheckBox::CPDialogCheckBox(CPDialog* dialog, short item) : CPDialogControlItem(dialog, item) {}
CPDialogCheckBox::CPDialogCheckBox(CPDialog* dialog, short item, bool value) : CPDialogControlItem(dialog, item) {
    SetValue(value);
}
bool CPDialogCheckBox::GetValue() { return PlatformGetControlValue(mControl) == 1; }
void CPDialogCheckBox::SetValue(bool value) {
    PlatformSetControlValue(mControl, value ? 1 : 0);
    mDirty = false;
}
void CPDialogCheckBox::SwitchValue() {
    if (!IsControlType(mType)) return;
    PlatformSetControlValue(mControl, PlatformGetControlValue(mControl) == 1 ? 0 : 1);
}
bool CPDialogCheckBox::HandleMouseDown() {
    SwitchValue();
    mDirty = true;
    return false;
}

CPDialogRadioButton::CPDialogRadioButton(CPDialog* dialog, short item, short first, short last, bool select)
    : CPDialogControlItem(dialog, item), mFirst(first), mLast(last) {
    if (select) SetValue(true);
}

CPDialogRadioButton::CPDialogRadioButton(CPDialog* dialog, short item, bool select)
    : CPDialogControlItem(dialog, item), mFirst(item), mLast(item) {
    for (short i = item; i > 0 && (dialog->GetItemType(i) & 2); --i) mFirst = i;
    for (short i = item; i <= dialog->GetNbOfItems() && (dialog->GetItemType(i) & 2); ++i) mLast = i;
    if (select) SetValue(true);
}

bool CPDialogRadioButton::GetValue() { return PlatformGetControlValue(mControl) == 1; }

void CPDialogRadioButton::SetValue(bool value) {
    if (value) {
        for (short i = mFirst; i <= mLast; ++i) {
            const short type = mDialog->GetItemType(i);
            if (!(type & kPlatformCtrlItem) && !(type & 2)) continue;
            PlatformSetControlValue(PlatformGetDialogItemAsControl(mDialogRef, i), i == mIndex ? 1 : 0);
        }
    } else {
        PlatformSetControlValue(mControl, 0);
    }
    mDirty = false;
}

bool CPDialogRadioButton::HandleMouseDown() {
    SetValue(true);
    mDirty = true;
    return false;
}

CPDialogTabItem::CPDialogTabItem(CPDialog* dialog, short item) : CPDialogControlItem(dialog, item) {}

short CPDialogTabItem::GetValue() { return PlatformGetControlValue(mControl); }

void CPDialogTabItem::SetValue(short tab) {
    PlatformSetControlValue(mControl, tab);
    mDirty = false;
    TabChanged(tab);
}

bool CPDialogTabItem::HandleMouseDown() {
    const short value = GetValue();
    if (value != mCurrentTab) TabChanged(value);
    return false;
}

void CPDialogTabItem::TabChanged(short tab) {
    if (tab == mCurrentTab) return;
    // A later panel wins for an item that two panels share: shown items are shown last.
    std::vector<signed char> state(size_t(mDialog->GetNbOfItems() + 1), -1);
    for (int p = 1; p <= kPanels; ++p) {
        const CPDialogTabPanel& panel = mPanels[p - 1];
        if (!panel.used) continue;
        for (short i = panel.first; i <= panel.last; ++i)
            if (i >= 1 && size_t(i) < state.size()) state[size_t(i)] = p == tab ? 1 : 0;
    }
    for (size_t i = 1; i < state.size(); ++i)
        if (state[i] == 0) mDialog->ShowHideItem(short(i), false);
    for (size_t i = 1; i < state.size(); ++i)
        if (state[i] == 1) mDialog->ShowHideItem(short(i), true);
    mCurrentTab = tab;
}

void CPDialogTabItem::SetTabItems(short tab, short first, short last, short reference, short target, short extra1,
                                  short extra2, short extra3) {
    if (reference != -1 && target != -1 && reference != target) {
        short dh = 0, dv = 0;
        mDialog->GetItemsDeltaPos(reference, target, &dh, &dv);
        mDialog->MoveItems(first, last, dh, dv);
        for (short extra : {extra1, extra2, extra3})
            if (extra != -1) mDialog->MoveItem(extra, dh, dv);
    }
    if (tab >= 1 && tab <= 29) mPanels[tab - 1] = {true, first, last};
    for (short i = first; i <= last; ++i)
        PlatformEmbedControl(PlatformGetDialogItemAsControl(mDialogRef, i), mControl);
}

void CPDialogTabItem::SetTab(short tab, const unsigned char* title) {
    PlatformSetControlDataText(mControl, tab, kPlatformTabInfoTag, CPDialogPString(title));
}

void CPDialogTabItem::GetTab(short tab, unsigned char* title) {
    std::string s;
    PlatformGetControlDataText(mControl, tab, kPlatformTabInfoTag, s);
    CPDialogSetPString(s, title);
}

void CPDialogTabItem::EnableTab(short tab, bool enable) {
    int32_t was = 1;
    PlatformGetControlDataValue(mControl, tab, kPlatformTabEnabledTag, &was);
    if ((was != 0) == enable) return;
    PlatformSetControlDataValue(mControl, tab, kPlatformTabEnabledTag, enable ? 1 : 0);
    Refresh();
}

void CPDialogTabItem::SetNbOfTabs(short count) { PlatformSetControlMaximum(mControl, count); }
short CPDialogTabItem::GetNbOfTabs() { return PlatformGetControlMaximum(mControl); }

void CPDialogTabItem::InsertTab(const unsigned char* title, short position) {
    const short count = GetNbOfTabs();
    std::vector<std::string> titles;
    for (short t = 1; t <= count; ++t) {
        unsigned char s[256];
        GetTab(t, s);
        titles.push_back(CPDialogPString(s));
    }
    if (position <= 0 || position > count) {
        titles.push_back(CPDialogPString(title));
        if (count < kPanels) mPanels[count] = {};
    } else {
        titles.insert(titles.begin() + (position - 1), CPDialogPString(title));
        for (int p = std::min<int>(count, kPanels - 1); p >= position; --p) mPanels[p] = mPanels[p - 1];
        mPanels[position - 1] = {};
    }
    SetNbOfTabs(short(count + 1));
    for (short t = 1; t <= short(titles.size()); ++t) {
        unsigned char s[256];
        CPDialogSetPString(titles[size_t(t - 1)], s);
        SetTab(t, s);
    }
}

void CPDialogTabItem::RemoveTab(short position) {
    const short count = GetNbOfTabs();
    if (position < 1 || position > count) return;
    std::vector<std::string> titles;
    for (short t = 1; t <= count; ++t) {
        unsigned char s[256];
        GetTab(t, s);
        titles.push_back(CPDialogPString(s));
    }
    titles.erase(titles.begin() + (position - 1));
    for (int p = position - 1; p < kPanels - 1; ++p) mPanels[p] = mPanels[p + 1];
    mPanels[kPanels - 1] = {};
    SetNbOfTabs(short(count - 1));
    for (short t = 1; t <= short(titles.size()); ++t) {
        unsigned char s[256];
        CPDialogSetPString(titles[size_t(t - 1)], s);
        SetTab(t, s);
    }
}

// ---------------------------------------------------------------------------------
// Holders and the splash dialog

CPStackDialog::CPStackDialog(CPDialog* dialog) : mDialog(dialog) {
    if (!dialog) throw CPException(short(2));
}

CPStackDialog::~CPStackDialog() { delete mDialog; }

std::string CPStackDialogPos::PreferenceKey(short dialogId) { return "VUVDialog:Position:" + std::to_string(dialogId); }

namespace {

// A place kept by an earlier run: "top,left", or nothing.
std::optional<Point> StoredPosition(short dialogId) {
    const std::optional<std::string> text = PlatformPreferences::Shared().String(CPStackDialogPos::PreferenceKey(dialogId));
    if (!text) return std::nullopt;
    int top = 0, left = 0;
    char comma = 0;
    std::istringstream in(*text);
    if (!(in >> top >> comma >> left) || comma != ',' || !in.eof() || top < -32000 || top > 32000 || left < -32000 ||
        left > 32000)
        return std::nullopt;
    return Point{short(top), short(left)};
}

// The whole window on the visible screen when it fits there, else its top left.
Point OnScreen(Point p, short width, short height) {
    const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
    const auto fit = [](float at, float size, float from, float length) {
        return std::max(from, std::min(at, from + length - size));
    };
    return {short(fit(p.v, height, screen.origin.y, screen.size.height)),
            short(fit(p.h, width, screen.origin.x, screen.size.width))};
}

}  // namespace

CPStackDialogPos::CPStackDialogPos(CPDialog* dialog, Point* position) : mDialog(dialog), mPosition(position) {
    Point p = *mPosition;
    if (p.v == -1 && p.h == -1 && mDialog->GetDialog()) {
        // Not placed yet in this run: where the user left it in an earlier one.
        if (const std::optional<Point> stored = StoredPosition(mDialog->GetDialogId())) {
            short w = 0, h = 0;
            mDialog->GetSize(&w, &h);
            p = OnScreen(*stored, w, h);
        }
    }
    mDialog->SetPosition(p);
}

CPStackDialogPos::~CPStackDialogPos() {
    *mPosition = mDialog->GetPosition();
    if (!mDialog->GetDialog()) return;
    const std::string key = PreferenceKey(mDialog->GetDialogId());
    const std::string value = std::to_string(mPosition->v) + "," + std::to_string(mPosition->h);
    // Only a place that changed is written (each change syncs the file).
    if (PlatformPreferences::Shared().String(key) != value) PlatformPreferences::Shared().SetString(key, value);
}

CPSplashDialog::CPSplashDialog(short dialogId, unsigned long ticks, CPModalFilterProc filter)
    : CPDialog(dialogId, filter, nullptr, 1, -1, 0, 0, 12), mTicks(uint32_t(ticks)) {}

void CPSplashDialog::Process() {
    mStart = PlatformTickCount();
    Resize(-1, 0);
    HideItem(1);
    Show();
    if (mTicks == 0) {
        while (WaitForAction() == -1) {
        }
        return;
    }
    // Clicks and keys wait for the end: the time is not cut short.
    while (PlatformTickCount() <= mStart + mTicks) PlatformDelay(6);
}
