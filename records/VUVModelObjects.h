// Scripting objects of records and totals. Record objects read and write their
// record through the record's property table, which they embed: their properties
// are the table's rows, by four-char code. Under the category, budget-post and
// filter objects hangs a tree of temporary objects holding copies of totals: years,
// months and amount groups.
#pragma once

#include "core/CPDataStructure.h"
#include "core/CPModelObject.h"
#include "core/CPResourceSet.h"
#include "records/MontantSet.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVSharedDataStructures.h"

class VUVCompteServices;
class VUVTotauxServices;

// Class codes.
constexpr uint32_t kVUVCategorieClass = CPFourCC("Cate");
constexpr uint32_t kVUVPosteClass = CPFourCC("Post");
constexpr uint32_t kVUVFiltresSetClass = CPFourCC("FFil");
constexpr uint32_t kVUVFiltreClass = CPFourCC("Filt");
constexpr uint32_t kVUVCompteRefClass = CPFourCC("CptA");
constexpr uint32_t kVUVOpAutoClass = CPFourCC("OpeA");
constexpr uint32_t kVUVOpPredClass = CPFourCC("OpeP");
constexpr uint32_t kVUVSousOpPredClass = CPFourCC("SOpP");
constexpr uint32_t kVUVModeClass = CPFourCC("Mode");
constexpr uint32_t kVUVChequierClass = CPFourCC("Chq ");
constexpr uint32_t kVUVTitreClass = CPFourCC("Titr");
constexpr uint32_t kVUVDeviseClass = CPFourCC("Devi");
constexpr uint32_t kVUVOperationClass = CPFourCC("Oper");
constexpr uint32_t kVUVSousOpClass = CPFourCC("SsOp");
constexpr uint32_t kVUVBilanYearClass = CPFourCC("AnnB");
constexpr uint32_t kVUVBudgetYearClass = CPFourCC("AnnD");
constexpr uint32_t kVUVFiltresYearClass = CPFourCC("AnnF");
constexpr uint32_t kVUVBilanMonthClass = CPFourCC("MoiB");
constexpr uint32_t kVUVBudgetMonthClass = CPFourCC("MoiD");
constexpr uint32_t kVUVFiltresMonthClass = CPFourCC("MoiF");
constexpr uint32_t kVUVMontantPrevEngPointeClass = CPFourCC("mPEP");
// A module of a document (its windows and displays).
constexpr uint32_t kVUVModuleClass = CPFourCC("Modu");
// The property through which a script names the module a new 'Modu' opens: a
// four-char code given as four characters of text or as an unsigned number.
constexpr uint32_t kVUVModuleCodeProperty = CPFourCC("mCod");

// Reads a module code from a script value: four characters of text or an unsigned
// number; false for anything else.
bool VUVModuleCodeFromValue(const CPModelValue& value, uint32_t& code);

// Property codes of the totals objects.
constexpr uint32_t kVUVYearProperty = CPFourCC("Anne");
constexpr uint32_t kVUVMonthProperty = CPFourCC("Mois");
constexpr uint32_t kVUVTotalProperty = CPFourCC("Tprd");
constexpr uint32_t kVUVBudgetProperty = CPFourCC("Bdgt");
constexpr uint32_t kVUVDepensesProperty = CPFourCC("drpD");
constexpr uint32_t kVUVRecettesProperty = CPFourCC("drpR");
constexpr uint32_t kVUVPrevuProperty = CPFourCC("pepP");
constexpr uint32_t kVUVEngageProperty = CPFourCC("pepE");
constexpr uint32_t kVUVPointeProperty = CPFourCC("pepT");
constexpr uint32_t kVUVSumProperty = CPFourCC('p', 'e', 'p', char(0xB7)); // the summation sign
// Properties of an account entry.
constexpr uint32_t kVUVCompteProperty = CPFourCC("cpte");
constexpr uint32_t kVUVOpenProperty = CPFourCC("open");
constexpr uint32_t kVUVFileProperty = CPFourCC("fspc");

