// The SOAP directory's protocol: every exchange is one call of "soap_AB" whose
// parameter "query" is an AB_Query document and whose value "answer" is an AB_Answer
// document. The request is written with the XML writer (UTF-8, pretty-printed) and
// its bytes are sent as the parameter's characters, one Mac Roman character a byte;
// the answer's characters are turned back into bytes the same way and parsed with the
// XML reader. The words below stand on the wire for the address-book codes.
#pragma once

#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"

#include <cstdint>
#include <memory>
#include <string>

class CPHandleStream;

// A code and its word on the wire.
struct CPSOAPWord {
    uint32_t code;
    const char* word;
};

struct CPSOAPWordTable {
    const CPSOAPWord* words;
    size_t count;
};

// Entry kinds; entry properties (the eleven an answer carries); those a request may
// also name (town and postcode); phone, e-mail and address types; address and event
// properties; search operators.
extern const CPSOAPWordTable kCPSOAPEntryKinds;
extern const CPSOAPWordTable kCPSOAPEntryProperties;
extern const CPSOAPWordTable kCPSOAPRequestEntryProperties;
extern const CPSOAPWordTable kCPSOAPPhoneTypes;
extern const CPSOAPWordTable kCPSOAPMailTypes;
extern const CPSOAPWordTable kCPSOAPAddressTypes;
extern const CPSOAPWordTable kCPSOAPAddressProperties;
extern const CPSOAPWordTable kCPSOAPEventProperties;
extern const CPSOAPWordTable kCPSOAPOperators;

// The word of a code, empty (length 0) for a code without one.
const char* CPSOAPWordOf(const CPSOAPWordTable& table, uint32_t code);
// The code of a Mac Roman word: exactly, or without regard to case and diacritics;
// 0 for a word of no row.
uint32_t CPSOAPCodeOf(const CPSOAPWordTable& table, const unsigned char* word, bool exact);

// The root of a request: AB_Query with "version", "type" (the verb) and "environment".
class CPSOAPAddressBookQuery : public CPXMLWriterDocument {
public:
    CPSOAPAddressBookQuery(CPStream& stream, const char* verb);
    // The "result" attribute, after the three others.
    void SetResult(const char* result);
};

// The identification of a request: "user" and "password" under "identification".
// The password's copy is overwritten when the element goes.
class CPSOAPAddressBookLogin : public CPXMLWriterNode {
public:
    CPSOAPAddressBookLogin(CPSOAPAddressBookQuery& query, const unsigned char* user, const unsigned char* password);
};

// One request being built: the document on an in-memory stream, the identification
// (none for the ping), and the element named after the verb for its data.
class CPSOAPAddressBookRequest {
public:
    // user null: no identification.
    CPSOAPAddressBookRequest(const char* verb, const char* result, const unsigned char* user,
                             const unsigned char* password);
    ~CPSOAPAddressBookRequest();
    CPSOAPAddressBookRequest(const CPSOAPAddressBookRequest&) = delete;
    CPSOAPAddressBookRequest& operator=(const CPSOAPAddressBookRequest&) = delete;

    CPXMLWriterNode& Verb() { return *fVerb; }
    // Helpers that add owned children to a node.
    static CPXMLWriterNode& AddNode(CPXMLWriterNode& parent, const char* name);
    static void AddValue(CPXMLWriterNode& parent, const char* name, const unsigned char* text);
    static void AddValue(CPXMLWriterNode& parent, const char* name, const char* text);
    static void AddValue(CPXMLWriterNode& parent, const char* name, int32_t number);
    static void AddAttribute(CPXMLWriterNode& parent, const char* name, const char* value);
    static void AddAttribute(CPXMLWriterNode& parent, const char* name, const unsigned char* value);

    // Writes the document, once: its bytes (UTF-8), to be sent as the "query" text.
    // The caller overwrites them when sent (they hold the password).
    std::string Write();

private:
    std::unique_ptr<CPHandleStream> fStream;
    std::unique_ptr<CPSOAPAddressBookQuery> fQuery;
    std::unique_ptr<CPSOAPAddressBookLogin> fLogin;
    std::unique_ptr<CPXMLWriterNode> fVerb;
};

// The answer text (Mac Roman bytes, the "<<Unknown Escape>>" markers already out)
// parsed: the document, or null when it is no XML. *root is its AB_Answer element,
// null when the root is another one.
std::unique_ptr<CPXMLDocument> CPSOAPReadAnswer(const std::string& text, std::unique_ptr<CPXMLNode>* root);

// The first child element of that name (compared without regard to case and
// diacritics); null when there is none.
std::unique_ptr<CPXMLNode> CPSOAPChild(CPXMLTree& tree, const char* name);
// The n-th child element of that name (from 1), and how many there are.
std::unique_ptr<CPXMLNode> CPSOAPNthChild(CPXMLTree& tree, const char* name, int32_t n);
int32_t CPSOAPCountChildren(CPXMLTree& tree, const char* name);
// A number read as the protocol writes them: the decimal number at the start of the
// text (0 without digits).
int32_t CPSOAPNumber(const unsigned char* text);
// Decimal text of a number.
void CPSOAPNumberText(int32_t number, unsigned char* text);
