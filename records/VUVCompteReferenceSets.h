// The account's reference tables: categories, allocations, payment modes, VAT rates,
// cheque books, transfer targets and securities, beside the bank-label rules and the
// names dictionary. Operations refer to their entries by id, so a table asks the
// account whether an entry is still used before it may go, and tells the account
// before it goes so that every reference becomes 0.
#pragma once

#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteSetHelpers.h"
#include "records/VUVUserServices.h"

// Class of the account's broadcasts, and the codes of an added entry (data: the account).
constexpr uint32_t kVUVCompteMessage = CPFourCC("CPTE");
enum : uint32_t {
    kVUVCompteCategorieAdded = 14,
    kVUVCompteAffectationAdded = 15,
    kVUVCompteModeAdded = 16,
    kVUVCompteTauxTVAAdded = 21,
};

// A record with no data: the names dictionary keeps names only (one zero byte).
struct CPNullStruct {
    uint8_t nothing = 0;
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}
};
static_assert(sizeof(CPNullStruct) == 1);

// A table whose entries the account's data refer to.
template <class T> class VUVCompteReferenceSet_T : public VUVCompteSortableSet_T<T> {
public:
    using IsUsedCall = bool (VUVCompteServices::*)(short, unsigned char*);
    using ToBeDeletedCall = void (VUVCompteServices::*)(short);

    VUVCompteReferenceSet_T(VUVCompteServices& compte, CPResourceStorage& storage, uint32_t type,
                            short sortIndexId, short nameIndex, short newNameIndex, IsUsedCall isUsed,
                            ToBeDeletedCall toBeDeleted, uint32_t addedCode = 0,
                            short listId = kVUVCompteTableStrings)
        : VUVCompteSortableSet_T<T>(compte, storage, type, sortIndexId, nameIndex, newNameIndex, listId),
          mIsUsed(isUsed), mToBeDeleted(toBeDeleted), mAddedCode(addedCode) {}

    using CPResourceSet::CanRemoveResource;
    bool CanRemoveResource(short id) override {
        Str255 scratch = {};
        return !(this->mCompte.*mIsUsed)(id, scratch);
    }
    // Callers ask CanRemoveResource first; this does not.
    using CPResourceSet::RemoveResource;
    void RemoveResource(short id, short position) override {
        (this->mCompte.*mToBeDeleted)(id);
        CPResourceSet::RemoveResource(id, position);
    }
    using CPResourceSet_T<T>::AddResource;
    void AddResource(short id, unsigned char* name, const T& record, short* position) override {
        CPResourceSet_T<T>::AddResource(id, name, record, position);
        if (mAddedCode)
            this->mCompte.GetCompteBroadcaster().BroadcastMessage(kVUVCompteMessage, mAddedCode,
                                                                  &this->mCompte);
    }

protected:
    // The group's colour of the entry's colour index; false (colour untouched) for none.
    bool GetColorOf(short id, PlatformRGBColor& colour);

    IsUsedCall mIsUsed;
    ToBeDeletedCall mToBeDeleted;
    uint32_t mAddedCode;
};

template <class T> bool VUVCompteReferenceSet_T<T>::GetColorOf(short id, PlatformRGBColor& colour) {
    T record;
    if (this->ResourceExists(id))
        this->GetResource(id, &record);
    else
        this->GetDefaultResource(id, &record);
    const short index = record.colorID;
    VUVUserServices* group = VUVGetUserServices();
    if (index <= 0 || !group) return false;
    group->GetColor(index, colour, nullptr);
    return true;
}

class VUVCompteCategoriesSet : public VUVCompteReferenceSet_T<Categorie> {
public:
    VUVCompteCategoriesSet(VUVCompteServices& compte, CPResourceStorage& storage);
    bool GetResourceColor(short id, PlatformRGBColor& colour) override { return GetColorOf(id, colour); }
    using CPResourceSet_T<Categorie>::EditResource;
    bool EditResource(unsigned char* name, Categorie* record) override;
    using CPResourceSet_T<Categorie>::CompareResources;
    // Income, expense, savings, then type 0, each in name order; unknown types first.
    int32_t CompareResources(const unsigned char* name1, const Categorie& record1, const unsigned char* name2,
                             const Categorie& record2) override;
};

