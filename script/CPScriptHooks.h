// What the scripting services ask of the window floors above them. Every hook the floor
// reads is a member of this one registry; the installers of the window floors fill it at
// start-up (program/VUVInstallWindows.h). An empty member shows nothing.
#pragma once

#include "script/mail/VUVSendMailForm.h"

struct CPScriptHooks {
    // The form that lets the user check and send a mail before it goes (contacts/).
    VUVSendMailFormFunction sendMailForm = nullptr;
};

inline CPScriptHooks gScriptHooks;
