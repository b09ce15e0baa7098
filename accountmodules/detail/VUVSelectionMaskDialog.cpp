#include "accountmodules/detail/VUVSelectionMaskDialog.h"

#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "records/VUVUserServices.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialogTextDateItem.h"
#include "ui/CPFormulaChoosers.h"
#include "ui/CPLocalMenus.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kMonthsMenu = 14;
constexpr short kRowHeight = 18;
constexpr short kSummaryLeft = 100;
constexpr short kSummaryMargin = 116;
constexpr unsigned char kStoredSeparator = 0xC2;
constexpr unsigned char kVariableOpen = 0xC7, kVariableClose = 0xC8;

void Copy(const unsigned char* from, unsigned char* to, short capacity) {
    const short n = std::min<short>(from ? from[0] : 0, capacity);
    to[0] = uint8_t(n);
    if (n) std::memcpy(to + 1, from + 1, size_t(n));
}

void Append(unsigned char* text, const std::string& more) {
    for (char c : more) {
        if (text[0] == 255) return;
        text[++text[0]] = uint8_t(c);
    }
}

std::string Bytes(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

short Decimals() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetDecimals() : 2;
}

bool Thousands() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetThousands() : true;
}

Point* ChooserPosition() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetEnumerationPos() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------
// The list

VUVSelectionListItem::VUVSelectionListItem(VUVSelectionMaskDialog* dialog, short item)
    : CPDialogTextListItem(dialog, item), mOwner(dialog) {
    SetCellHeight(kRowHeight);
    SetSelectionMode(kPlatformListOnlyOne);
}

void VUVSelectionListItem::HandleKeyDown(unsigned char key, short modifiers) {
    // Delete clears the row's condition, never removes the row.
    if (key == kPlatformBackspaceChar) {
        mClearAsked = true;
        return;
    }
    CPDialogTextListItem::HandleKeyDown(key, modifiers);
}

bool VUVSelectionListItem::DoubleClick(short) {
    mOwner->SetDoubleClick(true);
    return false;
}

void VUVSelectionListItem::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    Rect rr = *r;
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(rr);
    if (selected) HiliteLine(row, &rr);
    VUVSelectionMaskItem* item = mOwner->GetRow(row);
    if (!item) return;
    unsigned char heading[256], summary[256];
    item->GetRubriqueStr(heading);
    const short width = short(rr.right - rr.left);
    item->GetSelectionStr(summary, short(width - kSummaryMargin));
    const short baseline = short(rr.top + 2 + mEnv->CurrentFontAscent());
    mEnv->SetTextStyle(mFont, mSize, item->GetStyle(), kPlatformSrcOr);
    mEnv->SetForeColor(selected ? kCPWhiteColor : summary[0] == 0 ? k3DDarkSideColor : kCPBlackColor);
    mEnv->TruncString(heading, short(kSummaryLeft - 6), false, true);
    mEnv->DrawLeftString(short(rr.left + 3), baseline, heading);
    mEnv->SetTextStyle(mFont, mSize, 0, kPlatformSrcOr);
    mEnv->SetForeColor(selected ? kCPWhiteColor : kCPBlackColor);
    mEnv->TruncString(summary, short(width - kSummaryMargin), false, true);
    mEnv->DrawLeftString(short(rr.left + kSummaryLeft), baseline, summary);
    mEnv->SetForeColor(kCPBlackColor);
}

// ---------------------------------------------------------------------------------
// The dialog

VUVSelectionMaskDialog::VUVSelectionMaskDialog(CPResourceSet& selections, bool rename, Point* position)
    : CPDialog(kSelMaskDialogId, CPUpdateFilter),
      mSelections(selections),
      mList(this, kSelMaskList),
      mPopUp(this, kSelMaskPopUp, &selections, kSelMaskSelectionsMenu, 0, false, false, false, false, false),
      mPosition(position),
      mRename(rename) {
    // The template already places every family's controls in the editing area, where
    // only the selected row's show.
    ShowHideItems(8, 39, false);
    ShowHideItem(kSelMaskSave, !rename);
    ShowHideItem(kSelMaskRename, rename);
    mPopUp.CPDialogPopUpItem::SetValue(kSelMaskEntryEmpty);
}

VUVSelectionMaskDialog::~VUVSelectionMaskDialog() {
    // Rows take themselves out of the table as they go.
    while (mRowCount > 0) delete mRows[mRowCount - 1];
}

short VUVSelectionMaskDialog::AddRow(VUVSelectionMaskItem* row) {
    if (mRowCount >= kMaxRows) return -1;
    mRows[mRowCount] = row;
    unsigned char heading[256];
    row->GetRubriqueStr(heading);
    mList.AddStringRow(heading, false);
    return mRowCount++;
}

void VUVSelectionMaskDialog::RemoveRow(VUVSelectionMaskItem* row) {
    for (short n = 0; n < mRowCount; ++n) {
        if (mRows[n] != row) continue;
        std::copy(mRows + n + 1, mRows + mRowCount, mRows + n);
        mRows[--mRowCount] = nullptr;
        mList.RemoveRow(n);
        return;
    }
}

VUVSelectionMaskItem* VUVSelectionMaskDialog::GetRow(short row) const {
    return row >= 0 && row < mRowCount ? mRows[row] : nullptr;
}

