#include "core/CPBankNumbers.h"

#include "core/CPString.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

void BankSet(short* listId, short* index, short value) {
    if (listId) *listId = kCPBankCheckStrings;
    if (index) *index = value;
}

// The text without its blanks.
unsigned char* BankNoBlanks(const unsigned char* text, unsigned char* out) {
    out[0] = 0;
    for (int i = 1; text && i <= text[0]; ++i)
        if (text[i] != ' ') out[++out[0]] = text[i];
    return out;
}

// Leading zeros up to width characters.
unsigned char* BankZeros(unsigned char* text, int width) {
    while (text[0] < width)
        CPStrInsert(text, 1, '0');
    return text;
}

bool BankIsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The digit a letter of the account stands for.
unsigned char BankLetterDigit(unsigned char c) {
    if (c >= 'A' && c <= 'I') return uint8_t('1' + (c - 'A'));
    if (c >= 'J' && c <= 'R') return uint8_t('1' + (c - 'J'));
    if (c >= 'S' && c <= 'Z') return uint8_t('2' + (c - 'S'));
    return c;
}

} // namespace

bool CPCheckRIBNbr(const unsigned char* banque, const unsigned char* guichet, const unsigned char* compte,
                   const unsigned char* cle, short* listId, short* index) {
    BankSet(listId, index, kCPRIBCharacters);
    Str255 joined, part;
    joined[0] = 0;
    const std::pair<const unsigned char*, int> parts[] = {{banque, 5}, {guichet, 5}, {compte, 11}};
    for (const auto& [text, width] : parts) {
        BankZeros(BankNoBlanks(text, part), width);
        if (joined[0] + part[0] > 255) return false;
        std::memcpy(joined + 1 + joined[0], part + 1, part[0]);
        joined[0] = uint8_t(joined[0] + part[0]);
    }
    for (int i = 1; i <= joined[0]; ++i) {
        unsigned char& c = joined[i];
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
        if (!BankIsDigit(c) && !(c >= 'A' && c <= 'Z')) return false;
    }
    Str255 key;
    BankZeros(BankNoBlanks(cle, key), 2);
    for (int i = 1; i <= key[0]; ++i)
        if (!BankIsDigit(key[i])) return false;
    if (key[0] != 2) {
        BankSet(listId, index, kCPRIBKeyLength);
        return false;
    }
    if (joined[0] + 2 > 255) return false;
    std::memcpy(joined + 1 + joined[0], key + 1, 2);
    joined[0] = uint8_t(joined[0] + 2);
    // The account's letters are digits (its characters 11 to 21).
    for (int i = 11; i <= 21 && i <= joined[0]; ++i)
        joined[i] = BankLetterDigit(joined[i]);
    BankSet(listId, index, kCPRIBKey);
    // The first 23 characters as a number, modulo 97; a letter left in the bank or
    // branch code counts as its code less that of '0'.
    int value = 0;
    for (int i = 1; i <= 23 && i <= joined[0]; ++i) {
        value = value * 10 + (joined[i] - '0');
        value %= 97;
    }
    return value == 0;
}

bool CPCheckRIBNbr(const unsigned char* rib, short* listId, short* index) {
    BankSet(listId, index, kCPRIBLength);
    Str255 s;
    BankNoBlanks(rib, s);
    if (s[0] != 23) return false;
    unsigned char banque[6] = {5}, guichet[6] = {5}, compte[12] = {11}, cle[3] = {2};
    std::memcpy(banque + 1, s + 1, 5);
    std::memcpy(guichet + 1, s + 6, 5);
    std::memcpy(compte + 1, s + 11, 11);
    std::memcpy(cle + 1, s + 22, 2);
    return CPCheckRIBNbr(banque, guichet, compte, cle, listId, index);
}

bool CPCheckCreditCardNbr(const unsigned char* number, short* listId, short* index) {
    Str255 s;
    BankNoBlanks(number, s);
    BankSet(listId, index, kCPCardNotDigits);
    for (int i = 1; i <= s[0]; ++i)
        if (!BankIsDigit(s[i])) return false;
    BankSet(listId, index, kCPCardLength);
    if (s[0] != 15 && s[0] != 16) return false;
    BankSet(listId, index, kCPCardCheckDigit);
    const int check = s[s[0]] - '0';
    int sum = 0;
    bool doubled = true; // the rightmost digit before the check digit is doubled
    for (int i = s[0] - 1; i >= 1; --i, doubled = !doubled) {
        int d = s[i] - '0';
        if (doubled) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    return (check == 0 && sum % 10 == 0) || check == 10 - sum % 10;
}

bool CPComptaNoComptesBanqueAreTheSame(const unsigned char* a, const unsigned char* b) {
    Str255 x, y;
    CPStrCopy(a, x);
    CPStrCopy(b, y);
    for (unsigned char* s : {x, y}) {
        CPStrRemoveSpaces(s);
        int zeros = 0;
        while (zeros < s[0] && s[zeros + 1] == '0')
            ++zeros;
        CPStrDelete(s, 1, short(zeros));
    }
    return CPEqualString(x, y, false);
}
