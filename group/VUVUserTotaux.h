// The group's totals engine: the account engine's totals kept over every open
// account of the group, in the group's reference currency and under the group's
// own record ids, plus sales by article and by client fed by the invoices and a
// dashboard fed by both. The group owns one and keeps it current from its own
// broadcasts, from its record sets and from the accounts it counts.
#pragma once

#include "records/VUVTotaux.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteListGroupPref.h"

#include <unordered_map>
#include <unordered_set>


#pragma pack(push, 2)
// One month of sales of one article or of one client.
struct VentesTotalItem {
    VentesTotalItem() = default;
    VentesTotalItem(uint16_t m, uint16_t y, int16_t i) : month(m), year(y), id(i) {}
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding) { Encode(encoding); }

    uint16_t month = 0;
    uint16_t year = 0;
    int16_t id = 0; // article or client (third party) id in the group; 0 none
    double quantity = 0;
    double amount = 0; // quantity x net unit price
};
static_assert(sizeof(VentesTotalItem) == 22);
static_assert(offsetof(VentesTotalItem, id) == 4 && offsetof(VentesTotalItem, quantity) == 6 &&
              offsetof(VentesTotalItem, amount) == 14);

// A count of documents and the sum of their amounts.
struct TdBCount {
    int32_t count = 0;
    double amount = 0;
};

// One month of the dashboard.
struct TdBTotalItem {
    TdBTotalItem() = default;
    TdBTotalItem(uint16_t m, uint16_t y) : month(m), year(y) {}
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding) { Encode(encoding); }

    uint16_t month = 0;
    uint16_t year = 0;
    ExtMontantSet depenses;      // categories of type 1
    ExtMontantSet recettes;      // categories of type 2
    ExtMontantSet autres;        // categories of type 3 and above
    ExtMontantSet categories;    // every categorised amount
    ExtMontantSet clients;       // third parties of type 1
    ExtMontantSet fournisseurs;  // type 2
    ExtMontantSet associes;      // type 5
    ExtMontantSet autresTiers;   // type 4
    ExtMontantSet tiers;         // every amount with a third party
    TdBCount factures;           // invoices by invoice date (net totals)
    TdBCount devis;              // documents with a quote number, by quote date
    TdBCount devisConvertis;     // of those, the ones that became invoices
    TdBCount facturesOuvertes;   // invoices not settled (balances)
    TdBCount facturesEchues;     // of those, past their due date when counted
};
#pragma pack(pop)
static_assert(sizeof(TdBCount) == 12);
static_assert(sizeof(TdBTotalItem) == 496);
static_assert(offsetof(TdBTotalItem, depenses) == 4 && offsetof(TdBTotalItem, tiers) == 388 &&
              offsetof(TdBTotalItem, factures) == 436 && offsetof(TdBTotalItem, facturesEchues) == 484);

// Member-wise sums; month and year 0.
TdBTotalItem operator+(const TdBTotalItem& a, const TdBTotalItem& b);

// The data of 'TOTO' 11 and 12.
struct VentesItemChange {
    uint16_t month;
    uint16_t year;
    int16_t id;
};
struct TdBItemChange {
    uint16_t month;
    uint16_t year;
};

class VUVUserTotaux : public VUVTotaux, public CPPersistent {
public:
    static constexpr uint32_t kStreamVersion = 2;

    // Built by the group with itself; inert until IUserTotaux.
    explicit VUVUserTotaux(VUVUserPreferences& group);
    ~VUVUserTotaux() override;

    // Once the group's record sets exist: takes them and listens to the group and
    // to its currencies, categories, allocations, posts, securities, filters, third
    // parties, deals and articles.
    void IUserTotaux();

    static int32_t sCompareVentesTotalItem(const void* key, const VentesTotalItem& item, uint32_t, void*);
    static int32_t sCompareTdBTotalItem(const void* key, const TdBTotalItem& item, uint32_t, void*);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Reset() override;
    void Preload() override;

    CPResourceSet* GetTitres() override;
    virtual CPResourceSet* GetArticles() { return mArticlesSet; }

    void UpdateReportValues() override;
    void UpdateFilterItems() override;

