#include "ui/CPListHeaderView.h"

#include "ui/CPListView.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr short kEdgeSlop = 3;          // pixels either side of an edge that resize
constexpr short kSortMarkRoom = 12;     // kept free at the right of the primary sort title
constexpr short kTitleMargin = 4;       // text inset from a title's edges
constexpr short kDragThreshold = 3;     // a press moved this far is a drag
constexpr short kClickDrag = 4;         // the click classification of a drag

bool Resizable(const CPListHeaderItem& c) {
    return (c.style & kCPColumnResizeMask) != kCPColumnFilling && c.minWidth != c.maxWidth;
}

}  // namespace

CPListHeaderView::CPListHeaderView(CPListHeader* header, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                   long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fHeader(header) {
    if (fHeader) fHeader->AddListener(this, false);
}

CPListHeaderView::~CPListHeaderView() = default;

void CPListHeaderView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass != kCPListHeaderMessage || !fHeader || sender != static_cast<CPBroadcaster*>(fHeader)) return;
    switch (code) {
        case 1: case 2: case 3: case 4: case 7: fHeader->CalculateColumns(GetWidth()); break;
        case 5: case 6: case 9:
            // A band too narrow to hold a title would hide every column.
            if (GetWidth() > 10) SizeChanged(GetWidth(), GetHeight());
            break;
        case 8: ColumnsChanged(); break;
        default: break;
    }
}

CPList* CPListHeaderView::GetList() { return GetListView(); }

void CPListHeaderView::RefreshListView() {
    if (CPListView* list = GetListView()) list->Refresh();
}

void CPListHeaderView::SetColumnStyle(CPGraphicEnv* env, short, short, const unsigned char*, uint16_t, short, bool) {
    env->SetTextStyle(0, 9, 0, 0);
}

void CPListHeaderView::GetShownTitle(const unsigned char* title, unsigned char* shown) {
    const unsigned char* begin = title + 1;
    const unsigned char* end = begin + title[0];
    const unsigned char* bracket = std::find(begin, end, '[');
    const unsigned char* from = begin;
    const unsigned char* to = end;
    if (bracket != end) {
        // Up to the end less one: the closing bracket.
        from = bracket + 1;
        to = std::max(from, end - 1);
    } else if (const unsigned char* paren = std::find(begin, end, '('); paren != end) {
        to = paren;
        while (from < to && *from == ' ') ++from;
        while (to > from && to[-1] == ' ') --to;
    }
    shown[0] = uint8_t(to - from);
    std::memcpy(shown + 1, from, size_t(to - from));
}

void CPListHeaderView::DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                                  short sortLevel, bool ascending, Rect r) {
    unsigned char text[256];
    GetShownTitle(title, text);
    SetColumnStyle(env, index, id, title, style, sortLevel, ascending);
    env->Draw3DListHeaderBackground(r, IsColorPane(env), IsActive(), sortLevel == 1, ascending, IsPrinting());
    short right = r.right;
    short width = short(r.right - r.left - 2 * kTitleMargin);
    if (sortLevel == 1) {
        width = short(width - kSortMarkRoom);
        if (width < kSortMarkRoom) {
            width = 0;
            right = r.left;
        } else {
            right = short(right - kSortMarkRoom);
        }
    }
    if ((style & 0x0040) || text[0] == 0) return;
    if (width <= 0) return;
    switch (style & 0x000C) {
        case 0x4: env->TruncStrLeft(text, width); break;
        case 0x8: env->TruncString(text, width, true, false); break;
        case 0xC: env->TruncString(text, width, false, true); break;
        default: env->TruncString(text, width, false, false); break;
    }
    env->SetForeColor(kCPBlackColor);
    const short baseline = short(r.bottom - 4);
    switch (style & kCPColumnJustifyMask) {
        case 0: env->DrawLeftString(short(r.left + kTitleMargin), baseline, text); break;
        case 1: env->DrawRightString(short(right - kTitleMargin), baseline, text); break;
        case 2: env->DrawCenterString(r.left, right, baseline, text); break;
        default: break;
    }
}

void CPListHeaderView::DrawContents(CPGraphicEnv* env, Rect frame, Rect area) {
    if (!fHeader || !env) return;
    env->ClearDrawingMode();
    short p = 0, s = 0;
    bool pa = false, sa = false;
    const bool sorted = fHeader->GetSortColumn(&p, &pa, &s, &sa);
    short x = 0;
    const auto& columns = fHeader->GetColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const CPListHeaderItem c = columns[i];
        if (!c.visible) continue;
        // A printed title that does not fit across the page is left out with its column.
        if (IsPrinting() && x + c.width > frame.right - frame.left) break;
        if (x < area.right - frame.left && x + c.width > area.left - frame.left) {
            short level = 0;
            bool ascending = false;
            if (sorted && c.columnId == p) {
                level = 1;
                ascending = pa;
            } else if (sorted && c.columnId == s) {
                level = 2;
                ascending = sa;
            }
            const Rect r{frame.top, short(frame.left + x), frame.bottom, short(frame.left + x + c.width + 1)};
            DrawColumn(env, short(i + 1), c.columnId, c.title, c.style, level, ascending, r);
        }
        x = short(x + c.width);
    }
}

