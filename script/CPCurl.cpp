#include "script/CPCurl.h"

#include "platform/Library.h"
#include "platform/System.h"
#include "script/CPWebAccess.h"

#include <mutex>
#include <string>
#include <type_traits>

namespace {

const CPCurlApi* Load() {
    const std::string without = "rien ne peut être demandé au réseau (téléchargements, courrier, mise à jour)";
    void* library = PlatformOpenLibrary(KAMBRIO_CURL_LIBRARY, without);
    if (!library) return nullptr;
    // Kept loaded for the life of the process, as if it were linked.
    static CPCurlApi api;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        complete = complete && PlatformBind(library, KAMBRIO_CURL_LIBRARY, name, function, without);
    };
    decltype(&::curl_global_init) global_init = nullptr;
    bind(global_init, "curl_global_init");
    bind(api.easy_init, "curl_easy_init");
    bind(api.easy_cleanup, "curl_easy_cleanup");
    bind(api.easy_setopt, "curl_easy_setopt");
    bind(api.easy_perform, "curl_easy_perform");
    bind(api.easy_getinfo, "curl_easy_getinfo");
    bind(api.easy_strerror, "curl_easy_strerror");
    bind(api.slist_append, "curl_slist_append");
    bind(api.slist_free_all, "curl_slist_free_all");
    bind(api.url, "curl_url");
    bind(api.url_cleanup, "curl_url_cleanup");
    bind(api.url_set, "curl_url_set");
    bind(api.url_get, "curl_url_get");
    bind(api.free, "curl_free");
    if (!complete) return nullptr;
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        PlatformLog("web access: " KAMBRIO_CURL_LIBRARY " does not start");
        return nullptr;
    }
    return &api;
}

} // namespace

const CPCurlApi* CPCurl() {
    static const CPCurlApi* const api = Load();
    return api;
}

namespace {

std::atomic<long> sConnectSeconds{CPNetworkTimeouts().connectSeconds};
std::atomic<long> sStallSeconds{CPNetworkTimeouts().stallSeconds};
std::mutex sTrustedMutex;
std::string sTrusted; // a PEM file, empty for the system's authorities

// Called by the transfer about once a second, and more often while data moves.
int CheckCancel(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

CPNetworkTimeouts CPGetNetworkTimeouts() {
    return {sConnectSeconds.load(), sStallSeconds.load()};
}

void CPSetNetworkTimeouts(const CPNetworkTimeouts& timeouts) {
    sConnectSeconds = timeouts.connectSeconds;
    sStallSeconds = timeouts.stallSeconds;
}

void CPSetTrustedCertificates(const std::string& pemFile) {
    std::lock_guard<std::mutex> lock(sTrustedMutex);
    sTrusted = pemFile;
}

void CPCurlCommonOptions(const CPCurlApi& api, CURL* curl, long totalSeconds,
                         const std::atomic<bool>* cancel) {
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        std::lock_guard<std::mutex> lock(sTrustedMutex);
        // curl copies the text: the setting may change while the transfer runs.
        if (!sTrusted.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, sTrusted.c_str());
    }
    const CPNetworkTimeouts limits = CPGetNetworkTimeouts();
    api.easy_setopt(curl, CURLOPT_TIMEOUT, totalSeconds);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    // Timers by signal would reach other threads: a transfer may run off the main thread.
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (cancel) {
        api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        api.easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
        api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
}
