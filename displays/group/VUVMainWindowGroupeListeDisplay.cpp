#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

#include "account/VUVDetailFilter.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPPane.h"

namespace {

constexpr const char* kHintText = "Cliquez sur une ligne pour voir les opérations associées.";
// The operations below show their totals as a list's detail window does.
constexpr ListTotauxViewMode kListTotals = 1;

} // namespace

void VUVGroupeListeSubView::PlaceDivider(VUVMainWindowDisplay& display, CPContainerView* area) {
    VUVMainWindowSplitView* split = display.GetSplitView();
    if (split && area) split->SetPosition(1, short(area->GetHeight() / 3));
}

short VUVGroupeListeSubView::SelectedRecord(CPDataViewer& viewer, const VUVRecordListPanes& panes) {
    const unsigned long index = panes.OnlySelectedIndex(viewer);
    return index ? short(viewer.DataIndexToDataRef(index)) : short(0);
}

void VUVGroupeListeSubView::Follow(VUVMainWindowDisplay& display, short record, short& selected) {
    if (record) {
        // The same record again rebuilds nothing.
        if (record == selected) return;
        selected = record;
        display.SetSubView(kDetail, true);
        return;
    }
    selected = 0;
    if (display.GetSubViewID() != kHint) display.SetSubView(kHint, true);
}

VUVMainWindowDisplay* VUVGroupeListeSubView::Make(VUVMainWindowDisplay& display, VUVUserPreferences& group, short id,
                                                  CPContainerView* container,
                                                  const std::function<VUVDetailFilter*()>& filter) {
    VUVMainWindow* window = display.GetMainWindow();
    if (id == kDetail) {
        // The operations come from every account of the group: those closed open first.
        group.OpenAllComptes(kModuleComptes);
        VUVDetailFilter* made = filter();
        if (!made) return nullptr;
        made->SetShowSolde(true);
        const uint32_t devise = group.GetDeviseRef();
        return new VUVMainWindowDetailSubDisplay(window, display.GetDocumentID(), 0, container,
                                                 window->GetSupervisor(), &group, *made, devise, devise, kListTotals,
                                                 dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                                                 dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
    }
    unsigned char hint[256] = {0};
    stringToPString(kHintText, hint);
    return new VUVMainWindowMessageSubDisplay(window, display.GetDocumentID(), 0, container, hint,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}
