// The panes of the account's cash-flow forecast: the curves with the zero line, the
// months, the grid, today's line and the day cursor or the highlighted range; the
// amount scale at their left; the header with the cursor day's balances or the
// range's figures; and under the curves, when the simulation is shown, its lines.
// Each pane draws from the module's drawing data, settings and cumulations only, read
// through VUVTresorGraph: the curves, scale, header and scroller also show the group's
// cash position.
#pragma once

#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVTresorGraph.h"
#include "platform/gfx/PlatformImage.h"
#include "records/MontantSet.h"
#include "ui/CPPane.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPSplitView.h"

#include <string>
#include <utility>
#include <vector>

class CPPrintDoc;
class CPPrintPage;

enum : short {
    kVUVCompteTresorHeaderHeight = 40,
    kVUVCompteTresorRuleWidth = 80,
    kVUVCompteTresorSimuLineHeight = 17,
    // Neither the curve nor the simulation's lines get smaller than this beside the divider.
    kVUVCompteTresorDividerMinSize = 100,
};
// Resizing: the header follows the width, the scale the height, the curve both, the
// lines keep their height at the bottom.
enum : long { kVUVTresorFollowWidth = 16, kVUVTresorFollowHeight = 32, kVUVTresorFollowSize = 16 | 32,
              kVUVTresorFollowBottom = 16 | 1, kVUVTresorFollowCorner = 2 | 1, kVUVTresorFollowRight = 2 };

// Pixel conversions of the drawing data: the x of a day from the image's left edge,
// the y of a balance from its top.
short VUVTresorDayX(const TresorDrawingData& d, uint32_t date);
short VUVTresorAmountY(const TresorDrawingData& d, double amount);

// Grid or scale steps in the display currency: a foreign currency puts the lines on
// round amounts of that currency while the curves stay where they are.
struct VUVTresorSteps {
    double step = 0;   // amount of one step, in the display currency
    double scale = 0;  // pixels per unit of the display currency
    int above = 0;     // whole steps above zero
    int below = 0;     // whole steps below zero
    short height = 0;  // pixels of one step
};
VUVTresorSteps VUVTresorGetSteps(VUVTresorGraph& module);

// The curves' image, in the scroller right of the amount scale: as wide as the period's
// days at the horizontal zoom and as high as the vertical zoom makes the graph, at
// least the scroller's visible area.
//
// What the scroller shows is kept as an image of the curves without the cursor: the
// caret's blink and the cursor's moves draw that image and the cursor over it, and
// only a change to what the curves show (a refresh of the pane, a message of the
// module other than a moved selection, another visible part, another day) draws the
// curves again.
class VUVTresorCurveView : public CPScrollingView, public CPListener {
public:
    VUVTresorCurveView(VUVTresorGraph& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                       long width, long height, long resizing);
    ~VUVTresorCurveView() override;

    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    // The cursor or the range over what is drawn, on screen.
    void DrawCursor(CPGraphicEnv* env);
    // The curves changed: they are drawn again.
    using CPScrollingView::Refresh;
    void Refresh() override;
    // The pane moves as any pane (the private MoveTo below moves the pen).
    using CPScrollingView::MoveTo;
    // Only the cursor changed: the kept image is drawn again under it.
    void RefreshCursor();
    // The grid switched, another currency, other statuses, another period or zoom.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // How many times the curves were drawn for the screen (the kept image made).
    uint32_t GetCurveDrawings() const { return mCurveDrawings; }
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void SpendIdleTime() override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    CPScrollerView* GetScrollerView() override;
    short GetImageWidth() override;
    short GetImageHeight() override;
    void GetImageFrame(Rect* r) override;
    using CPScrollingView::GetImageSize;
    // Printing: the image in pages of the rectangle, column by column.
    void Paginate(Rect page, short* columns, short* rows, bool* done) override;
    // The part of the image of the page at (column, row), 1-based, drawn into rect.
    void PrintPart(CPGraphicEnv* env, Rect rect, short column, short row);

    // The part of the image the scroller shows: left and top in the image, width, height.
    Rect GetVisibleImage();
    // The image changed size: the scroller takes it, and the cursor stays in sight.
    void ImageChanged();
    void ScrollToCursor();
    bool IsCursorVisible() const { return mCursorShown; }
    void ShowCursor(bool show);

private:
    void DrawImage(CPGraphicEnv* env, bool printing);
    void DrawCurve(CPGraphicEnv* env, TresorCumul& cumul, short colour, short lastX);

    // The image drawn shifted by (mOX, mOY): a page's part.
    void MoveTo(CPGraphicEnv* env, int h, int v) const;
    void LineTo(CPGraphicEnv* env, int h, int v) const;
    Rect Offset(Rect r) const;

    // Whether the kept image shows what the scroller shows now; else it is drawn again.
    bool CacheFits(const Rect& visible, double scale) const;
    void MakeCache(const Rect& visible, double scale);

    VUVTresorGraph& mModule;
    short mOX = 0, mOY = 0;
    bool mCursorShown = true;
    uint32_t mLastBlink = 0;
    PlatformImage mCache;
    Rect mCacheRect{};
    uint32_t mCacheToday = 0;
    double mCacheScale = 0;
    bool mCacheValid = false;
    uint32_t mCurveDrawings = 0;
};

// Holds the curves and, at their left, the amount scale, which scrolls up and down with
// them and stays in place sideways; its scroll bars do not run under the scale.
class VUVTresorScrollView : public CPScrollerView {
public:
    VUVTresorScrollView(VUVTresorGraph& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~VUVTresorScrollView() override;
    CPScrollingView* GetScrollingView() override;
    void GetScrollArea(Rect* r) override;
    void SizeChanged(short width, short height) override;
    // A notch of the wheel moves ten pixels.
    void MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta, short modifiers) override;

private:
    VUVTresorGraph& mModule;
};

