// The main window over a copy of the sample group whose categories fall under three
// budget posts (Logement, Vie courante, Revenus), with the current account's
// operations of January 2024 categorised: the group's menu opens the budget in its own
// window.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string MacRoman(const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    mac.insert(mac.begin(), char(mac.size()));
    return mac;
}
const unsigned char* P(const std::string& pascal) { return reinterpret_cast<const unsigned char*>(pascal.data()); }

struct BudgetScene : ScriptScene {
    BudgetScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        struct Kind {
            const char* categorie;
            const char* poste;
            uint8_t type;
        };
        const Kind kinds[] = {{"Loyer", "Logement", 1},
                              {"Courses", "Vie courante", 1},
                              {"Énergie", "Logement", 1},
                              {"Salaire", "Revenus", 2}};
        for (const Kind& k : kinds) {
            Categorie c;
            c.type = k.type;
            std::string name = MacRoman(k.categorie);
            group->GetCategories()->AddResource(group->GetCategories()->GetUniqueID(),
                                                reinterpret_cast<unsigned char*>(name.data()), &c, sizeof c, nullptr);
            group->SetCategoriePoste(P(name), P(MacRoman(k.poste)), true);
        }
        // Every account counts for the budget; the current account's operations fall
        // under its categories.
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleBudget, true);
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            // Open already, or opened from the copy.
            if (!group->GetNthCompte(n, &services, false) || !services) {
                if (!group->GetNthCompte(n, &file, false)) continue;
                file.folder = sample.folder + "/Exemples";
                if (!sample.container->OpenCompte(file, &services, false, false)) continue;
            }
            auto* compte = dynamic_cast<VUVCompte*>(services);
            if (!compte) continue;
            short ids[4] = {};
            for (int i = 0; i < 4; ++i) {
                Categorie c;
                c.type = kinds[i].type;
                std::string name = MacRoman(kinds[i].categorie);
                ids[i] = compte->GetCategories()->GetUniqueID();
                compte->GetCategories()->AddResource(ids[i], reinterpret_cast<unsigned char*>(name.data()), c,
                                                     nullptr);
            }
            Operation op;
            int32_t id = 0;
            std::vector<std::pair<int32_t, Operation>> changed;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
                const std::string label(reinterpret_cast<char*>(op.libelle + 1), op.libelle[0]);
                const short categorie = label == "Loyer"                         ? ids[0]
                                        : label.rfind("Supermarch", 0) == 0       ? ids[1]
                                        : label.find("lectricit") != std::string::npos ? ids[2]
                                        : label.rfind("Salaire", 0) == 0          ? ids[3]
                                                                                  : short(0);
                if (!categorie) continue;
                op.categorie = categorie;
                changed.push_back({id, op});
            }
            for (auto& [opId, changedOp] : changed) compte->ModifyOperation(opId, changedOp);
        }
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~BudgetScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"budget"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sBudget("budget-exemple", [] { return std::make_unique<BudgetScene>(); });

// The same group with the budget's window already open, as the group's menu opens it.
struct BudgetTableScene : BudgetScene {
    BudgetTableScene() {
        if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kBudgetCommand)) open(*VUVGetUserPreferences());
    }
    static constexpr uint32_t kBudgetCommand = 2016;
};

SceneRegistration sBudgetTable("budget-table", [] { return std::make_unique<BudgetTableScene>(); });

// The same group with the schedule's window open, as the group opens it outside the main
// window (there, its command shows the schedule's display).
struct EcheancierWindowScene : BudgetScene {
    EcheancierWindowScene() {
        if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kEcheancierCommand)) open(*VUVGetUserPreferences());
    }
    static constexpr uint32_t kEcheancierCommand = 2009;
};

SceneRegistration sEcheancierWindow("budget-echeancier", [] { return std::make_unique<EcheancierWindowScene>(); });

}  // namespace
#endif
