#pragma once
// One request of the shop API as the login, product and home managers send
// it, and its answer as they read it: the request as sent (for the failure
// blocks that hand it on), the transport error when no reply came, or the
// decoded body and its ResultStatus.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

#include "net/Params.h"

namespace net {
class HttpClient;
struct Request;
struct Error;
}  // namespace net

class ShopRequest {
  public:
    enum class Verb { get, post };

    struct Answer {
        // As sent; valid while the handler runs.
        const net::Request* request = nullptr;
        // The transport failure, when no reply came.
        const net::Error* error = nullptr;
        // The decoded body (a bare value too); null when it is not JSON.
        const nlohmann::json* reply = nullptr;
        // ResultStatus read as an integer; 0 when missing or not decoded.
        int status = 0;

        bool failed() const { return error != nullptr; }
        bool decoded() const { return reply != nullptr; }
    };
    using Handler = std::function<void(const Answer&)>;

    // GET puts the parameters into the query, POST into a form body. The
    // handler runs later on the main queue, unless the client is destroyed first.
    static void send(net::HttpClient& client, Verb verb, const std::string& path, const net::Params& params,
                     Handler handler);
};
