#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/NumberText.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformTheme.h"

#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>


#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Expressions nested in one another, over every script running on this thread.
thread_local int tExpressionNesting = 0;
constexpr int kMaxExpressionNesting = 200;

PlatformFakeWebSite* sSite = nullptr;
// Live engines, oldest first, for scripts to find by window.
std::vector<PlatformFakeWebEngine*> sEngines;

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string MimeForPath(const std::string& path) {
    const std::string p = Lower(path);
    if (EndsWith(p, ".html") || EndsWith(p, ".htm")) return "text/html";
    if (EndsWith(p, ".txt")) return "text/plain";
    if (EndsWith(p, ".csv")) return "text/csv";
    if (EndsWith(p, ".xml")) return "text/xml";
    if (EndsWith(p, ".png")) return "image/png";
    if (EndsWith(p, ".jpg") || EndsWith(p, ".jpeg")) return "image/jpeg";
    if (EndsWith(p, ".css")) return "text/css";
    if (EndsWith(p, ".js")) return "text/javascript";
    return "application/octet-stream";
}

// Removes "." and ".." segments of an absolute path.
std::string NormalizePath(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string segment = path.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (segment != "." && !(segment.empty() && slash != path.size())) {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += "/" + s;
    return out.empty() ? "/" : out;
}

bool HasScheme(const std::string& ref) {
    const size_t colon = ref.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(ref[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = ref[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// An address of the page made absolute against the page's own.
std::string Resolve(const std::string& base, const std::string& ref) {
    if (ref.empty()) return base;
    if (HasScheme(ref)) return ref;
    const size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return ref;
    if (ref.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + ref;
    const size_t pathStart = base.find('/', schemeEnd + 3);
    const std::string origin = base.substr(0, pathStart);
    std::string basePath = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    basePath = basePath.substr(0, basePath.find_first_of("?#"));
    if (ref[0] == '#' || ref[0] == '?') return origin + basePath + ref;
    std::string tail;
    std::string path = ref;
    if (const size_t q = path.find_first_of("?#"); q != std::string::npos) {
        tail = path.substr(q);
        path.resize(q);
    }
    if (path[0] != '/') path = basePath.substr(0, basePath.rfind('/') + 1) + path;
    return origin + NormalizePath(path) + tail;
}

std::string DecodeEntities(const std::string& s) {
    static constexpr struct {
        const char* name;
        const char* text;
    } kEntities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                     {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}, {"&eacute;", "\xC3\xA9"}, {"&egrave;", "\xC3\xA8"}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& e : kEntities) {
                const size_t n = std::char_traits<char>::length(e.name);
                if (s.compare(i, n, e.name) == 0) {
                    out += e.text;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += s[i++];
    }
    return out;
}

// Text without its tags, white space folded to single spaces.
std::string PlainText(const std::string& html) {
    std::string text;
    bool inTag = false, space = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                space = !text.empty();
            } else {
                if (space) text += ' ';
                space = false;
                text += c;
            }
        }
    }
    return DecodeEntities(text);
}

// The value of an attribute inside a start tag's text; nullopt when absent.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    const std::string lower = Lower(tag);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const size_t end = tag.find(tag[i], i + 1);
            return DecodeEntities(tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
        }
        size_t end = i;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return DecodeEntities(tag.substr(i, end - i));
    }
    return std::nullopt;
}

std::string ToString(const PlatformJSValue& v) {
    switch (v.kind) {
        case PlatformJSValue::Kind::Undefined: return "undefined";
        case PlatformJSValue::Kind::Null: return "null";
        default: return v.text;
    }
}

PlatformJSValue Boolean(bool b) { return {PlatformJSValue::Kind::Boolean, b ? "true" : "false"}; }

std::string NumberText(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return PlatformGeneralText(d, 15);
}

// The value of a number's text, as NumberText writes it ("inf" and "nan" included).
double NumberValue(const std::string& text) {
    double v = 0;
    if (PlatformReadDouble(text, v) > 0) return v;
    if (text == "inf" || text == "-inf") return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return std::nan("");
}

struct Token {
    enum Kind { Identifier, String, Number, Punctuation, End } kind;
    std::string text;
};

std::vector<Token> Tokenize(const std::string& script) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '/') {
            i = script.find('\n', i);
            if (i == std::string::npos) i = script.size();
        } else if (c == '"' || c == '\'') {
            std::string text;
            size_t j = i + 1;
            for (; j < script.size() && script[j] != c; ++j) {
                if (script[j] == '\\' && j + 1 < script.size()) {
                    ++j;
                    text += script[j] == 'n' ? '\n' : script[j] == 't' ? '\t' : script[j];
                } else {
                    text += script[j];
                }
            }
            if (j >= script.size()) throw std::runtime_error("unterminated string");
            tokens.push_back({Token::String, text});
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < script.size() && (std::isdigit(static_cast<unsigned char>(script[j])) || script[j] == '.')) ++j;
            tokens.push_back({Token::Number, script.substr(i, j - i)});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            size_t j = i;
            while (j < script.size() && (std::isalnum(static_cast<unsigned char>(script[j])) || script[j] == '_' ||
                                         script[j] == '$'))
                ++j;
            tokens.push_back({Token::Identifier, script.substr(i, j - i)});
            i = j;
        } else if (std::string("(){},;=+").find(c) != std::string::npos) {
            tokens.push_back({Token::Punctuation, std::string(1, c)});
            ++i;
        } else {
            throw std::runtime_error("unexpected character");
        }
    }
    tokens.push_back({Token::End, {}});
    return tokens;
}

}  // namespace

