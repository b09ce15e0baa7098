// The bands of a printed record-list page (page header, the list's column header and
// lines, page footer) and the lines each page prints.
#pragma once

#include "graphics/CPGraphicEnv.h"

struct CPDataViewerPrintInfos {
    // Header and footer bands of the given heights, the column header under the page
    // header, lines of 18 points down to the footer.
    CPDataViewerPrintInfos(const Rect& page, short headerHeight, short footerHeight, short listHeaderHeight);

    Rect headerRect;
    short listHeaderTop;
    short listHeaderBottom;
    short listTop;
    short listBottom;
    short lineHeight;
    short linesPerPage;
    Rect footerRect;
};

// Shown positions from 1, both printed.
struct CPDataViewerPageInfos {
    short firstLine = 0;
    short lastLine = 0;
    short lineHeight = 0;
};
