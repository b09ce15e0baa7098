// The group's list window on screen: its two commands (the selected records copied
// into the accounts, a budget post's categories chosen), and the provider that hands
// a table's edits to the table's handler.
#include "mainwindow/VUVUserDataViewer.h"

#include "account/VUVCompte.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/UserCompte.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// A list of the group's records whose copies into the accounts are written down; the
// budget-post list offers its categories command.
class ListViewer : public VUVUserDataViewer {
public:
    ListViewer(Supervisor& supervisor, VUVUserPreferences& group, CPResourceSet& set, bool shared, bool postes)
        : VUVUserDataViewer(supervisor, group, set, shared) {
        SetOfferSelectCategories(postes);
    }
    void CopyToCompte(short, const unsigned char* name, VUVCompte& compte, bool flag1, bool flag2) override {
        unsigned char account[256];
        log.push_back(Text(compte.GetName(account)) + ": " + Text(name) + (flag1 ? " 1" : " 0") + (flag2 ? "1" : "0"));
    }
    std::vector<std::string> log;
};

std::vector<std::string> Names(CPResourceSet& set, const std::vector<short>& ids) {
    std::vector<std::string> names;
    unsigned char name[256];
    for (short id : ids) names.push_back(Text(set.GetResourceName(id, name)));
    return names;
}

class UserDataViewerCommands : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        for (const char* name : {"Courant", "Epargne"}) {
            folder.Write(name, "c");
            group->AddCompte(folder.Spec(name));
        }
        categories = group->GetCategories();
        for (const char* name : {"Courses", "Loyer", "Eau"}) Add(*categories, name, sizeof(Categorie));
        postes = group->GetPostes();
        maison = Add(*postes, "Maison", sizeof(Poste));
        Add(*postes, "Loisirs", sizeof(Poste));
        ASSERT_TRUE(postes->SetSupResourceID(Id("Courses"), maison));
    }
    void TearDown() override {
        Close();
        group.reset();
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    short Add(CPResourceSet& set, const char* name, size_t size) {
        std::vector<char> zeros(size, 0);
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), zeros.data(), uint32_t(size), nullptr);
        return id;
    }
    short Id(const char* category) { return categories->GetResourceID(Pascal(category)); }
    // The list of the group's payment modes, whose records go into the accounts.
    std::unique_ptr<VUVUserTableDataViewer> ModesList() {
        return std::make_unique<VUVUserTableDataViewer>(
            supervisor, *group, std::make_unique<VUVUserModeHandler>(*group),
            std::make_unique<VUVUserModeDataStructure>(group->GetModes()), true, 0, 0, 0);
    }
    void Open(CPResourceSet& set, bool shared, bool postesList) {
        CPWindowPos pos{Rect{80, 60, 330, 460}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Liste"), kCPWindowClosable, &pos);
        viewer = std::make_unique<ListViewer>(supervisor, *group, set, shared, postesList);
        list = std::make_unique<CPDataViewerListView>(viewer.get(), window.get(), nullptr, 1, 0, 0, -1, 230, 2 | 16,
                                                      viewer->GetListHeader());
        viewer->IDataViewer(window.get());
    }
    void Close() {
        list.reset();
        viewer.reset();
        window.reset();
    }
    void Select(std::initializer_list<unsigned long> indexes) {
        CPArray_T<unsigned long> array;
        for (unsigned long index : indexes) array.AddItem(index);
        viewer->SetUserSelection(array);
    }
    bool Enabled(uint32_t command) {
        bool enabled = false;
        EXPECT_TRUE(viewer->GetCommandState(command, &enabled, nullptr));
        return enabled;
    }
    std::vector<short> Attached() {
        std::vector<short> ids;
        for (short n = 1, count = postes->GetSubResourcesCount(maison); n <= count; ++n)
            ids.push_back(postes->GetNthSubResource(maison, n));
        return ids;
    }

    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    Supervisor supervisor;
    std::unique_ptr<MemoryUserPreferences> group;
    CPResourceSet* categories = nullptr;
    CPResourceSet* postes = nullptr;
    short maison = 0;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<ListViewer> viewer;
    std::unique_ptr<CPDataViewerListView> list;
};

