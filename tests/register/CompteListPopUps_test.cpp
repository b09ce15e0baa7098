// The register under the main window's display, which owns pop-up buttons above it:
// each pop-up's chosen item runs its action (colour modes, the actions, notes,
// enclosures, predefined operations and splits, the currency), a pop-up that starts
// an action goes back to no choice once read, the menus list the account's saved
// selections and predefined records and follow them, and each command is on only
// where its pop-up exists.
#include "account/VUV3Compte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"
#include "records/OperationAuto.h"
#include "records/UserCompte.h"
#include "records/VUVOperationAutoSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : uint32_t {
    kCmdNewOperationPopUp = 3110,
    kCmdNewSousOperationPopUp = 3111,
    kCmdEnclosurePopUp = 3112,
    kCmdNotePopUp = 3117,
    kCmdSelectionsPopUp = 3124,
    kCmdColorsPopUp = 3125,
    kCmdActionsPopUp = 3126,
    kCmdDevisePopUp = 9200,
};
const std::vector<uint32_t> kPopUpCommands = {kCmdNewOperationPopUp, kCmdNewSousOperationPopUp, kCmdEnclosurePopUp,
                                              kCmdNotePopUp,         kCmdSelectionsPopUp,       kCmdColorsPopUp,
                                              kCmdActionsPopUp,      kCmdDevisePopUp};

// An account that tells which notes were opened for editing.
class NotesCompte : public MemoryCompte {
public:
    using MemoryCompte::MemoryCompte;
    using MemoryCompte::EditNote;
    void EditNote(int32_t opId, int32_t sousOpId) override { edited.emplace_back(opId, sousOpId); }
    std::vector<std::pair<int32_t, int32_t>> edited;
};

// The register as the main window's display makes it: the display's pop-up buttons,
// made with their own items as the display makes them, in a strip of its window,
// each sending its command to the register.
class DisplayCompteList : public TestCompteList {
public:
    explicit DisplayCompteList(VUVCompte& compte, VUVUserPreferences* group)
        : TestCompteList(compte), strip(std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr)) {
        devise = std::make_unique<VUVDevisesPopUpButton>(group, this, this, kCmdDevisePopUp, strip.get(), nullptr, 1,
                                                         0, 0, 80, 22, 0);
        selections = PopUp(kCmdSelectionsPopUp, 2, {"Tout afficher", "D\x8E" "finir une s\x8Election\xC9",
                                                    "Fen\x90tre de d\x8Etail\xC9"});
        colors = PullDown(kCmdColorsPopUp, 3, "Couleurs",
                          {"Une couleur", "Par signe", "Par \x8Etat", "Par cat\x8Egorie", "Par affaire",
                           "Par affectation", "Par mode"});
        newOp = PullDown(kCmdNewOperationPopUp, 4, "Nouvelle", {"Nouvelle op\x8Eration"});
        newSousOp = PullDown(kCmdNewSousOperationPopUp, 5, "Ventiler", {"Nouvelle sous-op\x8Eration"});
        notes = PullDown(kCmdNotePopUp, 6, "Notes", {"Afficher la note", "Supprimer la note"});
        enclosures = PullDown(kCmdEnclosurePopUp, 7, "Pi\x8A" "ces jointes",
                              {"Joindre un fichier\xC9", "Montrer la pi\x8A" "ce jointe", "Ouvrir la pi\x8A" "ce jointe",
                               "Supprimer la pi\x8A" "ce jointe"});
        actions = PullDown(kCmdActionsPopUp, 8, "Ajuster",
                           {"Ajuster les dates de valeur", "Ajuster les op\x8Erations pr\x8Evues"});
    }
    CPControl* GetDeviseMenuControl() override { return devise.get(); }
    CPMenu* GetDeviseMenu() override { return devise.get(); }
    CPControl* GetSelectionsMenuControl() override { return selections.get(); }
    CPMenu* GetSelectionsMenu() override { return selections.get(); }
    CPControl* GetColorsMenuControl() override { return colors.get(); }
    CPMenu* GetColorsMenu() override { return colors.get(); }
    CPControl* GetNewOpMenuControl() override { return newOp.get(); }
    CPMenu* GetNewOpMenu() override { return newOp.get(); }
    CPControl* GetNewSousOpMenuControl() override { return newSousOp.get(); }
    CPMenu* GetNewSousOpMenu() override { return newSousOp.get(); }
    CPControl* GetNotesPopUpMenuControl() override { return notes.get(); }
    CPMenu* GetNotesPopUpMenu() override { return notes.get(); }
    CPControl* GetEnclosuresPopUpMenuControl() override { return enclosures.get(); }
    CPMenu* GetEnclosuresPopUpMenu() override { return enclosures.get(); }
    CPControl* GetActionsMenuControl() override { return actions.get(); }

    // Declared first, so that the buttons go before it.
    std::unique_ptr<CPWindow> strip;
    std::unique_ptr<VUVDevisesPopUpButton> devise;
    std::unique_ptr<CPPopUpButton> selections;
    std::unique_ptr<CPPullDownButton> colors, newOp, newSousOp, notes, enclosures, actions;

