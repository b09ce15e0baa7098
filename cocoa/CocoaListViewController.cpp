#include "cocoa/CocoaListViewController.h"

#include "cocoa/CocoaControls.h"
#include "core/CPString.h"

#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "ui/CPListView.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The selection drawn the same whether the window is key or not.
constexpr PlatformRGBA kPermanentHighlight{0.24f, 0.47f, 0.85f, 1};

// The scroll view tells the controller of its size changes.
class CocoaListScrollView : public PlatformScrollView {
public:
    CocoaListScrollView(CocoaListViewController* controller, PlatformFRect frame)
        : PlatformScrollView(frame), fController(controller) {}
    std::string ClassName() const override { return "CocoaListScrollView"; }
    void FrameDidChange() override {
        PlatformScrollView::FrameDidChange();
        if (fController && onResize) onResize();
    }
    std::function<void()> onResize;

private:
    CocoaListViewController* fController;
};

}  // namespace

// The table view.

namespace {

// The row a pane's call is about, for the pane's 32-bit lines.
struct PaneRowScope {
    CocoaListViewController* controller;
    int32_t saved;
    PaneRowScope(CocoaListViewController* c, int32_t row) : controller(c), saved(c ? c->paneRow() : -1) {
        if (controller) controller->setPaneRow(row);
    }
    ~PaneRowScope() {
        if (controller) controller->setPaneRow(saved);
    }
    PaneRowScope(const PaneRowScope&) = delete;
    PaneRowScope& operator=(const PaneRowScope&) = delete;
};

} // namespace

CocoaNSTableView::CocoaNSTableView(CocoaListViewController* controller, CPListView* pane)
    : _controller(controller), _cp_listView(pane) {}

Point CocoaNSTableView::ClickPoint(const PlatformEvent& e) const {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    return Point{CPPaneCoord(std::trunc(Frame().size.height - p.y)), CPPaneCoord(std::trunc(p.x))};
}

void CocoaNSTableView::MouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const int row = RowAtPoint(p), column = ColumnAtPoint(p);
    const bool cmd = e.modifiers & kPlatformCmdKey;
    // A press on a selected row waits for the pane before the table's own tracking.
    _deferred = row >= 0 && IsRowSelected(row) && !cmd;
    if (!_deferred) TrackMouseDown(e);
    if (row < 0 || column < 0 || !_cp_listView) return;
    PaneRowScope scope(_controller, row);
    if (e.modifiers & kPlatformControlKey) {
        _cp_listView->LongClickInLine(short(row), ClickPoint(e));
        return;
    }
    if (e.clicks != 1) return;
    const short modifiers = short(e.modifiers & (kPlatformOptionKey | kPlatformCmdKey | kPlatformShiftKey));
    const bool track = _cp_listView->ClickInLine(short(row), ClickPoint(e), false, modifiers);
    if (track && _deferred) {
        _deferred = false;
        TrackMouseDown(e);
    }
}

void CocoaNSTableView::MouseUp(const PlatformEvent& e) {
    TrackMouseUp(e);
    _deferred = false;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const int row = RowAtPoint(p), column = ColumnAtPoint(p);
    PaneRowScope scope(_controller, row);
    if (row >= 0 && column >= 0 && e.clicks == 2 && _cp_listView)
        _cp_listView->ClickInLine(short(row), ClickPoint(e), true, CocoaTranslateModifiers(e.modifiers));
}

void CocoaNSTableView::RightMouseDown(const PlatformEvent& e) {
    const int row = RowAtPoint(ConvertFromWindow(e.where));
    if (row >= 0 && !IsRowSelected(row)) PlatformTableView::RightMouseDown(e);
    PaneRowScope scope(_controller, row);
    if (row >= 0 && _cp_listView) _cp_listView->LongClickInLine(short(row), ClickPoint(e));
}

