#include "accountmodules/VUVCompteTresorViews.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteTresorSimu.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/Clock.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/wm/PlatformWindow.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVPrint.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVOperationAutoSets.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPScrollerView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kShiftKey = 0x200;
constexpr short kCommandKey = 0x100;
constexpr unsigned char kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31, kSpace = ' ',
                        kReturn = 13;
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kGridColor{0xCCCC, 0xCCCC, 0xCCCC};
const RGBColor kSubGridColor{0xDDDD, 0xDDDD, 0xDDDD};
const RGBColor kDarkSide{0x87AE, 0x87AE, 0x87AE};
const RGBColor kSelection{0x2E2E, 0x5C5C, 0xA8A8};
unsigned char kHeaderBackPicture[] = "\x15slidingPanel_back.png";
unsigned char kHeaderPanelPicture[] = "\x10slidingPanel.png";
unsigned char kRulePicture[] = "\x1Bpicture_treso_rule_bkg.tiff";
static_assert(sizeof kHeaderBackPicture == 0x15 + 2 && sizeof kHeaderPanelPicture == 0x10 + 2 &&
                  sizeof kRulePicture == 0x1B + 2,
              "length bytes");
constexpr short kHeaderPanelBorder = 5;
// The caret blinks at the system's pace, about twice a second.
constexpr uint32_t kBlinkTicks = 32;
constexpr long kWheelPixels = 10;
// Texts: the header (364), the display currency and the list's titles (439).
enum : short { kListHelpStrings = 404, kListHelpIndex = 2 };
enum : short { kHeaderStrings = 364, kSimuStrings = 439, kDeviseOpen = 1, kDeviseClose = 2, kColumnTitles = 3,
               kMonthShortNames = 22 };
// Group colours of the curves: planned, committed, reconciled, simulation.
enum : short { kColourPrevu = 3, kColourEngage = 4, kColourPointe = 5, kColourSimulation = 6 };

// The simulation list's shown columns, from its header: id, width, title and style.
struct ShownColumn {
    short id, width;
    std::array<unsigned char, 256> title;
    uint16_t style;
};
std::vector<ShownColumn> ShownColumns(VUVCompteTresor& module) {
    std::vector<ShownColumn> shown;
    VUVCompteTresorSimuHeader* header = module.GetSimulationHeader();
    if (!header) return shown;
    for (const CPListHeaderItem& c : header->GetColumns()) {
        if (!c.visible) continue;
        ShownColumn s{c.columnId, c.width, {}, c.style};
        std::copy(std::begin(c.title), std::end(c.title), s.title.begin());
        shown.push_back(s);
    }
    return shown;
}

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::copy(text.begin(), text.begin() + out[0], out + 1);
}
// Mac Roman text as a reader says it.
std::string Said(const std::string& macRoman) {
    std::string out;
    for (size_t at = 0; at < macRoman.size(); at += 255) {
        unsigned char p[256] = {0};
        SetPascal(p, macRoman.substr(at, 255));
        out += CPAccessibleText(p);
    }
    return out;
}

// A printed part is clipped to its rectangle while it is drawn: the image goes on past
// it, into the page's margins and the neighbouring strip.
class PrintClip {
public:
    PrintClip(CPGraphicEnv* env, Rect r) {
        env->SetClipRect(r);
        auto* quartz = dynamic_cast<CPQuartzGraphicEnv*>(env);
        fContext = quartz ? static_cast<PlatformCGContext*>(quartz->GetContext()) : nullptr;
        if (!fContext) return;
        fContext->SaveGState();
        fContext->ClipToRect(quartz->QDRectToCGRect(r));
    }
    ~PrintClip() {
        if (fContext) fContext->RestoreGState();
    }
    PrintClip(const PrintClip&) = delete;
    PrintClip& operator=(const PrintClip&) = delete;

private:
    PlatformCGContext* fContext = nullptr;
};

uint32_t Today() {
    const uint32_t now = CPGetDate();
    return CPGetDate(uint16_t(CPGetDayOfMonth(now)), uint16_t(CPGetMonth(now)), uint16_t(CPGetYear(now)));
}

RGBColor GroupColour(short id) {
    static const RGBColor kDefaults[] = {{0x0000, 0x0000, 0xCCCC}, {0x0000, 0x8888, 0x0000},
                                         {0xCCCC, 0x0000, 0x0000}, {0xCCCC, 0x6666, 0x0000}};
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        PlatformRGBColor c{};
        group->GetColor(id, &c, nullptr);
        return RGBColor{c.red, c.green, c.blue};
    }
    return kDefaults[std::clamp<int>(id - kColourPrevu, 0, 3)];
}

short Decimals() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDecimals() : 2;
}
bool Thousands() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetThousands() : true;
}

// The display currency, when it is not the account's own.
bool Foreign(VUVTresorGraph& module) {
    const uint32_t devise = module.GetGraphModule().GetDeviseCode();
    return devise != 0 && devise != module.GetGraphDevise();
}

// The currency's symbol, or its name when it has none.
void DeviseSymbol(uint32_t code, unsigned char* symbol) {
    symbol[0] = 0;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    group->GetDeviseSymbol(code, symbol);
    if (symbol[0] == 0) group->GetDeviseName(code, symbol);
}

double InDevise(VUVTresorGraph& module, double amount) {
    return Foreign(module) ? module.GetGraphModule().LocalDeviseToDevise(module.GetGraphDevise(), amount, 0, 0) : amount;
}

} // namespace

short VUVTresorDayX(const TresorDrawingData& d, uint32_t date) {
    return short(TresorDayToX(d, date));
}

short VUVTresorAmountY(const TresorDrawingData& d, double amount) {
    return short(d.zeroLine - amount * d.verticalScale);
}

