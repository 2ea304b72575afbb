// The goods detail in the headless host against the scripted server: choose
// a variant and put it in the cart, refused replies, the favourite mark and
// the maybe-like strip, on both idioms.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "checkout/CheckoutScreens.h"
#include "gfx/Image.h"
#include "goods/GoodsScreens.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "net/HttpClient.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/GoodsDetailSteps.h"
#include "support/ScreenTest.h"
#include "sys/SocialClient.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_detail_screen_test {

namespace {

// Action paths as the scripted server matches them. replyShop, hold and shopRequests all take them
// exactly as written here.
constexpr const char* kDetailAction = "goods!goodsDetial.action";
constexpr const char* kMaybeLikeAction = "goods!mayBelike.action";

// Two parameters of two values each, and three products. White with 128G has no product, so
// choosing white leaves 128G with no variant. saleType decides the hand-off title, and favourites
// is the count shown in the favourite button's title.
std::string detailReply(const std::string& saleType = "common", int favourites = 3) {
    return R"({"ResultStatus":200,"saleType":")" + saleType + R"(","favouriteCount":)" +
           std::to_string(favourites) + R"(,"goodsImages":["/img/a.png","/img/b.png"],
      "allParams":[
        {"specid":"1","name":"颜色","specificationValueStore":[{"id":"11","name":"黑"},{"id":"12","name":"白"}]},
        {"specid":"2","name":"容量","specificationValueStore":[{"id":"21","name":"64G"},{"id":"22","name":"128G"}]}],
      "prodlist":[
        {"productId":"101","productName":"星河 黑 64G","description":"d","price":"10.00","marketPrice":"12.00","firstPayment":"1.00","secondPayment":"9.00","packs":{"1":"11","2":"21"}},
        {"productId":"102","productName":"星河 黑 128G","description":"d","price":"20.00","marketPrice":"22.00","firstPayment":"2.00","secondPayment":"18.00","packs":{"1":"11","2":"22"}},
        {"productId":"103","productName":"星河 白 64G","description":"d","price":"30.00","marketPrice":"32.00","firstPayment":"3.00","secondPayment":"27.00","packs":{"1":"12","2":"21"}}]})";
}

class GoodsDetailScreenTest : public testing_support::ScreenTest {
  protected:
    // The registry is cleared before registering, so no screen class registered by an earlier test
    // is created. The maybe-like strip gets an empty list by default so every detail can finish
    // loading without a per-test reply.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        // A package hands over to the buyer form.
        registerCheckoutScreens();
        replyShop("GET", kMaybeLikeAction, R"({"ResultStatus":200,"goodsList":[]})");
    }
    // Undoes SetUp in reverse order: tour stops and registered classes go before the base tears
    // down.
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The registered class name of the detail for the current idiom.
    std::string twin() const {
        return idiom() == kit::Idiom::Tablet ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone";
    }

    // The summary dictionary is set before the push, because the screen reads it when it loads.
    // The screen is pushed without animation over a plain root, and the helper returns once the
    // detail request has finished. If the registry gives no TamvoGoodsVC, the helper fails an
    // expectation and returns null.
    std::shared_ptr<TamvoGoodsVC> showDetail(const std::string& goodsId = "1") {
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(twin(), "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->setProductInfoDict(base::json::Json{{"goodsId", goodsId},
                                                    {"name", "星河"},
                                                    {"imgurl", "/img/s.png"},
                                                    {"commentcount", 25},
                                                    {"level", 4},
                                                    {"shaidan", 2}});
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        host().advance(0);
        waitForDetail(*screen);
        return screen;
    }
    // Turns the clock in small steps until `done`, as a person waits for an answer.
    bool waitUntil(const std::function<bool()>& done) {
        return runUntil([&] {
            host().advance(0.25);
            return done();
        });
    }
    // Waits until the detail stops loading, then one more second so layout and animations started
    // by the reply finish.
    void waitForDetail(const TamvoGoodsVC& screen) {
        EXPECT_TRUE(waitUntil([&] { return !screen.isLoadingDetail(); }));
        host().advance(1);
    }
    // Exact title match; the first button found is returned.
    kit::Button* button(std::string_view title) {
        return host().find<kit::Button>([&](kit::Button& b) { return b.currentTitle() == title; });
    }
    // Brings row 3 into sight and taps `title` in it.
    bool tapInPanel(const TamvoGoodsVC& screen, std::string_view title) {
        // Row 3 holds the variant panel and the favourite button. Scrolling it to the top without
        // animation and settling puts the text on screen before it is searched for.
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host().settle();
        auto* view = host().findByText(title);
        // Where a person's finger lands: a caption passes the touch to the button under it.
        if (!view || !host().tapAt(host::HeadlessHost::screenCenter(*view))) return false;
        host().advance(0.5);
        return true;
    }
    // Keeps overwriting found, so the latest post with that name wins. Returns null when none was
    // posted.
    const base::Notification* lastPosted(const std::string& name) const {
        const base::Notification* found = nullptr;
        for (const auto& n : posted())
            if (n.name == name) found = &n;
        return found;
    }
    // Reads the device cart through the manager's callback. The result is whatever that callback
    // stored before the call returned, and stays empty if it has not called back.
    std::vector<std::shared_ptr<TamvoShopCartItem>> deviceCart() {
        std::vector<std::shared_ptr<TamvoShopCartItem>> lines;
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            [&](const net::Request*, const ShopCartList& list) { lines = list.lines; }, {});
        return lines;
    }
};