    // Amounts arrive in the account's currency and are converted on copies.
    void AddOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres, bool tresor, bool titres,
                      bool budget, bool tiers, bool affaires, bool tdb, bool quiet, bool onlyToCompute) override;
    void ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp, bool bilan, bool filtres,
                         bool tresor, bool titres, bool budget, bool tiers, bool affaires, bool tdb) override;
    void RemoveOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres, bool tresor, bool titres,
                         bool budget, bool tiers, bool affaires, bool tdb) override;
    void AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp, bool bilan, bool filtres,
                          bool budget, bool tiers, bool affaires, bool tdb, bool quiet,
                          bool onlyToCompute) override;
    void ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldSousOp, SousOperation& newSousOp,
                             bool bilan, bool filtres, bool budget, bool tiers, bool affaires, bool tdb) override;
    void RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp, bool bilan, bool filtres,
                             bool budget, bool tiers, bool affaires, bool tdb) override;

    // The sales and the dashboard loaded, emptied and rebuilt from the counted accounts.
    void LoadVentes();
    void LoadTdB();
    bool IsVentesLoaded() const { return mVentesLoaded; }
    bool IsTdBLoaded() const { return mTdBLoaded; }

    // Account ids translated into the group's ids of the same name (0 when the group
    // has none): nothing booked for no amount, nor for no record but a category's.
    bool CountedID(VUVCompteServices& compte, CountedSet set, short& id, double amount) override;

    // ---- securities, by group-wide id
    bool LoadTitreInitialValues(short id, Titre& titre, TitreTotalItem* item) override;
    using VUVTotaux::AddToTitreTotaux;
    void AddToTitreTotaux(VUVCompteServices& compte, short titre, uint32_t date, OpStatus status, bool purchase,
                          double quantity, double amount, bool quiet) override;
    void AddToTitreTotaux(VUVCompteServices& compte, short itemId, Titre& titre, uint32_t date, OpStatus status,
                          bool purchase, double quantity, double amount, bool quiet) override;
    uint32_t GetTitreDeviseCode(short id);
    using VUVTotaux::GetTitrePeriodFisc;
    using VUVTotaux::GetTitrePeriodTotal;
    void GetTitrePeriodTotal(const CPPeriod& period, short id, TitreTotalValues* out);
    void GetTitrePeriodFisc(const CPPeriod& period, short id, double* gain, float* percentage, double* startPrice,
                            double* endPrice, bool prevu, bool engage, bool pointe);
    void UpdateTitresItems();

    void ResetModules(const VUVTotauxModules& modules) override;
    void PreloadModules(const VUVTotauxModules& modules) override;
    using VUVTotaux::LoadCompte;
    void LoadCompte(VUVCompteServices& compte, const VUVTotauxModules& modules, bool quiet, bool onlyToCompute) override;
    // One group module kind: 5 categories, 6 filters, 4 cash, 7 securities, 8 budget,
    // 16 third parties, 17 deals, 20 sales, 21 dashboard; any other loads nothing. Both
    // kinds of number are bytes: on the group's engine the number is the group's.
    void LoadCompte(VUVCompteServices& compte, ModuleGlobal module, bool onlyToCompute) override;

    // ---- invoices
    virtual void AddFacture(const Facture& facture, bool flag);
    virtual void ModifyFacture(const Facture& oldFacture, const Facture& newFacture);
    virtual void DeleteFacture(const Facture& facture);

    // ---- sales
    void VentesParArticlesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                        uint16_t toYear, CPArray_T<VentesTotalItem>& array, double* amount,
                                        double* quantity);
    void VentesParClientsTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                       uint16_t toYear, CPArray_T<VentesTotalItem>& array, double* amount,
                                       double* quantity);
    void GetVentesParArticlesTotaux(short id, uint16_t month, uint16_t year, double* amount, double* quantity);
    void GetVentesParClientsTotaux(short id, uint16_t month, uint16_t year, double* amount, double* quantity);
    void AddToVenteParArticlesTotaux(short id, uint32_t date, uint16_t month, double quantity, double pu,
                                     bool quiet);
    void AddToVenteParClientsTotaux(short id, uint32_t date, uint16_t month, double quantity, double pu,
                                    bool quiet);
    void CheckVentesItems();
    const CPArray_T<VentesTotalItem>& GetVentesArticlesItems() const { return mVentesArticles; }
    const CPArray_T<VentesTotalItem>& GetVentesClientsItems() const { return mVentesClients; }

    // ---- dashboard
    void TdBTotauxToArray(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                          CPArray_T<TdBTotalItem>& array, TdBTotalItem* total);
    void GetTdBTotaux(uint16_t month, uint16_t year, TdBTotalItem* item);
    // One share of an operation or split line; the category and third party are the account's.
    void AddToTdBTotaux(VUVCompte& compte, OpStatus status, short categorie, short tiers, uint32_t date,
                        uint16_t month, bool income, double amount, bool quiet);
    // Counts (add) or uncounts one document.
    void AddToTdBTotaux(const Facture& facture, bool add, bool quiet);
    const CPArray_T<TdBTotalItem>& GetTdBItems() const { return mTdB; }

    // ---- the invoice list's rows kept between two openings of the list
    void SetPreloadFacturesArray(const CPArray_T<FacturesDataItem>& rows);
    // Hands the rows out once after each reading of the stream.
    bool GetPreloadFacturesArray(CPArray_T<FacturesDataItem>** rows);

    // The kept rows: version 2, a marker, the rows (8 bytes each), a marker. A
    // version other than 2 throws the bare 5, a marker that differs CPException (351, 8).
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    // Reads the stream form as the group does on opening: a damaged or foreign form
    // leaves no kept rows and the totals are rebuilt; false then.
    bool ReadStream(CPStream& stream, const CPDataEncoding& encoding);

    // ---- totals kept in the group file between two openings, so that an opening does
    // not walk every operation of every account again
    // A hash of all the totals are made from: each counted account (its place in the
    // list, the kinds its entry ticks, its own stamp), the group's tables, currencies
    // and invoices, and the gross or net modes. False when some part cannot say.
    bool GetStateStamp(uint64_t* stamp);
    // The kept form: a version, the stamp, then each loaded kind (securities aside:
    // they are numbered again with the accounts at each opening); the form read at the
    // opening is written back as it was while it still holds. False, nothing written,
    // when the state cannot be stamped.
    bool PutKeptTotaux(CPStream& stream, const CPDataEncoding& encoding);
    // Holds the form read from the file until the first kind is loaded: its kinds are
    // then taken from it, instead of a walk of the accounts, when its stamp is still
    // the group's; otherwise it is dropped. A form of another version is dropped now.
    void SetKeptTotaux(std::vector<unsigned char> bytes, const CPDataEncoding& encoding);
    // Whether the engine holds anything worth keeping: a kind loaded, kept rows, or the
    // form read at the opening, not taken yet.
    bool HasTotauxToKeep() const;
    // Whether the kept form was taken, and whether one waits.
    bool KeptTotauxTaken() const { return mKeptTaken; }
    bool HasKeptTotaux() const { return mKeptPending; }

    // ---- following the accounts list
    virtual void CompteOpened(VUVUserCompteServices& compte);
    virtual void CompteClosed(VUVUserCompteServices& compte);
    virtual void CompteChecked(short position, ModuleGlobal module, bool ticked);

