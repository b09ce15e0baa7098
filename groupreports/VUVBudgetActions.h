// The undoable changes of budget amounts made from the budget table: applying a text
// (a number or a formula) to the selected cells, copying amounts along rows, pasting
// tab-separated text. Each action keeps, for every cell it wrote, the amount and the
// formula before and after, so that undo and redo put back both. The cells a change
// writes are gathered and each post's record written once, at its end, before the
// command returns.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPFormula.h"
#include "group/VUVBudgetFunctions.h"
#include "records/UserCompte.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class CPTableView;
class VUVTotaux;
class VUVUserBudget;
class VUVUserBudgetTable;
class VUVUserPreferences;

enum : short { kVUVBudgetUndoStrings = 412 };

// One written cell.
struct VUVBudgetActionItem {
    short poste = 0;
    uint16_t year = 0;
    uint16_t month = 0;
    double previous = 0;
    double next = 0;
    std::string formulaBefore; // Mac Roman, at most 63 characters
    std::string formulaAfter;
};

class VUVBudgetAction : public CPAction {
public:
    VUVBudgetAction(VUVUserBudget& module, short undoIndex, short redoIndex);

    // Writes the amount and records the change; the cell's formula is left alone.
    void SetValue(short poste, uint16_t month, uint16_t year, double amount);
    // The cell's amount and formula now (empty when none), written or not yet.
    double GetValue(short poste, uint16_t month, uint16_t year) const;
    std::string GetFormula(short poste, uint16_t month, uint16_t year) const;
    // Writes the formula of the cell last recorded by SetValue: when the cell has an
    // extra item, or create is set, the item takes the text.
    void SetFormula(short poste, uint16_t month, uint16_t year, const std::string& formula, bool create);

    bool UndoAction() override;
    bool RedoAction() override;
    const std::vector<VUVBudgetActionItem>& GetItems() const { return mItems; }

protected:
    void WriteFormula(short poste, uint16_t month, uint16_t year, const std::string& formula, bool create);
    // The gathered cells to the group file: each post's amounts, then its formulas, in
    // one write each, all on disk together.
    void Flush();
    // The gathered cells forgotten: nothing of them is written.
    void Drop() { mPending.clear(); }
    void SetPendingValue(short poste, uint16_t month, uint16_t year, double amount);

    VUVUserPreferences& mGroup;
    VUVUserBudget& mModule;
    VUVTotaux& mTotaux;
    std::vector<VUVBudgetActionItem> mItems;

private:
    // A cell waiting for the write: its amount when changed, and its extra item, read
    // once, with the formula it will have.
    struct Pending {
        bool hasValue = false;
        double value = 0;
        bool extraRead = false;
        bool hasExtra = false; // the cell has an extra item, or the write makes one
        bool formulaChanged = false;
        PosteExtraItem extra;
    };
    using Cell = std::tuple<short, uint16_t, uint16_t>; // post, year, month: a post's cells side by side
    Pending& PendingWithExtra(short poste, uint16_t month, uint16_t year);
    std::map<Cell, Pending> mPending;
};

// A number or a formula onto every selected cell.
class VUVBudgetApplyAction : public VUVBudgetAction {
public:
    VUVBudgetApplyAction(VUVUserBudget& module, CPTableView& view, const unsigned char* text);
    bool DoAction() override;

    // Whether the text is kept as the cell's formula: it holds + - / * ( or ).
    static bool IsFormula(const unsigned char* text);

private:
    static bool sApplyFormulaToSelection(void* data, class CPTableHeader* header, short first, short second,
                                         short line);
    bool ApplyToCell(short row, short column);

    CPTableView& mView;
    const unsigned char* mText;
    bool mStopped = false;
};

// The budget of each selected cell to the next column, or to every following one.
class VUVBudgetCopyAction : public VUVBudgetAction {
public:
    VUVBudgetCopyAction(VUVUserBudget& module, CPTableView& view, bool left, bool toTheEnd);
    bool DoAction() override;

private:
    CPTableView& mView;
    bool mLeft;
    bool mToTheEnd;
};

// The clipboard's numbers into one cell, a whole row or a whole column.
class VUVBudgetPasteAction : public VUVBudgetAction {
public:
    VUVBudgetPasteAction(VUVUserBudget& module, CPTableView& view);
    bool DoAction() override;

    // Tab-separated fields in records ended by CR, LF or CR LF; a last empty record is
    // no record.
    static std::vector<std::vector<std::string>> SplitText(const std::string& text);
    // A pasted field as an amount: a number with either decimal mark, nothing else.
    static bool FieldToNumber(const std::string& field, double& value);

private:
    bool WriteViewCell(short viewColumn, short viewRow, const std::string& field);

    CPTableView& mView;
};
