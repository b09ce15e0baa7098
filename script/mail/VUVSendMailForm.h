// The e-mail form as the floors below the mail module reach it: what the caller gives
// the form (recipients, attachments, the outgoing server, what the form may show) and
// the function the form calls back when the user sends. The form itself belongs to the
// contacts module (contacts/VUVSendMailDialog.h), which installs it at start-up
// (gScriptHooks.sendMailForm, script/CPScriptHooks.h); without it no form shows.
#pragma once

#include "core/CPArray.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CPPlateformWindowOwnerSupervisor;
class CPVariablesProvider;
struct CPWindowPos;

struct VUVSendMailDestinataire {
    uint32_t number = 0;         // the recipient's position in the caller's list, from 1
    unsigned char address[256] = {};
};

struct VUVSendMailEnclosure {
    uint32_t recipient = 0; // 0: every recipient
    FSSpec file;
};

// Called once when the user sends; the arguments live during the call only.
using VUVSendMailFunction = void (*)(void* reference, const unsigned char* sender, const unsigned char* subject,
                                     const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
                                     const std::vector<VUVSendMailEnclosure>& enclosures,
                                     const unsigned char* server, int32_t port, bool authentication,
                                     const unsigned char* login, const unsigned char* password, bool receiveCopy);

// What the caller lets the form show and do.
struct VUVSendMailOptions {
    bool pairAttachments = false; // attachment i goes to recipient i
    bool showCopyOption = true;
    bool receiveCopy = true;
    bool showModels = false;
};

// The outgoing server as the application preferences hold it.
struct VUVSendMailServer {
    unsigned char server[256] = {};
    int32_t port = 25;
    bool authentication = false;
    unsigned char login[256] = {};
    unsigned char password[256] = {};
};

// Shows the form filled from the caller's arguments (recipients numbered from 1; the
// attachments paired with the recipients only when there are as many); true when it
// shows. The form calls function with reference when the user sends.
using VUVSendMailFormFunction = bool (*)(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title,
                                         const unsigned char* sender, const unsigned char* subject,
                                         const std::vector<std::string>& recipients, Handle body,
                                         CPVariablesProvider* variables, const std::vector<FSSpec>& attachments,
                                         const VUVSendMailOptions& options, const FSSpec& modelsFolder,
                                         const VUVSendMailServer& server, void* reference,
                                         VUVSendMailFunction function, CPWindowPos* position);
