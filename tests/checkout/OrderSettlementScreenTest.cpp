// The settlement of both idioms against the scripted server: lines, address
// and totals, the coupon picker, the confirm checks, saving and paying once,
// and the pay answers.

#include <gtest/gtest.h>

#include "CheckoutScreenSupport.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/NotificationCenter.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/TamvoCartCustomView.h"
#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoOrderPayViewController_iPad.h"
#include "checkout/TamvoOrderPayViewController_iPhone.h"
#include "checkout/TamvoPayView.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "member/MemberScreens.h"
#include "member/TamvoAddressViewController.h"
#include "net/HttpClient.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "sys/Application.h"
#include "ui/TamvoCouponCell.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace order_settlement_screen_test {

namespace {

constexpr const char* kSettleAddressAction = "receiver!list.action";
constexpr const char* kSettlePaymentAction = "payment_config!list.action";
constexpr const char* kSettleCouponAction = "coupon!getCouponList.action";
constexpr const char* kSettleSaveAction = "order!save.action";
constexpr const char* kSettlePayAction = "order!pay.action";

constexpr const char* kSettleAddresses =
    R"({"ResultStatus":200,"list":[
        {"id":"7","name":"张三","phone":"13800138000","address":"建国路1号","addressinfo":"北京市朝阳区","isdefual":false,"deliveryfee":"8"},
        {"id":"9","name":"李四","phone":"13900139000","address":"人民路2号","addressinfo":"上海市黄浦区","isdefual":true,"deliveryfee":"10"}]})";
constexpr const char* kSettleMethods =
    R"({"ResultStatus":200,"list":[{"id":1,"name":"余额支付"},{"id":2,"name":"手机客户端支付"}]})";

std::shared_ptr<TamvoShopCartItem> settlementLine(const std::string& id, const std::string& cartId,
                                                  const std::string& name, double total,
                                                  const std::string& sign, int pieces = 1) {
    auto line = std::make_shared<TamvoShopCartItem>();
    line->setGoodsId(id);
    line->setCartid(cartId);
    line->setGoodsName(name);
    line->setGoodsPrice(total / pieces);
    line->setGoodsNum(pieces);
    line->setTotalPrice(total);
    line->setSign(sign);
    return line;
}

class OrderSettlementScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCheckoutScreens();
        // The tablet changes the address in the address management.
        registerMemberScreens();
        logIn();
        replyShop("GET", kSettleAddressAction, kSettleAddresses);
        replyShop("GET", kSettlePaymentAction, kSettleMethods);
    }
    void TearDown() override {
        kit::ActionSheet::resetAll();
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    std::string twin() const {
        return idiom() == kit::Idiom::Tablet ? "TamvoOrderPayViewController_iPad"
                                             : "TamvoOrderPayViewController_iPhone";
    }
    // Presents the settlement as the roots do, for two lines: two phones of
    // 5.00 (10.00) and an accessory of 5.50.
    std::shared_ptr<TamvoOrderPayViewController> presentSettlement(
        int type = TamvoOrderSettlement::kCartOrder) {
        auto root = std::make_shared<kit::ViewController>();
        show(root, false);
        auto screen =
            std::dynamic_pointer_cast<TamvoOrderPayViewController>(createScreen(twin(), "订单结算"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        root->presentViewController(screen, false);
        screen->refreshData({settlementLine("101", "11", "星河 黑 64G", 10, "common", 2),
                             settlementLine("301", "13", "充电器", 5.5, "accessories")},
                            type, std::nullopt);
        waitForRequests();
        return screen;
    }
    bool turnUntil(const std::function<bool()>& done) {
        return runUntil([&] {
            host().advance(0.25);
            return done();
        });
    }
    // Until every request is answered and the HUD is gone: some requests (the
    // payment methods) load without a HUD.
    void waitForRequests() {
        runUntil([&] {
            host().advance(0.25);
            return hud().kind == ProgressHUD::Kind::hidden && net::HttpClient::requestsUnderWay() == 0;
        });
        host().advance(0.5);
    }
    bool tapText(std::string_view text) {
        auto* view = host().findByText(text);
        if (!view || !host().tap(*view)) return false;
        host().settle();
        return true;
    }
    bool confirm() {
        return checkout_test::tapButton(host(), idiom() == kit::Idiom::Tablet ? "去支付" : "确定");
    }
    bool tapSheetButton(const std::string& title) { return checkout_test::tapSheetButton(host(), title); }
    bool showsText(const std::string& text) {
        return !host()
                    .findAll<kit::View>([&](kit::View& v) {
                        return v.displayedText() == text && host::HeadlessHost::isVisible(v);
                    })
                    .empty();
    }
};

// While the addresses are asked the box says so under the spinner, never a
// blank "收货人：/收货地址：" that reads as no address.
TEST_P(OrderSettlementScreenTest, TheAddressBoxSaysItIsLoadingUnderTheSpinner) {
    server().hold("GET", shopPath(kSettleAddressAction), testing_support::FakeReply::json(kSettleAddresses));
    auto root = std::make_shared<kit::ViewController>();
    show(root, false);
    auto screen = std::dynamic_pointer_cast<TamvoOrderPayViewController>(createScreen(twin(), "订单结算"));
    ASSERT_TRUE(screen);
    root->presentViewController(screen, true);
    screen->refreshData({settlementLine("101", "11", "星河 黑 64G", 10, "common")},
                        TamvoOrderSettlement::kCartOrder, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !shopRequests("GET", kSettleAddressAction).empty(); }));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view())) << "a wait as the settlement comes up";
    EXPECT_TRUE(showsText(TamvoOrderPayViewController::kAddressesLoadingText));
    server().release();
    ASSERT_TRUE(turnUntil([&] { return screen->model().address() != nullptr; }));
    // The presentation ends as a person watches it (one cut short at the
    // test's end would hold the screen and its presenter to each other).
    host().advance(1);
    EXPECT_FALSE(showsText(TamvoOrderPayViewController::kAddressesLoadingText));
    EXPECT_TRUE(showsText(idiom() == kit::Idiom::Tablet ? "上海市黄浦区人民路2号"
                                                        : "收货地址：上海市黄浦区 人民路2号"));
}

// A buyer the server knows no address for: once the list is answered the
// box stops saying it loads and says she has none and the one way to add
// one (no alert sends her elsewhere meanwhile), confirming says so too; the
// tablet's 地址管理 opens the address list; the phone's address change says
// it as well, and back from it the list is asked again and finds the
// address she added.
TEST_P(OrderSettlementScreenTest, AnAnsweredEmptyListSaysThereIsNoAddressYetAndHowToAddOne) {
    replyShop("GET", kSettleAddressAction, R"({"ResultStatus":200,"list":[]})");
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    host().advance(1);
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
    EXPECT_FALSE(net::HttpClient::requestsUnderWay());
    EXPECT_FALSE(showsText(TamvoOrderPayViewController::kAddressesLoadingText));
    EXPECT_TRUE(showsText(idiom() == kit::Idiom::Tablet
                              ? TamvoOrderPayViewController_iPad::kNoAddressYetText
                              : TamvoOrderPayViewController_iPhone::kNoAddressYetText));
    EXPECT_FALSE(tap_outcome::waitsOver(*screen->view()));
    ASSERT_TRUE(confirm());
    host().advance(1);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoOrderPayViewController::kNoAddressYetMessage);
    ASSERT_TRUE(pressAlertButton(0));
    if (idiom() == kit::Idiom::Tablet) {
        ASSERT_TRUE(checkout_test::tapButton(host(), TamvoOrderPayViewController_iPad::kManageTitle));
        host().advance(1);
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        ASSERT_TRUE(navigation);
        EXPECT_TRUE(std::dynamic_pointer_cast<TamvoAddressViewController>(navigation->topViewController()));
        return;
    }

    auto* box = host().findByText(TamvoOrderPayViewController_iPhone::kNoAddressYetText);
    ASSERT_TRUE(box && host().tapAt(host::HeadlessHost::screenCenter(*box)));
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kSettleAddressAction).size() == 2; }));
    waitForRequests();
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(navigation);
    auto change =
        std::dynamic_pointer_cast<TamvoChangeAddressViewController_iPhone>(navigation->topViewController());
    ASSERT_TRUE(change);
    EXPECT_TRUE(host::HeadlessHost::isVisible(change->noAddressNote()));
    EXPECT_TRUE(showsText(TamvoChangeAddressViewController_iPhone::kManageTitle));

    // She added one in the address management; 返回 without choosing finds it.
    replyShop("GET", kSettleAddressAction, kSettleAddresses);
    ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
    ASSERT_TRUE(turnUntil([&] { return screen->model().address() != nullptr; }));
    host().advance(1);
    EXPECT_TRUE(showsText("收货地址：上海市黄浦区 人民路2号"));
    EXPECT_FALSE(showsText(TamvoOrderPayViewController_iPhone::kNoAddressYetText));
}

