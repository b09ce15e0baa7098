// Invoices become operations of an account, their lines grouped by category and VAT
// rate into the operation and its splits, and events on the client's address-book card.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserExternIDs.h"
#include "group/VUVUserFactures.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/Identifiers.h"
#include "records/UserCompte.h"
#include "records/VUVProAddressBookEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : short {
    kFacturesStrings = 606,
    kAcompteIndex = 29,
    kSoldeIndex = 30,
    kAddressBookQuestionIndex = 34,
    kFactureEventIndex = 37,        // 38 settled by a payment, 39 a balance left
    kBonDeLivraisonEventIndex = 40,
    kDevisEventIndex = 41,
    kReglementEventIndex = 42,      // 43 settling the invoice
    kFactureTitleIndex = 44,        // then delivery note, quote, payment
};

// Below this, an amount counts as zero.
constexpr double kEpsilon = 0.0001;

void CutText(unsigned char* text, short max) {
    if (text[0] > max) text[0] = uint8_t(max);
}

double Taux(CPResourceSet* tvas, CPResID id) {
    TauxTVA taux;
    if (id == 0 || !tvas || !tvas->ReadResource(id, &taux, sizeof taux)) return 0;
    return taux.GetTaux();
}

} // namespace

bool sSearchItems(const void* key, const FactureOp& item, uint32_t, void*) {
    const auto* k = static_cast<const FactureOp*>(key);
    return k->categorie == item.categorie && k->tauxTVA == item.tauxTVA;
}

int32_t sCompareItems(const void* key, const FactureOp& item, uint32_t, void*) {
    const auto* k = static_cast<const FactureOp*>(key);
    return int32_t(std::trunc(item.HT - k->HT));
}

namespace {

// The invoice's lines grouped by (category, rate), in decreasing order of their amount
// when first met; a line whose article is gone keeps the category found before it.
std::vector<FactureOp> GroupLines(const Facture& facture, CPResourceSet* articles, CPResourceSet* categories,
                                  short d) {
    std::vector<FactureOp> items;
    CPResID categorie = 0;
    for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture ligne;
        facture.lignes.GetArrayItem(n, ligne);
        if (ligne.article == 0) continue;
        Article article;
        if (articles && articles->ReadResource(ligne.article, &article, sizeof article))
            categorie = categories && article.categorie != 0 && categories->ResourceExists(article.categorie)
                            ? article.categorie
                            : 0;
        FactureOp key;
        key.categorie = categorie;
        key.tauxTVA = ligne.tauxTVA;
        key.HT = ligne.GetTotalHT(d);
        auto found = std::find_if(items.begin(), items.end(),
                                  [&](const FactureOp& item) { return sSearchItems(&key, item, 0, nullptr); });
        if (found != items.end()) {
            found->HT += key.HT;
            continue;
        }
        auto at = std::find_if(items.begin(), items.end(),
                               [&](const FactureOp& item) { return sCompareItems(&key, item, 0, nullptr) < 0; });
        items.insert(at, key);
    }
    return items;
}

void ComputeTVA(std::vector<FactureOp>& items, CPResourceSet* tvas, uint16_t d) {
    for (FactureOp& item : items) item.TVA = CPArrondi(item.HT * Taux(tvas, item.tauxTVA) / 100, d);
}

// The groups cut to what the operation books: what was paid already taken off (not for
// a credit note), then, for a payment, what its amount covers. The amount booked when a
// payment, else 0.
double KeepWhatIsDue(std::vector<FactureOp>& items, const FactureHeader& h, bool credit, bool payment,
                     double amount, CPResourceSet* tvas, uint16_t d) {
    const auto R = [d](double x) { return CPArrondi(x, d); };
    ComputeTVA(items, tvas, d);
    if (!credit) {
        // What was paid already is taken off the largest groups first.
        double paid = h.total_ttc - h.solde;
        while (paid >= kEpsilon && !items.empty()) {
            FactureOp& first = items.front();
            if (paid > first.HT + first.TVA - kEpsilon) {
                paid -= first.HT + first.TVA;
                items.erase(items.begin());
            } else {
                first.HT -= R(paid * 100 / (100 + Taux(tvas, first.tauxTVA)));
                break;
            }
        }
        ComputeTVA(items, tvas, d);
    }
    double c = 0;
    if (payment) {
        size_t n = 0;
        for (; n < items.size(); ++n) {
            FactureOp& item = items[n];
            if (c + item.HT + item.TVA < amount - kEpsilon) {
                c += item.HT + item.TVA;
                continue;
            }
            if (c + item.HT + item.TVA > amount + kEpsilon)
                item.HT = R((amount - c) * 100 / (100 + Taux(tvas, item.tauxTVA)));
            items.resize(n + 1);
            c = amount;
            break;
        }
    }
    if (!credit) ComputeTVA(items, tvas, d);
    return c;
}

