// The group's handlers of its shared categories, allocations and payment modes.
#include "account/VUVDocumentHooks.h"
#include "group/VUVUserResourceHandler.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Operation.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ResourceHandlers : ::testing::Test {
    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    std::unique_ptr<InvoiceGroup> group;
    VUVCompte* courant = nullptr;

    ResourceHandlers() {
        PlatformSetUI(&ui);
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        folder.Write("Courant", "c");
        group->AddCompte(folder.Spec("Courant"));
        VUVUserCompteServices* account = nullptr;
        container.OpenCompte(folder.Spec("Courant"), &account, false, false);
        courant = dynamic_cast<VUVCompte*>(account);
        // An account file shows the progress of its check while it opens: the cases
        // count what the handlers ask.
        ui.requests.clear();
    }
    ~ResourceHandlers() override {
        group.reset();
        PlatformSetUI(nullptr);
    }
    static short AddNamed(CPResourceSet* set, const char* name, char fill = 0) {
        std::vector<char> data(set->GetDefaultBufferSize(), fill);
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
        return id;
    }
    static std::string Name(CPResourceSet* set, short id) {
        unsigned char name[256] = {};
        return Text(set->GetResourceName(id, name));
    }
    std::string LastText() { return PlatformMacRomanToUTF8(ui.requests.back().message.text); }
};

TEST_F(ResourceHandlers, AccountRecordsMapToTheGroupsByName) {
    VUVUserCategorieHandler categories(*group);
    VUVUserAffectationHandler affectations(*group);
    VUVUserModeHandler modes(*group);
    const short loyer = AddNamed(group->GetCategories(), "Loyer");
    const short autre = AddNamed(group->GetCategories(), "Autre");
    const short chantier = AddNamed(group->GetAffectations(), "Chantier");
    const short carte = AddNamed(group->GetModes(), "Carte");
    // The account's ids differ from the group's.
    AddNamed(courant->GetCategories(), "Eau");
    const short theirLoyer = AddNamed(courant->GetCategories(), "Loyer");
    const short theirDivers = AddNamed(courant->GetCategories(), "Divers");
    AddNamed(courant->GetAffectations(), "Bureau");
    const short theirChantier = AddNamed(courant->GetAffectations(), "Chantier");
    const short theirCarte = AddNamed(courant->GetModes(), "Carte");
    // The group takes in every name an account adds; an account made elsewhere may
    // still hold one the group lacks.
    CPResourceSet* groupCategories = group->GetCategories();
    const short copied = groupCategories->GetResourceID(Pascal("Divers"));
    groupCategories->CPResourceSet::RemoveResource(copied, groupCategories->GetResourceIndex(copied));

    Operation op;
    SousOperation line;
    EXPECT_EQ(categories.GetUserID(*courant, op), 0); // no category
    op.categorie = theirLoyer;
    op.affectation = theirChantier;
    op.mode = theirCarte;
    line.categorie = theirDivers;
    line.affectation = theirChantier;
    EXPECT_EQ(categories.GetUserID(*courant, op), loyer);
    EXPECT_EQ(affectations.GetUserID(*courant, op), chantier);
    EXPECT_EQ(modes.GetUserID(*courant, op), carte);
    EXPECT_EQ(affectations.GetUserID(*courant, op, line), chantier);
    EXPECT_EQ(modes.GetUserID(*courant, op, line), 0); // a split carries no mode
    EXPECT_EQ(categories.GetUserID(*courant, op, line), 0);
    EXPECT_FALSE(categories.CompteIDExistsInUserSet(*courant, theirDivers));
    EXPECT_TRUE(categories.CompteIDExistsInUserSet(*courant, theirLoyer));

    // Once the group has a category of that name, the split maps to it.
    EXPECT_TRUE(categories.RenameResource(autre, Pascal("Divers")));
    EXPECT_EQ(categories.GetUserID(*courant, op, line), autre);
    EXPECT_TRUE(categories.CompteIDExistsInUserSet(*courant, theirDivers));
}

TEST_F(ResourceHandlers, CommandNamesFollowTheSetTheHandlerWasGiven) {
    VUVUserCategorieHandler all(*group);
    auto* typed = dynamic_cast<CPResourceSet_T<Categorie>*>(group->GetCategories());
    ASSERT_NE(typed, nullptr);
    VUVUserDepensesCategoriesSet depenses(*typed);
    VUVUserCategorieHandler expenses(*group, depenses);
    EXPECT_EQ(expenses.GetUserResourceSet(), &depenses);

    unsigned char setName[256], name[256];
    depenses.GetResourceSetName(setName);
    ASSERT_GT(setName[0], 0);
    EXPECT_EQ(Text(expenses.GetSortCommandName(name)), "Trier les " + Text(setName));
    EXPECT_EQ(Text(expenses.GetResourcesName(name)), Text(setName));
    EXPECT_EQ(Text(expenses.GetPreferencesCommandName(name)), Text(setName));
    group->GetCategories()->GetResourceSetName(setName);
    EXPECT_EQ(Text(all.GetSortCommandName(name)), "Trier les " + Text(setName));
}

