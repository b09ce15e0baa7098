// The register's display actions done, undone with the selection back and redone:
// hiding the selection or the others, opening and closing split lines and groups
// (one or all with the option key), and which of them the selection enables; the
// notes and enclosures of lines, an enclosure that could run a program being shown,
// never opened.
#include "account/VUV3Compte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPHandle.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "records/Categorie.h"
#include "register/VUVCompteListDisplayActions.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : uint32_t {
    kCmdUndo = 11,
    kCmdMasquerSelection = 3008,
    kCmdDeployer = 3009,
    kCmdContracter = 3010,
    kCmdExpandGroup = 3019,
    kCmdCollapseGroup = 3020,
    kCmdMasquerOthers = 3021,
    kCmdSetEnclosure = 3113,
    kCmdShowEnclosure = 3114,
    kCmdOpenEnclosure = 3115,
    kCmdRemoveEnclosure = 3116,
    kCmdRemoveNote = 3119,
};

class DisplayActions : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        scopedUI = std::make_unique<PlatformScopedUI>(ui);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
        group = std::make_unique<MemoryUserPreferences>();
        folder.Write("Courant", "c");
        compte = new MemoryCompte("Courant", folder.path.c_str());
        compte->Open();
        // Numbered 1, 3, 5, 7 and 9 in the register's words; February then March.
        salaire = Add("Salaire", Day(27, 2, 2026), 2500);
        loyer = Add("Loyer", Day(5, 3, 2026), -850);
        Add("Boulangerie", Day(3, 3, 2026), -4.20);
        Add("March\x8E", Day(10, 3, 2026), -35.50);
        Add("Loyer f\x8Evrier", Day(5, 2, 2026), -850);
        AddSplit(loyer, "Charges", -150);
        AddSplit(loyer, "Loyer nu", -700);
        list = new TestCompteList(*compte);
        list->ICompteList(nullptr);
    }
    void TearDown() override {
        PlatformSetModifierKeys(0);
        delete compte; // its register with it
        group.reset();
        scopedDesktop.reset();
        scopedUI.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    int32_t Add(const char* label, uint32_t date, double amount) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    int32_t AddSplit(int32_t opId, const char* label, double amount) {
        Operation op;
        compte->GetOperation(opId, &op);
        SousOperation line(op);
        CPStrCopy(Pascal(label), line.libelle);
        line.montant = amount;
        int32_t id = 0;
        compte->AddSousOperation(opId, line, &id);
        return id;
    }
    // The lines, by their words, made the selection.
    void Select(std::vector<std::string> words) {
        CocoaListViewController* c = list->GetListView()->GetListController();
        c->selectAllLines(false);
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
            ListDataItem item;
            list->GetListItem(n, &item);
            std::string word = Word(item);
            if (!word.empty() && word.back() == '+') word.pop_back();
            for (const std::string& w : words)
                if (w == word) c->selectLine(int(n - 1), true);
        }
    }
    std::string Selected() {
        std::string text;
        for (uint32_t line : list->GetListView()->GetSelectedLines()) {
            ListDataItem item;
            list->GetListItem(line, &item);
            text += (text.empty() ? "" : " ") + Word(item);
        }
        return text;
    }
    std::string Lines() { return Words(list->GetLines()); }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(list->GetCommandState(command, &enabled, &checked)) << command;
        return enabled;
    }
    void Command(uint32_t command, bool option = false) {
        PlatformSetModifierKeys(option ? kPlatformOptionKey : 0);
        EXPECT_TRUE(list->DoCommand(command)) << command;
        PlatformSetModifierKeys(0);
    }
    bool CanUndo() {
        bool enabled = false, checked = false;
        list->GetActionHandler().GetCommandState(kCmdUndo, &enabled, &checked);
        return enabled;
    }
    bool Undo() { return list->GetActionHandler().UndoLastAction(); }
    bool Redo() { return list->GetActionHandler().RedoLastAction(); }

    PlatformScriptedInteraction ui;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedUI> scopedUI;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
    std::unique_ptr<MemoryUserPreferences> group;
    TempFolder folder;
    MemoryCompte* compte = nullptr;
    TestCompteList* list = nullptr;
    int32_t salaire = 0, loyer = 0;
};

constexpr const char* kAll = "H9 O9 O1 H5 O5 O3 O7";

// ---------------------------------------------------------------- hiding

TEST_F(DisplayActions, HidingTheSelectionKeepsTheGroupsAndUndoShowsAndReselects) {
    ASSERT_EQ(Lines(), kAll);
    Select({"O1", "O5"});
    ASSERT_TRUE(Enabled(kCmdMasquerSelection));
    Command(kCmdMasquerSelection);
    EXPECT_EQ(Lines(), "H9 O9 H3 O3 O7");
    EXPECT_FALSE(list->IsShowAll());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
    EXPECT_EQ(Selected(), "O1 O5");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Lines(), "H9 O9 H3 O3 O7");
}

