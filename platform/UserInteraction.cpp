#include "platform/UserInteraction.h"

#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"

#include <algorithm>
#include <cstdio>

namespace {
PlatformHeadlessInteraction sHeadless;
PlatformUserInteraction* sCurrent = nullptr;

void Print(const char* what, const PlatformMessage& m) {
    std::fprintf(stderr, "[%s %d/%d] %s\n", what, m.listId, m.index, PlatformMacRomanToUTF8(m.text).c_str());
}
}  // namespace

void PlatformHeadlessInteraction::Alert(const PlatformMessage& m) {
    Print("alerte", m);
}
void PlatformHeadlessInteraction::Warning(const PlatformMessage& m) {
    Print("avertissement", m);
}
bool PlatformHeadlessInteraction::YesNo(const PlatformMessage&) {
    return false;
}
bool PlatformHeadlessInteraction::AskText(const PlatformMessage&, std::string&) {
    return false;
}
bool PlatformHeadlessInteraction::AskPassword(const PlatformMessage&, std::string&) {
    return false;
}
bool PlatformHeadlessInteraction::ChooseFile(const PlatformMessage&, const FSSpec*, const std::vector<uint32_t>&,
                                             FSSpec&) {
    return false;
}
bool PlatformHeadlessInteraction::SaveFile(const PlatformMessage&, const std::string&, const FSSpec*, FSSpec&,
                                           bool&) {
    return false;
}

bool PlatformUserInteraction::AskNumber(const PlatformMessage&, int32_t&, int32_t, int32_t) {
    return false;
}

std::optional<int32_t> PlatformParseNumber(std::string_view text, int32_t min, int32_t max) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (negative) value = -value;
    if (value < min || value > max) return std::nullopt;
    return int32_t(value);
}

// An interaction that knows no file dialogs cancels them.
bool PlatformUserInteraction::ChooseFile(const PlatformMessage&, const FSSpec*, const std::vector<uint32_t>&,
                                         FSSpec&) {
    return false;
}
bool PlatformUserInteraction::SaveFile(const PlatformMessage&, const std::string&, const FSSpec*, FSSpec&, bool&) {
    return false;
}

bool PlatformFileRequest::Shows(const FSSpec& item) const {
    PlatformItemInfo info;
    const bool known = PlatformGetItemInfo(item, &info) == kNoErr;
    if (known && info.isFolder) return true;
    if (hideOpenFiles && known && PlatformForkLockHeld(PlatformSpecPath(item))) return false;
    // A file without a type (most files made outside the program, which have no
    // sidecar) cannot be told apart by type: it is listed.
    if (!allTypes) {
        PlatformFInfo finder;
        if (PlatformGetFInfo(item, &finder) != kNoErr) return false;
        if (finder.fdType != 0 && std::find(types.begin(), types.end(), finder.fdType) == types.end()) return false;
    }
    return !(excluded && PlatformEqualSpecs(*excluded, item));
}

// A dialog lists only what its request shows, so an answer it would not list is no
// answer: the dialog counts as cancelled.
bool PlatformUserInteraction::OpenFileDialog(const PlatformFileRequest& request, FSSpec& chosen) {
    FSSpec answer;
    if (!ChooseFile(request.title, request.startLocation, request.types, answer)) return false;
    if (!request.Shows(answer)) return false;
    chosen = std::move(answer);
    return true;
}
bool PlatformUserInteraction::ChooseFolderDialog(const PlatformFileRequest&, FSSpec&) {
    return false;
}
bool PlatformUserInteraction::SaveFileDialog(const PlatformFileRequest& request, FSSpec& chosen, bool& replacing) {
    return SaveFile(request.title, request.defaultName, request.startLocation, chosen, replacing);
}
bool PlatformUserInteraction::PageSetupDialog(PlatformPageSetupChoice&) {
    return false;
}
bool PlatformUserInteraction::PrintDialog(int, const std::vector<std::string>&, PlatformPrintChoice&) {
    return false;
}
PlatformChoiceAnswer PlatformUserInteraction::ChooseRows(const PlatformChoiceRequest&, std::vector<int16_t>&) {
    return PlatformChoiceAnswer::InDialog;
}

