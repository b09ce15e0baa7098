#include "ui/CPAssistantForm.h"

#include "core/CPString.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindow.h"

#include <string>

namespace {

// The window and where its parts lie in it; panels are 450 by 375 from (150, 45).
constexpr short kWindowWidth = 600, kWindowHeight = 445;
constexpr long kPanelLeft = 150, kPanelTop = 45, kPanelWidth = 450, kPanelHeight = 375;
constexpr short kNavTop = 345, kNavWidth = 100, kNavHeight = 24;
constexpr short kNextLeft = 331, kBackLeft = 231, kQuitLeft = 131;
constexpr uint32_t kBackgroundID = 10, kTitleID = 11;

void Name(CPPane* pane, const std::string& id) {
    if (pane && pane->GetCocoaView()) pane->GetCocoaView()->SetIdentifier(id);
}

// A centred span of length n in [a, b).
short Centre(short offset, short a, short b, short n) { return short(offset + (a + b - n) / 2); }

}  // namespace

// ---------------------------------------------------------------- placement state

void CPAssistantFormInitializer::ResetPositions() {
    fFullArea = Rect{11, 17, 305, 414};
    fArea = fFullArea;
    fPreviousItemRect = fFullArea;
    fStaticTextID = 5;
    fEditTextID = 31;
    fButtonID = 43;
    fRadioBtnID = 50;
    fCheckBoxID = 65;
    fListItemID = 80;
    fPopUpItemID = 85;
}

// ---------------------------------------------------------------- the assistant

CPAssistantForm::CPAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title)
    : CPWindowOwner(supervisor) {
    auto* window = new CPWindow(this, kCPModalPanelWindow, title, 14, nullptr);
    window->SetWindowOwner(this);
    Rect r{};
    window->GetPosition(&r);
    r.right = short(r.left + kWindowWidth);
    r.bottom = short(r.top + kWindowHeight);
    window->SetPosition(r);
    fBackground = new CPImageView(reinterpret_cast<const unsigned char*>("\x19" "assistant_background.png"), window,
                                  nullptr, kBackgroundID, 0, 0, 600, 420, 12);
    fTitleText = new CPStaticText(this, this, 0, window, nullptr, kTitleID, 150, 20, 600, 24, 20,
                                  reinterpret_cast<const unsigned char*>(""));
    fTitleText->SetStyle(1, 14, false);
    fTitleText->ResizeTo(600, 24, false);  // made empty, it fitted no text
    Name(fTitleText, "title");
}

CPAssistantForm::~CPAssistantForm() {
    if (fCleanUp) fCleanUp->Invalidate();
    for (CPAssistantFormPanel* panel : fRetired) delete panel;
    fRetired.clear();
    if (fCurrentPanel) {
        fCurrentPanel->DetachFromParent();
        delete fCurrentPanel;
        fCurrentPanel = nullptr;
    }
    for (CPPane* pane : std::initializer_list<CPPane*>{fTitleText, fBackground}) {
        pane->DetachFromParent();
        delete pane;
    }
    if (CPWindow* window = GetWindow()) {
        window->SetWindowOwner(nullptr);
        window->Kill();
    }
    SetWindow(nullptr);
}

void CPAssistantForm::SetTitle(const unsigned char* title) {
    if (fTitleText) fTitleText->SetText(title, false);
}

void CPAssistantForm::Start(bool modal) {
    DoDisplayFirstPanel();
    CPWindow* window = GetWindow();
    if (fQuitting || !window) return;  // no first panel
    window->Center();
    if (modal)
        window->StartModalMode();
    else
        window->Show();
}

void CPAssistantForm::RetireCurrentPanel() {
    fNextButton = fBackButton = fQuitButton = nullptr;
    if (!fCurrentPanel) return;
    fCurrentPanel->Hide();
    fCurrentPanel->DetachFromParent();
    fRetired.push_back(fCurrentPanel);
    fCurrentPanel = nullptr;
    ScheduleCleanUp();
}

