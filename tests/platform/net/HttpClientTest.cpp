#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetTest.h"
#include "base/FirstFrame.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"

namespace http_client_test {

using namespace net;
using testing_support::FakeReply;
using testing_support::TextPairs;

namespace {

// A loopback port that nothing listens on: bound, read, and closed again.
int unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Answers each request on a kept connection, and resets the connection
// (closes it with a reset, not a goodbye) when told to.
class ResettingServer {
  public:
    ResettingServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~ResettingServer() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        reset();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/ping"; }
    // Resets the connection open now; returns once it is gone.
    void reset() {
        resetAsked_ = true;
        while (open_ > 0) std::this_thread::yield();
        resetAsked_ = false;
    }

  private:
    void serve() {
        for (;;) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            ++open_;
            answer(connection);
            const linger abort{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            close(connection);
            --open_;
        }
    }
    // Answers requests until a reset is asked for.
    void answer(int connection) {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
        std::string pending;
        pollfd watched{connection, POLLIN, 0};
        while (!resetAsked_) {
            if (poll(&watched, 1, 5) <= 0) continue;
            char buffer[1024];
            const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) return;
            pending.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
                pending.erase(0, end + 4);
                send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> resetAsked_{false};
    std::atomic<int> open_{0};
    std::thread thread_;
};

// Keeps every descriptor number below `lowest` taken while it lives, so the
// next socket opened is numbered at least that.
class DescriptorsTaken {
  public:
    explicit DescriptorsTaken(int lowest) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        kept_ = limit;
        if (limit.rlim_cur < static_cast<rlim_t>(lowest) + 64 &&
            limit.rlim_max >= static_cast<rlim_t>(lowest) + 64) {
            limit.rlim_cur = static_cast<rlim_t>(lowest) + 64;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
            if (fd >= lowest) {
                close(fd);
                reached_ = true;
                break;
            }
            taken_.push_back(fd);
        }
    }
    ~DescriptorsTaken() {
        for (int fd : taken_) close(fd);
        setrlimit(RLIMIT_NOFILE, &kept_);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;
    bool reached() const { return reached_; }

  private:
    std::vector<int> taken_;
    rlimit kept_{};
    bool reached_ = false;
};

}  // namespace

class HttpClientTest : public NetTest {};

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadOnlyOnceTheLoopTurns) {
    server().reply("GET", "/api/ping", FakeReply::json(R"({"ResultStatus":200})"));
    struct Case {
        std::string name;
        std::string url;
        bool reachesServer;
    };
    const Case cases[] = {
        {"reply", server().url("/api/ping"), true},
        {"refused", "http://127.0.0.1:" + std::to_string(unusedPort()) + "/api/ping", false},
        {"unsupported scheme", "ftp://127.0.0.1/api/ping", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        HttpClient client(server().url("/api"));
        bool turning = false;
        std::optional<Response> response;
        bool onMain = false, duringTurn = false;
        client.get(c.url, {}, [&](const Response& r) {
            onMain = base::isMainThread();
            duringTurn = turning;
            response = r;
        });
        EXPECT_FALSE(response.has_value());
        if (c.reachesServer) {
            ASSERT_TRUE(server().waitForRequests(1));
            EXPECT_FALSE(response.has_value());
        }
        turning = true;
        ASSERT_TRUE(waitFor(response));
        EXPECT_TRUE(onMain);
        EXPECT_TRUE(duringTurn);
        EXPECT_EQ(response->hasReply(), c.reachesServer);
    }
}

// A completion runs in a turn of the loop, never inside a call: not inside
// a request a completion makes that ends as it starts (an unsupported scheme
// at once, a refused connection as the request is moved on to the wire),
// nor while a test moves only the network on (waitForRequests).
TEST_F(HttpClientTest, CompletionsRunNeitherInsideARequestNorWhileOnlyTheNetworkMoves) {
    server().reply("GET", "/api/ping", FakeReply::json(R"({"ResultStatus":200})"));
    HttpClient client(server().url("/api"));
    const std::string endingAtOnce[] = {
        "ftp://127.0.0.1/api/ping",
        "http://127.0.0.1:" + std::to_string(unusedPort()) + "/api/ping",
    };
    for (const auto& url : endingAtOnce) {
        SCOPED_TRACE(url);
        std::optional<Response> first, second;
        bool secondInsideItsCall = false;
        client.get("ping", {}, [&](const Response& r) {
            first = r;
            client.get(url, {}, [&](const Response& again) { second = again; });
            secondInsideItsCall = second.has_value();
        });
        ASSERT_TRUE(waitFor(second));
        EXPECT_TRUE(first->hasReply());
        EXPECT_FALSE(second->hasReply());
        EXPECT_FALSE(secondInsideItsCall);
    }

    // Long enough for the reply to be in: only a turn runs its completion,
    // also when the network is moved on inside a turn (by a completion).
    const auto moveOnlyTheNetwork = [] {
        const double until = base::RealClock().now() + 0.5;
        while (base::RealClock().now() < until) base::RunLoop::main().pollSources(0.01);
    };
    std::optional<Response> polled;
    client.get("ping", {}, [&](const Response& r) { polled = r; });
    moveOnlyTheNetwork();
    EXPECT_FALSE(polled.has_value());
    ASSERT_TRUE(waitFor(polled));
    EXPECT_EQ(polled->statusCode, 200);

    std::optional<Response> inner;
    bool innerRanWhileMoving = false;
    client.get("ping", {}, [&](const Response&) {
        client.get("ping", {}, [&](const Response& r) { inner = r; });
        moveOnlyTheNetwork();
        innerRanWhileMoving = inner.has_value();
    });
    ASSERT_TRUE(waitFor(inner));
    EXPECT_FALSE(innerRanWhileMoving);
}

TEST_F(HttpClientTest, WhileAProgramHoldsItsFirstFrameRequestsWaitForItAndCancelledOnesNeverLeave) {
    server().reply("GET", "/api/first.action", FakeReply::json(R"({"ResultStatus":200})"));
    server().reply("GET", "/api/dropped.action", FakeReply::json(R"({"ResultStatus":200})"));
    server().reply("GET", "/api/second.action", FakeReply::json(R"({"ResultStatus":200})"));
    HttpClient client(server().url("/api"));
    base::first_frame::hold();
    std::vector<std::string> answered;
    client.get("first.action", {}, [&](const Response&) { answered.push_back("first"); });
    const auto dropped =
        client.get("dropped.action", {}, [&](const Response&) { answered.push_back("dropped"); });
    client.get("second.action", {}, [&](const Response&) { answered.push_back("second"); });
    client.cancel(dropped);
    EXPECT_FALSE(server().waitForRequests(1, 0.2));
    runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(server().requests().empty());

    base::first_frame::drawn();
    ASSERT_TRUE(runUntil([&] { return answered.size() == 2; }));
    // Released together, they go out on two connections: the server may see either first.
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second"}));
    std::vector<std::string> paths;
    for (const auto& request : server().requests()) paths.push_back(request.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/first.action", "/api/second.action"}));
}

TEST_F(HttpClientTest, RepliesArriveAsTheyWereSent) {
    std::string binary("\x89PNG\0\r\n{", 8);
    server().reply("GET", "/api/broken.action", FakeReply::text("<html>服务器错误</html>", 500));
    server().reply("GET", "/api/pic.action", FakeReply{200, binary, "image/png", {{"X-Extra", "1"}}});
    HttpClient client(server().url("/api"));

    auto broken = getAndWait(client, "broken.action");
    EXPECT_TRUE(broken.hasReply());
    EXPECT_EQ(broken.statusCode, 500);
    EXPECT_EQ(broken.body, "<html>服务器错误</html>");

    auto picture = getAndWait(client, "/pic.action");
    EXPECT_EQ(picture.statusCode, 200);
    EXPECT_EQ(picture.body, binary);
    EXPECT_EQ(picture.header("x-extra"), "1");
    EXPECT_EQ(picture.header("Content-Type"), "image/png");
    EXPECT_EQ(picture.header("Missing"), "");
    const Headers headers = picture.headers();
    const auto extra = std::find(headers.begin(), headers.end(), Headers::value_type{"X-Extra", "1"});
    const auto type =
        std::find(headers.begin(), headers.end(), Headers::value_type{"Content-Type", "image/png"});
    EXPECT_TRUE(extra != headers.end() && type != headers.end());
    EXPECT_TRUE(std::none_of(headers.begin(), headers.end(),
                             [](const auto& header) { return header.first.starts_with("HTTP/"); }));

    // Along a redirect, the headers are the last reply's.
    server().reply("GET", "/api/moved.action",
                   FakeReply{302, "", "text/plain", {{"Location", "/api/pic.action"}}});
    auto moved = getAndWait(client, "moved.action");
    EXPECT_EQ(moved.statusCode, 200);
    EXPECT_EQ(moved.body, binary);
    EXPECT_EQ(moved.header("Location"), "");
    EXPECT_EQ(moved.header("X-Extra"), "1");
}

// What a screen asked for is known as it asks, even of a server that will
// refuse it: every client's GET, POST and upload, in order, with its URL.
TEST_F(HttpClientTest, TheSendObserverHearsEveryRequestAsItGoes) {
    std::vector<std::string> heard;
    HttpClient::setSendObserver([&](const Request& r) { heard.push_back(r.method + " " + r.url); });
    const std::string base = "http://127.0.0.1:" + std::to_string(unusedPort()) + "/api";
    {
        HttpClient shop(base);
        HttpClient pictures("");
        shop.get("list.action", Params{{"page", "1"}}, [](const Response&) {});
        shop.post("save.action", Params{{"name", "小明"}}, [](const Response&) {});
        MultipartBody body;
        body.addText("title", "夜景");
        shop.upload("saveTopic.action", body, [](const Response&) {});
        pictures.get(base + "/a.png", {}, [](const Response&) {});
    }
    HttpClient::setSendObserver({});
    HttpClient(base).get("unheard.action", {}, [](const Response&) {});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "GET " + base + "/list.action?page=1", "POST " + base + "/save.action",
                         "POST " + base + "/saveTopic.action", "GET " + base + "/a.png"}));
}

