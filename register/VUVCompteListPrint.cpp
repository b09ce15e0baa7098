// The register on paper: the page layout, the list pages cut where the page is full
// or where a sort key changes, the balances page, and the line view drawing one
// page's lines.
#include "register/VUVCompteListPrint.h"

#include "account/VUVCompte.h"
#include "mainwindow/VUVPrint.h"
#include "records/SortComparators.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListPlacard.h"
#include "register/VUVCompteListPrintDialog.h"
#include "register/VUVCompteListView.h"

#include <algorithm>
#include <climits>

namespace {

// The keys a page may break on.
bool IsBreakKey(Classement key) {
    switch (key) {
    case kClassementCategorie:
    case kClassementMode:
    case kClassementMois:
    case kClassementTauxTVA:
    case kClassementTiers:
    case kClassementAffaire:
    case kClassementAffectation: return true;
    default: return false;
    }
}

void TakeBreakValues(const Operation& op, ListPageInfos& values) {
    values.categorie = op.categorie;
    values.affectation = op.affectation;
    values.tiers = op.tiers;
    values.affaire = op.affaire;
    values.tva = op.tva;
    values.mode = op.mode;
    values.mois = op.mois;
}

// Whether the operation keeps the key's value of the page (the month compares the
// month alone).
bool SameValue(Classement key, const Operation& op, const ListPageInfos& values) {
    switch (key) {
    case kClassementCategorie: return op.categorie == values.categorie;
    case kClassementMode: return op.mode == values.mode;
    case kClassementMois: return op.mois == values.mois;
    case kClassementTauxTVA: return op.tva == values.tva;
    case kClassementTiers: return op.tiers == values.tiers;
    case kClassementAffaire: return op.affaire == values.affaire;
    case kClassementAffectation: return op.affectation == values.affectation;
    default: return true;
    }
}

// 110 % of a height, computed in floating point and truncated.
short Enlarged(short height) { return short(double(height) * 110 / 100); }

} // namespace

// ---------------------------------------------------------------- layout and pages

void VUVCompteList::UpdatePrintInfos(Rect pageRect, ListPrintInfos* infos) {
    VUVGetDefaultHeaderRect(pageRect, &infos->headerRect);
    VUVGetDefaultFooterRect(pageRect, &infos->footerRect);
    // Without a line view the lines are as high as its text makes them.
    const short lineHeight = mListView ? mListView->GetLineHeight() : short(mTextSize + 5);
    const short headerHeight = mListView ? mListView->GetHeaderHeight() : short(lineHeight + 2);
    const short soldesHeight = mSoldesView ? mSoldesView->GetHeight() : short(0);
    const short totauxHeight = mTotauxView ? mTotauxView->GetHeight() : short(0);
    const short header = infos->headerRect.bottom, footer = infos->footerRect.top;
    infos->soldesTop = short(header + 10);
    infos->soldesBottom = short(infos->soldesTop + 5 * soldesHeight);
    infos->columnsTop = short(header + 5);
    infos->columnsBottom = short(infos->columnsTop + Enlarged(headerHeight));
    infos->lineHeight = std::max<short>(Enlarged(lineHeight), 5);
    infos->totauxBottom = short(footer - 5);
    infos->totauxTop = short(infos->totauxBottom - (mPrefs.showTotaux ? totauxHeight : 0));
    infos->linesTop = short(infos->columnsBottom - 1);
    infos->linesBottom = short(infos->totauxTop + 1);
    infos->linesPerPage = short((infos->linesBottom - infos->linesTop - headerHeight) / infos->lineHeight);
}

void VUVCompteList::Paginate(Rect pageRect, short* firstPage, short* lastPage, bool* flag) {
    ListPrintInfos infos;
    UpdatePrintInfos(pageRect, &infos);
    mPageInfos.clear();
    const uint32_t count = GetNumLines();
    // The operation a line stands for: its own, or a group header's first.
    const auto lineOperation = [this](uint32_t line, ListDataType* type) -> const Operation* {
        ListDataItem item;
        if (!GetListItem(line, &item)) return nullptr;
        *type = item.type;
        if (item.type != kVUVListOperationItem && item.type != kVUVListGroupItem) return nullptr;
        return PeekLineOperation(OpRefnum(item.data.refs[0]));
    };
    ListDataType type = 0;
    const Operation* first = count > 0 ? lineOperation(1, &type) : nullptr;
    if (first) {
        ListPageInfos values;
        TakeBreakValues(*first, values);
        ExtMontantSet running;
        TvaMontant runningTva;
        // A page too small for one line still prints one line a page, so nothing is lost.
        const uint32_t perPage = uint32_t(std::max<short>(infos.linesPerPage, 1));
        short nextKind = kListPageContinues;
        uint32_t line = 1;
        while (line <= count && mPageInfos.size() < size_t(SHRT_MAX - 1)) {
            ListPageInfos page = values;
            page.firstLine = line;
            page.lineHeight = infos.lineHeight;
            page.breakKind = nextKind;
            page.broughtForward = MontantSet(running.Prevu(), running.Engage(), running.Pointe());
            nextKind = kListPageContinues;
            for (uint32_t taken = 0; taken < perPage && line <= count; ++taken, ++line) {
                const Operation* op = lineOperation(line, &type);
                if (!op) continue;
                short kind = kListPageContinues;
                if (mPrefs.rupture1 && IsBreakKey(mPrefs.classement1) && !SameValue(mPrefs.classement1, *op, values))
                    kind = kListPageBreak1;
                else if (mPrefs.rupture2 && IsBreakKey(mPrefs.classement2) &&
                         !SameValue(mPrefs.classement2, *op, values))
                    kind = kListPageBreak2;
                if (kind != kListPageContinues) {
                    TakeBreakValues(*op, values);
                    if (taken > 0) {
                        nextKind = kind;
                        break;
                    }
                    // The page filled up just before the change: this page is the one
                    // the new value starts, rather than an empty page before it.
                    const short lineHeight = page.lineHeight;
                    const MontantSet brought = page.broughtForward;
                    page = values;
                    page.firstLine = line;
                    page.lineHeight = lineHeight;
                    page.broughtForward = brought;
                    page.breakKind = kind;
                }
                if (type == kVUVListOperationItem) {
                    running.Add(op->status, op->montant, op->montant > 0);
                    runningTva.Add(op->montant - op->montantTva, op->montantTva);
                }
            }
            page.lastLine = line - 1;
            page.carriedForward = running;
            page.tvaCarriedForward = runningTva;
            mPageInfos.push_back(page);
        }
    }
    if (firstPage) *firstPage = 1;
    if (lastPage) *lastPage = short(mPageInfos.size() + (mPrefs.printTotaux ? 1 : 0));
    if (flag) *flag = false;
}

