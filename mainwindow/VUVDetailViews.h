// The detail window's views, top to bottom: the totals bar (one panel per display
// mode), the list with its column header and running balance, and the bottom bar
// with the total of the selected lines. Each follows the window's 'DETL' messages.
#pragma once

#include "core/CPBroadcaster.h"
#include "mainwindow/VUVColumnHeader.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVSlidingPanels.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPSimplePanes.h"

#include <vector>


// Texts: column titles (362), column help (403), totals labels (375); the window's
// own texts are list 376.
enum : short { kVUVDetailTitleTexts = 362, kVUVDetailHelpTexts = 403, kVUVDetailTotauxTexts = 375 };
// The help of the list's lines away from a note: list 405, item 1.
enum : short { kVUVDetailListHelpTexts = 405, kVUVDetailListHelpIndex = 1 };
// Items of list 376: help of the bottom bar and of the totals, the bottom bar's
// texts for fewer than two lines and for more, the amounts in two currencies.
enum : short {
    kVUVDetailTotauxHelpIndex = 11, kVUVDetailBottomHelpIndex = 12, kVUVDetailBottomOneIndex = 13,
    kVUVDetailBottomManyIndex = 14, kVUVDetailTwoDevisesIndex = 17, kVUVDetailOpenDeviseIndex = 18,
    kVUVDetailCloseDeviseIndex = 19,
};
enum : short { kVUVDetailTotauxMenu = 47, kVUVDetailTotauxCursor = 1015, kVUVDetailWatchCursor = 980 };
// A column title's menu: the two sort orders (then two unused), hiding the column.
enum : short {
    kVUVDetailColumnMenu = 45, kVUVColumnMenuAscending = 1, kVUVColumnMenuDescending = 2, kVUVColumnMenuHide = 6,
};

// Column ids of the list.
enum : short {
    kVUVDetColDisclosure = 1, kVUVDetColDate, kVUVDetColDatePointe, kVUVDetColNote, kVUVDetColPieceJointe,
    kVUVDetColNoCheque, kVUVDetColLibelle, kVUVDetColCategorie, kVUVDetColMode, kVUVDetColMois,
    kVUVDetColTauxTva, kVUVDetColMontantTva, kVUVDetColMontantHT, kVUVDetColReleve, kVUVDetColVirement,
    kVUVDetColCreation, kVUVDetColModification, kVUVDetColQuantite, kVUVDetColMontantDevise, kVUVDetColMontant,
    kVUVDetColDebit, kVUVDetColCredit, kVUVDetColStatus, kVUVDetColTiers, kVUVDetColAffaire, kVUVDetColTitre,
    kVUVDetColSolde, kVUVDetColCompte, kVUVDetColPourcentageTva, kVUVDetColAffectation, kVUVDetColNoPiece,
    kVUVDetColMontantBis,
};

// Running balances of the lines, kept between drawings as sums of the lines from the
// first: a line's balance costs the lines not yet summed above it, once; a line added
// or removed moves the sums after it by its amount, without reading them again. A
// descending window's balance of line i is the total less the sum above i.
class VUVDetailSoldes {
public:
    explicit VUVDetailSoldes(VUVDetail& detail) : mDetail(detail) {}
    // The balance of line `line` (from 1): the lines from the first to it when
    // ascending, from it to the last when descending.
    double GetLineSolde(int32_t line);
    // Lines from `line` on (from 1) to be summed again; 1 drops everything.
    void Invalidate(int32_t line = 1);
    // The window added or removed an item (its message's item).
    void ItemAdded(const DetailItem& item);
    void ItemRemoved(const DetailItem& item);

private:
    double Amount(int32_t line);
    // The sum of lines 1 to line, summing what is missing.
    double Sum(int32_t line);

    VUVDetail& mDetail;
    // mSums[i]: the sum of lines 1 to i + 1.
    std::vector<double> mSums;
    int32_t mCount = 0;
};

