#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/International.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A group's currency functions: USD at half a euro, GBP without a known rate.
class TestCurrencies : public CPFunctionsProvider {
public:
    explicit TestCurrencies(CPFunctionsProvider* next) : CPFunctionsProvider(next, 2) {}
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                          bool& ok) override {
        const std::string n = Text(name);
        if (n == "USD") {
            ok = params.count == 1;
            if (ok) result = params.params[0] * 0.5;
            return true;
        }
        if (n == "GBP") {
            ok = false;
            return true;
        }
        return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
    }
};

class Formula : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetIntl();
        // Saturday 15 March 2008, 10:30.
        PlatformSetTestClock(CPGetDate(15, 3, 2008) + 10 * 3600 + 30 * 60);
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        PlatformResetIntl();
    }

    struct Outcome {
        bool ok;
        double value;
        int16_t error, position, length;
    };
    static Outcome Eval(const char* text, CPFunctionsProvider* provider) {
        CPString s(text);
        Outcome o{false, -999.0, -1, -1, -1};
        o.ok = CPEvaluateFormule(s, provider, o.value, o.error, o.position, o.length);
        return o;
    }
    Outcome Eval(const char* text) { return Eval(text, &currencies); }

    CPStdDateFxDateFunctions dates;
    CPStandardFunctions standard{&dates};
    TestCurrencies currencies{&standard};
};

double Day(int d, int m, int y) {
    return double(CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) / 86400u);
}

TEST_F(Formula, EvaluatesArithmetic) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2+3*4", 14},
        {"2*3^2", 18},
        {"(2+3)*4", 20},
        {"-(2+3)", -5},
        {"2^3^2", 512}, // powers group from the right
        {"-2^2", 4},    // a leading minus belongs to its number
        {"2*-3", -6},   // a minus after an operator is the sign of what follows
        {"2*+3", 6},
        {"2--3", 5},
        {"2^-1", 0.5},
        {"2*-(1+2)", -6},
        {"10-2^2", 6}, // a minus between operands stays a subtraction
        {"10-6/2", 7},
        {"10-2*3", 4},
        {"12/6/2", 1}, // divisions group from the left
        {"12/2*3/2", 9},
        {"8/2^2", 2},
        {"3(4)", 7},       // operands without an operator are added
        {"3 4", 34},       // spaces inside a number are skipped
        {"2*/3", 2.0 / 3}, // the later operator replaces the earlier
        {"2+", 2},         // a trailing operator is ignored
        {"*3", 3},
        {"", 0},
        {"   ", 0},
        {"()", 0},
        {"1+2+3+4+5+6+7+8+9", 45},
        {"1+2+3+4+5+6+7+8+(9+10)", 55}, // a group is one operand
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"0,07", 0.07},
        {"1 234,5", 1234.5},
        {"1\xCA"
         "234,5",
         1234.5},        // the no-break thousands separator
        {"1,2,3", 12.3}, // the last decimal point counts
        {",5+.5", 1},
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.error;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
        if (o.ok) {
            EXPECT_EQ(o.error, 0) << c.text;
        }
    }
}

TEST_F(Formula, StandardFunctions) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"ABS(-3)", 3},
        {"abs(2-5)", 3}, // names ignore case
        {"MIN(4;2;8)", 2},
        {"MAX(4;2;8)", 8},
        {"MAX(1;ABS(-5);(2+1))", 5},
        {"MIN(3; ;1)", 1}, // an empty argument is skipped
        {"ENT(2,7)", 2},
        {"ENT(-2,7)", -2},
        {"TVA(119,6;19,6)", 19.6},
        {"HT(119,6;19,6)", 100},
        {"ANNEE()", 2008},
        {"MOIS()", 3},
        {"JOUR()", 15},
        {"ANNEE(7)", 2008}, // arguments ignored
        {"2*ABS(-3)+1", 7},
        {"MAX(1;2;3;4;5;6;7;8)", 8},
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.error;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
}