TEST_P(GoodsDetailScreenTest, TheFavouriteTitleStaysOnItsButtonWhateverTheCount) {
    // One, two and five digits. The title's drawn text rect, moved into the button's coordinates,
    // must lie inside the button's bounds.
    for (int count : {9, 36, 12345}) {
        SCOPED_TRACE(count);
        replyShop("GET", kDetailAction, detailReply("common", count));
        auto screen = showDetail();
        ASSERT_TRUE(screen);
        auto* favour = button("加入关注(" + std::to_string(count) + ")");
        ASSERT_NE(favour, nullptr);
        favour->layoutIfNeeded();
        auto& title = favour->titleLabel();
        const auto onButton = title.convertRect(title.textRectForBounds(title.bounds()), favour);
        EXPECT_TRUE(favour->bounds().contains(onButton))
            << "text from " << onButton.minX() << " to " << onButton.maxX() << " on a button "
            << favour->bounds().size.width << " wide";
    }
}

// Row 0 shows the summary's name until exactly one product is left, then that product's name and
// price.
TEST_P(GoodsDetailScreenTest, ChoosingValuesUntilOneVariantIsLeftPutsThatVariantInTheCart) {
    replyShop("GET", kDetailAction, detailReply());
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    // Row 0 names the goods, no variant, until the choice leaves one.
    ASSERT_NE(host().findByText("星河"), nullptr);
    EXPECT_EQ(host().findByText("星河 黑 64G"), nullptr);
    auto* handOff = button("加入购物车");
    ASSERT_NE(handOff, nullptr);
    EXPECT_FALSE(handOff->isEnabled());
    EXPECT_NE(button("加入关注(3)"), nullptr);

    ASSERT_TRUE(tapInPanel(*screen, "请选择-颜色、容量"));
    ASSERT_TRUE(tapInPanel(*screen, "黑"));
    // Black alone still leaves products 101 and 102, so the hand-off stays disabled.
    EXPECT_FALSE(button("加入购物车")->isEnabled());
    // Black with 128G leaves only product 102, whose name and price 20.00 then show.
    ASSERT_TRUE(tapInPanel(*screen, "128G"));
    ASSERT_NE(host().findByText("星河 黑 128G"), nullptr);
    EXPECT_NE(host().findByText("￥20.00"), nullptr);

    handOff = button("加入购物车");
    ASSERT_TRUE(handOff->isEnabled());
    ASSERT_TRUE(host().tap(*handOff));
    ASSERT_TRUE(waitUntil([&] { return postCount("AddNewItemToShopCartSuc") == 1; }));
    auto cart = deviceCart();
    ASSERT_EQ(cart.size(), 1u);
    // Product 102, quantity 1, price 20.0 parsed from "20.00". The image is the summary's
    // /img/s.png, not one of the reply's goodsImages.
    EXPECT_EQ(cart[0]->goodsId(), "102");
    EXPECT_EQ(cart[0]->goodsNum(), 1);
    EXPECT_DOUBLE_EQ(cart[0]->goodsPrice(), 20.0);
    EXPECT_EQ(cart[0]->goodsImage(), "/img/s.png");
}