TEST_P(OrderSettlementScreenTest, ShowsTheLinesTheMarkedAddressAndTotalsThenTakesACoupon) {
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(showsText("星河 黑 64G"));
    EXPECT_EQ(screen->model().address()->opertionId(), "9");
    // The goods are counted in pieces: two phones and a charger.
    EXPECT_TRUE(showsText("3件商品，¥25.50元"));
    EXPECT_TRUE(showsText(idiom() == kit::Idiom::Tablet ? "x3" : "3"));
    EXPECT_TRUE(showsText(TamvoCartCustomView::kCouponTitle));
    // The title stands in the middle of the screen.
    auto* title = host().findByText("订单结算");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->convertRect(title->bounds(), nullptr).midX(),
                kit::Screen::main().bounds().size.width / 2, 1);

    replyShop("GET", kSettleCouponAction,
              R"({"ResultStatus":200,"productCode":"P301","couponList":[
                  {"couponnum":"C-2","couponsid":"5","name":"配件券","money":"4","status":2,"validcode":"V2","enddate":"2027-01-01"},
                  {"couponnum":"C-6","couponsid":"6","name":"旧券","money":"49.9","status":6,"validcode":"V6","enddate":"2027-02-01"}]})");
    auto* couponButton = host().find<TamvoCustomOrderButton>(
        [](TamvoCustomOrderButton& b) { return b.orderId() == "301" && host::HeadlessHost::isVisible(b); });
    ASSERT_NE(couponButton, nullptr);
    ASSERT_TRUE(host().tap(*couponButton));
    waitForRequests();
    auto coupons = shopRequests("GET", kSettleCouponAction);
    ASSERT_EQ(coupons.size(), 1u);
    EXPECT_EQ(coupons[0].queryValue("productId"), "301");
    EXPECT_EQ(coupons[0].queryValue("status"), "2");
    ASSERT_TRUE(screen->couponPicker());
    // A status-6 coupon after a status-2 one shows no stale state text.
    auto cells = screen->couponPicker()->listTable().visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(static_cast<TamvoCouponCell&>(*cells[1]).statueLable().text(), "");
    EXPECT_TRUE(showsText("50元"));
    keepScreenshot("checkout-coupon-picker-" + idiomName() + ".png");
    // Over the screen's dimming, the list's rows take their taps.
    EXPECT_TRUE(testing_support::everyControlTappable(screen->couponPicker().get()));
    if (idiom() == kit::Idiom::Tablet) {
        // The list stands by the coupon control of its line, not in the middle of the screen.
        const auto& list = screen->couponPicker()->listTable();
        const auto box = list.convertRect(list.bounds(), nullptr);
        const auto from = couponButton->convertRect(couponButton->bounds(), nullptr);
        const double gap = box.minY() >= from.maxY() ? box.minY() - from.maxY() : from.minY() - box.maxY();
        EXPECT_GE(gap, 0) << "the list lies over its line's control";
        EXPECT_LE(gap, 12) << "the list stands away from its line";
        EXPECT_TRUE(box.minX() < from.maxX() && from.minX() < box.maxX())
            << "the list is off its control's columns";
        EXPECT_TRUE(kit::Screen::main().bounds().contains(box));
    }

    ASSERT_TRUE(host().tap(*cells[0]));
    host().advance(0.5);
    EXPECT_EQ(postCount("selectCoupon"), 1);
    EXPECT_EQ(screen->couponPicker()->superview(), nullptr);
    EXPECT_TRUE(showsText("-4"));
    EXPECT_TRUE(showsText("3件商品，¥21.50元"));
    keepScreenshot("checkout-settlement-" + idiomName() + ".png");
}

