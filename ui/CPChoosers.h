// The standard choice dialogs: a list in dialog 908, or in 910 with buttons that add,
// modify, duplicate and delete entries. The base works on list rows through items
// that each subclass translates: row numbers of a text list, months, record ids of a
// record set. Rows are chosen by position, so equal texts stay apart. The user's
// interaction may answer a choice itself (scripts, or nobody to ask); otherwise the
// dialog runs one event at a time.
#pragma once

#include "core/CPArray.h"
#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <memory>
#include <vector>

class CPResourceSet;

enum : short { kCPChooseDialog = 908, kCPChooseEditDialog = 910 };
enum : short {
    kCPChooseOK = 1,
    kCPChooseCancel = 2,
    kCPChooseList = 3,
    kCPChooseAdd = 4,
    kCPChooseModify = 5,
    kCPChooseDuplicate = 6,
    kCPChooseDelete = 7,
    kCPChooseSeparator = 8,
};

class CPChooseItemDialog : public CPDialog {
public:
    // Dialog 910 when editable, else 908; buttonTitle (may be null) replaces item 2's.
    CPChooseItemDialog(const unsigned char* prompt, const unsigned char* buttonTitle, bool editable);
    ~CPChooseItemDialog() override;

    short WaitForAction() override;
    bool FilterProc(EventRecord* event, short* itemHit) override;

    virtual CPDialogListItem* GetListItem() { return mList; }
    virtual short ItemToRow(short item) { return item; }
    virtual short RowToItem(short row) { return row; }
    // Single choice: *item is the first choice and the answer. key and modifiers start
    // the list as if typed and tell how the dialog was left (key 9: by Tab); where is
    // the position on entry and the last one on return.
    virtual bool ChooseOneItem(short* item, unsigned char* key, short* modifiers, Point* where);
    virtual bool ChooseOneItem(short* item, Point* where);
    // The handle holds a 16-bit count then the items; a null one is allocated.
    virtual bool ChooseItems(Handle* items, signed char selectionMode, bool all, unsigned char* key,
                             short* modifiers, Point* where);
    virtual bool ChooseItems(Handle* items, signed char selectionMode, bool all, Point* where);
    virtual bool ChooseItems(CPArray_T<short>& items, signed char selectionMode, bool all, unsigned char* key,
                             short* modifiers, Point* where);
    virtual bool ChooseItems(CPArray_T<short>& items, signed char selectionMode, bool all, Point* where);
    // On the list's current selection.
    virtual bool ChooseItems(signed char selectionMode, unsigned char* key, short* modifiers, Point* where);
    virtual bool ChooseItems(signed char selectionMode, Point* where);
    virtual bool CanAddItem() { return false; }
    virtual void AddItem() {}
    virtual bool CanModifyItem(short) { return false; }
    virtual void ModifyItem(short) {}
    virtual bool CanDuplicateItem(short) { return false; }
    virtual void DuplicateItem(short) {}
    virtual bool CanDeleteItem(short) { return false; }
    virtual void DeleteItem(short) {}

    bool IsEditable() const { return mEditable; }
    bool LeftByTab() const { return mLeftByTab; }

protected:
    // Subclasses set the list they build.
    void SetListItem(CPDialogListItem* list) { mList = list; }
    // The texts of the rows, for an interaction that answers the choice itself.
    virtual std::string RowText(short row);
    // Widens the dialog until its title bar holds the prompt.
    void WidenToTitle();
    // Runs the dialog until OK, Cancel or a double click; true for OK or the double click.
    bool Run(signed char selectionMode, unsigned char* key, short* modifiers, Point* where);

    bool mLeftByTab = false;
    short mTabModifiers = 0;
    CPDialogListItem* mList = nullptr;
    bool mEditable = false;
    std::unique_ptr<CPDialogItem> mSeparator;
    std::string mPrompt;  // Mac Roman
    std::vector<int16_t> mAnswered;  // rows the user's interaction chose, when it answered
};

class CPChooseItemListDialog : public CPChooseItemDialog {
public:
    CPChooseItemListDialog(const unsigned char* prompt, const unsigned char* buttonTitle, bool editable);

    CPDialogTextListItem& GetTextList() { return mTextList; }
    // A row at the end of the list.
    void AddStringRow(const unsigned char* text) { mTextList.AddStringRow(text, false); }
    short GetRowsCount() { return mTextList.GetNbOfRows(); }

protected:
    std::string RowText(short row) override;

    CPDialogTextListItem mTextList;
};

class CPChooseMonthDialog : public CPChooseItemListDialog {
public:
    CPChooseMonthDialog(const unsigned char* prompt, const unsigned char* buttonTitle);

    short ItemToRow(short month) override { return short(month - 1); }
    short RowToItem(short row) override { return short(row + 1); }
    // months[m - 1] for month m; a full year without keepAll opens with nothing chosen.
    virtual bool ChooseMonths(bool months[12], signed char selectionMode, bool keepAll, unsigned char* key,
                              short* modifiers, Point* where);
};

class CPChooseResourceSetDialog : public CPChooseItemDialog {
public:
    // With withNone, row 0 stands for no record (id 0) and shows noneText (the set's
    // own text when null). The list follows the set's changes while the dialog is open.
    CPChooseResourceSetDialog(const unsigned char* prompt, const unsigned char* buttonTitle, CPResourceSet* set,
                              bool withNone, const unsigned char* noneText, bool editable);

    short ItemToRow(short id) override;
    short RowToItem(short row) override;
    bool CanAddItem() override;
    void AddItem() override;
    bool CanModifyItem(short row) override;
    void ModifyItem(short row) override;
    bool CanDuplicateItem(short row) override;
    void DuplicateItem(short row) override;
    bool CanDeleteItem(short row) override;
    void DeleteItem(short row) override;

    CPDialogTextListItem& GetTextList() { return mRecords; }

protected:
    std::string RowText(short row) override;

    CPResourceSet* mSet;
    CPResourceSetListItem mRecords;
};
