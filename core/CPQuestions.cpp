#include "core/CPQuestions.h"

#include "core/CPCoreHooks.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/System.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>

PlatformPoint gResourceSetDialogPos;

namespace {

std::string Text(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// Nobody to ask: the question gets the answer that changes nothing, and the log says
// what went unasked.
bool Unasked(const char* what, const std::string& macRoman) {
    PlatformLog(std::string("nobody to ask, ") + what + " left unanswered: " + PlatformMacRomanToUTF8(macRoman));
    return false;
}

// Progress nobody sees: the bar's value is kept as the window would keep it.
class UnseenProgress : public CPProgress {
public:
    explicit UnseenProgress(short value) { SetValue(value); }
    bool ShowIfTime() override { return false; }
    void NextCursor() override {}
    void SetMessage(const unsigned char*) override {}
    void SetMessage(short, short) override {}
    void SetLimits(short low, short high) override {
        mLow = std::max<short>(low, 0);
        mHigh = std::min<short>(high, 100);
    }
    void SetValue(short percent) override {
        mValue = short(std::clamp(mLow + int(percent) * (mHigh - mLow) / 100, 0, 100));
    }
    short GetValue() override { return mValue; }

private:
    short mLow = 0;
    short mHigh = 100;
    short mValue = 0;
};

CPQuestions gNobody;

} // namespace

void CPQuestions::Alert(const PlatformMessage& m) {
    Unasked("alert", m.text);
}

void CPQuestions::Warning(const PlatformMessage& m) {
    Unasked("warning", m.text);
}

void CPQuestions::Message(const PlatformMessage& m) {
    Unasked("message", m.text);
}

bool CPQuestions::YesNo(const PlatformMessage& m) {
    return Unasked("yes/no question", m.text);
}

bool CPQuestions::Confirm(const PlatformMessage& m) {
    return Unasked("confirmation", m.text);
}

bool CPQuestions::AskText(const PlatformMessage& m, std::string&) {
    return Unasked("text prompt", m.text);
}

bool CPQuestions::AskPassword(const PlatformMessage& m, std::string&) {
    return Unasked("password prompt", m.text);
}

bool CPQuestions::AskNumber(const PlatformMessage& m, int32_t&, int32_t, int32_t) {
    return Unasked("number prompt", m.text);
}

bool CPQuestions::OpenFile(const PlatformFileRequest& r, FSSpec&) {
    return Unasked("file request", r.title.text);
}

bool CPQuestions::ChooseFolder(const PlatformFileRequest& r, FSSpec&) {
    return Unasked("folder request", r.title.text);
}

bool CPQuestions::SaveFile(const PlatformFileRequest& r, FSSpec&, bool&) {
    return Unasked("save request", r.title.text);
}

bool CPQuestions::ChooseRow(const unsigned char* prompt, const std::vector<std::string>&, short&, PlatformPoint*) {
    return Unasked("choice list", Text(prompt));
}

bool CPQuestions::ChooseRecord(const unsigned char* title, CPResourceSet&, short&, bool, bool, PlatformPoint&) {
    return Unasked("record chooser", Text(title));
}

bool CPQuestions::ChooseRecords(const unsigned char* title, CPResourceSet&, std::vector<short>&, bool,
                                PlatformPoint&) {
    return Unasked("record chooser", Text(title));
}

void CPQuestions::ShowRecords(const unsigned char* title, CPResourceSet&, PlatformPoint&) {
    Unasked("record list", Text(title));
}

std::unique_ptr<CPProgress> CPQuestions::BeginProgress(const unsigned char*, short value, short) {
    return std::make_unique<UnseenProgress>(value);
}

CPProgressDial::CPProgressDial(short listId, short index, short value, short delay)
    : CPProgressDial(CPString(listId, index), value, delay) {}

CPProgressDial::CPProgressDial(const unsigned char* message, short value, short delay)
    : mShown(CPAsk().BeginProgress(message, value, delay)) {
    if (!mShown) mShown = std::make_unique<UnseenProgress>(value);
}

CPQuestions& CPAsk() {
    return gCoreHooks.questions ? *gCoreHooks.questions : gNobody;
}

CPScopedQuestions::CPScopedQuestions(CPQuestions* questions) : mPrevious(gCoreHooks.questions) {
    gCoreHooks.questions = questions;
}

CPScopedQuestions::~CPScopedQuestions() {
    gCoreHooks.questions = mPrevious;
}

// ---- alerts and questions

namespace {

PlatformMessage ListMessage(short listId, short index) {
    return CPListMessage(listId, index);
}

} // namespace

PlatformMessage CPTextMessage(short listId, short index, const unsigned char* text) {
    PlatformMessage m;
    m.listId = listId;
    m.index = index;
    m.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return m;
}

PlatformMessage CPListMessage(short listId, short index, const unsigned char* p1) {
    const CPString text(listId, index);
    PlatformMessage message = CPTextMessage(listId, index, text);
    if (!p1) return message;
    const std::string value(reinterpret_cast<const char*>(p1 + 1), p1[0]);
    for (size_t at = message.text.find("^1"); at != std::string::npos; at = message.text.find("^1", at + value.size()))
        message.text.replace(at, 2, value);
    return message;
}

void CPAlertDialog(short listId, short index) {
    CPAsk().Alert(ListMessage(listId, index));
}

void CPAlertDialog(const unsigned char* text) {
    CPAsk().Warning(CPTextMessage(0, 0, text));
}

void CPErrorDialog(short code, const unsigned char* text) {
    CPString message{short(kCPErrorDialogStrings), short(kCPErrorPrefixIndex)};
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", code);
    CPStrConcat(message, CPString(digits));
    CPStrConcat(message, CPString(short(kCPErrorDialogStrings), short(kCPErrorMiddleIndex)));
    CPStrConcat(message, text);
    unsigned char* m = message;
    if (m[0] >= 2 && m[m[0] - 1] == ' ') m[m[0] - 1] = 0xCA;
    PlatformMessage pm = CPTextMessage(kCPErrorDialogStrings, kCPErrorPrefixIndex, message);
    CPAsk().Alert(pm);
}

void CPErrorDialog(short code, short listId, short index) {
    CPErrorDialog(code, CPString(listId, index));
}

void CPRunReportingFailure(short listId, short index, const std::function<void()>& work) {
    try {
        work();
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), listId, index);
        throw CPException(short(0));
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, listId, index);
        throw CPException(short(0));
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any other failure of the work is told by the caller's text.
        CPAlertDialog(listId, index);
        throw CPException(short(0));
    }
}

