#include "ui/CPResourceSetDialogItems.h"

#include "core/CPResourceSet.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialogs.h"

#include <exception>

namespace {

constexpr unsigned char kMarked = 165;
// The pop-up's own sort question (Mac Roman).
bool AskSort() {
    unsigned char text[256];
    CPDialogSetPString("Attention, le tri pr\x8E" "c\x8E" "dent sera perdu, continuer ?", text);
    return CPConfirmDialog(text);
}

bool Follows(uint32_t code) {
    return code == kCPEndLoading || code == kCPResourceAdded || code == kCPResourceRenamed ||
           code == kCPResourceRemoved || code == kCPEndMoving || code == kCPResourcesSorted;
}

// The record an entry of a record menu shows: 0 before the first record entry.
short EntryRecord(CPResourceSet* set, short firstRecordEntry, short entry) {
    if (!set || entry < firstRecordEntry) return 0;
    return set->GetNthResource(short(entry - firstRecordEntry + 1), true);
}

// The entry of a record, 0 when the set has no such record.
short RecordEntry(CPResourceSet* set, short firstRecordEntry, short id) {
    if (!set || id == 0 || !set->ResourceExists(id)) return 0;
    return short(firstRecordEntry + set->GetResourceIndex(id) - 1);
}

// The records' names at the end of a menu, in the set's order.
void AppendRecords(CPResourceSet* set, MenuHandle menu) {
    if (!set || !menu) return;
    const short count = set->GetResourcesCount();
    unsigned char name[256];
    for (short n = 1; n <= count; ++n) PlatformAppendMenuItem(menu, set->GetNthResource(n, name));
}

}  // namespace

// ---------------------------------------------------------------------------------
// List

CPResourceSetListItem::CPResourceSetListItem(CPDialog* dialog, CPResourceSet* set, bool undefinedRow,
                                             const unsigned char* undefinedName, short item, bool takeFocus)
    : CPDialogTextListItem(dialog, item, 0, 12, false, false, true, takeFocus),
      mSet(set),
      mUndefinedRow(undefinedRow),
      mHasUndefinedName(undefinedName != nullptr),
      mUndefinedName(CPDialogPString(undefinedName)) {
    StartLoading();
    const short rows = short((set ? set->GetResourcesCount() : 0) + (undefinedRow ? 1 : 0));
    if (rows > 0) AddRows(rows);
    EndLoading();
    if (set) set->AddListener(this, true);
}

CPResourceSetListItem::~CPResourceSetListItem() {
    if (mSet) mSet->RemoveListener(this);
}

short CPResourceSetListItem::RowRecord(short row) {
    if (mUndefinedRow && row == 0) return 0;
    return mSet ? mSet->GetNthResource(short(mUndefinedRow ? row : row + 1), true) : short(0);
}

short CPResourceSetListItem::RecordRow(short id) {
    if (id == 0) return mUndefinedRow ? short(0) : short(-1);
    if (!mSet || !mSet->ResourceExists(id)) return -1;
    const short position = mSet->GetResourceIndex(id);
    return mUndefinedRow ? position : short(position - 1);
}

void CPResourceSetListItem::GetStringRow(short row, unsigned char* text) {
    text[0] = 0;
    if (mUndefinedRow && row == 0) {
        if (mHasUndefinedName) CPDialogSetPString(mUndefinedName, text);
        else if (mSet) mSet->GetUndefinedName(text);
        return;
    }
    if (mSet && row >= 0) mSet->GetNthResource(short(mUndefinedRow ? row : row + 1), text);
}

void CPResourceSetListItem::MarkRow(short row, bool mark) {
    if (row < 0 || row >= GetNbOfRows()) return;
    SetRow(row, mark ? &kMarked : nullptr, mark ? 1 : 0);
    RefreshCell(row);
}

bool CPResourceSetListItem::RowIsMarked(short row) { return GetRow(row, nullptr, 0) > 0; }

void CPResourceSetListItem::SetStyle(short row) {
    CPDialogTextListItem::SetStyle(row);
    if (!mEnv || !mSet || !mEnv->CanUseColors()) return;
    try {
        const short id = RowRecord(row);
        PlatformRGBColor colour;
        if (id != 0 && mSet->GetResourceColor(id, colour)) mEnv->SetForeColor(colour);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        // Plain text when the record cannot be found.
    } catch (short) {
    }
}

void CPResourceSetListItem::GetSelection(CPArray_T<short>& ids) {
    ids.Clear();
    const short rows = GetNbOfRows();
    for (short row = 0; row < rows; ++row) {
        const bool chosen = MarksEnabled() ? RowIsMarked(row) : IsSelected(row);
        if (chosen) ids.AddItem(RowRecord(row));
    }
}

void CPResourceSetListItem::SetSelection(CPArray_T<short>& ids) {
    ClearSelection();
    for (uint32_t n = 1; n <= ids.GetNumItems(); ++n) {
        short id = 0;
        ids.GetArrayItem(n, id);
        const short row = RecordRow(id);
        if (row < 0) continue;
        if (MarksEnabled()) MarkRow(row, true);
        else SelectRow(row, true);
    }
}

