#include "ui/CPGraphView.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr short kGeneva = 3;
constexpr unsigned char kPlain = 0, kBold = 1, kUnderline = 4;
constexpr short kSrcOr = 1;
constexpr double kDegreesToRadians = 0.017453333333333335;
constexpr double kRadiansToDegrees = 57.29564553093965;

std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A whole number without thousands separators.
std::string Whole(double v) {
    unsigned char text[256];
    MacNumToStr(v, text, 0, false);
    return Str(text);
}

// Loses characters from its end while wider than width (and not empty).
void CutToWidth(CPGraphicEnv* env, unsigned char* text, short width) {
    while (text[0] > 0 && env->GetStringWidth(text) > width) --text[0];
}

short WidthOf(CPGraphicEnv* env, const char* s) {
    unsigned char text[256];
    CPString(s).GetString(text);
    return env->GetStringWidth(text);
}

Rect Inset(Rect r, short d) { return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)}; }

bool InRect(Point p, const Rect& r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

}  // namespace

CPAbstractGraphView::CPAbstractGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                         long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fGraph(graph) {}

RGBColor* CPAbstractGraphView::GetGraphicSerieColor(CPGraphicEnv*, short serie, RGBColor* color) {
    if (!color)
        return color;
    if (serie <= 0)
        *color = kCPBlackColor;
    else if (fGraph)
        fGraph->GetSerieColor(serie, color);
    return color;
}

RGBColor* CPAbstractGraphView::GetGraphicItemColor(CPGraphicEnv* env, short serie, short entry, RGBColor* color) {
    if (!color)
        return color;
    double value = 0;
    if (GetColorMode() == 1 && fGraph && fGraph->GetValue(serie, entry, &value, color))
        return color;
    CPImpAutomaticColor(env, entry, color);
    return color;
}

CPGraphView::CPGraphView(CPGraph* graph, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                         long width, long height, long resizing)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, resizing) {
    if (fGraph)
        fGraph->AddListener(this, true);
}

CPGraphView::~CPGraphView() = default;

void CPGraphView::SetGraphicType(CPGraphicType type) {
    itsGraphicType = type;
    itsColorMode = type == 5 ? 0 : 1;
    Refresh();
    BroadcastMessage(kCPGraphViewBroadcast, kCPGraphViewTypeChanged, &type);
}

void CPGraphView::SetColorMode(CPGraphicColor mode) {
    itsColorMode = mode;
    Refresh();
    BroadcastMessage(kCPGraphViewBroadcast, kCPGraphViewColorChanged, &mode);
}

void CPGraphView::ShowGrid(bool show) {
    itsGridVisible = show;
    Refresh();
}

void CPGraphView::ShowLegend(bool show) {
    itsLegendVisible = show;
    Refresh();
}

void CPGraphView::ShowItemValue(bool show) {
    itsItemValueVisible = show;
    Refresh();
}

void CPGraphView::ShowValueAsPerCent(bool show) {
    itsValueAsPerCent = show;
    Refresh();
}

void CPGraphView::ShowGraphItem(short serie, short entry) {
    if (serie == itsShownSerie && entry == itsShownEntry)
        return;
    // An item the chart does not have is not shown.
    if (!fGraph || serie < 1 || serie > fGraph->GetNbOfSeries() || entry < 1 || entry > fGraph->GetNbOfEntries())
        return;
    UnShowGraphItem();
    itsShownSerie = serie;
    itsShownEntry = entry;
    Refresh();
    int16_t item[2] = {serie, entry};
    BroadcastMessage(kCPGraphViewBroadcast, kCPGraphViewItemShown, item);
}

void CPGraphView::UnShowGraphItem() {
    itsShownSerie = itsShownEntry = 0;
    Refresh();
}

void CPGraphView::OpenGraphItem(short serie, short entry) {
    if (fGraph)
        fGraph->OpenGraphItem(serie, entry);
}

