#pragma once
// One request of the shop or forum API as the managers send it, and its
// answer as they read it: the request as sent (for the failure blocks that
// hand it on), the transport error when no reply came, or the body when it is
// a JSON object and its ResultStatus. Beside it, what every manager's answer
// handling shares: calling a block that may be empty, the failure block with
// nothing, and the alerts and HUD messages the operations show.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "net/Params.h"

namespace net {
class HttpClient;
class MultipartBody;
struct Request;
struct Error;
}  // namespace net

class ServiceRequest {
  public:
    enum class Verb { get, post };

    struct Answer {
        // As sent; valid while the handler runs. Null for the uploads.
        const net::Request* request = nullptr;
        // The transport failure, when no reply came (a time-out, a
        // connection closed without an answer), or kErrorBadServerResponse
        // when a server error (5xx) came with no JSON object in place of the
        // reply (net::failureKindOf tells what each says of the server's part).
        const net::Error* error = nullptr;
        // The decoded body; null when it is not a JSON object (an HTML error
        // page, a bare value, nothing).
        const nlohmann::json* reply = nullptr;
        // ResultStatus read as an integer; 0 when missing or not decoded.
        int status = 0;
        // The login the request went out under is over (TamvoSessionEnd):
        // ended by this answer, or earlier by a logout or another login
        // (then the answer reads as a 401, whatever came). Its end is
        // handled and told, so the operation only ends in its failure
        // block, with no message of its own.
        bool sessionEnded = false;

        bool failed() const { return error != nullptr; }
        bool decoded() const { return reply != nullptr; }
    };
    using Handler = std::function<void(const Answer&)>;

    // GET puts the parameters into the query, POST into a form body. The
    // handler runs later on the main queue, unless the client is destroyed first.
    static void send(net::HttpClient& client, Verb verb, const std::string& path, const net::Params& params,
                     Handler handler);
    // A multipart POST, read as send's answer (without a request).
    static void upload(net::HttpClient& client, const std::string& path, const net::MultipartBody& body,
                       Handler handler);
};

namespace service_roads {

inline constexpr const char* kPromptTitle = "提示";
inline constexpr const char* kUnknownError = "未知错误！";

// Calls a block that may be empty.
template <class Block, class... Args>
void call(const Block& block, Args&&... args) {
    if (block) block(std::forward<Args>(args)...);
}

// The two-argument failure block with (nothing, nothing).
template <class Failure>
void fail(const Failure& failure) {
    call(failure, nullptr, nullptr);
}

// An alert with the one button "确定" and no delegate; no title when `title`
// is none or empty.
void showAlert(std::optional<std::string> title, const std::string& message);
// The alert "提示" / message / "确定".
inline void showPrompt(const std::string& message) {
    showAlert(kPromptTitle, message);
}
// The status-code table's message for `status` as an alert (nothing when it has none).
void showStatusAlert(int status);
// The same as the HUD's error display.
void showStatusMessage(int status);
// The transport error's description as the HUD's error display.
void showTransportError(const net::Error& error);
// What the server said of a refusal: the reply's "message" when it sent one.
std::optional<std::string> serverWords(const ServiceRequest::Answer& answer);

}  // namespace service_roads
