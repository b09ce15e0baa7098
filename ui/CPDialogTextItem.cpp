#include "ui/CPDialogTextItem.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPValueRules.h"

#include <algorithm>
#include <cstring>

namespace {

std::string PStr(const unsigned char* p) { return CPDialogPString(p); }
void ToPStr(const std::string& s, unsigned char* out) { CPDialogSetPString(s, out); }
std::string Message(short index) { return CPValidationText(index); }
void SetMessage(unsigned char* out, const std::string& s) {
    if (out) ToPStr(s, out);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Text

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, short item) : CPDialogItem(dialog, item) { mFocusFlag = true; }

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text)
    : CPDialogTextItem(dialog, item) {
    SetText(text);
}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll)
    : CPDialogTextItem(dialog, item, text) {
    if (selectAll) SelectAllText();
}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll,
                                   short maxLength)
    : CPDialogTextItem(dialog, item, text, selectAll) {
    mMaxLength = maxLength;
}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll,
                                   bool notEmpty, short maxLength)
    : CPDialogTextItem(dialog, item, text, selectAll, maxLength) {
    mNotEmpty = notEmpty;
}

std::string CPDialogTextItem::RawText() {
    std::string s;
    if (mDialog->IsEditText(mIndex)) PlatformGetDialogItemText(mDialogRef, mIndex, s);
    return s;
}

bool CPDialogTextItem::TextIsBlank() {
    const std::string s = RawText();
    return s.find_first_not_of(' ') == std::string::npos;
}

void CPDialogTextItem::SetText(const unsigned char* text) {
    if (mDialog->IsEditText(mIndex)) PlatformSetDialogItemText(mDialogRef, mIndex, PStr(text));
    mDirty = false;
}

void CPDialogTextItem::GetText(unsigned char* text) {
    std::string s = RawText();
    if (s.size() > size_t(std::max<short>(mMaxLength, 0))) s.resize(size_t(std::max<short>(mMaxLength, 0)));
    ToPStr(s, text);
}

void CPDialogTextItem::SelectAllText() {
    PlatformSelectDialogItemText(mDialogRef, mIndex, 0, 32000);
    mDialog->FocusItemChanged(mIndex);
}

void CPDialogTextItem::SelectText(short start, short end) {
    PlatformSelectDialogItemText(mDialogRef, mIndex, start, end);
    mDialog->FocusItemChanged(mIndex);
}

bool CPDialogTextItem::GetSelectionPos(short* start, short* end) {
    PlatformTextEditState te;
    if (PlatformGetDialogKeyboardFocusItem(mDialogRef) != mIndex || !PlatformGetDialogTextEdit(mDialogRef, te))
        return false;
    if (start) *start = te.selStart;
    if (end) *end = te.selEnd;
    return true;
}

void CPDialogTextItem::GetSelectedText(unsigned char* text) {
    short start = 0, end = 0;
    std::string s;
    if (GetSelectionPos(&start, &end)) {
        const std::string all = RawText();
        const size_t e = std::min<size_t>(size_t(end), all.size());
        if (size_t(start) < e) s = all.substr(size_t(start), std::min<size_t>(e - size_t(start), 255));
    }
    if (s.size() > size_t(std::max<short>(mMaxLength, 0))) s.resize(size_t(std::max<short>(mMaxLength, 0)));
    ToPStr(s, text);
}

void CPDialogTextItem::InsertText(const unsigned char* text) {
    if (HasFocus() && PlatformGetDialogKeyboardFocusItem(mDialogRef) == mIndex) {
        PlatformTEInsert(mDialogRef, PStr(text));
        return;
    }
    unsigned char all[256];
    ToPStr(RawText() + PStr(text), all);
    SetText(all);
    SelectAllText();
}

void CPDialogTextItem::InsertText(unsigned char c) {
    const unsigned char s[2] = {1, c};
    InsertText(s);
}

void CPDialogTextItem::SetStyle(short, short) {}

bool CPDialogTextItem::CharFilter(short, unsigned char*) {
    mDirty = true;
    return true;
}

bool CPDialogTextItem::HandleMouseDown() {
    const std::string s = RawText();
    if (s.size() > size_t(std::max<short>(mMaxLength, 0))) {
        PlatformBeep();
        PlatformSetDialogItemText(mDialogRef, mIndex, s.substr(0, size_t(std::max<short>(mMaxLength, 0))));
    }
    return false;
}

