// The other mail program's address book against a fake of that program: it answers
// the events as the program does (properties of contacts and of their postal
// addresses, e-mail elements, counts, creation and deletion), logs what it received,
// and can be told to refuse a property or to answer with the worst replies.
#include "contacts/MacEntourageAddressBook.h"
#include "core/CPString.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Code(uint32_t c) {
    return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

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

class FakeMailProgram {
public:
    struct Mail {
        uint32_t label;
        std::string text;
    };
    struct Contact {
        std::map<uint32_t, std::string> properties;
        std::map<uint32_t, std::map<uint32_t, std::string>> addresses; // 'bsAd'/'hmAd' → fields
        std::vector<Mail> mails;
    };

    FakeMailProgram() {
        PlatformRegisterScriptableApplication(kMacEntourageFileCreator,
                                              [this](const PlatformAppleEvent& e, PlatformAEDesc& r) { Answer(e, r); });
    }
    ~FakeMailProgram() { PlatformRegisterScriptableApplication(kMacEntourageFileCreator, {}); }

    int32_t Add(Contact contact) {
        order.push_back(++lastID);
        contacts[lastID] = std::move(contact);
        return lastID;
    }

    std::map<int32_t, Contact> contacts;
    std::vector<int32_t> order;
    std::vector<std::string> log;
    bool recordOfProperties = true; // answers 'qpro'
    uint32_t refused = 0;           // a property whose setting is refused
    bool wrongTypes = false;        // every value comes back as a record

private:
    // What a specifier names: the program, a contact, a contact's property, a field of a
    // postal address, an e-mail element or its property.
    struct Target {
        int32_t contact = 0;
        uint32_t property = 0, field = 0;
        int mail = 0;
        bool valid = true;
    };

    Target Resolve(const PlatformAEDesc& d) {
        Target t;
        if (d.IsNull()) return t;
        const PlatformAEDesc *want = d.Get(CPFourCC("want")), *from = d.Get(CPFourCC("from")),
                             *form = d.Get(CPFourCC("form")), *key = d.Get(CPFourCC("seld"));
        if (d.DescType() != kAEObjectType || !want || !from || !form || !key) return {0, 0, 0, 0, false};
        t = Resolve(*from);
        uint32_t wanted = 0, how = 0;
        want->GetCode(wanted);
        form->GetCode(how);
        int32_t n = 0;
        if (how == kAEPropertyForm) {
            uint32_t property = 0;
            key->GetCode(property);
            if (t.mail || t.property) t.field = property;
            else t.property = property;
        } else if (wanted == kMacEntourageContactType && key->GetLong(n)) {
            if (how == kAEIndexForm) t.contact = n >= 1 && size_t(n) <= order.size() ? order[size_t(n) - 1] : -1;
            else t.contact = contacts.count(n) ? n : -1;
        } else if (wanted == kMacEntourageEmailAddressType && key->GetLong(n)) {
            t.mail = n;
        }
        return t;
    }

    static void Error(PlatformAEDesc& reply) { reply.Put(kAEErrorParam, PlatformAEDesc::Long(-1728)); }

