#include "ui/CPChoosers.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/gfx/PlatformText.h"
#include "platform/toolbox/PlatformDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kTabKey = 9;

// The line item between the edit buttons and OK and Cancel: drawn by its control.
class SeparatorItem : public CPDialogItem {
public:
    using CPDialogItem::CPDialogItem;
};

}  // namespace

// ---------------------------------------------------------------------------------
// CPChooseItemDialog

CPChooseItemDialog::CPChooseItemDialog(const unsigned char* prompt, const unsigned char* buttonTitle, bool editable)
    : CPDialog(editable ? kCPChooseEditDialog : kCPChooseDialog, CPUpdateFilter, prompt, 1, 2, 1, 0, 12),
      mEditable(editable), mPrompt(CPDialogPString(prompt)) {
    if (editable) mSeparator = std::make_unique<SeparatorItem>(this, kCPChooseSeparator);
    if (buttonTitle) {
        CPDialogControlItem second(this, kCPChooseCancel);
        second.SetTitle(buttonTitle);
    }
    WidenToTitle();
}

void CPChooseItemDialog::WidenToTitle() {
    // The prompt is the title: the window manager cuts what the window's width does not
    // hold, beside its icon and buttons. The title bar's bold face is taken generously.
    constexpr short kTitleBarExtras = 112, kWidest = 720;
    if (!GetDialog() || mPrompt.empty()) return;
    const PlatformTextStyle titleFace = PlatformFonts::StyleFor(0, 13, 1);
    const double text = PlatformMeasureText(titleFace, PlatformMacRomanToUTF8(mPrompt)).width;
    short width = 0, height = 0;
    GetSize(&width, &height);
    const short wanted = short(std::min<double>(kWidest, std::ceil(text) + kTitleBarExtras));
    if (wanted <= width) return;
    // The list takes the new room; the buttons keep to the right edge.
    const short dh = short(wanted - width);
    Resize(dh, 0);
    ChangeItemSize(kCPChooseList, dh, 0);
    MoveItems(kCPChooseOK, kCPChooseCancel, dh, 0);
    if (mEditable) MoveItems(kCPChooseAdd, kCPChooseSeparator, dh, 0);
}

CPChooseItemDialog::~CPChooseItemDialog() = default;

std::string CPChooseItemDialog::RowText(short) { return std::string(); }

bool CPChooseItemDialog::FilterProc(EventRecord* event, short* itemHit) {
    const bool key = event->what == kPlatformKeyDownEvent || event->what == kPlatformAutoKeyEvent;
    if (key && (event->message & 0xFF) == kTabKey) {
        // Tab ends the choice as OK would, so that a choice started from a field goes on
        // to the next field; without a selected row it does nothing.
        short row = 0;
        if (mList && mList->GetFirstSelectedRow(&row)) {
            mLeftByTab = true;
            mTabModifiers = short(event->modifiers);
            *itemHit = kCPChooseOK;
            return true;
        }
    }
    return CPDialog::FilterProc(event, itemHit);
}

short CPChooseItemDialog::WaitForAction() {
    for (;;) {
        // OK and the edit buttons follow the selection as it is now, after any edit.
        short row = -1;
        const bool selected = mList && mList->GetFirstSelectedRow(&row);
        SetButtonState(kCPChooseOK, selected);
        if (mEditable) {
            SetButtonState(kCPChooseAdd, CanAddItem());
            SetButtonState(kCPChooseModify, selected && CanModifyItem(row));
            SetButtonState(kCPChooseDuplicate, selected && CanDuplicateItem(row));
            SetButtonState(kCPChooseDelete, selected && CanDeleteItem(row));
        }
        const short item = CPDialog::WaitForAction();
        if (!mEditable || item < kCPChooseAdd || item > kCPChooseDelete) return item;
        if (item == kCPChooseAdd) {
            if (CanAddItem()) AddItem();
            continue;
        }
        // A button disabled a moment ago is not taken at its word.
        if (!mList || !mList->GetFirstSelectedRow(&row)) continue;
        if (item == kCPChooseModify && CanModifyItem(row)) ModifyItem(row);
        else if (item == kCPChooseDuplicate && CanDuplicateItem(row)) DuplicateItem(row);
        else if (item == kCPChooseDelete && CanDeleteItem(row)) DeleteItem(row);
    }
}

