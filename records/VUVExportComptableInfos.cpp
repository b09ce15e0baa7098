#include "records/VUVExportComptableInfos.h"

#include "core/CPString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kComptaDefaultsList = 421;

// A string-list item into a text field, cut to the field's capacity.
void LoadText(unsigned char* field, size_t size, short index) {
    const CPString text(kComptaDefaultsList, index);
    const size_t n = std::min<size_t>(size_t(text.GetLength()), size - 1);
    field[0] = static_cast<unsigned char>(n);
    std::memcpy(field + 1, static_cast<const unsigned char*>(text) + 1, n);
}

void LoadCompte(CPComptaCompte& compte, short numeroIndex, short intituleIndex) {
    LoadText(compte.numero, sizeof(compte.numero), numeroIndex);
    LoadText(compte.intitule, sizeof(compte.intitule), intituleIndex);
}

} // namespace

// ---------------------------------------------------------------------------
// CPComptaCompte

void CPComptaCompte::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(numero, sizeof(numero), encoding);
    CPRecordEncodeText(intitule, sizeof(intitule), encoding);
}

void CPComptaCompte::Decode(const CPDataEncoding& encoding) {
    CPRecordDecodeText(numero, sizeof(numero), encoding);
    CPRecordDecodeText(intitule, sizeof(intitule), encoding);
}

// ---------------------------------------------------------------------------
// VUVExportComptableInfos

VUVExportComptableInfos::VUVExportComptableInfos(bool banqueJournal) {
    LoadText(journalAchat, sizeof(journalAchat), 4);
    LoadText(journalVente, sizeof(journalVente), 5);
    LoadText(journalANBanque, sizeof(journalANBanque), banqueJournal ? 3 : 6);
    LoadText(journalOD, sizeof(journalOD), 7);
    LoadCompte(compteClient, 8, 9);
    LoadCompte(compteFournisseur, 10, 11);
    LoadCompte(compteBanque, 12, 13);
    LoadCompte(compteCharges, 14, 15);
    LoadCompte(compteProduits, 16, 17);
    LoadCompte(compteTvaDeductible, 18, 19);
    LoadCompte(compteTvaRecuperee, 20, 21);
}

void VUVExportComptableInfos::ByteSwap() {
    exportFrom = CPByteSwap(exportFrom);
    exportUpto = CPByteSwap(exportUpto);
}

void VUVExportComptableInfos::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(journalAchat, sizeof(journalAchat), encoding);
    CPRecordEncodeText(journalVente, sizeof(journalVente), encoding);
    CPRecordEncodeText(journalANBanque, sizeof(journalANBanque), encoding);
    CPRecordEncodeText(journalOD, sizeof(journalOD), encoding);
    compteClient.Encode(encoding);
    compteFournisseur.Encode(encoding);
    compteBanque.Encode(encoding);
    compteCharges.Encode(encoding);
    compteProduits.Encode(encoding);
    compteTvaDeductible.Encode(encoding);
    compteTvaRecuperee.Encode(encoding);
    exportFrom = CPEncodeDate(exportFrom, encoding);
    exportUpto = CPEncodeDate(exportUpto, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVExportComptableInfos::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(journalAchat, sizeof(journalAchat), encoding);
    CPRecordDecodeText(journalVente, sizeof(journalVente), encoding);
    CPRecordDecodeText(journalANBanque, sizeof(journalANBanque), encoding);
    CPRecordDecodeText(journalOD, sizeof(journalOD), encoding);
    compteClient.Decode(encoding);
    compteFournisseur.Decode(encoding);
    compteBanque.Decode(encoding);
    compteCharges.Decode(encoding);
    compteProduits.Decode(encoding);
    compteTvaDeductible.Decode(encoding);
    compteTvaRecuperee.Decode(encoding);
    exportFrom = CPDecodeDate(exportFrom, encoding);
    exportUpto = CPDecodeDate(exportUpto, encoding);
}

// ---------------------------------------------------------------------------
// VUVImportComptableInfos

VUVImportComptableInfos::VUVImportComptableInfos() {
    LoadCompte(compteBanque, 1, 2);
}

// ---------------------------------------------------------------------------
// VUVDossierComptableInfos

void VUVDossierComptableInfos::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(cabinet, sizeof(cabinet), encoding);
    CPRecordEncodeText(comptable, sizeof(comptable), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVDossierComptableInfos::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(cabinet, sizeof(cabinet), encoding);
    CPRecordDecodeText(comptable, sizeof(comptable), encoding);
}
