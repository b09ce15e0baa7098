#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "records/VUVCompteTotaux.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

Operation MakeOp(const char* label, double montant, OpStatus status, uint32_t date, uint32_t datePointe = 0) {
    Operation op;
    op.libelle[0] = uint8_t(std::strlen(label));
    std::memcpy(op.libelle + 1, label, op.libelle[0]);
    op.montant = montant;
    op.status = status;
    op.date = date;
    op.datePointe = datePointe;
    return op;
}

// Packed record fields are read by value: references to them may be misaligned.
template <class T> T Val(T v) {
    return v;
}

struct CompteTest : ::testing::Test {
    CompteTest() { compte.Open(); }

    int32_t Add(Operation op, bool keep = false) {
        int32_t id = 0;
        compte.AddOperation(op, &id, keep);
        return id;
    }
    int32_t AddLine(int32_t opId, double montant, double tva = 0) {
        Operation op;
        compte.GetOperation(opId, &op);
        SousOperation line(op);
        line.montant = montant;
        line.montantTva = tva;
        int32_t id = 0;
        compte.AddSousOperation(opId, line, &id);
        return id;
    }
    MontantSet Sums() {
        MontantSet s;
        compte.GetSumsValues(&s);
        return s;
    }

    FakeContainer container;
    MemoryCompte compte;
    CompteRecorder recorder{compte};
};

// ---- sums by status and the edition and reconciliation totals

TEST_F(CompteTest, AddingAReconciledExpenseMovesEverySumAndBroadcastsOnce) {
    const int32_t id = Add(MakeOp("Loyer", -50, kOpPointe, Day(2, 3)));
    EXPECT_DOUBLE_EQ(Sums().pointe, -50);
    ExtMontant edition, pointage;
    compte.GetEditionTotal(&edition);
    compte.GetPointageTotal(&pointage);
    EXPECT_DOUBLE_EQ(edition.depense, 50);
    EXPECT_DOUBLE_EQ(edition.recette, 0);
    EXPECT_DOUBLE_EQ(pointage.depense, 50);
    ASSERT_EQ(recorder.Codes(), std::vector<uint32_t>{kVUVCompteOperationAdded});
    EXPECT_EQ(recorder.heard[0].id, id);
    EXPECT_EQ(Text(recorder.heard[0].op.libelle), "Loyer");
    EXPECT_EQ(compte.GetNbOfOperations(), 1);
}

TEST_F(CompteTest, ModifyingMovesTheSumsBetweenStatuses) {
    const int32_t id = Add(MakeOp("Salaire", 100, kOpEngage, Day(2, 3)));
    compte.ClearEditionTotal();
    Operation op;
    compte.GetOperation(id, &op);
    op.status = kOpPointe;
    compte.ModifyOperation(id, op);
    EXPECT_DOUBLE_EQ(Sums().engage, 0);
    EXPECT_DOUBLE_EQ(Sums().pointe, 100);
    ExtMontant edition, pointage;
    compte.GetEditionTotal(&edition);
    compte.GetPointageTotal(&pointage);
    EXPECT_DOUBLE_EQ(edition.recette, 0); // +100 then -100
    EXPECT_DOUBLE_EQ(pointage.recette, 100);
    const auto& heard = recorder.heard.back();
    EXPECT_EQ(heard.code, kVUVCompteOperationModified);
    EXPECT_EQ(Val(heard.oldOp.status), kOpEngage);
    EXPECT_EQ(Val(heard.op.status), kOpPointe);
}

TEST_F(CompteTest, AnOldImageMarkedDeletedIsNotTakenOutOfTheSums) {
    const int32_t id = Add(MakeOp("Achat", -30, kOpEngage, Day(2, 3)));
    Operation oldOp, newOp;
    compte.GetOperation(id, &oldOp);
    oldOp.header.deleted = 1;
    newOp = oldOp;
    newOp.header.deleted = 0;
    compte.VUVCompte::ModifyOperation(id, oldOp, newOp);
    EXPECT_DOUBLE_EQ(Sums().engage, -60);
}

