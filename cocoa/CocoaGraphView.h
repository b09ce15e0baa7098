// The live chart pane: it shows a chart model with one of the chart renderers, made anew
// from the model at every change of it, and answers the chart commands 910 to 925.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "graphics/CPGraph.h"
#include "ui/CPPane.h"

#include <cstdint>
#include <memory>
#include <vector>

class graphicBaseView;
class camembert;
class graphicElementsCharts;

// 0 lines, 1 areas, 2 points and lines, 3 points, 4 bars, 5 pies.
using CPGraphicType = uint8_t;
// 0 every entry in its automatic colour, 1 every item in its own colour.
using CPGraphicColor = uint8_t;

constexpr uint32_t kCPGraphViewBroadcast = CPFourCC("GRFV");
enum : uint32_t {
    kCPGraphViewTypeChanged = 1,   // data: the one-byte type
    kCPGraphViewColorChanged = 2,  // data: the one-byte mode
    kCPGraphViewItemShown = 3      // data: two int16_t, series then entry
};

enum : uint32_t {
    kCPCmdGraphLines = 910,
    kCPCmdGraphPie = 915,
    kCPCmdGraphGrid = 920,
    kCPCmdGraphLegend = 921,
    kCPCmdGraphValuesList = 922,
    kCPCmdGraphColorMode = 923,
    kCPCmdGraphItemValues = 924,
    kCPCmdGraphPerCent = 925
};

// The pane that shows a chart model, whatever draws it; chart windows, the legend and
// the chart commands go through it.
class CPAbstractGraphView : public CPView, public CPBroadcaster {
public:
    CPAbstractGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                        long height, long resizing);

    virtual void LoadGraph() {}
    virtual void SetGraphicType(CPGraphicType type) = 0;
    virtual CPGraphicType GetGraphicType() = 0;
    virtual void SetColorMode(CPGraphicColor mode) = 0;
    virtual CPGraphicColor GetColorMode() = 0;
    virtual void ShowGrid(bool show) = 0;
    virtual bool GridVisible() = 0;
    virtual void ShowLegend(bool show) = 0;
    virtual bool LegendVisible() = 0;
    virtual void ShowValuesList(bool show) = 0;
    virtual bool ValuesListVisible() = 0;
    virtual void ShowItemValue(bool show) = 0;
    virtual bool ItemValueVisible() = 0;
    virtual void ShowValueAsPerCent(bool show) = 0;
    virtual bool ValueAsPerCent() = 0;
    virtual void ShowGraphItem(short serie, short entry) = 0;
    virtual void UnShowGraphItem() = 0;
    virtual void OpenGraphItem(short serie, short entry) = 0;
    virtual RGBColor* GetGraphicSerieColor(CPGraphicEnv* env, short serie, RGBColor* color);
    virtual RGBColor* GetGraphicItemColor(CPGraphicEnv* env, short serie, short entry, RGBColor* color);
    virtual void SetGraphicSerieColor(CPGraphicEnv* env, short serie) = 0;
    virtual void SetGraphicItemColor(CPGraphicEnv* env, short serie, short entry) = 0;

    CPGraph* GetGraph() const { return fGraph; }

protected:
    CPGraph* fGraph;
};

class CocoaGraphView : public CPAbstractGraphView, public CPCommandHandler, public CPListener {
public:
    CocoaGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                   long height, long resizing);
    ~CocoaGraphView() override;

    void LoadGraph() override;
    void SetGraphicType(CPGraphicType type) override;
    CPGraphicType GetGraphicType() override { return itsGraphicType; }
    void SetColorMode(CPGraphicColor) override {}
    CPGraphicColor GetColorMode() override { return itsGraphicType == 5 ? 0 : 1; }
    void ShowGrid(bool) override {}
    bool GridVisible() override { return false; }
    void ShowLegend(bool) override {}
    bool LegendVisible() override { return true; }
    void ShowValuesList(bool) override {}
    bool ValuesListVisible() override { return true; }
    void ShowItemValue(bool show) override;
    bool ItemValueVisible() override;
    void ShowValueAsPerCent(bool show) override;
    bool ValueAsPerCent() override;
    void ShowGraphItem(short serie, short entry) override;
    void UnShowGraphItem() override;
    void OpenGraphItem(short serie, short entry) override;
    void SetGraphicSerieColor(CPGraphicEnv*, short) override {}
    void SetGraphicItemColor(CPGraphicEnv*, short, short) override {}

    // A click in this view's own renderer: show the flagged item, open it on a double click.
    virtual void HandleUserClick();

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The renderer now shown (a line or bar renderer, or the pie), null for none.
    graphicBaseView* ChartsView() const { return itsChartsView.get(); }
    camembert* PieView() const { return itsPieView.get(); }

private:
    void DropRenderer();
    size_t ElementCount() const;
    graphicElementsCharts* Element(size_t index) const;

    std::unique_ptr<graphicBaseView> itsChartsView;
    std::unique_ptr<camembert> itsPieView;
    // Renderers replaced during a click, kept until a reload outside it: a double click
    // that opens an item may change the model, and so reload, while the renderer that
    // took the click is still handling it.
    std::vector<std::unique_ptr<PlatformView>> fRetired;
    bool fInClick = false;
    CPGraphicType itsGraphicType = 4;
};
