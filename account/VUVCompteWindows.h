// The dialogs and windows an account opens itself: the cheque-book and transfer-target
// choosers, the list of the events due at opening, the entry dialogs of operations and
// splits, its register and the assistants of an account file. The register fills in the
// table at start-up (gDocumentHooks.compte, account/VUVDocumentHooks.h); without it each answers false or
// null, as when cancelled, and no register opens.
#pragma once

#include "account/VUVOpenEvent.h"
#include "core/CPArray.h"
#include "platform/GrafPort.h"

#include <memory>
#include <vector>

class VUV3Compte;
class VUV3Container;
class VUVCompte;
class VUVCompteListServices;
class VUVModule;
class VUVOperationEditor;
class VUVSousOperationEditor;
struct FSSpec;

struct VUVCompteWindows {
    // prompt: the chooser says what it asks; index and position may be null.
    bool (*chooseChequier)(VUVCompte* compte, bool prompt, short* chequierId, unsigned char* name, short* index,
                           PlatformPoint* position) = nullptr;
    bool (*chooseVirement)(VUVCompte* compte, bool prompt, short* targetId, unsigned char* name, short* index,
                           PlatformPoint* position) = nullptr;
    // The events due: true when the user confirmed the ones to apply.
    bool (*openEvents)(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events) = nullptr;
    // Accounts of the group chosen among their files; true when confirmed.
    bool (*chooseComptes)(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) = nullptr;
    // The entry dialogs of the account's operations and splits, opened at the place
    // given (may be null) and remembering it; null when none can be made.
    std::unique_ptr<VUVOperationEditor> (*operationEditor)(VUVCompte& compte, PlatformPoint* position) = nullptr;
    std::unique_ptr<VUVSousOperationEditor> (*sousOperationEditor)(VUVCompte& compte,
                                                                   PlatformPoint* position) = nullptr;
    // The account's register brought to front, made when it is not open; panel > 0
    // turns its balances panel to that page.
    void (*showListe)(VUV3Compte& compte, short panel) = nullptr;
    // What the account asks of the module it keeps as its register; null when that
    // module is no register.
    VUVCompteListServices* (*listServices)(VUVModule* list) = nullptr;
    // The account's update (or import) assistant, started modally
    // (account/VUV3CompteImportAssistant.h); true when it was shown.
    bool (*compteAssistant)(VUV3Compte& compte, bool update) = nullptr;
    // The repair assistant of an account file (account/VUV3RepairAssistant.h), started
    // modally; true when it was shown.
    bool (*repairAssistant)(VUV3Container& container, const FSSpec& file) = nullptr;
    // The account's bank web site (accountmodules/VUVCompteWeb.h) brought to front,
    // made when it is not open.
    void (*showWeb)(VUVCompte& compte) = nullptr;
    // The account's bank data (import/VUVInstallImport.h) brought to front, made when
    // it is not open.
    void (*showInternet)(VUVCompte& compte) = nullptr;
    // The account's category balance of that kind (0 all, 1 expenses, 2 income, 3
    // savings) brought to front, made when it is not open.
    void (*showBilan)(VUVCompte& compte, uint8_t kind) = nullptr;
    // The account's cross table of categories by allocations brought to front, made
    // when it is not open.
    void (*showBilanCroise)(VUVCompte& compte) = nullptr;
    // The list of the account's categories, in a window of its own.
    void (*showCategories)(VUVCompte& compte) = nullptr;
    // The account's bank statements brought to front, made when they are not open.
    void (*showReleves)(VUVCompte& compte) = nullptr;
    // The account's settings dialog (prefs/), shown modally on the pane *defaultPane
    // names; at OK it stores there the pane it shows. True when it was shown.
    bool (*editPrefs)(VUVCompte& compte, short* defaultPane) = nullptr;
    // The account's cash-flow forecast brought to front, made when it is not open.
    void (*showTresor)(VUVCompte& compte) = nullptr;
    // The account's securities portfolio brought to front, made when it is not open.
    void (*showTitres)(VUVCompte& compte) = nullptr;
    // The account's notes brought to front, made when they are not open.
    void (*showNotes)(VUVCompte& compte) = nullptr;
    // The account's list of its deals (0), third parties (1), VAT rates (2) or
    // allocations (3), in a window of its own.
    void (*showRecords)(VUVCompte& compte, uint8_t kind) = nullptr;
    // The account's analysis by saved filters brought to front, made when it is not
    // open.
    void (*showFiltres)(VUVCompte& compte) = nullptr;
    // The account's allocations by month brought to front, made when they are not open.
    void (*showAffectations)(VUVCompte& compte) = nullptr;
};

// What the account's open register answers for the engine; null when the account has
// no register open or the register's side is not installed.
VUVCompteListServices* VUVGetCompteListServices(const VUVCompte& compte);
