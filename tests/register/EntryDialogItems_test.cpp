// The entry dialogs' shared items on the operation dialog's resource: label completion
// from the account's operations and splits, the combos' letter keys, the VAT combo's
// last entries, month codes, the padded cheque number, and the variables chooser
// editing the account's dictionary.
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "register/VUVChooseVariableDialog.h"
#include "register/VUVEntryDialogItems.h"
#include "account/VUVCompteVariables.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string PText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The operation dialog as the label item sees it: what it was asked to show.
struct RecordingEntry : VUVOperationEntry, VUVSousOperationEntry {
    void SetOperation(const Operation& op, bool keepIdentity, bool, const unsigned char*, bool) override {
        shown.push_back(op);
        kept.push_back(keepIdentity);
    }
    void SetSousOperation(const Operation& op, const SousOperation& sousOp, bool keepMonth) override {
        shownOps.push_back(op);
        shownSplits.push_back(sousOp);
        kept.push_back(keepMonth);
    }
    std::vector<Operation> shown, shownOps;
    std::vector<SousOperation> shownSplits;
    std::vector<bool> kept;
};

class EntryItemsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        compte.Open();
    }
    int32_t Add(CPDate date, double montant, const char* libelle, void (*more)(Operation&) = nullptr) {
        Operation op;
        op.date = date;
        op.montant = montant;
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(libelle));
        if (more) more(op);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    void Split(int32_t op, const char* libelle, double montant) {
        SousOperation line;
        line.montant = montant;
        CPSetFieldText(line.libelle, sizeof line.libelle, Pascal(libelle));
        int32_t id = 0;
        compte.AddSousOperation(op, line, &id);
    }
    static std::string Labels(const std::vector<VUVOpLibItem>& items) {
        std::string s;
        for (const VUVOpLibItem& i : items) s += (s.empty() ? "" : ",") + PText(i.label) + "#" + std::to_string(i.count);
        return s;
    }

    MemoryCompte compte;
    RecordingEntry entry;
};

TEST_F(EntryItemsTest, OperationLabelsCompleteFromTheThirdCharacter) {
    const int32_t march = Add(D(2010, 3, 3), -700, "Loyer", [](Operation& op) { op.categorie = 3; });
    const int32_t may = Add(D(2010, 5, 10), -720, "Loyer", [](Operation& op) {
        op.categorie = 4;
        op.status = kOpPointe;
        op.datePointe = D(2010, 5, 12);
        op.virementId = 2;
        op.virementKey = 77;
        CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal("0001234"));
        CPSetFieldText(op.releve, sizeof op.releve, Pascal("R12"));
    });
    (void)march;
    Add(D(2010, 4, 1), -30, "Loisirs");
    Add(D(2010, 4, 1), -30, "LOTO");
    Add(D(2010, 4, 1), -31, "LOTO");
    Add(D(2010, 6, 1), -10, "\x83lectricit\x8E");
    Add(D(2010, 6, 2), -10, "Elagage");

    CPDialog d(1001);
    VUVOpLibelleTextItem label(&d, &entry, 9, CPString(""), true, 99, &compte);
    struct Case {
        const char* prefix;
        bool found;
        const char* candidates;
    } cases[] = {
        {"Lo", false, ""},
        {"Loy", true, "Loyer#1"},
        // Case is ignored; one day's labels by how often they occur.
        {"lo", false, ""},
        {"lOi", true, "Loisirs#0"},
        {"LO", false, ""},
        {"Lot", true, "LOTO#1"},
        {"Lo\x8Eo", false, ""},
        {"lo?", false, ""},
        // Accents are heeded.
        {"Ela", true, "Elagage#0"},
        {"Ele", false, ""},
        {"\x83le", true, "\x83lectricit\x8E#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        label.SetModeAuto(true, Operation(), false);
        EXPECT_EQ(label.SetFilter(Pascal(c.prefix)), c.found);
        EXPECT_EQ(Labels(label.GetItems()), c.candidates);
    }
    // The May operation stands for both, and gives its fields but not its identity
    // nor what belonged to it alone.
    Operation before;
    before.montant = -5;
    label.SetModeAuto(true, before, false);
    ASSERT_TRUE(label.SetFilter(Pascal("Loy")));
    EXPECT_EQ(label.GetItems()[0].date, D(2010, 5, 10));
    EXPECT_EQ(label.GetItems()[0].operation, may);
    label.DisplayNthItem(1);
    ASSERT_EQ(entry.shown.size(), 1u);
    const Operation& shown = entry.shown[0];
    EXPECT_TRUE(entry.kept[0]);
    EXPECT_EQ(double(shown.montant), -720);
    EXPECT_EQ(shown.categorie, 4);
    EXPECT_EQ(shown.status, kOpEngage);
    EXPECT_EQ(shown.datePointe, 0u);
    EXPECT_EQ(shown.virementId, 0);
    EXPECT_EQ(shown.virementKey, 0u);
    EXPECT_EQ(shown.noCheque[0], 0);
    EXPECT_EQ(shown.releve[0], 0);
    // Abandoned: the record from before completion comes back.
    label.Clear();
    ASSERT_EQ(entry.shown.size(), 2u);
    EXPECT_EQ(double(entry.shown[1].montant), -5);
    EXPECT_TRUE(entry.kept[1]);
    // Off: nothing.
    label.SetModeAuto(false, before, true);
    EXPECT_FALSE(label.SetFilter(Pascal("Loy")));
}

