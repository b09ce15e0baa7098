#include "records/Identifiers.h"

#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPCoreHooks.h"
#include "records/VUVCompteTiersSets.h"

#include "core/CPAddressBook.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeAddressBook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

template <size_t N> void SetText(unsigned char (&field)[N], const char* text) {
    CPRecordSetText(field, N, text);
}

// Independent checks of the bank keys, so each case below is what it says it is.
// RIB key: 97 - ((89 bank + 15 branch + 3 account) mod 97), letters of the account
// number read as digits (A, J: 1; B, K, S: 2; ... I, R, Z: 9).
int RIBKey(const std::string& bank, const std::string& branch, const std::string& account) {
    auto mod97 = [](const std::string& digits) {
        int r = 0;
        for (char c : digits)
            r = (r * 10 + (c - '0')) % 97;
        return r;
    };
    std::string acct;
    for (char c : account) {
        if (c >= 'A' && c <= 'Z') {
            static const char* const groups[] = {"AJ",  "BKS", "CLT", "DMU", "ENV",
                                                 "FOW", "GPX", "HQY", "IRZ"};
            for (int g = 0; g < 9; ++g)
                if (std::string(groups[g]).find(c) != std::string::npos) acct += char('1' + g);
        } else {
            acct += c;
        }
    }
    return 97 - (89 * mod97(bank) + 15 * mod97(branch) + 3 * mod97(acct)) % 97;
}

// ISO 13616: the first four characters moved to the end, letters as 10 to 35, mod 97 is 1.
bool IBANValid(const std::string& iban) {
    std::string moved = iban.substr(4) + iban.substr(0, 4);
    int r = 0;
    for (char c : moved) {
        int v = c >= 'A' ? c - 'A' + 10 : c - '0';
        r = v >= 10 ? (r * 100 + v) % 97 : (r * 10 + v) % 97;
    }
    return r == 1;
}

