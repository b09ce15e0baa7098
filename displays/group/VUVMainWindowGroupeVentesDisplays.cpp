#include "displays/group/VUVMainWindowGroupeVentesDisplays.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/kit/PlatformControl.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFixed = 12;
constexpr short kControlWidth = 150;
enum : uint32_t { kTablePane = 2, kItemPane = 1, kFitPane = 4 };

struct Segment {
    const char* label;
    const char* name; // read by screen readers
    uint32_t command;
};

// Text segments sized to their labels, each named for screen readers.
void AddSegments(CPSegmentedControl& control, const Segment (&segments)[3], const char* name) {
    control.ResizeTo(kControlWidth, control.GetHeight(), true);
    for (const Segment& s : segments) {
        unsigned char label[256] = {0};
        stringToPString(s.label, label);
        control.AddTextSegment(label, s.command, true);
    }
    if (PlatformSegmentedControl* platform = control.GetPlatformSegmentedControl()) {
        platform->SetAccessibleName(name);
        for (int n = 0; n < 3; ++n) platform->SetSegmentAccessibleName(n, segments[n].name);
    }
}

constexpr Segment kMQSegments[] = {{"M", "Montants", kVUVVentesAmountsCommand},
                                   {"Q", "Quantités", kVUVVentesQuantitiesCommand},
                                   {"M/Q", "Montants et quantités", kVUVVentesBothCommand}};
constexpr Segment kYearsSegments[] = {{"N", "Sur un an", kVUVVentesOneYearCommand},
                                      {"N/N-1", "Sur deux ans", kVUVVentesTwoYearsCommand},
                                      {"N/N-2", "Sur trois ans", kVUVVentesThreeYearsCommand}};

} // namespace

// ---------------------------------------------------------------- the mode controls

VUVVentesLinesMQSegmentedControl::VUVVentesLinesMQSegmentedControl(CPCommandHandler* handler, CPWindow* window,
                                                                   CPPane* parent, uint32_t id, long left, long top,
                                                                   long height, long resizing)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, 250, height, resizing, kCPSegmentSelectOne,
                         kCPSegmentedPlain, 0) {
    AddSegments(*this, kMQSegments, "Valeurs des cellules");
}

void VUVVentesLinesMQSegmentedControl::SelectDisplay(short mode) {
    switch (mode) {
    case 1: case 4: case 6: SelectSegment(1); break;
    case 2: case 5: case 7: SelectSegment(2); break;
    case 3: SelectSegment(3); break;
    default: break;
    }
}

VUVVentesLinesPeriodSegmentedControl::VUVVentesLinesPeriodSegmentedControl(CPCommandHandler* handler,
                                                                           CPWindow* window, CPPane* parent,
                                                                           uint32_t id, long left, long top,
                                                                           long height, long resizing)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, 250, height, resizing, kCPSegmentSelectOne,
                         kCPSegmentedPlain, 0) {
    AddSegments(*this, kYearsSegments, "Années comparées");
}

void VUVVentesLinesPeriodSegmentedControl::SelectDisplay(short mode) {
    switch (mode) {
    case 1: case 2: case 3: SelectSegment(1); break;
    case 4: case 5: SelectSegment(2); break;
    case 6: case 7: SelectSegment(3); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the panes

void VUVGroupeVentes::Build(VUVMainWindow* window, VUVTablePanes& panes, VUVUserVentes& module,
                            CPContainerView* area) {
    VUVUserPreferences& group = module.GetUserPrefs();
    VUVTableSets sets;
    sets.settings = group.GetTablePrefs();
    sets.positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    sets.pageSetups = dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup());
    // Each table keeps its layout under its own number; its cells hand their invoices over.
    panes.Build(window, module, module.GetTable(), module.GetTopLeft(), module.GetColumnsHeader(),
                module.GetRowsHeader(), sets, area, kTablePane);
}

void VUVGroupeVentes::AddToolbarItems(VUVMainWindow* window, VUVTablePanes& panes, CPViewToolbarView* strip,
                                      VUVUserVentes& module, VUVVentesLinesMQSegmentedControl*& mq,
                                      VUVVentesLinesPeriodSegmentedControl*& years) {
    if (!strip) return;
    CPWindow* host = window ? window->GetWindow() : nullptr;
    CPCommandHandler* handler = &module;
    mq = new VUVVentesLinesMQSegmentedControl(handler, host, strip, kItemPane, 0, 5, 26, kFixed);
    strip->AddControl(mq, kVUVViewToolbarLeft);
    mq->SelectDisplay(module.GetDisplayMode());
    years = new VUVVentesLinesPeriodSegmentedControl(handler, host, strip, kItemPane, 0, 5, 26, kFixed);
    strip->AddControl(years, kVUVViewToolbarLeft);
    years->SelectDisplay(module.GetDisplayMode());
    panes.AddPeriodControls(window, strip, handler, module.GetPeriod());
    panes.AddDevisePopUp(window, strip, handler, &module.GetUserPrefs(), kVUVDeviseMenuCommand, kItemPane);
    panes.AddFitButton(window, strip, kFitPane);
}

void VUVGroupeVentes::ShowFactures(VUVMainWindowDisplay& from, const VUVFacturesRequest& request) {
    VUVHandOverFactures(from, request);
}

CPControl* VUVGroupeVentes::DevisePopUp(const VUVTablePanes& panes) { return panes.GetDevisePopUp(); }

VUVMainWindowDisplay* VUVMakeGroupeVentesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    switch (id) {
    case kVUVGroupeVentesRow:
    case kVUVGroupeVentesParArticlesDisplay:
        return new VUVMainWindowGroupeVentesParArticlesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeVentesParClientsDisplay:
        return new VUVMainWindowGroupeVentesParClientsDisplay(&window, documentItem, id, area, &group);
    default:
        return nullptr;
    }
}
