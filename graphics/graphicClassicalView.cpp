#include "graphics/graphicClassicalView.h"

#include "graphics/CPChartNumbers.h"
#include "graphics/CPImages.h"

#include <cmath>

namespace {

PlatformFPoint Raised(PlatformFPoint p, float t) {
    return {p.x + t, p.y + t};
}

}  // namespace

// One series' points at one depth, as the four series operations share them.
struct graphicClassicalView::Series {
    const graphicClassicalView::ChartFrame* f;
    const std::vector<graphicElementRef>* elements;
    int k;
    PlatformRGBA color;
    float Centre(size_t j) const { return f->L + f->s * float(j) + f->s / 2; }
    float Value(size_t j) const { return (*elements)[j]->value(k); }
    PlatformFPoint Point(size_t j, float d) const {
        const float m = Centre(j);
        return {m + d, f->Floor(m) + f->Level(Value(j)) + d};
    }
    PlatformFPoint Zero(size_t j, float d) const {
        const float m = Centre(j);
        return {m + d, f->Floor(m) + f->Level(0) + d};
    }
    size_t n() const { return elements->size(); }
};

graphicClassicalView::graphicClassicalView(PlatformFRect frame) : graphicBaseView(frame) {}

void graphicClassicalView::setGraphic3D(bool) {
    fType = kGraphic3D;
    SetNeedsDisplay();
}

void graphicClassicalView::setGraphic2D(bool on) {
    if (fType & kGraphic3D)
        fType = kGraphic2D;
    else
        fType = on ? fType | kGraphic2D : fType & ~kGraphic2D;
    SetNeedsDisplay();
}

void graphicClassicalView::setGraphic2D_Pointe(bool on) {
    if (fType & kGraphic3D)
        fType = kGraphic2D | kGraphic2DPointe;
    else
        fType = on ? fType | kGraphic2DPointe : fType & ~kGraphic2DPointe;
    SetNeedsDisplay();
}

void graphicClassicalView::setShadow(bool on) {
    fShadow = on;
    SetNeedsDisplay();
}

void graphicClassicalView::setLine(bool on) {
    fLine = on;
    SetNeedsDisplay();
}

std::vector<graphicClassicalView::Placed> graphicClassicalView::seriesOrder() const {
    const float P = float(fProfondeur), P3 = float(fProfondeur / 3), P23 = float(2 * fProfondeur / 3);
    const int t = fTypeOfGraph;
    // Back, middle and front series; 0 for an empty position.
    int back = 0, middle = 0, front = 0;
    bool known = true;
    if (fPeriod == 1 && t == 1)
        middle = 1;
    else if (fPeriod == 1 && t == 2)
        back = 2, front = 1;
    else if (fPeriod == 1 && t >= 3)
        back = 3, middle = 2, front = 1;
    else if (fPeriod == 2 && t == 2)
        back = 1, front = 2;
    else if (fPeriod == 2 && t >= 3)
        back = 3, middle = 1, front = 2;
    else if (fPeriod == 3)
        back = 2, middle = 1, front = 3;
    else
        known = false;
    std::vector<Placed> order;
    if (!known)
        return order;
    if (fType == kGraphic3D) {
        if (back) order.push_back({back, P23, P});
        if (middle) order.push_back({middle, P3, P23});
        if (front) order.push_back({front, 0, P3});
    } else if (fType & kGraphic2D) {
        // Curves move one place back: with two series they stand at 2P/3 and P/3.
        if (front && !middle) middle = front, front = 0;
        if (back) order.push_back({back, P23, P23});
        if (middle) order.push_back({middle, P3, P3});
        if (front) order.push_back({front, 0, 0});
    }
    return order;
}

void graphicClassicalView::drawChart(PlatformCGContext& context, PlatformFRect rect) {
    if (theElements.empty())
        return;
    const ChartFrame f = frameFor(rect);
    drawFrameAndAxis(context, f);
    for (size_t j = 0; j < theElements.size(); ++j) {
        const float x = f.L + float(j) * f.s, xe = x + f.s;
        drawSlotTick(context, f, x);
        drawCategoryLabel(context, *theElements[j], x, xe, f.Floor(xe), f.Floor(x));
    }
    for (const Placed& placed : seriesOrder()) {
        const Series s{&f, &theElements, placed.serie, theElements[0]->color(placed.serie)};
        if (fType == kGraphic3D) {
            drawFaceArriereAvantProfondeur(context, s, placed.back);
            drawContour(context, s, placed.front);
            drawFaceArriereAvantProfondeur(context, s, placed.front);
            drawAllPoints(context, s, placed.front);
        } else {
            drawCourbe2D(context, s, placed.front);
        }
    }
}

