// Roads of the after-sale screens against the seeded sample server, on both
// idioms, as the demo member takes them, by taps from the 更多 tab (on the
// tablet in the page's pane): from the history list, a goods line
// of one of the member's paid orders is commented on (评价 on its card, the
// line from the sheet) and shown off with two pictures from the photo library
// (晒单); afterwards the sheets no longer offer the line, the goods' comment
// list (the goods line's detail, its comment row) shows the comment, and the
// goods line's detail's 晒单 row opens the
// show-orders with the new post first, its detail with both pictures, and a
// reply that shows on return.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AfterSaleSteps.h"
#include "MoreTabSteps.h"
#include "OrdersScreenSupport.h"
#include "app/TamvoAppDelegate.h"
#include "goods/TamvoGoodsComment.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "orders/OrderListModel.h"
#include "orders/TamvoBaskOrderForm.h"
#include "orders/TamvoCommentViewController.h"
#include "orders/TamvoOrderListViewController.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoShowOrderDetailVC.h"
#include "orders/TamvoShowOrderListVC.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/GoodsDetailSteps.h"
#include "support/Pending.h"
#include "support/PickerPopover.h"
#include "support/ScreenRoadTest.h"
#include "support/TapOutcome.h"
#include "support/TextTaps.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoScreens.h"

