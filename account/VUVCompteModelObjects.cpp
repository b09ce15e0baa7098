#include "account/VUVCompte.h"
#include "account/VUVCompteModuleCreator.h"
#include "app/VUVContainerWindows.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVModelObjects.h"

namespace {

constexpr uint32_t kReportsProperty = CPFourCC("cRep");
constexpr uint32_t kSumsProperty = CPFourCC("cSom");
constexpr uint32_t kTotauxProperty = CPFourCC("cTot");
constexpr uint32_t kSoldesProperty = CPFourCC("cSol");
constexpr uint32_t kPlusValuesProperty = CPFourCC("cPlu");
constexpr uint32_t kAffectationClass = CPFourCC("Affe");
constexpr uint32_t kTauxTvaClass = CPFourCC("Ttva");

// The opening values of the account: writing one of its amounts clears it and stores
// the three back into the account.
class VUVCompteReportsModelObject : public VUVMontantPrevEngPointe {
public:
    VUVCompteReportsModelObject(VUVCompte* compte, const MontantSet& montants)
        : VUVMontantPrevEngPointe(compte, montants), mCompte(compte), mMontants(montants) {}

    using VUVMontantPrevEngPointe::GetObjectProperty;
    // Read from this object's copy, which a write may have changed.
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override {
        VUVMontantPrevEngPointe current(this, mMontants);
        return current.GetObjectProperty(property, value);
    }

    // The value given is not used: the amount of that status becomes 0.
    bool SetObjectProperty(uint32_t property, const CPModelValue&) override {
        if (property == kVUVPrevuProperty)
            mMontants.prevu = 0;
        else if (property == kVUVEngageProperty)
            mMontants.engage = 0;
        else if (property == kVUVPointeProperty)
            mMontants.pointe = 0;
        else
            return false;
        mCompte->SetReportValues(mMontants);
        return true;
    }

private:
    VUVCompte* mCompte;
    MontantSet mMontants;
};

// VAT rates and allocations of the account, read and written through their property
// tables like the other records.
using VUVTauxTvaModelObject = VUVClassRecordModelObject_T<VUVTauxTVADataStructure, kTauxTvaClass>;
using VUVAffectationModelObject = VUVClassRecordModelObject_T<VUVAffectationDataStructure, kAffectationClass>;

bool IsRecordClass(uint32_t classCode) {
    switch (classCode) {
    case kVUVCategorieClass:
    case kVUVModeClass:
    case kVUVFiltresSetClass:
    case kVUVChequierClass:
    case kVUVOpAutoClass:
    case kVUVOpPredClass:
    case kVUVSousOpPredClass:
    case kVUVTitreClass:
    case kTauxTvaClass:
    case kAffectationClass:
        return true;
    default:
        return false;
    }
}

// Elements made by position, by name or new share one switch over the classes.
template <class How> bool MakeElement(VUVCompte& compte, uint32_t classCode, How how, CPModelObject*& node) {
    switch (classCode) {
    case kVUVCategorieClass:
        return VUVHandRecordElement(new VUVCategorieModelObject(&compte, compte.GetCategories(), compte.GetTotaux(), how),
                    node);
    case kVUVModeClass:
        return VUVHandRecordElement(new VUVModeModelObject(&compte, how, compte.GetModes(), compte.GetChequiers()), node);
    case kVUVFiltresSetClass:
        return VUVHandRecordElement(new VUVFiltresSetModelObject(&compte, compte.GetFiltersSets(), compte.GetFilters(),
                                                 compte.GetTotaux(), how),
                    node);
    case kVUVChequierClass:
        return VUVHandRecordElement(new VUVChequierModelObject(&compte, how, compte.GetChequiers()), node);
    case kVUVOpAutoClass:
        return VUVHandRecordElement(new VUVOpAutoModelObject(&compte, how, compte.GetOpAutomatiques(),
                                             compte.GetOpAutoSousOps(), compte.GetSousOpPredefinies(),
                                             compte.GetCategories(), compte.GetAffectations(),
                                             compte.GetModes(), compte.GetTargets(), compte.GetTVAs(),
                                             compte.GetTiers(), compte.GetAffaires()),
                    node);
    case kVUVOpPredClass:
        return VUVHandRecordElement(new VUVOpPredModelObject(&compte, how, compte.GetOpPredefinies(),
                                             compte.GetOpPredSousOps(), compte.GetSousOpPredefinies(),
                                             compte.GetCategories(), compte.GetAffectations(),
                                             compte.GetModes(), compte.GetTargets(), compte.GetTVAs(),
                                             compte.GetTiers(), compte.GetAffaires()),
                    node);
    case kVUVSousOpPredClass:
        return VUVHandRecordElement(new VUVSousOpPredModelObject(&compte, how, compte.GetSousOpPredefinies(),
                                                 compte.GetCategories(), compte.GetAffectations(),
                                                 compte.GetTVAs(), compte.GetTiers(), compte.GetAffaires()),
                    node);
    case kTauxTvaClass:
        return VUVHandRecordElement(new VUVTauxTvaModelObject(&compte, how, compte.GetTVAs()), node);
    case kAffectationClass:
        return VUVHandRecordElement(new VUVAffectationModelObject(&compte, how, compte.GetAffectations()), node);
    default: // kVUVTitreClass
        return VUVHandRecordElement(new VUVTitreModelObject(&compte, how, compte.GetTitres(), false), node);
    }
}

} // namespace