TEST_P(GoodsDetailScreenTest, AGoodsWithoutParametersSellsAtOnceAndSaysSoWhenThePanelIsAsked) {
    // With allParams empty, the only product is the variant from the start, so the hand-off is
    // enabled without any choice.
    replyShop("GET", kDetailAction,
              R"({"ResultStatus":200,"saleType":"common","allParams":[],
                  "prodlist":[{"productId":"55","productName":"数据线","price":"9.00","packs":{}}]})");
    auto screen = showDetail();
    // The row says there is nothing to choose, with no dangling "请选择-", and says it again when tapped.
    EXPECT_EQ(host().find<kit::Label>([](kit::Label& l) { return l.text().rfind("请选择-", 0) == 0; }),
              nullptr);
    ASSERT_TRUE(tapInPanel(*screen, "暂无可选择参数"));
    // The row's text is also the text the HUD shows.
    EXPECT_EQ(hud().text, "暂无可选择参数");
    host().advance(2);  // the message goes by itself
    auto* handOff = button("加入购物车");
    ASSERT_TRUE(handOff && handOff->isEnabled());
    ASSERT_TRUE(host().tap(*handOff));
    ASSERT_TRUE(waitUntil([&] { return postCount("AddNewItemToShopCartSuc") == 1; }));
    auto cart = deviceCart();
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0]->goodsId(), "55");
}

TEST_P(GoodsDetailScreenTest, TapsWhileTheServerCartAnswersAddNothingMore) {
    // Logged in, so the add goes to the server cart. hold keeps its reply back so the second tap
    // lands while the first add is still pending.
    logIn();
    replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":false})");
    replyShop("GET", kDetailAction,
              R"({"ResultStatus":200,"saleType":"common","prodlist":[{"productId":"55","price":"9.00"}]})");
    server().hold("GET", shopPath("cart_item!add.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    auto screen = showDetail();
    auto* handOff = button("加入购物车");
    ASSERT_TRUE(handOff && handOff->isEnabled());
    ASSERT_TRUE(host().tap(*handOff));
    // The second tap waits until the first request has reached the server.
    ASSERT_TRUE(waitUntil([&] { return shopRequests("GET", "cart_item!add.action").size() == 1u; }));
    ASSERT_TRUE(host().tap(*handOff));
    host().advance(1);
    server().release();
    ASSERT_TRUE(waitUntil([&] { return postCount("AddNewItemToShopCartSuc") == 1; }));
    host().advance(1);
    // After release, the second tap added neither a request nor a success post.
    EXPECT_EQ(shopRequests("GET", "cart_item!add.action").size(), 1u);
    EXPECT_EQ(postCount("AddNewItemToShopCartSuc"), 1);
}

// Closed before its detail arrives, the detail takes its spinner with it;
// the late reply stops nothing another screen started.
TEST_P(GoodsDetailScreenTest, ClosedBeforeItsDetailArrivesItStopsItsSpinner) {
    // The detail reply is held, so the screen is still loading when it is popped.
    server().hold("GET", shopPath(kDetailAction), testing_support::FakeReply::json(detailReply()));
    auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(twin(), "x"));
    ASSERT_TRUE(screen);
    screen->setProductInfoDict(base::json::Json{{"goodsId", "1"}, {"name", "星河"}});
    show(std::make_shared<kit::ViewController>(), true);
    navigation()->pushViewController(screen, false);
    ASSERT_TRUE(runUntil([&] { return shopRequests("GET", kDetailAction).size() == 1u; }));
    // The frame after the push shows the wait of the screen now in sight.
    host().advance(0);
    settle();
    ASSERT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    navigation()->popViewControllerAnimated(false);
    // Drops the test's own reference after the pop.
    screen.reset();
    // The next frame shows no wait of a screen gone from sight.
    host().advance(0);
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // Turns the spinner back on as the next screen would. The late reply must leave it showing
    // after release.
    ProgressHUD::startIsEnabled(true);  // what the next screen shows
    server().release();
    // Waits until no request is in flight, so the held reply has been handled before the HUD is
    // read.
    ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
}

