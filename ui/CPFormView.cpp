#include "ui/CPFormView.h"

#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPDialogs.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

short Width(const Rect& r) { return short(r.right - r.left); }
short Height(const Rect& r) { return short(r.bottom - r.top); }

void Widen(Rect& r, const Rect& by) {
    r.top = std::min(r.top, by.top);
    r.left = std::min(r.left, by.left);
    r.bottom = std::max(r.bottom, by.bottom);
    r.right = std::max(r.right, by.right);
}

// Lists and images take the metrics of boxes.
CPFormViewItemType MetricsType(CPFormViewItemType type) {
    return type == kCPFormList || type == kCPFormImage ? kCPFormBox : type;
}

}  // namespace

// ---------------------------------------------------------------- arranger

CPFormViewItemsArranger::~CPFormViewItemsArranger() = default;

short CPFormViewItemsArranger::GetDefaultHSpaceBetweenItems(CPFormViewItemType previous, CPFormViewItemType next) {
    if (previous == kCPFormPushButton && next == kCPFormPushButton) return 5;
    if ((previous == kCPFormStaticText && next == kCPFormTextField) ||
        (previous == kCPFormTextField && next == kCPFormStaticText))
        return 10;
    return 15;
}

short CPFormViewItemsArranger::GetDefaultVSpaceBetweenItems(CPFormViewItemType previous, CPFormViewItemType next) {
    if (next == kCPFormSubForm) return 0;
    if (previous == kCPFormBox && next == kCPFormBox) return 5;
    return 15;
}

short CPFormViewItemsArranger::GetDefaultItemHeight(CPFormViewItemType type) {
    switch (type) {
    case kCPFormPushButton: return 24;
    case kCPFormRadioButton:
    case kCPFormCheckBox: return 20;
    case kCPFormPopUp:
    case kCPFormPullDown: return 26;
    case kCPFormStaticText: return 17;
    default: return 22;
    }
}

short CPFormViewItemsArranger::GetDefaultItemWidth(CPFormViewItemType type) {
    return type == kCPFormPushButton ? 100 : 80;
}

short CPFormViewItemsArranger::GetDefaultItemVPos(CPFormViewItemType type, short lineTop) {
    switch (type) {
    case kCPFormPushButton:
    case kCPFormPopUp:
    case kCPFormPullDown: return short(lineTop - 4);
    case kCPFormRadioButton:
    case kCPFormCheckBox: return short(lineTop - 1);
    case kCPFormTextField: return short(lineTop - 3);
    default: return lineTop;
    }
}

void CPFormViewItemsArranger::AddItem(CPFormViewItem* item) {
    if (item) fFormItems.push_back(item);
}

void CPFormViewItemsArranger::RemoveItem(CPFormViewItem* item) {
    const auto it = std::find(fFormItems.begin(), fFormItems.end(), item);
    if (it != fFormItems.end()) fFormItems.erase(it);
}

void CPFormViewItemsArranger::RemoveItems(bool deleteThem) {
    while (!fFormItems.empty()) {
        CPFormViewItem* item = fFormItems.back();
        fFormItems.pop_back();
        if (CPPane* pane = item->GetPane()) pane->DetachFromParent();
        if (!deleteThem) continue;
        item->fArranger = nullptr;
        delete item;
    }
}

CPFormViewItem* CPFormViewItemsArranger::GetNthItem(long n) const {
    return n >= 1 && n <= long(fFormItems.size()) ? fFormItems[size_t(n - 1)] : nullptr;
}

short CPFormViewItemsArranger::GetItemHeight(CPFormViewItemType type, short height, short) {
    return height == kCPFormDefault ? GetDefaultItemHeight(type) : height;
}

short CPFormViewItemsArranger::GetItemTop(CPFormViewItemType type, short top, short) {
    switch (top) {
    case kCPFormDefault:
    case kCPFormFirstLine:
        fLine = short(GetDefaultVMargin() + GetDefaultFirstLine());
        return GetDefaultItemVPos(type, fLine);
    case kCPFormSameLeft: return fLastRect.top;
    case kCPFormAfter:
        fLine = short(fLastRect.bottom + GetDefaultVSpaceBetweenItems(fLastType, type));
        return fLine;
    case kCPFormNextLine:
        fLine = short(fLine + GetDefaultLineHeight());
        return GetDefaultItemVPos(type, fLine);
    case kCPFormSameLine: return GetDefaultItemVPos(type, fLine);
    default: return top;
    }
}

