#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "records/OperationAuto.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

template <class T> T Val(T v) {
    return v;
}

void SetText(unsigned char* s, const char* text) {
    s[0] = uint8_t(std::strlen(text));
    std::memcpy(s + 1, text, s[0]);
}

// The events dialog confirms whatever the test marked.
class ConfirmingCompte : public MemoryCompte {
public:
    bool EditOpenEventsArray(CPArray_T<VUVOpenEvent>& events) override {
        ++edits;
        for (uint32_t i = 1; i <= events.GetNumItems() && i <= marks.size(); ++i) {
            VUVOpenEvent event;
            events.GetArrayItem(i, event);
            event.skip = marks[i - 1] == 'd';
            event.postpone = marks[i - 1] == 'k';
            events.SetArrayItem(i, event);
        }
        return true;
    }
    std::string marks; // one letter per event: d drop, k keep, anything else apply
    int edits = 0;
};

struct OpenEventsTest : ::testing::Test {
    OpenEventsTest() {
        compte.Open();
        compte.SetGenerateOpAuto(true);
    }

    short AddAuto(const char* label, uint32_t next, const char* montant, MontantType debCred = kMontantCredit) {
        OperationAuto a;
        a.next = next;
        SetText(a.libelle, label);
        SetText(a.montant, montant);
        a.debCred = debCred;
        VUVCompteOpAutosSet* autos = compte.GetOpAutomatiques();
        const short id = autos->GetUniqueID();
        Str255 name;
        SetText(name, label);
        autos->AddResource(id, name, a, nullptr);
        return id;
    }
    OperationAuto Auto(short id) {
        OperationAuto a;
        compte.GetOpAutomatiques()->GetResource(id, &a);
        return a;
    }
    void SetAuto(short id, const OperationAuto& a) { compte.GetOpAutomatiques()->SetResource(id, a); }
    std::vector<VUVOpenEvent> Build(uint32_t date) {
        CPArray_T<VUVOpenEvent> events;
        compte.BuildOpenEventsArray(false, date, events);
        std::vector<VUVOpenEvent> out(events.GetNumItems());
        for (uint32_t i = 1; i <= events.GetNumItems(); ++i)
            events.GetArrayItem(i, out[i - 1]);
        return out;
    }
    std::vector<Operation> Operations() {
        std::vector<Operation> out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            out.push_back(op);
        return out;
    }

    FakeContainer container;
    ConfirmingCompte compte;
};

// Lead time of 3 days, next in 2 days: a planned operation is proposed; applying it
// makes the operation and a generated record that proposes its commitment when its
// date comes.
TEST_F(OpenEventsTest, LeadTimeMakesAPlannedOperationCommittedWhenItsDateComes) {
    const short id = AddAuto("Salaire", Day(12, 3), "1000+200");
    OperationAuto a = Auto(id);
    a.createBefore = 1;
    a.before = 3;
    a.beforeUnit = kTimeDays;
    SetAuto(id, a);
    EXPECT_TRUE(Build(Day(8, 3)).empty());
    auto events = Build(Day(10, 3));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Val(events[0].action), kOpenEventCreatePrevu);
    EXPECT_EQ(Val(events[0].status), kOpPrevu);
    EXPECT_EQ(Val(events[0].date), Day(12, 3));
    EXPECT_EQ(Text(events[0].libelle), "Salaire");

    compte.HandleOpenEvents(true, Day(10, 3));
    auto ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(Val(ops[0].status), kOpPrevu);
    EXPECT_DOUBLE_EQ(Val(ops[0].montant), 1200);
    EXPECT_EQ(Val(ops[0].date), Day(12, 3));
    EXPECT_EQ(Val(ops[0].automatique), id);
    EXPECT_EQ(Val(Auto(id).next), Day(12, 4));
    EXPECT_EQ(Val(Auto(id).number), 1);
    EXPECT_EQ(compte.GetOpAutoGenerates()->GetResourcesCount(), 1);

    // Not yet due: nothing; on its date: its commitment, and no second occurrence.
    EXPECT_TRUE(Build(Day(11, 3)).empty());
    events = Build(Day(12, 3));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Val(events[0].action), kOpenEventCommitGenerated);
    EXPECT_EQ(Val(events[0].status), kOpEngage);
    compte.HandleOpenEvents(true, Day(12, 3));
    EXPECT_EQ(Val(Operations()[0].status), kOpEngage);
    EXPECT_EQ(compte.GetOpAutoGenerates()->GetResourcesCount(), 0);
}

