// The incremental totals engine behind every analysis: totals of operations and
// split lines by category, budget post, third party and deal and month, by saved
// filter and month, by security, and three cash-position cumulations. It is fed
// operation by operation (a quiet walk when totals are loaded, then one call per
// change) and broadcasts each moved total as 'TOTO' so that a view redraws one cell.
// The derived engine of a document supplies the record sets, the carried-forward
// balances and the walk of its accounts.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPPeriod.h"
#include "records/FiltreItem.h"
#include "records/MontantSet.h"
#include "records/Titre.h"
#include "records/TresorCumul.h"
#include "records/UserCompte.h"
#include "records/VUVTotauxServices.h"

#include <unordered_map>
#include <vector>

class CPResourceSet;
class VUVCompteServices;
struct Operation;
struct SousOperation;
struct Titre;

constexpr uint32_t kVUVTotauxMessage = CPFourCC("TOTO");
// The whole 'TOTO' vocabulary.
enum : uint32_t {
    kVUVTotauxReset = 1,
    kVUVTotauxPreloaded = 2,
    kVUVTotauxCompteLoaded = 3,     // VUVCompteServices*
    kVUVTotauxCategorieChanged = 4, // CatMonthItemChange*
    kVUVTotauxPosteChanged = 5,     // PosteMonthItemChange*
    kVUVTotauxFiltreChanged = 6,    // FiltreMonthItemChange*
    kVUVTotauxTresorChanged = 7,
    kVUVTotauxTitresChanged = 8,
    kVUVTotauxTiersChanged = 9,    // TiersMonthItemChange*
    kVUVTotauxAffaireChanged = 10, // AffaireMonthItemChange*
    kVUVTotauxVentesChanged = 11,
    kVUVTotauxTdBChanged = 12,
    kVUVTotalizerCompteChanged = 20,
    kVUVTotalizerCellChanged = 21,
};

using TotauxModule = uint8_t;
enum : TotauxModule {
    kTotauxTresor = 1,
    kTotauxBilan = 2,
    kTotauxFiltres = 3,
    kTotauxTitres = 4,
    kTotauxBudget = 5,
    kTotauxTiers = 6,
    kTotauxAffaires = 7,
    kTotauxExtra1 = 8,
    kTotauxExtra2 = 9,
};

// The kinds of totals an operation acts on.
struct VUVTotauxModules {
    VUVTotauxModules() = default;
    VUVTotauxModules(bool bilan, bool filtres, bool tresor, bool titres, bool budget, bool tiers,
                     bool affaires, bool extra1, bool extra2)
        : bilan(bilan), filtres(filtres), tresor(tresor), titres(titres), budget(budget), tiers(tiers),
          affaires(affaires), extra1(extra1), extra2(extra2) {}
    // Only the kind's flag set; a value outside 1 to 9 sets none.
    static VUVTotauxModules Only(TotauxModule module);

    bool bilan = true;
    bool filtres = true;
    bool tresor = true;
    bool titres = true;
    bool budget = true;
    bool tiers = true;
    bool affaires = true;
    bool extra1 = true;
    bool extra2 = true;
};

#pragma pack(push, 2)
// One id's totals for one attributed month. Kind only tells the four arrays apart.
template <int Kind> struct VUVMonthTotalItem : CPSwapOnlyRecord<VUVMonthTotalItem<Kind>> {
    VUVMonthTotalItem() = default;
    VUVMonthTotalItem(uint16_t m, uint16_t y, int16_t i) : month(m), year(y), id(i) {}
    void ByteSwap() {
        month = CPByteSwap(month);
        year = CPByteSwap(year);
        id = CPByteSwap(id);
        montant.ByteSwap();
    }

    uint16_t month = 0; // the month the amounts are attributed to, 1 to 12
    uint16_t year = 0;  // MonthDateToYear of that month and the operation's date
    int16_t id = 0;     // category, post, third party or deal; 0 none
    ExtMontantSet montant;
};
#pragma pack(pop)

using CatTotalItem = VUVMonthTotalItem<kTotauxBilan>;
using PosteTotalItem = VUVMonthTotalItem<kTotauxBudget>;
using TiersTotalItem = VUVMonthTotalItem<kTotauxTiers>;
using AffaireTotalItem = VUVMonthTotalItem<kTotauxAffaires>;
static_assert(sizeof(CatTotalItem) == 54);
static_assert(offsetof(CatTotalItem, year) == 2 && offsetof(CatTotalItem, id) == 4 &&
              offsetof(CatTotalItem, montant) == 6);

