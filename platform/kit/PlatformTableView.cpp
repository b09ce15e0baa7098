#include "platform/kit/PlatformTableView.h"

#include "platform/NumberText.h"
#include "platform/System.h"
#include "platform/event/PlatformKeys.h"
#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>

namespace {

// The desktop's colours for lists.
constexpr PlatformRGBA kText{0.18f, 0.20f, 0.21f, 1};
constexpr PlatformRGBA kHeaderFill{0.98f, 0.98f, 0.98f, 1};
constexpr PlatformRGBA kHeaderPressed{0.88f, 0.88f, 0.87f, 1};
constexpr PlatformRGBA kHeaderLine{0.80f, 0.80f, 0.79f, 1};
constexpr PlatformRGBA kStripe{0.965f, 0.961f, 0.957f, 1};
constexpr PlatformRGBA kDropLine{0.21f, 0.52f, 0.89f, 1};
constexpr float kHeaderHeight = 24;
constexpr float kResizeSlop = 3;
constexpr float kDragStart = 4;

PlatformFRect Intersect(const PlatformFRect& a, const PlatformFRect& b) {
    const float x0 = std::max(a.MinX(), b.MinX()), y0 = std::max(a.MinY(), b.MinY());
    const float x1 = std::min(a.MaxX(), b.MaxX()), y1 = std::min(a.MaxY(), b.MaxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return PlatformMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// Program code runs inside the kit's event handling and drawing: what it throws
// stops at the kit.
template <class F>
void Guarded(F&& f) {
    PlatformGuardCallback("table view", f);
}

std::string Fit(const PlatformTextStyle& style, const std::string& text, float width) {
    if (PlatformMeasureText(style, text).width <= width) return text;
    std::string s = text;
    while (!s.empty()) {
        // Drop one UTF-8 character.
        size_t cut = s.size() - 1;
        while (cut > 0 && (uint8_t(s[cut]) & 0xC0) == 0x80) --cut;
        s.erase(cut);
        if (PlatformMeasureText(style, s + "…").width <= width) return s + "…";
    }
    return {};
}

}  // namespace

// Header

PlatformTableHeaderView::PlatformTableHeaderView(PlatformTableView* table)
    : PlatformView(PlatformMakeRect(0, 0, 100, kHeaderHeight)), fTable(table) {}

int PlatformTableHeaderView::ColumnAtPoint(PlatformFPoint p) const {
    return fTable ? fTable->ColumnAtPoint({p.x, 0}) : -1;
}

PlatformTextStyle PlatformTableHeaderView::DefaultFont() {
    PlatformTextStyle style;
    style.family = "DejaVu Sans";
    style.size = 11;
    return style;
}

void PlatformTableHeaderView::SetFont(PlatformTextStyle font) {
    fFont = std::move(font);
    SetNeedsDisplay();
}

void PlatformTableHeaderView::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    c.SetRGBFillColor(kHeaderFill);
    c.FillRect(b);
    if (fTable)
        for (int i = 0; i < fTable->NumberOfColumns(); ++i) {
            const PlatformFRect r = PlatformMakeRect(fTable->ColumnLeft(i), 0,
                                                     fTable->fColumns[size_t(i)].width + fTable->fSpacing.width, b.size.height);
            if (r.MaxX() < b.MinX() || r.MinX() > b.MaxX()) continue;
            c.SaveGState();
            Guarded([&] { DrawColumnHeader(c, i, r); });
            c.RestoreGState();
        }
    c.SetRGBFillColor(kHeaderLine);
    c.FillRect(PlatformMakeRect(b.MinX(), b.MaxY() - 1, b.size.width, 1));
}

void PlatformTableHeaderView::DrawColumnHeader(PlatformCGContext& c, int column, PlatformFRect r) {
    const PlatformTableColumn& col = fTable->TableColumns()[size_t(column)];
    const std::vector<PlatformSortDescriptor>& sort = fTable->SortDescriptors();
    const bool sorted = !sort.empty() && col.sortPrototype && sort.front().key == col.sortPrototype->key;
    if (fTrack != Track::None && fTrack != Track::Resize && fColumn == column) {
        c.SetRGBFillColor(kHeaderPressed);
        c.FillRect(PlatformMakeRect(r.MinX(), r.MinY(), r.size.width, r.size.height - 1));
    }
    // Separator at the trailing edge.
    c.SetRGBFillColor(kHeaderLine);
    c.FillRect(PlatformMakeRect(r.MaxX() - 1, r.MinY() + 4, 1, r.size.height - 8));
    const float indicator = sorted ? 14 : 0;
    const PlatformFRect content = PlatformMakeRect(r.MinX() + 6, r.MinY(), std::max(0.0f, r.size.width - 12 - indicator), r.size.height - 1);
    c.ClipToRect(PlatformMakeRect(r.MinX(), r.MinY(), r.size.width - 1, r.size.height));
    if (!col.headerImage.IsNull()) {
        const float w = float(col.headerImage.Width()), h = float(col.headerImage.Height());
        const float x = col.headerAlignment == 1 ? content.MaxX() - w
                        : col.headerAlignment == 2 ? content.MinX() + (content.size.width - w) / 2
                                                   : content.MinX();
        c.DrawImage(PlatformMakeRect(std::round(x), std::round(content.MinY() + (content.size.height - h) / 2), w, h), col.headerImage);
    } else {
        PlatformTextStyle style = fFont;
        style.bold = style.bold || sorted;
        const std::string text = Fit(style, col.title, content.size.width);
        const PlatformTextMetrics m = PlatformMeasureText(style, text);
        const float x = col.headerAlignment == 1 ? content.MaxX() - float(m.width)
                        : col.headerAlignment == 2 ? content.MinX() + (content.size.width - float(m.width)) / 2
                                                   : content.MinX();
        const float baseline = std::round(content.MinY() + (content.size.height + float(m.ascent - m.descent)) / 2);
        c.SetRGBFillColor(kText);
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});
        c.SetTextPosition(std::round(x), baseline);
        c.ShowText(style, text);
    }
    if (sorted) {
        // A small triangle: up for ascending.
        const float cx = r.MaxX() - 12, cy = r.MinY() + r.size.height / 2;
        c.SetRGBFillColor(kText);
        c.BeginPath();
        if (sort.front().ascending) {
            c.MoveToPoint(cx - 4, cy + 2);
            c.AddLineToPoint(cx + 4, cy + 2);
            c.AddLineToPoint(cx, cy - 3);
        } else {
            c.MoveToPoint(cx - 4, cy - 2);
            c.AddLineToPoint(cx + 4, cy - 2);
            c.AddLineToPoint(cx, cy + 3);
        }
        c.ClosePath();
        c.FillPath();
    }
}

