#include "register/VUVChooseComptesDialog.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialogListItem.h"

#include <string>

namespace {

constexpr signed char kOnlyOne = -128;
constexpr unsigned char kSpace = ' ';
constexpr short kCmdKey = 0x0100;

// A text list whose rows carry a tick the user sets and clears: a click on a row, or
// Space on the current row.
class TickList : public CPDialogTextListItem {
public:
    TickList(CPDialog* dialog, short item) : CPDialogTextListItem(dialog, item, 0, 12) { EnableMarks(true); }

    void MarkRow(short row, bool mark) override {
        if (row < 0 || row >= GetNbOfRows()) return;
        if (size_t(row) >= mTicks.size()) mTicks.resize(size_t(GetNbOfRows()), false);
        mTicks[size_t(row)] = mark;
        RefreshCell(row);
    }
    bool RowIsMarked(short row) override { return row >= 0 && size_t(row) < mTicks.size() && mTicks[size_t(row)]; }

    void HandleKeyDown(unsigned char key, short modifiers) override {
        short row = -1;
        if (key == kSpace && !(modifiers & kCmdKey) && GetFirstSelectedRow(&row)) {
            MarkRow(row, !RowIsMarked(row));
            return;
        }
        CPDialogTextListItem::HandleKeyDown(key, modifiers);
    }

    // The current row's text, and whether it is ticked.
    void Describe(PlatformAccessibleInfo& info) override {
        CPDialogTextListItem::Describe(info);
        short row = -1;
        if (!GetFirstSelectedRow(&row)) return;
        info.checkable = true;
        info.checked = RowIsMarked(row);
        info.actions.push_back("toggle");
    }

private:
    std::vector<bool> mTicks;
};

// The chooser of several accounts: every row starts ticked. A choice the user's
// interaction answers itself comes as selected rows; one made in the dialog is the
// ticked rows.
class ChooseComptes : public CPChooseItemDialog {
public:
    ChooseComptes() : CPChooseItemDialog(CPString(kVUVChooseComptesStrings, kVUVChooseComptesTitleIndex), nullptr, false),
                      mTicks(this, kCPChooseList) {
        SetListItem(&mTicks);
    }

    void AddRow(const unsigned char* name) { mTicks.AddStringRow(name, false); }

    // The rows chosen, in row order; false when cancelled.
    bool Choose(std::vector<short>& rows) {
        const short count = mTicks.GetNbOfRows();
        for (short row = 0; row < count; ++row) mTicks.MarkRow(row, true);
        CPArray_T<short> items;
        for (short row = 0; row < count; ++row) items.AddItem(row);
        VUVUserPreferences* group = VUVGetUserPreferences();
        Point* place = group ? group->GetEnumerationPos() : nullptr;
        if (!ChooseItems(items, 0, true, place)) return false;
        rows.clear();
        if (!mInDialog) {
            for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
                short row = 0;
                items.GetArrayItem(n, row);
                rows.push_back(row);
            }
            return true;
        }
        for (short row = 0; row < count; ++row)
            if (mTicks.RowIsMarked(row)) rows.push_back(row);
        return true;
    }

    short WaitForAction() override {
        if (!mInDialog) {
            // In the dialog the selection is the current row only; the ticks are the choice.
            mInDialog = true;
            mTicks.SetSelectionMode(kOnlyOne);
            mTicks.QuitOnDoubleClick(false);
            mTicks.SelectOneRow(mTicks.GetNbOfRows() > 0 ? short(0) : short(-1));
        }
        return CPChooseItemDialog::WaitForAction();
    }

    // Tab goes from the list to the buttons as in any dialog, rather than confirming.
    bool FilterProc(EventRecord* event, short* itemHit) override { return CPDialog::FilterProc(event, itemHit); }

protected:
    std::string RowText(short row) override {
        unsigned char text[256] = {0};
        mTicks.GetStringRow(row, text);
        return CPDialogPString(text);
    }

private:
    TickList mTicks;
    bool mInDialog = false;
};

const unsigned char* FileName(const FSSpec& file) { return file.name; }

} // namespace

bool VUVChooseComptesDialog(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) {
    ChooseComptes dialog;
    for (const FSSpec& file : files) dialog.AddRow(FileName(file));
    std::vector<short> rows;
    if (!dialog.Choose(rows)) return false;
    chosen.clear();
    for (short row : rows)
        if (size_t(row) < files.size()) chosen.push_back(files[size_t(row)]);
    return !chosen.empty();
}

bool VUVChooseComptesDialog(const std::vector<VUVCompte*>& comptes, std::vector<VUVCompte*>& chosen) {
    ChooseComptes dialog;
    for (VUVCompte* compte : comptes) {
        Str255 name = {};
        if (compte) compte->GetName(name);
        dialog.AddRow(name);
    }
    std::vector<short> rows;
    if (!dialog.Choose(rows)) return false;
    chosen.clear();
    for (short row : rows)
        if (size_t(row) < comptes.size()) chosen.push_back(comptes[size_t(row)]);
    return true;
}

bool VUVChooseCompteDialog(const std::vector<VUVCompte*>& comptes, VUVCompte** chosen, const VUVCompte* leaveOut) {
    CPChooseItemListDialog dialog(nullptr, nullptr, false);
    std::vector<VUVCompte*> offered;
    for (VUVCompte* compte : comptes) {
        if (!compte || compte == leaveOut) continue;
        Str255 name = {};
        compte->GetName(name);
        dialog.AddStringRow(name);
        offered.push_back(compte);
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    Point* place = group ? group->GetEnumerationPos() : nullptr;
    short row = 0;
    if (!dialog.ChooseOneItem(&row, place) || row < 0 || size_t(row) >= offered.size()) return false;
    *chosen = offered[size_t(row)];
    return true;
}
