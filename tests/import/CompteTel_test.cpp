// The bank-data module over an account: statement files loaded (new lines only, a
// failed load leaving the data file as it was, a file of no known format said so),
// the operation or operations a line matches, the operation a line makes, the
// actions done, undone and redone, and the card views (a deferred debit settled, each
// card's lines, card lists loaded again).
#include "account/VUVDocumentHooks.h"
#include "core/CPCoreHooks.h"
#include "import/VUVCompteTel.h"
#include "import/VUVCompteTelAction.h"

#include "account/VUVCompteWindows.h"
#include "account/VUVOperationEditors.h"
#include "core/CPComptaReleveItem.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPStream.h"
#include "core/CPQuestions.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/VUVEntryEditors.h"
#include "records/Operation.h"
#include "records/SortComparators.h"
#include "mainwindow/VUVStandardList.h"
#include "records/VUVRecordHooks.h"
#include "ui/CPWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <tuple>

namespace {

constexpr uint32_t kDay = 86400;

uint32_t Date(int year, int month, int day) {
    PlatformDateTime f{int16_t(year), int16_t(month), int16_t(day), 0, 0, 0, 0};
    return PlatformDateToSeconds(f);
}

const uint32_t kNow = Date(2026, 3, 20) + 10 * 3600;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Answers every question as told and counts them.
struct Answers : CPQuestions {
    bool yes = true;
    int alerts = 0, asked = 0;
    void Alert(const PlatformMessage&) override { ++alerts; }
    bool YesNo(const PlatformMessage&) override { return ++asked, yes; }
    bool Confirm(const PlatformMessage&) override { return ++asked, yes; }
};

struct CompteTel : testing::Test {
    TempFolder folder;
    MemoryCompte compte;
    VUVCompteTel* module = nullptr;
    Answers answers;

    void SetUp() override {
        PlatformSetTestClock(kNow);
        gCoreHooks.questions = &answers;
        compte.Open();
        module = new VUVCompteTel(compte);
        module->ICompteModule();
        FSSpec data;
        PlatformPathToSpec(folder.path + "/data", &data);
        module->SetDataFile(data);
        module->Preload();
        module->ReadData();
        module->LoadData();
    }
    void TearDown() override {
        delete module;
        gCoreHooks.questions = nullptr;
        PlatformSetTestClock(std::nullopt);
        PlatformSetTickSource(nullptr);
    }

    std::string DataPath() const { return folder.path + "/data"; }

    // A QIF statement of (day of March, amount, payee, number) lines.
    struct Line {
        int day;
        double amount;
        const char* payee;
        const char* number = "";
    };
    FSSpec Qif(const std::vector<Line>& lines, const char* name = "releve.qif", int badAt = 0) {
        std::string text = "!Type:Bank\r\n";
        int n = 0;
        for (const Line& l : lines) {
            ++n;
            char date[32];
            std::snprintf(date, sizeof date, "%02d/03/2026", l.day);
            text += std::string("D") + (n == badAt ? "99/99/zz" : date) + "\r\n";
            std::ostringstream amount;
            amount.precision(2);
            amount << std::fixed << l.amount;
            text += "T" + amount.str() + "\r\n";
            text += std::string("P") + l.payee + "\r\n";
            if (*l.number) text += std::string("N") + l.number + "\r\n";
            text += "^\r\n";
        }
        Spit(folder.path + "/" + name, text);
        FSSpec spec;
        PlatformPathToSpec(folder.path + "/" + name, &spec);
        return spec;
    }

    int32_t AddOp(double amount, uint32_t date, OpStatus status = kOpEngage, const char* number = "",
                  short tiers = 0) {
        Operation op(&compte, false);
        op.montant = amount;
        op.date = date;
        op.status = status;
        op.tiers = tiers;
        CPSetFieldText(op.noCheque, sizeof(op.noCheque), Pascal(number));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }

    VUVInternetDataItem LineOf(double amount, uint32_t date, const char* number = "", const char* label = "") {
        VUVInternetDataItem line;
        line.kind = kVUVDataOperation;
        line.montant = amount;
        line.date = date;
        CPStrCopy(Pascal(number), line.numero);
        CPStrCopy(Pascal(label), line.libelle);
        return line;
    }

    Operation Op(int32_t id) {
        Operation op;
        compte.GetOperation(id, &op);
        return op;
    }
    int32_t IdAt(uint32_t row) const { return module->GetOperations()[row - 1]; }
};

TEST_F(CompteTel, ALoadTakesTheNewLinesOnly) {
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    prefs.importDate = Date(2026, 3, 12);
    compte.SetPrefs(prefs);
    const FSSpec file = Qif({{11, -10, "ONZE"}, {12, -20, "DOUZE"}, {13, -30, "TREIZE 1234567"}});
    ASSERT_TRUE(module->LoadBanqueFile(file, false, false));
    ASSERT_EQ(module->GetShownCount(), 1u);
    EXPECT_EQ(Text(module->GetDataItem(1).libelle), "TREIZE 1234567");
    // The number found in the label is the line's, the file keeps none.
    EXPECT_EQ(Text(module->GetDataItem(1).numero), "1234567");
    EXPECT_NE(Slurp(DataPath()).find("\t\t\r"), std::string::npos);
    compte.GetPrefs(prefs);
    EXPECT_EQ(uint32_t(prefs.importDate), Date(2026, 3, 13));

    module->DoUserLastDateBackOneDay();
    ASSERT_TRUE(module->LoadBanqueFile(file, false, false));
    EXPECT_EQ(module->GetShownCount(), 2u);
    module->DoUserInitLastDate();
    ASSERT_TRUE(module->LoadBanqueFile(file, false, false));
    EXPECT_EQ(module->GetShownCount(), 5u);
}

TEST_F(CompteTel, ALoadWhoseLinesAreAllOlderThanTheLastLoadSaysSo) {
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{11, -10, "ONZE"}, {13, -30, "TREIZE"}}, "premier.qif"), false, false));
    const std::string before = Slurp(DataPath());
    // Lines on the last load's date or before it, with and without a balance: nothing is
    // added, the data file stays as it was and the reason is given.
    const struct {
        const char* what;
        std::vector<Line> lines;
    } cases[] = {
        {"the same file again", {{11, -10, "ONZE"}, {13, -30, "TREIZE"}}},
        {"older lines only", {{2, -1, "DEUX"}, {12, -5, "DOUZE"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VUVStatementLoadError error;
        EXPECT_FALSE(module->LoadBanqueFile(Qif(c.lines, "encore.qif"), false, false, &error));
        EXPECT_EQ(error.code, 1);
        CPString text(353, 126);
        ASSERT_GT(text.GetLength(), 0);
        Str255 date;
        CPStrInsertVar(text, 1, CPDateToStr(Date(2026, 3, 13), date));
        EXPECT_EQ(Text(error.text), Text(text));
        EXPECT_EQ(Slurp(DataPath()), before);
        EXPECT_EQ(module->GetShownCount(), 2u);
    }
    // One newer line among them is loaded as before.
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{13, -30, "TREIZE"}, {14, -40, "QUATORZE"}}, "suite.qif"), false, false));
    EXPECT_EQ(module->GetShownCount(), 3u);
}

