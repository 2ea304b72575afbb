#pragma once
// The HTTP server of the sample server: the library's routing and replies,
// with connections held by a ConnectionGate instead of one worker each, a
// long accept queue and no small-packet delay on replies.

#include <httplib.h>

#include <memory>

#include "server/core/ConnectionGate.h"

namespace server {

class GatedHttpServer : public httplib::Server {
  public:
    explicit GatedHttpServer(ConnectionLimits limits = {});
    ~GatedHttpServer() override;

    // After binding: lets the kernel queue this many connections not yet
    // accepted (the library asks for very few).
    void raiseBacklog(int backlog);
    // After stop() and the end of listening: answers what workers hold and
    // closes every connection.
    void closeConnections();

  private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(std::unique_ptr<Connection> connection);

    ConnectionGate gate_;
};

}  // namespace server
