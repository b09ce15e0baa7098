#include "displays/account/VUVMainWindowCompteTresoDisplay.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteTresorSimu.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFixed = 12, kFollowSize = 16 | 32;
// The actions pull-down's fixed entries: the reconciliation dates, the planned operations.
enum : short { kActionsMenu = 77 };
enum : uint32_t { kActionsID = 7, kListID = 6, kCornerID = 4, kStatusID = 1 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The simulation's lines in the lower pane, the corner that chooses their columns over
// them, and their settings' bar in the window's bottom bar; each takes its place in the
// module as it is made and leaves it as it goes, the bar first.
class SimulationSubDisplay : public VUVMainWindowDisplay {
public:
    SimulationSubDisplay(VUVMainWindow* window, short documentItem, CPContainerView* area, VUVCompte& compte,
                         VUVCompteTresor& module)
        : VUVMainWindowDisplay(window, documentItem, 0, area) {
        CPWindow* host = WindowOf(window);
        const long width = area ? area->GetWidth() : 0;
        mList.reset(new VUVCompteTresorSimuListView(compte, module, host, area, kListID, 0, 0, -1, -1, kFollowSize));
        mCorner.reset(new VUVCompteTresorSimuDisplayView(compte, module, host, area, kCornerID,
                                                         width - kVUVTresorSimuCornerSize, 0, kVUVTresorSimuCornerSize,
                                                         module.GetLineHeight(), kVUVTresorFollowRight));
        if (CPContainerView* bottom = window ? window->GetBottomView() : nullptr)
            mStatus.reset(new VUVCompteTresorSimuBottomView(compte, module, host, bottom, kStatusID, 0, 0, -1, -1,
                                                            kFollowSize, false));
    }
    ~SimulationSubDisplay() override {
        mStatus.reset();
        mCorner.reset();
        mList.reset();
    }

private:
    VUVDisplayPane<CPView> mList;
    VUVDisplayPane<CPView> mCorner;
    VUVDisplayPane<CPView> mStatus;
};

} // namespace

VUVMainWindowCompteTresoDisplay::VUVMainWindowCompteTresoDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte)
    : VUVTresorDisplay_T(window, documentItem, display, area, compte) {
    CPContainerView* upper = MakeSplit(area);
    mPanes.Build<VUVCompteTresorHeaderView, VUVCompteTresorScrollView, VUVCompteTresorView, VUVCompteTresorRuleView>(
        *this, upper, *compte, static_cast<VUVCompteTresor&>(*this), kVUVCompteTresorRuleWidth);
    AddToolbarItems(mPanes.GetStrip());
    ICompteTresor(WindowOf(window));
    PanesBuilt();
}

void VUVMainWindowCompteTresoDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip || mActions) return;
    mPanes.AddPeriodControl(*this);
    mPanes.AddZoomControls(*this);
    const bool recent = CPGetSystemVersion() >= 0x1050;
    mActions = new CPImagePullDownButton(CPStringFromUTF8("vtb_action_arrow.tiff"),
                                         CPStringFromUTF8("Actions applicables à la courbe de trésorerie"),
                                         static_cast<VUVCompteTresor*>(this), nullptr, kVUVCompteTresorActionsCommand,
                                         WindowOf(GetMainWindow()), strip, kActionsID, 0, recent ? 2 : 6, 46,
                                         recent ? 28 : 24, kFixed, 0);
    VUVAddMenuResourceItems(*mActions, kActionsMenu);
    if (PlatformView* view = mActions->GetCocoaView()) view->SetIdentifier("actions-tresorerie");
    strip->AddControl(mActions, kVUVViewToolbarLeft);
    mPanes.AddPeriodText(*this);
    mPanes.AddDevisePopUp(*this, kVUVCompteTresorDeviseCommand, GetDeviseCode());
}

CPControl* VUVMainWindowCompteTresoDisplay::GetActionsMenuControl() { return mActions; }

void VUVMainWindowCompteTresoDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kVUVCompteTresorMenuID);
}

void VUVMainWindowCompteTresoDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- the module's news

void VUVMainWindowCompteTresoDisplay::ShowSimulation(bool show) {
    VUVCompteTresor::ShowSimulation(show);
    SelectionChanged();
    if (show && IsBuilt() && !IsSubViewVisible()) ShowSubView(true);
}

void VUVMainWindowCompteTresoDisplay::DoUserAdjustDatesPointe() {
    VUVCompteTresor::DoUserAdjustDatesPointe();
    VUVMainWindow* window = GetMainWindow();
    if (window && window->MessageVisible() && window->GetMessageID() == 1) window->HideMessage();
}

VUVDetail* VUVMainWindowCompteTresoDisplay::MakeDetail(VUVDetailFilter* filter) {
    VUVCompte& compte = VUVCompteTresor::GetCompte();
    return ShowDetailBelow(filter, &compte, compte.GetCompteDevise(), compte.GetWindowPos(), compte.GetPageSetup());
}

VUVMainWindowDisplay* VUVMainWindowCompteTresoDisplay::MakeSubView(short id, CPContainerView* container) {
    if (id == kVUVTresorSimulationSubView)
        return new SimulationSubDisplay(GetMainWindow(), GetDocumentID(), container, VUVCompteTresor::GetCompte(),
                                        *this);
    return mPanes.MakeSubView(*this, id, container, mPendingSubDisplay);
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowCompteTresoDisplay::DefaultState() {
    mPanes.DefaultState(*this, VUVCompteTresor::GetCompte().GetModuleDisplayPrefs(), GetModuleID());
    if (HasSimulation()) ShowSimulation(true);
    PeriodChanged();
}

void VUVMainWindowCompteTresoDisplay::SetState(VUVDisplayState* state) {
    mPanes.SetState(*this, VUVCompteTresor::GetCompte().GetModuleDisplayPrefs(), GetModuleID(), state);
    if (HasSimulation()) ShowSimulation(true);
    else SelectionChanged();
    PeriodChanged();
}

VUVDisplayState* VUVMainWindowCompteTresoDisplay::GetState() {
    return mPanes.GetState(*this, VUVCompteTresor::GetCompte().GetModuleDisplayPrefs(), GetModuleID());
}

VUVMainWindowDisplay* VUVMakeCompteTresoDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    if (VUVModule* open = compte.GetCompteTresor()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowCompteTresoDisplay(&window, documentItem, id, area, &compte);
}
