// What the register makes from its lines: a scheduled operation, a predefined
// operation or split, each named, edited (confirmed or cancelled), undone and redone
// in its table; and documents filled in from a model for the selected lines.
#include "account/VUV3Compte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPResourceSet.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Schedules.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVCompteListDocuments.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : uint32_t { kCmdUndo = 11, kCmdPredefinir = 3004, kCmdAutomatiser = 3005, kCmdDocument = 3018 };

class LineRecords : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        scopedUI = std::make_unique<PlatformScopedUI>(ui);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        folder.Write("Courant", "c");
        compte = new MemoryCompte("Courant", folder.path.c_str());
        compte->Open();
        categorie = AddName(*compte->GetCategories(), "Logement");
        mode = AddName(*compte->GetModes(), "Ch\x8Fque");
        tiers = AddName(*compte->GetTiers(), "Agence du Port");
        // Numbered 1, 3 and 5 in the register's words.
        salaire = Add("Salaire", Day(27, 2, 2026), 2500, kOpEngage);
        loyer = Add("Loyer de mars", Day(5, 3, 2026), -1025.5, kOpPointe);
        courses = Add("Courses", Day(10, 3, 2026), -25.5, kOpEngage);
        AddSplit(loyer, "Charges", -125.5);
        AddSplit(loyer, "Loyer nu", -700);
        list = new TestCompteList(*compte);
        list->ICompteList(nullptr);
        list->ShowGroups(false);
    }
    void TearDown() override {
        delete compte;
        group.reset();
        scopedDesktop.reset();
        scopedUI.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    short AddName(CPResourceSet& set, const char* name) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        set.AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
        return id;
    }
    int32_t Add(const char* label, uint32_t date, double amount, OpStatus status) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = amount;
        op.montantTva = amount < 0 ? -4.25 : 0;
        op.status = status;
        op.categorie = categorie;
        op.mode = mode;
        op.tiers = tiers;
        CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal("1234567"));
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    void AddSplit(int32_t opId, const char* label, double amount) {
        Operation op;
        compte->GetOperation(opId, &op);
        SousOperation line(op);
        CPStrCopy(Pascal(label), line.libelle);
        line.montant = amount;
        line.mois = 4;
        int32_t id = 0;
        compte->AddSousOperation(opId, line, &id);
    }
    void Select(std::vector<uint32_t> lines) {
        CocoaListViewController* c = list->GetListView()->GetListController();
        c->selectAllLines(false);
        for (uint32_t line : lines) c->selectLine(int(line - 1), true);
    }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        list->GetCommandState(command, &enabled, &checked);
        return enabled;
    }
    bool CanUndo() {
        bool enabled = false, checked = false;
        list->GetActionHandler().GetCommandState(kCmdUndo, &enabled, &checked);
        return enabled;
    }
    // The prompts asked for text, in order.
    std::vector<std::string> Prompts() {
        std::vector<std::string> texts;
        for (const auto& r : ui.Of(PlatformRequestKind::AskText)) texts.push_back(r.message.text);
        return texts;
    }
    void Confirm() { input.push_back(Key(0, '\r', 0)); }
    void Cancel() { input.push_back(Key(0, 27, 0)); }

    PlatformScriptedInteraction ui;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedUI> scopedUI;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
    TempFolder folder;
    std::unique_ptr<MemoryUserPreferences> group;
    MemoryCompte* compte = nullptr;
    TestCompteList* list = nullptr;
    short categorie = 0, mode = 0, tiers = 0;
    int32_t salaire = 0, loyer = 0, courses = 0;
};

// ---------------------------------------------------------------- scheduled operation

