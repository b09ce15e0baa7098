#include "cocoa/CocoaGraphView.h"

#include "core/CocoaStrings.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "graphics/camembert.h"
#include "graphics/graphicChartsView.h"
#include "graphics/graphicClassicalView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

PlatformRGBA ChartColor(const RGBColor& c) {
    return {float(c.red) / 65536.0f, float(c.green) / 65536.0f, float(c.blue) / 65536.0f, 0.8f};
}

std::string Text(const unsigned char* p) {
    return stringWithPString(p);
}

// A series' share of its whole, in percent.
float Share(const double* sums, short k, double v) {
    return sums[k] == 0 ? 0.0f : float(std::fabs(v) * 100 / sums[k]);
}

// The titles and colours of the graph's one to three series, the last first.
template <class View>
void SetSeries(CPGraph& graph, short n, View& view) {
    auto name = [&](short k) {
        unsigned char text[256];
        text[0] = 0;
        return Text(graph.GetSerieName(k, text));
    };
    auto color = [&](short k) {
        RGBColor c{0, 0, 0};
        return ChartColor(*graph.GetSerieColor(k, &c));
    };
    for (short k = n; k >= 1; --k) {
        if (k == 3) view.setTitle3(name(3)), view.setColor3(color(3));
        if (k == 2) view.setTitle2(name(2)), view.setColor2(color(2));
        if (k == 1) view.setTitle(name(1)), view.setColor(color(1));
    }
}

// The bars' renderer of a chart type from 0 to 4: lines or bars, flat or in relief.
std::unique_ptr<graphicBaseView> MakeBarsView(CPGraphicType type, const PlatformFRect& frame) {
    if (type == 4) return std::make_unique<graphicChartsView>(frame);
    auto classical = std::make_unique<graphicClassicalView>(frame);
    switch (type) {
    case 0:
        classical->setGraphic2D(true);
        classical->setLine(true);
        break;
    case 1:
        classical->setGraphic3D(true);
        classical->setLine(false);
        break;
    case 2:
        classical->setGraphic2D(true);
        classical->setGraphic2D_Pointe(true);
        classical->setLine(true);
        break;
    default:
        classical->setGraphic2D(true);
        classical->setGraphic2D_Pointe(true);
        classical->setLine(false);
        break;
    }
    classical->setShadow(true);
    return classical;
}

// An element per entry, with a bar per series named after the entry (and the series'
// symbol when there are several).
void AddBars(CPGraph& graph, short n, short m, const double* sums, graphicBaseView& view) {
    for (short e = 1; e <= m; ++e) {
        unsigned char entry[256];
        const std::string entryName = Text(graph.GetEntryName(e, entry));
        std::string labels[4];
        double values[4] = {0, 0, 0, 0};
        PlatformRGBA colors[4];
        for (short k = 1; k <= n; ++k) {
            RGBColor c{0, 0, 0};
            graph.GetValue(k, e, &values[k], &c);
            colors[k] = ChartColor(c);
            labels[k] = entryName;
            unsigned char symbol[256] = {0};
            graph.GetSerieSymbol(k, symbol);
            if (n >= 2 && symbol[0] > 0) labels[k] += " (" + Text(symbol) + ")";
        }
        auto element = std::make_shared<graphicElementsCharts>();
        if (n == 1)
            element->createOneBarWithName(labels[1], float(values[1]), colors[1]);
        else if (n == 2)
            element->createTwoBarsWithName(labels[1], labels[2], float(values[1]), colors[1], float(values[2]),
                                           colors[2]);
        else
            element->createThreeBarsWithName(labels[1], labels[2], labels[3], float(values[1]), colors[1],
                                             float(values[2]), colors[2], float(values[3]), colors[3]);
        for (short k = 1; k <= n; ++k)
            element->setPourcentage(k, Share(sums, k, values[k]));
        element->setPrecision(0);
        view.addElement(element);
    }
}

// An element per entry, a portion per series in the entry's automatic colour; only when
// every series adds up to more than nothing.
void AddPortions(CPGraph& graph, short n, short m, const double* sums, camembert& pie) {
    for (short k = 1; k <= n; ++k)
        if (sums[k] <= 0) return;
    double C[4] = {0, 0, 0, 0};
    for (short e = 1; e <= m; ++e) {
        unsigned char entry[256];
        const std::string entryName = Text(graph.GetEntryName(e, entry));
        RGBColor automatic{0, 0, 0};
        CPImpGetAutomaticColor(e, &automatic);
        const PlatformRGBA color = ChartColor(automatic);
        double v[4] = {0, 0, 0, 0};
        float t0[4], t1[4];
        for (short k = 1; k <= n; ++k) {
            graph.GetValue(k, e, &v[k]);
            v[k] = std::fabs(v[k]);
            t0[k] = float(C[k] * kTwoPi / sums[k]);
            t1[k] = float((C[k] + v[k]) * kTwoPi / sums[k]);
            C[k] += v[k];
        }
        auto element = std::make_shared<graphicElementsCamemberts>();
        if (n == 1)
            element->createOnePortionOfCamembertWithName(entryName, float(v[1]), color, t0[1], t1[1], 0, 0, 0);
        else if (n == 2)
            element->createTwoPortionOfCamembertWithName(entryName, entryName, float(v[1]), float(v[2]), t0[1], t1[1],
                                                         t0[2], t1[2], color);
        else
            element->createThreePortionOfCamembertWithName(entryName, entryName, entryName, float(v[1]), float(v[2]),
                                                           float(v[3]), t0[1], t1[1], t0[2], t1[2], t0[3], t1[3],
                                                           color);
        for (short k = 1; k <= n; ++k)
            element->setPourcentage(k, Share(sums, k, v[k]));
        element->setPrecision(0);
        pie.addElement(element);
    }
}

}  // namespace