struct PlatformFakeWebEngine::ScriptFunction {
    std::vector<std::string> parameters;
    std::vector<Token> body;
};

// Just enough JavaScript for the pages the program shows and for tests: statements
// `var x = e`, `x = e`, `function f(a, b) { ... return e; }`, `return e` and bare
// expressions; expressions are literals, names, calls and '+'.
class PlatformFakeWebEngine::Interpreter {
public:
    Interpreter(PlatformFakeWebEngine& engine, std::vector<Token> tokens,
                std::map<std::string, PlatformJSValue>* locals = nullptr)
        : fEngine(engine), fTokens(std::move(tokens)), fLocals(locals) {}

    PlatformJSValue Run() {
        PlatformJSValue last;
        while (Peek().kind != Token::End && !fReturned) last = Statement();
        return fReturned ? fReturn : last;
    }
    // What a function body gave back (undefined without a return).
    PlatformJSValue Returned() const { return fReturned ? fReturn : PlatformJSValue{}; }

private:
    const Token& Peek(size_t ahead = 0) const { return fTokens[std::min(fPos + ahead, fTokens.size() - 1)]; }
    bool IsPunct(const char* p, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::Punctuation && Peek(ahead).text == p;
    }
    void Expect(const char* p) {
        if (!IsPunct(p)) throw std::runtime_error("syntax");
        ++fPos;
    }
    std::string Name() {
        if (Peek().kind != Token::Identifier) throw std::runtime_error("syntax");
        return fTokens[fPos++].text;
    }

    PlatformJSValue Statement() {
        PlatformJSValue value;
        if (IsPunct(";")) {
            ++fPos;
            return value;
        }
        if (Peek().kind == Token::Identifier && Peek().text == "function") {
            ++fPos;
            const std::string name = Name();
            auto f = std::make_shared<ScriptFunction>();
            Expect("(");
            while (!IsPunct(")")) {
                f->parameters.push_back(Name());
                if (IsPunct(",")) ++fPos;
            }
            Expect(")");
            Expect("{");
            int depth = 1;
            while (Peek().kind != Token::End) {
                if (IsPunct("{")) ++depth;
                if (IsPunct("}") && --depth == 0) break;
                f->body.push_back(fTokens[fPos++]);
            }
            Expect("}");
            f->body.push_back({Token::End, {}});
            fEngine.fFunctions[name] = std::move(f);
            return value;
        }
        if (Peek().kind == Token::Identifier && Peek().text == "return") {
            ++fPos;
            fReturn = IsPunct(";") || IsPunct("}") || Peek().kind == Token::End ? PlatformJSValue{} : Expression();
            fReturned = true;
            return fReturn;
        }
        bool declares = false;
        if (Peek().kind == Token::Identifier && Peek().text == "var") {
            ++fPos;
            declares = true;
        }
        if (Peek().kind == Token::Identifier && IsPunct("=", 1)) {
            const std::string name = Name();
            ++fPos;
            value = Expression();
            Assign(name, value, declares);
        } else if (declares) {
            Assign(Name(), {}, true);
        } else {
            value = Expression();
        }
        if (IsPunct(";")) ++fPos;
        return value;
    }

