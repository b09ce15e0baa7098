// What the assistants of the group's reports and ledgers share: panels whose values go
// into the settings only when the user goes on, and the way an assistant is shown.
#pragma once

#include "core/CPQuestions.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPDialogOwned.h"

#include <algorithm>
#include <initializer_list>

class VUVUserPreferences;

// A panel that collects its values when the user goes on; when it cannot, the panel stays.
class VUVCollectingPanel : public CPAssistantFormPanel {
public:
    using CPAssistantFormPanel::CPAssistantFormPanel;

    // Return goes on without an event of the button.
    bool DoCommand(uint32_t command) override {
        if (command == kCPAssistantNextButton && !GetSuperForm() && !Collect()) return true;
        return CPAssistantFormPanel::DoCommand(command);
    }

protected:
    // The panel's values into the settings; false keeps the panel open.
    virtual bool Collect() = 0;

    // false, with its text selected and the alert shown, when the field's date is not one.
    static bool CheckDate(CPAssistantFormDateEditText& field) {
        unsigned char message[256] = {};
        if (field.IsValid(message)) return true;
        field.SelectAllText();
        CPAlertDialog(message);
        return false;
    }
};

// An assistant's panels in their order: each goes on to the next and the last finishes
// (-1), each but the first goes back to the one before; false for a number not listed.
inline bool VUVNextPanel(std::initializer_list<short> order, short* number) {
    const auto at = std::find(order.begin(), order.end(), *number);
    if (at == order.end()) return false;
    *number = at + 1 == order.end() ? short(-1) : *(at + 1);
    return true;
}
inline bool VUVPreviousPanel(std::initializer_list<short> order, short* number) {
    const auto at = std::find(order.begin(), order.end(), *number);
    if (at == order.end() || at == order.begin()) return false;
    *number = *(at - 1);
    return true;
}

// Shows assistant Form for the group to its owner: made, it shows itself and belongs to
// the window framework.
template <class Form, class Infos>
void VUVDisplayAssistant(VUVUserPreferences* group, CPDialogOwner_T<Infos>* owner, long id,
                         CPPlateformWindowOwnerSupervisor& supervisor) {
    (new Form(group, owner, id, supervisor))->Start(true);
}
