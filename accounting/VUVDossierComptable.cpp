#include "accounting/VUVDossierComptable.h"

#include "account/VUVDocumentHooks.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVPrint.h"
#include "records/UserCompte.h"
#include "records/VUVCompteDisplaySets.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kBold = 1;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrey{0xCCCC, 0xCCCC, 0xCCCC};
constexpr RGBColor kRule{0xDDDD, 0xDDDD, 0xDDDD};

// Texts of list 650.
enum : short { kPreviewTitleIndex = 1, kCoverTitleIndex = 2, kCoverYearIndex = 3, kFrameYearIndex = 25,
               kFramePageIndex = 26 };

short ArialFont() {
    short font = 0;
    if (!GetFontNumber(CPString("Arial"), &font)) font = 0;
    return font;
}

void Copy(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, size_t(from[0]) + 1); }

void Append(unsigned char* text, const unsigned char* more) {
    const size_t n = std::min<size_t>(more[0], size_t(255 - text[0]));
    std::memcpy(text + 1 + text[0], more + 1, n);
    text[0] = uint8_t(text[0] + n);
}

void Append(unsigned char* text, const char* more) {
    unsigned char p[256] = {0};
    p[0] = uint8_t(std::min<size_t>(std::strlen(more), 255));
    std::memcpy(p + 1, more, p[0]);
    Append(text, p);
}

// "Exercice du ^1 au ^2" of the settings' dates.
void YearText(short list, short index, const VUVDossierComptableInfos& infos, unsigned char* text) {
    CPStrCopy(CPString(list, index), text);
    unsigned char from[256] = {0}, upto[256] = {0};
    CPStrInsertVar(text, 1, CPDateToStr(infos.debutExercice, from));
    CPStrInsertVar(text, 2, CPDateToStr(infos.finExercice, upto));
}

} // namespace

// ---------------------------------------------------------------- pages

VUVPagesDossierComptableDoc::VUVPagesDossierComptableDoc(VUVUserPreferences& group,
                                                         const VUVDossierComptableInfos& infos)
    : mGroup(group), mInfos(infos), mFont(ArialFont()) {}

void VUVPagesDossierComptableDoc::Paginate(Rect, short* across, short* down, bool* acrossFirst) {
    if (across) *across = 1;
    if (down) *down = 1;
    if (acrossFirst) *acrossFirst = true;
}

void VUVPagesDossierComptableDoc::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    PrintPage(env, r, page.GetPageNbr());
}

void VUVPagesDossierComptableDoc::PrintPage(CPGraphicEnv* env, Rect r, short number) { PrintFrame(env, r, number); }

void VUVPagesDossierComptableDoc::Style(CPGraphicEnv* env, short size, bool bold) {
    env->SetTextFont(mFont);
    env->SetTextSize(size);
    env->SetTextFace(bold ? kBold : 0);
}

void VUVPagesDossierComptableDoc::CompanyName(unsigned char* name) {
    VUVUserAddress address;
    mGroup.GetUserAddress(&address);
    if (address.company[0])
        Copy(address.company, name);
    else
        mGroup.GetName(name);
}

void VUVPagesDossierComptableDoc::PrintFrame(CPGraphicEnv* env, const Rect& r, short number) {
    env->SetForeColor(kBlack);
    const short y = short(r.top + 15);
    unsigned char text[256] = {0};
    CompanyName(text);
    Style(env, 10, true);
    env->DrawLeftString(r.left, y, text);
    Style(env, 10, false);
    YearText(kVUVDossierStrings, kFrameYearIndex, mInfos, text);
    env->DrawCenterString(r.left, r.right, y, text);
    unsigned char today[256] = {0};
    env->DrawRightString(r.right, y, CPDateToStr(CPGetDate(), today));
    CPStrCopy(CPString(kVUVDossierStrings, kFramePageIndex), text);
    unsigned char digits[32] = {0};
    CPStrInsertVar(text, 1, MacNumToStr(number, digits, 0, false));
    env->DrawCenterString(r.left, r.right, short(r.bottom - 5), text);
}

