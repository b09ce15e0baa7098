// The cross table of one account: over a period of whole months, the amounts of each
// category (rows) split by analytic allocation (columns), each side followed by a line
// for what has none and by a total. A cell shows one to three lines with the display
// modes of the category balance, the same months one and two years earlier included;
// a click on a number opens exactly the operations behind it. The categories and the
// allocations are kept from the table: edit, rename (onto a taken name: merge), group,
// delete, sort.
#pragma once

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailFilterAddOn.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "accountmodules/VUVCompteAffectationsFilters.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "accountmodules/VUVCompteAnalysisModule.h"
#include "accountmodules/VUVCompteOperationTotalizer.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

#include <memory>
#include <vector>

class VUVCompteBilanCroise;

// Commands of the cross table (with the modes, periods and statuses of the balance).
enum : uint32_t {
    kVUVCroiseCmdDelete = 15,
    kVUVCroiseCmdShow = 1120, // the account's command that shows the table
    kVUVCroiseCmdHT = 2107,
    kVUVCroiseCmdTTC = 2108,
    kVUVCroiseCmdEdit = 4600,
    kVUVCroiseCmdRename = 4601,
    kVUVCroiseCmdGroup = 4602,
    kVUVCroiseCmdCategories = 4610,
    kVUVCroiseCmdSortCategories = 4611,
    kVUVCroiseCmdAffectations = 4612,
    kVUVCroiseCmdSortAffectations = 4613,
};

// A side of the table: its records, then one line for none (id 0), then the total.
class VUVCompteBilanCroiseHeader : public CPResourceTableHeader {
public:
    // undefinedIndex: the undefined line's name in the cross tables' list (5833).
    VUVCompteBilanCroiseHeader(CPTable& table, CPResourceSet& set, bool first, short undefinedIndex)
        : CPResourceTableHeader(table, set, first), mUndefinedIndex(undefinedIndex) {}
    bool HasUndefinedHeader() override { return true; }
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return false; }
    // "Sans catégorie", "Sans affectation" in italics on the undefined line.
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPResourceTableHeader::GetHeaderName;
    // The records alone, without the undefined line.
    short GetNbOfRecords() { return fSet.GetResourcesCount(); }

private:
    short mUndefinedIndex;
};
// Rows over the categories, columns over the allocations.
class VUVCompteBilanCroiseRows : public VUVCompteBilanCroiseHeader {
public:
    using VUVCompteBilanCroiseHeader::VUVCompteBilanCroiseHeader;
};
class VUVCompteBilanCroiseColumns : public VUVCompteBilanCroiseHeader {
public:
    using VUVCompteBilanCroiseHeader::VUVCompteBilanCroiseHeader;
};
class VUVCompteBilanCroiseTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// What a line of a cross table's cell shows in a display mode: the totals of its column
// in the line's year (past the columns, the row's totals of that year).
MontantSet VUVCroiseLineAmounts(short mode, short line, short column, const CPArray_T<VUV2ResTotalItem> (&items)[3],
                                const ExtMontantSet (&sums)[3]);

class VUVCompteBilanCroiseTable : public VUVAnalysisModuleTable<VUVCompteBilanCroise>, public CPListener {
public:
    VUVCompteBilanCroiseTable(VUVCompte& compte, VUVCompteBilanCroise& module);
    ~VUVCompteBilanCroiseTable() override;

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    // The detail filter of exactly the operations and split lines behind the number.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    // Its columns are allocations, not months: the table's own running total.
    double GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override {
        return CPTable::GetNumCumul(column, line, colour, style, justif);
    }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The category and allocation of a cell (0 past the records); always true.
    bool CellToData(short row, short column, short* categorie, short* affectation);
    // The cell of a category and an allocation (0: the undefined line); false when the
    // table shows no such record.
    bool DataToCell(short categorie, short affectation, short* row, short* column);

