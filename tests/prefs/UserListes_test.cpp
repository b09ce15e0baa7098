// The group's lists: a payment mode copied, renamed and deleted in three accounts (one
// closed, in memory and on disk), a rename that fails in one account leaving them all as they were; the
// colours' columns and the colour chosen with the picker.
#include "prefs/VUVUserListes.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/ColourPicker.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Mode.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPListHeader.h"
#include "ui/CPPrintPreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// A list whose pass in one account fails before changing anything.
class FailingModes : public VUVUserModesListe {
public:
    FailingModes(Supervisor& supervisor, VUVUserPreferences& group, std::string failing)
        : VUVUserModesListe(supervisor, group), mFailing(std::move(failing)) {}

protected:
    std::function<void(VUVCompte&)> RenameModeInCompte(VUVCompte& compte, const unsigned char* oldName,
                                                       const unsigned char* newName) override {
        Str255 name = {};
        if (Text(compte.GetName(name)) == mFailing) throw std::runtime_error("disque plein");
        return VUVUserModesListe::RenameModeInCompte(compte, oldName, newName);
    }

private:
    std::string mFailing;
};

class UserListes : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
        container.keepsClosedComptes = true;
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        for (const char* name : {"Courant", "Epargne", "Livret"}) {
            folder.Write(name, "c");
            group->AddCompte(folder.Spec(name));
        }
        carte = AddMode(*group->GetModes(), "Carte");
        // Courant and Epargne open, Livret closed; each with the mode, used by an operation.
        for (const char* name : {"Courant", "Epargne", "Livret"}) {
            VUVCompte& compte = Compte(name);
            const short mode = AddMode(*compte.GetModes(), "Carte");
            Operation op;
            op.mode = mode;
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
        Close("Livret");
        files = {folder.Spec("Courant"), folder.Spec("Epargne"), folder.Spec("Livret")};
    }
    void TearDown() override {
        group.reset();
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    short AddMode(CPResourceSet& set, const char* name) {
        Mode mode;
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &mode, sizeof mode, nullptr);
        return id;
    }
    VUVCompte& Compte(const char* name) {
        VUVUserCompteServices* open = nullptr;
        if (!group->GetCompte(folder.Spec(name), &open, false))
            container.OpenCompte(folder.Spec(name), &open, false, false);
        return dynamic_cast<VUVCompte&>(*open);
    }
    void Close(const char* name) { delete &Compte(name); }
    // The name of the mode of the account's operation, and whether the account holds
    // a mode of that name; the account closed again when it was.
    std::string ModeOfOperation(const char* name) {
        VUVUserCompteServices* open = nullptr;
        const bool wasOpen = group->GetCompte(folder.Spec(name), &open, false);
        VUVCompte& compte = Compte(name);
        std::string mode;
        Operation op;
        int32_t id = 0;
        if (compte.GetFirstOperation(op, id)) {
            Str255 text = {};
            compte.GetModes()->GetResourceName(op.mode, text);
            mode = Text(text);
        }
        if (!wasOpen) Close(name);
        return mode;
    }
    bool Holds(const char* name, const char* mode) {
        VUVUserCompteServices* open = nullptr;
        const bool wasOpen = group->GetCompte(folder.Spec(name), &open, false);
        const bool holds = Compte(name).GetModes()->ResourceExists(Pascal(mode));
        if (!wasOpen) Close(name);
        return holds;
    }

    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    Supervisor supervisor;
    std::unique_ptr<MemoryUserPreferences> group;
    short carte = 0;
    std::vector<FSSpec> files;
};