TEST_P(OrderSettlementScreenTest, TheCouponPickerClosesOnATapBesideItOrAFailedRequest) {
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    replyShopStatus("GET", kSettleCouponAction, 999);
    auto* couponButton = host().find<TamvoCustomOrderButton>(
        [](TamvoCustomOrderButton& b) { return b.orderId() == "301" && host::HeadlessHost::isVisible(b); });
    ASSERT_NE(couponButton, nullptr);
    ASSERT_TRUE(host().tap(*couponButton));
    waitForRequests();
    ASSERT_TRUE(screen->couponPicker());
    EXPECT_EQ(screen->couponPicker()->superview(), nullptr);
    while (visibleAlert()) pressAlertButton(0);

    replyShop(
        "GET", kSettleCouponAction,
        R"({"ResultStatus":200,"couponList":[{"couponnum":"C-2","name":"配件券","money":"4","status":2}]})");
    ASSERT_TRUE(host().tap(*couponButton));
    waitForRequests();
    ASSERT_NE(screen->couponPicker()->superview(), nullptr);
    host().tapAt({5, 120});
    host().settle();
    EXPECT_EQ(screen->couponPicker()->superview(), nullptr);
    EXPECT_EQ(postCount("selectCoupon"), 0);
}

TEST_P(OrderSettlementScreenTest, ConfirmingSavesOnceAndPaysFromTheBalance) {
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    server().hold("POST", shopPath(kSettleSaveAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200,"orderId":"88"})"));
    replyShop("POST", kSettlePayAction,
              R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})");
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("余额支付"));
    // A second confirm and a second pick while the order is saving send nothing more.
    confirm();
    tapSheetButton("余额支付");
    // The wait stands over the settlement and leaves the window live.
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    ASSERT_TRUE(turnUntil([&] { return shopRequests("POST", kSettleSaveAction).size() == 1; }));
    server().release();
    ASSERT_TRUE(turnUntil([&] { return visibleAlert().has_value(); }));
    auto saves = shopRequests("POST", kSettleSaveAction);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].formValue("receiver.id"), "9");
    EXPECT_EQ(saves[0].formValue("cartItems"), "11,13");
    EXPECT_EQ(saves[0].formValue("paymentConfig.id"), "1");
    EXPECT_EQ(saves[0].formValue("isSaveReceiver"), "0");
    auto pays = shopRequests("POST", kSettlePayAction);
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].formValue("id"), "88");
    EXPECT_EQ(postCount("addOrderNum"), 1);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);
    EXPECT_EQ(screen->presentingViewController(), nullptr);
}

