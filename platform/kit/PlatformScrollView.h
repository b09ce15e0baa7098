// Scrolling: a clip view shows part of its document view by moving its bounds origin;
// the scroll view holds the clip view, an optional header that follows the horizontal
// scroll, and thin scrollers that hide when everything fits.
#pragma once

#include "platform/wm/PlatformWindow.h"

class PlatformScrollView;

// A document view that brings its own header (a table's column titles) mixes this in:
// the scroll view shows the header above the clip view, and tells the document when
// the clip view's size changes (a table fills the visible area).
class PlatformScrollHeaderProvider {
public:
    virtual ~PlatformScrollHeaderProvider() = default;
    virtual PlatformView* ScrollHeaderView() = 0;
    virtual void ClipViewResized() {}
};

class PlatformClipView : public PlatformView {
public:
    std::string ClassName() const override { return "PlatformClipView"; }
    // The document is not owned; it becomes the clip view's only subview.
    void SetDocumentView(PlatformView* document);
    // Null once the document left the clip view (deleted or moved elsewhere).
    PlatformView* DocumentView() const;
    // Where a proposed scroll origin really goes: kept inside the document by default.
    virtual PlatformFPoint ConstrainScrollPoint(PlatformFPoint proposed) const;
    void ScrollToPoint(PlatformFPoint p);
    // The document's visible part, in the document's coordinates.
    PlatformFRect DocumentVisibleRect() const;
    // The document changed size: the origin is constrained again.
    void DocumentSizeChanged();

    void BoundsDidChange() override;
    void FrameDidChange() override;
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void SetBackgroundColor(PlatformRGBA colour) { fBackground = colour; }

private:
    friend class PlatformScrollView;
    PlatformView* fDocument = nullptr;
    PlatformScrollView* fScrollView = nullptr;
    PlatformRGBA fBackground{1, 1, 1, 1};
};

class PlatformScroller : public PlatformView {
public:
    PlatformScroller(PlatformScrollView* owner, bool vertical) : fOwner(owner), fVertical(vertical) {}
    std::string ClassName() const override { return fVertical ? "PlatformScroller.v" : "PlatformScroller.h"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent&) override { fTracking = false; }
    // The knob, in the scroller's coordinates; empty when the document fits.
    PlatformFRect KnobRect() const;

private:
    PlatformScrollView* fOwner;
    bool fVertical;
    bool fTracking = false;
    float fGrab = 0;  // pointer offset within the knob while dragging it
};

class PlatformScrollView : public PlatformView {
public:
    explicit PlatformScrollView(PlatformFRect frame = {});
    ~PlatformScrollView() override;
    std::string ClassName() const override { return "PlatformScrollView"; }

    // The clip view may be replaced by a subclass of it (not owned then).
    void SetContentView(PlatformClipView* clip);
    // Takes a replaced clip view out and goes back to the own one (before the replaced
    // one is destroyed).
    void ResetContentView();
    PlatformClipView* ContentView() const { return fClip; }
    void SetDocumentView(PlatformView* document);
    PlatformView* DocumentView() const { return fClip->DocumentView(); }
    // A view above the clip view that scrolls horizontally with it (a table's header).
    void SetHeaderView(PlatformView* header);
    PlatformView* HeaderView() const;

    void SetHasVerticalScroller(bool on);
    void SetHasHorizontalScroller(bool on);
    // Scrollers shown only when the document does not fit.
    void SetAutohidesScrollers(bool on);
    bool AutohidesScrollers() const { return fAutohides; }
    void SetLineScroll(float horizontal, float vertical) {
        fLineX = horizontal;
        fLineY = vertical;
    }
    float VerticalLineScroll() const { return fLineY; }
    // The sideways scroller starts this far from the left edge (a fixed column of
    // labels beside the document keeps its bottom).
    void SetHorizontalScrollerInset(float left) {
        fHorizontalInset = left;
        Tile();
    }
    float HorizontalLineScroll() const { return fLineX; }

    PlatformFRect DocumentVisibleRect() const { return fClip->DocumentVisibleRect(); }
    // Places the header, clip view and scrollers again.
    void Tile();
    // The clip view scrolled: header and scrollers follow.
    void ReflectScrolledClipView();

    void ScrollWheel(const PlatformEvent& e) override;
    void FrameDidChange() override { Tile(); }
    bool VerticalScrollerShown() const { return !fVertical.IsHidden(); }
    bool HorizontalScrollerShown() const { return !fHorizontal.IsHidden(); }
    // Where the document is scrolled to, and the scrollers shown: "at=0,40 scrollers=v,h".
    std::string DumpValue() const override;

private:
    PlatformClipView fOwnClip;
    PlatformClipView* fClip = &fOwnClip;
    PlatformView* fHeader = nullptr;
    PlatformScroller fVertical{this, true};
    PlatformScroller fHorizontal{this, false};
    bool fHasVertical = true;
    bool fHasHorizontal = false;
    bool fAutohides = true;
    float fLineX = 10;
    float fLineY = 10;
    float fHorizontalInset = 0;
};
