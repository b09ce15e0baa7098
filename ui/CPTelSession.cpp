#include "ui/CPTelSession.h"

#include <cstring>
#include <string>

int16_t CPTelSession::OpenSession() { return kUnimpErr; }
int16_t CPTelSession::CloseSession() { return 0; }
int16_t CPTelSession::SetProperty(uint32_t, Handle, int32_t) { return kUnimpErr; }

bool CPTelSession::GetProperty(uint32_t property, Handle value, int32_t& number) {
    if (property == 1) {
        number = int32_t(fValue);
        return true;
    }
    if (property != 2) return false;
    const std::string text = std::to_string(number);
    if (!value || !PlatformSetHandleSize(value, text.size())) return false;
    std::memcpy(*value, text.data(), text.size());
    return true;
}

int16_t CPTelLine::OpenLine(int16_t lineNumber) {
    fLineNumber = lineNumber;
    return kUnimpErr;
}
int16_t CPTelLine::CloseLine() { return 0; }
int16_t CPTelLine::Dial(const unsigned char*) { return kUnimpErr; }
int16_t CPTelLine::Drop() { return kUnimpErr; }
int16_t CPTelLine::SetProperty(uint32_t, Handle, int32_t) { return kUnimpErr; }

bool CPTelLine::GetProperty(uint32_t property, Handle value, int32_t& number) {
    if (property != 1) return false;
    number = fState;
    if (fState >= 2 && fState <= 5 && value && PlatformSetHandleSize(value, fText[0]))
        std::memcpy(*value, fText + 1, fText[0]);
    return true;
}
