#include "contacts/VUVInstallContacts.h"

#include "contacts/CPSOAPAddressBook.h"
#include "contacts/MacAppleAddressBook.h"
#include "contacts/VUVCalendarBackEnds.h"
#include "contacts/MacEntourageAddressBook.h"
#include "contacts/VUVSendMailDialog.h"
#include "core/CPAddressBook.h"
#include "core/CPCoreHooks.h"
#include "script/CPScriptHooks.h"

namespace {

bool ShowSendMailForm(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title,
                      const unsigned char* sender, const unsigned char* subject,
                      const std::vector<std::string>& recipients, Handle body, CPVariablesProvider* variables,
                      const std::vector<FSSpec>& attachments, const VUVSendMailOptions& options,
                      const FSSpec& modelsFolder, const VUVSendMailServer& server, void* reference,
                      VUVSendMailFunction function, CPWindowPos* position) {
    return VUVDisplaySendMailDialog(supervisor, title, sender, subject, recipients, body, variables, attachments,
                                    options, modelsFolder, server, reference, function, position) != nullptr;
}

// The address books a directory link can name.
class ContactsBackEnds : public CPAddressBookBackEnds {
public:
    CPAddressBook* MacAppleAddressBook() override { return new ::MacAppleAddressBook(); }
    CPAddressBook* MacEntourageAddressBook() override { return new ::MacEntourageAddressBook(); }
    CPAddressBook* CPSOAPAddressBook(const unsigned char* serviceAddress, const unsigned char* descriptionAddress,
                                     const unsigned char* serviceName, const unsigned char* user,
                                     const unsigned char* password) override {
        return new ::CPSOAPAddressBook(serviceAddress, descriptionAddress, serviceName, user, password);
    }
};

ContactsBackEnds sBackEnds;

} // namespace

void VUVInstallContacts() {
    gScriptHooks.sendMailForm = &ShowSendMailForm;
    gCoreHooks.addressBookBackEnds = &sBackEnds;
    gCoreHooks.calendarMaker = &VUVMakeCalendar;
}