namespace {

// Copies an answer into a length-prefixed string of at most 255 characters.
void CopyAnswer(const std::string& answer, unsigned char* out) {
    const size_t n = std::min<size_t>(answer.size(), 255);
    out[0] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) out[i + 1] = uint8_t(answer[i]);
}

bool AskText(const PlatformMessage& prompt, unsigned char* text) {
    std::string answer(reinterpret_cast<const char*>(text + 1), text[0]);
    if (!CPAsk().AskText(prompt, answer)) return false;
    CopyAnswer(answer, text);
    return true;
}

bool AskPassword(const PlatformMessage& prompt, unsigned char* password) {
    std::string answer;
    const bool ok = CPAsk().AskPassword(prompt, answer);
    if (ok) CopyAnswer(answer, password);
    std::fill(answer.begin(), answer.end(), '\0');
    return ok;
}

} // namespace

bool CPAskDialog(short listId, short index, unsigned char* text) {
    return CPAskDialog(listId, index, nullptr, text);
}

bool CPAskDialog(short listId, short index, const unsigned char* value, unsigned char* text) {
    CPString prompt(listId, index);
    if (value) CPStrInsertVar(prompt, 1, value);
    return AskText(CPTextMessage(listId, index, prompt), text);
}

bool CPAskDialog(const unsigned char* prompt, unsigned char* text) {
    return AskText(CPTextMessage(0, 0, prompt), text);
}

bool CPAskPasswordDialog(const unsigned char* prompt, unsigned char* password) {
    return AskPassword(CPTextMessage(0, 0, prompt), password);
}

bool CPAskPasswordDialog(short listId, short index, unsigned char* password) {
    return AskPassword(ListMessage(listId, index), password);
}

bool CPAskLongDialog(const unsigned char* prompt, int32_t& value) {
    return CPAskMinMaxLongDialog(prompt, value, INT32_MIN, INT32_MAX);
}

bool CPAskLongDialog(short listId, short index, int32_t& value) {
    return CPAskMinMaxLongDialog(listId, index, value, INT32_MIN, INT32_MAX);
}

bool CPAskMinMaxLongDialog(const unsigned char* prompt, int32_t& value, int32_t min, int32_t max) {
    return CPAsk().AskNumber(CPTextMessage(0, 0, prompt), value, min, max);
}

bool CPAskMinMaxLongDialog(short listId, short index, int32_t& value, int32_t min, int32_t max) {
    return CPAsk().AskNumber(ListMessage(listId, index), value, min, max);
}

