// The detail window's own side: its window or panes, its title, its commands, the
// search in its list, its column layout and its printing.
#include "mainwindow/VUVDetail.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteActions.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDataViewer.h"
#include "mainwindow/VUVDetailActions.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVWindowCommands.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVSmallNote.h"
#include "mainwindow/VUVSubDetailFilter.h"
#include "mainwindow/VUVWindow.h"
#include "platform/MemoryHandle.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "records/Operation.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPControl.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

enum : short { kTotauxHeight = 35, kBottomHeight = 16, kCornerWidth = 16 };
enum : long { kFollowRightEdge = 2 };
// The record of the group's list-columns set that holds the layout: its name.
enum : short { kLayoutNameStrings = 363, kLayoutNameIndex = 2 };
// The find dialog's title: the group's prompt texts, item 8, as its own searches.
enum : short { kFindTitleIndex = 8 };
// Keys: delete, return and enter.
enum : unsigned char { kDeleteCharCode = 8, kReturnCharCode = 13, kEnterCharCode = 3 };
enum : uint32_t { kClearCommand = 15 };
// The window's menu, inserted before the bar's third.
enum : short { kDetailMenu = kVUVDetailMenuID, kDetailMenuPosition = 3 };

VUVDetailFilter* MakeSubDetailFilter(VUVDetail& parent, short statusMask, MontantType type, TvaFilter tva) {
    return new VUVSubDetailFilter(parent, statusMask, type, tva);
}

// The sub-window filters: the filter base's, unless a test installs its own.
VUVSubDetailFilterMaker gSubDetailFilterMaker = &MakeSubDetailFilter;

} // namespace

void VUVSetSubDetailFilterMaker(VUVSubDetailFilterMaker maker) {
    gSubDetailFilterMaker = maker ? maker : &MakeSubDetailFilter;
}