TEST_F(CompteTest, DeletingTakesTheAmountOutAndKeepsTheBlock) {
    const int32_t id = Add(MakeOp("Achat", -30, kOpPrevu, Day(2, 3)));
    Add(MakeOp("Vente", 80, kOpPrevu, Day(3, 3)));
    compte.DeleteOperation(id);
    EXPECT_DOUBLE_EQ(Sums().prevu, 80);
    EXPECT_EQ(compte.GetNbOfOperations(), 1);
    Operation op;
    compte.GetOperation(id, &op);
    EXPECT_TRUE(Val(op.header.deleted));
    compte.DeleteOperation(id); // already deleted: nothing
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{5, 5, 7}));
    int32_t nth = 0;
    ASSERT_TRUE(compte.GetNthOperation(1, &op, &nth));
    EXPECT_EQ(Text(op.libelle), "Vente");
    EXPECT_FALSE(compte.GetNthOperation(2, &op, &nth));
}

TEST_F(CompteTest, TotalsAndBalancesAddCarriedForwardSumsAndGains) {
    Add(MakeOp("a", 10, kOpPrevu, Day(1, 3)));
    Add(MakeOp("b", 20, kOpEngage, Day(1, 3)));
    Add(MakeOp("c", 40, kOpPointe, Day(1, 3)));
    compte.SetReportValues(MontantSet(1, 2, 4));
    compte.SetPlusValues(MontantSet(100, 0, 0));
    MontantSet totals, soldes;
    compte.GetTotauxValues(&totals);
    compte.GetSoldesValues(&soldes);
    EXPECT_DOUBLE_EQ(totals.prevu, 111);
    EXPECT_DOUBLE_EQ(totals.engage, 22);
    EXPECT_DOUBLE_EQ(totals.pointe, 44);
    EXPECT_DOUBLE_EQ(soldes.pointe, 44);
    EXPECT_DOUBLE_EQ(soldes.engage, 66);
    EXPECT_DOUBLE_EQ(soldes.prevu, 177);
    auto codes = recorder.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kVUVCompteReportChanged), 1);
}

TEST_F(CompteTest, CarriedForwardChangeTellsOldAndNewValues) {
    compte.SetReportValues(MontantSet(1, 2, 3));
    struct Catch : CPListener {
        MontantSet oldValues, newValues;
        void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void* data) override {
            if (c != kVUVCompteMessage || code != kVUVCompteReportChanged) return;
            auto* m = static_cast<VUVCompteMontantSetMessage*>(data);
            oldValues = m->oldValues;
            newValues = *m->newValues;
        }
    } catcher;
    compte.AddListener(&catcher, true);
    compte.SetReportValues(MontantSet(5, 6, 7));
    EXPECT_DOUBLE_EQ(catcher.oldValues.pointe, 3);
    EXPECT_DOUBLE_EQ(catcher.newValues.pointe, 7);
    MontantSet stored;
    compte.GetReportValues(&stored);
    EXPECT_DOUBLE_EQ(Val(stored.prevu), 5);
}

// ---- lock date, compared on value dates

struct LockCase {
    const char* what;
    uint32_t date, datePointe;
    bool allowed;
};

TEST_F(CompteTest, LockDateAddAndDeleteCompareDateAndValueDate) {
    const LockCase cases[] = {
        {"on the lock date", Day(31, 3), Day(31, 3), false},
        {"after, value date after", Day(1, 4), Day(1, 4), true},
        {"after, no value date", Day(1, 4), 0, true},
        {"before, no value date", Day(15, 3), 0, false},
        {"after, value date in the locked period", Day(1, 4), Day(30, 3), false},
        {"before, value date after", Day(30, 3), Day(2, 4), false},
    };
    compte.SetLockDate(Day(31, 3));
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Operation op = MakeOp("Facture", -20, kOpEngage, c.date, c.datePointe);
        EXPECT_EQ(compte.CanAddOperation(op), c.allowed);
        EXPECT_EQ(compte.CanDeleteOperation(op), c.allowed);
    }
}

