// Invoice searches: the form's structure turned into stored criteria and back, kept
// in the group file, and applied to invoice headers.
#include "app/VUV3UserPreferences.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVFactureSelection.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVSelectionCriteria.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const CPDataEncoding kFileEncoding = CPMacPowerPCEncoding();

FactureHeader Header(EtatFacture etat, double ttc, CPResID client = 0, int16_t relances = 0) {
    FactureHeader h;
    h.etat = etat;
    h.total_ttc = ttc;
    h.client = client;
    h.relances = relances;
    h.mois = 3;
    h.date = 3900000000u;
    CPStrCopy(Pascal("Travaux cuisine"), h.libelle);
    return h;
}

class FactureSelection : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestClock(3900000000u);
        PlatformSetUI(&ui);
        Open(true);
        UserTiers t;
        group->GetTiers()->AddResource(5, Pascal("Dupont"), &t, sizeof t, nullptr);
        group->GetTiers()->AddResource(6, Pascal("Martin"), &t, sizeof t, nullptr);
        headers = {Header(1, 100, 5), Header(2, 250, 0), Header(3, 400, 6), Header(3, 900, 5, 2)};
    }
    void TearDown() override {
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }
    void Open(bool create) {
        group.reset();
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(create, create, false, false);
    }
    // The totals of the headers the selection admits.
    std::vector<double> Selected(Handle selection, const CPDataEncoding& e = kFileEncoding) {
        std::vector<double> out;
        for (const FactureHeader& h : headers)
            if (FactureIsSelected(*group, h, selection, e)) out.push_back(double(h.total_ttc));
        return out;
    }
    Handle Convert(const VUVFacturesSelMask& mask, const CPDataEncoding& e = kFileEncoding) {
        Handle h = nullptr;
        EXPECT_TRUE(mask.ConvertMaskToSelection(&h, e, *group));
        return h;
    }
    int16_t Count(Handle h, const CPDataEncoding& e = kFileEncoding) {
        CPSelection header;
        uint32_t offset = 0;
        return GetSelection(h, e, &header, &offset) ? header.count : -1;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    std::vector<FactureHeader> headers;
};

TEST_F(FactureSelection, AFreshMaskHasNoCriteriaAndAdmitsEverything) {
    VUVFacturesSelMask mask;
    CPStackHandle h(Convert(mask));
    EXPECT_EQ(Count(h), 0);
    EXPECT_EQ(Selected(h), (std::vector<double>{100, 250, 400, 900}));
}

TEST_F(FactureSelection, StatesSelectAndReadBackTheSameFlags) {
    struct Case {
        bool etats[3];
        std::vector<double> selected;
    };
    const Case cases[] = {
        {{true, false, false}, {100}},
        {{true, true, false}, {100, 250}},
        {{false, false, true}, {400, 900}},
    };
    for (const Case& c : cases) {
        VUVFacturesSelMask mask;
        std::copy(c.etats, c.etats + 3, mask.etats);
        CPStackHandle h(Convert(mask));
        EXPECT_EQ(Selected(h), c.selected);
        VUVFacturesSelMask back;
        ASSERT_TRUE(back.ConvertSelectionToMask(h, kFileEncoding, *group));
        EXPECT_EQ(std::vector<bool>(back.etats, back.etats + 3), std::vector<bool>(c.etats, c.etats + 3));
    }
}

TEST_F(FactureSelection, ClientListsByNameAndTheEmptyNameForNoClient) {
    VUVFacturesSelMask mask;
    const short none = 0;
    mask.tiers = NewIdList(&none, 1);
    CPStackHandle noClient(Convert(mask));
    EXPECT_EQ(Selected(noClient), (std::vector<double>{250}));

    const short two[] = {5, 6};
    CPDisposeHandle(mask.tiers);
    mask.tiers = NewIdList(two, 2);
    CPStackHandle both(Convert(mask));
    EXPECT_EQ(Selected(both), (std::vector<double>{100, 400, 900}));
    // Read back through the names; the copy owns its own list.
    VUVFacturesSelMask back;
    ASSERT_TRUE(back.ConvertSelectionToMask(both, kFileEncoding, *group));
    VUVFacturesSelMask copy(back);
    ASSERT_NE(copy.tiers, back.tiers);
    ASSERT_EQ(GetIdListCount(copy.tiers), 2);
    EXPECT_EQ(GetIdListItem(copy.tiers, 1), 5);
    EXPECT_EQ(GetIdListItem(copy.tiers, 2), 6);
}