short VUVSelectionMaskDialog::GetSelectedRow() {
    short row = -1;
    return mList.GetFirstSelectedRow(&row) ? row : short(-1);
}

void VUVSelectionMaskDialog::SelectRow(short row) {
    mList.SelectOneRow(row);
    mList.ShowSelection();
}

void VUVSelectionMaskDialog::RefreshCell(short row) {
    VUVSelectionMaskItem* item = GetRow(row);
    if (!item) return;
    // The row's text is what a screen reader reads: heading then summary.
    unsigned char text[256], summary[256];
    item->GetRubriqueStr(text);
    item->GetSelectionStr(summary, 32000);
    if (summary[0]) {
        Append(text, " : ");
        Append(text, Bytes(summary));
    }
    mList.SetStringRow(row, text);
    mList.RefreshCell(row);
}

void VUVSelectionMaskDialog::RefreshCells() {
    for (short n = 0; n < mRowCount; ++n) RefreshCell(n);
}

void VUVSelectionMaskDialog::InvalDetailRect(CPGraphicEnv* env) {
    Rect r{};
    GetItemRect(kSelMaskFrame, &r);
    if (env) env->EraseRect(r);
    Draw();
}

void VUVSelectionMaskDialog::ClearRows() {
    for (short n = 0; n < mRowCount; ++n) mRows[n]->Clear();
    RefreshCells();
}

void VUVSelectionMaskDialog::SetPopUpEntry(short entry) {
    mPopUp.CPDialogPopUpItem::SetValue(entry);
    mPopUp.SetDirty(false);
}

// ---------------------------------------------------------------------------------
// Rows

VUVSelectionMaskItem::VUVSelectionMaskItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : mDialog(dialog) {
    CPString(listId, index).GetString(mRubrique);
    mRow = dialog->AddRow(this);
}

VUVSelectionMaskItem::~VUVSelectionMaskItem() {
    mDialog->RemoveRow(this);
}

void VUVSelectionMaskItem::GetRubriqueStr(unsigned char* text) {
    Copy(mRubrique, text, 255);
}

void VUVSelectionMaskItem::GetSelectionStr(unsigned char* text, short) {
    text[0] = 0;
}

void VUVSelectionMaskItem::SetItemText(short item, const unsigned char* text) {
    PlatformSetDialogItemText(mDialog->GetDialog(), item, Bytes(text));
}

bool VUVSelectionMaskItem::HandleItemAction(short item) {
    return mDialog->HandleDefaultAction(item);
}

short VUVSelectionMaskItem::HandleItemsAction() {
    ShowItems(true);
    BuildControls();
    LoadControls();
    mDialog->SetFocusItem(kSelMaskList);
    short item = 0;
    for (;;) {
        const short result = HandleItemsAction(&item);
        if (result == 1) {
            LoadControls();
        } else {
            ReadControls();
            mDialog->RefreshCell(mRow);
        }
        AfterTurn(result);
        if (result == 0) break;
    }
    DestroyControls();
    ShowItems(false);
    return item;
}

short VUVSelectionMaskItem::HandleItemsAction(short* item) {
    UpdateItems();
    if (mDialog->DoubleClickAsked()) {
        DoubleClick();
        mDialog->SetDoubleClick(false);
    }
    VUVSelectionListItem& list = mDialog->GetList();
    list.ResetClear();
    for (;;) {
        *item = mDialog->WaitForAction();
        switch (*item) {
        case kSelMaskOK:
            if (mDialog->IsValidDialog()) return 0;
            continue;
        case kSelMaskCancel:
        case kSelMaskSave:
        case kSelMaskRename:
        case kSelMaskClearAll:
            return 0;
        case kSelMaskList: {
            if (list.ClearAsked()) {
                list.ResetClear();
                Clear();
                mDialog->RefreshCell(mRow);
                return 1;
            }
            mDialog->HandleDefaultAction(kSelMaskList);
            if (mDialog->DoubleClickAsked()) {
                DoubleClick();
                mDialog->SetDoubleClick(false);
            }
            const short now = mDialog->GetSelectedRow();
            if (now < 0) {
                mDialog->SelectRow(mRow);
            } else if (now != mRow) {
                // Another row is edited only once this one's fields are valid.
                if (mDialog->IsValidDialog()) return 0;
                mDialog->SelectRow(mRow);
            }
            continue;
        }
        case kSelMaskPopUp: {
            const short before = mDialog->GetPopUpEntry();
            mDialog->HandleDefaultAction(kSelMaskPopUp);
            if (mDialog->GetPopUpEntry() != before) return 0;
            continue;
        }
        default:
            if (*item <= 0) continue;
            // Editing a criterion makes the search the user's own again.
            mDialog->SetPopUpEntry(kSelMaskEntryCustom);
            if (HandleItemAction(*item)) return 0;
            mDialog->RefreshCell(mRow);
            return 2;
        }
    }
}

// ---- limits

VUVSelMaskLimitItem::VUVSelMaskLimitItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu)
    : VUVSelectionMaskItem(dialog, listId, index), mKindMenu(kindMenu) {}

VUVSelMaskLimitItem::~VUVSelMaskLimitItem() = default;

