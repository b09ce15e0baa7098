#include "register/VUVTitreDialog.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr short kRowFrom = 1, kRowTo = 3, kRowSeparator = 5;
constexpr short kNameLength = 255, kISINLength = 12, kSICOVAMLength = 10;
constexpr long kMinRatio = 1, kMaxRatio = 1000;

struct NumberSettings {
    short decimals = 2;
    short quantityDecimals = 4;
    bool thousands = false;
};

// The group's settings, or plain ones when no group is open.
NumberSettings Settings() {
    NumberSettings s;
    if (VUVUserServices* services = VUVGetUserServices()) {
        s.decimals = services->GetDecimals();
        s.thousands = services->GetThousands();
    }
    if (VUVUserPreferences* group = VUVGetUserPreferences()) s.quantityDecimals = group->GetTitresQtyDecimals();
    return s;
}

// A length-prefixed text cut to what the record's field holds.
void CopyCut(const unsigned char* from, unsigned char* to, short maxLength) {
    const uint8_t length = uint8_t(std::min<int>(from[0], maxLength));
    to[0] = length;
    std::memcpy(to + 1, from + 1, length);
}

// A record's field read as a length-prefixed text of at most maxLength characters,
// whatever its length byte says.
void FieldText(const unsigned char* field, short maxLength, unsigned char* out) { CopyCut(field, out, maxLength); }

} // namespace

VUVTitreDialog::VUVTitreDialog(const unsigned char* name, const Titre& titre, bool fromPortfolio)
    : CPDialog(kVUVTitreDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    const NumberSettings s = Settings();
    unsigned char text[256];
    mName = std::make_unique<CPDialogTextItem>(this, kTitreName, name, !fromPortfolio, true, kNameLength);
    FieldText(titre.codeISIN, kISINLength, text);
    mISIN = std::make_unique<CPDialogTextItem>(this, kTitreISIN, text, false, kISINLength);
    FieldText(titre.codeSICOVAM, kSICOVAMLength, text);
    mSICOVAM = std::make_unique<CPDialogTextItem>(this, kTitreSICOVAM, text, false, kSICOVAMLength);
    mQuantity = std::make_unique<CPDialogNumTextItem>(this, kTitreQuantity, double(titre.initialQuantity),
                                                      s.quantityDecimals, s.thousands, false);
    mPAMP = std::make_unique<CPDialogNumTextItem>(this, kTitrePAMP, double(titre.initialPAMP), s.decimals, s.thousands, false);
    mSolde =
        std::make_unique<CPDialogNumTextItem>(this, kTitreSolde, double(titre.initialSolde), s.decimals, s.thousands, false);
    // A quote not known yet is 0: a new security can be kept before its first quote.
    mAchat = std::make_unique<CPDialogPosOrNullNumTextItem>(this, kTitreAchat, double(titre.coursAchat), s.decimals,
                                                            s.thousands, false);
    mVente = std::make_unique<CPDialogPosOrNullNumTextItem>(this, kTitreVente, double(titre.coursVente), s.decimals,
                                                            s.thousands, fromPortfolio);
    // A damaged count shows what the record can hold.
    const short splits = short(std::clamp<int>(titre.nbOfSplits, 0, Titre::kMaxSplits));
    for (short row = 1; row <= Titre::kMaxSplits; ++row) {
        const bool recorded = row <= splits;
        const TitreSplit& split = titre.splits[row - 1];
        mDates[row - 1] = std::make_unique<CPDialogDateTextItem>(this, RowItem(row, 0),
                                                                 recorded ? uint32_t(split.date) : 0u, false, false);
        mFrom[row - 1] = std::make_unique<CPDialogMinMaxLongTextItem>(
            this, RowItem(row, kRowFrom), recorded ? long(split.from) : 1L, kMinRatio, kMaxRatio, false);
        mTo[row - 1] = std::make_unique<CPDialogMinMaxLongTextItem>(this, RowItem(row, kRowTo),
                                                                  recorded ? long(split.to) : 1L, kMinRatio, kMaxRatio, false);
    }
    short dh = 0;
    GetItemsDeltaPos(RowItem(1, 0), RowItem(2, 0), &dh, &mRowHeight);
    SetRowCount(short(std::min<int>(splits + 1, Titre::kMaxSplits)));
    if (titre.dateMAJ != 0) {
        unsigned char title[256], date[256];
        GetTitle(title);
        CPStrConcat(title, CPString(kTitreTitleStrings, kTitreTitleBeforeIndex));
        CPStrConcat(title, CPDateToStr(titre.dateMAJ, date));
        CPStrConcat(title, CPString(kTitreTitleStrings, kTitreTitleAfterIndex));
        SetTitle(title);
    }
    SetFocusItem(fromPortfolio ? short(kTitreVente) : short(kTitreName));
}

VUVTitreDialog::~VUVTitreDialog() = default;

CPDialogNumTextItem& VUVTitreDialog::Number(short item) {
    switch (item) {
    case kTitreQuantity: return *mQuantity;
    case kTitrePAMP: return *mPAMP;
    case kTitreSolde: return *mSolde;
    case kTitreAchat: return *mAchat;
    default: return *mVente;
    }
}

