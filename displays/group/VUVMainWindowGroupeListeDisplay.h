// A group display that is one of the group's record lists: the list under its strip of
// buttons, the list menu in the bar while it shows; the keyboard goes to the list; the
// list's scroll position and selection kept in the window's state. The list may share the
// display with a lower pane that lists the operations of the one record selected, the
// split's layout then kept in the group under the list's number.
#pragma once

#include "displays/VUVRecordListPanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <functional>
#include <utility>

class VUVDetailFilter;

template <class Liste>
class VUVMainWindowGroupeListeDisplay_T : public Liste, public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    // tips: the strip's buttons; args: what the list itself is made from. The list alone
    // fills the area and counts its lines in the window's bottom bar.
    template <class... Args>
    VUVMainWindowGroupeListeDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                      VUVUserPreferences* group, VUVRecordListPanes::Tips tips, Args&&... args)
        : VUVMainWindowGroupeListeDisplay_T(Unbuilt{}, 0, window, documentItem, display, area, group, tips,
                                            std::forward<Args>(args)...) {
        BuildList(area, VUVRecordListPanes::Counts::kInBottomBar);
    }

    ~VUVMainWindowGroupeListeDisplay_T() override { mPanes.Release(); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddButtons(this->GetMainWindow(), strip, mTips, static_cast<VUVUserDataViewer*>(this),
                          static_cast<CPBroadcaster*>(this));
    }
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        mPanes.InstallMenu(*this, true, mTips.helpItems);
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }
    // Line indexes, not records: lines past the end are left out by the list.
    void SetState(VUVDisplayState* state) override { mPanes.SetState(state); }
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }
    bool ShowRecord(long ref) override { return mPanes.ShowRecord(static_cast<Liste&>(*this), ref); }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }
    // The number the list is made with (0 for a list that keeps nothing under it).
    short GetViewerType() const { return mViewerType; }

protected:
    struct Unbuilt {};
    // The display part only: the class built on this makes the panes (BuildList).
    template <class... Args>
    VUVMainWindowGroupeListeDisplay_T(Unbuilt, short viewerType, VUVMainWindow* window, short documentItem,
                                      short display, CPContainerView* area, VUVUserPreferences* group,
                                      VUVRecordListPanes::Tips tips, Args&&... args)
        : Liste(std::forward<Args>(args)...),
          VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this),
          mPanes(kStripID, kListID), mTips(tips), mViewerType(viewerType) {}

    // The strip and the list in where, the strip filled, the list started in the window.
    void BuildList(CPContainerView* where, VUVRecordListPanes::Counts counts) {
        VUVMainWindow* window = this->GetMainWindow();
        mPanes.Build(
            window, where, this,
            [this](CPWindow* host, CPContainerView* parent, uint32_t, short top) {
                constexpr long kFollowSize = 16 | 32;
                CPDataViewerListView* list = Liste::MakeListView(host, parent, -1, kFollowSize).release();
                // Under the strip, down to the bottom still.
                list->MoveTo(0, top, false);
                list->ResizeBy(0, short(-top), false);
                return list;
            },
            counts);
        AddToolbarItems(mPanes.Strip());
        this->IDataViewer(window ? window->GetWindow() : nullptr);
    }
    VUVRecordListPanes& Panes() { return mPanes; }

private:
    enum : uint32_t { kStripID = 21, kListID = 22 };
    VUVRecordListPanes mPanes;
    VUVRecordListPanes::Tips mTips;
    short mViewerType;
};