TEST_F(ResourceHandlers, RenamingTakesTheGivenNameOrAsksForOne) {
    VUVUserAffectationHandler handler(*group);
    const short id = AddNamed(group->GetAffectations(), "Chantier");
    const short theirs = AddNamed(courant->GetAffectations(), "Chantier");

    // Asked from the current name: cancelled, then emptied, then given.
    ui.textAnswers = {std::nullopt, std::string(""), std::string("Toiture")};
    EXPECT_FALSE(handler.RenameResource(id, nullptr));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.listId, kVUVUserAffectationsStrings);
    EXPECT_EQ(ui.requests[0].message.index, kVUVHandlerRenameIndex);
    EXPECT_FALSE(handler.RenameResource(id, nullptr));
    EXPECT_EQ(Name(group->GetAffectations(), id), "Chantier");
    EXPECT_TRUE(handler.RenameResource(id, nullptr));
    EXPECT_EQ(Name(group->GetAffectations(), id), "Toiture");
    EXPECT_EQ(Name(courant->GetAffectations(), theirs), "Toiture"); // the namesake follows

    EXPECT_FALSE(handler.RenameResource(id, Pascal("")));
    EXPECT_TRUE(handler.RenameResource(id, Pascal("Charpente")));
    EXPECT_EQ(Name(group->GetAffectations(), id), "Charpente");
    EXPECT_EQ(ui.requests.size(), 3u); // a given name asks nothing
}

TEST_F(ResourceHandlers, ARecordInUseIsNeverDeletedAndAnotherOnlyOnceConfirmed) {
    VUVUserCategorieHandler handler(*group);
    const short loyer = AddNamed(group->GetCategories(), "Loyer");
    const short eau = AddNamed(group->GetCategories(), "Eau");
    Operation op;
    op.categorie = AddNamed(courant->GetCategories(), "Loyer");
    int32_t opId = 0;
    courant->AddOperation(op, &opId, false);

    EXPECT_FALSE(handler.DeleteResource(loyer));
    EXPECT_TRUE(group->GetCategories()->ResourceExists(loyer));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_NE(LastText().find("« Courant »"), std::string::npos) << LastText();
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());

    ui.yesNoAnswers = {false, true};
    EXPECT_FALSE(handler.DeleteResource(eau));
    EXPECT_NE(LastText().find("« Eau »"), std::string::npos) << LastText();
    EXPECT_TRUE(group->GetCategories()->ResourceExists(eau));
    EXPECT_TRUE(handler.DeleteResource(eau));
    EXPECT_FALSE(group->GetCategories()->ResourceExists(eau));
}

TEST_F(ResourceHandlers, MergingKeepsTheChosenTargetAndMovesTheGroupsUses) {
    VUVUserModeHandler modes(*group);
    const short carte = AddNamed(group->GetModes(), "Carte");
    const short cb = AddNamed(group->GetModes(), "CB");
    const short visa = AddNamed(group->GetModes(), "Visa");
    const short cheque = AddNamed(group->GetModes(), "Cheque");
    Facture facture;
    facture.header.mode = visa;
    const int32_t position = group->Add(facture);

    CPArray_T<short> ids;
    for (short id : {carte, cb, visa})
        ids.AddItem(id);
    ui.chooseAnswers = {std::nullopt};
    EXPECT_FALSE(modes.GroupResources(ids)); // cancelled
    EXPECT_EQ(group->GetModes()->GetResourcesCount(), 4);

    // The target is in the array: it stays, the two others go.
    ui.chooseAnswers = {std::vector<int16_t>{int16_t(group->GetModes()->GetResourceIndex(carte) - 1)}};
    EXPECT_TRUE(modes.GroupResources(ids));
    EXPECT_EQ(ui.requests.back().message.text, Text(CPString(kVUVUserModesStrings, kVUVHandlerGroupIndex)));
    EXPECT_TRUE(group->GetModes()->ResourceExists(carte));
    EXPECT_FALSE(group->GetModes()->ResourceExists(cb));
    EXPECT_FALSE(group->GetModes()->ResourceExists(visa));
    EXPECT_TRUE(group->GetModes()->ResourceExists(cheque));
    EXPECT_EQ(group->factures.at(size_t(position - 1)).header.mode, carte);

    VUVUserResourceHandler& base = modes;
    EXPECT_FALSE(base.VUVUserResourceHandler::GroupResources(ids));
    EXPECT_FALSE(base.VUVUserResourceHandler::RenameResource(cheque, Pascal("Especes")));
}