TEST_P(GoodsDetailScreenTest, ARefusedOrFailedDetailIsNotKeptAndIsAskedAgainOnReturn) {
    // A 500 leaves no detail and, with no sale type, no hand-off title.
    replyShopStatus("GET", kDetailAction, 500);
    auto screen = showDetail();
    EXPECT_TRUE(screen->goodsDetailInfo().is_null());
    EXPECT_EQ(button("加入购物车"), nullptr);  // no sale type, so no title

    // The reply is fixed before returning to the screen, so the second request succeeds. Pushing
    // and popping another controller brings the detail back into sight, which asks again.
    replyShop("GET", kDetailAction, detailReply());
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    navigation()->popViewControllerAnimated(false);
    host().advance(0);
    waitForDetail(*screen);
    EXPECT_EQ(shopRequests("GET", kDetailAction).size(), 2u);
    EXPECT_FALSE(screen->goodsDetailInfo().is_null());
    EXPECT_NE(button("加入购物车"), nullptr);

    // Coming back once the detail is here asks nothing more.
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    navigation()->popViewControllerAnimated(false);
    settle();
    // Still two requests: once the detail has arrived, returning asks nothing more.
    EXPECT_EQ(shopRequests("GET", kDetailAction).size(), 2u);
}

TEST_P(GoodsDetailScreenTest, TheFavouriteMarkFollowsOnlyWhatTheServerTook) {
    logIn();
    replyShop("GET", kDetailAction, detailReply("common", 0));
    replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":false})");
    // The add fails with 500. The title must keep count 0 and the mark must stay off.
    replyShopStatus("GET", "favourite!add.action", 500);
    auto screen = showDetail();
    auto& table = *screen->tableDelegate();
    ASSERT_TRUE(tapInPanel(*screen, "加入关注(0)"));
    ASSERT_TRUE(waitUntil([&] { return !table.isFavouriteUnderWay(); }));
    EXPECT_NE(button("加入关注(0)"), nullptr);
    EXPECT_FALSE(screen->tableDelegate()->hasAddToFavorItem());

    replyShop("GET", "favourite!add.action", R"({"ResultStatus":200})");
    // Two seconds pass before the second tap, matching the wait used for the parameter message.
    host().advance(2);
    ASSERT_TRUE(tapInPanel(*screen, "加入关注(0)"));
    ASSERT_TRUE(waitUntil([&] { return !table.isFavouriteUnderWay(); }));
    EXPECT_NE(button("取消关注(1)"), nullptr);
    EXPECT_TRUE(screen->tableDelegate()->hasAddToFavorItem());
    // After a successful add, the title flips to unmark with count 1.
    EXPECT_EQ(screen->tableDelegate()->likeNum(), 1);
}

TEST_P(GoodsDetailScreenTest, UnmarkingAMarkCountedAsNoneLeavesTheCountAtZero) {
    logIn();
    // The server counts none though the member's own mark stands.
    replyShop("GET", kDetailAction, detailReply("common", 0));
    replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":true})");
    replyShop("GET", "favourite!delete.action", R"({"ResultStatus":200})");
    // Both methods are answered, so the unmark succeeds whichever one it uses.
    replyShop("POST", "favourite!delete.action", R"({"ResultStatus":200})");
    auto screen = showDetail();
    auto& table = *screen->tableDelegate();
    // isFavourite answers asynchronously. The test waits for the mark before tapping to unmark.
    ASSERT_TRUE(waitUntil([&] { return table.hasAddToFavorItem(); }));
    ASSERT_TRUE(tapInPanel(*screen, "取消关注(0)"));
    ASSERT_TRUE(waitUntil([&] { return !table.isFavouriteUnderWay(); }));
    EXPECT_FALSE(table.hasAddToFavorItem());
    // Unmarking from zero must leave zero, not minus one.
    EXPECT_EQ(table.likeNum(), 0);
    EXPECT_NE(button("加入关注(0)"), nullptr);
}

