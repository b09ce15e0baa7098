#include "ui/CPGraphLegend.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPMenu.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPUiHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kLegendColumnStyle = 256;
constexpr short kChartMenuItem = 13;
constexpr short kChartNameStrings = 360, kChartNameIndex = 73;

}  // namespace

CPGraphLegendHeader::CPGraphLegendHeader(CPGraph&) {
    unsigned char title[16];
    CPString("S\x8Erie").GetString(title);  // "Série" in Mac Roman
    AddColumn(1, true, 100, 0, 1000, title, kLegendColumnStyle);
}

CPGraphLegendListView::CPGraphLegendListView(CPGraph& graph, CPAbstractGraphView& view, CPGraphLegendHeader& header,
                                             CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                             long width, long height, long resizing)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, &header),
      fGraph(graph),
      fView(view),
      fHeader(header) {
    IGraphLegend();
}

CPGraphLegendListView::~CPGraphLegendListView() {
    if (fHeader.GetList() == this)
        fHeader.SetList(nullptr);
}

void CPGraphLegendListView::IGraphLegend() {
    fHeader.SetList(this);
    fCurrentSerie = 0;
    SetCurrentSerie(1);
    SetSelectionMode(true);
    AddLines(fGraph.GetNbOfEntries(), 0);
    fView.AddListener(this, true);
    // The chart view tells of its own changes only; entries come and go in the model.
    fGraph.AddListener(this, true);
}

void CPGraphLegendListView::FollowGraph(uint32_t code) {
    // A value past the last entry adds entries too.
    const short entries = fGraph.GetNbOfEntries();
    if (GetNbOfLines() != entries)
        SetNbOfLines(entries);
    if (code == kCPGraphSeriesCount || code == kCPGraphSerieName) {
        if (fCurrentSerie > fGraph.GetNbOfSeries())
            fCurrentSerie = fGraph.GetNbOfSeries() > 0 ? 1 : 0;
        else if (fCurrentSerie < 1 && fGraph.GetNbOfSeries() > 0)
            fCurrentSerie = 1;
        ShowSerieName();
    }
    Refresh();
}

void CPGraphLegendListView::ShowSerieName() {
    unsigned char name[256] = {0};
    fGraph.GetSerieName(fCurrentSerie < 1 ? 1 : fCurrentSerie, name);
    fHeader.SetColumn(1, name);
}

void CPGraphLegendListView::SetCurrentSerie(short serie) {
    if (serie == fCurrentSerie || serie > fGraph.GetNbOfSeries())
        return;
    fCurrentSerie = serie;
    ShowSerieName();
    Refresh();
}

short CPGraphLegendListView::GetCurrentEntry() {
    short line = 0;
    if (!GetFirstSelectedLine(&line))
        return 0;
    return short(line + 1);
}

void CPGraphLegendListView::ShowGraphItem(short serie, short entry) {
    const bool was = fFollowing;
    fFollowing = true;
    fShownSerie = serie;
    fShownEntry = entry;
    SetCurrentSerie(serie);
    SelectOneLine(short(entry - 1));
    fFollowing = was;
}

void CPGraphLegendListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    const short entry = GetCurrentEntry();
    if (fFollowing || entry < 1 || fCurrentSerie < 1 || (entry == fShownEntry && fCurrentSerie == fShownSerie))
        return;
    fShownSerie = fCurrentSerie;
    fShownEntry = entry;
    fFollowing = true;
    fView.ShowGraphItem(fCurrentSerie, entry);
    fFollowing = false;
}

void CPGraphLegendListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == &fView && broadcastClass == kCPGraphViewBroadcast) {
        if (code == kCPGraphViewTypeChanged || code == kCPGraphViewColorChanged) {
            Refresh();
        } else if (code == kCPGraphViewItemShown && data) {
            const auto* item = static_cast<const int16_t*>(data);
            ShowGraphItem(item[0], item[1]);
        }
        return;
    }
    if (sender == &fGraph && broadcastClass == kCPGraphBroadcast) {
        FollowGraph(code);
        return;
    }
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