VUVTresorSteps VUVTresorGetSteps(VUVTresorGraph& module) {
    const TresorDrawingData& d = module.GetDrawingData();
    VUVTresorSteps s;
    if (d.gridStep <= 0) return s;
    s.step = d.gridStep;
    s.scale = d.verticalScale;
    s.above = int(std::fabs(d.graphTop / d.gridStep));
    s.below = int(std::fabs(d.graphBottom / d.gridStep));
    if (Foreign(module)) {
        const double top = InDevise(module, d.graphTop), bottom = InDevise(module, d.graphBottom);
        const double rounded = GetGraphMax(std::fabs(top));
        if (rounded > 0 && top != 0) {
            s.step = std::fabs(rounded / GetCoefficient(rounded));
            s.above = int(rounded / s.step);
            s.below = int(GetGraphMax(std::fabs(bottom)) / s.step);
            s.scale = d.verticalScale * d.graphTop / top;
        }
    }
    s.height = short(s.step * s.scale);
    return s;
}

// ---------------------------------------------------------------- the curves

VUVTresorCurveView::VUVTresorCurveView(VUVTresorGraph& module, CPWindow* window,
                                         CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                         long resizing)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.SetTresorMainView(this);
    mModule.GetGraphModule().AddListener(this, true);
    StartIdleTime(6); // a tenth of a second
}

VUVTresorCurveView::~VUVTresorCurveView() {
    StopIdleTime();
    if (mModule.GetTresorMainView() == this) mModule.SetTresorMainView(nullptr);
}

CPScrollerView* VUVTresorCurveView::GetScrollerView() {
    return dynamic_cast<CPScrollerView*>(mModule.GetTresorScrollView());
}

short VUVTresorCurveView::GetImageWidth() {
    return short(std::max<int32_t>(0, mModule.GetDrawingData().width));
}

short VUVTresorCurveView::GetImageHeight() {
    return short(std::max<int32_t>(0, mModule.GetDrawingData().height));
}

void VUVTresorCurveView::GetImageFrame(Rect* r) {
    if (r) *r = Rect{0, 0, GetImageHeight(), GetImageWidth()};
}

Rect VUVTresorCurveView::GetVisibleImage() {
    long h = 0, v = 0;
    GetScrollPosition(&h, &v);
    short width = GetWidth(), height = GetHeight();
    if (CPScrollerView* scroller = GetScrollerView()) {
        Rect area{};
        scroller->GetScrollArea(&area);
        width = short(area.right - area.left);
        height = short(area.bottom - area.top);
    }
    return Rect{short(v), short(h), short(v + height), short(h + width)};
}

void VUVTresorCurveView::ImageChanged() {
    mCacheValid = false;
    // The scroller sizes its document from the image; its position stays where it can.
    if (CPScrollerView* scroller = GetScrollerView()) scroller->AdjustScroll();
    ScrollToCursor();
}

void VUVTresorCurveView::ScrollToCursor() {
    CPScrollerView* scroller = GetScrollerView();
    if (!scroller) return;
    const Rect visible = GetVisibleImage();
    const short width = short(visible.right - visible.left);
    const int32_t cursor = mModule.GetRangeEnd() ? mModule.GetRangeEnd() : mModule.GetCursorPos();
    int32_t scroll = visible.left;
    if (cursor < scroll) scroll = cursor - width / 4;
    if (cursor >= scroll + width) scroll = cursor - width * 3 / 4;
    scroll = std::clamp<int32_t>(scroll, 0, std::max<int32_t>(0, GetImageWidth() - width));
    if (scroll != visible.left) scroller->ScrollTo(scroll, visible.top, true);
}

void VUVTresorCurveView::ShowCursor(bool show) {
    if (show == mCursorShown) return;
    mCursorShown = show;
    mLastBlink = PlatformTickCount();
    RefreshCursor();
}

void VUVTresorCurveView::Refresh() {
    mCacheValid = false;
    CPScrollingView::Refresh();
}

void VUVTresorCurveView::RefreshCursor() { CPScrollingView::Refresh(); }

void VUVTresorCurveView::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if ((broadcastClass == kVUVCompteTresorMessage && code == kVUVCompteTresorGridSwitched) ||
        (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged))
        Refresh();
}

void VUVTresorCurveView::SpendIdleTime() {
    if (mModule.GetRangeEnd() != 0 || !HasFocus()) return;
    const uint32_t now = PlatformTickCount();
    if (now - mLastBlink > kBlinkTicks) ShowCursor(!mCursorShown);
}

void VUVTresorCurveView::DrawCurve(CPGraphicEnv* env, TresorCumul& cumul, short colour, short lastX) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    env->SetForeColor(GroupColour(colour));
    env->SetPenWidth(1);
    uint32_t first = 0, last = 0;
    cumul.GetTresorDateIndex(d.firstDate, &first);
    cumul.GetTresorDateIndex(d.lastDate, &last);
    double value = 0;
    uint32_t from = first;
    if (first == 0) {
        // Nothing on or before the first day: the curve starts at the carried-forward value.
        value = cumul.GetReportValue();
        from = 1;
    } else {
        cumul.GetTresorValue(first, &value);
        from = first + 1;
    }
    short y = VUVTresorAmountY(d, value);
    MoveTo(env, 0, y);
    for (uint32_t i = from; i <= last; ++i) {
        uint32_t date = 0;
        if (!cumul.GetTresorDate(i, &date) || !cumul.GetTresorValue(i, &value)) break;
        if (date <= d.firstDate) continue;
        const short x = VUVTresorDayX(d, date);
        LineTo(env, x, y);
        y = VUVTresorAmountY(d, value);
        LineTo(env, x, y);
    }
    LineTo(env, lastX, y);
}