bool CPDialogTextItem::IsValid(unsigned char* message) {
    if (mNotEmpty && TextIsBlank()) {
        SetMessage(message, Message(1));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Password

CPDialogPasswordItem::CPDialogPasswordItem(CPDialog* dialog, short item, bool selectAll, short maxLength)
    : CPDialogTextItem(dialog, item, reinterpret_cast<const unsigned char*>(""), selectAll, maxLength) {}

void CPDialogPasswordItem::GetText(unsigned char* text) {
    std::string s = mTyped;
    if (s.size() > size_t(std::max<short>(mMaxLength, 0))) s.resize(size_t(std::max<short>(mMaxLength, 0)));
    ToPStr(s, text);
}

bool CPDialogPasswordItem::CharFilter(short, unsigned char* key) {
    const unsigned char c = *key;
    if (c >= kPlatformLeftArrowChar && c <= kPlatformDownArrowChar) {
        PlatformBeep();
        return false;
    }
    if (c == kPlatformBackspaceChar) {
        mTyped.clear();
        PlatformSetDialogItemText(mDialogRef, mIndex, "");
        mDirty = false;
        return false;
    }
    // The stored characters stop at 255; the keys beyond are not kept.
    if (mTyped.size() < 255) {
        mTyped += char(c);
        PlatformSelectDialogItemText(mDialogRef, mIndex, 32000, 32000);
        std::string mask = Message(17);
        if (mask.empty()) mask.assign(1, '\xA5');  // the bullet
        PlatformTEInsert(mDialogRef, mask);
    } else {
        PlatformBeep();
    }
    mDirty = true;
    return false;
}

bool CPDialogPasswordItem::HandleMouseDown() {
    PlatformSelectDialogItemText(mDialogRef, mIndex, 32000, 32000);
    return false;
}

// ---------------------------------------------------------------------------------
// Whole numbers

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog* dialog, short item) : CPDialogTextItem(dialog, item) {}

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog* dialog, short item, long value, bool selectAll)
    : CPDialogTextItem(dialog, item) {
    SetLong(value);
    if (selectAll) SelectAllText();
}

void CPDialogLongTextItem::SetLong(long value) {
    unsigned char s[256];
    ToPStr(std::to_string(value), s);
    SetText(s);
}

long CPDialogLongTextItem::GetLong() {
    unsigned char s[256];
    ToPStr(RawText(), s);
    return PlatformStringToNum(s);
}

bool CPDialogLongTextItem::CharFilter(short, unsigned char* key) {
    if (CPLongKeyAllowed(*key)) {
        mDirty = true;
        return true;
    }
    PlatformBeep();
    return false;
}

CPDialogMinMaxLongTextItem::CPDialogMinMaxLongTextItem(CPDialog* dialog, short item, long value, long minimum,
                                                       long maximum, bool selectAll)
    : CPDialogLongTextItem(dialog, item, value, selectAll), mMin(int32_t(minimum)), mMax(int32_t(maximum)) {}

void CPDialogMinMaxLongTextItem::SetLimits(long minimum, long maximum) {
    mMin = int32_t(minimum);
    mMax = int32_t(maximum);
}

bool CPDialogMinMaxLongTextItem::IsValid(unsigned char* message) {
    const long v = GetLong();
    if (v < mMin || v > mMax) {
        SetMessage(message, CPMinMaxLongMessage(mMin, mMax));
        return false;
    }
    return CPDialogLongTextItem::IsValid(message);
}

CPDialogNotNullLongTextItem::CPDialogNotNullLongTextItem(CPDialog* dialog, short item, long value, bool selectAll)
    : CPDialogLongTextItem(dialog, item, value, selectAll) {}

bool CPDialogNotNullLongTextItem::IsValid(unsigned char* message) {
    if (GetLong() == 0) {
        SetMessage(message, Message(7));
        return false;
    }
    return CPDialogLongTextItem::IsValid(message);
}

// ---------------------------------------------------------------------------------
// Decimal numbers

CPDialogNumTextItem::CPDialogNumTextItem(CPDialog* dialog, short item, double value, short decimals,
                                         bool groupThousands, bool selectAll)
    : CPDialogTextItem(dialog, item), mDecimals(decimals), mGroupThousands(groupThousands) {
    SetNum(value);
    if (selectAll) SelectAllText();
}

std::string CPDialogNumTextItem::Format(double value) {
    unsigned char s[256];
    MacNumToStr(value, s, mDecimals, mGroupThousands);
    return PStr(s);
}

void CPDialogNumTextItem::SetNum(double value) {
    unsigned char s[256];
    ToPStr(Format(value), s);
    SetText(s);
}

