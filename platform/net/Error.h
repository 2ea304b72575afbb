#pragma once
// A transport failure (no HTTP reply at all), described the way the phone
// platform describes it: a negative URL error number and a Chinese text that
// screens show and, for "未能连接到服务器。", compare.

#include <string>

namespace net {

enum ErrorCode : int {
    kErrorUnknown = -1,
    kErrorCancelled = -999,
    kErrorTimedOut = -1001,
    kErrorCannotFindHost = -1003,
    kErrorCannotConnectToHost = -1004,
    // The server answered, but with an error page in place of its reply.
    kErrorBadServerResponse = -1011,
    kErrorNotConnectedToInternet = -1009,
};

struct Error {
    int code = kErrorUnknown;
    std::string localizedDescription;
    // What the transfer library said, for the log only.
    std::string detail;

    static Error withCode(int code, std::string detail = {});
};

// The platform's text for a code ("发生了未知错误。" for codes it does not know).
std::string descriptionForCode(int code);

// Maps a libcurl result (and the system error number it saw) to an Error.
Error errorForCurlCode(int curlCode, long osErrno, std::string detail = {});

}  // namespace net
