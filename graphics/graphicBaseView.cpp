#include "graphics/graphicBaseView.h"

#include "graphics/CPChartNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

graphicLayoutSettings gGraphicLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
const PlatformRGBA kGray{0.5f, 0.5f, 0.5f, 1};
const PlatformRGBA kLightGray{2.0f / 3, 2.0f / 3, 2.0f / 3, 1};
const PlatformRGBA kBlack{0, 0, 0, 1};
const std::string kNoName;

bool ValidPart(int part) {
    return part >= 1 && part <= 3;
}

void StrokeLine(PlatformCGContext& context, std::initializer_list<PlatformFPoint> points, float width) {
    context.BeginPath();
    bool first = true;
    for (PlatformFPoint p : points) {
        if (first)
            context.MoveToPoint(p.x, p.y);
        else
            context.AddLineToPoint(p.x, p.y);
        first = false;
    }
    context.SetRGBStrokeColor(kGray);
    context.SetLineWidth(width);
    context.StrokePath();
}

}  // namespace

// ---------------------------------------------------------------- element

void graphicElementsCharts::createOneBarWithName(std::string name, float value, PlatformRGBA color) {
    setName(1, std::move(name));
    setValue(1, value);
    setPourcentage(1, 0);
    setColor(1, color);
    fType = 1;
}

void graphicElementsCharts::createTwoBarsWithName(std::string name1, std::string name2, float value1,
                                                  PlatformRGBA color1, float value2, PlatformRGBA color2) {
    createOneBarWithName(std::move(name1), value1, color1);
    setName(2, std::move(name2));
    setValue(2, value2);
    setPourcentage(2, 0);
    setColor(2, color2);
    fType = 2;
}

void graphicElementsCharts::createThreeBarsWithName(std::string name1, std::string name2, std::string name3,
                                                    float value1, PlatformRGBA color1, float value2,
                                                    PlatformRGBA color2, float value3, PlatformRGBA color3) {
    createTwoBarsWithName(std::move(name1), std::move(name2), value1, color1, value2, color2);
    setName(3, std::move(name3));
    setValue(3, value3);
    setPourcentage(3, 0);
    setColor(3, color3);
    fType = 3;
}

void graphicElementsCharts::createStepsWithName(std::string name1, std::string name2, std::string name3,
                                                float value1, PlatformRGBA color1, float value2, PlatformRGBA color2,
                                                float value3, PlatformRGBA color3) {
    createThreeBarsWithName(std::move(name1), std::move(name2), std::move(name3), value1, color1, value2, color2,
                            value3, color3);
    fType = 4;
}

const std::string& graphicElementsCharts::name(int part) const {
    return ValidPart(part) ? fParts[part - 1].name : kNoName;
}
void graphicElementsCharts::setName(int part, std::string name) {
    if (ValidPart(part)) fParts[part - 1].name = std::move(name);
}
float graphicElementsCharts::value(int part) const {
    return ValidPart(part) ? fParts[part - 1].value : 0;
}
void graphicElementsCharts::setValue(int part, float value) {
    // A value that is not finite would turn every position into nothing: it counts as 0.
    if (ValidPart(part)) fParts[part - 1].value = std::isfinite(value) ? value : 0;
}
float graphicElementsCharts::pourcentage(int part) const {
    return ValidPart(part) ? fParts[part - 1].pourcentage : 0;
}
void graphicElementsCharts::setPourcentage(int part, float share) {
    if (ValidPart(part)) fParts[part - 1].pourcentage = std::isfinite(share) ? share : 0;
}
PlatformRGBA graphicElementsCharts::color(int part) const {
    return ValidPart(part) ? fParts[part - 1].color : PlatformRGBA{};
}
void graphicElementsCharts::setColor(int part, PlatformRGBA color) {
    if (ValidPart(part)) fParts[part - 1].color = color;
}
PlatformFRect graphicElementsCharts::rect(int part) const {
    return ValidPart(part) ? fParts[part - 1].rect : PlatformFRect{};
}
void graphicElementsCharts::setRect(int part, PlatformFRect rect) {
    if (ValidPart(part)) fParts[part - 1].rect = rect;
}
uint8_t graphicElementsCharts::select(int part) const {
    return ValidPart(part) ? fParts[part - 1].select : 0;
}
void graphicElementsCharts::setSelect(int part, uint8_t flag) {
    if (ValidPart(part)) fParts[part - 1].select = flag;
}

