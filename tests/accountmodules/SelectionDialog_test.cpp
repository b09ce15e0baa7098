// The criteria editor's rows and its operations dialog over an account kept in memory:
// a record moved into the rows and back, amounts shown as magnitudes, the summaries the
// list draws, saving under a taken name, and the search being composed kept while saved
// selections are browsed.
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPString.h"
#include "core/CPResourceSet_T.h"
#include "platform/UserInteraction.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bytes(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

template <size_t N> void SetText(unsigned char (&field)[N], const char* text) {
    const size_t length = std::min(std::strlen(text), N - 1);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text, length);
}

Handle Ids(std::vector<short> ids) {
    return NewIdList(ids.data(), int16_t(ids.size()));
}

// The dialog with its pop-up's handling open to the tests.
class Editor : public VUVCompteSelectionMaskDialog {
public:
    using VUVCompteSelectionMaskDialog::VUVCompteSelectionMaskDialog;
    using VUVOpSelectionMaskDialog::PopUpChanged;
    template <class Row> Row* RowOf(short row) { return dynamic_cast<Row*>(GetRow(row)); }
};

struct SelectionDialog : HeadlessFixture {
    MemoryCompte compte;
    short alimentation = 0, loyer = 0, carte = 0;
    std::unique_ptr<VUVCompteSelectionHandler> handler;

    void SetUp() override {
        HeadlessFixture::SetUp();
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        compte.Open();
        alimentation = Add(*compte.GetCategories(), "Alimentation");
        loyer = Add(*compte.GetCategories(), "Loyer");
        carte = Add(*compte.GetModes(), "Carte");
        handler = std::make_unique<VUVCompteSelectionHandler>(compte);
    }
    void TearDown() override {
        handler.reset();
        gRecordHooks.selectionModule = nullptr;
        HeadlessFixture::TearDown();
    }
    static short Add(CPResourceSet& set, const char* name) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        unsigned char text[256];
        SetText(text, name);
        set.AddResource(id, text, data.data(), uint32_t(data.size()), nullptr);
        return id;
    }
    std::unique_ptr<Editor> Open() {
        return std::make_unique<Editor>(*handler, *compte.GetSelections(), false, nullptr);
    }
    std::string List(const VUVSelectionMask& mask) {
        Handle h = nullptr;
        EXPECT_TRUE(mask.ConvertMaskToSelection(&h, CPMacIntelEncoding(), compte));
        CPStackHandle holder(h);
        return Bytes(h);
    }
    VUVSelectionMask Rich() {
        VUVSelectionMask m;
        SetText(m.libl, "loyer\xC2" "edf");
        m.libO = 0;
        m.pieM = 6, SetText(m.pieMin, "F-2026");
        m.mntT = kSelExpenses, m.mntM = 4, m.mntMin = -50, m.mntMax = -10;
        m.datM = 4, SetText(m.datMin, "01/03/2026"), SetText(m.datMax, "31/03/2026");
        m.chqM = 2, SetText(m.chqMin, "1234567");
        m.SetList(&VUVSelectionMask::mode, Ids({carte}));
        m.SetList(&VUVSelectionMask::cate, Ids({0, loyer}));
        std::fill(std::begin(m.mois), std::end(m.mois), 0), m.mois[2] = m.mois[3] = 1;
        m.poin = 0;
        m.daPM = 6, SetText(m.daPMin, "AUJOURDHUI()-30");
        m.relM = 3, SetText(m.relMin, "12");
        m.tvaT = kSelIncome, m.tvaM = 6, m.tvaMin = 5;
        m.selM = 2;
        return m;
    }
};

TEST_F(SelectionDialog, RowsGiveBackTheRecordTheyWereGiven) {
    auto editor = Open();
    ASSERT_NE(editor->GetDialog(), nullptr);
    ASSERT_EQ(editor->GetNbOfRows(), 17);
    VUVSelectionMask mask = Rich();
    editor->SetSelectionMask(mask, false);
    VUVSelectionMask back;
    editor->GetSelectionMask(&back);
    EXPECT_EQ(List(back), List(mask));
    EXPECT_EQ(int(back.libO), 0);
    EXPECT_EQ(back.selM, 2);

    // A record whose split-lines flag is clear shows the caller's default.
    for (bool ssopDefault : {false, true}) {
        VUVSelectionMask none;
        none.ssop = 0;
        editor->SetSelectionMask(none, ssopDefault);
        VUVSelectionMask read;
        editor->GetSelectionMask(&read);
        EXPECT_EQ(bool(read.ssop), ssopDefault);
    }
}