bool CPGraphLegendListView::ClickInLine(short line, Point, bool doubleClick, short) {
    fView.ShowGraphItem(fCurrentSerie, short(line + 1));
    if (doubleClick)
        fView.OpenGraphItem(fCurrentSerie, short(line + 1));
    return true;
}

void CPGraphLegendListView::DrawLineItem(CPGraphicEnv* env, short line, short, Rect r, uint16_t, bool selected) {
    if (!env)
        return;
    const short e = line, s = fCurrentSerie;
    const double total = fGraph.GetSerieSum(s, true);
    const short x = r.left, w = short(r.right - r.left - 3), baseline = short(r.top + 12);
    env->SetTextStyle(0, 12, 0, 1);
    double v = 0;
    fGraph.GetValue(s, e, &v);
    fView.SetGraphicItemColor(env, s, e);
    if (GetLinesListing() && selected)
        env->SetForeColor(kCPWhiteColor);
    unsigned char text[256];
    if (total != 0) {
        short p = short(std::trunc(std::fabs(v) * 100 / total));
        if (p == 0 && v != 0)
            p = 1;
        CPString((std::to_string(p) + "%").c_str()).GetString(text);
        env->DrawRightString(short(x + w), baseline, text);
    }
    unsigned char zero[2] = {1, '0'};
    const short d = env->GetStringWidth(zero);
    const short c = short(w - 5 * d - 3);
    MacNumToStr(v, text, 0, false);
    env->DrawRightString(short(x + c), baseline, text);
    unsigned char name[256] = {0};
    fGraph.GetEntryName(e, name);
    while (name[0] > 0 && env->GetStringWidth(name) > c - 7 * d - 3) --name[0];
    env->DrawLeftString(short(x + 3), baseline, name);
    env->ClearGraphicMode();
}

CPGraphLegendListDisplayView::CPGraphLegendListDisplayView(CPGraph& graph, CPAbstractGraphView& view,
                                                           CPGraphLegendHeader&, CPGraphLegendListView& list,
                                                           CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                                                           long resizing)
    : CPListWithHeaderDisplayView(&list, window, parent, id, frame, resizing),
      fGraph(graph),
      fView(view),
      fList(list) {}

bool CPGraphLegendListDisplayView::ClickInside(CPGraphicEnv*, Point where, short, short, short) {
    const short right = GetWidth(), bottom = GetHeight();
    if (where.h < right - 15)
        return false;
    const short serie = ChooseSerie(Point{bottom, short(right - 15)});
    if (serie < 1)
        return true;
    const short entry = fList.GetCurrentEntry();
    // With no entry picked yet there is no item to show: the list changes series alone.
    if (entry > 0)
        fView.ShowGraphItem(serie, entry);
    else
        fList.SetCurrentSerie(serie);
    return true;
}

short CPGraphLegendListDisplayView::ChooseSerie(Point where) {
    CPMenu menu(false);
    for (short s = 1; s <= fGraph.GetNbOfSeries(); ++s) {
        unsigned char name[256] = {0};
        fGraph.GetSerieName(s, name);
        if (name[0] == 0)
            CPString(" ").GetString(name);
        menu.AddItem(name, true, s == fList.GetCurrentSerie(), false);
    }
    if (menu.GetNbOfItems() <= 0)
        return 0;
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(fList.GetCurrentSerie(), *this, where, &menuId, &item);
    return chosen;
}

CPGraphTableView::CPGraphTableView(CPPlateformWindowOwnerSupervisor& supervisor, CPTable* table,
                                   CPTableTopLeft* corner, CPTableHeader* columnHeader, CPTableHeader* rowHeader,
                                   CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                   long height, long resizing)
    : CPTableView(table, corner, columnHeader, rowHeader, window, parent, id, left, top, width, height, resizing),
      fSupervisor(supervisor) {}

