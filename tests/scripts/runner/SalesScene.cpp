// The main window over a copy of the sample group holding two articles, two clients, a
// supplier and the invoices of the first half of 2024: the group's menu opens the
// sales tables and the dashboard in their own windows.
#include "Scenes.h"
#include "core/CPResourceSet.h"
#include "SampleGroupCopy.h"

#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Facture.h"
#include "records/UserCompte.h"
#include "records/Operation.h"
#include "account/VUVCompte.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <string>
#include <algorithm>
#include <stdexcept>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string MacRoman(const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    mac.insert(mac.begin(), char(mac.size()));
    return mac;
}

struct SalesScene : ScriptScene {
    SalesScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        auto add = [](CPResourceSet* set, const char* name, const void* record, uint32_t size) {
            std::string mac = MacRoman(name);
            const short id = set->GetUniqueID();
            set->AddResource(id, reinterpret_cast<unsigned char*>(mac.data()), record, size, nullptr);
            return id;
        };
        Article article;
        const short conseil = add(group->GetArticles(), "Conseil (jour)", &article, sizeof article);
        const short logiciel = add(group->GetArticles(), "Licence logiciel", &article, sizeof article);
        UserTiers tiers;
        tiers.type = 1;
        const short dupont = add(group->GetTiers(), "Dupont SARL", &tiers, sizeof tiers);
        const short lefevre = add(group->GetTiers(), "Lefèvre et fils", &tiers, sizeof tiers);
        tiers.type = 2;
        const short fournisseur = add(group->GetTiers(), "Papeterie Martin", &tiers, sizeof tiers);
        struct Sale {
            int month;
            short client;
            short article;
            double quantity, pu;
        };
        const Sale sales[] = {{1, dupont, conseil, 3, 650},   {1, lefevre, logiciel, 2, 1200},
                              {2, dupont, conseil, 5, 650},   {3, lefevre, conseil, 1, 650},
                              {3, dupont, logiciel, 4, 1200}, {4, lefevre, logiciel, 1, 1200},
                              {5, dupont, conseil, 2, 650},   {6, fournisseur, conseil, 1, 650}};
        int number = 0;
        for (const Sale& s : sales) {
            Facture f;
            const std::string numero = "F2024-" + std::to_string(++number);
            f.header.numero[0] = uint8_t(numero.size());
            std::memcpy(f.header.numero + 1, numero.data(), numero.size());
            f.header.etat = 3;
            f.header.date = CPGetDate(10, uint16_t(s.month), 2024);
            f.header.mois = CPMonth(s.month);
            f.header.client = s.client;
            f.header.total_ht = s.quantity * s.pu;
            f.header.solde = f.header.total_ht;
            f.header.echeance = f.header.date + 30 * 86400u;
            LigneFacture ligne;
            ligne.article = s.article;
            ligne.quantity = s.quantity;
            ligne.pu = s.pu;
            f.lignes.AddItem(ligne);
            int32_t key = 0;
            group->AddFacture(f, &key, false);
        }
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleTdB, true);
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~SalesScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"ventes"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sSales("ventes-exemple", [] { return std::make_unique<SalesScene>(); });

// The same group, its first account counting in the business tables with a planned
// payment of Dupont SARL, not yet committed.
struct FacturationScene : SalesScene {
    FacturationScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        group->CheckModule(1, kModulePro, true);
        VUVUserCompteServices* open = nullptr;
        if (!group->GetNthCompte(1, &open, false) || !open) open = group->OpenCompte(1, false, false);
        auto* compte = dynamic_cast<VUVCompte*>(open);
        if (!compte) throw std::runtime_error("the sample's first account did not open");
        std::string name = MacRoman("Dupont SARL");
        const short tiers = compte->GetTiers()->GetUniqueID();
        compte->GetTiers()->AddResource(tiers, reinterpret_cast<unsigned char*>(name.data()), UserTiers{}, nullptr);
        Operation op;
        op.date = CPGetDate(20, 7, 2024);
        op.mois = CPMonth(7);
        std::string label = MacRoman("Règlement facture F2024-7");
        std::memcpy(op.libelle, label.data(), std::min(label.size(), sizeof op.libelle));
        op.montant = 1300;
        op.status = kOpPrevu;
        op.tiers = tiers;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
};

SceneRegistration sFacturation("facturation-exemple", [] { return std::make_unique<FacturationScene>(); });

}  // namespace
#endif
