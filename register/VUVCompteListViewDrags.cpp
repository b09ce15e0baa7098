// The register's lines under the user's hand: the contextual menu of the selected
// lines, lines dragged out as text (and split lines as the register's own items), a
// split line moved onto another operation, the selection dragged to the trash, and
// text or files dropped on the register from elsewhere.
#include "register/VUVCompteListView.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPArray.h"
#include "core/CPDataEncoding.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/MemoryHandle.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/kit/PlatformDragSession.h"
#include "records/VUVOpDataStructure.h"
#include "register/VUVCompteListContextMenu.h"

#include <numeric>
#include <string>

namespace {

constexpr uint32_t kTextFlavor = CPFourCC("TEXT");
constexpr uint32_t kSplitsFlavor = CPFourCC("ssOp");
constexpr uint32_t kSelfFlavor = CPFourCC("Self");
constexpr uint32_t kFileFlavor = CPFourCC("hfs ");
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");
constexpr uint32_t kCmdDelete = 15;

std::string Contents(CPHandleStream& stream) {
    const Handle h = stream;
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

// The type a dropped file is read as. Files here seldom carry a type: an untyped one
// named as text (".txt", or ".qif", a text format with no type of its own) is text.
uint32_t DroppedFileType(const FSSpec& file) {
    try {
        CPFileStream stream(file);
        const uint32_t type = stream.GetFileType(true);
        if (type == 0 && CPStrEndsWith(file.name, CPString(".qif"), false)) return kTextFlavor;
        return type;
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}

// The first file of the drag's items that the register reads.
bool DroppedFile(PlatformDrag& drag, FSSpec* file) {
    for (int item = 1; item <= drag.CountItems(); ++item) {
        const PlatformDrag::Flavor* flavor = drag.FindFlavor(item, kFileFlavor);
        const FSSpec* spec = flavor ? drag.FileOf(flavor->data) : nullptr;
        if (!spec) continue;
        const uint32_t type = DroppedFileType(*spec);
        if (type != kTextFlavor && type != kCompteFileType) continue;
        *file = *spec;
        return true;
    }
    return false;
}

CPHandleStream* StreamOf(const std::string& bytes) {
    auto* stream = new CPHandleStream();
    int32_t count = int32_t(bytes.size());
    if (count) stream->WriteData(bytes.data(), &count);
    stream->SetMarker(0, kCPFromStart);
    return stream;
}

} // namespace

// ---------------------------------------------------------------- contextual menu

void VUVCompteListView::LongClickInLine(short, Point) {
    if (!IsActive()) return;
    // The table selected the line alone first when it was not selected. The point the
    // table hands over is measured up from its bottom: the menu goes where the mouse is,
    // or under the line when the keyboard asked for it.
    Point where{};
    GetContextMenuPlace(&where);
    VUVCompteListContextMenu menu(mList);
    menu.Show(*this, where);
}

// ---------------------------------------------------------------- moving a split

bool VUVCompteListView::CanMoveSelection() {
    const std::vector<uint32_t> lines = GetSelectedLines();
    return lines.size() == 1 && mList.GetListItemType(lines.front()) == kVUVListSousOperationItem;
}

void VUVCompteListView::MoveLine(short from, short to) {
    if (from < 0 || to < 0) return;
    MoveLine32(uint32_t(from) + 1, uint32_t(to) + 1);
}

void VUVCompteListView::MoveLine32(uint32_t from, uint32_t to) {
    ListDataItem moved, target;
    if (!mList.GetListItem(from, &moved) || moved.type != kVUVListSousOperationItem) return;
    // Moving down, the line after the one the move lands on.
    const uint32_t at = from < to ? to + 1 : to;
    if (!mList.GetListItem(at, &target)) return;
    OpRefnum operation = 0;
    switch (target.type) {
    case kVUVListOperationItem: operation = target.data.op.op; break;
    case kVUVListSousOperationItem:
    case kVUVListRemainderItem: operation = target.data.sousOp.op; break;
    default: return; // a group header belongs to no operation
    }
    CPArray_T<ListDataItem> items;
    items.AddItem(moved);
    mList.DoUserMoveSousOps(items, operation);
}

void VUVCompteListView::SelectionMoved(const std::vector<short>&, short target) {
    // Only the one selected split line moves; the rows given count in 16 bits, the
    // selection and the table's row in 32.
    if (!CanMoveSelection() || target < 0) return;
    const uint32_t from = GetSelectedLines().front();
    const CocoaListViewController* c = GetListController();
    const int32_t paneRow = c ? c->paneRow() : -1;
    const uint32_t row = paneRow >= 0 && short(paneRow) == target ? uint32_t(paneRow) : uint32_t(target);
    // As the list moves its lines: down, onto the line before the row; up, onto the row.
    if (from - 1 < row)
        MoveLine32(from, row);
    else if (from - 1 > row)
        MoveLine32(from, row + 1);
}

// ---------------------------------------------------------------- dragging out

void VUVCompteListView::DragFlavours(const std::vector<uint32_t>& lines, std::string* text, std::string* splits) {
    text->clear();
    splits->clear();
    VUVOpDataStructure table(&mCompte);
    std::vector<int16_t> columns(size_t(std::max<int16_t>(table.GetNbOfProperties(), 0)));
    std::iota(columns.begin(), columns.end(), int16_t(1));
    const CPImExStructure layout(&table, std::move(columns), true);
    CPHandleStream stream;
    CPTabCrStream fields(stream, true);
    fields.SetMarker(0, kCPFromStart);
    CPEncodableArray_T<ListDataItem> items;
    bool onlySplits = !lines.empty();
    for (uint32_t line : lines) {
        ListDataItem item;
        if (!mList.GetListItem(line, &item)) continue;
        if (item.type == kVUVListSousOperationItem) {
            if (onlySplits) items.AddItem(item);
            continue;
        }
        onlySplits = false;
        if (item.type != kVUVListOperationItem) continue;
        Operation op;
        if (!mList.GetLineOperation(item.data.op.op, &op)) continue;
        if (!mCompte.WriteOperation(op, layout, fields)) continue;
        SousOperation sousOp;
        int32_t id = 0;
        for (bool more = mCompte.GetFirstSousOperation(op, &sousOp, &id); more;
             more = mCompte.GetNextSousOperation(op, &sousOp, &id))
            mCompte.WriteSousOperation(sousOp, layout, fields);
    }
    *text = Contents(stream);
    if (!onlySplits) return;
    CPHandleStream own;
    items.PutTo(own, CPDataEncoding());
    *splits = Contents(own);
}

void VUVCompteListView::FillDragData(CPDragRef drag, short item, const std::vector<short>&) {
    if (!drag) return;
    std::string text, splits;
    DragFlavours(GetSelectedLines(), &text, &splits);
    AddDragData(drag, item, kTextFlavor, long(text.size()), text.data(), false);
    if (!splits.empty()) AddDragData(drag, item, kSplitsFlavor, long(splits.size()), splits.data(), true);
}

bool VUVCompteListView::WriteDraggedLines(const std::vector<short>&, PlatformPasteboard& pasteboard) {
    std::string text, splits;
    DragFlavours(GetSelectedLines(), &text, &splits);
    if (text.empty() && splits.empty()) return false;
    CPDesktopClipboard board(pasteboard);
    if (!text.empty() && board.Put(kTextFlavor, text.data(), uint32_t(text.size())) != 0) return false;
    if (!splits.empty() && board.Put(kSplitsFlavor, splits.data(), uint32_t(splits.size())) != 0) return false;
    return true;
}

void VUVCompteListView::SelectionDraggedToTrash() { mList.ExecuteCommand(kCmdDelete); }

// ---------------------------------------------------------------- dropping in

bool VUVCompteListView::AcceptDrop(CPDragRef drag, short item) {
    if (!drag) return false;
    uint32_t source = 0;
    long size = 0;
    const bool own = GetDropItemDataSize(drag, item, kSelfFlavor, &size) && size == sizeof source &&
                     GetDropItemData(drag, item, kSelfFlavor, size, &source) && source == GetDragIdentity();
    if (own) return drag->FindFlavor(item, kSplitsFlavor) && CPListWithHeaderView::AcceptDrop(drag, item);
    FSSpec file;
    if (drag->FindFlavor(item, kTextFlavor) || DroppedFile(*drag, &file)) return true;
    return CPListWithHeaderView::AcceptDrop(drag, item);
}

bool VUVCompteListView::Drop(CPDragRef drag, short item, bool fromPane, bool fromWindow, bool copy) {
    if (CPListWithHeaderView::Drop(drag, item, fromPane, fromWindow, copy)) return true;
    // The register's own lines move through the table, never come back as text.
    if (!drag || fromPane) return false;
    if (const PlatformDrag::Flavor* text = drag->FindFlavor(item, kTextFlavor)) {
        std::unique_ptr<CPHandleStream> stream(StreamOf(text->data));
        return mList.DoUserDropText(*stream);
    }
    FSSpec file;
    return DroppedFile(*drag, &file) && mList.DoUserDropFile(file);
}

bool VUVCompteListView::AcceptsForeignDrag(PlatformDragSession& session) {
    CPDesktopClipboard board(session.Pasteboard());
    FSSpec file;
    return board.Has(kTextFlavor) || DroppedFile(session.Items(), &file);
}

bool VUVCompteListView::ForeignDrop(PlatformDragSession& session) {
    CPDesktopClipboard board(session.Pasteboard());
    std::string text;
    if (board.Get(kTextFlavor, text)) {
        std::unique_ptr<CPHandleStream> stream(StreamOf(text));
        return mList.DoUserDropText(*stream);
    }
    FSSpec file;
    return DroppedFile(session.Items(), &file) && mList.DoUserDropFile(file);
}
