// The sample group's current account with its register open, over a copy of the sample
// group; the menu bar carries the account's "Préférences du compte…" (1113), which the
// register passes to its account. A hidden status view tells what the account holds of
// the settings the script changes.
#include "SampleGroupCopy.h"
#include "Scenes.h"

#include "account/VUVCompte.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformWindow.h"
#include "records/MontantSet.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct ComptePrefsScene;

class Status : public PlatformView {
public:
    explicit Status(VUVCompte& compte) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        MontantSet reports;
        fCompte.GetReportValues(&reports);
        VUVCompteBanqueInfos bank;
        fCompte.GetBanqueInfos(&bank);
        VUVCompteEcheancierPrefs sched;
        fCompte.GetPrefs(sched);
        return "pointe=" + PlatformFixedText(double(reports.pointe), 2) + " banque=" + Text(bank.banque) +
               " guichet=" + Text(bank.guichet) + " contact1=" + Text(bank.contacts[0].Name) +
               " seuil=" + PlatformFixedText(double(sched.seuilOpNegatif), 2) +
               " tva=" + (fCompte.HasTVA() ? "1" : "0") +
               " pane=" + std::to_string(fCompte.GetDefaultPrefsPane()) + " rupture1=" + Rupture1();
    }

private:
    // The register's own settings, as it prints them.
    std::string Rupture1() const {
        auto* list = dynamic_cast<VUVCompteList*>(fCompte.GetCompteList());
        return list ? std::to_string(int(list->GetPrefs()->rupture1)) : "-";
    }

    VUVCompte& fCompte;
};

struct ComptePrefsScene : ScriptScene {
    ComptePrefsScene() {
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        CPMenuBar bar;
        const int32_t menu = bar.AddMenu(PStr("Compte").data, 1301);
        bar.AddMenuItem(menu,
                        PStr("Pr\x8E"
                             "f\x8E"
                             "rences du compte\xC9")
                            .data,
                        1113, 0);
        PlatformMenuBar::Shared().Install();
        compte->DoUserShowListe(0);
        auto* list = dynamic_cast<VUVCompteList*>(compte->GetCompteList());
        if (!list || !list->GetWindow() || !list->GetListView())
            throw std::runtime_error("the register did not open");
        list->GetWindow()->SetPosition(Rect{60, 20, 700, 1220});
        status = std::make_unique<Status>(*compte);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
    }
    ~ComptePrefsScene() override {
        status.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"compteprefs"};
    VUVCompte* compte = nullptr;
    std::unique_ptr<Status> status;
};

SceneRegistration sComptePrefs("compteprefs-exemple", [] { return std::make_unique<ComptePrefsScene>(); });

// The same with the settings dialog open, for the desktop's screen-reader check.
struct ComptePrefsDialogScene : ComptePrefsScene {
    ComptePrefsDialogScene() { compte->DoCommand(1113); }
};

SceneRegistration sComptePrefsDialog("compteprefs-dialog",
                                     [] { return std::make_unique<ComptePrefsDialogScene>(); });

} // namespace
#endif
