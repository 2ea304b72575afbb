// Roads through the order screens against the seeded sample server, as the
// demo member takes them: paying unpaid orders from the balance and through
// the payment client, deleting one, paging nine orders, the shipments and
// the route of one, and the coupons. Every screen is reached by taps from
// the 更多 tab; on the tablet it shows in the page's pane.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreTabSteps.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "goods/TamvoGoodsVC_Twins.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "orders/CouponListScreens.h"
#include "orders/LogistListCell.h"
#include "orders/LogistListScreens.h"
#include "orders/OrderCardFigures.h"
#include "orders/TamvoCustomOrderView.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoLogistViewController.h"
#include "orders/TamvoLogistViews.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "server/core/Database.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "support/TextTaps.h"
#include "ui/TamvoCouponCell.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoScreens.h"
#include "ui/TopBarView.h"

namespace orders_road_test {

namespace {

// 我的消费券 in 我的话机.
constexpr int kCouponsRow = 4;

class OrdersRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    void SetUp() override {
        MoreTabRoadTest::SetUp();
        addSetting(base::setting::kRsaPublicKey, testing_support::testKey("payment-service-public.pem"));
    }
    // The order list of `kind` as a member reaches it from the 更多 tab: the
    // phone through the order menu's row, the tablet by the list's tab.
    std::shared_ptr<TamvoOrderListViewController> openList(int kind) {
        backToTheHub();
        auto list = openOrders(kind);
        if (list) EXPECT_TRUE(host::HeadlessHost::isVisible(*list->view()));
        return list;
    }
    static int rows(const TamvoOrderListViewController& list) {
        return list.orderTable().numberOfRowsInSection(0);
    }
    // A button of the order's card, its card scrolled to the top first.
    TamvoCustomOrderButton* cardButton(const std::string& orderId, const std::string& title,
                                       TamvoOrderListViewController* list = nullptr) {
        if (list) {
            const auto& orders = list->model().orders();
            for (std::size_t i = 0; i < orders.size(); ++i) {
                if (orders[i]->orderId() == orderId)
                    list->orderTable().scrollToRowAtIndexPath(kit::IndexPath::forRow(int(i), 0),
                                                              kit::TableViewScrollPosition::Top, false);
            }
            host().advance(0.1);
        }
        return host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
            return b.orderId() == orderId && b.currentTitle() == title && host::HeadlessHost::isVisible(b);
        });
    }
    void snap(const std::string& screen) {
        EXPECT_TRUE(testing_support::renderScreenshot(
            host(), tempDir() / ("orders-" + screen + "-" + testing_support::idiomName(idiom()) + ".png")));
    }
    // An unpaid order of one goods saved as settlement saves it, with the
    // payment method of `kind` ("deposit", "mobile"); its id.
    std::string saveOrder(const std::string& kind = "deposit") {
        auto goods = pickCartGoods(1);
        return goods.empty() ? std::string() : saveOrderOf(goods.front(), kind);
    }
    // The parts of its card drawn after `view` that cover some of it: the
    // views added after the one holding it, up to the card's cell.
    static std::vector<const kit::View*> drawnOver(const kit::View& view) {
        const auto area = view.convertRect(view.bounds(), nullptr);
        std::vector<const kit::View*> over;
        std::function<void(const kit::View&)> collect = [&](const kit::View& part) {
            if (!host::HeadlessHost::isVisible(part)) return;
            if (part.convertRect(part.bounds(), nullptr).intersects(area)) over.push_back(&part);
            for (const auto& inner : part.subviews()) collect(*inner);
        };
        for (const kit::View* part = &view;
             part->superview() && !dynamic_cast<const kit::TableViewCell*>(part); part = part->superview()) {
            const auto& siblings = part->superview()->subviews();
            auto later = std::find_if(siblings.begin(), siblings.end(),
                                      [&](const auto& sibling) { return sibling.get() == part; });
            if (later == siblings.end()) continue;
            for (++later; later != siblings.end(); ++later) collect(**later);
        }
        return over;
    }
    std::string orderState(const std::string& orderId) {
        auto row = sampleServer().database().queryOne("SELECT state FROM orders WHERE id = ?",
                                                      {std::stoll(orderId)});
        return row ? row->text("state") : std::string();
    }
};