void VUVTresorCurveView::DrawImage(CPGraphicEnv* env, bool printing) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    const short h = short(d.height), z = short(d.zeroLine);
    const short lastX = short(std::max<int>(0, int(d.width) - 1));
    env->ClearGraphicMode();
    if (!printing) {
        env->SetForeColor(kWhite);
        env->PaintRect(Offset(Rect{0, 0, h, short(lastX + 1)}));
        env->SetForeColor(kBlack);
        MoveTo(env, 0, h);
        LineTo(env, lastX, h);
        LineTo(env, lastX, 0);
    }
    env->SetTextFont(0);
    env->SetTextSize(12);
    const short fh = env->CurrentFontHeight();
    // The grid: whole steps, halves and quarters where a step leaves room for their labels.
    if (mModule.GetShowGrid()) {
        const bool smooth = env->SetAntiAliasing(false);
        const VUVTresorSteps s = VUVTresorGetSteps(mModule);
        auto line = [&](double steps, const RGBColor& colour) {
            const short y = short(z - steps * s.height);
            if (y < 0 || y > h) return; // rounded in another currency, a step may pass the image
            env->SetForeColor(colour);
            MoveTo(env, 0, y);
            LineTo(env, lastX, y);
        };
        for (int sign : {1, -1})
            for (int i = 1; s.height > 0 && i <= (sign > 0 ? s.above : s.below); ++i) {
                if (s.height > 4 * (fh + 4)) {
                    line(sign * (i - 0.25), kSubGridColor);
                    line(sign * (i - 0.75), kSubGridColor);
                }
                if (s.height > 2 * (fh + 4)) line(sign * (i - 0.5), kSubGridColor);
                line(sign * i, kGridColor);
            }
        env->SetAntiAliasing(smooth);
    }
    env->SetForeColor(kBlack);
    MoveTo(env, 0, z);
    LineTo(env, lastX, z);
    // Months: a tick on the zero line at each first day, the name centred in its month;
    // January carries its year.
    env->SetTextSize(10);
    int16_t month = CPGetMonth(d.firstDate), year = CPGetYear(d.firstDate);
    for (;;) {
        const uint32_t begin = CPGetDate(1, uint16_t(month), uint16_t(year));
        if (begin > d.lastDate) break;
        const int16_t nextMonth = month == 12 ? 1 : int16_t(month + 1);
        const int16_t nextYear = month == 12 ? int16_t(year + 1) : year;
        const uint32_t end = CPGetDate(1, uint16_t(nextMonth), uint16_t(nextYear));
        const short x = begin <= d.firstDate ? 0 : VUVTresorDayX(d, begin);
        const short next = end > d.lastDate ? lastX : VUVTresorDayX(d, end);
        if (begin > d.firstDate) {
            if (mModule.GetShowGrid()) {
                env->SetForeColor(kGridColor);
                MoveTo(env, x, 0);
                LineTo(env, x, h);
            }
            env->SetForeColor(kBlack);
            MoveTo(env, x, short(z - 2));
            LineTo(env, x, short(z + 2));
        }
        // The whole name, else its usual short form, and only past that its first letters.
        unsigned char name[256] = {0};
        CPGetMonthName(month, name);
        if (env->GetStringWidth(name) > next - x - 4) {
            CPString(kSimuStrings, short(kMonthShortNames + month - 1)).GetString(name);
            if (name[0] == 0) CPGetMonthName(month, name);
        }
        if (env->GetStringWidth(name) > next - x - 4 && name[0] > 1 && name[name[0]] == '.') --name[0];
        while (name[0] > 1 && env->GetStringWidth(name) > next - x - 4) --name[0];
        env->SetForeColor(kBlack);
        MoveTo(env, short((x + next - env->GetStringWidth(name)) / 2), short(z + 12));
        env->DrawString(name);
        if (month == 1) {
            unsigned char text[16] = {0};
            SetPascal(text, std::to_string(year));
            MoveTo(env, short((x + next - env->GetStringWidth(text)) / 2), short(z + 24));
            env->DrawString(text);
        }
        month = nextMonth;
        year = nextYear;
    }
    const uint32_t today = Today();
    if (today >= d.firstDate && today <= d.lastDate) {
        env->SetForeColor(kDarkSide);
        MoveTo(env, VUVTresorDayX(d, today), 0);
        LineTo(env, VUVTresorDayX(d, today), h);
    }
    if (mModule.HasSimulation()) DrawCurve(env, *mModule.GetSimulationCurve(), kColourSimulation, lastX);
    if (VUVTotaux* totaux = mModule.GetGraphTotaux()) {
        if (mModule.GetGraphModule().ShowPrevu()) DrawCurve(env, totaux->GetFinalTresorCumul(), kColourPrevu, lastX);
        if (mModule.GetGraphModule().ShowEngage()) DrawCurve(env, totaux->GetReelTresorCumul(), kColourEngage, lastX);
        if (mModule.GetGraphModule().ShowPointe()) DrawCurve(env, totaux->GetEnBanqueTresorCumul(), kColourPointe, lastX);
    }
    env->ClearGraphicMode();
}

void VUVTresorCurveView::DrawCursor(CPGraphicEnv* env) {
    if (!mCursorShown && !mModule.GetRangeEnd()) return;
    const short h = short(mModule.GetDrawingData().height);
    const short cursor = short(mModule.GetCursorPos());
    if (mModule.GetRangeEnd()) {
        const short end = short(mModule.GetRangeEnd());
        env->HiliteRect(Rect{0, std::min(cursor, end), h, short(std::max(cursor, end) + 1)});
    } else {
        CPImpDrawCaret(env, cursor, 0, h);
    }
    env->ClearGraphicMode();
}

bool VUVTresorCurveView::CacheFits(const Rect& visible, double scale) const {
    const Rect& k = mCacheRect;
    return mCacheValid && !mCache.IsNull() && k.top == visible.top && k.left == visible.left &&
           k.bottom == visible.bottom && k.right == visible.right && mCacheScale == scale && mCacheToday == Today();
}

void VUVTresorCurveView::MakeCache(const Rect& visible, double scale) {
    const short w = short(visible.right - visible.left), h = short(visible.bottom - visible.top);
    mCache = PlatformImage(w, h, scale);
    std::unique_ptr<PlatformCGContext> context = PlatformCGContext::ForImage(mCache, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, h, w}, true);
    // Beyond the image, the document's background.
    env.SetForeColor(kDarkSide);
    env.PaintRect(Rect{0, 0, h, w});
    mOX = visible.left;
    mOY = visible.top;
    DrawImage(&env, false);
    mOX = mOY = 0;
    mCacheRect = visible;
    mCacheScale = scale;
    mCacheToday = Today();
    mCacheValid = true;
    ++mCurveDrawings;
}

