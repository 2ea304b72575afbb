#pragma once
// One seeded sample server on loopback for a whole benchmark program, with
// its log silenced: a log line per request would measure the terminal.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "server/SampleServer.h"

class BenchServer {
  public:
    static BenchServer& shared() {
        static BenchServer instance;
        return instance;
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // For a benchmark that adds rows to the seeded data before its first request.
    server::SampleServer& server() { return server_; }

  private:
    BenchServer() {
        base::setLogSink([](std::string_view, void*) {}, nullptr);
        folder_ =
            std::filesystem::temp_directory_path() / ("tamvo-bench-server-" + std::to_string(::getpid()));
        port_ = server_.start(0, folder_, true);
    }
    ~BenchServer() {
        server_.stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    server::SampleServer server_;
    std::filesystem::path folder_;
    int port_ = 0;
};
