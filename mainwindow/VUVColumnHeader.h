// What the lists of operations (the standard list, the register, the detail window)
// share of their columns: the table of the columns a list may show, declared into its
// header; the amount shown as one signed column or as debit and credit; the list's
// font and size kept as a hidden column; the column menu of a title (menu 45: sort by
// it either way, then by it, hide it, and on the amount in another currency the
// group's currencies); and the corner button's chooser (the columns, the font and
// size menus, the saved layouts). Each list passes its table and what it does its own
// way through the hooks below.
#pragma once

#include "records/RecordConventions.h"
#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"

#include <memory>
#include <span>
#include <vector>

class CPMenu;
class CPResourceSet;
class CPTextFontsMenu;
class CPTextSizesMenu;

// The column ids these lists number alike.
enum : short {
    kVUVColumnDisclosure = 1,
    kVUVColumnNote = 4,
    kVUVColumnPieceJointe = 5,
    kVUVColumnMontantDevise = 19,
    kVUVColumnMontant = 20,
    kVUVColumnDebit = 21,
    kVUVColumnCredit = 22,
    kVUVColumnStatus = 23,
};
// The column menu: the two orders as first key (1, 2), as second key (3, 4), hiding
// the column (6), then after a separator the currencies.
enum : short { kVUVColumnMenuID = 45, kVUVColumnMenuHideItem = 6 };

enum class VUVColumnShown : uint8_t { kHidden, kShown, kShownIfWide };
constexpr Classement kVUVColumnNoKey = 0xFF;

// A column a list may show, in the order a fresh layout takes them.
struct VUVColumnRow {
    short id;
    short title; // item of the titles list (362); 0 for none
    bool forced; // always shown
    VUVColumnShown shown;
    short width, minWidth, maxWidth;
    uint16_t style;
    short before; // declared before this column when new
    Classement key; // kVUVColumnNoKey: not sortable
};

// The sort a list is in; a list with one key has no second.
struct VUVColumnSort {
    Classement first = 0;
    bool firstAscending = true;
    bool hasSecond = false;
    Classement second = 0;
    bool secondAscending = true;
};

class VUVColumnHeader : public CPListHeader {
public:
    explicit VUVColumnHeader(std::span<const VUVColumnRow> columns) : mTable(columns) {}

    // Reads the base header, then checks the columns, also when the stored form is
    // damaged (the error is thrown after, the columns kept usable).
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;

    const VUVColumnRow* FindColumn(short id) const { return FindColumn(mTable, id); }
    static const VUVColumnRow* FindColumn(std::span<const VUVColumnRow> table, short id);
    // A column's help: item id + 5 of the list of help texts; always true.
    static bool ColumnHelpText(short helpTexts, short id, unsigned char* text);
    // The table's key of a column; false for a column not sortable or not in the table.
    bool TableSortKey(short id, Classement* key) const;
    static bool IsAmountPair(short id) { return id == kVUVColumnDebit || id == kVUVColumnCredit; }
    // Debit and credit are one amount in two columns: when the one at index was given a
    // width, the other takes it too.
    void ResizeAmountPartner(short index, short width);
    // The column a click on the title at that position sorts by: debit and credit sort as
    // the amount.
    short SortIdAt(short position) {
        const short id = ColumnToId(position);
        return IsAmountPair(id) ? short(kVUVColumnMontant) : id;
    }

    void ShowColumnId(short id, bool visible);
    bool ColumnIdIsVisible(short id);
    // Shows or hides a column as the user asks: the amount goes against the debit and
    // credit pair, which go together.
    void ShowColumnAs(short id, bool visible);
    // The same, the other way from how the column is.
    void ToggleColumn(short id);

    // The list's font and size, kept with the columns as a hidden column of id -1 (its
    // title the font's name, its width the size).
    short GetTextFont(short defaultFont);
    short GetTextSize(short defaultSize);
    void SetTextFontAndSize(const unsigned char* fontName, short size);
    // The list takes a new font (a font number), kept at the stored size (defaultSize
    // without one); or a new size, kept in the stored font (defaultFont without one).
    void TakeTextFont(short font, short defaultSize);
    void TakeTextSize(short defaultFont, short size);

    // The column's menu: the current order checked and not to be chosen again, hiding
    // the disclosure and status columns disabled, the currencies on the amount in
    // another currency for a list that offers them.
    void SetupColumnMenu(CPMenu& menu, short id);
    // What choice k of that menu does; false when it does nothing.
    bool HandleColumnMenuChoice(short id, short choice);
    // The columns of the sort the list is in (no second: 0).
    bool GetSortColumn(short* first, bool* firstAscending, short* second, bool* secondAscending) override;
    // Nothing for a first column without a sort key; in a list with two keys a second
    // column without one sorts by creation date. The list keeps its selection across
    // the new order (SortList).
    void SetSortColumn(short first, bool firstAscending, short second, bool secondAscending) override;
    using CPListHeader::SetSortColumn;
    // A title held down: the column's menu, for a sortable column.
    bool LongClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;