void VUVTresorCurveView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    mModule.FitToView();
    const Rect visible = GetVisibleImage();
    auto* quartz = dynamic_cast<CPQuartzGraphicEnv*>(env);
    if (!quartz || IsPrinting() || visible.right <= visible.left || visible.bottom <= visible.top) {
        // Beyond the image, the document's background, over what the scroller shows.
        env->SetForeColor(kDarkSide);
        env->PaintRect(visible);
        env->SetClipRect(visible);
        mOX = mOY = 0;
        DrawImage(env, false);
        if (!IsPrinting()) DrawCursor(env);
        return;
    }
    PlatformView* view = GetCocoaView();
    const double scale = view && view->Window() ? view->Window()->BackingScale() : 1.0;
    if (!CacheFits(visible, scale)) MakeCache(visible, scale);
    quartz->DrawImage(mCache, visible);
    DrawCursor(env);
}

void VUVTresorCurveView::Paginate(Rect page, short* columns, short* rows, bool* done) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    const short pw = short(std::max(1, page.right - page.left)), ph = short(std::max(1, page.bottom - page.top));
    if (columns) *columns = short((d.width + pw - 1) / pw);
    if (rows) *rows = short(std::max<int>(1, (d.height + ph - 1) / ph));
    if (done) *done = true;
}

void VUVTresorCurveView::PrintPart(CPGraphicEnv* env, Rect rect, short column, short row) {
    const short pw = short(rect.right - rect.left), ph = short(rect.bottom - rect.top);
    {
        PrintClip clip(env, rect);
        mOX = short((column - 1) * pw - rect.left);
        mOY = short((row - 1) * ph - rect.top);
        DrawImage(env, true);
        mOX = mOY = 0;
    }
    env->ClearGraphicMode();
    env->SetForeColor(kBlack);
    // The frame goes round the part of the image the page holds, not round empty paper.
    const TresorDrawingData& d = mModule.GetDrawingData();
    const int tall = std::clamp<int>(d.height - (row - 1) * ph, 1, ph);
    const int wide = std::clamp<int>(d.width - (column - 1) * pw, 1, pw);
    env->FrameRect(Rect{rect.top, rect.left, short(rect.top + tall), short(rect.left + wide)});
}

namespace {

// The curves' part of a printed page's body: right of the scale's strip.
Rect PrintedCurves(Rect body) {
    body.left = short(std::min<int>(body.right, body.left + kVUVCompteTresorRuleWidth));
    return body;
}

} // namespace

bool VUVPaginateTresor(VUVTresorGraph& graph, Rect body, short* across, short* down, bool* acrossFirst) {
    auto* curve = dynamic_cast<VUVTresorCurveView*>(graph.GetTresorMainView());
    if (!curve) return false;
    curve->Paginate(PrintedCurves(body), across, down, acrossFirst);
    return true;
}

void VUVPrintTresorPage(VUVTresorGraph& graph, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r,
                        const unsigned char* title) {
    auto* curve = dynamic_cast<VUVTresorCurveView*>(graph.GetTresorMainView());
    if (!curve) return;
    Rect header{}, footer{};
    VUVGetDefaultHeaderRect(r, &header);
    VUVGetDefaultFooterRect(r, &footer);
    VUVPrintDefaultHeader(doc, page, env, header, title, nullptr);
    VUVPrintDefaultFooter(doc, page, env, footer);
    const Rect body = VUVGetDefaultContentRect(r);
    const short column = page.GetHPageNbr(), row = page.GetVPageNbr();
    if (auto* rule = dynamic_cast<VUVTresorRuleView*>(graph.GetTresorRuleView()))
        rule->PrintPart(env, Rect{body.top, body.left, body.bottom, short(body.left + kVUVCompteTresorRuleWidth)}, row);
    // One pixel to the left, so that the curves touch their scale.
    Rect curves = PrintedCurves(body);
    curves.left = short(curves.left - 1);
    curves.right = short(curves.right - 1);
    curve->PrintPart(env, curves, column, row);
}

bool VUVTresorCurveView::ClickInside(CPGraphicEnv*, Point where, short, short, short modifiers) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    const int32_t last = std::max<int32_t>(0, d.width - 1);
    // Points come in the image's coordinates.
    auto imageX = [&](Point p) { return std::clamp<int32_t>(p.h, 0, last); };
    const bool range = (modifiers & kShiftKey) != 0;
    mCursorShown = true;
    // Followed until the button goes up: alone the cursor follows the mouse; with shift
    // the range runs from the cursor to the mouse, growing or shrinking.
    int32_t x = imageX(where);
    auto follow = [&](int32_t at) {
        if (range)
            mModule.SetRangeEnd(at == mModule.GetCursorPos() ? 0 : std::max<int32_t>(1, at));
        else
            mModule.MoveCursorToPos(at);
        mModule.SelectionChanged();
        RefreshCursor();
    };
    follow(x);
    while (CPButtonStillDown()) {
        Point now{};
        GetMousePos(&now);
        // Out of sight, the image scrolls a day towards the mouse.
        const Rect visible = GetVisibleImage();
        const long unit = std::max<long>(1, d.horizontalScale);
        if (now.h < visible.left && visible.left > 0) ScrollBy(-std::min<long>(unit, visible.left), 0, true);
        else if (now.h >= visible.right && visible.right <= last) ScrollBy(unit, 0, true);
        const int32_t at = imageX(now);
        if (at != x) follow(x = at);
    }
    mModule.SelectionChanged();
    return true;
}

bool VUVTresorCurveView::HandleKeyDown(unsigned char character, short modifiers) {
    if (!mModule.HandleKeyDown(character, modifiers)) return CPView::HandleKeyDown(character, modifiers);
    mCursorShown = true;
    ScrollToCursor();
    RefreshCursor();
    return true;
}

void VUVTresorCurveView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Group;
    info.name = "Courbe de trésorerie";
    info.focusable = true;
    auto* header = dynamic_cast<VUVTresorHeaderView*>(mModule.GetHeaderView());
    if (header) info.value = Said(header->GetText());
}

// ---------------------------------------------------------------- the graph's keys