void CPGraphView::SetGraphicSerieColor(CPGraphicEnv* env, short serie) {
    if (serie < 1 || !env)
        return;
    RGBColor c = kCPBlackColor;
    GetGraphicSerieColor(env, serie, &c);
    env->SetForeColor(c);
}

void CPGraphView::SetGraphicItemColor(CPGraphicEnv* env, short serie, short entry) {
    RGBColor c = kCPBlackColor;
    double value = 0;
    if (itsColorMode == 0 || (itsColorMode == 1 && !(fGraph && fGraph->GetValue(serie, entry, &value, &c))))
        CPImpGetAutomaticColor(entry, &c);
    else if (itsColorMode != 1)
        c = kCPBlackColor;
    if (env)
        env->SetForeColor(c);
}

void CPGraphView::RefreshGraphItem(short, short) { Refresh(); }

void CPGraphView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender == fGraph && broadcastClass == kCPGraphBroadcast && code >= 1 && code <= 6)
        Refresh();
}

bool CPGraphView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    bool on = false, check = false;
    if (command >= kCPCmdGraphLines && command <= kCPCmdGraphPie) {
        on = true;
        check = itsGraphicType == command - kCPCmdGraphLines;
    } else if (command == kCPCmdGraphGrid) {
        on = true, check = itsGridVisible;
    } else if (command == kCPCmdGraphLegend) {
        on = true, check = itsLegendVisible;
    } else if (command == kCPCmdGraphValuesList) {
        on = true;
    } else if (command == kCPCmdGraphColorMode) {
        on = true, check = itsColorMode == 0;
    } else if (command == kCPCmdGraphItemValues) {
        on = true, check = itsItemValueVisible;
    } else if (command == kCPCmdGraphPerCent) {
        on = itsItemValueVisible, check = itsValueAsPerCent;
    } else {
        return false;
    }
    if (enabled)
        *enabled = on;
    if (checked)
        *checked = check;
    return true;
}

bool CPGraphView::DoCommand(uint32_t command) {
    if (command >= kCPCmdGraphLines && command <= kCPCmdGraphPie)
        SetGraphicType(CPGraphicType(command - kCPCmdGraphLines));
    else if (command == kCPCmdGraphGrid)
        ShowGrid(!itsGridVisible);
    else if (command == kCPCmdGraphLegend)
        ShowLegend(!itsLegendVisible);
    else if (command == kCPCmdGraphValuesList)
        ShowValuesList(!ValuesListVisible());
    else if (command == kCPCmdGraphColorMode)
        SetColorMode(itsColorMode == 1 ? 0 : 1);
    else if (command == kCPCmdGraphItemValues)
        ShowItemValue(!itsItemValueVisible);
    else if (command == kCPCmdGraphPerCent)
        ShowValueAsPerCent(!itsValueAsPerCent);
    else
        return false;
    return true;
}

