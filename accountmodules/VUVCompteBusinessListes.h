// The account's own deals, third parties, VAT rates and allocations as lists: a line per
// record, its name (and but for VAT rates its target amount and colour, drawn as a swatch),
// and on a line opened the account's operations and split lines that carry that record,
// with their running balance. The three lists differ only by what a table says of them.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailFilterAddOn.h"
#include "core/CPBroadcaster.h"
#include "mainwindow/VUVCompteListes.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDataViewerProviders.h"

#include <memory>
#include <string>

class VUVCompte;

enum class VUVCompteRecordsKind : uint8_t { kAffaires, kTiers, kTauxTVA, kAffectations };

// The account's commands that open the lists.
enum : uint32_t {
    kVUVShowAffairesCommand = 1132,
    kVUVShowTiersCommand = 1133,
    kVUVShowTauxTVACommand = 1134,
    kVUVShowAffectationsListeCommand = 1135,
};

// What differs between the lists.
struct VUVCompteRecordsDef {
    VUVCompteRecordsKind kind;
    short printID, prefsID, columnsID;
    // Columns shown at first (0: none) with their widths; the colour column (0: none).
    short nameColumn, objectifColumn, colourColumn;
    short detailKind;
    const char* title; // UTF-8
};
const VUVCompteRecordsDef& VUVGetCompteRecordsDef(VUVCompteRecordsKind kind);
// The account's set of that kind of record.
CPResourceSet* VUVGetCompteRecordsSet(VUVCompte& compte, VUVCompteRecordsKind kind);

// The operations and split lines that carry one record (0: those that carry none); the
// record's name follows the set.
class VUVCompteRecordFilterAddOn : public VUVDetailFilterAddOn, public CPListener {
public:
    VUVCompteRecordFilterAddOn(VUVCompte& compte, VUVCompteRecordsKind kind, short id);
    ~VUVCompteRecordFilterAddOn() override;

    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    short GetRecordID() const { return mID; }
    const unsigned char* GetRecordName() const { return mName; }

private:
    void ReadName();

    VUVCompte& mCompte;
    VUVCompteRecordsKind mKind;
    CPResourceSet* mSet;
    short mID;
    unsigned char mName[256] = {0};
};

class VUVCompteAffaireFilterAddOn : public VUVCompteRecordFilterAddOn {
public:
    explicit VUVCompteAffaireFilterAddOn(VUVCompte& compte, short id = 0)
        : VUVCompteRecordFilterAddOn(compte, VUVCompteRecordsKind::kAffaires, id) {}
};
class VUVCompteTiersFilterAddOn : public VUVCompteRecordFilterAddOn {
public:
    explicit VUVCompteTiersFilterAddOn(VUVCompte& compte, short id = 0)
        : VUVCompteRecordFilterAddOn(compte, VUVCompteRecordsKind::kTiers, id) {}
};
class VUVCompteTauxTVAFilterAddOn : public VUVCompteRecordFilterAddOn {
public:
    explicit VUVCompteTauxTVAFilterAddOn(VUVCompte& compte, short id = 0)
        : VUVCompteRecordFilterAddOn(compte, VUVCompteRecordsKind::kTauxTVA, id) {}
};

// Every operation and split line of the account that carries the record, whatever its
// status or sign; sorted by date.
template <class AddOn>
class VUVCompteRecordDetailFilter_T : public AddOn, public VUVCompteDetailFilter {
public:
    VUVCompteRecordDetailFilter_T(VUVCompte& compte, short id)
        : AddOn(compte, id), VUVCompteDetailFilter(compte, false, true, 7, MontantType(2), TvaFilter(2)) {
        SetFilterAddOn(*this);
        SetSortColumn(2);
    }

protected:
    void SetKind(short kind) { mKind = kind; }
};

class VUVCompteAffaireDetailFilter : public VUVCompteRecordDetailFilter_T<VUVCompteAffaireFilterAddOn> {
public:
    VUVCompteAffaireDetailFilter(VUVCompte& compte, short id);
};
class VUVCompteTiersDetailFilter : public VUVCompteRecordDetailFilter_T<VUVCompteTiersFilterAddOn> {
public:
    VUVCompteTiersDetailFilter(VUVCompte& compte, short id);
};
class VUVCompteTauxTVADetailFilter : public VUVCompteRecordDetailFilter_T<VUVCompteTauxTVAFilterAddOn> {
public:
    VUVCompteTauxTVADetailFilter(VUVCompte& compte, short id);
};

// The property table and the provider of a list, made before its viewer and gone after.
struct VUVCompteRecordsParts {
    VUVCompteRecordsParts(VUVCompte& compte, VUVCompteRecordsKind kind);
    const VUVCompteRecordsDef& mDef;
    std::unique_ptr<CPDataStructure> mDescription;
    // Handed to the viewer, which deletes it.
    CPDataViewerResourceProvider* mProvider;
};

// One list over the account's set of its kind.
class VUVCompteRecordsListe : private VUVCompteRecordsParts, public VUVCompteDataViewer {
public:
    VUVCompteRecordsListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                          VUVCompteRecordsKind kind);

    const VUVCompteRecordsDef& GetDef() const { return mDef; }
    void IDataViewer(CPWindow* host) override;
    // The account's operations and split lines of one record of the list, with a running
    // balance; the caller owns it.
    VUVDetailFilter* NewDetailFilter(short record) override;

protected:
    std::string GetListName() const override { return mDef.title; }
    short GetColourColumn() const override { return mDef.colourColumn; }
};

class VUVCompteAffairesListe : public VUVCompteRecordsListe {
public:
    VUVCompteAffairesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
        : VUVCompteRecordsListe(supervisor, compte, VUVCompteRecordsKind::kAffaires) {}
};
class VUVCompteTiersListe : public VUVCompteRecordsListe {
public:
    VUVCompteTiersListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
        : VUVCompteRecordsListe(supervisor, compte, VUVCompteRecordsKind::kTiers) {}
};
class VUVCompteTauxTVAListe : public VUVCompteRecordsListe {
public:
    VUVCompteTauxTVAListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
        : VUVCompteRecordsListe(supervisor, compte, VUVCompteRecordsKind::kTauxTVA) {}
};
// A dragged line moves the allocation in the set's order, which the tables follow.
class VUVCompteAffectationsListe : public VUVCompteRecordsListe {
public:
    VUVCompteAffectationsListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
        : VUVCompteRecordsListe(supervisor, compte, VUVCompteRecordsKind::kAffectations) {}
};

// The list of that kind in a window of its own, shown; it goes with its window or the
// account.
VUVCompteRecordsListe* VUVOpenCompteRecordsListe(VUVCompte& compte, VUVCompteRecordsKind kind);
