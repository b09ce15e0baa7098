// A group display that is one of the group's record lists: the list fills the display,
// its line counts go to the window's bottom bar, and the keyboard goes to the list.
#pragma once

#include "cocoa/CocoaListViewController.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <utility>

template <class Liste>
class VUVMainWindowGroupeListDisplay_T : public Liste, public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    // args: what the list itself is made from.
    template <class... Args>
    VUVMainWindowGroupeListDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVUserPreferences* group, Args&&... args)
        : Liste(std::forward<Args>(args)...),
          VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this) {
        constexpr long kFollowSize = 16 | 32;
        constexpr short kBottomHeight = 16;
        constexpr uint32_t kBottomID = 6;
        CPWindow* host = window ? window->GetWindow() : nullptr;
        mList.reset(Liste::MakeListView(host, area, -1, kFollowSize).release());
        if (CPContainerView* bottom = window ? window->GetBottomView() : nullptr)
            mBottom.reset(
                new CPDataViewerBottomView(this, host, bottom, kBottomID, 0, 0, -1, kBottomHeight, kFollowSize));
        this->IDataViewer(host);
    }

    ~VUVMainWindowGroupeListDisplay_T() override {
        // The panes go before the viewer whose slots they fill.
        mBottom.reset();
        mList.reset();
    }

    void BecomeTheTarget() override {
        VUVMainWindow* window = this->GetMainWindow();
        CPWindow* host = window ? window->GetWindow() : nullptr;
        if (host && mList && host->GetCocoaWindow())
            host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
    }

    CPDataViewerListView* GetList() const { return mList.get(); }

private:
    VUVDisplayPane<CPDataViewerListView> mList;
    VUVDisplayPane<CPDataViewerBottomView> mBottom;
};
