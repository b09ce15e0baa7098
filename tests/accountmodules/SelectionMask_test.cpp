// The selection record: its conversions to and from criteria lists against an
// account's tables, the tests of operations and split lines, and the saved-filter
// totals it feeds.
#include "accountmodules/detail/VUVSelectionHandlers.h"
#include "core/CPVariables.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace totals_test;

std::string Bytes(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

template <size_t N> void SetText(unsigned char (&field)[N], const char* text) {
    const size_t length = std::min(std::strlen(text), N - 1);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text, length);
}

Handle Ids(std::initializer_list<short> ids) {
    std::vector<short> v(ids);
    return NewIdList(v.data(), int16_t(v.size()));
}

std::vector<short> IdsOf(Handle h) {
    std::vector<short> ids;
    for (int16_t n = 1; n <= GetIdListCount(h); ++n) ids.push_back(GetIdListItem(h, n));
    return ids;
}

struct Selections : TotauxFixture {
    short alimentation = 0, loyer = 0, salaire = 0, cheque = 0, dupont = 0;

    Selections() {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        alimentation = AddNamed(*compte.GetCategories(), "Alimentation");
        loyer = AddNamed(*compte.GetCategories(), "Loyer");
        salaire = AddNamed(*compte.GetCategories(), "Salaire");
        cheque = AddNamed(*compte.GetModes(), "Ch\x8Fque");
        dupont = AddNamed(*compte.GetTiers(), "Dupont");
    }
    static short AddNamed(CPResourceSet& set, const char* name) {
        const short id = set.GetUniqueID();
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        set.GetDefaultResource(id, data.data());
        set.AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
        return id;
    }

    Handle ToList(const VUVSelectionMask& mask, const CPDataEncoding& e) {
        Handle h = nullptr;
        EXPECT_TRUE(mask.ConvertMaskToSelection(&h, e, compte));
        return h;
    }
    // Which of the given operations the mask admits; a pass, which looks names and
    // date expressions up once, admits the same.
    std::vector<int32_t> Selected(const VUVSelectionMask& mask, const std::vector<int32_t>& ids) {
        CPStackHandle h(ToList(mask, CPMacIntelEncoding()));
        std::vector<int32_t> out, passed;
        VUVSelectionPass pass;
        for (int32_t id : ids) {
            Operation op = Get(id);
            if (OperationIsSelected(&compte, op, h, CPMacIntelEncoding())) out.push_back(id);
            if (OperationIsSelected(&compte, op, h, CPMacIntelEncoding(), pass)) passed.push_back(id);
        }
        EXPECT_EQ(passed, out);
        return out;
    }
};

