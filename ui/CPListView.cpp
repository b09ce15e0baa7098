#include "ui/CPListView.h"

#include "ui/CPListHeaderView.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPFieldStream.h"
#include "graphics/CPPrintable.h"
#include "platform/System.h"
#include "ui/CPWindow.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr uint32_t kSelfFlavor = CPFourCC("Self");

// Never given twice in a run: a list that went cannot be mistaken for a new one.
uint32_t NextDragIdentity() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

}  // namespace

CPListView::CPListView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                       long resizing, CPListHeader* header)
    : CPDroppable(this), fDragIdentity(NextDragIdentity()) {
    fListController = new CocoaListViewController(
        this, header, PlatformMakeRect(float(left), float(top), float(width), float(height)));
    AttachController(fListController);
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPListView::~CPListView() {
    DetachController();
    fListController = nullptr;
}

short CPListView::GetNbOfLines() { return fListController ? short(fListController->numberOfLines()) : 0; }

short CPListView::SetNbOfLines(short count) {
    if (!fListController) return 0;
    fListController->setNbOfLines(count);
    fListController->refresh();
    return short(fListController->numberOfLines());
}

short CPListView::AddLines(short count, short at) {
    if (fListController) {
        fListController->addLines(count);
        fListController->refresh();
    }
    return short(at + count - 1);
}

short CPListView::RemoveLines(short count, short) {
    if (fListController) {
        fListController->removeLines(count);
        fListController->refresh();
    }
    Refresh();
    return GetNbOfLines();
}

bool CPListView::StartLoading() {
    SetDrawingMode(false);
    return CPList::StartLoading();
}

bool CPListView::EndLoading() {
    SetDrawingMode(true);
    BroadcastMessage(kCPCommandNotification, 1, nullptr);
    return CPList::EndLoading();
}

short CPListView::GetLineHeight() { return fListController ? short(fListController->lineHeight()) : 0; }

void CPListView::SetLineHeight(short height) {
    if (fListController) fListController->setLineHeight(height);
}

void CPListView::SelectLine(short line, bool state) {
    if (fListController) fListController->selectLine(line, state);
    SelectionChanged();
}

void CPListView::SelectOneLine(short line) {
    if (fListController) fListController->selectOneLine(line, true);
    SelectionChanged();
}

void CPListView::SelectAllLines(bool state) {
    if (fListController) fListController->selectAllLines(state);
    SelectionChanged();
}

bool CPListView::LineIsSelected(short line) { return fListController && fListController->isLineSelected(line); }

void CPListView::ShowSelection() {
    if (fListController) fListController->showSelection();
}

void CPListView::SelectionChanged() { BroadcastMessage(kCPCommandNotification, 1, nullptr); }

short CPListView::GetFirstVisibleLine() { return fListController ? short(fListController->firstVisibleLine()) : 0; }

short CPListView::GetLastVisibleLine() { return fListController ? short(fListController->lastVisibleLine()) : 0; }

void CPListView::SetDrawFocusRing(bool draw) {
    if (fListController) fListController->tableView()->SetFocusRingShown(draw);
}

void CPListView::SetLinesSep(bool on) {
    fLinesSep = on;
    if (fListController) fListController->setLineSeparator(on);
    Refresh();
}

void CPListView::SetLinesListing(bool on) {
    fLinesListing = on;
    if (fListController) fListController->setUsesAlternatingRowBackground(on);
    Refresh();
}

void CPListView::SetSelectionMode(bool single, bool) {
    if (fListController) fListController->tableView()->SetAllowsMultipleSelection(!single);
}

bool CPListView::HasSelectedLines() { return fListController && !fListController->tableView()->SelectedRowIndexes().Empty(); }

bool CPListView::HasOnlyOneSelectedLine() {
    return fListController && fListController->tableView()->SelectedRowIndexes().Count() == 1;
}

bool CPListView::GetFirstSelectedLine(short* line) {
    if (!HasSelectedLines()) return false;
    *line = short(fListController->tableView()->SelectedRowIndexes().First());
    return true;
}

bool CPListView::GetNextSelectedLine(short* line) {
    if (!fListController) return false;
    const PlatformIndexSet& s = fListController->tableView()->SelectedRowIndexes();
    const int previous = *line - 1;
    if (!s.Contains(previous)) return false;
    const int next = s.After(previous);
    if (next < 0) return false;
    *line = short(next);
    return true;
}

void CPListView::GetSelection(std::vector<short>& lines) {
    lines.clear();
    if (!fListController) return;
    const PlatformIndexSet& s = fListController->tableView()->SelectedRowIndexes();
    for (int r = s.First(); r >= 0; r = s.After(r)) lines.push_back(short(r));
}

void CPListView::GetInvertedSelection(std::vector<short>& lines) {
    lines.clear();
    for (short r = 0; r < GetNbOfLines(); ++r)
        if (!LineIsSelected(r)) lines.push_back(r);
}

void CPListView::SetSelection(const std::vector<short>& lines) {
    if (!fListController) return;
    fListController->selectAllLines(false);
    for (short r : lines) fListController->selectLine(r, true);
    SelectionChanged();
}

void CPListView::GetSelectionByID(std::vector<long>& ids) {
    std::vector<short> lines;
    GetSelection(lines);
    ids.clear();
    for (short r : lines) ids.push_back(LineIndexToID(r));
}

void CPListView::SetSelectionByID(const std::vector<long>& ids) {
    if (!fListController) return;
    fListController->selectAllLines(false);
    for (long id : ids) fListController->selectLine(LineIDToIndex(id), true);
    SelectionChanged();
}

void CPListView::GetContextMenuPlace(Point* where) {
    if (!where) return;
    if (fKeyMenuPlace)
        *where = *fKeyMenuPlace;
    else
        GetMousePos(where);
}

bool CPListView::PointToLine(Point where, short* line) {
    if (!fListController) return false;
    CocoaNSTableView* table = fListController->tableView();
    const PlatformView* scroll = fListController->scrollView();
    const PlatformFPoint p = table->ConvertFromWindow(scroll->ConvertToWindow({float(where.h), float(where.v)}));
    const int row = table->RowAtPoint(p);
    if (row < 0) return false;
    *line = short(row);
    return true;
}

bool CPListView::LineToRect(short line, Rect* r) {
    if (!fListController || line < 0 || line >= GetNbOfLines()) return false;
    CocoaNSTableView* table = fListController->tableView();
    const PlatformView* scroll = fListController->scrollView();
    const PlatformFRect row = table->RectOfRow(line);
    const PlatformFPoint o = scroll->ConvertFromWindow(table->ConvertToWindow(row.origin));
    *r = CPPaneRect(PlatformFRect{o, row.size});
    return true;
}

void CPListView::ScrollToTop() {
    if (fListController) fListController->scrollToTop();
}

void CPListView::ScrollToBottom() {
    if (fListController) fListController->scrollToBottom();
}

void CPListView::ScrollBy(short lines) {
    if (fListController) fListController->scrollBy(lines);
}

void CPListView::ScrollTo(short line) {
    if (fListController) fListController->scrollTo(line);
}

void CPListView::SelectionMoved(short target) {
    std::vector<short> lines;
    GetSelection(lines);
    for (short r : lines)
        if (fListController) fListController->selectLine(r, false);
    SelectionMoved(lines, target);
}

void CPListView::SelectionMoved(const std::vector<short>& lines, short target) {
    StartMovingLines();
    short k = 0;
    for (short r : lines) {
        if (r < target) {
            MoveLine(short(r - k), short(target - 1));
            ++k;
        } else if (r > target) {
            MoveLine(r, target);
            ++target;
        }
    }
    EndMovingLines();
}

bool CPListView::GetCommandState(uint32_t command, bool* enabled, bool*) {
    if (command != kCPSelectAllCommand) return false;
    *enabled = true;
    return true;
}

bool CPListView::DoCommand(uint32_t command) {
    if (command != kCPSelectAllCommand) return false;
    SelectAllLines(true);
    return true;
}

bool CPListView::ExtendSelection(short delta) {
    // The table on screen keeps the anchor a run of lines grows from and shrinks to.
    PlatformTableView* table = fListController ? fListController->tableView() : nullptr;
    if (!table || !table->AllowsMultipleSelection()) return false;
    table->ExtendSelectionBy(delta);
    return true;
}

bool CPListView::HandleKeyDown(unsigned char character, short modifiers) {
    const short count = GetNbOfLines();
    const short height = GetLineHeight();
    short first = -1;
    const bool hasFirst = GetFirstSelectedLine(&first);
    auto lastSelected = [&] {
        std::vector<short> lines;
        GetSelection(lines);
        return lines.empty() ? short(-1) : lines.back();
    };
    switch (character) {
        case 1: ScrollToTop(); return true;
        case 4: ScrollToBottom(); return true;
        case 11:
        case 12: {
            if (height <= 0 || !hasFirst) return true;
            const short page = short(GetHeight() / height);
            if (character == 11 && first > 0) SelectOneLine(short(std::max(0, first - page)));
            if (character == 12 && first < count - 1) SelectOneLine(short(std::min(first + page, count - 1)));
            ShowSelection();
            return true;
        }
        case 30:
            if (count == 0) return true;
            if ((modifiers & kPlatformShiftKey) && hasFirst && ExtendSelection(-1)) return true;
            if ((modifiers & kPlatformShiftKey) && hasFirst && first > 0) {
                SelectLine(short(first - 1), true);
                return true;
            }
            SelectOneLine(hasFirst && first > 0 ? short(first - 1) : short(0));
            ShowSelection();
            return true;
        case 31:
            if (count == 0) return true;
            if ((modifiers & kPlatformShiftKey) && hasFirst && ExtendSelection(1)) return true;
            if (modifiers & kPlatformShiftKey) {
                // The line after the last selected one joins the selection.
                const short last = lastSelected();
                if (last >= 0 && last + 1 < count) SelectLine(short(last + 1), true);
                return true;
            }
            SelectOneLine(hasFirst && first < count - 1 ? short(first + 1) : short(count - 1));
            ShowSelection();
            return true;
        default: return CPFocusHandler::HandleKeyDown(character, modifiers);
    }
}

void CPListView::MouseWheel(CPGraphicEnv*, Point, bool vertical, long delta, short) {
    if (vertical) ScrollBy(short(-delta));
}

void CPListView::CursorChanged() {
    if (fListController) fListController->cursorChanged();
}

short CPListView::GetNbOfLinesInPage(Rect r) {
    const short height = GetLineHeight();
    if (height < 1) return 0;
    return short((r.bottom - r.top) / height);
}

void CPListView::Paginate(Rect r, short* first, short* count, bool* flag) {
    if (first) *first = 1;
    if (flag) *flag = false;
    const short perPage = GetNbOfLinesInPage(r);
    if (count) *count = perPage > 0 ? short((GetNbOfLines() + perPage - 1) / perPage) : 0;
}

short CPListView::GetFirstLineToPrint(short page) {
    if (page == 1 || fNextLineToPrint <= 0) fNextLineToPrint = 1;
    return fNextLineToPrint;
}

short CPListView::GetLastLineToPrint(short, Rect r, short first) {
    return short(std::min<int>(first + GetNbOfLinesInPage(r) - 1, GetNbOfLines()));
}

void CPListView::DrawContents(CPGraphicEnv* env, Rect r) {
    if (!IsPrinting() || !GetPrintPage() || !env) return;
    const short page = GetPrintPage()->GetPageNbr();
    const short first = GetFirstLineToPrint(page);
    const short last = GetLastLineToPrint(page, r, first);
    const short height = GetLineHeight();
    for (short i = first; i <= last; ++i) {
        const short top = short(r.top + (i - first) * height);
        const Rect line{top, short(r.left + 1), short(top + height), short(r.right + 1)};
        BeforeDrawingLine(i);
        DrawLine(env, i, line, false);
        if (fLinesSep && i != last) {
            env->SetForeColor(k3DContentColor);
            env->MoveTo(line.left, line.bottom);
            env->LineTo(short(line.right - 1), line.bottom);
            env->SetForeColor(kCPBlackColor);
        }
    }
    fNextLineToPrint = short(last + 1);
}

void CPListView::PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, Rect r) {
    try {
        DrawContents(env, r);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A page that fails to draw does not stop the job.
    }
}

