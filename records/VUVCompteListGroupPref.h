// Rows and group headings of the operations list of an account and of the
// invoices list of a group. A heading holds the value of the grouping key taken
// from the first record of its group; what is stored, and so what is converted,
// depends on the key (or, for rows, on the row's kind). None has a ByteSwap.
#pragma once

#include "records/Facture.h"
#include "records/Operation.h"
#include "records/RecordConventions.h"

using ListDataType = uint8_t;
enum : ListDataType {
    kListDataOperation = 1,
    kListDataSousOperation = 2,
    kListDataReste = 3, // the part of an operation that its splits do not cover
    kListDataGroup = 4,
};

#pragma pack(push, 2)

// The value of an operations-list grouping key.
union VUVCompteListGroupData {
    uint8_t bytes[8];
    uint8_t dateGroup; // keys 0, 1, 15, 16
    NoCheque noCheque; // key 2
    CPResID id;        // keys 4, 5, 10, 13, 20, 21, 22, 24
    struct {
        CPMonth mois;
        CPYear annee;
    } month;           // key 6
    OpStatus status;   // key 8
    Releve releve;     // key 9
    DeviseCode devise; // key 14, as stored in the operation
};
static_assert(sizeof(VUVCompteListGroupData) == 8);

// A group heading of the operations list.
struct VUVCompteListGroupPref {
    VUVCompteListGroupPref() = default;
    VUVCompteListGroupPref(Classement key, const Operation& op, bool isExtended);

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Classement classement = 1; // the sort key that makes the group
    Boolean extended = 1;      // the group is expanded
    VUVCompteListGroupData data = {};
};
static_assert(sizeof(VUVCompteListGroupPref) == 10);
static_assert(offsetof(VUVCompteListGroupPref, classement) == 0);
static_assert(offsetof(VUVCompteListGroupPref, extended) == 1);
static_assert(offsetof(VUVCompteListGroupPref, data) == 2);

// The value of an invoices-list grouping key.
union VUVFacturesGroupData {
    uint8_t bytes[4];
    int16_t words[2];
    uint8_t dateGroup; // dates of the document
    CPResID id;        // client, mode, compte, affaire, affectation
    struct {
        EtatFacture etat;
        EtatDevis etatDevis;
    } etat;            // key 6
    Boolean soldee;    // key 17
    int16_t relances;  // key 18
    CPMonth mois;      // key 22
    DeviseCode devise; // key 26, as stored in the invoice
};
static_assert(sizeof(VUVFacturesGroupData) == 4);

// A group heading of the invoices list.
struct VUVFacturesGroupPref {
    VUVFacturesGroupPref() = default;
    VUVFacturesGroupPref(ClassementFactures key, FactureHeader header, bool isExtended);

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    // Never swapped: stored files carry it in an Intel machine's byte order.
    ClassementFactures classement = 1;
    Boolean extended = 1;
    uint8_t pad1 = 0;
    VUVFacturesGroupData data = {};
};
static_assert(sizeof(VUVFacturesGroupPref) == 8);
static_assert(offsetof(VUVFacturesGroupPref, classement) == 0);
static_assert(offsetof(VUVFacturesGroupPref, extended) == 2);
static_assert(offsetof(VUVFacturesGroupPref, data) == 4);

// A row of the operations list.
struct ListDataItem {
    ListDataItem() = default;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    ListDataType type = 0;
    uint8_t pad1 = 0;
    union {
        OpRefnum refs[2];
        struct {
            OpRefnum op;
            uint32_t extended;
        } op; // operation row
        struct {
            OpRefnum sousOp;
            OpRefnum op;
        } sousOp; // split row; a remainder row keeps its operation in op too
        struct {
            OpRefnum op; // the group's first operation
            uint32_t extended;
        } group; // group row
    } data = {};
};
static_assert(sizeof(ListDataItem) == 10);
static_assert(offsetof(ListDataItem, type) == 0);
static_assert(offsetof(ListDataItem, data) == 2);
static_assert(offsetof(ListDataItem, data.op.op) == 2);
static_assert(offsetof(ListDataItem, data.op.extended) == 6);
static_assert(offsetof(ListDataItem, data.sousOp.sousOp) == 2);
static_assert(offsetof(ListDataItem, data.sousOp.op) == 6);
static_assert(offsetof(ListDataItem, data.group.op) == 2);
static_assert(offsetof(ListDataItem, data.group.extended) == 6);

// A row of the invoices list.
struct FacturesDataItem {
    FacturesDataItem() = default;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    uint8_t type = 0;
    uint8_t pad1 = 0;
    uint32_t data = 0; // the invoice, for types 1 and 2
};
static_assert(sizeof(FacturesDataItem) == 6);
static_assert(offsetof(FacturesDataItem, type) == 0);
static_assert(offsetof(FacturesDataItem, data) == 2);

#pragma pack(pop)
