#include "ui/CPDialogListItem.h"

#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/Collation.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kGripWidth = 12;
constexpr RGBColor kGripColor{40000, 40000, 40000};
constexpr RGBColor kMarkBoxColor{34734, 34734, 34734};
constexpr RGBColor kMarkColor{56683, 2242, 1698};

Rect Inset(Rect r, short d) { return {short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)}; }

}  // namespace

CPDialogListItem::CPDialogListItem(CPDialog* dialog, short item, short font, short size, bool grow,
                                   bool horizontalScrollBar, bool verticalScrollBar, bool takeFocus)
    : CPDialogCustomItem(dialog, item), mFont(font), mSize(size), mGrow(grow), mHorizontalBar(horizontalScrollBar),
      mVerticalBar(verticalScrollBar) {
    mFocusFlag = true;
    Rect r;
    GetRect(&r);
    Rect view = Inset(r, 1);
    if (mVerticalBar) view.right = short(view.right - 15);
    if (mHorizontalBar) view.bottom = short(view.bottom - 15);
    mList = PlatformLNew(view, 12, mVerticalBar,
                         [this](PlatformListMessage message, int16_t row, const PlatformRect& cell, bool selected,
                                std::string_view) {
                             Rect rr = cell;
                             if (message == PlatformListMessage::Hilite) {
                                 SetDefaultAppearance();
                                 HiliteLine(row, &rr);
                             } else if (mCellsMove) {
                                 DrawMovableLine(row, &rr, selected);
                             } else {
                                 DrawLine(row, &rr, selected);
                             }
                             mDialog->SetDefaultAppearance();
                         });
    PlatformLSetChanged(mList, [this] { Refresh(); });
    SetRect(r);
    if (takeFocus) mDialog->SetFocusItem(mIndex);
}

CPDialogListItem::~CPDialogListItem() { PlatformLDispose(mList); }

void CPDialogListItem::SetRect(const Rect& r) {
    CPDialogItem::SetRect(r);
    // Whole rows only: the view's height is a multiple of the row height.
    Rect view = Inset(r, 1);
    if (mVerticalBar) view.right = short(view.right - 15);
    if (mHorizontalBar) view.bottom = short(view.bottom - 15);
    const short cell = PlatformLCellHeight(mList);
    view.bottom = short(view.top + (view.bottom - view.top) / cell * cell);
    PlatformLSetView(mList, view);
}

void CPDialogListItem::Moved(short, short) {
    Rect r;
    GetRect(&r);
    SetRect(r);
}
void CPDialogListItem::Hidden() { Moved(0, 0); }
void CPDialogListItem::Shown() { Moved(0, 0); }
void CPDialogListItem::Activate(bool active) { PlatformLActivate(mList, active); }

void CPDialogListItem::SetDefaultAppearance() {
    if (!mEnv) return;
    mEnv->ClearDrawingMode();
    mEnv->SetForeColor(kCPBlackColor);
    mEnv->SetBackColor(kCPWhiteColor);
}

void CPDialogListItem::Draw(CPGraphicEnv* env) {
    if (!env) return;
    Rect r;
    GetRect(&r);
    const Rect frame = Inset(r, 0);
    env->SetForeColor(IsActive() ? RGBColor{0x9999, 0x9999, 0x9999} : RGBColor{0xCCCC, 0xCCCC, 0xCCCC});
    env->FrameRect(frame);
    // Rows paint their own background: only the part of the view below them is painted here.
    Rect below = PlatformLGetView(mList);
    const short shown = short(std::min<int>(GetNbOfRows() - GetScroll(), PlatformLVisibleRows(mList)));
    below.top = short(below.top + std::max<short>(shown, 0) * GetCellHeight());
    env->SetForeColor(kCPWhiteColor);
    if (below.bottom > below.top) env->PaintRect(below);
    SetDefaultAppearance();
    PlatformLUpdate(mList);
    if (mDragRow >= 0) DrawInsertTarget(mDragRow, mDragAfter, PlatformGetPort());
    mDialog->SetDefaultAppearance();
}

void CPDialogListItem::DrawFocus(CPGraphicEnv* env, bool show, Rect*) {
    if (!env || !show) return;
    Rect r;
    GetRect(&r);
    DrawFocusFrame(env, r);
}

void CPDialogListItem::DrawLine(short row, Rect* r, bool selected) {
    (void)row;
    if (selected) HiliteLine(row, r);
}

