// The group's accounts window: every account of the group with its balances, grouped
// under banded rows by the chosen sort order (one group, type, currency, owner or bank)
// and closed by the "Solde global" line, with ticks for the modules each account counts
// in. The lines hold only a label and an entry id; their figures are worked out when a
// line is drawn or copied, from the open account or from what the group keeps of it.
#pragma once

#include "core/CPBroadcastArray.h"
#include "mainwindow/VUVColumnHeader.h"
#include "mainwindow/VUVUserModule.h"
#include "records/MontantSet.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"

#include <memory>
#include <string>
#include <vector>

class CPControl;
class CPMenu;
class CPTextFontsMenu;
class CPTextSizesMenu;
class VUVUserComptesDisplayView;
class VUVUserComptesListView;

// The group's command that shows the window, and the window's own commands.
enum : uint32_t {
    kVUVUserComptesShowCommand = 2028,
    kVUVUserComptesCopyCommand = 13,
    kVUVUserComptesEditCommand = 2001,
    kVUVUserComptesShowOriginalCommand = 2003,
    kVUVUserComptesOpenCommand = 2005,
    kVUVUserComptesCloseCommand = 2006,
    kVUVUserComptesRemoveCommand = 2007,
    kVUVUserComptesSortCommand = 2200, // 2200 to 2204: sort orders 0 to 4
    kVUVUserComptesRepairCommand = 3032,
    kVUVUserComptesImportCommand = 500,
    kVUVUserComptesExportCommand = 501,
    kVUVUserComptesSendSoldesCommand = 2025,
    kVUVUserComptesPimbrelCommand = 2031,
    // The strip of the main window's accounts display.
    kVUVUserComptesAddExistingCommand = 2000,
    kVUVUserComptesClassementCommand = 3022,
    kVUVUserComptesActionsCommand = 3023,
    kVUVUserComptesDeviseCommand = 9200,
};
// The menus of the strip's pull-downs: the sort orders, the actions on the selected account.
enum : short { kVUVUserComptesClassementMenu = 74, kVUVUserComptesActionsMenu = 75 };
enum : short {
    kVUVUserComptesModuleID = 1014,
    kVUVUserComptesStrings = 428,
    kVUVUserComptesTitleIndex = 40,
    kVUVUserComptesGlobalIndex = 41,
    kVUVUserComptesListNameIndex = 42,
    kVUVUserComptesLockedIndex = 43,
    kVUVUserComptesTickedIndex = 44,
    kVUVUserComptesUntickedIndex = 45,
    kVUVUserComptesRemoveIndex = 46,
    kVUVUserComptesRemoveFacturesIndex = 47,
    kVUVUserComptesHeaderRecord = 10000,
    kVUVUserComptesMenuID = 9040,
    kVUVUserComptesImportTitleIndex = 48,
    kVUVUserComptesQIFIndex = 49,
    kVUVUserComptesQIFFolderIndex = 50,
    kVUVUserComptesNotImportedIndex = 51,
    kVUVUserComptesExportedIndex = 52,
    kVUVUserComptesXMDComptesIndex = 53,
    kVUVUserComptesXMDOlderIndex = 54,
    kVUVUserComptesImportedIndex = 55,
    kVUVUserComptesImportFailedIndex = 56,
    kVUVUserComptesPhoneExportedIndex = 120,
    kVUVUserComptesColumnsNameIndex = 57,
    kVUVUserComptesAddTitleIndex = 61,
};
// The line menu's items.
enum : short { kVUVUserComptesMenuTexts = 270, kVUVUserComptesMenuOpen = 17, kVUVUserComptesMenuClose = 18,
               kVUVUserComptesMenuRepair = 20 };

// Columns.
enum : short {
    kVUVComptesColName = 1,
    kVUVComptesColDevise = 2,
    kVUVComptesColHistorique = 3,
    kVUVComptesColPointe = 4,
    kVUVComptesColEngage = 5,
    kVUVComptesColPrevu = 6,
    kVUVComptesColSolde = 7, // kept hidden
    kVUVComptesColEncours = 16,
    kVUVComptesColLockDate = 17,
    kVUVComptesColFile = 18,
    kVUVComptesColInternet = 19,
};

// One line: an account (its entry id), or a group row or the global line (id 0).
struct VUVUserComptesItem {
    Str255 label = {};
    int16_t compteID = 0;
};
static_assert(sizeof(VUVUserComptesItem) == 258);