void CPAssistantForm::ScheduleCleanUp() {
    if (fCleanUp) return;
    fCleanUp = PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                                       [this] {
                                           fCleanUp = nullptr;
                                           if (fQuitting) {
                                               delete this;
                                               return;
                                           }
                                           for (CPAssistantFormPanel* panel : fRetired) delete panel;
                                           fRetired.clear();
                                       });
}

void CPAssistantForm::Quit() {
    if (fQuitting) return;
    fQuitting = true;
    RetireCurrentPanel();
    if (CPWindow* window = GetWindow()) {
        if (window->isInModalMode()) window->StopModalMode();
        if (PlatformWindow* w = window->GetCocoaWindow()) w->OrderOut();
    }
    ScheduleCleanUp();
}

bool CPAssistantForm::CloseAsked() {
    DoQuit(false);
    return false;
}

void CPAssistantForm::DoDisplayNextPanel() {
    short m = fCurrentPanelNumber;
    if (GetNextPanel(&m) && m != -1)
        DisplayPanel(m);
    else
        DoQuit(true);
}

void CPAssistantForm::DoDisplayPreviousPanel() {
    short m = fCurrentPanelNumber;
    if (GetPreviousPanel(&m))
        DisplayPanel(m);
    else
        DoQuit(false);
}

void CPAssistantForm::DisplayPanel(short number) {
    if (fQuitting) return;
    RetireCurrentPanel();
    ResetPositions();
    CPAssistantFormPanel* panel = GetPanel(number);
    if (!panel) {
        DoQuit(false);
        return;
    }
    fCurrentPanel = panel;
    fCurrentPanelNumber = number;
    short previous = number, next = number;
    fHasPrevious = GetPreviousPanel(&previous);
    fHasNext = GetNextPanel(&next);
    // A next number of -1 still reads "Suite" (the pages say "Cliquez sur Suite"); it
    // finishes the assistant. Only a page with no next step at all says "Fin".
    auto button = [&](uint32_t id, short left, short index) {
        const CPString title(kCPAssistantStrings, index);
        const Rect r{kNavTop, left, short(kNavTop + kNavHeight), short(left + kNavWidth)};
        return new CPAssistantFormButton(panel, CPAssistantFormItem::Placement{id, r}, title);
    };
    fNextButton = button(kCPAssistantNextButton, kNextLeft, fHasNext ? kCPAssistantNextIndex : kCPAssistantFinishIndex);
    fBackButton = button(kCPAssistantBackButton, kBackLeft, kCPAssistantBackIndex);
    fQuitButton = button(kCPAssistantQuitButton, kQuitLeft, kCPAssistantQuitIndex);
    fNextButton->SetDefaultButton(true);
    fQuitButton->SetEscapeButton(true);
    panel->BeginEdition();
}

// ---------------------------------------------------------------- placement

Rect CPAssistantFormItem::Place(CPAssistantForm& assistant, short hCode, short hOffset, short width, short vCode,
                                short vOffset, short height) {
    Rect F{}, A{}, P{};
    assistant.GetFullArea(&F);
    assistant.GetArea(&A);
    assistant.GetPreviousItemRect(&P);
    Rect R{};
    short& left = R.left;
    short& right = R.right;
    const short o = hOffset, w = width;
    switch (hCode) {
        case 1: left = Centre(o, F.left, F.right, w), right = short(left + w); break;
        case 2: left = short(F.left + o), right = F.right; break;
        case 4: right = short(F.right - o), left = short(right - w); break;
        case 7: left = Centre(o, A.left, A.right, w), right = short(left + w); break;
        case 8: left = short(A.left + o), right = short(left + w); break;
        case 9: right = short(A.right - o), left = short(right - w); break;
        case 12: left = Centre(o, P.left, P.right, w), right = short(left + w); break;
        case 13: right = short(P.left - o), left = short(right - w); break;
        case 14: left = short(P.right + o), right = short(left + w); break;
        case 17: left = short(P.left + o), right = short(left + w); break;
        case 18: right = short(P.right + o), left = short(right - w); break;
        default: left = short(F.left + o), right = short(left + w); break;  // 3, and codes without meaning
    }
    short& top = R.top;
    short& bottom = R.bottom;
    const short v = vOffset, h = height;
    switch (vCode) {
        case 1: top = Centre(v, F.top, F.bottom, h), bottom = short(top + h); break;
        case 2: top = short(F.top + v), bottom = F.bottom; break;
        case 6: bottom = short(F.bottom - v), top = short(bottom - h); break;
        case 7: top = Centre(v, A.top, A.bottom, h), bottom = short(top + h); break;
        case 10:
            top = short(A.top + v), bottom = short(top + h);
            A.top = bottom;
            break;
        case 11:
            bottom = short(A.bottom - v), top = short(bottom - h);
            A.bottom = top;
            break;
        case 12: top = Centre(v, P.top, P.bottom, h), bottom = short(top + h); break;
        case 15: bottom = short(P.top - v), top = short(bottom - h); break;
        case 16: top = short(P.bottom + v), bottom = short(top + h); break;
        case 19: top = short(P.top + v), bottom = short(top + h); break;
        case 20: bottom = short(P.bottom + v), top = short(bottom - h); break;
        default: top = short(F.top + v), bottom = short(top + h); break;  // 5, and codes without meaning
    }
    assistant.SetPreviousItemRect(R);
    assistant.SetArea(A);
    return R;
}
// ---------------------------------------------------------------- panels

