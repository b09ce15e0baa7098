// The editor of one security: its name and codes, where the portfolio stood when it was
// started, its current quotes and up to eight splits, one row each. The rows grow and
// shrink as dates are typed and cleared, so that one empty row always ends the list
// while there is room.
#pragma once

#include "register/VUVEntryDialogs.h"
#include "records/Titre.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogDateTextItem;
class CPDialogMinMaxLongTextItem;
class CPDialogNumTextItem;
class CPDialogTextItem;

enum : short {
    kVUVTitreDialogId = 1018,
    kTitreName = 4,
    kTitreISIN = 6,
    kTitreSICOVAM = 8,
    kTitreQuantity = 11,
    kTitrePAMP = 13,
    kTitreSolde = 15,
    kTitreAchat = 18,
    kTitreVente = 20,
    // Row r (from 1) holds items kTitreFirstRow + kTitreRowItems * (r - 1) onwards:
    // date, from, a label, to, a label and the separator shown while a row follows.
    kTitreFirstRow = 23,
    kTitreRowItems = 6,
    // The title's date of the last change: list 444, items 15 and 16 around it.
    kTitreTitleStrings = 444,
    kTitreTitleBeforeIndex = 15,
    kTitreTitleAfterIndex = 16,
};

class VUVTitreDialog : public CPDialog {
public:
    // fromPortfolio: opened from a securities module, which starts on the selling quote
    // rather than on the name.
    VUVTitreDialog(const unsigned char* name, const Titre& titre, bool fromPortfolio);
    ~VUVTitreDialog() override;

    // Runs until OK with valid items (true, name and record written) or Cancel.
    bool Edit(unsigned char* name, Titre& titre);
    // OK pressed: false (the alert shown) while an item is invalid.
    bool Store(unsigned char* name, Titre& titre);
    // Before each wait: one empty row ends the list while fewer than eight are shown.
    void UpdateRows();
    // The balance field entered: an empty balance becomes quantity times price.
    void ProposeSolde();

    short GetRowCount() const { return mRows; }
    static short RowItem(short row, short offset) { return short(kTitreFirstRow + kTitreRowItems * (row - 1) + offset); }
    CPDialogTextItem& Name() { return *mName; }
    CPDialogNumTextItem& Number(short item);
    CPDialogDateTextItem& Date(short row) { return *mDates[row - 1]; }
    CPDialogMinMaxLongTextItem& From(short row) { return *mFrom[row - 1]; }
    CPDialogMinMaxLongTextItem& To(short row) { return *mTo[row - 1]; }

private:
    void SetRowCount(short rows);
    bool RowHasDate(short row);

    std::unique_ptr<CPDialogTextItem> mName, mISIN, mSICOVAM;
    std::unique_ptr<CPDialogNumTextItem> mQuantity, mPAMP, mSolde, mAchat, mVente;
    std::unique_ptr<CPDialogDateTextItem> mDates[Titre::kMaxSplits];
    std::unique_ptr<CPDialogMinMaxLongTextItem> mFrom[Titre::kMaxSplits], mTo[Titre::kMaxSplits];
    short mRows = Titre::kMaxSplits; // as the resource lays them out
    short mRowHeight = 0;
    Point mOwnPlace{-1, -1};
};
