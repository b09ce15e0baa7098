// The register of "Courant" grouped by date, in its own window, with Courses opened on
// its two splits: a split line dragged onto an operation of another group, an
// operation line dragged onto another group, a QIF file dropped from outside, and the
// contextual menu of the selection. Undo is in the menu bar. A hidden status view lists
// the register's lines (H a group, O an operation, S a split), the selected lines and
// the account's operations as stored: label, category, then their splits and theirs.
#include "Scenes.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "platform/MacRoman.h"
#include "cocoa/CocoaListViewController.h"
#include "platform/kit/PlatformMenu.h"
#include "records/Categorie.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

// The register as the displays make it, importing for real.
class DragsCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("gLis"); }
};

class DragsStatus : public PlatformView {
public:
    DragsStatus(MemoryCompte& compte, VUVCompteList& list)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte), fList(list) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string lines, chosen, stored;
        for (uint32_t n = 1; n <= fList.GetNumLines(); ++n) {
            ListDataItem item;
            fList.GetListItem(n, &item);
            const std::string op = std::to_string(item.data.refs[item.type == kVUVListSousOperationItem || item.type == kVUVListRemainderItem ? 1 : 0]);
            lines += (n > 1 ? " " : "") + std::string(item.type == kVUVListGroupItem       ? "H"
                                                      : item.type == kVUVListOperationItem ? "O"
                                                      : item.type == kVUVListSousOperationItem ? "S"
                                                                                               : "R") +
                     op;
        }
        if (fList.GetListView())
            for (uint32_t line : fList.GetListView()->GetSelectedLines())
                chosen += (chosen.empty() ? "" : ",") + std::to_string(line);
        Operation op;
        int32_t id = 0;
        for (bool more = fCompte.GetFirstOperation(op, id); more; more = fCompte.GetNextOperation(op, id)) {
            Str255 name = {};
            if (op.categorie && fCompte.GetCategories()->ResourceExists(op.categorie))
                fCompte.GetCategories()->GetResourceName(op.categorie, name);
            unsigned char amount[256];
            MacNumToStr(op.montant, amount, 2, false);
            stored += " | " + Utf8(op.libelle) + " " + Utf8(amount) + " [" + Utf8(name) + "]";
            SousOperation split;
            int32_t splitId = 0;
            for (bool next = fCompte.GetFirstSousOperation(op, &split, &splitId); next;
                 next = fCompte.GetNextSousOperation(op, &split, &splitId)) {
                Str255 category = {};
                if (split.categorie && fCompte.GetCategories()->ResourceExists(split.categorie))
                    fCompte.GetCategories()->GetResourceName(split.categorie, category);
                stored += " / " + Utf8(split.libelle) + " [" + Utf8(category) + "]";
            }
        }
        return "lignes=" + lines + " choisies=" + chosen + stored;
    }

private:
    MemoryCompte& fCompte;
    VUVCompteList& fList;
};

struct RegisterDragsScene : ScriptScene {
    RegisterDragsScene() {
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        for (auto [id, name] : {std::pair<short, const char*>{1, "Alimentation"}, {2, "Salaire"}, {3, "Loyer"}})
            compte->GetCategories()->AddResource(id, Pascal(name), Categorie(), nullptr);
        const int32_t loyer = Add("Loyer février", 5, 2, -850, 3);
        const int32_t courses = Add("Courses", 6, 3, -60, 1);
        Add("Salaire", 12, 3, 2500, 2);
        (void)loyer;
        for (auto [label, amount] : {std::pair<const char*, double>{"Pain", -10}, {"Viande", -50}}) {
            SousOperation line;
            SetText(line.libelle, sizeof line.libelle, label);
            line.montant = amount;
            line.categorie = 1;
            int32_t id = 0;
            compte->AddSousOperation(courses, line, &id);
        }

        CPMenuBar bar;
        const int32_t edit = bar.AddMenu(PStr("\x83" "dition").data, 1301);
        bar.AddMenuItem(edit, PStr("Annuler").data, 11, 'Z');
        PlatformMenuBar::Shared().Install();

        list = new DragsCompteList(*compte); // the account deletes it
        list->ICompteList(nullptr);
        list->GetWindow()->SetPosition(Rect{60, 20, 500, 1220});
        uint32_t line = 0;
        Operation op;
        compte->GetOperation(courses, &op);
        if (list->FindOperation(op.header.dataID, &line)) list->ExtendOperation(line, true);
        status = std::make_unique<DragsStatus>(*compte, *list);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
    }
    ~RegisterDragsScene() override {
        status.reset();
        compte.reset(); // its register with it
        PlatformMenuBar::Shared().Reset();
    }

    static void SetText(unsigned char* field, size_t size, const std::string& utf8) {
        std::string mac;
        PlatformUTF8ToMacRoman(utf8, mac);
        field[0] = uint8_t(std::min(mac.size(), size - 1));
        std::copy(mac.begin(), mac.begin() + field[0], field + 1);
    }
    int32_t Add(const char* label, int day, int month, double amount, short categorie) {
        Operation op;
        op.date = CPGetDate(uint16_t(day), uint16_t(month), 2026) + 12 * 3600;
        op.mois = uint8_t(month);
        SetText(op.libelle, sizeof op.libelle, label);
        op.montant = amount;
        op.categorie = categorie;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }

    FakeContainer container;
    std::unique_ptr<MemoryCompte> compte;
    VUVCompteList* list = nullptr;
    std::unique_ptr<DragsStatus> status;
};

SceneRegistration sRegisterDrags("registre-glisser", [] { return std::make_unique<RegisterDragsScene>(); });

}  // namespace
