// The account's notes: the note a new account gets, names refused, notes made, renamed,
// opened, deleted and emptied, the note shown first next time, the commands' states, and
// the printed note.
#include "accountmodules/VUVCompteNotes.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"

#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteSettingsSets.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindow.h"

#include <deque>

using namespace totals_test;

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Names typed in turn (Mac Roman) (a missing answer cancels); alerts and confirmations kept.
struct Answers : CPQuestions {
    std::deque<std::string> names;
    std::vector<short> alerts;
    bool confirm = true;
    bool AskText(const PlatformMessage&, std::string& text) override {
        if (names.empty()) return false;
        text = names.front();
        names.pop_front();
        return true;
    }
    void Alert(const PlatformMessage& message) override { alerts.push_back(message.index); }
    void Warning(const PlatformMessage& message) override { alerts.push_back(message.index); }
    bool Confirm(const PlatformMessage&) override { return confirm; }
    bool YesNo(const PlatformMessage&) override { return confirm; }
};

// An account whose disk can be full: a note's text is then not written.
struct FullableCompte : MemoryCompte {
    bool full = false;
    bool SetNote(short id, const unsigned char* name, const CPText& text) override {
        return !full && MemoryCompte::SetNote(id, name, text);
    }
};

class Notes : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    FullableCompte compte;
    Answers answers;
    std::unique_ptr<CPScopedQuestions> scoped;

    void SetUp() override {
        HeadlessFixture::SetUp();
        VUVInstallAccountModules();
        compte.Open();
        scoped = std::make_unique<CPScopedQuestions>(&answers);
    }
    void TearDown() override {
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    VUVCompteNotes* Open() {
        EXPECT_TRUE(compte.DoCommand(kVUVNotesShowCommand));
        return dynamic_cast<VUVCompteNotes*>(compte.GetCompteNotes());
    }
    void Close(VUVCompteNotes* notes) { notes->GetWindow()->GetCocoaWindow()->PerformClose(); }
    std::string Names(VUVCompteNotes& notes) {
        std::string out;
        for (short n = 1; n <= notes.GetNbOfNotes(); ++n) {
            unsigned char name[256] = {0};
            compte.GetCompteNotesText()->GetResourceName(notes.GetNthNote(n), name);
            out += (n > 1 ? "|" : "") + Text(name);
        }
        return out;
    }
    std::string Stored(short id) {
        unsigned char name[256] = {0};
        CPText text;
        compte.GetNote(id, name, text);
        return Text(name) + "=" + std::string(*text.text, CPGetHandleSize(text.text));
    }
    std::string Shown(VUVCompteNotes& notes) {
        CPText text;
        notes.GetNotesView()->GetText(text);
        return text.text ? std::string(*text.text, CPGetHandleSize(text.text)) : std::string();
    }
    void Type(VUVCompteNotes& notes, const char* text) {
        notes.GetNotesView()->SetText(text, long(std::strlen(text)));
    }
};

TEST_F(Notes, ANewAccountGetsOneNoteAndTheCommandShowsItOnce) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(kVUVNotesShowCommand, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetModuleType(), CPFourCC("eNot"));
    ASSERT_NE(notes->GetWindow(), nullptr);
    EXPECT_TRUE(notes->GetWindow()->IsVisible());
    unsigned char title[256] = {0};
    notes->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title), "Notes de Compte courant");
    EXPECT_EQ(Names(*notes), "Note");
    EXPECT_EQ(Shown(*notes), "");
    ASSERT_NE(notes->GetNotesPopUpMenu(), nullptr);
    EXPECT_EQ(notes->GetNotesPopUpMenu()->GetNbOfItems(), 1);
    compte.DoCommand(kVUVNotesShowCommand);
    EXPECT_EQ(compte.GetCompteNotes(), notes);
    Close(notes);
    EXPECT_EQ(compte.GetCompteNotes(), nullptr);
}

TEST_F(Notes, NamesAreCheckedAndTextFollowsTheNoteShown) {
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    const short first = notes->GetCurrentID();
    Type(*notes, "Appeler la banque");
    // Empty, then taken (case aside), then a new name: two alerts, one note made.
    answers.names = {"", "note", "Imp\x99ts"};
    ASSERT_TRUE(notes->DoCommand(kVUVNotesNewCommand));
    EXPECT_EQ(answers.alerts, (std::vector<short>{3, 4}));
    EXPECT_EQ(Names(*notes), "Note|Imp\x99ts");
    EXPECT_EQ(Stored(first), "Note=Appeler la banque") << "the note left is kept";
    EXPECT_EQ(Shown(*notes), "");
    EXPECT_EQ(notes->GetNotesPopUpMenu()->GetNbOfItems(), 2);
    EXPECT_EQ(notes->GetNotesPopUpMenu()->GetValue(), 2);
    Type(*notes, "Avant mai");

    // Renaming to its own name is refused as taken; cancelling changes nothing.
    const short second = notes->GetCurrentID();
    answers.alerts.clear();
    answers.names = {"Imp\x99ts"};
    notes->DoCommand(kVUVNotesRenameCommand);
    EXPECT_EQ(answers.alerts, (std::vector<short>{4}));
    EXPECT_EQ(Text(notes->GetCurrentName()), "Imp\x99ts");
    answers.names = {"Imp\x99ts 2026"};
    notes->DoCommand(kVUVNotesRenameCommand);
    EXPECT_EQ(Names(*notes), "Note|Imp\x99ts 2026");
    // A screen reader names the text after the note shown, renamed or not.
    EXPECT_EQ(notes->GetNotesView()->GetPlatformTextView()->AccessibleInfo().name,
              "Texte de la note \xC2\xAB Imp\xC3\xB4ts 2026 \xC2\xBB");

    // Positions outside the notes do nothing; the pop-up's choice opens one and keeps
    // the text of the note left.
    for (short position : {0, 3, -1}) {
        notes->DoCmdOpenNote(position);
        EXPECT_EQ(notes->GetCurrentID(), second);
    }
    notes->GetNotesPopUpMenu()->SetValue(1);
    notes->DoCommand(kVUVNotesOpenCommand);
    EXPECT_EQ(notes->GetCurrentID(), first);
    EXPECT_EQ(notes->GetNotesView()->GetPlatformTextView()->AccessibleInfo().name,
              "Texte de la note \xC2\xAB Note \xC2\xBB");
    EXPECT_EQ(Shown(*notes), "Appeler la banque");
    EXPECT_EQ(Stored(second), "Imp\x99ts 2026=Avant mai");

    // A note emptied stays a note.
    Type(*notes, "");
    notes->DoCmdOpenNote(2);
    EXPECT_EQ(Names(*notes), "Note|Imp\x99ts 2026");
    EXPECT_EQ(Stored(first), "Note=");

    // The note shown last opens first next time; what was typed is kept at closing.
    Type(*notes, "Fin d'ann\x8E" "e");
    Close(notes);
    EXPECT_EQ(Stored(second), "Imp\x99ts 2026=Fin d'ann\x8E" "e");
    notes = Open();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetCurrentID(), second);
    Close(notes);
}

