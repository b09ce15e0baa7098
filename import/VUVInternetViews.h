// The window of the bank-reconciliation module: a strip of two panels comparing the
// account with the bank (the reconciled balance against the bank's, or the card lines'
// total, or a deferred debit against what was ticked off), the list of the downloaded
// lines above the account's operations, and a bar totalling what is selected in both
// lists, with the account's cards in a pop-up beside it. The lists follow the module's
// selections and hand the user's back to it; Return in either list reconciles the
// selected line with the selected operation, Backspace deletes the line; a right click
// or Shift-F10 offers the module's commands; the button at each list's corner chooses
// its columns, font and size; a statement file dropped on the lines is loaded.
#pragma once

#include "core/CPBroadcaster.h"
#include "mainwindow/VUVSlidingPanels.h"
#include "mainwindow/VUVStandardList.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPSimplePanes.h"

#include <memory>
#include <string>
#include <vector>

class CPPopUpButton;
class CPPullDownButton;
class CPResourceSet;
class VUVCompte;
class VUVCompteTel;
struct FSSpec;

// The titles and texts of these views (list 442).
enum : short {
    kVUVInternetStrings = 442,
    kVUVInternetNotShown = 3,
    kVUVInternetBottomText = 11,
    kVUVInternetMemoSeparator = 10,
    // Help: the operations' list, the downloaded lines' list, then each of their
    // columns at its id past kVUVInternetDataColumnHelp.
    kVUVInternetOpListHelp = 28,
    kVUVInternetDataListHelp = 29,
    kVUVInternetDataColumnHelp = 29,
};

// A line of a panel: its value, whether it shows, its caption (list 375) and its
// colour number in the group's table.
struct VUVInternetPanelValue {
    double value = 0;
    bool shown = true;
    short caption = 0;
    short colour = 0;
};

class VUVInternetSoldesView : public VUVSlidingPanels, public CPListener {
public:
    VUVInternetSoldesView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window, CPPane* parent, uint32_t id,
                          long left, long top, long width, long height, long resizing);
    ~VUVInternetSoldesView() override;

    short GetNbOfPanels() override { return 2; }
    // The current panel is the card panel while the module shows a card view. A double
    // click on the first panel: the account's balance opens its detail, the bank's is
    // asked again, the difference beeps. No panel has help.
    VUV_SLIDING_PANELS_OVERRIDES;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // Panel 1: account, bank, difference; panel 2: the card lines' total. Line 3 is
    // always line 1 less line 2.
    virtual VUVInternetPanelValue GetPanelValues(short panel, short line);
    // What a double click on a line of the first panel does: 1 detail, 2 bank balance
    // asked, 3 beep; 0 nothing.
    static short DoubleClickAction(short panel, short line) { return panel == 1 && line >= 1 && line <= 3 ? line : 0; }
    virtual void OpenDetail();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVCompte& mCompte;
    VUVCompteTel& mModule;
};

// The amounts selected in the two lists: the downloaded lines' and the operations'.
struct VUVInternetSelectionTotals {
    bool any = false;
    double lines = 0;
    double operations = 0;
};
VUVInternetSelectionTotals VUVGetInternetSelectionTotals(VUVCompteTel& module);

class VUVInternetBottomView : public CPPlacardView, public CPListener {
public:
    VUVInternetBottomView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window, CPPane* parent, uint32_t id,
                          long left, long top, long width, long height, long resizing);
    ~VUVInternetBottomView() override;

    bool ClickInside(CPGraphicEnv*, Point, short, short, short) override { return false; }
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect update) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The bar's text (Mac Roman); empty when nothing is selected.
    std::string GetText();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVCompte& mCompte;
    VUVCompteTel& mModule;
};

// The columns of the downloaded lines.
enum : short {
    kVUVDataColumnDate = 1, kVUVDataColumnNumero = 2, kVUVDataColumnLibelle = 3, kVUVDataColumnMontant = 4,
    kVUVDataColumnDebit = 5, kVUVDataColumnCredit = 6, kVUVDataColumnStrip = 7,
};
// The stored layouts in the account's preferences.
enum : short { kVUVInternetDataLayout = 10003, kVUVInternetOpLayout = 10002 };

