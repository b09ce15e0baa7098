#include "accountmodules/VUVSelectionMask.h"

namespace {
VUVSelectionModule* gSelectionModule = nullptr;
}

void VUVSetSelectionModule(VUVSelectionModule* module) {
    gSelectionModule = module;
}

bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte) {
    return gSelectionModule && gSelectionModule->ConvertMaskToSelection(mask, selection, encoding, compte);
}

void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                            VUVCompteServices* compte) {
    if (gSelectionModule) gSelectionModule->ConvertSelectionToMask(mask, selection, encoding, compte);
}

bool VUVCompteSelectionDialog(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask,
                              bool flag1, bool flag2, bool flag3, bool flag4) {
    return gSelectionModule &&
           gSelectionModule->SelectionDialog(compte, name, mask, flag1, flag2, flag3, flag4);
}

bool OperationIsSelected(VUVCompte* compte, Operation& op, Handle criteria, const CPDataEncoding& encoding) {
    return gSelectionModule && criteria && gSelectionModule->OperationIsSelected(compte, op, criteria, encoding);
}

bool SousOperationIsSelected(VUVCompte* compte, Operation& op, SousOperation& sousOp, Handle criteria,
                             const CPDataEncoding& encoding) {
    return gSelectionModule && criteria &&
           gSelectionModule->SousOperationIsSelected(compte, op, sousOp, criteria, encoding);
}

bool RemoveSousOperationCriteria(Handle criteria, const CPDataEncoding& encoding) {
    return gSelectionModule && criteria && gSelectionModule->RemoveSousOperationCriteria(criteria, encoding);
}