TEST_F(HttpClientTest, GetAndPostEncodeTextSoTheServerReadsItBack) {
    server().reply("GET", "/qelmart/api/search.action", FakeReply::json("{}"));
    server().reply("POST", "/qelmart/api/search.action", FakeReply::json("{}"));
    const Params params = {
        {"member.username", "会员 a&b=c+d/é"}, {"q", "100% ~ok?#frag;x"}, {"键", "值"}, {"empty", ""},
        {"member.username", "second"},
    };
    HttpClient client(server().url("/qelmart/api"));

    getAndWait(client, "search.action", params);
    std::optional<Response> posted;
    client.post("search.action", params, [&](const Response& r) { posted = r; });
    ASSERT_TRUE(waitFor(posted));

    auto gets = server().requests("GET", "/qelmart/api/search.action");
    auto posts = server().requests("POST", "/qelmart/api/search.action");
    ASSERT_EQ(gets.size(), 1u);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(gets[0].query, TextPairs(params.items()));
    EXPECT_TRUE(gets[0].form.empty());
    EXPECT_EQ(posts[0].form, TextPairs(params.items()));
    EXPECT_TRUE(posts[0].query.empty());
    EXPECT_EQ(posts[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

// Transfers reuse their handles: a GET after a POST or another method
// carries nothing of it, a body of any size goes without waiting for "100
// Continue", and a changed device description reaches the very next request.
TEST_F(HttpClientTest, EveryRequestCarriesTheDefaultHeaders) {
    server().reply("GET", "/api/a.action", FakeReply::json("{}"));
    server().reply("POST", "/api/b.action", FakeReply::json("{}"));
    server().reply("PUT", "/api/c.action", FakeReply::json("{}"));
    HttpClient client(server().url("/api"));
    const auto sendAndWait = [&](Request request) {
        std::optional<Response> response;
        client.send(std::move(request), [&](const Response& r) { response = r; });
        EXPECT_TRUE(waitFor(response)) << "no completion";
    };
    sendAndWait(client.postRequest("b.action", {{"k", "v"}}));
    // Past the size at which libcurl would otherwise ask for "100 Continue".
    const std::string large(1100 * 1024, 'x');
    sendAndWait(client.postRequest("b.action", {{"k", large}}));
    sendAndWait({"PUT", server().url("/api/c.action"), {}, "p=1"});
    getAndWait(client, "a.action");
    setDeviceInfo({"TamvoShop", "2.2", "aarch64", "Linux", "6.6", 3.0});
    getAndWait(client, "a.action");

    const std::string before = "TamvoShop/2.1 (x86_64; Linux 6.1; Scale/2.00)";
    const std::string agents[] = {before, before, before, before,
                                  "TamvoShop/2.2 (aarch64; Linux 6.6; Scale/3.00)"};
    auto requests = server().requests();
    ASSERT_EQ(requests.size(), 5u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].method + " " + std::to_string(i));
        EXPECT_EQ(requests[i].header("User-Agent"), agents[i]);
        EXPECT_EQ(requests[i].header("Accept-Language"), acceptLanguage());
        EXPECT_EQ(requests[i].header("Expect"), "");
        EXPECT_FALSE(acceptLanguage().empty());
    }
    EXPECT_EQ(requests[0].body, "k=v");
    EXPECT_EQ(requests[1].body.size(), large.size() + 2);
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].body, "p=1");
    for (std::size_t i = 3; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].header("Content-Type"), "");
        EXPECT_EQ(requests[i].body, "");
    }
}