// ---------------------------------------------------------------- colour functions

void Interpolate(void* info, const float* in, float* out) {
    const float* p = static_cast<const float*>(info);
    const double t = in[0];
    for (int i = 0; i < 3; ++i)
        out[i] = float(p[i] + 0.138535262206148 - 0.231464737793852 * t);
    out[3] = p[3];
}

// The shading's own parameter runs over [0, 1]; the colour functions take [-1, 1].
PlatformRGBA graphicInterpolateAlongAxis(float t, void* info) {
    const float in = -1 + 2 * t;
    float out[4];
    Interpolate(info, &in, out);
    return {out[0], out[1], out[2], out[3]};
}

void InterpolateBuble(void* info, const float* in, float* out) {
    const float* p = static_cast<const float*>(info);
    const double t = in[0];
    const double m = std::min({double(p[0]), double(p[1]), double(p[2]), 10.0});
    for (int i = 0; i < 3; ++i)
        out[i] = float(p[i] + std::exp(-(50 - t) * (50 - t)) - m);
    out[3] = p[3];
}

// ---------------------------------------------------------------- text

namespace {

void DrawStringAbove(PlatformCGContext& context, const PlatformTextStyle& style, const std::string& text,
                     PlatformFPoint at, double descent) {
    context.SaveGState();
    context.SetRGBFillColor(kBlack);
    context.SetTextDrawingMode(PlatformTextDrawingMode::Fill);
    context.SetTextMatrix({});
    context.SetTextPosition(at.x, at.y + float(descent));
    context.ShowText(style, text);
    context.RestoreGState();
}

}  // namespace

// ---------------------------------------------------------------- view

graphicRendererView::graphicRendererView(PlatformFRect frame) : PlatformView(frame) {
    SetFlipped(false);
    fFontTitle = gGraphicLayout.defaultFontTitle;
    m_sizeTitle = gGraphicLayout.defaultFontSizeTitle;
    fShadowTitle = gGraphicLayout.defaultTitleShadow;
    fFont = gGraphicLayout.defaultFont;
    m_size = gGraphicLayout.defaultFontSize;
    prepareAttributes();
    prepareAttributesTitle();
}

std::string graphicRendererView::selectedText() const {
    const int part = ValidPart(fPeriod) ? fPeriod : 1;
    return fSelectedElement->name(part) + " : " +
           CPChartNumberText(fSelectedElement->value(part), fSelectedElement->precision());
}

PlatformAccessibleInfo graphicRendererView::AccessibleInfo() const {
    PlatformAccessibleInfo info;
    info.role = PlatformAccessibleRole::Group;
    info.name = fTitles[0].text;
    if (fSelectedElement)
        info.value = selectedText();
    return info;
}

const PlatformTextMetrics& graphicRendererView::textMetrics(const PlatformTextStyle& style,
                                                            const std::string& text) const {
    std::string key = text;
    key += '\0';
    key += style.family;
    key.append(reinterpret_cast<const char*>(&style.size), sizeof style.size);
    for (bool flag : {style.bold, style.italic, style.underline, style.condensed, style.extended})
        key += flag ? '1' : '0';
    const auto it = fTextMetrics.find(key);
    if (it != fTextMetrics.end())
        return it->second;
    // Labels change with the data: past a few screens' worth the measures start afresh.
    if (fTextMetrics.size() >= 2048)
        fTextMetrics.clear();
    return fTextMetrics.emplace(std::move(key), PlatformMeasureText(style, text)).first->second;
}

PlatformFSize graphicRendererView::stringSize(const PlatformTextStyle& style, const std::string& text) const {
    const PlatformTextMetrics& m = textMetrics(style, text);
    return {float(m.width), float(m.ascent + m.descent)};
}

void graphicRendererView::drawString(PlatformCGContext& context, const PlatformTextStyle& style,
                                     const std::string& text, PlatformFPoint at) const {
    DrawStringAbove(context, style, text, at, textMetrics(style, text).descent);
}

void graphicRendererView::prepareAttributes() {
    fTextMetrics.clear();
    fAttributes = PlatformTextStyle{};
    fAttributes.family = fFont;
    fAttributes.size = m_size;
    SetNeedsDisplay();
}

void graphicRendererView::prepareAttributesTitle() {
    fTextMetrics.clear();
    fAttributesTitle = PlatformTextStyle{};
    fAttributesTitle.family = fFontTitle;
    fAttributesTitle.size = m_sizeTitle;
    SetNeedsDisplay();
}

