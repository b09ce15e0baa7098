// The securities of every open account counted for them, over a period: one row per
// security of each account (a security held in two accounts gives two rows), with its
// quantities at the period's start and end, its purchases and sales, its average
// purchase prices, its realised gain, its price, value and latent gain, then a total
// row. Every amount of a row is in the reference currency before the display's
// conversion, whatever the account's currency. It also downloads prices, shows a
// security's information page and edits a security.
#pragma once

#include "mainwindow/VUVUserTableModule.h"
#include "records/Titre.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVTotaux.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

#include <optional>

class VUVTableView;
class VUVUserTitres;
class VUVUserCompteServices;
class VUVUserTitresSet;

enum : uint32_t {
    kVUVTitresShowCommand = 2015,
    kVUVTitresNoneCommand = 3201,
    kVUVTitresUpdateAllCommand = 3203,
    kVUVTitresInfosCommand = 3204,
    kVUVTitresUpdateCommand = 3205,
    kVUVTitresEditCommand = 3206,
};

enum : short {
    kVUVTitresModuleID = 1017,
    kVUVTitresTitleIndex = 67,
    kVUVTitresColumns = 14,
    kVUVTitresColumnStrings = 365,
    kVUVTitresMenuID = 9017,
};

// The entries of the group's securities list, named as in their account; then a total.
class VUVUserTitresRows : public CPResourceTableHeader {
public:
    VUVUserTitresRows(CPTable& table, VUVUserTitresSet& titres);
    bool HasTotalHeader() override { return true; }
};

// The fourteen figures, their titles dated with the period's begin or end.
class VUVUserTitresColumns : public CPTableHeader {
public:
    VUVUserTitresColumns(CPTable& table, VUVUserTitres& module) : CPTableHeader(table, false), mModule(module) {}
    short GetNbOfDataHeaders() override { return kVUVTitresColumns; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override;

private:
    VUVUserTitres& mModule;
};

class VUVUserTitresTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// What the cells of one row need, fetched once per row. Amounts are in the reference
// currency; prices in the units of the period's end.
struct VUVTitresRowValues {
    short entry = 0;
    Titre titre;
    TitreTotalValues totals;
    double gain = 0, startPrice = 0, endPrice = 0;
    float gainPercentage = 0;
    double price = 0, value = 0, latentGain = 0;
    float latentPercentage = 0;
};

class VUVUserTitresTable : public VUVUserModuleTable {
public:
    VUVUserTitresTable(VUVUserPreferences& group, VUVUserTitres& module);

    // The figures of a list entry over the module's period.
    VUVTitresRowValues RowValues(short entry);
    double CellValue(const VUVTitresRowValues& values, short column, short line) const;

    static bool IsQuantityColumn(short column);
    static bool IsPercentageColumn(short column);

    void GetNumContext(short first, short second, short* decimals, bool* thousands) override;
    using VUVUserModuleTable::GetNumContext;
    void BeforeEvaluatingData(short row) override;
    void AfterEvaluatingData(short row) override;
    // A whole evaluation walks each account's operations once for every row's gains.
    void BeforeEvaluatingData() override;
    void AfterEvaluatingData() override;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    double GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override;
    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override;
    void GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                        CPHJustif* justif) override;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;

    // Quantities without their trailing zeros, percentages with '%' (group decimals for
    // quantities of at least 1).
    void TrimText(short column, unsigned char* text);

protected:
    bool TotauxConcernMe(uint32_t code) override { return code == kVUVTotauxTitresChanged && !mEvaluating; }

private:
    VUVUserTitres& mTitres;
    VUVTitresRowValues mRow;
    bool mEvaluating = false;
    std::optional<VUVTotaux::TitresFiscBatch> mFiscBatch;
};

class VUVUserTitres : public VUVUserTableModule_T<VUVCompteTitresPrefs> {
public:
    VUVUserTitres(VUVUserPreferences& group, bool registered);
    ~VUVUserTitres() override;

    // The frame's initialisation with the engine's securities over the period. A module
    // given no window makes its own with the table filling it.
    void IUserTitres(CPWindow* window);

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    VUVUserTitresTable& GetTitresTable() { return mTable; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    CPPeriod GetTitresPeriod() { return CPPeriod(GetPeriod().GetBeginDate(), GetPeriod().GetEndDate()); }

    // The security selected in the front table view: its list entry, its account and
    // its id there. false when none is.
    bool GetSelectedTitre(short* entry, VUVUserCompteServices** compte, short* titreID);
    bool TitreSelected();
    // Edits a list entry's security in its account's dialog; written back when validated.
    void EditTitre(short entry);
    // Downloads the prices of every security, or of the selected one, and reports failures.
    void DoCmdUpdateAll();
    void DoCmdUpdateSelected();
    void DoCmdInfos();

    short GetCellLines() override { return 1; }
    uint32_t GetModuleType() override { return CPFourCC("ePor"); }
    short GetModuleMenuID() override { return kVUVTitresMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    VUVUserTitresTable mTable;
    VUVUserTitresTopLeft mTopLeft;
    VUVUserTitresColumns mColumns;
    VUVUserTitresRows mRows;
};

// Shows the group's securities, brought forward or made in a window of their own.
VUVModule* VUVShowUserTitres(VUVUserPreferences& group);
