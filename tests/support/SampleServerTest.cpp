#include "support/SampleServerTest.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "net/HttpClient.h"
#include "server/core/Api.h"
#include "server/core/Database.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "support/SeededServerData.h"

namespace testing_support {

void SampleServerTest::SetUp() {
    ServicesTest::SetUp();
    const auto data = tempDir() / "server-data";
    // Each test writes to its own copy in its temp folder, so one test's orders or members never
    // reach another's.
    std::filesystem::copy(seededServerData(), data, std::filesystem::copy_options::recursive);
    server_ = std::make_unique<server::SampleServer>();
    port_ = server_->start(0, data);

    // The test keys of the merchant and of the payment service; the forum
    // and picture roots follow the host as the shipped settings make them.
    const std::string host = server_->baseUrl();
    // Kept as a member so addSetting can append to the whole list and set it again.
    settings_ = {
        {base::setting::kShopHost, host},
        {base::setting::kSiteRootURL, host + "/"},
        {base::setting::kForumRootURL, host + "/"},
        {base::setting::kPartner, "2088000000000001"},
        {base::setting::kSeller, "pay@tamvo.example"},
        {base::setting::kRsaPrivateKey, testKey("merchant-private.pem")},
        {"PaymentServicePrivateKeyFile",
         std::string(TAMVO_TEST_DATA_DIR) + "/keys/payment-service-private.pem"},
    };
    base::Settings::shared().setFlags(settings_);
}

// Common base so standIn_ can hold any listener; the virtual destructor lets a reset run the
// derived destructor that closes its socket or joins its thread.
class ServerStandIn {
  public:
    virtual ~ServerStandIn() = default;
};

namespace {

// Binds `fd` to the server's loopback port and listens, as the server's own
// socket does: its connections still closing keep the port.
bool listenOnServerPort(int fd, int port) {
    // Both options go on before bind; a false return means bind or listen failed, which every
    // caller reports as the port being taken.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Loopback only, with port and address in network byte order.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The && skips listen when bind has failed.
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
           ::listen(fd, SOMAXCONN) == 0;
}

// Takes connections (the kernel completes them from the backlog) and never
// reads or answers: a client waits until its own time-out.
class HungListener : public ServerStandIn {
  public:
    // If socket fails, fd_ is -1, bind fails and bound_ stays false. Nothing ever calls accept, so
    // connections wait in the backlog.
    explicit HungListener(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound_ = listenOnServerPort(fd_, port);
    }
    ~HungListener() override { ::close(fd_); }
    bool bound() const { return bound_; }

  private:
    int fd_ = -1;
    bool bound_ = false;
};

// Takes every connection, reads what comes on it, and after `hold` seconds
// of real time closes it without a byte of answer: a hung server or gateway
// that then dies, so a client's wait ends with the connection closed, well
// before its own time-out.
class ClosingListener : public ServerStandIn {
  public:
    ClosingListener(int port, double hold) : hold_(hold) {
        // Non-blocking so the accept loop in serve ends with an error once the backlog is empty
        // instead of blocking.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        bound_ = listenOnServerPort(fd_, port);
        // The thread is started only once the port is bound; the destructor joins only a joinable
        // thread.
        if (bound_) thread_ = std::thread([this] { serve(); });
    }
    ~ClosingListener() override {
        // Set before the join: serve checks it on every pass, and poll wakes it at least every 20
        // ms, so the join ends within about one pass. The taken sockets are closed only after the
        // join, because until then only serve touches taken_.
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        for (const auto& taken : taken_) ::close(taken.fd);
        ::close(fd_);
    }
    bool bound() const { return bound_; }

  private:
    using Clock = std::chrono::steady_clock;
    // One accepted connection, with the moment its hold runs out.
    struct Taken {
        int fd = -1;
        Clock::time_point closeAt;
        // Its write side closed: the client read the end of the connection.
        bool ended = false;
    };

