// The register's lines on screen: each column's text of an operation, a split line,
// a remainder or a group header, their colours and styles, the note, enclosure and
// status pictures, the running balance, the clicks and arrow keys that open and close
// operations and groups, the help tag of a note, and the selection kept as line
// items across a new order.
//
// The kit's list panes count lines in 16 bits; the register counts them in 32 (a
// register passes 32,767 lines long before its account passes that many operations).
// The line count, the selection and the scroll position go to the platform table
// directly, and a line the kit hands over is widened from the row the table is at.
#pragma once

#include "mainwindow/VUVLineTexts.h"
#include "records/Operation.h"
#include "records/VUVCompteListGroupPref.h"
#include "register/VUVCompteList.h"
#include "ui/CPListView.h"

#include <string>
#include <vector>

class VUVCompte;
class VUVCompteList;
class VUVCompteListHeader;
class VUVCompteListHeaderView;

// Group header lines draw in this grey-blue whatever the colour mode.
constexpr RGBColor kGroupTextColor{0x5000, 0x5D00, 0x6D00};

class VUVCompteListView : public CPListWithHeaderView, public VUVCompteList::LineSelection {
public:
    VUVCompteListView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                      long left, long top, long width, long height, long resizing, VUVCompteListHeader* header);
    ~VUVCompteListView() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    CPListHeader* GetHeader() override;
    VUVCompteListHeaderView* GetHeaderView();

    // ---- lines in 32 bits
    uint32_t GetLineCount();
    // The table's rows follow the register's lines (the kit's count is 16-bit).
    void SyncLineCount();
    void SelectOneLine32(uint32_t line);
    // The selected lines, from 1, top to bottom.
    std::vector<uint32_t> GetSelectedLines() override;
    // The register's view of the selection (it registers itself at construction). The
    // kit's SelectOneLine(short), counted from 0, stays hidden: a short line would go
    // there, one line off and without the scroll, and SelectOneLine(1) would be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    void SelectOneLine(uint32_t line) override;
