#include "mainwindow/VUVWindow.h"

#include "app/VUV3Container.h"
#include "app/VUVGlobalPreferences.h"
#include "mainwindow/VUVShowView.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The stored record: the frame (top, left, bottom, right), then four values kept as read.
struct StoredPos {
    int16_t v[8] = {};
};
static_assert(sizeof(StoredPos) == kVUVWindowPosSize);

bool ShowViewShown() { return gShowView && gShowView->IsVisible(); }

} // namespace

void VUVFitRectInArea(Rect* r, const Rect& area) {
    if (!r) return;
    const int width = std::min(r->right - r->left, area.right - area.left);
    const int height = std::min(r->bottom - r->top, area.bottom - area.top);
    const int left = std::clamp<int>(r->left, area.left, area.right - width);
    const int top = std::clamp<int>(r->top, area.top, area.bottom - height);
    *r = Rect{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
}

VUVWindow::VUVWindow(VUVWindowPosSet& positions, short windowID, CPWindowOwner* owner, CPWindowKind kind,
                     const unsigned char* title, long attributes, CPWindowPos* position)
    : CPWindow(owner, kind, title, attributes, position), mWindowID(windowID), mShowViewID(windowID),
      mPositions(positions) {
    if (gContainer) gContainer->AddWindow(this);
}

void VUVWindow::Killed() {
    if (gContainer) gContainer->RemoveWindow(this);
    SavePosition();
    CPWindow::Killed();
    TellShowViewIfNoWindowLeft();
}

void VUVWindow::SetName(const unsigned char* name) {
    CPWindow::SetName(name);
    if (gContainer) gContainer->WindowNameChanged(this);
}

void VUVWindow::Hide() {
    CPWindow::Hide();
    TellShowViewIfNoWindowLeft();
}

void VUVWindow::TellShowViewIfNoWindowLeft() {
    if (gShowView && gContainer && !gContainer->HasVisibleWindows()) gShowView->OnEvent(kVUVShowViewNoWindowEvent, true);
}

void VUVWindow::GetWindowsArea(Rect* area) {
    CPWindow::GetWindowsArea(area);
    if (!area || !ShowViewShown()) return;
    // The page's script reserves margins of the screen for itself.
    CPSimpleScriptRunner& runner = gShowView->GetScriptRunner();
    const auto margin = [&](const char* name, int16_t* side, int sign) {
        Str255 value = {};
        if (!runner.GetVar(CPString(name), nullptr, value)) return;
        const std::string text(reinterpret_cast<const char*>(value + 1), value[0]);
        *side = int16_t(*side + sign * std::atoi(text.c_str()));
    };
    margin("SCREEN_LEFT", &area->left, 1);
    margin("SCREEN_TOP", &area->top, 1);
    margin("SCREEN_RIGHT", &area->right, -1);
    margin("SCREEN_BOTTOM", &area->bottom, -1);
}

void VUVWindow::CheckPosition(Rect* r) {
    if (!r) return;
    CPWindow::CheckPosition(r);
    Rect area;
    GetWindowsArea(&area);
    if (ShowViewShown()) {
        // Next to the page's margins: 2 pixels in from the left, 24 down from the top;
        // the far edge follows only when it was well inside the area.
        if (r->left < area.left + 2 || r->left > area.left + 100) {
            const int16_t delta = int16_t(area.left + 2 - r->left);
            r->left = int16_t(r->left + delta);
            if (r->right < area.right - 100) r->right = int16_t(r->right + delta);
        }
        if (r->top < area.top + 24 || r->top > area.top + 100) {
            const int16_t delta = int16_t(area.top + 24 - r->top);
            r->top = int16_t(r->top + delta);
            if (r->bottom < area.bottom - 100) r->bottom = int16_t(r->bottom + delta);
        }
    }
    // The base check leaves a sliver on the screen; a window comes back whole.
    VUVFitRectInArea(r, area);
}

void VUVWindow::SavePosition() {
    StoredPos stored;
    mPositions.ReadResource(mWindowID, &stored, sizeof stored);
    Rect r;
    GetPosition(&r);
    stored.v[0] = r.top;
    stored.v[1] = r.left;
    stored.v[2] = r.bottom;
    stored.v[3] = r.right;
    Str255 title = {};
    GetName(title);
    mPositions.WriteResource(mWindowID, title, &stored, sizeof stored);
}

bool VUVWindow::LoadPosition() {
    StoredPos stored;
    Rect r;
    const bool saved = mPositions.ReadResource(mWindowID, &stored, sizeof stored);
    if (saved)
        r = Rect{stored.v[0], stored.v[1], stored.v[2], stored.v[3]};
    else
        GetPosition(&r);
    CheckPosition(&r);
    SetPosition(r);
    return saved;
}

void VUVWindow::MovedToFront() {
    CPWindow::MovedToFront();
    if (gContainer) gContainer->WindowToFront(this);
    auto* app = dynamic_cast<VUV3Container*>(gContainer);
    if (gShowView && !(app && app->IsQuitting())) gShowView->OnEvent(int32_t(GetShowViewEvent()), true);
}

void VUVWindow::MovedToBack() {
    CPWindow::MovedToBack();
    if (gContainer) gContainer->WindowToBack(this);
}

long VUVWindow::GetShowViewEvent() {
    if (mShowViewID != kVUVUserWindowID) return mShowViewID;
    FSSpec sample, open;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (group && gGlobalPrefs && gGlobalPrefs->GetSampleUserFileSpec(&sample)) {
        group->GetFileSpec(&open);
        if (PlatformEqualSpecs(sample, open)) return kVUVShowViewSampleEvent;
    }
    return mShowViewID;
}
