// Quicken Interchange Format (QIF) files read line by line: header lines starting with
// "!", records of one line per field, each line starting with a one-letter code, a
// record ending with a line "^". The reader recognises a file, finds its dialect (the
// three field layouts of French banks, month-first dates, UTF-8 text, investment
// records) and reads account blocks, transactions and their split lines into plain
// records of Mac Roman text.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>

class CPTabCrStream;

using QIF_DataType = uint8_t;
enum : QIF_DataType { kQIFNoData = 0, kQIFHeaderLine = 1, kQIFOptionLine = 2, kQIFRecordLine = 3 };

using QIF_AccountType = uint8_t;
enum : QIF_AccountType {
    kQIFUnknownType = 0,
    kQIFBank = 1,
    kQIFCash = 2,
    kQIFCCard = 3,
    kQIFInvst = 4,
    kQIFOthA = 5,
    kQIFOthL = 6,
    kQIFCat = 7,
    kQIFClass = 8,
    kQIFMemorized = 9,
};

// Field layouts of transactions: standard; a payment type word in M and the text in
// N; an empty M, the payment type word in N and the text in P.
using QIF_FormatType = uint8_t;
enum : QIF_FormatType { kQIFStandardFormat = 1, kQIFModeInMemoFormat = 2, kQIFModeInNumberFormat = 3 };

// 2: UTF-8; anything else: Windows-1252.
using QIF_Encoding = uint8_t;
enum : QIF_Encoding { kQIFWindowsEncoding = 1, kQIFUTF8Encoding = 2 };

// Investment actions ("Buy" or "BuyX" and so on).
enum : uint8_t {
    kQIFNoAction = 0,
    kQIFBuy = 1,
    kQIFSell = 2,
    kQIFDiv = 3,
    kQIFStkSplit = 4,
    kQIFRtrnCap = 5,
    kQIFShrsIn = 6,
    kQIFShrsOut = 7,
    kQIFMiscInc = 8,
    kQIFMiscExp = 9,
};

// Results of GetHeader.
enum : short {
    kQIFNotHeader = 0,
    kQIFBareHeader = 1,
    kQIFTypeHeader = 2,
    kQIFAccountHeader = 3,
    kQIFOtherHeader = 4
};

// Texts hold at most 127 characters.
constexpr uint8_t kQIFTextMax = 127;
using QIFText = unsigned char[kQIFTextMax + 1];

struct QIFAccount {
    QIFText name = {};
    QIFText type = {};
    QIFText description = {};
    uint32_t balanceDate = 0;
    bool hasOpening = false; // left to the caller
    double opening = 0;
    bool hasBalance = false;
    double balance = 0;
};

struct QIFTransaction {
    uint32_t date = 0;
    QIFText payee = {};
    QIFText memo = {};
    double amount = 0;
    unsigned char cheque[8] = {};
    QIFText address = {};
    QIFText category = {};
    bool investment = false;
    uint8_t action = kQIFNoAction;
    QIFText security = {};
    double quantity = 0;
    double price = 0;
    double commission = 0;
};

struct QIFSplit {
    QIFText memo = {};
    double amount = 0;
    QIFText category = {};
};

class KMBQIFStream {
public:
    KMBQIFStream(CPTabCrStream& stream, QIF_FormatType format, QIF_Encoding encoding, bool monthFirst);

    // True when the first line starts with "!". With a format pointer the whole file
    // is probed for its dialect; the other outputs (each may be null) are written as
    // the probe finds them. The stream is left at position 0; never throws.
    static bool IsQIFStream(CPTabCrStream& stream, QIF_AccountType* accountType, QIF_FormatType* format,
                            QIF_Encoding* encoding, bool* monthFirst, bool* investment);

    // What the next line holds, without reading it; false at the end of the stream.
    bool GetNextDataType(QIF_DataType* type);
    // Reads the next line as a header (kQIFNotHeader...); value gets what follows the
    // colon of a typed header, and is empty otherwise.
    short GetHeader(unsigned char* value);
    static QIF_AccountType GetAccountType(const unsigned char* value);
    // Reads one option line; its value is not interpreted.
    bool GetOption(unsigned char* value);
    // One account block up to its "^"; false when the stream ends first. The record is
    // not cleared.
    bool GetAccount(QIFAccount* account);
    // One transaction: true at its "^" or when split lines follow (read them with
    // GetSplit); false when the stream ends first. An unreadable date throws list
    // 258 item 9, an unreadable number item 11 (code 1).
    bool GetTransaction(QIF_AccountType type, QIFTransaction* transaction, bool* splitsFollow,
                        bool* openingBalance);
    // One split line; more says whether another follows. The transaction's "^" is read here.
    bool GetSplit(QIFSplit* split, bool* more);
    // Reads lines up to and including the next "^" (a record given up); false at the
    // end of the stream.
    bool SkipRecord();

    // Amounts with either decimal mark and any thousands separator; false (after a
    // beep) when the text is no number.
    static bool GetMontant(const unsigned char* text, double* value);
    static bool GetQuantity(const unsigned char* text, double* value) { return GetMontant(text, value); }

private:
    // The next non-empty line converted to Mac Roman; false at the end. start gets
    // the line's offset, so that it can be given back.
    bool ReadLine(unsigned char* line, int32_t* start, bool convert);
    bool ReadRawLine(unsigned char* line);
    void GiveBack(int32_t start);
    // The probing form: learns the dialect from one transaction.
    bool ProbeTransaction(QIF_AccountType type, QIF_FormatType* format, bool* utf8, bool* investment,
                          bool* splitsFollow, bool* monthFirst);

    CPTabCrStream& mStream;
    QIF_FormatType mFormat;
    QIF_Encoding mEncoding;
    bool mMonthFirst;
};
