#include "records/CPComptaEcriture.h"

#include "platform/Clock.h"

#include <cstddef>
#include <utility>

CPComptaEcriture::CPComptaEcriture() : date(PlatformNow()) {}

void CPComptaEcriture::SwitchDebCred() {
    std::swap(debit, credit);
    montantEuro = -montantEuro; // 0 becomes -0, as the sign bit flips
}

CPComptaDepenseRecette::CPComptaDepenseRecette() : date(PlatformNow()) {}

CPComptaDepRecEcriture::CPComptaDepRecEcriture() : date(PlatformNow()) {}

short CPComptaGetTypeOfCompte(const CPComptaCompte& compte) {
    const unsigned char* n = compte.numero;
    const int length = n[0];
    if (length >= 2) {
        if (n[1] == '6') return kCPCompteCharge;
        if (n[1] == '7') return kCPCompteProduit;
        if (n[1] == '2') return kCPCompteImmobilisation;
    }
    if (length >= 4 && n[1] == '4') {
        if (n[2] == '1' && n[3] == '1') return kCPCompteClient;
        if (n[2] == '0' && n[3] == '1') return kCPCompteFournisseur;
        if (n[2] == '4' && n[3] == '5') return kCPCompteTva;
    }
    return kCPCompteAutre;
}

namespace {

#define ECR_FIELD(member) int32_t(offsetof(CPComptaEcriture, member))
#define CPT_FIELD(outer, member) int32_t(offsetof(CPComptaEcriture, outer) + offsetof(CPComptaCompte, member))

const VUVPropertyRow kComptaEcritureRows[] = {
    VUVStoredRow(CPFourCC("date"), kCPDateProperty, ECR_FIELD(date), 4),
    VUVStoredRow(CPFourCC("libl"), kCPPStrProperty, ECR_FIELD(journal), sizeof(CPComptaJournal)),
    VUVStoredRow(CPFourCC("libl"), kCPPStrProperty, CPT_FIELD(compte, numero), sizeof(CPComptaNoCompte)),
    VUVStoredRow(CPFourCC("inti"), kCPPStrProperty, CPT_FIELD(compte, intitule), 256),
    VUVStoredRow(CPFourCC("libl"), kCPPStrProperty, ECR_FIELD(libelle), 256),
    VUVStoredRow(CPFourCC("debi"), kCPNumProperty, ECR_FIELD(debit), 8),
    VUVStoredRow(CPFourCC("cred"), kCPNumProperty, ECR_FIELD(credit), 8),
    VUVStoredRow(CPFourCC("devi"), kCPPStrProperty, ECR_FIELD(devise), sizeof(CPComptaDevise)),
    VUVStoredRow(CPFourCC("euro"), kCPNumProperty, ECR_FIELD(montantEuro), 8),
    VUVStoredRow(CPFourCC("no  "), kCPPStrProperty, ECR_FIELD(noPiece), sizeof(CPComptaNoPiece)),
    VUVStoredRow(CPFourCC("mvnt"), kCPLongProperty, ECR_FIELD(mouvement), 4),
    VUVStoredRow(CPFourCC("cent"), kCPPStrProperty, CPT_FIELD(compteCentralisateur, numero), sizeof(CPComptaNoCompte)),
    VUVStoredRow(CPFourCC("auxi"), kCPPStrProperty, CPT_FIELD(compteAuxiliaire, numero), sizeof(CPComptaNoCompte)),
};

const VUVPropertyRow kComptaCompteRows[] = {
    VUVStoredRow(CPFourCC("cpt "), kCPPStrProperty, int32_t(offsetof(CPComptaCompte, numero)), sizeof(CPComptaNoCompte)),
    VUVStoredRow(CPFourCC("inti"), kCPPStrProperty, int32_t(offsetof(CPComptaCompte, intitule)), 256),
};

#undef ECR_FIELD
#undef CPT_FIELD

} // namespace

CPComptaEcritureStructure::CPComptaEcritureStructure()
    : VUVDataStructure(kComptaEcritureRows, int16_t(std::size(kComptaEcritureRows)), kCPComptaEcriturePropertyNames,
                       sizeof(CPComptaEcriture)) {}

CPComptaCompteStructure::CPComptaCompteStructure()
    : VUVDataStructure(kComptaCompteRows, int16_t(std::size(kComptaCompteRows)), kCPComptaComptePropertyNames,
                       sizeof(CPComptaCompte)) {}