TEST_F(CompteTest, ARefusedAddThrowsTheLabelledTextAndChangesNothing) {
    compte.SetLockDate(Day(31, 3));
    recorder.heard.clear();
    try {
        Add(MakeOp("Loyer de mars", -500, kOpEngage, Day(31, 3)));
        FAIL() << "not refused";
    } catch (const CPException& e) {
        CPString expected{kVUVCompteAlertStrings, kVUVLockedAddIndex};
        CPStrInsertVar(expected, 1,
                       reinterpret_cast<const unsigned char*>("\x0d"
                                                              "Loyer de mars"));
        EXPECT_EQ(Text(e.GetErrorStr()), Text(expected));
        EXPECT_NE(Text(e.GetErrorStr()).find("Loyer de mars"), std::string::npos);
    }
    EXPECT_EQ(compte.GetNbOfOperations(), 0);
    EXPECT_DOUBLE_EQ(Sums().engage, 0);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(CompteTest, OperationsWithoutValueDateAreDeletedAndModifiedOnTheirDate) {
    const int32_t early = Add(MakeOp("Mars", -10, kOpEngage, Day(15, 3)));
    const int32_t late = Add(MakeOp("Avril", -10, kOpEngage, Day(10, 4)));
    compte.SetLockDate(Day(31, 3));

    Operation op;
    compte.GetOperation(late, &op);
    op.montant = -12;
    compte.ModifyOperation(late, op); // after the lock date: anything may change
    compte.DeleteOperation(late);
    EXPECT_EQ(compte.GetNbOfOperations(), 1);

    compte.GetOperation(early, &op);
    Operation renamed = op;
    renamed.libelle[0] = 4;
    compte.ModifyOperation(early, renamed); // a label in the locked period may change
    Operation dearer = renamed;
    dearer.montant = -11;
    EXPECT_EQ(ThrownCode([&] { compte.ModifyOperation(early, dearer); }), 1);
    EXPECT_EQ(ThrownCode([&] { compte.DeleteOperation(early); }), 1);
    EXPECT_DOUBLE_EQ(Sums().engage, -10);
}

TEST_F(CompteTest, LockDateModifyRules) {
    const uint32_t lock = Day(31, 3);
    auto with = [](Operation op, auto change) {
        change(op);
        return op;
    };
    const Operation locked = MakeOp("m", -10, kOpEngage, Day(15, 3));
    const Operation open = MakeOp("a", -10, kOpEngage, Day(10, 4));
    struct Case {
        const char* what;
        Operation oldOp, newOp;
        bool allowed;
    } cases[] = {
        {"locked: label", locked, with(locked, [](Operation& o) { o.libelle[0] = 0; }), true},
        {"locked: category", locked, with(locked, [](Operation& o) { o.categorie = 3; }), true},
        {"locked: amount", locked, with(locked, [](Operation& o) { o.montant = -9; }), false},
        {"locked: VAT", locked, with(locked, [](Operation& o) { o.montantTva = 1; }), false},
        {"locked: VAT rate", locked, with(locked, [](Operation& o) { o.tva = 2; }), false},
        {"locked: split sums", locked, with(locked, [](Operation& o) { o.montantSousOp = 1; }), false},
        {"locked: moved out", locked, with(locked, [&](Operation& o) { o.date = Day(5, 4); }), false},
        {"locked: value date set to its own date", locked,
         with(locked, [&](Operation& o) { o.datePointe = o.date; }), true},
        {"open: moved in", open, with(open, [&](Operation& o) { o.date = Day(5, 3); }), false},
        {"open: value date moved in", open, with(open, [&](Operation& o) { o.datePointe = Day(5, 3); }),
         false},
        {"open: amount", open, with(open, [](Operation& o) { o.montant = 5; }), true},
        {"open: moved later", open, with(open, [&](Operation& o) { o.date = Day(5, 5); }), true},
    };
    compte.SetLockDate(lock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compte.CanModifyOperation(c.oldOp, c.newOp), c.allowed);
    }
    compte.SetLockDate(0);
    EXPECT_TRUE(compte.CanModifyOperation(locked, cases[2].newOp));
    EXPECT_TRUE(compte.CanAddOperation(locked));
}

TEST_F(CompteTest, LockDateChangeIsBroadcastWithTheNewDate) {
    struct Catch : CPListener {
        uint32_t date = 0;
        void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void* data) override {
            if (c == kVUVCompteMessage && code == kVUVCompteLockDateChanged)
                date = *static_cast<uint32_t*>(data);
        }
    } catcher;
    compte.AddListener(&catcher, true);
    compte.SetLockDate(Day(31, 3));
    EXPECT_EQ(catcher.date, Day(31, 3));
    EXPECT_EQ(compte.GetLockDate(), Day(31, 3));
}

// ---- splits and the broadcasts of a change

