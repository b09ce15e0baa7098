#include "core/CPFormula.h"

#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kMaxOperands = 9;
constexpr int kMaxParams = 8;
// Each parenthesis or argument list is one level; no real formula comes near this,
// and it keeps a pathological text from exhausting the machine stack.
constexpr int kMaxDepth = 32;
constexpr int kInfoLength = 31;

constexpr unsigned char kPoundSign = 163; // Mac Roman
constexpr unsigned char kEuroSign = 219;  // Mac Roman

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSuffixChar(unsigned char c) {
    return c == '$' || c == kPoundSign || c == kEuroSign || (c >= 'A' && c <= 'Z');
}

void SetPascal(unsigned char* out, const unsigned char* chars, size_t length, size_t max) {
    if (length > max) length = max;
    out[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(out + 1, chars, length);
}

// The value of the operands and operators read into st: a trailing operator is ignored,
// powers group from the right, divisions from the left.
double Reduce(FormuleStack& st) {
    int n = st.count - 1;
    FormuleStack::Slot* s = st.slots; // s[i - 1] is slot i
    auto remove = [&](int i) {
        for (int k = i; k < n; ++k)
            s[k - 1] = s[k];
        --n;
    };
    for (int i = n; i >= 2; --i)
        if (s[i - 1].op == kFormulePower) {
            s[i - 2].value = std::pow(s[i - 2].value, s[i - 1].value);
            remove(i);
        }
    for (int i = 2; i <= n;)
        if (s[i - 1].op == kFormuleDivide) {
            s[i - 2].value /= s[i - 1].value;
            remove(i);
        } else {
            ++i;
        }
    for (int i = n; i >= 2; --i)
        if (s[i - 1].op == kFormuleMultiply) {
            s[i - 2].value *= s[i - 1].value;
            remove(i);
        }
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += s[i - 1].op == kFormuleSubtract ? -s[i - 1].value : s[i - 1].value;
    return sum;
}

class Evaluator {
public:
    Evaluator(const unsigned char* text, CPFunctionsProvider* provider)
        : mText(text), mProvider(provider), mDecimal(CPGetDecimalChar()), mThousands(CPGetThousandSep()) {}

    // Evaluates positions [begin, end) of the text as one level.
    bool Level(int begin, int end, int depth, double& out);

    int16_t error = 0, position = 0, length = 0;

private:
    bool Fail(int16_t code, int pos, int len) {
        error = code;
        position = static_cast<int16_t>(pos);
        length = static_cast<int16_t>(len);
        return false;
    }
    bool ReadNumber(int& p, int end, double& value);
    bool CallFunction(int& p, int end, int depth, double& value);
    bool Ask(int nameStart, int nameLength, const ParamStack& params, double& value);
    // The place of the parenthesis closing the one open before from, or end.
    int ClosingParenthesis(int from, int end) const {
        int nesting = 0, close = from;
        for (; close < end; ++close) {
            if (mText[close] == '(') {
                ++nesting;
            } else if (mText[close] == ')') {
                if (nesting == 0) break;
                --nesting;
            }
        }
        return close;
    }
    bool IsBlank(int begin, int end) const {
        for (int i = begin; i < end; ++i)
            if (mText[i] != ' ') return false;
        return true;
    }

    const unsigned char* mText;
    CPFunctionsProvider* mProvider;
    unsigned char mDecimal;
    unsigned char mThousands;
};

bool Evaluator::Level(int begin, int end, int depth, double& out) {
    if (depth > kMaxDepth) return Fail(kFormuleTooComplex, begin, 0);

    CPStackPtr block(sizeof(FormuleStack));
    FormuleStack& st = *new (static_cast<char*>(block)) FormuleStack{};
    st.count = 1;
    bool operatorRead = false; // an operator since the last operand
    bool negateNext = false;   // a minus after an operator: the sign of the next operand

    auto push = [&](double value, int at) {
        if (st.count > kMaxOperands) return Fail(kFormuleTooComplex, at, 0);
        if (negateNext) value = -value;
        FormuleStack::Slot& slot = st.slots[st.count - 1];
        // A leading minus belongs to its number (-2^2 is 4); a minus between two operands
        // stays an operator until the final sum, so 10-2^2 is 6.
        if (st.count == 1 && slot.op == kFormuleSubtract) {
            value = -value;
            slot.op = kFormuleAdd;
        }
        slot.value = value;
        ++st.count;
        st.slots[st.count - 1].op = kFormuleAdd;
        operatorRead = negateNext = false;
        return true;
    };

    int p = begin;
    while (p < end) {
        const unsigned char c = mText[p];
        const int start = p;
        double value = 0;
        if (IsDigit(c) || c == mDecimal || c == '.') {
            if (!ReadNumber(p, end, value) || !push(value, start)) return false;
        } else if (IsLetter(c)) {
            if (!CallFunction(p, end, depth, value) || !push(value, start)) return false;
        } else if (c == '(') {
            const int close = ClosingParenthesis(p + 1, end);
            if (close >= end) return Fail(kFormuleParenthesis, p, 1);
            if (!Level(p + 1, close, depth + 1, value) || !push(value, start)) return false;
            p = close + 1;
        } else if (c == ' ') {
            ++p;
        } else if (c == ')') {
            return Fail(kFormuleParenthesis, p, 1);
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
            if (operatorRead && (c == '-' || c == '+')) {
                if (c == '-') negateNext = !negateNext;
            } else {
                const FormuleOperator op = c == '+'   ? kFormuleAdd
                                           : c == '-' ? kFormuleSubtract
                                           : c == '*' ? kFormuleMultiply
                                           : c == '/' ? kFormuleDivide
                                                      : kFormulePower;
                // Two operators in a row: the later one replaces the earlier.
                st.slots[st.count - 1].op = op;
                negateNext = false;
                operatorRead = true;
            }
            ++p;
        } else {
            return Fail(kFormuleBadCharacter, p, 1);
        }
    }

    out = Reduce(st);
    return true;
}

bool Evaluator::ReadNumber(int& p, int end, double& value) {
    double digits = 0;
    int decimals = 0; // digits after the last decimal point
    bool point = false;
    for (; p < end; ++p) {
        const unsigned char c = mText[p];
        if (IsDigit(c)) {
            digits = digits * 10 + (c - '0');
            if (point) ++decimals;
        } else if (c == mDecimal || (c == '.' && c != mThousands)) {
            point = true;
            decimals = 0;
        } else if ((mThousands != 0 && c == mThousands) || c == ' ') {
            continue;
        } else {
            break;
        }
    }
    // One division by an exact power of ten where there is one, so 0.07 reads as 0.07.
    if (decimals <= 22) {
        digits /= std::pow(10.0, decimals);
    } else {
        for (int i = 0; i < decimals; ++i)
            digits /= 10;
    }

    const int suffixStart = p;
    while (p < end && IsSuffixChar(mText[p]))
        ++p;
    if (p == suffixStart) {
        value = digits;
        return true;
    }
    // A currency code after a number converts it with the chain's function of that name.
    ParamStack params{};
    params.count = 1;
    params.params[0] = digits;
    return Ask(suffixStart, p - suffixStart, params, value);
}

bool Evaluator::CallFunction(int& p, int end, int depth, double& value) {
    const int nameStart = p;
    int open = p;
    while (open < end && mText[open] != '(')
        ++open;
    if (open >= end) return Fail(kFormuleNoParenthesis, nameStart, end - nameStart);
    const int nameLength = open - nameStart;

    ParamStack params{};
    int argStart = open + 1;
    for (int i = argStart, nesting = 0;; ++i) {
        if (i >= end) return Fail(kFormuleParenthesis, open, 1);
        const unsigned char c = mText[i];
        if (c == '(') {
            ++nesting;
            continue;
        }
        if (c == ')' && nesting > 0) {
            --nesting;
            continue;
        }
        if (c != ')' && !(c == ';' && nesting == 0)) continue;
        // An argument ends here; an empty one is skipped, so F() has none.
        if (!IsBlank(argStart, i)) {
            if (params.count >= kMaxParams) return Fail(kFormuleTooManyArgs, nameStart, nameLength);
            double arg = 0;
            if (!Level(argStart, i, depth + 1, arg)) return false;
            params.params[params.count++] = arg;
        }
        if (c == ')') {
            p = i + 1;
            break;
        }
        argStart = i + 1;
    }
    return Ask(nameStart, nameLength, params, value);
}

bool Evaluator::Ask(int nameStart, int nameLength, const ParamStack& params, double& value) {
    Str255 name;
    SetPascal(name, mText + nameStart, size_t(nameLength), 255);
    double result = 0;
    bool ok = false;
    if (!mProvider || !mProvider->EvaluateFunction(name, params, result, ok))
        return Fail(kFormuleUnknownFunction, nameStart, nameLength);
    if (!ok) return Fail(kFormuleBadArguments, nameStart, nameLength);
    value = result;
    return true;
}

// Day numbers: days since 1 January 1904, the unit of the date functions.

uint32_t DayToDate(double day) {
    const double seconds = day * 86400.0;
    if (!(seconds > 0)) return 0; // also NaN
    if (seconds >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(seconds);
}

double DateToDay(uint32_t date) {
    return double(date / 86400u);
}

// An argument as a whole number, kept in a range where the calendar sums cannot overflow.
int64_t Whole(double v) {
    if (std::isnan(v)) return 0;
    if (v > 1e7) return 10000000;
    if (v < -1e7) return -10000000;
    return static_cast<int64_t>(std::trunc(v));
}

// Days from 1 January 1904 to the given day, in the proleptic Gregorian calendar of the
// clock. Months outside 1-12 move the year; days carry over into other months; years
// 0-49 are 20xx and 50-99 19xx, as when a date is built from fields.
double DayNumber(int64_t day, int64_t month, int64_t year) {
    if (year >= 0 && year <= 49)
        year += 2000;
    else if (year >= 50 && year <= 99)
        year += 1900;
    const int64_t m0 = month - 1;
    const int64_t carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    year += carry;
    month = m0 - carry * 12 + 1;

    // Days from the civil calendar, counted in years that start on 1 March.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * ((month + 9) % 12) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr int64_t k1904 = 719468 - 24107; // 1 January 1970, less the 24107 days from 1904
    return double(era * 146097 + doe - k1904 + (day - 1));
}

void EmptyInfos(FunctionInfos& infos) {
    infos.name[0] = infos.arguments[0] = infos.description[0] = 0;
}

// The item of list 263 that name denotes among first..last, or 0.
int16_t FindFunction(const unsigned char* name, int16_t first, int16_t last) {
    for (int16_t i = first; i <= last; ++i)
        if (CPFunctionCompare(name, kFormuleFunctionStrings, i)) return i;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Providers

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, int16_t count)
    : mNext(next), mCount(count), mListId(0), mFirst(1), mLast(count) {}

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, int16_t listId, int16_t first,
                                         int16_t last)
    : mNext(next), mCount(int16_t(last - first + 1)), mListId(listId), mFirst(first), mLast(last) {}

CPFunctionsProvider::~CPFunctionsProvider() = default;

int16_t CPFunctionsProvider::GetNbOfFunctions() {
    return int16_t(mCount + (mNext ? mNext->GetNbOfFunctions() : 0));
}

void CPFunctionsProvider::GetFunctionsInfos(int16_t index, FunctionInfos& infos) {
    if (index <= mCount) {
        if (mListId == 0) {
            EmptyInfos(infos);
            return;
        }
        CPString item(mListId, int16_t(mFirst - 1 + index));
        CPStrToFunctionInfo(item, infos);
    } else if (mNext) {
        mNext->GetFunctionsInfos(int16_t(index - mCount), infos);
    } else {
        EmptyInfos(infos);
    }
}

bool CPFunctionsProvider::EvaluateFunction(const unsigned char* name, const ParamStack& params,
                                           double& result, bool& ok) {
    return mNext ? mNext->EvaluateFunction(name, params, result, ok) : false;
}

CPStandardFunctions::CPStandardFunctions(CPFunctionsProvider* next)
    : CPFunctionsProvider(next, kFormuleFunctionStrings, 1, 9) {}

bool CPStandardFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params,
                                           double& result, bool& ok) {
    const int16_t which = FindFunction(name, mFirst, mLast);
    if (which == 0) return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);

    const int n = params.count;
    const double* x = params.params;
    ok = true;
    switch (which - mFirst) {
    case 0: // absolute value
        if ((ok = n == 1)) result = std::fabs(x[0]);
        break;
    case 1: // smallest
    case 2: // largest
        if ((ok = n >= 1)) {
            result = x[0];
            for (int i = 1; i < n; ++i)
                if (which - mFirst == 1 ? x[i] < result : x[i] > result) result = x[i];
        }
        break;
    case 3: // integer part toward zero
        if ((ok = n == 1)) result = std::trunc(x[0]);
        break;
    case 4: // arguments ignored
        result = CPGetCurrentYear();
        break;
    case 5:
        result = CPGetCurrentMonth();
        break;
    case 6:
        result = CPGetCurrentDayOfMonth();
        break;
    case 7: // the VAT contained in an amount including VAT
        if ((ok = n == 2)) result = x[0] * x[1] / (x[1] + 100);
        break;
    case 8: // the amount without VAT
        if ((ok = n == 2)) result = x[0] * 100 / (x[1] + 100);
        break;
    }
    return true;
}

