#pragma once
// An HTTP client on one base URL (http, or https with the server's
// certificate checked). GET sends the parameters in the query, POST as a
// form body "application/x-www-form-urlencoded; charset=utf-8"; every request
// carries "User-Agent", "Accept-Language" and the process's shared cookies.
//
// Requests are made and cancelled on the main thread, and their transfers
// run there too, moved on by the main run loop (no thread hand-off); the
// completion runs on the main thread in a later turn of the run loop (as the
// turn finds the reply, else from the main queue), never inside the call
// that made the request, and never after cancel().
//
// A request that has not ended after the time-out (30 seconds unless set)
// fails with "请求超时。", so a hung server cannot hold a screen for ever.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/MultipartBody.h"
#include "net/Params.h"
#include "net/Request.h"
#include "net/Response.h"

namespace net {

inline constexpr double kDefaultTimeout = 30.0;
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

class HttpClient {
  public:
    using Completion = std::function<void(const Response&)>;
    using RequestId = std::uint64_t;

    // "http://host:port/qelmart/api"; paths are joined to it with one slash.
    explicit HttpClient(std::string baseUrl);
    // Cancels every request still under way.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::string& baseUrl() const { return baseUrl_; }
    // The full URL of `path` ("order!pay.action"); a full URL stays as it is
    // (only http and https are ever fetched).
    std::string url(std::string_view path) const;

    // The time-out this client's requests get (the process-wide one when set).
    double timeout() const;
    void setTimeout(double seconds) { timeout_ = seconds; }
    // One time-out for every client's requests, uploads included, whatever
    // each client set (0 gives each its own back): a test shortens the wait
    // for a hung server with it.
    static void setTimeoutForEveryClient(double seconds);

    // The requests get() and post() send, for callers that keep the request.
    Request getRequest(std::string_view path, const Params& params) const;
    Request postRequest(std::string_view path, const Params& params) const;
    RequestId get(std::string_view path, const Params& params, Completion completion);
    RequestId post(std::string_view path, const Params& params, Completion completion);
    // Sends the body synchronously on the global queue (time-out 10 seconds)
    // and completes on the main queue like the others.
    RequestId upload(std::string_view path, const MultipartBody& body, Completion completion);
    // Any prepared request.
    RequestId send(Request request, Completion completion);

    void cancel(RequestId id);
    void cancelAll();

    // Every request of every client under way, uploads included, fails now
    // with kErrorTimedOut as if its time-out had passed (its completion runs
    // on the main queue as usual): a test lets a hung server's time-out
    // lapse at the moment it chooses, without waiting in real time.
    static void timeOutEveryRequest();

    // Requests of every client not yet over: sent, or answered but their
    // completion not yet run (the headless tour waits for none).
    static std::size_t requestsUnderWay();
    // Runs `send` and follows every request it makes, by any client, and
    // every request their completions make in turn (a picture an answer
    // names): `ended` runs once all of them have ended, their completions
    // run, with the error of the last that got no reply (none when all were
    // answered): no answer, or a server error's page (5xx, as
    // kErrorBadServerResponse); a cancelled one ends it too. False, and
    // `ended` never runs, when `send` made no request. Main thread.
    using RequestsEnded = std::function<void(const std::optional<Error>& lastError)>;
    static bool followRequests(const std::function<void()>& send, RequestsEnded ended);

    // Told of each request any client sends, on the main thread as it goes,
    // so a test learns what a screen asked for; an empty one tells nobody.
    using SendObserver = std::function<void(const Request&)>;
    static void setSendObserver(SendObserver observer);

  private:
    struct Pending;
    struct Followed;
    static void requestEnded(Pending& pending, const Error* error);
    static std::vector<std::shared_ptr<Followed>>& following();
    // The full URL into `out`, with room for `room` more characters (the query).
    void writeUrl(std::string& out, std::string_view path, std::size_t room) const;
    void writeGetRequest(Request& request, std::string_view path, const Params& params) const;
    RequestId start(const Request& request, Completion completion);
    std::shared_ptr<Pending> track(Completion completion, RequestId& id);
    static void deliver(Pending& pending, const Response& response);
    // Uploads on the global queue not yet over (guarded in the source).
    static std::vector<std::weak_ptr<Pending>>& uploadsUnderWay();

    std::string baseUrl_;
    double timeout_ = kDefaultTimeout;
    RequestId nextId_ = 1;
    // By id, in the order sent (ids only grow).
    std::vector<std::pair<RequestId, std::weak_ptr<Pending>>> pending_;
    // The GETs' request, written afresh for each.
    Request getScratch_;
};

}  // namespace net
