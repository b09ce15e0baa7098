// The group's accounts window: its lines in each sort order, the figures of open,
// closed, locked and foreign accounts, group rows and the global line, the ticks, the
// actions on the selection and what it looks like.
#include "account/VUVDocumentHooks.h"
#include "groupreports/VUVUserComptesWindow.h"

#include "core/CPClipboard.h"
#include "core/CPCrypt.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "groupreports/VUVUserSendSoldesAssistant.h"
#include "records/VUVRecordHooks.h"
#include "tests/support/FakeSystemStores.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/RecordingLauncher.h"
#include "records/VUVEntryEditors.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/kit/PlatformDragSession.h"
#include "ui/CPMenu.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace user_totals_test;

namespace {

std::string L(short index, const std::string& more = "") {
    unsigned char text[256] = {0};
    CPString(kVUVUserComptesStrings, index).GetString(text);
    return Text(text) + more;
}

struct UserComptesWindow : GroupFixture {
    VUVUserComptes* module = nullptr;
    short usdId = 0;

    UserComptesWindow() {
        usdId = group->DeviseCodeToId(usd);
        // Closed accounts, after the two open ones (Euros, Dollars).
        Closed("Caisse", [&](UserCompte& e) {
            e.type = 5;
            CPStrCopy(Pascal("dupont").b, e.ownerName);
            e.sums = MontantSet(10, 20, 30);
            e.encours = -5;
        });
        Closed("Livret", [&](UserCompte& e) {
            e.type = 8;
            e.devise = usdId;
            CPStrCopy(Pascal("Dupont").b, e.ownerName);
            e.sums = MontantSet(0, 0, 100);
            e.soldeInternet = 100;
        });
        Closed("Secret", [&](UserCompte& e) {
            e.type = 2;
            e.reports = MontantSet(0, 0, 1000);
            e.hasPassword = 1;
            e.crypt = 1;
            CPCryptString(Pascal("sesame").b, 1, e.password);
            e.save = 0;
        });
        Add(*euros, MakeOp(-40, kOpPointe, Day(2, 6), 1));
        Add(*euros, MakeOp(15, kOpEngage, Day(3, 6), 2));
        Add(*dollars, MakeOp(50, kOpPointe, Day(4, 6), 2));
        VUVInstallGroupReports();
    }
    ~UserComptesWindow() override {
        delete module;
        gDocumentHooks.userModules[kVUVUserComptesShowCommand] = nullptr;
    }

    template <class Edit> void Closed(const char* name, Edit edit) {
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        const short position = group->GetNbOfComptes();
        short id = 0;
        ASSERT_TRUE(group->GetNthCompte(position, &id));
        UserCompte e;
        ASSERT_TRUE(group->GetComptes()->ReadResource(id, &e));
        edit(e);
        group->GetComptes()->SetResource(id, e);
    }

    // Opened as a person does: the group's command.
    VUVUserComptes& Show() {
        EXPECT_TRUE(group->DoCommand(kVUVUserComptesShowCommand));
        module = dynamic_cast<VUVUserComptes*>(group->GetUserComptes());
        EXPECT_NE(module, nullptr);
        EXPECT_NE(module->GetListView(), nullptr);
        return *module;
    }
    VUVUserComptesListView& List() { return *module->GetListView(); }

    // "=label" for a group row, the name for an account, "*name" for the global line.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        CPBroadcastArray& items = module->GetItems();
        for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
            VUVUserComptesItem item;
            items.GetArrayItem(n, &item);
            VUVUserComptesValues v;
            module->Prepare(n, v);
            out.push_back((item.compteID ? "" : n == items.GetNumItems() ? "*" : "=") + Text(v.name));
        }
        return out;
    }
    short LineOf(const std::string& name) {
        const auto lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == name) return short(i + 1);
        ADD_FAILURE() << name;
        return 0;
    }
    std::string Cell(const std::string& name, short column) {
        unsigned char text[256] = {0};
        List().GetLineString(LineOf(name), column, text);
        return Text(text);
    }
    VUVUserComptesValues Values(const std::string& name) {
        VUVUserComptesValues v;
        module->Prepare(uint32_t(LineOf(name)), v);
        return v;
    }
    void Select(const std::vector<std::string>& names) {
        std::vector<short> rows;
        for (const auto& n : names) rows.push_back(short(LineOf(n) - 1));
        List().SetSelection(rows);
    }
};