TEST_F(UserListes, AModeIsCopiedRenamedAndDeletedInEveryAccount) {
    VUVUserModesListe list(supervisor, *group);
    // Copied: a new group mode reaches the three accounts.
    const short cheque = AddMode(*group->GetModes(), "Cheque");
    CPArray_T<short> refs;
    refs.AddItem(cheque);
    list.DoCopyToComptes(refs, {CPString(Pascal("Cheque"))}, files, true, false);
    for (const char* name : {"Courant", "Epargne", "Livret"}) EXPECT_TRUE(Holds(name, "Cheque")) << name;

    // Renamed: the operations keep their mode under its new name, in the group too.
    ui.textAnswers = {std::string("CB")};
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(list.RenameLine(carte));
    for (const char* name : {"Courant", "Epargne", "Livret"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Holds(name, "CB"));
        EXPECT_FALSE(Holds(name, "Carte"));
    }
    // The open accounts' operations (a closed account in memory keeps its tables alone).
    EXPECT_EQ(ModeOfOperation("Courant"), "CB");
    EXPECT_EQ(ModeOfOperation("Epargne"), "CB");
    EXPECT_TRUE(group->GetModes()->ResourceExists(Pascal("CB")));
    EXPECT_FALSE(group->GetModes()->ResourceExists(Pascal("Carte")));

    // Deleted: gone from every account that does not use it; kept where it is used. A
    // closed account kept in memory has no operations left to use it; on file it keeps them.
    const bool livretUsesCB = ModeOfOperation("Livret") == "CB";
#ifdef KAMBRIO_ACCOUNT_ON_FILE
    EXPECT_TRUE(livretUsesCB) << "the closed account's operation keeps its mode under the new name";
#endif
    list.DoDeleteFromComptes({CPString(Pascal("Cheque")), CPString(Pascal("CB"))});
    for (const char* name : {"Courant", "Epargne", "Livret"}) EXPECT_FALSE(Holds(name, "Cheque")) << name;
    EXPECT_TRUE(Holds("Courant", "CB"));
    EXPECT_TRUE(Holds("Epargne", "CB"));
    EXPECT_EQ(Holds("Livret", "CB"), livretUsesCB);
}

// Renaming onto a name an account already has moves that account's uses to its mode of
// that name.
TEST_F(UserListes, ARenameOntoAnAccountsOtherModeMergesIntoIt) {
    // An open account's new mode is the group's too: renaming onto it asks to merge first.
    AddMode(*Compte("Epargne").GetModes(), "CB");
    VUVUserModesListe list(supervisor, *group);
    ui.textAnswers = {std::string("CB")};
    ui.yesNoAnswers = {true, true};
    ASSERT_TRUE(list.RenameLine(carte));
    EXPECT_EQ(ModeOfOperation("Epargne"), "CB");
    EXPECT_EQ(ModeOfOperation("Courant"), "CB");
}

// One account fails: every account is as it was, a merge undone too, the group keeps
// the old name, and the user is told which account failed.
TEST_F(UserListes, ARenameThatFailsInOneAccountLeavesEveryAccountAsItWas) {
    AddMode(*Compte("Epargne").GetModes(), "CB");
    FailingModes list(supervisor, *group, "Livret");
    ui.textAnswers = {std::string("CB")};
    ui.yesNoAnswers = {true, true};
    EXPECT_FALSE(list.RenameLine(carte));
    for (const char* name : {"Courant", "Epargne", "Livret"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Holds(name, "Carte"));
    }
    EXPECT_EQ(ModeOfOperation("Courant"), "Carte");
    EXPECT_EQ(ModeOfOperation("Epargne"), "Carte");
    EXPECT_TRUE(group->GetModes()->ResourceExists(Pascal("Carte")));
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 356);
    EXPECT_NE(alerts[0].message.text.find("Livret"), std::string::npos) << alerts[0].message.text;
}

// Cancelling the name, giving the same one or none, changes nothing and asks nothing more.
TEST_F(UserListes, ACancelledUnchangedOrEmptyRenameChangesNothing) {
    VUVUserModesListe list(supervisor, *group);
    for (std::optional<std::string> answer :
         {std::optional<std::string>(), std::optional<std::string>("Carte"), std::optional<std::string>("")}) {
        SCOPED_TRACE(answer.value_or("(annulé)"));
        ui.textAnswers = {answer};
        ui.yesNoAnswers = {true, true};
        ui.requests.clear();
        EXPECT_FALSE(list.RenameLine(carte));
        EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
        for (const char* name : {"Courant", "Epargne", "Livret"}) EXPECT_TRUE(Holds(name, "Carte")) << name;
        EXPECT_EQ(ModeOfOperation("Courant"), "Carte");
        EXPECT_TRUE(group->GetModes()->ResourceExists(Pascal("Carte")));
    }
}

