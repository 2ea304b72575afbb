// Roads through the cart and the settlement against the seeded sample
// server: goods in the cart, 结算, the settlement with the default address,
// paid from the balance (a coupon on the accessory) or through the payment
// client; settling while logged out and logging in on the screen the root
// shows; a balance too short for the order.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "checkout/TamvoPayView.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/TableViewCell.h"
#include "member/TamvoAddressDetailViewController.h"
#include "member/TamvoAddressViewController.h"
#include "server/core/Database.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoLoginManager.h"
#include "support/FormSight.h"
#include "support/ServerRequestLog.h"
#include "ui/TamvoAddressCell.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"
#include "ui/TamvoiPadNavView.h"

namespace checkout_road_test {

namespace {

class CheckoutRoadTest : public checkout_test::CheckoutRoad {};

// Paid from the balance with a coupon on the accessory line: the balance falls by
// max(0, goods − coupon) + postage, the order is paid and its lines leave the cart.
TEST_P(CheckoutRoadTest, TheCartSettledAndPaidFromTheBalance) {
    logIn(kDemoUser, kDemoPassword);
    for (const auto& line : pickCartGoods(2)) addToCart(line);
    addToCart(accessoryLine());
    const double before = balanceOf(kDemoUser);
    const auto unpaidBefore = ordersOfType(0).size();

    auto cart = cartTab();
    ASSERT_TRUE(cart);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_EQ(cart->model().lines().size(), 3u);
    ASSERT_TRUE(host().tap(cart->settleButton()));
    ASSERT_TRUE(host().tap(cart->settleButton()));  // a double tap
    idle();
    auto screen = settlement();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_EQ(screen->model().lines().size(), 3u);
    ASSERT_TRUE(screen->model().address());
    EXPECT_FALSE(screen->presentedViewController());

    auto* couponButton = host().find<TamvoCustomOrderButton>(
        [](TamvoCustomOrderButton& b) { return host::HeadlessHost::isVisible(b); });
    ASSERT_NE(couponButton, nullptr);
    ASSERT_TRUE(host().tap(*couponButton));
    idle();
    if (screen->couponPicker() && screen->couponPicker()->superview()) {
        auto cells = host().findAll<kit::TableViewCell>([&](kit::TableViewCell& c) {
            return c.isDescendantOf(screen->couponPicker().get()) && host::HeadlessHost::isVisible(c);
        });
        ASSERT_FALSE(cells.empty());
        ASSERT_TRUE(host().tap(*cells.front()));
        idle();
    }
    const double billed = screen->model().total();
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(balanceOf(kDemoUser), before - billed, 0.005);
    EXPECT_EQ(ordersOfType(0).size(), unpaidBefore);
    ASSERT_TRUE(pressAlertButton(0));
    idle();
    EXPECT_FALSE(root()->presentedViewController());
    EXPECT_TRUE(cartList().lines.empty());
}

// A settlement opened while the server is stopped (the payment ways known
// from an earlier visit): its box says the addresses are loading, and
// confirming says so too, not that she should choose one she cannot yet;
// nothing is sent. Once the server answers the box shows her address and
// confirming offers the ways to pay.
TEST_P(CheckoutRoadTest, ConfirmingWhileTheAddressesLoadSaysTheyAreLoading) {
    logIn(kDemoUser, kDemoPassword);
    addToCart(accessoryLine());
    bool paymentsKept = false;
    TamvoShopCartManager::shopCartManager()->getPayList(
        [&](const net::Request*, const nlohmann::json&) { paymentsKept = true; }, {});
    ASSERT_TRUE(runUntil([&] { return paymentsKept; }));
    auto cart = cartTab();
    ASSERT_TRUE(cart);

    suspendServer();
    ASSERT_TRUE(host().tap(cart->settleButton()));
    host().advance(1);
    auto screen = settlement();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return sampleServer().heldRequests() >= 1;
    }));
    EXPECT_TRUE(host().findByText(TamvoOrderPayViewController::kAddressesLoadingText));
    // The settlement's own loads may still be on their way to the stopped
    // server, so what confirming sent is read by name once all are answered.
    testing_support::ServerRequestLog log(sampleServer());
    ASSERT_TRUE(confirm());
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoOrderPayViewController::kAddressesLoadingMessage);
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);

    resumeServer(server::ResumeOrder::asTheyCame);
    ASSERT_TRUE(idle());
    EXPECT_EQ(log.count("order!save.action") + log.count("order!pay.action"), 0u)
        << "confirming sent an order";
    ASSERT_TRUE(screen->model().address());
    ASSERT_TRUE(confirm());
    host().advance(0.5);
    EXPECT_FALSE(kit::ActionSheet::visibleSheets().empty()) << "no ways to pay offered";
}