// A text that cannot be written stays shown, told each time: no other note is made or
// shown over it and its window stays open; once written, the window closes.
TEST_F(Notes, ATextThatCannotBeWrittenStaysShownAndIsTold) {
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    const short first = notes->GetCurrentID();
    Type(*notes, "A garder");
    compte.full = true;
    answers.names = {"Autre"};
    notes->DoCommand(kVUVNotesNewCommand);
    notes->GetNotesPopUpMenu()->SetValue(1);
    notes->DoCommand(kVUVNotesOpenCommand);
    Close(notes);
    EXPECT_EQ(answers.alerts, (std::vector<short>{10, 10, 10}));
    ASSERT_EQ(compte.GetCompteNotes(), notes);
    EXPECT_EQ(Names(*notes), "Note");
    EXPECT_EQ(notes->GetCurrentID(), first);
    EXPECT_EQ(Shown(*notes), "A garder");
    compte.full = false;
    Close(notes);
    EXPECT_EQ(compte.GetCompteNotes(), nullptr);
    EXPECT_EQ(Stored(first), "Note=A garder");
}

TEST_F(Notes, DeletingLosesTheTextAndTheLastNoteMakesANewOne) {
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    answers.names = {"Projets"};
    notes->DoCommand(kVUVNotesNewCommand);
    Type(*notes, "perdu");
    // Refused confirmation: nothing goes.
    answers.confirm = false;
    notes->DoCommand(kVUVNotesDeleteCommand);
    EXPECT_EQ(Names(*notes), "Note|Projets");
    answers.confirm = true;
    notes->DoCommand(kVUVNotesDeleteCommand);
    EXPECT_EQ(Names(*notes), "Note");
    EXPECT_EQ(Text(notes->GetCurrentName()), "Note");
    notes->DoCommand(kVUVNotesDeleteCommand);
    EXPECT_EQ(Names(*notes), "Note") << "a new empty note at once";
    EXPECT_NE(notes->GetCurrentID(), 0);
    EXPECT_EQ(Shown(*notes), "");
    Close(notes);
}

TEST_F(Notes, CommandsAreEnabledByWhatTheTextHolds) {
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    Type(*notes, "Texte");
    struct Case {
        uint32_t command;
        bool enabled;
    };
    for (const Case& c : {Case{12, false}, Case{13, false}, Case{15, false}, Case{14, true}, Case{16, true},
                          Case{3506, true}, Case{3508, true}, Case{3509, true}, Case{3510, true}}) {
        SCOPED_TRACE(c.command);
        bool enabled = !c.enabled;
        ASSERT_TRUE(notes->GetCommandState(c.command, &enabled, nullptr));
        EXPECT_EQ(enabled, c.enabled);
    }
    notes->DoCommand(16);
    bool enabled = false;
    notes->GetCommandState(13, &enabled, nullptr);
    EXPECT_TRUE(enabled) << "copy once text is selected";
    Close(notes);
}

TEST_F(Notes, TheNoteIsPrintedUnderTheAccountsName) {
    VUVCompteNotes* notes = Open();
    ASSERT_NE(notes, nullptr);
    std::string text = "Rendez-vous le 12 avec le conseiller.\r";
    for (int n = 1; n <= 80; ++n) text += "Ligne " + std::to_string(n) + "\r";
    Type(*notes, text.c_str());
    CPPrintFormat format;
    CPPrintPreview preview(VUVModuleSupervisor(), *notes, format, CPString("Notes"));
    preview.IPrintPreview(nullptr, nullptr, true);
    ASSERT_GE(preview.GetNbOfPages(), 2);
    TempFolder folder;
    folder.Write("notes.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string first = PdfText(folder.Path("notes.pdf"), 1);
    EXPECT_NE(first.find("Compte courant"), std::string::npos) << first;
    EXPECT_NE(first.find("Rendez-vous le 12 avec le conseiller."), std::string::npos) << first;
    const std::string last = PdfText(folder.Path("notes.pdf"), preview.GetNbOfPages());
    EXPECT_NE(last.find("Ligne 80"), std::string::npos) << last;
    Close(notes);
}

} // namespace