bool CocoaNSTableView::ContextMenuForRow(int row) {
    if (!_cp_listView || row < 0 || row >= NumberOfRows()) return false;
    // The row's middle, at the left of what is shown, as a click there would hand it
    // over (v up from the table's bottom), so the pane finds the same line and column.
    const PlatformFRect r = RectOfRow(row);
    const float x = VisibleRect().origin.x + 1;
    const Point click{CPPaneCoord(std::trunc(Frame().size.height - (r.origin.y + r.size.height / 2))), CPPaneCoord(std::trunc(x))};
    // The menu's corner: the row's bottom left, in the pane's view.
    std::optional<Point> place;
    if (const PlatformView* paneView = _cp_listView->GetCocoaView()) {
        const PlatformFPoint p = paneView->ConvertFromWindow(ConvertToWindow({x + 8, r.MaxY()}));
        place = Point{CPPaneCoord(std::trunc(p.y)), CPPaneCoord(std::trunc(p.x))};
    }
    CPListView* pane = _cp_listView;
    struct PlaceScope {
        CPListView* pane;
        ~PlaceScope() { pane->SetKeyMenuPlace(std::nullopt); }
    } placeScope{pane};
    pane->SetKeyMenuPlace(place);
    PaneRowScope scope(_controller, row);
    pane->LongClickInLine(short(row), click);
    return true;
}

bool CocoaNSTableView::KeyDown(const PlatformEvent& e) {
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    if (_cp_listView) {
        if (const unsigned char code = e.numericPad ? CocoaClassicKeyCode(e.ch) : 0) {
            if (_cp_listView->HandleKeyDown(code, modifiers)) return true;
            return PlatformTableView::KeyDown(e);
        }
        if (e.ch == 0x7F) {
            if (_cp_listView->HandleKeyDown(8, modifiers)) return true;
            return PlatformTableView::KeyDown(e);
        }
        if (const unsigned char c = CocoaMacRomanKey(e.ch); c && _cp_listView->HandleKeyDown(c, modifiers)) return true;
    }
    return PlatformTableView::KeyDown(e);
}

bool CocoaNSTableView::PerformKeyEquivalent(const PlatformEvent& e) {
    const unsigned char c = CocoaMacRomanKey(e.ch);
    return c && _cp_listView && _cp_listView->HandleKeyDown(c, CocoaTranslateModifiers(e.modifiers));
}

void CocoaNSTableView::HandleMouseMoved(PlatformFPoint viewPoint) {
    if (!_cp_listView || !_controller) return;
    // Panes see the point in the scroll view's coordinates.
    const PlatformView* scroll = _controller->scrollView();
    const PlatformFPoint q = scroll->ConvertFromWindow(ConvertToWindow(viewPoint));
    const Point p = CPPanePoint(q);
    auto inside = [](Point pt, const Rect& r) { return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom; };
    if (!_cursorValid || !inside(p, _cursorRect)) {
        Rect valid{};
        _cp_listView->UpdateCursor(p, &valid);
        _cursorRect = valid;
        _cursorValid = true;
    }
    if (inside(p, _validToolTipRect)) return;
    unsigned char text[256] = {0};
    Rect r{};
    if (!_cp_listView->GetHelp(p, text, &r)) return;
    // The area is the pane's, in the scroll view: registered where it lies in the table.
    const PlatformFPoint topLeft = ConvertFromWindow(scroll->ConvertToWindow({float(r.left), float(r.top)}));
    CPListView* pane = _cp_listView;
    AddToolTipRect(PlatformMakeRect(topLeft.x, topLeft.y, float(r.right - r.left), float(r.bottom - r.top)),
                   [this, pane](PlatformFPoint where) -> std::string {
                       if (_cp_listView != pane || !_controller) return {};
                       const PlatformFPoint s = _controller->scrollView()->ConvertFromWindow(ConvertToWindow(where));
                       unsigned char tip[256] = {0};
                       Rect unused{};
                       if (!pane->GetHelp(CPPanePoint(s), tip, &unused)) return {};
                       return stringWithPString(tip);
                   });
    _validToolTipRect = r;
}

bool CocoaNSTableView::CanDragRows(const PlatformIndexSet&, PlatformFPoint) {
    return _cp_listView && (_cp_listView->CanMoveSelection() || _cp_listView->CanDragLinesOut());
}

bool CocoaNSTableView::MenuAction(PlatformMenuItem& item) { return handleMenuAction(uint32_t(item.Tag())); }