// Road 1: from the balance. The dear order is refused, the other paid; the
// list and the counts reload and the history lists the paid order.
TEST_P(OrdersRoadTest, UnpaidOrdersPaidFromTheBalance) {
    logIn(kDemoUser, kDemoPassword);
    const auto counts = orderCounts();
    EXPECT_EQ(base::json::intValue(counts, "unPaidCount"), 2);
    EXPECT_EQ(base::json::intValue(counts, "preCount"), 1);
    if (phone()) {
        auto menu = std::dynamic_pointer_cast<TamvoOrderViewController_iPhone>(
            openHubRow(TamvoMyPhoneViewController::kOrdersRow));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->readNum1(), 2);
        EXPECT_EQ(menu->readNum2(), 1);
        snap("menu");
    }
    auto list = openList(0);
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(*list), 2);
    const double balance = balanceOf(kDemoUser);
    std::string dear, cheap;
    for (const auto& order : list->model().orders()) {
        const auto total = OrderCardFigures::of(*order, 0).total;
        double amount = 0;
        for (const auto& line : *order->orderArray())
            amount += base::json::doubleValue(line, "producttotalprice");
        (amount + order->postPrice() > balance ? dear : cheap) = order->orderId();
        EXPECT_FALSE(total.empty());
    }
    ASSERT_FALSE(dear.empty());
    ASSERT_FALSE(cheap.empty());
    if (phone()) {
        // A card unfolded by a tap on its last goods line.
        TamvoCustomOrderView* row = nullptr;
        for (auto* v : host().findAll<TamvoCustomOrderView>([&](TamvoCustomOrderView& v) {
                 return !v.moreImage().isHidden() && host::HeadlessHost::isVisible(v);
             })) {
            if (!row || host::HeadlessHost::screenCenter(*v).y < host::HeadlessHost::screenCenter(*row).y)
                row = v;
        }
        ASSERT_NE(row, nullptr);
        // Beside its goods: a tap on the picture or the name opens the goods.
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(row->price())));
        idle();
        int unfolded = 0;
        for (const auto& order : list->model().orders()) unfolded += order->isHoldOn();
        EXPECT_EQ(unfolded, 1);
    } else {
        auto& tablet = static_cast<TamvoorderViewController_iPad&>(*list);
        EXPECT_EQ(tablet.badgeText(0), "2");
        EXPECT_EQ(tablet.badgeText(1), "1");
        // Each tab holds its whole title, and a badge leaves the titles readable.
        for (int kind = 0; kind < 3; ++kind) {
            auto& tab = tablet.tab(kind);
            const auto frame = tab.convertRect(tab.bounds(), nullptr);
            const double title = tab.titleLabel().sizeThatFits({1000, frame.size.height}).width;
            EXPECT_LE(title, frame.size.width - 8) << tab.currentTitle();
            const gfx::Rect titleRect{frame.midX() - title / 2, frame.origin.y, title, frame.size.height};
            for (int counted = 0; counted < 2; ++counted) {
                auto& badge = tablet.badge(counted);
                EXPECT_FALSE(badge.convertRect(badge.bounds(), nullptr).intersects(titleRect))
                    << "a badge covers " << tab.currentTitle();
            }
        }
    }
    snap("unpaid");
    if (phone()) {
        // Folded again by a touch on the unfolded part.
        auto* open = host().find<TamvoCustomOrderView>(
            [](TamvoCustomOrderView& v) { return host::HeadlessHost::isVisible(v.moreView()); });
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(host().tap(open->closeButton()));
        idle();
        for (const auto& order : list->model().orders()) EXPECT_FALSE(order->isHoldOn());
    }

    auto* pay = cardButton(dear, "付款", list.get());
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(host().tap(*pay));
    idle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "余额不足");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(orderState(dear), "unpaid");

    const auto requests = postCount("orderNumChange");
    pay = cardButton(cheap, "付款", list.get());
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(host().tap(*pay));
    idle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_EQ(orderState(cheap), "paid");
    EXPECT_EQ(rows(*list), 1) << "page 1 again, without the paid order";
    EXPECT_GT(postCount("orderNumChange"), requests);
    EXPECT_EQ(base::json::intValue(orderCounts(), "unPaidCount"), 1);
    ASSERT_TRUE(pressAlertButton(0));
    idle();

    auto history = openList(2);
    ASSERT_TRUE(history);
    bool listed = false;
    for (const auto& order : history->model().orders()) listed |= order->orderId() == cheap;
    EXPECT_TRUE(listed);
    snap("history");
    auto preorders = openList(1);
    ASSERT_TRUE(preorders);
    EXPECT_EQ(rows(*preorders), 1);
    snap("preorders");
}