namespace after_sale_road_test {

namespace {

using after_sale_test::tapBarButton;

// The goods detail's row of the goods' comments.
constexpr int kCommentsRow = 1;

struct PaidLine {
    std::string orderId, goodsId, goodsName;
};

class AfterSaleRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    void SetUp() override {
        MoreTabRoadTest::SetUp();
        logIn(kDemoUser, kDemoPassword);
    }
    void TearDown() override {
        kit::ActionSheet::resetAll();
        MoreTabRoadTest::TearDown();
    }
    std::string twin(const std::string& base) const {
        return base + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    // The history list as a member reaches it from the 更多 tab: the phone
    // through the order menu's row, the tablet by its tab.
    std::shared_ptr<TamvoOrderListViewController> openHistory() {
        return openOrders(OrderListModel::kHistory);
    }
    // The goods detail a tap on the order's goods line opens.
    std::shared_ptr<TamvoGoodsVC> goodsOfLine(TamvoOrderListViewController& list, const PaidLine& paid) {
        cardButton(list, paid.orderId, "晒单");  // the card scrolled to the top
        auto* name = host().find<kit::Label>([&](kit::Label& l) {
            return l.text() == paid.goodsName && host::HeadlessHost::isVisible(l) &&
                   testing_support::insideItsClips(l);
        });
        if (!name || !host().tapAt(host::HeadlessHost::screenCenter(*name)) || !settleRoad()) return nullptr;
        return topOf<TamvoGoodsVC>(list.navigationController());
    }
    // The first line of the listed paid orders that `doneKey` does not mark.
    static PaidLine paidLine(const TamvoOrderListViewController& list, const char* doneKey) {
        for (const auto& order : list.model().orders()) {
            if (!order || !order->orderArray()) continue;
            for (const auto& line : *order->orderArray())
                if (!base::json::boolValue(line, doneKey))
                    return {order->orderId(), base::json::stringValue(line, "goodsid"),
                            base::json::stringValue(line, "goodsname")};
        }
        ADD_FAILURE() << "the history lists no paid line without " << doneKey;
        return {};
    }
    static bool marked(const TamvoOrderListViewController& list, const PaidLine& paid, const char* key) {
        auto order = list.model().order(paid.orderId);
        if (!order || !order->orderArray()) return false;
        for (const auto& line : *order->orderArray())
            if (base::json::stringValue(line, "goodsid") == paid.goodsId)
                return base::json::boolValue(line, key);
        return false;
    }
    // A button of the order's card, its card scrolled to the top first.
    TamvoCustomOrderButton* cardButton(TamvoOrderListViewController& list, const std::string& orderId,
                                       const std::string& title) {
        const auto& orders = list.model().orders();
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (orders[i]->orderId() == orderId)
                list.orderTable().scrollToRowAtIndexPath(kit::IndexPath::forRow(int(i), 0),
                                                         kit::TableViewScrollPosition::Top, false);
        }
        host().advance(0.1);
        return host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
            return b.orderId() == orderId && b.currentTitle() == title && host::HeadlessHost::isVisible(b);
        });
    }
    // The card's `title` button tapped: the lines its sheet offers ("取消" left out), or none when an
    // alert says every line is done.
    std::vector<std::string> offeredBy(TamvoOrderListViewController& list, const PaidLine& paid,
                                       const std::string& title) {
        auto* button = cardButton(list, paid.orderId, title);
        EXPECT_NE(button, nullptr) << title;
        if (!button || !host().tap(*button)) return {"(no " + title + ")"};
        host().advance(0.5);
        // The tablet's box stands by the button that asked for it.
        if (const auto sheets = kit::ActionSheet::visibleSheets();
            !sheets.empty() && idiom() == kit::Idiom::Tablet)
            EXPECT_TRUE(testing_support::sheetStandsBy(*sheets.back(), *button)) << title;
        auto titles = orders_test::sheetTitles();
        if (titles.empty()) {
            EXPECT_TRUE(kit::AlertView::visibleAlert()) << "neither sheet nor alert";
            host().tapAlertButton("确定");
            idle();
            return {};
        }
        titles.erase(std::remove(titles.begin(), titles.end(), "取消"), titles.end());
        return titles;
    }
    // The sheet's button `title` tapped.
    bool tapSheetButton(const std::string& title) {
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return false;
        for (auto* b : sheets.back()->buttons()) {
            if (b->currentTitle() != title) continue;
            const bool tapped = host().tap(*b);
            idle();
            return tapped;
        }
        return false;
    }
    // The sheet put away as a person does: 取消 on the phone, a tap beside it on the tablet. True
    // when no sheet shows afterwards.
    bool cancelSheet() {
        if (!kit::ActionSheet::visibleSheets().empty()) {
            if (idiom() == kit::Idiom::Phone) {
                tapSheetButton("取消");
            } else {
                host().tapAt({5, 5});
                idle();
            }
        }
        return kit::ActionSheet::visibleSheets().empty();
    }
    // The sheet's line `title` chosen: the composer the list shows for it.
    template <class Composer>
    std::shared_ptr<Composer> choose(TamvoOrderListViewController& list, const std::string& title) {
        if (!tapSheetButton(title)) return nullptr;
        if (auto presented = std::dynamic_pointer_cast<Composer>(list.presentedViewController()))
            return presented;
        return topOf<Composer>(list.navigationController());
    }
    bool keep(const std::string& screen) {
        return testing_support::renderScreenshot(
            host(), tempDir() / ("orders-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    // Waits for the alert saying `message` and answers it with 确定.
    bool answerAlert(const std::string& message) {
        const bool shown = runUntil([&] {
            host().advance(0.1);
            auto alert = kit::AlertView::visibleAlert();
            return alert && alert->message() == message;
        });
        host().advance(0.5);
        const bool answered = shown && host().tapAlertButton("确定");
        idle();
        return answered && !kit::AlertView::visibleAlert();
    }
    void pickFromLibrary(TamvoBaskOrderForm& composer, std::size_t index) {
        const auto before = composer.pictures().size();
        auto& library = composer.pictureButton(TamvoBaskOrderForm::kLibraryTag);
        ASSERT_TRUE(host().tap(library));
        idle();
        auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag + int(index));
        ASSERT_TRUE(thumbnail);
        if (!phone()) {
            // The album stands beside the button tapped for it, its arrow on it
            // (found from its picture: the button shares the album's title).
            TamvoPickerController* picker = nullptr;
            for (kit::Responder* next = thumbnail; next && !picker; next = next->nextResponder())
                picker = dynamic_cast<TamvoPickerController*>(next);
            ASSERT_TRUE(picker && picker->popover());
            EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), library)) << "相册";
        }
        ASSERT_TRUE(host().tap(*thumbnail));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return composer.pictures().size() > before;
        }));
        idle();
    }
    // The goods detail of `goodsId` as the goods lists push it.
    std::shared_ptr<TamvoGoodsVC> goodsByName(const std::string& goodsId) {
        auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(
            open(testing_support::GoodsDetailSteps::registerGoods(idiom(), goodsId)));
        if (detail && detail->navigationController())
            detail->navigationController()->setNavigationBarHidden(true);
        return detail;
    }
    // The show-order list the detail's 晒单 row opens.
    std::shared_ptr<TamvoShowOrderListVC> showOrdersOf(TamvoGoodsVC& detail) {
        if (!detail.navigationController()) return nullptr;
        if (!testing_support::GoodsDetailSteps(host()).tapShowOrderRow(detail)) return nullptr;
        idle();
        EXPECT_EQ(host().findByText("即将推出"), nullptr);
        return topOf<TamvoShowOrderListVC>(detail.navigationController());
    }
    template <class Screen>
    std::shared_ptr<Screen> topOf(kit::NavigationController* navigation) {
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->viewControllers().back()) : nullptr;
    }
};