CPAssistantFormPanel::CPAssistantFormPanel(CPAssistantForm* assistant, short commentHeight)
    : CPFormView(assistant->GetWindow(), assistant->GetPanelParentView(), assistant->GetPanelPaneID(), kPanelLeft,
                 kPanelTop, kPanelWidth, kPanelHeight, 12, assistant->GetPanelSuperFormView()),
      fAssistant(assistant) {
    Name(this, "panel");
    fComment = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, commentHeight);
}

void CPAssistantFormPanel::SetTitle(const unsigned char* title) { fAssistant->SetTitle(title); }

void CPAssistantFormPanel::SetComment(const unsigned char* text) {
    if (fComment) fComment->SetText(text, false);
}

void CPAssistantFormPanel::SetButtonState(uint32_t button, bool allowed) {
    if (button == kCPAssistantNextButton)
        fNextAllowed = allowed;
    else if (button == kCPAssistantBackButton)
        fBackAllowed = allowed;
    else if (button == kCPAssistantQuitButton)
        fQuitAllowed = allowed;
}

CPFormViewItem* CPAssistantFormPanel::GetItemByID(uint32_t id) const {
    for (long n = 1; n <= CountItems(); ++n)
        if (CPFormViewItem* item = GetNthItem(n); item->GetID() == id) return item;
    return nullptr;
}

void CPAssistantFormPanel::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    const uint32_t id = item ? item->GetID() : 0;
    if (id == kCPAssistantNextButton) {
        fAssistant->DoDisplayNextPanel();
        return;
    }
    if (id == kCPAssistantBackButton) {
        fAssistant->DoDisplayPreviousPanel();
        return;
    }
    if (id == kCPAssistantQuitButton) {
        fAssistant->DoQuit(false);
        return;
    }
    CPFormView::HandleItemEvent(form, item, event);
    if (CPButton* next = fAssistant->GetNextButtonItem()) next->SetEnabled(fAssistant->HasNext() && fNextAllowed);
    if (CPButton* back = fAssistant->GetBackButtonItem()) back->SetEnabled(fAssistant->HasPrevious() && fBackAllowed);
    if (CPButton* quit = fAssistant->GetQuitButtonItem()) quit->SetEnabled(fQuitAllowed);
}

bool CPAssistantFormPanel::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    bool on = false;
    if (command == kCPAssistantNextButton)
        on = fAssistant->HasNext() && fNextAllowed;
    else if (command == kCPAssistantBackButton)
        on = fAssistant->HasPrevious() && fBackAllowed;
    else if (command == kCPAssistantQuitButton)
        on = fQuitAllowed;
    else
        return false;
    if (enabled) *enabled = on;
    if (checked) *checked = false;
    return true;
}

