// Small notes of accounts and of the group, through the container's register and the
// note windows, typed into and closed by keyboard events on the headless window server.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "account/VUVCompteActions.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/MacRoman.h"
#include "records/Operation.h"
#include "tests/support/RunCommand.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr uint16_t kCmd = 0x100;

class SmallNotes : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        compte = Create("Courant");
        loyer = AddOperation(*compte, "Loyer");
        edf = AddOperation(*compte, "EDF");
    }

    VUVCompte* Create(const char* name) {
        VUVUserCompteServices* made = nullptr;
        EXPECT_TRUE(app->CreateCompte(dir.Spec(name), &made));
        return dynamic_cast<VUVCompte*>(made);
    }
    VUVCompte* Reopen(const char* name) {
        VUVUserCompteServices* opened = nullptr;
        EXPECT_TRUE(app->OpenCompte(dir.Spec(name), &opened, false, false));
        return dynamic_cast<VUVCompte*>(opened);
    }
    static int32_t AddOperation(VUVCompte& c, const char* label) {
        Operation op;
        op.libelle[0] = uint8_t(std::strlen(label));
        std::memcpy(op.libelle + 1, label, op.libelle[0]);
        op.montant = -10;
        int32_t id = 0;
        c.AddOperation(op, &id, false);
        return id;
    }
    static void SetNote(VUVCompte& c, int32_t opId, const char* text) {
        CPText note{CPString(text)};
        VUVSmallNoteInfos infos;
        c.SetNote(kVUVOperationNote, opId, 0, note, infos);
    }
    // The stored note, or "-" when the operation has none.
    static std::string Note(VUVCompte& c, int32_t opId, VUVSmallNoteInfos* infos = nullptr) {
        CPText text;
        VUVSmallNoteInfos read;
        if (!c.GetNote(kVUVOperationNote, opId, 0, text, read)) return "-";
        if (infos) *infos = read;
        const size_t size = PlatformGetHandleSize(text.text);
        return PlatformMacRomanToUTF8(std::string_view(size ? *text.text : "", size));
    }
    int32_t Reference(VUVSmallNoteHandler* handler, uint32_t kind, int32_t id) {
        SmallNoteItem item;
        item.handler = handler;
        item.kind = kind;
        item.id = id;
        int32_t reference = 0;
        return app->FindSmallNote(item, &reference) ? reference : 0;
    }
    static PlatformWindow* Window(int32_t reference) {
        CPWindow* w = VUVGetSmallNoteWindow(reference);
        return w ? w->GetCocoaWindow() : nullptr;
    }
    static void Type(PlatformWindow* w, const std::u32string& text) {
        for (char32_t ch : text)
            Key(w, ch);
    }

    // A file to enclose, in the test's folder.
    FSSpec Enclosed(const char* name) {
        std::ofstream(dir.Path(name)) << "%PDF-1.4\n";
        return dir.Spec(name);
    }
    static std::string Enclosure(VUVCompte& c, int32_t opId, int32_t sousOpId = 0) {
        FSSpec file;
        if (!c.GetEnclosure(opId, sousOpId, &file, false, nullptr, nullptr, 0)) return "-";
        return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
    }
    static int32_t Find(VUVCompte& c, const char* label) {
        Operation op;
        int32_t id = 0;
        for (bool more = c.GetFirstOperation(op, id); more; more = c.GetNextOperation(op, id))
            if (size_t(op.libelle[0]) == std::strlen(label) && std::memcmp(op.libelle + 1, label, op.libelle[0]) == 0)
                return id;
        return 0;
    }
    // How many records of each kind the note and enclosure sets hold.
    static std::map<std::string, int> Attachments(VUVCompte& c) {
        return {{"FILR", c.GetAliasHandler()->GetResourcesCount()},
                {"NotI", c.GetSmallNotesInfos()->GetResourcesCount()},
                {"NotT", c.GetSmallNotesText()->GetResourcesCount()}};
    }
    // The same as the independent reader finds them in a closed account's fork, with
    // the alias data records; {"damaged"} when it refuses the fork.
    std::map<std::string, int> AttachmentsOnDisk(const char* name) {
        const std::string out = RunCommand(PythonCommand() + KAMBRIO_SOURCE_DIR "/tests/app/fork_check.py '" +
                                           dir.Path(std::string("._") + name) + "'; echo rc=$?");
        std::map<std::string, int> counts;
        std::istringstream lines(out);
        for (std::string type; lines >> type;) {
            if (type.rfind("rc=", 0) == 0) return type == "rc=0" ? counts : std::map<std::string, int>{{"damaged", 1}};
            std::string rest;
            std::getline(lines, rest);
            if (type == "FILR" || type == "alis" || type == "NotI" || type == "NotT") ++counts[type];
        }
        return {{"damaged", 1}};
    }

    VUVCompte* compte = nullptr;
    int32_t loyer = 0, edf = 0;
};

