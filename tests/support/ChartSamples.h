// A chart of months in up to three series for renderer tests and benches: values that
// go below zero, French month names, one colour per series.
#pragma once

#include "graphics/graphicBaseView.h"

#include <cmath>
#include <memory>
#include <string>

inline PlatformRGBA ChartSampleColor(int serie) {
    static constexpr PlatformRGBA kColors[3] = {{0.20f, 0.40f, 0.80f, 1}, {0.85f, 0.35f, 0.20f, 1}, {0.30f, 0.65f, 0.30f, 1}};
    return kColors[(serie - 1) % 3];
}

inline float ChartSampleValue(int serie, int entry) {
    return float(std::round(400 * std::sin(0.7 * entry + serie) + 150 * serie + 37 * (entry % 3)));
}

inline std::string ChartSampleName(int serie, int entry) {
    static const char* const kMonths[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                            "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    return std::string(kMonths[(entry - 1) % 12]) + (serie > 1 ? " " + std::to_string(2022 + serie) : "");
}

// Series titles and colours, then one element per entry, as the chart view feeds them.
template <class Element>
inline void FillChartSample(graphicBaseView& view, int entries, int series) {
    view.resetGraph();
    view.setTitle("Dépenses 2023");
    view.setColor(ChartSampleColor(1));
    if (series >= 2) {
        view.setTitle2("Dépenses 2024");
        view.setColor2(ChartSampleColor(2));
    }
    if (series >= 3) {
        view.setTitle3("Dépenses 2025");
        view.setColor3(ChartSampleColor(3));
    }
    for (int e = 1; e <= entries; ++e) {
        auto element = std::make_shared<Element>();
        if (series == 1)
            element->createOneBarWithName(ChartSampleName(1, e), ChartSampleValue(1, e), ChartSampleColor(1));
        else if (series == 2)
            element->createTwoBarsWithName(ChartSampleName(1, e), ChartSampleName(2, e), ChartSampleValue(1, e),
                                           ChartSampleColor(1), ChartSampleValue(2, e), ChartSampleColor(2));
        else
            element->createThreeBarsWithName(ChartSampleName(1, e), ChartSampleName(2, e), ChartSampleName(3, e),
                                             ChartSampleValue(1, e), ChartSampleColor(1), ChartSampleValue(2, e),
                                             ChartSampleColor(2), ChartSampleValue(3, e), ChartSampleColor(3));
        element->setPrecision(0);
        view.addElement(element);
    }
}
