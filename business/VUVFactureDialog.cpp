#include "business/VUVFactureDialog.h"

#include "business/VUVUserTiersSets.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/UserCompte.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <cstring>

namespace {

enum : short { kClientsMenu = 1481, kArticlesMenu = 1482, kTVAsMenu = 1483 };
constexpr short kQuantityDecimals = 2;

// The records of a set in its order, their names appended to the pop-up; the entry
// showing id (1, the pop-up's own first entry, when none does).
short FillPopUp(CPDialogPopUpItem& popUp, CPResourceSet* set, std::vector<CPResID>& ids, CPResID id) {
    short value = 1;
    if (!set) return value;
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short record = set->GetNthResource(n, true);
        Str255 name = {};
        set->GetResourceName(record, name);
        popUp.AddItem(name);
        ids.push_back(record);
        if (record == id && id != 0) value = short(ids.size() + 1);
    }
    return value;
}

CPResID IdOf(CPDialogPopUpItem& popUp, const std::vector<CPResID>& ids) {
    const short value = popUp.GetValue();
    return value >= 2 && size_t(value - 2) < ids.size() ? ids[size_t(value - 2)] : 0;
}

short LineItem(int line, short item) { return short(kFactureFirstLine + line * kFactureLineItems + item); }

} // namespace

void VUVUpdateFactureTotals(VUVUserPreferences& group, Facture& facture) {
    CPArray_T<FactureTVATotal> breakdown;
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    CalculateTotal(facture, group, group, breakdown, ht, tva, ttc, eco, achat, group.GetDecimals());
    facture.header.total_ht = ht;
    facture.header.total_tva = tva;
    facture.header.total_ttc = ttc;
}

VUVFactureDlg::VUVFactureDlg(VUVUserPreferences& group, const Facture& facture)
    : CPDialog(kVUVFactureDialogId, CPUpdateFilter), mGroup(group), mFacture(facture) {
    if (!GetDialog()) return;
    const short decimals = group.GetDecimals();
    const bool thousands = group.GetThousands();
    const FactureHeader& h = facture.header;

    mClient = std::make_unique<CPDialogPopUpItem>(this, kFactureClient, kClientsMenu, 1);
    if (CPResourceSet* tiers = group.GetTiers()) {
        VUVUserClientsSet clients(*tiers);
        mClient->SetValue(FillPopUp(*mClient, &clients, mClients, h.client));
    }
    mDate = std::make_unique<CPDialogDateTextItem>(this, kFactureDate, GetDate(h), true, false);
    mObjet = std::make_unique<CPDialogTextItem>(this, kFactureObjet, h.libelle, false, false,
                                                short(sizeof h.libelle - 1));
    for (int n = 0; n < kFactureLinesShown; ++n) {
        Line& line = mLines[n];
        line.had = uint32_t(n) < facture.lignes.GetNumItems();
        if (line.had) facture.lignes.GetArrayItem(uint32_t(n + 1), line.kept);
        const LigneFacture& l = line.kept;
        line.article = std::make_unique<CPDialogPopUpItem>(this, LineItem(n, kFactureLineArticle), kArticlesMenu, 1);
        std::vector<CPResID> ids;
        const short article = FillPopUp(*line.article, group.GetArticles(), ids, l.article);
        if (mArticles.empty()) mArticles = ids;
        line.article->SetValue(article);
        line.text = std::make_unique<CPDialogTextItem>(this, LineItem(n, kFactureLineText), l.libelle, false, false,
                                                       short(sizeof l.libelle - 1));
        line.quantity = std::make_unique<CPDialogNumTextItem>(this, LineItem(n, kFactureLineQuantity),
                                                              double(l.quantity), kQuantityDecimals, thousands, false);
        line.pu = std::make_unique<CPDialogNumTextItem>(this, LineItem(n, kFactureLinePU), double(l.pu), decimals,
                                                        thousands, false);
        line.tva = std::make_unique<CPDialogPopUpItem>(this, LineItem(n, kFactureLineTVA), kTVAsMenu, 1);
        ids.clear();
        const short tva = FillPopUp(*line.tva, group.GetTVAs(), ids, l.tauxTVA);
        if (mTVAs.empty()) mTVAs = ids;
        line.tva->SetValue(tva);
    }
    for (int n = 0; n < 3; ++n)
        mTotals[n] = std::make_unique<CPDialogStaticTextItem>(this, short(kFactureTotalHT + 2 * n), true);
    ShowTotals();
    SetFocusItem(kFactureObjet);
    mObjet->SelectAllText();
}