bool CPDialogNumTextItem::Parses(double* value) {
    unsigned char s[256];
    ToPStr(RawText(), s);
    double v = 0;
    // Read at the decimals shown, rounded on the digits typed.
    const bool ok = mDecimals >= 0 ? MacStrToRoundedNum(s, uint16_t(mDecimals), v) : MacStrToNum(s, v);
    if (value) *value = ok ? v : 0;
    return ok;
}

double CPDialogNumTextItem::GetNum() {
    double v = 0;
    Parses(&v);
    return v;
}

bool CPDialogNumTextItem::CharFilter(short, unsigned char* key) {
    if (CPNumKeyAllowed(*key)) {
        mDirty = true;
        return true;
    }
    PlatformBeep();
    return false;
}

bool CPDialogNumTextItem::IsValid(unsigned char* message) {
    if (!Parses()) {
        SetMessage(message, "");
        return false;
    }
    return true;
}

CPDialogMinNumTextItem::CPDialogMinNumTextItem(CPDialog* dialog, short item, double value, short decimals,
                                               bool groupThousands, double minimum, bool selectAll)
    : CPDialogNumTextItem(dialog, item, value, decimals, groupThousands, selectAll), mMin(minimum) {}

void CPDialogMinNumTextItem::SetMinValue(double minimum) {
    mMin = minimum;
    if (GetNum() < minimum) SetNum(minimum);
}

bool CPDialogMinNumTextItem::IsValid(unsigned char* message) {
    if (GetNum() < mMin) {
        SetMessage(message, Message(13) + Format(mMin));
        return false;
    }
    return CPDialogNumTextItem::IsValid(message);
}

CPDialogMinMaxNumTextItem::CPDialogMinMaxNumTextItem(CPDialog* dialog, short item, double value, short decimals,
                                                     bool groupThousands, double minimum, double maximum,
                                                     bool selectAll)
    : CPDialogNumTextItem(dialog, item, value, decimals, groupThousands, selectAll), mMin(minimum), mMax(maximum) {}

bool CPDialogMinMaxNumTextItem::IsValid(unsigned char* message) {
    const double v = GetNum();
    if (v < mMin || v > mMax) {
        SetMessage(message, CPMinMaxNumMessage(Format(mMin), Format(mMax)));
        return false;
    }
    return CPDialogNumTextItem::IsValid(message);
}

bool CPDialogPosNumTextItem::IsValid(unsigned char* message) {
    if (!(GetNum() > 0)) {
        SetMessage(message, Message(11));
        return false;
    }
    return CPDialogNumTextItem::IsValid(message);
}

bool CPDialogPosOrNullNumTextItem::IsValid(unsigned char* message) {
    if (GetNum() < 0) {
        SetMessage(message, Message(12));
        return false;
    }
    return CPDialogNumTextItem::IsValid(message);
}

bool CPDialogNotNullNumTextItem::IsValid(unsigned char* message) {
    double v = 0;
    if (!Parses(&v) || v == 0) {
        SetMessage(message, "");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Dates

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog* dialog, short item) : CPDialogTextItem(dialog, item) {}

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog* dialog, short item, unsigned long date, bool, bool selectAll)
    : CPDialogTextItem(dialog, item) {
    SetDate(date);
    if (selectAll) SelectAllText();
}

void CPDialogDateTextItem::SetDate(unsigned long date) {
    unsigned char s[256] = {0};
    if (date != 0) CPDateToStr(uint32_t(date), s);
    SetText(s);
}

unsigned long CPDialogDateTextItem::GetDate(bool previousMonth) {
    unsigned char s[256];
    ToPStr(RawText(), s);
    uint32_t date = 0;
    return CPStrToDate(s, date, previousMonth) ? date : 0;
}

bool CPDialogDateTextItem::CharFilter(short modifiers, unsigned char* key) {
    if (CPDateKeyAllowed(*key)) {
        mDirty = true;
        return true;
    }
    uint32_t moved = 0;
    if (!CPDateKeyCommand(uint32_t(GetDate()), *key, modifiers, &moved)) {
        PlatformBeep();
        return false;
    }
    SetDate(moved);
    SelectAllText();
    mDirty = true;
    return false;
}

