// libcurl, loaded on first use and globally initialised once.
#pragma once

#include <curl/curl.h>

#include <atomic>

struct CPCurlApi {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;
};

// The library's functions; null when it cannot be loaded or initialised (logged once).
const CPCurlApi* CPCurl();

// What every transfer of the program sets: certificates and host names checked
// (against the trusted certificates of CPWebAccess.h when some are set), the network
// timeouts and the whole time limit; with a cancel flag, the transfer ends soon after
// the flag is set (from any thread), with CURLE_ABORTED_BY_CALLBACK.
void CPCurlCommonOptions(const CPCurlApi& api, CURL* curl, long totalSeconds,
                         const std::atomic<bool>* cancel);
