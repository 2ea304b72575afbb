// Roads of the after-sale screens against the seeded sample server, on both
// idioms, as the demo member takes them: a goods line of one of the member's
// paid orders (fetched through the manager as the order list fetches it) is
// commented on and shown off with two pictures from the photo library; the
// goods' comment list then shows the comment, and the goods detail's 晒单
// row opens the show-orders with the new post first, its detail with both
// pictures, and a reply that shows on return. The composers are opened by
// class name from a stand-in for the order list, as the list opens them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AfterSaleSteps.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsComment.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/AlertView.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "orders/TamvoBaskOrderForm.h"
#include "orders/TamvoCommentViewController.h"
#include "orders/TamvoShowOrderDetailVC.h"
#include "orders/TamvoShowOrderListVC.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/GoodsDetailSteps.h"
#include "support/Pending.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoScreens.h"

namespace after_sale_road_test {

namespace {

using after_sale_test::tapBarButton;
using base::json::Json;
constexpr const char* kCarrier = "AfterSaleRoadOrderList";

// Where the order list would stand: the composers are opened from it.
class OrderListStandIn : public kit::ViewController {
  public:
    void loadView() override {
        setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
        view()->setBackgroundColor(gfx::Color::white());
    }
    // The program shows the order lists and the goods detail under their own bars.
    void viewWillAppear(bool) override {
        if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    }
};

struct PaidLine {
    std::string orderId, orderTime;
    Json line;
};

class AfterSaleRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void SetUp() override {
        ScreenRoadTest::SetUp();
        kit::ClassRegistry::shared().registerClass(kCarrier,
                                                   [] { return std::make_shared<OrderListStandIn>(); });
        logIn(kDemoUser, kDemoPassword);
    }
    std::string twin(const std::string& base) const {
        return base + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    // The first line of the member's paid orders not yet commented (or shown), four orders a page as
    // the order list asks them.
    PaidLine paidLine(const char* doneKey) {
        auto orders = testing_support::Pending<TamvoShopCartManager::Lines>::make();
        TamvoShopCartManager::shopCartManager()->getOrderList(
            {{"orderType", "2"}, {"pager.pageSize", "4"}, {"pager.pageNumber", "1"}}, orders->shopSuccess(),
            orders->failure());
        EXPECT_TRUE(await(orders));
        for (const auto& order : orders->value.value_or(TamvoShopCartManager::Lines{})) {
            if (!order || !order->orderArray()) continue;
            for (const auto& line : *order->orderArray())
                if (!base::json::boolValue(line, doneKey))
                    return {order->orderId(), order->orderTime(), line};
        }
        ADD_FAILURE() << "no paid line without " << doneKey;
        return {};
    }
    // The order list's stand-in, and `composer` shown from it as the list shows it.
    std::shared_ptr<OrderListStandIn> showFromList(const std::shared_ptr<kit::ViewController>& composer,
                                                   bool pushed) {
        auto list = std::dynamic_pointer_cast<OrderListStandIn>(open(kCarrier));
        if (!list) return nullptr;
        if (pushed && list->navigationController())
            list->navigationController()->pushViewController(composer, true);
        else
            list->presentViewController(composer, true);
        idle();
        return list;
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
        ASSERT_TRUE(host().tap(composer.pictureButton(TamvoBaskOrderForm::kLibraryTag)));
        idle();
        auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag + int(index));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(host().tap(*thumbnail));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return composer.pictures().size() > before;
        }));
        idle();
    }
    // The goods detail of `goodsId` as the goods lists push it, and the show-order list its 晒单 row opens.
    std::shared_ptr<TamvoShowOrderListVC> showOrdersOf(const std::string& goodsId) {
        auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(
            open(testing_support::GoodsDetailSteps::registerGoods(idiom(), goodsId)));
        if (!detail || !detail->navigationController()) return nullptr;
        detail->navigationController()->setNavigationBarHidden(true);
        auto& table = *detail->goodsTableView();
        table.scrollToRowAtIndexPath(kit::IndexPath::forRow(4, 0), kit::TableViewScrollPosition::Top, false);
        host().settle();
        auto* row =
            host().find<KQShowOrderCell>([](KQShowOrderCell& c) { return host::HeadlessHost::isVisible(c); });
        // Its caption, at the row's left end.
        if (!row || !host().tapAt(host::HeadlessHost::screenPoint(*row, {30, row->bounds().size.height / 2})))
            return nullptr;
        idle();
        EXPECT_EQ(host().findByText("即将推出"), nullptr);
        return topOf<TamvoShowOrderListVC>(detail->navigationController());
    }
    template <class Screen>
    std::shared_ptr<Screen> topOf(kit::NavigationController* navigation) {
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->viewControllers().back()) : nullptr;
    }
};