void CPGraphView::UpdateDrawingData(Rect r) {
    itsRect = r;
    if (!fGraph || fGraph->GetNbOfSeries() <= 0 || fGraph->GetNbOfEntries() <= 0)
        return;
    const short n = fGraph->GetNbOfSeries(), m = fGraph->GetNbOfEntries();
    if (itsGraphicType == 5) {
        if (itsRelief)
            itsRect = Inset(itsRect, itsReliefOffset);
        itsRect = Inset(itsRect, itsPieMargin);
        itsPieH = short((itsRect.left + itsRect.right) / 2);
        itsPieV = short((itsRect.top + itsRect.bottom) / 2);
        itsPieRadius = short(std::max(0, std::min(itsRect.right - itsRect.left, itsRect.bottom - itsRect.top) / 2));
        itsRect = Rect{short(itsPieV - itsPieRadius), short(itsPieH - itsPieRadius), short(itsPieV + itsPieRadius),
                       short(itsPieH + itsPieRadius)};
        return;
    }
    if (itsGraphicType > 4)
        return;
    CPGraphicContextBuilder builder(GetCocoaView(), Rect{0, 0, GetHeight(), GetWidth()});
    CPGraphicEnv* env = builder.GetGraphicContext();
    env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
    itsRect = Inset(itsRect, short(itsReliefOffset + 1));
    itsAxisMin = fGraph->GetMinPow10Value(&itsMinDigit, &itsExponent);
    itsAxisMax = fGraph->GetMaxPow10Value(&itsMaxDigit, &itsExponent);
    const short zero = WidthOf(env, "0");
    itsLabelWidth = short((itsExponent + 2) * zero + 10);
    const int width = itsRect.right - itsRect.left, height = itsRect.bottom - itsRect.top;
    itsPlotWidth = short(std::max(0, (width - itsLabelWidth) / m * m));
    itsBarWidth = short(itsPlotWidth / (m * n));
    itsEntryWidth = short(n * itsBarWidth);
    itsNamesDownward = itsEntryWidth < WidthOf(env, "abc");
    itsNamesHeight = itsNamesDownward ? 77 : 15;
    const int digits = itsMaxDigit - itsMinDigit;
    itsStepHeight = short(digits > 0 ? (height - itsNamesHeight - 5) / digits : 10);
    itsPlotHeight = short(itsStepHeight * digits);
    itsZeroV = short(itsRect.top + 5 + itsStepHeight * itsMaxDigit);
    itsScale = digits > 0 ? double(itsPlotHeight) / (double(digits) * std::pow(10.0, itsExponent)) : 1;
}

void CPGraphView::GetSecteurPosition(Rect r, short serie, Rect* out) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (!out || width <= 0 || height <= 0 || !fGraph)
        return;
    const short n = fGraph->GetNbOfSeries();
    if (n <= 1) {
        const short side = short(std::min(width, height));
        const short left = short(r.left + (width - side) / 2), top = short(r.top + (height - side) / 2);
        *out = Rect{top, left, short(top + side), short(left + side)};
        return;
    }
    const double q = double(width) / double(height);
    const double a = std::sqrt(n * q), b = std::sqrt(n / q);
    int rows, columns;
    if (b - std::floor(b) <= a - std::floor(a)) {
        rows = std::max(1, int(std::floor(b)));
        columns = (n + rows - 1) / rows;
    } else {
        columns = std::max(1, int(std::floor(a)));
        rows = (n + columns - 1) / columns;
    }
    const short cw = short(width / columns), ch = short(height / rows);
    const short column = short((serie - 1) % columns), row = short((serie - 1) / columns);
    out->left = short(r.left + column * cw);
    out->top = short(r.top + row * ch);
    out->right = short(out->left + cw);
    out->bottom = short(out->top + ch);
}

short CPGraphView::X(short entry) const {
    return short(itsRect.left + itsLabelWidth + (entry - 0.5) * itsEntryWidth);
}

short CPGraphView::Y(double value) const { return short(itsZeroV - itsScale * value); }

void CPGraphView::DrawContents(CPGraphicEnv* env, Rect area, Rect update) {
    if (!env || !fGraph)
        return;
    if (itsGraphicType <= 4)
        DrawGraph(env, area, update);
    else if (itsGraphicType == 5)
        DrawSecteurs(env, area, update);
}

