#include "platform/gfx/PlatformPictogram.h"
#include "platform/FalseRestrict.h"

#include "platform/gfx/PlatformCGContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr float kPi = 3.14159265f;

bool ParseColour(std::string_view text, PlatformRGBA& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int d = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        parts[n] = float(v) / 255;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// Drawing in a 16 × 16 design square placed anywhere in the picture.
struct Pen {
    PlatformCGContext& c;
    float ox, oy, s;
    PlatformRGBA ink;

    float X(float x) const { return ox + x * s; }
    float Y(float y) const { return oy + y * s; }
    void Width(float w) { c.SetLineWidth(std::max(1.f, w * s)); }
    void Poly(std::initializer_list<float> xy, bool close, bool fill) {
        c.BeginPath();
        auto it = xy.begin();
        c.MoveToPoint(X(it[0]), Y(it[1]));
        for (it += 2; it + 1 < xy.end(); it += 2) c.AddLineToPoint(X(it[0]), Y(it[1]));
        if (close) c.ClosePath();
        if (fill) {
            c.SetRGBFillColor(ink);
            c.FillPath();
        } else {
            c.SetRGBStrokeColor(ink);
            c.StrokePath();
        }
    }
    void Line(float x1, float y1, float x2, float y2) { Poly({x1, y1, x2, y2}, false, false); }
    void Box(float x, float y, float w, float h, bool fill, PlatformRGBA colour) {
        const PlatformFRect r = PlatformMakeRect(X(x), Y(y), w * s, h * s);
        if (fill) {
            c.SetRGBFillColor(colour);
            c.FillRect(r);
        } else {
            c.SetRGBStrokeColor(colour);
            c.StrokeRect(r);
        }
    }
    void Circle(float cx, float cy, float r, bool fill) {
        c.BeginPath();
        c.AddEllipseInRect(PlatformMakeRect(X(cx - r), Y(cy - r), 2 * r * s, 2 * r * s));
        if (fill) {
            c.SetRGBFillColor(ink);
            c.FillPath();
        } else {
            c.SetRGBStrokeColor(ink);
            c.StrokePath();
        }
    }
    void Arc(float cx, float cy, float r, float from, float to) {
        c.BeginPath();
        c.AddArc(X(cx), Y(cy), r * s, from, to, false);
        c.SetRGBStrokeColor(ink);
        c.StrokePath();
    }
};

const PlatformRGBA kWhite{1, 1, 1, 1};
const PlatformRGBA kPaper{0.98f, 0.98f, 0.96f, 1};
const PlatformRGBA kYellow{1.f, 0.89f, 0.45f, 1};

void Page(Pen& p) {
    p.Width(1);
    p.Box(3.5f, 1.5f, 9, 13, true, kPaper);
    p.Poly({3.5f, 1.5f, 9.5f, 1.5f, 12.5f, 4.5f, 12.5f, 14.5f, 3.5f, 14.5f}, true, false);
}
void TextLines(Pen& p, float x1, float x2, float y0, int count) {
    p.Width(1);
    for (int i = 0; i < count; ++i) p.Line(x1, y0 + float(i) * 2.5f, x2, y0 + float(i) * 2.5f);
}
void Triangle(Pen& p, float dir) {  // 0 right, 1 down, 2 left, 3 up
    if (dir == 0) p.Poly({5, 3, 12, 8, 5, 13}, true, true);
    if (dir == 1) p.Poly({3, 5, 13, 5, 8, 12}, true, true);
    if (dir == 2) p.Poly({11, 3, 4, 8, 11, 13}, true, true);
    if (dir == 3) p.Poly({3, 11, 13, 11, 8, 4}, true, true);
}
void Arrow(Pen& p, int dir) {
    p.Width(2);
    if (dir == 0) { p.Line(2, 8, 12, 8); p.Poly({9, 4, 14, 8, 9, 12}, true, true); }
    if (dir == 1) { p.Line(8, 2, 8, 12); p.Poly({4, 9, 8, 14, 12, 9}, true, true); }
    if (dir == 2) { p.Line(4, 8, 14, 8); p.Poly({7, 4, 2, 8, 7, 12}, true, true); }
    if (dir == 3) { p.Line(8, 4, 8, 14); p.Poly({4, 7, 8, 2, 12, 7}, true, true); }
}
void Magnifier(Pen& p) {
    p.Width(1.6f);
    p.Circle(6.5f, 6.5f, 4.2f, false);
    p.Width(2.4f);
    p.Line(9.6f, 9.6f, 14, 14);
}
void Chart(Pen& p) {
    p.Width(1);
    p.Line(2, 1.5f, 2, 14.5f);
    p.Line(1.5f, 14, 15, 14);
}

using Symbol = std::function<void(Pen&)>;

const std::map<std::string, Symbol, std::less<>>& Symbols() {
    static const std::map<std::string, Symbol, std::less<>> symbols = {
        {"plus", [](Pen& p) { p.Width(2.4f); p.Line(8, 2.5f, 8, 13.5f); p.Line(2.5f, 8, 13.5f, 8); }},
        {"minus", [](Pen& p) { p.Width(2.4f); p.Line(2.5f, 8, 13.5f, 8); }},
        {"cross", [](Pen& p) { p.Width(2.2f); p.Line(3.5f, 3.5f, 12.5f, 12.5f); p.Line(12.5f, 3.5f, 3.5f, 12.5f); }},
        {"check", [](Pen& p) { p.Width(2.2f); p.Poly({2.5f, 8.5f, 6.5f, 12.5f, 13.5f, 3.5f}, false, false); }},
        {"dot", [](Pen& p) { p.Circle(8, 8, 4.5f, true); }},
        {"ring", [](Pen& p) { p.Width(1.5f); p.Circle(8, 8, 5, false); }},
        {"square", [](Pen& p) { p.Box(3, 3, 10, 10, true, p.ink); }},
        {"right", [](Pen& p) { Triangle(p, 0); }},
        {"down", [](Pen& p) { Triangle(p, 1); }},
        {"left", [](Pen& p) { Triangle(p, 2); }},
        {"up", [](Pen& p) { Triangle(p, 3); }},
        {"arrow-right", [](Pen& p) { Arrow(p, 0); }},
        {"arrow-down", [](Pen& p) { Arrow(p, 1); }},
        {"arrow-left", [](Pen& p) { Arrow(p, 2); }},
        {"arrow-up", [](Pen& p) { Arrow(p, 3); }},
        {"first", [](Pen& p) { p.Width(2); p.Line(3, 3, 3, 13); p.Poly({13, 3, 5, 8, 13, 13}, true, true); }},
        {"last", [](Pen& p) { p.Width(2); p.Line(13, 3, 13, 13); p.Poly({3, 3, 11, 8, 3, 13}, true, true); }},
        {"double-left", [](Pen& p) { p.Poly({8, 3, 1, 8, 8, 13}, true, true); p.Poly({15, 3, 8, 8, 15, 13}, true, true); }},
        {"double-right", [](Pen& p) { p.Poly({1, 3, 8, 8, 1, 13}, true, true); p.Poly({8, 3, 15, 8, 8, 13}, true, true); }},
        {"page", [](Pen& p) { Page(p); }},
        {"document", [](Pen& p) { Page(p); TextLines(p, 5.5f, 10.5f, 6, 4); }},
        {"pages", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 1.5f, 8, 10, true, kPaper);
             p.Box(1.5f, 1.5f, 8, 10, false, p.ink);
             p.Box(6.5f, 4.5f, 8, 10, true, kPaper);
             p.Box(6.5f, 4.5f, 8, 10, false, p.ink);
         }},
        {"clipboard", [](Pen& p) {
             p.Width(1);
             p.Box(3.5f, 2.5f, 9, 12, true, kPaper);
             p.Box(3.5f, 2.5f, 9, 12, false, p.ink);
             p.Box(6, 1, 4, 3, true, p.ink);
             TextLines(p, 5.5f, 10.5f, 7, 3);
         }},
        {"folder", [](Pen& p) {
             p.Width(1);
             p.Poly({1.5f, 3.5f, 6, 3.5f, 7.5f, 5, 14.5f, 5, 14.5f, 13.5f, 1.5f, 13.5f}, true, true);
         }},
        {"list", [](Pen& p) {
             for (int i = 0; i < 3; ++i) {
                 p.Box(2, 3 + float(i) * 4, 2, 2, true, p.ink);
                 p.Box(6, 3.5f + float(i) * 4, 8, 1.2f, true, p.ink);
             }
         }},
        {"columns", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 11, false, p.ink);
             p.Box(1.5f, 2.5f, 13, 3, true, p.ink);
             p.Line(6, 2.5f, 6, 13.5f);
             p.Line(10.5f, 2.5f, 10.5f, 13.5f);
         }},
        {"grid", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 11, false, p.ink);
             p.Line(1.5f, 6.2f, 14.5f, 6.2f);
             p.Line(1.5f, 9.8f, 14.5f, 9.8f);
             p.Line(5.8f, 2.5f, 5.8f, 13.5f);
             p.Line(10.2f, 2.5f, 10.2f, 13.5f);
         }},
        {"sort", [](Pen& p) {
             for (int i = 0; i < 4; ++i) p.Box(1.5f, 2.5f + float(i) * 3, 3 + float(i) * 2, 1.4f, true, p.ink);
             p.Width(1.5f);
             p.Line(12, 2, 12, 12);
             p.Poly({9, 10, 12, 14, 15, 10}, true, true);
         }},
        {"magnifier", [](Pen& p) { Magnifier(p); }},
        {"zoom-in", [](Pen& p) { Magnifier(p); p.Width(1.4f); p.Line(4.5f, 6.5f, 8.5f, 6.5f); p.Line(6.5f, 4.5f, 6.5f, 8.5f); }},
        {"zoom-out", [](Pen& p) { Magnifier(p); p.Width(1.4f); p.Line(4.5f, 6.5f, 8.5f, 6.5f); }},
        {"printer", [](Pen& p) {
             p.Width(1);
             p.Box(4.5f, 1.5f, 7, 4, true, kPaper);
             p.Box(4.5f, 1.5f, 7, 4, false, p.ink);
             p.Box(1.5f, 5.5f, 13, 6, true, p.ink);
             p.Box(4.5f, 9.5f, 7, 5, true, kPaper);
             p.Box(4.5f, 9.5f, 7, 5, false, p.ink);
         }},
        {"envelope", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 3.5f, 13, 9, true, kPaper);
             p.Box(1.5f, 3.5f, 13, 9, false, p.ink);
             p.Poly({1.5f, 3.5f, 8, 9, 14.5f, 3.5f}, false, false);
         }},
        {"calendar", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 12, true, kPaper);
             p.Box(1.5f, 2.5f, 13, 12, false, p.ink);
             p.Box(1.5f, 2.5f, 13, 3, true, p.ink);
             for (int r = 0; r < 3; ++r)
                 for (int k = 0; k < 4; ++k) p.Box(3 + float(k) * 3, 7 + float(r) * 2.5f, 1.5f, 1.5f, true, p.ink);
         }},
        {"clock", [](Pen& p) {
             p.Width(1.4f);
             p.Circle(8, 8, 6, false);
             p.Poly({8, 4, 8, 8, 11, 10}, false, false);
         }},
        {"note", [](Pen& p) {
             p.Box(2, 2, 12, 12, true, kYellow);
             p.Width(1);
             p.Poly({2.5f, 2.5f, 13.5f, 2.5f, 13.5f, 10, 10, 13.5f, 2.5f, 13.5f}, true, false);
             TextLines(p, 4.5f, 11.5f, 5.5f, 3);
         }},
        {"clip", [](Pen& p) {
             p.Width(1.4f);
             p.Poly({10, 5, 10, 12, 8, 14, 6, 12, 6, 3.5f, 7.5f, 2, 9, 3.5f, 9, 11, 8, 12, 7, 11, 7, 5}, false, false);
         }},
        {"lock", [](Pen& p) {
             p.Width(1.6f);
             p.Arc(8, 6.5f, 3.2f, kPi, 2 * kPi);
             p.Line(4.8f, 6.5f, 4.8f, 8);
             p.Line(11.2f, 6.5f, 11.2f, 8);
             p.Box(3, 8, 10, 7, true, p.ink);
         }},
        {"key", [](Pen& p) {
             p.Width(1.6f);
             p.Circle(5, 8, 3, false);
             p.Line(8, 8, 15, 8);
             p.Line(12.5f, 8, 12.5f, 11);
             p.Line(14.5f, 8, 14.5f, 10.5f);
         }},
        {"flag", [](Pen& p) {
             p.Width(1.5f);
             p.Line(3, 1.5f, 3, 15);
             p.Poly({3.5f, 2, 13, 4.5f, 3.5f, 8}, true, true);
         }},
        {"star", [](Pen& p) {
             p.Poly({8, 1, 9.8f, 6, 15, 6.2f, 10.9f, 9.4f, 12.3f, 14.6f, 8, 11.6f, 3.7f, 14.6f, 5.1f, 9.4f, 1, 6.2f, 6.2f, 6},
                    true, true);
         }},
        {"globe", [](Pen& p) {
             p.Width(1.2f);
             p.Circle(8, 8, 6.2f, false);
             p.c.BeginPath();
             p.c.AddEllipseInRect(PlatformMakeRect(p.X(5.2f), p.Y(1.8f), 5.6f * p.s, 12.4f * p.s));
             p.c.StrokePath();
             p.Line(1.8f, 8, 14.2f, 8);
             p.Line(3, 4.8f, 13, 4.8f);
             p.Line(3, 11.2f, 13, 11.2f);
         }},
        {"house", [](Pen& p) {
             p.Poly({1, 8, 8, 1.5f, 15, 8}, true, true);
             p.Box(3.5f, 8, 9, 6.5f, true, p.ink);
             p.Box(7, 10, 2.5f, 4.5f, true, kWhite);
         }},
        {"reload", [](Pen& p) {
             p.Width(1.8f);
             p.Arc(8, 8.5f, 5, -0.35f * kPi, 1.35f * kPi);
             p.Poly({9, 1.5f, 13.5f, 3.5f, 10, 6.5f}, true, true);
         }},
        {"stop", [](Pen& p) {
             p.Circle(8, 8, 6.5f, true);
             p.ink = kWhite;
             p.Width(2);
             p.Line(5.2f, 5.2f, 10.8f, 10.8f);
             p.Line(10.8f, 5.2f, 5.2f, 10.8f);
         }},
        {"gear", [](Pen& p) {
             p.Width(2.2f);
             for (int i = 0; i < 8; ++i) {
                 const float a = float(i) * kPi / 4;
                 p.Line(8 + 4.5f * std::cos(a), 8 + 4.5f * std::sin(a), 8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
             }
             p.Circle(8, 8, 5, true);
             p.ink = kWhite;
             p.Circle(8, 8, 2, true);
         }},
        {"pencil", [](Pen& p) {
             p.Poly({11, 2, 14, 5, 6, 13, 3, 10}, true, true);
             p.Poly({3, 10, 6, 13, 2, 14}, true, true);
         }},
        {"trash", [](Pen& p) {
             p.Width(1);
             p.Box(2, 3, 12, 1.6f, true, p.ink);
             p.Box(6, 1.5f, 4, 1.5f, true, p.ink);
             p.Poly({3.5f, 5.5f, 12.5f, 5.5f, 11.5f, 14.5f, 4.5f, 14.5f}, true, false);
             p.Line(6.5f, 7, 6.5f, 13);
             p.Line(9.5f, 7, 9.5f, 13);
         }},
        {"scissors", [](Pen& p) {
             p.Width(1.4f);
             p.Circle(4.5f, 12, 2.2f, false);
             p.Circle(11.5f, 12, 2.2f, false);
             p.Line(5.8f, 10.2f, 11, 1.5f);
             p.Line(10.2f, 10.2f, 5, 1.5f);
         }},
        {"bars", [](Pen& p) {
             Chart(p);
             p.Box(4, 8, 2.5f, 6, true, p.ink);
             p.Box(7.5f, 4, 2.5f, 10, true, p.ink);
             p.Box(11, 6, 2.5f, 8, true, p.ink);
         }},
        {"lines", [](Pen& p) { Chart(p); p.Width(1.5f); p.Poly({3, 11, 6, 7, 9, 9, 14, 3}, false, false); }},
        {"points", [](Pen& p) {
             Chart(p);
             for (auto [x, y] : {std::pair{4.5f, 10.5f}, {7.5f, 6.5f}, {10.5f, 8.5f}, {13.5f, 3.5f}}) p.Circle(x, y, 1.3f, true);
         }},
        {"linked-points", [](Pen& p) {
             Chart(p);
             p.Width(1);
             p.Poly({4.5f, 10.5f, 7.5f, 6.5f, 10.5f, 8.5f, 13.5f, 3.5f}, false, false);
             for (auto [x, y] : {std::pair{4.5f, 10.5f}, {7.5f, 6.5f}, {10.5f, 8.5f}, {13.5f, 3.5f}}) p.Circle(x, y, 1.3f, true);
         }},
        {"area", [](Pen& p) { Chart(p); p.Poly({2.5f, 13.5f, 2.5f, 10, 6, 6, 9, 8, 14, 3, 14, 13.5f}, true, true); }},
        {"pie", [](Pen& p) {
             p.Width(1.2f);
             p.Circle(8, 8, 6.2f, false);
             p.c.BeginPath();
             p.c.MoveToPoint(p.X(8), p.Y(8));
             p.c.AddArc(p.X(8), p.Y(8), 6.2f * p.s, -kPi / 2, 0, false);
             p.c.ClosePath();
             p.c.SetRGBFillColor(p.ink);
             p.c.FillPath();
         }},
        {"coins", [](Pen& p) {
             p.Width(1.2f);
             for (int i = 0; i < 3; ++i) {
                 p.c.BeginPath();
                 p.c.AddEllipseInRect(PlatformMakeRect(p.X(2.5f), p.Y(10.5f - float(i) * 3), 11 * p.s, 4 * p.s));
                 p.c.SetRGBFillColor(kYellow);
                 p.c.FillPath();
                 p.c.BeginPath();
                 p.c.AddEllipseInRect(PlatformMakeRect(p.X(2.5f), p.Y(10.5f - float(i) * 3), 11 * p.s, 4 * p.s));
                 p.c.SetRGBStrokeColor(p.ink);
                 p.c.StrokePath();
             }
         }},
        {"person", [](Pen& p) { p.Circle(8, 4.5f, 3, true); p.Poly({2, 15, 3, 10, 8, 8.5f, 13, 10, 14, 15}, true, true); }},
        {"window", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 11, true, kWhite);
             p.Box(1.5f, 2.5f, 13, 11, false, p.ink);
             p.Box(1.5f, 2.5f, 13, 2.5f, true, p.ink);
         }},
        {"split", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 11, true, kWhite);
             p.Box(1.5f, 2.5f, 13, 11, false, p.ink);
             p.Line(6, 2.5f, 6, 13.5f);
         }},
        {"panes", [](Pen& p) {
             p.Width(1);
             p.Box(1.5f, 2.5f, 13, 11, true, kWhite);
             p.Box(1.5f, 2.5f, 13, 11, false, p.ink);
             p.Line(1.5f, 8, 14.5f, 8);
         }},
        {"pointer", [](Pen& p) { p.Poly({4, 1.5f, 4, 13.5f, 7, 10.5f, 9.5f, 15, 11, 14.2f, 8.7f, 9.8f, 12.5f, 9.8f}, true, true); }},
        {"calculator", [](Pen& p) {
             p.Width(1);
             p.Box(3.5f, 1.5f, 9, 13, false, p.ink);
             p.Box(5, 3, 6, 2.5f, true, p.ink);
             for (int r = 0; r < 3; ++r)
                 for (int k = 0; k < 3; ++k) p.Box(5 + float(k) * 2.2f, 7 + float(r) * 2.3f, 1.4f, 1.4f, true, p.ink);
         }},
        {"question", [](Pen& p) {
             p.Width(1.8f);
             p.Arc(8, 5.5f, 3, -kPi, 0.35f * kPi);
             p.Line(9, 8.3f, 8, 10.5f);
             p.Circle(8, 13.3f, 1.1f, true);
         }},
        {"formula", [](Pen& p) {
             p.Width(1.5f);
             p.Arc(9.5f, 4, 2, kPi, 1.9f * kPi);
             p.Poly({7.5f, 4, 6.5f, 13, 4.5f, 14.5f}, false, false);
             p.Line(4.5f, 7, 10, 7);
             p.Line(10, 9, 14, 14);
             p.Line(14, 9, 10, 14);
         }},
        {"updown", [](Pen& p) { p.Poly({3, 7, 8, 2, 13, 7}, true, true); p.Poly({3, 9, 8, 14, 13, 9}, true, true); }},
        {"leftright", [](Pen& p) { p.Poly({7, 3, 2, 8, 7, 13}, true, true); p.Poly({9, 3, 14, 8, 9, 13}, true, true); }},
        {"sync", [](Pen& p) {
             p.Width(1.6f);
             p.Arc(8, 8, 5, kPi, 1.8f * kPi);
             p.Arc(8, 8, 5, 0, 0.8f * kPi);
             p.Poly({10.5f, 1.5f, 13.8f, 4.5f, 9.8f, 5.8f}, true, true);
             p.Poly({5.5f, 14.5f, 2.2f, 11.5f, 6.2f, 10.2f}, true, true);
         }},
        {"download", [](Pen& p) {
             p.Width(2);
             p.Line(8, 1.5f, 8, 9);
             p.Poly({4, 6.5f, 8, 11, 12, 6.5f}, true, true);
             p.Box(2, 13, 12, 1.6f, true, p.ink);
         }},
        {"text-size", [](Pen& p) {
             p.Width(1.6f);
             p.Poly({2, 14, 7, 2, 12, 14}, false, false);
             p.Line(4, 10, 10, 10);
         }},
        {"close-box", [](Pen& p) {
             p.Circle(8, 8, 6.5f, true);
             p.ink = kWhite;
             p.Width(1.6f);
             p.Line(5.5f, 5.5f, 10.5f, 10.5f);
             p.Line(10.5f, 5.5f, 5.5f, 10.5f);
         }},
        {"app", [](Pen& p) {
             p.Box(1.5f, 1.5f, 13, 13, true, p.ink);
             p.Box(3.5f, 4, 9, 1.4f, true, kWhite);
             p.Box(3.5f, 7.3f, 9, 1.4f, true, kWhite);
             p.Box(3.5f, 10.6f, 6, 1.4f, true, kWhite);
         }},
    };
    return symbols;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