TEST_F(DisplayActions, HidingTheOthersWorksOnEveryLineNotSelected) {
    Select({"O3"});
    ASSERT_TRUE(Enabled(kCmdMasquerOthers));
    Command(kCmdMasquerOthers);
    EXPECT_EQ(Lines(), "H3 O3");
    // The user's own selection comes back, not the lines that were hidden.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
    EXPECT_EQ(Selected(), "O3");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Lines(), "H3 O3");
    ASSERT_TRUE(Undo());

    // With nothing selected the command is off; the action itself hides everything.
    Select({});
    EXPECT_FALSE(Enabled(kCmdMasquerOthers));
    EXPECT_TRUE(list->GetActionHandler().PostToDoAction(new VUVCompteListMasquerOthersAction(*list)));
    EXPECT_EQ(Lines(), "");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
}

// ---------------------------------------------------------------- split lines

TEST_F(DisplayActions, SplitLinesOpenAndCloseOneOrAll) {
    Select({"O3"});
    EXPECT_TRUE(Enabled(kCmdDeployer));
    EXPECT_FALSE(Enabled(kCmdContracter));
    Command(kCmdDeployer);
    const std::string open = "H9 O9 O1 H5 O5 O3+ S3.1 S3.2 O7";
    EXPECT_EQ(Lines(), open);
    EXPECT_EQ(Selected(), "O3+");
    EXPECT_FALSE(Enabled(kCmdDeployer));
    EXPECT_TRUE(Enabled(kCmdContracter));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
    EXPECT_EQ(Selected(), "O3");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Lines(), open);

    Command(kCmdContracter);
    EXPECT_EQ(Lines(), kAll);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), open);

    // With the option key: every operation, whatever is selected.
    Select({"O9"});
    Command(kCmdContracter, true);
    EXPECT_EQ(Lines(), kAll);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), "H9 O9+ O1+ H5 O5+ O3+ S3.1 S3.2 O7+");
    Command(kCmdDeployer, true);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
}

TEST_F(DisplayActions, OpeningAnOperationWithoutSplitsIsStillUndoableButSplitLinesAloneAreNot) {
    Select({"O7"});
    Command(kCmdDeployer);
    EXPECT_EQ(Lines(), "H9 O9 O1 H5 O5 O3 O7+");
    EXPECT_TRUE(CanUndo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);

    Select({"O3"});
    Command(kCmdDeployer);
    Select({"S3.1", "S3.2"});
    EXPECT_FALSE(list->GetActionHandler().PostToDoAction(new VUVCompteListDeployerAction(*list)));
    EXPECT_FALSE(list->GetActionHandler().PostToDoAction(new VUVCompteListContracterAction(*list)));
    EXPECT_FALSE(CanUndo());
}

// ---------------------------------------------------------------- groups

TEST_F(DisplayActions, GroupsCollapseAndExpandOneOrAll) {
    Select({"H5"});
    EXPECT_TRUE(Enabled(kCmdCollapseGroup));
    EXPECT_FALSE(Enabled(kCmdExpandGroup));
    Command(kCmdCollapseGroup);
    EXPECT_EQ(Lines(), "H9 O9 O1 H5-");
    EXPECT_EQ(Selected(), "H5-");
    EXPECT_TRUE(Enabled(kCmdExpandGroup));
    EXPECT_FALSE(Enabled(kCmdCollapseGroup));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), kAll);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Lines(), "H9 O9 O1 H5-");

    Command(kCmdExpandGroup);
    EXPECT_EQ(Lines(), kAll);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), "H9 O9 O1 H5-");
    EXPECT_EQ(Selected(), "H5-");

    // All groups: undo turns back only the ones that changed.
    Command(kCmdCollapseGroup, true);
    EXPECT_EQ(Lines(), "H9- H5-");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), "H9 O9 O1 H5-");
    Command(kCmdExpandGroup, true);
    EXPECT_EQ(Lines(), kAll);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Lines(), "H9 O9 O1 H5-");

    // A collapse finding no header is not kept.
    Select({"O9"});
    EXPECT_FALSE(list->GetActionHandler().PostToDoAction(new VUVCompteListCollapseGroupAction(*list)));
}

