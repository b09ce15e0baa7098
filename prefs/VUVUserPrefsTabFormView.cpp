#include "prefs/VUVUserPrefsTabFormView.h"

#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsPanes.h"
#include "sync/settings/VUVUserPrefsDocumentsFormView.h"
#include "sync/settings/VUVUserPrefsSiteMarchandFormView.h"
#include "sync/settings/VUVUserPrefsSynchroFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;
constexpr short kButtonWidth = 120;

CPString Mac(const char* utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    Str255 text;
    const size_t n = std::min<size_t>(mac.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, mac.data(), n);
    return CPString(text);
}

short Height(const Rect& r) {
    return short(r.bottom - r.top);
}

// Builds one pane over the group as a sub-form item.
using PageMaker = CPFormViewSubForm* (*)(VUVUserPreferences& group, CPFormView* form,
                                         CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                         short top, short width, short height, long resizing);

template <class Form>
CPFormViewSubForm* MakePage(VUVUserPreferences& group, CPFormView* form, CPFormViewItemsArranger* arranger,
                            uint32_t id, short left, short top, short width, short height, long resizing) {
    return new CPFormViewSubForm_T<VUVUserPreferences, Form>(group, form, arranger, id, left, top, width,
                                                             height, resizing);
}

struct Pane {
    short paneId;
    short titleList, titleIndex;
    PageMaker make;
};

// The tabs' pages in order.
const Pane kPages[kVUVUserPrefsPages] = {
    {kVUVUserPrefsGroupePane, kVUVGroupPrefsTitleStrings, 2, &MakePage<VUVUserPrefsGroupeFormView>},
    {kVUVUserPrefsIdentityPane, kVUVGroupPrefsTitleStrings, 1, &MakePage<VUVUserPrefsIdentityFormView>},
    {20, kVUVGroupPrefsTitleStrings, 20, &MakePage<VUVUserPrefsFacturesFormView>},
    {19, kVUVGroupPrefsTitleStrings, 19, &MakePage<VUVUserPrefsAchatFormView>},
    {kVUVUserPrefsListsPane, kVUVPrefsPaneTitleStrings, 12, &MakePage<VUVUserPrefsListsFormView>},
    {13, kVUVGroupPrefsTitleStrings, 13, &MakePage<VUVUserPrefsTVAFormView>},
    {kVUVUserPrefsBackupPane, kVUVPrefsPaneTitleStrings, 11, &MakePage<VUVUserPrefsBackupFormView>},
    {25, kVUVGroupPrefsTitleStrings, 25, &MakePage<VUVUserPrefsSynchroFormView>},
    {26, kVUVGroupPrefsTitleStrings, 26, &MakePage<VUVUserPrefsSiteMarchandFormView>},
};

// The stacked presentation: the identity first, then the "Groupe" pane.
const Pane kBoxes[kVUVUserPrefsPages] = {
    {kVUVUserPrefsIdentityPane, kVUVPrefsPaneTitleStrings, 1, &MakePage<VUVUserPrefsIdentityFormView>},
    {kVUVUserPrefsGroupePane, kVUVPrefsPaneTitleStrings, 2, &MakePage<VUVUserPrefsGroupeFormView>},
    {20, kVUVGroupPrefsTitleStrings, 20, &MakePage<VUVUserPrefsFacturesFormView>},
    {19, kVUVGroupPrefsTitleStrings, 19, &MakePage<VUVUserPrefsAchatFormView>},
    {kVUVUserPrefsListsPane, kVUVPrefsPaneTitleStrings, 12, &MakePage<VUVUserPrefsListsFormView>},
    {13, kVUVGroupPrefsTitleStrings, 13, &MakePage<VUVUserPrefsTVAFormView>},
    {kVUVUserPrefsBackupPane, kVUVPrefsPaneTitleStrings, 11, &MakePage<VUVUserPrefsBackupFormView>},
    {25, kVUVGroupPrefsTitleStrings, 25, &MakePage<VUVUserPrefsSynchroFormView>},
    {26, kVUVGroupPrefsTitleStrings, 26, &MakePage<VUVUserPrefsSiteMarchandFormView>},
};

// "Préférences de <the group's name>".
CPString DialogTitle(VUVUserPreferences& group) {
    Str255 name = {};
    group.GetName(name);
    Str255 title = {};
    CPStrCopy(Mac("Préférences de ^1"), title);
    CPStrInsertVar(title, 1, name);
    return CPString(title);
}