// A header whose signed amount column goes against a debit and credit pair: the pair
// shows exactly when the amount is hidden, and both halves keep one width.
class VUVInternetHeader : public CPListHeader {
public:
    VUVInternetHeader(short montant, short debit, short credit) : mMontant(montant), mDebit(debit), mCredit(credit) {}
    // Shows or hides a column as the corner menu asks: the amount against the pair.
    void ShowColumnAs(short id, bool visible);
    void ResizeColumn(short index, short width) override;

protected:
    void ApplyAmountExclusion();
    short mMontant, mDebit, mCredit;
};

class VUVInternetDataHeader : public VUVInternetHeader {
public:
    VUVInternetDataHeader() : VUVInternetHeader(kVUVDataColumnMontant, kVUVDataColumnDebit, kVUVDataColumnCredit) {}
    void CheckColumns() override;
    // The two sort keys live in the module: a column clicked sorts its lines.
    void SetModule(VUVCompteTel* module) { mModule = module; }
    bool GetSortColumn(short* primary, bool* primaryAscending, short* secondary, bool* secondaryAscending) override;
    void SetSortColumn(short primary, bool primaryAscending, short secondary, bool secondaryAscending) override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;

private:
    VUVCompteTel* mModule = nullptr;
};

// The operations' columns: the standard list's, the wording taking the free width,
// every column a fresh layout shows whatever the screen, and the split mark kept in
// the layout but never shown.
class VUVInternetOpHeader : public VUVStdListHeader {
public:
    explicit VUVInternetOpHeader(VUVStdListOwner& owner);
    void CheckColumns() override;
};

// What both lists do alike: the module's commands for the lines (0: a separator) as
// the contextual menu offers them (those the module knows, enabled and checked as it
// says, a separator never first, last or doubled), the menu run at the mouse or under
// the line, a column layout kept in the account's preferences.
std::vector<uint32_t> VUVInternetMenuCommands(VUVCompteTel& module, const std::vector<uint32_t>& wanted);
void VUVRunInternetMenu(CPListView& list, VUVCompteTel& module, const std::vector<uint32_t>& commands);
bool VUVLoadInternetLayout(CPListHeader& header, VUVCompte& compte, short layout);
void VUVSaveInternetLayout(CPListHeader& header, VUVCompte& compte, short layout);

// The list of the downloaded lines.
class VUVInternetListView : public CPListWithHeaderView {
public:
    VUVInternetListView(VUVCompte& compte, VUVCompteTel& module, std::unique_ptr<VUVInternetHeader> header,
                        short layout, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                        long height, long resizing);
    ~VUVInternetListView() override;

    CPListHeader* GetHeader() override { return mHeader.get(); }
    VUVInternetHeader& Header() { return *mHeader; }
    // Return reconciles, Backspace deletes the line; the rest moves in the list.
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    // Scrolling to the selection, beside the protected ShowSelection(rows) that selects.
    using CPListWithHeaderView::ShowSelection;
    virtual std::vector<uint32_t> LineMenuCommands() = 0;
    std::vector<uint32_t> ContextMenuCommands() { return VUVInternetMenuCommands(mModule, LineMenuCommands()); }
    // Right click, control-click, Shift-F10 or the Menu key: the module's commands.
    void LongClickInLine(short line, Point where) override;
    // The font and size of the lines.
    virtual short GetTextFont() = 0;
    virtual short GetTextSize() = 0;
    virtual void SetTextFont(short font) = 0;
    virtual void SetTextSize(short size) = 0;
    // The saved column layouts the corner menu offers (either may be null).
    virtual CPResourceSet* GetGlobalColumns() { return nullptr; }
    virtual CPResourceSet* GetLocalColumns() { return nullptr; }
    VUVCompteTel& GetModule() { return mModule; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The line count and the selection as the module has them.
    virtual void Reload() = 0;

protected:
    void FormatMontant(double montant, unsigned char* text);
    // Selects the module's rows without telling it back.
    void ShowSelection(const std::vector<uint32_t>& rows);
    std::vector<uint32_t> UserSelection();

    VUVCompte& mCompte;
    VUVCompteTel& mModule;
    std::unique_ptr<VUVInternetHeader> mHeader;
    short mLayout;
    bool mFollowing = false;
};

class VUVInternetDataListView : public VUVInternetListView {
public:
    VUVInternetDataListView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing);

