#include "records/Identifiers.h"

#include "core/CPAddressBook.h"
#include "core/CPCoreHooks.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"

#include <cstring>

namespace {

// Appends a text field to out, reading no further than the field.
template <size_t N> void Append(unsigned char* out, const unsigned char (&field)[N]) {
    Str255 text;
    CPStrCopy(field, text, short(N - 1));
    CPStrConcat(out, text);
}

void AppendBlank(unsigned char* out) {
    CPStrConcat(out, reinterpret_cast<const unsigned char*>("\x01 "));
}

const unsigned char* P(const char* literal) {
    return reinterpret_cast<const unsigned char*>(literal);
}

// Messages about directories, ^1 being the directory's name.
enum : short { kDirectoryStrings = 614, kDirectoryUnavailable = 3, kDirectoryOpenFailed = 4 };

void WarnAboutDirectory(short index, const unsigned char* name) {
    CPString text{kDirectoryStrings, index};
    CPStrInsertVar(text, 1, name);
    CPAlertDialog(text);
}

// The address of a SOAP directory's service on host: https, as every request but the
// ping carries the user's name and password.
void SOAPAddress(const unsigned char* host, const char* path, unsigned char* out) {
    CPStrCopy(P("\x08https://"), out);
    CPStrConcat(out, host);
    CPString tail(path);
    CPStrConcat(out, tail);
}

} // namespace

// ---------------------------------------------------------------------------
// Third parties

unsigned char* UserTiersIdentifiers::GetSIREN(const UserTiers& tiers, unsigned char* out) {
    out[0] = 0;
    Append(out, tiers.siren);
    return out;
}

unsigned char* UserTiersIdentifiers::GetSIRET(const UserTiers& tiers, unsigned char* out) {
    GetSIREN(tiers, out);
    AppendBlank(out);
    Append(out, tiers.etablissement);
    return out;
}

// The bank, branch, account number and key of the third party's account, a blank
// between them when spaced.
static void AppendBankAccount(unsigned char* out, const UserTiers& tiers, bool spaced) {
    Append(out, tiers.banqueEtablissement);
    if (spaced) AppendBlank(out);
    Append(out, tiers.banqueGuichet);
    if (spaced) AppendBlank(out);
    Append(out, tiers.banqueNoCompte);
    if (spaced) AppendBlank(out);
    Append(out, tiers.banqueCleRIB);
}

unsigned char* UserTiersIdentifiers::GetRIB(const UserTiers& tiers, unsigned char* out) {
    out[0] = 0;
    AppendBankAccount(out, tiers, true);
    return out;
}

unsigned char* UserTiersIdentifiers::GetIBAN(const UserTiers& tiers, unsigned char* out) {
    out[0] = 0;
    Append(out, tiers.banquePrefixIBAN);
    AppendBankAccount(out, tiers, false);
    // A blank before characters 5, 10, 15...: each test on the text as it now stands.
    for (short pos = 5; pos <= 30; pos += 5)
        if (out[0] > pos - 1) CPStrInsert(out, pos, static_cast<unsigned char>(' '));
    return out;
}

void UserTiersExternIDs::CopyText(const unsigned char* from, unsigned char* to, size_t max) {
    CPStrCopy(from, to, short(max));
}

// ---------------------------------------------------------------------------
// Directory links

bool VUVExternLinkBooks::GetAddressBook(const VUVExternLink& link, CPAddressBook*& book) {
    CPAddressBookBackEnds* backEnds = gCoreHooks.addressBookBackEnds;
    if (backEnds == nullptr) return false;
    CPAddressBook* made = nullptr;
    switch (link.type) {
    case 1:
        made = backEnds->MacAppleAddressBook();
        break;
    case 2:
    case 3: {
        Str255 service, description;
        SOAPAddress(link.param1, "/4DSOAP/", service);
        SOAPAddress(link.param1, "/4DWSDL/", description);
        CPString fixedName("RO_VovUdarivor");
        const unsigned char* serviceName =
            link.type == 2 ? static_cast<const unsigned char*>(fixedName) : link.param2;
        made = backEnds->CPSOAPAddressBook(service, description, serviceName, link.param3, link.param4);
        break;
    }
    case 4:
        made = backEnds->MacEntourageAddressBook();
        break;
    default:
        return false;
    }
    if (made == nullptr) return false;
    book = made;
    return true;
}

bool VUVExternLinkBooks::GetUserAndPassword(const VUVExternLink& link, unsigned char* user,
                                            unsigned char* password) {
    if (link.type != 2 && link.type != 3) return false;
    // The user is the same field the book is made with: param2 names the service of a kind 3 link.
    CPStrCopy(link.param3, user);
    CPUncryptString(link.password, link.crypt, password);
    return true;
}

