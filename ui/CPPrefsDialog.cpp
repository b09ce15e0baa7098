#include "ui/CPPrefsDialog.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/Collation.h"
#include "platform/System.h"

#include <algorithm>
#include <exception>

namespace {

// The pane list's text: Geneva, small rows.
constexpr short kListFont = 3, kListSize = 9, kListRowHeight = 12;
constexpr short kRowFontSize = 10, kRowTextLeft = 3, kRowTextBaseline = 10;
constexpr signed char kExtendedSelection = 0;

}  // namespace

bool CPPrefsBeepOnFailure(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const CPException&) {
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
    } catch (short) {
    }
    PlatformBeep();
    return false;
}

// ---------------------------------------------------------------------------------
// CPPrefsItem, CPPrefsItemArray

CPPrefsItem::CPPrefsItem(short entryId, const unsigned char* entryName) : id(entryId) {
    if (entryName) CPStrCopy(entryName, name);
}

CPPrefsItem::CPPrefsItem(short entryId, CPPrefsPane* entryPane) : id(entryId), pane(entryPane) {
    if (entryPane) CPStrCopy(entryPane->GetName(), name);
}

int32_t CPPrefsItem::sCompareItems(const void* key, const CPPrefsItem& item, uint32_t, void*) {
    return PlatformCompareText(static_cast<const CPPrefsItem*>(key)->name, item.name);
}

short CPPrefsItemArray::PaneIndexToID(short index) const {
    if (index < 1 || uint32_t(index) > GetNumItems()) return 0;
    CPPrefsItem item;
    GetArrayItem(uint32_t(index), item);
    return item.id;
}

short CPPrefsItemArray::PaneIDtoIndex(short id) const {
    const uint32_t count = std::min<uint32_t>(GetNumItems(), 32767);
    for (uint32_t n = 1; n <= count; ++n) {
        CPPrefsItem item;
        GetArrayItem(n, item);
        if (item.id == id) return short(n);
    }
    return 0;
}

void CPPrefsItemArray::SortByName() { SortArray(nullptr, &CPPrefsItem::sCompareItems); }

// ---------------------------------------------------------------------------------
// CPPrefsPane

CPPrefsPane::CPPrefsPane(CPPrefsDialog* dialog, short nameList, short nameIndex, short paneId, short iconId,
                         short commentList, short commentIndex)
    : CPPrefsPane(dialog, nameIndex, CPString(nameList, nameIndex), paneId, iconId,
                  CPString(commentList, commentIndex)) {}

CPPrefsPane::CPPrefsPane(CPPrefsDialog* dialog, short prefId, const unsigned char* name, short paneId, short iconId,
                         const unsigned char* comment)
    : mDialog(dialog), mPrefID(prefId), mPaneID(paneId), mIconID(iconId) {
    // The name is cut to 31 characters, the comment kept whole.
    if (name) CPStrCopy(name, mName, 31);
    if (comment) CPStrCopy(comment, mComment);
    if (mDialog) mDialog->AddPane(prefId, this);
}

CPPrefsPane::~CPPrefsPane() {
    if (mDialog) mDialog->ForgetPane(this);
}

short CPPrefsPane::Process(short, void*) {
    if (!mDialog) return kCPPrefsCancel;
    for (;;) {
        const short hit = mDialog->WaitForAction();
        if (mDialog->HandleDefaultAction(hit)) return hit;
    }
}

// ---------------------------------------------------------------------------------
// CPPrefsListItem

CPPrefsListItem::CPPrefsListItem(CPPrefsDialog* dialog, short item)
    : CPDialogTextListItem(dialog, item, kListFont, kListSize), mPrefs(dialog) {
    SetCellHeight(kListRowHeight);
    SetSelectionMode(kExtendedSelection);
}

void CPPrefsListItem::GetStringRow(short row, unsigned char* text) {
    text[0] = 0;
    CPPrefsItemArray& entries = mPrefs->GetEntries();
    if (row < 0 || uint32_t(row) >= entries.GetNumItems()) return;
    CPPrefsItem entry;
    entries.GetArrayItem(uint32_t(row + 1), entry);
    CPStrCopy(entry.name, text);
}

void CPPrefsListItem::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    // A selected row's name is written in white over the selection colour.
    if (selected) {
        HiliteLine(row, r);
    } else {
        mEnv->SetForeColor(kCPWhiteColor);
        mEnv->PaintRect(*r);
    }
    unsigned char name[256];
    GetStringRow(row, name);
    mEnv->SetTextStyle(kListFont, kRowFontSize, 0, 1);
    mEnv->SetForeColor(selected ? kCPWhiteColor : kCPBlackColor);
    mEnv->DrawLeftString(short(r->left + kRowTextLeft), short(r->top + kRowTextBaseline), name);
    mEnv->SetForeColor(kCPBlackColor);
}

bool CPPrefsListItem::HandleClick() {
    const short shown = short(mPrefs->GetCurrentPane() - 1);
    // Keys reached the list before the hit; a click is handled here.
    if (mDialog->GetLastEvent() == kPlatformMouseDownEvent) CPDialogTextListItem::HandleMouseDown();
    short row = -1;
    if (!GetFirstSelectedRow(&row)) {
        if (shown >= 0) SelectOneRow(shown);
        PlatformBeep();
        return false;
    }
    return row != shown;
}