class VUVDetailListHeader : public VUVColumnHeader, public CPListener {
public:
    explicit VUVDetailListHeader(VUVDetail& detail);
    ~VUVDetailListHeader() override;

    // Reading the stored columns (see the base) leaves ids it does not know as stored.
    // Declares the detail columns (missing ones inserted before their neighbour), then
    // the amount pairs, the currency title and the filter's flags.
    void CheckColumns() override;
    // A narrow list keeps its dates and amounts whole and a share for the label; the
    // other texts shrink.
    void CalculateColumns(short totalWidth) override;
    // The user's widths and order, written back to the group's layout.
    void ResizeColumn(short index, short width) override;
    void MoveColumn(short from, short to) override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;
    bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // Shows or hides a column as the user asks: the amount goes against the debit and
    // credit pair, which go together; the layout is kept for every detail window.
    void SetColumnIdShown(short id, bool visible);
    void ColumnsShownByUser() override;

    // Whether a fresh layout shows the column (the wide ones on a wide screen only).
    static bool IsShownByDefault(short id);
    static bool ColumnIdToClassement(short id, Classement* key);
    static short ClassementToColumnId(Classement key);

protected:
    // One key: the column menu's items 3 and 4 do nothing.
    VUVColumnSort GetColumnSort() override;
    short KeyColumn(Classement key) override { return ClassementToColumnId(key); }
    bool ColumnSortKey(short id, Classement* key) override { return ColumnIdToClassement(id, key); }
    void SortList(const VUVColumnSort& sort) override;
    short MenuSortColumn(short id) override;
    // The menu opens where the title was held.
    Point ColumnMenuPlace(CPPane&, short, Point where) override { return where; }
    // The amount in another currency offers the group's currencies, the shown one checked.
    bool OffersCurrencies() override { return true; }
    uint32_t CheckedCurrency() override;
    void CurrencyChosen(uint32_t code) override;

private:
    void NameDeviseColumn();

    VUVDetail& mDetail;
};

class VUVDetailListView : public CPListWithHeaderView {
public:
    VUVDetailListView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                      long width, long height, long resizing, CPListHeader* header);
    ~VUVDetailListView() override;

    CPListHeader* GetHeader() override;
    std::string GetAccessibleName() override;
    // Follows the detail: the line count, then a redraw. The balances follow the
    // window's messages; InvalidateSoldes drops them from a line on.
    void Reload();
    void InvalidateSoldes(int32_t from) { mSoldes.Invalidate(from); }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void SelectionChanged() override;
    void BeforeDrawingLine(short line) override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    // On screen the note, enclosure and status cells of operation and split lines show
    // pictures; printed, and for other lines, their texts.
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    bool ClickInLineItem(short row, short columnId, Point where, bool doubleClick, short modifiers) override;
    // The context menu of the lines: copy, export, edit and show the line.
    void LongClickInLine(short line, Point where) override;
    // That menu's commands, 0 for its separator, each with the window's state.
    std::vector<uint32_t> LineMenuCommands();
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    // Over the note column of a line with a note, the note (at most 255 characters)
    // for the line's rectangle; elsewhere the list's help.
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    // Selected lines dragged out carry their text, tab-separated as copied: in the drag
    // records and on the desktop's pasteboard.
    using CPListWithHeaderView::FillDragData;
    void FillDragData(CPDragRef drag, short item, const std::vector<short>& lines) override;
    bool CanDragLinesOut() override { return mDetail.GetNbOfItems() > 0; }
    bool WriteDraggedLines(const std::vector<short>& lines, PlatformPasteboard& pasteboard) override;
    // The lines (from 0) as the copy command writes them: Mac Roman, tabs, CR.
    std::string LinesText(const std::vector<short>& lines);

    double GetLineSolde(int32_t line) { return mSoldes.GetLineSolde(line); }
    // The cached line's amounts (after BeforeDrawingLine).
    double GetCachedAmount() const { return mAmount; }

