#include "platform/toolbox/PlatformLists.h"

#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformQuickDraw.h"

#include <algorithm>

struct PlatformListRecord {
    PlatformRect view;
    int16_t cellHeight = 16;
    bool scrollBar = false;
    PlatformListDrawProc draw;
    std::vector<std::string> cells;
    std::vector<uint8_t> selected;
    int32_t selectedCount = 0;
    uint8_t flags = 0;
    bool drawing = true;
    bool active = true;
    int16_t top = 0;
    int16_t lastClick = -1;
    int16_t anchor = -1;
    PlatformListClickLoop clickLoop;
    std::function<void()> changed;
};

namespace {

constexpr int16_t kScrollBarWidth = 15;

int16_t Count(PlatformListRef l) { return int16_t(l->cells.size()); }
bool Valid(PlatformListRef l, int16_t row) { return l && row >= 0 && row < Count(l); }

void Changed(PlatformListRef l) {
    if (l->drawing && l->changed) l->changed();
}

int16_t MaxTop(PlatformListRef l) {
    return int16_t(std::max(0, int(Count(l)) - int(PlatformLVisibleRows(l))));
}

PlatformRect ScrollBarRect(PlatformListRef l) {
    return {l->view.top, l->view.right, l->view.bottom, int16_t(l->view.right + kScrollBarWidth)};
}

PlatformRect ThumbRect(PlatformListRef l) {
    const PlatformRect bar = ScrollBarRect(l);
    const int n = Count(l), visible = PlatformLVisibleRows(l), height = bar.bottom - bar.top;
    if (n <= visible || height <= 0) return {};
    const int thumb = std::max(16, height * visible / n);
    const int range = MaxTop(l);
    const int y = bar.top + (height - thumb) * l->top / std::max(1, range);
    return {int16_t(y), int16_t(bar.left + 2), int16_t(y + thumb), int16_t(bar.right - 2)};
}

bool In(const PlatformRect& r, PlatformPoint p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

void Select(PlatformListRef l, int16_t row, bool on) {
    if (!Valid(l, row) || bool(l->selected[size_t(row)]) == on) return;
    l->selected[size_t(row)] = on;
    l->selectedCount += on ? 1 : -1;
}

void SelectRange(PlatformListRef l, int16_t a, int16_t b) {
    for (int16_t r = std::min(a, b); r <= std::max(a, b); ++r) Select(l, r, true);
}

void TrackScrollBar(PlatformListRef l, PlatformPoint where) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const PlatformRect thumb = ThumbRect(l);
    const int16_t page = std::max<int16_t>(1, int16_t(PlatformLVisibleRows(l) - 1));
    if (where.v < thumb.top) PlatformLScroll(l, int16_t(-page));
    else if (where.v >= thumb.bottom) PlatformLScroll(l, page);
    else {
        // The thumb follows the pointer.
        const PlatformRect bar = ScrollBarRect(l);
        const int16_t startTop = l->top, startV = where.v;
        const int travel = std::max(1, (bar.bottom - bar.top) - (thumb.bottom - thumb.top));
        while (pump.StillDown()) {
            const int dv = int(pump.MouseLocation().y) - startV;
            PlatformLScrollTo(l, int16_t(startTop + dv * MaxTop(l) / travel));
        }
    }
}

}  // namespace

PlatformListRef PlatformLNew(const PlatformRect& view, int16_t cellHeight, bool verticalScrollBar,
                             PlatformListDrawProc draw) {
    auto* l = new PlatformListRecord;
    l->view = view;
    l->cellHeight = std::max<int16_t>(cellHeight, 1);
    l->scrollBar = verticalScrollBar;
    l->draw = std::move(draw);
    return l;
}

void PlatformLDispose(PlatformListRef l) { delete l; }

int16_t PlatformLRowCount(PlatformListRef l) { return l ? Count(l) : 0; }

int16_t PlatformLAddRow(PlatformListRef l, int16_t count, int16_t before) {
    if (!l || count <= 0) return -1;
    count = int16_t(std::min<int>(count, 32767 - Count(l)));
    if (count <= 0) return -1;
    const int16_t at = before < 0 || before > Count(l) ? Count(l) : before;
    l->cells.insert(l->cells.begin() + at, size_t(count), std::string());
    l->selected.insert(l->selected.begin() + at, size_t(count), 0);
    Changed(l);
    return at;
}

void PlatformLDelRow(PlatformListRef l, int16_t count, int16_t row) {
    if (!l) return;
    if (count == 0) {
        l->cells.clear();
        l->selected.clear();
        l->selectedCount = 0;
        l->top = 0;
        Changed(l);
        return;
    }
    if (!Valid(l, row) || count < 0) return;
    const int16_t end = int16_t(std::min<int>(Count(l), row + count));
    for (int16_t r = row; r < end; ++r)
        if (l->selected[size_t(r)]) --l->selectedCount;
    l->cells.erase(l->cells.begin() + row, l->cells.begin() + end);
    l->selected.erase(l->selected.begin() + row, l->selected.begin() + end);
    l->top = std::min(l->top, MaxTop(l));
    Changed(l);
}

