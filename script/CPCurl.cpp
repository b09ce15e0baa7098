#include "script/CPCurl.h"

#include "platform/System.h"

#include <dlfcn.h>
#include <string>
#include <type_traits>

namespace {

const CPCurlApi* Load() {
    void* library = dlopen(KAMBRIO_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::string message = "web access: ";
        message += why ? why : KAMBRIO_CURL_LIBRARY;
        PlatformLog(message);
        return nullptr;
    }
    // Kept loaded for the life of the process, as if it were linked.
    static CPCurlApi api;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) complete = false;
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
    if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        PlatformLog("web access: " KAMBRIO_CURL_LIBRARY " is incomplete or does not start");
        return nullptr;
    }
    return &api;
}

} // namespace

const CPCurlApi* CPCurl() {
    static const CPCurlApi* const api = Load();
    return api;
}