void VUVPagesDossierComptableDoc::PrintText(CPGraphicEnv* env, const Rect& r, const unsigned char* text,
                                            short lineHeight) {
    if (lineHeight < 0) lineHeight = short(env->CurrentFontHeight() * 13 / 10);
    short h = 0, v = 0;
    env->GetPenLocation(&h, &v);
    size_t i = 1;
    while (i <= text[0]) {
        // A word ends after the space that follows it.
        size_t end = i;
        while (end <= text[0] && text[end] != ' ') ++end;
        if (end <= text[0]) ++end;
        unsigned char word[256] = {0};
        word[0] = uint8_t(end - i);
        std::memcpy(word + 1, text + i, word[0]);
        const short width = env->GetStringWidth(word);
        if (h + width > r.right) {
            h = r.left;
            v = short(v + lineHeight);
        }
        // Nothing is drawn past the bottom margin: the page keeps what fits.
        if (v > r.bottom) break;
        env->DrawLeftString(h, v, word);
        h = short(h + width);
        i = end;
    }
    env->MoveTo(h, v);
}

void VUVPagesDossierComptableDoc::PrintText(CPGraphicEnv* env, const Rect& r, short index, short lineHeight) {
    unsigned char text[256] = {0};
    CPStrCopy(CPString(kVUVDossierTexts, index), text);
    PrintText(env, r, text, lineHeight);
}

void VUVPagesDossierComptableDoc::PrintTitle(CPGraphicEnv* env, const Rect& r, const unsigned char* title) {
    unsigned char text[256] = {0};
    Copy(title, text);
    Style(env, 20, true);
    env->SetForeColor(kBlack);
    env->DrawCenterString(r.left, r.right, short(r.top + 75), text);
    const short mid = short((r.left + r.right) / 2);
    env->MoveTo(short(mid - 80), short(r.top + 90));
    env->LineTo(short(mid + 80), short(r.top + 90));
}

// ---- letter

void VUVLettreComptableDoc::PrintPage(CPGraphicEnv* env, Rect r, short) {
    env->SetForeColor(kBlack);
    unsigned char text[256] = {0};
    Style(env, 12, true);
    env->DrawLeftString(r.left, short(r.top + 14), CPStrCopy(CPString(kVUVDossierTexts, 1), text));
    Style(env, 12, false);
    for (short k = 2; k <= 6; ++k)
        env->DrawLeftString(r.left, short(r.top + 14 * k), CPStrCopy(CPString(kVUVDossierTexts, k), text));
    unsigned char today[256] = {0};
    CPStrCopy(CPString(kVUVDossierTexts, 7), text);
    CPStrInsertVar(text, 1, CPDateToStr(CPGetDate(), today));
    env->DrawLeftString(short(r.left + 300), short(r.top + 14), text);
    Style(env, 12, true);
    Copy(mInfos.cabinet, text);
    env->DrawLeftString(short(r.left + 300), short(r.top + 120), text);
    Style(env, 12, false);
    Copy(mInfos.comptable, text);
    env->DrawLeftString(short(r.left + 300), short(r.top + 138), text);

    Rect inner{short(r.top + 20), short(r.left + 20), short(r.bottom - 20), short(r.right - 20)};
    env->DrawLeftString(inner.left, 250, CPStrCopy(CPString(kVUVDossierTexts, 8), text));
    env->MoveTo(short(inner.left + 30), 300);
    const auto paragraph = [&](short first, short last) {
        for (short k = first; k <= last; ++k) PrintText(env, inner, k);
    };
    const auto next = [&](short indent, short gap) {
        short h = 0, v = 0;
        env->GetPenLocation(&h, &v);
        env->MoveTo(short(inner.left + indent), short(v + gap));
    };
    paragraph(9, 12);
    next(30, 30);
    paragraph(13, 17);
    if (mInfos.optionModificationsTVA) {
        next(30, 30);
        paragraph(18, 19);
    }
    next(30, 30);
    paragraph(20, 20);
    next(0, 60);
    paragraph(21, 21);
    next(0, 20);
    paragraph(22, 22);
}

// ---- checklist

std::vector<short> VUVPiecesComptablesDoc::EntryPositions() const {
    std::vector<short> out;
    short y = 220;
    for (short k = 25; k <= 28; ++k, y = short(y + 60)) out.push_back(y);
    if (mInfos.optionEmployes) {
        out.push_back(y);
        y = short(y + 60);
    }
    for (short k = 30; k <= 33; ++k, y = short(y + 60)) out.push_back(y);
    return out;
}

