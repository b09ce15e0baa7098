// An account's statements and notes in the main window: the statements table whose lower
// pane follows the selection (a figure's operations, a column's chart, a statement's
// operations for its row, its PDF document or the message that offers to file one), the
// split kept in the account; the notes with their selector and buttons, the text typed
// saved as the display goes and shown again on coming back.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteReleves.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CocoaStrings.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "displays/account/VUVMainWindowCompteListDisplay.h"
#include "displays/account/VUVMainWindowCompteNotesDisplay.h"
#include "displays/account/VUVMainWindowCompteRelevesDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/kit/PlatformControl.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteSettingsSets.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

std::string Text(const unsigned char* p) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}

class CompteRelevesNotes : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Courant")), 1);
        // Two operations on statement "R01", three on "R02"; one not reconciled.
        for (int n = 0; n < 2; ++n) Add("R01", Day(2 + n, 1, 2027), -40);
        for (int n = 0; n < 3; ++n) Add("R02", Day(12 + n, 1, 2027), 25);
        Add("", Day(20, 1, 2027), -5);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    void Add(const char* releve, uint32_t date, double amount) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        op.montant = amount;
        op.status = releve[0] ? kOpPointe : kOpEngage;
        op.datePointe = releve[0] ? date : 0;
        op.releve[0] = uint8_t(std::strlen(releve));
        std::memcpy(op.releve + 1, releve, op.releve[0]);
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    // The statement's document: pages drawn by the PDF writer, or bytes that are no PDF.
    std::string DocumentPath(const char* number) {
        FSSpec folder, file;
        EXPECT_TRUE(compte->GetRelevesPDFFolder(&folder, true));
        unsigned char name[256] = {0};
        stringToPString(number, name);
        EXPECT_TRUE(compte->GetRelevePDFFileSpec(name, &file));
        return PlatformSpecPath(file);
    }
    void WritePdf(const char* number, int pages) {
        const PlatformFRect box = PlatformMakeRect(0, 0, 595, 842);
        auto pdf = PlatformCGContext::ForPdfFile(DocumentPath(number), box);
        ASSERT_NE(pdf, nullptr);
        for (int n = 0; n < pages; ++n) {
            pdf->BeginPage(box);
            pdf->SetRGBFillColor(PlatformRGBA{0.2f, 0.4f, 0.8f, 1});
            pdf->FillRect(PlatformMakeRect(50, 700, 300, 60));
            pdf->EndPage();
        }
    }
    void WriteDamaged(const char* number) { std::ofstream(DocumentPath(number)) << "%PDF-1.4\nrien\n"; }

    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        EXPECT_TRUE(window->SelectDocumentItem(1001, false, true));
        return *window;
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    static std::string Tip(CPPane* pane) {
        auto* control = pane ? dynamic_cast<PlatformControl*>(pane->GetCocoaView()) : nullptr;
        return control && !control->ToolTip().empty() ? control->ToolTip() : std::string("-");
    }
    static std::vector<std::string> Tips(CPViewToolbarView& strip) {
        std::vector<std::string> tips;
        for (const auto& item : strip.GetItems()) tips.push_back(Tip(item.control));
        return tips;
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// Both rows are chosen and the account's commands reach them; while the statements' or the
// notes' own window is open, the command brings it forward and the area keeps its display.
TEST_F(CompteRelevesNotes, TheCommandsShowTheDisplaysOrBringTheOwnWindowForward) {
    VUVMainWindow& w = Open();
    for (short id : {short(kVUVCompteRelevesDisplay), short(kVUVCompteNotesDisplay)})
        EXPECT_TRUE(VUVMainWindowCompteItem::HasDisplay(id)) << id;
    const struct {
        uint32_t command;
        short display;
        VUVModule* (VUVCompte::*module)() const;
        void (*ownWindow)(VUVCompte&);
    } cases[] = {
        {kVUVRelevesShowCommand, kVUVCompteRelevesDisplay, &VUVCompte::GetCompteReleves, &VUVShowCompteReleves},
        {kVUVNotesShowCommand, kVUVCompteNotesDisplay, &VUVCompte::GetCompteNotes, &VUVShowCompteNotes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_TRUE(w.DoCommand(c.command));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        ASSERT_NE(w.GetDisplay(), nullptr);
        // The account knows the display as its module while it shows, and no longer after.
        EXPECT_NE((compte->*c.module)(), nullptr);
        w.SelectDisplay(kVUVRegisterDisplayID, false);
        EXPECT_EQ((compte->*c.module)(), nullptr);

        c.ownWindow(*compte);
        VUVModule* own = (compte->*c.module)();
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->OwnsWindow());
        w.SelectDisplay(c.display, false);
        // No display took the module over: the own window still has it.
        EXPECT_EQ((compte->*c.module)(), own);
        own->GetWindow()->GetCocoaWindow()->PerformClose();
        EXPECT_EQ((compte->*c.module)(), nullptr);
        w.SelectDisplay(kVUVRegisterDisplayID, false);
    }
}

// The statements' strip, then the lower pane by what the table selects.
TEST_F(CompteRelevesNotes, TheStatementsLowerPaneFollowsTheSelection) {
    WritePdf("R01", 2);
    WriteDamaged("R02");
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVCompteRelevesDisplay, false);
    auto* display = Shown<VUVMainWindowCompteRelevesDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Tips(*display->GetStrip()),
              (std::vector<std::string>{"Relevés PDF", "-", "Ajuster les colonnes et les lignes"}));
    auto* devise = dynamic_cast<CPMenuControl*>(display->GetDeviseMenuControl());
    ASSERT_NE(devise, nullptr);
    EXPECT_EQ(devise->GetPlatformMenuControl()->AccessibleInfo().name, "Devise d’affichage");
    EXPECT_EQ(display->GetNbOfReleves(), 2u);
    ASSERT_NE(display->GetSplitView(), nullptr);
    CPTableSelection& selection = *display->GetTableView()->GetSelection();

    enum class Shows { kPrompt, kOperations, kChart, kDocument, kLoadButton };
    const auto shows = [&] {
        VUVMainWindowDisplay* sub = display->GetSubDisplay();
        if (dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) return Shows::kOperations;
        if (dynamic_cast<VUVMainWindowGraphSubDisplay*>(sub)) return Shows::kChart;
        if (dynamic_cast<VUVMainWindowPdfSubDisplay*>(sub)) return Shows::kDocument;
        if (dynamic_cast<VUVMainWindowMessageWithButtonSubDisplay*>(sub)) return Shows::kLoadButton;
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub), nullptr);
        return Shows::kPrompt;
    };
    const struct {
        const char* what;
        CPTableSelectionKind kind;
        CPTableSelectionItem item; // (column, row)
        Shows shows;
        int32_t operations = 0;
    } cases[] = {
        {"debits of R01", kCPCellsSelection, {kVUVReleveDebits, 1}, Shows::kOperations, 2},
        {"first date", kCPCellsSelection, {kVUVReleveDebut, 1}, Shows::kPrompt},
        {"last date", kCPCellsSelection, {kVUVReleveFin, 2}, Shows::kPrompt},
        {"PDF of R01", kCPCellsSelection, {kVUVRelevePDF, 1}, Shows::kDocument},
        {"PDF of R02, damaged", kCPCellsSelection, {kVUVRelevePDF, 2}, Shows::kLoadButton},
        {"row of R02", kCPRowsSelection, {0, 2}, Shows::kOperations, 3},
        {"column of the credits", kCPColumnsSelection, {kVUVReleveCredits, 0}, Shows::kChart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection.ClearSelection();
        if (c.kind == kCPRowsSelection) selection.SelectRow(c.item.row, 0);
        else if (c.kind == kCPColumnsSelection) selection.SelectColumn(c.item.column, 0);
        else selection.SelectCell(c.item.column, c.item.row, 0);
        EXPECT_EQ(shows(), c.shows);
        if (c.operations)
            EXPECT_EQ(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay())->GetNbOfItems(),
                      c.operations);
    }

    // The document's page, named for screen readers; Page Down turns to the second.
    selection.ClearSelection();
    selection.SelectCell(kVUVRelevePDF, 1, 0);
    auto* pdf = dynamic_cast<VUVMainWindowPdfSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(pdf, nullptr);
    VUVPdfPageView& page = *pdf->GetPageView();
    PlatformAccessibleInfo info;
    page.DescribeAccessibility(info);
    EXPECT_EQ(info.role, PlatformAccessibleRole::Image);
    EXPECT_EQ(info.name, "Relevé R01");
    EXPECT_EQ(info.value, "page 1 sur 2");
    EXPECT_TRUE(page.HandleKeyDown(kPlatformPageDownChar, 0));
    EXPECT_TRUE(page.HandleKeyDown(kPlatformPageDownChar, 0));
    EXPECT_EQ(page.GetPage(), 2);
    // Fitted whole, its shape kept, centred.
    const Rect fitted = page.PageRect(Rect{0, 0, 216, 1000});
    EXPECT_EQ(fitted.bottom - fitted.top, 200);
    EXPECT_NEAR(double(fitted.right - fitted.left), 200 * 595 / 842.0, 1);
    EXPECT_NEAR(fitted.left + fitted.right, 1000, 1);

    // The message's button files a document for the statement: the command is the module's.
    selection.ClearSelection();
    selection.SelectCell(kVUVRelevePDF, 2, 0);
    auto* load = dynamic_cast<VUVMainWindowMessageWithButtonSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(load, nullptr);
    ASSERT_NE(load->GetButton(), nullptr);
    EXPECT_EQ(load->GetButton()->GetCommand(), uint32_t(kVUVRelevesSetDocumentCommand));
    bool enabled = false, checked = false;
    ASSERT_TRUE(w.GetCommandState(kVUVRelevesSetDocumentCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    // The same message when the statement has no document at all.
    std::filesystem::remove(DocumentPath("R02"));
    selection.ClearSelection();
    selection.SelectCell(kVUVRelevePDF, 2, 0);
    EXPECT_EQ(shows(), Shows::kLoadButton);

    // Folded, any selection builds only the message; unfolded, what the selection asks for.
    display->GetSplitView()->CollapseSubView(2, false);
    selection.ClearSelection();
    selection.SelectCell(kVUVReleveDebits, 1, 0);
    EXPECT_EQ(shows(), Shows::kPrompt);
    display->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_EQ(shows(), Shows::kOperations);
}

// The split is the account's: a divider stored at 30 comes back at 50; folded with the
// divider at 140, so again after a visit elsewhere, with the table's selection.
TEST_F(CompteRelevesNotes, TheStatementsKeepTheirSplitInTheAccountAndTheirSelectionInTheWindow) {
    VUVModuleDisplayPrefs kept;
    kept.mode = 1;
    kept.options = 30;
    const short module = 1019;
    ASSERT_TRUE(compte->GetModuleDisplayPrefs()->WriteResource(module, CPString(""), &kept, sizeof kept));
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVCompteRelevesDisplay, false);
    auto* display = Shown<VUVMainWindowCompteRelevesDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView()->GetPosition(1), 50);
    EXPECT_FALSE(display->GetSplitView()->IsSubViewCollapsed(2));
    display->GetSplitView()->SetPosition(1, 140);
    display->GetSplitView()->CollapseSubView(2, false);
    CPTableSelection& selection = *display->GetTableView()->GetSelection();
    selection.ClearSelection();
    selection.SelectCell(kVUVReleveCredits, 2, 0);

    w.SelectDisplay(kVUVRegisterDisplayID, false);
    VUVModuleDisplayPrefs read;
    ASSERT_TRUE(compte->GetModuleDisplayPrefs()->ReadResource(module, &read, sizeof read));
    EXPECT_EQ(read.mode, 0);
    EXPECT_EQ(int32_t(read.options), 140);
    w.GoBackward();
    display = Shown<VUVMainWindowCompteRelevesDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetSplitView()->IsSubViewCollapsed(2));
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(), 140);
    CPTableSelectionItem item;
    ASSERT_TRUE(display->GetTableView()->GetSelection()->GetNthItem(1, item));
    EXPECT_EQ(item, (CPTableSelectionItem{kVUVReleveCredits, 2}));
    display->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);
}

