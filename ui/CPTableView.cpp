#include "ui/CPTableView.h"

#include "ui/CPPaneAccessibility.h"
#include "cocoa/CocoaTableViewController.h"
#include "cocoa/CocoaViewController.h"
#include "core/CPFiles.h"
#include "core/CPClipboard.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "core/CPSystemHelpers.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr short kCommandKey = 0x100;
constexpr short kControlKey = 0x1000;
constexpr uint32_t kLongClickTicks = 60;
enum : short { kInsideCursor = 997, kColumnEdgeCursor = 998, kRowEdgeCursor = 999 };
enum : short { kFontsMenuId = 250, kSizesMenuId = 251 };
enum : unsigned char {
    kHomeKey = 1, kEndKey = 4, kPageUpKey = 11, kPageDownKey = 12,
    kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31,
};
constexpr short kPageRows = 5;

// Sub-panes are made without a holder: the platform side adds their views.
void TakePlatformClicks(CPPane* pane) {
    if (auto* view = dynamic_cast<CocoaCustomView*>(pane->GetCocoaView())) view->setHandleMouseDown(true);
}

std::string PString(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

std::string TableString(short index) {
    std::string s;
    PlatformGetIndString(kCPTableStrings, index, s);
    return s;
}

// A text of the table's list with ^1 replaced.
std::string TableString(short index, const std::string& param) {
    std::string s = TableString(index);
    if (const size_t at = s.find("^1"); at != std::string::npos) s.replace(at, 2, param);
    return s;
}

short Clamp16(long v) { return short(std::clamp<long>(v, SHRT_MIN, SHRT_MAX)); }

// Fields end with a tab, records with a carriage return alone.
struct TabCrWriter {
    std::string out;
    void Field(const unsigned char* text, bool endOfRecord) {
        out.append(reinterpret_cast<const char*>(text + 1), text[0]);
        out += endOfRecord ? '\r' : '\t';
    }
};

}  // namespace

// Corner

CPTableTopLeftView::CPTableTopLeftView(CPTableView* view, CPTableTopLeft* corner, CPWindow* window, CPPane* parent,
                                       uint32_t id, long left, long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fView(view), fCorner(corner) {
    view->SetTopLeftView(this);
    view->AddListener(this, true);
    if (fCorner) fCorner->AddListener(this, true);
}

CPTableTopLeftView::~CPTableTopLeftView() = default;

void CPTableTopLeftView::DrawContents(CPGraphicEnv* env, Rect frame, Rect) {
    if (!env) return;
    if (IsPrinting()) frame = Rect{frame.top, frame.left, short(frame.top + fView->GetHeaderSize(kCPColumnHeader)),
                                   short(frame.left + fView->GetHeaderSize(kCPRowHeader))};
    const bool colour = IsColorPane(env);
    env->Draw3DTableHeaderBackground(frame, kCPTableCorner, colour, IsActive(), false, IsPrinting());
    if (!IsPrinting()) env->Draw3DPopUpTarget(short(frame.left + 6), short(frame.top + 6), 7, false);
    env->SetForeColor(kCPBlackColor);
}

// Named as the list's corner is: the menu it offers sets the table's display.
void CPTableTopLeftView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleTableCorner, {}, PlatformAccessibleRole::Label);
}

void CPTableHeaderView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Decoration;
}

void CPTableCellsView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Decoration;
}

bool CPTableTopLeftView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    CPMenu menu(false);
    const short n = fView->AddMenuItems(menu);
    CPTableHeaderView* columns = fView->GetHeaderView(kCPColumnHeader);
    CPTableHeaderView* rows = fView->GetHeaderView(kCPRowHeader);
    const short a = columns ? columns->AddMenuItems(menu) : 0;
    const short b = rows ? rows->AddMenuItems(menu) : 0;
    if (n + a + b <= 0) {
        fView->BecomeTheTarget();
        return true;
    }
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, Point{1, 1}, &menuId, &item);
    if (chosen <= 0 && item <= 0) {
        fView->BecomeTheTarget();
        return true;
    }
    const bool main = menuId == 0 || menuId == menu.GetMenuID();
    const short k = main ? (chosen > 0 ? chosen : item) : chosen;
    const short passed = main ? k : item;
    if (k <= n)
        fView->HandleMenuItem(main, menu, menuId, passed);
    else if (k <= n + a && columns)
        columns->HandleMenuItem(main, menu, menuId, short(passed - (main ? n : 0)));
    else if (rows)
        rows->HandleMenuItem(main, menu, menuId, short(passed - (main ? n + a : 0)));
    return true;
}

bool CPTableTopLeftView::HandleKeyDown(unsigned char character, short modifiers) {
    return fView->HandleKeyDown(character, modifiers) || CPView::HandleKeyDown(character, modifiers);
}

void CPTableTopLeftView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != fView || broadcastClass != kCPTableViewMessage) return;
    if (code == 1 || code == 2 || code == 3 || code == 6 || code == 7) Refresh();
}

// Header views

CPTableHeaderView::CPTableHeaderView(CPTableView* view, CPTableHeaderKind kind, CPTableHeader* header,
                                     CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing), fView(view), fKind(kind), fHeader(header) {
    view->AddListener(this, true);
    if (fHeader) fHeader->AddListener(this, true);
    view->SetHeaderView(kind, this);
}

CPTableHeaderView::~CPTableHeaderView() = default;

void CPTableHeaderView::SetTableHeader(CPTableHeader* header) {
    if (fHeader) fHeader->RemoveListener(this);
    fHeader = header;
    if (fHeader) fHeader->AddListener(this, true);
}

CPTable* CPTableHeaderView::GetTable() { return fView->GetTable(); }

short CPTableHeaderView::GetNbOfHeaders() { return fHeader ? fHeader->GetNbOfHeaders() : 0; }

short CPTableHeaderView::GetHeaderLength(short position) {
    return fKind == kCPRowHeader ? fView->GetCellHeight(position) : fView->GetCellWidth(position);
}

short CPTableHeaderView::GetHeaderSize() { return fView->GetHeaderSize(fKind); }

bool CPTableHeaderView::HasSeparator(short position) {
    return (fHeader && fHeader->HasSeparator(position)) || fView->HasSeparator(fKind, position);
}

// Every position has the one length of the grid: found by division, not by summing.
bool CPTableHeaderView::OffsetToHeader(long offset, short* position) {
    const long length = GetHeaderLength(1);
    if (offset < 0 || length <= 0) return false;
    const long p = offset / length + 1;
    if (p > GetNbOfHeaders()) return false;
    *position = short(p);
    return true;
}

long CPTableHeaderView::HeaderToOffset(short position) { return long(position - 1) * GetHeaderLength(1); }

bool CPTableHeaderView::EdgesDrag() {
    short minimum = 0, maximum = 0;
    fView->GetHeaderSizeLimits(fKind, &minimum, &maximum);
    return minimum != maximum;
}

Rect CPTableHeaderView::HeaderRect(short position) {
    const long first = IsPrinting() ? HeaderToOffset(fKind == kCPColumnHeader ? fView->GetCurrentPage().firstColumn
                                                                               : fView->GetCurrentPage().firstRow)
                                    : 0;
    const long along = HeaderToOffset(position) - first + (fKind == kCPColumnHeader ? fDrawOrigin.h : fDrawOrigin.v);
    const short across = fKind == kCPColumnHeader ? fDrawOrigin.v : fDrawOrigin.h;
    const short length = GetHeaderLength(position), size = GetHeaderSize();
    if (fKind == kCPColumnHeader) return Rect{across, Clamp16(along), short(across + size), Clamp16(along + length)};
    return Rect{Clamp16(along), across, Clamp16(along + length), short(across + size)};
}

void CPTableHeaderView::DrawHeader(CPGraphicEnv* env, short position, bool selected) {
    if (!env || position < 1 || position > GetNbOfHeaders()) return;
    Rect r = HeaderRect(position);
    const bool colour = IsColorPane(env);
    const bool was = env->SetAntiAliasing(false);
    env->SetForeColor(position == GetNbOfHeaders() ? k3DDarkSideColor : kCPDarkGrayColor);
    if (fKind == kCPColumnHeader) {
        env->MoveTo(short(r.right - 1), r.top);
        env->LineTo(short(r.right - 1), short(r.bottom - 1));
    } else {
        env->MoveTo(r.left, short(r.bottom - 1));
        env->LineTo(short(r.right - 1), short(r.bottom - 1));
    }
    env->SetAntiAliasing(was);
    env->Draw3DTableHeaderBackground(r, fKind == kCPColumnHeader ? kCPTableColumnHeader : kCPTableRowHeader, colour,
                                     IsActive(), selected, IsPrinting());
    DrawHeaderItem(env, position, r, colour);
}

