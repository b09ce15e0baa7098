#include "graphics/CPChartNumbers.h"
#include "graphics/CPGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Pascal(const std::string& s) {
    std::vector<unsigned char> p(s.size() + 1);
    p[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), p.begin() + 1);
    return p;
}

std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

struct Heard {
    Heard(uint32_t c, int16_t first = 0, int16_t second = 0) : code(c), a(first), b(second) {}
    uint32_t code;
    int16_t a;
    int16_t b;
    std::string text;
    bool operator==(const Heard&) const = default;
};

struct Recorder : CPListener {
    std::vector<Heard> heard;
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void* data) override {
        EXPECT_EQ(cls, kCPGraphBroadcast);
        Heard h{code};
        if (code == kCPGraphSeriesCount || code == kCPGraphSerieName || code == kCPGraphSerieColor)
            h.a = *static_cast<int16_t*>(data);
        else if (code == kCPGraphValue) {
            h.a = static_cast<CPGraphValueChange*>(data)->serie;
            h.b = static_cast<CPGraphValueChange*>(data)->entry;
        } else if (code == kCPGraphEntryName)
            h.text = Text(static_cast<unsigned char*>(data));
        heard.push_back(h);
    }
};

struct ChartModel : ::testing::Test {
    CPGraph graph{3};
    Recorder recorder;
    ChartModel() { graph.AddListener(&recorder, true); }
};

TEST_F(ChartModel, NewModelHasItsSeriesAndTheUnitRange) {
    EXPECT_EQ(graph.GetNbOfSeries(), 3);
    EXPECT_EQ(graph.GetNbOfEntries(), 0);
    EXPECT_EQ(graph.GetMinValue(), -1.0);
    EXPECT_EQ(graph.GetMaxValue(), 1.0);
}

TEST_F(ChartModel, ValueBeyondTheEndFillsTheGapAndRaisesTheCount) {
    graph.SetValue(1, 5, 42.0, kCPWhiteColor);
    EXPECT_EQ(graph.GetNbOfEntries(), 5);
    for (short e = 1; e <= 4; ++e) {
        double v = -1;
        RGBColor c{1, 1, 1};
        ASSERT_TRUE(graph.GetValue(1, e, &v, &c));
        EXPECT_EQ(v, 0);
        EXPECT_EQ(c, kCPBlackColor);
    }
    double v = 0;
    EXPECT_EQ(graph.GetValue(1, 5, &v), 1);
    EXPECT_EQ(v, 42.0);
    EXPECT_EQ(graph.GetValue(1, 6, &v), 0);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{kCPGraphValue, 1, 5}}));
}

TEST_F(ChartModel, ReplacingAValueRecomputesTheRange) {
    graph.ClearEntries();
    graph.SetValue(1, 1, 12.5);
    graph.SetValue(1, 2, -3);
    EXPECT_EQ(graph.GetMinValue(), -3);
    EXPECT_EQ(graph.GetMaxValue(), 12.5);
    graph.SetValue(1, 1, 2);
    EXPECT_EQ(graph.GetMaxValue(), 2);
}

TEST_F(ChartModel, NamesAreCutAt32Characters) {
    const auto longName = Pascal(std::string(40, 'x'));
    graph.SetEntryName(2, longName.data());
    unsigned char out[256];
    EXPECT_EQ(Text(graph.GetEntryName(2, out)), std::string(32, 'x'));
    EXPECT_EQ(Text(graph.GetEntryName(1, out)), "");
    EXPECT_EQ(Text(graph.GetEntryName(9, out)), "");
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].text, std::string(32, 'x'));

    graph.SetSerieName(2, longName.data(), kCPWhiteColor);
    graph.SetSerieSymbol(2, longName.data());
    EXPECT_EQ(Text(graph.GetSerieName(2, out)), std::string(32, 'x'));
    EXPECT_EQ(Text(graph.GetSerieSymbol(2, out)), std::string(32, 'x'));
}

TEST_F(ChartModel, MissingSeriesChangeNothingButStillBroadcast) {
    const auto name = Pascal("Loyer");
    graph.SetSerieName(9, name.data(), kCPWhiteColor);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{kCPGraphSerieName, 9}, {kCPGraphSerieColor, 9}}));
    unsigned char out[256] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(Text(graph.GetSerieName(9, out)), "abc");
    RGBColor color{7, 7, 7};
    EXPECT_EQ(*graph.GetSerieColor(9, &color), (RGBColor{7, 7, 7}));
    recorder.heard.clear();
    graph.SetValue(9, 1, 5);
    graph.SetValue(1, 0, 5);
    graph.SetValue(1, -3, 5);
    EXPECT_EQ(graph.GetNbOfEntries(), 0);
    EXPECT_EQ(recorder.heard.size(), 3u);
    EXPECT_EQ(graph.GetSerieSum(9, false), 0);
}