TEST_F(CompteTel, AFailedLoadLeavesTheDataFileAsItWas) {
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{2, -5, "AVANT"}}, "avant.qif"), false, false));
    // A line's flag changed in memory: a failed load must not write it either.
    module->ForgetData(module->GetDataItem(1), true);
    const std::string before = Slurp(DataPath());
    ASSERT_FALSE(before.empty());
    for (int bad = 1; bad <= 3; ++bad) {
        SCOPED_TRACE(bad);
        VUVStatementLoadError error;
        EXPECT_FALSE(module->LoadBanqueFile(Qif({{3, -1, "A"}, {4, -2, "B"}, {5, -3, "C"}}, "bad.qif", bad),
                                            false, false, &error));
        // The file's line: the date line of the bad transaction.
        EXPECT_EQ(error.line, uint32_t(4 * bad - 2));
        EXPECT_EQ(Slurp(DataPath()), before);
        EXPECT_EQ(module->GetShownCount(), 1u);
    }
    // Nothing of a file the program cannot read.
    Spit(folder.path + "/image.bin", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16));
    FSSpec binary;
    PlatformPathToSpec(folder.path + "/image.bin", &binary);
    VUVStatementLoadError error;
    EXPECT_FALSE(module->LoadBanqueFile(binary, false, false, &error));
    EXPECT_TRUE(error.unknownFormat);
    EXPECT_EQ(Slurp(DataPath()), before);

    // A rewrite that cannot replace the file leaves it whole, and says so.
    chmod(folder.path.c_str(), 0555);
    const int16_t saved = RunUnprivileged([&] { return int16_t(module->SaveData() ? 0 : -1); });
    chmod(folder.path.c_str(), 0755);
    EXPECT_EQ(saved, -1);
    EXPECT_EQ(Slurp(DataPath()), before);
    EXPECT_TRUE(module->SaveData());
    EXPECT_NE(Slurp(DataPath()).find("(AVANT)"), std::string::npos);
}

// The data file cannot be written at close: the module's window stays open with the
// lines and says so; closed with the account, the loss is told. Once the file can be
// written, the window closes with the lines saved.
TEST_F(CompteTel, AClosingThatCannotWriteTheDataFileSaysSoAndKeepsTheWindow) {
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{2, -5, "AVANT"}}, "avant.qif"), false, false));
    module->ForgetData(module->GetDataItem(1), true);
    const std::string before = Slurp(DataPath());
    answers.alerts = 0;
    chmod(folder.path.c_str(), 0555);
    // Run apart as another user when the tests run as root: 0 when the step went as
    // expected. Without root the step runs here and its effects stay.
    const int16_t kept = RunUnprivileged([&] {
        module->CloseAsked();
        // No alert: the module went with its window.
        return int16_t(answers.alerts == 1 ? 0 : 2);
    });
    const int16_t told = RunUnprivileged([&] {
        answers.alerts = 0;
        delete module;
        module = nullptr;
        return int16_t(answers.alerts == 1 ? 0 : 2);
    });
    chmod(folder.path.c_str(), 0755);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Slurp(DataPath()), before);
    if (!module) return; // run here: the module went with the second step
    module->CloseAsked();
    module = nullptr;
    EXPECT_NE(Slurp(DataPath()).find("(AVANT)"), std::string::npos);
}