TEST_F(DisplayActions, WhichCommandsTheSelectionEnables) {
    struct Case {
        const char* name;
        std::vector<std::string> selection;
        bool hide, deployer, contracter, expand, collapse;
    } cases[] = {
        {"nothing", {}, false, false, false, false, false},
        {"one closed operation", {"O5"}, true, true, false, false, false},
        {"one expanded header", {"H5"}, false, false, false, false, true},
        {"two lines of any kind", {"H5", "O5"}, false, true, true, true, true},
        {"an operation first, then a header", {"O1", "H5"}, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        EXPECT_EQ(Enabled(kCmdMasquerSelection), c.hide);
        EXPECT_EQ(Enabled(kCmdMasquerOthers), c.hide);
        EXPECT_EQ(Enabled(kCmdDeployer), c.deployer);
        EXPECT_EQ(Enabled(kCmdContracter), c.contracter);
        EXPECT_EQ(Enabled(kCmdExpandGroup), c.expand);
        EXPECT_EQ(Enabled(kCmdCollapseGroup), c.collapse);
    }
}

// ---------------------------------------------------------------- notes and enclosures

TEST_F(DisplayActions, AnEnclosureThatCouldRunAProgramIsShownNeverOpened) {
    folder.Write("facture.pdf", "%PDF-1.4");
    folder.Write("script.sh", "#!/bin/sh\nrm -rf ~\n");
    chmod(folder.Path("script.sh").c_str(), 0755);
    folder.Write("lanceur.desktop", "[Desktop Entry]\nType=Application\nExec=rm -rf ~\n");
    folder.Write("programme", "\x7F" "ELF");
    chmod(folder.Path("programme").c_str(), 0700);
    struct Case {
        const char* file;
        uint32_t request;
    } cases[] = {
        {"facture.pdf", CPFourCC("odoc")},
        {"script.sh", CPFourCC("mvis")},
        {"lanceur.desktop", CPFourCC("mvis")},
        {"programme", CPFourCC("mvis")},
    };
    Select({"O1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        compte->SetEnclosure(salaire, folder.Spec(c.file));
        desktop.sent.clear();
        Command(kCmdOpenEnclosure);
        ASSERT_EQ(desktop.sent.size(), 1u);
        EXPECT_EQ(desktop.sent[0].event.eventID, c.request);
    }
    EXPECT_FALSE(CanUndo()) << "enclosure actions are never kept for undo";
}

TEST_F(DisplayActions, EnclosuresAreSetShownAndRemovedLineByLine) {
    folder.Write("bail.pdf", "%PDF");
    folder.Write("quittance.pdf", "%PDF");
    // One file for every selected line; a cancelled choice changes nothing.
    Select({"O1", "O5"});
    ui.chooseFileAnswers.push_back(std::nullopt);
    Command(kCmdSetEnclosure);
    EXPECT_FALSE(compte->HasEnclosure(salaire));
    ui.chooseFileAnswers.push_back(folder.Spec("quittance.pdf"));
    Command(kCmdSetEnclosure);
    EXPECT_TRUE(compte->HasEnclosure(salaire));
    desktop.sent.clear();
    Command(kCmdShowEnclosure);
    ASSERT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(desktop.sent[0].event.eventID, CPFourCC("mvis"));

    // A split line without an enclosure: asked, answered yes, given a file: the split
    // gets it, not its operation.
    Select({"O3"});
    Command(kCmdDeployer);
    Select({"S3.2"});
    ListDataItem item;
    list->GetListItem(list->GetListView()->GetSelectedLines().at(0), &item);
    ui.yesNoAnswers.push_back(true);
    ui.chooseFileAnswers.push_back(folder.Spec("bail.pdf"));
    Command(kCmdShowEnclosure);
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_NE(ui.Of(PlatformRequestKind::YesNo)[0].message.text.find("Loyer nu"), std::string::npos);
    SousOperation sousOp;
    int32_t sousOpId = 0;
    ASSERT_TRUE(list->GetLineSousOperation(item, &sousOp, &sousOpId));
    EXPECT_TRUE(compte->HasEnclosure(loyer, sousOpId));
    EXPECT_FALSE(compte->HasEnclosure(loyer));

    // Removing: lines without one are passed over without a word.
    Select({"O1", "O9", "S3.2"});
    const size_t asked = ui.requests.size();
    Command(kCmdRemoveEnclosure);
    EXPECT_FALSE(compte->HasEnclosure(salaire));
    EXPECT_FALSE(compte->HasEnclosure(loyer, sousOpId));
    EXPECT_EQ(ui.requests.size(), asked);
}

TEST_F(DisplayActions, RemovingNotesTakesThemFromOperationsAndSplits) {
    Select({"O3"});
    Command(kCmdDeployer);
    ListDataItem split;
    list->GetListItem(7, &split);
    SousOperation sousOp;
    int32_t sousOpId = 0;
    ASSERT_TRUE(list->GetLineSousOperation(split, &sousOp, &sousOpId));
    CPText text;
    text.text = CPNewHandle("Relev\x8E du compteur", 18);
    VUVSmallNoteInfos infos;
    compte->SetNote(kVUVOperationNote, loyer, 0, text, infos);
    compte->SetNote(kVUVSousOperationNote, loyer, sousOpId, text, infos);
    ASSERT_TRUE(compte->HasNote(loyer));
    ASSERT_TRUE(compte->HasNote(loyer, sousOpId));
    Select({"O3", "S3.1", "O1"});
    Command(kCmdRemoveNote);
    EXPECT_FALSE(compte->HasNote(loyer));
    EXPECT_FALSE(compte->HasNote(loyer, sousOpId));
    EXPECT_FALSE(CanUndo());
}

} // namespace
