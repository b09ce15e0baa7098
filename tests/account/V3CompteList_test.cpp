// The version-3 account's operations list: laid out from the account, handed to the
// totals engine when it goes, and taken back from the saved totals at the next
// opening with its totals, VAT totals and count.
#include "account/VUV3Compte.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteTotaux.h"
#include "register/VUV3CompteList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;

Operation MakeOp(const char* label, double montant, double tva, OpStatus status) {
    Operation op;
    op.libelle[0] = uint8_t(std::strlen(label));
    std::memcpy(op.libelle + 1, label, op.libelle[0]);
    op.montant = montant;
    op.montantTva = tva;
    op.status = status;
    op.date = kNow - 86400;
    return op;
}

ListDataItem Line(ListDataType type, OpRefnum first, OpRefnum second = 0) {
    ListDataItem item;
    item.type = type;
    item.data.refs[0] = first;
    item.data.refs[1] = second;
    return item;
}

// (type, first number, second number) of every line.
using Lines = std::vector<std::tuple<int, uint32_t, uint32_t>>;
Lines Of(const CPArray& array) {
    Lines lines;
    for (uint32_t n = 1; n <= array.GetNumItems(); ++n) {
        ListDataItem item;
        array.GetArrayItem(n, &item);
        const uint32_t first = item.data.refs[0], second = item.data.refs[1];
        lines.emplace_back(item.type, first, second);
    }
    return lines;
}

// The messages a list sends: ('CMOD' or 'LIST', code).
struct Recorder : CPListener {
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        messages.emplace_back(broadcastClass, code);
        if (broadcastClass == kVUVCompteListMessage && code == kVUVCompteListTvaTotauxChanged)
            tva = *static_cast<TvaMontant*>(data);
    }
    bool Got(uint32_t broadcastClass, uint32_t code) const {
        for (auto& m : messages)
            if (m == std::make_pair(broadcastClass, code)) return true;
        return false;
    }
    std::vector<std::pair<uint32_t, uint32_t>> messages;
    TvaMontant tva;
};

struct V3CompteListTest : ::testing::Test {
    V3CompteListTest() : scoped(ui) {
        PlatformSetTestClock(kNow);
        spec = folder.Spec("Courant");
        auto compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(true, false, true);
        for (const Operation& op :
             {MakeOp("Salaire", 2500.0, 0, kOpPointe), MakeOp("Courses", -120.5, -20.0, kOpEngage),
              MakeOp("Loyer", -700.0, 0, kOpPrevu)}) {
            Operation copy = op;
            int32_t id = 0;
            compte->AddOperation(copy, &id, false);
        }
    }
    ~V3CompteListTest() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<VUV3Compte> Open() {
        auto compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(false, true, true);
        return compte;
    }
    static void ExpectTotals(VUVCompteList& list, const Recorder& recorder) {
        ExtMontantSet totaux;
        list.GetTotaux(&totaux);
        EXPECT_EQ(totaux.Pointe(), 2500.0);
        EXPECT_EQ(totaux.Engage(), -120.5);
        EXPECT_EQ(totaux.Prevu(), -700.0);
        TvaMontant tva;
        list.GetTvaTotaux(&tva);
        EXPECT_EQ(tva.ht, 2500.0 - 100.5 - 700.0);
        EXPECT_EQ(tva.tva, -20.0);
        EXPECT_EQ(recorder.tva.tva, -20.0);
        EXPECT_EQ(list.GetOperationsNbr(), 3u);
        EXPECT_TRUE(recorder.Got(kVUVCompteModuleMessage, kVUVCompteModulePreloaded));
    }

    TempFolder folder;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
};

