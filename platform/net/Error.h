#pragma once
// A transport failure (no HTTP reply at all), described the way the phone
// platform describes it: a negative URL error number and a Chinese text that
// screens show and, for "未能连接到服务器。", compare.
//
// What a failure tells of the server's part in the request is decided here
// and nowhere else (failureKindOf): only a connection never made proves that
// the request did nothing; once a connection was made and no whole answer
// came back, the server may have carried it out.

#include <string>

namespace net {

enum ErrorCode : int {
    // The transfer could not start (no handle, the library refused it): nothing left the device.
    kErrorUnknown = -1,
    kErrorCancelled = -999,
    kErrorTimedOut = -1001,
    kErrorUnsupportedURL = -1002,
    kErrorCannotFindHost = -1003,
    kErrorCannotConnectToHost = -1004,
    // The connection closed or broke before the whole answer came (none of
    // it, or part): the request may have been carried out.
    kErrorNetworkConnectionLost = -1005,
    kErrorNotConnectedToInternet = -1009,
    // The server answered, but with an error page in place of its reply.
    kErrorBadServerResponse = -1011,
    // The secure connection could not be set up (its handshake, the
    // server's certificate): the request never went out.
    kErrorSecureConnectionFailed = -1200,
};

struct Error {
    int code = kErrorUnknown;
    std::string localizedDescription;
    // What the transfer library said, for the log only.
    std::string detail;
    // The HTTP status of the error page a kErrorBadServerResponse stands for (0: none).
    int httpStatus = 0;
    // Held back, not sent: an earlier copy of the request got no answer and
    // could not be looked up either. Whatever this failure says, the server
    // may have carried that copy out.
    bool earlierCopyUnsettled = false;

    static Error withCode(int code, std::string detail = {});
    // An error page (5xx) that came where the reply belongs.
    static Error errorPage(long httpStatus);
};

// What a failed request tells of what the server did with it.
enum class FailureKind {
    // No connection was ever made (refused, no such host, no network, a
    // secure connection that failed, a transfer that could not start):
    // the request did nothing.
    neverSent,
    // The server answered with its own error page: it says it failed.
    serverError,
    // A connection was made and no whole answer came: a time-out, a
    // connection closed or reset without a byte of answer or mid-answer, a
    // gateway's page (502, 504) after it gave up on the server. The server
    // may have carried it out.
    noAnswer,
};
FailureKind failureKindOf(const Error& error);
// A gateway's page (502, 504): it gave up waiting for the server, or lost it.
inline bool isGatewayPage(const Error& error) {
    return error.code == kErrorBadServerResponse && (error.httpStatus == 502 || error.httpStatus == 504);
}
inline bool mayHaveBeenCarriedOut(const Error& error) {
    return failureKindOf(error) == FailureKind::noAnswer;
}

// The platform's text for a code ("发生了未知错误。" for codes it does not know).
std::string descriptionForCode(int code);

// Maps a libcurl result (and the system error number it saw) to an Error:
// every code the library can give is either a connection never made or an
// answer that never came.
Error errorForCurlCode(int curlCode, long osErrno, std::string detail = {});

}  // namespace net
