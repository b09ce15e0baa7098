// The category balance of the sample group's current account, in the window of its own
// that the account opens (`DoUserShowBilan`, as the account's "Bilan" command does),
// over a copy of the sample group whose current account gets a few categories and
// operations of 2023 and 2024. The balance puts its own menu in the bar; a hidden status
// view tells the balance's mode, period and targets.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPDates.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct BilanScene;

class Status : public PlatformView {
public:
    explicit Status(BilanScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    BilanScene& fScene;
};

struct BilanScene : ScriptScene {
    BilanScene() : sample("bilan") {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Categories();
        compte->DoUserShowBilan(0);
        bilan = dynamic_cast<VUVCompteBilan*>(compte->GetCompteBilan(0));
        if (!bilan || !bilan->GetWindow() || !bilan->GetFrontTableView())
            throw std::runtime_error("the balance did not open");
        bilan->GetWindow()->SetPosition(Rect{40, 0, 420, 1260});
        status = std::make_unique<Status>(*this);
        bilan->GetFrontTableView()->GetCocoaView()->AddSubview(status.get());
    }
    ~BilanScene() override {
        status.reset();
        sample.Close();
        gRecordHooks.selectionModule = nullptr;
    }

    void Category(short id, const char* name, TypeOfCategorie type, double objectif) {
        Categorie record;
        record.type = type;
        record.objectif = objectif;
        compte->GetCategories()->AddResource(id, PStr(name).data, record, nullptr);
    }
    void Operation(int day, int month, double amount, short categorie, OpStatus status) {
        ::Operation op;
        op.date = CPGetDate(uint16_t(day), uint16_t(month), 2024);
        op.mois = int16_t(month);
        op.montant = amount;
        op.categorie = categorie;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    // Salary, rent and shopping through the year; groceries a year before too.
    void Categories() {
        Category(101, "Salaire", 2, 2150);
        Category(102, "Loyer", 1, -780);
        Category(103, "Courses", 1, -250);
        Category(104, "Alimentation", 1, 0);
        for (int month = 1; month <= 6; ++month) {
            Operation(2, month, 2150, 101, month <= 2 ? kOpPointe : kOpEngage);
            Operation(5, month, -780, 102, month <= 2 ? kOpPointe : kOpEngage);
            Operation(8, month, -64.35 - month * 10, 103, month <= 3 ? kOpPointe : kOpPrevu);
        }
        Operation(20, 1, -45.5, 104, kOpPointe);
        for (int month = 1; month <= 12; ++month) {
            ::Operation op;
            op.date = CPGetDate(12, uint16_t(month), 2023);
            op.mois = int16_t(month);
            op.montant = -180 - month;
            op.categorie = 103;
            op.status = kOpPointe;
            int32_t id = 0;
            compte->AddOperation(op, &id, false);
        }
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    VUVCompteBilan* bilan = nullptr;
    std::unique_ptr<Status> status;
};

std::string Status::DumpValue() const {
    VUVCompteBilan* bilan = fScene.compte ? dynamic_cast<VUVCompteBilan*>(fScene.compte->GetCompteBilan(0)) : nullptr;
    if (!bilan) return "closed";
    uint16_t m0 = 0, y0 = 0;
    bilan->GetPeriod().GetBeginMonthYear(m0, y0);
    std::string text = "mode=" + std::to_string(bilan->GetDisplayMode());
    text += " period=" + std::to_string(m0) + "/" + std::to_string(y0) + "+" +
            std::to_string(bilan->GetPeriod().GetNbOfMonths());
    text += " targets=" + std::string(bilan->GetShowObjectifs() ? "1" : "0");
    text += " rows=" + std::to_string(bilan->GetTable().GetRows().GetNbOfDataHeaders());
    // The groceries' target, and who holds the food operation of January.
    Categorie courses;
    fScene.compte->GetCategories()->GetResource(103, &courses);
    text += " target=" + std::to_string(int(double(courses.objectif)));
    text += " alimentation=" + std::string(fScene.compte->GetCategories()->ResourceExists(104) ? "1" : "0");
    return text;
}

SceneRegistration sBilan("bilan", [] { return std::make_unique<BilanScene>(); });

}  // namespace
#endif