void graphicRendererView::setFont(std::string font) {
    fFont = std::move(font);
    prepareAttributes();
}
void graphicRendererView::setSize(float size) {
    m_size = size;
    prepareAttributes();
}
void graphicRendererView::setFontTitle(std::string font) {
    fFontTitle = std::move(font);
    prepareAttributesTitle();
}
void graphicRendererView::setSizeTitle(float size) {
    m_sizeTitle = size;
    prepareAttributesTitle();
}
void graphicRendererView::setDisplayValues(bool on) {
    fDisplayValues = on;
    SetNeedsDisplay();
}
void graphicRendererView::setPourcentages(bool on) {
    fPourcentages = on;
    SetNeedsDisplay();
}

void graphicRendererView::setTitle(std::string title) {
    fTitles[0].text = std::move(title);
    SetNeedsDisplay();
}
void graphicRendererView::setTitle2(std::string title) {
    fTitles[1].text = std::move(title);
    if (fTitles[2].text.empty())
        fTypeOfGraph = 2;
    SetNeedsDisplay();
}
void graphicRendererView::setTitle3(std::string title) {
    fTitles[2].text = std::move(title);
    fTypeOfGraph = 3;
    SetNeedsDisplay();
}
void graphicRendererView::setColor(PlatformRGBA color) {
    fTitles[0].red = color.r, fTitles[0].green = color.g, fTitles[0].blue = color.b;
    SetNeedsDisplay();
}
void graphicRendererView::setColor2(PlatformRGBA color) {
    fTitles[1].red = color.r, fTitles[1].green = color.g, fTitles[1].blue = color.b;
    SetNeedsDisplay();
}
void graphicRendererView::setColor3(PlatformRGBA color) {
    fTitles[2].red = color.r, fTitles[2].green = color.g, fTitles[2].blue = color.b;
    SetNeedsDisplay();
}

void graphicRendererView::resetTitles() {
    for (Title& t : fTitles)
        t = Title{};
    fSelectedElement = nullptr;
    fTypeOfGraph = 1;
}

void graphicRendererView::clearSelectedFlags() {
    if (fSelectedElement)
        for (int k = 1; k <= 3; ++k)
            fSelectedElement->setSelect(k, 0);
}

void graphicRendererView::selectElement(graphicElementsCharts* element, int32_t period) {
    clearSelectedFlags();
    fSelectedElement = nullptr;
    if (element) {
        fSelectedElement = element;
        fPeriod = period;
        for (int k = 1; k <= 3; ++k)
            element->setSelect(k, k == period ? 1 : 0);
    }
    SetNeedsDisplay();
}

bool graphicRendererView::rechercherName(const std::string& name) {
    selectElement(nullptr, 0);
    for (size_t i = 0; i < elementCount(); ++i)
        for (int k = 1; k <= 3; ++k)
            if (elementAt(i)->name(k) == name) {
                selectElement(elementAt(i), k);
                return true;
            }
    return false;
}

void graphicRendererView::matchPoint(graphicElementsCharts* element, int part) {
    if (element && ValidPart(part) && fMatchHandler)
        fMatchHandler(element->name(part));
    SetNeedsDisplay();
}

void graphicRendererView::selectHit(graphicElementsCharts& element, int part, int16_t clicks) {
    fPeriod = part;
    fSelectedElement = &element;
    element.setSelect(part, 1);
    element.setNbOfClicks(int8_t(std::clamp<int16_t>(clicks, -128, 127)));
    matchPoint(&element, part);
}

graphicBaseView::graphicBaseView(PlatformFRect frame) : graphicRendererView(frame) {
    fProfondeur = int32_t(gGraphicLayout.defaultDepth);
    fDecrochage = gGraphicLayout.defaultUnhooking;
}

graphicBaseView::~graphicBaseView() {
    purgeMemory();
}

void graphicBaseView::Draw(PlatformCGContext& context, PlatformFRect) {
    drawRect(context, Bounds());
}

void graphicBaseView::setProfondeur(int32_t depth) {
    fProfondeur = depth;
    SetNeedsDisplay();
}
void graphicBaseView::setDecrochage(int32_t rise) {
    fDecrochage = float(rise);
    SetNeedsDisplay();
}
void graphicBaseView::setTitle(std::string title) {
    if (fTitles[1].text.empty() && fTitles[2].text.empty())
        fTypeOfGraph = 1;
    graphicRendererView::setTitle(std::move(title));
}

