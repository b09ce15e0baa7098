// Two accounts, "Courant" and "Epargne", each in its register window, with the
// Operations and Edit commands in the menu bar: reconciliation, deposit slips,
// grouping, advances, instalments, transfers, new operations, copy, paste and undo.
// Courant's register is in front. A hidden status view in each window lists its
// register's line count, the operations of the selected lines, the reconciled balance and the account's operations as stored: number, date, label,
// amount, status, cheque or slip number, statement, reconciliation or commitment
// date, a transfer's link, then their splits.
#include "Scenes.h"
#include "core/CPString.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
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
#include <vector>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

void SetText(unsigned char* field, size_t size, const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    field[0] = uint8_t(std::min(mac.size(), size - 1));
    std::copy(mac.begin(), mac.begin() + field[0], field + 1);
}

class ActionsCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("aLis"); }
    bool DoUserImport(const FSSpec&, bool) override { return false; }
};

// The account's operations as stored, and the register's line count.
class ActionsStatus : public PlatformView {
public:
    ActionsStatus(MemoryCompte& compte, VUVCompteList& list)
        : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte), fList(list) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string text;
        double reconciled = 0;
        Operation op;
        int32_t id = 0;
        for (bool more = fCompte.GetFirstOperation(op, id); more; more = fCompte.GetNextOperation(op, id)) {
            if (op.status == kOpPointe) reconciled += op.montant;
            unsigned char amount[256];
            MacNumToStr(op.montant, amount, 2, false);
            Str255 date;
            text += " | " + std::to_string(op.header.dataID) + " " + Text(CPDateToShortString(op.date, date)) + " " +
                    Text(op.libelle) + " " + Text(amount) + " s" + std::to_string(int(op.status));
            if (op.noCheque[0]) text += " n°" + Text(op.noCheque);
            if (op.releve[0]) text += " r" + Text(op.releve);
            if (op.virementKey) text += " lié";
            if (op.datePointe) {
                Str255 day;
                text += " le " + Text(CPDateToShortString(CPDate(op.datePointe), day));
            }
            SousOperation split;
            int32_t splitId = 0;
            for (bool next = fCompte.GetFirstSousOperation(op, &split, &splitId); next;
                 next = fCompte.GetNextSousOperation(op, &split, &splitId)) {
                MacNumToStr(split.montant, amount, 2, false);
                text += " / " + Text(split.libelle) + " " + Text(amount);
            }
        }
        unsigned char balance[256];
        MacNumToStr(reconciled, balance, 2, false);
        // The operations of the selected lines, by number.
        std::string chosen;
        if (fList.GetListView()) {
            for (uint32_t line : fList.GetListView()->GetSelectedLines()) {
                ListDataItem item;
                if (!fList.GetListItem(line, &item)) continue;
                chosen += (chosen.empty() ? "" : ",") +
                          (item.type == kVUVListOperationItem ? std::to_string(item.data.op.op) : "l" + std::to_string(line));
            }
        }
        return "lignes=" + std::to_string(fList.GetNumLines()) + " choisies=" + chosen + " pointé=" + Text(balance) + text;
    }

private:
    MemoryCompte& fCompte;
    VUVCompteList& fList;
};

struct Sample {
    const char* label;
    int day;
    double amount;
    OpStatus status;
};

struct RegisterActionsScene : ScriptScene {
    RegisterActionsScene() {
        for (const char* name : {"Courant", "Epargne"}) {
            folder.Write(name, name);
            PlatformFInfo info;
            info.fdType = CPFourCC("CPT3");
            PlatformSetFInfo(folder.Spec(name), info);
        }
        courant = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        epargne = std::make_unique<MemoryCompte>("Epargne", folder.path.c_str());
        courant->Open();
        epargne->Open();
        // The last deposit slip was "A99"; a slip's number goes into its operations.
        RemiseInfos infos;
        courant->GetRemiseInfos(infos);
        SetText(infos.no, sizeof infos.no, "A99");
        infos.copyNoRemise = 1;
        courant->SetRemiseInfos(infos);
        Add(*courant, {{"Salaire", 1, 2500, kOpPointe},
                       {"Loyer", 2, -850, kOpEngage},
                       {"Courses", 5, -64.30, kOpEngage},
                       {"Essence", 6, -40, kOpEngage},
                       {"Péage", 7, -12.50, kOpEngage},
                       {"Virement épargne", 8, -200, kOpEngage},
                       {"Assurance", 9, 100, kOpPrevu},
                       {"Chèque Dupont", 10, 150, kOpPrevu},
                       {"Chèque Durand", 11, 80, kOpPrevu}});
        Add(*epargne, {{"Versement", 3, 500, kOpEngage}});

        CPMenuBar bar;
        const int32_t edit = bar.AddMenu(PStr("\x83" "dition").data, 1301);
        bar.AddMenuItem(edit, PStr("Annuler").data, 11, 'Z');
        bar.AddMenuItem(edit, PStr("Copier").data, 13, 'C');
        bar.AddMenuItem(edit, PStr("Coller").data, 14, 'V');
        bar.AddMenuItem(edit, PStr("Effacer").data, 15, 0);
        const int32_t ops = bar.AddMenu(PStr("Op\x8Erations").data, 1302);
        bar.AddMenuItem(ops, PStr("Nouvelle op\x8Eration\xC9").data, 3100, 0);
        bar.AddMenuItem(ops, PStr("Modifier\xC9").data, 3000, 'E');
        bar.AddMenuItem(ops, PStr("Regrouper").data, 3003, 0);
        bar.AddMenuItem(ops, PStr("Acompte\xC9").data, 3014, 0);
        bar.AddMenuItem(ops, PStr("\x83" "chelonner\xC9").data, 3022, 0);
        bar.AddMenuItem(ops, PStr("Pointer").data, 3015, 'K');
        bar.AddMenuItem(ops, PStr("Virer vers un autre compte\xC9").data, 3006, 0);
        bar.AddMenuItem(ops, PStr("Remettre en banque\xC9").data, 3007, 0);
        PlatformMenuBar::Shared().Install();

        epargneList = Window(*epargne, Rect{560, 20, 860, 1220}, epargneStatus);
        courantList = Window(*courant, Rect{60, 20, 500, 1220}, courantStatus);
    }
    ~RegisterActionsScene() override {
        courantStatus.reset();
        epargneStatus.reset();
        courant.reset(); // their registers with them
        epargne.reset();
        PlatformMenuBar::Shared().Reset();
    }

    static void Add(MemoryCompte& compte, const std::vector<Sample>& samples) {
        for (const Sample& s : samples) {
            Operation op;
            op.date = CPGetDate(uint16_t(s.day), 3, 2026) + 12 * 3600;
            op.mois = 3;
            op.status = s.status;
            SetText(op.libelle, sizeof op.libelle, s.label);
            op.montant = s.amount;
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
    }
    static VUVCompteList* Window(MemoryCompte& compte, const Rect& place, std::unique_ptr<ActionsStatus>& status) {
        auto* list = new ActionsCompteList(compte); // the account deletes it
        list->ICompteList(nullptr);
        list->ShowGroups(false);
        list->GetWindow()->SetPosition(place);
        status = std::make_unique<ActionsStatus>(compte, *list);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
        return list;
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryCompte> courant, epargne;
    VUVCompteList* courantList = nullptr;
    VUVCompteList* epargneList = nullptr;
    std::unique_ptr<ActionsStatus> courantStatus, epargneStatus;
};

SceneRegistration sRegisterActions("registre-actions", [] { return std::make_unique<RegisterActionsScene>(); });

}  // namespace
