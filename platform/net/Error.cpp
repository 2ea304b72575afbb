#include "net/Error.h"

#include <curl/curl.h>

#include <cerrno>

namespace net {

std::string descriptionForCode(int code) {
    switch (code) {
        case kErrorCancelled:
            return "已取消";
        case kErrorTimedOut:
            return "请求超时。";
        case kErrorCannotFindHost:
            return "未能找到使用指定主机名的服务器。";
        case kErrorCannotConnectToHost:
            return "未能连接到服务器。";
        case kErrorNotConnectedToInternet:
            return "似乎已断开与互联网的连接。";
        case kErrorBadServerResponse:
            return "服务器响应有误。";
        default:
            return "发生了未知错误。";
    }
}

Error Error::withCode(int code, std::string detail) {
    return Error{code, descriptionForCode(code), std::move(detail)};
}

Error errorForCurlCode(int curlCode, long osErrno, std::string detail) {
    switch (curlCode) {
        case CURLE_COULDNT_CONNECT:
            // No route at all means this machine has no network; a refused or
            // unreachable host is the server's side.
            if (osErrno == ENETUNREACH || osErrno == ENETDOWN) {
                return Error::withCode(kErrorNotConnectedToInternet, std::move(detail));
            }
            return Error::withCode(kErrorCannotConnectToHost, std::move(detail));
        case CURLE_OPERATION_TIMEDOUT:
            return Error::withCode(kErrorTimedOut, std::move(detail));
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Error::withCode(kErrorCannotFindHost, std::move(detail));
        case CURLE_ABORTED_BY_CALLBACK:
            return Error::withCode(kErrorCancelled, std::move(detail));
        default:
            return Error::withCode(kErrorUnknown, std::move(detail));
    }
}

}  // namespace net
