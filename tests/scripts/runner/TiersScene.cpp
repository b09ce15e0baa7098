// The main window over a copy of the sample group with third parties of every kind (two
// clients, a supplier, an employee, a partner), named alike in its accounts: the
// sample's salaries come from the first client, its rents go to the supplier, its
// groceries to the second client; every account ticked for the third parties.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "business/VUVUserTiersDetailFilters.h"
#include "business/VUVUserTiersSets.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "records/Operation.h"
#include "records/UserCompte.h"

#include <memory>
#include <string>
#include <utility>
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

struct TiersScene : ScriptScene {
    TiersScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        struct Kind {
            const char* name;
            TypeOfTiers type;
            const char* label; // the sample's operations it takes, by the start of their label
        };
        const Kind kinds[] = {{"Durand Conseil", kTiersClient, "Salaire"},
                              {"Martin et Fils", kTiersClient, "Supermarch"},
                              {"Immobilière du Parc", kTiersFournisseur, "Loyer"},
                              {"Paul Lefèvre", kTiersSalarie, nullptr},
                              {"Claire Dubois", kTiersAssocie, nullptr}};
        for (const Kind& k : kinds) {
            UserTiers t;
            t.type = k.type;
            std::string name = MacRoman(k.name);
            group->GetTiers()->AddResource(group->GetTiers()->GetUniqueID(), P(name), &t, sizeof t, nullptr);
        }
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kVUVModuleTiers, true);
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            if (!group->GetNthCompte(n, &services, false) || !services) {
                if (!group->GetNthCompte(n, &file, false)) continue;
                file.folder = sample.folder + "/Exemples";
                if (!sample.container->OpenCompte(file, &services, false, false)) continue;
            }
            auto* compte = dynamic_cast<VUVCompte*>(services);
            if (!compte || !compte->GetTiers()) continue;
            std::vector<short> ids;
            for (const Kind& k : kinds) {
                UserTiers t;
                t.type = k.type;
                std::string name = MacRoman(k.name);
                ids.push_back(compte->GetTiers()->GetUniqueID());
                compte->GetTiers()->AddResource(ids.back(), P(name), &t, sizeof t, nullptr);
            }
            Operation op;
            int32_t id = 0;
            std::vector<std::pair<int32_t, Operation>> changed;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
                const std::string label(reinterpret_cast<char*>(op.libelle + 1), op.libelle[0]);
                for (size_t i = 0; i < std::size(kinds); ++i)
                    if (kinds[i].label && label.rfind(kinds[i].label, 0) == 0) {
                        op.tiers = ids[i];
                        changed.push_back({id, op});
                    }
            }
            for (auto& [opId, changedOp] : changed) compte->ModifyOperation(opId, changedOp);
        }
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~TiersScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"tiers"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sTiers("tiers-exemple", [] { return std::make_unique<TiersScene>(); });

}  // namespace
#endif