TEST_F(SelectionDialog, AmountsShowMagnitudesOfExpenses) {
    auto editor = Open();
    auto* amount = editor->RowOf<VUVSelMaskDepRecItem>(2);
    ASSERT_NE(amount, nullptr);
    const struct {
        short direction, kind;
        double min, max;
        const char* summary;
    } rows[] = {
        {kSelExpenses, 4, -50, -10, "compris(e) entre 10,00 et 50,00"},
        {kSelExpenses, 6, -20, 0, "supérieur(e) ou égal(e) à 20,00"},
        {kSelIncome, 5, 10, 50, "pas compris(e) entre 10,00 et 50,00"},
        {kSelEitherSign, 2, -7.5, 0, "égal(e) à -7,50"},
        {kSelEitherSign, 1, 0, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.summary);
        amount->SetMontant(row.direction, row.kind, row.min, row.max);
        unsigned char summary[256];
        amount->GetSelectionStr(summary, 32000);
        EXPECT_EQ(Text(summary), row.summary);
        short direction = 0, kind = 0;
        double min = 1, max = 1;
        amount->GetMontant(&direction, &kind, &min, &max);
        EXPECT_EQ(direction, row.direction);
        EXPECT_EQ(kind, row.kind);
        EXPECT_DOUBLE_EQ(min, row.min);
        EXPECT_DOUBLE_EQ(max, row.max);
    }
    unsigned char heading[256];
    amount->GetRubriqueStr(heading);
    EXPECT_EQ(Text(heading), "Montant");
    editor->RowOf<VUVSelMaskDepRecTvaItem>(15)->GetRubriqueStr(heading);
    EXPECT_EQ(Text(heading), "Montant TVA");
}

TEST_F(SelectionDialog, SummariesOfStatesListsAndLabels) {
    auto editor = Open();
    auto* status = editor->RowOf<VUVSelMaskStatusOpItem>(11);
    auto* months = editor->RowOf<VUVSelMaskMonthItem>(10);
    auto* categories = editor->RowOf<VUVSelMaskResItem>(6);
    auto* label = editor->RowOf<VUVSelMaskLibelleItem>(0);
    ASSERT_TRUE(status && months && categories && label);
    const auto summary = [](VUVSelectionMaskItem* row, short width = 32000) {
        unsigned char text[256];
        row->GetSelectionStr(text, width);
        return Text(text);
    };
    status->SetState(true, true, true);
    EXPECT_EQ(summary(status), "");
    status->SetState(false, false, false);
    EXPECT_EQ(summary(status), "-");
    status->SetState(true, false, true);
    EXPECT_EQ(summary(status), "Prévue, Pointée");

    bool chosen[12] = {};
    chosen[2] = chosen[3] = true;
    months->SetMonths(chosen);
    EXPECT_EQ(summary(months), "Mars,Avril");
    months->Clear();
    EXPECT_EQ(summary(months), "");

    // Id 0 is the set's none, an id without a record "?"; too wide, every name is cut.
    CPStackHandle ids(Ids({alimentation, loyer, 77}));
    categories->SetSelection(ids);
    EXPECT_EQ(summary(categories), "Alimentation,Loyer,?");
    const std::string cut = summary(categories, 60);
    EXPECT_NE(cut.find(','), std::string::npos) << cut;
    EXPECT_LT(cut.size(), std::string("Alimentation,Loyer,?").size());
    EXPECT_EQ(cut.find("Alimentation"), std::string::npos) << cut;

    label->SetLibelle(4, kCPSelectionListAny, (unsigned char*)"\011loyer\xC2" "edf");
    EXPECT_EQ(summary(label), "loyer|edf");
    label->SetLibelle(4, kCPSelectionListAll, (unsigned char*)"\011loyer\xC2" "edf");
    EXPECT_EQ(summary(label), "loyer&edf");
    unsigned char stored[256];
    short kind = 4;
    uint8_t op = 1;
    CPVariablesProvider none(nullptr, int16_t(0));
    label->GetLibelle(&kind, &op, stored, none);
    EXPECT_EQ(std::string((char*)stored + 1, stored[0]), "loyer\xC2" "edf");
    EXPECT_EQ(op, kCPSelectionListAll);
}

// The record chooser lists none first, then the records: choosing them all is no condition.
TEST_F(SelectionDialog, ChoosingEveryRecordAndNoneLeavesNoCondition) {
    auto editor = Open();
    auto* categories = editor->RowOf<VUVSelMaskResItem>(6);
    ASSERT_NE(categories, nullptr);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.chooseAnswers = {std::vector<int16_t>{2}, std::vector<int16_t>{0, 1, 2}, std::nullopt};
    ASSERT_TRUE(categories->ChooseItems(0, 0));
    EXPECT_EQ(categories->GetIds(), std::vector<short>{loyer});
    ASSERT_TRUE(categories->ChooseItems(0, 0));
    EXPECT_TRUE(categories->GetIds().empty());
    // Cancelled: the row keeps what it had.
    CPStackHandle ids(Ids({alimentation}));
    categories->SetSelection(ids);
    EXPECT_FALSE(categories->ChooseItems(0, 0));
    EXPECT_EQ(categories->GetIds(), std::vector<short>{alimentation});
}

