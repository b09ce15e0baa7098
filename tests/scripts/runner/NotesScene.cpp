// The notes of the sample group's current account, in the window of their own that the
// account's "Notes du compte" command opens, and the account's deals in the list its
// "Affaires du compte" command opens, with a deal of a colour the group has and one of
// none. A hidden status view tells the notes and the note shown.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteBusinessListes.h"
#include "accountmodules/VUVCompteNotes.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVCompteTiersSets.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <memory>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct NotesScene;

class NotesStatus : public PlatformView {
public:
    explicit NotesStatus(NotesScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    NotesScene& fScene;
};

struct NotesScene : ScriptScene {
    NotesScene() : sample("notes") {
        FSSpec file;
        PlatformPathToSpec(sample.folder + "/Exemples/Compte courant", &file);
        VUVUserCompteServices* services = nullptr;
        if (!sample.container->OpenCompte(file, &services, false, false))
            throw std::runtime_error("the current account did not open");
        compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) throw std::runtime_error("the current account is no account");
        Deals();
        if (!compte->DoCommand(kVUVShowAffairesCommand)) throw std::runtime_error("no deals command");
        if (!compte->DoCommand(kVUVNotesShowCommand)) throw std::runtime_error("no notes command");
        notes = dynamic_cast<VUVCompteNotes*>(compte->GetCompteNotes());
        if (!notes || !notes->GetWindow() || !notes->GetNotesView())
            throw std::runtime_error("the notes did not open");
        notes->GetWindow()->SetPosition(Rect{60, 40, 460, 560});
        status = std::make_unique<NotesStatus>(*this);
        notes->GetNotesView()->GetPlatformTextView()->Superview()->AddSubview(status.get());
    }
    ~NotesScene() override {
        status.reset();
        sample.Close();
    }

    void Deals() {
        VUVCompteAffairesSet* affaires = compte->GetAffaires();
        VUVUserPreferences* group = VUVGetUserPreferences();
        short colour = 0;
        for (short n = 1; group && colour == 0 && n <= group->GetColors()->GetResourcesCount(); ++n)
            colour = group->GetColors()->GetNthResource(n, true);
        UserAffaire coloured;
        coloured.objectif = 12000;
        coloured.colorID = colour;
        affaires->AddResource(affaires->GetUniqueID(), PStr("R\x8Enovation").data, coloured, nullptr);
        UserAffaire plain;
        affaires->AddResource(affaires->GetUniqueID(), PStr("Voyage").data, plain, nullptr);
    }

    SampleGroupCopy sample;
    VUVCompte* compte = nullptr;
    VUVCompteNotes* notes = nullptr;
    std::unique_ptr<NotesStatus> status;
};

std::string NotesStatus::DumpValue() const {
    VUVCompteNotes* n = fScene.compte ? dynamic_cast<VUVCompteNotes*>(fScene.compte->GetCompteNotes()) : nullptr;
    if (!n) return "closed";
    std::string text = "notes=" + std::to_string(n->GetNbOfNotes());
    text += " current=" + Text(n->GetCurrentName());
    return text;
}

SceneRegistration sNotes("notes", [] { return std::make_unique<NotesScene>(); });

}  // namespace
#endif
