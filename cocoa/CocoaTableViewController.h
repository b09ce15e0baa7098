// The platform side of grid panes: a scroll view whose document is a large background
// carrying the four sub-pane views (top-left corner, column header, row header,
// cells). The two header bands and the corner stay pinned while the cells scroll
// under them, scrolling snaps to whole cells, clicks go to the sub-pane under the
// mouse, and a drag of a header separator resizes the band or the cells.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformScrollView.h"

class CPTableView;
class CPPane;
class CocoaTableViewController;

class CocoaTableViewBackground : public PlatformView {
public:
    CocoaTableViewBackground(CocoaTableViewController* controller, CPTableView* pane, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaTableViewBackground"; }
    void setCPTableView(CPTableView* pane) { _cp_tableview = pane; }

    // Every click in the grid is the background's: it finds the sub-pane itself.
    PlatformView* HitTest(PlatformFPoint windowPoint) override;
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    bool AcceptsFirstResponder() const override { return true; }
    // The grid takes the focus for its keys. Screen readers call it by the pane's name
    // and read the current cell as its value; its rows are its items.
    PlatformAccessibleInfo AccessibleInfo() const override;
    int AccessibleItemCount() const override;
    PlatformAccessibleInfo AccessibleItem(int index) const override;

    // The sub-pane whose view contains the point (background coordinates, edges
    // included): column header, row header, cells, top-left, in that order.
    CPPane* whichView(PlatformFPoint p);
    // 1 column header, 0 row header, -1 neither (window coordinates).
    int whichHeader(PlatformFPoint windowPoint);
    bool isTopLeftView(PlatformFPoint windowPoint);
    // Sent by a header pane whose click hit a separator.
    void initDragging(int position, int cellOffset);
    bool isDragging() const { return _dragging; }
    int offsetBoundsX() const { return _offsetBoundsX; }
    int offsetBoundsY() const { return _offsetBoundsY; }
    void setOffsetBoundsX(int x) { _offsetBoundsX = x; }
    void setOffsetBoundsY(int y) { _offsetBoundsY = y; }

private:
    CocoaTableViewController* _controller;
    CPTableView* _cp_tableview;
    bool _dragging = false;
    int _index = 0;
    int _headerKind = -1;
    int _offsetX = 0, _offsetY = 0;
    int _offsetBoundsX = 0, _offsetBoundsY = 0;
    int _oldMouseX = 0, _oldMouseY = 0;
};

class CocoaTableViewClipView : public PlatformClipView {
public:
    std::string ClassName() const override { return "CocoaTableViewClipView"; }
    void setCocoaTableViewController(CocoaTableViewController* controller) { _controller = controller; }
    void setCPTableView(CPTableView* pane) { _cp_tableview = pane; }
    // Snaps to whole cells while the controller is magnetized, and keeps inside the document.
    PlatformFPoint ConstrainScrollPoint(PlatformFPoint proposed) const override;
    void BoundsDidChange() override;
    void FrameDidChange() override;

private:
    CocoaTableViewController* _controller = nullptr;
    CPTableView* _cp_tableview = nullptr;
};

class CocoaTableViewController : public CocoaViewController {
public:
    CocoaTableViewController(CPTableView* pane, PlatformFRect frame);
    ~CocoaTableViewController() override;
    void setCPPane(CPPane* pane) override;

    void setAllViews(bool add);
    void repositionViews();
    void scrollTo(PlatformFPoint p);
    void scrollToOffset(PlatformFPoint delta);
    PlatformFPoint scrollPosition() const;
    void refresh() { _tableView->SetNeedsDisplay(); }
    CocoaTableViewBackground* backgroundView() const { return _tableView.get(); }
    CocoaTableViewBackground* tableView() const { return _tableView.get(); }
    PlatformScrollView* scrollView() const { return _scrollView; }
    CocoaTableViewClipView* clipView() { return &_clipView; }
    void setHorizontalLine(float w);
    void setVerticalLine(float h);
    bool isMagnetized() const { return _isMagnetized; }
    // Kept for the background's calls: snapping stays as it is.
    void setMagnetized(bool) {}
    CPTableView* tablePane() const { return _cp_tableview; }
    // The four sub-panes exist.
    bool hasSubPanes() const;

    // From the clip view.
    void viewBoundsChanged();
    void viewFrameChanged();

private:
    PlatformScrollView* _scrollView;  // the base's view
    std::unique_ptr<CocoaTableViewBackground> _tableView;
    CocoaTableViewClipView _clipView;
    CPTableView* _cp_tableview;
    bool _dontChangeBounds = false;
    bool _isMagnetized = true;
};
