/*
 * Opens libcurl at run time and fills a table of function pointers that the web code calls
 * through. The first call to CurlLibrary::get builds the one Loaded object: it opens the library,
 * looks up each function and then runs curl's global initialisation. The table is handed out only
 * if all three steps succeed; otherwise the reason is kept and repeated to each caller.
 */
#include "platform/web/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace zw {

namespace {

// The runtime library of the libcurl headers we build against (the development package's
// libcurl.so is only a link-time name).
const char* const kLibraryName = "libcurl.so.4";

// `library` points at this object's own `api`, so a Loaded must not be copied or moved.
struct Loaded {
    CurlLibrary api{};
    const CurlLibrary* library = nullptr;
    std::string why;

    Loaded() {
        // RTLD_NOW makes unresolved symbols fail here, where the failure can be reported, rather
        // than at a later call.
        void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* e = dlerror();
            why = std::string("cannot load ") + kLibraryName + (e ? std::string(": ") + e : std::string());
            return;
        }
        bool complete = true;
        // Looks up one function and casts it to its slot's type. Only the first missing name goes
        // into `why`; later ones leave it alone.
        auto bind = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            if (!slot && complete) {
                complete = false;
                why = std::string(kLibraryName) + " has no " + name;
            }
        };
        bind(api.global_init, "curl_global_init");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.easy_strerror, "curl_easy_strerror");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_info_read, "curl_multi_info_read");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.url, "curl_url");
        bind(api.url_set, "curl_url_set");
        bind(api.url_get, "curl_url_get");
        bind(api.url_cleanup, "curl_url_cleanup");
        bind(api.free, "curl_free");
        if (!complete) return;  // the handle stays open: nothing of it is used
        if (CURLcode rc = api.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
            why = std::string(kLibraryName) + " cannot start: " + api.easy_strerror(rc);
            return;
        }
        library = &api;
    }
};

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& why) {
    // Never destroyed: requests and their handles may outlive other statics.
    static Loaded* loaded = new Loaded;
    // Overwrites the caller's text each time, with an empty string when the library is ready.
    why = loaded->why;
    return loaded->library;
}

}  // namespace zw
