#pragma once
// The sample server: every module over one database, on one HTTP server.
// main() and the tests use it alike.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/core/ConnectionGate.h"
#include "server/core/RequestHold.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class Database;
class GatedHttpServer;
class Module;
class Pictures;
class Sessions;
class Settings;
struct ServerContext;

// One answered request, as tests watch the server.
struct RequestRecord {
    std::string method, path, query, body;
    // The reply's "ResultStatus" for the API's JSON replies (whose HTTP
    // status is 200 whatever the outcome), else the HTTP status.
    int status = 0;
    // The member of the request's session cookie when it was answered; none
    // without a valid session.
    std::optional<std::int64_t> memberId;
    // The member of its session cookie when the server took it: for a held
    // request, before a logout carried out ahead of it ended the session.
    std::optional<std::int64_t> memberWhenTaken;
};

// How the server ends each request of either API (pictures are served as
// ever): answered, or as a server or gateway that dies mid-request ends it.
enum class AnswerFate {
    answered,
    // The connection closes without a byte of answer; nothing is carried out.
    closedUnanswered,
    // The request is carried out, then the connection closes without a byte
    // of its answer.
    carriedOutUnanswered,
    // The request is carried out, then a gateway in front answers 504 with
    // its HTML page in place of the answer.
    carriedOutGatewayPage,
};

class SampleServer {
  public:
    SampleServer();
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // A setting that modules read (see server/README.md); before start().
    void setSetting(const std::string& key, const std::string& value);

    // How long an idle kept-open connection is held, in seconds (0: closed
    // once answered); before start().
    void setKeepAliveTimeout(int seconds) { limits_.keepAliveTimeout = std::chrono::seconds(seconds); }
    // Time-outs, connection caps and workers; before start().
    void setConnectionLimits(const ConnectionLimits& limits) { limits_ = limits; }

    // Opens DIR/shop.sqlite (seeding it when new, or afresh when `reseed`),
    // binds host:port (0 picks a free port) and serves on a thread of its own.
    // Returns the bound port; throws when the data folder or the port fails.
    int start(int port, const std::filesystem::path& dataDir, bool reseed = false,
              const std::string& host = "127.0.0.1");
    // Stops serving and waits for the thread; safe to call twice.
    void stop();

    // Ends every member's session at once (as a restart or a time-out
    // does): the next member request is answered 401.
    void endAllSessions();
    // Called on the server's threads once for every answered request of
    // either API (and pictures); an empty function stops watching. Any time.
    using RequestObserver = std::function<void(const RequestRecord&)>;
    void setRequestObserver(RequestObserver observer);

    // From now on every request of either API waits before it is carried
    // out, until carryOutHeldRequests(): a hung or stopped server that then
    // resumes and does what its clients have given up on. The screens'
    // loads, the look-ups and the logins wait as the sends do; pictures are
    // served as ever (they change nothing, and each held request keeps a
    // server thread: 16 acceptors and the workers hold at most that many,
    // and requests beyond wait unread and come after the release unordered).
    void holdRequests() { hold_.holdFromNow(); }
    // Every held request is carried out, one after another in `order`, each
    // answered to whoever still listens; nothing is held from now on.
    void carryOutHeldRequests(ResumeOrder order = ResumeOrder::asTheyCame) { hold_.release(order); }
    // Requests held and not yet carried out and answered.
    std::size_t heldRequests() const { return hold_.unfinished(); }
    // Waits until every held request has been carried out and answered
    // (true), or `limit` passed (false).
    bool waitForHeldRequests(std::chrono::milliseconds limit) const { return hold_.waitUntilFinished(limit); }

    // From now on every request of either API ends as `fate` says; with
    // `onlyAt`, only the requests whose path holds it (one operation cut
    // while the rest of the server answers), the others answered. Any time.
    void setAnswerFate(AnswerFate fate, std::string onlyAt = {});

    int port() const { return port_; }
    // Between start() and stop().
    bool isServing() const { return http_ != nullptr; }
    std::string baseUrl() const;
    Database& database();
    ServerContext& context();

  private:
    void prepareDatabase(const std::filesystem::path& dataDir, bool reseed);
    void installCommonHandlers(const std::filesystem::path& dataDir);
    void reportAnswered(const httplib::Request& req, const httplib::Response& res);
    // Past its report: what the client gets of a carried-out request's answer.
    void endAsFated(const std::string& path, httplib::Response& res) const;
    std::optional<std::int64_t> memberOf(const httplib::Request& req) const;

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Sessions> sessions_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<ServerContext> context_;
    std::unique_ptr<GatedHttpServer> http_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
    ConnectionLimits limits_;
    RequestHold hold_;
    // The fate of a request at `path`.
    AnswerFate fateAt(const std::string& path) const;

    mutable std::mutex fateMutex_;
    AnswerFate fate_ = AnswerFate::answered;
    std::string fateOnlyAt_;
    mutable std::mutex observerMutex_;
    std::shared_ptr<const RequestObserver> observer_;
};

}  // namespace server
