// The chart window: the selected rows or columns of a module's table drawn as a chart,
// with the legend of one series beside it. It lives in a window of its own (id 1004)
// or in a pane it is given (a display of the main window), prints on one page with
// the standard header and footer, and keeps one set of chart settings per group.
#pragma once

#include "cocoa/CocoaGraphView.h"
#include "core/CPString.h"
#include "ui/CPGraphLegend.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/CPSplitView.h"
#include "ui/CPTableGraph.h"

#include <cstdint>

class CPContainerView;
class VUVGraph;
class VUVWindowPosSet;
struct VUVGraphViewPrefs;

enum : uint32_t { kVUVGraphMenuID = 133 };
// The panes of a chart, by their ids in the pane tree.
enum : uint32_t {
    kVUVGraphSplitID = 1,
    kVUVGraphViewID = 2,
    kVUVGraphLegendContainerID = 3,
    kVUVGraphLegendListID = 4,
    kVUVGraphLegendDisplayID = 5,
};
// The width the legend side keeps, the divider's pixel aside.
constexpr short kVUVGraphLegendWidth = 219;

// The live chart over the window's model; it tells the chart it is its view.
class VUVGraphView : public CocoaGraphView {
public:
    VUVGraphView(VUVGraph& graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                 long height, long resizing);
    ~VUVGraphView() override;
    VUVGraph& GetGraphWindow() { return fGraph; }

private:
    VUVGraph& fGraph;
};

// The legend's single column: names are shown whole.
class VUVGraphLegendHeader : public CPGraphLegendHeader {
public:
    explicit VUVGraphLegendHeader(CPGraph& graph) : CPGraphLegendHeader(graph) { SetAutoTruncateNames(false); }
};

class VUVGraphLegendListView : public CPGraphLegendListView {
public:
    VUVGraphLegendListView(VUVGraph& graph, CPAbstractGraphView& view, CPWindow* window, CPPane* parent, uint32_t id,
                           long left, long top, long width, long height, long resizing);
    ~VUVGraphLegendListView() override;

private:
    VUVGraph& fGraph;
};

class VUVGraphLegendDisplayView : public CPGraphLegendListDisplayView {
public:
    VUVGraphLegendDisplayView(VUVGraph& graph, CPAbstractGraphView& view, CPGraphLegendListView& list,
                              CPWindow* window, CPPane* parent, uint32_t id, Rect frame, long resizing);
    ~VUVGraphLegendDisplayView() override;

private:
    VUVGraph& fGraph;
};

// Side by side, chart then legend: a change of width goes to the chart alone.
class VUVGraphSplitView : public CPSplitView {
public:
    VUVGraphSplitView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                      long resizing);
    void SizeChanged(short width, short height) override;

private:
    short fLastWidth;
};

class VUVGraph : public CPPrintableWindowOwner, public CPLifeControler, public CPTableGraph {
public:
    // The series follow the table view's selection as it is now; the header kind and
    // the chart type are not used: the type comes from the group's chart settings.
    VUVGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
             CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions);
    ~VUVGraph() override;

    // Builds the panes in the parent pane of the window given, or in a window of its own
    // (both null) that it shows, names and kills when it goes.
    virtual void IGraph(CPWindow* window, CPPane* parent);
    // The group's chart settings, or the defaults without a group.
    virtual void LoadPreferences();
    // Into the open group only.
    virtual void SavePreferences();
    virtual void ShowValuesList(bool show);
    virtual bool ValuesListVisible() { return fValuesListVisible; }
    // Menu 133, the chart menu, while the chart is in front.
    void InstallMenus() override;
    void CleanUpMenus() override;
    CPPrintPreview* MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) override;

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) override;
    void PrintingDone(CPPrintDoc& doc) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    std::string JobTitle() override;

    VUVGraphLegendHeader* GetLegendHeader() { return fLegendHeader.get(); }
    VUVGraphView* GetGraphView() const { return fGraphView; }
    VUVGraphLegendListView* GetLegendList() const { return fLegendList; }
    VUVGraphLegendDisplayView* GetLegendDisplay() const { return fLegendDisplay; }
    VUVGraphSplitView* GetSplitView() const { return fSplitView; }
    CPContainerView* GetLegendContainer() const { return fLegendContainer; }
    const unsigned char* GetTitle() const { return fTitle; }
    bool HasOwnWindow() const { return fOwnWindow; }
    int32_t GetMenu() const { return fMenu; }

    // The views tell the chart they go.
    void SetGraphView(VUVGraphView* view) { fGraphView = view; }
    void SetLegendList(VUVGraphLegendListView* list) { fLegendList = list; }
    void SetLegendDisplay(VUVGraphLegendDisplayView* display) { fLegendDisplay = display; }

protected:
    // The chart's panes leave their parents and go; a chart shown in a pane it was
    // given calls it before that pane goes.
    void DeletePanes();

private:
    void ApplyPreferences(const VUVGraphViewPrefs& prefs);
    void AddToolbar(CPWindow& window);
    void SelectTypeSegment();

    Str255 fTitle = {};
    VUVWindowPosSet& fPositions;
    bool fValuesListVisible = true;
    bool fOwnWindow = true;
    VUVGraphView* fGraphView = nullptr;
    std::unique_ptr<VUVGraphLegendHeader> fLegendHeader;
    CPContainerView* fLegendContainer = nullptr;
    VUVGraphLegendListView* fLegendList = nullptr;
    VUVGraphLegendDisplayView* fLegendDisplay = nullptr;
    VUVGraphSplitView* fSplitView = nullptr;
    int32_t fMenu = 0;
};

// Opens the chart of a grid's selection in a window of its own: the application
// installs one, with the open group's window positions.
class VUVGraphMaker : public CPGraphWindowMaker {
public:
    // positions: where the windows keep their places; null asks the open group.
    explicit VUVGraphMaker(VUVWindowPosSet* positions = nullptr) : fPositions(positions) {}
    bool MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view, CPTableHeaderKind kind,
                   CPGraphicType type, const unsigned char* name, bool flag) override;

protected:
    // The chart to build; its window owns it once built.
    virtual VUVGraph* NewGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view,
                               CPTableHeaderKind kind, CPGraphicType type, const unsigned char* name,
                               VUVWindowPosSet& positions);

private:
    VUVWindowPosSet* fPositions;
};
