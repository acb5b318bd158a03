/*
 * Binds the handful of libcurl functions the mail code calls to a table of function pointers, at
 * run time and once per process. A failed attempt is remembered too, so later callers get null
 * without a new try.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace kivbase {

namespace {

template <typename T> bool Find(void* library, const char* name, T& fn) {
    fn = reinterpret_cast<T>(dlsym(library, name));
    return fn != nullptr;
}

const SCurlLibrary* Load() {
    // The soname the development package links against.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    // Static because the returned pointer outlives this call.
    static SCurlLibrary curl{};
    if (!Find(library, "curl_global_init", curl.global_init) ||
        !Find(library, "curl_easy_init", curl.easy_init) ||
        !Find(library, "curl_easy_setopt", curl.easy_setopt) ||
        !Find(library, "curl_easy_perform", curl.easy_perform) ||
        !Find(library, "curl_easy_getinfo", curl.easy_getinfo) ||
        !Find(library, "curl_easy_cleanup", curl.easy_cleanup) ||
        !Find(library, "curl_slist_append", curl.slist_append) ||
        !Find(library, "curl_slist_free_all", curl.slist_free_all)) {
        dlclose(library);
        return nullptr;
    }
    // Global initialisation must precede any handle; call_once in CurlLibrary keeps it from
    // running in two threads at once.
    curl.global_init(CURL_GLOBAL_DEFAULT);
    return &curl;
}

} // namespace

const SCurlLibrary* CurlLibrary() {
    static std::once_flag once;
    static const SCurlLibrary* curl = nullptr;
    std::call_once(once, [] { curl = Load(); });
    return curl;
}

} // namespace kivbase
