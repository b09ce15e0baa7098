// The statements module on an account: it follows reconciliations, fictive and
// un-reconciled operations, the carried-forward balance and the separate modes; each
// figure opens the operations behind it; a statement is renumbered with undo and redo,
// its PDF document filed, followed, refused over another's, opened and deleted; it
// prints, and opens from the account's command and scripting object in a window of
// its own.
#include "accountmodules/VUVCompteReleves.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"

#include "account/VUVCompteModuleCreator.h"
#include "account/VUVDetailFilter.h"
#include "core/CPQuestions.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/Desktop.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVModelObjects.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>

using namespace totals_test;

namespace {

Operation Pointe(double montant, uint32_t date, const char* releve, short mode = 0) {
    Operation op = MakeOp(montant, kOpPointe, date);
    op.datePointe = date;
    op.releve[0] = uint8_t(std::strlen(releve));
    std::memcpy(op.releve + 1, releve, op.releve[0]);
    op.mode = mode;
    return op;
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct Releves : TotauxFixture {
    std::string Names(VUVCompteReleves& module) {
        std::string out;
        for (size_t n = 1; n <= module.GetNbOfReleves(); ++n) {
            VUVReleveItem item;
            module.GetReleveItem(n, item);
            unsigned char name[256] = {0};
            module.GetReleveName(item, name);
            out += (n > 1 ? "|" : "") + Text(name) + ":" + std::to_string(item.nbOperations);
        }
        return out;
    }
};

TEST_F(Releves, FollowsTheAccountsReconciliations) {
    VUVCompteReleves module(compte, true);
    module.ICompteReleves(nullptr);
    EXPECT_EQ(compte.GetCompteReleves(), &module);
    // Nothing reconciled: one row, balances at the carried-forward amount.
    const std::string none = Names(module);
    EXPECT_EQ(none.rfind("Aucun relev", 0), 0u) << none;
    EXPECT_EQ(none.substr(none.size() - 2), ":0");

    const int32_t a = Add(Pointe(-40, Day(3, 2), "12"));
    Add(Pointe(100, Day(5, 2), "12"));
    Operation fictive = Pointe(-999, Day(6, 2), "12");
    fictive.fictive = 1;
    const int32_t fictiveId = Add(fictive);
    // A fictive twin of a real reconciled operation: deleting it leaves the real one.
    Operation twin = Pointe(100, Day(5, 2), "12");
    twin.fictive = 1;
    compte.DeleteOperation(Add(twin));
    compte.DeleteOperation(fictiveId);
    Add(MakeOp(-5, kOpEngage, Day(7, 2)));
    const int32_t c = Add(Pointe(-10, Day(4, 3), "13"));
    EXPECT_EQ(Names(module), "12:2|13:1");
    VUVReleveItem item;
    ASSERT_TRUE(module.GetReleveItem(2, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 60);
    EXPECT_DOUBLE_EQ(item.soldeFin, 50);

    // Un-reconciling removes it from its statement; the later balances follow.
    Operation op = Get(a);
    op.status = kOpEngage;
    compte.ModifyOperation(a, op);
    EXPECT_EQ(Names(module), "12:1|13:1");
    ASSERT_TRUE(module.GetReleveItem(2, item));
    EXPECT_DOUBLE_EQ(item.soldeFin, 90);
    compte.DeleteOperation(c);
    EXPECT_EQ(Names(module), "12:1");
    EXPECT_FALSE(module.GetReleveItem(2, item));
    // The table reads the same: a row per statement, the closing balance bold.
    EXPECT_EQ(module.GetTable().GetRows().GetNbOfDataHeaders(), 1);
    EXPECT_EQ(module.GetTable().GetColumns().GetNbOfDataHeaders(), kVUVReleveFixedColumns);
    EXPECT_DOUBLE_EQ(module.GetTable().GetNumData(1, kVUVReleveSoldeFin, 1, nullptr, nullptr, nullptr), 100);
    unsigned char text[256] = {0};
    module.GetTable().GetStringData(1, kVUVReleveDebits, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(text[0], 0) << "a zero reads empty";
}

TEST_F(Releves, TheCarriedForwardBalanceAndSeparateModesAreRead) {
    MontantSet report(0, 0, 250);
    compte.SetReportValues(report);
    Mode carte;
    carte.releveSepare = 1;
    const short modeId = 7;
    Str255 carteName = "\x05" "Carte";
    compte.GetModes()->AddResource(modeId, carteName, carte, nullptr);
    Add(Pointe(-30, Day(3, 2), "1", modeId));
    Add(Pointe(-20, Day(4, 2), "1", 0));
    VUVCompteReleves module(compte, false);
    module.ICompteReleves(nullptr);
    ASSERT_EQ(module.GetNbOfRelevesSepares(), 1u);
    unsigned char name[256] = {0};
    module.GetRelevesSeparesName(1, name);
    EXPECT_EQ(Text(name), "Carte");
    VUVReleveItem item;
    ASSERT_TRUE(module.GetReleveItem(1, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 250);
    EXPECT_DOUBLE_EQ(item.soldeFin, 200);
    double total = 0;
    ASSERT_TRUE(module.GetReleveSepareItem(1, 1, total));
    EXPECT_DOUBLE_EQ(total, -30);
    // The carried-forward balance changed: every balance follows.
    compte.SetReportValues(MontantSet(0, 0, 50));
    ASSERT_TRUE(module.GetReleveItem(1, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 50);
    // An unregistered module is not the account's.
    EXPECT_EQ(compte.GetCompteReleves(), nullptr);
}

// What a detail window would list: the sum of the lines a filter hands over.
struct Feed : VUVDetailFeed {
    double sum = 0;
    CPBroadcaster broadcaster;
    void AddItemToDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus, bool,
                         bool) override {
        sum += amount;
    }
    void RemoveItemFromDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus,
                              bool) override {
        sum -= amount;
    }
    void Reset() override { sum = 0; }
    void Preload() override {}
    void FilterMustDie() override {}
    void BeginLoad() override {}
    void EndLoad() override {}
    VUVDetail* GetDetailWindow() override { return nullptr; }
    CPBroadcaster& GetDetailBroadcaster() override { return broadcaster; }
};

// The lines of the detail behind a cell; nullopt when the cell opens none.
std::optional<double> Behind(VUVCompteReleves& module, short row, short column) {
    std::unique_ptr<CPCellViewer> viewer(module.GetTable().OpenCell(row, column, 1, false));
    auto* filter = dynamic_cast<VUVDetailFilter*>(viewer.get());
    if (!filter) return std::nullopt;
    Feed feed;
    filter->SetDetail(feed);
    filter->Preload();
    filter->DetailGone(feed);
    return feed.sum;
}

TEST_F(Releves, EachFigureOpensTheOperationsBehindIt) {
    Mode carte;
    carte.releveSepare = 1;
    Str255 carteName = "\x05" "Carte";
    compte.GetModes()->AddResource(7, carteName, carte, nullptr);
    Add(Pointe(-40, Day(3, 2), "12"));
    Add(Pointe(100, Day(5, 2), "12", 7));
    Add(MakeOp(-5, kOpEngage, Day(7, 2)));
    Add(Pointe(-10, Day(4, 3), "13"));
    Add(Pointe(-25, Day(4, 3), "13", 7));
    Add(Pointe(7, Day(1, 4), "14"));
    VUVCompteReleves module(compte, false);
    module.ICompteReleves(nullptr);
    const short carteColumn = kVUVReleveFixedColumns + 1;
    // Row 2 is statement 13: opening 60, closing 25, debits 35.
    struct Case {
        const char* name;
        short row, column;
        double cell;
        std::optional<double> behind;
    } cases[] = {
        {"opening: reconciled up to the day before", 2, kVUVReleveSoldeDebut, 60, 60},
        {"closing: reconciled up to the last day", 2, kVUVReleveSoldeFin, 25, 25},
        {"debits: the statement's negative amounts", 2, kVUVReleveDebits, 35, -35},
        {"credits: its positive amounts", 1, kVUVReleveCredits, 100, 100},
        {"movement: all its amounts", 2, kVUVReleveMouvement, -35, -35},
        {"a separate mode's column", 2, carteColumn, -25, -25},
        {"the mode on another statement", 1, carteColumn, 100, 100},
        {"the first statement's opening", 1, kVUVReleveSoldeDebut, 0, 0},
        {"a date opens nothing", 1, kVUVReleveDebut, 0, std::nullopt},
        {"the document column opens no window", 1, kVUVRelevePDF, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(module.GetTable().GetNumData(c.row, c.column, 1, nullptr, nullptr, nullptr), c.cell);
        const std::optional<double> behind = Behind(module, c.row, c.column);
        ASSERT_EQ(behind.has_value(), c.behind.has_value());
        if (behind) {
            EXPECT_DOUBLE_EQ(*behind, *c.behind);
        }
    }
}

// The person at the keyboard: texts typed in turn (none left: cancel), the file chosen,
// yes or no; the alerts said are kept as (list, item).
struct Answers : CPQuestions {
    std::deque<std::string> texts;
    std::optional<FSSpec> file;
    bool yes = true;
    std::vector<std::pair<short, short>> said;
    bool AskText(const PlatformMessage&, std::string& text) override {
        if (texts.empty()) return false;
        text = texts.front();
        texts.pop_front();
        return true;
    }
    bool OpenFile(const PlatformFileRequest&, FSSpec& chosen) override {
        if (!file) return false;
        chosen = *file;
        return true;
    }
    bool Confirm(const PlatformMessage&) override { return yes; }
    bool YesNo(const PlatformMessage&) override { return yes; }
    void Alert(const PlatformMessage& message) override { said.emplace_back(message.listId, message.index); }
};

// An account file in a folder of its own, in a group, its statements in their window.
class RelevesDocuments : public HeadlessFixture {
protected:
    TempFolder folder;
    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> compte;
    Answers answers;
    std::unique_ptr<CPScopedQuestions> scopedAnswers;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
    VUVCompteReleves* module = nullptr;

    void SetUp() override {
        HeadlessFixture::SetUp();
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        compte = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        compte->Open();
        scopedAnswers = std::make_unique<CPScopedQuestions>(&answers);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
        folder.Write("a.pdf", "%PDF-a");
        folder.Write("b.pdf", "%PDF-b");
        int32_t id = 0;
        for (Operation op : {Pointe(-40, Day(3, 2), "12"), Pointe(100, Day(5, 2), "12"), Pointe(-10, Day(4, 3), "13")})
            compte->AddOperation(op, &id, false);
        module = new VUVCompteReleves(*compte, true);
        module->ICompteReleves(nullptr);
    }
    void TearDown() override {
        delete compte->GetCompteReleves();
        scopedDesktop.reset();
        scopedAnswers.reset();
        compte.reset();
        group.reset();
        HeadlessFixture::TearDown();
    }

    std::string Names() {
        std::string out;
        for (size_t n = 1; n <= module->GetNbOfReleves(); ++n) {
            VUVReleveItem item;
            module->GetReleveItem(n, item);
            out += (n > 1 ? "|" : "") + item.releve + ":" + std::to_string(item.nbOperations);
        }
        return out;
    }
    void Select(short row) {
        CPTableSelection& selection = *module->GetFrontTableView()->GetSelection();
        selection.ClearSelection();
        if (row > 0) selection.SelectRow(row, 0);
    }
    bool Enabled(uint32_t command) {
        bool enabled = false;
        module->GetCommandState(command, &enabled, nullptr);
        return enabled;
    }
    // The documents filed, "number=content" in name order.
    std::string Filed() {
        FSSpec pdfs;
        if (!compte->GetRelevesPDFFolder(&pdfs, false)) return "no folder";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(PlatformSpecPath(pdfs))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("._", 0) == 0) continue;
            names.push_back(name + "=" + Slurp(entry.path().string()).substr(5));
        }
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }
    std::string Cell(short row, short column) {
        unsigned char text[256] = {0};
        module->GetTable().GetStringData(row, column, 1, text, nullptr, nullptr, nullptr);
        return Text(text);
    }
    void File(short row, const char* source) {
        Select(row);
        answers.file = folder.Spec(source);
        ASSERT_TRUE(module->DoCommand(kVUVRelevesSetDocumentCommand));
    }
};

TEST_F(RelevesDocuments, DocumentsAreFiledOnceOpenedAndDeleted) {
    Select(0);
    for (uint32_t command : {kVUVRelevesRenameCommand, kVUVRelevesSetDocumentCommand, kVUVRelevesOpenDocumentCommand})
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(kVUVRelevesShowFolderCommand));
    Select(1);
    EXPECT_TRUE(Enabled(kVUVRelevesSetDocumentCommand));
    EXPECT_FALSE(Enabled(kVUVRelevesOpenDocumentCommand)) << "no document yet";
    EXPECT_EQ(Filed(), "no folder") << "the folder is made only when a document is filed";
    EXPECT_EQ(Cell(1, kVUVRelevePDF), "");

    File(1, "a.pdf");
    EXPECT_EQ(Filed(), "12.pdf=a");
    EXPECT_EQ(Cell(1, kVUVRelevePDF), "Oui");
    EXPECT_EQ(Cell(2, kVUVRelevePDF), "");
    EXPECT_TRUE(Enabled(kVUVRelevesOpenDocumentCommand));
    EXPECT_TRUE(answers.said.empty());
    // Filed again under the same number: refused and said, the first stays whole.
    File(1, "b.pdf");
    EXPECT_EQ(Filed(), "12.pdf=a");
    ASSERT_EQ(answers.said.size(), 1u);
    EXPECT_EQ(answers.said.back(), std::make_pair(short(441), short(11)));
    // A cancelled choice files nothing.
    Select(2);
    answers.file.reset();
    module->DoCommand(kVUVRelevesSetDocumentCommand);
    EXPECT_EQ(Filed(), "12.pdf=a");

    // Opened and revealed through the desktop; the pop-up acts as a menu of actions.
    Select(1);
    desktop.sent.clear();
    module->DoCommand(kVUVRelevesOpenDocumentCommand);
    EXPECT_EQ(desktop.sent.size(), 1u);
    ASSERT_NE(module->GetDocumentPopUp(), nullptr);
    module->GetDocumentPopUp()->SetValue(kVUVReleveDocumentShow);
    module->DoCommand(kVUVRelevesDocumentPopUpCommand);
    EXPECT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(module->GetDocumentPopUpAction(), 0) << "set back to no choice";
    // The document cell opens it too, and no detail window.
    EXPECT_FALSE(Behind(*module, 1, kVUVRelevePDF).has_value());
    EXPECT_EQ(desktop.sent.size(), 3u);
    // Without a document nothing is sent.
    Select(2);
    module->DoCommand(kVUVRelevesOpenDocumentCommand);
    EXPECT_EQ(desktop.sent.size(), 3u);
    Select(1);

    // Deleted once confirmed.
    answers.yes = false;
    module->DoCommand(kVUVRelevesRemoveDocumentCommand);
    EXPECT_EQ(Filed(), "12.pdf=a");
    answers.yes = true;
    module->DoCommand(kVUVRelevesRemoveDocumentCommand);
    EXPECT_EQ(Filed(), "");
    EXPECT_EQ(Cell(1, kVUVRelevePDF), "");
}

TEST_F(RelevesDocuments, RenumberingUndoesAndRedoesWithItsDocument) {
    File(1, "a.pdf");
    CPActionHandler& handler = module->GetActionHandler();
    // Cut to five characters; the document follows the operations.
    answers.texts = {"150000"};
    module->DoCommand(kVUVRelevesRenameCommand);
    EXPECT_EQ(Names(), "15000:2|13:1");
    EXPECT_EQ(Filed(), "15000.pdf=a");
    ASSERT_TRUE(handler.UndoLastAction());
    EXPECT_EQ(Names(), "12:2|13:1");
    EXPECT_EQ(Filed(), "12.pdf=a");
    ASSERT_TRUE(handler.RedoLastAction());
    EXPECT_EQ(Names(), "15000:2|13:1");
    EXPECT_EQ(Filed(), "15000.pdf=a");
    ASSERT_TRUE(handler.UndoLastAction());

    // The same number, or a cancel, changes nothing and is not kept.
    Select(1);
    answers.texts = {"12"};
    module->DoCommand(kVUVRelevesRenameCommand);
    module->DoCommand(kVUVRelevesRenameCommand);
    EXPECT_EQ(Names(), "12:2|13:1");
    EXPECT_FALSE(handler.UndoLastAction());
}

TEST_F(RelevesDocuments, ADocumentIsNeverFiledOverAnotherStatements) {
    File(1, "a.pdf");
    File(2, "b.pdf");
    answers.said.clear();
    // Renumbered to the next statement's number: one row, the operations renumbered,
    // its document refused the taken name and said so, both documents whole.
    Select(1);
    answers.texts = {"13"};
    module->DoCommand(kVUVRelevesRenameCommand);
    EXPECT_EQ(Names(), "13:3");
    EXPECT_EQ(Filed(), "12.pdf=a 13.pdf=b");
    ASSERT_EQ(answers.said.size(), 1u);
    EXPECT_EQ(answers.said.back(), std::make_pair(short(441), short(11)));
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Names(), "12:2|13:1");
    EXPECT_EQ(Filed(), "12.pdf=a 13.pdf=b");

    // A statement without document merged into one with a document: undoing leaves
    // the other statement's document where it is.
    Select(1);
    answers.yes = true;
    module->DoCommand(kVUVRelevesRemoveDocumentCommand);
    answers.texts = {"13"};
    module->DoCommand(kVUVRelevesRenameCommand);
    EXPECT_EQ(Names(), "13:3");
    ASSERT_TRUE(module->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Names(), "12:2|13:1");
    EXPECT_EQ(Filed(), "13.pdf=b");
    ASSERT_TRUE(module->GetActionHandler().RedoLastAction());
    EXPECT_EQ(Filed(), "13.pdf=b");
}

TEST_F(RelevesDocuments, TheStatementsPrintUnderTheAccountsName) {
    CPPrintFormat format;
    CPPrintPreview preview(VUVModuleSupervisor(), *module, format, CPString("Relev\x8Es"));
    preview.IPrintPreview(nullptr, nullptr, true);
    ASSERT_GE(preview.GetNbOfPages(), 1);
    TempFolder out;
    out.Write("releves.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string text = PdfText(out.Path("releves.pdf"), 1);
    EXPECT_NE(text.find("Courant"), std::string::npos) << text;
    EXPECT_NE(text.find("Solde final"), std::string::npos) << text;
    EXPECT_NE(text.find("13"), std::string::npos) << text;
}

TEST_F(RelevesDocuments, TheCurrencyIsKeptInTheSettings) {
    ASSERT_NE(module->GetDevisePopUp(), nullptr);
    module->SetDeviseCode(CPFourCC("USD "));
    VUVCompteRelevesPrefs prefs;
    delete module;
    compte->GetPrefs(prefs);
    EXPECT_EQ(prefs.devise, CPFourCC("USD "));
    module = new VUVCompteReleves(*compte, true);
    EXPECT_EQ(module->GetDeviseCode(), CPFourCC("USD "));
}

class RelevesWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        VUVInstallAccountModules();
        compte.Open();
    }
};

TEST_F(RelevesWindow, TheAccountsCommandOpensTheStatementsOnce) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(1103, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte.DoCommand(1103));
    auto* releves = dynamic_cast<VUVCompteReleves*>(compte.GetCompteReleves());
    ASSERT_NE(releves, nullptr);
    ASSERT_NE(releves->GetWindow(), nullptr);
    EXPECT_TRUE(releves->GetWindow()->IsVisible());
    EXPECT_NE(releves->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    releves->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title).rfind("Relev", 0), 0u);
    compte.DoCommand(1103);
    EXPECT_EQ(compte.GetCompteReleves(), releves);
    releves->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteReleves(), nullptr);
    // The scripting object opens it again.
    VUVCompteModuleCreatorObject creator(compte);
    creator.SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eRel")));
    creator.GetPlatformModelObject();
    ASSERT_NE(compte.GetCompteReleves(), nullptr);
    delete compte.GetCompteReleves();
}

} // namespace
