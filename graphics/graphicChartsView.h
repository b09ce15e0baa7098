// Bar and step charts: one group of up to three shaded bars per category on a sloping
// three-dimensional floor, or three slabs set one behind the other.
#pragma once

#include "graphics/graphicBaseView.h"

class graphicChartsView : public graphicBaseView {
public:
    using graphicBaseView::graphicBaseView;
    std::string ClassName() const override { return "graphicChartsView"; }

    // One part's bar between two floor points; returns its hit rectangle.
    struct Part {
        float value, pourcentage;
        PlatformRGBA color;
        uint8_t select;
    };
    PlatformFRect drawOneBar(PlatformCGContext& context, const ChartFrame& f, const Part& part, PlatformFPoint left,
                             PlatformFPoint right, int32_t precision);
    // One slab (place 1 front to 3 back, -1 the whole depth) of a steps element.
    PlatformFRect drawOneBarSteps(PlatformCGContext& context, const ChartFrame& f, const Part& part, int place,
                                  PlatformFPoint left, PlatformFPoint right, float retrait);
    // The value label of that slab, drawn once every slab of the slot is down.
    void drawStepsLabel(PlatformCGContext& context, const ChartFrame& f, const Part& part, int place,
                        PlatformFPoint left, PlatformFPoint right, float retrait);

protected:
    void drawChart(PlatformCGContext& context, PlatformFRect rect) override;

private:
    void drawFaces(PlatformCGContext& context, PlatformFPoint left, PlatformFPoint right, float F, float K, float O,
                   float V, PlatformRGBA color);
};