TEST_F(CompteTest, SplitsKeepTheirOperationsCountAndSumsAndBroadcastInOrder) {
    const int32_t opId = Add(MakeOp("Courses", -60, kOpEngage, Day(2, 3)));
    const int32_t a = AddLine(opId, -40, -4);
    const int32_t b = AddLine(opId, -20, -2);
    Operation op;
    compte.GetOperation(opId, &op);
    EXPECT_EQ(Val(op.sousOpsNbr), 2);
    EXPECT_DOUBLE_EQ(Val(op.montantSousOp), -60);
    EXPECT_DOUBLE_EQ(Val(op.montantTvaSousOp), -6);
    EXPECT_DOUBLE_EQ(Sums().engage, -60); // splits never move the sums

    SousOperation line;
    compte.GetSousOperation(b, &line);
    EXPECT_EQ(Val(line.header.dataID), 2u);
    line.montant = -25;
    compte.ModifySousOperation(opId, line, b);
    compte.GetOperation(opId, &op);
    EXPECT_DOUBLE_EQ(Val(op.montantSousOp), -65);
    const auto modified = recorder.heard.back();
    EXPECT_DOUBLE_EQ(Val(modified.oldSousOp.montant), -20); // told before the write
    EXPECT_DOUBLE_EQ(Val(modified.sousOp.montant), -25);

    // Deleting the operation deletes its splits first; listeners still read it live.
    bool liveWhenDeleted = false;
    recorder.onHeard = [&](CPBroadcaster*, const CompteRecorder::Heard& h) {
        if (h.code != kVUVCompteOperationDeleted) return;
        Operation stored;
        compte.GetOperation(h.id, &stored);
        liveWhenDeleted = !stored.header.deleted && stored.sousOpsNbr == 0;
    };
    compte.DeleteOperation(opId);
    EXPECT_TRUE(liveWhenDeleted);
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{5, 8, 8, 9, 10, 10, 7}));
    const auto& firstDeleted = recorder.heard[recorder.heard.size() - 3];
    EXPECT_EQ(firstDeleted.subId, a);
    EXPECT_TRUE(Val(firstDeleted.sousOp.header.deleted));
    EXPECT_EQ(Val(firstDeleted.op.sousOpsNbr), 1);
    EXPECT_DOUBLE_EQ(Sums().engage, 0);
    EXPECT_EQ(compte.GetNbOfOperations(), 0);
}

TEST_F(CompteTest, LookupsByNumber) {
    Add(MakeOp("un", 1, kOpEngage, Day(1, 3)));
    const int32_t id = Add(MakeOp("deux", 2, kOpEngage, Day(1, 3)));
    AddLine(id, 1);
    const int32_t line2 = AddLine(id, 1);
    Operation op;
    int32_t found = 0;
    ASSERT_TRUE(compte.FindOperation(3, &op, &found));
    EXPECT_EQ(found, id);
    EXPECT_FALSE(compte.FindOperation(2, &op, &found));
    SousOperation line;
    int32_t lineId = 0;
    ASSERT_TRUE(compte.FindSousOperation(id, 2, &line, &lineId));
    EXPECT_EQ(lineId, line2);
    EXPECT_FALSE(compte.FindSousOperation(id, 3, &line, &lineId));
}

TEST_F(CompteTest, ABulkChangeIsBracketedEvenWhenLeftByAnException) {
    EXPECT_THROW(
        {
            VUVStackCompteLoad load(compte);
            Add(MakeOp("a", 1, kOpEngage, Day(1, 3)));
            throw CPException(short(1));
        },
        CPException);
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{19, 5, 20}));
}

// ---- settings, attributes and life cycle

TEST_F(CompteTest, SettersBroadcastTheirCodes) {
    compte.SetBanqueInfos(VUVCompteBanqueInfos());
    compte.SetUserAddress(VUVUserAddress());
    VUVCompteDefaultValues defaults;
    defaults.categorie = 7;
    compte.SetDefaultValues(defaults);
    compte.SetType(3);
    compte.SetHasTitres(true);
    compte.SetCompteDevise(CPFourCC("EUR "));
    RemiseInfos remise;
    remise.edit = 1;
    compte.SetRemiseInfos(remise);
    compte.SetPrefs(VUVCompteEcheancierPrefs());
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{2, 3, 4, 17, 18, 1, 12, 24}));
    VUVCompteDefaultValues back;
    compte.GetDefaultValues(&back);
    EXPECT_EQ(Val(back.categorie), 7);
    EXPECT_EQ(compte.GetType(), 3);
    EXPECT_TRUE(compte.HasTitres());
    RemiseInfos remiseBack;
    compte.GetRemiseInfos(remiseBack);
    EXPECT_EQ(Val(remiseBack.edit), 1);
}