namespace {

// The range's far end a day along, kept within the period and the image; back on the
// cursor's day, the range ends.
void StretchRange(VUVTresorGraph& graph, int days) {
    const TresorDrawingData& d = graph.GetDrawingData();
    const int32_t end = graph.GetRangeEnd() ? graph.GetRangeEnd() : graph.GetCursorPos();
    const int64_t date = int64_t(TresorXToDate(d, end)) + int64_t(days) * kDay;
    const CPMonthPeriod& period = graph.GetGraphPeriod();
    if (date < int64_t(period.GetBeginDate()) || date > int64_t(period.GetEndDate())) return;
    const int32_t x = TresorDayToX(d, uint32_t(date));
    if (x < 0 || x >= d.width) return;
    // Position 0 stands for no range: the first pixel is taken as the second.
    graph.SetRangeEnd(x == graph.GetCursorPos() ? 0 : std::max<int32_t>(1, x));
    graph.SelectionChanged();
}

} // namespace

bool VUVTresorHandleKeyDown(VUVTresorGraph& graph, unsigned char character, short modifiers) {
    const bool command = (modifiers & kCommandKey) != 0;
    const bool shift = (modifiers & kShiftKey) != 0;
    switch (character) {
    case kLeftArrow:
        if (command) graph.DoRetrecir();
        else if (shift) StretchRange(graph, -1);
        else graph.DoPreviousDay();
        return true;
    case kRightArrow:
        if (command) graph.DoElargir();
        else if (shift) StretchRange(graph, 1);
        else graph.DoNextDay();
        return true;
    case kUpArrow:
        if (!command) return false;
        graph.DoAgrandir();
        return true;
    case kDownArrow:
        if (!command) return false;
        graph.DoReduire();
        return true;
    default: return false;
    }
}

void VUVTresorGraph::VisibleCurveSize(short* width, short* height) const {
    *width = *height = 0;
    if (!mCurveView) return;
    *width = mCurveView->GetWidth();
    *height = mCurveView->GetHeight();
    // In the scroller, the part of it right of the amount scale.
    if (auto* scroller = dynamic_cast<CPScrollerView*>(mScrollView)) {
        Rect area{};
        scroller->GetScrollArea(&area);
        *width = short(area.right - area.left);
        *height = short(area.bottom - area.top);
    }
    *width = std::max<short>(0, *width);
    *height = std::max<short>(0, *height);
}

void VUVTresorGraph::FitToView() {
    short width = 0, height = 0;
    VisibleCurveSize(&width, &height);
    if (mCurveView && (width != mFitWidth || height != mFitHeight)) Recalibrate();
}

void VUVTresorGraph::Recalibrate() {
    uint32_t first = 0, last = 0;
    const bool range = GetSelection(&first, &last);
    Calibrate();
    MoveCursorToDate(first);
    if (range) SetRangeEnd(DateToPosition(last));
    SelectionChanged();
}

void VUVTresorGraph::MoveCursorToPos(int32_t position) {
    mCursor = std::clamp<int32_t>(position, 0, std::max<int32_t>(0, mDrawing.width - 1));
    mRangeEnd = 0;
}

void VUVTresorGraph::SetRangeEnd(int32_t position) {
    mRangeEnd = position == 0 ? 0 : std::clamp<int32_t>(position, 0, std::max<int32_t>(0, mDrawing.width - 1));
}

bool VUVTresorGraph::GetSelection(uint32_t* first, uint32_t* last) const {
    *first = GetCursorDate();
    if (mRangeEnd == 0) {
        *last = 0;
        return false;
    }
    *last = PositionToDate(mRangeEnd);
    if (*last < *first) std::swap(*first, *last);
    return true;
}

void VUVTresorGraph::DoNextDay() {
    const uint32_t date = GetCursorDate() + kDay;
    if (date > mPeriod.GetEndDate()) return;
    MoveCursorToDate(date);
    SelectionChanged();
}

// ---------------------------------------------------------------- the amount scale

VUVTresorRuleView::VUVTresorRuleView(VUVTresorGraph& module, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.SetTresorRuleView(this);
    mModule.GetGraphModule().AddListener(this, true);
}

VUVTresorRuleView::~VUVTresorRuleView() {
    if (mModule.GetTresorRuleView() == this) mModule.SetTresorRuleView(nullptr);
}

void VUVTresorRuleView::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    // Another currency puts the labels on its own round amounts.
    if (broadcastClass == kVUVModuleMessage && code == 1) Refresh();
}

void VUVTresorRuleView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    mModule.FitToView();
    env->ClearGraphicMode();
    // On screen the scale stands on its band picture, the frame less a pixel at top and bottom.
    if (!IsPrinting()) {
        Rect band{1, 0, short(GetHeight() - 1), GetWidth()};
        env->DrawPicture(kRulePicture, band);
    }
    env->ClearGraphicMode();
    DrawScale(env, Rect{0, 0, GetHeight(), GetWidth()}, 0, false);
}

void VUVTresorRuleView::PrintPart(CPGraphicEnv* env, Rect rect, short row) {
    const short ph = short(rect.bottom - rect.top);
    env->ClearGraphicMode();
    PrintClip clip(env, rect);
    DrawScale(env, rect, short((row - 1) * ph), true);
    env->ClearGraphicMode();
}

