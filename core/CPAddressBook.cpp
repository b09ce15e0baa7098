#include "core/CPAddressBook.h"

#include "core/CPString.h"
#include "platform/TextUtils.h"

#include <cstdio>
#include <cstring>

namespace {

unsigned char* SetText(unsigned char* out, const char* text) {
    const size_t n = std::strlen(text);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text, n);
    return out;
}

unsigned char* DecimalText(int32_t value, unsigned char* out) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
    return SetText(out, digits);
}

bool SameLabel(const unsigned char* a, const unsigned char* b) {
    return PlatformEqualString(a, b, false, false);
}

// The shared walk of the phone and mail setters: the first item of the type (and
// label when one is given) is replaced, else one is added.
template <typename Count, typename Get, typename Set, typename Add, typename Label>
bool SetByType(uint32_t type, const unsigned char* label, const unsigned char* value, Count count, Get get,
               Set set, Add add, Label typeLabel) {
    const int32_t n = count();
    for (int32_t i = 1; i <= n; ++i) {
        uint32_t itemType = 0;
        Str255 itemLabel = {};
        Str255 itemValue = {};
        if (!get(i, itemType, itemLabel, itemValue) || itemType != type) continue;
        if (label == nullptr) return set(i, type, itemLabel, value);
        if (SameLabel(itemLabel, label)) return set(i, type, label, value);
    }
    if (label != nullptr) return add(type, label, value);
    Str255 own = {};
    return add(type, typeLabel(type, own), value);
}

} // namespace

// Labels in Mac Roman: "Tél" has é as 0x8E.
unsigned char* CPAddressBookEntry::PhoneNumberTypeToLabel(uint32_t type, unsigned char* label) {
    switch (type) {
    case kCPABWork:
        return SetText(label, "T\x8El travail");
    case kCPABHome:
        return SetText(label, "T\x8El personel");
    case kCPABMobile:
        return SetText(label, "Portable");
    case kCPABWorkFax:
        return SetText(label, "Fax travail");
    case kCPABHomeFax:
        return SetText(label, "Fax personel");
    default:
        return SetText(label, "");
    }
}

unsigned char* CPAddressBookEntry::MailAddressTypeToLabel(uint32_t type, unsigned char* label) {
    switch (type) {
    case kCPABWork:
        return SetText(label, "Email travail");
    case kCPABHome:
        return SetText(label, "Email personnel");
    default:
        return SetText(label, "");
    }
}

bool CPAddressBookEntry::SetPhoneNumber(uint32_t type, const unsigned char* label, const unsigned char* number) {
    return SetByType(
        type, label, number, [&] { return GetNbOfPhoneNumbers(); },
        [&](int32_t i, uint32_t& t, unsigned char* l, unsigned char* v) { return GetNthPhoneNumber(i, t, l, v); },
        [&](int32_t i, uint32_t t, const unsigned char* l, const unsigned char* v) {
            return SetNthPhoneNumber(i, t, l, v);
        },
        [&](uint32_t t, const unsigned char* l, const unsigned char* v) { return AddPhoneNumber(t, l, v); },
        [&](uint32_t t, unsigned char* l) { return PhoneNumberTypeToLabel(t, l); });
}

bool CPAddressBookEntry::SetPhoneNumber(uint32_t type, const unsigned char* number) {
    return SetPhoneNumber(type, nullptr, number);
}

bool CPAddressBookEntry::SetMailAddress(uint32_t type, const unsigned char* label, const unsigned char* address) {
    return SetByType(
        type, label, address, [&] { return GetNbOfMailAddresses(); },
        [&](int32_t i, uint32_t& t, unsigned char* l, unsigned char* v) { return GetNthMailAddress(i, t, l, v); },
        [&](int32_t i, uint32_t t, const unsigned char* l, const unsigned char* v) {
            return SetNthMailAddress(i, t, l, v);
        },
        [&](uint32_t t, const unsigned char* l, const unsigned char* v) { return AddMailAddress(t, l, v); },
        [&](uint32_t t, unsigned char* l) { return MailAddressTypeToLabel(t, l); });
}

bool CPAddressBookEntry::SetMailAddress(uint32_t type, const unsigned char* address) {
    return SetMailAddress(type, nullptr, address);
}

unsigned char* CPAddressBookEntry::GetID(unsigned char* id) {
    return DecimalText(GetRef(), id);
}

unsigned char* CPAddressBookEvent::GetID(unsigned char* id) {
    return DecimalText(GetRef(), id);
}

bool CPAddressBook::GetEntryRef(const unsigned char* id, int32_t& ref) {
    ref = PlatformStringToNum(id);
    return true;
}

bool CPAddressBookRefSelection::GetNthEntry(int32_t index, int32_t& ref, CPAddressBookEntry** entry) {
    if (index < 1 || size_t(index) > fRefs.size()) return false;
    ref = fRefs[size_t(index) - 1];
    if (!entry) return true;
    *entry = nullptr;
    return Book().GetEntry(ref, *entry);
}