int PlatformTableHeaderView::ResizableEdgeAt(PlatformFPoint p) const {
    if (!fTable || !fTable->AllowsColumnResizing()) return -1;
    for (int i = 0; i < fTable->NumberOfColumns(); ++i) {
        const PlatformTableColumn& col = fTable->fColumns[size_t(i)];
        const float edge = fTable->ColumnLeft(i) + col.width + fTable->fSpacing.width;
        if (col.resizable && std::fabs(p.x - edge) <= kResizeSlop) return i;
    }
    return -1;
}

int16_t PlatformTableHeaderView::CursorAt(PlatformFPoint p) const {
    return ResizableEdgeAt(p) >= 0 ? kPlatformColumnResizeCursor : int16_t(0);
}

void PlatformTableHeaderView::MouseDown(const PlatformEvent& e) {
    fTrack = Track::None;
    fColumn = -1;
    if (!fTable) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    // Near a column's trailing edge: resize that column.
    if (const int edge = ResizableEdgeAt(p); edge >= 0) {
        fTrack = Track::Resize;
        fColumn = edge;
        fStartX = p.x;
        fStartWidth = fTable->fColumns[size_t(edge)].width;
        return;
    }
    fColumn = ColumnAtPoint(p);
    if (fColumn < 0) return;
    fTrack = Track::Press;
    fStartX = p.x;
    SetNeedsDisplay();
}

void PlatformTableHeaderView::MouseDragged(const PlatformEvent& e) {
    if (!fTable || fColumn < 0 || fColumn >= fTable->NumberOfColumns()) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    if (fTrack == Track::Resize) {
        fTable->SetColumnWidth(fColumn, fStartWidth + (p.x - fStartX));
        return;
    }
    if (fTrack == Track::Press && std::fabs(p.x - fStartX) > kDragStart && fTable->AllowsColumnReordering()) fTrack = Track::Move;
    if (fTrack != Track::Move) return;
    // The column changes place once the pointer passes the middle of a neighbour.
    while (fColumn + 1 < fTable->NumberOfColumns()) {
        const PlatformFRect next = fTable->RectOfColumn(fColumn + 1);
        if (p.x <= next.MinX() + next.size.width / 2) break;
        fTable->MoveColumn(fColumn, fColumn + 1);
        ++fColumn;
    }
    while (fColumn > 0) {
        const PlatformFRect prev = fTable->RectOfColumn(fColumn - 1);
        if (p.x >= prev.MinX() + prev.size.width / 2) break;
        fTable->MoveColumn(fColumn, fColumn - 1);
        --fColumn;
    }
}

void PlatformTableHeaderView::MouseUp(const PlatformEvent& e) {
    // The release point counts as the last move.
    if (fTrack == Track::Resize || fTrack == Track::Move) MouseDragged(e);
    const Track track = fTrack;
    fTrack = Track::None;
    SetNeedsDisplay();
    if (!fTable || track != Track::Press || fColumn < 0 || fColumn >= fTable->NumberOfColumns()) return;
    // A release away from the pressed title clicks nothing.
    if (ColumnAtPoint(ConvertFromWindow(e.where)) != fColumn) return;
    const PlatformTableColumn& col = fTable->fColumns[size_t(fColumn)];
    if (col.sortPrototype) {
        std::vector<PlatformSortDescriptor> sort = fTable->SortDescriptors();
        if (!sort.empty() && sort.front().key == col.sortPrototype->key) {
            sort.front().ascending = !sort.front().ascending;
        } else {
            std::erase_if(sort, [&](const PlatformSortDescriptor& d) { return d.key == col.sortPrototype->key; });
            sort.insert(sort.begin(), *col.sortPrototype);
        }
        fTable->SetSortDescriptors(std::move(sort));
    }
    const int column = fColumn;
    fTable->Tell([&](PlatformTableDelegate& d) { d.DidClickTableColumn(*fTable, column); });
}

// Table

