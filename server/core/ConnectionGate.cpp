#include "server/core/ConnectionGate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "base/Log.h"
#include "server/core/RequestFraming.h"

namespace server {

namespace {

constexpr std::size_t kGateReadChunk = 16 * 1024;

constexpr std::string_view kBusyReason = "Service Unavailable";
constexpr std::string_view kBusyMessage = "连接过多，请稍后再试";

// A short reply the gate writes itself, without a worker, before it closes
// the connection (busy, too slow, too large).
void replyAndForget(int fd, int status, std::string_view reason, std::string_view message) {
    const std::string body =
        "{\"ResultStatus\":" + std::to_string(status) + ",\"message\":\"" + std::string(message) + "\"}";
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                              "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // Best effort: a client that does not read just misses the reason.
    [[maybe_unused]] auto sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// A request a worker can answer without waiting: whole, and not one whose
// client waits for "100 Continue" (the gate answers those).
bool wholeRequest(const Connection& connection, const ConnectionLimits& limits) {
    auto framing = RequestFraming::scan(connection.in, limits.maxHeaderBytes, limits.bufferedBodyLimit);
    return framing.state == RequestFraming::State::Ready && (!framing.expectsContinue || framing.streamed);
}

bool streamedBody(const Connection& connection, const ConnectionLimits& limits) {
    return RequestFraming::scan(connection.in, limits.maxHeaderBytes, limits.bufferedBodyLimit).streamed;
}

}  // namespace

ConnectionGate::ConnectionGate(ConnectionLimits limits, Serve serve)
    : limits_(limits), serve_(std::move(serve)) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("server: cannot watch connections");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    workers_ = std::make_unique<httplib::ThreadPool>(std::max<std::size_t>(1, limits_.workers));
    thread_ = std::thread([this] { run(); });
}

ConnectionGate::~ConnectionGate() {
    stop();
    ::close(wake_);
    ::close(epoll_);
}

std::unique_ptr<Connection> ConnectionGate::admit(int fd, std::string address, int port) {
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->address = std::move(address);
    connection->port = port;
    {
        std::lock_guard lock(countsMutex_);
        auto& fromAddress = perAddress_[connection->address];
        if (open_ >= limits_.maxConnections || fromAddress >= limits_.maxConnectionsPerAddress) {
            if (fromAddress == 0) perAddress_.erase(connection->address);
            connection.reset();
        } else {
            ++fromAddress;
            ++open_;
        }
    }
    if (!connection) {
        refuse(fd);
        return nullptr;
    }
    // A client usually sends its request with the connection, or a moment
    // after it: then the accepting thread answers it, and only a connection
    // whose request is still not in goes to the gate.
    if (!readAvailable(*connection)) {
        release(*connection);
        return nullptr;
    }
    if (!firstRequestArrived(*connection)) {
        holdAtGate(std::move(connection));
        return nullptr;
    }
    // A long upload is read by a worker as it arrives, never by a thread
    // that should be accepting.
    if (streamedBody(*connection, limits_)) {
        handToWorker(std::move(connection));
        return nullptr;
    }
    return connection;
}

void ConnectionGate::holdAtGate(std::unique_ptr<Connection> connection) {
    bool stopping = false;
    {
        std::lock_guard lock(inboxMutex_);
        stopping = stopping_;
        if (!stopping) admitted_.push_back(std::move(connection));
    }
    if (stopping) {
        release(*connection);
        return;
    }
    wake();
}

bool ConnectionGate::firstRequestArrived(Connection& connection) {
    if (wholeRequest(connection, limits_)) return true;
    if (connection.peerClosed) return false;
    pollfd watch{connection.fd, POLLIN, 0};
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(limits_.nextRequestWait).count();
    if (::poll(&watch, 1, static_cast<int>(wait)) <= 0) return false;
    return readAvailable(connection) && wholeRequest(connection, limits_);
}

bool ConnectionGate::nextRequestArrived(Connection& connection) {
    if (!connection.in.empty()) return wholeRequest(connection, limits_);
    if (queued_.load() == 0) {
        pollfd watch{connection.fd, POLLIN, 0};
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(limits_.nextRequestWait).count();
        if (::poll(&watch, 1, static_cast<int>(wait)) <= 0) return false;
    }
    return readAvailable(connection) && wholeRequest(connection, limits_);
}

void ConnectionGate::giveBack(std::unique_ptr<Connection> connection) {
    if (connection->close) {
        release(*connection);
        return;
    }
    {
        std::lock_guard lock(inboxMutex_);
        returned_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionGate::stop() {
    {
        std::lock_guard lock(inboxMutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake();
    // Once the gate hands out no more requests, the workers answer what they
    // hold and give it back; then the gate ends.
    {
        std::unique_lock lock(inboxMutex_);
        closingSeen_.wait(lock, [this] { return closing_; });
    }
    workers_->shutdown();
    {
        std::lock_guard lock(inboxMutex_);
        stopped_ = true;
    }
    wake();
    thread_.join();
}

void ConnectionGate::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof(one));
}

void ConnectionGate::run() {
    std::array<epoll_event, 128> events{};
    for (;;) {
        int timeout = -1;
        if (nextCheck_ != GateClock::time_point::max()) {
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextCheck_ - GateClock::now()).count();
            timeout = static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60000));
        }
        const int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        if (count < 0 && errno != EINTR) {
            base::log("server: watching connections failed ({})", errno);
            std::lock_guard lock(inboxMutex_);
            closing_ = true;
            closingSeen_.notify_all();
            return;
        }
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wake_) {
                std::uint64_t ignored = 0;
                [[maybe_unused]] auto read = ::read(wake_, &ignored, sizeof(ignored));
                if (!takeInbox()) return;
                continue;
            }
            auto found = waiting_.find(fd);
            if (found != waiting_.end()) {
                onReadable(*found->second);
                continue;
            }
            auto refused = refusing_.find(fd);
            if (refused != refusing_.end()) onRefusedReadable(*refused->second);
        }
        if (GateClock::now() >= nextCheck_) expire();
    }
}