// Paid through the payment client with a coupon on an accessory: the order is
// handed over, the stand-in takes the program to the background, tells the
// server the trade is paid and answers by URL; the settlement closes on the
// return. The amount billed is max(0, goods − coupon) + postage, with a coupon
// smaller and one larger than the goods.
TEST_P(CheckoutRoadTest, TheCartPaidThroughThePaymentClient) {
    logIn(kDemoUser, kDemoPassword);
    auto accessories = pickCartGoods(8, "手机配件");
    ASSERT_FALSE(accessories.empty());
    std::sort(accessories.begin(), accessories.end(),
              [](const auto& a, const auto& b) { return a.goodsPrice() < b.goodsPrice(); });
    struct Case {
        const char* name;
        TamvoShopCartItem line;
        const char* couponNumber;
        double couponMoney;
    };
    const Case cases[] = {
        {"coupon smaller than the goods", accessories.back(), "C20001", 20},
        {"coupon larger than the goods", accessories.front(), "C20002", 50},
    };
    ASSERT_GT(cases[0].line.goodsPrice(), cases[0].couponMoney);
    ASSERT_LT(cases[1].line.goodsPrice(), cases[1].couponMoney);
    int paid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addToCart(c.line);
        const double before = balanceOf(kDemoUser);

        // The cart tab already shows after the first road: it reloads as on reappearing.
        if (auto cart = cartTab()) {
            cart->loadShoppingCartData();
            idle();
        }
        auto screen = settleCart();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(everyControlTappable());
        ASSERT_TRUE(screen->model().address());
        EXPECT_TRUE(screen->model().address()->isdefual());
        auto* couponButton = host().find<TamvoCustomOrderButton>(
            [](TamvoCustomOrderButton& b) { return host::HeadlessHost::isVisible(b); });
        ASSERT_NE(couponButton, nullptr);
        ASSERT_TRUE(host().tap(*couponButton));
        idle();
        auto* coupon = host().findByText(std::string("消费卷编号：") + c.couponNumber);
        ASSERT_NE(coupon, nullptr);
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*coupon)));
        idle();
        ASSERT_TRUE(screen->model().coupon());
        const double postage = screen->model().address()->postPrice();
        const double expected = std::max(0.0, c.line.goodsPrice() - c.couponMoney) + postage;
        const double billed = screen->model().total();
        EXPECT_NEAR(billed, expected, 0.005);
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(tapSheetButton("手机客户端支付"));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return postCount("alipaysuccess") > paid;
        }));
        idle();
        ++paid;
        const std::string orderId = screen->model().orderId();
        ASSERT_FALSE(orderId.empty());
        EXPECT_EQ(postCount("alipaysuccess"), paid);
        // Once after the pay answer, once more on the verified result.
        EXPECT_EQ(postCount("addOrderNum"), 2 * paid);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "订购成功");
        while (visibleAlert()) pressAlertButton(0);
        EXPECT_FALSE(root()->presentedViewController()) << "the settlement closes on becoming active";

        // The payment service was told the amount billed, and the order is paid by it, not from the balance.
        const auto trade = sampleServer().database().queryOne(
            "SELECT amount, method, state FROM trades WHERE order_id = ?", {std::stoll(orderId)});
        ASSERT_TRUE(trade);
        EXPECT_EQ(trade->text("method"), "mobile");
        EXPECT_EQ(trade->text("state"), "paid");
        EXPECT_NEAR(trade->real("amount"), expected, 0.005);
        EXPECT_TRUE(isPaid(orderId));
        EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), before);
        EXPECT_TRUE(cartList().lines.empty());
        idle();
    }
}