// record -> list -> record -> list gives the same bytes, in both byte orders.
TEST_F(Selections, RoundTripsKeepEveryFieldKindAndDirection) {
    struct Row {
        const char* name;
        std::function<void(VUVSelectionMask&)> set;
    };
    const std::vector<Row> rows = {
        {"default", [](VUVSelectionMask&) {}},
        {"one status", [](VUVSelectionMask& m) { m.prev = m.poin = 0; }},
        {"two statuses", [](VUVSelectionMask& m) { m.enga = 0; }},
        {"label any", [](VUVSelectionMask& m) { SetText(m.libl, "loyer\xC2" "edf"); }},
        {"label all", [](VUVSelectionMask& m) { SetText(m.libl, "loyer\xC2" "edf"), m.libO = 0; }},
        {"label spaces", [](VUVSelectionMask& m) { SetText(m.libl, "   "); }},
        {"label one alternative left", [](VUVSelectionMask& m) { SetText(m.libl, "loyer\xC2\xC2\r"), m.libO = 0; }},
        {"label separators only", [](VUVSelectionMask& m) { SetText(m.libl, "\xC2\xC2"); }},
        {"dates", [](VUVSelectionMask& m) { m.datM = 4, SetText(m.datMin, "01/03/07"), SetText(m.datMax, "31/03/07"); }},
        {"date expression", [](VUVSelectionMask& m) { m.datM = 6, SetText(m.datMin, "AUJOURDHUI()-30"); }},
        {"date pointe", [](VUVSelectionMask& m) { m.daPM = 7, SetText(m.daPMin, "15/02/2026"); }},
        {"cheques", [](VUVSelectionMask& m) { m.chqM = 5, SetText(m.chqMin, "1000"), SetText(m.chqMax, "2000"); }},
        {"releve", [](VUVSelectionMask& m) { m.relM = 6, SetText(m.relMin, "12"); }},
        {"piece", [](VUVSelectionMask& m) { m.pieM = 3, SetText(m.pieMin, "F-2026-001"); }},
        {"months", [](VUVSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0), m.mois[2] = 1; }},
        {"no month", [](VUVSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0); }},
        {"no split lines", [](VUVSelectionMask& m) { m.ssop = 0, m.prev = 0; }},
    };
    struct Amount {
        int16_t direction, kind;
        double first, second;
    };
    // The record holds expenses negative and income positive; either sign takes any.
    std::vector<Amount> amounts;
    for (int16_t kind = 1; kind <= 7; ++kind) {
        amounts.push_back({kSelEitherSign, kind, -50, -10});
        amounts.push_back({kSelEitherSign, kind, 10, 50});
        amounts.push_back({kSelEitherSign, kind, -20, 30});
        amounts.push_back({kSelEitherSign, kind, 0, 0});
        amounts.push_back({kSelExpenses, kind, -50, -10});
        amounts.push_back({kSelIncome, kind, 10, 50});
    }
    amounts.push_back({1, 2, 10.004, 0});
    amounts.push_back({kSelEitherSign, kSelKindOutside, -10, -839508.73}); // bounds given the wrong way
    amounts.push_back({kSelEitherSign, kSelKindBetween, 50, 10});
    for (const CPDataEncoding e : {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPMacIntelEncoding())}) {
        std::vector<std::pair<std::string, VUVSelectionMask>> masks;
        for (const Row& row : rows) {
            VUVSelectionMask m;
            row.set(m);
            masks.emplace_back(row.name, m);
        }
        VUVSelectionMask lists;
        lists.SetList(&VUVSelectionMask::cate, Ids({0, salaire}));
        lists.SetList(&VUVSelectionMask::mode, Ids({cheque}));
        lists.SetList(&VUVSelectionMask::tier, Ids({dupont}));
        masks.emplace_back("lists", lists);
        for (const Amount& a : amounts) {
            VUVSelectionMask m;
            m.mntT = a.direction, m.mntM = a.kind, m.mntMin = a.first, m.mntMax = a.second;
            m.tvaT = a.direction, m.tvaM = a.kind, m.tvaMin = a.first / 10, m.tvaMax = a.second / 10;
            masks.emplace_back("amount " + std::to_string(a.direction) + "/" + std::to_string(a.kind) + " " +
                                   std::to_string(a.first),
                               m);
        }
        for (const auto& [name, mask] : masks) {
            SCOPED_TRACE(name + (CPNeedByteSwapping(e) ? " swapped" : " native"));
            CPStackHandle first(ToList(mask, e));
            VUVSelectionMask back;
            ASSERT_TRUE(back.ConvertSelectionToMask(first, e, compte));
            CPStackHandle second(ToList(back, e));
            EXPECT_EQ(Bytes(first), Bytes(second));
        }
    }
}

// A list from a file may hold its amount bounds as doubles, damaged ones included: the
// record read from it writes a list that reads back to the same record.
TEST_F(Selections, DoubleAmountBoundsRoundTrip) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        const char* name;
        int16_t kind;
        double first, second;
    } rows[] = {
        {"two negative", kSelKindBetween, -50, -10},
        {"reversed negative", kSelKindBetween, -10, -50},
        {"low not a number", kSelKindBetween, nan, -10},
        {"high not a number", kSelKindOutside, -50, nan},
        {"both not a number", kSelKindBetween, nan, nan},
        {"infinite", kSelKindBetween, -inf, inf},
        {"single not a number", kSelKindFrom, nan, 0},
    };
    for (const CPDataEncoding e : {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPMacIntelEncoding())}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (CPNeedByteSwapping(e) ? " swapped" : " native"));
            CPStackHandle file(NewSelection(e));
            AddMontantRangeCriteria(file, e, kCPSelectionAnd, kSelMontant, row.kind, row.first, row.second);
            VUVSelectionMask read;
            ASSERT_TRUE(read.ConvertSelectionToMask(file, e, compte));
            CPStackHandle first(ToList(read, e));
            VUVSelectionMask back;
            ASSERT_TRUE(back.ConvertSelectionToMask(first, e, compte));
            CPStackHandle second(ToList(back, e));
            EXPECT_EQ(Bytes(first), Bytes(second));
        }
    }
}