bool VUVCompte::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    switch (classCode) {
    case kVUVCategorieClass:
        count = VUVRecordCount(GetCategories()) + 1;
        return true;
    case kAffectationClass:
        count = VUVRecordCount(GetAffectations()) + 1;
        return true;
    case kVUVModeClass:
        count = VUVRecordCount(GetModes()) + 1;
        return true;
    case kVUVFiltresSetClass:
        count = VUVRecordCount(GetFiltersSets()) + 1;
        return true;
    case kVUVChequierClass:
        count = VUVRecordCount(GetChequiers());
        return true;
    case kVUVOpAutoClass:
        count = VUVRecordCount(GetOpAutomatiques());
        return true;
    case kVUVOpPredClass:
        count = VUVRecordCount(GetOpPredefinies());
        return true;
    case kVUVSousOpPredClass:
        count = VUVRecordCount(GetSousOpPredefinies());
        return true;
    case kVUVTitreClass:
        count = VUVRecordCount(GetTitres());
        return true;
    case kTauxTvaClass:
        count = VUVRecordCount(GetTVAs());
        return true;
    case kVUVOperationClass: {
        const int32_t n = GetNbOfOperations();
        count = uint32_t(n > 0 ? n : 0);
        return true;
    }
    case kVUVModuleClass:
        count = mModules.GetNumItems();
        return true;
    default:
        count = 0;
        return false;
    }
}

bool VUVCompte::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) {
    if (IsRecordClass(classCode))
        return MakeElement(*this, classCode, CPResourceModelObject::ByPosition{position}, node);
    if (classCode == kVUVOperationClass) {
        const int32_t n = GetNbOfOperations();
        if (position < 1 || n < 1 || position > uint32_t(n)) return false;
        Operation op;
        int32_t id = 0;
        if (!GetNthOperation(int32_t(position), &op, &id)) return false;
        node = new VUVOperationModelObject(this, this, op.header.dataID);
        return true;
    }
    if (classCode == kVUVModuleClass) {
        if (position < 1 || position > mModules.GetNumItems()) return false;
        // The module is its own model object and stays the account's.
        node = VUVGetModuleObject(mModules.GetObject(position));
        return node != nullptr;
    }
    return CPDefinedModelObject::GetSubModelByAbsolutePosition(classCode, position, node);
}

bool VUVCompte::GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) {
    if (IsRecordClass(classCode) && name)
        return MakeElement(*this, classCode, CPResourceModelObject::ByName{name}, node);
    return CPDefinedModelObject::GetSubModelByName(classCode, name, node);
}

bool VUVCompte::MakeNewObject(uint32_t classCode, CPModelObject*& node) {
    if (IsRecordClass(classCode)) return MakeElement(*this, classCode, CPResourceModelObject::New{}, node);
    if (classCode == kVUVOperationClass) {
        // The operation exists at once, with the account's defaults; the properties the
        // script gives next modify it.
        Operation op(this, false);
        int32_t id = 0;
        AddOperation(op, &id, false);
        Operation added;
        GetOperation(id, &added);
        node = new VUVOperationModelObject(this, this, added.header.dataID);
        return true;
    }
    if (classCode == kVUVModuleClass) {
        node = new VUVCompteModuleCreatorObject(*this);
        return true;
    }
    return CPDefinedModelObject::MakeNewObject(classCode, node);
}

bool VUVCompte::GetObjectProperty(uint32_t property, CPModelObject*& node) {
    MontantSet values;
    switch (property) {
    case kReportsProperty:
        GetReportValues(&values);
        node = new VUVCompteReportsModelObject(this, values);
        return true;
    case kSumsProperty:
        GetSumsValues(&values);
        break;
    case kTotauxProperty:
        GetTotauxValues(&values);
        break;
    case kSoldesProperty:
        GetSoldesValues(&values);
        break;
    case kPlusValuesProperty:
        GetPlusValues(&values);
        break;
    default:
        return CPDefinedModelObject::GetObjectProperty(property, node);
    }
    node = new VUVMontantPrevEngPointe(this, values);
    return true;
}