TEST_F(FactureSelection, ASavedSearchIsKeptInTheGroupFileAndFiltersAfterReopening) {
    VUVFacturesSelMask mask;
    mask.totalTTC = {kSelKindBetween, 200, 500};
    mask.relancesKind = kSelKindEqual;
    mask.relancesFrom = -1;
    CPStrCopy(Pascal("cuisine"), mask.libelle);
    mask.mois[0] = false;
    {
        CPStackHandle h(Convert(mask));
        CPResourceSet* saved = group->GetFacSelections();
        saved->AddResource(1, Pascal("Moyennes"), *h.Get(), uint32_t(CPGetHandleSize(h)), nullptr);
    }
    Open(false);
    Handle read = nullptr;
    ASSERT_TRUE(group->GetFacSelections()->ReadResource(1, read));
    CPStackHandle stored(read);
    VUVFacturesSelMask back;
    ASSERT_TRUE(back.ConvertSelectionToMask(stored, kFileEncoding, *group));
    EXPECT_EQ(back.totalTTC.kind, kSelKindBetween);
    EXPECT_EQ(back.totalTTC.min, 200);
    EXPECT_EQ(back.totalTTC.max, 500);
    EXPECT_EQ(back.relancesKind, kSelKindEqual);
    EXPECT_EQ(back.relancesFrom, -1);
    EXPECT_EQ(Text(back.libelle), "cuisine");
    EXPECT_FALSE(back.mois[0]);
    EXPECT_TRUE(back.mois[1]);
    // Relances -1 matches none; with that criterion gone, the amount range and the
    // months filter.
    EXPECT_TRUE(Selected(stored).empty());
    back.relancesKind = kSelKindNone;
    CPStackHandle again(Convert(back));
    EXPECT_EQ(Selected(again), (std::vector<double>{250, 400}));
    headers[1].mois = 1;
    EXPECT_EQ(Selected(again), (std::vector<double>{400}));
}

TEST_F(FactureSelection, AnUnknownCriterionIsSkippedOnReadingAndPassesEveryHeader) {
    VUVFacturesSelMask mask;
    mask.etats[0] = false;
    CPStackHandle h(Convert(mask));
    const uint8_t value = 1;
    CPStackHandle param(NewSelectionParam(kCPSelectionParamState, &value, 1, kFileEncoding));
    CPStackHandle criteria(NewSelectionCriteria(kCPSelectionAnd, 1500, false, kSelCompEqual, param, kFileEncoding));
    AddCriteriaToSelection(h, kFileEncoding, criteria);
    ASSERT_EQ(Count(h), 2);
    EXPECT_EQ(Selected(h), (std::vector<double>{250, 400, 900}));
    VUVFacturesSelMask back;
    ASSERT_TRUE(back.ConvertSelectionToMask(h, kFileEncoding, *group));
    CPStackHandle rebuilt(Convert(back));
    EXPECT_EQ(Count(rebuilt), 1);
}

TEST_F(FactureSelection, DatesAndNumbersInBothEncodings) {
    headers[2].date = 3900000000u + 86400u * 40;
    CPStrCopy(Pascal("F2026-0040"), headers[2].numero);
    for (const CPDataEncoding& e : {kFileEncoding, CPDataEncoding(CPWindowsEncoding())}) {
        VUVFacturesSelMask mask;
        Str255 today;
        MacDateToString(3900000000u + 86400u * 10, today);
        mask.dateFacture.kind = kSelKindFrom;
        CPStrCopy(today, mask.dateFacture.from);
        mask.noFacture.kind = kSelKindFrom;
        CPStrCopy(Pascal("f2026"), mask.noFacture.from);
        CPStackHandle h(Convert(mask, e));
        // Headers 1 and 2 are no invoices: their invoice date is the same 3900000000.
        EXPECT_EQ(Selected(h, e), (std::vector<double>{400}));
    }
}

TEST_F(FactureSelection, ADamagedSelectionSelectsNothingAndDoesNotConvert) {
    VUVFacturesSelMask mask;
    mask.etats[0] = false;
    CPStackHandle h(Convert(mask));
    CPSetHandleSize(h, CPGetHandleSize(h) - 1);
    EXPECT_TRUE(Selected(h).empty());
    VUVFacturesSelMask back;
    EXPECT_FALSE(back.ConvertSelectionToMask(h, kFileEncoding, *group));
}

// A search written byte by byte by an independent script (the fuzzer's seed).
TEST_F(FactureSelection, ASearchWrittenElsewhereReadsBackAndSelects) {
    std::ifstream in(std::string(KAMBRIO_SOURCE_DIR) + "/fuzz/corpus/facture_selection/montant_client",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1u);
    ASSERT_EQ(bytes[0], 1); // the big-endian encoding
    CPStackHandle h(CPNewHandle(bytes.data() + 1, bytes.size() - 1));
    VUVFacturesSelMask mask;
    ASSERT_TRUE(mask.ConvertSelectionToMask(h, kFileEncoding, *group));
    EXPECT_EQ(mask.totalTTC.kind, kSelKindBetween);
    EXPECT_EQ(mask.totalTTC.min, 100);
    EXPECT_EQ(mask.totalTTC.max, 500);
    ASSERT_EQ(GetIdListCount(mask.tiers), 2);
    EXPECT_EQ(GetIdListItem(mask.tiers, 1), 5);
    EXPECT_EQ(GetIdListItem(mask.tiers, 2), 0);
    // Dupont at 100, no client at 250; Martin's 400 and Dupont's 900 are out.
    EXPECT_EQ(Selected(h), (std::vector<double>{100, 250}));
}

} // namespace
