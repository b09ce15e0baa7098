#include "core/CPVariables.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The name part of a list item: the characters before the first '|'.
void ItemName(const unsigned char* item, unsigned char* name, short max) {
    const short bar = CPStrPos(item, '|');
    CPStrCopy(item, 1, name, short(std::min<int>(bar > 0 ? bar - 1 : item[0], max)));
}

} // namespace

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, int16_t count)
    : mNext(next), mCount(count), mListId(0), mFirst(1), mLast(count) {}

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, int16_t listId, int16_t first, int16_t last)
    : mNext(next), mCount(int16_t(last - first + 1)), mListId(listId), mFirst(first), mLast(last) {}

CPVariablesProvider::~CPVariablesProvider() = default;

int16_t CPVariablesProvider::GetNbOfVariables() {
    return int16_t(mCount + (mNext ? mNext->GetNbOfVariables() : 0));
}

void CPVariablesProvider::GetVariablesInfos(int16_t n, VariablesInfos& infos) {
    infos = VariablesInfos{};
    if (n >= 1 && n <= mCount) {
        if (mListId == 0) return;
        CPString item(mListId, int16_t(mFirst - 1 + n));
        ItemName(item, infos.name, 31);
        const short bar = CPStrPos(item, '|');
        if (bar > 0) CPStrCopy(item, short(bar + 1), infos.comments, 32);
        infos.variable = true;
    } else if (n > mCount && mNext) {
        mNext->GetVariablesInfos(int16_t(n - mCount), infos);
    }
}

bool CPVariablesProvider::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    return mNext ? mNext->EvaluateVariable(name, value) : false;
}

bool CPVariablesProvider::EvaluateVariable(const unsigned char* name, bool ask, unsigned char* value) {
    if (EvaluateVariable(name, value)) return true;
    if (!ask) return false;
    // Only a chain that ends in the standard variables has the question form.
    CPVariablesProvider* root = this;
    while (root->mNext)
        root = root->mNext;
    return dynamic_cast<CPStandardVariables*>(root) && CPStandardVariables::AskVariable(name, value);
}

int16_t CPVariablesProvider::FindVariable(const unsigned char* name) const {
    if (mListId == 0) return 0;
    for (int16_t index = mFirst; index <= mLast; ++index) {
        CPString item(mListId, index);
        unsigned char own[256];
        ItemName(item, own, 255);
        if (own[0] != 0 && CPVarCompare(own, name)) return index;
    }
    return 0;
}

bool CPStandardVariables::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    switch (FindVariable(name)) {
    case kToday:
        CPDateToStr(CPGetDate(), value);
        return true;
    case kMonth:
        CPGetMonthName(CPGetCurrentMonth(), value);
        return true;
    case kYear: {
        const std::string year = std::to_string(CPGetCurrentYear());
        value[0] = (unsigned char)year.size();
        std::memcpy(value + 1, year.data(), year.size());
        return true;
    }
    default:
        return CPVariablesProvider::EvaluateVariable(name, value);
    }
}

bool CPStandardVariables::AskVariable(const unsigned char* name, unsigned char* value) {
    if (name[0] < 2 || name[1] != kQuestionMark) return false;
    PlatformMessage prompt;
    prompt.text.assign(reinterpret_cast<const char*>(name + 2), name[0] - 1u);
    std::string answer;
    if (!PlatformUI().AskText(prompt, answer)) answer.assign(1, char(kQuestionMark));
    value[0] = (unsigned char)std::min<size_t>(answer.size(), 255);
    std::memcpy(value + 1, answer.data(), value[0]);
    return true;
}

bool CPVarCompare(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void CPEvaluateString(unsigned char* text, bool keepUnknown, CPVariablesProvider* provider, unsigned char open,
                      unsigned char close, bool ask) {
    const std::string in(reinterpret_cast<const char*>(text + 1), text[0]);
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        const size_t start = in.find(char(open), at);
        if (start == std::string::npos) {
            out.append(in, at, std::string::npos);
            break;
        }
        out.append(in, at, start - at);
        const size_t end = in.find(char(close), start + 1);
        if (end == std::string::npos) {
            if (keepUnknown) out.append(in, start, std::string::npos);
            break;
        }
        unsigned char name[256];
        name[0] = (unsigned char)(end - start - 1);
        std::memcpy(name + 1, in.data() + start + 1, name[0]);
        unsigned char value[256] = {};
        if (provider && provider->EvaluateVariable(name, ask, value))
            out.append(reinterpret_cast<const char*>(value + 1), value[0]);
        else if (keepUnknown)
            out.append(in, start, end - start + 1);
        at = end + 1;
    }
    text[0] = (unsigned char)std::min<size_t>(out.size(), 255);
    std::memcpy(text + 1, out.data(), text[0]);
}

Handle CPEvaluateHandle(Handle text, bool ask, CPVariablesProvider* provider, unsigned char open,
                        unsigned char close) {
    const size_t size = PlatformGetHandleSize(text);
    const unsigned char* in = text ? reinterpret_cast<const unsigned char*>(*text) : nullptr;
    std::string out;
    out.reserve(size);
    bool inside = false;
    size_t start = 0; // of the open placeholder, for one left open at the end
    unsigned char name[256] = {};
    for (size_t at = 0; at < size; ++at) {
        const unsigned char c = in[at];
        if (!inside) {
            if (c == open) {
                inside = true;
                start = at;
                name[0] = 0;
            } else {
                out += char(c);
            }
            continue;
        }
        if (c != close) {
            if (name[0] < 255) name[++name[0]] = c;
            continue;
        }
        inside = false;
        unsigned char value[256] = {};
        if (provider && provider->EvaluateVariable(name, ask, value)) {
            out.append(reinterpret_cast<const char*>(value + 1), value[0]);
        } else {
            out += char(open);
            out.append(reinterpret_cast<const char*>(name + 1), name[0]);
            out += char(close);
        }
    }
    if (inside) out.append(reinterpret_cast<const char*>(in + start), size - start);
    Handle result = PlatformNewHandle(out.size());
    if (result && !out.empty()) std::memcpy(*result, out.data(), out.size());
    return result;
}
