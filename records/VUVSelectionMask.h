// Saved selections and filters as the account's modules edit and apply them: the
// criteria record (the mask), its conversions to and from the stored criteria list
// (core/CPSelection.h) against an account's or the group's tables, and the tests of
// operations and split lines against such a list.
//
// The record sets and the totals engine reach the conversions through the installed
// VUVSelectionModule (gRecordHooks.selectionModule); VUVOpSelectionModule is the program's own. Until one is
// installed nothing converts and nothing is selected.
#pragma once

#include "core/CPDataEncoding.h"
#include "core/CPResourceSet_T.h"
#include "core/CPSelection.h"
#include "platform/MemoryHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CPResourceSet;
class VUVCompteServices;
class VUVUserPreferencesServices;
struct Operation;
struct SousOperation;

#pragma pack(push, 1)
// 540 bytes whose layout the saved selections' property table reads and writes. The
// six id lists are handles (16-bit count, then 16-bit ids) owned by the record and
// kept as their CPHandleTable ids, so the record's bytes stay 32-bit clean; copies
// duplicate them, so two records never share a list.
struct VUVSelectionMask {
    VUVSelectionMask();
    VUVSelectionMask(const VUVSelectionMask& other);
    VUVSelectionMask& operator=(const VUVSelectionMask& other);
    ~VUVSelectionMask();

    // Every field to its default; the lists are released.
    void ISelectionMask();
    void CopySelectionMask(const VUVSelectionMask& source);

    // The record read from bytes another record's bytes were copied into: the lists
    // are duplicated, the bytes' own stay theirs.
    static VUVSelectionMask FromBytes(const void* data, size_t size);
    // The record's bytes into a buffer that takes its lists over; the record is left
    // without lists.
    void MoveToBytes(void* data, size_t size);

    // The list handles (null for no condition); Set takes the handle over. Lists are
    // named by their field: SetList(&VUVSelectionMask::cate, ids).
    using ListField = uint32_t VUVSelectionMask::*;
    Handle GetList(uint32_t field) const;
    void SetList(ListField field, Handle list);

    // Conversions, the VAT-rate set optional (its list is then left out). To a list:
    // false when building failed (selection then null). From a list: false, the
    // record untouched, when the list is missing or malformed.
    bool ConvertMaskToSelection(Handle* selection, const CPDataEncoding& encoding, CPResourceSet* categories,
                                CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tiers,
                                CPResourceSet* affaires, CPResourceSet* tvas) const;
    bool ConvertMaskToSelection(Handle* selection, const CPDataEncoding& encoding, VUVCompteServices& compte) const;
    bool ConvertMaskToSelection(Handle* selection, const CPDataEncoding& encoding,
                                VUVUserPreferencesServices& group) const;
    bool ConvertSelectionToMask(Handle selection, const CPDataEncoding& encoding, CPResourceSet* categories,
                                CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tiers,
                                CPResourceSet* affaires, CPResourceSet* tvas);
    bool ConvertSelectionToMask(Handle selection, const CPDataEncoding& encoding, VUVCompteServices& compte);
    bool ConvertSelectionToMask(Handle selection, const CPDataEncoding& encoding,
                                VUVUserPreferencesServices& group);

    int16_t libM;
    uint8_t libO; // CPSelectionListOperator
    unsigned char libl[256];
    uint8_t pad1;
    int16_t mntM;
    int16_t mntT;
    double mntMin; // 'mnt<'
    double mntMax; // 'mnt>'
    int16_t datM;
    unsigned char datMin[33];
    unsigned char datMax[33];
    uint8_t prev;
    uint8_t enga;
    uint8_t poin;
    uint8_t pad2;
    uint32_t mode;
    int16_t chqM;
    unsigned char chqMin[8];
    unsigned char chqMax[8];
    uint32_t cate;
    uint32_t affe;
    uint8_t mois[12];
    uint32_t tva;
    int16_t tvaM;
    int16_t tvaT;
    double tvaMin;
    double tvaMax;
    int16_t daPM;
    unsigned char daPMin[33];
    unsigned char daPMax[33];
    int16_t relM;
    unsigned char relMin[6];
    unsigned char relMax[6];
    int16_t selM;
    uint8_t ssop;
    uint8_t pad3;
    int16_t pieM;
    unsigned char pieMin[13];
    unsigned char pieMax[13];
    uint32_t tier;
    uint32_t affa;

private:
    void ReleaseLists();
};
#pragma pack(pop)

