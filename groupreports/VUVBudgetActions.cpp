#include "groupreports/VUVBudgetActions.h"

#include "app/MacResourceStorage.h"
#include "core/CPClipboard.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVBudgetExtras.h"
#include "group/VUVUserTotaux.h"
#include "records/VUVBudgetValues.h"
#include "groupreports/VUVUserBudget.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::string FormulaOf(const PosteExtraItem& item) {
    const uint8_t length = std::min<uint8_t>(item.formula[0], kVUVBudgetFormulaMax);
    return std::string(reinterpret_cast<const char*>(item.formula + 1), length);
}

void SetFormulaOf(PosteExtraItem& item, const std::string& formula) {
    const size_t length = std::min<size_t>(formula.size(), kVUVBudgetFormulaMax);
    std::memset(item.formula, 0, sizeof item.formula);
    item.formula[0] = uint8_t(length);
    std::memcpy(item.formula + 1, formula.data(), length);
}

std::string Text(const unsigned char* text) {
    return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

} // namespace

// ---------------------------------------------------------------- base

VUVBudgetAction::VUVBudgetAction(VUVUserBudget& module, short undoIndex, short redoIndex)
    : CPAction(kVUVBudgetUndoStrings, undoIndex, kVUVBudgetUndoStrings, redoIndex), mGroup(module.GetUserPrefs()),
      mModule(module), mTotaux(*module.GetUserPrefs().GetUserTotaux()) {}

double VUVBudgetAction::GetValue(short poste, uint16_t month, uint16_t year) const {
    const auto found = mPending.find(Cell{poste, year, month});
    if (found != mPending.end() && found->second.hasValue) return found->second.value;
    return mTotaux.GetBudgetValue(poste, month, year);
}

std::string VUVBudgetAction::GetFormula(short poste, uint16_t month, uint16_t year) const {
    const auto found = mPending.find(Cell{poste, year, month});
    if (found != mPending.end() && found->second.extraRead)
        return found->second.hasExtra ? FormulaOf(found->second.extra) : std::string();
    PosteExtraItem item;
    return mGroup.GetBudgetExtra(poste, CPMonth(month), CPYear(year), &item) ? FormulaOf(item) : std::string();
}

VUVBudgetAction::Pending& VUVBudgetAction::PendingWithExtra(short poste, uint16_t month, uint16_t year) {
    Pending& pending = mPending[Cell{poste, year, month}];
    if (!pending.extraRead) {
        pending.extra = PosteExtraItem{CPMonth(month), CPYear(year)};
        pending.hasExtra = mGroup.GetBudgetExtra(poste, CPMonth(month), CPYear(year), &pending.extra);
        pending.extraRead = true;
    }
    return pending;
}

void VUVBudgetAction::WriteFormula(short poste, uint16_t month, uint16_t year, const std::string& formula,
                                   bool create) {
    Pending& pending = PendingWithExtra(poste, month, year);
    if (!pending.hasExtra && !create) return;
    if (pending.hasExtra && FormulaOf(pending.extra) == formula) return;
    // The item's other fields (its note) are kept.
    SetFormulaOf(pending.extra, formula);
    pending.hasExtra = true;
    pending.formulaChanged = true;
}

void VUVBudgetAction::SetValue(short poste, uint16_t month, uint16_t year, double amount) {
    VUVBudgetActionItem item;
    item.poste = poste;
    item.month = month;
    item.year = year;
    item.previous = GetValue(poste, month, year);
    item.next = amount;
    PendingWithExtra(poste, month, year);
    item.formulaBefore = item.formulaAfter = GetFormula(poste, month, year);
    SetPendingValue(poste, month, year, amount);
    mItems.push_back(std::move(item));
}

void VUVBudgetAction::SetFormula(short poste, uint16_t month, uint16_t year, const std::string& formula, bool create) {
    WriteFormula(poste, month, year, formula, create);
    if (!mItems.empty() && mItems.back().poste == poste && mItems.back().month == month && mItems.back().year == year)
        mItems.back().formulaAfter = GetFormula(poste, month, year);
}

void VUVBudgetAction::Flush() {
    if (mPending.empty()) return;
    std::map<Cell, Pending> pending;
    pending.swap(mPending);
    auto write = [&] {
        std::vector<BudgetItem> values;
        std::vector<PosteExtraItem> extras;
        for (auto it = pending.begin(); it != pending.end();) {
            const short poste = std::get<0>(it->first);
            values.clear();
            extras.clear();
            for (; it != pending.end() && std::get<0>(it->first) == poste; ++it) {
                const CPYear year = CPYear(std::get<1>(it->first));
                const CPMonth month = CPMonth(std::get<2>(it->first));
                if (it->second.hasValue) {
                    BudgetItem value{month, year};
                    value.montant = it->second.value;
                    values.push_back(value);
                }
                if (it->second.formulaChanged) extras.push_back(it->second.extra);
            }
            VUVSetBudgetValues(mTotaux, poste, values);
            VUVSetBudgetExtras(mGroup, poste, extras);
        }
    };
    // Every post of the change reaches the disk with one sync.
    if (auto* store = dynamic_cast<MacResourceStorage*>(&mGroup.GetResourceStorage())) {
        MacResourceBatch batch(*store);
        write();
    } else {
        write();
    }
}