TEST_F(UserComptesWindow, SortOrdersGroupTheAccounts) {
    VUVUserComptes& m = Show();
    const std::string usdName = [&] {
        unsigned char name[256] = {0};
        group->GetDeviseName(usdId, name);
        return Text(name);
    }();
    const std::string euroName = [&] {
        unsigned char name[256] = {0};
        group->GetDeviseName(group->DeviseCodeToId(group->GetDeviseRef()), name);
        return Text(name);
    }();
    const std::string noDevise = [&] {
        unsigned char name[256] = {0};
        group->GetDeviseName(short(0), name);
        return Text(name);
    }();
    const struct {
        short order;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"=Groupe", "Euros", "Dollars", "Caisse", "Livret", "Secret", "*Solde global"}},
        // Types 1 and 8 share the first row; then cash (5), then savings (2).
        {1, {"=" + L(6), "Euros", "Dollars", "Livret", "=" + L(10), "Caisse", "=" + L(7), "Secret",
             "*Solde global"}},
        // By the currencies' order in the group; accounts without a currency last, under
        // the name the group gives to none.
        {2, {"=" + L(1, euroName), "Euros", "=" + L(1, usdName), "Dollars", "Livret", "=" + L(1, noDevise),
             "Caisse", "Secret", "*Solde global"}},
        // Owners differing by case make two rows; none last.
        {3, {"=" + L(2, "Dupont"), "Livret", "=" + L(2, "dupont"), "Caisse", "=" + L(3), "Euros", "Dollars",
             "Secret", "*Solde global"}},
        {4, {"=" + L(5), "Euros", "Dollars", "Caisse", "Livret", "Secret", "*Solde global"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_TRUE(m.DoCommand(kVUVUserComptesSortCommand + uint32_t(c.order)));
        EXPECT_EQ(Lines(), c.lines);
        bool enabled = false, checked = false;
        ASSERT_TRUE(m.GetCommandState(kVUVUserComptesSortCommand + uint32_t(c.order), &enabled, &checked));
        EXPECT_TRUE(checked);
    }
}

TEST_F(UserComptesWindow, AnEmptyGroupShowsTheGlobalLineAlone) {
    for (short p = group->GetNbOfComptes(); p >= 1; --p) group->RemoveCompte(p, false);
    Show();
    EXPECT_EQ(Lines(), std::vector<std::string>{"*Solde global"});
    EXPECT_EQ(Cell("*Solde global", kVUVComptesColPointe), "0,00");
}

TEST_F(UserComptesWindow, FiguresOfOpenClosedLockedAndForeignAccounts) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    const double livret = CPArrondi(group->DeviseToMontant(usd, 100), 2);
    const double dollars = CPArrondi(group->DeviseToMontant(usd, 50), 2);
    ASSERT_NE(livret, 100);
    const struct {
        const char* name;
        bool locked;
        double pointe, engage, prevu, internet;
    } cases[] = {
        {"Euros", false, -40, -25, -25, 0},
        {"Dollars", false, dollars, dollars, dollars, 0},
        {"Caisse", false, 30, 50, 60, 0},
        // Converted like the balances: the bank's balance in dollars is not added as euros.
        {"Livret", false, livret, livret, livret, livret},
        {"Secret", true, 1000, 1000, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VUVUserComptesValues v = Values(c.name);
        EXPECT_EQ(v.locked, c.locked);
        EXPECT_DOUBLE_EQ(v.soldes.pointe, c.pointe);
        EXPECT_DOUBLE_EQ(v.soldes.engage, c.engage);
        EXPECT_DOUBLE_EQ(v.soldes.prevu, c.prevu);
        EXPECT_DOUBLE_EQ(v.internet, c.internet);
    }
    EXPECT_EQ(Cell("Caisse", kVUVComptesColEncours), "-5,00");
    // A locked line hides its amounts, the row over it and the global line too, whose
    // sums still count it.
    EXPECT_EQ(Cell("Secret", kVUVComptesColPointe), "");
    EXPECT_EQ(Cell("*Solde global", kVUVComptesColPointe), "");
    const VUVUserComptesValues global = Values("*Solde global");
    EXPECT_TRUE(global.locked);
    EXPECT_DOUBLE_EQ(global.soldes.pointe, -40 + dollars + 30 + livret + 1000);
    EXPECT_DOUBLE_EQ(global.internet, livret);
    // The password typed last opens it.
    group->SetLastPassword(Pascal("sesame").b);
    EXPECT_FALSE(Values("Secret").locked);
    EXPECT_EQ(Cell("Secret", kVUVComptesColPointe), "1\xCA" "000,00");
    // Group rows sum their own accounts only.
    m.SetSortOrder(1);
    EXPECT_DOUBLE_EQ(Values("=" + L(10)).soldes.prevu, 60);
    EXPECT_EQ(Cell("Secret", kVUVComptesColDevise), "");
}

