#pragma once
// Holds every open connection of the server on one thread until a whole
// request has arrived, and only then hands it to a worker. A client that
// sends slowly, or keeps its connection open between requests, holds no
// worker; time-outs end unfinished and idle connections, and each client
// address may keep only so many open. A new connection whose first request
// comes with it is answered by the thread that accepted it, without a hand-over.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class ThreadPool;
}

namespace server {

struct ConnectionLimits {
    // A request must arrive whole within this time of its first byte (or of
    // the connection's opening).
    std::chrono::milliseconds requestTimeout{10000};
    // An idle connection between requests is closed after this time.
    std::chrono::milliseconds keepAliveTimeout{5000};
    // A worker reading a streamed body waits this long for each piece, and
    // for the whole body no longer than `streamTimeout`.
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds streamTimeout{60000};
    // A reply that the client does not read in this time ends the connection.
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 64;
    std::size_t maxRequestsPerConnection = 1000;
    // A connection turned away is still read, so that its client reads the
    // refusal instead of a reset. Over a cap: its request before the
    // refusal is written, then, if it sent more than one whole request,
    // whatever follows until the client closes. A request too slow or too
    // large: its "408" or "431" at once, then whatever follows. At most this
    // many bytes, for this long; at most `maxRefusalsHeld` at once (beyond,
    // the refusal is written and the connection closed at once).
    std::size_t refusalDrainBytes = 1024 * 1024;
    std::chrono::milliseconds refusalDrainTimeout{1000};
    std::size_t maxRefusalsHeld = 1024;
    std::size_t maxHeaderBytes = 64 * 1024;
    // A worker that has answered, with no other request waiting for a
    // worker, waits this long for the same client's next request before it
    // hands the connection back (a client on a kept-open connection asks
    // again at once).
    std::chrono::microseconds nextRequestWait{2000};
    // Bodies up to this size are gathered before a worker is called; longer
    // ones (uploads) are read by the worker as they arrive.
    std::size_t bufferedBodyLimit = 4 * 1024 * 1024;
    std::size_t workers = 16;
    // Threads accepting connections; each answers the first request of what
    // it accepts itself, so these many first requests are answered at once.
    std::size_t acceptors = 16;
};

using GateClock = std::chrono::steady_clock;

// A connection turned away (over a cap, or for a request the gate will not
// take), read until its client has sent its request and closed (or a cap is
// reached) by the gate, never by a worker.
struct RefusedConnection {
    int fd = -1;
    // The gate's own short reply.
    int status = 503;
    std::string_view reason;
    std::string_view message;
    // The request's start, kept until its header has ended.
    std::string head;
    std::size_t received = 0;
    // Header and body, once the header is in.
    std::size_t requestLength = 0;
    bool headerSeen = false;
    // Its client may still send after the refusal (a body held back for
    // "100 Continue", or a request the gate stopped reading).
    bool maySendMore = false;
    bool replied = false;
    bool watched = false;
    GateClock::time_point deadline;
};

// One open connection; owned by the gate while it waits, by a worker while
// it is being answered.
struct Connection {
    int fd = -1;
    std::string address;
    int port = 0;
    // Bytes read and not yet answered (a request, and what followed it).
    std::string in;
    std::size_t served = 0;
    bool peerClosed = false;
    // Set by the worker: the connection ends instead of waiting for more.
    bool close = false;

    // Gate bookkeeping.
    bool watched = false;  // in the gate's epoll set
    bool requestStarted = false;
    bool continueSent = false;
    GateClock::time_point deadline;
};

class ConnectionGate {
  public:
    // Answers one whole request on a worker thread, then hands the
    // connection back with giveBack().
    using Serve = std::function<void(std::unique_ptr<Connection>)>;

    ConnectionGate(ConnectionLimits limits, Serve serve);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Takes a freshly accepted socket (an accepting thread): turned away
    // over a cap, held while its first request is not in (now, or within the
    // short wait), handed to a worker when its body is to be read as it
    // comes, and otherwise returned to be answered on the accepting thread.
    std::unique_ptr<Connection> admit(int fd, std::string address, int port);
    // After a worker answered: true when the connection's next whole
    // request is in (read now, or within the short wait when no other
    // request waits for a worker), to be answered by the same worker.
    bool nextRequestArrived(Connection& connection);
    // Takes a connection back from a worker (any thread); closes it when its
    // `close` is set.
    void giveBack(std::unique_ptr<Connection> connection);
    // Closes every connection once the workers have answered what they
    // hold; later admissions are closed at once. Safe to call twice.
    void stop();

    const ConnectionLimits& limits() const { return limits_; }

  private:
    void run();
    void wake();
    bool takeInbox();
    void hold(std::unique_ptr<Connection> connection);
    void rest(std::unique_ptr<Connection> connection);
    void onReadable(Connection& connection);
    bool readAvailable(Connection& connection) const;
    void advance(Connection& connection);
    void dispatch(Connection& connection);
    void handToWorker(std::unique_ptr<Connection> connection);
    void holdAtGate(std::unique_ptr<Connection> connection);
    bool firstRequestArrived(Connection& connection);
    void rearm(Connection& connection);
    void setDeadline(Connection& connection, GateClock::time_point deadline);
    void expire();
    // The gate's connection on `fd`, no longer held, or nullptr.
    std::unique_ptr<Connection> takeWaiting(int fd);
    void closeConnection(int fd);
    void release(Connection& connection);
    void uncount(const Connection& connection);
    void refuse(int fd);
    std::unique_ptr<RefusedConnection> startRefusal(int fd, int status, std::string_view reason,
                                                    std::string_view message);
    // Ends a held connection with the gate's own reply, reading what its
    // client still sends, as a refused one's.
    void turnAway(int fd, int status, std::string_view reason, std::string_view message);
    bool drainRefused(RefusedConnection& refused) const;
    void replyRefused(RefusedConnection& refused) const;
    void holdRefused(std::unique_ptr<RefusedConnection> refused);
    void onRefusedReadable(RefusedConnection& refused);
    void closeRefused(int fd);

    const ConnectionLimits limits_;
    Serve serve_;
    int epoll_ = -1;
    int wake_ = -1;
    std::unique_ptr<httplib::ThreadPool> workers_;
    std::thread thread_;

    // Handed over from other threads.
    std::mutex inboxMutex_;
    std::vector<std::unique_ptr<Connection>> admitted_;
    std::vector<std::unique_ptr<Connection>> returned_;
    std::vector<std::unique_ptr<RefusedConnection>> refused_;
    std::condition_variable closingSeen_;
    bool stopping_ = false;
    bool closing_ = false;  // the gate thread saw stopping_: it dispatches no more
    bool stopped_ = false;

    // The gate thread's own.
    std::unordered_map<int, std::unique_ptr<Connection>> waiting_;
    std::unordered_map<int, std::unique_ptr<RefusedConnection>> refusing_;
    // Refused connections not yet closed (any thread).
    std::atomic<std::size_t> refusalsHeld_{0};

    // Open connections, counted where they are accepted and closed.
    std::mutex countsMutex_;
    std::map<std::string, std::size_t> perAddress_;
    std::size_t open_ = 0;

    // Requests handed to workers and not yet taken up.
    std::atomic<int> queued_{0};
    GateClock::time_point nextCheck_ = GateClock::time_point::max();
};

}  // namespace server
