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
        case kErrorUnsupportedURL:
            return "不支持的URL";
        case kErrorCannotFindHost:
            return "未能找到使用指定主机名的服务器。";
        case kErrorCannotConnectToHost:
            return "未能连接到服务器。";
        case kErrorNetworkConnectionLost:
            return "网络连接已中断。";
        case kErrorNotConnectedToInternet:
            return "似乎已断开与互联网的连接。";
        case kErrorBadServerResponse:
            return "服务器响应有误。";
        case kErrorSecureConnectionFailed:
            return "发生了SSL错误，无法建立与该服务器的安全连接。";
        default:
            return "发生了未知错误。";
    }
}

Error Error::withCode(int code, std::string detail) {
    return Error{code, descriptionForCode(code), std::move(detail)};
}

Error Error::errorPage(long httpStatus) {
    auto error = withCode(kErrorBadServerResponse, "HTTP " + std::to_string(httpStatus));
    error.httpStatus = int(httpStatus);
    return error;
}

FailureKind failureKindOf(const Error& error) {
    if (error.earlierCopyUnsettled) return FailureKind::noAnswer;
    switch (error.code) {
        case kErrorUnknown:
        case kErrorUnsupportedURL:
        case kErrorCannotFindHost:
        case kErrorCannotConnectToHost:
        case kErrorNotConnectedToInternet:
        case kErrorSecureConnectionFailed:
            return FailureKind::neverSent;
        case kErrorBadServerResponse:
            // A gateway in front of the server gave up waiting for it (or
            // lost it) while the server may have gone on with the work.
            return isGatewayPage(error) ? FailureKind::noAnswer : FailureKind::serverError;
        default:
            // Timed out, the connection lost, a transfer cancelled on its way.
            return FailureKind::noAnswer;
    }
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
        case CURLE_PROXY:
        case CURLE_INTERFACE_FAILED:
            return Error::withCode(kErrorCannotConnectToHost, std::move(detail));
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Error::withCode(kErrorUnsupportedURL, std::move(detail));
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return Error::withCode(kErrorSecureConnectionFailed, std::move(detail));
        case CURLE_FAILED_INIT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
        case CURLE_RECURSIVE_API_CALL:
            // The transfer never started.
            return Error::withCode(kErrorUnknown, std::move(detail));
        case CURLE_ABORTED_BY_CALLBACK:
            return Error::withCode(kErrorCancelled, std::move(detail));
        default:
            // The request went out on a connection that then gave no whole
            // answer: nothing (CURLE_GOT_NOTHING), a reset (CURLE_RECV_ERROR,
            // CURLE_SEND_ERROR), an answer cut short (CURLE_PARTIAL_FILE) or
            // one that could not be read.
            return Error::withCode(kErrorNetworkConnectionLost, std::move(detail));
    }
}

}  // namespace net
