// A plain kit window run from the keyboard: two text fields, a check box, a pop-up,
// a disabled button and a hidden field that Tab must pass over, a note whose Tab
// stays inside, and Annuler/Valider answering Escape and Return; what happens lands
// in a status line that scripts check.
#include "Scenes.h"

#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"

#include <memory>

namespace {

struct KeysScene : ScriptScene {
    KeysScene() : window(PlatformWindowKind::Document, PlatformMakeRect(120, 120, 400, 260), "Clavier") {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 400, 260));
        // Added out of reading order on purpose: Tab follows the screen, not the tree.
        Place(montant, 210, 10, 180, 24, "montant");
        Place(libelle, 10, 10, 180, 24, "libelle");
        Place(pointe, 10, 44, 180, 20, "pointe");
        Place(mode, 210, 42, 180, 24, "mode");
        Place(cache, 10, 72, 180, 24, "cache");
        Place(grise, 210, 72, 180, 24, "grise");
        Place(note, 10, 104, 380, 60, "note");
        Place(annuler, 170, 180, 100, 30, "annuler");
        Place(valider, 290, 180, 100, 30, "valider");
        Place(etat, 10, 226, 380, 20, "etat");
        libelle.SetStringValue("Loyer");
        montant.SetStringValue("500");
        pointe.SetButtonType(PlatformButtonType::Switch);
        pointe.SetTitle("Pointé");
        for (const char* name : {"Chèque", "Virement", "Carte"}) mode.AddItem(name);
        mode.SelectItem(0);
        cache.SetHidden(true);
        grise.SetTitle("Grisé");
        grise.SetEnabled(false);
        note.SetText("Note");
        annuler.SetTitle("Annuler");
        annuler.SetKeyEquivalent("\x1b");
        annuler.SetAction([this](PlatformControl&) { etat.SetStringValue("annulé"); });
        valider.SetTitle("Valider");
        valider.SetKeyEquivalent("\r");
        valider.SetAction([this](PlatformControl&) { etat.SetStringValue("validé " + libelle.StringValue()); });
        etat.SetStringValue("prêt");
        window.OrderFront();
    }
    template <class View>
    void Place(View& view, float x, float y, float w, float h, const char* id) {
        view.SetFrame(PlatformMakeRect(x, y, w, h));
        view.SetIdentifier(id);
        content.AddSubview(&view);
    }
    PlatformWindow window;
    PlatformView content;
    PlatformTextField libelle, montant, cache;
    PlatformButton pointe, grise, annuler, valider;
    PlatformPopUpButton mode;
    PlatformTextView note;
    PlatformStaticText etat;
};

SceneRegistration sKeys("keys", [] { return std::make_unique<KeysScene>(); });

}  // namespace
