#include "platform/AddressBookStore.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/VCard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Card(const std::string& body) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n";
}

struct VCardFolder {
    VCardFolder() {
        path = fs::temp_directory_path() / ("kambrio-vcard-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~VCardFolder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path path;
};

} // namespace

TEST(VCard, ReadsValuesAsText) {
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"folded with a space", "NOTE:Premi\r\n \xC3\xA8re ligne\r\n", "Premi\xC3\xA8re ligne"},
        {"folded with a tab", "NOTE:ab\r\n\tcd\r\n", "abcd"},
        {"escapes", "NOTE:a\\, b\\; c\\\\d\\ne\\Nf\r\n", "a, b; c\\d\ne\nf"},
        {"bare LF line ends", "NOTE:plain\n", "plain"},
        {"quoted-printable with a soft break", "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:caf=C3=\r\n=A9 ok\r\n",
         "caf\xC3\xA9 ok"},
        {"older bare quoted-printable", "NOTE;QUOTED-PRINTABLE:=41=42\r\n", "AB"},
        {"Latin-1 bytes", "NOTE:caf\xE9\r\n", "caf\xC3\xA9"},
        {"base64 is not text", "NOTE;ENCODING=b:QUJD\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int skipped = -1;
        std::vector<PlatformVCard> cards = PlatformReadVCards(Card(c.line), &skipped);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(skipped, 0);
        EXPECT_EQ(cards[0].Text("NOTE"), c.expected);
    }
}

TEST(VCard, StructuredValuesTypesAndGroups) {
    std::vector<PlatformVCard> cards = PlatformReadVCards(
        Card("N:Dupont;Jean;;M.;\r\nitem1.ADR;TYPE=WORK,pref:;;1 rue A\\nB\\, C;Paris;;75001;France\r\n"
             "TEL;WORK;VOICE:01\r\nEMAIL;TYPE=\"INTERNET\";TYPE=HOME:a@b.fr\r\n"));
    ASSERT_EQ(cards.size(), 1u);
    const PlatformVCard& card = cards[0];
    EXPECT_EQ(card.Find("N")->Components(), (std::vector<std::string>{"Dupont", "Jean", "", "M.", ""}));
    const PlatformVCardProperty* adr = card.Find("ADR");
    EXPECT_EQ(adr->group, "item1");
    EXPECT_EQ(adr->Types(), (std::vector<std::string>{"work", "pref"}));
    EXPECT_EQ(adr->Components()[2], "1 rue A\nB, C");
    EXPECT_TRUE(card.Find("TEL")->HasType("work"));
    EXPECT_TRUE(card.Find("TEL")->HasType("voice"));
    EXPECT_TRUE(card.Find("EMAIL")->HasType("home"));
}

TEST(VCard, DamagedCardsAreSkippedOthersRead) {
    const std::string text = "junk before\r\n" + Card("FN:Un\r\n") +
                             "BEGIN:VCARD\r\nFN:no colon here\r\nthis is not a property\r\nEND:VCARD\r\n" +
                             "BEGIN:VCARD\r\nFN:never ended\r\n" + Card("FN:Deux\r\n") +
                             "BEGIN:VCARD\r\nFN:end missing at the end\r\n";
    int skipped = 0;
    std::vector<PlatformVCard> cards = PlatformReadVCards(text, &skipped);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].Text("FN"), "Un");
    EXPECT_EQ(cards[1].Text("FN"), "Deux");
    EXPECT_EQ(skipped, 3);
}

TEST(VCard, RewriteKeepsUnknownPropertiesAndFoldsLongLines) {
    const std::string original = Card("FN:Jean\r\nX-OTHER-APP;X-P=\"a:b\":keep\\, me\r\nitem2.X-CUSTOM:v\r\n"
                                      "NOTE:old\r\n");
    PlatformVCard card = PlatformReadVCards(original)[0];
    const std::string longNote(100, 'x');
    card.SetText("NOTE", "\xC3\xA9" + longNote + ", fin");
    const std::string written = PlatformWriteVCard(card);
    for (size_t start = 0, end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 75u);
    PlatformVCard back = PlatformReadVCards(written)[0];
    EXPECT_EQ(back.Text("NOTE"), "\xC3\xA9" + longNote + ", fin");
    ASSERT_NE(back.Find("X-OTHER-APP"), nullptr);
    EXPECT_EQ(back.Find("X-OTHER-APP")->params[0].value, "a:b");
    EXPECT_EQ(back.Text("X-OTHER-APP"), "keep, me");
    EXPECT_EQ(back.Find("X-CUSTOM")->group, "item2");
    // Nothing changed, nothing moved: the same card is written the same way.
    EXPECT_EQ(PlatformWriteVCard(PlatformReadVCards(original)[0]), original);
}

