#include "app/VUVWebSite.h"

#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"
#include "script/CPWebAccess.h"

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
    const std::string mark = "^" + std::to_string(n);
    const size_t at = address.find(mark);
    if (at == std::string::npos) return;
    address.replace(at, mark.size(), CPURLEncodeValue(PlatformMacRomanToUTF8(macRoman)));
}

// The host part of an address ("https://host:port/…" gives "host").
std::string HostName(const std::string& address) {
    size_t start = address.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = address.find_first_of(":/?#", start);
    std::string host = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (host.size() > 1 && host.front() == '[') host = host.substr(1, host.size() - 2);
    return host;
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

bool VUVRequestWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                           unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                           const unsigned char* extra1, const unsigned char* extra2) {
    if (!urlTemplate) return false;
    std::string address = FromPascal(urlTemplate);
    Str255 version;
    CPGetApplicationVersion(version);
    Insert(address, 1, kProductCode);
    Insert(address, 2, FromPascal(version));
    Insert(address, 3, "MAC");
    Insert(address, 4, "FR");
    if (extra1) Insert(address, 5, FromPascal(extra1));
    if (extra2) Insert(address, 6, FromPascal(extra2));

    Str255 host;
    CPStrCopy(CPString(HostName(address).c_str()), host);
    if (!CPIsConnectedToInternet() || !CPHostCanBeReached(host)) return false;
    CPHttpResult answer;
    if (!CPHttpGet(address, answer)) return false;

    CPHandleStream stream;
    int32_t size = int32_t(answer.body.size());
    stream.WriteData(answer.body.data(), &size);
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream fields(stream);
    bool found = false;
    bool endOfData = stream.GetLength() == 0;
    while (!endOfData) {
        Str255 name = {}, value = {};
        bool endOfRecord = false;
        endOfData = fields.ReadField(name, &endOfRecord);
        if (endOfRecord || endOfData) break; // a name alone ends the reading
        endOfData = fields.ReadField(value, &endOfRecord);
        if (!endOfRecord && !endOfData) break; // more than two fields
        if (name1 && value1 && CPEqualString(name, name1, false)) {
            CPStrCopy(value, value1);
            found = true;
        }
        if (name2 && value2 && CPEqualString(name, name2, false)) {
            CPStrCopy(value, value2);
            found = true;
        }
    }
    return found;
}