#pragma GCC diagnostic pop
    void SelectNone() override;
    void CursorChanged() override;
    void BecomeTarget() override;
    void ScrollToLine(uint32_t line);
    uint32_t GetFirstVisibleLine32();
    uint32_t GetLastVisibleLine32();

    // ---- reading a line (from 1)
    bool GetLineType(uint32_t line, ListDataType* type);
    // The line's item and the records behind it; a group's totals when both are given.
    bool GetLineData(uint32_t line, ListDataItem* item, Operation* op, int32_t* opRef, SousOperation* sousOp,
                     int32_t* sousOpRef, bool* extended, double* debits, double* credits);
    // Operation: its amount; split: its own; remainder: what the splits leave; group:
    // credits less debits.
    bool GetLineMontant(uint32_t line, double* amount);
    // The balance after the line, walking in the first key's direction from the
    // carried-forward balance (0 when only part of the account is shown); true only
    // for operation lines. Running sums are kept until the lines or amounts change.
    bool GetLineSolde(uint32_t line, double* balance);
    // The cache of the line to draw, then its cell texts.
    void ReadLine(uint32_t line);
    void LineString(uint32_t line, short columnId, unsigned char* text);

    // ---- the kit's hooks (16-bit lines widened)
    void BeforeDrawingLine(short line) override;
    void DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    void GetAccessibleLineString(short line, short columnId, unsigned char* text) override;
    // "Opérations du compte Courant", following the account's name.
    std::string GetAccessibleName() override;
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    bool ClickInLine(short line, Point where, bool doubleClick, short modifiers) override;
    bool ClickInLineItem(short line, short columnId, Point where, bool doubleClick, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    bool UpdateCursor(Point where, Rect* valid) override;
    void SelectionChanged() override;

    // A click in a cell of a 32-bit line: groups select their lines or open and close,
    // operations open and close their splits, double clicks edit, reconcile or settle.
    bool ClickInLineItem32(uint32_t line, short columnId, bool doubleClick, short modifiers);
    // The items of the selected lines, top to bottom; the lines of the items still
    // shown, selected alone.
    using UserSelection = CPArray_T<ListDataItem>;
    void GetUserSelection(CPArray_T<ListDataItem>& items);
    void SetUserSelection(const CPArray_T<ListDataItem>& items);

    // ---- the contextual menu and drags (VUVCompteListViewDrags.cpp)
    // The selected lines' menu (right click or Control-click), only while the pane is active.
    void LongClickInLine(short line, Point where) override;
    // Exactly one selected line, a split line: the one line that moves within the register.
    bool CanMoveSelection() override;
    // The split of line from (rows from 0) goes to the operation of the line at to, or
    // at to + 1 when moving down, as one undoable action.
    void MoveLine(short from, short to) override;
    // The same in 32-bit lines (from 1).
    void MoveLine32(uint32_t from, uint32_t to);
    // The table dropped the moving line before row target.
    void SelectionMoved(const std::vector<short>& lines, short target) override;
    // The flavours of a drag of the selected lines: 'TEXT', the operations with their
    // splits in the account's export layout; 'ssOp', the split items, only when every
    // line is a split line. The lines given count in 16 bits: the selection is read.
    using CPListWithHeaderView::FillDragData;
    void FillDragData(CPDragRef drag, short item, const std::vector<short>& lines) override;
    void DragFlavours(const std::vector<uint32_t>& lines, std::string* text, std::string* splits);
    void SelectionDraggedToTrash() override;
    // From this view only its split line; from elsewhere text, or a file of type
    // 'TEXT' or 'CPT3' (an untyped file named ".txt" or ".qif" reads as text).
    bool AcceptDrop(CPDragRef drag, short item) override;
    bool Drop(CPDragRef drag, short item, bool fromPane, bool fromWindow, bool copy) override;
    // The same through the platform table's drags.
    bool CanDragLinesOut() override { return true; }
    bool WriteDraggedLines(const std::vector<short>& lines, PlatformPasteboard& pasteboard) override;
    bool AcceptsForeignDrag(PlatformDragSession& session) override;
    bool ForeignDrop(PlatformDragSession& session) override;

    // ---- printing (VUVCompteListPrint.cpp): while a page is given, printing draws
    // that page's lines at its line height; null gives the screen's drawing back.
    void SetPageInfos(const ListPageInfos* page);
    void DrawContents(CPGraphicEnv* env, Rect r) override;

private:
    // The 32-bit line the kit means by a 16-bit one: the table's current row when it
    // agrees, else the line as given.
    uint32_t Wide(short line) const;
    void InvalidateSoldes();
    void ComputeSoldes();
    RGBColor LineColour();
    // The cell texts of the line read, by kind of column. The line as every list of
    // operations reads it, for the columns they write alike.
    VUVOperationLine Line() const;
    void Money(double value, unsigned char* text) const;
    // A group header's: its title, its total, debits and credits.
    void GroupLineString(short columnId, unsigned char* text);
    // The amounts of an operation, a split line or a remainder (the VAT percentage of a
    // remainder with them); false for another column.
    bool AmountText(short columnId, unsigned char* text);
    // The columns the register writes its own way: the note and enclosure marks of a
    // split line too, a remainder's label, the VAT rate of an operation without split
    // lines; false for another column.
    bool OwnColumnText(short columnId, unsigned char* text);

    VUVCompte& mCompte;
    VUVCompteList& mList;
    // The line being drawn.
    uint32_t mLine = 0;
    ListDataItem mItem;
    Operation mOperation;
    SousOperation mSousOperation;
    bool mExtended = false;
    double mDebits = 0, mCredits = 0;
    short mDecimals = 2;
    short mTitresDecimals = 4;
    bool mThousands = true;
    // Running balance after each line (index line - 1), empty when stale.
    std::vector<double> mSoldes;
    bool mSoldesValid = false;
    // The page being printed, and the 32-bit line it is drawing (0 when none).
    const ListPageInfos* mPageInfos = nullptr;
    uint32_t mPrintLine = 0;
};