// Road: 评价 on a paid order's card in the history, a line from the sheet, a comment.
TEST_P(AfterSaleRoadTest, ACommentOnAPaidLineShowsInTheGoodsCommentList) {
    auto history = openHistory();
    ASSERT_TRUE(history);
    const auto paid = paidLine(*history, OrderListModel::kCommentKey);
    ASSERT_FALSE(paid.orderId.empty());
    const auto offered = offeredBy(*history, paid, "评价");
    ASSERT_NE(std::find(offered.begin(), offered.end(), paid.goodsName), offered.end());
    auto composer = choose<TamvoCommentViewController>(*history, paid.goodsName);
    ASSERT_TRUE(composer) << "the sheet's line opened no comment screen";
    // The phone list presents the comment, the tablet list pushes it.
    EXPECT_EQ(history->presentedViewController() == composer, idiom() == kit::Idiom::Phone);
    EXPECT_NE(host().findByText(paid.goodsName), nullptr);
    EXPECT_TRUE(everyControlTappable());

    ASSERT_TRUE(host().tap(composer->ratingButton(1)));  // 好评
    auto& stars = composer->starView();
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(stars, {stars.bounds().size.width * 0.7, 8})));
    EXPECT_EQ(stars.rateNum(), 4);
    // The keyboard leaves 发表 where the finger found it and the text in sight above it.
    auto* bar = after_sale_test::shownBar(host());
    ASSERT_TRUE(bar);
    const auto sendAt = host::HeadlessHost::screenCenter(bar->rightButton());
    ASSERT_TRUE(host().tap(composer->contentTextView()));
    ASSERT_TRUE(host().typeText("包装完好，手感很好"));
    host().advance(1);
    EXPECT_EQ(host::HeadlessHost::screenCenter(bar->rightButton()), sendAt);
    auto& text = composer->contentTextView();
    EXPECT_LE(host::HeadlessHost::screenPoint(text, {0, text.bounds().size.height}).y,
              kit::Keyboard::shared().frame().minY());
    EXPECT_TRUE(everyControlTappable()) << "with the keyboard up";
    composer->view()->endEditing(true);
    idle();
    EXPECT_TRUE(keep("comment"));
    ASSERT_TRUE(tapBarButton(host(), true));
    idle();
    ASSERT_TRUE(answerAlert("发表成功"));
    EXPECT_FALSE(composer->isViewLoaded() && host::HeadlessHost::isVisible(*composer->view()));
    EXPECT_TRUE(host::HeadlessHost::isVisible(history->orderTable()));

    // The list heard of it: its sheet no longer offers the line, and the server marks it too.
    EXPECT_TRUE(marked(*history, paid, OrderListModel::kCommentKey));
    const auto after = offeredBy(*history, paid, "评价");
    EXPECT_EQ(std::find(after.begin(), after.end(), paid.goodsName), after.end());
    ASSERT_TRUE(cancelSheet());
    auto again = testing_support::Pending<TamvoShopCartManager::Lines>::make();
    TamvoShopCartManager::shopCartManager()->getOrderList(
        {{"orderType", "2"}, {"pager.pageSize", "4"}, {"pager.pageNumber", "1"}}, again->shopSuccess(),
        again->failure());
    ASSERT_TRUE(await(again));
    bool commented = false;
    for (const auto& order : again->value.value_or(TamvoShopCartManager::Lines{}))
        if (order && order->orderId() == paid.orderId && order->orderArray())
            for (const auto& line : *order->orderArray())
                commented |= base::json::stringValue(line, "goodsid") == paid.goodsId &&
                             base::json::boolValue(line, "iscomment");
    EXPECT_TRUE(commented);

    // The goods' comment list, from the goods line's detail, shows it first.
    auto detail = goodsOfLine(*history, paid);
    ASSERT_TRUE(detail) << "the goods line opened no goods detail";
    ASSERT_TRUE(tapRow(*detail->goodsTableView(), kCommentsRow));
    auto comments = topOf<TamvoGoodsComment>(history->navigationController());
    ASSERT_TRUE(comments) << "the comment row opened no comment list";
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(host::HeadlessHost::isVisible(*comments->view()));
    ASSERT_FALSE(comments->rows().empty());
    EXPECT_EQ(comments->rows()[0].content, "包装完好，手感很好");
    EXPECT_EQ(comments->rows()[0].level, 4);
    const auto stored = sampleServer().database().queryOne(
        "SELECT comm_type, level FROM goods_comment WHERE order_id = ? AND goods_id = ?",
        {std::stoll(paid.orderId), std::stoll(paid.goodsId)});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text("comm_type"), "positive");
}