class VUVCompteAffectationsSet : public VUVCompteReferenceSet_T<Affectation> {
public:
    VUVCompteAffectationsSet(VUVCompteServices& compte, CPResourceStorage& storage);
    bool GetResourceColor(short id, PlatformRGBColor& colour) override { return GetColorOf(id, colour); }
    using CPResourceSet_T<Affectation>::EditResource;
    bool EditResource(unsigned char* name, Affectation* record) override;
};

class VUVCompteModesSet : public VUVCompteReferenceSet_T<Mode> {
public:
    VUVCompteModesSet(VUVCompteServices& compte, CPResourceStorage& storage);
    bool GetResourceColor(short id, PlatformRGBColor& colour) override { return GetColorOf(id, colour); }
    using CPResourceSet_T<Mode>::EditResource;
    bool EditResource(unsigned char* name, Mode* record) override;
};

class VUVCompteTauxTVASet : public VUVCompteReferenceSet_T<TauxTVA> {
public:
    VUVCompteTauxTVASet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet_T<TauxTVA>::EditResource;
    bool EditResource(unsigned char* name, TauxTVA* record) override;
};

class VUVCompteChequiersSet : public VUVCompteReferenceSet_T<Chequier> {
public:
    VUVCompteChequiersSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet_T<Chequier>::EditResource;
    bool EditResource(unsigned char* name, Chequier* record) override;
};

// Each target names another account's file through an alias record of this file.
class VUVCompteTargetsSet : public VUVCompteReferenceSet_T<CompteTarget> {
public:
    VUVCompteTargetsSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet::RemoveResource;
    // The alias record goes first, then the account is told, then the record.
    void RemoveResource(short id, short position) override;
    using CPResourceSet_T<CompteTarget>::EditResource;
    // The user chooses the target account's file; choosing this account's own file
    // is refused and asked again. The name becomes the chosen file's name.
    bool EditResource(unsigned char* name, CompteTarget* record) override;
};

// A security's opening balance counts in the account's reconciled report value.
class VUVCompteTitresSet : public VUVCompteReferenceSet_T<Titre> {
public:
    VUVCompteTitresSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using VUVCompteReferenceSet_T<Titre>::AddResource;
    void AddResource(short id, unsigned char* name, const Titre& record, short* position) override;
    using CPResourceSet_T<Titre>::SetResource;
    void SetResource(short id, const Titre& record) override;
    using CPResourceSet::RemoveResource;
    void RemoveResource(short id, short position) override;
    using CPResourceSet_T<Titre>::EditResource;
    bool EditResource(unsigned char* name, Titre* record) override;

private:
    void AddToReconciled(double amount);
};

class VUVCompteLibellesSet : public VUVCompteSortableSet_T<LibelleTelematique> {
public:
    VUVCompteLibellesSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet_T<LibelleTelematique>::EditResource;
    bool EditResource(unsigned char* name, LibelleTelematique* record) override;
};

// The names of third parties met in the account.
class VUVCompteDicoSet : public VUVCompteSortableSet_T<CPNullStruct> {
public:
    VUVCompteDicoSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet_T<CPNullStruct>::EditResource;
    bool EditResource(unsigned char* name, CPNullStruct* record) override;
};

// Filtered views of the categories by type (1 expense, 2 income, 3 savings).
template <TypeOfCategorie kType> class VUVCompteCategoriesOfTypeSet : public CPSubResourceSet_T<Categorie> {
public:
    explicit VUVCompteCategoriesOfTypeSet(VUVCompteCategoriesSet& categories)
        : CPSubResourceSet_T<Categorie>(categories) {}
    using CPSubResourceSet_T<Categorie>::IsConcerned;
    bool IsConcerned(const unsigned char*, Categorie& record) override { return record.type == kType; }
};
using VUVCompteDepensesCategoriesSet = VUVCompteCategoriesOfTypeSet<1>;
using VUVCompteRecettesCategoriesSet = VUVCompteCategoriesOfTypeSet<2>;
using VUVCompteEpargneCategoriesSet = VUVCompteCategoriesOfTypeSet<3>;