bool CPChooseItemDialog::Run(signed char selectionMode, unsigned char* key, short* modifiers, Point* where) {
    CPDialogListItem* list = GetListItem();
    if (!list) return false;
    const short count = list->GetNbOfRows();

    // The user's interaction may answer the choice itself.
    PlatformChoiceRequest request;
    request.prompt.text = mPrompt;
    request.multiple = (uint8_t(selectionMode) & kPlatformListOnlyOne) == 0;
    std::vector<int16_t> rows;
    for (short r = 0; r < count; ++r) {
        request.rows.push_back(RowText(r));
        if (list->IsSelected(r)) rows.push_back(r);
    }
    switch (PlatformUI().ChooseRows(request, rows)) {
    case PlatformChoiceAnswer::Cancelled: return false;
    case PlatformChoiceAnswer::Chosen:
        list->ClearSelection();
        for (int16_t r : rows) list->SelectRow(r, true);
        mAnswered = rows;
        return true;
    case PlatformChoiceAnswer::InDialog: break;
    }

    list->QuitOnDoubleClick(true);
    list->ShowSelection();
    SetFocusItem(kCPChooseList);
    if (auto* text = dynamic_cast<CPDialogTextListItem*>(list); text && key && *key)
        text->SetStartupKeyDown(char(*key), modifiers ? *modifiers : short(0));
    // A point never set leaves the dialog where its resource places it.
    if (where && !(where->v == 0 && where->h == 0)) SetPosition(*where);
    Show();
    short hit = 0;
    for (;;) {
        hit = WaitForAction();
        if (HandleDefaultAction(hit)) break;
    }
    if (where) *where = GetPosition();
    Hide();
    if (mLeftByTab) {
        if (key) *key = kTabKey;
        if (modifiers) *modifiers = mTabModifiers;
    }
    return hit == kCPChooseOK || hit == kCPChooseList;
}

bool CPChooseItemDialog::ChooseItems(signed char selectionMode, unsigned char* key, short* modifiers, Point* where) {
    mLeftByTab = false;
    mTabModifiers = 0;
    if (!GetListItem()) return false;
    GetListItem()->SetSelectionMode(selectionMode);
    return Run(selectionMode, key, modifiers, where);
}

bool CPChooseItemDialog::ChooseItems(signed char selectionMode, Point* where) {
    unsigned char key = 0;
    short modifiers = 0;
    return ChooseItems(selectionMode, &key, &modifiers, where);
}

bool CPChooseItemDialog::ChooseOneItem(short* item, unsigned char* key, short* modifiers, Point* where) {
    CPDialogListItem* list = GetListItem();
    if (!list || !item) return false;
    mLeftByTab = false;
    mTabModifiers = 0;
    constexpr signed char kOnlyOne = -128;
    list->SetSelectionMode(kOnlyOne);
    const short row = ItemToRow(*item);
    list->SelectOneRow(row >= 0 && row < list->GetNbOfRows() ? row : short(-1));
    if (auto* text = dynamic_cast<CPDialogTextListItem*>(list)) text->SetDefaultRow(row);
    mAnswered.clear();
    if (!Run(kOnlyOne, key, modifiers, where)) return false;
    short chosen = 0;
    if (!mAnswered.empty()) chosen = mAnswered.front();
    else if (!list->GetFirstSelectedRow(&chosen)) return false;
    *item = RowToItem(chosen);
    return true;
}

bool CPChooseItemDialog::ChooseOneItem(short* item, Point* where) {
    unsigned char key = 0;
    short modifiers = 0;
    return ChooseOneItem(item, &key, &modifiers, where);
}

