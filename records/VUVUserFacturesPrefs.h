// Settings of the group's invoices and the numbering of its purchase documents.
#pragma once

#include "records/RecordConventions.h"

using FormatNoFacture = unsigned char[32];       // number format, up to 31 characters
using LibelleCommentFacture = unsigned char[32]; // caption of an invoice comment

#pragma pack(push, 2)

// Formats and captions come from string list 606.
struct VUVUserFacturesPrefs {
    VUVUserFacturesPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    // The two sort keys are never swapped: stored files carry them in an Intel
    // machine's byte order.
    ClassementFactures classement1 = 1;
    ClassementFactures classement2 = 1;
    Boolean rupture1 = 0; // group by the first key
    Boolean rupture2 = 0;
    ColorMode colorMode = 0;
    uint8_t pad1 = 0;
    CPTextFont printFont = 0;
    CPTextSize printSize = 12;
    Boolean printRupture1 = 0;
    Boolean printRupture2 = 0;
    int32_t nextNoDevis = 1;
    FormatNoFacture formatNoDevis = {};
    int32_t nextNoBL = 1;
    FormatNoFacture formatNoBL = {};
    int32_t nextNoFacture = 1;
    FormatNoFacture formatNoFacture = {};
    CPResID defaultCompte = 0;   // account that receives payments
    Boolean oldDefaultPrevu = 1; // former option, kept
    Boolean createOpPrevuSiBL = 0;
    Boolean oldConvertEngageSiReglement = 0; // former option, kept
    uint8_t pad2 = 0;
    LibelleCommentFacture libelle1 = {};
    LibelleCommentFacture libelle2 = {};
    LibelleCommentFacture libelle3 = {};
    LibelleCommentFacture libelle4 = {};
    Boolean reserved1 = 1; // meaning fixed by the module that reads it
    Boolean ascendant1 = 1;
    Boolean ascendant2 = 1;
    uint8_t pad3 = 0;
};
static_assert(sizeof(VUVUserFacturesPrefs) == 264);
static_assert(offsetof(VUVUserFacturesPrefs, devise) == 0);
static_assert(offsetof(VUVUserFacturesPrefs, classement1) == 4);
static_assert(offsetof(VUVUserFacturesPrefs, classement2) == 6);
static_assert(offsetof(VUVUserFacturesPrefs, rupture1) == 8);
static_assert(offsetof(VUVUserFacturesPrefs, rupture2) == 9);
static_assert(offsetof(VUVUserFacturesPrefs, colorMode) == 10);
static_assert(offsetof(VUVUserFacturesPrefs, printFont) == 12);
static_assert(offsetof(VUVUserFacturesPrefs, printSize) == 14);
static_assert(offsetof(VUVUserFacturesPrefs, printRupture1) == 16);
static_assert(offsetof(VUVUserFacturesPrefs, printRupture2) == 17);
static_assert(offsetof(VUVUserFacturesPrefs, nextNoDevis) == 18);
static_assert(offsetof(VUVUserFacturesPrefs, formatNoDevis) == 22);
static_assert(offsetof(VUVUserFacturesPrefs, nextNoBL) == 54);
static_assert(offsetof(VUVUserFacturesPrefs, formatNoBL) == 58);
static_assert(offsetof(VUVUserFacturesPrefs, nextNoFacture) == 90);
static_assert(offsetof(VUVUserFacturesPrefs, formatNoFacture) == 94);
static_assert(offsetof(VUVUserFacturesPrefs, defaultCompte) == 126);
static_assert(offsetof(VUVUserFacturesPrefs, oldDefaultPrevu) == 128);
static_assert(offsetof(VUVUserFacturesPrefs, createOpPrevuSiBL) == 129);
static_assert(offsetof(VUVUserFacturesPrefs, oldConvertEngageSiReglement) == 130);
static_assert(offsetof(VUVUserFacturesPrefs, libelle1) == 132);
static_assert(offsetof(VUVUserFacturesPrefs, libelle2) == 164);
static_assert(offsetof(VUVUserFacturesPrefs, libelle3) == 196);
static_assert(offsetof(VUVUserFacturesPrefs, libelle4) == 228);
static_assert(offsetof(VUVUserFacturesPrefs, reserved1) == 260);
static_assert(offsetof(VUVUserFacturesPrefs, ascendant1) == 261);
static_assert(offsetof(VUVUserFacturesPrefs, ascendant2) == 262);

// Three purchase counters with their formats, from string list 607.
struct VUVUserAchatsPrefs {
    VUVUserAchatsPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    int32_t next1 = 1;
    FormatNoFacture format1 = {};
    int32_t next2 = 1;
    FormatNoFacture format2 = {};
    int32_t next3 = 1;
    FormatNoFacture format3 = {};
};
static_assert(sizeof(VUVUserAchatsPrefs) == 108);
static_assert(offsetof(VUVUserAchatsPrefs, next1) == 0);
static_assert(offsetof(VUVUserAchatsPrefs, format1) == 4);
static_assert(offsetof(VUVUserAchatsPrefs, next2) == 36);
static_assert(offsetof(VUVUserAchatsPrefs, format2) == 40);
static_assert(offsetof(VUVUserAchatsPrefs, next3) == 72);
static_assert(offsetof(VUVUserAchatsPrefs, format3) == 76);

#pragma pack(pop)
