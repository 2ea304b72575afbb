// The favourite-goods lists in the headless host against the scripted
// server: the phone's swipe delete (once the server accepts), the tablet's
// two tiles a row, its edit mode and tile taps, and the empty picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoAttentionViewControllers.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_favourites_screen_test {

namespace {

// These action names are shared by the reply scripting and by the checks on recorded requests.
constexpr const char* kFavouriteListAction = "favourite!list.action";
constexpr const char* kFavouriteDeleteAction = "favourite!delete.action";

// Builds a list reply with count entries; count 0 gives an empty array. goodsId counts from 1
// while the name suffix counts from 0. For count 2 this gives ids "1" and "2", names 关注商品 0 and
// 关注商品 1, and levels 0 and 1, since level cycles through i % 6.
std::string favouriteList(int count) {
    std::string entries;
    for (int i = 0; i < count; ++i) {
        if (i) entries += ",";
        entries += R"({"goodsId":")" + std::to_string(i + 1) + R"(","name":"关注商品 )" + std::to_string(i) +
                   R"(","description":"大屏长续航","price":"99.00","commentcount":"12","level":)" +
                   std::to_string(i % 6) + "}";
    }
    return R"({"ResultStatus":200,"favouriteList":[)" + entries + "]}";
}

class GoodsFavouritesScreenTest : public testing_support::ScreenTest {
  protected:
    // The detail request is answered with status 500. Opening a goods still leaves a request whose
    // id the tests can check, with no detail content needed. The recommendations and
    // favourite-state requests get harmless replies.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        logIn();
        replyShop("GET", "goods!goodsDetial.action", R"({"ResultStatus":500})");
        replyShop("GET", "goods!mayBelike.action", R"({"ResultStatus":200,"goodsList":[]})");
        replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":true})");
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Scripts the list for count entries before the screen exists, then shows the idiom's screen
    // and waits for the load. An empty list cannot be waited on through dataArray, because its
    // size is already 0 before anything loads.
    std::shared_ptr<GoodsFavouritesVC> showFavourites(int count) {
        replyShop("GET", kFavouriteListAction, favouriteList(count));
        const auto name = idiom() == kit::Idiom::Tablet ? "TamvoAttentionViewController_ipad"
                                                        : "TamvoMyAttentionViewController";
        auto screen = std::dynamic_pointer_cast<GoodsFavouritesVC>(createScreen(name, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        // An empty list is loaded once the empty picture shows.
        EXPECT_TRUE(waitUntil([&] {
            return count == 0 ? screen->isShowingEmptyPicture()
                              : screen->dataArray().size() == std::size_t(count);
        }));
        host().advance(0.5);
        return screen;
    }
    // Each poll moves host time on by 0.25 s before asking, and runUntil decides when to give up.
    bool waitUntil(const std::function<bool()>& done) {
        return runUntil([&] {
            host().advance(0.25);
            return done();
        });
    }
};

class GoodsFavouritesPhoneTest : public GoodsFavouritesScreenTest {};
class GoodsFavouritesTabletTest : public GoodsFavouritesScreenTest {};

// This suite runs on both idioms. With no favourites the table is hidden, and the text 我的关注 can
// still be found on screen.
TEST_P(GoodsFavouritesScreenTest, NoFavouritesShowOnlyTheEmptyPicture) {
    auto screen = showFavourites(0);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isShowingEmptyPicture());
    EXPECT_TRUE(screen->mainTable().isHidden());
    EXPECT_NE(host().findByText("我的关注"), nullptr);
}

// A person's swipe over a row, quick or unhurried as a mouse drags it, shows
// 删除 and never opens the goods.
TEST_P(GoodsFavouritesPhoneTest, ASwipeShowsDeleteAndOpensNothing) {
    auto screen = showFavourites(3);
    ASSERT_TRUE(screen);
    auto& table = screen->mainTable();
    // Three drag durations, each dragging 120 points left in 12 steps. Row 1 is looked up again on
    // each round, and the top controller must still be the list, so no drag counted as a tap.
    for (const double seconds : {0.15, 0.45, 0.9}) {
        SCOPED_TRACE(seconds);
        auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
        ASSERT_TRUE(cell);
        const auto from = host::HeadlessHost::screenCenter(*cell);
        host().drag(from, {from.x - 120, from.y}, seconds, 12);
        host().advance(0.5);
        EXPECT_EQ(navigation()->viewControllers().back(), screen);
        ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
        EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
        // A tap beside it puts the row back.
        ASSERT_TRUE(host().tapAt({from.x, from.y + 70}));
        host().advance(0.5);
        EXPECT_EQ(navigation()->viewControllers().back(), screen);
    }
}

