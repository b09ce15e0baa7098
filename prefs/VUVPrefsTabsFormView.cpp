#include "prefs/VUVPrefsTabsFormView.h"

#include "core/CPElision.h"
#include "core/CPString.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr long kResizing = 12;
constexpr short kButtonWidth = 120;

short Height(const Rect& r) {
    return short(r.bottom - r.top);
}

void MoveDown(CPPane* pane, short dv) {
    Rect r{};
    pane->GetPosition(&r);
    r.top = short(r.top + dv);
    r.bottom = short(r.bottom + dv);
    pane->SetPosition(r, false);
}

} // namespace

CPString VUVPrefsText(const char* utf8) { return CPStringFromUTF8(utf8); }

void VUVPrefsShowText(CPFormViewTextField& field, const unsigned char* stored, short maxLength) {
    Str255 text = {};
    text[0] = uint8_t(std::min<int>(stored[0], maxLength));
    std::memcpy(text + 1, stored + 1, text[0]);
    field.SetText(text, maxLength, false);
}

CPString VUVPrefsDialogTitle(const unsigned char* name) {
    Str255 title = {};
    CPStrCopy(VUVPrefsText("Préférences de ^1"), title);
    CPStrInsertName(title, 1, name);
    return CPString(title);
}

VUVPrefsTabsFormView::VUVPrefsTabsFormView(std::vector<short> paneIds, short fallbackPane, bool adjustToPanel,
                                           CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                           long width, long height, long resizing, CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm),
      fAdjustToPanel(adjustToPanel), fPaneIds(std::move(paneIds)), fFallbackPane(fallbackPane) {
    fTab = new CPFormViewTab(this, this, 1, kCPFormDefault, kCPFormDefault, 750, 100, kResizing);
    fPanels.reserve(fPaneIds.size());
}

void VUVPrefsTabsFormView::AddPanel(CPFormViewSubForm* panel, const CPString& title) {
    fPanels.push_back(panel);
    fTab->SetTabItemTitle(uint32_t(fPanels.size()), title);
}

void VUVPrefsTabsFormView::FitTabToPanels(bool widen) {
    Rect tab{}, area{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    short tallest = 0;
    short widest = 0;
    for (CPFormViewSubForm* panel : fPanels) {
        Rect r{};
        panel->GetPosition(&r);
        tallest = std::max(tallest, Height(r));
        widest = std::max(widest, short(r.right - r.left));
    }
    tab.bottom = short(tab.bottom + tallest - Height(area));
    if (widen && widest > area.right - area.left)
        tab.right = short(tab.right + widest - (area.right - area.left));
    fTab->SetPosition(tab, false);
    SetLastItemRect(kCPFormTab, tab);
}

void VUVPrefsTabsFormView::AddWindowButtons() {
    fSave = new CPFormViewButton(this, this, this, kCPFormApplyCommand, kCPMomentaryButton,
                                 VUVPrefsText("Enregistrer"), 2, kCPFormSameLine, kCPFormAfter, kButtonWidth,
                                 kCPFormDefault, kResizing);
    fSave->SetDefaultButton(true);
    fDefault = new CPFormViewButton(this, this, this, kCPFormDefaultCommand, kCPMomentaryButton,
                                    VUVPrefsText("Par défaut"), 3, kCPFormBefore, kCPFormSameLeft,
                                    kButtonWidth, kCPFormDefault, kResizing);
}

void VUVPrefsTabsFormView::AddDialogButtons(CPCommandHandler* handler) {
    fOK = new CPFormViewButton(this, this, handler, kCPFormOKCommand, kCPMomentaryButton, VUVPrefsText("OK"),
                               2, kCPFormSameLine, kCPFormAfter, kButtonWidth, kCPFormDefault, kResizing);
    fOK->SetDefaultButton(true);
    fCancel = new CPFormViewButton(this, this, handler, kCPFormCancelCommand, kCPMomentaryButton,
                                   VUVPrefsText("Annuler"), 3, kCPFormBefore, kCPFormSameLeft, kButtonWidth,
                                   kCPFormDefault, kResizing);
    fCancel->SetEscapeButton(true);
    fDefault = new CPFormViewButton(this, this, handler, kCPFormDefaultCommand, kCPMomentaryButton,
                                    VUVPrefsText("Par défaut"), 4, kCPFormBefore, kCPFormSameLeft,
                                    kButtonWidth, kCPFormDefault, kResizing);
}

CPFormViewSubForm* VUVPrefsTabsFormView::GetPanel(short panel) const {
    return panel >= 1 && size_t(panel) <= fPanels.size() ? fPanels[size_t(panel - 1)] : nullptr;
}

short VUVPrefsTabsFormView::PanelOfPane(short paneId) const {
    for (size_t panel = 0; panel < fPaneIds.size(); ++panel)
        if (fPaneIds[panel] == paneId) return short(panel + 1);
    return 0;
}

short VUVPrefsTabsFormView::PaneOfPanel(short panel) const {
    return panel >= 1 && size_t(panel) <= fPaneIds.size() ? fPaneIds[size_t(panel - 1)] : short(0);
}

void VUVPrefsTabsFormView::SetPaneID(short paneId, void*) {
    if (const short panel = PanelOfPane(paneId)) fTab->SelectTabItem(uint32_t(panel));
}

short VUVPrefsTabsFormView::GetPaneID() {
    const short pane = PaneOfPanel(short(fTab->GetSelectedTabItem()));
    return pane ? pane : fFallbackPane;
}

void VUVPrefsTabsFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (item == static_cast<CPFormViewItem*>(fTab)) {
        if (CPFormViewSubForm* panel = GetPanel(short(fTab->GetSelectedTabItem()))) {
            SetFocus();
            if (fAdjustToPanel) AdjustSizeToPanel(panel);
        }
    }
    CPFormView::HandleItemEvent(form, item, event);
}

void VUVPrefsTabsFormView::SetFocus() {
    CPFormViewSubForm* panel = GetPanel(short(fTab->GetSelectedTabItem()));
    CPFormView* pane = panel ? panel->GetSubForm() : nullptr;
    // A panel with no field to type in leaves the keyboard with the tabs, whose arrows
    // turn the panels, rather than in a field of a panel not shown.
    if (pane && pane->GetFirstTextField())
        pane->SetFocus();
    else if (PlatformWindow* w = GetWindow() ? GetWindow()->GetCocoaWindow() : nullptr)
        w->MakeFirstResponder(fTab->GetCocoaView());
}

short VUVPrefsTabsFormView::AdjustSizeToPanel(CPFormViewSubForm* panel) {
    Rect tab{}, area{}, pane{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    panel->GetPosition(&pane);
    const short oldBottom = tab.bottom;
    tab.bottom = short(tab.bottom + Height(pane) - Height(area));
    fTab->SetPosition(tab, false);
    const short dv = short(tab.bottom - oldBottom);
    if (fSave) {
        MoveDown(fSave, dv);
        MoveDown(fDefault, dv);
        // The buttons stay inside the form as it grows.
        AdjustSize(true);
        Refresh();
    }
    return dv;
}
