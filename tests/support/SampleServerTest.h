#pragma once
// Fixture of the whole roads: the sample server in this process on a free
// loopback port, over a fresh copy of the seeded data folder, and the
// application's settings (shop host, forum and picture roots, payment keys)
// pointing at it. Everything ServicesTest gives stays: fresh singletons,
// cookie jar, folders and user defaults per test, notification record, alert
// and HUD readers (its scripted fake server is simply not used).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Settings.h"
#include "net/HttpClient.h"
#include "server/SampleServer.h"
#include "services/TamvoShopCartManager.h"
#include "support/Patience.h"
#include "support/Pending.h"
#include "support/ServicesTest.h"

class TamvoShopCartItem;

namespace testing_support {

class ServerStandIn;

class SampleServerTest : public ServicesTest {
  public:
    static constexpr const char* kDemoUser = "13800138000";
    static constexpr const char* kDemoPassword = "demo123";
    static constexpr const char* kSecondUser = "13900139000";
    static constexpr const char* kSecondPassword = "demo456";

  protected:
    void SetUp() override;
    void TearDown() override;

    server::SampleServer& sampleServer() { return *server_; }
    // The server refusing connections, then answering again on the same
    // port and data (sessions kept, as a server that was out of reach).
    void stopServer();
    void startServer();
    // The server gone and, on its port until startServer(), a listener that
    // takes every connection and never answers (a hung server), or one that
    // answers every request of both APIs with HTTP 500 and an HTML page.
    void hangServer();
    void answerWithErrorPages();
    // The server gone and, on its port until startServer(), a listener that
    // takes every connection, holds it `seconds` of real time and closes it
    // without a byte of answer: each request waits as on a hung server, and
    // the close, not the client's time-out, ends the wait.
    void hangThenCloseServer(double seconds);
    // The server gone and, on its port until startServer(), one that
    // answers every request with its own failure in its words (status 999,
    // "服务器异常"), as the server says a request it could not carry out.
    void refuseEveryRequest();
    // The server takes every request of either API and closes its
    // connection without a byte of answer (a server or gateway that dies
    // mid-request): before carrying it out, or after (it did the work, the
    // program hears nothing); or it carries each out and a gateway in front
    // answers 504 with its page. Until startServer().
    void closeUnanswered(bool afterCarryingOut);
    void answerWithGatewayPages();
    // The server takes every request of either API and holds it before
    // carrying it out (a late server: its client gives up first), until
    // carryOutLateRequests(), which carries out what it holds, waits until
    // each is done, and ends the holding; startServer() does the same.
    void answerLate();
    void carryOutLateRequests();
    // The server stopped as a process is stopped: it takes connections and
    // holds every request of either API, the screens' loads, the look-ups
    // and the logins as the sends, until resumeServer() carries all of them
    // out one after another in `order` and waits until each is answered.
    // Before it resumes, every request the program sent meanwhile has
    // reached the server (else one still on its way would be carried out
    // after the resume, out of the order). The program's sends are counted
    // with net::HttpClient's send observer, taken while it is stopped.
    void suspendServer();
    // The same, from the moment the program sends a request whose address
    // holds `action`: what it was answered before goes through (the reads a
    // save waits for), and that request is the first held.
    void suspendServerAtSendOf(const std::string& action);
    // Watches every request the program sends (one watch at a time).
    void watchSends(net::HttpClient::SendObserver watch);
    void resumeServer(server::ResumeOrder order);
    // Every client gives up on a request after `seconds` of real time, for
    // this test only (a hung server's time-out let pass without a long wait).
    void shortenTimeouts(double seconds);
    // One more setting over those pointing at the server.
    void addSetting(std::string key, std::string value);

    // Pumps the main queue until the call's block ran (real-time limit).
    template <class Value>
    bool await(const std::shared_ptr<Pending<Value>>& pending, double realTimeLimit = kPatience) {
        return runUntil([&] { return pending->ended(); }, realTimeLimit);
    }

    // Logs in as a person does on the login screen: the password goes as its
    // MD5; once the login completes the screen posts "userLogin". Returns
    // after the cart merge and the profile load, which run alongside, ended.
    void logIn(const std::string& username, const std::string& password);
    // Logs out through the login manager; expects success.
    void logOut();

    // ---- Shop steps as the screens take them; each expects success ----

    // `count` goods on sale in the first category that has them (or in the
    // category named `category`), each as the goods detail puts one unit
    // into the cart: its first product's id, name, picture and price.
    std::vector<TamvoShopCartItem> pickCartGoods(std::size_t count, std::string_view category = {});
    void addToCart(const TamvoShopCartItem& line);
    ShopCartList cartList();
    // A delivery address in the first district of the region tree's
    // `province`th province, added as the address form's 保存 sends it;
    // whether the server took it.
    bool addAddress(const std::string& name, std::size_t province = 0);
    // An unpaid order of `goods`: put in the cart, then its cart line saved
    // as the settlement saves it, to the member's first address with the
    // payment method of `kind` ("deposit", "mobile"). Its id ("" if refused).
    std::string saveOrderOf(const TamvoShopCartItem& goods, const std::string& kind = "deposit");
    // Pays order `orderId` as 账户余额支付 does; whether it was paid.
    bool payFromBalance(const std::string& orderId);
    // The reply of order!getOrderNumber.action.
    nlohmann::json orderCounts();
    // The orders of one list (0 unpaid, 2 paid).
    TamvoShopCartManager::Lines ordersOfType(int orderType);
    // The id of the payment method of a kind ("deposit", "mobile").
    std::string paymentMethodId(const std::string& kind);

    // Server-side facts no API reports.
    double balanceOf(const std::string& username);
    std::int64_t memberIdOf(const std::string& username);
    // The live SMS code the server sent `mobile` for `purpose` ("register",
    // "retrieve"), as the member reads it on the phone; empty when none.
    std::string smsCode(const std::string& mobile, const std::string& purpose);

  private:
    std::unique_ptr<server::SampleServer> server_;
    // What stands on the server's port while it is hung or erring.
    std::shared_ptr<ServerStandIn> standIn_;
    int port_ = 0;
    base::Settings::Flags settings_;
    // Requests of either API the program sent while the server was stopped.
    std::shared_ptr<std::size_t> sentWhileSuspended_;
    // The test's own watch of what the program sends, kept while the
    // server's stop counts them too.
    net::HttpClient::SendObserver sendWatch_;
};

}  // namespace testing_support