// The last change first, so that a cell written twice ends as it was before.
bool VUVBudgetAction::UndoAction() {
    VUVBudgetBatch batch(mModule.GetBudgetTable());
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
        SetPendingValue(it->poste, it->month, it->year, it->previous);
        if (it->formulaBefore != it->formulaAfter) WriteFormula(it->poste, it->month, it->year, it->formulaBefore, false);
    }
    Flush();
    return true;
}

// The first change first, so that a cell written twice ends with its last value.
bool VUVBudgetAction::RedoAction() {
    VUVBudgetBatch batch(mModule.GetBudgetTable());
    for (const VUVBudgetActionItem& item : mItems) {
        SetPendingValue(item.poste, item.month, item.year, item.next);
        if (item.formulaBefore != item.formulaAfter) WriteFormula(item.poste, item.month, item.year, item.formulaAfter, true);
    }
    Flush();
    return true;
}

void VUVBudgetAction::SetPendingValue(short poste, uint16_t month, uint16_t year, double amount) {
    Pending& pending = mPending[Cell{poste, year, month}];
    pending.hasValue = true;
    pending.value = amount;
}

// ---------------------------------------------------------------- apply

VUVBudgetApplyAction::VUVBudgetApplyAction(VUVUserBudget& module, CPTableView& view, const unsigned char* text)
    : VUVBudgetAction(module, 2, 1), mView(view), mText(text) {}

bool VUVBudgetApplyAction::IsFormula(const unsigned char* text) {
    for (short i = 1; text && i <= text[0]; ++i)
        if (std::strchr("+-/*()", text[i]) && text[i] != 0) return true;
    return false;
}

bool VUVBudgetApplyAction::DoAction() {
    // A formula the cell could not keep is refused before anything is written.
    if (IsFormula(mText) && mText[0] > kVUVBudgetFormulaMax) {
        CPErrorDialog(kFormuleTooComplex, kVUVBudgetAlertStrings, kVUVBudgetEvaluationAlertIndex);
        return false;
    }
    VUVBudgetBatch batch(mModule.GetBudgetTable());
    mView.DoForEachSelectedCells(this, 0, &sApplyFormulaToSelection);
    // A text the evaluator refused (already told) changes no cell, not even those
    // gathered before it, and leaves nothing to undo.
    if (mStopped) {
        Drop();
        mItems.clear();
    } else {
        Flush();
    }
    mModule.GetTable().CellsChanged();
    return !mStopped;
}

bool VUVBudgetApplyAction::sApplyFormulaToSelection(void* data, CPTableHeader*, short first, short second, short) {
    return static_cast<VUVBudgetApplyAction*>(data)->ApplyToCell(first, second);
}

bool VUVBudgetApplyAction::ApplyToCell(short row, short column) {
    uint16_t month = 0, year = 0;
    short poste = 0;
    if (!mModule.GetBudgetTable().CellToData(row, column, 0, &month, &year, &poste)) return true;
    // The total row keeps no budget of its own.
    if (poste == 0) return true;
    ExtMontantSet totals;
    mTotaux.GetPosteTotaux(poste, month, year, &totals);
    BudgetFunctionsData data;
    data.actual = mModule.GetBudgetTable().Fold(totals);
    data.budget = GetValue(poste, month, year);
    VUVBudgetFunctions functions(&mGroup, &data);
    double result = 0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormule(mText, &functions, result, error, position, length)) {
        CPErrorDialog(error, kVUVBudgetAlertStrings, kVUVBudgetEvaluationAlertIndex);
        mStopped = true;
        return false;
    }
    SetValue(poste, month, year, result);
    if (IsFormula(mText))
        SetFormula(poste, month, year, Text(mText), true);
    else
        SetFormula(poste, month, year, std::string(), false);
    return true;
}

// ---------------------------------------------------------------- copy

VUVBudgetCopyAction::VUVBudgetCopyAction(VUVUserBudget& module, CPTableView& view, bool left, bool toTheEnd)
    : VUVBudgetAction(module, 4, 3), mView(view), mLeft(left), mToTheEnd(toTheEnd) {}