CocoaGraphView::CocoaGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                               long width, long height, long resizing)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, resizing) {
    if (fGraph)
        fGraph->AddListener(this, true);
}

CocoaGraphView::~CocoaGraphView() {
    DropRenderer();
}

void CocoaGraphView::DropRenderer() {
    if (itsChartsView)
        itsChartsView->RemoveFromSuperview();
    if (itsPieView)
        itsPieView->RemoveFromSuperview();
    if (fInClick) {
        if (itsChartsView)
            fRetired.push_back(std::move(itsChartsView));
        if (itsPieView)
            fRetired.push_back(std::move(itsPieView));
    } else {
        fRetired.clear();
    }
    itsChartsView.reset();
    itsPieView.reset();
}

void CocoaGraphView::LoadGraph() {
    PlatformView* host = GetCocoaView();
    DropRenderer();
    if (!host || !fGraph)
        return;
    const PlatformFRect frame{{0, 0}, host->Frame().size};
    const short n = fGraph->GetNbOfSeries();
    const short m = fGraph->GetNbOfEntries();
    gGraphicLayout.margin_left = gGraphicLayout.margin_right = gGraphicLayout.margin_bottom =
        gGraphicLayout.margin_top = 100;
    double sums[4] = {0, 0, 0, 0};
    for (short k = 1; k <= 3 && k <= n; ++k)
        sums[k] = fGraph->GetSerieSum(k, true);
    const bool drawn = n >= 1 && n <= 3;
    // The renderer's own click reaches this view only: charts open elsewhere keep theirs.
    auto onClick = [this](const std::string&) { HandleUserClick(); };

    if (itsGraphicType <= 4) {
        std::unique_ptr<graphicBaseView> view = MakeBarsView(itsGraphicType, frame);
        host->AddSubview(view.get());
        view->SetAutoresizingMask(18);
        view->resetGraph();
        view->setFont("Lucida Grande");
        view->setProfondeur(50);
        view->setDecrochage(20);
        view->setMatchHandler(onClick);
        if (drawn) {
            SetSeries(*fGraph, n, *view);
            AddBars(*fGraph, n, m, sums, *view);
        }
        itsChartsView = std::move(view);
    } else if (itsGraphicType == 5) {
        auto pie = std::make_unique<camembert>(frame);
        host->AddSubview(pie.get());
        pie->SetAutoresizingMask(18);
        pie->resetGraph();
        pie->setMatchHandler(onClick);
        if (drawn) {
            SetSeries(*fGraph, n, *pie);
            AddPortions(*fGraph, n, m, sums, *pie);
        }
        itsPieView = std::move(pie);
    }
}

void CocoaGraphView::SetGraphicType(CPGraphicType type) {
    itsGraphicType = type;
    LoadGraph();
    uint8_t data = type;
    BroadcastMessage(kCPGraphViewBroadcast, kCPGraphViewTypeChanged, &data);
}

void CocoaGraphView::ShowItemValue(bool show) {
    if (itsChartsView)
        itsChartsView->setDisplayValues(show);
    else if (itsPieView)
        itsPieView->setDisplayValues(show);
}

bool CocoaGraphView::ItemValueVisible() {
    return itsChartsView ? itsChartsView->displayValues() : itsPieView ? itsPieView->displayValues() : false;
}

void CocoaGraphView::ShowValueAsPerCent(bool show) {
    if (itsChartsView)
        itsChartsView->setPourcentages(show);
    else if (itsPieView)
        itsPieView->setPourcentages(show);
}

bool CocoaGraphView::ValueAsPerCent() {
    return itsChartsView ? itsChartsView->pourcentages() : itsPieView ? itsPieView->pourcentages() : false;
}

size_t CocoaGraphView::ElementCount() const {
    return itsChartsView ? itsChartsView->elements().size() : itsPieView ? itsPieView->elements().size() : 0;
}

graphicElementsCharts* CocoaGraphView::Element(size_t index) const {
    if (index >= ElementCount())
        return nullptr;
    if (itsChartsView)
        return itsChartsView->elements()[index].get();
    return itsPieView->elements()[index].get();
}

void CocoaGraphView::ShowGraphItem(short serie, short entry) {
    if (entry < 1 || size_t(entry) > ElementCount())
        return;
    if (itsChartsView)
        itsChartsView->selectElement(Element(size_t(entry - 1)), serie);
    else
        itsPieView->selectElement(Element(size_t(entry - 1)), serie);
    int16_t data[2] = {serie, entry};
    BroadcastMessage(kCPGraphViewBroadcast, kCPGraphViewItemShown, data);
}