// The chevron under a phone card's last goods line shows whole on every
// card, folded and unfolded: no part of the card is drawn over it. A tap on
// it unfolds the card.
TEST_P(OrdersRoadTest, ThePhoneCardsChevronShowsWholeAndUnfoldsItsCard) {
    if (!phone()) GTEST_SKIP() << "the tablet card shows the order's facts without folding";
    logIn(kDemoUser, kDemoPassword);
    auto list = openList(2);
    ASSERT_TRUE(list);
    ASSERT_GT(rows(*list), 0);
    const auto lastLines = [&] {
        return host().findAll<TamvoCustomOrderView>([](TamvoCustomOrderView& v) {
            return host::HeadlessHost::isVisible(v.moreImage()) &&
                   testing_support::insideItsClips(v.moreImage());
        });
    };
    ASSERT_FALSE(lastLines().empty());
    for (auto* line : lastLines())
        EXPECT_TRUE(drawnOver(line->moreImage()).empty()) << "the folded chevron of " << line->orderId();

    // Unfolded by a tap on the chevron itself, which lies among the goods'
    // picture and name without opening them; it now points up at the facts' foot.
    auto* first = lastLines().front();
    const auto orderId = first->orderId();
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(first->moreImage())));
    settleRoad();
    EXPECT_EQ(top<TamvoOrderListViewController>(), list) << "the chevron opened the goods";
    auto* open = host().find<TamvoCustomOrderView>([&](TamvoCustomOrderView& v) {
        return v.orderId() == orderId && host::HeadlessHost::isVisible(v.moreView());
    });
    ASSERT_NE(open, nullptr) << "the card did not unfold";
    ASSERT_TRUE(host::HeadlessHost::isVisible(open->moreImage()));
    EXPECT_TRUE(drawnOver(open->moreImage()).empty()) << "the unfolded chevron";
    snap("history-unfolded");
}

// Road 10: a goods line of a finished order opens its goods detail, over
// the list in the list's own stack, and back leads to the list.
TEST_P(OrdersRoadTest, AGoodsLineOpensItsGoods) {
    logIn(kDemoUser, kDemoPassword);
    auto list = openList(2);
    ASSERT_TRUE(list);
    ASSERT_GT(rows(*list), 0);
    const auto& order = *list->model().orders().front();
    ASSERT_TRUE(order.orderArray() && !order.orderArray()->empty());
    const auto line = order.orderArray()->front();
    auto* shown = host().find<kit::Label>([&](kit::Label& l) {
        return l.text() == base::json::stringValue(line, "goodsname") && host::HeadlessHost::isVisible(l) &&
               testing_support::insideItsClips(l);
    });
    ASSERT_NE(shown, nullptr);
    // The label takes no touch of its own: the goods line under it does.
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*shown)));
    settleRoad();
    auto detail = top<kit::ViewController>();
    ASSERT_TRUE(detail);
    ASSERT_NE(detail.get(), list.get()) << "the goods line opened nothing";
    EXPECT_TRUE(everyControlTappable());
    if (phone()) {
        EXPECT_TRUE(std::dynamic_pointer_cast<TamvoGoodsVC_iPhone>(detail));
    } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<TamvoGoodsVC_iPad>(detail));
    }
    EXPECT_TRUE(host::HeadlessHost::isVisible(*detail->view()));
    EXPECT_EQ(detail->navigationController(), list->navigationController());
    // The detail shows the goods of the line, as the server names it.
    const auto goods = sampleServer().database().queryOne(
        "SELECT name FROM goods WHERE id = ?", {std::stoll(base::json::stringValue(line, "goodsid"))});
    ASSERT_TRUE(goods);
    auto* name = host().find<kit::Label>([&](kit::Label& l) {
        if (l.text().find(goods->text("name")) == std::string::npos) return false;
        for (const kit::View* v = &l; v; v = v->superview())
            if (v == detail->view().get()) return host::HeadlessHost::isVisible(l);
        return false;
    });
    EXPECT_NE(name, nullptr) << goods->text("name");
    int held = 0;
    for (const auto& o : list->model().orders()) held += o->isHoldOn();
    EXPECT_EQ(held, 0) << "the goods tap does not unfold the card";
    snap("goods-from-order");
    list->navigationController()->popViewControllerAnimated(false);
    settleRoad();
    EXPECT_EQ(top<TamvoOrderListViewController>(), list);
}

