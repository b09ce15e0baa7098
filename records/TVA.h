// VAT rules: whether a VAT rate carries VAT, the 20-item menu of rate kinds that
// the rate editors show (four record fields behind one choice), and the closing
// lines of a VAT return.
//
// The records are plain layouts, so these rules are free functions that take the
// record first.
#pragma once

#include <cstdint>

struct TauxTVA;
struct DeclarationTVA;

// Allocation kinds of a VAT rate (`affectation`).
enum : uint8_t {
    kTVAVentes = 1,          // sales, taxed
    kTVALivraisonsCEE = 2,   // deliveries to other EU countries
    kTVAExportsHorsCEE = 3,  // exports outside the EU
    kTVADeductible = 4,      // deductible VAT
    kTVAAcquisitionsCEE = 5, // acquisitions from other EU countries (self-assessed)
    kTVAImports = 6,         // not in a return
    kTVAVersements = 7,      // not in a return
};

// The first and last items of the rate-kind menu.
enum : int16_t { kTVAFirstMenuItem = 1, kTVALastMenuItem = 20 };

// false for the kinds that carry no VAT on the operation itself (2, 3, 5, 6, 7).
bool HasTVA(const TauxTVA& taux);
// The rate in percent, or 0 for those kinds.
double GetTaux(const TauxTVA& taux);
// Sets kind, rate type, VAT type and the fixed-asset flag from a menu item 1 to 20;
// any other item changes nothing.
void SetAffectation(TauxTVA& taux, int16_t item);
// The menu item that shows the record's fields (1 for anything unlisted).
int16_t GetAffectation(const TauxTVA& taux);

// Fills the VAT due, the credit to carry forward and the VAT to pay, and returns
// the VAT due. With wholeUnits, the bases, taxes, deductions, credit and refund are
// first rounded to whole currency units and stored so.
double Calculate(DeclarationTVA& declaration, bool wholeUnits);