short CPFormViewItemsArranger::GetItemWidth(CPFormViewItemType type, short width, short left) {
    CPPane* pane = GetPane();
    switch (width) {
    case kCPFormDefault: return GetDefaultItemWidth(type);
    case kCPFormSameLeft: {
        if (!pane) return GetDefaultItemWidth(type);
        Rect F{}, C{};
        pane->GetFrame(&F);
        pane->GetContainerFrame(&C);
        return short(Width(C) - Width(F) + pane->GetWidth() - GetDefaultHMargin() -
                     GetItemLeft(type, left, kCPFormSameLeft));
    }
    case kCPFormAfter: {
        Rect all{};
        GetAllItemsRect(&all);
        return short(all.right - GetItemLeft(type, left, kCPFormAfter));
    }
    default: return width;
    }
}

short CPFormViewItemsArranger::GetItemLeft(CPFormViewItemType type, short left, short width) {
    CPPane* pane = GetPane();
    const short M = GetDefaultHMargin();
    const short W = pane ? pane->GetWidth() : 0;
    const Rect& R = fLastRect;
    // A width still given as a code, where the rule needs one.
    const bool centred = left == kCPFormCentred;
    auto resolved = [&]() -> short {
        if (width == kCPFormSameLeft) return centred ? short(W - 2 * M) : M;
        if (width == kCPFormDefault || width == kCPFormAfter) return GetDefaultItemWidth(type);
        return width;
    };
    switch (left) {
    case kCPFormDefault: return M;
    case kCPFormSameLeft: return R.left;
    case kCPFormAfter: return short(R.right + GetDefaultHSpaceBetweenItems(fLastType, type));
    case kCPFormFirstLine: return short(R.right + GetDefaultTabBetweenItems(fLastType, type));
    case kCPFormNextLine: return short(W - M);
    case kCPFormSameLine: return short(R.right - resolved());
    case kCPFormBefore: return short(R.left - GetDefaultHSpaceBetweenItems(fLastType, type) - resolved());
    case kCPFormCentred: {
        const int room = W - 2 * M - resolved();
        return room < -1 ? 0 : short(room / 2);
    }
    default: return left;
    }
}

Rect CPFormViewItemsArranger::PlaceItem(CPFormViewItemType layoutType, short left, short top, short width,
                                        short height) {
    const CPFormViewItemType type = MetricsType(layoutType);
    const short h = GetItemHeight(type, height, top);
    const short w = GetItemWidth(type, width, left);
    const short t = GetItemTop(type, top, h);
    const short l = GetItemLeft(type, left, w);
    return Rect{t, l, short(t + std::max<short>(h, 0)), short(l + std::max<short>(w, 0))};
}

void CPFormViewItemsArranger::JumpNextLine(double factor) {
    fLine = short(std::trunc(fLine + GetDefaultLineHeight() * factor));
}

void CPFormViewItemsArranger::SetLastItemRect(CPFormViewItemType type, const Rect& r) {
    fLastType = type;
    fLastRect = r;
}

void CPFormViewItemsArranger::SetLastItemRect(CPFormViewItemType type, CPPane* pane) {
    Rect r{};
    if (pane) pane->GetPosition(&r);
    SetLastItemRect(type, r);
}

void CPFormViewItemsArranger::GetAllItemsRect(Rect* r) {
    Rect all{};
    bool first = true;
    for (CPFormViewItem* item : fFormItems) {
        CPPane* pane = item->GetPane();
        const bool visible = pane && pane->IsVisible();
        Rect p{};
        if (visible) pane->GetPosition(&p);
        if (first) {
            first = false;
            if (visible) all = p;
            continue;
        }
        if (visible) Widen(all, p);
    }
    *r = all;
}

void CPFormViewItemsArranger::FollowInParent(CPPane* pane) {
    if (!fParent || !pane) return;
    Rect p{};
    pane->GetPosition(&p);
    fParent->SetLastItemRect(kCPFormNoItem, p);
    fParent->SetLastTopLine(p.bottom);
}