// Next between two and three months back: three occurrences, the last two marked as
// repeats; an excluded month is not listed.
TEST_F(OpenEventsTest, MonthlyOccurrencesRepeatsAndMonthFilter) {
    const short id = AddAuto("Loyer", Day(5, 1), "500", kMontantDebit);
    auto events = Build(Day(20, 3));
    ASSERT_EQ(events.size(), 3u);
    const uint32_t dates[] = {Day(5, 1), Day(5, 2), Day(5, 3)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Val(events[i].date), dates[i]);
        EXPECT_EQ(Val(events[i].followUp), i > 0);
        EXPECT_EQ(Val(events[i].action), kOpenEventCreateEngage);
    }
    EXPECT_EQ(Val(Auto(id).next), Day(5, 1)); // listing stores nothing

    OperationAuto a = Auto(id);
    a.monthFilter = kAllMonths & ~(AutoMonthFilter(1) << 1);
    SetAuto(id, a);
    events = Build(Day(20, 3));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Val(events[1].date), Day(5, 3));

    // Dropping January advances the schedule; applying the next one first moves past
    // February.
    compte.marks = "d";
    compte.HandleOpenEvents(false, Day(20, 3));
    auto ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(Val(ops[0].date), Day(5, 3));
    EXPECT_DOUBLE_EQ(Val(ops[0].montant), -500);
    EXPECT_EQ(Val(ops[0].status), kOpEngage);
    EXPECT_EQ(Val(Auto(id).next), Day(5, 4));
    EXPECT_EQ(Val(Auto(id).number), 1);
}

// Keeping an occurrence leaves the schedule as it was: the next one applied in the
// same pass is made at the kept date. Nothing happens without the setting.
TEST_F(OpenEventsTest, KeptOccurrenceLeavesTheSchedule) {
    const short id = AddAuto("Loyer", Day(5, 2), "500", kMontantDebit);
    compte.SetGenerateOpAuto(false);
    compte.HandleOpenEvents(true, Day(20, 3));
    EXPECT_EQ(compte.edits, 0);
    compte.marks = "k";
    compte.HandleOpenEvents(false, Day(20, 3));
    auto ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(Val(ops[0].date), Day(5, 2));
    EXPECT_EQ(Val(Auto(id).next), Day(5, 3));
}

// A formula that fails stops the schedule's listing; when it fails while an event is
// applied, nothing is made and the occurrence stays due.
TEST_F(OpenEventsTest, FailingFormulaMakesNothing) {
    const short id = AddAuto("Prime", Day(5, 3), "INCONNUE(2)");
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    EXPECT_TRUE(Build(Day(20, 3)).empty());
    CPArray_T<VUVOpenEvent> events;
    VUVOpenEvent event;
    event.action = kOpenEventCreateEngage;
    event.sourceID = id;
    event.date = Day(5, 3);
    events.AddItem(event);
    compte.ApplyOpenEventsArray(events);
    EXPECT_TRUE(Operations().empty());
    EXPECT_EQ(Val(Auto(id).next), Day(5, 3));
    EXPECT_EQ(Val(Auto(id).number), 0);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_NE(ui.requests.back().message.text.find("INCONNUE(2)"), std::string::npos);
}

