#include "contacts/VUVInstallContacts.h"

#include "contacts/VUVSendMailDialog.h"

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

} // namespace

void VUVInstallContacts() {
    VUVSetSendMailForm(&ShowSendMailForm);
}
