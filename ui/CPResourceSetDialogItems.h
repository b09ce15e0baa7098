// Dialog items over the records of a record set: a list (one row per record, an
// optional first row for no record, selection or marks), a pop-up and a combo whose
// entries are the records below the set's command entries. Each follows the set's
// changes while the dialog is open; records are named by their ids (0: no record).
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPResourceSetMenuEntries.h"

#include <string>

class CPResourceSet;

class CPResourceSetListItem : public CPDialogTextListItem, public CPListener {
public:
    CPResourceSetListItem(CPDialog* dialog, CPResourceSet* set, bool undefinedRow, const unsigned char* undefinedName,
                          short item, bool takeFocus);
    ~CPResourceSetListItem() override;

    // The ids of the marked rows (with marks shown) or else of the selected rows.
    virtual void SetSelection(CPArray_T<short>& ids);
    virtual void GetSelection(CPArray_T<short>& ids);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    void MarkRow(short row, bool mark) override;
    bool RowIsMarked(short row) override;
    void GetStringRow(short row, unsigned char* text) override;
    void SetStyle(short row) override;

    // The record of a row (0 for the undefined row), and the row of a record (-1: none).
    short RowRecord(short row);
    short RecordRow(short id);

private:
    CPResourceSet* mSet;
    bool mUndefinedRow;
    bool mHasUndefinedName;
    std::string mUndefinedName;  // Mac Roman, copied: the caller's text may go first
};

class CPResourceSetPopUpItem : public CPDialogPopUpItem, public CPListener {
public:
    CPResourceSetPopUpItem(CPDialog* dialog, short item, CPResourceSet* set, short menuId, short value, bool add,
                           bool modify, bool edit, bool sort, bool undefined);
    ~CPResourceSetPopUpItem() override;

    virtual void LoadResources();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    bool HandleMouseDown() override;
    void ClearPopUpItem() override;
    void InsertItem(short position, const unsigned char* text) override;
    // Values are record ids.
    void SetValue(short id) override;
    short GetValue() override;
    using CPDialogPopUpItem::GetValue;
    short GetFirstItem() override;
    short GetLastItem() override;
    short GetBackSpaceItem() override { return GetFirstItem(); }

    short GetUndefinedEntry() const { return mUndefinedEntry; }
    short GetFirstRecordEntry() const { return mFirstRecordEntry; }

private:
    CPResourceSet* mSet;
    CPResourceSetMenuEntries mEntries;
    bool mUndefined;
    short mUndefinedEntry;
    short mFirstRecordEntry = 1;
};

class CPResourceSetComboItem : public CPDialogComboItem, public CPListener {
public:
    CPResourceSetComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId, CPResourceSet* set,
                           short value, bool add, bool modify, bool edit, bool sort, Point* chooserPosition,
                           bool selectAll);
    ~CPResourceSetComboItem() override;

    virtual void LoadResources();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    short GetFirstItem() override { return mUndefinedEntry; }
    short GetLastItem() override;
    short GetBackSpaceItem() override { return mUndefinedEntry; }
    bool HandleMouseDown() override;
    void ClearComboItem() override;
    void InsertItem(short position, const unsigned char* text) override;
    bool ChooseItem(short* value, short* modifiers, unsigned char* key) override;
    // Values are record ids.
    void SetValue(short id) override;
    short GetValue() override;
    bool IsUndefined() override { return GetValue() == 0; }
    void SetUndefined(bool undefined) override;

    short GetUndefinedEntry() const { return mUndefinedEntry; }
    short GetFirstRecordEntry() const { return mFirstRecordEntry; }

private:
    // The record an entry shows (0 before the first record entry).
    short EntryRecord(short entry);
    short RecordEntry(short id);

    CPResourceSet* mSet;
    CPResourceSetMenuEntries mEntries;
    short mUndefinedEntry = 1;
    short mFirstRecordEntry = 1;
};
