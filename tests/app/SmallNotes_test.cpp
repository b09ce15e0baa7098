// Small notes of accounts and of the group, through the container's register and the
// note windows, typed into and closed by keyboard events on the headless window server.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUV3Compte.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/MacRoman.h"
#include "records/Operation.h"
#include "ui/CPWindow.h"

#include <cstring>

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

} // namespace
