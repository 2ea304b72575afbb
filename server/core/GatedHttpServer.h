#pragma once
// The HTTP server of the sample server: the library's routing and replies,
// with connections held by a ConnectionGate instead of one worker each,
// accepted on several threads (not the library's listening loop), a long
// accept queue and no small-packet delay on replies.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "server/core/ConnectionGate.h"

namespace server {

struct BoundAddress {
    std::string ip;
    int port = 0;
};

class GatedHttpServer : public httplib::Server {
  public:
    explicit GatedHttpServer(ConnectionLimits limits = {});
    ~GatedHttpServer() override;

    // After binding: lets the kernel queue this many connections not yet
    // accepted (the library asks for very few).
    void raiseBacklog(int backlog);
    // After binding: accepts connections on the limits' acceptor threads
    // (this one among them) until stopAccepting(), then closes the
    // listening socket. In place of the library's listen().
    void acceptUntilStopped();
    bool accepting() const { return accepting_; }
    // Any thread: the accepting threads end (acceptUntilStopped returns).
    void stopAccepting();
    // After the end of accepting: answers what workers hold and closes every
    // connection.
    void closeConnections();

    // On the thread answering a request (its handlers): nothing of its
    // answer is sent and its connection is closed, as a server or gateway
    // that dies mid-request closes it.
    static void closeWithoutAnswer();

  private:
    void acceptLoop(int listener);
    // A worker's turn: the connection's requests while the next one comes
    // at once, then the connection goes back to the gate.
    void serve(std::unique_ptr<Connection> connection);
    // Answers the request at the start of the connection's bytes; sets the
    // connection's `close` when it is to end.
    void answer(Connection& connection);

    ConnectionGate gate_;
    std::atomic<bool> accepting_{false};
    std::atomic<bool> stopping_{false};
    // The listening socket's address when it is bound to one (every
    // connection's own then): the library asks for it on every request.
    std::optional<BoundAddress> local_;
};

}  // namespace server
