// The standard list of operations: a sortable list of operations, split lines and
// split remainders of one or more accounts, with the register's columns, for modules
// other than the register. Its owner keeps the items, their sort keys, the saved
// column layouts and the currency name; a subclass of the list view reads the lines.
// The owner tells its panes of a new sort (1) or a new font or size (2) by 'STDL'.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "mainwindow/VUVColumnHeader.h"
#include "mainwindow/VUVLineTexts.h"
#include "records/Operation.h"
#include "records/RecordConventions.h"
#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"

#include <span>
#include <vector>

class CPResourceSet;
class VUVCompte;
class VUVStdListDisplayView;
class VUVStdListHeader;
class VUVStdListHeaderView;
class VUVStdListView;

constexpr uint32_t kVUVStdListMessage = CPFourCC("STDL");
enum : uint32_t { kVUVStdListSortChanged = 1, kVUVStdListTextChanged = 2 };

// Item kinds.
enum : uint8_t { kVUVStdListOperation = 1, kVUVStdListSousOperation = 2, kVUVStdListRemainder = 3 };

// Texts: column titles, column and pane help, the remainder line's label; menu 45 is
// the column header's menu.
enum : short {
    kVUVStdListTitleTexts = 362,
    kVUVStdListHelpTexts = 403,
    kVUVStdListLineTexts = 443,
    kVUVStdListMenuTexts = 275,
    kVUVStdListColumnMenu = 45,
};
enum : short { kVUVStdListDisplayHelp = 41, kVUVStdListRemainderLabel = 1, kVUVStdListFontsItem = 4, kVUVStdListSizesItem = 5 };

// The month column's width in a fresh layout: the longest month's name ("Septembre")
// whole in the lists' usual face, with a cell's margins.
constexpr short kVUVStdMonthColumnWidth = 84;

// Column ids.
enum : short {
    kVUVStdColDisclosure = 1,
    kVUVStdColDate = 2,
    kVUVStdColDatePointe = 3,
    kVUVStdColNote = 4,
    kVUVStdColPieceJointe = 5,
    kVUVStdColNoCheque = 6,
    kVUVStdColLibelle = 7,
    kVUVStdColCategorie = 8,
    kVUVStdColMode = 9,
    kVUVStdColMois = 10,
    kVUVStdColTauxTva = 11,
    kVUVStdColMontantTva = 12,
    kVUVStdColMontantHT = 13,
    kVUVStdColReleve = 14,
    kVUVStdColVirement = 15,
    kVUVStdColCreation = 16,
    kVUVStdColModification = 17,
    kVUVStdColQuantite = 18,
    kVUVStdColMontantDevise = 19,
    kVUVStdColMontant = 20,
    kVUVStdColDebit = 21,
    kVUVStdColCredit = 22,
    kVUVStdColStatus = 23,
    kVUVStdColTiers = 24,
    kVUVStdColAffaire = 25,
    kVUVStdColTitre = 26,
    kVUVStdColPourcentageTva = 29,
    kVUVStdColAffectation = 30,
    kVUVStdColNoPiece = 31,
    kVUVStdColMontantBis = 32,
};

// One line of the list: an operation, one split line of it, or the part of its
// amount its split lines leave.
struct VUVStdListData {
    uint8_t kind = 0;
    VUVCompte* compte = nullptr;
    int32_t operation = 0;      // the operation's number in its account
    int32_t sousOperation = 0;  // kind 2: the split line's number
    bool extended = false;      // kind 1: its split lines are shown
};

// The owner's two sort keys and their directions.
struct VUVStdListSortKeys {
    Classement first = 0;
    bool firstAscending = true;
    Classement second = 15;
    bool secondAscending = true;
};

class VUVStdListOwner : public CPBroadcaster {
public:
    VUVStdListOwner() = default;
    ~VUVStdListOwner() override = default;

