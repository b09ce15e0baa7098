#include "ui/CPDialDialog.h"

#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "platform/toolbox/PlatformDialogs.h"

#include <algorithm>

namespace {

constexpr short kMessageWidth = 42;
constexpr short kArrowCursor = 0;
// What a redraw waits at most for the window server to show it.
constexpr uint32_t kShowTicks = 6;

// Seconds of the tick count: elapsed time, virtual under the headless window server,
// and steady when the calendar clock is changed.
uint32_t Seconds() { return PlatformTickCount() / 60; }

PlatformMessage Said(const unsigned char* text) {
    return {0, 0, CPDialogPString(text)};
}

}  // namespace

CPProgressBarDialogItem::CPProgressBarDialogItem(CPDialog* dialog, short item, short value)
    : CPDialogControlItem(dialog, item) {
    SetValue(value);
}

void CPProgressBarDialogItem::SetValue(short value) {
    if ((mType & kPlatformCtrlItem) && mControl) PlatformSetControlValue(mControl, value);
}

CPDialDialog::CPDialDialog(short listId, short index, short value, short delay)
    : CPDialog(kCPDialDialog, CPUpdateFilter, nullptr, -1, -1, 1, 0, 12), mBar(this, 2, value) {
    Initialize(CPString(listId, index), value, delay);
}

CPDialDialog::CPDialDialog(const unsigned char* message, short value, short delay)
    : CPDialog(kCPDialDialog, CPUpdateFilter, nullptr, -1, -1, 1, 0, 12), mBar(this, 2, value) {
    Initialize(message, value, delay);
}

CPDialDialog::~CPDialDialog() {
    CPSetCursor(kArrowCursor);
    PlatformUI().ProgressEnd();
}

void CPDialDialog::Initialize(const unsigned char* message, short value, short delay) {
    CPSetCursor(kCPDialFirstCursor);
    const uint32_t now = Seconds();
    mShownValue = 0;
    mCursorStep = 0;
    mLastCursorTime = now;
    mShowDelay = delay;
    mShowTime = now + uint32_t(std::max<short>(delay, 0));
    mLowerLimit = 0;
    mUpperLimit = 100;
    PlatformUI().ProgressBegin(Said(message));
    SetMessage(message);
    mStarted = true;
    SetValue(value);
    if (mShowDelay == 0) {
        Show();
        Draw();
    }
}

void CPDialDialog::LetWindowShow() {
    // Only a window server with a back end has a screen to put the window on.
    if (PlatformGetBackend()) PlatformEventPump::Shared().Yield(kShowTicks, 0);
}

bool CPDialDialog::ShowIfTime() {
    if (mShowDelay == 0) return true;
    if (mShowDelay < 0) return false;
    if (Seconds() <= mShowTime) return false;
    mShowDelay = 0;
    Show();
    Draw();
    LetWindowShow();
    return true;
}

void CPDialDialog::SetValue(short percent) {
    const bool visible = ShowIfTime();
    int scaled = mLowerLimit + int(percent) * (mUpperLimit - mLowerLimit) / 100;
    scaled = std::clamp(scaled, 0, 100);
    // Changes of less than 2 points are not drawn.
    if (std::abs(scaled - mShownValue) <= 1) return;
    mBar.SetValue(short(scaled));
    mShownValue = short(scaled);
    PlatformUI().ProgressValue(scaled);
    NextCursor();
    if (visible) {
        Draw();
        LetWindowShow();
    }
}

void CPDialDialog::SetLimits(short low, short high) {
    mLowerLimit = std::max<short>(low, 0);
    mUpperLimit = std::min<short>(high, 100);
}

void CPDialDialog::NextCursor() {
    // At most one turn every two seconds.
    const uint32_t now = Seconds();
    if (now <= mLastCursorTime + 1) return;
    mLastCursorTime = now;
    mCursorStep = short((mCursorStep + 1) % kCPDialCursorFrames);
    CPSetCursor(short(kCPDialFirstCursor + mCursorStep));
    ShowIfTime();
}

void CPDialDialog::SetMessage(const unsigned char* text) {
    unsigned char cut[256] = {0};
    if (text) CPStrCopy(text, cut);
    CPStrCut(cut, kMessageWidth);
    // The window's texts break lines at line feeds.
    std::string shown = CPDialogPString(cut);
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    PlatformParamText(shown, std::string(), std::string(), std::string());
    // Static texts take the parameters when they are set: set them again.
    for (short item = 1; item <= GetNbOfItems(); ++item) {
        std::string text;
        if ((GetItemType(item) & kPlatformStatText) && PlatformGetDialogItemText(mDialog, item, text))
            PlatformSetDialogItemText(mDialog, item, text);
    }
    if (mStarted) PlatformUI().ProgressMessage(Said(cut));
    ShowIfTime();
}

void CPDialDialog::SetMessage(short listId, short index) {
    SetMessage(CPString(listId, index));
}