TEST_F(V3CompteListTest, KeptLinesComeBackFromTheSavedTotalsWithTheirSums) {
    // All three dated yesterday: one group, under its header.
    const Lines laidOut = {{4, 1, 1}, {1, 1, 0}, {1, 3, 0}, {1, 5, 0}};
    // The lines the list had when the account closed, the second operation opened:
    // it comes back opened.
    const Lines shown = {{4, 1, 1}, {1, 1, 0}, {1, 3, 1}, {1, 5, 0}};
    {
        auto compte = Open();
        auto* list = new VUV3CompteList(*compte);
        EXPECT_EQ(compte->GetCompteList(), list);
        Recorder recorder;
        list->AddListener(&recorder, true);
        list->Preload();
        EXPECT_EQ(Of(list->GetLines()), laidOut) << "nothing kept yet: laid out from the account";
        ExpectTotals(*list, recorder);
        list->ExtendOperation(3, true);
        delete list; // hands its lines to the totals engine, saved when the account closes
        EXPECT_EQ(compte->GetCompteList(), nullptr);
    }
    auto compte = Open();
    VUV3CompteList list(*compte);
    Recorder recorder;
    list.AddListener(&recorder, true);
    list.Preload();
    EXPECT_EQ(Of(list.GetLines()), shown);
    ExpectTotals(list, recorder);
    CPArray_T<ListDataItem>* again = nullptr;
    EXPECT_FALSE(compte->GetTotaux()->GetPreloadListArray(&again)) << "the kept lines are taken once";
}

TEST_F(V3CompteListTest, OperationsAddedOrMovedWhileTheListIsClosedTakeTheirPlaceInTheKeptLines) {
    {
        auto compte = Open();
        VUV3CompteList list(*compte);
        list.Preload();
    } // the lines are kept with the totals when the account closes
    auto compte = Open();
    // Transfer events applied at opening, before any register shows the lines: one
    // operation added, dated before the others, and one moved to another period.
    int32_t id = 0;
    Operation added = MakeOp("Virement", 300.0, 0, kOpEngage);
    added.date = kNow - 3 * 86400;
    compte->AddOperation(added, &id, false);
    Operation moved;
    ASSERT_TRUE(compte->FindOperation(5, &moved, &id));
    moved.date = kNow - 400 * 86400;
    compte->ModifyOperation(id, moved);
    VUV3CompteList list(*compte);
    list.Preload();
    VUV3CompteList fresh(*compte); // nothing kept any more: laid out from the account
    fresh.Preload();
    EXPECT_EQ(Of(list.GetLines()), Of(fresh.GetLines()));
    EXPECT_EQ(Of(list.GetLines()).size(), 6u) << "two groups, four operations";
    EXPECT_EQ(list.GetOperationsNbr(), 4u);
    EXPECT_TRUE(list.IsShowAll());
}

TEST_F(V3CompteListTest, LinesFollowTheAccountAndKeptLinesOfGoneOperationsAreDropped) {
    auto compte = Open();
    {
        VUV3CompteList list(*compte);
        list.ICompteModule();
        list.Preload();
        int32_t id = 0;
        Operation op = MakeOp("Essence", -60.0, -10.0, kOpEngage);
        compte->AddOperation(op, &id, false);
        EXPECT_EQ(Of(list.GetLines()).back(), std::make_tuple(1, 7u, 0u));
        compte->DeleteOperation(id);
        EXPECT_EQ(Of(list.GetLines()).size(), 4u);
        TvaMontant tva;
        list.GetTvaTotaux(&tva);
        EXPECT_EQ(tva.tva, -20.0);
    }
    // Kept lines naming an operation the account no longer has (number 99).
    CPArray_T<ListDataItem> stale;
    for (const ListDataItem& item : {Line(1, 5), Line(1, 99)})
        stale.AddItem(item);
    compte->GetTotaux()->SetPreloadListArray(stale);
    VUV3CompteList list(*compte);
    Recorder recorder;
    list.AddListener(&recorder, true);
    list.Preload();
    EXPECT_EQ(Of(list.GetLines()), (Lines{{4, 5, 1}, {1, 5, 0}})) << "what can be kept is kept";
    ExtMontantSet totaux;
    list.GetTotaux(&totaux);
    EXPECT_EQ(totaux.Prevu(), -700.0);
    EXPECT_EQ(totaux.Pointe(), 0.0);
    EXPECT_EQ(list.GetOperationsNbr(), 1u);
    EXPECT_FALSE(list.IsShowAll());
}

} // namespace