    // 2: lines coloured by status.
    virtual short GetColorMode() { return 2; }
    virtual void GetClassement(Classement* first, bool* firstAscending, Classement* second,
                               bool* secondAscending) = 0;
    // Broadcasts 'STDL' 1: an owner sorts its items again first, then calls this.
    virtual void SetClassement(Classement first, bool firstAscending, Classement second, bool secondAscending);
    // The saved column layouts: the group's and the account's sets (may be null).
    virtual CPResourceSet* GetGlobalColumns() = 0;
    virtual CPResourceSet* GetLocalColumns() = 0;
    // The name of the currency the amounts are in.
    virtual void GetDeviseName(unsigned char* name) = 0;

    // The stored values; the flag is not used.
    short GetTextFont(bool = false) const { return mTextFont; }
    short GetTextSize(bool = false) const { return mTextSize; }
    // Each stores the value, gives it to the header and broadcasts 'STDL' 2; a new
    // size also sets the list's line height.
    void SetTextFont(short font);
    void SetTextFont(const unsigned char* name);
    void SetTextSize(short size);
    VUVStdListSortKeys GetSortKeys();

    // Equal items: same kind and account, and for operations and remainders the same
    // operation, for split lines the same split line; other kinds are never equal.
    static bool sEqualItems(const VUVStdListData& a, const VUVStdListData& b);
    // Negative when a goes first. Operations by the first key, then the second, each
    // in its direction, then by date and by record number; a split line or remainder
    // goes with its operation, after it (split lines in their order, the remainder
    // last). Unknown kinds sort by kind. Reads the operations from their accounts.
    static int32_t sCompareItems(const VUVStdListData& a, const VUVStdListData& b, const VUVStdListSortKeys& keys);
    // The same on operations already read.
    static int32_t sCompareItems(const VUVStdListData& a, const Operation& opA, const VUVStdListData& b,
                                 const Operation& opB, const VUVStdListSortKeys& keys);
    // Sorts an array of items (stable), reading each operation once; the array's
    // listeners are not told: the owner's 'STDL' 1 refreshes the list.
    static void sSortItems(CPArray& items, const VUVStdListSortKeys& keys);
    // Inserts an item at its place in a sorted array; answers its index (from 1).
    static uint32_t sInsertItem(CPArray& items, const VUVStdListData& item, const VUVStdListSortKeys& keys);

    VUVStdListHeader* GetHeader() const { return mHeader; }
    VUVStdListHeaderView* GetHeaderView() const { return mHeaderView; }
    VUVStdListDisplayView* GetDisplayView() const { return mDisplayView; }
    VUVStdListView* GetListView() const { return mListView; }
    // Each pane records itself at construction and clears its slot when destroyed.
    void SetHeader(VUVStdListHeader* header) { mHeader = header; }
    void SetHeaderView(VUVStdListHeaderView* view) { mHeaderView = view; }
    void SetDisplayView(VUVStdListDisplayView* view) { mDisplayView = view; }
    void SetListView(VUVStdListView* view) { mListView = view; }

private:
    VUVStdListHeader* mHeader = nullptr;
    VUVStdListHeaderView* mHeaderView = nullptr;
    VUVStdListDisplayView* mDisplayView = nullptr;
    VUVStdListView* mListView = nullptr;
    short mTextFont = 0;
    short mTextSize = 12;
};

class VUVStdListHeader : public VUVColumnHeader {
public:
    explicit VUVStdListHeader(VUVStdListOwner& owner);
    ~VUVStdListHeader() override;

    VUVStdListView* GetList() { return mOwner.GetListView(); }
    // Drops columns of unknown or repeated ids, declares the register's columns,
    // pairs the amount with debit and credit, names the currency, sets the pictures
    // and gives the owner the stored font and size.
    void CheckColumns() override;
    // Back to the default layout.
    void ClearColumns() override;
    // Debit and credit keep one width.
    void ResizeColumn(short index, short width) override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;
    // A title clicked: debit and credit sort as the amount.
    bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;

