// Scripting events between applications: typed descriptors (values, lists, records
// and object specifiers), events with their parameters, and a synchronous send to an
// application named by its four-char signature. This system has no such service
// between processes: the applications that answer are the ones registered in this
// process (tests register fakes; the program registers none, so every send fails at
// once as "application not running"). Events and replies cross the send as bytes and
// are read back with every size checked, as they would come from another process.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr uint32_t kAENullType = CPFourCC("null");
constexpr uint32_t kAETextType = CPFourCC("TEXT");
constexpr uint32_t kAELongType = CPFourCC("long");
constexpr uint32_t kAEEnumType = CPFourCC("enum");
constexpr uint32_t kAETypeType = CPFourCC("type");
constexpr uint32_t kAERecordType = CPFourCC("reco");
constexpr uint32_t kAEListType = CPFourCC("list");
constexpr uint32_t kAEObjectType = CPFourCC("obj ");
constexpr uint32_t kAEAnyType = CPFourCC("****");
constexpr uint32_t kAEDirectParam = CPFourCC("----");
constexpr uint32_t kAEErrorParam = CPFourCC("errn");

// Send errors, as the platform numbers them.
constexpr int16_t kAEProcessNotFound = -600;
constexpr int16_t kAECoercionFailed = -1700;
constexpr int16_t kAEDescriptorNotFound = -1701;
constexpr int16_t kAEBadData = -1702;

class PlatformAEDesc {
public:
    PlatformAEDesc() = default; // the null descriptor

    static PlatformAEDesc Bytes(uint32_t type, std::string_view bytes);
    static PlatformAEDesc Long(int32_t value);
    static PlatformAEDesc Enum(uint32_t value);
    static PlatformAEDesc Type(uint32_t value);
    static PlatformAEDesc Text(std::string_view bytes);
    static PlatformAEDesc Record();
    static PlatformAEDesc List();
    // An object specifier: the element of class want, found by form and key, in container.
    static PlatformAEDesc Object(uint32_t want, const PlatformAEDesc& container, uint32_t form,
                                 const PlatformAEDesc& key);

    uint32_t DescType() const { return fType; }
    bool IsNull() const { return fType == kAENullType; }
    const std::string& Data() const { return fData; }

    // Records, lists and object specifiers hold keyed items (lists with key 0).
    void Put(uint32_t key, PlatformAEDesc item);
    const PlatformAEDesc* Get(uint32_t key) const;
    const std::vector<std::pair<uint32_t, PlatformAEDesc>>& Items() const { return fItems; }

    // The value made into another type, or false: 'TEXT' from text or an integer,
    // 'long' from an integer or decimal text, 'enum' and 'type' from either or from
    // a 4-byte integer, '****' as it is.
    bool Coerce(uint32_t type, PlatformAEDesc& out) const;
    bool GetLong(int32_t& value) const;
    bool GetCode(uint32_t& value) const; // 'enum' or 'type'
    bool GetText(std::string& value) const;

    // Flat form: type, byte count, then the bytes (or the item count and the keyed items).
    std::string Flatten() const;
    // false on damaged bytes (sizes past the end, too deep, bad counts); nothing read past.
    static bool Unflatten(std::string_view bytes, PlatformAEDesc& out);

    bool operator==(const PlatformAEDesc& other) const = default;

private:
    static bool Read(std::string_view& bytes, PlatformAEDesc& out, int depth);
    bool HoldsItems() const;

    uint32_t fType = kAENullType;
    std::string fData;
    std::vector<std::pair<uint32_t, PlatformAEDesc>> fItems;
};

struct PlatformAppleEvent {
    uint32_t eventClass = 0;
    uint32_t eventID = 0;
    uint32_t target = 0; // signature of the application addressed
    PlatformAEDesc params = PlatformAEDesc::Record();
};

// An application in this process that answers events: it fills the reply's parameters.
using PlatformScriptableApplication = std::function<void(const PlatformAppleEvent& event, PlatformAEDesc& reply)>;

// Registers (or with an empty function, removes) the application of that signature.
void PlatformRegisterScriptableApplication(uint32_t signature, PlatformScriptableApplication application);
bool PlatformApplicationRunning(uint32_t signature);
// Sends and waits for the reply's parameters: 0, or kAEProcessNotFound when no such
// application runs, kAEBadData when the reply could not be read.
int16_t PlatformSendAppleEvent(const PlatformAppleEvent& event, PlatformAEDesc& reply);
