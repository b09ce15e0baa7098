#include "ui/CPDialogGroupItem.h"

// ---------------------------------------------------------------------------------
// Groups

CPDialogGroupItem::CPDialogGroupItem(CPDialog* dialog, short item, bool shown)
    : CPDialogItem(dialog, item), mShown(shown) {
    ShowHide(shown);
}

CPDialogGroupItem::CPDialogGroupItem(CPDialog* dialog, short item, short first, short last, bool shown)
    : CPDialogItem(dialog, item), mShown(shown) {
    Embed(first, last);
    ShowHide(shown);
}

bool CPDialogGroupItem::IsInside(short item) {
    ControlRef c = PlatformGetDialogItemAsControl(mDialogRef, item);
    if (!c || !mControl) return false;
    for (ControlRef s = PlatformGetSuperControl(c); s; s = PlatformGetSuperControl(s))
        if (s == mControl) return true;
    return false;
}

void CPDialogGroupItem::Embed(short first, short last) {
    mRanges.AddItem({first, last});
    for (short i = first; i <= last; ++i)
        if (ControlRef c = PlatformGetDialogItemAsControl(mDialogRef, i); c && c != mControl) PlatformEmbedControl(c, mControl);
}

void CPDialogGroupItem::Embed(CPDialogGroupItem& other) {
    for (uint32_t n = 1; n <= other.mRanges.GetNumItems(); ++n) {
        CPDialogGroupItems range;
        other.mRanges.GetArrayItem(n, range);
        Embed(range.first, range.last);
    }
}

void CPDialogGroupItem::Move(short dh, short dv) {
    CPDialogItem::Move(dh, dv);
    for (uint32_t n = 1; n <= mRanges.GetNumItems(); ++n) {
        CPDialogGroupItems range;
        mRanges.GetArrayItem(n, range);
        for (short i = range.first; i <= range.last; ++i) {
            // Embedded items went with the group's control: their objects are told.
            if (IsInside(i)) {
                if (CPDialogItem* o = mDialog->GetDialogItem(i)) o->Moved(dh, dv);
            } else {
                mDialog->MoveItem(i, dh, dv);
            }
        }
    }
}

void CPDialogGroupItem::Show() {
    if (mShown) CPDialogItem::Show();
    for (uint32_t n = 1; n <= mRanges.GetNumItems(); ++n) {
        CPDialogGroupItems range;
        mRanges.GetArrayItem(n, range);
        for (short i = range.first; i <= range.last; ++i) {
            if (IsInside(i)) {
                // The platform shows what the group's control holds only with it.
                if (!mShown) PlatformShowDialogItem(mDialogRef, i);
                if (CPDialogItem* o = mDialog->GetDialogItem(i)) o->Shown();
            } else {
                mDialog->ShowItem(i);
            }
        }
    }
}

void CPDialogGroupItem::Hide() {
    CPDialogItem::Hide();
    for (uint32_t n = 1; n <= mRanges.GetNumItems(); ++n) {
        CPDialogGroupItems range;
        mRanges.GetArrayItem(n, range);
        for (short i = range.first; i <= range.last; ++i) {
            if (IsInside(i)) {
                if (CPDialogItem* o = mDialog->GetDialogItem(i)) o->Hidden();
            } else {
                mDialog->HideItem(i);
            }
        }
    }
}

void CPDialogGroupItem::GetItemsRect(Rect* r) {
    // A hidden item stands far to the right: the measure is taken where it is laid out.
    const bool hidden = mDialog->IsItemHidden(mIndex);
    if (hidden) PlatformShowDialogItem(mDialogRef, mIndex);
    GetRect(r);
    if (hidden) PlatformHideDialogItem(mDialogRef, mIndex);
}

void CPDialogGroupItem::MoveItemsTo(CPDialogGroupItem& target) {
    Rect there, here;
    target.GetItemsRect(&there);
    GetItemsRect(&here);
    const bool hidden = mDialog->IsItemHidden(mIndex);
    if (hidden) Show();
    Move(short(there.left - here.left), short(there.top - here.top));
    if (hidden) Hide();
}

// ---------------------------------------------------------------------------------
// Group boxes

CPDialogGroupBoxItem::CPDialogGroupBoxItem(CPDialog* dialog, short item) : CPDialogGroupItem(dialog, item, true) {}
CPDialogGroupBoxItem::CPDialogGroupBoxItem(CPDialog* dialog, short item, short first, short last)
    : CPDialogGroupItem(dialog, item, first, last, true) {}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog* dialog, short item, const unsigned char* title)
    : CPDialogGroupBoxItem(dialog, item) {
    SetUp(title);
}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog* dialog, short item, short first, short last,
                                                     const unsigned char* title)
    : CPDialogGroupBoxItem(dialog, item, first, last) {
    SetUp(title);
}