VUVFactureDlg::~VUVFactureDlg() = default;

void VUVFactureDlg::ArticleChosen(int n) {
    Line& line = mLines[n];
    const CPResID id = IdOf(*line.article, mArticles);
    Article article;
    if (id == 0 || !mGroup.GetArticle(id, article)) return;
    Str255 name = {};
    if (CPResourceSet* articles = mGroup.GetArticles()) articles->GetResourceName(id, name);
    line.text->SetText(name);
    unsigned char text[256];
    line.pu->SetText(MacNumToStr(double(article.pu), text, mGroup.GetDecimals(), mGroup.GetThousands()));
    const auto tva = std::find(mTVAs.begin(), mTVAs.end(), article.tva);
    line.tva->SetValue(tva == mTVAs.end() ? 1 : short(tva - mTVAs.begin() + 2));
    if (line.quantity->GetNum() == 0) line.quantity->SetText(MacNumToStr(1, text, kQuantityDecimals, false));
}

Facture VUVFactureDlg::Read() {
    Facture facture = mFacture;
    FactureHeader& h = facture.header;
    h.client = IdOf(*mClient, mClients);
    const CPDate date = CPDate(mDate->GetDate());
    (h.etat == 1 ? h.date_devis : h.etat == 2 ? h.date_bl : h.date) = date;
    mObjet->GetField(h.libelle);
    CPArray_T<LigneFacture> lignes;
    for (int n = 0; n < kFactureLinesShown; ++n) {
        Line& line = mLines[n];
        LigneFacture l = line.kept;
        l.article = IdOf(*line.article, mArticles);
        line.text->GetField(l.libelle);
        l.quantity = line.quantity->GetNum();
        l.pu = line.pu->GetNum();
        l.tauxTVA = IdOf(*line.tva, mTVAs);
        // An empty row is no line; a line that was there stays in its place.
        const bool empty = l.article == 0 && l.libelle[0] == 0 && l.quantity == 0 && l.pu == 0;
        if (empty && !line.had) continue;
        if (l.article != 0 && l.reference[0] == 0) {
            Article article;
            if (mGroup.GetArticle(l.article, article)) std::memcpy(l.reference, article.reference, sizeof l.reference);
        }
        l.facture = h.header.dataID;
        lignes.AddItem(l);
    }
    for (uint32_t n = kFactureLinesShown + 1, count = mFacture.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture l;
        mFacture.lignes.GetArrayItem(n, l);
        lignes.AddItem(l);
    }
    facture.lignes = lignes;
    VUVUpdateFactureTotals(mGroup, facture);
    return facture;
}

void VUVFactureDlg::ShowTotals() {
    const Facture facture = Read();
    const double totals[3] = {facture.header.total_ht, facture.header.total_tva, facture.header.total_ttc};
    for (int n = 0; n < 3; ++n) {
        unsigned char text[256];
        mTotals[n]->SetText(MacNumToStr(totals[n], text, mGroup.GetDecimals(), mGroup.GetThousands()));
    }
}

bool VUVFactureDlg::Store(Facture& facture) {
    if (!IsValidDialog()) return false;
    facture = Read();
    return true;
}

bool VUVFactureDlg::Edit(Facture& facture) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(facture); },
        VUVDefaultThen(*this,
                       [&](short item) {
                           for (int n = 0; n < kFactureLinesShown; ++n)
                               if (item == LineItem(n, kFactureLineArticle)) ArticleChosen(n);
                           ShowTotals();
                       }),
        [&](short) { ShowTotals(); });
}

bool VUVEditFacture(VUVUserPreferences& group, Facture& facture) {
    VUVFactureDlg dialog(group, facture);
    return dialog.Edit(facture);
}