// Road 2: an order saved for the payment client goes to it; its answer
// reloads the list, also after the list was left and came back.
TEST_P(OrdersRoadTest, AnOrderPaidThroughThePaymentClient) {
    logIn(kDemoUser, kDemoPassword);
    const auto orderId = saveOrder("mobile");
    ASSERT_FALSE(orderId.empty());
    auto list = openList(0);
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(*list), 3);
    if (phone()) {
        auto history = createScreen("TamvoHistoryOrderViewController_iPhone", "商品订单");
        list->navigationController()->pushViewController(history, false);
        idle();
        list->navigationController()->popViewControllerAnimated(false);
    } else {
        auto& tablet = static_cast<TamvoorderViewController_iPad&>(*list);
        host().tap(tablet.tab(2));
        idle();
        host().tap(tablet.tab(0));
    }
    idle();
    ASSERT_EQ(rows(*list), 3);
    auto* pay = cardButton(orderId, "付款", list.get());
    ASSERT_NE(pay, nullptr);
    const auto before = postCount("alipaysuccess");
    ASSERT_TRUE(host().tap(*pay));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return postCount("alipaysuccess") > before;
    }));
    idle();
    EXPECT_EQ(orderState(orderId), "paid");
    EXPECT_EQ(rows(*list), 2) << "the paid order left the unpaid list";
}

// Road 3: a deleted order leaves the list and the server cancels it.
TEST_P(OrdersRoadTest, AnUnpaidOrderDeleted) {
    logIn(kDemoUser, kDemoPassword);
    auto list = openList(0);
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(*list), 2);
    const auto orderId = list->model().orders().front()->orderId();
    auto* remove = host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
        return b.orderId() == orderId && b.currentTitle().empty() && host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(host().tap(*remove));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "确认要删除此订单吗？");
    ASSERT_TRUE(pressAlertButton(0));
    idle();
    EXPECT_EQ(rows(*list), 1);
    EXPECT_NE(list->model().orders().front()->orderId(), orderId);
    EXPECT_EQ(orderState(orderId), "cancelled");
}

// Road 8: nine unpaid orders come 4 + 4 + 1; a deletion reloads page 1 and opens paging again.
TEST_P(OrdersRoadTest, NineUnpaidOrdersPageInAndADeletionReopensPaging) {
    logIn(kDemoUser, kDemoPassword);
    for (int i = 0; i < 7; ++i) ASSERT_FALSE(saveOrder().empty());
    auto list = openList(0);
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(*list), 4);
    for (int expected : {8, 9}) {
        list->loadMoreFooterBeginRefreshing(list->loadMoreFooter());
        host().advance(TamvoOrderListViewController::kLoadMoreDelay);
        idle();
        EXPECT_EQ(rows(*list), expected);
    }
    EXPECT_FALSE(list->model().hasNextPage());
    EXPECT_TRUE(list->loadMoreFooter().isHidden());

    const auto orderId = list->model().orders().front()->orderId();
    auto* remove = host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
        return b.orderId() == orderId && b.currentTitle().empty() && host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(host().tap(*remove));
    ASSERT_TRUE(pressAlertButton(0));
    idle();
    EXPECT_EQ(rows(*list), 4);
    EXPECT_TRUE(list->model().hasNextPage());
    EXPECT_FALSE(list->loadMoreFooter().isHidden());
    list->loadMoreFooterBeginRefreshing(list->loadMoreFooter());
    host().advance(TamvoOrderListViewController::kLoadMoreDelay);
    idle();
    EXPECT_EQ(rows(*list), 8);
}