PlatformTableView::PlatformTableView() { fOwnHeader.SetFrame(PlatformMakeRect(0, 0, 100, kHeaderHeight)); }

PlatformTableView::~PlatformTableView() {
    *fAlive = false;
    if (fDrag && sCurrentDrag == fDrag.get()) sCurrentDrag = nullptr;
    // The default header may be shown by the scroll view: take it out first.
    fOwnHeader.RemoveFromSuperview();
}

template <class F>
void PlatformTableView::Tell(F&& f) {
    if (fDelegate) Guarded([&] { f(*fDelegate); });
}

void PlatformTableView::ReloadData() {
    int rows = 0;
    if (fSource) Guarded([&] { rows = fSource->NumberOfRows(*this); });
    fRows = std::max(0, rows);
    MeasureRows();
    if (fSelection.Last() >= fRows) {
        PlatformIndexSet kept = fSelection;
        kept.Truncate(fRows);
        ChangeSelection(kept, fLastSelected < fRows ? fLastSelected : kept.Last());
    }
    if (fAnchor >= fRows) fAnchor = -1;
    Tile();
    SetNeedsDisplay();
}

void PlatformTableView::AddTableColumn(PlatformTableColumn column) {
    column.width = std::clamp(column.width, column.minWidth, std::max(column.minWidth, column.maxWidth));
    fColumns.push_back(std::move(column));
    Tile();
}

void PlatformTableView::RemoveTableColumn(int index) {
    if (index < 0 || index >= NumberOfColumns()) return;
    fColumns.erase(fColumns.begin() + index);
    Tile();
}

void PlatformTableView::RemoveAllTableColumns() {
    fColumns.clear();
    Tile();
}

int PlatformTableView::ColumnWithIdentifier(const std::string& identifier) const {
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (fColumns[i].identifier == identifier) return int(i);
    return -1;
}

void PlatformTableView::MoveColumn(int from, int to) {
    if (from < 0 || from >= NumberOfColumns() || to < 0 || to >= NumberOfColumns() || from == to) return;
    PlatformTableColumn moved = std::move(fColumns[size_t(from)]);
    fColumns.erase(fColumns.begin() + from);
    fColumns.insert(fColumns.begin() + to, std::move(moved));
    SetNeedsDisplay();
    if (fHeader) fHeader->SetNeedsDisplay();
    Tell([&](PlatformTableDelegate& d) { d.ColumnDidMove(*this, from, to); });
}

void PlatformTableView::SetColumnWidth(int index, float width) {
    if (index < 0 || index >= NumberOfColumns()) return;
    PlatformTableColumn& col = fColumns[size_t(index)];
    const float w = std::clamp(width, col.minWidth, std::max(col.minWidth, col.maxWidth));
    if (w == col.width) return;
    const float old = col.width;
    col.width = w;
    Tile();
    Tell([&](PlatformTableDelegate& d) { d.ColumnDidResize(*this, index, old); });
}

void PlatformTableView::SizeLastColumnToFit() {
    if (fColumns.empty()) return;
    const PlatformScrollView* scroll = EnclosingScrollView();
    const float visible = scroll ? scroll->ContentView()->Frame().size.width : Frame().size.width;
    const int last = NumberOfColumns() - 1;
    const float others = ColumnLeft(last);
    SetColumnWidth(last, visible - others - fSpacing.width);
}

void PlatformTableView::SetHeaderView(PlatformTableHeaderView* header) {
    if (fHeader == header) return;
    if (fHeader) fHeader->RemoveFromSuperview();
    fHeader = header;
    if (header) header->SetTableView(this);
    if (PlatformScrollView* scroll = EnclosingScrollView()) scroll->SetHeaderView(header);
}

void PlatformTableView::SetSortDescriptors(std::vector<PlatformSortDescriptor> descriptors) {
    if (descriptors == fSort) return;
    std::vector<PlatformSortDescriptor> old = std::move(fSort);
    fSort = std::move(descriptors);
    if (fHeader) fHeader->SetNeedsDisplay();
    // The delegate sorts its rows: the selection follows the items, not the row numbers.
    const std::optional<SelectedKeys> keys = KeysOfSelection();
    Tell([&](PlatformTableDelegate& d) { d.SortDescriptorsDidChange(*this, old); });
    if (keys) SelectKeys(*keys);
}

std::optional<PlatformTableView::SelectedKeys> PlatformTableView::KeysOfSelection() {
    if (!fSource || (fSelection.Empty() && fAnchor < 0)) return std::nullopt;
    const auto keyOf = [&](int row) {
        std::optional<uint64_t> key;
        if (row >= 0 && row < fRows) Guarded([&] { key = fSource->ItemKeyOfRow(*this, row); });
        return key;
    };
    SelectedKeys keys;
    for (int r = fSelection.First(); r >= 0; r = fSelection.After(r)) {
        const std::optional<uint64_t> key = keyOf(r);
        if (!key) return std::nullopt;  // no keys from this data source
        keys.rows.push_back(*key);
    }
    keys.last = keyOf(SelectedRow());
    keys.anchor = keyOf(fAnchor);
    if (keys.rows.empty() && !keys.anchor) return std::nullopt;
    return keys;
}