void PlatformLSetCell(PlatformListRef l, int16_t row, std::string_view data) {
    if (!Valid(l, row)) return;
    l->cells[size_t(row)].assign(data);
    Changed(l);
}

std::string_view PlatformLGetCell(PlatformListRef l, int16_t row) {
    return Valid(l, row) ? std::string_view(l->cells[size_t(row)]) : std::string_view();
}

void PlatformLMoveRow(PlatformListRef l, int16_t from, int16_t to) {
    if (!Valid(l, from)) return;
    std::string cell = std::move(l->cells[size_t(from)]);
    const uint8_t sel = l->selected[size_t(from)];
    l->cells.erase(l->cells.begin() + from);
    l->selected.erase(l->selected.begin() + from);
    to = int16_t(std::clamp<int>(to, 0, Count(l)));
    l->cells.insert(l->cells.begin() + to, std::move(cell));
    l->selected.insert(l->selected.begin() + to, sel);
    Changed(l);
}

void PlatformLSetSelect(PlatformListRef l, bool select, int16_t row) {
    if (!Valid(l, row)) return;
    if (select && (l->flags & kPlatformListOnlyOne)) PlatformLClearSelection(l);
    Select(l, row, select);
    Changed(l);
}

bool PlatformLIsSelected(PlatformListRef l, int16_t row) { return Valid(l, row) && l->selected[size_t(row)]; }

bool PlatformLGetSelect(PlatformListRef l, int16_t* row) {
    if (!l || !row || l->selectedCount == 0) return false;
    for (int16_t r = std::max<int16_t>(*row, 0); r < Count(l); ++r)
        if (l->selected[size_t(r)]) return *row = r, true;
    return false;
}

void PlatformLClearSelection(PlatformListRef l) {
    if (!l || l->selectedCount == 0) return;
    std::fill(l->selected.begin(), l->selected.end(), 0);
    l->selectedCount = 0;
    Changed(l);
}

int16_t PlatformLSelectedCount(PlatformListRef l) { return l ? int16_t(l->selectedCount) : 0; }
void PlatformLSetSelFlags(PlatformListRef l, uint8_t flags) {
    if (l) l->flags = flags;
}
uint8_t PlatformLGetSelFlags(PlatformListRef l) { return l ? l->flags : 0; }

void PlatformLSetDrawingMode(PlatformListRef l, bool draw) {
    if (!l) return;
    l->drawing = draw;
    Changed(l);
}
bool PlatformLGetDrawingMode(PlatformListRef l) { return l && l->drawing; }
void PlatformLActivate(PlatformListRef l, bool active) {
    if (!l) return;
    l->active = active;
    Changed(l);
}
bool PlatformLIsActive(PlatformListRef l) { return l && l->active; }

void PlatformLScroll(PlatformListRef l, int16_t rows) {
    if (l) PlatformLScrollTo(l, int16_t(l->top + rows));
}

void PlatformLScrollTo(PlatformListRef l, int16_t row) {
    if (!l) return;
    const int16_t top = std::clamp<int16_t>(row, 0, MaxTop(l));
    if (top == l->top) return;
    l->top = top;
    Changed(l);
}

int16_t PlatformLTopRow(PlatformListRef l) { return l ? l->top : 0; }

int16_t PlatformLVisibleRows(PlatformListRef l) {
    if (!l) return 0;
    return int16_t(std::max(0, (l->view.bottom - l->view.top) / l->cellHeight));
}

void PlatformLAutoScroll(PlatformListRef l) {
    int16_t first = 0;
    if (!PlatformLGetSelect(l, &first)) return;
    const int16_t visible = std::max<int16_t>(PlatformLVisibleRows(l), 1);
    if (first < l->top) PlatformLScrollTo(l, first);
    else if (first >= l->top + visible) PlatformLScrollTo(l, int16_t(first - visible + 1));
}

void PlatformLSetView(PlatformListRef l, const PlatformRect& view) {
    if (!l) return;
    l->view = view;
    l->top = std::min(l->top, MaxTop(l));
    Changed(l);
}
PlatformRect PlatformLGetView(PlatformListRef l) { return l ? l->view : PlatformRect{}; }
void PlatformLSetCellHeight(PlatformListRef l, int16_t height) {
    if (!l || height < 1) return;
    l->cellHeight = height;
    l->top = std::min(l->top, MaxTop(l));
    Changed(l);
}
int16_t PlatformLCellHeight(PlatformListRef l) { return l ? l->cellHeight : 0; }