// Lists with a header.

CPListWithHeaderView::CPListWithHeaderView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                           long height, long resizing, CPListHeader* header)
    : CPListView(window, parent, id, left, top, width, height, resizing, header) {
    fColumnsSep = false;
    if (fListController) fListController->useWithHeaderView(this);
    if (header) header->SetCocoaController(fListController);
}

short CPListWithHeaderView::GetColumnsInterval() { return fListController ? short(fListController->columnSpacing()) : 0; }

void CPListWithHeaderView::SetColumnsSep(bool on) {
    if (on == fColumnsSep) return;
    if (fListController) fListController->setColumnSeparator(on);
    fColumnsSep = on;
    Refresh();
}

void CPListWithHeaderView::SetDefaultColumns() {
    if (CPListHeader* header = GetHeader()) header->ClearColumns();
}

void CPListWithHeaderView::SetLineStyle(CPGraphicEnv* env, short) {
    env->ClearGraphicMode();
    env->SetTextStyle(0, 12, 0, 0);
}

void CPListWithHeaderView::GetLineString(short, short, unsigned char* text) { text[0] = 0; }

void CPListWithHeaderView::DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) {
    CPListHeader* header = GetHeader();
    if (!header) return;
    SetLineStyle(env, line);
    const bool focused = fListController && fListController->tableView()->IsActive();
    if (selected && focused) env->SetForeColor(kCPWhiteColor);
    short x = r.left;
    bool first = true;
    for (const CPListHeaderItem& c : header->GetColumns()) {
        if (!c.visible) continue;
        const Rect cell{r.top, x, r.bottom, short(x + c.width)};
        // A page holds only the columns that fit across it: nothing runs past its frame.
        if (IsPrinting() && cell.right > r.right) break;
        try {
            DrawLineItem(env, line, c.columnId, cell, c.style, selected);
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (...) {
            // One cell that fails leaves the rest of the line.
        }
        x = short(x + ((first && CanMoveLines() && fDrawMovable) ? c.width - 12 : c.width));
        first = false;
    }
    if (fColumnsSep && !(fLinesListing && selected)) DrawGrid(env, Rect{r.top, short(r.left - 1), r.bottom, short(r.right - 1)});
    env->ClearGraphicMode();
}

void CPListWithHeaderView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) {
    unsigned char text[256] = {0};
    GetLineString(line, columnId, text);
    const bool focused = fListController && fListController->tableView()->IsActive();
    // A chosen line reads white on its highlight; a permanent one shows also unfocused.
    if (selected && (focused || fPermanentHighlight)) env->SetForeColor(kCPWhiteColor);
    const short width = short(r.right - r.left);
    const short room = width < 13 ? width : short(width - 8);
    switch (style & 0x000C) {
        case 4: env->TruncStrLeft(text, room); break;
        case 8: env->TruncString(text, room, true, false); break;
        case 12: env->TruncString(text, room, false, true); break;
        default: env->TruncString(text, room, false, false); break;
    }
    const short baseline = short(r.bottom - 5);
    switch (style & kCPColumnJustifyMask) {
        case 0: env->DrawLeftString(short(r.left + 5), baseline, text); break;
        case 1: env->DrawRightString(short(r.right - 5), baseline, text); break;
        case 2: env->DrawCenterString(r.left, r.right, baseline, text); break;
        default: break;
    }
}

