// A group display that is one of the group's record lists: the list under its strip of
// buttons, its line counts in the window's bottom bar, the list menu in the bar while it
// shows; the keyboard goes to the list.
#pragma once

#include "displays/VUVRecordListPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <utility>

template <class Liste>
class VUVMainWindowGroupeListDisplay_T : public Liste, public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    // tips: the strip's buttons; args: what the list itself is made from.
    template <class... Args>
    VUVMainWindowGroupeListDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVUserPreferences* group, VUVRecordListPanes::Tips tips, Args&&... args)
        : Liste(std::forward<Args>(args)...),
          VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this),
          mPanes(kStripID, kListID), mTips(tips) {
        mPanes.Build(window, area, this, [this](CPWindow* host, CPContainerView* where, uint32_t, short top) {
            constexpr long kFollowSize = 16 | 32;
            CPDataViewerListView* list = Liste::MakeListView(host, where, -1, kFollowSize).release();
            // Under the strip, down to the bottom still.
            list->MoveTo(0, top, false);
            list->ResizeBy(0, short(-top), false);
            return list;
        });
        AddToolbarItems(mPanes.Strip());
        this->IDataViewer(window ? window->GetWindow() : nullptr);
    }

    ~VUVMainWindowGroupeListDisplay_T() override { mPanes.Release(); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddButtons(this->GetMainWindow(), strip, mTips, static_cast<VUVUserDataViewer*>(this),
                          static_cast<CPBroadcaster*>(this));
    }
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        mPanes.InstallMenu(*this);
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }
    void SetState(VUVDisplayState* state) override { mPanes.SetState(state); }
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

private:
    enum : uint32_t { kStripID = 21, kListID = 22 };
    VUVRecordListPanes mPanes;
    VUVRecordListPanes::Tips mTips;
};
