// The variables of invoice, quote and delivery-note templates: the document filler
// finds a variable name in a template and asks the document for its text.
#pragma once

#include "records/FactureTotals.h"

struct UserTiers;
struct VUVUserAddress;

// String lists: the variable names (entries 1 to 71) and the payment-terms texts.
enum : int16_t { kFactureVariablesListID = 641, kModalitesReglementListID = 608 };

// Format code asking for amounts without thousands separators.
constexpr uint32_t kFactureFormatSansMilliers = 3;

// What the variables read of the open group: its number settings, its own address
// and its tables by record id. The group document answers it.
class VUVFactureGroup : public VUVFactureArticles, public VUVFactureTauxTVA {
public:
    virtual int16_t GetDecimals() const = 0;
    virtual bool GetThousands() const = 0;
    virtual int16_t GetArticlesPUDecimals() const { return 4; }
    virtual void GetUserAddress(VUVUserAddress* address) const = 0;
    // false when the group has no third party of that id; name receives its record name.
    virtual bool GetTiers(CPResID id, UserTiers& tiers, unsigned char* name) const = 0;
    // Record names of payment modes, deals and allocations; false when there is none.
    virtual bool GetModeName(CPResID id, unsigned char* name) const = 0;
    virtual bool GetAffaireName(CPResID id, unsigned char* name) const = 0;
    virtual bool GetAffectationName(CPResID id, unsigned char* name) const = 0;
};

// The text of a template variable, at most 255 characters. Names compare without
// regard to case or diacritics; a numbered name (a line or VAT row) is an entry's
// name followed by the number. true when the name is a variable, even when its
// text is empty; false, with an empty text, otherwise.
bool EvaluateVariable(const Facture& facture, const VUVFactureGroup& group, const unsigned char* name,
                      unsigned char* out, uint32_t format);
