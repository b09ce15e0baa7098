#include "records/VUVModelObjects.h"

#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "records/Operation.h"
#include "records/VUVCompteServices.h"
#include "records/VUVTotauxServices.h"
#include "records/VUVUserPreferencesServices.h"

#include <cstdio>
#include <cstring>

namespace {

// A year element by position: years are 16-bit.
bool YearOfPosition(uint32_t position, short& year) {
    if (position < 1 || position > 32767) return false;
    year = short(position);
    return true;
}

bool YearOfName(const unsigned char* name, short& year) {
    if (!name) return false;
    const int32_t v = int32_t(CPString(name));
    return YearOfPosition(v > 0 ? uint32_t(v) : 0, year);
}

CPModelObject* MakeYear(uint32_t yearClass, CPModelObject* parent, short year, VUVTotauxServices* totaux,
                        short id) {
    switch (yearClass) {
    case kVUVBilanYearClass:
        return new VUVBilanYearModelObject(parent, year, totaux, id);
    case kVUVBudgetYearClass:
        return new VUVBudgetYearModelObject(parent, year, totaux, id);
    default:
        return new VUVFiltresYearModelObject(parent, year, totaux, id);
    }
}

// The position (1-based, as the account counts them) of the operation of that
// number, and the operation; false when the walk ends without it.
bool FindOperation(VUVCompteServices* compte, uint32_t number, Operation& operation, int32_t& position,
                   uint32_t* index = nullptr) {
    if (!compte) return false;
    // An account that knows where its operations lie answers without a walk: a script
    // going through every operation stays linear.
    switch (compte->LocateOperation(number, operation, position, index)) {
    case VUVCompteServices::Located::kFound:
        return true;
    case VUVCompteServices::Located::kMissing:
        return false;
    case VUVCompteServices::Located::kUnknown:
        break;
    }
    uint32_t n = 1;
    for (bool more = compte->GetFirstOperation(operation, position); more;
         more = compte->GetNextOperation(operation, position), ++n) {
        if (operation.header.dataID == number) {
            if (index) *index = n;
            return true;
        }
    }
    return false;
}

// The n-th split line (from 1) of the operation and its number.
bool FindSousOperation(VUVCompteServices* compte, const Operation& operation, uint32_t n, SousOperation& line,
                       uint32_t& number) {
    if (n == 0) return false;
    uint32_t k = 1;
    for (bool more = compte->GetFirstSousOperation(operation, line, number); more;
         more = compte->GetNextSousOperation(operation, line, number), ++k)
        if (k == n) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------
// Records with years of totals

template <class Table>
bool VUVTotalsRecordModelObject<Table>::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode != mYearClass || !this->Exists()) return false;
    count = 65535;
    return true;
}

template <class Table>
bool VUVTotalsRecordModelObject<Table>::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                                      CPModelObject*& node) {
    short year = 0;
    if (classCode != mYearClass || !this->Exists() || !YearOfPosition(position, year)) return false;
    node = MakeYear(mYearClass, this, year, mTotaux, this->mID);
    return true;
}

template <class Table>
bool VUVTotalsRecordModelObject<Table>::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                                          CPModelObject*& node) {
    short year = 0;
    if (classCode != mYearClass || !this->Exists() || !YearOfName(name, year)) return false;
    node = MakeYear(mYearClass, this, year, mTotaux, this->mID);
    return true;
}

template class VUVTotalsRecordModelObject<VUVCategorieDataStructure>;
template class VUVTotalsRecordModelObject<VUVPosteDataStructure>;

// ---------------------------------------------------------------------------------
// Filter sets and filters

bool VUVFiltresSetModelObject::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode != kVUVFiltreClass || !Exists()) return false;
    const short n = CPResourceModelObject::mSet->GetSubResourcesCount(mID);
    count = uint32_t(n > 0 ? n : 0);
    return true;
}

bool VUVFiltresSetModelObject::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                             CPModelObject*& node) {
    return classCode == kVUVFiltreClass && Exists() &&
           VUVHandRecordElement(new VUVFiltreModelObject(this, mTotaux, CPResourceModelObject::mSet, mID,
                                                         mFiltres,
                                                         CPResourceModelObject::ByPosition{position}),
                                node);
}

bool VUVFiltresSetModelObject::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                                 CPModelObject*& node) {
    return classCode == kVUVFiltreClass && Exists() &&
           VUVHandRecordElement(new VUVFiltreModelObject(this, mTotaux, CPResourceModelObject::mSet, mID,
                                                         mFiltres, CPResourceModelObject::ByName{name}),
                                node);
}

