// The split dialog and the predefined operation and split editors over the first
// account of a copy of the sample group. A small window's buttons split the account's
// first unsplit operation, edit its first split, add a predefined split and a
// predefined operation and edit that operation; its status line shows what the
// account then holds.
#include "Scenes.h"
#include "core/CPString.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompteActions.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "group/VUVUserPreferences.h"
#include "platform/NumberText.h"
#include "platform/Files.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVOperationAutoSets.h"
#include "script/CPWebAccess.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string UTF8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

std::string Amount(double v) {
    return PlatformFixedText(v, 2);
}

struct SplitsScene : ScriptScene {
    SplitsScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 900, 150), "Ventilation") {
        // The copy's own file: the group's list may still lead to the build's sample,
        // which the scene must not change.
        FSSpec file;
        PlatformPathToSpec(folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (container->OpenCompte(file, &services, false, false)) compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the sample account did not open");
        // The first operation with an amount and no splits yet.
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
            if (op.sousOpsNbr == 0 && op.montant != 0 && !op.isATitre) {
                opId = id;
                break;
            }

        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 900, 150));
        AddButton(split, 10, "Ventiler…", "ventiler", [this] {
            VUVCompteAddSsOperationAction action(*compte, opId);
            action.DoAction();
        });
        AddButton(edit, 150, "Modifier la 1re…", "modifier", [this] {
            Operation o;
            compte->GetOperation(opId, &o);
            SousOperation s;
            int32_t sousOpId = 0;
            if (!compte->GetFirstSousOperation(o, &s, &sousOpId)) return;
            VUVCompteEditSsOperationAction action(*compte, opId, sousOpId);
            action.DoAction();
        });
        AddButton(newSplit, 290, "Sous-op. prédéfinie…", "sousop", [this] {
            unsigned char name[256];
            short id = 0, position = 0;
            compte->GetSousOpPredefinies()->GetNewResourceName(name);
            compte->GetSousOpPredefinies()->AddNewResource(&id, name, &position);
        });
        AddButton(newOp, 450, "Opération prédéfinie…", "operation", [this] {
            unsigned char name[256];
            short id = 0, position = 0;
            compte->GetOpPredefinies()->GetNewResourceName(name);
            compte->GetOpPredefinies()->AddNewResource(&id, name, &position);
        });
        AddButton(editOp, 610, "Modifier la prédéfinie…", "modifier-operation", [this] {
            CPResourceSet& preds = *compte->GetOpPredefinies();
            if (preds.GetResourcesCount() == 0) return;
            const short id = preds.GetNthResource(1, true);
            unsigned char name[256] = {0};
            short position = 0;
            preds.GetResourceName(id, name);
            preds.ModifyResource(id, name, &position);
        });
        status.SetFrame(PlatformMakeRect(10, 46, 880, 100));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        Show();
        window.OrderFront();
    }
    ~SplitsScene() override {
        sample.Close();
    }

    void AddButton(PlatformButton& button, float x, const char* title, const char* identifier,
                   std::function<void()> run) {
        button.SetFrame(PlatformMakeRect(x, 10, 130, 28));
        button.SetTitle(title);
        button.SetIdentifier(identifier);
        button.SetAction([this, run](PlatformControl&) {
            run();
            Show();
        });
        content.AddSubview(&button);
    }

    // The operation with its splits, then the predefined records with their split lists.
    void Show() {
        Operation op;
        compte->GetOperation(opId, &op);
        std::string out = UTF8(op.libelle) + " " + Amount(op.montant) + " ventilé " + Amount(op.montantSousOp) + " [";
        SousOperation s;
        int32_t sousOpId = 0;
        for (bool more = compte->GetFirstSousOperation(op, &s, &sousOpId); more;
             more = compte->GetNextSousOperation(op, &s, &sousOpId))
            out += UTF8(s.libelle) + " " + Amount(s.montant) + ";";
        out += "] prédéfinies:";
        CPResourceSet& preds = *compte->GetOpPredefinies();
        for (short n = 1; n <= preds.GetResourcesCount(); ++n) {
            const short id = preds.GetNthResource(n, true);
            OpPredefinie record;
            if (!compte->GetOpPredefinies()->ReadResource(id, &record)) continue;
            unsigned char name[256] = {0};
            preds.GetResourceName(id, name);
            out += " " + UTF8(name) + "=" + UTF8(record.libelle) + "/" + UTF8(record.montant) + " sous-ops";
            VUVSsOpsIDArray list;
            compte->GetOpPredSousOpsArray(id, list);
            for (uint32_t i = 1; i <= list.GetNumItems(); ++i) {
                short splitId = 0;
                list.GetArrayItem(i, splitId);
                unsigned char splitName[256] = {0};
                compte->GetSousOpPredefinies()->GetResourceName(splitId, splitName);
                out += " " + UTF8(splitName);
            }
            out += ";";
        }
        status.SetStringValue(out);
    }

    SampleGroupCopy sample{"ventilation"};
    std::string& folder = sample.folder;
    std::unique_ptr<SampleGroupContainer>& container = sample.container;
    VUVCompte* compte = nullptr;
    int32_t opId = 0;
    PlatformWindow window;
    PlatformView content;
    PlatformButton split, edit, newSplit, newOp, editOp;
    PlatformStaticText status;
};

SceneRegistration sSplits("ventilation", [] { return std::make_unique<SplitsScene>(); });

} // namespace
#endif
