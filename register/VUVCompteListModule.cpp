// The register as a module: its window and panes, its display settings and their
// 'LIST' broadcasts, the display currency, closing, showing an operation, and the
// register's own commands.
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListPlacard.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPElision.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/System.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPDialogs.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

enum : short { kWindowTitles = 360, kWindowTitleIndex = 3 };
enum : short { kClosingAlerts = 438, kLoanAlertIndex = 34, kClosedAlertIndex = 35 };
enum : VUVTypeOfCompte { kLoanCompte = 5, kClosedCompte = 7 };
// The line view's pane id, and the corner button's.
enum : uint32_t { kListPaneID = 1, kDisplayPaneID = 2, kSoldesPaneID = 3, kBottomPaneID = 4, kTotauxPaneID = 5 };
enum : short { kSoldesHeight = 44, kBottomHeight = 20 };
constexpr short kCornerWidth = 16;
// The own window's toolbar search field and the command it sends.
enum : short { kSearchItem = 1001 };
constexpr uint32_t kCmdQuickSearchField = 9201;
// Pane resizing: the lines take the window's width and height; the corner button
// keeps to the right edge.
enum : long { kFollowBottomEdge = 1, kFollowRightEdge = 2, kFollowWidth = 16, kFollowSize = 16 | 32 };

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A list text with "^1" replaced, cut to 255 characters.
void Param(short list, short index, const unsigned char* value, unsigned char* out) {
    std::string text = Chars(CPString(list, index));
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, Chars(value));
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

} // namespace

// ---------------------------------------------------------------- life

void VUVCompteList::ICompteList(CPWindow* window) {
    const bool own = window == nullptr;
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (own && w) {
        Str255 name = {}, title = {};
        GetCompte().GetName(name);
        CPString(kWindowTitles, kWindowTitleIndex).GetString(title);
        w->SetName(CPStrInsertName(title, 1, name));
        // The quick search field; it sends command 9201 here.
        w->EnableToolbar(reinterpret_cast<const unsigned char*>("\x08Registre"));
        w->AddToolbarSearch(kSearchItem, reinterpret_cast<const unsigned char*>("\x09Recherche"),
                            reinterpret_cast<const unsigned char*>("\x10Recherche rapide"), kCmdQuickSearchField, true);
        w->SetToolbar();
        // The register's own window gets its own panes; a display stores its own.
        Rect frame{};
        w->GetContainerFrame(&frame);
        const short width = short(frame.right - frame.left), height = short(frame.bottom - frame.top);
        mTopPane = MakeTopView(w, nullptr);
        mBottomPane = MakeBottomView(w, nullptr);
        if (mTopPane) mOwnPanes.emplace_back(mTopPane);
        if (mBottomPane) mOwnPanes.emplace_back(mBottomPane);
        const short top = mTopPane ? mTopPane->GetHeight() : 0;
        short bottom = mBottomPane ? mBottomPane->GetHeight() : 0;
        // The totals strip sits on the bottom panel; it starts shown and is hidden
        // below when the settings say so, giving its room back to the lines.
        if (CPPane* totaux = MakeTotauxView(w, nullptr, short(height - bottom))) {
            mOwnPanes.emplace_back(totaux);
            bottom = short(bottom + totaux->GetHeight());
        }
        mOwnPanes.emplace_back(new VUVCompteListView(GetCompte(), *this, w, nullptr, kListPaneID, 0, top, -1,
                                                     std::max<short>(short(height - top - bottom), 40), kFollowSize,
                                                     mHeader.get()));
        const short headerHeight = mListView ? mListView->GetHeaderHeight() : 17;
        mOwnPanes.emplace_back(new VUVCompteListDisplayView(
            GetCompte(), *this, mListView, w, nullptr, kDisplayPaneID,
            Rect{top, short(width - kCornerWidth), short(top + headerHeight), width}, kFollowRightEdge));
    }
    if (mHeader) mHeader->CheckColumns();
    // Both strips start shown; the settings hide them.
    if (!mPrefs.showSoldes && mSoldesView && mSoldesView->IsVisible()) {
        DoUserSwitchSoldes();
        mPrefs.showSoldes = 0;
    }
    if (!mPrefs.showTotaux && mTotauxView && mTotauxView->IsVisible()) {
        DoUserSwitchTotaux();
        mPrefs.showTotaux = 0;
    }
    // The display's pop-ups get their items and follow the sets they list.
    ListenToPopUpSets();
    SelectionsChanged();
    ColorChoiceChanged();
    OpPredefiniesChanged();
    SousOpPredefiniesChanged();
    SetMenuDevise(GetDeviseCode());
    Preload();
    if (own && w) {
        w->Show();
        if (mListView && mListView->GetListController())
            w->GetCocoaWindow()->MakeFirstResponder(mListView->GetListController()->tableView());
    }
}

