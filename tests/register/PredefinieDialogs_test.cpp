// The predefined operation and predefined split editors over an account kept in
// memory: records stored through their sets and reopened unchanged, what the boxes
// store, a faulty field bringing its tab back, and the record choosers by keyboard.
#include "core/CPDates.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVPredefinieDialogs.h"
#include "register/VUVRecordChoosers.h"
#include "tests/register/EntryTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr char32_t kDown = 0xF701;

class PredefinieDialogs : public EntryDialogFixture {
protected:
    void SetUp() override {
        EntryDialogFixture::SetUp();
        categorie = Add(*compte.GetCategories(), "Loyer");
        mode = Add(*compte.GetModes(), "Virement");
        tiers = Add(*compte.GetTiers(), "Agence");
        affaire = Add(*compte.GetAffaires(), "Maison");
        affectation = Add(*compte.GetAffectations(), "Foyer");
    }
    std::vector<short> List(short id) {
        VUVSsOpsIDArray list;
        compte.GetOpPredSousOpsArray(id, list);
        std::vector<short> out;
        for (uint32_t n = 1; n <= list.GetNumItems(); ++n) {
            short v = 0;
            list.GetArrayItem(n, v);
            out.push_back(v);
        }
        return out;
    }
    short AddSplit(const char* name) {
        SousOpPredefinie record;
        SetField(record.libelle, name);
        return Add(*compte.GetSousOpPredefinies(), name, record);
    }
    static std::string Bytes(const void* p, size_t n) {
        return std::string(static_cast<const char*>(p), n);
    }
    size_t Warnings() {
        size_t n = 0;
        for (auto& r : ui.requests)
            n += r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning;
        return n;
    }

    short categorie = 0, mode = 0, tiers = 0, affaire = 0, affectation = 0;
};

TEST_F(PredefinieDialogs, APredefinedOperationIsStoredAndReopenedUnchanged) {
    const short pain = AddSplit("Pain"), lait = AddSplit("Lait");
    AddSplit("Beurre");
    VUVCompteOpPredsSet& set = *compte.GetOpPredefinies();
    OpPredefinie record;
    SetField(record.libelle, "Loyer «mois»");
    record.debCred = kMontantDebit;
    record.askForMontant = 0;
    SetField(record.montant, "650+12,5");
    record.askForDate = 0;
    record.date = CPGetDate(5, 3, 2026);
    record.status = kOpPrevu;
    record.mode = mode;
    record.categorie = categorie;
    record.mois = kMonthNext;
    record.tiers = tiers;
    record.affaire = affaire;
    record.affectation = affectation;
    const short id = 7;
    record.sousOpsID = id;
    set.AddResource(id, Pascal("Loyer"), record, nullptr);
    VUVSsOpsIDArray splits;
    splits.AddItem(pain);
    splits.AddItem(lait);
    compte.SetOpPredSousOpsArray(id, Pascal("Loyer"), splits);

    // Opened from the set and confirmed at once.
    Return();
    short position = 0;
    ASSERT_TRUE(set.ModifyResource(id, Pascal("Loyer"), &position));
    OpPredefinie read;
    set.GetResource(id, &read);
    EXPECT_EQ(Bytes(&read, sizeof read), Bytes(&record, sizeof record));
    EXPECT_EQ(List(id), (std::vector<short>{pain, lait}));

    // The same in the dialog alone, every month code through its combo.
    for (short mois : {short(kMonthPrevious), short(kMonthCurrent), short(kMonthNext), short(1), short(12)}) {
        SCOPED_TRACE(mois);
        record.mois = mois;
        VUVOpPredefinieDialog dialog(compte, nullptr);
        dialog.SetOpPredefinie(Pascal("Loyer"), record, splits);
        EXPECT_EQ(dialog.GetMoisItem().CPDialogComboItem::GetValue(), mois < 0 ? mois + 4 : mois + 3);
        unsigned char name[256];
        OpPredefinie out = record;
        CPArray_T<short> ids;
        ASSERT_TRUE(dialog.Validate(name, out, ids));
        EXPECT_EQ(Bytes(&out, sizeof out), Bytes(&record, sizeof record));
        EXPECT_EQ(Text(name), "Loyer");
    }

    // Every status an operation has, reconciled too, stored back through its combo.
    record.mois = kMonthNext;
    for (OpStatus status : {kOpPrevu, kOpEngage, kOpPointe}) {
        SCOPED_TRACE(int(status));
        record.status = status;
        VUVOpPredefinieDialog dialog(compte, nullptr);
        dialog.SetOpPredefinie(Pascal("Loyer"), record, splits);
        unsigned char name[256];
        OpPredefinie out = record;
        CPArray_T<short> ids;
        ASSERT_TRUE(dialog.Validate(name, out, ids));
        EXPECT_EQ(out.status, status);
    }
    record.status = kOpPrevu;

    // Cancelled: nothing written.
    Escape();
    EXPECT_FALSE(set.ModifyResource(id, Pascal("Loyer"), &position));
    set.GetResource(id, &read);
    record.mois = kMonthNext;
    EXPECT_EQ(Bytes(&read, sizeof read), Bytes(&record, sizeof record));
}

TEST_F(PredefinieDialogs, NoCashMovementStoresAZeroAmount) {
    VUVOpPredefinieDialog dialog(compte, nullptr);
    OpPredefinie record;
    CPArray_T<short> ids;
    dialog.SetOpPredefinie(Pascal("Transfert"), record, ids);
    dialog.GetFixedMontantItem().SetValue(true);
    dialog.GetFictiveItem().SetValue(true);
    SetText(dialog.GetMontantItem(), "125,40");
    dialog.UpdateItems();
    EXPECT_TRUE(dialog.IsItemHidden(kOpPredMontant));
    EXPECT_FALSE(dialog.IsItemHidden(kOpPredNoMontant));
    unsigned char name[256];
    ASSERT_TRUE(dialog.Validate(name, record, ids));
    EXPECT_TRUE(record.fictive);
    EXPECT_FALSE(record.askForMontant);
    EXPECT_EQ(Text(record.montant), "0,00");
}