void VUVSelMaskLimitItem::Summary(unsigned char* text) {
    text[0] = 0;
    if (mKind <= 1) return;
    const bool two = mKind == 4 || mKind == 5;
    CPString(kSelMaskStrings, two ? kSelMaskTwoValuesIndex : kSelMaskOneValueIndex).GetString(text);
    unsigned char kind[256] = {0}, value[256] = {0};
    gGetLocalMenuDefaultItem(mKindMenu, mKind, kind);
    CPStrInsertVar(text, 1, kind);
    ValueText(0, value);
    CPStrInsertVar(text, 2, value);
    if (two) {
        ValueText(1, value);
        CPStrInsertVar(text, 3, value);
    }
}

void VUVSelMaskLimitItem::GetSelectionStr(unsigned char* text, short) {
    Summary(text);
}

void VUVSelMaskLimitItem::UpdateItems() {
    const VUVSelMaskLimitItems& items = Items();
    const short kind = mKindCombo ? mKindCombo->GetValue() : mKind;
    const bool one = kind >= 2, two = kind == 4 || kind == 5;
    mDialog->SetItemEnable(items.first, one);
    mDialog->ShowHideItem(items.between, two);
    mDialog->ShowHideItem(items.second, two);
    mDialog->ShowHideItem(items.secondLabel, two);
    mDialog->SetItemEnable(items.second, two);
}

void VUVSelMaskLimitItem::Clear() {
    mKind = 1;
    ClearValues();
}

void VUVSelMaskLimitItem::DoubleClick() {
    if (mKind <= 1 && mKindCombo) mKindCombo->Select();
    else if (mFirst) mFirst->SelectAllText();
}

void VUVSelMaskLimitItem::HandleAction(short result) {
    if (!mKindCombo) return;
    if (result == 1) {
        mKindCombo->SetValue(1);
    } else {
        const short kind = mKindCombo->GetValue();
        if (kind >= 1) mKind = kind;
        mDialog->RefreshCell(mRow);
    }
}

void VUVSelMaskLimitItem::ShowHeading() {
    SetItemText(Items().heading, mRubrique);
}

void VUVSelMaskLimitItem::ShowItems(bool show) {
    const VUVSelMaskLimitItems& items = Items();
    for (short item : {items.heading, items.kindText, items.kindPopUp, items.first, items.firstLabel, items.between,
                       items.second, items.secondLabel})
        if (item > 0) mDialog->ShowHideItem(item, show);
}

void VUVSelMaskLimitItem::BuildControls() {
    const VUVSelMaskLimitItems& items = Items();
    ShowHeading();
    SetItemText(items.between, CPString(BetweenList(), BetweenIndex()));
    mKindCombo = std::make_unique<CPDialogComboItem>(mDialog, items.kindText, items.kindPopUp, mKindMenu, mKind,
                                                     &mChooser, false);
    mFirst.reset(MakeValueItem(items.first, 0));
    mSecond.reset(MakeValueItem(items.second, 1));
}

void VUVSelMaskLimitItem::LoadControls() {
    if (mKindCombo) mKindCombo->SetValue(mKind);
    if (mFirst) LoadValue(*mFirst, 0);
    if (mSecond) LoadValue(*mSecond, 1);
    UpdateItems();
}

void VUVSelMaskLimitItem::ReadControls() {
    if (mKindCombo && mKindCombo->GetValue() >= 1) mKind = mKindCombo->GetValue();
    if (mFirst) ReadValue(*mFirst, 0);
    if (mSecond) ReadValue(*mSecond, 1);
}

void VUVSelMaskLimitItem::DestroyControls() {
    mFirst.reset();
    mSecond.reset();
    mKindCombo.reset();
}

// Texts

VUVSelMaskTextLimitItem::VUVSelMaskTextLimitItem(VUVSelectionMaskDialog* dialog, short listId, short index,
                                                 short kindMenu, short capacity)
    : VUVSelMaskLimitItem(dialog, listId, index, kindMenu), mCapacity(capacity) {}

void VUVSelMaskTextLimitItem::SetTexts(short kind, const unsigned char* first, const unsigned char* second) {
    Clear();
    mKind = kind < 1 || kind > 7 ? 1 : kind;
    if (mKind > 1) Copy(first, mTexts[0], mCapacity);
    if (mKind == 4 || mKind == 5) Copy(second, mTexts[1], mCapacity);
}

void VUVSelMaskTextLimitItem::GetTexts(short* kind, unsigned char* first, unsigned char* second) {
    *kind = mKind;
    Copy(mTexts[0], first, mCapacity);
    Copy(mTexts[1], second, mCapacity);
}

CPDialogTextItem* VUVSelMaskTextLimitItem::MakeValueItem(short item, short) {
    return new CPDialogTextItem(mDialog, item, nullptr, false, mCapacity);
}

void VUVSelMaskTextLimitItem::LoadValue(CPDialogTextItem& field, short n) {
    field.SetText(mTexts[n]);
}

void VUVSelMaskTextLimitItem::ReadValue(CPDialogTextItem& field, short n) {
    unsigned char text[256];
    field.GetText(text);
    Copy(text, mTexts[n], mCapacity);
}

void VUVSelMaskTextLimitItem::ValueText(short n, unsigned char* text) {
    Copy(mTexts[n], text, 255);
}