void VUVTresorRuleView::DrawScale(CPGraphicEnv* env, Rect strip, short top, bool printing) {
    const TresorDrawingData& d = mModule.GetDrawingData();
    const short w = short(strip.right - strip.left), hgt = short(strip.bottom - strip.top);
    // Image rows to the strip's: x from the strip's left, y from the image's row top.
    auto H = [&](int x) { return short(strip.left + x); };
    auto V = [&](int y) { return short(strip.top + y - top); };
    const short z = short(d.zeroLine);
    env->SetTextFont(0);
    env->SetTextSize(12);
    const short fh = env->CurrentFontHeight();
    env->SetForeColor(kBlack);
    env->MoveTo(H(w - 4), V(z));
    env->LineTo(H(w - 1), V(z));
    unsigned char symbol[256] = {0};
    const uint32_t shown = mModule.GetGraphModule().GetDeviseCode();
    DeviseSymbol(shown ? shown : mModule.GetGraphDevise(), symbol);
    env->DrawRightString(H(w - 7), V(z + 4), symbol);
    const VUVTresorSteps s = VUVTresorGetSteps(mModule);
    if (s.height <= 0) return;
    const bool halves = s.height > 2 * (fh + 4), quarters = s.height > 4 * (fh + 4);
    // On screen the strip shows the image from its top; a printed page shows its row.
    const int first = top, last = printing ? std::min<int>(top + hgt, d.height) : std::min<int>(hgt, d.height);
    for (int sign : {1, -1}) {
        for (int i = 1;; ++i) {
            bool beyond = false;
            for (double part : {0.25, 0.5, 0.75, 1.0}) {
                const double steps = i - 1 + part;
                const short y = short(z - sign * steps * s.height);
                if ((sign > 0 && y < (printing ? 0 : first)) || (sign < 0 && y > last)) {
                    beyond = true;
                    break;
                }
                if (y < first || y > last) continue; // on another page's row
                const bool whole = part == 1.0, half = part == 0.5;
                env->MoveTo(H(w - 1 - ((whole || half) ? 4 : 2)), V(y));
                env->LineTo(H(w - 1), V(y));
                if (whole || (half && halves) || (!whole && !half && quarters)) {
                    unsigned char label[256] = {0};
                    // Amounts below zero read as such.
                    MacNumToStr(sign * steps * s.step, label, 0, Thousands());
                    // The top label goes under its tick and the bottom one over it
                    // rather than out of sight.
                    const int labelY = std::min<int>(std::max<int>(y + 4, first + fh - 3), last - 3);
                    env->DrawRightString(H(w - 7), V(labelY), label);
                }
            }
            if (beyond) break;
        }
    }
    env->ClearGraphicMode();
}

void VUVTresorRuleView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Decoration;
}

// ---------------------------------------------------------------- the header

VUVTresorHeaderView::VUVTresorHeaderView(VUVTresorGraph& module, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top, long width,
                                                     long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.GetGraphModule().AddListener(this, true);
}

VUVTresorHeaderView::~VUVTresorHeaderView() = default;

void VUVTresorHeaderView::Update() {
    mRange = mModule.GetSelection(&mFirst, &mLast);
    VUVTotaux* totaux = mModule.GetGraphTotaux();
    if (!totaux) return;
    if (mRange) {
        totaux->TresorCalculate(mFirst, mLast, &mLowest, &mHighest, &mAverage, &mSpread);
    } else {
        totaux->GetTresorDateMontants(mFirst, &mBalances);
        mSimulated = mModule.HasSimulation() ? mModule.GetSimulatedBalance(mFirst) : 0;
    }
}

void VUVTresorHeaderView::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if ((broadcastClass == kVUVCompteTresorMessage && (code == kVUVCompteTresorPeriodChanged ||
                                                      code == kVUVCompteTresorSelectionChanged)) ||
        (broadcastClass == kVUVModuleMessage && code == 1)) {
        Update();
        Refresh();
    }
}

std::string VUVTresorHeaderView::Amount(double amount) {
    unsigned char text[256] = {0};
    MacNumToStr(InDevise(mModule, amount), text, Decimals(), Thousands());
    return Chars(text);
}

std::vector<std::pair<std::string, RGBColor>> VUVTresorHeaderView::Pieces() {
    std::vector<std::pair<std::string, RGBColor>> pieces;
    if (mFirst == 0) return pieces;
    auto item = [&](short index, std::initializer_list<std::string> values, const RGBColor& colour) {
        CPString text(kHeaderStrings, index);
        unsigned char out[256] = {0};
        text.GetString(out);
        short n = 1;
        for (const std::string& v : values) {
            unsigned char p[256] = {0};
            SetPascal(p, v);
            CPStrInsertVar(out, n++, p);
        }
        pieces.emplace_back(Chars(out), colour);
    };
    auto date = [](uint32_t d) {
        unsigned char text[256] = {0};
        CPDateToShortString(d, text);
        return Chars(text);
    };
    if (mRange) {
        item(6, {date(mFirst), date(mLast)}, kBlack);
        item(7, {Amount(mHighest), Amount(mLowest), Amount(mAverage), Amount(mSpread)}, GroupColour(kColourPointe));
    } else {
        item(1, {date(mFirst)}, kBlack);
        item(2, {Amount(mBalances.pointe)}, GroupColour(kColourPointe));
        item(3, {Amount(mBalances.engage)}, GroupColour(kColourEngage));
        item(4, {Amount(mBalances.prevu)}, GroupColour(kColourPrevu));
        if (mModule.HasSimulation()) item(5, {Amount(mSimulated)}, GroupColour(kColourSimulation));
    }
    if (Foreign(mModule)) {
        unsigned char symbol[256] = {0};
        DeviseSymbol(mModule.GetGraphModule().GetDeviseCode(), symbol);
        pieces.emplace_back(
            Chars(CPString(kSimuStrings, kDeviseOpen)) + Chars(symbol) + Chars(CPString(kSimuStrings, kDeviseClose)),
            kBlack);
    }
    return pieces;
}

std::string VUVTresorHeaderView::GetText() {
    std::string line;
    for (const auto& piece : Pieces()) line += piece.first;
    return line;
}

void VUVTresorHeaderView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    const Rect frame{0, 0, GetHeight(), GetWidth()};
    env->ClearGraphicMode();
    // The band, then the panel inset in it, stretched with its borders kept.
    Rect band = frame;
    env->DrawPicture(kHeaderBackPicture, band);
    CPDrawPictureWithBorders(env, kHeaderPanelPicture, Rect{5, 6, short(frame.bottom - 5), short(frame.right - 6)},
                             kHeaderPanelBorder, kHeaderPanelBorder);
    if (mFirst == 0) return;
    env->SetTextFont(0);
    env->SetTextSize(12);
    env->SetForeColor(kBlack);
    env->MoveTo(8, 25);
    // Each figure in the colour of its curve.
    for (const auto& [text, colour] : Pieces()) {
        unsigned char p[256] = {0};
        SetPascal(p, text);
        env->SetForeColor(colour);
        env->DrawString(p);
    }
    env->ClearGraphicMode();
}