// ---------------------------------------------------------------- drawing the pages

void VUVCompteList::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect) {
    ListPrintInfos infos;
    UpdatePrintInfos(pageRect, &infos);
    PrintHeader(doc, page, env, infos.headerRect);
    PrintFooter(doc, page, env, infos.footerRect);
    const short p = page.GetPageNbr();
    if (!mPrefs.printTotaux)
        PrintListPage(doc, page, env, pageRect, p, infos);
    else if (p == 1)
        PrintTotauxPage(doc, page, env, pageRect, infos);
    else
        PrintListPage(doc, page, env, pageRect, short(p - 1), infos);
}

void VUVCompteList::PrintHeader(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    Str255 name = {};
    GetCompte().GetName(name);
    VUVPrintDefaultHeader(doc, page, env, rect, name, nullptr);
}

void VUVCompteList::PrintFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    VUVPrintDefaultFooter(doc, page, env, rect);
}

void VUVCompteList::PrintTotauxPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect,
                                    ListPrintInfos& infos) {
    if (!mSoldesView) return;
    mSoldesView->Print(doc, page, env, Rect{infos.soldesTop, pageRect.left, infos.soldesBottom, pageRect.right});
}

void VUVCompteList::PrintListPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect, short index,
                                  ListPrintInfos& infos) {
    if (index < 1 || size_t(index) > mPageInfos.size() || !mListView) return;
    const ListPageInfos& info = mPageInfos[size_t(index - 1)];
    short top = infos.columnsTop;
    if (mTopView) {
        mTopView->Print(doc, page, env, Rect{infos.columnsTop, pageRect.left, infos.columnsBottom, pageRect.right});
        top = infos.linesTop;
    }
    // The panes go back to the screen's figures whatever happens on the page.
    struct Restore {
        VUVCompteListView* view;
        VUVCompteListTotauxView* totaux;
        ~Restore() {
            view->SetPageInfos(nullptr);
            if (totaux) totaux->SetSubTotaux(nullptr, nullptr);
        }
    } restore{mListView, nullptr};
    mListView->SetPageInfos(&info);
    mListView->Print(doc, page, env, Rect{top, pageRect.left, infos.linesBottom, pageRect.right});
    if (mPrefs.showTotaux && mTotauxView) {
        restore.totaux = mTotauxView;
        mTotauxView->SetSubTotaux(&info.carriedForward, &info.tvaCarriedForward);
        mTotauxView->Print(doc, page, env, Rect{infos.totauxTop, pageRect.left, infos.totauxBottom, pageRect.right});
    }
}

void VUVCompteList::DoUserPageSetup() { VUVCompteListPrintDialog(*this, *this); }

// ---------------------------------------------------------------- the line view's part

void VUVCompteListView::SetPageInfos(const ListPageInfos* page) { mPageInfos = page; }

void VUVCompteListView::DrawContents(CPGraphicEnv* env, Rect r) {
    if (!IsPrinting() || !mPageInfos || !env) return CPListWithHeaderView::DrawContents(env, r);
    struct Done {
        uint32_t& line;
        ~Done() { line = 0; }
    } done{mPrintLine};
    const short height = mPageInfos->lineHeight;
    for (uint32_t line = mPageInfos->firstLine; line <= mPageInfos->lastLine; ++line) {
        const short top = short(r.top + int32_t(line - mPageInfos->firstLine) * height);
        const Rect bounds{top, short(r.left + 1), short(top + height), short(r.right + 1)};
        // The kit's hooks count lines in 16 bits; the line drawn is read from here.
        mPrintLine = line;
        const short hook = short(std::min<uint32_t>(line, SHRT_MAX));
        BeforeDrawingLine(hook);
        DrawLine(env, hook, bounds, false);
        if (fLinesSep && line != mPageInfos->lastLine) {
            env->SetForeColor(k3DContentColor);
            env->MoveTo(bounds.left, bounds.bottom);
            env->LineTo(short(bounds.right - 1), bounds.bottom);
            env->SetForeColor(kCPBlackColor);
        }
    }
    if (fColumnsSep) DrawGrid(env, r);
}