static_assert(sizeof(VUVSelectionMask) == 540);
static_assert(offsetof(VUVSelectionMask, libl) == 3 && offsetof(VUVSelectionMask, mntM) == 260 &&
              offsetof(VUVSelectionMask, mntMin) == 264 && offsetof(VUVSelectionMask, datM) == 280 &&
              offsetof(VUVSelectionMask, datMax) == 315 && offsetof(VUVSelectionMask, prev) == 348 &&
              offsetof(VUVSelectionMask, mode) == 352 && offsetof(VUVSelectionMask, chqMin) == 358 &&
              offsetof(VUVSelectionMask, cate) == 374 && offsetof(VUVSelectionMask, affe) == 378 &&
              offsetof(VUVSelectionMask, mois) == 382 && offsetof(VUVSelectionMask, tva) == 394 &&
              offsetof(VUVSelectionMask, tvaMin) == 402 && offsetof(VUVSelectionMask, daPM) == 418 &&
              offsetof(VUVSelectionMask, daPMax) == 453 && offsetof(VUVSelectionMask, relM) == 486 &&
              offsetof(VUVSelectionMask, relMax) == 494 && offsetof(VUVSelectionMask, selM) == 500 &&
              offsetof(VUVSelectionMask, ssop) == 502 && offsetof(VUVSelectionMask, pieMin) == 506 &&
              offsetof(VUVSelectionMask, tier) == 532 && offsetof(VUVSelectionMask, affa) == 536);

// The typed sets' byte bridge copies masks through their own copies, never shares a list.
template <>
inline VUVSelectionMask CPResourceSet_T<VUVSelectionMask>::FromBuffer(const void* data, uint32_t size) {
    return VUVSelectionMask::FromBytes(data, size);
}
template <>
inline void CPResourceSet_T<VUVSelectionMask>::ToBuffer(const VUVSelectionMask& record, void* data, uint32_t size) {
    VUVSelectionMask copy(record);
    copy.MoveToBytes(data, size);
}

// Criterion subjects of operations and split lines.
enum : CPSelectionSubject {
    kSelDate = 1000, kSelLibelle, kSelMontant, kSelMode, kSelNoCheque, kSelStatus, kSelDatePointe, kSelReleve,
    kSelAbsMontant, kSelTva, kSelMontantTva, kSelAbsMontantTva, kSelNoPiece,
    kSelCategorie = 1100, kSelMois, kSelTiers, kSelAffaire, kSelAffectation,
};

class VUVSelectionModule {
public:
    virtual ~VUVSelectionModule() = default;
    // A new selection handle in the encoding (the caller's); false when the mask
    // cannot be converted (selection then untouched). No account: the group's tables.
    virtual bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection,
                                        const CPDataEncoding& encoding, VUVCompteServices* compte) = 0;
    // Fills the mask from a stored selection read in that encoding.
    virtual void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection,
                                        const CPDataEncoding& encoding, VUVCompteServices* compte) = 0;
    // Edits the criteria; true when confirmed (name and mask then updated).
    virtual bool SelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                                 bool flag1, bool flag2, bool flag3, bool flag4) = 0;
    // Applying stored criteria; a module that cannot admits nothing and removes nothing.
    virtual bool OperationIsSelected(VUVCompteServices*, Operation&, Handle, const CPDataEncoding&) {
        return false;
    }
    virtual bool SousOperationIsSelected(VUVCompteServices*, Operation&, SousOperation&, Handle,
                                         const CPDataEncoding&) {
        return false;
    }
    virtual bool RemoveSousOperationCriteria(Handle, const CPDataEncoding&) { return false; }
    // Whether SelectionDialog can show a dialog at all.
    virtual bool CanEditSelection() const { return true; }
};

