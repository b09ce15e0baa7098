// What other forms embed of an account's settings: the six panels stacked in titled
// boxes, as one form over the account (the new-account assistant shows it as a step).
// The form edits the account as the settings dialog does: BeginEdition loads it,
// DoOK (or SaveData) writes the panels whose items changed.
#pragma once

#include "prefs/VUVComptePrefsTabFormView.h"

#include <cstdint>

// The stacked form's type.
using VUVComptePrefsFlatFormView = VUVPrefsFlat_T<VUVCompte, kVUVComptePrefsLayout>;

// The stacked form over the account, placed as any form (a width or height of -1 fills
// the enclosing pane); the caller owns it.
CPFormView* VUVMakeComptePrefsFlatForm(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                       long left, long top, long width, long height, long resizing,
                                       CPFormView* superForm);

// The same as an item of another form, sized to the stacked form; the item belongs to
// its arranger and deletes the form with it. GetSubForm() answers the form.
CPFormViewSubForm* VUVMakeComptePrefsFlatSubForm(VUVCompte& compte, CPFormView* form,
                                                 CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                                 short top, short width, short height, long resizing);