// Returns false once the gate has ended.
bool ConnectionGate::takeInbox() {
    std::vector<std::unique_ptr<Connection>> admitted;
    std::vector<std::unique_ptr<Connection>> returned;
    std::vector<std::unique_ptr<RefusedConnection>> refused;
    bool stopping = false;
    bool stopped = false;
    {
        std::lock_guard lock(inboxMutex_);
        admitted.swap(admitted_);
        returned.swap(returned_);
        refused.swap(refused_);
        stopping = stopping_;
        stopped = stopped_;
        if (stopping && !closing_) {
            closing_ = true;
            closingSeen_.notify_all();
        }
    }
    for (auto& connection : admitted) {
        if (stopping) {
            release(*connection);
        } else {
            hold(std::move(connection));
        }
    }
    for (auto& connection : returned) {
        if (stopping) connection->close = true;
        rest(std::move(connection));
    }
    for (auto& connection : refused) {
        const int fd = connection->fd;
        holdRefused(std::move(connection));
        if (stopping) closeRefused(fd);
    }
    if (stopping) {
        while (!waiting_.empty()) closeConnection(waiting_.begin()->first);
        while (!refusing_.empty()) closeRefused(refusing_.begin()->first);
    }
    return !stopped;
}

void ConnectionGate::hold(std::unique_ptr<Connection> connection) {
    auto& held = *connection;
    waiting_.emplace(held.fd, std::move(connection));
    // A new connection is expected to bring its request at once.
    held.requestStarted = true;
    setDeadline(held, GateClock::now() + limits_.requestTimeout);
    advance(held);
}

void ConnectionGate::rest(std::unique_ptr<Connection> connection) {
    if (connection->close) {
        release(*connection);
        return;
    }
    auto& held = *connection;
    waiting_[held.fd] = std::move(connection);
    held.requestStarted = false;
    held.continueSent = false;
    setDeadline(held, GateClock::now() + limits_.keepAliveTimeout);
    // A client may have sent its next request already.
    if (!held.in.empty()) {
        advance(held);
    } else {
        rearm(held);
    }
}

void ConnectionGate::onReadable(Connection& connection) {
    if (!readAvailable(connection)) {
        closeConnection(connection.fd);
        return;
    }
    advance(connection);
}