TEST_F(Selections, ReadingBackGivesTheRecordsFields) {
    const CPDataEncoding e = CPMacPowerPCEncoding();
    VUVSelectionMask mask;
    EXPECT_EQ(GetIdListCount(nullptr), 0);
    CPStackHandle empty(ToList(mask, e));
    CPSelection header;
    ASSERT_TRUE(GetSelection(empty, e, &header, nullptr));
    EXPECT_EQ(header.count, 0); // a default record selects everything

    mask.SetList(&VUVSelectionMask::cate, Ids({0, salaire}));
    mask.mntT = kSelExpenses, mask.mntM = kSelKindBetween, mask.mntMin = -50, mask.mntMax = -10;
    SetText(mask.libl, "a\xC2" "b");
    mask.libO = 0;
    mask.poin = 0;
    SetText(mask.chqMin, "12345678"); // cut to 7
    mask.chqM = 2;
    CPStackHandle h(ToList(mask, e));
    VUVSelectionMask back;
    ASSERT_TRUE(back.ConvertSelectionToMask(h, e, compte));
    EXPECT_EQ(IdsOf(back.GetList(back.cate)), (std::vector<short>{0, salaire}));
    EXPECT_EQ(int(back.mntT), kSelExpenses);
    EXPECT_EQ(int(back.mntM), kSelKindBetween);
    EXPECT_DOUBLE_EQ(double(back.mntMin), -50);
    EXPECT_DOUBLE_EQ(double(back.mntMax), -10);
    EXPECT_EQ(int(back.libO), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.libl + 1), back.libl[0]), "a\xC2" "b");
    EXPECT_TRUE(back.prev && back.enga && !back.poin);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.chqMin + 1), back.chqMin[0]), "1234567");
    EXPECT_TRUE(back.ssop);

    // Ids without a record are dropped: alone, no criterion; among others, the rest.
    const auto count = [&](std::initializer_list<short> ids) {
        VUVSelectionMask m;
        m.SetList(&VUVSelectionMask::tier, Ids(ids));
        CPStackHandle list(ToList(m, e));
        CPSelection head;
        GetSelection(list, e, &head, nullptr);
        VUVSelectionMask read;
        read.ConvertSelectionToMask(list, e, compte);
        return std::make_pair(head.count, IdsOf(read.GetList(read.tier)));
    };
    EXPECT_EQ(count({77}), std::make_pair(int16_t(0), std::vector<short>{}));
    EXPECT_EQ(count({77, dupont}), std::make_pair(int16_t(2), std::vector<short>{dupont})); // and the split one
    EXPECT_EQ(count({77, 78}), std::make_pair(int16_t(0), std::vector<short>{}));
    // The missing id beside an existing one writes what that one alone writes, as it reads back.
    VUVSelectionMask withMissing, alone;
    withMissing.SetList(&VUVSelectionMask::tier, Ids({77, dupont}));
    alone.SetList(&VUVSelectionMask::tier, Ids({dupont}));
    CPStackHandle withMissingList(ToList(withMissing, e)), aloneList(ToList(alone, e));
    EXPECT_EQ(Bytes(withMissingList), Bytes(aloneList));

    // Copies never share a list; assigning to itself keeps them.
    VUVSelectionMask copy = back;
    EXPECT_NE(uint32_t(copy.cate), uint32_t(back.cate));
    const VUVSelectionMask& self = copy; // named apart, as a plain copy = copy reads as a slip
    copy = self;
    EXPECT_EQ(IdsOf(copy.GetList(copy.cate)), (std::vector<short>{0, salaire}));

    // A malformed list converts to false and leaves the record as it was.
    CPSetHandleSize(h, CPGetHandleSize(h) - 3);
    EXPECT_FALSE(back.ConvertSelectionToMask(h, e, compte));
    EXPECT_EQ(int(back.mntM), kSelKindBetween);
    EXPECT_FALSE(back.ConvertSelectionToMask(nullptr, e, compte));
}