TEST_F(EntryItemsTest, TypingCompletesFromTheThirdCharacterWithTheRestSelected) {
    Add(D(2010, 4, 1), -30, "LOTO");
    CPDialog d(1001);
    VUVOpLibelleTextItem label(&d, &entry, 9, CPString(""), true, 99, &compte);
    Operation before;
    before.montant = -5;
    label.SetModeAuto(true, before, true);
    d.Show();
    ASSERT_TRUE(d.SetFocusItem(9));
    const uint32_t w = d.GetWindow()->Id();
    auto type = [&](const std::string& keys) {
        for (char c : keys) input.push_back(Key(w, char32_t(uint8_t(c)), 0));
        while (!input.empty()) d.WaitForAction();
    };
    auto state = [&] {
        unsigned char text[256];
        label.GetText(text);
        short start = 0, end = 0;
        label.GetSelectionPos(&start, &end);
        return PText(text) + "|" + std::to_string(start) + "-" + std::to_string(end);
    };
    type("Lo");
    EXPECT_EQ(state(), "Lo|2-2");
    EXPECT_EQ(label.GetNbOfItems(), 0);
    ASSERT_EQ(entry.shown.size(), 2u);  // no match: the record from before, each time
    EXPECT_EQ(double(entry.shown[1].montant), -5);
    type("T");
    EXPECT_EQ(state(), "LOTO|3-4");
    ASSERT_EQ(entry.shown.size(), 3u);
    EXPECT_EQ(double(entry.shown[2].montant), -30);
    // Backspace, though the candidate's case differs from what was typed: the fields
    // from before completion come back.
    type("\x7F");
    EXPECT_EQ(state(), "Lo|2-2");
    EXPECT_EQ(double(entry.shown.back().montant), -5);
}

