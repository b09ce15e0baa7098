#include "script/mail/CPMsgSession.h"

#include "core/CPFiles.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "script/mail/CPMailSender.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kEmailerCreator = uint32_t('M') << 24 | uint32_t('M') << 16 | uint32_t('a') << 8 | 'n';
constexpr uint32_t kOutlookCreator = uint32_t('M') << 24 | uint32_t('S') << 16 | uint32_t('N') << 8 | 'M';

bool PutBytes(Handle value, const void* bytes, size_t size) {
    if (!value || !PlatformSetHandleSize(value, size)) return false;
    if (size) std::memcpy(*value, bytes, size);
    return true;
}
bool PutText(Handle value, const unsigned char* text) { return PutBytes(value, text + 1, text[0]); }

// A text takes the handle's content, cut at 255 characters (never wrapped around).
bool TakeText(Handle value, unsigned char* text) {
    if (!value) return false;
    const size_t size = std::min<size_t>(PlatformGetHandleSize(value), 255);
    text[0] = uint8_t(size);
    if (size) std::memcpy(text + 1, *value, size);
    return true;
}

std::string UTF8(const unsigned char* text) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

bool Equal(const unsigned char* text, const char* name) {
    return text[0] == std::strlen(name) && std::memcmp(text + 1, name, text[0]) == 0;
}

} // namespace

int16_t CPMsgSession::OpenSession() { return 0; }
int16_t CPMsgSession::CloseSession() { return 0; }

bool CPMsgSession::SetProperty(uint32_t property, Handle value, int32_t) {
    if (property != kCPMsgMailerName) return false;
    Str255 name;
    if (!TakeText(value, name)) return false;
    if (Equal(name, "Emailer") || Equal(name, "Outlook")) {
        fMailer = Equal(name, "Emailer") ? kEmailerCreator : kOutlookCreator;
        fUseDefault = false;
    } else {
        fUseDefault = true;
    }
    return true;
}

bool CPMsgSession::GetProperty(uint32_t property, Handle value, int32_t&) {
    if (property != kCPMsgMailerName) return false;
    Str255 name;
    if (GetMailerName(name) != 0) return false;
    return PutText(value, name);
}

int16_t CPMsgSession::GetMailer(uint32_t* creator) {
    if (fUseDefault) return GetDefaultMailer(creator);
    if (creator) *creator = fMailer;
    return 0;
}

int16_t CPMsgSession::GetMailerName(unsigned char* name) {
    if (fUseDefault) return GetDefaultMailerName(name);
    if (!name) return 0;
    const char* text = fMailer == kEmailerCreator ? "Emailer" : fMailer == kOutlookCreator ? "Outlook" : "";
    name[0] = uint8_t(std::strlen(text));
    std::memcpy(name + 1, text, name[0]);
    return 0;
}

int16_t CPMsgSession::GetDefaultMailer(uint32_t* creator) {
    if (creator) *creator = 0;
    return 0;
}

int16_t CPMsgSession::GetDefaultMailerName(unsigned char* name) {
    if (name) {
        name[0] = 9;
        std::memcpy(name + 1, "xdg-email", 9);
    }
    return 0;
}

CPMessage::~CPMessage() { PlatformDisposeHandle(fBody); }

bool CPMessage::SetProperty(uint32_t property, Handle value, int32_t) {
    switch (property) {
    case kCPMessageText1: return TakeText(value, fText1);
    case kCPMessageText2: return TakeText(value, fText2);
    case kCPMessageSubject: return TakeText(value, fSubject);
    case kCPMessageBody: {
        if (!value) return false;
        const size_t size = PlatformGetHandleSize(value);
        Handle body = PlatformNewHandle(size);
        if (!body) return false;
        if (size) std::memcpy(*body, *value, size);
        PlatformDisposeHandle(fBody);
        fBody = body;
        return true;
    }
    default: return false;
    }
}

bool CPMessage::SetProperty(uint32_t property, const unsigned char* text, int32_t number) {
    if (!text || property < kCPMessageText1 || property > kCPMessageSubject) return false;
    Handle h = PlatformNewHandle(text[0]);
    if (!h) return false;
    std::memcpy(*h, text + 1, text[0]);
    const bool done = SetProperty(property, h, number);
    PlatformDisposeHandle(h);
    return done;
}