    void Reload() override;
    void SelectionChanged() override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    // A double click selects the operation or operations the line matches, or makes
    // an operation from the line when none does.
    bool ClickInLineItem(short row, short columnId, Point where, bool doubleClick, short modifiers) override;
    // The list's help over its frame.
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    std::string GetAccessibleName() override;
    std::vector<uint32_t> LineMenuCommands() override;
    short GetTextFont() override;
    short GetTextSize() override;
    void SetTextFont(short font) override;
    void SetTextSize(short size) override;
    // A statement file from the desktop: its lines loaded into the module.
    bool AcceptsForeignDrag(PlatformDragSession& session) override;
    bool ForeignDrop(PlatformDragSession& session) override;
    // Whether a file dropped now is taken: the program in front, a text file or a
    // file of no known type.
    static bool AcceptsDroppedFile(const FSSpec& file);
};

// The account's operations beside the lines: the standard list of operations over the
// module's, its selection the module's.
class VUVInternetOpListView : public VUVStdListView {
public:
    VUVInternetOpListView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window, CPPane* parent, uint32_t id,
                          long left, long top, long width, long height, long resizing);
    ~VUVInternetOpListView() override;

    VUVInternetOpHeader& Header();
    // The line count and the selection as the module has them.
    void Reload();
    void SelectionChanged() override;
    using VUVStdListView::GetLineData;
    bool GetLineData(short line, VUVStdListData* data) override;
    bool SearchDataLine(const VUVStdListData& data, short* line) override;
    // A double click: the note column opens the note, the enclosure column opens the
    // enclosure (shows it with Option), elsewhere the operation is edited.
    bool ClickInLineItem(short row, short columnId, Point where, bool doubleClick, short modifiers) override;
    static uint32_t DoubleClickCommand(short columnId, short modifiers);
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    std::vector<uint32_t> ContextMenuCommands();
    void LongClickInLine(short line, Point where) override;
    // Over the note mark of an operation with a note: the note's text over the line;
    // elsewhere the list's help over its frame.
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    std::string GetAccessibleName() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    std::vector<uint32_t> UserRows();

    VUVCompte& mCompte;
    VUVCompteTel& mModule;
    bool mFollowing = false;
};

// The button at the corner of the downloaded lines, above its scroller: the columns to
// show (the signed amount against debit and credit) and the font and size of the lines.
class VUVInternetDisplayView : public CPListWithHeaderDisplayView {
public:
    VUVInternetDisplayView(VUVInternetListView& list, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                           long resizing);
    ~VUVInternetDisplayView() override;

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point, unsigned char*, Rect*) override { return false; }
    // The menu; columns gets the column id of each column item.
    void BuildMenu(CPMenu& menu, std::vector<short>& columns);
    // Choice k of the menu (menuId and item: a sub-menu's choice).
    void HandleChoice(short k, short menuId, short item, const std::vector<short>& columns);

private:
    VUVInternetListView& mList;
    VUVTextMenus mTextMenus;
};

// The operations' corner: the standard list's chooser, without help.
class VUVInternetOpDisplayView : public VUVStdListDisplayView {
public:
    using VUVStdListDisplayView::VUVStdListDisplayView;
    bool GetHelp(Point, unsigned char*, Rect*) override { return false; }
};

// The module's views in its window, laid out to fill it; made once.
struct VUVInternetViews {
    VUVInternetSoldesView* soldes = nullptr;
    VUVInternetDataListView* data = nullptr;
    VUVInternetOpListView* operations = nullptr;
    VUVInternetBottomView* bottom = nullptr;
    VUVInternetDisplayView* dataCorner = nullptr;
    VUVInternetOpDisplayView* opCorner = nullptr;
    // The account's cards, the current one chosen; the operations' colours.
    CPPopUpButton* cartes = nullptr;
    CPPullDownButton* couleurs = nullptr;
};
VUVInternetViews VUVMakeInternetViews(VUVCompte& compte, VUVCompteTel& module, CPWindow& window);
// Takes the views out of their window and deletes them.
void VUVDisposeInternetViews(VUVInternetViews& views);