// A comment the server stores after the program gave up: not said to be
// not done; 发表 again looks first, finds the line marked and closes as
// after an answer, and the server holds one comment.
TEST_P(AfterSaleRoadTest, ALateCommentIsFoundStoredAndNotStoredTwice) {
    auto history = openHistory();
    ASSERT_TRUE(history);
    const auto paid = paidLine(*history, OrderListModel::kCommentKey);
    ASSERT_FALSE(paid.orderId.empty());
    offeredBy(*history, paid, "评价");
    auto composer = choose<TamvoCommentViewController>(*history, paid.goodsName);
    ASSERT_TRUE(composer);
    ASSERT_TRUE(host().tap(composer->ratingButton(1)));  // 好评
    ASSERT_TRUE(host().tap(composer->contentTextView()));
    ASSERT_TRUE(host().typeText("晚到的评价"));
    composer->view()->endEditing(true);
    idle();

    answerLate();
    ASSERT_TRUE(tapBarButton(host(), true));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*composer->view()));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoCommentViewController::kSendDeed), std::string::npos) << words;
    ASSERT_TRUE(pressAlertButton(0));
    carryOutLateRequests();

    ASSERT_TRUE(tapBarButton(host(), true));
    idle();
    host().advance(1);
    EXPECT_FALSE(composer->isViewLoaded() && host::HeadlessHost::isVisible(*composer->view()))
        << "found stored, the composer goes as after an answer";
    EXPECT_TRUE(marked(*history, paid, OrderListModel::kCommentKey));
    const auto comments =
        sampleServer().database().query("SELECT id FROM goods_comment WHERE order_id = ? AND goods_id = ?",
                                        {std::stoll(paid.orderId), std::stoll(paid.goodsId)});
    EXPECT_EQ(comments.size(), 1u);
}

