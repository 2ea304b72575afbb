#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "server/core/RequestFraming.h"
#include "support/Patience.h"

namespace server_test {
namespace connection_test {

using namespace std::chrono_literals;

const auto kBound = std::chrono::milliseconds(static_cast<int>(testing_support::kPatience * 1000));

struct Reply {
    int status = 0;
    std::string head;
    std::string body;
};

// A plain client socket on loopback, from a chosen source address (Linux
// answers all of 127/8), that writes bytes as given and reads replies.
class RawConnection {
  public:
    // A `sendBuffer` in bytes keeps the client's own buffer that small, so
    // that a long request is still being sent while the server answers.
    RawConnection(int port, const char* from = "127.0.0.1", int sendBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (sendBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof(sendBuffer));
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof(source)) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // The next reply (status line, headers, Content-Length body), or nothing
    // when the server closes first or the bound passes.
    std::optional<Reply> reply() {
        auto headEnd = in_.find("\r\n\r\n");
        while (headEnd == std::string::npos) {
            if (!receive()) return std::nullopt;
            headEnd = in_.find("\r\n\r\n");
        }
        Reply reply;
        reply.head = in_.substr(0, headEnd + 4);
        reply.status = std::atoi(reply.head.c_str() + 9);
        std::size_t length = 0;
        auto at = reply.head.find("Content-Length: ");
        if (at != std::string::npos) length = std::stoul(reply.head.substr(at + 16));
        while (in_.size() < headEnd + 4 + length) {
            if (!receive()) return std::nullopt;
        }
        reply.body = in_.substr(headEnd + 4, length);
        in_.erase(0, headEnd + 4 + length);
        return reply;
    }

    // True when the server closes the connection within the bound (what it
    // wrote before is kept for reply()).
    bool closedByServer() {
        while (receive()) {
        }
        return closed_;
    }
    // True when the server reset the connection instead of closing it.
    bool reset() const { return reset_; }

  private:
    bool receive() {
        pollfd watch{fd_, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(kBound.count())) <= 0) return false;
        char chunk[16384];
        const auto got = ::recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0) {
            closed_ = true;
            reset_ = got < 0 && errno == ECONNRESET;
            return false;
        }
        in_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    bool reset_ = false;
    std::string in_;
};

std::string goodsDetailRequest(int goodsId) {
    return "GET /qelmart/api/goods!goodsDetial.action?id=" + std::to_string(goodsId) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string goodsIdOf(const Reply& reply) {
    auto json = Json::parse(reply.body, nullptr, false);
    return json.is_object() ? json.value("id", std::string()) : std::string();
}

class ConnectionTest : public ServerFixture {};

// Ten requests on one connection, one after another, then ten sent at once
// before any reply is read: each reply answers its own request, in order.
void expectTenRequestsAnsweredInOrder(int port) {
    RawConnection connection(port);
    ASSERT_TRUE(connection.connected());
    for (int goodsId = 1; goodsId <= 10; ++goodsId) {
        ASSERT_TRUE(connection.send(goodsDetailRequest(goodsId)));
        auto reply = connection.reply();
        ASSERT_TRUE(reply) << "no reply to request " << goodsId;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(goodsIdOf(*reply), std::to_string(goodsId));
        EXPECT_NE(reply->head.find("Keep-Alive"), std::string::npos) << reply->head;
    }
    std::string batch;
    for (int goodsId = 11; goodsId <= 20; ++goodsId) batch += goodsDetailRequest(goodsId);
    ASSERT_TRUE(connection.send(batch));
    for (int goodsId = 11; goodsId <= 20; ++goodsId) {
        auto reply = connection.reply();
        ASSERT_TRUE(reply) << "no reply to request " << goodsId;
        EXPECT_EQ(goodsIdOf(*reply), std::to_string(goodsId));
    }
}

TEST_F(ConnectionTest, AKeptOpenConnectionAnswersTenRequestsInOrder) {
    expectTenRequestsAnsweredInOrder(server().port());
}

TEST_F(ConnectionTest, SlowIdleAndKeptOpenConnectionsDoNotHoldOffAnotherClient) {
    // 128 connections from two other addresses: half never send a byte,
    // half stop in the middle of their header; then eight clients that
    // keep their connection open after an answer.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 128; ++i) {
        held.push_back(std::make_unique<RawConnection>(server().port(), i % 2 ? "127.0.0.2" : "127.0.0.3"));
        ASSERT_TRUE(held.back()->connected());
        if (i % 4 == 1) {
            ASSERT_TRUE(held.back()->send("GET /qelmart/api/goods!goodsList.action?goodsCat"));
        } else if (i % 4 == 3) {
            ASSERT_TRUE(held.back()->send("POST /qelmart/api/login.action HTTP/1.1\r\nHost: x\r\n"));
        }
    }
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<RawConnection>(server().port(), "127.0.0.4"));
        ASSERT_TRUE(held.back()->send(goodsDetailRequest(i + 1)));
        ASSERT_TRUE(held.back()->reply());
    }

    httplib::Client client("127.0.0.1", server().port());
    client.set_read_timeout(kBound);
    auto result = client.Get("/qelmart/api/goods!goodsDetial.action?id=3");
    ASSERT_TRUE(result) << "no answer while other connections are open: "
                        << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(Json::parse(result->body).value("id", std::string()), "3");
}

