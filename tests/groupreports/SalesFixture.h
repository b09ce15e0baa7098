// The group of the detail-filter tests (clients, a supplier, articles 41 and 42, two
// open accounts) with its invoice list and a sales table or the dashboard shown in a
// headless window through a table view, as a display shows them.
#pragma once

#include "business/VUVUserFactures.h"
#include "groupreports/VUVUserTdB.h"
#include "groupreports/VUVUserVentes.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

#include <memory>

namespace sales_test {

using namespace detail_filters_test;
using user_totals_test::AddLigne;
using user_totals_test::MakeFacture;

struct TableFixture : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVUserFactures> factures;
    VUVUserTableModule* module = nullptr;
    VUVTableView* view = nullptr;

    TableFixture() {
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Table").b, 0, &pos);
        window->Show();
        factures = std::make_unique<VUVUserFactures>(*group, true);
        factures->IUserFactures();
    }
    ~TableFixture() override {
        Close();
        factures.reset();
    }

    template <class Module> Module& Open(void (Module::*init)(CPWindow*)) {
        Close();
        auto* made = new Module(*group, true);
        module = made;
        (made->*init)(window.get());
        view = new VUVTableView(*module, module->GetTable(), *group->GetTablePrefs(), 1027,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), made->GetTopLeft(),
                                module->GetColumnsHeader(), module->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1200, 560, 0);
        view->ITableView();
        module->SetTableView(view);
        return *made;
    }
    void Close() {
        if (!module) return;
        module->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete module;
        module = nullptr;
        view = nullptr;
    }

    double Data(short row, short column, short line) {
        CPTable& table = module->GetTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        return table.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    double Total(short column, short line) {
        CPTable& table = module->GetTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        return table.GetNumTotal(column, line, nullptr, nullptr, nullptr);
    }
    double Cumul(short column, short line) {
        CPTable& table = module->GetTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        return table.GetNumCumul(column, line, nullptr, nullptr, nullptr);
    }
    // The keys of the documents the invoice list shows.
    std::vector<int32_t> Listed() const { return factures->GetKeys(); }
};

} // namespace sales_test
