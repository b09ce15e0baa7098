// The allocations of one account by month: one row per analytic allocation, one for
// what has none, then the total and the running total; one column per month of a
// period, the period's total and, on demand, the monthly average, the allocation's
// target and the gap between them. Each cell shows one to three lines (the display
// mode, as the category balance's); a click on a number opens the operations behind it,
// a click on a target edits it. The figures come from an allocation totalizer that
// holds every month, so moving the period reads them again without reloading.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "accountmodules/VUVCompteAnalysisModule.h"
#include "accountmodules/VUVCompteOperationTotalizer.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>

class CPControl;
class VUVCompteAffectations;

// Commands of the allocation table beyond the analyses' own.
enum : uint32_t {
    kVUVCmdAffectationsHT = 2107,
    kVUVCmdAffectationsTTC = 2108,
    kVUVCmdShowAffectations = 1119,
};
// The module's number (print format, help, table settings).
constexpr short kVUVCompteAffectationsNumber = 1032;

// The allocations in the set's order, the undefined row, the total and the cumulation.
class VUVCompteAffectationsRows : public CPResourceTableHeader {
public:
    VUVCompteAffectationsRows(CPResourceSet& set, CPTable& table) : CPResourceTableHeader(table, set, true) {}
    bool HasUndefinedHeader() override { return true; }
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }
};

class VUVCompteAffectationsColumns : public CPTableHeader {
public:
    VUVCompteAffectationsColumns(VUVCompteAffectations& module, CPTable& table);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVCompteAffectations& mModule;
};

class VUVCompteAffectationsTable : public VUVAnalysisMonthsTable<VUVCompteAffectations, VUVResTimeTotalItem>,
                                   public CPListener {
public:
    VUVCompteAffectationsTable(VUVCompte& compte, VUVCompteAffectations& module);
    ~VUVCompteAffectationsTable() override;

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    // The detail filter of the operations behind the number; an allocation's target
    // cell edits the target; null for anything else.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    static MontantSet SetupLineValue(short mode, short line, const ExtMontantSet& source) {
        return VUVAnalysisLineValue(mode, line, source);
    }
    // Month, year and allocation (0: none) of a cell, the period moved by yearShift
    // years; false past the undefined row or past the moved period's last month.
    bool CellToData(short row, short column, short yearShift, uint16_t* month, uint16_t* year, short* affectation);
    // The cell of a month and an allocation (0: the undefined row); false outside the period.
    bool DataToCell(uint16_t month, uint16_t year, short affectation, short* row, short* column);

    VUVCompteAffectationsRows& GetRows() { return mRows; }
    VUVCompteAffectationsColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    // The allocations shown (the rows before the undefined one).
    short GetNbOfAffectations() { return mRows.CPResourceTableHeader::GetNbOfDataHeaders() - 1; }

private:
    void LoadTotals(short affectation, uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1, ExtMontantSet* total) override;
    void EditObjectif(short affectation);

    VUVCompteAffectationsTotaux& mTotaux;
    VUVTableBuffer mBuffer;
    VUVCompteAffectationsColumns mColumns;
    VUVCompteAffectationsRows mRows;
    CPTableTopLeft mTopLeft{*this};
    short mAffectation = 0;
};

class VUVCompteAffectations : public VUVCompteAnalysisModule<VUVCompteAffectationsPrefs> {
public:
    // registered: the account's main instance (its settings written back at the end).
    VUVCompteAffectations(VUVCompte& compte, bool registered);
    ~VUVCompteAffectations() override;

    // The account's module, then its window (its own without one, with a table view
    // over all of it), the stored mode and VAT choice, the title.
    virtual void ICompteAffectations(CPWindow* window);
    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}
    // The account's parameters on their allocations pane.
    virtual void DoCmdAffectations();
    uint32_t GetModuleType() override { return CPFourCC("eBiA"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // Its menu in the bar while its own window is in front.
    void InstallMenus() override;

    VUVCompteAffectationsTotaux& GetTotaux() { return mTotaux; }
    // The module's totals, GetTotaux(ExtMontantSet*), beside the table's.
    using VUVCompteModule::GetTotaux;
    VUVCompteAffectationsTable& GetTable() { return mTable; }
    CPResourceSet& GetAffectations() const { return mAffectations; }
    // 1 to 5 (anything else: 1); the view's lines follow.
    void SetDisplayMode(short mode) override;
    bool GetShowObjectifs() const { return mPrefs.showObjectifs != 0; }
    void SetShowObjectifs(bool show);
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    // The totals with or without VAT (a change reloads them); the title follows.
    void SetDisplayTTC(bool ttc);
    void UpdateWindowTitle();

    bool GetSelectedAffectation(short* id);
    bool AffectationSelected() {
        short id = 0;
        return GetSelectedAffectation(&id);
    }
    // n months from the first month; false, nothing changed, outside 1 to 1,200.
    bool DoCmdDefinePeriodLength(int32_t months);
    void GoToNextPeriod();
    void GoToPrevPeriod();
    void SetPeriod(const CPMonthPeriod& period);

private:
    void PeriodMoved();

    bool mRegistered;
    CPResourceSet& mAffectations;
    VUVCompteAffectationsTotaux mTotaux;
    VUVCompteAffectationsTable mTable;
};

// Opens the account's allocations by month in their own window, or brings them to front.
void VUVShowCompteAffectations(VUVCompte& compte);
