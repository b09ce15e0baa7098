// Web access for the rest of the program: a synchronous download of an address into
// memory (HTTP or HTTPS through libcurl, certificates and host names checked), and
// whether the network can reach a host at all, asked of the system without sending
// anything to that host.
#pragma once

#include "platform/MemoryHandle.h"

#include <cstdint>
#include <string>
#include <vector>

// The answer of one GET: the HTTP status and the body. A transport failure (no
// answer at all) is an error text instead.
struct CPHttpResult {
    long status = 0;
    std::string body;
    std::string error;
    int curlCode = 0; // the transport's own code when no answer came
};

// One GET of an http or https address, following at most five redirects that stay on
// http or https (an https address never falls back to http). Answers false with
// result.error when no answer came, when the address is not a valid http(s) URL, or
// when the body would pass maxBytes.
bool CPHttpGet(const std::string& url, CPHttpResult& result, long timeoutSeconds = 60,
               size_t maxBytes = size_t(16) << 20);

// One POST of the body to an http or https address, with the same checks and limits as
// CPHttpGet except that no redirect is followed (a 3xx answer is given as it came);
// headers are whole lines without their line end ("Content-Length: 12").
bool CPHttpPost(const std::string& url, const std::string& body, const std::vector<std::string>& headers,
                CPHttpResult& result, long timeoutSeconds = 60, size_t maxBytes = size_t(16) << 20);

// The address (at most 255 characters, Mac Roman) downloaded into *buffer (made when
// null, else resized to the answer). false, the buffer untouched, when the address is
// no http(s) URL or no answer came (one line goes to the system log); the HTTP status
// is not judged: a server's error page is stored like any answer.
bool CPDownloadURL(const unsigned char* address, Handle* buffer);

// Opens an http or https address in the user's web browser (xdg-open, through the
// platform desktop); any other address (a file, a program's scheme, text with spaces
// or control characters) is refused: false.
bool CPDisplayWebBrowser(const unsigned char* address);

// The host of an http or https address as a transfer of it would read it (user
// information and port left out, an IPv6 address without brackets, lower case); empty
// for any other address. Checks of an address's host use it, so that they judge the
// server the transfer would reach.
std::string CPURLHost(const std::string& url);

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
