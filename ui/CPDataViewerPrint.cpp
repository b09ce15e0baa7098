#include "ui/CPDataViewerPrint.h"

#include "ui/CPDataViewer.h"
#include "ui/CPDataViewerPanes.h"

#include <algorithm>

CPDataViewerPrintInfos::CPDataViewerPrintInfos(const Rect& page, short headerHeight, short footerHeight,
                                               short listHeaderHeight)
    : headerRect(page), footerRect(page) {
    headerRect.bottom = short(page.top + headerHeight);
    footerRect.top = short(page.bottom - footerHeight);
    listHeaderTop = short(page.top + headerHeight);
    listHeaderBottom = listTop = short(listHeaderTop + listHeaderHeight);
    listBottom = footerRect.top;
    lineHeight = 18;
    const int room = listBottom - listTop;
    linesPerPage = short(room >= 0 ? room / 18 : -((-room + 17) / 18));
}

void CPDataViewer::UpdatePrintInfos(Rect, CPDataViewerPrintInfos& infos) {
    const short h = listView ? listView->GetHeaderHeight() : 0;
    const short l = listView ? listView->GetLineHeight() : short(textSize + 5);
    infos.listHeaderTop = short(infos.headerRect.bottom + 5);
    infos.listHeaderBottom = short(infos.listHeaderTop + h);
    // Printed lines are a tenth taller than on screen.
    infos.lineHeight = short(l * 110 / 100);
    if (infos.lineHeight <= 4) infos.lineHeight = 5;
    infos.listTop = short(infos.listHeaderBottom - 1);
    infos.listBottom = short(infos.footerRect.top + 1);
    infos.linesPerPage = short((infos.listBottom - infos.listTop - h) / infos.lineHeight);
    if (infos.linesPerPage * infos.lineHeight > infos.listBottom - infos.listTop)
        infos.linesPerPage = short(infos.linesPerPage - 1);
}

void CPDataViewer::Paginate(Rect pageRect, short* firstPage, short* lastPage, bool* flag) {
    const long n = listView ? listView->GetNbOfLines() : 0;
    CPDataViewerPrintInfos infos(pageRect, 0, 0, 0);
    UpdatePrintInfos(pageRect, infos);
    printPages.clear();
    // A page too small for one line still prints one line a page, so nothing is lost.
    const long perPage = std::max<long>(infos.linesPerPage, 1);
    for (long first = 1; first <= n; first += perPage)
        printPages.push_back({short(first), short(std::min(first + perPage - 1, n)), infos.lineHeight});
    if (firstPage) *firstPage = 1;
    if (lastPage) *lastPage = short(printPages.size());
    if (flag) *flag = false;
}

void CPDataViewer::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect) {
    CPDataViewerPrintInfos infos(pageRect, 0, 0, 0);
    const short p = page.GetPageNbr();
    if (p < 1 || size_t(p) > printPages.size()) return;
    if (listView) listView->SetPageInfos(printPages[size_t(p - 1)]);
    UpdatePrintInfos(pageRect, infos);
    PrintHeader(doc, page, env, infos.headerRect);
    PrintFooter(doc, page, env, infos.footerRect);
    PrintListPage(doc, page, env, pageRect, p, infos);
}

void CPDataViewer::PrintListPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect, short p,
                                 CPDataViewerPrintInfos& infos) {
    if (p < 1 || size_t(p) > printPages.size() || !listView) return;
    listView->SetPageInfos(printPages[size_t(p - 1)]);
    short start = infos.listHeaderTop;
    if (headerView) {
        headerView->Print(doc, page, env, Rect{infos.listHeaderTop, pageRect.left, infos.listHeaderBottom, pageRect.right});
        start = infos.listTop;
    }
    listView->SetPageInfos(printPages[size_t(p - 1)]);
    listView->Print(doc, page, env, Rect{start, pageRect.left, infos.listBottom, pageRect.right});
}
