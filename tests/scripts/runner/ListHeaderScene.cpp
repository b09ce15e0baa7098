// A list pane under the program's own band of column titles: a title click sorts, a
// title dragged moves its column, an edge dragged resizes it (with the cursors of the
// resources), and a right click opens the column menu: the saved layouts of a set
// (loaded, or replaced with the option key), each column shown or hidden, and items
// that save the current columns as a layout, rename the last layout and put a picture
// in the amount's title. A status view shows the columns, the sort, the first rows,
// the layouts and the last menu event.
#include "Scenes.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPResourceSet.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class LayoutSet : public CPResourceSet {
public:
    explicit LayoutSet(CPResourceStorage& store) : CPResourceSet(store, CPFourCC("LCOL"), 0) {}
    unsigned char* GetResourceSetName(unsigned char* name) override {
        const std::string s = "Dispositions";
        name[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), name + 1);
        return name;
    }
};

struct Row {
    int number;
    std::string text[4];
};

class Scene;

class Header : public CPListHeader {
public:
    explicit Header(Scene* scene) : fScene(scene) {
        AddColumn(1, true, 70, 50, 120, PStr("Date"), 0);
        AddColumn(2, true, 130, 60, 400, PStr("Libell\x8E (op\x8Eration)"), kCPColumnFilling);
        AddColumn(3, true, 90, 60, 140, PStr("Montant [EUR]"), 1);
        AddColumn(4, true, 90, 60, 140, PStr("Tiers"), 0);
    }
    bool GetSortColumn(short* p, bool* pa, short* s, bool* sa) override {
        if (!primary) return false;
        *p = primary;
        *pa = primaryUp;
        *s = secondary;
        *sa = secondaryUp;
        return true;
    }
    using CPListHeader::SetSortColumn;
    void SetSortColumn(short p, bool pa, short s, bool sa) override;
    bool ShortClick(CPPane*, CPGraphicEnv*, short position, Point) override { return SetSortColumn(ColumnToId(position)); }
    bool LongClick(CPPane* pane, CPGraphicEnv*, short, Point where) override;

    short primary = 0, secondary = 0;
    bool primaryUp = true, secondaryUp = true;

private:
    Scene* fScene;
};

class List : public CPListWithHeaderView {
public:
    List(CPWindow* w, Header* header) : CPListWithHeaderView(w, nullptr, 2, 0, 22, -1, -1, 16 | 2, header), fHeader(header) {
        const char* labels[] = {"Loyer", "Courses", "Salaire", "Essence", "Librairie", "Pharmacie"};
        const char* parties[] = {"Agence", "March\x8E", "Employeur", "Station", "Libraire", "Officine"};
        for (int i = 0; i < 24; ++i)
            rows.push_back({i, {std::to_string(i % 28 + 1) + "/03", labels[i % 6], std::to_string((i * 37) % 500) + ",00", parties[i % 6]}});
        SetLineHeight(18);
        SetNbOfLines(short(rows.size()));
    }
    CPListHeader* GetHeader() override { return fHeader; }
    void GetLineString(short line, short id, unsigned char* text) override {
        const std::string& s = rows[size_t(line - 1)].text[id - 1];
        text[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    void Sort() {
        const int key = fHeader->primary - 1;
        if (key < 0 || key > 3) return;
        auto value = [&](const Row& r) { return key == 0 || key == 2 ? std::stoi(r.text[key]) : 0; };
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            const bool text = key == 1 || key == 3;
            return fHeader->primaryUp ? (text ? a.text[key] < b.text[key] : value(a) < value(b))
                                      : (text ? b.text[key] < a.text[key] : value(b) < value(a));
        });
        LinesChanged();
    }
    std::vector<Row> rows;

private:
    Header* fHeader;
};

class Titles : public CPListHeaderView {
public:
    Titles(Header* header, CPWindow* w, List* list) : CPListHeaderView(header, w, nullptr, 1, 0, 0, -1, 22, 2), fList(list) {
        GetCocoaView()->SetIdentifier("titles");
    }
    CPListView* GetListView() override { return fList; }
    // As the program's lists do: a picture title shows its picture.
    void DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style, short level,
                    bool ascending, Rect r) override {
        CPListHeaderView::DrawColumn(env, index, id, title, style, level, ascending, r);
        if ((style & kCPColumnImageMask) != kCPColumnImageTitle) return;
        unsigned char name[256] = {};
        GetShownTitle(title, name);
        const short middle = short((r.left + r.right) / 2);
        Rect picture{short(r.top + 3), short(middle - 8), short(r.top + 19), short(middle + 8)};
        env->DrawPicture(name, picture);
    }

private:
    List* fList;
};