void PlatformTableView::SelectKeys(const SelectedKeys& keys) {
    // The rows may have come or gone while sorting.
    int rows = fRows;
    if (fSource) Guarded([&] { rows = fSource->NumberOfRows(*this); });
    if (rows != fRows) {
        fRows = std::max(0, rows);
        MeasureRows();
        Tile();
    }
    // One pass over the rows: a lookup per row, not a search per selected item.
    const std::unordered_set<uint64_t> wanted(keys.rows.begin(), keys.rows.end());
    PlatformIndexSet found;
    int last = -1;
    fAnchor = -1;
    for (int row = 0; row < fRows; ++row) {
        std::optional<uint64_t> key;
        Guarded([&] { key = fSource->ItemKeyOfRow(*this, row); });
        if (!key) continue;
        if (wanted.count(*key)) found.Add(row);
        if (keys.last && *key == *keys.last) last = row;
        if (keys.anchor && *key == *keys.anchor) fAnchor = row;
    }
    ChangeSelection(std::move(found), last);
    SetNeedsDisplay();
}

void PlatformTableView::SetRowHeight(float height) {
    fRowHeight = std::max(1.0f, height);
    MeasureRows();
    Tile();
}

void PlatformTableView::SetUsesVariableRowHeights(bool on) {
    fVariableHeights = on;
    NoteHeightOfRowsChanged();
}

void PlatformTableView::NoteHeightOfRowsChanged() {
    MeasureRows();
    Tile();
}

void PlatformTableView::MeasureRows() {
    fRowTops.clear();
    if (!fVariableHeights) return;
    fRowTops.reserve(size_t(fRows) + 1);
    double y = 0;
    for (int row = 0; row < fRows; ++row) {
        fRowTops.push_back(float(y));
        std::optional<float> h;
        if (fDelegate) Guarded([&] { h = fDelegate->HeightOfRow(*this, row); });
        // No answer, or not a number: the row height; a row is 1 to 10000 pixels high.
        const float height = h && std::isfinite(*h) ? std::clamp(*h, 1.f, 10000.f) : fRowHeight;
        y += double(height) + fSpacing.height;
    }
    fRowTops.push_back(float(y));
}

float PlatformTableView::RowTop(int row) const {
    row = std::clamp(row, 0, fRows);
    if (!fRowTops.empty()) return fRowTops[size_t(row)];
    return float(double(row) * double(fRowHeight + fSpacing.height));
}

int PlatformTableView::RowAtY(double y) const {
    if (!fRowTops.empty()) {
        if (y >= fRowTops.back()) return fRows + int((y - fRowTops.back()) / double(fRowHeight + fSpacing.height));
        return int(std::upper_bound(fRowTops.begin(), fRowTops.end(), float(y)) - fRowTops.begin()) - 1;
    }
    const double row = std::floor(y / double(fRowHeight + fSpacing.height));
    return row > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(row);
}

void PlatformTableView::SetIntercellSpacing(PlatformFSize spacing) {
    fSpacing = {std::max(0.0f, spacing.width), std::max(0.0f, spacing.height)};
    MeasureRows();
    Tile();
}

void PlatformTableView::SetGridStyleMask(uint32_t mask) {
    fGrid = mask & (kGridVertical | kGridHorizontal);
    SetNeedsDisplay();
}

void PlatformTableView::SetFocusRingShown(bool on) {
    fFocusRing = on;
    SetNeedsDisplay();
}

void PlatformTableView::SetUsesAlternatingRowBackgroundColors(bool on) {
    fAlternating = on;
    SetNeedsDisplay();
}

float PlatformTableView::ColumnLeft(int column) const {
    float x = 0;
    for (int i = 0; i < column && i < NumberOfColumns(); ++i) x += fColumns[size_t(i)].width + fSpacing.width;
    return x;
}

float PlatformTableView::ColumnsWidth() const { return ColumnLeft(NumberOfColumns()); }

PlatformFRect PlatformTableView::RectOfRow(int row) const {
    if (row < 0 || row >= fRows) return {};
    return PlatformMakeRect(0, RowTop(row), Frame().size.width, RowTop(row + 1) - RowTop(row));
}

PlatformFRect PlatformTableView::RectOfColumn(int column) const {
    if (column < 0 || column >= NumberOfColumns()) return {};
    return PlatformMakeRect(ColumnLeft(column), 0, fColumns[size_t(column)].width + fSpacing.width, Frame().size.height);
}

PlatformFRect PlatformTableView::FrameOfCell(int column, int row) const {
    if (column < 0 || column >= NumberOfColumns()) return {};
    const float top = RowTop(row);
    const float height = row >= 0 && row < fRows ? RowTop(row + 1) - top - fSpacing.height : fRowHeight;
    return PlatformMakeRect(ColumnLeft(column) + std::floor(fSpacing.width / 2), top + std::floor(fSpacing.height / 2),
                            fColumns[size_t(column)].width, height);
}

int PlatformTableView::RowAtPoint(PlatformFPoint p) const {
    if (p.y < 0 || p.x < 0 || p.x >= Frame().size.width) return -1;
    const int row = RowAtY(p.y);
    return row < fRows ? row : -1;
}

int PlatformTableView::ColumnAtPoint(PlatformFPoint p) const {
    if (p.x < 0) return -1;
    float x = 0;
    for (int i = 0; i < NumberOfColumns(); ++i) {
        x += fColumns[size_t(i)].width + fSpacing.width;
        if (p.x < x) return i;
    }
    return -1;
}

