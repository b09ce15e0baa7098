#include "records/VUVCompteListGroupPref.h"

#include "records/Schedules.h"

#include <cstring>

namespace {

uint8_t DateGroupOf(CPDate date) {
    return uint8_t(GetDateGroup(date));
}

// Keys of the operations list whose value is one 16-bit id.
bool HasCompteListId(Classement key) {
    switch (key) {
    case 4:
    case 5:
    case 10:
    case 13:
    case 20:
    case 21:
    case 22:
    case 24:
        return true;
    default:
        return false;
    }
}

// Keys of the invoices list whose value is one 16-bit number.
bool HasFacturesWord(ClassementFactures key) {
    switch (key) {
    case 4:
    case 18:
    case 20:
    case 21:
    case 23:
    case 30:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// VUVCompteListGroupPref

VUVCompteListGroupPref::VUVCompteListGroupPref(Classement key, const Operation& op, bool isExtended)
    : classement(key), extended(isExtended) {
    switch (key) {
    case 0:
        data.dateGroup = DateGroupOf(op.date);
        break;
    case 1:
        data.dateGroup = DateGroupOf(op.datePointe != 0 ? op.datePointe : op.date);
        break;
    case 2:
        std::memcpy(data.noCheque, op.noCheque, sizeof(data.noCheque));
        break;
    case 4:
        data.id = op.categorie;
        break;
    case 5:
        data.id = op.mode;
        break;
    case 6:
        data.month.mois = op.mois;
        data.month.annee = CPYear(MonthDateToYear(uint16_t(op.mois), op.date));
        break;
    case 8:
        data.status = op.status;
        break;
    case 9:
        std::memcpy(data.releve, op.releve, sizeof(data.releve));
        break;
    case 10:
        data.id = op.tva;
        break;
    case 13:
        data.id = op.virementId;
        break;
    case 14:
        data.devise = op.deviseOrigine;
        break;
    case 15:
        data.dateGroup = DateGroupOf(op.header.creation);
        break;
    case 16:
        data.dateGroup = DateGroupOf(op.header.modification);
        break;
    case 20:
        data.id = op.tiers;
        break;
    case 21:
        data.id = op.affaire;
        break;
    case 22:
        data.id = op.affectation;
        break;
    case 24:
        data.id = op.titre;
        break;
    default:
        break; // nothing is stored
    }
}

void VUVCompteListGroupPref::Encode(const CPDataEncoding& encoding) {
    if (classement == 2)
        CPRecordEncodeText(data.noCheque, sizeof(data.noCheque), encoding);
    else if (classement == 9)
        CPRecordEncodeText(data.releve, sizeof(data.releve), encoding);
    if (!CPNeedByteSwapping(encoding)) return;
    if (HasCompteListId(classement)) {
        data.id = CPByteSwap(data.id);
    } else if (classement == 6) {
        data.month.mois = CPByteSwap(data.month.mois);
        data.month.annee = CPByteSwap(data.month.annee);
    }
}

void VUVCompteListGroupPref::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) {
        if (HasCompteListId(classement)) {
            data.id = CPByteSwap(data.id);
        } else if (classement == 6) {
            data.month.mois = CPByteSwap(data.month.mois);
            data.month.annee = CPByteSwap(data.month.annee);
        }
    }
    if (classement == 2)
        CPRecordDecodeText(data.noCheque, sizeof(data.noCheque), encoding);
    else if (classement == 9)
        CPRecordDecodeText(data.releve, sizeof(data.releve), encoding);
}

// ---------------------------------------------------------------------------
// VUVFacturesGroupPref

VUVFacturesGroupPref::VUVFacturesGroupPref(ClassementFactures key, FactureHeader header, bool isExtended)
    : classement(key), extended(isExtended) {
    switch (key) {
    case 1: {
        // The document's own date: a quote's, a delivery note's or an invoice's.
        const CPDate date = header.etat == 1   ? header.date_devis
                            : header.etat == 2 ? header.date_bl
                                               : header.date;
        data.dateGroup = DateGroupOf(date);
        break;
    }
    case 4:
        data.id = header.client;
        break;
    case 6:
        data.etat.etat = header.etat;
        data.etat.etatDevis = header.etatDevis;
        break;
    case 7:
        data.dateGroup = DateGroupOf(header.date_devis);
        break;
    case 9:
        data.dateGroup = DateGroupOf(header.date_bl);
        break;
    case 11:
        data.dateGroup = DateGroupOf(header.date);
        break;
    case 13:
        data.dateGroup = DateGroupOf(header.header.creation);
        break;
    case 14:
        data.dateGroup = DateGroupOf(header.header.modification);
        break;
    case 15:
        data.dateGroup = DateGroupOf(header.echeance);
        break;
    case 17:
        data.soldee = header.soldee;
        break;
    case 18:
        data.relances = header.relances;
        break;
    case 19: {
        // The last reminder sent; with none, the value stays as it was.
        const CPDate last = header.relance3 != 0   ? header.relance3
                            : header.relance2 != 0 ? header.relance2
                                                   : header.relance1;
        if (last != 0) data.dateGroup = DateGroupOf(last);
        break;
    }
    case 20:
        data.id = header.mode;
        break;
    case 21:
        data.id = header.compte;
        break;
    case 22:
        data.mois = header.mois;
        break;
    case 23:
        data.id = header.affaire;
        break;
    case 26:
        data.devise = header.devise;
        break;
    case 30:
        data.id = header.affectation;
        break;
    default:
        break; // nothing is stored
    }
}

// No texts: both directions only swap, and the key itself is never swapped.
void VUVFacturesGroupPref::Encode(const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    if (HasFacturesWord(classement)) {
        data.words[0] = CPByteSwap(data.words[0]);
    } else if (classement == 22) {
        data.words[0] = CPByteSwap(data.words[0]);
        data.words[1] = CPByteSwap(data.words[1]);
    }
}

void VUVFacturesGroupPref::Decode(const CPDataEncoding& encoding) {
    Encode(encoding);
}

// ---------------------------------------------------------------------------
// ListDataItem

void ListDataItem::Encode(const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    switch (type) {
    case kListDataOperation:
    case kListDataGroup:
        data.refs[0] = CPByteSwap(data.refs[0]);
        break;
    case kListDataSousOperation:
    case kListDataReste:
        data.refs[0] = CPByteSwap(data.refs[0]);
        data.refs[1] = CPByteSwap(data.refs[1]);
        break;
    default:
        break;
    }
}

void ListDataItem::Decode(const CPDataEncoding& encoding) {
    Encode(encoding);
}

// ---------------------------------------------------------------------------
// FacturesDataItem

void FacturesDataItem::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding) && (type == 1 || type == 2)) data = CPByteSwap(data);
}

void FacturesDataItem::Decode(const CPDataEncoding& encoding) {
    Encode(encoding);
}