// ---- Record objects of record sets: the table first, so that the record object's
// base can keep it as its description.
// Hands a record element made by position, by name or new to the caller; a record that
// is not there gives no element (the object is deleted and the answer is false).
template <class Object> bool VUVHandRecordElement(Object* object, CPModelObject*& node) {
    if (object->GetResourceID() == 0) {
        delete object;
        return false;
    }
    node = object;
    return true;
}

// The number of records of a set that may be absent.
inline uint32_t VUVRecordCount(CPResourceSet* set) {
    const short n = set ? set->GetResourcesCount() : 0;
    return uint32_t(n > 0 ? n : 0);
}

template <class Table> class VUVRecordModelObject : public Table, public CPResourceModelObject {
public:
    // how is CPResourceModelObject::ByName, ByPosition, ByID or New; the sets are
    // those of the table's constructor, the described set first.
    template <class How, class... Sets>
    VUVRecordModelObject(CPModelObject* parent, uint32_t classCode, How how, CPResourceSet* set, Sets... sets)
        : Table(set, sets...),
          CPResourceModelObject(parent, set, static_cast<const CPDataStructure*>(this), classCode, how),
          mClassCode(classCode) {}

    uint32_t GetObjectType() override { return mClassCode; }

private:
    uint32_t mClassCode;
};

// Records whose elements are years of totals.
template <class Table> class VUVTotalsRecordModelObject : public VUVRecordModelObject<Table> {
public:
    template <class How, class... Sets>
    VUVTotalsRecordModelObject(CPModelObject* parent, uint32_t classCode, uint32_t yearClass,
                               VUVTotauxServices* totaux, How how, CPResourceSet* set, Sets... sets)
        : VUVRecordModelObject<Table>(parent, classCode, how, set, sets...), mYearClass(yearClass),
          mTotaux(totaux) {}

    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;

protected:
    VUVTotauxServices* GetTotaux() const { return mTotaux; }

private:
    uint32_t mYearClass;
    VUVTotauxServices* mTotaux;
};

class VUVCategorieModelObject : public VUVTotalsRecordModelObject<VUVCategorieDataStructure> {
public:
    template <class How>
    VUVCategorieModelObject(CPModelObject* parent, CPResourceSet* categories, VUVTotauxServices* totaux,
                            How how)
        : VUVTotalsRecordModelObject(parent, kVUVCategorieClass, kVUVBilanYearClass, totaux, how,
                                     categories) {}
};

class VUVPosteModelObject : public VUVTotalsRecordModelObject<VUVPosteDataStructure> {
public:
    template <class How>
    VUVPosteModelObject(CPModelObject* parent, CPResourceSet* postes, VUVTotauxServices* totaux, How how)
        : VUVTotalsRecordModelObject(parent, kVUVPosteClass, kVUVBudgetYearClass, totaux, how, postes) {}
};

// A table of no property over a record set (filter sets and filters).
class VUVNoPropertyDataStructure : public CPResourceStructure {
public:
    explicit VUVNoPropertyDataStructure(CPResourceSet* set) : CPResourceStructure(0, set) {}
};

// A filter set of the hierarchic set of filter sets; its elements are its filters.
class VUVFiltresSetModelObject : public VUVRecordModelObject<VUVNoPropertyDataStructure> {
public:
    template <class How>
    VUVFiltresSetModelObject(CPModelObject* parent, CPResourceSet* filtresSets, CPResourceSet* filtres,
                             VUVTotauxServices* totaux, How how)
        : VUVRecordModelObject(parent, kVUVFiltresSetClass, how, filtresSets), mFiltres(filtres),
          mTotaux(totaux) {}

    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;

private:
    CPResourceSet* mFiltres;
    VUVTotauxServices* mTotaux;
};

