#include "platform/kit/PlatformOutlineView.h"
#include "platform/FalseRestrict.h"

#include <algorithm>
#include <cmath>

namespace {

// The data source and the delegate are program code: what they throw stays here.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // What the program's delegate throws stops here; memory exhausted goes on.
    }
}

constexpr float kNoLimit = 1e7f;

}  // namespace

PlatformOutlineView::PlatformOutlineView() {
    PlatformTableView::SetDataSource(this);
    PlatformTableView::SetDelegate(this);
    AddToolTipRect(PlatformMakeRect(0, 0, kNoLimit, kNoLimit), [this](PlatformFPoint p) {
        std::string text;
        const int row = RowAtPoint(p);
        if (row < 0 || !fOutlineDelegate) return text;
        Guarded([&] { text = fOutlineDelegate->ToolTipForItem(*this, ItemAtRow(row), p); });
        return text;
    });
}

PlatformOutlineView::~PlatformOutlineView() = default;

bool PlatformOutlineView::IsExpandable(void* item) {
    bool expandable = false;
    if (item && fOutlineSource) Guarded([&] { expandable = fOutlineSource->IsItemExpandable(*this, item); });
    return expandable;
}

void PlatformOutlineView::AddChildren(void* parent, int level, std::set<void*>* seen) {
    if (!fOutlineSource) return;
    int count = 0;
    Guarded([&] { count = fOutlineSource->NumberOfChildren(*this, parent); });
    for (int i = 0; i < count; ++i) {
        void* child = nullptr;
        Guarded([&] { child = fOutlineSource->Child(*this, i, parent); });
        // An item met twice would make the tree endless.
        if (!child || !seen->insert(child).second) continue;
        if (level >= 0) fRows.push_back({child, level});
        // level -1: walking the whole tree, open or not.
        const bool descend = level < 0 ? IsExpandable(child) : IsItemExpanded(child) && IsExpandable(child);
        if (descend) AddChildren(child, level < 0 ? -1 : level + 1, seen);
    }
}

void PlatformOutlineView::Rebuild() {
    // Selected items are followed to their new rows.
    std::vector<void*> selected;
    for (int r = SelectedRowIndexes().First(); r >= 0; r = SelectedRowIndexes().After(r)) selected.push_back(ItemAtRow(r));
    void* last = ItemAtRow(SelectedRow());
    fRows.clear();
    std::set<void*> seen;
    AddChildren(nullptr, 0, &seen);

    fFiltering = true;
    PlatformTableView::ReloadData();
    PlatformIndexSet rows;
    std::vector<void*> kept;
    for (void* item : selected) {
        const int row = RowForItem(item);
        if (row < 0) continue;
        rows.Add(row);
        kept.push_back(item);
    }
    if (rows.Empty()) {
        DeselectAll();
    } else {
        // The row selected last stays the last one.
        const int lastRow = RowForItem(last);
        if (lastRow >= 0) rows.Remove(lastRow);
        SelectRowIndexes(rows, false);
        if (lastRow >= 0) SelectRowIndexes(PlatformIndexSet::Range(lastRow, 1), true);
    }
    fFiltering = false;
    if (kept != selected && fOutlineDelegate)
        Guarded([&] { fOutlineDelegate->SelectionDidChange(*this); });
}

void PlatformOutlineView::ReloadData() {
    // Open states of items that left the tree are forgotten (their addresses may come back).
    std::set<void*> all;
    AddChildren(nullptr, -1, &all);
    std::erase_if(fExpanded, [&](void* item) { return all.count(item) == 0; });
    Rebuild();
}

void PlatformOutlineView::SetExpanded(void* item, bool open, bool children) {
    if (!item || !IsExpandable(item)) return;
    const bool was = IsItemExpanded(item);
    if (open)
        fExpanded.insert(item);
    else
        fExpanded.erase(item);
    if (children && fOutlineSource) {
        int count = 0;
        Guarded([&] { count = fOutlineSource->NumberOfChildren(*this, item); });
        for (int i = 0; i < count; ++i) {
            void* child = nullptr;
            Guarded([&] { child = fOutlineSource->Child(*this, i, item); });
            if (child && child != item) SetExpanded(child, open, true);
        }
    }
    if (was != open && fOutlineDelegate) {
        Guarded([&] {
            if (open)
                fOutlineDelegate->ItemDidExpand(*this, item);
            else
                fOutlineDelegate->ItemDidCollapse(*this, item);
        });
    }
}

