// The account choosers: several accounts ticked in a list from the keyboard (names
// with semicolons, two accounts of one name), every account ticked at first, and one
// account chosen by its row with the current one left out.
#include "register/VUVChooseComptesDialog.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ChooseComptes : EntryDialogTest {
    std::vector<FSSpec> Files(std::initializer_list<const char*> names) {
        std::vector<FSSpec> files;
        for (const char* name : names) files.push_back(folder.Spec(name));
        return files;
    }
    static std::vector<std::string> Names(const std::vector<FSSpec>& files) {
        std::vector<std::string> names;
        for (const FSSpec& f : files) names.push_back(EntryText(f.name));
        return names;
    }
    TempFolder folder;
};

// Down walks the rows, Space unticks the current one, Return confirms: the accounts
// whose names hold a semicolon are chosen like any other, and of two accounts of one
// name the one of the row ticked.
TEST_F(ChooseComptes, AccountsAreTickedFromTheKeyboard) {
    const std::vector<FSSpec> files = Files({"Courant", "Joint;\xC3\x89pargne", "Livret; A", "Courant"});
    std::vector<FSSpec> chosen;
    bool confirmed = false;
    EXPECT_TRUE(RunDialogScript(*backend, R"S(
screen 1440x900
window "Comptes"
assert view "item3" focused=1
snapshot "choose-comptes"
type " "
key Down
key Down
key Down
type " "
key Up
type " "
type " "
key Return
)S",
                                "choose-comptes", [&] { confirmed = VUVChooseComptesDialog(files, chosen); }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(Names(chosen), (std::vector<std::string>{"Joint;\xC3\x89pargne", "Livret; A"}));
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(PlatformSpecPath(chosen[0]), folder.Path("Joint;\xC3\x89pargne"));

    // Every account starts ticked: Return at once takes them all; Escape takes none;
    // with all of them unticked nothing is chosen and the choice fails.
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Comptes\"\nkey Return\n", "choose-all",
                                [&] { confirmed = VUVChooseComptesDialog(files, chosen); }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(chosen.size(), 4u);
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Comptes\"\nkey Escape\n", "choose-cancel",
                                [&] { confirmed = VUVChooseComptesDialog(files, chosen); }));
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Comptes\"\ntype \" \"\nkey Down\ntype \" \"\nkey Return\n",
                                "choose-none",
                                [&] { confirmed = VUVChooseComptesDialog(Files({"A", "B"}), chosen); }));
    EXPECT_FALSE(confirmed);
}

// The accounts form answers with the accounts of the rows chosen; the one-account
// chooser never offers the account left out and answers the account of its row.
TEST_F(ChooseComptes, AccountsAreAnsweredByTheirRows) {
    MemoryCompte courant("Courant"), joint("Joint;Epargne"), livret("Courant");
    const std::vector<VUVCompte*> comptes{&courant, &joint, &livret};
    std::vector<VUVCompte*> chosen{&courant};
    ui.chooseAnswers = {std::vector<int16_t>{}, std::vector<int16_t>{1, 2}};
    EXPECT_TRUE(VUVChooseComptesDialog(comptes, chosen)); // none ticked: an empty choice
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(VUVChooseComptesDialog(comptes, chosen));
    EXPECT_EQ(chosen, (std::vector<VUVCompte*>{&joint, &livret}));
    ASSERT_EQ(ui.choiceRequests.size(), 2u);
    EXPECT_EQ(ui.choiceRequests[0].rows, (std::vector<std::string>{"Courant", "Joint;Epargne", "Courant"}));
    EXPECT_TRUE(ui.choiceRequests[0].multiple);

    VUVCompte* one = &courant;
    ui.chooseAnswers = {std::nullopt, std::vector<int16_t>{1}};
    EXPECT_FALSE(VUVChooseCompteDialog(comptes, &one, &joint));
    EXPECT_EQ(one, &courant); // unchanged when cancelled
    EXPECT_TRUE(VUVChooseCompteDialog(comptes, &one, &joint));
    EXPECT_EQ(one, &livret); // row 2 of "Courant", "Courant"
    EXPECT_EQ(ui.choiceRequests.back().rows, (std::vector<std::string>{"Courant", "Courant"}));
    EXPECT_FALSE(ui.choiceRequests.back().multiple);
}

} // namespace