void CPTableHeaderView::DrawContents(CPGraphicEnv* env, Rect frame, Rect clip) {
    if (!env || !fHeader) return;
    short first = 1, last = GetNbOfHeaders();
    if (IsPrinting()) {
        const CPTableViewPrintInfos& page = fView->GetCurrentPage();
        first = fKind == kCPColumnHeader ? page.firstColumn : page.firstRow;
        last = short(first + (fKind == kCPColumnHeader ? page.nbOfColumns : page.nbOfRows) - 1);
        fDrawOrigin = Point{frame.top, frame.left};
    } else {
        // Only what shows: the visible part of the cells along this header.
        const Rect visible = fView->GetVisibleCellsRect();
        const long from = fKind == kCPColumnHeader ? std::max<long>(clip.left, visible.left) : std::max<long>(clip.top, visible.top);
        const long to = fKind == kCPColumnHeader ? std::min<long>(clip.right, visible.right) : std::min<long>(clip.bottom, visible.bottom);
        const long length = std::max<short>(1, GetHeaderLength(1));
        first = short(std::max<long>(1, from / length + 1));
        last = short(std::min<long>(last, (to - 1) / length + 1));
    }
    CPTableSelection* selection = fView->GetSelection();
    for (short p = first; p <= last; ++p) {
        const bool pressed = !IsPrinting() && selection &&
                             (fKind == kCPColumnHeader ? selection->ColumnIsSelected(p) : selection->RowIsSelected(p));
        DrawHeader(env, p, pressed);
    }
    fDrawOrigin = Point{0, 0};
}

void CPTableHeaderView::DrawHeaderItem(CPGraphicEnv* env, short position, Rect rect, bool colour) {
    unsigned char title[256] = {0};
    unsigned char style = 0;
    RGBColor titleColour = kCPBlackColor;
    fHeader->GetHeaderName(position, title, &style, &titleColour);
    if (colour) env->SetForeColor(titleColour);
    short font = 0, size = 12;
    fView->GetFontInfos(&font, &size);
    env->SetTextStyle(font, size, style, 1);
    const short width = short(rect.right - rect.left);
    if (fKind == kCPColumnHeader) {
        env->TruncString(title, short(width - 10), false, true);
        env->DrawJustifString(kCPHJustifCenter, short(rect.left + 5), short(rect.right - 5), kCPVJustifCenter, rect.top,
                              rect.bottom, title);
    } else if (fView->HasLineSymbols()) {
        env->TruncString(title, short(width - 14), false, true);
        env->DrawJustifString(kCPHJustifLeft, short(rect.left + 5), short(rect.right - 5), kCPVJustifCenter, rect.top,
                              rect.bottom, title);
        const short n = fView->GetNbOfLines();
        if (n >= 1) {
            const short band = short((rect.bottom - rect.top) / n);
            for (short i = 1; i <= n; ++i) {
                RGBColor symbolColour = kCPBlackColor;
                const unsigned char symbol = fView->GetLineSymbol(i, &symbolColour);
                if (!symbol) continue;
                unsigned char text[4] = {0};
                if (symbol == '1' || symbol == '2' || symbol == '3') {
                    text[0] = 2, text[1] = '-', text[2] = symbol;
                } else {
                    text[0] = 1, text[1] = symbol;
                }
                if (colour) env->SetForeColor(symbolColour);
                const short top = short(rect.top + (i - 1) * band);
                env->DrawJustifString(kCPHJustifRight, short(rect.left + 5), short(rect.right - 5), kCPVJustifCenter,
                                      top, short(top + band), text);
            }
        }
    } else {
        env->TruncString(title, short(width - 10), false, true);
        env->DrawJustifString(kCPHJustifLeft, short(rect.left + 5), short(rect.right - 5), kCPVJustifCenter, rect.top,
                              rect.bottom, title);
    }
    env->SetForeColor(kCPBlackColor);
}

void CPTableHeaderView::GetImageFrame(Rect* r) {
    if (!r) return;
    PlatformView* v = GetCocoaView();
    if (!v) {
        CPScrollingView::GetImageFrame(r);
        return;
    }
    const PlatformFRect f = v->Frame();
    *r = CPPaneRect(f);
}

bool CPTableHeaderView::UpdateCursor(Point where, Rect* valid) {
    const long offset = fKind == kCPColumnHeader ? where.h : where.v;
    short p = 0;
    if (!OffsetToHeader(offset, &p)) {
        CPSetCursor(0);
        return true;
    }
    Rect r{};
    SetHeaderCursor(p, HeaderToOffset(p), GetHeaderLength(p), offset, &r);
    if (valid) *valid = r;
    return true;
}

void CPTableHeaderView::SetHeaderCursor(short position, long start, short length, long offset, Rect* rect) {
    const short size = GetHeaderSize();
    auto band = [&](long from, long to) {
        *rect = fKind == kCPColumnHeader ? Rect{0, Clamp16(from), size, Clamp16(to)} : Rect{Clamp16(from), 0, Clamp16(to), size};
    };
    (void)position;
    if (EdgesDrag() && offset <= start + 2) {
        CPSetCursor(fKind == kCPColumnHeader ? kColumnEdgeCursor : kRowEdgeCursor);
        band(start, start + 2);
    } else if (EdgesDrag() && offset >= start + length - 2) {
        CPSetCursor(fKind == kCPColumnHeader ? kColumnEdgeCursor : kRowEdgeCursor);
        band(start + length - 2, start + length);
    } else {
        CPSetCursor(kInsideCursor);
        band(start + 2, start + length - 2);
    }
}

bool CPTableHeaderView::ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) {
    fClickModifiers = modifiers;
    const long offset = fKind == kCPColumnHeader ? where.h : where.v;
    short p = 0;
    if (!OffsetToHeader(offset, &p)) {
        fView->BecomeTheTarget();
        return true;
    }
    ClickInHeader(env, p, HeaderToOffset(p), GetHeaderLength(p), offset, button, clicks);
    fView->BecomeTheTarget();
    return true;
}

void CPTableHeaderView::ClickInHeader(CPGraphicEnv* env, short p, long start, short length, long offset, short button,
                                      short clicks) {
    const bool edges = EdgesDrag();
    const bool leading = edges && offset <= start + 2, trailing = edges && offset >= start + length - 2;
    if (clicks == 1) {
        if (leading)
            ResizeHeader(env, short(p - 1), start - length, offset);
        else if (trailing)
            ResizeHeader(env, p, start, offset);
        else
            ClickInHeader(env, p, start, length, offset, button);
    } else if (clicks == 2) {
        if (leading && p == 1)
            fKind == kCPColumnHeader ? fView->AdjustTable(true, false, false, false) : fView->AdjustTable(false, false, true, false);
        else if (leading || trailing)
            fKind == kCPColumnHeader ? fView->AdjustTable(false, true, false, false) : fView->AdjustTable(false, false, false, true);
        else
            ViewHeader(p, start, length, offset, true);
    }
}

void CPTableHeaderView::ClickInHeader(CPGraphicEnv*, short p, long, short, long, short button) {
    CPTableSelection* selection = fView->GetSelection();
    if (!selection) return;
    const short modifiers = fClickModifiers;
    const uint32_t start = PlatformTickCount();
    bool held = true, first = true;
    const short pressed = p;
    do {
        Point mouse{};
        GetMousePos(&mouse);
        Rect visible = fView->GetVisibleCellsRect();
        const long at = fKind == kCPColumnHeader ? mouse.h : mouse.v;
        const long lo = fKind == kCPColumnHeader ? visible.left : visible.top;
        const long hi = fKind == kCPColumnHeader ? visible.right : visible.bottom;
        if (!first && (at < lo || at >= hi)) {
            const short step = at < lo ? -1 : 1;
            fKind == kCPColumnHeader ? fView->ScrollBy(step, 0) : fView->ScrollBy(0, step);
        }
        short under = 0;
        if (OffsetToHeader(std::clamp<long>(at, lo, hi - 1), &under)) {
            if (under != pressed) held = false;
            if (under != fLastClicked) {
                if (fKind == kCPColumnHeader)
                    selection->SelectColumn(under, modifiers);
                else
                    selection->SelectRow(under, modifiers);
                fLastClicked = under;
            } else if (held && button == 1 &&
                       ((modifiers & kControlKey) || PlatformTickCount() - start > kLongClickTicks)) {
                LongClickInHeader(under, mouse);
                return;
            }
        }
        if (button == 2) {
            LongClickInHeader(pressed, mouse);
            return;
        }
        first = false;
    } while (CPButtonStillDown());
}

void CPTableHeaderView::LongClickInHeader(short position, Point where) {
    CPSetCursor(0);
    CPMenu menu(false);
    if (AddMenuItems(menu, position) <= 0) return;
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, where, &menuId, &item);
    if (chosen > 0) HandleMenuItem(true, menu, menuId, chosen, position);
}

void CPTableHeaderView::ResizeHeader(CPGraphicEnv*, short index, long start, long) {
    if (CocoaTableViewController* controller = fView->GetTableController())
        controller->backgroundView()->initDragging(index, int(start));
}