private:
    void Libelle(unsigned char* text);
    void Amount(double amount, unsigned char* text);
    // The amount columns of the line (recordAmount: the operation's or split line's own,
    // for a record's line); false for another column.
    bool AmountText(short line, short columnId, double recordAmount, bool record, unsigned char* text);

    VUVDetail& mDetail;
    VUVDetailSoldes mSoldes;
    // The line being drawn or copied.
    short mLine = 0;
    DetailItem mItem;
    bool mHasItem = false;
    double mAmount = 0, mTva = 0, mNet = 0;
    bool mRecette = false;
    short mDecimals = 2;
    short mTitresDecimals = 4;
    bool mThousands = true;
};

class VUVDetailTotauxView : public VUVSlidingPanels, public CPListener {
public:
    VUVDetailTotauxView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~VUVDetailTotauxView() override;

    short GetNbOfPanels() override { return 3; }
    VUV_SLIDING_PANELS_OVERRIDES;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // "Totaux du détail", read as the boxes of the panel in view.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    static short TotauxModeToPanel(ListTotauxViewMode mode) { return short(mode + 1); }
    static ListTotauxViewMode PanelToTotauxMode(short panel) { return ListTotauxViewMode(panel - 1); }
    static short GetNbOfValues(short panel) { return panel == 1 ? 4 : 3; }
    // A value of a panel: its amount, its label (item of list 375) and colour index.
    void GetPanelValues(short panel, short value, double* amount, short* label, short* color);
    // The value of the panel under a point of the frame; 0 for none.
    short ValueAt(short panel, const Rect& frame, Point where);
    // The chosen item of the totals menu: a panel, or hiding the bar.
    void HandleMenuChoice(short item);

private:
    void DrawTotalText(CPGraphicEnv* env, Rect& cell, short label, double amount, short color);

    VUVDetail& mDetail;
};

// A band of column titles of its own over the list, which the window lays out and
// prints when it has one: the note and enclosure titles are their icons (10016,
// 10018), the debit and credit titles carry the amount's sort mark, and the titles
// are black in the list's font at its size, 12 points at most.
class VUVDetailListHeaderView : public VUVColumnHeaderView {
public:
    VUVDetailListHeaderView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                            long width, long height, long resizing);
    ~VUVDetailListHeaderView() override;

    CPListView* GetListView() override;

protected:
    short GetTitleFont() override;
    short GetTitleSize() override;

private:
    VUVDetail& mDetail;
};

// A strip of window header above the totals, laid out with the window's views.
class VUVDetailTopView : public CPWindowHeaderView {
public:
    VUVDetailTopView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                     long width, long height, long resizing);
    ~VUVDetailTopView() override;
    // "En-tête du détail", read as what the window lists.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    VUVDetail& mDetail;
};

// The bar under the list: the number of lines, of selected lines and their totals.
class VUVDetailBottomView : public CPPlacardView, public CPListener {
public:
    VUVDetailBottomView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~VUVDetailBottomView() override;

    void DrawContents(CPGraphicEnv* env, Rect frame, Rect update) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    // "Lignes du détail", read as the bar's text.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The bar's text with its numbers in place.
    std::string GetText();

private:
    VUVDetail& mDetail;
};

// The corner button over the list's scroller: the columns to show, the list's font and
// size, and the group's saved column layouts.
class VUVDetailDisplayView : public VUVColumnDisplayView {
public:
    VUVDetailDisplayView(VUVDetail& detail, VUVDetailListView& list, CPWindow* window, CPPane* parent, uint32_t id,
                         Rect frame, long resizing);
    ~VUVDetailDisplayView() override;

protected:
    VUVColumnHeader* GetColumnHeader() override;
    short GetTextFont() override;
    short GetTextSize() override;
    void SetTextFont(const unsigned char* name) override;
    void SetTextSize(short size) override;
    CPResourceSet* GetGlobalColumns() override;
    bool GetLayoutName(unsigned char* name) override;
    // The chosen layout is every detail window's.
    void LayoutChosen() override;

private:
    VUVDetail& mDetail;
};
