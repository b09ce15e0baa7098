#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/MemoryCompte.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

ModeTypeInfo Deferred(int16_t debitDay, int16_t stopDay) {
    ModeTypeInfo info;
    info.Enabled = 1;
    info.ModeType = 2;
    info.Types.Differed.MonthDay = debitDay;
    info.Types.Differed.StopDay = stopDay;
    return info;
}

ModeTypeInfo Offset(int16_t days) {
    ModeTypeInfo info;
    info.Enabled = 1;
    info.ModeType = 1;
    info.Types.Delta.DeltaDay = days;
    return info;
}

struct ValueDates : ::testing::Test {
    ValueDates() { compte.Open(); }

    int32_t Add(double montant, OpStatus status, uint32_t date, uint32_t datePointe = 0, short mode = 0) {
        Operation op;
        op.montant = montant;
        op.status = status;
        op.date = date;
        op.datePointe = datePointe;
        op.mode = mode;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    short AddMode(ModeTypeInfo debit, ModeTypeInfo credit, TypeOfMode type = 1) {
        Mode mode;
        mode.debitModeType = debit;
        mode.creditModeType = credit;
        mode.type = type;
        unsigned char name[256] = "\x05Mode?";
        name[5] = uint8_t('0' + compte.GetModes()->GetResourcesCount());
        const short id = compte.GetModes()->GetUniqueID();
        compte.GetModes()->AddResource(id, name, mode, nullptr);
        return id;
    }

    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(ValueDates, DeferredDebitAndOffsetRules) {
    const struct {
        const char* what;
        uint32_t date;
        ModeTypeInfo rule;
        uint32_t expected;
    } cases[] = {
        {"before the cut-off", Day(20, 1, 2026), Deferred(5, 25), Day(5, 2, 2026)},
        {"after the cut-off", Day(26, 1, 2026), Deferred(5, 25), Day(5, 3, 2026)},
        {"after the cut-off in December", Day(26, 12, 2026), Deferred(5, 25), Day(5, 2, 2027)},
        {"on the cut-off day", Day(25, 1, 2026), Deferred(5, 25), Day(5, 2, 2026)},
        {"debit day 31 in a 30-day month", Day(20, 3, 2026), Deferred(31, 15), Day(30, 4, 2026)},
        {"debit day 31 in February", Day(20, 1, 2026), Deferred(31, 15), Day(28, 2, 2026)},
        {"cut-off before the debit day", Day(10, 1, 2026), Deferred(28, 20), Day(28, 1, 2026)},
        {"cut-off before the debit day, after it", Day(22, 1, 2026), Deferred(28, 20), Day(28, 2, 2026)},
        {"offset of -2 days", Day(1, 3, 2026), Offset(-2), Day(27, 2, 2026)},
        {"offset of -2 days, leap year", Day(1, 3, 2024), Offset(-2), Day(28, 2, 2024)},
        {"offset of 10 days", Day(25, 12, 2026), Offset(10), Day(4, 1, 2027)},
        {"no rule", Day(25, 12, 2026), ModeTypeInfo(), Day(25, 12, 2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compte.DateToDatePointe(c.date, c.rule), c.expected);
    }
}

TEST_F(ValueDates, TheRuleOfTheModeForTheAmountsDirection) {
    ModeTypeInfo disabled = Offset(3);
    disabled.Enabled = 0;
    const short card = AddMode(Deferred(5, 25), Offset(1));
    const short off = AddMode(disabled, disabled);
    uint32_t out = 0;
    EXPECT_TRUE(compte.DateToDatePointe(Day(20, 1, 2026), card, kMontantDebit, &out));
    EXPECT_EQ(out, Day(5, 2, 2026));
    EXPECT_TRUE(compte.DateToDatePointe(Day(20, 1, 2026), card, kMontantCredit, &out));
    EXPECT_EQ(out, Day(21, 1, 2026));
    EXPECT_TRUE(compte.DateToDatePointe(Day(20, 1, 2026), off, kMontantDebit, &out));
    EXPECT_EQ(out, Day(20, 1, 2026));
    out = 0;
    EXPECT_FALSE(compte.DateToDatePointe(Day(20, 1, 2026), 0, kMontantDebit, &out));
    EXPECT_EQ(out, Day(20, 1, 2026));
    EXPECT_FALSE(compte.DateToDatePointe(Day(20, 1, 2026), 999, kMontantDebit, &out));
}

TEST_F(ValueDates, ReconciliationDatesOfTheAccount) {
    uint32_t last = 0;
    EXPECT_FALSE(compte.GetLastDatePointe(&last));
    EXPECT_TRUE(compte.DatesPointageAjustees());
    EXPECT_TRUE(compte.PointageFaitEnDateDu(Day(1, 1, 2026)));

    Add(10, kOpPointe, Day(5, 3, 2026));                   // value date: its date
    Add(10, kOpPointe, Day(1, 3, 2026), Day(12, 3, 2026)); // the latest
    Add(10, kOpEngage, Day(20, 3, 2026));
    ASSERT_TRUE(compte.GetLastDatePointe(&last));
    EXPECT_EQ(last, Day(12, 3, 2026));
    EXPECT_TRUE(compte.DatesPointageAjustees());
    EXPECT_TRUE(compte.PointageFaitEnDateDu(Day(10, 3, 2026)));
    EXPECT_TRUE(compte.PointageFaitEnDateDu(Day(19, 3, 2026)));
    EXPECT_FALSE(compte.PointageFaitEnDateDu(Day(20, 3, 2026)));

    // An unreconciled operation valued before the last reconciliation.
    Add(10, kOpEngage, Day(25, 3, 2026), Day(11, 3, 2026));
    EXPECT_FALSE(compte.DatesPointageAjustees());
}

TEST_F(ValueDates, CardOutstandingFollowsCommittedDeferredDebits) {
    const short card = AddMode(Deferred(5, 25), ModeTypeInfo(), 2);
    const short cheque = AddMode(Offset(1), ModeTypeInfo(), 2);
    Add(-40, kOpEngage, Day(2, 3, 2026), 0, card);
    Add(-15, kOpEngage, Day(2, 3, 2026), 0, cheque);
    Add(-7, kOpPointe, Day(2, 3, 2026), 0, card);
    EXPECT_DOUBLE_EQ(compte.GetEncoursCartes(), 40);
    // Known from now on: the bookkeeping keeps it up to date.
    const int32_t id = Add(-10, kOpEngage, Day(3, 3, 2026), 0, card);
    EXPECT_DOUBLE_EQ(compte.GetEncoursCartes(), 50);
    Operation op;
    compte.GetOperation(id, &op);
    op.status = kOpPointe;
    compte.ModifyOperation(id, op);
    EXPECT_DOUBLE_EQ(compte.GetEncoursCartes(), 40);
    Add(100, kOpEngage, Day(3, 3, 2026), 0, card);
    EXPECT_DOUBLE_EQ(compte.GetEncoursCartes(), 0);
}

} // namespace