TEST_P(AfterSaleRoadTest, ACommentOnAPaidLineShowsInTheGoodsCommentList) {
    const auto paid = paidLine("iscomment");
    ASSERT_FALSE(paid.orderId.empty());
    const auto goodsId = base::json::stringValue(paid.line, "goodsid");
    auto composer = std::dynamic_pointer_cast<TamvoCommentViewController>(
        createScreen(twin("TamvoCommentViewController"), "商品评价"));
    ASSERT_TRUE(composer);
    auto probe = std::make_shared<after_sale_test::OrderListProbe>();
    composer->setGoodsDic(paid.line);
    composer->setOrderId(paid.orderId);
    composer->setTimeString(paid.orderTime);
    composer->setDelegate(probe);
    // The phone list presents the comment, the tablet list pushes it.
    auto list = showFromList(composer, idiom() == kit::Idiom::Tablet);
    ASSERT_TRUE(list);
    EXPECT_NE(host().findByText(base::json::stringValue(paid.line, "goodsname")), nullptr);

    ASSERT_TRUE(host().tap(composer->ratingButton(1)));  // 好评
    auto& stars = composer->starView();
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(stars, {stars.bounds().size.width * 0.7, 8})));
    EXPECT_EQ(stars.rateNum(), 4);
    ASSERT_TRUE(host().tap(composer->contentTextView()));
    ASSERT_TRUE(host().typeText("包装完好，手感很好"));
    composer->view()->endEditing(true);
    idle();
    EXPECT_TRUE(keep("comment"));
    ASSERT_TRUE(tapBarButton(host(), true));
    idle();
    ASSERT_EQ(probe->comments.size(), 1u);
    EXPECT_EQ(probe->comments[0].first, paid.orderId);
    EXPECT_EQ(probe->comments[0].second, goodsId);
    ASSERT_TRUE(answerAlert("发表成功"));
    EXPECT_FALSE(composer->isViewLoaded() && host::HeadlessHost::isVisible(*composer->view()));

    // The order list no longer offers the line.
    auto again = testing_support::Pending<TamvoShopCartManager::Lines>::make();
    TamvoShopCartManager::shopCartManager()->getOrderList(
        {{"orderType", "2"}, {"pager.pageSize", "4"}, {"pager.pageNumber", "1"}}, again->shopSuccess(),
        again->failure());
    ASSERT_TRUE(await(again));
    bool commented = false;
    for (const auto& order : again->value.value_or(TamvoShopCartManager::Lines{}))
        if (order && order->orderId() == paid.orderId && order->orderArray())
            for (const auto& line : *order->orderArray())
                commented |= base::json::stringValue(line, "goodsid") == goodsId &&
                             base::json::boolValue(line, "iscomment");
    EXPECT_TRUE(commented);

    // The goods' comment list shows it first.
    auto comments =
        std::dynamic_pointer_cast<TamvoGoodsComment>(createScreen(twin("TamvoGoodsComment"), "商品评价"));
    ASSERT_TRUE(comments);
    comments->setProduct_id(goodsId);
    ASSERT_TRUE(list->navigationController());
    list->navigationController()->pushViewController(comments, true);
    idle();
    ASSERT_FALSE(comments->rows().empty());
    EXPECT_EQ(comments->rows()[0].content, "包装完好，手感很好");
    EXPECT_EQ(comments->rows()[0].level, 4);
    const auto stored = sampleServer().database().queryOne(
        "SELECT comm_type, level FROM goods_comment WHERE order_id = ? AND goods_id = ?",
        {std::stoll(paid.orderId), std::stoll(goodsId)});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text("comm_type"), "positive");
}

