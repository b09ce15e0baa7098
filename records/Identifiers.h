// Small rules attached to records: the printed company and bank identifiers of a
// third party, its ids in outside address books, the opening of the address book
// a directory link describes, the default kind of a payment mode, the amount type
// of operations, and the fixed mappings between record enumerations and the
// pop-up menus or orders that show them.
#pragma once

#include "records/Mode.h"
#include "records/Operation.h"
#include "records/RecordConventions.h"
#include "records/UserCompte.h"
#include "records/VUVExportComptableInfos.h"

#include <cstdint>

class CPAddressBook;

// Printed identifiers of a third party. Each writes a length-prefixed text into
// out (256 bytes) and returns it. They only lay out what is stored; no key is
// computed or checked here.
struct UserTiersIdentifiers {
    static unsigned char* GetSIREN(const UserTiers& tiers, unsigned char* out);
    // SIREN, a blank, the establishment number.
    static unsigned char* GetSIRET(const UserTiers& tiers, unsigned char* out);
    // Bank code, branch code, account number and key, separated by single blanks.
    static unsigned char* GetRIB(const UserTiers& tiers, unsigned char* out);
    // Prefix, bank, branch, account and key run together, in groups of four.
    static unsigned char* GetIBAN(const UserTiers& tiers, unsigned char* out);
};

// A third party's ids in an outside address book, kept as records of the group's
// external-id set (VUVExternIDResourceSet, or any type with its ResourceExists(id),
// GetResource(id, VUVExternID*), SetResource(id, const VUVExternID&),
// RemoveResource(id), GetUniqueID() and AddResource(id, name, const VUVExternID&,
// short* position)).
struct UserTiersExternIDs {
    // false when the third party has no id record; else copies the id into out.
    template <class Set>
    static bool GetCompanyExternID(const UserTiers& tiers, Set& set, unsigned char* out) {
        return Get(tiers.companyExternID, set, out);
    }
    template <class Set> static bool GetPersonExternID(const UserTiers& tiers, Set& set, unsigned char* out) {
        return Get(tiers.personExternID, set, out);
    }
    // A non-empty text replaces the id (making the record, named after the billing
    // company or name, when there is none); an empty text removes it. true when the
    // set changed.
    template <class Set>
    static bool SetCompanyExternID(UserTiers& tiers, Set& set, const unsigned char* text) {
        return SetField(tiers, &UserTiers::companyExternID, tiers.facturation.societe, set, text);
    }
    template <class Set>
    static bool SetPersonExternID(UserTiers& tiers, Set& set, const unsigned char* text) {
        return SetField(tiers, &UserTiers::personExternID, tiers.facturation.nom, set, text);
    }

private:
    template <class Set> static bool Get(CPResID id, Set& set, unsigned char* out) {
        if (id == 0 || !set.ResourceExists(id)) return false;
        VUVExternID record;
        set.GetResource(id, &record);
        CopyText(record.id, out);
        return true;
    }
    // Set_ on a copy of the third party's id field, written back after.
    template <class Set, size_t N>
    static bool SetField(UserTiers& tiers, CPResID UserTiers::*field, const unsigned char (&nameField)[N],
                         Set& set, const unsigned char* text) {
        CPResID id = tiers.*field;
        const bool changed = Set_(id, nameField, set, text);
        tiers.*field = id;
        return changed;
    }
    template <class Set, size_t N>
    static bool Set_(CPResID& id, const unsigned char (&nameField)[N], Set& set, const unsigned char* text) {
        Str255 name;
        CopyText(nameField, name, N - 1);
        VUVExternID record;
        CopyText(text, record.id);
        if (id != 0 && set.ResourceExists(id)) {
            if (text[0] != 0) {
                set.SetResource(id, record);
            } else {
                set.RemoveResource(id);
                id = 0; // a later record given the same id must not be taken for this one
            }
            return true;
        }
        if (text[0] == 0) return false;
        id = set.GetUniqueID();
        set.AddResource(id, name, record, nullptr);
        return true;
    }
    static void CopyText(const unsigned char* from, unsigned char* to, size_t max = 255);
};

template <class Set> bool UserTiers::GetPersonExternID(Set& set, unsigned char* out) const {
    return UserTiersExternIDs::GetPersonExternID(*this, set, out);
}
template <class Set> bool UserTiers::GetCompanyExternID(Set& set, unsigned char* out) const {
    return UserTiersExternIDs::GetCompanyExternID(*this, set, out);
}
template <class Set> bool UserTiers::SetPersonExternID(Set& set, const unsigned char* text) {
    return UserTiersExternIDs::SetPersonExternID(*this, set, text);
}
template <class Set> bool UserTiers::SetCompanyExternID(Set& set, const unsigned char* text) {
    return UserTiersExternIDs::SetCompanyExternID(*this, set, text);
}

// Opening the address book that a directory link describes.
struct VUVExternLinkBooks {
    // A new, not yet open, book of the link's kind (owned by the caller); false for a
    // kind without one or when that back end cannot be made here.
    static bool GetAddressBook(const VUVExternLink& link, CPAddressBook*& book);
    // The user name and the unscrambled password of a SOAP link (kinds 2 and 3);
    // false, outputs untouched, for the other kinds. Never log or show the password.
    static bool GetUserAndPassword(const VUVExternLink& link, unsigned char* user, unsigned char* password);
    // Makes, checks and opens the book; on failure warns the user (name is the link's,
    // for the message), deletes the book and answers false.
    static bool OpenAddressBook(const VUVExternLink& link, const unsigned char* name, CPAddressBook*& book);
};

// Amount types and reconciliation date of operations.
struct OperationFields {
    // The reconciliation date, or the operation's date when it has none.
    static CPDate GetDatePointe(const Operation& op);
    // Credit when the amount is 0 or more, debit otherwise.
    static MontantType GetMontantType(const Operation& op);
    static MontantType GetMontantType(const SousOperation& sousOp);
};

struct ModeDefaults {
    // Chooses a kind for a mode that has none, from its cheque book, transfer target
    // or entry rules; false when the mode keeps its kind.
    static bool SetDefaultTypeOfMode(Mode& mode);
};

struct ExportComptableDefaults {
    // Normalises the accounting-export settings: no selection, the previous calendar
    // year when no period is set, and the seven account labels back to their defaults
    // (account numbers kept).
    static void Check(VUVExportComptableInfos& infos);
};

// Category kinds and their balance-sheet kinds: 0, 1 and 2 unchanged, 3 above.
TypeOfCategorie TypeOfCategorie2Bilan(TypeOfCategorie type);
TypeOfCategorie TypeOfBilan2Categorie(TypeOfCategorie type);

// Account types (1 to 7) against their menu items and their order by liquidity.
int16_t TypeOfCompte2LiquiditeOrder(VUVTypeOfCompte type);
int16_t TypeOfCompte2MenuItem(VUVTypeOfCompte type);
VUVTypeOfCompte MenuItem2TypeOfCompte(int16_t item);

// Colour modes of the operations register and of the invoice lists against their
// pop-up menu items.
int16_t VUVOperationColor2MenuItem(ColorMode mode);
ColorMode VUVMenuItem2OperationColor(int16_t item);
int16_t VUVFactureColor2MenuItem(ColorMode mode);
ColorMode VUVMenuItem2FactureColor(int16_t item);
