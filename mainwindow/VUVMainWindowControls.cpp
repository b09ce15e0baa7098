#include "mainwindow/VUVMainWindowControls.h"

#include "core/CPPeriod.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformControl.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"
#include "records/UserCompte.h"

#include <algorithm>

namespace {

struct Text {
    explicit Text(const std::string& utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

constexpr short kControlWidth = 260;

} // namespace

// ---------------------------------------------------------------- period

VUVPeriodSegmentedControl::VUVPeriodSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster,
                                                     CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                     long top, long, long height, long resizing,
                                                     CPSegmentedControlSelectionMode, CPSegmentedControlStyle,
                                                     CPControlStyle)
    : CPSegmentedControl(handler, broadcaster, window, parent, id, left, top, kControlWidth, height, resizing,
                         kCPSegmentSelectOne, kCPSegmentedPlain, 0) {
    AddImageSegment(Text("vtb_nav_previous.png"), kVUVPeriodPreviousCommand, false);
    for (const auto& [label, command] : {std::pair{"3", kVUVPeriod3Command}, std::pair{"6", kVUVPeriod6Command},
                                         std::pair{"9", kVUVPeriod9Command}, std::pair{"12", kVUVPeriod12Command},
                                         std::pair{"24", kVUVPeriod24Command}, std::pair{"...", kVUVPeriodChooseCommand}})
        AddTextSegment(Text(label), command, false);
    AddImageSegment(Text("vtb_nav_next.png"), kVUVPeriodNextCommand, false);
    // Read by name: the control, and its two arrows, which have no text.
    if (PlatformSegmentedControl* platform = GetPlatformSegmentedControl()) {
        platform->SetAccessibleName("Période");
        platform->SetSegmentAccessibleName(0, "Période précédente");
        platform->SetSegmentAccessibleName(7, "Période suivante");
    }
}

void VUVPeriodSegmentedControl::SelectPeriod(short months) {
    switch (months) {
    case 3:
        return SelectSegment(2);
    case 6:
        return SelectSegment(3);
    case 9:
        return SelectSegment(4);
    case 12:
        return SelectSegment(5);
    case 24:
        return SelectSegment(6);
    default:
        return SelectSegment(7);
    }
}

void VUVPeriodSegmentedControl::SelectSegment(short segment) {
    if (segment == mSegment) return;
    CPSegmentedControl::SelectSegment(segment);
    mSegment = segment;
}

void VUVPeriodSegmentedControl::HandleSegmentSelection(short segment) {
    CPSegmentedControl::HandleSegmentSelection(segment);
    // The period's owner holds the length: the highlight goes back to the length it
    // last set rather than staying on an arrow or on a length it has not taken yet.
    if (mSegment) CPSegmentedControl::SelectSegment(mSegment);
}

// ---------------------------------------------------------------- balance lines

VUVBilanLinesSegmentedControl::VUVBilanLinesSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster,
                                                             CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                             long top, long, long height, long resizing,
                                                             CPSegmentedControlSelectionMode, CPSegmentedControlStyle,
                                                             CPControlStyle controlStyle)
    : CPSegmentedControl(handler, broadcaster, window, parent, id, left, top, kControlWidth, height, resizing,
                         kCPSegmentSelectOne, kCPSegmentedPlain, controlStyle) {
    // The third label is the three status marks: planned, committed, reconciled.
    const char* labels[] = {"N", "+/-", "?/•/√", "N/N-1", "N/N-2"};
    for (uint32_t n = 0; n < 5; ++n) AddTextSegment(Text(labels[n]), kVUVBilanLinesFirstCommand + n, false);
    if (PlatformSegmentedControl* platform = GetPlatformSegmentedControl())
        platform->SetAccessibleName("Lignes des cellules");
}

// ---------------------------------------------------------------- segment bar

VUVMainWindowTopOfViewSegmentedControl::VUVMainWindowTopOfViewSegmentedControl(
    VUVMainWindowSegmentTopView& bar, CPCommandHandler* handler, CPBroadcaster* broadcaster, CPWindow* window,
    CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
    CPSegmentedControlSelectionMode mode, CPSegmentedControlStyle style, CPControlStyle controlStyle)
    : CPSegmentedControl(handler, broadcaster, window, parent, id, left, top, width, height, resizing, mode, style,
                         controlStyle),
      mBar(bar) {}