TEST_F(Selections, EachCriterionSelectsTheExpectedOperations) {
    Operation a = MakeOp(-45.10, kOpPrevu, Day(3, 3), alimentation);
    SetText(a.libelle, "Supermarch\x8E Casino");
    SetText(a.noCheque, "1234");
    a.mode = cheque;
    const int32_t courses = Add(a);
    Operation b = MakeOp(-700, kOpPointe, Day(5, 3), loyer);
    SetText(b.libelle, "Loyer mars");
    SetText(b.releve, "12");
    b.datePointe = Day(10, 3);
    b.tiers = dupont;
    const int32_t rent = Add(b);
    Operation c = MakeOp(2000, kOpEngage, Day(28, 4), salaire);
    SetText(c.libelle, "Salaire avril");
    const int32_t pay = Add(c);
    Operation d = MakeOp(-100, kOpEngage, Day(2, 4), 0);
    SetText(d.libelle, "Divers");
    const int32_t split = Add(d);
    AddLine(split, MakeLine(-60, 0, alimentation, 4));
    AddLine(split, MakeLine(-40, 0, loyer, 4));
    const std::vector<int32_t> all = {courses, rent, pay, split};

    struct Case {
        const char* name;
        std::function<void(VUVSelectionMask&)> set;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", [](VUVSelectionMask&) {}, all},
        {"label", [](VUVSelectionMask& m) { SetText(m.libl, "supermarche"); }, {courses}},
        {"label any", [](VUVSelectionMask& m) { SetText(m.libl, "loyer\xC2" "avril"); }, {rent, pay}},
        {"label all", [](VUVSelectionMask& m) { SetText(m.libl, "loyer\xC2" "avril"), m.libO = 0; }, {}},
        {"label spaces", [](VUVSelectionMask& m) { SetText(m.libl, "  "); }, {}},
        {"expenses 10 to 50", [](VUVSelectionMask& m) { m.mntT = 2, m.mntM = 4, m.mntMin = -50, m.mntMax = -10; },
         {courses}},
        {"income", [](VUVSelectionMask& m) { m.mntT = 3; }, {pay}},
        {"magnitude at least 100",
         [](VUVSelectionMask& m) { m.mntM = 6, m.mntMin = 100; }, {rent, pay, split}},
        {"planned", [](VUVSelectionMask& m) { m.enga = m.poin = 0; }, {courses}},
        {"not reconciled", [](VUVSelectionMask& m) { m.poin = 0; }, {courses, pay, split}},
        {"march", [](VUVSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0), m.mois[2] = 1; },
         {courses, rent}},
        {"no month", [](VUVSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0); }, {}},
        {"dates", [](VUVSelectionMask& m) { m.datM = 4, SetText(m.datMin, "01/03/2026"), SetText(m.datMax, "05/03/2026"); },
         {courses, rent}},
        {"date pointe", [](VUVSelectionMask& m) { m.daPM = 2, SetText(m.daPMin, "10/03/2026"); }, {rent}},
        {"cheque begins", [](VUVSelectionMask& m) { m.chqM = 6, SetText(m.chqMin, "12"); }, {courses}},
        {"cheque equal", [](VUVSelectionMask& m) { m.chqM = 2, SetText(m.chqMin, "1234"); }, {courses}},
        {"releve", [](VUVSelectionMask& m) { m.relM = 2, SetText(m.relMin, "12"); }, {rent}},
        {"releve ends", [](VUVSelectionMask& m) { m.relM = 7, SetText(m.relMin, "2"); }, {rent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUVSelectionMask m;
        m.ssop = 0;
        c.set(m);
        EXPECT_EQ(Selected(m, all), c.expected);
    }

    // Lists by name: {none, Salaire}; a mode; a third party gone.
    VUVSelectionMask m;
    m.ssop = 0;
    m.SetList(&VUVSelectionMask::cate, Ids({0, salaire}));
    EXPECT_EQ(Selected(m, all), (std::vector<int32_t>{pay, split}));
    m.SetList(&VUVSelectionMask::cate, nullptr);
    m.SetList(&VUVSelectionMask::mode, Ids({cheque}));
    EXPECT_EQ(Selected(m, all), std::vector<int32_t>{courses});
    m.SetList(&VUVSelectionMask::mode, nullptr);
    m.SetList(&VUVSelectionMask::tier, Ids({dupont}));
    EXPECT_EQ(Selected(m, all), std::vector<int32_t>{rent});

    // Split lines: only the split operation has a line in Alimentation besides courses.
    m = VUVSelectionMask();
    m.SetList(&VUVSelectionMask::cate, Ids({alimentation}));
    m.ssop = 0;
    EXPECT_EQ(Selected(m, all), std::vector<int32_t>{courses});
    m.ssop = 1;
    EXPECT_EQ(Selected(m, all), (std::vector<int32_t>{courses, split}));

    // Each split line on its own, once the split criterion is taken out (as the
    // totals and the filters do: left in, it would admit every line of the operation).
    CPStackHandle h(ToList(m, CPMacIntelEncoding()));
    EXPECT_TRUE(RemoveSousOperationCriteria(h, CPMacIntelEncoding()));
    Operation op = Get(split);
    SousOperation line;
    int32_t id = 0;
    std::vector<bool> lines;
    for (bool more = compte.GetFirstSousOperation(op, &line, &id); more;
         more = compte.GetNextSousOperation(op, &line, &id))
        lines.push_back(SousOperationIsSelected(&compte, op, line, h, CPMacIntelEncoding()));
    EXPECT_EQ(lines, (std::vector<bool>{true, false}));
    EXPECT_FALSE(RemoveSousOperationCriteria(h, CPMacIntelEncoding()));
    EXPECT_FALSE(OperationIsSelected(&compte, op, h, CPMacIntelEncoding()));
    EXPECT_FALSE(OperationIsSelected(&compte, op, nullptr, CPMacIntelEncoding()));
}

