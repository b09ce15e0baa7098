// The system's address book as the program reaches it: cards of persons with
// properties, a comment and an identifier. This system has no address-book service
// of its own: the book is a folder of vCard files (below), which other programs can
// read and fill as well. A test's store can be installed in its place.
#pragma once

#include "platform/VCard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
// Installs a book (not owned); null puts back the vCard folder's.
void PlatformSetAddressBook(PlatformAddressBook* book);

// ---- the address book kept as a folder of vCard files

// The folder of the user's address book: the "AddressBookFolder" preference when
// set, else Kambrio/Contacts under the user's data folder.
std::string PlatformAddressBookFolder();
// Puts the folder elsewhere for this run (tests); nullopt goes back to the above.
void PlatformSetAddressBookFolder(std::optional<std::string> path);

// One card a file, named after its UID. Opening reads every "*.vcf" file: a file or
// card that cannot be read is skipped (counted, never written or removed); of two
// cards with one UID the first in name order is kept. A card read from a file that
// holds several is kept read-only, so that changing it never rewrites the others.
// References count from 1 and hold while the folder stays open; every write is a
// whole file put in place by rename.
class PlatformVCardFolder {
public:
    explicit PlatformVCardFolder(std::string path);

    // Reads the folder, made when missing; false when it can be neither made nor read.
    bool Open();
    void Close();
    bool IsOpen() const { return fOpen; }
    const std::string& Path() const { return fPath; }
    int Skipped() const { return fSkipped; }

    int32_t Count() const;
    // The index-th card still in the folder (1 first, in the order read then added); 0 outside.
    int32_t RefAt(int32_t index) const;
    // null for a reference that names no card (removed, or never given).
    const PlatformVCard* Card(int32_t ref) const;
    // The card's identifier: its UID, else its file's name without ".vcf".
    std::string ID(int32_t ref) const;
    // 0 when no card has it.
    int32_t FindID(const std::string& id) const;

    // Gives the card a new UID, writes it to a file of its own and keeps it; its
    // reference, or 0 when the file could not be written.
    int32_t Add(PlatformVCard card);
    // Writes the changed card over its file; false when it could not be, when the card
    // is read-only, or when another program changed or removed the file since it was
    // read (its change is not written over).
    bool Replace(int32_t ref, PlatformVCard card);
    bool Remove(int32_t ref);

private:
    struct Slot {
        PlatformVCard card;
        std::string id;
        std::string file;  // full path
        std::string bytes; // the file as last read or written, to see another program's change
        bool readOnly = false;
        bool removed = false;
    };
    void Keep(Slot slot);
    const std::vector<int32_t>& Order() const;

    std::string fPath;
    bool fOpen = false;
    int fSkipped = 0;
    std::vector<Slot> fSlots; // reference = position + 1
    std::unordered_map<std::string, int32_t> fByID;
    mutable std::vector<int32_t> fOrder; // live references, rebuilt after a removal
    mutable bool fOrderStale = false;
};

// The store the program's book answers with by default: the folder above. Card
// properties are 'lnam', 'fnam' and 'comp'.
std::unique_ptr<PlatformAddressBook> PlatformMakeVCardAddressBook(std::string folder);
