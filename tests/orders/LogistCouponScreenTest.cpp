// The shipments, route and coupon screens against the scripted server: the
// rows they show, a tap that opens the route of its order, and what stays on
// screen when the server refuses or the tablet pane was built logged out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/ClassRegistry.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "orders/CouponListScreens.h"
#include "orders/LogistListCell.h"
#include "orders/LogistListScreens.h"
#include "orders/TamvoLogistViewController.h"
#include "orders/TamvoLogistViews.h"
#include "support/ScreenTest.h"

namespace orders_logist_screen_test {

namespace {

// Only the two route screen names are registered; every other screen in these tests is made
// directly with make_shared.
class LogistCouponScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        auto& registry = kit::ClassRegistry::shared();
        registry.registerClass<TamvoLogistViewController_iPhone>("TamvoLogistViewController_iPhone");
        registry.registerClass<TamvoLogistViewController_iPad>("TamvoLogistViewController_iPad");
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // Polls the condition while advancing host time in 0.05 s steps.
    bool until(const std::function<bool()>& condition) {
        return runUntil([&] {
            host().advance(0.05);
            return condition();
        });
    }
};

TEST_P(LogistCouponScreenTest, ShipmentRowsOpenTheRouteOfTheirOrder) {
    logIn();
    // Two shipping entries should become two rows; the route reply holds three route entries.
    replyShop("GET", "shipping!getShippingList.action", R"({"ResultStatus":200,"shippingList":[
        {"orderId":"11","type":"sf","name":"星河 S5","date":"2026-12-01"},
        {"orderId":"12","type":"yt","name":"保护壳","date":"2026-12-02"}]})");
    replyShop("GET", "order!routeQuery.action", R"({"ResultStatus":200,"info":[{"delivery_sn":"TX12",
        "shipping_type":"SF","deliveryinfo":[],"routeinfo":[{"remark":"下单","time":"t0"},{"remark":"出库","time":"t1"},
        {"remark":"派送","time":"t2"}]}]})");
    std::shared_ptr<LogistListScreen> list;
    if (phone()) {
        list = std::make_shared<TamvoLogistListViewController>();
    } else {
        list = std::make_shared<TamvoExpressViewController_iPad>();
    }
    show(list, true);
    // Rows appear only after the shipping answer, so the test waits for two of them before
    // checking the empty image and table.
    ASSERT_TRUE(until([&] { return list->rows().size() == 2; }));
    EXPECT_TRUE(list->emptyImage().isHidden());
    EXPECT_FALSE(list->mainTable().isHidden());
    auto second = std::dynamic_pointer_cast<LogistListCell>(
        list->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(second);
    // The second row's carrier code "yt" shows as a carrier name, its order id follows 运单号:, and
    // its goods name leads the row's info text.
    EXPECT_EQ(second->logistName().text(), "圆通快递");
    EXPECT_EQ(second->logistOrder().text(), "运单号:12");
    EXPECT_EQ(second->logistInfo().text(), "保护壳已经安排快递.....");
    ASSERT_TRUE(host().tap(*second));
    ASSERT_TRUE(until([&] {
        return hud().kind == ProgressHUD::Kind::hidden &&
               !shopRequests("GET", "order!routeQuery.action").empty();
    }));
    host().advance(0.5);
    // The route is asked for with the tapped row's orderId, 12.
    EXPECT_EQ(shopRequests("GET", "order!routeQuery.action")[0].queryValue("id"), "12");
    auto route = std::dynamic_pointer_cast<TamvoLogistViewController>(navigation()->topViewController());
    ASSERT_TRUE(route);
    // Of the three route entries the test expects two rows, the first holding the last entry's
    // remark.
    ASSERT_EQ(route->rows().size(), 2u);
    EXPECT_EQ(route->rows()[0].remark, "派送");
    ASSERT_TRUE(route->headView());
    EXPECT_EQ(route->headView()->postName()->text(), "圆通快递") << "the code is compared exactly";
    // The carrier logo is expected only on the tablet, and the header height is 116 on the phone
    // and 125 on the tablet.
    EXPECT_EQ(route->headView()->iconImage()->image() != nullptr, !phone())
        << "the phone shows the logo for one carrier only";
    EXPECT_EQ(route->headView()->frame().size.height, phone() ? 116 : 125);
}