bool VUVFiltreModelObject::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode != kVUVFiltresYearClass || !Exists()) return false;
    count = 65535;
    return true;
}

bool VUVFiltreModelObject::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                         CPModelObject*& node) {
    short year = 0;
    if (classCode != kVUVFiltresYearClass || !Exists() || !YearOfPosition(position, year)) return false;
    node = new VUVFiltresYearModelObject(this, year, mTotaux, mID);
    return true;
}

bool VUVFiltreModelObject::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                             CPModelObject*& node) {
    short year = 0;
    if (classCode != kVUVFiltresYearClass || !Exists() || !YearOfName(name, year)) return false;
    node = new VUVFiltresYearModelObject(this, year, mTotaux, mID);
    return true;
}

// ---------------------------------------------------------------------------------
// Account entries of a group

bool VUVCompteRefModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (Exists() && gUserPrefs) {
        const short position = CPResourceModelObject::mSet->GetResourceIndex(mID);
        if (property == kVUVOpenProperty) {
            CPModelObject* compte = nullptr;
            value = CPModelValue::Bool(gUserPrefs->GetNthCompte(position, compte, true) ? 1 : 0);
            return true;
        }
        if (property == kVUVFileProperty) {
            FSSpec file;
            if (!gUserPrefs->GetNthCompte(position, file, true)) return false;
            value = CPModelValue::Text(CPString(file));
            return true;
        }
    }
    return VUVRecordModelObject::GetObjectProperty(property, value);
}

bool VUVCompteRefModelObject::GetObjectProperty(uint32_t property, CPModelObject*& node) {
    if (property == kVUVCompteProperty && Exists() && gUserPrefs) {
        CPModelObject* compte = nullptr;
        if (gUserPrefs->GetNthCompte(CPResourceModelObject::mSet->GetResourceIndex(mID), compte, true) &&
            compte) {
            node = compte;
            return true;
        }
    }
    return VUVRecordModelObject::GetObjectProperty(property, node);
}

// ---------------------------------------------------------------------------------
// Operations

VUVOperationModelObject::VUVOperationModelObject(CPModelObject* parent, VUVCompteServices* compte,
                                                 uint32_t number)
    : VUVOpDataStructure(compte),
      CPDataStructureModelObject(parent, static_cast<const CPDataStructure*>(this), kVUVOperationClass),
      mCompte(compte), mNumber(number) {}

void VUVOperationModelObject::GetObjectName(unsigned char* name) {
    name[0] = 0;
    Operation operation;
    if (mCompte && mCompte->GetOperation(mNumber, operation)) CPStrCopy(operation.libelle, name);
}

bool VUVOperationModelObject::GetObjectID(uint32_t& id) {
    id = mNumber;
    return true;
}

bool VUVOperationModelObject::GetObjectIndex(uint32_t& index) {
    Operation operation;
    int32_t position = 0;
    return FindOperation(mCompte, mNumber, operation, position, &index);
}

bool VUVOperationModelObject::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    Operation operation;
    if (classCode != kVUVSousOpClass || !mCompte || !mCompte->GetOperation(mNumber, operation)) return false;
    count = uint32_t(operation.sousOpsNbr > 0 ? operation.sousOpsNbr : 0);
    return true;
}

bool VUVOperationModelObject::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                            CPModelObject*& node) {
    Operation operation;
    if (classCode != kVUVSousOpClass || !mCompte || !mCompte->GetOperation(mNumber, operation)) return false;
    SousOperation line;
    uint32_t number = 0;
    if (!FindSousOperation(mCompte, operation, position, line, number)) return false;
    node = new VUVSousOpModelObject(this, mCompte, mNumber, number);
    return true;
}

bool VUVOperationModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    Operation operation;
    if (mCompte && mCompte->GetOperation(mNumber, operation) && GetDataProperty(&operation, property, value))
        return true;
    return CPDataStructureModelObject::GetObjectProperty(property, value);
}

bool VUVOperationModelObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    Operation operation;
    int32_t position = 0;
    if (FindOperation(mCompte, mNumber, operation, position) &&
        SetDataProperty(&operation, property, value)) {
        mCompte->ModifyOperation(position, operation);
        return true;
    }
    return CPDataStructureModelObject::SetObjectProperty(property, value);
}

bool VUVOperationModelObject::MakeNewObject(uint32_t classCode, CPModelObject*& node) {
    Operation operation;
    if (classCode != kVUVSousOpClass || !mCompte || !mCompte->GetOperation(mNumber, operation)) return false;
    const SousOperation line(operation); // the record's default contents
    uint32_t number = 0;
    if (!mCompte->AddSousOperation(mNumber, line, number)) return false;
    node = new VUVSousOpModelObject(this, mCompte, mNumber, number);
    return true;
}