TEST_F(CompteTel, TheOperationALineMatches) {
    const uint32_t march5 = Date(2026, 3, 5);
    struct Op {
        double amount;
        uint32_t date;
        OpStatus status;
        const char* number;
    };
    const struct {
        const char* what;
        std::vector<Op> ops;
        const char* number;
        int strict; // row of the operation found, 0 none
        int loose;
    } cases[] = {
        {"committed before planned", {{-50, march5, kOpPrevu, ""}, {-50, march5, kOpEngage, ""}}, "", 2, 2},
        {"eight cents off", {{-50.08, march5, kOpEngage, ""}}, "", 1, 1},
        {"sixty cents off", {{-50.60, march5, kOpEngage, ""}}, "", 0, 1},
        {"equally near: the later",
         {{-50, Date(2026, 3, 3), kOpEngage, ""}, {-50, Date(2026, 3, 7), kOpEngage, ""}}, "999", 2, 2},
        {"the same number", {{-50, march5, kOpEngage, "123"}, {-50, march5, kOpEngage, ""}}, "", 2, 2},
        {"reconciled never", {{-50, march5, kOpPointe, ""}}, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryCompte fresh;
        fresh.Open();
        auto* tel = new VUVCompteTel(fresh); // the account deletes it
        tel->ICompteModule();
        for (const Op& o : c.ops) {
            Operation op(&fresh, false);
            op.montant = o.amount;
            op.date = o.date;
            op.status = o.status;
            CPSetFieldText(op.noCheque, sizeof(op.noCheque), Pascal(o.number));
            int32_t id = 0;
            fresh.AddOperation(op, &id, false);
        }
        const VUVInternetDataItem line = LineOf(-50, march5, c.number);
        for (bool strict : {true, false}) {
            uint32_t position = 1;
            const int expected = strict ? c.strict : c.loose;
            EXPECT_EQ(tel->FindOperation(line, strict, &position), expected != 0) << strict;
            if (expected) {
                EXPECT_EQ(position, uint32_t(expected)) << strict;
            }
        }
    }
}

TEST_F(CompteTel, GroupsOfOperationsForOneLine) {
    const uint32_t d = Date(2026, 3, 5);
    // A deposit of three cheques: one number, one third party.
    AddOp(100, d, kOpEngage, "R42", 7);
    AddOp(250, d + 1, kOpEngage, "R42", 7);
    AddOp(50, d + 2, kOpEngage, "R42", 7);
    // Third party 8's run is broken by third party 9.
    AddOp(-10, d + 3, kOpEngage, "", 8);
    AddOp(-20, d + 4, kOpEngage, "", 9);
    AddOp(-30, d + 5, kOpEngage, "", 8);
    AddOp(-5, d + 6, kOpEngage, "", 8);
    for (bool strict : {true, false}) {
        uint32_t position = 1;
        std::vector<uint32_t> rows;
        ASSERT_TRUE(module->FindOperations(LineOf(400, d), strict, &position, &rows)) << strict;
        EXPECT_EQ(rows, (std::vector<uint32_t>{1, 2, 3}));
    }
    uint32_t position = 1;
    std::vector<uint32_t> rows;
    EXPECT_FALSE(module->FindOperations(LineOf(-35, d), true, &position, &rows));
    ASSERT_TRUE(module->FindOperations(LineOf(-35, d), false, &position, &rows));
    EXPECT_EQ(rows, (std::vector<uint32_t>{6, 7}));
    position = 1;
    EXPECT_FALSE(module->FindOperations(LineOf(-40, d), false, &position, &rows)); // -10 and -30 across 9

    // Past six seconds of the program's clock the search gives up.
    uint32_t ticks = 0;
    PlatformSetTickSource([&] { return ticks += 61; });
    position = 1;
    EXPECT_FALSE(module->FindOperations(LineOf(-35, d), false, &position, &rows));
    ticks = 0;
    PlatformSetTickSource([&] { return ticks += 1; });
    position = 1;
    EXPECT_TRUE(module->FindOperations(LineOf(-35, d), false, &position, &rows));
}

TEST_F(CompteTel, TheOperationALineMakes) {
    // A cheque book of the "Chèque" mode, 1000000 to 1000049, next cheque 1000003.
    Chequier book;
    book.first = 1000000;
    book.number = 50;
    book.next = 4;
    compte.GetChequiers()->AddResource(3, Pascal("Carnet"), book, nullptr);
    Mode cheque;
    cheque.chequierID = 3;
    compte.GetModes()->AddResource(301, Pascal("Chèque test"), cheque, nullptr);
    TauxTVA taux;
    taux.taux = 20;
    compte.GetTVAs()->AddResource(9, Pascal("Vingt"), taux, nullptr);
    LibelleTelematique rule;
    CPStrCopy(Pascal("Électricité"), rule.libelle);
    rule.categorie = 4;
    rule.tva = 9;
    rule.mois = kMonthNext;
    compte.GetLibelles()->AddResource(6, Pascal("PRLV EDF\\FACTURE"), rule, nullptr);
    LibelleTelematique january = rule;
    january.mois = 1;
    january.tva = 0;
    CPStrCopy(Pascal(""), january.libelle);
    compte.GetLibelles()->AddResource(7, Pascal("LOYER"), january, nullptr);

    const uint32_t march15 = Date(2026, 3, 15);
    Str255 twelfth;
    CPDateToStr(Date(2026, 3, 12), twelfth);
    const struct {
        std::string label, memo, number;
        double amount;
        std::string libelle;
        short mode, categorie;
        uint32_t date;
        int mois;
        double tva;
    } cases[] = {
        {"CB SHOP " + Text(twelfth), "", "", -12, "CB SHOP " + Text(twelfth), 0, 0, Date(2026, 3, 12), 3, 0},
        {"CHQ", "", "1000003", -80, "CHQ", 301, 0, march15, 3, 0},
        {"prlv edf 123", "FACTURE MARS", "", -120, "Électricité", 0, 4, march15, 4, -20},
        {"PRLV EDF 123", "AUTRE", "", -120, "PRLV EDF 123 - AUTRE", 0, 0, march15, 3, 0},
        {"LOYER MARS", "", "", -700, "LOYER MARS", 0, 4, march15, 1, 0},
        {"CHQ 1234567", "", "", -1, "CHQ 1234567", 0, 0, march15, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VUVInternetDataItem line = LineOf(c.amount, march15, c.number.c_str(), c.label.c_str());
        CPStrCopy(Pascal(c.memo), line.memo);
        Operation op(&compte, false);
        module->DataToOperation(line, op);
        Str255 label;
        CPGetFieldText(op.libelle, sizeof(op.libelle), label);
        EXPECT_EQ(Text(label), c.libelle);
        EXPECT_EQ(short(op.mode), c.mode);
        EXPECT_EQ(short(op.categorie), c.categorie);
        EXPECT_EQ(uint32_t(op.date), c.date);
        EXPECT_EQ(int(op.mois), c.mois);
        EXPECT_NEAR(double(op.montantTva), c.tva, 0.001);
        EXPECT_EQ(op.status, kOpPointe);
        EXPECT_EQ(uint32_t(op.datePointe), march15);
    }
    // The book's next cheque moved on once.
    compte.GetChequiers()->GetResource(3, &book);
    EXPECT_EQ(int(book.next), 5);
}

// The operation dialog as a user who accepts what it shows.
struct Accepting : VUVOperationEditor {
    static inline int shown = 0;
    bool EditOperation(const VUVOperationDialogMode&, short, int32_t, Operation&, VUVOperationDialogResult& result,
                       bool*, CPArray_T<KMBTVAMultipleItem>*, unsigned char*, bool) override {
        result.splitsWanted = false;
        ++shown;
        return true;
    }
};

TEST_F(CompteTel, ActionsDoneUndoneAndRedone) {
    const uint32_t d = Date(2026, 3, 10);
    const int32_t seventy = AddOp(-70, d - kDay);
    const int32_t fifty = AddOp(-50, d);
    const int32_t near = AddOp(-119.5, d);
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{10, -120, "RETRAIT"}, {11, -33, "SANS OPERATION"}}), false, false));
    const std::string loaded = Slurp(DataPath());
    ASSERT_EQ(module->GetShownCount(), 2u);

    // One line against two operations that make its amount: no question.
    module->SelectData({1});
    module->SelectOperations({1, 2});
    answers.asked = 0;
    ASSERT_TRUE(module->DoCommand(kCmdTelPointer));
    EXPECT_EQ(answers.asked, 0);
    for (int32_t id : {seventy, fifty}) {
        const Operation op = Op(id);
        EXPECT_EQ(op.status, kOpPointe);
        EXPECT_EQ(uint32_t(op.datePointe), Date(2026, 3, 10));
        Str255 releve;
        CPGetFieldText(op.releve, sizeof(op.releve), releve);
        EXPECT_EQ(Text(releve), "@");
    }
    EXPECT_EQ(module->GetShownCount(), 1u);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Op(seventy).status, kOpEngage);
    EXPECT_EQ(Op(fifty).status, kOpEngage);
    EXPECT_EQ(module->GetShownCount(), 2u);
    EXPECT_EQ(module->GetDataSelection(), std::vector<uint32_t>{1});
    EXPECT_EQ(module->GetOpSelection().size(), 2u);
    ASSERT_TRUE(module->GetActionHandler().RedoLastAction());
    EXPECT_EQ(Op(fifty).status, kOpPointe);
    EXPECT_EQ(module->GetShownCount(), 1u);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());

    // One line against one operation 50 cents off: confirmed, the operation takes the
    // line's amount and its VAT follows.
    TauxTVA taux;
    taux.taux = 20;
    compte.GetTVAs()->AddResource(9, Pascal("Vingt"), taux, nullptr);
    Operation withVat = Op(near);
    withVat.tva = 9;
    compte.ModifyOperation(near, withVat);
    uint32_t row = 0;
    for (uint32_t r = 1; r <= module->GetOperations().size(); ++r)
        if (IdAt(r) == near) row = r;
    module->SelectData({1});
    module->SelectOperations({row});
    answers.asked = 0;
    ASSERT_TRUE(module->DoCommand(kCmdTelPointer));
    EXPECT_GE(answers.asked, 1);
    EXPECT_DOUBLE_EQ(double(Op(near).montant), -120);
    EXPECT_NEAR(double(Op(near).montantTva), -20, 0.001);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_DOUBLE_EQ(double(Op(near).montant), -119.5);

    // Declined, nothing happens.
    answers.yes = false;
    module->SelectData({1});
    module->SelectOperations({row});
    module->DoCommand(kCmdTelPointer);
    EXPECT_DOUBLE_EQ(double(Op(near).montant), -119.5);
    answers.yes = true;

    // Created without the dialog, then with it.
    const size_t before = module->GetOperations().size();
    module->SelectData({2});
    ASSERT_TRUE(module->DoCommand(kCmdTelAddOperationDirect));
    EXPECT_EQ(module->GetShownCount(), 1u); // reconciled: the line goes
    EXPECT_EQ(compte.GetTotaux() != nullptr, true);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(module->GetShownCount(), 2u);
    EXPECT_EQ(module->GetOperations().size(), before);

    VUVCompteWindows windows = gDocumentHooks.compte;
    VUVCompteWindows accepting = windows;
    accepting.operationEditor = [](VUVCompte&, PlatformPoint*) -> std::unique_ptr<VUVOperationEditor> {
        return std::make_unique<Accepting>();
    };
    gDocumentHooks.compte = accepting;
    Accepting::shown = 0;
    module->SelectData({2});
    module->DoCommand(kCmdTelAddOperation);
    gDocumentHooks.compte = windows;
    EXPECT_GE(Accepting::shown, 1);
    EXPECT_EQ(module->GetShownCount(), 1u);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(module->GetShownCount(), 2u);

    // Undone, the lines and the file are as loaded.
    module->SaveData();
    EXPECT_EQ(Slurp(DataPath()), loaded);
}

// The operation dialog accepting what it shows, installed for one test.
struct AcceptingDialog {
    VUVCompteWindows saved = gDocumentHooks.compte;
    AcceptingDialog() {
        VUVCompteWindows accepting = saved;
        accepting.operationEditor = [](VUVCompte&, PlatformPoint*) -> std::unique_ptr<VUVOperationEditor> {
            return std::make_unique<Accepting>();
        };
        gDocumentHooks.compte = accepting;
        Accepting::shown = 0;
    }
    ~AcceptingDialog() { gDocumentHooks.compte = saved; }
};

