// Securities of an account.
#pragma once

#include "records/RecordConventions.h"

using CodeSICOVAM = unsigned char[11];
using CodeISIN = unsigned char[13];

#pragma pack(push, 2)

// On `date`, `from` old shares became `to` new ones. Converted by its Titre.
struct TitreSplit {
    TitreSplit() = default;

    CPDate date = 0;
    int16_t from = 0;
    int16_t to = 0;
};
static_assert(sizeof(TitreSplit) == 8);
static_assert(offsetof(TitreSplit, date) == 0);
static_assert(offsetof(TitreSplit, from) == 4);
static_assert(offsetof(TitreSplit, to) == 6);

struct Titre {
    static constexpr int kMaxSplits = 8;

    Titre() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    // Sums of from and of to over the splits dated on or before date (calendar
    // days); true when some split counted.
    bool GetSplitValues(CPDate date, uint32_t& fromSum, uint32_t& toSum) const;

    CodeSICOVAM codeSICOVAM = {};
    uint8_t pad1 = 0;
    numeric initialQuantity = 0;
    numeric initialSolde = 0;
    numeric initialPAMP = 0; // weighted average buying price at the start
    Montant coursAchat = 0;
    Montant coursVente = 0; // last quote
    CPDate dateMAJ = 0;     // date of the last quote
    CodeISIN codeISIN = {};
    uint8_t pad2 = 0;
    int16_t nbOfSplits = 0;
    // The split dates are swapped but never date-converted: stored files keep
    // them in the in-memory base whatever the encoding.
    TitreSplit splits[kMaxSplits];
};
static_assert(sizeof(Titre) == 136);
static_assert(offsetof(Titre, codeSICOVAM) == 0);
static_assert(offsetof(Titre, initialQuantity) == 12);
static_assert(offsetof(Titre, initialSolde) == 20);
static_assert(offsetof(Titre, initialPAMP) == 28);
static_assert(offsetof(Titre, coursAchat) == 36);
static_assert(offsetof(Titre, coursVente) == 44);
static_assert(offsetof(Titre, dateMAJ) == 52);
static_assert(offsetof(Titre, codeISIN) == 56);
static_assert(offsetof(Titre, nbOfSplits) == 70);
static_assert(offsetof(Titre, splits) == 72);

// Fiscal data of a security, in memory only.
struct TitreFiscData {
    CPDate date = 0;
    Montant quantite = 0;
    Montant montant = 0;
};
static_assert(sizeof(TitreFiscData) == 20);
static_assert(offsetof(TitreFiscData, date) == 0);
static_assert(offsetof(TitreFiscData, quantite) == 4);
static_assert(offsetof(TitreFiscData, montant) == 12);

#pragma pack(pop)
