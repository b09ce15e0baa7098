// The live chart pane: it shows a chart model with one of the chart renderers, made anew
// from the model at every change of it, and answers the chart commands 910 to 925.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "graphics/CPGraph.h"
#include "ui/CPGraphView.h"
#include "ui/CPPane.h"

#include <cstdint>
#include <memory>
#include <vector>

class graphicBaseView;
class camembert;
class graphicElementsCharts;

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
    // The environment's foreground becomes the series' colour, or the item's as the
    // renderer paints it (its entry's automatic colour in a pie): a legend beside the
    // chart writes each line in the colour of its bar, point or portion.
    void SetGraphicSerieColor(CPGraphicEnv* env, short serie) override;
    void SetGraphicItemColor(CPGraphicEnv* env, short serie, short entry) override;

    // A click in this view's own renderer: show the flagged item, open it on a double click.
    virtual void HandleUserClick();

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The renderer drawn on the page, scaled to fit it whole.
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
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