// Road 9: the server stops under an open list and comes back. The page
// that failed says so with 重新加载, which brings the orders back, and the
// pull pages on after it; a server that came back without the member's
// login times it out with one alert.
TEST_P(OrdersRoadTest, AListThatLostTheServerSaysSoAndPagesOnOnceItIsBack) {
    logIn(kDemoUser, kDemoPassword);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(saveOrder().empty());
    auto list = openList(0);
    ASSERT_TRUE(list);
    ASSERT_EQ(rows(*list), 4);
    EXPECT_TRUE(list->noNetworkView().isHidden());
    const int port = sampleServer().port();
    const auto data = tempDir() / "server-data";

    sampleServer().stop();
    list->loadMoreFooterBeginRefreshing(list->loadMoreFooter());
    host().advance(TamvoOrderListViewController::kLoadMoreDelay);
    ASSERT_TRUE(runUntil([&] { return !list->model().isLoading(); }));
    settleRoad();
    EXPECT_EQ(rows(*list), 0);
    EXPECT_TRUE(list->loadMoreFooter().isHidden()) << "no footer where no row is";
    ASSERT_TRUE(host::HeadlessHost::isVisible(list->noNetworkView()));
    EXPECT_TRUE(list->emptyImage().isHidden());
    EXPECT_NE(host().findByText(TamvoOrderListViewController::kNoNetworkText), nullptr);
    EXPECT_FALSE(list->isSpinning());
    EXPECT_TRUE(everyControlTappable());
    snap("unpaid-no-network");

    sampleServer().start(port, data);
    ASSERT_TRUE(testing_support::tapText(host(), TamvoOrderListViewController::kReloadTitle));
    ASSERT_TRUE(settleRoad());
    EXPECT_EQ(rows(*list), 4);
    EXPECT_FALSE(host::HeadlessHost::isVisible(list->noNetworkView()));
    ASSERT_FALSE(list->loadMoreFooter().isHidden());
    list->loadMoreFooterBeginRefreshing(list->loadMoreFooter());
    host().advance(TamvoOrderListViewController::kLoadMoreDelay);
    ASSERT_TRUE(settleRoad());
    EXPECT_EQ(rows(*list), 5) << "the pull pages on";
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;

    // A restart that forgot the login: on the way back to the list the
    // member is told once, by the first screen that asks.
    sampleServer().stop();
    sampleServer().start(port, data);
    sampleServer().context().sessions.closeAll(memberIdOf(kDemoUser));
    backToTheHub();
    // 我的话机, its orders row, the order menu's first row: as far as the
    // way goes before the first screen that asks is told.
    ASSERT_TRUE(host().tap(morePage()->hubButton(TamvoMoreMenu::hubButton)));
    ASSERT_TRUE(settleRoad());
    if (!visibleAlert()) {
        auto hub = top<TamvoMyPhoneViewController>();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kOrdersRow));
        auto menu = top<TamvoOrderViewController_iPhone>();
        if (menu && !visibleAlert()) ASSERT_TRUE(tapRow(menu->moreTableView(), 0));
    }
    ASSERT_TRUE(settleRoad());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoSessionEnd::kMessage);
    EXPECT_EQ(waitingAlertCount(), 0u) << "one failure, one alert";
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(settleRoad());
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
}

// Road 6: both paid orders are shipped by their carriers; the route of one
// lists its steps latest first, without the order being placed.
TEST_P(OrdersRoadTest, ShipmentsAndTheRouteOfOne) {
    logIn(kDemoUser, kDemoPassword);
    auto list = std::dynamic_pointer_cast<LogistListScreen>(openShipments());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 2u);
    std::vector<std::string> carriers;
    for (const auto& row : list->rows()) carriers.push_back(row.carrier);
    std::sort(carriers.begin(), carriers.end());
    EXPECT_EQ(carriers, (std::vector<std::string>{"圆通快递", "顺风快递"}));
    EXPECT_TRUE(list->emptyImage().isHidden());
    snap("shipments");

    const auto orderId = list->rows().front().orderId;
    auto cell = std::dynamic_pointer_cast<LogistListCell>(
        list->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    const auto shownNumber = cell->logistOrder().text();
    ASSERT_TRUE(host().tap(*cell));
    idle();
    auto route = std::dynamic_pointer_cast<TamvoLogistViewController>(
        list->navigationController()->topViewController());
    ASSERT_TRUE(route);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_EQ(route->logistId(), orderId);
    ASSERT_FALSE(route->rows().empty());
    EXPECT_TRUE(route->rows().front().latest);
    for (const auto& row : route->rows()) EXPECT_NE(row.remark, "您提交了订单，请等待付款");
    EXPECT_EQ(route->rows().back().remark, "订单已付款，仓库正在备货");
    ASSERT_TRUE(route->headView());
    EXPECT_EQ(route->headView()->postName()->text(), list->rows().front().carrier);
    // The list and the route name the shipment by one waybill number.
    EXPECT_EQ(shownNumber, "运单号:" + route->headView()->postId()->text());
    EXPECT_TRUE(route->emptyImage().isHidden());
    snap("tracking");
}

