// The pane tree: every visible element is a pane holding sub-panes by identifier, in
// whole-pixel geometry (y down), shown by a view of the platform side that calls the
// pane back to draw and to take clicks, keys, cursor and tool-tip requests, size
// changes and idle ticks.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "graphics/CPPrintable.h"
#include "platform/gfx/PlatformImage.h"
#include "ui/CPDragAndDrop.h"

#include <cstdint>
#include <vector>

class CPPane;
class CocoaViewController;
class PlatformView;
struct PlatformAccessibleInfo;

struct CPPaneContainerItem {
    uint32_t id = 0;
    CPPane* pane = nullptr;  // not owned
};

// Holds sub-panes, never deleting them: whoever made a pane deletes it.
class CPPaneContainer {
public:
    virtual ~CPPaneContainer() = default;

    virtual void GetContainerFrame(Rect* frame) = 0;
    virtual PlatformView* GetContainerPlatformPane(uint32_t id) = 0;
    virtual void AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing);
    virtual void RemoveSubPane(CPPane* pane);
    virtual bool GetSubPaneByID(uint32_t id, CPPane** pane);
    virtual bool GetSubPaneID(CPPane& pane, uint32_t* id);
    virtual bool GetSubPaneIndex(CPPane& pane, long* index);
    virtual bool GetNthSubPane(long index, CPPane** pane);
    virtual bool GetSubPaneIndexByID(uint32_t id, long* index);
    virtual bool GetNthSubPaneID(long index, uint32_t* id);
    virtual void DetachSubPanes();
    virtual void PaneAreaChanged() {}
    virtual void Transition(CPPane* from, CPPane* to);

    CPPaneContainer* GetParent() const { return fParent; }
    long CountSubPanes() const { return long(fItems.size()); }

protected:
    friend class CPPane;
    friend class CPWindow;
    friend class CPScrollerView;
    CPPaneContainer* fParent = nullptr;
    std::vector<CPPaneContainerItem> fItems;  // in insertion order, indexed from 1
};

class CPFocusHandler {
public:
    virtual ~CPFocusHandler() = default;
    virtual void BecomeFocus() { fHasFocus = true; }
    virtual void LooseFocus() { fHasFocus = false; }
    virtual bool HasFocus() { return fHasFocus; }
    // Character in Mac Roman; arrows 28 to 31, Home 1, End 4, Page Up 11, Page Down 12.
    virtual bool HandleKeyDown(unsigned char character, short modifiers);

private:
    bool fHasFocus = false;
};

// Results of GetClickAction.
enum : short { kCPClickNone = 0, kCPClickSimple = 1, kCPClickContext = 2, kCPClickLong = 3, kCPClickMultiple = 5 };

class CPPane : public CPPaneContainer, public CPFocusHandler, public CPPrintable {
public:
    CPPane() = default;
    // A pane over an existing platform view, with no controller.
    explicit CPPane(PlatformView* view) : fPlatformView(view), fCocoaView(view) {}
    ~CPPane() override;
    CPPane(const CPPane&) = delete;
    CPPane& operator=(const CPPane&) = delete;

    void GetContainerFrame(Rect* frame) override { GetFrame(frame); }
    PlatformView* GetContainerPlatformPane(uint32_t) override { return fPlatformView; }
    virtual PlatformView* GetCocoaView() { return fCocoaView; }
    virtual void Show();
    virtual void Hide();
    virtual void Show(bool show) { show ? Show() : Hide(); }
    virtual bool IsVisible();
    virtual bool AcceptFocus() { return true; }
    bool HasFocus() override;
    virtual bool IsActive() { return true; }
    virtual void Activated() {}
    virtual void Deactivated() {}
    virtual void DetachFromParent();
    virtual void GetFrame(Rect* frame);
    virtual void SetResizing(long resizing);
    virtual long GetResizing();
    virtual void MoveTo(short h, short v, bool redraw);
    virtual void MoveBy(short dh, short dv, bool redraw);
    virtual void GetPosition(short* h, short* v);
    virtual short GetHeight();
    virtual short GetWidth();
    virtual void GetSize(short* width, short* height);
    virtual void ResizeTo(short width, short height, bool redraw);
    virtual void ResizeBy(short dwidth, short dheight, bool redraw);
    virtual void SizeChanged(short width, short height);
    virtual void Refresh(Rect& r);
    virtual void Refresh();
    virtual void PrepareDrawing() {}
    virtual bool IsColorPane(CPGraphicEnv* env);
    virtual bool SaveContentToCache();
    virtual void ReleaseCache() { fCachedImage = PlatformImage(); }
    virtual bool UpdateCursor(Point where, Rect* valid);
    virtual void CursorChanged();
    virtual void GetMousePos(Point* where);
    virtual bool ClickInside(CPGraphicEnv*, Point, short, short, short) { return false; }
    virtual short GetClickAction(Point where, short button, short clicks, short modifiers);
    virtual void MouseWheel(CPGraphicEnv*, Point, bool, long, short) {}
    virtual bool GetHelp(Point where, unsigned char* text, Rect* r);
    virtual bool GetHelpTag(Point where, unsigned char* text, Rect* r, bool);
    // One page, numbered along rows.
    void Paginate(Rect r, short* first, short* count, bool* flag) override;
    void PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) override;
    void PrintingDone(CPPrintDoc& doc) override;
    virtual void GetImageOffset(short* h, short* v);
    virtual void StartIdleTime(long interval);
    virtual void StopIdleTime();
    virtual void SpendIdleTime() {}

    // While a print job runs the pane draws for the page, not the screen.
    bool IsPrinting() const { return fPrinting; }
    CPPrintPage* GetPrintPage() const { return fPrintPage; }

    PlatformView* GetPlatformPane() { return fPlatformView; }
    CocoaViewController* GetCocoaController() { return fController; }
    const PlatformImage& GetCocoaImageRep() const { return fCachedImage; }
    void GetPosition(Rect* r);
    void SetPosition(Rect r, bool redraw);