bool VUVBudgetCopyAction::DoAction() {
    CPTableSelection* selection = mView.GetSelection();
    if (!selection) return false;
    VUVBudgetBatch batch(mModule.GetBudgetTable());
    VUVUserBudgetTable& table = mModule.GetBudgetTable();
    const short rows = mView.GetNbOfRows(), columns = mView.GetNbOfColumns();
    for (short r = 1; r <= rows; ++r)
        for (short c = 1; c <= columns; ++c) {
            if (!selection->CellIsSelected(c, r)) continue;
            const short step = mLeft ? -1 : 1;
            const short last = mToTheEnd ? (mLeft ? 1 : columns) : short(c + step);
            for (short target = short(c + step); target >= 1 && target <= columns; target = short(target + step)) {
                short row = 0, column = 0, poste = 0;
                uint16_t month = 0, year = 0;
                if (mModule.ViewCellToTable(c, r, &row, &column) &&
                    table.CellToData(row, column, 0, &month, &year, &poste) && poste != 0) {
                    const double amount = GetValue(poste, month, year);
                    const std::string formula = GetFormula(poste, month, year);
                    short trow = 0, tcolumn = 0, tposte = 0;
                    uint16_t tmonth = 0, tyear = 0;
                    if (mModule.ViewCellToTable(target, r, &trow, &tcolumn) &&
                        table.CellToData(trow, tcolumn, 0, &tmonth, &tyear, &tposte) && tposte != 0) {
                        SetValue(tposte, tmonth, tyear, amount);
                        SetFormula(tposte, tmonth, tyear, formula, !formula.empty());
                    }
                }
                if (target == last) break;
            }
        }
    Flush();
    if (!mItems.empty()) table.CellsChanged();
    return !mItems.empty();
}

// ---------------------------------------------------------------- paste

VUVBudgetPasteAction::VUVBudgetPasteAction(VUVUserBudget& module, CPTableView& view)
    : VUVBudgetAction(module, 4, 3), mView(view) {}

std::vector<std::vector<std::string>> VUVBudgetPasteAction::SplitText(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record(1);
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            records.push_back(std::move(record));
            record.assign(1, std::string());
            open = false;
            continue;
        }
        open = true;
        if (ch == '\t')
            record.emplace_back();
        else
            record.back().push_back(ch);
    }
    if (open) records.push_back(std::move(record));
    return records;
}

bool VUVBudgetPasteAction::FieldToNumber(const std::string& field, double& value) {
    // A field longer than a text can hold, or with a NUL inside, is no number.
    if (field.empty() || field.size() > 255 || field.find('\0') != std::string::npos) return false;
    std::string trimmed = field;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (trimmed.empty()) return false;
    // Either decimal mark: the one that is not the system's is read as it.
    unsigned char text[256] = {0};
    auto read = [&](const std::string& s) {
        text[0] = uint8_t(s.size());
        std::memcpy(text + 1, s.data(), s.size());
        return MacStrToNum(text, value) && std::isfinite(value);
    };
    if (read(trimmed)) return true;
    std::string swapped = trimmed;
    for (char& ch : swapped) ch = ch == '.' ? ',' : ch == ',' ? '.' : ch;
    return swapped != trimmed && trimmed.find_first_of(".,") == trimmed.find_last_of(".,") && read(swapped);
}

bool VUVBudgetPasteAction::WriteViewCell(short viewColumn, short viewRow, const std::string& field) {
    double value = 0;
    if (!FieldToNumber(field, value)) return false;
    short row = 0, column = 0, poste = 0;
    uint16_t month = 0, year = 0;
    if (!mModule.ViewCellToTable(viewColumn, viewRow, &row, &column) ||
        !mModule.GetBudgetTable().CellToData(row, column, 0, &month, &year, &poste) || poste == 0)
        return false;
    SetValue(poste, month, year, value);
    return true;
}

bool VUVBudgetPasteAction::DoAction() {
    Handle h = nullptr;
    if (!CPGetScrapData(CPFourCC("TEXT"), &h) || !h) return false;
    const std::string text(static_cast<const char*>(*h), CPGetHandleSize(h));
    CPDisposeHandle(h);
    const auto records = SplitText(text);
    CPTableSelection* selection = mView.GetSelection();
    CPTableSelectionItem first;
    if (records.empty() || !selection || !selection->GetNthItem(1, first)) return false;
    VUVBudgetBatch batch(mModule.GetBudgetTable());
    const short a = first.column, b = first.row;
    if (a >= 1 && b >= 1) {
        if (records.size() != 1 || records[0].size() != 1) {
            CPBeep();
            return false;
        }
        WriteViewCell(a, b, records[0][0]);
    } else if (a == 0 && b >= 1) {
        if (records.size() != 1) {
            CPBeep();
            return false;
        }
        // The first field is the row's title in text copied from a table.
        for (size_t f = 1; f < records[0].size() && f <= size_t(mView.GetNbOfColumns()); ++f)
            WriteViewCell(short(f), b, records[0][f]);
    } else if (b == 0 && a >= 1) {
        if (records[0].size() != 1) {
            CPBeep();
            return false;
        }
        for (size_t r = 1; r < records.size() && r <= size_t(mView.GetNbOfRows()); ++r)
            if (!records[r].empty()) WriteViewCell(a, short(r), records[r][0]);
    } else {
        return false;
    }
    Flush();
    if (!mItems.empty()) mModule.GetTable().CellsChanged();
    return !mItems.empty();
}
