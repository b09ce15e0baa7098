// Driving another application's scripting objects (platform/AppleEvents.h): a sender
// that addresses events to the application, objects that name themselves by an object
// specifier, and the standard operations on their properties and elements. Every
// exchange waits for its reply; every failure is a false result, and an output is
// written only when it was read.
#pragma once

#include "platform/AppleEvents.h"

#include <cstdint>

constexpr uint32_t kAECoreSuite = CPFourCC("core");
constexpr uint32_t kAEGetData = CPFourCC("getd");
constexpr uint32_t kAESetData = CPFourCC("setd");
constexpr uint32_t kAEDelete = CPFourCC("delo");
constexpr uint32_t kAECreateElement = CPFourCC("crel");
constexpr uint32_t kAECountElements = CPFourCC("cnte");
constexpr uint32_t kAEClassParam = CPFourCC("kocl");
constexpr uint32_t kAEDataParam = CPFourCC("data");
constexpr uint32_t kAEPropertyForm = CPFourCC("prop");
constexpr uint32_t kAEUniqueIDForm = CPFourCC("ID  ");
constexpr uint32_t kAEIndexForm = CPFourCC("indx");

class MacAppleEventSender {
public:
    virtual ~MacAppleEventSender() = default;
    // An event of that class and ID addressed to the application; false when it cannot be.
    virtual bool PrepareAppleEvent(uint32_t eventClass, uint32_t eventID, PlatformAppleEvent& event) = 0;

    // Sends and waits for the reply.
    bool SendAppleEvent(const PlatformAppleEvent& event, PlatformAEDesc& reply);
    // Readers of a reply's direct parameter (and of its error number).
    static bool GetReplyRecord(const PlatformAEDesc& reply, PlatformAEDesc& record);
    static bool GetReplyDesc(const PlatformAEDesc& reply, uint32_t type, PlatformAEDesc& desc);
    static bool GetReplyEnum(const PlatformAEDesc& reply, uint32_t& value);
    static bool GetReplyLong(const PlatformAEDesc& reply, int32_t& value);
    // At most 255 bytes, into a length-prefixed buffer of 256.
    static bool GetReplyText(const PlatformAEDesc& reply, unsigned char* text);
    static bool GetReplyError(const PlatformAEDesc& reply, int16_t& error);
};

class MacAppleEventObject {
public:
    explicit MacAppleEventObject(MacAppleEventSender& sender) : fSender(sender) {}
    virtual ~MacAppleEventObject() = default;
    // The specifier naming this object; the application itself is the null descriptor.
    virtual bool GetSpecifier(PlatformAEDesc& specifier) = 0;

    bool GetPropertySpecifier(uint32_t property, PlatformAEDesc& specifier);
    bool GetElementByID(uint32_t elementClass, int32_t id, PlatformAEDesc& specifier);
    bool GetElementByIndex(uint32_t elementClass, int32_t index, PlatformAEDesc& specifier);

    bool GetProperty(uint32_t property, unsigned char* text);
    bool GetProperty(uint32_t property, int32_t& value);
    bool GetPropertyEnum(uint32_t property, uint32_t& value);
    // '****' keeps the value as it was sent.
    bool GetProperty(uint32_t property, uint32_t type, PlatformAEDesc& value);
    bool GetPropertyRecord(uint32_t property, PlatformAEDesc& record);

    // Done unless the reply's direct parameter reads as an integer.
    bool SetProperty(uint32_t property, const PlatformAEDesc& value);
    bool SetProperty(uint32_t property, const unsigned char* text);
    bool SetPropertyEnum(uint32_t property, uint32_t value);
    bool SetProperty(uint32_t property, int32_t value);
    bool DeleteElement(const PlatformAEDesc& specifier);
    // The new element's specifier.
    bool CreateElement(uint32_t elementClass, PlatformAEDesc& specifier);
    bool GetNbOfElements(uint32_t elementClass, int32_t& count);

protected:
    MacAppleEventSender& Sender() { return fSender; }

private:
    // Prepares, fills and sends a 'core' event; its reply.
    bool Exchange(uint32_t eventID, const PlatformAEDesc& direct, uint32_t extraKey, const PlatformAEDesc* extra,
                  PlatformAEDesc& reply);
    bool GetPropertyReply(uint32_t property, uint32_t requested, PlatformAEDesc& reply);
    bool SetAndCheck(uint32_t eventID, const PlatformAEDesc& direct, uint32_t extraKey, const PlatformAEDesc* extra);

    MacAppleEventSender& fSender;
};

// An object whose specifier is already known (a new element, the n-th of a list).
class MacAppleEventSpecifiedObject : public MacAppleEventObject {
public:
    MacAppleEventSpecifiedObject(MacAppleEventSender& sender, PlatformAEDesc specifier)
        : MacAppleEventObject(sender), fSpecifier(std::move(specifier)) {}
    bool GetSpecifier(PlatformAEDesc& specifier) override {
        specifier = fSpecifier;
        return true;
    }

private:
    PlatformAEDesc fSpecifier;
};
