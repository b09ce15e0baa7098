#include "contacts/MacAppleEvents.h"

#include <algorithm>
#include <cstring>

bool MacAppleEventSender::SendAppleEvent(const PlatformAppleEvent& event, PlatformAEDesc& reply) {
    return PlatformSendAppleEvent(event, reply) == 0;
}

bool MacAppleEventSender::GetReplyDesc(const PlatformAEDesc& reply, uint32_t type, PlatformAEDesc& desc) {
    const PlatformAEDesc* direct = reply.Get(kAEDirectParam);
    return direct && direct->Coerce(type, desc);
}

bool MacAppleEventSender::GetReplyRecord(const PlatformAEDesc& reply, PlatformAEDesc& record) {
    return GetReplyDesc(reply, kAERecordType, record);
}

bool MacAppleEventSender::GetReplyEnum(const PlatformAEDesc& reply, uint32_t& value) {
    const PlatformAEDesc* direct = reply.Get(kAEDirectParam);
    return direct && direct->GetCode(value);
}

bool MacAppleEventSender::GetReplyLong(const PlatformAEDesc& reply, int32_t& value) {
    const PlatformAEDesc* direct = reply.Get(kAEDirectParam);
    return direct && direct->GetLong(value);
}

bool MacAppleEventSender::GetReplyText(const PlatformAEDesc& reply, unsigned char* text) {
    const PlatformAEDesc* direct = reply.Get(kAEDirectParam);
    std::string value;
    if (!direct || !direct->GetText(value)) return false;
    const size_t n = std::min<size_t>(value.size(), 255);
    text[0] = static_cast<unsigned char>(n);
    std::memcpy(text + 1, value.data(), n);
    return true;
}

bool MacAppleEventSender::GetReplyError(const PlatformAEDesc& reply, int16_t& error) {
    const PlatformAEDesc* errn = reply.Get(kAEErrorParam);
    int32_t value = 0;
    if (!errn || !errn->GetLong(value)) return false;
    error = static_cast<int16_t>(value);
    return true;
}

// ---------------------------------------------------------------------------

bool MacAppleEventObject::GetPropertySpecifier(uint32_t property, PlatformAEDesc& specifier) {
    PlatformAEDesc container;
    if (!GetSpecifier(container)) return false;
    specifier = PlatformAEDesc::Object(kAEPropertyForm, container, kAEPropertyForm, PlatformAEDesc::Type(property));
    return true;
}

bool MacAppleEventObject::GetElementByID(uint32_t elementClass, int32_t id, PlatformAEDesc& specifier) {
    PlatformAEDesc container;
    if (!GetSpecifier(container)) return false;
    specifier = PlatformAEDesc::Object(elementClass, container, kAEUniqueIDForm, PlatformAEDesc::Long(id));
    return true;
}

bool MacAppleEventObject::GetElementByIndex(uint32_t elementClass, int32_t index, PlatformAEDesc& specifier) {
    PlatformAEDesc container;
    if (!GetSpecifier(container)) return false;
    specifier = PlatformAEDesc::Object(elementClass, container, kAEIndexForm, PlatformAEDesc::Long(index));
    return true;
}

bool MacAppleEventObject::Exchange(uint32_t eventID, const PlatformAEDesc& direct, uint32_t extraKey,
                                   const PlatformAEDesc* extra, PlatformAEDesc& reply) {
    PlatformAppleEvent event;
    if (!fSender.PrepareAppleEvent(kAECoreSuite, eventID, event)) return false;
    event.params.Put(kAEDirectParam, direct);
    if (extra) event.params.Put(extraKey, *extra);
    return fSender.SendAppleEvent(event, reply);
}

bool MacAppleEventObject::GetPropertyReply(uint32_t property, uint32_t requested, PlatformAEDesc& reply) {
    PlatformAEDesc specifier;
    if (!GetPropertySpecifier(property, specifier)) return false;
    const PlatformAEDesc type = PlatformAEDesc::Type(requested);
    return Exchange(kAEGetData, specifier, kAEClassParam, &type, reply);
}

bool MacAppleEventObject::GetProperty(uint32_t property, unsigned char* text) {
    PlatformAEDesc reply;
    return GetPropertyReply(property, kAETextType, reply) && MacAppleEventSender::GetReplyText(reply, text);
}

bool MacAppleEventObject::GetProperty(uint32_t property, int32_t& value) {
    PlatformAEDesc reply;
    return GetPropertyReply(property, kAELongType, reply) && MacAppleEventSender::GetReplyLong(reply, value);
}

bool MacAppleEventObject::GetPropertyEnum(uint32_t property, uint32_t& value) {
    PlatformAEDesc reply;
    return GetPropertyReply(property, kAELongType, reply) && MacAppleEventSender::GetReplyEnum(reply, value);
}

bool MacAppleEventObject::GetProperty(uint32_t property, uint32_t type, PlatformAEDesc& value) {
    PlatformAEDesc reply;
    return GetPropertyReply(property, kAELongType, reply) && MacAppleEventSender::GetReplyDesc(reply, type, value);
}

bool MacAppleEventObject::GetPropertyRecord(uint32_t property, PlatformAEDesc& record) {
    return GetProperty(property, kAERecordType, record);
}

bool MacAppleEventObject::SetAndCheck(uint32_t eventID, const PlatformAEDesc& direct, uint32_t extraKey,
                                      const PlatformAEDesc* extra) {
    PlatformAEDesc reply;
    if (!Exchange(eventID, direct, extraKey, extra, reply)) return false;
    // An integer answer is an error number; any other answer, or none, counts as done.
    int32_t error = 0;
    return !MacAppleEventSender::GetReplyLong(reply, error);
}

bool MacAppleEventObject::SetProperty(uint32_t property, const PlatformAEDesc& value) {
    PlatformAEDesc specifier;
    return GetPropertySpecifier(property, specifier) && SetAndCheck(kAESetData, specifier, kAEDataParam, &value);
}

bool MacAppleEventObject::SetProperty(uint32_t property, const unsigned char* text) {
    return SetProperty(property,
                       PlatformAEDesc::Text(std::string_view(reinterpret_cast<const char*>(text + 1), text[0])));
}

bool MacAppleEventObject::SetPropertyEnum(uint32_t property, uint32_t value) {
    return SetProperty(property, PlatformAEDesc::Enum(value));
}

bool MacAppleEventObject::SetProperty(uint32_t property, int32_t value) {
    return SetProperty(property, PlatformAEDesc::Long(value));
}

bool MacAppleEventObject::DeleteElement(const PlatformAEDesc& specifier) {
    return SetAndCheck(kAEDelete, specifier, 0, nullptr);
}

bool MacAppleEventObject::CreateElement(uint32_t elementClass, PlatformAEDesc& specifier) {
    PlatformAEDesc self, reply, made;
    const PlatformAEDesc type = PlatformAEDesc::Type(elementClass);
    if (!GetSpecifier(self) || !Exchange(kAECreateElement, self, kAEClassParam, &type, reply)) return false;
    const PlatformAEDesc* direct = reply.Get(kAEDirectParam);
    if (!direct || direct->DescType() != kAEObjectType) return false;
    specifier = *direct;
    return true;
}

bool MacAppleEventObject::GetNbOfElements(uint32_t elementClass, int32_t& count) {
    PlatformAEDesc self, reply;
    const PlatformAEDesc type = PlatformAEDesc::Type(elementClass);
    return GetSpecifier(self) && Exchange(kAECountElements, self, kAEClassParam, &type, reply) &&
           MacAppleEventSender::GetReplyLong(reply, count);
}
