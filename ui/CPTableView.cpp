#include "ui/CPTableView.h"

#include "cocoa/CocoaTableViewController.h"
#include "cocoa/CocoaViewController.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

// Sub-panes are made without a holder: the platform side adds their views.
void TakePlatformClicks(CPPane* pane) {
    if (auto* view = dynamic_cast<CocoaCustomView*>(pane->GetCocoaView())) view->setHandleMouseDown(true);
}

}  // namespace

CPTableTopLeftView::CPTableTopLeftView(CPTableView* table) : CPView(nullptr, nullptr, 1, 0, 0, 10, 10, 0), fTable(table) {}

CPTableHeaderView::CPTableHeaderView(CPTableView* table, short kind)
    : CPScrollingView(nullptr, nullptr, uint32_t(2 + kind), 0, 0, 10, 10, 0), fTable(table), fKind(kind) {}

short CPTableHeaderView::GetHeaderSize() { return fTable->GetHeaderSize(fKind); }

void CPTableHeaderView::InResizeHeader(CPGraphicEnv*, short position, short size) {
    if (position <= 0) {
        fTable->SetHeaderSize(fKind, size);
        return;
    }
    CocoaTableViewController* controller = fTable->GetTableController();
    if (fKind == kCPColumnHeader) {
        fTable->SetCellWidth(size);
        if (controller) controller->setHorizontalLine(size);
    } else {
        fTable->SetCellHeight(size);
        if (controller) controller->setVerticalLine(size);
    }
}

void CPTableHeaderView::ResizeHeader(CPGraphicEnv*, short position, short cellOffset, short value) {
    if (CocoaTableViewController* controller = fTable->GetTableController())
        controller->backgroundView()->initDragging(position, cellOffset);
    fResizeValue = value;
}

CPTableCellsView::CPTableCellsView(CPTableView* table) : CPScrollingView(nullptr, nullptr, 4, 0, 0, 10, 10, 0), fTable(table) {}

short CPTableCellsView::GetTotalWidth() { return short(fTable->GetNbOfColumns() * fTable->GetCellWidth()); }

short CPTableCellsView::GetTotalHeight() { return short(fTable->GetNbOfRows() * fTable->GetCellHeight()); }

CPTableView::CPTableView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                         long resizing) {
    fTableController = new CocoaTableViewController(this, PlatformMakeRect(float(left), float(top), float(width), float(height)));
    AttachController(fTableController);
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPTableView::~CPTableView() {
    DetachController();
    fTableController = nullptr;
}

void CPTableView::ITableView() {
    fTopLeft.reset(MakeTopLeftView());
    fColumnHeader.reset(MakeColumnHeaderView());
    fRowHeader.reset(MakeRowHeaderView());
    fCells.reset(MakeCellsView());
    if (fTableController) fTableController->setAllViews(true);
}

CPTableTopLeftView* CPTableView::MakeTopLeftView() {
    auto* pane = new CPTableTopLeftView(this);
    TakePlatformClicks(pane);
    return pane;
}

CPTableHeaderView* CPTableView::MakeColumnHeaderView() {
    auto* pane = new CPTableHeaderView(this, kCPColumnHeader);
    TakePlatformClicks(pane);
    return pane;
}

CPTableHeaderView* CPTableView::MakeRowHeaderView() {
    auto* pane = new CPTableHeaderView(this, kCPRowHeader);
    TakePlatformClicks(pane);
    return pane;
}

CPTableCellsView* CPTableView::MakeCellsView() {
    auto* pane = new CPTableCellsView(this);
    TakePlatformClicks(pane);
    return pane;
}

void CPTableView::SetTableSize() {
    if (!fTableController) return;
    fTableController->setAllViews(false);
    fTableController->refresh();
}

void CPTableView::SetTableDim(short rows, short columns) {
    fRows = std::max<short>(0, rows);
    fColumns = std::max<short>(0, columns);
    SetTableSize();
}

CPTableHeaderView* CPTableView::GetHeaderView(short kind) {
    if (kind == kCPRowHeader) return fRowHeader.get();
    if (kind == kCPColumnHeader) return fColumnHeader.get();
    return nullptr;
}

void CPTableView::SetCellWidth(short width) {
    fCellWidth = width;
    SetTableSize();
}

void CPTableView::SetCellHeight(short height) {
    fCellHeight = height;
    SetTableSize();
}

void CPTableView::SetHeaderSize(short kind, short size) {
    (kind == kCPColumnHeader ? fColumnHeaderHeight : fRowHeaderWidth) = size;
    SetTableSize();
}

void CPTableView::GetHeaderSizeLimits(short kind, short* minimum, short* maximum) {
    *minimum = kind == kCPColumnHeader ? 12 : 20;
    *maximum = kind == kCPColumnHeader ? 100 : 400;
}

void CPTableView::GetCellSizeLimits(short* minWidth, short* maxWidth, short* minHeight, short* maxHeight) {
    *minWidth = 20;
    *maxWidth = 400;
    *minHeight = 12;
    *maxHeight = 100;
}

void CPTableView::SetScrollPosition(Point p) {
    if (fTableController) fTableController->scrollTo({float(p.h), float(p.v)});
}

Point CPTableView::GetScrollPosition() {
    if (!fTableController) return {};
    const PlatformFPoint p = fTableController->scrollPosition();
    return Point{short(p.y), short(p.x)};
}

void CPTableView::ScrollBy(short dh, short dv) {
    if (fTableController) fTableController->scrollToOffset({float(dh), float(dv)});
}
