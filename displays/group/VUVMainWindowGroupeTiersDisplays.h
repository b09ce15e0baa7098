// The group's third parties in the main window: the clients, the suppliers, the
// employees, the partners and the other third parties, each under its bar (3031, 3041,
// 3054, 3056, 3058, and the bar's row 3030, 3040, 3053, 3057), and every third party
// under "Paramètres du groupe" (3051). Each list shows under its strip of buttons, and
// below it the operations of the one third party selected, with their balance, in every
// account ticked for the third parties (a partner's: its current account). The displays
// of one kind keep one split layout in the group.
#pragma once

#include "business/VUVUserListeTiers.h"
#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

enum : short {
    kVUVGroupeClientsDisplay = 3031,
    kVUVGroupeFournisseursDisplay = 3041,
    kVUVGroupeTiersDisplay = 3051,
    kVUVGroupeEmployesDisplay = 3054,
    kVUVGroupeAssociesDisplay = 3056,
    kVUVGroupeAutresTiersDisplay = 3058,
};

// The strip's buttons of a kind's list (0: every third party): the e-mail button for the
// clients, the suppliers, the employees and all third parties, the statement button for
// the clients and the suppliers.
VUVRecordListPanes::Tips VUVGroupeTiersTips(TypeOfTiers kind);
// The operations of one third party, in the accounts ticked for the third parties; a
// partner's current account.
VUVDetailFilter* VUVGroupeTiersFilter(VUVUserPreferences& group, TypeOfTiers kind, short tiers);
// The statement display of a kind (the clients', the suppliers'); 0 for the other kinds.
short VUVGroupeTiersStatementDisplay(TypeOfTiers kind);
// The main window shows that statement display next, on that third party.
void VUVHandOverStatement(VUVMainWindowDisplay& from, short display, short tiers);

template <class Liste>
class VUVMainWindowGroupeTiersDisplay_T : public VUVMainWindowGroupeListeWithSubViewDisplay_T<Liste> {
public:
    VUVMainWindowGroupeTiersDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                      VUVUserPreferences* group)
        : VUVMainWindowGroupeListeWithSubViewDisplay_T<Liste>(window, documentItem, display, area, group,
                                                              VUVGroupeTiersTips(Liste::kKind),
                                                              Liste::kViewerType, *group) {}
    VUVDetailFilter* GetFilter(short record) override {
        return VUVGroupeTiersFilter(*this->GetUserPreferences(), Liste::kKind, record);
    }

    // The statement of the one third party selected, for the kinds that have one; the
    // e-mail, and the statement of the other kinds, as the list answers them.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == kVUVTiersExtraitCommand && VUVGroupeTiersStatementDisplay(Liste::kKind) != 0) {
            if (enabled) *enabled = this->GetSelectedRecord() != 0;
            return true;
        }
        if (command == kVUVTiersEmailCommand || command == kVUVTiersExtraitCommand)
            return Liste::GetCommandState(command, enabled, checked);
        return Base::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (const short statement = VUVGroupeTiersStatementDisplay(Liste::kKind);
            command == kVUVTiersExtraitCommand && statement != 0) {
            const short tiers = this->GetSelectedRecord();
            if (tiers == 0) return false;
            VUVHandOverStatement(*this, statement, tiers);
            return true;
        }
        if (command == kVUVTiersEmailCommand || command == kVUVTiersExtraitCommand) return Liste::DoCommand(command);
        return Base::DoCommand(command);
    }

private:
    using Base = VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>;
};

using VUVMainWindowGroupeClientsDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeClients>;
using VUVMainWindowGroupeFournisseursDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeFournisseurs>;
using VUVMainWindowGroupeEmployesDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeEmployes>;
using VUVMainWindowGroupeAssociesDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeAssocies>;
using VUVMainWindowGroupeAutresTiersDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeAutresTiers>;
using VUVMainWindowGroupeTiersDisplay = VUVMainWindowGroupeTiersDisplay_T<VUVUserListeAllTiers>;

// The display of that id (one of the ids above, or a bar's row 3030, 3040, 3053, 3057);
// null for another id.
VUVMainWindowDisplay* VUVMakeGroupeTiersDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group);
