// The sample group's current account in the main window, its operations list shown, with
// three expense and income categories and two allocations met by a year of operations:
// its analysis tables and its filters are reached from the account's commands.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string PName(const std::string& text) { return std::string(1, char(text.size())) + text; }

struct AnalysesScene : ScriptScene {
    AnalysesScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        FSSpec file;
        VUVUserCompteServices* services = nullptr;
        if (group->GetNthCompte(1, &file, false)) {
            file.folder = sample.folder + "/Exemples";
            if (!group->GetNthCompte(1, &services, false) || !services)
                sample.container->OpenCompte(file, &services, false, false);
        }
        auto* compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is not open");
        struct Kind {
            const char* name;
            TypeOfCategorie type;
        };
        const Kind kinds[] = {{"Alimentation", 1}, {"Loyer", 1}, {"Salaire", 2}};
        short categories[3] = {};
        for (int i = 0; i < 3; ++i) {
            Categorie record;
            record.type = kinds[i].type;
            std::string name = PName(kinds[i].name);
            auto* text = reinterpret_cast<unsigned char*>(name.data());
            short id = group->GetCategories()->ResourceExists(text) ? group->GetCategories()->GetResourceID(text)
                                                                   : group->GetCategories()->GetUniqueID();
            if (!group->GetCategories()->ResourceExists(id))
                group->GetCategories()->AddResource(id, text, &record, sizeof record, nullptr);
            if (!compte->GetCategories()->ResourceExists(id)) compte->GetCategories()->AddResource(id, text, record, nullptr);
            categories[i] = id;
        }
        short allocations[2] = {};
        const char* projects[] = {"Maison", "Voyage"};
        for (int i = 0; i < 2; ++i) {
            std::string name = PName(projects[i]);
            const short id = compte->GetAffectations()->GetUniqueID();
            compte->GetAffectations()->AddResource(id, reinterpret_cast<unsigned char*>(name.data()), Affectation(),
                                                   nullptr);
            allocations[i] = id;
        }
        // Each month of 2024: the salary, the rent on the house, two grocery runs, one of
        // them for the trip in summer.
        for (uint16_t month = 1; month <= 12; ++month) {
            const struct {
                uint16_t day;
                double amount;
                int categorie, allocation;
            } lines[] = {
                {1, 2400, 2, -1}, {5, -850, 1, 0}, {9, -112.4 - month, 0, -1}, {21, -86.9 - 2 * month, 0, month >= 7 && month <= 8 ? 1 : -1},
            };
            for (const auto& l : lines) {
                Operation op;
                op.date = CPGetDate(l.day, month, 2024);
                op.mois = int16_t(month);
                op.montant = l.amount;
                op.status = kOpPointe;
                op.categorie = categories[l.categorie];
                op.affectation = l.allocation < 0 ? short(0) : allocations[l.allocation];
                int32_t id = 0;
                compte->AddOperation(op, &id, false);
            }
        }
        window = std::make_unique<VUVMainWindow>(*sample.container, *sample.container);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        CPMenuBar bar;
        int32_t shown = 0;
        if (!bar.GetMenuByID(1000, &shown)) bar.InsertMenu(1000, 1000, 3);
        PlatformMenuBar::Shared().Install();
        if (!window->SelectDocumentItem(1001, false, true))
            throw std::runtime_error("the current account is not in the main window");
        window->GetDocumentsView()->SelectItemByID(1001);
    }
    ~AnalysesScene() override {
        window.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"analyses"};
    std::unique_ptr<VUVMainWindow> window;
};

SceneRegistration sAnalyses("analyses-compte", [] { return std::make_unique<AnalysesScene>(); });

}  // namespace
#endif
