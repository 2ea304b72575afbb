// The order operations: each road against the fake server, the contract
// package's upload behind its HUD, and the cached payment methods.

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ShopCartRoads.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "kit/AlertView.h"
#include "net/HttpClient.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoUnsettledSends.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoOrdersOpener.h"
#include "ui/TamvoTapWait.h"

namespace order_manager_test {

using namespace testing_support;

namespace {

constexpr const char* kTimeOut = TamvoSessionEnd::kMessage;
const std::string kAfterTimeOut = std::string(" after ") + kTimeOut;

const net::Params kOrderForm{
    {"receiver.id", "5"}, {"cartItems", "c1,c2"}, {"paymentConfig.id", "2"}, {"isSaveReceiver", "0"}};
const TextPairs kOrderPairs{
    {"receiver.id", "5"}, {"cartItems", "c1,c2"}, {"paymentConfig.id", "2"}, {"isSaveReceiver", "0"}};
// The lines of the one save the table stores: lines an order took are not
// saved again, so the other roads' lines stay free.
const net::Params kStoredForm{{"receiver.id", "5"}, {"cartItems", "c3"}, {"paymentConfig.id", "2"}};
const TextPairs kStoredPairs{{"receiver.id", "5"}, {"cartItems", "c3"}, {"paymentConfig.id", "2"}};

// What a stored order meant to be paid leaves said when nothing went on to
// pay it (the probe's success pays nothing, as a settlement gone before the
// answer came).
RoadOutcome leftUnpaid(const std::string& orderSn) {
    return {.alert = "提交订单已成功（订单号：" + orderSn + "），订单尚未支付",
            .buttons = {"确定", "去支付"},
            .tag = TamvoTapWait::kFollowUpTag};
}

const std::string kTwoOrders =
    R"({"ResultStatus":200,"totalcount":7,"order":[)"
    R"({"orderid":"88","ordersn":"SN88","postprice":"12.5","orderKind":"preOrder",)"
    R"("orderitem":[{"goodsid":"3"}]},{"orderid":"89","money":5}]})";

// The unpaid orders an order of one goods reads before it is saved, and
// how the roads of such a save answer that read.
const TextPairs kUnpaidQuery{{"orderType", "0"}, {"pager.pageSize", "100"}, {"pager.pageNumber", "1"}};
const std::vector<ReadFirst> kReadNoUnpaidOrders{kNoUnpaidOrders};

// Two small JPEG-looking payloads: the start of a JPEG file is enough for
// the content type.
const std::string kFront = std::string("\xFF\xD8\xFF\xE0", 4) + "front";
const std::string kBack = std::string("\xFF\xD8\xFF\xE0", 4) + "back";

}  // namespace

TEST_F(ShopCartTest, OrderRoads) {
    auto orders = [](BlockProbe& p) {
        shop()->getOrderList({{"orderType", "0"}, {"pager.pageSize", "4"}, {"pager.pageNumber", "1"}},
                             p.success<TamvoShopCartManager::Lines>(), p.failure());
    };
    const TextPairs kOrderQuery{{"orderType", "0"}, {"pager.pageSize", "4"}, {"pager.pageNumber", "1"}};
    auto cancel = [](BlockProbe& p) { shop()->deleteOrder("88", p.done(), p.failure()); };
    auto save = [](BlockProbe& p) { shop()->saveOrder(kOrderForm, p.success<std::string>(), p.failure()); };
    auto saveStored = [](BlockProbe& p) {
        shop()->saveOrder(kStoredForm, p.success<std::string>(), p.failure(),
                          TamvoShopCartManager::AfterSave::pay);
    };
    auto preOrder = [](BlockProbe& p) {
        shop()->savePreOrder(kOrderForm, p.success<std::string>(), p.failure(), p.failure("notSent"));
    };
    auto pay = [](BlockProbe& p) {
        shop()->payOrder({{"id", "88"}}, p.success<nlohmann::json>(), p.failure());
    };
    auto count = [](BlockProbe& p) { shop()->getUnreadNum(p.success<nlohmann::json>(), p.failure()); };
    auto shipments = [](BlockProbe& p) {
        shop()->getLogistList({{"ignored", "1"}}, p.success<nlohmann::json>(), p.failure());
    };
    auto route = [](BlockProbe& p) {
        shop()->getlogistInfo({{"id", "88"}}, p.success<nlohmann::json>(), p.failure());
    };
    const TextPairs kId{{"id", "88"}};
    const std::string kSaved = R"({"ResultStatus":200,"orderId":"O1","ordersn":"SN1"})";
    const std::string kPaid = R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})";
    const std::string kCounts = R"({"ResultStatus":200,"preCount":1,"unPaidCount":2})";

    runRoads({
        {"orders 200", "GET", "order!listForOrder.action", kOrderQuery, orders, kTwoOrders, {"success(-,2)"}},
        {"orders 200 without list",
         "GET",
         "order!listForOrder.action",
         kOrderQuery,
         orders,
         status(200),
         {"success(-,0)"}},
        {"orders 401",
         "GET",
         "order!listForOrder.action",
         kOrderQuery,
         orders,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"orders 999", "GET", "order!listForOrder.action", kOrderQuery, orders, status(999), {"fail(-,-)"}},
        {"orders other", "GET", "order!listForOrder.action", kOrderQuery, orders, status(500), {"fail(-,-)"}},
        {"orders no answer",
         "GET",
         "order!listForOrder.action",
         kOrderQuery,
         orders,
         kDrop,
         {"fail(request,error)"}},

        {"cancel 200", "POST", "order!invalid.action", kId, cancel, status(200), {"done(request)"}},
        {"cancel 401",
         "POST",
         "order!invalid.action",
         kId,
         cancel,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        // A refusal is told, in the server's words where it gives them.
        {"cancel 999",
         "POST",
         "order!invalid.action",
         kId,
         cancel,
         status(999),
         {"fail(-,-) after #999"},
         {.alert = "#999"}},
        {"cancel in the server's words",
         "POST",
         "order!invalid.action",
         kId,
         cancel,
         R"({"ResultStatus":409,"message":"只能删除未付款订单"})",
         {"fail(-,-) after 只能删除未付款订单"},
         {.alert = "只能删除未付款订单"}},
        {"cancel no answer", "POST", "order!invalid.action", kId, cancel, kDrop, {"fail(request,error)"}},

        {"save 200",
         "POST",
         "order!save.action",
         kStoredPairs,
         saveStored,
         kSaved,
         {"success(request,O1)"},
         leftUnpaid("SN1")},
        {"save 401",
         "POST",
         "order!save.action",
         kOrderPairs,
         save,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"save 601",
         "POST",
         "order!save.action",
         kOrderPairs,
         save,
         status(601),
         {"fail(-,-) after 商品库存不足"},
         {.alert = "商品库存不足", .title = ""}},
        {"save 999",
         "POST",
         "order!save.action",
         kOrderPairs,
         save,
         status(999),
         {"fail(-,-) after 系统错误,请联系管理员"},
         {.alert = "系统错误,请联系管理员"}},
        {"save other",
         "POST",
         "order!save.action",
         kOrderPairs,
         save,
         "<html>",
         {"fail(-,-) after 未知错误！"},
         {.alert = "未知错误！"}},
        {"save in the server's words",
         "POST",
         "order!save.action",
         kOrderPairs,
         save,
         R"({"ResultStatus":400,"message":"优惠券不可用"})",
         {"fail(-,-) after 优惠券不可用"},
         {.alert = "优惠券不可用"}},
        {"save no answer", "POST", "order!save.action", kOrderPairs, save, kDrop, {"fail(request,error)"}},

        {"pre-order 200",
         "POST",
         "order!savePreOrder.action",
         kOrderPairs,
         preOrder,
         kSaved,
         {"success(-,O1)"},
         {},
         kReadNoUnpaidOrders},
        // With nobody logged in, 401 is just another refusal; a member's ends
        // the login (SessionEndTest).
        {"pre-order 401 logged out",
         "POST",
         "order!savePreOrder.action",
         kOrderPairs,
         preOrder,
         status(401),
         {"fail(-,-) after #401"},
         {.alert = "#401", .loggedOut = true},
         kReadNoUnpaidOrders},
        {"pre-order 601",
         "POST",
         "order!savePreOrder.action",
         kOrderPairs,
         preOrder,
         status(601),
         {"fail(-,-) after 商品库存不足"},
         {.alert = "商品库存不足"},
         kReadNoUnpaidOrders},
        {"pre-order 999",
         "POST",
         "order!savePreOrder.action",
         kOrderPairs,
         preOrder,
         status(999),
         {"fail(-,-) after 服务器异常"},
         {.alert = "服务器异常"},
         kReadNoUnpaidOrders},
        {"pre-order no answer",
         "POST",
         "order!savePreOrder.action",
         kOrderPairs,
         preOrder,
         kDrop,
         {"fail(request,error)"},
         {},
         kReadNoUnpaidOrders},
        // The unpaid orders not read: nothing is sent, and that is said.
        {"pre-order, the unpaid orders refused",
         "GET",
         "order!listForOrder.action",
         kUnpaidQuery,
         preOrder,
         status(999),
         {"notSent(-,-) after 未能提交订单，请稍后重试"},
         {.alert = "未能提交订单，请稍后重试"}},
        {"pre-order, the unpaid orders without an answer",
         "GET",
         "order!listForOrder.action",
         kUnpaidQuery,
         preOrder,
         kDrop,
         {"notSent(request,error)"}},

        {"pay 200",
         "POST",
         "order!pay.action",
         kId,
         pay,
         kPaid,
         {"success(-," + nlohmann::json::parse(kPaid).dump() + ")"}},
        {"pay 401",
         "POST",
         "order!pay.action",
         kId,
         pay,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        // The failure comes before the alert.
        {"pay 705",
         "POST",
         "order!pay.action",
         kId,
         pay,
         status(705),
         {"fail(-,-)"},
         {.alert = "余额不足", .title = ""}},
        {"pay 999",
         "POST",
         "order!pay.action",
         kId,
         pay,
         status(999),
         {"fail(-,-) after 系统错误,请联系管理员"},
         {.alert = "系统错误,请联系管理员"}},
        // A status without a text of its own: the table's, else the server's words.
        {"pay other",
         "POST",
         "order!pay.action",
         kId,
         pay,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"pay in the server's words",
         "POST",
         "order!pay.action",
         kId,
         pay,
         R"({"ResultStatus":409,"message":"该订单无需支付"})",
         {"fail(-,-) after 该订单无需支付"},
         {.alert = "该订单无需支付"}},
        {"pay not JSON",
         "POST",
         "order!pay.action",
         kId,
         pay,
         "<html>",
         {"fail(-,-) after 未知错误！"},
         {.alert = "未知错误！"}},
        {"pay no answer", "POST", "order!pay.action", kId, pay, kDrop, {"fail(request,error)"}},

        {"count 200",
         "GET",
         "order!getOrderNumber.action",
         {},
         count,
         kCounts,
         {"success(-," + nlohmann::json::parse(kCounts).dump() + ")"}},
        {"count 401 logged out",
         "GET",
         "order!getOrderNumber.action",
         {},
         count,
         status(401),
         {"fail(-,-)"},
         {.loggedOut = true}},
        {"count no answer", "GET", "order!getOrderNumber.action", {}, count, kDrop, {"fail(request,error)"}},

        {"shipments 200",
         "GET",
         "shipping!getShippingList.action",
         {},
         shipments,
         status(200),
         {R"(success(-,{"ResultStatus":200}))"}},
        {"shipments other",
         "GET",
         "shipping!getShippingList.action",
         {},
         shipments,
         status(500),
         {"fail(-,-)"},
         {.alert = "#500"}},
        {"shipments no answer",
         "GET",
         "shipping!getShippingList.action",
         {},
         shipments,
         kDrop,
         {"fail(request,error)"}},

        {"route 200",
         "GET",
         "order!routeQuery.action",
         kId,
         route,
         status(200),
         {R"(success(-,{"ResultStatus":200}))"}},
        {"route other",
         "GET",
         "order!routeQuery.action",
         kId,
         route,
         status(999),
         {"fail(-,-)"},
         {.alert = "#999"}},
        {"route no answer", "GET", "order!routeQuery.action", kId, route, kDrop, {"fail(request,error)"}},
    });
}

TEST_F(ShopCartTest, OrdersCarryTheReplysCountAndKeepItsOrder) {
    replyShop("GET", "order!listForOrder.action", kTwoOrders);
    logIn();
    TamvoShopCartManager::Lines orders;
    bool answered = false;
    shop()->getOrderList({},
                         [&](const net::Request*, const TamvoShopCartManager::Lines& list) {
                             orders = list;
                             answered = true;
                         },
                         {});
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]->orderId(), "88");
    EXPECT_EQ(orders[0]->orderSn(), "SN88");
    EXPECT_EQ(orders[0]->postPrice(), 12.5);
    EXPECT_EQ(orders[0]->orderKind(), "preOrder");
    ASSERT_TRUE(orders[0]->orderArray());
    EXPECT_EQ(orders[0]->orderArray()->size(), 1u);
    EXPECT_EQ(orders[1]->orderId(), "89");
    EXPECT_EQ(orders[1]->money(), 5.0);
    EXPECT_EQ(orders[0]->totalcount(), 7);
    EXPECT_EQ(orders[1]->totalcount(), 7);
}

