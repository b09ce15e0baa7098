// The main window over a copy of the sample group whose accounts all count for the cash
// position, the current account getting a few operations of 2024, and the cash graph in
// its own window as the group opens it (the group's menu shows it in the main window). A hidden status view on the main window
// tells the graph's cursor day, its range and its zooms.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteTresor.h"
#include "core/CPDates.h"
#include "group/VUVUserModuleWindows.h"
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

// The cursor's day, the range and the zooms of a cash graph.
template <class Graph> std::string GraphText(Graph& t) {
    uint32_t first = 0, last = 0;
    t.GetSelection(&first, &last);
    return "cursor=" + DateText(t.GetCursorDate()) +
           " range=" + (last ? DateText(first) + "-" + DateText(last) : std::string("0")) +
           " h=" + std::to_string(t.GetPrefs().horizZoom) + " v=" + std::to_string(t.GetPrefs().vertZoom);
}

// The group's graph ("tresor"), or the current account's forecast ("tresor-compte").
class TresorStatus : public PlatformView {
public:
    TresorStatus(const char* identifier, VUVCompte** compte)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte) {
        SetIdentifier(identifier);
        SetHidden(true);
    }
    std::string DumpValue() const override {
        if (fCompte) {
            auto* t = *fCompte ? dynamic_cast<VUVCompteTresor*>((*fCompte)->GetCompteTresor()) : nullptr;
            return t ? GraphText(*t) : "closed";
        }
        VUVUserPreferences* group = VUVGetUserPreferences();
        auto* t = group ? dynamic_cast<VUVUserTresor*>(group->GetUserTresor()) : nullptr;
        return t ? GraphText(*t) : "closed";
    }

private:
    VUVCompte** fCompte;
};

struct TresorGroupeScene : ScriptScene {
    // ownWindow: the graph in its own window; else the main window alone, on the group.
    explicit TresorGroupeScene(bool ownWindow = true) {
        VUVUserPreferences* group = VUVGetUserPreferences();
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
        if (courant) courant->SetPrefs(prefs);
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
        if (PlatformWindow* main = shown->window->GetWindow()->GetCocoaWindow())
            for (TresorStatus* view : {&status, &compteStatus}) main->ContentView()->AddSubview(view);
        if (ownWindow)
            if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kVUVTresorShowCommand)) open(*group);
    }
    ~TresorGroupeScene() override {
        status.RemoveFromSuperview();
        compteStatus.RemoveFromSuperview();
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"tresor-groupe"};
    VUVCompte* courant = nullptr;
    TresorStatus status{"tresor", nullptr};
    TresorStatus compteStatus{"tresor-compte", &courant};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sTresorGroupe("tresor-groupe", [] { return std::make_unique<TresorGroupeScene>(); });
// The same group in the main window only: the curves are its displays, the group's and
// the current account's.
SceneRegistration sTresorFenetre("tresor-fenetre", [] { return std::make_unique<TresorGroupeScene>(false); });

}  // namespace
#endif