TEST_F(HttpClientTest, CookieSetForOneClientGoesWithAnotherUntilRemoved) {
    server().reply("POST", "/qelmart/api/login.action",
                   FakeReply{200,
                             R"({"ResultStatus":200})",
                             "application/json",
                             {{"Set-Cookie", "JSESSIONID=abc123; Path=/; HttpOnly"},
                              {"Set-Cookie", "theme=dark; Path=/"}}});
    server().reply("GET", "/BBS/api/*", FakeReply::json("{}"));
    HttpClient shop(server().url("/qelmart/api"));
    HttpClient forum(server().url("/BBS/api"));

    std::optional<Response> login;
    shop.post("login.action", {{"member.username", "kai"}}, [&](const Response& r) { login = r; });
    ASSERT_TRUE(waitFor(login));
    getAndWait(forum, "topicList.action");
    auto forumRequest = server().lastRequest();
    ASSERT_TRUE(forumRequest);
    EXPECT_EQ(forumRequest->cookie("JSESSIONID"), "abc123");
    EXPECT_EQ(forumRequest->cookie("theme"), "dark");

    auto session = CookieJar::shared().cookie("JSESSIONID");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->value, "abc123");
    EXPECT_EQ(session->domain, "127.0.0.1");
    EXPECT_TRUE(session->httpOnly);
    EXPECT_EQ(session->expires, 0);

    // Logging out drops the session cookie only.
    CookieJar::shared().removeCookies("JSESSIONID");
    EXPECT_FALSE(CookieJar::shared().cookie("JSESSIONID"));
    getAndWait(forum, "topicList.action");
    EXPECT_FALSE(server().lastRequest()->hasCookie("JSESSIONID"));
    EXPECT_EQ(server().lastRequest()->cookie("theme"), "dark");

    CookieJar::shared().clear();
    EXPECT_TRUE(CookieJar::shared().cookies().empty());
    getAndWait(forum, "topicList.action");
    EXPECT_TRUE(server().lastRequest()->cookies.empty());
}