TEST_F(ShopCartTest, ContractPackageRoads) {
    auto combo = [](BlockProbe& p) {
        shop()->saveCombo({{"product.id", "3"}}, {kFront, kBack}, p.success<std::string>(), p.failure(),
                          p.failure("notSent"));
    };
    auto road = [&](std::string name, std::string answer, std::vector<std::string> events, std::string alert,
                    bool loggedOut = false) {
        return ServiceRoad{std::move(name),
                           "POST",
                           "order!saveCombo.action",
                           {},
                           combo,
                           std::move(answer),
                           std::move(events),
                           {.alert = std::move(alert), .loggedOut = loggedOut},
                           kReadNoUnpaidOrders};
    };
    runRoads({
        road("200", R"({"ResultStatus":200,"orderId":"C9"})", {"success(-,C9)"}, ""),
        // With nobody logged in, 401 is just another refusal; a member's ends
        // the login (SessionEndTest).
        road("401 logged out", status(401), {"fail(-,-) after #401"}, "#401", true),
        road("613", status(613), {"fail(-,-) after 姓名不能为空"}, "姓名不能为空"),
        road("618", status(618), {"fail(-,-) after 号码已被选择了！"}, "号码已被选择了！"),
        road("999", status(999), {"fail(-,-) after 服务器异常！"}, "服务器异常！"),
        // A garbled answer is told; a lost one goes on to the caller, which tells it.
        road("not JSON", "<html>", {"fail(-,-) after 未知错误！"}, "未知错误！"),
        road("no answer", kDrop, {"fail(-,error)"}, ""),
        {"the unpaid orders without an answer",
         "GET",
         "order!listForOrder.action",
         kUnpaidQuery,
         combo,
         kDrop,
         {"notSent(request,error)"}},
    });
}

