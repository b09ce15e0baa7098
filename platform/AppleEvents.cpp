#include "platform/AppleEvents.h"

#include <charconv>
#include <map>

namespace {

constexpr uint32_t kObjWant = CPFourCC("want");
constexpr uint32_t kObjFrom = CPFourCC("from");
constexpr uint32_t kObjForm = CPFourCC("form");
constexpr uint32_t kObjKey = CPFourCC("seld");
constexpr uint32_t kEventClassKey = CPFourCC("evcl");
constexpr uint32_t kEventIDKey = CPFourCC("evid");
constexpr uint32_t kEventTargetKey = CPFourCC("addr");
constexpr uint32_t kEventParamsKey = CPFourCC("parm");
// Deeper than any specifier or record of ours; deeper input is refused, not followed.
constexpr int kDeepest = 32;

std::map<uint32_t, PlatformScriptableApplication> sApplications;

std::map<uint32_t, PlatformScriptableApplication>& Applications() {
    return sApplications;
}

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

bool TakeU32(std::string_view& bytes, uint32_t& v) {
    if (bytes.size() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[size_t(i)]);
    bytes.remove_prefix(4);
    return true;
}

std::string U32Bytes(uint32_t v) {
    std::string out;
    PutU32(out, v);
    return out;
}

} // namespace

PlatformAEDesc PlatformAEDesc::Bytes(uint32_t type, std::string_view bytes) {
    PlatformAEDesc d;
    d.fType = type;
    d.fData = std::string(bytes);
    return d;
}

PlatformAEDesc PlatformAEDesc::Long(int32_t value) {
    return Bytes(kAELongType, U32Bytes(static_cast<uint32_t>(value)));
}

PlatformAEDesc PlatformAEDesc::Enum(uint32_t value) {
    return Bytes(kAEEnumType, U32Bytes(value));
}

PlatformAEDesc PlatformAEDesc::Type(uint32_t value) {
    return Bytes(kAETypeType, U32Bytes(value));
}

PlatformAEDesc PlatformAEDesc::Text(std::string_view bytes) {
    return Bytes(kAETextType, bytes);
}

PlatformAEDesc PlatformAEDesc::Record() {
    PlatformAEDesc d;
    d.fType = kAERecordType;
    return d;
}

PlatformAEDesc PlatformAEDesc::List() {
    PlatformAEDesc d;
    d.fType = kAEListType;
    return d;
}

PlatformAEDesc PlatformAEDesc::Object(uint32_t want, const PlatformAEDesc& container, uint32_t form,
                                      const PlatformAEDesc& key) {
    PlatformAEDesc d;
    d.fType = kAEObjectType;
    d.Put(kObjWant, Type(want));
    d.Put(kObjFrom, container);
    d.Put(kObjForm, Enum(form));
    d.Put(kObjKey, key);
    return d;
}

bool PlatformAEDesc::HoldsItems() const {
    return fType == kAERecordType || fType == kAEListType || fType == kAEObjectType;
}

void PlatformAEDesc::Put(uint32_t key, PlatformAEDesc item) {
    if (fType != kAEListType)
        for (auto& [k, v] : fItems)
            if (k == key) {
                v = std::move(item);
                return;
            }
    fItems.emplace_back(fType == kAEListType ? 0 : key, std::move(item));
}

const PlatformAEDesc* PlatformAEDesc::Get(uint32_t key) const {
    for (const auto& [k, v] : fItems)
        if (k == key) return &v;
    return nullptr;
}

bool PlatformAEDesc::GetLong(int32_t& value) const {
    PlatformAEDesc d;
    if (!Coerce(kAELongType, d)) return false;
    uint32_t v = 0;
    for (char c : d.fData) v = (v << 8) | static_cast<unsigned char>(c);
    value = static_cast<int32_t>(v);
    return true;
}

bool PlatformAEDesc::GetCode(uint32_t& value) const {
    PlatformAEDesc d;
    if (!Coerce(kAEEnumType, d)) return false;
    value = 0;
    for (char c : d.fData) value = (value << 8) | static_cast<unsigned char>(c);
    return true;
}

bool PlatformAEDesc::GetText(std::string& value) const {
    PlatformAEDesc d;
    if (!Coerce(kAETextType, d)) return false;
    value = d.fData;
    return true;
}