VUVDetail* VUVDetail::sCreateDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                    VUVDetailFilter* filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return nullptr;
    auto* detail = new VUVDetail(supervisor, parent, *filter, local, devise, mode, positions, pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

void VUVDetail::IDetail(CPWindow* window, CPPane* parent, CPPane* bottom) {
    IModule(window);
    CPWindow* shown = GetWindow();
    if (!mListHeader) mListHeader = new VUVDetailListHeader(*this);
    if (shown) {
        mTotauxView = new VUVDetailTotauxView(*this, shown, parent, 1, 0, 0, -1, kTotauxHeight, 20);
        mListView = new VUVDetailListView(*this, shown, parent, 2, 0, kTotauxHeight, -1, -1, 48, mListHeader);
        mListView->GetListController()->tableView()->SetIdentifier("detail");
        // The corner button over the scroller, beside the column titles.
        short listWidth = 0, listHeight = 0;
        mListView->GetSize(&listWidth, &listHeight);
        mDisplayView = new VUVDetailDisplayView(*this, *mListView, shown, parent, 3,
                                                Rect{kTotauxHeight, short(listWidth - kCornerWidth),
                                                     short(kTotauxHeight + mListView->GetHeaderHeight()), listWidth},
                                                kFollowRightEdge);
        if (bottom) {
            mBottomView = new VUVDetailBottomView(*this, shown, bottom, 4, 0, 0, -1, kBottomHeight, 48);
        } else {
            // Under the list, which gives up the room.
            Rect frame;
            mListView->GetFrame(&frame);
            short width = 0, height = 0;
            mListView->GetSize(&width, &height);
            mListView->ResizeTo(width, short(height - kBottomHeight), false);
            mBottomView = new VUVDetailBottomView(*this, shown, parent, 4, 0, kTotauxHeight + height - kBottomHeight,
                                                  -1, kBottomHeight, 17);
        }
    }
    mListHeader->ClearColumns();
    LoadPreferences();
    if (shown && !window) {
        UpdateTitle();
        shown->Show();
    }
    Reset();
    Preload();
}

void VUVDetail::DisposeViews() {
    // The views read the lines and the filter: they go first.
    const auto dispose = [](auto*& view) {
        if (!view) return;
        view->DetachFromParent();
        delete view;
        view = nullptr;
    };
    dispose(mBottomView);
    dispose(mHeaderView);
    dispose(mTopView);
    dispose(mDisplayView);
    dispose(mListView);
    dispose(mTotauxView);
    delete mListHeader;
    mListHeader = nullptr;
}

void VUVDetail::UpdateTitle() {
    Str255 title;
    if (CPWindow* window = GetWindow(); window && OwnsWindow()) window->SetName(GetName(title));
}

unsigned char* VUVDetail::GetOwnerName(unsigned char* name) { return mFilter->GetOwnerName(name); }
unsigned char* VUVDetail::GetSubName(unsigned char* name) { return mFilter->GetSubName(name); }
unsigned char* VUVDetail::GetFilterName(unsigned char* name) { return mFilter->GetFilterName(name); }
unsigned char* VUVDetail::GetName(unsigned char* name) { return mFilter->GetName(name); }

// ---------------------------------------------------------------- totals bar

void VUVDetail::SetShowTotaux(bool show) {
    if (show == mShowTotaux) return;
    mShowTotaux = show;
    if (!mTotauxView || !mListView) return;
    short width = 0, height = 0, listWidth = 0, listHeight = 0;
    mTotauxView->GetSize(&width, &height);
    mListView->GetSize(&listWidth, &listHeight);
    const short delta = short(height - 1);
    // What lies under the bar follows it.
    const short by = show ? delta : short(-delta);
    if (mTopView) mTopView->MoveBy(0, by, false);
    if (mHeaderView) mHeaderView->MoveBy(0, by, false);
    if (mDisplayView) mDisplayView->MoveBy(0, by, false);
    if (show) {
        mTotauxView->Show();
        mListView->MoveBy(0, delta, false);
        mListView->ResizeTo(listWidth, short(listHeight - delta), true);
    } else {
        mTotauxView->Hide();
        mListView->MoveBy(0, short(-delta), false);
        mListView->ResizeTo(listWidth, short(listHeight + delta), true);
    }
}

VUVDetail* VUVDetail::OpenSubDetail(short value) {
    // Each value but the totals narrows the window by status, sign or VAT part.
    struct Sub {
        short statusMask;
        MontantType type;
        TvaFilter tva;
    };
    static constexpr Sub kByStatus[] = {{4, 2, 2}, {2, 2, 2}, {1, 2, 2}};
    static constexpr Sub kByDirection[] = {{7, 0, 2}, {7, 1, 2}};
    static constexpr Sub kByTax[] = {{7, 2, 0}, {7, 2, 1}};
    const Sub* sub = nullptr;
    if (mDisplayMode == 0 && value >= 1 && value <= 3) sub = &kByStatus[value - 1];
    else if (mDisplayMode == 1 && value >= 1 && value <= 2) sub = &kByDirection[value - 1];
    else if (mDisplayMode == 2 && value >= 1 && value <= 2) sub = &kByTax[value - 1];
    VUVDetailFilter* filter =
        sub && gSubDetailFilterMaker ? gSubDetailFilterMaker(*this, sub->statusMask, sub->type, sub->tva) : nullptr;
    if (!filter) {
        CPBeep();
        return nullptr;
    }
    return sCreateDetail(GetSupervisor(), nullptr, filter, mMainDevise, GetDeviseCode(), mDisplayMode,
                  GetWindowPositions(), GetPageSetups(), true);
}

// ---------------------------------------------------------------- search

void VUVDetail::Find(const VUVSelectionMask& criteria) {
    mFindCriteria = criteria;
    mFindDefined = true;
    FindNext(-1);
}

void VUVDetail::FindNext(int32_t line) {
    CPDataEncoding encoding;
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mFindCriteria, criteria, encoding, nullptr) || !criteria) {
        CPBeep();
        return;
    }
    int32_t found = -1;
    const int32_t count = GetNbOfItems();
    for (int32_t at = std::max<int32_t>(line + 1, 0); at < count && found < 0; ++at) {
        DetailItem item;
        if (!mLines.Get(at + 1, &item) || !item.compte) continue;
        Operation op;
        if (item.type == kDetailOperation || item.type == kDetailOperationTva) {
            item.compte->GetOperation(item.operation, &op);
            if (OperationIsSelected(item.compte, op, criteria, encoding)) found = at;
        } else if (item.type == kDetailSousOperation || item.type == kDetailSousOperationTva) {
            SousOperation sousOp;
            item.compte->GetOperation(item.operation, &op);
            item.compte->GetSousOperation(item.sousOperation, &sousOp);
            if (SousOperationIsSelected(item.compte, op, sousOp, criteria, encoding)) found = at;
        }
    }
    PlatformDisposeHandle(criteria);
    // The list shows no more than its 16-bit count of lines.
    if (found < 0 || found > INT16_MAX || !mListView) {
        CPBeep();
        return;
    }
    mListView->SelectOneLine(short(found));
    mListView->ScrollTo(short(found));
}