std::pair<int, int> PlatformTableView::RowsInRect(PlatformFRect rect) const {
    if (rect.IsEmpty() || fRows == 0) return {0, 0};
    const int first = std::clamp(RowAtY(std::max(0.f, rect.MinY())), 0, fRows);
    // The row holding the last pixel of the rectangle is the last one.
    const int end = std::clamp(RowAtY(std::nextafter(rect.MaxY(), 0.f)) + 1, 0, fRows);
    return {first, std::max(0, end - first)};
}

PlatformFRect PlatformTableView::VisibleRect() const {
    if (!Window()) return Bounds();
    PlatformFRect r = FrameInWindow();
    for (const PlatformView* v = Superview(); v; v = v->Superview()) r = Intersect(r, v->FrameInWindow());
    if (r.IsEmpty()) return {};
    const PlatformFPoint o = ConvertFromWindow(r.origin);
    return PlatformMakeRect(o.x, o.y, r.size.width, r.size.height);
}

PlatformScrollView* PlatformTableView::EnclosingScrollView() const {
    auto* clip = dynamic_cast<PlatformClipView*>(Superview());
    return clip ? dynamic_cast<PlatformScrollView*>(clip->Superview()) : nullptr;
}

void PlatformTableView::ScrollRowToVisible(int row) {
    auto* clip = dynamic_cast<PlatformClipView*>(Superview());
    if (!clip || row < 0 || row >= fRows) return;
    const PlatformFRect r = RectOfRow(row);
    const PlatformFRect visible = clip->Bounds();
    PlatformFPoint o = visible.origin;
    if (r.MinY() < visible.MinY())
        o.y = r.MinY();
    else if (r.MaxY() > visible.MaxY())
        o.y = r.MaxY() - visible.size.height;
    else
        return;
    clip->ScrollToPoint(o);
}

void PlatformTableView::Tile() {
    auto* clip = dynamic_cast<PlatformClipView*>(Superview());
    // A wheel's line is a row.
    if (PlatformScrollView* scroll = EnclosingScrollView())
        scroll->SetLineScroll(scroll->HorizontalLineScroll(), fRowHeight + fSpacing.height);
    const PlatformFSize visible = clip ? clip->Frame().size : PlatformFSize{};
    const PlatformFSize size{std::max(ColumnsWidth(), visible.width), std::max(RowsHeight(), visible.height)};
    if (size != Frame().size) {
        SetFrame(PlatformMakeRect(Frame().origin.x, Frame().origin.y, size.width, size.height));
        if (clip) clip->DocumentSizeChanged();
    }
    if (fHeader) {
        fHeader->SetNeedsDisplay();
        if (!EnclosingScrollView()) fHeader->SetFrame(PlatformMakeRect(0, 0, size.width, fHeader->Frame().size.height));
    }
    SetNeedsDisplay();
}

// Selection

void PlatformTableView::ChangeSelection(PlatformIndexSet rows, int last) {
    rows.Truncate(fRows);
    if (!fMultiple && rows.Count() > 1) {
        const int keep = rows.Contains(last) ? last : rows.Last();
        rows = PlatformIndexSet::Range(keep, 1);
    }
    fLastSelected = rows.Contains(last) ? last : rows.Last();
    if (rows == fSelection) return;
    fSelection = std::move(rows);
    SetNeedsDisplay();
    Tell([&](PlatformTableDelegate& d) { d.SelectionDidChange(*this); });
}

void PlatformTableView::SelectRowIndexes(const PlatformIndexSet& rows, bool extend) {
    PlatformIndexSet s = extend ? fSelection : PlatformIndexSet{};
    for (int r = rows.First(); r >= 0; r = rows.After(r)) {
        // One run at a time.
        int end = r;
        while (rows.After(end) == end + 1) ++end;
        s.AddRange(r, end - r + 1);
        r = end;
    }
    ChangeSelection(std::move(s), rows.Last() >= 0 ? rows.Last() : fLastSelected);
    if (rows.Last() >= 0) fAnchor = rows.Last();
}

void PlatformTableView::DeselectRow(int row) {
    PlatformIndexSet s = fSelection;
    s.Remove(row);
    ChangeSelection(std::move(s), fLastSelected);
}

void PlatformTableView::SelectAll() {
    if (!fMultiple) return;
    ChangeSelection(PlatformIndexSet::Range(0, fRows), fLastSelected);
}

void PlatformTableView::DeselectAll() {
    ChangeSelection({}, -1);
    fAnchor = -1;
}

void PlatformTableView::ExtendSelectionBy(int delta) {
    const int from = SelectedRow();
    if (fRows == 0 || from < 0) return;
    const int to = std::clamp(from + delta, 0, fRows - 1);
    // The run from the anchor to the new end: moving back toward the anchor gives
    // rows up, as in every list.
    const int anchor = fAnchor >= 0 && fAnchor < fRows ? fAnchor : from;
    fAnchor = anchor;
    ChangeSelection(PlatformIndexSet::Range(std::min(anchor, to), std::abs(to - anchor) + 1), to);
    ScrollRowToVisible(to);
}

int PlatformTableView::SelectedRow() const { return fSelection.Empty() ? -1 : fLastSelected; }

// Events