TEST_P(GoodsFavouritesPhoneTest, SwipeDeleteRemovesTheGoodsOnceTheServerAccepts) {
    auto screen = showFavourites(3);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isShowingEmptyPicture());
    auto& table = screen->mainTable();
    auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);

    // The first delete is answered with status 500.
    replyShopStatus("GET", kFavouriteDeleteAction, 500);
    ASSERT_TRUE(host().swipe(*cell, kit::SwipeLeft));
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(host().tap(*cell->deleteConfirmationButton()));
    // Exactly one delete request must have been sent.
    ASSERT_TRUE(waitUntil([&] { return shopRequests("GET", kFavouriteDeleteAction).size() == 1u; }));
    // One delete at a time: the next swipe's 删除 is taken once the refusal came back.
    ASSERT_TRUE(waitUntil([&] { return !screen->isRemoving(); }));
    // Two further seconds pass with no change, so a refused delete leaves all three goods.
    host().advance(2);
    EXPECT_EQ(screen->dataArray().size(), 3u);  // refused: the goods stays

    // Accepted, but the list was loaded again meanwhile with the goods first: it goes, not row 1.
    server().hold("GET", shopPath(kFavouriteDeleteAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(host().swipe(*cell, kit::SwipeLeft));
    ASSERT_TRUE(host().tap(*cell->deleteConfirmationButton()));
    ASSERT_TRUE(waitUntil([&] { return shopRequests("GET", kFavouriteDeleteAction).size() == 2u; }));
    // The request names the goods by its id: row 1 of the first list is goodsId "2".
    EXPECT_EQ(shopRequests("GET", kFavouriteDeleteAction).back().queryValue("id"), "2");
    // While the reply is held, nothing is removed yet.
    EXPECT_EQ(screen->dataArray().size(), 3u);
    replyShop("GET", kFavouriteListAction,
              R"({"ResultStatus":200,"favouriteList":[{"goodsId":"2","name":"b"},{"goodsId":"1","name":"a"},
                                                       {"goodsId":"3","name":"c"}]})");
    // The reload puts goods 2 first, and the test waits until the screen holds that new order.
    screen->loadData();
    ASSERT_TRUE(waitUntil([&] { return goodsJsonText(screen->dataArray()[0], "goodsId") == "2"; }));
    server().release();
    // After release, the removed goods is the one with id 2, now at index 0, leaving ids 1 and 3
    // and two table rows.
    ASSERT_TRUE(waitUntil([&] { return screen->dataArray().size() == 2u; }));
    host().advance(1);
    EXPECT_EQ(goodsJsonText(screen->dataArray()[0], "goodsId"), "1");
    EXPECT_EQ(goodsJsonText(screen->dataArray()[1], "goodsId"), "3");
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
}

// Row 2 holds goodsId "3", because ids count from 1. Tapping it requests that id and pushes a
// TamvoGoodsVC even though the detail reply is 500.
TEST_P(GoodsFavouritesPhoneTest, ARowOpensItsGoods) {
    auto screen = showFavourites(3);
    ASSERT_TRUE(screen);
    auto cell = screen->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0));
    ASSERT_TRUE(host().tap(*cell));
    ASSERT_TRUE(waitUntil([&] { return !shopRequests("GET", "goods!goodsDetial.action").empty(); }));
    EXPECT_EQ(shopRequests("GET", "goods!goodsDetial.action").back().queryValue("id"), "3");
    EXPECT_TRUE(std::dynamic_pointer_cast<TamvoGoodsVC>(navigation()->viewControllers().back()));
}