    // Each pass waits up to 20 ms on the listening socket and every taken connection, accepts
    // everything queued, then drains each connection, drops the ones the client ended and
    // half-closes those whose hold has run out.
    void serve() {
        while (!stopping_) {
            // Rebuilt on every pass because taken_ grows and shrinks between passes.
            std::vector<pollfd> watched{{fd_, POLLIN, 0}};
            for (const auto& taken : taken_) watched.push_back({taken.fd, POLLIN, 0});
            ::poll(watched.data(), watched.size(), 20);
            while (true) {
                // Taken sockets are non-blocking too, so the read loop below stops at EAGAIN
                // rather than waiting for the client.
                const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) break;
                // closeAt is the accept time plus hold seconds; for example, a hold of 1.5 becomes
                // 1.5 s in steady_clock ticks.
                taken_.push_back({fd, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(hold_))});
            }
            const auto now = Clock::now();
            // Returning true removes an entry whose socket the lambda has just closed.
            std::erase_if(taken_, [&](Taken& taken) {
                // What the client sent is read and dropped; a close with
                // unread bytes would reset the connection rather than end it.
                char buffer[4096];
                ssize_t got = 0;
                while ((got = ::read(taken.fd, buffer, sizeof buffer)) > 0) {
                }
                // The client closed its end (or reset it): done with.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(taken.fd);
                    return true;
                }
                // Only the write side is shut, once, and ended stops a repeat. The entry stays in
                // taken_ until the client closes, so its later bytes are still read and dropped.
                if (!taken.ended && now >= taken.closeAt) {
                    ::shutdown(taken.fd, SHUT_WR);
                    taken.ended = true;
                }
                return false;
            });
        }
    }

    int fd_ = -1;
    bool bound_ = false;
    double hold_;
    // Atomic because the destructor's thread writes it while serve reads it.
    std::atomic<bool> stopping_{false};
    std::vector<Taken> taken_;
    std::thread thread_;
};

// Answers every request with the error page a broken server sends, or
// with the server's own refusal in its words.
class ErrorPages : public ServerStandIn {
  public:
    enum class Kind { page, refusal };
    explicit ErrorPages(int port, Kind kind = Kind::page) {
        // A refusal is a well-formed 200 reply carrying the server's error status and message; a
        // page is a plain 500 HTML page.
        const auto page = [kind](const httplib::Request&, httplib::Response& response) {
            if (kind == Kind::refusal) {
                response.status = 200;
                response.set_content(R"({"ResultStatus":999,"message":"服务器异常"})",
                                     "application/json; charset=utf-8");
                return;
            }
            response.status = 500;
            response.set_content("<html><body><h1>500 Internal Server Error</h1></body></html>",
                                 "text/html; charset=utf-8");
        };
        // One request a connection: a kept-open one would hold a worker,
        // and the next request would queue behind it for seconds.
        server_.set_keep_alive_max_count(1);
        // Before the body is read: a multipart upload gets the page too, not
        // the library's 400 for a form it would not parse.
        server_.set_pre_routing_handler([page](const httplib::Request& request, httplib::Response& response) {
            // Every request is marked handled here, whatever its path or method.
            page(request, response);
            return httplib::Server::HandlerResponse::Handled;
        });
        server_.Get(".*", page);
        server_.Post(".*", page);
        // listen_after_bind runs on its own thread only when the bind succeeded.
        bound_ = server_.bind_to_port("127.0.0.1", port);
        if (bound_) thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server whose loop has not begun would leave the loop running.
        while (bound_ && !server_.is_running()) std::this_thread::yield();
    }
    ~ErrorPages() override {
        // stop ends the listen loop, and the join then waits for the thread to return.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool bound() const { return bound_; }

  private:
    httplib::Server server_;
    std::thread thread_;
    bool bound_ = false;
};

}  // namespace

void SampleServerTest::stopServer() {
    server_->stop();
}

void SampleServerTest::answerLate() {
    // Requests are held without an answer until carryOutLateRequests or resumeServer releases
    // them.
    server_->holdRequests();
}

void SampleServerTest::carryOutLateRequests() {
    // Goes through resumeServer, so it also waits until the server has carried out everything it
    // held.
    resumeServer(server::ResumeOrder::asTheyCame);
}

void SampleServerTest::suspendServer() {
    // An empty action means the hold starts at once rather than at a matching send.
    suspendServerAtSendOf({});
}