void CPTableHeaderView::InResizeHeader(CPGraphicEnv*, short index, short size) {
    if (index <= 0) {
        // The edge before the first position: the band's own size.
        fView->SetHeaderSize(fKind, size);
        return;
    }
    CocoaTableViewController* controller = fView->GetTableController();
    if (fKind == kCPColumnHeader) {
        fView->SetCellWidth(index, size);
        if (controller) controller->setHorizontalLine(size);
    } else {
        fView->SetCellHeight(index, size);
        if (controller) controller->setVerticalLine(size);
    }
}

void CPTableHeaderView::GetHeaderAdjustValues(short* width, short* height) {
    short w = 0, h = 0;
    for (short p = 1; p <= GetNbOfHeaders(); ++p) {
        short pw = 0, ph = 0;
        GetHeaderAdjustValues(p, &pw, &ph);
        w = std::max(w, pw);
        h = std::max(h, ph);
    }
    *width = w;
    *height = h;
}

void CPTableHeaderView::GetHeaderAdjustValues(short position, short* width, short* height) {
    unsigned char title[256] = {0};
    unsigned char style = 0;
    fHeader->GetHeaderName(position, title, &style, nullptr);
    CPGraphicEnv* env = fView->MeasuringEnv();
    short font = 0, size = 12;
    fView->GetFontInfos(&font, &size);
    env->SetTextStyle(font, size, style, 1);
    *width = short(env->GetStringWidth(title) + 10);
    *height = short(env->CurrentFontHeight() * 13 / 10);
}

short CPTableHeaderView::ViewHeader(short position, long, short, long, bool flag) {
    return fView->ViewHeader(fKind, position, flag);
}

short CPTableHeaderView::AddMenuItems(CPMenu& menu, short position) { return fView->AddMenuItems(this, position, menu); }

void CPTableHeaderView::HandleMenuItem(bool main, CPMenu& menu, short menuId, short item, short position) {
    fView->HandleMenuItem(this, position, main, menu, menuId, item);
}

bool CPTableHeaderView::HandleKeyDown(unsigned char character, short modifiers) {
    return fView->HandleKeyDown(character, modifiers) || CPScrollingView::HandleKeyDown(character, modifiers);
}

void CPTableHeaderView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != fView || broadcastClass != kCPTableViewMessage) return;
    const bool mine = fKind == kCPRowHeader ? (code == 2 || code == 6) : (code == 3 || code == 7);
    if (code == 1 || mine) Refresh();
}

// Cells view

CPTableCellsView::CPTableCellsView(CPTable* table, CPTableView* view, CPWindow* window, CPPane* parent, uint32_t id,
                                   long left, long top, long width, long height, long resizing)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing), fTable(table), fView(view) {
    view->AddListener(this, true);
    if (fTable) fTable->AddListener(this, true);
    view->SetCellsView(this);
}

CPTableCellsView::~CPTableCellsView() = default;

short CPTableCellsView::GetNbOfRows() { return fView->GetNbOfRows(); }
short CPTableCellsView::GetNbOfColumns() { return fView->GetNbOfColumns(); }
short CPTableCellsView::GetNbOfLines() { return fView->GetNbOfLines(); }
short CPTableCellsView::GetRowHeight(short row) { return fView->GetCellHeight(row); }
short CPTableCellsView::GetColumnWidth(short column) { return fView->GetCellWidth(column); }
// Every column has the one width: the sums are products.
short CPTableCellsView::GetTotalHeight() { return Clamp16(long(GetNbOfRows()) * GetRowHeight(1)); }
short CPTableCellsView::GetTotalWidth() { return Clamp16(long(GetNbOfColumns()) * GetColumnWidth(1)); }

bool CPTableCellsView::ColumnHasSeparator(short column) {
    CPTableHeaderView* h = fView->GetHeaderView(kCPColumnHeader);
    return h && h->HasSeparator(column);
}

bool CPTableCellsView::RowHasSeparator(short row) {
    CPTableHeaderView* h = fView->GetHeaderView(kCPRowHeader);
    return h && h->HasSeparator(row);
}

bool CPTableCellsView::PointToCell(Point where, short* column, short* row) {
    CPTableHeaderView* columns = fView->GetHeaderView(kCPColumnHeader);
    CPTableHeaderView* rows = fView->GetHeaderView(kCPRowHeader);
    return columns && rows && columns->OffsetToHeader(where.h, column) && rows->OffsetToHeader(where.v, row);
}

Rect CPTableCellsView::CellRect(short column, short row) {
    const long left = long(column - 1) * GetColumnWidth(1), top = long(row - 1) * GetRowHeight(1);
    return Rect{Clamp16(top), Clamp16(left), Clamp16(top + GetRowHeight(row)), Clamp16(left + GetColumnWidth(column))};
}

void CPTableCellsView::DrawContents(CPGraphicEnv* env, Rect frame, Rect clip) {
    if (!env) return;
    const bool printing = IsPrinting();
    const bool wasAA = env->SetAntiAliasing(false);
    const short cw = std::max<short>(1, GetColumnWidth(1)), ch = std::max<short>(1, GetRowHeight(1));
    const short C = GetNbOfColumns(), R = GetNbOfRows();
    short c0 = 1, c1 = C, r0 = 1, r1 = R;
    long originH = 0, originV = 0;  // where column c0 and row r0 start in this drawing
    if (printing) {
        const CPTableViewPrintInfos& page = fView->GetCurrentPage();
        c0 = page.firstColumn, c1 = short(page.firstColumn + page.nbOfColumns - 1);
        r0 = page.firstRow, r1 = short(page.firstRow + page.nbOfRows - 1);
        originH = frame.left, originV = frame.top;
    } else {
        const Rect visible = fView->GetVisibleCellsRect();
        clip = Rect{std::max(clip.top, visible.top), std::max(clip.left, visible.left), std::min(clip.bottom, visible.bottom),
                    std::min(clip.right, visible.right)};
        if (clip.right <= clip.left || clip.bottom <= clip.top) {
            env->SetAntiAliasing(wasAA);
            return;
        }
        c0 = short(clip.left / cw + 1), c1 = short(std::min<long>(C, (clip.right - 1) / cw + 1));
        r0 = short(clip.top / ch + 1), r1 = short(std::min<long>(R, (clip.bottom - 1) / ch + 1));
        originH = long(c0 - 1) * cw, originV = long(r0 - 1) * ch;
        const long gridRight = long(C) * cw, gridBottom = long(R) * ch;
        const bool colour = IsColorPane(env);
        if (clip.bottom > gridBottom)
            fView->DrawBackground(env, Rect{Clamp16(gridBottom), clip.left, clip.bottom, clip.right}, colour);
        if (clip.right > gridRight)
            fView->DrawBackground(env, Rect{clip.top, Clamp16(gridRight), clip.bottom, clip.right}, colour);
    }
    const long right = originH + long(std::max(0, c1 - c0 + 1)) * cw, bottom = originV + long(std::max(0, r1 - r0 + 1)) * ch;
    if (c1 < c0 || r1 < r0) {
        env->SetAntiAliasing(wasAA);
        return;
    }
    const short gridTop = Clamp16(originV), gridLeft = Clamp16(originH);
    env->SetBackColor(kCPWhiteColor);
    env->EraseRect(Rect{gridTop, gridLeft, Clamp16(bottom), Clamp16(right)});
    // Grid lines, then separators.
    env->SetForeColor(k3DContentColor);
    for (short c = c0; c <= c1; ++c) {
        const short x = Clamp16(originH + long(c - c0 + 1) * cw - 1);
        env->MoveTo(x, gridTop);
        env->LineTo(x, Clamp16(bottom - 1));
    }
    for (short r = r0; r <= r1; ++r) {
        const short y = Clamp16(originV + long(r - r0 + 1) * ch - 1);
        env->MoveTo(gridLeft, y);
        env->LineTo(Clamp16(right - 1), y);
    }
    env->SetForeColor(kCPBlackColor);
    for (short c = c0; c <= c1; ++c)
        if (ColumnHasSeparator(c)) {
            const short x = Clamp16(originH + long(c - c0) * cw - 1);
            env->MoveTo(x, gridTop);
            env->LineTo(x, Clamp16(bottom - 1));
        }
    for (short r = r0; r <= r1; ++r)
        if (RowHasSeparator(r)) {
            const short y = Clamp16(originV + long(r - r0) * ch - 1);
            env->MoveTo(gridLeft, y);
            env->LineTo(Clamp16(right - 1), y);
        }
    env->SetAntiAliasing(wasAA);
    // The cells, read per first-header position.
    CPTableHeader* first = fTable ? fTable->GetFirstHeader() : nullptr;
    if (!first) return;
    const bool colour = IsColorPane(env);
    CPTableSelection* selection = fView->GetSelection();
    auto rectOf = [&](short c, short r) {
        const long l = originH + long(c - c0) * cw, t = originV + long(r - r0) * ch;
        return Rect{Clamp16(t), Clamp16(l), Clamp16(t + ch), Clamp16(l + cw)};
    };
    const bool columnsFirst = fView->GetMainHeaderKind() == kCPColumnHeader;
    const short outerFrom = columnsFirst ? c0 : r0, outerTo = columnsFirst ? c1 : r1;
    const short innerFrom = columnsFirst ? r0 : c0, innerTo = columnsFirst ? r1 : c1;
    for (short o = outerFrom; o <= outerTo; ++o) {
        BeforeDrawingCells(first, o);
        for (short i = innerFrom; i <= innerTo; ++i) {
            const short c = columnsFirst ? o : i, r = columnsFirst ? i : o;
            const Rect cell = rectOf(c, r);
            DrawCellItem(env, first, o, i, cell, colour);
            if (!printing && selection && selection->CellIsSelected(c, r)) env->HiliteRect(cell);
        }
        AfterDrawingCells(first, o);
    }
}