std::optional<bool> CocoaNSTableView::Validate(PlatformMenuItem& item) {
    bool marked = false;
    const std::optional<bool> enabled = validateMenuItem(uint32_t(item.Tag()), &marked);
    if (enabled) item.SetState(marked ? 1 : 0);
    return enabled;
}

bool CocoaNSTableView::handleMenuAction(uint32_t command) { return _cp_listView && _cp_listView->DoCommand(command); }

std::optional<bool> CocoaNSTableView::validateMenuItem(uint32_t command, bool* marked) {
    bool enabled = false, mark = false;
    if (!_cp_listView || !_cp_listView->GetCommandState(command, &enabled, &mark)) return std::nullopt;
    if (marked) *marked = mark;
    return enabled;
}

CPListView* CocoaNSTableView::whichView(PlatformFPoint p) const {
    PlatformView* view = _cp_listView ? _cp_listView->GetCocoaView() : nullptr;
    if (!view) return nullptr;
    const PlatformFRect f = view->Frame();
    return p.x >= f.MinX() && p.x <= f.MaxX() && p.y >= f.MinY() && p.y <= f.MaxY() ? _cp_listView : nullptr;
}

void CocoaNSTableView::sizeLastColumnToFit() {
    ++_resizingLastColumnCount;
    SizeLastColumnToFit();
    --_resizingLastColumnCount;
}

void CocoaNSTableView::DrawCell(PlatformCGContext& context, int column, int row, PlatformFRect cell, bool selected) {
    if (!_controller || !_controller->drawingEnabled() || !_cp_listView) return;
    const float W = Frame().size.width;
    const short h = CPPaneCoord(cell.size.height);
    const short id = short(std::atoi(TableColumns()[size_t(column)].identifier.c_str()));
    context.SaveGState();
    struct Restore {
        PlatformCGContext& c;
        ~Restore() { c.RestoreGState(); }
    } restore{context};
    // The row's own band, with the pane's downward v.
    context.TranslateCTM(0, cell.origin.y + cell.size.height);
    context.ScaleCTM(1, -1);
    CPQuartzGraphicEnv env(&context, CPLongRect{0, 0, h, int32_t(W)}, false);
    const Rect R{0, CPPaneCoord(cell.origin.x), h, CPPaneCoord(cell.origin.x + cell.size.width)};
    const short line = short(row + 1);
    PaneRowScope scope(_controller, row);
    CPListWithHeaderView* withHeader = _controller->listWithHeaderView();
    if (_controller->hasHeader() && withHeader) {
        CPListHeader* header = withHeader->GetHeader();
        if (_controller->currentDrawingLine() != row) {
            withHeader->BeforeDrawingLine(line);
            _cp_listView->DrawLineBackGround(&env, line,
                                             Rect{0, 0, h, CPPaneCoord(W + cell.origin.x)},
                                             selected);
            _controller->setCurrentDrawingLine(row);
        }
        uint16_t style = 0;
        if (header) header->GetColumn(header->IdToColumn(id), nullptr, nullptr, nullptr, &style);
        withHeader->SetLineStyle(&env, line);
        withHeader->DrawLineItem(&env, line, id, R, style, selected);
    } else {
        if (_controller->currentDrawingLine() != row) {
            _cp_listView->BeforeDrawingLine(line);
            _cp_listView->DrawLineBackGround(&env, line, R, selected);
            _controller->setCurrentDrawingLine(row);
        }
        _cp_listView->DrawLine(&env, line, R, selected);
    }
}

void CocoaNSTableView::HighlightSelectionInClipRect(PlatformCGContext& context, PlatformFRect clip) {
    if (!_cp_listView || !_cp_listView->GetPermanentHighlight()) {
        PlatformTableView::HighlightSelectionInClipRect(context, clip);
        return;
    }
    const PlatformIndexSet& s = SelectedRowIndexes();
    if (s.Empty()) return;
    context.SetRGBFillColor(kPermanentHighlight);
    const auto [first, count] = RowsInRect(clip);
    for (int row = s.Contains(first) ? first : s.After(first); row >= 0 && row < first + count; row = s.After(row)) {
        const PlatformFRect r = RectOfRow(row);
        if (r.size.width != 0 && r.size.height != 0) context.FillRect(r);
    }
}