TEST_F(UserComptesWindow, TicksColumnsAndScreenReaderTexts) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    EXPECT_EQ(Cell("Caisse", 13), "\xC3");
    EXPECT_EQ(Cell("Secret", 13), " ");
    // A double click on a tick inverts each selected account's own flag.
    Select({"Caisse", "Secret"});
    List().DoubleClick(LineOf("Caisse"), 13);
    EXPECT_EQ(Cell("Caisse", 13), " ");
    EXPECT_EQ(Cell("Secret", 13), "\xC3");
    unsigned char text[256] = {0};
    List().GetAccessibleLineString(LineOf("Secret"), 13, text);
    EXPECT_EQ(Text(text), L(kVUVUserComptesTickedIndex));
    List().GetAccessibleLineString(LineOf("Secret"), kVUVComptesColPointe, text);
    EXPECT_EQ(Text(text), L(kVUVUserComptesLockedIndex));
    EXPECT_EQ(List().GetAccessibleName(), L(kVUVUserComptesListNameIndex));
    // Size 14 gives lines of 19 points.
    m.SetTextSize(14);
    EXPECT_EQ(List().GetLineHeight(), 19);
}

TEST_F(UserComptesWindow, LinesMoveInsideTheirGroupInOrderZeroOnly) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    List().MoveLine(LineOf("Secret"), LineOf("Euros"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"=Groupe", "Secret", "Euros", "Dollars", "Caisse", "Livret",
                                                 "*Solde global"}));
    // Onto a group row, or in another order: nothing moves.
    List().MoveLine(LineOf("Caisse"), 1);
    m.SetSortOrder(3);
    const auto before = Lines();
    List().MoveLine(LineOf("Euros"), LineOf("Dollars"));
    EXPECT_EQ(Lines(), before);
}

TEST_F(UserComptesWindow, CloseTakesTheSelectedRowsAccountsAndTheGlobalLineNone) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    std::vector<VUVUserCompteServices*> open;
    // The global line stands for no account: nothing closes.
    Select({"*Solde global"});
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesCloseCommand));
    EXPECT_EQ(group->GetOpenComptes(open), 2);
    // The accounts are the test's: they are let go before the window closes them.
    euros.release();
    dollars.release();
    Select({"=Groupe"});
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesCloseCommand));
    EXPECT_EQ(group->GetOpenComptes(open), 0);
    EXPECT_EQ(Cell("Euros", kVUVComptesColPointe), "-40,00"); // from the group's figures now
}

// The name the entry editor was opened with.
std::string gEditedName;
bool TogglePro(unsigned char* name, CPResourceStorage&, FSSpec*, UserCompte* entry) {
    gEditedName = Text(name);
    entry->pro = !entry->pro;
    return true;
}

// Edit and reveal act on one selected account line: the entry's editor opens on it, and
// its file is shown in its folder.
TEST_F(UserComptesWindow, EditAndRevealTakeOneSelectedAccount) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    const struct {
        std::vector<std::string> lines;
        bool enabled;
    } states[] = {{{"Caisse"}, true}, {{"Caisse", "Livret"}, false}, {{"=Groupe"}, false}, {{"*Solde global"}, false}};
    for (const auto& c : states) {
        SCOPED_TRACE(c.lines.front());
        Select(c.lines);
        for (uint32_t command : {kVUVUserComptesEditCommand, kVUVUserComptesShowOriginalCommand}) {
            bool enabled = !c.enabled, checked = false;
            EXPECT_TRUE(m.GetCommandState(command, &enabled, &checked));
            EXPECT_EQ(enabled, c.enabled) << command;
        }
    }
    RecordingLauncher launcher;
    PlatformScopedDesktop scoped(launcher);
    Select({"Caisse"});
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesShowOriginalCommand));
    ASSERT_EQ(launcher.runs.size(), 1u);
    const std::string where = std::filesystem::path(folder.Path("Caisse")).parent_path().string();
    EXPECT_NE(launcher.runs[0].back().find(where), std::string::npos) << launcher.runs[0].back();

    const VUVEntryEditors saved = gRecordHooks.entryEditors;
    VUVEntryEditors editors = saved;
    editors.userCompte = &TogglePro;
    gRecordHooks.entryEditors = editors;
    const std::string before = Cell("Caisse", 14);
    Select({"Caisse"});
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesEditCommand));
    gRecordHooks.entryEditors = saved;
    EXPECT_EQ(gEditedName, "Caisse");
    // What the dialog changed is in the list.
    EXPECT_EQ(Values("Caisse").entry.pro, before == " " ? 1 : 0);
    EXPECT_NE(Cell("Caisse", 14), before);
    EXPECT_EQ(Cell("Livret", 14), before);
}

TEST_F(UserComptesWindow, CopyWritesTheSelectedLinesAsTabSeparatedText) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    Select({"Caisse", "*Solde global"});
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesCopyCommand));
    std::string copied;
    ASSERT_TRUE(CPGetClipboard().Get(CPFourCC("TEXT"), copied));
    EXPECT_NE(copied.find("Caisse\t30,00\t50,00\t60,00\t-5,00"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Solde global\t"), std::string::npos) << copied;
}

TEST_F(UserComptesWindow, RemovingAskesAndKeepsTheFile) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    Select({"Caisse"});
    m.DoUserRemoveComptes(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"=Groupe", "Euros", "Dollars", "Livret", "Secret",
                                                 "*Solde global"}));
    EXPECT_TRUE(folder.Has("Caisse"));
}