namespace {

// The column of a list under a point of its line, and the point within that column;
// false off every column (or without a header).
bool ColumnUnder(CPListHeader* header, Point where, short* id, Point* inColumn) {
    if (!header) return false;
    const short position = header->OffsetColumn(where.h);
    if (!header->GetColumn(position, id, nullptr, nullptr, nullptr)) return false;
    short left = 0;
    for (short p = 1; p < position; ++p) {
        bool visible = false;
        short width = 0;
        header->GetColumn(p, nullptr, &visible, &width, nullptr);
        if (visible) left = short(left + width);
    }
    *inColumn = Point{where.v, short(where.h - left)};
    return true;
}

}  // namespace

bool CPListWithHeaderView::ClickInLine(short line, Point where, bool doubleClick, short modifiers) {
    short id = 0;
    Point inColumn{};
    if (!ColumnUnder(GetHeader(), where, &id, &inColumn)) return true;
    return ClickInLineItem(line, id, inColumn, doubleClick, modifiers);
}

void CPListWithHeaderView::LongClickInLine(short line, Point where) {
    short id = 0;
    Point inColumn{};
    if (ColumnUnder(GetHeader(), where, &id, &inColumn)) LongClickInLineItem(line, id, inColumn);
}

void CPListWithHeaderView::Paginate(Rect r, short* first, short* count, bool* flag) {
    r.top = short(r.top + GetHeaderHeight());
    CPListView::Paginate(r, first, count, flag);
}

