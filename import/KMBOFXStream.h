// Open Financial Exchange statements, in their SGML form (one element a line, closing
// tags on aggregates only) and their XML form, read by scanning fields for fixed tags
// between a start tag and a stop tag: no tree is built and the header block before
// <OFX> is never interpreted. Bank and credit-card statement responses are read: their
// account, their transactions and the ledger balance of bank statements.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPTabCrStream;
class CPHandleStream;

using OFX_SegmentType = uint8_t;
enum : OFX_SegmentType { kOFXNoSegment = 0, kOFXBankSegment = 1, kOFXCreditCardSegment = 2 };

constexpr uint8_t kOFXTextMax = 127;
using OFXText = unsigned char[kOFXTextMax + 1];

struct OFXHeader {};

struct OFXAccount {
    OFXText acctId = {};
    OFXText acctType = {};
};

struct OFXEcriture {
    uint32_t date = 0;
    OFXText name = {};
    double montant = 0;
    OFXText checkNum = {};
    OFXText memo = {};
};

class KMBOFXStream {
public:
    // Finds the body; a body that is the file's last line is copied with one tag a line
    // and read from the copy. The stream in use is left at position 0.
    explicit KMBOFXStream(CPTabCrStream* stream);
    ~KMBOFXStream();
    KMBOFXStream(const KMBOFXStream&) = delete;
    KMBOFXStream& operator=(const KMBOFXStream&) = delete;

    // A field holding <OFX> before any holding </OFX>. Leaves the stream at 0; never throws.
    static bool IsOFXStream(CPTabCrStream& stream);

    // Tags are compared ignoring case, anywhere in a field.
    bool GoToTag(const char* tag, const char* stop);
    // value: room for kOFXTextMax characters; a longer value is cut.
    bool GetValue(const char* tag, const char* stop, unsigned char* value, bool restore);
    // An amount or a date that is there but cannot be read throws list 258 item 11 or 9.
    bool GetMontant(const char* tag, const char* stop, double* value, bool restore);
    bool GetDate(const char* tag, const char* stop, uint32_t* date, bool restore);
    bool GetNextTag(unsigned char* tag, unsigned char* rest, const char* stop);

    bool GetHeader(OFXHeader& header);
    bool GetSegment(OFX_SegmentType* type);
    bool GetAccount(OFX_SegmentType type, OFXAccount* account);
    bool GetEcriture(OFXEcriture* ecriture);
    bool GetSolde(double* solde);
    bool GoToNextAccount(OFX_SegmentType type);
    bool GoToNextSegment(OFX_SegmentType type);

    short GetVersion() const { return mVersion; }
    // The transactions the text holds, counted by their start tags.
    size_t CountTransactions() const;
    // Whether the text holds a start tag (written "<NAME>"), ignoring case.
    bool HasTag(const char* tag) const;
    // The names of the message sets of the response ("BANKMSGSRSV1", …), in capitals,
    // each once, in the order of the text.
    std::vector<std::string> GetMessageSets() const;
    // The line of the file (from 1) of the field read last, for messages.
    uint32_t GetLastLine();

private:
    // Start tags tag in the text, ignoring case; the count stops at limit.
    size_t CountTag(const char* tag, size_t limit) const;
    std::string_view Text() const;
    // The next field, tags written one after another cut one a field; false at the end.
    bool ReadTagField(unsigned char* field, bool* endOfData);
    // The value of the element of tag in a field holding it; false without a '>'.
    static bool Extract(const unsigned char* field, const char* tag, unsigned char* value);
    static double Montant(const unsigned char* text);
    static uint32_t Date(const unsigned char* text);
    const char* ByVersion(const char* v1, const char* v2) const { return mVersion == 2 ? v2 : v1; }

    CPTabCrStream* mStream;
    short mVersion = 1;
    std::unique_ptr<CPHandleStream> mCopy;
    std::unique_ptr<CPTabCrStream> mCopyFields;
    CPTabCrStream* mSource;
    int32_t mLastField = 0;
    uint32_t mBodyLine = 0; // the original's line of a body read one tag a line
    std::vector<std::string> mFields; // a transaction's fields, read once
    std::vector<int32_t> mFieldStarts;
};
