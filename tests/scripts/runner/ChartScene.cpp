// A self-drawn chart of two series over four months beside its legend. Command-1 to
// command-6 switch the chart type (commands 910 to 915), command-L toggles the legend
// band (921), command-M adds a month to the model. A status view tells the type, the item
// shown, the legend's series, entry and lines, and the help text under the last click.
#include "Scenes.h"

#include "cocoa/CocoaListViewController.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPGraphLegend.h"
#include "ui/CPGraphView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

void Name(unsigned char* out, const std::string& s) {
    out[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), out + 1);
}

struct ChartScene;

class Status : public PlatformView {
public:
    explicit Status(ChartScene* scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    ChartScene* fScene;
};

// Remembers where the last click fell, for the help text under it.
class ChartView : public CPGraphView {
public:
    using CPGraphView::CPGraphView;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override {
        last = where;
        return CPGraphView::ClickInside(env, where, button, clicks, modifiers);
    }
    Point last{};
};

class Names : public CPListHeaderView {
public:
    Names(CPListHeader* header, CPWindow* w, CPPane* parent, CPListView* list)
        : CPListHeaderView(header, w, parent, 4, 0, 0, 185, 22, 0), fList(list) {}
    CPListView* GetListView() override { return fList; }

private:
    CPListView* fList;
};

struct ChartScene : ScriptScene {
    ChartScene() : graph(2), header(graph) {
        const char* months[] = {"Janvier", "F\x8Evrier", "Mars", "Avril"};
        const double values[2][4] = {{120, 80, -40, 200}, {60, 150, 90, 30}};
        const char* series[] = {"Loyer", "Courses"};
        RGBColor colour{};
        for (short s = 1; s <= 2; ++s) {
            unsigned char name[64];
            Name(name, series[s - 1]);
            graph.SetSerieName(s, name, s == 1 ? RGBColor{0x2000, 0x6000, 0xE000} : RGBColor{0xE000, 0x6000, 0x2000});
            for (short e = 1; e <= 4; ++e) graph.SetValue(s, e, values[s - 1][e - 1], *graph.GetSerieColor(s, &colour));
        }
        for (short e = 1; e <= 4; ++e) {
            unsigned char name[64];
            Name(name, months[e - 1]);
            graph.SetEntryName(e, name);
        }
        CPWindowPos pos{Rect{80, 80, 500, 720}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Graphique").data, kCPWindowClosable, &pos);
        view = std::make_unique<ChartView>(&graph, window, nullptr, 1, 0, 0, 440, 420, 0);
        view->GetCocoaView()->SetIdentifier("chart");
        list = std::make_unique<CPGraphLegendListView>(graph, *view, header, window, nullptr, 3, 440, 22, 200, 398, 0);
        list->GetListController()->tableView()->SetHeaderView(nullptr);
        list->GetListController()->tableView()->SetIdentifier("legend");
        titles = std::make_unique<CPGraphLegendListDisplayView>(graph, *view, header, *list, window, nullptr, 2,
                                                                Rect{0, 440, 22, 640});
        // The series' name over the legend, left of the display view's menu target.
        names = std::make_unique<Names>(&header, window, titles.get(), list.get());
        status = std::make_unique<Status>(this);
        view->GetCocoaView()->AddSubview(status.get());
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(view->GetCocoaView());
        PlatformWindowServer::Shared().SetKeyEquivalentHandler([this](const PlatformEvent& e) {
            if (e.ch >= '1' && e.ch <= '6')
                return view->DoCommand(uint32_t(909 + (e.ch - '0')));
            if (e.ch == 'l' || e.ch == 'L')
                return view->DoCommand(kCPCmdGraphLegend);
            if (e.ch == 'm' || e.ch == 'M') {
                unsigned char name[16];
                Name(name, "Mai");
                graph.SetEntryName(5, name);
                RGBColor colour{};
                graph.SetValue(1, 5, 100, *graph.GetSerieColor(1, &colour));
                graph.SetValue(2, 5, 100, *graph.GetSerieColor(2, &colour));
                return true;
            }
            return false;
        });
    }
    ~ChartScene() override {
        PlatformWindowServer::Shared().SetKeyEquivalentHandler(nullptr);
        status.reset();
        names.reset();
        titles.reset();
        list.reset();
        view.reset();
        delete window;
    }
    CPGraph graph;
    CPGraphLegendHeader header;
    CPWindow* window;
    std::unique_ptr<ChartView> view;
    std::unique_ptr<CPGraphLegendListView> list;
    std::unique_ptr<CPGraphLegendListDisplayView> titles;
    std::unique_ptr<Names> names;
    std::unique_ptr<Status> status;
};

std::string Status::DumpValue() const {
    ChartView& v = *fScene->view;
    CPGraphLegendListView& l = *fScene->list;
    unsigned char help[256] = {0};
    Rect r{};
    v.GetHelp(v.last, help, &r);
    unsigned char title[256] = {0};
    fScene->header.GetColumn(1, title);
    return "type=" + std::to_string(v.GetGraphicType()) + " shown=" + std::to_string(v.GetShownSerie()) + "," +
           std::to_string(v.GetShownEntry()) + " legend=" + std::to_string(v.LegendVisible()) +
           " serie=" + std::to_string(l.GetCurrentSerie()) + " [" +
           PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(title + 1), title[0])) + "] entry=" +
           std::to_string(l.GetCurrentEntry()) + " lines=" + std::to_string(l.GetNbOfLines()) + " help=" +
           PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(help + 1), help[0]));
}

SceneRegistration sChart("chart", [] { return std::make_unique<ChartScene>(); });

}  // namespace