void CPListHeaderView::RefreshColumn(short index) {
    if (!fHeader || !fHeader->ColumnIsVisible(index)) return;
    CPListHeaderItem c;
    fHeader->GetColumn(index, &c);
    const short left = fHeader->ColumnOffset(index);
    Rect r{0, left, GetHeight(), short(left + c.width + 1)};
    Refresh(r);
}

bool CPListHeaderView::ShortClick(CPGraphicEnv* env, short index, Point where) {
    return fHeader && fHeader->ShortClick(this, env, index, where);
}

bool CPListHeaderView::LongClick(CPGraphicEnv* env, short index, Point where) {
    return fHeader && fHeader->LongClick(this, env, index, where);
}

bool CPListHeaderView::GetColumnHelp(short index, short id, unsigned char* text) {
    return fHeader && fHeader->GetColumnHelp(index, id, text);
}

bool CPListHeaderView::GetHelp(Point where, unsigned char* text, Rect* r) {
    if (!fHeader) return false;
    const short index = fHeader->OffsetColumn(where.h);
    CPListHeaderItem c;
    if (!fHeader->GetColumn(index, &c)) return false;
    if (r) {
        const short left = fHeader->ColumnOffset(index);
        *r = Rect{0, left, GetHeight(), short(left + c.width)};
    }
    return GetColumnHelp(index, c.columnId, text);
}

void CPListHeaderView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    std::string value;
    for (const CPListHeaderItem& c : fHeader->GetColumns()) {
        if (!c.visible) continue;
        Str255 shown = {};
        GetShownTitle(c.title, shown);
        CPAppendAccessibleItem(value, CPAccessibleText(shown));
    }
    CPDescribeAccessibleGroup(info, kCPAccessibleColumnTitles, std::move(value));
}

void CPListHeaderView::ColumnsChanged() {
    if (IsPrinting()) return;
    Refresh();
    RefreshListView();
}

void CPListHeaderView::SizeChanged(short width, short height) {
    CPView::SizeChanged(width, height);
    if (fHeader) fHeader->CalculateColumns(width);
}

short CPListHeaderView::ResizableColumnAt(short x) {
    const short index = fHeader->OffsetColumn(x);
    CPListHeaderItem c;
    if (!fHeader->GetColumn(index, &c)) return 0;
    const short left = fHeader->ColumnOffset(index);
    short target = 0;
    if (x <= left + kEdgeSlop) {
        // The left edge is the previous visible column's right edge.
        for (short i = short(index - 1); i >= 1 && !target; --i)
            if (fHeader->ColumnIsVisible(i)) target = i;
    } else if (x >= left + c.width - kEdgeSlop) {
        target = index;
    }
    CPListHeaderItem t;
    if (!target || !fHeader->GetColumn(target, &t) || !Resizable(t)) return 0;
    return target;
}

bool CPListHeaderView::UpdateCursor(Point where, Rect* valid) {
    short cursor = 0;
    if (fHeader) {
        const short index = fHeader->OffsetColumn(where.h);
        CPListHeaderItem c;
        if (fHeader->GetColumn(index, &c)) {
            const short left = fHeader->ColumnOffset(index);
            const bool first = fHeader->GetVisibleColumnPosition(c.columnId) == 1;
            if (ResizableColumnAt(where.h))
                cursor = kCPResizeColumnCursor;
            else if (where.h >= (first ? left : left + kEdgeSlop) && where.h <= left + c.width - kEdgeSlop &&
                     !(c.style & kCPColumnFixedPlace))
                cursor = kCPMoveColumnCursor;
        }
    }
    CPSetCursor(cursor);
    // Asked again on every move: the cursor changes within the band.
    if (valid) *valid = Rect{where.v, where.h, short(where.v + 1), short(where.h + 1)};
    return true;
}

short CPListHeaderView::ClassifyTitleClick(Point where, short button, short clicks, short modifiers) {
    if (button == 1 && clicks == 1 && !(modifiers & 0x1000)) {
        while (CPButtonStillDown()) {
            Point now{};
            CPGetMousePos(&now);
            if (std::abs(now.h - where.h) >= kDragThreshold || std::abs(now.v - where.v) >= kDragThreshold) return kClickDrag;
        }
    }
    return GetClickAction(where, button, clicks, modifiers);
}