void CPTableCellsView::DrawCell(CPGraphicEnv* env, short column, short row, bool colour) {
    CPTableHeader* first = fTable ? fTable->GetFirstHeader() : nullptr;
    if (!env || !first) return;
    const Rect r = CellRect(column, row);
    env->SetBackColor(kCPWhiteColor);
    env->EraseRect(r);
    env->SetForeColor(k3DContentColor);
    env->FrameRect(Rect{short(r.top - 1), short(r.left - 1), r.bottom, r.right});
    env->SetForeColor(kCPBlackColor);
    if (ColumnHasSeparator(column)) env->MoveTo(short(r.left - 1), r.top), env->LineTo(short(r.left - 1), short(r.bottom - 1));
    if (RowHasSeparator(row)) env->MoveTo(r.left, short(r.top - 1)), env->LineTo(short(r.right - 1), short(r.top - 1));
    const bool columnsFirst = fView->GetMainHeaderKind() == kCPColumnHeader;
    const short a = columnsFirst ? column : row, b = columnsFirst ? row : column;
    BeforeDrawingCells(first, a);
    DrawCellItem(env, first, a, b, r, colour);
    AfterDrawingCells(first, a);
    if (!IsPrinting() && fView->GetSelection() && fView->GetSelection()->CellIsSelected(column, row)) env->HiliteRect(r);
}

void CPTableCellsView::DrawCellItem(CPGraphicEnv* env, CPTableHeader* header, short first, short second, Rect rect,
                                    bool colour) {
    if (!IsPrinting() && HasSmallNote(header, first, second)) {
        env->SetForeColor(kCPDarkGrayColor);
        env->MoveTo(short(rect.left + 2), short(rect.top + 2));
        env->Line(6, 0);
        env->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0x0000});
        for (int i = 0; i < 6; ++i) env->Move(-6, 1), env->Line(6, 0);
        env->SetForeColor(kCPDarkGrayColor);
        env->Move(-2, 0);
        env->Line(2, 0);
        env->Line(0, -1);
        env->SetForeColor(kCPBlackColor);
    }
    const short n = GetNbOfLines();
    if (n < 1) return;
    const short band = short((rect.bottom - rect.top) / n);
    for (short i = 1; i <= n; ++i) {
        const short top = short(rect.top + (i - 1) * band);
        DrawCellItem(env, header, first, second, i, Rect{top, rect.left, short(top + band), rect.right}, colour);
    }
}

void CPTableCellsView::DrawCellItem(CPGraphicEnv* env, CPTableHeader* header, short first, short second, short line,
                                    Rect rect, bool colour) {
    unsigned char text[256] = {0};
    RGBColor textColour = kCPBlackColor;
    unsigned char style = 0;
    CPHJustif justif = kCPHJustifLeft;
    header->GetStringData(first, second, line, text, &textColour, &style, &justif);
    if (!text[0]) return;
    if (colour) env->SetForeColor(textColour);
    short font = 0, size = 12;
    fView->GetFontInfos(&font, &size);
    env->SetTextStyle(font, size, style, 1);
    env->DrawJustifString(justif, short(rect.left + 4), short(rect.right - 4), kCPVJustifCenter, rect.top, rect.bottom, text);
    env->SetForeColor(kCPBlackColor);
}

void CPTableCellsView::GetCellsAdjustValues(short* width, short* height) {
    short w = 0, h = 0;
    CPTableHeader* first = fTable ? fTable->GetFirstHeader() : nullptr;
    CPTableHeader* second = fTable ? fTable->GetSecondHeader() : nullptr;
    if (first && second) {
        const short F = first->GetNbOfHeaders(), S = second->GetNbOfHeaders();
        for (short a = 1; a <= F; ++a) {
            first->BeforeGettingData(a);
            for (short b = 1; b <= S; ++b) {
                short cw = 0, chh = 0;
                GetCellsAdjustValues(first, a, b, &cw, &chh);
                w = std::max(w, cw);
                h = std::max(h, chh);
            }
            first->AfterGettingData(a);
        }
    }
    *width = w;
    *height = h;
}

void CPTableCellsView::GetCellsAdjustValues(CPTableHeader* header, short first, short second, short* width,
                                            short* height) {
    short w = 0, h = 0;
    for (short line = 1; line <= GetNbOfLines(); ++line) {
        short lw = 0, lh = 0;
        GetCellsAdjustValues(header, first, second, line, &lw, &lh);
        w = std::max(w, lw);
        h = std::max(h, lh);
    }
    *width = w;
    *height = h;
}

void CPTableCellsView::GetCellsAdjustValues(CPTableHeader* header, short first, short second, short line, short* width,
                                            short* height) {
    unsigned char text[256] = {0};
    unsigned char style = 0;
    CPHJustif justif = kCPHJustifLeft;
    header->GetStringData(first, second, line, text, nullptr, &style, &justif);
    CPGraphicEnv* env = fView->MeasuringEnv();
    short font = 0, size = 12;
    fView->GetFontInfos(&font, &size);
    env->SetTextStyle(font, size, style, 1);
    *width = short(env->GetStringWidth(text) + 10);
    *height = short(env->CurrentFontHeight() * 13 / 10);
}

bool CPTableCellsView::ClickInside(CPGraphicEnv*, Point where, short button, short clicks, short modifiers) {
    fClickModifiers = modifiers;
    short column = 0, row = 0;
    if (!PointToCell(where, &column, &row)) {
        fView->BecomeTheTarget();
        return true;
    }
    if (ClickInCell(where, column, row, button, clicks)) fView->BecomeTheTarget();
    return true;
}

short CPTableCellsView::ClickInCell(Point, short column, short row, short button, short clicks) {
    if (clicks == 2) return ViewCell(column, row, 0, true);
    if (clicks != 1) return 0;
    CPTableSelection* selection = fView->GetSelection();
    if (!selection) return 0;
    const short modifiers = fClickModifiers;
    const uint32_t start = PlatformTickCount();
    const bool wasSelected = selection->CellIsSelected(column, row);
    bool held = true, first = true;
    do {
        Point mouse{};
        GetMousePos(&mouse);
        const Rect visible = fView->GetVisibleCellsRect();
        if (!first) {
            const short dh = mouse.h < visible.left ? -1 : mouse.h >= visible.right ? 1 : 0;
            const short dv = mouse.v < visible.top ? -1 : mouse.v >= visible.bottom ? 1 : 0;
            if (dh || dv) fView->ScrollBy(dh, dv);
        }
        const Rect now = fView->GetVisibleCellsRect();
        mouse.h = std::clamp<short>(mouse.h, now.left, short(now.right - 1));
        mouse.v = std::clamp<short>(mouse.v, now.top, short(now.bottom - 1));
        short c = 0, r = 0;
        if (PointToCell(mouse, &c, &r)) {
            if (c != column || r != row) held = false;
            if (CPCell{c, r} == fLastClicked) {
                if (held && button == 1 && ((modifiers & kControlKey) || PlatformTickCount() - start > kLongClickTicks)) {
                    LongClickInCell(c, r, mouse);
                    return 0;
                }
            } else if (wasSelected) {
                bool dragged = false;
                DragSelection(mouse, c, r, &dragged);
                if (dragged) SelectionDraggedToTrash();
                return 0;
            } else {
                selection->SelectCell(c, r, modifiers);
                fLastClicked = {c, r};
            }
        }
        if (button == 2 && !wasSelected) {
            LongClickInCell(column, row, mouse);
            return 0;
        }
        first = false;
    } while (CPButtonStillDown());
    return 0;
}

void CPTableCellsView::LongClickInCell(short column, short row, Point where) {
    CPSetCursor(0);
    CPMenu menu(false);
    if (AddMenuItems(menu, column, row) <= 0) return;
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, where, &menuId, &item);
    if (chosen > 0) HandleMenuItem(true, menu, menuId, chosen, column, row);
}

short CPTableCellsView::ViewCell(short column, short row, short line, bool flag) {
    return fView->ViewCell(column, row, line, flag);
}

short CPTableCellsView::AddMenuItems(CPMenu& menu, short column, short row) {
    return fView->AddMenuItems(CPCell{column, row}, menu);
}

