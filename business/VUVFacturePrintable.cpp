#include "business/VUVFacturePrintable.h"

#include "business/VUVUserFacturesListe.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/FactureVariables.h"
#include "records/UserCompte.h"
#include "ui/CPPrintPreview.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr short kFont = 0, kTextSize = 9, kTitleSize = 16, kLine = 13;
constexpr short kHeadingHeight = 170, kTitleHeight = 30, kTotalsHeight = 60;
constexpr unsigned char kPlain = 0, kBold = 1;

std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void Draw(CPGraphicEnv* env, short x, short y, const std::string& macRoman, short width = 0) {
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(macRoman.size(), 255));
    std::copy_n(macRoman.begin(), text[0], text + 1);
    if (width > 0) env->TruncString(text, width, false, true);
    env->DrawLeftString(x, y, text);
}

void DrawRight(CPGraphicEnv* env, short right, short y, const std::string& macRoman) {
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(macRoman.size(), 255));
    std::copy_n(macRoman.begin(), text[0], text + 1);
    env->DrawRightString(right, y, text);
}

// A French text (UTF-8) as the page draws it.
std::string Roman(const char* utf8) {
    Str255 p = {};
    stringToPString(std::string(utf8), p);
    return Text(p);
}

std::string Variable(const Facture& facture, VUVUserPreferences& group, const std::string& name) {
    Str255 key = {}, value = {};
    stringToPString(name, key);
    ::EvaluateVariable(facture, group, key, value, 0);
    return Text(value);
}

// The columns' right edges (the article's left one), from the area's left.
struct Columns {
    explicit Columns(const Rect& r)
        : article(short(r.left)), quantity(short(r.right - 260)), price(short(r.right - 160)),
          tva(short(r.right - 100)), total(short(r.right)) {}
    short article, quantity, price, tva, total;
};

} // namespace

VUVFacturePrintable::VUVFacturePrintable(VUVUserPreferences& group, const Facture& facture)
    : mGroup(group), mFacture(facture) {
    ReadRows();
}

void VUVFacturePrintable::ReadRows() {
    CPArray_T<FactureTVATotal> breakdown;
    double eco = 0, achat = 0;
    CalculateTotal(mFacture, mGroup, mGroup, breakdown, mTotalHT, mTotalTVA, mTotalTTC, eco, achat,
                   mGroup.GetDecimals());
    Str255 symbol = {};
    const uint32_t devise = mFacture.header.devise != 0 ? mFacture.header.devise : mGroup.GetDeviseRef();
    mGroup.GetDeviseSymbol(devise, symbol);
    mCurrency = Text(symbol);
    CPResourceSet* articles = mGroup.GetArticles();
    for (uint32_t n = 1, count = mFacture.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture ligne;
        mFacture.lignes.GetArrayItem(n, ligne);
        Row row;
        // The line's own text, else the article's name.
        row.article = Text(ligne.libelle);
        if (row.article.empty() && ligne.article != 0 && articles &&
            articles->ResourceExists(ligne.article)) {
            Str255 name = {};
            articles->GetResourceName(ligne.article, name);
            row.article = Text(name);
        }
        // A line naming an article prints its figures; a special line (a text, a
        // sub-total, a running total) prints its text and the amount it stands for.
        const bool special = ligne.article == 0 && IsSpecialItem(ligne);
        if (!special && ligne.reference[0]) row.article = Text(ligne.reference) + " " + row.article;
        Str255 text = {};
        if (!special) {
            row.quantity = Text(MacNumToStr(ligne.quantity, text, -1, mGroup.GetThousands()));
            row.price = Text(MacNumToStr(ligne.pu, text, mGroup.GetDecimals(), mGroup.GetThousands()));
            TauxTVA taux;
            if (ligne.tauxTVA != 0 && mGroup.GetTauxTVA(ligne.tauxTVA, taux) && taux.taux != 0)
                row.tva = Text(MacNumToStr(taux.taux, text, 1, false)) + "%";
            row.total = Amount(GetTotalHT(ligne, mGroup.GetDecimals()));
        } else if (const int16_t kind = GetSpecialItem(ligne);
                   kind == kLigneSousTotal || kind == kLigneTotal) {
            row.total = Amount(GetSpecialItemTotal(mFacture, n, mGroup.GetDecimals()));
        }
        mRows.push_back(std::move(row));
    }
}