TEST_P(GoodsDetailScreenTest, MaybeLikeTilesOpenTheirOwnGoodsInPlaceOfTheDetail) {
    replyShop("GET", kDetailAction, detailReply());
    // Three goods, the middle one without imgurl. The strip shows two tiles, so tile 1 is goods 7.
    replyShop("GET", kMaybeLikeAction,
              R"({"ResultStatus":200,"goodsList":[{"goodsId":"5","imgurl":"/a.png"},{"goodsId":"6"},
                                                   {"goodsId":"7","imgurl":"/c.png"}]})");
    auto screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->recommedPicsView()->imageURLArray().size() == 2u; }));
    // Tile 1 is the third goods: the one without a picture has no tile.
    auto* tile = screen->recommedPicsView()->viewWithTag(TamvoPicPageShowView::kTileTagBase + 1);
    ASSERT_NE(tile, nullptr);
    // Row 4 scrolled to the bottom, then the largest offset, so the strip lies on screen and can
    // take the tap.
    screen->goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(4, 0),
                                                     kit::TableViewScrollPosition::Bottom, false);
    screen->goodsTableView()->setContentOffset(screen->goodsTableView()->maximumContentOffset());
    host().advance(1);
    ASSERT_TRUE(host().tap(*tile));
    ASSERT_TRUE(waitUntil([&] { return shopRequests("GET", kDetailAction).size() == 2u; }));
    // The new detail replaces the old one: the stack stays at root plus one detail, and the second
    // request asks for id 7.
    ASSERT_EQ(navigation()->viewControllers().size(), 2u);
    EXPECT_NE(navigation()->viewControllers().back(), screen);
    EXPECT_EQ(shopRequests("GET", kDetailAction).back().queryValue("id"), "7");
}

// The goods' pictures come with the detail reply: whether the strip was
// still sliding to the summary's picture or had none to go to, they open on
// the first, centred, as soon as they show, and stay there.
TEST_P(GoodsDetailScreenTest, TheReplysPicturesOpenOnTheFirstCentred) {
    // Two cases: a non-empty summary picture, which the strip starts sliding to, and an empty one.
    struct Case {
        const char* name;
        const char* summaryPicture;
    };
    for (const Case& c : {Case{"the summary's picture still sliding in", "/img/s.png"},
                          Case{"a summary without a picture", ""}}) {
        SCOPED_TRACE(c.name);
        server().hold("GET", shopPath(kDetailAction), testing_support::FakeReply::json(detailReply()));
        // Requests are counted from here, because the scripted server keeps its record across both
        // cases.
        const auto asked = shopRequests("GET", kDetailAction).size();
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(twin(), "x"));
        ASSERT_TRUE(screen);
        screen->setProductInfoDict(base::json::Json{{"goodsId", "1"}, {"imgurl", c.summaryPicture}});
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        ASSERT_TRUE(runUntil([&] { return shopRequests("GET", kDetailAction).size() == asked + 1; }));
        host().advance(0.1);  // a slide of the strip would be under way
        server().release();
        ASSERT_TRUE(runUntil([&] {
            host().advance(0);
            return !screen->isLoadingDetail();
        }));
        auto& strip = *screen->goodsPicsView();
        ASSERT_EQ(strip.imageURLArray().size(), 2u);
        // offFirstPicture measures the first picture's distance from centre. It must be within
        // half a point as the pictures show and again two seconds later.
        EXPECT_NEAR(testing_support::GoodsDetailSteps::offFirstPicture(strip), 0, 0.5)
            << "as the pictures show";
        host().advance(2);
        EXPECT_NEAR(testing_support::GoodsDetailSteps::offFirstPicture(strip), 0, 0.5)
            << "once the strip is still";
    }
}