TEST(RequestFraming, TellsWhenAWholeRequestHasArrived) {
    using State = server::RequestFraming::State;
    struct Case {
        const char* name;
        std::string bytes;
        State state;
        bool streamed;
    };
    const std::string post = "POST /x HTTP/1.1\r\nHost: a\r\ncontent-length: 5\r\n\r\n";
    const Case cases[] = {
        {"nothing yet", "", State::NeedMore, false},
        {"header unfinished", "GET /x HTTP/1.1\r\nHost: a\r\n", State::NeedMore, false},
        {"header whole, no body", "GET /x HTTP/1.1\r\nHost: a\r\n\r\n", State::Ready, false},
        {"body short", post + "abc", State::NeedMore, false},
        {"body whole", post + "abcde", State::Ready, false},
        {"next request behind", post + "abcdeGET /y", State::Ready, false},
        {"body over the gathered size", "POST /x HTTP/1.1\r\nContent-Length: 100\r\n\r\n", State::Ready,
         true},
        {"chunked", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", State::Ready, true},
        {"unreadable length", "POST /x HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", State::Ready, true},
        {"header past the limit", "GET /" + std::string(300, 'a'), State::TooLarge, false},
    };
    for (const auto& c : cases) {
        auto framing = server::RequestFraming::scan(c.bytes, 256, 64);
        EXPECT_EQ(framing.state, c.state) << c.name;
        EXPECT_EQ(framing.streamed, c.streamed) << c.name;
    }

    std::string expecting = "POST /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
    auto framing = server::RequestFraming::scan(expecting, 256, 64);
    EXPECT_TRUE(framing.expectsContinue);
    EXPECT_EQ(framing.state, State::NeedMore);
    server::RequestFraming::dropExpectHeader(expecting, framing.headerEnd);
    EXPECT_EQ(expecting, "POST /x HTTP/1.1\r\nContent-Length: 2\r\n\r\n");
}

// Logs in with a form body sent after the header, as a client that asks for
// "100 Continue" does; returns the reply's ResultStatus.
int logInWithBodyAfterHeader(int port, bool expectContinue) {
    const std::string form =
        "member.username=13800138000&member.password=" + ServerFixture::md5Hex("demo123");
    const std::string head =
        "POST /qelmart/api/login.action HTTP/1.1\r\nHost: a\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(form.size()) + "\r\n";
    RawConnection connection(port);
    if (!connection.send(head + (expectContinue ? "Expect: 100-continue\r\n" : "") + "\r\n")) return -1;
    if (expectContinue) {
        auto goAhead = connection.reply();
        if (!goAhead || goAhead->status != 100) return -100;
    }
    if (!connection.send(form)) return -1;
    auto reply = connection.reply();
    if (!reply) return -2;
    return Json::parse(reply->body, nullptr, false).value("ResultStatus", 0);
}

TEST_F(ConnectionTest, ABodyAfterTheHeaderIsGatheredWhole) {
    for (bool expectContinue : {false, true}) {
        EXPECT_EQ(logInWithBodyAfterHeader(server().port(), expectContinue), 200) << expectContinue;
    }
}

class ShortTimeoutConnectionTest : public ServerFixture {
  protected:
    void configure(server::SampleServer& sampleServer) override {
        server::ConnectionLimits limits;
        limits.requestTimeout = 300ms;
        limits.keepAliveTimeout = 300ms;
        sampleServer.setConnectionLimits(limits);
    }
};

TEST_F(ShortTimeoutConnectionTest, UnfinishedAndIdleConnectionsAreClosed) {
    RawConnection unfinished(server().port());
    RawConnection idle(server().port());
    RawConnection answered(server().port());
    ASSERT_TRUE(unfinished.send("GET /qelmart/api/goods!goodsDetial.action?id=1 HTTP/1.1\r\n"));
    ASSERT_TRUE(answered.send(goodsDetailRequest(2)));
    ASSERT_TRUE(answered.reply());

    EXPECT_TRUE(unfinished.closedByServer());
    auto reason = unfinished.reply();
    ASSERT_TRUE(reason) << "an unfinished request is told why it ends";
    EXPECT_EQ(reason->status, 408);
    EXPECT_TRUE(idle.closedByServer());
    EXPECT_FALSE(idle.reply());
    EXPECT_TRUE(answered.closedByServer()) << "idle after its answer";
}

// A header too long to be read, sent in pieces while the server answers: the
// client reads the refusal and a plain close, never a reset.
TEST_F(ConnectionTest, AnOversizedHeaderIsRefusedAndItsClientReadsWhy) {
    RawConnection client(server().port(), "127.0.0.1", 8 * 1024);
    const std::string request =
        "GET /qelmart/api/goods!goodsDetial.action?id=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "X-Padding: " +
        std::string(256 * 1024, 'p') + "\r\n\r\n";
    EXPECT_TRUE(client.send(request)) << "the server takes what it refuses";
    auto refusal = client.reply();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, 431);
    EXPECT_TRUE(client.closedByServer());
    EXPECT_FALSE(client.reset());
}