void VUVDetail::DoUserFind() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    VUVSelectionMask mask = mFindCriteria;
    short saved = 0;
    if (!group->EditDetailSelection(mask, kFindTitleIndex, &saved)) return;
    auto* selections = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(group->GetOpSelections());
    // A saved selection deleted meanwhile finds nothing new.
    if (saved && (!selections || !selections->ResourceExists(saved) || !selections->ReadResource(saved, &mask)))
        return;
    Find(mask);
}

void VUVDetail::DoUserFindNext() {
    short line = 0;
    if (!mListView || !mListView->GetFirstSelectedLine(&line)) return;
    FindNext(line);
}

// ---------------------------------------------------------------- lines

void VUVDetail::GetUserSelection(std::vector<DetailItem>& items) {
    items.clear();
    if (!mListView) return;
    std::vector<short> lines;
    mListView->GetSelection(lines);
    for (short line : lines) {
        DetailItem item;
        if (GetDetailItem(int32_t(line) + 1, &item)) items.push_back(item);
    }
}

void VUVDetail::SetUserSelection(const std::vector<DetailItem>& items) {
    if (!mListView) return;
    std::vector<short> lines;
    // Each wanted line found by what identifies it; the list view reaches 32,767 lines.
    for (const DetailItem& item : items) {
        const int32_t at = mLines.Find(VUVDetailLines::KeyOf(item));
        if (at > 0 && at <= INT16_MAX) lines.push_back(short(at - 1));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    mListView->SetSelection(lines);
    UserSelectionChanged();
}

ExtMontant VUVDetail::GetUserSelectionTotal() {
    ExtMontant total;
    std::vector<DetailItem> items;
    GetUserSelection(items);
    for (const DetailItem& item : items) total += GetDisplayMontant(item);
    return total;
}

int32_t VUVDetail::GetUserSelectionNbr() {
    std::vector<short> lines;
    if (mListView) mListView->GetSelection(lines);
    return int32_t(lines.size());
}

void VUVDetail::UserSelectionChanged() {
    if (mBottomView) mBottomView->Refresh();
}

void VUVDetail::DoUserShowLine(VUVCompte& compte, int32_t operation) { compte.ShowOperation(operation, false); }

void VUVDetail::DoUserShowLine() {
    std::vector<DetailItem> items;
    GetUserSelection(items);
    if (items.empty() || !items[0].compte || items[0].type < kDetailOperation ||
        items[0].type > kDetailSousOperationTva) {
        CPBeep();
        return;
    }
    DoUserShowLine(*items[0].compte, items[0].operation);
}

namespace {

// The account's carried-forward amounts, in its settings.
void ShowReportValues(VUVCompte& compte) {
    compte.SetDefaultPrefsPane(2);
    compte.EditParametres();
}

// A pop-up's chosen item, set back to none.
long TakePopUpValue(CPControl* control) {
    if (!control) return 0;
    const long value = control->GetValue();
    control->SetValue(-1);
    return value;
}

} // namespace

void VUVDetail::DoubleClickOnItem(DetailItem& item) {
    if (!item.compte) return;
    if (item.type <= kDetailReportPrevu) ShowReportValues(*item.compte);
    else if (item.type >= kDetailPlusValuesPointe) item.compte->ShowPlusValues();
}

void VUVDetail::SelectionToComptesAction(VUVComptesDataAction& action, bool operationsOnly) {
    std::vector<DetailItem> items;
    GetUserSelection(items);
    for (const DetailItem& item : items) {
        VUVComptesActionData data;
        data.compte = item.compte;
        data.operationId = item.operation;
        if (item.type == kDetailOperation) {
            data.type = kCompteDataOperation;
        } else if (item.type == kDetailSousOperation && !operationsOnly) {
            data.type = kCompteDataSousOperation;
            data.sousOpId = item.sousOperation;
        } else {
            continue;
        }
        action.AddData(data);
    }
}

void VUVDetail::SetDeviseCode(uint32_t code) {
    VUVModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

void VUVDetail::SetMenuDevise(uint32_t code) {
    CPControl* control = GetDeviseMenuControl();
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!control || !group) return;
    VUVSetMenuDevise(*control, *group, code);
}

uint32_t VUVDetail::GetMenuDevise() {
    CPControl* control = GetDeviseMenuControl();
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!control || !group) return GetDeviseCode();
    return VUVGetMenuDevise(*control, *group);
}