bool PlatformAEDesc::Coerce(uint32_t type, PlatformAEDesc& out) const {
    if (type == kAEAnyType || type == fType) {
        out = *this;
        return true;
    }
    const bool fourBytes = fData.size() == 4 && !HoldsItems();
    switch (type) {
    case kAETextType:
        if (fType == kAELongType && fourBytes) {
            int32_t v = 0;
            GetLong(v);
            out = Text(std::to_string(v));
            return true;
        }
        return false;
    case kAELongType:
        if (fType == kAETextType) {
            int32_t v = 0;
            const char* end = fData.data() + fData.size();
            auto [ptr, error] = std::from_chars(fData.data(), end, v);
            if (error != std::errc() || ptr != end || fData.empty()) return false;
            out = Long(v);
            return true;
        }
        return false;
    case kAEEnumType:
    case kAETypeType:
        if (fourBytes && (fType == kAEEnumType || fType == kAETypeType || fType == kAELongType)) {
            out = Bytes(type, fData);
            return true;
        }
        return false;
    default:
        return false;
    }
}

std::string PlatformAEDesc::Flatten() const {
    std::string body;
    if (HoldsItems()) {
        PutU32(body, static_cast<uint32_t>(fItems.size()));
        for (const auto& [key, item] : fItems) {
            PutU32(body, key);
            body += item.Flatten();
        }
    } else {
        body = fData;
    }
    std::string out;
    PutU32(out, fType);
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

bool PlatformAEDesc::Read(std::string_view& bytes, PlatformAEDesc& out, int depth) {
    if (depth > kDeepest) return false;
    uint32_t type = 0, size = 0;
    if (!TakeU32(bytes, type) || !TakeU32(bytes, size) || size > bytes.size()) return false;
    std::string_view body = bytes.substr(0, size);
    bytes.remove_prefix(size);
    out = PlatformAEDesc();
    out.fType = type;
    if (!out.HoldsItems()) {
        out.fData = std::string(body);
        return true;
    }
    uint32_t count = 0;
    // Each item takes at least 12 bytes: a count beyond that is damage, not a reason to reserve.
    if (!TakeU32(body, count) || count > body.size() / 12) return false;
    out.fItems.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        PlatformAEDesc item;
        if (!TakeU32(body, key) || !Read(body, item, depth + 1)) return false;
        out.fItems.emplace_back(key, std::move(item));
    }
    return body.empty();
}

bool PlatformAEDesc::Unflatten(std::string_view bytes, PlatformAEDesc& out) {
    PlatformAEDesc read;
    if (!Read(bytes, read, 0) || !bytes.empty()) return false;
    out = std::move(read);
    return true;
}

void PlatformRegisterScriptableApplication(uint32_t signature, PlatformScriptableApplication application) {
    if (application) Applications()[signature] = std::move(application);
    else Applications().erase(signature);
}

bool PlatformApplicationRunning(uint32_t signature) {
    return Applications().count(signature) != 0;
}

int16_t PlatformSendAppleEvent(const PlatformAppleEvent& event, PlatformAEDesc& reply) {
    auto it = Applications().find(event.target);
    if (it == Applications().end()) return kAEProcessNotFound;
    // The event travels as bytes, as it would to another process.
    PlatformAEDesc envelope = PlatformAEDesc::Record();
    envelope.Put(kEventClassKey, PlatformAEDesc::Type(event.eventClass));
    envelope.Put(kEventIDKey, PlatformAEDesc::Type(event.eventID));
    envelope.Put(kEventTargetKey, PlatformAEDesc::Type(event.target));
    envelope.Put(kEventParamsKey, event.params);
    PlatformAEDesc received;
    if (!PlatformAEDesc::Unflatten(envelope.Flatten(), received)) return kAEBadData;
    PlatformAppleEvent delivered;
    delivered.eventClass = event.eventClass;
    delivered.eventID = event.eventID;
    delivered.target = event.target;
    if (const PlatformAEDesc* params = received.Get(kEventParamsKey)) delivered.params = *params;
    PlatformAEDesc answer = PlatformAEDesc::Record();
    PlatformScriptableApplication application = it->second; // it may unregister itself
    application(delivered, answer);
    PlatformAEDesc read;
    if (!PlatformAEDesc::Unflatten(answer.Flatten(), read) || read.DescType() != kAERecordType) return kAEBadData;
    reply = std::move(read);
    return 0;
}
