// The texts of the 2035 import (string list 483).
#pragma once

enum : short {
    kABC2035Strings = 483,
    kABCBordereauxQuestionIndex = 1,
    kABCTVAInconnueIndex = 2,
    kABCAffectationInconnueIndex = 3,
    kABCLineErrorIndex = 4,    // ^1 the line, ^2 the field, ^3 why
    kABCBadDateIndex = 5,      // ^1 the text
    kABCBadNumberIndex = 6,    // ^1 the text
    kABCTooFewFieldsIndex = 7, // ^1 the fields the line has
    kABCBadPeriodIndex = 8,    // ^1 the text
    kABCTooManyComptesIndex = 9,
    kABCStoppedIndex = 10, // ^1 the error, ^2 the accounts made
    kABCNoCompteIndex = 11,
};