TEST_P(AfterSaleRoadTest, AShowOrderWithTwoPicturesLeadsTheGoodsShowOrdersAndTakesAReply) {
    const auto paid = paidLine("isshoworder");
    ASSERT_FALSE(paid.orderId.empty());
    const auto goodsId = base::json::stringValue(paid.line, "goodsid");
    auto composer = std::dynamic_pointer_cast<TamvoBaskOrderForm>(
        createScreen(idiom() == kit::Idiom::Tablet ? "TamvoBaskViewController_iPad"
                                                   : "TamvoBaskOrderViewController_iPhone",
                     "商品晒单"));
    ASSERT_TRUE(composer);
    auto probe = std::make_shared<after_sale_test::OrderListProbe>();
    composer->setGoodsDic(paid.line);
    composer->setOrderId(paid.orderId);
    composer->setDelegate(probe);
    ASSERT_TRUE(showFromList(composer, false));

    pickFromLibrary(*composer, 0);
    pickFromLibrary(*composer, 4);
    ASSERT_EQ(composer->pictures().size(), 2u);
    composer->titleText().setText("到手一周的感受");
    ASSERT_TRUE(host().tap(composer->contentView()));
    ASSERT_TRUE(host().typeText("屏幕清晰，续航一天没问题。"));
    composer->view()->endEditing(true);
    idle();
    EXPECT_TRUE(keep("compose"));
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(answerAlert("晒单成功"));
    ASSERT_EQ(probe->showOrders.size(), 1u);
    EXPECT_EQ(probe->showOrders[0].first, paid.orderId);
    EXPECT_EQ(probe->showOrders[0].second, goodsId);

    // The goods detail's 晒单 row opens the real list, the new post first.
    auto list = showOrdersOf(goodsId);
    ASSERT_TRUE(list) << "the 晒单 row opened no show-order list";
    auto* navigation = list->navigationController();
    ASSERT_FALSE(list->showOrderList().empty());
    EXPECT_EQ(list->showOrderList()[0].title, "到手一周的感受");
    EXPECT_TRUE(keep("showorders"));

    list->didSelectRowAtIndexPath(list->showTableView(), kit::IndexPath::forRow(0, 0));
    idle();
    auto post = topOf<TamvoShowOrderDetailVC>(navigation);
    ASSERT_TRUE(post);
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

// A seeded post with three pictures, as a member opens it from the goods detail.
TEST_P(AfterSaleRoadTest, ASeededPostShowsItsThreePicturesSideBySide) {
    const auto seeded = sampleServer().database().queryOne(
        "SELECT s.id, s.goods_id FROM show_order s WHERE (SELECT COUNT(*) FROM show_order_image i"
        " WHERE i.show_order_id = s.id) = 3 ORDER BY s.goods_id, s.id LIMIT 1");
    ASSERT_TRUE(seeded);
    const auto goodsId = std::to_string(seeded->integer("goods_id"));
    auto list = showOrdersOf(goodsId);
    ASSERT_TRUE(list);
    const auto wanted = std::to_string(seeded->integer("id"));
    std::size_t index = 0;
    while (index < list->showOrderList().size() &&
           base::json::stringValue(list->showOrderList()[index].item, "id") != wanted)
        ++index;
    ASSERT_LT(index, list->showOrderList().size());
    list->didSelectRowAtIndexPath(list->showTableView(), kit::IndexPath::forRow(int(index), 0));
    idle();
    auto post = topOf<TamvoShowOrderDetailVC>(list->navigationController());
    ASSERT_TRUE(post);
    EXPECT_DOUBLE_EQ(post->picScrollView().contentSize().width, 480);
    EXPECT_FALSE(post->picScrollView().isHidden());
    EXPECT_TRUE(keep("showorder"));
}

TAMVO_BOTH_IDIOMS(AfterSaleRoadTest);

}  // namespace

}  // namespace after_sale_road_test
