// The goods detail as the roads that open it leave it, over the sample
// server on both idioms: from 首页, from the member's favourites (更多,
// 我的话机, 我的关注查询) and from a goods list (产品), its picture strip
// rests on its first picture, centred; a goods of its 猜你喜欢 strip takes
// the detail's place, as bare of the tab bar as the detail was, and 返回
// leads back to 首页.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "goods/GoodsFavouritesVC.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoGoodsVC.h"
#include "goods/TamvoPicPageShowView.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "orders/MoreTabSteps.h"
#include "support/GoodsDetailSteps.h"
#include "support/TextTaps.h"

namespace goods_detail_opening_road_test {

namespace {

// The hub's row of the member's favourite goods.
constexpr int kFavouritesRow = 5;

class GoodsDetailOpeningRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    // The first goods of 首页's recommendations, tapped.
    std::shared_ptr<TamvoGoodsVC> openFromHome() {
        if (!settleRoad()) return nullptr;
        kit::View* goods = nullptr;
        if (phone())
            goods = host().find<TamvoRecommendCell_iPhone>(
                [](TamvoRecommendCell_iPhone& c) { return host::HeadlessHost::isVisible(c); });
        else
            goods = host().find<TamvoRecommendView_iPad>([](TamvoRecommendView_iPad& t) {
                return t.indexPath().section == 0 && t.indexPath().tile == 0;
            });
        if (!goods || !host().tap(*goods)) return nullptr;
        return shownDetail();
    }
    // The first of the demo member's favourites, its name tapped.
    std::shared_ptr<TamvoGoodsVC> openFromFavourites() {
        auto favourites = std::dynamic_pointer_cast<GoodsFavouritesVC>(openHubRow(kFavouritesRow));
        if (!favourites || favourites->dataArray().empty()) return nullptr;
        const auto name = goodsJsonText(favourites->dataArray()[0], "name");
        if (!testing_support::tapText(host(), name)) return nullptr;
        return shownDetail();
    }
    // 产品, the category, the first goods of its list.
    std::shared_ptr<TamvoGoodsVC> openFromGoodsList(const std::string& category) {
        if (!tapTab("产品") || !settleRoad() || !tapRowText(category) || !settleRoad()) return nullptr;
        auto list = testing_support::findController<TamvoProductFliterVC>(root());
        if (!list || list->list().productArray().empty()) return nullptr;
        if (!tapRowText(goodsJsonText(list->list().productArray()[0], "name"))) return nullptr;
        return shownDetail();
    }
    // A tap on the text of a table's row, the row scrolled into sight first.
    bool tapRowText(const std::string& text) {
        auto* label = host().find<kit::Label>([&](kit::Label& l) { return l.text() == text; });
        if (!label) return false;
        testing_support::scrollIntoItsTable(host(), *label);
        return testing_support::tapText(host(), text);
    }
    std::shared_ptr<TamvoGoodsVC> shownDetail() {
        if (!settleRoad()) return nullptr;
        auto detail = testing_support::findController<TamvoGoodsVC>(root());
        if (detail) {
            EXPECT_TRUE(everyControlTappable()) << "on the goods detail";
        }
        return detail;
    }
    // Back to the root screen of the navigation `screen` lies in.
    void leave(const TamvoGoodsVC& screen) {
        if (auto* navigation = screen.navigationController())
            navigation->popToRootViewControllerAnimated(false);
        settleRoad();
    }
    const kit::TabBar* shownTabBar() {
        return host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
    }
};

TEST_P(GoodsDetailOpeningRoadTest, ThePictureStripOpensOnItsFirstPictureCentredWhateverOpenedIt) {
    logIn(kDemoUser, kDemoPassword);
    struct Road {
        const char* name;
        std::function<std::shared_ptr<TamvoGoodsVC>()> open;
    };
    const Road roads[] = {
        {"首页", [&] { return openFromHome(); }},
        {"我的关注", [&] { return openFromFavourites(); }},
        {"a goods list", [&] { return openFromGoodsList("手机配件"); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        auto detail = road.open();
        ASSERT_TRUE(detail);
        ASSERT_FALSE(detail->goodsDetailInfo().is_null());
        auto& strip = *detail->goodsPicsView();
        ASSERT_FALSE(strip.imageURLArray().empty());
        EXPECT_NEAR(testing_support::GoodsDetailSteps::offFirstPicture(strip), 0, 0.5)
            << "offset " << strip.contentOffset().x << " of a strip " << strip.bounds().size.width << " wide";
        leave(*detail);
    }
}

TEST_P(GoodsDetailOpeningRoadTest, AGoodsItMayLikeTakesTheDetailsPlaceWithoutTheTabBarAndBackLeadsHome) {
    auto detail = openFromHome();
    ASSERT_TRUE(detail);
    if (phone()) {
        EXPECT_EQ(shownTabBar(), nullptr) << "the detail covers the tab bar";
    }
    auto& navigation = *detail->navigationController();
    const auto depth = navigation.viewControllers().size();
    const auto home = navigation.viewControllers()[depth - 2];

    auto* tile = detail->recommedPicsView()->viewWithTag(TamvoPicPageShowView::kTileTagBase);
    ASSERT_NE(tile, nullptr);
    auto& table = *detail->goodsTableView();
    table.setContentOffset(table.maximumContentOffset());
    host().settle();
    ASSERT_TRUE(host().tap(*tile));
    ASSERT_TRUE(settleRoad());
    auto liked = std::dynamic_pointer_cast<TamvoGoodsVC>(navigation.topViewController());
    ASSERT_TRUE(liked);
    EXPECT_NE(liked, detail);
    EXPECT_EQ(navigation.viewControllers().size(), depth) << "it takes the detail's place";
    EXPECT_FALSE(liked->goodsDetailInfo().is_null());
    EXPECT_TRUE(everyControlTappable());
    if (phone()) {
        EXPECT_EQ(shownTabBar(), nullptr) << "the tab bar lies over the goods";
    }

    auto* back = host().find<kit::Button>([&](kit::Button& b) {
        return b.currentTitle() == "返回" && b.isDescendantOf(liked->view().get()) &&
               host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(host().tap(*back));
    ASSERT_TRUE(settleRoad());
    EXPECT_EQ(navigation.topViewController(), home);
    if (phone()) {
        EXPECT_NE(shownTabBar(), nullptr) << "首页 shows its tab bar again";
    }
}

TAMVO_BOTH_IDIOMS(GoodsDetailOpeningRoadTest);

}  // namespace

}  // namespace goods_detail_opening_road_test