// The data of 'TOTO' 4, 5, 9 and 10.
struct VUVMonthItemChange {
    uint16_t month;
    uint16_t year;
    int16_t id;
};
using CatMonthItemChange = VUVMonthItemChange;
using PosteMonthItemChange = VUVMonthItemChange;
using TiersMonthItemChange = VUVMonthItemChange;
using AffaireMonthItemChange = VUVMonthItemChange;

#pragma pack(push, 2)
// Holdings of one security by status.
struct TitreTotalValues {
    void Clear() { *this = TitreTotalValues(); }
    void ByteSwap();

    MontantSet quantiteInitiale;
    MontantSet soldeInitial;
    MontantSet quantiteAchetee;
    MontantSet totalAchats;
    MontantSet quantiteVendue;
    MontantSet totalVentes; // positive
    MontantSet quantite;
    MontantSet solde;     // purchases added, sales subtracted
    MontantSet plusValue; // quantite x selling price - solde
};
static_assert(sizeof(TitreTotalValues) == 216);

struct TitreTotalItem {
    TitreTotalItem() = default;
    explicit TitreTotalItem(int16_t id) : titre(id) {}
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    int16_t titre = 0;
    TitreTotalValues period; // over the module's period
    TitreTotalValues total;  // over all dates
};
#pragma pack(pop)
static_assert(sizeof(TitreTotalItem) == 434);
static_assert(offsetof(TitreTotalItem, period) == 2 && offsetof(TitreTotalItem, total) == 218);

// The cell arrays of the engine grow by large steps: a full walk inserts
// thousands of cells one by one.
template <class T> class VUVTotalArray_T : public CPEncodableArray_T<T> {
public:
    VUVTotalArray_T() { this->mGrowStep = 1024; }
    // Item n in place, for the hot paths; valid until the array changes size.
    T* ItemAt(uint32_t n) {
        this->CheckIndex(n);
        return reinterpret_cast<T*>(this->ItemPtr(n));
    }
};

class VUVTotaux : public CPListener, public CPBroadcaster, public VUVTotauxServices {
public:
    VUVTotaux() = default;
    ~VUVTotaux() override;
    VUVTotaux(const VUVTotaux&) = delete;
    VUVTotaux& operator=(const VUVTotaux&) = delete;

    void ITotaux() {}

    static int32_t sCompareCategoriesTotalItem(const void* key, const CatTotalItem& item, uint32_t, void*);
    static int32_t sComparePostesTotalItem(const void* key, const PosteTotalItem& item, uint32_t, void*);
    static int32_t sCompareTiersTotalItem(const void* key, const TiersTotalItem& item, uint32_t, void*);
    static int32_t sCompareAffaireTotalItem(const void* key, const AffaireTotalItem& item, uint32_t, void*);
    static int32_t sCompareBudgetItems(const void* key, const BudgetItem& item, uint32_t, void*);
    static int32_t sCompareTitreFiscData(const void* key, const TitreFiscData& item, uint32_t, void*);

    // ---- virtual operations
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual void Reset();
    virtual void ResetModule(TotauxModule module);
    virtual void Preload();
    virtual void PreloadModule(TotauxModule module);
    // Marks the kind loaded, empties it and builds it again from the bookings.
    void LoadModule(TotauxModule module, bool& loaded);
    // The securities emptied and built again over the period.
    void ReloadTitres(CPPeriod period);
    virtual void LoadCompte(VUVCompteServices& compte, bool onlyToCompute);
    virtual void LoadCompte(VUVCompteServices& compte, TotauxModule module, bool onlyToCompute);

