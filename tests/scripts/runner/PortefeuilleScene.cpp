// The main window over a copy of the sample group whose current account holds three
// securities bought in January 2024, one of them partly planned: the group's menu
// opens the securities of all accounts in their own window. In "portefeuille-compte"
// the current account's own portfolio is open in front, with its menu; in
// "portefeuille-fenetre" the account is the main window's, its displays at hand.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/Titre.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

// The application's delegate: what no window takes is the container's.
class ContainerCommands : public PlatformResponder {
public:
    explicit ContainerCommands(VUV3Container& container) : fContainer(container) {}
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        bool enabled = false, checked = false;
        if (!fContainer.GetCommandState(uint32_t(item.Tag()), &enabled, &checked)) return std::nullopt;
        return enabled;
    }
    bool MenuAction(PlatformMenuItem& item) override { return fContainer.DoCommand(uint32_t(item.Tag())); }

private:
    VUV3Container& fContainer;
};

struct Holding {
    const char* name;
    const char* isin;
    double quantity, pamp, price; // held before the year, at that average price; the last price
    double bought, paid;          // in January
    OpStatus status;
};

struct PortefeuilleScene : ScriptScene {
    PortefeuilleScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        group->SetTitresQtyDecimals(2);
        // Only the current account counts for securities: the savings account stays closed.
        for (short n = 1; n <= group->GetNbOfComptes(); ++n) group->CheckModule(n, kModuleTitres, n == 1);
        FSSpec file;
        VUVUserCompteServices* services = nullptr;
        if (group->GetNthCompte(1, &file, false)) {
            file.folder = sample.folder + "/Exemples";
            if (!group->GetNthCompte(1, &services, false) || !services)
                sample.container->OpenCompte(file, &services, false, false);
        }
        compte = dynamic_cast<VUVCompte*>(services);
        if (compte) {
            const Holding holdings[] = {
                {"Actions Alpha", "FR0000120271", 10, 50, 58.2, 5, 260, kOpPointe},
                {"Obligations Beta", "FR0000131104", 0, 0, 101.5, 20, 2000, kOpPointe},
                {"Fonds Gamma", "", 3.5, 100, 96, 1.25, 125, kOpPrevu},
            };
            int day = 10;
            for (const Holding& h : holdings) {
                Titre titre;
                titre.initialQuantity = h.quantity;
                titre.initialSolde = h.quantity * h.pamp;
                titre.initialPAMP = h.pamp;
                titre.coursVente = h.price;
                titre.dateMAJ = CPGetDate(29, 1, 2024);
                const std::string isin = std::string(1, char(std::strlen(h.isin))) + h.isin;
                CPStrCopy(reinterpret_cast<const unsigned char*>(isin.data()), titre.codeISIN);
                std::string name(1, char(std::strlen(h.name)));
                name += h.name;
                const short id = compte->GetTitres()->GetUniqueID();
                compte->GetTitres()->AddResource(id, reinterpret_cast<unsigned char*>(name.data()), titre, nullptr);
                Operation op;
                op.date = CPGetDate(uint16_t(day++), 1, 2024);
                op.mois = 1;
                op.montant = h.paid;
                op.status = h.status;
                op.isATitre = true;
                op.titre = id;
                op.quantity = h.bought;
                int32_t opId = 0;
                compte->AddOperation(op, &opId, false);
            }
            compte->SetHasTitres(true);
        }
        window = std::make_unique<VUVMainWindow>(*sample.container, *sample.container);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        CPMenuBar bar;
        int32_t shown = 0;
        if (!bar.GetMenuByID(1000, &shown)) bar.InsertMenu(1000, 1000, 3);
        PlatformMenuBar::Shared().Install();
        commands = std::make_unique<ContainerCommands>(*sample.container);
        PlatformWindowServer::Shared().SetApplicationResponder(commands.get());
    }
    ~PortefeuilleScene() override {
        PlatformWindowServer::Shared().SetApplicationResponder(nullptr);
        window.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"portefeuille"};
    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
    std::unique_ptr<ContainerCommands> commands;
};

SceneRegistration sPortefeuille("portefeuille-exemple", [] { return std::make_unique<PortefeuilleScene>(); });

// The group's securities in their own window, as a script's module object opens them
// (the group's menu shows them in the main window).
struct PortefeuilleGlobalScene : PortefeuilleScene {
    PortefeuilleGlobalScene() {
        if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kTitresCommand)) open(*VUVGetUserPreferences());
    }
    static constexpr uint32_t kTitresCommand = 2015;
};

SceneRegistration sPortefeuilleGlobal("portefeuille-global", [] { return std::make_unique<PortefeuilleGlobalScene>(); });

struct PortefeuilleCompteScene : PortefeuilleScene {
    PortefeuilleCompteScene() {
        if (!compte || !compte->DoCommand(1107)) throw std::runtime_error("the account's portfolio did not open");
    }
};

SceneRegistration sPortefeuilleCompte("portefeuille-compte", [] { return std::make_unique<PortefeuilleCompteScene>(); });

// The current account selected in the main window, its operations list shown: its
// displays are reached from their rows.
struct PortefeuilleFenetreScene : PortefeuilleScene {
    PortefeuilleFenetreScene() {
        if (!compte || !window->SelectDocumentItem(1001, false, true))
            throw std::runtime_error("the current account is not in the main window");
        window->GetDocumentsView()->SelectItemByID(1001);
    }
};

SceneRegistration sPortefeuilleFenetre("portefeuille-fenetre",
                                       [] { return std::make_unique<PortefeuilleFenetreScene>(); });

// The same with the bank's site served over https: its login page with the form and the
// page of the accounts with a balance. The account knows its login, not yet its home.
struct BanqueFenetreScene : PortefeuilleFenetreScene {
    BanqueFenetreScene() {
        site.Serve("https://banque.example/",
                   "<title>Banque Exemple</title><body><p>Identifiant :</p><form><input name=\"id\"></form>"
                   "<a href=\"comptes.html\">Mes comptes</a></body>");
        site.Serve("https://banque.example/comptes.html",
                   "<title>Mes comptes</title><body><p>Compte courant</p><p>Solde : 1234,56</p></body>");
        PlatformFakeWebSite::Install(&site);
        VUVComptePointagePrefs prefs;
        compte->GetPrefs(prefs);
        prefs.url[0] = 0;
        CPStrCopy(CPString("jdupont"), prefs.login);
        compte->SetPrefs(prefs);
    }
    ~BanqueFenetreScene() override { PlatformFakeWebSite::Install(nullptr); }
    PlatformFakeWebSite site;
};

SceneRegistration sBanqueFenetre("banque-fenetre", [] { return std::make_unique<BanqueFenetreScene>(); });

// The same with the program's criteria and their editor, and one saved selection of the
// account, "Recettes" (the income), for the detail display.
struct DetailFenetreScene : PortefeuilleFenetreScene {
    DetailFenetreScene() {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        gRecordHooks.selectionEditor = &VUVEditSelection;
        VUVSelectionMask income;
        income.mntT = kSelIncome;
        VUVCompteSelectionsSet& saved = *compte->GetSelections();
        saved.AddResource(saved.GetUniqueID(), CPString("Recettes"), income, nullptr);
    }
    ~DetailFenetreScene() override {
        gRecordHooks.selectionEditor = nullptr;
        gRecordHooks.selectionModule = nullptr;
    }
};

SceneRegistration sDetailFenetre("detail-fenetre", [] { return std::make_unique<DetailFenetreScene>(); });

}  // namespace
#endif