// The truck on a finished order's card opens that order's route where the
// shipments list opens one, in the pane's stack on the tablet, with what
// that list's row shows of the same shipment; 返回 leads back to the orders.
TEST_P(OrdersRoadTest, TheTruckOfAFinishedOrderOpensItsRoute) {
    logIn(kDemoUser, kDemoPassword);
    auto list = openList(2);
    ASSERT_TRUE(list);
    ASSERT_GT(rows(*list), 0);
    const auto orderId = list->model().orders().front()->orderId();
    const auto orderSn = list->model().orders().front()->orderSn();
    auto* truck = host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
        return b.orderId() == orderId && b.currentTitle().empty() && host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(host().tap(*truck));
    settleRoad();
    auto route = top<TamvoLogistViewController>();
    ASSERT_TRUE(route) << "the truck opened nothing";
    EXPECT_EQ(route->navigationController(), list->navigationController());
    EXPECT_EQ(std::dynamic_pointer_cast<TamvoLogistViewController_iPad>(route) != nullptr, !phone());
    EXPECT_TRUE(host::HeadlessHost::isVisible(*route->view()));
    EXPECT_TRUE(everyControlTappable());
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
    ASSERT_TRUE(route->headView());
    const auto waybill = route->headView()->postId()->text();
    EXPECT_NE(waybill.find(orderSn), std::string::npos) << waybill;
    const auto carrier = route->headView()->postName()->text();
    std::vector<std::string> steps;
    for (const auto& row : route->rows()) steps.push_back(row.remark);
    ASSERT_FALSE(steps.empty());
    const auto routeFrame = route->view()->convertRect(route->view()->bounds(), nullptr);
    snap("tracking-from-order");

    auto* bar = host().find<TopBarView>([&](TopBarView& b) {
        return host::HeadlessHost::isVisible(b) && b.superview() == route->view().get();
    });
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(host().tap(bar->leftButton()));
    settleRoad();
    EXPECT_EQ(top<TamvoOrderListViewController>(), list);

    // The same shipment's row of 物流查询 opens the same route.
    backToTheHub();
    auto shipments = std::dynamic_pointer_cast<LogistListScreen>(openShipments());
    ASSERT_TRUE(shipments);
    int row = 0;
    while (std::size_t(row) < shipments->rows().size() &&
           shipments->rows()[std::size_t(row)].order != "运单号:" + waybill)
        ++row;
    ASSERT_LT(std::size_t(row), shipments->rows().size()) << waybill;
    ASSERT_TRUE(tapRow(shipments->mainTable(), row));
    auto fromList = std::dynamic_pointer_cast<TamvoLogistViewController>(
        shipments->navigationController()->topViewController());
    ASSERT_TRUE(fromList);
    ASSERT_TRUE(fromList->headView());
    EXPECT_EQ(fromList->headView()->postName()->text(), carrier);
    std::vector<std::string> listed;
    for (const auto& step : fromList->rows()) listed.push_back(step.remark);
    EXPECT_EQ(listed, steps);
    if (!phone()) {
        // Both open in the 更多 page's pane, the one place under its hub buttons.
        EXPECT_EQ(fromList->view()->convertRect(fromList->view()->bounds(), nullptr), routeFrame);
    }
}

// Road 7: the member's five coupons with their states; the tablet shows them three rows.
TEST_P(OrdersRoadTest, TheMembersCoupons) {
    logIn(kDemoUser, kDemoPassword);
    auto list = std::dynamic_pointer_cast<CouponListScreen>(openHubRow(kCouponsRow));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->coupons().size(), 5u);
    std::vector<int> states;
    for (const auto& coupon : list->coupons()) states.push_back(coupon->couponStatue());
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 4, 5}));
    EXPECT_EQ(list->couponTable().numberOfRowsInSection(0), phone() ? 5 : 3);
    std::vector<std::string> shown;
    for (auto* label :
         host().findAll<kit::Label>([](kit::Label& l) { return host::HeadlessHost::isVisible(l); }))
        shown.push_back(label->text());
    for (const char* state : {"未使用", "未激活"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), state), shown.end()) << state;
    if (!phone()) {
        auto last = std::dynamic_pointer_cast<CouponCell_ipad>(
            list->couponTable().cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0)));
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->secondView().view->isHidden());
    }
    snap("coupons");
}

}  // namespace

TAMVO_BOTH_IDIOMS(OrdersRoadTest);

}  // namespace orders_road_test
