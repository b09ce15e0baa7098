#include "groupreports/VUVUserTresorView.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserTotaux.h"
#include "records/MontantSet.h"
#include "ui/CPPaneAccessibility.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kShiftKey = 0x200;
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kGridColor{0xB000, 0xB000, 0xB000};
const RGBColor kLightGridColor{0xE000, 0xE000, 0xE000};
const RGBColor kDarkSide{0x8000, 0x8000, 0x8000};

short X(const TresorDrawingData& d, uint32_t date) {
    return short(TresorDayToX(d, date));
}
short Y(const TresorDrawingData& d, double amount) { return short(d.zeroLine - amount * d.verticalScale); }

std::string Said(double amount, VUVUserPreferences& group) {
    unsigned char number[256] = {0};
    MacNumToStr(amount, number, group.GetDecimals(), group.GetThousands());
    return CPAccessibleText(number);
}
std::string SaidDate(uint32_t date) {
    unsigned char text[256] = {0};
    return CPAccessibleText(CPDateToLongString(date, text));
}

} // namespace

VUVUserTresorView::VUVUserTresorView(VUVUserTresor& module, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                     long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), mModule(module) {}

VUVUserTresorView::~VUVUserTresorView() = default;

void VUVUserTresorView::DrawCurve(CPGraphicEnv* env, TresorCumul& cumul, short colour) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    PlatformRGBColor c{};
    mModule.GetUserPrefs().GetColor(colour, &c, nullptr);
    env->SetForeColor(RGBColor{c.red, c.green, c.blue});
    uint32_t first = 0, last = 0;
    cumul.GetTresorDateIndex(d.firstDate, &first);
    cumul.GetTresorDateIndex(d.lastDate, &last);
    double value = 0;
    uint32_t from = first;
    if (first == 0) {
        value = cumul.GetReportValue();
        from = 1;
    } else {
        cumul.GetTresorValue(first, &value);
        from = first + 1;
    }
    short y = Y(d, value);
    env->MoveTo(0, y);
    for (uint32_t i = from; i <= last; ++i) {
        uint32_t date = 0;
        cumul.GetTresorDate(i, &date);
        if (date <= d.firstDate) continue;
        cumul.GetTresorValue(i, &value);
        env->LineTo(X(d, date), y);
        y = Y(d, value);
        env->LineTo(X(d, date), y);
    }
    env->LineTo(short(d.width), y);
}