// A refusal is no answer that holds nothing: the route and the coupons
// say they could not load, with 重新加载, and the spinner stops.
TEST_P(LogistCouponScreenTest, RefusalsSayTheyCouldNotLoadAndStopTheSpinner) {
    logIn();
    // A 404 route reply must not leave the empty image showing: the table hides and the no-network
    // view's reload button shows.
    replyShopStatus("GET", "order!routeQuery.action", 404);
    std::shared_ptr<TamvoLogistViewController> route;
    if (phone()) {
        route = std::make_shared<TamvoLogistViewController_iPhone>();
    } else {
        route = std::make_shared<TamvoLogistViewController_iPad>();
    }
    route->setLogistId("9");
    show(route, true);
    ASSERT_TRUE(until([&] { return !shopRequests("GET", "order!routeQuery.action").empty(); }));
    ASSERT_TRUE(until([&] { return hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_TRUE(route->emptyImage().isHidden()) << "reads as a shipment without a route";
    EXPECT_TRUE(host::HeadlessHost::isVisible(route->noNetworkView().reloadButton()));
    EXPECT_TRUE(route->logistTable().isHidden());

    // A coupon reply with status 999 is handled the same way: no rows, the reload button visible,
    // the empty image hidden.
    replyShopStatus("GET", "coupon!getCouponList.action", 999);
    std::shared_ptr<CouponListScreen> coupons;
    if (phone()) {
        coupons = std::make_shared<TamvoMyCouponViewController>();
    } else {
        coupons = std::make_shared<TamvoCouponViewController>();
    }
    show(coupons, true);
    ASSERT_TRUE(until([&] { return !shopRequests("GET", "coupon!getCouponList.action").empty(); }));
    ASSERT_TRUE(until([&] { return hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_TRUE(coupons->emptyImage().isHidden()) << "reads as a member without coupons";
    EXPECT_TRUE(host::HeadlessHost::isVisible(coupons->noNetworkView().reloadButton()));
    EXPECT_EQ(coupons->couponTable().numberOfRowsInSection(0), 0);
    // The coupon list is requested with status "0".
    EXPECT_EQ(shopRequests("GET", "coupon!getCouponList.action")[0].queryValue("status"), "0");
}

// The route and the coupon list left before their answer: a screen's
// spinner goes with it, the spinner of a screen over it stays, and the late
// answers start nothing.
TEST_P(LogistCouponScreenTest, AScreenLeftBeforeItsAnswerTakesItsSpinnerAlong) {
    logIn();
    // Both answers are held until release(), so each screen is still loading when it is left.
    server().hold("GET", shopPath("order!routeQuery.action"));
    server().hold("GET", shopPath("coupon!getCouponList.action"));
    show(std::make_shared<kit::ViewController>(), true);
    auto makeRoute = [&]() -> std::shared_ptr<TamvoLogistViewController> {
        std::shared_ptr<TamvoLogistViewController> route;
        if (phone()) {
            route = std::make_shared<TamvoLogistViewController_iPhone>();
        } else {
            route = std::make_shared<TamvoLogistViewController_iPad>();
        }
        route->setLogistId("TX1");
        return route;
    };
    auto makeCoupons = [&]() -> std::shared_ptr<CouponListScreen> {
        if (phone()) return std::make_shared<TamvoMyCouponViewController>();
        return std::make_shared<TamvoCouponViewController>();
    };
    // Weak pointers record the screens without keeping them alive, so their expiry after release
    // shows that no late answer holds a screen.
    std::vector<std::weak_ptr<kit::ViewController>> gone;
    // Each screen is pushed, seen spinning, then popped to the root; the spinner must be gone over
    // the root controller.
    auto leaveBeforeTheAnswer = [&](const std::shared_ptr<kit::ViewController>& screen, const char* what) {
        navigation()->pushViewController(screen, false);
        ASSERT_TRUE(until([&] { return hud().kind == ProgressHUD::Kind::spinner; })) << what;
        navigation()->popToRootViewControllerAnimated(false);
        host().advance(0.5);
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << what << ": no spinner over what comes next";
        gone.push_back(screen);
    };
    leaveBeforeTheAnswer(makeRoute(), "the route");
    leaveBeforeTheAnswer(makeCoupons(), "the coupons");

    // The coupons come over a route still loading: the route's going out of
    // sight leaves the coupons' spinner turning.
    auto route = makeRoute();
    auto coupons = makeCoupons();
    navigation()->pushViewController(route, false);
    // The coupons are pushed only after the route is loading, so the route goes out of sight while
    // the coupons' spinner should keep turning.
    ASSERT_TRUE(until([&] { return route->isLoading(); }));
    navigation()->pushViewController(coupons, false);
    ASSERT_TRUE(until([&] { return coupons->isLoading(); }));
    host().advance(0.5);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    navigation()->popToRootViewControllerAnimated(false);
    host().advance(0.5);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    gone.push_back(route);
    gone.push_back(coupons);
    // Dropping the test's own strong pointers leaves the navigation stack and the pending requests
    // as the only possible owners.
    route.reset();
    coupons.reset();

    // After release every recorded screen must expire and the spinner must stay hidden.
    server().release();
    ASSERT_TRUE(until([&] {
        for (const auto& screen : gone)
            if (!screen.expired()) return false;
        return true;
    })) << "the late answers hold no screen";
    host().advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(LogistCouponScreenTest, TheTabletShipmentsPaneBuiltLoggedOutAsksNothing) {
    // Only the tablet idiom is tested; without logIn() the tablet pane should make no shipping
    // request and show its empty image.
    if (phone()) GTEST_SKIP() << "the phone's more page opens the list only for a member";
    auto pane = std::make_shared<TamvoExpressViewController_iPad>();
    show(pane, true);
    host().advance(1);
    settle();
    EXPECT_TRUE(shopRequests("GET", "shipping!getShippingList.action").empty());
    EXPECT_FALSE(pane->emptyImage().isHidden());
}

}  // namespace

// The TEST_P cases above run through this instantiation, and idiom() reports which idiom each run
// has.
TAMVO_BOTH_IDIOMS(LogistCouponScreenTest);

}  // namespace orders_logist_screen_test
