// Sales by article and by client: one row per article (or client) of the group, one
// column per month of the period, each cell the amount or the quantity invoiced that
// month, for the period or the same months one or two years earlier, in seven display
// modes. Opening a cell asks for the group's invoice list restricted to the invoices
// behind it. The two tables differ only in their rows, their totals and the id a cell
// asks for.
#pragma once

#include "group/VUVFacturesRequest.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVUserLinesTable.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPTableHeader.h"

#include <memory>
#include <vector>

class VUVTableView;
class VUVUserVentes;
class VUVUserClientsSet;

// Commands of the sales tables.
enum : uint32_t {
    kVUVVentesAmountsCommand = 7000,
    kVUVVentesQuantitiesCommand = 7001,
    kVUVVentesBothCommand = 7002,
    kVUVVentesOneYearCommand = 9100,
    kVUVVentesTwoYearsCommand = 9103,
    kVUVVentesThreeYearsCommand = 9104,
    kVUVVentesAverageCommand = 9107,
    kVUVVentesParArticlesShowCommand = 2024,
    kVUVVentesParClientsShowCommand = 2030,
};

enum : short {
    kVUVVentesParArticlesModuleID = 1027,
    kVUVVentesParClientsModuleID = 1074,
    kVUVVentesMenuID = 9021,
    kVUVVentesTitleIndex = 25,
    kVUVVentesLinesStrings = 640,
    kVUVVentesModuleKind = 20,
};

// The records of the rows set in its order, then the total and the cumul rows.
class VUVUserVentesRows : public CPResourceTableHeader {
public:
    VUVUserVentesRows(CPTable& table, CPResourceSet& set) : CPResourceTableHeader(table, set, true) {}
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }
};

// The months of the period, the total, then the average when it is shown.
class VUVUserVentesColumns : public VUVUserMonthsAverageColumns {
public:
    VUVUserVentesColumns(VUVUserVentes& module, CPTable& table);

protected:
    bool AverageShown() override;

private:
    VUVUserVentes& mVentes;
};

class VUVUserVentesTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserVentesTable : public VUVUserLinesTable {
public:
    VUVUserVentesTable(VUVUserPreferences& group, VUVUserVentes& module);

    // A cell of a record row (or the total row) moved back by yearsBack years: the
    // month and year of its column and the row's record (0 past the records). True when
    // the row is a record and the month is not after the (moved) period's end.
    bool CellToData(short row, short column, short yearsBack, uint16_t* month, uint16_t* year, short* id);

    void BeforeEvaluatingData() override;
    void BeforeEvaluatingData(short row) override;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    using VUVUserModuleTable::GetNumContext;
    // Never a detail window: the module is asked for the invoice list instead.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    // The request a cell stands for; false for a cell that opens nothing.
    bool CellRequest(short row, short column, short line, VUVFacturesRequest* request);

protected:
    bool TotauxConcernMe(uint32_t code) override;
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    bool BoldCell(short row, short column) override;
    short MonthColumns() override;
    bool ShowsAverageRow() override;

private:
    struct Sums {
        std::vector<VentesTotalItem> months;
        double amount = 0, quantity = 0;
    };
    VUVUserVentes& mVentes;
    short mMonths = 0;
    short mId = 0;
    Sums mYears[3]; // the period, one year back, two years back
    CPArray_T<VentesTotalItem> mItems;
};

// What both tables share; the twins give the rows, the totals and the request's id.
class VUVUserVentes : public VUVUserTableModule {
public:
    VUVUserVentes(VUVUserPreferences& group, short id, short slot, bool registered, const VUVVentesPrefs& prefs);
    ~VUVUserVentes() override;