TEST_F(UserComptesWindow, LooksLikeItsGolden) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(3);
    Select({"Caisse"});
    PlatformWindow* w = m.GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/comptes-window.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/comptes-window-",
                                    {}, message))
        << message;
}

// The line menu for each kind of line: an open account closes, a closed one opens or
// is repaired, both can leave the group; a group row or the global line only opens.
TEST_F(UserComptesWindow, TheLineMenuOffersWhatTheLineAllows) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    const auto menuText = [](short index) {
        unsigned char text[256] = {0};
        CPString(kVUVUserComptesMenuTexts, index).GetString(text);
        return Text(text);
    };
    const std::string remove = L(60);
    const struct {
        const char* line;
        std::vector<uint32_t> commands;
        std::vector<std::string> names;
    } cases[] = {
        {"Euros", {2006, 0, 2001, 2003, 0, 2007}, {menuText(kVUVUserComptesMenuClose), L(58), L(59), remove}},
        {"Caisse", {2005, 3032, 0, 2001, 2003, 0, 2007},
         {menuText(kVUVUserComptesMenuOpen), menuText(kVUVUserComptesMenuRepair), L(58), L(59), remove}},
        {"=Groupe", {2005}, {menuText(kVUVUserComptesMenuOpen)}},
        {"*Solde global", {2005}, {menuText(kVUVUserComptesMenuOpen)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CPMenu menu(true);
        std::vector<uint32_t> commands;
        List().BuildLineMenu(menu, LineOf(c.line), commands);
        EXPECT_EQ(commands, c.commands);
        std::vector<std::string> names;
        for (size_t k = 0; k < commands.size(); ++k) {
            if (!commands[k]) continue;
            unsigned char name[256] = {0};
            menu.GetItem(short(k + 1), name);
            names.push_back(Text(name));
        }
        EXPECT_EQ(names, c.names);
    }
}

// Dragged lines carry their accounts' file names (a row its label); a line whose file is
// lost carries nothing. Account files dropped on the list join the group, other files
// do not; lines dropped on the trash leave it without a question.
TEST_F(UserComptesWindow, DragsCarryFileNamesAndDropsAddAccounts) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    EXPECT_EQ(List().DraggedText(LineOf("Caisse")), "Caisse");
    EXPECT_EQ(List().DraggedText(LineOf("=Groupe")), "Groupe");
    PlatformPasteboard& board = PlatformPasteboard::Named("comptes-test");
    board.ClearContents();
    EXPECT_TRUE(List().WriteDraggedLines({short(LineOf("Caisse") - 1), short(LineOf("Livret") - 1)}, board));
    EXPECT_EQ(board.String().value_or(""), "Caisse\nLivret");
    std::filesystem::remove(folder.Path("Caisse"));
    EXPECT_EQ(List().DraggedText(LineOf("Caisse")), "");

    folder.Write("Nouveau", "x");
    PlatformFInfo info;
    info.fdType = CPFourCC("CPT3");
    PlatformSetFInfo(folder.Spec("Nouveau"), info);
    folder.Write("notes.txt", "x");
    const uint32_t window = m.GetWindow()->GetCocoaWindow()->Id();
    EXPECT_FALSE(PlatformDropFiles(window, {100, 60}, {folder.Path("notes.txt")}));
    EXPECT_TRUE(PlatformDropFiles(window, {100, 60}, {folder.Path("Nouveau")}));
    EXPECT_EQ(Lines().size(), 8u);
    EXPECT_EQ(LineOf("Nouveau"), 7);

    Select({"Nouveau", "Secret"});
    List().SelectionDraggedToTrash();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"=Groupe", "Euros", "Dollars", "Caisse", "Livret", "*Solde global"}));
    EXPECT_TRUE(ui.requests.empty());
}