void PlatformTableView::TrackMouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const int row = RowAtPoint(p);
    fTracking = true;
    fPressRow = row;
    fPressPoint = p;
    fDeferredRow = -1;
    fDrag.reset();
    const bool cmd = e.modifiers & kPlatformCmdKey, shift = e.modifiers & kPlatformShiftKey;
    if (row < 0) {
        if (fAllowsEmpty && !cmd && !shift) DeselectAll();
        return;
    }
    if (e.clicks > 1 && IsRowSelected(row)) return;  // the second click of a double click keeps the selection
    if (shift && fMultiple) {
        const int anchor = fAnchor >= 0 ? fAnchor : row;
        PlatformIndexSet s = cmd ? fSelection : PlatformIndexSet{};
        s.AddRange(std::min(anchor, row), std::abs(row - anchor) + 1);
        ChangeSelection(std::move(s), row);
        return;
    }
    if (cmd) {
        if (IsRowSelected(row)) {
            if (fAllowsEmpty || fSelection.Count() > 1) DeselectRow(row);
        } else {
            PlatformIndexSet s = fMultiple ? fSelection : PlatformIndexSet{};
            s.Add(row);
            ChangeSelection(std::move(s), row);
        }
        fAnchor = row;
        return;
    }
    fAnchor = row;
    // Pressing a row of a multiple selection keeps it until the release, so it can be dragged.
    if (IsRowSelected(row) && fSelection.Count() > 1) {
        fDeferredRow = row;
        fLastSelected = row;
        return;
    }
    ChangeSelection(PlatformIndexSet::Range(row, 1), row);
}

bool PlatformTableView::CanDragRows(const PlatformIndexSet&, PlatformFPoint) { return fSource != nullptr; }

void PlatformTableView::MouseDragged(const PlatformEvent& e) {
    if (!fTracking) return;
    if (fDrag) {
        fDrag->Update(e);
        SetNeedsDisplay();
        return;
    }
    if (fPressRow < 0) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    if (std::hypot(p.x - fPressPoint.x, p.y - fPressPoint.y) < kDragStart) return;
    const PlatformIndexSet rows = IsRowSelected(fPressRow) ? fSelection : PlatformIndexSet::Range(fPressRow, 1);
    bool can = false;
    Guarded([&] { can = CanDragRows(rows, fPressPoint); });
    if (!can || !fSource) {
        fPressRow = -1;  // the press no longer starts anything
        return;
    }
    auto session = std::make_unique<PlatformDragSession>(this);
    bool written = false;
    Guarded([&] { written = fSource->WriteRows(*this, rows, *session); });
    if (!written) {
        fPressRow = -1;
        return;
    }
    fDeferredRow = -1;
    fDrag = std::move(session);
    sCurrentDrag = fDrag.get();
    fDrag->Update(e);
}

void PlatformTableView::TrackMouseUp(const PlatformEvent& e) {
    const bool tracking = fTracking;
    fTracking = false;
    if (fDrag) {
        std::unique_ptr<PlatformDragSession> drag = std::move(fDrag);
        // The drop runs program code, which may close the list.
        const std::shared_ptr<bool> alive = fAlive;
        drag->Finish(e);
        sCurrentDrag = nullptr;
        if (!*alive) return;
        SetNeedsDisplay();
        if (PlatformView* dest = drag->LastDestination()) dest->SetNeedsDisplay();
        return;
    }
    if (tracking && fDeferredRow >= 0 && fDeferredRow < fRows) ChangeSelection(PlatformIndexSet::Range(fDeferredRow, 1), fDeferredRow);
    fDeferredRow = -1;
    if (e.clicks == 2) {
        const PlatformFPoint p = ConvertFromWindow(e.where);
        const int row = RowAtPoint(p);
        if (row >= 0) {
            const int column = ColumnAtPoint(p);
            Tell([&](PlatformTableDelegate& d) { d.DoubleClicked(*this, row, column); });
        }
    }
}

void PlatformTableView::RightMouseDown(const PlatformEvent& e) {
    const int row = RowAtPoint(ConvertFromWindow(e.where));
    if (row >= 0 && !IsRowSelected(row)) {
        ChangeSelection(PlatformIndexSet::Range(row, 1), row);
        fAnchor = row;
    }
}

bool PlatformTableView::KeyDown(const PlatformEvent& e) {
    auto* clip = dynamic_cast<PlatformClipView*>(Superview());
    const bool shift = e.modifiers & kPlatformShiftKey;
    if (IsContextMenuKey(e)) {
        // The menu of the first selected row, shown where the row is; none without a selection.
        const int row = fSelection.First();
        if (row < 0 || row >= fRows) {
            PlatformBeep();
            if (PlatformBackend* b = PlatformGetBackend()) b->Beep();
            return true;
        }
        ScrollRowToVisible(row);
        bool shown = false;
        Guarded([&] { shown = ContextMenuForRow(row); });
        return shown;
    }
    switch (e.ch) {
        case 0xF700:  // up
        case 0xF701: {  // down
            if (fRows == 0) return true;
            const int from = SelectedRow();
            int to = e.ch == 0xF700 ? (from < 0 ? fRows - 1 : from - 1) : (from < 0 ? 0 : from + 1);
            to = std::clamp(to, 0, fRows - 1);
            if (shift && fMultiple && from >= 0) {
                ExtendSelectionBy(e.ch == 0xF700 ? -1 : 1);
                return true;
            } else {
                ChangeSelection(PlatformIndexSet::Range(to, 1), to);
                fAnchor = to;
            }
            ScrollRowToVisible(to);
            return true;
        }
        case 0xF729:  // home
        case 0xF72B:  // end
            if (clip) clip->ScrollToPoint({clip->Bounds().origin.x, e.ch == 0xF729 ? 0.0f : Frame().size.height});
            return true;
        case 0xF72C:  // page up
        case 0xF72D:  // page down
            if (clip) {
                const float page = clip->Bounds().size.height - (fRowHeight + fSpacing.height);
                PlatformFPoint o = clip->Bounds().origin;
                o.y += e.ch == 0xF72C ? -page : page;
                clip->ScrollToPoint(o);
            }
            return true;
        default:
            return false;
    }
}