void VUVUserTresorView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    if (!IsPrinting()) mModule.FitTo(GetWidth(), GetHeight());
    const TresorDrawingData& d = mModule.GetDrawingData();
    const short w = short(d.width), h = short(d.height), z = short(d.zeroLine);
    // Beyond the image, the dark side.
    env->SetForeColor(kDarkSide);
    env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
    env->SetForeColor(kWhite);
    env->PaintRect(Rect{0, 0, h, w});
    env->SetTextFont(0);
    env->SetTextSize(12);
    const short lineHeight = 16;
    // Grid: whole steps, and halves or quarters when a step leaves room for them.
    if (mModule.GetShowGrid() && d.gridStep > 0) {
        const double step = d.gridStep * d.verticalScale;
        auto line = [&](double steps, const RGBColor& colour) {
            const short y = short(z - steps * step);
            env->SetForeColor(colour);
            env->MoveTo(0, y);
            env->LineTo(w, y);
        };
        const int above = int(std::fabs(d.graphTop / d.gridStep)), below = int(std::fabs(d.graphBottom / d.gridStep));
        for (int sign : {1, -1})
            for (int i = 1; i <= (sign > 0 ? above : below); ++i) {
                if (step > 4 * lineHeight) {
                    line(sign * (i - 0.25), kLightGridColor);
                    line(sign * (i - 0.75), kLightGridColor);
                }
                if (step > 2 * lineHeight) line(sign * (i - 0.5), kLightGridColor);
                line(sign * i, kGridColor);
            }
    }
    env->SetForeColor(kBlack);
    env->MoveTo(0, z);
    env->LineTo(w, z);
    // Months: a tick on the zero line at each first day, the name centred in the month.
    int16_t month = CPGetMonth(d.firstDate), year = CPGetYear(d.firstDate);
    env->SetTextSize(10);
    for (;;) {
        const uint32_t begin = CPGetDate(1, uint16_t(month), uint16_t(year));
        if (begin > d.lastDate) break;
        const int16_t nextMonth = month == 12 ? 1 : int16_t(month + 1);
        const int16_t nextYear = month == 12 ? int16_t(year + 1) : year;
        const uint32_t end = CPGetDate(1, uint16_t(nextMonth), uint16_t(nextYear));
        const short x = begin <= d.firstDate ? 0 : X(d, begin);
        const short next = end > d.lastDate ? w : X(d, end);
        if (begin > d.firstDate) {
            if (mModule.GetShowGrid()) {
                env->SetForeColor(kGridColor);
                env->MoveTo(x, 0);
                env->LineTo(x, h);
            }
            env->SetForeColor(kBlack);
            env->MoveTo(x, short(z - 2));
            env->LineTo(x, short(z + 2));
        }
        unsigned char name[256] = {0};
        CPGetMonthName(month, name);
        // Shortened from its end, down to one letter, until it fits its month.
        while (name[0] > 1 && env->GetStringWidth(name) >= next - x - 4) --name[0];
        env->SetForeColor(kBlack);
        env->MoveTo(short((x + next - env->GetStringWidth(name)) / 2), short(z + 12));
        env->DrawString(name);
        if (month == 1) {
            unsigned char text[16] = {0};
            const std::string digits = std::to_string(year);
            text[0] = uint8_t(digits.size());
            std::copy(digits.begin(), digits.end(), text + 1);
            env->MoveTo(short((x + next - env->GetStringWidth(text)) / 2), short(z + 24));
            env->DrawString(text);
        }
        month = nextMonth;
        year = nextYear;
    }
    // Today.
    const uint32_t now = CPGetDate();
    const uint32_t today = CPGetDate(uint16_t(CPGetDayOfMonth(now)), uint16_t(CPGetMonth(now)), uint16_t(CPGetYear(now)));
    if (today >= d.firstDate && today <= d.lastDate) {
        env->SetForeColor(kDarkSide);
        env->MoveTo(X(d, today), 0);
        env->LineTo(X(d, today), h);
    }
    if (VUVUserTotaux* totaux = mModule.GetUserPrefs().GetUserTotaux()) {
        if (mModule.ShowPrevu()) DrawCurve(env, totaux->GetFinalTresorCumul(), 3);
        if (mModule.ShowEngage()) DrawCurve(env, totaux->GetReelTresorCumul(), 4);
        if (mModule.ShowPointe()) DrawCurve(env, totaux->GetEnBanqueTresorCumul(), 5);
    }
    // The cursor, or the range highlighted.
    const short cursor = short(mModule.GetCursorPos());
    if (mModule.GetRangeEnd()) {
        const short end = short(mModule.GetRangeEnd());
        env->HiliteRect(Rect{0, std::min(cursor, end), h, short(std::max(cursor, end) + 1)});
    } else {
        CPImpDrawCaret(env, cursor, 0, h);
    }
}

bool VUVUserTresorView::ClickInside(CPGraphicEnv*, Point where, short, short, short modifiers) {
    if (modifiers & kShiftKey)
        mModule.SetRangeEnd(std::max<short>(1, where.h));
    else
        mModule.MoveCursorToPos(where.h);
    mModule.SelectionChanged();
    Refresh();
    return true;
}

bool VUVUserTresorView::HandleKeyDown(unsigned char character, short modifiers) {
    if (!mModule.HandleKeyDown(character, modifiers)) return CPView::HandleKeyDown(character, modifiers);
    Refresh();
    return true;
}

void VUVUserTresorView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Group;
    info.name = "Courbe de trésorerie";
    info.focusable = true;
    VUVUserPreferences& group = mModule.GetUserPrefs();
    VUVUserTotaux* totaux = group.GetUserTotaux();
    uint32_t first = 0, last = 0;
    if (mModule.GetSelection(&first, &last)) {
        double lowest = 0, highest = 0, average = 0, spread = 0;
        if (totaux) totaux->TresorCalculate(first, last, &lowest, &highest, &average, &spread);
        info.value = "Du " + SaidDate(first) + " au " + SaidDate(last) + " : plus haut " + Said(highest, group) +
                     ", plus bas " + Said(lowest, group) + ", moyenne " + Said(average, group) + ", écart " +
                     Said(spread, group);
        return;
    }
    MontantSet balances;
    if (totaux) totaux->GetTresorDateMontants(first, &balances);
    info.value = SaidDate(first) + " : pointé " + Said(balances.pointe, group) + ", engagé " +
                 Said(balances.engage, group) + ", prévu " + Said(balances.prevu, group);
}