void PlatformOutlineView::ExpandItem(void* item, bool children) {
    if (!item) {
        // The root: every top-level item.
        if (!children || !fOutlineSource) return;
        std::set<void*> all;
        AddChildren(nullptr, -1, &all);
        for (void* i : all) SetExpanded(i, true, false);
    } else {
        SetExpanded(item, true, children);
    }
    Rebuild();
}

void PlatformOutlineView::CollapseItem(void* item, bool children) {
    if (!item) {
        if (!children) return;
        std::set<void*> all;
        AddChildren(nullptr, -1, &all);
        for (void* i : all) SetExpanded(i, false, false);
    } else {
        SetExpanded(item, false, children);
    }
    Rebuild();
}

void* PlatformOutlineView::ItemAtRow(int row) const {
    return row >= 0 && size_t(row) < fRows.size() ? fRows[size_t(row)].item : nullptr;
}

int PlatformOutlineView::RowForItem(void* item) const {
    if (!item) return -1;
    for (size_t i = 0; i < fRows.size(); ++i)
        if (fRows[i].item == item) return int(i);
    return -1;
}

int PlatformOutlineView::LevelForRow(int row) const {
    return row >= 0 && size_t(row) < fRows.size() ? fRows[size_t(row)].level : -1;
}

PlatformFRect PlatformOutlineView::DisclosureRect(int row) {
    if (row < 0 || size_t(row) >= fRows.size() || fOutlineColumn >= NumberOfColumns()) return {};
    if (!IsExpandable(fRows[size_t(row)].item)) return {};
    const PlatformFRect cell = FrameOfCell(fOutlineColumn, row);
    return PlatformMakeRect(cell.MinX() + fIndent * float(fRows[size_t(row)].level), cell.MinY(), kTriangleWidth,
                            cell.size.height);
}

void PlatformOutlineView::ClearUnselectable() {
    if (!fOutlineDelegate) return;
    PlatformIndexSet refused;
    for (int r = SelectedRowIndexes().First(); r >= 0; r = SelectedRowIndexes().After(r)) {
        bool ok = true;
        Guarded([&] { ok = fOutlineDelegate->ShouldSelectItem(*this, ItemAtRow(r)); });
        if (!ok) refused.Add(r);
    }
    for (int r = refused.First(); r >= 0; r = refused.After(r)) DeselectRow(r);
}

void PlatformOutlineView::SelectionDidChange(PlatformTableView&) {
    if (fFiltering) return;
    // Rows the delegate refuses leave the selection before anyone hears of it.
    fFiltering = true;
    ClearUnselectable();
    fFiltering = false;
    if (fOutlineDelegate) Guarded([&] { fOutlineDelegate->SelectionDidChange(*this); });
}

void PlatformOutlineView::DoubleClicked(PlatformTableView&, int row, int column) {
    if (fOutlineDelegate) Guarded([&] { fOutlineDelegate->DoubleClicked(*this, row, column); });
}

void PlatformOutlineView::ColumnDidMove(PlatformTableView&, int oldIndex, int newIndex) {
    if (fOutlineDelegate) Guarded([&] { fOutlineDelegate->ColumnDidMove(*this, oldIndex, newIndex); });
}

void PlatformOutlineView::ColumnDidResize(PlatformTableView&, int column, float oldWidth) {
    if (fOutlineDelegate) Guarded([&] { fOutlineDelegate->ColumnDidResize(*this, column, oldWidth); });
}

