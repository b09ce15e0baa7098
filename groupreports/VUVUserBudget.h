// The group budget: one row per budget post, one column per month of the period, each
// cell holding the actual amount of the counted accounts' operations under the post,
// the budgeted amount, or both compared, in six display modes. Budgets are typed into
// the cells through an edit field (numbers or formulas), copied along a row, pasted
// from text, and every cell can carry a small note.
#pragma once

#include "groupreports/VUVUserLinesTable.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/UserCompte.h"
#include "records/VUVTotaux.h"
#include "ui/CPTableView.h"
#include "ui/CPTextField.h"

#include <memory>
#include <vector>

class CPControl;
class CPPullDownButton;
class CPTableView;
class VUVTableView;
class CPTextFieldBase;
class VUVUserBudget;

// Commands of the budget.
enum : uint32_t {
    kVUVBudgetCopyCommand = 13,
    kVUVBudgetPasteCommand = 14,
    kVUVBudgetClearCommand = 15,
    kVUVBudgetShowCommand = 2016,
    kVUVBudgetChooseFunctionCommand = 3700,
    kVUVBudgetValidateCommand = 3701,
    kVUVBudgetEmptyFieldCommand = 3702,
    kVUVBudgetMode1Command = 3703,
    kVUVBudgetApplyFormulaCommand = 3704,
    kVUVBudgetCopyLeftCommand = 3705,
    kVUVBudgetCopyLeftToEndCommand = 3706,
    kVUVBudgetCopyRightCommand = 3707,
    kVUVBudgetCopyRightToEndCommand = 3708,
    kVUVBudgetPostesCommand = 3709,
    kVUVBudgetNotesMenuCommand = 3711,
    kVUVBudgetOpenNoteCommand = 3712,
    kVUVBudgetRemoveNoteCommand = 3713,
    kVUVBudgetMode2Command = 9100, // to 9104: modes 2 to 6
    kVUVBudgetAverageCommand = 9107,
};

enum : short {
    kVUVBudgetModuleID = 1010,
    kVUVBudgetMenuID = 9002,
    kVUVBudgetTitleIndex = 65,
    kVUVBudgetLinesStrings = 350,
    kVUVBudgetAlertStrings = 351,
    kVUVBudgetEvaluationAlertIndex = 22,
    kVUVBudgetChooserStrings = 269,
    kVUVBudgetChooserIndex = 12,
    // The edit field's name for screen readers.
    kVUVBudgetFieldNameStrings = 375,
    kVUVBudgetFieldNameIndex = 77,
    // The notes pop-up: its title, its two items, its name for screen readers.
    kVUVBudgetNotesTitleIndex = 81,
    kVUVBudgetNotesItemsIndex = 82,
    kVUVBudgetNotesNameIndex = 84,
};

// The longest formula a cell keeps.
constexpr short kVUVBudgetFormulaMax = 63;

class VUVUserBudgetTable;

// The posts, one row each in the set's order, then the total and the cumul rows.
class VUVUserBudgetRows : public CPResourceTableHeader {
public:
    VUVUserBudgetRows(VUVUserBudget& module, CPResourceSet& postes, CPTable& table);
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }

private:
    VUVUserBudget& mModule;
};

// The months of the period, the total, then the average when it is shown.
class VUVUserBudgetColumns : public VUVUserMonthsAverageColumns {
public:
    VUVUserBudgetColumns(VUVUserBudget& module, CPTable& table);

protected:
    bool AverageShown() override;

private:
    VUVUserBudget& mBudget;
};

class VUVUserBudgetTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserBudgetTable : public VUVUserLinesTable {
public:
    VUVUserBudgetTable(VUVUserPreferences& group, VUVUserBudget& module);

    // A cell (post row, month column) moved by yearShift years: the month and year, and
    // the post (0 for the total row). false for a column past the period's months or a
    // row past the total.
    bool CellToData(short row, short column, short yearShift, uint16_t* month, uint16_t* year, short* poste);

    void BeforeEvaluatingData() override;
    void BeforeEvaluatingData(short row) override;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    bool HasSmallNote(short row, short column) override;
    void GetNumContext(short* decimals, bool* thousands) override;
    using VUVUserModuleTable::GetNumContext;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;