long VUVDetail::GetNotesPopUpAction() { return TakePopUpValue(GetNotesPopUpMenuControl()); }
long VUVDetail::GetEnclosuresPopUpAction() { return TakePopUpValue(GetEnclosuresPopUpMenuControl()); }

void VUVDetail::DoUserNoteAction() {
    switch (GetNotesPopUpAction()) {
    case kVUVNotePopUpShow: DoUserShowNote(); break;
    case kVUVNotePopUpRemove: DoUserRemoveNote(); break;
    default: break;
    }
}

void VUVDetail::DoUserEnclosureAction() {
    switch (GetEnclosuresPopUpAction()) {
    case kVUVEnclosurePopUpSet: DoUserSetEnclosure(); break;
    case kVUVEnclosurePopUpShow: DoUserShowEnclosure(); break;
    case kVUVEnclosurePopUpOpen: DoUserOpenEnclosure(); break;
    case kVUVEnclosurePopUpRemove: DoUserRemoveEnclosure(); break;
    default: break;
    }
}

void VUVDetail::DoUserEditLine() {
    if (CPGetKeyModifiers() & kPlatformOptionKey) return DoUserShowLine();
    std::vector<DetailItem> items;
    GetUserSelection(items);
    if (items.empty() || !items[0].compte) return;
    const DetailItem& item = items[0];
    VUVCompte& compte = *item.compte;
    if (item.type == kDetailSousOperation || item.type == kDetailSousOperationTva) {
        GetActionHandler().PostToDoAction(new VUVCompteEditSsOperationAction(compte, item.operation, item.sousOperation));
    } else if (item.type == kDetailOperation || item.type == kDetailOperationTva) {
        GetActionHandler().PostToDoAction(new VUVCompteEditOperationAction(compte, item.operation, nullptr));
    } else if (item.type <= kDetailReportPrevu) {
        ShowReportValues(compte);
    } else {
        CPBeep();
    }
}

void VUVDetail::DoUserCopy() {
    if (mListView) GetActionHandler().PostToDoAction(new VUVListWithHeaderCopyAction(*mListView));
}

void VUVDetail::DoUserExport() {
    Str255 name;
    if (mListView) GetActionHandler().PostToDoAction(new VUVListWithHeaderExportAction(*mListView, CPString(GetName(name))));
}

void VUVDetail::DoUserShowNote() { GetActionHandler().PostToDoAction(new VUVDetailShowNoteAction(*this)); }
void VUVDetail::DoUserRemoveNote() { GetActionHandler().PostToDoAction(new VUVDetailRemoveNoteAction(*this)); }
void VUVDetail::DoUserSetEnclosure() { GetActionHandler().PostToDoAction(new VUVDetailSetEnclosureAction(*this)); }
void VUVDetail::DoUserShowEnclosure() { GetActionHandler().PostToDoAction(new VUVDetailShowEnclosureAction(*this)); }
void VUVDetail::DoUserOpenEnclosure() { GetActionHandler().PostToDoAction(new VUVDetailOpenEnclosureAction(*this)); }
void VUVDetail::DoUserRemoveEnclosure() {
    GetActionHandler().PostToDoAction(new VUVDetailRemoveEnclosureAction(*this));
}