TEST_F(ShopCartTest, ContractPackageUploadsOffTheMainThreadWithoutAWaitOfItsOwn) {
    server().hold("POST", shopPath("order!saveCombo.action"),
                  FakeReply::json(R"({"ResultStatus":200,"orderId":"C9"})"));
    replyShop("GET", "order!listForOrder.action", kNoUnpaidOrders.answer);
    logIn();
    std::string orderId;
    shop()->saveCombo({{"product.id", "3"}, {"pic", "1"}, {"comboInfo.name", "张三"}}, {kFront, kBack},
                      [&](const net::Request*, const std::string& id) { orderId = id; }, {}, {});

    // The call returned while the upload waits for the server; the caller
    // shows the wait over its own screen, so the manager holds no touches.
    ASSERT_TRUE(runUntil([&] { return shopRequests("POST", "order!saveCombo.action").size() == 1; }));
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    server().release();
    ASSERT_TRUE(runUntil([&] { return !orderId.empty(); }));
    EXPECT_EQ(orderId, "C9");
    settle();
    advance(1.0);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    const auto requests = shopRequests("POST", "order!saveCombo.action");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_NE(request.part("product.id"), nullptr);
    EXPECT_EQ(request.part("comboInfo.name")->content, "张三");
    // "pic" only marks that pictures come along.
    EXPECT_EQ(request.part("pic"), nullptr);
    const auto* front = request.part("cardImg");
    const auto* back = request.part("backImg");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->fileName, "image1.jpg");
    EXPECT_EQ(front->content, kFront);
    EXPECT_EQ(front->contentType, "image/jpeg");
    EXPECT_EQ(back->fileName, "image2.jpg");
    EXPECT_EQ(back->content, kBack);
}

