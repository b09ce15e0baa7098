// The group's record-list window carrying its changes into the accounts.
#include "mainwindow/VUVUserDataViewer.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "register/VUVChooseComptesDialog.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"
#include "ui/CPDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

// A record set whose editor asks for the record's name.
class EditableSet : public CPResourceSet_T<Categorie> {
public:
    explicit EditableSet(CPResourceStorage& storage)
        : CPResourceSet_T<Categorie>(storage, CPFourCC("CATE")) {}
    using CPResourceSet_T<Categorie>::EditResource;
    bool EditResource(unsigned char* name, Categorie*) override {
        return CPAskDialog(kCPResourceSetPromptStrings, kCPRenamePromptIndex, name);
    }
};

// A list whose work inside an account is written down, and thrown for one account
// when told. Each entry also says whether the account was open during its turn.
class RecordingViewer : public VUVUserDataViewer {
public:
    RecordingViewer(Supervisor& supervisor, VUVUserPreferences& group, CPResourceSet& set, bool shared,
                    OpeningContainer& container)
        : VUVUserDataViewer(supervisor, group, set, shared), mContainer(container) {}

    void CopyToCompte(short index, const unsigned char* name, VUVCompte& compte, bool flag1,
                      bool flag2) override {
        Note(compte, "copy " + std::to_string(index) + " " + Text(name) + (flag1 ? " 1" : " 0") +
                         (flag2 ? "1" : "0"));
    }
    void RenameInCompte(short, const unsigned char* oldName, const unsigned char* newName,
                        VUVCompte& compte) override {
        Note(compte, "rename " + Text(oldName) + ">" + Text(newName));
    }
    void DeleteFromCompte(const unsigned char* name, VUVCompte& compte) override {
        Note(compte, "delete " + Text(name));
    }
    void MoveToFront() override { ++toFront; }

    std::vector<std::string> log;
    std::string throwFor;
    int toFront = 0;

private:
    void Note(VUVCompte& compte, const std::string& what) {
        unsigned char name[256];
        const std::string account = Text(compte.GetName(name));
        const auto open = mContainer.OpenNames();
        const bool isOpen = std::find(open.begin(), open.end(), account) != open.end();
        log.push_back(account + ": " + what + (isOpen ? "" : " (not open)"));
        if (account == throwFor) throw CPException(kParamErr);
    }
    OpeningContainer& mContainer;
};

struct UserDataViewer : ::testing::Test {
    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    Supervisor supervisor;
    std::unique_ptr<InvoiceGroup> group;
    MemoryResourceStorage storage;
    std::unique_ptr<EditableSet> set;
    short loyer = 0, eau = 0;

