// Purchase piece numbers, documents found by their base name (never outside their
// folder) and the statement files of an account.
#include "group/VUVUserPreferences.h"

#include "core/CPDates.h"
#include "core/CPFiles.h"
#include "core/CPResourceSet_T.h"
#include "platform/UserInteraction.h"
#include "records/Mode.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

// Variables of list 643 between « and » (Mac Roman 199 and 200).
std::string Var(short index) {
    return "\xC7" + Text(CPString(643, index)) + "\xC8";
}

struct Pieces : ::testing::Test {
    Pieces() {
        folder.Write("Groupe", "g");
        PlatformSetUI(&ui);
    }
    ~Pieces() override { PlatformSetUI(nullptr); }

    void SetSchemes(const std::string& f1, int32_t n1, const std::string& f2, int32_t n2, const std::string& f3,
                    int32_t n3) {
        VUVUserAchatsPrefs prefs;
        CPStrCopy(Pascal(f1), prefs.format1);
        CPStrCopy(Pascal(f2), prefs.format2);
        CPStrCopy(Pascal(f3), prefs.format3);
        prefs.next1 = n1, prefs.next2 = n2, prefs.next3 = n3;
        group.SetPrefs(prefs);
    }
    std::vector<int32_t> Counters() {
        VUVUserAchatsPrefs prefs;
        group.GetPrefs(&prefs);
        return {prefs.next1, prefs.next2, prefs.next3};
    }

    PlatformScriptedInteraction ui;
    FakeContainer container;
    TempFolder folder;
    MemoryUserPreferences group{folder.Spec("Groupe")};
};

TEST_F(Pieces, NextNumberOfTheFirstSchemeWhoseFormatStartsWithThePrefix) {
    const unsigned long date = CPGetDate(7, 3, 2026);
    // Scheme 1 unused; scheme 2 makes 15 characters.
    SetSchemes("", 1, "ACH-" + Var(6) + "-" + Var(7) + "-" + Var(4), 42, "\x83" "cart " + Var(1), 9);
    struct Case {
        std::string prefix;
        bool found;
        std::string number;
    } cases[] = {
        {"ach", true, "ACH-2026-03-"}, // case aside, cut to 12
        {"ACH-2", false, ""},          // the format's own characters, not its result
        {"e", true, "\x83" "cart 9"},  // accents aside
        {"", false, ""},
        {"X", false, ""},
        {"Ecart plus long", false, ""},
    };
    for (const Case& c : cases) {
        Str255 number = {};
        EXPECT_EQ(group.GetNextNoPiece(Pascal(c.prefix), date, number), c.found) << c.prefix;
        EXPECT_EQ(Text(number), c.number) << c.prefix;
    }
    EXPECT_EQ(Counters(), (std::vector<int32_t>{1, 42, 9}));
}

// The first scheme whose first character matches decides: the second one is not tried
// even when the number is its own.
TEST_F(Pieces, ValidationMovesTheMatchingCounterOn) {
    const unsigned long date = CPGetDate(7, 3, 2026);
    SetSchemes("A" + Var(3), 5, "a-" + Var(1), 7, "B" + Var(1), 1);
    EXPECT_FALSE(group.ValidateNextNoPiece(Pascal("a-7"), date));
    EXPECT_EQ(Counters(), (std::vector<int32_t>{5, 7, 1}));
    EXPECT_TRUE(group.ValidateNextNoPiece(Pascal("a0005"), date));
    EXPECT_TRUE(group.ValidateNextNoPiece(Pascal("b1"), date));
    EXPECT_EQ(Counters(), (std::vector<int32_t>{6, 7, 2}));
    EXPECT_FALSE(group.ValidateNextNoPiece(Pascal("A0005"), date)) << "already taken";
    EXPECT_FALSE(group.ValidateNextNoPiece(Pascal("Z1"), date));
    EXPECT_FALSE(group.ValidateNextNoPiece(Pascal(""), date));
    EXPECT_EQ(Counters(), (std::vector<int32_t>{6, 7, 2}));
}