// The document's number, as its field's length gives it (another program's record may
// say more than the field holds; never read past the header); a longer one than the
// operation's keeps its end, where numbers differ.
void CopyPieceNumber(const FactureHeader& h, unsigned char* noPiece) {
    const unsigned char* field = h.etat == 0 ? nullptr : h.etat == 1 ? h.no_devis : h.etat == 2 ? h.no_bl : h.numero;
    size_t length = 0;
    if (field) {
        const auto* end = reinterpret_cast<const unsigned char*>(&h + 1);
        length = std::min<size_t>(field[0], size_t(end - field - 1));
    }
    const size_t keep = std::min<size_t>(length, sizeof(NumeroPiece) - 1);
    noPiece[0] = uint8_t(keep);
    if (keep > 0) std::memcpy(noPiece + 1, field + 1 + (length - keep), keep);
}

// The groups after the first, as splits of the operation added.
void AddSplits(VUVUserPreferences& group, VUVCompte& compte, int32_t id, const std::vector<FactureOp>& items) {
    Operation added;
    compte.GetOperation(id, &added);
    for (size_t n = 1; n < items.size(); ++n) {
        const FactureOp& item = items[n];
        SousOperation sousOp(added);
        sousOp.mois = added.mois;
        sousOp.tiers = added.tiers;
        sousOp.affaire = added.affaire;
        sousOp.affectation = added.affectation;
        sousOp.montant = item.HT + item.TVA;
        sousOp.montantTva = item.TVA;
        sousOp.categorie = compte.UserToCompteCategorie(group, item.categorie, true, false);
        sousOp.tva = compte.UserToCompteTauxTVA(group, item.tauxTVA, true, false);
        Str255 label = {0};
        if (CPResourceSet* cats = compte.GetCategories(); cats && sousOp.categorie != 0 &&
                                                           cats->ResourceExists(sousOp.categorie))
            cats->GetResourceName(sousOp.categorie, label);
        if (label[0] != 0 && item.tauxTVA != 0) {
            CPStrConcat(label, CPString(" - "));
            Str255 rate = {0};
            if (CPResourceSet* rates = compte.GetTVAs(); rates && sousOp.tva != 0 && rates->ResourceExists(sousOp.tva))
                rates->GetResourceName(sousOp.tva, rate);
            CPStrConcat(label, rate);
        }
        CutText(label, sizeof(Libelle) - 1);
        CPStrCopy(label, sousOp.libelle);
        int32_t sousOpId = 0;
        compte.AddSousOperation(id, sousOp, &sousOpId);
    }
}

} // namespace

bool VUVUserPreferences::FactureToOperation(const Facture& facture, VUVCompte& compte, int32_t* operationId,
                                            OpStatus status, bool takeMode, bool payment, double amount) {
    const FactureHeader& h = facture.header;
    const uint16_t d = uint16_t(std::max<short>(GetDecimals(), 0));
    CPResourceSet* tvas = GetTVAs();
    CPResourceSet* articles = GetArticles();
    CPResourceSet* categories = GetCategories();

    Operation op(&compte, false);

    std::vector<FactureOp> items = GroupLines(facture, articles, categories, short(d));
    const bool credit = h.total_ttc < 0;
    const double c = KeepWhatIsDue(items, h, credit, payment, amount, tvas, d);
    double V = 0;
    for (const FactureOp& item : items) V += item.TVA;

    if (takeMode) op.mode = compte.UserToCompteMode(*this, h.mode, true);
    op.tiers = compte.UserToCompteTiers(*this, h.client, true, false);
    op.affectation = compte.UserToCompteAffectation(*this, h.affectation, true, false);
    op.affaire = compte.UserToCompteAffaire(*this, h.affaire, true, false);

    Str255 libelle;
    CPStrCopy(h.libelle, libelle);
    CutText(libelle, sizeof(Libelle) - 1);
    if (payment) CPStrConcat(libelle, CPString(kFacturesStrings, kAcompteIndex));
    else if (!credit && h.total_ttc - kEpsilon > h.solde) CPStrConcat(libelle, CPString(kFacturesStrings, kSoldeIndex));
    CutText(libelle, sizeof(Libelle) - 1);
    CPStrCopy(libelle, op.libelle);

    // The document's own date and number.
    op.date = facture.GetDate();
    CopyPieceNumber(h, op.noPiece);
    op.datePointe = h.echeance;

    if (payment) {
        op.montant = c;
        op.montantTva = V;
    } else if (h.total_ttc > h.solde) {
        op.montant = h.solde;
        op.montantTva = V;
    } else {
        op.montant = h.total_ttc;
        op.montantTva = h.total_tva;
    }
    op.mois = h.mois;
    op.status = status;
    if (!items.empty()) {
        op.categorie = compte.UserToCompteCategorie(*this, items.front().categorie, true, false);
        op.tva = compte.UserToCompteTauxTVA(*this, items.front().tauxTVA, true, false);
    } else {
        op.categorie = op.tva = 0;
    }
    op.facture = h.header.dataID;

    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    *operationId = id;
    try {
        AddSplits(*this, compte, id, items);
    } catch (...) {
        // An operation without all its splits would book the whole invoice under the
        // first category: it goes, and the failure reaches the caller.
        try {
            compte.DeleteOperation(id);
        } catch (...) {
            // Undoing after a failure: the first failure is the one passed on.
        }
        *operationId = 0;
        throw;
    }
    return true;
}