// Reads what the socket holds without waiting; false on a broken connection.
bool ConnectionGate::readAvailable(Connection& connection) const {
    char chunk[kGateReadChunk];
    const std::size_t keep = limits_.maxHeaderBytes + limits_.bufferedBodyLimit;
    while (connection.in.size() < keep) {
        const auto got = ::recv(connection.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got > 0) {
            connection.in.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            connection.peerClosed = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        break;
    }
    return true;
}

void ConnectionGate::advance(Connection& connection) {
    if (connection.in.empty()) {
        if (connection.peerClosed) {
            closeConnection(connection.fd);
        } else {
            rearm(connection);
        }
        return;
    }
    if (!connection.requestStarted) {
        connection.requestStarted = true;
        setDeadline(connection, GateClock::now() + limits_.requestTimeout);
    }
    auto framing = RequestFraming::scan(connection.in, limits_.maxHeaderBytes, limits_.bufferedBodyLimit);
    using State = RequestFraming::State;
    if (framing.state == State::TooLarge) {
        turnAway(connection.fd, 431, "Request Header Fields Too Large", "请求头过大");
        return;
    }
    // The gate answers "100 Continue" itself and gathers the body; the worker
    // then sees a plain request.
    if (framing.expectsContinue && !framing.streamed) {
        RequestFraming::dropExpectHeader(connection.in, framing.headerEnd);
        if (framing.state == State::NeedMore && !connection.continueSent) {
            constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] auto sent =
                ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            connection.continueSent = true;
        }
    }
    if (framing.state == State::Ready) {
        dispatch(connection);
    } else if (connection.peerClosed) {
        closeConnection(connection.fd);
    } else {
        rearm(connection);
    }
}

void ConnectionGate::dispatch(Connection& connection) {
    handToWorker(takeWaiting(connection.fd));
}

void ConnectionGate::handToWorker(std::unique_ptr<Connection> connection) {
    ++queued_;
    workers_->enqueue([this, raw = connection.release()] {
        --queued_;
        serve_(std::unique_ptr<Connection>(raw));
    });
}

// Watches the connection for its next bytes (once: a worker may own it next).
void ConnectionGate::rearm(Connection& connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.fd = connection.fd;
    if (::epoll_ctl(epoll_, connection.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd, &event) != 0) {
        closeConnection(connection.fd);
        return;
    }
    connection.watched = true;
}

void ConnectionGate::setDeadline(Connection& connection, GateClock::time_point deadline) {
    connection.deadline = deadline;
    nextCheck_ = std::min(nextCheck_, deadline);
}

void ConnectionGate::expire() {
    const auto now = GateClock::now();
    nextCheck_ = GateClock::time_point::max();
    std::vector<int> late;
    for (const auto& [fd, connection] : waiting_) {
        if (connection->deadline <= now) {
            late.push_back(fd);
        } else {
            nextCheck_ = std::min(nextCheck_, connection->deadline);
        }
    }
    for (int fd : late) {
        // A request begun and not finished hears why; an idle connection just ends.
        if (!waiting_[fd]->in.empty()) {
            turnAway(fd, 408, "Request Timeout", "请求超时");
        } else {
            closeConnection(fd);
        }
    }
    late.clear();
    for (const auto& [fd, refused] : refusing_) {
        if (refused->deadline <= now) {
            late.push_back(fd);
        } else {
            nextCheck_ = std::min(nextCheck_, refused->deadline);
        }
    }
    for (int fd : late) closeRefused(fd);
}

std::unique_ptr<Connection> ConnectionGate::takeWaiting(int fd) {
    auto found = waiting_.find(fd);
    if (found == waiting_.end()) return nullptr;
    auto connection = std::move(found->second);
    waiting_.erase(found);
    return connection;
}

void ConnectionGate::closeConnection(int fd) {
    if (auto connection = takeWaiting(fd)) release(*connection);
}

void ConnectionGate::release(Connection& connection) {
    ::close(connection.fd);
    connection.fd = -1;
    uncount(connection);
}