void CPTableCellsView::HandleMenuItem(bool main, CPMenu& menu, short menuId, short item, short column, short row) {
    fView->HandleMenuItem(CPCell{column, row}, main, menu, menuId, item);
}

bool CPTableCellsView::GetHelp(Point where, unsigned char* text, Rect* r) {
    short column = 0, row = 0;
    if (!PointToCell(where, &column, &row)) return false;
    return GetCellHelp(where, column, row, text, r);
}

void CPTableCellsView::FillDragData(CPDragRef drag, short item) {
    const std::string text = fView->SelectionToText(1, false);
    AddDragData(drag, item, CPFourCC("TEXT"), long(text.size()), text.data(), false);
}

bool CPTableCellsView::HandleKeyDown(unsigned char character, short modifiers) {
    return fView->HandleKeyDown(character, modifiers) || CPScrollingView::HandleKeyDown(character, modifiers);
}

void CPTableCellsView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != fView || broadcastClass != kCPTableViewMessage) return;
    if (code == 1 || code == 4 || code == 5 || code == 8) Refresh();
}

void CPTableCellsView::ScrolledTo(long h, long v, bool redraw) {
    if (CPTableHeaderView* c = fView->GetHeaderView(kCPColumnHeader)) c->ScrollTo(h, 0, redraw);
    if (CPTableHeaderView* r = fView->GetHeaderView(kCPRowHeader)) r->ScrollTo(0, v, redraw);
}

void CPTableCellsView::ScrolledBy(long dh, long dv, bool redraw) {
    if (CPTableHeaderView* c = fView->GetHeaderView(kCPColumnHeader)) c->ScrollBy(dh, 0, redraw);
    if (CPTableHeaderView* r = fView->GetHeaderView(kCPRowHeader)) r->ScrollBy(0, dv, redraw);
}

// Grid view

struct CPTableView::Measuring {
    PlatformImage image{1, 1};
    std::unique_ptr<PlatformCGContext> context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env{context.get(), Rect{0, 0, 1, 1}, true};
};

CPTableView::CPTableView(CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader, CPTableHeader* rowHeader,
                         CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                         long resizing)
    : fTable(table), fCornerModel(corner), fColumnHeaderModel(columnHeader), fRowHeaderModel(rowHeader) {
    fTableController = new CocoaTableViewController(this, PlatformMakeRect(float(left), float(top), float(width), float(height)));
    AttachController(fTableController);
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
    fSelection.reset(MakeSelection());
    if (fTable) fTable->AddListener(this, true);
}

CPTableView::~CPTableView() {
    // The sub-panes go first (they listen to this view), each unknown here before it goes.
    CPPane* panes[] = {fCells, fRowHeader, fColumnHeader, fTopLeft};
    fCells = nullptr, fRowHeader = nullptr, fColumnHeader = nullptr, fTopLeft = nullptr;
    for (CPPane* pane : panes) delete pane;
    DetachController();
    fTableController = nullptr;
}

CPGraphicEnv* CPTableView::MeasuringEnv() {
    if (!fMeasuring) fMeasuring = std::make_unique<Measuring>();
    return &fMeasuring->env;
}

void CPTableView::ITableView() {
    for (CPPane* pane : {static_cast<CPPane*>(MakeTopLeftView()), static_cast<CPPane*>(MakeColumnHeaderView()),
                         static_cast<CPPane*>(MakeRowHeaderView()), static_cast<CPPane*>(MakeCellsView())})
        TakePlatformClicks(pane);
    if (fTableController) fTableController->setAllViews(true);
    SetTableSize();
}

CPTableTopLeftView* CPTableView::MakeTopLeftView() {
    return new CPTableTopLeftView(this, fCornerModel, nullptr, nullptr, 1000, 0, 0, 300, 30, 12);
}

CPTableHeaderView* CPTableView::MakeColumnHeaderView() {
    return new CPTableHeaderView(this, kCPColumnHeader, fColumnHeaderModel, nullptr, nullptr, 1001, 300, 0, 1000, 30, 16);
}

CPTableHeaderView* CPTableView::MakeRowHeaderView() {
    return new CPTableHeaderView(this, kCPRowHeader, fRowHeaderModel, nullptr, nullptr, 1002, 0, 30, 300, 1500, 32);
}

CPTableCellsView* CPTableView::MakeCellsView() {
    return new CPTableCellsView(fTable, this, nullptr, nullptr, 1003, 300, 30, 1000, 1500, 48);
}

void CPTableView::SetHeaderView(short kind, CPTableHeaderView* view) {
    (kind == kCPColumnHeader ? fColumnHeader : fRowHeader) = view;
    if (view && fTable && view->GetTableHeader() && view->GetTableHeader() == fTable->GetFirstHeader())
        fMainHeaderKind = kind;
}

CPTableHeaderView* CPTableView::GetHeaderView(short kind) {
    if (kind == kCPRowHeader) return fRowHeader;
    if (kind == kCPColumnHeader) return fColumnHeader;
    return nullptr;
}

short CPTableView::GetNbOfRows() { return fRowHeader ? fRowHeader->GetNbOfHeaders() : 0; }

short CPTableView::GetNbOfColumns() { return fColumnHeader ? fColumnHeader->GetNbOfHeaders() : 0; }

void CPTableView::RefreshAll() {
    for (CPPane* pane : {static_cast<CPPane*>(fTopLeft), static_cast<CPPane*>(fColumnHeader),
                         static_cast<CPPane*>(fRowHeader), static_cast<CPPane*>(fCells)})
        if (pane) pane->Refresh();
    if (fTableController) fTableController->refresh();
}

void CPTableView::SetTableSize() {
    if (!fTableController) return;
    fTableController->setAllViews(false);
    fTableController->refresh();
    RefreshAll();
}

void CPTableView::SetTableDim(short, short) {
    if (!fTableController) return;
    fTableController->setAllViews(false);
    fTableController->refresh();
}

Rect CPTableView::GetVisibleCellsRect() {
    const long W = long(GetNbOfColumns()) * GetCellWidth(1), H = long(GetNbOfRows()) * GetCellHeight(1);
    if (!fTableController || !fTableController->hasSubPanes()) return Rect{0, 0, Clamp16(H), Clamp16(W)};
    const PlatformFPoint at = fTableController->scrollPosition();
    const PlatformFSize size = fTableController->clipView()->Frame().size;
    const long left = long(at.x), top = long(at.y);
    return Rect{Clamp16(top), Clamp16(left), Clamp16(top + long(size.height) - GetHeaderSize(kCPColumnHeader)),
                Clamp16(left + long(size.width) - GetHeaderSize(kCPRowHeader))};
}

// Display settings

void CPTableView::GetDisplayInfos(CPTableDisplayInfos* infos) { *infos = fInfos; }

void CPTableView::GetDefaultDisplayInfos(CPTableDisplayInfos* infos) {
    *infos = CPTableDisplayInfos();
    infos->nbOfLines = fInfos.nbOfLines;
    infos->cellHeight = short(fInfos.nbOfLines * 20);
}

void CPTableView::GetFontInfos(short* font, short* size) {
    if (font) *font = fInfos.textFont;
    if (size) *size = fInfos.textSize;
}

void CPTableView::SetDisplayInfos(const CPTableDisplayInfos& infos) {
    fInfos = infos;
    if (fInfos.nbOfLines < 1) fInfos.nbOfLines = 1;  // no line would leave nothing to show
    if (fInfos.columnHeaderHeight <= fInfos.textSize) fInfos.columnHeaderHeight = short(fInfos.textSize * 13 / 10);
    if (fInfos.cellHeight <= fInfos.textSize) fInfos.cellHeight = short(fInfos.textSize * 13 / 10);
    BroadcastMessage(kCPTableViewMessage, kCPTableViewSettings, &fInfos);
    SetTableSize();
}

void CPTableView::SetNbOfLines(short lines) {
    if (lines < 1) return;
    const short old = fInfos.nbOfLines;
    SetCellHeight(0, short(fInfos.cellHeight * lines / std::max<short>(1, old)));
    fInfos.nbOfLines = lines;
    short counts[2] = {old, lines};
    BroadcastMessage(kCPTableMessage, kCPTableViewLinesChanged, counts);
}

unsigned char* CPTableView::GetLineName(short line, unsigned char* text, RGBColor* colour) {
    if (!fTable) {
        text[0] = 0;
        return text;
    }
    return fTable->GetLineName(line, text, colour);
}

unsigned char CPTableView::GetLineSymbol(short line, RGBColor* colour) {
    return fTable ? fTable->GetLineSymbol(line, colour) : 0;
}

void CPTableView::SetHeaderSize(short kind, short size) {
    (kind == kCPColumnHeader ? fInfos.columnHeaderHeight : fInfos.rowHeaderWidth) = size;
    SetTableSize();
    BroadcastMessage(kCPTableViewMessage, kind == kCPRowHeader ? kCPTableViewRowHeaderWidth : kCPTableViewColumnHeaderHeight,
                     &size);
}