// The header view.

void CocoaNSTableHeaderView::MouseDown(const PlatformEvent& e) {
    if (e.modifiers & kPlatformControlKey) {
        RightMouseDown(e);
        return;
    }
    PlatformTableHeaderView::MouseDown(e);
}

void CocoaNSTableHeaderView::RightMouseDown(const PlatformEvent& e) {
    CPListHeader* header = _tableViewController ? _tableViewController->listHeader() : nullptr;
    if (!header) return;
    CocoaTrackingEnv tracking(*this, Rect{0, 0, CPPaneCoord(Frame().size.height), CPPaneCoord(Frame().size.width)},
                              IsFlipped());
    CPQuartzGraphicEnv* env = tracking.Get();
    if (!env) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    CPPane transient(this);
    try {
        header->LongClick(&transient, env, header->OffsetColumn(CPPaneCoord(p.x)), CPPanePoint(p));
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // What the header throws stops here.
    }
}

// The controller.

CocoaListViewController::CocoaListViewController(CPListView* pane, CPListHeader* header, PlatformFRect)
    : CocoaViewController(pane), _cp_listView(pane), _cp_listHeader(header) {
    auto scroll = std::make_unique<CocoaListScrollView>(this, PlatformMakeRect(0, 0, 100, 100));
    scroll->onResize = [this] {
        if (_dontResize || !_cp_listView) return;
        updateScrollerHiding(_cp_listView->GetNbOfLines(), _cp_listView->GetLineHeight());
        resetAllColumns();
        frameChanged(_view.get());
    };
    _scrollView = scroll.get();
    _view = std::move(scroll);
    _scrollView->SetHasVerticalScroller(true);
    _scrollView->SetHasHorizontalScroller(true);
    _scrollView->SetAutohidesScrollers(false);
    _tableView = std::make_unique<CocoaNSTableView>(this, pane);
    _tableView->SetDataSource(this);
    _tableView->SetDelegate(this);
    _tableView->SetAllowsColumnResizing(true);
    _tableView->SetAllowsMultipleSelection(true);
    if (header) {
        _headerView = std::make_unique<CocoaNSTableHeaderView>(this, _tableView.get());
        _tableView->SetHeaderView(_headerView.get());
        _hasHeader = true;
    } else {
        _tableView->SetHeaderView(nullptr);
    }
    _scrollView->SetDocumentView(_tableView.get());
}

CocoaListViewController::~CocoaListViewController() {
    _cp_listView = nullptr;
    _cp_listWithHeaderView = nullptr;
    _tableView->SetDelegate(nullptr);
    _tableView->SetDataSource(nullptr);
    _tableView->RemoveAllToolTips();
    _scrollView->SetDocumentView(nullptr);
    _scrollView->SetHeaderView(nullptr);
}

void CocoaListViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_listView = dynamic_cast<CPListView*>(pane);
    if (!_cp_listView) _cp_listWithHeaderView = nullptr;
    _tableView->setCPListView(_cp_listView);
}

void CocoaListViewController::updateScrollerHiding(long lines, long height) {
    _scrollView->SetAutohidesScrollers(lines * height > long(_scrollView->Frame().size.height));
}

void CocoaListViewController::setNbOfLines(int32_t n) {
    _numberOfLines = std::max(n, 0);
    updateScrollerHiding(_numberOfLines, lineHeight());
}

void CocoaListViewController::addLines(int32_t n) { _numberOfLines += n; }

void CocoaListViewController::removeLines(int32_t n) { _numberOfLines = std::max(0, _numberOfLines - n); }

void CocoaListViewController::refresh() {
    _currentDrawingLine = -1;
    _tableView->ReloadData();
}

void CocoaListViewController::setLineHeight(float h) {
    _tableView->SetRowHeight(h);
    updateScrollerHiding(_numberOfLines, lineHeight());
}

int CocoaListViewController::lineHeight() const { return int(_tableView->RowHeight()); }

int CocoaListViewController::columnSpacing() const { return int(_tableView->IntercellSpacing().width); }

