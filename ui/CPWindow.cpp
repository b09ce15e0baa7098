#include "ui/CPWindow.h"

#include "cocoa/CocoaWindowController.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPWindowOwner.h"

#include <algorithm>
#include <cmath>
#include <string>

CPWindow* CPWindow::sModalWindow = nullptr;

CPWindow::CPWindow(CPWindowOwner* owner, CPWindowKind kind, const unsigned char* name, long attributes,
                   CPWindowPos* position)
    : CPDefinedModelObject(nullptr, CPFourCC("cwin")),
      fController(new CocoaWindowController_(this, kind, attributes)),
      fOwner(owner) {
    if (position) SetPosition(position->rect);
    if (name) SetName(name);
}

CPWindow::~CPWindow() {
    if (sModalWindow == this) {
        // A modal window going away hands the modal state back.
        fController->stopModal();
        sModalWindow = fPreviousModal;
        if (sModalWindow) {
            sModalWindow->fInModalMode = true;
            sModalWindow->fController->makeWindowModal();
        }
    }
    delete fController;
}

PlatformView* CPWindow::GetCocoaView() { return fController ? fController->mainView() : nullptr; }
PlatformWindow* CPWindow::GetCocoaWindow() { return fController ? fController->window() : nullptr; }

void CPWindow::GetContainerFrame(Rect* frame) {
    if (!frame) return;
    const PlatformFRect f = GetCocoaView() ? GetCocoaView()->Frame() : PlatformFRect{};
    *frame = Rect{int16_t(f.origin.y), int16_t(f.origin.x), int16_t(f.origin.y + f.size.height),
                  int16_t(f.origin.x + f.size.width)};
}

void CPWindow::Kill() {
    Killed();
    delete this;
}

void CPWindow::Killed() {
    if (fOwner) fOwner->WindowKilled();
    if (fController) fController->killed();
}

void CPWindow::SetWindowOwner(CPWindowOwner* owner) {
    fOwner = owner;
    if (owner) owner->SetWindow(this);
}

void CPWindow::SetName(const unsigned char* name) {
    if (PlatformWindow* w = GetCocoaWindow()) w->SetTitle(stringWithPString(name));
}

void CPWindow::GetName(unsigned char* name) {
    if (!name) return;
    name[0] = 0;
    if (PlatformWindow* w = GetCocoaWindow()) stringToPString(w->Title(), name);
}

void CPWindow::Show() {
    if (PlatformWindow* w = GetCocoaWindow()) w->OrderFront();
}

void CPWindow::MoveToFront() {
    PlatformWindow* w = GetCocoaWindow();
    if (w && w->IsVisible()) w->OrderFront();
}

bool CPWindow::IsVisible() {
    PlatformWindow* w = GetCocoaWindow();
    return w && w->IsVisible();
}

void CPWindow::Zoom(bool zoomed) {
    PlatformWindow* w = GetCocoaWindow();
    if (w && zoomed != w->IsZoomed()) w->Zoom();
}

void CPWindow::Center() {
    PlatformWindow* w = GetCocoaWindow();
    if (!w) return;
    const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
    PlatformFRect f = w->Frame();
    f.origin = {std::floor(screen.origin.x + (screen.size.width - f.size.width) / 2),
                std::floor(screen.origin.y + (screen.size.height - f.size.height) / 3)};
    w->SetFrame(f);
}

void CPWindow::SetPosition(Rect r) {
    if (PlatformWindow* w = GetCocoaWindow())
        w->SetFrame(PlatformMakeRect(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top)));
}

void CPWindow::GetPosition(CPWindowPos* position) {
    if (position) GetPosition(&position->rect);
}

void CPWindow::GetPosition(Rect* r) {
    if (!r) return;
    const PlatformFRect f = GetCocoaWindow() ? GetCocoaWindow()->Frame() : PlatformFRect{};
    *r = Rect{int16_t(f.origin.y), int16_t(f.origin.x), int16_t(f.origin.y + f.size.height),
              int16_t(f.origin.x + f.size.width)};
}

