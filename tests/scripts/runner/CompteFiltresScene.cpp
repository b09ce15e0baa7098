// The saved filters of the sample group's current account, in the window of their own
// that the account's "Filtres du compte" command opens. The rent and the electricity
// are housing, the rent and the shopping go to the home; a set of one filter that
// takes every operation, named as a generated set names its filters, is shown first.
// A hidden status view tells the set shown and its filters.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "accountmodules/VUVCompteFiltres.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct CompteFiltresScene;

class CompteFiltresStatus : public PlatformView {
public:
    explicit CompteFiltresStatus(CompteFiltresScene& scene)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    CompteFiltresScene& fScene;
};

struct CompteFiltresScene : ScriptScene {
    CompteFiltresScene() : sample("filtres-compte") {
        // The program's criteria, as the application installs them.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Bookings();
        CPResourceSet* sets = compte->GetFiltersSets();
        const short set = sets->GetUniqueID();
        const int32_t none = 0;
        sets->AddResource(set, PStr("Budget courant").data, &none, sizeof none, nullptr);
        VUVSelectionMask everything;
        VUVCompteFiltersSet* filters = compte->GetFilters();
        const short filter = filters->GetUniqueID();
        filters->AddResource(filter, PStr("[7]Toutes les op\x8Erations").data, everything, nullptr);
        sets->SetSupResourceID(filter, set);
        VUVCompteFiltresPrefs prefs;
        prefs.setID = set;
        prefs.period.begin = CPGetDate(1, 1, 2024);
        prefs.period.end = CPGetDate(31, 3, 2024);
        compte->SetPrefs(prefs);
        if (!compte->DoCommand(kVUVCompteFiltresShowCommand)) throw std::runtime_error("no filters command");
        filtres = dynamic_cast<VUVCompteFiltres*>(compte->GetCompteFiltres());
        if (!filtres || !filtres->GetWindow() || !filtres->GetFrontTableView())
            throw std::runtime_error("the filters did not open");
        filtres->GetWindow()->SetPosition(Rect{60, 40, 420, 900});
        status = std::make_unique<CompteFiltresStatus>(*this);
        filtres->GetWindow()->GetCocoaWindow()->ContentView()->AddSubview(status.get());
    }
    ~CompteFiltresScene() override {
        status.reset();
        sample.Close();
        gRecordHooks.selectionModule = nullptr;
    }

    void Bookings() {
        auto* categories = compte->GetCategories();
        auto* affectations = compte->GetAffectations();
        const short logement = categories->GetUniqueID();
        categories->AddResource(logement, PStr("Logement").data, Categorie(), nullptr);
        const short courses = categories->GetUniqueID();
        categories->AddResource(courses, PStr("Courses").data, Categorie(), nullptr);
        const short maison = affectations->GetUniqueID();
        affectations->AddResource(maison, PStr("Maison").data, Affectation(), nullptr);
        Operation op;
        int32_t id = 0;
        std::vector<std::pair<int32_t, Operation>> changed;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
            const std::string label(reinterpret_cast<const char*>(op.libelle + 1), op.libelle[0]);
            if (label == "Loyer") op.categorie = logement, op.affectation = maison;
            else if (label.rfind("Supermarch", 0) == 0) op.categorie = courses, op.affectation = maison;
            else if (label.find("lectricit") != std::string::npos) op.categorie = logement;
            else continue;
            changed.emplace_back(id, op);
        }
        for (auto& [opId, record] : changed) compte->ModifyOperation(opId, record);
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    VUVCompteFiltres* filtres = nullptr;
    std::unique_ptr<CompteFiltresStatus> status;
};

std::string CompteFiltresStatus::DumpValue() const {
    VUVCompteFiltres* f = fScene.compte ? dynamic_cast<VUVCompteFiltres*>(fScene.compte->GetCompteFiltres()) : nullptr;
    if (!f) return "closed";
    std::string text = "set=" + Text(f->GetSetName()) + " filters=";
    VUVCompteFiltresRows& rows = f->GetTable().GetRows();
    for (short n = 1; n <= rows.GetNbOfDataHeaders(); ++n) {
        Str255 name = {0};
        rows.GetHeaderName(n, name, nullptr, nullptr);
        text += (n > 1 ? "|" : "") + Text(name);
    }
    return PlatformMacRomanToUTF8(text);
}

SceneRegistration sCompteFiltres("filtres-compte", [] { return std::make_unique<CompteFiltresScene>(); });

}  // namespace
#endif