TEST_F(SmallNotes, TypedNoteIsStoredWhenItsWindowCloses) {
    SetNote(*compte, loyer, "Paye ");
    compte->EditNote(loyer);
    const int32_t reference = Reference(compte, kVUVOperationNote, loyer);
    ASSERT_NE(reference, 0);
    PlatformWindow* w = Window(reference);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "Loyer");
    // Asked again for the same operation: the same window, no second entry.
    compte->EditNote(loyer);
    EXPECT_EQ(app->SmallNotes().size(), 1u);
    EXPECT_EQ(Reference(compte, kVUVOperationNote, loyer), reference);

    Type(w, U"le 3 août");
    Key(w, U'w', kCmd);
    EXPECT_TRUE(app->SmallNotes().empty());
    EXPECT_EQ(VUVGetSmallNoteWindow(reference), nullptr);
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Loyer"), nullptr);
    VUVSmallNoteInfos infos;
    EXPECT_EQ(Note(*compte, loyer, &infos), "Paye le 3 août");
    EXPECT_GT(infos.position.right - infos.position.left, 0); // the window's place goes with it
}

TEST_F(SmallNotes, ClosingTheAccountStoresEveryOpenNote) {
    compte->EditNote(loyer);
    compte->EditNote(edf);
    ASSERT_EQ(app->SmallNotes().size(), 2u);
    Type(Window(Reference(compte, kVUVOperationNote, loyer)), U"Bail");
    Type(Window(Reference(compte, kVUVOperationNote, edf)), U"Relevé");
    delete compte;
    EXPECT_TRUE(app->SmallNotes().empty());
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("EDF"), nullptr);
    VUVCompte* again = Reopen("Courant");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Note(*again, loyer), "Bail");
    EXPECT_EQ(Note(*again, edf), "Relevé");
}

// Killing (the note's object lost its note) and the user's command-delete both leave
// nothing stored, whatever was typed.
TEST_F(SmallNotes, KilledOrDeletedNoteStoresNothing) {
    for (bool byUser : {false, true}) {
        SCOPED_TRACE(byUser ? "command-delete" : "killed");
        SetNote(*compte, loyer, "Ancienne");
        compte->EditNote(loyer);
        PlatformWindow* w = Window(Reference(compte, kVUVOperationNote, loyer));
        ASSERT_NE(w, nullptr);
        Type(w, U" et nouvelle");
        if (byUser)
            Key(w, 0x7F, kCmd);
        else
            compte->ClearNote(kVUVOperationNote, loyer, 0);
        EXPECT_TRUE(app->SmallNotes().empty());
        EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Loyer"), nullptr);
        EXPECT_EQ(Note(*compte, loyer), "-");
    }
}

TEST_F(SmallNotes, ClosingByKindLeavesOtherNotesOpen) {
    compte->EditNote(loyer);
    const int32_t lineNote = 77;
    ASSERT_TRUE(app->NewSmallNote(compte, kVUVSousOperationNote, uint32_t(edf), uint32_t(lineNote), 0,
                                  nullptr, nullptr, nullptr, nullptr));
    app->CloseSmallNotes(compte, kVUVOperationNote);
    ASSERT_EQ(app->SmallNotes().size(), 1u);
    EXPECT_EQ(app->SmallNotes()[0].kind, kVUVSousOperationNote);
    // Closed one by one by the register, a note's text is not stored.
    Type(Window(app->SmallNotes()[0].reference), U"x");
    app->CloseSmallNote(compte, kVUVSousOperationNote, uint32_t(edf), uint32_t(lineNote));
    EXPECT_TRUE(app->SmallNotes().empty());
}