// The program's module: conversions against the account's tables (the group's when
// no account is given) and the evaluator below. Its dialog is the installed editor
// (gRecordHooks.selectionEditor: the program installs the criteria editor); without one it
// edits nothing and answers false.
class VUVOpSelectionModule : public VUVSelectionModule {
public:
    bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                                VUVCompteServices* compte) override;
    void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                VUVCompteServices* compte) override;
    bool SelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask, bool flag1,
                         bool flag2, bool flag3, bool flag4) override;
    bool OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                             const CPDataEncoding& encoding) override;
    bool SousOperationIsSelected(VUVCompteServices* compte, Operation& op, SousOperation& sousOp,
                                 Handle criteria, const CPDataEncoding& encoding) override;
    bool RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding) override;
    // Only with the criteria editor installed.
    bool CanEditSelection() const override;
};
// The program's own module, made once and kept for the run.
VUVOpSelectionModule& VUVGetOpSelectionModule();
// Whether criteria can be edited now: a module is installed and its dialog can show.
// The program installs both when it starts; a search offered without them is refused.
bool VUVCanEditSelection();

// Without a module: false, selection untouched.
bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte);
// Without a module: the mask is left as it is.
void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte);
// Saved selections pass (true, false, true, false), filters (false, false, true, false).
// Without a module: false.
bool VUVCompteSelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                              bool flag1, bool flag2, bool flag3, bool flag4);

// Whether the criteria admit the operation, or the split line within its operation.
// Without a module: false.
bool OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                         const CPDataEncoding& encoding);
bool SousOperationIsSelected(VUVCompteServices* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding);
// Takes the split-line criterion out of the criteria; true when there was one.
// Without a module: false.
bool RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding);

// One pass of tests over many operations: a date expression of the criteria is
// evaluated once for the pass instead of once per operation, a record name of the
// criteria is looked up in its set once, as the ids whose names it admits, and an
// amount is read once.
struct VUVSelectionPass {
    std::vector<std::pair<std::string, uint32_t>> dates; // expression text, its date
    // A record name of the criteria, as it stands in its list, and the ids it admits
    // (sorted); kept by the name's place in its list (a split-line list embedded in
    // another may put a different name at the same place).
    struct Names {
        const CPResourceSet* set;
        CPSelectionComparator comparator;
        std::string raw;
        std::vector<short> ids;
    };
    std::unordered_map<uint32_t, std::vector<Names>> names;
    // An amount of the criteria, kept the same way: its stored bytes and its value.
    struct Amount {
        std::string raw;
        double value;
    };
    std::unordered_map<uint32_t, std::vector<Amount>> amounts;
};
bool OperationIsSelected(VUVCompteServices* compte, Operation& op, Handle criteria,
                         const CPDataEncoding& encoding, VUVSelectionPass& pass);
bool SousOperationIsSelected(VUVCompteServices* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding, VUVSelectionPass& pass);

// The evaluator's per-criterion tests (the account's sets name the records; the
// split-line owner is the pair of account and operation, and the pass if any).
struct SousOpSelectionOwner {
    VUVCompteServices* compte;
    Operation* operation;
    VUVSelectionPass* pass = nullptr;
};
bool IsValidOperationCriteria(VUVCompteServices* compte, Operation* op, Handle selection,
                              const CPDataEncoding& encoding, CPSelectionSubject subject, bool negative,
                              CPSelectionComparator comparator, const CPSelectionParam& param,
                              uint32_t* offset);
bool IsValidSousOperationCriteria(SousOpSelectionOwner* owner, SousOperation* sousOp, Handle selection,
                                  const CPDataEncoding& encoding, CPSelectionSubject subject, bool negative,
                                  CPSelectionComparator comparator, const CPSelectionParam& param,
                                  uint32_t* offset);

// Editing of a mask by the program's dialog, installed by the user interface.
using VUVSelectionEditor = bool (*)(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                                    bool flag1, bool flag2, bool flag3, bool flag4);