TEST_F(CompteTel, TheSelectedLinesFirstAndNextMatch) {
    const int32_t third = AddOp(-50, Date(2026, 3, 3));
    const int32_t seventh = AddOp(-50, Date(2026, 3, 7));
    const int32_t cents = AddOp(-50.08, Date(2026, 3, 8));
    const int32_t loose = AddOp(-50.6, Date(2026, 3, 9));
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{5, -50, "ACHAT"}, {6, -999, "SANS OPERATION"}}), false, false));
    const auto chosen = [&] {
        std::vector<int32_t> ids;
        for (uint32_t row : module->GetOpSelection()) ids.push_back(IdAt(row));
        return ids;
    };
    // The first match: of two of the same number (none), the first in the list; then
    // each next one, strict matches before loose ones; at the end a beep and the
    // selection stays.
    module->SelectData({1});
    module->SelectOperations({});
    EXPECT_TRUE(module->DoUserFindFirstOperation());
    EXPECT_EQ(chosen(), std::vector<int32_t>{third});
    EXPECT_TRUE(module->DoUserFindNextOperation());
    EXPECT_EQ(chosen(), std::vector<int32_t>{seventh});
    EXPECT_TRUE(module->DoUserFindNextOperation());
    EXPECT_EQ(chosen(), std::vector<int32_t>{cents});
    EXPECT_TRUE(module->DoUserFindNextOperation());
    EXPECT_EQ(chosen(), std::vector<int32_t>{loose});
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_FALSE(module->DoUserFindNextOperation());
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(chosen(), std::vector<int32_t>{loose});
    // Without an operation chosen the next match is searched from the top.
    module->SelectOperations({});
    EXPECT_TRUE(module->DoUserFindNextOperation());
    EXPECT_EQ(chosen(), std::vector<int32_t>{third});

    // A line no operation matches: the operation dialog makes one from it.
    AcceptingDialog dialog;
    const int32_t before = compte.GetNbOfOperations();
    module->SelectData({2});
    EXPECT_FALSE(module->DoUserFindFirstOperation());
    EXPECT_EQ(Accepting::shown, 1);
    EXPECT_EQ(compte.GetNbOfOperations(), before + 1);
    EXPECT_EQ(module->GetShownCount(), 1u); // reconciled: the line goes
}

TEST_F(CompteTel, ALineTakenBackGoesToItsMatchOrMakesItsOperation) {
    const int32_t loyer = AddOp(-120, Date(2026, 3, 4));
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{5, -120, "LOYER"}, {9, -33, "SANS OPERATION"}}), false, false));
    AcceptingDialog dialog;
    // Forgotten, then taken back: its operation is chosen beside it.
    module->SelectData({1});
    module->DoCommand(kCmdTelForget);
    ASSERT_TRUE(module->GetDataItem(1).forgotten);
    module->SelectData({1});
    module->SelectOperations({});
    module->DoCommand(kCmdTelForget);
    EXPECT_FALSE(module->GetDataItem(1).forgotten);
    ASSERT_EQ(module->GetOpSelection().size(), 1u);
    EXPECT_EQ(IdAt(module->GetOpSelection().front()), loyer);
    EXPECT_EQ(Accepting::shown, 0);
    // A line without one: the dialog makes its operation.
    module->SelectData({2});
    module->DoCommand(kCmdTelForget);
    module->SelectData({2});
    module->DoCommand(kCmdTelForget);
    EXPECT_EQ(Accepting::shown, 1);
}

// Tells how often the module said its lines changed.
struct DataChanges : CPListener {
    int count = 0;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVCompteTelMessage && code == kVUVCompteTelDataChanged) ++count;
    }
};

TEST_F(CompteTel, ManyLinesDeletedUndoneAndRedoneInOneBatch) {
    constexpr int kLines = 3000;
    std::vector<CPComptaReleveItem> items(kLines);
    for (int n = 0; n < kLines; ++n) {
        items[size_t(n)].nature = 2;
        items[size_t(n)].date = Date(2026, 1 + n % 3, 1 + n % 28);
        items[size_t(n)].montant = -1 - n / 100.0;
        const std::string label = "LIGNE " + std::to_string(n);
        CPStrCopy(Pascal(label), items[size_t(n)].libelle);
    }
    ASSERT_TRUE(module->LoadInternetData(items));
    ASSERT_EQ(module->GetShownCount(), uint32_t(kLines));
    const std::string loaded = Slurp(DataPath());
    // Newest first, so that the shown order is not the file's.
    module->SetDataSort(VUVInternetDataSort{1, false, 3, true});
    const auto shownLines = [&] {
        std::vector<uint32_t> filePos;
        for (const auto& line : module->GetShownData()) filePos.push_back(line.filePos);
        return filePos;
    };
    const std::vector<uint32_t> all = shownLines();
    std::vector<uint32_t> rows, kept;
    std::mt19937 rng(4);
    for (uint32_t row = 1; row <= uint32_t(kLines); ++row) {
        if (rng() % 3 == 0) rows.push_back(row);
        else kept.push_back(all[row - 1]);
    }
    std::shuffle(rows.begin(), rows.end(), rng); // chosen in any order
    DataChanges changes;
    module->AddListener(&changes, true);

    module->SelectData(rows);
    module->DoCommand(kCmdTelDelete);
    EXPECT_EQ(shownLines(), kept);
    EXPECT_EQ(changes.count, 1);
    changes.count = 0;
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(shownLines(), all);
    EXPECT_EQ(module->GetDataSelection(), rows);
    EXPECT_EQ(changes.count, 1);
    ASSERT_TRUE(module->GetActionHandler().RedoLastAction());
    EXPECT_EQ(shownLines(), kept);
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(shownLines(), all);

    // Forgotten together, the file keeps the marks; taken back, it is as loaded.
    module->SelectData(rows);
    module->DoCommand(kCmdTelForget);
    for (uint32_t row : rows) EXPECT_TRUE(module->GetDataItem(row).forgotten);
    ASSERT_TRUE(module->SaveData());
    module->ReadData();
    module->LoadData();
    size_t forgotten = 0;
    for (const auto& line : module->GetShownData()) forgotten += line.forgotten;
    EXPECT_EQ(forgotten, rows.size());
    std::vector<uint32_t> again;
    for (uint32_t row = 1; row <= module->GetShownCount(); ++row)
        if (module->GetDataItem(row).forgotten) again.push_back(row);
    module->SelectData(again);
    module->DoCommand(kCmdTelForget);
    ASSERT_TRUE(module->SaveData());
    EXPECT_EQ(Slurp(DataPath()), loaded);
}
} // namespace

