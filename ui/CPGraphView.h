// The panes that show a chart model: the abstract chart view that chart windows, the
// legend and the chart commands go through, and CPGraphView, which draws bars, lines,
// areas, points and pies itself through the drawing environment.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "graphics/CPGraph.h"
#include "ui/CPPane.h"

#include <cstdint>

// 0 lines, 1 areas, 2 and 3 points (alone or joined: each view says which), 4 bars, 5 pies.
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

// A chart drawn by its own code: a value axis, a grid, a legend band and value labels
// for types 0 to 4, one pie per series for type 5; it finds the item under the mouse.
class CPGraphView : public CPAbstractGraphView, public CPCommandHandler, public CPListener {
public:
    CPGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                long height, long resizing);
    ~CPGraphView() override;

    void SetGraphicType(CPGraphicType type) override;
    CPGraphicType GetGraphicType() override { return itsGraphicType; }
    void SetColorMode(CPGraphicColor mode) override;
    CPGraphicColor GetColorMode() override { return itsColorMode; }
    void ShowGrid(bool show) override;
    bool GridVisible() override { return itsGridVisible; }
    void ShowLegend(bool show) override;
    bool LegendVisible() override { return itsLegendVisible; }
    void ShowValuesList(bool) override {}
    bool ValuesListVisible() override { return false; }
    void ShowItemValue(bool show) override;
    bool ItemValueVisible() override { return itsItemValueVisible; }
    void ShowValueAsPerCent(bool show) override;
    bool ValueAsPerCent() override { return itsValueAsPerCent; }
    void ShowGraphItem(short serie, short entry) override;
    void UnShowGraphItem() override;
    void OpenGraphItem(short serie, short entry) override;
    void SetGraphicSerieColor(CPGraphicEnv* env, short serie) override;
    void SetGraphicItemColor(CPGraphicEnv* env, short serie, short entry) override;

    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    virtual void UpdateDrawingData(Rect r);
    virtual void GetSecteurPosition(Rect r, short serie, Rect* out);
    virtual void RefreshGraphItem(short serie, short entry);
    virtual void DrawGraphItem(CPGraphicEnv* env, short serie, short entry, bool relief);
    virtual void DrawGraphPoint(CPGraphicEnv* env, short serie, short entry, double& value);
    virtual void DrawGraphValue(CPGraphicEnv* env, short serie, short entry, short h, short v, double& value);
    virtual void DrawGraph(CPGraphicEnv* env, Rect area, Rect update);
    virtual void DrawSecteurs(CPGraphicEnv* env, Rect area, Rect update);
    virtual bool FindGraphItem(Point where, short* serie, short* entry);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    void DrawContents(CPGraphicEnv* env, Rect area, Rect update) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    bool GetHelpTag(Point where, unsigned char* text, Rect* r, bool) override { return GetHelp(where, text, r); }
    // "Graphique", read as the item shown (its series, entry and value), else the series.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    short GetShownSerie() const { return itsShownSerie; }
    short GetShownEntry() const { return itsShownEntry; }

private:
    bool Drawn(CPGraphicEnv* env) const;
    short X(short entry) const;
    short Y(double value) const;
    void DrawAxis(CPGraphicEnv* env, bool color);
    void DrawEntryNames(CPGraphicEnv* env, bool color);
    void DrawSecteur(CPGraphicEnv* env, short serie, short entry, bool relief);
    Rect FrameWithoutLegend();

    CPGraphicType itsGraphicType = 4;
    CPGraphicColor itsColorMode = 1;
    bool itsLegendVisible = true;
    bool itsItemValueVisible = true;
    bool itsValueAsPerCent = false;
    bool itsRelief = true;
    short itsReliefOffset = 5;
    bool itsGridVisible = true;
    short itsShownSerie = 0;
    short itsShownEntry = 0;
    short itsPieMargin = 15;
    short itsPointSize = 8;
    // Drawing data, laid out anew for every drawing and hit test.
    Rect itsRect{};
    short itsLabelWidth = 0;
    short itsPlotWidth = 0;
    short itsEntryWidth = 0;
    short itsBarWidth = 0;
    short itsNamesHeight = 0;
    short itsPlotHeight = 0;
    bool itsNamesDownward = false;
    short itsZeroV = 0;
    short itsStepHeight = 0;
    short itsPieH = 0;
    short itsPieV = 0;
    short itsPieRadius = 0;
    double itsAxisMin = 0;
    double itsAxisMax = 0;
    short itsMinDigit = 0;
    short itsMaxDigit = 0;
    short itsExponent = 0;
    double itsScale = 1;
    // The colour pass in progress, for the items drawn inside it.
    bool itsColor = true;
};
