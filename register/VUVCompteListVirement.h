// Turning the selected operations into transfers to another account: each operation
// gets a counterpart in the chosen account, and may be stored with its link to it.
// The target is chosen among the account's stored transfer targets, the group's
// accounts and the open accounts; choosing an account that is not yet a target makes
// it one.
#pragma once

#include "graphics/CPGraphicEnv.h"
#include "platform/Files.h"
#include "register/VUVCompteListAction.h"

#include <vector>

class VUVCompte;

enum : short {
    kVUVVirementDialogId = 1035,
    kVirementKeepSign = 3, // the counterparts keep the source's sign (a copy, not a transfer)
    kVirementLink = 4,     // the source operations are stored with their link
};

// One entry of the target chooser: the id of the account's target record (0 when the
// account has none for that file yet) and the file, whose name is listed. A target
// whose file cannot be found holds the record's name in place of the file's.
struct VUVVirementItem {
    short id = 0;
    FSSpec file;
};

// The entries the chooser lists for the account, each file once: its stored targets
// in table order, then the group's accounts, then the open accounts; never the
// account itself.
std::vector<VUVVirementItem> VUVGatherVirementItems(VUVCompte& compte);

// The options of a transfer; both in and out. While keepSign is ticked, link is off
// and cannot be ticked. false when cancelled.
bool VUVCompteVirementDialog(bool* keepSign, bool* link);

// Lets the user choose the target of transfers. With prompt, the list carries the
// entry dialogs' header. On a choice *targetId is the id of an existing target
// record, or of the one made for the chosen account file; name (may be null) gets the
// entry's name and index (may be null; in: the row first selected) the row chosen.
// false when cancelled or when no target record could be made.
bool VUVCompteChooseVirementDialog(VUVCompte* compte, bool prompt, short* targetId, unsigned char* name,
                                   short* index, Point* position);

class VUVCompteListVirementAction : public VUVCompteListAction {
public:
    explicit VUVCompteListVirementAction(VUVCompteList& list);
    // true when a counterpart was made or a source operation stored: both are undone
    // together.
    bool DoAction() override;
};