bool VUVCompteList::CloseAsked() {
    // Closing the account deletes its modules, this register among them.
    delete &GetCompte();
    return false;
}

void VUVCompteList::WarnOfBalances() {
    VUVCompte& compte = GetCompte();
    const VUVTypeOfCompte type = compte.GetType();
    if (type != kLoanCompte && type != kClosedCompte) return;
    MontantSet soldes;
    compte.GetSoldesValues(&soldes);
    Str255 name = {}, text = {};
    compte.GetName(name);
    if (type == kLoanCompte && soldes.pointe < -0.0001) {
        Param(kClosingAlerts, kLoanAlertIndex, name, text);
        CPAlertDialog(text);
    } else if (type == kClosedCompte && !soldes.IsNull()) {
        Param(kClosingAlerts, kClosedAlertIndex, name, text);
        CPAlertDialog(text);
    }
}

// The register's own window: the balances strip above the lines, the placard of the
// click modes below them, both as wide as the window.
CPPane* VUVCompteList::MakeTopView(CPWindow* window, CPPane* parent) {
    Rect frame{};
    window->GetContainerFrame(&frame);
    return new VUVCompteListSoldesView(GetCompte(), *this, window, parent, kSoldesPaneID, 0, 0,
                                       frame.right - frame.left, kSoldesHeight, kFollowWidth);
}

CPPane* VUVCompteList::MakeBottomView(CPWindow* window, CPPane* parent) {
    Rect frame{};
    window->GetContainerFrame(&frame);
    return new VUVCompteListBottomView(GetCompte(), *this, window, parent, kBottomPaneID, 0,
                                       frame.bottom - frame.top - kBottomHeight, frame.right - frame.left,
                                       kBottomHeight, kFollowBottomEdge | kFollowWidth, true);
}

CPPane* VUVCompteList::MakeTotauxView(CPWindow* window, CPPane* parent, short bottom) {
    Rect frame{};
    window->GetContainerFrame(&frame);
    return new VUVCompteListTotauxView(GetCompte(), *this, window, parent, kTotauxPaneID, 0, bottom - kSoldesHeight,
                                       frame.right - frame.left, kSoldesHeight, kFollowBottomEdge | kFollowWidth);
}

void VUVCompteList::DoUserSwitchSoldes() {
    if (!mSoldesView) return;
    const bool show = !mSoldesView->IsVisible();
    const short height = mSoldesView->GetHeight();
    const short dv = show ? height : short(-height);
    mSoldesView->Show(show);
    // The panes below the strip move with it and the lines take the room.
    for (CPPane* pane : {static_cast<CPPane*>(mDisplayView), static_cast<CPPane*>(mListView)})
        if (pane) pane->MoveBy(0, dv, true);
    if (mListView) mListView->ResizeBy(0, short(-dv), true);
    mPrefs.showSoldes = show ? 1 : 0;
}