// The corner button lists every column but the name and the old balance; a column
// chosen shows or hides. The text size goes with the columns in the group.
TEST_F(UserComptesWindow, TheColumnMenuShowsColumnsAndTheSizeIsKept) {
    VUVUserComptes& m = Show();
    VUVUserComptesDisplayView* corner = m.GetDisplayView();
    ASSERT_NE(corner, nullptr);
    CPMenu menu(false);
    std::vector<short> columns;
    corner->BuildMenu(menu, columns);
    EXPECT_EQ(columns, (std::vector<short>{2, 3, 4, 5, 6, 16, 19, 13, 15, 8, 9, 10, 11, 12, 14, 17, 18}));
    VUVUserComptesHeader& header = m.GetHeader();
    EXPECT_FALSE(header.ColumnIsVisible(header.IdToColumn(kVUVComptesColDevise)));
    corner->HandleChoice(1, 0, 0, columns);
    EXPECT_TRUE(header.ColumnIsVisible(header.IdToColumn(kVUVComptesColDevise)));
    EXPECT_EQ(Cell("Dollars", kVUVComptesColDevise), "USD ");

    EXPECT_EQ(m.GetTextSize(), 11);
    EXPECT_EQ(List().GetLineHeight(), 16);
    CPTextSizesMenu sizes;
    short fourteen = 0;
    for (short item = 1; item <= sizes.GetNbOfItems() && !fourteen; ++item)
        if (sizes.GetTextSize(item) == 14) fourteen = item;
    ASSERT_NE(fourteen, 0);
    corner->HandleChoice(short(columns.size() + 3), 251, fourteen, columns);
    EXPECT_EQ(m.GetTextSize(), 14);
    EXPECT_EQ(List().GetLineHeight(), 19);
    // Closed and shown again: the size and the shown column come back from the group.
    delete module;
    module = nullptr;
    VUVUserComptes& again = Show();
    EXPECT_EQ(again.GetTextSize(), 14);
    EXPECT_EQ(List().GetLineHeight(), 19);
    EXPECT_TRUE(again.GetHeader().ColumnIsVisible(again.GetHeader().IdToColumn(kVUVComptesColDevise)));
}

// Printed, the list sits between the default bands, one point inside the page.
TEST_F(UserComptesWindow, PrintingLaysTheListBetweenTheBands) {
    VUVUserComptes& m = Show();
    VUVUserComptesPrintInfos infos;
    m.UpdatePrintInfos(Rect{0, 0, 800, 560}, infos);
    EXPECT_EQ(infos.header.top, 1);
    EXPECT_EQ(infos.list.top, infos.header.bottom - 1);
    EXPECT_EQ(infos.list.bottom, infos.footer.top);
    EXPECT_EQ(infos.footer.bottom, 799);
    EXPECT_EQ(infos.list.left, 1);
    EXPECT_EQ(infos.list.right, 559);
    short across = 0, down = 0;
    bool acrossFirst = false;
    m.Paginate(Rect{0, 0, 800, 560}, &across, &down, &acrossFirst);
    EXPECT_EQ(across * down, 1);
}

struct UserComptesImports : UserComptesWindow {
    PlatformScriptedInteraction ui;
    UserComptesImports() { PlatformSetUI(&ui); }
    ~UserComptesImports() override { PlatformSetUI(nullptr); }
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::YesNo)
                out.push_back(r.message.text);
        return out;
    }
    static std::string Utf8(short index) {
        unsigned char text[256] = {0};
        CPString(kVUVUserComptesStrings, index).GetString(text);
        return Text(text);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

// The group's own QIF import is tested with the group; here, which questions are asked
// and that a refusal makes nothing. The fixture's container makes no account files, so
// a file accepted ends in the group's error.
TEST_F(UserComptesImports, QIFFilesAskOnceOrTwiceByTheFolder) {
    VUVUserComptes& m = Show();
    const std::string qif = "!Type:Bank\nD05/01/2024\nT-45,90\nPBoulangerie\n^\n";
    std::filesystem::create_directories(folder.Path("qif"));
    std::filesystem::create_directories(folder.Path("seul"));
    folder.Write("qif/courant.qif", qif);
    folder.Write("qif/LIVRET.QIF", qif);
    folder.Write("seul/compte.qif", qif);
    const short before = group->GetNbOfComptes();
    const struct {
        const char* file;
        std::deque<bool> answers;
        size_t questions;
    } cases[] = {
        {"qif/courant.qif", {false}, 1},      // refused: nothing
        {"qif/courant.qif", {true, false}, 2}, // the capitals' file counts: the folder is asked about
        {"seul/compte.qif", {true}, 1},       // alone in its folder: one question
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.requests.clear();
        ui.yesNoAnswers = c.answers;
        try {
            m.ImportFile(folder.Spec(c.file));
        } catch (const std::exception&) {
            EXPECT_TRUE(c.answers.front()); // only an accepted import reaches the group
        }
        EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), c.questions);
    }
    EXPECT_EQ(group->GetNbOfComptes(), before);
}

TEST_F(UserComptesImports, ExchangeFilesGoOutAndComeBack) {
    VUVUserComptes& m = Show();
    // Option and shift: the XML exchange file, which reads as XML.
    ui.saveFileAnswers.push_back(folder.Spec("groupe.xml"));
    m.DoUserExport(kPlatformOptionKey | kPlatformShiftKey);
    ASSERT_TRUE(folder.Has("groupe.xml"));
    const std::string lint = "xmllint --noout '" + folder.path + "/groupe.xml' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0);
    // Option: the tagged exchange file after two questions; then imported back.
    ui.yesNoAnswers = {false, false};
    ui.saveFileAnswers.push_back(folder.Spec("groupe.xmd"));
    m.DoUserExport(kPlatformOptionKey);
    ASSERT_TRUE(folder.Has("groupe.xmd"));
    ui.requests.clear();
    m.ImportFile(folder.Spec("groupe.xmd"));
    EXPECT_EQ(Told(), std::vector<std::string>{Utf8(kVUVUserComptesImportedIndex)});
}

