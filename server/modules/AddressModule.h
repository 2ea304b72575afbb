#pragma once
// Delivery addresses of members and the region tree (province, city,
// district) with the delivery fee of each province.

#include <cstdint>
#include <optional>

#include "server/core/ServerContext.h"

namespace server {

class Database;
class DbRow;

class AddressModule : public Module {
  public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    // The member's address with its region text ("addressinfo") and delivery
    // fee ("deliveryfee"), or nullopt when it is not the member's.
    static std::optional<DbRow> addressOf(Database& db, std::int64_t memberId, std::int64_t addressId);
};

}  // namespace server
