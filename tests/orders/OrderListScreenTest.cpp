// The order lists and the order menu against the scripted server: pages of
// four, reloads that reopen paging, delete, pay, the comment and show-order
// sheets with the composers' reports, the tablet's badges and the menu's.

#include <gtest/gtest.h>

#include "OrdersScreenSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/ClassRegistry.h"
#include "kit/EventDispatcher.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenTest.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoMyPhoneCell.h"

namespace orders_list_screen_test {

namespace {

using orders_test::composerRecords;
using orders_test::orderJson;

// Runs the list screens against a scripted server. The list handler serves the fixture's orders_
// page by page, so a test controls what each kind returns by filling orders_.
class OrderListScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        orders_test::registerComposerStandIns();
        logIn();
        server().handle("GET", shopPath("order!listForOrder.action"),
                        [this](const testing_support::RecordedRequest& r) {
                            // orderType indexes orders_ directly, so only kinds 0 to 2 can be
                            // served.
                            const int type = std::stoi(r.queryValue("orderType"));
                            const int page = std::stoi(r.queryValue("pager.pageNumber"));
                            const int size = std::stoi(r.queryValue("pager.pageSize"));
                            const auto& all = orders_[std::size_t(type)];
                            auto page_ = nlohmann::json::array();
                            // Serves the slice for the page: page 2 of size 4 covers indices 4 to
                            // 7. A page past the end comes back as an empty array.
                            for (int i = (page - 1) * size; i < page * size && i < int(all.size()); ++i)
                                page_.push_back(all[std::size_t(i)]);
                            // totalcount is the size of the whole kind, not of the page. The
                            // phone's posted count of 9 comes from it.
                            return testing_support::FakeReply::json(nlohmann::json{
                                {"ResultStatus", 200},
                                {"order", page_},
                                {"totalcount", all.size()}}.dump());
                        });
        // The default counts; the tablet's first unpaid badge of "3" comes from this reply.
        replyShop("GET", "order!getOrderNumber.action",
                  R"({"ResultStatus":200,"unPaidCount":3,"preCount":0})");
    }
    void TearDown() override {
        // Open sheets are reset before the registry is cleared, so no sheet from one test is still
        // visible in the next.
        kit::ActionSheet::resetAll();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Ids are kind * 100 plus the position counted from 1. The first history order is therefore
    // 201, which the sheet titles and composer records name.
    void addOrders(int kind, int count, int lines = 1) {
        for (int i = 0; i < count; ++i)
            orders_[std::size_t(kind)].push_back(
                orderJson(kind * 100 + int(orders_[std::size_t(kind)].size()) + 1, lines));
    }
    bool until(const std::function<bool()>& condition) {
        return runUntil([&] {
            // Each try advances the host clock by 0.05 s, so timers and delayed requests fire
            // while waiting.
            host().advance(0.05);
            return condition();
        });
    }
    std::size_t listRequests() const { return shopRequests("GET", "order!listForOrder.action").size(); }
    // The list of `kind` as the program shows it, once its first page is in.
    std::shared_ptr<TamvoOrderListViewController> showList(int kind) {
        // The phone builds the history list with its kind set before showing it. The tablet list
        // starts on unpaid, so for any other kind it taps that tab and waits for one more list
        // request.
        std::shared_ptr<TamvoOrderListViewController> list;
        if (idiom() == kit::Idiom::Phone) {
            auto phone = std::make_shared<TamvoHistoryOrderViewController_iPhone>();
            phone->setOrderViewType(kind);
            list = phone;
        } else {
            list = std::make_shared<TamvoorderViewController_iPad>();
        }
        show(list, true);
        navigation()->setNavigationBarHidden(true);
        // Waits until the first page has been asked and the HUD has hidden again, that is, until
        // the answer has been handled.
        EXPECT_TRUE(until([&] { return listRequests() >= 1 && hud().kind == ProgressHUD::Kind::hidden; }));
        if (kind != 0 && idiom() == kit::Idiom::Tablet) {
            const auto before = listRequests();
            EXPECT_TRUE(host().tap(static_cast<TamvoorderViewController_iPad&>(*list).tab(kind)));
            EXPECT_TRUE(
                until([&] { return listRequests() > before && hud().kind == ProgressHUD::Kind::hidden; }));
        }
        host().advance(0.5);
        return list;
    }
    static int rows(const TamvoOrderListViewController& list) {
        return list.orderTable().numberOfRowsInSection(0);
    }
    // Only visible buttons count. A null result is how a test checks that a card has no 付款.
    TamvoCustomOrderButton* button(const std::string& title) {
        return host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b);
        });
    }
    // The pull-up footer let go past the end: the next page a second later.
    bool pullUp(TamvoOrderListViewController& list) {
        const auto before = listRequests();
        list.loadMoreFooterBeginRefreshing(list.loadMoreFooter());
        host().advance(TamvoOrderListViewController::kLoadMoreDelay);
        return until([&] { return listRequests() > before && hud().kind == ProgressHUD::Kind::hidden; });
    }
    bool tapSheetButton(const std::string& title) {
        host().advance(0.5);
        // The last visible sheet is taken as the one on top. The method returns false when there
        // is no sheet or no button with that title.
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return false;
        for (auto* b : sheets.back()->buttons()) {
            if (b->currentTitle() != title) continue;
            host().tap(*b);
            host().advance(0.5);
            return true;
        }
        return false;
    }

    // One list of reply orders per kind, indexed by orderType.
    std::vector<nlohmann::json> orders_[3];
};