    void Answer(const PlatformAppleEvent& event, PlatformAEDesc& reply) {
        const PlatformAEDesc* direct = event.params.Get(kAEDirectParam);
        Target t = direct ? Resolve(*direct) : Target{0, 0, 0, 0, false};
        std::string entry = Code(event.eventID);
        if (t.contact) entry += " contact " + std::to_string(t.contact);
        if (t.property) entry += " " + Code(t.property);
        if (t.mail) entry += " mail " + std::to_string(t.mail);
        if (t.field) entry += " " + Code(t.field);
        log.push_back(entry);
        if (!t.valid || t.contact < 0) return Error(reply);
        Contact* c = t.contact ? &contacts[t.contact] : nullptr;

        switch (event.eventID) {
        case kAEGetData: {
            if (!c) return Error(reply);
            if (wrongTypes) return reply.Put(kAEDirectParam, PlatformAEDesc::Record());
            if (t.property == kMacEntourageUniqueIDProperty)
                return reply.Put(kAEDirectParam, PlatformAEDesc::Long(t.contact));
            if (t.property == kMacEntourageContactProperties) {
                if (!recordOfProperties) return Error(reply);
                PlatformAEDesc record = PlatformAEDesc::Record();
                for (const auto& [code, value] : c->properties) record.Put(code, PlatformAEDesc::Text(value));
                return reply.Put(kAEDirectParam, record);
            }
            if (t.mail) {
                if (t.mail < 1 || size_t(t.mail) > c->mails.size()) return Error(reply);
                const Mail& m = c->mails[size_t(t.mail) - 1];
                if (t.field == kMacEntourageEmailLabelProperty)
                    return reply.Put(kAEDirectParam, PlatformAEDesc::Enum(m.label));
                return reply.Put(kAEDirectParam, PlatformAEDesc::Text(m.text));
            }
            if (t.field) {
                auto& fields = c->addresses[t.property];
                if (!fields.count(t.field)) return Error(reply);
                return reply.Put(kAEDirectParam, PlatformAEDesc::Text(fields[t.field]));
            }
            if (!c->properties.count(t.property)) return Error(reply);
            return reply.Put(kAEDirectParam, PlatformAEDesc::Text(c->properties[t.property]));
        }
        case kAESetData: {
            const PlatformAEDesc* data = event.params.Get(kAEDataParam);
            if (!c || !data || (refused != 0 && t.property == refused)) return reply.Put(kAEDirectParam, PlatformAEDesc::Long(0));
            if (t.mail) {
                if (t.mail < 1 || size_t(t.mail) > c->mails.size()) return Error(reply);
                Mail& m = c->mails[size_t(t.mail) - 1];
                if (t.field == kMacEntourageEmailLabelProperty) data->GetCode(m.label);
                else data->GetText(m.text);
                return;
            }
            std::string text;
            data->GetText(text);
            if (t.field) c->addresses[t.property][t.field] = text;
            else c->properties[t.property] = text;
            return;
        }
        case kAECountElements: {
            uint32_t what = 0;
            event.params.Get(kAEClassParam)->GetCode(what);
            const size_t n = what == kMacEntourageContactType ? order.size() : c ? c->mails.size() : 0;
            return reply.Put(kAEDirectParam, PlatformAEDesc::Long(int32_t(n)));
        }
        case kAECreateElement: {
            const int32_t id = Add({});
            return reply.Put(kAEDirectParam, PlatformAEDesc::Object(kMacEntourageContactType, PlatformAEDesc(),
                                                                    kAEUniqueIDForm, PlatformAEDesc::Long(id)));
        }
        case kAEDelete:
            if (c && t.mail) {
                if (t.mail < 1 || size_t(t.mail) > c->mails.size()) return Error(reply);
                c->mails.erase(c->mails.begin() + (t.mail - 1));
            } else if (c) {
                contacts.erase(t.contact);
                std::erase(order, t.contact);
            }
            return;
        }
        Error(reply);
    }

    int32_t lastID = 100;
};

template <typename T>
std::unique_ptr<T> Own(T* p) {
    return std::unique_ptr<T>(p);
}

std::string Property(CPAddressBookEntry& e, uint32_t code) {
    Str255 v;
    return e.GetProperty(code, v) ? Text(v) : "<none>";
}

} // namespace

TEST(OtherMailBook, AbsentProgramAnswersAtOnce) {
    MacEntourageAddressBook book;
    EXPECT_FALSE(book.IsAvailable());
    EXPECT_EQ(book.GetNbOfEntries(kCPABAll), 0);
    CPAddressBookEntry* entry = nullptr;
    EXPECT_FALSE(book.AddEntry(kCPABPerson, entry));
    ASSERT_TRUE(book.GetEntry(5, entry));
    auto owned = Own(entry);
    EXPECT_EQ(Property(*entry, kCPABLastNameProperty), "<none>");
    EXPECT_TRUE(entry->SetProperty(kCPABLastNameProperty, P("X")));
    EXPECT_FALSE(entry->Flush());
}

