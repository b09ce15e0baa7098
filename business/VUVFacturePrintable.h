// One quote, delivery note or invoice laid out for printing with the program's own page:
// the issuer (the group's own address) at the top left, the client's name and address at
// the right, the kind of document with its number and date, its object, a table of its
// lines (article, quantity, unit price without tax, VAT rate, total without tax) and the
// totals without VAT, of VAT and with VAT, amounts in the group's number format and the
// document's currency. Lines that do not fit a page go on to the next, which repeats the
// document's title; the totals close the last page. The document is copied when the
// printable is made: a change to the group afterwards does not reach it.
#pragma once

#include "graphics/CPPrintable.h"
#include "records/Facture.h"

#include <string>
#include <utility>
#include <vector>

class VUVUserPreferences;

class VUVFacturePrintable : public CPPrintable {
public:
    VUVFacturePrintable(VUVUserPreferences& group, const Facture& facture);

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    // "Facture F-12" (UTF-8): the kind of document and its number.
    std::string Title() const;
    const Facture& GetFacture() const { return mFacture; }

private:
    struct Row {
        std::string article, quantity, price, tva, total; // Mac Roman
    };
    void ReadRows();
    short PrintHeading(CPGraphicEnv* env, const Rect& r);
    short PrintTitle(CPGraphicEnv* env, const Rect& r, short y, bool continued);
    short PrintTableHeader(CPGraphicEnv* env, const Rect& r, short y);
    void PrintTotals(CPGraphicEnv* env, const Rect& r, short y);
    std::string Amount(double value) const;

    VUVUserPreferences& mGroup;
    Facture mFacture;
    std::vector<Row> mRows;
    std::string mCurrency; // the document's currency symbol, Mac Roman
    double mTotalHT = 0, mTotalTVA = 0, mTotalTTC = 0;
    // The rows of each page: [first, last).
    std::vector<std::pair<size_t, size_t>> mPages;
    bool mTotalsAlone = false; // the totals take a page of their own after the last rows
};

// The document written as a PDF file at that place, each page in the default page
// format; false when it could not be written.
bool VUVWriteFacturePDF(VUVUserPreferences& group, const Facture& facture, const FSSpec& file);
