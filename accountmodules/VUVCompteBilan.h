// The category balance of one account: how much each category received or spent in
// each month of a period, with the period's total and, on demand, the monthly
// average, the category's target and the gap between them. Four kinds: every
// category, or only the expense, income or savings categories. Each cell shows one
// to three lines (the display mode); a click on a number opens the operations behind
// it, a click on a target edits it.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "accountmodules/VUVCompteAnalysisModule.h"
#include "core/CPPeriod.h"
#include "core/CPResourceSet_T.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVTableView.h"
#include "records/Categorie.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVTotaux.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>

class VUVCompteBilan;
class VUVDetailFilter;

// Categories first (one position per category, then the total and the cumulation).
class VUVCompteBilanRows : public CPResourceTableHeader {
public:
    VUVCompteBilanRows(VUVCompteBilan& module, CPResourceSet_T<Categorie>& set, CPTable& table);
    bool HasUndefinedHeader() override { return false; }
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }

private:
    VUVCompteBilan& mModule;
};

// The months of the period, the total, then the average, target and gap when targets
// are shown.
class VUVCompteBilanColumns : public CPTableHeader {
public:
    VUVCompteBilanColumns(VUVCompteBilan& module, CPTable& table);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVCompteBilan& mModule;
};

class VUVCompteBilanTable : public VUVAnalysisMonthsTable<VUVCompteBilan, CatTotalItem>, public CPListener {
public:
    VUVCompteBilanTable(VUVCompte& compte, VUVCompteBilan& module);
    ~VUVCompteBilanTable() override;

    void BeforeEvaluatingData(short category) override;
    using CPTable::BeforeEvaluatingData;
    // The detail filter of the operations behind the number; target editing on a
    // category's target cell (flag true); null for anything else.
    CPCellViewer* OpenCell(short category, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The amounts one line of a cell shows, by status.
    static MontantSet SetupLineValue(short mode, short line, const ExtMontantSet& source);
    // Month, year and category of a cell, the period moved by yearShift years; false
    // when the month is after the period or the position names no category.
    bool CellToData(short category, short column, short yearShift, uint16_t* month, uint16_t* year,
                    short* categorie);

    // The header models.
    VUVCompteBilanRows& GetRows() { return *mRows; }
    VUVCompteBilanColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    VUVTableBuffer& GetTableBuffer() { return mBuffer; }

private:
    void CategorieChanged(const CatMonthItemChange* change);
    void LoadTotals(short categorie, uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1, ExtMontantSet* total) override;

    VUVTableBuffer mBuffer;
    VUVCompteBilanColumns mColumns;
    std::unique_ptr<VUVCompteBilanRows> mRows;
    CPTableTopLeft mTopLeft{*this};
    short mCategorie = 0;
};

class VUVCompteBilan : public VUVCompteAnalysisModule<VUVCompteBilanPrefs> {
public:
    // registered: the account's balance of its kind (settings written back at the end).
    VUVCompteBilan(VUVCompte& compte, TypeOfBilan kind, CPResourceSet_T<Categorie>& categories, bool registered);
    ~VUVCompteBilan() override;

    // The account's module, then its window (its own without one), the table view
    // over the whole window when the module made its window.
    virtual void ICompteBilan(CPWindow* window);
    // Categories of undefined kind get one from their last 24 months.
    virtual void CheckCategories();
    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}
    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The balance's menu in the bar while its own window is in front.
    void InstallMenus() override;

    TypeOfBilan GetKind() const { return mKind; }
    void SetDisplayMode(short mode) override;
    bool GetShowObjectifs() const { return mPrefs.showObjectifs != 0; }
    void SetShowObjectifs(bool show);
    CPResourceSet_T<Categorie>& GetCategories() const { return mCategories; }
    VUVCompteBilanTable& GetTable() { return mTable; }
    // The category of the table's selection.
    bool GetSelectedCategorie(short* id);
    // n months from the begin month; false, nothing changed, outside 1 to 1,200.
    bool DoCmdDefinePeriodLength(int32_t months);
    void GoToNextPeriod();
    void GoToPrevPeriod();
    void SetPeriod(const CPMonthPeriod& period);

protected:
    void DoCmdSort();
    // The selected categories merged into one chosen among the account's.
    void DoCmdGroup();
    void PeriodMoved(bool rowsToo);

private:
    bool mRegistered;
    TypeOfBilan mKind;
    CPResourceSet_T<Categorie>& mCategories;
    VUVCompteBilanTable mTable;
};

// The categories of one kind, a live part of the account's categories.
class VUVCompteBilanCategories : public CPSubResourceSet_T<Categorie> {
public:
    VUVCompteBilanCategories(CPResourceSet_T<Categorie>& parent, TypeOfCategorie kind)
        : CPSubResourceSet_T<Categorie>(parent), mKind(kind) {}
    using CPSubResourceSet_T<Categorie>::IsConcerned;
    bool IsConcerned(const unsigned char*, Categorie& record) override { return record.type == mKind; }

private:
    TypeOfCategorie mKind;
};

// The expense, income and savings balances: the module over its own live sub-set.
class VUVCompteSubBilan : private std::unique_ptr<VUVCompteBilanCategories>, public VUVCompteBilan {
public:
    VUVCompteSubBilan(VUVCompte& compte, TypeOfBilan kind, bool registered);
};

// Opens the account's balance of that kind in its own window, or brings it to front.
void VUVShowCompteBilan(VUVCompte& compte, uint8_t kind);