// Another order took cart lines the settlement shows (she left one whose
// save was found stored, and settled the lines again): they go, and the
// rest is settled at its own totals; with none left it closes. A
// settlement whose own order took them keeps them. One opened before the
// order was known, confirmed, sends nothing: it names the order and lets
// the lines go.
TEST_P(OrderSettlementScreenTest, LinesAnotherOrderTookGoAndWithNoneLeftItCloses) {
    const auto took = [](const std::set<std::string>& cartIds) {
        base::NotificationCenter::defaultCenter().post(
            TamvoOrderSettlement::kCartLinesOrdered, {},
            {{TamvoOrderSettlement::kOrderedCartIdsKey, cartIds},
             {TamvoOrderSettlement::kOrderIdKey, std::string("90")}});
    };
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    took({"11", "77"});
    host().advance(0.5);
    EXPECT_FALSE(showsText("星河 黑 64G"));
    EXPECT_TRUE(showsText("充电器"));
    EXPECT_TRUE(showsText("1件商品，¥15.50元"));
    server().hold("POST", shopPath(kSettlePayAction),
                  testing_support::FakeReply::json(
                      R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})"));
    replyShop("POST", kSettleSaveAction, R"({"ResultStatus":200,"orderId":"88","ordersn":"SN88"})");
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("余额支付"));
    ASSERT_TRUE(turnUntil([&] { return shopRequests("POST", kSettlePayAction).size() == 1; }));
    EXPECT_EQ(shopRequests("POST", kSettleSaveAction)[0].formValue("cartItems"), "13");
    // Its own order took the line (the manager said so as the save was answered): it stays, paid.
    EXPECT_EQ(postCount(TamvoOrderSettlement::kCartLinesOrdered), 2);
    took({"13"});
    host().advance(0.5);
    EXPECT_TRUE(showsText("充电器"));
    EXPECT_TRUE(screen->presentingViewController());
    server().release();
    ASSERT_TRUE(turnUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);

    // Both lines again, the charger's in order 88 already: confirmed, it is named, not sent.
    screen = presentSettlement();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("余额支付"));
    host().advance(0.5);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "所选商品已提交订单（订单号：SN88），本次未再提交");
    EXPECT_EQ(shopRequests("POST", kSettleSaveAction).size(), 1u) << "the charger was sent again";
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(0.5);
    EXPECT_FALSE(showsText("充电器"));
    EXPECT_TRUE(showsText("2件商品，¥20.00元"));
    EXPECT_FALSE(screen->isPaying());
    // The phones' line taken too: nothing is left to settle.
    took({"11"});
    host().advance(1);
    EXPECT_EQ(screen->presentingViewController(), nullptr);
}

TEST_P(OrderSettlementScreenTest, ConfirmingAfterThePaymentMethodsWereLostSaysTheyCouldNotBeLoaded) {
    // A list lost on the way is not a list without methods: confirming says
    // it could not be loaded (for 1.8 seconds, even with an address) and
    // asks for it again.
    server().dropConnection("GET", shopPath(kSettlePaymentAction));
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(turnUntil([&] { return !shopRequests("GET", kSettlePaymentAction).empty(); }));
    host().advance(0.5);
    const auto asked = shopRequests("GET", kSettlePaymentAction).size();
    ASSERT_TRUE(confirm());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::error);
    EXPECT_EQ(hud().text, TamvoOrderPayViewController::kPaymentsUnknownMessage);
    EXPECT_TRUE(turnUntil([&] { return shopRequests("GET", kSettlePaymentAction).size() > asked; }))
        << "asked again";
    host().advance(2);
    EXPECT_TRUE(shopRequests("POST", kSettleSaveAction).empty());
}

TEST_P(OrderSettlementScreenTest, ABalanceTooLowClosesTheScreenAndLeavesTheOrderUnpaid) {
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    replyShop("POST", kSettleSaveAction, R"({"ResultStatus":200,"orderId":"90"})");
    replyShopStatus("POST", kSettlePayAction, 705);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("余额支付"));
    waitForRequests();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "余额不足");
    EXPECT_EQ(postCount("addOrderNum"), 1);
    host().advance(1);
    EXPECT_EQ(screen->presentingViewController(), nullptr);
    EXPECT_FALSE(screen->model().isBusy());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

// The member's unpaid orders when none waits.
constexpr const char* kNoUnpaidOrders = R"({"ResultStatus":200,"totalcount":0,"order":[]})";

