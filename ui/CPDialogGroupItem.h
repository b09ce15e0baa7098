// Items of a modal dialog that gather others: groups whose ranges of items move, show
// and hide with them, group boxes (titled or with a pop-up for a title), and panels
// laid over another group's area; and the decorations: frames, lines and placeholders.
#pragma once

#include "core/CPArray.h"
#include "ui/CPDialog.h"

#include <string>

// A range of items, both ends included.
struct CPDialogGroupItems {
    int16_t first;
    int16_t last;
};

class CPDialogGroupItem : public CPDialogItem {
public:
    CPDialogGroupItem(CPDialog* dialog, short item, bool shown);
    CPDialogGroupItem(CPDialog* dialog, short item, short first, short last, bool shown);

    virtual void Embed(short first, short last);
    virtual void Embed(CPDialogGroupItem& other);
    // The group's laid-out rectangle, also while it is hidden.
    virtual void GetItemsRect(Rect* r);
    // Moves the group and its items so that it stands where the target stands.
    virtual void MoveItemsTo(CPDialogGroupItem& target);

    void Move(short dh, short dv) override;
    void Show() override;
    void Hide() override;

    const CPArray_T<CPDialogGroupItems>& GetRanges() const { return mRanges; }
    // Whether an item of a range goes with the group's control (the platform moves,
    // shows and hides it with it).
    bool IsInside(short item);

protected:
    bool mShown;
    CPArray_T<CPDialogGroupItems> mRanges;
};

class CPDialogGroupBoxItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxItem(CPDialog* dialog, short item);
    CPDialogGroupBoxItem(CPDialog* dialog, short item, short first, short last);
};

class CPDialogGroupBoxTitleItem : public CPDialogGroupBoxItem {
public:
    CPDialogGroupBoxTitleItem(CPDialog* dialog, short item, const unsigned char* title);
    CPDialogGroupBoxTitleItem(CPDialog* dialog, short item, short first, short last, const unsigned char* title);
    // The title is the one given at construction.
    void SetTitle(const unsigned char*) {}
    void SetJustification(CPHJustif justification);
    void SetStyle(short font, short size);
    short GetJustification() const { return mJustification; }

private:
    void SetUp(const unsigned char* title);

    std::string mTitle;  // Mac Roman
    short mJustification = 0;
};

class CPDialogGroupBoxPopUpItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxPopUpItem(CPDialog* dialog, short popUpItem, short groupItem, short first, short last, short,
                              short value);
    CPDialogGroupBoxPopUpItem(CPDialog* dialog, short popUpItem, short groupItem, short value);

    short GetValue();
    void SetValue(short value);
    void Embed(short first, short last) override;
    using CPDialogGroupItem::Embed;

private:
    CPDialogControlItem mPopUp;
};

class CPDialogPanelItem : public CPDialogGroupItem {
public:
    CPDialogPanelItem(CPDialog* dialog, short item, short first, short last, CPDialogGroupItem& target, bool shown);
};

class CPDialogRectItem : public CPDialogCustomItem {
public:
    CPDialogRectItem(CPDialog* dialog, short item, bool grey);
    void Draw(CPGraphicEnv* env) override;

protected:
    bool mGrey;
};

class CPDialogLineItem : public CPDialogCustomItem {
public:
    // The separator dims with the dialog's activity, so grey changes nothing.
    CPDialogLineItem(CPDialog* dialog, short item, bool grey);
    void Draw(CPGraphicEnv* env) override;
};

class CPDialogInvisibleItem : public CPDialogCustomItem {
public:
    using CPDialogCustomItem::CPDialogCustomItem;
};

// A grey frame standing in for a text item while the text is disabled.
class CPDialogDisabledTextItem : public CPDialogRectItem {
public:
    CPDialogDisabledTextItem(CPDialog* dialog, short item, short textItem);
    ~CPDialogDisabledTextItem() override;
    void EnableText(bool on);

private:
    short mTextItem;
};
