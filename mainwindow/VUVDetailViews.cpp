#include "mainwindow/VUVDetailViews.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/Operation.h"

#include <algorithm>

VUVDetailListView::VUVDetailListView(VUVDetail& detail, CPWindow* window, CPPane* parent)
    : CPListHeader(), CPListWithHeaderView(window, parent, 1, 0, 0, -1, -1, 2 | 16, this), mDetail(detail) {
    VUVDetailFilter* filter = detail.GetFilter();
    const bool comptes = filter && filter->GetShowComptes();
    const bool solde = filter && filter->GetShowSolde();
    AddColumn(kDateColumn, true, 80, 40, 200, CPString(kVUVDetailStrings, 1), 0);
    if (comptes) AddColumn(kCompteColumn, true, 120, 40, 400, CPString(kVUVDetailStrings, 2), 0);
    AddColumn(kLibelleColumn, true, 240, 60, 16000, CPString(kVUVDetailStrings, 3), 0);
    AddColumn(kMontantColumn, true, 100, 40, 300, CPString(kVUVDetailStrings, 4), 0);
    if (solde) AddColumn(kSoldeColumn, true, 100, 40, 300, CPString(kVUVDetailStrings, 5), 0);
    SetLinesListing(true);
}

void VUVDetailListView::Reload() {
    mSoldes.clear();
    SetNbOfLines(short(std::min<int32_t>(mDetail.GetNbOfItems(), 32767)));
    Refresh();
}

void VUVDetailListView::GetLineString(short line, short columnId, unsigned char* text) {
    text[0] = 0;
    DetailItem item;
    if (!mDetail.GetDetailItem(line, &item)) return;
    switch (columnId) {
    case kDateColumn:
        if (item.date) CPDateToStr(item.date, text);
        break;
    case kCompteColumn:
        if (item.compte) item.compte->GetName(text);
        break;
    case kLibelleColumn: Libelle(item, text); break;
    case kMontantColumn: MacNumToStr(mDetail.GetDisplayMontant(item), text, 2, true); break;
    case kSoldeColumn: MacNumToStr(Solde(line), text, 2, true); break;
    default: break;
    }
}

void VUVDetailListView::Libelle(const DetailItem& item, unsigned char* text) {
    if (!item.compte || !item.operation) return;
    Operation op;
    item.compte->GetOperation(item.operation, &op);
    if (item.type == kDetailSousOperation || item.type == kDetailSousOperationTva) {
        SousOperation line;
        item.compte->GetSousOperation(item.sousOperation, &line);
        CPStrCopy(line.libelle, text);
    } else {
        CPStrCopy(op.libelle, text);
    }
}

double VUVDetailListView::Solde(short line) {
    const auto wanted = size_t(line);
    double sum = mSoldes.empty() ? 0 : mSoldes.back();
    for (size_t i = mSoldes.size() + 1; i <= wanted; ++i) {
        DetailItem item;
        mDetail.GetDetailItem(int32_t(i), &item);
        sum += mDetail.GetDisplayMontant(item);
        mSoldes.push_back(sum);
    }
    return wanted >= 1 && wanted <= mSoldes.size() ? mSoldes[wanted - 1] : 0;
}
