// Saved selections and filters as the account's modules edit and apply them: the
// criteria record (the mask) and its conversions to and from the stored selection
// (a selection-criteria handle, core/CPSelection.h). The module that owns the mask's
// layout, its conversions and its editor installs itself with VUVSetSelectionModule;
// until one is installed nothing converts and nothing is edited.
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"

#include <cstdint>

class VUVCompteServices;
class VUVCompte;
struct Operation;
struct SousOperation;

#pragma pack(push, 2)
// 540 bytes moved by value: the record sets copy it byte for byte, so it holds no
// pointer or handle of its own. A new mask is all zeros.
struct VUVSelectionMask {
    VUVSelectionMask() = default;
    uint8_t criteria[540] = {};
};
#pragma pack(pop)
static_assert(sizeof(VUVSelectionMask) == 540);

class VUVSelectionModule {
public:
    virtual ~VUVSelectionModule() = default;
    // A new selection handle in the encoding (the caller's); false when the mask
    // cannot be converted (selection then untouched).
    virtual bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection,
                                        const CPDataEncoding& encoding, VUVCompteServices* compte) = 0;
    // Fills the mask from a stored selection read in that encoding.
    virtual void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection,
                                        const CPDataEncoding& encoding, VUVCompteServices* compte) = 0;
    // Edits the criteria; true when confirmed (name and mask then updated).
    virtual bool SelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                                 bool flag1, bool flag2, bool flag3, bool flag4) = 0;
    // Applying stored criteria; a module that cannot admits nothing and removes nothing.
    virtual bool OperationIsSelected(VUVCompte*, Operation&, Handle, const CPDataEncoding&) { return false; }
    virtual bool SousOperationIsSelected(VUVCompte*, Operation&, SousOperation&, Handle, const CPDataEncoding&) {
        return false;
    }
    virtual bool RemoveSousOperationCriteria(Handle, const CPDataEncoding&) { return false; }
};

// Installs the module (not owned); null removes it.
void VUVSetSelectionModule(VUVSelectionModule* module);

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
bool OperationIsSelected(VUVCompte* compte, Operation& op, Handle criteria, const CPDataEncoding& encoding);
bool SousOperationIsSelected(VUVCompte* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding);
// Takes the split-line criterion out of the criteria; true when there was one.
// Without a module: false.
bool RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding);
