#include "records/VUVProAddressBookEvents.h"

#include "core/CPAddressBook.h"
#include "records/Identifiers.h"

#include <memory>

bool VUVProAddEventToTiersInAddressBook(const VUVExternLink& link, const unsigned char* linkName,
                                        const unsigned char*, const unsigned char*, const unsigned char*, CPDate,
                                        const unsigned char*, const unsigned char*, double) {
    CPAddressBook* opened = nullptr;
    if (!VUVExternLinkBooks::OpenAddressBook(link, linkName, opened)) return false;
    std::unique_ptr<CPAddressBook> book(opened);
    // No back end offers entries and events yet: nothing could be written.
    book->Close();
    return false;
}