// Deleting an operation takes its note, its enclosure and its open note window with it;
// undo brings back all three, with what had been typed, and the file reads back so.
TEST_F(SmallNotes, DeletedOperationTakesItsNoteEnclosureAndWindowUndoBringsThemBack) {
    SetNote(*compte, loyer, "Bail");
    compte->SetEnclosure(loyer, Enclosed("bail.pdf"));
    compte->EditNote(loyer);
    Type(Window(Reference(compte, kVUVOperationNote, loyer)), U" signé");
    ASSERT_EQ(Attachments(*compte), (std::map<std::string, int>{{"FILR", 1}, {"NotI", 1}, {"NotT", 1}}));

    VUVCompteAction action(*compte, 408, 2, 408, 1);
    action.DeleteOperation(loyer);
    EXPECT_EQ(Attachments(*compte), (std::map<std::string, int>{{"FILR", 0}, {"NotI", 0}, {"NotT", 0}}));
    EXPECT_TRUE(app->SmallNotes().empty());
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Loyer"), nullptr);

    action.UndoAction();
    const int32_t back = Find(*compte, "Loyer");
    ASSERT_NE(back, 0);
    EXPECT_EQ(Note(*compte, back), "Bail signé");
    EXPECT_EQ(Enclosure(*compte, back), "bail.pdf");
    EXPECT_NE(Reference(compte, kVUVOperationNote, back), 0);
    EXPECT_NE(PlatformWindowServer::Shared().FindByTitle("Loyer"), nullptr);

    // Redone, the deletion takes them again; undone once more, they come back again.
    action.RedoAction();
    EXPECT_EQ(Attachments(*compte), (std::map<std::string, int>{{"FILR", 0}, {"NotI", 0}, {"NotT", 0}}));
    action.UndoAction();
    delete compte;
    EXPECT_EQ(AttachmentsOnDisk("Courant"),
              (std::map<std::string, int>{{"FILR", 1}, {"NotI", 1}, {"NotT", 1}, {"alis", 1}}));
    compte = Reopen("Courant");
    ASSERT_NE(compte, nullptr);
    const int32_t reopened = Find(*compte, "Loyer");
    EXPECT_EQ(Note(*compte, reopened), "Bail signé");
    EXPECT_EQ(Enclosure(*compte, reopened), "bail.pdf");
}

TEST_F(SmallNotes, DeletedSplitLineTakesItsNoteAndEnclosureUndoBringsThemBack) {
    Operation op;
    compte->GetOperation(edf, &op);
    SousOperation line(op);
    line.montant = -10;
    int32_t lineId = 0;
    compte->AddSousOperation(edf, line, &lineId);
    CPText note{CPString("Releve de mars")};
    VUVSmallNoteInfos infos;
    compte->SetNote(kVUVSousOperationNote, edf, lineId, note, infos);
    compte->SetEnclosure(edf, lineId, Enclosed("edf.pdf"));

    VUVCompteAction action(*compte, 408, 8, 408, 7);
    action.DeleteSousOperation(edf, lineId, false);
    EXPECT_EQ(Attachments(*compte), (std::map<std::string, int>{{"FILR", 0}, {"NotI", 0}, {"NotT", 0}}));

    action.UndoAction();
    SousOperation back;
    int32_t backId = 0;
    compte->GetOperation(edf, &op);
    ASSERT_TRUE(compte->GetFirstSousOperation(op, &back, &backId));
    CPText text;
    ASSERT_TRUE(compte->GetNote(kVUVSousOperationNote, edf, backId, text, infos));
    Str255 read;
    text.GetAsString(read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read + 1), read[0]), "Releve de mars");
    EXPECT_EQ(Enclosure(*compte, edf, backId), "edf.pdf");
}

TEST_F(SmallNotes, InvoiceNoteIsStoredWhenTheGroupCloses) {
    auto* group = VUVGetUserPreferences();
    Facture f;
    f.header.libelle[0] = 3;
    std::memcpy(f.header.libelle + 1, "F12", 3);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    group->EditFactureNote(key);
    const int32_t reference = Reference(group->GetSmallNoteHandler(), kVUVFactureNote, key);
    ASSERT_NE(reference, 0);
    Type(Window(reference), U"Relancer");
    app->CloseUserPreferences(&gUserPrefs);
    EXPECT_TRUE(app->SmallNotes().empty());
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    CPText text;
    VUVSmallNoteInfos infos;
    ASSERT_TRUE(VUVGetUserPreferences()->GetNote(kVUVFactureNote, uint32_t(key), 0, text, infos));
    Str255 read;
    text.GetAsString(read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read + 1), read[0]), "Relancer");
}