TEST_F(UserDataViewerCommands, CommandStatesFollowTheSelectionAndTheListsKind) {
    struct Case {
        const char* what;
        bool shared, postesList;
        std::vector<unsigned long> selected;
        bool copy, categories;
    };
    const Case cases[] = {
        {"posts, none selected", true, true, {}, false, false},
        {"posts, one selected", true, true, {1}, true, true},
        {"posts, two selected", true, true, {1, 2}, true, false},
        {"posts, not copied", false, true, {1}, false, true},
        {"other list, one selected", true, false, {1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(*postes, c.shared, c.postesList);
        CPArray_T<unsigned long> array;
        for (unsigned long index : c.selected) array.AddItem(index);
        viewer->SetUserSelection(array);
        EXPECT_EQ(Enabled(kVUVCopyToComptesCommand), c.copy);
        EXPECT_EQ(Enabled(kVUVSelectCategoriesCommand), c.categories);
        Close();
    }
}

TEST_F(UserDataViewerCommands, SelectedLinesAreCopiedIntoTheChosenAccounts) {
    Open(*categories, true, false);
    Select({1, 3});
    ui.chooseAnswers = {std::vector<int16_t>{1}}; // the second account of the group
    EXPECT_TRUE(viewer->ExecuteCommand(kVUVCopyToComptesCommand));
    EXPECT_EQ(viewer->log, (std::vector<std::string>{"Epargne: Courses 11", "Epargne: Eau 11"}));
    // Cancelled: nothing copied.
    viewer->log.clear();
    ui.chooseAnswers = {std::nullopt};
    EXPECT_TRUE(viewer->ExecuteCommand(kVUVCopyToComptesCommand));
    EXPECT_TRUE(viewer->log.empty());

    std::vector<CPString> names{CPString("x")};
    viewer->GetDataRefArrayAsStringArray(CPArray_T<short>(), names);
    EXPECT_TRUE(names.empty());
}

TEST_F(UserDataViewerCommands, ABudgetPostsCategoriesAreChosen) {
    Open(*postes, true, true);
    Select({1});
    // Offered with Courses chosen; Loyer and Eau taken instead.
    ui.chooseAnswers = {std::vector<int16_t>{1, 2}};
    EXPECT_TRUE(viewer->ExecuteCommand(kVUVSelectCategoriesCommand));
    ASSERT_EQ(ui.choiceRequests.size(), 1u);
    EXPECT_EQ(ui.choiceRequests[0].prompt.text, "Maison");
    EXPECT_EQ(Names(*categories, Attached()), (std::vector<std::string>{"Loyer", "Eau"}));

    struct Case {
        const char* what;
        std::optional<std::vector<int16_t>> answer;
        std::vector<std::string> attached;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, {"Loyer", "Eau"}},
        {"nothing chosen", std::vector<int16_t>{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.chooseAnswers = {c.answer};
        EXPECT_TRUE(viewer->ExecuteCommand(kVUVSelectCategoriesCommand));
        EXPECT_EQ(Names(*categories, Attached()), c.attached);
    }
}

// The list of a shared table over its handler: records go into the accounts by name,
// added or replaced as asked, renamed and removed by name.
TEST_F(UserDataViewerCommands, ATablesRecordsGoIntoTheAccountsByName) {
    CPResourceSet& modes = *group->GetModes();
    const short carte = Add(modes, "Carte", sizeof(Mode));
    const auto list = ModesList();
    VUVUserTableDataViewer& viewer = *list;
    const std::vector<FSSpec> both{folder.Spec("Courant"), folder.Spec("Epargne")};
    CPArray_T<short> refs;
    refs.AddItem(carte);
    // Only replacing: an account without the record gets nothing.
    viewer.DoCopyToComptes(refs, {CPString("Carte")}, both, false, true);
    const auto has = [&](const char* account, const char* name) {
        VUVUserCompteServices* open = nullptr;
        EXPECT_TRUE(container.OpenCompte(folder.Spec(account), &open, false, false) || open);
        auto* compte = dynamic_cast<VUVCompte*>(open);
        return compte && compte->GetModes()->ResourceExists(Pascal(name));
    };
    // Both accounts held open: accounts in memory keep nothing once closed (the closed
    // account's turn is shown on files by the program's script).
    EXPECT_FALSE(has("Courant", "Carte"));
    EXPECT_FALSE(has("Epargne", "Carte"));
    viewer.DoCopyToComptes(refs, {CPString("Carte")}, both, true, true);
    EXPECT_TRUE(has("Courant", "Carte"));
    EXPECT_TRUE(has("Epargne", "Carte"));
    // Renamed in the group: the accounts' record of the old name follows.
    modes.SetResourceName(carte, Pascal("Carte bleue"));
    viewer.DoCopyToComptes(refs, {CPString("Carte")}, both, false, true);
    EXPECT_TRUE(has("Epargne", "Carte bleue"));
    EXPECT_FALSE(has("Epargne", "Carte"));
    viewer.DoRenameInComptes(carte, Pascal("Carte bleue"), Pascal("CB"), both);
    EXPECT_TRUE(has("Courant", "CB"));
    viewer.DoDeleteFromComptes({CPString("CB")});
    EXPECT_FALSE(has("Courant", "CB"));
    EXPECT_FALSE(has("Epargne", "CB"));
}

// A change carried into the accounts reaches a closed account by opening it for its
// turn. That account still holds the record under its old name when it opens: it is
// the record being renamed, not one the group lacks, so the group ends with the
// renamed record alone, as does each account (the closed one checked by opening it).
TEST_F(UserDataViewerCommands, AChangeCarriedIntoAClosedAccountLeavesTheRenamedRecordAlone) {
    container.keepsClosedComptes = true;
    VUVUserCompteServices* courant = nullptr;
    ASSERT_TRUE(container.OpenCompte(folder.Spec("Courant"), &courant, false, false));
    CPResourceSet& modes = *group->GetModes();
    const short titre = Add(modes, "Titre restaurant", sizeof(Mode));
    const short carte = Add(modes, "Carte cadeau", sizeof(Mode));
    const auto list = ModesList();
    VUVUserTableDataViewer& viewer = *list;
    const std::vector<FSSpec> both{folder.Spec("Courant"), folder.Spec("Epargne")};
    CPArray_T<short> refs;
    refs.AddItem(titre);
    refs.AddItem(carte);
    viewer.DoCopyToComptes(refs, {CPString("Titre restaurant"), CPString("Carte cadeau")}, both, true, true);
    ASSERT_EQ(container.OpenNames(), std::vector<std::string>{"Courant"});

    using Strings = std::vector<std::string>;
    const auto names = [](CPResourceSet& set) {
        Strings all;
        unsigned char name[256];
        for (short n = 1, count = set.GetResourcesCount(); n <= count; ++n)
            all.push_back(Text(set.GetResourceName(set.GetNthResource(n, true), name)));
        std::sort(all.begin(), all.end());
        return all;
    };
    // Whatever the accounts hold beside the two records is in the group too.
    Strings expected = names(modes);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), "Titre restaurant"), 1);
    *std::find(expected.begin(), expected.end(), "Titre restaurant") = "Ticket restaurant";
    std::sort(expected.begin(), expected.end());

    // The first line modified in the list, the change carried into both accounts.
    ui.textAnswers = {std::string("Ticket restaurant")};
    ui.yesNoAnswers = {true};
    CPArray_T<short> first;
    first.AddItem(titre);
    ASSERT_TRUE(viewer.ModifyLines(first));
    EXPECT_EQ(names(modes), expected);
    EXPECT_EQ(names(*dynamic_cast<VUVCompte&>(*courant).GetModes()), expected);
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
    VUVUserCompteServices* epargne = nullptr;
    ASSERT_TRUE(container.OpenCompte(folder.Spec("Epargne"), &epargne, false, false));
    EXPECT_EQ(names(*dynamic_cast<VUVCompte&>(*epargne).GetModes()), expected);
    EXPECT_EQ(names(modes), expected);

    // The same for a rename carried into the closed account alone.
    delete dynamic_cast<VUVCompte*>(epargne);
    modes.SetResourceName(titre, Pascal("TR"));
    *std::find(expected.begin(), expected.end(), "Ticket restaurant") = "TR";
    std::sort(expected.begin(), expected.end());
    viewer.DoRenameInComptes(titre, Pascal("Ticket restaurant"), Pascal("TR"), {folder.Spec("Epargne")});
    EXPECT_EQ(names(modes), expected);
    ASSERT_TRUE(container.OpenCompte(folder.Spec("Epargne"), &epargne, false, false));
    EXPECT_EQ(names(*dynamic_cast<VUVCompte&>(*epargne).GetModes()), expected);
}