    // Courant is open; Epargne and Joint are closed.
    UserDataViewer() {
        PlatformSetUI(&ui);
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        for (const char* name : {"Courant", "Epargne", "Joint"}) {
            folder.Write(name, "c");
            group->AddCompte(folder.Spec(name));
        }
        VUVUserCompteServices* account = nullptr;
        container.OpenCompte(folder.Spec("Courant"), &account, false, false);
        set = std::make_unique<EditableSet>(storage);
        loyer = Add("Loyer");
        eau = Add("Eau");
    }
    ~UserDataViewer() override {
        set.reset();
        group.reset();
        PlatformSetUI(nullptr);
    }
    short Add(const char* name) {
        Categorie record;
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    std::vector<FSSpec> Files(std::initializer_list<const char*> names) {
        std::vector<FSSpec> files;
        for (const char* name : names)
            files.push_back(folder.Spec(name));
        return files;
    }
    static CPArray_T<short> Refs(std::initializer_list<short> ids) {
        CPArray_T<short> refs;
        for (short id : ids)
            refs.AddItem(id);
        return refs;
    }
    size_t Questions() {
        size_t count = 0;
        for (const auto& request : ui.Of(PlatformRequestKind::YesNo))
            count += request.message.listId == kVUVUserDevisesStrings &&
                     request.message.index == kVUVCopyToComptesQuestionIndex;
        return count;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(UserDataViewer, GivenAccountsAreReachedAndThoseOpenedForTheTurnAreClosedAgain) {
    RecordingViewer viewer(supervisor, *group, *set, true, container);
    viewer.DoCopyToComptes(eau, Pascal("Eau"), Files({"Courant", "Epargne"}), true, false);
    viewer.DoCopyToComptes(Refs({loyer, eau}), {CPString("Loyer"), CPString("Eau")}, Files({"Joint"}), false,
                           true);
    viewer.DoRenameInComptes(loyer, Pascal("Loyer"), Pascal("Bail"), Files({"Epargne"}));
    EXPECT_EQ(viewer.log,
              (Strings{"Courant: copy 2 Eau 10", "Epargne: copy 2 Eau 10", "Joint: copy 1 Loyer 01",
                       "Joint: copy 2 Eau 01", "Epargne: rename Loyer>Bail"}));
    // The account the user had open stays open; the others went after their turn.
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
    EXPECT_EQ(container.closed, (Strings{"Epargne", "Joint", "Epargne"}));
}

TEST_F(UserDataViewer, AnAccountOpenedForTheTurnIsClosedEvenWhenTheChangeThrows) {
    RecordingViewer viewer(supervisor, *group, *set, true, container);
    viewer.throwFor = "Epargne";
    EXPECT_EQ(ThrownCode([&] {
                  viewer.DoCopyToComptes(eau, Pascal("Eau"), Files({"Epargne", "Joint"}), true, true);
              }),
              kParamErr);
    EXPECT_EQ(viewer.log, Strings{"Epargne: copy 2 Eau 11"}); // the error stops the walk
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
    EXPECT_EQ(container.closed, Strings{"Epargne"});

    // An account the user had open stays open through a failure.
    viewer.throwFor = "Courant";
    EXPECT_EQ(ThrownCode([&] { viewer.DoDeleteFromComptes({CPString("Eau")}); }), kParamErr);
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});

    // A list that brings no work of its own into the accounts says so, and still
    // closes what it opened.
    VUVUserDataViewer plain(supervisor, *group, *set, true);
    EXPECT_EQ(ThrownCode([&] { plain.DoCopyToComptes(eau, Pascal("Eau"), Files({"Joint"}), true, true); }),
              kUnimpErr);
    EXPECT_EQ(ThrownCode([&] { plain.DoRenameInComptes(eau, Pascal("Eau"), Pascal("O"), Files({"Joint"})); }),
              kUnimpErr);
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
    EXPECT_EQ(container.closed, (Strings{"Epargne", "Joint", "Joint"}));
}

TEST_F(UserDataViewer, TheUserChoosesAmongTheGroupsAccounts) {
    RecordingViewer viewer(supervisor, *group, *set, true, container);
    std::remove(folder.Path("Epargne").c_str()); // not located: left out of the list
    ui.chooseAnswers = {std::nullopt, std::vector<int16_t>{}, std::vector<int16_t>{1}};
    const CPArray_T<short> refs = Refs({eau});
    EXPECT_FALSE(viewer.DoCopyToComptes(refs, {CPString("Eau")}, true, true)); // cancelled
    ASSERT_EQ(ui.choiceRequests.size(), 1u);
    EXPECT_EQ(ui.choiceRequests[0].rows, (std::vector<std::string>{"Courant", "Joint"}));
    EXPECT_TRUE(ui.choiceRequests[0].multiple);
    EXPECT_FALSE(viewer.DoCopyToComptes(refs, {CPString("Eau")}, true, true)); // no account chosen
    EXPECT_TRUE(viewer.log.empty());
    EXPECT_TRUE(viewer.DoCopyToComptes(refs, {CPString("Eau")}, true, true));
    EXPECT_EQ(viewer.log, Strings{"Joint: copy 2 Eau 11"});
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});

    // Every account is offered chosen: confirming as offered takes them all, even
    // one whose name holds a semicolon.
    struct AsOffered : PlatformScriptedInteraction {
        PlatformChoiceAnswer ChooseRows(const PlatformChoiceRequest&, std::vector<int16_t>&) override {
            return PlatformChoiceAnswer::Chosen;
        }
    } asOffered;
    PlatformScopedUI scoped(asOffered);
    std::vector<FSSpec> chosen;
    EXPECT_TRUE(VUVChooseComptesDialog(Files({"Courant", "Joint;Epargne"}), chosen));
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(Text(chosen[1].name), "Joint;Epargne");
}

