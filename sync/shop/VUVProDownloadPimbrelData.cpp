#include "sync/shop/VUVProDownloadPimbrelData.h"

#include "account/VUVCompte.h"
#include "business/VUVBusinessHooks.h"
#include "business/VUVFactureDialogAction.h"
#include "business/VUVUserFactures.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSecrets.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "script/CPWebAccess.h"
#include "sync/shop/VUVPimbrelOrders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double kEpsilon = 0.0001;
long sTimeoutSeconds = 60;
// What is kept of an answer that is not read as it comes (an error page).
constexpr size_t kMaxErrorPageBytes = size_t(1) << 20;

// A text of the program (UTF-8 here) as the Mac Roman the records and alerts take.
CPString Mac(const std::string& utf8) {
    std::string mac;
    if (!PlatformUTF8ToMacRoman(utf8, mac)) mac = utf8;
    return CPString(mac.c_str(), 255);
}

void Alert(const std::string& utf8) {
    CPAlertDialog(Mac(utf8));
}

std::string Str(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Case and diacritics folded, trailing blanks dropped, for look-ups by name.
std::string Folded(const unsigned char* p) {
    std::string out;
    for (int i = 1; i <= p[0]; ++i) out += char(PlatformFoldChar(p[i], false, false));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool Same(const unsigned char* text, const char* ascii) {
    return Folded(text) == Folded(CPString(ascii));
}

bool Present(double amount) {
    return std::fabs(amount) >= kEpsilon;
}

void SetText(unsigned char* field, size_t size, const std::string& mac) {
    const size_t n = std::min(mac.size(), size - 1);
    field[0] = uint8_t(n);
    std::memcpy(field + 1, mac.data(), n);
}

// "U" and the id, at least six digits.
std::string OrderNumber(const ShopOrder& order) {
    std::string id = Str(order.id);
    if (id.size() < 6) id.insert(0, 6 - id.size(), '0');
    return "U" + id;
}

// The prefix, then the billing last and first names.
std::string OrderLabel(const char* prefix, const ShopOrder& order) {
    std::string label = prefix;
    for (const unsigned char* name : {order.billto.nom, order.billto.prenom}) {
        if (name[0] == 0) continue;
        if (label.size() <= 98) label += ' ';
        label += Str(name);
    }
    if (label.size() > 99) label.resize(99);
    return label;
}

// The ids of the records every sale needs, for one download.
struct References {
    short normal = 0, reduced = 0, client = 0;
    short ventes = 0, port = 0, remise = 0;
    short articleVentes = 0, articlePort = 0, articleRemise = 0;
    short paypal = 0, ogone = 0;
};

short FindByNames(CPResourceSet* set, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const CPString mac = Mac(name);
        if (set->ResourceExists(mac)) return set->GetResourceID(mac);
    }
    return 0;
}

template <class T> short AddRecord(CPResourceSet* set, const char* name, const T& record) {
    const short id = set->GetUniqueID();
    CPString mac = Mac(name);
    Str255 text;
    mac.GetString(text);
    set->AddResource(id, text, &record, sizeof record, nullptr);
    return id;
}

template <class T> short FindOrAdd(CPResourceSet* set, std::initializer_list<const char*> names, const char* made,
                                   const T& record) {
    const short found = FindByNames(set, names);
    return found ? found : AddRecord(set, made, record);
}

void PrepareReferences(VUVUserPreferences& group, bool factures, References& r) {
    CPResourceSet* tvas = group.GetTVAs();
    r.normal = FindByNames(tvas, {"19,6", "V19,6", "TVA 19,6", "TVA19,6", "TVA normale", "TVA ventes"});
    r.reduced = FindByNames(tvas, {"5,5", "V5,5", "TVA5,5", "TVA 5,5", "TVA réduite"});
    if (!r.normal || !r.reduced) {
        for (short n = 1, count = tvas->GetResourcesCount(); n <= count && !r.normal; ++n) {
            const short id = tvas->GetNthResource(n, true);
            TauxTVA taux;
            if (!tvas->ReadResource(id, &taux, sizeof taux)) continue;
            if (taux.affectation != 1 || taux.typeOfTVA != 1) continue;
            if (taux.typeOfTaux == 1) r.normal = id;
            else if (taux.typeOfTaux == 2) r.reduced = id;
        }
    }
    // A sales rate made under that name: normal (kind 1) or reduced (kind 2).
    const auto addRate = [tvas](const char* name, double rate, uint8_t kind) {
        TauxTVA taux;
        taux.taux = rate;
        taux.affectation = 1;
        taux.typeOfTaux = kind;
        taux.typeOfTVA = 1;
        return AddRecord(tvas, name, taux);
    };
    if (!r.normal) r.normal = addRate("V19,6", 19.6, 1);
    if (!r.reduced) r.reduced = addRate("V5,5", 5.5, 2);

    UserTiers client;
    client.type = 1;
    client.generique = 1;
    r.client = FindOrAdd(group.GetTiers(),
                         {"Pimbrel", "Clients Pimbrel", "Client Pimbrel", "Clients web", "Client web",
                          "Clients site web", "Client site web", "Clients", "Client", "Clients divers",
                          "Client divers"},
                         "Clients Pimbrel", client);

    CPResourceSet* categories = group.GetCategories();
    CPResourceSet* articles = group.GetArticles();
    Categorie income;
    income.type = 2;
    r.ventes = FindOrAdd(categories,
                         {"Ventes Pimbrel", "Ventes web", "Ventes Internet", "Ventes site", "Ventes site web",
                          "Ventes en ligne", "Ventes", "Vente Pimbrel", "Vente web", "Vente Internet", "Vente site",
                          "Vente site web", "Vente en ligne", "Vente"},
                         "Ventes", income);
    const auto article = [&](const char* reference, short categorie) {
        Article a;
        SetText(a.reference, sizeof a.reference, reference);
        a.pu = 0;
        a.tva = r.normal;
        a.categorie = categorie;
        return a;
    };
    if (factures)
        r.articleVentes = FindOrAdd(articles, {"Ventes Pimbrel", "Vente Pimbrel", "Ventes", "Vente"}, "Ventes",
                                    article("Pimbrel", r.ventes));
    Categorie expense;
    expense.type = 1;
    const auto portNames = {"Frais de port", "Frais d'expédition", "Port", "Port et emballage", "Port & emballage"};
    r.port = FindOrAdd(categories, portNames, "Frais de port", expense);
    if (factures) r.articlePort = FindOrAdd(articles, portNames, "Frais de port", article("PORT", r.port));
    const auto remiseNames = {"Remise client", "Remise financière", "Remise exceptionnelle", "Remise"};
    r.remise = FindOrAdd(categories, remiseNames, "Remise", income);
    if (factures) r.articleRemise = FindOrAdd(articles, remiseNames, "Remise", article("REM", r.remise));
    r.paypal = FindOrAdd(group.GetModes(), {"Paypal"}, "Paypal", Mode());
    r.ogone = FindOrAdd(group.GetModes(), {"Ogone", "TPE", "TPE Virtual"}, "Ogone", Mode());
}

VUVCompte* OpenPaymentCompte(VUVUserPreferences& group, short id) {
    short position = 0;
    if (id == 0 || !group.GetCompteIndex(id, &position)) return nullptr;
    VUVUserCompteServices* open = nullptr;
    if (!group.GetCompte(id, &open, false) || !open) open = group.OpenCompte(position, false, false);
    return dynamic_cast<VUVCompte*>(open);
}

// One download's state: the group, the settings, the reference records, the payment
// accounts and the numbers of the orders the group already holds.
class Download {
public:
    Download(VUVUserPreferences& group, VUVUserSiteMarchandPrefs& prefs, VUVUserFactures* factures)
        : mGroup(group), mPrefs(prefs), mFactures(factures), mInvoices(prefs.pimbrelFactures != 0) {
        CPString devise(277, 6);
        Str255 text;
        devise.GetString(text);
        mDevise = Folded(text);
        // The currency's own four-character code, as the group's currencies know it.
        unsigned char code[4] = {' ', ' ', ' ', ' '};
        for (int i = 0; i < 4 && i < text[0]; ++i) code[i] = text[i + 1];
        mDeviseCode = DeviseCode(code[0]) << 24 | DeviseCode(code[1]) << 16 | DeviseCode(code[2]) << 8 | code[3];
    }

    bool Prepare() {
        if (!mInvoices) {
            mPaypal = OpenPaymentCompte(mGroup, mPrefs.pimbrelComptePaypal);
            if (!mPaypal) {
                Alert("Impossible d'ouvrir le compte pour les règlements Paypal.");
                return false;
            }
            mOgone = OpenPaymentCompte(mGroup, mPrefs.pimbrelCompteOgone);
            if (!mOgone) {
                Alert("Impossible d'ouvrir le compte pour les règlements Ogone.");
                return false;
            }
        }
        PrepareReferences(mGroup, mInvoices, mRefs);
        return true;
    }

    // The numbers the group already holds, read once: an order booked by an earlier
    // download (or by one that stopped part-way) is never booked again.
    void ListKnownNumbers() {
        if (mInvoices) {
            FactureHeader header;
            int32_t key = 0;
            for (bool more = mGroup.GetFirstFacture(&header, &key); more; more = mGroup.GetNextFacture(&header, &key))
                mKnown.insert(Folded(header.numero));
            return;
        }
        for (VUVCompte* compte : {mPaypal, mOgone}) {
            if (compte == mOgone && mOgone == mPaypal) break;
            Operation op;
            int32_t id = 0;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
                mKnown.insert(Folded(op.noPiece) + "\n" + std::to_string(reinterpret_cast<uintptr_t>(compte)));
        }
    }

    bool Known(const ShopOrder& order) {
        const std::string number = Folded(Mac(OrderNumber(order)));
        if (mInvoices) return mKnown.count(number) != 0;
        return mKnown.count(number + "\n" + std::to_string(reinterpret_cast<uintptr_t>(&Account(order)))) != 0;
    }

    void Book(const ShopOrder& order) {
        if (Known(order)) return;
        if (mInvoices)
            BookFacture(order);
        else
            BookOperation(order);
    }

private:
    bool Paypal(const ShopOrder& order) const { return Same(order.paymentType, "paypal"); }
    bool Paid(const ShopOrder& order) const { return Same(order.payStatus, "paid"); }
    VUVCompte& Account(const ShopOrder& order) const { return Paypal(order) ? *mPaypal : *mOgone; }
    short ModeOf(const ShopOrder& order) const {
        if (Paypal(order)) return mRefs.paypal;
        if (Same(order.paymentType, "ogone")) return mRefs.ogone;
        return 0;
    }
    // The rate of a gross amount and its VAT.
    short RateByRatio(double gross, double vat) const {
        const double net = gross - vat;
        return net != 0 && vat / net > 0.1 ? mRefs.normal : mRefs.reduced;
    }
    short RateByValue(double value) const {
        if (std::fabs(value - 0.196) < kEpsilon) return mRefs.normal;
        if (std::fabs(value - 0.055) < kEpsilon) return mRefs.reduced;
        return 0;
    }

    // An amount of the order's currency into the record: foreign amounts keep their
    // own value and currency, the booked amount in the group's currency.
    template <class Record> void SetAmount(Record& record, const ShopOrder& order, double amount) {
        if (mDevise.empty() || Folded(order.currency) != mDevise) {
            record.montant = amount;
            return;
        }
        // The code the group converts by: a code of no currency of the group would book
        // the foreign amount unconverted.
        record.deviseOrigine = mDeviseCode;
        record.montantOrigine = amount;
        record.montant = mGroup.DeviseToMontant(mDeviseCode, amount);
    }

    void BookOperation(const ShopOrder& order) {
        VUVCompte& compte = Account(order);
        Operation op(&compte, false);
        SetText(op.libelle, sizeof op.libelle, Str(Mac(OrderLabel("Vente Pimbrel -", order))));
        op.date = order.date;
        op.mois = CPMonth(CPGetMonth(order.date));
        SetAmount(op, order, order.amountPart + order.amountShip - order.amountDiscount + order.amountSalesTax);
        op.tva = 0;
        op.montantTva = 0;
        if (Present(order.vatPart)) {
            op.tva = compte.UserToCompteTauxTVA(mGroup, RateByRatio(order.amountPart, order.vatPart), true, false);
            op.montantTva = order.vatPart + order.vatShip - order.vatDiscount;
        }
        op.status = Paid(order) ? kOpEngage : kOpPrevu;
        op.categorie = compte.UserToCompteCategorie(mGroup, mRefs.ventes, true, false);
        op.tiers = compte.UserToCompteTiers(mGroup, mRefs.client, true, false);
        if (const short mode = ModeOf(order)) op.mode = compte.UserToCompteMode(mGroup, mode, true);
        uint32_t pointe = op.date;
        if (compte.DateToDatePointe(op.date, op.mode, kMontantCredit, &pointe)) op.datePointe = pointe;
        SetText(op.noPiece, sizeof op.noPiece, OrderNumber(order));

        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        try {
            Operation added;
            compte.GetOperation(id, &added);
            const short port = compte.UserToCompteCategorie(mGroup, mRefs.port, true, false);
            // A split of the operation; with VAT, its amount is kept even when the rate is
            // none of the two the shop uses.
            const auto split = [&](const std::string& label, double amount, bool hasVat, short rate, double vat,
                                   short categorie) {
                SousOperation s(added);
                SetText(s.libelle, sizeof s.libelle, Str(Mac(label)));
                s.deviseOrigine = 0;
                s.montantOrigine = 0;
                SetAmount(s, order, amount);
                s.tva = hasVat && rate ? compte.UserToCompteTauxTVA(mGroup, rate, true, false) : 0;
                s.montantTva = hasVat ? vat : 0;
                if (categorie) s.categorie = categorie;
                int32_t sid = 0;
                compte.AddSousOperation(id, s, &sid);
            };
            if (Present(order.amountShip))
                split("Frais de port", order.amountShip, Present(order.vatShip),
                      RateByRatio(order.amountShip, order.vatShip), order.vatShip, port);
            if (Present(order.amountDiscount))
                split("Remise", -order.amountDiscount, Present(order.vatDiscount),
                      RateByRatio(order.amountDiscount, order.vatDiscount), -order.vatDiscount,
                      compte.UserToCompteCategorie(mGroup, mRefs.remise, true, false));
            for (const ShopOrderLine& line : order.lines) {
                if (Present(line.amountPart))
                    split(Str(line.name), line.quantity * line.amountPart, Present(line.vatPart),
                          RateByValue(line.ratePart), line.quantity * line.vatPart, 0);
                if (Present(line.amountShip)) {
                    std::string label = "Frais de port " + Str(line.name);
                    split(label.substr(0, 99), (line.amountShip + line.vatShip) * line.quantity,
                          Present(line.vatShip), RateByValue(line.rateShip), line.quantity * line.vatShip, port);
                }
            }
        } catch (...) {
            // An order booked in part would be booked again whole at the next download.
            try {
                compte.DeleteOperation(id);
            } catch (...) {
                // The first failure is the one passed on.
            }
            throw;
        }
        mKnown.insert(Folded(op.noPiece) + "\n" + std::to_string(reinterpret_cast<uintptr_t>(&compte)));
    }

    void BookFacture(const ShopOrder& order) {
        Facture facture(&mGroup);
        CPResourceSet* articles = mGroup.GetArticles();
        const auto articleOf = [&](short id, LigneFacture& ligne) {
            ligne.article = id;
            Article a;
            if (id && articles->ReadResource(id, &a, sizeof a)) std::memcpy(ligne.reference, a.reference, sizeof a.reference);
        };
        if (!mArticlesListed) ListArticles();
        for (const ShopOrderLine& line : order.lines) {
            LigneFacture ligne;
            SetText(ligne.libelle, sizeof ligne.libelle, Str(line.name));
            SetText(ligne.reference, sizeof ligne.reference, Str(line.reference));
            ligne.quantity = line.quantity;
            if (Present(line.amountPart)) {
                ligne.tauxTVA = RateByValue(line.ratePart);
                ligne.pu = line.amountPart - line.vatPart;
                short article = 0;
                if (auto at = mByReference.find(Folded(line.reference)); at != mByReference.end())
                    article = at->second;
                // The name wins over the reference.
                if (auto at = mByName.find(Folded(line.name)); at != mByName.end()) {
                    articleOf(at->second, ligne);
                } else if (article) {
                    ligne.article = article;
                } else {
                    articleOf(mRefs.articleVentes, ligne);
                }
                facture.lignes.AddItem(ligne);
            }
            if (Present(line.amountShip)) {
                ligne.tauxTVA = RateByValue(line.rateShip);
                ligne.pu = line.amountShip - line.vatShip;
                articleOf(mRefs.articlePort, ligne);
                facture.lignes.AddItem(ligne);
            }
        }
        // The order's shipping costs and its discount (at a price below zero) are lines of
        // their own, at the rate their tax gives.
        const auto addCharge = [&](const char* label, double amount, double vat, bool deducted, short article) {
            if (!Present(amount)) return;
            LigneFacture ligne;
            SetText(ligne.libelle, sizeof ligne.libelle, label);
            ligne.quantity = 1;
            ligne.pu = amount;
            if (Present(vat)) {
                ligne.tauxTVA = RateByRatio(amount, vat);
                ligne.pu = amount - vat;
            }
            if (deducted) ligne.pu = -ligne.pu;
            articleOf(article, ligne);
            facture.lignes.AddItem(ligne);
        };
        addCharge("Frais de port", order.amountShip, order.vatShip, false, mRefs.articlePort);
        addCharge("Remise", order.amountDiscount, order.vatDiscount, true, mRefs.articleRemise);
        FactureHeader& h = facture.header;
        SetText(h.libelle, sizeof h.libelle, Str(Mac(OrderLabel("Facture Pimbrel -", order))));
        h.date = h.echeance = order.date;
        h.mois = CPMonth(CPGetMonth(order.date));
        h.client = mRefs.client;
        h.etat = 3;
        h.modalite = Paid(order) ? 14 : 2;
        h.solde = order.amountPart + order.amountShip - order.amountDiscount + order.amountSalesTax;
        h.soldee = 0;
        h.compte = 0;
        h.mode = ModeOf(order);
        SetText(h.numero, sizeof h.numero, OrderNumber(order));
        h.hasLivraison = order.hasShipto;
        facture.facturation = order.billto;
        if (order.hasShipto) facture.livraison = order.shipto;
        CPArray_T<FactureTVATotal> breakdown;
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        CalculateTotal(facture, mGroup, mGroup, breakdown, ht, tva, ttc, eco, achat, mGroup.GetDecimals());
        h.total_ht = ht;
        h.total_tva = tva;
        h.total_ttc = ttc;

        int32_t key = 0;
        mGroup.AddFacture(facture, &key, false);
        mKnown.insert(Folded(h.numero));
        if (key == 0 || !mFactures) return;
        VUVFactureDialogAction action(facture);
        action.payment = true;
        action.compte = Paypal(order) ? mPrefs.pimbrelComptePaypal : mPrefs.pimbrelCompteOgone;
        action.planned = true;
        action.paid = Paid(order);
        action.wholeAmount = true;
        action.partialAmount = 0;
        if (mFactures->HandleFactureAction(action, facture, true)) mGroup.ModifyFacture(key, facture);
    }

    // The articles by reference and by name, the first of each in index order.
    void ListArticles() {
        mArticlesListed = true;
        CPResourceSet* articles = mGroup.GetArticles();
        for (short n = 1, count = articles->GetResourcesCount(); n <= count; ++n) {
            const short id = articles->GetNthResource(n, true);
            Article a;
            Str255 name = {0};
            if (!articles->ReadResource(id, &a, sizeof a)) continue;
            articles->GetResourceName(id, name);
            mByReference.emplace(Folded(a.reference), id);
            mByName.emplace(Folded(name), id);
        }
    }

    VUVUserPreferences& mGroup;
    VUVUserSiteMarchandPrefs& mPrefs;
    VUVUserFactures* mFactures;
    const bool mInvoices;
    std::string mDevise;
    DeviseCode mDeviseCode = 0;
    References mRefs;
    VUVCompte* mPaypal = nullptr;
    VUVCompte* mOgone = nullptr;
    std::unordered_set<std::string> mKnown;
    bool mArticlesListed = false;
    std::unordered_map<std::string, short> mByReference, mByName;
};

void DownloadFailed() {
    Alert("Impossible de télécharger les dernières ventes du site Pimbrel.");
}

} // namespace