// A drag that stops between two pictures leaves the nearer one centred.
TEST_P(GoodsDetailScreenTest, ADraggedStripComesToRestOnTheNearerPicture) {
    auto reply = base::json::Json::parse(detailReply());
    // Six pictures give room to drag both ways from the third on either idiom.
    reply["goodsImages"] = {"/img/1.png", "/img/2.png", "/img/3.png",
                            "/img/4.png", "/img/5.png", "/img/6.png"};
    replyShop("GET", kDetailAction, reply.dump());
    auto screen = showDetail();
    auto& strip = *screen->goodsPicsView();
    auto tile = [&](int i) { return strip.viewWithTag(TamvoPicPageShowView::kTileTagBase + i); };
    ASSERT_TRUE(tile(5));
    // The step between neighbouring tile centres, i.e. one picture.
    const double apart = tile(1)->center().x - tile(0)->center().x;
    // Signed distance from tile i's centre to the centre of the visible strip.
    auto offCentre = [&](int i) {
        return tile(i)->center().x - (strip.contentOffset().x + strip.bounds().size.width / 2);
    };
    // From the third picture, where the strip can go either way on both idioms.
    strip.setContentOffset({strip.contentOffset().x + offCentre(2), 0});
    const auto middle = host::HeadlessHost::screenCenter(strip);
    struct Drag {
        double by;  // in pictures, the finger moving right
        int rests;
    };
    // Each drag starts where the last one rested. -0.3 from 2 stays at 2; -0.7 passes half a
    // picture and goes to 3; +0.6 from 3 goes back to 2; +0.4 from 2 stays at 2.
    for (const Drag& drag : {Drag{-0.3, 2}, Drag{-0.7, 3}, Drag{0.6, 2}, Drag{0.4, 2}}) {
        SCOPED_TRACE(drag.by);
        host().drag(middle, {middle.x + drag.by * apart, middle.y}, 1.0, 20);
        host().advance(2);
        EXPECT_NEAR(offCentre(drag.rests), 0, 0.5);
    }
}

TEST_P(GoodsDetailScreenTest, ARefreshedStripReplacesItsTiles) {
    replyShop("GET", kDetailAction, detailReply());
    auto screen = showDetail();
    auto& strip = *screen->goodsPicsView();
    int tiles = 0;
    for (const auto& view : strip.subviews())
        if (view->tag() >= TamvoPicPageShowView::kTileTagBase) ++tiles;
    EXPECT_EQ(tiles, 2);  // the reply's two pictures, not stacked on the summary's one
}

// Only the tablet detail is a TamvoHomePagePane. Marked as the home page, it posts
// HomeBackBtnTapped on back; the phone posts none. Both pop to the root.
TEST_P(GoodsDetailScreenTest, BackPopsAndInTheHomePagePaneFirstTellsTheHomePage) {
    replyShop("GET", kDetailAction, detailReply());
    auto screen = showDetail();
    auto* pane = dynamic_cast<TamvoHomePagePane*>(screen.get());
    ASSERT_EQ(pane != nullptr, idiom() == kit::Idiom::Tablet);
    if (pane) pane->setIsHomePage(true);
    auto* back = host().find<kit::Button>(
        [&](kit::Button& b) { return b.currentTitle() == "返回" && b.isDescendantOf(screen->view().get()); });
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(host().tap(*back));
    host().advance(1);
    EXPECT_EQ(postCount("HomeBackBtnTapped"), pane ? 1 : 0);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

// One variant that sells at once: a pre-order or a contract package.
std::string singleVariantReply(const std::string& saleType) {
    return R"({"ResultStatus":200,"saleType":")" + saleType + R"(","poolId":"9","allParams":[],
      "prodlist":[{"productId":"77","productName":"合约机","price":"3000.00","marketPrice":"3299.00","firstPayment":"500.00","secondPayment":"2500.00","packs":{}}]})";
}

