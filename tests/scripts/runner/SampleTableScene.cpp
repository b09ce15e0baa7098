// The main window over a copy of the sample group, showing a small table of its
// accounts (income and expenses of each) as a table display: a cell's operations or a
// title's chart fill the sub-view under the table, through the table's menu; windows
// opened from it close with the group, a cell's detail window with its account. The
// menu commands that no window takes go to the container, as the program's delegate
// sends them.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "cocoa/CocoaTableViewController.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "script/CPWebAccess.h"
#include "tests/support/CompteTable.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

using namespace compte_table;

constexpr short kTableDisplay = 9700;

struct Sets {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVTableView::DisplayInfosSet infos{store, CPFourCC("tdsp")};
    VUVWindowPosSet positions{store};
    VUVPageSetupSet pageSetups{store};
};

class SceneWindow : public VUVMainWindow {
public:
    SceneWindow(SampleGroupContainer& container, std::unique_ptr<CompteTable>& table, TableModule& module, Sets& sets)
        : VUVMainWindow(container, container), mTable(table), mModule(module), mSets(sets) {}

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id != kTableDisplay || !mTable) return VUVMainWindow::MakeDisplay(id, area);
        // The windows opened from the table close with the group.
        return new CompteTableDisplay(this, GetSelectedDocumentItem(), id, area, mModule, GetUserPreferences(),
                                      *mTable, mSets.infos, mSets.positions, mSets.pageSetups);
    }

private:
    std::unique_ptr<CompteTable>& mTable;
    TableModule& mModule;
    Sets& mSets;
};

struct SampleTableScene;

// The application's delegate: what no window takes is the container's to validate and
// perform (closing every account, among others).
class ContainerCommands : public PlatformResponder {
public:
    explicit ContainerCommands(VUV3Container& container) : fContainer(container) {}
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        bool enabled = false, checked = false;
        if (!fContainer.GetCommandState(uint32_t(item.Tag()), &enabled, &checked)) return std::nullopt;
        return enabled;
    }
    bool MenuAction(PlatformMenuItem& item) override { return fContainer.DoCommand(uint32_t(item.Tag())); }

private:
    VUV3Container& fContainer;
};

// What the sub-view shows, for the script's checks.
class Status : public PlatformView {
public:
    explicit Status(SampleTableScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    SampleTableScene& fScene;
};

// The accounts' operations that carry a note (N) or an enclosure (P), for the script's
// checks of what the detail windows change: "Compte courant: Loyer=NP"; an account
// closed since the scene opened is gone from the text ("aucun compte" when all are).
class Marks : public PlatformView {
public:
    explicit Marks(SampleTableScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("operations");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    SampleTableScene& fScene;
};

struct SampleTableScene : ScriptScene {
    SampleTableScene() {
        // The application's selection module, as the program installs it at start: the
        // detail windows search with it.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        gRecordHooks.selectionEditor = &VUVEditSelection;
        // The group's accounts, open as a report opens them.
        std::vector<VUVCompte*> comptes;
        VUVUserPreferences* prefs = VUVGetUserPreferences();
        for (short n = 1; prefs && n <= prefs->GetNbOfComptes(); ++n) {
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            if (!prefs->GetNthCompte(n, &file, false)) continue;
            // The group's list may still lead to the build's sample, which the scene
            // must not change: the copy's file of the same name is opened.
            file.folder = sample.folder + "/Exemples";
            if (container->OpenCompte(file, &services, false, false))
                if (auto* compte = dynamic_cast<VUVCompte*>(services)) comptes.push_back(compte);
        }
        table = std::make_unique<CompteTable>(comptes);
        module = std::make_unique<TableModule>(*container, &sets.positions, &sets.pageSetups);
        window = std::make_unique<SceneWindow>(*container, table, *module, sets);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        window->SelectDisplay(kTableDisplay, true);
        commands = std::make_unique<ContainerCommands>(*container);
        PlatformWindowServer::Shared().SetApplicationResponder(commands.get());
        // The table's menu, as an analysis module puts its own in the bar.
        CPMenuBar bar;
        const int32_t menu = bar.AddMenu(PStr("Tableau").data, 1200);
        bar.AddMenuItem(menu, PStr("D\x8Etail de la cellule").data, kVUVViewCellCommand, 'D');
        bar.AddMenuItem(menu, PStr("Graphique de la colonne").data, kVUVViewColumnCommand, 'K');
        bar.AddMenuItem(menu, PStr("Graphique de la ligne").data, kVUVViewRowCommand, 'G');
        PlatformMenuBar::Shared().Install();
        if (VUVMainWindowTableView* grid = Grid()) {
            grid->GetTableController()->tableView()->SetIdentifier("tableau");
            status = std::make_unique<Status>(*this);
            grid->GetCocoaView()->AddSubview(status.get());
            marks = std::make_unique<Marks>(*this);
            grid->GetCocoaView()->AddSubview(marks.get());
            window->GetWindow()->GetCocoaWindow()->MakeFirstResponder(grid->GetTableController()->tableView());
        }
    }
    ~SampleTableScene() override {
        PlatformWindowServer::Shared().SetApplicationResponder(nullptr);
        marks.reset();
        status.reset();
        window.reset();
        module.reset();
        table.reset();
        sample.Close();
        gRecordHooks.selectionEditor = nullptr;
        gRecordHooks.selectionModule = nullptr;
    }
    CompteTableDisplay* Display() const {
        return window ? dynamic_cast<CompteTableDisplay*>(window->GetDisplay()) : nullptr;
    }
    VUVMainWindowTableView* Grid() const { return Display() ? Display()->GetTableView() : nullptr; }

