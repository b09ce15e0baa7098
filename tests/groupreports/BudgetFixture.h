// A group of two open accounts (euros, and dollars at 0.8) whose categories Loyer and
// Ventes fall under the budget posts Logement and Chiffre, with the group's budget
// shown in a headless window: its table view and its edit field, as the budget's own
// window has them.
#pragma once

#include "groupreports/VUVUserBudget.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace budget_test {

using namespace detail_filters_test;

struct BudgetFixture : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserBudget* budget = nullptr;
    VUVTableView* view = nullptr;
    VUVUserBudgetTextField* field = nullptr;
    short logement = 0, chiffre = 0;

    BudgetFixture() {
        logement = group->GetPostes()->GetResourceID(Pascal("Logement").b);
        chiffre = group->GetPostes()->GetResourceID(Pascal("Chiffre").b);
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Budget").b, 0, &pos);
        window->Show();
    }
    ~BudgetFixture() override { Close(); }

    // The group's budget (or another instance) in the test's window.
    VUVUserBudget& Open(bool registered = true) {
        Close();
        budget = new VUVUserBudget(*group, registered);
        budget->IUserBudget(window.get());
        field = new VUVUserBudgetTextField(*budget, window.get(), nullptr, 1, 8, 8, 600, 22, 0);
        view = new VUVTableView(*budget, budget->GetTable(), *group->GetTablePrefs(), kVUVBudgetModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), budget->GetTopLeft(),
                                budget->GetColumnsHeader(), budget->GetRowsHeader(), window.get(), nullptr, 2, 0,
                                38, 1200, 560, 0);
        view->ITableView();
        budget->SetTableView(view);
        return *budget;
    }
    void Close() {
        if (!budget) return;
        budget->SetTableView(nullptr);
        field->DetachFromParent();
        delete field;
        view->DetachFromParent();
        delete view;
        delete budget;
        budget = nullptr;
        field = nullptr;
        view = nullptr;
    }

    // A value of the table: a post row (or the total and cumul rows after them) and a
    // column (months, total, average), one sub-line.
    double Cell(short row, short column, short line) {
        VUVUserBudgetTable& table = budget->GetBudgetTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        const short posts = group->GetPostes()->GetResourcesCount();
        if (row == posts + 1) return table.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        if (row == posts + 2) return table.GetNumCumul(column, line, nullptr, nullptr, nullptr);
        return table.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    short Row(short poste) { return budget->GetRowsHeader().GetHeaderIndex(poste); }

    // Selects view cells (column = month, row = post position; 0 a whole row or column).
    void SelectCells(std::initializer_list<std::pair<short, short>> cells) {
        CPTableSelectionItems items;
        for (auto [column, row] : cells) items.AddItem(CPTableSelectionItem{column, row});
        view->GetSelection()->LoadSelection(items, CPTableSelectionItem{cells.begin()->first, cells.begin()->second});
        budget->SelectionChanged();
    }
    double Budget(short poste, int month) { return Totaux().GetBudgetValue(poste, uint16_t(month), uint16_t(2026)); }
    std::string Formula(short poste, int month) {
        PosteExtraItem item;
        if (!group->GetBudgetExtra(poste, CPMonth(month), CPYear(2026), &item)) return "<none>";
        return std::string(reinterpret_cast<const char*>(item.formula + 1), item.formula[0]);
    }
    bool HasExtra(short poste, int month) {
        PosteExtraItem item;
        return group->GetBudgetExtra(poste, CPMonth(month), CPYear(2026), &item);
    }
    std::string FieldText() {
        unsigned char text[256] = {0};
        field->GetText(text, 255);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    void Type(const std::string& text) {
        field->SetText(Pascal(text).b, 255, false);
        budget->DoCommand(kVUVBudgetValidateCommand);
    }
};

} // namespace budget_test