TEST_F(LineRecords, AnExpenseBecomesAMonthlyScheduleThatUndoRemovesAndRedoAddsAgain) {
    VUVCompteOpAutosSet& set = *compte->GetOpAutomatiques();
    ASSERT_EQ(Words(list->GetLines()), "O1 O3 O5");
    Select({3});
    ui.textAnswers.push_back("Courses du mois");
    Confirm();
    list->DoCommand(kCmdAutomatiser);
    ASSERT_EQ(set.GetResourcesCount(), 1);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0], "Nom de l\xD5op\x8Eration automatique :");
    short id = 0;
    OperationAuto record;
    ASSERT_TRUE(set.ReadResource(Pascal("Courses du mois"), &id, &record));
    Operation op;
    compte->GetOperation(courses, &op);
    // A month on (the editor keeps the day, not the time of day).
    EXPECT_EQ(record.next / 86400, DateOffset(op.date, 1, kTimeMonths) / 86400);
    EXPECT_EQ(record.periode, 1);
    EXPECT_EQ(record.periodeUnit, kTimeMonths);
    EXPECT_EQ(record.createBefore, 1);
    EXPECT_EQ(record.before, 2);
    EXPECT_EQ(record.beforeUnit, kTimeWeeks);
    EXPECT_EQ(Text(record.libelle), "Courses");
    EXPECT_EQ(record.debCred, 0);
    EXPECT_EQ(Text(record.montant), "25,50");
    EXPECT_EQ(record.categorie, categorie);
    EXPECT_EQ(record.mode, mode);
    EXPECT_EQ(record.tiers, tiers);
    EXPECT_EQ(record.mois, kMonthCurrent);

    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(set.GetResourcesCount(), 0);
    ASSERT_TRUE(list->GetActionHandler().RedoLastAction());
    ASSERT_EQ(set.GetResourcesCount(), 1);
    OperationAuto again;
    ASSERT_TRUE(set.ReadResource(Pascal("Courses du mois"), &id, &again));
    EXPECT_EQ(Text(again.montant), "25,50");
    EXPECT_EQ(again.next, record.next);

    // Deleted by the user since: undo has nothing to remove.
    set.RemoveResource(id, set.GetResourceIndex(id));
    EXPECT_FALSE(list->GetActionHandler().UndoLastAction());
}

TEST_F(LineRecords, ACancelledEditorOrNameLeavesNoScheduleAndNothingToUndo) {
    VUVCompteOpAutosSet& set = *compte->GetOpAutomatiques();
    Select({3});
    ASSERT_TRUE(Enabled(kCmdAutomatiser));
    ui.textAnswers.push_back("Courses du mois");
    Cancel();
    list->DoCommand(kCmdAutomatiser);
    EXPECT_EQ(set.GetResourcesCount(), 0);
    EXPECT_FALSE(CanUndo());

    for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ui.textAnswers.push_back(answer);
        list->DoCommand(kCmdAutomatiser);
        EXPECT_EQ(set.GetResourcesCount(), 0);
        EXPECT_FALSE(CanUndo());
    }
    // A split line is no operation.
    ASSERT_TRUE(list->ExtendOperation(2, true));
    Select({3});
    EXPECT_FALSE(Enabled(kCmdAutomatiser));
    EXPECT_FALSE(list->GetActionHandler().PostToDoAction(new VUVCompteListAutomatiserAction(*list)));
}

// ---------------------------------------------------------------- predefined operation or split

TEST_F(LineRecords, AReconciledOperationBecomesACommittedPredefinedOperation) {
    VUVCompteOpPredsSet& set = *compte->GetOpPredefinies();
    // Only the first selected line counts (the command itself wants one line).
    Select({2, 3});
    ASSERT_FALSE(Enabled(kCmdPredefinir));
    ui.textAnswers.push_back("Loyer");
    ui.yesNoAnswers.push_back(true);
    Confirm();
    list->GetActionHandler().PostToDoAction(new VUVCompteListPredefinirAction(*list));
    EXPECT_EQ(set.GetResourcesCount(), 1);
    ASSERT_TRUE(CanUndo());
    short id = 0;
    OpPredefinie record;
    ASSERT_TRUE(set.ReadResource(Pascal("Loyer"), &id, &record));
    EXPECT_EQ(Text(record.libelle), "Loyer de mars");
    EXPECT_EQ(record.debCred, 0);
    EXPECT_EQ(Text(record.montant), "1025,50");
    EXPECT_EQ(record.askForMontant, 1);
    EXPECT_EQ(record.askForDate, 1);
    EXPECT_EQ(record.status, kOpEngage);
    EXPECT_EQ(record.date, Day(5, 3, 2026));
    EXPECT_EQ(record.mois, kMonthCurrent);
    EXPECT_EQ(record.categorie, categorie);
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(set.GetResourcesCount(), 0);

    // Cancelled in the editor: no record left behind.
    ui.textAnswers.push_back("Loyer");
    ui.yesNoAnswers.push_back(false);
    Cancel();
    list->DoCommand(kCmdPredefinir);
    EXPECT_EQ(set.GetResourcesCount(), 0);
    EXPECT_FALSE(CanUndo());
}

