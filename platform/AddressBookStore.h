// The system's address book as the program reaches it: cards of persons with
// properties, a comment and an identifier. This system has no address-book service:
// the store in place by default says so (not available, cannot be opened) and never
// pretends a card was written. A real store, or a test's, is installed in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One card; texts in UTF-8.
class PlatformAddressCard {
public:
    virtual ~PlatformAddressCard() = default;
    virtual bool SetProperty(uint32_t property, const std::string& value) = 0; // 'lnam', 'fnam'…
    virtual bool SetComment(const std::string& comment) = 0;
    // Writes the card's changes to the book.
    virtual bool Flush() = 0;
    virtual std::string GetID() = 0;
};

class PlatformAddressBook {
public:
    virtual ~PlatformAddressBook() = default;
    virtual bool IsAvailable() = 0;
    virtual bool Open() = 0;
    // The card with that identifier; null when the book has none.
    virtual std::unique_ptr<PlatformAddressCard> FindCard(const std::string& id) = 0;
    // A new card of that kind ('pers' a person, 'comp' a company); null when refused.
    virtual std::unique_ptr<PlatformAddressCard> AddCard(uint32_t kind) = 0;
    virtual void Close() = 0;
};

// The installed book (never null).
PlatformAddressBook& PlatformGetAddressBook();
// Installs a book (not owned); null puts back the one that answers there is none.
void PlatformSetAddressBook(PlatformAddressBook* book);