// A filter under its filter set; its elements are years of its totals.
class VUVFiltreModelObject : public VUVNoPropertyDataStructure, public CPSubResourceModelObject {
public:
    template <class How>
    VUVFiltreModelObject(CPModelObject* parent, VUVTotauxServices* totaux, CPResourceSet* filtresSets,
                         short filtresSetID, CPResourceSet* filtres, How how)
        : VUVNoPropertyDataStructure(filtres),
          CPSubResourceModelObject(parent, filtres, static_cast<const CPDataStructure*>(this),
                                   kVUVFiltreClass, filtresSets, filtresSetID, how),
          mTotaux(totaux) {}

    uint32_t GetObjectType() override { return kVUVFiltreClass; }
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;

private:
    VUVTotauxServices* mTotaux;
};

// An entry of the group's list of accounts; 'cpte' is the open account of the entry.
class VUVCompteRefModelObject : public VUVRecordModelObject<VUVUserCompteDataStructure> {
public:
    template <class How>
    VUVCompteRefModelObject(CPModelObject* parent, CPResourceSet* comptes, How how)
        : VUVRecordModelObject(parent, kVUVCompteRefClass, how, comptes) {}

    using VUVRecordModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    // The account document itself: the caller does not delete it.
    bool GetObjectProperty(uint32_t property, CPModelObject*& node) override;
};

// A record object of one class over one table; the sets are those of the table's
// constructor, the described set first.
template <class Table, uint32_t ClassCode>
class VUVClassRecordModelObject_T : public VUVRecordModelObject<Table> {
public:
    template <class How, class... Sets>
    VUVClassRecordModelObject_T(CPModelObject* parent, How how, CPResourceSet* set, Sets... sets)
        : VUVRecordModelObject<Table>(parent, ClassCode, how, set, sets...) {}
};
using VUVOpAutoModelObject = VUVClassRecordModelObject_T<VUVOpAutoDataStructure, kVUVOpAutoClass>;
using VUVOpPredModelObject = VUVClassRecordModelObject_T<VUVOpPredDataStructure, kVUVOpPredClass>;
using VUVSousOpPredModelObject = VUVClassRecordModelObject_T<VUVSousOpPredDataStructure, kVUVSousOpPredClass>;

using VUVModeModelObject = VUVClassRecordModelObject_T<VUVModeDataStructure, kVUVModeClass>;
using VUVUserModeModelObject = VUVClassRecordModelObject_T<VUVUserModeDataStructure, kVUVModeClass>;
using VUVChequierModelObject = VUVClassRecordModelObject_T<VUVChequierDataStructure, kVUVChequierClass>;
using VUVTitreModelObject = VUVClassRecordModelObject_T<VUVTitreDataStructure, kVUVTitreClass>;
using VUVDeviseModelObject = VUVClassRecordModelObject_T<VUVDeviseDataStructure, kVUVDeviseClass>;

// ---- Operations and split lines, held by the account.

class VUVOperationModelObject : public VUVOpDataStructure, public CPDataStructureModelObject {
public:
    VUVOperationModelObject(CPModelObject* parent, VUVCompteServices* compte, uint32_t number);

    uint32_t GetNumber() const { return mNumber; }

    uint32_t GetObjectType() override { return kVUVOperationClass; }
    void GetObjectName(unsigned char* name) override;
    bool GetObjectID(uint32_t& id) override;
    bool GetObjectIndex(uint32_t& index) override;
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;
    using CPDataStructureModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    bool MakeNewObject(uint32_t classCode, CPModelObject*& node) override;
    bool DeleteMySelf() override;

private:
    VUVCompteServices* mCompte;
    uint32_t mNumber;
};

class VUVSousOpModelObject : public VUVSousOpDataStructure, public CPDataStructureModelObject {
public:
    VUVSousOpModelObject(CPModelObject* parent, VUVCompteServices* compte, uint32_t operation,
                         uint32_t number);

    uint32_t GetObjectType() override { return kVUVSousOpClass; }
    void GetObjectName(unsigned char* name) override;
    bool GetObjectID(uint32_t& id) override;
    bool GetObjectIndex(uint32_t& index) override;
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;
    using CPDataStructureModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    bool DeleteMySelf() override;

private:
    VUVCompteServices* mCompte;
    uint32_t mOperation;
    uint32_t mNumber;
};

