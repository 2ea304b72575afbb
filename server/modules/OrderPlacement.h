#pragma once
// Saving orders of the three kinds: from cart lines, a pre-order of one
// product, and a contract package with the buyer's identity data, two ID-card
// photos and a number from the pool.

namespace httplib {
class Server;
}

namespace server {

struct ServerContext;

class OrderPlacement {
  public:
    static void registerRoutes(httplib::Server& http, ServerContext& context);
};

}  // namespace server
