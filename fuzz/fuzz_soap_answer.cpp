// What a SOAP directory service sends back: the reply envelope read for its values and
// fault, and the answer document read as the book reads it, with the entries,
// addresses, events and selections built on its elements and every read they offer.
#include "contacts/CPSOAPAddressBook.h"
#include "contacts/CPSOAPAddressBookEntry.h"
#include "contacts/CPSOAPAddressBookProtocol.h"
#include "contacts/CPSOAPClient.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const uint32_t kEntryProperties[] = {kCPABLastNameProperty, kCPABFirstNameProperty, kCPABCompanyProperty,
                                     kCPABCompanyIDProperty, kCPABGenreProperty,    kCPABWebProperty,
                                     kCPABSirenProperty,     kCPABCityProperty,      0};
const uint32_t kAddressProperties[] = {kCPABStreetProperty, kCPABCityProperty, kCPABZipProperty,
                                       kCPABCountryProperty, kCPABAddressTypeProperty};

void ReadEntry(CPAddressBookEntry& entry) {
    Str255 text, label;
    entry.GetRef();
    entry.GetKind();
    entry.GetID(text);
    for (uint32_t property : kEntryProperties)
        entry.GetProperty(property, text);
    uint32_t type = 0;
    const int32_t phones = entry.GetNbOfPhoneNumbers();
    for (int32_t n = 0; n <= phones + 1; ++n)
        if (entry.GetNthPhoneNumber(n, type, label, text) != (n >= 1 && n <= phones)) abort();
    const int32_t mails = entry.GetNbOfMailAddresses();
    for (int32_t n = 1; n <= mails; ++n)
        if (!entry.GetNthMailAddress(n, type, label, text)) abort();
    const int32_t addresses = entry.GetNbOfAddresses();
    for (int32_t n = 1; n <= addresses + 1 && n <= 20; ++n) {
        CPAddressBookAddress* address = nullptr;
        if (entry.GetNthAddress(n, address) != (n <= addresses)) abort();
        std::unique_ptr<CPAddressBookAddress> held(address);
        if (!address) continue;
        for (uint32_t property : kAddressProperties)
            address->GetProperty(property, text);
        auto* soap = static_cast<CPSOAPAddressBookAddress*>(address);
        soap->GetType();
        soap->GetName(label);
    }
    for (uint32_t type : {kCPABHome, kCPABWork, kCPABOffice}) {
        CPAddressBookAddress* address = nullptr;
        if (entry.GetAddressByType(type, address)) delete address;
    }
    // Changes made in memory stay readable.
    if (entry.SetProperty(kCPABLastNameProperty, CPString("x")) && (!entry.GetProperty(kCPABLastNameProperty, text) ||
                                                                  text[0] != 1 || text[1] != 'x'))
        abort();
    entry.AddPhoneNumber(kCPABMobile, CPString("l"), CPString("n"));
    if (entry.GetNbOfPhoneNumbers() != phones + 1 || !entry.RemovePhoneNumber(phones + 1)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The reply envelope.
    CPSOAPAnswer answer;
    std::shared_ptr<CPXMLDocument> envelope = CPSOAPReadEnvelope(bytes);
    if (envelope) {
        auto result = std::make_shared<CPSOAPResult>();
        result->status = 200;
        result->envelope = envelope;
        answer.SetResult(result);
    }
    short code = 0;
    Str255 text;
    answer.GetError(code);
    answer.GetErrorString(text);
    answer.HasFault();
    Handle value = nullptr;
    if (answer.GetValue(CPString("answer"), &value) && !value) abort();
    CPDisposeHandle(value);

    // The answer document, as the book reads it.
    std::unique_ptr<CPXMLNode> root;
    std::unique_ptr<CPXMLDocument> document = CPSOAPReadAnswer(bytes, &root);
    if (!root) return 0;
    CPSOAPAddressBook book(CPString("https://127.0.0.1:1/4DSOAP/"), CPString(""), CPString("S"), CPString("u"),
                           CPString("p"));
    if (std::unique_ptr<CPXMLNode> count = CPSOAPChild(*root, "count")) {
        if (std::unique_ptr<CPXMLNode> person = CPSOAPChild(*count, "person")) person->GetValue(text);
        CPSOAPNumber(text);
    }
    if (std::unique_ptr<CPXMLNode> ping = CPSOAPChild(*root, "ping")) ping->GetValue(text);
    CPXMLDocument* copy = nullptr;
    if (std::unique_ptr<CPXMLNode> entry = CPSOAPChild(*root, "entry"); entry && entry->GetNodeDocument(copy)) {
        CPSOAPAddressBookEntry read(book, copy, 0);
        ReadEntry(read);
    }
    if (std::unique_ptr<CPXMLNode> entries = CPSOAPChild(*root, "entries");
        entries && entries->GetNodeDocument(copy)) {
        CPSOAPAddressBookSelection selection(book, copy);
        const int32_t count = selection.GetNbOfEntries();
        for (int32_t n = 1; n <= count + 1 && n <= 50; ++n) {
            int32_t ref = 0;
            CPAddressBookEntry* entry = nullptr;
            if (selection.GetNthEntry(n, ref, &entry) && n > count) abort();
            std::unique_ptr<CPAddressBookEntry> held(entry);
            if (entry) ReadEntry(*entry);
        }
    }
    return 0;
}
