#include "cocoa/CocoaBoxTabViews.h"

#include "ui/CPSimplePanes.h"

namespace {

// Tells its controller when its visible area changes size.
class TextScrollView : public PlatformScrollView {
public:
    TextScrollView(PlatformFRect frame, CocoaTextViewController* controller)
        : PlatformScrollView(frame), fController(controller) {}
    void FrameDidChange() override {
        PlatformScrollView::FrameDidChange();
        if (fController) fController->viewFrameChanged();
    }
    CocoaTextViewController* fController;
};

}  // namespace

// Boxes.

CocoaBoxViewController::CocoaBoxViewController(CPPane* box, PlatformFRect frame, uint8_t type)
    : CocoaViewController(box) {
    auto b = std::make_unique<PlatformBox>(frame);
    if (type <= 1) b->SetBoxType(PlatformBoxType::Primary);
    else if (type == 2) b->SetBoxType(PlatformBoxType::Secondary);
    _box = b.get();
    _view = std::move(b);
}

void CocoaBoxViewController::setTitle(const CocoaString& title) {
    _box->SetShowsTitle(!title.empty());
    if (!title.empty()) _box->SetTitle(title);
}

// Tab views.

CocoaTabViewController::CocoaTabViewController(CPTabView* tabView)
    : CocoaViewController(tabView), _cp_tabView(tabView) {
    auto t = std::make_unique<PlatformTabView>();
    t->SetDidSelect([this](PlatformTabView&, int) {
        if (_cp_tabView) _cp_tabView->HandleSelectionChanged();
    });
    _tabView = t.get();
    _view = std::move(t);
}

void CocoaTabViewController::addTabItem(const CocoaString& title, int32_t id) { _tabView->AddTab(id, title); }

bool CocoaTabViewController::insertTabItem(const CocoaString& title, int32_t id, int32_t beforeId) {
    const int at = _tabView->IndexOfIdentifier(beforeId);
    if (at < 0) return false;
    _tabView->InsertTab(id, title, at);
    return true;
}

bool CocoaTabViewController::removeTabItemWithID(int32_t id) {
    const int at = _tabView->IndexOfIdentifier(id);
    if (at < 0) return false;
    _tabView->RemoveTab(at);
    return true;
}

void CocoaTabViewController::setTabItemTitle(const CocoaString& title, int32_t id) {
    _tabView->SetLabel(_tabView->IndexOfIdentifier(id), title);
}

void CocoaTabViewController::selectTabItemWithID(int32_t id) { _tabView->SelectTab(_tabView->IndexOfIdentifier(id)); }

void CocoaTabViewController::selectTabItemWithIndex(short index) { _tabView->SelectTab(index - 1); }

int32_t CocoaTabViewController::selectedTabItemID() const {
    return _tabView->SelectedIndex() < 0 ? 0 : _tabView->IdentifierAt(_tabView->SelectedIndex());
}

short CocoaTabViewController::selectedTabItemIndex() const { return short(_tabView->SelectedIndex() + 1); }

short CocoaTabViewController::tabItemIndexWithID(int32_t id) const {
    return short(_tabView->IndexOfIdentifier(id) + 1);
}

int32_t CocoaTabViewController::nthTabItemID(short n) const { return _tabView->IdentifierAt(n - 1); }

PlatformView* CocoaTabViewController::tabItemViewWithID(int32_t id) const {
    return _tabView->TabViewAt(_tabView->IndexOfIdentifier(id));
}

void CocoaTabViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    if (!pane) _cp_tabView = nullptr;
}

// Page tabs.

void CocoaPageTabsView::Draw(PlatformCGContext& c, PlatformFRect dirty) {
    c.SetRGBFillColor({1, 1, 1, 1});
    c.FillRect(dirty);
}

CocoaPageTabsViewController::CocoaPageTabsViewController(CPPane* pane, PlatformFRect frame)
    : CocoaViewController(pane), _cp_PageTabsView(pane) {
    _view = std::make_unique<CocoaPageTabsView>(frame);
}

// Text views.

CocoaTextViewController::CocoaTextViewController(CPPane* textView, PlatformFRect frame)
    // No pane for the base: frame changes and idle time never reach the text pane.
    : CocoaViewController(nullptr), _cp_textView(textView) {
    auto scroll = std::make_unique<TextScrollView>(PlatformFRect{}, this);
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(false);
    scroll->SetAutohidesScrollers(true);
    // The document starts at the clip view's corner; its size follows the visible area.
    (void)frame;
    _textView = std::make_unique<PlatformTextView>(PlatformMakeRect(0, 0, 200, 200));
    _textView->SetEditable(true);
    _textView->SetSelectable(true);
    PlatformTextStyle font;
    font.size = 14;
    _textView->SetFont(font);
    _textView->SetTextColor({0, 0, 0, 1});
    scroll->SetDocumentView(_textView.get());
    _scrollView = scroll.get();
    _view = std::move(scroll);
}

CocoaTextViewController::~CocoaTextViewController() {
    static_cast<TextScrollView*>(_scrollView)->fController = nullptr;
    _textView->RemoveFromSuperview();
}

void CocoaTextViewController::setText(const CocoaString& text) {
    _textView->SelectAll();
    _textView->InsertText(text);
}

void CocoaTextViewController::viewFrameChanged() {
    const PlatformFRect visible = _scrollView->ContentView()->Frame();
    PlatformFRect f = _textView->Frame();
    f.size = visible.size;
    _textView->SetFrame(f);
}
