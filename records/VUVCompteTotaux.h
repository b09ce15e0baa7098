// The totals engine of one account: the engine bound to its account, kept current
// from the account's 'CPTE' broadcasts and from its record sets, and persistent so
// that an account opens without walking its operations. It also parks the
// operations register's lines between two sessions.
#pragma once

#include "records/VUVTotaux.h"
#include "records/VUVCompteListGroupPref.h"

#include <memory>

class VUVCompteServices;

// The damaged-data text of the stream form (list 351), and the bare code of a
// stream of another version.
enum : short { kVUVTotauxDamagedIndex = 8, kVUVTotauxBadVersion = 5 };
// The unimplemented-operation code of the platform, for callers that refuse what
// they do not compute yet.
enum : short { kVUVTotauxUnavailable = -4 };
// The progress title of a filter reload (list 269).
enum : short { kVUVTotauxFiltresProgressIndex = 11 };

// The pieces of the engines' stream forms: 32-bit values in the encoding's byte order;
// a read that the stream ends early throws end of file; a marker that differs throws
// the damaged-data text.
void VUVTotauxWriteLong(CPStream& stream, uint32_t value, const CPDataEncoding& encoding);
uint32_t VUVTotauxReadLong(CPStream& stream, const CPDataEncoding& encoding);
void VUVTotauxReadExactly(CPStream& stream, void* buffer, int32_t size);
void VUVTotauxCheckMarker(CPStream& stream, uint32_t marker, const CPDataEncoding& encoding);
// A set of totals in the encoding's byte order.
void VUVTotauxWriteSet(CPStream& stream, ExtMontantSet set, const CPDataEncoding& encoding);
ExtMontantSet VUVTotauxReadSet(CPStream& stream, const CPDataEncoding& encoding);

// What a register leaves beside its parked lines for its next showing (its copies of
// the operations), held here while no register shows them. Told of every operation
// the account adds, changes or deletes meanwhile (and of each whose splits change);
// dropped as soon as it answers false.
class VUVParkedListData {
public:
    virtual ~VUVParkedListData() = default;
    virtual bool OperationChanged(OpRefnum number) = 0;
};

class VUVCompteTotaux : public VUVTotaux, public CPPersistent {
public:
    static constexpr uint32_t kStreamVersion = 3;

    // Constructed by the account with itself; inert until ICompteTotaux.
    explicit VUVCompteTotaux(VUVCompteServices& compte);
    ~VUVCompteTotaux() override;

    // Caches the account's sets and starts listening to the account and its sets.
    virtual void ICompteTotaux();

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Reset() override;

    CPResourceSet* GetTitres() override { return mTitresSet; }
    VUVCompteServices* GetFiltersCompte() override;
    void UpdateReportValues() override;
    void UpdateFilterItems() override;

    using VUVTotaux::AddToTitreTotaux;
    void AddToTitreTotaux(VUVCompteServices& compte, short titre, uint32_t date, OpStatus status,
                          bool purchase, double quantity, double amount, bool quiet) override;
    void PreloadModules(const VUVTotauxModules& modules) override;

    // The stream form: version 3, the category grand total, then the parked lines,
    // the category totals, the filter totals, the three cumulations and the
    // securities, each behind its marker. A version other than 3 throws the bare 5,
    // a marker that differs CPException (351, 8).
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;

    using VUVTotaux::GetTitrePeriodFisc;
    using VUVTotaux::GetTitrePeriodTotal;
    void GetTitrePeriodFisc(const CPPeriod& period, short titre, double* gain, float* percentage,
                            double* startPrice, double* endPrice, bool prevu, bool engage, bool pointe);
    void GetTitrePeriodTotal(const CPPeriod& period, short titre, TitreTotalValues* out);

    // Hands the parked lines out once: true and a pointer to them (still owned here),
    // with what was parked beside them when parked is given (dropped otherwise).
    bool GetPreloadListArray(CPArray_T<ListDataItem>** lines, std::unique_ptr<VUVParkedListData>* parked = nullptr);
    // Parks a copy of the register's lines (items of 10 bytes), and what goes beside them.
    void SetPreloadListArray(const CPArray& lines, std::unique_ptr<VUVParkedListData> parked = nullptr);

private:
    // What is parked beside the lines hears of an operation changed.
    void ParkedOperationChanged(OpRefnum number);

    VUVCompteServices& mCompte;
    CPResourceSet* mTitresSet = nullptr;
    CPEncodableArray_T<ListDataItem> mPreloadList;
    bool mPreloadListPresent = false;
    std::unique_ptr<VUVParkedListData> mParked;
};
