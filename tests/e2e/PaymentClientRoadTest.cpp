// An order paid through the separate payment client: the shop hands the
// signed order over by URL, the payment client tells the server's notify
// address that the trade is paid and answers through the application's URL
// entry. A notice repeated by the payment service changes nothing.

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "crypto/RsaSignature.h"
#include "server/core/Database.h"
#include "services/PaymentClientLink.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/SampleServerTest.h"
#include "sys/Application.h"
#include "sys/ApplicationURLLink.h"
#include "sys/PaymentClientStandIn.h"
#include "sys/PaymentResult.h"

namespace payment_client_road_test {

using namespace testing_support;

namespace {

// The application's URL entry: what comes back from other programs.
class ReturnedURLs : public sys::ApplicationDelegate {
  public:
    std::vector<std::string> urls;
    bool handleOpenURL(sys::Application&, const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool openURL(sys::Application&, const std::string& url, const std::string&, const std::any&) override {
        urls.push_back(url);
        return true;
    }
};

// The program's link to other programs, noting what it handed over.
class NotingLink : public sys::ApplicationURLLink<PaymentClientLink> {
  public:
    std::vector<std::string> handedOver;
    void openURL(const std::string& url) override {
        handedOver.push_back(url);
        sys::ApplicationURLLink<PaymentClientLink>::openURL(url);
    }
};

// The screen that starts the payment (it would hear a missing client).
class PayingScreen : public kit::AlertViewDelegate {};

}  // namespace

class PaymentClientRoadTest : public SampleServerTest {
  protected:
    void SetUp() override {
        SampleServerTest::SetUp();
        auto& application = sys::Application::shared();
        application.reset();
        returned_ = std::make_shared<ReturnedURLs>();
        application.setDelegate(returned_);
        paymentClient_ = sys::PaymentClientStandIn::createFromSettings();
        ASSERT_TRUE(paymentClient_) << "the payment client's test key or scheme is missing";
        paymentClient_->install(application);
        link_ = std::make_shared<NotingLink>();
        PaymentClientLink::setShared(link_);
    }
    void TearDown() override {
        PaymentClientLink::setShared(nullptr);
        sys::Application::shared().reset();
        paymentClient_.reset();
        SampleServerTest::TearDown();
    }

    // Saves the cart's lines as an order to a new address in a region with
    // a delivery fee; returns the order id and the amount due.
    std::pair<std::string, double> saveCartOrderToNewAddress(const std::string& paymentKind);

