// The window server: views (a tree of rectangles that draw themselves and take mouse
// and key events), windows with their backing images, z-order, the key window,
// routing of events, modal windows, the cursor and tool tips.
#pragma once

#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/wm/PlatformResponder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlatformWindow;

// The one background of every window (the desktop theme's), under what views draw.
constexpr uint32_t kPlatformWindowBackground = 0xFFF6F5F4;  // ARGB

// The kit's own cursors, apart from the program's resource ids.
constexpr int16_t kPlatformColumnResizeCursor = -2, kPlatformRowResizeCursor = -3;

// What a view says of itself to assistive technologies (screen readers): what kind of
// thing it is, its name and value (UTF-8), its states and the actions it offers.
enum class PlatformAccessibleRole {
    Group, PushButton, CheckBox, RadioButton, Label, TextField, PasswordField, TextArea, ComboBox,
    Table, TableRow, MenuBar, Menu, MenuItem, TabList, Tab,
    Alert,      // a panel that tells or asks something: its name is what it says
    Image,      // a picture that says something: its name describes it
    Decoration  // drawn only for looks: readers pass over it and what it holds
};

struct PlatformAccessibleInfo {
    PlatformAccessibleRole role = PlatformAccessibleRole::Group;
    std::string name;
    std::string value;
    bool enabled = true;
    bool focusable = false;
    bool checkable = false;
    bool checked = false;
    bool selected = false;
    bool editable = false;
    std::vector<std::string> actions;  // "press", "click", …
    bool operator==(const PlatformAccessibleInfo&) const = default;
};

class PlatformView : public PlatformResponder {
public:
    PlatformView();
    explicit PlatformView(PlatformFRect frame);
    virtual ~PlatformView();
    PlatformView(const PlatformView&) = delete;
    PlatformView& operator=(const PlatformView&) = delete;

    // The class name shown in dumps, and a name that scripts find the view by.
    virtual std::string ClassName() const { return "PlatformView"; }
    void SetIdentifier(std::string id) { fIdentifier = std::move(id); }
    const std::string& Identifier() const { return fIdentifier; }

    // The frame is in the superview's coordinates. A new size resizes the subviews by
    // their autoresizing masks (1 flexible left margin, 2 width, 4 right margin,
    // 8 minimum-y margin, 16 height, 32 maximum-y margin).
    void SetFrame(PlatformFRect frame);
    void SetAutoresizingMask(uint32_t mask) { fAutoresizing = mask; }
    uint32_t AutoresizingMask() const { return fAutoresizing; }
    // Told after every change of the frame, and of the bounds origin.
    virtual void FrameDidChange() {}
    virtual void BoundsDidChange() {}
    PlatformFRect Frame() const { return fFrame; }
    // The visible part of the view's own coordinates starts at the bounds origin.
    void SetBoundsOrigin(PlatformFPoint origin);
    PlatformFRect Bounds() const { return {fBoundsOrigin, fFrame.size}; }
    void SetFlipped(bool flipped);
    bool IsFlipped() const { return fFlipped; }
    void SetHidden(bool hidden);
    bool IsHidden() const { return fHidden; }
    // The view and its subviews are drawn at this opacity over what lies below (fades).
    void SetAlphaValue(float alpha);
    float AlphaValue() const { return fAlpha; }
    // The view and its ancestors all shown.
    bool IsVisibleInWindow() const;

    // Subviews are not owned: whoever made a view deletes it, which takes it out of the tree.
    void AddSubview(PlatformView* view);
    void RemoveFromSuperview();
    PlatformView* Superview() const { return fSuperview; }
    const std::vector<PlatformView*>& Subviews() const { return fSubviews; }
    PlatformWindow* Window() const;
    // The superview, or the window for its content view.
    PlatformResponder* NextResponder() const override;

    void SetNeedsDisplay(bool needs = true);
    bool NeedsDisplay() const { return fNeedsDisplay; }
    // A part to redraw, in the view's own coordinates; the parts asked for since the
    // last drawing add up (windows here redraw whole, so this only adds to the record).
    void SetNeedsDisplayInRect(PlatformFRect rect);
    PlatformFRect DirtyRect() const { return fDirty; }

