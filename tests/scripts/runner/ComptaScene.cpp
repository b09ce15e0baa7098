// The main window over a copy of the sample group whose categories, third parties and
// VAT rates all carry their account numbers, the current account's rent, groceries and
// salary filed under numbered categories, so that an accounting export of its purchases
// and sales goes through without a problem to report.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/UserCompte.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

// Every record of the set gets the number made from its id.
template <class Record, class Number> void NumberEvery(CPResourceSet& set, Number number) {
    for (short n = 1, count = set.GetResourcesCount(); n <= count; ++n) {
        const short id = set.GetNthResource(n, true);
        Record record;
        if (!set.ReadResource(id, &record, sizeof record)) continue;
        const std::string text = number(record, id);
        record.noCompte[0] = uint8_t(text.size());
        std::memcpy(record.noCompte + 1, text.data(), text.size());
        set.SetResource(id, &record, sizeof record);
    }
}

std::string Label(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// The operations whose label starts with a kind's prefix filed under its category.
void FileOperations(VUVCompte& compte) {
    struct Kind {
        const char* prefix;
        const char* categorie;
        uint8_t type;
        const char* numero;
    };
    const Kind kinds[] = {{"Loyer", "Loyer", 1, "613200"},
                          {"Supermarch", "Fournitures", 1, "606400"},
                          {"Salaire", "Prestations", 2, "706000"}};
    short ids[3] = {};
    for (int i = 0; i < 3; ++i) {
        Categorie c;
        c.type = kinds[i].type;
        c.noCompte[0] = uint8_t(std::strlen(kinds[i].numero));
        std::memcpy(c.noCompte + 1, kinds[i].numero, c.noCompte[0]);
        std::string name(1, char(std::strlen(kinds[i].categorie)));
        name += kinds[i].categorie;
        ids[i] = compte.GetCategories()->GetUniqueID();
        compte.GetCategories()->AddResource(ids[i], reinterpret_cast<unsigned char*>(name.data()), c, nullptr);
    }
    Operation op;
    int32_t id = 0;
    std::vector<std::pair<int32_t, Operation>> changed;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        for (int i = 0; i < 3; ++i)
            if (Label(op.libelle).rfind(kinds[i].prefix, 0) == 0) {
                op.categorie = ids[i];
                changed.push_back({id, op});
            }
    for (auto& [opId, changedOp] : changed) compte.ModifyOperation(opId, changedOp);
}

struct ComptaScene : ScriptScene {
    ComptaScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            FSSpec file;
            VUVUserCompteServices* services = nullptr;
            if (!group->GetNthCompte(n, &services, false) || !services) {
                if (!group->GetNthCompte(n, &file, false)) continue;
                file.folder = sample.folder + "/Exemples";
                if (!sample.container->OpenCompte(file, &services, false, false)) continue;
            }
            if (auto* compte = dynamic_cast<VUVCompte*>(services)) FileOperations(*compte);
        }
        NumberEvery<Categorie>(*group->GetCategories(), [](const Categorie& c, short id) {
            return std::to_string((c.type == 2 ? 706000 : 606000) + id);
        });
        NumberEvery<UserTiers>(*group->GetTiers(), [](const UserTiers& t, short id) {
            return (t.type == 2 || t.type == 3 ? "401" : "411") + std::to_string(1000 + id);
        });
        NumberEvery<TauxTVA>(*group->GetTVAs(), [](const TauxTVA&, short id) {
            return "4456" + std::to_string(10 + id);
        });
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~ComptaScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"compta"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sCompta("compta-exemple", [] { return std::make_unique<ComptaScene>(); });

}  // namespace
#endif
