// Controllers of the box, tab view, page-tab strip and text view panes: each makes one
// kit view; the box and each tab hold a plain flipped view for their sub-panes.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformScrollView.h"
#include "platform/kit/PlatformTextEditing.h"

#include <cstdint>
#include <memory>

class CPTabView;

class CocoaBoxViewController : public CocoaViewController {
public:
    // Type 0 and 1 a primary box, 2 a secondary box; others keep the kit's default.
    CocoaBoxViewController(CPPane* box, PlatformFRect frame, uint8_t type);
    PlatformBox* box() const { return _box; }
    PlatformView* contentView() const { return _box->ContentView(); }
    // An empty title hides the title line.
    void setTitle(const CocoaString& title);

private:
    PlatformBox* _box;
};

// Tabs by 32-bit ids; positions count from 1.
class CocoaTabViewController : public CocoaViewController {
public:
    explicit CocoaTabViewController(CPTabView* tabView);
    PlatformTabView* tabView() const { return _tabView; }
    void addTabItem(const CocoaString& title, int32_t id);
    bool insertTabItem(const CocoaString& title, int32_t id, int32_t beforeId);
    bool removeTabItemWithID(int32_t id);
    void setTabItemTitle(const CocoaString& title, int32_t id);
    void selectTabItemWithID(int32_t id);
    void selectTabItemWithIndex(short index);
    int32_t selectedTabItemID() const;
    short selectedTabItemIndex() const;
    short tabItemIndexWithID(int32_t id) const;
    int32_t nthTabItemID(short n) const;
    short nbOfTabItems() const { return short(_tabView->NumberOfTabs()); }
    PlatformView* tabItemViewWithID(int32_t id) const;
    void setCPPane(CPPane* pane) override;

private:
    PlatformTabView* _tabView;
    CPTabView* _cp_tabView;
};

// The page-tab strip draws white behind whatever it holds.
class CocoaPageTabsView : public PlatformView {
public:
    explicit CocoaPageTabsView(PlatformFRect frame) : PlatformView(frame) {}
    std::string ClassName() const override { return "CocoaPageTabsView"; }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override;
};

class CocoaPageTabsViewController : public CocoaViewController {
public:
    CocoaPageTabsViewController(CPPane* pane, PlatformFRect frame);

private:
    [[maybe_unused]] CPPane* _cp_PageTabsView; // the pane it serves, kept for its callers
};

// A text view in a scroll view that keeps the text as wide and tall as what shows.
class CocoaTextViewController : public CocoaViewController {
public:
    CocoaTextViewController(CPPane* textView, PlatformFRect frame);
    ~CocoaTextViewController() override;
    PlatformTextView* textView() const { return _textView.get(); }
    PlatformScrollView* scrollView() const { return _scrollView; }
    CocoaString text() const { return _textView->Text(); }
    // Replaces everything as typing would (undoable).
    void setText(const CocoaString& text);
    void insertText(const CocoaString& text) { _textView->InsertText(text); }
    bool hasSelectedText() const { return _textView->HasSelection(); }
    void setBackgroundColor(PlatformRGBA color) { _textView->SetBackgroundColor(color); }
    // The scroll view's visible area changed: the text view takes its size.
    void viewFrameChanged();

private:
    PlatformScrollView* _scrollView;
    [[maybe_unused]] CPPane* _cp_textView;
    std::unique_ptr<PlatformTextView> _textView;
};