void graphicBaseView::resetGraph() {
    theElements.clear();
    resetTitles();
    fPeriod = 1;
    SetNeedsDisplay();
}

void graphicBaseView::addElement(graphicElementRef element) {
    if (!element)
        return;
    theElements.push_back(std::move(element));
    clearSelectedFlags();
    fSelectedElement = nullptr;
    SetNeedsDisplay();
}

float graphicBaseView::ymin() const {
    float m = 1e7f;
    for (const auto& e : theElements) {
        m = std::min(m, e->value(1));
        if (e->type() >= 2 && e->type() <= 4)
            m = std::min(m, e->value(2));
        if (e->type() == 3 || e->type() == 4)
            m = std::min(m, e->value(3));
    }
    return m < 0 ? m : 0;
}

float graphicBaseView::ymax() const {
    float m = -1e7f;
    for (const auto& e : theElements) {
        m = std::max(m, e->value(1));
        if (e->type() >= 2 && e->type() <= 4)
            m = std::max(m, e->value(2));
        if (e->type() == 3 || e->type() == 4)
            m = std::max(m, e->value(3));
    }
    return m > 0 ? m : 0;
}

void graphicBaseView::drawRect(PlatformCGContext& context, PlatformFRect rect) {
    setPrinting(rect);
    context.SaveGState();
    context.SetRGBFillColor({1, 1, 1, 1});
    context.FillRect(rect);
    context.RestoreGState();
    context.SaveGState();
    drawChart(context, rect);
    context.RestoreGState();
    drawTitle(context, rect);
    resetPrinting(rect);
}

graphicBaseView::ChartFrame graphicBaseView::frameFor(PlatformFRect rect) const {
    ChartFrame f{};
    const float W = rect.size.width, H = rect.size.height;
    f.L = gGraphicLayout.margin_left;
    f.R = W - gGraphicLayout.margin_right;
    f.B = gGraphicLayout.margin_bottom;
    f.T = gGraphicLayout.margin_top;
    f.D = fDecrochage;
    f.P = float(fProfondeur);
    f.lw = gGraphicLayout.line_width;
    // A floor without width has no slope.
    f.a = f.L != f.R ? f.D / (f.L - f.R) : 0;
    f.c = (f.B + f.D) - f.a * f.L;
    f.y0 = f.a * f.L + f.c;
    f.yR = f.a * f.R + f.c;
    f.Hp = H - (f.T + f.B + f.D);
    f.ymin = ymin();
    f.ymax = ymax();
    // Every value 0: there is no span to divide by; everything stands on the zero level.
    f.r = f.ymax - f.ymin != 0 ? f.ymax - f.ymin : 1;
    f.n = float(theElements.size());
    f.s = f.n > 0 ? (f.R - f.L) / f.n : 0;
    return f;
}

void graphicBaseView::drawFrameAndAxis(PlatformCGContext& context, const ChartFrame& f) {
    const float L = f.L, R = f.R, P = f.P, lw = f.lw;
    StrokeLine(context, {{L, f.B + f.D}, {R, f.B}}, lw);
    StrokeLine(context, {{L, f.B + f.D}, {L, f.y0 + f.Hp}}, lw);
    StrokeLine(context, {{L - 4 * lw, f.y0}, {L, f.y0}, {L + P, f.y0 + P}, {R + P, f.yR + P}}, lw);
    StrokeLine(context,
               {{L - 4 * lw, f.y0 + f.Hp}, {L, f.y0 + f.Hp}, {L + P, f.y0 + f.Hp + P}, {R + P, f.yR + f.Hp + P}},
               lw);

    for (const ValueLine& line : valueLines(f.ymin, f.ymax, lw)) {
        const float yv = f.y0 + f.Level(line.v);
        StrokeLine(context, {{L - 6, yv}, {L, yv}, {L + P, yv + P}, {R + P, f.yR + f.Level(line.v) + P}},
                   line.width);
        const PlatformFSize size = stringSize(fAttributes, line.label);
        drawString(context, fAttributes, line.label, {L - 6 - size.width - 3, yv - size.height / 2});
    }
}

