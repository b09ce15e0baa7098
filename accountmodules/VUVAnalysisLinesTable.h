// The table of an account's month analysis whose cells hold the lines of its display
// mode: the lines of the analyses (legend, symbol, colours) over the group's colours,
// numbers with the group's result decimals. The analyses say which columns are bold and
// where the months end.
#pragma once

#include "accountmodules/VUVLinesTable.h"

// The look of a line of the analyses' display modes (income and expenses, statuses,
// earlier years); a mode out of them shows no legend.
VUVLineLook VUVBilanLineLook(short mode, short line);

class VUVAnalysisLinesTable : public VUVLinesTable_T<CPTable> {
public:
    using VUVLinesTable_T::VUVLinesTable_T;

    void GetNumContext(short* decimals, bool* thousands) override;
    using CPTable::GetNumContext;

protected:
    // The display mode, which gives the lines of a cell.
    virtual short LinesMode() = 0;
    // Whether a column's numbers are bold (the totals).
    virtual bool BoldColumn(short column) = 0;

    VUVLineLook LineLook(short line) override { return VUVBilanLineLook(LinesMode(), line); }
    short NumberColour(short line, double value) override;
    bool BoldCell(short, short column) override { return BoldColumn(column); }
    void SetColour(short index, RGBColor* colour) override;
};