void CPWindow::GetWindowsArea(Rect* area) {
    if (!area) return;
    const PlatformFRect f = PlatformWindowServer::Shared().VisibleScreenFrame();
    *area = Rect{int16_t(f.origin.y), int16_t(f.origin.x), int16_t(f.origin.y + f.size.height),
                 int16_t(f.origin.x + f.size.width)};
}

void CPWindow::CheckPosition(Rect* r) {
    if (!r) return;
    Rect area;
    GetWindowsArea(&area);
    const short width = short(r->right - r->left), height = short(r->bottom - r->top);
    if (r->left > area.right - 4) {
        r->left = short(area.right - 4);
        r->right = short(r->left + width);
    }
    if (r->right < area.left) {
        r->right = area.left;
        r->left = short(r->right - width);
    }
    if (r->top > area.bottom - 4) {
        r->top = short(area.bottom - 4);
        r->bottom = short(r->top + height);
    }
    if (r->top < area.top) {
        r->top = area.top;
        r->bottom = short(r->top + height);
    }
    if (width < 100) r->right = short(r->left + 300);
    if (height < 50) r->bottom = short(r->top + 200);
}

void CPWindow::SetMinimumSize(short width, short height) {
    if (PlatformWindow* w = GetCocoaWindow()) {
        w->SetMinSize({float(width), float(height)});
        // A window already smaller grows to its new least size, as the desktop makes it.
        w->SetFrame(w->Frame());
    }
}

void CPWindow::MovedToFront() {
    if (fOwner) fOwner->MovedToFront();
}

void CPWindow::MovedToBack() {
    if (fOwner) fOwner->MovedToBack();
}

void CPWindow::StartModalMode() {
    if (fInModalMode) return;
    fPreviousModal = sModalWindow;
    if (fPreviousModal) {
        // The running loop gives way; this window comes above the previous one.
        fPreviousModal->fController->stopModal();
        fPreviousModal->fInModalMode = false;
    }
    sModalWindow = this;
    fInModalMode = true;
    fController->makeWindowModal();
}

void CPWindow::StopModalMode() {
    if (!fInModalMode || sModalWindow != this) return;
    fController->stopModal();
    if (fPreviousModal) {
        sModalWindow = fPreviousModal;
        fPreviousModal->fInModalMode = true;
        fPreviousModal->fController->makeWindowModal();
    } else {
        sModalWindow = nullptr;
    }
    fPreviousModal = nullptr;
    fInModalMode = false;
}

void CPWindow::StartWindowModalMode(CPWindow* parent) {
    PlatformWindow* sheet = GetCocoaWindow();
    PlatformWindow* host = parent ? parent->GetCocoaWindow() : nullptr;
    if (!sheet || !host) throw CPException(short(-50));  // paramErr
    if (sheet->SheetParent() == host) return;
    // One sheet at a time on a window: a caller waiting for a sheet that never showed would wait forever.
    if (!host->BeginSheet(sheet)) throw CPException(short(-50));
}

void CPWindow::StopWindowModalMode() {
    PlatformWindow* sheet = GetCocoaWindow();
    if (sheet && sheet->SheetParent()) sheet->SheetParent()->EndSheet(sheet);
}

bool CPWindow::WindowShouldClose() {
    if (fOwner) return fOwner->CloseAsked();
    Kill();
    return true;
}

void CPWindow::WindowWillClose() {
    if (fOwner)
        fOwner->WindowClosed();
    else
        Kill();
}

void CPWindow::EnableToolbar(const unsigned char* name) {
    if (!fController) return;
    Str255 title;
    if (!name) GetName(title);
    fController->prepareToolbar(stringWithPString(name ? name : title));
}

