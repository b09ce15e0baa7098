// Two ';' statement exports of one bank, with French titles and amounts written
// 1'234.50. UBS: a title line of six columns, then date (day.month.year), wording,
// currency, amount, a column not read and the balance after the operation. UBS2: an
// account statement (a title line of twenty columns) or a card statement (an empty
// line, then a title line of ten columns). Fields are taken in the file's bytes.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPCSVStream;
struct FSSpec;

struct UBSHeader {};

struct UBSEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
    uint32_t devise = 0;
    double solde = 0;
};

struct UBS2Header {
    uint8_t carte = 0; // 1: a card statement
};

struct UBS2Ecriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
    uint32_t devise = 0;
    double solde = 0;
    Str255 numeroCarte = {};
    uint32_t dateAchat = 0;
};

class KMBUBSStream {
public:
    explicit KMBUBSStream(CPCSVStream* stream);
    // Never throws; leaves the stream at its start.
    static bool IsUBSStream(const FSSpec& file, CPCSVStream& stream);
    bool GetHeader(UBSHeader* header);
    // false at the end of the statement; an unreadable date or amount throws.
    bool GetEcriture(UBSEcriture* ecriture);

private:
    KMBDialectFields mFields;
};

class KMBUBS2Stream {
public:
    explicit KMBUBS2Stream(CPCSVStream* stream);
    static bool IsUBS2Stream(const FSSpec& file, CPCSVStream& stream);
    bool GetHeader(UBS2Header* header);
    bool GetEcriture(const UBS2Header& header, UBS2Ecriture* ecriture);

private:
    bool GetCompteEcriture(UBS2Ecriture* e);
    bool GetCarteEcriture(UBS2Ecriture* e);
    KMBDialectFields mFields;
};

// day.month.year by the characters' places (1-2, 4-5, 7-10); throws when unreadable.
uint32_t KMBUBSDate(const unsigned char* text);
// 1'234.50 in the system's number format; throws when unreadable; empty is 0.
double KMBUBSAmount(const unsigned char* text);