TEST(OtherMailBook, ContactsThroughTheInterface) {
    FakeMailProgram program;
    const int32_t lilas = program.Add({{{kMacEntourageContactCompanyProperty, "Lilas SARL"},
                                        {kMacEntourageContactBusinessPhoneProperty, "01"},
                                        {kMacEntourageContactMobileProperty, "06"},
                                        {kMacEntourageContactDescriptionProperty, "ancien"}},
                                       {{kMacEntourageContactBusinessAddressProperty,
                                         {{kMacEntouragePostalAddressCityProperty, "Lyon"}}}},
                                       {{kMacEntourageEmailLabelWork, "a@lilas.fr"}}});
    program.Add({{{kMacEntourageContactLastNameProperty, "Dupont"},
                  {kMacEntourageContactCompanyProperty, "Lilas SARL"},
                  {kMacEntourageContactDescriptionProperty, std::string(300, 'n')}}, {}, {}});
    MacEntourageAddressBook book;
    ASSERT_TRUE(book.IsAvailable());
    EXPECT_EQ(book.GetNbOfEntries(kCPABAll), 2);

    // By index, then by unique ID: one property record each.
    program.log.clear();
    int32_t ref = 0;
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book.GetNthEntry(kCPABAll, 1, ref, &made));
    auto company = Own(made);
    EXPECT_EQ(ref, lilas);
    EXPECT_EQ(program.log, (std::vector<std::string>{"getd contact 101 ID  ", "getd contact 101 qpro"}));
    EXPECT_EQ(company->GetKind(), kCPABCompany);
    EXPECT_EQ(Property(*company, kCPABCompanyProperty), "Lilas SARL");
    EXPECT_EQ(Property(*company, kCPABSirenProperty), "<none>");
    Str255 id;
    EXPECT_EQ(Text(company->GetID(id)), "101");

    // Phones: the non-empty ones in order, with the interface's labels.
    ASSERT_EQ(company->GetNbOfPhoneNumbers(), 2);
    uint32_t type = 0;
    Str255 label, number;
    ASSERT_TRUE(company->GetNthPhoneNumber(1, type, label, number));
    EXPECT_EQ(type, kCPABWork);
    EXPECT_EQ(Text(label), "T\x8El travail");
    ASSERT_TRUE(company->GetNthPhoneNumber(2, type, label, number));
    EXPECT_EQ(type, kCPABMobile);
    EXPECT_TRUE(company->RemovePhoneNumber(2));
    EXPECT_TRUE(company->SetPhoneNumber(kCPABOffice, P("04")));
    EXPECT_TRUE(company->AddComment(P("Facture 1 "), true));

    // E-mail elements go at once: label and text of element 1.
    program.log.clear();
    EXPECT_EQ(company->GetNbOfMailAddresses(), 1);
    ASSERT_TRUE(company->GetNthMailAddress(1, type, label, number));
    EXPECT_EQ(type, kCPABWork);
    EXPECT_EQ(Text(label), "Email travail");
    EXPECT_TRUE(company->AddMailAddress(kCPABHome, P(""), P("b@lilas.fr")));
    EXPECT_EQ(program.contacts[lilas].mails[0].label, kMacEntourageEmailLabelHome);
    EXPECT_EQ(program.contacts[lilas].mails[0].text, "b@lilas.fr");
    EXPECT_EQ(program.log, (std::vector<std::string>{"cnte contact 101", "getd contact 101 mail 1 cibl",
                                                     "getd contact 101 mail 1 pcnt", "setd contact 101 mail 1 cibl",
                                                     "setd contact 101 mail 1 pcnt"}));

    // Flush: the changed properties in the order of their first change.
    program.log.clear();
    ASSERT_TRUE(company->Flush());
    EXPECT_EQ(program.log, (std::vector<std::string>{"setd contact 101 mbNm", "setd contact 101 bsNm",
                                                     "setd contact 101 dScr", "setd contact 101 addr"}));
    EXPECT_EQ(program.contacts[lilas].properties[kMacEntourageContactMobileProperty], "");
    EXPECT_EQ(program.contacts[lilas].properties[kMacEntourageContactBusinessPhoneProperty], "04");
    EXPECT_EQ(program.contacts[lilas].properties[kMacEntourageContactDescriptionProperty], "Facture 1 ancien");

    // The postal address: read field by field, written at its Flush.
    CPAddressBookAddress* a = nullptr;
    ASSERT_TRUE(company->GetAddressByType(kCPABOffice, a));
    auto office = Own(a);
    Str255 city;
    ASSERT_TRUE(office->GetProperty(kCPABCityProperty, city));
    EXPECT_EQ(Text(city), "Lyon");
    EXPECT_FALSE(office->SetProperty(kCPABStreet2Property, P("x")));
    EXPECT_TRUE(office->SetProperty(kCPABZipProperty, P("69001")));
    program.log.clear();
    ASSERT_TRUE(office->Flush());
    EXPECT_EQ(program.log, (std::vector<std::string>{"setd contact 101 bsAd PAZP"}));
    EXPECT_EQ(program.contacts[lilas].addresses[kMacEntourageContactBusinessAddressProperty]
                                               [kMacEntouragePostalAddressZipCodeProperty],
              "69001");

    // Search: every contact read, compared without case or accents; no links here.
    CPAddressBookSelection* found = nullptr;
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABCompanyProperty, kCPABContains, P("LILAS"), found, 0));
    EXPECT_EQ(Own(found)->GetNbOfEntries(), 2);
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABCompanyProperty, kCPABContains, P("LILAS"), found, 1));
    EXPECT_EQ(Own(found)->GetNbOfEntries(), 1);
    ASSERT_TRUE(book.FindEntries(kCPABAll, kCPABSirenProperty, kCPABEqual, P("1"), found, 0));
    EXPECT_EQ(Own(found)->GetNbOfEntries(), 0);
    EXPECT_FALSE(book.LinkEntries(lilas, lilas + 1));

    // A text over 255 bytes is cut; the whole is kept for the note.
    ASSERT_TRUE(book.GetEntry(lilas + 1, made));
    auto person = Own(made);
    EXPECT_EQ(person->GetKind(), kCPABPerson);
    ASSERT_TRUE(person->AddComment(P("+"), false));
    ASSERT_TRUE(person->Flush());
    EXPECT_EQ(program.contacts[lilas + 1].properties[kMacEntourageContactDescriptionProperty],
              std::string(300, 'n') + "+");

    // Added, changed, removed.
    ASSERT_TRUE(book.AddEntry(kCPABPerson, made));
    auto added = Own(made);
    const int32_t newID = added->GetRef();
    EXPECT_TRUE(program.contacts.count(newID));
    EXPECT_TRUE(added->SetProperty(kCPABLastNameProperty, P("Martin")));
    ASSERT_TRUE(added->Flush());
    EXPECT_EQ(program.contacts[newID].properties[kMacEntourageContactLastNameProperty], "Martin");
    EXPECT_TRUE(book.RemoveEntry(newID));
    EXPECT_FALSE(program.contacts.count(newID));
    EXPECT_TRUE(added->RemoveMailAddress(1)); // an error reply still counts as sent
}