// ---------------------------------------------------------------------------------
// CPPrefsDialog

CPPrefsDialog::CPPrefsDialog(short dialogId, const unsigned char* title, short flag, bool sortPanes)
    : CPDialog(dialogId, CPUpdateFilter, title, kCPPrefsOK, kCPPrefsCancel, flag, 0, 12),
      mPaneList(this, kCPPrefsPaneList),
      mComment(this, kCPPrefsComment, true),
      mSeparator(this, kCPPrefsSeparator, false),
      mSortPanes(sortPanes),
      mBaseItemCount(GetNbOfItems()) {}

CPPrefsDialog::~CPPrefsDialog() {
    // Panes that outlive the dialog must not reach it.
    const uint32_t count = mEntries.GetNumItems();
    for (uint32_t n = 1; n <= count; ++n) {
        CPPrefsItem entry;
        mEntries.GetArrayItem(n, entry);
        if (entry.pane && entry.pane->GetDialog() == this) entry.pane->ForgetDialog();
    }
}

void CPPrefsDialog::ForgetPane(CPPrefsPane* pane) {
    const uint32_t count = mEntries.GetNumItems();
    for (uint32_t n = 1; n <= count; ++n) {
        CPPrefsItem entry;
        mEntries.GetArrayItem(n, entry);
        if (entry.pane != pane) continue;
        entry.pane = nullptr;
        mEntries.SetArrayItem(n, entry);
    }
}

void CPPrefsDialog::AddPane(short prefId, CPPrefsPane* pane) {
    mEntries.AddItem(CPPrefsItem(prefId, pane));
    mPaneList.AddRow(nullptr, 0);
}

CPPrefsPane* CPPrefsDialog::GetPane(short index) {
    if (index < 1 || uint32_t(index) > mEntries.GetNumItems()) return nullptr;
    CPPrefsItem entry;
    mEntries.GetArrayItem(uint32_t(index), entry);
    return entry.pane;
}

void CPPrefsDialog::SetComment(const unsigned char* text) {
    const unsigned char empty[1] = {0};
    mComment.SetText(text ? text : empty);
}

short CPPrefsDialog::WaitForAction() {
    // The defaults and revert buttons follow the pane shown.
    CPPrefsPane* pane = GetPane(mCurrentPane);
    SetButtonState(kCPPrefsDefaults, pane && pane->HasDefaultSettings());
    SetButtonState(kCPPrefsRevert, pane && pane->CanRevertSettings() && pane->IsDirty());
    return CPDialog::WaitForAction();
}

bool CPPrefsDialog::HandleDefaultAction(short item) {
    if (item == kCPPrefsPaneList) return mPaneList.HandleClick();
    return CPDialog::HandleDefaultAction(item);
}

bool CPPrefsDialog::InstallPane(CPPrefsPane* pane) {
    if (!pane) return false;
    // Overlaid: the pane's items keep the coordinates of their own list.
    return AppendDITL(pane->GetPaneID(), 0);
}

void CPPrefsDialog::RemovePane(CPPrefsPane*) {
    if (GetNbOfItems() > mBaseItemCount) ShortenDITL(short(GetNbOfItems() - mBaseItemCount));
}

bool CPPrefsDialog::SelectPane(short& index, void* request, bool& confirmed) {
    if (index < 1 || uint32_t(index) > mEntries.GetNumItems()) index = 1;
    mPaneList.SelectOneRow(short(index - 1));
    mPaneList.ShowSelection();
    CPPrefsPane* pane = GetPane(index);
    if (!pane || !InstallPane(pane)) return false;
    mCurrentPane = index;
    SetComment(pane->GetComment());
    short hit = 0;
    try {
        hit = pane->Process(mBaseItemCount, request);
    } catch (...) {
        // The pane's items never stay over the dialog; the caller reports the failure.
        RemovePane(pane);
        mCurrentPane = -1;
        throw;
    }
    bool switched = false;
    short row = -1;
    if (hit == kCPPrefsPaneList && mPaneList.GetFirstSelectedRow(&row)) {
        index = short(row + 1);
        switched = true;
    }
    RemovePane(pane);
    mCurrentPane = -1;
    confirmed = hit == kCPPrefsOK;
    return switched;
}

short CPPrefsDialog::Display(short& prefId, void* request) {
    if (mSortPanes) mEntries.SortByName();
    short index = mEntries.PaneIDtoIndex(prefId);
    SetStyle(kListFont, kListSize);
    mPaneList.Refresh();
    Show();
    SetComment(nullptr);
    mConfirmed = false;
    bool stopped = false;
    if (mEntries.GetNumItems() > 0) {
        stopped = !CPPrefsBeepOnFailure([&] {
            bool first = true;
            while (SelectPane(index, first ? request : nullptr, mConfirmed)) first = false;
        });
        if (stopped) mConfirmed = false;
    }
    Hide();
    if (!stopped) prefId = mEntries.PaneIndexToID(index);
    if (mConfirmed) {
        const uint32_t count = mEntries.GetNumItems();
        for (uint32_t n = 1; n <= count; ++n) {
            CPPrefsPane* pane = GetPane(short(n));
            if (!pane) continue;
            // One pane failing to save leaves the others to save theirs.
            CPPrefsBeepOnFailure([pane] {
                if (pane->IsDirty()) pane->SaveSettings();
            });
        }
    }
    return prefId;
}
