// The preferences page's form until the account's flat settings form is joined to the
// assistant: it says so and saves nothing.
#include "prefs/VUVCompteSetupAssistant.h"

#include "core/CPString.h"
#include "ui/CPFormView.h"

namespace {

class NotAvailableForm : public CPFormView {
public:
    NotAvailableForm(CPWindow* window, CPPane* parent, CPFormView* superForm, long left, long top, long width,
                     long height)
        : CPFormView(window, parent, 1, left, top, width, height, 0, superForm) {
        new CPFormViewStaticText(this, this,
                                 CPString("Les r\x8Eglages du compte ne sont pas disponibles ici."), 6, 0, 0,
                                 short(width), 36, 0);
    }
    void SaveData() override {}
};

} // namespace

CPFormView* VUVMakeCompteSetupPrefsForm(VUVCompte&, CPWindow* window, CPPane* parent, CPFormView* superForm,
                                        long left, long top, long width, long height) {
    return new NotAvailableForm(window, parent, superForm, left, top, width, height);
}