TEST(UserTiersIdentifiersTest, RIBAndIBANAreLaidOutAsStored) {
    struct Case {
        const char *what, *prefix, *bank, *branch, *account, *key;
        bool keysValid;
        const char *rib, *iban;
    };
    const Case cases[] = {
        {"valid", "FR76", "30006", "00001", "12345678901", "89", true, "30006 00001 12345678901 89",
         "FR76 3000 6000 0112 3456 7890 189"},
        {"invalid key", "FR76", "30006", "00001", "12345678901", "88", false, "30006 00001 12345678901 88",
         "FR76 3000 6000 0112 3456 7890 188"},
        {"letters", "FR14", "20041", "01005", "0500013M026", "06", true, "20041 01005 0500013M026 06",
         "FR14 2004 1010 0505 0001 3M02 606"},
        {"wrong length", "FR76", "3000", "", "", "", false, "3000   ", "FR76 3000"},
        {"empty branch", "FR76", "30006", "", "12345678901", "89", false, "30006  12345678901 89",
         "FR76 3000 6123 4567 8901 89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserTiers t;
        SetText(t.banquePrefixIBAN, c.prefix);
        SetText(t.banqueEtablissement, c.bank);
        SetText(t.banqueGuichet, c.branch);
        SetText(t.banqueNoCompte, c.account);
        SetText(t.banqueCleRIB, c.key);
        std::string all = std::string(c.prefix) + c.bank + c.branch + c.account + c.key;
        bool fullLength = all.size() == 27;
        bool ribValid = fullLength && RIBKey(c.bank, c.branch, c.account) == std::stoi(c.key);
        EXPECT_EQ(ribValid && IBANValid(all), c.keysValid);

        Str255 out;
        EXPECT_EQ(Text(UserTiersIdentifiers::GetRIB(t, out)), c.rib);
        EXPECT_EQ(Text(UserTiersIdentifiers::GetIBAN(t, out)), c.iban);
    }
}

TEST(UserTiersIdentifiersTest, SirenAndSiret) {
    UserTiers t;
    SetText(t.siren, "732829320");
    SetText(t.etablissement, "00074");
    Str255 out;
    EXPECT_EQ(Text(UserTiersIdentifiers::GetSIREN(t, out)), "732829320");
    EXPECT_EQ(Text(UserTiersIdentifiers::GetSIRET(t, out)), "732829320 00074");
    // A damaged length byte reads no further than the field.
    t.siren[0] = 250;
    EXPECT_EQ(Text(UserTiersIdentifiers::GetSIREN(t, out)), "732829320");
}

// A group file with its fork open for writing, and its set of external ids.
struct GroupFile {
    GroupFile(const TempFolder& dir, bool create) : stream(dir.Spec("Groupe")) {
        if (create) stream.Create(CPFourCC("VuvP"), CPFourCC("SOC3"), false);
        store.SetResRefnum(stream.OpenResources(kCPReadWriteAccess));
    }
    CMacFileStream stream;
    MacResourceStorage store;
    VUVExternIDResourceSet ids{store};
};

std::string NameOf(VUVExternIDResourceSet& set, short id) {
    Str255 name = {};
    return Text(set.GetResourceName(id, name));
}

TEST(UserTiersExternIDsTest, SetGetAndRemoveOnTheGroupFile) {
    TempFolder dir;
    UserTiers t;
    SetText(t.facturation.societe, "Durand SA");
    SetText(t.facturation.nom, "Durand");
    Str255 text, out;
    {
        GroupFile file(dir, true);
        VUVExternIDResourceSet& set = file.ids;

        SetText(text, "");
        EXPECT_FALSE(UserTiersExternIDs::SetCompanyExternID(t, set, text));
        EXPECT_EQ(set.GetResourcesCount(), 0);
        EXPECT_EQ(t.companyExternID, 0);
        EXPECT_FALSE(UserTiersExternIDs::GetCompanyExternID(t, set, out));

        SetText(text, "c-42");
        EXPECT_TRUE(UserTiersExternIDs::SetCompanyExternID(t, set, text));
        ASSERT_NE(t.companyExternID, 0);
        EXPECT_EQ(NameOf(set, t.companyExternID), "Durand SA");
        SetText(text, "p-7");
        EXPECT_TRUE(UserTiersExternIDs::SetPersonExternID(t, set, text));
        ASSERT_NE(t.personExternID, 0);
        EXPECT_NE(t.personExternID, t.companyExternID);
        EXPECT_EQ(NameOf(set, t.personExternID), "Durand");

        const CPResID company = t.companyExternID;
        SetText(text, "c-43");
        EXPECT_TRUE(UserTiersExternIDs::SetCompanyExternID(t, set, text));
        EXPECT_EQ(t.companyExternID, company);
        EXPECT_EQ(set.GetResourcesCount(), 2);
    }
    {
        // What was set is in the file: the ids read back after reopening it.
        GroupFile file(dir, false);
        VUVExternIDResourceSet& set = file.ids;
        ASSERT_TRUE(UserTiersExternIDs::GetCompanyExternID(t, set, out));
        EXPECT_EQ(Text(out), "c-43");
        ASSERT_TRUE(UserTiersExternIDs::GetPersonExternID(t, set, out));
        EXPECT_EQ(Text(out), "p-7");

        const CPResID company = t.companyExternID;
        SetText(text, "");
        EXPECT_TRUE(UserTiersExternIDs::SetCompanyExternID(t, set, text));
        EXPECT_FALSE(set.ResourceExists(company));
        EXPECT_EQ(t.companyExternID, 0); // cleared with its record
        EXPECT_FALSE(UserTiersExternIDs::GetCompanyExternID(t, set, out));
        ASSERT_TRUE(UserTiersExternIDs::GetPersonExternID(t, set, out));
        EXPECT_EQ(Text(out), "p-7");

        // A second third party of the same name gets a record of its own.
        UserTiers homonym;
        SetText(homonym.facturation.nom, "Durand");
        SetText(text, "p-8");
        EXPECT_TRUE(UserTiersExternIDs::SetPersonExternID(homonym, set, text));
        EXPECT_NE(homonym.personExternID, t.personExternID);
        EXPECT_NE(NameOf(set, homonym.personExternID), "Durand");
        ASSERT_TRUE(UserTiersExternIDs::GetPersonExternID(t, set, out));
        EXPECT_EQ(Text(out), "p-7");

        // An id whose record is gone counts as none.
        t.personExternID = 99;
        EXPECT_FALSE(UserTiersExternIDs::GetPersonExternID(t, set, out));
    }
}

VUVExternLink SOAPLink(VUVExternLinkType type, const char* clearPassword) {
    VUVExternLink link;
    link.type = type;
    SetText(link.param1, "carnet.example");
    SetText(link.param2, "Annuaire");
    SetText(link.param3, "marie");
    SetText(link.param4, "p4");
    link.crypt = kCPCryptV1;
    Str255 plain;
    SetText(plain, clearPassword);
    CPCryptString(plain, link.crypt, link.password);
    return link;
}

TEST(VUVExternLinkBooksTest, BookOfEachKind) {
    CPAddressBook* book = nullptr;
    VUVExternLink link = SOAPLink(2, "secret");
    CPAddressBookBackEnds* installed = gCoreHooks.addressBookBackEnds;
    gCoreHooks.addressBookBackEnds = nullptr;
    EXPECT_FALSE(VUVExternLinkBooks::GetAddressBook(link, book)) << "no back ends installed";
    gCoreHooks.addressBookBackEnds = installed;

    FakeAddressBookBackEnds backEnds;
    struct Case {
        VUVExternLinkType type;
        const char* backEnd; // null: no book
        const char* serviceName;
    };
    const Case cases[] = {{0, nullptr, ""},        {1, "apple", ""},     {2, "soap", "RO_VovUdarivor"},
                          {3, "soap", "Annuaire"}, {4, "entourage", ""}, {5, nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        link.type = c.type;
        backEnds.log->made.clear();
        book = nullptr;
        bool made = VUVExternLinkBooks::GetAddressBook(link, book);
        EXPECT_EQ(made, c.backEnd != nullptr);
        EXPECT_EQ(made, book != nullptr);
        delete book;
        if (!c.backEnd) {
            EXPECT_TRUE(backEnds.log->made.empty());
            continue;
        }
        ASSERT_EQ(backEnds.log->made.size(), 1u);
        const auto& m = backEnds.log->made[0];
        EXPECT_EQ(m.backEnd, c.backEnd);
        if (m.backEnd == "soap") {
            EXPECT_EQ(m.serviceAddress, "https://carnet.example/4DSOAP/");
            EXPECT_EQ(m.descriptionAddress, "https://carnet.example/4DWSDL/");
            EXPECT_EQ(m.serviceName, c.serviceName);
            EXPECT_EQ(m.user, "marie");
            EXPECT_EQ(m.password, "p4");
        }
    }
}

TEST(VUVExternLinkBooksTest, UserAndPasswordOfSOAPLinksOnly) {
    for (VUVExternLinkType type : {1, 2, 3, 4}) {
        SCOPED_TRACE(int(type));
        VUVExternLink link = SOAPLink(type, "secret");
        Str255 user, password;
        SetText(user, "untouched");
        SetText(password, "untouched");
        bool has = VUVExternLinkBooks::GetUserAndPassword(link, user, password);
        EXPECT_EQ(has, type == 2 || type == 3);
        // The same user field the book is made with; param2 is a kind 3 link's service.
        EXPECT_EQ(Text(user), has ? "marie" : "untouched");
        EXPECT_EQ(Text(password), has ? "secret" : "untouched");
    }
}

TEST(VUVExternLinkBooksTest, OpenAddressBook) {
    FakeAddressBookBackEnds backEnds;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    Str255 name;
    SetText(name, "Clients");

    struct Case {
        VUVExternLinkType type;
        bool available, opens;
        bool result;
        int16_t alertIndex; // 0: no alert
        const char* alert;
    };
    const Case cases[] = {
        {3, true, true, true, 0, ""},
        {1, true, true, true, 0, ""},
        {3, false, true, false, 3, "Le répertoire « Clients » n'est pas disponible."},
        {3, true, false, false, 4, "Le répertoire « Clients » n'a pas pu être ouvert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.alertIndex);
        ui.requests.clear();
        *backEnds.log = {};
        backEnds.available = c.available;
        backEnds.opens = c.opens;
        VUVExternLink link = SOAPLink(c.type, "secret");
        CPAddressBook* book = nullptr;
        EXPECT_EQ(VUVExternLinkBooks::OpenAddressBook(link, name, book), c.result);
        EXPECT_EQ(book != nullptr, c.result);
        EXPECT_EQ(backEnds.log->deleted, c.result ? 0 : 1);
        delete book;

        if (c.available) {
            ASSERT_EQ(backEnds.log->opens.size(), 1u);
            auto [user, password] = backEnds.log->opens[0];
            EXPECT_EQ(user, c.type == 3 ? "marie" : "");
            EXPECT_EQ(password, c.type == 3 ? "secret" : "");
        } else {
            EXPECT_TRUE(backEnds.log->opens.empty());
        }
        auto warnings = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(warnings.size(), c.alertIndex ? 1u : 0u);
        if (c.alertIndex) {
            const std::string& shown = warnings[0].message.text; // Mac Roman
            std::string expected;
            ASSERT_TRUE(PlatformUTF8ToMacRoman(c.alert, expected));
            EXPECT_EQ(shown.substr(0, expected.size()), expected);
            EXPECT_EQ(shown.find("secret"), std::string::npos);
        }
    }

    VUVExternLink none = SOAPLink(7, "secret");
    CPAddressBook* book = nullptr;
    EXPECT_FALSE(VUVExternLinkBooks::OpenAddressBook(none, name, book));
    EXPECT_EQ(book, nullptr);
}

TEST(IdentifiersTest, ExportSettingsCheck) {
    PlatformSetTestClock(CPGetDate(15, 6, 2026));
    VUVExportComptableInfos infos(true);
    infos.exportSelection = 1;
    SetText(infos.compteClient.numero, "411DUR");
    SetText(infos.compteClient.intitule, "Mes clients");
    SetText(infos.compteTvaRecuperee.intitule, "Autre");
    ExportComptableDefaults::Check(infos);
    EXPECT_EQ(infos.exportSelection, 0);
    EXPECT_EQ(CPDate(infos.exportFrom), CPGetDate(1, 1, 2025));
    EXPECT_EQ(CPDate(infos.exportUpto), CPGetDate(31, 12, 2025));
    EXPECT_EQ(Text(infos.compteClient.numero), "411DUR");
    EXPECT_EQ(Text(infos.compteClient.intitule), "Clients");
    std::string collected;
    PlatformUTF8ToMacRoman("TVA collectée", collected);
    EXPECT_EQ(Text(infos.compteTvaRecuperee.intitule), collected);

    // A period with only its end set is kept as it is.
    infos.exportFrom = 0;
    infos.exportUpto = CPGetDate(30, 9, 2024);
    ExportComptableDefaults::Check(infos);
    EXPECT_EQ(CPDate(infos.exportFrom), 0u);
    EXPECT_EQ(CPDate(infos.exportUpto), CPGetDate(30, 9, 2024));
    PlatformSetTestClock(std::nullopt);
}

TEST(IdentifiersTest, DefaultTypeOfMode) {
    struct Case {
        TypeOfMode type;
        CPResID chequier, virement;
        bool debitEnabled;
        uint8_t debitType;
        bool creditEnabled;
        bool chosen;
        TypeOfMode result;
    };
    const Case cases[] = {
        {3, 1, 0, false, 0, false, false, 3}, // already set
        {0, 1, 2, false, 0, false, true, 1},  // cheque book wins over the transfer target
        {0, 0, 2, true, 2, true, true, 4},    //
        {0, 0, 0, true, 2, true, true, 2},    //
        {0, 0, 0, true, 1, true, true, 5},    // debit rule of another kind: the credit rule
        {0, 0, 0, false, 2, true, true, 5},   //
        {0, 0, 0, true, 1, false, false, 0},  // nothing to go by
    };
    for (const Case& c : cases) {
        Mode m;
        m.type = c.type;
        m.chequierID = c.chequier;
        m.virementID = c.virement;
        m.debitModeType.Enabled = c.debitEnabled;
        m.debitModeType.ModeType = c.debitType;
        m.creditModeType.Enabled = c.creditEnabled;
        EXPECT_EQ(ModeDefaults::SetDefaultTypeOfMode(m), c.chosen);
        EXPECT_EQ(m.type, c.result);
    }
}

TEST(IdentifiersTest, OperationFields) {
    Operation op;
    op.date = 5000;
    op.datePointe = 0;
    EXPECT_EQ(OperationFields::GetDatePointe(op), 5000u);
    op.datePointe = 7000;
    EXPECT_EQ(OperationFields::GetDatePointe(op), 7000u);
    op.montant = 0;
    EXPECT_EQ(OperationFields::GetMontantType(op), kMontantCredit);
    op.montant = -0.01;
    EXPECT_EQ(OperationFields::GetMontantType(op), kMontantDebit);
    SousOperation split;
    split.montant = 0;
    EXPECT_EQ(OperationFields::GetMontantType(split), kMontantCredit);
}

TEST(IdentifiersTest, TypeMappings) {
    for (int t = 0; t <= 5; ++t) {
        EXPECT_EQ(TypeOfCategorie2Bilan(TypeOfCategorie(t)), t > 2 ? 3 : t);
        EXPECT_EQ(TypeOfBilan2Categorie(TypeOfCategorie(t)), t > 2 ? 3 : t);
    }
    const int16_t accountItems[] = {1, 1, 3, 5, 6, 2, 4, 7, 1}; // types 0 to 8
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(TypeOfCompte2MenuItem(VUVTypeOfCompte(t)), accountItems[t]) << t;
        EXPECT_EQ(TypeOfCompte2LiquiditeOrder(VUVTypeOfCompte(t)), accountItems[t]) << t;
        if (t >= 1 && t <= 7) {
            EXPECT_EQ(MenuItem2TypeOfCompte(accountItems[t]), t);
        }
    }
    EXPECT_EQ(MenuItem2TypeOfCompte(0), 1);
    EXPECT_EQ(MenuItem2TypeOfCompte(8), 1);

    const int16_t opItems[] = {1, 2, 3, 4, 7, 2, 2, 5, 6, 2}; // colour modes 0 to 9
    for (int m = 0; m <= 9; ++m) {
        EXPECT_EQ(VUVOperationColor2MenuItem(ColorMode(m)), opItems[m]) << m;
        if (m <= 4 || m == 7 || m == 8) {
            EXPECT_EQ(VUVMenuItem2OperationColor(opItems[m]), m);
        }
    }
    EXPECT_EQ(VUVMenuItem2OperationColor(0), 1);
    EXPECT_EQ(VUVMenuItem2OperationColor(8), 1);

    const int16_t invoiceItems[] = {1, 2, 1, 1, 7, 3, 4, 5, 6, 1}; // colour modes 0 to 9
    for (int m = 0; m <= 9; ++m) {
        EXPECT_EQ(VUVFactureColor2MenuItem(ColorMode(m)), invoiceItems[m]) << m;
        if (m == 1 || (m >= 4 && m <= 8)) {
            EXPECT_EQ(VUVMenuItem2FactureColor(invoiceItems[m]), m);
        }
    }
    EXPECT_EQ(VUVMenuItem2FactureColor(1), 0);
    EXPECT_EQ(VUVMenuItem2FactureColor(0), 5);
    EXPECT_EQ(VUVMenuItem2FactureColor(8), 5);
}

} // namespace