bool CPDialogDateTextItem::IsValid(unsigned char* message) {
    if (mNotEmpty && RawText().empty()) {
        SetMessage(message, Message(2));
        SetDate(CPGetDate());
        return false;
    }
    // A date that may be left out is valid left out, whatever bounds a given one has.
    if (!mNotEmpty && TextIsBlank()) return CPDialogTextItem::IsValid(message);
    unsigned char s[256];
    ToPStr(RawText(), s);
    uint32_t date = 0;
    if (!CPStrToDate(s, date, false)) {
        SetMessage(message, Message(3));
        return false;
    }
    if (mNotEmpty && date == 0) {
        SetMessage(message, Message(4));
        return false;
    }
    if (mMin != 0 && CPCompareDates(date, mMin) < 0) {
        SetMessage(message, CPDateBoundMessage(true, mMin));
        return false;
    }
    if (mMax != 0 && CPCompareDates(date, mMax) > 0) {
        SetMessage(message, CPDateBoundMessage(false, mMax));
        return false;
    }
    return CPDialogTextItem::IsValid(message);
}

// ---------------------------------------------------------------------------------
// Static texts

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog* dialog, short item, bool enabled)
    : CPDialogCustomItem(dialog, item), mEnabled(enabled) {
    IStaticTextItem();
}

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog* dialog, short item, const unsigned char* text, bool enabled)
    : CPDialogStaticTextItem(dialog, item, enabled) {
    CPStrCopy(text, mText);
}

void CPDialogStaticTextItem::IStaticTextItem() {
    mText[0] = 0;
    const PlatformGrafPort* port = PlatformGetDialogPort(mDialogRef);
    mFont = port ? port->text.font : 0;
    mSize = port ? port->text.size : 12;
    mFace = port ? uint8_t(port->text.face) : 0;
    mColor = kCPBlackColor;
    mJustification = CPHJustif(0);
}

void CPDialogStaticTextItem::SetText(const unsigned char* text) {
    CPStrCopy(text, mText);
    Refresh();
}
void CPDialogStaticTextItem::GetText(unsigned char* text) { CPStrCopy(mText, text); }
void CPDialogStaticTextItem::SetStyle(short font, short size, unsigned char face) {
    mFont = font;
    mSize = size;
    mFace = face;
    Refresh();
}
void CPDialogStaticTextItem::SetColor(const RGBColor& color) {
    mColor = color;
    Refresh();
}
void CPDialogStaticTextItem::SetJustification(CPHJustif justification) {
    mJustification = justification;
    Refresh();
}
void CPDialogStaticTextItem::SetTextSize(short size) {
    mSize = size;
    Refresh();
}
void CPDialogStaticTextItem::SetEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    Refresh();
}

void CPDialogStaticTextItem::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Label;
    info.name = PlatformMacRomanToUTF8(CPDialogPString(mText));
    info.enabled = mEnabled;
}

void CPDialogStaticTextItem::Draw(CPGraphicEnv* env) {
    if (!env) return;
    mDialog->SetDefaultAppearance();
    // Static text lies on the window's own background, not on a white field.
    if (PlatformGrafPort* port = PlatformGetDialogPort(mDialog->GetDialog())) {
        const auto channel = [](int shift) { return uint16_t(((kPlatformWindowBackground >> shift) & 0xFF) * 0x101); };
        port->backColor = RGBColor{channel(16), channel(8), channel(0)};
    }
    env->SetTextStyle(mFont, mSize, mFace, 1);
    Rect r;
    GetRect(&r);
    env->EraseRect(r);
    r.top = short(r.top + 1);
    env->SetForeColor(mEnabled ? mColor : RGBColor{0x8888, 0x8888, 0x8888});
    // Word-wrapped lines within the rectangle.
    const std::string text = PStr(mText);
    const short width = short(r.right - r.left), line = env->CurrentFontHeight();
    short v = short(r.top + env->CurrentFontAscent());
    size_t at = 0;
    while (at < text.size() && v <= r.bottom) {
        size_t end = at, lastBreak = std::string::npos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            unsigned char piece[256];
            ToPStr(text.substr(at, end - at + 1), piece);
            if (env->GetStringWidth(piece) > width && end > at) break;
            if (text[end] == ' ') lastBreak = end;
            ++end;
        }
        if (end < text.size() && text[end] != '\r' && text[end] != '\n' && lastBreak != std::string::npos) end = lastBreak;
        unsigned char s[256];
        ToPStr(text.substr(at, end - at), s);
        if (mJustification == kCPHJustifRight) env->DrawRightString(r.right, v, s);
        else if (mJustification == kCPHJustifCenter) env->DrawCenterString(r.left, r.right, v, s);
        else env->DrawLeftString(r.left, v, s);
        at = end < text.size() ? end + 1 : end;
        v = short(v + line);
    }
    mDialog->SetDefaultAppearance();
}