    SampleGroupCopy sample{"tableau"};
    std::unique_ptr<SampleGroupContainer>& container = sample.container;
    Sets sets;
    std::unique_ptr<CompteTable> table;
    std::unique_ptr<TableModule> module;
    std::unique_ptr<SceneWindow> window;
    std::unique_ptr<Status> status;
    std::unique_ptr<Marks> marks;
    std::unique_ptr<ContainerCommands> commands;
};

std::string Marks::DumpValue() const {
    std::string text;
    for (VUVCompte* compte : fScene.table ? fScene.table->comptes : std::vector<VUVCompte*>{}) {
        if (!compte) continue;
        Str255 name = {};
        compte->GetName(name);
        std::string marked;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
            if (!op.note && !op.pj) continue;
            marked += std::string(marked.empty() ? "" : ",") + PlatformMacRomanToUTF8(Text(op.libelle)) + "=" +
                      (op.note ? "N" : "") + (op.pj ? "P" : "");
        }
        text += std::string(text.empty() ? "" : "; ") + PlatformMacRomanToUTF8(Text(name)) + ": " +
                (marked.empty() ? "-" : marked);
    }
    return text.empty() ? "aucun compte" : text;
}

std::string Status::DumpValue() const {
    CompteTableDisplay* display = fScene.Display();
    if (!display) return "no display";
    VUVMainWindowDisplay* sub = display->GetSubDisplay();
    std::string text = "sub=" + std::to_string(display->GetSubViewID());
    if (auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) {
        text += " detail lines=" + std::to_string(detail->GetNbOfItems());
    } else if (auto* chart = dynamic_cast<VUVMainWindowGraphSubDisplay*>(sub)) {
        text += " chart kind=" +
                std::to_string(chart->GetKindControl() ? chart->GetKindControl()->GetSelectedSegment() : -1) +
                " title=" + PlatformMacRomanToUTF8(Text(chart->GetTitle()));
    } else if (dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub)) {
        text += " prompt";
    } else {
        text += " empty";
    }
    if (VUVMainWindowTableView* grid = fScene.Grid(); grid && grid->GetSelection())
        text += " selection=" + std::to_string(int(grid->GetSelection()->GetSelectionKind()));
    return text;
}

SceneRegistration sSampleTable("tableau-exemple", [] { return std::make_unique<SampleTableScene>(); });

}  // namespace
#endif
