#include "displays/account/VUVMainWindowCompteAnalysisDisplays.h"

#include "account/VUVCompte.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "ui/CPMenuBar.h"

namespace {

enum : short { kAnalysisTablePane = 1, kBilanTablePane = 2 };
// Menu 2 of the bar (help) and the menu the analysis menu goes before.
constexpr int32_t kHelpMenuID = 2, kMenuBefore = 3;
enum : short { kHelpItems = 130 };
// The record commands of the modules: the categories' (or, in the allocations, the
// allocations') list, and the cross table's rows and columns.
enum : uint32_t { kRecordsCommand = 4110 };

constexpr VUVCompteAnalysisLayout kCategoriesLayout(uint32_t pane) {
    return {pane, kVUVAnalysisMenuID, kVUVAnalysisMenuID, kVUVAnalysisHelpItems, {{kRecordsCommand, kVUVCompteCategoriesDisplay}, {0, 0}}};
}
constexpr VUVCompteAnalysisLayout kAffectationsLayout = {
    kAnalysisTablePane, kVUVAnalysisMenuID, kVUVAnalysisMenuID, kVUVAnalysisHelpItems, {{kRecordsCommand, kVUVCompteAffectationsDisplay}, {0, 0}}};
constexpr VUVCompteAnalysisLayout kCroiseLayout = {
    kAnalysisTablePane,
    kVUVCroiseAnalysisMenu,
    kVUVAnalysisMenuID,
    kVUVCroiseAnalysisHelpItems,
    {{kVUVCroiseCmdCategories, kVUVCompteCategoriesDisplay}, {kVUVCroiseCmdAffectations, kVUVCompteAffectationsDisplay}}};

void SetHelpItems(short items) {
    CPMenuBar bar;
    int32_t help = 0;
    if (bar.GetMenuByID(kHelpMenuID, &help)) bar.SetMenuItems(help, items);
}

} // namespace

void VUVInstallAnalysisMenus(const VUVCompteAnalysisLayout& layout, int32_t& menu) {
    SetHelpItems(layout.helpItems);
    if (menu > 0) return;
    CPMenuBar bar;
    const int32_t made = bar.InsertMenu(layout.menu, int32_t(layout.menuID), kMenuBefore);
    menu = made > 0 ? made : 0;
}

void VUVRemoveAnalysisMenus(int32_t& menu, int32_t& subViewMenu) {
    SetHelpItems(kHelpItems);
    CPMenuBar bar;
    for (int32_t* inserted : {&menu, &subViewMenu}) {
        if (*inserted > 0) bar.RemoveMenu(*inserted);
        *inserted = 0;
    }
}

bool VUVAnalysisInOwnWindow(VUVModule* module) {
    if (!module || !module->OwnsWindow()) return false;
    module->MoveToFront();
    return true;
}

const VUVCompteAnalysisLayout::GoTo* VUVFindAnalysisGoTo(const VUVCompteAnalysisLayout& layout, uint32_t command) {
    for (const auto& g : layout.goTos)
        if (g.command != 0 && g.command == command) return &g;
    return nullptr;
}

CPControl* VUVAnalysisDevisePopUp(const VUVTablePanes& panes) { return panes.GetDevisePopUp(); }

VUVMainWindowCompteBilanDisplay::VUVMainWindowCompteBilanDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte)
    : VUVMainWindowCompteTableDisplay_T(window, documentItem, display, area, compte,
                                        kCategoriesLayout(kBilanTablePane), *compte, TypeOfBilan(0),
                                        *compte->GetCategories(), true) {
    VUVCompteBilanTable& table = GetTable();
    BuildPanes(table, table.GetTopLeft(), table.GetColumns(), table.GetRows());
    ICompteBilan(window ? window->GetWindow() : nullptr);
    Started();
}

VUVMainWindowCompteSubBilanDisplay::VUVMainWindowCompteSubBilanDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVCompte* compte, TypeOfBilan kind)
    : VUVMainWindowCompteTableDisplay_T(window, documentItem, display, area, compte,
                                        kCategoriesLayout(kAnalysisTablePane), *compte, kind, true) {
    VUVCompteBilanTable& table = GetTable();
    BuildPanes(table, table.GetTopLeft(), table.GetColumns(), table.GetRows());
    ICompteBilan(window ? window->GetWindow() : nullptr);
    Started();
}

VUVMainWindowCompteBilanAffectationsDisplay::VUVMainWindowCompteBilanAffectationsDisplay(VUVMainWindow* window,
                                                                                         short documentItem,
                                                                                         short display,
                                                                                         CPContainerView* area,
                                                                                         VUVCompte* compte)
    : VUVMainWindowCompteTableDisplay_T(window, documentItem, display, area, compte, kAffectationsLayout, *compte,
                                        true) {
    VUVCompteAffectationsTable& table = GetTable();
    BuildPanes(table, table.GetTopLeft(), table.GetColumns(), table.GetRows());
    ICompteAffectations(window ? window->GetWindow() : nullptr);
    Started();
}

VUVMainWindowCompteBilanCroiseDisplay::VUVMainWindowCompteBilanCroiseDisplay(VUVMainWindow* window,
                                                                             short documentItem, short display,
                                                                             CPContainerView* area, VUVCompte* compte)
    : VUVMainWindowCompteTableDisplay_T(window, documentItem, display, area, compte, kCroiseLayout, *compte, true) {
    VUVCompteBilanCroiseTable& table = GetTable();
    BuildPanes(table, table.GetTopLeft(), table.GetColumns(), table.GetRows());
    ICompteBilanCroise(window ? window->GetWindow() : nullptr);
    Started();
}

VUVMainWindowDisplay* VUVMakeCompteAnalysisDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVCompte& compte) {
    VUVModule* open = nullptr;
    switch (id) {
    case kVUVCompteBilanDisplay: open = compte.GetCompteBilan(0); break;
    case kVUVCompteBilanRecettesDisplay: open = compte.GetCompteBilan(2); break;
    case kVUVCompteBilanDepensesDisplay: open = compte.GetCompteBilan(1); break;
    case kVUVCompteBilanEpargneDisplay: open = compte.GetCompteBilan(3); break;
    case kVUVCompteBilanAffectationsDisplay: open = compte.GetCompteAffectations(); break;
    case kVUVCompteBilanCroiseDisplay: open = compte.GetCompteBilanCroise(); break;
    default: return nullptr;
    }
    if (VUVAnalysisInOwnWindow(open)) return nullptr;
    VUVMainWindow* w = &window;
    switch (id) {
    case kVUVCompteBilanDisplay: return new VUVMainWindowCompteBilanDisplay(w, documentItem, id, area, &compte);
    case kVUVCompteBilanRecettesDisplay:
        return new VUVMainWindowCompteBilanRecettesDisplay(w, documentItem, id, area, &compte);
    case kVUVCompteBilanDepensesDisplay:
        return new VUVMainWindowCompteBilanDepensesDisplay(w, documentItem, id, area, &compte);
    case kVUVCompteBilanEpargneDisplay:
        return new VUVMainWindowCompteBilanEpargneDisplay(w, documentItem, id, area, &compte);
    case kVUVCompteBilanAffectationsDisplay:
        return new VUVMainWindowCompteBilanAffectationsDisplay(w, documentItem, id, area, &compte);
    default: return new VUVMainWindowCompteBilanCroiseDisplay(w, documentItem, id, area, &compte);
    }
}