bool CPAssistantFormPanel::DoCommand(uint32_t command) {
    if (GetSuperForm()) return false;
    if (command == kCPAssistantNextButton)
        fAssistant->DoDisplayNextPanel();
    else if (command == kCPAssistantBackButton)
        fAssistant->DoDisplayPreviousPanel();
    else if (command == kCPAssistantQuitButton)
        fAssistant->DoQuit(false);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- items

namespace {

CPAssistantForm& AssistantOf(CPAssistantFormPanel* panel) { return *panel->GetAssistant(); }

// Controls may size themselves to their text while they are made: the placed
// rectangle is what holds.
void MoveToPlace(CPPane* pane, const Rect& r) {
    pane->MoveTo(r.left, r.top, false);
    pane->ResizeTo(short(r.right - r.left), short(r.bottom - r.top), false);
}

const unsigned char kEmpty[1] = {0};

// Every item is first made at the panel's origin with its default size.
constexpr short kOrigin = 0, kDefault = kCPFormDefault;
constexpr long kItemResizing = 12;

}  // namespace

CPAssistantFormItem::Placement CPAssistantFormItem::PlaceNext(CPAssistantFormPanel* panel,
                                                              int32_t (CPAssistantForm::*next)(), short hCode,
                                                              short hOffset, short width, short vCode, short vOffset,
                                                              short height) {
    CPAssistantForm& assistant = AssistantOf(panel);
    const uint32_t id = uint32_t((assistant.*next)());
    return {id, Place(assistant, hCode, hOffset, width, vCode, vOffset, height)};
}

#define CP_PLACE(next) PlaceNext(panel, &CPAssistantForm::next, hCode, hOffset, width, vCode, vOffset, height)

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* panel, const Placement& p,
                                                     const unsigned char* text)
    : CPFormViewStaticText(panel, panel, text, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    SetStyle(0, 13, false);
    SetWraps(true);
    MoveToPlace(this, p.rect);
}

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                     short width, short vCode, short vOffset, short height,
                                                     const unsigned char* text)
    : CPAssistantFormStaticText(panel, CP_PLACE(GetNextStaticText), text) {}

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                     short width, short vCode, short vOffset, short height)
    : CPAssistantFormStaticText(panel, hCode, hOffset, width, vCode, vOffset, height, kEmpty) {}

void CPAssistantFormStaticText::SetText(const unsigned char* text, bool) { CPStaticText::SetText(text, false); }

CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* panel, const Placement& p,
                                                 const unsigned char* text, bool selectAll)
    : CPFormViewTextField(panel, panel, text, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(this, p.rect);
    if (selectAll) SelectAllText();
}

CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                 short width, short vCode, short vOffset, short height,
                                                 const unsigned char* text, bool selectAll)
    : CPAssistantFormEditText(panel, CP_PLACE(GetNextEditText), text, selectAll) {}

CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                 short width, short vCode, short vOffset, short height)
    : CPAssistantFormEditText(panel, hCode, hOffset, width, vCode, vOffset, height, kEmpty, false) {}

CPAssistantFormLongEditText::CPAssistantFormLongEditText(CPAssistantFormPanel* panel, const Placement& p, long value,
                                                         bool selectAll)
    : CPFormViewLongField(panel, panel, value, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(this, p.rect);
    if (selectAll) SelectAllText();
}

CPAssistantFormLongEditText::CPAssistantFormLongEditText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                         short width, short vCode, short vOffset, short height,
                                                         long value, bool selectAll)
    : CPAssistantFormLongEditText(panel, CP_PLACE(GetNextEditText), value, selectAll) {}

CPAssistantFormNumEditText::CPAssistantFormNumEditText(CPAssistantFormPanel* panel, const Placement& p, double value,
                                                       short decimals, bool thousands, bool selectAll)
    : CPFormViewNumField(panel, panel, value, decimals, thousands, p.id, kOrigin, kOrigin, kDefault, kDefault,
                         kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(this, p.rect);
    if (selectAll) SelectAllText();
}

CPAssistantFormNumEditText::CPAssistantFormNumEditText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                       short width, short vCode, short vOffset, short height,
                                                       double value, short decimals, bool thousands, bool selectAll)
    : CPAssistantFormNumEditText(panel, CP_PLACE(GetNextEditText), value, decimals, thousands, selectAll) {}