void VUVMainWindowTopOfViewSegmentedControl::HandleSegmentSelection(short segment) {
    mBar.HandleSegmentSelection(segment);
}

void VUVMainWindowSegmentTopViewBackGround::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    const int16_t width = GetWidth(), height = GetHeight();
    CPDrawApplicationImage(env, "topOfViewSegmentedControl_back.png", Rect{0, 0, height, width});
    CPDrawApplicationImage(env, "topOfViewSegmentedControl_left.png", Rect{0, 0, height, 2});
    CPDrawApplicationImage(env, "topOfViewSegmentedControl_left.png", Rect{0, int16_t(width - 2), height, width});
}

void VUVMainWindowSegmentTopViewBackGround::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Decoration;
}

VUVMainWindowSegmentTopView::VUVMainWindowSegmentTopView(VUVMainWindow* window, short mainDisplay, short display,
                                                         CPWindow* platformWindow, CPPane* parent, uint32_t id,
                                                         long left, long top, long width, long height, long resizing)
    : CPContainerView(platformWindow, parent, id, left, top, width, height, resizing), mWindow(window),
      mMainDisplay(mainDisplay), mDisplay(display) {
    const short w = GetWidth(), h = GetHeight();
    mBackground = std::make_unique<VUVMainWindowSegmentTopViewBackGround>(platformWindow, this, 1, 0, 0, w, 25, 16);
    mControl = std::make_unique<VUVMainWindowTopOfViewSegmentedControl>(
        *this, nullptr, nullptr, platformWindow, mBackground.get(), 1, 0, 0, 500, 25, 0, kCPSegmentSelectOne,
        kCPSegmentedTopOfView);
    mContent = std::make_unique<CPContainerView>(platformWindow, this, 2, 0, 25, w, short(h - 25), 16 | 32);
}

VUVMainWindowSegmentTopView::~VUVMainWindowSegmentTopView() {
    for (CPPane* pane : std::initializer_list<CPPane*>{mControl.get(), mBackground.get(), mContent.get()})
        pane->DetachFromParent();
    mControl.reset();
    mBackground.reset();
    mContent.reset();
}

void VUVMainWindowSegmentTopView::AddDisplay(const unsigned char* name, short display) {
    Str255 label = {};
    CPStrCopy(Text(" "), label);
    CPStrConcat(label, name, 252);
    CPStrConcat(label, Text("  "), 255);
    mControl->AddTextSegment(label, 0, true);
    mDisplays.push_back(display);
}

void VUVMainWindowSegmentTopView::AddAlias(short display, short shownAs) { mAliases.push_back({display, shownAs}); }

void VUVMainWindowSegmentTopView::SelectDisplay(short display) {
    for (const auto& [alias, shownAs] : mAliases)
        if (alias == display) display = shownAs;
    for (size_t n = 0; n < mDisplays.size(); ++n) {
        if (mDisplays[n] != display) continue;
        mControl->SelectSegment(short(n + 1));
        break;
    }
    mControl->MoveTo(short((GetWidth() - mControl->GetWidth()) / 2), 0, true);
}

void VUVMainWindowSegmentTopView::SetDisplayEnabled(short display, bool enabled) {
    PlatformSegmentedControl* control = mControl->GetPlatformSegmentedControl();
    for (size_t n = 0; control && n < mDisplays.size(); ++n)
        if (mDisplays[n] == display) control->SetEnabled(int(n), enabled);
}

bool VUVMainWindowSegmentTopView::IsSegmentEnabled(short segment) {
    PlatformSegmentedControl* control = mControl->GetPlatformSegmentedControl();
    return segment >= 1 && size_t(segment) <= mDisplays.size() && control && control->IsEnabled(segment - 1);
}

void VUVMainWindowSegmentTopView::HandleSegmentSelection(short segment) {
    if (!IsSegmentEnabled(segment)) return;
    if (mWindow) mWindow->SelectDisplay(mDisplays[size_t(segment - 1)], false);
}

// ---------------------------------------------------------------- period text, currencies

CPMainWindowPeriodStaticText::CPMainWindowPeriodStaticText(CPPeriod* period, CPCommandHandler* handler,
                                                           CPBroadcaster* broadcaster, uint32_t command,
                                                           CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                           long top, long width, long height, long resizing,
                                                           const unsigned char* text, CPControlStyle style)
    : CPStaticText(handler, broadcaster, command, window, parent, id, left, top, width, height, resizing, text, style),
      mPeriod(period) {
    SetTextColor(RGBColor{0x5555, 0x5555, 0x5555});
}

