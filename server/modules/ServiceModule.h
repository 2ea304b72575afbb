#pragma once
// Customer services: feedback, the nearby-store search and the message
// centre (messages to all members and to one).

#include "server/core/ServerContext.h"

namespace server {

class Database;

class ServiceModule : public Module {
  public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    // Great-circle distance in metres between two points given in degrees.
    static double distanceMetres(double longitude1, double latitude1, double longitude2, double latitude2);
};

}  // namespace server
