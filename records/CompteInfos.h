// The account information record: the first record of an account's data area.
#pragma once

#include "records/MontantSet.h"
#include "records/RecordConventions.h"

#pragma pack(push, 2)

struct CompteInfos {
    CompteInfos() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CompteDataHeader header{kCompteInfosDataType};
    FileVersion fileVersion = 0;
    ApplicationVersion creatorAppVersion = 9;
    ApplicationVersion modificationAppVersion = 9;
    CPCryptVersion crypt = 1;
    Str255 passWord = {}; // scrambled; empty means no password
    MontantSet report;    // opening balance per status
    MontantSet total;     // sum of the operations per status
    TvaMontant tvaTotaux;
    uint16_t autoIncrement = 0;
    uint16_t nbOfOperations = 0;
    Boolean autoGenerate = 1;
    Boolean linked = 0;
    CPResID linkID = 0;
    Boolean compteTVA = 1;
    Boolean compteTitres = 0;
    CPDate historiqueDate = 0;
    CPDataSize historiqueOffset = 0;
    DeviseCode devise = 0; // never swapped
    Boolean reload = 0;
    uint8_t pad1 = 0;
    CPDate lastReloadDate = 0;
    uint32_t reserved = 0; // always 0; converted like a date so it stays 0
    Boolean converted = 0;
    VUVTypeOfCompte typeOfCompte = 0;
    CPDate lockDate = 0;
    Boolean compteNoPiece = 1;
    uint8_t pad2 = 0;
};

static_assert(sizeof(CompteInfos) == 382);
static_assert(offsetof(CompteInfos, header) == 0);
static_assert(offsetof(CompteInfos, fileVersion) == 18);
static_assert(offsetof(CompteInfos, creatorAppVersion) == 19);
static_assert(offsetof(CompteInfos, modificationAppVersion) == 20);
static_assert(offsetof(CompteInfos, crypt) == 21);
static_assert(offsetof(CompteInfos, passWord) == 22);
static_assert(offsetof(CompteInfos, report) == 278);
static_assert(offsetof(CompteInfos, total) == 302);
static_assert(offsetof(CompteInfos, tvaTotaux) == 326);
static_assert(offsetof(CompteInfos, autoIncrement) == 342);
static_assert(offsetof(CompteInfos, nbOfOperations) == 344);
static_assert(offsetof(CompteInfos, autoGenerate) == 346);
static_assert(offsetof(CompteInfos, linked) == 347);
static_assert(offsetof(CompteInfos, linkID) == 348);
static_assert(offsetof(CompteInfos, compteTVA) == 350);
static_assert(offsetof(CompteInfos, compteTitres) == 351);
static_assert(offsetof(CompteInfos, historiqueDate) == 352);
static_assert(offsetof(CompteInfos, historiqueOffset) == 356);
static_assert(offsetof(CompteInfos, devise) == 360);
static_assert(offsetof(CompteInfos, reload) == 364);
static_assert(offsetof(CompteInfos, lastReloadDate) == 366);
static_assert(offsetof(CompteInfos, reserved) == 370);
static_assert(offsetof(CompteInfos, converted) == 374);
static_assert(offsetof(CompteInfos, typeOfCompte) == 375);
static_assert(offsetof(CompteInfos, lockDate) == 376);
static_assert(offsetof(CompteInfos, compteNoPiece) == 380);

#pragma pack(pop)

// The texts and dates of the record converted for its coding; `reserved` with them
// when reservedAsDate.
void CompteInfosFields(CompteInfos& r, const CPRecordCoder& code, bool reservedAsDate);