void CPMainWindowPeriodStaticText::Update() {
    if (!mPeriod) return;
    Str255 text = {}, begin = {}, end = {};
    CPStrCopy(Text("Période du ^1 au ^2"), text);
    CPStrInsertVar(text, 1, CPDateToStr(mPeriod->GetBeginDate(), begin));
    CPStrInsertVar(text, 2, CPDateToStr(mPeriod->GetEndDate(), end));
    SetText(text, false);
}

VUVDevisesPopUpButton::VUVDevisesPopUpButton(VUVUserPreferences* group, CPCommandHandler* handler,
                                             CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                                             CPPane* parent, uint32_t id, long left, long top, long width,
                                             long height, long resizing, CPControlStyle style)
    : CPPopUpButton(handler, broadcaster, command, window, parent, id, left, top, width, height, resizing, 0, style),
      mGroup(group) {
    // It shows only a currency's name: a screen reader says what the choice is about.
    if (auto* control = dynamic_cast<PlatformControl*>(GetCocoaView()))
        control->SetAccessibleName(CPAccessibleName(kCPAccessibleDevise));
    LoadDevises();
}

void VUVDevisesPopUpButton::LoadDevises() {
    RemoveItems();
    mDeviseIds.clear();
    VUVUserDevisesSet* devises = mGroup ? mGroup->GetDevises() : nullptr;
    if (!devises) return;
    for (short n = 1, count = devises->GetResourcesCount(); n <= count; ++n) {
        Devise devise;
        const short id = devises->GetNthResource(n, true);
        if (!devises->ReadResource(id, &devise, sizeof devise)) continue;
        Str255 name = {};
        CPGetFieldText(devise.monnaie, sizeof devise.monnaie, name);
        AddItem(name, true, false, false);
        mDeviseIds.push_back(id);
    }
}

uint32_t VUVDevisesPopUpButton::GetItemDevise(long item) {
    if (!mGroup || item < 1 || size_t(item) > mDeviseIds.size()) return 0;
    return mGroup->DeviseIdToCode(mDeviseIds[size_t(item - 1)]);
}

long VUVDevisesPopUpButton::GetDeviseItem(uint32_t code) {
    if (!mGroup) return 0;
    // Code 0 stands for the reference currency, the set's first record.
    const short id = code == 0 ? short(1) : mGroup->DeviseCodeToId(code);
    if (id == 0) return 0;
    const auto found = std::find(mDeviseIds.begin(), mDeviseIds.end(), id);
    return found == mDeviseIds.end() ? 0 : long(found - mDeviseIds.begin()) + 1;
}

void VUVAddMenuResourceItems(CPMenu& menu, short id) {
    try {
        CPMenu local(id, false, false);
        for (short item = 1; item <= local.GetNbOfItems(); ++item) {
            Str255 name = {};
            local.GetItem(item, name);
            if (name[0] == 1 && name[1] == '-')
                menu.AddSeparator(true);
            else
                menu.AddItem(name, true, false, true);
        }
    } catch (...) {
        // A menu that cannot be read leaves the pull-down as it was.
    }
}

uint32_t VUVGetMenuDevise(CPControl& control, VUVUserPreferences& group) {
    if (auto* devises = dynamic_cast<VUVDevisesPopUpButton*>(&control))
        return devises->GetItemDevise(control.GetValue());
    return group.GetNthDevise(short(control.GetValue()));
}

uint32_t VUVGetMenuDevise(CPControl* popup, uint32_t fallback) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return popup && group ? VUVGetMenuDevise(*popup, *group) : fallback;
}

void VUVSetMenuDevise(CPControl* popup, uint32_t code) {
    if (VUVUserPreferences* group = VUVGetUserPreferences(); popup && group) VUVSetMenuDevise(*popup, *group, code);
}

void VUVSetMenuDevise(CPControl& control, VUVUserPreferences& group, uint32_t code) {
    Str255 name = {};
    group.GetDeviseName(code, name);
    control.SetTitle(name);
    if (auto* devises = dynamic_cast<VUVDevisesPopUpButton*>(&control))
        control.SetValue(devises->GetDeviseItem(code));
    else
        control.SetValue(group.GetDeviseIndex(code));
}