TEST_F(Formula, DateFunctionsGiveDayNumbers) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"FINMOIS(2;2008)", Day(29, 2, 2008)},
        {"FINMOIS(2;2007)", Day(28, 2, 2007)},
        {"FINMOIS(12;2008)", Day(31, 12, 2008)},
        {"FINMOIS()", Day(31, 3, 2008)},
        {"DEBUTMOIS()", Day(1, 3, 2008)},
        {"DEBUTMOIS(14;2008)", Day(1, 2, 2009)}, // months beyond 12 move the year
        {"DEBUTMOIS(-1)", Day(1, 11, 2007)},
        {"DATE()", Day(15, 3, 2008)},
        {"DATE(5)", Day(5, 3, 2008)},
        {"DATE(5;7)", Day(5, 7, 2008)},
        {"DATE(31;12;2008)", Day(31, 12, 2008)},
        {"DATE(1;13;2008)", Day(1, 1, 2009)},
        {"DATE(1;0;2008)", Day(1, 12, 2007)},
        {"DATE(32;1;2008)", Day(1, 2, 2008)}, // days carry over
        {"DATE(1;1;5)", Day(1, 1, 2005)},     // two-digit years
        {"DEBUTANNEE()", Day(1, 1, 2008)},
        {"FINANNEE(9)", Day(31, 12, 2009)},
        {"DATE(1;1;1904)", 0},
        {"DATE()-DEBUTANNEE()", 74},
        {"JOURDATE()", 15},
        {"MOISDATE()", 3},
        {"ANNEEDATE()", 2008},
        {"JOURDATE(DATE(29;2;2008))", 29},
        {"MOISDATE(FINMOIS(2;2008)+1)", 3},
        {"ANNEEDATE(FINANNEE(2008)+1)", 2009},
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.error;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
    // Other counts of arguments are refused.
    for (const char* text : {"DATE(1;2;3;4)", "FINMOIS(1;2;3)", "JOURDATE(1;2)", "FINANNEE(1;2)"})
        EXPECT_EQ(Eval(text).error, kFormuleBadArguments) << text;
}

TEST_F(Formula, SelectionDates) {
    const uint32_t now = CPGetDate();
    const struct {
        const char* text;
        uint32_t date;
    } cases[] = {
        {"FINMOIS(2;2008)", CPGetDate(29, 2, 2008)},
        {"finmois(2; 2008)", CPGetDate(29, 2, 2008)},
        {"DATE()-1", CPGetDate(14, 3, 2008)},
        {"31/12/2007", CPGetDate(31, 12, 2007)}, // a date text stays a date
        {"5/1", CPGetDate(5, 1, 2008)},
        {"", 0},
        {"DATE(1;1;1800)", 0}, // clipped to the first date
        {"INCONNUE()", now},   // a failed formula gives now
        {"DATE(1;1;0)/0", now},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPEvaluateSelectionDate(CPString(c.text)), c.date) << c.text;
}

TEST_F(Formula, CurrencySuffixAsksTheChain) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"100USD", 50},           {"100 USD", 50},   {"100 USD+10", 60}, {"2*10USD", 10},
        {"1 000,50 USD", 500.25}, {"ABS(-4USD)", 2}, // the sign is applied after the conversion
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.error;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
    // The chain sees a currency it does not know, or one it knows without a rate.
    Outcome o = Eval("100 XYZ");
    EXPECT_EQ(o.error, kFormuleUnknownFunction);
    EXPECT_EQ(o.position, 5);
    EXPECT_EQ(o.length, 3);
    o = Eval("5GBP");
    EXPECT_EQ(o.error, kFormuleBadArguments);
    EXPECT_EQ(o.position, 2);
    EXPECT_EQ(o.length, 3);
}

TEST_F(Formula, ErrorsGiveCodeAndPlace) {
    const struct {
        const char* text;
        int16_t error, position, length;
    } cases[] = {
        {"1+2+3+4+5+6+7+8+9+10", kFormuleTooComplex, 19, 0},
        {"2+#", kFormuleBadCharacter, 3, 1},
        {"2;3", kFormuleBadCharacter, 2, 1},
        {"(1+#)", kFormuleBadCharacter, 4, 1},    // inside parentheses
        {"ABS(1+#)", kFormuleBadCharacter, 7, 1}, // inside an argument
        {"MAX(1;(2+#))", kFormuleBadCharacter, 10, 1},
        {"1/0", kFormuleNotFinite, 1, 3},
        {"0/0", kFormuleNotFinite, 1, 3},
        {"(2+3", kFormuleParenthesis, 1, 1},
        {"2+3)", kFormuleParenthesis, 4, 1},
        {"ABS(2", kFormuleParenthesis, 4, 1},
        {"FOO(1)", kFormuleUnknownFunction, 1, 3},
        {"2*FOO(1)", kFormuleUnknownFunction, 3, 3},
        {"ABS", kFormuleNoParenthesis, 1, 3},
        {"2+ABS", kFormuleNoParenthesis, 3, 3},
        {"MAX(1;2;3;4;5;6;7;8;9)", kFormuleTooManyArgs, 1, 3},
        {"MIN()", kFormuleBadArguments, 1, 3},
        {"ABS(1;2)", kFormuleBadArguments, 1, 3},
        {"TVA(1)", kFormuleBadArguments, 1, 3},
        {"2+HT(1;2;3)", kFormuleBadArguments, 3, 2},
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.value, -999.0) << c.text << ": the result is left alone";
        EXPECT_EQ(o.error, c.error) << c.text;
        EXPECT_EQ(o.position, c.position) << c.text;
        EXPECT_EQ(o.length, c.length) << c.text;
    }
    // Without a provider every name and every suffix is unknown.
    for (const char* text : {"ABS(1)", "100USD"})
        EXPECT_EQ(Eval(text, nullptr).error, kFormuleUnknownFunction) << text;
}

