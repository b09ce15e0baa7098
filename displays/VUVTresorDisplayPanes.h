// The panes of a cash graph in the main window, the account's forecast and the group's
// cash position alike: the strip, the header with the cursor day's figures and the
// scroller holding the curves and their amount scale, above a split whose divider starts
// at a third of the height; below it the operations of the cursor's day or of the range,
// or a prompt to click the curve. What is kept: in the document, the divider's place and
// whether the lower pane shows; in the window's state, the curves' scroll position and
// the selected days. The display is the graph's module and owns these panes; each
// display lays out its own strip from the controls made here.
#pragma once

#include "accountmodules/VUVTresorGraph.h"
#include "core/CPException.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindowDisplay.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "ui/CPViewToolbarView.h"

class CPCommandHandler;
class CPContainerView;
class CPMainWindowPeriodStaticText;
class CPResourceSet;
class CPSegmentedControl;
class CPView;
class VUVDetailFilter;
class VUVDevisesPopUpButton;
class VUVMainWindow;
class VUVPeriodSegmentedControl;

// What the lower pane shows.
enum : short { kVUVTresorPromptSubView = 0, kVUVTresorDetailSubView = 1, kVUVTresorSimulationSubView = 2 };

class VUVTresorDisplayPanes {
public:
    // handler: the module's command handler, which every control of the strip sends to.
    VUVTresorDisplayPanes(VUVTresorGraph& graph, CPCommandHandler& handler) : mGraph(graph), mHandler(handler) {}
    ~VUVTresorDisplayPanes() { Release(); }
    VUVTresorDisplayPanes(const VUVTresorDisplayPanes&) = delete;
    VUVTresorDisplayPanes& operator=(const VUVTresorDisplayPanes&) = delete;

    // In upper (the split's upper pane of display): the strip, the header and the
    // scroller holding the curve (right of a scale ruleWidth wide) and the scale, each of
    // the caller's classes, made from document and module; the divider at a third.
    template <class Header, class Scroller, class Curve, class Rule, class Document, class Module>
    void Build(VUVMainWindowDisplay& display, CPContainerView* upper, Document& document, Module& module,
               long ruleWidth) {
        CPWindow* host = HostOf(display);
        MakeStrip(display, upper);
        const long top = kStripHeight + kHeaderHeight;
        mHeader.reset(new Header(document, module, host, upper, 2, 0, kStripHeight, -1, kHeaderHeight, kFollowWidth));
        mGraph.SetHeaderView(mHeader.get());
        auto* scroller = new Scroller(document, module, host, upper, 3, 0, top, -1, -1, kFollowSize);
        mScroller.reset(scroller);
        // The curve first: the scroller scrolls the first pane it holds both ways.
        auto* curve = new Curve(document, module, host, scroller, 4, ruleWidth, 0, -1, -1, kFollowSize);
        mCurve.reset(curve);
        mRule.reset(new Rule(document, module, host, scroller, 5, 0, 0, ruleWidth, -1, kFollowHeight));
        scroller->SetScrollingView(curve);
        PlaceDivider(display);
    }
    // The strip's controls, each added to the strip on its side; the caller chooses the order.
    void AddZoomControls(VUVMainWindowDisplay& display);
    void AddPeriodControl(VUVMainWindowDisplay& display);
    void AddPeriodText(VUVMainWindowDisplay& display);
    // The group's currencies, on the right, set to currency; command is the module's.
    void AddDevisePopUp(VUVMainWindowDisplay& display, uint32_t command, uint32_t currency);
    // Every pane, the curves' before the header and the strip last.
    void Release();

    // The period control and the period's dates follow the module's period.
    void PeriodChanged();
    // The lower pane for the selection: the operations of the day or the range while the
    // pane shows, else the prompt; with simulation, the simulation's lines. A prompt or
    // the lines already shown stay as they are.
    void SelectionChanged(VUVMainWindowDisplay& display, bool simulation);
    // The operations (the module's detail, left in pending as the display builds it), or
    // the prompt for any other id.
    VUVMainWindowDisplay* MakeSubView(VUVMainWindowDisplay& display, short id, CPContainerView* container,
                                      VUVMainWindowDisplay*& pending);

    // The operations asked for outside the building of the lower pane (the menu's detail
    // command): the pane opened and showing the selection's; filter, unused, is deleted.
    VUVDetail* ShowDetail(VUVMainWindowDisplay& display, VUVDetailFilter* filter);