    // The sets the engine's document gave it (see the m...Set members).
    virtual CPResourceSet* GetCategories() { return mCategoriesSet; }
    virtual CPResourceSet* GetAffectations() { return mAffectationsSet; }
    virtual CPResourceSet* GetModes() { return mModesSet; }
    // Null when the engine keeps no budget.
    virtual CPResourceSet* GetPostes() { return mPostesSet; }
    virtual CPResourceSet* GetFilters() { return mFiltersSet; }
    virtual CPResourceSet* GetFiltersSets() { return mFiltersSetsSet; }
    virtual CPResourceSet* GetTitres() = 0;
    virtual CPResourceSet* GetTiers() { return mTiersSet; }
    virtual CPResourceSet* GetAffaires() { return mAffairesSet; }
    virtual CPResourceSet* GetTauxTVA() { return mTauxTVASet; }
    virtual void UpdateReportValues() = 0;
    // The account whose tables compile the saved filters; none in the base.
    virtual VUVCompteServices* GetFiltersCompte() { return nullptr; }

    // Flags: categories, filters, cash, securities, posts, third parties, deals,
    // the ninth kind, quiet, only-to-compute.
    virtual void AddOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres, bool tresor,
                              bool titres, bool budget, bool tiers, bool affaires, bool extra2, bool quiet,
                              bool onlyToCompute);
    virtual void ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp, bool bilan,
                                 bool filtres, bool tresor, bool titres, bool budget, bool tiers,
                                 bool affaires, bool extra2);
    virtual void RemoveOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres,
                                 bool tresor, bool titres, bool budget, bool tiers, bool affaires,
                                 bool extra2);
    // Flags: categories, filters, posts, third parties, deals, the ninth kind, quiet, only-to-compute.
    virtual void AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp, bool bilan,
                                  bool filtres, bool budget, bool tiers, bool affaires, bool extra2,
                                  bool quiet, bool onlyToCompute);
    virtual void ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldSousOp,
                                     SousOperation& newSousOp, bool bilan, bool filtres, bool budget,
                                     bool tiers, bool affaires, bool extra2);
    virtual void RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp,
                                     bool bilan, bool filtres, bool budget, bool tiers, bool affaires,
                                     bool extra2);

    virtual void CheckCategoriesItems();
    // Each Load... marks its kind loaded, empties it and builds it at once from the bookings.
    virtual void LoadBilan();
    // The sets whose records an account's shares are booked on.
    enum class CountedSet : uint8_t { kCategories, kPostes, kTiers, kAffaires };
    // Whether an account's share of that amount is booked, and on which record: id holds
    // the account's own on entry. Every share on its own record by default.
    virtual bool CountedID(VUVCompteServices& /*compte*/, CountedSet /*set*/, short& /*id*/,
                           double /*amount*/) {
        return true;
    }
    virtual void AddToCategoriesTotaux(VUVCompteServices& compte, OpStatus status, short categorie,
                                       uint32_t date, uint16_t month, bool income, double amount, bool quiet);
    virtual void CheckPostesItems();
    virtual void LoadBudget();
    virtual void AddToPostesTotaux(VUVCompteServices& compte, OpStatus status, short categorie, uint32_t date,
                                   uint16_t month, bool income, double amount, bool quiet);
    virtual void UpdateFilterItems();
    virtual void LoadFiltres();
    virtual void LoadTresor();
    virtual void LoadTitres(const CPPeriod& period);
    virtual bool LoadTitreInitialValues(short id, Titre& titre, TitreTotalItem* item);
    virtual void AddToTitreTotaux(VUVCompteServices& compte, short titre, uint32_t date, OpStatus status,
                                  bool purchase, double quantity, double amount, bool quiet) = 0;
    virtual void AddToTitreTotaux(VUVCompteServices& compte, short itemId, Titre& titre, uint32_t date,
                                  OpStatus status, bool purchase, double quantity, double amount, bool quiet);
    virtual void CheckTiersItems();
    virtual void LoadTiers();
    virtual void AddToTiersTotaux(VUVCompteServices& compte, OpStatus status, short tiers, uint32_t date,
                                  uint16_t month, bool income, double amount, bool quiet);
    virtual void CheckAffairesItems();
    virtual void LoadAffaires();
    virtual void AddToAffaireTotaux(VUVCompteServices& compte, OpStatus status, short affaire, uint32_t date,
                                    uint16_t month, bool income, double amount, bool quiet);
    virtual void ResetModules(const VUVTotauxModules& modules);
    virtual void PreloadModules(const VUVTotauxModules& modules);
    virtual void BeforePreloadModules(const VUVTotauxModules& modules);
    virtual void AfterPreloadModules(const VUVTotauxModules& modules);
    virtual void LoadCompte(VUVCompteServices& compte, const VUVTotauxModules& modules, bool quiet,
                            bool onlyToCompute);

    // ---- queries
    void GetCategorieTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out);
    void GetPosteTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out);
    void GetTiersTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out);
    void GetAffaireTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out);
    // One item per month of the range, zero where nothing was booked.
    void CategoriesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                 uint16_t toYear, CPArray_T<CatTotalItem>& array, ExtMontantSet* total);
    void PostesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                             uint16_t toYear, CPArray_T<PosteTotalItem>& array, ExtMontantSet* total);
    void TiersTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                            uint16_t toYear, CPArray_T<TiersTotalItem>& array, ExtMontantSet* total);
    void AffaireTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                              uint16_t toYear, CPArray_T<AffaireTotalItem>& array, ExtMontantSet* total);
    double GetBudgetValue(short poste, uint16_t month, uint16_t year);
    void SetBudgetValue(short poste, uint16_t month, uint16_t year, double value);
    void BudgetToArray(short poste, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                       CPArray_T<BudgetItem>& array, double* total);
    const ExtMontantSet& GetCategoriesGrandTotal() const { return mCategoriesTotal; }
    const ExtMontantSet& GetTiersGrandTotal() const { return mTiersTotal; }
    const ExtMontantSet& GetAffairesGrandTotal() const { return mAffairesTotal; }

    void SetTiersTTC(bool ttc);
    bool GetTiersTTC() const { return mTiersTTC; }
    void SetAffairesTTC(bool ttc);
    bool GetAffairesTTC() const { return mAffairesTTC; }

    // ---- what the scripting objects read (VUVTotauxServices)
    void GetCategorieTotaux(short id, short month, short year, ExtMontantSet& out) override {
        GetCategorieTotaux(id, uint16_t(month), uint16_t(year), &out);
    }
    void GetPosteTotaux(short id, short month, short year, ExtMontantSet& out) override {
        GetPosteTotaux(id, uint16_t(month), uint16_t(year), &out);
    }
    void GetFiltreMonthTotaux(short id, short month, short year, ExtMontantSet& out) override {
        GetFiltreMonthTotaux(id, uint16_t(month), uint16_t(year), &out);
    }
    double GetBudgetValue(short poste, short month, short year) override {
        return GetBudgetValue(poste, uint16_t(month), uint16_t(year));
    }
    void SetBudgetValue(short poste, short month, short year, double value) override {
        SetBudgetValue(poste, uint16_t(month), uint16_t(year), value);
    }

    // ---- cash
    // A bulk change of the account starts or ends (they nest): inside, the three
    // cumulations move only the amounts of the dates booked, and their running
    // balances are brought up to date once, at the end of the outermost one or when
    // something reads them.
    void BeginTresorBulkChange();
    void EndTresorBulkChange();
    bool InTresorBulkChange() const { return mTresorBulkDepth > 0; }
    // The same around a walk of many operations, also when it is left by an exception.
    struct TresorBulkScope {
        explicit TresorBulkScope(VUVTotaux& t) : totaux(t) { totaux.BeginTresorBulkChange(); }
        ~TresorBulkScope() { totaux.EndTresorBulkChange(); }
        TresorBulkScope(const TresorBulkScope&) = delete;
        TresorBulkScope& operator=(const TresorBulkScope&) = delete;
        VUVTotaux& totaux;
    };
    void SetReportValues(const MontantSet& values);
    void GetReportValues(MontantSet* values) const;
    TresorCumul& GetEnBanqueTresorCumul();
    TresorCumul& GetReelTresorCumul();
    TresorCumul& GetFinalTresorCumul();
    // The three getters above bring the running balances up to date.
    // Cumulative balances at the date: reconciled, committed or better, all.
    void GetTresorDateMontants(uint32_t date, MontantSet* out);
    void TresorCalculate(uint32_t from, uint32_t to, double* minimum, double* maximum, double* average,
                         double* spread);
    void GetTresorDrawingData(TresorCalibrateData* calibration, TresorDrawingData* drawing);

    // ---- filters
    void SetUpFilterItems();
    void SetFilterItemsUpdated();
    void AddFilterItem(short id);
    void ModifyFilterItem(short id);
    void DeleteFilterItem(short id);
    void CheckFilterItems();
    void CleanUpFilterItems();
    bool GetFilterItem(short id, FiltreItem* item) const;
    void AddToFiltresTotaux(VUVCompteServices& compte, OpStatus status, uint32_t index, uint32_t date,
                            uint16_t month, bool income, double amount, bool quiet);
    void AddOperationToFiltres(VUVCompteServices& compte, Operation& op, bool quiet, bool onlyToCompute);
    void RemoveOperationFromFiltres(VUVCompteServices& compte, Operation& op);
    void AddSousOperationToFiltres(VUVCompteServices& compte, Operation& op, SousOperation& sousOp,
                                   bool quiet, bool onlyToCompute);
    void RemoveSousOperationFromFiltres(VUVCompteServices& compte, Operation& op, SousOperation& sousOp);
    bool GetFirstFiltreTotaux(short id, uint16_t* month, uint16_t* year, ExtMontantSet* out,
                              uint32_t* cursor);
    bool GetNextFiltreTotaux(short id, uint16_t* month, uint16_t* year, ExtMontantSet* out, uint32_t* cursor);
    void GetFiltreMonthTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out);
    void FiltreTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                             uint16_t toYear, CPArray_T<FiltreTotalItem>& array, ExtMontantSet* total);

    // ---- securities
    void LoadTitresInitialValues();
    void AddToTitreTotaux(VUVCompteServices& compte, short titre, short itemId, uint32_t date,
                          OpStatus status, bool purchase, double quantity, double amount, bool quiet);
    void GetTitresPlusValue(MontantSet* out);
    void GetTitrePeriodTotal(VUVCompteServices& compte, const CPPeriod& period, short titre, short itemId,
                             TitreTotalValues* out);
    void GetTitrePeriodFisc(VUVCompteServices& compte, const CPPeriod& period, short titre, short itemId,
                            double* gain, float* percentage, double* startPrice, double* endPrice, bool prevu,
                            bool engage, bool pointe);
    bool GetTitreTotalItem(short id, TitreTotalItem* item) const;
    // While one lives, the realised gains walk each account's operations once for all its
    // securities instead of once per security: a table evaluating every row opens one.
    // Nothing may change the operations meanwhile.
    class TitresFiscBatch {
    public:
        explicit TitresFiscBatch(VUVTotaux& totaux);
        ~TitresFiscBatch();
        TitresFiscBatch(const TitresFiscBatch&) = delete;
        TitresFiscBatch& operator=(const TitresFiscBatch&) = delete;

    private:
        VUVTotaux& mTotaux;
        bool mOwner;
    };
    const TitreTotalItem& GetTitresTotal() const { return mTitresTotal; }
    const CPPeriod& GetTitresPeriod() const { return mTitresPeriod; }

    // The kept cells, for views that walk them all.
    const CPEncodableArray_T<CatTotalItem>& GetCategoriesItems() const { return mCategories; }
    const CPEncodableArray_T<PosteTotalItem>& GetPostesItems() const { return mPostes; }
    const CPEncodableArray_T<TiersTotalItem>& GetTiersItems() const { return mTiers; }
    const CPEncodableArray_T<AffaireTotalItem>& GetAffairesItems() const { return mAffaires; }
    const FiltresArray& GetFilterItems() const { return mFiltres; }
    const CPEncodableArray_T<TitreTotalItem>& GetTitresItems() const { return mTitres; }

    bool IsBilanLoaded() const { return mBilanLoaded; }
    bool IsFiltresLoaded() const { return mFiltresLoaded; }
    bool IsTresorLoaded() const { return mTresorLoaded; }
    bool IsTitresLoaded() const { return mTitresLoaded; }
    bool IsBudgetLoaded() const { return mBudgetLoaded; }
    bool IsTiersLoaded() const { return mTiersLoaded; }
    bool IsAffairesLoaded() const { return mAffairesLoaded; }