// A small share per client address, bodies longer than a few bytes read by
// the worker as they arrive, and workers that hand every connection back to
// the gate once answered.
class CappedConnectionTest : public ServerFixture {
  protected:
    void configure(server::SampleServer& sampleServer) override {
        server::ConnectionLimits limits;
        limits.maxConnectionsPerAddress = 4;
        limits.bufferedBodyLimit = 16;
        limits.nextRequestWait = 0ms;
        sampleServer.setConnectionLimits(limits);
    }

    // The address's whole share of four connections, each answered once; fewer
    // when one is not answered.
    std::vector<std::unique_ptr<RawConnection>> fillShareOf(const char* address) {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 4; ++i) {
            auto connection = std::make_unique<RawConnection>(server().port(), address);
            // Each is taken in before the next, so none is counted late.
            if (!connection->send(goodsDetailRequest(i + 1)) || !connection->reply()) break;
            held.push_back(std::move(connection));
        }
        return held;
    }
};

TEST_F(CappedConnectionTest, AnAddressOverItsShareIsTurnedAwayAndOthersAreServed) {
    auto held = fillShareOf("127.0.0.2");
    ASSERT_EQ(held.size(), 4u);
    RawConnection extra(server().port(), "127.0.0.2");
    EXPECT_TRUE(extra.closedByServer());
    auto refusal = extra.reply();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, 503);

    RawConnection other(server().port(), "127.0.0.1");
    ASSERT_TRUE(other.send(goodsDetailRequest(5)));
    auto reply = other.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(goodsIdOf(*reply), "5");
}

// A refused client reads its refusal and a plain close, never a reset: the
// server reads what it sends, a plain request or a long upload that is still
// arriving when the server answers.
TEST_F(CappedConnectionTest, ARefusedClientReadsItsRefusalWhateverItSends) {
    auto held = fillShareOf("127.0.0.3");
    ASSERT_EQ(held.size(), 4u);
    const std::string upload(256 * 1024, 'x');
    const struct {
        const char* what;
        std::string request;
        int sendBuffer;
    } cases[] = {
        {"plain request", goodsDetailRequest(1), 0},
        {"long upload",
         "POST /BBS/api/saveTopic.action HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
             std::to_string(upload.size()) + "\r\n\r\n" + upload,
         8 * 1024},
    };
    for (const auto& c : cases) {
        RawConnection extra(server().port(), "127.0.0.3", c.sendBuffer);
        ASSERT_TRUE(extra.connected()) << c.what;
        EXPECT_TRUE(extra.send(c.request)) << c.what << ": the server takes what a refused client sends";
        auto refusal = extra.reply();
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->status, 503) << c.what;
        EXPECT_TRUE(extra.closedByServer()) << c.what;
        EXPECT_FALSE(extra.reset()) << c.what;
    }
}

TEST_F(CappedConnectionTest, AConnectionHandedBackAfterEachAnswerAnswersInOrder) {
    expectTenRequestsAnsweredInOrder(server().port());
}

TEST_F(CappedConnectionTest, ALongBodyIsReadByTheWorkerWhole) {
    for (bool expectContinue : {false, true}) {
        EXPECT_EQ(logInWithBodyAfterHeader(server().port(), expectContinue), 200) << expectContinue;
    }
}

// One accepting thread, and uploads longer than a few bytes read as they come.
class OneAcceptorConnectionTest : public ServerFixture {
  protected:
    void configure(server::SampleServer& sampleServer) override {
        server::ConnectionLimits limits;
        limits.acceptors = 1;
        limits.bufferedBodyLimit = 16;
        limits.readTimeout = 2 * kBound;
        limits.streamTimeout = 2 * kBound;
        sampleServer.setConnectionLimits(limits);
    }
};

// The thread that accepts answers first requests itself, but an upload that
// stops half-way is read by a worker: the next connection is still taken in.
TEST_F(OneAcceptorConnectionTest, AStalledUploadDoesNotHoldOffTheNextConnection) {
    RawConnection upload(server().port());
    ASSERT_TRUE(
        upload.send("POST /BBS/api/saveTopic.action HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                    "application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\ntitle=half"));
    RawConnection next(server().port());
    ASSERT_TRUE(next.send(goodsDetailRequest(2)));
    auto reply = next.reply();
    ASSERT_TRUE(reply) << "the stalled upload held off the next connection";
    EXPECT_EQ(goodsIdOf(*reply), "2");
}

}  // namespace connection_test
}  // namespace server_test