    VUVCompteBilanCroiseRows& GetRows() { return mRows; }
    VUVCompteBilanCroiseColumns& GetColumns() { return mColumns; }
    VUVCompteBilanCroiseTopLeft& GetTopLeft() { return mTopLeft; }
    VUVTableBuffer& GetTableBuffer() { return mBuffer; }

protected:
    bool BoldColumn(short column) override;
    short MonthColumns() override;

private:
    void PairChanged(short year, const VUV2ResTotalChange* change);

    VUVTableBuffer mBuffer;
    VUVCompteBilanCroiseColumns mColumns;
    VUVCompteBilanCroiseRows mRows;
    VUVCompteBilanCroiseTopLeft mTopLeft{*this};
    // The row being evaluated: its category, one item per column and its sum, years N
    // to N-2.
    short mCategorie = 0;
    CPArray_T<short> mColumnIDs;
    CPArray_T<VUV2ResTotalItem> mItems[3];
    ExtMontantSet mSums[3];
};

class VUVCompteBilanCroise : public VUVCompteAnalysisModule<VUVCompteBilanCroisePrefs> {
public:
    // registered: the account's table (settings written back at the end).
    VUVCompteBilanCroise(VUVCompte& compte, bool registered);
    ~VUVCompteBilanCroise() override;

    // The account's module, then its window (its own without one, with a table view
    // over all of it), the stored mode and VAT choice.
    virtual void ICompteBilanCroise(CPWindow* window);
    // The totals move to the period and, as the mode shows them, to the same months one
    // and two years earlier.
    virtual void PeriodChanged();
    virtual void DisplayModeChanged() {}
    virtual void DoCmdCategories();
    virtual void DoCmdAffectations();
    // The account's name and the months.
    void UpdateWindowTitle();
    unsigned char* GetWindowTitle(unsigned char* title);

    uint32_t GetModuleType() override { return CPFourCC("eBiA"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The cross tables' menu in the bar while the table's own window is in front.
    void InstallMenus() override;

    // Years back 0, 1 or 2. The module's GetTotaux(ExtMontantSet*) stays hidden: beside
    // it GetTotaux(0) would be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    VUVCompteBilanCroiseTotaux& GetTotaux(short yearsBack = 0) { return *mTotaux[yearsBack]; }
#pragma GCC diagnostic pop
    void SetDisplayMode(short mode) override;
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    // The three totals reload with or without VAT.
    void SetDisplayTTC(bool ttc);
    void DoCmdDisplayTTC(bool ttc) { SetDisplayTTC(ttc); }
    CPResourceSet_T<Categorie>& GetCategories() const { return mCategories; }
    CPResourceSet& GetAffectations() const { return mAffectations; }
    VUVCompteBilanCroiseTable& GetTable() { return mTable; }

    // The category of the first selected whole row (whole column when the view turned
    // the table), the allocation of the first selected whole column; false on the
    // undefined and total lines.
    bool GetSelectedCategorie(short* id);
    bool GetSelectedAffectation(short* id);
    bool CategorieSelected();
    bool AffectationSelected();
    // On the selected category, else the selected allocation.
    void DoCmdEdit();
    void DoCmdRename();
    void DoCmdDelete();
    void DoCmdGroup();
    void DoCmdSortCategories() { mCategories.SortResources(); }
    void DoCmdSortAffectations() { mAffectations.SortResources(); }

    // n months from the begin month; false, nothing changed, outside 1 to 1,200.
    bool DoCmdDefinePeriodLength(int32_t months);
    void GoToNextPeriod();
    void GoToPrevPeriod();
    void SetPeriod(const CPMonthPeriod& period);

private:
    // Along the categories' side (true) or the allocations'.
    bool SelectedRecord(bool categories, short* id);
    std::vector<short> SelectedRecords(bool categories);
    void PeriodMoved();
    void LoadShownYears();

    bool mRegistered;
    CPResourceSet_T<Categorie>& mCategories;
    CPResourceSet& mAffectations;
    std::unique_ptr<VUVCompteBilanCroiseTotaux> mTotaux[3];
    VUVCompteBilanCroiseTable mTable;
};

// ---------------------------------------------------------------- detail filters

// What bears both one category and one allocation (id 0: none); both names follow
// their sets.
class VUVCompteBilanCroiseFilterAddOn : public VUVDetailFilterAddOn, public CPListener {
public:
    VUVCompteBilanCroiseFilterAddOn(VUVCompte& compte, short categorie, short affectation);
    explicit VUVCompteBilanCroiseFilterAddOn(VUVCompte& compte) : VUVCompteBilanCroiseFilterAddOn(compte, 0, 0) {}
    ~VUVCompteBilanCroiseFilterAddOn() override;

    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& sousOp) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    const unsigned char* GetCategorieName() const { return mCategorieName; }
    const unsigned char* GetAffectationName() const { return mAffectationName; }

private:
    CPResourceSet* mCategories;
    CPResourceSet* mAffectations;
    short mCategorie, mAffectation;
    unsigned char mCategorieName[256] = {0};
    unsigned char mAffectationName[256] = {0};
};

// Everything in the range.
class VUVCompteBilanCroiseTotalAddOn : public VUVDetailFilterAddOn {
public:
    unsigned char* AddToFilterName(unsigned char* title) override { return title; }
    bool OperationIsConcerned(VUVCompte&, int32_t, Operation&) override { return true; }
    bool SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t, SousOperation&) override { return true; }
};

