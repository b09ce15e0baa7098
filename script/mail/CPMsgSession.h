// A composed e-mail handed to the user's mail program rather than sent: the session
// chooses the program (the desktop's default for "mailto" addresses, through
// xdg-email), the message holds its subject, body, recipients and enclosures, and
// every value passes through a property number and a memory handle.
#pragma once

#include "platform/MemoryHandle.h"
#include "core/CPString.h"
#include "platform/PlatformTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Session property: 1 the mail program's name.
enum CPMsgSessionProperty : uint32_t { kCPMsgMailerName = 1 };
// Message properties: texts, subject, body, and the counts (read only, as numbers).
enum CPMessageProperty : uint32_t {
    kCPMessageText1 = 1,
    kCPMessageText2 = 2,
    kCPMessageSubject = 3,
    kCPMessageBody = 4,
    kCPMessageRecipientCount = 5,
    kCPMessageEnclosureCount = 6,
};
// Recipient properties: 1 the type (as a number), 2 the display name, 3 and up the address.
enum CPRecipientProperty : uint32_t { kCPRecipientType = 1, kCPRecipientName = 2, kCPRecipientAddress = 3 };
// Enclosure property: 1 the file's path.
enum CPEnclosureProperty : uint32_t { kCPEnclosureText = 1 };

enum : uint8_t { kCPRecipientTo = 1, kCPRecipientCC = 2, kCPRecipientBCC = 3 };

struct CPRecipient {
    uint8_t type = kCPRecipientTo;
    Str255 name = {};
    Str255 address = {};
};

struct CPEnclosure {
    Str255 text = {}; // a full path ("/…", or colon-separated)
};

class CPMsgSession {
public:
    CPMsgSession() = default;
    virtual ~CPMsgSession() = default;

    // Nothing to start or stop here: 0.
    virtual int16_t OpenSession();
    virtual int16_t CloseSession();
    // Property 1, the mail program's name: "Emailer" and "Outlook" choose those
    // programs, any other name the desktop's default.
    virtual bool SetProperty(uint32_t property, Handle value, int32_t number);
    virtual bool GetProperty(uint32_t property, Handle value, int32_t& number);

    int16_t GetMailer(uint32_t* creator);
    int16_t GetMailerName(unsigned char* name);
    // The default program takes messages through xdg-email; it has no creator (0).
    int16_t GetDefaultMailer(uint32_t* creator);
    int16_t GetDefaultMailerName(unsigned char* name);
    bool UsesDefaultMailer() const { return fUseDefault; }

private:
    bool fUseDefault = true;
    uint32_t fMailer = 0;
};

class CPMessage {
public:
    explicit CPMessage(CPMsgSession* session) : fSession(session) {}
    virtual ~CPMessage();
    CPMessage(const CPMessage&) = delete;
    CPMessage& operator=(const CPMessage&) = delete;

    // A set takes the handle's whole content (texts at most 255 characters); a get
    // sizes the handle to the value. Counts come back as the number.
    virtual bool SetProperty(uint32_t property, Handle value, int32_t number);
    bool SetProperty(uint32_t property, const unsigned char* text, int32_t number);
    virtual bool GetProperty(uint32_t property, Handle value, int32_t& number);

    // An empty record added at the end; index gets its position (from 1).
    bool AddRecipient(int32_t& index);
    bool AddEnclosure(int32_t& index);
    bool RemoveRecipient(int32_t index);
    bool RemoveEnclosure(int32_t index);
    bool GetRecipProperty(int32_t index, uint32_t property, Handle value, int32_t& number);
    bool SetRecipProperty(int32_t index, uint32_t property, Handle value, int32_t number);
    bool GetEnclProperty(int32_t index, uint32_t property, Handle value, int32_t& number);
    bool SetEnclProperty(int32_t index, uint32_t property, Handle value, int32_t number);

    // Hands the message to the default mail program: xdg-email with the subject, body,
    // copies, blind copies and files as arguments of their own, then the addresses.
    // 0, or an error: kParamErr for an address or text that could not go as such,
    // kFnfErr for a missing enclosure, kProcNotFound when no program takes it.
    int16_t SendToMailer();
    // The argument vector SendToMailer runs; false (with the error) when refused.
    bool MailerArguments(std::vector<std::string>& argv, int16_t& error) const;

private:
    CPMsgSession* fSession; // not owned
    Str255 fText1 = {}, fText2 = {}, fSubject = {};
    Handle fBody = nullptr; // owned
    std::vector<CPRecipient> fRecipients;
    std::vector<CPEnclosure> fEnclosures;
};