    std::shared_ptr<ReturnedURLs> returned_;
    std::shared_ptr<sys::PaymentClientStandIn> paymentClient_;
    std::shared_ptr<NotingLink> link_;
};

std::pair<std::string, double> PaymentClientRoadTest::saveCartOrderToNewAddress(
    const std::string& paymentKind) {
    auto shop = TamvoShopCartManager::shopCartManager();
    const auto cart = cartList();
    EXPECT_FALSE(cart.lines.empty());

    // In a district of the third province, which has a delivery fee.
    if (!addAddress("王收货", 2)) return {};

    auto addresses = Pending<TamvoShopCartManager::Addresses>::make();
    shop->getAddressList(addresses->shopSuccess(), addresses->failure());
    EXPECT_TRUE(await(addresses));
    const auto all = addresses->value.value_or(TamvoShopCartManager::Addresses{});
    auto address = std::find_if(all.begin(), all.end(), [](const auto& a) { return a->name() == "王收货"; });
    EXPECT_NE(address, all.end());
    if (address == all.end()) return {};
    EXPECT_GT((*address)->postPrice(), 0) << "a region with a delivery fee";

    std::string cartIds;
    double amount = (*address)->postPrice();
    for (const auto& line : cart.lines) {
        cartIds += (cartIds.empty() ? "" : ",") + line->cartid();
        amount += line->totalPrice();
    }
    net::Params form{{"receiver.id", (*address)->opertionId()}, {"cartItems", cartIds}};
    form.add("paymentConfig.id", paymentMethodId(paymentKind)).add("isSaveReceiver", false);
    auto saved = Pending<std::string>::make();
    shop->saveOrder(form, saved->shopSuccess(), saved->failure());
    EXPECT_TRUE(await(saved));
    EXPECT_TRUE(saved->value) << "the order was refused";
    return {saved->value.value_or(""), amount};
}

TEST_F(PaymentClientRoadTest, OrderPaidThroughThePaymentClientOnce) {
    logIn(kDemoUser, kDemoPassword);
    for (const auto& line : pickCartGoods(1)) addToCart(line);
    const auto [orderId, amount] = saveCartOrderToNewAddress("mobile");
    ASSERT_FALSE(orderId.empty());
    const double balanceBefore = balanceOf(kDemoUser);

    auto shop = TamvoShopCartManager::shopCartManager();
    auto pay = Pending<nlohmann::json>::make();
    shop->payOrder({{"id", orderId}}, pay->shopSuccess(), pay->failure());
    ASSERT_TRUE(await(pay));
    ASSERT_TRUE(pay->value);
    EXPECT_EQ(base::json::stringValue(*pay->value, "paymentType"), "mobile");
    EXPECT_EQ(base::json::stringValue(*pay->value, "paymentStatus"), "ready");
    const auto& params = base::json::objectValue(*pay->value, "paymentParams");
    const std::string tradeNo = base::json::stringValue(params, "out_trade_no");
    ASSERT_FALSE(tradeNo.empty());
    EXPECT_NEAR(base::json::doubleValue(params, "total_fee"), amount, 0.001);
    EXPECT_TRUE(base::json::stringValue(params, "notify_url").starts_with(sampleServer().baseUrl()));

    auto caller = std::make_shared<PayingScreen>();
    shop->payFromAlipayByDict(params, caller);
    ASSERT_EQ(link_->handedOver.size(), 1u);
    EXPECT_FALSE(visibleAlert()) << "the payment client is installed";
    ASSERT_TRUE(runUntil([&] { return returned_->urls.size() == 1; }));

    const auto result = sys::PaymentResult::fromURL(returned_->urls[0], "tamvopay");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->statusCode, sys::PaymentResult::kSuccess) << result->statusMessage;
    EXPECT_NE(result->resultText.find("out_trade_no=\"" + tradeNo + "\""), std::string::npos);
    EXPECT_TRUE(crypto::verify(result->resultText, result->signature,
                               testing_support::testKey("payment-service-public.pem")));

    // Paid on the server, by the payment service and not from the balance.
    const auto paidOrders = ordersOfType(2);
    EXPECT_TRUE(std::any_of(paidOrders.begin(), paidOrders.end(),
                            [&](const auto& o) { return o->orderId() == orderId; }));
    EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), balanceBefore);
    auto& db = sampleServer().database();
    const auto trade =
        db.queryOne("SELECT state, service_trade_no FROM trades WHERE out_trade_no = ?", {tradeNo});
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->text("state"), "paid");
    const auto countsAfterPayment = orderCounts();

    // The payment service repeats its notice (with a trade number of its own).
    paymentClient_->open(link_->handedOver[0]);
    ASSERT_TRUE(runUntil([&] { return returned_->urls.size() == 2; }));
    const auto repeated = sys::PaymentResult::fromURL(returned_->urls[1], "tamvopay");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->statusCode, sys::PaymentResult::kSuccess)
        << "the server acknowledges a repeated notice";
    const auto again =
        db.queryOne("SELECT state, service_trade_no FROM trades WHERE out_trade_no = ?", {tradeNo});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text("service_trade_no"), trade->text("service_trade_no"));
    EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), balanceBefore);
    EXPECT_EQ(orderCounts(), countsAfterPayment);
    const auto paidTwice = db.queryOne(
        "SELECT COUNT(*) AS n FROM trades WHERE order_id = ? AND state = 'paid'", {std::stoll(orderId)});
    EXPECT_EQ(paidTwice->integer("n"), 1);
}

}  // namespace payment_client_road_test