private:
    // Side by side in a strip, each 80 wide.
    static long Left(uint32_t id) { return long(id - 1) * 90; }
    // The items are the pop-up's own: the register keeps them when it fills the rest.
    std::unique_ptr<CPPopUpButton> PopUp(uint32_t command, uint32_t id, std::vector<const char*> items) {
        auto button =
            std::make_unique<CPPopUpButton>(this, this, command, strip.get(), nullptr, id, Left(id), 0, 80, 22, 0, 0);
        for (const char* item : items) button->AddItem(Pascal(item), true, false, true);
        return button;
    }
    std::unique_ptr<CPPullDownButton> PullDown(uint32_t command, uint32_t id, const char* title,
                                               std::vector<const char*> items) {
        auto button =
            std::make_unique<CPPullDownButton>(this, this, command, strip.get(), nullptr, id, Left(id), 0, 80, 22, 0, 0);
        button->SetTitle(Pascal(title));
        for (const char* item : items) button->AddItem(Pascal(item), true, false, true);
        return button;
    }
};

// The group's records in memory; a currency named here cannot be read, as a damaged
// record on disk.
class DamagedDevisesStorage : public MemoryResourceStorage {
public:
    void GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer, uint32_t size) override {
        if (session == kVUVUserDevisesType && unreadable.count(id)) throw CPException(kIoErr, 258, 4);
        MemoryResourceStorage::GetResource(session, id, encoding, buffer, size);
    }
    std::set<short> unreadable;
};

