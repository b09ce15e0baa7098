// One-column lists of byte cells drawn by the program on a dialog's port: rows,
// selection by the platform's flags, a vertical scroll bar, the click with its
// tracking and click-loop hook, drawing on or off. Rows are numbered from 0.
#pragma once

#include "platform/GrafPort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Selection flags.
enum : uint8_t {
    kPlatformListOnlyOne = 128,
    kPlatformListExtendDrag = 64,
    kPlatformListNoDisjoint = 32,
    kPlatformListNoExtend = 16,
    kPlatformListNoRect = 8,
    kPlatformListUseSense = 4,
    kPlatformListNoNilHilite = 2,
};

// Messages of the drawing procedure.
enum class PlatformListMessage { Draw, Hilite };

struct PlatformListRecord;
using PlatformListRef = PlatformListRecord*;

// row, its rectangle, whether it is selected, its bytes.
using PlatformListDrawProc =
    std::function<void(PlatformListMessage, int16_t row, const PlatformRect&, bool selected, std::string_view data)>;
// Called while a click is tracked; false ends the click.
using PlatformListClickLoop = std::function<bool()>;

// The list over view (the cells' area, the scroll bar 15 pixels right of it when asked).
PlatformListRef PlatformLNew(const PlatformRect& view, int16_t cellHeight, bool verticalScrollBar,
                             PlatformListDrawProc draw);
void PlatformLDispose(PlatformListRef list);

int16_t PlatformLRowCount(PlatformListRef list);
// count rows before row (at the end when past it); the first new row.
int16_t PlatformLAddRow(PlatformListRef list, int16_t count, int16_t before);
// count rows from row; 0 removes them all.
void PlatformLDelRow(PlatformListRef list, int16_t count, int16_t row);
void PlatformLSetCell(PlatformListRef list, int16_t row, std::string_view data);
// The row's bytes; empty for a row outside the list.
std::string_view PlatformLGetCell(PlatformListRef list, int16_t row);
// Moves one row to a position of the list as it is without it.
void PlatformLMoveRow(PlatformListRef list, int16_t from, int16_t to);

void PlatformLSetSelect(PlatformListRef list, bool select, int16_t row);
bool PlatformLIsSelected(PlatformListRef list, int16_t row);
// The first selected row from *row on (inclusive); false when none.
bool PlatformLGetSelect(PlatformListRef list, int16_t* row);
void PlatformLClearSelection(PlatformListRef list);
int16_t PlatformLSelectedCount(PlatformListRef list);
void PlatformLSetSelFlags(PlatformListRef list, uint8_t flags);
uint8_t PlatformLGetSelFlags(PlatformListRef list);

void PlatformLSetDrawingMode(PlatformListRef list, bool draw);
bool PlatformLGetDrawingMode(PlatformListRef list);
void PlatformLActivate(PlatformListRef list, bool active);
bool PlatformLIsActive(PlatformListRef list);

// Scrolling by rows; the first visible row; the rows a view shows (whole ones).
void PlatformLScroll(PlatformListRef list, int16_t rows);
void PlatformLScrollTo(PlatformListRef list, int16_t row);
int16_t PlatformLTopRow(PlatformListRef list);
int16_t PlatformLVisibleRows(PlatformListRef list);
// Brings the first selected row into view.
void PlatformLAutoScroll(PlatformListRef list);

void PlatformLSetView(PlatformListRef list, const PlatformRect& view);
PlatformRect PlatformLGetView(PlatformListRef list);
void PlatformLSetCellHeight(PlatformListRef list, int16_t height);
int16_t PlatformLCellHeight(PlatformListRef list);
// The rectangle of a visible row; false for a row out of view.
bool PlatformLRect(PlatformListRef list, int16_t row, PlatformRect* rect);
// The visible row under a point, or -1.
int16_t PlatformLRowAt(PlatformListRef list, PlatformPoint where);

// The hook that tracks the next clicks (null: the platform's own tracking).
void PlatformLSetClickLoop(PlatformListRef list, PlatformListClickLoop loop);
// A press at where (the port's coordinates): selects as the flags say and tracks the
// drag while the button is down; true for a double click on the row clicked last.
bool PlatformLClick(PlatformListRef list, PlatformPoint where, uint16_t modifiers, int16_t clicks);
int16_t PlatformLLastClick(PlatformListRef list);

// Draws the visible rows and the scroll bar on the current port (when drawing is on).
void PlatformLUpdate(PlatformListRef list);
// Something changed that wants the list drawn again (the owner invalidates).
void PlatformLSetChanged(PlatformListRef list, std::function<void()> changed);
