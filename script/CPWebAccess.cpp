#include "script/CPWebAccess.h"

#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/Desktop.h"
#include "platform/MacRoman.h"
#include "platform/PlatformTypes.h"
#include "platform/System.h"
#include "platform/net/PlatformSocket.h"

#include "script/CPCurl.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLong = false;
    const std::function<bool(const char*, size_t)>* stream = nullptr;
    const CPCurlApi* api = nullptr;
    CURL* curl = nullptr;
    bool stopped = false; // by the stream
};

// The header lines of one answer; a limit keeps a server from filling memory with them.
struct HeaderSink {
    std::string* text;
    bool tooLong = false;
};

constexpr size_t kMaxHeaderBytes = 256 * 1024;

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    HeaderSink& sink = *static_cast<HeaderSink*>(user);
    const size_t n = size * count;
    if (sink.text->size() + n > kMaxHeaderBytes) {
        sink.tooLong = true;
        return 0;
    }
    // An interim answer's lines ("100 Continue") are not the answer's.
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) sink.text->clear();
    sink.text->append(data, n);
    return n;
}

size_t Write(char* data, size_t size, size_t count, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink.stream && *sink.stream) {
        long status = 0;
        sink.api->easy_getinfo(sink.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status <= 299) {
            if ((*sink.stream)(data, n)) return n;
            sink.stopped = true;
            return 0;
        }
    }
    if (sink.body->size() + n > sink.maxBytes) {
        sink.tooLong = true;
        return 0; // ends the transfer
    }
    sink.body->append(data, n);
    return n;
}

// The scheme and host of a valid http or https URL as the transfer reads it, else
// empty. curl's parser refuses blanks and other characters that no URL may hold.
struct ParsedURL {
    std::string scheme, host;
};