void CPGraphView::DrawGraph(CPGraphicEnv* env, Rect r, Rect) {
    itsColor = IsColorPane(env);
    const short n = fGraph->GetNbOfSeries(), m = fGraph->GetNbOfEntries();
    env->ClearGraphicMode();
    if (itsLegendVisible && n > 0) {
        Rect band = Inset(Rect{r.top, r.left, short(r.top + 30), r.right}, 5);
        const short cell = short((band.right - band.left) / n);
        band.right = short(band.left + n * cell);
        env->SetForeColor(kCPBlackColor);
        env->FrameRect(band);
        for (short s = 1; s <= n; ++s) {
            const short x = short(band.left + 5 + (s - 1) * cell);
            SetGraphicSerieColor(env, s);
            if (itsGraphicType == 4 || ((itsGraphicType == 2 || itsGraphicType == 3) && itsColorMode == 1)) {
                const Rect square{short(band.top + 6), x, short(band.top + 14), short(x + 8)};
                env->PaintRect(square);
                env->SetForeColor(kCPBlackColor);
                env->FrameRect(square);
            } else {
                env->SetPenWidth(2);
                env->MoveTo(x, short(band.top + 10));
                env->LineTo(short(x + 8), short(band.top + 10));
                env->SetPenWidth(1);
            }
            env->SetForeColor(kCPBlackColor);
            env->SetTextStyle(kGeneva, 9, kBold, kSrcOr);
            unsigned char name[256] = {0};
            fGraph->GetSerieName(s, name);
            CutToWidth(env, name, short(cell - 15));
            env->DrawLeftString(short(x + 15), short(band.top + 14), name);
        }
        r.top = short(r.top + 30);
    }
    UpdateDrawingData(r);
    if (n <= 0 || m <= 0)
        return;
    env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
    if (itsRelief && itsColor)
        for (short s = 1; s <= n; ++s)
            for (short e = 1; e <= m; ++e) DrawGraphItem(env, s, e, true);
    DrawAxis(env, itsColor);
    DrawEntryNames(env, itsColor);
    for (short s = 1; s <= n; ++s)
        for (short e = 1; e <= m; ++e) DrawGraphItem(env, s, e, false);
}

void CPGraphView::DrawAxis(CPGraphicEnv* env, bool color) {
    const short m = fGraph->GetNbOfEntries();
    const short axisH = short(itsRect.left + itsLabelWidth), top = short(itsRect.top + 5);
    const short bottom = short(top + itsPlotHeight), right = short(axisH + m * itsEntryWidth);
    env->ClearGraphicMode();
    env->SetForeColor(kCPBlackColor);
    env->MoveTo(axisH, top);
    env->LineTo(axisH, bottom);
    env->LineTo(right, bottom);
    env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
    const double unit = std::pow(10.0, itsExponent);
    auto label = [&](double d, short tick) {
        const short y = short(itsZeroV - d * itsStepHeight);
        env->MoveTo(short(axisH - tick), y);
        env->LineTo(axisH, y);
        unsigned char text[256];
        CPString((Whole(d * unit)).c_str()).GetString(text);
        env->DrawRightString(short(axisH - 5), short(y + 4), text);
    };
    for (short d = itsMinDigit; d <= itsMaxDigit; ++d) label(d, 2);
    if (itsStepHeight > 20)
        for (short d = itsMinDigit; d < itsMaxDigit; ++d) label(d + 0.5, 2);
    if (itsStepHeight > 60)
        for (short d = itsMinDigit; d < itsMaxDigit; ++d) {
            label(d + 0.25, 1);
            label(d + 0.75, 1);
        }
    if (itsGridVisible) {
        env->SetForeColor(color ? k3DContentColor : kCPDarkGrayColor);
        for (short d = short(itsMinDigit + 1); d <= itsMaxDigit; ++d) {
            const short y = short(itsZeroV - d * itsStepHeight);
            env->MoveTo(short(axisH + 1), y);
            env->LineTo(right, y);
        }
        env->SetForeColor(kCPBlackColor);
    }
    env->MoveTo(axisH, itsZeroV);
    env->LineTo(right, itsZeroV);
}