void VUVSetPimbrelTimeout(long seconds) {
    sTimeoutSeconds = seconds;
}

std::string VUVPimbrelOrdersURL(const VUVUserSiteMarchandPrefs& prefs) {
    std::string site = Str(prefs.pimbrelWebSite);
    while (!site.empty() && site.back() == '/') site.pop_back();
    for (unsigned char c : site)
        if (c <= ' ' || c >= 0x7F) return {};
    const std::string host = CPURLHost(site);
    if (host.empty()) return {};
    // The key travels in the address: never in the clear to another computer.
    std::string scheme = site.substr(0, site.find(':'));
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https" && !(scheme == "http" && CPIsLocalHost(host))) return {};
    std::string key = PlatformMacRomanToUTF8(Str(prefs.pimbrelKey));
    std::string url = site + "/x/orders/list.xml?auth=" + CPURLEncodeValue(key);
    if (prefs.pimbrelIndex > 0) url += "&start=" + std::to_string(prefs.pimbrelIndex);
    // Addresses are at most 255 characters: a longer one is refused, never cut (a cut
    // key or start position would ask the site for something else).
    if (url.size() > 255) return {};
    return url;
}

bool VUVProDownloadPimbrelData(VUVUserPreferences& group, VUVUserSiteMarchandPrefs* prefs,
                               VUVUserFactures* factures, bool test) {
    if (!prefs || !prefs->pimbrel) return false;
    Download download(group, *prefs, factures);
    if (!test && !download.Prepare()) return false;

    // The key as typed, from the desktop's store, or asked for.
    VUVUserSiteMarchandPrefs asked = *prefs;
    std::string key;
    if (!VUVSecretInUse(prefs->pimbrelKey, CPString(kVUVSecretsList, kVUVShopKeyPromptIndex), &key)) return false;
    SetText(asked.pimbrelKey, sizeof asked.pimbrelKey, key);
    std::fill(key.begin(), key.end(), '\0');
    const std::string url = VUVPimbrelOrdersURL(asked);
    std::memset(asked.pimbrelKey, 0, sizeof asked.pimbrelKey);
    if (url.empty()) {
        DownloadFailed();
        return false;
    }
    // The answer is read as it comes and each order booked as soon as it is read: a
    // shop of any size is read, in the room of one order, and a download cut short
    // still moves the start position past what it booked.
    bool listed = false;
    std::exception_ptr failure;
    bool readerStopped = false; // the answer was read as far as it is readable
    VUVPimbrelAnswerReader reader(group.GetDecimals(), !test, [&](const ShopOrder& order) {
        if (!listed) {
            download.ListKnownNumbers();
            listed = true;
        }
        download.Book(order);
        // Never back: an order listed again below the position is not fetched twice.
        const int32_t next = order.number + 1;
        if (next > prefs->pimbrelIndex) prefs->pimbrelIndex = next;
    });
    CPHttpResult result;
    CPTransferLimits limits;
    limits.timeoutSeconds = sTimeoutSeconds;
    limits.maxBytes = kMaxErrorPageBytes;
    limits.stream = [&](const char* data, size_t size) {
        // Nothing may be thrown through the transfer: a booking that fails ends it and
        // is passed on once it has returned.
        try {
            readerStopped = !reader.Feed(data, size);
            return !readerStopped;
        } catch (...) {
            // Kept whole and rethrown once the transfer has returned.
            failure = std::current_exception();
            return false;
        }
    };
    // Nothing of the transfer is logged: the address holds the key.
    const bool answered = CPHttpGet(url, result, limits);
    if (failure) std::rethrow_exception(failure);
    if ((!answered && !readerStopped) || (answered && result.status >= 400)) {
        DownloadFailed();
        return false;
    }
    const VUVPimbrelAnswer answer = reader.Finish();
    switch (answer.status) {
    case VUVPimbrelStatus::kNoResult: Alert("Erreur de données lues (pas de balise <result>)."); return false;
    case VUVPimbrelStatus::kNoStatus: Alert("Erreur de données lues (pas de balise <result.status>)."); return false;
    case VUVPimbrelStatus::kSiteMessage: CPAlertDialog(answer.message); return false;
    case VUVPimbrelStatus::kSiteError: Alert("Le site Pimbrel a signalé une erreur."); return false;
    case VUVPimbrelStatus::kSuccess: break;
    }
    if (test) return true;

    if (answer.stopped) {
        Alert(answer.error);
        return false;
    }
    return true;
}

void VUVInstallShopDownload() {
    gBusinessHooks.shopDownload = &VUVProDownloadPimbrelData;
}