void Band(PlatformImage& image, PlatformRGBA top, PlatformRGBA bottom) {
    const int h = image.Height();
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? float(y) / float(h - 1) : 0;
        const auto mix = [t](float a, float b) { return uint32_t(std::lround((a + (b - a) * t) * 255)); };
        const uint32_t argb = 0xFF000000u | mix(top.r, bottom.r) << 16 | mix(top.g, bottom.g) << 8 | mix(top.b, bottom.b);
        for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, argb);
    }
}

// The colours of a step "kind:colour:colour…" (a line step's first part is its edge).
bool StepColours(const std::vector<std::string_view>& parts, std::vector<PlatformRGBA>& colours,
                 std::string& error) {
    const std::string_view kind = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        PlatformRGBA colour;
        // An edge name may precede the colour of a line step.
        if (kind == "line" && i == 1) continue;
        if (!ParseColour(parts[i], colour)) {
            KAMBRIO_FALSE_RESTRICT_BEGIN
            error = "\"" + std::string(parts[i]) + "\" is not a colour (#RRGGBB or #RRGGBBAA)";
            KAMBRIO_FALSE_RESTRICT_END
            return false;
        }
        colours.push_back(colour);
    }
    return true;
}

// A symbol in a square of the picture: the whole height at the left (or, placed
// "right", at the right), or as a badge on a light disc at the bottom right.
bool DrawSymbol(PlatformCGContext& c, float w, float h, std::string_view placement, const Symbol& symbol,
                PlatformRGBA ink, std::string& error) {
    const float side = std::min(w, h);
    float ox = 0, oy = (h - side) / 2, size = side;
    if (placement == "badge") {
        size = std::round(side * 0.6f);
        ox = w - size;
        oy = h - size;
    } else if (placement == "right") {
        ox = w - side;
    } else if (!placement.empty()) {
        error = "unknown placement \"@" + std::string(placement) + "\"";
        return false;
    }
    if (placement == "badge") {
        // A light disc keeps the badge readable over the main symbol.
        c.SetRGBFillColor({1, 1, 1, 0.9f});
        c.BeginPath();
        c.AddEllipseInRect(PlatformMakeRect(ox, oy, size, size));
        c.FillPath();
    }
    c.SaveGState();
    Pen pen{c, ox, oy, size / 16, ink};
    symbol(pen);
    c.RestoreGState();
    return true;
}

}  // namespace