TEST_F(HttpClientTest, TransportFailuresCarryThePlatformsCodeAndText) {
    server().hold("GET", "/api/slow.action");
    server().dropConnection("GET", "/api/drop.action");
    struct Case {
        std::string name;
        std::string url;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(unusedPort()) + "/api/x.action",
         kErrorCannotConnectToHost, "未能连接到服务器。"},
        {"time-out", server().url("/api/slow.action"), kErrorTimedOut, "请求超时。"},
        {"closed without an answer", server().url("/api/drop.action"), kErrorNetworkConnectionLost,
         "网络连接已中断。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(server().url("/api"));
        client.setTimeout(0.3);
        auto response = getAndWait(client, c.url);
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->code, c.code);
        EXPECT_EQ(response.error->localizedDescription, c.text);
        EXPECT_EQ(response.statusCode, 0);
    }
}

// Each request times out at its own time, whatever the others': one sent
// after a request with a long time-out ended, and two side by side, the
// shorter first although sent second.
TEST_F(HttpClientTest, EachRequestTimesOutAtItsOwnTime) {
    server().hold("GET", "/api/slow.action");
    server().reply("GET", "/api/fast.action", FakeReply::json("{}"));
    HttpClient usual(server().url("/api")), patient(server().url("/api")), hasty(server().url("/api"));
    patient.setTimeout(0.6);
    hasty.setTimeout(0.3);
    EXPECT_EQ(getAndWait(usual, "fast.action").statusCode, 200);

    std::vector<std::string> ended;
    const auto record = [&](std::string who) {
        return [&ended, who](const Response& r) {
            ended.push_back(who + (r.error && r.error->code == kErrorTimedOut ? " timed out" : " ?"));
        };
    };
    hasty.get("slow.action", {}, record("hasty"));
    ASSERT_TRUE(runUntil([&] { return ended.size() == 1; }));
    patient.get("slow.action", {}, record("patient"));
    hasty.get("slow.action", {}, record("hasty"));
    ASSERT_TRUE(runUntil([&] { return ended.size() == 3; }));
    EXPECT_EQ(ended, (std::vector<std::string>{"hasty timed out", "hasty timed out", "patient timed out"}));
    EXPECT_EQ(HttpClient::requestsUnderWay(), 0u);
}