// Rows above the count are hidden, the dialog and its buttons follow the last row
// shown, and a row's separator shows only while another row follows it.
void VUVTitreDialog::SetRowCount(short rows) {
    rows = short(std::clamp<int>(rows, 1, Titre::kMaxSplits));
    const short delta = short(rows - mRows);
    for (short row = 1; row <= Titre::kMaxSplits; ++row) {
        const bool shown = row <= rows;
        ShowHideItems(RowItem(row, 0), RowItem(row, kRowSeparator - 1), shown);
        ShowHideItem(RowItem(row, kRowSeparator), shown && row < rows);
    }
    if (delta != 0) {
        const short dv = short(delta * mRowHeight);
        Resize(0, dv);
        MoveItem(1, 0, dv);
        MoveItem(2, 0, dv);
    }
    mRows = rows;
}

bool VUVTitreDialog::RowHasDate(short row) {
    unsigned char text[256];
    mDates[row - 1]->GetText(text);
    for (short i = 1; i <= text[0]; ++i)
        if (text[i] != ' ') return true;
    return false;
}

void VUVTitreDialog::UpdateRows() {
    const bool lastHasDate = RowHasDate(mRows);
    if (lastHasDate && mRows < Titre::kMaxSplits) {
        SetRowCount(short(mRows + 1));
    } else if (!lastHasDate && mRows > 1 && !RowHasDate(short(mRows - 1))) {
        SetRowCount(short(mRows - 1));
    }
}

void VUVTitreDialog::ProposeSolde() {
    if (std::fabs(mSolde->GetNum()) > 0.0001) return;
    mSolde->SetNum(mQuantity->GetNum() * mPAMP->GetNum());
    mSolde->SelectAllText();
}

bool VUVTitreDialog::Store(unsigned char* name, Titre& titre) {
    // Rows not shown take values that pass and are not kept.
    static const unsigned char kOne[] = {1, '1'};
    for (short row = short(mRows + 1); row <= Titre::kMaxSplits; ++row) {
        mDates[row - 1]->SetDate(0);
        mFrom[row - 1]->SetText(kOne);
        mTo[row - 1]->SetText(kOne);
    }
    if (!IsValidDialog()) return false;
    unsigned char text[256];
    mName->GetText(text);
    CopyCut(text, name, kNameLength);
    mISIN->GetText(text);
    CopyCut(text, titre.codeISIN, kISINLength);
    mSICOVAM->GetText(text);
    CopyCut(text, titre.codeSICOVAM, kSICOVAMLength);
    titre.initialQuantity = mQuantity->GetNum();
    titre.initialPAMP = mPAMP->GetNum();
    titre.initialSolde = mSolde->GetNum();
    titre.coursAchat = mAchat->GetNum();
    titre.coursVente = mVente->GetNum();
    titre.dateMAJ = CPGetDate();
    std::vector<TitreSplit> splits;
    for (short row = 1; row <= mRows; ++row) {
        const uint32_t date = uint32_t(mDates[row - 1]->GetDate());
        if (date == 0) continue;
        TitreSplit split;
        split.date = date;
        split.from = int16_t(mFrom[row - 1]->GetLong());
        split.to = int16_t(mTo[row - 1]->GetLong());
        splits.push_back(split);
    }
    std::stable_sort(splits.begin(), splits.end(),
                     [](const TitreSplit& a, const TitreSplit& b) { return CPCompareDates(a.date, b.date) < 0; });
    for (int i = 0; i < Titre::kMaxSplits; ++i) titre.splits[i] = i < int(splits.size()) ? splits[size_t(i)] : TitreSplit{};
    titre.nbOfSplits = int16_t(splits.size());
    return true;
}

bool VUVTitreDialog::Edit(unsigned char* name, Titre& titre) {
    if (!GetDialog()) return false;
    CPStackDialogPos place(this, VUVEntryDialogPlace(mOwnPlace));
    Show();
    short previous = 0;
    for (;;) {
        UpdateRows();
        const short before = GetFocusItem();
        const short item = WaitForAction();
        if (item == -1 && !PlatformGetBackend()) return false;
        // The balance entered, by a click or from the keyboard; typing on in it proposes
        // nothing more.
        const short after = GetFocusItem();
        const bool soldeEntered = item == kTitreSolde || (before != kTitreSolde && after == kTitreSolde);
        if (soldeEntered && previous != kTitreSolde) ProposeSolde();
        if (soldeEntered)
            previous = kTitreSolde;
        else if (item > 0)
            previous = item;
        else if (after != before)
            previous = after;
        if (item == GetDefaultItem() && item > 0) {
            if (Store(name, titre)) return true;
            continue;
        }
        if (item > 0 && item == GetCancelItem()) return false;
        if (VUVDefaultAction(*this, item)) return false;
    }
}

bool VUVCompteTitreDialog(VUVCompteServices*, unsigned char* name, Titre& record, bool flag) {
    VUVTitreDialog dialog(name, record, flag);
    return dialog.Edit(name, record);
}
