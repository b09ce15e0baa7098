// Pop-up items of a modal dialog: a menu whose chosen entry is the item's value, drawn
// by the program over a user item or shown by a pop-up control; the font and size
// pop-ups; and the combo, a text field coupled with a pop-up, whose keys move through
// the entries or open a chooser.
#pragma once

#include "platform/Menus.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogTextItem.h"

#include <vector>

class CPDialogPopUpItem : public CPDialogCustomItem {
public:
    // A missing menu throws its resource's error (-192).
    CPDialogPopUpItem(CPDialog* dialog, short item, short menuId, short value);
    ~CPDialogPopUpItem() override;

    // Deletes the entries added after construction.
    virtual void ClearPopUpItem();
    virtual short GetNbOfItems();
    // A null text appends a separator; *index receives the new entry's number.
    virtual void AddItem(const unsigned char* text, short* index = nullptr);
    virtual void InsertItem(short position, const unsigned char* text);
    virtual void DeleteItem(short item);
    virtual void SetItem(short item, const unsigned char* text);
    virtual void GetItem(short item, unsigned char* text);
    virtual void SetItemEnable(short item, bool enable);
    virtual void SetValue(short value);
    virtual short GetValue();
    virtual void GetValue(unsigned char* text);
    // The entry shown, whatever a derived item calls its value (a record's id).
    short GetEntry() { return mUsesControl ? PlatformGetControlValue(mControl) : mValue; }
    virtual short GetFirstItem() { return 1; }
    virtual short GetLastItem() { return GetNbOfItems(); }
    virtual short GetBackSpaceItem() { return GetFirstItem(); }

    void Enable(bool enable) override;
    bool IsEnabled() override;
    void Draw(CPGraphicEnv* env) override;
    void DrawFocus(CPGraphicEnv* env, bool show, Rect* r) override;
    // A combo box whose value is the chosen entry's text.
    void Describe(PlatformAccessibleInfo& info) override;
    bool CharFilter(short, unsigned char*) override { return true; }
    void HandleKeyDown(unsigned char key, short modifiers) override;
    bool HandleMouseDown() override;
    bool IsDirty() override;
    void SetDirty(bool dirty) override;

    MenuHandle GetMenuHdl() const { return mMenu; }
    bool IsMyMenu() const { return mOwnsMenu; }
    bool UsesControl() const { return mUsesControl; }
    // The current entry count becomes the count kept by ClearPopUpItem.
    void IPopUpUserItem() { mInitialCount = GetNbOfItems(); }

    // After the menu changed: the control shows it again, or the item is redrawn.
    void MenuChanged();

protected:
    // Pops the menu up over the item; the entry chosen, 0 when none.
    short TrackMenu();
    // Draws the theme's pop-up button: with the entry's text, or arrows alone.
    void DrawButton(CPGraphicEnv* env, bool withText);

    short mMenuId = 0;
    short mInitialCount = 0;
    short mValue = 0;
    bool mUserItem = false;
    bool mIsControl = false;
    bool mUsesControl = false;
    MenuHandle mMenu = nullptr;
    bool mOwnsMenu = false;
};

class CPDialogFontsPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogFontsPopUpItem(CPDialog* dialog, short item, short menuId, short font);
    bool SetFont(short font);
    short GetFont();
};

class CPDialogSizesPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogSizesPopUpItem(CPDialog* dialog, short item, short menuId, short size);
    bool SetSize(short size);
    short GetSize();
};

class CPDialogComboItem;

// The pop-up part of a combo: arrows only; a choice shows the entry in the text part.
class MacComboPopUpItem : public CPDialogPopUpItem {
public:
    MacComboPopUpItem(CPDialogComboItem* combo, CPDialog* dialog, short item, short menuId, short textItem);
    ~MacComboPopUpItem() override;
    void Draw(CPGraphicEnv* env) override;
    bool HandleMouseDown() override;
    void SetValue(short value) override;
    using CPDialogPopUpItem::GetValue;

private:
    CPDialogComboItem* mCombo;
    short mTextItem;
    Rect mTextRect{}, mPopUpRect{};
};

// The text part of a combo: it never takes a typed key itself.
class MacComboTextItem : public CPDialogTextItem {
public:
    MacComboTextItem(CPDialogComboItem* combo, CPDialog* dialog, short item, bool selectAll);
    bool CharFilter(short modifiers, unsigned char* key) override;
    bool HandleMouseDown() override;
    void MouseWheel(Point where, bool vertical, long delta, short modifiers) override;

private:
    CPDialogComboItem* mCombo;
};

class CPDialogComboItem : public CPNullObject {
public:
    CPDialogComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, short value,
                      Point* chooserPosition, bool selectAll);
    ~CPDialogComboItem() override = default;

    virtual short GetFirstItem() { return 1; }
    virtual short GetLastItem() { return GetNbOfItems(); }
    virtual short GetBackSpaceItem() { return GetFirstItem(); }
    virtual bool CharFilter(short modifiers, unsigned char* key);
    virtual bool HandleMouseDown();
    virtual void MouseWheel(Point, bool, long, short) {}
    virtual short GetNbOfItems() { return mPopUp.GetNbOfItems(); }
    virtual void ClearComboItem();
    virtual void AddItem(const unsigned char* text, short* index = nullptr) { mPopUp.AddItem(text, index); }
    virtual void InsertItem(short position, const unsigned char* text) { mPopUp.InsertItem(position, text); }
    virtual void DeleteItem(short item) { mPopUp.DeleteItem(item); }
    virtual void SetItem(short item, const unsigned char* text) { mPopUp.SetItem(item, text); }
    virtual void GetItem(short item, unsigned char* text) { mPopUp.GetItem(item, text); }
    virtual void SetItemEnable(short item, bool enable) { mPopUp.SetItemEnable(item, enable); }
    // Opens the chooser of the entries; true when one was chosen (*value receives it).
    virtual bool ChooseItem(short* value, short* modifiers, unsigned char* key);
    virtual void GoToNextFocusItem(short modifiers, unsigned char key);
    // The entries the chooser lists: the enabled ones from the first to the last.
    std::vector<short> ChoosableEntries();
    virtual void Select() { mText.SelectAllText(); }
    virtual void SetValue(short value) { mPopUp.SetValue(value); }
    virtual short GetValue() { return mPopUp.GetValue(); }
    virtual bool IsUndefined() { return GetValue() == 0; }
    virtual void SetUndefined(bool undefined);
    virtual bool IsDirty() { return mPopUp.IsDirty(); }
    virtual void SetDirty(bool dirty) { mPopUp.SetDirty(dirty); }

    CPDialog* GetDialog() const { return mDialog; }
    short GetTextItem() const { return mTextItem; }
    MacComboTextItem& GetTextPart() { return mText; }
    MacComboPopUpItem& GetPopUpPart() { return mPopUp; }
    Point* GetChooserPosition() const { return mChooserPosition; }

protected:
    // The entry the pop-up part gives after a press: its own tracking for a self-drawn
    // part (without showing the entry), the control's value for a pop-up control.
    short TrackPopUpPart(short old);

    CPDialog* mDialog;
    short mMenuId;
    short mTextItem;
    Point* mChooserPosition;
    MacComboTextItem mText;
    MacComboPopUpItem mPopUp;
};

// A months combo: a digit from 2 to 9 shows that month at once.
class CPMonthsComboItem : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool CharFilter(short modifiers, unsigned char* key) override;
};
