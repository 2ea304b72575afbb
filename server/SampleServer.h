#pragma once
// The sample server: every module over one database, on one HTTP server.
// main() and the tests use it alike.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/core/ConnectionGate.h"

namespace server {

class Database;
class GatedHttpServer;
class Module;
class Pictures;
class Sessions;
class Settings;
struct ServerContext;

class SampleServer {
  public:
    SampleServer();
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // A setting that modules read (see server/README.md); before start().
    void setSetting(const std::string& key, const std::string& value);

    // How long an idle kept-open connection is held, in seconds (0: closed
    // once answered); before start().
    void setKeepAliveTimeout(int seconds) { limits_.keepAliveTimeout = std::chrono::seconds(seconds); }
    // Time-outs, connection caps and workers; before start().
    void setConnectionLimits(const ConnectionLimits& limits) { limits_ = limits; }

    // Opens DIR/shop.sqlite (seeding it when new, or afresh when `reseed`),
    // binds host:port (0 picks a free port) and serves on a thread of its own.
    // Returns the bound port; throws when the data folder or the port fails.
    int start(int port, const std::filesystem::path& dataDir, bool reseed = false,
              const std::string& host = "127.0.0.1");
    // Stops serving and waits for the thread; safe to call twice.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;
    Database& database();
    ServerContext& context();

  private:
    void prepareDatabase(const std::filesystem::path& dataDir, bool reseed);
    void installCommonHandlers(const std::filesystem::path& dataDir);

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Sessions> sessions_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<ServerContext> context_;
    std::unique_ptr<GatedHttpServer> http_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
    ConnectionLimits limits_;
};

}  // namespace server