TEST_F(CompteTest, AStoredTypeOfZeroReadsAsOne) {
    EXPECT_EQ(compte.GetType(), 1);
    compte.SetType(0);
    EXPECT_EQ(compte.GetType(), 1);
}

TEST_F(CompteTest, SettingsRecordsReadAtEachCallKeepTheCallersRecordWhenMissing) {
    VUVComptePointagePrefs prefs;
    std::memset(static_cast<void*>(&prefs), 0x5A, sizeof(prefs));
    compte.GetPrefs(prefs);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&prefs)[100], 0x5A);
    EXPECT_FALSE(compte.GetPreferences()->ResourceExists(kVUVPrefPointage));
    compte.SetPrefs(prefs);
    unsigned char name[256];
    compte.GetPreferences()->GetResourceName(kVUVPrefPointage, name);
    EXPECT_EQ(Text(name), Text(CPString{kVUVComptePrefsNameStrings, kVUVPointageNameIndex}));
    VUVComptePointagePrefs back;
    compte.GetPrefs(back);
    EXPECT_EQ(std::memcmp(&back, &prefs, sizeof(prefs)), 0);

    // The statements' currency reaches the store, not only the open account.
    VUVCompteRelevesPrefs releves;
    releves.devise = CPFourCC("USD ");
    compte.SetPrefs(releves);
    EXPECT_TRUE(compte.GetPreferences()->ResourceExists(kVUVPrefReleves));
    VUVCompteRelevesPrefs stored;
    ASSERT_TRUE(compte.GetPreferences()->ReadResource(kVUVPrefReleves, &stored, sizeof(stored)));
    EXPECT_EQ(stored.devise, CPFourCC("USD "));
}

TEST(Compte, SettingsLoadWithTheirDefaultsAndAZeroMonthBecomesTheCurrentMonth) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    VUVCompteDefaultValues defaults;
    defaults.mois = 0;
    defaults.status = kOpPointe;
    compte.GetPreferences()->WriteResource(
        kVUVPrefDefaultValues, reinterpret_cast<const unsigned char*>("\x01x"), &defaults, sizeof(defaults));
    // A second account over the same records reads them when it opens.
    MemoryCompte again;
    again.Store() = compte.Store();
    again.Open();
    VUVCompteDefaultValues read;
    again.GetDefaultValues(&read);
    EXPECT_EQ(Val(read.status), kOpPointe);
    EXPECT_EQ(Val(read.mois), kMonthCurrent);
    VUVCompteListPrefs list;
    again.GetPrefs(list);
    VUVCompteListPrefs fresh;
    EXPECT_EQ(std::memcmp(&list, &fresh, sizeof(list)), 0);
}

TEST(Compte, ClosingTellsTheContainerOnce) {
    FakeContainer container;
    CompteRecorder heard(container);
    {
        MemoryCompte compte;
        compte.Open();
        EXPECT_EQ(container.GetNbOfComptes(), 1);
        VUVUserCompteServices* found = nullptr;
        FSSpec file;
        compte.GetCompteIdentifier(file);
        ASSERT_TRUE(container.GetCompte(file, &found));
        EXPECT_EQ(found, static_cast<VUVUserCompteServices*>(&compte));
        compte.BroadcastIsBeingClosed();
        compte.BroadcastIsBeingClosed();
        EXPECT_TRUE(compte.IsBeingClosed());
        EXPECT_EQ(container.GetNbOfComptes(), 0);
    }
    EXPECT_EQ(heard.Codes(kVUVContainerMessage),
              (std::vector<uint32_t>{kVUVContainerCompteOpened, kVUVContainerCompteClosing}));
}

