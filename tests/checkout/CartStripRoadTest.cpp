// The tablet cart tab where a member sees it, under the root's search bar,
// reached by a tap on its tab: no card lies under the search bar, at first,
// after another tab and back, and scrolled back to the top.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <memory>
#include <string>

#include "checkout/TamvoShopCartViewController.h"
#include "checkout/TamvoShotCartiPadCell.h"
#include "kit/SearchBar.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "kit/Window.h"

namespace cart_strip_road_test {

namespace {

// Cards and the search bar both go through this same conversion, so their rectangles are compared
// in one coordinate space, whatever views hold them.
gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

class CartStripRoadTest : public checkout_test::CheckoutRoad {
  protected:
    // Looks in the first visible tab bar for an item with this title, taps that item's button and
    // then idles. It returns false when no bar is visible or no title matches; otherwise it
    // returns the result of the tap and the idle.
    bool tapTab(const std::string& title) {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == title) return host().tap(*bar->buttonForItem(item.get())) && idle();
        return false;
    }
    // Every card shown against the root's search bar.
    void expectCardsClearOfTheSearchBar(const char* when) {
        SCOPED_TRACE(when);
        // Layout runs before any frame is read, so the rectangles reflect the state after the tab
        // switch or scroll that came just before.
        kit::Window::layoutAllIfNeeded();
        auto* searchBar =
            host().find<kit::SearchBar>([](kit::SearchBar& s) { return host::HeadlessHost::isVisible(s); });
        ASSERT_NE(searchBar, nullptr);
        const auto bar = onScreen(*searchBar);
        int cards = 0;
        for (auto* cell : host().findAll<TamvoShotCartiPadCell>(
                 [](TamvoShotCartiPadCell& c) { return host::HeadlessHost::isVisible(c); })) {
            // Each cell holds two card halves. A half that is not visible is skipped and not
            // counted.
            for (const auto* half : {&cell->shopCartOneView(), &cell->shopCartTwoView()}) {
                if (!host::HeadlessHost::isVisible(*half->view)) continue;
                ++cards;
                const auto card = onScreen(*half->view);
                EXPECT_FALSE(card.intersects(bar))
                    << "a card at " << card.minX() << "," << card.minY() << " " << card.size.width << "×"
                    << card.size.height << " lies under the search bar";
            }
        }
        // At least two cards must be checked, so the test cannot pass when no card shows at all.
        EXPECT_GE(cards, 2);
        EXPECT_TRUE(everyControlTappable());
    }
};

TEST_P(CartStripRoadTest, NoCartCardLiesUnderTheRootsSearchBar) {
    if (idiom() == kit::Idiom::Phone) GTEST_SKIP() << "the phone's root has no search bar over its tabs";
    logIn(kDemoUser, kDemoPassword);
    for (const auto& line : pickCartGoods(2)) addToCart(line);
    // Two goods plus the accessory make the three lines asserted below.
    addToCart(accessoryLine());
    ASSERT_TRUE(tapTab("购物车"));
    auto cart = shownCart(root());
    ASSERT_TRUE(cart);
    ASSERT_EQ(cart->model().lines().size(), 3u);
    expectCardsClearOfTheSearchBar("the cart tab tapped");

    ASSERT_TRUE(tapTab("首页"));
    ASSERT_TRUE(tapTab("购物车"));
    expectCardsClearOfTheSearchBar("after another tab");

    auto& table = cart->shopTableView();
    // Scrolling to the bottom and back to the top, settling after each step, makes the last check
    // run on cells shown again after a scroll.
    table.setContentOffset({0, table.maximumContentOffset().y});
    host().settle();
    table.setContentOffset({0, 0});
    host().settle();
    expectCardsClearOfTheSearchBar("scrolled back to the top");
}

}  // namespace

TAMVO_BOTH_IDIOMS(CartStripRoadTest);

}  // namespace cart_strip_road_test
