// What the documents (the account, the group and their container) ask of the window
// floors above them. Every hook the floor reads is a member of this one registry; the
// installers of the window floors fill it at start-up (program/VUVInstallWindows.h).
// An empty member is a window floor not installed: the document answers false or null,
// as when cancelled, and opens nothing.
#pragma once

#include "account/VUVCompteWindows.h"
#include "account/VUVDetailWindows.h"
#include "app/VUVContainerAssistants.h"
#include "app/VUVContainerWindows.h"
#include "group/VUVUserLedgerMakers.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserReportMakers.h"
#include "group/VUVUserSynchroHooks.h"

#include <array>
#include <cstdint>
#include <map>

struct VUVDocumentHooks {
    // The account's own dialogs, its register, its modules' windows (register/, import/, prefs/…).
    VUVCompteWindows compte;
    // The detail windows the account and the group open over a filter (mainwindow/).
    VUVDetailWindows detail;
    // The container's windows: small notes, loan calculator, about screen, scripted page (register/).
    VUVContainerWindows container;
    // The assistants the container starts from its commands (prefs/).
    VUVContainerAssistants assistants;
    // The group's modules, each by the show command that opens it (groupreports/, accounting/).
    std::map<uint32_t, VUVUserModuleOpener> userModules;
    // The group's settings dialog (prefs/).
    VUVUserPrefsEditor userPrefs = nullptr;
    // The group's printed accounting reports and the VAT report's preview (accounting/).
    VUVUserReportMakers userReports;
    // The group's trial balance, general ledger and journals, by VUVUserLedgerKind (accounting/).
    std::array<VUVUserLedgerMaker, 3> userLedgers = {};
    // The maker of the group's synchroniser between stations (sync/).
    const VUVUserSynchroHooks* userSynchro = nullptr;
};

inline VUVDocumentHooks gDocumentHooks;
