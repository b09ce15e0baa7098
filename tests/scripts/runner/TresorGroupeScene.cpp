// The main window over a copy of the sample group whose accounts all count for the cash
// position, the current account getting a few operations of 2024: the group's menu
// opens the cash graph in its own window. A hidden status view on the main window
// tells the graph's cursor day, its range and its zooms.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVUserTresor.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string DateText(uint32_t date) {
    if (date == 0) return "0";
    return std::to_string(CPGetDayOfMonth(date)) + "/" + std::to_string(CPGetMonth(date)) + "/" +
           std::to_string(CPGetYear(date));
}

class TresorStatus : public PlatformView {
public:
    TresorStatus() : PlatformView(PlatformMakeRect(0, 0, 1, 1)) {
        SetIdentifier("tresor");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        VUVUserPreferences* group = VUVGetUserPreferences();
        auto* t = group ? dynamic_cast<VUVUserTresor*>(group->GetUserTresor()) : nullptr;
        if (!t) return "closed";
        uint32_t first = 0, last = 0;
        t->GetSelection(&first, &last);
        return "cursor=" + DateText(t->GetCursorDate()) +
               " range=" + (last ? DateText(first) + "-" + DateText(last) : std::string("0")) +
               " h=" + std::to_string(t->GetPrefs().horizZoom) + " v=" + std::to_string(t->GetPrefs().vertZoom);
    }
};

struct TresorGroupeScene : ScriptScene {
    TresorGroupeScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        VUVCompte* courant = nullptr;
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            group->CheckModule(n, kModuleTresor, true);
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            if (!group->GetNthCompte(n, &services, false) || !services) {
                if (!group->GetNthCompte(n, &file, false)) continue;
                file.folder = sample.folder + "/Exemples";
                if (!sample.container->OpenCompte(file, &services, false, false)) continue;
            }
            if (!courant) courant = dynamic_cast<VUVCompte*>(services);
        }
        if (courant) {
            struct Planned {
                int day, month;
                double amount;
                OpStatus status;
            };
            for (const Planned& p : {Planned{3, 2, 1800, kOpPointe}, Planned{5, 4, -650, kOpPointe},
                                     Planned{10, 6, -400, kOpEngage}, Planned{2, 9, -900, kOpPrevu}}) {
                ::Operation op;
                op.date = CPGetDate(uint16_t(p.day), uint16_t(p.month), 2024);
                op.mois = int16_t(p.month);
                op.montant = p.amount;
                op.status = p.status;
                int32_t id = 0;
                courant->AddOperation(op, &id, false);
            }
        }
        VUVCompteTresorPrefs prefs;
        prefs.period = {CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2024)};
        prefs.showGrid = 1;
        group->SetPrefs(prefs);
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
        if (PlatformWindow* main = shown->window->GetWindow()->GetCocoaWindow())
            main->ContentView()->AddSubview(&status);
    }
    ~TresorGroupeScene() override {
        status.RemoveFromSuperview();
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"tresor-groupe"};
    TresorStatus status;
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sTresorGroupe("tresor-groupe", [] { return std::make_unique<TresorGroupeScene>(); });

}  // namespace
#endif