void VUVSelMaskTextLimitItem::ClearValues() {
    mTexts[0][0] = mTexts[1][0] = 0;
}

VUVSelMaskDateItem::VUVSelMaskDateItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu)
    : VUVSelMaskTextLimitItem(dialog, listId, index, kindMenu, 31) {}

CPDialogTextItem* VUVSelMaskDateItem::MakeValueItem(short item, short) {
    return new CPDialogTextDateItem(mDialog, item, mCapacity);
}

VUVSelMaskNoPieceItem::VUVSelMaskNoPieceItem(VUVSelectionMaskDialog* dialog, short listId, short index,
                                             short kindMenu)
    : VUVSelMaskTextLimitItem(dialog, listId, index, kindMenu, 12) {}

VUVSelMaskNoChequeItem::VUVSelMaskNoChequeItem(VUVSelectionMaskDialog* dialog, short listId, short index,
                                               short kindMenu)
    : VUVSelMaskTextLimitItem(dialog, listId, index, kindMenu, 7) {}

VUVSelMaskReleveItem::VUVSelMaskReleveItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu)
    : VUVSelMaskTextLimitItem(dialog, listId, index, kindMenu, 5) {}

// Integers

VUVSelMaskLongItem::VUVSelMaskLongItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu)
    : VUVSelMaskLimitItem(dialog, listId, index, kindMenu) {}

void VUVSelMaskLongItem::SetLong(short kind, long first, long second) {
    mKind = kind < 1 || kind > 7 ? 1 : kind;
    mValues[0] = first, mValues[1] = second;
}

void VUVSelMaskLongItem::GetLong(short* kind, long* first, long* second) {
    *kind = mKind, *first = mValues[0], *second = mValues[1];
}

void VUVSelMaskLongItem::GetLong(short* kind, short* first, short* second) {
    *kind = mKind, *first = short(mValues[0]), *second = short(mValues[1]);
}

CPDialogTextItem* VUVSelMaskLongItem::MakeValueItem(short item, short n) {
    return new CPDialogLongTextItem(mDialog, item, mValues[n], false);
}

void VUVSelMaskLongItem::LoadValue(CPDialogTextItem& field, short n) {
    static_cast<CPDialogLongTextItem&>(field).SetLong(mValues[n]);
}

void VUVSelMaskLongItem::ReadValue(CPDialogTextItem& field, short n) {
    mValues[n] = static_cast<CPDialogLongTextItem&>(field).GetLong();
}

void VUVSelMaskLongItem::ValueText(short n, unsigned char* text) {
    MacNumToStr(double(mValues[n]), text, 0, Thousands());
}

// Amounts

VUVSelMaskMontantItem::VUVSelMaskMontantItem(VUVSelectionMaskDialog* dialog, short listId, short index,
                                             short kindMenu)
    : VUVSelMaskLimitItem(dialog, listId, index, kindMenu) {}

void VUVSelMaskMontantItem::SetMontant(short kind, double first, double second) {
    mKind = kind < 1 || kind > 7 ? 1 : kind;
    mValues[0] = first, mValues[1] = second;
}

void VUVSelMaskMontantItem::GetMontant(short* kind, double* first, double* second) {
    *kind = mKind, *first = mValues[0], *second = mValues[1];
}

CPDialogTextItem* VUVSelMaskMontantItem::MakeValueItem(short item, short n) {
    return new CPDialogNumTextItem(mDialog, item, mValues[n], Decimals(), Thousands(), false);
}

void VUVSelMaskMontantItem::LoadValue(CPDialogTextItem& field, short n) {
    static_cast<CPDialogNumTextItem&>(field).SetNum(mValues[n]);
}

void VUVSelMaskMontantItem::ReadValue(CPDialogTextItem& field, short n) {
    mValues[n] = static_cast<CPDialogNumTextItem&>(field).GetNum();
}

void VUVSelMaskMontantItem::ValueText(short n, unsigned char* text) {
    MacNumToStr(mValues[n], text, Decimals(), Thousands());
}

// Amounts with a direction

VUVSelMaskDepRecItem::VUVSelMaskDepRecItem(VUVSelectionMaskDialog* dialog, short kindMenu)
    : VUVSelMaskMontantItem(dialog, kSelMaskStatusStrings, 1, kindMenu) {}

VUVSelMaskDepRecItem::~VUVSelMaskDepRecItem() = default;

void VUVSelMaskDepRecItem::GetRubriqueStr(unsigned char* text) {
    const short index = mDirection == 2 ? 4 : mDirection == 3 ? 7 : 1;
    CPString(kSelMaskStatusStrings, index).GetString(text);
}

void VUVSelMaskDepRecTvaItem::GetRubriqueStr(unsigned char* text) {
    unsigned char heading[256];
    VUVSelMaskDepRecItem::GetRubriqueStr(heading);
    CPString(kSelMaskGroupStrings, kSelMaskVatAmountIndex).GetString(text);
    CPStrInsertVar(text, 1, heading);
}

void VUVSelMaskDepRecItem::GetSelectionStr(unsigned char* text, short) {
    Summary(text);
}

void VUVSelMaskDepRecItem::Clear() {
    VUVSelMaskMontantItem::Clear();
    mDirection = 1;
}

void VUVSelMaskDepRecItem::DoubleClick() {
    if (mDirectionCombo) mDirectionCombo->Select();
}

