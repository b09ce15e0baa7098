// The main window over a copy of the sample group whose categories, third parties and
// VAT rates all carry their account numbers, the current account's rent, groceries and
// salary filed under numbered categories, so that an accounting export of its purchases
// and sales goes through without a problem to report. A second scene keeps the same group
// as a business keeps it, for the accounting reports.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/UserCompte.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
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
        for (short n = 1; n <= group->GetNbOfComptes(); ++n)
            if (VUVCompte* compte = Compte(n)) FileOperations(*compte);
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
    // The n-th account of the group, opened when it is not.
    VUVCompte* Compte(short n) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        FSSpec file;
        VUVUserCompteServices* services = nullptr;
        if (!group->GetNthCompte(n, &services, false) || !services) {
            if (!group->GetNthCompte(n, &file, false)) return nullptr;
            file.folder = sample.folder + "/Exemples";
            if (!sample.container->OpenCompte(file, &services, false, false)) return nullptr;
        }
        return dynamic_cast<VUVCompte*>(services);
    }
    SampleGroupCopy sample{"compta"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sCompta("compta-exemple", [] { return std::make_unique<ComptaScene>(); });

template <size_t N> void SetNumero(uint8_t (&numero)[N], const char* text) {
    numero[0] = uint8_t(std::min(std::strlen(text), N - 1));
    std::memcpy(numero + 1, text, numero[0]);
}

// The same group kept as a business keeps it, for the accounting reports: both accounts
// count in the business module and every operation is reconciled on its date; on
// 10 February 2024 the current account pays 600.00 to a supplier who earns fees, Cabinet
// Lenoir, filed under "Honoraires" (622600) with 100.00 of deductible VAT at 20 % (445660).
struct RapportsScene : ComptaScene {
    RapportsScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        std::string lenoir = "\x0e" "Cabinet Lenoir";
        UserTiers tiers;
        tiers.type = 2;
        tiers.honoraires = 1;
        SetNumero(tiers.noCompte, "401LEN");
        group->GetTiers()->AddResource(group->GetTiers()->GetUniqueID(), reinterpret_cast<unsigned char*>(lenoir.data()),
                                       &tiers, sizeof tiers, nullptr);
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) {
            group->CheckModule(n, kModulePro, true);
            VUVCompte* compte = Compte(n);
            if (!compte) throw std::runtime_error("an account of the sample did not open");
            if (n == 1) PayFees(*compte, lenoir, tiers);
            Operation op;
            int32_t id = 0;
            std::vector<std::pair<int32_t, Operation>> changed;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
                op.status = kOpPointe;
                changed.push_back({id, op});
            }
            for (auto& [opId, reconciled] : changed) compte->ModifyOperation(opId, reconciled);
        }
    }

    static void PayFees(VUVCompte& compte, std::string& name, const UserTiers& tiers) {
        const short tiersID = compte.GetTiers()->GetUniqueID();
        compte.GetTiers()->AddResource(tiersID, reinterpret_cast<unsigned char*>(name.data()), &tiers, sizeof tiers,
                                       nullptr);
        Categorie categorie;
        categorie.type = 1;
        SetNumero(categorie.noCompte, "622600");
        std::string honoraires = "\x0a" "Honoraires";
        const short categorieID = compte.GetCategories()->GetUniqueID();
        compte.GetCategories()->AddResource(categorieID, reinterpret_cast<unsigned char*>(honoraires.data()), categorie,
                                            nullptr);
        TauxTVA taux;
        taux.taux = 20;
        taux.affectation = 4; // deductible
        SetNumero(taux.noCompte, "445660");
        std::string rate = "\x08" "TVA 20 %";
        const short tauxID = compte.GetTVAs()->GetUniqueID();
        compte.GetTVAs()->AddResource(tauxID, reinterpret_cast<unsigned char*>(rate.data()), &taux, sizeof taux,
                                      nullptr);
        Operation op;
        op.date = CPGetDate(10, 2, 2024);
        op.mois = CPMonth(2);
        const std::string label = "Honoraires expert-comptable";
        op.libelle[0] = uint8_t(label.size());
        std::memcpy(op.libelle + 1, label.data(), label.size());
        op.montant = -600;
        op.tva = tauxID;
        op.montantTva = -100;
        op.categorie = categorieID;
        op.tiers = tiersID;
        op.status = kOpPointe;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
};

SceneRegistration sRapports("rapports-exemple", [] { return std::make_unique<RapportsScene>(); });

}  // namespace
#endif