bool VUVExternLinkBooks::OpenAddressBook(const VUVExternLink& link, const unsigned char* name,
                                         CPAddressBook*& book) {
    CPAddressBook* made = nullptr;
    if (!GetAddressBook(link, made)) return false;
    Str255 user = {};
    Str255 password = {};
    if (!GetUserAndPassword(link, user, password)) user[0] = password[0] = 0;
    bool opened = false;
    if (!made->IsAvailable()) {
        WarnAboutDirectory(kDirectoryUnavailable, name);
    } else if (!made->Open(user, password)) {
        WarnAboutDirectory(kDirectoryOpenFailed, name);
    } else {
        opened = true;
    }
    explicit_bzero(password, sizeof password); // no clear password left on the stack
    if (!opened) {
        delete made;
        return false;
    }
    book = made;
    return true;
}

// ---------------------------------------------------------------------------
// Operations and modes

CPDate OperationFields::GetDatePointe(const Operation& op) {
    return op.datePointe != 0 ? op.datePointe : op.date;
}

MontantType OperationFields::GetMontantType(const Operation& op) {
    return op.montant >= 0 ? kMontantCredit : kMontantDebit;
}

MontantType OperationFields::GetMontantType(const SousOperation& sousOp) {
    return sousOp.montant >= 0 ? kMontantCredit : kMontantDebit;
}

bool ModeDefaults::SetDefaultTypeOfMode(Mode& mode) {
    if (mode.type != 0) return false;
    if (mode.chequierID != 0)
        mode.type = 1;
    else if (mode.virementID != 0)
        mode.type = 4;
    else if (mode.debitModeType.Enabled && mode.debitModeType.ModeType == 2)
        mode.type = 2;
    else if (mode.creditModeType.Enabled)
        mode.type = 5;
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------
// Accounting export settings

void ExportComptableDefaults::Check(VUVExportComptableInfos& infos) {
    infos.exportSelection = 0;
    if (infos.exportFrom == 0 && infos.exportUpto == 0) {
        uint16_t year = uint16_t(CPGetCurrentYear() - 1);
        infos.exportFrom = CPGetDate(1, 1, year);
        infos.exportUpto = CPGetDate(31, 12, year);
    }
    struct Label {
        CPComptaCompte& compte;
        short index;
    };
    const Label labels[] = {{infos.compteClient, 9},       {infos.compteFournisseur, 11},
                            {infos.compteBanque, 13},      {infos.compteCharges, 15},
                            {infos.compteProduits, 17},    {infos.compteTvaDeductible, 19},
                            {infos.compteTvaRecuperee, 21}};
    for (const Label& l : labels) {
        CPString text{short(421), l.index};
        CPStrCopy(text, l.compte.intitule, short(sizeof(l.compte.intitule) - 1));
    }
}

// ---------------------------------------------------------------------------
// Fixed mappings

TypeOfCategorie TypeOfCategorie2Bilan(TypeOfCategorie type) {
    return type > 2 ? 3 : type;
}

TypeOfCategorie TypeOfBilan2Categorie(TypeOfCategorie type) {
    return type > 2 ? 3 : type;
}

int16_t TypeOfCompte2LiquiditeOrder(VUVTypeOfCompte type) {
    static constexpr int16_t kOrder[] = {1, 3, 5, 6, 2, 4, 7};
    return type >= 1 && type <= 7 ? kOrder[type - 1] : 1;
}

int16_t TypeOfCompte2MenuItem(VUVTypeOfCompte type) {
    return TypeOfCompte2LiquiditeOrder(type);
}

VUVTypeOfCompte MenuItem2TypeOfCompte(int16_t item) {
    static constexpr VUVTypeOfCompte kTypes[] = {1, 5, 2, 6, 3, 4, 7};
    return item >= 1 && item <= 7 ? kTypes[item - 1] : 1;
}

// The colour modes of the operation and invoice colour menus, by menu item from 1.
static constexpr ColorMode kOperationColorItems[] = {0, 1, 2, 3, 7, 8, 4};
static constexpr ColorMode kFactureColorItems[] = {0, 1, 5, 6, 7, 8, 4};

// The menu item (from 1) of mode in items; fallback where the menu has none.
template <size_t N>
static int16_t ColorMenuItem(const ColorMode (&items)[N], ColorMode mode, int16_t fallback) {
    for (size_t i = 0; i < N; ++i)
        if (items[i] == mode) return int16_t(i + 1);
    return fallback;
}

int16_t VUVOperationColor2MenuItem(ColorMode mode) {
    return ColorMenuItem(kOperationColorItems, mode, 2);
}

ColorMode VUVMenuItem2OperationColor(int16_t item) {
    return item >= 1 && item <= 7 ? kOperationColorItems[item - 1] : 1;
}

int16_t VUVFactureColor2MenuItem(ColorMode mode) {
    return ColorMenuItem(kFactureColorItems, mode, 1);
}

ColorMode VUVMenuItem2FactureColor(int16_t item) {
    return item >= 1 && item <= 7 ? kFactureColorItems[item - 1] : 5;
}
