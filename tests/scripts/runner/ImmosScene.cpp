// The main window over a copy of the sample group holding four fixed assets (linear
// and declining-balance, one sold, one coloured): the group's menu opens the fixed
// assets' table in its own window.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "accounting/VUVUserImmos.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

std::string MacRoman(const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    mac.insert(mac.begin(), char(mac.size()));
    return mac;
}

struct ImmosScene : ScriptScene {
    ImmosScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        struct Asset {
            const char* name;
            CPDate achat;
            double montant;
            uint8_t type;
            int32_t duree;
            bool sortie;
            CPDate dateSortie;
            double cession;
            short color;
        };
        const Asset assets[] = {
            {"Camionnette", CPGetDate(15, 3, 2022), 24000, 1, 60, false, 0, 0, 0},
            {"Ordinateur", CPGetDate(1, 9, 2023), 2400, 2, 36, false, 0, 0, 0},
            {"Photocopieur", CPGetDate(1, 2, 2021), 6000, 1, 48, true, CPGetDate(31, 3, 2024), 1500, 0},
            {"Mobilier", CPGetDate(10, 1, 2024), 4500, 1, 120, false, 0, 0, 3},
        };
        CPResourceSet* set = group->GetImmobilisations();
        for (const Asset& a : assets) {
            Immobilisation immo;
            immo.dateAchat = a.achat;
            immo.montantAchat = a.montant;
            immo.type = a.type;
            immo.duree = a.duree;
            immo.sortie = a.sortie;
            immo.dateSortie = a.dateSortie;
            immo.montantCession = a.cession;
            immo.colorID = a.color;
            std::string name = MacRoman(a.name);
            set->AddResource(set->GetUniqueID(), reinterpret_cast<unsigned char*>(name.data()), &immo, sizeof immo,
                             nullptr);
        }
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~ImmosScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"immos"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sImmos("immos-exemple", [] { return std::make_unique<ImmosScene>(); });

// The same group with the fixed assets' window already open, as the group menu opens it.
struct ImmosTableScene : ImmosScene {
    ImmosTableScene() { VUVShowUserImmos(*VUVGetUserPreferences()); }
};

SceneRegistration sImmosTable("immos-table", [] { return std::make_unique<ImmosTableScene>(); });

}  // namespace
#endif