std::string VUVFacturePrintable::Amount(double value) const {
    Str255 text = {};
    MacNumToStr(value, text, mGroup.GetDecimals(), mGroup.GetThousands());
    return Text(text) + (mCurrency.empty() ? "" : " " + mCurrency);
}

std::string VUVFacturePrintable::Title() const {
    const EtatFacture etat =
        mFacture.header.etat >= 1 && mFacture.header.etat <= 3 ? mFacture.header.etat : 3;
    Str255 kind = {}, number = {};
    CPString(kVUVFacturesListeStrings, short(kVUVFacturesListeKindIndex + etat - 1)).GetString(kind);
    GetNumero(mFacture, number);
    return PlatformMacRomanToUTF8(Text(kind) + " " + Text(number));
}

void VUVFacturePrintable::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    mPages.clear();
    const int height = r.bottom - r.top;
    const int first = std::max(1, (height - kHeadingHeight - kTitleHeight - kLine) / kLine);
    const int next = std::max(1, (height - kTitleHeight - kLine) / kLine);
    size_t at = 0;
    int room = first;
    do {
        const size_t end = std::min(mRows.size(), at + size_t(room));
        mPages.emplace_back(at, end);
        at = end;
        room = next;
    } while (at < mRows.size());
    // The totals under the last rows, or on a page of their own when they do not fit.
    const size_t lastRows = mPages.back().second - mPages.back().first;
    const int used = (mPages.size() == 1 ? kHeadingHeight : 0) + kTitleHeight + kLine + int(lastRows) * kLine;
    mTotalsAlone = used + kTotalsHeight > height;
    if (mTotalsAlone) mPages.emplace_back(mRows.size(), mRows.size());
    if (across) *across = 1;
    if (down) *down = short(mPages.size());
    if (acrossFirst) *acrossFirst = false;
}

short VUVFacturePrintable::PrintHeading(CPGraphicEnv* env, const Rect& r) {
    VUVUserAddress issuer;
    mGroup.GetUserAddress(&issuer);
    short y = short(r.top + 14);
    env->SetTextStyle(kFont, 12, kBold, 1);
    const short half = short((r.right - r.left) / 2);
    Draw(env, r.left, y, Text(issuer.company), half);
    env->SetTextStyle(kFont, kTextSize, kPlain, 1);
    std::string name = Text(issuer.firstName);
    if (!name.empty() && issuer.lastName[0]) name += " ";
    name += Text(issuer.lastName);
    const std::string town =
        Text(issuer.cp) + (issuer.cp[0] && issuer.town[0] ? " " : "") + Text(issuer.town);
    for (const std::string& line : {name, Text(issuer.address1), Text(issuer.address2), town,
                                    Text(issuer.country), Text(issuer.phone), Text(issuer.email)}) {
        if (line.empty()) continue;
        y = short(y + kLine);
        Draw(env, r.left, y, line, half);
    }
    if (issuer.siren[0]) {
        y = short(y + kLine);
        Draw(env, r.left, y, Roman("SIREN : ") + Text(issuer.siren), half);
    }

    // The client, by the document's billing address, else the client's own.
    const short left = short(r.left + half + 20);
    short cy = short(r.top + 60);
    env->SetTextStyle(kFont, 11, kBold, 1);
    Draw(env, left, cy, Variable(mFacture, mGroup, "CLIENT"), short(r.right - left));
    env->SetTextStyle(kFont, kTextSize, kPlain, 1);
    FactureAddress address = mFacture.facturation;
    UserTiers tiers;
    Str255 ignored = {};
    if (address.IsEmpty() && mGroup.GetTiers(mFacture.header.client, tiers, ignored))
        address = tiers.facturation;
    for (int16_t n = 1; n <= 6; ++n) {
        Str255 line = {};
        GetAddressLine(address, n, line);
        if (line[0] == 0) break;
        cy = short(cy + kLine);
        Draw(env, left, cy, Text(line), short(r.right - left));
    }
    return short(r.top + kHeadingHeight);
}