namespace {

struct CompteTelWindow : HeadlessFixture {};

TEST_F(CompteTelWindow, TheAccountsCommandOpensItsWindowOnce) {
    MemoryCompte compte("Courant");
    compte.Open();
    ASSERT_NE(gDocumentHooks.compte.showInternet, nullptr);
    gDocumentHooks.compte.showInternet(compte);
    auto* module = dynamic_cast<VUVCompteTel*>(compte.GetCompteInternet());
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->GetWindow(), nullptr);
    Str255 title;
    module->GetWindow()->GetName(title);
    EXPECT_NE(Text(title).find("Courant"), std::string::npos);
    gDocumentHooks.compte.showInternet(compte);
    EXPECT_EQ(compte.GetCompteInternet(), module);
    bool enabled = false, checked = false;
    ASSERT_TRUE(module->GetCommandState(kCmdTelLoadFile, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(module->GetCommandState(kCmdTelPointer, &enabled, &checked));
    EXPECT_FALSE(enabled); // nothing selected
    delete module;
    EXPECT_EQ(compte.GetCompteInternet(), nullptr);
}

} // namespace

namespace {

// Answers the balance prompt.
struct Balance : Answers {
    std::vector<std::string> typed;
    bool AskText(const PlatformMessage&, std::string& text) override {
        if (typed.empty()) return false;
        text = typed.front();
        typed.erase(typed.begin());
        return true;
    }
};

TEST_F(CompteTel, LinesForgottenTurnedRoundAndGivenInMemory) {
    // Lines built in memory: a balance, two statement lines, one of another kind.
    std::vector<CPComptaReleveItem> items(4);
    items[0].nature = 1;
    items[0].date = Date(2026, 3, 9);
    items[0].montant = 812.4;
    items[1].nature = 2;
    items[1].date = Date(2026, 3, 8);
    items[1].montant = -15;
    CPStrCopy(Pascal("BOULANGERIE"), items[1].libelle);
    items[2].nature = 2;
    items[2].date = Date(2026, 3, 9);
    items[2].montant = 40;
    CPStrCopy(Pascal("VIREMENT 12345678901"), items[2].libelle);
    items[3].nature = 9;
    ASSERT_TRUE(module->LoadInternetData(items));
    ASSERT_EQ(module->GetShownCount(), 2u);
    EXPECT_DOUBLE_EQ(double(compte.GetSoldeInternet()), 812.4);
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_EQ(uint32_t(prefs.importDate), Date(2026, 3, 9));
    EXPECT_EQ(Text(module->GetDataItem(2).numero), "5678901");

    // Forgotten: the selection moves on; taken back.
    module->SelectData({1});
    bool enabled = false, checked = false;
    module->DoCommand(kCmdTelForget);
    EXPECT_TRUE(module->GetDataItem(1).forgotten);
    module->GetCommandState(kCmdTelForget, &enabled, &checked);
    module->SelectData({1});
    module->GetCommandState(kCmdTelForget, &enabled, &checked);
    EXPECT_TRUE(checked);
    // Signs turned round, every line when none is selected; kept by the file.
    module->SelectData({});
    module->DoCommand(kCmdTelSwapSigns);
    EXPECT_DOUBLE_EQ(module->GetDataItem(1).montant, 15);
    EXPECT_DOUBLE_EQ(module->GetDataItem(2).montant, -40);
    ASSERT_TRUE(module->SaveData());
    module->ReadData();
    module->LoadData();
    EXPECT_DOUBLE_EQ(module->GetDataItem(1).montant, 15);
    EXPECT_TRUE(module->GetDataItem(1).forgotten);

    // Asked after a load that gave no balance: a text that is no number is asked again.
    Balance balance;
    balance.typed = {"beaucoup", "1234,5"};
    gCoreHooks.questions = &balance;
    EXPECT_TRUE(module->DoUserSetSolde());
    EXPECT_DOUBLE_EQ(double(compte.GetSoldeInternet()), 1234.5);
    EXPECT_FALSE(module->DoUserSetSolde()); // cancelled: nothing changes
    EXPECT_DOUBLE_EQ(double(compte.GetSoldeInternet()), 1234.5);
    gCoreHooks.questions = &answers;
}

} // namespace

namespace {

// The single match as the plain scan of the list finds it, to hold the index to.
bool ScanFind(VUVCompteTel& tel, const VUVInternetDataItem& line, bool strict, uint32_t* position) {
    std::vector<std::pair<uint32_t, Operation>> found;
    for (double tolerance : {0.0001, 0.1, 1.0}) {
        if (tolerance == 1.0 && strict) return false;
        for (uint32_t row = *position; row <= tel.GetOperations().size(); ++row) {
            Operation op;
            tel.GetOpItem(row, &op, nullptr);
            if (std::fabs(op.montant - line.montant) < tolerance) found.emplace_back(row, op);
        }
        if (!found.empty()) break;
    }
    if (found.empty()) return false;
    bool prevu = false, engage = false;
    for (const auto& f : found) (f.second.status == kOpPrevu ? prevu : engage) = true;
    if (prevu && engage) std::erase_if(found, [](const auto& f) { return f.second.status != kOpEngage; });
    if (found.size() > 1) {
        for (const auto& [row, op] : found) {
            Str255 number;
            CPGetFieldText(op.noCheque, sizeof(op.noCheque), number);
            if (CPEqualString(number, line.numero, true)) return *position = row, true;
        }
    }
    int64_t best = INT64_MAX;
    for (const auto& [row, op] : found) {
        const int64_t gap = std::llabs(int64_t(op.date) - int64_t(line.date));
        if (gap <= best) best = gap, *position = row;
    }
    return true;
}

TEST_F(CompteTel, TheAmountIndexAnswersAsTheScan) {
    std::mt19937 rng(71);
    const double amounts[] = {-50, -50.05, -50.5, -51, -12.34, 100, 99.95};
    const char* numbers[] = {"", "", "123", "456"};
    std::vector<int32_t> ids;
    for (int n = 0; n < 300; ++n) {
        const OpStatus status = OpStatus(rng() % 3);
        ids.push_back(AddOp(amounts[rng() % 7], Date(2026, 1 + rng() % 3, 1 + rng() % 28), status,
                            numbers[rng() % 4]));
        // Changed and deleted on the way, as the account's hooks tell them.
        if (n % 17 == 0) {
            Operation op = Op(ids[rng() % ids.size()]);
            op.montant = amounts[rng() % 7];
            op.status = kOpEngage;
            compte.ModifyOperation(ids[rng() % ids.size()], op);
        }
        if (n % 23 == 0) compte.DeleteOperation(ids[rng() % ids.size()]);
    }
    for (int n = 0; n < 200; ++n) {
        const VUVInternetDataItem line =
            LineOf(amounts[rng() % 7] + (rng() % 3 == 0 ? 0.03 : 0), Date(2026, 2, 1 + rng() % 28), numbers[rng() % 4]);
        for (bool strict : {true, false}) {
            const uint32_t from = 1 + rng() % 50;
            uint32_t byIndex = from, byScan = from;
            const bool found = module->FindOperation(line, strict, &byIndex);
            ASSERT_EQ(found, ScanFind(*module, line, strict, &byScan)) << n;
            if (found) {
                ASSERT_EQ(byIndex, byScan) << n;
            }
        }
    }
}

// The operations beside the lines come in the list's order whatever its keys: dates
// compared as numbers, names and amounts through the records; ties by date, then
// number. Checked against the list's own comparison, when sorted and when loaded.
TEST_F(CompteTel, TheOperationsFollowTheListsOrderUnderEachKey) {
    const char* names[] = {"Zèbre", "abri", "Abri", "Écurie"};
    for (short id = 1; id <= 4; ++id) compte.GetCategories()->AddResource(id, Pascal(names[id - 1]), Categorie{}, nullptr);
    std::mt19937 rng(29);
    for (int n = 0; n < 120; ++n) {
        Operation op(&compte, false);
        op.montant = double(int(rng() % 7) - 3) * 12.5;
        op.date = Date(2026, 1 + rng() % 2, 1 + rng() % 3);
        op.datePointe = rng() % 3 == 0 ? Date(2026, 2, 1 + rng() % 2) : 0;
        op.categorie = short(rng() % 5);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    const VUVStdListSortKeys orders[] = {{kClassementDatePointe, true, kClassementDatePointe, true},
                                         {kClassementDate, false, kClassementCreation, true},
                                         {kClassementCategorie, true, kClassementDate, false},
                                         {kClassementMontant, false, kClassementCategorie, true}};
    for (const VUVStdListSortKeys& keys : orders) {
        SCOPED_TRACE(int(keys.first) * 100 + int(keys.second));
        std::vector<int32_t> expected = module->GetOperations();
        std::sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
            VUVStdListData x{kVUVStdListOperation, &compte, a}, y{kVUVStdListOperation, &compte, b};
            const int32_t r = VUVStdListOwner::sCompareItems(x, y, keys);
            return r != 0 ? r < 0 : a < b;
        });
        ASSERT_EQ(expected.size(), 120u);
        module->SortOperations(keys);
        EXPECT_EQ(module->GetOperations(), expected);
        module->Preload();
        EXPECT_EQ(module->GetOperations(), expected);
    }
}

// The group search as the list is read: for each operation, its cheque group, then
// (loosely) the sums of its run of one third party.
bool ScanFindGroup(VUVCompteTel& tel, const VUVInternetDataItem& line, bool strict, uint32_t* position,
                   std::vector<uint32_t>* rows) {
    const uint32_t count = uint32_t(tel.GetOperations().size());
    auto op = [&](uint32_t row) {
        Operation o;
        tel.GetOpItem(row, &o, nullptr);
        return o;
    };
    auto number = [](const Operation& o) {
        Str255 n;
        CPGetFieldText(o.noCheque, sizeof(o.noCheque), n);
        return Text(n);
    };
    for (uint32_t a = *position; a <= count; ++a) {
        const Operation opA = op(a);
        if (strict && line.numero[0] && !CPEqualString(Pascal(number(opA)), line.numero, false)) continue;
        if (number(opA).empty()) continue;
        double sum = opA.montant;
        std::vector<uint32_t> members{a};
        for (uint32_t b = a + 1; b <= count; ++b) {
            const Operation opB = op(b);
            if (opB.tiers == opA.tiers && CPEqualString(Pascal(number(opB)), Pascal(number(opA)), false))
                sum += opB.montant, members.push_back(b);
        }
        if (std::fabs(sum - line.montant) < 0.0001) return *position = a, *rows = members, true;
    }
    if (strict) return false;
    for (uint32_t a = *position; a <= count; ++a) {
        std::vector<uint32_t> run;
        for (uint32_t b = a + 1; b <= count && op(b).tiers == op(a).tiers; ++b) run.push_back(b);
        std::vector<uint32_t> members{a};
        std::function<bool(size_t, double)> extend = [&](size_t next, double sum) {
            for (size_t i = next; i < run.size() && members.size() < 5; ++i) {
                members.push_back(run[i]);
                const double total = sum + op(run[i]).montant;
                if (std::fabs(total - line.montant) < 0.0001 || extend(i + 1, total)) return true;
                members.pop_back();
            }
            return false;
        };
        if (extend(0, op(a).montant)) return *position = a, *rows = members, true;
    }
    return false;
}

TEST_F(CompteTel, TheGroupIndexAnswersAsTheScan) {
    std::mt19937 rng(73);
    const double amounts[] = {-10, -20, -30, -5.5, 12.25, 100, -0.1, 0.2};
    const char* numbers[] = {"", "", "", "R1", "r1", "R2", "Ré3", "RE3"};
    std::vector<int32_t> ids;
    for (int n = 0; n < 160; ++n) {
        ids.push_back(AddOp(amounts[rng() % 8], Date(2026, 1 + rng() % 3, 1 + rng() % 28), kOpEngage,
                            numbers[rng() % 8], short(rng() % 3)));
        // Changed and deleted on the way, as the account's hooks tell them.
        if (n % 13 == 0) {
            Operation op = Op(ids[rng() % ids.size()]);
            op.montant = amounts[rng() % 8];
            op.tiers = short(rng() % 3);
            compte.ModifyOperation(ids[rng() % ids.size()], op);
        }
        if (n % 19 == 0) compte.DeleteOperation(ids[rng() % ids.size()]);
        if (n % 10 != 9) continue;
        for (int k = 0; k < 12; ++k) {
            double total = 0;
            for (int m = 1 + int(rng() % 4); m > 0; --m) total += amounts[rng() % 8];
            const VUVInternetDataItem line = LineOf(total, Date(2026, 2, 1), numbers[rng() % 8]);
            for (bool strict : {true, false}) {
                SCOPED_TRACE(testing::Message() << "operations " << n << ", line " << total << ", strict " << strict);
                const uint32_t from = 1 + rng() % 20;
                uint32_t byIndex = from, byScan = from;
                std::vector<uint32_t> indexRows, scanRows;
                const bool found = module->FindOperations(line, strict, &byIndex, &indexRows);
                ASSERT_EQ(found, ScanFindGroup(*module, line, strict, &byScan, &scanRows));
                if (found) {
                    ASSERT_EQ(byIndex, byScan);
                    ASSERT_EQ(indexRows, scanRows);
                }
            }
        }
    }
}

// A deposit at the end of a list of many cheques is found well within the search's
// time, the clock moving on at each reading.
TEST_F(CompteTel, ADepositAfterManyChequesIsFoundInTime) {
    const uint32_t d = Date(2026, 1, 1);
    for (int n = 0; n < 2000; ++n)
        AddOp(-double(1 + n % 300), d + uint32_t(n) * 60, kOpEngage, std::to_string(1000000 + n).c_str(),
              short(n % 40));
    AddOp(120, d + 3000 * 60, kOpEngage, "D77", 5);
    AddOp(80.5, d + 3001 * 60, kOpEngage, "d77", 5);
    uint32_t ticks = 0;
    PlatformSetTickSource([&] { return ticks += 1; });
    for (bool strict : {true, false}) {
        uint32_t position = 1;
        std::vector<uint32_t> rows;
        ASSERT_TRUE(module->FindOperations(LineOf(200.5, d), strict, &position, &rows)) << strict;
        EXPECT_EQ(rows, (std::vector<uint32_t>{2001, 2002}));
    }
}

} // namespace