TEST_F(UserComptesImports, SelectedLinesExportAsTabSeparatedText) {
    VUVUserComptes& m = Show();
    m.SetSortOrder(0);
    Select({"Caisse", "Livret"});
    ui.saveFileAnswers.push_back(folder.Spec("lignes.txt"));
    m.DoUserExport(0);
    const std::string text = Read(folder.path + "/lignes.txt");
    EXPECT_NE(text.find("Caisse\t30,00\t50,00\t60,00"), std::string::npos) << text;
    EXPECT_NE(text.find("Livret\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("Euros"), std::string::npos) << text;
}

// A 2035 export goes to its own import, which first asks about the bordereaux; another
// text file to the group's text import. Both then need account files the fixture's
// container does not make.
TEST_F(UserComptesImports, TextFilesGoToThe2035OrTheTextImport) {
    VUVUserComptes& m = Show();
    const std::string source = std::string(KAMBRIO_FIXTURES_DIR) + "/import/abc2035/cabinet-2035.txt";
    folder.Write("cabinet-2035.txt", Read(source));
    folder.Write("lignes.txt", "01/02/2026\tCafé\t-3,00\n");
    for (const auto& [file, asked] : {std::pair{"cabinet-2035.txt", "bordereaux"}, {"lignes.txt", ""}}) {
        SCOPED_TRACE(file);
        ui.requests.clear();
        ui.yesNoAnswers = {false};
        try {
            m.ImportFile(folder.Spec(file));
        } catch (const std::exception&) {
        }
        const auto questions = ui.Of(PlatformRequestKind::YesNo);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].message.text.find("bordereaux") != std::string::npos, *asked != 0);
    }
}

// The assistant over the address book and the calendar; the e-mail's page.
struct SendSoldesAssistant : UserComptesImports {
    // The assistant leaves on a timer: time must pass.
    SendSoldesAssistant() { PlatformSetTestClock(std::nullopt); }
    VUVUserSendSoldesAssistantForm* Open(VUVSendSoldesMethod method) {
        VUVUserSendSoldesPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.sendMethod = method;
        group->SetPrefs(prefs);
        return VUVOpenUserSendSoldesAssistant(*group, false);
    }
    VUVUserSendSoldesPrefs Stored() {
        VUVUserSendSoldesPrefs prefs;
        group->GetPrefs(&prefs);
        return prefs;
    }
    static void Click(CPButton* button) {
        ASSERT_NE(button, nullptr);
        button->HandleClick();
    }
};

TEST_F(SendSoldesAssistant, TheCardMadeIsKeptEvenWhenTheUserQuits) {
    FakeAddressBookStore book;
    VUVUserSendSoldesAssistantForm* form = Open(2);
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 5);
    EXPECT_FALSE(form->Failed());
    ASSERT_EQ(book.cards.size(), 1u);
    // Back and on again: the same card is updated.
    Click(form->GetBackButtonItem());
    Click(form->GetNextButtonItem());
    EXPECT_EQ(book.cards.size(), 1u);
    Click(form->GetQuitButtonItem());
    PlatformEventPump::Shared().RunMain(); // the assistant goes once its event is done
    EXPECT_EQ(Text(Stored().addressID), book.cards.begin()->first);
    // The option key sends at once with the stored settings, updating the same card.
    VUVUserComptes& m = Show();
    EXPECT_TRUE(m.DoUserSendSoldes(kPlatformOptionKey));
    EXPECT_EQ(book.cards.size(), 1u);
}

TEST_F(SendSoldesAssistant, AnAbsentCalendarShowsTheFailureAndFinishWritesTheSettings) {
    FakeCalendarStore calendar;
    calendar.opens = false;
    VUVUserSendSoldesAssistantForm* form = Open(3);
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 6);
    EXPECT_TRUE(form->Failed());
    EXPECT_EQ(Stored().taskID[0], 0);
    Click(form->GetNextButtonItem()); // Fin
    PlatformEventPump::Shared().RunMain(); // the assistant goes once its event is done
    EXPECT_EQ(Stored().sendMethod, 3);
}

TEST_F(SendSoldesAssistant, TheMailPageWantsBothFields) {
    VUVUserSendSoldesAssistantForm* form = Open(1);
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 3);
    form->GetCurrentPanel()->SendInitEvent();
    EXPECT_FALSE(form->GetNextButtonItem()->IsEnabled());
    Click(form->GetQuitButtonItem());
    PlatformEventPump::Shared().RunMain(); // the assistant goes once its event is done
    // Quitting writes nothing.
    EXPECT_EQ(Stored().email[0], 0);
}