bool CPListHeaderView::ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) {
    if (!fHeader) return false;
    const short index = fHeader->OffsetColumn(where.h);
    if (index > fHeader->GetNbOfColumns()) return false;
    const short left = fHeader->ColumnOffset(index);
    CPListHeaderItem c;
    fHeader->GetColumn(index, &c);
    if (button == 1 && (where.h <= left + kEdgeSlop || where.h >= left + c.width - kEdgeSlop)) {
        // An edge: resized when its column allows it, otherwise nothing.
        if (const short target = ResizableColumnAt(where.h)) ResizeColumn(env, target, where);
        return true;
    }
    switch (ClassifyTitleClick(where, button, clicks, modifiers)) {
        case kCPClickSimple: return ShortClick(env, index, where);
        case kCPClickContext:
        case kCPClickLong: return LongClick(env, index, where);
        case kClickDrag:
            if (!(c.style & kCPColumnFixedPlace)) MoveColumn(env, index, where);
            return true;
        default: return false;
    }
}

void CPListHeaderView::ResizeColumn(CPGraphicEnv* env, short index, Point where) {
    CPListHeaderItem c;
    if (!fHeader->GetColumn(index, &c)) return;
    const short left = fHeader->ColumnOffset(index);
    CPListView* list = GetListView();
    const short bottom = short(GetHeight() - 2 + (list ? list->GetHeight() : 0));
    const auto clamp = [&](short h) { return std::clamp<short>(h, short(left + c.minWidth), short(left + c.maxWidth)); };
    short line = clamp(where.h);
    CPImpDrawDragVertLine(env, 0, line, 1, bottom);
    while (CPButtonStillDown()) {
        Point now{};
        CPGetMousePos(&now);
        const short next = clamp(now.h);
        if (next != line) CPImpDrawDragVertLine(env, line, next, 1, bottom);
        line = next;
    }
    Point end{};
    CPGetMousePos(&end);
    line = clamp(end.h);
    CPImpDrawDragVertLine(env, line, 0, 1, bottom);
    if (line - left != c.width) fHeader->ResizeColumn(index, short(line - left));
}

void CPListHeaderView::MoveColumn(CPGraphicEnv* env, short index, Point where) {
    CPListHeaderItem c;
    if (!fHeader->GetColumn(index, &c)) return;
    const short left = fHeader->ColumnOffset(index);
    const short grip = short(where.h - left);
    Rect shown{0, left, GetHeight(), short(left + c.width)};
    CPImpDrawDragRect(env, nullptr, &shown);
    Point now = where;
    while (CPButtonStillDown()) {
        CPGetMousePos(&now);
        Rect next{0, short(now.h - grip), GetHeight(), short(now.h - grip + c.width)};
        CPImpDrawDragRect(env, &shown, &next);
        shown = next;
    }
    CPGetMousePos(&now);
    CPImpDrawDragRect(env, &shown, nullptr);
    // Onto a column to the left: before it; onto the right-hand neighbour: swapped;
    // further right: before the column under the mouse; past the last: last.
    short target = fHeader->OffsetColumn(now.h);
    const short count = fHeader->GetNbOfColumns();
    if (target > count) target = short(count + 1);
    if (target == index) return;
    if (target == index + 1) target = short(index + 2);
    if (index < target) --target;
    fHeader->MoveColumn(index, target);
}

void CPListHeaderView::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!fHeader || !env) return;
    SizeChanged(short(r.right - r.left), short(r.bottom - r.top));
    PreparePrinting(doc, page);
    try {
        DrawContents(env, r, r);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // The titles are dropped; the list below still prints.
    }
    env->SetForeColor(kCPBlackColor);
    env->FrameRect(r);
    SizeChanged(GetWidth(), GetHeight());
    PrintingDone(doc);
}

// The header view of a printed list.

CPListHeaderPrintView::CPListHeaderPrintView(CPListWithHeaderView* list, CPListHeader* header, CPWindow* window,
                                             CPPane* parent, uint32_t id, Rect frame, long resizing)
    : CPListHeaderView(header, window, parent, id, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, resizing),
      fList(list) {}

CPListView* CPListHeaderPrintView::GetListView() { return fList; }

void CPListHeaderPrintView::SetColumnStyle(CPGraphicEnv* env, short, short, const unsigned char*, uint16_t, short, bool) {
    if (fList) fList->SetLineStyle(env, 0);
}

// The corner view.

CPListWithHeaderDisplayView::CPListWithHeaderDisplayView(CPListWithHeaderView* list, CPWindow* window, CPPane* parent,
                                                         uint32_t id, Rect frame, long resizing)
    : CPView(window, parent, id, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, resizing),
      fList(list) {}

void CPListWithHeaderDisplayView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleListDisplay, {}, PlatformAccessibleRole::Label);
}

void CPListWithHeaderDisplayView::DrawContents(CPGraphicEnv* env, Rect frame, Rect) {
    unsigned char name[] = "\x11list_display.tiff";
    env->DrawPicture(name, frame);
}