    // Window content coordinates are y down from the content's top left.
    PlatformFPoint ConvertToWindow(PlatformFPoint p) const;
    PlatformFPoint ConvertFromWindow(PlatformFPoint p) const;
    // The view's rectangle in window content coordinates.
    PlatformFRect FrameInWindow() const;

    // A context over the window's image for drawing outside Draw() (feedback while
    // tracking), clipped to the view; null when the view is not in a window.
    std::unique_ptr<PlatformCGContext> LockFocus();

    // A view that places its subviews from measured text (a toolbar) does it when first
    // needed: its window asks before it draws, routes an event or is looked through.
    virtual void LayoutIfNeeded() {}

    virtual void Draw(PlatformCGContext& context, PlatformFRect dirty);
    virtual void MouseDown(const PlatformEvent&) {}
    virtual void MouseUp(const PlatformEvent&) {}
    virtual void MouseDragged(const PlatformEvent&) {}
    virtual void MouseMoved(const PlatformEvent&) {}
    virtual void RightMouseDown(const PlatformEvent&) {}
    virtual void ScrollWheel(const PlatformEvent& e);
    // The view under a window point (deepest shown view containing it), or null.
    virtual PlatformView* HitTest(PlatformFPoint windowPoint);
    // The cursor the view shows under the pointer (a divider's resize cursor), 0 for
    // none of its own: the arrow comes back when the pointer leaves such a place.
    virtual int16_t CursorAt(PlatformFPoint /*viewPoint*/) const { return 0; }

    // Shown after the pointer rests 60 ticks over the rectangle (view coordinates).
    void AddToolTipRect(PlatformFRect rect, std::function<std::string(PlatformFPoint)> text);
    void RemoveAllToolTips() { fToolTips.clear(); }
    std::string ToolTipAt(PlatformFPoint viewPoint) const;

    // What dumps show beside the frame: a value or a text, when the view has one.
    virtual std::string DumpValue() const { return {}; }

    // The view's own description for assistive technologies, and its actions (true
    // when done). Views that draw items of their own (a table's rows) describe them
    // as items, numbered from 0.
    virtual PlatformAccessibleInfo AccessibleInfo() const;
    virtual bool AccessibleAction(const std::string& /*action*/) { return false; }
    virtual int AccessibleItemCount() const { return 0; }
    virtual PlatformAccessibleInfo AccessibleItem(int /*index*/) const { return {}; }
    virtual bool AccessibleItemAction(int /*index*/, const std::string& /*action*/) { return false; }
    // A reader writes an entry's whole text, as typing it over would; false when the
    // view takes no text.
    virtual bool AccessibleSetText(const std::string& /*utf8*/) { return false; }

    // The key-view loop: Tab goes to the named next view when it can take the focus,
    // else to the next focusable view in reading order. Not owned; a deleted view
    // leaves the loop by itself.
    void SetNextKeyView(PlatformView* next);
    PlatformView* NextKeyView() const { return fNextKeyView; }
    // Views that named this one as their next, oldest first.
    const std::vector<PlatformView*>& PreviousKeyViews() const { return fPreviousKeyViews; }
    // A view whose subviews are regions of their own (the panes of a split): Tab goes
    // through everything in one before the next, in the order of the subviews.
    virtual bool KeepsKeyViewsByRegion() const { return false; }
    // Where a window opening puts its focus: its first text entry, else its default control.
    virtual bool IsTextEntry() const { return false; }
    virtual bool IsDefaultControl() const { return false; }
    // A key the window offers to its views when nobody else took it (Return to the
    // default button, Escape to the cancel button); true when taken.
    virtual bool PerformKeyEquivalent(const PlatformEvent&) { return false; }

private:
    friend class PlatformWindow;
    void SetWindowRecursive(PlatformWindow* window);

    void ResizeSubviews(PlatformFSize oldSize);