void VUVPiecesComptablesDoc::PrintItem(CPGraphicEnv* env, short h, short v, short index) {
    Style(env, 12, false);
    env->SetForeColor(kBlack);
    env->FrameRect(Rect{short(v - 10), h, v, short(h + 10)});
    // The shadow along the bottom and right edges.
    env->MoveTo(short(h + 1), short(v + 1));
    env->LineTo(short(h + 11), short(v + 1));
    env->LineTo(short(h + 11), short(v - 9));
    unsigned char text[256] = {0};
    CPStrCopy(CPString(kVUVDossierTexts, index), text);
    // A carriage return puts the rest on a second line.
    const unsigned char* cr = static_cast<const unsigned char*>(std::memchr(text + 1, 13, text[0]));
    if (!cr) {
        env->DrawLeftString(short(h + 18), short(v + 2), text);
        return;
    }
    unsigned char first[256] = {0}, second[256] = {0};
    first[0] = uint8_t(cr - (text + 1));
    std::memcpy(first + 1, text + 1, first[0]);
    second[0] = uint8_t(text[0] - first[0] - 1);
    std::memcpy(second + 1, cr + 1, second[0]);
    env->DrawLeftString(short(h + 18), short(v + 2), first);
    env->DrawLeftString(short(h + 18), short(v + 17), second);
}

void VUVPiecesComptablesDoc::PrintPage(CPGraphicEnv* env, Rect r, short number) {
    PrintFrame(env, r, number);
    unsigned char text[256] = {0};
    PrintTitle(env, r, CPStrCopy(CPString(kVUVDossierTexts, 23), text));
    Style(env, 12, false);
    env->DrawLeftString(50, 160, CPStrCopy(CPString(kVUVDossierTexts, 24), text));
    const std::vector<short> ys = EntryPositions();
    std::vector<short> indexes = {25, 26, 27, 28};
    if (mInfos.optionEmployes) indexes.push_back(29);
    for (short k : {30, 31, 32, 33}) indexes.push_back(k);
    for (size_t i = 0; i < ys.size(); ++i) PrintItem(env, 50, ys[i], indexes[i]);
}

// ---- forms

VUVFormDossierComptableDoc::VUVFormDossierComptableDoc(VUVUserPreferences& group,
                                                       const VUVDossierComptableInfos& infos, Layout layout,
                                                       short first)
    : VUVPagesDossierComptableDoc(group, infos), mLayout(layout), mFirst(first) {}

void VUVFormDossierComptableDoc::GetTitle(unsigned char* title) { CPStrCopy(CPString(kVUVDossierTexts, mFirst), title); }

