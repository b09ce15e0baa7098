#include "script/CPHttpSession.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "script/CPWebAccess.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr short kWebStrings = 660, kCannotDownload = 1, kCannotConnect = 2;
constexpr const char* kMasked = "****";

void Cap(std::string& text, size_t max = kCPHtmlMaxText) {
    if (text.size() > max) text.resize(max);
}

bool SameName(const std::string& a, const std::string& b) {
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                             reinterpret_cast<const unsigned char*>(b.data()), b.size(), false, false);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// The input type of an input field's type text.
uint8_t InputType(const std::string& type) {
    static const struct {
        const char* name;
        uint8_t type;
    } kTypes[] = {{"text", kCPHtmlInputText},         {"password", kCPHtmlInputPassword},
                  {"radio", kCPHtmlInputRadio},       {"checkbox", kCPHtmlInputCheckbox},
                  {"image", kCPHtmlInputImage},       {"hidden", kCPHtmlInputHidden},
                  {"submit", kCPHtmlInputSubmit}};
    for (const auto& entry : kTypes)
        if (strcasecmp(type.c_str(), entry.name) == 0) return entry.type;
    return kCPHtmlInputText;
}

// A form value's text in a query or body. A value between double quotes goes as the
// script wrote it; otherwise a space is "+" and a "/" "%2F", and the four characters
// that would cut the value or start another ("&", "=", "+", "#") are escaped too, so
// that a value taken from a page or typed by the user can never add a field.
std::string EncodeValue(const std::string& value) {
    if (value.empty()) return {};
    if (value.front() == '"' || value.back() == '"') return value;
    std::string out;
    for (char c : value) {
        switch (c) {
        case ' ':
            out += '+';
            break;
        case '/':
            out += "%2F";
            break;
        case '&':
            out += "%26";
            break;
        case '=':
            out += "%3D";
            break;
        case '+':
            out += "%2B";
            break;
        case '#':
            out += "%23";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Calls line(name, value) for each header line ended by a CR: the name before the
// first colon, the value after it (leading space kept), each at most 255 bytes; lines
// with an empty name or value are left out, and so is a last line without its CR.
template <class Line>
void ForEachHeaderLine(const std::string& text, Line line) {
    std::string current;
    for (char c : text) {
        if (c == '\n') continue;
        if (c != '\r') {
            current += c;
            continue;
        }
        const size_t colon = current.find(':');
        if (colon != std::string::npos && colon > 0 && colon + 1 < current.size()) {
            std::string name = current.substr(0, colon), value = current.substr(colon + 1);
            Cap(name);
            line(name, value);
        }
        current.clear();
    }
}

// The path of an address ("/" when it has none), without its query.
std::string URLPath(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "/";
    const size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsHttps(const std::string& url) {
    return StartsWithNoCase(url, "https:");
}

bool IsAddress(const std::string& host) {
    return host.find(':') != std::string::npos ||
           host.find_first_not_of("0123456789.") == std::string::npos;
}

// The host is the domain or, for a name, one of its sub-domains.
bool DomainMatches(const std::string& host, std::string domain) {
    if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
    if (domain.empty()) return false;
    if (strcasecmp(host.c_str(), domain.c_str()) == 0) return true;
    return !IsAddress(host) && host.size() > domain.size() &&
           host[host.size() - domain.size() - 1] == '.' &&
           strcasecmp(host.c_str() + host.size() - domain.size(), domain.c_str()) == 0;
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (cookiePath.empty() || requestPath == cookiePath) return true;
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

bool CookieGoesTo(const CPHtmlCookie& cookie, const std::string& url) {
    const std::string host = CPURLHost(url);
    if (host.empty()) return false;
    if (cookie.secure && !IsHttps(url)) return false;
    if (cookie.hostOnly ? strcasecmp(host.c_str(), cookie.domain.c_str()) != 0 : !DomainMatches(host, cookie.domain))
        return false;
    return PathMatches(URLPath(url), cookie.path);
}

// Attributes of a Set-Cookie value that are no cookie of their own.
bool IsIgnoredAttribute(const std::string& name) {
    return strcasecmp(name.c_str(), "Comment") == 0 || strcasecmp(name.c_str(), "Expires") == 0 ||
           strcasecmp(name.c_str(), "HttpOnly") == 0 || strcasecmp(name.c_str(), "SameSite") == 0 ||
           (!name.empty() && name[0] == '$');
}

// A Set-Cookie value for the log: every cookie's value masked, its attributes kept.
std::string MaskSetCookie(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(at, end - at);
        const size_t equal = part.find('=');
        std::string name = part.substr(0, equal);
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        static const char* const kAttributes[] = {"Domain", "Max-Age", "Path", "Secure", "Version"};
        bool attribute = IsIgnoredAttribute(name);
        for (const char* known : kAttributes)
            if (strcasecmp(name.c_str(), known) == 0) attribute = true;
        if (equal != std::string::npos && !attribute) part = part.substr(0, equal + 1) + kMasked;
        out += part;
        if (end == text.size()) break;
        out += ';';
        at = end + 1;
    }
    return out;
}

Handle NewHandleOf(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    if (!h) throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

} // namespace

void CPHtmlInputItem::SetData(const CPHtmlParserItem& item) {
    switch (item.kind) {
    case kCPHtmlInput:
        type = InputType(item.texts[1]);
        kind = kCPHtmlValueInput;
        name = item.texts[0];
        value = item.texts[2];
        break;
    case kCPHtmlImage:
        kind = kCPHtmlValueImage;
        name = item.texts[0];
        value.clear();
        break;
    case kCPHtmlSelect:
        kind = kCPHtmlValueSelect;
        name = item.texts[0];
        value.clear();
        break;
    case kCPHtmlOption:
        if (kind == kCPHtmlValueSelect) value = item.texts[1].empty() ? item.texts[0] : item.texts[1];
        break;
    default:
        break;
    }
}

CPHtmlWebSession::CPHtmlWebSession(const CPHtmlWebPage& page, int32_t index) {
    const CPHtmlParserItem& item = page.Item(index);
    page.GetRefUrl(mBase);
    Cap(mBase);
    auto fromAddress = [&](const std::string& address) {
        const size_t question = address.find('?');
        mRequest = address.substr(0, question);
        Cap(mRequest);
        if (question == std::string::npos) return;
        const std::string query = address.substr(question + 1);
        size_t at = 0;
        while (at <= query.size()) {
            size_t end = query.find('&', at);
            if (end == std::string::npos) end = query.size();
            const std::string pair = query.substr(at, end - at);
            const size_t equal = pair.find('=');
            CPHtmlInputItem value;
            value.kind = kCPHtmlValueInput;
            value.type = kCPHtmlInputHidden;
            value.name = pair.substr(0, equal);
            if (equal != std::string::npos) value.value = pair.substr(equal + 1);
            Cap(value.name);
            Cap(value.value);
            mFormValues.push_back(std::move(value));
            at = end + 1;
        }
    };
    switch (item.kind) {
    case kCPHtmlForm: {
        mRequest = item.texts[1];
        const int32_t count = page.GetNbOfItems();
        bool pending = false;
        size_t pendingIndex = 0;
        for (int32_t i = index + 1; i <= count; ++i) {
            const CPHtmlParserItem& field = page.Item(i);
            if (field.level < item.level || field.kind == kCPHtmlForm) break;
            if (field.kind == kCPHtmlInput) {
                const std::string& type = field.texts[1];
                const bool choice = strcasecmp(type.c_str(), "radio") == 0 || strcasecmp(type.c_str(), "checkbox") == 0;
                if ((choice && !field.Flag(3)) || strcasecmp(type.c_str(), "submit") == 0) continue;
                CPHtmlInputItem value;
                value.SetData(field);
                mFormValues.push_back(std::move(value));
            } else if (field.kind == kCPHtmlSelect) {
                CPHtmlInputItem value;
                value.SetData(field);
                mFormValues.push_back(std::move(value));
                pending = true;
                pendingIndex = mFormValues.size() - 1;
            } else if (field.kind == kCPHtmlOption && pending && field.Flag(2)) {
                // The first selected option of a list wins.
                mFormValues[pendingIndex].SetData(field);
                pending = false;
            }
        }
        break;
    }
    case kCPHtmlLink:
        fromAddress(item.texts[0]);
        break;
    case kCPHtmlFrame:
        fromAddress(item.texts[1]);
        break;
    default:
        break;
    }
}

void CPHtmlWebSession::SetRequestAddress(const std::string& address) {
    mRequest = address;
    Cap(mRequest);
}

void CPHtmlWebSession::GetRequestUrl(std::string& out) const {
    std::string target = mRequest, base = mBase;
    if (target.empty()) {
        out = base;
    } else if (StartsWithNoCase(target, "http")) {
        out = target;
    } else if (target[0] == '/') {
        std::string lowered = base;
        for (char& c : lowered)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t scheme = lowered.find("://");
        const std::string prefix = scheme == std::string::npos ? std::string() : base.substr(0, scheme + 3);
        std::string host = scheme == std::string::npos ? base : base.substr(scheme + 3);
        host = host.substr(0, host.find('/'));
        out = prefix + host + target;
    } else if (target[0] == '.') {
        // Each leading "./" or "../" takes one folder off the base.
        while (!target.empty() && target[0] == '.') {
            if (!base.empty() && base.back() == '/') base.pop_back();
            const size_t slash = base.rfind('/');
            if (slash != std::string::npos) base.resize(slash);
            target.erase(0, target.size() < 2 ? target.size() : 2);
            if (!target.empty() && target[0] == '/') target.erase(0, 1);
        }
        out = base + "/" + target;
    } else {
        out = base;
        if (!base.empty() && base.back() != '/' && base.size() < kCPHtmlMaxText) out += '/';
        out += target;
    }
    Cap(out);
}

std::string CPHtmlWebSession::RequestBody(bool forLog) const {
    std::string body;
    bool first = true;
    for (const CPHtmlInputItem& item : mFormValues) {
        std::string pair;
        if (item.kind == kCPHtmlValueInput && item.type == kCPHtmlInputImage)
            pair = "x=" + std::to_string(mClickX) + "&y=" + std::to_string(mClickY);
        else if (forLog && item.type == kCPHtmlInputPassword && !item.value.empty())
            pair = item.name + "=" + kMasked;
        else
            pair = item.name + "=" + EncodeValue(item.value);
        Cap(pair);
        if (!first) body += '&';
        body += pair;
        first = false;
    }
    return body;
}

Handle CPHtmlWebSession::GetRequestBody() const {
    if (mFormValues.empty()) return nullptr;
    return NewHandleOf(RequestBody(false));
}

void CPHtmlWebSession::GetRequestBody(std::string& out) const {
    out = RequestBody(true);
    Cap(out);
}

std::string CPHtmlWebSession::CookiesHeader(const std::string& address, bool forLog) const {
    if (!mJar) return {};
    std::string header;
    for (const CPHtmlCookie& cookie : *mJar) {
        if (!CookieGoesTo(cookie, address)) continue;
        if (header.empty()) header = "Cookie:$Version=\"1\"";
        std::string value = cookie.value;
        const bool quoted = value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                                  (value.front() == '\'' && value.back() == '\''));
        if (forLog && !value.empty())
            value = kMasked;
        else if (!value.empty() && !quoted)
            value = "\"" + value + "\"";
        header += ";" + cookie.name + "=" + value;
        if (!cookie.path.empty()) header += ";$Path=" + cookie.path;
        if (!cookie.domain.empty() && !cookie.hostOnly) header += ";$Domain=" + cookie.domain;
    }
    return header;
}

Handle CPHtmlWebSession::GetCookiesHeader(const std::string& address) const {
    const std::string header = CookiesHeader(address, false);
    return header.empty() ? nullptr : NewHandleOf(header);
}

Handle CPHtmlWebSession::GetRequestHeader(const std::string& address) const {
    return GetCookiesHeader(address);
}

void CPHtmlWebSession::GetRequestHeader(const std::string& address, std::string& out) const {
    out = CookiesHeader(address, true);
    Cap(out);
}

void CPHtmlWebSession::SetFormClicPos(int32_t x, int32_t y) {
    mClickX = x;
    mClickY = y;
}

void CPHtmlWebSession::AddFormValue(const std::string& name, const std::string& value) {
    CPHtmlInputItem item;
    item.name = name;
    item.value = value;
    Cap(item.name);
    Cap(item.value);
    mFormValues.push_back(std::move(item));
}

bool CPHtmlWebSession::SetFormValue(const std::string& name, const std::string& value) {
    for (CPHtmlInputItem& item : mFormValues)
        if (SameName(item.name, name)) {
            item.value = value;
            Cap(item.value);
            return true;
        }
    AddFormValue(name, value);
    return false;
}

bool CPHtmlWebSession::GetFormValue(const std::string& name, std::string& out) const {
    for (const CPHtmlInputItem& item : mFormValues)
        if (SameName(item.name, name)) {
            out = item.value;
            return true;
        }
    return false;
}

std::string CPHtmlWebSession::Transfer(const std::string& url, const std::string* body, const std::string& named) {
    CPHttpHops hops;
    hops.headersFor = [this](const std::string& to) {
        std::vector<std::string> lines;
        std::string cookies = CookiesHeader(to, false);
        if (!cookies.empty()) lines.push_back(std::move(cookies));
        return lines;
    };
    // Cookies set on the way (a login that redirects) are kept for the next step.
    hops.answered = [this](const std::string& from, const std::string& headers) {
        ForEachHeaderLine(headers, [&](const std::string& name, const std::string& value) {
            if (strcasecmp(name.c_str(), "Set-Cookie") == 0) ReadCookies(from, value.data(), value.size());
        });
    };
    hops.postRedirectsAsGet = true;
    CPHttpResult result;
    const bool answered = CPHttpTransfer(url, body, {}, hops, result);
    if (!answered || result.status >= 400) {
        Str255 text;
        CPStrCopy(CPString(kWebStrings, body ? kCannotConnect : kCannotDownload), text);
        CPStrInsertVar(text, 1, CPString(named.c_str()));
        const long code = answered ? result.status : result.curlCode ? result.curlCode : 1;
        throw CPException(short(code), text);
    }
    // The final address: a long one loses its query.
    std::string final = result.url;
    if (!body && final.size() > kCPHtmlMaxText - 1) final = final.substr(0, final.find('?'));
    Cap(final, body ? kCPHtmlMaxText - 1 : kCPHtmlMaxText);
    mRequest = final;
    ReadResponseHeaders(result.url, result.headers, result.body.size());
    return std::move(result.body);
}

bool CPHtmlWebSession::Get(const std::string& address, Handle* buffer) {
    std::string url = address;
    if (!mFormValues.empty()) {
        if (url.empty() || url.back() != '?') url += '?';
        url += RequestBody(false);
    }
    const std::string answer = Transfer(url, nullptr, address);
    if (buffer) {
        if (!*buffer) {
            *buffer = NewHandleOf(answer);
        } else {
            if (!PlatformSetHandleSize(*buffer, answer.size()))
                throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
            if (!answer.empty()) std::memcpy(**buffer, answer.data(), answer.size());
        }
    }
    return true;
}

void CPHtmlWebSession::Get(const std::string& address, CPHtmlWebPage& page) {
    std::string url = address;
    if (!mFormValues.empty()) {
        if (url.empty() || url.back() != '?') url += '?';
        url += RequestBody(false);
    }
    const std::string answer = Transfer(url, nullptr, address);
    page.SetContent(*this, mRequest, NewHandleOf(answer));
}

void CPHtmlWebSession::Get(CPHtmlWebPage& page) {
    std::string url;
    GetRequestUrl(url);
    Get(url, page);
}

void CPHtmlWebSession::Post(CPHtmlWebPage& page) {
    std::string url;
    GetRequestUrl(url);
    Post(url, page);
}

void CPHtmlWebSession::Post(const std::string& address, CPHtmlWebPage& page) {
    const std::string body = RequestBody(false);
    const std::string answer = Transfer(address, &body, address);
    page.SetContent(*this, mRequest, NewHandleOf(answer));
}

void CPHtmlWebSession::ReadResponseHeaders(const std::string& url, const std::string& headers, size_t bodySize) {
    mProperties.clear();
    auto add = [&](const char* name, std::string value) {
        Cap(value);
        mProperties.push_back({name, std::move(value)});
    };
    add("URLString", url);
    add("URLResourceSize", std::to_string(bodySize));
    add("URLHost", CPURLHost(url));
    add("URLIsSecure", IsHttps(url) ? "Y" : "N");
    // The status line, without the protocol.
    const size_t lineEnd = headers.find('\r');
    const std::string status = headers.substr(0, lineEnd);
    const size_t space = status.find(' ');
    if (space != std::string::npos) add("URLStatusString", status.substr(space + 1));
    // Request headers and bodies carry cookies and passwords: they stay out of the
    // properties, which go into logs.
    ForEachHeaderLine(headers, [&](const std::string& name, const std::string& value) {
        if (strcasecmp(name.c_str(), "Server") == 0)
            add("URLHTTPRespServer", value);
        else if (strcasecmp(name.c_str(), "Date") == 0)
            add("URLHTTPRespDate", value);
        else if (strcasecmp(name.c_str(), "Content-type") == 0)
            add("URLHTTPRespContentType", value);
        else if (strcasecmp(name.c_str(), "Set-Cookie") == 0)
            add("URLHTTPRespCookie", MaskSetCookie(value));
    });
}

void CPHtmlWebSession::ReadCookies(const std::string& url, const char* text, size_t length) {
    if (!mJar) return;
    const std::string host = CPURLHost(url);
    CPHtmlCookie current;
    enum class State { kBeforeName, kName, kAfterName, kBeforeValue, kValue, kQuoted } state = State::kBeforeName;
    std::string name, value;
    auto apply = [&] {
        if (strcasecmp(name.c_str(), "Domain") == 0) {
            current.domain = value;
            Cap(current.domain);
        } else if (strcasecmp(name.c_str(), "Max-Age") == 0) {
            current.maxAge = int32_t(std::strtol(value.c_str(), nullptr, 10));
        } else if (strcasecmp(name.c_str(), "Path") == 0) {
            current.path = value;
            Cap(current.path);
        } else if (strcasecmp(name.c_str(), "Secure") == 0) {
            current.secure = true;
        } else if (strcasecmp(name.c_str(), "Version") == 0) {
            current.version = int32_t(std::strtol(value.c_str(), nullptr, 10));
        } else if (!IsIgnoredAttribute(name) && !name.empty()) {
            if (!current.name.empty()) {
                current.hostOnly = current.domain.empty();
                if (current.hostOnly) current.domain = host;
                if (current.hostOnly || DomainMatches(host, current.domain)) AddCookie(current);
                current = CPHtmlCookie();
            }
            current.name = name;
            current.value = value;
            Cap(current.name);
            Cap(current.value);
        }
        name.clear();
        value.clear();
        state = State::kBeforeName;
    };
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        switch (state) {
        case State::kBeforeName:
            // A separator after a quoted value, or doubled, starts no name.
            if (c != ' ' && c != ';') {
                name += c;
                state = State::kName;
            }
            break;
        case State::kName:
            if (c == ' ')
                state = State::kAfterName;
            else if (c == '=')
                state = State::kBeforeValue;
            else if (c == ';')
                apply();
            else
                name += c;
            break;
        case State::kAfterName:
            if (c == ';')
                apply();
            else if (c == '=')
                state = State::kBeforeValue;
            break;
        case State::kBeforeValue:
            if (c == '"') {
                value += c;
                state = State::kQuoted;
            } else if (c == ';') {
                apply();
            } else if (c != ' ') {
                value += c;
                state = State::kValue;
            }
            break;
        case State::kValue:
            if (c == ';')
                apply();
            else
                value += c;
            break;
        case State::kQuoted:
            value += c;
            if (c == '"') apply();
            break;
        }
        if (i + 1 == length && !name.empty()) apply();
    }
    if (current.name.empty()) return;
    // A cookie for another domain than the one answering is not taken.
    current.hostOnly = current.domain.empty();
    if (current.hostOnly) current.domain = host;
    if (current.hostOnly || DomainMatches(host, current.domain)) AddCookie(current);
}

void CPHtmlWebSession::AddCookie(const CPHtmlCookie& cookie) {
    if (!mJar) return;
    for (auto it = mJar->begin(); it != mJar->end(); ++it) {
        if (strcasecmp(it->name.c_str(), cookie.name.c_str()) != 0 ||
            strcasecmp(it->domain.c_str(), cookie.domain.c_str()) != 0 ||
            strcasecmp(it->path.c_str(), cookie.path.c_str()) != 0)
            continue;
        if (cookie.maxAge == 0)
            mJar->erase(it);
        else
            *it = cookie;
        return;
    }
    if (cookie.maxAge != 0) mJar->push_back(cookie);
}

bool CPHtmlWebSession::CallbackProc(long) {
    return false;
}

bool CPHtmlWebSession::sCallbackProc(void* context, long event) {
    return context && static_cast<CPHtmlWebSession*>(context)->CallbackProc(event);
}