// What the list-over-operations displays share, whatever their list.
struct VUVGroupeListeSubView {
    enum : short { kHint = 0, kDetail = 1 };
    // The divider thirds thirds of the way down the area.
    static void PlaceDivider(VUVMainWindowDisplay& display, CPContainerView* area, short thirds = 1);
    // The record the list's one selected line shows; 0 with no line, several, or a line
    // that stands for no record.
    static short SelectedRecord(CPDataViewer& viewer, const VUVRecordListPanes& panes);
    // Another record: its operations below; no record: the hint, unless it shows already.
    static void Follow(VUVMainWindowDisplay& display, short record, short& selected);
    // The hint shown below while no one record is selected.
    static constexpr const char* kHintText = "Cliquez sur une ligne pour voir les opérations associées.";
    // The operations of the record through the filter made for it (the group's accounts
    // opened first); the hint (UTF-8, lines parted by returns) for any other sub-view.
    // Null when the filter maker has none.
    static VUVMainWindowDisplay* Make(VUVMainWindowDisplay& display, VUVUserPreferences& group, short id,
                                      CPContainerView* container, const std::function<VUVDetailFilter*()>& filter,
                                      const char* hint = kHintText);
    // Tab from the family's bar over the display goes through the strip's buttons, the
    // list and what shows below, then on to the window's other views and back to the bar.
    static void LinkKeyViews(VUVMainWindowDisplay& display, const VUVRecordListPanes& panes);
};

// The list above, the operations of its one selected record below. The split's layout is
// read from the group when the display shows and written back each time it is left.
template <class Liste>
class VUVMainWindowGroupeListeWithSubViewDisplay_T : public VUVMainWindowGroupeListeDisplay_T<Liste> {
    using Base = VUVMainWindowGroupeListeDisplay_T<Liste>;

public:
    // viewerType: the number the list is made with, under which the group keeps the split.
    template <class... Args>
    VUVMainWindowGroupeListeWithSubViewDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                                 CPContainerView* area, VUVUserPreferences* group,
                                                 VUVRecordListPanes::Tips tips, short viewerType, Args&&... args)
        : Base(typename Base::Unbuilt{}, viewerType, window, documentItem, display, area, group, tips,
               std::forward<Args>(args)...) {
        // The hint shows below at once; the list goes in the upper pane, which the line
        // counts would not fit under.
        CPContainerView* upper = this->MakeSplit(area);
        VUVGroupeListeSubView::PlaceDivider(*this, area);
        this->BuildList(upper, VUVRecordListPanes::Counts::kNone);
        mBuilt = true;
        VUVGroupeListeSubView::LinkKeyViews(*this, this->Panes());
    }
    ~VUVMainWindowGroupeListeWithSubViewDisplay_T() override {
        mBuilt = false;
        // The operations below read the group, not the list: they may go after it.
    }

    void DefaultState() override { this->RestoreSplitLayout(Layouts(), this->GetViewerType()); }
    void SetState(VUVDisplayState* state) override {
        this->RestoreSplitLayout(Layouts(), this->GetViewerType());
        // Selecting reports to the list: one line restored shows its operations again.
        Base::SetState(state);
    }
    VUVDisplayState* GetState() override {
        this->SaveSplitLayout(Layouts(), this->GetViewerType());
        return Base::GetState();
    }
    void UserSelectionChanged() override {
        if (mBuilt)
            VUVGroupeListeSubView::Follow(*this, VUVGroupeListeSubView::SelectedRecord(*this, this->Panes()),
                                          mSelected);
        Liste::UserSelectionChanged();
    }
    void SetSubView(short id, bool transition) override {
        Base::SetSubView(id, transition);
        if (mBuilt) VUVGroupeListeSubView::LinkKeyViews(*this, this->Panes());
    }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        return VUVGroupeListeSubView::Make(
            *this, *this->GetUserPreferences(), id, container,
            [this]() { return mSelected ? GetFilter(mSelected) : nullptr; }, GetHint());
    }
    // The operations concerning one record of the list; null for none. Owned by the caller.
    virtual VUVDetailFilter* GetFilter(short record) = 0;
    // What the lower pane says while no one line is selected.
    virtual const char* GetHint() const { return VUVGroupeListeSubView::kHintText; }

    // The record whose operations show below; 0 when none.
    short GetSelectedRecord() const { return mSelected; }

private:
    CPResourceSet* Layouts() {
        VUVUserPreferences* group = this->GetUserPreferences();
        return group ? group->GetModuleDisplayPrefs() : nullptr;
    }

    short mSelected = 0;
    bool mBuilt = false; // the selection is followed only while the display is whole
};