void CPFormViewItemsArranger::FitPane(bool width, bool height, bool withMargin) {
    CPPane* pane = GetPane();
    if (!pane) return;
    Rect P{}, A{}, F{}, C{};
    pane->GetPosition(&P);
    GetAllItemsRect(&A);
    pane->GetFrame(&F);
    pane->GetContainerFrame(&C);
    Rect to = P;
    if (width) to.right = short(P.left + A.right + Width(F) - Width(C) + (withMargin ? GetDefaultHMargin() : 0));
    if (height)
        to.bottom = short(P.top + A.bottom + Height(F) - Height(C) + (withMargin ? GetDefaultVMargin() : 0));
    pane->SetPosition(to, true);
    FollowInParent(pane);
}

void CPFormViewItemsArranger::AdjustWidth(bool withMargin) { FitPane(true, false, withMargin); }
void CPFormViewItemsArranger::AdjustHeight(bool withMargin) { FitPane(false, true, withMargin); }
void CPFormViewItemsArranger::AdjustSize(bool withMargin) { FitPane(true, true, withMargin); }

void CPFormViewItemsArranger::AdjustWindowSize(CPWindow& window) {
    CPPane* pane = GetPane();
    if (!pane) return;
    Rect r{};
    window.GetPosition(&r);
    r.bottom = short(r.top + pane->GetHeight() + 20);
    r.right = short(r.left + pane->GetWidth());
    window.SetPosition(r);
}

CPBoxType CPFormViewItemsArranger::GetBoxType() { return fParent ? CPBoxType(fParent->GetBoxType() & 0xFF) : 0; }

// ---------------------------------------------------------------- form view

CPFormView::CPFormView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                       long resizing, CPFormView* superForm)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing),
      fWindow(window),
      fSuperForm(superForm) {}

CPFormView::~CPFormView() {
    fEditing = false;
    RemoveItems(true);
}

void CPFormView::BroadcastCommandState() { BroadcastMessage(kCPCommandBroadcast, kCPCommandStateChanged, nullptr); }

void CPFormView::BeginEdition() {
    LoadData();
    SetInitialState();
    SetFocus();
    SendInitEvent();
    fEditing = true;
}

void CPFormView::SetFocus() {
    // The window's key-view loop is worked out afresh at each Tab, in reading order.
    if (fFirstTextField) {
        if (fWindow)
            if (PlatformWindow* w = fWindow->GetCocoaWindow()) w->MakeFirstResponder(fFirstTextField->GetCocoaView());
        fFirstTextField->SelectAllText();
    } else if (!fSubForms.empty()) {
        if (CPFormView* sub = fSubForms.front()->GetSubForm()) sub->SetFocus();
    }
}

void CPFormView::SetFirstTextField(CPFormViewTextField* field) { fFirstTextField = field; }

void CPFormView::LoadData() {
    for (CPFormViewSubForm* sub : fSubForms)
        if (CPFormView* form = sub->GetSubForm()) form->LoadData();
}

void CPFormView::SaveData() {
    for (CPFormViewSubForm* sub : fSubForms)
        if (CPFormView* form = sub->GetSubForm(); form && form->IsChanged()) form->SaveData();
}

void CPFormView::LoadDefault() {
    for (CPFormViewSubForm* sub : fSubForms)
        if (CPFormView* form = sub->GetSubForm()) form->LoadDefault();
}

void CPFormView::SetInitialState() {
    for (CPFormViewItem* item : fFormItems) item->SetInitialState();
    fChanged = false;
    BroadcastCommandState();
}

void CPFormView::SetChanged() {
    fChanged = true;
    BroadcastCommandState();
}

bool CPFormView::IsChanged() { return fChanged || ItemsChanged(); }

bool CPFormView::ItemsChanged() {
    return std::any_of(fFormItems.begin(), fFormItems.end(), [](CPFormViewItem* item) { return item->IsChanged(); });
}

bool CPFormView::IsValid() {
    unsigned char message[256] = {0};
    for (CPFormViewItem* item : fFormItems)
        if (!item->IsValid(message)) return false;
    return true;
}