TEST_F(ResourceHandlers, CopyingIntoAnAccountOverwritesANamesakeOrAddsTheRecord) {
    VUVUserCategorieHandler handler(*group);
    const short loyer = AddNamed(group->GetCategories(), "Loyer", 7);
    const short eau = AddNamed(group->GetCategories(), "Eau", 9);
    CPResourceSet* theirs = courant->GetCategories();
    const short theirLoyer = AddNamed(theirs, "Loyer", 1);
    const short count = theirs->GetResourcesCount();

    auto bytes = [](CPResourceSet* set, short id) {
        std::vector<unsigned char> data(set->GetResourceSize(id));
        set->GetResource(id, data.data(), uint32_t(data.size()));
        return data;
    };
    EXPECT_FALSE(handler.CopyFromUserToCompte(loyer, *courant));
    EXPECT_EQ(theirs->GetResourcesCount(), count);
    EXPECT_EQ(bytes(theirs, theirLoyer), bytes(group->GetCategories(), loyer));

    EXPECT_TRUE(handler.CopyFromUserToCompte(eau, *courant));
    EXPECT_EQ(theirs->GetResourcesCount(), count + 1);
    ASSERT_TRUE(theirs->ResourceExists(Pascal("Eau")));
    EXPECT_EQ(bytes(theirs, theirs->GetResourceID(Pascal("Eau"))), bytes(group->GetCategories(), eau));
}

// The settings dialog as the window floor installs it: here it only says which pane it
// was asked to open on. Without one, nothing claims to have opened.
struct RecordingEditor {
    explicit RecordingEditor(bool install) : previous(gDocumentHooks.userPrefs) {
        sPanes.clear();
        gDocumentHooks.userPrefs = install ? &Edit : nullptr;
    }
    ~RecordingEditor() { gDocumentHooks.userPrefs = previous; }
    static void Edit(VUVUserPreferences&, short* pane) { sPanes.push_back(*pane); }
    VUVUserPrefsEditor previous;
    static inline std::vector<short> sPanes;
};

TEST_F(ResourceHandlers, ThePreferencesOpenOnTheTablesPaneOrSayTheyCannot) {
    struct Case {
        std::unique_ptr<VUVUserResourceHandler> handler;
        short pane;
    };
    Case cases[] = {{std::make_unique<VUVUserModeHandler>(*group), kVUVUserModesPane},
                    {std::make_unique<VUVUserCategorieHandler>(*group), kVUVUserCategoriesPane},
                    {std::make_unique<VUVUserAffectationHandler>(*group), kVUVUserAffectationsPane}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.pane);
        {
            RecordingEditor none(false);
            EXPECT_EQ(ThrownCode([&] { c.handler->EditResources(); }), kUnimpErr);
            EXPECT_EQ(group->GetDefaultPrefsPane(), c.pane);
        }
        RecordingEditor editor(true);
        group->SetDefaultPrefsPane(0);
        EXPECT_EQ(ThrownCode([&] { c.handler->EditResources(); }), kNothingThrown);
        EXPECT_EQ(RecordingEditor::sPanes, std::vector<short>{c.pane});
    }
}

// The settings commands are offered only with a dialog to open: 2002 on the pane shown
// last, 3025 to 3031 on panes 4 to 10 (but 3027 and 3028, whose lists open in windows of
// their own while the dialog has no page for them).
TEST_F(ResourceHandlers, TheSettingsCommandsOpenTheDialogOnTheirPane) {
    struct Case {
        uint32_t command;
        short pane;
    } cases[] = {{3025u, 4}, {3029u, 8}, {2002u, 8}, {3031u, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool enabled = true, checked = false;
        {
            RecordingEditor none(false);
            ASSERT_TRUE(group->GetCommandState(c.command, &enabled, &checked));
            EXPECT_FALSE(enabled);
            EXPECT_EQ(ThrownCode([&] { group->DoCommand(c.command); }), kNothingThrown);
        }
        RecordingEditor editor(true);
        ASSERT_TRUE(group->GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(group->DoCommand(c.command));
        EXPECT_EQ(RecordingEditor::sPanes, std::vector<short>{c.pane});
    }
}

} // namespace