struct Documents : Pieces {
    Documents() {
        std::filesystem::create_directory(folder.Path("Docs"));
        docs = folder.Spec("Docs");
    }
    // The name found, relative to the documents folder; "" when nothing is.
    std::string Found(const std::string& name) {
        FSSpec file;
        if (!group.FindDocument(docs, Pascal(name), &file)) return "";
        const std::string path = PlatformSpecPath(file), base = folder.Path("Docs/");
        return path.compare(0, base.size(), base) == 0 ? path.substr(base.size()) : "OUTSIDE " + path;
    }
    FSSpec docs;
};

TEST_F(Documents, NamesExtensionsAndBeginningsInTheirOrder) {
    folder.Write("Docs/Facture 12.pdf", "p");
    folder.Write("Docs/Facture 12.xls", "x");
    folder.Write("Docs/Devis 3.odt", "o");
    folder.Write("Docs/Avoir 4 (copie).txt", "a");
    folder.Write("Docs/.Cache.pdf", "h");
    std::filesystem::create_directory(folder.Path("Docs/BL 5"));
    std::filesystem::create_directory(folder.Path("Docs/BL 5.pages"));
    std::filesystem::create_directories(folder.Path("Docs/Clients/2026"));
    folder.Write("Docs/Clients/2026/Facture 1.pdf", "c");
    struct Case {
        std::string name, found;
    } cases[] = {
        {"Facture 12", "Facture 12.xls"}, // .xls is tried before .pdf
        {"Devis 3", "Devis 3.odt"},       // an extension of the folder's items
        {"avoir 4", "Avoir 4 (copie).txt"},
        {"BL 5", ""},                     // a plain folder is passed over...
        {"Clients\\2026\\Facture 1", "Clients/2026/Facture 1.pdf"},
        {".Cache", ""},                   // hidden, whatever the name
        {"Cache", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.name), c.found) << c.name;
    ASSERT_TRUE(CPMakePackage(folder.Spec("Docs/BL 5.pages"), true));
    EXPECT_EQ(Found("BL 5"), "BL 5.pages"); // ...a package is a document
    EXPECT_TRUE(group.FindDocument(docs, Pascal("Devis 3"), nullptr));
}