// The totals engine's saved filters now read what a walk applying the same selection finds.
TEST_F(Selections, SavedFilterTotalsEqualAWalk) {
    const int32_t split = Add(MakeOp(-100, kOpEngage, Day(2, 4), 0));
    AddLine(split, MakeLine(-60, 0, alimentation, 4));
    AddLine(split, MakeLine(-40, 0, loyer, 4));
    Add(MakeOp(-45, kOpEngage, Day(3, 3), alimentation));
    Add(MakeOp(-700, kOpPointe, Day(5, 3), loyer));
    Operation withVat = MakeOp(-120, kOpPrevu, Day(9, 4), alimentation);
    withVat.montantTva = -20;
    Add(withVat);

    VUVSelectionMask mask;
    mask.SetList(&VUVSelectionMask::cate, Ids({alimentation}));
    for (bool sousOps : {false, true}) {
        SCOPED_TRACE(sousOps ? "with split lines" : "operations only");
        mask.ssop = sousOps;
        auto* filters = compte.GetFilters();
        const short filter = filters->GetUniqueID();
        filters->AddResource(filter, Pascal(sousOps ? "lignes" : "ops"), mask, nullptr);

        // The walk: admitted operations net of VAT; with split lines each admitted
        // line moves its share from its operation to itself.
        CPStackHandle h(ToList(mask, CPMacIntelEncoding()));
        const bool lines = RemoveSousOperationCriteria(h, CPMacIntelEncoding());
        std::map<int, double> walk;
        Operation op;
        int32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
            if (OperationIsSelected(&compte, op, h, CPMacIntelEncoding())) walk[op.mois] += op.montant - op.montantTva;
            if (!lines) continue;
            SousOperation s;
            int32_t id = 0;
            for (bool l = compte.GetFirstSousOperation(op, &s, &id); l; l = compte.GetNextSousOperation(op, &s, &id)) {
                const double net = s.montant - s.montantTva;
                if (OperationIsSelected(&compte, op, h, CPMacIntelEncoding())) walk[op.mois] -= net;
                if (SousOperationIsSelected(&compte, op, s, h, CPMacIntelEncoding())) walk[s.mois] += net;
            }
        }
        for (int month : {3, 4}) {
            ExtMontantSet total;
            Totaux().GetFiltreMonthTotaux(filter, uint16_t(month), 2026, &total);
            EXPECT_NEAR(double(total), walk[month], 1e-9) << month;
        }
        ExtMontantSet march;
        Totaux().GetFiltreMonthTotaux(filter, 3, 2026, &march);
        EXPECT_NEAR(double(march), -45, 1e-9); // no longer zero
    }
}

} // namespace

namespace {

// The editor's handlers answer with the document's current sets; the account's
// variables list its dictionary names before its own.
TEST_F(Selections, HandlersAnswerWithTheDocumentsSets) {
    VUVCompteSelectionHandler handler(compte);
    VUVSelectionHandler_T<VUVSelectionMask>& typed = handler;
    EXPECT_EQ(typed.GetCategories(), compte.GetCategories());
    EXPECT_EQ(typed.GetModes(), compte.GetModes());
    EXPECT_EQ(typed.GetAffectations(), compte.GetAffectations());
    EXPECT_EQ(typed.GetTiers(), compte.GetTiers());
    EXPECT_EQ(typed.GetAffaires(), compte.GetAffaires());
    EXPECT_EQ(typed.GetTauxTva(), compte.GetTVAs());
    EXPECT_EQ(typed.GetDico(), compte.GetDico());
    EXPECT_EQ(typed.GetSelections(), compte.GetSelections());

    AddNamed(*compte.GetDico(), "Loyer mensuel");
    CPVariablesProvider* variables = handler.GetVariables();
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(variables->GetNbOfVariables(), compte.GetNbOfVariables() + 1);
    VariablesInfos first{};
    variables->GetVariablesInfos(1, first);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first.name + 1), first.name[0]), "Loyer mensuel");

    VUVUserSelectionHandler none(nullptr);
    EXPECT_EQ(none.GetCategories(), nullptr);
    EXPECT_EQ(none.GetSelections(), nullptr);
    EXPECT_EQ(none.GetVariables(), nullptr);
}

} // namespace