void CocoaListViewController::setLineSeparator(bool on) {
    const uint32_t g = _tableView->GridStyleMask();
    _tableView->SetGridStyleMask(on ? g | PlatformTableView::kGridHorizontal : g & ~uint32_t(PlatformTableView::kGridHorizontal));
}

void CocoaListViewController::setColumnSeparator(bool on) {
    const uint32_t g = _tableView->GridStyleMask();
    _tableView->SetGridStyleMask(on ? g | PlatformTableView::kGridVertical : g & ~uint32_t(PlatformTableView::kGridVertical));
}

void CocoaListViewController::setUsesAlternatingRowBackground(bool on) { _tableView->SetUsesAlternatingRowBackgroundColors(on); }

void CocoaListViewController::selectLine(int row, bool state) {
    if (state)
        _tableView->SelectRowIndexes(PlatformIndexSet::Range(row, 1), _tableView->AllowsMultipleSelection());
    else
        _tableView->DeselectRow(row);
}

void CocoaListViewController::selectOneLine(int row, bool state) {
    if (state)
        _tableView->SelectRowIndexes(PlatformIndexSet::Range(row, 1), false);
    else
        _tableView->DeselectRow(row);
}

void CocoaListViewController::selectAllLines(bool state) {
    if (state)
        _tableView->SelectAll();
    else
        _tableView->DeselectAll();
}

bool CocoaListViewController::isLineSelected(int row) const { return _tableView->IsRowSelected(row); }

int CocoaListViewController::firstSelectedLine() const {
    const int first = _tableView->SelectedRowIndexes().First();
    return first < 0 ? int(CocoaIndexSetEnumerator::kNotFound) : first;
}

void CocoaListViewController::showSelection() { _tableView->ScrollRowToVisible(_tableView->SelectedRow()); }

bool CocoaListViewController::selectionIsVisible() const {
    const PlatformFRect r = _tableView->RectOfRow(_tableView->SelectedRow());
    const PlatformFRect visible = _scrollView->ContentView()->Bounds();
    return r.MinY() >= visible.MinY() && r.MaxY() <= visible.MaxY();
}

int CocoaListViewController::firstVisibleLine() const {
    const float h = _tableView->RowHeight();
    return h <= 0 ? 0 : int(_scrollView->ContentView()->Bounds().origin.y / h);
}

int CocoaListViewController::lastVisibleLine() const {
    const float h = _tableView->RowHeight();
    const PlatformFRect b = _scrollView->ContentView()->Bounds();
    return h <= 0 ? 0 : int((b.origin.y + b.size.height) / h);
}

void CocoaListViewController::scrollTo(int row) {
    _scrollView->ContentView()->ScrollToPoint({0, float(row) * _tableView->RowHeight()});
}

void CocoaListViewController::scrollToTop() { _scrollView->ContentView()->ScrollToPoint({0, 0}); }

void CocoaListViewController::scrollToBottom() {
    PlatformClipView* clip = _scrollView->ContentView();
    clip->ScrollToPoint({0, _tableView->Frame().size.height - clip->Frame().size.height});
}

void CocoaListViewController::saveScrollPosition() { _savedScrollPoint = _scrollView->ContentView()->Bounds().origin; }

void CocoaListViewController::restoreScrollPosition() { _scrollView->ContentView()->ScrollToPoint(_savedScrollPoint); }

std::string CocoaListViewController::DisplayedTitle(const unsigned char* title, bool autoTruncate) {
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    std::string shown = text;
    if (autoTruncate) {
        if (const size_t open = text.find('['); open != std::string::npos && !text.empty())
            shown = open + 1 <= text.size() - 1 ? text.substr(open + 1, text.size() - 1 - (open + 1)) : std::string();
        else if (const size_t paren = text.find('('); paren != std::string::npos)
            shown = CPTrimmed(text.substr(0, paren));
    }
    unsigned char p[256];
    p[0] = uint8_t(std::min<size_t>(shown.size(), 255));
    std::memcpy(p + 1, shown.data(), p[0]);
    return stringWithPString(p);
}