void VUVTresorHeaderView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Label;
    info.name = Said(GetText());
}

// ---------------------------------------------------------------- the simulation's lines

VUVCompteTresorSimuListView::VUVCompteTresorSimuListView(VUVCompte& compte, VUVCompteTresor& module,
                                                         CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                         long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), mCompte(compte), mModule(module) {
    mModule.SetSimulationListView(this);
    mModule.AddListener(this, true);
}

VUVCompteTresorSimuListView::~VUVCompteTresorSimuListView() {
    mModule.SetSelectedSimulationItems({});
    if (mModule.GetSimulationListView() == this) mModule.SetSimulationListView(nullptr);
}

bool VUVCompteTresorSimuListView::GetHelp(Point, unsigned char* text, Rect* area) {
    if (text) CPString(kListHelpStrings, kListHelpIndex).GetString(text);
    if (area) *area = Rect{0, 0, GetHeight(), GetWidth()};
    return text && text[0] != 0;
}

void VUVCompteTresorSimuListView::Select(size_t n) {
    mSelected = n <= mModule.GetNbOfSimulationItems() ? n : 0;
    mModule.SetSelectedSimulationItems(mSelected ? std::vector<size_t>{mSelected} : std::vector<size_t>{});
    const short lh = mModule.GetLineHeight();
    const short shown = short(std::max(1, (GetHeight() - lh) / lh));
    if (mSelected && short(mSelected) < mFirstShown) mFirstShown = short(mSelected);
    if (mSelected && short(mSelected) >= mFirstShown + shown) mFirstShown = short(mSelected - shown + 1);
    Refresh();
}

void VUVCompteTresorSimuListView::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kVUVCompteTresorMessage && code == kVUVCompteTresorFontChanged) Refresh();
    if (broadcastClass == kVUVCompteTresorMessage && code == kVUVCompteTresorLinesChanged) {
        if (mSelected > mModule.GetNbOfSimulationItems() || mModule.GetSelectedSimulationItems().empty()) mSelected = 0;
        Refresh();
    }
}

void VUVCompteTresorSimuListView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    const short w = GetWidth(), hgt = GetHeight(), lh = mModule.GetLineHeight();
    env->ClearGraphicMode();
    env->SetForeColor(kWhite);
    env->PaintRect(Rect{0, 0, hgt, w});
    env->SetTextFont(mModule.GetTextFont());
    env->SetTextSize(mModule.GetTextSize());
    // The column titles.
    env->Draw3DListHeaderBackground(Rect{0, 0, lh, w}, true, true, false, true, false);
    const std::vector<ShownColumn> columns = ShownColumns(mModule);
    short x = 0;
    env->SetForeColor(kBlack);
    for (const ShownColumn& c : columns) {
        unsigned char title[256] = {0};
        std::copy(c.title.begin(), c.title.end(), title);
        // The check column is too narrow for its title, which readers still have.
        if (c.id != kVUVTresorSimuCheckColumn) {
            env->TruncString(title, short(c.width - 6), false, true);
            env->DrawLeftString(short(x + 3), short(lh - 4), title);
        }
        x = short(x + c.width);
    }
    short y = lh;
    for (size_t n = size_t(mFirstShown); n <= mModule.GetNbOfSimulationItems() && y < hgt; ++n, y = short(y + lh)) {
        const TresorSimuDataItem* line = mModule.GetSimulationItem(n);
        const bool selected = n == mSelected;
        if (selected) {
            env->SetForeColor(kSelection);
            env->PaintRect(Rect{y, 0, short(y + lh), w});
        } else {
            env->Draw3DListLineBackground(Rect{y, 0, short(y + lh), w}, true, false, n % 2 == 0, short(n));
        }
        env->SetForeColor(selected ? kWhite : kBlack);
        x = 0;
        for (const ShownColumn& c : columns) {
            unsigned char text[256] = {0};
            mModule.GetLineString(*line, c.id, text);
            if (c.id == kVUVTresorSimuCheckColumn) {
                // The check mark of an enabled line.
                if (line->enabled) {
                    env->MoveTo(short(x + 4), short(y + 8));
                    env->LineTo(short(x + 7), short(y + 12));
                    env->LineTo(short(x + 13), short(y + 4));
                }
            } else {
                env->TruncString(text, short(c.width - 6), false, true);
                if ((c.style & kCPColumnJustifyMask) == 1)
                    env->DrawRightString(short(x + c.width - 3), short(y + lh - 4), text);
                else
                    env->DrawLeftString(short(x + 3), short(y + lh - 4), text);
            }
            x = short(x + c.width);
        }
    }
    env->ClearGraphicMode();
}

bool VUVCompteTresorSimuListView::OpenLine(size_t n) {
    const TresorSimuDataItem* line = mModule.GetSimulationItem(n);
    if (!line) return false;
    short position = 0;
    unsigned char name[256] = {0};
    switch (line->kind) {
    case kTresorSimuAuto:
        if (auto* set = mCompte.GetOpAutomatiques(); set && set->ResourceExists(line->resId))
            return set->ModifyResource(line->resId, set->GetResourceName(line->resId, name), &position);
        return false;
    case kTresorSimuCategorie:
        if (auto* set = mCompte.GetCategories(); set && set->ResourceExists(line->resId))
            return set->ModifyResource(line->resId, set->GetResourceName(line->resId, name), &position);
        return false;
    default:
        if (auto* set = mCompte.GetSimulations(); set && set->ResourceExists(line->simulationId))
            return set->ModifyResource(line->simulationId, set->GetResourceName(line->simulationId, name), &position);
        return false;
    }
}

