#include "mainwindow/VUVMainWindowTableView.h"

#include "cocoa/CocoaTableViewController.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVModule.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"

#include <memory>

namespace {
void InstallSubViewMenu(VUVMainWindowDisplay& display, int32_t& subViewMenu, short menuID) {
    if (display.IsSubViewVisible() && subViewMenu <= 0) subViewMenu = VUVInsertSubViewMenu(menuID);
}

// A sub-display built while another waits in pending replaces it.
void SetPending(VUVMainWindowDisplay*& pending, VUVMainWindowDisplay* made) {
    delete pending;
    pending = made;
}
} // namespace

// ---- the cell viewer's windows

VUVDetail* VUVMainWindowCellViewer::OpenCell(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                             VUVDetailFilter* filter, uint32_t mainDevise, uint32_t devise,
                                             ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                             VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return nullptr;
    VUVDetail* detail = mControler ? new VUVLifeDependantDetail(*mControler, supervisor, parent, *filter, mainDevise,
                                                                devise, mode, positions, pageSetups, ownsFilter)
                                   : new VUVDetail(supervisor, parent, *filter, mainDevise, devise, mode, positions,
                                                   pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

VUVGraph* VUVMainWindowCellViewer::OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                                              CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title,
                                              VUVWindowPosSet& positions) {
    // A chart reads its table: without a controller of its own it closes with the table.
    CPLifeControler* controler = mControler ? mControler : dynamic_cast<CPLifeControler*>(&view);
    VUVGraph* graph = controler ? new VUVLifeDependantGraph(*controler, supervisor, view, kind, type, title, positions)
                                : new VUVGraph(supervisor, view, kind, type, title, positions);
    graph->IGraph(nullptr, nullptr);
    return graph;
}

// ---- the table view

VUVMainWindowTableView::VUVMainWindowTableView(VUVModule& module, CPTable& table, CPResourceSet& infosSet,
                                               short infosID, VUVWindowPosSet& positions,
                                               VUVPageSetupSet& pageSetups, CPTableTopLeft& corner,
                                               CPTableHeader& columnHeader, CPTableHeader& rowHeader,
                                               CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                               long width, long height, long resizing)
    : VUVTableView(module, table, infosSet, infosID, positions, pageSetups, corner, columnHeader, rowHeader, window,
                   parent, id, left, top, width, height, resizing) {}

VUVMainWindowTableView::VUVMainWindowTableView(VUVMainWindowCellViewer& viewer, VUVModule& module, CPTable& table,
                                               CPResourceSet& infosSet, short infosID,
                                               VUVWindowPosSet& positions, VUVPageSetupSet& pageSetups,
                                               CPTableTopLeft& corner, CPTableHeader& columnHeader,
                                               CPTableHeader& rowHeader, CPWindow* window, CPPane* parent,
                                               uint32_t id, long left, long top, long width, long height,
                                               long resizing)
    : VUVTableView(module, table, infosSet, infosID, positions, pageSetups, corner, columnHeader, rowHeader, window,
                   parent, id, left, top, width, height, resizing),
      mViewer(&viewer) {}

void VUVMainWindowTableView::ViewCell(CPCellViewer* cell, bool inWindow) {
    if (!mViewer) return VUVTableView::ViewCell(cell, inWindow);
    std::unique_ptr<CPCellViewer> owned(cell);
    auto* filter = dynamic_cast<VUVDetailFilter*>(cell);
    if (!filter) return;
    owned.release();
    VUVModule& module = GetModule();
    if (inWindow)
        mViewer->OpenCell(fSupervisor, VUVContainerModelObject(), filter, module.GetMainDeviseCode(),
                          module.GetDeviseCode(), kVUVTableDetailMode, &GetWindowPositions(), &GetPageSetups(), true);
    else
        mViewer->ViewCell(fSupervisor, VUVContainerModelObject(), filter, module.GetMainDeviseCode(),
                          module.GetDeviseCode(), kVUVTableDetailMode, &GetWindowPositions(), &GetPageSetups(), true);
}

void VUVMainWindowTableView::MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind,
                                       CPGraphicType type, unsigned char* name, bool inWindow) {
    if (!mViewer) return VUVTableView::MakeGraph(supervisor, kind, type, name, inWindow);
    if (inWindow) mViewer->OpenHeader(supervisor, *this, kind, type, name, GetWindowPositions());
    else mViewer->ViewHeader(supervisor, *this, kind, type, name, GetWindowPositions());
}

