// A form of the program's controls on the kit: a text field edited with selection,
// clipboard and undo, a default button, a check box, a segmented control, a pop-up
// and a multi-line note; every command lands in a status line that scripts check.
#include "Scenes.h"

#include "platform/kit/PlatformTextEditing.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

class Form : public CPCommandHandler {
public:
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool* enabled, bool* checked) override {
        *enabled = true;
        *checked = false;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        if (status) status->SetText(PStr("commande " + std::to_string(command)).data, true);
        return true;
    }
    CPStaticText* status = nullptr;
};

struct ControlsScene : ScriptScene {
    ControlsScene() {
        CPWindowPos pos{Rect{100, 100, 330, 480}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Contr\x99les").data, kCPWindowClosable, &pos);
        field = std::make_unique<CPTextField>(&form, &broadcaster, 10, window, nullptr, 1, 10, 10, 220, 24, 0,
                                              PStr("Loyer").data, false, -1, false);
        ok = std::make_unique<CPButton>(&form, &broadcaster, 1, window, nullptr, 2, 250, 10, 110, 24, 0,
                                        kCPMomentaryButton, PStr("Valider").data);
        ok->SetDefaultButton(true);
        check = std::make_unique<CPCheckBox>(&form, &broadcaster, 2, window, nullptr, 3, 10, 46, 200, 20, 0,
                                             PStr("Point\x8E").data, false);
        period = std::make_unique<CPSegmentedControl>(&form, &broadcaster, window, nullptr, 4, 10, 76, 240, 24, 0,
                                                      kCPSegmentSelectOne, kCPSegmentedPlain);
        for (auto [label, command] : {std::pair{"Jour", 31u}, {"Mois", 32u}, {"Ann\x8E" "e", 33u}})
            period->AddTextSegment(PStr(label).data, command, false);
        period->SelectSegment(1);
        mode = std::make_unique<CPPopUpButton>(&form, &broadcaster, 5, window, nullptr, 5, 260, 76, 110, 24, 0, 0);
        for (const char* name : {"Ch\x8Fque", "Virement", "Carte"}) mode->AddItem(PStr(name).data, true, false, false);
        note = std::make_unique<CPEditField>(&form, &broadcaster, 0, window, nullptr, 6, 10, 110, 360, 80, 0,
                                             PStr("Note").data, false, -1, false);
        status = std::make_unique<CPStaticText>(&form, &broadcaster, 0, window, nullptr, 7, 10, 200, 360, 20, 0,
                                                PStr("pr\x90t").data);
        form.status = status.get();
        field->GetCocoaView()->SetIdentifier("libelle");
        ok->GetCocoaView()->SetIdentifier("valider");
        check->GetCocoaView()->SetIdentifier("pointe");
        period->GetCocoaView()->SetIdentifier("periode");
        mode->GetCocoaView()->SetIdentifier("mode");
        note->GetPlatformEditField()->SetIdentifier("note");
        status->GetCocoaView()->SetIdentifier("etat");
        window->Show();
    }
    ~ControlsScene() override {
        for (CPPane* pane : std::initializer_list<CPPane*>{field.get(), ok.get(), check.get(), period.get(), mode.get(),
                                                           note.get(), status.get()})
            pane->DetachFromParent();
        form.status = nullptr;
        field.reset();
        ok.reset();
        check.reset();
        period.reset();
        mode.reset();
        note.reset();
        status.reset();
        delete window;
    }
    Form form;
    CPBroadcaster broadcaster;
    CPWindow* window;
    std::unique_ptr<CPTextField> field;
    std::unique_ptr<CPButton> ok;
    std::unique_ptr<CPCheckBox> check;
    std::unique_ptr<CPSegmentedControl> period;
    std::unique_ptr<CPPopUpButton> mode;
    std::unique_ptr<CPEditField> note;
    std::unique_ptr<CPStaticText> status;
};

SceneRegistration sControls("controls", [] { return std::make_unique<ControlsScene>(); });

}  // namespace