CPStdDateFxDateFunctions::CPStdDateFxDateFunctions(CPFunctionsProvider* next)
    : CPFunctionsProvider(next, kFormuleFunctionStrings, 10, 17) {}

bool CPStdDateFxDateFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params,
                                                double& result, bool& ok) {
    const int16_t which = FindFunction(name, mFirst, mLast);
    if (which == 0) return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);

    const int n = params.count;
    const double* x = params.params;
    const int64_t month = CPGetCurrentMonth(), year = CPGetCurrentYear();
    auto arg = [&](int i, int64_t otherwise) { return n > i ? Whole(x[i]) : otherwise; };
    ok = false;
    switch (which - mFirst) {
    case 0: // day of the month, of today or of a day
        if ((ok = n <= 1)) result = n == 0 ? CPGetCurrentDayOfMonth() : CPGetDayOfMonth(DayToDate(x[0]));
        break;
    case 1: // month
        if ((ok = n <= 1)) result = n == 0 ? CPGetCurrentMonth() : CPGetMonth(DayToDate(x[0]));
        break;
    case 2: // year
        if ((ok = n <= 1)) result = n == 0 ? CPGetCurrentYear() : CPGetYear(DayToDate(x[0]));
        break;
    case 3: // today, or day d of a month
        if ((ok = n <= 3))
            result = n == 0 ? DateToDay(CPGetDate()) : DayNumber(arg(0, 1), arg(1, month), arg(2, year));
        break;
    case 4: // first day of a month
        if ((ok = n <= 2)) result = DayNumber(1, arg(0, month), arg(1, year));
        break;
    case 5: // last day of a month: the first of the next one minus one
        if ((ok = n <= 2)) result = DayNumber(1, arg(0, month) + 1, arg(1, year)) - 1;
        break;
    case 6: // 1 January
        if ((ok = n <= 1)) result = DayNumber(1, 1, arg(0, year));
        break;
    case 7: // 31 December
        if ((ok = n <= 1)) result = DayNumber(31, 12, arg(0, year));
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Evaluation

bool CPEvaluateFormule(const unsigned char* text, CPFunctionsProvider* provider, double& result,
                       int16_t& error, int16_t& errorPosition, int16_t& errorLength) {
    Evaluator evaluator(text, provider);
    double value = 0;
    bool ok = evaluator.Level(1, text[0] + 1, 0, value);
    // An infinite or undefined amount would poison every total it reaches.
    if (ok && !std::isfinite(value)) {
        evaluator.error = kFormuleNotFinite;
        evaluator.position = 1;
        evaluator.length = text[0];
        ok = false;
    }
    if (!ok) {
        error = evaluator.error;
        errorPosition = evaluator.position;
        errorLength = evaluator.length;
        return false;
    }
    error = errorPosition = errorLength = 0;
    result = value;
    return true;
}

uint32_t CPEvaluateSelectionDate(const unsigned char* text) {
    // The date reader takes a letter for a missing field, so it would read any formula
    // as today: a text with a letter is always a formula of the date functions.
    bool hasLetter = false;
    for (int i = 1; i <= text[0]; ++i)
        if (IsLetter(text[i])) hasLetter = true;
    uint32_t date = 0;
    if (!hasLetter && MacStringToDate(text, date, false)) return date;

    CPStdDateFxDateFunctions functions;
    double day = 0;
    int16_t error = 0, position = 0, length = 0;
    if (CPEvaluateFormule(text, &functions, day, error, position, length)) return DayToDate(day);
    return CPGetDate();
}

// ---------------------------------------------------------------------------
// Descriptions

void CPStrToFunctionInfo(const unsigned char* text, FunctionInfos& infos) {
    unsigned char* fields[3] = {infos.name, infos.arguments, infos.description};
    const unsigned char* rest = text + 1;
    size_t left = text[0];
    for (unsigned char* field : fields) {
        const void* bar = std::memchr(rest, '|', left);
        if (!bar) {
            SetPascal(field, rest, left, kInfoLength); // and so for the fields after it
            continue;
        }
        const size_t part = size_t(static_cast<const unsigned char*>(bar) - rest);
        SetPascal(field, rest, part, kInfoLength);
        rest += part + 1;
        left -= part + 1;
    }
}

bool CPFunctionCompare(const unsigned char* name, int16_t listId, int16_t index) {
    const CPString item(listId, index);
    const short bar = CPStrPos(item, static_cast<unsigned char>('|'));
    if (bar <= 0) return CPEqualString(name, item, true);
    Str255 part;
    SetPascal(part, static_cast<const unsigned char*>(item) + 1, size_t(bar - 1), 255);
    return CPEqualString(name, part, false);
}
