// Detail filters: what decides which operations and split lines a detail window
// lists. A filter loads the window once, then follows the documents' broadcasts and
// adds, changes or removes the window's lines; it also names the window. When the
// account or group it watches goes, it asks the window to close. The filter sees its
// window through VUVDetailFeed: the window (mainwindow/VUVDetail) implements it.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"
#include "records/RecordConventions.h"

#include <cstdint>

class VUVCompte;
class VUVDetail;
class VUVDetailFilterAddOn;
class VUVSelectionFilterAddOn;
class VUVUserPreferences;
struct Operation;
struct SousOperation;

using ModuleGlobal = uint8_t;
// Which lines of the VAT split pass: 0 net lines, 1 VAT lines, 2 both.
using TvaFilter = uint8_t;

// Kinds of a detail window's lines.
using DetailItemType = uint8_t;
enum : DetailItemType {
    kDetailReportPointe = 0, kDetailReportEngage, kDetailReportPrevu,
    kDetailOperation = 3, kDetailOperationTva, kDetailSousOperation, kDetailSousOperationTva,
    kDetailPlusValuesPointe = 7, kDetailPlusValuesEngage, kDetailPlusValuesPrevu,
};

// One line of a detail window. Its amount is kept nowhere: it is read again from the
// records whenever it is needed.
struct DetailItem {
    DetailItemType type = kDetailOperation;
    VUVCompte* compte = nullptr;
    int32_t operation = 0;
    int32_t sousOperation = 0;
    uint32_t date = 0;
    OpStatus status = 0;
    bool operator==(const DetailItem&) const = default;
};

// Family codes of the filters, every family's here (the window's sub-name is string
// 376, code + 21): the filter base's families, then the account and group filters'.
enum : short {
    kDetailFilterCompte = 1, kDetailFilterCompteSelection = 12, kDetailFilterUser = 17,
    kDetailFilterUserSelection = 23, kDetailFilterEncours = 32, kDetailFilterUserCategorie = 38,
    kDetailFilterSub = 39,
    kDetailKindCompteSum = 2, kDetailKindCompteTotal = 3, kDetailKindCompteSolde = 4, kDetailKindCompteMonth = 5,
    kDetailKindCompteMonths = 6, kDetailKindTresor = 7, kDetailKindCompteTitres = 8, kDetailKindCompteList = 9,
    kDetailKindCompteBilan = 10, kDetailKindCompteFiltres = 11, kDetailKindUserSum = 18, kDetailKindUserTotal = 19,
    kDetailKindUserSolde = 20, kDetailKindUserMonths = 22, kDetailKindUserMonth = 26, kDetailKindUserFiltres = 27,
    kDetailKindUserBudget = 28,
};

// Texts of the detail windows: the name of a search window, the sub-names (kind + 21).
enum : short { kVUVDetailStrings = 376, kVUVDetailSearchNameIndex = 15, kVUVDetailSubNameBase = 21 };

// What a filter feeds: a detail window's lines. The window keeps them sorted and summed;
// the filter only says which lines come and go.
class VUVDetailFeed {
public:
    virtual ~VUVDetailFeed() = default;

    virtual void AddItemToDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                                 uint32_t date, double amount, OpStatus status, bool tva, bool quiet) = 0;
    virtual void RemoveItemFromDetail(DetailItemType type, VUVCompte& compte, int32_t operation,
                                      int32_t sousOperation, uint32_t date, double amount, OpStatus status,
                                      bool tva) = 0;
    // Empties the lines and both totals; Preload loads them through the filter.
    virtual void Reset() = 0;
    virtual void Preload() = 0;
    // The filter's account or group goes: the window closes (and the filter with it
    // when the window owns it).
    virtual void FilterMustDie() = 0;
    // A bulk load: lines added inside it are sorted once when the outermost ends.
    virtual void BeginLoad() = 0;
    virtual void EndLoad() = 0;
    // The window itself, and what the filter listens to for it.
    virtual VUVDetail* GetDetailWindow() = 0;
    virtual CPBroadcaster& GetDetailBroadcaster() = 0;

    class LoadBracket {
    public:
        explicit LoadBracket(VUVDetailFeed& feed) : mFeed(feed) { feed.BeginLoad(); }
        ~LoadBracket() { mFeed.EndLoad(); }
        LoadBracket(const LoadBracket&) = delete;
        LoadBracket& operator=(const LoadBracket&) = delete;

    private:
        VUVDetailFeed& mFeed;
    };
};

class VUVDetailFilter : public CPListener {
public:
    VUVDetailFilter(bool tvaSplit, bool sousOps, short statusMask, MontantType montantType, TvaFilter tvaFilter);
    ~VUVDetailFilter() override;
    VUVDetailFilter(const VUVDetailFilter&) = delete;
    VUVDetailFilter& operator=(const VUVDetailFilter&) = delete;

    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    virtual void SetDetail(VUVDetailFeed& detail);
    VUVDetail* GetDetail() const { return mDetail ? mDetail->GetDetailWindow() : nullptr; }
    // What the filter feeds; null before SetDetail and once the window went.
    VUVDetailFeed* GetFeed() const { return mDetail; }
    // A window that did not own the filter went: the filter feeds nothing any more.
    virtual void DetailGone(VUVDetailFeed& detail);
    // Closes the window; the window deletes the filter when it owns it, so nothing may
    // touch the filter afterwards.
    virtual void MustDie();
    virtual void SetFilterAddOn(VUVDetailFilterAddOn& addOn) { mAddOn = &addOn; }

