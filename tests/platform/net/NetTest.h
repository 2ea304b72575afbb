#pragma once
// Fixture of the net tests: a fake server, an empty cookie jar and a fixed
// device description.

#include <memory>
#include <optional>

#include "net/CookieJar.h"
#include "net/DeviceInfo.h"
#include "net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/TestFixture.h"

class NetTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        net::CookieJar::shared().clear();
        net::setDeviceInfo({"TamvoShop", "2.1", "x86_64", "Linux", "6.1", 2.0});
        server_ = std::make_unique<testing_support::FakeHttpServer>();
    }
    void TearDown() override {
        server_.reset();
        net::CookieJar::shared().clear();
        TamvoTest::TearDown();
    }

    testing_support::FakeHttpServer& server() { return *server_; }

    // Runs the loop until `response` is filled.
    bool waitFor(const std::optional<net::Response>& response) {
        return runUntil([&] { return response.has_value(); });
    }

    // Sends a GET and waits for its end.
    net::Response getAndWait(net::HttpClient& client, std::string_view path, const net::Params& params = {}) {
        std::optional<net::Response> response;
        client.get(path, params, [&](const net::Response& r) { response = r; });
        EXPECT_TRUE(waitFor(response)) << "no completion for " << path;
        return response.value_or(net::Response{});
    }

  private:
    std::unique_ptr<testing_support::FakeHttpServer> server_;
};