ParsedURL ParseHttpURL(const std::string& url) {
    const CPCurlApi* api = CPCurl();
    if (!api) return {};
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(api->url(), api->url_cleanup);
    if (!parsed || api->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    auto part = [&](CURLUPart which, std::string& out) {
        char* text = nullptr;
        if (api->url_get(parsed.get(), which, &text, 0) != CURLUE_OK) return false;
        out = text;
        api->free(text);
        return true;
    };
    ParsedURL result;
    if (!part(CURLUPART_SCHEME, result.scheme) || (result.scheme != "http" && result.scheme != "https") ||
        !part(CURLUPART_HOST, result.host))
        return {};
    // As it is compared: an IPv6 address without brackets, lower case.
    std::string& host = result.host;
    if (host.size() > 1 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    for (char& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string HttpScheme(const std::string& url) {
    return ParseHttpURL(url).scheme;
}


// Read by checks that run off the main thread too.
std::mutex gProbeHostMutex;
std::string gProbeHost = "192.0.2.1"; // outside every local network: it needs a route out

std::string ProbeHost() {
    std::lock_guard<std::mutex> lock(gProbeHostMutex);
    return gProbeHost;
}

} // namespace

namespace {

// Where a redirect may lead from the address it answered: https anywhere (an
// https start never comes back to http), plain http only on the same host of this
// computer. A plain-http page elsewhere could answer in the name of any other.
bool RedirectAllowed(const ParsedURL& from, const ParsedURL& to) {
    if (to.scheme == "https") return true;
    return to.scheme == "http" && from.scheme == "http" && CPIsLocalHost(from.host) && to.host == from.host;
}

constexpr int kMaxRedirects = 5;

using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// The header lines of a request to address: the caller's, those asked for the address,
// and, with a body, no waiting for a "100 Continue" some servers never send. false when
// the list cannot be made.
bool SetHeaderLines(const CPCurlApi& api, CURL* c, const std::vector<std::string>& headers, const CPHttpHops& hops,
                    const std::string& address, bool withBody, HeaderList& list) {
    std::vector<std::string> lines = headers;
    if (hops.headersFor)
        for (std::string& line : hops.headersFor(address))
            lines.push_back(std::move(line));
    if (withBody) lines.emplace_back("Expect:");
    api.easy_setopt(c, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    list.reset();
    for (const std::string& header : lines) {
        curl_slist* more = api.slist_append(list.get(), header.c_str());
        if (!more) return false;
        list.release();
        list.reset(more);
    }
    if (list) api.easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    return true;
}

// Why a transfer failed, as the caller is told.
std::string FailureText(const CPCurlApi& api, CURLcode code, const Sink& sink, const HeaderSink& headerSink,
                        const char* errorText) {
    if (sink.tooLong || headerSink.tooLong) return "the answer is too long";
    if (sink.stopped) return "the receiver stopped the transfer";
    if (code == CURLE_ABORTED_BY_CALLBACK) return "the transfer was cancelled";
    return errorText[0] ? errorText : api.easy_strerror(code);
}

std::string RefusedRedirectText(const ParsedURL& to) {
    if (to.scheme.empty()) return "a redirect to another address was refused";
    return "a redirect to " + to.scheme + "://" + to.host + " was refused";
}

// One transfer, a GET or, with a body, a POST; the same checks either way. Redirects
// of a GET are followed here, one at a time, so that each one is judged.
bool Transfer(const std::string& url, const std::string* postBody, const std::vector<std::string>& headers,
              const CPHttpHops& hops, CPHttpResult& result, const CPTransferLimits& limits) {
    result = CPHttpResult();
    ParsedURL at = ParseHttpURL(url);
    if (at.scheme.empty()) {
        result.error = "not an http or https address";
        return false;
    }
    const CPCurlApi* api = CPCurl();
    if (!api) {
        result.error = "web access is not available";
        return false;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
    if (!curl) {
        result.error = "no transfer could be made";
        return false;
    }
    Str255 version;
    CPGetApplicationVersion(version);
    const std::string agent =
        "Kambrio/" + std::string(reinterpret_cast<const char*>(version + 1), version[0]);
    Sink sink{&result.body, limits.maxBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    sink.stream = &limits.stream;
    sink.api = api;
    sink.curl = c;
    api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    CPCurlCommonOptions(*api, c, limits.timeoutSeconds, limits.cancel);
    api->easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    api->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    api->easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    api->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    HeaderSink headerSink{&result.headers};
    api->easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
    api->easy_setopt(c, CURLOPT_HEADERDATA, &headerSink);
    if (postBody) {
        api->easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        api->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
    }
    HeaderList list(nullptr, api->slist_free_all);
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        if (!SetHeaderLines(*api, c, headers, hops, current, postBody != nullptr, list)) {
            result.error = "no transfer could be made";
            return false;
        }
        api->easy_setopt(c, CURLOPT_URL, current.c_str());
        errorText[0] = 0;
        result.body.clear();
        result.headers.clear();
        const CURLcode code = api->easy_perform(c);
        if (code != CURLE_OK) {
            result.error = FailureText(*api, code, sink, headerSink, errorText);
            result.curlCode = int(code);
            result.body.clear();
            return false;
        }
        api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
        result.url = current;
        if (hops.answered) hops.answered(current, result.headers);
        // A body goes only where the caller sent it: a POST follows no redirect, unless
        // the caller goes on with a GET after it.
        char* location = nullptr;
        const bool asGet = postBody && hops.postRedirectsAsGet &&
                           (result.status == 301 || result.status == 302 || result.status == 303);
        if ((postBody && !asGet) || result.status < 300 || result.status > 399 ||
            api->easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            return true;
        const std::string next = location;
        const ParsedURL to = ParseHttpURL(next);
        if (redirects == kMaxRedirects || !RedirectAllowed(at, to)) {
            result.error = redirects == kMaxRedirects ? "too many redirects" : RefusedRedirectText(to);
            result.body.clear();
            result.status = 0;
            return false;
        }
        if (postBody) {
            api->easy_setopt(c, CURLOPT_HTTPGET, 1L);
            postBody = nullptr;
        }
        current = next;
        at = to;
    }
}

} // namespace

bool CPHttpGet(const std::string& url, CPHttpResult& result, const CPTransferLimits& limits) {
    return Transfer(url, nullptr, {}, {}, result, limits);
}

bool CPHttpPost(const std::string& url, const std::string& body, const std::vector<std::string>& headers,
                CPHttpResult& result, const CPTransferLimits& limits) {
    return Transfer(url, &body, headers, {}, result, limits);
}

bool CPHttpTransfer(const std::string& url, const std::string* body, const std::vector<std::string>& headers,
                    const CPHttpHops& hops, CPHttpResult& result, const CPTransferLimits& limits) {
    return Transfer(url, body, headers, hops, result, limits);
}

namespace {

std::string FromPascal(const unsigned char* text) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

// The answer of a GET or a POST of the download functions into the caller's buffer.
bool Download(const std::string& url, const std::string* body, Handle* buffer) {
    CPHttpResult result;
    if (!CPHttpTransfer(url, body, {}, {}, result)) {
        if (!HttpScheme(url).empty()) PlatformLog("download " + CPURLForLog(url) + ": " + result.error);
        return false;
    }
    if (result.status >= 400) {
        PlatformLog("download " + CPURLForLog(url) + ": the server answered " + std::to_string(result.status));
        return false;
    }
    if (!buffer) return true;
    const size_t n = result.body.size();
    if (*buffer == nullptr) {
        *buffer = PlatformNewHandle(n);
        if (!*buffer) return false;
    } else if (!PlatformSetHandleSize(*buffer, n)) {
        return false;
    }
    if (n) std::memcpy(**buffer, result.body.data(), n);
    return true;
}

} // namespace

bool CPDownloadURL(const unsigned char* address, Handle* buffer) {
    if (!address || !buffer) return false;
    return Download(FromPascal(address), nullptr, buffer);
}

bool CPDownloadURLUsingPostMethod(const unsigned char* address, const unsigned char* body, Handle* buffer) {
    if (!address || !body) return false;
    // Sent in ASCII: what ASCII lacks goes as "?", one byte for one character.
    std::string ascii(reinterpret_cast<const char*>(body + 1), body[0]);
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return Download(FromPascal(address), &ascii, buffer);
}

bool CPDisplayHTMLPage(const FSSpec& file) {
    return CPOpenFile(file, false);
}

bool CPMakeNewMail(const unsigned char* address) {
    if (!address || address[0] == 0) return false;
    std::string mail = FromPascal(address);
    for (unsigned char c : mail)
        if (c <= ' ' || c == 0x7F) return false;
    // Always a mail address to the desktop, whatever the text begins with.
    std::string start = mail.substr(0, 7);
    for (char& c : start)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (start != "mailto:") mail = "mailto:" + mail;
    return PlatformGetDesktop().RunProgram({"xdg-open", mail});
}

bool CPURLCallbackProc(void*, long) {
    return false;
}

bool CPDisplayWebBrowser(const unsigned char* address) {
    if (!address || address[0] == 0) return false;
    const std::string url = FromPascal(address);
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    std::string start = url.substr(0, 8);
    for (char& c : start)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (start.rfind("http://", 0) != 0 && start.rfind("https://", 0) != 0) return false;
    if (HttpScheme(url).empty()) return false;
    return PlatformGetDesktop().RunProgram({"xdg-open", url});
}

// An address as the log may show it: scheme, host, port and path, without the user, the
// password, the query or the fragment, which may carry a key or a session.
std::string CPURLForLog(const std::string& url) {
    const CPCurlApi* api = CPCurl();
    if (!api) return "(address)";
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(api->url(), api->url_cleanup);
    if (!parsed || api->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(address)";
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string out;
        if (api->url_get(parsed.get(), which, &text, 0) == CURLUE_OK && text) {
            out = text;
            api->free(text);
        }
        return out;
    };
    std::string port = part(CURLUPART_PORT);
    return part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port) +
           part(CURLUPART_PATH);
}

std::string CPURLHost(const std::string& url) {
    return ParseHttpURL(url).host;
}

bool CPIsLocalHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

std::string CPURLEncodeValue(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void CPSetInternetProbeHost(const std::string& host) {
    std::lock_guard<std::mutex> lock(gProbeHostMutex);
    gProbeHost = host;
}

bool CPGetInternetConnectionStatus(CPInternetConnectionStatus* status) {
    if (!status) return false;
    *status = PlatformHostHasRoute(ProbeHost()) ? kCPInternetReachable : kCPInternetNotReachable;
    return true;
}

bool CPIsConnectedToInternet() {
    CPInternetConnectionStatus status = kCPInternetNotReachable;
    return CPGetInternetConnectionStatus(&status) && status == kCPInternetReachable;
}

bool CPHostCanBeReached(const unsigned char* host) {
    if (!host || host[0] == 0) return false;
    return PlatformHostHasRoute(FromPascal(host));
}
