// The version-5 database's failures: each thrown with its code and the words that name
// the damage (string list 268, at the code's own index), so that a person reading the
// alert learns what is wrong with the file, not only that something is.
#pragma once

#include <cstdint>

enum : short {
    kCPSimpleDBErrorStrings = 268,
    // Past the codes: the questions that offer to make a lost, cut or torn event log
    // again, and what a declined offer says.
    kCPSimpleDBLogLostQuestionIndex = 1550,
    kCPSimpleDBLogShortQuestionIndex = 1551,
    kCPSimpleDBLogTornQuestionIndex = 1552,
    kCPSimpleDBReadOnlyNoticeIndex = 1553,
};

// Throws CPException with the code and its text; a code the list has no text for keeps
// the generic one.
[[noreturn]] void CPSimpleDBFail(int16_t code);