// A generated record whose operation was deleted or committed by hand is marked for
// deletion and never proposed.
TEST_F(OpenEventsTest, GeneratedRecordOfAGoneOperationIsMarked) {
    const short id = AddAuto("Assurance", Day(12, 3), "30", kMontantDebit);
    OperationAuto a = Auto(id);
    a.createBefore = 1;
    a.before = 1;
    a.beforeUnit = kTimeWeeks;
    SetAuto(id, a);
    compte.HandleOpenEvents(false, Day(10, 3));
    ASSERT_EQ(Operations().size(), 1u);
    Operation op = Operations()[0];
    int32_t opId = 0;
    ASSERT_TRUE(compte.FindOperation(op.header.dataID, &op, &opId));
    op.status = kOpEngage;
    compte.ModifyOperation(opId, op);
    EXPECT_TRUE(Build(Day(12, 3)).empty());
    VUVCompteOpGeneratesSet* generates = compte.GetOpAutoGenerates();
    ASSERT_EQ(generates->GetResourcesCount(), 1);
    GenerateAuto generate;
    generates->GetResource(generates->GetNthResource(1, true), &generate);
    EXPECT_EQ(Val(generate.toBeDeleted), 1);
}

// Predefined splits of a schedule: the sign follows the operation's, an amount to
// ask is asked again until given, labels take the operation's variables.
TEST_F(OpenEventsTest, PredefinedSplitsOfAScheduledOperation) {
    const short id = AddAuto("Courses", Day(5, 3), "90", kMontantDebit);
    auto addPred = [&](const char* label, const char* montant, MontantType debCred, bool ask) {
        SousOpPredefinie pred;
        SetText(pred.libelle, label);
        SetText(pred.montant, montant);
        pred.debCred = debCred;
        pred.askForMontant = ask;
        VUVCompteSsOpPredsSet* preds = compte.GetSousOpPredefinies();
        const short predId = preds->GetUniqueID();
        Str255 name;
        SetText(name, label);
        preds->AddResource(predId, name, pred, nullptr);
        return predId;
    };
    CPArray_T<short> list;
    list.AddItem(addPred("Part \xC7Mois\xC8", "30", 2, false));
    list.AddItem(addPred("Essence", "", kMontantDebit, true));
    Str255 name;
    SetText(name, "Courses");
    compte.SetOpAutoSousOpsArray(id, name, list); // a schedule's list has its id

    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.textAnswers = {std::string(), std::string("20")};
    compte.HandleOpenEvents(false, Day(5, 3));
    auto ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    std::vector<std::pair<std::string, double>> lines;
    SousOperation line;
    int32_t lineId = 0;
    for (bool more = compte.GetFirstSousOperation(ops[0], &line, &lineId); more;
         more = compte.GetNextSousOperation(ops[0], &line, &lineId))
        lines.emplace_back(Text(line.libelle), Val(line.montant));
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, double>>{{"Part Mars", -30}, {"Essence", -20}}));
    EXPECT_EQ(ui.textAnswers.size(), 0u);

    // Cancelling the asked amount makes no split.
    Operation op = ops[0];
    SousOperation split(op);
    short asked = 0;
    list.GetArrayItem(2, asked);
    ui.textAnswers = {std::nullopt};
    EXPECT_FALSE(compte.SousOpPredToSousOp(asked, op, &split));
}

// Events of one day: kinds in order, labels in the French order (accents do not
// put a word after z).
TEST(OpenEventsOrder, DateKindThenLocalizedLabel) {
    auto make = [](uint32_t date, uint8_t kind, const char* label) {
        VUVOpenEvent e;
        e.date = date;
        e.kind = kind;
        SetText(e.libelle, label);
        return e;
    };
    CPArray_T<VUVOpenEvent> events;
    for (const VUVOpenEvent& e : {make(Day(2, 3), 0, "z\x8A" "bre"), make(Day(2, 3), 0, "\x8E" "cole"),
                                  make(Day(1, 3), 1, "b"), make(Day(1, 3), 0, "c")})
        events.InsertSortedItem(e, nullptr, &VUVCompte::sCompareOpenEventsArrayItems);
    std::vector<std::string> labels;
    for (uint32_t i = 1; i <= events.GetNumItems(); ++i) {
        VUVOpenEvent e;
        events.GetArrayItem(i, e);
        labels.push_back(Text(e.libelle));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"c", "b", "\x8E" "cole", "z\x8A" "bre"}));
}

} // namespace