    // The divider and the lower pane as the document keeps them for id; the scroll
    // position and the days selected.
    VUVDisplayState* GetState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id);
    void SetState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id, VUVDisplayState* state);
    void DefaultState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id);
    // The curve takes the keyboard.
    void Focus(VUVMainWindowDisplay& display);

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    VUVPeriodSegmentedControl* GetPeriodControl() const { return mPeriod; }
    CPSegmentedControl* GetHorizontalZoom() const { return mHorizontal; }
    CPSegmentedControl* GetVerticalZoom() const { return mVertical; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return mPeriodText; }
    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevise; }
    CPView* GetHeader() const { return mHeader.get(); }
    CPView* GetCurve() const { return mCurve.get(); }

    static constexpr long kStripHeight = 34, kHeaderHeight = 40;

private:
    static constexpr long kFollowWidth = 16, kFollowHeight = 32, kFollowSize = 16 | 32;
    static CPWindow* HostOf(VUVMainWindowDisplay& display);
    void MakeStrip(VUVMainWindowDisplay& display, CPContainerView* upper);
    static void PlaceDivider(VUVMainWindowDisplay& display);

    VUVTresorGraph& mGraph;
    CPCommandHandler& mHandler;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<CPView> mHeader;
    VUVDisplayPane<CPPane> mScroller;
    VUVDisplayPane<CPView> mCurve;
    VUVDisplayPane<CPView> mRule;
    // Owned by the strip.
    VUVPeriodSegmentedControl* mPeriod = nullptr;
    CPSegmentedControl* mHorizontal = nullptr;
    CPSegmentedControl* mVertical = nullptr;
    CPMainWindowPeriodStaticText* mPeriodText = nullptr;
    VUVDevisesPopUpButton* mDevise = nullptr;
};

// A cash graph's display: module M (the graph and the strip's command handler) first,
// then Bound, the account's or the group's display bound to M. A concrete display builds
// the panes in the split's upper pane (mPanes.Build), adds its strip's controls, starts M,
// and ends with PanesBuilt.
template <class M, class Bound>
class VUVTresorDisplay_T : public VUVViewerAndDisplay_T<M, Bound> {
public:
    template <class Document>
    VUVTresorDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                       Document* document)
        : VUVViewerAndDisplay_T<M, Bound>(window, documentItem, display, area, document, *document, true),
          mPanes(static_cast<M&>(*this), static_cast<M&>(*this)) {
        if (!area) throw CPException(kParamErr);
    }
    ~VUVTresorDisplay_T() override {
        mBuilt = false;
        // The lines below read the module's panes: they go first.
        this->DeleteSubDisplay();
        mPanes.Release();
    }

    // The module's news.
    void PeriodChanged() override {
        M::PeriodChanged();
        mPanes.PeriodChanged();
    }
    void SelectionChanged() override {
        M::SelectionChanged();
        if (mBuilt) mPanes.SelectionChanged(*this, ShowsSimulation());
    }
    CPControl* GetDeviseMenuControl() override { return mPanes.GetDevisePopUp(); }

    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    void SubViewUncollapsed() override { SelectionChanged(); }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        return mPanes.MakeSubView(*this, id, container, this->mPendingSubDisplay);
    }
    void BecomeTheTarget() override { mPanes.Focus(*this); }

    const VUVTresorDisplayPanes& GetPanes() const { return mPanes; }

protected:
    // Whether the lower pane shows the simulation's lines rather than the selection's.
    virtual bool ShowsSimulation() { return false; }
    // From now on the lower pane follows the selection.
    void PanesBuilt() {
        mBuilt = true;
        SelectionChanged();
    }
    bool IsBuilt() const { return mBuilt; }
    // The operations under the curve, of parent (the document) in its windows' places and
    // page setups: in the lower pane being built, else shown there (the menu's command).
    VUVDetail* ShowDetailBelow(VUVDetailFilter* filter, CPModelObject* parent, uint32_t mainDevise,
                               VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups) {
        CPContainerView* container = this->GetPendingContainer();
        if (!container) return mPanes.ShowDetail(*this, filter);
        int32_t menu = this->GetSubViewMenu();
        VUVTableSubView::ViewCell(*this, container, this->mPendingSubDisplay, menu, M::GetSupervisor(), parent, filter,
                                  mainDevise, this->GetDeviseCode(), ListTotauxViewMode(1), positions, pageSetups,
                                  true);
        this->SetSubViewMenu(menu);
        return dynamic_cast<VUVDetail*>(this->mPendingSubDisplay);
    }

    VUVTresorDisplayPanes mPanes;

private:
    bool mBuilt = false; // the selection is followed only while the display is whole
};