bool VUVCompteTresorSimuListView::ClickInside(CPGraphicEnv*, Point where, short, short clicks, short) {
    const short lh = mModule.GetLineHeight();
    // The column under the click.
    short column = 0;
    for (short x = 0; const ShownColumn& c : ShownColumns(mModule)) {
        if (where.h >= x && where.h < x + c.width) column = c.id;
        x = short(x + c.width);
    }
    if (where.v < lh) {
        // A title sorts by its column, or the other way round when it already does.
        if (VUVCompteTresorSimuHeader* header = mModule.GetSimulationHeader(); header && column)
            header->SetSortColumn(column);
        return true;
    }
    const size_t n = size_t(mFirstShown + (where.v - lh) / lh);
    if (n > mModule.GetNbOfSimulationItems()) {
        Select(0);
        return true;
    }
    Select(n);
    if (clicks >= 2) {
        if (column == kVUVTresorSimuCheckColumn) mModule.SetSimulationItemState(n, !mModule.GetSimulationItem(n)->enabled);
        else OpenLine(n);
        Refresh();
    }
    return true;
}

bool VUVCompteTresorSimuListView::HandleKeyDown(unsigned char character, short modifiers) {
    const size_t count = mModule.GetNbOfSimulationItems();
    switch (character) {
    case kUpArrow:
        if (count) Select(mSelected > 1 ? mSelected - 1 : 1);
        return true;
    case kDownArrow:
        if (count) Select(std::min(count, mSelected + 1));
        return true;
    case kSpace:
        if (const TresorSimuDataItem* line = mModule.GetSimulationItem(mSelected))
            mModule.SetSimulationItemState(mSelected, !line->enabled);
        Refresh();
        return true;
    case kReturn:
        OpenLine(mSelected);
        return true;
    default: return CPView::HandleKeyDown(character, modifiers);
    }
}

void VUVCompteTresorSimuListView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Table;
    info.name = "Lignes de la simulation";
    info.focusable = true;
    const TresorSimuDataItem* line = mModule.GetSimulationItem(mSelected);
    if (!line) return;
    std::string value;
    for (short column : {3, 2, 4, 5, 6, 7}) {
        unsigned char text[256] = {0};
        mModule.GetLineString(*line, column, text);
        if (text[0]) value += (value.empty() ? "" : ", ") + CPAccessibleText(text);
    }
    info.value = value + (line->enabled ? ", comptée" : ", non comptée");
    info.checkable = true;
    info.checked = line->enabled;
}

void VUVTresorCurveView::MoveTo(CPGraphicEnv* env, int h, int v) const {
    env->MoveTo(short(h - mOX), short(v - mOY));
}

void VUVTresorCurveView::LineTo(CPGraphicEnv* env, int h, int v) const {
    env->LineTo(short(h - mOX), short(v - mOY));
}

Rect VUVTresorCurveView::Offset(Rect r) const {
    return Rect{short(r.top - mOY), short(r.left - mOX), short(r.bottom - mOY), short(r.right - mOX)};
}

// ---------------------------------------------------------------- the scroller, divider and filler

VUVTresorScrollView::VUVTresorScrollView(VUVTresorGraph& module, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top, long width,
                                                     long height, long resizing)
    : CPScrollerView(window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.SetTresorScrollView(this);
    SetBackgroundColor(kDarkSide);
    ShowScrollBars(true, true);
}

VUVTresorScrollView::~VUVTresorScrollView() {
    if (mModule.GetTresorScrollView() == this) mModule.SetTresorScrollView(nullptr);
}

CPScrollingView* VUVTresorScrollView::GetScrollingView() {
    return dynamic_cast<CPScrollingView*>(mModule.GetTresorMainView());
}

void VUVTresorScrollView::GetScrollArea(Rect* r) {
    if (!r) return;
    GetFrame(r);
    r->left = short(r->left + kVUVCompteTresorRuleWidth);
}

void VUVTresorScrollView::MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta,
                                           short modifiers) {
    CPScrollerView::MouseWheel(env, where, vertical, delta * kWheelPixels, modifiers);
}

void VUVTresorScrollView::SizeChanged(short width, short height) {
    CPScrollerView::SizeChanged(width, height);
    // The curves fill what is shown of them.
    mModule.FitToView();
}

VUVCompteTresorViewDivider::VUVCompteTresorViewDivider(VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                                                       uint32_t id, long left, long top, long width, long height,
                                                       long resizing)
    : CPOldSplitView(window, parent, id, left, top, width, height, resizing, true), mModule(module),
      mLastHeight(GetHeight()) {
    mModule.SetDivider(this);
}

void VUVCompteTresorViewDivider::SizeChanged(short width, short height) {
    const short position = GetPosition(1);
    if (height != mLastHeight && position >= 0 && !IsSubViewCollapsed(2)) {
        const short second = short(mLastHeight - position);
        mLastHeight = height;
        SetSecondHeight(second);
    }
    mLastHeight = height;
    CPOldSplitView::SizeChanged(width, height);
}

VUVCompteTresorViewDivider::~VUVCompteTresorViewDivider() {
    if (mModule.GetDivider() == this) mModule.SetDivider(nullptr);
}

CPPane* VUVCompteTresorViewDivider::GetFirstView() {
    return mModule.GetTresorScrollView();
}

CPPane* VUVCompteTresorViewDivider::GetSecondView() {
    return mModule.GetSimulationListView() ? mModule.GetSimulationPane() : nullptr;
}

short VUVCompteTresorViewDivider::GetSecondHeight() {
    const short position = GetPosition(1);
    return position < 0 ? short(0) : short(GetHeight() - position);
}

void VUVCompteTresorViewDivider::SetSecondHeight(short height) {
    const short total = GetHeight();
    const short first = short(std::clamp<int>(total - height, GetFirstMinSize(),
                                              std::max<int>(GetFirstMinSize(), total - GetSecondMinSize())));
    SetPosition(1, first);
}

VUVCompteTresorFillerView::VUVCompteTresorFillerView(VUVCompte&, VUVCompteTresor& module, CPWindow* window,
                                                     CPPane* parent, uint32_t id, long left, long top, long width,
                                                     long height, long resizing)
    : CPPlacardView(window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.SetFillerView(this);
}

VUVCompteTresorFillerView::~VUVCompteTresorFillerView() {
    if (mModule.GetFillerView() == this) mModule.SetFillerView(nullptr);
}
