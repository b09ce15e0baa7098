#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/testkit/PlatformScript.h"
#include "records/Operation.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

class PlacementsSet : public CPResourceSet_T<PlacementEmprunt> {
public:
    explicit PlacementsSet(CPResourceStorage& storage) : CPResourceSet_T(storage, CPFourCC("PLEM")) {}
    using CPResourceSet_T::DecodeResource;
    using CPResourceSet_T::EncodeResource;
    void EncodeResource(short, PlacementEmprunt* record, const CPDataEncoding& encoding) override {
        record->Encode(encoding);
    }
    void DecodeResource(short, PlacementEmprunt* record, const CPDataEncoding& encoding) override {
        record->Decode(encoding);
    }
};

// The sets of one big-endian account file, wired as the account wires them.
struct Schedules : ::testing::Test {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    CPResourceSet indexes{store, CPFourCC("HIER"), kCPVariableResourceSize};
    FakeCompteServices compte;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
    struct Wired {
        Wired(FakeCompteServices& compte, CPResourceSet& indexes) { compte.indexes = &indexes; }
    } wired{compte, indexes};
    VUVCompteAutosSsOpsSet autoLists{compte, store};
    VUVComptePredSsOpsSet predLists{compte, store};
    VUVCompteOpAutosSet autos{compte, store, autoLists};
    VUVCompteOpPredsSet preds{compte, store, predLists};
    VUVCompteSsOpPredsSet splits{compte, store};
    VUVCompteSimulationsSet simulations{compte, store};
    FailingResourceStorage placementsStore{store};  // the calculations' writes can fail
    PlacementsSet placements{placementsStore};

    Schedules() {
        compte.autoLists = &autoLists;
        compte.predLists = &predLists;
        compte.placements = &placements;
        for (short id : {5, 7, 9})
            splits.AddResource(id, Pascal("Ligne"), SousOpPredefinie(), nullptr);
    }

    // Runs what opens a schedule's dialog with the script as the user's input.
    void RunDialog(const char* script, const std::function<void()>& program) {
        PlatformHeadlessBackend backend;
        PlatformScriptRunner runner(backend, PlatformScriptOptions());
        std::string error;
        ASSERT_TRUE(runner.Load(script, error)) << error;
        EXPECT_TRUE(runner.Run(program)) << (runner.Failures().empty() ? "" : runner.Failures().front());
    }

    static VUVSsOpsIDArray List(std::vector<int16_t> ids) {
        VUVSsOpsIDArray list;
        for (int16_t id : ids)
            list.AddItem(id);
        return list;
    }
    static std::vector<int16_t> Ids(CPArray& list) {
        std::vector<int16_t> ids(list.GetNumItems());
        for (uint32_t n = 1; n <= list.GetNumItems(); ++n)
            list.GetArrayItem(n, &ids[n - 1]);
        return ids;
    }
    std::vector<int16_t> AutoList(short id) {
        VUVSsOpsIDArray list;
        EXPECT_TRUE(compte.GetOpAutoSousOpsArray(id, list));
        return Ids(list);
    }
    std::vector<int16_t> PredList(short id) {
        VUVSsOpsIDArray list;
        EXPECT_TRUE(compte.GetOpPredSousOpsArray(id, list));
        return Ids(list);
    }
    static std::string Name(CPResourceSet& set, short id) {
        Str255 name = {};
        return Text(set.GetResourceName(id, name));
    }
    // A schedule with the split lines 5 and 7 and a calculation of 25 000 at 4 %.
    short AddSchedule(const char* name) {
        const short id = autos.GetUniqueID();
        PlacementEmprunt placement;
        placement.montant = 25000;
        placement.taux = 4;
        const short placementId = placements.GetUniqueID();
        placements.AddResource(placementId, Pascal(name), placement, nullptr);
        OperationAuto record;
        record.placementEmpruntID = placementId;
        autos.AddResource(id, Pascal(name), record, nullptr);
        compte.SetOpAutoSousOpsArray(id, Pascal(name), List({5, 7}));
        return id;
    }
};