void CPGraphView::DrawEntryNames(CPGraphicEnv* env, bool color) {
    const short m = fGraph->GetNbOfEntries();
    const short left = short(itsRect.left + itsLabelWidth), base = short(itsRect.top + 5 + itsPlotHeight);
    for (short e = 1; e <= m; ++e) {
        const short gl = short(left + (e - 1) * itsEntryWidth), gr = short(gl + itsEntryWidth);
        env->SetForeColor(kCPBlackColor);
        env->MoveTo(gr, base);
        env->LineTo(gr, short(base + 2));
        env->SetTextStyle(kGeneva, 9, e == itsShownEntry ? kBold : kPlain, kSrcOr);
        if (color && itsColorMode == 0) {
            RGBColor c;
            CPImpAutomaticColor(env, e, &c);
        }
        unsigned char name[256] = {0};
        fGraph->GetEntryName(e, name);
        const short y = short(itsRect.top + itsPlotHeight + 17);
        if (!itsNamesDownward) {
            CutToWidth(env, name, short(itsEntryWidth - 2));
            env->DrawCenterString(gl, gr, y, name);
        } else {
            for (short i = 1; i <= name[0] && i <= 7; ++i) {
                unsigned char one[2] = {1, name[i]};
                env->DrawCenterString(gl, gr, short(y + (i - 1) * 11), one);
            }
        }
    }
    env->SetForeColor(kCPBlackColor);
    env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
}

void CPGraphView::DrawGraphItem(CPGraphicEnv* env, short s, short e, bool relief) {
    env->ClearGraphicMode();
    if (itsGraphicType == 5) {
        DrawSecteur(env, s, e, relief);
        return;
    }
    double v = 0;
    if (!fGraph->GetValue(s, e, &v))
        return;
    if (itsGraphicType <= 3) {
        if (relief)
            return;
        double p = 0;
        if (e > 1 && fGraph->GetValue(s, short(e - 1), &p)) {
            const bool segment = itsGraphicType == 0 || itsGraphicType == 1 || itsGraphicType == 3;
            if (itsGraphicType == 3 && itsColorMode == 1)
                env->SetForeColor(kCPBlackColor);
            else
                SetGraphicSerieColor(env, s);
            const short x0 = X(short(e - 1)), y0 = Y(p), x1 = X(e), y1 = Y(v);
            if (itsGraphicType == 1) {
                Point quad[4] = {{y0, x0}, {y1, x1}, {itsZeroV, x1}, {itsZeroV, x0}};
                env->PaintPoly(quad, 4);
            } else if (segment) {
                const bool was = env->SetAntiAliasing(true);
                env->MoveTo(x0, y0);
                env->LineTo(x1, y1);
                env->SetAntiAliasing(was);
            }
            DrawGraphPoint(env, s, short(e - 1), p);
        }
        DrawGraphPoint(env, s, e, v);
        return;
    }
    // Bars.
    const short x = short(itsRect.left + itsLabelWidth + (e - 1) * itsEntryWidth + (s - 1) * itsBarWidth);
    const short top = v > 0 ? Y(v) : itsZeroV;
    const short bottom = v >= 0 ? short(itsZeroV + 1) : Y(v);
    Rect bar{top, x, bottom, short(x + itsBarWidth + 1)};
    if (relief) {
        const Rect moved{short(bar.top - itsReliefOffset), short(bar.left + itsReliefOffset),
                         short(bar.bottom - itsReliefOffset), short(bar.right + itsReliefOffset)};
        env->SetForeColor(k3DContentColor);
        env->PaintRect(moved);
        return;
    }
    SetGraphicItemColor(env, s, e);
    env->PaintRect(bar);
    env->SetForeColor(kCPBlackColor);
    const bool was = env->SetAntiAliasing(false);
    const bool shown = s == itsShownSerie && e == itsShownEntry;
    env->SetPenWidth(shown ? 3 : 1);
    env->FrameRect(bar);
    env->SetPenWidth(1);
    env->SetAntiAliasing(was);
    DrawGraphValue(env, s, e, short((bar.left + bar.right) / 2), v > 0 ? bar.top : bar.bottom, v);
}