class RegisterPopUps : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        scopedUI = std::make_unique<PlatformScopedUI>(ui);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
        group = std::make_unique<MemoryUserPreferences>(FSSpec(), &store);
        for (const char* name : {"EUR", "USD"}) {
            Devise devise;
            CPSetFieldText(devise.monnaie, sizeof devise.monnaie, Pascal(name));
            group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal(name), devise, nullptr);
        }
        folder.Write("Courant", "c");
        compte = new NotesCompte("Courant", folder.path.c_str());
        compte->Open();
        // An account file shows the progress of its check while it opens.
        ui.requests.clear();
        salaire = Add("Salaire", Day(27, 2, 2026), 2500);
        loyer = Add("Loyer", Day(5, 3, 2026), -850);
    }
    void TearDown() override {
        delete compte; // its register with it
        group.reset();
        scopedDesktop.reset();
        scopedUI.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    // The register with the display's pop-ups, or in its own window without them.
    void Open(bool display = true) {
        if (display) {
            shown = new DisplayCompteList(*compte, group.get());
            list = shown;
        } else {
            list = new TestCompteList(*compte);
        }
        list->ICompteList(nullptr);
        list->ShowGroups(false);
    }
    int32_t Add(const char* label, uint32_t date, double amount, OpStatus status = kOpEngage) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = amount;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    short AddOpPredefinie(const char* name, const char* montant) {
        OpPredefinie record;
        CPStrCopy(Pascal(name), record.libelle);
        CPSetFieldText(record.montant, sizeof record.montant, Pascal(montant));
        record.askForMontant = 0;
        record.debCred = kMontantDebit;
        VUVCompteOpPredsSet& set = *compte->GetOpPredefinies();
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    short AddSousOpPredefinie(const char* name, const char* montant) {
        SousOpPredefinie record;
        CPStrCopy(Pascal(name), record.libelle);
        CPSetFieldText(record.montant, sizeof record.montant, Pascal(montant));
        record.askForMontant = 0;
        record.debCred = kMontantDebit;
        VUVCompteSsOpPredsSet& set = *compte->GetSousOpPredefinies();
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    // The lines (by their words, as "O3") made the selection.
    void Select(std::vector<std::string> words) {
        CocoaListViewController* c = list->GetListView()->GetListController();
        c->selectAllLines(false);
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
            ListDataItem item;
            list->GetListItem(n, &item);
            for (const std::string& w : words)
                if (w == Word(item)) c->selectLine(int(n - 1), true);
        }
    }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(list->GetCommandState(command, &enabled, &checked)) << command;
        return enabled;
    }
    // The user's choice of an item in a pop-up, then the command it sends.
    bool Choose(CPMenuControl& popUp, int item) {
        PlatformPopUpButton* button = popUp.GetPlatformMenuControl();
        button->SelectItem(button->PullsDown() ? item : item - 1);
        return list->DoCommand(popUp.GetCommand());
    }
    // A menu's items as text, separators as "-", a checked item starred.
    static std::string Items(CPMenuControl& popUp) {
        PlatformPopUpButton* button = popUp.GetPlatformMenuControl();
        std::string text;
        for (int i = button->PullsDown() ? 1 : 0; i < button->NumberOfItems(); ++i) {
            const PlatformMenuItem* item = button->ItemAt(i);
            text += text.empty() ? "" : "|";
            text += item->IsSeparator() ? std::string("-") : item->Title();
            if (item->State() != 0) text += "*";
        }
        return text;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
            labels.push_back(std::string(reinterpret_cast<const char*>(op.libelle + 1), op.libelle[0]));
        return labels;
    }
    std::vector<double> Montants() {
        std::vector<double> montants;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
            montants.push_back(double(op.montant));
        return montants;
    }
    size_t Asked(short list, short index) {
        size_t n = 0;
        for (const auto& r : ui.requests) n += r.message.listId == list && r.message.index == index;
        return n;
    }
    void Key(char32_t c) { input.push_back(HeadlessFixture::Key(0, c, 0)); }

    PlatformScriptedInteraction ui;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedUI> scopedUI;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
    DamagedDevisesStorage store; // before the group, which keeps its records in it
    std::unique_ptr<MemoryUserPreferences> group;
    TempFolder folder;
    NotesCompte* compte = nullptr;
    TestCompteList* list = nullptr;
    DisplayCompteList* shown = nullptr;
    int32_t salaire = 0, loyer = 0;
};

// ---------------------------------------------------------------- command states

TEST_F(RegisterPopUps, WithoutThePopUpsThePopUpCommandsAreOffAndDoNothing) {
    AddOpPredefinie("Abonnement", "29,99");
    Open(false);
    Select({"O1"});
    const std::vector<std::string> before = Labels();
    // New operations and splits need no pop-up (they are the plain ones then).
    EXPECT_TRUE(Enabled(kCmdNewOperationPopUp));
    EXPECT_TRUE(Enabled(kCmdNewSousOperationPopUp));
    for (uint32_t command : kPopUpCommands) {
        if (command == kCmdNewOperationPopUp || command == kCmdNewSousOperationPopUp) continue;
        SCOPED_TRACE(command);
        EXPECT_FALSE(Enabled(command));
        EXPECT_FALSE(list->DoCommand(command)) << "nothing to read, nothing done";
    }
    EXPECT_EQ(Labels(), before);
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_EQ(list->GetPrefs()->colorMode, 2);
}