TEST_F(SelectionDialog, SavingUnderATakenNameReplacesOrAddsAnother) {
    auto editor = Open();
    VUVSelectionMask mask = Rich();
    editor->SetSelectionMask(mask, false);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    CPResourceSet& saved = *compte.GetSelections();
    unsigned char name[256] = {0};

    ui.textAnswers = {std::string("Loyers")};
    ASSERT_TRUE(editor->SaveSelection(name));
    EXPECT_EQ(Text(name), "Loyers");
    ASSERT_EQ(saved.GetResourcesCount(), 1);
    // Taken, the replacement declined: a second selection under a name of its own.
    ui.textAnswers = {std::string("Loyers")};
    ui.yesNoAnswers = {false};
    ASSERT_TRUE(editor->SaveSelection(name));
    EXPECT_EQ(Text(name), "Loyers 1");
    EXPECT_EQ(saved.GetResourcesCount(), 2);
    // Taken, the replacement confirmed: the same count, the record replaced.
    VUVSelectionMask other;
    SetText(other.libl, "edf");
    editor->SetSelectionMask(other, false);
    ui.textAnswers = {std::string("Loyers")};
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(editor->SaveSelection(name));
    EXPECT_EQ(saved.GetResourcesCount(), 2);
    VUVSelectionMask read;
    ASSERT_TRUE(dynamic_cast<CPResourceSet_T<VUVSelectionMask>&>(saved).ReadResource(
        (const unsigned char*)"\006Loyers", nullptr, &read));
    EXPECT_EQ(List(read), List(other));
    // Cancelled or empty: nothing saved.
    ui.textAnswers = {std::nullopt, std::string("")};
    EXPECT_FALSE(editor->SaveSelection(name));
    EXPECT_FALSE(editor->SaveSelection(name));
    EXPECT_EQ(saved.GetResourcesCount(), 2);
}

TEST_F(SelectionDialog, BrowsingSavedSelectionsKeepsTheSearchBeingComposed) {
    auto editor = Open();
    VUVSelectionMask savedMask = Rich();
    const short id = compte.GetSelections()->GetUniqueID();
    unsigned char savedName[256];
    SetText(savedName, "Loyers");
    dynamic_cast<CPResourceSet_T<VUVSelectionMask>&>(*compte.GetSelections())
        .AddResource(id, savedName, savedMask, nullptr);
    VUVSelectionMask composed;
    SetText(composed.libl, "edf");
    composed.SetList(&VUVSelectionMask::cate, Ids({alimentation}));
    editor->SetSelectionMask(composed, false);

    editor->GetPopUp().SetValue(id);
    editor->PopUpChanged();
    VUVSelectionMask shown;
    editor->GetSelectionMask(&shown);
    EXPECT_EQ(List(shown), List(savedMask));
    EXPECT_EQ(Text(editor->GetName()), "Loyers");
    EXPECT_TRUE(editor->HasCustomSelection());

    // A second saved selection looked at keeps the composed search, which entry 2 brings back.
    editor->GetPopUp().SetValue(id);
    editor->PopUpChanged();
    editor->SetPopUpEntry(kSelMaskEntryCustom);
    editor->PopUpChanged();
    editor->GetSelectionMask(&shown);
    EXPECT_EQ(List(shown), List(composed));
    EXPECT_FALSE(editor->HasCustomSelection());

    // The first entry keeps the rows as the custom record and empties them.
    editor->SetPopUpEntry(kSelMaskEntryEmpty);
    editor->PopUpChanged();
    editor->GetSelectionMask(&shown);
    EXPECT_EQ(List(shown), List(VUVSelectionMask()));
    editor->SetPopUpEntry(kSelMaskEntryCustom);
    editor->PopUpChanged();
    editor->GetSelectionMask(&shown);
    EXPECT_EQ(List(shown), List(composed));
}

TEST_F(SelectionDialog, WithoutADocumentNothingIsEdited) {
    VUVSelectionMask mask;
    EXPECT_FALSE(VUVEditSelection(nullptr, nullptr, mask, false, true, true, false));
    EXPECT_FALSE(VUVCompteSelectionDialog(nullptr, nullptr, &mask, false, true, true, false));
}

} // namespace