void CPGraphView::DrawGraphPoint(CPGraphicEnv* env, short s, short e, double& v) {
    const short h = X(e), y = Y(v);
    const bool shown = s == itsShownSerie && e == itsShownEntry;
    short vText = y;
    if (itsGraphicType <= 1) {
        if (shown) {
            const short half = short(itsPointSize / 2);
            SetGraphicSerieColor(env, s);
            env->SetPenWidth(2);
            env->FrameOval(Rect{short(y - half), short(h - half), short(y + half), short(h + half)});
            env->SetPenWidth(1);
        }
    } else {
        const short half = short((shown ? 10 : itsPointSize) / 2);
        const Rect square{short(y - half), short(h - half), short(y + half), short(h + half)};
        const bool was = env->SetAntiAliasing(false);
        SetGraphicItemColor(env, s, e);
        env->PaintRect(square);
        if (shown) {
            env->SetForeColor(kCPBlackColor);
            env->SetPenWidth(2);
            env->FrameRect(square);
            env->SetPenWidth(1);
        }
        env->SetAntiAliasing(was);
        vText = v > 0 ? square.top : square.bottom;
    }
    DrawGraphValue(env, s, e, h, vText, v);
}

void CPGraphView::DrawGraphValue(CPGraphicEnv* env, short s, short e, short h, short v, double& value) {
    if (!itsItemValueVisible)
        return;
    const double total = fGraph->GetSerieSum(s, true);
    if (!(total > 0))
        return;
    env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
    const std::string text =
        itsValueAsPerCent ? Whole(std::trunc(std::fabs(value) * 100 / total)) + "%" : Whole(value);
    unsigned char label[256];
    CPString((text).c_str()).GetString(label);
    if (itsGraphicType == 5) {
        unsigned char name[256] = {0};
        fGraph->GetEntryName(e, name);
        if (!itsColor) {
            const short w = std::max(env->GetStringWidth(label), env->GetStringWidth(name));
            const Rect box{short(v - 15), short(h - w / 2 - 2), short(v + 10), short(h + w / 2 + 2)};
            env->EraseRect(box);
            env->SetForeColor(kCPBlackColor);
            env->FrameRect(box);
        }
        env->SetForeColor(kCPBlackColor);
        const short w1 = env->GetStringWidth(label), w2 = env->GetStringWidth(name);
        env->DrawLeftString(short(h - w1 / 2), short(v + 6), label);
        env->DrawLeftString(short(h - w2 / 2), short(v - 6), name);
        return;
    }
    if (value == 0)
        return;
    if (itsColor && itsColorMode == 0)
        SetGraphicSerieColor(env, s);
    else
        env->SetForeColor(kCPBlackColor);
    short baseline;
    if (value > 0) {
        const bool noRoomAbove = (itsAxisMax - value) * itsScale <= 15 && std::trunc(value * itsScale) > 14;
        baseline = short(noRoomAbove ? v + 15 : v - 10);
    } else {
        const bool noRoomBelow = (value - itsAxisMin) * itsScale <= 15 && std::trunc(-value * itsScale) >= 15;
        baseline = short(noRoomBelow ? v - 10 : v + 15);
    }
    env->DrawLeftString(short(h - env->GetStringWidth(label) / 2), baseline, label);
    env->SetForeColor(kCPBlackColor);
}

void CPGraphView::DrawSecteurs(CPGraphicEnv* env, Rect area, Rect) {
    itsColor = IsColorPane(env);
    const short n = fGraph->GetNbOfSeries(), m = fGraph->GetNbOfEntries();
    env->ClearGraphicMode();
    for (short s = 1; s <= n; ++s) {
        Rect r{};
        GetSecteurPosition(area, s, &r);
        unsigned char name[256] = {0};
        fGraph->GetSerieName(s, name);
        env->SetTextStyle(kGeneva, 10, kBold | kUnderline, kSrcOr);
        SetGraphicSerieColor(env, s);
        env->DrawCenterString(r.left, r.right, short(r.top + 15), name);
        r.top = short(r.top + 35);
        UpdateDrawingData(r);
        env->SetTextStyle(kGeneva, 9, kPlain, kSrcOr);
        // A series of zeros has no sectors: its pie is the empty disc.
        if (!(fGraph->GetSerieSum(s, true) > 0)) {
            env->SetForeColor(kCPBlackColor);
            env->FrameOval(itsRect);
            continue;
        }
        for (short e = 1; e <= m; ++e) DrawGraphItem(env, s, e, true);
        for (short e = 1; e <= m; ++e) DrawGraphItem(env, s, e, false);
    }
}