    std::string fIdentifier;
    uint32_t fAutoresizing = 0;
    PlatformFRect fFrame;
    PlatformFPoint fBoundsOrigin;
    bool fFlipped = true;
    bool fHidden = false;
    float fAlpha = 1;
    bool fNeedsDisplay = true;
    PlatformFRect fDirty;
    PlatformView* fSuperview = nullptr;
    PlatformWindow* fWindow = nullptr;
    std::vector<PlatformView*> fSubviews;
    PlatformView* fNextKeyView = nullptr;
    std::vector<PlatformView*> fPreviousKeyViews;
    struct ToolTip {
        PlatformFRect rect;
        std::function<std::string(PlatformFPoint)> text;
    };
    std::vector<ToolTip> fToolTips;
};

enum class PlatformWindowKind { Document, Panel, ModalPanel, UtilityPanel, Dialog, Sheet, Popup };

class PlatformWindowDelegate {
public:
    virtual ~PlatformWindowDelegate() = default;
    virtual bool ShouldClose(PlatformWindow&) { return true; }
    virtual void WillClose(PlatformWindow&) {}
    virtual void BecameKey(PlatformWindow&) {}
    virtual void ResignedKey(PlatformWindow&) {}
    // Keys no view took.
    virtual bool KeyDown(PlatformWindow&, const PlatformEvent&) { return false; }
    // Menu actions and validation that no view took (see PlatformResponder).
    virtual bool MenuAction(PlatformWindow&, PlatformMenuItem&) { return false; }
    virtual std::optional<bool> Validate(PlatformWindow&, PlatformMenuItem&) { return std::nullopt; }
};

class PlatformWindow : public PlatformResponder {
public:
    // The frame is the content's, in global coordinates (top left, y down).
    PlatformWindow(PlatformWindowKind kind, PlatformFRect frame, std::string title);
    virtual ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    uint32_t Id() const { return fId; }
    PlatformWindowKind Kind() const { return fKind; }
    const std::string& Title() const { return fTitle; }
    void SetTitle(std::string title);
    PlatformFRect Frame() const { return fFrame; }
    // The size is kept between the minimum and the work area's size (a pop-up, sized
    // by what it lists, is not limited).
    void SetFrame(PlatformFRect frame);
    // The frame the desktop gave the window (the person resized it, the window manager
    // maximised it): taken as it is, so the content always fills what is shown.
    void TakeDesktopFrame(PlatformFRect frame);
    void SetMinSize(PlatformFSize size) { fMinSize = size; }
    // The minimum asked for, but never more than the work area holds.
    PlatformFSize MinSize() const;
    // The largest size the window may take: the work area's, or none for a pop-up.
    PlatformFSize MaxSize() const;

    bool IsVisible() const { return fVisible; }
    // Shows the window in front (it becomes key when it can).
    void OrderFront();
    void OrderOut();
    // Asks the delegate, then closes: hidden and out of the server; true when closed.
    bool PerformClose();
    void Close();
    bool IsClosed() const { return fClosed; }

    void SetDelegate(PlatformWindowDelegate* delegate) { fDelegate = delegate; }
    PlatformWindowDelegate* Delegate() const { return fDelegate; }

    // The root view fills the content (flipped); not owned.
    void SetContentView(PlatformView* view);
    PlatformView* ContentView() const { return fContent; }
    // A toolbar strip across the top, above the content view (not owned): the window
    // grows by the strip's height while it is shown, so the content keeps its size.
    void SetToolbarView(PlatformView* toolbar);
    PlatformView* ToolbarView() const { return fToolbar; }
    // Lays the strip and the content out again (after the strip was shown, hidden or resized).
    void ToolbarDidChange();
    // The old first responder may refuse to resign and the new one to become it;
    // false then (the focus stays, or is left to the window).
    bool MakeFirstResponder(PlatformView* view);
    PlatformView* FirstResponder() const;
    // The views Tab visits: shown ones that take the focus, the toolbar's among them,
    // in reading order (rows top to bottom, left to right within a row).
    std::vector<PlatformView*> KeyViewOrder() const;
    // Tab and Shift-Tab: the focus moves on around the loop; false when no view took it.
    bool SelectNextKeyView();
    bool SelectPreviousKeyView();
    // The focus a window opens with: its first text entry, else its default control.
    bool SelectInitialKeyView();

