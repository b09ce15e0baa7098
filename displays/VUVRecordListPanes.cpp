#include "displays/VUVRecordListPanes.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVDataViewer.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowRightEdge = 2, kFollowWidth = 16, kFollowSize = 16 | 32;
constexpr short kStripHeight = 34, kButtonTop = 3, kButtonWidth = 40, kButtonHeight = 26, kTitledButtonWidth = 120, kBottomHeight = 16;
enum : uint32_t { kAddCommand = 950, kModifyCommand = 951, kDeleteCommand = 952, kSortCommand = 955 };
enum : uint32_t { kCornerID = 4, kBottomID = 6 };
constexpr short kCornerWidth = 16;
// The display menu, which the list menu goes before; the help menu, which takes the
// list's items while the list shows.
constexpr int32_t kDisplayMenuID = 3, kHelpMenuID = 2;
enum : short { kHelpItems = 130 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVRecordListPanes::VUVRecordListPanes(uint32_t stripID, uint32_t listID) : mStripID(stripID), mListID(listID) {}

VUVRecordListPanes::~VUVRecordListPanes() { Release(); }

void VUVRecordListPanes::Build(VUVMainWindow* window, CPContainerView* area, CPDataViewer* viewer,
                               const ListMaker& makeList, Counts counts) {
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, mStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(makeList(host, area, mListID, kStripHeight));
    // The corner button sits at the right end of the column titles, as over a register.
    if (mList) {
        const short width = area->GetWidth();
        mCorner.reset(new CPDataViewerDisplayView(viewer, host, area, kCornerID, width - kCornerWidth,
                                                  kStripHeight, kCornerWidth, mList->GetHeaderHeight(),
                                                  kFollowRightEdge));
    }
    CPContainerView* bottom = window && counts == Counts::kInBottomBar ? window->GetBottomView() : nullptr;
    if (bottom)
        mBottom.reset(
            new CPDataViewerBottomView(viewer, host, bottom, kBottomID, 0, 0, -1, kBottomHeight, kFollowSize));
}

namespace {

void AddImageButton(VUVMainWindow* window, CPViewToolbarView* strip, const char* image, const char* tip,
                    uint32_t command, CPCommandHandler* to, CPBroadcaster* from, VUVViewToolbarItemPosition side,
                    uint32_t id) {
    const unsigned char none[1] = {0};
    auto* made = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), to, from, command, WindowOf(window), strip, id, 0,
                                   kButtonTop, kButtonWidth, kButtonHeight, 12, kCPMomentaryButton, none);
    strip->AddControl(made, side);
    made->UpdateState();
}

} // namespace

void VUVAddStripTextButton(VUVMainWindow* window, CPViewToolbarView* strip, const char* title, uint32_t command,
                           CPCommandHandler* handler, CPBroadcaster* source, uint32_t id, short width) {
    if (!strip) return;
    unsigned char text[256] = {0};
    stringToPString(title, text);
    auto* made = new CPButton(handler, source, command, WindowOf(window), strip, id, 0, kButtonTop, width,
                              kButtonHeight, 12, kCPMomentaryButton, text);
    strip->AddControl(made, kVUVViewToolbarLeft);
    made->UpdateState();
}

void VUVRecordListPanes::AddButton(VUVMainWindow* window, CPViewToolbarView* strip, const char* image,
                                   const char* tip, uint32_t command, CPCommandHandler* handler,
                                   CPBroadcaster* source, uint32_t id) {
    if (strip) AddImageButton(window, strip, image, tip, command, handler, source, kVUVViewToolbarLeft, id);
}

void VUVRecordListPanes::AddButtons(VUVMainWindow* window, CPViewToolbarView* strip, const Tips& tips,
                                    CPCommandHandler* handler, CPBroadcaster* source) {
    if (!strip) return;
    const auto button = [&](const char* image, const char* tip, uint32_t command, CPCommandHandler* to,
                            CPBroadcaster* from, VUVViewToolbarItemPosition side, uint32_t id) {
        AddImageButton(window, strip, image, tip, command, to, from, side, id);
    };
    if (tips.records) {
        button("vtb_add.tiff", tips.add, kAddCommand, handler, source, kVUVViewToolbarLeft, 1);
        button("vtb_delete.tiff", tips.remove, kDeleteCommand, handler, source, kVUVViewToolbarLeft, 1);
        button("vtb_edit.tiff", tips.edit, kModifyCommand, handler, source, kVUVViewToolbarLeft, 1);
    }
    if (tips.records && tips.sort)
        button("vtb_sort_alpha.tiff", "Trier par ordre alphabétique", kSortCommand, handler, source,
               kVUVViewToolbarLeft, 4);
    if (tips.more.image)
        button(tips.more.image, tips.more.tip, tips.more.command, handler, source, kVUVViewToolbarLeft, 1);
    if (tips.titled.title)
        VUVAddStripTextButton(window, strip, tips.titled.title, tips.titled.command, handler, source, 5,
                              kTitledButtonWidth);
    button("vtb_list_default_columns.tiff", "Présentation d'origine", kCPDefaultColumnsCommand, mList.get(), nullptr,
           kVUVViewToolbarRight, 4);
}

void VUVRecordListPanes::InstallMenu(VUVDataViewer& viewer, bool listMenu, short helpItems) {
    CPMenuBar bar;
    int32_t help = 0;
    if (bar.GetMenuByID(kHelpMenuID, &help)) mHelpItems = bar.SetMenuItems(help, helpItems);
    if (listMenu && mMenu <= 0) mMenu = viewer.InsertListMenu(kDisplayMenuID);
}

void VUVRecordListPanes::UninstallMenu() {
    CPMenuBar bar;
    if (mMenu > 0) bar.RemoveMenu(mMenu);
    mMenu = 0;
    int32_t help = 0;
    if (mHelpItems && bar.GetMenuByID(kHelpMenuID, &help)) bar.SetMenuItems(help, kHelpItems);
    mHelpItems = false;
}

void VUVRecordListPanes::Release() {
    UninstallMenu();
    mBottom.reset();
    mCorner.reset();
    mList.reset();
    mStrip.reset();
}

void VUVRecordListPanes::SetState(VUVDisplayState* state) {
    if (!state || !mList) return;
    mList->ScrollTo(short(state->listPosition & 0xFFFF));
    mList->SetSelection(state->listSelection);
}

VUVDisplayState* VUVRecordListPanes::GetState() {
    auto* state = new VUVDisplayState;
    if (mList) {
        state->listPosition = mList->GetScrollPosition();
        mList->GetSelection(state->listSelection);
    }
    return state;
}

unsigned long VUVRecordListPanes::OnlySelectedIndex(CPDataViewer& viewer) const {
    short line = 0;
    if (!mList || !mList->HasOnlyOneSelectedLine() || !mList->GetFirstSelectedLine(&line)) return 0;
    return viewer.ListToDataIndex((unsigned long)(line + 1));
}

bool VUVRecordListPanes::ShowRecord(CPDataViewer& viewer, long ref) {
    const unsigned long index = viewer.DataRefToDataIndex(ref);
    unsigned long position = 0;
    if (!mList || !index || !viewer.DataToListIndex(index, &position) || position > kCPDataViewerMaxListLines)
        return false;
    const short line = short(position - 1);
    mList->SetSelection({line});
    if (line < mList->GetFirstVisibleLine() || line > mList->GetLastVisibleLine()) mList->ScrollTo(line);
    return true;
}

void VUVRecordListPanes::Focus(VUVMainWindow* window) {
    CPWindow* host = WindowOf(window);
    if (host && mList && host->GetCocoaWindow())
        host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
}
