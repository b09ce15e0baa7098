// The main window over a copy of the sample group whose January 2024 operations carry
// categories (rent, groceries, salary) and two analytic allocations (Maison, Travail),
// every account ticked for the balances: the group's menu opens the allocations and the
// result by month in windows of their own. The deals scene adds two deals (over the rent
// and the salary) and a second currency.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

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
unsigned char* P(std::string& pascal) { return reinterpret_cast<unsigned char*>(pascal.data()); }

struct MonthsScene : ScriptScene {
    // deals: two deals over the rent and the salary, and a second currency.
    explicit MonthsScene(bool deals) : sample(deals ? "affaires" : "months") {
        VUVUserPreferences* group = VUVGetUserPreferences();
        struct Kind {
            const char* categorie;
            uint8_t type;
            double objectif;
        };
        const Kind kinds[] = {{"Loyer", 1, -700}, {"Courses", 1, -250}, {"Salaire", 2, 2000}};
        const char* allocations[] = {"Maison", "Travail"};
        const char* dealNames[] = {"Chantier Nord", "Salon 2024"};
        for (const Kind& k : kinds) {
            Categorie c;
            c.type = k.type;
            c.objectif = k.objectif;
            std::string name = MacRoman(k.categorie);
            group->GetCategories()->AddResource(group->GetCategories()->GetUniqueID(), P(name), &c, sizeof c,
                                                nullptr);
        }
        for (const char* a : allocations) {
            Affectation record;
            record.objectif = a[0] == 'M' ? -900 : 1500;
            std::string name = MacRoman(a);
            group->GetAffectations()->AddResource(group->GetAffectations()->GetUniqueID(), P(name), &record,
                                                  sizeof record, nullptr);
        }
        for (const char* a : dealNames) {
            if (!deals) break;
            UserAffaire record;
            record.objectif = a[0] == 'C' ? -1000 : 2500;
            std::string name = MacRoman(a);
            group->GetAffaires()->AddResource(group->GetAffaires()->GetUniqueID(), P(name), &record, sizeof record,
                                              nullptr);
        }
        // A second currency to show the tables in: the record is named by its code, which
        // is what the tables convert with; the pop-ups show its full name.
        if (deals) {
            Devise dollar;
            dollar.taux = 1.1; // one dollar is worth 1.10 of the group's currency
            std::string usd = MacRoman("USD"), dollarName = MacRoman("Dollar");
            CPSetFieldText(dollar.monnaie, sizeof dollar.monnaie, P(dollarName));
            group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), P(usd), &dollar, sizeof dollar,
                                             nullptr);
        }
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleBilan, true);
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            if (!group->GetNthCompte(n, &services, false) || !services) {
                if (!group->GetNthCompte(n, &file, false)) continue;
                file.folder = sample.folder + "/Exemples";
                if (!sample.container->OpenCompte(file, &services, false, false)) continue;
            }
            auto* compte = dynamic_cast<VUVCompte*>(services);
            if (!compte) continue;
            short categories[3] = {}, affectations[2] = {}, affaires[2] = {};
            for (int i = 0; i < 3; ++i) {
                Categorie c;
                c.type = kinds[i].type;
                std::string name = MacRoman(kinds[i].categorie);
                categories[i] = compte->GetCategories()->GetUniqueID();
                compte->GetCategories()->AddResource(categories[i], P(name), c, nullptr);
            }
            for (int i = 0; i < 2; ++i) {
                std::string name = MacRoman(allocations[i]);
                affectations[i] = compte->GetAffectations()->GetUniqueID();
                compte->GetAffectations()->AddResource(affectations[i], P(name), Affectation{}, nullptr);
                if (!deals) continue;
                std::string deal = MacRoman(dealNames[i]);
                affaires[i] = compte->GetAffaires()->GetUniqueID();
                compte->GetAffaires()->AddResource(affaires[i], P(deal), UserAffaire{}, nullptr);
            }
            Operation op;
            int32_t id = 0;
            std::vector<std::pair<int32_t, Operation>> changed;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
                const std::string label(reinterpret_cast<char*>(op.libelle + 1), op.libelle[0]);
                const int kind = label == "Loyer"                   ? 0
                                 : label.rfind("Supermarch", 0) == 0 ? 1
                                 : label.rfind("Salaire", 0) == 0    ? 2
                                                                     : -1;
                if (kind < 0) continue;
                op.categorie = categories[kind];
                op.affectation = affectations[kind == 2 ? 1 : 0];
                // The rent goes to the first deal, the salary to the second.
                if (deals && kind != 1) op.affaire = affaires[kind == 2 ? 1 : 0];
                changed.push_back({id, op});
            }
            for (auto& [opId, changedOp] : changed) compte->ModifyOperation(opId, changedOp);
        }
        // The reports show the first quarter of 2024.
        VUVCompteAffectationsPrefs affectations;
        affectations.period.begin = CPGetDate(1, 1, 2024);
        affectations.period.end = CPGetDate(31, 3, 2024);
        group->SetPrefs(affectations);
        VUVCompteBilanPrefs bilan;
        bilan.period = affectations.period;
        group->SetPrefs(0, bilan);
        if (deals) {
            VUVUserAffairesPrefs affairesPrefs;
            group->GetPrefs(&affairesPrefs);
            affairesPrefs.period = affectations.period;
            group->SetPrefs(affairesPrefs);
        }
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~MonthsScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample;
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sMonths("months-exemple", [] { return std::make_unique<MonthsScene>(false); });
SceneRegistration sDeals("affaires-exemple", [] { return std::make_unique<MonthsScene>(true); });

}  // namespace
#endif