// A handler that writes down what it is asked.
class RecordingHandler : public VUVUserResourceHandler {
public:
    explicit RecordingHandler(VUVUserPreferences& group) : VUVUserResourceHandler(group), mGroup(group) {}
    CPResourceSet* GetUserResourceSet() override { return mGroup.GetCategories(); }
    CPResourceSet* GetCompteResourceSet(VUVCompte&) override { return nullptr; }
    short GetCompteID(VUVCompte&, Operation&) override { return 0; }
    short GetCompteID(VUVCompte&, Operation&, SousOperation&) override { return 0; }
    void EditResources() override {}
    bool EditResource(short id) override { return Note("edit", id); }
    bool RenameResource(short id, unsigned char* name) override {
        return Note("rename " + (name ? Text(name) : std::string("?")), id);
    }
    bool DeleteResource(short id) override { return Note("delete", id); }
    bool GroupResources(CPArray_T<short>& ids) override {
        std::string all = "group";
        for (uint32_t n = 1; n <= ids.GetNumItems(); ++n) {
            short id = 0;
            ids.GetArrayItem(n, id);
            all += " " + std::to_string(id);
        }
        log.push_back(all);
        return true;
    }
    std::vector<std::string> log;

private:
    bool Note(const std::string& what, short id) {
        log.push_back(what + " " + std::to_string(id));
        return true;
    }
    VUVUserPreferences& mGroup;
};

TEST_F(UserDataViewerCommands, TheProviderHandsEditsToTheTablesHandler) {
    RecordingHandler handler(*group);
    VUVCategorieDataStructure description(categories);
    VUVUserDataViewerResourceHandlerProvider provider(handler, description);
    EXPECT_EQ(provider.GetNbOfLines(), 3u);
    const short courses = Id("Courses"), loyer = Id("Loyer"), eau = Id("Eau");
    EXPECT_TRUE(provider.ModifyData(2));
    EXPECT_TRUE(provider.RenameData(1, Pascal("Alimentation")));
    EXPECT_TRUE(provider.RenameData(1, nullptr));
    EXPECT_TRUE(provider.DeleteData(3));
    CPArray_T<unsigned long> lines;
    for (unsigned long line : {3ul, 1ul}) lines.AddItem(line);
    EXPECT_TRUE(provider.GroupData(lines));
    const auto id = [](short n) { return std::to_string(n); };
    EXPECT_EQ(handler.log, (std::vector<std::string>{"edit " + id(loyer), "rename Alimentation " + id(courses),
                                                     "rename ? " + id(courses), "delete " + id(eau),
                                                     "group " + id(eau) + " " + id(courses)}));
}

}  // namespace