// A selected row is painted in the selection colour (its text then drawn in white).
RGBColor CPDialogListItem::SelectionColor() {
    return IsActive() ? RGBColor{0x3535, 0x8484, 0xE4E4} : RGBColor{0xBBBB, 0xBBBB, 0xBBBB};
}

void CPDialogListItem::HiliteLine(short, Rect* r) {
    if (!mEnv) return;
    mEnv->SetForeColor(SelectionColor());
    mEnv->PaintRect(*r);
    mEnv->SetForeColor(kCPBlackColor);
}

void CPDialogListItem::DrawMovableLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(*r);
    if (selected) {
        Rect grip{r->top, r->left, r->bottom, short(r->left + kGripWidth)};
        HiliteLine(row, &grip);
    }
    // The grip: a vertical double arrow.
    mEnv->SetForeColor(selected ? kCPWhiteColor : kGripColor);
    const short h = GetCellHeight();
    mEnv->MoveTo(short(r->left + 6), short(r->top + 3));
    mEnv->Line(-2, 2);
    mEnv->Line(4, 0);
    mEnv->Line(-2, -2);
    mEnv->Line(0, short(h - 6));
    mEnv->Line(-2, -2);
    mEnv->Line(4, 0);
    mEnv->Line(-2, 2);
    mEnv->SetForeColor(kCPBlackColor);
    Rect rest{r->top, short(r->left + kGripWidth), r->bottom, r->right};
    DrawLine(row, &rest, selected);
}

void CPDialogListItem::DrawMark(short, Rect* r, bool marked) {
    if (!mEnv) return;
    const short h = GetCellHeight();
    const short cx = short(r->left + h / 2), cy = short((r->top + r->bottom) / 2);
    mEnv->SetForeColor(kMarkBoxColor);
    mEnv->FrameRect({short(cy - 3), short(cx - 3), short(cy + 3), short(cx + 3)});
    if (marked) {
        mEnv->SetForeColor(kMarkColor);
        mEnv->MoveTo(short(r->left + 3), cy);
        mEnv->Line(2, 2);
        mEnv->Line(5, -5);
        mEnv->Line(0, -1);
        mEnv->Line(-5, 5);
        mEnv->Line(-2, -2);
    }
    mEnv->SetForeColor(kCPBlackColor);
    r->left = short(r->left + h);
}

void CPDialogListItem::DrawInsertTarget(short row, bool after, PlatformGrafPort*) {
    if (!mEnv) return;
    Rect r;
    if (!GetRowRect(row, &r)) return;
    const Rect view = PlatformLGetView(mList);
    mEnv->SetForeColor(kCPBlackColor);
    const short v = after ? short(r.bottom - 1) : r.top;
    mEnv->MoveTo(view.left, v);
    mEnv->LineTo(short(view.right - 1), v);
    mEnv->MoveTo(view.left, short(after ? v + 1 : v - 1));
    mEnv->LineTo(short(view.right - 1), short(after ? v + 1 : v - 1));
}

bool CPDialogListItem::HandleMouseDown() {
    if (mDialog->GetLastEvent() != kPlatformMouseDownEvent) return false;
    const EventRecord& e = mDialog->GetLastEventRecord();
    const Point p{short(e.source.where.y), short(e.source.where.x)};
    const bool grip = mCellsMove && p.h < PlatformLGetView(mList).left + kGripWidth;
    mMovePending = false;
    if (grip) PlatformLSetClickLoop(mList, [this] { return ClickLoop(); });
    SetDefaultAppearance();
    const bool doubleClick = PlatformLClick(mList, p, e.modifiers, e.source.clicks);
    PlatformLSetClickLoop(mList, {});
    short row = -1;
    FindClickCell(p, &row);
    if (doubleClick && row >= 0) return DoubleClick(row);
    if (mMovePending) MoveCellsTo(mMoveTarget);
    else SingleClick(row);
    mMovePending = false;
    return false;
}