bool CPMessage::GetProperty(uint32_t property, Handle value, int32_t& number) {
    switch (property) {
    case kCPMessageText1: return PutText(value, fText1);
    case kCPMessageText2: return PutText(value, fText2);
    case kCPMessageSubject: return PutText(value, fSubject);
    case kCPMessageBody: return PutBytes(value, fBody ? *fBody : nullptr, fBody ? PlatformGetHandleSize(fBody) : 0);
    case kCPMessageRecipientCount: number = int32_t(fRecipients.size()); return true;
    case kCPMessageEnclosureCount: number = int32_t(fEnclosures.size()); return true;
    default: return false;
    }
}

bool CPMessage::AddRecipient(int32_t& index) {
    fRecipients.emplace_back();
    index = int32_t(fRecipients.size());
    return true;
}

bool CPMessage::AddEnclosure(int32_t& index) {
    fEnclosures.emplace_back();
    index = int32_t(fEnclosures.size());
    return true;
}

bool CPMessage::RemoveRecipient(int32_t index) {
    if (index < 1 || index > int32_t(fRecipients.size())) return false;
    fRecipients.erase(fRecipients.begin() + (index - 1));
    return true;
}

bool CPMessage::RemoveEnclosure(int32_t index) {
    if (index < 1 || index > int32_t(fEnclosures.size())) return false;
    fEnclosures.erase(fEnclosures.begin() + (index - 1));
    return true;
}

bool CPMessage::GetRecipProperty(int32_t index, uint32_t property, Handle value, int32_t& number) {
    if (index < 1 || index > int32_t(fRecipients.size()) || property < 1) return false;
    const CPRecipient& r = fRecipients[size_t(index - 1)];
    if (property == kCPRecipientType) {
        number = r.type;
        return true;
    }
    return PutText(value, property == kCPRecipientName ? r.name : r.address);
}

bool CPMessage::SetRecipProperty(int32_t index, uint32_t property, Handle value, int32_t number) {
    if (index < 1 || index > int32_t(fRecipients.size()) || property < 1) return false;
    CPRecipient& r = fRecipients[size_t(index - 1)];
    if (property == kCPRecipientType) {
        if (number < kCPRecipientTo || number > kCPRecipientBCC) return false;
        r.type = uint8_t(number);
        return true;
    }
    return TakeText(value, property == kCPRecipientName ? r.name : r.address);
}

bool CPMessage::GetEnclProperty(int32_t index, uint32_t property, Handle value, int32_t&) {
    if (index < 1 || index > int32_t(fEnclosures.size()) || property != kCPEnclosureText) return false;
    return PutText(value, fEnclosures[size_t(index - 1)].text);
}

bool CPMessage::SetEnclProperty(int32_t index, uint32_t property, Handle value, int32_t) {
    if (index < 1 || index > int32_t(fEnclosures.size()) || property != kCPEnclosureText) return false;
    return TakeText(value, fEnclosures[size_t(index - 1)].text);
}

bool CPMessage::MailerArguments(std::vector<std::string>& argv, int16_t& error) const {
    argv = {"xdg-email", "--utf8", "--subject", UTF8(fSubject)};
    if (fBody) {
        std::string body = PlatformMacRomanToUTF8(std::string_view(*fBody, PlatformGetHandleSize(fBody)));
        std::replace(body.begin(), body.end(), '\r', '\n');
        argv.insert(argv.end(), {"--body", body});
    }
    // Only plain addresses go, and none that could be read as an option.
    std::vector<std::string> to;
    for (const CPRecipient& r : fRecipients) {
        const std::string address = UTF8(r.address);
        if (!CPIsValidMailAddress(address) || address[0] == '-') {
            error = kParamErr;
            return false;
        }
        if (r.type == kCPRecipientTo) to.push_back(address);
        else argv.insert(argv.end(), {r.type == kCPRecipientCC ? "--cc" : "--bcc", address});
    }
    for (const CPEnclosure& e : fEnclosures) {
        FSSpec file;
        if (e.text[0] == 0 || !CPFullPathToFileSpec(e.text, &file) || !CPIsFile(file)) {
            error = kFnfErr;
            return false;
        }
        argv.insert(argv.end(), {"--attach", PlatformSpecPath(file)});
    }
    argv.insert(argv.end(), to.begin(), to.end());
    error = 0;
    return true;
}

int16_t CPMessage::SendToMailer() {
    // The two programs known by name do not exist here: nothing could take the message.
    if (!fSession || !fSession->UsesDefaultMailer()) return kProcNotFound;
    std::vector<std::string> argv;
    int16_t error = 0;
    if (!MailerArguments(argv, error)) return error;
    return PlatformGetDesktop().RunProgram(argv) ? int16_t(0) : int16_t(kProcNotFound);
}
