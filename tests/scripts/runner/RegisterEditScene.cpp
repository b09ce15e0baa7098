// A register in its own window over an account kept in memory, with the editing
// commands in the menu bar: duplicate, delete and undo. Its second line starts
// selected. A hidden status view lists the register's lines and the account's
// operations with their splits, as stored.
#include "Scenes.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

void SetLabel(unsigned char* field, size_t size, const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    field[0] = uint8_t(std::min(mac.size(), size - 1));
    std::copy(mac.begin(), mac.begin() + field[0], field + 1);
}

class EditCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
    bool DoUserImport(const FSSpec&, bool) override { return false; }
};

struct RegisterEditScene;

class EditStatus : public PlatformView {
public:
    explicit EditStatus(RegisterEditScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    RegisterEditScene& fScene;
};

struct RegisterEditScene : ScriptScene {
    RegisterEditScene() {
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        struct Sample {
            const char* label;
            int day;
            double amount;
            std::vector<double> splits;
        };
        for (const Sample& s : std::vector<Sample>{{"Salaire", 1, 2500, {}},
                                                   {"Courses", 5, -100, {-60, -40}},
                                                   {"Boulangerie", 8, -4.2, {}}}) {
            Operation op;
            op.date = CPGetDate(uint16_t(s.day), 3, 2026) + 12 * 3600;
            op.mois = 3;
            SetLabel(op.libelle, sizeof op.libelle, s.label);
            op.montant = s.amount;
            int32_t id = 0;
            compte->AddOperation(op, &id, false);
            int n = 0;
            for (double part : s.splits) {
                SousOperation line;
                SetLabel(line.libelle, sizeof line.libelle, std::string(s.label) + " " + std::to_string(++n));
                line.montant = part;
                line.mois = 3;
                int32_t lineId = 0;
                compte->AddSousOperation(id, line, &lineId);
            }
        }
        CPMenuBar bar;
        const int32_t menu = bar.AddMenu(PStr("Op\x8Erations").data, 1300);
        bar.AddMenuItem(menu, PStr("Annuler").data, 11, 'Z');
        bar.AddMenuItem(menu, PStr("Dupliquer").data, 3001, 'D');
        bar.AddMenuItem(menu, PStr("Effacer").data, 15, 0);
        PlatformMenuBar::Shared().Install();
        list = new EditCompteList(*compte);
        list->ICompteList(nullptr);
        list->ShowGroups(false);
        list->GetWindow()->SetPosition(Rect{60, 20, 500, 1220});
        list->GetListView()->SelectOneLine32(2);
        status = std::make_unique<EditStatus>(*this);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
    }
    ~RegisterEditScene() override {
        status.reset();
        compte.reset(); // its register with it
        PlatformMenuBar::Shared().Reset();
    }

    std::unique_ptr<MemoryCompte> compte;
    VUVCompteList* list = nullptr;
    std::unique_ptr<EditStatus> status;
};

std::string EditStatus::DumpValue() const {
    VUVCompteList* list = fScene.list;
    std::string text = "lignes=" + std::to_string(list->GetNumLines());
    if (list->GetListView()) text += " choisies=" + std::to_string(list->GetListView()->GetSelectedLines().size());
    Operation op;
    int32_t id = 0;
    for (bool more = fScene.compte->GetFirstOperation(op, id); more; more = fScene.compte->GetNextOperation(op, id)) {
        unsigned char amount[256];
        MacNumToStr(op.montant, amount, 2, false);
        text += " | " + std::to_string(op.header.dataID) + " " + Text(op.libelle) + " " + Text(amount);
        SousOperation split;
        int32_t splitId = 0;
        for (bool next = fScene.compte->GetFirstSousOperation(op, &split, &splitId); next;
             next = fScene.compte->GetNextSousOperation(op, &split, &splitId)) {
            MacNumToStr(split.montant, amount, 2, false);
            text += " / " + std::to_string(split.header.dataID) + " " + Text(split.libelle) + " " + Text(amount);
        }
    }
    return text;
}

SceneRegistration sRegisterEdit("registre-edition", [] { return std::make_unique<RegisterEditScene>(); });

}  // namespace