std::vector<graphicBaseView::ValueLine> graphicBaseView::valueLines(float ymin, float ymax, float lw) {
    // The leading digit of the larger magnitude gives at most nine lines a power of ten apart.
    const double top = std::max(std::fabs(double(ymin)), std::fabs(double(ymax)));
    const int64_t m = top < 9.2e18 ? int64_t(top) : INT64_MAX;
    int64_t p = 1;
    while (m / p >= 10)
        p *= 10;
    const int64_t d = m / p;
    std::vector<ValueLine> lines;
    for (int64_t i = 0; i < d; ++i) {
        const float v = float(i * p);
        const std::string text = CPChartNumberText(double(i * p));
        if (v <= ymax)
            lines.push_back({v, i % 5 == 0 ? 1.0f : 0.2f * lw, text});
        if (-v >= ymin && v != 0)
            lines.push_back({-v, i % 5 == 0 ? lw : 0.3f * lw, "-" + text});
    }
    return lines;
}

void graphicBaseView::drawSlotTick(PlatformCGContext& context, const ChartFrame& f, float x) {
    StrokeLine(context, {{x, f.Floor(x)}, {x, f.Floor(x) - 6 * f.lw}}, f.lw);
}

void graphicBaseView::drawCategoryLabel(PlatformCGContext& context, const graphicElementsCharts& element, float xj,
                                        float xe, float ye, float yl) {
    if (!ValidPart(fPeriod))
        return;
    const std::string& text = element.name(fPeriod);
    const float w = stringSize(fAttributes, text).width;
    bool bold = false;
    if (fSelectedElement)
        for (int k = 1; k <= 3; ++k)
            bold = bold || text == fSelectedElement->name(k);
    drawTextAngle(context, text, {(xj + xe) / 2 - w / 2, (ye + yl) / 2 - w}, gGraphicLayout.defaultAngle, bold);
}

void graphicBaseView::drawTitle(PlatformCGContext& context, PlatformFRect rect) {
    const float W = rect.size.width, H = rect.size.height;
    const float w1 = stringSize(fAttributesTitle, fTitles[0].text).width;
    const float w2 = stringSize(fAttributesTitle, fTitles[1].text).width;
    const float w3 = stringSize(fAttributesTitle, fTitles[2].text).width;
    const float h = stringSize(fAttributesTitle, fTitles[0].text).height;
    if (w1 == 0)
        return;
    const int n = 1 + (w2 > 0) + (w3 > 0);
    const float wmax = n == 1 ? w1 : std::max({w1, w2, w3});
    const float X = W - wmax - gGraphicLayout.margin_right;
    context.SaveGState();
    const float yn = H - (2 * n + 1) * h / 2;
    context.SetRGBFillColor({1, 1, 1, 0.7f});
    context.FillRect({{X - 9 - 0.9f * h, yn - 3}, {wmax + 12 + 0.9f * h, yn}});
    context.SetShadow({2, -2}, 3, kGray);
    const int rows = fTypeOfGraph >= 3 ? 3 : fTypeOfGraph == 2 ? 2 : 1;
    for (int k = 1; k <= rows; ++k) {
        const float yk = H - (2 * k + 1) * h / 2;
        PlatformTextStyle style = fAttributesTitle;
        style.bold = fPeriod == k;
        drawString(context, style, fTitles[k - 1].text, {X, yk});
        const float xs = X - 4 * gGraphicLayout.line_width - h;
        const Title& t = fTitles[k - 1];
        drawPlan(context, {xs, yk}, {xs, yk + 0.9f * h}, {xs + 0.9f * h, yk + 0.9f * h}, {xs + 0.9f * h, yk}, t.red,
                 t.green, t.blue, 0.65f);
    }
    context.RestoreGState();
}

void graphicBaseView::drawPlan(PlatformCGContext& context, PlatformFPoint p1, PlatformFPoint p2, PlatformFPoint p3,
                               PlatformFPoint p4, float red, float green, float blue, float alpha) {
    graphicDrawPlan(context, p1, p2, p3, p4, red, green, blue, alpha);
}

