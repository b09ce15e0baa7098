// The window of the application's own windows that are not the main window (module,
// chart and print-preview windows): one saved position per window id in the
// document's 'WPOS' records, brought back onto the visible screen before use; the
// container's list of windows follows it, and the scripted information page, while
// shown, keeps windows out of its margins and hears which window is in front.
#pragma once

#include "ui/CPWindow.h"

class VUVWindowPosSet;

// Window ids: the key of a window's saved position and the kind of window.
enum : short { kVUVChartWindowID = 1004, kVUVUserWindowID = 1014, kVUVModuleWindowID = 1015 };
// Events of the information page: the sample group's window in front, no window left.
enum : long { kVUVShowViewSampleEvent = 998, kVUVShowViewNoWindowEvent = 999 };

// Brings the rectangle wholly into the area, keeping its size when it fits and
// shrinking it to the area when it does not: a position kept from a larger screen
// comes back whole on a smaller one.
void VUVFitRectInArea(Rect* r, const Rect& area);

class VUVWindow : public CPWindow {
public:
    VUVWindow(VUVWindowPosSet& positions, short windowID, CPWindowOwner* owner, CPWindowKind kind,
              const unsigned char* title, long attributes, CPWindowPos* position);

    void Killed() override;
    void SetName(const unsigned char* name) override;
    void Hide() override;
    void GetWindowsArea(Rect* area) override;
    using CPWindow::CheckPosition;
    void CheckPosition(Rect* r) override;
    void SavePosition() override;
    bool LoadPosition() override;
    void MovedToFront() override;
    void MovedToBack() override;
    virtual long GetShowViewEvent();

    void SetShowViewID(long id) { mShowViewID = id; }
    bool IsUserWindow() const { return mWindowID == kVUVUserWindowID; }
    short GetWindowID() const { return mWindowID; }

private:
    void TellShowViewIfNoWindowLeft();

    short mWindowID;
    long mShowViewID;
    VUVWindowPosSet& mPositions;
};