void VUVSelMaskDepRecItem::SetMontant(short direction, short kind, double min, double max) {
    mDirection = direction < 1 || direction > 3 ? 1 : direction;
    mKind = kind < 1 || kind > 7 ? 1 : kind;
    mValues[0] = mValues[1] = 0;
    if (mKind <= 1) return;
    const bool two = mKind == 4 || mKind == 5, expenses = mDirection == 2;
    // Expenses are shown as magnitudes, the range's ends swapped.
    if (expenses) {
        mValues[0] = two ? -max : -min;
        if (two) mValues[1] = -min;
    } else {
        mValues[0] = min;
        if (two) mValues[1] = max;
    }
    for (double& v : mValues)
        if (v == 0) v = 0; // no negative zero on screen
}

void VUVSelMaskDepRecItem::GetMontant(short* direction, short* kind, double* min, double* max) {
    *direction = mDirection, *kind = mKind;
    const bool two = mKind == 4 || mKind == 5;
    if (mDirection == 2) {
        *min = two ? -mValues[1] : -mValues[0];
        *max = two ? -mValues[0] : 0;
    } else {
        *min = mValues[0];
        *max = two ? mValues[1] : 0;
    }
    if (*min == 0) *min = 0;
    if (*max == 0) *max = 0;
}

void VUVSelMaskDepRecItem::ShowItems(bool show) {
    VUVSelMaskMontantItem::ShowItems(show);
    mDialog->ShowHideItems(24, 25, show);
}

void VUVSelMaskDepRecItem::BuildControls() {
    VUVSelMaskMontantItem::BuildControls();
    mDirectionCombo =
        std::make_unique<CPDialogComboItem>(mDialog, 24, 25, kSelMaskDirectionMenu, mDirection, &mChooser, false);
}

void VUVSelMaskDepRecItem::LoadControls() {
    if (mDirectionCombo) mDirectionCombo->SetValue(mDirection);
    VUVSelMaskMontantItem::LoadControls();
}

void VUVSelMaskDepRecItem::ReadControls() {
    if (mDirectionCombo && mDirectionCombo->GetValue() >= 1) {
        const short direction = mDirectionCombo->GetValue();
        if (direction != mDirection) {
            mDirection = direction;
            // The heading follows the direction.
            unsigned char heading[256];
            GetRubriqueStr(heading);
            Copy(heading, mRubrique, 255);
        }
    }
    VUVSelMaskMontantItem::ReadControls();
}

void VUVSelMaskDepRecItem::DestroyControls() {
    mDirectionCombo.reset();
    VUVSelMaskMontantItem::DestroyControls();
}

// ---- lists

VUVSelMaskListText::VUVSelMaskListText(VUVSelMaskListItem* row, CPDialog* dialog, short item)
    : CPDialogTextItem(dialog, item), mRow(row) {}

bool VUVSelMaskListText::CharFilter(short modifiers, unsigned char* key) {
    if (*key == kPlatformBackspaceChar) {
        mRow->Clear();
        const unsigned char empty[1] = {0};
        SetText(empty);
        return false;
    }
    if (*key == kPlatformUpArrowChar || *key == kPlatformDownArrowChar) return false;
    if (*key == kPlatformLeftArrowChar || *key == kPlatformRightArrowChar) return true;
    mRow->ChooseItems(*key, modifiers);
    return false;
}

bool VUVSelMaskListText::HandleMouseDown() {
    SelectAllText();
    return false;
}

VUVSelMaskListItem::~VUVSelMaskListItem() = default;

void VUVSelMaskListItem::DoubleClick() {
    if (ChooseItems(0, 0)) mDialog->SetPopUpEntry(kSelMaskEntryCustom);
}

bool VUVSelMaskListItem::HandleItemAction(short item) {
    if (item == 23) {
        ChooseItems(0, 0);
        return false;
    }
    return VUVSelectionMaskItem::HandleItemAction(item);
}

void VUVSelMaskListItem::GetSelectionStr(unsigned char* text, short width) {
    text[0] = 0;
    std::vector<std::string> names = Names();
    if (names.empty()) return;
    CPGraphicEnv* env = mDialog->GetGraphicContext();
    // Too wide: every name is cut, to one less than the longest of the last try.
    for (size_t longest = 255;;) {
        text[0] = 0;
        size_t next = 0;
        for (size_t n = 0; n < names.size(); ++n) {
            const std::string name = names[n].substr(0, longest);
            next = std::max(next, name.size());
            if (n) Append(text, ",");
            Append(text, name);
        }
        if (!env || env->GetStringWidth(text) <= width || next == 0) return;
        longest = next - 1;
        if (longest == 0) return;
    }
}

void VUVSelMaskListItem::ChoiceMade() {
    LoadControls();
    if (mText) mText->SelectAllText();
    mDialog->RefreshCell(mRow);
}

void VUVSelMaskListItem::ShowItems(bool show) {
    mDialog->ShowHideItems(21, 23, show);
}

void VUVSelMaskListItem::BuildControls() {
    SetItemText(21, mRubrique);
    mText = std::make_unique<VUVSelMaskListText>(this, mDialog, 22);
}