void PlatformOutlineView::MouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const int row = RowAtPoint(p);
    // A press on the triangle opens or closes the group and selects nothing.
    if (row >= 0 && DisclosureRect(row).Contains(p)) {
        void* item = ItemAtRow(row);
        if (IsItemExpanded(item))
            CollapseItem(item, e.modifiers & kPlatformOptionKey);
        else
            ExpandItem(item, e.modifiers & kPlatformOptionKey);
        return;
    }
    // Rows the delegate will not have selected take no press.
    if (row >= 0 && fOutlineDelegate) {
        bool ok = true;
        Guarded([&] { ok = fOutlineDelegate->ShouldSelectItem(*this, ItemAtRow(row)); });
        if (!ok) return;
    }
    TrackMouseDown(e);
}

bool PlatformOutlineView::KeyDown(const PlatformEvent& e) {
    void* item = ItemAtRow(SelectedRow());
    if (item && (e.ch == 0xF702 || e.ch == 0xF703) && IsExpandable(item)) {
        if (e.ch == 0xF703)
            ExpandItem(item, e.modifiers & kPlatformOptionKey);
        else
            CollapseItem(item, e.modifiers & kPlatformOptionKey);
        return true;
    }
    return PlatformTableView::KeyDown(e);
}

void PlatformOutlineView::DrawCell(PlatformCGContext& context, int column, int row, PlatformFRect cellFrame,
                                   bool selected) {
    void* item = ItemAtRow(row);
    PlatformFRect rest = cellFrame;
    if (column == fOutlineColumn) {
        const float indent = fIndent * float(LevelForRow(row)) + kTriangleWidth;
        rest.origin.x += indent;
        rest.size.width = std::max(0.0f, rest.size.width - indent);
        if (IsExpandable(item)) {
            // The triangle points right when closed, down when open.
            const PlatformFRect t = DisclosureRect(row);
            const float cx = std::floor(t.MinX() + t.size.width / 2), cy = std::floor(t.MinY() + t.size.height / 2);
            const float g = selected && IsActive() ? 1.0f : 0.45f;
            context.SetRGBFillColor(PlatformRGBA{g, g, g, 1});
            context.BeginPath();
            if (IsItemExpanded(item)) {
                context.MoveToPoint(cx - 4, cy - 2);
                context.AddLineToPoint(cx + 4, cy - 2);
                context.AddLineToPoint(cx, cy + 3);
            } else {
                context.MoveToPoint(cx - 2, cy - 4);
                context.AddLineToPoint(cx + 3, cy);
                context.AddLineToPoint(cx - 2, cy + 4);
            }
            context.ClosePath();
            context.FillPath();
        }
    }
    if (fOutlineDelegate) Guarded([&] { fOutlineDelegate->DrawItem(*this, context, item, column, rest, selected); });
}

std::string PlatformOutlineView::DumpValue() const {
    std::string open;
    KAMBRIO_FALSE_RESTRICT_BEGIN
    for (size_t i = 0; i < fRows.size(); ++i)
        if (IsItemExpanded(fRows[i].item)) open += (open.empty() ? "" : ",") + std::to_string(i);
    KAMBRIO_FALSE_RESTRICT_END
    return PlatformTableView::DumpValue() + " open=" + open;
}

// A screen reader's questions go to the outline's delegate, rows as the table's.
std::string PlatformOutlineView::AccessibleCellText(PlatformTableView&, int column, int row) {
    return fOutlineDelegate ? fOutlineDelegate->AccessibleCellText(*this, column, row) : std::string();
}

std::string PlatformOutlineView::AccessibleTableName(PlatformTableView&) {
    return fOutlineDelegate ? fOutlineDelegate->AccessibleTableName(*this) : std::string();
}

std::string PlatformOutlineView::AccessibleHeaderName(PlatformTableView&) {
    return fOutlineDelegate ? fOutlineDelegate->AccessibleHeaderName(*this) : std::string();
}

std::optional<float> PlatformOutlineView::HeightOfRow(PlatformTableView&, int row) {
    if (!fOutlineDelegate || row < 0 || row >= int(fRows.size())) return std::nullopt;
    return fOutlineDelegate->HeightOfItem(*this, fRows[size_t(row)].item);
}