void graphicDrawPlan(PlatformCGContext& context, PlatformFPoint p1, PlatformFPoint p2, PlatformFPoint p3,
                     PlatformFPoint p4, float red, float green, float blue, float alpha) {
    context.SetAlpha(1);
    float params[4] = {red, green, blue, alpha};
    const PlatformFPoint start = p1.y < p3.y ? PlatformFPoint{p4.x, p4.y} : PlatformFPoint{p4.x, p3.y};
    const PlatformFPoint end = p1.y < p3.y ? PlatformFPoint{p4.x, p2.y} : PlatformFPoint{p4.x, p1.y};
    auto path = [&] {
        context.BeginPath();
        context.MoveToPoint(p1.x, p1.y);
        context.AddLineToPoint(p2.x, p2.y);
        context.AddLineToPoint(p3.x, p3.y);
        context.AddLineToPoint(p4.x, p4.y);
        context.ClosePath();
    };
    context.SaveGState();
    path();
    context.Clip();
    context.DrawAxialShading(start, end, graphicInterpolateAlongAxis, params, true);
    path();
    context.SetLineWidth(0.5f);
    context.SetRGBStrokeColor(kLightGray);
    context.SetShadow({2, 2}, 3, {1, 1, 1, 0.5f});
    context.StrokePath();
    context.RestoreGState();
}

void graphicBaseView::drawTextAngle(PlatformCGContext& context, const std::string& text, PlatformFPoint pos,
                                    float angle, bool bold) {
    context.SaveGState();
    PlatformTextStyle style = fAttributes;
    style.size = bold ? 1.2 * m_size : m_size;
    context.SetTextDrawingMode(bold ? PlatformTextDrawingMode::Stroke : PlatformTextDrawingMode::Fill);
    context.SetRGBFillColor(kBlack);
    context.SetRGBStrokeColor(kBlack);
    const double rad = angle * kPi / 180;
    context.SetTextMatrix({std::cos(rad), std::sin(rad), -std::sin(rad), std::cos(rad), 0, 0});
    context.SetTextPosition(pos.x, pos.y);
    context.ShowText(style, text);
    context.RestoreGState();
}

bool graphicBaseView::pointIsInRect(PlatformFPoint point, PlatformFRect rect) {
    return rect.origin.x <= point.x && point.x <= rect.origin.x + rect.size.width && rect.origin.y <= point.y &&
           point.y <= rect.origin.y + rect.size.height;
}

void graphicBaseView::setPrinting(PlatformFRect rect) {
    if (rect.size.width <= Bounds().size.width)
        return;
    graphicLayoutSettings& g = gGraphicLayout;
    fPrintStack.push_back({{g.margin_left, g.margin_right, g.margin_top, g.margin_bottom},
                           g.line_width,
                           m_sizeTitle,
                           fDecrochage,
                           m_size,
                           fProfondeur});
    const float k = 300.0f / 72.0f;
    g.margin_left *= k, g.margin_right *= k, g.margin_top *= k, g.margin_bottom *= k;
    g.line_width *= k;
    m_sizeTitle *= k, fDecrochage *= k, m_size *= k;
    fProfondeur = fProfondeur * 300 / 72;
    prepareAttributes();
    prepareAttributesTitle();
}

void graphicBaseView::resetPrinting(PlatformFRect rect) {
    if (rect.size.width <= Bounds().size.width || fPrintStack.empty())
        return;
    const Saved s = fPrintStack.back();
    fPrintStack.pop_back();
    graphicLayoutSettings& g = gGraphicLayout;
    g.margin_left = s.margins[0], g.margin_right = s.margins[1], g.margin_top = s.margins[2],
    g.margin_bottom = s.margins[3];
    g.line_width = s.lineWidth;
    m_sizeTitle = s.sizeTitle, fDecrochage = s.decrochage, m_size = s.size;
    fProfondeur = s.profondeur;
    prepareAttributes();
    prepareAttributesTitle();
}

void graphicBaseView::purgeMemory() {
    theElements.clear();
    fTitles[0].text.clear();
    fSelectedElement = nullptr;
}

bool graphicBaseView::hitElement(graphicElementsCharts& element, PlatformFPoint point, int16_t clicks) {
    const int parts = element.type() == 2 ? 2 : element.type() == 3 || element.type() == 4 ? 3 : 1;
    for (int k = 1; k <= parts; ++k)
        if (pointIsInRect(point, element.rect(k))) {
            selectHit(element, k, clicks);
            return true;
        }
    return false;
}

void graphicBaseView::MouseDown(const PlatformEvent& event) {
    const PlatformFPoint point = ConvertFromWindow(event.where);
    clearSelectedFlags();
    // Hold the elements while a click handler may reload the chart.
    const std::vector<graphicElementRef> elements = theElements;
    for (const auto& e : elements)
        if (hitElement(*e, point, event.clicks))
            return;
    SetNeedsDisplay();
}