void VUVSelMaskListItem::LoadControls() {
    unsigned char text[256];
    GetSelectionStr(text, 32000);
    if (mText) mText->SetText(text);
}

VUVSelMaskResItem::VUVSelMaskResItem(VUVSelectionMaskDialog* dialog, short listId, short index, CPResourceSet* set)
    : VUVSelMaskListItem(dialog, listId, index), mSet(set) {}

void VUVSelMaskResItem::SetSelection(char** ids) {
    Clear();
    if (!ids || CPGetHandleSize(ids) < 2) return;
    int16_t count = 0;
    std::memcpy(&count, *ids, 2);
    const size_t held = (CPGetHandleSize(ids) - 2) / 2;
    for (size_t n = 0; n < size_t(std::max<int16_t>(count, 0)) && n < held; ++n) {
        short id = 0;
        std::memcpy(&id, *ids + 2 + 2 * n, 2);
        mIds.push_back(id);
    }
}

void VUVSelMaskResItem::GetSelection(char*** ids) {
    const int16_t count = int16_t(mIds.size());
    const size_t size = 2 + 2 * mIds.size();
    if (!*ids) *ids = CPNewHandle(size);
    else CPSetHandleSize(*ids, size);
    std::memcpy(**ids, &count, 2);
    if (count) std::memcpy(**ids + 2, mIds.data(), 2 * mIds.size());
}

bool VUVSelMaskResItem::ChooseItems(unsigned char key, short modifiers) {
    if (!mSet) return false;
    unsigned char title[256];
    mSet->GetResourceSetName(title);
    CPChooseResourceSetDialog chooser(title, nullptr, mSet, true, nullptr, false);
    CPArray_T<short> chosen;
    for (short id : mIds) chosen.AddItem(id);
    unsigned char typed = key;
    short mods = modifiers;
    if (!chooser.ChooseItems(chosen, 0, true, key ? &typed : nullptr, &mods, ChooserPosition())) return false;
    mIds.clear();
    for (uint32_t n = 1; n <= chosen.GetNumItems(); ++n) {
        short id = 0;
        chosen.GetArrayItem(n, id);
        mIds.push_back(id);
    }
    // Every record and none: no condition.
    if (short(mIds.size()) > mSet->GetResourcesCount()) mIds.clear();
    ChoiceMade();
    return true;
}

std::vector<std::string> VUVSelMaskResItem::Names() {
    std::vector<std::string> names;
    for (short id : mIds) {
        unsigned char name[256] = {0};
        if (id == 0 && mSet) mSet->GetUndefinedName(name);
        else if (mSet && mSet->ResourceExists(id)) mSet->GetResourceName(id, name);
        else CPStrCopy(reinterpret_cast<const unsigned char*>("\001?"), name);
        names.push_back(Bytes(name));
    }
    return names;
}

VUVSelMaskMonthItem::VUVSelMaskMonthItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelMaskListItem(dialog, listId, index) {
    Clear();
}

void VUVSelMaskMonthItem::Clear() {
    std::fill(std::begin(mMonths), std::end(mMonths), true);
}

void VUVSelMaskMonthItem::SetMonths(unsigned char* months) {
    for (int m = 0; m < 12; ++m) mMonths[m] = months[m] != 0;
}

void VUVSelMaskMonthItem::SetMonths(bool* months) {
    std::copy(months, months + 12, mMonths);
}

void VUVSelMaskMonthItem::GetMonths(unsigned char* months) {
    for (int m = 0; m < 12; ++m) months[m] = mMonths[m] ? 1 : 0;
}

void VUVSelMaskMonthItem::GetMonths(bool* months) {
    std::copy(mMonths, mMonths + 12, months);
}

bool VUVSelMaskMonthItem::ChooseItems(unsigned char key, short modifiers) {
    CPChooseMonthDialog chooser(CPString(kSelMaskAmountStrings, kSelMaskMonthTitleIndex), nullptr);
    bool months[12];
    std::copy(mMonths, mMonths + 12, months);
    unsigned char typed = key;
    short mods = modifiers;
    if (!chooser.ChooseMonths(months, 0, false, key ? &typed : nullptr, &mods, ChooserPosition())) return false;
    std::copy(months, months + 12, mMonths);
    ChoiceMade();
    return true;
}

std::vector<std::string> VUVSelMaskMonthItem::Names() {
    if (std::all_of(std::begin(mMonths), std::end(mMonths), [](bool m) { return m; })) return {};
    std::vector<std::string> names;
    for (short m = 0; m < 12; ++m) {
        if (!mMonths[m]) continue;
        unsigned char name[256] = {0};
        gGetLocalMenuDefaultItem(kMonthsMenu, short(m + 1), name);
        names.push_back(Bytes(name));
    }
    return names;
}

// ---- states

VUVSelMaskStateItem::VUVSelMaskStateItem(VUVSelectionMaskDialog* dialog, short listId, short index, short boxes,
                                         const short labels[][2])
    : VUVSelectionMaskItem(dialog, listId, index), mBoxes(std::clamp<short>(boxes, 1, 3)) {
    for (short n = 0; n < mBoxes; ++n) CPString(labels[n][0], labels[n][1]).GetString(mLabels[n]);
}

VUVSelMaskStateItem::~VUVSelMaskStateItem() = default;