    // The user showed or hid columns, from the column menu or the chooser.
    virtual void ColumnsShownByUser() {}
    // The sort the list is in.
    virtual VUVColumnSort GetColumnSort() = 0;

protected:
    // Drops columns of unknown or repeated ids (the font column kept once); a stored
    // visibility is 0 or 1 and a stored title never runs past its field.
    void DropUnknownColumns();
    // Declares the table's columns with their titles: those a fresh layout shows, the
    // wide ones only when wide.
    void DeclareColumns(bool wide);
    // One signed amount column, or debit and credit.
    void PairAmountColumns();
    // The note and enclosure titles are pictures.
    void SetTitleImages();

    // The column that shows a sort key.
    virtual short KeyColumn(Classement key) = 0;
    // The key a column sorts by; false for a column that sorts nothing.
    virtual bool ColumnSortKey(short id, Classement* key) = 0;
    // Puts the list in the order (its first key only for a list with one), its
    // selected lines selected again after it (VUVSortKeepingSelection).
    virtual void SortList(const VUVColumnSort& sort) = 0;
    // The column a sort chosen in the column menu goes under.
    virtual short MenuSortColumn(short id) { return id; }
    // Where the column menu opens.
    virtual Point ColumnMenuPlace(CPPane& pane, short position, Point where);
    // Whether the amount in another currency offers the group's currencies, which is
    // checked, and what choosing one does.
    virtual bool OffersCurrencies() { return false; }
    virtual uint32_t CheckedCurrency() { return 0; }
    virtual void CurrencyChosen(uint32_t) {}

private:
    std::span<const VUVColumnRow> mTable;
};

// Runs sort with the lines selected before it selected again after it, each found by
// what it shows; a list (its Get/SetUserSelection) that is not there just sorts.
template <class List, class Sort> void VUVSortKeepingSelection(List* list, Sort sort) {
    typename List::UserSelection selection;
    if (list) list->GetUserSelection(selection);
    sort();
    if (list) list->SetUserSelection(selection);
}

// How a list's band of titles draws: where the note and enclosure pictures go (at the
// title's left and bottom, or centred), whether they show the column as sorted, and
// whether printed titles keep the list's whole size.
struct VUVColumnTitleLook {
    bool centredPictures = false;
    bool sortedPictures = true;
    bool wholeSizePrinted = false;
};

// The band of titles: the note and enclosure titles are pictures, debit and credit
// carry the amount's sort mark, and the titles are black in the list's font at its
// size, 12 points at most, the second sort key underlined.
class VUVColumnHeaderView : public CPListHeaderView {
public:
    VUVColumnHeaderView(VUVColumnHeader* header, VUVColumnTitleLook look, CPWindow* window, CPPane* parent,
                        uint32_t id, long left, long top, long width, long height, long resizing);

    void SetColumnStyle(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                        short sortLevel, bool ascending) override;
    void DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                    short sortLevel, bool ascending, Rect r) override;

protected:
    virtual short GetTitleFont() = 0;
    virtual short GetTitleSize() = 0;

private:
    VUVColumnTitleLook mLook;
};

// The corner button over the list's scroller: the columns to show, the list's font and
// size, and the saved column layouts.
// The corner menus' "Police" and "Taille" sub-menus, made when first shown and kept.
class VUVTextMenus {
public:
    VUVTextMenus();
    ~VUVTextMenus();
    // Appends both sub-menus with the list's font and size checked; without their
    // resources the two items stay, disabled.
    void AddTo(CPMenu& menu, short font, short size);
    CPTextFontsMenu* Fonts() const { return mFonts.get(); }
    CPTextSizesMenu* Sizes() const { return mSizes.get(); }

private:
    std::unique_ptr<CPTextFontsMenu> mFonts;
    std::unique_ptr<CPTextSizesMenu> mSizes;
};

class VUVColumnDisplayView : public CPListWithHeaderDisplayView {
public:
    VUVColumnDisplayView(CPListWithHeaderView* list, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                         long resizing);
    ~VUVColumnDisplayView() override;

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    // Builds the chooser; columns gets the column id of each column item.
    void BuildMenu(CPMenu& menu, std::vector<short>& columns);
    // Runs choice k of the chooser (the columns first, then the separator and the two
    // text menus, then the layout items; menuId and item: the sub-menu's choice).
    void HandleChoice(short k, short menuId, short item, const std::vector<short>& columns);

protected:
    virtual VUVColumnHeader* GetColumnHeader() = 0;
    virtual short GetTextFont() = 0;
    virtual short GetTextSize() = 0;
    virtual void SetTextFont(const unsigned char* name) = 0;
    virtual void SetTextSize(short size) = 0;
    // The saved layouts: the group's and the list's own (either may be null).
    virtual CPResourceSet* GetGlobalColumns() = 0;
    virtual CPResourceSet* GetLocalColumns() { return nullptr; }
    // The name a new layout is offered; false for the editor's own.
    virtual bool GetLayoutName(unsigned char*) { return false; }
    // A layout was chosen and loaded.
    virtual void LayoutChosen() {}
    // Where the chooser opens.
    virtual Point ChooserPlace() { return Point{GetHeight(), 0}; }

private:
    VUVTextMenus mTextMenus;
};
