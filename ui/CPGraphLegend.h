// The companions of a chart view: the legend (a list of the entries of one series with
// their values and shares, in their colours, under a header that offers every series)
// and the chart table view, a grid that turns its selected rows or columns into charts.
#pragma once

#include "ui/CPGraphView.h"
#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPTableView.h"

class CPGraphLegendListView;
class CPPlateformWindowOwnerSupervisor;

class CPGraphLegendHeader : public CPListHeader {
public:
    explicit CPGraphLegendHeader(CPGraph& graph);
    CPGraphLegendListView* GetList() const { return fList; }
    void SetList(CPGraphLegendListView* list) { fList = list; }

private:
    CPGraphLegendListView* fList = nullptr;
};

class CPGraphLegendListView : public CPListWithHeaderView {
public:
    CPGraphLegendListView(CPGraph& graph, CPAbstractGraphView& view, CPGraphLegendHeader& header, CPWindow* window,
                          CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing);
    ~CPGraphLegendListView() override;
    void IGraphLegend();

    virtual void GetHeaderView() {}
    virtual void SetCurrentSerie(short serie);
    virtual short GetCurrentSerie() { return fCurrentSerie; }
    virtual short GetCurrentEntry();
    virtual void ShowGraphItem(short serie, short entry);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool ClickInLine(short line, Point where, bool doubleClick, short modifiers) override;
    // A line chosen from the keyboard shows its item in the chart too.
    void SelectionChanged() override;
    CPListHeader* GetHeader() override { return &fHeader; }
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;

private:
    // The model's entries and series changed: lines and header follow.
    void FollowGraph(uint32_t code);
    void ShowSerieName();

    CPGraph& fGraph;
    CPAbstractGraphView& fView;
    CPGraphLegendHeader& fHeader;
    short fCurrentSerie = 0;
    // Set while the legend follows the chart, which it then does not tell back.
    bool fFollowing = false;
    // The item the chart shows as far as the legend knows: a selection told twice
    // is shown once.
    short fShownSerie = 0, fShownEntry = 0;
};

// The titles above the legend; the right end opens the menu of series.
class CPGraphLegendListDisplayView : public CPListWithHeaderDisplayView {
public:
    CPGraphLegendListDisplayView(CPGraph& graph, CPAbstractGraphView& view, CPGraphLegendHeader& header,
                                 CPGraphLegendListView& list, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                                 long resizing = 12);
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    // The series chosen from the menu, 0 for none (a test answers it without a menu).
    virtual short ChooseSerie(Point where);

private:
    CPGraph& fGraph;
    CPAbstractGraphView& fView;
    CPGraphLegendListView& fList;
};

class CPGraphTableView;

// Who opens the chart window of a grid's selection: the application installs one
// (gUiHooks.graphWindowMaker, ui/CPUiHooks.h); with none, a grid makes no chart.
class CPGraphWindowMaker {
public:
    virtual ~CPGraphWindowMaker() = default;
    // true when a chart was opened.
    virtual bool MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view,
                           CPTableHeaderKind kind, CPGraphicType type, const unsigned char* name, bool flag) = 0;
};

class CPGraphTableView : public CPTableView {
public:
    CPGraphTableView(CPPlateformWindowOwnerSupervisor& supervisor, CPTable* table, CPTableTopLeft* corner,
                     CPTableHeader* columnHeader, CPTableHeader* rowHeader, CPWindow* window, CPPane* parent,
                     uint32_t id, long left, long top, long width, long height, long resizing);

    // "Graphique de <entry> (<window's title>)": the entry at that index of the header
    // of that kind.
    virtual unsigned char* GetGraphName(CPTableHeaderKind kind, short index, unsigned char* name);
    // Opens the chart window through the installed maker.
    virtual void MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind, CPGraphicType type,
                           unsigned char* name, bool flag);

    short AddMenuItems(CPTableHeaderView* header, short position, CPMenu& menu) override;
    void HandleMenuItem(CPTableHeaderView* header, short position, bool main, CPMenu& menu, short menuId,
                        short item) override;
    short ViewHeader(short kind, short position, bool flag) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    CPGraphicType GetGraphicType() const { return fGraphicType; }
    void AllowColumnGraphs(bool allowed) { fColumnGraphs = allowed; }
    void AllowRowGraphs(bool allowed) { fRowGraphs = allowed; }

protected:
    CPPlateformWindowOwnerSupervisor& fSupervisor;
    short fTableMenuItems = 0;
    CPGraphicType fGraphicType = 0;
    bool fColumnGraphs = true;
    bool fRowGraphs = true;
};
