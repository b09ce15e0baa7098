#include "graphics/graphicChartsView.h"

#include "graphics/CPChartNumbers.h"

#include <algorithm>

namespace {

graphicChartsView::Part PartOf(const graphicElementsCharts& e, int k) {
    return {e.value(k), e.pourcentage(k), e.color(k), e.select(k)};
}

// A highlighted part is drawn darker.
PlatformRGBA Shown(const graphicChartsView::Part& part) {
    PlatformRGBA c = part.color;
    if (part.select)
        c.r *= 0.3f, c.g *= 0.3f, c.b *= 0.3f;
    return c;
}

}  // namespace

void graphicChartsView::drawChart(PlatformCGContext& context, PlatformFRect rect) {
    if (theElements.empty())
        return;
    const ChartFrame f = frameFor(rect);
    drawFrameAndAxis(context, f);
    const float s = f.s;
    for (size_t j = 0; j < theElements.size(); ++j) {
        graphicElementsCharts& e = *theElements[j];
        const float x = f.L + float(j) * s, x2 = x + s;
        const float yF = f.Floor(x), y2 = f.Floor(x2);
        const float ret = s / gGraphicLayout.retraitDefautlt;
        drawSlotTick(context, f, x);
        float xe = x2, ye = y2, yl = yF;
        auto floorPoint = [&](float px) { return PlatformFPoint{px, f.Floor(px)}; };
        switch (e.type()) {
        case 1:
            e.setRect(1, drawOneBar(context, f, PartOf(e, 1), {x + ret, yF}, {x2 - ret, y2}, e.precision()));
            break;
        case 2: {
            const float w = (s - 2 * ret) / 2, xa = x + ret, xm = xa + w, xb = xm + w;
            e.setRect(1, drawOneBar(context, f, PartOf(e, 1), floorPoint(xa), floorPoint(xm), e.precision()));
            e.setRect(2, drawOneBar(context, f, PartOf(e, 2), floorPoint(xm), floorPoint(xb), e.precision()));
            xe = xb, ye = f.Floor(xb), yl = f.Floor(xm);
            break;
        }
        case 3: {
            const float w = (s - 2 * ret) / 3, xa = x + ret, xm1 = xa + w, xm2 = xm1 + w, xb = xm2 + w;
            e.setRect(1, drawOneBar(context, f, PartOf(e, 1), floorPoint(xa), floorPoint(xm1), e.precision()));
            e.setRect(2, drawOneBar(context, f, PartOf(e, 2), floorPoint(xm1), floorPoint(xm2), e.precision()));
            e.setRect(3, drawOneBar(context, f, PartOf(e, 3), floorPoint(xm2), floorPoint(xb), e.precision()));
            xe = xb, ye = f.Floor(xb), yl = f.Floor(xm2);
            break;
        }
        case 4:
            for (int k = 3; k >= 1; --k)
                e.setRect(k, drawOneBarSteps(context, f, PartOf(e, k), k, {x, yF}, {x2, y2}, ret));
            // Labels go over all three slabs, or a front slab would hide the others'.
            for (int k = 3; k >= 1; --k)
                drawStepsLabel(context, f, PartOf(e, k), k, {x, yF}, {x2, y2}, ret);
            break;
        default:
            break;
        }
        drawCategoryLabel(context, e, x, xe, ye, yl);
    }
}

