// The request that restricts the group's invoice list: which documents, of which
// article or client, over which months. The sales tables and the dashboard make one
// for the cell opened; the main window keeps it until the invoice list takes it.
#pragma once

#include "records/Facture.h"

// What restricts the invoice list.
struct VUVFacturesRequest {
    // 0 every document, 1 those carrying a quote, 2 a delivery note, 3 invoices.
    EtatFacture etat = 0;
    bool devisConvertis = false; // invoices made from a quote
    bool nonSoldees = false;     // invoices not settled
    bool echues = false;         // invoices not settled and past their due date
    CPResID article = 0;         // documents with a line naming it; 0 any
    CPResID client = 0;          // documents of that client; 0 any
    // Dated by the sales month the document carries (the year derived as the totals
    // engine does) rather than by its own date.
    bool moisVente = false;
    // A first bound alone is that single month; both keep the months between them; no
    // first bound keeps every date.
    uint16_t fromYear = 0, fromMonth = 0, toYear = 0, toMonth = 0;

    bool operator==(const VUVFacturesRequest&) const = default;
    // Whether a document passes; the lines are read only for an article.
    bool Admits(const Facture& facture, CPDate today) const;
    bool AdmitsHeader(const FactureHeader& header, CPDate today) const;
};

