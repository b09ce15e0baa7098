// A list pane with a header, as the program's lists are made: the pane draws its cells
// through the drawing environment, sorts when its header changes the sort column,
// reorders its lines when rows are dropped on it and notes double clicks. A status
// view shows the order of the first lines and the last event.
#include "Scenes.h"

#include "cocoa/CocoaListViewController.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class OperationsHeader : public CPListHeader {
public:
    OperationsHeader() {
        AddColumn(1, true, 70, 40, 160, PStr("Date").data, 0);
        AddColumn(2, true, 130, 60, 260, PStr("Libell\x8E (op\x8Eration)").data, 0x0100);
        AddColumn(3, true, 90, 50, 160, PStr("Montant [EUR]").data, 1);
    }
    bool GetSortColumn(short* p, bool* pa, short* s, bool* sa) override {
        if (!fPrimary) return false;
        *p = fPrimary;
        *pa = fAscending;
        *s = 0;
        *sa = true;
        return true;
    }
    void SetSortColumn(short p, bool pa, short s, bool sa) override {
        fPrimary = p;
        fAscending = pa;
        CPListHeader::SetSortColumn(p, pa, s, sa);
        if (onSort) onSort();
    }
    short fPrimary = 0;
    bool fAscending = true;
    std::function<void()> onSort;
};

struct Operation {
    int number;
    std::string text[3];
};

class OperationsList : public CPListWithHeaderView {
public:
    OperationsList(CPWindow* w, OperationsHeader* header)
        : CPListWithHeaderView(w, nullptr, 1, 0, 0, -1, -1, 16 | 2, header), fHeader(header) {
        const char* labels[] = {"Loyer", "Courses", "Salaire", "Essence", "Librairie", "Pharmacie"};
        for (int i = 0; i < 30; ++i)
            fRows.push_back({i, {std::to_string(i % 28 + 1) + "/03", labels[i % 6], std::to_string((i * 37) % 500) + ",00"}});
        header->onSort = [this] { Sort(); };
        SetCanMoveSelection(true);
        SetLineHeight(18);
        SetNbOfLines(short(fRows.size()));
    }
    CPListHeader* GetHeader() override { return fHeader; }
    void GetLineString(short line, short id, unsigned char* text) override {
        const std::string& s = fRows[size_t(line - 1)].text[id - 1];
        text[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    bool ClickInLine(short line, Point where, bool twice, short modifiers) override {
        if (twice) last = "double " + std::to_string(fRows[size_t(line)].number);
        return CPListWithHeaderView::ClickInLine(line, where, twice, modifiers);
    }
    void MoveLine(short from, short to) override {
        const Operation op = fRows[size_t(from)];
        fRows.erase(fRows.begin() + from);
        fRows.insert(fRows.begin() + to, op);
    }
    void EndMovingLines() override {
        last = "moved";
        LinesChanged();
    }
    void Sort() {
        const int key = fHeader->fPrimary - 1;
        if (key < 0 || key > 2) return;
        auto value = [&](const Operation& o) {
            return key == 0 ? std::stoi(o.text[0]) : key == 2 ? std::stoi(o.text[2]) : 0;
        };
        std::stable_sort(fRows.begin(), fRows.end(), [&](const Operation& a, const Operation& b) {
            const bool less = key == 1 ? a.text[1] < b.text[1] : value(a) < value(b);
            const bool more = key == 1 ? b.text[1] < a.text[1] : value(b) < value(a);
            return fHeader->fAscending ? less : more;
        });
        last = "sorted";
        LinesChanged();
    }
    std::string Order() const {
        std::string s;
        for (size_t i = 0; i < 6; ++i) s += (i ? "," : "") + std::to_string(fRows[i].number);
        return s;
    }
    std::string last;

private:
    OperationsHeader* fHeader;
    std::vector<Operation> fRows;
};

class Status : public PlatformView {
public:
    explicit Status(OperationsList* list) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fList(list) { SetIdentifier("status"); }
    std::string ClassName() const override { return "Status"; }
    std::string DumpValue() const override { return "order=" + fList->Order() + (fList->last.empty() ? "" : " last=" + fList->last); }

private:
    OperationsList* fList;
};

struct PaneListScene : ScriptScene {
    PaneListScene() {
        PStr title("Opérations du compte");
        CPWindowPos pos{Rect{100, 100, 320, 420}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Op\x8Erations du compte").data, kCPWindowClosable, &pos);
        (void)title;
        list = std::make_unique<OperationsList>(window, &header);
        list->GetListController()->tableView()->SetIdentifier("operations");
        status = std::make_unique<Status>(list.get());
        list->GetCocoaView()->AddSubview(status.get());
        header.ColumnsChanged();
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
    }
    ~PaneListScene() override {
        status.reset();
        list.reset();
        delete window;
    }
    OperationsHeader header;
    CPWindow* window;
    std::unique_ptr<OperationsList> list;
    std::unique_ptr<Status> status;
};

SceneRegistration sPaneList("panelist", [] { return std::make_unique<PaneListScene>(); });

}  // namespace