class Status : public PlatformView {
public:
    explicit Status(Scene* scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    Scene* fScene;
};

class Scene : public ScriptScene {
public:
    Scene() : set(store), header(this) {
        CPWindowPos pos{Rect{100, 100, 360, 520}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Colonnes").data, kCPWindowClosable, &pos);
        list = std::make_unique<List>(window, &header);
        list->GetListController()->tableView()->SetHeaderView(nullptr);
        list->GetListController()->tableView()->SetIdentifier("lines");
        titles = std::make_unique<Titles>(&header, window, list.get());
        status = std::make_unique<Status>(this);
        titles->GetCocoaView()->AddSubview(status.get());
        header.CalculateColumns(titles->GetWidth());
        header.ColumnsChanged();
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
    }
    ~Scene() override {
        status.reset();
        titles.reset();
        list.reset();
        delete window;
    }

    // Menu items after the layouts: a separator, one item per column, a separator,
    // then save, rename and picture.
    bool ColumnMenu(CPPane& pane, Point where) {
        CPMenu menu(false);
        SetupHeaderMenuManager(menu, &set, nullptr);
        const short columnsAt = short(menu.AddSeparator(false) + 1);
        for (short i = 1; i <= header.GetNbOfColumns(); ++i) {
            unsigned char title[256] = {};
            header.GetColumn(i, nullptr, nullptr, title);
            menu.AddItem(title, true, header.ColumnIsVisible(i), false);
        }
        menu.AddSeparator(false);
        const short saveAt = menu.AddItem(PStr("Enregistrer la disposition\xC9"), true, false, false);
        const short renameAt = menu.AddItem(PStr("Renommer la derni\x8Fre disposition\xC9"), true, false, false);
        const short pictureAt = menu.AddItem(PStr("Montant en image"), true, false, false);
        short menuId = 0, item = 0;
        menu.ChooseItem(0, pane, where, &menuId, &item);
        if (!item) {
            last = "none";
            return true;
        }
        last = "item " + std::to_string(item);
        bool edit = false;
        PlatformPoint at{};
        if (HandleHeaderMenuChoice(header, &set, nullptr, item, nullptr, &edit, &at)) {
            last = edit ? "editor" : "layout " + std::to_string(item);
        } else if (item >= columnsAt && item < columnsAt + header.GetNbOfColumns()) {
            const short index = short(item - columnsAt + 1);
            header.ShowColumn(index, !header.ColumnIsVisible(index));
            last = "column " + std::to_string(header.ColumnToId(index));
        } else if (item == saveAt) {
            CPEditListHeaderColumnsDialog editor(header, set, nullptr);
            last = editor.AddLayout() ? "saved" : "not saved";
        } else if (item == renameAt) {
            const short id = set.GetNthResource(set.GetResourcesCount(), false);
            Str255 name = {};
            set.GetResourceName(id, name);
            last = id && set.RenameResource(id, name) ? "renamed" : "not renamed";
        } else if (item == pictureAt) {
            header.SetColumnImage(header.IdToColumn(3), PStr("list_display.tiff"));
            last = "picture";
        }
        list->Refresh();
        return true;
    }

    std::string Value() {
        std::string s = "columns=";
        for (const CPListHeaderItem& c : header.GetColumns())
            s += std::to_string(c.columnId) + (c.visible ? ":" + std::to_string(c.width) : std::string(":-")) + ",";
        s.pop_back();
        s += " sort=" + std::to_string(header.primary) + (header.primaryUp ? "+" : "-");
        if (header.secondary) s += "," + std::to_string(header.secondary) + (header.secondaryUp ? "+" : "-");
        s += " order=";
        for (size_t i = 0; i < 5; ++i) s += (i ? "," : "") + std::to_string(list->rows[i].number);
        s += " layouts=";
        for (short n = 1; n <= set.GetResourcesCount(); ++n) {
            Str255 name = {};
            set.GetNthResource(n, name);
            s += (n > 1 ? "," : "") + std::string(reinterpret_cast<char*>(name + 1), name[0]);
        }
        unsigned char title[256] = {};
        header.GetColumn(header.IdToColumn(3), title);
        s += " amount=" + std::string(reinterpret_cast<char*>(title + 1), title[0]);
        if (!last.empty()) s += " last=" + last;
        return s;
    }

    MemoryResourceStorage store;
    LayoutSet set;
    Header header;
    CPWindow* window;
    std::unique_ptr<List> list;
    std::unique_ptr<Titles> titles;
    std::unique_ptr<Status> status;
    std::string last;
};

void Header::SetSortColumn(short p, bool pa, short s, bool sa) {
    primary = p;
    primaryUp = pa;
    secondary = s;
    secondaryUp = sa;
    fScene->list->Sort();
    fScene->titles->Refresh();
}

bool Header::LongClick(CPPane* pane, CPGraphicEnv*, short, Point where) { return pane && fScene->ColumnMenu(*pane, where); }

std::string Status::DumpValue() const { return fScene->Value(); }

SceneRegistration sListHeader("listheader", [] { return std::make_unique<Scene>(); });

}  // namespace