bool CPDialogListItem::ClickLoop() {
    const EventRecord& e = mDialog->GetLastEventRecord();
    const Point p{short(e.source.where.y), short(e.source.where.x)};
    const bool shift = e.modifiers & kPlatformShiftKey, cmd = e.modifiers & kPlatformCmdKey;
    const uint8_t flags = PlatformLGetSelFlags(mList);
    short row = -1;
    if (!PointInCells(p) || !FindClickCell(p, &row)) {
        ClearSelection();
        return true;
    }
    if (IsSelected(row)) {
        if (shift && (flags & kPlatformListUseSense)) SelectRow(row, false);
    } else if (shift && !(flags & kPlatformListOnlyOne)) {
        if (flags & kPlatformListNoExtend) ClearSelection();
        short first = 0;
        if (GetFirstSelectedRow(&first))
            for (short r = std::min(first, row); r <= std::max(first, row); ++r) SelectRow(r, true);
        else SelectRow(row, true);
    } else if (cmd && !shift && !(flags & kPlatformListOnlyOne) && !(flags & kPlatformListNoDisjoint)) {
        SelectRow(row, true);
    } else {
        SelectOneRow(row);
    }
    if (!IsSelected(row) || shift || cmd) return true;
    // The drag: a line shows where the rows go.
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const Rect view = PlatformLGetView(mList);
    mDragRow = row;
    mDragAfter = false;
    Refresh();
    while (pump.StillDown()) {
        const PlatformFPoint m = pump.MouseLocation();
        const short v = short(m.y), h = short((view.left + view.right) / 2);
        const short last = short(GetNbOfRows() - 1);
        if (v < view.top) {
            if (mDragRow > 0) --mDragRow;
            mDragAfter = false;
            Scroll(-1);
            PlatformDelay(5);
        } else if (v >= view.bottom) {
            if (mDragRow < last) ++mDragRow;
            Scroll(1);
            PlatformDelay(5);
        } else {
            short over = -1;
            if (FindClickCell({v, h}, &over)) {
                mDragRow = over;
                mDragAfter = false;
            } else {
                // Below the last row: the place after it.
                mDragRow = last;
                mDragAfter = true;
            }
        }
        Refresh();
    }
    const short target = mDragAfter ? short(mDragRow + 1) : mDragRow;
    short first = 0;
    GetFirstSelectedRow(&first);
    mDragRow = -1;
    Refresh();
    if (!mDragAfter && target == first) return false;
    mMoveTarget = target;
    mMovePending = true;
    return false;
}

void CPDialogListItem::SingleClick(short row) {
    if (mMarks && row >= 0) {
        MarkRow(row, !RowIsMarked(row));
        RefreshCell(row);
    }
}

void CPDialogListItem::EndLoading() {
    PlatformLSetDrawingMode(mList, true);
    Refresh();
}

void CPDialogListItem::RefreshCell(short row) {
    Rect r;
    if (GetRowRect(row, &r)) PlatformInvalDialogRect(mDialogRef, r);
}

bool CPDialogListItem::PointInCells(Point p) {
    const Rect v = PlatformLGetView(mList);
    return p.h >= v.left && p.h < v.right && p.v >= v.top && p.v < v.bottom;
}

bool CPDialogListItem::FindClickCell(Point p, short* row) {
    const short r = PlatformLRowAt(mList, p);
    *row = r < 0 ? 0 : r;
    return r >= 0;
}

void CPDialogListItem::EnableCellsMove(bool enable) {
    mCellsMove = enable;
    Refresh();
}

void CPDialogListItem::MoveCellsTo(short target) {
    StartMovingCells();
    // Every selected row goes, in its order, just before the first row at or after
    // target that stays; rows already there stay. The last goes first, then each one
    // before the one moved after it.
    const short n = GetNbOfRows();
    std::vector<short> selected;
    std::vector<short> order(static_cast<size_t>(n), short(0));  // original row numbers in their current places
    for (short r = 0; r < n; ++r) {
        order[size_t(r)] = r;
        if (IsSelected(r)) selected.push_back(r);
    }
    short anchor = -1;  // an original row number; -1 for the end
    for (short r = std::max<short>(target, 0); r < n; ++r)
        if (!IsSelected(r)) {
            anchor = r;
            break;
        }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const short from = short(std::find(order.begin(), order.end(), *it) - order.begin());
        order.erase(order.begin() + from);
        const short to = anchor < 0 ? short(order.size())
                                    : short(std::find(order.begin(), order.end(), anchor) - order.begin());
        order.insert(order.begin() + to, *it);
        if (from != to) MoveCell(from, to);
        anchor = *it;
    }
    for (short r = 0; r < n; ++r) PlatformLSetSelect(mList, false, r);
    EndMovingCells();
}

void CPDialogListItem::MoveCell(short from, short to) { PlatformLMoveRow(mList, from, to); }

void CPDialogListItem::SetSelectionMode(signed char mode) {
    PlatformLSetSelFlags(mList, uint8_t(mode));
    short first = 0;
    if ((uint8_t(mode) & kPlatformListOnlyOne) && GetFirstSelectedRow(&first)) SelectOneRow(first);
}

void CPDialogListItem::SelectRow(short row, bool select) { PlatformLSetSelect(mList, select, row); }

