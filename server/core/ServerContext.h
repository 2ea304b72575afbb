#pragma once
// What every module's handlers share, and the interface of a module.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace server {

class Database;
class Pictures;
class Sessions;
class Settings;

struct ServerContext {
    Database& db;
    Sessions& sessions;
    Pictures& pictures;
    Settings& settings;
    // "http://127.0.0.1:PORT", known once the server listens.
    std::string baseUrl;
};

struct SeedContext {
    Pictures& pictures;
    // The source folder of the seed files (server/seed).
    std::filesystem::path seedDir;

    // Reads seed/<name>; throws when missing or not JSON.
    nlohmann::json loadJson(const std::string& name) const;
};

// One area of the API: its tables, its sample data and its routes.
class Module {
  public:
    virtual ~Module() = default;
    virtual void createTables(Database& db) = 0;
    // Called once on a fresh database, inside one transaction, after every
    // module's createTables (earlier modules' rows exist already).
    virtual void seed(Database& db, const SeedContext& seed) {}
    virtual void registerRoutes(httplib::Server& http, ServerContext& context) = 0;
};

}  // namespace server
