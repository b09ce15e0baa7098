#include "cocoa/CocoaTableViewController.h"

#include "graphics/CPQuartzGraphicEnv.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPTableView.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

PlatformView* ViewOf(CPPane* pane) { return pane ? pane->GetCocoaView() : nullptr; }

bool ContainsWithEdges(const PlatformFRect& r, PlatformFPoint p) {
    return p.x >= r.MinX() && p.x <= r.MaxX() && p.y >= r.MinY() && p.y <= r.MaxY();
}

// The remainder takes the sign of its dividend; none for a zero cell.
int Remainder(int value, int cell) { return cell ? value % cell : 0; }

// The scroll view of the grid: flipped, with the grid's clip view.
class CocoaTableViewScrollView : public PlatformScrollView {
public:
    explicit CocoaTableViewScrollView(PlatformFRect frame) : PlatformScrollView(frame) {}
    std::string ClassName() const override { return "CocoaTableViewScrollView"; }
};

}  // namespace

// Background

CocoaTableViewBackground::CocoaTableViewBackground(CocoaTableViewController* controller, CPTableView* pane, PlatformFRect frame)
    : PlatformView(frame), _controller(controller), _cp_tableview(pane) {}

PlatformView* CocoaTableViewBackground::HitTest(PlatformFPoint windowPoint) {
    if (IsHidden() || !FrameInWindow().Contains(windowPoint)) return nullptr;
    return this;
}

void CocoaTableViewBackground::Draw(PlatformCGContext& context, PlatformFRect dirty) {
    context.SetRGBFillColor({0.83f, 0.83f, 0.83f, 1});
    context.FillRect(dirty);
}

PlatformAccessibleInfo CocoaTableViewBackground::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.role = PlatformAccessibleRole::Table;
    info.name = CPAccessibleName(kCPAccessibleGrid);
    if (!_cp_tableview) return info;
    PlatformGuardCallback("grid accessible name", [&] {
        info.name = _cp_tableview->AccessibleName();
        info.value = _cp_tableview->AccessibleCurrentCell();
    });
    return info;
}

int CocoaTableViewBackground::AccessibleItemCount() const {
    int rows = 0;
    if (_cp_tableview) PlatformGuardCallback("grid accessible rows", [&] { rows = _cp_tableview->GetNbOfRows(); });
    return rows;
}

PlatformAccessibleInfo CocoaTableViewBackground::AccessibleItem(int index) const {
    PlatformAccessibleInfo info;
    info.role = PlatformAccessibleRole::TableRow;
    if (!_cp_tableview || index < 0 || index >= AccessibleItemCount()) return info;
    const short row = short(index + 1);
    PlatformGuardCallback("grid accessible row", [&] {
        info.name = _cp_tableview->AccessibleRow(row);
        if (CPTableSelection* selection = _cp_tableview->GetSelection())
            info.selected = selection->RowIsSelected(row) ||
                            (selection->GetSelectionKind() == kCPCellsSelection && selection->GetAnchor().row == row);
    });
    return info;
}

CPPane* CocoaTableViewBackground::whichView(PlatformFPoint p) {
    if (!_cp_tableview) return nullptr;
    CPPane* panes[] = {_cp_tableview->GetHeaderView(kCPColumnHeader), _cp_tableview->GetHeaderView(kCPRowHeader),
                       _cp_tableview->GetCellsView(), _cp_tableview->GetTopLeftView()};
    for (CPPane* pane : panes)
        if (PlatformView* v = ViewOf(pane); v && ContainsWithEdges(v->Frame(), p)) return pane;
    return nullptr;
}

int CocoaTableViewBackground::whichHeader(PlatformFPoint windowPoint) {
    if (!_cp_tableview) return -1;
    const PlatformFPoint p = ConvertFromWindow(windowPoint);
    if (PlatformView* v = ViewOf(_cp_tableview->GetHeaderView(kCPColumnHeader)); v && ContainsWithEdges(v->Frame(), p)) return 1;
    if (PlatformView* v = ViewOf(_cp_tableview->GetHeaderView(kCPRowHeader)); v && ContainsWithEdges(v->Frame(), p)) return 0;
    return -1;
}

bool CocoaTableViewBackground::isTopLeftView(PlatformFPoint windowPoint) {
    PlatformView* v = _cp_tableview ? ViewOf(_cp_tableview->GetTopLeftView()) : nullptr;
    return v && ContainsWithEdges(v->Frame(), ConvertFromWindow(windowPoint));
}

void CocoaTableViewBackground::initDragging(int position, int) {
    _index = position;
    _dragging = true;
}