TEST_F(RegisterPopUps, WithThePopUpsTheCommandsFollowTheSelection) {
    Open();
    struct Case {
        const char* name;
        std::vector<std::string> selection;
        bool newSousOp, enclosures, notes;
    } cases[] = {
        {"nothing selected", {}, false, false, false},
        {"one line", {"O1"}, true, true, true},
        {"two lines", {"O1", "O3"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        for (uint32_t command : {kCmdNewOperationPopUp, kCmdSelectionsPopUp, kCmdColorsPopUp, kCmdActionsPopUp,
                                 kCmdDevisePopUp})
            EXPECT_TRUE(Enabled(command)) << command;
        EXPECT_EQ(Enabled(kCmdNewSousOperationPopUp), c.newSousOp);
        EXPECT_EQ(Enabled(kCmdEnclosurePopUp), c.enclosures);
        EXPECT_EQ(Enabled(kCmdNotePopUp), c.notes);
    }
}

// ---------------------------------------------------------------- colours and actions

TEST_F(RegisterPopUps, AColourItemBecomesTheColourModeAndTheCheckFollowsTheMode) {
    Open();
    EXPECT_EQ(Items(*shown->colors),
              "Une couleur|Par signe|Par \xC3\xA9tat*|Par cat\xC3\xA9gorie|Par affaire|Par affectation|Par mode")
        << "the mode the register opened with";
    const ColorMode modes[] = {0, 1, 2, 3, 7, 8, 4};
    for (int item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(Choose(*shown->colors, item));
        EXPECT_EQ(list->GetPrefs()->colorMode, modes[item - 1]);
        const std::string items = Items(*shown->colors);
        EXPECT_EQ(std::count(items.begin(), items.end(), '*'), 1) << items;
    }
    EXPECT_EQ(Items(*shown->colors),
              "Une couleur|Par signe|Par \xC3\xA9tat|Par cat\xC3\xA9gorie|Par affaire|Par affectation|Par mode*");
    // A mode set another way moves the check too.
    list->SetListDisplay(7);
    EXPECT_EQ(Items(*shown->colors),
              "Une couleur|Par signe|Par \xC3\xA9tat|Par cat\xC3\xA9gorie|Par affaire*|Par affectation|Par mode");
}

TEST_F(RegisterPopUps, ChoosingInTheButtonSendsItsCommandToTheRegister) {
    Open();
    shown->strip->Show();
    // The list opens below the button; the fourth action is "Par catégorie".
    PlatformPopUpButton* button = shown->colors->GetPlatformMenuControl();
    const PlatformFPoint at = button->ConvertToWindow({20, 22 + 2 + 1 + 3 * 22 + 5});
    const uint32_t window = shown->strip->GetCocoaWindow()->Id();
    input.push_back(Mouse(PlatformEventKind::MouseDown, window, at.x, at.y));
    const PlatformFPoint on = button->ConvertToWindow({5, 5});
    PlatformEvent down = Mouse(PlatformEventKind::MouseDown, window, on.x, on.y);
    PlatformWindowServer::Shared().Route(down);
    EXPECT_EQ(list->GetPrefs()->colorMode, 3);
    EXPECT_EQ(Items(*shown->colors),
              "Une couleur|Par signe|Par \xC3\xA9tat|Par cat\xC3\xA9gorie*|Par affaire|Par affectation|Par mode");
    // The notes' items follow their command: nothing selected, nothing to choose.
    PlatformPopUpButton* notes = shown->notes->GetPlatformMenuControl();
    input.push_back(HeadlessFixture::Key(window, 0x1B, 0x35));
    const PlatformFPoint onNotes = notes->ConvertToWindow({5, 5});
    PlatformEvent notesDown = Mouse(PlatformEventKind::MouseDown, window, onNotes.x, onNotes.y);
    PlatformWindowServer::Shared().Route(notesDown);
    EXPECT_FALSE(notes->ItemAt(1)->IsEnabled());
    EXPECT_FALSE(notes->ItemAt(2)->IsEnabled());
}

TEST_F(RegisterPopUps, TheActionsAdjustValueDatesOrPlannedOperations) {
    const int32_t prevue = Add("Assurance", Day(1, 3, 2026), -60, kOpPrevu);
    Open();
    // Each asks first (string list 408): item 1 for the value dates, item 2 for the
    // planned operations.
    ui.yesNoAnswers = {false};
    ASSERT_TRUE(Choose(*shown->actions, 1));
    EXPECT_EQ(Asked(408, 9), 1u);
    EXPECT_EQ(Asked(408, 14), 0u);
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(Choose(*shown->actions, 2));
    EXPECT_EQ(Asked(408, 14), 1u);
    Operation op;
    compte->GetOperation(prevue, &op);
    EXPECT_EQ(uint32_t(op.date), Day(14, 3, 2026) + 24 * 3600u) << "an overdue planned operation moves to tomorrow";
}

// ---------------------------------------------------------------- notes and enclosures

TEST_F(RegisterPopUps, NotesAndEnclosuresRunTheChosenItemOnceThenGoBackToNoChoice) {
    folder.Write("quittance.pdf", "%PDF");
    Open();
    Select({"O3"});
    // Notes: 1 opens the note for editing, 2 removes it.
    ASSERT_TRUE(Choose(*shown->notes, 1));
    EXPECT_EQ(compte->edited, (std::vector<std::pair<int32_t, int32_t>>{{loyer, 0}}));
    EXPECT_EQ(shown->notes->GetValue(), 0);
    CPText text;
    text.text = CPNewHandle("Relev\x8E", 6);
    VUVSmallNoteInfos infos;
    compte->SetNote(kVUVOperationNote, loyer, 0, text, infos);
    ASSERT_TRUE(Choose(*shown->notes, 2));
    EXPECT_FALSE(compte->HasNote(loyer));

    // Enclosures: 1 sets, 2 shows, 3 opens, 4 removes.
    ui.chooseFileAnswers.push_back(folder.Spec("quittance.pdf"));
    ASSERT_TRUE(Choose(*shown->enclosures, 1));
    EXPECT_TRUE(compte->HasEnclosure(loyer));
    ASSERT_TRUE(Choose(*shown->enclosures, 2));
    ASSERT_TRUE(Choose(*shown->enclosures, 3));
    ASSERT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(desktop.sent[0].event.eventID, CPFourCC("mvis")) << "shown";
    EXPECT_EQ(desktop.sent[1].event.eventID, CPFourCC("odoc")) << "opened";
    EXPECT_EQ(shown->enclosures->GetValue(), 0);
    // The command again without a new choice: nothing is shown or opened again.
    EXPECT_TRUE(list->DoCommand(kCmdEnclosurePopUp));
    EXPECT_TRUE(list->DoCommand(kCmdNotePopUp));
    EXPECT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(compte->edited.size(), 1u);
    ASSERT_TRUE(Choose(*shown->enclosures, 4));
    EXPECT_FALSE(compte->HasEnclosure(loyer));
}

// ---------------------------------------------------------------- predefined records

TEST_F(RegisterPopUps, TheMenusListThePredefinedRecordsAndSavedSelectionsAndFollowThem) {
    Open();
    EXPECT_EQ(Items(*shown->newOp), "Nouvelle op\xC3\xA9ration") << "no record: no separator";
    EXPECT_EQ(Items(*shown->newSousOp), "Nouvelle sous-op\xC3\xA9ration");
    const short abonnement = AddOpPredefinie("Abonnement", "29,99");
    const short loyers = AddOpPredefinie("Loyers", "850");
    EXPECT_EQ(Items(*shown->newOp), "Nouvelle op\xC3\xA9ration|-|Abonnement|Loyers");
    AddSousOpPredefinie("Charges", "40");
    EXPECT_EQ(Items(*shown->newSousOp), "Nouvelle sous-op\xC3\xA9ration|-|Charges");
    compte->GetOpPredefinies()->RemoveResource(abonnement);
    EXPECT_EQ(Items(*shown->newOp), "Nouvelle op\xC3\xA9ration|-|Loyers");
    compte->GetOpPredefinies()->RemoveResource(loyers);
    EXPECT_EQ(Items(*shown->newOp), "Nouvelle op\xC3\xA9ration");

    // The saved selections after the pop-up's three items, and the item that removes one.
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    VUVSelectionMask mask;
    compte->GetSelections()->AddResource(5, Pascal("Loyers"), mask, nullptr);
    const std::string fixed = "Tout afficher|D\xC3\xA9" "finir une s\xC3\xA9lection\xE2\x80\xA6|Fen\xC3\xAAtre de d\xC3\xA9tail\xE2\x80\xA6";
    const std::string items = Items(*shown->selections);
    ASSERT_EQ(items.substr(0, fixed.size() + 10), fixed + "|-|Loyers|");
    EXPECT_EQ(std::count(items.begin(), items.end(), '|'), 6) << items;
    compte->GetSelections()->RemoveResource(5);
    EXPECT_EQ(Items(*shown->selections), fixed);
    gRecordHooks.selectionModule = nullptr;
}

TEST_F(RegisterPopUps, APredefinedOperationChosenEntersANewOperationWithItsValues) {
    AddOpPredefinie("Abonnement", "29,99");
    AddOpPredefinie("Assurance habitation", "41,50");
    Open();
    // Item 4: the second record, after the pop-up's own item and the separator.
    Key('\r');
    ASSERT_TRUE(Choose(*shown->newOp, 4));
    ASSERT_EQ(Labels(), (std::vector<std::string>{"Salaire", "Loyer", "Assurance habitation"}));
    EXPECT_EQ(Montants().back(), -41.5);
    // Read once: the pop-up is back to no choice, so the next command enters a blank
    // operation (cancelled here), not the same record again.
    EXPECT_EQ(shown->newOp->GetValue(), 0);
    EXPECT_EQ(list->GetOpPredefinie(), 0);
    Key(0x1B);
    EXPECT_TRUE(list->DoCommand(kCmdNewOperationPopUp));
    EXPECT_EQ(Labels().size(), 3u);
}

TEST_F(RegisterPopUps, APredefinedSplitChosenAddsItsSplitToTheSelectedOperation) {
    AddSousOpPredefinie("Charges", "150");
    Open();
    Select({"O3"});
    // The split dialog opens on the record: Return enters it, Escape ends the entry.
    Key('\r');
    Key(0x1B);
    ASSERT_TRUE(Choose(*shown->newSousOp, 3));
    Operation op;
    compte->GetOperation(loyer, &op);
    ASSERT_EQ(op.sousOpsNbr, 1);
    SousOperation split;
    int32_t splitId = 0;
    ASSERT_TRUE(compte->GetFirstSousOperation(op, &split, &splitId));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(split.libelle + 1), split.libelle[0]), "Charges");
    EXPECT_EQ(double(split.montant), -150);
    EXPECT_EQ(shown->newSousOp->GetValue(), 0);
}

