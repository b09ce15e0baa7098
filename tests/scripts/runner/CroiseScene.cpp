// The cross table of the sample group's current account, in the window of its own that
// the account opens (`DoUserShowBilanCroise`, as the account's "Suivi croisé" command
// does), over a copy of the sample group whose current account gets a few categories,
// allocations and operations of 2023 and 2024. The table puts the cross tables' menu in
// the bar; a hidden status view tells the table's mode, period, VAT choice and records.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPDates.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct CroiseScene;

class CroiseStatus : public PlatformView {
public:
    explicit CroiseStatus(CroiseScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    CroiseScene& fScene;
};

struct CroiseScene : ScriptScene {
    CroiseScene() : sample("croise") {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Records();
        compte->DoUserShowBilanCroise();
        auto* croise = dynamic_cast<VUVCompteBilanCroise*>(compte->GetCompteBilanCroise());
        if (!croise || !croise->GetWindow() || !croise->GetFrontTableView())
            throw std::runtime_error("the cross table did not open");
        croise->SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
        croise->GetWindow()->SetPosition(Rect{40, 0, 420, 1000});
        status = std::make_unique<CroiseStatus>(*this);
        croise->GetFrontTableView()->GetCocoaView()->AddSubview(status.get());
    }
    ~CroiseScene() override {
        status.reset();
        sample.Close();
        gRecordHooks.selectionModule = nullptr;
    }

    void Category(short id, const char* name, TypeOfCategorie type) {
        Categorie record;
        record.type = type;
        compte->GetCategories()->AddResource(id, PStr(name).data, record, nullptr);
    }
    void Allocation(short id, const char* name) {
        compte->GetAffectations()->AddResource(id, PStr(name).data, Affectation(), nullptr);
    }
    int32_t Add(int day, int month, int year, double amount, double tva, short categorie, short affectation,
                OpStatus status) {
        ::Operation op;
        op.date = CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
        op.mois = int16_t(month);
        op.montant = amount;
        op.montantTva = tva;
        op.categorie = categorie;
        op.affectation = affectation;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    // Salary at work, rent at home, groceries on both, holidays; a year before too.
    void Records() {
        Category(101, "Salaire", 2);
        Category(102, "Loyer", 1);
        Category(103, "Courses", 1);
        Category(104, "Alimentation", 1);
        Allocation(201, "Maison");
        Allocation(202, "Travail");
        Allocation(203, "Vacances");
        for (int month = 1; month <= 6; ++month) {
            Add(2, month, 2024, 2150, 0, 101, 202, month <= 2 ? kOpPointe : kOpEngage);
            Add(5, month, 2024, -780, 0, 102, 201, month <= 2 ? kOpPointe : kOpEngage);
            Add(8, month, 2024, -64.35 - month * 10, -10.5, 103, month % 2 ? 201 : 203,
                month <= 3 ? kOpPointe : kOpPrevu);
            Add(9, month, 2023, -150 - month, -25, 103, 201, kOpPointe);
        }
        Add(20, 1, 2024, -45.5, 0, 104, 203, kOpPointe);
        Add(21, 3, 2024, 120, 0, 0, 202, kOpPointe);
        Add(22, 4, 2024, -35, 0, 0, 0, kOpEngage);
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    std::unique_ptr<CroiseStatus> status;
};

std::string CroiseStatus::DumpValue() const {
    auto* croise =
        fScene.compte ? dynamic_cast<VUVCompteBilanCroise*>(fScene.compte->GetCompteBilanCroise()) : nullptr;
    if (!croise) return "closed";
    uint16_t m0 = 0, y0 = 0;
    croise->GetPeriod().GetBeginMonthYear(m0, y0);
    std::string text = "mode=" + std::to_string(croise->GetDisplayMode());
    text += " period=" + std::to_string(m0) + "/" + std::to_string(y0) + "+" +
            std::to_string(croise->GetPeriod().GetNbOfMonths());
    text += " ttc=" + std::string(croise->GetDisplayTTC() ? "1" : "0");
    text += " rows=" + std::to_string(croise->GetTable().GetRows().GetNbOfRecords());
    text += " columns=" + std::to_string(croise->GetTable().GetColumns().GetNbOfRecords());
    // Who holds the food operation of January.
    text += " alimentation=" + std::string(fScene.compte->GetCategories()->ResourceExists(104) ? "1" : "0");
    return text;
}

SceneRegistration sCroise("croise", [] { return std::make_unique<CroiseScene>(); });

}  // namespace
#endif