protected:
    bool mVentesLoaded = false;
    bool mTdBLoaded = false;

    // The kinds the kept form gives back (none when it is absent, stale or unreadable);
    // they are loaded and followed from then on.
    VUVTotauxModules TakeKeptTotaux();
    void ReadKeptTotaux(CPStream& stream, const CPDataEncoding& encoding, const VUVTotauxModules& kinds);
    void WriteKeptTotaux(CPStream& stream, const CPDataEncoding& encoding) const;
    // The kinds' totals in the kept form's order, through io: written from a const self,
    // read into another.
    template <class Self, class IO> static void ExchangeKept(Self& self, IO& io, const VUVTotauxModules& kinds);

    // Read through caches that the group's sets clear when they change.
    short PosteOf(short categorie) override;
    uint8_t CategorieType(short id);
    uint8_t TiersType(short id);

private:
    // Which of the engine's kinds an account's entry counts.
    VUVTotauxModules EntryModules(const UserCompte& entry) const;
    static VUVTotauxModules ModulesOfFlag(ModuleGlobal module);
    bool AnyAccountModuleLoaded() const;
    // The account's currency, for the conversions of the change being applied.
    void SetCompteDevise(VUVUserCompteServices& compte);
    double Convert(double amount);
    void ConvertOperation(Operation& op);
    void ConvertSousOperation(SousOperation& sousOp);
    // The group id of the record the account names with that id; 0 when the group has none.
    short GroupID(CPResourceSet* accountSet, CPResourceSet* groupSet, short id);
    // The totals of securities are renumbered with the group-wide set: rebuilt whole.
    void RebuildTitres();
    void Listen(VUVCompte& compte);
    void StopListening(VUVCompte& compte);
    void AddVente(CPArray_T<VentesTotalItem>& array, short id, uint32_t date, uint16_t month, double quantity,
                  double pu, bool quiet);
    void VentesRow(const CPArray_T<VentesTotalItem>& array, short id, uint16_t fromMonth, uint16_t fromYear,
                   uint16_t toMonth, uint16_t toYear, CPArray_T<VentesTotalItem>& out, double* amount,
                   double* quantity);
    void GetVente(const CPArray_T<VentesTotalItem>& array, short id, uint16_t month, uint16_t year, double* amount,
                  double* quantity);
    void AddFactureToModules(const Facture& facture, bool add, bool ventes, bool tdb, bool quiet);
    // The dashboard item of a month, inserted empty when missing: its index.
    uint32_t TdBItemIndex(uint16_t month, uint16_t year);
    void BookTdBCount(uint32_t date, TdBCount TdBTotalItem::*field, double amount, bool add);

    VUVUserPreferences& mGroup;
    VUVUserComptesSet* mComptesSet = nullptr;
    VUVUserDevisesSet* mDevisesSet = nullptr;
    VUVUserTitresSet* mTitresSet = nullptr;
    CPResourceSet* mArticlesSet = nullptr;
    VUVTotalArray_T<VentesTotalItem> mVentesArticles;
    VUVTotalArray_T<VentesTotalItem> mVentesClients;
    VUVTotalArray_T<TdBTotalItem> mTdB;
    // The kept form read at the opening, its stamp and encoding, until it is taken or dropped.
    std::vector<unsigned char> mKeptBytes;
    uint64_t mKeptStamp = 0;
    CPDataEncoding mKeptEncoding;
    bool mKeptPending = false;
    bool mKeptTaken = false;
    CPEncodableArray_T<FacturesDataItem> mPreloadFactures;
    bool mPreloadFacturesValid = false;
    uint32_t mCompteDevise = 0;
    short mCompteDeviseID = 0;
    // Invoices counted as overdue, by number: uncounting takes back what counting added.
    std::unordered_set<int32_t> mEchues;
    // Set while a change hands the base amounts already converted.
    bool mOpConverted = false;
    bool mSousOpConverted = false;
    // The year of the last dashboard booking's month and date.
    uint32_t mYearDate = 0;
    uint16_t mYearMonth = 0, mYear = 0;
    // Split lines the base moved while an operation changed.
    uint32_t mMovedSousOps = 0;
    // Account id to group id by name, kept for the length of one walk of an account.
    bool mCacheIDs = false;
    // The securities sets of the followed accounts.
    std::unordered_set<const CPBroadcaster*> mCompteTitresSets;
    // The bulk changes under way in each followed account (they nest).
    std::unordered_map<const CPBroadcaster*, int> mCompteBulks;
    std::unordered_map<uint64_t, short> mIDs;
    // The list position of each account heard from, found once: finding it reads
    // every alias of the list.
    std::unordered_map<const VUVCompte*, short> mPositions;
    bool CompteIndex(VUVCompte& compte, short* position);
    // What the totals do with each kind of message; true when nothing is left for the
    // base totals to hear.
    bool HeardFromGroup(uint32_t code, void* data);
    bool HeardFromSet(CPBroadcaster* sender, uint32_t code);
    bool HeardFromCompte(CPBroadcaster* sender, uint32_t code, void* data);
    // An operation or split line added, changed or removed in a listed account.
    void OperationChanged(VUVCompte& compte, const UserCompte& entry, uint32_t code, void* data);
    // Group records by id: the post of a category, the type of a category or third party.
    std::unordered_map<short, short> mPostes;
    std::unordered_map<short, uint8_t> mCategoriesTypes, mTiersTypes;
};
