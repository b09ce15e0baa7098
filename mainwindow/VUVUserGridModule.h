// A group module over a grid of its own, with no period and every status shown: its
// settings record, read from the group when it is made and written back to it, and its
// table, corner and headers.
#pragma once

#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVUserTableModule.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"

#include <type_traits>

// Module is the concrete module, which hands itself to the base while it is being made:
// the table and the headers keep it, and a header that does not take it is made over the
// table and the group, or the table alone. A Prefs record with a currency keeps it for
// the module; the module hands it to the base once it is whole (the table hears of it
// and reads the module).
template <class Module, class Prefs, class Table, class TopLeft, class Columns, class Rows>
class VUVUserGridModule_T : public VUVUserTableModule {
public:
    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

protected:
    VUVUserGridModule_T(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot, bool registered,
                        Module& module)
        : VUVUserTableModule(group, kind, id, slot, registered), mPrefs(ReadPrefs(group)),
          mTable(group, module), mTopLeft(mTable), mColumns(MakeHeader<Columns>(group, module)),
          mRows(MakeHeader<Rows>(group, module)) {}

    bool ReadStatus(int) const override { return true; }
    void StoreStatus(bool, bool, bool) override {}
    uint32_t ReadDevise() const override {
        if constexpr (kHasDevise) return mPrefs.devise;
        return 0;
    }
    void StoreDevise(uint32_t code) override {
        if constexpr (kHasDevise) mPrefs.devise = code;
        (void)code;
    }
    void WriteSettings() override { GetUserPrefs().SetPrefs(mPrefs); }

    // The front view's selection kind and its first item's row and column, in the
    // table's terms (a swapped view's rows are the table's columns); false, and nothing
    // written, when that view has no selection.
    bool GetFirstSelected(CPTableSelectionKind* kind, short* row, short* column) {
        CPTableView* view = GetFrontTableView();
        CPTableSelection* selection = view ? view->GetSelection() : nullptr;
        CPTableSelectionItem first;
        if (!selection || selection->GetNbOfItems() < 1 || !selection->GetNthItem(1, first)) return false;
        const bool swapped = view->HasSwapRowsAndColumns();
        *kind = selection->GetSelectionKind();
        if (swapped && *kind == kCPRowsSelection)
            *kind = kCPColumnsSelection;
        else if (swapped && *kind == kCPColumnsSelection)
            *kind = kCPRowsSelection;
        *row = swapped ? first.column : first.row;
        *column = swapped ? first.row : first.column;
        return true;
    }

    // The module's own window's view, taken out of it and deleted; no view is in front
    // any more.
    template <class View> void ReleaseWindowView(View*& view) {
        SetTableView(nullptr);
        if (!view) return;
        view->DetachFromParent();
        delete view;
        view = nullptr;
    }

    Prefs mPrefs;
    Table mTable;
    TopLeft mTopLeft;
    Columns mColumns;
    Rows mRows;

private:
    static constexpr bool kHasDevise = requires(Prefs prefs) { prefs.devise; };

    static Prefs ReadPrefs(VUVUserPreferences& group) {
        Prefs prefs;
        group.GetPrefs(&prefs);
        return prefs;
    }
    template <class Header> Header MakeHeader(VUVUserPreferences& group, Module& module) {
        if constexpr (std::is_constructible_v<Header, CPTable&, Module&>)
            return Header(mTable, module);
        else if constexpr (std::is_constructible_v<Header, CPTable&, VUVUserPreferences&>)
            return Header(mTable, group);
        else
            return Header(mTable);
    }
};