void VUVFormDossierComptableDoc::PrintPage(CPGraphicEnv* env, Rect r, short number) {
    PrintFrame(env, r, number);
    unsigned char text[256] = {0};
    GetTitle(text);
    PrintTitle(env, r, text);
    // The VAT forms share one introduction and labels after the titles.
    const short intro = mLayout == Layout::kTVA ? 71 : short(mFirst + 1);
    Style(env, 12, false);
    env->MoveTo(r.left, 160);
    PrintText(env, r, intro);

    const bool factures = mLayout == Layout::kFactures, salaries = mLayout == Layout::kSalaries;
    const short step = factures || salaries ? 60 : 40;
    const short limit = short(factures || salaries ? r.bottom - 60 : mLayout == Layout::kTVA ? r.bottom - 80
                                                                                            : r.bottom - 40);
    const short label = short(intro + 1);
    const auto rule = [&](short y, short from, short to) {
        env->MoveTo(from, y);
        env->LineTo(to, y);
    };
    short y = 220;
    for (short row = 1; y < limit; ++row, y = short(y + step)) {
        env->SetForeColor(kRule);
        if (factures || salaries) {
            if (factures) {
                rule(y, 20, 90);
                rule(y, 100, 180);
                rule(y, 190, 270);
                rule(y, 280, r.right);
            } else {
                rule(y, 20, 90);
                rule(y, 100, short(r.right - 110));
                rule(y, short(r.right - 100), r.right);
            }
            rule(short(y + 25), 20, r.right);
        } else {
            rule(y, 0, 90);
            rule(y, 100, short(r.right - 110));
            rule(y, short(r.right - 100), r.right);
        }
        env->SetForeColor(row == 1 ? kGrey : kBlack);
        // The grey first row shows the labels; the brace of each entry starts below it.
        if ((factures || salaries) && row != 1) {
            Style(env, 40, false);
            env->DrawLeftString(r.left, short(y + 20), CPStrCopy(CPString("{"), text));
        }
        if (row != 1) continue;
        Style(env, 12, true);
        const auto at = [&](short index, short x, short yy) {
            env->DrawLeftString(x, yy, CPStrCopy(CPString(kVUVDossierTexts, index), text));
        };
        if (factures) {
            at(label, 20, y);
            at(short(label + 1), 100, y);
            at(short(label + 2), 190, y);
            at(short(label + 3), 280, y);
            at(short(label + 4), 20, short(y + 25));
        } else if (salaries) {
            at(label, 20, y);
            at(short(label + 1), 100, y);
            at(short(label + 2), short(r.right - 100), y);
            at(short(label + 3), 20, short(y + 25));
        } else {
            at(label, 0, y);
            at(short(label + 1), 100, y);
            at(short(label + 2), short(r.right - 100), y);
        }
    }
    if (mLayout == Layout::kTVA) {
        Style(env, 12, true);
        env->SetForeColor(kBlack);
        env->DrawRightString(short(r.right - 110), y, CPStrCopy(CPString(kVUVDossierTexts, 75), text));
        env->SetForeColor(kRule);
        rule(y, short(r.right - 100), r.right);
    }
    env->SetForeColor(kBlack);
}

VUVModificationsTVADoc::VUVModificationsTVADoc(VUVUserPreferences& g, const VUVDossierComptableInfos& i,
                                               const unsigned char* title)
    : VUVFormDossierComptableDoc(g, i, Layout::kTVA, 71) {
    Copy(title, mTitle);
}

void VUVModificationsTVADoc::GetTitle(unsigned char* title) { Copy(mTitle, title); }

// ---------------------------------------------------------------- document

VUVDossierComptable::VUVDossierComptable(VUVUserPreferences& group, const VUVDossierComptableInfos& infos)
    : mGroup(group), mInfos(infos), mFont(ArialFont()) {
    mDocs.push_back(std::make_unique<VUVLettreComptableDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVPiecesComptablesDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVFacturesPerteDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVFacturesAEtablirDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVFacturesARecevoirDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVEncoursSalariesDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVAchatsImmobilisesDoc>(group, infos));
    mDocs.push_back(std::make_unique<VUVCessionsMaterielDoc>(group, infos));
    for (short k = 76; k <= 79; ++k) {
        unsigned char title[256] = {0};
        CPStrCopy(CPString(kVUVDossierTexts, k), title);
        mDocs.push_back(std::make_unique<VUVModificationsTVADoc>(group, infos, title));
    }
    mCounts.assign(mDocs.size(), 0);
}

VUVDossierComptable::~VUVDossierComptable() = default;

std::vector<std::pair<VUVDossierComptable::Entry, short>> VUVDossierComptable::Enabled() const {
    std::vector<std::pair<Entry, short>> out;
    if (mInfos.optionLetter) out.push_back({{mDocs[0].get(), 0}, 1});
    if (mInfos.optionListePieces) {
        short n = 0;
        for (size_t k = 1; k <= 7; ++k) {
            // The employees' form only with its option.
            if (k == 5 && !mInfos.optionEmployes) continue;
            out.push_back({{mDocs[k].get(), 1}, ++n});
        }
    }
    if (mInfos.optionModificationsTVA)
        for (size_t k = 8; k < 12; ++k) out.push_back({{mDocs[k].get(), 2}, short(k - 7)});
    return out;
}

short VUVDossierComptable::GetNbOfPages() const { return short(1 + Enabled().size()); }

void VUVDossierComptable::Paginate(Rect, short* across, short* down, bool* acrossFirst) {
    std::fill(mCounts.begin(), mCounts.end(), short(0));
    for (const auto& [entry, number] : Enabled()) {
        for (size_t k = 0; k < mDocs.size(); ++k)
            if (mDocs[k].get() == entry.doc) mCounts[k] = 1;
    }
    if (across) *across = GetNbOfPages();
    if (down) *down = 1;
    if (acrossFirst) *acrossFirst = true;
}

