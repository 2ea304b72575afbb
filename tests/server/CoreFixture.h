#pragma once
// Base fixture of the server tests: a sample server on a free loopback port
// over a fresh copy of the seeded data folder, and a plain HTTP client.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/SampleServer.h"
#include "support/TestFixture.h"

namespace server_test {

using Json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

// One client with its own session cookie.
class Visitor {
  public:
    Visitor(const std::string& host, int port);

    // GET / POST (form body) under the shop API ("/qelmart/api/" + path); the
    // reply must be a JSON object, else the test fails and an empty object is returned.
    Json shopGet(const std::string& path, const Fields& fields = {});
    Json shopPost(const std::string& path, const Fields& fields = {});
    Json forumGet(const std::string& path, const Fields& fields = {});
    Json forumPost(const std::string& path, const Fields& fields = {});
    // Multipart POST of text fields and files (name, file name, content, type).
    struct FilePart {
        std::string name, fileName, content, type;
    };
    Json postMultipart(const std::string& fullPath, const Fields& fields, const std::vector<FilePart>& files);
    Json get(const std::string& fullPath, const Fields& fields = {});
    Json post(const std::string& fullPath, const Fields& fields = {});
    // Raw GET (pictures and pages).
    httplib::Result raw(const std::string& fullPath);

    // Logs in with name and plain password (sent as its MD5); expects success.
    Json logIn(const std::string& username, const std::string& password);
    const std::string& sessionToken() const { return token_; }
    void setSessionToken(std::string token) { token_ = std::move(token); }

  private:
    httplib::Headers headers() const;
    Json decode(const httplib::Result& result, const std::string& what);
    void keepCookie(const httplib::Result& result);

    httplib::Client client_;
    std::string token_;
};

class ServerFixture : public testing_support::TamvoTest {
  public:
    static std::string md5Hex(const std::string& text);

  protected:
    void SetUp() override;
    void TearDown() override;

    server::SampleServer& server() { return *server_; }
    // A new visitor without a session.
    Visitor visitor() { return Visitor("127.0.0.1", server_->port()); }
    // A visitor logged in as the demo member (13800138000 / demo123).
    Visitor demoMember();
    Visitor secondMember();

    // Settings for the server, applied before it starts.
    virtual void configure(server::SampleServer&) {}

  private:
    std::unique_ptr<server::SampleServer> server_;
};

}  // namespace server_test
