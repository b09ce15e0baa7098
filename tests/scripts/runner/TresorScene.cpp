// The cash-flow forecast of the sample group's current account, in the window of its own
// that the account's "Trésorerie" command opens, over a copy of the sample group whose
// current account gets a few operations of 2024 and a simulated bonus. The simulation
// is shown with its lines under the curve; a hidden status view tells the cursor's day,
// the range, the zooms, the number of lines and whether the bonus is still there.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteTresor.h"
#include "core/CPDates.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct TresorScene;

class Status : public PlatformView {
public:
    explicit Status(TresorScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    TresorScene& fScene;
};

std::string DateText(uint32_t date) {
    if (date == 0) return "0";
    return std::to_string(CPGetDayOfMonth(date)) + "/" + std::to_string(CPGetMonth(date)) + "/" +
           std::to_string(CPGetYear(date));
}

struct TresorScene : ScriptScene {
    TresorScene() : sample("tresor") {
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Operations();
        VUVCompteTresorPrefs prefs;
        prefs.period = {CPGetDate(1, 1, 2024), CPGetDate(31, 12, 2024)};
        prefs.horizZoom = 2;
        prefs.showGrid = 1;
        prefs.showSimulation = 1;
        compte->SetPrefs(prefs);
        if (!compte->DoCommand(kVUVCompteTresorShowCommand)) throw std::runtime_error("no forecast command");
        tresor = dynamic_cast<VUVCompteTresor*>(compte->GetCompteTresor());
        if (!tresor || !tresor->GetWindow() || !tresor->GetCurveView())
            throw std::runtime_error("the forecast did not open");
        tresor->GetWindow()->SetPosition(Rect{40, 0, 640, 1240});
        status = std::make_unique<Status>(*this);
        tresor->GetCurveView()->GetCocoaView()->AddSubview(status.get());
    }
    ~TresorScene() override {
        status.reset();
        sample.Close();
    }

    void Add(int day, int month, double amount, OpStatus status) {
        ::Operation op;
        op.date = CPGetDate(uint16_t(day), uint16_t(month), 2024);
        op.mois = int16_t(month);
        op.montant = amount;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    void Operations() {
        Add(3, 2, 1800, kOpPointe);
        Add(5, 4, -650, kOpPointe);
        Add(10, 6, -400, kOpEngage);
        Add(2, 9, -900, kOpPrevu);
        Simulation prime;
        prime.next = 0;
        prime.debCred = 1;
        prime.montant[0] = 3;
        std::memcpy(prime.montant + 1, "300", 3);
        prime.hasNbrLimit = 1;
        prime.numberLimit = 3;
        primeId = compte->GetSimulations()->GetUniqueID();
        compte->GetSimulations()->AddResource(primeId, PStr("Prime").data, prime, nullptr);
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    VUVCompteTresor* tresor = nullptr;
    short primeId = 0;
    std::unique_ptr<Status> status;
};

std::string Status::DumpValue() const {
    VUVCompteTresor* t = fScene.compte ? dynamic_cast<VUVCompteTresor*>(fScene.compte->GetCompteTresor()) : nullptr;
    if (!t) return "closed";
    uint32_t first = 0, last = 0;
    t->GetSelection(&first, &last);
    std::string text = "cursor=" + DateText(t->GetCursorDate());
    text += " range=" + (last ? DateText(first) + "-" + DateText(last) : std::string("0"));
    text += " h=" + std::to_string(t->GetPrefs().horizZoom) + " v=" + std::to_string(t->GetPrefs().vertZoom);
    text += " prime=" + std::string(fScene.compte->GetSimulations()->ResourceExists(fScene.primeId) ? "1" : "0");
    return text;
}

SceneRegistration sTresor("tresor", [] { return std::make_unique<TresorScene>(); });

}  // namespace
#endif