// Logged out, 结算 asks for a login; logging in on the screen the root shows
// merges the device cart into the member's, and the cart shows both lines.
TEST_P(CheckoutRoadTest, SettlingLoggedOutAsksForALoginAfterWhichTheMergedLinesShow) {
    const auto goods = pickCartGoods(2);
    ASSERT_EQ(goods.size(), 2u);
    logIn(kDemoUser, kDemoPassword);
    addToCart(goods[0]);
    logOut();
    addToCart(goods[1]);

    auto cart = cartTab();
    ASSERT_TRUE(cart);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_EQ(cart->model().lines().size(), 1u);
    ASSERT_TRUE(host().tap(cart->settleButton()));
    host().advance(1);
    EXPECT_EQ(postCount("pushToLogin"), 1);
    EXPECT_EQ(postCount("saveOrderView"), 0);
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
    ASSERT_TRUE(navigation);
    auto login = std::dynamic_pointer_cast<TamvoLoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    EXPECT_TRUE(everyControlTappable());

    const int loginsBefore = postCount("userLogin");
    for (auto [field, text] :
         {std::pair{&login->accountField(), kDemoUser}, {&login->passwordField(), kDemoPassword}}) {
        field->setText("");
        ASSERT_TRUE(host().tap(*field));
        ASSERT_TRUE(host().typeText(text));
    }
    if (auto* phone = dynamic_cast<TamvoLoginViewController_iPhone*>(login.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(*login).loginButton()));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.25);
        return postCount("userLogin") == loginsBefore + 1 &&
               !TamvoLoginManager::shareManager()->isCartMergeUnderWay();
    }));
    idle();
    host().advance(1);
    EXPECT_FALSE(root()->presentedViewController());
    auto shown = shownCart(root());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_EQ(shown->model().lines().size(), 2u);
    for (const auto& line : goods) EXPECT_TRUE(shown->model().line(line.goodsId())) << line.goodsId();
}

// The second member's balance is short of the order: "余额不足", the
// settlement closes and the saved order stays unpaid.
TEST_P(CheckoutRoadTest, ABalanceShortOfTheOrderLeavesItUnpaid) {
    logIn(kSecondUser, kSecondPassword);
    for (const auto& line : pickCartGoods(1)) addToCart(line);
    const double before = balanceOf(kSecondUser);
    const auto unpaidBefore = ordersOfType(0).size();

    auto screen = settleCart();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_GT(screen->model().total(), before) << "goods dearer than the balance";
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "余额不足");
    host().advance(1);
    EXPECT_FALSE(root()->presentedViewController());
    EXPECT_DOUBLE_EQ(balanceOf(kSecondUser), before);
    const auto unpaid = ordersOfType(0);
    ASSERT_EQ(unpaid.size(), unpaidBefore + 1);
    EXPECT_FALSE(isPaid(screen->model().orderId()));
}

