// Web access for the rest of the program: a synchronous download of an address into
// memory (HTTP or HTTPS through libcurl, certificates and host names checked), and
// whether the network can reach a host at all, asked of the system without sending
// anything to that host.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How long a transfer waits: the connection must be made within connectSeconds, and
// once made, less than a byte a second for stallSeconds ends it. A trickling or silent
// server costs at most that much, whatever the transfer's whole time limit.
struct CPNetworkTimeouts {
    long connectSeconds = 10;
    long stallSeconds = 20;
};
// The timeouts every HTTP and SMTP transfer of the program uses (a setting: tests
// shorten them); safe to read from any thread.
CPNetworkTimeouts CPGetNetworkTimeouts();
void CPSetNetworkTimeouts(const CPNetworkTimeouts& timeouts);

// The certificate authorities (a PEM file) that TLS transfers trust in place of the
// system's; empty for the system's own. For a private server, and for tests.
void CPSetTrustedCertificates(const std::string& pemFile);

// The answer of one GET: the HTTP status and the body. A transport failure (no
// answer at all) is an error text instead.
struct CPHttpResult {
    long status = 0;
    std::string body;
    std::string error;
    int curlCode = 0;    // the transport's own code when no answer came
    std::string url;     // the address that gave the answer, after the redirects
    std::string headers; // the answer's header lines, each ended by CR LF
};

// The limits of one transfer: its whole time, the size of the answer, and a flag that
// cancels it from another thread (none when null).
struct CPTransferLimits {
    long timeoutSeconds = 60;
    size_t maxBytes = size_t(16) << 20;
    const std::atomic<bool>* cancel = nullptr;
    // When set, the body of a successful answer (2xx) goes here piece by piece as it
    // comes, not into result.body, and maxBytes does not bound it (the receiver keeps
    // what it needs); false from it ends the transfer, which then fails.
    std::function<bool(const char* data, size_t size)> stream;
};

// One GET of an http or https address, following at most five redirects, each to an
// https address or, from a plain-http address of this computer, to the same host (an
// https address never falls back to http, and no http page of the network is reached
// through a redirect). Answers false with result.error when no answer came, when the
// address is not a valid http(s) URL, when a redirect is refused, or when the body
// would pass the limit.
bool CPHttpGet(const std::string& url, CPHttpResult& result, const CPTransferLimits& limits = {});

// One POST of the body to an http or https address, with the same checks and limits as
// CPHttpGet except that no redirect is followed (a 3xx answer is given as it came);
// headers are whole lines without their line end ("Content-Length: 12").
bool CPHttpPost(const std::string& url, const std::string& body, const std::vector<std::string>& headers,
                CPHttpResult& result, const CPTransferLimits& limits = {});

// What a transfer asks and tells its caller at each answer of a redirection chain: the
// header lines to send to an address (asked before each request, the first included),
// and the header text of each answer with the address that gave it.
struct CPHttpHops {
    std::function<std::vector<std::string>(const std::string& url)> headersFor;
    std::function<void(const std::string& url, const std::string& headers)> answered;
    // A POST answered 301, 302 or 303 goes on as a GET without its body, as a browser
    // does after a form; otherwise a POST follows no redirect.
    bool postRedirectsAsGet = false;
};

// A GET (body null) or POST with the checks and limits of CPHttpGet, asking hops at
// each step.
bool CPHttpTransfer(const std::string& url, const std::string* body, const std::vector<std::string>& headers,
                    const CPHttpHops& hops, CPHttpResult& result, const CPTransferLimits& limits = {});

// The address (at most 255 characters, Mac Roman) downloaded into *buffer (made when
// null, else resized to the answer). false, the buffer untouched, when the address is
// no http(s) URL, no answer came (one line goes to the system log) or the server
// answered an error (a status of 400 or more): an error page is never taken for the
// document asked for.
bool CPDownloadURL(const unsigned char* address, Handle* buffer);
// The body text (Mac Roman, sent as ASCII: other characters become "?") posted to the
// address, the answer into *buffer as CPDownloadURL does; a null buffer stores nothing.
bool CPDownloadURLUsingPostMethod(const unsigned char* address, const unsigned char* body, Handle* buffer);

// Opens a local HTML file with the application the desktop gives it.
bool CPDisplayHTMLPage(const FSSpec& file);
// A mail address (with or without "mailto:") opened in the user's mail program (as a
// "mailto:" address, by argument, never through a shell); one with blanks or control
// characters is refused.
bool CPMakeNewMail(const unsigned char* address);
// The hook of a transfer's events: it leaves them all to the transfer.
bool CPURLCallbackProc(void* context, long event);

// Opens an http or https address in the user's web browser (xdg-open, through the
// platform desktop); any other address (a file, a program's scheme, text with spaces
// or control characters) is refused: false.
bool CPDisplayWebBrowser(const unsigned char* address);

// The host of an http or https address as a transfer of it would read it (user
// information and port left out, an IPv6 address without brackets, lower case); empty
// for any other address. Checks of an address's host use it, so that they judge the
// server the transfer would reach.
std::string CPURLHost(const std::string& url);
// An address as a log may show it: scheme, host, port and path, without the user, the
// password, the query or the fragment, which may carry a key or a session.
std::string CPURLForLog(const std::string& url);
// A host, as CPURLHost gives it, that is this computer's loopback.
bool CPIsLocalHost(const std::string& host);

// A URL query value: every byte but the unreserved ones percent-encoded, so that a
// value can never add a key or change the address.
std::string CPURLEncodeValue(const std::string& value);

// 1 not reachable, 2 reachable once a connection is made, 3 reachable now.
enum CPInternetConnectionStatus : short {
    kCPInternetNotReachable = 1,
    kCPInternetConnectionRequired = 2,
    kCPInternetReachable = 3,
};
// Whether a route leads to the probe host (below); false when the system could not say.
bool CPGetInternetConnectionStatus(CPInternetConnectionStatus* status);
bool CPIsConnectedToInternet();
// A host name or address (at most 255 characters) that resolves and has a route.
bool CPHostCanBeReached(const unsigned char* host);
// The host the connection status asks about (a public name server by default).
void CPSetInternetProbeHost(const std::string& host);