void CPResourceSetListItem::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPResourceSetMessage) return;
    // Whatever the set does, the dialog goes on: a failure here is dropped.
    try {
        switch (code) {
        case kCPStartLoading:
        case kCPStartMoving: StartLoading(); break;
        case kCPEndLoading: EndLoading(); break;
        case kCPResourceAdded: {
            const short row = RecordRow(*static_cast<short*>(data));
            if (row < 0) break;
            InsertSelectedRow(row);
            break;
        }
        case kCPResourceChanged:
        case kCPResourceRenamed:
        case kCPResourcesSorted: Refresh(); break;
        case kCPResourceRemoved: {
            const short position = *static_cast<short*>(data);
            const short row = mUndefinedRow ? position : short(position - 1);
            if (row >= 0 && row < GetNbOfRows()) RemoveRow(row);
            Refresh();
            break;
        }
        case kCPEndMoving: EndMovingCells(); break;
        default: break;
        }
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
    } catch (short) {
    }
}

// ---------------------------------------------------------------------------------
// Pop-up

CPResourceSetPopUpItem::CPResourceSetPopUpItem(CPDialog* dialog, short item, CPResourceSet* set, short menuId,
                                               short value, bool add, bool modify, bool edit, bool sort,
                                               bool undefined)
    : CPDialogPopUpItem(dialog, item, menuId, 0), mSet(set), mUndefined(undefined), mUndefinedEntry(undefined ? 1 : 0) {
    mEntries.SetWanted(add, modify, edit, sort);
    LoadResources();
    if (mSet) mSet->AddListener(this, true);
    SetValue(0);
    mDirty = false;
    if (value != 0) SetValue(value);
}

CPResourceSetPopUpItem::~CPResourceSetPopUpItem() {
    if (mSet) mSet->RemoveListener(this);
    // The command entries stand above the menu's own: they go first, by this clearing.
    ClearPopUpItem();
}

void CPResourceSetPopUpItem::InsertItem(short position, const unsigned char* text) {
    mEntries.Shift(position, 1, {&mUndefinedEntry, &mFirstRecordEntry});
    CPDialogPopUpItem::InsertItem(position, text);
}

void CPResourceSetPopUpItem::ClearPopUpItem() {
    if (!mMenu) {
        mEntries.Forget();
        mUndefinedEntry = mUndefined ? 1 : 0;
        mFirstRecordEntry = mUndefined ? 2 : 1;
        return;
    }
    for (short n = mEntries.Count(); n > 0; --n) CPDialogPopUpItem::DeleteItem(1);
    mEntries.Forget();
    CPDialogPopUpItem::ClearPopUpItem();
}

void CPResourceSetPopUpItem::LoadResources() {
    ClearPopUpItem();
    if (mSet) mEntries.Load(*mSet, [this](const unsigned char* text) { InsertItem(1, text); });
    if (mMenu) {
        // The undefined entry is the last one before the records: one of the menu's own.
        const short count = GetNbOfItems();
        mUndefinedEntry = mUndefined ? count : short(0);
        mFirstRecordEntry = short(count + 1);
    }
    AppendRecords(mSet, mMenu);
    MenuChanged();
}

short CPResourceSetPopUpItem::GetValue() { return EntryRecord(mSet, mFirstRecordEntry, GetEntry()); }

void CPResourceSetPopUpItem::SetValue(short id) {
    if (const short entry = RecordEntry(mSet, mFirstRecordEntry, id)) CPDialogPopUpItem::SetValue(entry);
    else CPDialogPopUpItem::SetValue(mUndefinedEntry > 0 ? mUndefinedEntry : short(1));
}

short CPResourceSetPopUpItem::GetFirstItem() { return mUndefinedEntry > 0 ? mUndefinedEntry : mFirstRecordEntry; }

short CPResourceSetPopUpItem::GetLastItem() {
    const short count = mSet ? mSet->GetResourcesCount() : short(0);
    return mUndefinedEntry > 0 ? short(mUndefinedEntry + count) : short(mFirstRecordEntry + count - 1);
}

bool CPResourceSetPopUpItem::HandleMouseDown() {
    const short oldId = GetValue();
    const short oldEntry = GetEntry();
    if (mEntries.Modify().present && mSet) {
        unsigned char text[256];
        CPDialogSetPString(mEntries.ModifyText(*mSet, oldId), text);
        CPDialogPopUpItem::SetItem(mEntries.Modify().position, text);
        CPDialogPopUpItem::SetItemEnable(mEntries.Modify().position, oldId != 0);
    }
    CPDialogPopUpItem::HandleMouseDown();
    const short entry = GetEntry();
    const CPResourceSetMenuEntries::Kind kind = mEntries.Which(entry);
    if (kind != CPResourceSetMenuEntries::kNone && mSet) {
        SetValue(mEntries.Perform(*mSet, kind, oldId, mUndefinedEntry > 0,
                                  AskSort));
        // A command entry is not a choice: the shown record is as it was or the new one.
        mDirty = GetValue() != oldId;
    } else if (entry != oldEntry) {
        mDirty = true;
    }
    return false;
}