TEST(OtherMailBook, RefusalsErrorsAndWrongReplies) {
    FakeMailProgram program;
    const int32_t id = program.Add({{{kMacEntourageContactLastNameProperty, "Durand"},
                                     {kMacEntourageContactFirstNameProperty, "Luc"}}, {}, {}});
    program.recordOfProperties = false; // read property by property
    MacEntourageAddressBook book;
    CPAddressBookEntry* made = nullptr;
    program.log.clear();
    ASSERT_TRUE(book.GetEntry(id, made));
    auto entry = Own(made);
    EXPECT_EQ(program.log.size(), 22u); // the record refused, then 21 properties asked
    EXPECT_EQ(Property(*entry, kCPABFirstNameProperty), "Luc");

    // A Flush whose second change is refused writes the first and keeps the rest.
    program.refused = kMacEntourageContactFirstNameProperty;
    entry->SetProperty(kCPABLastNameProperty, P("A"));
    entry->SetProperty(kCPABFirstNameProperty, P("B"));
    entry->SetProperty(kCPABWebProperty, P("C"));
    EXPECT_FALSE(entry->Flush());
    EXPECT_EQ(program.contacts[id].properties[kMacEntourageContactLastNameProperty], "A");
    EXPECT_FALSE(program.contacts[id].properties.count(kMacEntourageContactWebPageProperty));
    program.refused = 0;
    program.log.clear();
    EXPECT_TRUE(entry->Flush());
    EXPECT_EQ(program.log, (std::vector<std::string>{"setd contact 101 pFrN", "setd contact 101 bsWP"}));

    // Replies of the wrong type, or an unknown contact: false, nothing written out.
    program.wrongTypes = true;
    int32_t ref = -7;
    EXPECT_FALSE(book.GetNthEntry(kCPABAll, 1, ref, nullptr));
    EXPECT_EQ(ref, -7);
    program.wrongTypes = false;
    EXPECT_FALSE(book.GetNthEntry(kCPABAll, 9, ref, nullptr));
    EXPECT_EQ(ref, -7);
    EXPECT_TRUE(book.RemoveEntry(9999)); // an error reply without direct parameter
}