void CocoaListViewController::resetAllColumns() {
    _dontResize = true;
    const float s = _tableView->IntercellSpacing().width;
    const PlatformIndexSet selected = _tableView->SelectedRowIndexes();
    // Neither the rebuild nor the restored selection reaches the pane as a change.
    _observingSelection = false;
    saveScrollPosition();
    _tableView->RemoveAllTableColumns();
    if (_cp_listHeader) {
        _cp_listHeader->CalculateColumns(CPPaneCoord(_scrollView->ContentView()->Frame().size.width + 1));
        short primary = 0, secondary = 0;
        bool ascending = true, secondaryAscending = true;
        if (!_cp_listHeader->GetSortColumn(&primary, &ascending, &secondary, &secondaryAscending)) {
            primary = 0;
            ascending = true;
        }
        const bool autoTruncate = _cp_listHeader->GetAutoTruncateNames();
        for (const CPListHeaderItem& item : _cp_listHeader->GetColumns()) {
            if (!item.visible) continue;
            PlatformTableColumn c;
            c.identifier = std::to_string(item.columnId);
            c.title = DisplayedTitle(item.title, autoTruncate);
            if ((item.style & kCPColumnImageMask) == kCPColumnImageTitle) {
                // The title names the picture, alone or inside "[...]" after a text; the
                // picture is drawn, and the text alone is the column's title, which
                // screen readers read (never the picture's file name).
                const std::string whole = stringWithPString(item.title);
                std::string name = whole, text;
                if (const size_t open = whole.find('['); open != std::string::npos) {
                    const size_t close = whole.find(']', open);
                    name = whole.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
                    text = CPTrimmed(whole.substr(0, open));
                }
                c.headerImage = CocoaImageNamed(name);
                c.title = text;
            }
            c.width = std::trunc(float(item.width) - s);
            c.minWidth = std::trunc(float(item.minWidth) - s);
            c.maxWidth = std::trunc(float(item.maxWidth) - s);
            if (!(item.style & kCPColumnNoSortMask)) c.sortPrototype = PlatformSortDescriptor{c.identifier, ascending};
            if ((item.style & 3) != 3) c.headerAlignment = item.style & 3;
            _tableView->AddTableColumn(std::move(c));
        }
        sortColumn(std::to_string(primary), ascending);
    }
    _tableView->SelectRowIndexes(selected, false);
    restoreScrollPosition();
    _observingSelection = true;
    _dontResize = false;
}

void CocoaListViewController::sortColumn(const std::string& id, bool ascending) {
    _tableView->SetSortDescriptors({PlatformSortDescriptor{id, ascending}});
}

void CocoaListViewController::cursorChanged() {
    CocoaCustomView::cursorChanged();
    _tableView->cursorChanged();
}

bool CocoaListViewController::setDrawingEnabled(bool on) {
    const bool was = _drawingEnabled;
    _drawingEnabled = on;
    return was;
}

// Data source and delegate.

bool CocoaListViewController::WriteRows(PlatformTableView&, const PlatformIndexSet& rows, PlatformDragSession& session) {
    if (!_cp_listView) return false;
    std::vector<short> lines;
    for (int r = rows.First(); r >= 0; r = rows.After(r)) lines.push_back(short(r));
    // What the lines carry to other lists and programs.
    const bool content = _cp_listView->CanDragLinesOut() && _cp_listView->WriteDraggedLines(lines, session.Pasteboard());
    if (!_cp_listView->CanMoveSelection()) return content;
    // The rows as 32-bit values, in ascending order.
    std::string data;
    for (int r = rows.First(); r >= 0; r = rows.After(r))
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(char(uint8_t(uint32_t(r) >> shift)));
    session.SetData(kCocoaDragDropOneLine, std::move(data));
    return true;
}

uint32_t CocoaListViewController::ValidateDrop(PlatformTableView& table, PlatformDragSession& session, int) {
    // A drag from elsewhere is the list's to take or refuse as a whole.
    if (session.Source() != &table)
        return _cp_listView && _cp_listView->AcceptsForeignDrag(session) ? kPlatformDragOperationCopy
                                                                         : kPlatformDragOperationNone;
    // Only rows this list started dragging come back to it: another list's row
    // numbers mean nothing here.
    if (!session.HasType(kCocoaDragDropOneLine)) return kPlatformDragOperationNone;
    return kPlatformDragOperationEvery;
}

