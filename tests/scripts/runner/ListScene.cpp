// A headed list of operations in a kit table: its data source sorts the rows when a
// column title is clicked, moves the rows dropped on it (only its own), and notes
// double clicks; the table's dump adds the order of the first rows and the last event.
#include "Scenes.h"

#include "platform/kit/PlatformItemList.h"
#include "platform/kit/PlatformTableView.h"

#include "platform/gfx/PlatformText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace {

struct Operation {
    int number;
    std::string date;
    std::string label;
    std::string amount;
};

class OperationList : public PlatformTableView, public PlatformTableDataSource, public PlatformTableDelegate {
public:
    OperationList() {
        SetIdentifier("list");
        const char* labels[] = {"Loyer", "Courses", "Salaire", "Essence", "Librairie", "Pharmacie", "Boulangerie", "Assurance"};
        for (int i = 0; i < 40; ++i)
            fRows.push_back({i, (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "/03", labels[i % 8],
                             std::to_string((i * 37) % 500) + ",00"});
        SetDataSource(this);
        SetDelegate(this);
        SetAllowsMultipleSelection(true);
        SetUsesAlternatingRowBackgroundColors(true);
        SetGridStyleMask(kGridVertical);
        for (auto [id, title, width] : {std::tuple{"date", "Date", 60.0f}, {"libelle", "Libellé", 130.0f}, {"montant", "Montant", 80.0f}}) {
            PlatformTableColumn c;
            c.identifier = id;
            c.title = title;
            c.width = width;
            c.minWidth = 40;
            c.maxWidth = 240;
            c.headerAlignment = std::string(id) == "montant" ? 1 : 0;
            c.sortPrototype = PlatformSortDescriptor{id, true};
            AddTableColumn(c);
        }
    }

    int NumberOfRows(PlatformTableView&) override { return int(fRows.size()); }
    std::optional<uint64_t> ItemKeyOfRow(PlatformTableView&, int row) override { return uint64_t(fRows[size_t(row)].number); }
    bool WriteRows(PlatformTableView&, const PlatformIndexSet& rows, PlatformDragSession& s) override {
        const std::string text = rows.ToString();
        s.SetData("rows", text);
        fDragged = rows;
        return true;
    }
    uint32_t ValidateDrop(PlatformTableView& t, PlatformDragSession& s, int) override {
        return s.Source() == &t ? kPlatformDragOperationMove : kPlatformDragOperationNone;
    }
    bool AcceptDrop(PlatformTableView&, PlatformDragSession&, int row) override {
        // The dragged rows go as one block before the drop row, in their order.
        std::vector<Operation> moved, kept;
        int before = 0;
        for (int i = 0; i < int(fRows.size()); ++i) {
            if (fDragged.Contains(i)) {
                moved.push_back(fRows[size_t(i)]);
                if (i < row) ++before;
            } else {
                kept.push_back(fRows[size_t(i)]);
            }
        }
        const int at = row - before;
        kept.insert(kept.begin() + at, moved.begin(), moved.end());
        fRows = kept;
        SelectRowIndexes(PlatformIndexSet::Range(at, int(moved.size())), false);
        fLast = "drop " + std::to_string(row);
        SetNeedsDisplay();
        return true;
    }
    const std::string& CellText(int column, int row) const {
        const Operation& op = fRows[size_t(row)];
        const std::string& id = TableColumns()[size_t(column)].identifier;
        return id == "date" ? op.date : id == "libelle" ? op.label : op.amount;
    }
    std::string AccessibleCellText(PlatformTableView&, int column, int row) override { return CellText(column, row); }
    // The table's own drawing hook beside the delegate's, which this list also is.
    using PlatformTableView::DrawCell;
    void DrawCell(PlatformTableView&, PlatformCGContext& c, int column, int row, PlatformFRect cell, bool selected) override {
        const std::string& id = TableColumns()[size_t(column)].identifier;
        const std::string& text = CellText(column, row);
        PlatformTextStyle style;
        style.family = "DejaVu Sans";
        style.size = 11;
        const float width = float(PlatformMeasureText(style, text).width);
        const float x = id == "montant" ? cell.MaxX() - 4 - width : cell.MinX() + 4;
        c.SetRGBFillColor(selected && IsActive() ? PlatformRGBA{1, 1, 1, 1} : PlatformRGBA{0.18f, 0.2f, 0.21f, 1});
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});
        c.SetTextPosition(std::round(x), cell.MaxY() - 5);
        c.ShowText(style, text);
    }
    void SortDescriptorsDidChange(PlatformTableView&, const std::vector<PlatformSortDescriptor>&) override {
        const PlatformSortDescriptor d = SortDescriptors().front();
        auto key = [&](const Operation& o) {
            return d.key == "date" ? o.date.substr(0, 2) : d.key == "libelle" ? o.label : std::string(8 - std::min<size_t>(8, o.amount.size()), ' ') + o.amount;
        };
        std::stable_sort(fRows.begin(), fRows.end(), [&](const Operation& a, const Operation& b) {
            return d.ascending ? key(a) < key(b) : key(b) < key(a);
        });
        SetNeedsDisplay();
    }
    void DoubleClicked(PlatformTableView&, int row, int) override { fLast = "double " + std::to_string(fRows[size_t(row)].number); }
    // The row's contextual menu from the keyboard, under the row.
    bool ContextMenuForRow(int row) override {
        const PlatformFRect r = RectOfRow(row);
        const PlatformFPoint at = ConvertToWindow({r.MinX() + 8, r.MaxY()});
        const PlatformFRect w = Window()->Frame();
        std::vector<PlatformPopUpItem> items(2);
        items[0].title = "Modifier";
        items[1].title = "Supprimer";
        const int chosen = PlatformTrackItemListAt({w.origin.x + at.x, w.origin.y + at.y}, items, -1);
        fLast = "menu " + std::to_string(fRows[size_t(row)].number) + (chosen < 0 ? "" : " " + items[size_t(chosen)].title);
        return true;
    }
    void ColumnDidMove(PlatformTableView&, int from, int to) override { fLast = "moved " + std::to_string(from) + ">" + std::to_string(to); }

    std::string DumpValue() const override {
        std::string order, items;
        for (size_t i = 0; i < 6 && i < fRows.size(); ++i) order += (i ? "," : "") + std::to_string(fRows[i].number);
        // The operations selected, by number: a sort must keep them.
        const PlatformIndexSet& s = SelectedRowIndexes();
        for (int r = s.First(); r >= 0; r = s.After(r)) items += (items.empty() ? "" : ",") + std::to_string(fRows[size_t(r)].number);
        return PlatformTableView::DumpValue() + " order=" + order + (items.empty() ? "" : " items=" + items) +
               (fLast.empty() ? "" : " last=" + fLast);
    }

private:
    std::vector<Operation> fRows;
    PlatformIndexSet fDragged;
    std::string fLast;
};

struct ListScene : ScriptScene {
    ListScene() : window(PlatformWindowKind::Document, PlatformMakeRect(60, 80, 300, 200), "Opérations") {
        scroll.SetIdentifier("scroll");
        scroll.SetAutoresizingMask(2 | 16);
        window.SetContentView(&scroll);
        scroll.SetDocumentView(&list);
        list.ReloadData();
        window.OrderFront();
        window.MakeFirstResponder(&list);
    }
    ~ListScene() override { scroll.SetDocumentView(nullptr); }
    PlatformWindow window;
    PlatformScrollView scroll;
    OperationList list;
};

SceneRegistration sList("list", [] { return std::make_unique<ListScene>(); });

}  // namespace