void PlatformScriptedInteraction::Alert(const PlatformMessage& m) {
    requests.push_back({PlatformRequestKind::Alert, m});
}
void PlatformScriptedInteraction::Warning(const PlatformMessage& m) {
    requests.push_back({PlatformRequestKind::Warning, m});
}
bool PlatformScriptedInteraction::YesNo(const PlatformMessage& m) {
    requests.push_back({PlatformRequestKind::YesNo, m});
    if (yesNoAnswers.empty()) return false;
    bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

namespace {
bool Answer(std::deque<std::optional<std::string>>& queue, std::string& out) {
    if (queue.empty() || !queue.front()) {
        if (!queue.empty()) queue.pop_front();
        return false;
    }
    out = *queue.front();
    queue.pop_front();
    return true;
}
}  // namespace

bool PlatformScriptedInteraction::AskText(const PlatformMessage& m, std::string& text) {
    requests.push_back({PlatformRequestKind::AskText, m});
    return Answer(textAnswers, text);
}
bool PlatformScriptedInteraction::AskNumber(const PlatformMessage& m, int32_t& value, int32_t min, int32_t max) {
    requests.push_back({PlatformRequestKind::AskNumber, m});
    // OK does not end the prompt on a refused text: the next answer is typed.
    std::string text;
    while (Answer(numberAnswers, text))
        if (const std::optional<int32_t> n = PlatformParseNumber(text, min, max)) {
            value = *n;
            return true;
        }
    return false;
}
bool PlatformScriptedInteraction::AskPassword(const PlatformMessage& m, std::string& password) {
    requests.push_back({PlatformRequestKind::Password, m});
    return Answer(passwordAnswers, password);
}
void PlatformScriptedInteraction::ProgressBegin(const PlatformMessage& m) {
    requests.push_back({PlatformRequestKind::ProgressBegin, m});
}
void PlatformScriptedInteraction::ProgressValue(int percent) {
    requests.push_back({PlatformRequestKind::ProgressValue, {}, percent});
}
void PlatformScriptedInteraction::ProgressMessage(const PlatformMessage& m) {
    requests.push_back({PlatformRequestKind::ProgressMessage, m});
}
void PlatformScriptedInteraction::ProgressEnd() {
    requests.push_back({PlatformRequestKind::ProgressEnd, {}});
}
namespace {
std::string StartFolder(const FSSpec* start) {
    return start ? start->folder : std::string();
}

template <typename T>
bool Take(std::deque<std::optional<T>>& queue, T& out) {
    if (queue.empty()) return false;
    std::optional<T> answer = std::move(queue.front());
    queue.pop_front();
    if (!answer) return false;
    out = std::move(*answer);
    return true;
}

constexpr const char* kCancelled = "annulé";

// The last request's answer: what was chosen, or cancelled.
bool Answered(std::vector<PlatformScriptedInteraction::Request>& requests, bool ok, const std::string& answer) {
    requests.back().answer = ok ? answer : kCancelled;
    return ok;
}

std::string PrintAnswer(const PlatformPrintChoice& c) {
    std::string out = c.pdfPath.empty() ? "imprimante " + c.printer : "pdf " + c.pdfPath;
    out += " pages=";
    out += c.lastPage == 0xFFFFFFFF ? std::string("toutes")
                                                 : std::to_string(c.firstPage) + "-" + std::to_string(c.lastPage);
    return out + " copies=" + std::to_string(c.copies);
}
}  // namespace

bool PlatformScriptedInteraction::ChooseFolderDialog(const PlatformFileRequest& request, FSSpec& chosen) {
    requests.push_back({PlatformRequestKind::ChooseFolder, request.title});
    lastFileTypes.clear();
    lastStartFolder = StartFolder(request.startLocation);
    FSSpec answer;
    if (!Take(chooseFolderAnswers, answer)) return Answered(requests, false, {});
    PlatformItemInfo info;
    if (PlatformGetItemInfo(answer, &info) != kNoErr || !info.isFolder) return Answered(requests, false, {});
    chosen = std::move(answer);
    return Answered(requests, true, PlatformSpecPath(chosen));
}
bool PlatformScriptedInteraction::PageSetupDialog(PlatformPageSetupChoice& choice) {
    requests.push_back({PlatformRequestKind::PageSetup, {}});
    const bool ok = Take(pageSetupAnswers, choice);
    const bool landscape = choice.orientation == 2 || choice.orientation == 4;
    return Answered(requests, ok,
                    choice.paper + (landscape ? " paysage " : " portrait ") + std::to_string(choice.scale) + "%");
}
bool PlatformScriptedInteraction::PrintDialog(int totalPages, const std::vector<std::string>&,
                                              PlatformPrintChoice& choice) {
    requests.push_back({PlatformRequestKind::Print, {}, totalPages});
    const bool ok = Take(printAnswers, choice);
    return Answered(requests, ok, PrintAnswer(choice));
}

bool PlatformScriptedInteraction::ChooseFile(const PlatformMessage& m, const FSSpec* start,
                                             const std::vector<uint32_t>& types, FSSpec& chosen) {
    requests.push_back({PlatformRequestKind::ChooseFile, m});
    lastFileTypes = types;
    lastStartFolder = StartFolder(start);
    FSSpec answer;
    if (!Take(chooseFileAnswers, answer)) return Answered(requests, false, {});
    chosen = std::move(answer);
    return Answered(requests, true, PlatformSpecPath(chosen));
}
bool PlatformScriptedInteraction::SaveFile(const PlatformMessage& m, const std::string&, const FSSpec* start,
                                           FSSpec& chosen, bool& replacing) {
    requests.push_back({PlatformRequestKind::SaveFile, m});
    lastFileTypes.clear();
    lastStartFolder = StartFolder(start);
    FSSpec answer;
    if (!Take(saveFileAnswers, answer)) return Answered(requests, false, {});
    chosen = std::move(answer);
    PlatformItemInfo info;
    replacing = PlatformGetItemInfo(chosen, &info) == kNoErr;
    return Answered(requests, true, PlatformSpecPath(chosen) + (replacing ? " (remplacé)" : ""));
}
PlatformChoiceAnswer PlatformScriptedInteraction::ChooseRows(const PlatformChoiceRequest& request,
                                                             std::vector<int16_t>& rows) {
    requests.push_back({PlatformRequestKind::ChooseRows, request.prompt});
    choiceRequests.push_back(request);
    if (chooseAnswers.empty())
        return PlatformGetBackend() ? PlatformChoiceAnswer::InDialog : PlatformChoiceAnswer::Cancelled;
    std::optional<std::vector<int16_t>> answer = std::move(chooseAnswers.front());
    chooseAnswers.pop_front();
    if (!answer || (!request.multiple && answer->size() != 1)) return PlatformChoiceAnswer::Cancelled;
    for (int16_t row : *answer)
        if (row < 0 || size_t(row) >= request.rows.size()) return PlatformChoiceAnswer::Cancelled;
    rows = std::move(*answer);
    return PlatformChoiceAnswer::Chosen;
}
std::vector<PlatformScriptedInteraction::Request> PlatformScriptedInteraction::Of(PlatformRequestKind kind) const {
    std::vector<Request> out;
    for (const auto& r : requests)
        if (r.kind == kind) out.push_back(r);
    return out;
}

const char* PlatformRequestKindName(PlatformRequestKind kind) {
    switch (kind) {
    case PlatformRequestKind::Alert: return "alert";
    case PlatformRequestKind::Warning: return "warning";
    case PlatformRequestKind::YesNo: return "yesno";
    case PlatformRequestKind::AskText: return "text";
    case PlatformRequestKind::Password: return "password";
    case PlatformRequestKind::ProgressBegin: return "progress-begin";
    case PlatformRequestKind::ProgressValue: return "progress-value";
    case PlatformRequestKind::ProgressMessage: return "progress-message";
    case PlatformRequestKind::ProgressEnd: return "progress-end";
    case PlatformRequestKind::ChooseFile: return "open";
    case PlatformRequestKind::SaveFile: return "save";
    case PlatformRequestKind::AskNumber: return "number";
    case PlatformRequestKind::ChooseFolder: return "folder";
    case PlatformRequestKind::PageSetup: return "pagesetup";
    case PlatformRequestKind::Print: return "print";
    case PlatformRequestKind::ChooseRows: return "choose";
    }
    return "?";
}

PlatformUserInteraction& PlatformUI() {
    return sCurrent ? *sCurrent : sHeadless;
}
void PlatformSetUI(PlatformUserInteraction* ui) {
    sCurrent = ui;
}

PlatformScopedUI::PlatformScopedUI(PlatformUserInteraction& ui) : mPrevious(sCurrent) {
    sCurrent = &ui;
}
PlatformScopedUI::~PlatformScopedUI() {
    sCurrent = mPrevious;
}