TEST_P(GoodsDetailScreenTest, LoggedOutPreOrdersPackagesAndFavouritesAskForTheLogin) {
    // Each pass pushes another detail over the last. The login is asked for, nothing is posted
    // toward an order, and the detail stays on top.
    for (const char* saleType : {"preOrder", "combo"}) {
        SCOPED_TRACE(saleType);
        replyShop("GET", kDetailAction, singleVariantReply(saleType));
        auto screen = showDetail();
        ASSERT_TRUE(screen);
        auto* handOff = button(std::string(saleType) == "combo" ? "购买套餐" : "预定");
        ASSERT_TRUE(handOff && handOff->isEnabled());
        const int before = postCount("pushToLogin");
        ASSERT_TRUE(host().tap(*handOff));
        host().advance(0.5);
        EXPECT_EQ(postCount("pushToLogin"), before + 1);
        EXPECT_EQ(postCount("saveOrderView"), 0);
        EXPECT_EQ(postCount("AddComboGoodsToForOrder"), 0);
        EXPECT_EQ(navigation()->viewControllers().back(), screen);
    }
    auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(navigation()->viewControllers().back());
    ASSERT_TRUE(detail);
    detail->goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                     kit::TableViewScrollPosition::Top, false);
    host().settle();
    auto* favourite =
        host().find<kit::Button>([](kit::Button& b) { return b.currentTitle().rfind("加入关注", 0) == 0; });
    ASSERT_NE(favourite, nullptr);
    ASSERT_TRUE(host().tap(*favourite));
    host().advance(0.5);
    // Two pushToLogin posts from the loop plus one from the favourite tap.
    EXPECT_EQ(postCount("pushToLogin"), 3);
}

TEST_P(GoodsDetailScreenTest, APreOrderGoesToSettlementAtItsFirstPayment) {
    logIn();
    replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":false})");
    replyShop("GET", kDetailAction, singleVariantReply("preOrder"));
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    auto* handOff = button("预定");
    ASSERT_TRUE(handOff && handOff->isEnabled());
    ASSERT_TRUE(host().tap(*handOff));
    host().advance(0.5);
    ASSERT_EQ(postCount("saveOrderView"), 1);
    const auto* posted = lastPosted("saveOrderView");
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(std::any_cast<int>(posted->userInfo.at("orderType")), TamvoOrderSettlement::kPreOrder);
    const auto lines = std::any_cast<TamvoOrderSettlement::OrderLines>(posted->userInfo.at("orderArray"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->goodsId(), "77");
    // Settled at the first payment, 500, not the price of 3000.
    EXPECT_DOUBLE_EQ(lines[0]->goodsPrice(), 500.0);
    EXPECT_EQ(lines[0]->goodsNum(), 1);
}

TEST_P(GoodsDetailScreenTest, APackagePushesTheBuyerFormWithItsPoolAndVariant) {
    logIn();
    replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":false})");
    replyShop("GET", kDetailAction, singleVariantReply("combo"));
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    auto* handOff = button("购买套餐");
    ASSERT_TRUE(handOff && handOff->isEnabled());
    ASSERT_TRUE(host().tap(*handOff));
    host().advance(1);
    ASSERT_EQ(postCount("AddComboGoodsToForOrder"), 1);
    const auto* posted = lastPosted("AddComboGoodsToForOrder");
    ASSERT_NE(posted, nullptr);
    // poolId arrives as a string, and productId as a json value compared with "77".
    EXPECT_EQ(std::any_cast<std::string>(posted->userInfo.at("poolId")), "9");
    EXPECT_EQ(std::any_cast<base::json::Json>(posted->userInfo.at("productId")), "77");
    const auto lines = std::any_cast<TamvoOrderSettlement::OrderLines>(posted->userInfo.at("orderArray"));
    ASSERT_EQ(lines.size(), 1u);
    // The package line carries the full price, 3000, unlike a pre-order.
    EXPECT_DOUBLE_EQ(lines[0]->goodsPrice(), 3000.0);
    // The buyer form (a placeholder until its library lands) is pushed over the detail.
    ASSERT_EQ(navigation()->viewControllers().size(), 3u);
    EXPECT_NE(navigation()->viewControllers().back(), screen);
}

