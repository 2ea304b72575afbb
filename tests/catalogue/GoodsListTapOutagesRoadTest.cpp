// The 产品 tab's lists asked by a tap while the sample server hangs or
// answers late, on both devices: a search's goods listed, then another list
// asked for (the tablet's category row, the phone list's 价格). The spinner
// stands over the goods list alone and the window stays live (the tabs, the
// phone's 返回), the search's goods do not stand in for the list asked for,
// a second tap on the same control asks nothing more, and a list that got no
// answer says so with 重新加载. The tablet's category list, asked while the
// server hangs, holds no tap of the window either.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoTabTable.h"
#include "catalogue/KQSegment.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoHomeVC.h"
#include "catalogue/TamvoProductCell_iPad.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/SearchBar.h"
#include "net/HttpClient.h"
#include "support/ScreenRoadTest.h"
#include "support/TapOutcome.h"

namespace goods_list_tap_outages_road_test {

namespace {

using testing_support::findController;

class GoodsListTapOutagesRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // 产品, and the goods a search of `words` found, listed.
    std::shared_ptr<TamvoProductFliterVC> searched(const std::string& words) {
        if (!tapTab(TamvoTabTable::kProducts)) return nullptr;
        kit::SearchBar* bar = phone()
                                  ? findController<TamvoProductVC_iPhone>(root())->productSearchBar().get()
                                  : findController<TamvoMainViewController_iPad>(root())->searchBar().get();
        if (!bar || !host().tap(*bar) || !host().typeText(words) || !host().pressReturn() || !idle())
            return nullptr;
        auto list = goodsList();
        return list && !list->list().isEmpty() ? list : nullptr;
    }
    std::shared_ptr<TamvoProductFliterVC> goodsList() const {
        if (!phone()) return findController<TamvoProductVC_iPad>(root())->productList();
        auto categories = findController<TamvoProductVC_iPhone>(root());
        return std::dynamic_pointer_cast<TamvoProductFliterVC>(
            categories->navigationController()->topViewController());
    }
    // The other list: the tablet's 手机 row, the phone list's 价格.
    bool askAnotherList(TamvoProductFliterVC& list) {
        if (phone()) return host().tap(*list.segment().buttonAt(1));
        auto* row = host().find<TamvoProductCell_iPad>(
            [](TamvoProductCell_iPad& c) { return c.productTitleLabel().text() == "手机"; });
        return row && host().tap(*row);
    }
    // Whether a goods of `list` shows by its name.
    bool showsGoodsOf(const GoodsList& list) {
        for (const auto& goods : list.productArray()) {
            const auto name = base::json::stringValue(goods, "name");
            if (host().find<kit::Label>(
                    [&](kit::Label& l) { return l.text() == name && host::HeadlessHost::isVisible(l); }))
                return true;
        }
        return false;
    }
};

TEST_P(GoodsListTapOutagesRoadTest, AListAskedWhileTheServerHangsHoldsOnlyItsOwnPlace) {
    auto list = searched("蓝鲸");
    ASSERT_TRUE(list);
    const GoodsList found = list->list();
    hangServer();
    ASSERT_TRUE(askAnotherList(*list));
    host().settle();
    ASSERT_TRUE(list->isLoading()) << "the tap asked for no list";
    EXPECT_TRUE(tap_outcome::waitsOver(*list->view()));
    EXPECT_FALSE(showsGoodsOf(found)) << "the search's goods stand in for the list asked for";
    if (phone()) {
        // The list's way back is live.
        auto* navigation = list->navigationController();
        auto* back = host().find<kit::Button>(
            [](kit::Button& b) { return b.currentTitle() == "返回" && host::HeadlessHost::isVisible(b); });
        ASSERT_TRUE(back && host().tap(*back));
        host().advance(1);
        EXPECT_NE(navigation->topViewController(), list) << "返回 was held by the wait";
    } else {
        // The tabs are live.
        ASSERT_TRUE(tapTab(TamvoTabTable::kHome, false));
        host().advance(1);
        EXPECT_TRUE(host::HeadlessHost::isVisible(*findController<TamvoHomeVC>(root())->view()))
            << "the tab was held by the wait";
        ASSERT_TRUE(tapTab(TamvoTabTable::kProducts, false));
        host().advance(1);
    }
    net::HttpClient::timeOutEveryRequest();
    host().advance(2);
    if (!phone()) {
        EXPECT_FALSE(list->badNetworkView().isHidden()) << "no word that the list could not be had";
        EXPECT_FALSE(showsGoodsOf(found));
    }
    startServer();
}

TEST_P(GoodsListTapOutagesRoadTest, ASecondTapOnTheListOnItsWayAsksNothingMore) {
    auto list = searched("蓝鲸");
    ASSERT_TRUE(list);
    answerLate();
    ASSERT_TRUE(askAnotherList(*list));
    // The tablet's row asks its goods and its filter panel's values: both
    // reach the server, in whatever order and time, before the count is read.
    const std::size_t asked = phone() ? 1 : 2;
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() >= asked; }));
    host().advance(0.5);
    ASSERT_EQ(sampleServer().heldRequests(), asked) << "the first tap asked more than its list";
    // The phone's second 价格 would turn the order it asked for.
    ASSERT_TRUE(askAnotherList(*list));
    host().advance(0.5);
    EXPECT_EQ(sampleServer().heldRequests(), asked) << "the second tap asked again";
    carryOutLateRequests();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(list->list().isEmpty());
    EXPECT_TRUE(showsGoodsOf(list->list()));
    if (phone()) {
        EXPECT_EQ(list->list().sortType(), GoodsList::kPriceSort);
        EXPECT_FALSE(list->list().priceArrowDescending()) << "the second tap turned the order";
    }
}

TEST_P(GoodsListTapOutagesRoadTest, TheTabletsCategoriesAskedWhileTheServerHangsHoldNoTapOfTheWindow) {
    if (phone()) GTEST_SKIP() << "the phone's categories are a tab's own screen";
    ASSERT_TRUE(idle());
    hangServer();
    ASSERT_TRUE(tapTab(TamvoTabTable::kProducts, false));
    host().advance(0.5);
    auto categories = findController<TamvoProductVC_iPad>(root())->leftViewController();
    ASSERT_TRUE(categories);
    EXPECT_TRUE(tap_outcome::waitsOver(*categories->view()));
    ASSERT_TRUE(tapTab(TamvoTabTable::kHome, false));
    host().advance(1);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*findController<TamvoHomeVC>(root())->view()))
        << "the tab was held by the wait";
    net::HttpClient::timeOutEveryRequest();
    host().advance(2);
    startServer();
}

TAMVO_BOTH_IDIOMS(GoodsListTapOutagesRoadTest);

}  // namespace

}  // namespace goods_list_tap_outages_road_test