void CPListWithHeaderView::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    CPListHeader* header = GetHeader();
    if (!header || !env) return CPListView::PrintContents(doc, page, env, r);
    // The titles spread the columns over the page's width; the screen keeps its own
    // widths (and the columns a narrow page would hide) once the page is done.
    const std::vector<CPListHeaderItem> onScreen = header->GetColumns();
    const short h = GetHeaderHeight();
    const Rect band{r.top, r.left, short(r.top + h), r.right};
    {
        CPListHeaderPrintView titles(this, header, nullptr, nullptr, 0, band, 0);
        titles.PrintContents(doc, page, env, band);
    }
    Rect lines = r;
    lines.top = short(r.top + h - 1);
    CPListView::PrintContents(doc, page, env, lines);
    env->ClearGraphicMode();
    env->SetForeColor(kCPBlackColor);
    env->FrameRect(lines);
    header->SetColumns(onScreen);
}

void CPListWithHeaderView::DrawContents(CPGraphicEnv* env, Rect r) {
    CPListView::DrawContents(env, r);
    if (IsPrinting() && fColumnsSep && env) DrawGrid(env, r);
}

void CPListWithHeaderView::LineToTabCrStream(short line, CPTabCrStream& stream) {
    CPListHeader* header = GetHeader();
    if (!header) return;
    std::vector<const CPListHeaderItem*> visible;
    for (const CPListHeaderItem& c : header->GetColumns())
        if (c.visible) visible.push_back(&c);
    std::vector<std::vector<unsigned char>> texts;
    for (const CPListHeaderItem* c : visible) {
        unsigned char text[256] = {0};
        try {
            GetLineString(line, c->columnId, text);
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (...) {
            continue;  // a cell without text is left out
        }
        texts.emplace_back(text, text + 256);
    }
    for (size_t i = 0; i < texts.size(); ++i) stream.WriteField(texts[i].data(), i + 1 == texts.size());
}

void CPListWithHeaderView::SelectionToTabCrStream(const std::vector<short>& lines, CPTabCrStream& stream) {
    for (short r : lines) LineToTabCrStream(short(r + 1), stream);
}

void CPListWithHeaderView::UserSelectionToTabCrStream(CPTabCrStream& stream) {
    std::vector<short> lines;
    GetSelection(lines);
    SelectionToTabCrStream(lines, stream);
}

bool CPListWithHeaderView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kCPDefaultColumnsCommand) {
        *enabled = true;
        return true;
    }
    return CPListView::GetCommandState(command, enabled, checked);
}