bool VUVOperationModelObject::DeleteMySelf() {
    return mCompte && mCompte->DeleteOperation(mNumber);
}

VUVSousOpModelObject::VUVSousOpModelObject(CPModelObject* parent, VUVCompteServices* compte,
                                           uint32_t operation, uint32_t number)
    : VUVSousOpDataStructure(compte),
      CPDataStructureModelObject(parent, static_cast<const CPDataStructure*>(this), kVUVSousOpClass),
      mCompte(compte), mOperation(operation), mNumber(number) {}

void VUVSousOpModelObject::GetObjectName(unsigned char* name) {
    name[0] = 0;
    SousOperation line;
    if (mCompte && mCompte->GetSousOperation(mOperation, mNumber, line)) CPStrCopy(line.libelle, name);
}

bool VUVSousOpModelObject::GetObjectID(uint32_t& id) {
    id = mNumber;
    return true;
}

bool VUVSousOpModelObject::GetObjectIndex(uint32_t& index) {
    Operation operation;
    if (!mCompte || !mCompte->GetOperation(mOperation, operation)) return false;
    SousOperation line;
    uint32_t number = 0;
    uint32_t k = 1;
    for (bool more = mCompte->GetFirstSousOperation(operation, line, number); more;
         more = mCompte->GetNextSousOperation(operation, line, number), ++k) {
        if (number == mNumber) {
            index = k;
            return true;
        }
    }
    return false;
}

bool VUVSousOpModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    SousOperation line;
    if (mCompte && mCompte->GetSousOperation(mOperation, mNumber, line) &&
        GetDataProperty(&line, property, value))
        return true;
    return CPDataStructureModelObject::GetObjectProperty(property, value);
}

bool VUVSousOpModelObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    SousOperation line;
    if (mCompte && mCompte->GetSousOperation(mOperation, mNumber, line) &&
        SetDataProperty(&line, property, value))
        return mCompte->ModifySousOperation(mOperation, line, mNumber);
    return CPDataStructureModelObject::SetObjectProperty(property, value);
}

bool VUVSousOpModelObject::DeleteMySelf() {
    return mCompte && mCompte->DeleteSousOperation(mOperation, mNumber);
}

// ---------------------------------------------------------------------------------
// Totals

VUVMontantPrevEngPointe::VUVMontantPrevEngPointe(CPModelObject* parent, const MontantSet& montants,
                                                 uint32_t classCode)
    : CPTempModelObject(parent, classCode), mMontants(montants), mClassCode(classCode) {}

bool VUVMontantPrevEngPointe::GetObjectProperty(uint32_t property, CPModelValue& value) {
    switch (property) {
    case kVUVPrevuProperty:
        value = CPModelValue::Num(mMontants.prevu);
        return true;
    case kVUVEngageProperty:
        value = CPModelValue::Num(mMontants.engage);
        return true;
    case kVUVPointeProperty:
        value = CPModelValue::Num(mMontants.pointe);
        return true;
    case kVUVSumProperty:
        value = CPModelValue::Num(mMontants.Total());
        return true;
    default:
        return CPTempModelObject::GetObjectProperty(property, value);
    }
}

VUVMontantDepRecPrevEngPointe::VUVMontantDepRecPrevEngPointe(CPModelObject* parent,
                                                             const ExtMontantSet& montants,
                                                             uint32_t classCode)
    : CPTempModelObject(parent, classCode), mMontants(montants), mClassCode(classCode) {}

bool VUVMontantDepRecPrevEngPointe::GetObjectProperty(uint32_t property, CPModelObject*& node) {
    if (property == kVUVDepensesProperty) {
        node = new VUVMontantPrevEngPointe(this, mMontants.depense);
        return true;
    }
    if (property == kVUVRecettesProperty) {
        node = new VUVMontantPrevEngPointe(this, mMontants.recette);
        return true;
    }
    return CPTempModelObject::GetObjectProperty(property, node);
}

VUVMonthModelObject::VUVMonthModelObject(CPModelObject* parent, const ExtMontantSet& montants,
                                         uint32_t classCode, short month, short year)
    : VUVMontantDepRecPrevEngPointe(parent, montants, classCode), mMonth(month), mYear(year) {}

void VUVMonthModelObject::GetObjectName(unsigned char* name) {
    CPGetMonthName(mMonth, name);
}

bool VUVMonthModelObject::GetObjectIndex(uint32_t& index) {
    index = uint32_t(mMonth);
    return true;
}