void CPTableView::SetHeaderSizeLimits(short kind, short minimum, short maximum) {
    short limits[2] = {minimum, maximum};
    if (kind == kCPColumnHeader)
        fInfos.columnHeaderHeightMin = minimum, fInfos.columnHeaderHeightMax = maximum;
    else
        fInfos.rowHeaderWidthMin = minimum, fInfos.rowHeaderWidthMax = maximum;
    BroadcastMessage(kCPTableViewMessage, kind == kCPRowHeader ? kCPTableViewRowHeaderLimits : kCPTableViewColumnHeaderLimits,
                     limits);
}

void CPTableView::GetHeaderSizeLimits(short kind, short* minimum, short* maximum) {
    *minimum = kind == kCPColumnHeader ? fInfos.columnHeaderHeightMin : fInfos.rowHeaderWidthMin;
    *maximum = kind == kCPColumnHeader ? fInfos.columnHeaderHeightMax : fInfos.rowHeaderWidthMax;
}

void CPTableView::SetCellWidth(short, short size) {
    if (size != fInfos.cellWidth) {
        fInfos.cellWidth = size;
        BroadcastMessage(kCPTableViewMessage, kCPTableViewCellWidth, &size);
    }
    SetTableSize();
}

void CPTableView::SetCellHeight(short, short size) {
    if (size != fInfos.cellHeight) {
        fInfos.cellHeight = size;
        BroadcastMessage(kCPTableViewMessage, kCPTableViewCellHeight, &size);
    }
    SetTableSize();
}

void CPTableView::SetCellsSizeLimits(short minWidth, short maxWidth, short minHeight, short maxHeight) {
    short limits[4] = {minWidth, maxWidth, minHeight, maxHeight};
    if (minWidth != fInfos.cellWidthMin || maxWidth != fInfos.cellWidthMax) {
        fInfos.cellWidthMin = minWidth, fInfos.cellWidthMax = maxWidth;
        BroadcastMessage(kCPTableViewMessage, kCPTableViewCellLimits, limits);
    }
    if (minHeight != fInfos.cellHeightMin || maxHeight != fInfos.cellHeightMax) {
        fInfos.cellHeightMin = minHeight, fInfos.cellHeightMax = maxHeight;
        BroadcastMessage(kCPTableViewMessage, kCPTableViewCellLimits, limits);
    }
    SetTableSize();
}

void CPTableView::GetCellSizeLimits(short* minWidth, short* maxWidth, short* minHeight, short* maxHeight) {
    *minWidth = fInfos.cellWidthMin, *maxWidth = fInfos.cellWidthMax;
    *minHeight = fInfos.cellHeightMin, *maxHeight = fInfos.cellHeightMax;
}

void CPTableView::GetAdjustValues(short* rowHeader, short* cellWidth, short* columnHeader, short* lineHeight) {
    short colW = 0, colH = 0, rowW = 0, rowH = 0, cellW = 0, cellH = 0;
    if (fColumnHeader) fColumnHeader->GetHeaderAdjustValues(&colW, &colH);
    if (fRowHeader) fRowHeader->GetHeaderAdjustValues(&rowW, &rowH);
    if (fCells) fCells->GetCellsAdjustValues(&cellW, &cellH);
    *cellWidth = std::max<short>(0, std::min(std::max(colW, cellW), fInfos.cellWidthMax));
    *lineHeight = std::max<short>(0, std::min(std::max(rowH, cellH), fInfos.cellHeightMax));
    *rowHeader = std::max<short>(0, std::min(short(rowW + (HasLineSymbols() ? 14 : 0)), fInfos.rowHeaderWidthMax));
    *columnHeader = std::max<short>(0, std::min(colH, fInfos.columnHeaderHeightMax));
}

void CPTableView::AdjustTable(bool rowHeader, bool cellWidth, bool columnHeader, bool cellHeight) {
    short rw = 0, cw = 0, ch = 0, lh = 0;
    GetAdjustValues(&rw, &cw, &ch, &lh);
    if (rowHeader) SetHeaderSize(kCPRowHeader, rw);
    if (cellWidth) SetCellWidth(0, cw);
    if (columnHeader) SetHeaderSize(kCPColumnHeader, ch);
    if (cellHeight) SetCellHeight(0, short(GetNbOfLines() * lh));
}

bool CPTableView::HasSeparator(short, short position) { return fInfos.showDividers && (position - 1) % 3 == 0; }

void CPTableView::DrawBackground(CPGraphicEnv* env, Rect rect, bool) {
    env->SetForeColor(RGBColor{0xD4D4, 0xD4D4, 0xD4D4});
    env->PaintRect(rect);
    env->SetForeColor(kCPBlackColor);
}

// Selection

void CPTableView::SetSelection(CPTableSelection* selection) { fSelection.reset(selection); }

