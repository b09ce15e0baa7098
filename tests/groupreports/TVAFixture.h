// The group of the totals tests (accounts in euros and in dollars at 0.8, today 15 June
// 2026) with the same VAT rates in both accounts, counted for VAT, and helpers that
// make operations with VAT.
#pragma once

#include "groupreports/VUVCalculTVA.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"

#include <cmath>
#include <string>

namespace tva_test {

using namespace detail_filters_test;

// The rates, under the same ids in both accounts.
enum : short {
    kNormale = 1,  // sales, normal rate
    kReduite = 2,  // sales, reduced rate
    kDebits = 3,   // sales, normal rate, due on debits
    kDed = 4,      // deductible
    kDedImmo = 5,  // deductible, fixed assets
    kAcqui = 6,    // intra-EU acquisitions
    kVersement = 7, // VAT payments and refunds
    kDOM = 8,      // overseas normal
    kExport = 9,   // exports outside the EU
    kLivraison = 10, // deliveries in the EU
    kHorsChamp = 11, // outside the scope
};

inline TauxTVA Rate(uint8_t affectation, uint8_t typeOfTaux, uint8_t typeOfTVA, bool immo = false,
                    double taux = 19.6) {
    TauxTVA t;
    t.taux = taux;
    t.affectation = affectation;
    t.typeOfTaux = typeOfTaux;
    t.typeOfTVA = typeOfTVA;
    t.immobilisation = immo;
    return t;
}

struct TVAFixture : DetailFilterFixture {
    TVAFixture() {
        // The group's own table, under other ids and in capitals: the accounts' rates of
        // those names, in small letters, are the group's.
        GroupRecord(group->GetTVAs(), 51, "TVA Normale", Rate(1, 1, 2));
        GroupRecord(group->GetTVAs(), 52, "TVA Reduite", Rate(1, 2, 2, false, 5.5));
        for (MemoryCompte* compte : {euros.get(), dollars.get()}) {
            AddRates(*compte);
            group->CheckModule(*compte, kModuleTVA, true);
        }
    }

    static void AddRates(MemoryCompte& compte) {
        CPResourceSet* set = compte.GetTVAs();
        const std::pair<short, std::pair<const char*, TauxTVA>> rates[] = {
            {kNormale, {"tva normale", Rate(1, 1, 2)}},
            {kReduite, {"tva reduite", Rate(1, 2, 2, false, 5.5)}},
            {kDebits, {"tva sur debits", Rate(1, 1, 1)}},
            {kDed, {"tva deductible", Rate(4, 1, 2)}},
            {kDedImmo, {"tva immobilisations", Rate(4, 1, 2, true)}},
            {kAcqui, {"acquisitions cee", Rate(5, 1, 2)}},
            {kVersement, {"versements", Rate(7, 1, 1)}},
            {kDOM, {"tva dom", Rate(1, 3, 2, false, 8.5)}},
            {kExport, {"exports", Rate(3, 1, 2)}},
            {kLivraison, {"livraisons cee", Rate(2, 1, 2)}},
            {kHorsChamp, {"hors champ", Rate(6, 1, 2)}},
        };
        for (const auto& [id, named] : rates) {
            TauxTVA rate = named.second;
            set->AddResource(id, Pascal(named.first).b, &rate, sizeof rate, nullptr);
        }
    }

    // An operation with VAT: amount with VAT, VAT part, status, date, reconciliation date.
    static Operation TVAOp(double montant, double tva, short rate, OpStatus status, uint32_t date,
                           uint32_t pointe = 0, int16_t mois = 0) {
        Operation op = MakeOp(montant, status, date, 0, mois);
        op.tva = rate;
        op.montantTva = tva;
        op.datePointe = pointe;
        return op;
    }
    static SousOperation TVALine(double montant, double tva, short rate, int16_t mois) {
        SousOperation line = MakeLine(montant, tva, 0, mois);
        line.tva = rate;
        return line;
    }

    void AddDeclaration(const DeclarationTVA& d, const char* name) {
        CPResourceSet* set = group->GetDeclarationsTVA();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, &d, sizeof d, nullptr);
    }
};

} // namespace tva_test