bool VUVMonthModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    switch (property) {
    case kVUVYearProperty:
        value = CPModelValue::Long(mYear);
        return true;
    case kVUVMonthProperty:
        value = CPModelValue::Long(mMonth);
        return true;
    case kVUVTotalProperty:
        value = CPModelValue::Num(double(mMontants));
        return true;
    default:
        return VUVMontantDepRecPrevEngPointe::GetObjectProperty(property, value);
    }
}

namespace {
ExtMontantSet CategorieTotaux(VUVTotauxServices* totaux, short id, short month, short year) {
    ExtMontantSet s;
    if (totaux) totaux->GetCategorieTotaux(id, month, year, s);
    return s;
}
ExtMontantSet PosteTotaux(VUVTotauxServices* totaux, short id, short month, short year) {
    ExtMontantSet s;
    if (totaux) totaux->GetPosteTotaux(id, month, year, s);
    return s;
}
ExtMontantSet FiltreTotaux(VUVTotauxServices* totaux, short id, short month, short year) {
    ExtMontantSet s;
    if (totaux) totaux->GetFiltreMonthTotaux(id, month, year, s);
    return s;
}
} // namespace

VUVBilanMonthModelObject::VUVBilanMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux,
                                                   short categorie, short month, short year)
    : VUVMonthModelObject(parent, CategorieTotaux(totaux, categorie, month, year), kVUVBilanMonthClass, month,
                          year) {}

VUVBudgetMonthModelObject::VUVBudgetMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux,
                                                     short poste, short month, short year)
    : VUVMonthModelObject(parent, PosteTotaux(totaux, poste, month, year), kVUVBudgetMonthClass, month, year),
      mTotaux(totaux), mPoste(poste) {}

bool VUVBudgetMonthModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (property == kVUVBudgetProperty && mTotaux) {
        value = CPModelValue::Num(mTotaux->GetBudgetValue(mPoste, mMonth, mYear));
        return true;
    }
    return VUVMonthModelObject::GetObjectProperty(property, value);
}

bool VUVBudgetMonthModelObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    if (property != kVUVBudgetProperty || !mTotaux || value.GetType() != kCPNumValue) return false;
    mTotaux->SetBudgetValue(mPoste, mMonth, mYear, value.GetNum());
    return true;
}

VUVFiltresMonthModelObject::VUVFiltresMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux,
                                                       short filtre, short month, short year)
    : VUVMonthModelObject(parent, FiltreTotaux(totaux, filtre, month, year), kVUVFiltresMonthClass, month,
                          year) {}

VUVYearModelObject::VUVYearModelObject(CPModelObject* parent, uint32_t classCode, uint32_t monthClass,
                                       short year)
    : CPTempModelObject(parent, classCode), mClassCode(classCode), mMonthClass(monthClass), mYear(year) {}

void VUVYearModelObject::GetObjectName(unsigned char* name) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", int(mYear));
    CPStrCopy(CPString(digits), name);
}

bool VUVYearModelObject::GetObjectIndex(uint32_t& index) {
    index = uint32_t(mYear);
    return true;
}

bool VUVYearModelObject::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode != mMonthClass) return false;
    count = 12;
    return true;
}

bool VUVYearModelObject::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                       CPModelObject*& node) {
    if (classCode != mMonthClass || position < 1 || position > 12) return false;
    node = MakeMonth(short(position));
    return true;
}

// Any of the three month classes is accepted by name.
bool VUVYearModelObject::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                           CPModelObject*& node) {
    if (classCode != kVUVBilanMonthClass && classCode != kVUVBudgetMonthClass &&
        classCode != kVUVFiltresMonthClass)
        return false;
    if (!name) return false;
    for (short month = 1; month <= 12; ++month) {
        Str255 monthName;
        CPGetMonthName(month, monthName);
        if (CPEqualString(name, monthName, false)) {
            node = MakeMonth(month);
            return true;
        }
    }
    return false;
}

bool VUVYearModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (property == kVUVYearProperty) {
        value = CPModelValue::Long(mYear);
        return true;
    }
    return CPTempModelObject::GetObjectProperty(property, value);
}

bool VUVModuleCodeFromValue(const CPModelValue& value, uint32_t& code) {
    if (value.GetType() == kCPUnsignedValue) {
        code = value.GetUnsigned();
        return true;
    }
    if (value.GetType() == kCPTextValue && value.GetText()[0] == 4) {
        const unsigned char* t = value.GetText() + 1;
        code = CPFourCC(char(t[0]), char(t[1]), char(t[2]), char(t[3]));
        return true;
    }
    return false;
}