namespace {

TEST_F(CompteTel, ALinesLabelRememberedAsARule) {
    ASSERT_TRUE(module->LoadBanqueFile(Qif({{4, -9.9, "PRLV ASSURANCE"}}), false, false));
    const VUVEntryEditors editors = gRecordHooks.entryEditors;
    VUVEntryEditors accepting = editors;
    accepting.telLibelle = [](VUVCompteServices*, unsigned char* name, LibelleTelematique& rule) {
        rule.categorie = 12;
        CPStrCopy(Pascal("PRLV"), name); // the pattern cut to its start
        return true;
    };
    gRecordHooks.entryEditors = accepting;
    const short before = compte.GetLibelles()->GetResourcesCount();
    module->SelectData({1});
    module->DoCommand(kCmdTelRemember);
    module->SelectData({1});
    module->DoCommand(kCmdTelRemember); // the same name again: made unique
    gRecordHooks.entryEditors = editors;
    ASSERT_EQ(compte.GetLibelles()->GetResourcesCount(), before + 2);
    const short id = compte.GetLibelles()->GetResourceID(Pascal("PRLV"));
    ASSERT_NE(id, 0);
    LibelleTelematique rule;
    compte.GetLibelles()->GetResource(id, &rule);
    EXPECT_EQ(Text(rule.libelle), "PRLV ASSURANCE");
    EXPECT_TRUE(rule.pointe);
    EXPECT_EQ(int(rule.categorie), 12);
}

} // namespace