void CPDialogGroupBoxTitleItem::SetUp(const unsigned char* title) {
    if (!title) return;
    mTitle = CPDialogPString(title);
    PlatformSetControlTitle(mControl, mTitle);
}

void CPDialogGroupBoxTitleItem::SetJustification(CPHJustif justification) {
    // Left, right and centre; anything else is the default.
    mJustification = justification >= 1 && justification <= 3 ? short(justification) : 0;
    Refresh();
}

void CPDialogGroupBoxTitleItem::SetStyle(short, short) { Refresh(); }

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog* dialog, short popUpItem, short groupItem, short first,
                                                     short last, short, short value)
    : CPDialogGroupItem(dialog, groupItem, false), mPopUp(dialog, popUpItem) {
    if (mPopUp.GetControl() && mControl) PlatformEmbedControl(mPopUp.GetControl(), mControl);
    Embed(first, last);
    SetValue(value);
}

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog* dialog, short popUpItem, short groupItem, short value)
    : CPDialogGroupItem(dialog, groupItem, false), mPopUp(dialog, popUpItem) {
    if (mPopUp.GetControl() && mControl) PlatformEmbedControl(mPopUp.GetControl(), mControl);
    SetValue(value);
}

short CPDialogGroupBoxPopUpItem::GetValue() { return PlatformGetControlValue(mPopUp.GetControl()); }
void CPDialogGroupBoxPopUpItem::SetValue(short value) { PlatformSetControlValue(mPopUp.GetControl(), value); }

void CPDialogGroupBoxPopUpItem::Embed(short first, short last) {
    mRanges.AddItem({first, last});
    ControlRef popUp = mPopUp.GetControl();
    for (short i = first; i <= last; ++i)
        if (ControlRef c = PlatformGetDialogItemAsControl(mDialogRef, i); c && popUp && c != popUp)
            PlatformEmbedControl(c, popUp);
}

// ---------------------------------------------------------------------------------
// Panels

CPDialogPanelItem::CPDialogPanelItem(CPDialog* dialog, short item, short first, short last, CPDialogGroupItem& target,
                                     bool shown)
    : CPDialogGroupItem(dialog, item, first, last, false) {
    MoveItemsTo(target);
    target.Embed(*this);
    ShowHide(shown);
}

// ---------------------------------------------------------------------------------
// Decorations

CPDialogRectItem::CPDialogRectItem(CPDialog* dialog, short item, bool grey)
    : CPDialogCustomItem(dialog, item), mGrey(grey) {}

void CPDialogRectItem::Draw(CPGraphicEnv* env) {
    if (!env) return;
    Rect r;
    GetDrawingRect(&r);
    env->ClearDrawingMode();
    env->SetForeColor(mGrey ? RGBColor{34952, 34952, 34952} : kCPBlackColor);
    env->FrameRect({short(r.top + 1), short(r.left + 1), short(r.bottom - 1), short(r.right - 1)});
    env->SetForeColor(kCPBlackColor);
}

CPDialogLineItem::CPDialogLineItem(CPDialog* dialog, short item, bool /*grey*/)
    : CPDialogCustomItem(dialog, item) {
    // Three pixels across: wider than high is a horizontal line, else a vertical one.
    Rect r;
    GetRect(&r);
    if (r.right - r.left > r.bottom - r.top) r.bottom = short(r.top + 3);
    else r.right = short(r.left + 3);
    SetRect(r);
}

void CPDialogLineItem::Draw(CPGraphicEnv* env) {
    if (!env) return;
    Rect r;
    GetDrawingRect(&r);
    env->Draw3DLineSeparator(r, true, !mDialog->IsActive());
}

CPDialogDisabledTextItem::CPDialogDisabledTextItem(CPDialog* dialog, short item, short textItem)
    : CPDialogRectItem(dialog, item, true), mTextItem(textItem) {
    Rect r;
    dialog->GetItemRect(textItem, &r);
    SetRect({short(r.top - 4), short(r.left - 4), short(r.bottom + 4), short(r.right + 4)});
    EnableText(true);
}

CPDialogDisabledTextItem::~CPDialogDisabledTextItem() {
    mDialog->ShowItem(mTextItem);
    CPDialogItem::Show();
}

void CPDialogDisabledTextItem::EnableText(bool on) {
    mDialog->ShowHideItem(mTextItem, on);
    if (on) CPDialogItem::Hide();
    else CPDialogItem::Show();
}