bool CPListWithHeaderView::DoCommand(uint32_t command) {
    if (command == kCPDefaultColumnsCommand) {
        SetDefaultColumns();
        return true;
    }
    return CPListView::DoCommand(command);
}

// Drags through the drag records.

short CPListView::GetDragItemsCountForSelection() {
    std::vector<short> lines;
    GetSelection(lines);
    if (lines.empty()) return 0;
    return fDragItemsGrouped ? 1 : short(lines.size());
}

void CPListView::FillDragData(CPDragRef drag, short item) {
    std::vector<short> lines;
    GetSelection(lines);
    if (!drag || item < 1 || lines.empty()) return;
    const uint32_t self = fDragIdentity;
    AddDragData(drag, item, kSelfFlavor, sizeof self, &self, true);
    if (fDragItemsGrouped) {
        if (item == 1) FillDragData(drag, item, lines);
    } else if (size_t(item) <= lines.size()) {
        FillDragData(drag, item, lines[size_t(item) - 1]);
    }
}

void CPListView::DrawDragItem(CPDragRef, Rect, short item, CPDragRegion& region, CPGraphicEnv*) {
    std::vector<short> lines;
    GetSelection(lines);
    const short first = GetFirstVisibleLine(), last = GetLastVisibleLine();
    const auto visible = [&](short line) { return line >= first && line <= last; };
    Rect r;
    if (!fDragItemsGrouped) {
        if (item >= 1 && size_t(item) <= lines.size() && visible(lines[size_t(item) - 1]) &&
            LineToRect(lines[size_t(item) - 1], &r))
            region.push_back(r);
        return;
    }
    if (item != 1) return;
    // One frame around each run of consecutive selected lines that shows.
    for (size_t i = 0; i < lines.size();) {
        size_t end = i + 1;
        while (end < lines.size() && lines[end] == lines[end - 1] + 1) ++end;
        const short from = std::max(lines[i], first), to = std::min(lines[end - 1], last);
        Rect top, bottom;
        if (from <= to && LineToRect(from, &top) && LineToRect(to, &bottom))
            region.push_back(Rect{top.top, top.left, bottom.bottom, bottom.right});
        i = end;
    }
}

void CPListView::SelectionDraggedToTrash() { PlatformBeep(); }

bool CPListView::AcceptDrop(CPDragRef drag, short item) {
    if (!CanMoveSelection()) return false;
    uint32_t source = 0;
    long size = 0;
    return GetDropItemDataSize(drag, item, kSelfFlavor, &size) && size == sizeof source &&
           GetDropItemData(drag, item, kSelfFlavor, size, &source) && source == fDragIdentity;
}
