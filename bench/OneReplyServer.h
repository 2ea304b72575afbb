#pragma once
// A loopback server that answers one GET path with one fixed reply, for a
// benchmark that measures the program's handling of a reply rather than the
// sample server's work in making it.

#include <string>
#include <thread>
#include <utility>

#include <httplib.h>

class OneReplyServer {
  public:
    OneReplyServer(const std::string& path, std::string reply) : reply_(std::move(reply)) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(reply_, "application/json; charset=utf-8");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~OneReplyServer() {
        server_.stop();
        thread_.join();
    }
    OneReplyServer(const OneReplyServer&) = delete;
    OneReplyServer& operator=(const OneReplyServer&) = delete;

    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string reply_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
