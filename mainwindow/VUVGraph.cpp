#include "mainwindow/VUVGraph.h"

#include "app/VUV3Container.h"
#include "cocoa/CocoaListViewController.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindow.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPrintPreview.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr long kFollowParent = 48, kStayTopLeft = 12, kFillParent = -1;
constexpr long kWindowAttributes = 14;  // resizable, closable, zoomable
constexpr short kMinWidth = 1000, kMinHeight = 500;
constexpr short kDisplaySize = 16;
constexpr short kKindsWidth = 480;
constexpr int32_t kMenuBefore = 3;

enum : short {
    kToolbarStrings = 360,
    kKindsLabelIndex = 74,
    kFirstKindIndex = 75,
    kPrintIndex = 81,
    kPreviewIndex = 82,
};
enum : short { kKindsItem = 1, kPrintItem = 2, kPreviewItem = 3 };
constexpr CPGraphicType kGraphTypes = 6;

VUVWindowPosSet* GroupPositions() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()) : nullptr;
}

} // namespace

// ---- the views

VUVGraphView::VUVGraphView(VUVGraph& graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing)
    : CocoaGraphView(&graph, window, parent, id, left, top, width, height, resizing), fGraph(graph) {
    fGraph.SetGraphView(this);
}

VUVGraphView::~VUVGraphView() {
    if (fGraph.GetGraphView() == this) fGraph.SetGraphView(nullptr);
}

VUVGraphLegendListView::VUVGraphLegendListView(VUVGraph& graph, CPAbstractGraphView& view, CPWindow* window,
                                               CPPane* parent, uint32_t id, long left, long top, long width,
                                               long height, long resizing)
    : CPGraphLegendListView(graph, view, *graph.GetLegendHeader(), window, parent, id, left, top, width, height,
                            resizing),
      fGraph(graph) {
    fGraph.SetLegendList(this);
}

VUVGraphLegendListView::~VUVGraphLegendListView() {
    if (fGraph.GetLegendList() == this) fGraph.SetLegendList(nullptr);
}

VUVGraphLegendDisplayView::VUVGraphLegendDisplayView(VUVGraph& graph, CPAbstractGraphView& view,
                                                     CPGraphLegendListView& list, CPWindow* window, CPPane* parent,
                                                     uint32_t id, Rect frame, long resizing)
    : CPGraphLegendListDisplayView(graph, view, *graph.GetLegendHeader(), list, window, parent, id, frame, resizing),
      fGraph(graph) {
    fGraph.SetLegendDisplay(this);
}

VUVGraphLegendDisplayView::~VUVGraphLegendDisplayView() {
    if (fGraph.GetLegendDisplay() == this) fGraph.SetLegendDisplay(nullptr);
}

VUVGraphSplitView::VUVGraphSplitView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing)
    : CPSplitView(window, parent, id, left, top, width, height, resizing, false), fLastWidth(GetWidth()) {}

void VUVGraphSplitView::SizeChanged(short width, short height) {
    // The legend keeps its width: the divider follows the change.
    if (width != fLastWidth && GetPosition(1) >= 0) SetPosition(1, short(GetPosition(1) + width - fLastWidth));
    fLastWidth = width;
    CPSplitView::SizeChanged(width, height);
}

// ---- the chart

VUVGraph::VUVGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind,
                   CPGraphicType, const unsigned char* title, VUVWindowPosSet& positions)
    : CPPrintableWindowOwner(supervisor), CPTableGraph(view), fPositions(positions),
      fLegendHeader(std::make_unique<VUVGraphLegendHeader>(*this)) {
    if (title) CPStrCopy(title, fTitle);
}

VUVGraph::~VUVGraph() {
    SavePreferences();
    // Its window hears no more of it: a preview going from in front of the window below
    // makes the window the front one again, and the chart must not put its menu back.
    if (CPWindow* window = GetWindow(); window && window->GetWindowOwner() == this) window->SetWindowOwner(nullptr);
    // Its menu leaves the bar with it, also when it goes while in front.
    CleanUpMenus();
    // Previews of the chart go first: they print from it.
    DeleteAllDependants();
    DeletePanes();
    // A window of its own is killed by the window owner's destructor.
}

void VUVGraph::DeletePanes() {
    if (fGraphView) fGraphView->RemoveListener(this);
    // Children before the panes that hold them; each view clears its pointer as it goes.
    auto drop = [](CPPane* pane) {
        if (!pane) return;
        pane->DetachFromParent();
        delete pane;
    };
    drop(fLegendDisplay);
    drop(fLegendList);
    drop(fLegendContainer);
    fLegendContainer = nullptr;
    drop(fGraphView);
    drop(fSplitView);
    fSplitView = nullptr;
}