bool CPYesOrNotDialog(short listId, short index) {
    return CPAsk().YesNo(ListMessage(listId, index));
}

bool CPYesOrNotDialog(const unsigned char* text) {
    return CPAsk().YesNo(CPTextMessage(0, 0, text));
}

void CPMessageDialog(short listId, short index) {
    CPAsk().Message(ListMessage(listId, index));
}

void CPMessageDialog(const unsigned char* text) {
    CPAsk().Message(CPTextMessage(0, 0, text));
}

bool CPConfirmDialog(short listId, short index) {
    return CPAsk().Confirm(ListMessage(listId, index));
}

bool CPConfirmDialog(const unsigned char* text) {
    return CPAsk().Confirm(CPTextMessage(0, 0, text));
}

// ---- file requests

std::string CPFileDialogTitle(const unsigned char* title) {
    std::string text =
        title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
    if (!text.empty() && text.back() == ':') text.pop_back();
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

namespace {

PlatformFileRequest Request(const unsigned char* title, const FSSpec* startLocation) {
    PlatformFileRequest request;
    request.title.text = CPFileDialogTitle(title);
    request.startLocation = startLocation;
    return request;
}

bool AskForFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen) {
    PlatformFileRequest request = Request(title, startLocation);
    // A count of -1 lists every type; any other lists only the types given (none for 0).
    if (typeCount >= 0) {
        if (typeCount > 0 && !types) return false;
        request.allTypes = false;
        if (typeCount > 0) request.types.assign(types, types + typeCount);
    }
    request.hideOpenFiles = hideOpenFiles;
    request.excluded = excluded;
    FSSpec answer;
    if (!CPAsk().OpenFile(request, answer)) return false;
    if (chosen) *chosen = std::move(answer);
    return true;
}

} // namespace

bool CPStandardOpenFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                        short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen, void*) {
    return AskForFile(title, startLocation, types, typeCount, hideOpenFiles, excluded, chosen);
}

bool CPStandardChooseFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                          short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                          void*) {
    return AskForFile(title, startLocation, types, typeCount, hideOpenFiles, excluded, chosen);
}

bool CPStandardChooseFolder(const unsigned char* title, FSSpec* folder, void*) {
    FSSpec answer;
    if (!CPAsk().ChooseFolder(Request(title, nullptr), answer)) return false;
    if (folder) *folder = std::move(answer);
    return true;
}

bool CPStandardSaveFile(const unsigned char* title, const unsigned char* defaultName,
                        const FSSpec* startLocation, uint32_t, FSSpec* chosen, bool* replacing, void*) {
    PlatformFileRequest request = Request(title, startLocation);
    if (defaultName)
        request.defaultName.assign(reinterpret_cast<const char*>(defaultName + 1), defaultName[0]);
    FSSpec answer;
    bool replaces = false;
    if (!CPAsk().SaveFile(request, answer, replaces)) return false;
    if (chosen) *chosen = std::move(answer);
    if (replacing) *replacing = replaces;
    return true;
}

// ---- choice lists

CPRowChooser::CPRowChooser(const unsigned char* prompt) {
    if (prompt) mPrompt.assign(reinterpret_cast<const char*>(prompt), size_t(prompt[0]) + 1);
    else mPrompt.assign(1, '\0');
}

void CPRowChooser::AddStringRow(const unsigned char* text) {
    mRows.emplace_back(text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string());
}

bool CPRowChooser::ChooseOneItem(short* row, PlatformPoint* where) {
    if (!row) return false;
    short chosen = *row;
    if (!CPAsk().ChooseRow(reinterpret_cast<const unsigned char*>(mPrompt.data()), mRows, chosen, where))
        return false;
    *row = chosen;
    return true;
}

bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                      PlatformPoint& position) {
    return set && CPAsk().ChooseRecord(title, *set, id, withNone, false, position);
}

bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool withNone,
                             PlatformPoint& position) {
    return set && CPAsk().ChooseRecord(title, *set, id, withNone, true, position);
}

bool CPChooseResources(const unsigned char* title, CPResourceSet* set, std::vector<short>& ids, bool withNone,
                       PlatformPoint& position) {
    return set && CPAsk().ChooseRecords(title, *set, ids, withNone, position);
}

void CPDisplayResources(const unsigned char* title, CPResourceSet* set, PlatformPoint& position) {
    if (set) CPAsk().ShowRecords(title, *set, position);
}