    static bool ColumnIdToClassement(short id, Classement* key);
    // 0 for a key no column sorts by.
    static short ClassementToColumnId(Classement key);

protected:
    // A list of its own columns (the same ids and sort keys, other widths or defaults).
    VUVStdListHeader(VUVStdListOwner& owner, std::span<const VUVColumnRow> columns);
    // The register's columns, in the order a fresh layout takes them.
    static std::span<const VUVColumnRow> RegisterColumns();
    VUVColumnSort GetColumnSort() override;
    short KeyColumn(Classement key) override { return ClassementToColumnId(key); }
    bool ColumnSortKey(short id, Classement* key) override { return ColumnIdToClassement(id, key); }
    void SortList(const VUVColumnSort& sort) override;

private:
    VUVStdListOwner& mOwner;
};

class VUVStdListHeaderView : public VUVColumnHeaderView {
public:
    VUVStdListHeaderView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                         long width, long height, long resizing);
    ~VUVStdListHeaderView() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    CPListView* GetListView() override;

protected:
    short GetTitleFont() override { return mOwner.GetTextFont(); }
    short GetTitleSize() override { return mOwner.GetTextSize(); }

private:
    VUVStdListOwner& mOwner;
};

class VUVStdListView : public CPListWithHeaderView {
public:
    VUVStdListView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                   long width, long height, long resizing, CPListHeader* header);
    ~VUVStdListView() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void BeforeDrawingLine(short line) override;
    // While printing, each line 2 points lower.
    void DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) override;
    CPListHeader* GetHeader() override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    // Marks read as words: the status by its name, the note and enclosure marks by
    // their column's title.
    void GetAccessibleLineString(short line, short columnId, unsigned char* text) override;
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    VUVStdListHeaderView* GetHeaderView() { return mOwner.GetHeaderView(); }
    void LineToTabCrStream(short line, CPTabCrStream& stream) override;
    // Copy: the selected lines' shown columns as tab-separated text.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The item of a line (from 1); false when there is none.
    virtual bool GetLineData(short line, VUVStdListData* data) = 0;
    // The line's item read from its account; false for an unknown kind, a missing
    // line or an operation that cannot be read.
    bool GetLineData(short line, uint8_t* kind, VUVCompte** compte, Operation* op, int32_t* opNumber,
                     SousOperation* sousOp, int32_t* sousOpNumber, bool* extended);
    // The line (from 1) that shows the item; false when none does.
    virtual bool SearchDataLine(const VUVStdListData& data, short* line) = 0;
    // The items of the selected lines, top to bottom.
    using UserSelection = CPArray_T<VUVStdListData>;
    virtual void GetUserSelection(CPArray_T<VUVStdListData>& items);
    // Selects the lines of the items still shown, and only them.
    virtual void SetUserSelection(CPArray_T<VUVStdListData>& items);

private:
    // Colour of the group's colour table (black without a group).
    static RGBColor GroupColor(short index);
    // The line being drawn, as the texts every list of operations shares read it.
    VUVOperationLine Line() const;

    VUVStdListOwner& mOwner;
    // The line being drawn.
    uint8_t mKind = 0;
    VUVCompte* mCompte = nullptr;
    Operation mOperation;
    int32_t mOperationNumber = 0;
    SousOperation mSousOperation;
    int32_t mSousOperationNumber = 0;
    bool mExtended = false;
    short mDecimals = 2;
    short mTitresDecimals = 4;
    bool mThousands = true;
    short mFont = 0;
    short mSize = 12;
};

// The corner button: the column chooser with the font and size menus and the saved
// layouts.
class VUVStdListDisplayView : public VUVColumnDisplayView {
public:
    VUVStdListDisplayView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                          long resizing = 12);
    ~VUVStdListDisplayView() override;

protected:
    VUVColumnHeader* GetColumnHeader() override;
    short GetTextFont() override { return mOwner.GetTextFont(); }
    short GetTextSize() override { return mOwner.GetTextSize(); }
    void SetTextFont(const unsigned char* name) override { mOwner.SetTextFont(name); }
    void SetTextSize(short size) override { mOwner.SetTextSize(size); }
    CPResourceSet* GetGlobalColumns() override { return mOwner.GetGlobalColumns(); }
    CPResourceSet* GetLocalColumns() override { return mOwner.GetLocalColumns(); }

private:
    VUVStdListOwner& mOwner;
};
