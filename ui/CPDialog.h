// The modal dialog built from a dialog resource, with its typed item objects
// registered by item number, its key filter (default and cancel buttons,
// command-period, button shortcuts, per-item key filtering), keyboard focus and the
// validation that reports the first invalid item; the item base, custom and control
// items; the holders that own a dialog or remember where it stood; the splash dialog.
#pragma once

#include "core/CPModelObject.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/toolbox/PlatformDialogs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using DialogRef = PlatformDialogRef;
using ControlRef = PlatformControlRef;
using EventRecord = PlatformEventRecord;
// The program's event filters (null: none).
using CPModalFilterProc = bool (*)(DialogRef, EventRecord*, short*);

class CPDialogItem;

class CPDialog : public CPNullObject {
public:
    // A missing dialog resource leaves the object without a platform dialog; a missing
    // or damaged item list throws (the resource's error code).
    CPDialog(short dialogId, CPModalFilterProc filter = nullptr, const unsigned char* title = nullptr,
             short defaultItem = 1, short cancelItem = 2, short buttonShortcuts = 1, short font = 0, short size = 12);
    ~CPDialog() override;
    CPDialog(const CPDialog&) = delete;
    CPDialog& operator=(const CPDialog&) = delete;

    virtual CPDialogItem* SetDialogItem(CPDialogItem* object, short item);
    virtual CPDialogItem* GetDialogItem(short item) const;
    virtual short WaitForAction();
    virtual bool HandleDefaultAction(short item);
    virtual bool IsValidDialog();
    virtual bool IsValidDialog(short first, short last);
    virtual void SetThis();
    virtual void SetDefaultAppearance();
    virtual bool FilterProc(EventRecord* event, short* itemHit);

    DialogRef GetDialog() const { return mDialog; }
    PlatformWindow* GetWindow() const { return PlatformGetDialogWindow(mDialog); }
    CPGraphicEnv* GetGraphicContext() const { return mEnv.get(); }
    bool HasAppearance() const { return true; }
    short GetNbOfItems() const { return mItemCount; }
    // The id of the dialog resource it was built from.
    short GetDialogId() const { return mDialogId; }
    unsigned short GetLastEvent() const { return mLastEvent; }
    void SetLastEvent(unsigned short kind) { mLastEvent = kind; }
    // The last event the filter saw, whole (where, modifiers, clicks).
    const EventRecord& GetLastEventRecord() const { return mLastEventRecord; }
    short GetItemType(short item) const;

    void Show();
    void Hide();
    void Draw();
    bool IsActive() const;
    void GetTitle(unsigned char* title) const;
    void SetTitle(const unsigned char* title);
    void GetSize(short* width, short* height) const;
    void SetSize(short width, short height);
    void Resize(short dh, short dv);
    Point GetPosition() const;
    void SetPosition(Point p);
    void SetStyle(short font, short size);

    short GetDefaultItem() const { return PlatformGetDialogDefaultItem(mDialog); }
    void SetDefaultItem(short item) { PlatformSetDialogDefaultItem(mDialog, item); }
    bool HasDefaultItem() const { return GetDefaultItem() > 0; }
    short GetCancelItem() const { return PlatformGetDialogCancelItem(mDialog); }
    void SetCancelItem(short item) { PlatformSetDialogCancelItem(mDialog, item); }
    bool HasCancelItem() const { return GetCancelItem() > 0; }

    void PushButton(short item);
    void SetButtonState(short item, bool enabled);
    bool GetButtonState(short item) const;

    void MoveItem(short item, short dh, short dv);
    void SetItemRect(short item, const Rect& r);
    void GetItemRect(short item, Rect* r);
    void ShowItem(short item);
    void HideItem(short item);
    void ShowHideItem(short item, bool show);
    void SetItemEnable(short item, bool enable);
    bool GetItemEnable(short item);
    bool CanGetFocus(short item);
    void MoveItems(short first, short last, short dh, short dv);
    void ShowHideItems(short first, short last, bool show);
    void SetItemsEnable(short first, short last, bool enable);
    void SwapItems(short a, short b);
    void GetItemsDeltaPos(short a, short b, short* dh, short* dv);
    void SetItemSize(short item, short width, short height);
    void ChangeItemSize(short item, short dWidth, short dHeight);

    short GetFocusItem();
    bool HasFocusItem() { return GetFocusItem() > 0; }
    bool SetFocusItem(short item);
    bool ClearFocus();
    bool AdvanceFocus(short* item);
    bool ReverseFocus(short* item);
    bool FindNextFocusItem(short* item, bool backward);
    void SetNextFocusItem(short item) { mNextFocusItem = item; }
    short GetNextFocusItem() const { return mNextFocusItem; }
    bool FocusItemChanged(short item);

