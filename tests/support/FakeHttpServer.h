#pragma once
// A scripted HTTP server on 127.0.0.1 at a free port, for tests of anything
// that talks HTTP. Each test gives it routes (method and exact path, or a
// path prefix ending in "*"); a later route for the same method and path
// wins. Unrouted requests get 404. Every request is recorded, decoded the way
// a server reads it (query, form fields, multipart parts, headers, cookies).
//
// Handlers run on the server's threads. It shares no code with the client,
// so the two cannot agree on a mistake.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
#include "support/Patience.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string target;  // path and query exactly as sent
    std::string body;    // raw; empty for multipart (see parts)
    TextPairs query;     // decoded, in order
    TextPairs form;      // decoded urlencoded body, in order
    std::vector<RecordedPart> parts;
    TextPairs headers;
    TextPairs cookies;

    // First value by name; header names without case. Empty when absent.
    std::string header(std::string_view name) const;
    std::string queryValue(std::string_view name) const;
    std::string formValue(std::string_view name) const;
    std::string cookie(std::string_view name) const;
    bool hasCookie(std::string_view name) const;
    const RecordedPart* part(std::string_view name) const;
};

struct FakeReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    TextPairs headers;  // e.g. {"Set-Cookie", "JSESSIONID=abc; Path=/"}

    static FakeReply json(std::string body, int status = 200) {
        return FakeReply{status, std::move(body), "application/json; charset=utf-8", {}};
    }
    static FakeReply text(std::string body, int status = 200) {
        return FakeReply{status, std::move(body), "text/html; charset=utf-8", {}};
    }
};

class FakeHttpServer {
  public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    // One request per connection unless told to keep them: no idle
    // connection then makes the end of a test wait. A test of what a client
    // does on a kept connection keeps them, as a real server does.
    enum class Connections { onePerRequest, kept };
    explicit FakeHttpServer(Connections connections = Connections::onePerRequest);
    // Releases held requests (their connections are dropped) and stops.
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `basePath` ("/qelmart/api").
    std::string url(std::string_view basePath = "") const;

    // Routes. `path` is exact, or a prefix when it ends in '*'.
    void reply(std::string method, std::string path, FakeReply reply);
    void handle(std::string method, std::string path, Handler handler);
    // Closes the connection without a byte of reply.
    void dropConnection(std::string method, std::string path);
    // Answers `reply` only once release() is called; until then the request
    // hangs (a server that never answers, for time-outs). At the end of the
    // test its connection is dropped.
    void hold(std::string method, std::string path, FakeReply reply = {});
    void release();
    // The server out of reach: its port refuses every connection (a held
    // request's connection is dropped) until acceptConnections() listens on
    // the same port again. Routes and log are kept.
    void refuseConnections();
    void acceptConnections();
    // Answers after `seconds` of real time: keep it small, and prefer hold().
    void delay(std::string method, std::string path, double seconds, FakeReply reply);

    std::vector<RecordedRequest> requests() const;
    // Requests whose path is `path` (or starts with it when it ends in '*').
    std::vector<RecordedRequest> requests(std::string_view method, std::string_view path) const;
    std::optional<RecordedRequest> lastRequest() const;
    std::size_t requestCount() const;
    // Blocks until `count` requests arrived or `realTimeLimit` seconds passed,
    // without turning the run loop: on the main thread only the client's
    // transfers move on (they run there), no task, timer or completion.
    // Returns whether they arrived.
    bool waitForRequests(std::size_t count, double realTimeLimit = kPatience) const;
    // The same for requests to `path` alone: a screen's own loads (its list,
    // its pictures) can already fill the log by the time its send goes.
    bool waitForRequests(std::string_view method, std::string_view path, std::size_t count,
                         double realTimeLimit = kPatience) const;
    void clearLog();

  private:
    enum class Kind { reply, handler, drop, hold, delay };
    struct Route {
        std::string method;
        std::string path;
        Kind kind;
        FakeReply reply;
        Handler handler;
        double delaySeconds = 0;
    };

    void addRoute(Route route);
    // Blocks until `logged` (called with the log locked) holds; see waitForRequests.
    bool waitUntilLogged(const std::function<bool()>& logged, double realTimeLimit) const;
    void serve(const httplib::Request& request, httplib::Response& response, std::string body,
               std::vector<RecordedPart> parts);
    std::optional<Route> routeFor(const std::string& method, const std::string& path) const;
    void drop(const httplib::Request& request);
    // Listens on the bound port on a thread of its own, once it accepts.
    void startListening();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> log_;
    std::uint64_t releases_ = 0;
    bool stopping_ = false;
};

}  // namespace testing_support