void CPDialogListItem::SelectOneRow(short row) {
    ClearSelection();
    if (row >= 0) SelectRow(row, true);
    ShowSelection();
}

void CPDialogListItem::SelectAll() {
    if (PlatformLGetSelFlags(mList) & kPlatformListOnlyOne) return;
    StartLoading();
    for (short r = 0; r < GetNbOfRows(); ++r) SelectRow(r, true);
    EndLoading();
}

void CPDialogListItem::EnableMarks(bool enable) {
    mMarks = enable;
    Refresh();
}

void CPDialogListItem::HandleKeyDown(unsigned char key, short modifiers) {
    const short n = GetNbOfRows();
    short f = 0;
    const bool any = GetFirstSelectedRow(&f);
    if ((modifiers & kPlatformCmdKey) && (key == 'a' || key == 'A')) {
        if (GetSelectionMode() == 0) SelectAll();
        return;
    }
    switch (key) {
    case kPlatformHomeChar:
    case kPlatformPageUpChar: SelectOneRow(0); break;
    case kPlatformEndChar: SelectOneRow(short(n - 1)); break;
    case kPlatformPageDownChar: SelectOneRow(std::min<short>(short(n - 1), any ? short(f + 10) : short(10))); break;
    case kPlatformUpArrowChar:
        if (any && f > 0) SelectOneRow(short(f - 1));
        break;
    case kPlatformDownArrowChar:
        if (any && f < n - 1) SelectOneRow(short(f + 1));
        break;
    default: break;
    }
}

void CPDialogListItem::MouseWheel(Point, bool vertical, long delta, short) {
    if (vertical) Scroll(short(-delta));
}

short CPDialogListItem::AddRow(const void* data, short length) {
    const short row = PlatformLAddRow(mList, 1, GetNbOfRows());
    SetRow(row, data, length);
    return row;
}

short CPDialogListItem::AddRows(short count) { return PlatformLAddRow(mList, count, GetNbOfRows()); }

short CPDialogListItem::InsertRow(short row, const void* data, short length) {
    const short at = PlatformLAddRow(mList, 1, row);
    SetRow(at, data, length);
    return at;
}

void CPDialogListItem::InsertSelectedRow(short row) {
    InsertRow(row, nullptr, 0);
    SelectOneRow(row);
    ShowSelection();
    Refresh();
}

void CPDialogListItem::RemoveRow(short row) { PlatformLDelRow(mList, 1, row); }
// All at once: one row at a time from the top would move every row each time.
void CPDialogListItem::RemoveRows() { PlatformLDelRow(mList, 0, 0); }

void CPDialogListItem::SetRow(short row, const void* data, short length) {
    PlatformLSetCell(mList, row,
                     std::string_view(static_cast<const char*>(data), data ? size_t(std::max<short>(length, 0)) : 0));
}

short CPDialogListItem::GetRow(short row, void* buffer, short capacity) {
    const std::string_view cell = PlatformLGetCell(mList, row);
    if (buffer && capacity > 0) std::memcpy(buffer, cell.data(), std::min<size_t>(cell.size(), size_t(capacity)));
    return short(cell.size());
}

bool CPDialogListItem::GetFirstSelectedRow(short* row) {
    int16_t r = 0;
    if (!PlatformLGetSelect(mList, &r)) return false;
    *row = r;
    return true;
}

bool CPDialogListItem::GetNextSelectedRow(short* row) {
    int16_t r = int16_t(*row + 1);
    if (!PlatformLGetSelect(mList, &r)) return false;
    *row = r;
    return true;
}

void CPDialogListItem::SetCellHeight(short height) {
    PlatformLSetCellHeight(mList, height);
    Rect r;
    GetRect(&r);
    SetRect(r);
}

bool CPDialogListItem::GetRowRect(short row, Rect* r) { return PlatformLRect(mList, row, r); }

// ---------------------------------------------------------------------------------
// Text lists

CPDialogTextListItem::CPDialogTextListItem(CPDialog* dialog, short item, short font, short size, bool grow,
                                           bool horizontalScrollBar, bool verticalScrollBar, bool takeFocus)
    : CPDialogListItem(dialog, item, font, size, grow, horizontalScrollBar, verticalScrollBar, takeFocus) {
    SetCellHeight(18);
}

void CPDialogTextListItem::SetStartupKeyDown(char key, short modifiers) {
    if ((unsigned char)key > 0) HandleKeyDown((unsigned char)key, modifiers);
}

