// The group's third parties as lists: every one of them, or those of one kind (clients,
// suppliers, employees, partners, others), each kind's list following the group's table
// as third parties come and go. Each list shows a few columns at first (name, account
// number, town, telephone, e-mail); the others are chosen from the corner button.
#pragma once

#include "business/VUVUserTiersSets.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "mainwindow/VUVUserListView.h"
#include "script/mail/VUVSendMailForm.h"

#include <memory>
#include <string>
#include <vector>

// The list's commands: an e-mail to the selected third parties, the account statement
// of the selected one.
enum : uint32_t { kVUVTiersEmailCommand = 603, kVUVTiersExtraitCommand = 2163 };

struct UserTiers;

// The third party's e-mail address without the blanks around it (Mac Roman); empty
// when it has none.
std::string VUVTiersEmailAddress(const UserTiers& record);
// The mail form's answer for the lists that write to third parties: each address its
// own message, with the attachments for every recipient and its own; the user is told
// how many went.
void VUVSendMailToEach(void*, const unsigned char* sender, const unsigned char* subject,
                       const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
                       const std::vector<VUVSendMailEnclosure>& enclosures, const unsigned char* server,
                       int32_t port, bool authentication, const unsigned char* login, const unsigned char* password,
                       bool receiveCopy);

// The mail form addressed to the recipients (with the attachments for each), from the
// group's own address through the application's outgoing server, answered by
// VUVSendMailToEach; title is UTF-8. true when it shows; false without the mail
// module's form.
bool VUVShowMailToEach(VUVUserPreferences& group, const char* title, const unsigned char* subject,
                       const std::vector<std::string>& recipients, const std::vector<FSSpec>& attachments);

class VUVUserListeTiers : public VUVUserTableDataViewer {
public:
    ~VUVUserListeTiers() override;

    // The e-mail with a line selected; the statement stays disabled here (the main
    // window's displays of the clients and the suppliers answer it).
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The e-mail form addressed to the selected third parties that have an address (those
    // without are left out; none with one: the user is told and no form shows). Each
    // address is sent its own message when the user sends. True when the form shows.
    bool DoSendEmail();
    // A third party of the list's kind, named as new third parties are, selected: ready
    // to be renamed. The new line's index, 0 when none was made.
    unsigned long AddLine() override;

    // The list's pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);
    // The kind listed; 0 for every third party.
    TypeOfTiers GetKind() const { return mKindSet ? mKindSet->GetKind() : TypeOfTiers(0); }

protected:
    // kind 0: every third party. name: what the list holds, read before the group's name.
    VUVUserListeTiers(VUVUserPreferences& group, TypeOfTiers kind, short viewerType, const char* name);
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;

private:
    VUVUserListeTiers(VUVUserPreferences& group, std::unique_ptr<VUVUserTiersKindSet> kindSet, short viewerType,
                      const char* name);
    std::unique_ptr<VUVUserTiersKindSet> mKindSet; // null for every third party
    const char* mName;
};

// Each list's own number: its window's settings and the main window's split in the group.
#define VUV_USER_LISTE_TIERS(Name, kind, viewerType, title)                                                        \
    class Name : public VUVUserListeTiers {                                                                        \
    public:                                                                                                        \
        static constexpr short kViewerType = viewerType;                                                           \
        static constexpr TypeOfTiers kKind = kind;                                                                 \
        explicit Name(VUVUserPreferences& group) : VUVUserListeTiers(group, kind, kViewerType, title) {}           \
    }

VUV_USER_LISTE_TIERS(VUVUserListeClients, kTiersClient, 1040, "Clients");
VUV_USER_LISTE_TIERS(VUVUserListeFournisseurs, kTiersFournisseur, 1041, "Fournisseurs");
VUV_USER_LISTE_TIERS(VUVUserListeEmployes, kTiersSalarie, 1042, "Employés");
VUV_USER_LISTE_TIERS(VUVUserListeAssocies, kTiersAssocie, 1043, "Associés");
VUV_USER_LISTE_TIERS(VUVUserListeAutresTiers, kTiersAutre, 1044, "Autres tiers");
VUV_USER_LISTE_TIERS(VUVUserListeAllTiers, 0, 1039, "Tiers");

#undef VUV_USER_LISTE_TIERS
