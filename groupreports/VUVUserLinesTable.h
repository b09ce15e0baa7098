// The group's month tables whose cells hold several lines: the lines' colours are the
// group's, and the tables that keep exact amounts show them at the result decimals.
#pragma once

#include "accountmodules/VUVLinesTable.h"
#include "groupreports/VUVResultsShown.h"
#include "mainwindow/VUVUserTableModule.h"

class VUVUserLinesTable : public VUVLinesTable_T<VUVResultsShown_T<VUVUserModuleTable>> {
public:
    // roundsShown: the texts show the cells' exact amounts at the result decimals.
    VUVUserLinesTable(VUVUserPreferences& group, VUVUserTableModule& module, bool roundsShown)
        : VUVLinesTable_T(group, module), mRoundsShown(roundsShown) {}

    // With the average shown, it sits after the total: no month of its own, the total
    // over the months divided by their count.
    bool AdjustBufferSize(short* columns, bool* columnTotal, bool* columnCumul, short* dataColumns, short* rows,
                          bool* rowTotal, bool* rowCumul, short* dataRows) override {
        if (!VUVLinesTable_T::AdjustBufferSize(columns, columnTotal, columnCumul, dataColumns, rows, rowTotal,
                                               rowCumul, dataRows))
            return false;
        if (ShowsAverageRow()) --*dataRows;
        return true;
    }
    void UpdateBufferTotaux(short dataColumns, bool columnTotal, bool columnCumul, short dataRows, bool rowTotal,
                            bool rowCumul) override {
        VUVLinesTable_T::UpdateBufferTotaux(dataColumns, columnTotal, columnCumul, dataRows, rowTotal, rowCumul);
        if (!ShowsAverageRow()) return;
        const short last = short(dataColumns + (columnTotal ? 1 : 0) + (columnCumul ? 1 : 0));
        const short total = short(dataRows + 1), average = short(dataRows + 2);
        for (short line = 1; line <= VUVTableBuffer::kLines; ++line)
            for (short r = 1; r <= last; ++r)
                mBuffer.SetItemValue({r, average}, line,
                                     dataRows < 1 ? 0 : mBuffer.GetItemValue({r, total}, line) / dataRows);
    }

protected:
    // Whether the months are followed by their average after the total.
    virtual bool ShowsAverageRow() { return false; }
    void SetColour(short index, RGBColor* colour) override {
        if (colour && index >= 0) *colour = Colour(index);
    }
    double ShownValue(double value) override { return mRoundsShown ? Shown(value) : value; }
    // The colour of a number shown by its sign: under zero, or zero and above.
    static short SignColour(double value) { return value < 0 ? 1 : 2; }

private:
    const bool mRoundsShown;
};