TEST_F(Schedules, ListsAreTakenFromTheOperationsOwnIdAndStoredBigEndian) {
    OperationAuto record(99); // stored with another list id
    autos.AddResource(12, Pascal("Loyer"), record, nullptr);
    compte.SetOpAutoSousOpsArray(12, Pascal("Loyer"), List({5, 9}));
    OperationAuto read;
    autos.GetResource(12, &read);
    EXPECT_EQ(+read.sousOpsID, 12);
    EXPECT_EQ(store.Bytes(CPFourCC("AUSO"), 12), std::string("\0\2\0\5\0\x09", 6));

    short copy = 0;
    Pascal name("Loyer");
    ASSERT_TRUE(autos.DuplicateResource(12, name, false, &copy, nullptr));
    EXPECT_EQ(AutoList(copy), (std::vector<int16_t>{5, 9}));

    // A new schedule confirmed in its dialog gets its (empty) list under its own id;
    // its empty next date is refused once, then proposed as today.
    short id = 0;
    Pascal fresh("Nouvelle");
    bool added = false;
    RunDialog(R"(
window "Opération automatique"
type "Assurance"
answer alert button=1
key Return
key Return
)",
              [&] { added = autos.AddNewResource(&id, fresh, nullptr); });
    ASSERT_TRUE(added);
    autos.GetResource(id, &read);
    EXPECT_EQ(+read.sousOpsID, id);
    EXPECT_TRUE(AutoList(id).empty());
    EXPECT_EQ(Name(autoLists, id), "Assurance");
}

TEST_F(Schedules, RenameReachesTheListAndTheCalculation) {
    const short id = AddSchedule("Prêt");
    OperationAuto record;
    autos.GetResource(id, &record);
    autos.SetResourceName(id, Pascal("Prêt maison"));
    EXPECT_EQ(Name(autos, id), "Prêt maison");
    EXPECT_EQ(Name(autoLists, id), "Prêt maison");
    EXPECT_EQ(Name(placements, record.placementEmpruntID), "Prêt maison");

    preds.AddResource(3, Pascal("Courses"), OpPredefinie(), nullptr);
    compte.SetOpPredSousOpsArray(3, Pascal("Courses"), List({7}));
    preds.SetResourceName(3, Pascal("Marché"));
    EXPECT_EQ(Name(predLists, 3), "Marché");
    EXPECT_EQ(PredList(3), std::vector<int16_t>{7});
}

TEST_F(Schedules, RemovingAScheduleTakesItsRecordsAndFreesItsOperations) {
    const short id = AddSchedule("Salaire");
    OperationAuto record;
    autos.GetResource(id, &record);
    compte.operations.resize(5);
    for (int n : {0, 2, 4})
        compte.operations[n].automatique = id;
    compte.operations[1].automatique = short(id + 1);

    autos.RemoveResource(id);
    EXPECT_FALSE(autos.ResourceExists(id));
    EXPECT_FALSE(autoLists.ResourceExists(id));
    EXPECT_FALSE(placements.ResourceExists(record.placementEmpruntID));
    EXPECT_EQ(splits.GetResourcesCount(), 3); // split templates are shared
    EXPECT_EQ(compte.operations.size(), 5u);
    for (int n : {0, 2, 3, 4})
        EXPECT_EQ(+compte.operations[n].automatique, 0);
    EXPECT_EQ(+compte.operations[1].automatique, id + 1);
    EXPECT_EQ(compte.modifyCalls, 3);

    // A predefined operation takes its list only.
    preds.AddResource(3, Pascal("Courses"), OpPredefinie(), nullptr);
    compte.SetOpPredSousOpsArray(3, Pascal("Courses"), List({7}));
    preds.RemoveResource(3);
    EXPECT_FALSE(predLists.ResourceExists(3));
    EXPECT_EQ(compte.modifyCalls, 3);
}

