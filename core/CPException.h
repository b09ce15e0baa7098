// Failures travel as thrown values: a CPException (16-bit code and a message), or a
// bare 16-bit code (1 not found, 0 a cancelled prompt, ...). User actions catch them
// at their top with the standard catch pattern below.
#pragma once

#include "platform/PlatformTypes.h"

#include <exception>
#include <functional>

class CPException : public std::exception {
public:
    explicit CPException(short code);                    // text: generic error (258/1)
    CPException(short listId, short index);              // code 1, text from a string list
    CPException(short code, short listId, short index);  // code, text from a string list
    explicit CPException(const unsigned char* text);     // code 1
    CPException(short code, const unsigned char* text);

    short GetError() const { return mCode; }
    operator short() const { return mCode; }
    const unsigned char* GetErrorStr() const { return mText; }
    operator const unsigned char*() const { return mText; }
    // The message's words in UTF-8, as the alert shows them; kept from construction,
    // so reading them neither allocates nor throws.
    const char* what() const noexcept override { return mWhat; }

private:
    void KeepWhat() noexcept;

    short mCode;
    unsigned char mText[256];
    // Each Mac Roman character takes at most 3 bytes of UTF-8.
    char mWhat[255 * 3 + 1];
};

// String list of the core's error texts.
enum { kCPErrorStrings = 258, kCPGenericErrorIndex = 1, kCPMemoryErrorIndex = 2 };

// The standard catch pattern: shows the caught error the way every user action does
// and returns false; true when nothing was thrown.
//   CPException with a code other than 0: error dialog with its code and text;
//   a bare code other than 0: error dialog with the code and the generic text;
//   0 (either form): nothing; memory exhausted (std::bad_alloc): the memory alert;
//   anything else: the generic alert.
bool CPTryAction(const std::function<void()>& action);
// The same for an exception already caught: call it from inside a catch block.
void CPReportCurrentException();
