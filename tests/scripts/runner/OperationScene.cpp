// An account's window with a button that runs the account's add-operation action: the
// operation dialog opens again after each operation entered, until cancelled. The
// account holds a rent paid by cheque, a cheque book, and a transfer mode to a savings
// account; the status line lists the account's operations as stored, with their splits.
#include "Scenes.h"

#include "account/VUVCompteActions.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/support/MemoryCompte.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string UTF8(const unsigned char* p, size_t size) {
    unsigned char text[256];
    CPGetFieldText(p, size, text);
    return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::vector<unsigned char> PascalOf(const std::string& mac) {
    std::vector<unsigned char> text(mac.size() + 1);
    text[0] = uint8_t(mac.size());
    std::copy(mac.begin(), mac.end(), text.begin() + 1);
    return text;
}

void Add(CPResourceSet& set, short id, const std::string& name, const void* data, uint32_t size) {
    unsigned char text[256];
    const std::string mac = Mac(name);
    text[0] = uint8_t(mac.size());
    std::copy(mac.begin(), mac.end(), text + 1);
    set.AddResource(id, text, data, size, nullptr);
}

struct OperationScene : ScriptScene {
    OperationScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 640, 110), "Compte courant") {
        compte.Open();
        compte.SetHasNoPiece(false);
        Chequier book;
        book.first = 1000000;
        book.number = 50;
        Add(*compte.GetChequiers(), 1, "Carnet", &book, sizeof book);
        Mode cheque;
        cheque.chequierID = 1;
        Add(*compte.GetModes(), 1, "Chèque", &cheque, sizeof cheque);
        CompteTarget target;
        Add(*compte.GetTargets(), 1, "Livret", &target, sizeof target);
        Mode virement;
        virement.virementID = 1;
        Add(*compte.GetModes(), 2, "Virement", &virement, sizeof virement);
        std::vector<char> data(compte.GetCategories()->GetDefaultBufferSize(), 0);
        compte.GetCategories()->GetDefaultResource(1, data.data());
        Add(*compte.GetCategories(), 1, "Logement", data.data(), uint32_t(data.size()));
        // A predefined operation for the insurance, taken from the dialog's pop-up.
        OpPredefinie insurance;
        CPSetFieldText(insurance.libelle, sizeof insurance.libelle, PascalOf(Mac("Assurance habitation")).data());
        CPSetFieldText(insurance.montant, sizeof insurance.montant, PascalOf(Mac("45,50")).data());
        insurance.categorie = 1;
        insurance.debCred = kMontantDebit;
        insurance.askForMontant = 0;
        Add(*compte.GetOpPredefinies(), 1, "Assurance", &insurance, sizeof insurance);
        VUVCompteDefaultValues defaults;
        compte.GetDefaultValues(&defaults);
        defaults.mode = 1;
        defaults.debCred = kMontantDebit;
        defaults.status = kOpEngage;
        compte.SetDefaultValues(defaults);
        Operation rent;
        rent.date = CPGetDate(10, 5, 2010);
        rent.montant = -700;
        rent.categorie = 1;
        rent.mode = 1;
        const std::string label = Mac("Loyer");
        rent.libelle[0] = uint8_t(label.size());
        std::copy(label.begin(), label.end(), rent.libelle + 1);
        int32_t id = 0;
        compte.AddOperation(rent, &id, false);

        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 640, 110));
        enter.SetFrame(PlatformMakeRect(10, 10, 92, 28));
        enter.SetTitle("Saisir");
        enter.SetIdentifier("saisir");
        enter.SetAction([this](PlatformControl&) { Enter(); });
        content.AddSubview(&enter);
        status.SetFrame(PlatformMakeRect(10, 50, 620, 50));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        window.OrderFront();
    }
    void Enter() {
        VUVCompteAddOperationsAction action(compte, false);
        const bool entered = action.DoAction();
        std::string out = entered ? "saisi" : "rien";
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            unsigned char amount[256], category[256] = {0};
            MacNumToStr(op.montant, amount, 2, false);
            if (op.categorie) compte.GetCategories()->GetResourceName(op.categorie, category);
            out += " | " + UTF8(op.libelle, sizeof op.libelle) + " " + UTF8(amount, 256) + " cat=" +
                   UTF8(category, 256) + " chq=" + UTF8(op.noCheque, sizeof op.noCheque) +
                   " vir=" + std::to_string(op.virementId);
            if (op.sousOpsNbr == 0) continue;
            // The splits, and what they cover of the operation.
            SousOperation split;
            int32_t splitId = 0;
            for (bool next = compte.GetFirstSousOperation(op, &split, &splitId); next;
                 next = compte.GetNextSousOperation(op, &split, &splitId)) {
                MacNumToStr(split.montant, amount, 2, false);
                out += " / " + UTF8(split.libelle, sizeof split.libelle) + " " + UTF8(amount, 256);
            }
            MacNumToStr(op.montantSousOp, amount, 2, false);
            out += " = " + UTF8(amount, 256);
        }
        status.SetStringValue(out);
    }

    MemoryCompte compte;
    PlatformWindow window;
    PlatformView content;
    PlatformButton enter;
    PlatformStaticText status;
};

SceneRegistration sOperation("operation", [] { return std::make_unique<OperationScene>(); });

}  // namespace
