// A small report table over accounts, shown as a table display of the main window: one
// row per account, a column of income and one of expenses; line 1 the sum, line 2 the
// count of operations, line 3 the largest amount. A cell opens the detail of its
// account's operations of that side, which closes with the account; an account that
// closes leaves an empty row, as a report forgets it. The tests and the event scripts'
// scene share it.
#pragma once

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "app/VUVContainer.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "mainwindow/VUVModule.h"
#include "records/Operation.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace compte_table {

inline void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

// Operations of these amounts added to the account.
inline void AddAmounts(VUVCompte& compte, std::initializer_list<double> amounts) {
    Operation op;
    int32_t id = 0;
    for (double amount : amounts) {
        op.montant = amount;
        compte.AddOperation(op, &id, false);
    }
}

// The operations of one account on one side: the detail filter behind a cell. It
// follows the account, and its window closes when the account closes.
class CompteCellFilter : public VUVCompteDetailFilter, public CPCellViewer {
public:
    CompteCellFilter(VUVCompte& compte, MontantType side, short line)
        : VUVCompteDetailFilter(compte, false, false, 7, side, 2), compte(compte), line(line) {}
    VUVCompte& compte;
    short line;
};

// Titles given as Mac Roman texts.
class NamedHeader : public CPTableHeader {
public:
    NamedHeader(CPTable& table, bool first, std::vector<std::string> names)
        : CPTableHeader(table, first), names(std::move(names)) {}
    short GetNbOfDataHeaders() override { return short(names.size()); }
    void GetHeaderName(short p, unsigned char* text, unsigned char* style, RGBColor* colour) override {
        if (p >= 1 && p <= short(names.size())) return SetPascal(text, names[size_t(p - 1)]);
        CPTableHeader::GetHeaderName(p, text, style, colour);
    }
    using CPTableHeader::GetHeaderName;
    std::vector<std::string> names;
};

// Columns first: income (1), expenses (2); one row per account.
class CompteTable : public CPTable, public CPListener {
public:
    explicit CompteTable(std::vector<VUVCompte*> comptes)
        : CPTable(&buffer), comptes(std::move(comptes)), columns(*this, true, {"Recettes", "D\x8Epenses"}),
          rows(*this, false, Names(this->comptes)) {
        if (gContainer) gContainer->AddListener(this, true);
    }
    // An account that closes is forgotten: its row stays, empty.
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass != kVUVContainerMessage || code != kVUVContainerCompteClosing) return;
        for (VUVCompte*& compte : comptes)
            if (compte && data == static_cast<VUVUserCompteServices*>(compte)) compte = nullptr;
    }
    double EvaluateNumData(short c, short r, short line, RGBColor*, unsigned char*, CPHJustif*) override {
        if (r < 1 || r > short(comptes.size()) || !comptes[size_t(r - 1)]) return 0;
        double sum = 0, largest = 0;
        int count = 0;
        Operation op;
        int32_t id = 0;
        VUVCompte& compte = *comptes[size_t(r - 1)];
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            const double amount = op.montant;
            if ((c == 1) != (amount > 0)) continue;
            sum += amount;
            ++count;
            largest = std::max(largest, std::fabs(amount));
        }
        return line == 1 ? sum : line == 2 ? count : largest;
    }
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor*) override {
        SetPascal(text, line == 1 ? "Montant" : line == 2 ? "Nombre" : line == 3 ? "Plus grand" : "");
        return text;
    }
    CPCellViewer* OpenCell(short column, short row, short line, bool) override {
        if (column < 1 || column > 2 || row < 1 || row > short(comptes.size()) || !comptes[size_t(row - 1)])
            return nullptr;
        ++opened;
        lastLine = line;
        return new CompteCellFilter(*comptes[size_t(row - 1)], column == 1 ? kMontantCredit : kMontantDebit, line);
    }
    static std::vector<std::string> Names(const std::vector<VUVCompte*>& comptes) {
        std::vector<std::string> names;
        for (VUVCompte* compte : comptes) {
            unsigned char name[256] = {0};
            compte->GetName(name);
            names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
        }
        return names;
    }

    VUVTableBuffer buffer;
    std::vector<VUVCompte*> comptes;
    NamedHeader columns;
    NamedHeader rows;
    CPTableTopLeft corner{*this};
    int opened = 0;
    short lastLine = 0;
};

// The module that owns the table.
class TableModule : public VUVModule {
public:
    TableModule(CPPlateformWindowOwnerSupervisor& supervisor, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups)
        : VUVModule(supervisor, nullptr, 9701, positions, pageSetups) {}
    uint32_t GetModuleType() override { return CPFourCC("tTab"); }
};

// A table display of the main window: the table above, its sub-view below.
class CompteTableDisplay : public VUVMainWindowTableDisplay_T<VUVModule> {
public:
    CompteTableDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                       TableModule& module, CPLifeControler* controler, CompteTable& table,
                       VUVTableView::DisplayInfosSet& infos, VUVWindowPosSet& positions, VUVPageSetupSet& pageSetups)
        : VUVMainWindowTableDisplay_T<VUVModule>(controler, window, documentItem, display, area, &module) {
        CPContainerView* main = MakeSplit(area);
        mTable = new VUVMainWindowTableView(*this, module, table, infos, 1, positions, pageSetups, table.corner,
                                            table.columns, table.rows, window ? window->GetWindow() : nullptr, main,
                                            1, 0, 0, -1, -1, 16 | 32);
        mTable->ITableView();
    }
    ~CompteTableDisplay() override {
        // The detail or chart under the table reads it: it goes first.
        DeleteSubDisplay();
        mTable->DetachFromParent();
        delete mTable;
    }
    VUVMainWindowTableView* GetTableView() override { return mTable; }
    void GetSubViewPrompt(unsigned char* text) override {
        SetPascal(text, "Cliquez sur une cellule ou un titre du tableau");
    }

private:
    VUVMainWindowTableView* mTable = nullptr;
};

} // namespace compte_table