void ConnectionGate::uncount(const Connection& connection) {
    std::lock_guard lock(countsMutex_);
    --open_;
    auto count = perAddress_.find(connection.address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
}

// Turns a connection away (the accepting thread). The gate reads its
// request before it writes the refusal, and its client's close after: a
// socket closed with bytes unread, or reached by bytes after its close, is
// reset, and its client would see the reset rather than the refusal.
void ConnectionGate::refuse(int fd) {
    auto refused = startRefusal(fd, 503, kBusyReason, kBusyMessage);
    if (!refused) return;
    // Usually the request is in already: the refusal leaves at once.
    bool closeNow = drainRefused(*refused);
    if (!closeNow) {
        std::lock_guard lock(inboxMutex_);
        closeNow = stopping_;
        if (!closeNow) refused_.push_back(std::move(refused));
    }
    if (closeNow) {
        replyRefused(*refused);
        ::close(fd);
        --refusalsHeld_;
        return;
    }
    wake();
}

// A refused connection to be read, or nullptr when too many are held already:
// then the refusal is written and the connection closed at once.
std::unique_ptr<RefusedConnection> ConnectionGate::startRefusal(int fd, int status, std::string_view reason,
                                                                std::string_view message) {
    if (refusalsHeld_.fetch_add(1) >= limits_.maxRefusalsHeld) {
        --refusalsHeld_;
        replyAndForget(fd, status, reason, message);
        ::close(fd);
        return nullptr;
    }
    auto refused = std::make_unique<RefusedConnection>();
    refused->fd = fd;
    refused->status = status;
    refused->reason = reason;
    refused->message = message;
    refused->deadline = GateClock::now() + limits_.refusalDrainTimeout;
    return refused;
}

// Reads and drops what the socket holds without waiting, and writes the
// refusal once the request is in. True when the connection is to be closed:
// the client closed or broke it, sent more than the gate reads, or sent
// exactly one whole request and has its refusal.
bool ConnectionGate::drainRefused(RefusedConnection& refused) const {
    char chunk[kGateReadChunk];
    bool done = false;
    for (;;) {
        const auto got = ::recv(refused.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got > 0) {
            refused.received += static_cast<std::size_t>(got);
            if (!refused.headerSeen) {
                refused.head.append(chunk, static_cast<std::size_t>(got));
                auto framing =
                    RequestFraming::scan(refused.head, limits_.maxHeaderBytes, limits_.refusalDrainBytes);
                if (framing.state == RequestFraming::State::TooLarge) {
                    refused.headerSeen = true;
                    refused.requestLength = 0;
                } else if (framing.headerEnd > 0) {
                    refused.headerSeen = true;
                    // A client waiting for "100 Continue" sends no body: it
                    // reads the refusal instead.
                    refused.maySendMore = framing.expectsContinue;
                    refused.requestLength =
                        framing.headerEnd + (framing.expectsContinue ? 0 : framing.bodyLength);
                }
                if (refused.headerSeen) std::string().swap(refused.head);
            }
            if (refused.received > limits_.refusalDrainBytes) {
                done = true;
                break;
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        done = true;  // closed by the client, or broken
        break;
    }
    if (done || (refused.headerSeen && refused.received >= refused.requestLength)) replyRefused(refused);
    // A client that sent its whole request and nothing after it sends no
    // more (the refusal closes the connection), so closing now resets
    // nothing, and the gate holds only connections that may still send.
    const bool answeredWhole =
        refused.replied && !refused.maySendMore && refused.received == refused.requestLength;
    return done || answeredWhole;
}

// Writes the refusal once, and ends the server's side of the connection: the
// client reads the reply and then the end.
void ConnectionGate::replyRefused(RefusedConnection& refused) const {
    if (refused.replied) return;
    refused.replied = true;
    replyAndForget(refused.fd, refused.status, refused.reason, refused.message);
    ::shutdown(refused.fd, SHUT_WR);
}

void ConnectionGate::turnAway(int fd, int status, std::string_view reason, std::string_view message) {
    auto connection = takeWaiting(fd);
    if (!connection) return;
    if (connection->watched) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    uncount(*connection);
    auto refused = startRefusal(fd, status, reason, message);
    if (!refused) return;
    refused->headerSeen = true;
    refused->maySendMore = true;
    replyRefused(*refused);
    holdRefused(std::move(refused));
}

void ConnectionGate::holdRefused(std::unique_ptr<RefusedConnection> refused) {
    auto& held = *refused;
    refusing_.emplace(held.fd, std::move(refused));
    nextCheck_ = std::min(nextCheck_, held.deadline);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = held.fd;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, held.fd, &event) != 0) {
        closeRefused(held.fd);
        return;
    }
    held.watched = true;
    // Bytes that came between the first read and the watch raise no event
    // of their own.
    onRefusedReadable(held);
}

void ConnectionGate::onRefusedReadable(RefusedConnection& refused) {
    if (drainRefused(refused)) closeRefused(refused.fd);
}

// Ends a refused connection; one whose request never came whole hears the
// refusal first.
void ConnectionGate::closeRefused(int fd) {
    auto found = refusing_.find(fd);
    if (found == refusing_.end()) return;
    auto refused = std::move(found->second);
    refusing_.erase(found);
    replyRefused(*refused);
    ::close(fd);
    --refusalsHeld_;
}

}  // namespace server