// ---- Totals: years, months and amount groups (copies taken when built).

// The three amounts of a MontantSet by status, and their total.
class VUVMontantPrevEngPointe : public CPTempModelObject {
public:
    VUVMontantPrevEngPointe(CPModelObject* parent, const MontantSet& montants,
                            uint32_t classCode = kVUVMontantPrevEngPointeClass);

    uint32_t GetObjectType() override { return mClassCode; }
    using CPTempModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;

private:
    MontantSet mMontants;
    uint32_t mClassCode;
};

// Expenses and incomes of an ExtMontantSet, as two amount groups.
class VUVMontantDepRecPrevEngPointe : public CPTempModelObject {
public:
    VUVMontantDepRecPrevEngPointe(CPModelObject* parent, const ExtMontantSet& montants, uint32_t classCode);

    uint32_t GetObjectType() override { return mClassCode; }
    using CPTempModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelObject*& node) override;

protected:
    ExtMontantSet mMontants;
    uint32_t mClassCode;
};

class VUVMonthModelObject : public VUVMontantDepRecPrevEngPointe {
public:
    VUVMonthModelObject(CPModelObject* parent, const ExtMontantSet& montants, uint32_t classCode, short month,
                        short year);

    void GetObjectName(unsigned char* name) override;
    bool GetObjectIndex(uint32_t& index) override;
    using VUVMontantDepRecPrevEngPointe::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;

protected:
    short mMonth;
    short mYear;
};

class VUVBilanMonthModelObject : public VUVMonthModelObject {
public:
    VUVBilanMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux, short categorie, short month,
                             short year);
};

class VUVBudgetMonthModelObject : public VUVMonthModelObject {
public:
    VUVBudgetMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux, short poste, short month,
                              short year);

    using VUVMonthModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    // 'Bdgt' takes an amount ('num ').
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;

private:
    VUVTotauxServices* mTotaux;
    short mPoste;
};

class VUVFiltresMonthModelObject : public VUVMonthModelObject {
public:
    VUVFiltresMonthModelObject(CPModelObject* parent, VUVTotauxServices* totaux, short filtre, short month,
                               short year);
};

// A year: twelve months of its own month class.
class VUVYearModelObject : public CPTempModelObject {
public:
    VUVYearModelObject(CPModelObject* parent, uint32_t classCode, uint32_t monthClass, short year);

    uint32_t GetObjectType() override { return mClassCode; }
    void GetObjectName(unsigned char* name) override;
    bool GetObjectIndex(uint32_t& index) override;
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;
    using CPTempModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;

protected:
    virtual CPModelObject* MakeMonth(short month) = 0;

    uint32_t mClassCode;
    uint32_t mMonthClass;
    short mYear;
};

// The year of one row of a module (a category, a post, a filter): its months are
// Month objects of that row.
template <class Month, uint32_t YearClass, uint32_t MonthClass>
class VUVRowYearModelObject_T : public VUVYearModelObject {
public:
    VUVRowYearModelObject_T(CPModelObject* parent, short year, VUVTotauxServices* totaux, short row)
        : VUVYearModelObject(parent, YearClass, MonthClass, year), mTotaux(totaux), mRow(row) {}

protected:
    CPModelObject* MakeMonth(short month) override { return new Month(this, mTotaux, mRow, month, mYear); }

private:
    VUVTotauxServices* mTotaux;
    short mRow;
};

using VUVBilanYearModelObject =
    VUVRowYearModelObject_T<VUVBilanMonthModelObject, kVUVBilanYearClass, kVUVBilanMonthClass>;
using VUVBudgetYearModelObject =
    VUVRowYearModelObject_T<VUVBudgetMonthModelObject, kVUVBudgetYearClass, kVUVBudgetMonthClass>;
using VUVFiltresYearModelObject =
    VUVRowYearModelObject_T<VUVFiltresMonthModelObject, kVUVFiltresYearClass, kVUVFiltresMonthClass>;