// ---- address book

namespace {

std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void Replace(std::string& text, const char* param, const std::string& value) {
    for (size_t at = text.find(param); at != std::string::npos; at = text.find(param, at + value.size()))
        text.replace(at, 2, value);
}

} // namespace

bool VUVUserPreferences::FactureToAddressBook(const Facture& facture, bool documentEvent, bool paymentReceived,
                                              bool settled, double amount) {
    const FactureHeader& h = facture.header;
    CPResourceSet* tiersSet = GetTiers();
    if (h.client == 0 || !tiersSet || !tiersSet->ResourceExists(h.client)) return false;

    const short decimals = GetDecimals();
    const bool thousands = GetThousands();
    const auto money = [&](double value) {
        Str255 text;
        MacNumToStr(value, text, decimals, thousands);
        return Text(text);
    };
    Str255 numero, echeance;
    facture.GetNumero(numero);
    MacDateToString(h.echeance, echeance);
    const auto fill = [&](short index) {
        std::string text = Text(CPString(kFacturesStrings, index));
        Replace(text, "^1", Text(numero));
        Replace(text, "^2", money(h.total_ttc));
        Replace(text, "^3", Text(echeance));
        Replace(text, "^4", money(amount));
        Replace(text, "^5", money(h.solde));
        return text;
    };

    std::string docText, docTitle;
    CPDate docDate = 0;
    double docAmount = 0;
    if (documentEvent) {
        switch (h.etat) {
        case 2:
            docTitle = Text(CPString(kFacturesStrings, short(kFactureTitleIndex + 1)));
            docText = fill(kBonDeLivraisonEventIndex);
            docDate = h.date_bl;
            break;
        case 1:
            docTitle = Text(CPString(kFacturesStrings, short(kFactureTitleIndex + 2)));
            docText = fill(kDevisEventIndex);
            docDate = h.date_devis;
            break;
        case 3:
            docTitle = Text(CPString(kFacturesStrings, kFactureTitleIndex));
            docText = fill(short(kFactureEventIndex + (!paymentReceived ? 0 : settled ? 1 : 2)));
            docDate = h.date;
            docAmount = h.total_ttc;
            break;
        default:
            break;
        }
    }
    std::string payText, payTitle;
    CPDate payDate = 0;
    if (paymentReceived) {
        payTitle = Text(CPString(kFacturesStrings, short(kFactureTitleIndex + 3)));
        payText = fill(short(kReglementEventIndex + (settled ? 1 : 0)));
        payDate = docDate != 0 ? docDate : PlatformNow();
    }
    if (docText.empty() && payText.empty()) return true;

    UserTiers tiers;
    Str255 tiersName;
    tiersSet->GetResource(h.client, &tiers, sizeof tiers);
    tiersSet->GetResourceName(h.client, tiersName);
    CPResourceSet* links = GetExternLinks();
    if (tiers.externLinkID == 0 || !links || !links->ResourceExists(tiers.externLinkID)) return false;
    VUVExternLink link;
    Str255 linkName;
    links->GetResource(tiers.externLinkID, &link, sizeof link);
    links->GetResourceName(tiers.externLinkID, linkName);
    PlatformMessage question;
    question.listId = kFacturesStrings;
    question.index = kAddressBookQuestionIndex;
    question.text = Text(CPString(kFacturesStrings, kAddressBookQuestionIndex));
    Replace(question.text, "^1", Text(tiersName));
    Replace(question.text, "^2", Text(linkName));
    if (!PlatformUI().YesNo(question)) return false;

    Str255 person = {0}, company = {0};
    if (CPResourceSet* set = GetExternIDs()) {
        VUVUserExternIDs ids(*set);
        if (!tiers.GetPersonExternID(ids, person)) person[0] = 0;
        if (!tiers.GetCompanyExternID(ids, company)) company[0] = 0;
    }
    const auto add = [&](const std::string& title, const std::string& text, CPDate date, double value) {
        Str255 t, x;
        CPStrCopy(CPString(title.c_str()), t);
        CPStrCopy(CPString(text.c_str()), x);
        return VUVProAddEventToTiersInAddressBook(link, linkName, tiersName, person, company, date, t, x, value);
    };
    if (!docText.empty() && !add(docTitle, docText, docDate, docAmount)) return false;
    if (!payText.empty()) return add(payTitle, payText, payDate, -amount);
    return true;
}