// An order of one goods (a pre-order, a package) whose save got no answer
// is looked up among the unpaid orders. One of the same goods and kind left
// unpaid before the save is not it: with only that one there (the save was
// never carried out), she is told the order was not stored, not handed the
// older one to pay; with the save's own order beside it, that one is found.
TEST_F(ShopCartTest, AnOlderUnpaidOrderOfTheSameGoodsIsNotTakenForASaveThatGotNoAnswer) {
    const net::Params form{{"product.id", "5"}, {"paymentConfig.id", "1"}};
    struct Case {
        const char* kind;
        const char* action;
        std::function<void(BlockProbe&)> save;
    };
    const std::vector<Case> cases{
        {"preOrder", "order!savePreOrder.action",
         [&](BlockProbe& p) {
             shop()->savePreOrder(form, p.success<std::string>(), p.failure(), p.failure("notSent"));
         }},
        {"combo", "order!saveCombo.action",
         [&](BlockProbe& p) {
             shop()->saveCombo(form, {kFront, kBack}, p.success<std::string>(), p.failure(),
                               p.failure("notSent"));
         }},
    };
    // The unpaid orders `ids` (the newest first), each of `kind` for goods 5.
    const auto unpaid = [](const std::vector<std::string>& ids, const std::string& kind) {
        nlohmann::json orders = nlohmann::json::array();
        for (const auto& id : ids)
            orders.push_back({{"orderid", id}, {"orderKind", kind}, {"orderitem", {{{"productid", "5"}}}}});
        return nlohmann::json{{"ResultStatus", 200}, {"totalcount", ids.size()}, {"order", orders}}.dump();
    };
    logIn();
    for (const bool carriedOut : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + (carriedOut ? ", carried out" : ", never carried out"));
            TamvoUnsettledSends::resetForTesting();
            ProgressHUD::resetForTesting();
            kit::AlertView::resetQueue();
            server().clearLog();
            replyShop("GET", "order!listForOrder.action", unpaid({"77"}, c.kind));
            server().hold("POST", shopPath(c.action));
            BlockProbe probe;
            c.save(probe);
            probe.issued();
            ASSERT_TRUE(runUntil([&] { return shopRequests("POST", c.action).size() == 1; }));
            net::HttpClient::timeOutEveryRequest();
            // An upload gives up on the global queue: its end comes a moment later.
            ASSERT_TRUE(runUntil([&] {
                settle();
                return !probe.events.empty();
            }));
            ASSERT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
            EXPECT_EQ(probe.errorCode, net::kErrorTimedOut);
            server().release();

            replyShop("GET", "order!listForOrder.action",
                      carriedOut ? unpaid({"90", "77"}, c.kind) : unpaid({"77"}, c.kind));
            ASSERT_TRUE(lookedUp(
                carriedOut, [&] { return shopRequests("GET", "order!listForOrder.action").size(); }, 2))
                << "not looked up";
            EXPECT_EQ(tap_outcome::wordsShown(),
                      TamvoUnsettledSends::wordsFor(
                          "提交订单", carriedOut ? TamvoUnsettledSends::Outcome::carriedOut
                                                 : TamvoUnsettledSends::Outcome::notCarriedOut));
            if (carriedOut) {
                ASSERT_EQ(probe.events.size(), 2u) << ::testing::PrintToString(probe.events);
                EXPECT_EQ(probe.events[1], "success(-,90)");
            } else {
                EXPECT_EQ(probe.events.size(), 1u)
                    << "the older order was taken for this one: " << ::testing::PrintToString(probe.events);
            }
            EXPECT_EQ(shopRequests("POST", c.action).size(), 1u);
        }
    }
}