TEST_F(Formula, DeepNestingIsAnErrorNotACrash) {
    auto nested = [](int depth, const std::string& open, const std::string& inner) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += open;
        s += inner;
        for (int i = 0; i < depth; ++i)
            s += ")";
        return s;
    };
    Outcome o = Eval(nested(20, "(", "7").c_str());
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.value, 7);
    EXPECT_EQ(Eval(nested(100, "(", "7").c_str()).error, kFormuleTooComplex);
    EXPECT_EQ(Eval(nested(40, "ABS(", "7").c_str()).error, kFormuleTooComplex);
    // The longest text of openings only.
    EXPECT_EQ(Eval(std::string(255, '(').c_str()).error, kFormuleParenthesis);
}

TEST_F(Formula, DecimalCharacterFollowsTheSystem) {
    PlatformIntlSettings intl = PlatformIntlSettings::French();
    intl.decimalChar = '.';
    intl.thousandSep = ',';
    PlatformSetIntl(intl);
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1,234.5", 1234.5}, {"TVA(119.6;19.6)", 19.6}, {"1,5", 15}, // the thousands separator is skipped
    };
    for (const auto& c : cases) {
        const Outcome o = Eval(c.text);
        EXPECT_TRUE(o.ok) << c.text;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
    // A full stop that is the thousands separator is no decimal point.
    intl.decimalChar = ',';
    intl.thousandSep = '.';
    PlatformSetIntl(intl);
    EXPECT_DOUBLE_EQ(Eval("1.234,5").value, 1234.5);
}

TEST_F(Formula, ProvidersListTheirFunctionsAlongTheChain) {
    EXPECT_EQ(currencies.GetNbOfFunctions(), 2 + 9 + 8);
    FunctionInfos infos;
    currencies.GetFunctionsInfos(2, infos); // a provider without descriptions
    EXPECT_EQ(Text(infos.name), "");
    currencies.GetFunctionsInfos(3, infos);
    EXPECT_EQ(Text(infos.name), "ABS");
    EXPECT_EQ(Text(infos.arguments), "x");
    EXPECT_FALSE(Text(infos.description).empty());
    currencies.GetFunctionsInfos(2 + 9 + 6, infos);
    EXPECT_EQ(Text(infos.name), "FINMOIS");
    currencies.GetFunctionsInfos(2 + 9 + 9, infos);
    EXPECT_EQ(Text(infos.name), "");
}

TEST(FormulaInfos, SplitsNameArgumentsAndDescription) {
    const std::string longPart(40, 'x');
    const struct {
        std::string text, name, arguments, description;
    } cases[] = {
        {"ABS|ABS(x)|Valeur absolue", "ABS", "ABS(x)", "Valeur absolue"},
        {"ABS|ABS(x)", "ABS", "ABS(x)", "ABS(x)"},
        {"ABS", "ABS", "ABS", "ABS"},
        {"", "", "", ""},
        {"|a|b|c", "", "a", "b"},
        {"N|" + longPart + "|" + longPart, "N", std::string(31, 'x'), std::string(31, 'x')},
    };
    for (const auto& c : cases) {
        FunctionInfos infos;
        std::memset(&infos, 0x55, sizeof infos);
        CPStrToFunctionInfo(CPString(c.text.c_str()), infos);
        EXPECT_EQ(Text(infos.name), c.name) << c.text;
        EXPECT_EQ(Text(infos.arguments), c.arguments) << c.text;
        EXPECT_EQ(Text(infos.description), c.description) << c.text;
    }
}

TEST(FormulaInfos, CompareNamesWithListItems) {
    EXPECT_TRUE(CPFunctionCompare(CPString("abs"), kFormuleFunctionStrings, 1));
    EXPECT_TRUE(CPFunctionCompare(CPString("Ann\x8E"
                                           "e"),
                                  kFormuleFunctionStrings, 5)); // diacritics ignored
    EXPECT_FALSE(CPFunctionCompare(CPString("ABSX"), kFormuleFunctionStrings, 1));
    // An item without a bar is compared exactly.
    const CPString item(short(258), short(1));
    ASSERT_GT(item.GetLength(), 0);
    EXPECT_EQ(CPStrPos(item, static_cast<unsigned char>('|')), 0);
    EXPECT_TRUE(CPFunctionCompare(item, 258, 1));
    CPString other(item);
    unsigned char* chars = other;
    chars[1] = chars[1] >= 'A' && chars[1] <= 'Z' ? chars[1] + 32 : chars[1] - 32;
    EXPECT_FALSE(CPFunctionCompare(other, 258, 1));
}

} // namespace