    // The frame's initialisation, then the record's display mode. A module given no
    // window makes its own with the table filling it.
    void IUserVentes(CPWindow* window);
    virtual void DisplayModeChanged() {}

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return *mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    VUVUserVentesTable& GetVentesTable() { return mTable; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

    virtual CPResourceSet& GetRowsSet() = 0;
    virtual void TotauxToArray(VUVUserTotaux& totaux, short id, uint16_t fromMonth, uint16_t fromYear,
                               uint16_t toMonth, uint16_t toYear, CPArray_T<VentesTotalItem>& items, double* amount,
                               double* quantity) = 0;
    // The record of a row in its place of the request.
    virtual void SetRequestID(VUVFacturesRequest& request, short id) = 0;
    virtual uint32_t GetShowCommand() const = 0;

    void GetPrefs(VUVVentesPrefs* prefs) const { *prefs = mPrefs; }
    short GetDisplayMode() const { return mPrefs.displayMode; }
    void SetDisplayMode(short mode);
    bool GetShowMoyenne() const { return mPrefs.showMoyenne != 0; }
    void SetShowMoyenne(bool on);
    static short LinesOfMode(short mode);

    // The invoice list restricted by the request: the group's invoice list when it has
    // one, and the main window's pending request when the module is shown there.
    virtual void ShowFactures(const VUVFacturesRequest& request);

    short GetCellLines() override { return LinesOfMode(mPrefs.displayMode); }
    short GetModuleMenuID() override { return kVUVVentesMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    // Sales have no statuses: every status counts and the switches change nothing.
    bool ReadStatus(int) const override { return true; }
    void StoreStatus(bool, bool, bool) override {}
    uint32_t ReadDevise() const override { return mPrefs.devise; }
    void StoreDevise(uint32_t code) override { mPrefs.devise = code; }
    // The record in the twin's own type.
    virtual void StorePrefs() = 0;
    void WriteSettings() override;

    VUVVentesPrefs mPrefs;

private:
    VUVUserVentesTable mTable;
    VUVUserVentesTopLeft mTopLeft;
    VUVUserVentesColumns mColumns;
    std::unique_ptr<VUVUserVentesRows> mRows;

protected:
    // The rows header, made by the twin once its rows set exists; the view and the rows
    // go before the twin's set does.
    void MakeRows();
    void ReleaseParts();
};

class VUVUserVentesParArticles : public VUVUserVentes {
public:
    VUVUserVentesParArticles(VUVUserPreferences& group, bool registered);
    ~VUVUserVentesParArticles() override;
    void IUserVentesParArticles(CPWindow* window) { IUserVentes(window); }

    CPResourceSet& GetRowsSet() override { return *mArticles; }
    void TotauxToArray(VUVUserTotaux& totaux, short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                       uint16_t toYear, CPArray_T<VentesTotalItem>& items, double* amount, double* quantity) override;
    void SetRequestID(VUVFacturesRequest& request, short id) override { request.article = id; }
    uint32_t GetShowCommand() const override { return kVUVVentesParArticlesShowCommand; }
    uint32_t GetModuleType() override { return CPFourCC("eVpA"); }

protected:
    void StorePrefs() override;

private:
    CPResourceSet* mArticles;
};

class VUVUserVentesParClients : public VUVUserVentes {
public:
    VUVUserVentesParClients(VUVUserPreferences& group, bool registered);
    ~VUVUserVentesParClients() override;
    void IUserVentesParClients(CPWindow* window) { IUserVentes(window); }

    CPResourceSet& GetRowsSet() override;
    void TotauxToArray(VUVUserTotaux& totaux, short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                       uint16_t toYear, CPArray_T<VentesTotalItem>& items, double* amount, double* quantity) override;
    void SetRequestID(VUVFacturesRequest& request, short id) override { request.client = id; }
    uint32_t GetShowCommand() const override { return kVUVVentesParClientsShowCommand; }
    uint32_t GetModuleType() override { return CPFourCC("eVpC"); }

protected:
    void StorePrefs() override;

private:
    std::unique_ptr<VUVUserClientsSet> mClients;
};