void VUVCompteList::DoUserSwitchTotaux() {
    if (!mTotauxView) return;
    const bool show = !mTotauxView->IsVisible();
    const short height = mTotauxView->GetHeight();
    mTotauxView->Show(show);
    if (mListView) mListView->ResizeBy(0, show ? short(-height) : height, true);
    mPrefs.showTotaux = show ? 1 : 0;
}

void VUVCompteList::ShowPanel(short panel) {
    if (mSoldesView) mSoldesView->SetCurrentPanel(panel);
}

// ---------------------------------------------------------------- showing an operation

bool VUVCompteList::ShowOperation(OpRefnum number, bool) {
    uint32_t line = 0;
    if (!FindOperation(number, &line)) {
        const unsigned char* question = reinterpret_cast<const unsigned char*>(
            "\x47L'op\x8Eration est masqu\x8E" "e, souhaitez-vous afficher toutes les op\x8Erations ?");
        if (mShowAll || !CPYesOrNotDialog(question)) return false;
        ShowAll();
        line = 0;
        if (!FindOperation(number, &line)) return false;
    }
    // The first operation of a group may answer with its header: the group opens
    // and the operation is found below it.
    ListDataItem item;
    GetListItem(line, &item);
    if (item.type == kVUVListGroupItem) {
        if (!item.data.group.extended) ExpandGroup(line, true);
        const uint32_t header = line;
        line = 0;
        for (uint32_t n = header + 1; n <= GetNumLines() && GetListItemType(n) != kVUVListGroupItem; ++n) {
            GetListItem(n, &item);
            if (item.type == kVUVListOperationItem && item.data.op.op == number) {
                line = n;
                break;
            }
        }
        if (line == 0) return false;
    }
    if (mListView) {
        mListView->SelectOneLine32(line);
        mListView->ScrollToLine(line);
    }
    return true;
}

// ---------------------------------------------------------------- settings

void VUVCompteList::SetTextFont(short font) {
    mTextFont = font;
    if (mHeader) mHeader->TakeTextFont(font, mTextSize);
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListDisplayChanged, &mPrefs);
}

void VUVCompteList::SetTextFont(const unsigned char* name) { SetTextFont(short(PlatformGetFNum(name))); }

void VUVCompteList::SetTextSize(short size) {
    mTextSize = size;
    if (mHeader) mHeader->TakeTextSize(mTextFont, size);
    if (mListView) mListView->SetLineHeight(short(size + 5));
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListDisplayChanged, &mPrefs);
}

void VUVCompteList::SetListDisplay(ColorMode mode) {
    mPrefs.colorMode = mode;
    ColorChoiceChanged();
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListDisplayChanged, &mPrefs);
}

void VUVCompteList::SetSoldesDisplay(short mode) {
    mPrefs.soldesMode = mode;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListSoldesChanged, &mPrefs);
}

void VUVCompteList::SetTotauxDisplay(bool show, ListTotauxViewMode mode) {
    mPrefs.showTotaux = show ? 1 : 0;
    mPrefs.showMode = mode;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListTotauxChanged, &mPrefs);
}

void VUVCompteList::SetPrintParams(bool rupture1, bool rupture2, short font, short size, bool totaux) {
    mPrefs.rupture1 = rupture1 ? 1 : 0;
    mPrefs.rupture2 = rupture2 ? 1 : 0;
    mPrefs.printFont = font;
    mPrefs.printSize = size;
    mPrefs.printTotaux = totaux ? 1 : 0;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListPrintChanged, &mPrefs);
}

void VUVCompteList::SetPointageInfos(bool removeOp, bool keepDate, uint32_t date, const unsigned char* releve) {
    mPrefs.pointageRemoveOp = removeOp ? 1 : 0;
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    const size_t n = std::min<size_t>(releve ? releve[0] : 0, sizeof mPrefs.pointageReleve - 1);
    mPrefs.pointageReleve[0] = uint8_t(n);
    if (n) std::memcpy(mPrefs.pointageReleve + 1, releve + 1, n);
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListPointageChanged, &mPrefs);
}