void CPResourceSetPopUpItem::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kCPResourceSetMessage && Follows(code)) LoadResources();
}

// ---------------------------------------------------------------------------------
// Combo

CPResourceSetComboItem::CPResourceSetComboItem(CPDialog* dialog, short textItem, short popUpItem, short menuId,
                                               CPResourceSet* set, short value, bool add, bool modify, bool edit,
                                               bool sort, Point* chooserPosition, bool selectAll)
    : CPDialogComboItem(dialog, textItem, popUpItem, menuId, 1, chooserPosition, selectAll), mSet(set) {
    mEntries.SetWanted(add, modify, edit, sort);
    LoadResources();
    if (mSet) mSet->AddListener(this, true);
    SetValue(value);
    mPopUp.SetDirty(false);
}

CPResourceSetComboItem::~CPResourceSetComboItem() {
    if (mSet) mSet->RemoveListener(this);
    ClearComboItem();
}

short CPResourceSetComboItem::EntryRecord(short entry) { return ::EntryRecord(mSet, mFirstRecordEntry, entry); }
short CPResourceSetComboItem::RecordEntry(short id) { return ::RecordEntry(mSet, mFirstRecordEntry, id); }

void CPResourceSetComboItem::InsertItem(short position, const unsigned char* text) {
    mEntries.Shift(position, 1, {&mUndefinedEntry, &mFirstRecordEntry});
    CPDialogComboItem::InsertItem(position, text);
}

void CPResourceSetComboItem::ClearComboItem() {
    for (short n = mEntries.Count(); n > 0; --n) DeleteItem(1);
    mEntries.Forget();
    CPDialogComboItem::ClearComboItem();
    mUndefinedEntry = 0;
    mFirstRecordEntry = 0;
}

void CPResourceSetComboItem::LoadResources() {
    ClearComboItem();
    if (mSet) mEntries.Load(*mSet, [this](const unsigned char* text) { InsertItem(1, text); });
    mUndefinedEntry = GetNbOfItems();
    mFirstRecordEntry = short(mUndefinedEntry + 1);
    AppendRecords(mSet, mPopUp.GetMenuHdl());
    mPopUp.MenuChanged();
}

short CPResourceSetComboItem::GetLastItem() {
    return short(mUndefinedEntry + (mSet ? mSet->GetResourcesCount() : 0));
}

short CPResourceSetComboItem::GetValue() { return EntryRecord(CPDialogComboItem::GetValue()); }

void CPResourceSetComboItem::SetValue(short id) {
    // Without an undefined entry the shown entry stays (showing entry 0 does nothing).
    const short entry = RecordEntry(id);
    CPDialogComboItem::SetValue(entry ? entry : mUndefinedEntry);
}

void CPResourceSetComboItem::SetUndefined(bool undefined) {
    if (undefined == IsUndefined()) return;
    CPDialogComboItem::SetValue(undefined ? mUndefinedEntry : short(1));
}

bool CPResourceSetComboItem::HandleMouseDown() {
    const short oldId = GetValue();
    const short oldEntry = CPDialogComboItem::GetValue();
    if (mEntries.Modify().present && mSet) {
        unsigned char text[256];
        CPDialogSetPString(mEntries.ModifyText(*mSet, oldId), text);
        SetItem(mEntries.Modify().position, text);
        SetItemEnable(mEntries.Modify().position, oldId != 0);
    }
    // The entry the part gives is read before it is shown.
    const short entry = TrackPopUpPart(oldEntry);
    const CPResourceSetMenuEntries::Kind kind = mEntries.Which(entry);
    if (kind != CPResourceSetMenuEntries::kNone && mSet) {
        // The part's value went back: only a record or the undefined entry is shown.
        mPopUp.CPDialogPopUpItem::SetValue(oldEntry);
        SetValue(mEntries.Perform(*mSet, kind, oldId, mUndefinedEntry > 0,
                                  [] { return CPConfirmDialog(short(272), short(6)); }));
    } else if (entry != oldEntry) {
        CPDialogComboItem::SetValue(entry);
        Select();
    }
    return false;
}

bool CPResourceSetComboItem::ChooseItem(short* value, short* modifiers, unsigned char* key) {
    if (!mSet) return false;
    MenuHandle menu = mPopUp.GetMenuHdl();
    unsigned char title[256];
    CPDialogSetPString(menu ? menu->title : std::string(), title);
    CPChooseResourceSetDialog chooser(title, nullptr, mSet, true, nullptr, false);
    short id = EntryRecord(*value);
    PlatformPoint scratch{-1, -1};
    // The key typed in the field is the list's first keystroke (its type-ahead).
    if (!chooser.ChooseOneItem(&id, key, modifiers, mChooserPosition ? mChooserPosition : &scratch)) return false;
    if (const short entry = RecordEntry(id)) *value = entry;
    else if (id == 0 && mUndefinedEntry > 0) *value = mUndefinedEntry;
    else *value = mFirstRecordEntry;
    return true;
}

void CPResourceSetComboItem::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kCPResourceSetMessage && Follows(code)) LoadResources();
}