// Nine unpaid orders arrive as 4, 8 and 9 rows over pages 1 to 3. The short third page hides the
// footer.
TEST_P(OrderListScreenTest, PagesOfFourUntilAShortOneAndEveryReloadFromPageOneReopensPaging) {
    addOrders(0, 9);
    auto list = showList(0);
    EXPECT_EQ(rows(*list), 4);
    EXPECT_TRUE(list->emptyImage().isHidden());
    if (idiom() == kit::Idiom::Phone) {
        // The phone posts orderNumChange with the list's totalcount of 9.
        ASSERT_GE(postCount("orderNumChange"), 1);
        for (const auto& notification : posted()) {
            if (notification.name == "orderNumChange") EXPECT_EQ(std::any_cast<int>(notification.object), 9);
        }
    } else {
        auto& tablet = static_cast<TamvoorderViewController_iPad&>(*list);
        // The tablet badge shows the 3 from getOrderNumber, not a count taken from the list.
        EXPECT_TRUE(until([&] { return tablet.badgeText(0) == "3"; })) << "the server's count, asked again";
    }
    ASSERT_TRUE(pullUp(*list));
    EXPECT_EQ(rows(*list), 8);
    ASSERT_TRUE(pullUp(*list));
    EXPECT_EQ(rows(*list), 9);
    EXPECT_TRUE(list->loadMoreFooter().isHidden());
    EXPECT_EQ(shopRequests("GET", "order!listForOrder.action").back().queryValue("pager.pageNumber"), "3");

    // The payment client's success reloads page 1, and paging opens again.
    const auto before = listRequests();
    // The reload asks page 1 again. Its four of nine orders show the footer, and the next pull
    // reaches 8.
    base::NotificationCenter::defaultCenter().post("alipaysuccess");
    ASSERT_TRUE(
        until([&] { return listRequests() == before + 1 && hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_EQ(rows(*list), 4);
    EXPECT_FALSE(list->loadMoreFooter().isHidden());
    ASSERT_TRUE(pullUp(*list));
    EXPECT_EQ(rows(*list), 8);
}

// The delete reply is held, so the card can be seen gone before the refusal lands.
TEST_P(OrderListScreenTest, ARefusedDeleteBringsTheCardBack) {
    addOrders(0, 2);
    // Held, so the card's going is seen before the refusal can bring it back.
    server().hold("POST", shopPath("order!invalid.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":999})"));
    auto list = showList(0);
    ASSERT_EQ(rows(*list), 2);
    // The delete button is the visible order button with an empty title.
    auto* remove = host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
        return b.currentTitle().empty() && host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(remove, nullptr);
    const std::string removedId = remove->orderId();
    ASSERT_TRUE(host().tap(*remove));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "确认要删除此订单吗？");
    EXPECT_EQ(visibleAlert()->buttons, (std::vector<std::string>{"确定", "取消"}));
    const auto before = listRequests();
    // Button 0 is 确定, which removes the card at once and then posts the order's id to
    // order!invalid.action.
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(rows(*list), 1) << "the card goes at once";
    ASSERT_TRUE(until([&] { return shopRequests("POST", "order!invalid.action").size() == 1; }));
    EXPECT_EQ(rows(*list), 1) << "the card stays away while the server is asked";
    server().release();
    ASSERT_EQ(shopRequests("POST", "order!invalid.action").size(), 1u);
    EXPECT_EQ(shopRequests("POST", "order!invalid.action")[0].formValue("id"), removedId);
    // After the refusal a list reload follows, and the card comes back as the second row.
    EXPECT_TRUE(until([&] { return listRequests() > before && rows(*list) == 2; }))
        << "the server kept the order, so the list shows it again";
}

TEST_P(OrderListScreenTest, APaymentClientSuccessReloadsAlsoAfterTheListWasLeftAndCameBack) {
    addOrders(0, 2);
    addOrders(2, 1);
    auto list = showList(0);
    if (idiom() == kit::Idiom::Phone) {
        // On the phone the list is covered by a pushed screen and uncovered again. On the tablet
        // it switches to history and back to unpaid.
        auto above = std::make_shared<kit::ViewController>();
        navigation()->pushViewController(above, false);
        host().advance(0.5);
        navigation()->popViewControllerAnimated(false);
    } else {
        auto& tablet = static_cast<TamvoorderViewController_iPad&>(*list);
        ASSERT_TRUE(host().tap(tablet.tab(2)));
        ASSERT_TRUE(until([&] { return rows(*list) == 1 && hud().kind == ProgressHUD::Kind::hidden; }));
        ASSERT_TRUE(host().tap(tablet.tab(0)));
    }
    ASSERT_TRUE(until([&] { return rows(*list) == 2 && hud().kind == ProgressHUD::Kind::hidden; }));
    // The order was paid in the payment client.
    orders_[0].erase(orders_[0].begin());
    const auto before = listRequests();
    base::NotificationCenter::defaultCenter().post("alipaysuccess");
    ASSERT_TRUE(until([&] { return listRequests() > before && hud().kind == ProgressHUD::Kind::hidden; }));
    // The reload after the notification asks page 1.
    EXPECT_EQ(shopRequests("GET", "order!listForOrder.action").back().queryValue("pager.pageNumber"), "1");
    EXPECT_EQ(rows(*list), 1);
}

// An order the server stored late, found by the program's look-up while the
// unpaid list shows: the list on show gets it without a reload by hand.
TEST_P(OrderListScreenTest, AnOrderSavedElsewhereShowsOnTheUnpaidListOnShow) {
    addOrders(0, 1);
    auto list = showList(0);
    ASSERT_EQ(rows(*list), 1);
    addOrders(0, 1);
    const auto before = listRequests();
    // addOrderNum makes the showing unpaid list ask again, and it picks up the order added on the
    // server.
    base::NotificationCenter::defaultCenter().post("addOrderNum");
    ASSERT_TRUE(until([&] { return listRequests() > before && hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_EQ(rows(*list), 2);
}

TEST_P(OrderListScreenTest, PayTappedAgainWhileThePaymentIsPendingSendsNothing) {
    addOrders(0, 1);
    // The pay reply is held with status 705, so the payment stays pending while the second tap is
    // made.
    server().hold("POST", shopPath("order!pay.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":705})"));
    auto list = showList(0);
    auto* pay = button("付款");
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(host().tap(*pay));
    ASSERT_TRUE(until([&] { return shopRequests("POST", "order!pay.action").size() == 1; }));
    EXPECT_TRUE(list->isPayUnderWay());
    ASSERT_TRUE(host().tap(*pay));
    host().advance(0.5);
    server().release();
    ASSERT_TRUE(until([&] { return !list->isPayUnderWay(); }));
    // A second request would follow the first on its connection: give it the time to come.
    runUntil(
        [&] {
            host().advance(0.05);
            return shopRequests("POST", "order!pay.action").size() > 1;
        },
        2.0);
    EXPECT_EQ(shopRequests("POST", "order!pay.action").size(), 1u);
    // Order id "1" is the first unpaid order under addOrders' numbering.
    EXPECT_EQ(shopRequests("POST", "order!pay.action")[0].formValue("id"), "1");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

// A hand-off the program cannot sign (no merchant key here) is refused: the
// member is told, and the order stays listed with its 付款.
TEST_P(OrderListScreenTest, ARefusedHandOffKeepsTheCardAndItsPayButton) {
    addOrders(0, 1);
    // The pay answer is a ready mobile payment with parameters. The list can't hand it off, so it
    // ends in the error HUD, with no reload and with the card kept.
    replyShop("POST", "order!pay.action",
              R"({"ResultStatus":200,"paymentType":"mobile","paymentStatus":"ready",
        "paymentParams":{"out_trade_no":"T1","subject":"星河","total_fee":"10.00"}})");
    auto list = showList(0);
    const auto before = listRequests();
    ASSERT_TRUE(host().tap(*button("付款")));
    ASSERT_TRUE(until([&] { return hud().kind == ProgressHUD::Kind::error; }));
    EXPECT_EQ(hud().text, "无法发起支付，请稍后再试");
    host().advance(2);
    EXPECT_EQ(rows(*list), 1);
    EXPECT_NE(button("付款"), nullptr);
    EXPECT_EQ(listRequests(), before);
    EXPECT_FALSE(list->isPayUnderWay());
}

TEST_P(OrderListScreenTest, TheSheetsOfferTheLinesNotYetDoneAndTheComposersReportsRemoveThem) {
    // One history order, 201, with two lines. Its sheet titles are 商品201-0 and 商品201-1, and the
    // lines' goodsids are 2010 and 2011.
    addOrders(2, 1, 2);
    auto list = showList(2);
    ASSERT_EQ(rows(*list), 1);
    EXPECT_EQ(button("付款"), nullptr);
    auto* comment = button("评价");
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(host().tap(*comment));
    host().advance(0.5);
    EXPECT_EQ(orders_test::sheetTitles(), (std::vector<std::string>{"商品201-0", "商品201-1", "取消"}));
    ASSERT_TRUE(tapSheetButton("商品201-1"));
    ASSERT_EQ(composerRecords().size(), 1u);
    const auto record = composerRecords()[0];
    // The composer class depends on the idiom. On the phone the comment composer is presented,
    // while on the tablet it is pushed onto the navigation.
    EXPECT_EQ(record.className, idiom() == kit::Idiom::Phone ? "TamvoCommentViewController_iPhone"
                                                             : "TamvoCommentViewController_iPad");
    EXPECT_EQ(base::json::stringValue(record.goodsDic, "goodsid"), "2011");
    EXPECT_EQ(record.orderId, "201");
    EXPECT_EQ(record.timeString, "2026-12-01 10:00:00");
    // The record holds the composer weakly. The lock succeeds while the composer is still on
    // screen, and updata reports the line as commented.
    auto reporter = record.comment.lock();
    ASSERT_TRUE(reporter);
    reporter->updata("201", "2011");
    if (idiom() == kit::Idiom::Phone) {
        EXPECT_TRUE(list->presentedViewController()) << "presented";
        list->dismissViewControllerAnimated(false);
    } else {
        EXPECT_EQ(navigation()->viewControllers().size(), 2u) << "pushed";
        navigation()->popViewControllerAnimated(false);
    }
    host().advance(0.5);

    // The reported line is no longer offered; the show-order sheet still offers both.
    ASSERT_TRUE(host().tap(*button("评价")));
    host().advance(0.5);
    EXPECT_EQ(orders_test::sheetTitles(), (std::vector<std::string>{"商品201-0", "取消"}));
    // The old sheet is cleared so that sheetTitles reads only the show-order sheet.
    kit::ActionSheet::resetAll();
    ASSERT_TRUE(host().tap(*button("晒单")));
    host().advance(0.5);
    EXPECT_EQ(orders_test::sheetTitles(), (std::vector<std::string>{"商品201-0", "商品201-1", "取消"}));
    ASSERT_TRUE(tapSheetButton("商品201-0"));
    ASSERT_EQ(composerRecords().size(), 2u);
    // The show-order composer is presented on both idioms, and its report removes 2010 from the
    // show-order offer.
    EXPECT_EQ(composerRecords()[1].className, idiom() == kit::Idiom::Phone
                                                  ? "TamvoBaskOrderViewController_iPhone"
                                                  : "TamvoBaskViewController_iPad");
    EXPECT_EQ(base::json::stringValue(composerRecords()[1].goodsDic, "goodsid"), "2010");
    EXPECT_TRUE(list->presentedViewController()) << "presented on both";
    composerRecords()[1].bask.lock()->updataBaskInfo("201", "2010");
    list->dismissViewControllerAnimated(false);
    host().advance(0.5);

    // Every line commented: an alert instead of a sheet.
    composerRecords()[0].comment.lock()->updata("201", "2010");
    ASSERT_TRUE(host().tap(*button("评价")));
    host().advance(0.5);
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "该商品已经评价了");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(host().tap(*button("晒单")));
    host().advance(0.5);
    // Only 2011 is still offered for show-order, and no third composer has been made.
    EXPECT_EQ(orders_test::sheetTitles(), (std::vector<std::string>{"商品201-1", "取消"}));
    EXPECT_EQ(composerRecords().size(), 2u);
}

// Counts of 120 and 99 show as "..." and "99" on the tablet tabs and on the phone menu's rows 0
// and 1. Row 2 shows no badge.
TEST_P(OrderListScreenTest, TheTabletBadgesAndThePhoneMenuShowTheServersCounts) {
    replyShop("GET", "order!getOrderNumber.action",
              R"({"ResultStatus":200,"unPaidCount":120,"preCount":99})");
    addOrders(0, 1);
    if (idiom() == kit::Idiom::Tablet) {
        auto list = std::static_pointer_cast<TamvoorderViewController_iPad>(showList(0));
        ASSERT_TRUE(until([&] { return list->badgeText(0) == "..."; }));
        EXPECT_EQ(list->badgeText(1), "99");
        return;
    }
    auto menu = std::make_shared<TamvoOrderViewController_iPhone>();
    show(menu, true);
    navigation()->setNavigationBarHidden(true);
    ASSERT_TRUE(until([&] { return menu->readNum1() == 120; }));
    auto badgeOf = [&](int row) {
        auto cell = std::dynamic_pointer_cast<TamvoMyPhoneCell>(
            menu->moreTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
        return cell ? cell->badgeText() : std::string("no row");
    };
    EXPECT_EQ(badgeOf(0), "...");
    EXPECT_EQ(badgeOf(1), "99");
    EXPECT_EQ(badgeOf(2), "");
    // The notification's number is not read: the server's counts are asked again.
    replyShop("GET", "order!getOrderNumber.action", R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})");
    // The 5 carried by the notification is not used; the menu asks the server again and shows its
    // zeros.
    base::NotificationCenter::defaultCenter().post("orderNumChange", 5);
    ASSERT_TRUE(until([&] { return menu->readNum1() == 0; }));
    EXPECT_EQ(badgeOf(0), "");
    EXPECT_EQ(badgeOf(1), "");
    // A failed count takes the badges away (old counts must not read as
    // hers); its answer, come while a finger rests on 预售订单 (the list
    // reloads under it), does not take the tap away.
    kit::ClassRegistry::shared().registerClass<TamvoHistoryOrderViewController_iPhone>(
        "TamvoHistoryOrderViewController_iPhone");
    server().hold("GET", shopPath("order!getOrderNumber.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":999})"));
    const auto countsAsked = shopRequests("GET", "order!getOrderNumber.action").size();
    base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
    host().advance(1);
    ASSERT_TRUE(server().waitForRequests("GET", shopPath("order!getOrderNumber.action"), countsAsked + 1));
    auto cell = menu->moreTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    const auto finger = host::HeadlessHost::screenCenter(*cell);
    auto& events = kit::EventDispatcher::shared();
    // The finger comes down on row 1, 预售订单, before the held failure is released. The reload that
    // follows happens under the finger.
    events.touchesBegan({{41, finger}});
    host().settle();
    server().release();
    ASSERT_TRUE(until([&] { return !menu->isLoading(); }));
    // The failed count leaves row 1 with kNoBadge and no badge text, not the old counts.
    EXPECT_EQ(menu->readNum2(), TamvoMyPhoneCell::kNoBadge);
    EXPECT_EQ(badgeOf(1), "");
    // Lifting the finger after the reload must still push the pre-order list, with orderViewType
    // 1.
    events.touchesEnded({{41, finger}});
    host().settle();
    host().advance(0.5);
    auto pushed =
        std::dynamic_pointer_cast<TamvoHistoryOrderViewController_iPhone>(navigation()->topViewController());
    ASSERT_TRUE(pushed) << "the tap was lost to the reload under the finger";
    EXPECT_EQ(pushed->orderViewType(), 1);
}

}  // namespace

// Instantiates the parameterised tests for both idioms, so every branch on idiom() is exercised.
TAMVO_BOTH_IDIOMS(OrderListScreenTest);

}  // namespace orders_list_screen_test
