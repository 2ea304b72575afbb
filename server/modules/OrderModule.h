#pragma once
// Orders: saving (OrderPlacement), paying (OrderPayment), the order lists
// and counts, cancelling unpaid orders, payment methods, shipments and
// delivery routes.

#include "server/core/ServerContext.h"

namespace server {

class Database;

class OrderModule : public Module {
  public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;
};

}  // namespace server
