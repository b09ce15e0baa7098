// The assistants that make and furnish groups and accounts, over an application folder
// of their own whose models are the ones the program ships (resources/models): a new
// empty group with its assistant started ("nouveau-groupe"), or an assistant without
// any models folder ("nouveau-groupe-sans-modeles"). Preferences and files live in the
// same temporary folder.
#include "Scenes.h"

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "group/VUVUserSets.h"
#include "records/UserCompte.h"
#include "account/VUVCompte.h"
#include "prefs/VUVCompteSetupAssistant.h"
#include "prefs/VUVDeviseAssistants.h"
#include "prefs/VUVImportComptesAssistant.h"
#include "prefs/VUVPreferencesForm.h"
#include "prefs/VUVNewCompteAssistant.h"
#include "prefs/VUVNewComptesAssistant.h"
#include "prefs/VUVNewGroupAssistant.h"
#include "script/CPWebAccess.h"
#include "ui/CPWindowOwner.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class Container : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct AssistantsScene : ScriptScene {
    explicit AssistantsScene(bool withModels) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-assistants-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        std::filesystem::create_directories(folder + "/app");
        if (withModels)
            std::filesystem::copy(std::string(KAMBRIO_FIXTURES_DIR) + "/../../resources/models", folder + "/app/Modèles",
                                  std::filesystem::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        std::filesystem::create_directories(folder + "/home/Documents");
        PlatformSetStandardFolder(PlatformFolderKind::Documents, folder + "/home/Documents");
        CPPreferences::ReloadStore();
        CPSetInternetProbeHost("");
        container = std::make_unique<Container>(folder + "/app");
        container->IContainer();
    }
    ~AssistantsScene() override {
        container.reset();
        PlatformSetStandardFolder(PlatformFolderKind::Documents, std::nullopt);
        CPPreferences::ReloadStore();
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void NewGroup(const char* name) {
        FSSpec file;
        PlatformMakeSpec(folder, CPString(name), &file);
        if (!container->SwitchUserPreferences(file, false)) throw std::runtime_error("no new group");
    }
    // The general model set: a group model and the four account models, made here.
    void MakeModelSet() {
        const std::string models = folder + "/app/Modèles/Groupe standard";
        std::filesystem::create_directories(models);
        for (const char* name : {"Groupe modèle", "Compte courant", "Caisse", "Compte titres", "Carte bancaire"}) {
            std::string mac;
            PlatformUTF8ToMacRoman(name, mac);
            FSSpec file;
            PlatformMakeSpec(models, CPString(mac.c_str()), &file);
            const bool ok = std::string(name) == "Groupe modèle" ? container->SwitchUserPreferences(file, false)
                                                                  : container->CreateCompte(file);
            if (!ok) throw std::runtime_error("no model");
        }
        container->CloseAllComptes();
        container->CloseUserPreferences(&gUserPrefs);
    }
    std::string folder;
    std::unique_ptr<Container> container;
};

SceneRegistration sNewGroup("nouveau-groupe", [] {
    auto scene = std::make_unique<AssistantsScene>(true);
    scene->NewGroup("Famille");
    DisplayNewGroupAssistantForm(*scene->container);
    return scene;
});

SceneRegistration sNewGroupNoModels("nouveau-groupe-sans-modeles", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    scene->NewGroup("Famille");
    DisplayNewGroupAssistantForm(*scene->container);
    return scene;
});

SceneRegistration sNewComptes("nouveaux-comptes", [] {
    auto scene = std::make_unique<AssistantsScene>(true);
    scene->MakeModelSet();
    DisplayNewComptesAssistantForm(*scene->container);
    return scene;
});

// A group with one account, and one account model: the new-account assistant started.
SceneRegistration sNewCompte("nouveau-compte", [] {
    auto scene = std::make_unique<AssistantsScene>(true);
    const std::string models = scene->folder + "/app/Modèles/Comptes";
    std::filesystem::create_directories(models);
    FSSpec model, courant;
    PlatformMakeSpec(models, CPString("Compte joint"), &model);
    scene->NewGroup("Famille");
    if (!scene->container->CreateCompte(model)) throw std::runtime_error("no model");
    PlatformMakeSpec(scene->folder, CPString("Courant"), &courant);
    if (!scene->container->CreateCompte(courant)) throw std::runtime_error("no account");
    scene->container->CloseAllComptes();
    VUVGetUserPreferences()->AddCompte(courant);
    VUVDisplayNewCompteAssistantForm(*VUVGetUserPreferences());
    return scene;
});

// A group with one open account: its setup assistant started.
SceneRegistration sCompteSetup("reglage-compte", [] {
    auto scene = std::make_unique<AssistantsScene>(true);
    scene->NewGroup("Famille");
    FSSpec courant;
    PlatformMakeSpec(scene->folder, CPString("Courant"), &courant);
    VUVUserCompteServices* made = nullptr;
    if (!scene->container->CreateCompte(courant, &made) || !made) throw std::runtime_error("no account");
    VUVGetUserPreferences()->AddCompte(courant);
    VUVDisplayCompteSetupAssistantForm(*dynamic_cast<VUVCompte*>(made));
    return scene;
});

// A group in euros with the dollar and the Swiss franc, and one open account of it.
VUVCompte* DeviseGroup(AssistantsScene& scene) {
    scene.NewGroup("Famille");
    VUVUserDevisesSet* devises = VUVGetUserPreferences()->GetDevises();
    Devise usd, chf;
    usd.taux = 0.8;
    chf.taux = 0.5;
    devises->AddResource(devises->GetUniqueID(), CPString("USD"), &usd, sizeof usd, nullptr);
    devises->AddResource(devises->GetUniqueID(), CPString("CHF"), &chf, sizeof chf, nullptr);
    FSSpec courant;
    PlatformMakeSpec(scene.folder, CPString("Courant"), &courant);
    VUVUserCompteServices* made = nullptr;
    if (!scene.container->CreateCompte(courant, &made) || !made) throw std::runtime_error("no account");
    VUVGetUserPreferences()->AddCompte(courant);
    return dynamic_cast<VUVCompte*>(made);
}

// The account's archive-date assistant started.
SceneRegistration sCompteHistorique("archive-compte", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    VUVDisplayCompteHistoriqueAssistantForm(*DeviseGroup(*scene));
    return scene;
});

// The account's currency-conversion assistant started.
SceneRegistration sCompteConvert("conversion-compte", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    VUVDisplayCompteConvertDeviseAssistantForm(*DeviseGroup(*scene));
    return scene;
});

// The group's currency-conversion assistant started.
SceneRegistration sUserConvert("conversion-groupe", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    DeviseGroup(*scene);
    VUVDisplayUserConvertDeviseAssistantForm(*VUVGetUserPreferences());
    return scene;
});

// The import accounts assistant started, no group open.
SceneRegistration sImportComptes("import-comptes", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    VUVUserImportComptesAssistantForm::sImportFileFormat = 1;
    DisplayImportComptesAssistantForm(*scene->container);
    return scene;
});

// The application's preferences dialog.
SceneRegistration sPreferences("preferences", [] {
    auto scene = std::make_unique<AssistantsScene>(false);
    VUVDisplayPreferencesForm(*scene->container);
    return scene;
});

} // namespace