CPAssistantFormDateEditText::CPAssistantFormDateEditText(CPAssistantFormPanel* panel, const Placement& p,
                                                         unsigned long date, bool notEmpty, bool selectAll)
    : CPFormViewDateField(panel, panel, date, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    SetNotEmpty(notEmpty);
    MoveToPlace(this, p.rect);
    if (selectAll) SelectAllText();
}

CPAssistantFormDateEditText::CPAssistantFormDateEditText(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                         short width, short vCode, short vOffset, short height,
                                                         unsigned long date, bool notEmpty, bool selectAll)
    : CPAssistantFormDateEditText(panel, CP_PLACE(GetNextEditText), date, notEmpty, selectAll) {}

CPAssistantFormButton::CPAssistantFormButton(CPAssistantFormPanel* panel, const Placement& p,
                                             const unsigned char* title)
    : CPFormViewButton(panel, panel, kCPMomentaryButton, title, p.id, kOrigin, kOrigin, kDefault, kDefault, 2),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(this, p.rect);
}

CPAssistantFormButton::CPAssistantFormButton(CPAssistantFormPanel* panel, short hCode, short hOffset, short width,
                                             short vCode, short vOffset, short height, const unsigned char* title)
    : CPAssistantFormButton(panel, CP_PLACE(GetNextButton), title) {}

CPAssistantFormRadioBtn::CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, const Placement& p,
                                                 const unsigned char* title, short group, bool value)
    : CPFormViewRadioButton(panel, panel, group, title, value, p.id, kOrigin, kOrigin, kDefault, kDefault,
                            kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    SetStyle(0, 13, false);
    MoveToPlace(this, p.rect);
}

CPAssistantFormRadioBtn::CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                 short width, short vCode, short vOffset, short height,
                                                 const unsigned char* title, short group, bool value)
    : CPAssistantFormRadioBtn(panel, CP_PLACE(GetNextRadioBtn), title, group, value) {}

CPAssistantFormCheckBox::CPAssistantFormCheckBox(CPAssistantFormPanel* panel, const Placement& p,
                                                 const unsigned char* title, bool value)
    : CPFormViewCheckBox(panel, panel, title, value, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    SetStyle(0, 13, false);
    MoveToPlace(this, p.rect);
}

CPAssistantFormCheckBox::CPAssistantFormCheckBox(CPAssistantFormPanel* panel, short hCode, short hOffset,
                                                 short width, short vCode, short vOffset, short height,
                                                 const unsigned char* title, bool value)
    : CPAssistantFormCheckBox(panel, CP_PLACE(GetNextCheckBox), title, value) {}

CPAssistantFormList::CPAssistantFormList(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* title)
    : CPFormViewSimpleTextList(panel, panel, title, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(static_cast<CPListView*>(this), p.rect);
    // The one column spans the list as placed.
    ResizeColumn(1, short(p.rect.right - p.rect.left));
}

CPAssistantFormList::CPAssistantFormList(CPAssistantFormPanel* panel, short hCode, short hOffset, short width,
                                         short vCode, short vOffset, short height, const unsigned char* title, bool)
    : CPAssistantFormList(panel, CP_PLACE(GetNextListItem), title) {}

CPAssistantFormPopUp::CPAssistantFormPopUp(CPAssistantFormPanel* panel, const Placement& p)
    : CPFormViewPopUpButton(panel, panel, 0, 0, p.id, kOrigin, kOrigin, kDefault, kDefault, kItemResizing),
      CPAssistantFormItem(panel->GetAssistant(), p.rect) {
    MoveToPlace(this, p.rect);
}

CPAssistantFormPopUp::CPAssistantFormPopUp(CPAssistantFormPanel* panel, short hCode, short hOffset, short width,
                                           short vCode, short vOffset, short height)
    : CPAssistantFormPopUp(panel, CP_PLACE(GetNextPopUpItem)) {}

#undef CP_PLACE

void CPAssistantFormPopUp::SetValue(long value) {
    if (value != 0) {
        CPPopUpButton::SetValue(value);
        return;
    }
    if (PlatformPopUpButton* button = GetPlatformPopUpButton()) button->SelectItem(-1);
}