protected:
    // Books one amount into one month array (steps shared by the four kinds).
    // index: the cells appended unsorted during a quiet walk, by key (see BulkLoad).
    template <class Item>
    bool BookMonthItem(CPEncodableArray_T<Item>& array, std::unordered_map<uint64_t, uint32_t>& index,
                       short id, uint32_t date, uint16_t month, OpStatus status, bool income, double amount,
                       uint16_t* year);
    // During a quiet walk new cells are appended and found through a hash index,
    // then each array is sorted once: inserting thousands of cells one by one at
    // their sorted place would move the array over and over.
    void BeginBulkLoad();
    void EndBulkLoad();
    template <class Item>
    void MonthRow(const CPEncodableArray_T<Item>& array, short id, uint16_t fromMonth, uint16_t fromYear,
                  uint16_t toMonth, uint16_t toYear, CPArray_T<Item>& out, ExtMontantSet* total);
    template <class Item>
    void GetMonthCell(const CPEncodableArray_T<Item>& array, short id, uint16_t month, uint16_t year,
                      ExtMontantSet* out);
    template <class Item> void CheckMonthItems(CPEncodableArray_T<Item>& array, CPResourceSet* set);
    void BroadcastCell(uint32_t code, uint16_t month, uint16_t year, short id);
    // The budget post of a category of GetCategories(); 0 for none.
    virtual short PosteOf(short categorie);
    // The two bookings of a third-party or deal amount, gross or net as the mode says.
    // A split line's share moved off its operation's cells onto its own (take), or back.
    void BookSousOperation(bool take, VUVCompteServices& compte, Operation& op, SousOperation& s, bool bilan,
                           bool filtres, bool budget, bool tiers, bool affaires, bool quiet,
                           bool onlyToCompute);
    void BookTiersOrAffaire(bool isTiers, VUVCompteServices& compte, OpStatus status, short id, uint32_t date,
                            uint16_t month, bool income, double net, double tva, bool quiet);
    bool FindTitreItem(short id, uint32_t* index) const;
    // One security operation as the realised gain reads it.
    struct TitreFiscOp {
        OpStatus status;
        CPDate date;
        double quantity, montant;
    };
    // An account's security operations by security, in the account's order.
    using TitresFiscOps = std::unordered_map<short, std::vector<TitreFiscOp>>;
    const std::vector<TitreFiscOp>& TitreFiscOps(VUVCompteServices& compte, short titre,
                                                 std::vector<TitreFiscOp>& alone);
    bool mTitresFiscBatch = false;
    std::unordered_map<VUVCompteServices*, TitresFiscOps> mTitresFiscOps;

    bool mBulk = false;
    int mTresorBulkDepth = 0;
    std::unordered_map<uint64_t, uint32_t> mCategoriesIndex, mPostesIndex, mTiersIndex, mAffairesIndex;
    bool mTiersTTC = true;
    bool mAffairesTTC = true;
    bool mBilanLoaded = false;
    bool mFiltresLoaded = false;
    bool mTresorLoaded = false;
    bool mTitresLoaded = false;
    bool mBudgetLoaded = false;
    bool mTiersLoaded = false;
    bool mAffairesLoaded = false;
    VUVTotalArray_T<CatTotalItem> mCategories;
    ExtMontantSet mCategoriesTotal;
    VUVTotalArray_T<PosteTotalItem> mPostes;
    FiltresArray mFiltres;
    CPPeriod mTitresPeriod{0, 0};
    CPEncodableArray_T<TitreTotalItem> mTitres;
    TitreTotalItem mTitresTotal;
    TresorCumul mEnBanque; // status 2
    TresorCumul mReel;     // status 1 or 2
    TresorCumul mFinal;    // every status
    VUVTotalArray_T<TiersTotalItem> mTiers;
    ExtMontantSet mTiersTotal;
    VUVTotalArray_T<AffaireTotalItem> mAffaires;
    ExtMontantSet mAffairesTotal;

    // The document's sets, taken by the engine that holds them once they exist.
    CPResourceSet* mCategoriesSet = nullptr;
    CPResourceSet* mAffectationsSet = nullptr;
    CPResourceSet* mModesSet = nullptr;
    CPResourceSet* mPostesSet = nullptr; // stays null where no budget is kept
    CPResourceSet* mFiltersSet = nullptr;
    CPResourceSet* mFiltersSetsSet = nullptr;
    CPResourceSet* mTiersSet = nullptr;
    CPResourceSet* mAffairesSet = nullptr;
    CPResourceSet* mTauxTVASet = nullptr;
};