void CocoaTableViewBackground::MouseDown(const PlatformEvent& e) {
    if (!_cp_tableview || !_controller) return;
    CocoaTrackingEnv tracking(*this);
    CPQuartzGraphicEnv* env = tracking.Get();
    if (!env) return;
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    const int lx = int(e.where.x), ly = int(e.where.y);
    _index = 0;
    _headerKind = whichHeader(e.where);
    auto click = [&](CPPane* pane) {
        PlatformView* v = ViewOf(pane);
        if (!v) return;
        const PlatformFPoint p = v->ConvertFromWindow(e.where);
        PlatformGuardCallback("grid click", [&] { pane->ClickInside(env, CPPanePoint(p), 1, e.clicks, modifiers); });
    };
    if (_headerKind == 1) {
        CPPane* header = _cp_tableview->GetHeaderView(kCPColumnHeader);
        _offsetX = ViewOf(header) ? int(ViewOf(header)->Bounds().origin.x) : 0;
        _oldMouseX = lx;
        click(header);
        _controller->setMagnetized(false);
    } else if (_headerKind == 0) {
        CPPane* header = _cp_tableview->GetHeaderView(kCPRowHeader);
        _offsetY = ViewOf(header) ? int(ViewOf(header)->Bounds().origin.y) : 0;
        _oldMouseY = ly;
        click(header);
        _controller->setMagnetized(false);
    } else if (isTopLeftView(e.where)) {
        click(_cp_tableview->GetTopLeftView());
    } else {
        click(_cp_tableview->GetCellsView());
    }
}

void CocoaTableViewBackground::MouseDragged(const PlatformEvent& e) {
    if (!_dragging || !_cp_tableview || !_controller) return;
    CocoaTrackingEnv tracking(*this);
    CPQuartzGraphicEnv* env = tracking.Get();
    if (!env) return;
    const int lx = int(e.where.x), ly = int(e.where.y);
    CPTableHeaderView* columns = _cp_tableview->GetHeaderView(kCPColumnHeader);
    CPTableHeaderView* rows = _cp_tableview->GetHeaderView(kCPRowHeader);
    if (!columns || !rows) return;
    const int n = _index;
    // The size separator n takes when moved by d across (a column's width, the row
    // header's for n == 0) or down (a row's height, the column header's); none when that
    // leaves its limits.
    const auto resized = [&](bool across, int d) -> std::optional<short> {
        short minimum = 0, maximum = 0, size = 0, otherMinimum = 0, otherMaximum = 0;
        if (n == 0) {
            _cp_tableview->GetHeaderSizeLimits(across ? kCPRowHeader : kCPColumnHeader, &minimum, &maximum);
            size = (across ? rows : columns)->GetHeaderSize();
        } else if (across) {
            _cp_tableview->GetCellSizeLimits(&minimum, &maximum, &otherMinimum, &otherMaximum);
            size = _cp_tableview->GetCellWidth(short(n));
        } else {
            _cp_tableview->GetCellSizeLimits(&otherMinimum, &otherMaximum, &minimum, &maximum);
            size = _cp_tableview->GetCellHeight(short(n));
        }
        const int wanted = size + d;
        if (wanted < minimum || wanted > maximum) return std::nullopt;
        return short(wanted);
    };
    PlatformGuardCallback("grid separator drag", [&] {
        if (_headerKind == 1) {
            const int d = lx - _oldMouseX;
            if (const std::optional<short> wanted = resized(true, d)) {
                // Every column takes the new width: the n - 1 before the separator push it
                // further than the mouse moved, and the scroll keeps it under the mouse.
                _offsetX = std::max(0, _offsetX + (n - 1) * d);
                _offsetBoundsX = (n - 1) * d;
                if (n == 0) {
                    rows->InResizeHeader(env, 0, *wanted);
                } else {
                    columns->InResizeHeader(env, short(n), *wanted);
                    _controller->scrollTo({float(_offsetX), _controller->clipView()->Bounds().origin.y});
                }
            }
            _oldMouseX = lx;
        } else if (_headerKind == 0) {
            // Window y grows downwards here: dragging down widens.
            const int d = ly - _oldMouseY;
            if (const std::optional<short> wanted = resized(false, d)) {
                _offsetY = std::min(0, _offsetY - (n - 1) * d);
                _offsetBoundsY = (1 - n) * d;
                (n == 0 ? columns : rows)->InResizeHeader(env, short(n), *wanted);
            }
            _oldMouseY = ly;
        }
    });
}

void CocoaTableViewBackground::MouseUp(const PlatformEvent&) {
    _dragging = false;
    if (_controller) _controller->setMagnetized(true);
}

