// The preference dialog with two record-set panes, payment modes and third parties,
// opened by a button of a small window. Each pane edits its set as the user acts; the
// status line shows how the dialog ended, the pane shown last and both sets.
#include "Scenes.h"

#include "core/CPDataStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPPrefsDialog.h"
#include "ui/CPResourceSetPane.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Mac(const char* utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

// A set whose editing dialog accepts at once, naming a new record "Nouveau".
class EditedSet : public CPResourceSet {
public:
    EditedSet(CPResourceStorage& store, uint32_t type) : CPResourceSet(store, type, 2) {}
    bool EditResource(unsigned char* name, void*, uint32_t) override {
        if (name[0] == 0) CPDialogSetPString("Nouveau", name);
        return true;
    }
};

struct PrefsScene : ScriptScene {
    PrefsScene()
        : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 420, 110), "Réglages"),
          modes(store, CPFourCC("MODE")), tiers(store, CPFourCC("TIER")), modesTable(1, &modes),
          tiersTable(1, &tiers) {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 420, 110));
        open.SetFrame(PlatformMakeRect(10, 10, 140, 28));
        open.SetTitle("Préférences…");
        open.SetIdentifier("ouvrir");
        open.SetAction([this](PlatformControl&) { Open(); });
        content.AddSubview(&open);
        status.SetFrame(PlatformMakeRect(10, 50, 400, 50));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        Fill(modes, {"Carte bleue", "Chèque", "Espèces", "Prélèvement", "Virement", "TIP"});
        Fill(tiers, {"Boulangerie", "EDF", "Garage", "Mutuelle"});
        window.OrderFront();
    }

    static void Fill(CPResourceSet& set, std::initializer_list<const char*> names) {
        const char data[2] = {};
        for (const char* name : names) {
            unsigned char p[256];
            CPDialogSetPString(Mac(name), p);
            set.AddResource(set.GetUniqueID(), p, data, 2, nullptr);
        }
    }

    static std::string Names(CPResourceSet& set) {
        std::string out;
        for (short n = 1; n <= set.GetResourcesCount(); ++n) {
            unsigned char p[256];
            set.GetResourceName(set.GetNthResource(n, true), p);
            out += (n > 1 ? "," : "") + Text(p);
        }
        return out;
    }

    void Open() {
        CPPrefsDialog dialog(kCPPrefsDialogId, CPString(Mac("Préférences").c_str()), 1, false);
        CPResourceSetPane modesPane(&dialog, &modesTable, 1, CPString(Mac("Modes de paiement").c_str()), 951,
                                    CPString(Mac("Les modes de paiement des opérations.").c_str()), &modes);
        CPResourceSetPane tiersPane(&dialog, &tiersTable, 2, CPString("Tiers"), 951,
                                    CPString(Mac("Les tiers des opérations et des factures.").c_str()), &tiers);
        dialog.Display(shown, nullptr);
        status.SetStringValue(std::string(dialog.Confirmed() ? "ok" : "annulé") + " volet=" +
                              std::to_string(shown) + " modes=" + Names(modes) + " tiers=" + Names(tiers));
    }

    PlatformWindow window;
    PlatformView content;
    PlatformButton open{PlatformMakeRect(10, 10, 140, 28), ""};
    PlatformStaticText status;
    MemoryResourceStorage store;
    EditedSet modes, tiers;
    CPResourceStructure modesTable, tiersTable;
    short shown = 1;
};

SceneRegistration sPrefs("prefs", [] { return std::make_unique<PrefsScene>(); });

}  // namespace
