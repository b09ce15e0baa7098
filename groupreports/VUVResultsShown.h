// Group tables whose cells hold exact amounts (so that a total or a running total adds
// amounts, not amounts already rounded) and whose texts show them at the group's
// result decimals, a half going away from zero.
#pragma once

#include "core/CPNumbers.h"
#include "ui/CPTable.h"

#include <cstdint>

template <class Table>
class VUVResultsShown_T : public Table {
public:
    using Table::Table;

    // The texts read the values through GetNum*, which round them (Shown) while a text
    // is made.
    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override {
        const Showing showing(mShowing);
        Table::GetStringData(row, column, line, text, colour, style, justif);
    }
    void GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                        CPHJustif* justif) override {
        const Showing showing(mShowing);
        Table::GetStringTotal(column, line, text, colour, style, justif);
    }
    void GetStringCumul(short column, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                        CPHJustif* justif) override {
        const Showing showing(mShowing);
        Table::GetStringCumul(column, line, text, colour, style, justif);
    }

protected:
    // What a cell's text shows of an exact amount; the amount itself otherwise. The cents
    // first: a sum of cents carries the binary sums' dust (-12.50 added up as -12.4999...),
    // which must not decide the way a half goes.
    double Shown(double value) const {
        if (!mShowing) return value;
        return CPArrondi(CPArrondi(value, uint16_t(this->mGroup.GetDecimals())),
                         uint16_t(this->mGroup.GetResultsDecimals()));
    }

private:
    struct Showing {
        explicit Showing(bool& flag) : mFlag(flag) { mFlag = true; }
        ~Showing() { mFlag = false; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;
        bool& mFlag;
    };
    bool mShowing = false;
};
