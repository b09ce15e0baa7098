// The group's settings for sharing its data: multi-station synchronisation, the
// phone export and the links to online shops.
#pragma once

#include "records/RecordConventions.h"

using NextNoPieceMethod = uint8_t; // how the next piece number is found

#pragma pack(push, 2)

// Multi-station synchronisation.
struct VUVUserSynchroPrefs {
    VUVUserSynchroPrefs() = default;

    void ByteSwap() { sharedFileNoPieceAliasID = CPByteSwap(sharedFileNoPieceAliasID); }
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean on = 0;
    NextNoPieceMethod nextNoPieceMethod = 0;
    CPResID sharedFileNoPieceAliasID = 0; // alias of the shared file of piece numbers
    Str255 networkKey = {};               // names the shared journals
};
static_assert(sizeof(VUVUserSynchroPrefs) == 260);
static_assert(offsetof(VUVUserSynchroPrefs, on) == 0);
static_assert(offsetof(VUVUserSynchroPrefs, nextNoPieceMethod) == 1);
static_assert(offsetof(VUVUserSynchroPrefs, sharedFileNoPieceAliasID) == 2);
static_assert(offsetof(VUVUserSynchroPrefs, networkKey) == 4);

// Phone export.
struct VUVUserSynchroMobilePrefs : CPSwapOnlyRecord<VUVUserSynchroMobilePrefs> {
    VUVUserSynchroMobilePrefs() = default;

    void ByteSwap() { pdaIndex = CPByteSwap(pdaIndex); }

    int32_t pdaIndex = 1;
};
static_assert(sizeof(VUVUserSynchroMobilePrefs) == 4);
static_assert(offsetof(VUVUserSynchroMobilePrefs, pdaIndex) == 0);

// The online shop whose orders become invoices and operations.
struct VUVUserSiteMarchandPrefs {
    VUVUserSiteMarchandPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean pimbrel = 0;        // the shop is used
    Str255 pimbrelWebSite = {}; // the shop's site
    Str255 pimbrelKey = {};     // access key entered by the user
    uint8_t pad1 = 0;
    int32_t pimbrelIndex = 0;    // index of the last order read
    Boolean pimbrelFactures = 1; // create invoices from orders
    uint8_t pad2 = 0;
    CPResID pimbrelComptePaypal = 0; // account that receives PayPal payments
    CPResID pimbrelCompteOgone = 0;  // account that receives Ogone card payments
};
static_assert(sizeof(VUVUserSiteMarchandPrefs) == 524);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrel) == 0);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelWebSite) == 1);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelKey) == 257);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelIndex) == 514);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelFactures) == 518);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelComptePaypal) == 520);
static_assert(offsetof(VUVUserSiteMarchandPrefs, pimbrelCompteOgone) == 522);

// The M6 Boutique link.
struct KMBM6boutiquePrefs {
    KMBM6boutiquePrefs() = default;

    void ByteSwap() { lastUpdate = CPByteSwap(lastUpdate); }
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate lastUpdate = 0; // swapped but never date-converted
    Str255 login = {};
    Str255 password = {}; // held as the user typed it
    Str255 folderName = {};
};
static_assert(sizeof(KMBM6boutiquePrefs) == 772);
static_assert(offsetof(KMBM6boutiquePrefs, lastUpdate) == 0);
static_assert(offsetof(KMBM6boutiquePrefs, login) == 4);
static_assert(offsetof(KMBM6boutiquePrefs, password) == 260);
static_assert(offsetof(KMBM6boutiquePrefs, folderName) == 516);

#pragma pack(pop)