TEST(VCardFolder, ReadsWhatCanBeReadAndWritesOnlyWhatItOwns) {
    VCardFolder folder;
    folder.Write("a.vcf", Card("UID:one\r\nFN:Un\r\n"));
    folder.Write("b.vcf", Card("UID:one\r\nFN:Second with the same UID\r\n"));
    folder.Write("c.vcf", "not a card at all");
    folder.Write("d.vcf", Card("FN:No UID\r\n"));
    folder.Write("e.vcf", Card("UID:e1\r\nFN:E1\r\n") + Card("UID:e2\r\nFN:E2\r\n"));
    folder.Write("notes.txt", Card("UID:txt\r\nFN:Not a vcf\r\n"));
    folder.Write(".hidden.vcf", Card("UID:hidden\r\nFN:Hidden\r\n"));

    PlatformVCardFolder book(folder.path.string());
    ASSERT_TRUE(book.Open());
    EXPECT_EQ(book.Count(), 4); // one, d, e1, e2
    EXPECT_EQ(book.Skipped(), 2);
    EXPECT_EQ(book.Card(book.FindID("one"))->Text("FN"), "Un");
    const int32_t noUID = book.FindID("d");
    ASSERT_NE(noUID, 0);

    // A card of a file holding several is read-only; a lone card is rewritten in place
    // and keeps the identifier it was known by.
    const int32_t e1 = book.FindID("e1");
    EXPECT_FALSE(book.Replace(e1, *book.Card(e1)));
    EXPECT_FALSE(book.Remove(e1));
    PlatformVCard changed = *book.Card(noUID);
    changed.SetText("NOTE", "changed");
    ASSERT_TRUE(book.Replace(noUID, changed));
    EXPECT_NE(folder.Read("d.vcf").find("UID:d"), std::string::npos);
    EXPECT_EQ(folder.Read("b.vcf"), Card("UID:one\r\nFN:Second with the same UID\r\n"));
    EXPECT_EQ(folder.Read("c.vcf"), "not a card at all");

    // A new card gets a file named by its UID; a UID from outside never names a path.
    PlatformVCard made;
    made.SetText("FN", "Nouveau");
    const int32_t ref = book.Add(made);
    ASSERT_NE(ref, 0);
    EXPECT_TRUE(fs::exists(folder.path / (book.ID(ref) + ".vcf")));
    folder.Write("f.vcf", Card("UID:../../escape\r\nFN:F\r\n"));
    ASSERT_TRUE(book.Open());
    const int32_t f = book.FindID("../../escape");
    PlatformVCard fCard = *book.Card(f);
    fCard.SetText("NOTE", "x");
    EXPECT_TRUE(book.Replace(f, fCard));
    EXPECT_FALSE(fs::exists(folder.path.parent_path().parent_path() / "escape.vcf"));

    const int32_t count = book.Count();
    EXPECT_TRUE(book.Remove(book.FindID("one")));
    EXPECT_EQ(book.Count(), count - 1);
    EXPECT_FALSE(fs::exists(folder.path / "a.vcf"));
    EXPECT_TRUE(fs::exists(folder.path / "b.vcf")); // the duplicate is not ours to remove
}

TEST(VCardFolder, BalancesCardIsWrittenAndFoundAgain) {
    VCardFolder folder;
    std::unique_ptr<PlatformAddressBook> book = PlatformMakeVCardAddressBook(folder.path.string());
    ASSERT_TRUE(book->IsAvailable());
    ASSERT_TRUE(book->Open());
    std::unique_ptr<PlatformAddressCard> card = book->AddCard(CPFourCC("pers"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->SetProperty(CPFourCC("lnam"), "Groupe \xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(card->SetComment("Soldes\rline"));
    ASSERT_TRUE(card->Flush());
    const std::string id = card->GetID();
    EXPECT_FALSE(id.empty());
    book->Close();

    ASSERT_TRUE(book->Open());
    ASSERT_TRUE(book->FindCard(id));
    EXPECT_FALSE(book->FindCard("missing"));
    const std::string text = folder.Read(id + ".vcf");
    EXPECT_NE(text.find("N:Groupe \xC3\xA9t\xC3\xA9;;;;"), std::string::npos);
    EXPECT_NE(text.find("FN:Groupe"), std::string::npos);
}

TEST(VCardFolder, NeverWritesOverAnotherProgramsChangeNorAnUnchangedCard) {
    VCardFolder folder;
    const std::string own = "BEGIN:VCARD\nVERSION:3.0\nUID:a\nFN:A\nEND:VCARD\n"; // not as we write it
    folder.Write("a.vcf", own);
    folder.Write("b.vcf", Card("UID:b\r\nFN:B\r\n"));
    PlatformVCardFolder book(folder.path.string());
    ASSERT_TRUE(book.Open());
    EXPECT_EQ(folder.Read("a.vcf"), own);

    folder.Write("b.vcf", Card("UID:b\r\nFN:B changed elsewhere\r\n"));
    PlatformVCard mine = *book.Card(book.FindID("b"));
    mine.SetText("NOTE", "mine");
    EXPECT_FALSE(book.Replace(book.FindID("b"), mine));
    EXPECT_EQ(folder.Read("b.vcf"), Card("UID:b\r\nFN:B changed elsewhere\r\n"));
    fs::remove(folder.path / "b.vcf");
    EXPECT_FALSE(book.Replace(book.FindID("b"), mine));
    EXPECT_FALSE(fs::exists(folder.path / "b.vcf"));

    // Our own writes do not count as another program's.
    PlatformVCard a = *book.Card(book.FindID("a"));
    a.SetText("NOTE", "1");
    ASSERT_TRUE(book.Replace(book.FindID("a"), a));
    a.SetText("NOTE", "2");
    ASSERT_TRUE(book.Replace(book.FindID("a"), a));
}

TEST(VCardFolder, TheUsersFolderIsThePreferenceElseUnderTheDataFolder) {
    VCardFolder data;
    PlatformSetStandardFolder(PlatformFolderKind::ApplicationSupport, data.path.string());
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, data.path.string());
    PlatformPreferences::ResetShared();
    PlatformSetAddressBookFolder(std::nullopt);
    EXPECT_EQ(PlatformAddressBookFolder(), (data.path / "Kambrio" / "Contacts").string());
    PlatformPreferences::Shared().SetString("AddressBookFolder", "/elsewhere/Cartes");
    EXPECT_EQ(PlatformAddressBookFolder(), "/elsewhere/Cartes");

    PlatformSetAddressBookFolder(std::string()); // as the test programs start
    PlatformPreferences::ResetShared();
    PlatformSetStandardFolder(PlatformFolderKind::ApplicationSupport, std::nullopt);
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
}