    // Many budgets written in a row: the table is recomputed once, when the last batch
    // ends, instead of after each written post record.
    void BeginBatch() { ++mBatch; }
    bool InBatch() const { return mBatch > 0; }
    void EndBatch();
    void HeaderChanged(CPTableHeader* header) override;
    void CellsChanged() override;
    // One post's month moved in the engine: only that post's row is computed again,
    // then the totals.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The triple of one sub-line of modes 2 to 4 from a post's month totals.
    MontantSet SetupLineValue(short mode, short line, const ExtMontantSet& totals) const;

protected:
    bool TotauxConcernMe(uint32_t code) override;
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    bool BoldCell(short row, short column) override;
    short MonthColumns() override;
    bool ShowsAverageRow() override;

private:
    VUVUserBudget& mBudget;
    // What the cells of the row being computed need, fetched once per row.
    struct RowCache {
        short poste = 0;
        std::vector<double> budget;
        std::vector<ExtMontantSet> years[3]; // the period, one year back, two years back
    } mRow;
    short mMonths = 0;
    short mBatch = 0;
    bool mPending = false;
    CPArray_T<PosteTotalItem> mTotals;
    CPArray_T<BudgetItem> mBudgetItems;
};

// The edit field of the budget: registers itself with the module and validates onto
// the selected cells.
class VUVUserBudgetTextField : public CPTextField {
public:
    VUVUserBudgetTextField(VUVUserBudget& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing);
    ~VUVUserBudgetTextField() override;
    void HandleTextValidation() override;

private:
    VUVUserBudget& mModule;
};

class VUVUserBudget : public VUVUserTableModule_T<VUVUserBudgetPrefs> {
public:
    VUVUserBudget(VUVUserPreferences& group, bool registered);
    ~VUVUserBudget() override;

    // The frame's initialisation, then the record's display mode. A module given no
    // window makes its own, with the edit field above the table.
    virtual void IUserBudget(CPWindow* window);
    virtual void DisplayModeChanged() {}

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    VUVUserBudgetTable& GetBudgetTable() { return mTable; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    CPResourceSet& GetPostes() const { return *mPostes; }

    short GetDisplayMode() const { return mPrefs.displayMode; }
    void SetDisplayMode(short mode);
    bool GetShowAverage() const { return mPrefs.showObjectifs != 0; }
    void SetShowAverage(bool on);
    // Sub-lines shown per row in a mode.
    static short LinesOfMode(short mode);

    void SetTextField(CPTextFieldBase* field) { mTextField = field; }
    CPTextFieldBase* GetTextField() const { return mTextField; }
    short GetCellLines() override { return LinesOfMode(mPrefs.displayMode); }
    // The edit field from the selection: the common budget, or the last cell's formula.
    void SelectionChanged() override;
    // A view cell (view column, view row) as the table's (post row, month column).
    bool ViewCellToTable(short viewColumn, short viewRow, short* row, short* column);

    // Editing commands; each posts one undoable action.
    void DoCmdValidate();
    void DoCmdClear();
    // Asks the text to apply; a cancel does nothing.
    void DoCmdApplyFormula();
    void DoCmdPaste();
    void DoCmdCopy(bool left, bool toTheEnd);
    void DoCmdChooseFunction();
    virtual void DoCmdPostes();
    // The pop-up whose items open (1) and remove (2) the selected cell's note: the
    // module's own in its own window, none otherwise.
    virtual CPControl* GetNotesPopUpMenuControl();
    // The item chosen in the notes pop-up (0: none); the pop-up then shows no choice.
    short GetNotesPopUpAction();
    // The note of the one selected cell.
    void DoCmdOpenNote();
    void DoCmdRemoveNote();
    // Applies a text to the selected cells as one undoable action; what the action answered.
    bool ApplyText(const unsigned char* text);

    // Backspace is the edit field's, never the table's.
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    uint32_t GetModuleType() override { return CPFourCC("eBud"); }
    short GetModuleMenuID() override { return kVUVBudgetMenuID; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    // The single selected cell as post, month and year.
    bool SingleSelectedCell(short* poste, uint16_t* month, uint16_t* year, short* column);
    short SelectionCount();

    CPResourceSet* mPostes;
    CPResourceSet* mExtras;
    VUVUserBudgetTable mTable;
    VUVUserBudgetTopLeft mTopLeft;
    VUVUserBudgetColumns mColumns;
    VUVUserBudgetRows mRows;
    CPTextFieldBase* mTextField = nullptr;
    // The table view and edit field of the module's own window, made by IUserBudget.
    VUVUserBudgetTextField* mOwnField = nullptr;
    std::unique_ptr<CPPullDownButton> mOwnNotesPopUp;
};

// A batch of budget writes for the life of a scope.
class VUVBudgetBatch {
public:
    explicit VUVBudgetBatch(VUVUserBudgetTable& table) : mTable(table) { mTable.BeginBatch(); }
    ~VUVBudgetBatch() { mTable.EndBatch(); }
    VUVBudgetBatch(const VUVBudgetBatch&) = delete;
    VUVBudgetBatch& operator=(const VUVBudgetBatch&) = delete;

private:
    VUVUserBudgetTable& mTable;
};

// The detail filter a cell opens, as the table hands it to its view.
template <class Filter> class VUVBudgetCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};