const std::vector<std::string>& PlatformPictogramSymbols() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, symbol] : Symbols()) all.push_back(name);
        return all;
    }();
    return names;
}

std::optional<PlatformImage> PlatformDrawPictogram(int width, int height, std::string_view recipe,
                                                   std::string& error) {
    if (width < 1 || height < 1 || width > 512 || height > 512) {
        error = "a picture is 1 to 512 pixels each way";
        return std::nullopt;
    }
    PlatformImage image(width, height);
    auto c = PlatformCGContext::ForImage(image, true);
    const float w = float(width), h = float(height);
    bool drewSomething = false;
    for (std::string_view step : Split(recipe, ' ')) {
        if (step.empty()) continue;
        std::string_view placement;
        if (const size_t at = step.find('@'); at != std::string_view::npos) {
            placement = step.substr(at + 1);
            step = step.substr(0, at);
        }
        const std::vector<std::string_view> parts = Split(step, ':');
        const std::string_view kind = parts[0];
        std::vector<PlatformRGBA> colours;
        if (!StepColours(parts, colours, error)) return std::nullopt;
        const PlatformRGBA ink = colours.empty() ? PlatformRGBA{0.22f, 0.24f, 0.27f, 1} : colours[0];
        drewSomething = true;
        if (kind == "band") {
            if (colours.size() != 2) {
                error = "band takes two colours";
                return std::nullopt;
            }
            Band(image, colours[0], colours[1]);
            c = PlatformCGContext::ForImage(image, true);  // the pixels changed under the context
        } else if (kind == "fill") {
            c->SetRGBFillColor(ink);
            c->FillRect(PlatformMakeRect(0, 0, w, h));
        } else if (kind == "frame") {
            c->SetRGBStrokeColor(ink);
            c->SetLineWidth(1);
            c->StrokeRect(PlatformMakeRect(0.5f, 0.5f, w - 1, h - 1));
        } else if (kind == "line") {
            const std::string_view edge = parts.size() > 1 ? parts[1] : "";
            c->SetRGBFillColor(ink);
            if (edge == "top") c->FillRect(PlatformMakeRect(0, 0, w, 1));
            else if (edge == "bottom") c->FillRect(PlatformMakeRect(0, h - 1, w, 1));
            else if (edge == "left") c->FillRect(PlatformMakeRect(0, 0, 1, h));
            else if (edge == "right") c->FillRect(PlatformMakeRect(w - 1, 0, 1, h));
            else {
                error = "line takes an edge: top, bottom, left or right";
                return std::nullopt;
            }
        } else if (kind == "menu") {
            c->SetRGBFillColor(ink);
            const float x = w - 6, y = std::floor(h / 2) - 1;
            c->BeginPath();
            c->MoveToPoint(x, y);
            c->AddLineToPoint(x + 5, y);
            c->AddLineToPoint(x + 2.5f, y + 3);
            c->ClosePath();
            c->FillPath();
        } else if (auto it = Symbols().find(kind); it != Symbols().end()) {
            if (!DrawSymbol(*c, w, h, placement, it->second, ink, error)) return std::nullopt;
        } else {
            error = "unknown step \"" + std::string(kind) + "\"";
            return std::nullopt;
        }
    }
    if (!drewSomething) {
        error = "the recipe draws nothing";
        return std::nullopt;
    }
    return image;
}
