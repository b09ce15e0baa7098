// The preferences page's form: the account's settings panels stacked, as the settings
// dialog edits them, in a scroll view that fits the page. Tab goes through the panels in
// reading order and the item taking the focus is scrolled into sight.
#include "prefs/VUVCompteSetupAssistant.h"

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformScrollView.h"
#include "platform/kit/PlatformTheme.h"
#include "prefs/VUVComptePrefsForms.h"
#include "ui/CPFormView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Room the stacked panels are laid out in; the form then takes its own size.
constexpr long kLayoutWidth = 810, kLayoutHeight = 100;
// What is left visible around an item scrolled into sight.
constexpr float kMargin = 8;
// Room left at the bottom and right for the scrollers drawn over the document.
constexpr float kEdge = 16;
// How much of a wide item shows when the document stays at its left edge.
constexpr float kStart = 100;
constexpr long kIdleInterval = 6;

// A pane over a scroll view: panes placed in it go into the scrolled document.
class ScrollPaneController : public CocoaViewController {
public:
    ScrollPaneController(CPPane* pane, PlatformFRect frame) : CocoaViewController(pane) {
        auto scroll = std::make_unique<PlatformScrollView>(frame);
        fScroll = scroll.get();
        _view = std::move(scroll);
        fScroll->SetHasVerticalScroller(true);
        fScroll->SetHasHorizontalScroller(true);
        fScroll->SetAutohidesScrollers(true);
        fScroll->ContentView()->SetBackgroundColor(PlatformTheme::WindowBackground());
        fScroll->SetDocumentView(&fDocument);
    }
    ~ScrollPaneController() override { fDocument.RemoveFromSuperview(); }

    PlatformScrollView* Scroll() const { return fScroll; }
    PlatformView* Document() { return &fDocument; }

private:
    PlatformScrollView* fScroll;
    PlatformView fDocument;
};

class ScrollPane : public CPPane {
public:
    ScrollPane(CPPane* parent, uint32_t id, long left, long top, long width, long height) {
        fScroller = new ScrollPaneController(this, PlatformMakeRect(float(left), float(top), float(width),
                                                                    float(height)));
        AttachController(fScroller);
        Attach(parent, id, left, top, width, height, 0);
    }
    ~ScrollPane() override { DetachController(); }

    PlatformView* GetContainerPlatformPane(uint32_t) override { return fScroller->Document(); }
    void GetContainerFrame(Rect* frame) override {
        const PlatformFRect f = fScroller->Document()->Frame();
        *frame = Rect{0, 0, short(f.size.height), short(f.size.width)};
    }
    bool AcceptFocus() override { return false; }

    // Room for laying out what goes in.
    void SizeDocument(long width, long height) {
        fScroller->Document()->SetFrame(PlatformMakeRect(0, 0, float(width), float(height)));
    }
    // The document takes the pane's size; the view is scrolled back to its top left.
    void FitDocumentTo(CPPane& pane) {
        PlatformView* view = pane.GetCocoaView();
        if (!view) return;
        fScroller->Document()->SetFrame(PlatformMakeRect(0, 0, view->Frame().size.width, view->Frame().size.height));
        fScroller->Scroll()->ContentView()->DocumentSizeChanged();
        fScroller->Scroll()->Tile();
        ScrollTo(0, 0);
    }
    void ScrollTo(float h, float v) {
        fScroller->Scroll()->ContentView()->ScrollToPoint({h, v});
        fScroller->Scroll()->ReflectScrolledClipView();
    }
    // The part of the document shown, in the document's coordinates.
    PlatformFRect Visible() const { return fScroller->Scroll()->DocumentVisibleRect(); }
    bool Holds(const PlatformView* view) const {
        for (const PlatformView* v = view; v; v = v->Superview())
            if (v == fScroller->Document()) return true;
        return false;
    }
    // The view's frame in the document's coordinates.
    PlatformFRect InDocument(const PlatformView& view) {
        const PlatformFRect w = view.FrameInWindow();
        const PlatformFPoint origin = fScroller->Document()->ConvertFromWindow(w.origin);
        return {origin, w.size};
    }
    // Scrolled so that the view shows, clear of the scrollers: whole when it fits, else
    // its start. Sideways the document stays at its left edge while the view's start
    // shows there, so the label before it shows too.
    void ShowView(const PlatformView& view) {
        const PlatformFRect r = InDocument(view), shown = Visible();
        const float right = r.origin.x + r.size.width, bottom = r.origin.y + r.size.height;
        PlatformFPoint to = shown.origin;
        if (r.origin.y < shown.origin.y || r.size.height + kMargin + kEdge > shown.size.height)
            to.y = r.origin.y - kMargin;
        else if (bottom + kEdge > shown.origin.y + shown.size.height)
            to.y = bottom + kEdge - shown.size.height;
        const bool wide = r.size.width + kMargin + kEdge > shown.size.width;
        const bool whole = r.origin.x >= shown.origin.x && right + kEdge <= shown.origin.x + shown.size.width;
        if (r.origin.x + std::min(r.size.width, kStart) + kEdge <= shown.size.width &&
            (wide || right + kEdge <= shown.size.width))
            to.x = 0;
        else if (wide || r.origin.x < shown.origin.x)
            to.x = r.origin.x - kMargin;
        else if (!whole)
            to.x = right + kEdge - shown.size.width;
        if (to.x != shown.origin.x || to.y != shown.origin.y) ScrollTo(std::max(0.0f, to.x), std::max(0.0f, to.y));
    }
    // The views of the document that take the focus, in reading order of the document
    // (rows top to bottom, each left to right), wherever it is scrolled.
    std::vector<PlatformView*> KeyViews() {
        struct Entry {
            PlatformView* view;
            PlatformFRect frame;
        };
        std::vector<Entry> found;
        std::vector<PlatformView*> stack{fScroller->Document()};
        while (!stack.empty()) {
            PlatformView* v = stack.back();
            stack.pop_back();
            if (v != fScroller->Document() && v->AcceptsFirstResponder()) found.push_back({v, InDocument(*v)});
            const auto& subs = v->Subviews();
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                if (!(*it)->IsHidden()) stack.push_back(*it);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Entry& a, const Entry& b) { return a.frame.origin.y < b.frame.origin.y; });
        std::vector<PlatformView*> order;
        for (size_t row = 0; row < found.size();) {
            const float middle = found[row].frame.origin.y + std::max(found[row].frame.size.height, 1.0f) / 2;
            size_t end = row + 1;
            while (end < found.size() && found[end].frame.origin.y < middle) ++end;
            std::stable_sort(found.begin() + long(row), found.begin() + long(end),
                             [](const Entry& a, const Entry& b) { return a.frame.origin.x < b.frame.origin.x; });
            for (size_t i = row; i < end; ++i) order.push_back(found[i].view);
            row = end;
        }
        return order;
    }