    bool AppendDITL(short ditlId, short method);
    void ShortenDITL(short count);
    void ShortenDITL() { ShortenDITL(mAppendedCount); }

    bool GetItemControl(short item, ControlRef* control) const;
    bool FindControlItem(ControlRef control, short* item) const;
    bool FindControlItem(ControlRef control, CPDialogItem** object) const;

    void MouseWheel(Point where, bool vertical, long delta, short modifiers);
    void ActivateItems();
    void DeactivateItems();

    // Whether an item is hidden (moved far right, or above or below the window).
    bool IsItemHidden(short item) const;
    // Whether the item list's item is an editable text.
    bool IsEditText(short item) const;

    static bool sGetThis(DialogRef dialog, CPDialog** out);
    static bool sFilterProc(DialogRef dialog, EventRecord* event, short* itemHit);
    // The dialog the static procedures use when a window is not a live dialog's.
    static CPDialog* sCallBackThis;

protected:
    void ResizeItemTable();

    std::vector<CPDialogItem*> mItems;  // slot n-1 holds item n
    short mItemCount = 0;
    short mAppendedCount = 0;
    std::unique_ptr<CPGraphicEnv> mEnv;
    DialogRef mDialog = nullptr;
    short mDialogId = 0;
    unsigned short mLastEvent = 0;
    EventRecord mLastEventRecord;
    bool mButtonShortcuts = false;
    short mFont = 0;
    short mSize = 12;
    CPDialog* mSelf = nullptr;
    CPModalFilterProc mUserFilter = nullptr;
    short mFocusItem = -1;
    short mNextFocusItem = -1;
};

class CPDialogItem {
public:
    CPDialogItem(CPDialog* dialog, short item);
    virtual ~CPDialogItem();
    CPDialogItem(const CPDialogItem&) = delete;
    CPDialogItem& operator=(const CPDialogItem&) = delete;

    virtual short GetIndex() const { return mIndex; }
    virtual void GetRect(Rect* r);
    virtual void SetRect(const Rect& r);
    virtual void Move(short dh, short dv);
    virtual void Moved(short, short) {}
    virtual void Hide();
    virtual void Hidden() {}
    virtual void Show();
    virtual void Shown() {}
    virtual void ShowHide(bool show);
    virtual bool IsVisible();
    virtual void Activate(bool) {}
    virtual bool IsActive();
    virtual void Enable(bool) {}
    virtual bool IsEnabled();
    virtual void Draw(CPGraphicEnv*) {}
    virtual void Refresh();
    virtual bool SetFocus();
    virtual bool HasFocus();
    virtual void DrawFocus(CPGraphicEnv*, bool, Rect*) {}
    virtual bool CanGetFocus() { return mFocusFlag; }
    virtual void GetFocus() {}
    virtual void LooseFocus() {}
    virtual bool CharFilter(short modifiers, unsigned char* key);
    virtual void HandleKeyDown(unsigned char, short) {}
    virtual bool HandleMouseDown() { return false; }
    virtual void MouseWheel(Point, bool, long, short) {}
    virtual bool IsDirty() { return mDirty; }
    virtual void SetDirty(bool dirty) { mDirty = dirty; }
    virtual bool IsValid(unsigned char*) { return true; }
    virtual void SetDefaultAppearance();

    CPDialog* GetDialog() const { return mDialog; }
    ControlRef GetControl() const { return mControl; }
    CPGraphicEnv* GetGraphicContext() const { return mEnv; }

protected:
    CPDialog* mDialog;
    CPDialogItem* mPrevious = nullptr;
    short mIndex;
    bool mDirty = false;
    bool mFocusFlag = false;
    CPGraphicEnv* mEnv = nullptr;
    DialogRef mDialogRef = nullptr;
    bool mAppearance = true;
    ControlRef mControl = nullptr;
    uint32_t mFeatures = 0;
    short mType = 0;
};

// Items the program draws: user items, and controls whose drawing it takes over.
class CPDialogCustomItem : public CPDialogItem {
public:
    CPDialogCustomItem(CPDialog* dialog, short item);
    ~CPDialogCustomItem() override;

