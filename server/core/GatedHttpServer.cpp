#include "server/core/GatedHttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>

#include "base/Log.h"

namespace server {

namespace {

constexpr std::size_t kStreamReadChunk = 16 * 1024;
// Replies are written in pieces of at least this size (headers and body
// leave together).
constexpr std::size_t kStreamWriteChunk = 64 * 1024;

// An address and port as text, from a socket address of either family.
bool textOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        port = ntohs(v6->sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}

bool isWildcard(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(&address)->sin_addr.s_addr == htonl(INADDR_ANY);
    if (address.ss_family == AF_INET6)
        return IN6_IS_ADDR_UNSPECIFIED(&reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr);
    return true;
}

// Accepting fails for a while when descriptors or memory run short; the
// listening socket is still good.
bool passingAcceptError(int error) {
    switch (error) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
        case EPERM:
            return true;
        default:
            return false;
    }
}

int millisecondsUntil(GateClock::time_point deadline, std::chrono::milliseconds cap) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - GateClock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), cap).count());
}

// One connection as the library reads and writes it: first what the gate
// gathered, then the socket, each wait bounded; replies are gathered and
// sent in few writes.
class GateStream : public httplib::Stream {
  public:
    GateStream(Connection& connection, const ConnectionLimits& limits,
               const std::optional<BoundAddress>& local)
        : connection_(connection),
          limits_(limits),
          local_(local),
          deadline_(GateClock::now() + limits.streamTimeout) {}

    bool is_readable() const override { return readPos_ < connection_.in.size() || waitFor(POLLIN); }
    bool is_writable() const override { return !writeFailed_; }

    ssize_t read(char* ptr, size_t size) override {
        if (readPos_ >= connection_.in.size()) {
            connection_.in.clear();
            readPos_ = 0;
            if (!fill()) return -1;
        }
        const auto count = std::min(size, connection_.in.size() - readPos_);
        std::memcpy(ptr, connection_.in.data() + readPos_, count);
        readPos_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (writeFailed_) return -1;
        out_.append(ptr, size);
        if (out_.size() >= kStreamWriteChunk && !flush()) return -1;
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.address;
        port = connection_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (local_) {
            ip = local_->ip;
            port = local_->port;
            return;
        }
        ip = "127.0.0.1";
        port = 0;
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (::getsockname(connection_.fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            textOf(local, ip, port);
    }
    socket_t socket() const override { return connection_.fd; }

    // Sends what is gathered; false when the client stopped reading.
    bool flush() {
        std::size_t sent = 0;
        while (!writeFailed_ && sent < out_.size()) {
            const auto count =
                ::send(connection_.fd, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd watch{connection_.fd, POLLOUT, 0};
                if (::poll(&watch, 1, static_cast<int>(limits_.writeTimeout.count())) <= 0)
                    writeFailed_ = true;
            } else {
                writeFailed_ = true;
            }
        }
        out_.clear();
        return !writeFailed_;
    }

    // What was gathered and not yet sent is never sent.
    void discard() { out_.clear(); }

    // Leaves only the bytes after the answered request (a next request sent early).
    void dropAnswered() {
        connection_.in.erase(0, readPos_);
        readPos_ = 0;
    }

  private:
    bool waitFor(short events) const {
        pollfd watch{connection_.fd, events, 0};
        for (;;) {
            const int ready = ::poll(&watch, 1, millisecondsUntil(deadline_, limits_.readTimeout));
            if (ready < 0 && errno == EINTR) continue;
            return ready > 0;
        }
    }

    bool fill() {
        // What was written (an interim "100 Continue") must leave before the
        // client's answer to it is awaited.
        if (!out_.empty() && !flush()) return false;
        char chunk[kStreamReadChunk];
        for (;;) {
            const auto got = ::recv(connection_.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
            if (got > 0) {
                connection_.in.assign(chunk, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0) {
                connection_.peerClosed = true;
                return false;
            }
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(POLLIN)) return false;
        }
    }

    Connection& connection_;
    const ConnectionLimits& limits_;
    const std::optional<BoundAddress>& local_;
    const GateClock::time_point deadline_;
    std::size_t readPos_ = 0;
    std::string out_;
    bool writeFailed_ = false;
};

}  // namespace

GatedHttpServer::GatedHttpServer(ConnectionLimits limits)
    : gate_(limits, [this](std::unique_ptr<Connection> connection) { serve(std::move(connection)); }) {
    // What the library writes into each reply's Keep-Alive header.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.keepAliveTimeout).count());
    set_keep_alive_max_count(limits.maxRequestsPerConnection);
}

GatedHttpServer::~GatedHttpServer() {
    stopAccepting();
    gate_.stop();
    const int listener = svr_sock_.exchange(INVALID_SOCKET);
    if (listener != INVALID_SOCKET) ::close(listener);
}

void GatedHttpServer::raiseBacklog(int backlog) {
    // Listening again on a listening socket only changes its queue length.
    if (svr_sock_ != INVALID_SOCKET && ::listen(svr_sock_, backlog) != 0) {
        base::log("server: cannot lengthen the accept queue ({})", errno);
    }
}

void GatedHttpServer::acceptUntilStopped() {
    const int listener = svr_sock_;
    if (listener == INVALID_SOCKET || stopping_) return;
    // Accepted connections take the listening socket's setting: replies
    // leave as soon as they are written, not after the client's delayed
    // acknowledgement of the last one.
    int on = 1;
    ::setsockopt(listener, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    BoundAddress address;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length) == 0 && !isWildcard(bound) &&
        textOf(bound, address.ip, address.port)) {
        local_ = address;
    }
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < std::max<std::size_t>(1, gate_.limits().acceptors); ++i)
        others.emplace_back([this, listener] { acceptLoop(listener); });
    accepting_ = true;
    acceptLoop(listener);
    for (auto& thread : others) thread.join();
    // Closed only now that no thread waits on it, so its number is not
    // reused under a waiting accept.
    svr_sock_ = INVALID_SOCKET;
    ::close(listener);
    accepting_ = false;
}