void VUVSelMaskStateItem::GetSelectionStr(unsigned char* text, short) {
    text[0] = 0;
    const short ticked = short(std::count(mStates, mStates + mBoxes, true));
    if (ticked == mBoxes) return;
    if (ticked == 0) {
        Append(text, "-");
        return;
    }
    for (short n = 0; n < mBoxes; ++n) {
        if (!mStates[n]) continue;
        if (text[0]) Append(text, ", ");
        Append(text, Bytes(mLabels[n]));
    }
}

void VUVSelMaskStateItem::Clear() {
    std::fill(std::begin(mStates), std::end(mStates), true);
}

void VUVSelMaskStateItem::SetState(bool a, bool b, bool c) {
    const bool values[3] = {a, b, c};
    for (short n = 0; n < 3; ++n) mStates[n] = n < mBoxes ? values[n] : true;
}

bool VUVSelMaskStateItem::GetState(bool* a, bool* b, bool* c) {
    *a = mStates[0], *b = mStates[1], *c = mStates[2];
    return std::count(mStates, mStates + mBoxes, false) > 0;
}

bool VUVSelMaskStateItem::GetState(unsigned char* a, unsigned char* b, unsigned char* c) {
    bool x, y, z;
    const bool some = GetState(&x, &y, &z);
    *a = x, *b = y, *c = z;
    return some;
}

void VUVSelMaskStateItem::ShowItems(bool show) {
    for (short n = 0; n < 3; ++n) mDialog->ShowHideItem(short(37 + n), show && n < mBoxes);
}

void VUVSelMaskStateItem::BuildControls() {
    for (short n = 0; n < mBoxes; ++n) {
        mChecks[n] = std::make_unique<CPDialogCheckBox>(mDialog, short(37 + n), mStates[n]);
        mChecks[n]->SetTitle(mLabels[n]);
    }
}

void VUVSelMaskStateItem::LoadControls() {
    for (short n = 0; n < mBoxes; ++n)
        if (mChecks[n]) mChecks[n]->SetValue(mStates[n]);
}

void VUVSelMaskStateItem::ReadControls() {
    for (short n = 0; n < mBoxes; ++n)
        if (mChecks[n]) mStates[n] = mChecks[n]->GetValue();
}

void VUVSelMaskStateItem::DestroyControls() {
    for (auto& check : mChecks) check.reset();
}

namespace {
const short kStatusLabels[3][2] = {{350, 22}, {350, 25}, {350, 28}};
const short kInvoiceLabels[3][2] = {{600, 1}, {600, 9}, {600, 11}};
const short kBoolLabels[2][2] = {{257, 1}, {257, 2}};
} // namespace

VUVSelMaskStatusOpItem::VUVSelMaskStatusOpItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelMaskStateItem(dialog, listId, index, 3, kStatusLabels) {}

VUVSelMaskEtatFactureItem::VUVSelMaskEtatFactureItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelMaskStateItem(dialog, listId, index, 3, kInvoiceLabels) {}

VUVSelMaskBoolItem::VUVSelMaskBoolItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelMaskStateItem(dialog, listId, index, 2, kBoolLabels) {}

// ---- texts

VUVSelMaskReferenceItem::VUVSelMaskReferenceItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelectionMaskItem(dialog, listId, index) {}

VUVSelMaskReferenceItem::~VUVSelMaskReferenceItem() = default;

void VUVSelMaskReferenceItem::GetSelectionStr(unsigned char* text, short) {
    Copy(mText, text, 255);
}

void VUVSelMaskReferenceItem::DoubleClick() {
    if (mField) mField->SelectAllText();
}

void VUVSelMaskReferenceItem::SetReference(unsigned char* text) {
    Copy(text, mText, 255);
}

void VUVSelMaskReferenceItem::GetReference(unsigned char* text) {
    Copy(mText, text, 255);
}

void VUVSelMaskReferenceItem::ShowItems(bool show) {
    mDialog->ShowHideItems(8, 9, show);
}

void VUVSelMaskReferenceItem::BuildControls() {
    SetItemText(8, mRubrique);
    mField = std::make_unique<CPDialogTextItem>(mDialog, 9, nullptr, false, 255);
}

void VUVSelMaskReferenceItem::LoadControls() {
    if (mField) mField->SetText(mText);
}

void VUVSelMaskReferenceItem::ReadControls() {
    if (mField) mField->GetText(mText);
}

VUVSelMaskLibelleItem::VUVSelMaskLibelleItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelMaskReferenceItem(dialog, listId, index) {}

VUVSelMaskLibelleItem::~VUVSelMaskLibelleItem() = default;

unsigned char VUVSelMaskLibelleItem::Separator() const {
    return mOperator == 1 ? '|' : '&';
}

void VUVSelMaskLibelleItem::SwitchSeparators() {
    const unsigned char from = mOperator == 1 ? '&' : '|', to = Separator();
    for (int i = 1; i <= mText[0]; ++i)
        if (mText[i] == from) mText[i] = to;
}

void VUVSelMaskLibelleItem::Clear() {
    mText[0] = 0;
}

void VUVSelMaskLibelleItem::SetLibelle(short, uint8_t listOperator, unsigned char* text) {
    mOperator = listOperator == 0 ? 0 : 1;
    Copy(text, mText, 255);
    for (int i = 1; i <= mText[0]; ++i)
        if (mText[i] == kStoredSeparator) mText[i] = Separator();
}