TEST_F(HttpClientTest, EveryRequestUnderWayCanBeTimedOutAtOnceUploadsIncluded) {
    server().hold("GET", "/api/slow.action");
    server().hold("POST", "/api/upload.action");
    HttpClient client(server().url("/api"));
    std::vector<Response> ended;
    client.get("slow.action", {}, [&](const Response& r) { ended.push_back(r); });
    client.get("slow.action", {}, [&](const Response& r) { ended.push_back(r); });
    MultipartBody body;
    body.addText("t", "v");
    client.upload("upload.action", body, [&](const Response& r) { ended.push_back(r); });
    ASSERT_TRUE(server().waitForRequests(3));
    EXPECT_TRUE(ended.empty()) << "a held server answers nothing";

    HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(runUntil([&] { return ended.size() == 3; }));
    for (const auto& response : ended) {
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->code, kErrorTimedOut);
        EXPECT_EQ(response.error->localizedDescription, "请求超时。");
    }
    EXPECT_EQ(HttpClient::requestsUnderWay(), 0u);
    // The client still works for what comes next.
    server().reply("GET", "/api/fast.action", FakeReply::json("{}"));
    EXPECT_EQ(getAndWait(client, "fast.action").statusCode, 200);
}

// A request alone is moved on one way and requests side by side another;
// one under way on a kept connection (no timer of a connection being made
// moves it on) as a second joins it changes over and still ends, and so do
// those after it, alone again.
TEST_F(HttpClientTest, ARequestUnderWayEndsWhenOthersJoinItAndAfter) {
    testing_support::FakeHttpServer kept(testing_support::FakeHttpServer::Connections::kept);
    kept.hold("GET", "/api/slow.action", FakeReply::json(R"({"n":1})"));
    kept.reply("GET", "/api/fast.action", FakeReply::json(R"({"n":2})"));
    HttpClient client(kept.url("/api"));
    EXPECT_EQ(getAndWait(client, "fast.action").body, R"({"n":2})");
    std::optional<Response> slow;
    client.get("slow.action", {}, [&](const Response& r) { slow = r; });
    ASSERT_TRUE(kept.waitForRequests(2));

    for (int i = 0; i < 2; ++i) EXPECT_EQ(getAndWait(client, "fast.action").body, R"({"n":2})");
    EXPECT_FALSE(slow.has_value());
    kept.release();
    ASSERT_TRUE(waitFor(slow));
    EXPECT_EQ(slow->body, R"({"n":1})");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(getAndWait(client, "fast.action").body, R"({"n":2})");
    EXPECT_EQ(HttpClient::requestsUnderWay(), 0u);
}