TEST_F(Schedules, DuplicatesGetTheirOwnListAndCalculation) {
    const short id = AddSchedule("Prêt");
    OperationAuto source;
    autos.GetResource(id, &source);
    const int placementCount = placements.GetResourcesCount();

    // Cancelled in the dialog: nothing is written.
    Pascal name("Prêt");
    short copy = 0;
    bool duplicated = true;
    RunDialog("window \"Opération automatique\"\nkey Escape\n",
              [&] { duplicated = autos.DuplicateResource(id, name, true, &copy, nullptr); });
    EXPECT_FALSE(duplicated);
    EXPECT_EQ(autos.GetResourcesCount(), 1);
    EXPECT_EQ(autoLists.GetResourcesCount(), 1);
    EXPECT_EQ(placements.GetResourcesCount(), placementCount);

    ASSERT_TRUE(autos.DuplicateResource(id, name, false, &copy, nullptr));
    OperationAuto duplicate;
    autos.GetResource(copy, &duplicate);
    EXPECT_EQ(Name(autos, copy), "Prêt 1");
    EXPECT_EQ(AutoList(copy), (std::vector<int16_t>{5, 7}));
    EXPECT_EQ(AutoList(id), (std::vector<int16_t>{5, 7}));
    ASSERT_NE(duplicate.placementEmpruntID, source.placementEmpruntID);
    PlacementEmprunt copied, original;
    placements.GetResource(duplicate.placementEmpruntID, &copied);
    placements.GetResource(source.placementEmpruntID, &original);
    EXPECT_DOUBLE_EQ(+copied.montant, 25000);
    EXPECT_DOUBLE_EQ(+copied.taux, 4);
    EXPECT_DOUBLE_EQ(+original.montant, 25000);
    EXPECT_EQ(splits.GetResourcesCount(), 3);

    // The typed copy (records copied into the set) relinks the same way.
    OperationAuto record = source;
    Pascal copyName("Prêt copié");
    autos.DuplicateResource(id, short(500), copyName, &record, nullptr);
    OperationAuto stored;
    autos.GetResource(500, &stored);
    EXPECT_EQ(AutoList(500), (std::vector<int16_t>{5, 7}));
    EXPECT_NE(stored.placementEmpruntID, 0);
    EXPECT_NE(stored.placementEmpruntID, source.placementEmpruntID);
    EXPECT_EQ(placements.GetResourcesCount(), placementCount + 2);

    // A predefined operation: its own list with the same split-template ids.
    preds.AddResource(3, Pascal("Courses"), OpPredefinie(), nullptr);
    compte.SetOpPredSousOpsArray(3, Pascal("Courses"), List({9, 5}));
    Pascal predName("Courses");
    ASSERT_TRUE(preds.DuplicateResource(3, predName, false, &copy, nullptr));
    EXPECT_EQ(PredList(copy), (std::vector<int16_t>{9, 5}));
    EXPECT_NE(copy, 3);
    EXPECT_EQ(splits.GetResourcesCount(), 3);
}

TEST_F(Schedules, ADuplicateOfAScheduleWhoseCalculationIsGoneSharesNoId) {
    OperationAuto record;
    record.placementEmpruntID = 77; // names no calculation
    autos.AddResource(4, Pascal("Epargne"), record, nullptr);
    Pascal name("Epargne");
    short copy = 0;
    ASSERT_TRUE(autos.DuplicateResource(4, name, false, &copy, nullptr));
    OperationAuto duplicate;
    autos.GetResource(copy, &duplicate);
    EXPECT_EQ(+duplicate.placementEmpruntID, 0);

    // A calculation later written under the source's id stays the source's alone.
    placements.AddResource(77, Pascal("Epargne"), PlacementEmprunt(), nullptr);
    autos.RemoveResource(copy);
    EXPECT_TRUE(placements.ResourceExists(77));
    autos.GetResource(4, &record);
    EXPECT_EQ(+record.placementEmpruntID, 77);
}