private:
    ScrollPaneController* fScroller;
};

class SetupPrefsForm : public CPFormView {
public:
    SetupPrefsForm(VUVCompte& compte, CPWindow* window, CPPane* parent, CPFormView* superForm, long left, long top,
                   long width, long height)
        : CPFormView(window, parent, 1, left, top, width, height, 0, superForm) {
        fScroll = new ScrollPane(this, 1, 0, 0, width, height);
        fScroll->SizeDocument(kLayoutWidth, kLayoutHeight);
        fSettings =
            VUVMakeComptePrefsFlatForm(compte, window, fScroll, 1, 0, 0, kLayoutWidth, kLayoutHeight, 0, this);
        fScroll->FitDocumentTo(*fSettings);
        StartIdleTime(kIdleInterval);
    }
    ~SetupPrefsForm() override {
        StopIdleTime();
        fSettings->DetachFromParent();
        delete fSettings;
        fScroll->DetachFromParent();
        delete fScroll;
    }

    void BeginEdition() override {
        fSettings->BeginEdition();
        fScroll->ScrollTo(0, 0);
        FollowFocus();
    }
    void LoadData() override { fSettings->LoadData(); }
    void SaveData() override { fSettings->SaveData(); }
    void SetInitialState() override {
        fSettings->SetInitialState();
        for (CPFormViewSubForm* sub : fSettings->GetSubForms())
            if (CPFormView* panel = sub->GetSubForm()) panel->SetInitialState();
    }
    // A panel of the settings changed or not valid is the page's.
    bool IsChanged() override {
        if (fSettings->IsChanged()) return true;
        const auto& subs = fSettings->GetSubForms();
        return std::any_of(subs.begin(), subs.end(), [](CPFormViewSubForm* sub) {
            CPFormView* panel = sub->GetSubForm();
            return panel && panel->IsChanged();
        });
    }
    bool IsValid() override {
        if (!fSettings->IsValid()) return false;
        const auto& subs = fSettings->GetSubForms();
        return std::all_of(subs.begin(), subs.end(), [](CPFormViewSubForm* sub) {
            CPFormView* panel = sub->GetSubForm();
            return !panel || panel->IsValid();
        });
    }
    void DoApply() override {
        SaveData();
        SetInitialState();
    }
    void SetFocus() override { fSettings->SetFocus(); }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        // The window names its new responder only once the item has taken the focus.
        if (event == kCPFormBecameKeyResponder && item && item->GetPane())
            FollowFocus(item->GetPane()->GetCocoaView());
        CPFormView::HandleItemEvent(form, item, event);
    }
    // Pop-ups, boxes and buttons say nothing when they take the focus: the page looks.
    void SpendIdleTime() override { FollowFocus(); }

    CPFormView* GetSettings() const { return fSettings; }

    // The focus, when it is in the settings, is shown; the key-view loop goes through
    // them in their own order, so Tab never leaves for the page's buttons half way
    // because the panels lie under them.
    void FollowFocus() {
        PlatformWindow* w = GetWindow() ? GetWindow()->GetCocoaWindow() : nullptr;
        FollowFocus(w ? w->FirstResponder() : nullptr);
    }
    void FollowFocus(PlatformView* focus) {
        if (focus == fFocus) return;
        fFocus = focus;
        if (!focus || !fScroll->Holds(focus)) return;
        Chain();
        fScroll->ShowView(*focus);
    }

private:
    void Chain() {
        const std::vector<PlatformView*> order = fScroll->KeyViews();
        for (size_t i = 0; i + 1 < order.size(); ++i)
            order[i]->SetNextKeyView(order[i + 1]);
        if (!order.empty()) order.back()->SetNextKeyView(nullptr);
    }

    ScrollPane* fScroll;
    CPFormView* fSettings;
    PlatformView* fFocus = nullptr;
};

} // namespace

CPFormView* VUVMakeCompteSetupPrefsForm(VUVCompte& compte, CPWindow* window, CPPane* parent, CPFormView* superForm,
                                        long left, long top, long width, long height) {
    return new SetupPrefsForm(compte, window, parent, superForm, left, top, width, height);
}