void CPGraphView::DrawSecteur(CPGraphicEnv* env, short s, short e, bool relief) {
    double v = 0;
    if (!fGraph->GetValue(s, e, &v) || v == 0)
        return;
    const double total = fGraph->GetSerieSum(s, true);
    if (!(total > 0))
        return;
    const double before = e > 1 ? fGraph->GetSerieSum(s, short(e - 1), true) : 0;
    const short start = short(before * 360 / total), end = short((std::fabs(v) + before) * 360 / total);
    const double middle = (start + end) / 2.0 * kDegreesToRadians;
    short dh = 0, dv = 0;
    if (s == itsShownSerie && e == itsShownEntry) {
        dh = short(itsPieMargin * std::sin(middle));
        dv = short(-itsPieMargin * std::cos(middle));
    }
    if (relief) {
        dh = short(dh + itsReliefOffset);
        dv = short(dv - itsReliefOffset);
    }
    const Rect savedRect = itsRect;
    const short savedH = itsPieH, savedV = itsPieV;
    itsRect = Rect{short(itsRect.top + dv), short(itsRect.left + dh), short(itsRect.bottom + dv),
                   short(itsRect.right + dh)};
    itsPieH = short(itsPieH + dh);
    itsPieV = short(itsPieV + dv);
    if (relief) {
        if (itsColor) {
            env->SetForeColor(k3DContentColor);
            env->PaintArc(itsRect, start, short(end - start));
        }
    } else {
        SetGraphicItemColor(env, s, e);
        env->PaintArc(itsRect, start, short(end - start));
        env->SetForeColor(kCPBlackColor);
        const bool shown = s == itsShownSerie && e == itsShownEntry;
        env->SetPenWidth(shown ? 2 : 1);
        env->FrameArc(itsRect, start, short(end - start));
        for (short a : {start, end}) {
            env->MoveTo(itsPieH, itsPieV);
            env->LineTo(short(itsPieH + itsPieRadius * std::sin(a * kDegreesToRadians)),
                        short(itsPieV - itsPieRadius * std::cos(a * kDegreesToRadians)));
        }
        env->SetPenWidth(1);
        if (end - start > 9)
            DrawGraphValue(env, s, e, short(itsPieH + 0.8 * itsPieRadius * std::sin(middle)),
                           short(itsPieV - 0.8 * itsPieRadius * std::cos(middle)), v);
    }
    itsRect = savedRect;
    itsPieH = savedH;
    itsPieV = savedV;
}

Rect CPGraphView::FrameWithoutLegend() {
    Rect frame{0, 0, GetHeight(), GetWidth()};
    if (itsLegendVisible && itsGraphicType != 5)
        frame.top = short(frame.top + 30);
    return frame;
}

