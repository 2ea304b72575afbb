#include "net/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace net {

namespace {

constexpr const char* kCurlFile = "libcurl.so.4";

[[noreturn]] void curlCannotLoad(const char* what) {
    std::fprintf(stderr, "tamvo: cannot use %s: %s\n", kCurlFile, what ? what : "?");
    std::abort();
}

template <class Call>
void bindCurlCall(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(::dlsym(library, name));
    if (!call) curlCannotLoad(name);
}

CurlLibrary loadCurl() {
    // Kept for the life of the process, like any library linked in.
    void* library = ::dlopen(kCurlFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) curlCannotLoad(::dlerror());
    CurlLibrary calls{};
    bindCurlCall(library, "curl_global_init", calls.global_init);
    bindCurlCall(library, "curl_easy_init", calls.easy_init);
    bindCurlCall(library, "curl_easy_setopt", calls.easy_setopt);
    bindCurlCall(library, "curl_easy_getinfo", calls.easy_getinfo);
    bindCurlCall(library, "curl_easy_perform", calls.easy_perform);
    bindCurlCall(library, "curl_easy_reset", calls.easy_reset);
    bindCurlCall(library, "curl_easy_cleanup", calls.easy_cleanup);
    bindCurlCall(library, "curl_easy_strerror", calls.easy_strerror);
    bindCurlCall(library, "curl_multi_init", calls.multi_init);
    bindCurlCall(library, "curl_multi_setopt", calls.multi_setopt);
    bindCurlCall(library, "curl_multi_add_handle", calls.multi_add_handle);
    bindCurlCall(library, "curl_multi_remove_handle", calls.multi_remove_handle);
    bindCurlCall(library, "curl_multi_socket_action", calls.multi_socket_action);
    bindCurlCall(library, "curl_multi_info_read", calls.multi_info_read);
    bindCurlCall(library, "curl_multi_strerror", calls.multi_strerror);
    bindCurlCall(library, "curl_multi_cleanup", calls.multi_cleanup);
    bindCurlCall(library, "curl_share_init", calls.share_init);
    bindCurlCall(library, "curl_share_setopt", calls.share_setopt);
    bindCurlCall(library, "curl_share_cleanup", calls.share_cleanup);
    bindCurlCall(library, "curl_slist_append", calls.slist_append);
    bindCurlCall(library, "curl_slist_free_all", calls.slist_free_all);
    calls.global_init(CURL_GLOBAL_DEFAULT);
    return calls;
}

}  // namespace

const CurlLibrary& curl() {
    static const CurlLibrary calls = loadCurl();
    return calls;
}

}  // namespace net