    // The window's place in the responder chain: its delegate, then the application.
    PlatformResponder* NextResponder() const override;
    bool KeyDown(const PlatformEvent& e) override;
    bool MenuAction(PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformMenuItem& item) override;

    // Zoom toggles between the frame the user gave and the visible screen; any other
    // frame change ends the zoomed state.
    void Zoom();
    bool IsZoomed() const { return fZoomed; }
    // Miniaturizing hides the window until it is brought back; only miniaturizable windows.
    void SetMiniaturizable(bool flag) { fMiniaturizable = flag; }
    bool IsMiniaturizable() const { return fMiniaturizable; }
    bool Miniaturize();
    void Deminiaturize();
    bool IsMiniaturized() const { return fMiniaturized; }

    // A sheet hangs from the top of its parent, centred, and takes the parent's input
    // until it ends; one sheet per window. false when the parent has one already.
    bool BeginSheet(PlatformWindow* sheet);
    void EndSheet(PlatformWindow* sheet);
    PlatformWindow* AttachedSheet() const { return fSheet; }
    PlatformWindow* SheetParent() const { return fSheetParent; }

    // Runs the window as a modal window on the pump until StopModal; they stack.
    int RunModal();
    // The same for a panel made for one question: once its loop ends, or fails, the window
    // is closed and let go.
    static int RunModalOnce(std::unique_ptr<PlatformWindow>& window);
    int ModalLevel() const { return fModalLevel; }

    // Lets the views that wait for it place their subviews (PlatformView::LayoutIfNeeded),
    // then gives a newly opened window its first focus; drawing, events, hit tests, the
    // focus and the key-view order do it themselves, and whatever walks the views from
    // outside (a dump, a script, a screen reader) asks first.
    void LayoutIfNeeded() const;
    // Redraws the views that need it into the backing image.
    void Display();
    // The content as drawn now (after Display()). The image is made at the first
    // drawing or the first ask, and again after a new size or scale.
    const PlatformImage& Backing();
    // The part of the image changed since the last call (views redrawn, drawing
    // outside Draw(), a new size), in window content points; empty when none.
    PlatformLongRect TakeDamage();
    void AddDamage(const PlatformFRect& rect);
    // Pixels per point of the backing image (a presenter on a HiDPI screen sets 2):
    // views draw in points, sharp at any scale. Headless windows stay at 1.
    void SetBackingScale(double scale);
    double BackingScale() const { return fScale; }

    // Routing, from the window server.
    void HandleEvent(const PlatformEvent& e);
    void ViewWillGo(PlatformView* view);

private:
    void DrawTree(PlatformView* view, const PlatformFRect& clip);
    void NewBacking();
    void LayoutViews();
    PlatformView* HitTest(PlatformFPoint where) const;
    bool SelectKeyView(bool forward);

    uint32_t fId;
    PlatformWindowKind fKind;
    PlatformFRect fFrame;
    PlatformFSize fMinSize;
    std::string fTitle;
    bool fVisible = false;
    bool fClosed = false;
    int fModalLevel = 0;
    bool fZoomed = false;
    PlatformFRect fUserFrame;
    bool fMiniaturizable = true;
    bool fMiniaturized = false;
    PlatformWindow* fSheet = nullptr;
    PlatformWindow* fSheetParent = nullptr;
    PlatformWindowDelegate* fDelegate = nullptr;
    PlatformView* fContent = nullptr;
    PlatformView* fToolbar = nullptr;
    float fToolbarHeight = 0;  // of the strip as laid out
    PlatformView* fFirstResponder = nullptr;
    mutable bool fInitialKeyViewPending = false;  // opened, its first focus not chosen yet
    PlatformView* fMouseView = nullptr;  // takes drags and the release after a press
    PlatformImage fBacking;
    double fScale = 1;
    PlatformFRect fDamage;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);  // false once deleted
};

// Offers a key to the shown views under root, depth first; true when one took it.
bool PlatformPerformKeyEquivalent(PlatformView* root, const PlatformEvent& e);

class PlatformWindowServer {
public:
    static PlatformWindowServer& Shared();