// A request sent once never goes out a second time by itself: on a kept
// connection that the server closes without a byte of answer, the transfer
// library would send it again on a new one, and the server would carry it
// out twice. A plain GET may be asked again so.
TEST_F(HttpClientTest, ASendOnceGoesOutOnceWhenItsConnectionClosesUnanswered) {
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "sent once" : "a plain GET");
        testing_support::FakeHttpServer kept(testing_support::FakeHttpServer::Connections::kept);
        kept.reply("GET", "/api/ok.action", FakeReply::json("{}"));
        kept.dropConnection("GET", "/api/add.action");
        HttpClient client(kept.url("/api"));
        // Both on one kept connection, the second closed unanswered.
        getAndWait(client, "ok.action");
        getAndWait(client, "ok.action");
        auto request = client.getRequest("add.action", {});
        request.sendsOnce = once;
        std::optional<Response> ended;
        client.send(request, [&](const Response& r) { ended = r; });
        ASSERT_TRUE(waitFor(ended));
        ASSERT_TRUE(ended->error);
        EXPECT_EQ(ended->error->code, kErrorNetworkConnectionLost);
        EXPECT_EQ(kept.requests("GET", "/api/add.action").size(), once ? 1u : 2u);
    }
}

// A kept connection stays watched between requests; reset by the server
// while no request uses it, it is let go at once rather than waking the loop
// turn after turn, and the next request goes out on a new connection.
TEST_F(HttpClientTest, AKeptConnectionResetWhileIdleNeitherKeepsTheLoopAwakeNorFailsTheNext) {
    ResettingServer resetting;
    HttpClient client("");
    EXPECT_EQ(getAndWait(client, resetting.url()).body, "{}");
    EXPECT_EQ(getAndWait(client, resetting.url()).body, "{}");
    // Whatever else earlier connections left to tell is told first.
    for (int turn = 0; turn < 5; ++turn) base::RunLoop::main().runOnce(0);

    resetting.reset();
    int turnsWithWork = 0;
    for (int turn = 0; turn < 5; ++turn) turnsWithWork += base::RunLoop::main().runOnce(0.05) ? 1 : 0;
    EXPECT_LE(turnsWithWork, 1);
    EXPECT_EQ(getAndWait(client, resetting.url()).body, "{}");
}