void VUVDossierComptable::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    const short p = page.GetPageNbr();
    if (p <= 1) {
        PrintFirstPage(env, r);
        return;
    }
    const auto enabled = Enabled();
    if (size_t(p - 2) >= enabled.size()) return;
    const auto& [entry, number] = enabled[size_t(p - 2)];
    entry.doc->PrintPage(env, r, number);
}

void VUVDossierComptable::PrintFirstPage(CPGraphicEnv* env, Rect r) {
    VUVUserAddress address;
    mGroup.GetUserAddress(&address);
    const auto style = [&](short size, bool bold) {
        env->SetTextFont(mFont);
        env->SetTextSize(size);
        env->SetTextFace(bold ? kBold : 0);
    };
    env->SetForeColor(kBlack);
    const short mid = short((r.top + r.bottom) / 2);
    unsigned char text[256] = {0};
    if (address.company[0])
        Copy(address.company, text);
    else
        mGroup.GetName(text);
    style(30, true);
    env->DrawCenterString(r.left, r.right, short(mid - 40), text);
    style(20, true);
    env->DrawCenterString(r.left, r.right, mid, CPStrCopy(CPString(kVUVDossierStrings, kCoverTitleIndex), text));
    style(16, false);
    YearText(kVUVDossierStrings, kCoverYearIndex, mInfos, text);
    env->DrawCenterString(r.left, r.right, short(mid + 35), text);

    // The identity, drawn upwards from the bottom left; empty lines left out.
    style(10, false);
    short y = short(r.bottom - 5);
    const auto line = [&](const unsigned char* value) {
        if (value[0] == 0) return;
        unsigned char copy[256] = {0};
        Copy(value, copy);
        env->DrawLeftString(r.left, y, copy);
        y = short(y - 12);
    };
    const auto labelled = [&](const char* label, const unsigned char* value) {
        if (value[0] == 0) return;
        unsigned char t[256] = {0};
        Append(t, label);
        Append(t, value);
        line(t);
    };
    labelled("Email : ", address.email);
    labelled("Fax : ", address.fax);
    labelled("Tel : ", address.phone);
    const auto joined = [&](const unsigned char* a, const unsigned char* b) {
        unsigned char t[256] = {0};
        Append(t, a);
        if (a[0]) Append(t, " ");
        Append(t, b);
        line(t);
    };
    if (address.cp[0] || address.town[0]) joined(address.cp, address.town);
    line(address.address2);
    line(address.address1);
    if (address.firstName[0] || address.lastName[0]) joined(address.firstName, address.lastName);
    style(10, true);
    line(address.company);

    // The firm and the accountant, bottom right.
    style(10, false);
    y = short(r.bottom - 5);
    if (mInfos.comptable[0]) {
        Copy(mInfos.comptable, text);
        env->DrawRightString(r.right, y, text);
        y = short(y - 12);
    }
    style(10, true);
    if (mInfos.cabinet[0]) {
        Copy(mInfos.cabinet, text);
        env->DrawRightString(r.right, y, text);
    }
}

// ---------------------------------------------------------------- command