void VUVSelMaskLibelleItem::GetLibelle(short*, uint8_t* listOperator, unsigned char* text,
                                       CPVariablesProvider& variables) {
    *listOperator = mOperator;
    text[0] = 0;
    for (int i = 1; i <= mText[0]; ++i) {
        const unsigned char c = mText[i];
        if (c == kVariableOpen) {
            int end = i + 1;
            while (end <= mText[0] && mText[end] != kVariableClose) ++end;
            if (end <= mText[0]) {
                unsigned char name[256], value[256] = {0};
                name[0] = uint8_t(end - i - 1);
                std::memcpy(name + 1, mText + i + 1, name[0]);
                if (variables.EvaluateVariable(name, true, value)) {
                    Append(text, Bytes(value));
                    i = end;
                    continue;
                }
            }
        }
        if (text[0] < 255) text[++text[0]] = c == Separator() ? kStoredSeparator : c;
    }
}

bool VUVSelMaskLibelleItem::HandleItemAction(short item) {
    switch (item) {
    case 10: {
        ReadControls();
        mDialog->HandleDefaultAction(10);
        const uint8_t chosen = mMode && mMode->GetValue() == 1 ? 0 : 1;
        if (chosen != mOperator) {
            mOperator = chosen;
            SwitchSeparators();
            LoadControls();
        }
        return false;
    }
    case 11:
        if (mField) {
            const unsigned char separator[2] = {1, Separator()};
            mField->InsertText(separator);
        }
        return false;
    default:
        return VUVSelMaskReferenceItem::HandleItemAction(item);
    }
}

void VUVSelMaskLibelleItem::ShowItems(bool show) {
    mDialog->ShowHideItems(8, 12, show);
}

void VUVSelMaskLibelleItem::BuildControls() {
    VUVSelMaskReferenceItem::BuildControls();
    mMode = std::make_unique<CPDialogPopUpItem>(mDialog, 10, kSelMaskAnyAllMenu, mOperator == 0 ? 1 : 2);
    mVariables = std::make_unique<CPVariablesButtonItem>(mDialog, 12, 9, mDialog->GetVariables(), ChooserPosition());
    mDialog->SetItemEnable(12, mDialog->GetVariables() != nullptr);
}

void VUVSelMaskLibelleItem::LoadControls() {
    VUVSelMaskReferenceItem::LoadControls();
    if (mMode) mMode->SetValue(mOperator == 0 ? 1 : 2);
    CPDialogButton separator(mDialog, 11);
    separator.SetTitle(CPString(kSelMaskStrings, mOperator == 0 ? kSelMaskAllTitleIndex : kSelMaskAnyTitleIndex));
}

void VUVSelMaskLibelleItem::ReadControls() {
    VUVSelMaskReferenceItem::ReadControls();
}

void VUVSelMaskLibelleItem::DestroyControls() {
    mVariables.reset();
    mMode.reset();
    VUVSelMaskReferenceItem::DestroyControls();
}

// ---- the search

VUVSelMaskSearchItem::VUVSelMaskSearchItem(VUVSelectionMaskDialog* dialog, short listId, short index)
    : VUVSelectionMaskItem(dialog, listId, index) {
    mStyle = kItalic;
}

VUVSelMaskSearchItem::~VUVSelMaskSearchItem() = default;

void VUVSelMaskSearchItem::GetSelectionStr(unsigned char* text, short) {
    text[0] = 0;
    gGetLocalMenuDefaultItem(kSelMaskScopeMenu, mScope, text);
    if (mSplit) Append(text, Bytes(CPString(kSelMaskStrings, kSelMaskSplitIndex)));
}

void VUVSelMaskSearchItem::Clear() {
    mScope = 1;
    mSplit = true;
}

void VUVSelMaskSearchItem::DoubleClick() {
    if (mScopeCombo) mScopeCombo->Select();
}

void VUVSelMaskSearchItem::ShowItems(bool show) {
    mDialog->ShowHideItems(33, 36, show);
}

void VUVSelMaskSearchItem::BuildControls() {
    SetItemText(33, mRubrique);
    mScopeCombo = std::make_unique<CPDialogComboItem>(mDialog, 34, 35, kSelMaskScopeMenu, mScope, &mChooser, false);
    for (short entry = 2; entry <= 4; ++entry) mScopeCombo->SetItemEnable(entry, mScopeAllowed);
    mSplitBox = std::make_unique<CPDialogCheckBox>(mDialog, 36, mSplit);
    mDialog->SetItemEnable(36, mSplitAllowed);
}

void VUVSelMaskSearchItem::LoadControls() {
    if (mScopeCombo) mScopeCombo->SetValue(mScope);
    if (mSplitBox) mSplitBox->SetValue(mSplit);
}

void VUVSelMaskSearchItem::ReadControls() {
    if (mScopeCombo && mScopeCombo->GetValue() >= 1) mScope = mScopeCombo->GetValue();
    if (!mScopeAllowed) mScope = 1;
    if (mSplitBox) mSplit = mSplitBox->GetValue();
}

void VUVSelMaskSearchItem::DestroyControls() {
    mSplitBox.reset();
    mScopeCombo.reset();
}