void SampleServerTest::suspendServerAtSendOf(const std::string& action) {
    // A fresh counter on each suspend; resumeServer takes it with exchange, so a second resume
    // waits on nothing.
    sentWhileSuspended_ = std::make_shared<std::size_t>(0);
    // true from the start when no action is named; otherwise it turns true at the first send whose
    // URL contains the action.
    auto stopped = std::make_shared<bool>(action.empty());
    // Told on the main thread before the request leaves: the server holds it.
    net::HttpClient::setSendObserver([sent = sentWhileSuspended_, watch = sendWatch_, stopped, action,
                                      server = server_.get()](const net::Request& request) {
        // The sendWatch_ current at suspend time runs first; a watch set later is installed only
        // when resumeServer restores the observer.
        if (watch) watch(request);
        if (!*stopped && request.url.find(action) != std::string::npos) {
            server->holdRequests();
            *stopped = true;
        }
        // This check runs after the hold, so the request that set off the hold counts too; only
        // shop and forum API requests count.
        if (*stopped && (request.url.find(server::kShopApi) != std::string::npos ||
                         request.url.find(server::kForumApi) != std::string::npos))
            ++*sent;
    });
    // With no action named, the server holds at once, before any send.
    if (*stopped) server_->holdRequests();
}

void SampleServerTest::watchSends(net::HttpClient::SendObserver watch) {
    sendWatch_ = std::move(watch);
    // While suspended, the suspend observer stays in place and the new watch waits in sendWatch_
    // for resumeServer.
    if (!sentWhileSuspended_) net::HttpClient::setSendObserver(sendWatch_);
}

void SampleServerTest::resumeServer(server::ResumeOrder order) {
    // Only after a suspend: the observer goes back to the bare watch, and the wait covers requests
    // sent but still on their way to the server.
    if (auto sent = std::exchange(sentWhileSuspended_, nullptr)) {
        net::HttpClient::setSendObserver(sendWatch_);
        EXPECT_TRUE(runUntil([&] { return server_->heldRequests() >= *sent; }))
            << *sent << " requests sent while the server was stopped, " << server_->heldRequests()
            << " reached it";
    }
    server_->carryOutHeldRequests(order);
    // kPatience is in seconds; 60.0 becomes 60000 ms.
    EXPECT_TRUE(server_->waitForHeldRequests(std::chrono::milliseconds(static_cast<int>(kPatience * 1000))))
        << "the server did not carry out what it held";
}

void SampleServerTest::startServer() {
    // Reset first, so a fate set by closeUnanswered or answerWithGatewayPages does not outlast a
    // restart.
    server_->setAnswerFate(server::AnswerFate::answered);
    // A late server answers as ever once it has carried out what it held.
    if (server_->isServing()) {
        carryOutLateRequests();
        return;
    }
    standIn_.reset();
    // Same port and the same data folder, so everything written before the stop is still there; a
    // different port fails the test.
    ASSERT_EQ(server_->start(port_, tempDir() / "server-data"), port_) << "the server's port was taken";
}

void SampleServerTest::hangServer() {
    server_->stop();
    auto listener = std::make_shared<HungListener>(port_);
    ASSERT_TRUE(listener->bound()) << "the server's port was taken";
    standIn_ = std::move(listener);
}

void SampleServerTest::hangThenCloseServer(double seconds) {
    server_->stop();
    // seconds is each connection's hold, counted from the moment it is accepted.
    auto listener = std::make_shared<ClosingListener>(port_, seconds);
    ASSERT_TRUE(listener->bound()) << "the server's port was taken";
    standIn_ = std::move(listener);
}

void SampleServerTest::answerWithErrorPages() {
    server_->stop();
    // Every request, GET or POST, gets the 500 page.
    auto pages = std::make_shared<ErrorPages>(port_);
    ASSERT_TRUE(pages->bound()) << "the server's port was taken";
    standIn_ = std::move(pages);
}

void SampleServerTest::refuseEveryRequest() {
    server_->stop();
    // Every request gets the refusal inside an otherwise successful reply.
    auto pages = std::make_shared<ErrorPages>(port_, ErrorPages::Kind::refusal);
    ASSERT_TRUE(pages->bound()) << "the server's port was taken";
    standIn_ = std::move(pages);
}

