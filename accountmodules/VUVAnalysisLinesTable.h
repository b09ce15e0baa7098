// The table of a month analysis whose cells hold the lines of its display mode (income
// and expenses, statuses, earlier years…): each line's legend, symbol and colour, a
// value's colour, totals and running totals in bold, numbers with the group's result
// decimals. The account's analyses derive from it and say which columns are bold and
// where the months end.
#pragma once

#include "ui/CPTable.h"

class VUVAnalysisLinesTable : public CPTable {
public:
    using CPTable::CPTable;

    void GetNumContext(short* decimals, bool* thousands) override;
    using CPTable::GetNumContext;
    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    double GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override;
    // A running total means something only over the months: 0 past them.
    double GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override;
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour) override;
    unsigned char GetLineSymbol(short line, RGBColor* colour) override;

    // The colour a value takes on its line (left as it is when the line gives none).
    double SetupCellStyle(short line, double value, RGBColor* colour);

protected:
    // The display mode, which gives the lines of a cell.
    virtual short LinesMode() = 0;
    // Whether a column's numbers are bold (the totals).
    virtual bool BoldColumn(short column) = 0;
    // The columns that are months, from the first.
    virtual short MonthColumns() = 0;
};
