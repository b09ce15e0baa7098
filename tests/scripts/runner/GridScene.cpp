// A report grid of 6 columns and 12 months, as the report modules show them: the cells
// hold column × 100 + month, the columns end with a total. Command-C stands for the
// menu bar's copy item (command 13). A status view tells the selection, its anchor, the sizes, the scroll
// position and the clipboard's text (tabs as '|', returns as '/').
#include "Scenes.h"

#include "cocoa/CocoaTableViewController.h"
#include "core/CPClipboard.h"
#include "tests/support/TestStrings.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

class Months : public CPTableHeader {
public:
    Months(CPTable& table) : CPTableHeader(table, false) {}
    short GetNbOfDataHeaders() override { return 12; }
    void GetHeaderName(short p, unsigned char* text, unsigned char* style, RGBColor* colour) override {
        static constexpr const char* kNames[] = {"Janvier", "F\x8Evrier", "Mars",      "Avril",   "Mai",      "Juin",
                                                 "Juillet", "Ao\x9Et",    "Septembre", "Octobre", "Novembre", ("D\x8E" "cembre")};
        if (p >= 1 && p <= 12) {
            const std::string n = kNames[p - 1];
            text[0] = uint8_t(n.size());
            std::copy(n.begin(), n.end(), text + 1);
            return;
        }
        CPTableHeader::GetHeaderName(p, text, style, colour);
    }
};

class Status : public PlatformView {
public:
    explicit Status(CPTableView* grid) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fGrid(grid) { SetIdentifier("status"); }
    std::string ClassName() const override { return "Status"; }
    std::string DumpValue() const override {
        CPTableSelection& s = *fGrid->GetSelection();
        std::string items;
        for (short n = 1; n <= s.GetNbOfItems(); ++n) {
            CPTableSelectionItem i;
            s.GetNthItem(n, i);
            items += (n > 1 ? " " : "") + std::to_string(i.column) + "," + std::to_string(i.row);
        }
        const Point scroll = fGrid->GetScrollPosition();
        std::string clip;
        CPGetClipboard().Get(CPFourCC("TEXT"), clip);
        for (char& c : clip) c = c == '\t' ? '|' : c == '\r' ? '/' : c;
        return "kind=" + std::to_string(s.GetSelectionKind()) + " items=" + items + " anchor=" +
               std::to_string(s.GetAnchor().column) + "," + std::to_string(s.GetAnchor().row) +
               " cell=" + std::to_string(fGrid->GetCellWidth()) + "x" + std::to_string(fGrid->GetCellHeight()) +
               " scroll=" + std::to_string(scroll.h) + "," + std::to_string(scroll.v) + " clip=" + clip;
    }

private:
    CPTableView* fGrid;
};

struct GridScene : ScriptScene {
    GridScene() {
        for (short c = 1; c <= 6; ++c)
            for (short r = 1; r <= 12; ++r) table.values[{c, r, 1}] = c * 100 + r;
        table.UseBuffer(&buffer);
        CPWindowPos pos{Rect{100, 100, 300, 520}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Tableau").data, kCPWindowClosable, &pos);
        grid = std::make_unique<CPTableView>(&table, &corner, &columns, &months, window, nullptr, 1, 0, 0, -1, -1, 16 | 2);
        grid->ITableView();
        CPTableDisplayInfos infos;
        infos.rowHeaderWidth = 100, infos.cellWidth = 80;
        grid->SetDisplayInfos(infos);
        grid->GetTableController()->tableView()->SetIdentifier("grid");
        status = std::make_unique<Status>(grid.get());
        grid->GetCocoaView()->AddSubview(status.get());
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(grid->GetTableController()->tableView());
        PlatformWindowServer::Shared().SetKeyEquivalentHandler([this](const PlatformEvent& e) {
            return (e.ch == 'c' || e.ch == 'C') && grid->DoCommand(kCPTableCopyCommand);
        });
    }
    ~GridScene() override {
        PlatformWindowServer::Shared().SetKeyEquivalentHandler(nullptr);
        status.reset();
        grid.reset();
        delete window;
    }
    VUVTableBuffer buffer;
    MapTable table{nullptr};
    CPTableTopLeft corner{table};
    FixedHeader columns{table, true, 5, true, false, "Poste "};
    Months months{table};
    CPWindow* window;
    std::unique_ptr<CPTableView> grid;
    std::unique_ptr<Status> status;
};

SceneRegistration sGrid("grid", [] { return std::make_unique<GridScene>(); });

}  // namespace
