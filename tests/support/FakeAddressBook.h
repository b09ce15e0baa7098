// Stand-in address books and their maker: every book made is logged with the
// arguments it was made with, answers IsAvailable and Open as the test says, and
// reports its deletion. Installed for the life of a scope.
#pragma once

#include "core/CPAddressBook.h"
#include "core/CPCoreHooks.h"

#include <memory>
#include <string>
#include <vector>

struct FakeAddressBookLog {
    struct Made {
        std::string backEnd; // "apple", "entourage" or "soap"
        std::string serviceAddress = {}, descriptionAddress = {}, serviceName = {}, user = {}, password = {};
    };
    std::vector<Made> made;
    // Each Open call: user and password as received.
    std::vector<std::pair<std::string, std::string>> opens;
    int deleted = 0;
};

class FakeAddressBook : public CPAddressBook {
public:
    FakeAddressBook(std::shared_ptr<FakeAddressBookLog> log, bool available, bool opens)
        : mLog(std::move(log)), mAvailable(available), mOpens(opens) {}
    ~FakeAddressBook() override { ++mLog->deleted; }

    uint32_t GetType() override { return 0x46414B45; } // 'FAKE'
    uint32_t GetKind() override { return 0x70266367; } // 'p&co'
    bool IsAvailable() override { return mAvailable; }
    bool Open(const unsigned char* user, const unsigned char* password) override {
        mLog->opens.emplace_back(Text(user), Text(password));
        return mOpens;
    }
    void Close() override {}
    int32_t GetNbOfEntries(uint32_t) override { return 0; }

    static std::string Text(const unsigned char* s) {
        return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
    }

private:
    std::shared_ptr<FakeAddressBookLog> mLog;
    bool mAvailable;
    bool mOpens;
};

class FakeAddressBookBackEnds : public CPAddressBookBackEnds {
public:
    FakeAddressBookBackEnds() : mPrevious(gCoreHooks.addressBookBackEnds) { gCoreHooks.addressBookBackEnds = this; }
    ~FakeAddressBookBackEnds() override { gCoreHooks.addressBookBackEnds = mPrevious; }
    FakeAddressBookBackEnds(const FakeAddressBookBackEnds&) = delete;
    FakeAddressBookBackEnds& operator=(const FakeAddressBookBackEnds&) = delete;

    CPAddressBook* MacAppleAddressBook() override { return Make({"apple"}); }
    CPAddressBook* MacEntourageAddressBook() override { return Make({"entourage"}); }
    CPAddressBook* CPSOAPAddressBook(const unsigned char* serviceAddress,
                                     const unsigned char* descriptionAddress,
                                     const unsigned char* serviceName, const unsigned char* user,
                                     const unsigned char* password) override {
        using T = FakeAddressBook;
        return Make({"soap", T::Text(serviceAddress), T::Text(descriptionAddress), T::Text(serviceName),
                     T::Text(user), T::Text(password)});
    }

    std::shared_ptr<FakeAddressBookLog> log = std::make_shared<FakeAddressBookLog>();
    bool available = true; // what the next books answer
    bool opens = true;

private:
    CPAddressBook* Make(FakeAddressBookLog::Made made) {
        log->made.push_back(std::move(made));
        return new FakeAddressBook(log, available, opens);
    }
    CPAddressBookBackEnds* mPrevious;
};