TEST_F(UserDataViewer, DeletingSharedLinesFirstOpensEveryAccount) {
    RecordingViewer viewer(supervisor, *group, *set, true, container);
    EXPECT_TRUE(viewer.DeleteLines(Refs({loyer, eau})));
    // Opened by the group, the accounts stay open: the deletion reached them all.
    EXPECT_EQ(container.OpenNames(), (Strings{"Courant", "Epargne", "Joint"}));
    EXPECT_EQ(viewer.toFront, 1);
    // Line by line, each once the group has deleted it, from every account.
    EXPECT_EQ(viewer.log, (Strings{"Courant: delete Loyer", "Epargne: delete Loyer", "Joint: delete Loyer",
                                   "Courant: delete Eau", "Epargne: delete Eau", "Joint: delete Eau"}));
    EXPECT_EQ(set->GetResourcesCount(), 0);
    EXPECT_EQ(viewer.GetNbOfLines(), 0);

    // A list that is not shared touches no account.
    const short gaz = Add("Gaz");
    RecordingViewer own(supervisor, *group, *set, false, container);
    EXPECT_TRUE(own.DeleteLines(Refs({gaz})));
    EXPECT_TRUE(own.log.empty());
    EXPECT_EQ(own.toFront, 0);
    EXPECT_FALSE(set->ResourceExists(gaz));
}

TEST_F(UserDataViewer, AModifiedSharedLineGoesToAllAccountsUnderItsOldName) {
    RecordingViewer own(supervisor, *group, *set, false, container);
    ui.textAnswers = {std::string("Loyer 1")};
    EXPECT_TRUE(own.ModifyLines(Refs({loyer})));
    EXPECT_EQ(Questions(), 0u); // never asked for a list that is not shared

    RecordingViewer viewer(supervisor, *group, *set, true, container);
    ui.textAnswers = {std::nullopt};
    EXPECT_FALSE(viewer.ModifyLines(Refs({loyer}))); // edit cancelled: no question
    EXPECT_EQ(Questions(), 0u);

    ui.textAnswers = {std::string("Loyer 2"), std::string("Eau 2")};
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(viewer.ModifyLines(Refs({loyer, eau})));
    EXPECT_EQ(Questions(), 1u);
    EXPECT_TRUE(viewer.log.empty());

    ui.textAnswers = {std::string("Loyer 3")};
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(viewer.ModifyLines(Refs({loyer})));
    EXPECT_EQ(viewer.log, (Strings{"Courant: copy 1 Loyer 2 01", "Epargne: copy 1 Loyer 2 01",
                                   "Joint: copy 1 Loyer 2 01"}));
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
    EXPECT_EQ(container.closed, (Strings{"Epargne", "Joint"}));
}

TEST_F(UserDataViewer, AnAddedSharedLineGoesToTheChosenAccounts) {
    RecordingViewer viewer(supervisor, *group, *set, true, container);
    ui.textAnswers = {std::nullopt};
    EXPECT_EQ(viewer.AddLine(), 0); // cancelled
    EXPECT_EQ(Questions(), 0u);

    ui.textAnswers = {std::string("Gaz")};
    ui.chooseAnswers = {std::vector<int16_t>{1}}; // Courant, Epargne, Joint
    ui.yesNoAnswers = {true};
    const short index = viewer.AddLine();
    ASSERT_GT(index, 0);
    EXPECT_EQ(viewer.GetNbOfLines(), 3);
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(viewer.log, Strings{"Epargne: copy " + std::to_string(index) + " Gaz 11"});
    EXPECT_EQ(container.OpenNames(), Strings{"Courant"});
}

} // namespace