void GatedHttpServer::stopAccepting() {
    if (stopping_.exchange(true)) return;
    // Wakes every thread waiting in accept.
    const int listener = svr_sock_;
    if (listener != INVALID_SOCKET) ::shutdown(listener, SHUT_RDWR);
}

void GatedHttpServer::acceptLoop(int listener) {
    while (!stopping_) {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int fd =
            ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (stopping_ || !passingAcceptError(error)) break;
            if (error != EINTR && error != ECONNABORTED) {
                base::log("server: cannot accept a connection now ({})", error);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            continue;
        }
        std::string ip;
        int port = 0;
        if (!textOf(peer, ip, port)) {
            ::close(fd);
            continue;
        }
        if (auto connection = gate_.admit(fd, std::move(ip), port)) {
            answer(*connection);
            gate_.giveBack(std::move(connection));
        }
    }
}

namespace {

// The request this thread answers is to go unanswered.
bool& answerDropped() {
    thread_local bool dropped = false;
    return dropped;
}

}  // namespace

void GatedHttpServer::closeWithoutAnswer() {
    answerDropped() = true;
}

void GatedHttpServer::closeConnections() {
    gate_.stop();
}

void GatedHttpServer::serve(std::unique_ptr<Connection> connection) {
    do {
        answer(*connection);
    } while (!connection->close && gate_.nextRequestArrived(*connection));
    gate_.giveBack(std::move(connection));
}

void GatedHttpServer::answer(Connection& connection) {
    const auto& limits = gate_.limits();
    GateStream stream(connection, limits, local_);
    const bool lastRequest =
        connection.peerClosed || connection.served + 1 >= limits.maxRequestsPerConnection;
    bool clientClosed = false;
    bool answered = false;
    try {
        answered = process_request(stream, lastRequest, clientClosed, nullptr);
    } catch (const std::exception& error) {
        base::log("server: a request failed outside its handler: {}", error.what());
    }
    if (std::exchange(answerDropped(), false)) {
        stream.discard();
        answered = false;
    }
    answered = stream.flush() && answered;
    stream.dropAnswered();
    ++connection.served;
    connection.close = !answered || clientClosed || lastRequest;
}

}  // namespace server