// The account forecast's panes.
class VUVCompteTresorView : public VUVTresorCurveView {
public:
    VUVCompteTresorView(VUVCompte&, VUVCompteTresor& module, CPWindow* window, CPPane* parent, uint32_t id, long left,
                        long top, long width, long height, long resizing)
        : VUVTresorCurveView(module, window, parent, id, left, top, width, height, resizing) {}
};
class VUVCompteTresorScrollView : public VUVTresorScrollView {
public:
    VUVCompteTresorScrollView(VUVCompte&, VUVCompteTresor& module, CPWindow* window, CPPane* parent, uint32_t id,
                              long left, long top, long width, long height, long resizing)
        : VUVTresorScrollView(module, window, parent, id, left, top, width, height, resizing) {}
};

// Between the scroller and the simulation's lines; each keeps at least 100 pixels.
class VUVCompteTresorViewDivider : public CPOldSplitView {
public:
    VUVCompteTresorViewDivider(VUVCompteTresor& module, CPWindow* window, CPPane* parent, uint32_t id, long left,
                               long top, long width, long height, long resizing);
    ~VUVCompteTresorViewDivider() override;
    CPPane* GetFirstView();
    CPPane* GetSecondView();
    short GetFirstMinSize() { return kVUVCompteTresorDividerMinSize; }
    short GetSecondMinSize() { return kVUVCompteTresorDividerMinSize; }
    short GetMinimumSize(short index) override { return index == 1 ? GetFirstMinSize() : GetSecondMinSize(); }
    // The height the lines below the divider have.
    short GetSecondHeight();
    // Gives the lines that height, within the minimums.
    void SetSecondHeight(short height);
    // A taller or shorter window changes the curves' height; the lines keep theirs.
    void SizeChanged(short width, short height) override;

private:
    VUVCompteTresor& mModule;
    short mLastHeight;
};

// A placard registered with the forecast; the forecast's window does not show one.
class VUVCompteTresorFillerView : public CPPlacardView {
public:
    VUVCompteTresorFillerView(VUVCompte& compte, VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                              uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVCompteTresorFillerView() override;

private:
    VUVCompteTresor& mModule;
};

class VUVTresorRuleView : public CPView, public CPListener {
public:
    VUVTresorRuleView(VUVTresorGraph& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                      long width, long height, long resizing);
    ~VUVTresorRuleView() override;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Printing: the scale beside the page's row of the curves' image, into rect.
    void PrintPart(CPGraphicEnv* env, Rect rect, short row);

private:
    // The scale in a strip of that size whose top is at top in the image.
    void DrawScale(CPGraphicEnv* env, Rect strip, short top, bool printing);

    VUVTresorGraph& mModule;
};

// Printing a cash graph (the account's and the group's alike): each page's body holds
// the amount scale in a strip on its left and, beside it, the page's part of the curves'
// image. The pages across and down the image takes at that page size; false when the
// graph has no curves shown (nothing to print).
bool VUVPaginateTresor(VUVTresorGraph& graph, Rect body, short* across, short* down, bool* acrossFirst);
// One printed page of the graph into r: the standard header with the graph's title, the
// page's part of the scale and of the curves (touching it) in the body, the page number.
void VUVPrintTresorPage(VUVTresorGraph& graph, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r,
                        const unsigned char* title);

class VUVTresorHeaderView : public CPView, public CPListener {
public:
    VUVTresorHeaderView(VUVTresorGraph& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~VUVTresorHeaderView() override;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // Reads the figures of the cursor's day or of the range again.
    void Update();
    // The line the header shows, as drawn.
    std::string GetText();

private:
    // The text in pieces, each in the colour it is drawn in (the figures in their curve's).
    std::vector<std::pair<std::string, RGBColor>> Pieces();
    std::string Amount(double amount);

    VUVTresorGraph& mModule;
    uint32_t mFirst = 0, mLast = 0;
    bool mRange = false;
    double mHighest = 0, mLowest = 0, mAverage = 0, mSpread = 0;
    MontantSet mBalances;
    double mSimulated = 0;
};

// The simulation's lines: a check mark, the kind, the name, the next occurrence, the
// end, the periodicity and the amount. A double click (or the space bar) on the check
// switches a line on or off; elsewhere it opens the line's record in its editor.
class VUVCompteTresorSimuListView : public CPView, public CPListener {
public:
    VUVCompteTresorSimuListView(VUVCompte& compte, VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                                uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVCompteTresorSimuListView() override;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The list's help, over its whole frame.
    bool GetHelp(Point where, unsigned char* text, Rect* area) override;

    size_t GetSelected() const { return mSelected; }
    void Select(size_t n);
    // The line's record in its set's editor; true when it was changed.
    bool OpenLine(size_t n);

private:
    VUVCompte& mCompte;
    VUVCompteTresor& mModule;
    size_t mSelected = 0; // from 1; 0 none
    short mFirstShown = 1;
};

// The account forecast's scale and header.
class VUVCompteTresorRuleView : public VUVTresorRuleView {
public:
    VUVCompteTresorRuleView(VUVCompte&, VUVCompteTresor& module, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing)
        : VUVTresorRuleView(module, window, parent, id, left, top, width, height, resizing) {}
};
class VUVCompteTresorHeaderView : public VUVTresorHeaderView {
public:
    VUVCompteTresorHeaderView(VUVCompte&, VUVCompteTresor& module, CPWindow* window, CPPane* parent, uint32_t id,
                              long left, long top, long width, long height, long resizing)
        : VUVTresorHeaderView(module, window, parent, id, left, top, width, height, resizing) {}
};