// ---------------------------------------------------------------- currency

TEST_F(RegisterPopUps, TheCurrencyChosenBecomesTheRegistersCurrency) {
    Open();
    ASSERT_EQ(Items(*shown->devise), "EUR|USD");
    ASSERT_TRUE(Choose(*shown->devise, 2));
    EXPECT_EQ(list->GetDeviseCode(), CPFourCC("USD "));
    EXPECT_EQ(list->GetPrefs()->devise, CPFourCC("USD "));
    list->SetDeviseCode(CPFourCC("EUR "));
    EXPECT_EQ(shown->devise->GetValue(), 1) << "the pop-up follows a currency set another way";
}

// A currency whose record cannot be read is left out of the pop-up: the items after it
// still choose their own currency, and a currency set another way shows its own item.
TEST_F(RegisterPopUps, ACurrencyLeftOutOfThePopUpShiftsNoChoiceAfterIt) {
    VUVUserDevisesSet& devises = *group->GetDevises();
    // Between USD and GBP in the set's order: a currency whose record cannot be read.
    for (const char* name : {"CHF", "GBP"}) {
        Devise devise;
        CPSetFieldText(devise.monnaie, sizeof devise.monnaie, Pascal(name));
        devises.AddResource(devises.GetUniqueID(), Pascal(name), devise, nullptr);
    }
    store.unreadable.insert(devises.GetResourceID(Pascal("CHF")));
    Devise unread;
    ASSERT_FALSE(devises.ReadResource(devises.GetResourceID(Pascal("CHF")), &unread, sizeof unread));
    ASSERT_EQ(group->GetNthDevise(3), CPFourCC("CHF ")) << "the set's third record is the damaged one";
    Open();
    ASSERT_EQ(Items(*shown->devise), "EUR|USD|GBP");
    const struct {
        int item;
        uint32_t code;
    } cases[] = {{3, CPFourCC("GBP ")}, {2, CPFourCC("USD ")}, {1, CPFourCC("EUR ")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(Choose(*shown->devise, c.item));
        EXPECT_EQ(list->GetDeviseCode(), c.code);
        EXPECT_EQ(list->GetPrefs()->devise, c.code);
    }
    list->SetDeviseCode(CPFourCC("GBP "));
    EXPECT_EQ(shown->devise->GetValue(), 3) << "the item that lists it, not its place in the set";
}

} // namespace
