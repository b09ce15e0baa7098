#include "core/CPException.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"

#include "platform/MacRoman.h"
#include "platform/wm/PlatformResponder.h"

#include <cstring>
#include <string>

namespace {

// What the kit writes of a program error it caught: the exception's text, or a bare code.
std::string DescribeThrown() {
    try {
        throw;
    } catch (const CPException& e) {
        const unsigned char* text = e.GetErrorStr();
        return "error " + std::to_string(e.GetError()) + ": " +
               PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
    } catch (short code) {
        return "error " + std::to_string(code);
    } catch (...) {
        return {};
    }
}

const bool sDescribed = (PlatformSetThrownValueDescriber(&DescribeThrown), true);

void LoadText(unsigned char* out, short listId, short index) {
    CPString s(listId, index);
    std::memcpy(out, static_cast<const unsigned char*>(s), size_t(s.GetLength()) + 1);
}
}  // namespace

CPException::CPException(short code) : mCode(code) {
    LoadText(mText, kCPErrorStrings, kCPGenericErrorIndex);
}

CPException::CPException(short listId, short index) : mCode(1) {
    LoadText(mText, listId, index);
}

CPException::CPException(short code, short listId, short index) : mCode(code) {
    LoadText(mText, listId, index);
}

CPException::CPException(const unsigned char* text) : CPException(1, text) {}

CPException::CPException(short code, const unsigned char* text) : mCode(code) {
    if (text)
        std::memcpy(mText, text, size_t(text[0]) + 1);
    else
        mText[0] = 0;
}

void CPReportCurrentException() {
    try {
        throw;
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, short(kCPErrorStrings), short(kCPGenericErrorIndex));
    } catch (...) {
        CPAlertDialog(kCPErrorStrings, kCPGenericErrorIndex);
    }
}

bool CPTryAction(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        CPReportCurrentException();
        return false;
    }
}
