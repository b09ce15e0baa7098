// Rows of operations for the kit's table benches: a count, and three text cells drawn
// as a list of operations draws them.
#pragma once

#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformTableView.h"

#include <string>

class BenchOperationRows : public PlatformTableDataSource, public PlatformTableDelegate {
public:
    explicit BenchOperationRows(int count) : fCount(count) {}
    int NumberOfRows(PlatformTableView&) override { return fCount; }
    void DrawCell(PlatformTableView& t, PlatformCGContext& c, int column, int row, PlatformFRect cell, bool selected) override {
        const std::string text = column == 0 ? std::to_string(row % 28 + 1) + "/03/2024"
                                 : column == 1 ? "Opération " + std::to_string(row)
                                               : std::to_string((row * 37) % 10000) + ",00";
        c.SetRGBFillColor(selected && t.IsActive() ? PlatformRGBA{1, 1, 1, 1} : PlatformRGBA{0, 0, 0, 1});
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});
        c.SetTextPosition(cell.MinX() + 4, cell.MaxY() - 5);
        c.ShowText(fStyle, text);
    }

private:
    int fCount;
    PlatformTextStyle fStyle{"DejaVu Sans", 11};
};