namespace {

// The document and the settings it reads, living as long as the preview.
struct DossierHolder {
    explicit DossierHolder(VUVUserPreferences& group) {
        Read(group, fInfos);
        fDossier = std::make_unique<VUVDossierComptable>(group, fInfos);
    }
    // The group's saved settings; with no year set yet, the current calendar year.
    static void Read(VUVUserPreferences& group, VUVDossierComptableInfos& infos) {
        group.GetPrefs(&infos);
        if (infos.debutExercice == 0 || infos.finExercice == 0 || infos.finExercice < infos.debutExercice) {
            const int16_t year = CPGetCurrentYear();
            infos.debutExercice = CPGetDate(1, 1, uint16_t(year));
            infos.finExercice = CPGetDate(31, 12, uint16_t(year));
        }
    }
    VUVDossierComptableInfos fInfos;
    std::unique_ptr<VUVDossierComptable> fDossier;
};

CPPlateformWindowOwnerSupervisor& DossierSupervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

class DossierPreview : private DossierHolder, public VUVPrintPreview {
public:
    DossierPreview(VUVUserPreferences& group, VUVWindowPosSet& positions)
        : DossierHolder(group), VUVPrintPreview(DossierSupervisor(), group, fDossier.get(), CPPrintFormat(),
                                                CPString(kVUVDossierStrings, kPreviewTitleIndex), positions) {}
};

enum : short {
    kDossierDialogId = 1213,
    kDossierDebut = 4,
    kDossierFin = 6,
    kDossierCabinet = 8,
    kDossierComptable = 10,
    kDossierLetter = 11,
    kDossierPieces = 12,
    kDossierTVA = 13,
    kDossierEmployes = 14,
};

// The settings asked before the preview: the year, the firm, the accountant and the
// parts. A missing date, or a year ending before it starts, is refused.
class DossierDlg : public CPDialog {
public:
    explicit DossierDlg(const VUVDossierComptableInfos& infos) : CPDialog(kDossierDialogId, CPUpdateFilter) {
        if (!GetDialog()) return;
        mDebut = std::make_unique<CPDialogDateTextItem>(this, kDossierDebut, infos.debutExercice, true, true);
        mFin = std::make_unique<CPDialogDateTextItem>(this, kDossierFin, infos.finExercice, true, false);
        mCabinet = std::make_unique<CPDialogTextItem>(this, kDossierCabinet, infos.cabinet, false, false,
                                                      short(sizeof infos.cabinet - 1));
        mComptable = std::make_unique<CPDialogTextItem>(this, kDossierComptable, infos.comptable, false, false,
                                                        short(sizeof infos.comptable - 1));
        mLetter = std::make_unique<CPDialogCheckBox>(this, kDossierLetter, infos.optionLetter != 0);
        mPieces = std::make_unique<CPDialogCheckBox>(this, kDossierPieces, infos.optionListePieces != 0);
        mTVA = std::make_unique<CPDialogCheckBox>(this, kDossierTVA, infos.optionModificationsTVA != 0);
        mEmployes = std::make_unique<CPDialogCheckBox>(this, kDossierEmployes, infos.optionEmployes != 0);
    }

    bool Store(VUVDossierComptableInfos& infos) {
        if (!IsValidDialog()) return false;
        const CPDate debut = CPDate(mDebut->GetDate()), fin = CPDate(mFin->GetDate());
        if (debut == 0 || fin == 0 || fin < debut) {
            CPBeep();
            return false;
        }
        infos.debutExercice = debut;
        infos.finExercice = fin;
        unsigned char text[256] = {0};
        mCabinet->GetText(text);
        CPStrCopy(text, infos.cabinet, short(sizeof infos.cabinet - 1));
        mComptable->GetText(text);
        CPStrCopy(text, infos.comptable, short(sizeof infos.comptable - 1));
        infos.optionLetter = mLetter->GetValue();
        infos.optionListePieces = mPieces->GetValue();
        infos.optionModificationsTVA = mTVA->GetValue();
        infos.optionEmployes = mEmployes->GetValue();
        return true;
    }

    bool Edit(VUVDossierComptableInfos& infos) {
        return VUVRunEntryDialog(
            *this, mOwnPlace, [&] { return Store(infos); },
            [&](short item) { return VUVDefaultAction(*this, item); });
    }

private:
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogDateTextItem> mDebut, mFin;
    std::unique_ptr<CPDialogTextItem> mCabinet, mComptable;
    std::unique_ptr<CPDialogCheckBox> mLetter, mPieces, mTVA, mEmployes;
};

VUVModule* OpenDossier(VUVUserPreferences& group) {
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    if (!positions) return nullptr;
    VUVDossierComptableInfos infos;
    DossierHolder::Read(group, infos);
    {
        DossierDlg dialog(infos);
        if (!dialog.Edit(infos)) return nullptr;
    }
    group.SetPrefs(infos);
    auto* preview = new DossierPreview(group, *positions);
    preview->IPrintPreview(nullptr, nullptr, true);
    return nullptr;
}

} // namespace

void VUVInstallDossierComptable() { gDocumentHooks.userModules[kVUVDossierComptableCommand] = &OpenDossier; }