// What a line shows, in the window's currency. Balances are cumulated: reconciled,
// committed + reconciled, forecast (all statuses).
struct VUVUserComptesValues {
    bool account = false;
    bool locked = false;
    Str255 name = {};
    UserCompte entry;
    uint32_t devise = 0;
    CPDate historique = 0;
    MontantSet soldes;
    double encours = 0;
    double internet = 0;
    std::string file;
};

// Where a printed page puts its bands: the header and footer, and the list between them.
struct VUVUserComptesPrintInfos {
    Rect header{};
    Rect footer{};
    Rect list{};
};

// The module kind a tick column stands for; 0 for the other columns.
ModuleGlobal VUVUserComptesColumnKind(short column);

class VUVUserComptesHeader : public CPListHeader {
public:
    explicit VUVUserComptesHeader(VUVUserPreferences& group);
    ~VUVUserComptesHeader() override; // writes the columns back
    // Declares the window's columns over what was stored: a short or odd stored header
    // keeps what it can; column 7 stays hidden.
    void CheckColumns() override;
    bool GetSortColumn(short*, bool*, short*, bool*) override { return false; }
    void SetSortColumn(short, bool, short, bool) override {}

private:
    VUVUserPreferences& mGroup;
};

class VUVUserComptes : public VUVUserModule {
public:
    VUVUserComptes(VUVUserPreferences& group, bool registered);
    ~VUVUserComptes() override;

    // window null: a window of its own with the list in it.
    void IUserComptes(CPWindow* window);
    // "Comptes du groupe <name>".
    void GetTitle(unsigned char* title);
    virtual void SetSortOrder(short order);
    short GetSortOrder() const { return mPrefs.sortOrder; }
    short GetTextFont() const { return mTextFont; }
    short GetTextSize() const { return mTextSize; }
    // Kept by the column header with the columns; lines are the size + 5 high.
    void SetTextSize(short size);
    void SetTextFont(short font);
    void SetTextFont(const unsigned char* name);

    CPBroadcastArray& GetItems() { return mItems; }
    VUVUserComptesHeader& GetHeader() { return *mHeader; }
    VUVUserComptesListView* GetListView() const { return mList; }
    void SetListView(VUVUserComptesListView* list) { mList = list; }
    VUVUserComptesDisplayView* GetDisplayView() const { return mDisplay; }
    void SetDisplayView(VUVUserComptesDisplayView* display) { mDisplay = display; }
    void Reload();
    // The figures of line n (from 1).
    void Prepare(uint32_t line, VUVUserComptesValues& values);
    // The text of one cell of a prepared line.
    void CellText(const VUVUserComptesItem& item, const VUVUserComptesValues& values, short column,
                  unsigned char* text);

    // The controls of a strip that shows the list's currency, sort order and actions;
    // none in a window of its own.
    virtual CPControl* GetDeviseMenuControl() { return nullptr; }
    virtual CPControl* GetClassementMenuControl() { return nullptr; }
    virtual CPControl* GetActionsMenuControl() { return nullptr; }
    // The sort pull-down ticks the order shown.
    void UpdateClassementPopUp(short order);

    // Actions on the selected lines. Opening: the first selected account, or with repair
    // every selected one (a group row's accounts) repaired.
    virtual void DoUserOpenComptes(bool repair);
    void DoUserCloseComptes();
    void DoUserRemoveComptes(bool withoutQuestion);
    // The entry dialog for each selected account; an open account is checked again
    // against the group when its entry was validated.
    void DoUserEditComptes();
    // Each selected account's file shown in its folder (a lost file is asked for).
    void DoUserShowOriginal();
    void DoUserCopy();
    bool HasCompteSelected();
    // Asks for a file and imports it by its kind: a group exchange file, a 2035 export,
    // QIF files as new accounts, a tab-separated text file.
    void DoUserImport();
    void ImportFile(const FSSpec& file);
    // By the modifiers held: the XML exchange file (option and shift), the tagged
    // exchange file (option), else the selected lines as tab-separated text.
    void DoUserExport(uint16_t modifiers);
    // With the option key the balances go at once with the stored settings; a new card's
    // or to-do's identifier is then kept. Otherwise the send-balances assistant.
    // false when the sending failed or no assistant could be shown.
    bool DoUserSendSoldes(uint16_t modifiers);
    // Downloads the online shop's orders with the group's settings, stored back after.
    bool DoUserPimbrel();
    // Asks for account files and adds them to the group.
    void DoUserAddExisting();
    // Adds account files to the group; false when none was one.
    bool AddCompteFiles(const std::vector<FSSpec>& files);