// The maker's site as the phone road sees it: the code it gives (none: it cannot be
// reached) and the codes the balances were sent for.
struct PhoneSite : FakeContainer {
    bool GetiPhoneSoldesKEY(unsigned char* key) override {
        ++asked;
        if (!code) return false;
        CPStrCopy(Pascal(*code).b, key);
        return true;
    }
    bool GetiPhoneSoldesHTTP(unsigned char*, unsigned char*, const unsigned char* key) override {
        sentFor.push_back(Text(key));
        return false;
    }
    std::optional<std::string> code;
    int asked = 0;
    std::vector<std::string> sentFor;
};

// The phone road: the code is asked of the site only when the stored one is not all
// digits or the option key is held, kept by the group as soon as it is had, the balances
// leave with it, and the last page shows it; without a code the page says so and stays.
TEST_F(SendSoldesAssistant, ThePhoneTakesACodeFromTheSiteWhenItHasNoUsableOne) {
    const struct {
        const char* name;
        const char* stored;
        uint16_t modifiers;
        std::optional<std::string> given; // by the site
        bool asked;
        const char* code; // the code in use afterwards, stored at once
    } cases[] = {
        {"no code", "", 0, "4711", true, "4711"},
        {"a space in the stored code", "47 11", 0, "9000", true, "9000"},
        {"a stored code", "4711", 0, "9000", false, "4711"},
        {"option held", "4711", kPlatformOptionKey, "9000", true, "9000"},
        {"the site unreachable", "", 0, std::nullopt, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneSite site;
        site.code = c.given;
        VUVUserSendSoldesPrefs prefs = Stored();
        CPStrCopy(Pascal(c.stored).b, prefs.phoneID);
        prefs.phoneUpdateAuto = false;
        group->SetPrefs(prefs);
        ui.requests.clear();
        VUVUserSendSoldesAssistantForm* form = Open(4);
        Click(form->GetNextButtonItem());
        ASSERT_EQ(form->GetCurrentPanelNumber(), 7);
        PlatformSetModifierKeys(c.modifiers);
        Click(form->GetNextButtonItem());
        PlatformSetModifierKeys(0);
        EXPECT_EQ(site.asked, c.asked ? 1 : 0);
        EXPECT_EQ(Text(Stored().phoneID), c.code[0] ? c.code : c.stored);
        if (!c.given && c.asked) {
            // Told, and still on the page, where Next may be tried again.
            EXPECT_EQ(form->GetCurrentPanelNumber(), 7);
            ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
            EXPECT_EQ(ui.Of(PlatformRequestKind::Alert)[0].message.index, 40);
            EXPECT_TRUE(site.sentFor.empty());
            Click(form->GetQuitButtonItem());
            PlatformEventPump::Shared().RunMain();
            continue;
        }
        ASSERT_EQ(form->GetCurrentPanelNumber(), 8);
        EXPECT_EQ(site.sentFor, std::vector<std::string>{c.code});
        // The code is on the page; Finish keeps the automatic sending as ticked.
        bool shown = false;
        CPAssistantFormCheckBox* automatic = nullptr;
        CPAssistantFormPanel* panel = form->GetCurrentPanel();
        for (long n = 1; n <= panel->CountItems(); ++n) {
            if (auto* text = dynamic_cast<CPAssistantFormStaticText*>(panel->GetNthItem(n))) {
                Str255 title = {};
                text->GetTitle(title);
                shown = shown || Text(title) == c.code;
            }
            if (auto* box = dynamic_cast<CPAssistantFormCheckBox*>(panel->GetNthItem(n))) automatic = box;
        }
        EXPECT_TRUE(shown);
        ASSERT_NE(automatic, nullptr);
        automatic->SetValue(1);
        Click(form->GetNextButtonItem()); // Fin
        PlatformEventPump::Shared().RunMain();
        EXPECT_EQ(Stored().sendMethod, 4);
        EXPECT_TRUE(Stored().phoneUpdateAuto);
    }
}

// A code had from the site stays the group's when the user quits on the last page;
// Back from there returns to the phone page, then to the choice.
TEST_F(SendSoldesAssistant, APhoneCodeHadIsKeptWhenTheUserQuits) {
    PhoneSite site;
    site.code = "31415";
    VUVUserSendSoldesAssistantForm* form = Open(4);
    Click(form->GetNextButtonItem());
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 8);
    Click(form->GetBackButtonItem());
    EXPECT_EQ(form->GetCurrentPanelNumber(), 7);
    Click(form->GetBackButtonItem());
    EXPECT_EQ(form->GetCurrentPanelNumber(), 1);
    Click(form->GetQuitButtonItem());
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(Text(Stored().phoneID), "31415");
    EXPECT_EQ(site.asked, 1);
}

