// An empty account, "Courant", its register in a window of its own with the Operations
// menu's Importer… (command-I) in the bar. A hidden status view in the register's
// window tells the account's operations (count, sum) and, once the account's bank data
// is open, its lines there (count, sum, then each label and amount).
#include "Scenes.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPNumbers.h"
#include "import/VUVCompteTel.h"
#include "platform/kit/PlatformMenu.h"
#include "records/Operation.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

std::string Amount(double montant) {
    unsigned char text[256];
    MacNumToStr(montant, text, 2, false);
    return Text(text);
}

class ImportCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("iLis"); }
};

class ImportStatus : public PlatformView {
public:
    explicit ImportStatus(MemoryCompte& compte) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte) {
        SetIdentifier("etat");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        int count = 0;
        double sum = 0;
        Operation op;
        int32_t id = 0;
        for (bool more = fCompte.GetFirstOperation(op, id); more; more = fCompte.GetNextOperation(op, id)) {
            ++count;
            sum += op.montant;
        }
        std::string text = "operations=" + std::to_string(count) + " somme=" + Amount(sum) + " banque=";
        auto* module = dynamic_cast<VUVCompteTel*>(fCompte.GetCompteInternet());
        if (!module) return text + "-";
        double lines = 0;
        std::string labels;
        for (const auto& line : module->GetAllData()) {
            lines += line.montant;
            labels += ", " + Text(line.libelle) + " " + Amount(line.montant);
        }
        return text + std::to_string(module->GetAllData().size()) + " somme=" + Amount(lines) + labels;
    }

private:
    MemoryCompte& fCompte;
};

struct RegisterImportScene : ScriptScene {
    RegisterImportScene() {
        compte = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        compte->Open();
        CPMenuBar bar;
        const int32_t ops = bar.AddMenu(PStr("Op\x8Erations").data, 1302);
        bar.AddMenuItem(ops, PStr("Importer\xC9").data, 500, 'I');
        PlatformMenuBar::Shared().Install();
        auto* list = new ImportCompteList(*compte); // the account deletes it
        list->ICompteList(nullptr);
        list->ShowGroups(false);
        list->GetWindow()->SetPosition(Rect{60, 20, 500, 900});
        status = std::make_unique<ImportStatus>(*compte);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
    }
    ~RegisterImportScene() override {
        status.reset();
        compte.reset(); // the register and the bank data with it
        PlatformMenuBar::Shared().Reset();
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryCompte> compte;
    std::unique_ptr<ImportStatus> status;
};

SceneRegistration sRegisterImport("registre-import", [] { return std::make_unique<RegisterImportScene>(); });

} // namespace
