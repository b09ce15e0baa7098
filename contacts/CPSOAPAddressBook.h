// The address book kept by a directory served as a SOAP web service. Each operation
// that reads or changes the directory is one "soap_AB" request; the entries,
// addresses, events and selections it hands out hold the XML of the answer, so that
// reading them costs no further request, and send their changes at Flush.
//
// The user name and password go in every request but the ping, so such a request is
// sent only to an https endpoint (its certificate checked by the transfer): an http
// endpoint is refused before anything is sent, with a message shown once. The
// password is kept in memory only, overwritten when the book goes, never logged, and
// a fault's text is shown without it.
#pragma once

#include "contacts/CPSOAPClient.h"
#include "core/CPAddressBook.h"

#include <memory>

class CPSOAPAddressBookRequest;
class CPSOAPAddressBookEntry;
class CPSOAPAddressBookAddress;
class CPSOAPAddressBookEvent;
class CPXMLDocument;
class CPXMLNode;
class CPXMLWriterNode;

// What the flush of an address does on the server.
enum CPSOAPAddressBookAction : short {
    kCPSOAPAddressBookAdd = 0,
    kCPSOAPAddressBookSet = 1,
    kCPSOAPAddressBookRemove = 2,
};

// The method the service answers, and its namespace.
extern const char* const kCPSOAPAddressBookMethod;
extern const char* const kCPSOAPAddressBookNamespace;

class CPSOAPAddressBook : public CPAddressBook, public CPSOAPServer {
public:
    CPSOAPAddressBook(const unsigned char* endpoint, const unsigned char* description,
                      const unsigned char* serviceName, const unsigned char* user, const unsigned char* password);
    ~CPSOAPAddressBook() override;

    uint32_t GetType() override { return kCPABSOAPBook; }
    uint32_t GetKind() override { return kCPABPersonsAndCompanies; }
    bool IsAvailable() override;
    bool Open(const unsigned char* user, const unsigned char* password) override;
    void Close() override {}
    CP_ADDRESS_BOOK_ENTRIES;
    bool AddEvent(CPAddressBookEvent*& event) override;
    bool LinkEntries(int32_t company, int32_t person) override;
    bool EntriesLinked(int32_t a, int32_t b) override;
    bool GetLinkedEntries(int32_t ref, CPAddressBookSelection*& selection) override;

    // What the entries, addresses and events send at their Flush.
    bool FlushNewEntry(CPSOAPAddressBookEntry& entry);
    bool FlushEntry(int32_t ref, CPSOAPAddressBookEntry& entry);
    bool FlushAddress(int32_t entryRef, CPSOAPAddressBookEntry& entry, CPSOAPAddressBookAddress& address,
                      CPSOAPAddressBookAction action);
    bool FlushEvent(int32_t ref, CPSOAPAddressBookEvent& event, CPSOAPAddressBookAction action);

    // The number the ping sends (the tick count by default); for tests.
    void SetPingSource(uint32_t (*source)()) { fPingSource = source; }

private:
    struct Reply {
        std::unique_ptr<CPXMLDocument> document;
        std::unique_ptr<CPXMLNode> root; // AB_Answer
    };
    // A request with the identification, or without (the ping).
    std::unique_ptr<CPSOAPAddressBookRequest> MakeRequest(const char* verb, const char* result, bool identified);
    // Sends the request and reads the answer to its AB_Answer. false (shown only for a
    // fault with a text, a refused http endpoint, and with alertNotXML an answer that
    // is no XML) when anything fails.
    bool Send(CPSOAPAddressBookRequest& request, bool identified, Reply& reply, bool alertNotXML = false);
    // Sends the link request of that action ("set" or "test") for two entries.
    bool SendLink(const char* action, int32_t first, int32_t second, Reply& reply);
    // The child element of the answer that must be there, as a new document.
    static bool ChildDocument(Reply& reply, const char* name, CPXMLDocument*& document);
    void AddQueries(CPSOAPAddressBookRequest& request, uint32_t kind, bool personOrCompany, int32_t limit,
                    uint32_t property, uint32_t op, const unsigned char* value);
    bool SelectionOf(Reply& reply, CPAddressBookSelection*& selection);
    // The entry's pending changes, phones and e-mails into the request.
    void AddEntryContent(CPXMLWriterNode& verb, CPSOAPAddressBookEntry& entry, bool leaveOutEmpty);
    // The answer's entry becomes the entry's document.
    bool TakeEntry(Reply& reply, CPSOAPAddressBookEntry& entry);

    Str255 fUser;
    Str255 fPassword;
    bool fRefusalShown = false;
    uint32_t (*fPingSource)() = nullptr;
};