bool PlatformTableView::IsContextMenuKey(const PlatformEvent& e) {
    const PlatformKeyName* f10 = PlatformFindKeyName("F10");
    const PlatformKeyName* menu = PlatformFindKeyName("Menu");
    const uint16_t mods = e.modifiers & (kPlatformCmdKey | kPlatformShiftKey | kPlatformOptionKey | kPlatformControlKey);
    if (menu && e.ch == menu->ch) return mods == 0;
    return f10 && e.ch == f10->ch && mods == kPlatformShiftKey;
}

// Drops

PlatformDragSession* PlatformTableView::sCurrentDrag = nullptr;

int PlatformTableView::DropRowAtPoint(PlatformFPoint p) const {
    // Before the row under the point, or after it past its middle.
    const int row = RowAtY(std::max(0.f, p.y));
    if (row >= fRows) return fRows;
    return p.y >= (RowTop(row) + RowTop(row + 1)) / 2 ? row + 1 : row;
}

int PlatformTableView::ProposedDropRow() const {
    return sCurrentDrag && sCurrentDrag->LastDestination() == this ? fDropRow : -1;
}

uint32_t PlatformTableView::DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) {
    fDropRow = DropRowAtPoint(ConvertFromWindow(windowPoint));
    uint32_t operation = kPlatformDragOperationNone;
    if (fSource) Guarded([&] { operation = fSource->ValidateDrop(*this, session, fDropRow); });
    SetNeedsDisplay();
    return operation;
}

bool PlatformTableView::PerformDragOperation(PlatformDragSession& session, PlatformFPoint windowPoint) {
    const int row = DropRowAtPoint(ConvertFromWindow(windowPoint));
    fDropRow = -1;
    SetNeedsDisplay();
    bool done = false;
    if (fSource) Guarded([&] { done = fSource->AcceptDrop(*this, session, row); });
    return done;
}

// Drawing

bool PlatformTableView::IsActive() const {
    // A table that lost the focus keeps the accent; only the window going to the back dims it.
    PlatformWindow* w = Window();
    return w && PlatformWindowServer::Shared().KeyWindow() == w;
}

bool PlatformTableView::HasKeyFocus() const { return IsActive() && Window()->FirstResponder() == this; }

void PlatformTableView::Draw(PlatformCGContext& c, PlatformFRect dirty) {
    const PlatformFRect clip = Intersect(VisibleRect(), dirty);
    if (clip.IsEmpty()) return;
    Guarded([&] { DrawBackgroundInClipRect(c, clip); });
    c.SaveGState();
    Guarded([&] { HighlightSelectionInClipRect(c, clip); });
    c.RestoreGState();
    Guarded([&] { DrawGridInClipRect(c, clip); });
    const auto [first, count] = RowsInRect(clip);
    for (int row = first; row < first + count; ++row) Guarded([&] { DrawRow(c, row, clip); });
    if (fFocusRing && HasKeyFocus()) {
        // The desktop's focus colour, two pixels inside what the table shows.
        const PlatformFRect v = VisibleRect();
        c.SetRGBStrokeColor({0.21f, 0.52f, 0.89f, 0.5f});
        c.SetLineWidth(2);
        c.StrokeRect(PlatformMakeRect(v.MinX() + 1, v.MinY() + 1, v.size.width - 2, v.size.height - 2));
    }
    const int drop = ProposedDropRow();
    if (drop >= 0) {
        const float y = RowTop(drop);
        c.SetRGBFillColor(kDropLine);
        c.FillRect(PlatformMakeRect(clip.MinX(), std::max(0.0f, y - 1), clip.size.width, 2));
    }
}

void PlatformTableView::DrawBackgroundInClipRect(PlatformCGContext& c, PlatformFRect clip) {
    c.SetRGBFillColor(fBackground);
    c.FillRect(clip);
    if (!fAlternating) return;
    // Stripes go on below the last row, as far as the view shows, at the row height there.
    const float pitch = fRowHeight + fSpacing.height;
    const auto top = [&](int row) {
        return row <= fRows ? RowTop(row) : RowsHeight() + float(row - fRows) * pitch;
    };
    const int first = std::max(0, RowAtY(std::max(0.f, clip.MinY())));
    const int end = RowAtY(std::nextafter(clip.MaxY(), 0.f)) + 1;
    c.SetRGBFillColor(kStripe);
    for (int row = first | 1; row < end; row += 2)
        c.FillRect(Intersect(PlatformMakeRect(clip.MinX(), top(row), clip.size.width, top(row + 1) - top(row)), clip));
}

