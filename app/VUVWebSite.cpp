#include "app/VUVWebSite.h"
#include "platform/FalseRestrict.h"

#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kProductCode = "KMB";
constexpr const char* kDefaultHost = "https://www.kambrio.fr/";

std::string& Host() {
    static std::string host = [] {
        const char* set = std::getenv("KAMBRIO_WEBSITE");
        std::string h = set && *set ? set : kDefaultHost;
        if (h.back() != '/') h += '/';
        return h;
    }();
    return host;
}

std::string FromPascal(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// The value made safe for a query and put in place of ^n (Mac Roman bytes as UTF-8).
void Insert(std::string& address, int n, const std::string& macRoman) {
    KAMBRIO_FALSE_RESTRICT_BEGIN
    const std::string mark = "^" + std::to_string(n);
    KAMBRIO_FALSE_RESTRICT_END
    const size_t at = address.find(mark);
    if (at == std::string::npos) return;
    address.replace(at, mark.size(), CPURLEncodeValue(PlatformMacRomanToUTF8(macRoman)));
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The site is asked over https; plain http only reaches this computer (a local
// stand-in of the site), never a server on the network.
bool SecureOrLocal(const std::string& address) {
    const std::string scheme = Lower(address.substr(0, address.find("://")));
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    return CPIsLocalHost(CPURLHost(address));
}

} // namespace

std::string VUVGetWebSiteHost() {
    return Host();
}

void VUVSetWebSiteHost(const std::string& host) {
    Host() = host.empty() || host.back() == '/' ? host : host + "/";
}

std::string VUVWebSiteQuery(const char* query, std::initializer_list<const char*> extraKeys) {
    std::string address = Host() + "index.php?query=" + query + "&product=^1&version=^2&platform=^3&loc=^4";
    int n = 5;
    for (const char* key : extraKeys)
        address += std::string("&") + key + "=^" + std::to_string(n++);
    return address;
}

void VUVReadWebSiteAnswer(const std::string& answer, VUVWebSiteField* fields, size_t count) {
    CPHandleStream stream;
    int32_t size = int32_t(answer.size());
    stream.WriteData(answer.data(), &size);
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream reader(stream);
    bool endOfData = stream.GetLength() == 0;
    while (!endOfData) {
        Str255 name = {}, value = {};
        bool endOfRecord = false;
        endOfData = reader.ReadField(name, &endOfRecord);
        if (endOfRecord || endOfData) break; // a name alone ends the reading
        endOfData = reader.ReadField(value, &endOfRecord);
        if (!endOfRecord && !endOfData) break; // more than two fields
        for (size_t n = 0; n < count; ++n) {
            if (!fields[n].name || !fields[n].value || !CPEqualString(name, fields[n].name, false)) continue;
            CPStrCopy(value, fields[n].value);
            fields[n].found = true;
        }
    }
}

std::string VUVWebSiteAddress(const unsigned char* urlTemplate, const unsigned char* extra1,
                              const unsigned char* extra2) {
    if (!urlTemplate) return {};
    std::string address = FromPascal(urlTemplate);
    Str255 version;
    CPGetApplicationVersion(version);
    Insert(address, 1, kProductCode);
    Insert(address, 2, FromPascal(version));
    Insert(address, 3, "MAC");
    Insert(address, 4, "FR");
    if (extra1) Insert(address, 5, FromPascal(extra1));
    if (extra2) Insert(address, 6, FromPascal(extra2));
    return SecureOrLocal(address) ? address : std::string();
}

bool VUVFetchWebSite(const std::string& address, CPHttpResult& answer, const std::atomic<bool>* cancel) {
    answer = CPHttpResult();
    const std::string host = CPURLHost(address);
    unsigned char pascal[256] = {};
    pascal[0] = uint8_t(std::min<size_t>(host.size(), 255));
    std::memcpy(pascal + 1, host.data(), pascal[0]);
    if (!CPIsConnectedToInternet() || !CPHostCanBeReached(pascal)) {
        answer.error = "the site cannot be reached";
        return false;
    }
    CPTransferLimits limits;
    limits.cancel = cancel;
    if (!CPHttpGet(address, answer, limits)) return false;
    // A server's error page is no answer of the site.
    if (answer.status < 200 || answer.status > 299) {
        answer.error = "the site answered with the status " + std::to_string(answer.status);
        return false;
    }
    return true;
}

bool VUVRequestWebSite(const unsigned char* urlTemplate, const unsigned char* extra1,
                       const unsigned char* extra2, VUVWebSiteField* fields, size_t count) {
    const std::string address = VUVWebSiteAddress(urlTemplate, extra1, extra2);
    CPHttpResult answer;
    if (address.empty() || !VUVFetchWebSite(address, answer)) return false;
    VUVReadWebSiteAnswer(answer.body, fields, count);
    return true;
}

bool VUVRequestWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                           unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                           const unsigned char* extra1, const unsigned char* extra2) {
    VUVWebSiteField fields[2] = {{name1, value1}, {name2, value2}};
    if (!VUVRequestWebSite(urlTemplate, extra1, extra2, fields, 2)) return false;
    return fields[0].found || fields[1].found;
}

bool VUVIsWebSiteScriptAddress(const unsigned char* address) {
    if (!address) return false;
    const std::string text = FromPascal(address);
    if (Lower(text.substr(0, 8)) != "https://") return false;
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7F) return false;
    const std::string authority = text.substr(8, text.find_first_of("/?#", 8) - 8);
    if (authority.find('@') != std::string::npos) return false;
    const std::string host = CPURLHost(text);
    return !host.empty() && host == CPURLHost(Host());
}