// A refused save ends the spinner: a cart order stays to be confirmed again,
// a pre-order closes.
class OrderSettlementRefusedSaveTest : public OrderSettlementScreenTest {
  protected:
    void refuseSave(int type) {
        const bool preOrder = type == TamvoOrderSettlement::kPreOrder;
        const char* action = preOrder ? "order!savePreOrder.action" : kSettleSaveAction;
        replyShop("GET", "order!listForOrder.action", kNoUnpaidOrders);
        replyShopStatus("POST", action, 999);
        auto screen = presentSettlement(type);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(tapSheetButton("余额支付"));
        ASSERT_TRUE(
            turnUntil([&] { return shopRequests("POST", action).size() == 1 && !screen->model().isBusy(); }));
        waitForRequests();
        host().advance(1);
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        EXPECT_TRUE(shopRequests("POST", kSettlePayAction).empty());
        EXPECT_EQ(screen->presentingViewController() == nullptr, preOrder);
        if (preOrder) return;
        // Confirming again saves again.
        while (visibleAlert()) pressAlertButton(0);
        host().advance(2);
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(tapSheetButton("余额支付"));
        ASSERT_TRUE(
            turnUntil([&] { return shopRequests("POST", action).size() == 2 && !screen->model().isBusy(); }));
        waitForRequests();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
    }
};

TEST_P(OrderSettlementRefusedSaveTest, ARefusedCartSaveEndsTheSpinnerAndConfirmingSavesAgain) {
    refuseSave(TamvoOrderSettlement::kCartOrder);
}

TEST_P(OrderSettlementRefusedSaveTest, ARefusedPreOrderSaveEndsTheSpinnerAndCloses) {
    refuseSave(TamvoOrderSettlement::kPreOrder);
}

// A pre-order whose read of the unpaid orders got no answer in time: no
// save was sent, and the words say it was not submitted (not that its
// outcome is unknown); the screen stays for another try. (The package's
// save reads them the same way: ContractPackageRoads.)
TEST_P(OrderSettlementScreenTest, APreOrderWhoseUnpaidOrdersGotNoAnswerIsNotSentAndSaysSo) {
    server().hold("GET", shopPath("order!listForOrder.action"));
    auto screen = presentSettlement(TamvoOrderSettlement::kPreOrder);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("余额支付"));
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", "order!listForOrder.action").size() == 1; }));
    net::HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(turnUntil([&] { return !screen->isPaying(); }));
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoOrderPayViewController::kSaveDeed), std::string::npos) << words;
    EXPECT_TRUE(shopRequests("POST", "order!savePreOrder.action").empty())
        << "sent without the unpaid orders";
    EXPECT_NE(screen->presentingViewController(), nullptr) << "the screen stays for another try";
    server().release();
}

// A pre-order or a package whose save got no answer: the outcome is not
// known; 确定 looks first, finds the order the server stored among the
// unpaid ones and pays it, storing nothing twice.
TEST_P(OrderSettlementScreenTest, APreOrderOrPackageWithoutAnAnswerIsFoundStoredAndPaidNotStoredTwice) {
    struct Case {
        int type;
        const char* action;
        const char* kind;
    };
    for (const auto& c : {Case{TamvoOrderSettlement::kPreOrder, "order!savePreOrder.action", "preOrder"},
                          Case{TamvoOrderSettlement::kContractPackage, "order!saveCombo.action", "combo"}}) {
        SCOPED_TRACE(c.kind);
        server().clearLog();
        // Read before the save: none of that goods was waiting unpaid.
        replyShop("GET", "order!listForOrder.action", kNoUnpaidOrders);
        server().hold("POST", shopPath(c.action));
        auto screen = presentSettlement(c.type);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(tapSheetButton("余额支付"));
        ASSERT_TRUE(turnUntil([&] { return shopRequests("POST", c.action).size() == 1; }));
        net::HttpClient::timeOutEveryRequest();
        ASSERT_TRUE(turnUntil([&] { return !screen->isPaying(); }));
        const auto words = tap_outcome::wordsShown();
        EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(TamvoOrderPayViewController::kSaveDeed), std::string::npos) << words;
        while (visibleAlert()) pressAlertButton(0);
        EXPECT_EQ(screen->presentingViewController() != nullptr, true) << "the screen stays for the retry";

        // The server stored it after all: the newest unpaid order of that kind and product.
        server().release();
        replyShop(
            "GET", "order!listForOrder.action",
            std::string(R"({"ResultStatus":200,"totalcount":1,"order":[{"orderid":"55","orderKind":")") +
                c.kind + R"(","status":"unpaid","orderitem":[{"productid":"101","goodsid":"1"}]}]})");
        replyShop("POST", kSettlePayAction,
                  R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})");
        ASSERT_TRUE(confirm());
        // What the look-up found and the payment's answer stay in front, in
        // one word, until she closes it.
        ASSERT_TRUE(turnUntil([&] {
            return shopRequests("POST", kSettlePayAction).size() == 1 && !screen->isPaying() &&
                   visibleAlert().has_value();
        }));
        EXPECT_EQ(visibleAlert()->message,
                  TamvoUnsettledSends::wordsFor(TamvoOrderPayViewController::kSaveDeed,
                                                TamvoUnsettledSends::Outcome::carriedOut) +
                      "，支付成功");
        EXPECT_EQ(waitingAlertCount(), 0u) << "the order was told twice";
        EXPECT_EQ(shopRequests("POST", c.action).size(), 1u) << "stored twice";
        ASSERT_EQ(shopRequests("POST", kSettlePayAction).size(), 1u);
        EXPECT_EQ(shopRequests("POST", kSettlePayAction)[0].formValue("id"), "55");
        EXPECT_EQ(shopRequests("GET", "order!listForOrder.action").at(0).queryValue("orderType"), "0");
        pressAlertButton(0);
        host().advance(1);
    }
}