void SampleServerTest::closeUnanswered(bool afterCarryingOut) {
    // The flag picks which of the two unanswered fates the server takes; startServer sets the fate
    // back to answered.
    server_->setAnswerFate(afterCarryingOut ? server::AnswerFate::carriedOutUnanswered
                                            : server::AnswerFate::closedUnanswered);
}

void SampleServerTest::answerWithGatewayPages() {
    server_->setAnswerFate(server::AnswerFate::carriedOutGatewayPage);
}

void SampleServerTest::shortenTimeouts(double seconds) {
    // Applies to every client; TearDown sets it back to 0.
    net::HttpClient::setTimeoutForEveryClient(seconds);
}

void SampleServerTest::addSetting(std::string key, std::string value) {
    // Appended and the whole list set again, so earlier settings stay in force.
    settings_.emplace_back(std::move(key), std::move(value));
    base::Settings::shared().setFlags(settings_);
}

void SampleServerTest::TearDown() {
    net::HttpClient::setTimeoutForEveryClient(0);
    // The observer is cleared here only when a suspend is still in force.
    if (std::exchange(sentWhileSuspended_, nullptr)) net::HttpClient::setSendObserver({});
    standIn_.reset();
    // The server goes first: its data folder lives in the test's folder.
    if (server_) server_->stop();
    server_.reset();
    ServicesTest::TearDown();
}

void SampleServerTest::logIn(const std::string& username, const std::string& password) {
    auto login = TamvoLoginManager::shareManager();
    // Counted before the login, so the wait below needs one profile post more than there were.
    const int profilesBefore = postCount("updataPersonInfo");
    auto pending = Pending<nlohmann::json>::make();
    // The manager takes the password as its MD5 string, not as plain text.
    login->loginWithUserName(
        {{"member.username", username}, {"member.password", TamvoCommon::MD5StringFrom(password)}},
        pending->complete(), pending->failure());
    ASSERT_TRUE(await(pending)) << "no answer to the login of " << username;
    // value is set only by the success block; the failure block sets failed instead.
    ASSERT_TRUE(pending->value) << "login of " << username << " refused";
    // The notification starts the cart merge and the profile upload that the wait below watches
    // for.
    base::NotificationCenter::defaultCenter().post("userLogin");
    ASSERT_TRUE(runUntil([&] {
        return !login->isCartMergeUnderWay() && postCount("updataPersonInfo") > profilesBefore;
    })) << "the merge or the profile of "
        << username << " did not end";
}

void SampleServerTest::logOut() {
    auto pending = Pending<Nothing>::make();
    // The bool the logout hands over is dropped; only its end matters.
    TamvoLoginManager::shareManager()->logout([done = pending->done()](bool) { done(); });
    ASSERT_TRUE(await(pending));
}