void CPFormView::SendInitEvent() {
    CPFormViewItem placeholder(this, nullptr, 0, kCPFormNoItem);
    HandleItemEvent(this, &placeholder, kCPFormInitEvent);
    for (CPFormViewSubForm* sub : fSubForms)
        if (CPFormView* form = sub->GetSubForm()) form->HandleItemEvent(this, &placeholder, kCPFormInitEvent);
}

void CPFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (fSuperForm) fSuperForm->HandleItemEvent(form, item, event);
    BroadcastCommandState();
}

void CPFormView::DoApply() {
    SaveData();
    SetInitialState();
    BroadcastCommandState();
}

void CPFormView::DoRevert() {
    LoadData();
    SetInitialState();
    BroadcastCommandState();
}

void CPFormView::DoDefault() {
    LoadDefault();
    BroadcastCommandState();
}

void CPFormView::AddSubForm(CPFormViewSubForm* subForm) { fSubForms.push_back(subForm); }

void CPFormView::RemoveSubForm(CPFormViewSubForm* subForm) {
    const auto it = std::find(fSubForms.begin(), fSubForms.end(), subForm);
    if (it != fSubForms.end()) fSubForms.erase(it);
}

void CPFormView::SetGroupItemsToOff(short group, CPFormViewItem* except) {
    for (CPFormViewItem* item : fFormItems) {
        if (item != except && item->GetGroup() == group)
            if (CPControl* control = item->GetControl()) control->CPControl::SetValue(0);
        item->SetGroupItemsToOff(group, except);
    }
}

void CPFormView::FitImage() {
    Rect frame{};
    GetFrame(&frame);
    SetImageFrame(frame, true);
}

void CPFormView::AdjustWidth(bool withMargin) {
    CPFormViewItemsArranger::AdjustWidth(withMargin);
    FitImage();
}

void CPFormView::AdjustHeight(bool withMargin) {
    CPFormViewItemsArranger::AdjustHeight(withMargin);
    FitImage();
}

void CPFormView::AdjustSize(bool withMargin) {
    CPFormViewItemsArranger::AdjustSize(withMargin);
    FitImage();
}

bool CPFormView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    (void)checked;
    if (fSuperForm || command < kCPFormOKCommand || command > kCPFormLastCommand) return false;
    bool on = true;
    switch (command) {
    case kCPFormOKCommand:
    case kCPFormApplyCommand: on = IsChanged() && IsValid(); break;
    case kCPFormRevertCommand: on = IsChanged(); break;
    case kCPFormNextCommand: on = GetCurrentPanel() < GetNbOfPanels(); break;
    case kCPFormPreviousCommand: on = GetCurrentPanel() > 1; break;
    default: break;
    }
    if (enabled) *enabled = on;
    return true;
}