void CocoaGraphView::UnShowGraphItem() {
    if (itsChartsView)
        itsChartsView->selectElement(nullptr, 0);
    else if (itsPieView)
        itsPieView->selectElement(nullptr, 0);
}

void CocoaGraphView::SetGraphicSerieColor(CPGraphicEnv* env, short serie) {
    if (!env || serie < 1)
        return;
    RGBColor c = kCPBlackColor;
    env->SetForeColor(*GetGraphicSerieColor(env, serie, &c));
}

void CocoaGraphView::SetGraphicItemColor(CPGraphicEnv* env, short serie, short entry) {
    if (!env)
        return;
    RGBColor c = kCPBlackColor;
    env->SetForeColor(*GetGraphicItemColor(env, serie, entry, &c));
}

void CocoaGraphView::OpenGraphItem(short serie, short entry) {
    if (fGraph)
        fGraph->OpenGraphItem(serie, entry);
}

void CocoaGraphView::HandleUserClick() {
    for (size_t i = 0; i < ElementCount(); ++i) {
        graphicElementsCharts* e = Element(i);
        const short serie = e->select(1) ? 1 : e->select(2) ? 2 : e->select(3) ? 3 : 0;
        if (!serie)
            continue;
        const short entry = short(i + 1);
        const int32_t clicks = e->nbOfClicks();
        const bool wasInClick = fInClick;
        fInClick = true;
        ShowGraphItem(serie, entry);
        if (clicks == 2)
            OpenGraphItem(serie, entry);
        fInClick = wasInClick;
        return;
    }
}

void CocoaGraphView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender == fGraph && broadcastClass == kCPGraphBroadcast && code >= 1 && code <= 6)
        LoadGraph();
}

bool CocoaGraphView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    bool on = true, check = false;
    if (command >= kCPCmdGraphLines && command <= kCPCmdGraphPie)
        check = itsGraphicType == command - kCPCmdGraphLines;
    else if (command == kCPCmdGraphGrid)
        check = GridVisible();
    else if (command == kCPCmdGraphLegend)
        check = LegendVisible();
    else if (command == kCPCmdGraphValuesList)
        check = ValuesListVisible();
    else if (command == kCPCmdGraphColorMode)
        check = GetColorMode() == 0;
    else if (command == kCPCmdGraphItemValues)
        check = ItemValueVisible();
    else if (command == kCPCmdGraphPerCent)
        on = ItemValueVisible(), check = ValueAsPerCent();
    else
        return false;
    if (enabled)
        *enabled = on;
    if (checked)
        *checked = check;
    return true;
}

bool CocoaGraphView::DoCommand(uint32_t command) {
    if (command >= kCPCmdGraphLines && command <= kCPCmdGraphPie)
        SetGraphicType(CPGraphicType(command - kCPCmdGraphLines));
    else if (command == kCPCmdGraphGrid)
        ShowGrid(!GridVisible());
    else if (command == kCPCmdGraphLegend)
        ShowLegend(!LegendVisible());
    else if (command == kCPCmdGraphValuesList)
        ShowValuesList(!ValuesListVisible());
    else if (command == kCPCmdGraphColorMode)
        SetColorMode(GetColorMode() != 1 ? 1 : 0);
    else if (command == kCPCmdGraphItemValues)
        ShowItemValue(!ItemValueVisible());
    else if (command == kCPCmdGraphPerCent)
        ShowValueAsPerCent(!ValueAsPerCent());
    else
        return false;
    return true;
}

void CocoaGraphView::PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, Rect r) {
    auto* quartz = dynamic_cast<CPQuartzGraphicEnv*>(env);
    PlatformView* renderer = itsChartsView ? static_cast<PlatformView*>(itsChartsView.get()) : itsPieView.get();
    if (!quartz || !renderer || !quartz->GetContext())
        return;
    PlatformCGContext& context = *static_cast<PlatformCGContext*>(quartz->GetContext());
    const PlatformFRect bounds = renderer->Bounds();
    const float w = float(r.right - r.left), h = float(r.bottom - r.top);
    if (bounds.IsEmpty() || w <= 0 || h <= 0)
        return;
    const float top = quartz->QDVPosToCGYPos(r.top), bottom = quartz->QDVPosToCGYPos(r.bottom);
    const float scale = std::min(w / bounds.size.width, h / bounds.size.height);
    const float height = bounds.size.height * scale;
    context.SaveGState();
    // The renderers draw y up from the bottom left of their bounds; the chart goes at
    // the top of the page.
    if (top < bottom) {
        context.TranslateCTM(float(r.left), top + height);
        context.ScaleCTM(1, -1);
    } else {
        context.TranslateCTM(float(r.left), top - height);
    }
    context.ClipToRect({{0, 0}, {bounds.size.width * scale, height}});
    context.ScaleCTM(scale, scale);
    renderer->Draw(context, bounds);
    context.RestoreGState();
}