// Walks the categories (or only the one named), takes the first page of ten goods in each, keeps
// only "common" sale goods, and builds a line of quantity one from the first product of each
// detail. It returns as soon as count lines are found; otherwise it records a failure and returns
// what it has.
std::vector<TamvoShopCartItem> SampleServerTest::pickCartGoods(std::size_t count, std::string_view category) {
    namespace json = base::json;
    auto product = TamvoProductManager::shareManager();
    auto categories = Pending<nlohmann::json>::make();
    product->getProductCategoryInfo(categories->complete());
    EXPECT_TRUE(await(categories));
    std::vector<TamvoShopCartItem> lines;
    // With no category array, an empty list comes back; only the EXPECT above reports the failure.
    if (!categories->value || !categories->value->is_array()) return lines;

    for (const auto& shelf : *categories->value) {
        if (!category.empty() && json::stringValue(shelf, "name") != category) continue;
        auto goods = Pending<nlohmann::json>::make();
        product->getProductInfoListWithId({{"goodsCategory.id", json::stringValue(shelf, "id")},
                                           {"goodsCategory.path", json::stringValue(shelf, "path")},
                                           {"page.pageSize", "10"},
                                           {"page.pageNumber", "1"}},
                                          goods->complete(), goods->failure());
        EXPECT_TRUE(await(goods));
        if (!goods->value) continue;
        EXPECT_EQ(json::intValue(*goods->value, "ResultStatus"), 200) << goods->value->dump();
        for (const auto& summary : json::arrayValue(*goods->value, "goodsList")) {
            if (json::stringValue(summary, "saleType") != "common") continue;
            auto detail = Pending<nlohmann::json>::make();
            product->getProductDetailInfoWithID(json::stringValue(summary, "goodsId"), detail->complete(),
                                                detail->failure());
            EXPECT_TRUE(await(detail));
            if (!detail->value) continue;
            const auto& products = json::arrayValue(*detail->value, "prodlist");
            // Goods with no products are skipped without a failure.
            if (products.empty()) continue;
            const auto& first = products.front();
            TamvoShopCartItem line;
            line.setGoodsId(json::stringValue(first, "productId"));
            line.setGoodsName(json::stringValue(first, "productName"));
            line.setGoodsImage(json::stringValue(*detail->value, "imgurl"));
            line.setGoodsPrice(json::doubleValue(first, "price"));
            line.setGoodsNum(1);
            // With a quantity of one, the total price equals the unit price.
            line.setTotalPrice(line.goodsPrice());
            lines.push_back(line);
            if (lines.size() == count) return lines;
        }
    }
    ADD_FAILURE() << "fewer than " << count << " goods for the cart";
    return lines;
}

void SampleServerTest::addToCart(const TamvoShopCartItem& line) {
    auto added = Pending<Nothing>::make();
    TamvoShopCartManager::shopCartManager()->addGoodsToShopCart(line, 1, added->shopDone(), added->failure());
    ASSERT_TRUE(await(added));
    ASSERT_TRUE(added->value) << "adding " << line.goodsId() << " failed";
}

// province counts from zero; the failure message shows it counting from one, so 0 prints as
// province 1.
bool SampleServerTest::addAddress(const std::string& name, std::size_t province) {
    auto shop = TamvoShopCartManager::shopCartManager();
    auto regions = Pending<nlohmann::json>::make();
    shop->getAllAddressList(regions->shopSuccess(), regions->failure());
    EXPECT_TRUE(await(regions));
    const nlohmann::json tree = regions->value.value_or(nlohmann::json::array());
    // The guard covers only the province index; the city and district below are indexed without a
    // check.
    if (!tree.is_array() || tree.size() <= province) {
        ADD_FAILURE() << "the region tree holds no province " << province + 1;
        return false;
    }
    // Its first city's first district, as the region wheel first shows it.
    const auto& district = tree[province]["children"][0]["children"][0];
    auto added = Pending<Nothing>::make();
    shop->addAddress({{"userNmae", name},
                      {"telPhone", "13700137000"},
                      {"postCode", "510000"},
                      {"address", base::json::stringValue(district, "id")},
                      {"addressDetail", "天河路385号"}},
                     added->shopDone(), added->failure());
    EXPECT_TRUE(await(added));
    EXPECT_TRUE(added->value) << "the new address was refused";
    // True only when the success block ran.
    return added->value.has_value();
}

// Puts the goods in the cart, finds its cart line by goods id, and saves an order of that line to
// the first address with the payment method of kind; it returns the saved order's id, or an empty
// string on any failure.
std::string SampleServerTest::saveOrderOf(const TamvoShopCartItem& goods, const std::string& kind) {
    addToCart(goods);
    const auto cart = cartList();
    const auto line = std::find_if(cart.lines.begin(), cart.lines.end(), [&](const auto& each) {
        return each && each->goodsId() == goods.goodsId();
    });
    auto shop = TamvoShopCartManager::shopCartManager();
    auto addresses = Pending<TamvoShopCartManager::Addresses>::make();
    shop->getAddressList(addresses->shopSuccess(), addresses->failure());
    EXPECT_TRUE(await(addresses));
    const auto all = addresses->value.value_or(TamvoShopCartManager::Addresses{});
    // Both a missing address and a missing cart line end here with an empty id.
    if (all.empty() || line == cart.lines.end()) {
        ADD_FAILURE() << "no address or no cart line to save an order of " << goods.goodsId() << " with";
        return {};
    }
    net::Params form{{"receiver.id", all.front()->opertionId()}, {"cartItems", (*line)->cartid()}};
    // The receiver is not saved again with this order.
    form.add("paymentConfig.id", paymentMethodId(kind)).add("isSaveReceiver", false);
    auto saved = Pending<std::string>::make();
    shop->saveOrder(form, saved->shopSuccess(), saved->failure());
    EXPECT_TRUE(await(saved));
    return saved->value.value_or("");
}