void graphicChartsView::drawFaces(PlatformCGContext& context, PlatformFPoint left, PlatformFPoint right, float F,
                                  float K, float O, float V, PlatformRGBA c) {
    const float lo = std::min(O, V), hi = std::max(O, V);
    auto Ld = [&](float d, float u) { return PlatformFPoint{left.x + d, left.y + u + d}; };
    auto Rd = [&](float d, float u) { return PlatformFPoint{right.x + d, right.y + u + d}; };
    drawPlan(context, Ld(F, lo), Ld(K, lo), Rd(K, lo), Rd(F, lo), c.r, c.g, c.b, c.a);
    drawPlan(context, Ld(K, hi), Ld(F, hi), Ld(F, lo), Ld(K, lo), c.r, c.g, c.b, c.a);
    drawPlan(context, Ld(K, O), Ld(K, V), Rd(K, V), Rd(K, O), c.r, c.g, c.b, c.a);
    drawPlan(context, Ld(F, O), Ld(F, V), Rd(F, V), Rd(F, O), c.r, c.g, c.b, c.a);
    drawPlan(context, Rd(K, hi), Rd(F, hi), Rd(F, lo), Rd(K, lo), c.r, c.g, c.b, c.a);
    drawPlan(context, Ld(F, hi), Ld(K, hi), Rd(K, hi), Rd(F, hi), c.r, c.g, c.b, c.a);
}

PlatformFRect graphicChartsView::drawOneBar(PlatformCGContext& context, const ChartFrame& f, const Part& part,
                                            PlatformFPoint left, PlatformFPoint right, int32_t precision) {
    const float O = f.Level(0), V = f.Level(part.value);
    const float lo = part.value > 0 ? O : V, hi = part.value > 0 ? V : O;
    drawFaces(context, left, right, 0, f.P, O, V, Shown(part));
    if (fDisplayValues) {
        const std::string text = fPourcentages ? CPChartNumberText(part.pourcentage, 0) + " %"
                                               : CPChartNumberText(part.value, precision);
        const float th = stringSize(fAttributes, text).height;
        drawTextAngle(context, text, {(left.x + right.x) / 2 + th / 2, left.y + 10 + hi},
                      1.5f * th >= right.x - left.x ? 90 : 65);
    }
    if (part.value > 0)
        return {{left.x, right.y + lo}, {right.x - left.x, (left.y + hi) - (right.y + lo) + f.P}};
    return {{left.x, left.y + lo}, {right.x - left.x, (right.y + hi) - (left.y + lo) + f.P}};
}

PlatformFRect graphicChartsView::drawOneBarSteps(PlatformCGContext& context, const ChartFrame& f, const Part& part,
                                                 int place, PlatformFPoint left, PlatformFPoint right,
                                                 float retrait) {
    const int32_t P = fProfondeur, third = P / 3;
    const float F = place == -1 ? 0 : float((place - 1) * third);
    const float K = place == -1 ? float(P) : float(place * third);
    const float x0 = left.x + retrait, x1 = right.x - retrait, y0 = left.y, y1 = right.y;
    const float V = f.Level(part.value), e = 10 * f.lw;
    const float O = part.value > 0 ? V - e : V + e;
    const float lo = std::min(O, V), hi = std::max(O, V);
    drawFaces(context, {x0, y0}, {x1, y1}, F, K, O, V, Shown(part));
    if (part.value > 0)
        return {{x0 + F, y1 + lo + F}, {right.x - left.x, f.P + (y0 + hi) - (y1 + lo)}};
    return {{x0 + F, y0 + lo + F}, {right.x - left.x, f.P + (y1 + hi) - (y0 + lo)}};
}

void graphicChartsView::drawStepsLabel(PlatformCGContext& context, const ChartFrame& f, const Part& part, int place,
                                       PlatformFPoint left, PlatformFPoint right, float retrait) {
    const int32_t third = fProfondeur / 3;
    const float F = place == -1 ? 0 : float((place - 1) * third);
    const float V = f.Level(part.value), e = 10 * f.lw;
    // Slabs always carry their value. Upright, the three labels of a slot stand a third
    // of the depth apart side by side; slanted, they would cross one another.
    const std::string text = CPChartNumberText(part.value);
    const float th = stringSize(fAttributes, text).height;
    const float lx = (left.x + right.x) / 2 + retrait + F + th / 2;
    const float ly = part.value > 0 ? left.y + V + e + F - retrait : left.y + V + e + F + retrait;
    drawTextAngle(context, text, {lx, ly}, 90);
}
