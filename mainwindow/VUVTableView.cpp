#include "mainwindow/VUVTableView.h"

#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPModelObject.h"
#include "core/CPResourceStorage.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVGraph.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVModule.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"

#include <memory>

namespace {
enum : unsigned char { kEnterKey = 3, kReturnKey = 13 };
} // namespace

CPModelObject* VUVContainerModelObject() { return dynamic_cast<CPModelObject*>(gContainer); }

bool VUVTableCellsView::UpdateCursor(Point, Rect* valid) {
    if (valid) GetFrame(valid);
    CPSetCursor(kVUVTableCellsCursor);
    return true;
}

VUVTableView::VUVTableView(VUVModule& module, CPTable& table, CPResourceSet& infosSet, short infosID,
                           VUVWindowPosSet& positions, VUVPageSetupSet& pageSetups, CPTableTopLeft& corner,
                           CPTableHeader& columnHeader, CPTableHeader& rowHeader, CPWindow* window, CPPane* parent,
                           uint32_t id, long left, long top, long width, long height, long resizing)
    : CPGraphTableView(module.GetSupervisor(), &table, &corner, &columnHeader, &rowHeader, window, parent, id, left,
                       top, width, height, resizing),
      mModule(module), mInfosSet(infosSet), mInfosID(infosID), mPageSetups(pageSetups), mPositions(positions) {}

VUVTableView::~VUVTableView() {
    try {
        SaveDisplayInfos();
    } catch (const CPException&) {
        // A document that cannot be written keeps its previous settings.
    }
    // Windows depending on the table read it: they go before it.
    DeleteAllDependants();
}

std::string VUVTableView::GetAccessibleName() {
    unsigned char name[256] = {0};
    mModule.GetObjectName(name);
    return CPAccessibleText(name);
}

void VUVTableView::ITableView() {
    CPGraphTableView::ITableView();
    LoadDisplayInfos();
}

void VUVTableView::LoadDisplayInfos() {
    if (!mInfosSet.ResourceExists(mInfosID)) return;
    uint8_t stored[CPTableDisplayInfos::kStoredSize] = {};
    const uint32_t size = mInfosSet.GetResourceSize(mInfosID);
    CPDataEncoding encoding;
    mInfosSet.GetResource(mInfosID, encoding, stored, sizeof stored);
    // A short or damaged record gives the defaults rather than an unusable grid.
    SetDisplayInfos(CPTableDisplayInfos::FromStored(stored, size < sizeof stored ? size : sizeof stored, encoding));
}

void VUVTableView::SaveDisplayInfos() {
    CPTableDisplayInfos infos;
    GetDisplayInfos(&infos);
    CPDataEncoding encoding;
    mInfosSet.GetStorage().GetEncoding(encoding);
    const auto stored = infos.ToStored(encoding);
    if (mInfosSet.ResourceExists(mInfosID)) {
        mInfosSet.SetResource(mInfosID, encoding, stored.data(), uint32_t(stored.size()));
        return;
    }
    unsigned char empty[256] = {0};
    short position = 0;
    mInfosSet.AddResource(mInfosID, encoding, empty, stored.data(), uint32_t(stored.size()), &position);
}

short VUVTableView::AddMenuItems(CPCell cell, CPMenu& menu) {
    mBaseMenuItems = CPTableView::AddMenuItems(cell, menu);
    if (mBaseMenuItems > 0) menu.AddSeparator(false);
    short last = menu.GetNbOfItems();
    // The values a cell holds, whether the grid shows them or not.
    CPTableBuffer* buffer = nullptr;
    const short lines = GetTable() && GetTable()->GetBuffer(&buffer) && buffer ? buffer->GetNbOfLines() : 0;
    for (short line = 1; line <= lines; ++line) {
        Str255 title = {}, name = {};
        CPString(kVUVTableLineItemStrings, kVUVTableLineItemIndex).GetString(title);
        CPStrInsertVar(title, 1, GetLineName(line, name, nullptr));
        last = menu.AddItem(title, true, false, false);
    }
    return last;
}

void VUVTableView::HandleMenuItem(CPCell cell, bool main, CPMenu& menu, short menuId, short item) {
    if (main && item > mBaseMenuItems) {
        const short line = short(mBaseMenuItems > 0 ? item - mBaseMenuItems - 1 : item - mBaseMenuItems);
        CPTableView::ViewCell(cell.column, cell.row, line, true);
        return;
    }
    CPTableView::HandleMenuItem(cell, main, menu, menuId, item);
}

void VUVTableView::MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind,
                             CPGraphicType type, unsigned char* name, bool) {
    // The chart reads this table: it closes when the table goes.
    (new VUVLifeDependantGraph(*this, supervisor, *this, kind, type, name, mPositions))->IGraph(nullptr, nullptr);
}

void VUVTableView::ViewCell(CPCellViewer* cell, bool) {
    std::unique_ptr<CPCellViewer> owned(cell);
    auto* filter = dynamic_cast<VUVDetailFilter*>(cell);
    if (!filter) return;
    owned.release();
    VUVDetail::sCreateDetail(fSupervisor, VUVContainerModelObject(), filter, mModule.GetMainDeviseCode(),
                             mModule.GetDeviseCode(), kVUVTableDetailMode, &mPositions, &mPageSetups, true);
}

bool VUVTableView::HandleKeyDown(unsigned char character, short modifiers) {
    if (character != kReturnKey && character != kEnterKey)
        return CPGraphTableView::HandleKeyDown(character, modifiers);
    switch (GetSelection() ? GetSelection()->GetSelectionKind() : kCPNoSelection) {
    case kCPCellsSelection: return DoCommand(kCPTableViewCellCommand);
    case kCPColumnsSelection: return DoCommand(kCPTableViewColumnCommand);
    case kCPRowsSelection: return DoCommand(kCPTableViewRowCommand);
    default: return false;
    }
}

CPTableCellsView* VUVTableView::MakeCellsView() {
    return new VUVTableCellsView(fTable, this, nullptr, nullptr, 1003, 300, 30, 1000, 1500, 48);
}
