// The address books that third parties can be linked to: the abstract book that
// every back end implements, and the maker of the back ends that a directory link
// names. The back ends themselves are installed by the address-book code; until
// one is installed no book can be made, and callers are told so by a false result.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>

class CPAddressBook {
public:
    virtual ~CPAddressBook() = default;

    virtual uint32_t GetType() = 0; // four-char code of the back end
    virtual uint32_t GetKind() = 0; // how the book keeps persons and companies
    virtual bool IsAvailable() = 0;
    // User name and password as length-prefixed texts; the book keeps them for its requests.
    virtual bool Open(const unsigned char* user, const unsigned char* password) = 0;
    virtual void Close() = 0;
    virtual int32_t GetNbOfEntries(uint32_t kind) = 0;
};

// Makes a new, not yet open, book of each back end; the caller owns it. null when
// the back end cannot be made.
class CPAddressBookBackEnds {
public:
    virtual ~CPAddressBookBackEnds() = default;

    virtual CPAddressBook* MacAppleAddressBook() = 0;
    virtual CPAddressBook* MacEntourageAddressBook() = 0;
    virtual CPAddressBook* CPSOAPAddressBook(const unsigned char* serviceAddress,
                                             const unsigned char* descriptionAddress,
                                             const unsigned char* serviceName, const unsigned char* user,
                                             const unsigned char* password) = 0;
};

// The installed maker (not owned), or null when none is.
CPAddressBookBackEnds* CPGetAddressBookBackEnds();
void CPSetAddressBookBackEnds(CPAddressBookBackEnds* backEnds);
