// A view that dumps the lines a data viewer shows, for event-script checks and dumps:
// each line's first column, "/", its second column, lines joined by commas (UTF-8).
#pragma once

#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewer.h"

#include <string>

class DataViewerRowsView : public PlatformView {
public:
    DataViewerRowsView(CPDataViewer& viewer, short first, short second)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fViewer(viewer), fFirst(first), fSecond(second) {
        SetIdentifier("rows");
    }
    std::string ClassName() const override { return "Rows"; }
    std::string DumpValue() const override {
        std::string s;
        for (unsigned long p = 1; p <= fViewer.GetNbOfShownLines(); ++p) {
            unsigned char a[256] = {0}, b[256] = {0};
            fViewer.BeforeGettingLine(p);
            fViewer.GetLineString(p, fFirst, a);
            fViewer.GetLineString(p, fSecond, b);
            s += (s.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(a + 1), a[0]) + "/" +
                 std::string(reinterpret_cast<const char*>(b + 1), b[0]);
        }
        return PlatformMacRomanToUTF8(s);
    }

private:
    CPDataViewer& fViewer;
    short fFirst, fSecond;
};
