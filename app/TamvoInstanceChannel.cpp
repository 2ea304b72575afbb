/*
 * Implements both ends of a single-instance channel over a Unix stream socket. The running program
 * calls listen(), which checks the folder and any socket already there, binds, and registers the
 * listener with the main run loop. acceptWaiting then moves connections into connections_, and
 * serve and readFrom read each connection's newline-framed JSON line, decode it, post it to the
 * receiver on the main queue and answer with the receipt. scheduleOverdueCheck keeps one timer on
 * the oldest connection's deadline, so closeOverdue can drop peers that stay silent. A later
 * process calls hand(), which connects, writes the encoded line and waits for the receipt with its
 * own poll-based readLine.
 */
#include "app/TamvoInstanceChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/RunLoop.h"

namespace {

// The socket's file name inside the private folder; defaultPath joins it to the runtime folder or
// the caches folder.
constexpr const char* kSocketName = "instance.sock";
// The whole reply a listener sends after taking a message. hand() appends a newline to the line it
// reads and compares the result with this, so both sides must agree on this exact text.
constexpr const char* kReceipt = "ok\n";

// The folder exists (made now with mode 0700 if missing), is no link, and
// belongs to this user with no access for anyone else.
bool isPrivateFolder(const std::filesystem::path& folder) {
    // Errors from exists and create_directories are set aside: the lstat below decides the result
    // whatever they did.
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) {
        std::filesystem::create_directories(folder.parent_path(), ignored);
        // EEXIST is accepted because another process may create the folder between the exists
        // check and mkdir; any other mkdir failure ends the check.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    // lstat rather than stat, so a symbolic link is judged as the link itself and fails S_ISDIR.
    if (::lstat(folder.c_str(), &info) != 0) return false;
    // The mask 077 covers every group and other permission bit. For example, mode 0755 leaves 055
    // and is refused, while 0700 leaves 0 and passes.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Only a socket owned by the effective user counts; a regular file, a link or another user's
// socket at the path gives false. hand() uses this before connecting, and the destructor uses it
// before unlinking.
bool isOwnSocket(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path must hold the text plus its terminating NUL, so a path of exactly sizeof sun_path
    // bytes is refused; an empty path is refused too.
    if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// Returns a connected descriptor that the caller must close. It gives -1 when the path does not
// fit, when no socket can be made, or when nothing accepts, as with a socket file left behind.
int connectTo(const std::filesystem::path& path) {
    const auto address = addressOf(path);
    if (!address) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// SO_PEERCRED reports the credentials of the connecting process, so a peer with another user id is
// refused even if it could reach the socket file.
bool peerIsThisUser(int connection) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // With MSG_NOSIGNAL, a peer that has closed makes send return an error instead of raising
        // SIGPIPE. A partial send is resumed from the first unsent byte.
        const auto written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        // A send of zero bytes counts as failure, so the loop cannot spin without progress.
        if (written <= 0) return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

// One line (without its newline) read before the deadline; nullopt when the
// peer stops early, sends too much or takes too long.
std::optional<std::string> readLine(int fd, double timeoutSeconds, std::size_t limit) {
    // The deadline is fixed once, so interrupted polls and partial reads share one budget rather
    // than each getting the full timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::string line;
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Milliseconds are truncated, so less than 1 ms left counts as expired rather than
        // becoming a zero-timeout poll.
        if (left.count() <= 0) return std::nullopt;
        pollfd poll{fd, POLLIN, 0};
        const int ready = ::poll(&poll, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        const auto got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        line.append(buffer, std::size_t(got));
        // Bytes after the first newline are discarded.
        if (const auto end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
        // The size is tested after the newline search, so a line longer than limit is still
        // returned when its newline arrived in the same recv.
        if (line.size() > limit) return std::nullopt;
    }
}

}  // namespace

// Produces a one-key object, {"openURL": url} or {"push": {...}}, followed by the newline that
// frames it. The url of a push and the payload of an openURL message are not written.
std::string TamvoInstanceChannel::Message::encoded() const {
    base::json::Json object;
    if (kind == Kind::openURL) {
        object["openURL"] = url;
    } else {
        object["push"] = base::json::Json(payload);
    }
    return object.dump() + "\n";
}

std::optional<TamvoInstanceChannel::Message> TamvoInstanceChannel::Message::decode(std::string_view line) {
    const auto object = base::json::parse(line);
    // Exactly one key is required, so {"openURL":"x","push":{}} is rejected even though each key
    // would be valid alone.
    if (!object || !object->is_object() || object->size() != 1) return std::nullopt;
    Message message;
    if (const auto url = object->find("openURL"); url != object->end() && url->is_string()) {
        message.url = url->get<std::string>();
        if (message.url.empty()) return std::nullopt;
        return message;
    }
    if (const auto push = object->find("push"); push != object->end() && push->is_object()) {
        // The push object is dumped again and parsed by payloadFromJson, so decoded messages and
        // --push files share one conversion.
        auto payload = payloadFromJson(push->dump());
        if (!payload) return std::nullopt;
        message.kind = Kind::push;
        message.payload = std::move(*payload);
        return message;
    }
    return std::nullopt;
}

std::optional<sys::NotificationPayload> TamvoInstanceChannel::payloadFromJson(std::string_view text) {
    const auto object = base::json::parse(text);
    if (!object || !object->is_object()) return std::nullopt;
    sys::NotificationPayload payload;
    for (const auto& [key, value] : object->items()) {
        // Non-string values keep their JSON text. For example, {"badge":3,"alert":"hi"} gives
        // badge "3" and alert "hi", and a nested object becomes its dumped text.
        payload[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return payload;
}

std::filesystem::path TamvoInstanceChannel::defaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute XDG_RUNTIME_DIR is used; an unset or relative value falls back to the
    // caches folder.
    if (runtime && std::filesystem::path(runtime).is_absolute()) {
        return std::filesystem::path(runtime) / "tamvo-shop" / kSocketName;
    }
    return base::cachesDir() / "instance" / kSocketName;
}

// The constructor opens nothing; listen() does the work.
TamvoInstanceChannel::TamvoInstanceChannel(std::filesystem::path socketPath) : path_(std::move(socketPath)) {}

TamvoInstanceChannel::~TamvoInstanceChannel() {
    // A channel that never listened owns no descriptors and leaves the socket path untouched.
    if (listener_ < 0) return;
    auto& loop = base::RunLoop::main();
    if (overdueTimer_) overdueTimer_->invalidate();
    for (const auto& connection : connections_) {
        loop.unwatchFd(connection.fd);
        ::close(connection.fd);
    }
    loop.unwatchFd(listener_);
    ::close(listener_);
    // The path is unlinked only while it is still this user's socket, so anything else found there
    // at that point is left alone.
    if (isOwnSocket(path_)) ::unlink(path_.c_str());
}

bool TamvoInstanceChannel::listen(Receiver receiver) {
    // A second call while already listening keeps the first receiver and reports success.
    if (listener_ >= 0) return true;
    const auto address = addressOf(path_);
    if (!address) {
        base::log("instance channel: the socket path is too long; later --open-url starts a new program");
        return false;
    }
    if (!isPrivateFolder(path_.parent_path())) {
        base::log("instance channel: {} is not this user's private folder; not listening",
                  path_.parent_path().string());
        return false;
    }
    // A socket that accepts a connection means a live listener, so it is left in place; only when
    // connecting fails is the path treated as stale.
    if (const int live = connectTo(path_); live >= 0) {
        ::close(live);
        base::log("instance channel: another program listens already");
        return false;
    }
    ::unlink(path_.c_str());  // a socket left by a program that ended
    // The socket is non-blocking so that accept4 in acceptWaiting can drain the backlog and stop
    // on EAGAIN instead of blocking the run loop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        base::log("instance channel: cannot listen ({})", std::strerror(errno));
        ::close(fd);
        return false;
    }
    // listener_ is set only after bind, chmod and listen all succeeded, so isListening and the
    // destructor see either a full listener or none.
    listener_ = fd;
    receiver_ = std::move(receiver);
    // The destructor unwatches before the channel goes, so the handlers
    // never outlive it.
    base::RunLoop::main().watchFd(listener_, POLLIN, [this](short) { acceptWaiting(); });
    return true;
}

void TamvoInstanceChannel::acceptWaiting() {
    // One timestamp serves the whole batch, so every connection taken in this call shares the same
    // openedAt and deadline.
    const double now = base::RunLoop::main().now();
    std::size_t displaced = 0;
    std::vector<int> accepted;
    while (true) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            break;  // none waiting (or none to be had now)
        }
        if (!peerIsThisUser(fd)) {
            base::log("instance channel: refused a message from another user");
            ::close(fd);
            continue;
        }
        // The newest connection is the likeliest to carry a message: the one
        // open longest has had its time.
        if (connections_.size() >= kMaxConnections) {
            // Connections are appended, so the front is the oldest. For example, with 16 open, a
            // 17th first closes the front, which keeps the count at kMaxConnections.
            close(connections_.begin());
            ++displaced;
        }
        connections_.push_back({fd, now, {}});
        // The fd is captured by value and serve looks it up again, so a callback for a connection
        // already closed finds nothing and returns.
        base::RunLoop::main().watchFd(fd, POLLIN, [this, fd](short) { serve(fd); });
        accepted.push_back(fd);
    }
    if (displaced > 0) base::log("instance channel: closed {} connections to make room", displaced);
    // A sender writes its line as it connects: most lines are in already.
    for (const int fd : accepted) serve(fd);
    // Rescheduling after serving keeps the timer on the oldest connection still open, or drops it
    // when every connection was answered.
    scheduleOverdueCheck();
}

void TamvoInstanceChannel::serve(int fd) {
    const auto connection = std::find_if(connections_.begin(), connections_.end(),
                                         [fd](const Connection& open) { return open.fd == fd; });
    if (connection == connections_.end()) return;  // displaced meanwhile
    // readFrom returns true for an answered, malformed, oversized or peer-closed connection; each
    // of these ends the connection here.
    if (readFrom(*connection)) close(connection);
    scheduleOverdueCheck();
}

std::vector<TamvoInstanceChannel::Connection>::iterator TamvoInstanceChannel::close(
    std::vector<Connection>::iterator connection) {
    // The descriptor is unwatched before it is closed, so the run loop never polls a descriptor
    // number that a later socket may reuse.
    base::RunLoop::main().unwatchFd(connection->fd);
    ::close(connection->fd);
    // erase returns the iterator after the removed element; closeOverdue continues its walk from
    // that iterator.
    return connections_.erase(connection);
}

bool TamvoInstanceChannel::readFrom(Connection& connection) {
    char buffer[4096];
    while (true) {
        // The socket is non-blocking, so recv drains what is buffered, and EAGAIN ends this turn
        // until the run loop reports more data.
        const auto got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (got <= 0) return true;  // the peer stopped before its line ended
        connection.received.append(buffer, std::size_t(got));
        const auto end = connection.received.find('\n');
        if (end == std::string::npos) {
            // Up to kMaxMessageBytes bytes without a newline are kept; one byte more drops the
            // connection.
            if (connection.received.size() <= kMaxMessageBytes) continue;
            base::log("instance channel: dropped a message that could not be read");
            return true;
        }
        const std::string_view line = std::string_view(connection.received).substr(0, end);
        // A newline that lies beyond kMaxMessageBytes also rejects the line, for example 70000
        // bytes arriving with the newline at the end.
        const auto message = end <= kMaxMessageBytes ? Message::decode(line) : std::nullopt;
        if (!message) {
            base::log("instance channel: dropped a message that could not be read");
            return true;
        }
        // The receiver and the message are captured by value, so the task keeps its own copies for
        // when it runs later on the main queue.
        base::mainQueue().async([receiver = receiver_, message = *message] { receiver(message); });
        // The receipt is written after the delivery is queued, not after the receiver has run. The
        // connection is closed whether or not the write succeeds.
        writeAll(connection.fd, kReceipt);
        return true;
    }
}

void TamvoInstanceChannel::closeOverdue() {
    const double now = base::RunLoop::main().now();
    for (auto connection = connections_.begin(); connection != connections_.end();) {
        // A connection exactly kReadSeconds old is closed and younger ones stay; close() returns
        // the next iterator, so the walk goes on.
        connection = now - connection->openedAt < kReadSeconds ? std::next(connection) : close(connection);
    }
    scheduleOverdueCheck();
}

void TamvoInstanceChannel::scheduleOverdueCheck() {
    // With nothing open, the timer is cancelled, so an idle listener holds no timer.
    if (connections_.empty()) {
        if (overdueTimer_) overdueTimer_->invalidate();
        overdueTimer_.reset();
        return;
    }
    // The first connection is the one open longest.
    const double due = connections_.front().openedAt + kReadSeconds;
    if (overdueTimer_ && overdueTimer_->isValid()) {
        // A valid timer is moved in place rather than replaced each time a connection comes or
        // goes.
        if (overdueTimer_->fireDate() != due) overdueTimer_->setFireDate(due);
        return;
    }
    // On the run loop's clock, so an idle program still closes a silent
    // peer; the destructor invalidates the timer before the channel goes.
    overdueTimer_ = base::Timer::schedule(std::max(0.0, due - base::RunLoop::main().now()), false,
                                          [this](base::Timer&) { closeOverdue(); });
}

TamvoInstanceChannel::Handover TamvoInstanceChannel::hand(const std::filesystem::path& socketPath,
                                                          const Message& message, double receiptSeconds) {
    // Ownership is checked before connecting, so a message is not written to a socket of another
    // user or to a non-socket at the path.
    if (!isOwnSocket(socketPath)) return Handover::noProgram;
    const int fd = connectTo(socketPath);
    // A socket file that refuses connections counts as no program, so the caller may start a new
    // one.
    if (fd < 0) return Handover::noProgram;
    // From here on a program has the connection and may act on what it
    // reads: whatever goes wrong, the message is not given to another.
    const std::string text = message.encoded();
    // A message over kMaxMessageBytes is not written and reports unconfirmed. readLine allows 16
    // bytes for the receipt; a missing reply becomes "" plus a newline, which differs from
    // kReceipt.
    const bool confirmed = text.size() <= kMaxMessageBytes && writeAll(fd, text) &&
                           readLine(fd, receiptSeconds, 16).value_or("") + "\n" == kReceipt;
    ::close(fd);
    return confirmed ? Handover::handed : Handover::unconfirmed;
}