// ---------------------------------------------------------------- text

void VUVDetail::SetTextFont(short font) {
    mTextFont = font;
    BroadcastMessage(kVUVDetailMessage, kVUVDetailFontChanged, nullptr);
}

void VUVDetail::SetTextFont(const unsigned char* name) {
    short font = 0;
    if (name) font = PlatformGetFNum(name);
    SetTextFont(font);
}

void VUVDetail::SetTextSize(short size) {
    if (size < 1) return;
    mTextSize = size;
    if (mListView) mListView->SetLineHeight(short(size + 5));
    BroadcastMessage(kVUVDetailMessage, kVUVDetailFontChanged, nullptr);
}

// ---------------------------------------------------------------- column layout

void VUVDetail::LoadPreferences() {
    if (!mListHeader) return;
    VUVUserPreferences* group = VUVGetUserPreferences();
    CPResourceSet* set = group ? group->GetListColumns() : nullptr;
    Str255 name;
    CPStrCopy(CPString(kLayoutNameStrings, kLayoutNameIndex), name);
    const short id = set && set->ResourceExists(name) ? set->GetResourceID(name) : short(0);
    CPEncodableArray_T<CPListHeaderItem> items;
    bool loaded = false;
    try {
        loaded = id && set->LoadArray(id, items);
    } catch (const CPException&) {
        // A damaged layout: the window opens with the default columns, the record kept.
        loaded = false;
    } catch (short) {
        loaded = false;
    }
    if (loaded) {
        // Columns this version does not know stay as stored, for the version that does.
        std::vector<CPListHeaderItem> columns(items.GetNumItems());
        if (!columns.empty()) items.SaveItems(columns.data());
        mListHeader->SetColumns(columns);
        mListHeader->CheckColumns();
        mListHeader->ColumnsChanged();
        return;
    }
    mListHeader->CheckColumns();
    // The first window of the group stores the layout the others share.
    if (!set || id || !set->CanAddResource()) return;
    set->AddResource(set->GetUniqueID(), name, nullptr, 0, nullptr);
    SavePreferences();
}

void VUVDetail::SavePreferences() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    CPResourceSet* set = group ? group->GetListColumns() : nullptr;
    Str255 name;
    CPStrCopy(CPString(kLayoutNameStrings, kLayoutNameIndex), name);
    if (!mListHeader || !set || !set->ResourceExists(name)) return;
    const short id = set->GetResourceID(name);
    const std::vector<CPListHeaderItem> shown = mListHeader->GetColumns();
    // What this window alone shows or hides (its filter's columns, its currency's) is
    // not the user's choice: those columns keep the visibility stored for every window.
    std::vector<short> own = {kVUVDetColMontantDevise};
    if (mFilter) {
        if (mFilter->GetShowSolde()) own.push_back(kVUVDetColSolde);
        if (mFilter->GetShowComptes()) own.push_back(kVUVDetColCompte);
        if (mFilter->GetShowColumn()) own.push_back(mFilter->GetShowColumn());
        if (mFilter->GetHideColumn()) own.push_back(mFilter->GetHideColumn());
        if (mFilter->GetTypeFilter() != 2) own.insert(own.end(), {kVUVDetColMontant, kVUVDetColDebit, kVUVDetColCredit});
    }
    std::vector<CPListHeaderItem> saved = shown, before;
    CPEncodableArray_T<CPListHeaderItem> items;
    try {
        if (set->LoadArray(id, items)) {
            std::vector<CPListHeaderItem> stored(items.GetNumItems());
            if (!stored.empty()) items.SaveItems(stored.data());
            stored.swap(before);
        }
    } catch (const CPException&) {
        // A damaged layout is replaced by the columns as shown.
    } catch (short) {
    }
    for (CPListHeaderItem& c : saved) {
        if (std::find(own.begin(), own.end(), c.columnId) == own.end()) continue;
        const auto kept = std::find_if(before.begin(), before.end(),
                                       [&](const CPListHeaderItem& b) { return b.columnId == c.columnId; });
        c.visible = kept != before.end() ? kept->visible : VUVDetailListHeader::IsShownByDefault(c.columnId);
    }
    mListHeader->SetColumns(saved);
    try {
        SaveListHeaderLayout(*mListHeader, *set, id);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        mListHeader->SetColumns(shown);
        throw;
    }
    mListHeader->SetColumns(shown);
}