TEST_P(OrderSettlementScreenTest, ARefusedHandOffKeepsTheSavedOrderAndComingBackActiveCloses) {
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    replyShop("POST", kSettleSaveAction, R"({"ResultStatus":200,"orderId":"77"})");
    // No merchant key in the test settings: the hand-off cannot be signed.
    replyShop("POST", kSettlePayAction,
              R"({"ResultStatus":200,"paymentType":"mobile","paymentStatus":"ready",
                  "paymentParams":{"out_trade_no":"77","subject":"星河","total_fee":"25.50"}})");
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("手机客户端支付"));
    ASSERT_TRUE(turnUntil([&] { return shopRequests("POST", kSettlePayAction).size() == 1; }));
    ASSERT_TRUE(turnUntil([&] { return !screen->model().isBusy(); }));
    EXPECT_EQ(hud().text, "无法发起支付，请稍后再试");
    EXPECT_EQ(screen->model().orderId(), "77");

    // Confirming again pays the saved order; nothing is saved twice.
    host().advance(2);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(turnUntil([&] { return shopRequests("POST", kSettlePayAction).size() == 2; }));
    EXPECT_EQ(shopRequests("POST", kSettleSaveAction).size(), 1u);
    EXPECT_EQ(shopRequests("POST", kSettlePayAction)[1].formValue("id"), "77");
    ASSERT_TRUE(turnUntil([&] { return !screen->model().isBusy(); }));

    // Back from the payment client (whatever it did): the screen closes.
    base::NotificationCenter::defaultCenter().post(sys::kDidBecomeActiveNotification);
    host().settle();
    EXPECT_EQ(screen->presentingViewController(), nullptr);
}

TEST_P(OrderSettlementScreenTest, TheTabletReloadsTheAddressesWhenTheAddressManagementCloses) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone changes the address on a screen of its own";
    auto screen = presentSettlement();
    ASSERT_TRUE(screen);
    ASSERT_EQ(shopRequests("GET", kSettleAddressAction).size(), 1u);
    // Choosing a row here changes the postage and the totals.
    auto* row = host().findByText("张三");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*row)));
    host().advance(0.5);
    EXPECT_EQ(screen->model().address()->opertionId(), "7");
    EXPECT_TRUE(showsText("3件商品，¥23.50元"));

    ASSERT_TRUE(checkout_test::tapButton(host(), "地址管理"));
    ASSERT_TRUE(screen->presentedViewController());
    // The management asks for the addresses itself; the settlement asks again once it closes.
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kSettleAddressAction).size() == 2; }));
    screen->dismissViewControllerAnimated(false);
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kSettleAddressAction).size() == 3; }));
}

}  // namespace

TAMVO_BOTH_IDIOMS(OrderSettlementScreenTest);
TAMVO_BOTH_IDIOMS(OrderSettlementRefusedSaveTest);

}  // namespace order_settlement_screen_test
