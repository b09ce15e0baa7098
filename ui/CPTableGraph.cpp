#include "ui/CPTableGraph.h"

#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

#include <exception>

CPTableGraphSerie::CPTableGraphSerie(CPTableGraph& graph, CPTableView& view, CPTableHeader& serieHeader,
                                     CPTableHeader& entriesHeader, short position, short line)
    : fView(view),
      fGraph(graph),
      fTable(*view.GetTable()),
      fSerieHeader(serieHeader),
      fEntriesHeader(entriesHeader),
      fPosition(position),
      fLine(line),
      fIndex(short(graph.GetNbOfSeries() + 1)) {
    fGraph.SetNbOfSeries(fIndex);
    // A series that cannot be read stays empty or part filled; the others are still made.
    try {
        UpdateSerie();
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
    }
}

double CPTableGraphSerie::Value(short entry, RGBColor* colour) {
    unsigned char style = 0;
    CPHJustif justif = kCPHJustifRight;
    return fGraph.SerieHeaderIsFirst() ? fTable.GetNumData(fPosition, entry, fLine, colour, &style, &justif)
                                       : fTable.GetNumData(entry, fPosition, fLine, colour, &style, &justif);
}

void CPTableGraphSerie::UpdateSerie() {
    unsigned char name[256] = {0}, style = 0;
    RGBColor colour = kCPBlackColor;
    fSerieHeader.GetHeaderName(fPosition, fLine, name, &style, &colour);
    fGraph.ClearEntries(fIndex);
    fGraph.SetSerieName(fIndex, name, colour);
    RGBColor symbolColour = kCPBlackColor;
    const unsigned char c = fTable.GetLineSymbol(fLine, &symbolColour);
    unsigned char symbol[3] = {0, 0, 0};
    if (c >= '1' && c <= '9')
        symbol[0] = 2, symbol[1] = '-', symbol[2] = c;
    else if (c != 0)
        symbol[0] = 1, symbol[1] = c;
    fGraph.SetSerieSymbol(fIndex, symbol);
    const short entries = fEntriesHeader.GetNbOfDataHeaders();
    const bool first = fGraph.SerieHeaderIsFirst();
    if (first)
        fTable.BeforeGettingData(fPosition);
    for (short e = 1; e <= entries; ++e) {
        RGBColor valueColour = kCPBlackColor;
        if (!first)
            fTable.BeforeGettingData(e);
        const double v = Value(e, &valueColour);
        if (!first)
            fTable.AfterGettingData(e);
        fGraph.SetValue(fIndex, e, v, valueColour);
    }
    if (first)
        fTable.AfterGettingData(fPosition);
}

void CPTableGraphSerie::OpenEntry(short entry) {
    const bool first = fGraph.SerieHeaderIsFirst();
    CPCellViewer* viewer =
        first ? fTable.OpenCell(fPosition, entry, fLine, false) : fTable.OpenCell(entry, fPosition, fLine, false);
    if (viewer)
        fView.ViewCell(viewer, true);
}

CPTableGraph::CPTableGraph(CPTableView& view) : CPGraph(0), fView(view), fTable(*view.GetTable()) {
    CPTableSelection* selection = view.GetSelection();
    fSelectionKind = selection ? selection->GetSelectionKind() : kCPNoSelection;
    const short main = view.GetMainHeaderKind();
    const bool firstIsSeries = main == kCPColumnHeader ? fSelectionKind == kCPColumnsSelection
                                                       : fSelectionKind == kCPRowsSelection;
    fSerieHeader = firstIsSeries ? fTable.GetFirstHeader() : fTable.GetSecondHeader();
    fEntriesHeader = firstIsSeries ? fTable.GetSecondHeader() : fTable.GetFirstHeader();
    if (selection)
        InitTableGraph(*selection);
}

CPTableGraph::~CPTableGraph() {
    fSeries.clear();
    ClearSeries();
}

bool CPTableGraph::SerieHeaderIsFirst() const { return fSerieHeader == fTable.GetFirstHeader(); }

void CPTableGraph::InitTableGraph(CPTableSelection& selection) {
    if (!fSerieHeader || !fEntriesHeader)
        return;
    const short data = fSerieHeader->GetNbOfDataHeaders();
    for (short n = 1; n <= selection.GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection.GetNthItem(n, item))
            continue;
        const short p = item.GetRange(fSelectionKind);
        if (p > data)
            fSeriesList.push_back({false, p});
        else
            fSeriesList.push_back({true, fSerieHeader->GetHeaderID(p)});
    }
    {
        CPGraphChanges changes(*this);
        UpdateEntries();
        UpdateSeries();
    }
    fTable.AddListener(this, true);
}

void CPTableGraph::UpdateEntries() {
    ClearEntries();
    if (!fEntriesHeader)
        return;
    const short entries = fEntriesHeader->GetNbOfDataHeaders();
    for (short e = 1; e <= entries; ++e) {
        unsigned char name[256] = {0}, style = 0;
        RGBColor colour = kCPBlackColor;
        fEntriesHeader->GetHeaderName(e, name, &style, &colour);
        SetEntryName(e, name);
    }
}

void CPTableGraph::UpdateSeries() {
    SetNbOfSeries(0);
    fSeries.clear();
    if (!fSerieHeader || !fEntriesHeader)
        return;
    const short lines = fView.GetNbOfLines();
    for (const SerieRef& ref : fSeriesList) {
        const short position = ref.byId ? fSerieHeader->GetHeaderIndex(ref.value) : ref.value;
        // Its record is gone.
        if (position <= 0)
            continue;
        for (short line = 1; line <= lines; ++line)
            fSeries.push_back(
                std::make_unique<CPTableGraphSerie>(*this, fView, *fSerieHeader, *fEntriesHeader, position, line));
    }
}

void CPTableGraph::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != &fTable || broadcastClass != kCPTableMessage || code < 1 || code > 6)
        return;
    // The chart is drawn again once, with every series read.
    CPGraphChanges changes(*this);
    UpdateEntries();
    UpdateSeries();
}

void CPTableGraph::OpenGraphItem(short serie, short entry) {
    if (serie < 1 || size_t(serie) > fSeries.size())
        return;
    fSeries[size_t(serie - 1)]->OpenEntry(entry);
}