bool CPChooseItemDialog::ChooseItems(CPArray_T<short>& items, signed char selectionMode, bool all,
                                     unsigned char* key, short* modifiers, Point* where) {
    CPDialogListItem* list = GetListItem();
    if (!list) return false;
    list->ClearSelection();
    const uint32_t count = items.GetNumItems();
    if (count > 0) {
        if (all && count == uint32_t(list->GetNbOfRows())) {
            list->SelectAll();
        } else {
            for (uint32_t n = 1; n <= count; ++n) {
                short item = 0;
                items.GetArrayItem(n, item);
                const short row = ItemToRow(item);
                if (row >= 0 && row < list->GetNbOfRows()) list->SelectRow(row, true);
            }
        }
    }
    if (!ChooseItems(selectionMode, key, modifiers, where)) return false;
    items.Clear();
    for (short row = 0; row < list->GetNbOfRows(); ++row)
        if (list->IsSelected(row)) items.AddItem(RowToItem(row));
    return true;
}

bool CPChooseItemDialog::ChooseItems(CPArray_T<short>& items, signed char selectionMode, bool all, Point* where) {
    unsigned char key = 0;
    short modifiers = 0;
    return ChooseItems(items, selectionMode, all, &key, &modifiers, where);
}

bool CPChooseItemDialog::ChooseItems(Handle* items, signed char selectionMode, bool all, unsigned char* key,
                                     short* modifiers, Point* where) {
    CPDialogListItem* list = GetListItem();
    if (!list || !items) return false;
    // A 16-bit count, then the items; a count past what the handle holds is cut to it.
    CPArray_T<short> chosen;
    if (*items) {
        const size_t size = PlatformGetHandleSize(*items);
        short count = 0;
        if (size >= sizeof count) std::memcpy(&count, **items, sizeof count);
        const size_t held = (size - std::min(size, sizeof count)) / sizeof(short);
        for (size_t n = 0; count > 0 && n < std::min(size_t(count), held); ++n) {
            short item = 0;
            std::memcpy(&item, **items + sizeof count + n * sizeof item, sizeof item);
            chosen.AddItem(item);
        }
    }
    if (!ChooseItems(chosen, selectionMode, all, key, modifiers, where)) return false;
    const size_t room = sizeof(short) * (size_t(list->GetNbOfRows()) + 1);
    if (!*items) *items = PlatformNewHandle(room);
    if (!*items || !PlatformSetHandleSize(*items, room)) throw CPException(kMemFullErr);
    const short count = short(chosen.GetNumItems());
    std::memcpy(**items, &count, sizeof count);
    for (short n = 0; n < count; ++n) {
        short item = 0;
        chosen.GetArrayItem(uint32_t(n + 1), item);
        std::memcpy(**items + sizeof count + size_t(n) * sizeof item, &item, sizeof item);
    }
    return true;
}

bool CPChooseItemDialog::ChooseItems(Handle* items, signed char selectionMode, bool all, Point* where) {
    unsigned char key = 0;
    short modifiers = 0;
    return ChooseItems(items, selectionMode, all, &key, &modifiers, where);
}

// ---------------------------------------------------------------------------------
// Text lists and months

CPChooseItemListDialog::CPChooseItemListDialog(const unsigned char* prompt, const unsigned char* buttonTitle,
                                               bool editable)
    : CPChooseItemDialog(prompt, buttonTitle, editable), mTextList(this, kCPChooseList, 0, 12) {
    SetListItem(&mTextList);
}

std::string CPChooseItemListDialog::RowText(short row) {
    unsigned char text[256] = {0};
    mTextList.GetStringRow(row, text);
    return CPDialogPString(text);
}