short CPDialogTextListItem::AddStringRow(const unsigned char* text, bool sorted) {
    short at = GetNbOfRows();
    if (sorted) {
        // The first row that sorts after the text.
        for (short r = 0; r < GetNbOfRows(); ++r) {
            unsigned char s[256];
            GetStringRow(r, s);
            if (PlatformCompareText(s, text) > 0) {
                at = r;
                break;
            }
        }
    }
    return InsertRow(at, text + 1, text[0]);
}

short CPDialogTextListItem::InsertStringRow(const unsigned char* text, short row) {
    return InsertRow(row, text + 1, text[0]);
}

void CPDialogTextListItem::SetStringRow(short row, const unsigned char* text) { SetRow(row, text + 1, text[0]); }

void CPDialogTextListItem::GetStringRow(short row, unsigned char* text) {
    const short n = GetRow(row, text + 1, 255);
    text[0] = (unsigned char)std::min<short>(n, 255);
}

bool CPDialogTextListItem::FindStringRow(const unsigned char* text, short* row, bool exact) {
    const size_t n = text[0];
    unsigned char cell[256];
    for (short r = 0; r < GetNbOfRows(); ++r) {
        // Rows may hold no text of their own: their text is what GetStringRow gives.
        GetStringRow(r, cell);
        const size_t len = !exact && cell[0] > n ? n : cell[0];
        if (PlatformEqualText(cell + 1, len, text + 1, n, false, false)) {
            *row = r;
            return true;
        }
    }
    // A number alone names a row from 1.
    if (n > 0 && std::all_of(text + 1, text + 1 + n, [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        const long v = n > 5 ? 0 : std::stol(std::string(reinterpret_cast<const char*>(text + 1), n));
        if (v >= 1 && v <= GetNbOfRows()) {
            *row = short(v - 1);
            return true;
        }
    }
    return false;
}

void CPDialogTextListItem::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Table;
    info.focusable = true;
    info.enabled = IsEnabled();
    short row = -1;
    if (!GetFirstSelectedRow(&row)) return;
    unsigned char text[256] = {0};
    GetStringRow(row, text);
    info.value = PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

void CPDialogTextListItem::HandleKeyDown(unsigned char key, short modifiers) {
    if (modifiers & kPlatformCmdKey) return CPDialogListItem::HandleKeyDown(key, modifiers);
    switch (key) {
    case kPlatformEnterChar:
    case kPlatformHelpChar:
    case kPlatformTabChar:
    case kPlatformReturnChar:
    case kPlatformEscapeChar: return;
    case kPlatformHomeChar:
    case kPlatformEndChar:
    case kPlatformPageUpChar:
    case kPlatformPageDownChar:
    case kPlatformUpArrowChar:
    case kPlatformDownArrowChar: return CPDialogListItem::HandleKeyDown(key, modifiers);
    case kPlatformBackspaceChar:
        SelectOneRow(0);
        mBuffer[0] = 0;
        break;
    default: {
        const uint32_t now = PlatformTickCount();
        if (now - mLastKeyTime >= 60) {
            mBuffer[0] = 1;
            mBuffer[1] = key;
        } else if (mBuffer[0] <= 30) {
            mBuffer[++mBuffer[0]] = key;
        } else {
            PlatformBeep();
        }
        short row = 0;
        if (FindStringRow(mBuffer, &row, false)) SelectOneRow(row);
        break;
    }
    }
    mLastKeyTime = PlatformTickCount();
}

void CPDialogTextListItem::SetStyle(short row) {
    mDialog->SetDefaultAppearance();
    if (!mEnv) return;
    mEnv->SetForeColor(kCPBlackColor);
    mEnv->SetBackColor(kCPWhiteColor);
    unsigned char face = 0;
    if (row == mDefaultRow) face |= 1;
    if (row < mHeaderRows) face |= 2;
    mEnv->SetTextStyle(mFont, mSize, face, kPlatformSrcOr);
}

void CPDialogTextListItem::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    Rect rr = *r;
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(rr);
    if (selected) HiliteLine(row, &rr);
    SetStyle(row);
    if (mMarks) {
        DrawMark(row, &rr, RowIsMarked(row));
        SetStyle(row);
    }
    unsigned char text[256];
    GetStringRow(row, text);
    mEnv->TruncString(text, short(rr.right - rr.left - 4), false, true);
    // The style's colour (a record's own) stays, but on a selected row.
    if (selected) mEnv->SetForeColor(kCPWhiteColor);
    mEnv->DrawLeftString(short(rr.left + 2), short(rr.top + 2 + mEnv->CurrentFontAscent()), text);
    mEnv->SetForeColor(kCPBlackColor);
}
