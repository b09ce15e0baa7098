// The editor of one sales document (quote, delivery note or invoice): its client
// among the group's clients, its date, its object and its first lines (article
// among the group's articles or text typed, quantity, unit price, VAT rate), with the
// totals kept up to date as the fields are left. Lines beyond those shown are kept
// as they are and counted in the totals.
#pragma once

#include "records/Facture.h"
#include "ui/CPDialog.h"

#include <memory>
#include <vector>

class CPDialogDateTextItem;
class CPDialogNumTextItem;
class CPDialogPopUpItem;
class CPDialogStaticTextItem;
class CPDialogTextItem;
class VUVUserPreferences;

enum : short {
    kVUVFactureDialogId = 1480,
    kFactureClient = 4,
    kFactureDate = 6,
    kFactureObjet = 8,
    // Line n (from 0) starts at kFactureFirstLine + n * kFactureLineItems.
    kFactureFirstLine = 9,
    kFactureLineItems = 10,
    kFactureLineArticle = 1,
    kFactureLineText = 3,
    kFactureLineQuantity = 5,
    kFactureLinePU = 7,
    kFactureLineTVA = 9,
    kFactureTotalHT = 40,
    kFactureTotalTVA = 42,
    kFactureTotalTTC = 44,
};
constexpr int kFactureLinesShown = 3;

class VUVFactureDlg : public CPDialog {
public:
    VUVFactureDlg(VUVUserPreferences& group, const Facture& facture);
    ~VUVFactureDlg() override;

    // true when confirmed, the document then written into facture (header totals
    // included); facture untouched otherwise.
    bool Edit(Facture& facture);
    // OK: false (alert shown) while a field does not read; else the document written.
    bool Store(Facture& facture);
    // The document as the fields show it, totals computed.
    Facture Read();

    CPDialogPopUpItem& ClientPopUp() { return *mClient; }
    CPDialogPopUpItem& ArticlePopUp(int line) { return *mLines[size_t(line)].article; }
    CPDialogPopUpItem& TVAPopUp(int line) { return *mLines[size_t(line)].tva; }

private:
    struct Line {
        std::unique_ptr<CPDialogPopUpItem> article, tva;
        std::unique_ptr<CPDialogTextItem> text;
        std::unique_ptr<CPDialogNumTextItem> quantity, pu;
        // What the line carried that the fields do not show (discount, reference...).
        LigneFacture kept;
        bool had = false;
    };
    // An article chosen: its name, price and VAT rate go into the line.
    void ArticleChosen(int line);
    void ShowTotals();

    VUVUserPreferences& mGroup;
    Facture mFacture;
    Point mOwnPlace{-1, -1};
    // Record ids behind the pop-ups' entries, from entry 2.
    std::vector<CPResID> mClients, mArticles, mTVAs;
    std::unique_ptr<CPDialogPopUpItem> mClient;
    std::unique_ptr<CPDialogDateTextItem> mDate;
    std::unique_ptr<CPDialogTextItem> mObjet;
    Line mLines[kFactureLinesShown];
    std::unique_ptr<CPDialogStaticTextItem> mTotals[3];
};

// The editor as the invoice list opens it: true when confirmed.
bool VUVEditFacture(VUVUserPreferences& group, Facture& facture);
// Computes the header's totals from the document's lines.
void VUVUpdateFactureTotals(VUVUserPreferences& group, Facture& facture);
