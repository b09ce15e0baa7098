#include "mainwindow/VUVMainWindowDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "core/CPResourceSet.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPane.h"

#include <algorithm>
#include <cstdint>

namespace {
// Resizing flags of a pane that follows its parent's width and height.
constexpr long kFollowSize = 16 | 32;
} // namespace

VUVMainWindowDisplay::VUVMainWindowDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView*)
    : mWindow(window), mDocumentID(documentItem), mDisplayID(display) {}

VUVMainWindowDisplay::~VUVMainWindowDisplay() {
    if (mWindow && mWindow->GetDisplay() == this) mWindow->RemoveDisplay();
    RemoveSubViewMenu();
    mSubDisplay.reset();
    for (CPPane* pane : std::initializer_list<CPPane*>{mSubContainer.get(), mSubParent.get(), mMainView.get(),
                                                       mSplit.get()})
        if (pane) pane->DetachFromParent();
    mSubContainer.reset();
    mSubParent.reset();
    mMainView.reset();
    mSplit.reset();
}

void VUVMainWindowDisplay::InstallMenus() {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(1, &menu)) bar.SetMenuItems(menu, 129);
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, 130);
}

CPContainerView* VUVMainWindowDisplay::MakeSplit(CPContainerView* area) {
    CPWindow* window = mWindow ? mWindow->GetWindow() : nullptr;
    mSplit = std::make_unique<VUVMainWindowSplitView>(*this, window, area, 1, 0, 0, -1, -1, kFollowSize, true);
    mMainView = std::make_unique<CPContainerView>(window, mSplit.get(), 2, 0, 0, -1, area->GetHeight() * 2 / 3,
                                                  kFollowSize);
    mSubParent = std::make_unique<CPContainerView>(window, mSplit.get(), 4, 0, 0, -1, -1, kFollowSize);
    SetSubView(0, true);
    return mMainView.get();
}

void VUVMainWindowDisplay::RestoreSplitLayout(CPResourceSet* settings, short id) {
    constexpr int32_t kLowestDivider = 50;
    VUVModuleDisplayPrefs layout;
    // A record too short to hold the layout is taken as none: its divider would be half read.
    if (!mSplit || !settings || !settings->ResourceExists(id) || settings->GetResourceSize(id) < sizeof layout ||
        !settings->ReadResource(id, &layout, sizeof layout))
        return;
    // Kept within 16 bits, a divider past the split stops at its end rather than wrapping
    // round to the top; the split then fits it to its height.
    const int32_t position = std::clamp(int32_t(layout.options), kLowestDivider, int32_t(INT16_MAX));
    mSplit->SetPosition(1, short(position));
    if (layout.mode == 0) mSplit->CollapseSubView(2, false);
}

void VUVMainWindowDisplay::SaveSplitLayout(CPResourceSet* settings, short id) {
    if (!settings) return;
    VUVModuleDisplayPrefs layout;
    if (mSplit) {
        layout.mode = mSplit->IsSubViewCollapsed(2) ? 0 : 1;
        layout.options = uint32_t(int32_t(mSplit->GetDividerPosition()));
    }
    const unsigned char noName[1] = {0};
    settings->WriteResource(id, noName, &layout, sizeof layout);
}

void VUVMainWindowDisplay::ShowSubView(bool show) {
    if (!mSplit) return;
    show ? mSplit->UncollapseSubView(2, true) : mSplit->CollapseSubView(2, true);
}

bool VUVMainWindowDisplay::IsSubViewVisible() { return mSplit && !mSplit->IsSubViewCollapsed(2); }

void VUVMainWindowDisplay::RemoveSubViewMenu() {
    if (!mSubViewMenu) return;
    CPMenuBar().RemoveMenu(mSubViewMenu);
    mSubViewMenu = 0;
}

void VUVMainWindowDisplay::SetSubView(short id, bool transition) {
    if (!mSubParent) return;
    RemoveSubViewMenu();
    CPWindow* window = mWindow ? mWindow->GetWindow() : nullptr;
    mPendingContainer = std::make_unique<CPContainerView>(window, mSubParent.get(), 1, 0, 0, -1, -1, kFollowSize);
    mPendingSubDisplay = nullptr;
    // A derived display may leave its sub-display in the pending field and return it.
    std::unique_ptr<VUVMainWindowDisplay> made(MakeSubView(id, mPendingContainer.get()));
    if (transition && mSubContainer && !(mSplit && mSplit->IsSubViewExpanding(2)))
        mSubParent->Transition(mSubContainer.get(), mPendingContainer.get());
    mSubDisplay.reset();
    if (mSubContainer) mSubContainer->DetachFromParent();
    mSubContainer = std::move(mPendingContainer);
    mSubDisplay = std::move(made);
    mPendingSubDisplay = nullptr;
    mSubViewID = id;
}

bool VUVMainWindowDisplay::KeptFromSubDisplay(uint32_t command) {
    switch (command) {
    case 8:
    case 9:
    case 17:
    case 18:
    case 500:
    case 501:
    case 930:
        return true;
    default:
        return false;
    }
}

bool VUVMainWindowDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (KeptFromSubDisplay(command) || !mSubDisplay) return false;
    return mSubDisplay->GetCommandState(command, enabled, checked);
}

bool VUVMainWindowDisplay::DoCommand(uint32_t command) {
    if (KeptFromSubDisplay(command) || !mSubDisplay) return false;
    return mSubDisplay->DoCommand(command);
}
