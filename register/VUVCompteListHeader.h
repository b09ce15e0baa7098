// The register's columns: which exist, their titles, widths, limits, alignment and
// sort keys, the user's layout kept in the account (settings record 10000, with the
// list's font and size as a hidden column), header clicks that sort, the column's
// menu (menu 45), debit and credit resized together; the band of titles drawn above
// the lines and the corner button that chooses the columns, the font and the size.
// Column ids are those of the standard list of operations.
#pragma once

#include "mainwindow/VUVColumnHeader.h"
#include "mainwindow/VUVStandardList.h"
#include "ui/CPListHeaderView.h"

class VUVCompte;
class VUVCompteList;
class VUVCompteListView;

// The account's settings record that keeps the layout.
enum : short { kVUVCompteListColumnsID = 10000 };
// Running balance: a column with no sort key and no counterpart in the standard list.
enum : short { kVUVCompteColSolde = 27 };
// A fresh layout's positions that resize together (not column ids).
enum : short { kVUVCompteListPairedPosition1 = 21, kVUVCompteListPairedPosition2 = 22 };

class VUVCompteListHeader : public VUVColumnHeader, public CPListener {
public:
    // Loads the stored layout (none: an empty one until CheckColumns) and follows the
    // register's broadcasts.
    VUVCompteListHeader(VUVCompte& compte, VUVCompteList& list);
    // Stores the layout when it holds columns.
    ~VUVCompteListHeader() override;

    VUVCompteListView* GetList();
    // Drops columns of unknown or repeated ids, declares the register's columns, pairs
    // the amount with debit and credit, names the display currency, sets the pictures
    // and gives the register the stored font and size.
    void CheckColumns() override;
    void ClearColumns() override;
    // Header positions 21 and 22 take one width.
    void ResizeColumn(short index, short width) override;
    // Dates and amounts keep the width they are given in a narrow register: the other
    // columns give way first, and past that the lines scroll sideways.
    void CalculateColumns(short totalWidth) override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;
    // A title clicked: debit and credit sort as the amount.
    bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The column menu and the chooser redraw the columns they showed or hid.
    void ColumnsShownByUser() override { ColumnsChanged(); }

    static bool ColumnIdToClassement(short id, Classement* key);
    // Debit and credit sort as the amount; a key no column claims gives column 3.
    static short ClassementToColumnId(Classement key);

    // The layout written to the account's settings record.
    void SaveColumns();

protected:
    VUVColumnSort GetColumnSort() override;
    short KeyColumn(Classement key) override { return ClassementToColumnId(key); }
    bool ColumnSortKey(short id, Classement* key) override { return ColumnIdToClassement(id, key); }
    void SortList(const VUVColumnSort& sort) override;
    // The column menu offers the group's currencies on column 19, none checked.
    bool OffersCurrencies() override { return true; }
    void CurrencyChosen(uint32_t code) override;

private:
    // Column 19: the display currency's name, shown only for another currency.
    void CheckDeviseColumn();

    VUVCompte& mCompte;
    VUVCompteList& mList;
};

// The band of titles: the note and enclosure columns show their icons, debit and
// credit carry the amount's sort mark.
class VUVCompteListHeaderView : public VUVColumnHeaderView {
public:
    VUVCompteListHeaderView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing);
    ~VUVCompteListHeaderView() override;

    CPListView* GetListView() override;

protected:
    short GetTitleFont() override;
    short GetTitleSize() override;

private:
    VUVCompteList& mList;
};

// The corner button: the column chooser with the font and size menus and the saved
// layouts of the group and the account.
class VUVCompteListDisplayView : public VUVColumnDisplayView {
public:
    VUVCompteListDisplayView(VUVCompte& compte, VUVCompteList& list, VUVCompteListView* listView, CPWindow* window,
                             CPPane* parent, uint32_t id, Rect frame, long resizing = 12);
    ~VUVCompteListDisplayView() override;

protected:
    VUVColumnHeader* GetColumnHeader() override;
    short GetTextFont() override;
    short GetTextSize() override;
    void SetTextFont(const unsigned char* name) override;
    void SetTextSize(short size) override;
    CPResourceSet* GetGlobalColumns() override;
    CPResourceSet* GetLocalColumns() override;
    Point ChooserPlace() override { return Point{short(GetHeight() - 1), 1}; }

private:
    VUVCompte& mCompte;
    VUVCompteList& mList;
};
