// A telephone session and a line on which a number could be dialled: there is no
// telephone service here, so whatever would act answers kUnimpErr and nothing is
// dialled; closing what was never opened answers 0.
#pragma once

#include "platform/MemoryHandle.h"
#include "core/CPString.h"
#include "platform/PlatformTypes.h"

#include <cstdint>

class CPTelSession {
public:
    CPTelSession() = default;
    virtual ~CPTelSession() = default;

    virtual int16_t OpenSession();
    virtual int16_t CloseSession();
    virtual int16_t SetProperty(uint32_t property, Handle value, int32_t number);
    // Property 1: number 0; property 2: the number's decimal text into the handle.
    virtual bool GetProperty(uint32_t property, Handle value, int32_t& number);

private:
    uint32_t fValue = 0;
};

class CPTelLine {
public:
    explicit CPTelLine(CPTelSession* session) : fSession(session) {}
    virtual ~CPTelLine() = default;

    virtual int16_t OpenLine(int16_t lineNumber);
    virtual int16_t CloseLine();
    virtual int16_t Dial(const unsigned char* number);
    virtual int16_t Drop();
    virtual int16_t SetProperty(uint32_t property, Handle value, int32_t number);
    // Property 1: the line state as the number, and the line's text into the handle
    // while the state is 2 to 5.
    virtual bool GetProperty(uint32_t property, Handle value, int32_t& number);

    int16_t GetLineNumber() const { return fLineNumber; }
    CPTelSession* GetSession() const { return fSession; }

private:
    CPTelSession* fSession; // not owned
    int16_t fLineNumber = 0;
    int16_t fState = 1;
    Str255 fText = {};
};
