#include "groupreports/VUVProUserSyntheseView.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPSimplePanes.h"

#include <cstring>
#include <string>

namespace {

constexpr RGBColor kHeader{20382, 24510, 28380}, kColumnHeader{32766, 37152, 41280}, kText{5934, 8256, 10578},
    kBlack{0, 0, 0};
constexpr double kZero = 0.0001;
enum : short {
    kName = 1, kTotal, kRecettes, kDepenses, kResultat, kCumul, kInternet, kBanque, kReel, kAu, kEspeces,
    kLiquidites, kEpargne, kPlacements, kTotalSoldes, kEncoursClients, kEncoursFournisseurs, kEncaissements,
    kDecaissements, kCartes, kExercice, kExercicePrecedent, kMasques,
};
// The zones a click answers: the year's title, the two arrows.
constexpr Rect kYearZone{0, 765, 77, 965}, kEarlierZone{77, 36, 100, 50}, kLaterZone{77, 51, 100, 65};

bool Inside(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

unsigned char* Text(short index, unsigned char* out) {
    CPString(kVUVSyntheseStrings, index).GetString(out);
    return out;
}

class Page {
public:
    Page(CPGraphicEnv& env, VUVUserPreferences& group, Rect frame) : mEnv(env), mGroup(group), mFrame(frame) {
        PlatformRGBColor negative{};
        group.GetColor(1, &negative, nullptr);
        mNegative = RGBColor{negative.red, negative.green, negative.blue};
    }
    void Style(const RGBColor& colour, bool bold) {
        mEnv.SetForeColor(colour);
        mEnv.SetTextSize(11);
        mEnv.SetTextFace(bold ? 1 : 0);
    }
    void Left(const unsigned char* text, short x, short y) {
        mEnv.MoveTo(short(mFrame.left + x), short(mFrame.top + y));
        mEnv.DrawString(const_cast<unsigned char*>(text));
    }
    void Right(const unsigned char* text, short x, short y) {
        const short width = mEnv.GetStringWidth(const_cast<unsigned char*>(text));
        Left(text, short(x - width), y);
    }
    void Centred(const unsigned char* text, short left, short right, short y) {
        const short width = mEnv.GetStringWidth(const_cast<unsigned char*>(text));
        Left(text, short(left + (right - left - width) / 2), y);
    }
    // An amount right-aligned at x, in the negative colour below zero.
    void Amount(double value, const RGBColor& colour, bool bold, short x, short y) {
        unsigned char text[256] = {0};
        MacNumToStr(value, text, mGroup.GetResultsDecimals(), mGroup.GetThousands());
        Style(value < -kZero ? mNegative : colour, bold);
        Right(text, x, y);
    }
    void Lock(short x, short y) {
        CPDrawApplicationImage(&mEnv, "smallpicture_lock.tiff",
                               Rect{short(mFrame.top + y - 16), short(mFrame.left + x), short(mFrame.top + y),
                                    short(mFrame.left + x + 16)});
    }

private:
    CPGraphicEnv& mEnv;
    VUVUserPreferences& mGroup;
    Rect mFrame;
    RGBColor mNegative{};
};

std::string Utf8(const unsigned char* text) { return CPAccessibleText(text); }

} // namespace

namespace {

// The fiscal year's title with its arrows, and the months' receipts, expenses, result and
// running total, the current month in bold.
void DrawYear(Page& page, const VUVProUserSyntheseInfos& infos, bool yearN) {
    unsigned char text[256] = {0};
    page.Style(kHeader, true);
    const uint16_t firstYear = yearN ? infos.startYear : uint16_t(infos.startYear - 1);
    const uint16_t lastYear = yearN ? infos.endYear : uint16_t(infos.endYear - 1);
    std::string years = std::to_string(firstYear);
    if (lastYear != firstYear) years += "-" + std::to_string(lastYear);
    Text(yearN ? kExercice : kExercicePrecedent, text);
    CPStrInsertVar(text, 1, CPString(years.c_str()));
    page.Right(text, 950, 45);
    page.Style(kHeader, false);
    page.Left(CPString("<"), 36, 91);
    page.Left(CPString(">"), 51, 91);

    // The months from the fiscal year's first, the current one in bold.
    const int16_t current = CPGetMonth(CPGetDate());
    for (short k = 0; k < 12; ++k) {
        const short month = short((infos.startMonth - 1 + k) % 12 + 1);
        page.Style(kColumnHeader, yearN && month == current);
        CPGetMonthName(month, text);
        page.Centred(text, short(150 + 62 * k), short(212 + 62 * k), 91);
    }
    page.Style(kColumnHeader, false);
    page.Centred(Text(kTotal, text), 894, 956, 91);
    const short rows[] = {kRecettes, kDepenses, kResultat, kCumul};
    for (short r = 0; r < 4; ++r) {
        page.Style(kHeader, r >= 2);
        page.Left(Text(rows[r], text), 41, short(128 + 28 * r));
    }
    const VUVProUserSyntheseMonthItem* months = yearN ? infos.months : infos.monthsN1;
    auto line = [&](const VUVProUserSyntheseMonthItem& item, short x, bool boldFigures, bool boldResults) {
        page.Amount(item.recettes, kText, boldFigures, x, 128);
        page.Amount(item.depenses, kText, boldFigures, x, 156);
        page.Amount(item.resultat, kText, boldResults, x, 184);
        page.Amount(item.cumul, kText, boldResults, x, 212);
    };
    for (short k = 0; k < 12; ++k) {
        const short month = short((infos.startMonth - 1 + k) % 12 + 1);
        line(months[month - 1], short(204 + 62 * k), yearN && month == current, true);
    }
    line(yearN ? infos.total : infos.totalN1, 954, true, true);
}

// The balances by kind, as the bank, the account and the web site give them.
void DrawBalances(Page& page, const VUVProUserSyntheseInfos& infos) {
    unsigned char text[256] = {0}, value[256] = {0};
    CPDateToShortString(CPGetDate(), value);
    page.Style(kHeader, false);
    page.Left(CPStrInsertVar(Text(kAu, text), 1, value), 36, 306);
    page.Left(CPStrInsertVar(Text(kAu, text), 1, value), 532, 306);
    page.Style(kColumnHeader, false);
    page.Right(Text(kInternet, text), 286, 306);
    page.Right(Text(kBanque, text), 381, 306);
    page.Right(Text(kReel, text), 451, 306);
    struct Kind {
        short title;
        const MontantSet* soldes;
        const double* internet;
    };
    const Kind kinds[] = {{kEspeces, &infos.especes, nullptr},
                          {kLiquidites, &infos.liquidites, &infos.liquiditesInternet},
                          {kEpargne, &infos.epargne, &infos.epargneInternet},
                          {kPlacements, &infos.placements, &infos.placementsInternet}};
    MontantSet sum;
    double sumInternet = 0;
    for (short k = 0; k < 4; ++k) {
        const short y = short(341 + 25 * k);
        page.Style(kText, false);
        page.Left(Text(kinds[k].title, text), 41, y);
        sum = sum + *kinds[k].soldes;
        if (kinds[k].internet) sumInternet += *kinds[k].internet;
        if (infos.locked) {
            page.Lock(435, y);
            continue;
        }
        if (kinds[k].internet) page.Amount(*kinds[k].internet, kText, false, 286, y);
        page.Amount(kinds[k].soldes->pointe, kText, false, 381, y);
        page.Amount(kinds[k].soldes->engage, kText, false, 451, y);
    }
    page.Style(kText, true);
    page.Left(Text(kTotalSoldes, text), 41, 441);
    if (infos.locked) {
        page.Lock(435, 441);
    } else {
        page.Amount(sumInternet, kBlack, true, 286, 441);
        page.Amount(sum.pointe, kBlack, true, 381, 441);
        page.Amount(sum.engage, kBlack, true, 451, 441);
    }
}

// What is still outstanding.
void DrawOutstanding(Page& page, const VUVProUserSyntheseInfos& infos) {
    unsigned char text[256] = {0};
    const std::pair<short, double> encours[] = {{kEncoursClients, infos.prevuClients},
                                                {kEncoursFournisseurs, infos.prevuFournisseurs},
                                                {kEncaissements, infos.encaissements},
                                                {kDecaissements, infos.decaissements},
                                                {kCartes, infos.cartes}};
    for (short k = 0; k < 5; ++k) {
        const short y = short(341 + 25 * k);
        page.Style(kText, false);
        page.Left(Text(encours[k].first, text), 537, y);
        if (infos.locked)
            page.Lock(926, y);
        else
            page.Amount(encours[k].second, kBlack, false, 942, y);
    }
}

} // namespace

VUVProUserSyntheseView::VUVProUserSyntheseView(VUVProUserSynthese& module, VUVUserPreferences& group, CPWindow* window,
                                               CPPane* parent, uint32_t id, long left, long top, long width,
                                               long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), mModule(module), mGroup(group) {
    mModule.SetInvalidated([](void* self) { static_cast<VUVProUserSyntheseView*>(self)->Refresh(); }, this);
}

VUVProUserSyntheseView::~VUVProUserSyntheseView() { mModule.SetInvalidated(nullptr, nullptr); }

void VUVProUserSyntheseView::SetShowsCurrentYear(bool on) {
    mYearN = on;
    Refresh();
}

void VUVProUserSyntheseView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    VUVProUserSyntheseInfos infos;
    mModule.GetInfos(&infos);
    const Rect frame{0, 0, kVUVSyntheseHeight, kVUVSyntheseWidth};
    env->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
    CPDrawApplicationImage(env, mYearN ? "ent_synthese_N.png" : "ent_synthese_N_1.png", frame);
    Page page(*env, mGroup, frame);
    DrawYear(page, infos, mYearN);
    DrawBalances(page, infos);
    DrawOutstanding(page, infos);
}