namespace {

// A format of a test's own: a first line "ESSAI;account number", then lines
// "day;amount;label" of March 2026; a line "boom" cannot be read.
bool RecogniseEssai(VUVStatementStreams& streams, VUVStatementProbe&) {
    char head[5] = {};
    int32_t count = 5;
    try {
        streams.bytes.ReadData(head, &count);
    } catch (...) {
        count = 0;
    }
    streams.bytes.SetMarker(0, kCPFromStart);
    return count == 5 && std::string(head, 5) == "ESSAI";
}

void ReadEssai(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
               uint32_t* line) {
    std::string text(size_t(streams.bytes.GetLength()), '\0');
    int32_t count = int32_t(text.size());
    streams.bytes.ReadData(text.data(), &count);
    std::istringstream in(text);
    std::string record;
    uint32_t n = 0;
    while (std::getline(in, record, '\r')) {
        *line = ++n;
        if (n == 1) {
            CPStrCopy(Pascal(record.substr(6)), content.numeroCompte);
            continue;
        }
        if (record == "boom") throw CPException(258, 11);
        VUVStatementLine l;
        const size_t a = record.find(';'), b = record.find(';', a + 1);
        l.date = Date(2026, 3, std::stoi(record.substr(0, a)));
        l.montant = std::stod(record.substr(a + 1, b - a - 1));
        CPStrCopy(Pascal(record.substr(b + 1)), l.libelle);
        content.lines.push_back(l);
    }
    *line = 0;
}

TEST_F(CompteTel, AReaderOfAnotherFormatPlugsIn) {
    VUVRegisterStatementFormat(VUVStatementFormat{17, "Essai", &RecogniseEssai, &ReadEssai});
    const auto& formats = VUVStatementFormats();
    for (size_t i = 1; i < formats.size(); ++i) EXPECT_LT(formats[i - 1].order, formats[i].order);

    VUVCompteBanqueInfos infos;
    compte.GetBanqueInfos(&infos);
    CPSetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), Pascal("000 12345"));
    compte.SetBanqueInfos(infos);
    folder.Write("essai.txt", "ESSAI;12345\r3;-4.5;PAIN\r4;10;REMBOURSEMENT\r");
    ASSERT_TRUE(module->LoadBanqueFile(folder.Spec("essai.txt"), false, false));
    EXPECT_EQ(module->GetShownCount(), 2u);
    const std::string loaded = Slurp(DataPath());

    // Another account's file loads nothing, and says why.
    folder.Write("autre.txt", "ESSAI;99999\r5;-1;AUTRE\r");
    VUVStatementLoadError error;
    EXPECT_FALSE(module->LoadBanqueFile(folder.Spec("autre.txt"), false, false, &error));
    EXPECT_TRUE(error.otherAccount);
    // A line that cannot be read: its line named, nothing loaded.
    folder.Write("casse.txt", "ESSAI;12345\r6;-1;A\rboom\r");
    error = VUVStatementLoadError();
    EXPECT_FALSE(module->LoadBanqueFile(folder.Spec("casse.txt"), false, false, &error));
    EXPECT_EQ(error.line, 3u);
    EXPECT_EQ(module->GetShownCount(), 2u);
    EXPECT_EQ(Slurp(DataPath()), loaded);
}

} // namespace

namespace {

TEST_F(CompteTel, CardNumbersMatchOverTheirMaskedDigits) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"4970 1234 5678 9012", "4970123456789012", true},
        {"4970XXXXXXXX9012", "4970123456789012", true},
        {"4970********9012", "4970123456789013", false},
        {"497012345678901", "4970123456789012", false}, // shorter
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(VUVCompteTel::NoCartesAreTheSame(c.a, c.b), c.same);
        EXPECT_EQ(VUVCompteTel::NoCartesAreTheSame(c.b, c.a), c.same);
    }
}

TEST_F(CompteTel, ACardFileLoadedTwiceAddsNothingNew) {
    // The sample statement's card lines, under another number or amount.
    const std::string sample = Slurp(std::string(KAMBRIO_FIXTURES_DIR) + "/import/ofx/releve-sgml.ofx");
    const auto card = [&](const char* number, const char* amount, const char*) {
        std::string text = sample;
        text.replace(text.find("4970123456789012"), 16, number);
        text.replace(text.find("-45.90"), 6, amount);
        Spit(folder.path + "/carte.ofx", text);
        FSSpec spec;
        PlatformPathToSpec(folder.path + "/carte.ofx", &spec);
        return spec;
    };
    const auto cardLines = [&] {
        size_t n = 0;
        for (const auto& line : module->GetAllData()) n += line.kind == kVUVDataCarte;
        return n;
    };
    ASSERT_TRUE(module->LoadBanqueFile(card("4970123456789012", "-45.90", "HYPERMARCHE"), false, false));
    ASSERT_EQ(cardLines(), 1u);
    // Again, the number masked this time, the amount given the other way round.
    module->LoadBanqueFile(card("4970XXXXXXXX9012", "45.90", "HYPERMARCHE"), false, false);
    EXPECT_EQ(cardLines(), 1u);
    // Another card's line of the same day, label and amount is its own.
    ASSERT_TRUE(module->LoadBanqueFile(card("5131000011112222", "-45.90", "HYPERMARCHE"), false, false));
    EXPECT_EQ(cardLines(), 2u);
}

} // namespace

namespace {

// An account with two cards: the first with statements of its own (a monthly
// deferred debit), the second debited line by line.
struct CompteTelCartes : CompteTel {
    static constexpr short kVisa = 401, kPro = 402;
    struct Alerts : Answers {
        std::vector<int> indexes;
        void Alert(const PlatformMessage& m) override {
            Answers::Alert(m);
            indexes.push_back(m.index);
        }
    } alerts;

