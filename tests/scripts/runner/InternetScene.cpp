// The bank data of "Courant", in the window its command opens: an account with two
// cards, "Carte Visa" (statements of its own, debited once a month) and "Carte Pro"
// (debited line by line), an electricity bill waiting for the bank, and the Visa's
// and the Pro's payments entered. The bank's menu comes into the program's bar with
// the window.
// A hidden status view tells the view shown, the lines shown (label and amount), the
// lines and operations chosen, the operations beside the lines with their status
// (E committed, P reconciled) and the deferred debit's totals.
#include "Scenes.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "import/VUVCompteTel.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

std::string Amount(double montant) {
    unsigned char text[256];
    MacNumToStr(montant, text, 2, false);
    return Utf8(text);
}

class InternetStatus : public PlatformView {
public:
    InternetStatus(MemoryCompte& compte, VUVCompteTel& module)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte), fModule(module) {
        SetIdentifier("etat");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string text = std::string("vue=") +
                           (fModule.GetDebitDiffere() ? "debit" : fModule.GetEncours() ? "carte" : "releve");
        text += " lignes=";
        for (const auto& line : fModule.GetShownData())
            text += (text.back() == '=' ? "" : ", ") + Utf8(line.libelle) + " " + Amount(line.montant);
        const auto rows = [](const std::vector<uint32_t>& chosen) {
            std::string list;
            for (uint32_t row : chosen) list += (list.empty() ? "" : ",") + std::to_string(row);
            return list.empty() ? std::string("-") : list;
        };
        text += " choisies=" + rows(fModule.GetDataSelection()) + "/" + rows(fModule.GetOpSelection());
        text += " ops=";
        for (int32_t id : fModule.GetOperations()) {
            Operation op;
            fCompte.GetOperation(id, &op);
            text += (text.back() == '=' ? "" : ", ") + Utf8(op.libelle) + " " + Amount(op.montant);
        }
        text += " pointees=";
        Operation op;
        int32_t id = 0;
        for (bool more = fCompte.GetFirstOperation(op, id); more; more = fCompte.GetNextOperation(op, id))
            if (op.status == kOpPointe) text += (text.back() == '=' ? "" : ", ") + Utf8(op.libelle);
        if (fModule.GetDebitDiffere())
            text += " debit=" + Amount(fModule.GetEncoursTotal()) + " coche=" + Amount(fModule.GetPointeTotal());
        return text;
    }

private:
    MemoryCompte& fCompte;
    VUVCompteTel& fModule;
};

struct InternetScene : ScriptScene {
    InternetScene() {
        compte = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        compte->Open();
        AddCarte(kVisa, "Carte Visa", "4970 XXXX XXXX 9012", true);
        AddCarte(kPro, "Carte Pro", "5131 0000 1111 2222", false);
        Add("EDF", 1, -62.4, 0);
        Add("Hypermarché", 10, -120, kVisa);
        Add("Péage", 11, -25, kPro);
        Add("Librairie", 12, -180, kVisa);

        // The application's File menu, as the program's bar holds it: printing.
        CPMenuBar bar;
        int32_t file = 0;
        if (!bar.GetMenuByID(kFileMenu, &file)) bar.InsertMenu(kFileMenu, kFileMenu, 0);
        gDocumentHooks.compte.showInternet(*compte);
        module = dynamic_cast<VUVCompteTel*>(compte->GetCompteInternet());
        if (!module || !module->GetWindow() || !module->GetViews().bottom)
            throw std::runtime_error("the bank data did not open");
        module->GetWindow()->SetPosition(Rect{60, 20, 620, 940});
        status = std::make_unique<InternetStatus>(*compte, *module);
        module->GetViews().bottom->GetCocoaView()->AddSubview(status.get());
    }
    ~InternetScene() override {
        status.reset();
        compte.reset(); // the module with it
        PlatformMenuBar::Shared().Reset();
    }

    static constexpr short kVisa = 401, kPro = 402, kFileMenu = 129;
    void AddCarte(short id, const char* name, const char* number, bool separe) {
        Mode mode;
        mode.type = 2;
        mode.releveSepare = separe;
        CPStrCopy(PStr(number).data, mode.noCarte);
        compte->GetModes()->AddResource(id, PStr(name).data, mode, nullptr);
    }
    void Add(const char* label, int day, double amount, short mode) {
        Operation op(compte.get(), false);
        op.date = CPGetDate(uint16_t(day), 3, 2026) + 12 * 3600;
        op.mois = 3;
        std::string mac;
        PlatformUTF8ToMacRoman(label, mac);
        op.libelle[0] = uint8_t(mac.size());
        std::copy(mac.begin(), mac.end(), op.libelle + 1);
        op.montant = amount;
        op.status = kOpEngage;
        op.mode = mode;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }

    FakeContainer container;
    TempFolder folder;
    std::unique_ptr<MemoryCompte> compte;
    VUVCompteTel* module = nullptr;
    std::unique_ptr<InternetStatus> status;
};

SceneRegistration sInternet("rapprochement-cartes", [] { return std::make_unique<InternetScene>(); });

} // namespace