bool VUVProUserSyntheseView::ClickInside(CPGraphicEnv*, Point where, short, short, short) {
    if (Inside(kYearZone, where)) {
        SetShowsCurrentYear(!mYearN);
        return true;
    }
    if (Inside(kEarlierZone, where)) {
        mModule.DoMoveMonthsLeft();
        return true;
    }
    if (Inside(kLaterZone, where)) {
        mModule.DoMoveMonthsRight();
        return true;
    }
    return false;
}

void VUVProUserSyntheseView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    VUVProUserSyntheseInfos infos;
    mModule.GetInfos(&infos);
    unsigned char text[256] = {0}, number[256] = {0};
    info.role = PlatformAccessibleRole::Group;
    info.name = Utf8(Text(kName, text));
    const VUVProUserSyntheseMonthItem& total = mYearN ? infos.total : infos.totalN1;
    auto item = [&](short title, double amount) {
        MacNumToStr(amount, number, mGroup.GetResultsDecimals(), mGroup.GetThousands());
        std::string said = Utf8(Text(title, text));
        while (!said.empty() && (said.back() == ':' || said.back() == ' ')) said.pop_back();
        return said + " " + Utf8(number);
    };
    std::string value;
    const uint16_t year = mYearN ? infos.endYear : uint16_t(infos.endYear - 1);
    Text(mYearN ? kExercice : kExercicePrecedent, text);
    CPStrInsertVar(text, 1, CPString(std::to_string(year).c_str()));
    CPAppendAccessibleItem(value, Utf8(text));
    CPAppendAccessibleItem(value, item(kRecettes, total.recettes));
    CPAppendAccessibleItem(value, item(kDepenses, total.depenses));
    CPAppendAccessibleItem(value, item(kResultat, total.resultat));
    if (infos.locked) {
        CPAppendAccessibleItem(value, Utf8(Text(kMasques, text)));
    } else {
        const MontantSet sum = infos.especes + infos.liquidites + infos.epargne + infos.placements;
        CPAppendAccessibleItem(value, item(kBanque, sum.pointe));
        CPAppendAccessibleItem(value, item(kReel, sum.engage));
        CPAppendAccessibleItem(value, item(kEncoursClients, infos.prevuClients));
        CPAppendAccessibleItem(value, item(kEncoursFournisseurs, infos.prevuFournisseurs));
    }
    info.value = value;
}