protected:
    // Concrete kinds make their controller, then attach to the parent pane or the window.
    void AttachController(CocoaViewController* controller);
    void Attach(CPPaneContainer* holder, uint32_t id, long left, long top, long width, long height, long resizing);
    // Kinds tell their controller to forget the pane before it goes.
    void DetachController();

    PlatformView* fPlatformView = nullptr;
    CocoaViewController* fController = nullptr;  // owned
    PlatformView* fCocoaView = nullptr;
    PlatformImage fCachedImage;
    bool fPrinting = false;
    CPPrintPage* fPrintPage = nullptr;  // not owned; set while printing
};

class CPWindow;

// A pane drawn by its own code, able to start drags.
class CPView : public CPPane, public CPDraggable {
public:
    CPView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
           long resizing);
    ~CPView() override;
    virtual void DrawContents(CPGraphicEnv*, Rect, Rect) {}
    // Fast drawing through an offscreen image that kinds keep; the base keeps none.
    virtual bool SetFastDrawing(bool on);
    virtual void DrawFastContents(CPGraphicEnv* env, Rect r1, Rect r2);
    virtual bool InitFastDrawingImage() { return true; }
    virtual void CleanUpFastDrawingImage() {}
    virtual bool FastDrawingImageIsPresent() { return false; }
    virtual bool MakeFastDrawingImage(CPGraphicEnv*) { return true; }
    virtual bool DrawFastDrawingImage(CPGraphicEnv*, Rect, Rect) { return true; }
    virtual void SetClipRect(Rect&) {}
    virtual void GetClipRect(Rect*) {}
    // Strictly inside the clip rectangle.
    virtual bool IsValidMousePos(Point& p);
    virtual void MakeValidMousePos(Point* p);
    virtual void GetImageSize(short*, short*) {}
    // What the pane tells screen readers: the platform view fills in its focus, panes
    // that draw texts or figures of their own add a role, a name and a value read from
    // what they show now (the window's accessible tree asks again after each change).
    virtual void DescribeAccessibility(PlatformAccessibleInfo&) {}
    // Draws the pane for a page; a pane that fails to draw does not stop the job.
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    void SizeChanged(short width, short height) override { CPPane::SizeChanged(width, height); }

    // A drag from the last mouse-down in the pane.
    using CPDraggable::Drag;
    virtual bool Drag(Rect rect, Point where, short count, bool* out) {
        return CPDraggable::Drag(fLastMouseDown, rect, where, count, out);
    }
    PlatformView* GetDragSourceView() override { return GetCocoaView(); }
    // The platform side records each press before the pane hears of it.
    void SetLastMouseDown(Point where) { fLastMouseDown = where; }

private:
    Point fLastMouseDown{};
    bool fFastDrawing = false;
};

// Fast drawing off for a scope, then as it was.
class CPStackFastDrawView {
public:
    explicit CPStackFastDrawView(CPView& view) : fView(view), fWas(view.SetFastDrawing(false)) {}
    ~CPStackFastDrawView() { fView.SetFastDrawing(fWas); }
    CPStackFastDrawView(const CPStackFastDrawView&) = delete;
    CPStackFastDrawView& operator=(const CPStackFastDrawView&) = delete;

private:
    CPView& fView;
    bool fWas;
};

// A plain pane grouping sub-panes.
class CPContainerView : public CPPane {
public:
    CPContainerView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                    long resizing);
    ~CPContainerView() override;
};