// The flags of a cross detail: VAT split off, statuses, sign, VAT lines; then the range.
struct VUVCompteCroiseDetail {
    bool tvaSplit = true;
    short statusMask = 7;
    MontantType montantType = 2;
    TvaFilter tvaFilter = 0;
    uint16_t firstMonth = 1, firstYear = 1904, lastMonth = 1, lastYear = 1904;
};

// The months filter of the account (kind 10) with one of the add-ons above, split lines
// always listed.
template <class AddOn> class VUVCompteBilanCroiseFilter_T : public AddOn, public VUVCompteMonthsDetailFilter {
public:
    template <class... AddOnArgs>
    VUVCompteBilanCroiseFilter_T(VUVCompte& compte, const VUVCompteCroiseDetail& d, AddOnArgs&&... args)
        : AddOn(std::forward<AddOnArgs>(args)...),
          VUVCompteMonthsDetailFilter(compte, d.tvaSplit, true, d.statusMask, d.montantType, d.tvaFilter,
                                      d.firstMonth, d.firstYear, d.lastMonth, d.lastYear) {
        SetFilterAddOn(*this);
    }
};

class VUVCompteBilanCroiseDetailFilter : public VUVCompteBilanCroiseFilter_T<VUVCompteBilanCroiseFilterAddOn> {
public:
    VUVCompteBilanCroiseDetailFilter(VUVCompte& compte, short categorie, short affectation,
                                     const VUVCompteCroiseDetail& d)
        : VUVCompteBilanCroiseFilter_T(compte, d, compte, categorie, affectation) {}
};
class VUVCompteBilanCroiseCategorieDetailFilter
    : public VUVCompteBilanCroiseFilter_T<VUVCompteCategorieFilterAddOn> {
public:
    VUVCompteBilanCroiseCategorieDetailFilter(VUVCompte& compte, short categorie, const VUVCompteCroiseDetail& d)
        : VUVCompteBilanCroiseFilter_T(compte, d, compte, categorie) {}
};
class VUVCompteBilanCroiseAffectationDetailFilter
    : public VUVCompteBilanCroiseFilter_T<VUVCompteAffectationFilterAddOn> {
public:
    VUVCompteBilanCroiseAffectationDetailFilter(VUVCompte& compte, short affectation, const VUVCompteCroiseDetail& d)
        : VUVCompteBilanCroiseFilter_T(compte, d, compte, affectation) {}
};
class VUVCompteBilanCroiseTotalDetailFilter : public VUVCompteBilanCroiseFilter_T<VUVCompteBilanCroiseTotalAddOn> {
public:
    VUVCompteBilanCroiseTotalDetailFilter(VUVCompte& compte, const VUVCompteCroiseDetail& d)
        : VUVCompteBilanCroiseFilter_T(compte, d) {}
};

// Opens the account's cross table in its own window, or brings it to front.
void VUVShowCompteBilanCroise(VUVCompte& compte);