// ---------------------------------------------------------------- commands

bool VUVDetail::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const bool selected = mListView && mListView->HasSelectedLines();
    const auto firstIsRecord = [this] {
        std::vector<DetailItem> items;
        GetUserSelection(items);
        return !items.empty() && items[0].type >= kDetailOperation && items[0].type <= kDetailSousOperationTva;
    };
    static const VUVLineCommands kLineCommands{
        kVUVDetailShowNoteCommand,      kVUVDetailRemoveNoteCommand,   kVUVDetailNotePopUpCommand,
        kVUVDetailSetEnclosureCommand,  kVUVDetailShowEnclosureCommand, kVUVDetailOpenEnclosureCommand,
        kVUVDetailRemoveEnclosureCommand, kVUVDetailEnclosurePopUpCommand};
    if (VUVGetLineCommandState(kLineCommands, command, selected, enabled, checked)) return true;
    switch (command) {
    case 5: case 6: case 12: case 14: case 18: case 500: *enabled = false; return true;
    case 13: case 501: *enabled = selected; return true;
    case 16: *enabled = mListView != nullptr; return true;
    case kVUVNewDetailCommand:
    case kVUVNewDetailWindowCommand: *enabled = mCriteriaDefined; return true;
    case kVUVDetailEditLineCommand:
    case kVUVDetailShowLineCommand: *enabled = selected && firstIsRecord(); return true;
    case kVUVDetailFindCommand: *enabled = true; return true;
    case kVUVDetailFindNextCommand: *enabled = selected && mFindDefined; return true;
    case kVUVDetailTotauxCommand:
        *enabled = true;
        *checked = mShowTotaux;
        return true;
    case kVUVDetailDeviseMenuCommand: *enabled = true; return true;
    default: return VUVModule::GetCommandState(command, enabled, checked);
    }
}

bool VUVDetail::DoCommand(uint32_t command) {
    switch (command) {
    case 13: DoUserCopy(); return true;
    case 501: DoUserExport(); return true;
    case 16:
        if (mListView) mListView->SelectAllLines(true);
        return true;
    case kVUVNewDetailCommand: DoNewDetail(); return true;
    case kVUVNewDetailWindowCommand: DoNewWindow(); return true;
    case kVUVDetailEditLineCommand: DoUserEditLine(); return true;
    case kVUVDetailShowLineCommand: DoUserShowLine(); return true;
    case kVUVDetailFindCommand: DoUserFind(); return true;
    case kVUVDetailFindNextCommand: DoUserFindNext(); return true;
    case kVUVDetailTotauxCommand: DoUserSwitchTotaux(); return true;
    case kVUVDetailShowEnclosureCommand: DoUserShowEnclosure(); return true;
    case kVUVDetailOpenEnclosureCommand: DoUserOpenEnclosure(); return true;
    case kVUVDetailShowNoteCommand: DoUserShowNote(); return true;
    case kVUVDetailRemoveNoteCommand: DoUserRemoveNote(); return true;
    case kVUVDetailSetEnclosureCommand: DoUserSetEnclosure(); return true;
    case kVUVDetailRemoveEnclosureCommand: DoUserRemoveEnclosure(); return true;
    case kVUVDetailEnclosurePopUpCommand: DoUserEnclosureAction(); return true;
    case kVUVDetailNotePopUpCommand: DoUserNoteAction(); return true;
    case kVUVDetailDeviseMenuCommand:
        // Without a menu there is no currency chosen: nothing changes.
        if (GetDeviseMenuControl()) SetDeviseCode(GetMenuDevise());
        return true;
    default: return VUVModule::DoCommand(command);
    }
}

bool VUVDetail::HandleKeyDown(unsigned char character, short modifiers) {
    switch (character) {
    case kDeleteCharCode: ExecuteCommand(kClearCommand); return true;
    case kReturnCharCode:
    case kEnterCharCode:
        ExecuteCommand((modifiers & kPlatformOptionKey) ? kVUVDetailShowLineCommand : kVUVDetailEditLineCommand);
        return true;
    default: return false;
    }
}