    void Assign(const std::string& name, const PlatformJSValue& value, bool declares) {
        if (fLocals && (declares || fLocals->count(name))) (*fLocals)[name] = value;
        else fEngine.fGlobals[name] = value;
    }

    PlatformJSValue Expression() {
        // Nested parentheses and calls recurse here: a page cannot take the stack.
        struct Nesting {
            Nesting() {
                if (++tExpressionNesting > kMaxExpressionNesting) {
                    --tExpressionNesting;
                    throw std::runtime_error("expression nested too deeply");
                }
            }
            ~Nesting() { --tExpressionNesting; }
        } nesting;
        PlatformJSValue left = Term();
        while (IsPunct("+")) {
            ++fPos;
            const PlatformJSValue right = Term();
            if (left.kind == PlatformJSValue::Kind::Number && right.kind == PlatformJSValue::Kind::Number)
                left = {PlatformJSValue::Kind::Number, NumberText(NumberValue(left.text) + NumberValue(right.text))};
            else left = PlatformJSValue::String(ToString(left) + ToString(right));
        }
        return left;
    }

    PlatformJSValue Term() {
        const Token token = Peek();
        ++fPos;
        switch (token.kind) {
            case Token::String: return PlatformJSValue::String(token.text);
            case Token::Number: return {PlatformJSValue::Kind::Number, NumberText(NumberValue(token.text))};
            case Token::Punctuation:
                if (token.text == "(") {
                    PlatformJSValue v = Expression();
                    Expect(")");
                    return v;
                }
                throw std::runtime_error("syntax");
            case Token::End: throw std::runtime_error("syntax");
            case Token::Identifier: break;
        }
        if (token.text == "true" || token.text == "false") return Boolean(token.text == "true");
        if (token.text == "null") return PlatformJSValue::Null();
        if (token.text == "undefined") return {};
        if (IsPunct("(")) {
            ++fPos;
            std::vector<PlatformJSValue> arguments;
            while (!IsPunct(")")) {
                arguments.push_back(Expression());
                if (IsPunct(",")) ++fPos;
                else if (!IsPunct(")")) throw std::runtime_error("syntax");
            }
            Expect(")");
            return Call(token.text, arguments);
        }
        if (fLocals) {
            if (auto it = fLocals->find(token.text); it != fLocals->end()) return it->second;
        }
        if (auto it = fEngine.fGlobals.find(token.text); it != fEngine.fGlobals.end()) return it->second;
        throw std::runtime_error("not defined");  // a ReferenceError stops the script
    }

    PlatformJSValue Call(const std::string& name, const std::vector<PlatformJSValue>& arguments) {
        PlatformWebEngineClient* client = fEngine.Client();
        const std::string first = arguments.empty() ? std::string("undefined") : ToString(arguments[0]);
        if (name == "alert") {
            if (client) client->RunJavaScriptAlert(fEngine, arguments.empty() ? std::string() : first);
            return {};
        }
        if (name == "confirm") return Boolean(client && client->RunJavaScriptConfirm(fEngine, first));
        if (name == "prompt") {
            const std::string defaultText = arguments.size() > 1 ? ToString(arguments[1]) : std::string();
            std::optional<std::string> answer;
            if (client) answer = client->RunJavaScriptPrompt(fEngine, first, defaultText);
            return answer ? PlatformJSValue::String(*answer) : PlatformJSValue::Null();
        }
        return fEngine.Invoke(name, arguments);
    }

    PlatformFakeWebEngine& fEngine;
    std::vector<Token> fTokens;
    std::map<std::string, PlatformJSValue>* fLocals;
    size_t fPos = 0;
    bool fReturned = false;
    PlatformJSValue fReturn;
};

const PlatformFakeWebSite::Page* PlatformFakeWebSite::Find(const std::string& url) const {
    const auto it = fPages.find(url);
    return it == fPages.end() ? nullptr : &it->second;
}

void PlatformFakeWebSite::Install(PlatformFakeWebSite* site) { sSite = site; }

PlatformFakeWebEngine::PlatformFakeWebEngine(PlatformView* host) : fHost(host) { sEngines.push_back(this); }

PlatformFakeWebEngine::~PlatformFakeWebEngine() { sEngines.erase(std::find(sEngines.begin(), sEngines.end(), this)); }

