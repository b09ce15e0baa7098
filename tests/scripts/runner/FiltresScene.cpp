// The main window over a copy of the sample group with a set of two saved filters that
// take every operation of the current account: the group's menu opens the filter totals
// in their own window.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct FiltresScene : ScriptScene {
    FiltresScene() {
        // The program's criteria and their editor, as the application installs them.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        gRecordHooks.selectionEditor = &VUVEditSelection;
        VUVUserPreferences* group = VUVGetUserPreferences();
        // Only the current account counts for the filters: the savings account stays closed.
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleFiltres, n == 1);
        FSSpec file;
        VUVUserCompteServices* services = nullptr;
        if (group->GetNthCompte(1, &file, false) && (!group->GetNthCompte(1, &services, false) || !services)) {
            file.folder = sample.folder + "/Exemples";
            sample.container->OpenCompte(file, &services, false, false);
        }
        // A set of two filters that take every operation, one named as an automatic set
        // names its filters; an empty set beside it.
        CPResourceSet* filters = group->GetFilters();
        CPResourceSet* sets = group->GetFiltersSets();
        const int32_t none = 0;
        auto add = [](CPResourceSet* set, const std::string& name, const void* data, uint32_t size) {
            std::string pascal(1, char(name.size()));
            pascal += name;
            const short id = set->GetUniqueID();
            set->AddResource(id, reinterpret_cast<unsigned char*>(pascal.data()), data, size, nullptr);
            return id;
        };
        add(sets, "Autres", &none, sizeof none);
        const short courant = add(sets, "Budget courant", &none, sizeof none);
        VUVSelectionMask mask;
        mask.ISelectionMask();
        for (const char* name : {"Toutes les operations", "[7]Mouvements"})
            sets->SetSupResourceID(add(filters, name, &mask, sizeof mask), courant);
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~FiltresScene() override {
        shown.reset();
        sample.Close();
        gRecordHooks.selectionEditor = nullptr;
        gRecordHooks.selectionModule = nullptr;
    }
    SampleGroupCopy sample{"filtres"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sFiltres("filtres-exemple", [] { return std::make_unique<FiltresScene>(); });

// The same group with the filter totals in their own window, as a script's module object
// opens them (the group's menu shows them in the main window).
struct FiltresFenetreScene : FiltresScene {
    FiltresFenetreScene() {
        if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kFiltresCommand)) open(*VUVGetUserPreferences());
    }
    static constexpr uint32_t kFiltresCommand = 2013;
};

SceneRegistration sFiltresFenetre("filtres-fenetre", [] { return std::make_unique<FiltresFenetreScene>(); });

}  // namespace
#endif
