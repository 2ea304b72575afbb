#pragma once
// libcurl, mapped by the first transfer (or cookie read) instead of at
// start: with the TLS, compression, directory and Kerberos libraries it
// brings it is a third of everything a start would otherwise load, and a
// program's first frame sends nothing (its transfers start once that frame
// is drawn, base/FirstFrame.h). Thread-safe; only this library includes it.

#include <curl/curl.h>

#include <atomic>

namespace net {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_setopt) multi_setopt;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_socket_action) multi_socket_action;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_fdset) multi_fdset;
    decltype(&curl_multi_timeout) multi_timeout;
    // Declared deprecated by libcurl's header for driving transfers; used
    // only to have every transfer's sockets reported (TransferLoop).
    CURLMcode (*multi_socket_all)(CURLM*, int*);
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_share_init) share_init;
    decltype(&curl_share_setopt) share_setopt;
    decltype(&curl_share_cleanup) share_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

namespace curl_library {
// Set once the library is loaded; read on every call, so it is inline.
extern std::atomic<const CurlLibrary*> loaded;
const CurlLibrary& load();
}  // namespace curl_library

// The library's calls, loaded and globally initialised on first use. A
// system without libcurl ends the program here, with the reason, as a
// missing library at start would have.
inline const CurlLibrary& curl() {
    if (const CurlLibrary* calls = curl_library::loaded.load(std::memory_order_acquire)) return *calls;
    return curl_library::load();
}

}  // namespace net
