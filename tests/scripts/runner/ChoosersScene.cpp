// The standard choice and progress dialogs, each opened by a button of a small window:
// accounts with equal names chosen by their row in dialog 908 (type-ahead, Page keys,
// a row dragged to another place), the modes of a record set edited in dialog 910,
// and a progress window fed by a timer while the dial cursor turns on virtual time.
// What each dialog gave back is shown in the window's status line.
#include "Scenes.h"

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialDialog.h"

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

// A new record is proposed as "Prélèvement"; its editing dialog is answered at once.
class ModesSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    unsigned char* GetNewResourceName(unsigned char* name) override {
        CPDialogSetPString(Mac("Prélèvement"), name);
        return name;
    }
    bool EditResource(unsigned char*, void*, uint32_t) override { return true; }
};

struct ChoosersScene : ScriptScene {
    ChoosersScene()
        : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 420, 110), "Choix"),
          modes(store, CPFourCC("MODE"), 2) {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 420, 110));
        const char* titles[] = {"Comptes", "Modes", "Progression"};
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_unique<PlatformButton>(PlatformMakeRect(10 + 130 * i, 10, 120, 28), titles[i]);
            b->SetIdentifier("bouton" + std::to_string(i + 1));
            b->SetAction([this, i](PlatformControl&) { Open(i); });
            content.AddSubview(b.get());
            buttons.push_back(std::move(b));
        }
        status.SetFrame(PlatformMakeRect(10, 50, 400, 50));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        const char data[2] = {};
        for (const char* name : {"Carte bleue", "Chèque", "Espèces", "Virement"}) {
            std::string mac = Mac(name);
            unsigned char p[256];
            CPDialogSetPString(mac, p);
            modes.AddResource(modes.GetUniqueID(), p, data, 2, nullptr);
        }
        window.OrderFront();
    }

    void Open(int which) {
        switch (which) {
        case 0: return Accounts();
        case 1: return Modes();
        default: return Progress();
        }
    }

    // Two accounts share a name: the one chosen is told by its row.
    void Accounts() {
        CPChooseItemListDialog d(CPString(Mac("Choisir le compte").c_str()), nullptr, false);
        d.GetTextList().EnableCellsMove(true);
        const char* names[] = {"Banque", "Caisse", "Compte joint", "Compte joint", "Épargne", "Livret A",
                               "Livret jeune", "Portefeuille", "Prêt auto", "Prêt maison", "Retraite", "Titres",
                               "Trésorerie", "Voyages"};
        for (const char* n : names) d.AddStringRow(CPString(Mac(n).c_str()));
        short row = 0;
        const bool ok = d.ChooseOneItem(&row, &accountsWhere);
        std::string out = ok ? "comptes ligne=" + std::to_string(row) : std::string("comptes annulé");
        out += " ordre=";
        for (short r = 0; r < 5; ++r) {
            unsigned char s[256];
            d.GetTextList().GetStringRow(r, s);
            out += (r ? "," : "") + Text(s);
        }
        status.SetStringValue(out);
    }

    void Modes() {
        CPChooseResourceSetDialog d(CPString(Mac("Modes de paiement").c_str()), nullptr, &modes, true,
                                    CPString(Mac("Aucun").c_str()), true);
        short id = modes.GetNthResource(2, true);
        const bool ok = d.ChooseOneItem(&id, &modesWhere);
        std::string out = ok ? "modes id=" + std::to_string(id) : std::string("modes annulé");
        out += " ensemble=";
        for (short n = 1; n <= modes.GetResourcesCount(); ++n) {
            unsigned char s[256];
            modes.GetResourceName(modes.GetNthResource(n, true), s);
            out += (n > 1 ? "," : "") + Text(s);
        }
        status.SetStringValue(out);
    }

    // The work advances on a timer, so that the script can look at the window between steps.
    void Progress() {
        dial = std::make_unique<CPDialDialog>(CPString(Mac("Calcul des totaux du groupe et de chacun de ses comptes").c_str()),
                                              0, 0);
        percent = 0;
        frames = std::to_string(PlatformWindowServer::Shared().Cursor());
        timer = PlatformTimer::Schedule(0.5, true, {PlatformRunLoopMode::Default}, [this] { Step(); });
    }

    void Step() {
        percent += 10;
        dial->SetValue(short(percent));
        const std::string cursor = std::to_string(PlatformWindowServer::Shared().Cursor());
        if (frames.substr(frames.rfind(',') + 1) != cursor) frames += "," + cursor;
        if (percent < 100) return;
        timer->Invalidate();
        timer = nullptr;
        const short shown = dial->GetValue();
        dial.reset();
        status.SetStringValue("progression " + std::to_string(shown) + " cadrans=" + frames +
                              " curseur=" + std::to_string(PlatformWindowServer::Shared().Cursor()));
    }

    PlatformWindow window;
    PlatformView content;
    std::vector<std::unique_ptr<PlatformButton>> buttons;
    PlatformStaticText status;
    MemoryResourceStorage store;
    ModesSet modes;
    PlatformPoint accountsWhere{120, 480}, modesWhere;
    std::unique_ptr<CPDialDialog> dial;
    PlatformTimer* timer = nullptr;
    int percent = 0;
    std::string frames;
};

SceneRegistration sChoosers("choosers", [] { return std::make_unique<ChoosersScene>(); });

}  // namespace