TEST_F(Documents, ANameNeverLeadsOutOfItsFolder) {
    folder.Write("Secret.pdf", "s");
    std::filesystem::create_directory(folder.Path("Docs/Sub"));
    folder.Write("Docs/Sub/Note.pdf", "n");
    std::filesystem::create_symlink(folder.Path("Secret.pdf"), folder.Path("Docs/Lien.pdf"));
    std::filesystem::create_directory_symlink(folder.path, folder.Path("Docs/Haut"));
    const std::string escapes[] = {
        "..\\Secret",      "Sub\\..\\..\\Secret", folder.path + "\\Secret", "\\Secret", "Lien", "Haut\\Secret",
        "Sub\\\\Note",     "Sub\\.\\Note",        "Sub\\",
    };
    for (const std::string& name : escapes) {
        EXPECT_EQ(Found(name), "") << name;
        EXPECT_FALSE(group.DeleteDocument(docs, Pascal(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Secret.pdf")));
    EXPECT_EQ(Found("Sub\\Note"), "Sub/Note.pdf");
    EXPECT_TRUE(group.DeleteDocument(docs, Pascal("Sub\\Note")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Docs/Sub/Note.pdf")));
}

TEST_F(Pieces, StatementFilesOfAnAccountAndOfItsCards) {
    folder.Write("Courant", "c");
    const FSSpec compte = folder.Spec("Courant");
    std::vector<FSSpec> files{compte};
    group.GetRelevesInternetFiles(compte, files);
    EXPECT_TRUE(files.empty());
    group.GetReleveCarteFiles(compte, Pascal("Visa"), files);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Courant - Relev\xC3\xA9s"))) << "no folder is made";

    FSSpec releves;
    ASSERT_TRUE(group.GetRelevesInternetFolder(compte, &releves, true));
    const std::string dir = PlatformSpecPath(releves) + "/";
    for (const char* name : {"Relev\xC3\xA9 1.ofx", "relev\xC3\xA9 2.qif", "Carte Visa 1.ofx", "Solde.txt",
                             ".Relev\xC3\xA9 3.ofx", "Carte Visa Premier 1.ofx"})
        folder.Write(dir.substr(folder.path.size() + 1) + name, "x");
    auto names = [&files] {
        std::set<std::string> out;
        for (const FSSpec& f : files) out.insert(Text(f.name));
        return out;
    };
    group.GetRelevesInternetFiles(compte, files);
    EXPECT_EQ(names(), (std::set<std::string>{"Relev\x8E 1.ofx", "relev\x8E 2.qif"}));
    group.GetReleveCarteFiles(compte, Pascal("visa premier"), files);
    EXPECT_EQ(names(), (std::set<std::string>{"Carte Visa Premier 1.ofx"}));
    group.GetReleveCarteFiles(compte, Pascal(""), files);
    EXPECT_TRUE(files.empty());
}

// Every item under the folder, links not followed: path, kind, and bytes or target.
std::map<std::string, std::string> Listing(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = e.path().string().substr(root.size());
        if (e.is_symlink())
            out[rel] = "link " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[rel] = "folder";
        else
            out[rel] = "file " + std::to_string(e.file_size());
    }
    return out;
}

// Hostile names and folders: each is refused or kept inside its folder, and nothing
// anywhere under the group's folder changes.
TEST_F(Documents, HostileNamesChangeNothing) {
    folder.Write("Courant", "c");
    const FSSpec compte = folder.Spec("Courant");
    FSSpec releves, pdfs;
    ASSERT_TRUE(group.GetRelevesInternetFolder(compte, &releves, true));
    ASSERT_TRUE(group.GetRelevePDFFolder(compte, &pdfs, true));
    const std::string dir = PlatformSpecPath(releves);
    folder.Write("Dehors.ofx", "secret");
    std::filesystem::create_directory(folder.Path("Ailleurs"));
    folder.Write(dir.substr(folder.path.size() + 1) + "/Relev\xC3\xA9 1.ofx", "1");
    std::filesystem::create_symlink(folder.Path("Dehors.ofx"), dir + "/Relev\xC3\xA9 2.ofx");
    std::filesystem::create_directory_symlink(folder.Path("Ailleurs"), dir + "/Relev\xC3\xA9 3");
    std::filesystem::create_symlink(dir + "/Relev\xC3\xA9 1.ofx", dir + "/Relev\xC3\xA9 4.ofx");
    folder.Write("Docs/Facture 12.pdf", "p");
    folder.Write("Docs/Facture 1.pdf", "q");
    const std::string nul("Facture 1\0002", 11);
    const std::string longName(250, 'n'); // with ".pdf", no room left for its sidecar's name

    struct Case {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"a NUL finds no other document", [&] { return group.FindDocument(docs, Pascal(nul), nullptr); }},
        {"a NUL deletes no other document", [&] { return group.DeleteDocument(docs, Pascal(nul)); }},
        {"a NUL in a new name", [&] {
             FSSpec f;
             return group.RenameDocument(docs, Pascal("Facture 12"), Pascal("Facture 9" + std::string(1, '\0') + "x"), &f);
         }},
        {"a new name that would not be found again", [&] {
             FSSpec f;
             return group.RenameDocument(docs, Pascal("Facture 12"), Pascal(longName), &f);
         }},
        {"a new name that would be cut and lose its extension", [&] {
             FSSpec f;
             return group.RenameDocument(docs, Pascal("Facture 12"), Pascal(std::string(253, 'n')), &f);
         }},
        {"a PDF name in a folder that does not resolve", [&] {
             FSSpec f = compte;
             return group.GetRelevePDFFileSpec(compte, Pascal("Absent\\Mars"), &f);
         }},
        {"a PDF name out of its folder", [&] {
             FSSpec f = compte;
             return group.GetRelevePDFFileSpec(compte, Pascal("..\\..\\Dehors"), &f);
         }},
        {"a PDF name too long for its extension", [&] {
             FSSpec f = compte;
             return group.GetRelevePDFFileSpec(compte, Pascal(longName), &f);
         }},
        {"a PDF name with a NUL", [&] {
             FSSpec f = compte;
             return group.GetRelevePDFFileSpec(compte, Pascal(nul), &f);
         }},
    };
    const auto before = Listing(folder.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(Listing(folder.path), before);
    }

    // Links to files and folders outside are not statements; a link inside is.
    std::vector<FSSpec> files;
    group.GetRelevesInternetFiles(compte, files);
    std::set<std::string> names;
    for (const FSSpec& f : files)
        names.insert(Text(f.name));
    EXPECT_EQ(names, (std::set<std::string>{"Relev\x8E 1.ofx", "Relev\x8E 4.ofx"}));
    EXPECT_EQ(Listing(folder.path), before);

    // What stays allowed.
    FSSpec file;
    ASSERT_TRUE(group.GetRelevePDFFileSpec(compte, Pascal(std::string(249, 'n')), &file));
    EXPECT_EQ(file.name[0], 253);
    ASSERT_TRUE(group.RenameDocument(docs, Pascal("Facture 12"), Pascal(std::string(249, 'n')), &file));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Docs/" + std::string(249, 'n') + ".pdf")));
}

TEST_F(Pieces, TheStatementsAccountIsChosenAmongTheAccountsAndTheirCards) {
    folder.Write("Courant", "c");
    folder.Write("Epargne", "e");
    ASSERT_EQ(group.AddCompte(folder.Spec("Courant")), 1);
    ASSERT_EQ(group.AddCompte(folder.Spec("Epargne")), 2);
    MemoryResourceStorage store;
    CPResourceSet_T<Mode> modes(store, CPFourCC("MODE"));
    Mode visa, cheque;
    visa.releveSepare = 1;
    modes.AddResource(1, Pascal("Ch\x8Fque"), &cheque, sizeof cheque, nullptr);
    modes.AddResource(2, Pascal("Visa"), &visa, sizeof visa, nullptr);
    FakeGroupCompte courant(folder.Spec("Courant"));
    courant.modes = &modes;
    container.Open(courant);

    using Rows = std::vector<int16_t>;
    ui.chooseAnswers = {Rows{1}, Rows{2}, std::nullopt, Rows{2}};
    FSSpec chosen;
    bool card = false;
    Str255 cardName = {};
    ASSERT_TRUE(group.ChooseReleveInternetCompte(folder.Spec("Epargne"), true, &chosen, &card, cardName));
    EXPECT_EQ(Text(chosen.name), "Courant");
    EXPECT_TRUE(card);
    EXPECT_EQ(Text(cardName), "Visa");
    ASSERT_TRUE(group.ChooseReleveInternetCompte(folder.Spec("Courant"), true, &chosen, &card, cardName));
    EXPECT_EQ(Text(chosen.name), "Epargne");
    EXPECT_FALSE(card);
    EXPECT_FALSE(group.ChooseRelevePDFCompte(folder.Spec("Courant"), &chosen)) << "cancelled";
    EXPECT_FALSE(group.ChooseRelevePDFCompte(folder.Spec("Courant"), &chosen)) << "no card rows";
    ASSERT_EQ(ui.choiceRequests.size(), 4u);
    EXPECT_EQ(ui.choiceRequests[0].rows, (std::vector<std::string>{"Courant", "Courant (Visa)", "Epargne"}));
    EXPECT_EQ(ui.choiceRequests[3].rows, (std::vector<std::string>{"Courant", "Epargne"}));
    const auto asked = ui.Of(PlatformRequestKind::ChooseRows);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].message.text, "Indiquez le compte pour ce relev\x8E \x8Electronique");
    EXPECT_EQ(asked[3].message.text, "Indiquez le compte pour ce relev\x8E PDF");
    container.Close(courant);
    courant.modes = nullptr;
}

} // namespace