CPChooseMonthDialog::CPChooseMonthDialog(const unsigned char* prompt, const unsigned char* buttonTitle)
    : CPChooseItemListDialog(prompt, buttonTitle, false) {
    for (int16_t month = 1; month <= 12; ++month) {
        unsigned char name[256] = {0};
        CPGetMonthName(month, name);
        mTextList.AddStringRow(name, false);
    }
}

bool CPChooseMonthDialog::ChooseMonths(bool months[12], signed char selectionMode, bool keepAll, unsigned char* key,
                                       short* modifiers, Point* where) {
    bool every = true;
    for (short m = 0; m < 12; ++m) {
        mTextList.SelectRow(m, months[m]);
        every = every && months[m];
    }
    // A whole year is offered as no choice.
    if (every && !keepAll) mTextList.ClearSelection();
    if (!ChooseItems(selectionMode, key, modifiers, where)) return false;
    for (short m = 0; m < 12; ++m) months[m] = mTextList.IsSelected(m);
    return true;
}

// ---------------------------------------------------------------------------------
// Records of a record set

CPChooseResourceSetDialog::CPChooseResourceSetDialog(const unsigned char* prompt, const unsigned char* buttonTitle,
                                                     CPResourceSet* set, bool withNone, const unsigned char* noneText,
                                                     bool editable)
    : CPChooseItemDialog(prompt, buttonTitle, editable), mSet(set),
      mRecords(this, set, withNone, noneText, kCPChooseList, true) {
    SetListItem(&mRecords);
}

std::string CPChooseResourceSetDialog::RowText(short row) {
    unsigned char text[256] = {0};
    mRecords.GetStringRow(row, text);
    return CPDialogPString(text);
}

short CPChooseResourceSetDialog::ItemToRow(short id) {
    // No record, or one the set no longer holds, starts on the first row.
    const short row = mRecords.RecordRow(id);
    return row < 0 ? short(0) : row;
}

short CPChooseResourceSetDialog::RowToItem(short row) {
    if (row < 0 || row >= mRecords.GetNbOfRows()) return 0;
    return mRecords.RowRecord(row);
}

bool CPChooseResourceSetDialog::CanAddItem() { return mSet && mSet->CanAddResource(); }

// The set broadcasts each change: the list follows it, a new record selected.
void CPChooseResourceSetDialog::AddItem() {
    unsigned char name[256] = {0};
    mSet->GetNewResourceName(name);
    short id = 0;
    mSet->AddNewResource(&id, name, nullptr);
}

bool CPChooseResourceSetDialog::CanModifyItem(short row) { return RowToItem(row) != 0; }

void CPChooseResourceSetDialog::ModifyItem(short row) {
    const short id = RowToItem(row);
    if (id == 0) return;
    unsigned char name[256] = {0};
    mSet->GetResourceName(id, name);
    // A new name may move the record in the set's order: its row stays selected.
    if (mSet->ModifyResource(id, name, nullptr)) {
        const short moved = mRecords.RecordRow(id);
        if (moved >= 0) mRecords.SelectOneRow(moved);
    }
}

bool CPChooseResourceSetDialog::CanDuplicateItem(short row) { return RowToItem(row) != 0 && mSet->CanAddResource(); }

void CPChooseResourceSetDialog::DuplicateItem(short row) {
    const short id = RowToItem(row);
    if (id == 0) return;
    unsigned char name[256] = {0};
    mSet->GetResourceName(id, name);
    short created = 0;
    mSet->DuplicateResource(id, name, true, &created, nullptr);
}

bool CPChooseResourceSetDialog::CanDeleteItem(short row) {
    const short id = RowToItem(row);
    return id != 0 && mSet->CanRemoveResource(id);
}

void CPChooseResourceSetDialog::DeleteItem(short row) {
    const short id = RowToItem(row);
    if (id == 0) return;
    // The record's own position: with the none row, the row is one past it.
    mSet->RemoveResource(id, mSet->GetResourceIndex(id));
    // Nothing stays selected: the next edit acts on a row the user picks.
    mRecords.ClearSelection();
}