TEST_F(PredefinieDialogs, AFaultyFieldBringsItsTabBack) {
    VUVOpPredefinieDialog dialog(compte, nullptr);
    OpPredefinie record;
    CPArray_T<short> ids;
    dialog.SetOpPredefinie(Pascal("Loyer"), record, ids);
    const struct {
        const char* name;
        bool fixedDate;
        const char* date;
        bool fixedMontant;
        const char* montant;
    } cases[] = {
        {"a date out of the calendar", true, "31/02/2026", false, ""},
        {"a fixed date left empty", true, "", false, ""},
        {"a fixed amount left empty", false, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.GetFixedDateItem().SetValue(c.fixedDate);
        SetText(dialog.GetDateItem(), c.date);
        dialog.GetFixedMontantItem().SetValue(c.fixedMontant);
        SetText(dialog.GetMontantItem(), c.montant);
        dialog.GetTabs().SetValue(3);
        const size_t before = Warnings();
        unsigned char name[256];
        OpPredefinie out = record;
        EXPECT_FALSE(dialog.Validate(name, out, ids));
        EXPECT_EQ(Warnings(), before + 1);
        EXPECT_EQ(dialog.GetTabs().GetCurrentTab(), 1);
    }
    // An empty name is refused whatever the tab.
    dialog.GetFixedDateItem().SetValue(false);
    dialog.GetFixedMontantItem().SetValue(false);
    SetText(dialog.GetNameItem(), "");
    unsigned char name[256];
    EXPECT_FALSE(dialog.Validate(name, record, ids));
}

TEST_F(PredefinieDialogs, APredefinedSplitIsStoredAndReopenedUnchanged) {
    VUVCompteSsOpPredsSet& set = *compte.GetSousOpPredefinies();
    SousOpPredefinie record;
    SetField(record.libelle, "Charges");
    record.debCred = 1;
    record.askForMontant = 0;
    SetField(record.montant, "MONTANT()*0,1");
    record.opCategorie = 0;
    record.categorie = categorie;
    record.opTiers = 0;
    record.tiers = tiers;
    record.opAffectation = 1;
    record.affectation = affectation; // kept while the operation's is applied
    record.mois = kMonthPrevious;
    const short id = Add(set, "Charges", record);
    Return();
    short position = 0;
    ASSERT_TRUE(set.ModifyResource(id, Pascal("Charges"), &position));
    SousOpPredefinie read;
    set.GetResource(id, &read);
    EXPECT_EQ(Bytes(&read, sizeof read), Bytes(&record, sizeof record));
}

TEST_F(PredefinieDialogs, WhatTheSplitEditorsBoxesStore) {
    VUVSsOpPredefinieDialog dialog(compte, nullptr);
    SousOpPredefinie record;
    record.debCred = 0;
    record.opTiers = 0;
    record.tiers = tiers;
    dialog.SetSousOpPredefinie(Pascal("Part"), record);
    // The side not fixed: the operation's; the own third party unchecked: kept but not own.
    dialog.GetFixedSideItem().SetValue(false);
    bool confirmed = false;
    dialog.HandleItem(kSsOpPredTiersHolder, &confirmed); // a placeholder click toggles its box
    EXPECT_FALSE(dialog.GetOwnItem(kSsOpPredOwnTiers).GetValue());
    dialog.GetTabs().SetValue(2);
    dialog.UpdateItems();
    EXPECT_TRUE(dialog.IsItemHidden(kSsOpPredTiers));
    EXPECT_FALSE(dialog.IsItemHidden(kSsOpPredTiersHolder));
    unsigned char name[256];
    ASSERT_TRUE(dialog.Validate(name, record));
    EXPECT_EQ(record.debCred, 2);
    EXPECT_EQ(record.opTiers, 1);
    EXPECT_EQ(record.tiers, tiers);
    // Checked again, the combo shows and takes the focus.
    dialog.HandleItem(kSsOpPredOwnTiers, &confirmed);
    EXPECT_FALSE(dialog.IsItemHidden(kSsOpPredTiers));
    EXPECT_EQ(dialog.GetFocusItem(), kSsOpPredTiers);
}

TEST_F(PredefinieDialogs, ChoosersAnswerTheKeyboard) {
    const short pain = AddSplit("Pain");
    const short lait = AddSplit("Lait");
    const short legumes = AddSplit("Légumes");
    (void)pain;
    const struct {
        const char* name;
        std::vector<PlatformEvent> keys;
        bool chosen;
        short id;
    } cases[] = {
        {"typed then Return", {Key(0, 'l', 0), Key(0, '\r', 0)}, true, lait},
        {"typed, down, Return", {Key(0, 'l', 0), Key(0, kDown, 0), Key(0, '\r', 0)}, true, legumes},
        {"Escape cancels", {Key(0, 'l', 0), Key(0, 27, 0)}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const PlatformEvent& e : c.keys) input.push_back(e);
        short id = -1;
        PlatformPoint where{80, 120};
        EXPECT_EQ(VUVCompteChooseSsOpPredefinieDialog(compte, &id, &where), c.chosen);
        EXPECT_EQ(id, c.id);
    }
    // A chooser over an empty set chooses nothing.
    Escape();
    short id = -1;
    EXPECT_FALSE(VUVCompteChooseOpPredefinieDialog(compte, &id, nullptr));
    EXPECT_EQ(id, 0);
}

} // namespace