bool CocoaTableViewBackground::KeyDown(const PlatformEvent& e) {
    if (!_cp_tableview) return false;
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    bool used = false;
    // The function keys' characters are their own whatever the key block: Home, End and
    // the page keys come from the main block, the arrows from the pad.
    if (const unsigned char code = CocoaClassicKeyCode(e.ch)) {
        PlatformGuardCallback("grid key", [&] { used = _cp_tableview->HandleKeyDown(code, modifiers); });
        if (used) return true;
    }
    if (e.ch && e.ch < 0x80) {
        PlatformGuardCallback("grid key", [&] { used = _cp_tableview->HandleKeyDown((unsigned char)e.ch, modifiers); });
        if (used) return true;
    }
    return false;
}

// Clip view

PlatformFPoint CocoaTableViewClipView::ConstrainScrollPoint(PlatformFPoint p) const {
    const PlatformView* doc = DocumentView();
    const float mx = (doc ? doc->Frame().size.width : 0) - Frame().size.width;
    const float my = (doc ? doc->Frame().size.height : 0) - Frame().size.height;
    if (_controller && _controller->isMagnetized() && _cp_tableview) {
        const float cw = _cp_tableview->GetCellWidth(1), ch = _cp_tableview->GetCellHeight(1);
        if (cw > 0) p.x = std::trunc(p.x / cw) * cw;
        if (ch > 0) p.y = std::trunc(p.y / ch) * ch;
    }
    return {std::min(std::max(p.x, 0.0f), mx), std::min(std::max(p.y, 0.0f), my)};
}

void CocoaTableViewClipView::BoundsDidChange() {
    PlatformClipView::BoundsDidChange();
    if (_controller) _controller->viewBoundsChanged();
}

void CocoaTableViewClipView::FrameDidChange() {
    PlatformClipView::FrameDidChange();
    if (_controller) _controller->viewFrameChanged();
}

// Controller

CocoaTableViewController::CocoaTableViewController(CPTableView* pane, PlatformFRect frame)
    : CocoaViewController(nullptr), _cp_tableview(pane) {
    auto scroll = std::make_unique<CocoaTableViewScrollView>(frame);
    _scrollView = scroll.get();
    _view = std::move(scroll);
    _scrollView->SetHasVerticalScroller(true);
    _scrollView->SetHasHorizontalScroller(true);
    _scrollView->SetAutohidesScrollers(true);
    if (pane) setHorizontalLine(pane->GetCellWidth(0)), setVerticalLine(pane->GetCellHeight(0));
    _clipView.setCPTableView(pane);
    _clipView.setCocoaTableViewController(this);
    _clipView.SetBackgroundColor({0.83f, 0.83f, 0.83f, 1});
    _scrollView->SetContentView(&_clipView);
    _tableView = std::make_unique<CocoaTableViewBackground>(this, pane, PlatformMakeRect(0, 0, 3000, 3000));
    _scrollView->SetDocumentView(_tableView.get());
}

CocoaTableViewController::~CocoaTableViewController() {
    _cp_tableview = nullptr;
    _clipView.setCocoaTableViewController(nullptr);
    _scrollView->SetDocumentView(nullptr);
    // The scroll view lets go of the clip view before the clip view goes.
    _view.reset();
}

void CocoaTableViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_tableview = dynamic_cast<CPTableView*>(pane);
    _clipView.setCPTableView(_cp_tableview);
    _tableView->setCPTableView(_cp_tableview);
}

bool CocoaTableViewController::hasSubPanes() const {
    return _cp_tableview && _cp_tableview->GetTopLeftView() && _cp_tableview->GetHeaderView(kCPColumnHeader) &&
           _cp_tableview->GetHeaderView(kCPRowHeader) && _cp_tableview->GetCellsView();
}

void CocoaTableViewController::setHorizontalLine(float w) {
    _scrollView->SetLineScroll(w, _scrollView->VerticalLineScroll());
}

void CocoaTableViewController::setVerticalLine(float h) {
    _scrollView->SetLineScroll(_scrollView->HorizontalLineScroll(), h);
}