short VUVFacturePrintable::PrintTitle(CPGraphicEnv* env, const Rect& r, short y, bool continued) {
    env->SetTextStyle(kFont, kTitleSize, kBold, 1);
    Str255 title = {};
    stringToPString(Title() + (continued ? " (suite)" : ""), title);
    env->DrawLeftString(r.left, short(y + 16), title);
    env->SetTextStyle(kFont, kTextSize, kPlain, 1);
    Str255 date = {};
    CPDateToShortString(GetDate(mFacture), date);
    DrawRight(env, r.right, short(y + 16), Roman("Date : ") + Text(date));
    short next = short(y + kTitleHeight);
    if (!continued && mFacture.header.libelle[0]) {
        Draw(env, r.left, short(next - 2), Roman("Objet : ") + Text(mFacture.header.libelle),
             short(r.right - r.left));
        next = short(next + kLine);
    }
    return next;
}

short VUVFacturePrintable::PrintTableHeader(CPGraphicEnv* env, const Rect& r, short y) {
    const Columns c(r);
    env->SetTextStyle(kFont, kTextSize, kBold, 1);
    const short base = short(y + 10);
    Draw(env, c.article, base, Roman("Article"));
    DrawRight(env, c.quantity, base, Roman("Quantité"));
    DrawRight(env, c.price, base, Roman("Prix unitaire HT"));
    DrawRight(env, c.tva, base, Roman("TVA"));
    DrawRight(env, c.total, base, Roman("Total HT"));
    env->MoveTo(r.left, short(y + kLine - 1));
    env->LineTo(r.right, short(y + kLine - 1));
    env->SetTextStyle(kFont, kTextSize, kPlain, 1);
    return short(y + kLine);
}

void VUVFacturePrintable::PrintTotals(CPGraphicEnv* env, const Rect& r, short y) {
    const Columns c(r);
    const short labels = short(c.price - 60);
    env->MoveTo(labels, short(y + 4));
    env->LineTo(r.right, short(y + 4));
    const std::pair<const char*, double> totals[] = {
        {"Total HT", mTotalHT}, {"Total TVA", mTotalTVA}, {"Total TTC", mTotalTTC}};
    short line = short(y + 4);
    for (const auto& [label, amount] : totals) {
        line = short(line + 16);
        env->SetTextStyle(kFont, 10, label == totals[2].first ? kBold : kPlain, 1);
        Draw(env, labels, line, Roman(label));
        DrawRight(env, c.total, line, Amount(amount));
    }
}

void VUVFacturePrintable::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    if (mPages.empty()) Paginate(r, nullptr, nullptr, nullptr);
    const short number = page.GetPageNbr();
    if (number < 1 || size_t(number) > mPages.size()) return;
    env->ClearGraphicMode();
    env->SetForeColor(kCPBlackColor);
    const bool firstPage = number == 1;
    short y = firstPage ? PrintHeading(env, r) : short(r.top);
    y = PrintTitle(env, r, y, !firstPage);
    y = PrintTableHeader(env, r, y);
    const Columns c(r);
    const auto [from, to] = mPages[size_t(number - 1)];
    for (size_t i = from; i < to; ++i) {
        const Row& row = mRows[i];
        const short base = short(y + 10);
        Draw(env, c.article, base, row.article, short(c.quantity - c.article - 50));
        DrawRight(env, c.quantity, base, row.quantity);
        DrawRight(env, c.price, base, row.price);
        DrawRight(env, c.tva, base, row.tva);
        DrawRight(env, c.total, base, row.total);
        y = short(y + kLine);
    }
    if (size_t(number) == mPages.size()) PrintTotals(env, r, y);
}

bool VUVWriteFacturePDF(VUVUserPreferences& group, const Facture& facture, const FSSpec& file) {
    VUVFacturePrintable printable(group, facture);
    CPPrintFormat format;
    Str255 title = {};
    stringToPString(printable.Title(), title);
    CPPrintPreview pages(VUVModuleSupervisor(), printable, format, title);
    pages.MakePreview();
    const std::vector<uint8_t>& pdf = pages.PdfData();
    if (pdf.empty()) return false;
    std::ofstream out(PlatformSpecPath(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    return bool(out.flush());
}
