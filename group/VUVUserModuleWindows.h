// The group's modules that live on the window floors, each opened by the group's show
// command of its kind (2016 the budget...). The floor of the modules fills the table
// in at start-up (gDocumentHooks.userModules); a command without an opener
// only offers to open the module's accounts, as before.
#pragma once

#include <cstdint>

class VUVModule;
class VUVUserPreferences;

// Shows the group's module of that kind, in its own window when none is shown yet;
// the module shown, or null when it could not be made.
using VUVUserModuleOpener = VUVModule* (*)(VUVUserPreferences& group);

// The group's command that shows its accounts list.
enum : uint32_t { kVUVUserShowComptesCommand = 2028 };

// Shows the group's accounts list through the window the module floor installed;
// nothing without it (a test of the engine).
void VUVDoUserShowComptes(VUVUserPreferences& group);

// The opener of a show command (gDocumentHooks.userModules), or null.
VUVUserModuleOpener VUVGetUserModuleOpener(uint32_t command);

// The group's settings dialog (prefs/), shown modally on the pane *defaultPane names;
// at OK it stores there the pane it shows. Installed with the modules; without it the
// settings commands stay disabled.
using VUVUserPrefsEditor = void (*)(VUVUserPreferences& group, short* defaultPane);
