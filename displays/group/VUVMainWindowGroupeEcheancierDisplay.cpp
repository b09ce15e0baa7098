#include "displays/group/VUVMainWindowGroupeEcheancierDisplay.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "groupreports/VUVUserEcheancierView.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <string>

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kContainerID = 1, kStripID = 1, kCalendarID = 2 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The months a calendar date can stand for: from January 1904 to the last whole month of
// the 32-bit seconds, December 2039.
uint32_t ClampedMonth(uint32_t date) {
    const uint32_t first = CPGetDate(1, 1, 1904), last = CPGetDate(1, 12, 2039);
    return std::clamp(date, first, last);
}

} // namespace

VUVMainWindowGroupeEcheancierDisplay::VUVMainWindowGroupeEcheancierDisplay(VUVMainWindow* window,
                                                                           short documentItem, short display,
                                                                           CPContainerView* area,
                                                                           VUVUserPreferences* group)
    : VUVUserEcheancier(*group),
      VUVMainWindowGroupeDisplay_T<VUVUserEcheancier>(window, documentItem, display, area, group, this) {
    if (!area) throw CPException(kParamErr);
    CPWindow* host = WindowOf(window);
    mContainer.reset(new CPContainerView(host, area, kContainerID, 0, 0, -1, -1, kFollowSize));
    mStrip.reset(new CPViewToolbarView(host, mContainer.get(), kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    if (PlatformView* view = mStrip->GetCocoaView()) view->SetIdentifier("bande-echeancier");
    mCalendar.reset(new VUVUserEcheancierView(*this, host, mContainer.get(), kCalendarID, 0, kStripHeight, -1, -1,
                                              kFollowSize));
    AddToolbarItems(mStrip.get());
    IUserEcheancier(host);
    UpdateDateDisplay();
}

VUVMainWindowGroupeEcheancierDisplay::~VUVMainWindowGroupeEcheancierDisplay() {
    mMonths = nullptr;
    mSynchronize = nullptr;
    mAuto = nullptr;
    mMonth = nullptr;
    // The calendar tells the module of its months: it goes first, and the module forgets it.
    mCalendar.reset();
    SetView(nullptr);
    mStrip.reset();
    mContainer.reset();
}

void VUVMainWindowGroupeEcheancierDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip || mMonths) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long buttonTop = recent ? 3 : 5;
    const unsigned char none[1] = {0};
    CPCommandHandler* handler = static_cast<VUVUserEcheancier*>(this);
    mMonths = new CPSegmentedControl(handler, nullptr, host, strip, 1, 0, 5, 200, 26, kFixed, kCPSegmentMomentary,
                                     kCPSegmentedPlain);
    mMonths->AddImageSegment(CPStringFromUTF8("vtb_nav_previous.png"), kVUVEcheancierPrevMonthCommand, true);
    mMonths->AddTextSegment(CPStringFromUTF8("Mois courant"), kVUVEcheancierCurrentMonthCommand, true);
    mMonths->AddImageSegment(CPStringFromUTF8("vtb_nav_next.png"), kVUVEcheancierNextMonthCommand, true);
    if (PlatformSegmentedControl* platform = mMonths->GetPlatformSegmentedControl()) {
        platform->SetAccessibleName("Mois");
        platform->SetSegmentAccessibleName(0, "Mois précédent");
        platform->SetSegmentAccessibleName(2, "Mois suivant");
        platform->SetIdentifier("mois");
    }
    strip->AddControl(mMonths, kVUVViewToolbarLeft);
    mSynchronize = new CPImageButton(CPStringFromUTF8("vtb_calendar.tiff"),
                                     CPStringFromUTF8("Synchroniser avec le calendrier"), handler, nullptr,
                                     kVUVEcheancierSynchronizeCommand, host, strip, 2, 0, buttonTop, 40, 26, kFixed,
                                     kCPMomentaryButton, none);
    strip->AddControl(mSynchronize, kVUVViewToolbarLeft);
    mAuto = new CPPushOnPushOffImageButton(CPStringFromUTF8("vtb_calendar_synchro.tiff"),
                                           CPStringFromUTF8("Synchronisation automatique"), handler,
                                           static_cast<VUVUserEcheancier*>(this), kVUVEcheancierSynchronizeAutoCommand,
                                           host, strip, 3, 0, buttonTop, 40, 26, kFixed, kCPPushOnPushOffButton, none);
    strip->AddControl(mAuto, kVUVViewToolbarLeft);
    mAuto->UpdateState();
    mMonth = new CPStaticText(nullptr, nullptr, 0, host, strip, 1, 0, 7, 200, recent ? 26 : 24, kFixed, none);
    if (PlatformView* view = mMonth->GetCocoaView()) view->SetIdentifier("mois-affiche");
    strip->AddControl(mMonth, kVUVViewToolbarRight);
}

void VUVMainWindowGroupeEcheancierDisplay::UpdateDateDisplay() {
    if (!mMonth || !mCalendar) return;
    const uint32_t date = mCalendar->GetDate();
    unsigned char text[256] = {0};
    CPGetMonthName(CPGetMonth(date), text);
    if (text[0] < 255) text[++text[0]] = ' ';
    const std::string year = std::to_string(CPGetYear(date));
    for (char c : year)
        if (text[0] < 255) text[++text[0]] = static_cast<unsigned char>(c);
    mMonth->SetText(text, false);
    if (mStrip) mStrip->RepositionItems();
}

void VUVMainWindowGroupeEcheancierDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, 130);
    if (mScheduleMenu <= 0) mScheduleMenu = VUVInsertSubViewMenu(kVUVEcheancierMenuID);
}

void VUVMainWindowGroupeEcheancierDisplay::UninstallMenus() {
    if (mScheduleMenu > 0) CPMenuBar().RemoveMenu(mScheduleMenu);
    mScheduleMenu = 0;
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

void VUVMainWindowGroupeEcheancierDisplay::SetState(VUVDisplayState* state) {
    if (!state || !mCalendar) return;
    mCalendar->SetDate(ClampedMonth(uint32_t(state->calendarDate)));
    mCalendar->SelectDay(uint32_t(state->calendarDay));
    UpdateDateDisplay();
}

VUVDisplayState* VUVMainWindowGroupeEcheancierDisplay::GetState() {
    auto* state = new VUVDisplayState;
    if (mCalendar) {
        state->calendarDate = int32_t(mCalendar->GetDate());
        state->calendarDay = int32_t(mCalendar->GetSelectedDay());
    }
    return state;
}

void VUVMainWindowGroupeEcheancierDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    PlatformWindow* platform = host ? host->GetCocoaWindow() : nullptr;
    if (platform && mCalendar && mCalendar->GetCocoaView()) platform->MakeFirstResponder(mCalendar->GetCocoaView());
}

VUVMainWindowDisplay* VUVMakeGroupeEcheancierDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group) {
    if (VUVUserEcheancier* open = VUVUserEcheancier::sFindOwnWindow(group)) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowGroupeEcheancierDisplay(&window, documentItem, id, area, &group);
}