PlatformFakeWebEngine* PlatformFakeWebEngine::InWindow(const PlatformWindow& window) {
    for (PlatformFakeWebEngine* engine : sEngines)
        if (engine->fHost && engine->fHost->Window() == &window && engine->fHost->IsVisibleInWindow()) return engine;
    return nullptr;
}
PlatformFakeWebSite* PlatformFakeWebSite::Installed() { return sSite; }

PlatformJSValue PlatformFakeWebEngine::Invoke(const std::string& name, const std::vector<PlatformJSValue>& arguments) {
    const auto found = fFunctions.find(name);
    if (found == fFunctions.end()) throw std::runtime_error("not a function");
    const std::shared_ptr<const ScriptFunction> f = found->second;  // the body may redefine it
    // Calls nest at most 64 deep, as a page calling itself forever must end.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(fCallDepth);
    if (fCallDepth > 64) throw std::runtime_error("too much recursion");
    std::map<std::string, PlatformJSValue> locals;
    for (size_t i = 0; i < f->parameters.size(); ++i)
        locals[f->parameters[i]] = i < arguments.size() ? arguments[i] : PlatformJSValue{};
    Interpreter run(*this, f->body, &locals);
    run.Run();
    return run.Returned();
}

PlatformJSValue PlatformFakeWebEngine::RunScript(const std::string& script) {
    try {
        Interpreter run(*this, Tokenize(script));
        return run.Run();
    } catch (const std::runtime_error&) { // a script that does not parse or run
        return {};
    }
}

PlatformJSValue PlatformFakeWebEngine::GetGlobal(const std::string& name) {
    const auto it = fGlobals.find(name);
    return it == fGlobals.end() ? PlatformJSValue{} : it->second;
}

bool PlatformFakeWebEngine::SetGlobal(const std::string& name, const std::string& value) {
    if (fURL.empty()) return false;  // no page, no window object
    fGlobals[name] = PlatformJSValue::String(value);
    return true;
}

PlatformJSValue PlatformFakeWebEngine::CallFunction(const std::string& name, const std::vector<std::string>& arguments) {
    std::vector<PlatformJSValue> values;
    for (const std::string& a : arguments) values.push_back(PlatformJSValue::String(a));
    try {
        return Invoke(name, values);
    } catch (const std::runtime_error&) { // a script that does not parse or run
        return {};
    }
}

bool PlatformFakeWebEngine::CopySelection() { return CopyTextToPasteboard(fSelection); }

bool PlatformFakeWebEngine::CanExecute(PlatformWebEditingCommand command) const {
    switch (command) {
        case PlatformWebEditingCommand::Copy: return !fSelection.empty();
        case PlatformWebEditingCommand::SelectAll: return !fText.empty();
        case PlatformWebEditingCommand::Paste: return !fURL.empty() && PlatformPasteboard::General().String().has_value();
        default: return false;
    }
}

bool PlatformFakeWebEngine::Execute(PlatformWebEditingCommand command) {
    if (!CanExecute(command)) return false;
    switch (command) {
        case PlatformWebEditingCommand::Copy: return CopySelection();
        case PlatformWebEditingCommand::SelectAll: fSelection = fText; return true;
        case PlatformWebEditingCommand::Paste: InsertText(*PlatformPasteboard::General().String()); return true;
        default: return false;
    }
}