TEST(AppleEventDescriptors, DamagedBytesAreRefused) {
    PlatformAEDesc record = PlatformAEDesc::Record();
    record.Put(kAEDirectParam, PlatformAEDesc::Object(CPFourCC("cAbE"), PlatformAEDesc(), kAEIndexForm,
                                                      PlatformAEDesc::Long(3)));
    record.Put(kAEErrorParam, PlatformAEDesc::Text(std::string(300, 'x')));
    const std::string flat = record.Flatten();
    PlatformAEDesc back;
    ASSERT_TRUE(PlatformAEDesc::Unflatten(flat, back));
    EXPECT_EQ(back, record);
    for (size_t cut = 0; cut < flat.size(); ++cut) EXPECT_FALSE(PlatformAEDesc::Unflatten(flat.substr(0, cut), back));
    std::string huge = flat;
    huge[11] = '\x7F'; // an item count far beyond the bytes
    EXPECT_FALSE(PlatformAEDesc::Unflatten(huge, back));

    Str255 text;
    PlatformAEDesc reply = PlatformAEDesc::Record();
    reply.Put(kAEDirectParam, PlatformAEDesc::Text(std::string(300, 'y')));
    ASSERT_TRUE(MacAppleEventSender::GetReplyText(reply, text));
    EXPECT_EQ(text[0], 255);
    int32_t n = 0;
    EXPECT_FALSE(MacAppleEventSender::GetReplyLong(reply, n));
    EXPECT_FALSE(MacAppleEventSender::GetReplyLong(PlatformAEDesc::Record(), n));
}

TEST(OtherMailBook, ARepliedElementThatIsNoSpecifierMakesNoContact) {
    // A program that answers creation with a number and counts with text.
    PlatformRegisterScriptableApplication(kMacEntourageFileCreator, [](const PlatformAppleEvent& e, PlatformAEDesc& r) {
        if (e.eventID == kAECreateElement) r.Put(kAEDirectParam, PlatformAEDesc::Long(5));
        if (e.eventID == kAECountElements) r.Put(kAEDirectParam, PlatformAEDesc::Text("many"));
    });
    MacEntourageAddressBook book;
    PlatformAEDesc untouched = PlatformAEDesc::Text("before");
    EXPECT_FALSE(book.CreateElement(kMacEntourageContactType, untouched));
    EXPECT_EQ(untouched, PlatformAEDesc::Text("before"));
    CPAddressBookEntry* entry = nullptr;
    EXPECT_FALSE(book.AddEntry(kCPABPerson, entry));
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(book.GetNbOfEntries(kCPABAll), 0);
    PlatformRegisterScriptableApplication(kMacEntourageFileCreator, {});
}