TEST_F(CompteTest, ModuleWindowsAndModules) {
    EXPECT_EQ(compte.GetCompteBilan(4), nullptr);
    EXPECT_EQ(compte.GetCompteBilan(255), nullptr);
    auto* module = reinterpret_cast<VUVModule*>(&compte); // only its address is used
    compte.SetModuleWindow(kVUVBilan2, module);
    EXPECT_EQ(compte.GetCompteBilan(2), module);
    compte.AddModule(module);
    compte.AddModule(module);
    short index = 0;
    ASSERT_TRUE(compte.GetModuleIndex(module, &index));
    EXPECT_EQ(index, 1);
    compte.RemoveModule(module);
    EXPECT_FALSE(compte.GetModuleIndex(module, &index));
    compte.SetModuleWindow(kVUVBilan2, nullptr);
}

TEST_F(CompteTest, TheTotalsEngineTakesTheCarriedForwardValues) {
    ASSERT_NE(compte.GetTotaux(), nullptr);
    compte.SetReportValues(MontantSet(1, 2, 3));
    MontantSet values;
    compte.GetTotaux()->GetReportValues(&values);
    EXPECT_DOUBLE_EQ(values.prevu, 1);
    EXPECT_DOUBLE_EQ(values.engage, 2);
    EXPECT_DOUBLE_EQ(values.pointe, 3);
}

} // namespace

namespace {

// An account whose predefined splits each give a split of their id as amount.
struct PredCompte : MemoryCompte {
    bool SousOpPredToSousOp(short predId, Operation& op, SousOperation* sousOp) override {
        if (predId == 0) return false;
        seen.push_back(op.sousOpsNbr); // the operation as it stands when asked
        sousOp->montant = predId;
        return true;
    }
    std::vector<int> seen;
};

TEST(CompteSplits, ListOfPredefinedSplitsAddsOneSplitEachInOrder) {
    FakeContainer container;
    PredCompte compte;
    compte.Open();
    Operation op;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    CPArray_T<short> ids;
    EXPECT_FALSE(compte.CreateListOfSousOps(id, ids));
    for (short pred : {7, 0, 9})
        ids.AddItem(pred);
    EXPECT_TRUE(compte.CreateListOfSousOps(id, ids));
    EXPECT_EQ(compte.seen, (std::vector<int>{0, 1}));
    compte.GetOperation(id, &op);
    EXPECT_EQ(Val(op.sousOpsNbr), 2);
    EXPECT_DOUBLE_EQ(Val(op.montantSousOp), 16);
    // Without predefined splits that can be made, nothing is added.
    MemoryCompte plain("Autre");
    plain.Open();
    plain.AddOperation(op, &id, false);
    EXPECT_FALSE(plain.CreateListOfSousOps(id, ids));
}

TEST(CompteSchedule, OperationsBeyondTheThresholdsAreScheduledEvents) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    VUVCompteEcheancierPrefs prefs;
    prefs.hasSeuilSoldePositif = prefs.hasSeuilSoldeNegatif = 0;
    prefs.seuilOpPositif = 100;
    prefs.seuilOpNegatif = 50;
    compte.SetPrefs(prefs);
    const struct {
        double montant;
        OpStatus status;
        uint32_t datePointe;
    } ops[] = {
        {150, kOpEngage, Day(20, 3)}, // income above: at its value date
        {-60, kOpPrevu, Day(20, 3)},  // planned expense below: at its date
        {-40, kOpEngage, 0},          // within the thresholds
        {-500, kOpPointe, 0},         // reconciled
    };
    for (const auto& o : ops) {
        Operation op = MakeOp("Op", o.montant, o.status, Day(10, 3), o.datePointe);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    CPArray_T<VUVUserEcheancierItem> events;
    compte.GetEcheancierEvents(events);
    ASSERT_EQ(events.GetNumItems(), 2u);
    VUVUserEcheancierItem item;
    events.GetArrayItem(1, item);
    EXPECT_EQ(Val(item.type), 1);
    EXPECT_EQ(Val(item.dataID), 1u);
    EXPECT_EQ(Val(item.date), Day(20, 3));
    EXPECT_EQ(Text(item.libelle), "Op");
    events.GetArrayItem(2, item);
    EXPECT_EQ(Val(item.date), Day(10, 3));
    EXPECT_DOUBLE_EQ(Val(item.montant), -60);
}

} // namespace