// A note never placed opens as a floating yellow window of 400 by 250 in the middle
// of the screen; its save command stores the text and leaves it open.
TEST_F(SmallNotes, UnplacedNoteFloatsCentredAndSavesOnCommand) {
    EXPECT_TRUE(VUVSmallNotesAvailable());
    VUVSmallNoteInfos stored;
    stored.position = {0, 0, 600, 900}; // a size of its own, but never placed
    CPText text{CPString("Avant")};
    compte->SetNote(kVUVOperationNote, loyer, 0, text, stored);
    compte->EditNote(loyer);
    const int32_t reference = Reference(compte, kVUVOperationNote, loyer);
    PlatformWindow* w = Window(reference);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind(), PlatformWindowKind::UtilityPanel);
    EXPECT_EQ(w->Frame().size, (PlatformFSize{400, 250}));
    const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
    EXPECT_NEAR(w->Frame().origin.x + 200, screen.origin.x + screen.size.width / 2, 1);
    auto* view = dynamic_cast<PlatformTextView*>(w->FirstResponder());
    ASSERT_NE(view, nullptr);
    const PlatformRGBA paper = view->BackgroundColor();
    EXPECT_GT(paper.r, 0.9f);
    EXPECT_GT(paper.g, 0.9f);
    EXPECT_LT(paper.b, 0.7f) << "yellow";

    Type(w, U" et après");
    Key(w, U's', kCmd);
    EXPECT_EQ(Note(*compte, loyer), "Avant et après");
    EXPECT_EQ(Window(reference), w) << "still open";
    ASSERT_EQ(app->SmallNotes().size(), 1u);
    Type(w, U" !");
    Key(w, U'w', kCmd);
    EXPECT_EQ(Note(*compte, loyer), "Avant et après !");
    EXPECT_TRUE(app->SmallNotes().empty());
}

// Far beyond the 32,000 characters of a classic text field: nothing is cut.
TEST_F(SmallNotes, LongNoteIsKeptWhole) {
    std::string longText;
    for (int line = 0; longText.size() < 40000; ++line)
        longText += "Ligne " + std::to_string(line) + " de la note\r";
    SetNote(*compte, loyer, "");
    CPText text;
    text.text = PlatformNewHandle(longText.size());
    std::memcpy(*text.text, longText.data(), longText.size());
    VUVSmallNoteInfos infos;
    compte->SetNote(kVUVOperationNote, loyer, 0, text, infos);
    compte->EditNote(loyer);
    PlatformWindow* w = Window(Reference(compte, kVUVOperationNote, loyer));
    ASSERT_NE(w, nullptr);
    Key(w, U'w', kCmd);
    const std::string read = Note(*compte, loyer);
    EXPECT_EQ(read.size(), longText.size());
    EXPECT_EQ(read, longText);
}

// Written, closed, and after the program starts again the note opens where it was
// left with what was written.
TEST_F(SmallNotes, NoteReopensInPlaceAfterARestart) {
    compte->EditNote(loyer);
    PlatformWindow* w = Window(Reference(compte, kVUVOperationNote, loyer));
    ASSERT_NE(w, nullptr);
    Type(w, U"Préavis envoyé");
    const PlatformFRect placed = PlatformMakeRect(140, 160, 320, 180);
    w->SetFrame(placed);
    Key(w, U'w', kCmd);
    delete compte;

    app.reset();
    ASSERT_EQ(PlatformWindowServer::Shared().FindByTitle("Loyer"), nullptr);
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    compte = Reopen("Courant");
    ASSERT_NE(compte, nullptr);
    compte->EditNote(loyer);
    w = Window(Reference(compte, kVUVOperationNote, loyer));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Frame(), placed);
    auto* view = dynamic_cast<PlatformTextView*>(w->FirstResponder());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Note(*compte, loyer), "Préavis envoyé");
}

} // namespace