bool PlatformFakeWebEngine::Fetch(const std::string& url, std::string* body, std::string* mime,
                                  std::string* error) const {
    if (const PlatformFakeWebSite* site = PlatformFakeWebSite::Installed()) {
        if (const PlatformFakeWebSite::Page* page = site->Find(url)) {
            *body = page->body;
            *mime = page->mime;
            return true;
        }
    }
    const std::string path = PlatformFilePathOfURL(url);
    if (path.empty()) {
        *error = PlatformSplitURL(url).scheme == "file" ? "Adresse de fichier non valable : " + url
                                                        : "Serveur introuvable : " + url;
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = "Dossier, pas une page : " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "Fichier introuvable : " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    *body = text.str();
    *mime = MimeForPath(path);
    return true;
}

void PlatformFakeWebEngine::LoadURL(const std::string& url) {
    if (fClient) {
        const PlatformWebNavigation navigation{PlatformWebNavigationType::Other, url, fURL};
        if (fClient->DecideNavigation(*this, navigation) != PlatformWebPolicy::Use) return;
    }
    Navigate(url, true);
}

void PlatformFakeWebEngine::Reload() {
    if (!fURL.empty()) Navigate(fURL, false);
}

void PlatformFakeWebEngine::GoBack() {
    if (!CanGoBack()) return;
    --fHistoryIndex;
    Navigate(fHistory[fHistoryIndex], false);
}

void PlatformFakeWebEngine::GoForward() {
    if (!CanGoForward()) return;
    ++fHistoryIndex;
    Navigate(fHistory[fHistoryIndex], false);
}

void PlatformFakeWebEngine::Navigate(const std::string& url, bool addToHistory) {
    // The client may drop this engine's pane while being told; it detaches first.
    fLoading = true;
    if (fClient) fClient->MainFrameStarted(*this, url);
    const int32_t id = fClient ? fClient->ResourceIdentifier(*this, url) : 0;
    if (fClient) fClient->ResourceStarted(*this, id, url);
    std::string body, mime, error;
    if (!Fetch(url, &body, &mime, &error)) {
        fLoading = false;
        if (fClient) fClient->ResourceFailed(*this, id, error);
        if (fClient) fClient->MainFrameFailed(*this, error);
        return;
    }
    const PlatformWebPolicy policy = fClient ? fClient->DecideMIMEType(*this, mime, url) : PlatformWebPolicy::Use;
    if (policy != PlatformWebPolicy::Use) {
        // The page stays as it was; the load ends as interrupted.
        fLoading = false;
        if (fClient) fClient->MainFrameFailed(*this, "Chargement interrompu");
        if (policy == PlatformWebPolicy::Download) Download(url, &body);
        return;
    }
    if (fClient) fClient->ResourceFinished(*this, id, url);
    fURL = url;
    if (addToHistory) {
        if (!fHistory.empty()) fHistory.resize(fHistoryIndex + 1);
        fHistory.push_back(url);
        fHistoryIndex = fHistory.size() - 1;
    }
    fTitle.clear();
    fText.clear();
    fBody.clear();
    fLinks.clear();
    fSelection.clear();
    fGlobals.clear();
    fFunctions.clear();
    if (mime == "text/html") ReadPage(body);
    fLoading = false;
    if (fClient) fClient->MainFrameFinished(*this);
}

void PlatformFakeWebEngine::ReadPage(const std::string& html) {
    const std::string lower = Lower(html);
    if (const size_t t = lower.find("<title"); t != std::string::npos) {
        const size_t start = lower.find('>', t);
        const size_t end = lower.find("</title", t);
        if (start != std::string::npos && end != std::string::npos && start < end) {
            fTitle = PlainText(html.substr(start + 1, end - start - 1));
            if (fClient) fClient->MainFrameTitle(*this, fTitle);
        }
    }
    // Links, resources and scripts in document order.
    std::vector<std::string> scripts;
    for (size_t at = lower.find('<'); at != std::string::npos; at = lower.find('<', at + 1)) {
        const size_t close = lower.find('>', at);
        if (close == std::string::npos) break;
        const std::string tag = html.substr(at, close - at + 1);
        const std::string lowerTag = lower.substr(at, close - at + 1);
        auto is = [&](const char* name) {
            const size_t n = std::char_traits<char>::length(name);
            return lowerTag.compare(1, n, name) == 0 &&
                   (lowerTag.size() > n + 1 && (std::isspace(static_cast<unsigned char>(lowerTag[n + 1])) ||
                                                lowerTag[n + 1] == '>' || lowerTag[n + 1] == '/'));
        };
        std::optional<std::string> resource;
        if (is("a")) {
            const std::optional<std::string> href = Attribute(tag, "href");
            const size_t end = lower.find("</a", close);
            if (href) {
                fLinks.push_back(Link{Resolve(fURL, *href),
                                      PlainText(html.substr(close + 1, end == std::string::npos ? 0 : end - close - 1)),
                                      Attribute(tag, "target").value_or("")});
            }
        } else if (is("img") || is("iframe")) {
            resource = Attribute(tag, "src");
        } else if (is("link")) {
            resource = Attribute(tag, "href");
        } else if (is("script")) {
            resource = Attribute(tag, "src");
            const size_t end = lower.find("</script", close);
            if (!resource && end != std::string::npos) scripts.push_back(html.substr(close + 1, end - close - 1));
            if (end != std::string::npos) at = end;
        }
        if (resource && fClient) {
            const std::string url = Resolve(fURL, *resource);
            const int32_t id = fClient->ResourceIdentifier(*this, url);
            fClient->ResourceStarted(*this, id, url);
            std::string body, mime, error;
            if (Fetch(url, &body, &mime, &error)) fClient->ResourceFinished(*this, id, url);
            else fClient->ResourceFailed(*this, id, error);
        }
    }
    // The page's text, as select-all takes it: the body without its scripts.
    size_t from = lower.find("<body");
    if (from == std::string::npos) {
        const size_t t = lower.find("</title");
        from = t == std::string::npos ? 0 : t + 8;
    }
    std::string body;
    while (from < html.size()) {
        const size_t script = lower.find("<script", from);
        body.append(html, from, script == std::string::npos ? std::string::npos : script - from);
        if (script == std::string::npos) break;
        const size_t end = lower.find("</script", script);
        from = end == std::string::npos ? html.size() : end + 9;
    }
    fText = PlainText(body);
    fBody = std::move(body);
    for (const std::string& script : scripts) RunScript(script);
}

namespace {

// A paragraph's words in lines up to the width; a word longer than a line stands alone.
std::vector<std::string> WrapLines(const PlatformTextStyle& style, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && PlatformMeasureText(style, longer).width > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The style of a paragraph, headings larger and bold.
PlatformTextStyle BlockStyle(bool heading, double textSize) {
    PlatformTextStyle style;
    style.size = (heading ? 18 : 12) * textSize;
    style.bold = heading;
    return style;
}

bool IsBlockTag(const std::string& name) {
    static constexpr const char* kBlocks[] = {"p", "div", "br", "h1", "h2", "h3", "h4", "h5", "h6", "li",
                                              "tr", "table", "ul", "ol", "hr", "pre", "blockquote", "title"};
    for (const char* b : kBlocks)
        if (name == b) return true;
    return false;
}

// A start or end tag's lower-case name ("/p" gives "p").
std::string TagName(const std::string& lowerTag) {
    size_t i = 1;
    if (i < lowerTag.size() && lowerTag[i] == '/') ++i;
    size_t end = i;
    while (end < lowerTag.size() && std::isalnum(static_cast<unsigned char>(lowerTag[end]))) ++end;
    return lowerTag.substr(i, end - i);
}

} // namespace

// What shows of a page: paragraphs (headings larger) and pictures, in order.
struct PlatformFakeWebEngine::PageBlock {
    std::string text;
    bool heading = false;
    std::optional<PlatformImage> picture;
};

// The body cut into paragraphs at block tags; pictures read from where the page has
// them. On screen only what follows the body's start tag shows (no title, no style).
std::vector<PlatformFakeWebEngine::PageBlock> PlatformFakeWebEngine::Blocks(bool bodyOnly) const {
    std::vector<PageBlock> blocks;
    const std::string lower = Lower(fBody);
    size_t segment = 0;
    if (bodyOnly) {
        // Styles are not text; what precedes the body is left out.
        const size_t body = lower.find("<body");
        if (body != std::string::npos) segment = lower.find('>', body) == std::string::npos ? lower.size()
                                                                                               : lower.find('>', body) + 1;
    }
    bool heading = false;
    auto flush = [&](size_t end) {
        std::string text = PlainText(fBody.substr(segment, end - segment));
        if (!text.empty()) blocks.push_back({std::move(text), heading, std::nullopt});
    };
    for (size_t at = lower.find('<', segment); at != std::string::npos; at = lower.find('<', at + 1)) {
        const size_t close = lower.find('>', at);
        if (close == std::string::npos) break;
        const std::string lowerTag = lower.substr(at, close - at + 1);
        const std::string name = TagName(lowerTag);
        if (name == "img") {
            flush(at);
            segment = close + 1;
            std::string body, mime, error;
            const std::optional<std::string> src = Attribute(fBody.substr(at, close - at + 1), "src");
            if (src && Fetch(Resolve(fURL, *src), &body, &mime, &error))
                if (std::optional<PlatformImage> picture = PlatformImage::FromPngData(body))
                    blocks.push_back({{}, false, std::move(picture)});
        } else if (IsBlockTag(name)) {
            flush(at);
            segment = close + 1;
            heading = lowerTag[1] != '/' && name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
        }
    }
    flush(fBody.size());
    return blocks;
}

bool PlatformFakeWebEngine::Print(const PlatformPrintInfo& info, const std::string& title) {
    if (fURL.empty()) return false;
    const std::vector<PageBlock> blocks = Blocks(false);

    // Laid out at a fixed width; a line or picture that would cross a sheet's foot goes
    // to the next sheet. Fitted, a page wider than the sheet is scaled down to it.
    const PlatformPaperRect paper = info.format.AdjustedPaperRect(), area = info.format.AdjustedPageRect();
    const float areaWidth = float(area.right - area.left), areaHeight = float(area.bottom - area.top);
    const float scale =
        info.horizontalPagination == PlatformPagination::Fit && kPageWidth > areaWidth ? areaWidth / kPageWidth : 1;
    const float sheetHeight = areaHeight / scale;  // page units per sheet
    const float inset = 36, textWidth = kPageWidth - 2 * inset;
    struct Placed {
        int sheet;
        float top, height;  // within its sheet, page units, y down
        std::string text;
        PlatformTextStyle style;
        const PlatformImage* picture = nullptr;
        float width = 0;
    };
    std::vector<Placed> placed;
    float y = inset;
    int sheet = 0;
    auto place = [&](float height, Placed p) {
        if (y + height > sheetHeight && y > inset) {
            ++sheet;
            y = inset;
        }
        p.sheet = sheet;
        p.top = y;
        p.height = height;
        placed.push_back(std::move(p));
        y += height;
    };
    for (const PageBlock& b : blocks) {
        if (b.picture) {
            float w = float(b.picture->Width()), h = float(b.picture->Height());
            const float fit = std::min({1.0f, textWidth / std::max(w, 1.0f), (sheetHeight - 2 * inset) / std::max(h, 1.0f)});
            w *= fit;
            h *= fit;
            place(h, {0, 0, 0, {}, {}, &*b.picture, w});
            y += 8;
            continue;
        }
        const PlatformTextStyle style = BlockStyle(b.heading, fTextSize);
        const PlatformTextMetrics m = PlatformMeasureText(style, "Hg");
        const float lineHeight = float(m.ascent + m.descent) * 1.25f;
        for (std::string& line : WrapLines(style, b.text, textWidth))
            place(lineHeight, {0, 0, 0, std::move(line), style, nullptr, 0});
        y += lineHeight / 2;
    }
    const int sheets = sheet + 1;

    // Each sheet: the printable area's top-left corner, in the sheet's y-up space.
    const float left = float(-paper.left) +
                       (info.horizontallyCentered ? (areaWidth - kPageWidth * scale) / 2 : 0);
    const float top = float(paper.bottom);
    PlatformPrintJob job(info.format, info.settings, title);
    const uint32_t first = std::max<uint32_t>(info.settings.firstPage, 1), last = info.settings.lastPage;
    for (int n = 1; n <= sheets; ++n) {
        if (uint32_t(n) < first || uint32_t(n) > last) continue;
        PlatformCGContext* context = job.BeginPage();
        if (!context) {
            job.End(true);
            return false;
        }
        for (const Placed& p : placed) {
            if (p.sheet != n - 1) continue;
            if (p.picture) {
                context->DrawImage(PlatformMakeRect(left + inset * scale, top - (p.top + p.height) * scale,
                                                    p.width * scale, p.height * scale),
                                   *p.picture);
                continue;
            }
            PlatformTextStyle style = p.style;
            style.size *= scale;
            const PlatformTextMetrics m = PlatformMeasureText(p.style, "Hg");
            context->SetRGBFillColor(PlatformRGBA{0, 0, 0, 1});
            context->SetTextPosition(left + inset * scale, top - (p.top + float(m.ascent)) * scale);
            context->ShowText(style, p.text);
        }
        job.EndPage();
    }
    return job.End(false) == kNoErr && job.PageCount() > 0;
}

const PlatformFakeWebEngine::Link* PlatformFakeWebEngine::FindLink(const std::string& hrefOrText) const {
    for (const Link& link : fLinks)
        if (link.url == hrefOrText || link.text == hrefOrText) return &link;
    // An address as the page wrote it.
    const std::string resolved = Resolve(fURL, hrefOrText);
    for (const Link& link : fLinks)
        if (link.url == resolved) return &link;
    return nullptr;
}

bool PlatformFakeWebEngine::HoverLink(const std::string& hrefOrText) {
    const Link* link = FindLink(hrefOrText);
    if (!link) return false;
    if (fClient) fClient->MouseOverLink(*this, link->url);
    return true;
}

void PlatformFakeWebEngine::HoverNothing() {
    if (fClient) fClient->MouseOverLink(*this, {});
}

bool PlatformFakeWebEngine::ClickLink(const std::string& hrefOrText) {
    const Link* found = FindLink(hrefOrText);
    if (!found) return false;
    const Link link = *found;  // the page may change under the calls below
    const PlatformWebNavigation navigation{PlatformWebNavigationType::LinkClicked, link.url, fURL};
    if (!fClient) {
        Navigate(link.url, true);
        return true;
    }
    if (link.target == "_blank") {
        if (fClient->DecideNewWindow(*this, navigation) != PlatformWebPolicy::Use) return true;
        if (PlatformWebEngine* other = fClient->CreateWebView(*this, link.url)) {
            other->LoadURL(link.url);
            fClient->ShowWebView(*other);
        }
        return true;
    }
    switch (fClient->DecideNavigation(*this, navigation)) {
        case PlatformWebPolicy::Use: Navigate(link.url, true); break;
        case PlatformWebPolicy::Download: Download(link.url, nullptr); break;
        case PlatformWebPolicy::Ignore: break;
    }
    return true;
}

void PlatformFakeWebEngine::Download(const std::string& url, const std::string* fetched) {
    const uint32_t download = fNextDownload++;
    if (!fClient) return;
    fClient->DownloadBegan(*this, download, url);
    std::string body, mime, error;
    if (fetched) body = *fetched;
    else if (!Fetch(url, &body, &mime, &error)) {
        fClient->DownloadFailed(*this, download, error);
        return;
    }
    std::string path = PlatformSplitURL(url).path;
    std::string suggested = path.substr(path.rfind('/') + 1);
    const std::optional<PlatformDownloadDestination> destination =
        fClient->DecideDownloadDestination(*this, download, url, suggested);
    if (!destination || destination->path.empty()) {
        fClient->DownloadFailed(*this, download, "Téléchargement annulé");
        return;
    }
    // Never through a symbolic link, and a new file only unless replacing was allowed.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (destination->overwrite ? O_TRUNC : O_EXCL);
    const int fd = ::open(destination->path.c_str(), flags, 0644);
    if (fd < 0) {
        fClient->DownloadFailed(*this, download,
                                (errno == EEXIST ? "Le fichier existe déjà : " : "Écriture impossible : ") +
                                    destination->path);
        return;
    }
    bool written = true;
    for (size_t at = 0; at < body.size() && written;) {
        const ssize_t n = ::write(fd, body.data() + at, body.size() - at);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += size_t(n);
    }
    written = ::close(fd) == 0 && written;
    if (!written) {
        fClient->DownloadFailed(*this, download, "Écriture impossible : " + destination->path);
        return;
    }
    fClient->DownloadFinished(*this, download, url);
}

void PlatformFakeWebEngine::DrawPage(PlatformCGContext& c, PlatformFRect frame) {
    if (fURL.empty()) return;
    // The page at the view's width from its top, as printing lays it out on a sheet.
    const float inset = 20, left = frame.origin.x + inset;
    const float width = std::max(frame.size.width - 2 * inset, 40.0f), bottom = frame.origin.y + frame.size.height;
    float y = frame.origin.y + inset;
    for (const PageBlock& b : Blocks(true)) {
        if (y > bottom) break;
        if (b.picture) {
            float w = float(b.picture->Width()), h = float(b.picture->Height());
            const float fit = std::min(1.0f, width / std::max(w, 1.0f));
            PlatformTheme::DrawImage(c, PlatformMakeRect(left, y, w * fit, h * fit), *b.picture);
            y += h * fit + 8;
            continue;
        }
        const PlatformTextStyle style = BlockStyle(b.heading, fTextSize);
        const PlatformTextMetrics m = PlatformMeasureText(style, "Hg");
        const float lineHeight = float(m.ascent + m.descent) * 1.25f;
        for (const std::string& line : WrapLines(style, b.text, width)) {
            PlatformTheme::DrawText(c, left, y + float(m.ascent), style, PlatformRGBA{0, 0, 0, 1}, line);
            y += lineHeight;
        }
        y += lineHeight / 2;
    }
}