// The tablet settlement's 地址管理 shows the member centre's list over the
// whole screen: the list, and an address's detail opened from it, lay their
// bar and rows out over the page's width, not in the 更多 pane's column.
TEST_P(CheckoutRoadTest, TheTabletSettlementsAddressManagementFillsItsPage) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone's address change has its own screen";
    logIn(kDemoUser, kDemoPassword);
    addToCart(accessoryLine());
    auto screen = settleCart();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(checkout_test::tapButton(host(), "地址管理"));
    host().advance(1);
    ASSERT_TRUE(idle());
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto list = std::dynamic_pointer_cast<TamvoAddressViewController>(stack->topViewController());
    ASSERT_TRUE(list);
    ASSERT_GT(list->model().rows().size(), 0u);
    auto row = list->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    struct Page {
        const char* name;
        kit::ViewController* screen;
        kit::View* table;
        const char* right;
    };
    std::vector<Page> pages = {{"the list", list.get(), &list->tableView(), "添加"}};
    const auto page = testing_support::onScreen(*list->view());
    EXPECT_GE(page.size.width, kit::Screen::main().bounds().size.width) << "shown over the whole screen";
    auto* hook = host().find<kit::ImageView>([&](kit::ImageView& v) {
        return v.tag() == TamvoAddressCell::kHookTag && v.isDescendantOf(list->view().get());
    });
    ASSERT_TRUE(hook) << "the default address is marked";
    const auto tick = testing_support::onScreen(*hook);
    const auto rows = testing_support::onScreen(list->tableView());
    EXPECT_GT(tick.maxX(), rows.maxX() - 60) << "the default's tick at the end of its row";
    EXPECT_LT(tick.maxX(), rows.maxX()) << "and inside it";
    for (int step = 0; step < 2; ++step) {
        const auto& p = pages.back();
        SCOPED_TRACE(p.name);
        const auto shown = testing_support::onScreen(*p.screen->view());
        const auto table = testing_support::onScreen(*p.table);
        EXPECT_NEAR(table.minX() - shown.minX(), shown.maxX() - table.maxX(), 1) << "the rows are centred";
        EXPECT_GT(table.size.width, shown.size.width - 60) << "the rows span the page";
        auto* bar = host().find<TamvoiPadNavView>(
            [&](TamvoiPadNavView& b) { return b.isDescendantOf(p.screen->view().get()); });
        ASSERT_TRUE(bar);
        const auto barShown = testing_support::onScreen(*bar);
        EXPECT_NEAR(barShown.minX(), table.minX(), 1);
        EXPECT_NEAR(barShown.maxX(), table.maxX(), 5) << "the bar spans the rows";
        EXPECT_GT(testing_support::onScreen(bar->rightButton()).maxX(), barShown.maxX() - 80)
            << p.right << " at the bar's end";
        EXPECT_TRUE(everyControlTappable());
        if (step == 1) break;
        ASSERT_TRUE(host().tap(*row));
        host().advance(1);
        ASSERT_TRUE(idle());
        auto detail = std::dynamic_pointer_cast<TamvoAddressDetailViewController>(stack->topViewController());
        ASSERT_TRUE(detail);
        pages.push_back({"the detail", detail.get(), &detail->addressTable(), "修改"});
    }
}

// The tablet tour shows the buyer form where a person finds it: in the
// products tab's goods-list pane, under the root's bars (the recharge's stop
// is the products tab's own, held by the tour's road).
TEST_P(CheckoutRoadTest, TheTabletTourStopOfTheBuyerFormOpensInTheGoodsListPane) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone pushes them on its tab";
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(idle());
    auto* tab = host().findByText("产品");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(host().tap(*tab));
    ASSERT_TRUE(idle());
    auto products = testing_support::findController<TamvoProductVC_iPad>(root());
    ASSERT_TRUE(products);
    const auto stops = TamvoTourStops::of(kit::Idiom::Tablet);
    for (const char* name : {"TamvoFillUserInfoVC_iPad"}) {
        SCOPED_TRACE(name);
        const auto stop = std::find_if(stops.begin(), stops.end(),
                                       [&](const TamvoTourStop& s) { return s.className == name; });
        ASSERT_NE(stop, stops.end());
        ASSERT_EQ(stop->show, TamvoTourStop::Show::inPane);
        ASSERT_EQ(stop->tab, TamvoTourStop::productsTab);
        ASSERT_TRUE(stop->pane);
        auto* pane = stop->pane(*products);
        ASSERT_NE(pane, nullptr);
        ASSERT_EQ(pane, products->productList()->navigationController());
        auto screen = createScreen(name, name);
        pane->pushViewController(screen, false);
        ASSERT_TRUE(idle());
        const auto shown = screen->view()->convertRect(screen->view()->bounds(), nullptr);
        const auto paneArea = pane->view()->convertRect(pane->view()->bounds(), nullptr);
        EXPECT_TRUE(paneArea.contains(shown));
        EXPECT_FALSE(root()->presentedViewController());
        EXPECT_TRUE(everyControlTappable());
        pane->popViewControllerAnimated(false);
        host().advance(1);
    }
}

}  // namespace

TAMVO_BOTH_IDIOMS(CheckoutRoadTest);

}  // namespace checkout_road_test
