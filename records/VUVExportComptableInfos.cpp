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

static void CPComptaCompteFields(CPComptaCompte& r, const CPRecordCoder& code) {
    code.Texts(r.numero, r.intitule);
}

CPComptaCompte::CPComptaCompte(const unsigned char* number, const unsigned char* label) {
    CPSetFieldText(numero, sizeof(numero), number);
    CPSetFieldText(intitule, sizeof(intitule), label);
}

void CPComptaCompte::Encode(const CPDataEncoding& encoding) {
    CPComptaCompteFields(*this, CPRecordCoder(encoding, true));
}

void CPComptaCompte::Decode(const CPDataEncoding& encoding) {
    CPComptaCompteFields(*this, CPRecordCoder(encoding, false));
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

static void VUVExportComptableInfosFields(VUVExportComptableInfos& r, const CPRecordCoder& code) {
    code.Texts(r.journalAchat, r.journalVente, r.journalANBanque, r.journalOD);
    code.Part(r.compteClient);
    code.Part(r.compteFournisseur);
    code.Part(r.compteBanque);
    code.Part(r.compteCharges);
    code.Part(r.compteProduits);
    code.Part(r.compteTvaDeductible);
    code.Part(r.compteTvaRecuperee);
    r.exportFrom = code.Date(r.exportFrom);
    r.exportUpto = code.Date(r.exportUpto);
}

KAMBRIO_RECORD_CODING(VUVExportComptableInfos, VUVExportComptableInfosFields)

// ---------------------------------------------------------------------------
// VUVImportComptableInfos

VUVImportComptableInfos::VUVImportComptableInfos() {
    LoadCompte(compteBanque, 1, 2);
}

// ---------------------------------------------------------------------------
// VUVDossierComptableInfos

static void VUVDossierComptableInfosFields(VUVDossierComptableInfos& r, const CPRecordCoder& code) {
    code.Texts(r.cabinet, r.comptable);
}

KAMBRIO_RECORD_CODING(VUVDossierComptableInfos, VUVDossierComptableInfosFields)