unsigned char* CPGraphTableView::GetGraphName(CPTableHeaderKind kind, short index, unsigned char* name) {
    if (!name)
        return name;
    name[0] = 0;
    Str255 title = {}, entry = {};
    // The title of the window that shows the grid.
    PlatformView* view = GetCocoaView();
    if (PlatformWindow* window = view ? view->Window() : nullptr) {
        std::string text;
        PlatformUTF8ToMacRoman(window->Title(), text);
        title[0] = uint8_t(std::min<size_t>(text.size(), 255));
        std::copy_n(text.begin(), title[0], title + 1);
    }
    CPTable* table = GetTable();
    CPTableHeader* header =
        !table ? nullptr : kind == GetMainHeaderKind() ? table->GetFirstHeader() : table->GetSecondHeader();
    if (header && index >= 1) {
        unsigned char style = 0;
        RGBColor colour = kCPBlackColor;
        header->GetHeaderName(index, entry, &style, &colour);
    }
    CPStrCopy(CPString(kChartNameStrings, kChartNameIndex), name);
    CPStrInsertVar(name, 1, title);
    CPStrInsertVar(name, 2, entry);
    return name;
}

void CPGraphTableView::MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind,
                                 CPGraphicType type, unsigned char* name, bool flag) {
    if (gUiHooks.graphWindowMaker)
        gUiHooks.graphWindowMaker->MakeGraph(supervisor, *this, kind, type, name, flag);
}

short CPGraphTableView::AddMenuItems(CPTableHeaderView* header, short position, CPMenu& menu) {
    fTableMenuItems = CPTableView::AddMenuItems(header, position, menu);
    if (fTableMenuItems > 0)
        menu.AddSeparator(false);
    std::string text;
    PlatformGetIndString(kCPTableStrings, kChartMenuItem, text);
    unsigned char title[256];
    CPString((text).c_str()).GetString(title);
    menu.AddItem(title, true, false, false);
    return fTableMenuItems > 0 ? short(fTableMenuItems + 2) : 1;
}

void CPGraphTableView::HandleMenuItem(CPTableHeaderView* header, short position, bool main, CPMenu& menu,
                                      short menuId, short item) {
    if (main && item > fTableMenuItems) {
        CPTableSelection* selection = GetSelection();
        const CPTableSelectionKind kind = selection ? selection->GetSelectionKind() : kCPNoSelection;
        CPTableHeaderKind chart = kCPRowHeader;
        bool allowed = false;
        if (kind == kCPRowsSelection && fRowGraphs)
            chart = kCPRowHeader, allowed = true;
        else if (kind == kCPColumnsSelection && fColumnGraphs)
            chart = kCPColumnHeader, allowed = true;
        if (allowed) {
            unsigned char name[256] = {0};
            MakeGraph(fSupervisor, chart, fGraphicType, GetGraphName(chart, position, name), true);
            return;
        }
    }
    CPTableView::HandleMenuItem(header, position, main, menu, menuId, item);
}

short CPGraphTableView::ViewHeader(short kind, short position, bool flag) {
    if ((kind == kCPColumnHeader && fColumnGraphs) || (kind == kCPRowHeader && fRowGraphs)) {
        unsigned char name[256] = {0};
        const auto k = CPTableHeaderKind(kind);
        MakeGraph(fSupervisor, k, fGraphicType, GetGraphName(k, position, name), flag);
        return 0;
    }
    return CPTableView::ViewHeader(kind, position, flag);
}

bool CPGraphTableView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command < kCPCmdGraphLines || command > kCPCmdGraphPie)
        return CPTableView::GetCommandState(command, enabled, checked);
    CPTableSelection* selection = GetSelection();
    const CPTableSelectionKind kind = selection ? selection->GetSelectionKind() : kCPNoSelection;
    if (enabled)
        *enabled = (kind == kCPColumnsSelection && fColumnGraphs) || (kind == kCPRowsSelection && fRowGraphs);
    if (checked)
        *checked = fGraphicType == command - kCPCmdGraphLines;
    return true;
}

bool CPGraphTableView::DoCommand(uint32_t command) {
    if (command < kCPCmdGraphLines || command > kCPCmdGraphPie)
        return CPTableView::DoCommand(command);
    fGraphicType = CPGraphicType(command - kCPCmdGraphLines);
    return CPTableView::DoCommand(kCPTableViewHeaderCommand);
}
