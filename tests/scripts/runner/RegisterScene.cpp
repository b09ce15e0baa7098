// The operations register of the sample group's current account, in the window of its
// own that the account opens (`DoUserShowListe`, as the account's "Liste" command
// does), over a copy of the sample group. The account gets one saved selection (its
// expenses between 10 and 100) for the script to apply, and the menu bar carries the
// register's commands. A hidden status view tells the register's state.
#include "Scenes.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "cocoa/CocoaListViewController.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/NumberText.h"
#include "platform/kit/PlatformMenu.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListView.h"
#include "script/CPWebAccess.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

class Container : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct RegisterScene;

class Status : public PlatformView {
public:
    explicit Status(RegisterScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    RegisterScene& fScene;
};

struct RegisterScene : ScriptScene {
    RegisterScene() {
        // The application's selection module, as the program installs it at start.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        gRecordHooks.selectionEditor = &VUVEditSelection;
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-registre-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        std::filesystem::copy(KAMBRIO_SAMPLE_DIR, folder + "/Exemples", std::filesystem::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        CPSetInternetProbeHost("");
        container = std::make_unique<Container>(folder + "/app");
        container->IContainer();
        FSSpec group;
        PlatformPathToSpec(folder + "/Exemples/Exemple", &group);
        if (!container->SwitchUserPreferences(group, false)) throw std::runtime_error("the sample group did not open");
        // The copy's account by its own path: the group's reference to it finds the
        // file the copy was made from, which the register's settings must not change.
        FSSpec file;
        PlatformPathToSpec(folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        // The saved selection the script applies: expenses between 10 and 100.
        VUVSelectionMask mask;
        mask.mntT = 2;
        mask.mntM = 4;
        mask.mntMin = -100;
        mask.mntMax = -10;
        mask.ssop = 0;
        VUVCompteSelectionsSet* selections = compte->GetSelections();
        selections->AddResource(selections->GetUniqueID(), PStr("D\x8Epenses courantes").data, mask, nullptr);
        // The register's commands in the bar, as the application's menus carry them.
        CPMenuBar bar;
        const int32_t menu = bar.AddMenu(PStr("Op\x8Erations").data, 1300);
        bar.AddMenuItem(menu, PStr("Afficher\xC9").data, 3104, 0);
        bar.AddMenuItem(menu, PStr("Tout afficher").data, 3103, 0);
        bar.AddMenuItem(menu, PStr("Rechercher\xC9").data, 3011, 'F');
        bar.AddMenuItem(menu, PStr("Soldes").data, 3105, 0);
        bar.AddMenuItem(menu, PStr("Totaux").data, 3106, 0);
        PlatformMenuBar::Shared().Install();
        compte->DoUserShowListe(0);
        list = dynamic_cast<VUVCompteList*>(compte->GetCompteList());
        if (!list || !list->GetWindow() || !list->GetListView()) throw std::runtime_error("the register did not open");
        list->GetWindow()->SetPosition(Rect{60, 20, 700, 1220});
        status = std::make_unique<Status>(*this);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
    }
    ~RegisterScene() override {
        status.reset();
        container.reset();
        gRecordHooks.selectionEditor = nullptr;
        gRecordHooks.selectionModule = nullptr;
        CPPreferences::ReloadStore();
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    std::unique_ptr<Container> container;
    VUVCompte* compte = nullptr;
    VUVCompteList* list = nullptr;
    std::unique_ptr<Status> status;
};

std::string Width(VUVCompteListHeader& header, short id) {
    const short column = header.IdToColumn(id);
    if (column < 1 || !header.ColumnIsVisible(column)) return "-";
    return std::to_string(header.GetColumns()[size_t(column - 1)].width);
}

std::string Status::DumpValue() const {
    VUVCompteList* list = fScene.compte ? dynamic_cast<VUVCompteList*>(fScene.compte->GetCompteList()) : nullptr;
    if (!list) return "closed";
    Classement k1 = 0, k2 = 0;
    bool a1 = true, a2 = true;
    list->GetClassement(&k1, &a1, &k2, &a2);
    std::string text = "lines=" + std::to_string(list->GetNumLines());
    text += " sort=" + std::to_string(k1) + (a1 ? "+" : "-") + "," + std::to_string(k2) + (a2 ? "+" : "-");
    if (VUVCompteListHeader* header = list->GetHeader()) {
        int visible = 0;
        for (short c = 1; c <= header->GetNbOfColumns(); ++c) visible += header->ColumnIsVisible(c) ? 1 : 0;
        text += " columns=" + std::to_string(visible);
        text += " debit=" + Width(*header, kVUVStdColDebit) + " credit=" + Width(*header, kVUVStdColCredit);
    }
    text += std::string(" shown=") + (list->QuickSearchShown() ? "search" : list->IsShowAll() ? "all" : "selection");
    const size_t selected = list->GetListView() ? list->GetListView()->GetSelectedLines().size() : 0;
    text += " selected=" + std::to_string(selected);
    text += " mode=" + std::to_string(list->GetListClickMode()) +
            " total=" + PlatformFixedText(double(list->GetListClickTotal()), 2);
    const VUVCompteListTotauxView* totaux = list->GetTotauxView();
    text += " totaux=" + std::string(totaux && const_cast<VUVCompteListTotauxView*>(totaux)->IsVisible() ? "1" : "0");
    text += " page=" + std::to_string(list->GetPrefs()->showMode);
    return text;
}

SceneRegistration sRegister("registre", [] { return std::make_unique<RegisterScene>(); });

}  // namespace
#endif