bool CocoaListViewController::AcceptDrop(PlatformTableView& table, PlatformDragSession& session, int row) {
    if (ValidateDrop(table, session, row) == kPlatformDragOperationNone || !_cp_listView) return false;
    if (session.Source() != &table) return _cp_listView->ForeignDrop(session);
    const std::string data = session.Data(kCocoaDragDropOneLine).value_or(std::string());
    const auto byte = [&](size_t i) { return uint32_t(uint8_t(data[i])); };
    std::vector<short> rows;
    for (size_t i = 0; i + 4 <= data.size(); i += 4) {
        const uint32_t r = byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
        if (r < uint32_t(_numberOfLines)) rows.push_back(short(r));  // only lines the list has
    }
    std::sort(rows.begin(), rows.end());
    // The row in full for panes that count more lines than 16 bits hold.
    PaneRowScope scope(this, row);
    _cp_listView->SelectionMoved(rows, short(row));
    return true;
}

void CocoaListViewController::SelectionDidChange(PlatformTableView&) {
    if (_observingSelection && _cp_listView) _cp_listView->SelectionChanged();
}

void CocoaListViewController::ColumnDidMove(PlatformTableView& table, int oldIndex, int newIndex) {
    if (!_cp_listHeader) return;
    const int neighbour = oldIndex <= newIndex ? newIndex - 1 : newIndex + 1;
    if (neighbour < 0 || neighbour >= table.NumberOfColumns()) return;
    const short idNew = short(std::atoi(table.TableColumns()[size_t(newIndex)].identifier.c_str()));
    const short idNeighbour = short(std::atoi(table.TableColumns()[size_t(neighbour)].identifier.c_str()));
    _cp_listHeader->MoveColumn(_cp_listHeader->IdToColumn(idNew), _cp_listHeader->IdToColumn(idNeighbour));
}

void CocoaListViewController::ColumnDidResize(PlatformTableView& table, int column, float) {
    if (!_cp_listHeader || _tableView->resizingLastColumnCount() > 0 || _dontResize) return;
    const PlatformTableColumn& c = table.TableColumns()[size_t(column)];
    _cp_listHeader->ResizeColumn(_cp_listHeader->IdToColumn(short(std::atoi(c.identifier.c_str()))), int16_t(c.width));
}

void CocoaListViewController::DidClickTableColumn(PlatformTableView& table, int column) {
    if (!_cp_listHeader) return;
    const std::vector<PlatformSortDescriptor>& sort = table.SortDescriptors();
    const bool ascending = sort.empty() ? true : sort.front().ascending;
    _cp_listHeader->SortChanged(short(std::atoi(table.TableColumns()[size_t(column)].identifier.c_str())), ascending);
}

std::string CocoaListViewController::AccessibleCellText(PlatformTableView& table, int column, int row) {
    CPListWithHeaderView* pane = _cp_listWithHeaderView;
    const auto& columns = table.TableColumns();
    if (!pane || column < 0 || size_t(column) >= columns.size() || row < 0 || row >= _numberOfLines) return {};
    const short id = short(std::atoi(columns[size_t(column)].identifier.c_str()));
    const short line = short(row + 1);
    PaneRowScope scope(this, row);
    unsigned char text[256] = {0};
    pane->BeforeDrawingLine(line);
    pane->GetAccessibleLineString(line, id, text);
    // The pane's line cache now holds this line: the next drawing reads its own again.
    _currentDrawingLine = -1;
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::string CocoaListViewController::AccessibleTableName(PlatformTableView& table) {
    std::string name = _cp_listView ? _cp_listView->GetAccessibleName() : std::string();
    if (name.empty() && table.Window()) name = table.Window()->Title();
    return name.empty() ? CPAccessibleName(kCPAccessibleList) : name;
}

std::string CocoaListViewController::AccessibleHeaderName(PlatformTableView& table) {
    return CPAccessibleName(kCPAccessibleListHeader, AccessibleTableName(table));
}