// A request on a connection of its own leaves its socket closed when it
// ends; the next poll finds that number invalid. A request started in the
// same turn, before that word is handed on, may be given the same number:
// the stale word is not its own, and it ends with its answer, alone or
// beside another request (each socket then told of alone).
TEST_F(HttpClientTest, ASocketNumberTakenAgainInOneTurnIsNotToldTheClosedOnesWord) {
    server().hold("GET", "/api/slow.action", FakeReply::json("{}"));
    server().reply("GET", "/api/ok.action", FakeReply::json(R"({"n":1})"));
    for (const bool besideOthers : {false, true}) {
        SCOPED_TRACE(besideOthers ? "beside another request" : "alone");
        HttpClient client(server().url("/api"));
        auto sentOnce = [&](std::optional<Response>& ended) {
            auto request = client.getRequest("ok.action", {});
            request.sendsOnce = true;
            client.send(request, [&ended](const Response& r) { ended = r; });
        };
        // Polled before the sockets, so its handler runs first in the turn.
        int nudge[2];
        ASSERT_EQ(pipe2(nudge, O_CLOEXEC | O_NONBLOCK), 0);
        std::optional<Response> second;
        base::RunLoop::main().watchFd(nudge[0], POLLIN, [&](short) {
            char byte = 0;
            [[maybe_unused]] auto got = read(nudge[0], &byte, 1);
            sentOnce(second);
        });
        std::optional<Response> slow;
        if (besideOthers) {
            client.get("slow.action", {}, [&](const Response& r) { slow = r; });
            ASSERT_TRUE(server().waitForRequests("GET", "/api/slow.action", 1));
        }
        std::optional<Response> first;
        sentOnce(first);
        ASSERT_TRUE(waitFor(first));
        [[maybe_unused]] auto written = write(nudge[1], "x", 1);
        ASSERT_TRUE(waitFor(second));
        EXPECT_FALSE(second->error) << second->error->detail;
        EXPECT_EQ(second->body, R"({"n":1})");
        base::RunLoop::main().unwatchFd(nudge[0]);
        close(nudge[0]);
        close(nudge[1]);
        server().release();
        if (besideOthers) ASSERT_TRUE(waitFor(slow));
    }
}