// A real sending by e-mail through the assistant, to the local server: the balances
// leave at Next, the done page says so, and Finish keeps the address and server.
TEST_F(SendSoldesAssistant, TheMailReachesTheServerAndFinishKeepsTheSettings) {
    LocalSmtpServer server;
    const uint16_t port = VUVUserPreferences::sSendSoldesMailPort;
    VUVUserPreferences::sSendSoldesMailPort = uint16_t(server.Port());
    VUVUserSendSoldesPrefs prefs = Stored();
    CPStrCopy(Pascal("moi@example.org").b, prefs.email);
    CPStrCopy(Pascal("127.0.0.1").b, prefs.emailSMTP);
    group->SetPrefs(prefs);
    VUVUserSendSoldesAssistantForm* form = Open(1);
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 3);
    form->GetCurrentPanel()->SendInitEvent();
    EXPECT_TRUE(form->GetNextButtonItem()->IsEnabled());
    Click(form->GetNextButtonItem());
    ASSERT_EQ(form->GetCurrentPanelNumber(), 4);
    EXPECT_FALSE(form->Failed());
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mailFrom, "moi@example.org");
    EXPECT_EQ(messages[0].rcptTo, std::vector<std::string>{"moi@example.org"});
    EXPECT_TRUE(messages[0].overTls);
    EXPECT_NE(messages[0].data.find("Subject: Groupe\r\n"), std::string::npos) << messages[0].data;
    EXPECT_NE(messages[0].data.find("Caisse"), std::string::npos);
    Click(form->GetNextButtonItem()); // Fin
    PlatformEventPump::Shared().RunMain(); // the assistant goes once its event is done
    EXPECT_EQ(Stored().sendMethod, 1);
    EXPECT_EQ(Text(Stored().emailSMTP), "127.0.0.1");
    VUVUserPreferences::sSendSoldesMailPort = port;
}

// The shop's orders are downloaded from the window's menu while the shop is on; the
// settings go back to the group afterwards.
TEST_F(UserComptesImports, TheShopDownloadRunsFromTheMenuWithTheGroupsSettings) {
    LocalHttpServer site{[](const std::string&) {
        return LocalHttpServer::Answer{200, "<result><status>error</status><message>Cle refusee</message></result>", ""};
    }};
    VUVUserComptes& m = Show();
    bool enabled = true, checked = false;
    ASSERT_TRUE(m.GetCommandState(kVUVUserComptesPimbrelCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    VUVUserSiteMarchandPrefs prefs;
    prefs.pimbrel = 1;
    prefs.pimbrelFactures = 1;
    prefs.pimbrelIndex = 12;
    CPStrCopy(Pascal(site.Base()), prefs.pimbrelWebSite);
    group->SetPrefs(prefs);
    ASSERT_TRUE(m.GetCommandState(kVUVUserComptesPimbrelCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    // No key kept for the shop: it is asked for.
    ui.passwordAnswers = {std::string("cle")};
    EXPECT_TRUE(m.DoCommand(kVUVUserComptesPimbrelCommand));
    ASSERT_EQ(site.Targets().size(), 1u);
    EXPECT_EQ(site.Targets()[0], "/x/orders/list.xml?auth=cle&start=12");
    bool told = false;
    for (const auto& r : ui.requests) told = told || r.message.text == "Cle refusee";
    EXPECT_TRUE(told);
    // The records every sale needs were made before the request.
    EXPECT_TRUE(group->GetTiers()->ResourceExists(Pascal("Clients Pimbrel")));
}

// Control, option and command held: the phone export, then its message.
TEST_F(UserComptesImports, TheExportWithControlOptionAndCommandWritesThePhoneFile) {
    const std::string desktop = folder.path + "/Bureau";
    std::filesystem::create_directories(desktop);
    const char* old = std::getenv("XDG_DESKTOP_DIR");
    const std::string kept = old ? old : "";
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    VUVUserComptes& m = Show();
    m.DoUserExport(kPlatformControlKey | kPlatformOptionKey | kPlatformCmdKey);
    EXPECT_TRUE(std::filesystem::exists(desktop + "/data.plist"));
    EXPECT_EQ(Told(), std::vector<std::string>{Utf8(kVUVUserComptesPhoneExportedIndex)});
    // No desktop folder: no file and no message.
    std::filesystem::remove_all(desktop);
    ui.requests.clear();
    m.DoUserExport(kPlatformControlKey | kPlatformOptionKey | kPlatformCmdKey);
    EXPECT_TRUE(Told().empty());
    if (old) setenv("XDG_DESKTOP_DIR", kept.c_str(), 1);
    else unsetenv("XDG_DESKTOP_DIR");
}

} // namespace
