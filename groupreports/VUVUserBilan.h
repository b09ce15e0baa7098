// The group's result by month: what the operations of the accounts ticked for the
// balances put on each category of the group, month by month, net of VAT, in the
// group's currency (or shown in another). The expense and income reports show the
// categories of their kind only.
#pragma once

#include "core/CPResourceSet_T.h"
#include "groupreports/VUVUserMonthsReport.h"
#include "records/Categorie.h"
#include "records/VUVTotaux.h"

class VUVUserBilan;

enum : uint32_t {
    kVUVBilanResultatShowCommand = 2012,
    kVUVBilanDepensesShowCommand = 2017,
    kVUVBilanRecettesShowCommand = 2018,
    kVUVBilanEpargneShowCommand = 2019,
};
enum : short {
    kVUVUserBilanModuleID = 1008,
    kVUVUserBilanTitleIndex = 18, // to 21 by kind
    kVUVUserBilanStrings = 354,
    kVUVUserBilanPrefsPane = 6,
};

class VUVUserBilanTable : public VUVUserMonthsReportTable {
public:
    VUVUserBilanTable(VUVUserPreferences& group, VUVUserBilan& module, CPResourceSet_T<Categorie>& categories);

    void LoadRow(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                 std::vector<ExtMontantSet>& months, ExtMontantSet& total) override;
    // The category detail of the cell's line; a target cell edits the target.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;

protected:
    bool TotauxConcernMe(uint32_t code) override;
    double GetTarget(short id) override;
    void SetTarget(short id, double target) override;

private:
    VUVUserBilan& mBilan;
    CPResourceSet_T<Categorie>& mCategories;
    CPArray_T<CatTotalItem> mItems;
};

class VUVUserBilan : public VUVUserMonthsReport {
public:
    // kind: 0 result, 1 expenses, 2 income, 3 savings; registered: the group's report of
    // its kind (its settings written back at the end).
    VUVUserBilan(VUVUserPreferences& group, TypeOfBilan kind, CPResourceSet_T<Categorie>& categories,
                 bool registered);
    ~VUVUserBilan() override;

    // The group's category totals loaded, categories without a kind typed, the mode set.
    void IUserBilan(CPWindow* window);
    // A category of no kind becomes income when its last 24 months add up above 0,
    // else expense.
    virtual void CheckCategories();

    VUVUserMonthsReportTable& GetReportTable() override { return mTable; }
    VUVUserBilanTable& GetBilanTable() { return mTable; }
    TypeOfBilan GetKind() const { return mKind; }
    CPResourceSet_T<Categorie>& GetCategories() const { return mCategories; }
    bool GetSelectedCategorie(short* id) { return GetSelectedRecord(id); }
    bool CategorieSelected() {
        short id = 0;
        return GetSelectedRecord(&id);
    }
    void GetPrefs(VUVCompteBilanPrefs* prefs);

    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;

protected:
    void WriteSettings() override;

private:
    static VUVPeriodModuleTTCPrefs ReadSettings(VUVUserPreferences& group, TypeOfBilan kind);

    TypeOfBilan mKind;
    CPResourceSet_T<Categorie>& mCategories;
    VUVUserBilanTable mTable;
};

// The categories of one kind, a live part of the group's categories.
class VUVUserBilanCategories : public CPSubResourceSet_T<Categorie> {
public:
    VUVUserBilanCategories(CPResourceSet_T<Categorie>& parent, TypeOfCategorie kind)
        : CPSubResourceSet_T<Categorie>(parent), mKind(kind) {}
    using CPSubResourceSet_T<Categorie>::IsConcerned;
    bool IsConcerned(const unsigned char*, Categorie& record) override { return record.type == mKind; }

private:
    TypeOfCategorie mKind;
};

// The expense, income and savings reports: the report over its own live sub-set.
class VUVUserSubBilan : private std::unique_ptr<VUVUserBilanCategories>, public VUVUserBilan {
public:
    VUVUserSubBilan(VUVUserPreferences& group, TypeOfBilan kind, bool registered);
};

// The group's categories as a typed set; null when the group has none.
CPResourceSet_T<Categorie>* VUVUserCategoriesOf(VUVUserPreferences& group);
// Shows the group's report of that kind, in its own window when none is shown yet.
VUVModule* VUVShowUserBilan(VUVUserPreferences& group, TypeOfBilan kind);