// With two tiles to a row, five goods need three rows. The last row has only its left tile,
// goodsId "5", so its right tile is hidden and it has no right delete button. Row 1's right tile
// is zero-based entry 3, which is goodsId "4".
TEST_P(GoodsFavouritesTabletTest, FiveGoodsMakeThreeRowsAndTheRightTileOfRowOneIsEntryThree) {
    auto screen = showFavourites(5);
    ASSERT_TRUE(screen);
    auto& table = screen->mainTable();
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    // The list scrolls to row 2, and settle gives the table time to create that row's cell.
    table.scrollToRowAtIndexPath(kit::IndexPath::forRow(2, 0), kit::TableViewScrollPosition::Bottom, false);
    settle();
    auto last = std::dynamic_pointer_cast<TamvoProductFliterCell_iPad>(
        table.cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->rightView().isHidden());
    EXPECT_EQ(last->viewWithTag(TamvoAttentionViewController_ipad::kRightDeleteTag), nullptr);

    table.scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableViewScrollPosition::Top, false);
    settle();
    auto row1 = std::dynamic_pointer_cast<TamvoProductFliterCell_iPad>(
        table.cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row1);
    ASSERT_TRUE(host().tap(row1->rightView()));
    ASSERT_TRUE(waitUntil([&] { return !shopRequests("GET", "goods!goodsDetial.action").empty(); }));
    EXPECT_EQ(shopRequests("GET", "goods!goodsDetial.action").back().queryValue("id"), "4");
}

// The left delete button of row 0 carries goodsId "1" as its orderId and stays hidden until
// editing begins. It is looked up again after 编辑 is tapped, and 完成 must be that same edit button.
TEST_P(GoodsFavouritesTabletTest, EditModeDeletesTheLeftGoodsOfRowZeroAndThePairsCloseUp) {
    auto screen = showFavourites(3);
    ASSERT_TRUE(screen);
    auto* deleteButton = host().find<TamvoCustomOrderButton>([](TamvoCustomOrderButton& b) {
        return b.tag() == TamvoAttentionViewController_ipad::kLeftDeleteTag && b.orderId() == "1";
    });
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_TRUE(deleteButton->isHidden());
    auto* edit = host().find<kit::Button>([](kit::Button& b) { return b.currentTitle() == "编辑"; });
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(host().tap(*edit));
    settle();
    deleteButton = host().find<TamvoCustomOrderButton>([](TamvoCustomOrderButton& b) {
        return b.tag() == TamvoAttentionViewController_ipad::kLeftDeleteTag && b.orderId() == "1";
    });
    ASSERT_NE(deleteButton, nullptr);
    ASSERT_FALSE(deleteButton->isHidden());
    EXPECT_EQ(host().find<kit::Button>([](kit::Button& b) { return b.currentTitle() == "完成"; }), edit);

    // The spinner over the list while the server answers; a second tap asks nothing more.
    server().hold("GET", shopPath(kFavouriteDeleteAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(host().tap(*deleteButton));
    ASSERT_TRUE(waitUntil([&] { return shopRequests("GET", kFavouriteDeleteAction).size() == 1u; }));
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    ASSERT_TRUE(host().tap(*deleteButton));
    host().advance(0.5);
    EXPECT_EQ(shopRequests("GET", kFavouriteDeleteAction).size(), 1u) << "the second tap asked again";
    server().release();
    // Once released, two goods remain and the deleted id was "1".
    ASSERT_TRUE(waitUntil([&] { return screen->dataArray().size() == 2u; }));
    EXPECT_EQ(shopRequests("GET", kFavouriteDeleteAction).back().queryValue("id"), "1");
    settle();
    // Two goods fit in one row, so the right tile shows again. The remaining goods, named 关注商品 1
    // and 关注商品 2, are both on screen.
    EXPECT_EQ(screen->mainTable().numberOfRowsInSection(0), 1);
    auto row0 = std::dynamic_pointer_cast<TamvoProductFliterCell_iPad>(
        screen->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row0);
    EXPECT_FALSE(row0->rightView().isHidden());
    EXPECT_NE(host().findByText("关注商品 1"), nullptr);
    EXPECT_NE(host().findByText("关注商品 2"), nullptr);
}

// The base suite runs on both idioms, while the phone and tablet suites run only on their own
// idiom.
TAMVO_BOTH_IDIOMS(GoodsFavouritesScreenTest);
INSTANTIATE_TEST_SUITE_P(Idioms, GoodsFavouritesPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());
INSTANTIATE_TEST_SUITE_P(Idioms, GoodsFavouritesTabletTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace goods_favourites_screen_test
