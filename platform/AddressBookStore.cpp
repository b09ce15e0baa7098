#include "platform/AddressBookStore.h"

namespace {

class NoAddressBook : public PlatformAddressBook {
public:
    bool IsAvailable() override { return false; }
    bool Open() override { return false; }
    std::unique_ptr<PlatformAddressCard> FindCard(const std::string&) override { return nullptr; }
    std::unique_ptr<PlatformAddressCard> AddCard(uint32_t) override { return nullptr; }
    void Close() override {}
};

NoAddressBook sNone;
PlatformAddressBook* sBook = &sNone;

} // namespace

PlatformAddressBook& PlatformGetAddressBook() {
    return *sBook;
}

void PlatformSetAddressBook(PlatformAddressBook* book) {
    sBook = book ? book : &sNone;
}