// A request whose socket is numbered high goes out and ends alike: past
// the first word of descriptors, and past what curl_multi_fdset can name at
// all (FD_SETSIZE), where the socket interface moves it. Each on a kept
// connection of its own, so no timer of a connection being made moves it on.
TEST_F(HttpClientTest, SocketsNumberedHighCarryRequestsAlike) {
    for (const int lowest : {100, FD_SETSIZE + 8}) {
        SCOPED_TRACE(lowest);
        testing_support::FakeHttpServer kept(testing_support::FakeHttpServer::Connections::kept);
        kept.reply("GET", "/api/ping", FakeReply::json(R"({"ResultStatus":200})"));
        const DescriptorsTaken taken(lowest);
        if (!taken.reached()) GTEST_SKIP() << "no descriptors numbered " << lowest << " here";
        HttpClient client(kept.url("/api"));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(getAndWait(client, "ping").statusCode, 200);
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverComplete) {
    server().hold("GET", "/api/slow.action", FakeReply::json("{}"));
    server().reply("GET", "/api/fast.action", FakeReply::json("{}"));
    HttpClient kept(server().url("/api"));
    auto dropped = std::make_unique<HttpClient>(server().url("/api"));

    int cancelledRuns = 0;
    std::optional<Response> survivor;
    auto cancelledOne = kept.get("slow.action", {}, [&](const Response&) { ++cancelledRuns; });
    kept.get("slow.action", {}, [&](const Response& r) { survivor = r; });
    dropped->get("slow.action", {}, [&](const Response&) { ++cancelledRuns; });
    dropped->get("slow.action", {}, [&](const Response&) { ++cancelledRuns; });
    ASSERT_TRUE(server().waitForRequests(4));

    kept.cancel(cancelledOne);
    dropped->cancelAll();
    auto afterCancelAll = dropped->get("fast.action", {}, [&](const Response&) { ++cancelledRuns; });
    (void)afterCancelAll;
    dropped.reset();  // a destroyed client cancels what it still has
    server().release();

    ASSERT_TRUE(waitFor(survivor));
    EXPECT_EQ(survivor->statusCode, 200);
    // Replies written before this one was asked for have been handled by now.
    getAndWait(kept, "fast.action");
    EXPECT_EQ(cancelledRuns, 0);
}

TEST_F(HttpClientTest, ACompletionCanCancelItsSiblingEvenWhenBothRepliesAreIn) {
    server().hold("GET", "/api/pair.action", FakeReply::json("{}"));
    HttpClient client(server().url("/api"));
    std::vector<std::string> ran;
    HttpClient::RequestId first = 0, second = 0;
    first = client.get("pair.action", {}, [&](const Response&) {
        ran.push_back("first");
        client.cancel(second);
    });
    second = client.get("pair.action", {}, [&](const Response&) {
        ran.push_back("second");
        client.cancel(first);
    });
    ASSERT_TRUE(server().waitForRequests(2));
    server().release();
    ASSERT_TRUE(runUntil([&] { return !ran.empty(); }));
    server().reply("GET", "/api/after.action", FakeReply::json("{}"));
    getAndWait(client, "after.action");
    EXPECT_EQ(ran.size(), 1u);
}

// What a tap sets going is followed to its end: every request it made, and
// what their answers asked next (a picture an answer names), whichever
// client sends it. The end is told once, after the last, with what failed
// last: no answer, or a server error's page where a reply belongs.
TEST_F(HttpClientTest, FollowedRequestsEndOnceAfterTheLastWithWhatGotNoReply) {
    server().reply("GET", "/api/ok.action", FakeReply::json(R"({"ResultStatus":200})"));
    server().reply("GET", "/api/erring.action", FakeReply::text("<html>500</html>", 500));
    server().hold("GET", "/api/slow.action", FakeReply::json("{}"));
    const std::string refused = "http://127.0.0.1:" + std::to_string(unusedPort()) + "/x.png";
    struct Case {
        std::string name;
        std::vector<std::string> paths;
        // Asked by the first answer's completion, by another client.
        std::string next;
        std::optional<int> error;
    };
    const Case cases[] = {
        {"all answered", {"ok.action", "ok.action"}, "", std::nullopt},
        {"an error page", {"ok.action", "erring.action"}, "", kErrorBadServerResponse},
        {"what an answer asked next, refused", {"ok.action"}, refused, kErrorCannotConnectToHost},
        {"what an answer asked next, answered",
         {"erring.action"},
         server().url("/api/ok.action"),
         kErrorBadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(server().url("/api")), other("");
        int ended = 0;
        std::optional<Error> lastError;
        bool nextAnswered = false;
        const bool followed = HttpClient::followRequests(
            [&] {
                for (std::size_t i = 0; i < c.paths.size(); ++i)
                    client.get(c.paths[i], {}, [&, first = i == 0](const Response&) {
                        if (first && !c.next.empty())
                            other.get(c.next, {}, [&](const Response&) { nextAnswered = true; });
                    });
            },
            [&](const std::optional<Error>& error) {
                ++ended;
                lastError = error;
                EXPECT_TRUE(c.next.empty() || nextAnswered) << "ended before what an answer asked next";
            });
        EXPECT_TRUE(followed);
        ASSERT_TRUE(runUntil([&] { return ended > 0; }));
        getAndWait(client, "ok.action");
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(lastError ? std::optional<int>(lastError->code) : std::nullopt, c.error);
    }
    // A cancelled one ends it too; nothing asked, nothing to follow.
    HttpClient client(server().url("/api"));
    int ended = 0;
    HttpClient::RequestId slow = 0;
    EXPECT_TRUE(
        HttpClient::followRequests([&] { slow = client.get("slow.action", {}, [](const Response&) {}); },
                                   [&](const std::optional<Error>&) { ++ended; }));
    ASSERT_TRUE(server().waitForRequests(1));
    EXPECT_EQ(ended, 0);
    client.cancel(slow);
    EXPECT_TRUE(runUntil([&] { return ended == 1; }));
    EXPECT_FALSE(HttpClient::followRequests([] {}, [&](const std::optional<Error>&) { ++ended; }));
    server().release();
    EXPECT_EQ(ended, 1);
}

}  // namespace http_client_test