void PlatformTableView::HighlightSelectionInClipRect(PlatformCGContext& c, PlatformFRect clip) {
    const auto [first, count] = RowsInRect(clip);
    if (count == 0 || fSelection.Empty()) return;
    c.SetRGBFillColor(PlatformTheme::SelectionBackground(IsActive()));
    for (int row = fSelection.Contains(first) ? first : fSelection.After(first); row >= 0 && row < first + count;
         row = fSelection.After(row))
        c.FillRect(Intersect(RectOfRow(row), clip));
}

void PlatformTableView::DrawGridInClipRect(PlatformCGContext& c, PlatformFRect clip) {
    if (fGrid == kGridNone) return;
    c.SetRGBFillColor(fGridColour);
    if (fGrid & kGridHorizontal) {
        const auto [first, count] = RowsInRect(clip);
        for (int row = first; row < first + count; ++row)
            c.FillRect(Intersect(PlatformMakeRect(clip.MinX(), RowTop(row + 1) - 1, clip.size.width, 1), clip));
    }
    if (fGrid & kGridVertical)
        for (int i = 0; i < NumberOfColumns(); ++i) {
            const float x = ColumnLeft(i + 1) - 1;
            if (x >= clip.MinX() && x < clip.MaxX()) c.FillRect(PlatformMakeRect(x, clip.MinY(), 1, clip.size.height));
        }
}

void PlatformTableView::DrawRow(PlatformCGContext& c, int row, PlatformFRect clip) {
    const bool selected = IsRowSelected(row);
    for (int col = 0; col < NumberOfColumns(); ++col) {
        const PlatformFRect column = RectOfColumn(col);
        if (column.MaxX() <= clip.MinX() || column.MinX() >= clip.MaxX()) continue;
        const PlatformFRect cell = FrameOfCell(col, row);
        c.SaveGState();
        c.ClipToRect(cell);
        Guarded([&] { DrawCell(c, col, row, cell, selected); });
        c.RestoreGState();
    }
}

void PlatformTableView::DrawCell(PlatformCGContext& c, int column, int row, PlatformFRect cellFrame, bool selected) {
    Tell([&](PlatformTableDelegate& d) { d.DrawCell(*this, c, column, row, cellFrame, selected); });
}

std::string PlatformTableView::DumpValue() const {
    std::string s = "rows=" + std::to_string(fRows) + " selected=" + fSelection.ToString() + " columns=";
    for (size_t i = 0; i < fColumns.size(); ++i) {
        s += (i ? "," : "") + fColumns[i].identifier + ":" + PlatformGeneralText(double(fColumns[i].width));
    }
    if (!fSort.empty()) s += " sort=" + fSort.front().key + (fSort.front().ascending ? "+" : "-");
    return s;
}

// What screen readers are told: the table, and each row as an item named by its
// cells' texts, which the delegate gives.

PlatformAccessibleInfo PlatformTableView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.role = PlatformAccessibleRole::Table;
    if (fDelegate) {
        auto* self = const_cast<PlatformTableView*>(this);
        PlatformGuardCallback("AccessibleTableName", [&] { info.name = fDelegate->AccessibleTableName(*self); });
    }
    if (info.name.empty() && !fColumns.empty()) info.name = fColumns.front().title;
    return info;
}

int PlatformTableView::AccessibleItemCount() const { return fRows; }

PlatformAccessibleInfo PlatformTableHeaderView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.role = PlatformAccessibleRole::Group;
    if (!fTable) return info;
    if (PlatformTableDelegate* delegate = fTable->Delegate())
        PlatformGuardCallback("AccessibleHeaderName", [&] { info.name = delegate->AccessibleHeaderName(*fTable); });
    for (const PlatformTableColumn& column : fTable->TableColumns()) {
        if (column.title.empty()) continue;
        if (!info.value.empty()) info.value += ", ";
        info.value += column.title;
    }
    return info;
}

PlatformAccessibleInfo PlatformTableView::AccessibleItem(int row) const {
    PlatformAccessibleInfo info;
    info.role = PlatformAccessibleRole::TableRow;
    if (row < 0 || row >= fRows) return info;
    for (int c = 0; c < int(fColumns.size()); ++c) {
        const std::string text = AccessibleCellText(row, c);
        if (text.empty()) continue;
        if (!info.name.empty()) info.name += ' ';
        info.name += text;
    }
    info.selected = IsRowSelected(row);
    info.actions = {"select"};
    return info;
}

std::string PlatformTableView::AccessibleColumnTitle(int column) const {
    return column >= 0 && column < int(fColumns.size()) ? fColumns[size_t(column)].title : std::string();
}

std::string PlatformTableView::AccessibleCellText(int row, int column) const {
    std::string text;
    if (!fDelegate || row < 0 || row >= fRows || column < 0 || column >= int(fColumns.size())) return text;
    auto* self = const_cast<PlatformTableView*>(this);
    PlatformGuardCallback("AccessibleCellText", [&] { text = fDelegate->AccessibleCellText(*self, column, row); });
    return text;
}

bool PlatformTableView::AccessibleItemAction(int row, const std::string& action) {
    if (action != "select" || row < 0 || row >= fRows) return false;
    SelectRowIndexes(PlatformIndexSet::Range(row, 1), false);
    return true;
}