// Road: 晒单 on a paid order's card in the history, a line from the sheet, two pictures.
TEST_P(AfterSaleRoadTest, AShowOrderWithTwoPicturesLeadsTheGoodsShowOrdersAndTakesAReply) {
    auto history = openHistory();
    ASSERT_TRUE(history);
    const auto paid = paidLine(*history, OrderListModel::kShowOrderKey);
    ASSERT_FALSE(paid.orderId.empty());
    const auto offered = offeredBy(*history, paid, "晒单");
    ASSERT_NE(std::find(offered.begin(), offered.end(), paid.goodsName), offered.end());
    auto composer = choose<TamvoBaskOrderForm>(*history, paid.goodsName);
    ASSERT_TRUE(composer) << "the sheet's line opened no show-order composer";
    EXPECT_EQ(history->presentedViewController(), composer) << "presented on both";
    EXPECT_TRUE(everyControlTappable());

    pickFromLibrary(*composer, 0);
    pickFromLibrary(*composer, 4);
    ASSERT_EQ(composer->pictures().size(), 2u);
    EXPECT_TRUE(everyControlTappable()) << "with two pictures";
    composer->titleText().setText("到手一周的感受");
    ASSERT_TRUE(host().tap(composer->contentView()));
    ASSERT_TRUE(host().typeText("屏幕清晰，续航一天没问题。"));
    EXPECT_TRUE(everyControlTappable()) << "with the keyboard up";
    composer->view()->endEditing(true);
    idle();
    EXPECT_TRUE(keep("compose"));
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(answerAlert("晒单成功"));
    EXPECT_FALSE(history->presentedViewController());

    // The list heard of it: its sheet no longer offers the line.
    EXPECT_TRUE(marked(*history, paid, OrderListModel::kShowOrderKey));
    const auto after = offeredBy(*history, paid, "晒单");
    EXPECT_EQ(std::find(after.begin(), after.end(), paid.goodsName), after.end());
    ASSERT_TRUE(cancelSheet());

    // The goods line's detail: its 晒单 row opens the real list, the new post first.
    auto detail = goodsOfLine(*history, paid);
    ASSERT_TRUE(detail) << "the goods line opened no goods detail";
    auto list = showOrdersOf(*detail);
    ASSERT_TRUE(list) << "the 晒单 row opened no show-order list";
    EXPECT_TRUE(everyControlTappable());
    auto* navigation = list->navigationController();
    ASSERT_FALSE(list->showOrderList().empty());
    EXPECT_EQ(list->showOrderList()[0].title, "到手一周的感受");
    EXPECT_TRUE(after_sale_test::rowsReadAsTwoLines(*list));
    EXPECT_TRUE(keep("showorders"));

    ASSERT_TRUE(tapRow(list->showTableView(), 0));
    auto post = topOf<TamvoShowOrderDetailVC>(navigation);
    ASSERT_TRUE(post);
    EXPECT_TRUE(everyControlTappable());
    auto pictures = host().findAll<kit::RemoteImageView>(
        [&](kit::RemoteImageView& v) { return v.superview() == &post->picScrollView(); });
    ASSERT_EQ(pictures.size(), 2u);
    for (const auto* picture : pictures) {
        ASSERT_TRUE(picture->image());
        EXPECT_FALSE(picture->image() == picture->placeholder());  // the uploaded picture arrived
    }
    EXPECT_EQ(base::json::stringValue(post->showOrderItem(), "content"), "屏幕清晰，续航一天没问题。");

    ASSERT_TRUE(tapBarButton(host(), true));  // 回复
    idle();
    auto reply = topOf<TamvoShowOrderReplyVC>(navigation);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(host().typeText("请问是哪个颜色？"));
    idle();
    EXPECT_TRUE(keep("reply"));
    ASSERT_TRUE(tapBarButton(host(), true));  // 发送
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return topOf<TamvoShowOrderDetailVC>(navigation) == post;
    }));
    idle();
    ASSERT_FALSE(post->replyArr().empty());
    EXPECT_EQ(post->replyArr().back().content, "请问是哪个颜色？");
}

// A seeded post with three pictures, as a member opens it from the goods
// detail's show-orders, whose rows read as two lines each.
TEST_P(AfterSaleRoadTest, ASeededPostShowsItsThreePicturesSideBySide) {
    const auto seeded = sampleServer().database().queryOne(
        "SELECT s.id, s.goods_id FROM show_order s WHERE (SELECT COUNT(*) FROM show_order_image i"
        " WHERE i.show_order_id = s.id) = 3 ORDER BY s.goods_id, s.id LIMIT 1");
    ASSERT_TRUE(seeded);
    const auto goodsId = std::to_string(seeded->integer("goods_id"));
    auto detail = goodsByName(goodsId);
    ASSERT_TRUE(detail);
    auto list = showOrdersOf(*detail);
    ASSERT_TRUE(list);
    // The seeded posts' texts differ in length; their rows do not.
    EXPECT_TRUE(after_sale_test::rowsReadAsTwoLines(*list));
    const auto wanted = std::to_string(seeded->integer("id"));
    std::size_t index = 0;
    while (index < list->showOrderList().size() &&
           base::json::stringValue(list->showOrderList()[index].item, "id") != wanted)
        ++index;
    ASSERT_LT(index, list->showOrderList().size());
    ASSERT_TRUE(tapRow(list->showTableView(), int(index)));
    auto post = topOf<TamvoShowOrderDetailVC>(list->navigationController());
    ASSERT_TRUE(post);
    EXPECT_DOUBLE_EQ(post->picScrollView().contentSize().width, 480);
    EXPECT_FALSE(post->picScrollView().isHidden());
    EXPECT_TRUE(keep("showorder"));
}

TAMVO_BOTH_IDIOMS(AfterSaleRoadTest);

}  // namespace

}  // namespace after_sale_road_test
