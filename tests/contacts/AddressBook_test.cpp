#include "contacts/MacAppleAddressBook.h"
#include "core/CPAddressBook.h"
#include "core/CPString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    operator const unsigned char*() const { return text; }
    Str255 text = {};
};

// The base class's setters over plain lists, as a back end without its own would be.
class ListEntry : public CPAddressBookEntry {
public:
    using CPAddressBookEntry::CPAddressBookEntry;
    struct Item {
        uint32_t type;
        std::string label, value;
    };
    std::vector<Item> phones, mails;

    int32_t GetNbOfPhoneNumbers() override { return int32_t(phones.size()); }
    bool GetNthPhoneNumber(int32_t i, uint32_t& t, unsigned char* l, unsigned char* v) override {
        return Get(phones, i, t, l, v);
    }
    bool SetNthPhoneNumber(int32_t i, uint32_t t, const unsigned char* l, const unsigned char* v) override {
        phones[size_t(i) - 1] = {t, Text(l), Text(v)};
        return true;
    }
    bool AddPhoneNumber(uint32_t t, const unsigned char* l, const unsigned char* v) override {
        phones.push_back({t, Text(l), Text(v)});
        return true;
    }
    int32_t GetNbOfMailAddresses() override { return int32_t(mails.size()); }
    bool GetNthMailAddress(int32_t i, uint32_t& t, unsigned char* l, unsigned char* v) override {
        return Get(mails, i, t, l, v);
    }
    bool SetNthMailAddress(int32_t i, uint32_t t, const unsigned char* l, const unsigned char* v) override {
        mails[size_t(i) - 1] = {t, Text(l), Text(v)};
        return true;
    }
    bool AddMailAddress(uint32_t t, const unsigned char* l, const unsigned char* v) override {
        mails.push_back({t, Text(l), Text(v)});
        return true;
    }

private:
    static bool Get(const std::vector<Item>& items, int32_t i, uint32_t& t, unsigned char* l, unsigned char* v) {
        const Item& item = items.at(size_t(i) - 1);
        t = item.type;
        CPStrCopy(P(item.label), l);
        CPStrCopy(P(item.value), v);
        return true;
    }
};

class NoBook : public CPAddressBook {
public:
    uint32_t GetType() override { return 0; }
    uint32_t GetKind() override { return 0; }
    bool IsAvailable() override { return false; }
};

} // namespace

TEST(AddressBookInterface, CodesAreCharactersInMemoryOrder) {
    EXPECT_EQ(kCPABWork, 0x6B726F77u);
    EXPECT_EQ(kCPABPersonsAndCompanies, 0x6F632670u);
    EXPECT_EQ(kCPABAll, 0x206C6C61u);
    EXPECT_EQ(kCPABZipProperty, 0x2070697Au);
    EXPECT_EQ(kCPABSOAPBook, 0x534F4150u);
}

TEST(AddressBookInterface, BaseSettersReplaceTheFirstMatchOrAdd) {
    NoBook book;
    ListEntry entry(book);
    entry.phones = {{kCPABHome, "Maison", "01"}, {kCPABWork, "A", "02"}, {kCPABWork, "B", "03"}};
    EXPECT_TRUE(entry.SetPhoneNumber(kCPABWork, P("09")));
    EXPECT_EQ(entry.phones[1].value, "09");
    EXPECT_EQ(entry.phones[1].label, "A");
    EXPECT_EQ(entry.phones[2].value, "03");

    EXPECT_TRUE(entry.SetPhoneNumber(kCPABMobile, P("06")));
    ASSERT_EQ(entry.phones.size(), 4u);
    EXPECT_EQ(entry.phones[3].label, "Portable");
    entry.phones.clear();
    EXPECT_TRUE(entry.SetPhoneNumber(kCPABWork, P("07")));
    EXPECT_EQ(entry.phones[0].label, "T\x8El travail");

    // By type and label: the label is compared without case or accents.
    entry.mails = {{kCPABHome, "Autre", "x@y"}, {kCPABHome, "\x83T\x83", "old@y"}};
    EXPECT_TRUE(entry.SetMailAddress(kCPABHome, P("ete"), P("new@y")));
    EXPECT_EQ(entry.mails[1].value, "new@y");
    EXPECT_EQ(entry.mails[1].label, "ete");
    EXPECT_TRUE(entry.SetMailAddress(kCPABHome, P("Bureau"), P("b@y")));
    EXPECT_EQ(entry.mails.size(), 3u);
    EXPECT_EQ(entry.mails[2].label, "Bureau");
}