void CPTableView::SelectionChanged() {
    BroadcastMessage(kCPTableViewMessage, kCPTableViewSelection, nullptr);
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

void CPTableView::SelectRow(short row, bool) {
    if (fRowHeader && fRowHeader->GetCocoaView()) fRowHeader->GetCocoaView()->SetNeedsDisplay();
    (void)row;
}

void CPTableView::SelectColumn(short column, bool) {
    if (fColumnHeader && fColumnHeader->GetCocoaView()) fColumnHeader->GetCocoaView()->SetNeedsDisplay();
    (void)column;
}

// The cell's part of the cells view is redrawn: the drawing shows the selection, so a
// mark and its unmark leave the same pixels whatever their order.
void CPTableView::SelectCell(short column, short row, bool) {
    if (!fCells || !fCells->GetCocoaView()) return;
    const Rect r = fCells->CellRect(column, row);
    fCells->GetCocoaView()->SetNeedsDisplayInRect(PlatformMakeRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void CPTableView::DoSelectAll() {
    if (fSelection) fSelection->SelectAll();
}

// Text of the selection

void CPTableView::CellText(short column, short row, short line, unsigned char* text) {
    text[0] = 0;
    CPTableHeader* first = fTable ? fTable->GetFirstHeader() : nullptr;
    if (!first) return;
    const bool columnsFirst = fMainHeaderKind == kCPColumnHeader;
    const short a = columnsFirst ? column : row, b = columnsFirst ? row : column;
    first->BeforeGettingData(a);
    RGBColor colour = kCPBlackColor;
    unsigned char style = 0;
    CPHJustif justif = kCPHJustifLeft;
    first->GetStringData(a, b, line, text, &colour, &style, &justif);
    first->AfterGettingData(a);
}

namespace {

// A header's title at a view position, in UTF-8.
std::string HeaderTitle(CPTableHeaderView* view, short position) {
    unsigned char text[256] = {0};
    unsigned char style = 0;
    RGBColor colour = kCPBlackColor;
    if (view && view->GetTableHeader()) view->GetTableHeader()->GetHeaderName(position, text, &style, &colour);
    return CPAccessibleText(text);
}

}  // namespace

std::string CPTableView::AccessibleName() {
    std::string name = GetAccessibleName();
    if (name.empty())
        if (PlatformView* view = GetCocoaView(); view && view->Window()) name = view->Window()->Title();
    return name.empty() ? CPAccessibleName(kCPAccessibleGrid) : name;
}

std::string CPTableView::AccessibleCurrentCell() {
    if (!fSelection) return {};
    const CPTableSelectionKind kind = fSelection->GetSelectionKind();
    const CPTableSelectionItem at = fSelection->GetAnchor();
    std::string value;
    if ((kind == kCPCellsSelection || kind == kCPRowsSelection) && at.row >= 1 && at.row <= GetNbOfRows())
        CPAppendAccessibleItem(value, HeaderTitle(fRowHeader, at.row));
    if ((kind == kCPCellsSelection || kind == kCPColumnsSelection) && at.column >= 1 && at.column <= GetNbOfColumns())
        CPAppendAccessibleItem(value, HeaderTitle(fColumnHeader, at.column));
    if (kind == kCPCellsSelection && at.row >= 1 && at.row <= GetNbOfRows() && at.column >= 1 &&
        at.column <= GetNbOfColumns()) {
        unsigned char text[256];
        for (short line = 1; line <= std::max<short>(GetNbOfLines(), 1); ++line) {
            CellText(at.column, at.row, line, text);
            CPAppendAccessibleItem(value, CPAccessibleText(text));
        }
    }
    return value;
}

std::string CPTableView::AccessibleRow(short row) {
    if (row < 1 || row > GetNbOfRows()) return {};
    std::string value = HeaderTitle(fRowHeader, row);
    unsigned char text[256];
    for (short c = 1, C = GetNbOfColumns(); c <= C; ++c) {
        CellText(c, row, 1, text);
        CPAppendAccessibleItem(value, CPAccessibleText(text));
    }
    return value;
}

std::string CPTableView::SelectionToText(short line, bool titles) {
    TabCrWriter w;
    const CPTableSelectionKind k = fSelection ? fSelection->GetSelectionKind() : kCPNoSelection;
    const short C = GetNbOfColumns(), R = GetNbOfRows();
    unsigned char text[256];
    auto title = [&](CPTableHeaderView* view, short p) {
        text[0] = 0;
        unsigned char style = 0;
        RGBColor colour = kCPBlackColor;
        if (view && view->GetTableHeader()) view->GetTableHeader()->GetHeaderName(p, text, &style, &colour);
    };
    if (k == kCPCellsSelection && fSelection->GetNbOfItems() == 1) {
        CPTableSelectionItem item;
        fSelection->GetNthItem(1, item);
        CellText(item.column, item.row, line, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    if (k == kCPCellsSelection) {
        // One record per row holding selected cells, ended after its last one.
        for (short r = 1; r <= R; ++r) {
            short last = 0;
            for (short c = C; c >= 1 && !last; --c)
                if (fSelection->CellIsSelected(c, r)) last = c;
            for (short c = 1; c <= last; ++c)
                if (fSelection->CellIsSelected(c, r)) {
                    CellText(c, r, line, text);
                    w.Field(text, c == last);
                }
        }
        return w.out;
    }
    auto columnWanted = [&](short c) { return k == kCPNoSelection || (k == kCPColumnsSelection && fSelection->ColumnIsSelected(c)); };
    if (titles) {
        if (k == kCPNoSelection) {
            const unsigned char empty[1] = {0};
            w.Field(empty, C == 0);
        }
        for (short c = 1; c <= C; ++c)
            if (columnWanted(c)) {
                title(fColumnHeader, c);
                w.Field(text, k == kCPColumnsSelection || c == C);
            }
    }
    for (short r = 1; r <= R; ++r) {
        if (k == kCPRowsSelection && !fSelection->RowIsSelected(r)) continue;
        if (titles && (k == kCPNoSelection || k == kCPRowsSelection)) {
            title(fRowHeader, r);
            w.Field(text, C == 0);
        }
        for (short c = 1; c <= C; ++c) {
            if (k == kCPColumnsSelection && !fSelection->ColumnIsSelected(c)) continue;
            CellText(c, r, line, text);
            w.Field(text, k == kCPColumnsSelection || c == C);
        }
    }
    return w.out;
}

bool CPTableView::DoForEachSelectedCells(void* context, short line, CellVisitor visitor) {
    CPTableHeader* first = fTable ? fTable->GetFirstHeader() : nullptr;
    if (!first || !visitor) return true;
    const short C = GetNbOfColumns(), R = GetNbOfRows();
    const bool columnsFirst = fMainHeaderKind == kCPColumnHeader;
    for (short r = 1; r <= R; ++r) {
        if (!columnsFirst) first->BeforeGettingData(r);
        bool go = true;
        for (short c = 1; c <= C && go; ++c) {
            if (fSelection && fSelection->GetSelectionKind() != kCPNoSelection && !fSelection->CellIsSelected(c, r)) continue;
            const short a = columnsFirst ? c : r, b = columnsFirst ? r : c;
            if (columnsFirst) first->BeforeGettingData(a);
            go = visitor(context, first, a, b, line);
            if (columnsFirst) first->AfterGettingData(a);
        }
        if (!columnsFirst) first->AfterGettingData(r);
        if (!go) return false;
    }
    return true;
}

void CPTableView::DoCopy(short line) {
    const std::string text = SelectionToText(line, true);
    CPPutToScrap(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
}

// The old file is replaced only once the whole new text is written.
bool CPTableView::DoExport(short line) {
    FSSpec file;
    bool replacing = false;
    const unsigned char empty[1] = {0};
    if (!CPStandardSaveFile(empty, empty, nullptr, CPFourCC("TEXT"), &file, &replacing)) return false;
    const std::string text = SelectionToText(line, true);
    CPWriteTextFile(file, text);
    return true;
}

// Commands

bool CPTableView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const CPTableSelectionKind k = fSelection ? fSelection->GetSelectionKind() : kCPNoSelection;
    if (checked) *checked = false;
    bool on = false;
    switch (command) {
    case kCPTableCopyCommand:
    case kCPTableExportCommand:
    case kCPTableFitCommand: on = true; break;
    case 900: case 905: on = k == kCPCellsSelection; break;
    case 901: case 906: on = k == kCPColumnsSelection; break;
    case 902: case 907: on = k == kCPRowsSelection; break;
    case 903: case 908: on = k == kCPRowsSelection || k == kCPColumnsSelection; break;
    default: return false;
    }
    if (enabled) *enabled = on;
    return true;
}

bool CPTableView::DoCommand(uint32_t command) {
    const CPTableSelectionKind k = fSelection ? fSelection->GetSelectionKind() : kCPNoSelection;
    CPTableSelectionItem item;
    const bool hasItem = fSelection && fSelection->GetNthItem(1, item);
    switch (command) {
    case kCPTableCopyCommand: DoCopy(1); return true;
    case kCPTableExportCommand: DoExport(1); return true;
    case kCPTableFitCommand:
        DoDefaultHeightWidth();
        DoAdjustHeightAndWidth();
        return true;
    case 900: case 905:
        if (k != kCPCellsSelection || !hasItem) return false;
        ViewCell(item.column, item.row, 0, command == 900);
        return true;
    case 901: case 906:
        if (k != kCPColumnsSelection || !hasItem) return false;
        ViewHeader(kCPColumnHeader, item.column, command == 901);
        return true;
    case 902: case 907:
        if (k != kCPRowsSelection || !hasItem) return false;
        ViewHeader(kCPRowHeader, item.row, command == 902);
        return true;
    case 903: case 908:
        if ((k != kCPRowsSelection && k != kCPColumnsSelection) || !hasItem) return false;
        ViewHeader(k == kCPColumnsSelection ? kCPColumnHeader : kCPRowHeader, item.GetRange(k), command == 903);
        return true;
    default: return false;
    }
}

void CPTableView::DoDefaultHeightWidth() {
    CPTableDisplayInfos infos;
    GetDefaultDisplayInfos(&infos);
    SetDisplayInfos(infos);
}

void CPTableView::DoSetTextFont(short font) {
    CPTableDisplayInfos infos;
    GetDisplayInfos(&infos);
    infos.textFont = font;
    SetDisplayInfos(infos);
    DoAdjustHeightAndWidth();
}

void CPTableView::DoSetTextSize(short size) {
    CPTableDisplayInfos infos;
    GetDisplayInfos(&infos);
    infos.textSize = size;
    SetDisplayInfos(infos);
    DoAdjustHeightAndWidth();
}

void CPTableView::DoShowDividers() {
    CPTableDisplayInfos infos;
    GetDisplayInfos(&infos);
    infos.showDividers = !infos.showDividers;
    SetDisplayInfos(infos);
}

void CPTableView::DoShowLineSymbols() {
    CPTableDisplayInfos infos;
    GetDisplayInfos(&infos);
    infos.showLineSymbols = !infos.showLineSymbols;
    SetDisplayInfos(infos);
}

void CPTableView::DoSwapRowsAndColumns() {
    if (!fColumnHeader || !fRowHeader) return;
    CPTableHeader* columns = fColumnHeader->GetTableHeader();
    fColumnHeader->SetTableHeader(fRowHeader->GetTableHeader());
    fRowHeader->SetTableHeader(columns);
    fMainHeaderKind = fMainHeaderKind == kCPColumnHeader ? kCPRowHeader : kCPColumnHeader;
    if (fSelection) fSelection->ClearSelection();  // its positions belonged to the other layout
    SetTableDim(0, 0);
    AdjustTable(true, true, true, true);
    RefreshAll();
}

short CPTableView::ViewHeader(short kind, short position, bool) {
    if (!fTable) return 0;
    return kind == fMainHeaderKind ? fTable->OpenFirstHeader(position) : fTable->OpenSecondHeader(position);
}

short CPTableView::ViewCell(short column, short row, short line, bool flag) {
    if (!fTable) return 0;
    const bool columnsFirst = fMainHeaderKind == kCPColumnHeader;
    CPCellViewer* viewer = fTable->OpenCell(columnsFirst ? column : row, columnsFirst ? row : column, line, flag);
    if (!viewer) return 0;
    ViewCell(viewer, flag);
    return short(GetNbOfColumns() * row + column);
}

void CPTableView::HeaderSizeChanged(CPTableHeader* header, short) {
    if ((fColumnHeader && fColumnHeader->GetTableHeader() == header) || (fRowHeader && fRowHeader->GetTableHeader() == header))
        SetTableDim(0, 0);
}

// Menus

short CPTableView::AddMenuItems(CPMenu& menu) {
    auto add = [&](short index) { menu.AddItem(CPString(TableString(index).c_str()), true, false, false); };
    add(kCPTableSelectAllIndex);
    menu.AddSeparator(false);
    try {
        if (!fFontsMenu) fFontsMenu = std::make_unique<CPTextFontsMenu>();
        if (!fSizesMenu) fSizesMenu = std::make_unique<CPTextSizesMenu>();
        fFontsMenu->SetTextFont(fInfos.textFont);
        fSizesMenu->SetTextSize(fInfos.textSize);
        menu.AddSubMenuItem(CPString(TableString(kCPTableFontsIndex).c_str()), true, *fFontsMenu);
        menu.AddSubMenuItem(CPString(TableString(kCPTableSizesIndex).c_str()), true, *fSizesMenu);
    } catch (const CPException&) {
        // Without the font and size menus their items stay, disabled.
        menu.AddItem(CPString(TableString(kCPTableFontsIndex).c_str()), false, false, false);
        menu.AddItem(CPString(TableString(kCPTableSizesIndex).c_str()), false, false, false);
    }
    menu.AddSeparator(false);
    for (short index : {kCPTableDefaultSizesIndex, kCPTableAdjustBothIndex, kCPTableAdjustWidthIndex, kCPTableAdjustHeightIndex})
        add(index);
    menu.AddSeparator(false);
    menu.AddItem(CPString(TableString(kCPTableDividersIndex).c_str()), true, fInfos.showDividers != 0, false);
    menu.AddItem(CPString(TableString(kCPTableLineSymbolsIndex).c_str()), true, fInfos.showLineSymbols != 0, false);
    menu.AddSeparator(false);
    menu.AddItem(CPString(TableString(kCPTableSwapIndex).c_str()), true, fInfos.swapRowsAndColumns != 0, false);
    const short n = GetNbOfLines();
    if (n >= 1) {
        menu.AddSeparator(false);
        unsigned char name[256];
        for (short i = 1; i <= n; ++i)
            menu.AddItem(CPString(TableString(kCPTableCopyIndex, PString(GetLineName(i, name, nullptr))).c_str()), true, false, false);
        menu.AddSeparator(false);
        for (short i = 1; i <= n; ++i)
            menu.AddItem(CPString(TableString(kCPTableExportIndex, PString(GetLineName(i, name, nullptr))).c_str()), true, false, false);
    }
    return menu.GetNbOfItems();
}

void CPTableView::HandleMenuItem(bool main, CPMenu&, short menuId, short item) {
    if (!main && menuId == kFontsMenuId && fFontsMenu) return DoSetTextFont(fFontsMenu->GetTextFont(item));
    if (!main && menuId == kSizesMenuId && fSizesMenu) return DoSetTextSize(fSizesMenu->GetTextSize(item));
    const short n = GetNbOfLines();
    switch (item) {
    case 1: DoSelectAll(); return;
    case 6: DoDefaultHeightWidth(); return;
    case 7: DoAdjustHeightAndWidth(); return;
    case 8: DoAdjustWidth(); return;
    case 9: DoAdjustHeight(); return;
    case 11: DoShowDividers(); return;
    case 12: DoShowLineSymbols(); return;
    case 14: DoSwapRowsAndColumns(); return;
    default: break;
    }
    if (item >= 16 && item <= 15 + n) DoCopy(short(item - 15));
    else if (item >= n + 17 && item <= 2 * n + 16) DoExport(short(item - n - 16));
}

// The copy and export items of a cell or a header.
short CPTableView::AddMenuItems(CPCell, CPMenu& menu) {
    const short n = GetNbOfLines();
    unsigned char name[256];
    for (short i = 1; i <= n; ++i)
        menu.AddItem(CPString(TableString(kCPTableCopyIndex, PString(GetLineName(i, name, nullptr))).c_str()), true, false, false);
    if (n >= 1) menu.AddSeparator(false);
    for (short i = 1; i <= n; ++i)
        menu.AddItem(CPString(TableString(kCPTableExportIndex, PString(GetLineName(i, name, nullptr))).c_str()), true, false, false);
    return menu.GetNbOfItems();
}

short CPTableView::AddMenuItems(CPTableHeaderView*, short, CPMenu& menu) {
    if (GetNbOfLines() < 1) return 0;
    return AddMenuItems(CPCell{}, menu);
}

void CPTableView::HandleMenuItem(CPCell, bool, CPMenu&, short, short item) {
    const short n = GetNbOfLines();
    if (item >= 1 && item < n + 1) DoCopy(item);
    else if (item > n + 1) DoExport(short(item - n - 1));
}

void CPTableView::HandleMenuItem(CPTableHeaderView*, short, bool main, CPMenu& menu, short menuId, short item) {
    HandleMenuItem(CPCell{}, main, menu, menuId, item);
}

// Keys and scrolling

bool CPTableView::HandleKeyDown(unsigned char character, short modifiers) {
    if (!fSelection) return false;
    switch (character) {
    case kLeftArrow: fSelection->MoveSelection(-1, 0, modifiers); break;
    case kRightArrow: fSelection->MoveSelection(1, 0, modifiers); break;
    case kUpArrow: fSelection->MoveSelection(0, -1, modifiers); break;
    case kDownArrow: fSelection->MoveSelection(0, 1, modifiers); break;
    case kPageUpKey: fSelection->MoveSelection(0, -kPageRows, modifiers); break;
    case kPageDownKey: fSelection->MoveSelection(0, kPageRows, modifiers); break;
    case kHomeKey: fSelection->SelectCell(1, 1, modifiers); break;
    case kEndKey: fSelection->SelectCell(GetNbOfColumns(), GetNbOfRows(), modifiers); break;
    default: return CPPane::HandleKeyDown(character, modifiers);
    }
    fSelection->ShowSelection();
    return true;
}

void CPTableView::ScrollBy(short columns, short rows) {
    if (fTableController)
        fTableController->scrollToOffset({float(columns * GetCellWidth(1)), float(rows * GetCellHeight(1))});
}

Point CPTableView::GetScrollPosition() {
    if (!fTableController) return {};
    const PlatformFPoint p = fTableController->scrollPosition();
    return CPPanePoint(p);
}

void CPTableView::SetScrollPosition(Point p) {
    if (fTableController) fTableController->scrollTo({float(p.h), float(p.v)});
}

void CPTableView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != fTable || broadcastClass != kCPTableMessage) return;
    if (code == kCPTableFirstHeaderCountChanged || code == kCPTableSecondHeaderCountChanged)
        SetTableDim(0, 0);
    else if (code >= kCPTableFirstHeaderChanged && code <= kCPTableCellsChanged)
        RefreshAll();
}

// Printing

void CPTableView::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    fPages.clear();
    const long A = long(page.bottom - page.top) - GetHeaderSize(kCPColumnHeader);
    const long B = long(page.right - page.left) - GetHeaderSize(kCPRowHeader);
    const short C = GetNbOfColumns(), R = GetNbOfRows();
    const short cw = GetCellWidth(1), ch = GetCellHeight(1);
    short pagesAcross = 0, pagesDown = 0;
    CPTableViewPrintInfos band{1, 1, 0, 0, cw, ch};
    long heightLeft = A;
    for (short r = 1; r <= R + 1; ++r) {
        const bool endsBand = r == R + 1 || (heightLeft < ch && r > band.firstRow);
        if (!endsBand) {
            heightLeft -= ch;
            continue;
        }
        // The band holds rows firstRow .. r - 1: cut its columns into pages.
        band.nbOfRows = short(r - band.firstRow);
        CPTableViewPrintInfos running = band;
        running.firstColumn = 1;
        long widthLeft = B;
        short count = 0;
        for (short c = 1; c <= C + 1; ++c) {
            const bool endsPage = c == C + 1 || (widthLeft < cw && c > running.firstColumn);
            if (!endsPage) {
                widthLeft -= cw;
                continue;
            }
            running.nbOfColumns = short(c - running.firstColumn);
            fPages.push_back(running);
            ++count;
            running.firstColumn = c;
            widthLeft = B - cw;
        }
        pagesAcross = std::max(pagesAcross, count);
        ++pagesDown;
        band.firstRow = r;
        heightLeft = A - ch;
    }
    if (across) *across = pagesAcross;
    if (down) *down = pagesDown;
    if (acrossFirst) *acrossFirst = true;
}

void CPTableView::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    const short number = page.GetPageNbr();
    if (number < 1 || size_t(number) > fPages.size()) return;
    fCurrentPage = fPages[size_t(number - 1)];
    const short rw = GetHeaderSize(kCPRowHeader), chh = GetHeaderSize(kCPColumnHeader);
    const short cellsW = short(fCurrentPage.nbOfColumns * fCurrentPage.cellWidth);
    const short cellsH = short(fCurrentPage.nbOfRows * fCurrentPage.cellHeight);
    const short left = r.left, top = r.top;
    if (fTopLeft) fTopLeft->Print(doc, page, env, Rect{top, left, short(top + chh), short(left + rw)});
    if (fColumnHeader)
        fColumnHeader->Print(doc, page, env, Rect{top, short(left + rw), short(top + chh), short(left + rw + cellsW)});
    if (fRowHeader) fRowHeader->Print(doc, page, env, Rect{short(top + chh), left, short(top + chh + cellsH), short(left + rw)});
    if (fCells)
        fCells->Print(doc, page, env, Rect{short(top + chh), short(left + rw), short(top + chh + cellsH), short(left + rw + cellsW)});
}
