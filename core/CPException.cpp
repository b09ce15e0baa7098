#include "core/CPException.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"

#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/event/PlatformInputEnd.h"
#include "platform/wm/PlatformResponder.h"

#include <cstring>
#include <new>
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
        // The kit asks about any value it caught; one of another kind has no words here.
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
    KeepWhat();
}

CPException::CPException(short listId, short index) : mCode(1) {
    LoadText(mText, listId, index);
    KeepWhat();
}

CPException::CPException(short code, short listId, short index) : mCode(code) {
    LoadText(mText, listId, index);
    KeepWhat();
}

CPException::CPException(const unsigned char* text) : CPException(1, text) {}

CPException::CPException(short code, const unsigned char* text) : mCode(code) {
    if (text)
        std::memcpy(mText, text, size_t(text[0]) + 1);
    else
        mText[0] = 0;
    KeepWhat();
}

void CPException::KeepWhat() noexcept {
    char* out = mWhat;
    for (size_t i = 1; i <= mText[0]; ++i) {
        const uint16_t c = PlatformMacRomanToUnicode(mText[i]);
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out = 0;
}

void CPReportCurrentException() {
    try {
        throw;
    } catch (const PlatformInputExhausted& e) {
        // A scripted run whose input ended while a dialog waited: no failure of the
        // action to show, the run's own, which the harness reports naming the loop.
        PlatformNoteInputEndedWithin(e.what());
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, short(kCPErrorStrings), short(kCPGenericErrorIndex));
    } catch (const std::bad_alloc&) {
        CPAlertDialog(kCPErrorStrings, kCPMemoryErrorIndex);
    } catch (...) {
        // Whatever else a user action let through is shown as the generic error.
        CPAlertDialog(kCPErrorStrings, kCPGenericErrorIndex);
    }
}

bool CPTryAction(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        // The top of a user action: all is reported, memory exhausted by its own alert.
        CPReportCurrentException();
        return false;
    }
}