TEST_F(EntryItemsTest, SplitLabelsGoByCountWhateverTheirDates) {
    const int32_t a = Add(D(2010, 1, 5), -100, "Courses");
    Split(a, "Pain", -10);
    Split(a, "Pain", -20);
    Split(a, "Papeterie", -70);
    const int32_t b = Add(D(2010, 6, 5), -50, "Divers");
    Split(b, "Papeterie", -20);
    Split(b, "P\x8Btisserie", -30);
    Split(b, "Papier", -1);
    const int32_t c = Add(D(2010, 3, 5), -5, "Pain seul");
    Split(c, "Pain", -5);
    Add(D(2010, 7, 1), -5, "Pain sans ventilation");
    CPDialog d(1008);
    VUVSsOpLibelleTextItem label(&d, &entry, 5, CPString(""), true, 99, &compte);
    label.SetModeAuto(true, Operation(), SousOperation());
    auto labels = [&] {
        std::string s;
        for (const VUVSousOpLibItem& i : label.GetItems())
            s += (s.empty() ? "" : ",") + PText(i.label) + "#" + std::to_string(i.count);
        return s;
    };
    const struct {
        const char* prefix;
        const char* candidates;
    } cases[] = {
        {"Pa", ""},
        {"Pai", "Pain#2"},
        // Papeterie (twice) before the later Papier.
        {"pap", "Papeterie#1,Papier#0"},
        {"P\x8Bt", "P\x8Btisserie#0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(label.SetFilter(Pascal(c.prefix)), c.candidates[0] != 0);
        EXPECT_EQ(labels(), c.candidates);
    }
    ASSERT_TRUE(label.SetFilter(Pascal("Pai")));
    EXPECT_EQ(label.GetItems()[0].date, D(2010, 3, 5));  // the latest operation carrying it

    ASSERT_TRUE(label.SetFilter(Pascal("Pap")));
    label.DisplayNthItem(1);
    ASSERT_EQ(entry.shownSplits.size(), 1u);
    EXPECT_EQ(double(entry.shownSplits[0].montant), -20);  // the June split
    EXPECT_EQ(uint32_t(entry.shownOps[0].date), D(2010, 6, 5));
    EXPECT_TRUE(entry.kept[0]);
    unsigned char text[256];
    label.GetNthItem(1, text);
    EXPECT_EQ(PText(text), "Papeterie");
}

TEST_F(EntryItemsTest, OperationCandidatesOrderAcrossDays) {
    Add(D(2010, 4, 1), -30, "Essence");
    Add(D(2010, 4, 1), -30, "Esso");
    Add(D(2010, 4, 1), -31, "Esso");
    Add(D(2010, 4, 1), -32, "Esso");
    Add(D(2010, 4, 1), -30, "Escale");
    Add(D(2010, 4, 1), -30, "Escale");
    Add(D(2010, 5, 2), -30, "Espace");
    CPDialog d(1001);
    VUVOpLibelleTextItem label(&d, &entry, 9, CPString(""), true, 99, &compte);
    label.SetModeAuto(true, Operation(), true);
    ASSERT_TRUE(label.SetFilter(Pascal("Ess")));
    EXPECT_EQ(Labels(label.GetItems()), "Esso#2,Essence#0");
    ASSERT_TRUE(label.SetFilter(Pascal("esc")));
    EXPECT_EQ(Labels(label.GetItems()), "Escale#1");
}

TEST_F(EntryItemsTest, CombosTakeTheirLetterKeys) {
    CPDialog d(1001);
    PlatformPoint where{-1, -1};
    VUVDepRecComboItem side(&d, 13, 14, 17, 1, &where, false);
    VUVOpStatusComboItem status(&d, 35, 36, 18, 2, &where, false);
    struct Case {
        CPDialogComboItem* combo;
        unsigned char key;
        short value;
    } cases[] = {
        {&side, '+', 2}, {&side, 'v', 1}, {&side, 'A', 2}, {&side, 'd', 1}, {&side, 'r', 2}, {&side, '-', 1},
        {&side, 'R', 2}, {&side, 'V', 1}, {&side, 'a', 2}, {&side, 'D', 1},
        {&status, 't', 3}, {&status, 'P', 1}, {&status, 'e', 2}, {&status, 'T', 3}, {&status, 'p', 1},
        {&status, 'E', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        unsigned char key = c.key;
        EXPECT_FALSE(c.combo->CharFilter(0, &key));
        EXPECT_EQ(c.combo->GetValue(), c.value);
    }
    // Other keys are the combo's own: the arrows move.
    unsigned char up = kPlatformUpArrowChar;
    status.CharFilter(0, &up);
    EXPECT_EQ(status.GetValue(), 1);
}

TEST_F(EntryItemsTest, VatComboEndsWithSeveralRates) {
    CPResourceSet& tvas = *compte.GetTVAs();
    std::vector<char> data(tvas.GetDefaultBufferSize(), 0);
    tvas.GetDefaultResource(5, data.data());
    tvas.AddResource(5, Pascal("Normal"), data.data(), uint32_t(data.size()), nullptr);
    CPDialog d(1001);
    PlatformPoint where{-1, -1};
    VUVOpTVASetComboItem tva(&d, 21, 22, 13, &tvas, 5, false, false, false, false, &where, false);
    const short n = tva.GetNbOfItems();
    unsigned char text[256];
    tva.GetItem(n, text);
    EXPECT_EQ(PText(text), "TVA multiples\xC9");
    tva.GetItem(short(n - 1), text);
    EXPECT_EQ(PText(text), "");
    EXPECT_EQ(tva.GetValue(), 5);
    EXPECT_FALSE(tva.IsTVAMultiples());
    tva.SetTVAMultiples();
    EXPECT_TRUE(tva.IsTVAMultiples());
    EXPECT_EQ(tva.GetValue(), 0);
    tva.SetValue(5);
    EXPECT_EQ(tva.GetValue(), 5);
    // A rate added while the dialog is open keeps the two entries last.
    tvas.GetDefaultResource(6, data.data());
    tvas.AddResource(6, Pascal("R\x8E" "duit"), data.data(), uint32_t(data.size()), nullptr);
    EXPECT_EQ(tva.GetNbOfItems(), n + 1);
    tva.GetItem(tva.GetNbOfItems(), text);
    EXPECT_EQ(PText(text), "TVA multiples\xC9");
}

TEST_F(EntryItemsTest, MonthCodesMapToEntries) {
    CPDialog d(1001);
    PlatformPoint where{-1, -1};
    VUVOpPredMonthComboItem op(&d, 41, 42, 14, -2, &where, false);
    EXPECT_FALSE(op.IsDirty());
    const struct {
        short code, entry;
    } cases[] = {{-3, 1}, {-2, 2}, {-1, 3}, {1, 4}, {6, 9}, {12, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        op.SetValue(c.code);
        EXPECT_EQ(op.CPDialogComboItem::GetValue(), c.entry);
        EXPECT_EQ(op.GetValue(), c.code);
    }
    unsigned char text[256];
    op.GetItem(2, text);
    EXPECT_EQ(PText(text), "Mois de la date");
    op.GetItem(4, text);
    EXPECT_EQ(PText(text), "Janvier");
    EXPECT_EQ(op.GetNbOfItems(), 15);

    CPDialog split(1008);
    VUVSsOpPredMonthComboItem sous(&split, 41, 42, 14, 3, &where, false);
    EXPECT_EQ(sous.GetValue(), 3);
    sous.GetItem(2, text);
    EXPECT_EQ(PText(text), "Mois de l'op\x8Eration");
}

TEST_F(EntryItemsTest, ChequeNumbersArePaddedToSevenDigits) {
    CPDialog d(1001);
    VUVCompteNoChequieTextItem cheque(&d, 31, 0, 0, 9999999, false);
    const struct {
        long value;
        const char* shown;
    } cases[] = {{42, "0000042"}, {0, "0000000"}, {1234567, "1234567"}, {12345678, "12345678"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        cheque.SetLong(c.value);
        unsigned char text[256];
        cheque.GetText(text);
        EXPECT_EQ(PText(text), c.shown);
        EXPECT_EQ(cheque.GetLong(), c.value);
    }
    // Above the bound: refused.
    unsigned char message[256] = {0};
    cheque.SetLong(12345678);
    EXPECT_FALSE(cheque.IsValid(message));
    cheque.SetLong(9999999);
    EXPECT_TRUE(cheque.IsValid(message));
}

class ChooserTest : public EntryItemsTest {
protected:
    void AddEntry(short id, const char* name) {
        CPResourceSet& dico = *compte.GetDico();
        std::vector<char> data(dico.GetDefaultBufferSize() + 1, 0);
        dico.AddResource(id, Pascal(name), data.data(), dico.GetDefaultSize(), nullptr);
    }
    std::vector<std::string> Rows(VUVChooseVariableDialog& chooser) {
        std::vector<std::string> rows;
        for (short r = 0; r < chooser.GetRowsCount(); ++r) {
            unsigned char text[256];
            chooser.GetTextList().GetStringRow(r, text);
            rows.push_back(PText(text));
        }
        return rows;
    }
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

TEST_F(ChooserTest, DictionaryRowsFollowTheSetAndTheRestIsOnlyChosen) {
    AddEntry(1, "Ville");
    AddEntry(2, "Banque");
    AddEntry(3, "Agence");
    VUVDicoVariables variables(&compte, &compte);
    unsigned char buffer[256];
    CPDialogSetPString("Fournisseur", buffer);
    VUVChooseVariableDialog chooser(CPString("Variables"), &variables, compte.GetDico(), buffer);
    const short dicoRows = 3;
    ASSERT_GT(chooser.GetRowsCount(), dicoRows);
    EXPECT_TRUE(chooser.CanModifyItem(0));
    EXPECT_TRUE(chooser.CanDuplicateItem(2));
    EXPECT_TRUE(chooser.CanDeleteItem(2));
    EXPECT_FALSE(chooser.CanModifyItem(dicoRows));
    EXPECT_FALSE(chooser.CanDuplicateItem(dicoRows));
    EXPECT_FALSE(chooser.CanDeleteItem(dicoRows));
    EXPECT_TRUE(chooser.CanAddItem());

    // A new entry takes the label's selected text as its name.
    const short before = chooser.GetRowsCount();
    ui.textAnswers = {std::string("Fournisseur")};
    chooser.AddItem();
    ASSERT_EQ(chooser.GetRowsCount(), before + 1);
    const short id = compte.GetDico()->GetResourceID(Pascal("Fournisseur"));
    ASSERT_NE(id, 0);
    const short row = short(compte.GetDico()->GetResourceIndex(id) - 1);
    EXPECT_EQ(Rows(chooser)[size_t(row)], "Fournisseur");
    EXPECT_TRUE(chooser.GetTextList().IsSelected(row));

    // Deleting the third entry removes the third row.
    unsigned char third[256];
    compte.GetDico()->GetNthResource(3, third);
    chooser.DeleteItem(2);
    EXPECT_EQ(chooser.GetRowsCount(), before);
    const std::vector<std::string> rows = Rows(chooser);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), PText(third)), 0);
    // Renamed: the row follows.
    compte.GetDico()->SetResourceName(compte.GetDico()->GetNthResource(1, true), Pascal("Zone"));
    EXPECT_EQ(Rows(chooser)[size_t(compte.GetDico()->GetResourceIndex(compte.GetDico()->GetResourceID(Pascal("Zone"))) - 1)],
              "Zone");
}

}  // namespace