// A cart order whose answer never came is found stored: the cart lines it
// took are posted (a settlement still showing them drops them). A save of
// any of them again, from a settlement opened before the order was found,
// sends nothing and names the order, whose lines are posted again; once the
// cart holds such an id again (a new line), it is saved as any other.
TEST_F(ShopCartTest, ACartOrderFoundStoredIsNamedWhenItsLinesAreSavedAgain) {
    constexpr const char* kSave = "order!save.action";
    const auto cart = [](const std::string& cartId) {
        return R"({"ResultStatus":200,"cartitem":[{"cartid":")" + cartId +
               R"(","productid":"9","quantity":1}]})";
    };
    logIn();
    server().hold("POST", shopPath(kSave));
    BlockProbe first;
    shop()->saveOrder(kOrderForm, first.success<std::string>(), first.failure(),
                      TamvoShopCartManager::AfterSave::pay);
    first.issued();
    ASSERT_TRUE(runUntil([&] { return shopRequests("POST", kSave).size() == 1; }));
    net::HttpClient::timeOutEveryRequest();
    // Its blocks are held for the look-up: the failure is what comes now.
    ASSERT_TRUE(runUntil([&] {
        settle();
        return !first.events.empty();
    }));
    server().release();
    kit::AlertView::resetQueue();
    // The cart no longer holds c1 and c2, and the newest unpaid order has two lines.
    replyShop("GET", "cart_item!list.action", cart("c5"));
    replyShop("GET", "order!listForOrder.action",
              R"({"ResultStatus":200,"totalcount":1,"order":[{"orderid":"90","ordersn":"SN90",)"
              R"("orderKind":"normal","orderitem":[{"goodsid":"1"},{"goodsid":"2"}]}]})");
    ASSERT_TRUE(lookedUp(
        true, [&] { return shopRequests("GET", "order!listForOrder.action").size(); }, 1));
    ASSERT_EQ(first.events.size(), 2u) << ::testing::PrintToString(first.events);
    EXPECT_EQ(first.events[1], "success(-,90)");
    const auto ordered = [&] {
        std::vector<std::pair<std::set<std::string>, std::string>> all;
        for (const auto& each : posted()) {
            if (each.name != TamvoOrderSettlement::kCartLinesOrdered) continue;
            const auto* ids = each.info<std::set<std::string>>(TamvoOrderSettlement::kOrderedCartIdsKey);
            const auto* order = each.info<std::string>(TamvoOrderSettlement::kOrderIdKey);
            all.emplace_back(ids ? *ids : std::set<std::string>{}, order ? *order : "");
        }
        return all;
    };
    const std::pair<std::set<std::string>, std::string> tookC1C2{{"c1", "c2"}, "90"};
    EXPECT_EQ(ordered(), (std::vector{tookC1C2}));
    // Meant to be paid, and nothing paid it: that is said, with the way to pay it.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "已为您核对：提交订单已成功（订单号：SN90），订单尚未支付");
    EXPECT_EQ(visibleAlert()->buttons, (std::vector<std::string>{"确定", "去支付"}));
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount(TamvoOrdersOpener::kShowUnpaidOrders), 1);

    // A settlement opened before: one of its lines went into order 90.
    const net::Params again{{"receiver.id", "5"}, {"cartItems", "c2,c5"}, {"paymentConfig.id", "2"}};
    BlockProbe second;
    shop()->saveOrder(again, second.success<std::string>(), second.failure());
    second.issued();
    ASSERT_TRUE(runUntil([&] { return second.settled(); }));
    EXPECT_EQ(second.events,
              (std::vector<std::string>{"fail(-,-) after 所选商品已提交订单（订单号：SN90），本次未再提交"}));
    EXPECT_EQ(shopRequests("POST", kSave).size(), 1u) << "the lines were sent again";
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "所选商品已提交订单（订单号：SN90），本次未再提交");
    const std::pair<std::set<std::string>, std::string> tookC2{{"c2"}, "90"};
    EXPECT_EQ(ordered(), (std::vector{tookC1C2, tookC2})) << "the settlement is told again";
    pressAlertButton(0);

    // The cart read again holds a new line c2: it is no order's.
    replyShop("GET", "cart_item!list.action", cart("c2"));
    BlockProbe read;
    shop()->getShoppingCartList(read.success<ShopCartList>(), read.failure());
    read.issued();
    ASSERT_TRUE(runUntil([&] { return read.settled(); }));
    replyShop("POST", kSave, R"({"ResultStatus":200,"orderId":"91","ordersn":"SN91"})");
    BlockProbe third;
    shop()->saveOrder(again, third.success<std::string>(), third.failure());
    third.issued();
    ASSERT_TRUE(runUntil([&] { return third.settled(); }));
    EXPECT_EQ(third.events, (std::vector<std::string>{"success(request,91)"}));
    EXPECT_EQ(shopRequests("POST", kSave).size(), 2u);
}