TEST(AddressBookInterface, LabelsAndDefaultIdentifiers) {
    NoBook book;
    ListEntry entry(book);
    struct Case {
        uint32_t type;
        const char* phone;
        const char* mail;
    };
    const Case cases[] = {
        {kCPABWork, "T\x8El travail", "Email travail"}, {kCPABHome, "T\x8El personel", "Email personnel"},
        {kCPABMobile, "Portable", ""},                   {kCPABWorkFax, "Fax travail", ""},
        {kCPABHomeFax, "Fax personel", ""},              {kCPABOtherPhone, "", ""},
    };
    for (const Case& c : cases) {
        Str255 label;
        EXPECT_EQ(Text(entry.PhoneNumberTypeToLabel(c.type, label)), c.phone);
        EXPECT_EQ(Text(entry.MailAddressTypeToLabel(c.type, label)), c.mail);
    }
    int32_t ref = 0;
    EXPECT_TRUE(book.GetEntryRef(P("-42"), ref));
    EXPECT_EQ(ref, -42);
    EXPECT_TRUE(book.GetEntryRef(P("abc"), ref));
    Str255 id;
    EXPECT_EQ(Text(entry.GetID(id)), "0");
}

// ---------------------------------------------------------------------------
// The system book on a folder of vCard files

namespace {

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("kambrio-abook-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string Read(const std::string& id) const {
        std::ifstream in(path / (id + ".vcf"), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path path;
};

std::string Property(CPAddressBookEntry& entry, uint32_t code) {
    Str255 value;
    return entry.GetProperty(code, value) ? Text(value) : "<none>";
}

std::string Property(CPAddressBookAddress& address, uint32_t code) {
    Str255 value;
    return address.GetProperty(code, value) ? Text(value) : "<none>";
}

std::string ID(CPAddressBookEntry& entry) {
    Str255 id;
    return Text(entry.GetID(id));
}

// Adds a contact the way the third-party code does; its identifier.
std::string AddContact(CPAddressBook& book, uint32_t kind, const char* last, const char* first, const char* company,
                       const char* city) {
    CPAddressBookEntry* made = nullptr;
    EXPECT_TRUE(book.AddEntry(kind, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    entry->SetKind(kind);
    if (*last) {
        EXPECT_TRUE(entry->SetProperty(kCPABLastNameProperty, P(last)));
    }
    if (*first) {
        EXPECT_TRUE(entry->SetProperty(kCPABFirstNameProperty, P(first)));
    }
    if (*company) {
        EXPECT_TRUE(entry->SetProperty(kCPABCompanyProperty, P(company)));
    }
    EXPECT_TRUE(entry->SetProperty(kCPABSirenProperty, P("123456789")));
    EXPECT_TRUE(entry->SetPhoneNumber(kCPABWork, P("01 02 03 04 05")));
    EXPECT_TRUE(entry->SetPhoneNumber(kCPABWorkFax, P("01 02 03 04 06")));
    EXPECT_TRUE(entry->SetMailAddress(kCPABWork, P("contact@example.fr")));
    EXPECT_TRUE(entry->Flush());
    const std::string id = ID(*entry);
    CPAddressBookAddress* address = nullptr;
    EXPECT_TRUE(entry->AddAddress(kind == kCPABCompany ? kCPABOffice : kCPABWork, address));
    std::unique_ptr<CPAddressBookAddress> owned(address);
    address->SetProperty(kCPABStreetProperty, P("12 rue des Lilas"));
    address->SetProperty(kCPABStreet2Property, P("B\x89timent C"));
    address->SetProperty(kCPABCityProperty, P(city));
    address->SetProperty(kCPABZipProperty, P("69001"));
    EXPECT_TRUE(address->Flush());
    return id;
}

} // namespace

TEST(SystemAddressBook, OperationsOnTheCardFolder) {
    Folder folder;
    MacAppleAddressBook book(folder.path.string());
    ASSERT_TRUE(book.IsAvailable());
    ASSERT_TRUE(book.Open(P(""), P("")));
    EXPECT_EQ(book.GetType(), kCPABSystemBook);
    EXPECT_EQ(book.GetKind(), kCPABPersonOrCompany);

    // The empty book.
    EXPECT_EQ(book.GetNbOfEntries(kCPABAll), 0);
    int32_t ref = -1;
    EXPECT_FALSE(book.GetNthEntry(kCPABAll, 1, ref, nullptr));
    CPAddressBookSelection* found = nullptr;
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABLastNameProperty, kCPABEqual, P("x"), found, 50));
    EXPECT_EQ(std::unique_ptr<CPAddressBookSelection>(found)->GetNbOfEntries(), 0);

    const std::string company = AddContact(book, kCPABCompany, "", "", "Lilas SARL", "Lyon");
    const std::string person = AddContact(book, kCPABPerson, "Dupont", "Jos\x8E", "Lilas SARL", "Villeurbanne");
    EXPECT_EQ(book.GetNbOfEntries(kCPABAll), 2);

    int32_t companyRef = 0, personRef = 0, missing = -1;
    ASSERT_TRUE(book.GetEntryRef(P(company), companyRef));
    ASSERT_TRUE(book.GetEntryRef(P(person), personRef));
    EXPECT_TRUE(book.GetEntryRef(P("no such card"), missing));
    EXPECT_EQ(missing, 0);
    CPAddressBookEntry* none = nullptr;
    ASSERT_TRUE(book.GetEntry(missing, none));
    std::unique_ptr<CPAddressBookEntry> noneOwned(none);
    EXPECT_EQ(Property(*none, kCPABLastNameProperty), "<none>");
    EXPECT_FALSE(none->Flush());

    struct Search {
        const char* name;
        uint32_t property, op;
        const char* value;
        std::vector<std::string> ids;
    };
    const Search searches[] = {
        {"last name, case and accents ignored", kCPABLastNameProperty, kCPABEqual, "DUPONT", {person}},
        {"first name begins", kCPABFirstNameProperty, kCPABBeginsWith, "jose", {person}},
        {"company", kCPABCompanyProperty, kCPABBeginsWith, "lilas", {company, person}},
        {"town of an address", kCPABCityProperty, kCPABEqual, "Lyon", {company}},
        {"postcode", kCPABZipProperty, kCPABBeginsWith, "69", {company, person}},
        {"not found", kCPABLastNameProperty, kCPABEqual, "Durand", {}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.name);
        CPAddressBookSelection* made = nullptr;
        ASSERT_TRUE(book.FindEntries(kCPABAll, s.property, s.op, P(s.value), made, 50));
        std::unique_ptr<CPAddressBookSelection> selection(made);
        std::vector<std::string> ids;
        for (int32_t i = 1; i <= selection->GetNbOfEntries(); ++i) {
            CPAddressBookEntry* e = nullptr;
            ASSERT_TRUE(selection->GetNthEntry(i, ref, &e));
            ids.push_back(ID(*std::unique_ptr<CPAddressBookEntry>(e)));
        }
        EXPECT_EQ(ids, s.ids);
    }
    CPAddressBookSelection* refused = nullptr;
    EXPECT_FALSE(book.FindEntries(kCPABAll, kCPABWebProperty, kCPABEqual, P("x"), refused, 0));
    EXPECT_FALSE(book.FindEntries(kCPABAll, kCPABLastNameProperty, kCPABContains, P("x"), refused, 0));

    // A person linked to its company.
    EXPECT_FALSE(book.EntriesLinked(companyRef, personRef));
    ASSERT_TRUE(book.LinkEntries(companyRef, personRef));
    EXPECT_TRUE(book.EntriesLinked(personRef, companyRef));
    CPAddressBookSelection* linked = nullptr;
    ASSERT_TRUE(book.GetLinkedEntries(companyRef, linked));
    std::unique_ptr<CPAddressBookSelection> linkedOwned(linked);
    ASSERT_EQ(linked->GetNbOfEntries(), 1);
    EXPECT_TRUE(linked->GetNthEntry(1, ref, nullptr));
    EXPECT_EQ(ref, personRef);

    // Reading back: kind, properties, typed phones and addresses.
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.GetEntry(companyRef, made));
    std::unique_ptr<CPAddressBookEntry> co(made);
    EXPECT_EQ(co->GetKind(), kCPABCompany);
    EXPECT_EQ(Property(*co, kCPABCompanyProperty), "Lilas SARL");
    EXPECT_EQ(Property(*co, kCPABSirenProperty), "<none>"); // written, not read back
    ASSERT_EQ(co->GetNbOfPhoneNumbers(), 2);
    uint32_t type = 0;
    Str255 label, number;
    ASSERT_TRUE(co->GetNthPhoneNumber(2, type, label, number));
    EXPECT_EQ(type, kCPABWorkFax);
    EXPECT_EQ(Text(label), "Fax travail");
    EXPECT_EQ(Text(number), "01 02 03 04 06");
    CPAddressBookAddress* address = nullptr;
    EXPECT_FALSE(co->GetAddressByType(kCPABWork, address)); // a company's work address is its office
    ASSERT_TRUE(co->GetAddressByType(kCPABOffice, address));
    std::unique_ptr<CPAddressBookAddress> office(address);
    EXPECT_EQ(Property(*office, kCPABStreetProperty), "12 rue des Lilas");
    EXPECT_EQ(Property(*office, kCPABStreet2Property), "B\x89timent C");
    EXPECT_EQ(Property(*office, kCPABStreet3Property), "");
    EXPECT_EQ(Property(*office, kCPABCountryProperty), "<none>");

