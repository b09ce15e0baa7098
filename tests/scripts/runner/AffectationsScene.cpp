// The allocations by month of the sample group's current account, in the window of its
// own that the account's command opens (1119, "Affectations par mois" of the register's
// menu), over a copy of the sample group whose current account gets three allocations
// and operations of 2023 and 2024, one of them split over two allocations. The table
// puts its own menu in the bar; a hidden status view tells its mode, period, targets,
// VAT choice and what became of the allocations.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPDates.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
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

struct AffectationsScene;

class Status : public PlatformView {
public:
    explicit Status(AffectationsScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    AffectationsScene& fScene;
};

enum : short { kChantier = 201, kFormation = 202, kSalon = 203 };

struct AffectationsScene : ScriptScene {
    AffectationsScene() : sample("affectations") {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Affectations();
        if (!compte->DoCommand(kVUVCmdShowAffectations))
            throw std::runtime_error("the account's command did not open the allocations");
        module = dynamic_cast<VUVCompteAffectations*>(compte->GetCompteAffectations());
        if (!module || !module->GetWindow() || !module->GetFrontTableView())
            throw std::runtime_error("the allocations did not open");
        module->SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
        module->GetWindow()->SetPosition(Rect{40, 0, 420, 1260});
        status = std::make_unique<Status>(*this);
        module->GetFrontTableView()->GetCocoaView()->AddSubview(status.get());
    }
    ~AffectationsScene() override {
        status.reset();
        sample.Close();
        gRecordHooks.selectionModule = nullptr;
    }

    void Affectation(short id, const char* name, double objectif) {
        ::Affectation record;
        record.objectif = objectif;
        compte->GetAffectations()->AddResource(id, PStr(name).data, record, nullptr);
    }
    int32_t Operation(int day, int month, int year, double amount, double tva, short affectation, OpStatus status) {
        ::Operation op;
        op.date = CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
        op.mois = int16_t(month);
        op.montant = amount;
        op.montantTva = tva;
        op.affectation = affectation;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    // A building site billed and spent on through the year, a training paid twice, a
    // trade fair whose stand is split off a site invoice; the site a year before too.
    void Affectations() {
        Affectation(kChantier, "Chantier", 4800);
        Affectation(kFormation, "Formation", -900);
        Affectation(kSalon, "Salon", 0);
        for (int month = 1; month <= 6; ++month) {
            Operation(3, month, 2024, 1800, 300, kChantier, month <= 2 ? kOpPointe : kOpEngage);
            Operation(12, month, 2024, -420 - month * 15, -70, kChantier, month <= 3 ? kOpPointe : kOpPrevu);
        }
        Operation(9, 2, 2024, -450, 0, kFormation, kOpPointe);
        Operation(9, 9, 2024, -450, 0, kFormation, kOpEngage);
        const int32_t facture = Operation(20, 4, 2024, -1200, -200, kChantier, kOpPointe);
        SousOperation stand;
        stand.montant = -360;
        stand.montantTva = -60;
        stand.affectation = kSalon;
        stand.mois = 5;
        ::Operation op;
        compte->GetOperation(facture, &op);
        stand.operation = uint16_t(op.header.dataID);
        int32_t line = 0;
        compte->AddSousOperation(facture, stand, &line);
        for (int month = 1; month <= 12; ++month) Operation(15, month, 2023, -300 - month, 0, kChantier, kOpPointe);
        Operation(18, 3, 2024, -75, 0, 0, kOpPointe);
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    VUVCompteAffectations* module = nullptr;
    std::unique_ptr<Status> status;
};

std::string Status::DumpValue() const {
    auto* module = fScene.compte ? dynamic_cast<VUVCompteAffectations*>(fScene.compte->GetCompteAffectations())
                                 : nullptr;
    if (!module) return "closed";
    uint16_t m0 = 0, y0 = 0;
    module->GetPeriod().GetBeginMonthYear(m0, y0);
    std::string text = "mode=" + std::to_string(module->GetDisplayMode());
    text += " period=" + std::to_string(m0) + "/" + std::to_string(y0) + "+" +
            std::to_string(module->GetPeriod().GetNbOfMonths());
    text += " targets=" + std::string(module->GetShowObjectifs() ? "1" : "0");
    text += " ttc=" + std::string(module->GetDisplayTTC() ? "1" : "0");
    text += " rows=" + std::to_string(module->GetTable().GetNbOfAffectations());
    // The site's target, and whether the fair is still an allocation of its own.
    ::Affectation chantier;
    fScene.compte->GetAffectations()->GetResource(kChantier, &chantier);
    text += " target=" + std::to_string(int(double(chantier.objectif)));
    text += " salon=" + std::string(fScene.compte->GetAffectations()->ResourceExists(kSalon) ? "1" : "0");
    return text;
}

SceneRegistration sAffectations("affectations", [] { return std::make_unique<AffectationsScene>(); });

}  // namespace
#endif
