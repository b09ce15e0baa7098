// The address books the program installs behind directory links.
#include "contacts/MacAppleAddressBook.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Identifiers.h"
#include "records/UserCompte.h"
#include "records/VUVProAddressBookEvents.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    operator const unsigned char*() const { return text; }
    Str255 text = {};
};

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

} // namespace

TEST(DirectoryLinks, EachKindOpensItsBookOrSaysWhy) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    TempFolder folder;
    PlatformSetAddressBookFolder(folder.path);

    VUVExternLink link;
    link.type = 1;
    CPAddressBook* book = nullptr;
    ASSERT_TRUE(VUVExternLinkBooks::OpenAddressBook(link, P("Carnet"), book));
    EXPECT_EQ(std::unique_ptr<CPAddressBook>(book)->GetType(), kCPABSystemBook);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());

    // The other mail program does not run here: not available, at once.
    link.type = 4;
    book = nullptr;
    EXPECT_FALSE(VUVExternLinkBooks::OpenAddressBook(link, P("Courrier"), book));
    EXPECT_EQ(book, nullptr);
    auto warnings = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    std::string expected;
    ASSERT_TRUE(PlatformUTF8ToMacRoman("Le répertoire « Courrier » n'est pas disponible.", expected));
    EXPECT_EQ(warnings[0].message.text.substr(0, expected.size()), expected);

    // A folder that cannot be made: the system book cannot be opened.
    folder.Write("file", "x");
    PlatformSetAddressBookFolder(folder.Path("file"));
    link.type = 1;
    EXPECT_FALSE(VUVExternLinkBooks::OpenAddressBook(link, P("Carnet"), book));
    EXPECT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 2u);
    PlatformSetAddressBookFolder(std::string());
}

TEST(DirectoryLinks, AnInvoiceEventIsADatedLineOnTheCard) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    TempFolder folder;
    PlatformSetAddressBookFolder(folder.path);
    std::string id;
    {
        MacAppleAddressBook book;
        ASSERT_TRUE(book.Open(P(""), P("")));
        CPAddressBookEntry* made = nullptr;
        ASSERT_TRUE(book.AddEntry(kCPABPerson, made));
        std::unique_ptr<CPAddressBookEntry> entry(made);
        entry->SetProperty(kCPABLastNameProperty, P("Dupont"));
        entry->SetComment(P("Client fid\x8Fle"));
        ASSERT_TRUE(entry->Flush());
        Str255 text;
        id = Text(entry->GetID(text));
    }
    VUVExternLink link;
    link.type = 1;
    EXPECT_TRUE(VUVProAddEventToTiersInAddressBook(link, P("Carnet"), P("Dupont"), P(id), P(""),
                                                   CPDate(0), P("Facture 12"), P("Pose"), 120.5));
    EXPECT_FALSE(VUVProAddEventToTiersInAddressBook(link, P("Carnet"), P("Dupont"), P("gone"), P(""),
                                                    CPDate(0), P("Facture 13"), P("Pose"), 1));

    MacAppleAddressBook book;
    ASSERT_TRUE(book.Open(P(""), P("")));
    int32_t ref = 0;
    book.GetEntryRef(P(id), ref);
    const std::string note = book.Folder()->Card(ref)->Text("NOTE");
    EXPECT_NE(note.find("Facture 12 : Pose (120"), std::string::npos) << note;
    EXPECT_NE(note.find("\nClient fid\xC3\xA8le"), std::string::npos) << note;
    EXPECT_EQ(note.find("Facture 13"), std::string::npos);
    PlatformSetAddressBookFolder(std::string());
}