    // A second address, found by type and by its label.
    ASSERT_TRUE(book.GetEntry(personRef, made));
    std::unique_ptr<CPAddressBookEntry> pe(made);
    EXPECT_EQ(pe->GetKind(), kCPABPerson);
    ASSERT_TRUE(pe->AddAddress(kCPABHome, address));
    std::unique_ptr<CPAddressBookAddress> home(address);
    home->SetProperty(kCPABCityProperty, P("Annecy"));
    ASSERT_TRUE(home->Flush());
    ASSERT_TRUE(home->Flush()); // a second Flush replaces, it does not add
    EXPECT_EQ(pe->GetNbOfAddresses(), 2);
    ASSERT_TRUE(pe->GetAddressByType(kCPABHome, address));
    EXPECT_EQ(Property(*std::unique_ptr<CPAddressBookAddress>(address), kCPABCityProperty), "Annecy");
    ASSERT_TRUE(pe->GetAddressByName(P("HOME"), address));
    EXPECT_EQ(Property(*std::unique_ptr<CPAddressBookAddress>(address), kCPABCityProperty), "Annecy");
    ASSERT_TRUE(pe->GetAddressByType(kCPABWork, address));
    EXPECT_EQ(Property(*std::unique_ptr<CPAddressBookAddress>(address), kCPABCityProperty), "Villeurbanne");