bool CPFormView::DoCommand(uint32_t command) {
    if (fSuperForm) return false;
    switch (command) {
    case kCPFormOKCommand: DoOK(); return true;
    case kCPFormCancelCommand: DoCancel(); return true;
    case kCPFormApplyCommand: DoApply(); return true;
    case kCPFormRevertCommand: DoRevert(); return true;
    case kCPFormDefaultCommand: DoDefault(); return true;
    case kCPFormNextCommand: DoNext(); return true;
    case kCPFormPreviousCommand: DoPrevious(); return true;
    case kCPFormFirstCommand: DoFirst(); return true;
    case kCPFormLastCommand: DoLast(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- items

CPFormViewItem::CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                               CPFormViewItemType type)
    : CPFormViewItemsArranger(arranger), fForm(form), fArranger(arranger), fID(id), fType(type) {
    if (arranger) arranger->AddItem(this);
}

CPFormViewItem::~CPFormViewItem() {
    if (fRefocus) fRefocus->Invalidate();
    if (fArranger) fArranger->RemoveItem(this);
    RemoveItems(true);
}

short CPFormViewItem::GetLeft() {
    Rect r{};
    if (fPane) fPane->GetPosition(&r);
    return r.left;
}

short CPFormViewItem::GetTop() {
    Rect r{};
    if (fPane) fPane->GetPosition(&r);
    return r.top;
}

void CPFormViewItem::SetInitialState() {
    for (CPFormViewItem* item : fFormItems) item->SetInitialState();
}

bool CPFormViewItem::IsChanged() {
    return std::any_of(fFormItems.begin(), fFormItems.end(), [](CPFormViewItem* item) { return item->IsChanged(); });
}

bool CPFormViewItem::IsValid(unsigned char* message) {
    for (CPFormViewItem* item : fFormItems)
        if (!item->IsValid(message)) return false;
    return true;
}

void CPFormViewItem::SetGroupItemsToOff(short group, CPFormViewItem* except) {
    for (CPFormViewItem* item : fFormItems) {
        if (item != except && item->GetGroup() == group)
            if (CPControl* control = item->GetControl()) control->CPControl::SetValue(0);
        item->SetGroupItemsToOff(group, except);
    }
}

void CPFormViewItem::Settle(CPPane* pane, CPControl* control, CPFormViewItemType layoutType, short left, short top,
                            short width, short height) {
    fPane = pane;
    fControl = control;
    const Rect r = fArranger ? fArranger->PlaceItem(layoutType, left, top, width, height)
                             : Rect{top, left, short(top + height), short(left + width)};
    pane->SetPosition(r, false);
    if (PlatformView* view = pane->GetCocoaView(); view && view->Identifier().empty())
        view->SetIdentifier("item-" + std::to_string(fID));
    if (fArranger) fArranger->SetLastItemRect(fType, pane);
}

void CPFormViewItem::Report(CPFormViewEvent event) {
    if (fForm) fForm->HandleItemEvent(fForm, this, event);
}

void CPFormViewItem::EndEditing(CPTextFieldBase& field) {
    unsigned char message[256] = {0};
    if (IsValid(message)) {
        Report(kCPFormEndedEditing);
        return;
    }
    CPAlertDialog(message);
    field.SelectAllText();
    // The focus was leaving: once the move is done it comes back, the text selected
    // for retyping.
    if (fRefocus || !fForm || !fForm->GetWindow()) return;
    fRefocus = PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                                       [this, &field] {
                                           fRefocus = nullptr;
                                           PlatformWindow* w = fForm->GetWindow()->GetCocoaWindow();
                                           if (w && w->MakeFirstResponder(field.GetCocoaView())) field.SelectAllText();
                                       });
}

void CPFormViewControlItem::SetInitialState() {
    fInitialValue = fControl ? int32_t(fControl->GetValue()) : 0;
    CPFormViewItem::SetInitialState();
}

bool CPFormViewControlItem::IsChanged() {
    if (fControl && fControl->GetValue() != fInitialValue) return true;
    return CPFormViewItem::IsChanged();
}

// ---------------------------------------------------------------- control items

namespace {
CPPane* PaneOf(CPFormViewItemsArranger* arranger) { return arranger ? arranger->GetPane() : nullptr; }
CPWindow* WindowOf(CPFormView* form) { return form ? form->GetWindow() : nullptr; }
}  // namespace

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* handler,
                                   uint32_t command, CPButtonType type, const unsigned char* title, uint32_t id,
                                   short left, short top, short width, short height, long resizing)
    : CPButton(handler, form, command, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, type, title),
      CPFormViewControlItem(form, arranger, id, kCPFormPushButton) {
    Settle(this, this, kCPFormPushButton, left, top, width, height);
}

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPButtonType type,
                                   const unsigned char* title, uint32_t id, short left, short top, short width,
                                   short height, long resizing)
    : CPFormViewButton(form, arranger, form, 0, type, title, id, left, top, width, height, resizing) {}

void CPFormViewButton::HandleClick() {
    if (GetCommand() != 0)
        CPButton::HandleClick();
    else
        Report(kCPFormButtonClicked);
}

CPFormViewDefaultButton::CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                 const unsigned char* title, uint32_t id, short left, short top,
                                                 short width, short height, long resizing)
    : CPFormViewButton(form, arranger, kCPMomentaryButton, title, id, left, top, width, height, resizing) {
    SetDefaultButton(true);
}

CPFormViewCheckBox::CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger,
                                       const unsigned char* title, bool value, uint32_t id, short left, short top,
                                       short width, short height, long resizing)
    : CPCheckBox(form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, title, value),
      CPFormViewControlItem(form, arranger, id, kCPFormCheckBox) {
    Settle(this, this, kCPFormCheckBox, left, top, width, height);
    fInitialValue = value;
}

