// Checks of the numbers a user types for a bank: a French bank identity (RIB: bank,
// branch, account, key), a payment-card number, and whether two account numbers
// written differently are the same. Each check that fails names its reason as an
// entry of string list 274 through listId and index.
#pragma once

#include "platform/PlatformTypes.h"

enum : short {
    kCPBankCheckStrings = 274,
    kCPCardNotDigits = 1,
    kCPCardLength = 2,
    kCPCardCheckDigit = 3,
    kCPRIBCharacters = 4,
    kCPRIBLength = 5,
    kCPRIBKeyLength = 6,
    kCPRIBKey = 7,
};

// Bank code, branch code, account number and key, blanks ignored, the first three
// completed with leading zeros to 5, 5 and 11 characters and the key to 2; letters of
// the account count as digits. True when the key matches.
bool CPCheckRIBNbr(const unsigned char* banque, const unsigned char* guichet, const unsigned char* compte,
                   const unsigned char* cle, short* listId, short* index);
// The whole identity in one text: 23 characters once blanks are removed.
bool CPCheckRIBNbr(const unsigned char* rib, short* listId, short* index);
// A card number of 15 or 16 digits, blanks ignored, with a valid check digit.
bool CPCheckCreditCardNbr(const unsigned char* number, short* listId, short* index);
// Both trimmed of blanks at their ends and of leading zeros, then equal ignoring case
// and accents; blanks inside a number count.
bool CPComptaNoComptesBanqueAreTheSame(const unsigned char* a, const unsigned char* b);
