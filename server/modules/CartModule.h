#pragma once
// The logged-in member's cart: one line per product (variant), with the
// merge of the device cart after login.

#include "server/core/ServerContext.h"

namespace server {

class Database;

class CartModule : public Module {
  public:
    static constexpr int kMaxQuantity = 999;

    void createTables(Database& db) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;
};

}  // namespace server