    // What the cards hold on disk, read again by a new book.
    book.Close();
    MacAppleAddressBook again(folder.path.string());
    ASSERT_TRUE(again.Open(P(""), P("")));
    EXPECT_EQ(again.GetNbOfEntries(kCPABAll), 2);
    const std::string card = folder.Read(person);
    EXPECT_NE(card.find("X-SIREN:123456789"), std::string::npos);
    EXPECT_NE(card.find("FN:Jos\xC3\xA9 Dupont"), std::string::npos);
    EXPECT_NE(card.find("RELATED:urn:uuid:" + company), std::string::npos);
    int32_t gone = 0;
    again.GetEntryRef(P(person), gone);
    EXPECT_TRUE(again.RemoveEntry(gone));
    EXPECT_EQ(again.GetNbOfEntries(kCPABAll), 1);
    EXPECT_FALSE(fs::exists(folder.path / (person + ".vcf")));
}

TEST(SystemAddressBook, EntryListsStreetLinesAndNotes) {
    Folder folder;
    {
        std::ofstream(folder.path / "c.vcf", std::ios::binary)
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c\r\nFN:C\r\nN:C;;;;\r\nNOTE:x\r\n"
               "ADR;TYPE=home:;;L1\\nL2\\nL3\\nL4;Paris;;;\r\nADR;TYPE=work:;;Seul;;;;\r\n"
               "TEL;TYPE=pager:0800\r\nTEL;TYPE=work:01\r\nX-OTHER:kept\r\nEND:VCARD\r\n";
    }
    MacAppleAddressBook book(folder.path.string());
    ASSERT_TRUE(book.Open(P(""), P("")));
    int32_t ref = 0;
    book.GetEntryRef(P("c"), ref);
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.GetEntry(ref, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    const std::string before = folder.Read("c");
    ASSERT_TRUE(entry->Flush()); // nothing changed: the file is not written
    EXPECT_EQ(folder.Read("c"), before);
    entry->SetKind(kCPABCompany); // written at once, Flush or not
    EXPECT_NE(folder.Read("c").find("KIND:org"), std::string::npos);
    EXPECT_EQ(entry->GetKind(), kCPABCompany);

    uint32_t type = 1;
    Str255 label, number;
    ASSERT_TRUE(entry->GetNthPhoneNumber(1, type, label, number));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(Text(label), "pager");
    EXPECT_TRUE(entry->AddPhoneNumber(kCPABMobile, P(""), P("")));
    EXPECT_EQ(entry->GetNbOfPhoneNumbers(), 2);
    EXPECT_FALSE(entry->AddPhoneNumber(kCPABOtherPhone, P(""), P("07")));
    EXPECT_TRUE(entry->SetNthPhoneNumber(2, kCPABWork, P(""), P("")));
    ASSERT_TRUE(entry->GetNthPhoneNumber(2, type, label, number));
    EXPECT_EQ(Text(number), "");

    // Street lines: the third of four, the second replaced keeping the rest; one line
    // given a second; an empty second line leaves the first alone.
    CPAddressBookAddress* a = nullptr;
    ASSERT_TRUE(entry->GetNthAddress(1, a));
    std::unique_ptr<CPAddressBookAddress> home(a);
    EXPECT_EQ(Property(*home, kCPABStreet3Property), "L3");
    home->SetProperty(kCPABStreet2Property, P("Deux"));
    EXPECT_EQ(Property(*home, kCPABStreetProperty), "L1");
    EXPECT_EQ(Property(*home, kCPABStreet2Property), "Deux");
    EXPECT_EQ(Property(*home, kCPABStreet3Property), "L3");
    ASSERT_TRUE(entry->GetNthAddress(2, a));
    std::unique_ptr<CPAddressBookAddress> work(a);
    work->SetProperty(kCPABStreet2Property, P("B"));
    EXPECT_EQ(Property(*work, kCPABStreet2Property), "B");
    work->SetProperty(kCPABStreet2Property, P(""));
    EXPECT_EQ(Property(*work, kCPABStreetProperty), "Seul");
    EXPECT_EQ(Property(*work, kCPABStreet2Property), "");

    // An address removed from the entry since it was read cannot be flushed.
    EXPECT_TRUE(entry->RemoveAddress(2));
    EXPECT_FALSE(work->Flush());

    // Notes: a one-character note is replaced; a longer one keeps the old text after a line feed.
    EXPECT_TRUE(entry->AddComment(P("Facture 12"), true));
    EXPECT_TRUE(entry->AddComment(P("Devis 3"), true));
    ASSERT_TRUE(entry->Flush());
    book.Close();
    ASSERT_TRUE(book.Open(P(""), P("")));
    book.GetEntryRef(P("c"), ref);
    const PlatformVCard& card = *book.Folder()->Card(ref);
    EXPECT_EQ(card.Text("NOTE"), "Devis 3\nFacture 12");
    EXPECT_EQ(card.Text("X-OTHER"), "kept");
    int adrs = 0;
    for (const auto& p : card.properties) adrs += p.name == "ADR";
    EXPECT_EQ(adrs, 1);
}

// Cards for another program to read (tests/contacts/vcard_vobject_check.py): a company
// and a person linked to it, in the folder KAMBRIO_VCARD_OUT names.
TEST(SystemAddressBook, WritesCardsForOtherReaders) {
    Folder temp;
    const char* out = std::getenv("KAMBRIO_VCARD_OUT");
    MacAppleAddressBook book(out ? std::string(out) : temp.path.string());
    ASSERT_TRUE(book.Open(P(""), P("")));
    const std::string company = AddContact(book, kCPABCompany, "", "", "Lilas SARL", "Lyon");
    const std::string person = AddContact(book, kCPABPerson, "Dupont", "Jos\x8E", "Lilas SARL", "Villeurbanne");
    int32_t companyRef = 0, personRef = 0;
    book.GetEntryRef(P(company), companyRef);
    book.GetEntryRef(P(person), personRef);
    ASSERT_TRUE(book.LinkEntries(companyRef, personRef));
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.GetEntry(personRef, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    EXPECT_TRUE(entry->SetMailAddress(kCPABHome, P("jose@maison.fr")));
    EXPECT_TRUE(entry->SetPhoneNumber(kCPABMobile, P("06 00 00 00 01")));
    EXPECT_TRUE(entry->SetComment(P("Client depuis 2020; fid\x8Fle, \"ponctuel\"")));
    EXPECT_TRUE(entry->Flush());
}

// Cards another program wrote (KAMBRIO_VCARD_IN): each one's last name is changed and a
// work phone added; everything else must stay as it was.
TEST(SystemAddressBook, ChangesCardsOfOtherWriters) {
    const char* in = std::getenv("KAMBRIO_VCARD_IN");
    if (!in) GTEST_SKIP() << "run by vcard_vobject_check.py";
    MacAppleAddressBook book(in);
    ASSERT_TRUE(book.Open(P(""), P("")));
    ASSERT_GT(book.GetNbOfEntries(kCPABAll), 0);
    for (int32_t i = 1; i <= book.GetNbOfEntries(kCPABAll); ++i) {
        int32_t ref = 0;
        CPAddressBookEntry* made = nullptr;
        ASSERT_TRUE(book.GetNthEntry(kCPABAll, i, ref, &made));
        std::unique_ptr<CPAddressBookEntry> entry(made);
        EXPECT_TRUE(entry->SetProperty(kCPABLastNameProperty, P("Chang\x8E")));
        EXPECT_TRUE(entry->SetPhoneNumber(kCPABWork, P("04 72 00 00 00")));
        EXPECT_TRUE(entry->Flush());
    }
}

// Every change is written, or Flush says it was not: a card that cannot be written
// keeps its changes (the SIREN among them) for the next Flush.
TEST(SystemAddressBook, AFlushThatCannotWriteFailsAndKeepsTheChanges) {
    Folder folder;
    MacAppleAddressBook book(folder.path.string());
    ASSERT_TRUE(book.Open(P(""), P("")));
    const std::string id = AddContact(book, kCPABCompany, "", "", "Lilas SARL", "Lyon");
    int32_t ref = 0;
    book.GetEntryRef(P(id), ref);
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.GetEntry(ref, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    ASSERT_TRUE(entry->SetProperty(kCPABSirenProperty, P("987654321")));

    const fs::path aside = folder.path.string() + "-aside";
    fs::rename(folder.path, aside);
    EXPECT_FALSE(entry->Flush());
    fs::rename(aside, folder.path);
    ASSERT_TRUE(entry->Flush());
    EXPECT_NE(folder.Read(id).find("X-SIREN:987654321"), std::string::npos);
}
