// Notes and enclosures of operations and split lines.
#include "account/VUVCompte.h"
#include "core/CPFileAlias.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

template <class T> T Val(T v) {
    return v;
}

class NotesContainer : public FakeContainer {
public:
    void KillSmallNote(VUVSmallNoteHandler* owner, uint32_t kind, uint32_t key1, uint32_t key2) override {
        killed.emplace_back(owner, kind, key1, key2);
    }
    std::vector<std::tuple<VUVSmallNoteHandler*, uint32_t, uint32_t, uint32_t>> killed;
};

struct CompteNotes : ::testing::Test {
    CompteNotes() {
        compte.Open();
        Operation op;
        CPStrCopy(Pascal("Facture electricite de mars"), op.libelle);
        op.montant = -80;
        compte.AddOperation(op, &opId, false);
        compte.GetOperation(opId, &op);
        SousOperation line(op);
        CPStrCopy(Pascal("Abonnement"), line.libelle);
        compte.AddSousOperation(opId, line, &lineId);
    }
    void SetText(CPText& text, const char* chars, const char* style = "") {
        text.Clear();
        text.text = CPNewHandle(chars, std::strlen(chars));
        if (*style) text.style = CPNewHandle(style, std::strlen(style));
    }
    std::string Chars(Handle h) { return h ? std::string(*h, CPGetHandleSize(h)) : std::string(); }

    NotesContainer container;
    MemoryCompte compte;
    int32_t opId = 0, lineId = 0;
};

TEST_F(CompteNotes, ANoteIsThreeRecordsUnderOneIdAndGoesWithAnEmptyText) {
    CPText text;
    VUVSmallNoteInfos infos;
    infos.color = 3;
    CompteRecorder recorder(compte);
    // Empty text without a note: nothing written, nothing broadcast.
    compte.SetNote(kVUVOperationNote, opId, 0, text, infos);
    EXPECT_TRUE(recorder.Codes().empty());
    EXPECT_FALSE(compte.HasNote(opId));

    SetText(text, "Relevé du compteur : 4521");
    compte.SetNote(kVUVOperationNote, opId, 0, text, infos);
    EXPECT_EQ(recorder.Codes(), std::vector<uint32_t>{kVUVCompteOperationModified});
    Operation op;
    compte.GetOperation(opId, &op);
    const short noteId = op.note;
    ASSERT_NE(noteId, 0);
    EXPECT_TRUE(compte.GetSmallNotesText()->ResourceExists(noteId));
    EXPECT_FALSE(compte.GetSmallNotesStyle()->ResourceExists(noteId));
    EXPECT_TRUE(compte.GetSmallNotesInfos()->ResourceExists(noteId));
    unsigned char name[256];
    EXPECT_EQ(Text(compte.GetSmallNotesText()->GetResourceName(noteId, name)), "Facture electric");

    // A second text with a style keeps the id and does not rewrite the operation.
    SetText(text, "Relevé corrigé", "gras");
    compte.SetNote(kVUVOperationNote, opId, 0, text, infos);
    EXPECT_EQ(recorder.Codes().size(), 1u);
    EXPECT_EQ(Text(compte.GetSmallNotesStyle()->GetResourceName(noteId, name)),
              "Facture electricite de mars");

    CPText read;
    VUVSmallNoteInfos readInfos;
    ASSERT_TRUE(compte.GetNote(kVUVOperationNote, opId, 0, read, readInfos));
    EXPECT_EQ(Chars(read.text), "Relevé corrigé");
    EXPECT_EQ(Chars(read.style), "gras");
    EXPECT_EQ(Val(readInfos.color), 3);

    text.Clear();
    compte.SetNote(kVUVOperationNote, opId, 0, text, infos);
    compte.GetOperation(opId, &op);
    EXPECT_EQ(Val(op.note), 0);
    EXPECT_FALSE(compte.GetSmallNotesText()->ResourceExists(noteId));
    EXPECT_FALSE(compte.GetSmallNotesStyle()->ResourceExists(noteId));
    EXPECT_FALSE(compte.GetSmallNotesInfos()->ResourceExists(noteId));
    EXPECT_FALSE(compte.GetNote(kVUVOperationNote, opId, 0, read, readInfos));
}

TEST_F(CompteNotes, ClearingASplitsNoteClosesItsWindowAndKillingIdZeroDoesNothing) {
    CPText text;
    VUVSmallNoteInfos infos;
    SetText(text, "Part fixe");
    compte.SetNote(kVUVSousOperationNote, opId, lineId, text, infos);
    ASSERT_TRUE(compte.HasNote(opId, lineId));
    EXPECT_FALSE(compte.HasNote(opId));

    compte.KillNote(0, kVUVSousOperationNote, opId, lineId);
    EXPECT_TRUE(container.killed.empty());

    compte.ClearNote(kVUVSousOperationNote, opId, lineId);
    EXPECT_FALSE(compte.HasNote(opId, lineId));
    ASSERT_EQ(container.killed.size(), 1u);
    EXPECT_EQ(std::get<0>(container.killed[0]), static_cast<VUVSmallNoteHandler*>(&compte));
    EXPECT_EQ(std::get<1>(container.killed[0]), kVUVSousOperationNote);
    EXPECT_EQ(std::get<2>(container.killed[0]), uint32_t(opId));
    EXPECT_EQ(std::get<3>(container.killed[0]), uint32_t(lineId));
    EXPECT_EQ(compte.GetSmallNotesText()->GetResourcesCount(), 0);
}

TEST(CompteEnclosures, ReplacingKeepsTheAliasAndClearingDeletesIt) {
    TempFolder folder;
    folder.Write("Compte courant", "c");
    folder.Write("facture.pdf", "%PDF");
    folder.Write("avoir.pdf", "%PDF");
    NotesContainer container;
    MemoryCompte compte("Compte courant", folder.path.c_str());
    compte.Open();
    Operation op;
    int32_t opId = 0;
    compte.AddOperation(op, &opId, false);

    CompteRecorder recorder(compte);
    compte.SetEnclosure(opId, folder.Spec("facture.pdf"));
    EXPECT_EQ(recorder.Codes(), std::vector<uint32_t>{kVUVCompteOperationModified});
    compte.GetOperation(opId, &op);
    const short aliasId = op.pj;
    ASSERT_NE(aliasId, 0);

    compte.SetEnclosure(opId, folder.Spec("avoir.pdf"));
    EXPECT_EQ(recorder.Codes().size(), 1u);
    compte.GetOperation(opId, &op);
    EXPECT_EQ(Val(op.pj), aliasId);
    FSSpec found;
    ASSERT_TRUE(compte.GetEnclosure(opId, &found, false, nullptr, nullptr, 0));
    EXPECT_EQ(Text(found.name), "avoir.pdf");

    compte.ClearEnclosure(opId);
    EXPECT_FALSE(compte.HasEnclosure(opId));
    EXPECT_FALSE(CPAliasResourceIsPresent(compte.GetAliasHandler()->GetStorage(), aliasId));
    EXPECT_FALSE(compte.GetEnclosure(opId, &found, false, nullptr, nullptr, 0));
}

} // namespace