void CPWindow::AddToolbarButton(short itemId, const unsigned char* name, const unsigned char* toolTip,
                                const unsigned char* icon, uint32_t command, bool visible) {
    if (fController)
        fController->addToolbarButton(std::to_string(itemId), stringWithPString(name), stringWithPString(toolTip),
                                      stringWithPString(icon), command, visible);
}

void CPWindow::AddToolbarSpace(bool visible) {
    if (fController) fController->addToolbarSpace(visible);
}

void CPWindow::AddToolbarPopUp(short itemId, const unsigned char* name, const unsigned char*, uint32_t command,
                               bool visible) {
    if (fController) fController->addToolbarPopUp(std::to_string(itemId), stringWithPString(name), command, visible);
}

void CPWindow::ClearToolbarPopUpItems(short itemId) {
    if (fController) fController->clearToolbarPopUpItems(std::to_string(itemId));
}

void CPWindow::AddToolbarPopUpItem(short itemId, const unsigned char* text) {
    if (fController) fController->addToolbarPopUpItem(std::to_string(itemId), stringWithPString(text));
}

PlatformPopUpButton* CPWindow::GetToolbarPopUpItem(short itemId) {
    return fController ? fController->getToolbarPopUpItem(std::to_string(itemId)) : nullptr;
}

void CPWindow::AddToolbarSegmentedControl(short itemId, const unsigned char* name, const unsigned char*, short,
                                          short selectionMode, short width, bool visible) {
    if (fController)
        fController->addToolbarSegmentedControl(std::to_string(itemId), stringWithPString(name), selectionMode, width,
                                                visible);
}

void CPWindow::AddLabelToSegmentedControl(short itemId, const unsigned char* label, uint32_t command) {
    if (fController) fController->addSegmentedControlLabel(std::to_string(itemId), stringWithPString(label), command);
}

void CPWindow::AddImageToSegmentedControl(short itemId, const unsigned char* imageName, uint32_t command) {
    if (fController)
        fController->addSegmentedControlImage(std::to_string(itemId), stringWithPString(imageName), command);
}

PlatformSegmentedControl* CPWindow::GetToolbarSegmentedControl(short itemId) {
    return fController ? fController->getToolbarSegmentedControl(std::to_string(itemId)) : nullptr;
}

void CPWindow::EnableSegmentedControl(short itemId, bool enabled) {
    if (fController) fController->enableSegmentedControl(std::to_string(itemId), enabled);
}

void CPWindow::EnableSegmentedControlSegment(short itemId, short segment, bool enabled) {
    if (fController) fController->enableSegmentedControlSegment(std::to_string(itemId), segment, enabled);
}

void CPWindow::SelectSegmentedControlSegment(short itemId, short segment) {
    if (fController) fController->selectSegmentedControlSegment(std::to_string(itemId), segment);
}

void CPWindow::AddToolbarSearch(short itemId, const unsigned char* name, const unsigned char*, uint32_t command,
                                bool visible) {
    if (fController) fController->addToolbarSearch(std::to_string(itemId), stringWithPString(name), command, visible);
}

void CPWindow::EnableRecentSearchMenu() {
    if (fController) fController->enableSearchMenu();
}

void CPWindow::GetToolbarSearchString(unsigned char* text) {
    if (!text) return;
    text[0] = 0;
    // The field's text as it stands, even before the search runs.
    if (fController && fController->searchControl())
        stringToPString(fController->searchControl()->StringValue(), text);
}

void CPWindow::SetToolbarSearchString(const unsigned char* text) {
    if (fController) fController->setSearchString(stringWithPString(text));
}

void CPWindow::ClearToolbarSearchString() {
    if (fController) fController->clearSearchString();
}

void CPWindow::SetToolbar() {
    if (fController) fController->setToolbar();
}

void CPWindow::ShowToolbar(bool show) {
    if (fController) fController->showToolbar(show);
}

void CPWindow::ValidateToolbar() {
    if (fController) fController->validateToolbar();
}

void CPWindow::CustomizeToolbar() {
    if (fController) fController->customizeToolbar();
}