    // Titles: length-prefixed, at most 255 characters.
    virtual unsigned char* GetOwnerName(unsigned char* name);
    virtual unsigned char* GetSubName(unsigned char* name);
    virtual unsigned char* GetFilterName(unsigned char* name);
    virtual unsigned char* GetName(unsigned char* name);

    // Adds every line the filter admits to its window, quietly.
    virtual void Preload() {}
    // An account's lines: with a span of months, only the operations the account's month
    // index has in it are read.
    virtual void PreloadCompte(VUVCompte& compte);
    // The accounting months every line the filter admits lies in; false when lines of any
    // month may pass.
    virtual bool GetMonthsSpan(uint16_t* firstMonth, uint16_t* firstYear, uint16_t* lastMonth,
                               uint16_t* lastYear) const {
        (void)firstMonth, (void)firstYear, (void)lastMonth, (void)lastYear;
        return false;
    }
    // One operation of a load, quietly, then its split lines (a walk of the caller's,
    // such as a register's, inside its own load bracket).
    void PreloadOperation(VUVCompte& compte, int32_t id, Operation& op);
    // The currency of an account's lines; 0: the window's main currency.
    virtual uint32_t GetDevise(VUVCompte&) { return 0; }

    virtual bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op);
    virtual bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op);
    virtual bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& sousOp);
    virtual bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                             SousOperation& sousOp);

    virtual void AddOperation(VUVCompte& compte, int32_t id, Operation& op, bool quiet);
    virtual void ModifyOperation(VUVCompte& compte, int32_t id, Operation& before, Operation& after);
    virtual void DeleteOperation(VUVCompte& compte, int32_t id, Operation& op);
    virtual void AddSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp, bool quiet);
    virtual void ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& before, SousOperation& after);
    virtual void DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& sousOp);

    bool IsGoodStatus(OpStatus status) const;
    // The amount-type test, and whether an operation's amount is worth a line; a
    // securities filter lists what a trade for nothing moves.
    virtual bool IsGoodType(double amount) const;
    virtual bool IsGoodMontant(double amount) const;

    void SetShowSolde(bool show) { mShowSolde = show; }
    void SetShowComptes(bool show) { mShowComptes = show; }
    void SetShowColumn(short column) { mShowColumn = column; }
    void SetHideColumn(short column) { mHideColumn = column; }
    void SetSortColumn(short column) { mSortColumn = column; }
    bool GetShowSolde() const { return mShowSolde; }
    bool GetShowComptes() const { return mShowComptes; }
    short GetShowColumn() const { return mShowColumn; }
    short GetHideColumn() const { return mHideColumn; }
    short GetSortColumn() const { return mSortColumn; }
    MontantType GetTypeFilter() const { return mMontantType; }
    TvaFilter GetTvaFilter() const { return mTvaFilter; }
    bool GetTvaSplit() const { return mTvaSplit; }
    bool GetSousOpsMode() const { return mSousOps; }
    short GetStatusMask() const { return mStatusMask; }
    short GetKind() const { return mKind; }

    // Month texts after the criteria of a title: ", " first when the title has some.
    static void AddMonthToFilterName(unsigned char* name, unsigned short month, unsigned short year);
    static void AddMonthsToFilterName(unsigned char* name, unsigned short firstMonth, unsigned short firstYear,
                                      unsigned short lastMonth, unsigned short lastYear);
    static void AddMonthToFilterName(unsigned char* name, unsigned short month);

protected:
    // Criteria texts, each after a comma when the title has some text.
    static void AppendStatusNames(unsigned char* name, short mask);
    static void AppendMontantTypeName(unsigned char* name, MontantType type);
    static void AppendTvaFilterName(unsigned char* name, TvaFilter filter);
    // The criteria as the title shows them after the names; empty for no criteria.
    static unsigned char* CriteriaText(const unsigned char* criteria, unsigned char* text);
    // An operation's lines out of (or into) the window.
    void RemoveOperationLines(VUVCompte& compte, int32_t id, Operation& op);
    void RemoveSousOperationLines(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp);
    void AddOperationLines(VUVCompte& compte, int32_t id, Operation& op, bool quiet);
    void AddSousOperationLines(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                               SousOperation& sousOp, bool quiet);
    // 'CPTE' 5 to 10 of an account, handed to the add, modify and delete operations.
    void FollowCompte(VUVCompte& compte, uint32_t code, void* data);
    // The split lines of a changed operation, listed again under it as it is now.
    void FollowSousOperations(VUVCompte& compte, int32_t id, Operation& op);
    // The operation's own lines again when what its split lines leave changed.
    void FollowOperationRest(VUVCompte& compte, int32_t id, const Operation& before, const Operation& after);

    VUVDetailFeed* mDetail = nullptr;
    short mKind = 0;
    VUVDetailFilterAddOn* mAddOn = nullptr;
    bool mTvaSplit;
    bool mSousOps;
    bool mShowComptes = false;
    bool mShowSolde = false;
    short mShowColumn = 0;
    short mHideColumn = 0;
    short mSortColumn = 0;
    short mStatusMask;
    MontantType mMontantType;
    TvaFilter mTvaFilter;
};
