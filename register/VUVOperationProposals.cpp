#include "register/VUVOperationProposals.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "records/MonthCode.h"
#include "records/Titre.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteReferenceSets.h"

namespace {

// A book whose numbers other operations took one by one would otherwise be walked
// to its end on every proposal.
constexpr int kMaxSkippedNumbers = 501;

} // namespace

bool VUVProposeNoCheque(VUVCompte& compte, OpStatus status, MontantType side, short modeId, short* chequier,
                        unsigned char* noCheque, int32_t skipId, short position) {
    if (status == kOpPrevu || side != kMontantDebit) return false;
    if (*chequier == 0) {
        short book = 0;
        if (!compte.GetNextNoCheque(modeId, &book, noCheque, position)) return false;
        *chequier = book;
        return true;
    }
    if (!compte.GetNextNoCheque(*chequier, noCheque)) return false;
    for (int skipped = 0; skipped < kMaxSkippedNumbers && compte.NoChequeIsUsed(noCheque, nullptr, skipId);
         ++skipped) {
        if (!compte.MarkNoCheque(*chequier, noCheque) || !compte.GetNextNoCheque(*chequier, noCheque)) break;
    }
    return true;
}

CPDate VUVProposeDatePointe(VUVCompte& compte, CPDate date, short modeId, MontantType side) {
    uint32_t value = date;
    compte.DateToDatePointe(date, modeId, side, &value);
    return value;
}

bool VUVProposeMonth(VUVCompte& compte, CPDate date, CPMonth* month) {
    VUVCompteDefaultValues defaults;
    compte.GetDefaultValues(&defaults);
    if (defaults.mois != kMonthCurrent && defaults.mois != kMonthNext && defaults.mois != kMonthPrevious) return false;
    *month = MonthOfDefaultCode(defaults.mois, date);
    return true;
}

bool VUVProposeTitreMontant(VUVCompte& compte, short titreId, double quantity, bool credit, double* amount) {
    Titre titre;
    VUVCompteTitresSet* titres = compte.GetTitres();
    if (titreId == 0 || !titres || !titres->ReadResource(titreId, &titre)) return false;
    *amount = quantity * (credit ? double(titre.coursAchat) : double(titre.coursVente));
    return true;
}

std::string VUVShortAmountText(double amount, short decimals, bool thousands) {
    unsigned char text[256];
    MacNumToStr(amount, text, decimals, thousands);
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const char point = char(CPGetDecimalChar());
    if (s.find(point) == std::string::npos) return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == point) s.pop_back();
    return s;
}
