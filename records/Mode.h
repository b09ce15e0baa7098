// Payment modes, cheque books and transfer targets of an account (also the
// group's shared table of modes).
#pragma once

#include "records/RecordConventions.h"

using TypeOfDebitCredit = uint8_t; // which of the two rules of a ModeTypeInfo applies
using ChequierPrefix = unsigned char[7];
using CPComptaNoCarte = unsigned char[21];
using CPComptaTitulaireCarte = unsigned char[31];
using CPComptaNoAppelCarte = unsigned char[15];

#pragma pack(push, 2)

// The value-date rule of a mode for debits or for credits: a delay in days, or a
// deferred period closing on a day of the month. Converted by its Mode.
struct ModeTypeInfo {
    ModeTypeInfo() { Types.Differed = {0, 0}; }

    Boolean Enabled = 0;
    TypeOfDebitCredit ModeType = 0;
    union {
        struct {
            int16_t DeltaDay; // number of days
        } Delta;
        struct {
            int16_t MonthDay; // day of month of the value date
            int16_t StopDay;  // day of month at which the period closes
        } Differed;
    } Types;
};
static_assert(sizeof(ModeTypeInfo) == 6);
static_assert(offsetof(ModeTypeInfo, Enabled) == 0);
static_assert(offsetof(ModeTypeInfo, ModeType) == 1);
static_assert(offsetof(ModeTypeInfo, Types) == 2);
static_assert(offsetof(ModeTypeInfo, Types.Delta.DeltaDay) == 2);
static_assert(offsetof(ModeTypeInfo, Types.Differed.MonthDay) == 2);
static_assert(offsetof(ModeTypeInfo, Types.Differed.StopDay) == 4);

// A payment mode.
struct Mode {
    Mode() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean askForChequier = 0;
    uint8_t pad1 = 0;
    CPResID chequierID = 0;
    Boolean askForVirement = 0;
    uint8_t pad2 = 0;
    CPResID virementID = 0;
    CPResID colorID = 0;
    ModeTypeInfo debitModeType;
    ModeTypeInfo creditModeType;
    TypeOfMode type = 0;
    Boolean releveSepare = 0; // kept on a separate statement
    CPComptaNoCarte noCarte = {};
    uint8_t pad3 = 0;
    CPDate expirationCarte = 0;
    CPComptaTitulaireCarte titulaireCarte = {};
    uint8_t pad4 = 0;
    CPComptaNoAppelCarte noAppelCarte = {};
    uint8_t pad5 = 0;
};
static_assert(sizeof(Mode) == 98);
static_assert(offsetof(Mode, askForChequier) == 0);
static_assert(offsetof(Mode, chequierID) == 2);
static_assert(offsetof(Mode, askForVirement) == 4);
static_assert(offsetof(Mode, virementID) == 6);
static_assert(offsetof(Mode, colorID) == 8);
static_assert(offsetof(Mode, debitModeType) == 10);
static_assert(offsetof(Mode, creditModeType) == 16);
static_assert(offsetof(Mode, type) == 22);
static_assert(offsetof(Mode, releveSepare) == 23);
static_assert(offsetof(Mode, noCarte) == 24);
static_assert(offsetof(Mode, expirationCarte) == 46);
static_assert(offsetof(Mode, titulaireCarte) == 50);
static_assert(offsetof(Mode, noAppelCarte) == 82);

// A cheque book.
struct Chequier {
    Chequier() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    ChequierPrefix prefix = {};
    uint8_t pad1 = 0;
    int32_t first = 1000000; // first cheque number
    int16_t number = 50;     // cheques in the book
    int16_t next = 1;        // position of the next cheque
};
static_assert(sizeof(Chequier) == 16);
static_assert(offsetof(Chequier, prefix) == 0);
static_assert(offsetof(Chequier, first) == 8);
static_assert(offsetof(Chequier, number) == 12);
static_assert(offsetof(Chequier, next) == 14);

// A transfer target: the file alias of the other account.
struct CompteTarget : CPSwapOnlyRecord<CompteTarget> {
    CompteTarget() = default;

    void ByteSwap() { aliasID = CPByteSwap(aliasID); }

    CPResID aliasID = 0;
};
static_assert(sizeof(CompteTarget) == 2);
static_assert(offsetof(CompteTarget, aliasID) == 0);

#pragma pack(pop)