    // Printing: the page less a point each side, the default bands, the list between.
    void UpdatePrintInfos(Rect page, VUVUserComptesPrintInfos& infos);
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    // The list draws for the page while the job runs.
    void PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) override;
    void PrintingDone(CPPrintDoc& doc) override;

    uint32_t GetModuleType() override { return CPFourCC("eGrp"); }
    void SetDeviseCode(uint32_t code) override;
    void Reset() override;
    void Preload() override;
    void PreloadCompte(VUVUserCompteServices& compte) override;
    void CompteOpened(VUVUserCompteServices& compte) override;
    void CompteClosed(VUVUserCompteServices& compte) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    short GetModuleMenuID() override { return kVUVUserComptesMenuID; }

private:
    void CompteValues(short id, VUVUserComptesValues& values, const unsigned char* typed);
    std::vector<short> SelectedLines();
    // The account ids of the selected lines, in order: taken before an action that reloads
    // the lines.
    std::vector<short> SelectedCompteIds();

    bool mRegistered;
    VUVUserComptesPrefs mPrefs;
    short mTextSize = 12;
    CPBroadcastArray mItems;
    std::unique_ptr<VUVUserComptesHeader> mHeader;
    short mTextFont = 0;
    VUVUserComptesListView* mList = nullptr;
    VUVUserComptesDisplayView* mDisplay = nullptr;
    bool mOwnList = false;
};

class VUVUserComptesListView : public CPListWithHeaderView {
public:
    VUVUserComptesListView(VUVUserComptes& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing);
    ~VUVUserComptesListView() override;

    CPListHeader* GetHeader() override { return &mModule.GetHeader(); }
    void BeforeDrawingLine(short line) override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    void GetAccessibleLineString(short line, short columnId, unsigned char* text) override;
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    bool ClickInLineItem(short row, short columnId, Point where, bool doubleClick, short modifiers) override;
    void LineToTabCrStream(short line, CPTabCrStream& stream) override;
    bool CanMoveSelection() override { return mModule.GetSortOrder() == 0; }
    void MoveLine(short from, short to) override;
    bool HandleKeyDown(unsigned char key, short modifiers) override;
    std::string GetAccessibleName() override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The line's menu (a right click, Shift-F10 or the Menu key): open or close, repair,
    // the removal; a group row or the global line only opens.
    void LongClickInLine(short row, Point where) override;
    // Builds the menu of a line (from 1); commands gets each item's command, 0 for a separator.
    void BuildLineMenu(CPMenu& menu, short line, std::vector<uint32_t>& commands);

    // Dragged lines carry, as text, the names of their accounts' files (a row its
    // label); lines dropped on the trash leave the group without a question; account
    // files dropped on the list join the group.
    void FillDragData(CPDragRef drag, short item, short row) override;
    bool CanDragLinesOut() override { return true; }
    bool WriteDraggedLines(const std::vector<short>& rows, PlatformPasteboard& pasteboard) override;
    void SelectionDraggedToTrash() override;
    bool AcceptDrop(CPDragRef drag, short item) override;
    bool Drop(CPDragRef drag, short item, bool fromPane, bool fromWindow, bool copy) override;
    bool AcceptsForeignDrag(PlatformDragSession& session) override;
    bool ForeignDrop(PlatformDragSession& session) override;
    // The text a dragged line (from 1) carries; empty, after a beep, for an account whose
    // file cannot be found.
    std::string DraggedText(short line);

    // A double click on line n (from 1) in that column, as the list hands it over.
    void DoubleClick(short line, short columnId);
    const VUVUserComptesValues& Prepared() const { return mValues; }

private:
    void PrepareLine(short line);

    VUVUserComptes& mModule;
    short mPrepared = 0;
    VUVUserComptesItem mItem;
    VUVUserComptesValues mValues;
};

// The corner button over the list's scroller: the columns to show, the list's font and
// size, and the group's saved column layouts. Space or Return opens it too.
class VUVUserComptesDisplayView : public CPListWithHeaderDisplayView {
public:
    VUVUserComptesDisplayView(VUVUserComptes& module, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                              long resizing);
    ~VUVUserComptesDisplayView() override;

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // Builds the menu; columns gets the column id of each column item.
    void BuildMenu(CPMenu& menu, std::vector<short>& columns);
    // Runs choice k of the menu (the columns, then the separator and the two text
    // menus, then the layout items; menuId and item: the sub-menu's choice).
    void HandleChoice(short k, short menuId, short item, const std::vector<short>& columns);
    // Opens the menu under the button.
    void ShowMenu();

private:
    VUVUserComptes& mModule;
    VUVTextMenus mTextMenus;
};

// Shows the group's accounts window, in its own window when none is shown yet.
VUVModule* VUVShowUserComptes(VUVUserPreferences& group);
