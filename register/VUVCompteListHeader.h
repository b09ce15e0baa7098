// The register's columns: which exist, their titles, widths, limits, alignment and
// sort keys, the user's layout kept in the account (settings record 10000, with the
// list's font and size as a hidden column), header clicks that sort, the column's
// menu (menu 45), debit and credit resized together; the band of titles drawn above
// the lines and the corner button that chooses the columns, the font and the size.
// Column ids are those of the standard list of operations.
#pragma once

#include "mainwindow/VUVStandardList.h"
#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"

#include <memory>
#include <vector>

class CPMenu;
class CPTextFontsMenu;
class CPTextSizesMenu;
class VUVCompte;
class VUVCompteList;
class VUVCompteListView;

// The account's settings record that keeps the layout.
enum : short { kVUVCompteListColumnsID = 10000 };
// Running balance: a column with no sort key and no counterpart in the standard list.
enum : short { kVUVCompteColSolde = 27 };
// A fresh layout's positions that resize together (not column ids).
enum : short { kVUVCompteListPairedPosition1 = 21, kVUVCompteListPairedPosition2 = 22 };

class VUVCompteListHeader : public CPListHeader, public CPListener {
public:
    // Loads the stored layout (none: an empty one until CheckColumns) and follows the
    // register's broadcasts.
    VUVCompteListHeader(VUVCompte& compte, VUVCompteList& list);
    // Stores the layout when it holds columns.
    ~VUVCompteListHeader() override;

    // Reads the base header, then checks the columns, also when the stored form is
    // damaged (the error is thrown after, the columns kept usable).
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    VUVCompteListView* GetList();
    // Drops columns of unknown or repeated ids, declares the register's columns, pairs
    // the amount with debit and credit, names the display currency, sets the pictures
    // and gives the register the stored font and size.
    void CheckColumns() override;
    void ClearColumns() override;
    // Header positions 21 and 22 take one width.
    void ResizeColumn(short index, short width) override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;
    bool GetSortColumn(short* first, bool* firstAscending, short* second, bool* secondAscending) override;
    // Nothing for a first column without a sort key; a second one without a key sorts
    // by creation date. The selection is kept across the new order.
    void SetSortColumn(short first, bool firstAscending, short second, bool secondAscending) override;
    using CPListHeader::SetSortColumn;
    // A title clicked: debit and credit sort as the amount.
    bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;
    // The column's menu (menu 45), with the group's currencies on column 19.
    bool LongClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;
    // The menu's states for that column; the currencies appended on column 19.
    void SetupColumnMenu(CPMenu& menu, short id);
    // What choice k of that menu does; false when it does nothing.
    bool HandleColumnMenuChoice(short id, short choice);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    static bool ColumnIdToClassement(short id, Classement* key);
    // Debit and credit sort as the amount; a key no column claims gives column 3.
    static short ClassementToColumnId(Classement key);

    // The list's font and size, kept as a hidden column of id -1.
    short GetTextFont(short defaultFont);
    short GetTextSize(short defaultSize);
    void SetTextFontAndSize(const unsigned char* fontName, short size);
    // Shows or hides a column; the amount and the debit and credit pair go opposite ways.
    void ToggleColumn(short id);
    // The layout written to the account's settings record.
    void SaveColumns();

private:
    void DropUnknownColumns();
    void ShowColumnId(short id, bool visible);
    // Column 19: the display currency's name, shown only for another currency.
    void CheckDeviseColumn();

    VUVCompte& mCompte;
    VUVCompteList& mList;
};

// The band of titles: the note and enclosure columns show their icons, debit and
// credit carry the amount's sort mark.
class VUVCompteListHeaderView : public CPListHeaderView {
public:
    VUVCompteListHeaderView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing);
    ~VUVCompteListHeaderView() override;

    CPListView* GetListView() override;
    void SetColumnStyle(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                        short sortLevel, bool ascending) override;
    void DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                    short sortLevel, bool ascending, Rect r) override;

private:
    VUVCompteList& mList;
};

// The corner button: the column chooser with the font and size menus and the saved
// layouts of the group and the account.
class VUVCompteListDisplayView : public CPListWithHeaderDisplayView {
public:
    VUVCompteListDisplayView(VUVCompte& compte, VUVCompteList& list, VUVCompteListView* listView, CPWindow* window,
                             CPPane* parent, uint32_t id, Rect frame, long resizing = 12);
    ~VUVCompteListDisplayView() override;

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    // Builds the chooser; columns gets the column id of each column item.
    void BuildMenu(CPMenu& menu, std::vector<short>& columns);
    // Runs choice k of the chooser (the columns first, then the separator and the two
    // text menus, then the layout items).
    void HandleChoice(short k, short menuId, short item, const std::vector<short>& columns);

private:
    VUVCompte& mCompte;
    VUVCompteList& mList;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
};