TEST_P(GoodsDetailScreenTest, ShareOffersFourPlatformsAndSharesTheGoodsText) {
    replyShop("GET", kDetailAction, detailReply());
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    auto* share = button("分享");
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(host().tap(*share));
    host().advance(1);
    ASSERT_TRUE(screen->shareSheet());
    auto& sheet = *screen->shareSheet()->sheet();
    ASSERT_TRUE(sheet.isVisible());
    // The first other button and the one three after it are checked by title. The timeline button
    // is then found by its own title.
    EXPECT_EQ(sheet.buttonTitleAtIndex(sheet.firstOtherButtonIndex()), "新浪微博");
    EXPECT_EQ(sheet.buttonTitleAtIndex(sheet.firstOtherButtonIndex() + 3), "腾讯微博");
    auto* wechat = host().find<kit::Button>([](kit::Button& b) { return b.currentTitle() == "微信朋友圈"; });
    ASSERT_NE(wechat, nullptr);
    // This device has the sharing key and WeChat set up.
    sys::SocialClient::shared().setAppKey("0123456789abcdef01234567");
    sys::SocialClient::shared().connectPlatform("wechat", "wx0123456789abcdef");
    const auto before = sys::SocialClient::shared().sharedItems().size();
    ASSERT_TRUE(host().tap(*wechat));
    // Polls in 50 ms steps until the HUD reports success.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().text == "分享成功";
    }));
    const auto& shared = sys::SocialClient::shared().sharedItems();
    ASSERT_EQ(shared.size(), before + 1);
    // One new shared item, aimed at the timeline, whose text starts with the fixed phrase and the
    // goods name.
    EXPECT_EQ(shared.back().target, "wxtimeline");
    EXPECT_EQ(shared.back().text.rfind("我在VYRK发现了一个不错的商品:\"星河\",", 0), 0u);
}

// The open panel's close arrow sits at the top right beside the first value
// line: the lines end left of it, so a tap there closes the panel, and a
// value too long for what is left of a line starts the next one, inside the
// lines where it takes its own taps.
TEST_P(GoodsDetailScreenTest, TheOpenPanelClosesFromItsArrowAndEveryValueTakesATap) {
    // Adds four colours, ids 13 to 16, the first a long name, each with a 64G product ("113" to
    // "116"). The value lines then wrap, and every value must still take a tap.
    auto reply = base::json::Json::parse(detailReply());
    auto& colours = reply["allParams"][0]["specificationValueStore"];
    const char* more[] = {"星河远航限定配色特别纪念版本", "深空灰", "远峰蓝", "暮光金"};
    for (int i = 0; i < 4; ++i) {
        const auto id = std::to_string(13 + i);
        colours.push_back({{"id", id}, {"name", more[i]}});
        reply["prodlist"].push_back({{"productId", "1" + id},
                                     {"productName", std::string("星河 ") + more[i]},
                                     {"price", "10.00"},
                                     {"packs", {{"1", id}, {"2", "21"}}}});
    }
    replyShop("GET", kDetailAction, reply.dump());
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapInPanel(*screen, "请选择-颜色、容量"));
    ASSERT_TRUE(screen->tableDelegate()->showCustomPackDetail());
    EXPECT_TRUE(everyControlTappable());

    auto* arrow = host().find<kit::Button>(
        [](kit::Button& b) { return b.currentImage() == gfx::Image::named("VYRK_iPhone_Arrow_down.png"); });
    ASSERT_NE(arrow, nullptr);
    // The tap goes to the arrow's screen centre through hit-testing, so a value line overlapping
    // it would take the touch instead.
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*arrow)));
    host().advance(0.5);
    EXPECT_FALSE(screen->tableDelegate()->showCustomPackDetail());
}

TEST_P(GoodsDetailScreenTest, TheTourShowsTheDetailWithItsPanelOpen) {
    replyShop("GET", kDetailAction, detailReply());
    const bool tablet = idiom() == kit::Idiom::Tablet;
    // The tour registers its own class names per idiom. With no summary set, the tour screen asks
    // for goods 1 and opens the panel.
    auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(
        createScreen(tablet ? kGoodsTourDetailTablet : kGoodsTourDetailPhone, "x"));
    ASSERT_TRUE(screen);
    show(std::make_shared<kit::ViewController>(), true);
    navigation()->pushViewController(screen, false);
    host().advance(0);
    waitForDetail(*screen);
    EXPECT_EQ(shopRequests("GET", kDetailAction).back().queryValue("id"), "1");
    EXPECT_TRUE(screen->tableDelegate()->showCustomPackDetail());
    // As the lists push it: on the phone no tab bar lies over its lower part.
    EXPECT_EQ(screen->hidesBottomBarWhenPushed(), !tablet);
}

// Instantiates every TEST_P of this fixture once per idiom.
TAMVO_BOTH_IDIOMS(GoodsDetailScreenTest);

}  // namespace

}  // namespace goods_detail_screen_test