void CocoaTableViewController::setAllViews(bool add) {
    if (!hasSubPanes()) return;
    CPTableView* t = _cp_tableview;
    PlatformView* topLeft = ViewOf(t->GetTopLeftView());
    PlatformView* columns = ViewOf(t->GetHeaderView(kCPColumnHeader));
    PlatformView* rows = ViewOf(t->GetHeaderView(kCPRowHeader));
    PlatformView* cells = ViewOf(t->GetCellsView());
    const int TW = t->GetCellsView()->GetTotalWidth(), TH = t->GetCellsView()->GetTotalHeight();
    const int cw = t->GetCellWidth(1), ch = t->GetCellHeight(1);
    const int RW = t->GetHeaderSize(kCPRowHeader), CH = t->GetHeaderSize(kCPColumnHeader);
    const float VW = _clipView.Frame().size.width, VH = _clipView.Frame().size.height;
    const int DW = RW + TW, DH = CH + TH;
    if (PlatformView* super = _view->Superview(); super && super->Window()) super->Window()->MakeFirstResponder(_tableView.get());
    _dontChangeBounds = true;
    const int ox = _tableView->offsetBoundsX(), oy = _tableView->offsetBoundsY();
    // The remainders put the last scroll position on a cell boundary.
    const float W = VW > float(DW - ox) ? float(ox) + VW : float(DW + Remainder(int(VW - float(RW)), cw));
    const float H = VH > float(DH + oy) ? VH - float(oy) : float(DH + Remainder(int(VH - float(CH)), ch));
    _tableView->SetFrame(PlatformMakeRect(_tableView->Frame().origin.x, _tableView->Frame().origin.y, W, H));
    topLeft->SetFrame(PlatformMakeRect(topLeft->Frame().origin.x, topLeft->Frame().origin.y, float(RW), float(CH)));
    columns->SetFrame(PlatformMakeRect(columns->Frame().origin.x, columns->Frame().origin.y, float(TW), float(CH)));
    t->GetHeaderView(kCPColumnHeader)->ResizeImageTo(TW, CH, false);
    rows->SetFrame(PlatformMakeRect(rows->Frame().origin.x, rows->Frame().origin.y, float(RW), float(TH)));
    t->GetHeaderView(kCPRowHeader)->ResizeImageTo(RW, TH, false);
    cells->SetFrame(PlatformMakeRect(cells->Frame().origin.x, cells->Frame().origin.y, float(TW), float(TH)));
    t->GetCellsView()->ResizeImageTo(TW, TH, false);
    if (add) {
        _tableView->AddSubview(topLeft);
        _tableView->AddSubview(rows);
        _tableView->AddSubview(columns);
        _tableView->AddSubview(cells);
    }
    _clipView.DocumentSizeChanged();
    _dontChangeBounds = false;
    repositionViews();
}

void CocoaTableViewController::repositionViews() {
    if (!hasSubPanes()) return;
    CPTableView* t = _cp_tableview;
    PlatformView* topLeft = ViewOf(t->GetTopLeftView());
    PlatformView* columns = ViewOf(t->GetHeaderView(kCPColumnHeader));
    PlatformView* rows = ViewOf(t->GetHeaderView(kCPRowHeader));
    PlatformView* cells = ViewOf(t->GetCellsView());
    const float bx = std::trunc(_clipView.Bounds().origin.x), by = std::trunc(_clipView.Bounds().origin.y);
    const float tw = std::trunc(topLeft->Frame().size.width), th = std::trunc(topLeft->Frame().size.height);
    auto place = [](PlatformView* v, float x, float y) { v->SetFrame(PlatformMakeRect(x, y, v->Frame().size.width, v->Frame().size.height)); };
    place(topLeft, bx, by);
    place(columns, bx + tw, by);
    columns->SetBoundsOrigin({bx, 0});
    place(rows, bx, by + th);
    rows->SetBoundsOrigin({0, by});
    place(cells, bx + tw, by + th);
    cells->SetBoundsOrigin({bx, by});
    _scrollView->SetNeedsDisplay();
}

// The program's own scrolls go where they are sent; the user's scrolls (wheel,
// scrollers) pass through the clip view's constraint.
void CocoaTableViewController::scrollTo(PlatformFPoint p) { _clipView.SetBoundsOrigin(p); }

void CocoaTableViewController::scrollToOffset(PlatformFPoint delta) {
    const PlatformFRect visible = _clipView.DocumentVisibleRect();
    const PlatformFSize size = _tableView->Frame().size;
    float x = std::max(visible.origin.x + delta.x, 0.0f), y = std::max(visible.origin.y + delta.y, 0.0f);
    if (y > size.height - visible.size.height) y = size.height - visible.size.height;
    if (x > size.width - visible.size.width) x = size.width - visible.size.width;
    _clipView.SetBoundsOrigin({x, y});
}

PlatformFPoint CocoaTableViewController::scrollPosition() const { return _clipView.Bounds().origin; }

void CocoaTableViewController::viewBoundsChanged() {
    if (!hasSubPanes() || _dontChangeBounds) return;
    const float x = _clipView.Bounds().origin.x;
    _tableView->setOffsetBoundsX(int(x));
    if (x == 0)
        setAllViews(false);
    else
        repositionViews();
}

void CocoaTableViewController::viewFrameChanged() {
    if (!hasSubPanes()) return;
    setAllViews(false);
    scrollTo(_clipView.ConstrainScrollPoint(_clipView.Bounds().origin));
}