    // Front to back, shown or not.
    const std::vector<PlatformWindow*>& Windows() const { return fWindows; }
    PlatformWindow* KeyWindow() const;
    // The key window, or the window its sheet hangs from: delegates hear of main changes.
    PlatformWindow* MainWindow() const;
    PlatformWindow* FindById(uint32_t id) const;
    PlatformWindow* FindByTitle(const std::string& title) const;  // the frontmost shown one
    // The shown window under a global point.
    PlatformWindow* WindowAt(PlatformFPoint global) const;
    PlatformFRect ScreenFrame() const { return fScreen; }
    void SetScreenFrame(PlatformFRect frame) { fScreen = frame; }
    // Where windows' contents may lie: the work area the desktop gives (beside its
    // panels, less the windows' decorations), else the screen below the menu strip.
    PlatformFRect VisibleScreenFrame() const;
    // The desktop's work area (empty: none, the screen below the strip again). Windows
    // reaching out of a new work area are brought into it, down to its size if need be.
    void SetWorkArea(PlatformFRect area);

    void Route(const PlatformEvent& e);

    // The end of every responder chain (the application); not owned.
    void SetApplicationResponder(PlatformResponder* responder) { fApplication = responder; }
    PlatformResponder* ApplicationResponder() const { return fApplication; }
    // Keys with the command modifier go here before any view (the menu bar); true
    // when taken. One handler; null removes it.
    void SetKeyEquivalentHandler(std::function<bool(const PlatformEvent&)> handler) {
        fKeyEquivalents = std::move(handler);
    }
    // Where a chain starts: the key window's first responder, else its content view,
    // else the window, else the application.
    PlatformResponder* ChainStart() const;
    // Sends a menu action along the chain from `start` (the chain start when null);
    // false when nobody took it. A responder that throws ends the walk (reported).
    bool SendMenuAction(PlatformMenuItem& item, PlatformResponder* start = nullptr);
    // Asks the chain whether the item is enabled: the first answer wins; nobody
    // answering, or a responder that throws, gives disabled.
    bool ValidateMenuItem(PlatformMenuItem& item, PlatformResponder* start = nullptr);

    // The cursor the program asked for last, and the tool tip shown now.
    void SetCursor(int16_t cursorId);
    // The cursor a view gives under the moving pointer (0: none, the arrow again if a
    // view's cursor was shown).
    void ShowViewCursor(int16_t cursorId);
    int16_t Cursor() const { return fCursor; }
    const std::string& VisibleToolTip() const { return fToolTip; }

    // Closes every window and forgets the state (between tests).
    void Reset();
    // Redraws every shown window that needs it and hands what changed to the back end.
    void PresentWindows();

    // From windows.
    void Add(PlatformWindow* w);
    void Remove(PlatformWindow* w);
    void BringToFront(PlatformWindow* w);
    void BringToFront(PlatformWindow* w, PlatformWindow* oldKey);
    void SendBack(PlatformWindow* w);
    void SendBack(PlatformWindow* w, PlatformWindow* oldKey);
    uint32_t NewId() { return ++fLastId; }
    // The innermost modal window, or null.
    PlatformWindow* ModalWindow() const;
    void PushModal(PlatformWindow* w) { fModal.push_back(w); }
    void PopModal() {
        if (!fModal.empty()) fModal.pop_back();
    }

private:
    PlatformWindowServer();
    void Hover(PlatformWindow* w, PlatformFPoint where);
    void RedrawForKeyChange(PlatformWindow* oldKey, PlatformWindow* newKey);

    std::vector<PlatformWindow*> fWindows;
    std::vector<PlatformWindow*> fModal;
    PlatformFRect fScreen{{0, 0}, {1440, 900}};
    PlatformFRect fWorkArea;
    uint32_t fLastId = 0;
    int16_t fCursor = 0;
    bool fViewCursor = false;
    std::string fToolTip;
    PlatformTimer* fToolTipTimer = nullptr;
    PlatformResponder* fApplication = nullptr;
    std::function<bool(const PlatformEvent&)> fKeyEquivalents;
};

// Where the menu strip ends.
constexpr float kPlatformMenuStripHeight = 22;
