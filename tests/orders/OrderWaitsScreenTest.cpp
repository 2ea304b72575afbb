// What the order screens show while the server has not answered yet: their
// spinner over the screen, and nothing that reads as the answer (the
// pull-up footer of an empty list, no badges, a blank page). Against the
// scripted server, each request held until the test lets it go.

#include <gtest/gtest.h>

#include "OrdersScreenSupport.h"

#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "kit/ClassRegistry.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "orders/LogistListScreens.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoMyPhoneCell.h"

namespace order_waits_screen_test {

namespace {

using testing_support::FakeReply;

class OrderWaitsScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        orders_test::registerComposerStandIns();
        logIn();
        // The standing counts reply is 3 unpaid and 1 pre-order. Tests that need the counts to
        // wait hold this path again with their own reply.
        replyShop("GET", "order!getOrderNumber.action",
                  R"({"ResultStatus":200,"unPaidCount":3,"preCount":1})");
    }
    void TearDown() override {
        // Held requests are released before teardown so that none is still pending when the host
        // and server go away.
        server().release();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The host clock moves 0.05 s before each check, so replies and timers that run on that clock
    // can land while the test waits.
    bool until(const std::function<bool()>& condition) {
        return runUntil([&] {
            host().advance(0.05);
            return condition();
        });
    }
    // One page of five unpaid orders: a next page may follow.
    static std::string fourOrders() {
        auto orders = nlohmann::json::array();
        for (int id = 1; id <= 4; ++id) orders.push_back(orders_test::orderJson(id));
        // Four orders in the page with a totalcount of 5 leave one order on the server, which is
        // why the list should offer a next page.
        return nlohmann::json{{"ResultStatus", 200}, {"order", orders}, {"totalcount", 5}}.dump();
    }
};

TEST_P(OrderWaitsScreenTest, AnOrderListWaitingForItsFirstPageShowsItsSpinnerAndNoFooter) {
    // With the first page held, the list has no rows. The footer, the empty picture and the
    // no-network view must stay hidden while only the spinner shows.
    server().hold("GET", shopPath("order!listForOrder.action"), FakeReply::json(fourOrders()));
    std::shared_ptr<TamvoOrderListViewController> list;
    if (idiom() == kit::Idiom::Phone) {
        auto phone = std::make_shared<TamvoHistoryOrderViewController_iPhone>();
        // View type 0 is the unpaid kind, the same list the tablet controller opens first.
        phone->setOrderViewType(0);
        list = phone;
    } else {
        list = std::make_shared<TamvoorderViewController_iPad>();
    }
    show(list, true);
    navigation()->setNavigationBarHidden(true);
    // Waiting for the request first means the spinner is checked during a real pending request,
    // not before the list has asked.
    ASSERT_TRUE(server().waitForRequests(1));
    host().advance(0.5);
    EXPECT_TRUE(tap_outcome::waitsOver(*list->view()));
    EXPECT_TRUE(list->loadMoreFooter().isHidden()) << "the pull-up footer stands over an empty list";
    EXPECT_TRUE(list->emptyImage().isHidden());
    EXPECT_TRUE(list->noNetworkView().isHidden());

    server().release();
    // Four rows against a totalcount of 5 means one order remains, so the footer must show now
    // that rows exist.
    ASSERT_TRUE(until([&] { return list->orderTable().numberOfRowsInSection(0) == 4; }));
    EXPECT_FALSE(list->loadMoreFooter().isHidden()) << "a fifth order follows";
    EXPECT_FALSE(list->isSpinning());
}

TEST_P(OrderWaitsScreenTest, ThePhoneOrderMenuWaitsAndKeepsTheBadgesItKnew) {
    if (idiom() == kit::Idiom::Tablet) GTEST_SKIP() << "the phone's menu";
    server().hold("GET", shopPath("order!getOrderNumber.action"),
                  FakeReply::json(R"({"ResultStatus":200,"unPaidCount":3,"preCount":1})"));
    auto menu = std::make_shared<TamvoOrderViewController_iPhone>();
    show(menu, true);
    navigation()->setNavigationBarHidden(true);
    ASSERT_TRUE(server().waitForRequests(1));
    host().advance(0.5);
    EXPECT_TRUE(tap_outcome::waitsOver(*menu->view()));
    server().release();
    // The value 3 is the unPaidCount of the released reply. It becomes the badge that must survive
    // the next wait.
    ASSERT_TRUE(until([&] { return menu->readNum1() == 3; }));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    // Asked again: the spinner shows and the counts known stay until the answer.
    server().hold("GET", shopPath("order!getOrderNumber.action"),
                  FakeReply::json(R"({"ResultStatus":200,"unPaidCount":2,"preCount":1})"));
    // Posting orderNumChange makes the menu ask again; this is the server's second request.
    base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
    ASSERT_TRUE(server().waitForRequests(2));
    host().advance(0.5);
    EXPECT_TRUE(tap_outcome::waitsOver(*menu->view()));
    auto badge = std::dynamic_pointer_cast<TamvoMyPhoneCell>(
        menu->moreTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(badge);
    // The held reply says 2, so a "3" here shows the menu keeps the count it knew until the answer
    // comes.
    EXPECT_EQ(badge->badgeText(), "3");
    server().release();
    ASSERT_TRUE(until([&] { return menu->readNum1() == 2; }));
}

// A menu or list opened anew (the hub read the counts, an earlier visit did)
// shows the unpaid and pre-order counts read last while it asks them again,
// never those read for another member.
TEST_P(OrderWaitsScreenTest, AnOrderScreenOpenedAnewShowsTheCountsReadLastWhileItAsks) {
    bool read = false;
    // This reads the counts from the standing reply (3 and 1) before any order screen exists, so
    // they become the counts read last.
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [&](const net::Request*, const nlohmann::json&) { read = true; }, {});
    ASSERT_TRUE(until([&] { return read; }));
    // Both the counts and the first page are held, so each screen opened below stays waiting.
    server().hold("GET", shopPath("order!getOrderNumber.action"),
                  FakeReply::json(R"({"ResultStatus":200,"unPaidCount":2,"preCount":0})"));
    server().hold("GET", shopPath("order!listForOrder.action"), FakeReply::json(fourOrders()));
    // The badges of the unpaid and pre-order rows or tabs of a screen opened now.
    const auto badgesOfANewScreen = [&] {
        std::shared_ptr<kit::ViewController> screen;
        std::function<std::string(int)> badge;
        if (idiom() == kit::Idiom::Phone) {
            auto menu = std::make_shared<TamvoOrderViewController_iPhone>();
            screen = menu;
            badge = [menu](int row) {
                auto cell = std::dynamic_pointer_cast<TamvoMyPhoneCell>(
                    menu->moreTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
                // A missing cell reads "(no row)", so an empty badge is told apart from an absent
                // row.
                return cell ? cell->badgeText() : "(no row)";
            };
        } else {
            auto list = std::make_shared<TamvoorderViewController_iPad>();
            screen = list;
            badge = [list](int kind) { return list->badgeText(kind); };
        }
        show(screen, true);
        navigation()->setNavigationBarHidden(true);
        host().advance(0.5);
        EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
        const auto badges = badge(0) + "," + badge(1);
        return badges;
    };
    // "3,1" comes from the standing reply read above, not from the held 2 and 0.
    EXPECT_EQ(badgesOfANewScreen(), "3,1") << "the counts read last are gone while the screen asks";
    // After another member logs in, "," means both badges are present but empty. The first
    // member's counts must not show.
    logIn("1002", 502);
    EXPECT_EQ(badgesOfANewScreen(), ",") << "another member's counts";
}

TEST_P(OrderWaitsScreenTest, TheShipmentsWaitOverTheirScreen) {
    // An empty shipping list is held. Until it is released, the empty picture must stay hidden,
    // because it would read as the server's answer.
    server().hold("GET", shopPath("shipping!getShippingList.action"),
                  FakeReply::json(R"({"ResultStatus":200,"shippingList":[]})"));
    std::shared_ptr<LogistListScreen> shipments;
    if (idiom() == kit::Idiom::Phone) {
        shipments = std::make_shared<TamvoLogistListViewController>();
    } else {
        shipments = std::make_shared<TamvoExpressViewController_iPad>();
    }
    show(shipments, true);
    navigation()->setNavigationBarHidden(true);
    ASSERT_TRUE(server().waitForRequests(1));
    host().advance(0.5);
    EXPECT_TRUE(tap_outcome::waitsOver(*shipments->view())) << "a blank page";
    EXPECT_TRUE(shipments->emptyImage().isHidden());
    server().release();
    ASSERT_TRUE(until([&] { return !shipments->isLoading(); }));
    EXPECT_FALSE(shipments->emptyImage().isHidden()) << "no shipment, once the server said so";
}

// Each test runs for both idioms; idiom() picks the phone or tablet screens, and some tests skip
// one of them.
TAMVO_BOTH_IDIOMS(OrderWaitsScreenTest);

}  // namespace

}  // namespace order_waits_screen_test