// A group that refuses the new name has the accounts' renames taken back.
TEST_F(UserListes, ARenameTheGroupRefusesLeavesEveryAccountAsItWas) {
    struct Refusing : VUVUserDataViewerResourceHandlerProvider {
        using VUVUserDataViewerResourceHandlerProvider::VUVUserDataViewerResourceHandlerProvider;
        bool RenameData(unsigned long, const unsigned char*) override { return false; }
    };
    struct RefusingGroup : VUVUserModesListe {
        RefusingGroup(Supervisor& supervisor, VUVUserPreferences& group) : VUVUserModesListe(supervisor, group) {
            SetDataProvider(new Refusing(GetHandler(), GetDescription()), true);
        }
    } list(supervisor, *group);
    ui.textAnswers = {std::string("CB")};
    ui.yesNoAnswers = {true};
    EXPECT_FALSE(list.RenameLine(carte));
    for (const char* name : {"Courant", "Epargne", "Livret"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Holds(name, "Carte"));
        EXPECT_FALSE(Holds(name, "CB"));
    }
    EXPECT_EQ(ModeOfOperation("Courant"), "Carte");
}

// The group asks before anything goes, and refuses a mode in use: answered no, or
// refused, every account keeps the mode; answered yes, it goes from all of them.
TEST_F(UserListes, AModeLeavesTheAccountsOnlyWhenTheGroupDeletesIt) {
    VUVUserModesListe list(supervisor, *group);
    const short cheque = AddMode(*group->GetModes(), "Cheque");
    CPArray_T<short> unused, used;
    unused.AddItem(cheque);
    used.AddItem(carte);
    list.DoCopyToComptes(unused, {CPString(Pascal("Cheque"))}, files, true, false);
    const struct {
        const char* name;
        const CPArray_T<short>& refs;
        const char* mode;
        bool yes, gone;
    } cases[] = {
        {"answered no", unused, "Cheque", false, false},
        {"in use", used, "Carte", true, false},
        {"answered yes", unused, "Cheque", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.yesNoAnswers = {c.yes};
        EXPECT_EQ(list.DeleteLines(c.refs), c.gone);
        EXPECT_EQ(group->GetModes()->ResourceExists(Pascal(c.mode)), !c.gone);
        for (const char* name : {"Courant", "Epargne", "Livret"}) EXPECT_EQ(Holds(name, c.mode), !c.gone) << name;
    }
}

// Every group list: its columns titled, each sorting both ways, the lines counting the
// set's records, and the list printed to a PDF that poppler reads back on one page with
// the name column's title and a record.
TEST_F(UserListes, EveryGroupListShowsSortsCountsAndPrintsItsRecords) {
    struct Case {
        const char* table;
        CPResourceSet* set;
        size_t columns;  // shown, the order column included
    };
    const Case cases[] = {
        {"devises", group->GetDevises(), 6},
        {"modes", group->GetModes(), 2},
        {"couleurs", group->GetColors(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        if (c.set->GetResourcesCount() == 0) {
            // A record of the set's defaults under a name of its own.
            std::vector<unsigned char> record(c.set->GetDefaultBufferSize());
            if (!record.empty()) c.set->GetDefaultResource(0, record.data());
            c.set->AddResource(c.set->GetUniqueID(), Pascal("Dollar"), record.data(), uint32_t(record.size()),
                               nullptr);
        }
        auto* list = VUVOpenUserListe(supervisor, *group, c.table);
        ASSERT_NE(list, nullptr);
        const unsigned long count = (unsigned long)c.set->GetResourcesCount();
        ASSERT_GT(count, 0u);
        EXPECT_EQ(list->GetNbOfShownLines(), count);
        std::vector<short> shown;
        std::string nameTitle;
        for (const CPListHeaderItem& column : list->GetListHeader()->GetColumns()) {
            if (!column.visible) continue;
            shown.push_back(column.columnId);
            EXPECT_GT(column.title[0], 0) << column.columnId;
            if (column.columnId == 1) nameTitle = Text(column.title);
        }
        EXPECT_EQ(shown.size(), c.columns);
        for (short column : shown)
            for (bool ascending : {true, false}) {
                list->SetSortColumn((unsigned short)column, ascending, 0, true);
                EXPECT_EQ(list->GetNbOfShownLines(), count) << column;
            }
        list->SetSortColumn(1, true, 0, true);
        Str255 first = {};
        list->BeforeGettingLine(1);
        list->GetLineString(1, 1, first);

        {
            CPPrintFormat format;
            CPPrintPreview preview(supervisor, *list, format, CPString("Liste"));
            preview.IPrintPreview(nullptr, nullptr, true);
            TempFolder pdfFolder;
            pdfFolder.Write("liste.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
            EXPECT_EQ(PdfPageCount(pdfFolder.Path("liste.pdf")), 1);
            const std::string text = PdfText(pdfFolder.Path("liste.pdf"), 1);
            EXPECT_NE(text.find(PlatformMacRomanToUTF8(nameTitle)), std::string::npos) << text;
            EXPECT_NE(text.find(PlatformMacRomanToUTF8(Text(first))), std::string::npos) << text;
        }
        group->RemoveLifeDependant(list);
        delete list;
    }
}

// Progress bars begun, and the values each was given.
struct CountingQuestions : CPQuestions {
    struct Bar : CPProgress {
        explicit Bar(std::vector<short>& values) : values(values) {}
        bool ShowIfTime() override { return false; }
        void NextCursor() override {}
        void SetMessage(const unsigned char*) override {}
        void SetMessage(short, short) override {}
        void SetLimits(short, short) override {}
        void SetValue(short percent) override { values.push_back(percent); }
        short GetValue() override { return values.empty() ? 0 : values.back(); }
        std::vector<short>& values;
    };
    std::unique_ptr<CPProgress> BeginProgress(const unsigned char* message, short, short) override {
        messages.push_back(Text(message));
        return std::make_unique<Bar>(values);
    }
    std::vector<std::string> messages;
    std::vector<short> values;
};

// The walk through the accounts is one bar, a step per account, ending full.
TEST_F(UserListes, ARenameInTheAccountsShowsOneBar) {
    VUVUserModesListe list(supervisor, *group);
    CountingQuestions questions;
    CPScopedQuestions scope(&questions);
    std::string failed;
    ASSERT_TRUE(list.RenameInAllComptes(carte, Pascal("Carte"), Pascal("CB"), files, &failed));
    EXPECT_EQ(questions.messages, std::vector<std::string>{Text(CPString(356, 7))});
    EXPECT_EQ(questions.values, (std::vector<short>{0, 33, 66, 100}));
    EXPECT_TRUE(Holds("Livret", "CB"));
}

// The colours list: the name and the swatch, no order column, no moving lines; the
// picker's colour goes into the group's table, a cancelled picker leaves it.
TEST_F(UserListes, AColourIsChosenWithThePicker) {
    auto* list = VUVOpenUserListe(supervisor, *group, "couleurs");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetDataProvider()->GetNbOfHeaders(), 2);
    EXPECT_FALSE(list->GetDataProvider()->HasCustomSortColumn());
    EXPECT_EQ(list->GetNbOfShownLines(), 32u);

    PlatformScriptedColourPicker picker;
    PlatformColourPicker* previous = PlatformSetColourPicker(&picker);
    picker.answers = {PlatformRGBColor{0x1212, 0x3434, 0x5656}, std::nullopt};
    VUVUserColorsSet& colours = *group->GetColors();
    Str255 name = {};
    colours.GetResourceName(4, name);
    CPArray_T<long> refs;
    refs.AddItem(long(list->DataIndexToDataRef(short(5))));
    // The first colour (id 0) is a line like the others.
    Str255 first = {};
    list->BeforeGettingLine(1);
    list->GetLineString(1, 1, first);
    EXPECT_EQ(Text(first), Text(colours.GetResourceName(0, name)));
    colours.GetResourceName(4, name);
    EXPECT_TRUE(list->CPDataViewer::ModifyLines(refs));
    PlatformRGBColor colour{};
    group->GetColor(4, &colour, nullptr);
    EXPECT_EQ(colour, (PlatformRGBColor{0x1212, 0x3434, 0x5656}));
    ASSERT_EQ(picker.asked.size(), 1u);
    EXPECT_EQ(picker.asked[0].first.text, std::string(reinterpret_cast<char*>(name + 1), name[0]));
    Str255 cell = {};
    list->BeforeGettingLine(5);
    list->GetLineString(5, 2, cell);
    EXPECT_EQ(Text(cell), "#123456");

    EXPECT_FALSE(list->CPDataViewer::ModifyLines(refs));
    group->GetColor(4, &colour, nullptr);
    EXPECT_EQ(colour, (PlatformRGBColor{0x1212, 0x3434, 0x5656}));
    PlatformSetColourPicker(previous);
    group->RemoveLifeDependant(list);
    delete list;
}

TEST(ColourText, ReadsAndWritesSixHexDigits) {
    struct Case {
        const char* text;
        std::optional<PlatformRGBColor> colour;
    };
    const Case cases[] = {
        {"#FF8000", PlatformRGBColor{0xFFFF, 0x8080, 0x0000}},
        {"#ab12cd", PlatformRGBColor{0xABAB, 0x1212, 0xCDCD}},
        {"FF8000", std::nullopt},
        {"#FF80", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF80001", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatformParseColour(c.text), c.colour);
    }
    EXPECT_EQ(PlatformColourText({0xABCD, 0x0012, 0xFFFF}), "#AB00FF");
}

} // namespace

namespace {

class UserListesOnDisk : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        group = VUVGetUserPreferences();
        carte = AddMode(*group->GetModes(), "Carte");
        // Courant and Epargne open, Livret closed on disk; each with the mode, used by
        // an operation.
        for (const char* name : {"Courant", "Epargne", "Livret"}) {
            VUVUserCompteServices* made = nullptr;
            ASSERT_TRUE(app->CreateCompte(dir.Spec(name), &made));
            auto& compte = dynamic_cast<VUVCompte&>(*made);
            Operation op;
            op.mode = AddMode(*compte.GetModes(), "Carte");
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
            group->AddCompte(dir.Spec(name));
            if (std::string(name) == "Livret") delete &compte;
        }
        files = {dir.Spec("Courant"), dir.Spec("Epargne"), dir.Spec("Livret")};
    }
    static short AddMode(CPResourceSet& set, const char* name) {
        Mode mode;
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &mode, sizeof mode, nullptr);
        return id;
    }
    // The account's operation's mode, and whether it holds a mode of that name; an
    // account that was closed is read from its file and closed again.
    std::pair<std::string, bool> Read(const char* name, const char* mode) {
        VUVUserCompteServices* open = nullptr;
        const bool wasOpen = group->GetCompte(dir.Spec(name), &open, false);
        if (!wasOpen && !app->OpenCompte(dir.Spec(name), &open, false, false)) return {"?", false};
        auto& compte = dynamic_cast<VUVCompte&>(*open);
        Operation op;
        int32_t id = 0;
        Str255 text = {};
        if (compte.GetFirstOperation(op, id)) compte.GetModes()->GetResourceName(op.mode, text);
        const std::pair<std::string, bool> read{Text(text), compte.GetModes()->ResourceExists(Pascal(mode))};
        if (!wasOpen) delete &compte;
        return read;
    }

    VUVUserPreferences* group = nullptr;
    short carte = 0;
    std::vector<FSSpec> files;
};

} // namespace

// With a closed account on disk: a new mode copied, the mode renamed and the new one
// deleted reach the file, whose operation keeps its mode under the new name.
TEST_F(UserListesOnDisk, ModeChangesReachAClosedAccountsFile) {
    VUVUserCompteServices* open = nullptr;
    ASSERT_FALSE(group->GetCompte(dir.Spec("Livret"), &open, false));
    VUVUserModesListe list(*app, *group);
    const short cheque = AddMode(*group->GetModes(), "Cheque");
    CPArray_T<short> refs;
    refs.AddItem(cheque);
    list.DoCopyToComptes(refs, {CPString(Pascal("Cheque"))}, files, true, false);
    ui.textAnswers = {std::string("CB")};
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(list.RenameLine(carte));
    for (const char* name : {"Courant", "Epargne", "Livret"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(name, "Cheque"), (std::pair<std::string, bool>{"CB", true}));
        EXPECT_FALSE(Read(name, "Carte").second);
    }
    list.DoDeleteFromComptes({CPString(Pascal("Cheque"))});
    for (const char* name : {"Courant", "Epargne", "Livret"})
        EXPECT_EQ(Read(name, "Cheque"), (std::pair<std::string, bool>{"CB", false})) << name;
}
