#include "displays/VUVPortefeuilleSubView.h"

#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "ui/CPTableSelection.h"

#include <string>
#include <utility>

namespace VUVPortefeuilleSubView {

CellShows ShownForColumn(short column) {
    switch (column) {
    case 1: case 2: case 7: case 8: case 10: return CellShows::kPrompt;
    case 11: case 12: case 13: case 14: return CellShows::kQuotePage;
    default: return CellShows::kOperations;
    }
}

short SelectedColumn(VUVMainWindowTableView* table) {
    CPTableSelection* selection = table ? table->GetSelection() : nullptr;
    CPTableSelectionItem item;
    if (!selection || selection->GetSelectionKind() != kCPCellsSelection || selection->GetNbOfItems() != 1 ||
        !selection->GetNthItem(1, item))
        return 0;
    // The securities run along the main header; the figures across it.
    return item.GetRange(table->GetMainHeaderKind() == kCPRowHeader ? kCPColumnHeader : kCPRowHeader);
}

VUVMainWindowDisplay* Make(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending,
                           VUVMainWindowTableView* table, short id, CPContainerView* container,
                           const QuotePage& quotePage) {
    const auto command = [&](uint32_t which) {
        if (table) table->DoCommand(which);
    };
    switch (id) {
    case kVUVPortefeuilleColumnSubView: command(kVUVViewColumnCommand); break;
    case kVUVPortefeuilleRowSubView: command(kVUVViewRowCommand); break;
    case kVUVPortefeuilleCellSubView:
        switch (ShownForColumn(SelectedColumn(table))) {
        case CellShows::kPrompt: break;
        case CellShows::kQuotePage:
            if (VUVMainWindowDisplay* page = quotePage(container)) return page;
            break;
        case CellShows::kOperations: command(kVUVViewCellCommand); break;
        }
        break;
    default: break;
    }
    if (VUVMainWindowDisplay* made = std::exchange(pending, nullptr)) return made;
    return MakePrompt(display, container);
}

void ViewHeader(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending, CPContainerView* container,
                const QuotePage& quotePage) {
    if (!container) return;
    VUVMainWindowDisplay* made = quotePage(container);
    if (!made) made = MakePrompt(display, container);
    delete std::exchange(pending, made);
}

VUVMainWindowWebDisplay* MakeWebPage(VUVMainWindowDisplay& display, CPContainerView* container,
                                     CPPlateformWindowOwnerSupervisor& supervisor) {
    return new VUVMainWindowWebDisplay(display.GetMainWindow(), display.GetDocumentID(), 0, container, supervisor,
                                       std::string(), true);
}

VUVMainWindowDisplay* MakePrompt(VUVMainWindowDisplay& display, CPContainerView* container) {
    unsigned char prompt[256] = {0};
    GetPrompt(prompt);
    return new VUVMainWindowMessageSubDisplay(display.GetMainWindow(), display.GetDocumentID(), 0, container, prompt,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

void GetPrompt(unsigned char* text) {
    stringToPString("Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.", text);
}

} // namespace VUVPortefeuilleSubView
