#pragma once
// libcurl, loaded when the first web request starts rather than linked: a game that never
// fetches a list never maps it and the libraries it pulls in (TLS, HTTP/2, Kerberos, LDAP, ...),
// and every start is spared their loading.
#include <curl/curl.h>

#include <string>

namespace zw {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;

    // The library, loaded and initialised on the first call and kept for the rest of the run.
    // Null when it cannot be loaded; `why` then says what is missing (the same on every call).
    static const CurlLibrary* get(std::string& why);
};

}  // namespace zw
