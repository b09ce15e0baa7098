// A chart made from the selected rows or columns of a grid: one series per selected item
// and line of the cells, one entry per data position of the other header. It listens to
// the table and rebuilds its series at every change, so the chart follows the table.
#pragma once

#include "graphics/CPGraph.h"
#include "ui/CPTableSelection.h"

#include <memory>
#include <vector>

class CPTable;
class CPTableHeader;
class CPTableView;
class CPTableGraph;

class CPTableGraphSerie {
public:
    CPTableGraphSerie(CPTableGraph& graph, CPTableView& view, CPTableHeader& serieHeader,
                      CPTableHeader& entriesHeader, short position, short line);
    virtual ~CPTableGraphSerie() = default;
    virtual void UpdateSerie();
    virtual void OpenEntry(short entry);

    short GetPosition() const { return fPosition; }
    short GetLine() const { return fLine; }
    short GetIndex() const { return fIndex; }

private:
    double Value(short entry, RGBColor* colour);

    CPTableView& fView;
    CPTableGraph& fGraph;
    CPTable& fTable;
    CPTableHeader& fSerieHeader;
    CPTableHeader& fEntriesHeader;
    short fPosition;
    short fLine;
    short fIndex;
};

class CPTableGraph : public CPGraph, public CPListener {
public:
    explicit CPTableGraph(CPTableView& view);
    ~CPTableGraph() override;

    virtual void InitTableGraph(CPTableSelection& selection);
    virtual CPTableView& GetTableView() { return fView; }
    virtual void UpdateEntries();
    virtual void UpdateSeries();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void OpenGraphItem(short serie, short entry) override;

    CPTableHeader& GetSerieHeader() const { return *fSerieHeader; }
    CPTableHeader& GetEntriesHeader() const { return *fEntriesHeader; }
    bool SerieHeaderIsFirst() const;

private:
    // A selected item: by its header's identifier (records), or by position (totals).
    struct SerieRef {
        bool byId;
        int16_t value;
    };

    CPTableView& fView;
    CPTable& fTable;
    CPTableHeader* fSerieHeader = nullptr;
    CPTableHeader* fEntriesHeader = nullptr;
    std::vector<SerieRef> fSeriesList;
    CPTableSelectionKind fSelectionKind = kCPNoSelection;
    std::vector<std::unique_ptr<CPTableGraphSerie>> fSeries;
};
