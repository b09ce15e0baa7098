// Tables whose cells hold several lines (income and expenses, statuses, earlier years…):
// each line's legend, symbol and colours come from one look, a value's colour from its
// line and its sign, the totals and running totals are bold, and a running total means
// something only over the months. The account's analyses and the group's month tables
// derive from it, each over its own table base.
#pragma once

#include "core/CPString.h"
#include "ui/CPTable.h"

// How a line of the cells shows: its legend (a string of a list; 0: none), its symbol
// (0: the table's own, the legend's first letter) and their colours (-1: left as they are).
struct VUVLineLook {
    short strings = 0;
    short name = 0;
    short nameColour = -1;
    unsigned char symbol = 0;
    short symbolColour = -1;
};

template <class Table>
class VUVLinesTable_T : public Table {
public:
    using Table::Table;

    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override {
        const double value = Table::GetNumData(row, column, line, colour, style, justif);
        if (style) *style = BoldCell(row, column) ? 1 : 0;
        return Styled(line, value, colour);
    }
    double GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                       CPHJustif* justif) override {
        const double value = Table::GetNumTotal(column, line, colour, style, justif);
        if (style) *style = 1;
        return Styled(line, value, colour);
    }
    // 0 past the months.
    double GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style,
                       CPHJustif* justif) override {
        const double value = column <= MonthColumns() ? Table::GetNumCumul(column, line, colour, style, justif) : 0;
        if (style) *style = 1;
        return Styled(line, value, colour);
    }
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour) override {
        const VUVLineLook look = LineLook(line);
        text[0] = 0;
        if (look.name) CPString(look.strings, look.name).GetString(text);
        SetColour(look.nameColour, colour);
        return text;
    }
    unsigned char GetLineSymbol(short line, RGBColor* colour) override {
        const VUVLineLook look = LineLook(line);
        if (look.symbol == 0) return Table::GetLineSymbol(line, colour);
        SetColour(look.symbolColour, colour);
        return look.symbol;
    }

    // The colour a value takes on its line (left as it is when the line gives none);
    // what the cell shows of the value.
    double Styled(short line, double value, RGBColor* colour) {
        SetColour(NumberColour(line, value), colour);
        return ShownValue(value);
    }

protected:
    virtual VUVLineLook LineLook(short line) = 0;
    // The colour index of a value on its line; -1: none.
    virtual short NumberColour(short line, double value) = 0;
    // Whether a cell's number is bold (the total columns).
    virtual bool BoldCell(short row, short column) = 0;
    // The columns that are months, from the first: the running totals stop there.
    virtual short MonthColumns() = 0;
    // Gives colour the colour of an index; an index under 0 leaves it as it is.
    virtual void SetColour(short index, RGBColor* colour) = 0;
    virtual double ShownValue(double value) { return value; }
};