bool CPGraphView::FindGraphItem(Point where, short* serie, short* entry) {
    if (!fGraph || !serie || !entry)
        return false;
    const short n = fGraph->GetNbOfSeries(), m = fGraph->GetNbOfEntries();
    if (n <= 0 || m <= 0)
        return false;
    if (itsGraphicType == 5) {
        const Rect frame{0, 0, GetHeight(), GetWidth()};
        for (short s = 1; s <= n; ++s) {
            Rect r{};
            GetSecteurPosition(frame, s, &r);
            if (!InRect(where, r))
                continue;
            r.top = short(r.top + 35);
            UpdateDrawingData(r);
            const double total = fGraph->GetSerieSum(s, true);
            const double dh = where.h - itsPieH, dv = itsPieV - where.v;
            const double distance = std::hypot(dh, dv);
            // Beyond the disc (and the pull of a shown sector) lies the background.
            if (!(total > 0) || distance == 0 || distance > itsPieRadius + itsPieMargin)
                return false;
            double angle = std::acos(dv / distance) * kRadiansToDegrees;
            if (where.h < itsPieH)
                angle = 360 - angle;
            for (short e = 1; e <= m; ++e)
                if (angle * total <= fGraph->GetSerieSum(s, e, true) * 360) {
                    *serie = s, *entry = e;
                    return true;
                }
            return false;
        }
        return false;
    }
    if (itsGraphicType > 4)
        return false;
    UpdateDrawingData(FrameWithoutLegend());
    const short d = short(where.h - itsLabelWidth - itsRect.left);
    if (d < 0 || itsEntryWidth <= 0 || itsBarWidth <= 0)
        return false;
    const short e = short(d / itsEntryWidth + 1);
    if (e > m)
        return false;
    if (itsGraphicType == 4) {
        const short s = short((d - (e - 1) * itsEntryWidth) / itsBarWidth + 1);
        if (s > n)
            return false;
        *serie = s, *entry = e;
        return true;
    }
    for (short s = 1; s <= n; ++s) {
        double v = 0;
        if (!fGraph->GetValue(s, e, &v))
            continue;
        if (std::abs(int((itsZeroV - where.v) - itsScale * v)) < itsPointSize / 2) {
            *serie = s, *entry = e;
            return true;
        }
    }
    return false;
}

bool CPGraphView::ClickInside(CPGraphicEnv*, Point where, short, short clicks, short) {
    short s = 0, e = 0;
    if (!FindGraphItem(where, &s, &e))
        return false;
    ShowGraphItem(s, e);
    if (clicks >= 2)
        OpenGraphItem(s, e);
    return true;
}

void CPGraphView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    std::string value;
    unsigned char name[256] = {0};
    const bool shown = fGraph && itsShownSerie >= 1 && itsShownSerie <= fGraph->GetNbOfSeries() &&
                       itsShownEntry >= 1 && itsShownEntry <= fGraph->GetNbOfEntries();
    if (shown) {
        unsigned char entry[256] = {0};
        fGraph->GetSerieName(itsShownSerie, name);
        fGraph->GetEntryName(itsShownEntry, entry);
        double v = 0;
        fGraph->GetValue(itsShownSerie, itsShownEntry, &v);
        value = CPAccessibleText(name) + ", " + CPAccessibleText(entry) + " : " + Whole(v);
    } else if (fGraph) {
        for (short s = 1, n = fGraph->GetNbOfSeries(); s <= n; ++s)
            CPAppendAccessibleItem(value, CPAccessibleText(fGraph->GetSerieName(s, name)));
    }
    CPDescribeAccessibleGroup(info, kCPAccessibleChart, std::move(value));
}

bool CPGraphView::GetHelp(Point where, unsigned char* text, Rect* r) {
    short s = 0, e = 0;
    if (!FindGraphItem(where, &s, &e))
        return true;
    unsigned char serieName[256] = {0}, entryName[256] = {0};
    fGraph->GetSerieName(s, serieName);
    fGraph->GetEntryName(e, entryName);
    double v = 0;
    fGraph->GetValue(s, e, &v);
    if (text)
        CPString((Str(serieName) + "," + Str(entryName) + " : " + Whole(v)).c_str()).GetString(text);
    if (r) {
        if (itsGraphicType == 5) {
            *r = Rect{short(where.v - 5), short(where.h - 5), short(where.v + 5), short(where.h + 5)};
        } else {
            *r = Rect{0, 0, GetHeight(), GetWidth()};
            r->left = short(itsRect.left + itsLabelWidth + (e - 1) * itsEntryWidth);
            r->right = short(itsRect.left + itsLabelWidth + e * itsEntryWidth);
        }
    }
    return true;
}
