#include "displays/VUVTresorDisplayPanes.h"

#include "core/CPPeriod.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include <utility>

namespace {

constexpr long kFixed = 12;
enum : uint32_t { kStripID = 1 };
enum : uint32_t { kElargir = 3303, kRetrecir = 3304, kAgrandir = 3305, kReduire = 3306 };

// What the lower pane asks while nothing is selected (or it is folded).
constexpr const char* kPrompt =
    "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";

// The strip, read as the display's toolbar over the cash curve.
class TresorStrip : public CPViewToolbarView {
public:
    using CPViewToolbarView::CPViewToolbarView;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override {
        CPViewToolbarView::DescribeAccessibility(info);
        info.value = "Courbe de trésorerie";
    }
};

} // namespace

CPWindow* VUVTresorDisplayPanes::HostOf(VUVMainWindowDisplay& display) {
    VUVMainWindow* window = display.GetMainWindow();
    return window ? window->GetWindow() : nullptr;
}

void VUVTresorDisplayPanes::MakeStrip(VUVMainWindowDisplay& display, CPContainerView* upper) {
    mStrip.reset(new TresorStrip(HostOf(display), upper, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    if (PlatformView* view = mStrip->GetCocoaView()) view->SetIdentifier("bande-tresorerie");
}

void VUVTresorDisplayPanes::PlaceDivider(VUVMainWindowDisplay& display) {
    if (VUVMainWindowSplitView* split = display.GetSplitView()) split->SetPosition(1, short(split->GetHeight() / 3));
}

void VUVTresorDisplayPanes::Release() {
    mPeriod = nullptr;
    mHorizontal = mVertical = nullptr;
    mPeriodText = nullptr;
    mDevise = nullptr;
    // The scale and the curve leave the scroller before it goes, the strip last.
    mRule.reset();
    mCurve.reset();
    mScroller.reset();
    if (mHeader && mGraph.GetHeaderView() == mHeader.get()) mGraph.SetHeaderView(nullptr);
    mHeader.reset();
    mStrip.reset();
}

// ---------------------------------------------------------------- the strip

void VUVTresorDisplayPanes::AddZoomControls(VUVMainWindowDisplay& display) {
    if (!mStrip || mHorizontal) return;
    CPWindow* host = HostOf(display);
    // Two pictures each, named for screen readers: narrower, wider; lower, taller.
    const auto zoom = [&](const char* name, const char* identifier, const char* first, uint32_t firstCommand,
                          const char* firstName, const char* second, uint32_t secondCommand,
                          const char* secondName) {
        auto* control = new CPSegmentedControl(&mHandler, nullptr, host, mStrip.get(), 1, 0, 5, 80, 26, kFixed,
                                               kCPSegmentMomentary, kCPSegmentedPlain);
        control->AddImageSegment(CPStringFromUTF8(first), firstCommand, true);
        control->AddImageSegment(CPStringFromUTF8(second), secondCommand, true);
        if (PlatformSegmentedControl* platform = control->GetPlatformSegmentedControl()) {
            platform->SetAccessibleName(name);
            platform->SetSegmentAccessibleName(0, firstName);
            platform->SetSegmentAccessibleName(1, secondName);
            platform->SetIdentifier(identifier);
        }
        mStrip->AddControl(control, kVUVViewToolbarLeft);
        return control;
    };
    mHorizontal = zoom("Zoom horizontal", "zoom-horizontal", "vtb_zoom_hor_down.png", kRetrecir, "Rétrécir",
                       "vtb_zoom_hor_up.png", kElargir, "Élargir");
    mVertical = zoom("Zoom vertical", "zoom-vertical", "vtb_zoom_vert_down.png", kReduire, "Réduire",
                     "vtb_zoom_vert_up.png", kAgrandir, "Agrandir");
}

void VUVTresorDisplayPanes::AddPeriodControl(VUVMainWindowDisplay& display) {
    if (!mStrip || mPeriod) return;
    mPeriod = new VUVPeriodSegmentedControl(&mHandler, nullptr, HostOf(display), mStrip.get(), 1, 0, 5, 250, 26, kFixed,
                                            kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    mStrip->AddControl(mPeriod, kVUVViewToolbarLeft);
    mPeriod->SelectPeriod(short(mGraph.GetGraphPeriod().GetNbOfMonths()));
}

void VUVTresorDisplayPanes::AddPeriodText(VUVMainWindowDisplay& display) {
    if (!mStrip || mPeriodText) return;
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const unsigned char none[1] = {0};
    mPeriodText = new CPMainWindowPeriodStaticText(&mGraph.GetGraphPeriod(), &mHandler, nullptr, 0, HostOf(display),
                                                   mStrip.get(), 1, 0, 7, 1024, recent ? 26 : 24, kFixed, none);
    mStrip->AddControl(mPeriodText, kVUVViewToolbarLeft);
}

void VUVTresorDisplayPanes::AddDevisePopUp(VUVMainWindowDisplay& display, uint32_t command, uint32_t currency) {
    if (!mStrip || mDevise) return;
    const bool recent = CPGetSystemVersion() >= 0x1050;
    VUVUserPreferences* group = VUVGetUserPreferences();
    mDevise = new VUVDevisesPopUpButton(group, &mHandler, nullptr, command, HostOf(display), mStrip.get(), 1, 0,
                                        recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    mStrip->AddControl(mDevise, kVUVViewToolbarRight);
    if (group) VUVSetMenuDevise(*mDevise, *group, currency);
}

void VUVTresorDisplayPanes::PeriodChanged() {
    if (mPeriod) mPeriod->SelectPeriod(short(mGraph.GetGraphPeriod().GetNbOfMonths()));
    if (mPeriodText) mPeriodText->Update();
}

// ---------------------------------------------------------------- the lower pane

void VUVTresorDisplayPanes::SelectionChanged(VUVMainWindowDisplay& display, bool simulation) {
    short id = kVUVTresorPromptSubView;
    uint32_t first = 0, last = 0;
    const bool range = mGraph.GetSelection(&first, &last);
    if (simulation) id = kVUVTresorSimulationSubView;
    else if (display.IsSubViewVisible() && (range || first != 0)) id = kVUVTresorDetailSubView;
    // The operations follow each new day; a prompt or the lines say the same again.
    if (id != kVUVTresorDetailSubView && display.HasSubView() && display.GetSubViewID() == id) return;
    display.SetSubView(id, display.IsDisplayInited());
}

VUVMainWindowDisplay* VUVTresorDisplayPanes::MakeSubView(VUVMainWindowDisplay& display, short id,
                                                         CPContainerView* container,
                                                         VUVMainWindowDisplay*& pending) {
    if (id == kVUVTresorDetailSubView) {
        mGraph.DoCmdDetail(false);
        if (VUVMainWindowDisplay* made = std::exchange(pending, nullptr)) return made;
    }
    unsigned char prompt[256] = {0};
    CPStringFromUTF8(kPrompt).GetString(prompt);
    return new VUVMainWindowMessageSubDisplay(display.GetMainWindow(), display.GetDocumentID(), 0, container, prompt,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

VUVDetail* VUVTresorDisplayPanes::ShowDetail(VUVMainWindowDisplay& display, VUVDetailFilter* filter) {
    delete filter;
    if (!mStrip) return nullptr;
    if (!display.IsSubViewVisible()) display.ShowSubView(true);
    if (display.GetSubViewID() != kVUVTresorDetailSubView) display.SetSubView(kVUVTresorDetailSubView, true);
    return dynamic_cast<VUVDetail*>(display.GetSubDisplay());
}

// ---------------------------------------------------------------- what is kept

void VUVTresorDisplayPanes::DefaultState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id) {
    display.RestoreSplitLayout(settings, id);
}

void VUVTresorDisplayPanes::SetState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id,
                                     VUVDisplayState* state) {
    display.RestoreSplitLayout(settings, id);
    if (!state) return;
    if (auto* scroller = dynamic_cast<CPScrollerView*>(mScroller.get()))
        scroller->ScrollTo(state->tablePosition.h, state->tablePosition.v, true);
    mGraph.SetSelection(uint32_t(state->rangeStart), uint32_t(state->rangeEnd));
}

VUVDisplayState* VUVTresorDisplayPanes::GetState(VUVMainWindowDisplay& display, CPResourceSet* settings, short id) {
    auto* state = new VUVDisplayState;
    display.SaveSplitLayout(settings, id);
    if (auto* scroller = dynamic_cast<CPScrollerView*>(mScroller.get())) {
        long h = 0, v = 0;
        scroller->GetScrollPosition(&h, &v);
        state->tablePosition.h = short(h);
        state->tablePosition.v = short(v);
    }
    uint32_t first = 0, last = 0;
    mGraph.GetSelection(&first, &last);
    state->rangeStart = int32_t(first);
    state->rangeEnd = int32_t(last);
    return state;
}

void VUVTresorDisplayPanes::Focus(VUVMainWindowDisplay& display) {
    CPWindow* host = HostOf(display);
    PlatformWindow* platform = host ? host->GetCocoaWindow() : nullptr;
    if (platform && mCurve && mCurve->GetCocoaView()) platform->MakeFirstResponder(mCurve->GetCocoaView());
}