void MoveDown(CPPane* pane, short dv) {
    Rect r{};
    pane->GetPosition(&r);
    r.top = short(r.top + dv);
    r.bottom = short(r.bottom + dv);
    pane->SetPosition(r, false);
}

} // namespace

// ---------------------------------------------------------------- tabs

VUVUserPrefsTabFormView::VUVUserPrefsTabFormView(VUVUserPreferences& group, bool adjustToPanel,
                                                 CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                 long top, long width, long height, long resizing,
                                                 CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fGroup(group),
      fAdjustToPanel(adjustToPanel) {
    fTab = new CPFormViewTab(this, this, 1, kCPFormDefault, kCPFormDefault, 750, 100, kResizing);
    for (short page = 1; page <= kVUVUserPrefsPages; ++page) {
        const Pane& pane = kPages[page - 1];
        fPages[page - 1] = pane.make(group, this, fTab, uint32_t(page), 0, 0, -1, 100, kResizing);
        fTab->SetTabItemTitle(uint32_t(page), CPString(pane.titleList, pane.titleIndex));
    }
    // The tab item holds the tallest page; the width it was given already holds them all.
    Rect tab{}, area{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    short tallest = 0;
    for (CPFormViewSubForm* page : fPages) {
        Rect r{};
        page->GetPosition(&r);
        tallest = std::max(tallest, Height(r));
    }
    tab.bottom = short(tab.bottom + tallest - Height(area));
    fTab->SetPosition(tab, false);
    SetLastItemRect(kCPFormTab, tab);
}

CPFormViewSubForm* VUVUserPrefsTabFormView::GetPage(short page) const {
    return page >= 1 && page <= kVUVUserPrefsPages ? fPages[page - 1] : nullptr;
}

short VUVUserPrefsTabFormView::sPageOfPane(short paneId) {
    for (short page = 1; page <= kVUVUserPrefsPages; ++page)
        if (kPages[page - 1].paneId == paneId) return page;
    return 0;
}

short VUVUserPrefsTabFormView::sPaneOfPage(short page) {
    return page >= 1 && page <= kVUVUserPrefsPages ? kPages[page - 1].paneId : short(0);
}

void VUVUserPrefsTabFormView::SetPaneID(short paneId, void*) {
    if (const short page = sPageOfPane(paneId)) fTab->SelectTabItem(uint32_t(page));
}

short VUVUserPrefsTabFormView::GetPaneID() {
    const short pane = sPaneOfPage(short(fTab->GetSelectedTabItem()));
    return pane ? pane : short(kVUVUserPrefsIdentityPane);
}

void VUVUserPrefsTabFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (item == static_cast<CPFormViewItem*>(fTab)) {
        if (CPFormViewSubForm* page = GetPage(short(fTab->GetSelectedTabItem()))) {
            SetFocus();
            if (fAdjustToPanel) AdjustSizeToPanel(page);
        }
    }
    CPFormView::HandleItemEvent(form, item, event);
}

void VUVUserPrefsTabFormView::SetFocus() {
    CPFormViewSubForm* page = GetPage(short(fTab->GetSelectedTabItem()));
    CPFormView* pane = page ? page->GetSubForm() : nullptr;
    // A page with no field to type in leaves the keyboard with the tabs, whose arrows
    // turn the pages, rather than in a field of a page not shown.
    if (pane && pane->GetFirstTextField())
        pane->SetFocus();
    else if (PlatformWindow* w = GetWindow() ? GetWindow()->GetCocoaWindow() : nullptr)
        w->MakeFirstResponder(fTab->GetCocoaView());
}

short VUVUserPrefsTabFormView::AdjustSizeToPanel(CPFormViewSubForm* page) {
    Rect tab{}, area{}, pane{};
    fTab->GetPosition(&tab);
    fTab->GetContainerFrame(&area);
    page->GetPosition(&pane);
    const short oldBottom = tab.bottom;
    tab.bottom = short(tab.bottom + Height(pane) - Height(area));
    fTab->SetPosition(tab, false);
    return short(tab.bottom - oldBottom);
}

// ---------------------------------------------------------------- in the main window

VUVUserPrefsTabForWindowFormView::VUVUserPrefsTabForWindowFormView(VUVUserPreferences& group,
                                                                   CPWindow* window, CPPane* parent,
                                                                   uint32_t id, long left, long top,
                                                                   long width, long height, long resizing,
                                                                   CPFormView* superForm)
    : VUVUserPrefsTabFormView(group, true, window, parent, id, left, top, width, height, resizing,
                              superForm) {
    fSave =
        new CPFormViewButton(this, this, this, kCPFormApplyCommand, kCPMomentaryButton, Mac("Enregistrer"), 2,
                             kCPFormSameLine, kCPFormAfter, kButtonWidth, kCPFormDefault, kResizing);
    fSave->SetDefaultButton(true);
    fDefault =
        new CPFormViewButton(this, this, this, kCPFormDefaultCommand, kCPMomentaryButton, Mac("Par défaut"),
                             3, kCPFormBefore, kCPFormSameLeft, kButtonWidth, kCPFormDefault, kResizing);
}

short VUVUserPrefsTabForWindowFormView::AdjustSizeToPanel(CPFormViewSubForm* page) {
    const short dv = VUVUserPrefsTabFormView::AdjustSizeToPanel(page);
    MoveDown(fSave, dv);
    MoveDown(fDefault, dv);
    // The buttons stay inside the form as it grows.
    AdjustSize(true);
    Refresh();
    return dv;
}

// ---------------------------------------------------------------- in a dialog

VUVUserPrefsTabForDialogFormView::VUVUserPrefsTabForDialogFormView(
    VUVUserPreferences& group, CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id,
    long left, long top, long width, long height, long resizing, CPFormView* superForm)
    : VUVUserPrefsTabFormView(group, false, window, parent, id, left, top, width, height, resizing,
                              superForm) {
    fOK = new CPFormViewButton(this, this, handler, kCPFormOKCommand, kCPMomentaryButton, Mac("OK"), 2,
                               kCPFormSameLine, kCPFormAfter, kButtonWidth, kCPFormDefault, kResizing);
    fOK->SetDefaultButton(true);
    fCancel =
        new CPFormViewButton(this, this, handler, kCPFormCancelCommand, kCPMomentaryButton, Mac("Annuler"), 3,
                             kCPFormBefore, kCPFormSameLeft, kButtonWidth, kCPFormDefault, kResizing);
    fCancel->SetEscapeButton(true);
    fDefault = new CPFormViewButton(this, this, handler, kCPFormDefaultCommand, kCPMomentaryButton,
                                    Mac("Par défaut"), 4, kCPFormBefore, kCPFormSameLeft, kButtonWidth,
                                    kCPFormDefault, kResizing);
}

VUVUserPrefsTabFormDialog::VUVUserPrefsTabFormDialog(VUVUserPreferences& group, short* defaultPane,
                                                     void* unused)
    : CPFormViewDialogWithDataOwner_T(VUVModuleSupervisor(), group, DialogTitle(group), nullptr),
      fDefaultPane(defaultPane) {
    if (fDefaultPane) GetForm()->SetPaneID(*fDefaultPane, unused);
    BeginEdition();
}

void VUVUserPrefsTabFormDialog::DoOK() {
    if (fDefaultPane) *fDefaultPane = GetForm()->GetPaneID();
    CPFormViewDialogWithDataOwner_T::DoOK();
}

// ---------------------------------------------------------------- stacked

VUVUserPrefsFlatFormView::VUVUserPrefsFlatFormView(VUVUserPreferences& group, CPWindow* window,
                                                   CPPane* parent, uint32_t id, long left, long top,
                                                   long width, long height, long resizing,
                                                   CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
    for (short n = 1; n <= kVUVUserPrefsPages; ++n) {
        const Pane& pane = kBoxes[n - 1];
        auto* box = new CPFormViewBox(this, this, CPString(pane.titleList, pane.titleIndex), uint32_t(n),
                                      n == 1 ? kCPFormCentred : kCPFormSameLeft,
                                      n == 1 ? kCPFormDefault : kCPFormAfter, 750, 100, 14);
        pane.make(group, this, box, uint32_t(n), 0, 0, -1, 100, kResizing);
        box->AdjustHeight(false);
        fBoxes[n - 1] = box;
    }
    AdjustSize(true);
}

// ---------------------------------------------------------------- installing

namespace {

void EditGroupPrefs(VUVUserPreferences& group, short* defaultPane) {
    new VUVUserPrefsTabFormDialog(group, defaultPane, nullptr);
}

} // namespace

void VUVInstallPrefs() {
    VUVSetUserPrefsEditor(&EditGroupPrefs);
}