void VUVGraph::IGraph(CPWindow* window, CPPane* parent) {
    CPWindow* shown = window;
    if (!shown) {
        const unsigned char empty[1] = {0};
        auto* own = new VUVWindow(fPositions, kVUVChartWindowID, this, kCPDocumentWindow, empty, kWindowAttributes,
                                  nullptr);
        own->SetMinimumSize(kMinWidth, kMinHeight);
        SetWindow(own);
        KillWindowOnDelete(true);
        AddToolbar(*own);
        shown = own;
        parent = nullptr;
    }
    fSplitView = new VUVGraphSplitView(shown, parent, kVUVGraphSplitID, 0, 0, kFillParent, kFillParent, kFollowParent);
    const short width = fSplitView->GetWidth();
    fGraphView = new VUVGraphView(*this, shown, fSplitView, kVUVGraphViewID, 0, 0, width - (kVUVGraphLegendWidth + 1),
                                  kFillParent, kFollowParent);
    fGraphView->AddListener(this, true);
    fLegendContainer = new CPContainerView(shown, fSplitView, kVUVGraphLegendContainerID, width - kVUVGraphLegendWidth,
                                           0, kVUVGraphLegendWidth, kFillParent, kFollowParent);
    new VUVGraphLegendListView(*this, *fGraphView, shown, fLegendContainer, kVUVGraphLegendListID, 0, 0, kFillParent,
                               kFillParent, kFollowParent);
    new VUVGraphLegendDisplayView(*this, *fGraphView, *fLegendList, shown, fLegendContainer,
                                  kVUVGraphLegendDisplayID, Rect{0, 0, kDisplaySize, kDisplaySize}, kStayTopLeft);
    LoadPreferences();
    if (window) {
        fOwnWindow = false;
        return;
    }
    shown->SetName(fTitle);
    shown->LoadPosition();
    shown->Show();
    // The arrow keys walk the legend's lines, and the chart shows each.
    if (PlatformWindow* platform = shown->GetCocoaWindow())
        platform->MakeFirstResponder(fLegendList->GetListController()->tableView());
}

void VUVGraph::AddToolbar(CPWindow& window) {
    window.EnableToolbar(CPString("Graphique"));
    window.AddToolbarSegmentedControl(kKindsItem, CPString(kToolbarStrings, kKindsLabelIndex), nullptr, kGraphTypes, 1,
                                      kKindsWidth, true);
    for (CPGraphicType type = 0; type < kGraphTypes; ++type)
        window.AddLabelToSegmentedControl(kKindsItem, CPString(kToolbarStrings, short(kFirstKindIndex + type)),
                                          kCPCmdGraphLines + type);
    window.AddToolbarSpace(true);
    const CPString print(kToolbarStrings, kPrintIndex);
    window.AddToolbarButton(kPrintItem, print, print, CPString("print.tiff"), kCPPrintCommand, true);
    const CPString preview(kToolbarStrings, kPreviewIndex);
    window.AddToolbarButton(kPreviewItem, preview, preview, CPString("print_preview.tiff"), kCPPrintPreviewCommand,
                            true);
    window.SetToolbar();
}

void VUVGraph::SelectTypeSegment() {
    CPWindow* window = fOwnWindow ? GetWindow() : nullptr;
    if (window && fGraphView) window->SelectSegmentedControlSegment(kKindsItem, short(fGraphView->GetGraphicType() + 1));
}

void VUVGraph::ApplyPreferences(const VUVGraphViewPrefs& prefs) {
    if (!fGraphView) return;
    fGraphView->SetGraphicType(prefs.type);
    fGraphView->SetColorMode(prefs.color);
    fGraphView->ShowGrid(prefs.showGrid != 0);
    fGraphView->ShowLegend(prefs.showLegend != 0);
    fGraphView->ShowItemValue(prefs.showValue != 0);
    fGraphView->ShowValueAsPerCent(prefs.showPerCent != 0);
    fGraphView->LoadGraph();
    // The renderer just made starts with its own flags: they are given again.
    fGraphView->ShowItemValue(prefs.showValue != 0);
    fGraphView->ShowValueAsPerCent(prefs.showPerCent != 0);
    ShowValuesList(prefs.showValues != 0);
}

void VUVGraph::LoadPreferences() {
    VUVGraphViewPrefs prefs;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetPrefs(&prefs);
    ApplyPreferences(prefs);
}

void VUVGraph::SavePreferences() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!fGraphView || !group) return;
    VUVGraphViewPrefs prefs;
    group->GetPrefs(&prefs);
    prefs.type = fGraphView->GetGraphicType();
    prefs.color = fGraphView->GetColorMode();
    prefs.showGrid = fGraphView->GridVisible() ? 1 : 0;
    prefs.showLegend = fGraphView->LegendVisible() ? 1 : 0;
    prefs.showValues = ValuesListVisible() ? 1 : 0;
    prefs.showValue = fGraphView->ItemValueVisible() ? 1 : 0;
    prefs.showPerCent = fGraphView->ValueAsPerCent() ? 1 : 0;
    group->SetPrefs(prefs);
}

