/*
 * Loads libcurl on first use, binds every call in the CurlLibrary table by name, and runs
 * libcurl's global initialisation once. load() builds the table in a function-local static, so
 * concurrent first callers wait for a single load; it then publishes the table's address in
 * `loaded` with release ordering, which lets curl() skip load() afterwards. Failing to open the
 * file or to find any symbol prints the reason and ends the process.
 */
#include "net/CurlLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "base/LoadedLibrary.h"

namespace net {

namespace {

constexpr const char* kCurlFile = "libcurl.so.4";

// `what` is the loader's error text or the name of the symbol that was not found; a null text
// prints "?".
[[noreturn]] void curlCannotLoad(const char* what) {
    std::fprintf(stderr, "tamvo: cannot use %s: %s\n", kCurlFile, what ? what : "?");
    std::abort();
}

CurlLibrary loadCurl() {
    const base::LoadedLibrary library(kCurlFile);
    if (!library.isOpen()) curlCannotLoad(library.error().c_str());
    const auto bindCurlCall = [&](const char* name, auto& call) {
        if (!library.bind(name, call)) curlCannotLoad(name);
    };
    CurlLibrary calls{};
    bindCurlCall("curl_global_init", calls.global_init);
    bindCurlCall("curl_easy_init", calls.easy_init);
    bindCurlCall("curl_easy_setopt", calls.easy_setopt);
    bindCurlCall("curl_easy_getinfo", calls.easy_getinfo);
    bindCurlCall("curl_easy_perform", calls.easy_perform);
    bindCurlCall("curl_easy_reset", calls.easy_reset);
    bindCurlCall("curl_easy_cleanup", calls.easy_cleanup);
    bindCurlCall("curl_easy_strerror", calls.easy_strerror);
    bindCurlCall("curl_multi_init", calls.multi_init);
    bindCurlCall("curl_multi_setopt", calls.multi_setopt);
    bindCurlCall("curl_multi_add_handle", calls.multi_add_handle);
    bindCurlCall("curl_multi_remove_handle", calls.multi_remove_handle);
    bindCurlCall("curl_multi_socket_action", calls.multi_socket_action);
    bindCurlCall("curl_multi_perform", calls.multi_perform);
    bindCurlCall("curl_multi_fdset", calls.multi_fdset);
    bindCurlCall("curl_multi_timeout", calls.multi_timeout);
    bindCurlCall("curl_multi_socket_all", calls.multi_socket_all);
    bindCurlCall("curl_multi_info_read", calls.multi_info_read);
    bindCurlCall("curl_multi_strerror", calls.multi_strerror);
    bindCurlCall("curl_multi_cleanup", calls.multi_cleanup);
    bindCurlCall("curl_share_init", calls.share_init);
    bindCurlCall("curl_share_setopt", calls.share_setopt);
    bindCurlCall("curl_share_cleanup", calls.share_cleanup);
    bindCurlCall("curl_slist_append", calls.slist_append);
    bindCurlCall("curl_slist_free_all", calls.slist_free_all);
    // Runs only after every call has been bound, and only once, since loadCurl runs only inside
    // the static's initialisation.
    calls.global_init(CURL_GLOBAL_DEFAULT);
    return calls;
}

}  // namespace

namespace curl_library {

std::atomic<const CurlLibrary*> loaded{nullptr};

const CurlLibrary& load() {
    static const CurlLibrary calls = loadCurl();
    // Every caller stores the same address, so storing it again on each call leaves it unchanged.
    loaded.store(&calls, std::memory_order_release);
    return calls;
}

}  // namespace curl_library

}  // namespace net