TEST_F(ShopCartTest, PaymentMethodsComeFromTheCacheFirstAndOnlyAGoodListReplacesIt) {
    const auto file = base::documentsDir() / TamvoShopCartManager::kPaymentFileName;
    const std::string kBalance = R"({"ResultStatus":200,"list":[{"id":"1","name":"余额支付"}]})";
    const std::string kMobile = R"({"ResultStatus":200,"list":[{"id":"2","name":"手机支付"}]})";
    auto cachedList = [&] {
        return base::plist::toJson(base::plist::readFile(file).value_or(base::plist::Value()))["list"].dump();
    };

    const std::string balance = R"([{"id":"1","name":"余额支付"}])";
    const std::string mobile = R"([{"id":"2","name":"手机支付"}])";
    // cachedAfter: the list in the file afterwards.
    const std::vector<CacheStep> steps = {
        {"no file, garbled answer", "<html>", {"fail(request,-)"}, ""},
        {"no file, empty list", status(200), {"success(-,[])"}, ""},
        {"no file", kBalance, {"success(-," + balance + ")"}, balance},
        // The cache is delivered at once and only; the fresh list is kept for next time.
        {"cached, new list", kMobile, {"success(-," + balance + ")"}, mobile},
        {"cached, empty list", status(200), {"success(-," + mobile + ")"}, mobile},
        {"cached, refused with a list",
         R"({"ResultStatus":999,"list":[{"id":"9"}]})",
         {"success(-," + mobile + ")"},
         mobile},
        {"cached, no answer", kDrop, {"success(-," + mobile + ")", "fail(request,error)"}, mobile},
    };
    runCacheSteps(
        steps, "payment_config!list.action",
        [](BlockProbe& p) { shop()->getPayList(p.success<nlohmann::json>(), p.failure()); }, file,
        cachedList);
    EXPECT_EQ(shopRequests("GET", "payment_config!list.action").size(), steps.size());
}

}  // namespace order_manager_test