TEST_F(ChartModel, FewerSeriesKeepTheFirstAndBroadcastOnce) {
    const auto name = Pascal("Dépenses");
    graph.SetSerieName(1, name.data(), kCPWhiteColor);
    graph.SetValue(1, 1, 4);
    graph.SetValue(3, 1, 400);
    recorder.heard.clear();
    EXPECT_EQ(graph.SetNbOfSeries(1), 1);
    EXPECT_EQ(graph.GetNbOfSeries(), 1);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{kCPGraphSeriesCount, 1}}));
    unsigned char out[256];
    EXPECT_EQ(Text(graph.GetSerieName(1, out)), Text(name.data()));
    double v = 0;
    EXPECT_TRUE(graph.GetValue(1, 1, &v, nullptr));
    EXPECT_EQ(v, 4);
}

TEST_F(ChartModel, SumsOverAPrefixAndInMagnitude) {
    for (short e = 1; double v : {5.0, -7.0, 1.0, 100.0})
        graph.SetValue(2, e++, v);
    EXPECT_EQ(graph.GetSerieSum(2, 3, true), 13);
    EXPECT_EQ(graph.GetSerieSum(2, 3, false), -1);
    EXPECT_EQ(graph.GetSerieSum(2, false), 99);
    EXPECT_EQ(graph.GetSerieSum(2, true), 113);
}

TEST_F(ChartModel, ValueScale) {
    struct Case {
        const char* name;
        std::vector<double> values;
        short minDigit, maxDigit, exponent;
        double axisMin, axisMax;
    } cases[] = {
        {"0 to 37", {0, 37}, -1, 4, 1, -10, 40},
        {"-250 to 80", {-250, 80}, -3, 1, 2, -300, 100},
        {"-5 to 7", {-5, 7}, -5, 7, 0, -5, 7},
        {"equal powers", {-1200, 3400}, -2, 4, 3, -2000, 4000},
        {"infinity counts as 0", {std::numeric_limits<double>::infinity(), 37}, -1, 4, 1, -10, 40},
        {"NaN counts as 0", {std::nan(""), -std::numeric_limits<double>::infinity(), -250, 80}, -3, 1, 2, -300,
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph.ClearEntries();
        for (short e = 1; double v : c.values)
            graph.SetValue(1, e++, v);
        short digit = 99, exponent = 99;
        EXPECT_EQ(graph.GetMinPow10Value(&digit, &exponent), c.axisMin);
        EXPECT_EQ(digit, c.minDigit);
        EXPECT_EQ(exponent, c.exponent);
        EXPECT_EQ(graph.GetMaxPow10Value(&digit, &exponent), c.axisMax);
        EXPECT_EQ(digit, c.maxDigit);
        EXPECT_TRUE(std::isfinite(graph.GetSerieSum(1, false)));
    }
}

TEST_F(ChartModel, ClearingEmptiesEverySeries) {
    graph.SetValue(1, 3, 9);
    graph.SetValue(2, 1, -9);
    recorder.heard.clear();
    graph.ClearEntries(2);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{kCPGraphValue, 2, 0}}));
    EXPECT_EQ(graph.GetMinValue(), 0);
    EXPECT_EQ(graph.GetNbOfEntries(), 3);
    graph.ClearEntries();
    EXPECT_EQ(graph.GetNbOfEntries(), 0);
    EXPECT_EQ(graph.GetMaxValue(), 0);
    EXPECT_EQ(recorder.heard.back(), (Heard{kCPGraphEntriesCleared}));
}

TEST(ChartNumbers, Texts) {
    struct Case {
        double value;
        int32_t precision;  // -100: ten decimals (double2char)
        const char* text;
    } cases[] = {
        {2.5, 2, "2.5"},  {3.0, 2, "3"},       {300, 0, "300"},  {0.004, 2, "0"},
        {0.25, -100, "0.25"}, {300, -100, "300"}, {-12.50, 3, "-12.5"}, {0.1, 20, "0.1"},
        {1.0 / 3, 20, "0.333333333333333"},    {1.0 / 3, 15, "0.333333333333333"},
        {1.0 / 3, -1, "0.333333333333333"},    {1.0 / 3, 14, "0.33333333333333"},
        {0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.precision);
        char text[64];
        if (c.precision == -100)
            double2char(c.value, text, sizeof text);
        else
            double2char_precision(c.value, text, c.precision, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(ChartNumbers, LongTextsStayInTheirBuffer) {
    char text[8];
    std::memset(text, 'z', sizeof text);
    double2char_precision(1e300, text, 15, sizeof text);
    EXPECT_STREQ(text, "1000000");
    EXPECT_EQ(CPChartNumberText(1e300, 20).size(), 301u);
}

}  // namespace
