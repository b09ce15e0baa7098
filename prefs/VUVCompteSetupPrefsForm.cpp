// The preferences page's form: the account's settings panels stacked, as the settings
// dialog edits them.
#include "prefs/VUVCompteSetupAssistant.h"

#include "prefs/VUVComptePrefsForms.h"

CPFormView* VUVMakeCompteSetupPrefsForm(VUVCompte& compte, CPWindow* window, CPPane* parent, CPFormView* superForm,
                                        long left, long top, long width, long height) {
    return VUVMakeComptePrefsFlatForm(compte, window, parent, 1, left, top, width, height, 0, superForm);
}