CPFormViewRadioButton::CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, short group,
                                             const unsigned char* title, bool value, uint32_t id, short left,
                                             short top, short width, short height, long resizing)
    : CPRadioButton(form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, title, value),
      CPFormViewControlItem(form, arranger, id, kCPFormRadioButton) {
    fGroup = group;
    Settle(this, this, kCPFormRadioButton, left, top, width, height);
    fInitialValue = value;
}

void CPFormViewRadioButton::HandleValueChanged() {
    if (GetValue() != 0 && fGroup != 0 && fForm) fForm->SetGroupItemsToOff(fGroup, this);
    Report(kCPFormValueChanged);
}

void CPFormViewRadioButton::SetValue(long value) {
    if (value != 0 && fGroup != 0 && fForm) fForm->SetGroupItemsToOff(fGroup, this);
    CPRadioButton::SetValue(value);
}

CPFormViewPopUpButton::CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, short menuId,
                                             long value, uint32_t id, short left, short top, short width,
                                             short height, long resizing)
    : CPPopUpButton(menuId, form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, 0),
      CPFormViewControlItem(form, arranger, id, kCPFormPopUp) {
    Settle(this, this, kCPFormPopUp, left, top, width, height);
    fInitialValue = int32_t(value);
}

void CPFormViewPopUpButton::HandleMenuChanged() {
    // Our windows never stop drawing while a menu tracks: nothing to turn back on.
    Report(kCPFormValueChanged);
}

CPFormViewPullDownButton::CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   short menuId, long value, uint32_t id, short left, short top,
                                                   short width, short height, long resizing)
    : CPPullDownButton(form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, 0),
      CPFormViewControlItem(form, arranger, id, kCPFormPullDown) {
    (void)menuId;
    Settle(this, this, kCPFormPullDown, left, top, width, height);
    fInitialValue = int32_t(value);
}

CPFormViewResSetPopUpButton::CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                         CPResourceSet* set, short menuId, short selected,
                                                         long options, uint32_t id, short left, short top,
                                                         short width, short height, long resizing)
    : CPResourceSetPopUpButton(set, menuId, options, form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0,
                               resizing, selected),
      CPFormViewControlItem(form, arranger, id, kCPFormPopUp) {
    Settle(this, this, kCPFormPopUp, left, top, width, height);
    fInitialValue = selected;
}

CPFormViewStaticText::CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger,
                                           const unsigned char* title, uint32_t id, short left, short top,
                                           short width, short height, long resizing)
    : CPStaticText(form, form, 0, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, title),
      CPFormViewControlItem(form, arranger, id, kCPFormStaticText) {
    Settle(this, this, kCPFormStaticText, left, top, width, height);
}

CPFormViewImage::CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* imageName,
                                 uint32_t id, short left, short top, short width, short height, long resizing)
    : CPImageView(imageName, WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing),
      CPFormViewItem(form, arranger, id, kCPFormImage) {
    Settle(this, nullptr, kCPFormImage, left, top, width, height);
}

// ---------------------------------------------------------------- dialog

CPFormViewDialog::CPFormViewDialog(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* name,
                                   CPWindowPos* position)
    : CPWindowOwner(supervisor) {
    auto* window = new CPWindow(this, kCPModalPanelWindow, name, 1, position);
    window->SetWindowOwner(this);
    KillWindowOnDelete(true);
}

CPFormViewDialog::~CPFormViewDialog() {
    if (fCleanUp) fCleanUp->Invalidate();
    if (fFormView) {
        fFormView->DetachFromParent();
        delete fFormView;
        fFormView = nullptr;
    }
}

void CPFormViewDialog::StartModal() {
    if (CPWindow* window = GetWindow()) {
        window->Center();
        window->Show();
        window->StartModalMode();
    }
}

void CPFormViewDialog::StopModal() {
    if (CPWindow* window = GetWindow(); window && window->isInModalMode()) window->StopModalMode();
}

void CPFormViewDialog::Close() {
    if (fClosing) return;
    fClosing = true;
    StopModal();
    if (CPWindow* window = GetWindow())
        if (PlatformWindow* w = window->GetCocoaWindow()) w->OrderOut();
    fCleanUp = PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                                       [this] {
                                           fCleanUp = nullptr;
                                           delete this;
                                       });
}