TEST_F(LineRecords, ASplitLineBecomesAPredefinedSplit) {
    VUVCompteSsOpPredsSet& set = *compte->GetSousOpPredefinies();
    ASSERT_TRUE(list->ExtendOperation(2, true));
    ASSERT_EQ(Words(list->GetLines()).substr(0, 6), "O1 O3+");
    Select({3});
    ui.textAnswers.push_back("Charges");
    ui.yesNoAnswers.push_back(false);
    Confirm();
    list->DoCommand(kCmdPredefinir);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0], "Nom de la ventilation pr\x8E" "d\x8E" "finie :");
    short id = 0;
    SousOpPredefinie record;
    ASSERT_TRUE(set.ReadResource(Pascal("Charges"), &id, &record));
    EXPECT_EQ(Text(record.libelle), "Charges");
    EXPECT_EQ(Text(record.montant), "125,50");
    EXPECT_EQ(record.debCred, 0);
    EXPECT_EQ(record.askForMontant, 0);
    EXPECT_EQ(record.opCategorie, 0);
    EXPECT_EQ(record.opAffectation, 0);
    EXPECT_EQ(record.mois, 4);
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(set.GetResourcesCount(), 0);
    ASSERT_TRUE(list->GetActionHandler().RedoLastAction());
    EXPECT_TRUE(set.ReadResource(Pascal("Charges"), &id, &record));
}

// ---------------------------------------------------------------- documents

// A plain text model keeps its length: each value fills its placeholder, marks
// included, cut or padded with spaces.
std::string Fit(std::string value, size_t width) {
    value.resize(width, ' ');
    return value;
}

TEST_F(LineRecords, ADocumentForEachSelectedLineWithItsValues) {
    FSSpec models;
    ASSERT_TRUE(group->GetModelsFolder(12, &models, true));
    // Mac Roman, the variables between its guillemets; the last is the account's.
    const std::vector<std::string> names = {"DateOperation", "Libelle", "Montant", "MontantTVA", "ModePaiement",
                                            "NumeroCheque", "Categorie", "Tiers", "Mois", "Banque"};
    std::string model;
    for (const std::string& name : names) model += "\xC7" + name + "\xC8\r";
    std::ofstream(PlatformSpecPath(models) + "/Re\xC3\xA7u.txt", std::ios::binary) << model;
    folder.Write("ancien.txt", "un document d'avant, plus long que le nouveau, qui le remplace en entier");
    ASSERT_TRUE(list->ExtendOperation(2, true));
    Select({2, 3});
    ui.saveFileAnswers.push_back(folder.Spec("loyer.txt"));
    ui.saveFileAnswers.push_back(folder.Spec("ancien.txt"));
    ASSERT_TRUE(Enabled(kCmdDocument));
    list->DoCommand(kCmdDocument);

    const auto saves = ui.Of(PlatformRequestKind::SaveFile);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].message.text, "Loyer de mars");
    auto expected = [&](std::vector<std::string> values) {
        std::string text;
        for (size_t n = 0; n < names.size(); ++n) text += Fit(values[n], names[n].size() + 2) + "\r";
        return text;
    };
    EXPECT_EQ(folder.Read("loyer.txt"), expected({"05/03/26", "Loyer de mars", "-1025,50", "-4,25", "Ch\x8Fque",
                                                  "1234567", "Logement", "Agence du Port", "Mars", ""}));
    // A split: its own label, amount and month; the operation's date, mode and VAT.
    EXPECT_EQ(folder.Read("ancien.txt"), expected({"05/03/26", "Charges", "-125,50", "-4,25", "Ch\x8Fque",
                                                   "1234567", "Logement", "Agence du Port", "Avril", ""}));
    // Both opened at the end.
    ASSERT_EQ(desktop.sent.size(), 2u);
    for (const auto& sent : desktop.sent) EXPECT_EQ(sent.event.eventID, CPFourCC("odoc"));
}

TEST_F(LineRecords, ACancelledSaveStopsTheSeriesAndTheDocumentsMadeAreOpened) {
    FSSpec models;
    ASSERT_TRUE(group->GetModelsFolder(12, &models, true));
    std::ofstream(PlatformSpecPath(models) + "/Lettre.txt", std::ios::binary) << "\xC7Libelle\xC8";
    Select({1, 2, 3});
    ui.saveFileAnswers.push_back(folder.Spec("salaire.txt"));
    ui.saveFileAnswers.push_back(std::nullopt);
    list->DoCommand(kCmdDocument);
    EXPECT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 2u);
    EXPECT_EQ(folder.Read("salaire.txt"), "Salaire  ");
    EXPECT_EQ(desktop.sent.size(), 1u);

    // The account's own file is never replaced by a document.
    const std::string before = folder.Read("Courant");
    Select({1});
    ui.saveFileAnswers.push_back(folder.Spec("Courant"));
    list->DoCommand(kCmdDocument);
    EXPECT_EQ(folder.Read("Courant"), before);
}

} // namespace