void VUVCompteList::SetReglementInfos(bool keepDate, uint32_t date) {
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListPointageChanged, &mPrefs);
}

// ---------------------------------------------------------------- currency

void VUVCompteList::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVCompteModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

void VUVCompteList::SetMenuDevise(uint32_t code) {
    CPControl* control = GetDeviseMenuControl();
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!control || !group) return;
    VUVSetMenuDevise(*control, *group, code);
}

uint32_t VUVCompteList::GetMenuDevise() {
    CPControl* control = GetDeviseMenuControl();
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!control || !group) return GetDeviseCode();
    return VUVGetMenuDevise(*control, *group);
}

// ---------------------------------------------------------------- commands

namespace {

enum : uint32_t {
    kCmdFind = 3011,
    kCmdFindNext = 3012,
    kCmdShowAll = 3103,
    kCmdShow = 3104,
    kCmdSwitchSoldes = 3105,
    kCmdSwitchTotaux = 3106,
    kCmdQuickSearch = 9201,
    kCmdQuickSearchAgain = 9203,
};

} // namespace

bool VUVCompteList::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetOtherCommandState(command, enabled, checked)) return true;
    if (GetOrdersCommandState(command, enabled, checked)) return true;
    if (GetVirementCommandState(command, enabled, checked)) return true;
    if (GetCopyPrintCommandState(command, enabled, checked)) return true;
    if (GetEditCommandState(command, enabled, checked)) return true;
    if (GetImportCommandState(command, enabled, checked)) return true;
    if (GetDisplayCommandState(command, enabled, checked)) return true;
    if (GetGrouperCommandState(command, enabled, checked)) return true;
    if (GetReglerCommandState(command, enabled, checked)) return true;
    if (GetPopUpCommandState(command, enabled, checked)) return true;
    switch (command) {
    case kCmdFind:
    case kCmdShow:
    case kCmdQuickSearch:
    case kCmdQuickSearchAgain:
        *enabled = true;
        *checked = false;
        return true;
    case kCmdFindNext:
        *enabled = mFindDefined;
        *checked = false;
        return true;
    case kCmdShowAll:
        *enabled = !mShowAll;
        *checked = false;
        return true;
    case kCmdSwitchSoldes:
        *enabled = true;
        *checked = mSoldesView && mSoldesView->IsVisible();
        return true;
    case kCmdSwitchTotaux:
        *enabled = true;
        *checked = mTotauxView && mTotauxView->IsVisible();
        return true;
    default: return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
}

bool VUVCompteList::DoCommand(uint32_t command) {
    if (DoOtherCommand(command)) return true;
    if (DoOrdersCommand(command)) return true;
    if (DoVirementCommand(command)) return true;
    if (DoCopyPrintCommand(command)) return true;
    if (DoEditCommand(command)) return true;
    if (DoImportCommand(command)) return true;
    if (DoDisplayCommand(command)) return true;
    if (DoGrouperCommand(command)) return true;
    if (DoReglerCommand(command)) return true;
    if (DoPopUpCommand(command)) return true;
    switch (command) {
    case kCmdFind: DoUserFind(); return true;
    case kCmdFindNext: DoUserFindNext(); return true;
    case kCmdShowAll: DoUserShowAll(); return true;
    case kCmdShow: DoUserShow(); return true;
    case kCmdSwitchSoldes: DoUserSwitchSoldes(); return true;
    case kCmdSwitchTotaux: DoUserSwitchTotaux(); return true;
    case kCmdQuickSearch:
    case kCmdQuickSearchAgain: {
        Str255 text = {};
        if (CPWindow* window = GetWindow()) window->GetToolbarSearchString(text);
        SetQuickSearch(text);
        return true;
    }
    default: return VUVCompteModule::DoCommand(command);
    }
}
