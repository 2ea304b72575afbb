#include "server/core/GatedHttpServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>

#include "base/Log.h"

namespace server {

namespace {

constexpr std::size_t kStreamReadChunk = 16 * 1024;
// Replies are written in pieces of at least this size (headers and body
// leave together).
constexpr std::size_t kStreamWriteChunk = 64 * 1024;

// Runs each accepted connection's task on the accepting thread: the task
// only hands the socket to the gate.
class HandOverQueue : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

int millisecondsUntil(GateClock::time_point deadline, std::chrono::milliseconds cap) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - GateClock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), cap).count());
}

// One connection as the library reads and writes it: first what the gate
// gathered, then the socket, each wait bounded; replies are gathered and
// sent in few writes.
class GateStream : public httplib::Stream {
  public:
    GateStream(Connection& connection, const ConnectionLimits& limits)
        : connection_(connection), limits_(limits), deadline_(GateClock::now() + limits.streamTimeout) {}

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
        ip = "127.0.0.1";
        port = 0;
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (::getsockname(connection_.fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (local.ss_family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
            port = ntohs(v4->sin_port);
        } else if (local.ss_family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
            port = ntohs(v6->sin6_port);
        }
        ip = text;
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
    const GateClock::time_point deadline_;
    std::size_t readPos_ = 0;
    std::string out_;
    bool writeFailed_ = false;
};

}  // namespace

GatedHttpServer::GatedHttpServer(ConnectionLimits limits)
    : gate_(limits, [this](std::unique_ptr<Connection> connection) { serve(std::move(connection)); }) {
    new_task_queue = [] { return new HandOverQueue; };
    // What the library writes into each reply's Keep-Alive header.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.keepAliveTimeout).count());
    set_keep_alive_max_count(limits.maxRequestsPerConnection);
}

GatedHttpServer::~GatedHttpServer() {
    gate_.stop();
}

void GatedHttpServer::raiseBacklog(int backlog) {
    // Listening again on a listening socket only changes its queue length.
    if (svr_sock_ != INVALID_SOCKET && ::listen(svr_sock_, backlog) != 0) {
        base::log("server: cannot lengthen the accept queue ({})", errno);
    }
}

void GatedHttpServer::closeConnections() {
    gate_.stop();
}

bool GatedHttpServer::process_and_close_socket(socket_t sock) {
    const int flags = ::fcntl(sock, F_GETFL);
    ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
    // Replies leave as soon as they are written, not after the client's
    // delayed acknowledgement of the last one.
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    gate_.admit(sock);
    return true;
}

void GatedHttpServer::serve(std::unique_ptr<Connection> connection) {
    const auto& limits = gate_.limits();
    do {
        GateStream stream(*connection, limits);
        const bool lastRequest =
            connection->peerClosed || connection->served + 1 >= limits.maxRequestsPerConnection;
        bool clientClosed = false;
        bool answered = false;
        try {
            answered = process_request(stream, lastRequest, clientClosed, nullptr);
        } catch (const std::exception& error) {
            base::log("server: a request failed outside its handler: {}", error.what());
        }
        answered = stream.flush() && answered;
        stream.dropAnswered();
        ++connection->served;
        connection->close = !answered || clientClosed || lastRequest;
    } while (!connection->close && gate_.nextRequestArrived(*connection));
    gate_.giveBack(std::move(connection));
}

}  // namespace server