// A calculation the account does not keep (a full disk): the person is told, and the
// edit or copy writes nothing (no list, no copy); an edited one is offered again.
TEST_F(Schedules, ACalculationNotKeptIsReportedAndNothingOfTheScheduleIsWritten) {
    const short id = AddSchedule("Prêt");
    OperationAuto source;
    autos.GetResource(id, &source);
    const short placementsBefore = placements.GetResourcesCount();
    const std::string listBefore = store.Bytes(CPFourCC("AUSO"), id);
    const char* const offeredAgain = R"(
window "Opération automatique"
answer alert button=1
key Return
answer alert button=1
key Return
expect alert contains "n’a pas pu être enregistré dans le compte"
window "Opération automatique"
key Escape
)";
    const struct {
        const char* name;
        const char* script;  // nullptr: no dialog
        std::function<bool()> run;
    } cases[] = {
        {"edit", offeredAgain,
         [&] {
             OperationAuto record = source;
             Pascal name("Prêt");
             return autos.EditResource(name, &record);
         }},
        {"copy", nullptr,
         [&] {
             Pascal name("Prêt");
             short copy = 0;
             return autos.DuplicateResource(id, name, false, &copy, nullptr);
         }},
        {"copy edited first", offeredAgain,
         [&] {
             Pascal name("Prêt");
             short copy = 0;
             return autos.DuplicateResource(id, name, true, &copy, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.requests.clear();
        placementsStore.failWrites = true;
        bool done = true;
        if (c.script)
            RunDialog(c.script, [&] { done = c.run(); });
        else
            done = c.run();
        placementsStore.failWrites = false;
        EXPECT_FALSE(done);
        if (!c.script) {
            ASSERT_EQ(ui.requests.size(), 1u);
            EXPECT_EQ(ui.requests[0].message.listId, 351);
            EXPECT_EQ(ui.requests[0].message.index, 88);
        }
        EXPECT_EQ(autos.GetResourcesCount(), 1);
        EXPECT_EQ(autoLists.GetResourcesCount(), 1);
        EXPECT_EQ(store.Bytes(CPFourCC("AUSO"), id), listBefore);
        EXPECT_EQ(placements.GetResourcesCount(), placementsBefore);
    }
}

TEST_F(Schedules, SimulationItemTakesItsCalculationWithIt) {
    placements.AddResource(40, Pascal("Calcul"), PlacementEmprunt(), nullptr);
    Simulation with, without;
    with.placementEmpruntID = 40;
    simulations.AddResource(1, Pascal("Avec"), with, nullptr);
    simulations.AddResource(2, Pascal("Sans"), without, nullptr);
    placements.AddResource(41, Pascal("Autre"), PlacementEmprunt(), nullptr);

    simulations.RemoveResource(2);
    EXPECT_EQ(placements.GetResourcesCount(), 2);
    simulations.RemoveResource(1);
    EXPECT_FALSE(placements.ResourceExists(40));
    EXPECT_TRUE(placements.ResourceExists(41));
    EXPECT_EQ(simulations.GetResourcesCount(), 0);
}

// Over the account document: the lists live in its own sets, and removing a schedule
// frees the account's operations through the account (one 'CPTE' 6 each).
TEST(SchedulesOverTheAccount, ListsAndRemovalGoThroughTheAccountsSets) {
    FakeContainer container;
    MemoryCompte compte("Courant", "/comptes", CPMacPowerPCEncoding());
    compte.Open();
    VUVCompteOpAutosSet& autos = *compte.GetOpAutomatiques();
    const short id = autos.GetUniqueID();
    autos.AddResource(id, Pascal("Salaire"), OperationAuto(), nullptr);
    VUVSsOpsIDArray list;
    list.AddItem(int16_t(5));
    list.AddItem(int16_t(9));
    compte.SetOpAutoSousOpsArray(id, Pascal("Salaire"), list);
    EXPECT_EQ(compte.Store().Bytes(CPFourCC("AUSO"), id), std::string("\0\2\0\5\0\x09", 6));
    VUVSsOpsIDArray read;
    ASSERT_TRUE(compte.GetOpAutoSousOpsArray(id, read));
    EXPECT_EQ(read.GetNumItems(), 2u);
    EXPECT_FALSE(compte.GetOpAutoSousOpsArray(0, read));
    EXPECT_EQ(read.GetNumItems(), 0u);

    std::vector<int32_t> ids;
    for (short automatique : {id, short(id + 1), id}) {
        Operation op;
        op.automatique = automatique;
        op.montant = 10;
        int32_t opId = 0;
        compte.AddOperation(op, &opId, false);
        ids.push_back(opId);
    }
    CompteRecorder heard(compte);
    autos.RemoveResource(id);
    EXPECT_FALSE(compte.GetOpAutoSousOps()->ResourceExists(id));
    EXPECT_EQ(heard.Codes(), (std::vector<uint32_t>{kVUVCompteOperationModified, kVUVCompteOperationModified}));
    Operation op;
    compte.GetOperation(ids[0], &op);
    EXPECT_EQ(+op.automatique, 0);
    compte.GetOperation(ids[1], &op);
    EXPECT_EQ(+op.automatique, id + 1);
    MontantSet sums;
    compte.GetSumsValues(&sums);
    EXPECT_DOUBLE_EQ(+sums.engage, 30);
}

} // namespace