bool PlatformLRect(PlatformListRef l, int16_t row, PlatformRect* rect) {
    if (!Valid(l, row) || row < l->top || row >= l->top + PlatformLVisibleRows(l)) return false;
    const int16_t top = int16_t(l->view.top + (row - l->top) * l->cellHeight);
    if (rect) *rect = {top, l->view.left, int16_t(top + l->cellHeight), l->view.right};
    return l->view.right > l->view.left;
}

int16_t PlatformLRowAt(PlatformListRef l, PlatformPoint p) {
    if (!l || !In(l->view, p)) return -1;
    const int16_t row = int16_t(l->top + (p.v - l->view.top) / l->cellHeight);
    return Valid(l, row) && row < l->top + PlatformLVisibleRows(l) ? row : -1;
}

void PlatformLSetClickLoop(PlatformListRef l, PlatformListClickLoop loop) {
    if (l) l->clickLoop = std::move(loop);
}

bool PlatformLClick(PlatformListRef l, PlatformPoint where, uint16_t modifiers, int16_t clicks) {
    if (!l) return false;
    if (l->scrollBar && In(ScrollBarRect(l), where)) {
        TrackScrollBar(l, where);
        return false;
    }
    const int16_t row = PlatformLRowAt(l, where);
    const bool doubleClick = clicks >= 2 && row >= 0 && row == l->lastClick;
    if (l->clickLoop) {
        // The hook tracks the press itself.
        l->clickLoop();
        l->lastClick = row;
        Changed(l);
        return doubleClick;
    }
    const bool shift = modifiers & 0x200, cmd = modifiers & 0x100;
    const bool one = l->flags & kPlatformListOnlyOne;
    if (row < 0) {
        if (!shift && !cmd) PlatformLClearSelection(l);
    } else if (one) {
        PlatformLClearSelection(l);
        Select(l, row, true);
        l->anchor = row;
    } else if (shift && !(l->flags & kPlatformListNoExtend) && l->anchor >= 0) {
        if ((l->flags & kPlatformListUseSense) && l->selected[size_t(row)]) Select(l, row, false);
        else SelectRange(l, l->anchor, row);
    } else if (cmd && !(l->flags & kPlatformListNoDisjoint)) {
        Select(l, row, !l->selected[size_t(row)]);
        l->anchor = row;
    } else {
        PlatformLClearSelection(l);
        Select(l, row, true);
        l->anchor = row;
    }
    Changed(l);
    // Dragging extends the selection from the pressed row.
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const int16_t pressed = row;
    int16_t last = row;
    while (pressed >= 0 && pump.StillDown()) {
        const PlatformFPoint m = pump.MouseLocation();
        PlatformPoint p{int16_t(m.y), int16_t(std::clamp<int>(int(m.x), l->view.left, l->view.right - 1))};
        if (p.v < l->view.top && l->top > 0) PlatformLScroll(l, -1);
        if (p.v >= l->view.bottom && l->top < MaxTop(l)) PlatformLScroll(l, 1);
        p.v = int16_t(std::clamp<int>(p.v, l->view.top, l->view.bottom - 1));
        const int16_t over = PlatformLRowAt(l, p);
        if (over < 0 || over == last) continue;
        last = over;
        if (one) {
            PlatformLClearSelection(l);
            Select(l, over, true);
        } else {
            if (!cmd) PlatformLClearSelection(l);
            SelectRange(l, pressed, over);
        }
        Changed(l);
    }
    l->lastClick = row;
    return doubleClick;
}

int16_t PlatformLLastClick(PlatformListRef l) { return l ? l->lastClick : -1; }

void PlatformLUpdate(PlatformListRef l) {
    if (!l || !l->drawing) return;
    const int16_t visible = PlatformLVisibleRows(l);
    for (int16_t row = l->top; row < Count(l) && row < l->top + visible; ++row) {
        PlatformRect r;
        if (!PlatformLRect(l, row, &r)) continue;
        if (l->draw) l->draw(PlatformListMessage::Draw, row, r, l->selected[size_t(row)] != 0, l->cells[size_t(row)]);
    }
    if (!l->scrollBar) return;
    const PlatformRect bar = ScrollBarRect(l);
    PlatformRGBForeColor({0xF2F2, 0xF2F2, 0xF2F2});
    PlatformPaintRect(bar);
    PlatformRGBForeColor({0xCCCC, 0xCCCC, 0xCCCC});
    PlatformMoveTo(bar.left, bar.top);
    PlatformLineTo(bar.left, int16_t(bar.bottom - 1));
    const PlatformRect thumb = ThumbRect(l);
    if (thumb.bottom > thumb.top) {
        PlatformRGBForeColor(l->active ? PlatformRGBColor{0x8080, 0x8080, 0x8080} : PlatformRGBColor{0xBBBB, 0xBBBB, 0xBBBB});
        PlatformPaintRect(thumb);
    }
    PlatformRGBForeColor({0, 0, 0});
}

void PlatformLSetChanged(PlatformListRef l, std::function<void()> changed) {
    if (l) l->changed = std::move(changed);
}