void VUVGraph::ShowValuesList(bool show) {
    if (show == fValuesListVisible || !fSplitView) {
        fValuesListVisible = show;
        return;
    }
    fValuesListVisible = show;
    // The legend side folds away and the chart takes the whole width, or the other way.
    if (show) {
        if (fLegendList) fLegendList->Show();
        if (fLegendDisplay) fLegendDisplay->Hide();
        fSplitView->UncollapseSubView(2, false);
    } else {
        if (fLegendList) fLegendList->Hide();
        if (fLegendDisplay) fLegendDisplay->Hide();
        fSplitView->CollapseSubView(2, false);
    }
}

void VUVGraph::InstallMenus() {
    CPPrintableWindowOwner::InstallMenus();
    if (fMenu > 0) return;
    CPMenuBar bar;
    const int32_t menu = bar.InsertMenu(short(kVUVGraphMenuID), int32_t(kVUVGraphMenuID), kMenuBefore);
    fMenu = menu > 0 ? menu : 0;
}

void VUVGraph::CleanUpMenus() {
    if (fMenu > 0) {
        CPMenuBar bar;
        bar.RemoveMenu(fMenu);
        fMenu = 0;
    }
    CPPrintableWindowOwner::CleanUpMenus();
}

CPPrintPreview* VUVGraph::MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) {
    VUVWindowPosSet* positions = GroupPositions();
    return new VUVPrintPreview(GetSupervisor(), *this, &printable, format, CPString(fTitle),
                               positions ? *positions : fPositions);
}

void VUVGraph::Paginate(Rect, short* across, short* down, bool* acrossFirst) {
    if (across) *across = 1;
    if (down) *down = 1;
    if (acrossFirst) *acrossFirst = false;
}

void VUVGraph::PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) {
    CPPrintableWindowOwner::PreparePrinting(doc, page);
    if (fGraphView) fGraphView->PreparePrinting(doc, page);
}

void VUVGraph::PrintingDone(CPPrintDoc& doc) {
    CPPrintableWindowOwner::PrintingDone(doc);
    if (fGraphView) fGraphView->PrintingDone(doc);
}

void VUVGraph::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    Rect header, footer;
    VUVGetDefaultHeaderRect(r, &header);
    VUVGetDefaultFooterRect(r, &footer);
    if (fGraphView) fGraphView->PrintContents(doc, page, env, VUVGetDefaultContentRect(r));
    VUVPrintDefaultHeader(doc, page, env, header, fTitle, nullptr);
    VUVPrintDefaultFooter(doc, page, env, footer);
}

bool VUVGraph::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (checked) *checked = false;
    if (command == kVUVHelpCommand) {
        auto* app = dynamic_cast<VUV3Container*>(gContainer);
        if (enabled) *enabled = app && app->HelpAvailable(kVUVChartWindowID);
        if (checked) *checked = false;
        return true;
    }
    if (fGraphView && fGraphView->GetCommandState(command, enabled, checked)) return true;
    return CPPrintableWindowOwner::GetCommandState(command, enabled, checked);
}

bool VUVGraph::DoCommand(uint32_t command) {
    if (command == kVUVHelpCommand) {
        if (auto* app = dynamic_cast<VUV3Container*>(gContainer)) app->DisplayHelp(kVUVChartWindowID);
        return true;
    }
    if (fGraphView && fGraphView->DoCommand(command)) return true;
    // Closing may delete the chart: nothing after this.
    return CPPrintableWindowOwner::DoCommand(command);
}

void VUVGraph::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (fGraphView && sender == static_cast<CPBroadcaster*>(fGraphView) && broadcastClass == kCPGraphViewBroadcast) {
        if (code == kCPGraphViewTypeChanged) SelectTypeSegment();
        return;
    }
    CPTableGraph::ListenTo(sender, broadcastClass, code, data);
}

std::string VUVGraph::JobTitle() {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(fTitle + 1), fTitle[0]));
}

// ---- opening charts from grids

bool VUVGraphMaker::MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view,
                              CPTableHeaderKind kind, CPGraphicType type, const unsigned char* name, bool) {
    VUVWindowPosSet* positions = fPositions ? fPositions : GroupPositions();
    if (!positions) return false;
    NewGraph(supervisor, view, kind, type, name, *positions)->IGraph(nullptr, nullptr);
    return true;
}

VUVGraph* VUVGraphMaker::NewGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view,
                                  CPTableHeaderKind kind, CPGraphicType type, const unsigned char* name,
                                  VUVWindowPosSet& positions) {
    return new VUVGraph(supervisor, view, kind, type, name, positions);
}