    void SetUp() override {
        CompteTel::SetUp();
        gCoreHooks.questions = &alerts;
        AddCarte(kVisa, "Carte Visa", "4970 XXXX XXXX 9012", true);
        AddCarte(kPro, "Carte Pro", "5131 0000 1111 2222", false);
        module->SetEncoursCarte(kVisa, false);
    }
    void AddCarte(short id, const char* name, const char* number, bool separe) {
        Mode mode;
        mode.type = 2;
        mode.releveSepare = separe;
        CPStrCopy(Pascal(number), mode.noCarte);
        compte.GetModes()->AddResource(id, Pascal(name), mode, nullptr);
    }
    int32_t AddCardOp(double amount, int day, short carte) {
        Operation op(&compte, false);
        op.montant = amount;
        op.date = Date(2026, 3, day);
        op.status = kOpEngage;
        op.mode = carte;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    // Lines in memory: kind 2 statement lines, 3 the current card's.
    void Give(std::vector<std::tuple<int, int, double, const char*>> lines) {
        std::vector<CPComptaReleveItem> items;
        for (const auto& [kind, day, amount, label] : lines) {
            CPComptaReleveItem item;
            item.nature = uint8_t(kind);
            item.date = Date(2026, 3, day);
            item.montant = amount;
            CPStrCopy(Pascal(label), item.libelle);
            items.push_back(item);
        }
        ASSERT_TRUE(module->LoadInternetData(items));
    }
    std::vector<double> Shown() const {
        std::vector<double> amounts;
        for (const auto& line : module->GetShownData()) amounts.push_back(line.montant);
        return amounts;
    }
    void TickAndLeave(const std::vector<double>& ticked);
    // A new module over an empty data file, the first card current.
    void Fresh() {
        delete module;
        std::remove(DataPath().c_str());
        module = new VUVCompteTel(compte);
        module->ICompteModule();
        FSSpec data;
        PlatformPathToSpec(DataPath(), &data);
        module->SetDataFile(data);
        module->Preload();
        module->ReadData();
        module->LoadData();
        module->SetEncoursCarte(kVisa, false);
    }
    uint32_t RowOf(double amount) const {
        const auto& shown = module->GetShownData();
        for (size_t i = 0; i < shown.size(); ++i)
            if (std::fabs(shown[i].montant - amount) < 0.001) return uint32_t(i + 1);
        return 0;
    }
};

// A deferred debit of -300.00, ticked off against the card's lines given, left.
void CompteTelCartes::TickAndLeave(const std::vector<double>& ticked) {
    const int32_t a = AddCardOp(-120, 10, kVisa);
    AddCardOp(-180, 12, kVisa);
    AddCardOp(-25, 11, kPro);
    AddOp(-62.4, Date(2026, 3, 2));
    Give({{2, 2, -62.4, "PRLV EDF"}, {2, 15, -300, "DEBIT DIFFERE"}, {2, 16, 40, "REMISE"}});
    module->ShowEncours();
    Give({{3, 10, -120, "HYPERMARCHE"}, {3, 12, -180, "LIBRAIRIE"}});
    module->ShowOperations();
    // The Visa's operations wait for its debit, out of the statement's view.
    EXPECT_EQ(module->GetOperations().size(), 2u); // EDF, and the Pro's debited one by one

    // Command 3412 wants a debit line selected.
    module->SelectData({});
    module->DoCommand(kCmdTelSwitchDebitDiffere);
    module->SelectData({RowOf(40)});
    module->DoCommand(kCmdTelSwitchDebitDiffere);
    EXPECT_EQ(alerts.indexes, (std::vector<int>{15, 16}));
    EXPECT_FALSE(module->InCardView());

    module->SelectData({RowOf(-300)});
    module->DoCommand(kCmdTelSwitchDebitDiffere);
    ASSERT_TRUE(module->GetDebitDiffere());
    EXPECT_DOUBLE_EQ(module->GetEncoursTotal(), 300);
    EXPECT_EQ(Shown(), (std::vector<double>{-120, -180}));
    EXPECT_EQ(module->GetOperations().size(), 2u); // the Visa's alone
    for (double amount : ticked) {
        module->SelectData({RowOf(amount)});
        uint32_t position = 0;
        std::vector<uint32_t> rows;
        ASSERT_TRUE(module->FindFirstValidOperation(RowOf(amount), true, &position, &rows));
        module->SelectOperations(rows);
        module->DoCommand(kCmdTelPointer);
    }
    // Reconciled against the debit: its date.
    EXPECT_EQ(Op(a).status, kOpPointe);
    EXPECT_EQ(Op(a).datePointe, Date(2026, 3, 15));
    module->DoCommand(kCmdTelSwitchDebitDiffere);
    EXPECT_FALSE(module->InCardView());
}

TEST_F(CompteTelCartes, ADeferredDebitTickedWholeGoesOnLeavingItsView) {
    TickAndLeave({-120, -180});
    EXPECT_EQ(RowOf(-300), 0u);
    EXPECT_EQ(Shown().size(), 2u);
    module->SaveData();
    EXPECT_EQ(Slurp(DataPath()).find("DEBIT DIFFERE"), std::string::npos);
}

TEST_F(CompteTelCartes, ADeferredDebitTickedInPartKeepsWhatIsLeftToCover) {
    TickAndLeave({-120});
    ASSERT_NE(RowOf(-180), 0u);
    EXPECT_EQ(std::string(Text(module->GetDataItem(RowOf(-180)).libelle)), "DEBIT DIFFERE");
    // The file keeps it once the module closes.
    delete module;
    module = nullptr;
    EXPECT_NE(Slurp(DataPath()).find("-180"), std::string::npos);
}

TEST_F(CompteTelCartes, UndoingATickTakesItBackFromTheDeferredDebit) {
    AddCardOp(-120, 10, kVisa);
    Give({{2, 15, -300, "DEBIT DIFFERE"}});
    module->ShowEncours();
    Give({{3, 10, -120, "HYPERMARCHE"}});
    module->ShowOperations();
    module->ShowDebitDiffere(RowOf(-300));
    ASSERT_TRUE(module->DoUserFindFirstValidData(false));
    module->DoCommand(kCmdTelPointer);
    EXPECT_DOUBLE_EQ(module->GetPointeTotal(), 120);
    module->DoCommand(kCPUndoCommand);
    EXPECT_DOUBLE_EQ(module->GetPointeTotal(), 0);
    // Left now: nothing covered, the debit stays whole.
    module->ShowOperations();
    ASSERT_NE(RowOf(-300), 0u);
}

TEST_F(CompteTelCartes, EachCardShowsItsOwnLinesAndOperations) {
    AddCardOp(-120, 10, kVisa);
    AddCardOp(-25, 11, kPro);
    module->ShowEncours();
    Give({{3, 10, -120, "HYPERMARCHE"}});
    module->SetEncoursCarte(kPro, false);
    Give({{3, 11, -25, "PEAGE"}});
    EXPECT_EQ(Shown(), (std::vector<double>{-25}));
    module->ShowOperations();
    module->SetEncoursCarte(kVisa, false);
    module->ShowEncours();
    EXPECT_EQ(Shown(), (std::vector<double>{-120}));
    EXPECT_DOUBLE_EQ(module->GetEncoursTotal(), 120);
    ASSERT_EQ(module->GetOperations().size(), 1u);
    EXPECT_DOUBLE_EQ(Op(IdAt(1)).montant, -120);
    // An operation made from a card line: the card's, committed, its number's end.
    Operation op(&compte, false);
    module->DataToOperation(module->GetShownData().front(), op);
    EXPECT_EQ(op.mode, kVisa);
    EXPECT_EQ(op.status, kOpEngage);
    Str255 number;
    CPGetFieldText(op.noCheque, sizeof(op.noCheque), number);
    EXPECT_EQ(Text(number), "XX 9012");
    // Dating is for the statement's lines.
    bool enabled = true, checked = false;
    module->GetCommandState(kCmdTelDater, &enabled, &checked);
    EXPECT_FALSE(enabled);
    module->GetCommandState(kCmdTelSwitchEncours, &enabled, &checked);
    EXPECT_TRUE(enabled && checked);
}

TEST_F(CompteTelCartes, ACardListLoadedAgainReplacesOrJoinsTheOldOne) {
    // (card, lines of the first file, of the second, what shows after the second)
    const struct {
        short carte;
        std::vector<double> first, second, after;
    } cases[] = {
        // Debited line by line: the new list replaces the old, lines in both kept once.
        {kPro, {-10, -20}, {-10, -20, -30}, {-10, -20, -30}},
        {kPro, {-10, -20}, {-30}, {-30}},
        // Statements of its own: lines gather until the deferred debit, never twice.
        {kVisa, {-10, -20}, {-10, -20, -30}, {-10, -20, -30}},
        {kVisa, {-10, -20}, {-30}, {-10, -20, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carte);
        Fresh();
        module->SetEncoursCarte(c.carte, false);
        module->ShowEncours();
        for (const auto* file : {&c.first, &c.second}) {
            std::vector<Line> lines;
            for (double amount : *file) lines.push_back({int(-amount / 10), amount, "ACHAT"});
            module->LoadBanqueFile(Qif(lines), false, false);
        }
        std::vector<double> shown = Shown();
        std::sort(shown.rbegin(), shown.rend());
        EXPECT_EQ(shown, c.after);
        // No date of the card's lines moved the last import date.
        VUVCompteInternetPrefs prefs;
        module->GetPrefs(prefs);
        EXPECT_EQ(uint32_t(prefs.importDate), 0u); // a packed field: compared as a copy
    }
}

TEST_F(CompteTelCartes, ChoosingACardKeepsTheOtherDownloadSettings) {
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    prefs.defaultActionPointer = false;
    prefs.deleteAfterDater = true;
    compte.SetPrefs(prefs);
    module->SetEncoursCarte(kPro, false);
    compte.GetPrefs(prefs);
    EXPECT_EQ(prefs.encoursMode, kPro);
    EXPECT_FALSE(prefs.defaultActionPointer);
    EXPECT_TRUE(prefs.deleteAfterDater);
}

TEST_F(CompteTelCartes, AnAccountWithoutCardsHasNoCardView) {
    compte.GetModes()->RemoveResource(kVisa);
    compte.GetModes()->RemoveResource(kPro);
    bool enabled = true, checked = false;
    for (uint32_t command : {kCmdTelSwitchEncours, kCmdTelSwitchDebitDiffere}) {
        ASSERT_TRUE(module->GetCommandState(command, &enabled, &checked));
        EXPECT_FALSE(enabled);
    }
    Mode mode;
    EXPECT_FALSE(module->GetEncoursCarte(&mode));
}

} // namespace