void graphicClassicalView::drawFaceArriereAvantProfondeur(PlatformCGContext& context, const Series& s, float d) {
    context.SetAlpha(1);
    float params[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
    context.SaveGState();
    context.BeginPath();
    const PlatformFPoint z0 = s.Zero(0, d);
    context.MoveToPoint(z0.x, z0.y);
    for (size_t j = 0; j < s.n(); ++j) {
        const PlatformFPoint p = s.Point(j, d);
        context.AddLineToPoint(p.x, p.y);
    }
    const PlatformFPoint zn = s.Zero(s.n() - 1, d);
    context.AddLineToPoint(zn.x, zn.y);
    context.ClosePath();
    context.Clip();
    context.DrawAxialShading({s.f->L, s.f->ymax}, {s.f->R, s.f->ymax}, graphicInterpolateAlongAxis, params, true);
    context.RestoreGState();
}

void graphicClassicalView::drawContour(PlatformCGContext& context, const Series& s, float d) {
    const float t = float(fProfondeur / 3);
    const PlatformRGBA c = s.color;
    auto side = [&](PlatformFPoint a, PlatformFPoint b, float alpha) {
        drawPlan(context, a, b, Raised(b, t), Raised(a, t), c.r, c.g, c.b, alpha);
    };
    for (size_t j = 0; j < s.n(); ++j) {
        if (j == 0) {
            side(s.Zero(0, d), s.Point(0, d), c.a);
        } else {
            const float v0 = s.Value(j - 1), v1 = s.Value(j);
            if ((v0 < 0 && v1 > 0) || (v0 > 0 && v1 < 0)) {
                const double X = abscisseAuPointDordonne0(s.Centre(j - 1), v0, s.Centre(j), v1);
                const PlatformFPoint C{float(X) + d, s.f->Floor(float(X)) + s.f->Level(0) + d};
                side(s.Point(j - 1, d), C, c.a);
                side(C, s.Point(j, d), c.a);
            } else {
                side(s.Point(j - 1, d), s.Point(j, d), c.a);
            }
        }
        theElements[j]->setRect(s.k, getRectFromPoint(s.Point(j, d)));
    }
    const size_t last = s.n() - 1;
    side(s.Zero(last, d), s.Point(last, d), c.a);
    side(s.Zero(0, d), s.Zero(last, d), 0.5f);
}

std::string graphicClassicalView::labelText(const graphicElementsCharts& e, int k, float& u) const {
    u = fPourcentages ? e.pourcentage(k) : e.value(k);
    return fPourcentages ? CPChartNumberText(u, 0) + " %" : CPChartNumberText(u, e.precision());
}

float graphicClassicalView::labelAngle(float u, const std::string& text, float slot) const {
    const float h = stringSize(fAttributes, text).height;
    const float angle = 1.5f * h >= slot ? 90 : 65;
    return u < 0 ? -angle : angle;
}

void graphicClassicalView::drawAllPoints(PlatformCGContext& context, const Series& s, float d) {
    const float P6 = float(fProfondeur / 6);
    for (size_t j = 0; j < s.n(); ++j) {
        const graphicElementsCharts& e = *theElements[j];
        const PlatformFPoint p = s.Point(j, d);
        if (fDisplayValues) {
            float u = 0;
            const std::string text = labelText(e, s.k, u);
            drawTextAngle(context, text, Raised(p, P6), labelAngle(u, text, s.f->s));
        }
        drawPoint(context, p, s.k, e.select(s.k));
    }
}

void graphicClassicalView::drawCourbe2D(PlatformCGContext& context, const Series& s, float d) {
    const float P = float(fProfondeur), lw = gGraphicLayout.line_width, P6 = float(fProfondeur / 6);
    context.SaveGState();
    if (P > 0 && fShadow)
        context.SetShadow({P - d, P - d}, 25 * lw, {0, 0, 0, 0.8f});
    const bool pointe = fType & kGraphic2DPointe;
    const float radius = 3.5f * lw;
    // The curve is kept apart, as a path object of its own, while the labels are drawn.
    struct Step {
        enum { Move, Line, Circle } kind;
        PlatformFPoint p;
    };
    std::vector<Step> curve;
    bool remembered = false;
    PlatformFPoint pin{};
    for (size_t j = 0; j < s.n(); ++j) {
        const PlatformFPoint p = s.Point(j, d);
        if (pointe || !fLine)
            curve.push_back({Step::Circle, p});
        if (fLine && !pointe)
            curve.push_back({j == 0 ? Step::Move : Step::Line, p});
        if (fLine && pointe && j > 0) {
            const PlatformFPoint q = s.Point(j - 1, d);
            const double a = coeffeDir(q.x, q.y, p.x, p.y), b = ordonneeALorigine(q.x, q.y, p.x, p.y);
            PlatformFPoint left{}, right{}, from{};
            rechercherIntersectionAffine(a, b, q.x, q.y, radius, left, right);
            from = right;
            rechercherIntersectionAffine(a, b, p.x, p.y, radius, left, right);
            curve.push_back({Step::Move, from});
            curve.push_back({Step::Line, left});
        }
        const graphicElementsCharts& e = *theElements[j];
        if (fDisplayValues) {
            float u = 0;
            const std::string text = labelText(e, s.k, u);
            const float q = (pointe ? 10.0f : 2.0f) * lw;
            drawTextAngle(context, text, {p.x + P6 + q, u >= 0 ? p.y + P6 + q : p.y + P6 - q},
                          labelAngle(u, text, s.f->s));
        }
        if (e.select(1) == 1 || e.select(2) == 1 || e.select(3) == 1)
            remembered = true, pin = p;
        theElements[j]->setRect(s.k, getRectFromPoint(p));
    }
    context.BeginPath();
    for (const Step& step : curve) {
        if (step.kind == Step::Circle) {
            context.MoveToPoint(step.p.x + radius, step.p.y);
            context.AddArc(step.p.x, step.p.y, radius, 0, float(2 * M_PI), false);
            context.ClosePath();
        } else if (step.kind == Step::Move) {
            context.MoveToPoint(step.p.x, step.p.y);
        } else {
            context.AddLineToPoint(step.p.x, step.p.y);
        }
    }
    context.SetLineWidth(2 * lw);
    context.SetRGBStrokeColor({s.color.r, s.color.g, s.color.b, 1});
    context.StrokePath();
    if (fSelectedElement && remembered)
        drawPoint(context, pin, s.k, fSelectedElement->select(s.k));
    context.RestoreGState();
}

void graphicClassicalView::drawPoint(PlatformCGContext& context, PlatformFPoint p, int, uint8_t selected) {
    if (selected != 1)
        return;
    context.SaveGState();
    context.SetShadow({5, -15}, 13, {0, 0, 0, 1});
    context.BeginPath();
    context.MoveToPoint(p.x, p.y);
    context.AddLineToPoint(p.x + 5, p.y + 15);
    context.SetLineWidth(2 * gGraphicLayout.line_width);
    context.SetRGBStrokeColor({0, 0, 0, 1});
    context.StrokePath();
    static constexpr unsigned char kOnYellow[] = "\x08onYellow";
    const PlatformImage head = CPNamedImage(kOnYellow);
    if (!head.IsNull())
        context.DrawImage({{p.x - 3, p.y + 7}, {16, 16}}, head, 1.0f);
    context.RestoreGState();
}

PlatformFRect graphicClassicalView::getRectFromPoint(PlatformFPoint p) {
    return {{p.x - 15, p.y - 15}, {30, 30}};
}

double graphicClassicalView::coeffeDir(double ax, double ay, double bx, double by) {
    return (ay - by) / (ax - bx);
}

double graphicClassicalView::ordonneeALorigine(double ax, double ay, double bx, double by) {
    return (ay * bx - by * ax) / (bx - ax);
}

double graphicClassicalView::abscisseAuPointDordonne0(double ax, double ay, double bx, double by) {
    return (by * ax - ay * bx) / (by - ay);
}

void graphicClassicalView::rechercherIntersectionAffine(double a, double b, double x0, double y0, double r,
                                                        PlatformFPoint& inter1, PlatformFPoint& inter2) {
    const double q = a * a + 1, p = a * b - x0 - a * y0;
    const double e = p * p - q * (b * b + x0 * x0 + y0 * y0 - 2 * b * y0 - r * r);
    if (e < 0 || !std::isfinite(e)) {
        inter1 = inter2 = {float(x0), float(y0)};
        return;
    }
    inter1.x = float((-p - std::sqrt(e)) / q);
    inter1.y = float(inter1.x * a + b);
    inter2.x = float((std::sqrt(e) - p) / q);
    inter2.y = float(inter2.x * a + b);
}
