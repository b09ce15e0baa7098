// The third party's and the VAT rate's dialogs, one after the other as a chart of
// accounts opens them, for the desktop's screen-reader check.
#include "Scenes.h"
#include "business/VUVTiersDialogs.h"
#include "core/CPString.h"
#include "platform/event/PlatformEvent.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"

#include <memory>

namespace {

struct TiersDialogsScene : ScriptScene {
    TiersDialogsScene() {
        // The dialogs are modal: they run from the pump once the scene is shown.
        PlatformEventPump::Shared().PostFromThread([] {
            UserTiers tiers;
            tiers.type = 1;
            Str255 name;
            CPStrCopy(CPString("Dupont SARL"), name);
            VUVTiersDialog(name, tiers, 2, true, PlatformPoint{});
            TauxTVA taux;
            CPStrCopy(CPString("TVA 20 %"), name);
            VUVTauxTVADialog(name, taux, false, 2, true, PlatformPoint{});
        });
    }
};

SceneRegistration sTiersDialogs("tiers-dialogs", [] { return std::make_unique<TiersDialogsScene>(); });

} // namespace
