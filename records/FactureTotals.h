// The arithmetic of a sales document (quote, delivery note or invoice): the net
// total of a line, the VAT breakdown by rate and the document's totals, the
// amounts that special lines print, the number and date that fit the document's
// state, and the printable lines of an address. Nothing here changes the document.
//
// The invoice records are plain layouts, so these rules are free functions that
// take the record first.
#pragma once

#include "core/CPArray.h"
#include "records/Facture.h"

struct Article;
struct TauxTVA;

// The group's articles, by record id, as the totals read them.
class VUVFactureArticles {
public:
    virtual ~VUVFactureArticles() = default;
    // false when the group has no article of that id.
    virtual bool GetArticle(CPResID id, Article& article) const = 0;
};

// The group's VAT rates, by record id.
class VUVFactureTauxTVA {
public:
    virtual ~VUVFactureTauxTVA() = default;
    // false when the group has no VAT rate of that id.
    virtual bool GetTauxTVA(CPResID id, TauxTVA& taux) const = 0;
};

// Kinds of line, told by the line's reference.
enum : int16_t {
    kLigneArticle = 0,   // any other reference (an "=" text that is no keyword too)
    kLigneTexte = 1,     // empty reference: a text-only line
    kLigneZero = 2,      // "=ZERO": restarts the sub-total, prints nothing
    kLigneSousTotal = 3, // "=SSTOT": prints the sub-total, then restarts it
    kLigneTotal = 4,     // "=TOTAL": prints the running total since the first line
};

// The line's net total, the eco-participation never discounted, rounded to decimals.
double GetTotalHT(const LigneFacture& ligne, int16_t decimals);
// The reference is empty or starts with "=".
bool IsSpecialItem(const LigneFacture& ligne);
// One of the kinds above; keywords compare without regard to case or diacritics.
int16_t GetSpecialItem(const LigneFacture& ligne);

// Fills the breakdown (one row per distinct rate, in the order the rates first
// appear; VAT computed once per rate on the rate's summed net) and the totals, and
// returns the total including VAT. Every line takes part, so a document with a
// text or special line always has a 0 % row.
double CalculateTotal(const Facture& facture, const VUVFactureArticles& articles,
                      const VUVFactureTauxTVA& tvas, CPArray_T<FactureTVATotal>& breakdown, double& totalHT,
                      double& totalTVA, double& totalTTC, double& totalEco, double& totalAchat,
                      int16_t decimals);

// What special line n (from 1) prints: the sub-total for "=SSTOT", the running total
// for "=TOTAL", 0 for any other line or beyond the last. Article lines count with
// the given decimals (the open group's).
double GetSpecialItemTotal(const Facture& facture, uint32_t n, int16_t decimals);

// The date and number that fit the document's state (quote, delivery note, invoice).
CPDate GetDate(const FactureHeader& header);
CPDate GetDate(const Facture& facture);
unsigned char* GetNumero(const FactureHeader& header, unsigned char* out);
unsigned char* GetNumero(const Facture& facture, unsigned char* out);

// The client's VAT number or one of the four comments is given.
bool HasExtra(const Facture& facture);

// Line n (from 1) of the address's non-empty printable lines (company, name, two
// address lines, town, country), or an empty text beyond the last. Always true.
bool GetAddressLine(const FactureAddress& address, int16_t n, unsigned char* out);

// Exact equality of the eight texts (case and diacritics significant).
bool operator==(const FactureAddress& a, const FactureAddress& b);
bool operator!=(const FactureAddress& a, const FactureAddress& b);