bool SampleServerTest::payFromBalance(const std::string& orderId) {
    auto paid = Pending<nlohmann::json>::make();
    TamvoShopCartManager::shopCartManager()->payOrder({{"id", orderId}}, paid->shopSuccess(),
                                                      paid->failure());
    EXPECT_TRUE(await(paid));
    // true only for a reply whose paymentStatus is "success"; a failure or any other status gives
    // false.
    return paid->value && base::json::stringValue(*paid->value, "paymentStatus") == "success";
}

ShopCartList SampleServerTest::cartList() {
    auto list = Pending<ShopCartList>::make();
    TamvoShopCartManager::shopCartManager()->getShoppingCartList(list->shopSuccess(), list->failure());
    EXPECT_TRUE(await(list));
    EXPECT_TRUE(list->value) << "the cart list failed";
    // On failure an empty list comes back after the EXPECT, so a caller goes on with no lines.
    return list->value.value_or(ShopCartList{});
}

nlohmann::json SampleServerTest::orderCounts() {
    auto counts = Pending<nlohmann::json>::make();
    TamvoShopCartManager::shopCartManager()->getUnreadNum(counts->shopSuccess(), counts->failure());
    EXPECT_TRUE(await(counts));
    EXPECT_TRUE(counts->value) << "the order counts failed";
    // An empty object on failure, so the caller's lookups find nothing.
    return counts->value.value_or(nlohmann::json::object());
}

TamvoShopCartManager::Lines SampleServerTest::ordersOfType(int orderType) {
    auto orders = Pending<TamvoShopCartManager::Lines>::make();
    // Only the first page of up to twenty orders is read.
    TamvoShopCartManager::shopCartManager()->getOrderList(
        {{"orderType", std::to_string(orderType)}, {"pager.pageSize", "20"}, {"pager.pageNumber", "1"}},
        orders->shopSuccess(), orders->failure());
    EXPECT_TRUE(await(orders));
    EXPECT_TRUE(orders->value) << "the order list " << orderType << " failed";
    return orders->value.value_or(TamvoShopCartManager::Lines{});
}

std::string SampleServerTest::paymentMethodId(const std::string& kind) {
    auto methods = Pending<nlohmann::json>::make();
    TamvoShopCartManager::shopCartManager()->getPayList(methods->shopSuccess(), methods->failure());
    EXPECT_TRUE(await(methods));
    if (methods->value && methods->value->is_array()) {
        for (const auto& method : *methods->value) {
            // The first method whose type matches gives its id.
            if (base::json::stringValue(method, "type") == kind) return base::json::stringValue(method, "id");
        }
    }
    ADD_FAILURE() << "no payment method " << kind;
    return {};
}

double SampleServerTest::balanceOf(const std::string& username) {
    // Read straight from the server's database, past the API; -1 means no such member.
    auto row = server_->database().queryOne("SELECT balance FROM members WHERE username = ?", {username});
    return row ? row->real("balance") : -1;
}

std::int64_t SampleServerTest::memberIdOf(const std::string& username) {
    auto row = server_->database().queryOne("SELECT id FROM members WHERE username = ?", {username});
    // 0 means no such member.
    return row ? row->integer("id") : 0;
}

std::string SampleServerTest::smsCode(const std::string& mobile, const std::string& purpose) {
    auto row = server_->database().queryOne("SELECT code FROM sms_codes WHERE mobile = ? AND purpose = ?",
                                            {mobile, purpose});
    // The code stored for this mobile and purpose; an empty string when none is.
    return row ? row->text("code") : std::string();
}

}  // namespace testing_support