bool VUVDetail::GetEqualLines(const DetailItem& item, int32_t* first, int32_t* last) {
    if (mClassement != kClassementDate && mClassement != kClassementStatus) return false;
    // Positions from 1: the first line not before the item, then the first after it.
    const auto bound = [this, &item](bool after) {
        int32_t low = 1, high = mLines.Count() + 1;
        while (low < high) {
            const int32_t mid = low + (high - low) / 2;
            DetailItem at;
            mLines.Get(mid, &at);
            const int32_t c = mOrder.CompareLines(at, item);
            if (c < 0 || (after && c == 0))
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    };
    *first = bound(false);
    *last = bound(true);
    return true;
}

// ---------------------------------------------------------------- menus

void VUVDetail::InstallMenus() {
    VUVModule::InstallMenus();
    // The bar's second menu here is the help menu, not an edit menu: it keeps its items.
    // The edit menu (undo, copy, select all) and the detail menu go in front of the third.
    VUVInstallWindowMenus(kDetailMenuPosition, kDetailMenu, &mEditMenu, &mMenu);
}

void VUVDetail::RemoveOwnMenus() { VUVRemoveWindowMenus(&mEditMenu, &mMenu); }

void VUVDetail::CleanUpMenus() {
    RemoveOwnMenus();
    VUVModule::CleanUpMenus();
}

// ---------------------------------------------------------------- printing

void VUVDetail::Paginate(Rect page, short* first, short* last, bool* flag) {
    mPrintedPages.clear();
    const Rect content = VUVGetDefaultContentRect(page);
    short lineHeight = mListView ? mListView->GetLineHeight() : 0;
    if (lineHeight < 1) lineHeight = short(mTextSize + 5);
    const short header = mListView ? mListView->GetHeaderHeight() : lineHeight;
    short totals = mShowTotaux && mTotauxView ? kTotauxHeight : 0;
    // A title band of the window's own is printed under the totals, on the first page.
    if (mHeaderView) totals = short(totals + mHeaderView->GetHeight());
    // The first page gives the totals their room; later pages hold more lines.
    const auto linesIn = [&](short height) { return std::max<short>(short((height - header) / lineHeight), 1); };
    const short onFirst = linesIn(short(content.bottom - content.top - totals));
    const short onOthers = linesIn(short(content.bottom - content.top));
    const int32_t count = mListView ? mListView->GetNbOfLines() : 0;
    int32_t line = 1;
    do {
        mPrintedPages.push_back(short(line));
        line += mPrintedPages.size() == 1 ? onFirst : onOthers;
    } while (line <= count);
    if (first) *first = 1;
    if (last) *last = short(mPrintedPages.size());
    if (flag) *flag = false;
}

void VUVDetail::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    Rect header, footer;
    VUVGetDefaultHeaderRect(rect, &header);
    VUVGetDefaultFooterRect(rect, &footer);
    Str255 title;
    VUVPrintDefaultHeader(doc, page, env, header, GetName(title), nullptr);
    VUVPrintDefaultFooter(doc, page, env, footer);
    Rect list = VUVGetDefaultContentRect(rect);
    list.bottom = short(footer.top - 1);
    if (page.GetPageNbr() == 1 && mShowTotaux && mTotauxView) {
        const Rect totals{list.top, list.left, short(list.top + kTotauxHeight), list.right};
        mTotauxView->Print(doc, page, env, totals);
        list.top = totals.bottom;
    }
    if (page.GetPageNbr() == 1 && mHeaderView) {
        const Rect titles{list.top, list.left, short(list.top + mHeaderView->GetHeight()), list.right};
        mHeaderView->Print(doc, page, env, titles);
        list.top = titles.bottom;
    }
    if (mListView) mListView->Print(doc, page, env, list);
}

CPPrintPreview* VUVDetail::MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) {
    Str255 title;
    VUVWindowPosSet* positions = GetWindowPositions();
    if (!positions) return nullptr;
    return new VUVPrintPreview(GetSupervisor(), *this, &printable, format, CPString(GetName(title)), *positions);
}