// The notes: the strip's selector and buttons; text typed, the display left and shown again
// finds it, written to the account's note; a new note from the strip's command is listed
// and chosen; the window's state keeps nothing.
TEST_F(CompteRelevesNotes, TheNoteTypedIsKeptWhenTheDisplayGoes) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVCompteNotesDisplay, false);
    auto* display = Shown<VUVMainWindowCompteNotesDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Tips(*display->GetStrip()),
              (std::vector<std::string>{"-", "Ajouter une nouvelle note", "Supprimer la note", "Renommer la note",
                                        "Insérer la date courante", "Insérer l'heure courante"}));
    CPPopUpButton* selector = display->GetNotesPopUpMenu();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetNbOfItems(), 1);
    EXPECT_EQ(display->GetState(), nullptr);
    const short first = display->GetCurrentID();
    display->GetNotesView()->SetText("Appeler\tla banque", 17);

    w.SelectDisplay(kVUVRegisterDisplayID, false);
    EXPECT_EQ(compte->GetCompteNotes(), nullptr);
    unsigned char name[256] = {0};
    CPText stored;
    compte->GetNote(first, name, stored);
    EXPECT_EQ(std::string(*stored.text, CPGetHandleSize(stored.text)).substr(0, 17), "Appeler\tla banque");

    w.SelectDisplay(kVUVCompteNotesDisplay, false);
    display = Shown<VUVMainWindowCompteNotesDisplay>();
    ASSERT_NE(display, nullptr);
    CPText shown;
    display->GetNotesView()->GetText(shown);
    EXPECT_EQ(std::string(*shown.text, CPGetHandleSize(shown.text)).substr(0, 17), "Appeler\tla banque");

    ui.textAnswers = {std::string("Projets")};
    EXPECT_TRUE(w.DoCommand(kVUVNotesNewCommand));
    EXPECT_EQ(display->GetNotesPopUpMenu()->GetNbOfItems(), 2);
    EXPECT_EQ(display->GetNotesPopUpMenu()->GetValue(), 2);
    EXPECT_EQ(Text(display->GetCurrentName()), "Projets");
    // Chosen again in the selector: the first note with its text.
    display->GetNotesPopUpMenu()->SetValue(1);
    EXPECT_TRUE(w.DoCommand(kVUVNotesOpenCommand));
    EXPECT_EQ(display->GetCurrentID(), first);
}