// ---- what the table displays do with their sub-view

namespace VUVTableSubView {

void ViewCell(VUVMainWindowDisplay& display, CPContainerView* container, VUVMainWindowDisplay*& pending,
              int32_t& subViewMenu, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
              VUVDetailFilter* filter, uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode,
              VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return;
    if (!container) {
        // Asked for outside the building of a sub-view: nowhere to show it.
        if (ownsFilter) delete filter;
        return;
    }
    SetPending(pending, new VUVMainWindowDetailSubDisplay(display.GetMainWindow(), display.GetDocumentID(), 0,
                                                          container, supervisor, parent, *filter, mainDevise, devise,
                                                          mode, positions, pageSetups, ownsFilter));
    InstallSubViewMenu(display, subViewMenu, kVUVDetailSubViewMenuID);
}

void ViewHeader(VUVMainWindowDisplay& display, CPContainerView* container, VUVMainWindowDisplay*& pending,
                int32_t& subViewMenu, CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) {
    if (!container) return;
    SetPending(pending, new VUVMainWindowGraphSubDisplay(display.GetMainWindow(), display.GetDocumentID(), 0,
                                                         container, supervisor, view, kind, type, title, positions));
    InstallSubViewMenu(display, subViewMenu, short(kVUVGraphMenuID));
}

VUVMainWindowDisplay* Make(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending, CPTableView* table,
                           short id, CPContainerView* container, const unsigned char* prompt) {
    if (id >= 1 && id <= 3) {
        if (table) table->DoCommand(kVUVViewCellCommand + uint32_t(id - 1));
        VUVMainWindowDisplay* made = pending;
        pending = nullptr;
        return made;
    }
    return new VUVMainWindowMessageSubDisplay(display.GetMainWindow(), display.GetDocumentID(), 0, container, prompt,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

void FollowSelection(VUVMainWindowDisplay& display, CPTableView* table) {
    CPTableSelection* selection = table ? table->GetSelection() : nullptr;
    if (selection && display.IsSubViewVisible() && selection->GetNbOfItems() > 0) {
        switch (selection->GetSelectionKind()) {
        case kCPCellsSelection: return display.SetSubView(1, true);
        case kCPColumnsSelection: return display.SetSubView(2, true);
        case kCPRowsSelection: return display.SetSubView(3, true);
        case kCPNoSelection: break;
        }
    }
    display.SetSubView(0, display.IsDisplayInited());
}

VUVDisplayState* GetState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id) {
    auto* state = new VUVTableDisplayState;
    if (display.GetSplitView()) display.SaveSplitLayout(settings, id);
    if (table) {
        state->tablePosition = table->GetScrollPosition();
        if (CPTableSelection* selection = table->GetSelection()) selection->SaveSelection(state->items, state->anchor);
    }
    return state;
}

void SetState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id,
              VUVDisplayState* state) {
    display.RestoreSplitLayout(settings, id);
    if (!table || !state) return;
    table->SetScrollPosition(state->tablePosition);
    if (auto* kept = dynamic_cast<VUVTableDisplayState*>(state))
        if (CPTableSelection* selection = table->GetSelection()) selection->LoadSelection(kept->items, kept->anchor);
}

void DefaultState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id) {
    display.RestoreSplitLayout(settings, id);
    if (CPTableSelection* selection = table ? table->GetSelection() : nullptr) selection->SelectAll();
}

void Focus(VUVMainWindow* window, VUVMainWindowTableView* table) {
    CPWindow* host = window ? window->GetWindow() : nullptr;
    if (host && table && host->GetCocoaWindow() && table->GetTableController())
        host->GetCocoaWindow()->MakeFirstResponder(table->GetTableController()->tableView());
}

} // namespace VUVTableSubView