namespace {

// A line added after a deletion takes the live count + 1, which may be the number of
// a line still there: walking the lines by number still reaches each once.
TEST(CompteSplits, WalkingLinesByNumberEndsWhenANumberRepeats) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    Operation op;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    std::vector<int32_t> lineIds;
    for (double montant : {1.0, 2.0, 3.0}) {
        compte.GetOperation(id, &op);
        SousOperation line(op);
        line.montant = montant;
        int32_t lineId = 0;
        compte.AddSousOperation(id, line, &lineId);
        lineIds.push_back(lineId);
    }
    compte.DeleteSousOperation(id, lineIds[1]);
    compte.GetOperation(id, &op);
    SousOperation line(op);
    line.montant = 4;
    int32_t lineId = 0;
    compte.AddSousOperation(id, line, &lineId);
    compte.GetOperation(id, &op);

    std::vector<uint32_t> numbers;
    std::vector<double> amounts;
    SousOperation s;
    uint32_t number = 0;
    VUVCompteServices& services = compte;
    for (bool more = services.GetFirstSousOperation(op, s, number); more && numbers.size() < 10;
         more = services.GetNextSousOperation(op, s, number)) {
        numbers.push_back(number);
        amounts.push_back(Val(s.montant));
    }
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 3, 3}));
    EXPECT_EQ(amounts, (std::vector<double>{1, 3, 4}));
}

} // namespace

namespace {

// Schedules, predefined operations and label rules do not hold an entry: deleting it
// clears their references, and those of the operations, split lines and defaults.
TEST(CompteTables, DeletingACategoryClearsEveryReferenceToIt) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    const short cat = 40;
    compte.GetCategories()->AddResource(cat, Pascal("Loyer"), Categorie(), nullptr);
    OperationAuto autoOp;
    autoOp.categorie = cat;
    compte.GetOpAutomatiques()->AddResource(5, Pascal("Bail"), autoOp, nullptr);
    LibelleTelematique rule;
    rule.categorie = cat;
    compte.GetLibelles()->AddResource(6, Pascal("CB "), rule, nullptr);
    SousOpPredefinie predLine;
    predLine.categorie = cat;
    compte.GetSousOpPredefinies()->AddResource(7, Pascal("Ligne"), predLine, nullptr);
    VUVCompteDefaultValues defaults;
    defaults.categorie = cat;
    compte.SetDefaultValues(defaults);

    unsigned char name[256];
    EXPECT_FALSE(compte.CategorieIsUsed(cat, name));
    EXPECT_EQ(Text(name), "Compte courant");
    EXPECT_TRUE(compte.GetCategories()->CanRemoveResource(cat));

    Operation op = MakeOp("Loyer", -500, kOpEngage, Day(1, 3));
    op.categorie = cat;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    EXPECT_TRUE(compte.CategorieIsUsed(cat, name));
    EXPECT_FALSE(compte.GetCategories()->CanRemoveResource(cat));

    compte.GetCategories()->RemoveResource(cat);
    compte.GetOperation(id, &op);
    EXPECT_EQ(Val(op.categorie), 0);
    compte.GetOpAutomatiques()->GetResource(5, &autoOp);
    EXPECT_EQ(Val(autoOp.categorie), 0);
    compte.GetLibelles()->GetResource(6, &rule);
    EXPECT_EQ(Val(rule.categorie), 0);
    compte.GetSousOpPredefinies()->GetResource(7, &predLine);
    EXPECT_EQ(Val(predLine.categorie), 0);
    compte.GetDefaultValues(&defaults);
    EXPECT_EQ(Val(defaults.categorie), 0);
}

} // namespace

namespace {

TEST(CompteSettings, GroupHeadingsOfTheListAreSavedAndReadBackAsAnArray) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    CPEncodableArray_T<VUVCompteListGroupPref> headings;
    VUVCompteListGroupPref heading;
    heading.classement = 3;
    heading.extended = 0;
    headings.AddItem(heading);
    heading.classement = 5;
    headings.AddItem(heading);
    compte.SetPrefs(headings);
    compte.SaveSettings();

    MemoryCompte reopened("Compte courant", "/ailleurs");
    reopened.Store() = compte.Store();
    reopened.Open();
    CPEncodableArray_T<VUVCompteListGroupPref> read;
    reopened.GetPrefs(read);
    ASSERT_EQ(read.GetNumItems(), 2u);
    read.GetArrayItem(2, heading);
    EXPECT_EQ(Val(heading.classement), 5);
    EXPECT_EQ(Val(heading.extended), 0);
}

} // namespace