CPDialogNumStaticItem::CPDialogNumStaticItem(CPDialog* dialog, short item, double value, long decimals,
                                             bool groupThousands)
    : CPDialogStaticTextItem(dialog, item, true) {
    SetNum(value, decimals, groupThousands);
}

void CPDialogNumStaticItem::SetNum(double value, long decimals, bool groupThousands) {
    mValue = value;
    mDecimals = short(decimals);
    mGroupThousands = groupThousands;
    unsigned char s[256];
    MacNumToStr(value, s, mDecimals, mGroupThousands);
    SetText(s);
}

void CPDialogNumStaticItem::Draw(CPGraphicEnv* env) {
    if (!env) return;
    env->ClearDrawingMode();
    env->SetForeColor(kCPBlackColor);
    unsigned char s[256];
    MacNumToStr(mValue, s, mDecimals, mGroupThousands);
    Rect r;
    GetRect(&r);
    env->EraseRect(r);
    env->DrawRightString(r.right, short(r.top + 12), s);
}

// ---------------------------------------------------------------------------------
// Completion

namespace {

// The characters that go on a completed prefix: letters, digits and these Mac Roman codes.
bool CompletesPrefix(unsigned char c) {
    static constexpr unsigned char kMore[] = {32,  46,  59,  58,  47,  61,  45,  43,  42,  38,  142, 34,  39,  40, 164,
                                              143, 33,  141, 136, 137, 144, 148, 153, 41,  64,  35,  219, 36,  163};
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::find(std::begin(kMore), std::end(kMore), c) != std::end(kMore);
}

}  // namespace

// Completion starts on only when the item starts empty.
void CPDialogAutoTextItem::StartMode(const unsigned char* text) { mAuto = !text || text[0] == 0; }

void CPDialogAutoTextItem::SetModeAuto(bool on, bool clear) {
    if (on) {
        if (clear) SetText(CPString(""));
        mPrefix.clear();
        mCurrent = 0;
    }
    mAuto = on;
}

void CPDialogAutoTextItem::DisplayNthItem(short n) {
    unsigned char text[256];
    GetNthItem(n, text);
    mCurrent = n;
    SetText(text);
    SelectText(short(mPrefix.size()), 32000);
    mDirty = true;
}

void CPDialogAutoTextItem::Clear() {
    unsigned char text[256];
    ToPStr(mPrefix, text);
    SetText(text);
    SelectText(short(mPrefix.size()), short(mPrefix.size()));
    mDirty = true;
}

bool CPDialogAutoTextItem::GetFilter(unsigned char* text) {
    short start = 0, end = 0;
    if (!GetSelectionPos(&start, &end)) return false;
    GetSelectedText(text);
    return true;
}

bool CPDialogAutoTextItem::CharFilter(short modifiers, unsigned char* key) {
    if (!mAuto) return CPDialogTextItem::CharFilter(modifiers, key);
    const short count = GetNbOfItems();
    if (*key == kPlatformUpArrowChar || *key == kPlatformDownArrowChar) {
        if (mCurrent > 0 && count > 0) {
            short n = *key == kPlatformUpArrowChar ? short(mCurrent - 1) : short(mCurrent + 1);
            if (n < 1) n = count;
            if (n > count) n = 1;
            DisplayNthItem(n);
        }
        return false;
    }
    mDirty = true;
    const std::string text = RawText();
    short start = 0, end = 0;
    // A candidate may show the typed prefix in its own case.
    if (!GetSelectionPos(&start, &end) || size_t(start) != mPrefix.size() || size_t(end) != text.size() ||
        !PlatformEqualText(reinterpret_cast<const unsigned char*>(text.data()), mPrefix.size(),
                           reinterpret_cast<const unsigned char*>(mPrefix.data()), mPrefix.size(), false, true)) {
        // The caret went elsewhere: completion stops until the owner starts it again.
        mAuto = false;
        return true;
    }
    if (CompletesPrefix(*key)) {
        if (mPrefix.size() < 255) mPrefix = text.substr(0, size_t(start)) + char(*key);
        unsigned char prefix[256];
        ToPStr(mPrefix, prefix);
        if (SetFilter(prefix)) DisplayNthItem(1);
        else {
            mCurrent = 0;
            Clear();
        }
        return false;
    }
    if (*key == kPlatformBackspaceChar) {
        if (mPrefix.empty()) return true;
        mPrefix.pop_back();
        if (mCurrent == 0) return true;
        mCurrent = 0;
        Clear();
        return false;
    }
    return true;
}