    virtual void GetDrawingRect(Rect* r) { GetRect(r); }
    virtual void UserItemProc(CPGraphicEnv* env);
    virtual void ControlDrawProc(CPGraphicEnv* env, short part);
    virtual void ControlActivateProc(bool active);
    virtual short ControlFocusProc(short part);
    virtual short ControlHitTestProc(Point) { return 1; }
    virtual short ControlTrackingProc(Point, void*) { return 1; }
    // What the item is for a screen reader (role, value); the base says nothing more.
    virtual void Describe(PlatformAccessibleInfo&) {}

    bool HasFocus() override;

protected:
    void DrawSteps(CPGraphicEnv* env);
    // The focus ring the program's items draw around a rectangle.
    static void DrawFocusFrame(CPGraphicEnv* env, const Rect& r);
    bool mHasFocus = false;
    bool mActive = false;
    bool mInstalledPane = false;
};

class CPDialogControlItem : public CPDialogItem {
public:
    using CPDialogItem::CPDialogItem;
    void Enable(bool enable) override;
    void GetTitle(unsigned char* title);
    void SetTitle(const unsigned char* title);
};

class CPDialogButton : public CPDialogControlItem {
public:
    using CPDialogControlItem::CPDialogControlItem;
};

class CPDialogCheckBox : public CPDialogControlItem {
public:
    CPDialogCheckBox(CPDialog* dialog, short item);
    CPDialogCheckBox(CPDialog* dialog, short item, bool value);
    bool GetValue();
    void SetValue(bool value);
    void SwitchValue();
    bool HandleMouseDown() override;
};

class CPDialogRadioButton : public CPDialogControlItem {
public:
    CPDialogRadioButton(CPDialog* dialog, short item, short first, short last, bool select);
    CPDialogRadioButton(CPDialog* dialog, short item, bool select);
    bool GetValue();
    void SetValue(bool value);
    bool HandleMouseDown() override;
    short GetFirst() const { return mFirst; }
    short GetLast() const { return mLast; }

private:
    short mFirst, mLast;
};

struct CPDialogTabPanel {
    bool used = false;
    short first = -1;
    short last = -1;
};

class CPDialogTabItem : public CPDialogControlItem {
public:
    CPDialogTabItem(CPDialog* dialog, short item);
    virtual void TabChanged(short tab);

    short GetValue();
    void SetValue(short tab);
    bool HandleMouseDown() override;
    void SetTabItems(short tab, short first, short last, short reference = -1, short target = -1, short extra1 = -1,
                     short extra2 = -1, short extra3 = -1);
    void SetTab(short tab, const unsigned char* title);
    void GetTab(short tab, unsigned char* title);
    void EnableTab(short tab, bool enable);
    void SetNbOfTabs(short count);
    short GetNbOfTabs();
    void InsertTab(const unsigned char* title, short position);
    void RemoveTab(short position);
    short GetCurrentTab() const { return mCurrentTab; }

private:
    static constexpr int kPanels = 30;
    CPDialogTabPanel mPanels[kPanels];
    short mCurrentTab = 0;
};

// Owns a dialog made on the heap for one scope.
class CPStackDialog {
public:
    explicit CPStackDialog(CPDialog* dialog);
    virtual ~CPStackDialog();
    CPStackDialog(const CPStackDialog&) = delete;
    CPStackDialog& operator=(const CPStackDialog&) = delete;
    CPDialog* Get() const { return mDialog; }

private:
    CPDialog* mDialog;
};

// Puts a dialog where the user left it last time, and remembers where it is now
// when the scope ends: in the point for this run, and in the preferences under the
// dialog's resource id for the next runs. A place from the preferences is kept on the
// visible screen (the screen may have changed since).
class CPStackDialogPos {
public:
    CPStackDialogPos(CPDialog* dialog, Point* position);
    virtual ~CPStackDialogPos();
    CPStackDialogPos(const CPStackDialogPos&) = delete;
    CPStackDialogPos& operator=(const CPStackDialogPos&) = delete;

    // The preference key of a dialog's place ("VUVDialog:Position:908").
    static std::string PreferenceKey(short dialogId);

private:
    CPDialog* mDialog;
    Point* mPosition;
};

// Shown for a time (in ticks) or, with 0, until an item is hit.
class CPSplashDialog : public CPDialog {
public:
    CPSplashDialog(short dialogId, unsigned long ticks, CPModalFilterProc filter = nullptr);
    void Process();

private:
    uint32_t mTicks;
    uint32_t mStart = 0;
};

// Length-prefixed texts to and from the bytes they hold (at most 255 kept).
std::string CPDialogPString(const unsigned char* text);
void CPDialogSetPString(const std::string& bytes, unsigned char* text);

// The filter of the application's dialogs: it handles nothing.
bool CPUpdateFilter(DialogRef, EventRecord*, short*);
