#include "register/VUVAmortissementItems.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVUserServices.h"

#include <cstring>

namespace {

constexpr short kStrings = 370, kFirstTitle = 20;
constexpr short kFont = 3, kSize = 9, kBaseline = 10;

std::string Utf8(const unsigned char* text) {
    return PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

// The six texts read one after the other.
std::string Spoken(const VUVAmortissementTexts& t) {
    return Utf8(t.month) + ", " + Utf8(t.year) + ", " + Utf8(t.interest) + ", " + Utf8(t.principal) + ", " +
           Utf8(t.cost) + ", " + Utf8(t.capital);
}

} // namespace

void VUVAmortissementFormat(short* decimals, bool* thousands) {
    VUVUserServices* group = VUVGetUserServices();
    *decimals = group ? group->GetDecimals() : 2;
    *thousands = group ? group->GetThousands() : false;
}

void VUVAmortissementRowTexts(const VUVAmortissementStep& step, short decimals, bool thousands,
                              VUVAmortissementTexts& out) {
    MacNumToStr(step.month, out.month, 0, false);
    MacNumToStr((step.month - 1) / 12 + 1, out.year, 0, false);
    MacNumToStr(step.interest, out.interest, decimals, thousands);
    MacNumToStr(step.principal, out.principal, decimals, thousands);
    MacNumToStr(step.ShownCostToPay(), out.cost, decimals, thousands);
    MacNumToStr(step.ShownCapitalDue(), out.capital, decimals, thousands);
}

void VUVAmortissementTitles(VUVAmortissementTexts& out) {
    unsigned char* fields[] = {out.month, out.year, out.interest, out.principal, out.cost, out.capital};
    for (short i = 0; i < 6; ++i) CPString(kStrings, short(kFirstTitle + i)).GetString(fields[i]);
}

void VUVAmortissementDrawColumns(CPGraphicEnv* env, short left, short right, short v, VUVAmortissementTexts& t) {
    env->ClearDrawingMode();
    env->SetTextStyle(kFont, kSize, 0, 1);
    env->DrawCenterString(short(left + 3), short(left + 30), v, t.month);
    env->DrawCenterString(short(left + 30), short(left + 45), v, t.year);
    env->DrawRightString(short(left + 136), v, t.interest);
    env->DrawRightString(short(left + 231), v, t.principal);
    env->DrawRightString(short(left + 326), v, t.cost);
    env->DrawRightString(short(right - 4), v, t.capital);
}

VUVAmortissementHeader::VUVAmortissementHeader(CPDialog* dialog, short item) : CPDialogCustomItem(dialog, item) {}

void VUVAmortissementHeader::Draw(CPGraphicEnv* env) {
    if (!env) return;
    Rect r;
    GetDrawingRect(&r);
    VUVAmortissementTexts titles;
    VUVAmortissementTitles(titles);
    VUVAmortissementDrawColumns(env, r.left, r.right, short(r.top + kBaseline), titles);
}

void VUVAmortissementHeader::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Label;
    VUVAmortissementTexts t;
    VUVAmortissementTitles(t);
    info.value = Spoken(t);
}

VUVAmortissementTable::VUVAmortissementTable(CPDialog* dialog, short item, bool grow, const double& capital,
                                             const double& rate, const double& instalment, const double& cost)
    : CPDialogListItem(dialog, item, kFont, kSize, grow, false, true),
      mCapital(capital), mRate(rate), mInstalment(instalment), mCost(cost) {}

VUVAmortissementStep VUVAmortissementTable::Row(short row) {
    // Rows are drawn top to bottom: carry on from the last one when the figures are the
    // same and it lies above, else start again from the first month.
    const bool same = mLastCapital == mCapital && mLastRate == mRate && mLastInstalment == mInstalment &&
                      mLastCost == mCost;
    if (!same || mLast.month == 0 || mLast.month > row + 1) {
        mLast = VUVAmortissementStep(mCapital, mCost);
        mLastCapital = mCapital, mLastRate = mRate, mLastInstalment = mInstalment, mLastCost = mCost;
    }
    while (mLast.month < row + 1) {
        mLast.Next(mRate, mInstalment);
        ++mLast.month;
    }
    return mLast;
}

void VUVAmortissementTable::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(*r);
    // The selection is painted under the texts, which then read in white.
    CPDialogListItem::DrawLine(row, r, selected);
    mEnv->SetForeColor(selected ? kCPWhiteColor : kCPBlackColor);
    short decimals = 2;
    bool thousands = false;
    VUVAmortissementFormat(&decimals, &thousands);
    VUVAmortissementTexts texts;
    VUVAmortissementRowTexts(Row(row), decimals, thousands, texts);
    VUVAmortissementDrawColumns(mEnv, r->left, r->right, short(r->top + kBaseline), texts);
    mEnv->SetForeColor(kCPBlackColor);
}

void VUVAmortissementTable::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Table;
    info.focusable = true;
    info.enabled = IsEnabled();
    short row = -1;
    if (!GetFirstSelectedRow(&row)) return;
    short decimals = 2;
    bool thousands = false;
    VUVAmortissementFormat(&decimals, &thousands);
    VUVAmortissementTexts t;
    VUVAmortissementRowTexts(Row(row), decimals, thousands, t);
    info.value = Spoken(t);
}
